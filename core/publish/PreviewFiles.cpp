#include "core/publish/PreviewFiles.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/feed/AtomicFile.h"
#include "core/publish/TemplateSubstitution.h"

#include <filesystem>
#include <system_error>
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
    const CMasterConfig fallback;
    const CMasterConfig& config = m_context.m_pConfig ? *m_context.m_pConfig : fallback;
    for (const CTemplateExport::TemplateFile& file : templates) {
        std::optional<std::string> text = CTemplateExport::ReadTemplate(file.m_path);
        if (!text || text->empty())
            continue;
        const std::string extension = CTemplateExport::Extension(file.m_fileName);
        const std::string path =
            folder + std::to_string(config.NewTempNumber(1, extension, m_context)) + "." + extension;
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
