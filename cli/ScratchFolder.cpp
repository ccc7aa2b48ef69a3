/*
 * Creates a uniquely named folder and registers it for removal; an empty m_path marks a failed
 * creation and turns both AddFile and the destructor into no-ops.
 */
#include "cli/ScratchFolder.h"

#include "core/feed/TemporaryFiles.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

CScratchFolder::CScratchFolder()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    std::string pattern = (base / "tidewright-cli-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so from here pattern holds the real name.
    if (!mkdtemp(pattern.data()))
        return;
    m_path = pattern + "/";
    m_slots.push_back(CTemporaryFiles::Add(pattern, true));
}

CScratchFolder::~CScratchFolder()
{
    if (m_path.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    // Given up only after the removal, so the entries stay registered while it runs.
    for (const int slot : m_slots)
        CTemporaryFiles::Remove(slot);
}

void CScratchFolder::AddFile(const std::string& path)
{
    if (!m_path.empty())
        m_slots.push_back(CTemporaryFiles::Add(path));
}
