#include "pages/FromArticles1_20.h"

#include "feed/FeedArticle.h"
#include "feed/RssReader.h"
#include "shell/QtText.h"
#include "shell/Resources.h"
#include "shell/TranslateWindow.h"
#include "workspace/WorkspaceHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CFromArticles1_20::CFromArticles1_20(IWorkspaceHost& host, QWidget* parent)
    : CFormArticlePage(host, kLanguageSection, parent), m_pTitle(new QLineEdit(this)), m_pLink(new QLineEdit(this)),
      m_pDescription(new QPlainTextEdit(this)),
      m_pHtmlEditor(
          new QPushButton(Q(std::string(CLanguageTexts::WindowGerman(kLanguageSection, kHtmlEditorId))), this)),
      m_pTitleLabel(MakeLabel(1027, m_pTitle)), m_pLinkLabel(MakeLabel(1028, m_pLink)),
      m_pDescriptionLabel(MakeLabel(1029, m_pDescription))
{
    SetControlId(m_pTitle, kTitleId);
    SetControlId(m_pLink, kLinkId);
    SetControlId(m_pDescription, kDescriptionId);
    // Enter makes a new line; Tab moves on to the next control.
    m_pDescription->setTabChangesFocus(true);
    m_pDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetControlId(m_pHtmlEditor, kHtmlEditorId);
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
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pHtmlEditor);
    layout->addLayout(buttons, 3, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);

    AddHelpTip(m_pTitleLabel, 29001);
    AddHelpTip(m_pLinkLabel, 29002);
    AddHelpTip(m_pDescriptionLabel, 29003);
    AddHelpTip(m_pHtmlEditor, 25004);

    connect(m_pTitle, &QLineEdit::textEdited, this,
        [this](const QString& text) { WriteText(&CFeedArticle::m_title, text); });
    connect(
        m_pLink, &QLineEdit::textEdited, this, [this](const QString& text) { WriteText(&CFeedArticle::m_link, text); });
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
    if (!html)
        return;
    // Written through the edit like typing, so edit and document hold the same text.
    m_pDescription->setPlainText(Q(*html));
}

void CFromArticles1_20::WriteDescription()
{
    // The edit gives its line breaks as LF; the document holds them as CR LF, as the reader does.
    if (CFeedArticle* article = EditedArticle()) {
        article->m_description = CRssReader::WithCrLf(m_pDescription->toPlainText().toStdString());
        Written();
    }
}

void CFromArticles1_20::SetControlsEnabled(bool enabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_pTitle, m_pLink, m_pDescription, m_pTitleLabel, m_pLinkLabel, m_pDescriptionLabel, m_pHtmlEditor})
        widget->setEnabled(enabled);
}

void CFromArticles1_20::Fill(const CFeedArticle* article)
{
    m_pTitle->setText(article ? Q(article->m_title) : QString());
    m_pLink->setText(article ? Q(article->m_link) : QString());
    m_pDescription->setPlainText(article ? Q(article->m_description) : QString());
}
