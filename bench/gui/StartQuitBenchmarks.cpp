// Start-up until the main window has painted, and the exit until the window has gone, with a
// workspace holding one feed of 100,000 items, each against the same with an empty workspace (or
// nothing to save) in the same run. The application runs its own start-up after the folders
// (LoadWorkspace, the main window shown, the feeds read behind it) on folders of the run; the
// welcome page's web view is left out, as the program makes it only after the first paint.
// Counters (wall clock: the start-up reads the feeds in a thread of its own):
//   shown_ms      start-up to the window's first paint            (goal: under 1000)
//   vs_empty      the same over the start-up of an empty workspace  (goal: at most 1.5)
//   restored_ms   start-up until the feed is in the tree
//   gone_ms       the exit command, its change prompt answered, to the window hidden (goal: under 500)
//   vs_unchanged  the same over an exit with nothing to save      (goal: at most 1.5)
//   saved_ms      the exit command until the feed and the configuration are written

#include "FeedGenerator.h"
#include "core/app/Prompts.h"
#include "core/app/Workspace.h"
#include "gui/app/Application.h"
#include "gui/app/MainFrame.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace {

constexpr size_t kArticles = 100000;

using Clock = std::chrono::steady_clock;

std::map<std::string, double> g_fastest;  // milliseconds, by measurement

double Ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The generated feed, written once for the whole run.
class FeedFile {
public:
    static const FeedFile& Get()
    {
        static const FeedFile file;
        return file;
    }
    ~FeedFile()
    {
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }
    FeedFile(const FeedFile&) = delete;
    FeedFile& operator=(const FeedFile&) = delete;

    std::string m_folder;  // ends in "/"; empty when it couldn't be made
    std::string m_path;

private:
    FeedFile()
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "tidewright-start-XXXXXX").string();
        if (error || !mkdtemp(pattern.data()))
            return;
        m_folder = pattern + "/";
        m_path = m_folder + "feed.xml";
        if (!CFeedGenerator().WriteFile(m_path, kArticles))
            m_path.clear();
    }
};

// Every change prompt answered Ja; nothing else is asked.
class JaPrompts : public IPrompts {
public:
    void Message(const std::string&, Icon) override {}
    Answer AskYesNo(const std::string&) override { return No; }
    Answer AskYesNoCancel(const std::string&) override { return Cancel; }
    std::string ChooseOpenFile(const std::vector<FileFilter>&, const std::string&) override { return {}; }
    std::vector<std::string> ChooseOpenFiles(const std::vector<FileFilter>&, const std::string&) override { return {}; }
    std::string ChooseSaveFile(const std::vector<FileFilter>&, const std::string&, const std::string&) override
    {
        return {};
    }
    std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
    bool ChooseColour(unsigned long&) override { return false; }
    SaveFeedAnswer AskSaveFeed(const std::string&, bool) override { return {Ok, 0, 1}; }
};

// When the window first painted, and when it was hidden.
class WindowWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_painted == Clock::time_point())
            m_painted = Clock::now();
        if (event->type() == QEvent::Hide && m_hidden == Clock::time_point())
            m_hidden = Clock::now();
        return false;
    }

    Clock::time_point m_painted;
    Clock::time_point m_hidden;
};

// A run of the program on a folder of its own: the configuration lists the generated feed, or
// nothing.
class ProgramRun {
public:
    explicit ProgramRun(bool withFeed)
    {
        const FeedFile& file = FeedFile::Get();
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "tidewright-run-XXXXXX").string();
        if (file.m_path.empty() || error || !mkdtemp(pattern.data()))
            return;
        m_folder = pattern + "/";
        const std::string feed = withFeed
            ? "<Feed1><Path>" + file.m_folder + "</Path><File>feed.xml</File><FileAr></FileAr></Feed1>"
            : std::string();
        std::ofstream(m_folder + "Tidewright.config") << "<Tidewright><FeedList>" + feed
                + "</FeedList><Settings AskOnExit=\"false\"/>"
                  "<Shell RSS=\"false\" XML=\"false\" RDF=\"false\"/></Tidewright>";
        m_app = std::make_unique<CApplication>();
        m_app->m_context.m_programFolder = m_folder;
        m_app->m_context.m_userDataFolder = m_folder;
        m_app->m_context.m_defaultFeedFolder = m_folder;
        m_app->m_context.m_pPrompts = &m_prompts;
    }
    ~ProgramRun()
    {
        m_app.reset();
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Ready() const { return m_app != nullptr; }

    // Start-up to the window's first paint; false when it failed.
    bool Start()
    {
        if (!m_app->LoadWorkspace(std::string()))
            return false;
        m_app->CreateMainFrame(false, false);
        m_app->m_pMainFrame->installEventFilter(&m_watch);
        m_app->m_pMainFrame->show();
        m_app->StartRestore();
        while (m_watch.m_painted == Clock::time_point())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return true;
    }

    void WaitRestored()
    {
        while (m_app->m_workspace.Restoring())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    CApplication& App() { return *m_app; }
    const WindowWatch& Watch() const { return m_watch; }

private:
    std::string m_folder;
    JaPrompts m_prompts;
    WindowWatch m_watch;
    std::unique_ptr<CApplication> m_app;
};

void SetRatio(benchmark::State& state, const char* counter, double value, const char* reference)
{
    const auto base = g_fastest.find(reference);
    if (base != g_fastest.end() && base->second > 0)
        state.counters[counter] = value / base->second;
}

void Start(benchmark::State& state, bool withFeed, const char* name)
{
    double shown = std::numeric_limits<double>::infinity();
    double restored = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        ProgramRun run(withFeed);
        if (!run.Ready()) {
            state.SkipWithError("cannot write the feed or the folder");
            return;
        }
        const Clock::time_point start = Clock::now();
        if (!run.Start()) {
            state.SkipWithError("the start-up failed");
            return;
        }
        run.WaitRestored();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(run.Watch().m_painted - start).count());
        shown = std::min(shown, Ms(run.Watch().m_painted - start));
        restored = std::min(restored, Ms(end - start));
    }
    g_fastest[name] = shown;
    state.counters["shown_ms"] = shown;
    state.counters["restored_ms"] = restored;
    if (withFeed)
        SetRatio(state, "vs_empty", shown, "start_empty");
}

void Quit(benchmark::State& state, bool changed, const char* name)
{
    double gone = std::numeric_limits<double>::infinity();
    double saved = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        ProgramRun run(true);
        if (!run.Ready() || !run.Start()) {
            state.SkipWithError("the start-up failed");
            return;
        }
        run.WaitRestored();
        CFeedDocument* feed = run.App().m_workspace.LiveFeed(0);
        if (!feed) {
            state.SkipWithError("the feed was not read");
            return;
        }
        feed->m_changed = changed ? 1 : 0;
        const Clock::time_point start = Clock::now();
        run.App().m_pMainFrame->RunExitSequence(false);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(run.Watch().m_hidden - start).count());
        gone = std::min(gone, Ms(run.Watch().m_hidden - start));
        saved = std::min(saved, Ms(end - start));
    }
    g_fastest[name] = gone;
    state.counters["gone_ms"] = gone;
    state.counters["saved_ms"] = saved;
    if (changed)
        SetRatio(state, "vs_unchanged", gone, "quit_unchanged");
}

}  // namespace

BENCHMARK_CAPTURE(Start, empty, false, "start_empty")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Start, 100000, true, "start_100000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Quit, unchanged, false, "quit_unchanged")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Quit, changed_100000, true, "quit_changed_100000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
