#include "ScratchFolder.h"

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
    if (mkdtemp(pattern.data()))
        m_path = pattern + "/";
}

CScratchFolder::~CScratchFolder()
{
    if (m_path.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}
