/*
 * Builds the page for an article's enclosure: its address, length and MIME type. Typed changes are
 * written to the article at once. A chosen file and a dropped one both end in TakeMediaFile, while
 * the check button writes through the function that CheckedFactsWriter returns. Fill shows the
 * article's values but leaves the length or type alone where the control already means the stored
 * value, so that typing is not disturbed.
 */
#include "gui/pages/FromArticles4_20.h"

#include "core/app/AppContext.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/feed/FeedArticle.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/MediaFile.h"
#include "core/feed/TextNumber.h"
#include "gui/common/QtText.h"
#include "gui/common/ShowText.h"
#include "gui/common/TranslateWindow.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QUrl>

#include <algorithm>

namespace {

// The one local file a drag carries; empty for anything else.
QString DroppedFile(const QMimeData* data)
{
    // A null pointer counts as an empty list, so no file and two files end alike, and eventFilter
    // then passes the event on.
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

}  // namespace

// The check button is handed a lambda and not a finished writer, so the writer is made for the
// article shown at the time the button calls for it.
CFromArticles4_20::CFromArticles4_20(IWorkspaceHost& host, QWidget* parent)
    : CFormArticlePage(host, kLanguageSection, parent), m_pUrl(new QLineEdit(this)), m_pLength(new QLineEdit(this)),
      m_pType(new QComboBox(this)), m_pMedia(new QPushButton(this)), m_pGroupLabel(MakeLabel(1030)),
      m_pUrlLabel(MakeLabel(1027, m_pUrl)), m_pLengthLabel(MakeLabel(1028, m_pLength)),
      m_pTypeLabel(MakeLabel(1029, m_pType)), m_pCheck(new CEnclosureCheckButton(
                                                  Context(), m_pUrl, [this] { return CheckedFactsWriter(); }, this))
{
    SetControlId(m_pUrl, kUrlId);
    SetControlId(m_pLength, kLengthId);
    SetControlId(m_pType, kTypeId);
    // The pattern must match the whole text, so signs and letters are refused; the star also lets
    // the field be emptied.
    m_pLength->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pLength));
    m_pType->setEditable(true);
    // Otherwise Enter would add the typed text to the list, which is to hold the MimeTypes entries
    // alone.
    m_pType->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is stored as typed, so no completion runs ahead of the user.
    m_pType->setCompleter(nullptr);
    m_pType->addItems(MimeTypes());

    // "Anhang :" stands in front of the three rows.
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pGroupLabel, 0, 0);
    layout->addWidget(m_pUrlLabel, 0, 1);
    layout->addWidget(m_pUrl, 0, 2);
    layout->addWidget(m_pMedia, 0, 3);
    layout->addWidget(m_pLengthLabel, 1, 1);
    layout->addWidget(m_pLength, 1, 2);
    layout->addWidget(m_pTypeLabel, 2, 1);
    layout->addWidget(m_pType, 2, 2);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(3, 1);
    layout->addWidget(m_pCheck, 0, 4);

    AddHelpTip(m_pUrlLabel, 32001);
    AddHelpTip(m_pLengthLabel, 32002);
    AddHelpTip(m_pTypeLabel, 32003);
    AddHelpTip(m_pGroupLabel, 32004);
    AddHelpTip(m_pCheck, CEnclosureCheckButton::kHelpKey);
    AddHelpTip(m_pMedia, kMediaButtonTipKey);
    // The buttons follow the address they fill.
    setTabOrder(m_pUrl, m_pMedia);
    setTabOrder(m_pMedia, m_pCheck);
    setTabOrder(m_pCheck, m_pLength);
    // Drags over the address go to the line edit and not to the page, so the page has to watch the
    // edit's events.
    m_pUrl->installEventFilter(this);

    connect(m_pUrl, &QLineEdit::textEdited, this,
        [this](const QString& text) { WriteText(FeedField::kEnclosureUrl, text); });
    connect(m_pLength, &QLineEdit::textEdited, this, &CFromArticles4_20::WriteLength);
    // A pick from the list and typing arrive by different signals, so both are connected. Neither
    // is emitted when Fill sets the box.
    connect(m_pType, &QComboBox::activated, this,
        [this](int index) { WriteText(FeedField::kEnclosureType, m_pType->itemText(index)); });
    connect(m_pType->lineEdit(), &QLineEdit::textEdited, this,
        [this](const QString& text) { WriteText(FeedField::kEnclosureType, text); });
    connect(m_pMedia, &QPushButton::clicked, this, &CFromArticles4_20::OnChooseMediaFile);

    SetTexts();
    RefreshFromFeed();
    FinishInitialUpdate();
}

