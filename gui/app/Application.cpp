/*
 * Runs the program from the first check to the exit code. InitInstance settles the command-line
 * file with a running instance, finds the folders, has LoadWorkspace prepare language,
 * configuration and workspace, then creates the main frame and starts reading the remembered
 * feeds. Members are shared through m_context, which carries raw pointers to the configuration,
 * log, prompts and language table, so these pointers must follow each replacement. Termination
 * signals only leave a number and a byte in a socket pair; start-up polls the number between
 * steps, and OnTerminationSignal reads the byte from the event loop. Both ways of ending a running
 * program meet in ShutDown.
 */
#include "gui/app/Application.h"

#include "core/app/LanguageChoice.h"
#include "core/app/LanguageId.h"
#include "core/app/LanguageTable.h"
#include "core/app/LanguageTexts.h"
#include "core/app/TextKeys.h"
#include "core/feed/DateText.h"
#include "gui/app/MainFrame.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/WorkspaceLoader.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/LayoutSettings.h"
#include "gui/web/DlgHTMLEditor.h"
#include "gui/workspace/DlgLeftTree.h"
#include "gui/workspace/WorkspacePrompts.h"
#include "gui/workspace/XPropertySheet.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// Compared with what CAppLog::CanonicalPath returns, so the text has to match character for
// character.
constexpr const char* kPathNotFound = "Error: Path not found!";

// The write end is used by the signal handler; the read end wakes the event loop.
int g_signalPipe[2] = {-1, -1};
// A type a signal handler may write. 0 can stand for "none" because signal numbers start at 1.
volatile std::sig_atomic_t g_terminationSignal = 0;

// InstallTerminationHandler and the destructor both walk this list, so a signal added here is also
// given back.
constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Runs at any point of the program, so it does only what is allowed in a signal handler: store the
// number and call write. Saving and closing happen later, in OnTerminationSignal.
void OnSignal(int signal)
{
    // write may change errno, and the interrupted code may be just about to read it.
    const int savedErrno = errno;
    g_terminationSignal = signal;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool IsFolder(const std::string& path)
{
    // With an error_code the call doesn't throw; a path that can't be examined counts as no
    // folder.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

// The folder, created when missing, ending in "/"; empty when the base is unknown.
std::string MakeFolder(const QString& base, const QString& sub)
{
    if (base.isEmpty())
        return {};
    const QString folder = QDir(base).filePath(sub);
    // The result isn't looked at here; LoadWorkspace tests the folders with IsFolder before it
    // relies on them.
    QDir().mkpath(folder);
    return folder.toStdString() + "/";
}

}  // namespace

// The history keeps company with m_workspace, m_config and m_context, which are declared ahead of
// m_pHistory and therefore exist when it is built. Keep that order in the class.
CApplication::CApplication(QObject* parent)
    : QObject(parent), m_pHistory(std::make_unique<CFeedHistory>(m_workspace, m_config, m_context))
{
    m_context.m_pConfig = &m_config;
    m_context.m_pLog = &m_log;
    m_workspace.SetTrash(&m_trash);
    m_workspace.SetEditObserver(m_pHistory.get());
    m_workspace.AddObserver(this);
}

CApplication::~CApplication()
{
    // The loader was given the workspace and the frame was given this object, so both go first,
    // while all other members are still alive.
    m_pLoader.reset();
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    m_workspace.RemoveObserver(this);
    if (m_pTerminationNotifier) {
        for (const int signal : kTerminationSignals) {
            // Only signals that still lead to OnSignal are reset; one that was ignored or has
            // since got another handler keeps it. This comes before the close, so that the handler
            // can't write to a closed descriptor.
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnSignal)
                std::signal(signal, SIG_DFL);
        }
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        // InstallTerminationHandler takes a value of 0 or more as "already installed"; -1 lets a
        // later CApplication install it again.
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }
}

void CApplication::PrepareProcess()
{
    // A value already set in the environment is left as it is.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QString::fromLatin1(CLayoutSettings::kOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(CLayoutSettings::kApplication));
    // Wayland compositors find the window's icon and name through the installed desktop entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kTidewrightAppId));
}

