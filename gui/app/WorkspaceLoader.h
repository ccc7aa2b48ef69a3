#pragma once

#include "core/app/WorkspaceEntry.h"

#include <QObject>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

class CWorkspace;
class IFeedEnvironment;

// Reads the configuration's feeds at start-up in a thread of its own, one after the other, while
// the window is already there, and hands each to the workspace on the window's thread as it is
// done. The core's objects are not shared between threads: each feed is read into a document of
// its own, and the whole document changes hands.
class CWorkspaceLoader : public QObject {
public:
    CWorkspaceLoader(CWorkspace& workspace, const IFeedEnvironment& environment, QObject* parent = nullptr);
    ~CWorkspaceLoader() override;
    CWorkspaceLoader(const CWorkspaceLoader&) = delete;
    CWorkspaceLoader& operator=(const CWorkspaceLoader&) = delete;

    // Reads these entries (their indexes in the workspace's list, in order).
    void Start(std::vector<std::pair<int, CWorkspaceEntry>> entries);
    // No further feed is handed over, those read already included; waits for the one being read.
    // The feeds not handed over stay as the configuration lists them.
    void Stop();

private:
    CWorkspace& m_workspace;
    const IFeedEnvironment& m_environment;
    std::atomic<bool> m_stopped = false;
    std::thread m_thread;
};
