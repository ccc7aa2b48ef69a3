/*
 * Holds one memory file open for the object's lifetime; its name is the descriptor number, so 5
 * gives /proc/self/fd/5.
 */
#include "FuzzFile.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

CFuzzFile::CFuzzFile()
{
    m_fd = memfd_create("tidewright-fuzz", MFD_CLOEXEC);
    if (m_fd < 0)
        std::abort();
    m_name = std::to_string(m_fd);
}

CFuzzFile::~CFuzzFile()
{
    close(m_fd);
}

bool CFuzzFile::Set(const uint8_t* data, size_t size)
{
    // Cut to zero first, or a shorter input would keep the tail of a longer one.
    if (ftruncate(m_fd, 0) != 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t written = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}
