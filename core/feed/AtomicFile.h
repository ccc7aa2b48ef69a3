#pragma once

#include <cstddef>
#include <string>

// A file written under a temporary name in its target's folder and renamed over the target
// only once it is complete and synced to disk: the target holds either all of its old bytes
// or all of the new ones. An existing target keeps its permissions (and its owner, where the
// process may set it). An uncommitted temporary file is removed by the destructor, and by a
// process that CTemporaryFiles ends on a signal. Temporary files of ours that a killed run left
// in the folder (".<name>.tmp<digits>", a day old) are removed when the next one is made there.
class CAtomicFile {
public:
    explicit CAtomicFile(std::string path);
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file. Fails for a missing or read-only folder, a read-only target,
    // and a target that is a folder or another kind of non-regular file. A symbolic link stays a
    // link: the file at the end of its chain is written, also when that file doesn't exist yet
    // but its folder does; a loop or a chain too long to follow fails.
    bool Open();
    bool Write(const char* data, size_t size);
    // Syncs, closes and renames over the target. After a failure the target is untouched.
    bool Commit();

    // What failed and where, with the system's reason ("can't write /a/b.xml: No space left on
    // device"); the reason's error number alone, 0 when the failure was no system call's.
    const std::string& Error() const { return m_error; }
    int ErrorNumber() const { return m_errorNumber; }

private:
    bool Fail(const std::string& what, int error);
    bool ResolveLinks();
    void Discard();

    std::string m_target;
    std::string m_tempPath;
    int m_tempSlot = -1;  // in CTemporaryFiles
    std::string m_error;
    int m_errorNumber = 0;
    int m_fd = -1;
};