QStringList CFromArticles4_20::MimeTypes()
{
    // Entries must be lower case: Fill looks them up with a lower-case copy of the stored type,
    // which would not match any capitals.
    return {QStringLiteral("application/zip"), QStringLiteral("application/pdf"), QStringLiteral("application/xml"),
        QStringLiteral("audio/mpeg"), QStringLiteral("image/gif"), QStringLiteral("image/jpeg"),
        QStringLiteral("image/png"), QStringLiteral("image/tiff"), QStringLiteral("text/csv"),
        QStringLiteral("text/richtext"), QStringLiteral("text/rtf"), QStringLiteral("text/xml"),
        QStringLiteral("video/mpeg")};
}

void CFromArticles4_20::WriteLength(const QString& text)
{
    // A negative result is stored as 0. Fill reads the text by the same rule to tell whether it
    // already means the stored length, so the two must change together.
    Write(FeedField::kEnclosureLength, std::max(0, CTextNumber::ParseInt(text.toStdString())));
}

CEnclosureCheckButton::Writer CFromArticles4_20::CheckedFactsWriter()
{
    const CFeedArticle* article = EditedArticle();
    if (!article)
        return {};
    // The check takes a while: its facts go to the article it was started for, in the feed
    // that was shown then, if that is still the one shown.
    const CFeedDocument* feed = CurrentFeed();
    // List and id are copied, because another article may be on show by the time the server
    // answers.
    const int list = m_listKind;
    const uint32_t id = article->m_id;
    return [this, feed, list, id](std::optional<int> length, const std::string& type) {
        // The captured feed pointer is only compared and not followed, since that feed may be gone
        // by now.
        if (!Accepting() || CurrentFeed() != feed)
            return;
        CFeedEditor editor = Editor();
        const CFeedEditor::CStep step(editor, CEnclosureCheckButton::kStepKey);
        // A fact the server did not give leaves the stored value alone: no length but "audio/mpeg"
        // changes the type only.
        if (length)
            editor.SetArticleField(list, id, FeedField::kEnclosureLength, *length);
        if (!type.empty())
            editor.SetArticleField(list, id, FeedField::kEnclosureType, type);
    };
}

void CFromArticles4_20::ApplyLanguage()
{
    CFormArticlePage::ApplyLanguage();
    m_pCheck->ApplyLanguage();
    SetTexts();
}

void CFromArticles4_20::SetTexts()
{
    m_pMedia->setText(Text(kMediaButtonKey));
    m_pMedia->setAccessibleName(Text(kMediaButtonNameKey));
}

void CFromArticles4_20::OnChooseMediaFile()
{
    // The feed is needed as well as the article, because the file dialog opens in the feed's
    // folder.
    const CFeedDocument* feed = CurrentFeed();
    if (!EditedArticle() || !feed)
        return;
    const std::vector<IPrompts::FileFilter> filters = {
        {Context().LangText(kMediaFilesKey),
            "*.mp3;*.m4a;*.m4b;*.mp4;*.m4v;*.mov;*.aac;*.ogg;*.oga;*.ogv;*.opus;*.flac;*.wav;*.pdf;*.epub"},
        {Context().LangText(TextKey::kAllFiles), "*"}};
    const std::string chosen = Context().m_pPrompts->ChooseOpenFile(filters, feed->m_location.m_folder);
    if (!chosen.empty())
        TakeMediaFile(Q(chosen));
}

