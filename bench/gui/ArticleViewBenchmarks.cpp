// The article view over a feed of 100,000 articles, read from a generated file:
//   keystroke    one key typed into the article title: the write into the document, the one row
//                of the list refreshed, the feed marked. Counters: keystroke_ms (mean),
//                keystroke_max_ms, refill_ms (one row told changed), and per keystroke the signals
//                of the list model: data_changed (goal: 1), resets (goal: 0); goal 2 ms.
//   show         selecting the "Artikel" view: ShowArticleView until the list has painted.
//                Counters: show_ms (goal: at most 300), document_MiB (resident memory the read
//                document holds), view_MiB (peak resident memory that the first showing adds)
//                and view_vs_document (goal: at most 0.1).
//   filter       words typed into the search field, each query applied at once as after the
//                pause in typing: the list filtered and painted. Counters: first_ms (the first
//                query, which folds every article's text), filter_ms and filter_max_ms (the
//                following ones; goal: at most 100), vs_scan (the fastest query over a plain
//                byte search of one word through the same texts of every article, in the run),
//                prepare_slice_max_ms (the longest of the idle slices that ready the texts once
//                the field has focus, as the view runs them; goal: a few ms), prepared_first_ms
//                (the first query after them).
//   sort         header clicks on the title and the date column, each sort until the list
//                has painted. Counters: sort_title_ms, sort_date_ms (the slowest click; goal: at
//                most 300), vs_raw_sort (the slowest title click over a stable sort of the row
//                numbers by the titles' bytes, in the run).

#include "FeedGenerator.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "gui/app/Application.h"
#include "gui/pages/ArticleListModel.h"
#include "gui/pages/FormFeedArticles.h"
#include "gui/pages/FromArticles1_20.h"

#include "gui/common/XHeaderCtrl.h"
#include "gui/common/XListCtrl.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr size_t kArticles = 100000;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// A "VmRSS:" (resident now) or "VmHWM:" (resident at the peak) line of /proc/self/status, in
// bytes; -1 when missing.
long long StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, keyLength, key) == 0)
            return std::stoll(line.substr(keyLength)) * 1024;
    }
    return -1;
}

// The resident set now, with the heap's free pages given back first: memory reused from them
// later counts as added.
long long TrimmedResidentBytes()
{
    malloc_trim(0);
    return StatusBytes("VmRSS:");
}

// How far the resident set rises above what it is now while the operation runs, in bytes; -1
// when the peak can't be reset (Linux 4.0 and later can).
long long PeakGrowth(const std::function<void()>& operation)
{
    const long long before = TrimmedResidentBytes();
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5" << std::flush;
    if (!clear)
        return -1;
    operation();
    const long long peak = StatusBytes("VmHWM:");
    return before >= 0 && peak >= 0 ? peak - before : -1;
}

// The generated feed, written once per run into a folder of its own that goes with the run.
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
        std::string pattern = (std::filesystem::temp_directory_path(error) / "tidewright-articles-XXXXXX").string();
        if (error || !mkdtemp(pattern.data()))
            return;
        m_folder = pattern + "/";
        m_path = m_folder + "feed.xml";
        if (!CFeedGenerator().WriteFile(m_path, kArticles))
            m_path.clear();
    }
};

