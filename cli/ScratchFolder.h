#pragma once

#include <string>
#include <vector>

// A private folder under the system's temporary folder for the run, removed with its content;
// also when the run is ended by a signal, as far as its files were registered through AddFile.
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
    // The path of a file that may be made in the folder, to be removed with it when a signal
    // ends the run.
    void AddFile(const std::string& path);

private:
    std::string m_path;
    std::vector<int> m_slots;  // in CTemporaryFiles: the files, then the folder
};
