/*
 * Makes the input widgets and labels for podcast fields and keeps them in step with the data.
 * m_bound ties a widget to its field, and m_labels ties a label to its text key. User edits go
 * from a widget's signal to m_writer, while Fill carries stored values the other way.
 * ApplyLanguage and SetEnabled walk the same two lists, so they reach only what the Add methods
 * made.
 */
#include "gui/pages/PodcastFieldSet.h"

#include "core/app/AppContext.h"
#include "gui/common/QtText.h"
#include "gui/common/ShowText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kNoneKey = 50253;

}  // namespace

CPodcastFieldSet::CPodcastFieldSet(const CAppContext& context, Writer writer, QObject* parent)
    : QObject(parent), m_context(context), m_writer(std::move(writer))
{
}

QString CPodcastFieldSet::Text(int key) const
{
    return Q(m_context.LangText(key));
}

void CPodcastFieldSet::SetLabelText(QLabel* label, int key) const
{
    label->setText(Text(key) + QStringLiteral(" :"));
    // The buddy is named with the bare text, without the colon the label shows.
    if (QWidget* buddy = label->buddy())
        buddy->setAccessibleName(Text(key));
}

QWidget* CPodcastFieldSet::Widget(CPodcastFields::Field field) const
{
    // Gives the first widget bound to the field, or null when none was added for it.
    for (const Bound& bound : m_bound) {
        if (bound.m_field == field)
            return bound.m_widget;
    }
    return nullptr;
}

QLabel* CPodcastFieldSet::AddLabel(QWidget* parent, int key, QWidget* buddy)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // Named outright: a check box without text or a table takes no name from its label.
    if (buddy)
        label->setBuddy(buddy);
    m_labels.emplace_back(label, key);
    // Must follow setBuddy, because it names the buddy too.
    SetLabelText(label, key);
    return label;
}

QLabel* CPodcastFieldSet::AddLabel(QWidget* parent, CPodcastFields::Field field, QWidget* buddy)
{
    return AddLabel(parent, CPodcastFields::kStepNames + field, buddy);
}

QLineEdit* CPodcastFieldSet::AddEdit(QWidget* parent, CPodcastFields::Field field)
{
    auto* edit = new QLineEdit(parent);
    m_bound.push_back({edit, field, {}});
    // Signals of user actions alone are used here and in the other Add methods, so Fill causes no
    // writes.
    connect(edit, &QLineEdit::textEdited, this,
        [this, field](const QString& text) { m_writer(field, text.toStdString()); });
    return edit;
}

QComboBox* CPodcastFieldSet::AddChoice(QWidget* parent, CPodcastFields::Field field, std::vector<Choice> choices)
{
    auto* combo = new QComboBox(parent);
    // Row 0 carries empty data, so picking it writes an empty string. Choice i therefore sits in
    // row i + 1, which Fill and ApplyLanguage count on.
    combo->addItem(Text(kNoneKey), QString());
    for (const Choice& choice : choices)
        combo->addItem(Text(choice.m_key), Q(choice.m_value));
    m_bound.push_back({combo, field, std::move(choices)});
    connect(combo, &QComboBox::activated, this,
        [this, combo, field](int row) { m_writer(field, combo->itemData(row).toString().toStdString()); });
    return combo;
}

QCheckBox* CPodcastFieldSet::AddFlag(QWidget* parent, CPodcastFields::Field field)
{
    auto* box = new QCheckBox(parent);
    m_bound.push_back({box, field, {}});
    connect(box, &QCheckBox::clicked, this,
        [this, field](bool checked) { m_writer(field, checked ? std::string("Yes") : std::string()); });
    return box;
}

void CPodcastFieldSet::Fill(const CFeedExtensions* kept, const CFeedNamespaces& namespaces)
{
    for (const Bound& bound : m_bound) {
        const QString value = kept ? Q(CPodcastFields::Get(*kept, namespaces, bound.m_field)) : QString();
        if (auto* edit = qobject_cast<QLineEdit*>(bound.m_widget)) {
            ShowText(edit, value);
        } else if (auto* box = qobject_cast<QCheckBox*>(bound.m_widget)) {
            // " YES " ticks the box, "true" does not.
            box->setChecked(value.trimmed().compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0);
        } else if (auto* combo = qobject_cast<QComboBox*>(bound.m_widget)) {
            // A value the list lacks ("yes", "clean") gets a row of its own while it is shown.
            const int known = static_cast<int>(bound.m_choices.size()) + 1;
            // With two choices known is 3: rows 0 to 2 stay, and a row added by an earlier Fill
            // goes.
            while (combo->count() > known)
                combo->removeItem(known);
            // findData heeds case, so "yes" is not found in a list that has "Yes".
            int row = value.trimmed().isEmpty() ? 0 : combo->findData(value.trimmed());
            if (row < 0) {
                // The untrimmed value is also the row's data, so picking it again writes it
                // unchanged.
                combo->addItem(value, value);
                row = known;
            }
            combo->setCurrentIndex(row);
        }
    }
}

void CPodcastFieldSet::ApplyLanguage()
{
    for (const auto& [label, key] : m_labels)
        SetLabelText(label, key);
    for (const Bound& bound : m_bound) {
        if (auto* combo = qobject_cast<QComboBox*>(bound.m_widget)) {
            // Only the texts change; the data, the selected row and an added row stay as they are.
            combo->setItemText(0, Text(kNoneKey));
            for (size_t i = 0; i < bound.m_choices.size(); ++i)
                combo->setItemText(static_cast<int>(i) + 1, Text(bound.m_choices[i].m_key));
        }
    }
}

void CPodcastFieldSet::SetEnabled(bool enabled)
{
    for (const Bound& bound : m_bound)
        bound.m_widget->setEnabled(enabled);
    // A label does not follow its buddy's state, so it is switched separately.
    for (const auto& [label, key] : m_labels)
        label->setEnabled(enabled);
}