// An application on the generated file's folder with the feed read, and the article view on
// screen (offscreen) showing nothing yet.
class ArticleView : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override
    {
        const FeedFile& file = FeedFile::Get();
        if (file.m_path.empty()) {
            state.SkipWithError("cannot write the feed file");
            return;
        }
        m_app = std::make_unique<CApplication>();
        m_app->m_context.m_userDataFolder = file.m_folder;
        m_app->m_context.m_defaultFeedFolder = file.m_folder;
        m_app->m_context.m_zoneSuffix = " +0100";
        const long long before = TrimmedResidentBytes();
        auto feed = std::make_unique<CFeedDocument>(m_app->m_context, std::string(), false);
        feed->SetFilePath(file.m_path);
        if (!CRssReader::ReadFeed(*feed).Complete() || feed->m_articles.Count() != kArticles) {
            state.SkipWithError("cannot read the feed file");
            return;
        }
        m_documentBytes = TrimmedResidentBytes() - before;
        m_app->m_workspace.Add(std::move(feed));
        m_app->m_currentFeed = 0;
        m_view = std::make_unique<CFormFeedArticles>(*m_app);
        m_view->resize(1000, 700);
        m_view->show();
        QApplication::processEvents();
    }

    void TearDown(benchmark::State&) override
    {
        m_view.reset();
        m_app.reset();
    }

protected:
    std::unique_ptr<CApplication> m_app;
    std::unique_ptr<CFormFeedArticles> m_view;
    long long m_documentBytes = 0;
};

BENCHMARK_DEFINE_F(ArticleView, keystroke)(benchmark::State& state)
{
    if (!m_view)
        return;
    m_view->ShowArticleView(CFeedDocument::kArticles);
    m_view->List()->selectRow(static_cast<int>(kArticles / 2));
    QApplication::processEvents();
    QLineEdit* title = m_view->Page1()->TitleEdit();
    long long dataChanged = 0;
    long long resets = 0;
    QAbstractItemModel* model = m_view->List()->model();
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { ++dataChanged; });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, [&] { ++resets; });

    Clock::duration total {};
    Clock::duration slowest {};
    long long keys = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        const Clock::time_point start = Clock::now();
        QApplication::sendEvent(title, &press);
        QApplication::sendEvent(title, &release);
        const Clock::duration took = Clock::now() - start;
        total += took;
        slowest = std::max(slowest, took);
        ++keys;
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const CFeedArticle& edited = m_app->m_workspace.LiveFeed(0)->m_articles.At(kArticles / 2);
    if (edited.m_title.size() < static_cast<size_t>(keys))
        state.SkipWithError("the keystrokes did not reach the document");

    Clock::duration refill {};
    constexpr int kRefills = 1000;
    for (int i = 0; i < kRefills; ++i) {
        const Clock::time_point start = Clock::now();
        m_view->Model()->RowChanged(static_cast<int>(kArticles / 2));
        refill += Clock::now() - start;
    }
    state.counters["keystroke_ms"] = Milliseconds(total) / static_cast<double>(keys);
    state.counters["keystroke_max_ms"] = Milliseconds(slowest);
    state.counters["refill_ms"] = Milliseconds(refill) / kRefills;
    state.counters["data_changed"] = static_cast<double>(dataChanged - kRefills) / static_cast<double>(keys);
    state.counters["resets"] = static_cast<double>(resets);
    std::fprintf(stderr,
        "keystroke in the title, %zu articles: %.3f ms mean, %.3f ms slowest (goal <= 2 ms); "
        "%.2f dataChanged and %lld resets per keystroke\n",
        kArticles, Milliseconds(total) / static_cast<double>(keys), Milliseconds(slowest),
        static_cast<double>(dataChanged - kRefills) / static_cast<double>(keys), resets);
}

