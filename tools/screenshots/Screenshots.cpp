// Pictures of the options window's four pages and of three wizard pages, in German and English,
// for the documentation. Run offscreen (scripts/screenshots.sh); writes PNG files into the folder
// given, docs/screenshots/ by default. Nothing of the user's is read or changed: settings and
// data go to a temporary folder.

#include "core/app/MasterConfig.h"
#include "gui/app/Application.h"
#include "gui/workspace/DlgOptions.h"
#include "gui/workspace/ViewSettingsLeft.h"
#include "gui/workspace/XPropertySheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A language file with the sample texts typed into the wizard while that language is shown. The
// texts are UTF-8 and are converted with fromUtf8.
struct Language {
    const char* file;
    // Ends the picture names, as in "options-ftp-de.png".
    const char* suffix;
    // What the wizard's pages show as typed.
    const char* feedTitle;
    const char* feedDescription;
    const char* articleTitle;
    const char* podcastAuthor;
};

constexpr Language kLanguages[] = {
    {"de-de.lng", "de", "Segelclub Nachrichten", "Neues vom Hafen und von den Regatten.", "Saisonstart am Steg",
        "Segelclub Redaktion"},
    {"en-en.lng", "en", "Sailing Club News", "News from the harbour and the regattas.", "Season opens at the jetty",
        "Sailing Club newsroom"},
};

// Indexed by the row in the options window's page list, so the order must match that list and the
// count must match the loop in ShootLanguage.
constexpr const char* kPageNames[] = {"general", "design", "feed", "ftp"};

// Handles pending events first, so that layout and painting have caught up before the window is
// grabbed. A failure is reported and returned, not thrown, so the caller can go on with the next
// picture.
bool Save(QWidget& window, const QDir& folder, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Fills the first line edit of the current page or, if there is none, its first plain text edit; a
// page with neither stays as it is. Only that one field is filled, even if the page has more.
void Type(QWizard& wizard, const QString& text)
{
    QWidget* page = wizard.currentPage();
    if (auto* line = page->findChild<QLineEdit*>()) {
        line->setText(text);
        line->setFocus();
    } else if (auto* plain = page->findChild<QPlainTextEdit*>()) {
        plain->setPlainText(text);
        plain->setFocus();
    }
}

// Switches the language before either window is built, so that both are created with the new
// texts. If the switch fails, no picture is taken; a picture that can't be saved only makes the
// result false.
bool ShootLanguage(CApplication& app, const Language& language, const QDir& folder)
{
    const QString suffix = QString::fromLatin1(language.suffix);
    if (!app.SwitchLanguage(app.m_context.m_programFolder + "languages/" + language.file)) {
        std::fprintf(stderr, "could not load %s\n", language.file);
        return false;
    }
    bool saved = true;

    CDlgOptions options(app);
    options.resize(720, 540);
    options.show();
    for (int page = 0; page < 4; ++page) {
        options.PageList()->setCurrentRow(page);
        // Row 3 in English, for example, gives "options-ftp-en". Since &= does not short-circuit,
        // Save runs even after an earlier failure.
        saved &= Save(options, folder, QStringLiteral("options-%1-%2").arg(QLatin1String(kPageNames[page]), suffix));
    }
    options.close();

    CXPropertySheet wizard(app);
    wizard.show();
    saved &= Save(wizard, folder, QStringLiteral("wizard-welcome-%1").arg(suffix));
    // "Dieser Feed ist ein Podcast": the wizard then asks for the podcast's details too.
    if (auto* podcast = wizard.currentPage()->findChild<QCheckBox*>())
        podcast->setChecked(true);
    // From here the calls depend on the order of the wizard's pages: each Type fills the page
    // opened by the next() before it, so a page added or moved in the wizard shifts the texts that
    // follow.
    wizard.next();
    Type(wizard, QString::fromUtf8(language.feedTitle));
    wizard.next();
    Type(wizard, QString::fromUtf8(language.feedDescription));
    wizard.next();
    Type(wizard, QStringLiteral("https://segelclub.example/"));
    wizard.next();
    Type(wizard, QString::fromUtf8(language.podcastAuthor));
    saved &= Save(wizard, folder, QStringLiteral("wizard-podcast-%1").arg(suffix));
    // Two steps in a row: the page between them is passed without typing anything.
    wizard.next();
    wizard.next();
    Type(wizard, QString::fromUtf8(language.articleTitle));
    saved &= Save(wizard, folder, QStringLiteral("wizard-article-%1").arg(suffix));
    // Leaves the wizard as cancelled, not finished, once its last picture is taken.
    wizard.reject();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the folder outlives the application objects that use
    // it.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Set before any application object exists, so that folders looked up through these variables
    // lie in the temporary folder from the start.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.path().toUtf8());
    CApplication::PrepareProcess();
    QApplication qtApplication(argc, argv);
    // Read after QApplication is constructed, which takes the options it knows out of argc and
    // argv; the first argument left is the folder.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    if (!QDir().mkpath(folder.path()))
        return 1;

    CApplication app;
    // The folders end in "/" because names are appended to them directly, as ShootLanguage does
    // with "languages/".
    app.m_context.m_programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    app.m_context.m_userDataFolder = home.path().toStdString() + "/";
    app.m_context.m_defaultFeedFolder = home.path().toStdString() + "/";
    // Settings as a user's might be, so that no temporary path shows.
    CMasterConfig& config = app.m_config;
    config.m_feedPath = "/home/tess/Documents/Tidewright/";
    config.m_imageReplPath = "/home/tess/Pictures/Feeds/";
    config.m_ftpServer = "ftp.segelclub.example";
    config.m_ftpUser = "redaktion";
    config.m_ftpPassword = "secret";
    config.m_proxyType = 2;
    config.m_proxy = "proxy.segelclub.example";
    config.m_proxyPort = 3128;
    // Hands over the colours before the first window is built.
    app.m_theme.SetThemeColours(config.m_backgroundColour, config.m_effectColour);

    bool saved = true;
    // A failure in one language does not keep the other from being tried; it only turns the exit
    // code into 1.
    for (const Language& language : kLanguages)
        saved &= ShootLanguage(app, language, folder);
    return saved ? 0 : 1;
}
