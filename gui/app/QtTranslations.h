#pragma once

#include <QObject>
#include <QString>

#include <string>

class QTranslator;

// Qt's own texts (the buttons of message boxes and of the wizard, the file and colour dialogs)
// in the language of the interface, from the translations Qt ships (on Debian the package
// qt6-translations-l10n). Switching replaces the translations installed before.
class CQtTranslations : public QObject {
    Q_OBJECT
public:
    explicit CQtTranslations(QObject* parent = nullptr);
    ~CQtTranslations() override;

    // Qt's texts for the locale ("de", "de_CH", "en"). False when Qt has none for it: its
    // English texts are then shown.
    bool Install(const std::string& localeName);
    // Where Qt keeps its translations.
    static QString Folder();

private:
    QTranslator* m_pTranslator = nullptr;
};