void CApplication::UsePrompts(std::unique_ptr<CQtPrompts> prompts)
{
    // m_pQtPrompts owns the object and m_context only points to it, so both change together.
    m_pQtPrompts = std::move(prompts);
    m_context.m_pPrompts = m_pQtPrompts.get();
}

int CApplication::Run(const QStringList& arguments)
{
    // A start-up ended by SIGINT (2) gives 130, one ended by SIGTERM (15) gives 143. Once the loop
    // runs, the code is the one ShutDown passes to exit.
    if (!InitInstance(arguments))
        return TerminationSignal() ? 128 + TerminationSignal() : 0;
    return QApplication::exec();
}

bool CApplication::InitInstance(const QStringList& arguments)
{
    const std::string file = CommandLineFile(arguments);
    m_pSingleInstance = new CSingleInstance(this);
    if (!m_pSingleInstance->Start(QString::fromStdString(file)))
        return false;
    connect(m_pSingleInstance, &CSingleInstance::FileReceived, this, &CApplication::OnAnotherInstanceMessage);

    // LoadWorkspace dereferences m_pPrompts without a test, so prompts must be in place by now.
    // Those set earlier through UsePrompts are kept.
    if (!m_context.m_pPrompts)
        UsePrompts(std::make_unique<CWorkspacePrompts>(m_context));
    if (!m_runStartWizard)
        m_runStartWizard = [this] { return RunStartWizard(); };
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { CommitData(); });
    InstallTerminationHandler();
    // The program ends when the main window has gone and its saves are done, not with the last
    // window: a message during those saves has none behind it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    FindFolders(QCoreApplication::applicationFilePath());
    // A request that came while start-up ran without showing anything is seen here.
    if (!LoadWorkspace(file) || TerminationSignal())
        return false;
    CreateMainFrame(true);
    // Queued, because ShutDown deletes the frame, which must not happen while the frame is still
    // emitting the signal.
    connect(m_pMainFrame, &CMainFrame::Closed, this, &CApplication::ShutDown, Qt::QueuedConnection);
    // Comes after the frame exists, so that StartRestore can connect to its Closing signal.
    StartRestore();
    return true;
}

std::string CApplication::CommandLineFile(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return {};
    // A path with blanks may arrive unquoted in several arguments: "/home/a/My" and "Feed.xml"
    // become "/home/a/My Feed.xml" again.
    QString text = arguments.mid(1).join(QLatin1Char(' '));
    if (!QFileInfo::exists(text))
        text.remove(QLatin1Char('"'));
    if (text.isEmpty())
        return {};
    std::string path = CAppLog::CanonicalPath(text.toStdString());
    if (path == kPathNotFound || !Exists(path))
        return {};
    return path;
}

void CApplication::FindFolders(const QString& programPath)
{
    m_programPath = programPath.toStdString();
    m_context.m_programFolder.clear();
    // The folders end in "/" because file names are appended to them directly, as ConfigPath does.
    if (!programPath.isEmpty())
        m_context.m_programFolder = QFileInfo(programPath).absolutePath().toStdString() + "/";
    m_context.m_userDataFolder = MakeFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Morvane/Tidewright"));
    m_context.m_defaultFeedFolder =
        MakeFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QStringLiteral("Tidewright"));
}

int CApplication::ScreenProblem(int width, int height, int depth)
{
    // Zero or negative figures count as unknown and pass. 800 x 600 suffices, 799 x 600 gives
    // 16017. Size goes before depth, so 640 x 480 with depth 2 also gives 16017.
    if ((width >= 1 && width <= 799) || (height >= 1 && height <= 599))
        return 16017;
    if (depth >= 1 && depth <= 3)
        return 16018;
    return 0;
}

bool CApplication::IsFirstStart() const
{
    return !Exists(ConfigPath());
}

