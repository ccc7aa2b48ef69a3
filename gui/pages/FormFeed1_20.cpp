/*
 * Shows the title, link and description of the current feed and writes each change at once through
 * the feed editor. RefreshFromFeed fills the controls under a CFilling guard, and the writing
 * methods ask Accepting first, so that filling isn't taken for a user's change. The description
 * can be changed by typing or in the HTML editor; both ways end in WriteDescription.
 */
#include "gui/pages/FormFeed1_20.h"

#include "core/feed/FeedDocument.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/ShowText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CFormFeed1_20::CFormFeed1_20(IWorkspaceHost& host, QWidget* parent)
    : CFormPage(host, kLanguageSection, parent), m_pTitle(new QLineEdit(this)), m_pLink(new QLineEdit(this)),
      m_pDescription(new CDescriptionEdit(this)),
      m_pHtmlEditor(
          new QPushButton(Q(std::string(CLanguageTexts::WindowGerman(kLanguageSection, kHtmlEditorId))), this))
{
    InitResources();
    SetControlId(m_pTitle, kTitleId);
    SetControlId(m_pLink, kLinkId);
    SetControlId(m_pDescription, kDescriptionId);
    SetControlId(m_pHtmlEditor, kHtmlEditorId);
    QLabel* title = MakeLabel(1027, m_pTitle);
    QLabel* link = MakeLabel(1028, m_pLink);
    QLabel* description = MakeLabel(1029, m_pDescription);
    // The desktop theme's icon comes first; the built-in one serves where the theme has none.
    m_pHtmlEditor->setIcon(
        QIcon::fromTheme(QStringLiteral("text-html"), QIcon(QStringLiteral(":/icons/text-html.svg"))));
    m_pHtmlEditor->setCursor(Qt::PointingHandCursor);

    // The button stays under its label while the description takes the room that is left.
    auto* descriptionColumn = new QVBoxLayout;
    descriptionColumn->addWidget(description);
    descriptionColumn->addWidget(m_pHtmlEditor);
    descriptionColumn->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0);
    layout->addWidget(m_pTitle, 0, 1);
    layout->addWidget(link, 1, 0);
    layout->addWidget(m_pLink, 1, 1);
    layout->addLayout(descriptionColumn, 2, 0);
    layout->addWidget(m_pDescription, 2, 1);
    layout->setColumnStretch(1, 1);
    // The spare height goes to the description row alone, so title and link keep their height.
    layout->setRowStretch(2, 1);

    AddHelpTip(title, 25001);
    AddHelpTip(link, 25002);
    AddHelpTip(description, 25003);
    AddHelpTip(m_pHtmlEditor, 25004);

    connect(m_pTitle, &QLineEdit::textEdited, this, &CFormFeed1_20::OnTitleEdited);
    connect(m_pLink, &QLineEdit::textEdited, this, &CFormFeed1_20::OnLinkEdited);
    // A plain-text edit has no signal for the user's changes alone; the guard keeps the page's
    // own filling out.
    connect(m_pDescription, &QPlainTextEdit::textChanged, this, &CFormFeed1_20::WriteDescription);
    connect(m_pHtmlEditor, &QPushButton::clicked, this, &CFormFeed1_20::EditHtml);

    FinishInitialUpdate();
}

void CFormFeed1_20::RefreshFromFeed()
{
    const CFeedDocument* feed = CurrentFeed();
    // Without a feed the controls keep what they showed.
    if (!feed)
        return;
    const CFilling filling(*this);
    ShowText(m_pTitle, Q(feed->m_channel.m_title));
    ShowText(m_pLink, Q(feed->m_channel.m_link));
    m_pDescription->SetText(feed->m_channel.m_description);
}

void CFormFeed1_20::EditHtml()
{
    if (!Accepting())
        return;
    // No value means the user left the editor without OK. An empty string is a result like others
    // and clears the description.
    const std::optional<std::string> html = Host().EditHtml(CurrentFeed()->m_channel.m_description, this);
    if (!html)
        return;
    {
        // With signals on, setting the text would already write through textChanged, and the call
        // below would write again. The blocker ends with this block, before the write, so the
        // edit's signals work again during whatever the write sets off.
        const QSignalBlocker blocker(m_pDescription);
        m_pDescription->SetText(*html);
    }
    WriteDescription();
}

void CFormFeed1_20::OnTitleEdited(const QString& text)
{
    if (Accepting())
        Editor().SetField(FeedField::kTitle, text.toStdString());
}

void CFormFeed1_20::OnLinkEdited(const QString& text)
{
    if (Accepting())
        Editor().SetField(FeedField::kLink, text.toStdString());
}

void CFormFeed1_20::WriteDescription()
{
    // Reads the text back from the edit, so typing and the HTML editor store it in the same form.
    if (Accepting())
        Editor().SetField(FeedField::kDescription, m_pDescription->Text());
}
