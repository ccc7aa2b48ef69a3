#pragma once

#include "core/app/Prompts.h"

#include <QString>

#include <string>
#include <vector>

struct CAppContext;

// A podcast's cover picture chosen from the disk, as the podcast page and the new-feed wizard
// offer it: the file filter of the chooser and what the picture is worth as a cover.
class CCoverPicture {
public:
    static constexpr int kPicturesKey = 50254;
    static constexpr int kFitsKey = 50255;
    static constexpr int kSizeKey = 50256;
    static constexpr int kFormatKey = 50257;
    static constexpr int kUnreadableKey = 50258;
    static constexpr int kMinSide = 1400;
    static constexpr int kMaxSide = 3000;

    // The chooser's filter: JPEG and PNG pictures.
    static std::vector<IPrompts::FileFilter> Filters(const CAppContext& context);
    // What the picture is as a cover: fits, or why not (pixel size, format, unreadable).
    static QString Check(const CAppContext& context, const QString& path);
};
