#pragma once

#include <cstddef>
#include <string>

// A file written under a temporary name in its target's folder and renamed over the target
// only once it is complete and synced to disk: the target holds either all of its old bytes
// or all of the new ones. An existing target keeps its permissions (and its owner, where the
// process may set it). An uncommitted temporary file is removed by the destructor.
class CAtomicFile {
public:
    explicit CAtomicFile(std::string path);
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file. Fails for a missing or read-only folder, a read-only target,
    // and a target that is a folder or another kind of non-regular file.
    bool Open();
    bool Write(const char* data, size_t size);
    // Syncs, closes and renames over the target. After a failure the target is untouched.
    bool Commit();

    const std::string& Error() const { return m_error; }

private:
    bool Fail(const std::string& what, int error);
    void Discard();

    std::string m_target;
    std::string m_tempPath;
    std::string m_error;
    int m_fd = -1;
};