bool CApplication::LoadWorkspace(const std::string& commandLineFile)
{
    IPrompts& prompts = *m_context.m_pPrompts;
    m_log.SetFolder(m_context.m_userDataFolder);
    m_log.SetVersionText(kVersionText);

    if (!IsFolder(m_context.m_programFolder)) {
        // Fixed text, since the language table isn't loaded until InitLanguage below.
        prompts.Message("Morvane Tidewright System Path Error !");
        return false;
    }
    InitLanguage();
    if (!IsFolder(m_context.m_userDataFolder)) {
        prompts.Message(m_context.LangText(TextKey::kNoUserFolder));
        return false;
    }
    // The user data folder has just been checked, so it can stand in for a missing documents
    // folder.
    if (!IsFolder(m_context.m_defaultFeedFolder))
        m_context.m_defaultFeedFolder = m_context.m_userDataFolder;

    // Without a primary screen the checks are skipped.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int problem = ScreenProblem(screen->size().width(), screen->size().height(), screen->depth());
        if (problem == 16017) {
            prompts.Message(m_context.LangText(TextKey::kScreenTooSmall));
            return false;
        }
        if (problem == 16018) {
            prompts.Message(m_context.LangText(TextKey::kTooFewColours));
            return false;
        }
    }

    m_context.m_versionText = kVersionText;
    m_context.m_zoneSuffix = CDateText::LocalZoneSuffix();

    // Asked once, so that all later branches agree even if the configuration file comes into being
    // meanwhile.
    const bool firstStart = IsFirstStart();
    std::vector<CWorkspaceEntry> entries;
    if (firstStart) {
        if (!commandLineFile.empty()) {
            // On a first start with a file, entries stays empty and no wizard is shown.
            if (!OpenCommandLineFile(commandLineFile))
                return false;
        } else {
            m_showWizardAtStart = 1;
        }
    } else {
        entries = m_config.Load(ConfigPath(), m_context);
    }
    // A prompt or the reading above may have taken long enough for a signal to arrive.
    if (TerminationSignal())
        return false;

    if (m_config.m_feedPath.empty())
        m_config.m_feedPath = m_context.m_defaultFeedFolder;
    if (m_config.m_imageReplPath.empty())
        m_config.m_imageReplPath = m_context.m_defaultFeedFolder;
    // A configured "/home/a/pics" becomes "/home/a/pics/".
    if (!m_config.m_imageReplPath.empty() && m_config.m_imageReplPath.back() != '/')
        m_config.m_imageReplPath += '/';

    // The colours are in place before the first window, the wizard's, opens.
    m_theme.SetThemeColours(m_config.m_backgroundColour, m_config.m_effectColour);

    // Has to come before the registration below: any answer but Yes clears the three flags it goes
    // by.
    if (firstStart)
        AskForFileTypes();
    m_fileTypes.SetProgramPath(m_programPath);
    const std::pair<int, CGCFileTypeAccess::FileType> fileTypes[] = {
        {m_config.m_shellRss, CGCFileTypeAccess::Rss},
        {m_config.m_shellXml, CGCFileTypeAccess::Xml},
        {m_config.m_shellRdf, CGCFileTypeAccess::Rdf},
    };
    // A flag of 0 only means that nothing is registered; an existing registration isn't removed.
    for (const auto& [wanted, type] : fileTypes) {
        if (wanted && !m_fileTypes.IsFileTypeRegistered(type))
            m_fileTypes.RegisterFileType(type);
    }

    // The configuration's feeds keep their places ahead of the command-line file's.
    m_workspace.BeginRestore(entries);
    if (!firstStart && !commandLineFile.empty() && !OpenCommandLineFile(commandLineFile))
        return false;

    // Stays false when no wizard was wanted or none is set; EnsureAFeed reads it.
    m_wizardShown = m_showWizardAtStart && m_runStartWizard && m_runStartWizard();
    if (TerminationSignal())
        return false;
    // With feeds still to be read, the workspace may only look empty; RestoreProgress calls
    // EnsureAFeed when the last one is done.
    if (!m_workspace.Restoring())
        EnsureAFeed();
    return true;
}

void CApplication::AskForFileTypes()
{
    if (m_context.m_pPrompts->AskYesNo(m_context.LangText(kFileTypesQuestionKey)) == IPrompts::Yes)
        return;
    m_config.m_shellRss = 0;
    m_config.m_shellXml = 0;
    m_config.m_shellRdf = 0;
}

