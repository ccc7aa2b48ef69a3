/*
 * Loads the Qt translation for a locale and swaps it with the one installed earlier, holding one
 * translator at most.
 */
#include "gui/app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

CQtTranslations::CQtTranslations(QObject* parent) : QObject(parent) {}

CQtTranslations::~CQtTranslations()
{
    // Taken out of the application before QObject deletes it as a child.
    if (m_pTranslator)
        QCoreApplication::removeTranslator(m_pTranslator);
}

QString CQtTranslations::Folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool CQtTranslations::Install(const std::string& localeName)
{
    // The old translator goes first, so an empty name or a failed load leaves Qt's English texts.
    if (m_pTranslator) {
        QCoreApplication::removeTranslator(m_pTranslator);
        delete m_pTranslator;
        m_pTranslator = nullptr;
    }
    if (localeName.empty())
        return false;
    auto translator = std::make_unique<QTranslator>(this);
    // "qtbase" holds every dialog and button the program shows; a territory falls back to its
    // language ("qtbase_de_CH", then "qtbase_de").
    if (!translator->load(
            QLocale(QString::fromStdString(localeName)), QStringLiteral("qtbase"), QStringLiteral("_"), Folder()))
        return false;
    // From here the parent owns it; until now a failed load would have freed it.
    m_pTranslator = translator.release();
    QCoreApplication::installTranslator(m_pTranslator);
    return true;
}
