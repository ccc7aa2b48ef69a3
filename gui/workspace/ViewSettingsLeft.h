#pragma once

#include <QListWidget>

struct CAppContext;

// The page list of the options window: four large icons with their names. Choosing one, by
// click or by keyboard, asks for its page.
class CViewSettingsLeft : public QListWidget {
    Q_OBJECT
public:
    // The names of the pages, in list order: "Allgemein", "Design", "Feed", "FTP".
    static constexpr int kNameKeys[] = {47001, 47002, 47003, 47004};

    CViewSettingsLeft(const CAppContext& context, QWidget* parent = nullptr);

    // The names in the current language.
    void FillTexts();

signals:
    void PageChosen(int page);

private:
    const CAppContext& m_context;
};
