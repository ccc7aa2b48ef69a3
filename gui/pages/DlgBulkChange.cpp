/*
 * Builds a dialog for one change to many articles and turns its widgets into a CBulkChange. Change
 * reads the widgets afresh on every call, and UpdatePreview uses it to validate the expression,
 * switch OK and count matches, so the preview works on the same change a caller gets. Typing
 * reaches UpdatePreview through a single-shot timer, while the check boxes call it directly.
 * Nothing here alters the articles: the list is only read for counting, and applying the change is
 * left to the caller.
 */
#include "gui/pages/DlgBulkChange.h"

#include "core/app/AppContext.h"
#include "core/feed/FeedArticleList.h"
#include "gui/common/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <unordered_set>
#include <utility>

namespace {

constexpr int kTitleKey = 50100;
constexpr int kFieldsGroupKey = 50106;
// In the order of Field, because the constructor uses the field's value as the index. The domain
// has its own key, as it is an extra edit in the category's row and not a Field.
constexpr std::array<int, CDlgBulkChange::kFieldCount> kFieldKeys {50107, 50108, 50110, 50111};
constexpr int kDomainKey = 50109;
constexpr int kDateGroupKey = 50112;
constexpr int kDaysKey = 50113;
constexpr int kHoursKey = 50114;
constexpr int kMinutesKey = 50115;
constexpr int kReplaceGroupKey = 50116;
constexpr int kFindKey = 50117;
constexpr int kReplaceKey = 50118;
constexpr int kRegexKey = 50119;
constexpr int kInTitlesKey = 50120;
constexpr int kInDescriptionsKey = 50121;
constexpr int kMatchesKey = 50122;
constexpr int kInvalidKey = 50123;
constexpr int kPreviewPause = 200;  // ms of no typing before the matches are counted
constexpr int kDayLimit = 36500;

QString WithoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The range runs both ways, so a date can move back as well as forward. The box starts at 0, which
// means no shift.
QSpinBox* ShiftBox(int limit, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(-limit, limit);
    return box;
}

}  // namespace

// The context and the list are kept by reference and read again on each preview, so both must
// outlive the dialog. The ids are the dialog's own.
CDlgBulkChange::CDlgBulkChange(
    const CAppContext& context, const CFeedArticleList& list, std::vector<uint32_t> ids, QWidget* parent)
    : QDialog(parent), m_context(context), m_list(list), m_ids(std::move(ids))
{
    setWindowTitle(Text(kTitleKey));

    // Created in screen order, so that the tab order follows it.
    auto* fields = new QGroupBox(Text(kFieldsGroupKey), this);
    auto* fieldsLayout = new QGridLayout(fields);
    for (int field = 0; field < kFieldCount; ++field) {
        const auto at = static_cast<size_t>(field);
        m_boxes[at] = new QCheckBox(Text(kFieldKeys[at]), fields);
        m_edits[at] = new QLineEdit(fields);
        // The check box is not a buddy label, so the edit gets its accessible name here, without
        // the ampersand that marks the shortcut key.
        m_edits[at]->setAccessibleName(WithoutMnemonic(Text(kFieldKeys[at])));
        // Matches the unticked box; from then on the toggled handler keeps the two in step.
        m_edits[at]->setEnabled(false);
        fieldsLayout->addWidget(m_boxes[at], field, 0);
        fieldsLayout->addWidget(m_edits[at], field, 1);
        // The domain belongs to the category: it shares its row, and the category's box enables
        // both edits.
        if (field == kCategory) {
            auto* domainLabel = new QLabel(Text(kDomainKey), fields);
            m_pDomain = new QLineEdit(fields);
            m_pDomain->setEnabled(false);
            domainLabel->setBuddy(m_pDomain);
            fieldsLayout->addWidget(domainLabel, field, 2);
            fieldsLayout->addWidget(m_pDomain, field, 3);
        }
        connect(m_boxes[at], &QCheckBox::toggled, this, [this, at, field](bool on) {
            m_edits[at]->setEnabled(on);
            if (field == kCategory)
                m_pDomain->setEnabled(on);
        });
    }
    fieldsLayout->setColumnStretch(1, 2);
    fieldsLayout->setColumnStretch(3, 1);

    auto* date = new QGroupBox(Text(kDateGroupKey), this);
    auto* dateLayout = new QHBoxLayout(date);
    m_pDays = ShiftBox(kDayLimit, date);
    m_pHours = ShiftBox(kDayLimit * 24, date);
    // All three boxes cover the same span of 36500 days in their own unit; here that is 52,560,000
    // minutes, which still fits an int.
    m_pMinutes = ShiftBox(kDayLimit * 24 * 60, date);
    for (const auto& [key, box] :
        {std::pair {kDaysKey, m_pDays}, std::pair {kHoursKey, m_pHours}, std::pair {kMinutesKey, m_pMinutes}}) {
        auto* label = new QLabel(Text(key), date);
        label->setBuddy(box);
        dateLayout->addWidget(label);
        dateLayout->addWidget(box);
    }
    dateLayout->addStretch(1);

    auto* replace = new QGroupBox(Text(kReplaceGroupKey), this);
    auto* replaceLayout = new QGridLayout(replace);
    m_pFind = new QLineEdit(replace);
    m_pReplace = new QLineEdit(replace);
    auto* findLabel = new QLabel(Text(kFindKey), replace);
    findLabel->setBuddy(m_pFind);
    auto* replaceLabel = new QLabel(Text(kReplaceKey), replace);
    replaceLabel->setBuddy(m_pReplace);
    m_pRegex = new QCheckBox(Text(kRegexKey), replace);
    m_pInTitles = new QCheckBox(Text(kInTitlesKey), replace);
    m_pInTitles->setChecked(true);
    m_pInDescriptions = new QCheckBox(Text(kInDescriptionsKey), replace);
    m_pInDescriptions->setChecked(true);
    m_pPreview = new QLabel(replace);
    // The label can show error messages about the user's expression, so characters such as angle
    // brackets must appear as they are and not be taken for rich text.
    m_pPreview->setTextFormat(Qt::PlainText);
    m_pPreview->setWordWrap(true);
    auto* options = new QHBoxLayout;
    options->addWidget(m_pRegex);
    options->addWidget(m_pInTitles);
    options->addWidget(m_pInDescriptions);
    options->addStretch(1);
    replaceLayout->addWidget(findLabel, 0, 0);
    replaceLayout->addWidget(m_pFind, 0, 1);
    replaceLayout->addWidget(replaceLabel, 1, 0);
    replaceLayout->addWidget(m_pReplace, 1, 1);
    replaceLayout->addLayout(options, 2, 0, 1, 2);
    replaceLayout->addWidget(m_pPreview, 3, 0, 1, 2);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(date);
    layout->addWidget(replace);
    layout->addWidget(m_pButtons);

    m_pPreviewTimer = new QTimer(this);
    m_pPreviewTimer->setSingleShot(true);
    m_pPreviewTimer->setInterval(kPreviewPause);
    connect(m_pPreviewTimer, &QTimer::timeout, this, &CDlgBulkChange::UpdatePreview);
    // Each change restarts the running timer, so a burst of typing leads to one count, 200 ms
    // after the last keystroke.
    for (QLineEdit* edit : {m_pFind, m_pReplace})
        connect(edit, &QLineEdit::textChanged, m_pPreviewTimer, qOverload<>(&QTimer::start));
    for (QCheckBox* box : {m_pRegex, m_pInTitles, m_pInDescriptions})
        connect(box, &QCheckBox::toggled, this, &CDlgBulkChange::UpdatePreview);
    // Brings the label and the OK button in line with the starting state of the widgets.
    UpdatePreview();
}

