#pragma once

#include "core/feed/FeedField.h"

#include <string>
#include <variant>

struct CFeedArticle;
struct CFeedChannel;

// A field's value: text, or a number for the image size, isPermaLink and the enclosure length.
using CFeedValue = std::variant<std::string, int>;

// Reads and writes one field of a channel or an article by its FeedField.
class CFeedFields {
public:
    static bool IsChannelField(FeedField field);
    static bool IsArticleField(FeedField field);
    // The style-sheet instruction and the encoding: how the file is written, not what it says.
    static bool IsFileForm(FeedField field);

    // The value of a field the channel or article has; an empty text for one it lacks.
    static CFeedValue Get(const CFeedChannel& channel, FeedField field);
    static CFeedValue Get(const CFeedArticle& article, FeedField field);
    // Writes a field the channel or article has; a value of the other kind is converted (a
    // number's decimal text, a text's leading number or 0).
    static void Set(CFeedChannel& channel, FeedField field, const CFeedValue& value);
    static void Set(CFeedArticle& article, FeedField field, const CFeedValue& value);

    static std::string Text(const CFeedValue& value);
    static int Number(const CFeedValue& value);
};
