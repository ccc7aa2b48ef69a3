/*
 * Lays out the podcast fields of an article and carries their values between the controls and the
 * article's extension elements. CPodcastFieldSet handles the fields except the duration and
 * reports edits through a callback to Write. The duration has its own edit here, because it is
 * reformatted when shown and when written, and a label below it tells when the stored value can't
 * be read. The base page calls Fill to show an article; changes go back through the feed editor.
 */
#include "gui/pages/FormArticleEpisode.h"

#include "core/feed/FeedDocument.h"
#include "gui/common/QtText.h"
#include "gui/common/ShowText.h"
#include "gui/pages/PodcastFieldSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using Field = CPodcastFields::Field;

// The document's duration as the page shows it: h:mm:ss when it reads as a time.
QString ShownDuration(const std::string& value)
{
    // A value that doesn't read as a time is shown unchanged, so the user can see and correct it.
    const std::optional<long long> seconds = CPodcastFields::DurationSeconds(value);
    return Q(seconds ? CPodcastFields::FormatDuration(*seconds) : value);
}

}  // namespace

CFormArticleEpisode::CFormArticleEpisode(IWorkspaceHost& host, QWidget* parent)
    : CFormArticlePage(host, kLanguageSection, parent),
      m_pFields(new CPodcastFieldSet(
          Context(), [this](Field field, const std::string& value) { Write(field, value); }, this))
{
    auto* layout = new QGridLayout(this);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    // Two columns of rows, left then right; the widgets are made in that order, which is their
    // tab order.
    int row = 0;
    int column = 0;
    // Row and column are captured by reference: setting them to 0 and 2 further down sends the
    // later fields to the right-hand pair of columns.
    const auto place = [&](QLabel* label, QWidget* field) {
        layout->addWidget(label, row, column);
        layout->addWidget(field, row++, column + 1);
    };
    const auto edit = [&](Field field) {
        QLineEdit* line = m_pFields->AddEdit(this, field);
        place(m_pFields->AddLabel(this, field, line), line);
    };
    const auto choice = [&](Field field, std::vector<CPodcastFieldSet::Choice> choices) {
        QComboBox* combo = m_pFields->AddChoice(this, field, std::move(choices));
        place(m_pFields->AddLabel(this, field, combo), combo);
    };

    edit(CPodcastFields::kEpisodeTitle);
    edit(CPodcastFields::kEpisode);
    edit(CPodcastFields::kSeason);
    choice(CPodcastFields::kEpisodeType, {{50264, "full"}, {50265, "trailer"}, {50266, "bonus"}});
    m_pDuration = new QLineEdit(this);
    // The label's key is the same number that Write gives the editor to name the step.
    m_pDurationLabel = m_pFields->AddLabel(this, CPodcastFields::kStepNames + CPodcastFields::kDuration, m_pDuration);
    place(m_pDurationLabel, m_pDuration);
    m_pDurationCheck = new QLabel(this);
    m_pDurationCheck->setTextFormat(Qt::PlainText);
    m_pDurationCheck->setWordWrap(true);
    layout->addWidget(m_pDurationCheck, row++, column + 1);
    choice(CPodcastFields::kEpisodeExplicit, {{50260, "true"}, {50261, "false"}});
    const int leftRows = row;

    row = 0;
    column = 2;
    edit(CPodcastFields::kEpisodeImage);
    edit(CPodcastFields::kTranscriptUrl);
    edit(CPodcastFields::kTranscriptType);
    edit(CPodcastFields::kTranscriptLanguage);
    edit(CPodcastFields::kChaptersUrl);
    edit(CPodcastFields::kChaptersType);
    // The stretch goes to the first row below the longer column. The left one fills rows 0 to 6,
    // the check label included, and the right one rows 0 to 5, so row 7 takes the spare height.
    layout->setRowStretch(std::max(row, leftRows), 1);

    // Waits for the end of editing, so a half-typed time isn't reformatted under the user's hands.
    connect(m_pDuration, &QLineEdit::editingFinished, this, &CFormArticleEpisode::OnDurationFinished);

    m_pDuration->setPlaceholderText(Text(kDurationHintKey));
    // Comes after all controls are made, since it reaches SetControlsEnabled and Fill, which use
    // them.
    RefreshFromFeed();
    FinishInitialUpdate();
}

QWidget* CFormArticleEpisode::FieldWidget(Field field) const
{
    return field == CPodcastFields::kDuration ? m_pDuration : m_pFields->Widget(field);
}

void CFormArticleEpisode::ApplyLanguage()
{
    CFormArticlePage::ApplyLanguage();
    m_pFields->ApplyLanguage();
    m_pDuration->setPlaceholderText(Text(kDurationHintKey));
}

void CFormArticleEpisode::SetControlsEnabled(bool enabled)
{
    m_pFields->SetEnabled(enabled);
    m_pDuration->setEnabled(enabled);
}

void CFormArticleEpisode::Fill(const CFeedArticle* article)
{
    const CFeedDocument* feed = CurrentFeed();
    if (!feed || !article) {
        m_pFields->Fill(nullptr, CFeedNamespaces());
        m_pDuration->clear();
        m_pDurationCheck->clear();
        return;
    }
    m_pFields->Fill(&article->m_extensions, feed->m_channel.m_namespaces);
    const std::string duration =
        CPodcastFields::Get(article->m_extensions, feed->m_channel.m_namespaces, CPodcastFields::kDuration);
    // Only what the user typed is written back, so the file's own form stays until then.
    if (!m_pDuration->hasFocus() || !m_pDuration->isModified())
        ShowText(m_pDuration, ShownDuration(duration));
    // Judges the stored value, not the text being typed; an empty duration is no error.
    m_pDurationCheck->setText(
        duration.empty() || CPodcastFields::DurationSeconds(duration) ? QString() : Text(kBadDurationKey));
}

void CFormArticleEpisode::Write(Field field, const std::string& value)
{
    // An article is returned only when there is a current feed, so CurrentFeed can be dereferenced
    // below.
    const CFeedArticle* article = EditedArticle();
    if (!article)
        return;
    const CFeedDocument& feed = *CurrentFeed();
    CFeedEditor editor = Editor();
    CPodcastFields::Write(editor, m_listKind, article->m_id, CPodcastFields::kStepNames + field,
        CPodcastFields::Set(article->m_extensions, feed.m_channel.m_namespaces, field, value));
}

void CFormArticleEpisode::OnDurationFinished()
{
    // The signal also comes when the user merely leaves the edit. If the file's form reads as 3725
    // seconds, the page shows 1:02:05, and without this test passing through would rewrite the
    // file's form.
    if (!m_pDuration->isModified())
        return;
    // Cleared before the write, so that a Fill while the edit still has the focus, as after Enter,
    // may replace the typed text with the stored one. Leaving the edit afterwards then writes
    // nothing more.
    m_pDuration->setModified(false);
    const std::string typed = m_pDuration->text().trimmed().toStdString();
    const std::optional<long long> seconds = CPodcastFields::DurationSeconds(typed);
    // Text that doesn't read as a time is stored as typed, and the next Fill shows the warning for
    // it.
    Write(CPodcastFields::kDuration, seconds ? CPodcastFields::FormatDuration(*seconds) : typed);
}
