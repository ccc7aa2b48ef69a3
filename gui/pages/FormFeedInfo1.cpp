/*
 * Lays out a grid of labelled controls that take no input and fills them from the current feed.
 * The constructor creates the controls once; every later refresh only replaces their contents.
 * Article counts and extension names are read afresh from the document each time, so the page
 * shows its state as of the last refresh.
 */
#include "gui/pages/FormFeedInfo1.h"

#include "core/app/LanguageTexts.h"
#include "core/feed/FeedDocument.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

CFormFeedInfo1::CFormFeedInfo1(IWorkspaceHost& host, QWidget* parent) : CFormPage(host, kSectionFeedInfo, parent)
{
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    m_pFileName = AddFact(*grid, 0, kFileNameId, 1032, 43001);
    m_pFolder = AddFact(*grid, 1, kFolderId, 1027, 43002);
    m_pArticles = AddFact(*grid, 2, kArticlesId, 1028, 43003);
    m_pArchived = AddFact(*grid, 3, kArchivedId, 1029, 43004);

    m_pFormat = new QRadioButton(Q(std::string(CLanguageTexts::WindowGerman(kSectionFeedInfo, kFormatId))), this);
    SetControlId(m_pFormat, kFormatId);
    // It only shows the format.
    m_pFormat->setEnabled(false);
    QLabel* formatLabel = MakeLabel(1030, m_pFormat);
    AddHelpTip(formatLabel, 43005);
    grid->addWidget(formatLabel, 4, 0);
    grid->addWidget(m_pFormat, 4, 1);

    m_pExtensions = new QListWidget(this);
    SetControlId(m_pExtensions, kExtensionsId);
    m_pExtensions->setSelectionMode(QAbstractItemView::NoSelection);
    // About eight lines of text at most; a longer list scrolls instead of stretching the page.
    m_pExtensions->setMaximumHeight(m_pExtensions->fontMetrics().height() * 8);
    m_pExtensionsLabel = MakeLabel(1031, m_pExtensions);
    AddHelpTip(m_pExtensionsLabel, 43006);
    grid->addWidget(m_pExtensionsLabel, 5, 0, Qt::AlignTop);
    grid->addWidget(m_pExtensions, 5, 1);
    // The empty row below the controls takes the spare height, which keeps the others together at
    // the top.
    grid->setRowStretch(6, 1);

    FinishInitialUpdate();
}

// Makes one row of the grid: the label in column 0 carries the help tooltip, the field in column 1
// the value. The field is returned empty, for RefreshFromFeed to fill.
QLineEdit* CFormFeedInfo1::AddFact(QGridLayout& grid, int row, int id, int labelId, int helpKey)
{
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    edit->setReadOnly(true);
    // Read-only, yet reachable by Tab, so that screen readers read it out.
    edit->setFocusPolicy(Qt::StrongFocus);
    QLabel* label = MakeLabel(labelId, edit);
    AddHelpTip(label, helpKey);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    return edit;
}

// Without a current feed the page keeps what it showed last.
void CFormFeedInfo1::RefreshFromFeed()
{
    const CFeedDocument* feed = CurrentFeed();
    if (!feed)
        return;
    // Named, so that it lives to the end of the function and spans every control set below.
    const CFilling filling(*this);
    const auto show = [](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        // A long folder shows from its start, as a path is read.
        edit->setCursorPosition(0);
    };
    show(m_pFileName, Q(feed->m_location.m_fileName));
    show(m_pFolder, Q(feed->m_location.m_folder));
    show(m_pArticles, QString::number(feed->m_articles.Count()));
    show(m_pArchived, QString::number(feed->m_archive.Count()));
    // A feed not read from a file has no format yet: the box keeps what it showed.
    if (feed->m_channel.m_version == CFeedDocument::kVersion20)
        m_pFormat->setChecked(true);
    else if (feed->m_channel.m_version == CFeedDocument::kVersion091
        || feed->m_channel.m_version == CFeedDocument::kVersion092)
        m_pFormat->setChecked(false);
    // Emptied first, or each refresh would add the same names once more.
    m_pExtensions->clear();
    for (const std::string& name : feed->m_channel.m_extensions.Names())
        m_pExtensions->addItem(Q(name));
    // Label and list follow the same count, so neither is shown without the other, and both return
    // when a later feed has names.
    m_pExtensions->setVisible(m_pExtensions->count() > 0);
    m_pExtensionsLabel->setVisible(m_pExtensions->count() > 0);
}
