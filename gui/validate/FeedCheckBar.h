#pragma once

#include "core/validate/ValidationReport.h"

#include <QDockWidget>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

class CFeedDocument;
class CProblemListModel;
class IWorkspaceHost;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

// The problem list, docked under the page area: the problems of one feed with severity,
// message, element and line, the hint of the selected one, and "Beheben" where a safe fix
// mends it. A double-click or Enter on a problem asks for its place to be shown.
//
// The list follows the feed whose pages are shown, and its edits: a check on save and once
// the editing has paused for a moment, never at every keystroke. The report of the feed's file
// is kept and used again while the file stays as it was, so a check after an edit reads no
// file. While the list is closed nothing is checked.
class CFeedCheckBar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kIdleMilliseconds = 700;
    // The list opens at least this many rows high.
    static constexpr int kOpenRows = 8;
    static constexpr int kTitleKey = 48906;
    static constexpr int kFixKey = 48907;
    static constexpr int kNoProblemsKey = 48912;
    enum ControlId { kListId = 1160, kHintId = 1161, kSummaryId = 1162, kFixId = 1163 };

    explicit CFeedCheckBar(IWorkspaceHost& host, QWidget* parent = nullptr);

    // "Feed prüfen" (F7): the list shown and in front, at the height it had last and at least
    // kOpenRows rows high, the current feed checked (else the one checked last), the focus in
    // the list.
    void Open();
    // Checks the feed now and shows its problems; nothing for a feed that is gone.
    void CheckFeed(int feedIndex);
    // The feed the list shows; -1 before the first check.
    int FeedIndex() const { return m_feed; }

    // The current feed changed: the list follows it.
    void FollowCurrentFeed();
    // The feed changed: it is checked once the editing pauses.
    void OnFeedEdited(int feedIndex);
    // The feed's file was written: it is checked now.
    void OnFeedSaved(int feedIndex);
    // "Beheben": the selected problem's fix, after a question when it drops an element; then
    // the feed is checked again.
    void FixSelected();
    // After a language switch: caption, buttons and texts in the new language.
    void ApplyLanguage();

    QTableView* List() const { return m_pList; }
    CProblemListModel* Model() const { return m_pModel; }
    QPushButton* FixButton() const { return m_pFix; }
    QLabel* HintLabel() const { return m_pHint; }
    QLabel* SummaryLabel() const { return m_pSummary; }
    QTimer* IdleTimer() const { return m_pIdle; }

signals:
    // Double-click or Enter on the problem in this row of the feed with this index.
    void ProblemActivated(int feedIndex, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The file's report as kept, made anew when the file changed.
    struct FileReport {
        std::string m_path;
        std::filesystem::file_time_type m_time;
        std::uintmax_t m_size = 0;
        CValidationReport m_report;
    };

    CFeedDocument* Feed() const;
    CValidationReport Check(const CFeedDocument& feed);
    bool Shown() const;
    void OnIdle();
    void OnShown(bool visible);
    // Gives the docked list its height when it opens.
    void ApplyOpenHeight();
    void OnCurrentRowChanged();
    void ActivateCurrent();
    void SelectRow(int row);
    void SetTexts();
    void ShowSummary();

    IWorkspaceHost& m_host;
    CProblemListModel* m_pModel;
    QTableView* m_pList;
    QLabel* m_pHint;
    QLabel* m_pSummary;
    QPushButton* m_pFix;
    QTimer* m_pIdle;
    int m_feed = -1;
    // Something to check came while the list was closed.
    bool m_pending = true;
    std::map<int, FileReport> m_fileReports;  // by feed index
};
