#pragma once

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return m_path; }
    // Writes a file below the folder (creating sub-folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& content) const;
    // Reads a whole file; empty when missing.
    static std::string Read(const std::string& path);
    // The regular files below root (temporary names included), relative to it and sorted.
    static std::vector<std::string> FilesBelow(const std::string& root);

private:
    std::string m_path;
};
