#pragma once

#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/app/GCFileTypeAccess.h"
#include "core/app/MasterConfig.h"
#include "gui/app/QtTranslations.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/workspace/XColorizedTheme.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CFeedHistory;
class CLanguageTable;
class CMainFrame;
class CWorkspacePrompts;
class CSingleInstance;
class QSocketNotifier;

// The process's root: owns the configuration, the log and the language table, holds the folders,
// and runs start-up and shut-down. Constructing it does nothing else, so tests can build one on
// temporary folders and fill m_context themselves.
class CApplication : public QObject, public IWorkspaceHost {
    Q_OBJECT
public:
    static constexpr const char* kVersionText = kTidewrightVersion;
    // The set environment variable makes the prompts answer without windows (CQtPrompts).
    static constexpr const char* kUnattendedVariable = "TIDEWRIGHT_TEST_UNATTENDED";
    // With it set as well, an unattended question waits as a modal box would, until the program
    // ends its prompts (tests of a termination request during start-up).
    static constexpr const char* kQuestionsWaitVariable = "TIDEWRIGHT_TEST_QUESTIONS_WAIT";

    explicit CApplication(QObject* parent = nullptr);
    ~CApplication() override;

    // Before the QApplication exists: the web engine's sandbox can't run as root, the web views
    // share one OpenGL context, and the windows name the installed desktop entry.
    static void PrepareProcess();

    // The program: start-up, then the event loop. The exit code; 0 also when start-up ended it,
    // 128 + the signal's number when a termination request did.
    int Run(const QStringList& arguments);

    // The whole start-up. False when the process is to end: another instance took the file, a
    // step failed after showing its message, or a termination request (SIGINT, SIGTERM,
    // SIGHUP) came before the main window existed.
    bool InitInstance(const QStringList& arguments);

    // The command-line file: the arguments after the program name joined by blanks, as one path
    // made absolute and normal; empty when no file or folder of that name exists. Double quotes
    // are dropped when the text as given names nothing.
    static std::string CommandLineFile(const QStringList& arguments);

    // Program folder from the executable's path; user data and default feed folders from the
    // XDG folders ($XDG_DATA_HOME/Morvane/Tidewright/, documents folder + "Tidewright/"),
    // created when missing. A folder that can't be determined stays empty.
    void FindFolders(const QString& programPath);

    // Start-up after the folders are known, up to the main frame: language, checks, the
    // configuration or a first start, the command-line file, file types, the starter feed.
    // False after a message that ends the process, or once a termination was requested.
    bool LoadWorkspace(const std::string& commandLineFile);

    // The checks of the screen: 0 when it suffices, else the key of the message to show.
    static int ScreenProblem(int width, int height, int depth);

    // Loads the language file chosen last (QSettings "Language"), else the first one for the
    // user's language, else "en-en.lng"; then the translator fields and Qt's own texts.
    void InitLanguage();
    // The locale of the interface, for Qt's own texts: the first language id of the language
    // file, German without one (the built-in texts are German).
    std::string InterfaceLocale() const;
    // The run-time switch to another language file: on success Qt's texts follow, the main frame
    // and the open options window show the new texts and the choice is remembered. False when
    // the file can't be loaded.
    bool SwitchLanguage(const std::string& path) override;

    // Opens the file named on the command line into the workspace (a file already open is left
    // alone). False when it is not a feed; the message has been shown.
    bool OpenCommandLineFile(const std::string& path);

    // The new-feed wizard of a first start, before the main window exists; true: it was shown,
    // whether it ended with Finish or Cancel.
    bool RunStartWizard();

    // Creates the main frame (its layout restored) and shows it when asked.
    void CreateMainFrame(bool show, bool withWebViews = true);

    // A file handed over by a second start: the main window comes to the front and offers it
    // for opening. Dropped while another hand-over is still being handled; kept until the main
    // frame exists when it comes during start-up.
    void OnAnotherInstanceMessage(const QString& path);

    // The session is ending: changed feeds are saved without asking, then the frame is closed.
    void CommitData();

    CMasterConfig& Config() override { return m_config; }
    const CAppContext& Context() const override { return m_context; }
    int CurrentFeed() const override { return m_currentFeed; }
    void SetCurrentFeed(int feedIndex) override { m_currentFeed = feedIndex; }
    const std::string& TranslatorName() const override { return m_translatorName; }
    const std::string& TranslatorMail() const override { return m_translatorMail; }
    std::string ConfigPath() const override { return m_context.m_userDataFolder + CMasterConfig::kFileName; }
    std::optional<std::string> EditHtml(const std::string& html, QWidget* parent) override;
    CXColorizedTheme& Theme() override { return m_theme; }
    CFeedHistory& History() override { return *m_pHistory; }
    const CGCFileTypeAccess& FileTypes() const override { return m_fileTypes; }
    bool IsFirstStart() const;

    CMasterConfig m_config;
    CMainFrame* m_pMainFrame = nullptr;
    CAppLog m_log;
    CGCFileTypeAccess m_fileTypes;
    std::unique_ptr<CLanguageTable> m_pLanguageTable;
    std::string m_programPath;
    std::string m_translatorName;
    std::string m_translatorMail;
    int m_currentFeed = 0;  // index into m_config.m_feedList; negative when none
    int m_showWizardAtStart = 0;

    // Folders, zone suffix and version text live here, with pointers to the members above;
    // this is what the core receives.
    CAppContext m_context;

    // Stands in for the HTML editor when set (tests answer without a web engine).
    std::function<std::optional<std::string>(const std::string&)> m_editHtml;

    // Runs the new-feed wizard before the main window exists, on a first start without a file;
    // true when it ran. While unset, no wizard is shown and the starter feed is created instead.
    // InitInstance sets it to RunStartWizard unless the program runs unattended.
    std::function<bool()> m_runStartWizard;

    CXColorizedTheme m_theme;
    CQtTranslations m_qtTranslations;

private:
    void SetTranslator();
    void InstallTerminationHandler();
    void OnTerminationSignal();
    // The signal of a termination request received so far; 0 when none came.
    static int TerminationSignal();

    std::unique_ptr<CFeedHistory> m_pHistory;
    std::unique_ptr<CWorkspacePrompts> m_pQtPrompts;
    CSingleInstance* m_pSingleInstance = nullptr;
    QSocketNotifier* m_pTerminationNotifier = nullptr;
    bool m_handOverInProgress = false;
    QString m_pendingHandOver;
};