void CFromArticles4_20::TakeMediaFile(const QString& path)
{
    // Tested here again, since the call queued by a drop may arrive when no article can be edited
    // any more.
    const CFeedArticle* article = EditedArticle();
    if (!article)
        return;
    // Read gets the path in the file system's encoding, while the message below shows it as UTF-8.
    const CMediaFile file = CMediaFile::Read(QFile::encodeName(path).toStdString());
    IPrompts& prompts = *Context().m_pPrompts;
    if (!file.Ok()) {
        const std::string detail = file.Detail().empty() ? std::string() : "\n" + file.Detail();
        prompts.Message(path.toStdString() + "\n\n" + Context().LangText(file.ErrorKey()) + detail, IPrompts::Warning);
        return;
    }
    // From here on the article is known by its id, and it is looked up anew after the edit instead
    // of trusting the old pointer.
    const uint32_t id = article->m_id;
    CFeedEditor editor = Editor();
    file.TakeInto(editor, m_listKind, id);
    const CFeedArticle* taken = ShownArticle();
    // An address still empty after the file was taken is left to the user: the message says why
    // and the focus goes to the field. An article that had an address before gets no message.
    if (taken && taken->m_id == id && taken->m_enclosureUrl.empty()) {
        prompts.Message(Context().LangText(kNotInFeedFolderKey), IPrompts::Information);
        m_pUrl->setFocus();
    }
}

bool CFromArticles4_20::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The events of these three types all derive from QDropEvent, which the cast below relies on.
    if (watched != m_pUrl || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return CFormArticlePage::eventFilter(watched, event);
    // A local file is taken as a media file; anything else the field takes as text.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = DroppedFile(drop->mimeData());
    if (file.isEmpty() || !EditedArticle())
        return CFormArticlePage::eventFilter(watched, event);
    // Entering and moving must be accepted too, or Qt would deliver no drop.
    drop->acceptProposedAction();
    // After the drop has ended: a message box must not hold up the application it came from.
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, file] { TakeMediaFile(file); }, Qt::QueuedConnection);
    // Keeps the line edit from also inserting the file's address as text.
    return true;
}

void CFromArticles4_20::SetControlsEnabled(bool enabled)
{
    // m_pCheck is not in this list; without an article it gets an empty writer from
    // CheckedFactsWriter.
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_pUrl, m_pMedia, m_pLength, m_pType, m_pGroupLabel, m_pUrlLabel, m_pLengthLabel, m_pTypeLabel})
        widget->setEnabled(enabled);
}

void CFromArticles4_20::Fill(const CFeedArticle* article)
{
    ShowText(m_pUrl, article ? Q(article->m_enclosureUrl) : QString());
    // An edit that means the length already ("0" or nothing for none) keeps what the user typed.
    const int length = article ? article->m_enclosureLength : 0;
    // With "500" in the field, a stored 1200 replaces the text and a stored 0 empties it.
    if (std::max(0, CTextNumber::ParseInt(m_pLength->text().toStdString())) != length)
        m_pLength->setText(length != 0 ? QString::number(length) : QString());
    // The list's entry when a lower-case copy of the stored type equals it exactly; else the
    // stored text as it is. The document keeps what it holds until the user changes the box.
    const QString type = article ? Q(article->m_enclosureType) : QString();
    // Right after typing, the box already shows the stored type; setting the text again would move
    // the cursor to its end.
    if (m_pType->currentText() == type && (m_pType->currentIndex() >= 0 || !type.isEmpty()))
        return;
    // A stored "Audio/MPEG" finds entry 3, "audio/mpeg". For a type not in the list the result is
    // -1, which clears the box, so the stored text has to be set after it.
    const int entry = m_pType->findText(type.toLower(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_pType->setCurrentIndex(entry);
    if (entry < 0)
        m_pType->setEditText(type);
}
