/*
 * Shows the problems found in one feed as a table with a hint, a summary line and a fix button,
 * and decides when that feed is checked again. CheckFeed is the central step: it gets a report
 * from Check, hands the problems to the model and rewrites the summary, while the model's reset
 * refreshes hint and button. Edits, saves and feed changes that arrive while the dock is hidden
 * only set m_pending, and OnShown catches up on them. The feed is remembered by index in m_feed
 * and looked up again when its document is needed, so one that has gone yields null instead of a
 * stale pointer.
 */
#include "gui/validate/FeedCheckBar.h"

#include "core/app/AppContext.h"
#include "core/app/FeedPromptText.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/validate/FeedFix.h"
#include "core/validate/FeedValidator.h"
#include "core/validate/ValidationRules.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/LayoutSettings.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/validate/ProblemListModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

CFeedCheckBar::CFeedCheckBar(IWorkspaceHost& host, QWidget* parent)
    : QDockWidget(parent), m_host(host), m_pModel(new CProblemListModel(host.Context(), this)),
      m_pIdle(new QTimer(this))
{
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto* content = new QWidget(this);

    m_pList = new QTableView(content);
    SetControlId(m_pList, kListId);
    m_pList->setModel(m_pModel);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through the cells.
    m_pList->setTabKeyNavigation(false);
    m_pList->setWordWrap(false);
    m_pList->verticalHeader()->hide();
    // The per-column calls need existing sections, so they come after setModel, which gives the
    // header its columns.
    m_pList->horizontalHeader()->setSectionResizeMode(
        CProblemListModel::kColumnSeverity, QHeaderView::ResizeToContents);
    m_pList->horizontalHeader()->setSectionResizeMode(CProblemListModel::kColumnMessage, QHeaderView::Stretch);
    m_pList->horizontalHeader()->setSectionResizeMode(CProblemListModel::kColumnElement, QHeaderView::Interactive);
    m_pList->horizontalHeader()->setSectionResizeMode(CProblemListModel::kColumnLine, QHeaderView::ResizeToContents);
    m_pList->horizontalHeader()->resizeSection(CProblemListModel::kColumnElement, 220);
    m_pList->installEventFilter(this);

    m_pHint = new QLabel(content);
    SetControlId(m_pHint, kHintId);
    m_pHint->setWordWrap(true);
    m_pHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pSummary = new QLabel(content);
    // Both labels can show text taken from a feed; with QLabel's automatic format, anything in it
    // that looks like HTML would be rendered as markup.
    m_pHint->setTextFormat(Qt::PlainText);
    m_pSummary->setTextFormat(Qt::PlainText);
    SetControlId(m_pSummary, kSummaryId);
    m_pFix = new QPushButton(content);
    SetControlId(m_pFix, kFixId);
    m_pFix->setEnabled(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pSummary, 1);
    bottom->addWidget(m_pFix);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pHint);
    layout->addLayout(bottom);
    setWidget(content);
    setFocusProxy(m_pList);

    m_pIdle->setSingleShot(true);
    m_pIdle->setInterval(kIdleMilliseconds);
    connect(m_pIdle, &QTimer::timeout, this, &CFeedCheckBar::OnIdle);
    connect(m_pList, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit ProblemActivated(m_feed, index.row());
    });
    connect(
        m_pList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &CFeedCheckBar::OnCurrentRowChanged);
    // Resetting a selection model emits no signals, so currentRowChanged stays silent when the
    // problems are replaced. This connection updates hint and button then; as it is made after
    // setModel, the view has already dropped its old current index when the slot runs.
    connect(m_pModel, &QAbstractItemModel::modelReset, this, &CFeedCheckBar::OnCurrentRowChanged);
    connect(m_pFix, &QPushButton::clicked, this, &CFeedCheckBar::FixSelected);
    connect(this, &QDockWidget::visibilityChanged, this, &CFeedCheckBar::OnShown);
    SetTexts();
}

CFeedDocument* CFeedCheckBar::Feed() const
{
    return m_host.Workspace().LiveFeed(m_feed);
}

// Asks for the dock's own hidden state. isVisible would also turn false when only a parent is
// hidden.
bool CFeedCheckBar::Shown() const
{
    return !isHidden();
}

void CFeedCheckBar::Open()
{
    show();
    raise();
    ApplyOpenHeight();
    const int current = m_host.CurrentFeed();
    CheckFeed(m_host.Workspace().LiveFeed(current) ? current : m_feed);
    // A row that CheckFeed carried over from the previous list is kept; the first row is chosen
    // only when none is current.
    if (m_pModel->rowCount() > 0 && !m_pList->currentIndex().isValid())
        SelectRow(0);
    m_pList->setFocus(Qt::ShortcutFocusReason);
}

