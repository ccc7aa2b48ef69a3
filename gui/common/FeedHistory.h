#pragma once

#include "core/feed/FeedEditObserver.h"
#include "core/feed/FeedEditor.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class CFeedChangeNotes;
class CMasterConfig;
class CWorkspace;
class QUndoGroup;
class QUndoStack;
struct CAppContext;

// The change observer of the whole workspace and the undo history of each feed. Every page,
// dialog and fix changes a feed through Editor(); each change is announced by Changed, for the
// tree, the list, the pages and the problem list to show it, and kept as a step on the feed's
// undo stack (at most the configured number of steps). Undo and redo run through the stacks of
// Group(), whose active stack is the feed shown. A feed's "*" follows its stack: back at the
// state last saved, it is gone.
class CFeedHistory : public QObject, public IFeedEditObserver {
    Q_OBJECT
public:
    CFeedHistory(const CWorkspace& workspace, const CMasterConfig& config, const CAppContext& context,
        QObject* parent = nullptr);
    ~CFeedHistory() override;

    // An editor of a feed of the workspace that reports here.
    CFeedEditor Editor(CFeedDocument& feed);
    // The index of the feed in the workspace's list; -1 when it is not there.
    int IndexOf(const CFeedDocument& feed) const;

    QUndoGroup* Group() const { return m_pGroup; }
    // The feed's stack, made when first asked for; null for an index the list lacks.
    QUndoStack* Stack(int feedIndex);
    // The stack of this feed becomes the one undo and redo work on.
    void SetActiveFeed(int feedIndex);
    // The feed was written: its current state is the saved one.
    void MarkSaved(int feedIndex);
    // The feed was closed or deleted: its history goes.
    void Forget(int feedIndex);
    // The histories of every feed closed or deleted go.
    void DropRemoved();
    // The user left the field typed into: the next change starts a step of its own.
    void EndTyping() { ++m_typingSerial; }
    int TypingSerial() const { return m_typingSerial; }

    // The step's name in the current language ("Titel", "Artikel löschen").
    QString StepName(int nameKey) const;

    // The undo stacks' side: the step taken back or made again, and shown.
    void UndoStep(int feedIndex, CFeedEdit& step);
    void RedoStep(int feedIndex, CFeedEdit& step);

    void FeedChanged(CFeedDocument& feed, const CFeedChangeNotes& notes) override;
    void StepMade(CFeedDocument& feed, std::unique_ptr<CFeedEdit> step) override;

signals:
    // The feed with this index changed (a new step, an undo or a redo).
    void Changed(int feedIndex, const CFeedChangeNotes& notes);
    // A step of the feed was undone or redone: the place it changed is to be shown.
    void StepReplayed(int feedIndex, const CFeedChangeNotes& notes);

private:
    CFeedDocument* Feed(int feedIndex) const;
    // After the stack moved: the feed's flags follow whether it is at the saved state.
    void FollowCleanState(int feedIndex);

    const CWorkspace& m_workspace;
    const CMasterConfig& m_config;
    const CAppContext& m_context;
    QUndoGroup* m_pGroup;
    std::map<int, QUndoStack*> m_stacks;
    int m_typingSerial = 0;
};
