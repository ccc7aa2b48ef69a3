// A bulk change of every one of 100,000 articles through the feed's editor, and its undo, each
// measured against copying the 100,000 articles once in the same run: the copy of the feed that
// a step must never hold. Counters per kind of change:
//   change_ms, undo_ms       the fastest iteration by CPU time (goal: at most 500 ms each)
//   vs_copy_change, vs_copy_undo   the same over the copy's fastest CPU time
// "fields" sets author, category with domain, enclosure type and comments and moves every date
// by an hour; "regex" and "plain" replace in every title and description ("<p>" and "</p>" with
// "<div>" and "</div>").

#include "FeedGenerator.h"
#include "core/app/AppContext.h"
#include "core/feed/BulkChange.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEdit.h"
#include "core/feed/FeedEditObserver.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/RssReader.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kArticles = 100000;

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Keeps the step as the undo history would.
class KeepStep : public IFeedEditObserver {
public:
    void FeedChanged(CFeedDocument&, const CFeedChangeNotes&) override {}
    void StepMade(CFeedDocument&, std::unique_ptr<CFeedEdit> step) override { m_step = std::move(step); }

    std::unique_ptr<CFeedEdit> m_step;
};

// The generated news feed of 100,000 items, read once for every measurement.
class MeasuredFeed {
public:
    static MeasuredFeed& Get()
    {
        static MeasuredFeed feed;
        return feed;
    }
    CFeedDocument* Feed() { return m_ok ? &m_feed : nullptr; }
    double CopySeconds() const { return m_copySeconds; }

private:
    MeasuredFeed()
    {
        std::error_code error;
        const std::filesystem::path path =
            std::filesystem::temp_directory_path(error) / ("tidewright-bulk-" + std::to_string(getpid()) + ".xml");
        if (CFeedGenerator().WriteFile(path.string(), kArticles)) {
            m_feed.SetFilePath(path.string());
            m_ok = CRssReader::ReadFeed(m_feed).Complete() && m_feed.m_articles.Count() == kArticles;
        }
        std::filesystem::remove(path, error);
        // The reference: the fastest of a few copies of every article.
        m_copySeconds = std::numeric_limits<double>::infinity();
        for (int i = 0; m_ok && i < 5; ++i) {
            const double start = CpuSeconds();
            std::vector<CFeedArticle> copy = m_feed.m_articles.Rows();
            benchmark::DoNotOptimize(copy.data());
            copy.clear();
            m_copySeconds = std::min(m_copySeconds, CpuSeconds() - start);
        }
    }

    CAppContext m_context;
    CFeedDocument m_feed {m_context, "", false};
    bool m_ok = false;
    double m_copySeconds = 0;
};

void BulkChange(benchmark::State& state, int kind)
{
    CFeedDocument* feed = MeasuredFeed::Get().Feed();
    if (!feed) {
        state.SkipWithError("the generated feed could not be read");
        return;
    }
    std::vector<uint32_t> ids;
    for (const CFeedArticle& article : feed->m_articles.Rows())
        ids.push_back(article.m_id);
    CBulkChange change;
    if (kind == 0) {
        change.m_author = "redaktion@example.org (Redaktion)";
        change.m_category = "Archiv";
        change.m_categoryDomain = "https://www.example.org/archiv";
        change.m_enclosureType = "audio/mp4";
        change.m_comments = "https://www.example.org/kommentare";
        change.m_dateShift = 3600;
    } else {
        change.SetReplace(kind == 1 ? "<(/?)p>" : "<p>", kind == 1 ? "<$1div>" : "<div>", kind == 1);
    }
    KeepStep observer;
    double bestChange = std::numeric_limits<double>::infinity();
    double bestUndo = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        CFeedEditor editor(*feed, {false, ""}, &observer);
        double start = CpuSeconds();
        const size_t changed = editor.ChangeArticles(CFeedDocument::kArticles, ids, change);
        const double changeSeconds = CpuSeconds() - start;
        if (changed != kArticles || !observer.m_step) {
            state.SkipWithError("the bulk change missed articles");
            return;
        }
        start = CpuSeconds();
        editor.Undo(*observer.m_step);
        const double undoSeconds = CpuSeconds() - start;
        state.SetIterationTime(changeSeconds + undoSeconds);
        bestChange = std::min(bestChange, changeSeconds);
        bestUndo = std::min(bestUndo, undoSeconds);
        observer.m_step.reset();
    }
    const double copy = MeasuredFeed::Get().CopySeconds();
    state.counters["change_ms"] = bestChange * 1000;
    state.counters["undo_ms"] = bestUndo * 1000;
    state.counters["copy_ms"] = copy * 1000;
    state.counters["vs_copy_change"] = bestChange / copy;
    state.counters["vs_copy_undo"] = bestUndo / copy;
}

void RegisterBulk()
{
    const std::pair<const char*, int> kinds[] = {
        {"bulk_change_fields", 0}, {"bulk_change_regex", 1}, {"bulk_change_plain", 2}};
    for (const auto& [name, kind] : kinds) {
        benchmark::RegisterBenchmark(name, &BulkChange, kind)
            ->Arg(static_cast<int64_t>(kArticles))
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

const bool g_registered = (RegisterBulk(), true);

}  // namespace