void CFeedCheckBar::CheckFeed(int feedIndex)
{
    // This check covers whatever the timer or m_pending was still waiting for, so both are cleared
    // first.
    m_pIdle->stop();
    m_pending = false;
    // The row must be read before SetProblems, whose reset clears it. It is kept only for the same
    // feed: with row 5 current and 4 problems left, row 3 is selected afterwards; for another feed
    // it is -1 and nothing is selected here.
    const int row = m_feed == feedIndex ? m_pList->currentIndex().row() : -1;
    m_feed = feedIndex;
    const CFeedDocument* feed = Feed();
    if (!feed) {
        m_pModel->SetProblems({});
        ShowSummary();
        return;
    }
    // A feed of a hundred thousand items takes a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CValidationReport report = Check(*feed);
    QApplication::restoreOverrideCursor();
    m_pModel->SetProblems(std::move(report.m_problems));
    ShowSummary();
    if (row >= 0 && m_pModel->rowCount() > 0)
        SelectRow(std::min(row, m_pModel->rowCount() - 1));
}

// Splits the work in two: the report of the file on disk, kept per feed index, and the check of
// the document in memory, which takes that report as input. A feed without a file name or a
// regular file behind it is checked from the document alone.
CValidationReport CFeedCheckBar::Check(const CFeedDocument& feed)
{
    const CValidationOptions options = CFeedValidator::OptionsFor(feed);
    const std::string path = feed.FilePath();
    std::error_code error;
    const bool saved = !feed.m_location.m_fileName.empty() && std::filesystem::is_regular_file(path, error);
    std::filesystem::file_time_type time {};
    std::uintmax_t size = 0;
    if (saved) {
        // The error_code overloads report failure without throwing. The size is asked for only
        // when the time could be read, so error still holds the first failure at the test below.
        time = std::filesystem::last_write_time(path, error);
        if (!error)
            size = std::filesystem::file_size(path, error);
    }
    // The kept report is dropped as well, so it can't be reused once a readable file is there
    // again.
    if (!saved || error) {
        m_fileReports.erase(m_feed);
        return CFeedValidator::CheckDocument(feed, options);
    }
    FileReport& kept = m_fileReports[m_feed];
    // Path, time and size must all match for the file to be left unread. A new entry has an empty
    // path, which differs from the path of a saved feed, so its first check reads the file.
    if (kept.m_path != path || kept.m_time != time || kept.m_size != size) {
        kept.m_report = CFeedValidator::CheckFile(path, options);
        kept.m_path = path;
        kept.m_time = time;
        kept.m_size = size;
    }
    return CFeedValidator::CheckFeed(feed, kept.m_report, options);
}

// A current feed that isn't live is ignored, so the list goes on showing the previous one. When
// hidden, m_feed stays as it is and OnShown picks the current feed later.
void CFeedCheckBar::FollowCurrentFeed()
{
    const int current = m_host.CurrentFeed();
    if (current == m_feed || !m_host.Workspace().LiveFeed(current))
        return;
    if (Shown())
        CheckFeed(current);
    else
        m_pending = true;
}

void CFeedCheckBar::OnFeedEdited(int feedIndex)
{
    if (feedIndex != m_feed)
        return;
    // Each start sets the single-shot timer back to its full interval: edits at 0, 300 and 600 ms
    // lead to one check at about 1300 ms.
    if (Shown())
        m_pIdle->start();
    else
        m_pending = true;
}

void CFeedCheckBar::OnFeedSaved(int feedIndex)
{
    if (feedIndex != m_feed)
        return;
    if (Shown())
        CheckFeed(feedIndex);
    else
        m_pending = true;
}

void CFeedCheckBar::OnIdle()
{
    if (Shown())
        CheckFeed(m_feed);
}

// Works only for a dock at the top or bottom of a main window; elsewhere its height isn't a matter
// of rows. It first shifts room between the docks and pages, then enlarges the window if that was
// not enough.
void CFeedCheckBar::ApplyOpenHeight()
{
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!window || isFloating())
        return;
    const Qt::DockWidgetArea area = window->dockWidgetArea(this);
    if (area != Qt::TopDockWidgetArea && area != Qt::BottomDockWidgetArea)
        return;
    // What the dock needs besides the rows: title, header, hint, summary and margins.
    window->layout()->activate();
    const int rows = m_pList->verticalHeader()->defaultSectionSize() * kOpenRows;
    // The height outside the viewport plus the rows: a dock 200 high with a viewport of 100 and
    // rows of 30 needs 200 - 100 + 240 = 340. A remembered height of 300 would then be raised to
    // 340.
    const int least = height() - m_pList->viewport()->height() + rows;
    const int wanted = std::max(CLayoutSettings::ProblemListHeight(), least);
    if (height() == wanted)
        return;
    window->resizeDocks({this}, {wanted}, Qt::Vertical);
    // The pages keep their least height: a window too low for the list grows, as far as the
    // screen has room.
    window->layout()->activate();
    const int missing = least - height();
    QScreen* screen = window->screen();
    if (missing <= 0 || !screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect free = screen->availableGeometry();
    // If 200 pixels are missing and the window is 900 high on a screen with 1040 available, it
    // grows by 140 only.
    const int grow = std::min(missing, free.height() - window->frameGeometry().height());
    if (grow <= 0)
        return;
    window->resize(window->width(), window->height() + grow);
    // Growing extends the window downwards, so it is moved up by what hangs below the screen, but
    // not past the top edge.
    const int below = window->frameGeometry().bottom() - free.bottom();
    if (below > 0)
        window->move(window->x(), std::max(free.top(), window->y() - below));
    window->layout()->activate();
    // The added window height need not have gone to this dock, so its size is requested again.
    window->resizeDocks({this}, {wanted}, Qt::Vertical);
}

