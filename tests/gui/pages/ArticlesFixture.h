#pragma once

#include "gui/support/MarkSpy.h"
#include "gui/support/PageFixture.h"

#include "gui/common/LayoutSettings.h"
#include "gui/pages/FormFeedArticles.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

// The article view over a feed whose lists hold articles titled as given, the view shown on
// screen (offscreen) with no column state stored from an earlier case.
class ArticlesFixture : public PageFixture {
protected:
    ArticlesFixture() { ForgetColumnState(); }

    static void ForgetColumnState()
    {
        CLayoutSettings::SetListColumns(QLatin1String(CFormFeedArticles::kColumnStateSection), {});
    }

    // A current feed, unchanged, with these articles and archived articles, in this order.
    CFeedDocument& AddFeedWith(const std::vector<std::string>& articles, const std::vector<std::string>& archived = {})
    {
        CFeedDocument& feed = AddFeed("News");
        for (const std::string& title : articles) {
            CFeedArticle article;
            article.m_title = title;
            feed.AppendArticle(CFeedDocument::kArticles, article);
        }
        for (const std::string& title : archived) {
            CFeedArticle article;
            article.m_title = title;
            feed.AppendArticle(CFeedDocument::kArchive, article);
        }
        feed.m_channel.m_lastBuildDate = "untouched";
        return feed;
    }

    CFormFeedArticles& View()
    {
        if (!m_view) {
            m_view = std::make_unique<CFormFeedArticles>(app);
            m_view->resize(900, 700);
            m_view->show();
            m_marked = std::make_unique<MarkSpy>(app.History());
        }
        return *m_view;
    }

    CFormFeedArticles& Show(int listKind = CFeedDocument::kArticles)
    {
        View().ShowArticleView(listKind);
        return *m_view;
    }

    // The titles of a list as the view's rows show them.
    std::vector<std::string> RowTitles() const
    {
        std::vector<std::string> titles;
        QAbstractItemModel* model = m_view->List()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            titles.push_back(model->index(row, 1).data().toString().toStdString());
        return titles;
    }

    static std::vector<std::string> Titles(const CFeedArticleList& list)
    {
        std::vector<std::string> titles;
        for (const CFeedArticle& article : list.Rows())
            titles.push_back(article.m_title);
        return titles;
    }

    int SelectedRow() const
    {
        const QModelIndexList rows = m_view->List()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }

    std::unique_ptr<CFormFeedArticles> m_view;
    std::unique_ptr<MarkSpy> m_marked;
};
