#include "core/publish/PreviewFiles.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssWriter.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A file URL for the folder; the href that follows is already in URL form.
std::string FolderUrl(const std::string& folder)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : folder) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0x0F];
        }
    }
    return url;
}

// The copy lies elsewhere: a style sheet named relative to the feed's file is named with the
// feed's folder. Absolute addresses and those of a feed never saved stay as they are.
std::string StyleSheetHref(const CFeedDocument& feed)
{
    const std::string& href = feed.m_channel.m_styleHref;
    const std::string& folder = feed.m_location.m_folder;
    if (href.empty() || folder.empty() || folder[0] != '/' || href[0] == '/' || href[0] == '\\')
        return href;
    const size_t colon = href.find(':');
    if (colon != std::string::npos && colon < href.find_first_of("/?#"))
        return href;  // a scheme
    return FolderUrl(folder.back() == '/' ? folder : folder + "/") + href;
}

}  // namespace

CPreviewFiles::CPreviewFiles(const CAppContext& context) : m_context(context) {}

CPreviewFiles::~CPreviewFiles()
{
    Remove();
}

std::string CPreviewFiles::NewPath(const std::string& folder, const std::string& extension) const
{
    const CMasterConfig fallback;
    const CMasterConfig& config = m_context.m_pConfig ? *m_context.m_pConfig : fallback;
    const std::string path = folder + std::to_string(config.NewTempNumber(1, extension, m_context)) + "." + extension;
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error)) && !fs::remove(path, error))
        return {};
    return path;
}

const std::vector<CPreviewFiles::Entry>& CPreviewFiles::Create(
    const CFeedDocument& feed, const std::vector<CTemplateExport::TemplateFile>& templates)
{
    const std::string folder = m_context.m_userDataFolder + "tmp/";
    std::error_code error;
    fs::create_directories(folder, error);
    if (std::string path = NewPath(folder, ".xml");
        !path.empty() && CRssWriter::WriteCopy(feed, path, StyleSheetHref(feed)))
        m_feedPath = std::move(path);
    for (const CTemplateExport::TemplateFile& file : templates) {
        std::optional<std::string> text = CTemplateExport::ReadTemplate(file.m_path);
        if (!text || text->empty())
            continue;
        const std::string path = NewPath(folder, CTemplateExport::Extension(file.m_fileName));
        if (path.empty() || CTemplateExport::Write(feed, std::move(*text), path) != CTemplateExport::kExported)
            continue;
        m_entries.push_back({file.m_fileName, path});
    }
    return m_entries;
}

void CPreviewFiles::Remove()
{
    std::error_code error;
    if (!m_feedPath.empty())
        fs::remove(m_feedPath, error);
    m_feedPath.clear();
    for (const Entry& entry : m_entries)
        fs::remove(entry.m_path, error);
    m_entries.clear();
    if (!m_context.m_userDataFolder.empty())
        fs::remove(m_context.m_userDataFolder + "tmp", error);  // only when empty
}

std::string CPreviewFiles::StyleName(const CAppContext& context, const std::string& templateFileName)
{
    const std::string name = CTemplateExport::NameWithoutExtension(templateFileName);
    const std::pair<const char*, int> translated[] = {
        {"HTML Tabelle", 46001}, {"HTML Webseite", 46002}, {"Text Datei", 46003}};
    for (const auto& [german, key] : translated) {
        if (name == german)
            return context.LangText(key);
    }
    return name;
}
