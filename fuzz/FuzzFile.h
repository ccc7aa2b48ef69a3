#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One input of the fuzzer as a file the readers can open by path, without touching a disk: an
// anonymous memory file, reached through /proc/self/fd. Rewritten for every input.
class CFuzzFile {
public:
    CFuzzFile();
    ~CFuzzFile();
    CFuzzFile(const CFuzzFile&) = delete;
    CFuzzFile& operator=(const CFuzzFile&) = delete;

    // The folder ("/proc/self/fd/") and the file name; together the path.
    const std::string& Folder() const { return m_folder; }
    const std::string& Name() const { return m_name; }
    std::string Path() const { return m_folder + m_name; }

    // Replaces the content; false when it could not be written.
    bool Set(const uint8_t* data, size_t size);

private:
    int m_fd = -1;
    std::string m_folder = "/proc/self/fd/";
    std::string m_name;
};