QString CDlgBulkChange::Text(int key) const
{
    return Q(m_context.LangText(key));
}

CBulkChange CDlgBulkChange::Change() const
{
    CBulkChange change;
    // The order must be that of Field, as the index also picks the check box and the edit.
    std::optional<std::string>* const targets[] = {
        &change.m_author, &change.m_category, &change.m_enclosureType, &change.m_comments};
    for (size_t field = 0; field < std::size(targets); ++field) {
        // A ticked box with an empty edit still assigns an empty string, which differs from an
        // unticked box, where the optional is left untouched.
        if (m_boxes[field]->isChecked())
            *targets[field] = m_edits[field]->text().toStdString();
    }
    if (m_boxes[kCategory]->isChecked())
        change.m_categoryDomain = m_pDomain->text().toStdString();
    // The shift in seconds, with mixed signs adding up: 1 day, -2 hours and 30 minutes give (22 *
    // 60 + 30) * 60 = 81000. The cast makes the whole sum long long, since 36500 days alone are
    // 3,153,600,000 seconds, too many for a 32-bit int.
    change.m_dateShift =
        ((static_cast<long long>(m_pDays->value()) * 24 + m_pHours->value()) * 60 + m_pMinutes->value()) * 60;
    change.m_replaceInTitles = m_pInTitles->isChecked();
    change.m_replaceInDescriptions = m_pInDescriptions->isChecked();
    change.SetReplace(m_pFind->text().toStdString(), m_pReplace->text().toStdString(), m_pRegex->isChecked());
    return change;
}

void CDlgBulkChange::UpdatePreview()
{
    // Drops a count still pending from typing, so that a direct call isn't followed by a second,
    // identical one.
    m_pPreviewTimer->stop();
    const CBulkChange change = Change();
    const CTextReplacer& replacer = change.Replacer();
    // Set before the early returns, so OK is also switched back on once the expression is valid
    // again.
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(replacer.Valid());
    if (!replacer.Valid()) {
        m_pPreview->setText(Text(kInvalidKey).arg(Q(replacer.Error())));
        return;
    }
    // Nothing to find means nothing to count, but OK stays on, because the fields and the date
    // shift can be applied without a replacement.
    if (replacer.Empty()) {
        m_pPreview->clear();
        return;
    }
    // A set makes one pass over the list enough, however many ids are selected. Ids that are not
    // in the list add nothing.
    const std::unordered_set<uint32_t> selected(m_ids.begin(), m_ids.end());
    size_t matches = 0;
    size_t articles = 0;
    for (const CFeedArticle& article : m_list.Rows()) {
        if (!selected.contains(article.m_id))
            continue;
        const size_t found = change.CountMatches(article);
        matches += found;
        // Counts articles with at least one match: finds of 3, 0 and 2 give 5 matches in 2
        // articles.
        articles += found > 0 ? 1 : 0;
    }
    // Each arg call fills the lowest-numbered place marker left, so the matches come first and the
    // articles second.
    m_pPreview->setText(Text(kMatchesKey).arg(matches).arg(articles));
}
