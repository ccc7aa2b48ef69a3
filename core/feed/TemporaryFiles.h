#pragma once

#include <string>

// The temporary files and folders of this process that must not outlive it, kept in a fixed table
// that a signal handler may walk: a process ended by SIGINT, SIGTERM or SIGHUP removes them on
// its way out, as their owners' destructors do on a normal exit.
class CTemporaryFiles {
public:
    static constexpr int kSlots = 64;

    // Registers a path; returns its slot, or -1 when the table is full or the path too long (the
    // owner still removes it, only a signal won't).
    static int Add(const std::string& path, bool folder = false);
    // Forgets the slot (-1 is ignored); the owner has removed or renamed the path.
    static void Remove(int slot);
    // Removes every registered file, then every registered folder that is empty by then.
    // Async-signal-safe.
    static void RemoveAll() noexcept;
    // Handlers for SIGINT, SIGTERM and SIGHUP that remove everything registered and then end the
    // process by the same signal, as its default action would. A signal the process ignores (a
    // run under nohup) stays ignored.
    static void RemoveOnTermination();
};
