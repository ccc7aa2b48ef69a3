#pragma once

#include "core/app/LanguageTexts.h"
#include "core/feed/FeedEditor.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CArticleListModel;
class CBulkChange;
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
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

// The article view: the articles of one of the current feed's two lists (2 its articles, 1 its
// archived articles) in a list of sixteen columns, six buttons beside it that add, clone,
// delete, archive or restore and move articles, and below the five article pages, which always
// show the selected row's article. Above the list a search field (Ctrl+F) keeps the rows whose
// article holds every word typed, and a click on a column header sorts the rows by it; neither
// changes the feed's order. Rows and articles are told apart: m_currentArticle and the pages
// count in the feed's list, the list's rows in what the search and sort show. Several rows may be
// selected (Shift, Ctrl, Ctrl+A): delete, archive and restore take them all, "Bearbeiten..."
// changes them together, and the pages show the first of them, read-only, under a line that
// counts them.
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
        kTabsId = 1019,
        kBulkEditId = 1141,
        kSelectionCountId = 1142
    };
    static constexpr int kBulkEditKey = 50105;
    static constexpr int kBulkEditTip = 50124;
    static constexpr int kSelectionCountKey = 50104;
    static constexpr const char* kBulkEditShortcut = "Ctrl+Shift+E";

    // The column state of the list is read here and stored again when the view is destroyed.
    explicit CFormFeedArticles(IWorkspaceHost& host, QWidget* parent = nullptr);

    // Shows the current feed's list of this kind from its top: the first row selected and its
    // article in the pages, or the pages empty and disabled when the list has none.
    void ShowArticleView(int listKind);
    // Every row and the pages again from the document, after it was changed elsewhere; the
    // article shown stays, or the one at its place when it is gone.
    void RefreshFromFeed();
    // Selects the row of the article at this index of the feed's list and shows the article in
    // the pages; an article the search hides stays shown with it until the search text
    // changes. Nothing for an index the list lacks.
    void ShowArticle(int index);

    CFromArticles1_20* Page1() const { return m_pPage1; }
    CFromArticles2_20* Page2() const { return m_pPage2; }
    CFromArticles3_20* Page3() const { return m_pPage3; }
    CFromArticles4_20* Page4() const { return m_pPage4; }
    CFormArticleEpisode* EpisodePage() const { return m_pEpisode; }
    QTableView* List() const;
    QTabWidget* Tabs() const { return m_pTabs; }
    CXListCtrl* ListCtrl() const { return m_pList; }
    CArticleListModel* Model() const { return m_pModel; }
    QLineEdit* SearchEdit() const { return m_pSearch; }
    // "12 von 100.000": the rows shown and the articles in the list.
    QLabel* CountLabel() const { return m_pCount; }
    // The button with this control id; null for another id.
    QToolButton* Button(int controlId) const;
    // "3 Artikel ausgewählt" while several rows are selected, hidden otherwise.
    QLabel* SelectionCount() const { return m_pSelectionCount; }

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

    // The search field's text as the query, at once, without waiting for the pause in typing.
    void ApplySearch();

    // The buttons' operations on the selected row; each does nothing without one.
    void NewArticle();
    void CloneArticle();
    void DeleteArticle();
    void ArchiveArticle();
    void MoveArticleUp();
    void MoveArticleDown();
    // The dialog of a bulk change of the selected articles, when several are selected; its
    // change is made as one step when it is confirmed.
    void EditSelected();

    // The selected articles: their ids, in the order of the feed's list. Every operation on the
    // selection takes it from here.
    std::vector<uint32_t> SelectedIds() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CFeedDocument* CurrentFeed() const;
    CFeedArticleList* ShownList() const;
    CFeedEditor Editor(CFeedDocument& feed) const;
    // A change of the current feed: the rows and pages it touched show it.
    void ShowChanges(const CFeedChangeNotes& notes);
    // The index in the feed's list of the first selected row's article; -1 when none is.
    int SelectedIndex() const;
    // The id of the article at this index of the shown list; 0 for none.
    uint32_t IdAt(int index) const;
    // Selects the rows of the articles with these ids that the list shows, when there are
    // several; else the selection stays as it is.
    void KeepSeveralSelected(const std::vector<uint32_t>& ids);
    // The pages read-only and the count line shown while several rows are selected; the
    // buttons for one article off meanwhile, the bulk edit on.
    void ShowSelectionState(size_t selected);
    void ApplyBulkChange(const std::vector<uint32_t>& ids, const CBulkChange& change);
    // The user's selection: the pages follow a row that is not the one they show already.
    void OnSelectionChanged();
    // After an operation: the article at this index of the list becomes the current article,
    // its row is selected and the pages refill from it, whatever they showed before, since
    // another article may now stand at that index.
    void SelectArticle(int index);
    void SelectRow(int row);
    void SetCurrentArticle(int index);
    // A header click: ascending, descending, then the feed's order again.
    void OnHeaderClicked(int column);
    // After the search or sort changed the rows: the article shown stays selected if it is
    // still shown, else the first row is.
    void AfterArranging();
    // The count and the move buttons, which only move rows while they are the list in order.
    void ShowArrangement();
    // Takes the selected rows out of the list by remove(editor, ids) as one step, then selects
    // the row that took the first one's place.
    void RemoveSelected(const std::function<void(CFeedEditor&, const std::vector<uint32_t>&)>& remove);
    void MoveSelected(int by);
    void SetCaptions();
    void SetButtonTexts();
    // The pages in tab order.
    std::array<CFormArticlePage*, 5> Pages() const;

    IWorkspaceHost& m_host;
    QLineEdit* m_pSearch = nullptr;
    QLabel* m_pCount = nullptr;
    QTimer* m_pSearchTimer = nullptr;
    QTimer* m_pPrepareTimer = nullptr;  // readies the search's texts in slices once the field has focus
    CArticleListModel* m_pModel = nullptr;
    CXListCtrl* m_pList = nullptr;
    QWidget* m_pListArea = nullptr;
    QToolButton* m_pNew = nullptr;
    QToolButton* m_pClone = nullptr;
    QToolButton* m_pDelete = nullptr;
    QToolButton* m_pArchive = nullptr;
    QToolButton* m_pMoveUp = nullptr;
    QToolButton* m_pMoveDown = nullptr;
    QToolButton* m_pBulkEdit = nullptr;
    QLabel* m_pSelectionCount = nullptr;
    // The selection as it was last made: after the document's rows changed, the old rows of the
    // selection no longer name the articles it held.
    std::vector<uint32_t> m_selectedIds;
    QTabWidget* m_pTabs = nullptr;
    CFromArticles1_20* m_pPage1 = nullptr;
    CFromArticles2_20* m_pPage2 = nullptr;
    CFromArticles3_20* m_pPage3 = nullptr;
    CFromArticles4_20* m_pPage4 = nullptr;
    CFormArticleEpisode* m_pEpisode = nullptr;
    bool m_showTips = false;
};
