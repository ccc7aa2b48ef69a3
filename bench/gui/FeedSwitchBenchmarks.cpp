// Switching between two feeds of 10,000 articles in the main window: each switch selects the
// other feed's node (the three channel pages refill), its "Artikel" node (the list and the four
// article pages refill) and its "Feed Info" node (the two info pages refill), then lets the
// window paint. Counters: switch_ms (mean time of one switch, every page refilled; goal: at
// most 50), and channel_ms, articles_ms, info_ms for the three views.

#include "FeedGenerator.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "gui/app/Application.h"
#include "gui/app/MainFrame.h"
#include "gui/workspace/DlgLeftTree.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

constexpr size_t kArticles = 10000;

using Clock = std::chrono::steady_clock;

class FeedSwitch : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "tidewright-switch-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) {
            state.SkipWithError("cannot make a folder");
            return;
        }
        m_folder = pattern + "/";
        m_app = std::make_unique<CApplication>();
        m_app->m_context.m_userDataFolder = m_folder;
        m_app->m_context.m_defaultFeedFolder = m_folder;
        m_app->m_config.m_askOnExit = 0;
        for (const char* name : {"a.xml", "b.xml"}) {
            const std::string path = m_folder + name;
            auto feed = std::make_unique<CFeedDocument>(m_app->m_context, std::string(), false);
            feed->SetFilePath(path);
            if (!CFeedGenerator(name[0]).WriteFile(path, kArticles) || !CRssReader::ReadFeed(*feed).Complete()) {
                state.SkipWithError("cannot write or read the feeds");
                return;
            }
            m_app->m_workspace.Add(std::move(feed));
        }
        m_app->CreateMainFrame(true, false);
        m_app->m_pMainFrame->resize(1000, 750);
        QApplication::processEvents();
    }

    void TearDown(benchmark::State&) override
    {
        if (m_app && m_app->m_pMainFrame)
            m_app->m_pMainFrame->RunExitSequence(true);
        m_app.reset();
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }

protected:
    // Selects the node and waits for the window to paint; the time it took.
    Clock::duration Select(QTreeWidgetItem* item)
    {
        const Clock::time_point start = Clock::now();
        m_app->m_pMainFrame->LeftTree()->Tree()->setCurrentItem(item);
        QApplication::processEvents();
        return Clock::now() - start;
    }

    std::unique_ptr<CApplication> m_app;
    std::string m_folder;
};

double Ms(Clock::duration duration, long long count)
{
    return count ? std::chrono::duration<double, std::milli>(duration).count() / static_cast<double>(count) : 0;
}

BENCHMARK_DEFINE_F(FeedSwitch, every_page)(benchmark::State& state)
{
    if (!m_app)
        return;
    CDlgLeftTree& tree = *m_app->m_pMainFrame->LeftTree();
    Clock::duration channel {};
    Clock::duration articles {};
    Clock::duration info {};
    long long switches = 0;
    for (auto _ : state) {
        for (const int feed : {1, 0}) {
            QTreeWidgetItem* node = tree.FeedNode(feed);
            channel += Select(node);
            articles += Select(node->child(CDlgLeftTree::kArticlesNode));
            info += Select(node->child(CDlgLeftTree::kFeedInfoNode));
            ++switches;
        }
    }
    state.counters["channel_ms"] = Ms(channel, switches);
    state.counters["articles_ms"] = Ms(articles, switches);
    state.counters["info_ms"] = Ms(info, switches);
    state.counters["switch_ms"] = Ms(channel + articles + info, switches);
}
BENCHMARK_REGISTER_F(FeedSwitch, every_page)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
