/*
 * Builds the rows for the optional channel fields and keeps them in step with the current feed.
 * The single-line texts share one path: AddTextEdit enters an edit and its feed field in m_edits,
 * RefreshFromFeed fills the edits from that table, and a handler on each edit writes back. Dates
 * and language have handlers of their own, because their stored form is composed from pickers or
 * looked up in a list. Writing asks Accepting first, while filling runs under a CFilling guard.
 */
#include "gui/pages/FormFeed2_20.h"

#include "core/app/AppContext.h"
#include "core/app/TextKeys.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedFields.h"
#include "core/feed/FeedLanguages.h"
#include "gui/common/DateTimeEdits.h"
#include "gui/common/DigitEdit.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/ShowText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/pages/SkipListValidator.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// The button carries only an icon, from the desktop theme or else the built-in one.
// SetAccessibleNames gives it a name for screen readers.
QPushButton* NowButton(int controlId, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    SetControlId(button, controlId);
    button->setIcon(
        QIcon::fromTheme(QStringLiteral("appointment-soon"), QIcon(QStringLiteral(":/icons/appointment-soon.svg"))));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// A date row: the date picker takes the width, time picker and now button keep theirs at the
// right edge.
QHBoxLayout* DateRow(const CDateTimeEdits& pickers, QPushButton* now)
{
    pickers.DateEdit()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pickers.TimeEdit()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout;
    row->addWidget(pickers.DateEdit(), 1);
    row->addWidget(pickers.TimeEdit());
    row->addWidget(now);
    return row;
}

}  // namespace

