#pragma once

#include <string>

// A private folder in memory (/dev/shm, else the temporary folder) for what a target writes:
// emptied after every input, removed at exit.
class CFuzzFolder {
public:
    CFuzzFolder();
    ~CFuzzFolder();
    CFuzzFolder(const CFuzzFolder&) = delete;
    CFuzzFolder& operator=(const CFuzzFolder&) = delete;

    // Ends in "/".
    const std::string& Path() const { return m_path; }
    // Removes everything in the folder.
    void Empty() const;

private:
    std::string m_path;
};
