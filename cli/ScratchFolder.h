#pragma once

#include <string>

// A private folder under the system's temporary folder for the run, removed with its content.
// The command-line tool uses it as its user data folder: the core's log lands there, so the
// tool can pass every logged line on to stderr, and no archive or log of the user is touched.
class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // The folder, ending in "/"; empty when none could be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
