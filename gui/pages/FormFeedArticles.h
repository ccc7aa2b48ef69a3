#pragma once

#include "core/app/LanguageTexts.h"
#include "core/feed/FeedEditor.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class CArticleListModel;
class CFeedChangeNotes;
class CFeedArticleList;
class CFeedDocument;
class CFormArticlePage;
class CFromArticles1_20;
class CFromArticles2_20;
class CFromArticles3_20;
class CFromArticles4_20;
class CFormArticleEpisode;
class CXListCtrl;
class IWorkspaceHost;
class QTabWidget;
class QTableView;
class QToolButton;

// The article view: the articles of one of the current feed's two lists (2 its articles, 1 its
// archived articles) in a list of sixteen columns, six buttons beside it that add, clone,
// delete, archive or restore and move articles, and below the five article pages, which always
// show the selected row's article.
class CFormFeedArticles : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionArticleList;
    static constexpr const char* kColumnStateSection = "Article XListCtrl";
    enum ControlId {
        kListId = 1016,
        kNewId = 1064,
        kCloneId = 1070,
        kDeleteId = 1013,
        kArchiveId = 1014,
        kMoveUpId = 1015,
        kMoveDownId = 1018,
        kTabsId = 1019
    };

    // The column state of the list is read here and stored again when the view is destroyed.
    explicit CFormFeedArticles(IWorkspaceHost& host, QWidget* parent = nullptr);

    // Shows the current feed's list of this kind from its top: the first row selected and its
    // article in the pages, or the pages empty and disabled when the list has none.
    void ShowArticleView(int listKind);
    // Every row and the pages again from the document, after it was changed elsewhere; the
    // article shown stays, or the one at its place when it is gone.
    void RefreshFromFeed();
    // Selects the row and shows its article in the pages; nothing for a row the list lacks.
    void ShowArticle(int row);

    CFromArticles1_20* Page1() const { return m_pPage1; }
    CFromArticles2_20* Page2() const { return m_pPage2; }
    CFromArticles3_20* Page3() const { return m_pPage3; }
    CFromArticles4_20* Page4() const { return m_pPage4; }
    CFormArticleEpisode* EpisodePage() const { return m_pEpisode; }
    QTableView* List() const;
    QTabWidget* Tabs() const { return m_pTabs; }
    CXListCtrl* ListCtrl() const { return m_pList; }
    CArticleListModel* Model() const { return m_pModel; }
    // The icon button with this control id; null for another id.
    QToolButton* Button(int controlId) const;

    int m_listKind = 2;
    int m_currentArticle = -1;
    uint32_t m_currentId = 0;  // the id of the article at m_currentArticle when it was chosen

    // The six buttons' tooltips and the pages' help tooltips on or off.
    void ApplyHelpTips(bool show);
    // After a language switch: the pages, the tab captions, the column captions and the button
    // texts in the new language; widths, order and visibility of the columns stay.
    void ApplyLanguage();
    // The HTML editor can run: the first page is on show and has an article.
    bool CanEditHtml() const;
    void EditHtml();

    // The buttons' operations on the selected row; each does nothing without one.
    void NewArticle();
    void CloneArticle();
    void DeleteArticle();
    void ArchiveArticle();
    void MoveArticleUp();
    void MoveArticleDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CFeedDocument* CurrentFeed() const;
    CFeedArticleList* ShownList() const;
    CFeedEditor Editor(CFeedDocument& feed) const;
    // A change of the current feed: the rows and pages it touched show it.
    void ShowChanges(const CFeedChangeNotes& notes);
    // The first selected row; -1 when none is.
    int SelectedRow() const;
    // The user's selection: the pages follow a row that is not the one they show already.
    void OnSelectionChanged();
    // After an operation: the row becomes the current article and the pages refill from it,
    // whatever they showed before, since another article may now stand at that index.
    void SelectArticle(int row);
    void SelectRow(int row);
    void SetCurrentArticle(int row);
    // Takes the selected row out of the list by remove(editor, id), then selects its neighbour.
    void RemoveSelected(const std::function<void(CFeedEditor&, uint32_t)>& remove);
    void MoveSelected(int by);
    void SetCaptions();
    void SetButtonTexts();
    // The pages in tab order.
    std::array<CFormArticlePage*, 5> Pages() const;

    IWorkspaceHost& m_host;
    CArticleListModel* m_pModel = nullptr;
    CXListCtrl* m_pList = nullptr;
    QWidget* m_pListArea = nullptr;
    QToolButton* m_pNew = nullptr;
    QToolButton* m_pClone = nullptr;
    QToolButton* m_pDelete = nullptr;
    QToolButton* m_pArchive = nullptr;
    QToolButton* m_pMoveUp = nullptr;
    QToolButton* m_pMoveDown = nullptr;
    QTabWidget* m_pTabs = nullptr;
    CFromArticles1_20* m_pPage1 = nullptr;
    CFromArticles2_20* m_pPage2 = nullptr;
    CFromArticles3_20* m_pPage3 = nullptr;
    CFromArticles4_20* m_pPage4 = nullptr;
    CFormArticleEpisode* m_pEpisode = nullptr;
    bool m_showTips = false;
};
