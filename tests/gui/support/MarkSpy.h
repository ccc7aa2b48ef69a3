#pragma once

#include "core/feed/FeedChangeNotes.h"
#include "gui/common/FeedHistory.h"

#include <QList>
#include <QObject>
#include <QVariant>

// Records, like a signal spy, the index of every feed that a change gave its unsaved-changes
// mark anew (the tree relabels it).
class MarkSpy : public QObject, public QList<QList<QVariant>> {
public:
    explicit MarkSpy(CFeedHistory& history)
    {
        connect(&history, &CFeedHistory::Changed, this, [this](int feedIndex, const CFeedChangeNotes& notes) {
            if (notes.Marked())
                append(QList<QVariant> {feedIndex});
        });
    }
};
