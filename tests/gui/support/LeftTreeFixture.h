#pragma once

#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "gui/app/Application.h"
#include "gui/workspace/DlgLeftTree.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// An application on temporary folders with scripted prompts, and the navigation tree over it.
// Feeds are added with AddFeed before the tree is made with MakeTree.
class LeftTreeFixture : public ::testing::Test {
protected:
    LeftTreeFixture()
    {
        app.m_context.m_userDataFolder = userData.Path();
        app.m_context.m_defaultFeedFolder = feeds.Path();
        app.m_context.m_pPrompts = &prompts;
        app.m_config.m_feedPath = feeds.Path();
    }

    // A live feed titled title, saved as title.xml in the feed folder.
    CFeedDocument& AddFeed(const std::string& title)
    {
        auto feed = std::make_unique<CFeedDocument>(app.m_context, title, true);
        feed->m_location.m_folder = feeds.Path();
        return *app.m_workspace.LiveFeed(app.m_workspace.Add(std::move(feed)));
    }

    CDlgLeftTree& MakeTree()
    {
        tree = std::make_unique<CDlgLeftTree>(app);
        tree->resize(320, 480);
        tree->show();
        return *tree;
    }

    QTreeWidgetItem* Root() const { return tree->RootItem(); }
    QTreeWidgetItem* Node(int feedIndex) const { return tree->FeedNode(feedIndex); }
    QTreeWidgetItem* Child(int feedIndex, int kind) const { return Node(feedIndex)->child(kind); }

    // A left click on the middle of the node's label, as a user selects it.
    void Click(QTreeWidgetItem* item)
    {
        QTreeWidget* view = tree->Tree();
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }

    // A right click at a point of the tree's viewport.
    void RightClickAt(const QPoint& pos)
    {
        QWidget* viewport = tree->Tree()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
        QCoreApplication::sendEvent(viewport, &event);
    }

    // Every feed so far closed, as if the workspace were new; the feeds added next start at the
    // returned index.
    int FreshWorkspace()
    {
        for (int index : app.m_workspace.LiveFeedIndexes())
            app.m_workspace.Discard(index);
        return app.m_workspace.Count();
    }

    int Count(const std::string& kind) const
    {
        int count = 0;
        for (const auto& asked : prompts.Log())
            count += asked.kind == kind ? 1 : 0;
        return count;
    }

    TempFolder userData;
    TempFolder feeds;
    ScriptedPrompts prompts;
    CApplication app;
    std::unique_ptr<CDlgLeftTree> tree;
};