BENCHMARK_DEFINE_F(ArticleView, show)(benchmark::State& state)
{
    if (!m_view)
        return;
    const long long viewBytes = PeakGrowth([this] {
        m_view->ShowArticleView(CFeedDocument::kArticles);
        m_view->List()->viewport()->repaint();
        QApplication::processEvents();
    });

    Clock::duration total {};
    Clock::duration slowest {};
    long long shows = 0;
    for (auto _ : state) {
        // From the other list, as a user comes from the archive or another node.
        state.PauseTiming();
        m_view->ShowArticleView(CFeedDocument::kArchive);
        QApplication::processEvents();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        m_view->ShowArticleView(CFeedDocument::kArticles);
        m_view->List()->viewport()->repaint();
        QApplication::processEvents();
        const Clock::duration took = Clock::now() - start;
        total += took;
        slowest = std::max(slowest, took);
        ++shows;
    }
    if (m_view->List()->model()->rowCount() != static_cast<int>(kArticles))
        state.SkipWithError("the list does not show the articles");

    const double documentMiB = static_cast<double>(m_documentBytes) / (1 << 20);
    const double viewMiB = static_cast<double>(viewBytes) / (1 << 20);
    state.counters["show_ms"] = Milliseconds(total) / static_cast<double>(shows);
    state.counters["show_max_ms"] = Milliseconds(slowest);
    state.counters["document_MiB"] = documentMiB;
    state.counters["view_MiB"] = viewMiB;
    state.counters["view_vs_document"] = viewBytes >= 0 && m_documentBytes > 0 ? viewMiB / documentMiB : -1;
    std::fprintf(stderr,
        "showing %zu articles: %.1f ms mean, %.1f ms slowest (goal <= 300 ms); "
        "%.2f MiB added to a %.1f MiB document: %.4f (goal <= 0.1)\n",
        kArticles, Milliseconds(total) / static_cast<double>(shows), Milliseconds(slowest), viewMiB, documentMiB,
        viewBytes >= 0 && m_documentBytes > 0 ? viewMiB / documentMiB : -1.0);
}

// The least a search must do: one byte search of a word through each article's searched fields.
Clock::duration ScanTime(const CFeedArticleList& list, const std::string& word, size_t& found)
{
    const Clock::time_point start = Clock::now();
    found = 0;
    for (const CFeedArticle& article : list.Rows()) {
        for (const std::string* field :
            {&article.m_title, &article.m_description, &article.m_author, &article.m_category, &article.m_guid}) {
            if (field->find(word) != std::string::npos) {
                ++found;
                break;
            }
        }
    }
    return Clock::now() - start;
}

BENCHMARK_DEFINE_F(ArticleView, filter)(benchmark::State& state)
{
    if (!m_view)
        return;
    m_view->ShowArticleView(CFeedDocument::kArticles);
    QApplication::processEvents();
    const auto apply = [this](const QString& query) {
        const Clock::time_point start = Clock::now();
        m_view->SearchEdit()->setText(query);
        m_view->ApplySearch();
        m_view->List()->viewport()->repaint();
        QApplication::processEvents();
        return Clock::now() - start;
    };
    const Clock::duration first = apply(QStringLiteral("h"));
    // A word typed letter by letter, a second word, and spellings the folding meets.
    const QStringList queries {QStringLiteral("ha"), QStringLiteral("hau"), QStringLiteral("haup"),
        QStringLiteral("hauptstrasse"), QStringLiteral("hauptstrasse sommer"), QStringLiteral("brucke"),
        QStringLiteral("BRÜCKE gesperrt"), QStringLiteral("autor7"), QStringLiteral("h")};
    Clock::duration total {};
    Clock::duration slowest {};
    Clock::duration fastest = Clock::duration::max();
    long long applied = 0;
    for (auto _ : state) {
        const Clock::duration took = apply(queries[static_cast<qsizetype>(applied % queries.size())]);
        total += took;
        slowest = std::max(slowest, took);
        fastest = std::min(fastest, took);
        ++applied;
    }
    // Another list forgets the texts; the slices then ready them anew before the first query.
    apply(QString());
    m_view->ShowArticleView(CFeedDocument::kArchive);
    m_view->ShowArticleView(CFeedDocument::kArticles);
    QApplication::processEvents();
    Clock::duration slice {};
    for (bool more = true; more;) {
        const Clock::time_point start = Clock::now();
        more = m_view->Model()->PrepareSearch(1000);
        slice = std::max(slice, Clock::now() - start);
    }
    const Clock::duration preparedFirst = apply(QStringLiteral("sommer"));

    const CFeedArticleList& list = m_app->m_workspace.LiveFeed(0)->m_articles;
    Clock::duration scan = Clock::duration::max();
    size_t found = 0;
    for (int i = 0; i < 5; ++i)
        scan = std::min(scan, ScanTime(list, "Hauptstra", found));
    if (m_view->Model()->TotalCount() != static_cast<int>(kArticles) || found == 0)
        state.SkipWithError("the search did not run over the articles");

    state.counters["first_ms"] = Milliseconds(first);
    state.counters["filter_ms"] = Milliseconds(total) / static_cast<double>(applied);
    state.counters["filter_max_ms"] = Milliseconds(slowest);
    state.counters["vs_scan"] = Milliseconds(fastest) / Milliseconds(scan);
    state.counters["prepare_slice_max_ms"] = Milliseconds(slice);
    state.counters["prepared_first_ms"] = Milliseconds(preparedFirst);
    std::fprintf(stderr,
        "filtering %zu articles: first query %.1f ms, then %.1f ms mean, %.1f ms slowest (goal <= 100 ms); "
        "fastest %.2f times a plain byte search (%.1f ms); slices readying the texts at most %.1f ms, "
        "the first query after them %.1f ms\n",
        kArticles, Milliseconds(first), Milliseconds(total) / static_cast<double>(applied), Milliseconds(slowest),
        Milliseconds(fastest) / Milliseconds(scan), Milliseconds(scan), Milliseconds(slice),
        Milliseconds(preparedFirst));
}

