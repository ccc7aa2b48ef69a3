#include "core/publish/PreviewFiles.h"

#include "core/app/AppContext.h"
#include "core/feed/AtomicFile.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/TextNumber.h"
#include "core/publish/TemplateSubstitution.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace fs = std::filesystem;

CPreviewFiles::CPreviewFiles(const CAppContext& context) : m_context(context) {}

CPreviewFiles::~CPreviewFiles()
{
    Remove();
}

const std::vector<CPreviewFiles::Entry>& CPreviewFiles::Create(
    const CFeedDocument& feed, const std::vector<CTemplateExport::TemplateFile>& templates)
{
    const std::string folder = m_context.m_userDataFolder + "tmp/";
    std::error_code error;
    fs::create_directories(folder, error);
    for (const CTemplateExport::TemplateFile& file : templates) {
        std::optional<std::string> text = CTemplateExport::ReadTemplate(file.m_path);
        if (!text || text->empty())
            continue;
        const std::string extension = CTemplateExport::Extension(file.m_fileName);
        const std::string path = folder + std::to_string(FreeNumber(folder, extension)) + "." + extension;
        if (fs::exists(fs::symlink_status(path, error)) && !fs::remove(path, error))
            continue;
        const std::string filled = CTemplateSubstitution::FillPreviewText(feed, *text);
        CAtomicFile out(path);
        if (!out.Open() || !out.Write(filled.data(), filled.size()) || !out.Commit())
            continue;
        m_entries.push_back({file.m_fileName, path});
    }
    return m_entries;
}

void CPreviewFiles::Remove()
{
    std::error_code error;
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

int CPreviewFiles::FreeNumber(const std::string& folder, const std::string& extension)
{
    // The preview names its files "<number>.<extension>"; the number is the name's leading
    // digits, which also covers names of the form "<number>_...".
    const std::string ending = "." + extension.substr(std::min(extension.find_first_not_of('.'), extension.size()));
    std::unordered_set<int> taken;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            taken.insert(CTextNumber::ParseInt(name));
    }
    std::minstd_rand random(CFeedDocument::TimeSeed());
    for (unsigned tries = 0; tries < 4 * CFeedDocument::kRandomRange; ++tries) {
        const int number = static_cast<int>(random() % CFeedDocument::kRandomRange);
        if (!taken.contains(number))
            return number;
    }
    int number = 0;
    while (taken.contains(number))
        ++number;
    return number;
}