CFormFeed2_20::CFormFeed2_20(IWorkspaceHost& host, QWidget* parent) : CFormPage(host, kLanguageSection, parent)
{
    InitResources();
    auto* layout = new QGridLayout(this);
    layout->setColumnStretch(1, 1);
    int row = 0;
    // Rows top to bottom; the widgets are made in that order, which is their tab order.
    const auto addRow = [&](QLabel* label, QWidget* field, int helpKey) {
        layout->addWidget(label, row, 0);
        // The row moves on only here, after the label has been placed, so label and field share a
        // line.
        layout->addWidget(field, row++, 1);
        AddHelpTip(label, helpKey);
    };
    const auto addRowLayout = [&](QLabel* label, QLayout* fields, int helpKey) {
        layout->addWidget(label, row, 0);
        layout->addLayout(fields, row++, 1);
        AddHelpTip(label, helpKey);
    };
    const auto textEdit = [&](int labelId, int controlId, FeedField field, int helpKey) {
        QLineEdit* edit = AddTextEdit(new QLineEdit(this), controlId, field);
        addRow(MakeLabel(labelId, edit), edit, helpKey);
        return edit;
    };

    m_pPubDate = new CDateTimeEdits(kPubDateId, kPubTimeId, this);
    m_pPubNow = NowButton(kPubNowId, this);
    // The label belongs to the date picker and is kept in a member because the time picker borrows
    // its text as an accessible name.
    m_pPubLabel = MakeLabel(1047, m_pPubDate->DateEdit());
    addRowLayout(m_pPubLabel, DateRow(*m_pPubDate, m_pPubNow), 26001);
    AddHelpTip(m_pPubNow, 26015);

    m_pChangeDate = new CDateTimeEdits(kChangeDateId, kChangeTimeId, this);
    m_pChangeNow = NowButton(kChangeNowId, this);
    m_pChangeLabel = MakeLabel(1048, m_pChangeDate->DateEdit());
    addRowLayout(m_pChangeLabel, DateRow(*m_pChangeDate, m_pChangeNow), 26002);
    AddHelpTip(m_pChangeNow, 26016);

    textEdit(1049, kManagingEditorId, FeedField::kManagingEditor, 26003);
    textEdit(1050, kWebMasterId, FeedField::kWebMaster, 26004);
    textEdit(1051, kCopyrightId, FeedField::kCopyright, 26005);

    // The category takes the width; its domain keeps its size at the right edge.
    QLineEdit* category = AddTextEdit(new QLineEdit(this), kCategoryId, FeedField::kCategory);
    QLineEdit* domain = AddTextEdit(new QLineEdit(this), kCategoryDomainId, FeedField::kCategoryDomain);
    // Measured in the edit's own font, so that about 28 average characters fit whatever the font
    // size.
    domain->setFixedWidth(domain->fontMetrics().averageCharWidth() * 28);
    QLabel* domainLabel = MakeLabel(1084, domain);
    AddHelpTip(domainLabel, 26014);
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(category, 1);
    categoryRow->addWidget(domainLabel);
    categoryRow->addWidget(domain);
    addRowLayout(MakeLabel(1052, category), categoryRow, 26006);

    textEdit(1053, kRatingId, FeedField::kRating, 26007);
    textEdit(1054, kGeneratorId, FeedField::kGenerator, 26008);

    m_pLanguage = new QComboBox(this);
    SetControlId(m_pLanguage, kLanguageId);
    m_pLanguage->setMaxVisibleItems(20);
    // Row 0 means no language, which shifts the list by one: entry 0 of CFeedLanguages::Rows sits
    // in row 1. RefreshFromFeed adds this one and OnLanguageActivated takes it off again, so
    // another fixed row at the top would have to change both.
    m_pLanguage->addItem(Text(kNoLanguageKey));
    // The length is passed along because a string_view needn't end with a null character.
    for (const std::string_view language : CFeedLanguages::Rows())
        m_pLanguage->addItem(QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size())));
    addRow(MakeLabel(1055, m_pLanguage), m_pLanguage, 26009);

    textEdit(1056, kDocsId, FeedField::kDocs, 26010);
    // Made here because textEdit creates a plain QLineEdit; AddTextEdit still enters it in the
    // table, so it is filled and written like the others.
    m_pTtl = new CDigitEdit(this);
    AddTextEdit(m_pTtl, kTtlId, FeedField::kTtl);
    addRow(MakeLabel(1080, m_pTtl), m_pTtl, 26011);
    m_pSkipHours = textEdit(1081, kSkipHoursId, FeedField::kSkipHours, 26012);
    m_pSkipDays = textEdit(1082, kSkipDaysId, FeedField::kSkipDays, 26013);
    // Set after AddTextEdit has connected the edit, which does no harm: the handler asks
    // hasAcceptableInput at each change, not when it is connected.
    m_pSkipHours->setValidator(new CSkipListValidator(CSkipListValidator::kHours, m_pSkipHours));
    m_pSkipDays->setValidator(new CSkipListValidator(CSkipListValidator::kDays, m_pSkipDays));
    // A list left unfinished shows the feed's value again.
    for (QLineEdit* edit : {m_pSkipHours, m_pSkipDays}) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (!edit->hasAcceptableInput())
                RefreshFromFeed();
        });
    }
    // By now row is one past the last field, so the empty row takes the spare height and the
    // fields stay together at the top.
    layout->setRowStretch(row, 1);

    connect(m_pPubDate, &CDateTimeEdits::Changed, this, &CFormFeed2_20::OnPubDateChanged);
    connect(m_pChangeDate, &CDateTimeEdits::Changed, this, &CFormFeed2_20::OnChangeDateChanged);
    connect(m_pPubNow, &QPushButton::clicked, this, &CFormFeed2_20::OnPubNow);
    connect(m_pChangeNow, &QPushButton::clicked, this, &CFormFeed2_20::OnChangeNow);
    // This signal comes only from the user's choice, not from setCurrentIndex, so showing a feed
    // doesn't write its language back.
    connect(m_pLanguage, &QComboBox::activated, this, &CFormFeed2_20::OnLanguageActivated);

    FinishInitialUpdate();
    // Copies label texts, so it needs the labels made above.
    SetAccessibleNames();
}

QLineEdit* CFormFeed2_20::AddTextEdit(QLineEdit* edit, int controlId, FeedField field)
{
    SetControlId(edit, controlId);
    // The pair serves both RefreshFromFeed, which fills by it, and Edit, which searches it; an
    // edit left out would stay empty.
    m_edits.push_back({edit, field});
    // The handler holds copies of the pointer and the field, as the parameters are gone when it
    // runs. An edit with neither validator nor input mask always counts as acceptable and is
    // written at each keystroke.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString& text) {
        // A list of hours or days is written once it is whole.
        if (Accepting() && edit->hasAcceptableInput())
            Editor().SetField(field, text.toStdString());
    });
    return edit;
}

