#include "core/feed/AtomicFile.h"

#include "core/feed/TemporaryFiles.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed before a chain counts as a loop, as the kernel does.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A temporary file left by a run that was killed is removed this long after its last write; a
// younger one may belong to a save running in another process.
constexpr time_t kStaleSeconds = time_t {24} * 60 * 60;

// The signals that end a process with cleaning up: while they are held back, a temporary file
// is never made or renamed without its slot in CTemporaryFiles telling the same.
class CTerminationSignalsHeld {
public:
    CTerminationSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~CTerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    CTerminationSignalsHeld(const CTerminationSignalsHeld&) = delete;
    CTerminationSignalsHeld& operator=(const CTerminationSignalsHeld&) = delete;

private:
    sigset_t m_previous {};
};

// ".feed.xml.tmp1234567", as Open names its temporary files.
bool IsTemporaryName(std::string_view name)
{
    const size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string_view::npos || tmp < 2 || tmp + 4 == name.size())
        return false;
    return name.find_first_not_of("0123456789", tmp + 4) == std::string_view::npos;
}

// Only regular files of this user, and only stale ones.
void RemoveStaleTemporaryFiles(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == geteuid() && now - info.st_mtime > kStaleSeconds)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// Write permission as the user sees it: the access check, and for the superuser (whom the
// access check always lets through) at least one write bit, so that a folder or file made
// read-only is respected by every account. 0, or the reason (read-only file system, permission).
int WriteRefusal(const std::string& path, const struct stat& info)
{
    if (access(path.c_str(), W_OK) != 0)
        return errno;
    return (info.st_mode & 0222) != 0 ? 0 : EACCES;
}

}  // namespace

CAtomicFile::CAtomicFile(std::string path) : m_target(std::move(path)) {}

CAtomicFile::~CAtomicFile()
{
    Discard();
}

bool CAtomicFile::Fail(const std::string& what, int error)
{
    m_error = what + " " + m_target + (error ? std::string(": ") + std::strerror(error) : std::string());
    m_errorNumber = error;
    Discard();
    return false;
}

bool CAtomicFile::ResolveLinks()
{
    for (int followed = 0;; ++followed) {
        struct stat info {};
        if (lstat(m_target.c_str(), &info) != 0) {
            // Nothing there yet: the file is made, provided its folder exists (checked next).
            if (errno == ENOENT)
                return true;
            return Fail("can't look at", errno);
        }
        if (!S_ISLNK(info.st_mode))
            return true;
        if (followed == kMaxLinks)
            return Fail("too many symbolic links at", ELOOP);
        std::string content(PATH_MAX, '\0');
        const ssize_t length = readlink(m_target.c_str(), content.data(), content.size());
        if (length < 0)
            return Fail("can't read the symbolic link", errno);
        if (length == 0 || static_cast<size_t>(length) >= content.size())
            return Fail("can't follow the symbolic link", ENAMETOOLONG);
        content.resize(static_cast<size_t>(length));
        m_target = content.front() == '/' ? content : FolderOf(m_target) + "/" + content;
    }
}

void CAtomicFile::Discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        CTemporaryFiles::Remove(m_tempSlot);
        m_tempSlot = -1;
        m_tempPath.clear();
    }
}

bool CAtomicFile::Open()
{
    Discard();
    m_errorNumber = 0;
    if (m_target.empty() || m_target.back() == '/')
        return Fail("no file name in", EISDIR);
    // A symbolic link stays a link: the file it ends at is the one replaced or made. Replacing
    // the link itself by a regular file would cut it off from what it stood for.
    if (!ResolveLinks())
        return false;
    if (m_target.back() == '/')
        return Fail("no file name in", EISDIR);

    struct stat info {};
    const bool exists = lstat(m_target.c_str(), &info) == 0;
    if (exists) {
        if (S_ISDIR(info.st_mode))
            return Fail("a folder stands at", EISDIR);
        if (!S_ISREG(info.st_mode))
            return Fail("not a regular file:", 0);
        if (const int refusal = WriteRefusal(m_target, info))
            return Fail("read-only file", refusal);
    }

    const std::string folder = FolderOf(m_target);
    struct stat folderInfo {};
    if (stat(folder.c_str(), &folderInfo) != 0)
        return Fail("missing folder for", errno);
    if (!S_ISDIR(folderInfo.st_mode))
        return Fail("missing folder for", ENOTDIR);
    if (const int refusal = WriteRefusal(folder, folderInfo))
        return Fail("read-only folder for", refusal);

    RemoveStaleTemporaryFiles(folder);
    const std::string base = m_target.substr(m_target.find_last_of('/') + 1);
    std::random_device seed;
    std::minstd_rand random(seed());
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const std::string candidate = folder + "/." + base + ".tmp" + std::to_string(random());
        const CTerminationSignalsHeld held;
        // Created with 0666 so that the umask shapes a new file's permissions.
        m_fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = candidate;
            m_tempSlot = CTemporaryFiles::Add(candidate);
        } else if (errno != EEXIST) {
            return Fail("can't create a temporary file for", errno);
        }
    }
    if (m_fd < 0)
        return Fail("can't create a temporary file for", EEXIST);

    if (exists) {
        // Keeping the owner needs privileges the process may lack; that is no reason to refuse.
        [[maybe_unused]] const int ownerKept = fchown(m_fd, info.st_uid, info.st_gid);
        if (fchmod(m_fd, info.st_mode & 07777) != 0)
            return Fail("can't set permissions for", errno);
    }
    return true;
}

bool CAtomicFile::Write(const char* data, size_t size)
{
    if (m_fd < 0)
        return false;
    while (size > 0) {
        const ssize_t written = write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Fail("can't write", errno);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CAtomicFile::Commit()
{
    if (m_fd < 0)
        return false;
    if (fsync(m_fd) != 0)
        return Fail("can't sync", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0)
        return Fail("can't close", errno);
    {
        const CTerminationSignalsHeld held;
        if (rename(m_tempPath.c_str(), m_target.c_str()) != 0)
            return Fail("can't rename over", errno);
        CTemporaryFiles::Remove(m_tempSlot);
        m_tempSlot = -1;
        m_tempPath.clear();
    }
    // The rename itself reaches the disk with the folder; the new file is in place either way.
    const int folder = open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}
