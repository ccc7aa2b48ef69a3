/*
 * Shows an article's title, link and description and writes the user's changes to them into the
 * feed. The constructor builds and connects the controls, then fills them once before
 * FinishInitialUpdate opens the page for edits. EditHtml puts the host editor's result into the
 * description edit, so it takes the same way through WriteDescription as typed text. Extension
 * elements are only counted and named.
 */
#include "gui/pages/FromArticles1_20.h"

#include "core/feed/FeedArticle.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/ShowText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// Members are initialised in the order the class declares them. The labels take the edits as
// buddies, so the edits must be declared before them.
CFromArticles1_20::CFromArticles1_20(IWorkspaceHost& host, QWidget* parent)
    : CFormArticlePage(host, kLanguageSection, parent), m_pTitle(new QLineEdit(this)), m_pLink(new QLineEdit(this)),
      m_pDescription(new CDescriptionEdit(this)),
      m_pHtmlEditor(
          new QPushButton(Q(std::string(CLanguageTexts::WindowGerman(kLanguageSection, kHtmlEditorId))), this)),
      m_pTitleLabel(MakeLabel(1027, m_pTitle)), m_pLinkLabel(MakeLabel(1028, m_pLink)),
      m_pDescriptionLabel(MakeLabel(1029, m_pDescription)), m_pExtensionsLabel(nullptr), m_pExtensions(new QLabel(this))
{
    SetControlId(m_pTitle, kTitleId);
    SetControlId(m_pLink, kLinkId);
    SetControlId(m_pDescription, kDescriptionId);
    SetControlId(m_pHtmlEditor, kHtmlEditorId);
    // Comes before the icon is loaded, because a path starting with ":/" is looked up among the
    // registered Qt resources.
    InitResources();
    m_pHtmlEditor->setIcon(QIcon(QStringLiteral(":/icons/text-html.svg")));
    m_pHtmlEditor->setCursor(Qt::PointingHandCursor);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pTitleLabel, 0, 0);
    layout->addWidget(m_pTitle, 0, 1);
    layout->addWidget(m_pLinkLabel, 1, 0);
    layout->addWidget(m_pLink, 1, 1);
    layout->addWidget(m_pDescriptionLabel, 2, 0, Qt::AlignTop);
    layout->addWidget(m_pDescription, 2, 1);
    // Made only now because its buddy, m_pExtensions, is initialised after it in the list above.
    m_pExtensionsLabel = MakeLabel(kExtensionsId, m_pExtensions);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pExtensionsLabel);
    buttons->addWidget(m_pExtensions);
    buttons->addStretch(1);
    buttons->addWidget(m_pHtmlEditor);
    layout->addLayout(buttons, 3, 1);
    layout->setColumnStretch(1, 1);
    // The description's row takes all spare height.
    layout->setRowStretch(2, 1);

    AddHelpTip(m_pTitleLabel, 29001);
    AddHelpTip(m_pLinkLabel, 29002);
    AddHelpTip(m_pDescriptionLabel, 29003);
    AddHelpTip(m_pHtmlEditor, 25004);
    AddHelpTip(m_pExtensionsLabel, 29004);

    // textEdited fires for the user's typing but not for setText, so filling these two edits
    // causes no write.
    connect(
        m_pTitle, &QLineEdit::textEdited, this, [this](const QString& text) { WriteText(FeedField::kTitle, text); });
    connect(m_pLink, &QLineEdit::textEdited, this, [this](const QString& text) { WriteText(FeedField::kLink, text); });
    // QPlainTextEdit has no signal for user edits alone; the guard keeps the page's own filling out.
    connect(m_pDescription, &QPlainTextEdit::textChanged, this, &CFromArticles1_20::WriteDescription);
    connect(m_pHtmlEditor, &QPushButton::clicked, this, &CFromArticles1_20::EditHtml);

    RefreshFromFeed();
    FinishInitialUpdate();
}

void CFromArticles1_20::EditHtml()
{
    const CFeedArticle* article = ShownArticle();
    if (!article)
        return;
    const std::optional<std::string> html = Host().EditHtml(article->m_description, this);
    // Tests whether there is a result, not whether it has text: an empty string is accepted and
    // clears the description.
    if (!html)
        return;
    // Written through the edit like typing, so edit and document hold the same text.
    m_pDescription->SetText(*html);
}

void CFromArticles1_20::WriteDescription()
{
    Write(FeedField::kDescription, m_pDescription->Text());
}

// The extensions label and count are left out, since Fill hides them when there is nothing to
// show.
void CFromArticles1_20::SetControlsEnabled(bool enabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_pTitle, m_pLink, m_pDescription, m_pTitleLabel, m_pLinkLabel, m_pDescriptionLabel, m_pHtmlEditor})
        widget->setEnabled(enabled);
}

// A null article empties all the controls. Setting the description emits textChanged, so this must
// run while the page refuses edits.
void CFromArticles1_20::Fill(const CFeedArticle* article)
{
    ShowText(m_pTitle, article ? Q(article->m_title) : QString());
    ShowText(m_pLink, article ? Q(article->m_link) : QString());
    m_pDescription->SetText(article ? article->m_description : std::string());
    // The elements are kept, not edited here: their number, and their names as a tip.
    const size_t kept = article ? article->m_extensions.Count() : 0;
    // Without kept elements both label and number vanish, so a 0 is never seen.
    m_pExtensionsLabel->setVisible(kept > 0);
    m_pExtensions->setVisible(kept > 0);
    m_pExtensions->setText(QString::number(kept));
    QStringList names;
    if (article) {
        for (const std::string& name : article->m_extensions.Names())
            names << Q(name);
    }
    m_pExtensions->setToolTip(PlainTip(names.join(QStringLiteral(", "))));
}
