#pragma once

#include <string>

// What the view of the workspace hears of it: the changes it did not make itself. Every notice
// does nothing unless overridden.
class IWorkspaceObserver {
public:
    virtual ~IWorkspaceObserver() = default;

    // A feed of the configuration was restored: it is live now, at this index.
    virtual void FeedRestored([[maybe_unused]] int index) {}
    // So many of the configuration's feeds are handled, of total; done == total ends the restore.
    virtual void RestoreProgress([[maybe_unused]] int done, [[maybe_unused]] int total) {}
    // The feed's unsaved-changes flags may have changed: its label follows them.
    virtual void FeedFlagsChanged([[maybe_unused]] int index) {}
    // A write of the feed's file was tried; written: it succeeded, and path is the file.
    virtual void FeedSaveDone(
        [[maybe_unused]] int index, [[maybe_unused]] const std::string& path, [[maybe_unused]] bool written)
    {
    }
};