BENCHMARK_DEFINE_F(ArticleView, sort)(benchmark::State& state)
{
    if (!m_view)
        return;
    m_view->ShowArticleView(CFeedDocument::kArticles);
    QApplication::processEvents();
    CXHeaderCtrl* header = m_view->ListCtrl()->Header();
    // Ascending, descending, feed order: the slowest of a column's three clicks.
    const auto cycle = [&](int column) {
        Clock::duration slowest {};
        for (int click = 0; click < 3; ++click) {
            const Clock::time_point start = Clock::now();
            emit header->sectionClicked(column);
            m_view->List()->viewport()->repaint();
            QApplication::processEvents();
            slowest = std::max(slowest, Clock::now() - start);
        }
        return slowest;
    };
    Clock::duration title {};
    Clock::duration date {};
    for (auto _ : state) {
        title = std::max(title, cycle(CArticleListModel::kColumnTitle));
        date = std::max(date, cycle(CArticleListModel::kColumnDate));
    }
    const CFeedArticleList& list = m_app->m_workspace.LiveFeed(0)->m_articles;
    Clock::duration raw = Clock::duration::max();
    for (int i = 0; i < 3; ++i) {
        std::vector<size_t> rows(list.Count());
        std::iota(rows.begin(), rows.end(), size_t {0});
        const Clock::time_point start = Clock::now();
        std::stable_sort(
            rows.begin(), rows.end(), [&list](size_t a, size_t b) { return list.At(a).m_title < list.At(b).m_title; });
        raw = std::min(raw, Clock::now() - start);
    }
    if (m_view->Model()->Arranged())
        state.SkipWithError("the third click did not restore the feed's order");

    state.counters["sort_title_ms"] = Milliseconds(title);
    state.counters["sort_date_ms"] = Milliseconds(date);
    state.counters["vs_raw_sort"] = Milliseconds(title) / Milliseconds(raw);
    std::fprintf(stderr,
        "sorting %zu articles: by title %.1f ms, by date %.1f ms at the slowest (goal <= 300 ms); "
        "by title %.2f times a stable sort by the titles' bytes (%.1f ms)\n",
        kArticles, Milliseconds(title), Milliseconds(date), Milliseconds(title) / Milliseconds(raw), Milliseconds(raw));
}

BENCHMARK_REGISTER_F(ArticleView, keystroke)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_REGISTER_F(ArticleView, show)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(ArticleView, filter)->Iterations(27)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(ArticleView, sort)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