void CApplication::EnsureAFeed()
{
    // After a wizard the workspace stays empty even if it was cancelled: the user has already been
    // offered a feed.
    if (m_workspace.LiveFeedCount() > 0 || m_wizardShown)
        return;
    m_workspace.NewFeed(CWorkspace::kWithArticle, CWorkspace::kUnmarked);
    // During LoadWorkspace there is no frame yet; when called from RestoreProgress the tree
    // already stands and has to show the new feed.
    if (m_pMainFrame)
        m_pMainFrame->LeftTree()->RebuildTree();
}

void CApplication::StartRestore()
{
    if (!m_workspace.Restoring())
        return;
    m_pLoader = std::make_unique<CWorkspaceLoader>(m_workspace, m_context);
    if (m_pMainFrame)
        connect(m_pMainFrame, &CMainFrame::Closing, this, [this] { m_pLoader->Stop(); });
    m_pLoader->Start(m_workspace.PendingEntries());
}

void CApplication::RestoreProgress(int done, int total)
{
    if (done >= total)
        EnsureAFeed();
}

bool CApplication::SelectFeedNode(int feedIndex, FeedNode node)
{
    return m_pMainFrame && m_pMainFrame->LeftTree()->SelectFeed(feedIndex, node);
}

void CApplication::InitLanguage()
{
    // Cleared first, because the assignment below destroys the old table and the context must not
    // point to it.
    m_context.m_pLanguageTable = nullptr;
    m_pLanguageTable =
        CLanguageChoice::LoadAtStartup(m_context, CLayoutSettings::Language(), CLanguageId::UserDefault());
    m_context.m_pLanguageTable = m_pLanguageTable.get();
    SetTranslator();
}

void CApplication::SetTranslator()
{
    CLanguageChoice::Translator(m_pLanguageTable.get(), m_translatorName, m_translatorMail);
    const std::string locale = InterfaceLocale();
    m_qtTranslations.Install(locale);
    // Month names and date formats follow the interface language, not the desktop's.
    if (!locale.empty())
        QLocale::setDefault(QLocale(QString::fromStdString(locale)));
}

std::string CApplication::InterfaceLocale() const
{
    // Three outcomes: "de" without a table, the first id's locale with one, and an empty text for
    // a table without ids, for which SetTranslator leaves the default QLocale alone.
    if (!m_pLanguageTable)
        return "de";
    const std::vector<std::uint32_t>& ids = m_pLanguageTable->Header().m_languageIds;
    return ids.empty() ? std::string() : CLanguageId::LocaleName(ids.front());
}

bool CApplication::SwitchLanguage(const std::string& path)
{
    std::unique_ptr<CLanguageTable> table;
    try {
        // Loaded into a local first, so that a failure, thrown or returned as null, touches
        // nothing in use.
        table = CLanguageTable::Load(path);
    } catch (...) {
        table.reset();
    }
    // A file that can't be loaded leaves the current language in place.
    if (!table)
        return false;
    // This destroys the previous table, so the context must get the new pointer before anyone asks
    // for a text.
    m_pLanguageTable = std::move(table);
    m_context.m_pLanguageTable = m_pLanguageTable.get();
    SetTranslator();
    if (m_pMainFrame)
        m_pMainFrame->ApplyLanguage();
    const std::string stored = CLanguageChoice::StoredName(path);
    if (!stored.empty())
        CLayoutSettings::SetLanguage(stored);
    return true;
}

bool CApplication::OpenCommandLineFile(const std::string& path)
{
    // Every other result counts as success, including that of a file already open.
    return m_workspace.Open(path) != CWorkspace::kNotAFeed;
}

bool CApplication::RunStartWizard()
{
    CXPropertySheet sheet(*this);
    // No frame exists to select the feed in yet, so its index waits in m_startWizardFeed for
    // CreateMainFrame.
    connect(&sheet, &CXPropertySheet::FeedFinished, this, [this](int feedIndex) { m_startWizardFeed = feedIndex; });
    sheet.exec();
    return true;
}

std::optional<std::string> CApplication::EditHtml(const std::string& html, QWidget* parent)
{
    if (m_editHtml)
        return m_editHtml(html);
    return CDlgHTMLEditor::Edit(m_context, html, parent);
}

