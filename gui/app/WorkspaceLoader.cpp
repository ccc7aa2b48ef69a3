/*
 * Moves slow feed reading off the thread the loader lives in. A worker thread reads entry after
 * entry and queues each result back, where the workspace takes it over. The stop flag is checked
 * twice, before a read and again when a queued call runs.
 */
#include "gui/app/WorkspaceLoader.h"

#include "core/app/Workspace.h"

#include <memory>

CWorkspaceLoader::CWorkspaceLoader(CWorkspace& workspace, const IFeedEnvironment& environment, QObject* parent)
    : QObject(parent), m_workspace(workspace), m_environment(environment)
{
}

CWorkspaceLoader::~CWorkspaceLoader()
{
    // Destroying a std::thread that is still joinable ends the program, and the worker uses this
    // object's members until it is joined.
    Stop();
}

void CWorkspaceLoader::Start(std::vector<std::pair<int, CWorkspaceEntry>> entries)
{
    Stop();
    m_stopped = false;
    m_thread = std::thread([this, entries = std::move(entries)] {
        for (const auto& [index, entry] : entries) {
            if (m_stopped)
                return;
            // Queued calls copy their function: the document travels in a shared holder.
            auto read = std::make_shared<CWorkspace::ReadEntryResult>(CWorkspace::ReadEntry(m_environment, entry));
            // With this as the context object, Qt drops calls still queued when the loader is
            // destroyed.
            QMetaObject::invokeMethod(
                this,
                [this, at = index, read] {
                    if (!m_stopped)
                        m_workspace.Restored(at, std::move(*read));
                },
                Qt::QueuedConnection);
        }
    });
}

void CWorkspaceLoader::Stop()
{
    m_stopped = true;
    if (m_thread.joinable())
        m_thread.join();
}
