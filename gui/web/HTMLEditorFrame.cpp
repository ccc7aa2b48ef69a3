/*
 * Puts two toolbars above the HTML editor view and keeps them in step with it. A choice in a list
 * or a click on a button becomes a call to the view, and the view's StateChanged signal comes back
 * to OnState, which sets selections, check marks and enabled states. The controls start out
 * disabled, so nothing can be used until the first report. Positions link the parts: list indexes
 * and state flags count in the order of the view's Commands and BlockFormats tables.
 */
#include "gui/web/HTMLEditorFrame.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/pages/HtmlEditorText.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/TranslateWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QComboBox* MakeList(int id, int width, const QString& name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    SetControlId(list, id);
    list->setFixedWidth(width);
    list->setAccessibleName(name);
    list->setToolTip(name);
    list->setEnabled(false);
    return list;
}

// Shows the entry equal to value, none when there is no such entry; left alone while the user
// has the list open.
void Show(QComboBox* list, const QString& value)
{
    // Choosing another entry under an open list would move the user's selection away.
    if (list->view()->isVisible() || list->currentText() == value)
        return;
    // The match ignores case. An unknown value gives -1, which clears the selection. Setting the
    // index doesn't emit activated, so following the engine never sends a command back to it.
    list->setCurrentIndex(value.isEmpty() ? -1 : list->findText(value, Qt::MatchFixedString));
}

QToolBar* MakeBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

}  // namespace

