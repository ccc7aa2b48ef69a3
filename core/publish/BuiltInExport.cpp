/*
 * Describes the built-in export formats in one fixed table and writes a feed in either of them.
 * The lookups search that table, while Export chooses the writer and translates its outcome into
 * the result codes of the template export.
 */
#include "core/publish/BuiltInExport.h"

#include "core/feed/AtomWriter.h"
#include "core/feed/JsonFeedWriter.h"

#include <filesystem>
#include <system_error>

namespace {

// The Atom file's extension differs from the feed's own ".xml", so that the proposed name
// never is the feed file itself.
constexpr std::array<CBuiltInExport::Info, 2> kFormats = {{
    {CBuiltInExport::kAtom, "atom", ".atom", ".atom", CBuiltInExport::kAtomNameKey},
    {CBuiltInExport::kJsonFeed, "jsonfeed", ".jsonfeed", ".json", CBuiltInExport::kJsonFeedNameKey},
}};

}  // namespace

const std::array<CBuiltInExport::Info, 2>& CBuiltInExport::Formats()
{
    return kFormats;
}

const CBuiltInExport::Info& CBuiltInExport::Of(Format format)
{
    // The enum value is the row number, so the rows of kFormats must stand in the order of Format.
    return kFormats[static_cast<size_t>(format)];
}

std::optional<CBuiltInExport::Format> CBuiltInExport::FromId(std::string_view id)
{
    // The comparison is exact, case included; an unknown id gives no format.
    for (const Info& info : kFormats) {
        if (info.m_id == id)
            return info.m_format;
    }
    return std::nullopt;
}

std::optional<CBuiltInExport::Format> CBuiltInExport::FromConfigName(std::string_view name)
{
    for (const Info& info : kFormats) {
        if (info.m_configName == name)
            return info.m_format;
    }
    return std::nullopt;
}

CTemplateExport::Result CBuiltInExport::Export(
    const CFeedDocument& feed, Format format, const std::string& target, std::string* cause)
{
    std::error_code error;
    // Asked before writing, since the writer may create the file. The link itself is looked at, so
    // a dangling link counts as existing; if the status can't be read, the target counts as
    // absent.
    const bool targetExists = std::filesystem::exists(std::filesystem::symlink_status(target, error));
    const CFeedConversion::Written written =
        format == kAtom ? CAtomWriter::Write(feed, target, cause) : CJsonFeedWriter::Write(feed, target, cause);
    switch (written) {
    case CFeedConversion::Written::kDone:
        return CTemplateExport::kExported;
    case CFeedConversion::Written::kNotOpened:
        return targetExists ? CTemplateExport::kTargetNotReplaced : CTemplateExport::kTargetNotWritten;
    case CFeedConversion::Written::kFailed:
        break;
    }
    // Reached for kFailed, where it makes no difference whether the target existed before.
    return CTemplateExport::kTargetNotWritten;
}
