/*
 * Builds the form page for an article's publication date, author, comments, GUID and permalink
 * flag. User edits go out through Write, WriteText or a CFeedEditor, and Fill brings the article's
 * values back into the controls. A GUID change takes a longer path: typed text is held back while
 * AsksBefore is true, and CommitGuid or OnNewGuid then puts the question through
 * ConfirmGuidChange. m_asking is set while that question is on show, so that the focus change it
 * causes does not start a second one.
 */
#include "gui/pages/FromArticles2_20.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/feed/FeedArticle.h"
#include "core/feed/FeedDocument.h"
#include "gui/common/DateTimeEdits.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/ShowText.h"
#include "gui/common/TranslateWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QUuid>

#include <vector>

namespace {

QToolButton* IconButton(int id, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    SetControlId(button, id);
    button->setIcon(QIcon(icon));
    // By default a tool button takes the focus by Tab only. Taking it on a click as well makes the
    // GUID field report that it was left, so CommitGuid deals with typed text before the button's
    // own handler runs.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

// Members are initialised in the order the class declares them, so the fields must stay declared
// ahead of the labels: MakeLabel is handed the field each label belongs to. The two icon buttons
// start as null and are made in the body.
CFromArticles2_20::CFromArticles2_20(IWorkspaceHost& host, QWidget* parent)
    : CFormArticlePage(host, kLanguageSection, parent), m_pPubDate(new CDateTimeEdits(kDateId, kTimeId, this)),
      m_pNow(nullptr), m_pAuthor(new QLineEdit(this)), m_pComments(new QLineEdit(this)), m_pGuid(new QLineEdit(this)),
      m_pNewGuid(nullptr),
      m_pPermaLink(new QCheckBox(Q(std::string(CLanguageTexts::WindowGerman(kLanguageSection, kPermaLinkId))), this)),
      m_pDateLabel(MakeLabel(1027, m_pPubDate->DateEdit())), m_pAuthorLabel(MakeLabel(1028, m_pAuthor)),
      m_pCommentsLabel(MakeLabel(1029, m_pComments)), m_pGuidLabel(MakeLabel(1030, m_pGuid))
{
    // Comes before IconButton, whose icons are named by paths in the Qt resource system.
    InitResources();
    m_pNow = IconButton(kNowId, QStringLiteral(":/articles/now.svg"), this);
    m_pNewGuid = IconButton(kNewGuidId, QStringLiteral(":/articles/guid.svg"), this);
    SetControlId(m_pAuthor, kAuthorId);
    SetControlId(m_pComments, kCommentsId);
    SetControlId(m_pGuid, kGuidId);
    SetControlId(m_pPermaLink, kPermaLinkId);
    SetAccessibleNames();
    // Qt's own tab order follows creation, which would put both icon buttons behind the check box.
    // The eight widgets are chained here in seven pairs, in the order they stand on the page.
    const std::vector<QWidget*> tabOrder {m_pPubDate->DateEdit(), m_pPubDate->TimeEdit(), m_pNow, m_pAuthor,
        m_pComments, m_pGuid, m_pNewGuid, m_pPermaLink};
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    auto* layout = new QGridLayout(this);
    auto* date = new QHBoxLayout;
    date->addWidget(m_pPubDate->DateEdit(), 1);
    date->addWidget(m_pPubDate->TimeEdit());
    date->addWidget(m_pNow);
    layout->addWidget(m_pDateLabel, 0, 0);
    layout->addLayout(date, 0, 1);
    layout->addWidget(m_pAuthorLabel, 1, 0);
    layout->addWidget(m_pAuthor, 1, 1);
    layout->addWidget(m_pCommentsLabel, 2, 0);
    layout->addWidget(m_pComments, 2, 1);
    auto* guid = new QHBoxLayout;
    guid->addWidget(m_pGuid, 1);
    guid->addWidget(m_pNewGuid);
    layout->addWidget(m_pGuidLabel, 3, 0);
    layout->addLayout(guid, 3, 1);
    layout->addWidget(m_pPermaLink, 4, 1);
    layout->setColumnStretch(1, 1);
    // Row 5 is empty and takes the spare height, which keeps rows 0 to 4 together at the top.
    layout->setRowStretch(5, 1);

    AddHelpTip(m_pDateLabel, 30001);
    AddHelpTip(m_pAuthorLabel, 30002);
    AddHelpTip(m_pCommentsLabel, 30003);
    AddHelpTip(m_pGuidLabel, 30004);
    AddHelpTip(m_pPermaLink, 30005);
    AddHelpTip(m_pNow, 30006);
    AddHelpTip(m_pNewGuid, 30007);

    connect(m_pPubDate, &CDateTimeEdits::Changed, this, &CFromArticles2_20::WritePubDate);
    // The write is a step of its own here, since Fill calls SetNow too, there only to show a time
    // while there is no article.
    connect(m_pNow, &QToolButton::clicked, this, [this] {
        m_pPubDate->SetNow();
        WritePubDate();
    });
    // textEdited reports the user's typing and not text set by the program, so showing an article
    // does not write it back.
    connect(
        m_pAuthor, &QLineEdit::textEdited, this, [this](const QString& text) { WriteText(FeedField::kAuthor, text); });
    connect(m_pComments, &QLineEdit::textEdited, this,
        [this](const QString& text) { WriteText(FeedField::kComments, text); });
    // Typing into the GUID of a saved article that still has its saved GUID writes nothing yet:
    // the question comes once, when the field is left.
    connect(m_pGuid, &QLineEdit::textEdited, this, [this](const QString& text) {
        const CFeedArticle* article = EditedArticle();
        if (article && !AsksBefore(*article, text.toStdString()))
            WriteText(FeedField::kGuid, text);
    });
    // Where the typed text was already written key by key, CommitGuid finds it equal to the
    // article's GUID and returns.
    connect(m_pGuid, &QLineEdit::editingFinished, this, &CFromArticles2_20::CommitGuid);
    connect(m_pNewGuid, &QToolButton::clicked, this, &CFromArticles2_20::OnNewGuid);
    // clicked, unlike toggled, is not emitted by setChecked, so Fill can set the box without
    // causing a write.
    connect(m_pPermaLink, &QCheckBox::clicked, this,
        [this](bool checked) { Write(FeedField::kIsPermaLink, checked ? 1 : 0); });

    RefreshFromFeed();
    FinishInitialUpdate();
}

QString CFromArticles2_20::NewGuid()
{
    // toString gives lower-case digits, hence toUpper. Without braces there remain 32 hex digits
    // and 4 hyphens.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void CFromArticles2_20::ApplyLanguage()
{
    CFormArticlePage::ApplyLanguage();
    m_pPubDate->ApplyLocale();
    // Comes last because it copies the date label's text as it stands at that moment.
    SetAccessibleNames();
}

void CFromArticles2_20::SetAccessibleNames()
{
    // The buttons show only an icon: what they do is their name. The time picker shares the
    // date's label.
    m_pNow->setAccessibleName(Text(TextKey::kArticleDateNow));
    m_pNewGuid->setAccessibleName(Text(TextKey::kNewGuid));
    m_pPubDate->SetClearHint(Text(kClearDateKey));
    // The ampersand only marks the label's shortcut letter, so a label "&Datum" gives the name
    // "Datum".
    m_pPubDate->TimeEdit()->setAccessibleName(m_pDateLabel->text().remove(QLatin1Char('&')));
}

void CFromArticles2_20::WritePubDate()
{
    Write(FeedField::kPubDate, m_pPubDate->Compose(Context().m_zoneSuffix));
}

bool CFromArticles2_20::AsksBefore(const CFeedArticle& article, const std::string& guid) const
{
    const CFeedDocument* feed = CurrentFeed();
    const std::string* saved = feed ? feed->SavedGuid(article.m_id) : nullptr;
    // With "A" both saved and current, a change to "B" is asked about and one to "A" is not. Once
    // the article holds "B" it no longer equals the saved GUID, so further changes pass without a
    // question.
    return Config().m_askGuidChange != 0 && saved && article.m_guid == *saved && guid != *saved;
}

bool CFromArticles2_20::ConfirmGuidChange(const CFeedArticle& article, const std::string& guid)
{
    IPrompts* prompts = Context().m_pPrompts;
    // With no prompts object there is nobody to ask, and the change goes ahead.
    if (!AsksBefore(article, guid) || !prompts)
        return true;
    m_asking = true;
    bool dontAskAgain = false;
    const bool yes = prompts->AskYesNoWithBox(
                         Context().LangText(kGuidQuestionKey), Context().LangText(kDontAskAgainKey), dontAskAgain)
        == IPrompts::Yes;
    m_asking = false;
    // The box counts with Yes only: after No nothing changed that it could stand for.
    if (yes && dontAskAgain)
        Config().m_askGuidChange = 0;
    return yes;
}

void CFromArticles2_20::CommitGuid()
{
    // The question's box takes the focus from the field, which reports leaving it once more.
    if (m_asking)
        return;
    const CFeedArticle* article = EditedArticle();
    if (!article)
        return;
    const std::string guid = m_pGuid->text().toStdString();
    if (guid == article->m_guid)
        return;
    // The article pointer is not used again once the question has been shown. The id is kept to
    // tell whether the same article is still there to be shown again.
    const uint32_t id = article->m_id;
    if (ConfirmGuidChange(*article, guid)) {
        Write(FeedField::kGuid, guid);
        return;
    }
    // Declined: the field shows the article's GUID again.
    if (const CFeedArticle* shown = EditedArticle(); shown && shown->m_id == id) {
        const CFilling filling(*this);
        ShowText(m_pGuid, Q(shown->m_guid));
    }
}

void CFromArticles2_20::OnNewGuid()
{
    const CFeedArticle* article = EditedArticle();
    if (!article)
        return;
    // Made before the question, because AsksBefore compares the new GUID with the saved one.
    const std::string guid = NewGuid().toStdString();
    const uint32_t id = article->m_id;
    if (m_asking || !ConfirmGuidChange(*article, guid))
        return;
    // A made-up GUID is no address: it is marked as no permalink in the same step.
    CFeedEditor editor = Editor();
    // Both writes belong to one step, named by the GUID field's number counted from
    // kFieldStepNames.
    const CFeedEditor::CStep step(editor, CFeedEditor::kFieldStepNames + static_cast<int>(FeedField::kGuid));
    editor.SetArticleField(m_listKind, id, FeedField::kGuid, guid);
    editor.SetArticleField(m_listKind, id, FeedField::kIsPermaLink, 0);
}

void CFromArticles2_20::SetControlsEnabled(bool enabled)
{
    // The two icon buttons stay enabled: without an article their change is not written.
    m_pPubDate->SetEnabled(enabled);
    // The list type is spelled out because the pointers are of different widget classes, from
    // which no common type would be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*> {m_pAuthor, m_pComments, m_pGuid, m_pPermaLink, m_pDateLabel,
             m_pAuthorLabel, m_pCommentsLabel, m_pGuidLabel})
        widget->setEnabled(enabled);
}

void CFromArticles2_20::Fill(const CFeedArticle* article)
{
    if (article)
        m_pPubDate->Fill(article->m_pubDate);
    else
        m_pPubDate->SetNow();
    ShowText(m_pAuthor, article ? Q(article->m_author) : QString());
    ShowText(m_pComments, article ? Q(article->m_comments) : QString());
    ShowText(m_pGuid, article ? Q(article->m_guid) : QString());
    // Only a stored 1 ticks the box; any other value, like a missing article, leaves it clear.
    m_pPermaLink->setChecked(article && article->m_isPermaLink == 1);
}