CHTMLEditorFrame::CHTMLEditorFrame(const CAppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_pView(new CHTMLEditorView(context, this)), m_pListBar(MakeBar(this)),
      m_pCommandBar(MakeBar(this)),
      m_pFormatList(MakeList(kFormatListId, 190, Q(context.LangText(kFormatListKey)), this)),
      m_pFontList(MakeList(kFontListId, 190, Q(context.LangText(kFontListKey)), this)),
      m_pSizeList(MakeList(kSizeListId, 40, Q(context.LangText(kSizeListKey)), this))
{
    InitResources();
    // By the names HTML gives them: one entry for a family that several foundries make.
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        families << Q(CHtmlEditorText::FamilyName(family.toStdString()));
    // Names may become equal only through the conversion above, so duplicates go after it.
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    m_pFontList->addItems(families);
    // These are HTML's font sizes, not points. The entry's position plus one is the size, which
    // the handler below relies on.
    for (int size = 1; size <= 7; ++size)
        m_pSizeList->addItem(QString::number(size));
    m_pListBar->addWidget(m_pFormatList);
    m_pListBar->addWidget(m_pFontList);
    m_pListBar->addWidget(m_pSizeList);

    QWidget* previous = m_pSizeList;
    setTabOrder(m_pFormatList, m_pFontList);
    setTabOrder(m_pFontList, m_pSizeList);
    for (const CHTMLEditorView::CommandInfo& info : CHTMLEditorView::Commands()) {
        if (info.separatorBefore)
            m_pCommandBar->addSeparator();
        const QString name = QString::fromLatin1(info.icon);
        const QString text = Q(context.LangText(info.textKey));
        // The desktop theme's icon is preferred; the built-in picture of the same name stands in
        // when the theme has none.
        QAction* action = m_pCommandBar->addAction(
            QIcon::fromTheme(name, QIcon(QStringLiteral(":/htmleditor/%1.svg").arg(name))), text);
        // Action finds the command again by this name.
        action->setObjectName(QString::number(info.id));
        action->setToolTip(text);
        action->setCheckable(info.latched);
        action->setEnabled(false);
        const int id = info.id;
        connect(action, &QAction::triggered, m_pView, [this, id] { m_pView->Execute(id); });
        // Reachable by Tab, so that the toolbar works from the keyboard too.
        QWidget* button = m_pCommandBar->widgetForAction(action);
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(text);
        setTabOrder(previous, button);
        previous = button;
    }
    // The widget that takes the keys is asked for after each load, when the engine has it; here it
    // might not exist yet. The captured button is the last one of the toolbar, so Tab leads from
    // there into the text.
    connect(
        m_pView, &CHTMLEditorView::Loaded, this, [this, previous] { setTabOrder(previous, m_pView->FocusWidget()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pListBar);
    layout->addWidget(m_pCommandBar);
    layout->addWidget(m_pView, 1);

    connect(m_pView, &CHTMLEditorView::StateChanged, this, &CHTMLEditorFrame::OnState);
    // The activated signal comes from the user's choice alone, not from the index OnState sets.
    // Each of the three handlers gives the focus back to the view, so that typing goes on in the
    // text.
    connect(m_pFormatList, &QComboBox::activated, this, [this](int index) {
        const auto formats = CHTMLEditorView::BlockFormats();
        if (index >= 0 && static_cast<size_t>(index) < formats.size())
            m_pView->SetBlockFormat(QString::fromLatin1(formats[index].tag));
        m_pView->setFocus();
    });
    connect(m_pFontList, &QComboBox::activated, this, [this](int index) {
        m_pView->SetFontName(m_pFontList->itemText(index));
        m_pView->setFocus();
    });
    connect(m_pSizeList, &QComboBox::activated, this, [this](int index) {
        // Index 0 is size 1, so the third entry, index 2, sets size 3.
        m_pView->SetFontSize(index + 1);
        m_pView->setFocus();
    });
}

QAction* CHTMLEditorFrame::Action(int id) const
{
    return m_pCommandBar->findChild<QAction*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

QString CHTMLEditorFrame::HtmlFont() const
{
    return m_context.m_pConfig ? Q(m_context.m_pConfig->m_htmlFont) : QString();
}

void CHTMLEditorFrame::ApplyHtmlFont()
{
    const QString font = HtmlFont();
    if (font.isEmpty())
        return;
    // The view drops the command unless its document is ready, so a call before Loaded changes the
    // list but not the document.
    m_pView->SetFontName(font);
    m_pFontList->setCurrentIndex(m_pFontList->findText(font, Qt::MatchFixedString));
}

void CHTMLEditorFrame::OnState(const CHTMLEditorView::State& state)
{
    // The list is filled at the first report and kept. Until then it has no entries to choose
    // from.
    if (m_formatNames.isEmpty()) {
        for (const CHTMLEditorView::BlockFormat& format : CHTMLEditorView::BlockFormats())
            m_formatNames << Q(m_context.LangText(format.nameKey));
        m_pFormatList->addItems(m_formatNames);
    }

    // Stays empty when the engine names a format the table doesn't have; Show then clears the
    // list's selection.
    QString formatName;
    const auto formats = CHTMLEditorView::BlockFormats();
    for (size_t i = 0; i < formats.size(); ++i) {
        // The engine may write the tag in another case: "H1" matches "h1" at index 3 and selects
        // the fourth name.
        if (state.blockFormat.compare(QLatin1String(formats[i].tag), Qt::CaseInsensitive) == 0)
            formatName = m_formatNames.value(static_cast<int>(i));
    }
    Show(m_pFormatList, formatName);
    Show(m_pFontList, state.fontName);
    Show(m_pSizeList, state.fontSize);
    m_pFormatList->setEnabled(state.blockFormatEnabled);
    m_pFontList->setEnabled(state.fontNameEnabled);
    m_pSizeList->setEnabled(state.fontSizeEnabled);

    const auto commands = CHTMLEditorView::Commands();
    // Flag i belongs to command i. A flag that is missing from the report counts as false, so its
    // command is disabled. The action is never null here, as the constructor made one for each
    // entry of the same table.
    for (size_t i = 0; i < commands.size(); ++i) {
        QAction* action = Action(commands[i].id);
        action->setEnabled(i < state.enabled.size() && state.enabled[i]);
        if (commands[i].latched)
            action->setChecked(i < state.latched.size() && state.latched[i]);
    }
}
