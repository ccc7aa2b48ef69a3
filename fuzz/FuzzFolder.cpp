/*
 * Creates a uniquely named folder, aborting if that fails, and deletes it with the object; errors
 * while deleting are ignored.
 */
#include "FuzzFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

CFuzzFolder::CFuzzFolder()
{
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path(error);
    std::string pattern = (base / "tidewright-fuzz-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in pattern, which m_path then takes.
    if (!mkdtemp(pattern.data()))
        std::abort();
    m_path = pattern + "/";
}

CFuzzFolder::~CFuzzFolder()
{
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void CFuzzFolder::Empty() const
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_path, error), end; !error && it != end; it.increment(error))
        std::filesystem::remove_all(it->path(), error);
}