void CFeedCheckBar::hideEvent(QHideEvent* event)
{
    // The height the user gave the docked list is the one it opens at next time.
    if (!isFloating() && height() > 0)
        CLayoutSettings::SetProblemListHeight(height());
    QDockWidget::hideEvent(event);
}

void CFeedCheckBar::OnShown(bool visible)
{
    // visibilityChanged also fires when a tabbed dock comes to the front; without pending work the
    // list is left alone.
    if (!visible || !m_pending)
        return;
    const int current = m_host.CurrentFeed();
    CheckFeed(m_host.Workspace().LiveFeed(current) ? current : m_feed);
}

// Without a current row the index is -1, for which Problem returns null, so the method ends before
// touching the feed.
void CFeedCheckBar::FixSelected()
{
    const int row = m_pList->currentIndex().row();
    const CFeedProblem* problem = m_pModel->Problem(row);
    CFeedDocument* feed = Feed();
    if (!problem || !feed || !CFeedFix::CanApply(*feed, *problem))
        return;
    const CAppContext& context = m_host.Context();
    if (const std::string question = CFeedFix::Question(*problem, context); !question.empty()) {
        if (context.m_pPrompts->AskYesNo(question) != IPrompts::Yes)
            return;
    }
    const int feedIndex = m_feed;
    CFeedEditor editor = m_host.History().Editor(*feed);
    if (!CFeedFix::Apply(editor, *problem))
        return;
    // Checking at once also stops the idle timer, should the edit have started it, so the same
    // change isn't checked twice. The problem pointer is invalid from here on, because the model's
    // list has been replaced.
    CheckFeed(feedIndex);
    if (m_pModel->rowCount() > 0)
        SelectRow(std::min(row, m_pModel->rowCount() - 1));
    m_pList->setFocus(Qt::OtherFocusReason);
}

bool CFeedCheckBar::eventFilter(QObject* watched, QEvent* event)
{
    // Enter acts as a double-click on the current problem.
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ActivateCurrent();
            // Returning true keeps the key from the table, so it isn't handled a second time
            // there.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void CFeedCheckBar::ActivateCurrent()
{
    const QModelIndex current = m_pList->currentIndex();
    if (current.isValid())
        emit ProblemActivated(m_feed, current.row());
}

void CFeedCheckBar::SelectRow(int row)
{
    const QModelIndex index = m_pModel->index(row, CProblemListModel::kColumnMessage);
    // Moves the current index and the selection together. The resulting currentRowChanged fills
    // the hint and sets the fix button.
    m_pList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_pList->scrollTo(index);
}

void CFeedCheckBar::OnCurrentRowChanged()
{
    const int row = m_pList->currentIndex().row();
    const CFeedProblem* problem = m_pModel->Problem(row);
    const CFeedDocument* feed = Feed();
    m_pFix->setEnabled(problem && feed && CFeedFix::CanApply(*feed, *problem));
    if (!problem) {
        m_pHint->clear();
        return;
    }
    const CAppContext& context = m_host.Context();
    m_pHint->setText(
        Q(context.LangText(CValidationRules::kHintLabelKey) + " " + CValidationRules::Hint(*problem, context)));
}

void CFeedCheckBar::ShowSummary()
{
    const CAppContext& context = m_host.Context();
    const CFeedDocument* feed = Feed();
    if (!feed) {
        m_pSummary->clear();
        return;
    }
    std::string summary = CFeedPromptText::CutTitle(feed->m_channel.m_title) + ": ";
    const std::vector<CFeedProblem>& problems = m_pModel->Problems();
    if (problems.empty()) {
        summary += context.LangText(kNoProblemsKey);
    } else {
        auto count = [&problems](ProblemSeverity severity) {
            return std::to_string(std::count_if(problems.begin(), problems.end(),
                [severity](const CFeedProblem& problem) { return problem.m_severity == severity; }));
        };
        // Fill gets the counts in the order errors, warnings, infos: two errors and five infos
        // give 2, 0, 5.
        const std::string counts[] = {
            count(ProblemSeverity::kError), count(ProblemSeverity::kWarning), count(ProblemSeverity::kInfo)};
        summary += CValidationRules::Fill(context.LangText(CValidationRules::kSummaryKey), counts);
    }
    m_pSummary->setText(Q(summary));
}

void CFeedCheckBar::SetTexts()
{
    const CAppContext& context = m_host.Context();
    const QString title = Q(context.LangText(kTitleKey));
    setWindowTitle(title);
    m_pList->setAccessibleName(title);
    m_pFix->setText(Q(context.LangText(kFixKey)));
}

void CFeedCheckBar::ApplyLanguage()
{
    SetTexts();
    m_pModel->LanguageChanged();
    ShowSummary();
    // LanguageChanged doesn't reset the model, so the current row survives and no signal rewrites
    // the hint; it has to be done by hand.
    OnCurrentRowChanged();
}