void CApplication::CreateMainFrame(bool show, bool withWebViews)
{
    m_pMainFrame = new CMainFrame(*this, withWebViews);
    if (m_pQtPrompts)
        m_pQtPrompts->SetOwner(m_pMainFrame);
    if (show)
        m_pMainFrame->show();
    // The feed the first start's wizard made is where the user goes on.
    if (m_startWizardFeed >= 0)
        m_pMainFrame->LeftTree()->SelectFeed(std::exchange(m_startWizardFeed, -1), kFeedNode);
    if (!m_pendingHandOver.isEmpty()) {
        const QString path = std::exchange(m_pendingHandOver, QString());
        // Queued, so the file is offered only once control is back in an event loop and not in the
        // middle of start-up.
        QMetaObject::invokeMethod(
            this, [this, path] { OnAnotherInstanceMessage(path); }, Qt::QueuedConnection);
    }
}

void CApplication::OnAnotherInstanceMessage(const QString& path)
{
    if (m_handOverInProgress || path.isEmpty())
        return;
    if (!m_pMainFrame) {
        // Only the last path is kept; a further one during start-up replaces it.
        m_pendingHandOver = path;
        return;
    }
    const std::string file = CAppLog::CanonicalPath(path.toStdString());
    if (file == kPathNotFound)
        return;
    // OpenProposedFile may let events through while it asks the user, and a second message could
    // then get in here; the flag turns it away.
    m_handOverInProgress = true;
    m_pMainFrame->BringToFront();
    m_pMainFrame->OpenProposedFile(QString::fromStdString(file));
    m_handOverInProgress = false;
}

void CApplication::CommitData()
{
    if (m_pMainFrame)
        m_pMainFrame->RunExitSequence(true);
}

void CApplication::ShutDown()
{
    // A dialog on show is owned by the window and may live on the stack of its own event loop:
    // the window goes once every such loop has ended.
    if (QThread::currentThread()->loopLevel() > 1) {
        QMetaObject::invokeMethod(this, &CApplication::ShutDown, Qt::QueuedConnection);
        return;
    }
    if (m_pLoader)
        m_pLoader->Stop();
    // ShutDown can run twice, from OnTerminationSignal and from the frame's Closed signal. The
    // second time the pointer is null, the delete does nothing and exit gets the same code.
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    QCoreApplication::exit(m_exitCode);
}

// SIGTERM is how a session without a session manager ends a program, SIGINT and SIGHUP how a
// terminal does: treated like the end of the session, so that changed feeds and the workspace
// are saved, and no save is cut off half-way. A signal the process ignores (nohup) stays ignored.
void CApplication::InstallTerminationHandler()
{
    // A second call changes nothing, and if the pair can't be made the signals keep their previous
    // effect. The pair must exist before the handlers are set, as OnSignal writes to it.
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    g_terminationSignal = 0;
    m_pTerminationNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_pTerminationNotifier, &QSocketNotifier::activated, this, &CApplication::OnTerminationSignal);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are resumed where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : kTerminationSignals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

void CApplication::OnTerminationSignal()
{
    char byte = 0;
    // Takes the byte of one signal; if more have come, the notifier fires again for the rest.
    [[maybe_unused]] const auto got = ::read(g_signalPipe[0], &byte, 1);
    // A dialog on show runs an event loop of its own that ending the program's would not end: it
    // closes as cancelled, and every later prompt answers at once. No further feed is handed over.
    if (m_pQtPrompts)
        m_pQtPrompts->Abandon();
    if (m_pLoader)
        m_pLoader->Stop();
    // During start-up this ends the wizard's exec, after which LoadWorkspace sees the signal and
    // returns false.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
    // Before the window, start-up stops by itself; with the feeds not all read there is nothing
    // to save yet: the program ends without writing anything.
    if (!m_pMainFrame)
        return;
    if (m_workspace.Restoring()) {
        // SIGTERM here ends the program with 143; after a save through CommitData m_exitCode is
        // left as it was.
        m_exitCode = 128 + TerminationSignal();
    } else {
        CommitData();
    }
    ShutDown();
}

int CApplication::TerminationSignal()
{
    return g_terminationSignal;
}
