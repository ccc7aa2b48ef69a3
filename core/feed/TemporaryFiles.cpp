/*
 * Keeps a fixed table of paths to delete when a signal ends the process. Add claims a slot and
 * fills it, Remove frees it, and RemoveAll walks the table from the handler that
 * RemoveOnTermination installs. The threads and the handler share the table without a lock; each
 * slot's atomic state alone decides who may touch its path.
 */
#include "core/feed/TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

enum SlotState { kFree, kFilling, kFile, kFolder };

struct Slot {
    std::atomic<int> state {kFree};
    char path[PATH_MAX] {};
};

// Static storage, no allocation: the handler reads it while anything else may be half done.
Slot g_slots[CTemporaryFiles::kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnTermination(int signal)
{
    CTemporaryFiles::RemoveAll();
    // The signal stays blocked until the handler returns; then its default action ends the
    // process, so that the parent sees how it ended.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int CTemporaryFiles::Add(const std::string& path, bool folder)
{
    if (path.empty() || path.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        int expected = kFree;
        // The exchange lets one thread win a free slot, and kFilling hides the half-copied path
        // from RemoveAll.
        if (!g_slots[slot].state.compare_exchange_strong(expected, kFilling))
            continue;
        std::memcpy(g_slots[slot].path, path.c_str(), path.size() + 1);
        // The path must be complete before this store, which publishes it to the acquire loads in
        // RemoveAll.
        g_slots[slot].state.store(folder ? kFolder : kFile, std::memory_order_release);
        return slot;
    }
    return -1;
}

void CTemporaryFiles::Remove(int slot)
{
    if (slot >= 0 && slot < kSlots)
        g_slots[slot].state.store(kFree, std::memory_order_release);
}

void CTemporaryFiles::RemoveAll() noexcept
{
    // The interrupted code may be about to read errno, which unlink and rmdir can change.
    const int savedErrno = errno;
    for (Slot& slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == kFile)
            unlink(slot.path);
    }
    // Folders come second, since rmdir fails while a registered file is still inside.
    for (Slot& slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == kFolder)
            rmdir(slot.path);
    }
    errno = savedErrno;
}

void CTemporaryFiles::RemoveOnTermination()
{
    for (const int signal : kTerminationSignals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnTermination;
        sigemptyset(&action.sa_mask);
        // Blocking all three keeps a second termination signal from interrupting the clean-up.
        for (const int other : kTerminationSignals)
            sigaddset(&action.sa_mask, other);
        sigaction(signal, &action, nullptr);
    }
}
