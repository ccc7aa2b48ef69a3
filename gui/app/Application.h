#pragma once

#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/app/GCFileTypeAccess.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "core/app/WorkspaceObserver.h"
#include "gui/app/QtTranslations.h"
#include "gui/common/QtFileTrash.h"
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
class CQtPrompts;
class CSingleInstance;
class CWorkspaceLoader;
class QSocketNotifier;

// The process's root: owns the configuration, the workspace, the log and the language table, holds
// the folders, and runs start-up and shut-down. Constructing it does nothing else, so tests can
// build one on temporary folders and fill m_context themselves.
class CApplication : public QObject, public IWorkspaceHost, private IWorkspaceObserver {
    Q_OBJECT
public:
    static constexpr const char* kVersionText = kTidewrightVersion;
    // The first start's question whether the program is to open RSS and RDF files.
    static constexpr int kFileTypesQuestionKey = 16044;

    explicit CApplication(QObject* parent = nullptr);
    ~CApplication() override;

    // Before the QApplication exists: the web engine's sandbox can't run as root, the web views
    // share one OpenGL context, and the windows name the installed desktop entry.
    static void PrepareProcess();

    // The prompts the program asks through, instead of its own dialogs; before Run.
    void UsePrompts(std::unique_ptr<CQtPrompts> prompts);

    // The program: start-up, then the event loop. The exit code; 0 also when start-up ended it,
    // 128 + the signal's number when a termination request did.
    int Run(const QStringList& arguments);

    // The whole start-up up to the main window, shown, with the configuration's feeds being read
    // behind it. False when the process is to end: another instance took the file, a step failed
    // after showing its message, or a termination request (SIGINT, SIGTERM, SIGHUP) came before
    // the main window existed.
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
    // configuration (its feeds hold their places, to be read by StartRestore) or a first start
    // with its question about the file types, file types, the command-line file, the first
    // start's wizard, and a feed of its own for an empty workspace. False after a message that
    // ends the process, or once a termination was requested.
    bool LoadWorkspace(const std::string& commandLineFile);
    // Reads the configuration's feeds in a worker thread and hands them to the workspace as they
    // come; the tree fills and the status bar counts them. Once all are there, an empty workspace
    // gets a feed of its own.
    void StartRestore();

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
    CWorkspace& Workspace() override { return m_workspace; }
    const CAppContext& Context() const override { return m_context; }
    int CurrentFeed() const override { return m_currentFeed; }
    void SetCurrentFeed(int feedIndex) override { m_currentFeed = feedIndex; }
    bool SelectFeedNode(int feedIndex, FeedNode node) override;
    const std::string& TranslatorName() const override { return m_translatorName; }
    const std::string& TranslatorMail() const override { return m_translatorMail; }
    std::string ConfigPath() const override { return m_context.m_userDataFolder + CMasterConfig::kFileName; }
    std::optional<std::string> EditHtml(const std::string& html, QWidget* parent) override;
    CXColorizedTheme& Theme() override { return m_theme; }
    CFeedHistory& History() override { return *m_pHistory; }
    const CGCFileTypeAccess& FileTypes() const override { return m_fileTypes; }
    bool IsFirstStart() const;

    CMasterConfig m_config;
    // Folders, zone suffix and version text live here, with pointers to the members around it;
    // this is what the core receives.
    CAppContext m_context;
    CWorkspace m_workspace {m_context};
    CMainFrame* m_pMainFrame = nullptr;
    CAppLog m_log;
    CGCFileTypeAccess m_fileTypes;
    std::unique_ptr<CLanguageTable> m_pLanguageTable;
    std::string m_programPath;
    std::string m_translatorName;
    std::string m_translatorMail;
    int m_currentFeed = 0;  // index into the workspace's list; negative when none
    int m_showWizardAtStart = 0;

    // Stands in for the HTML editor when set (tests answer without a web engine).
    std::function<std::optional<std::string>(const std::string&)> m_editHtml;

    // Runs the new-feed wizard before the main window exists, on a first start without a file;
    // true when it ran. While unset, no wizard is shown and the starter feed is created instead.
    // InitInstance sets it to RunStartWizard unless it is set already.
    std::function<bool()> m_runStartWizard;

    CXColorizedTheme m_theme;
    CQtTranslations m_qtTranslations;

private:
    void RestoreProgress(int done, int total) override;
    // A workspace left empty gets "Feed 1", not marked changed: nothing asks to save it unless
    // it is edited.
    void EnsureAFeed();
    // The first start asks whether the program is to open RSS and RDF files; No unticks them.
    void AskForFileTypes();
    // The window has gone and everything is saved, or a termination request ends the program:
    // the window and its web pages are destroyed while the event loop still runs, then the loop
    // ends with m_exitCode.
    void ShutDown();
    void SetTranslator();
    void InstallTerminationHandler();
    void OnTerminationSignal();
    // The signal of a termination request received so far; 0 when none came.
    static int TerminationSignal();

    std::unique_ptr<CFeedHistory> m_pHistory;
    CQtFileTrash m_trash;
    std::unique_ptr<CQtPrompts> m_pQtPrompts;
    std::unique_ptr<CWorkspaceLoader> m_pLoader;
    bool m_wizardShown = false;
    int m_startWizardFeed = -1;  // the feed the first start's wizard finished, until the window shows it
    int m_exitCode = 0;
    CSingleInstance* m_pSingleInstance = nullptr;
    QSocketNotifier* m_pTerminationNotifier = nullptr;
    bool m_handOverInProgress = false;
    QString m_pendingHandOver;
};