// Finds only edits entered through AddTextEdit; the id of a date picker, a button or the language
// box gives null.
QLineEdit* CFormFeed2_20::Edit(int controlId) const
{
    for (const TextEdit& text : m_edits) {
        if (ControlId(text.edit) == controlId)
            return text.edit;
    }
    return nullptr;
}

void CFormFeed2_20::RefreshFromFeed()
{
    const CFeedDocument* feed = CurrentFeed();
    if (!feed)
        return;
    // Guards the pickers above all, whose Changed signal leads to the handlers that write dates.
    const CFilling filling(*this);
    m_pPubDate->Fill(feed->m_channel.m_pubDate);
    m_pChangeDate->Fill(feed->m_channel.m_lastBuildDate);
    for (const TextEdit& text : m_edits)
        ShowText(text.edit, Q(CFeedFields::Text(CFeedFields::Get(feed->m_channel, text.field))));
    // A language the list doesn't hold shows the first row and stays stored as it is.
    m_pLanguage->setCurrentIndex(CFeedLanguages::Find(feed->m_channel.m_language) + 1);
}

void CFormFeed2_20::ApplyLanguage()
{
    CFormPage::ApplyLanguage();
    m_pPubDate->ApplyLocale();
    m_pChangeDate->ApplyLocale();
    // Only the first row is a text of the program's language; changing it in place keeps the
    // selected row.
    m_pLanguage->setItemText(0, Text(kNoLanguageKey));
    // Must follow the base call, since it copies the labels' texts, which should be in the new
    // language by then.
    SetAccessibleNames();
}

void CFormFeed2_20::OnPubDateChanged()
{
    // The pickers hold no zone of their own here: the suffix comes from the context at each write,
    // so a changed setting takes effect with the next change of the date.
    if (Accepting())
        Editor().SetField(FeedField::kPubDate, m_pPubDate->Compose(Context().m_zoneSuffix));
}

void CFormFeed2_20::OnChangeDateChanged()
{
    if (Accepting())
        Editor().SetField(FeedField::kLastBuildDate, m_pChangeDate->Compose(Context().m_zoneSuffix));
}

void CFormFeed2_20::OnPubNow()
{
    // Asked before the pickers are touched; otherwise they would show a time that the feed never
    // got.
    if (!Accepting())
        return;
    m_pPubDate->SetNow();
    // Called directly, so the write doesn't depend on SetNow sending the Changed signal.
    OnPubDateChanged();
}

void CFormFeed2_20::OnChangeNow()
{
    if (!Accepting())
        return;
    m_pChangeDate->SetNow();
    OnChangeDateChanged();
}

void CFormFeed2_20::OnLanguageActivated(int row)
{
    // The signal also comes when the user picks the row already shown. For a stored language that
    // isn't in the list this is row 0, and picking it there replaces the stored value with an
    // empty one. Row 3, for example, writes the code of list entry 2.
    if (!Accepting())
        return;
    // The first row says no language.
    Editor().SetField(FeedField::kLanguage,
        row > 0 ? CFeedLanguages::Code(CFeedLanguages::Rows()[static_cast<size_t>(row - 1)]) : std::string());
}

// Sets the texts that are not labels of their own: accessible names, clear hints and placeholders.
// The constructor and ApplyLanguage share it, so a new text of this kind added here follows a
// language switch too.
void CFormFeed2_20::SetAccessibleNames()
{
    // The time pickers have no label of their own; the now buttons no text.
    m_pPubDate->TimeEdit()->setAccessibleName(m_pPubLabel->text());
    m_pChangeDate->TimeEdit()->setAccessibleName(m_pChangeLabel->text());
    m_pPubNow->setAccessibleName(Text(TextKey::kPubDateNow));
    m_pChangeNow->setAccessibleName(Text(TextKey::kChangeDateNow));
    m_pPubDate->SetClearHint(Text(kClearDateKey));
    m_pChangeDate->SetClearHint(Text(kClearDateKey));
    m_pSkipHours->setPlaceholderText(Text(kSkipHoursHintKey));
    m_pSkipDays->setPlaceholderText(Text(kSkipDaysHintKey));
}
