#pragma once

#include "core/publish/TemplateExport.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CFeedDocument;

// The formats the export offers beside its templates, written by the core's own writers
// (CAtomWriter, CJsonFeedWriter) rather than filled in from a template file.
class CBuiltInExport {
public:
    enum Format { kAtom, kJsonFeed };

    struct Info {
        Format m_format;
        std::string_view m_id;  // as the command line names it
        // What the export dialog remembers of the choice: hidden files are never templates, so
        // no template's file name looks like this.
        std::string_view m_configName;
        std::string_view m_extension;  // of the file proposed for it
        int m_nameKey;  // the language text naming it in the dialog
    };

    static constexpr int kAtomNameKey = 50800;  // Atom 1.0
    static constexpr int kJsonFeedNameKey = 50801;  // JSON Feed 1.1

    static const std::array<Info, 2>& Formats();
    static const Info& Of(Format format);
    // "atom" or "jsonfeed"; nothing for another name.
    static std::optional<Format> FromId(std::string_view id);
    // The format a remembered choice names; nothing when it names a template or nothing.
    static std::optional<Format> FromConfigName(std::string_view name);

    // The feed written in the format to target, as a template export would: the target changes
    // only once the file is complete; a failure gives the key of the text that says what failed,
    // and cause, when given, where and why.
    static CTemplateExport::Result Export(
        const CFeedDocument& feed, Format format, const std::string& target, std::string* cause = nullptr);
};
