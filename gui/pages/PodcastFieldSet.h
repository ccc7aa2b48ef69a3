#pragma once

#include "core/feed/PodcastFields.h"

#include <QObject>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct CAppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The controls of the podcast pages that show one podcast field each: line edits, choice
// lists, check boxes and their labels. Each user change goes to the writer with the field and
// its new value; Fill shows a channel's or an episode's kept elements.
class CPodcastFieldSet : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(CPodcastFields::Field field, const std::string& value)>;
    // A row of a choice list: its language text and the value written.
    struct Choice {
        int m_key;
        std::string m_value;
    };

    CPodcastFieldSet(const CAppContext& context, Writer writer, QObject* parent = nullptr);

    // A label with a language text; the buddy (may be null) takes it as its accessible name.
    QLabel* AddLabel(QWidget* parent, int key, QWidget* buddy);
    // A label naming the field by its step's name.
    QLabel* AddLabel(QWidget* parent, CPodcastFields::Field field, QWidget* buddy);
    // Typing writes the whole text.
    QLineEdit* AddEdit(QWidget* parent, CPodcastFields::Field field);
    // A list of "(none)" and the choices; a value the list lacks shows as it is written.
    QComboBox* AddChoice(QWidget* parent, CPodcastFields::Field field, std::vector<Choice> choices);
    // Checked writes "Yes"; unchecked clears the field.
    QCheckBox* AddFlag(QWidget* parent, CPodcastFields::Field field);

    // Shows the fields of these kept elements; null empties every control.
    void Fill(const CFeedExtensions* kept, const CFeedNamespaces& namespaces);
    // The labels and choice rows in the current language.
    void ApplyLanguage();
    void SetEnabled(bool enabled);

    QString Text(int key) const;
    // The control that shows the field; null for one the set lacks.
    QWidget* Widget(CPodcastFields::Field field) const;

private:
    struct Bound {
        QWidget* m_widget;
        CPodcastFields::Field m_field;
        std::vector<Choice> m_choices;  // a choice list's
    };

    // The label's text, and its control's accessible name.
    void SetLabelText(QLabel* label, int key) const;

    const CAppContext& m_context;
    Writer m_writer;
    std::vector<Bound> m_bound;
    std::vector<std::pair<QLabel*, int>> m_labels;
};
