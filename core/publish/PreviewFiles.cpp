/*
 * Writes a feed and its filled templates as numbered temporary files and deletes them again.
 * Create draws a name through NewPath and FreeNumber, writes the file, and records its path after
 * the write has succeeded. Remove works from those records and also runs in the destructor, so
 * paths handed out are good no longer than the object. The context is kept by reference and must
 * outlive it, since Remove still reads the user data folder.
 */
#include "core/publish/PreviewFiles.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssWriter.h"
#include "core/feed/TextNumber.h"

#include <cctype>
#include <filesystem>
#include <random>
#include <system_error>
#include <unordered_set>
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
    // The extension brings its own dot, so 8231 and ".html" give "8231..html".
    std::string path = folder + std::to_string(FreeNumber(folder, extension)) + "." + extension;
    std::error_code error;
    // Clears whatever still has this name, a dangling link included, as symlink_status doesn't
    // follow it. An empty path tells Create to leave the file out.
    if (fs::exists(fs::symlink_status(path, error)) && !fs::remove(path, error))
        return {};
    return path;
}

const std::vector<CPreviewFiles::Entry>& CPreviewFiles::Create(
    const CFeedDocument& feed, const std::vector<CTemplateExport::TemplateFile>& templates)
{
    // Relies on the user data folder ending in a slash.
    const std::string folder = m_context.m_userDataFolder + "tmp/";
    std::error_code error;
    fs::create_directories(folder, error);
    // The path is kept only after a successful write, so a non-empty FeedPath means the copy was
    // written.
    if (std::string path = NewPath(folder, ".xml");
        !path.empty() && CRssWriter::WriteCopy(feed, path, StyleSheetHref(feed)))
        m_feedPath = std::move(path);
    for (const CTemplateExport::TemplateFile& file : templates) {
        std::optional<std::string> text = CTemplateExport::ReadTemplate(file.m_path);
        if (!text || text->empty())
            continue;
        // Drawn only now, with the earlier files already on disk: FreeNumber learns which numbers
        // are taken from the directory alone.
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
    // Forgetting the paths lets Remove run again, as it does in the destructor after an explicit
    // call.
    m_feedPath.clear();
    for (const Entry& entry : m_entries)
        fs::remove(entry.m_path, error);
    m_entries.clear();
    // With an empty user data folder the path would be a plain "tmp" in the current directory,
    // which isn't the preview's.
    if (!m_context.m_userDataFolder.empty())
        fs::remove(m_context.m_userDataFolder + "tmp", error);  // only when empty
}

std::string CPreviewFiles::StyleName(const CAppContext& context, const std::string& templateFileName)
{
    std::string name = CTemplateExport::NameWithoutExtension(templateFileName);
    const std::pair<const char*, int> translated[] = {
        {"HTML Tabelle", 46001}, {"HTML Webseite", 46002}, {"Text Datei", 46003}};
    for (const auto& [german, key] : translated) {
        if (name == german)
            return context.LangText(key);
    }
    return name;
}

int CPreviewFiles::FreeNumber(const std::string& folder, const std::string& extension)
{
    // The preview names its files "<number>.<extension>"; the number is the name's leading
    // digits, which also covers names of the form "<number>_...".
    const std::string ending = "." + extension.substr(std::min(extension.find_first_not_of('.'), extension.size()));
    std::unordered_set<int> taken;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The size test comes first because the subtraction would wrap around for a shorter name.
        // With the ending ".html" both "8231..html" and "12.html" count.
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            taken.insert(CTextNumber::ParseInt(name));
    }
    std::minstd_rand random(CFeedDocument::TimeSeed());
    // The number of tries is bounded, as drawing would never end with the whole range taken.
    for (unsigned tries = 0; tries < 4 * CFeedDocument::kRandomRange; ++tries) {
        const int number = static_cast<int>(random() % CFeedDocument::kRandomRange);
        if (!taken.contains(number))
            return number;
    }
    // Counts up from 0 and may leave the range: with 0 to 32767 taken it returns 32768.
    int number = 0;
    while (taken.contains(number))
        ++number;
    return number;
}
