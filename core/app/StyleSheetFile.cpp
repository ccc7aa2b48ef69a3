#include "core/app/StyleSheetFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string CStyleSheetFile::FileName(const std::string& path)
{
    return fs::path(path).filename().string();
}

CStyleSheetFile::Result CStyleSheetFile::CopyInto(const std::string& source, const std::string& folder)
{
    std::error_code error;
    // A relative or empty folder would copy into wherever the process happens to stand.
    const fs::path target = fs::path(folder);
    if (!target.is_absolute() || !fs::is_directory(target, error))
        return Result::NoFolder;
    const std::string name = FileName(source);
    if (name.empty() || !fs::is_regular_file(fs::status(source, error)))
        return Result::NotAFile;

    const fs::path destination = target / name;
    // A dangling link counts as taken too: the copy must not write through it.
    if (fs::exists(fs::symlink_status(destination, error)))
        return Result::Exists;
    if (fs::copy_file(source, destination, fs::copy_options::none, error))
        return Result::Copied;
    if (error == std::errc::file_exists)
        return Result::Exists;
    // Nothing stood there before, so what stands there now is our own half-written copy: left
    // behind, it would keep every later copy of the whole file out.
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(destination, ignored)))
        fs::remove(destination, ignored);
    return Result::Failed;
}
