// Reading and writing feeds of 10,000 and 100,000 items, and a podcast feed of 10,000 items
// heavy with extension elements, each measured against libxml2 alone parsing or saving the same
// file in the same run. Ratios are reported as counters:
//   vs_parse_*  reading / libxml2 parse + free                (goal: at most 1.5, podcast 1.3)
//   vs_save_*   writing / libxml2 save of the parsed document (goal: at most 1.5, podcast 1.3)
//   vs_10k_*    100,000 items / 10,000 items                  (goal: at most 11)
//   vs_dom      peak memory of reading / of the libxml2 document alone (goal: at most 3)
//   vs_read_*   exporting the read feed through "HTML Tabelle.html" / reading it (goal: at most 1.5)
//   vs_read_*   validating the file / reading it                 (goal: at most 1.5)
// Time ratios come twice, from the fastest iteration of each measurement by the process's CPU
// time (_cpu: steady on a busy, shared machine) and by the wall clock (_wall: includes waiting
// for the disk and for other processes).

#include "FeedGenerator.h"
#include "PeakMemory.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"
#include "core/publish/TemplateExport.h"
#include "core/validate/FeedValidator.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <system_error>
#include <utility>

namespace {

// ReadFeed and WriteFeed report vs_10k at kLarge by looking up the figure stored for kSmall, so
// both sizes have to stay in the loop in Register, the small one first.
constexpr size_t kSmall = 10000;
constexpr size_t kLarge = 100000;
// The options the program's own documents load with, so the reference does the same parse.
constexpr int kParseOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_COMPACT;

// Set once in main, after the temporary folder is made and before a feed is written or a benchmark
// runs. Paths are joined to it by plain concatenation, so without the trailing slash the files
// would land beside the folder and escape its removal at the end.
std::string g_folder;  // ends in "/"

// The fastest iteration of a measurement, by the wall clock and by the process's CPU time.
struct Fastest {
    // Infinity lets the first std::min take whatever time comes in, and it doubles as the mark of
    // a measurement that was never timed, which the IterationTimer destructor tests.
    double wall = std::numeric_limits<double>::infinity();
    // Kept apart from wall: the smallest CPU time and the smallest wall time may come from
    // different iterations.
    double cpu = std::numeric_limits<double>::infinity();
};
// Keyed by measurement name and item count, for example {"read_podcast", 10000}. IterationTimer
// fills it when a benchmark function ends; SetRatio and PrintTimeRatio read it. The keys are plain
// strings, so a misspelt name gives no error, just a missing ratio.
std::map<std::pair<std::string, size_t>, Fastest> g_fastest;  // seconds

// Peak bytes under "dom" and "read" with the item count, stored by PeakMemory once both figures
// are valid and read by PrintSummary.
std::map<std::pair<std::string, size_t>, long long> g_peakBytes;

using Clock = std::chrono::steady_clock;

// CPU time of the whole process, user and system, over its threads; time spent blocked or waiting
// for a processor does not count. Seconds and nanoseconds are joined into one figure: 2 s and
// 500,000,000 ns give 2.5. Only differences between two calls have a use here.
double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

using Kind = CFeedGenerator::Kind;

// The one place that decides the file names: main writes the feeds and the benchmarks open them
// through it. Kind::Podcast with 10,000 items gives "podcast-10000.xml". Output files put a prefix
// before this name, so they cannot overwrite a generated feed.
std::string FeedName(size_t items, Kind kind)
{
    return (kind == Kind::Podcast ? "podcast-" : "feed-") + std::to_string(items) + ".xml";
}

std::string FeedPath(size_t items, Kind kind)
{
    return g_folder + FeedName(items, kind);
}

// The name a measurement's fastest times are kept under: "read", "read_podcast".
std::string Measurement(const char* name, Kind kind)
{
    // News keeps the bare name, because PrintSummary and the vs_10k lookups ask for "read" and
    // "write" literally.
    return kind == Kind::Podcast ? std::string(name) + "_podcast" : std::string(name);
}

// Times one iteration's body alone and keeps the fastest times under the measurement's name.
class IterationTimer {
public:
    // The item count comes from the Arg given at registration and becomes half of the key in
    // g_fastest. The timer holds a reference to the state, so it must not outlive the benchmark
    // function.
    IterationTimer(benchmark::State& state, std::string name)
        : m_state(state), m_name(std::move(name)), m_items(static_cast<size_t>(state.range(0)))
    {
    }
    // Publishing in the destructor covers each way out of a benchmark function. A function that
    // returned before its first Stop still holds infinity and stores nothing, so no later ratio is
    // divided by it. Because the entry appears only now, a benchmark can use as reference only a
    // measurement whose function has already returned.
    ~IterationTimer()
    {
        if (m_fastest.wall < std::numeric_limits<double>::infinity())
            g_fastest[{m_name, m_items}] = m_fastest;
    }
    // The CPU clock is read first here and last in Stop, so the wall interval lies inside the CPU
    // one and holds just the body and the ends of the clock calls.
    void Start()
    {
        m_cpuStart = CpuSeconds();
        m_start = Clock::now();
    }
    void Stop()
    {
        const double wall = std::chrono::duration<double>(Clock::now() - m_start).count();
        const double cpu = CpuSeconds() - m_cpuStart;
        // The benchmarks that use this timer are registered with UseManualTime, so this wall time
        // is what the library reports; an iteration that skipped Stop would count as zero.
        m_state.SetIterationTime(wall);
        m_fastest.wall = std::min(m_fastest.wall, wall);
        m_fastest.cpu = std::min(m_fastest.cpu, cpu);
    }
    // Usable while the timer is alive, which is how a benchmark sets its own ratio before its
    // entry in g_fastest exists.
    const Fastest& Best() const { return m_fastest; }
    size_t Items() const { return m_items; }

private:
    benchmark::State& m_state;
    std::string m_name;
    size_t m_items;
    Clock::time_point m_start;
    double m_cpuStart = 0;
    Fastest m_fastest;
};

// Sets counter_cpu and counter_wall to this measurement over its reference.
void SetRatio(
    benchmark::State& state, const std::string& counter, const Fastest& value, const std::string& name, size_t items)
{
    // The reference is absent when it was filtered out on the command line or never timed; the
    // counter is then left out rather than shown as a false number. A zero reference time is
    // treated the same way, which keeps the division defined.
    const auto base = g_fastest.find({name, items});
    if (base == g_fastest.end() || base->second.wall <= 0 || base->second.cpu <= 0)
        return;
    // A read of 0.30 s CPU over a parse of 0.20 s gives vs_parse_cpu = 1.5, just within that goal.
    state.counters[counter + "_cpu"] = value.cpu / base->second.cpu;
    state.counters[counter + "_wall"] = value.wall / base->second.wall;
}

// Replaces the document's location without loading or saving anything. ReadMeasuredFeed points it
// at the source, and WriteFeed later points the same document at its output.
void SetFeedPath(CFeedDocument& feed, const std::string& folder, const std::string& fileName)
{
    feed.m_location.m_folder = folder;
    feed.m_location.m_fileName = fileName;
}

// Supplies the "parse" reference for ReadFeed. The path is built before the loop, so that string
// work stays out of the measured time.
void LibxmlParse(benchmark::State& state, Kind kind)
{
    IterationTimer timer(state, Measurement("parse", kind));
    const std::string path = FeedPath(timer.Items(), kind);
    for (auto _ : state) {
        timer.Start();
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, kParseOptions);
        // Freeing belongs to the timed body, as ReadFeed also times the destruction of its
        // document. xmlFreeDoc accepts null, and afterwards doc is only compared with null, never
        // followed.
        xmlFreeDoc(doc);
        timer.Stop();
        if (!doc) {
            state.SkipWithError("libxml2 could not parse the feed");
            break;
        }
    }
}

// The measured feed of items items read into feed; false, with the benchmark skipped, when the
// reader refuses it.
bool ReadMeasuredFeed(benchmark::State& state, CFeedDocument& feed, size_t items, Kind kind)
{
    SetFeedPath(feed, g_folder, FeedName(items, kind));
    // Anything short of a complete read ends the benchmark, since times for part of a feed could
    // not be compared with the reference. Callers must return at once on false, before entering
    // their loop.
    if (CRssReader::ReadFeed(feed).Complete())
        return true;
    state.SkipWithError("the reader refused the feed");
    return false;
}

void ReadFeed(benchmark::State& state, Kind kind)
{
    IterationTimer timer(state, Measurement("read", kind));
    CAppContext context;  // no user data folder: nothing is listed or written
    for (auto _ : state) {
        timer.Start();
        bool accepted = false;
        {
            // The inner block makes the document's destructor run before Stop, matching parse plus
            // free on the libxml2 side. That is why accepted is declared outside it and the check
            // waits until the clock has stopped.
            CFeedDocument feed(context, "", false);
            SetFeedPath(feed, g_folder, FeedName(timer.Items(), kind));
            accepted = CRssReader::ReadFeed(feed).Complete();
        }
        timer.Stop();
        if (!accepted) {
            state.SkipWithError("the reader refused the feed");
            break;
        }
    }
    SetRatio(state, "vs_parse", timer.Best(), Measurement("parse", kind), timer.Items());
    // Set at the large size alone, where the small run has already stored its figure. The bare
    // "read" is enough as the key, because podcasts are registered at kSmall only.
    if (timer.Items() == kLarge)
        SetRatio(state, "vs_10k", timer.Best(), "read", kSmall);
}

// Times the validator on the file itself, with no document of the program open. The report is
// destroyed at the end of the iteration, after Stop, so freeing it is not part of the time.
void ValidateFeed(benchmark::State& state, Kind kind)
{
    IterationTimer timer(state, Measurement("validate", kind));
    const std::string path = FeedPath(timer.Items(), kind);
    size_t problems = 0;
    for (auto _ : state) {
        timer.Start();
        const CValidationReport report = CFeedValidator::CheckFile(path);
        timer.Stop();
        if (!report.m_readable) {
            state.SkipWithError("the validator could not read the feed");
            break;
        }
        // Taken from the last iteration and shown as a counter, so a change in what the validator
        // finds shows up beside its speed.
        problems = report.m_problems.size();
    }
    state.counters["problems"] = static_cast<double>(problems);
    SetRatio(state, "vs_read", timer.Best(), Measurement("read", kind), timer.Items());
}

// The editor's check of an open feed after an edit: the document walked, the file's report made
// at opening used again, no file read.
void CheckEditedFeed(benchmark::State& state, Kind kind)
{
    IterationTimer timer(state, Measurement("check_edited", kind));
    CAppContext context;
    CFeedDocument feed(context, "", false);
    if (!ReadMeasuredFeed(state, feed, timer.Items(), kind))
        return;
    // Made once, outside the timed loop, and handed to each check, so the cost of validating the
    // file does not enter this measurement.
    const CValidationReport fileReport = CFeedValidator::CheckFile(feed.FilePath());
    // Marks the document as edited before the options are derived from it; keep this order, as
    // OptionsFor is given the whole document.
    feed.m_changed = 1;
    const CValidationOptions options = CFeedValidator::OptionsFor(feed);
    size_t problems = 0;
    for (auto _ : state) {
        timer.Start();
        const CValidationReport report = CFeedValidator::CheckFeed(feed, fileReport, options);
        timer.Stop();
        problems = report.m_problems.size();
    }
    state.counters["problems"] = static_cast<double>(problems);
    SetRatio(state, "vs_read", timer.Best(), Measurement("read", kind), timer.Items());
}

void LibxmlSave(benchmark::State& state, Kind kind)
{
    IterationTimer timer(state, Measurement("save", kind));
    // Saving with indentation needs the whitespace-only text nodes gone: libxml2 does not indent
    // the children of an element that also holds text nodes. Hence XML_PARSE_NOBLANKS here and not
    // in the parse reference.
    xmlDocPtr doc = xmlReadFile(FeedPath(timer.Items(), kind).c_str(), nullptr, kParseOptions | XML_PARSE_NOBLANKS);
    if (!doc) {
        state.SkipWithError("libxml2 could not parse the feed");
        return;
    }
    const std::string output = g_folder + "libxml2-" + FeedName(timer.Items(), kind);
    for (auto _ : state) {
        // Removing the last output before the clock starts means each save creates a new file, and
        // the deletion is not timed. WriteFeed and ExportFeed do the same, which keeps the figures
        // comparable.
        std::remove(output.c_str());
        timer.Start();
        // The final 1 asks for indented output. The call returns the number of bytes written, or
        // -1 on failure.
        const int written = xmlSaveFormatFileEnc(output.c_str(), doc, "UTF-8", 1);
        timer.Stop();
        if (written < 0) {
            state.SkipWithError("libxml2 could not save the feed");
            break;
        }
    }
    // One parsed document serves all the iterations, so it is freed after the loop; the break on
    // failure comes through here as well.
    xmlFreeDoc(doc);
    std::remove(output.c_str());
}

// Reads the feed once, untimed, then times writing that same document again and again. Its
// reference is the libxml2 save of the same feed, so LibxmlSave has to run earlier.
void WriteFeed(benchmark::State& state, Kind kind)
{
    IterationTimer timer(state, Measurement("write", kind));
    CAppContext context;
    CFeedDocument feed(context, "", false);
    if (!ReadMeasuredFeed(state, feed, timer.Items(), kind))
        return;
    const std::string outputName = "writer-" + FeedName(timer.Items(), kind);
    // Moves the document from the generated feed to an output name of its own. ExportFeed runs
    // after this benchmark and PeakMemory after that, and both still read the generated file.
    SetFeedPath(feed, g_folder, outputName);
    for (auto _ : state) {
        std::remove((g_folder + outputName).c_str());
        timer.Start();
        const int written = CRssWriter::WriteFeed(feed);
        timer.Stop();
        if (!written) {
            state.SkipWithError("the writer failed");
            break;
        }
    }
    std::remove((g_folder + outputName).c_str());
    SetRatio(state, "vs_save", timer.Best(), Measurement("save", kind), timer.Items());
    if (timer.Items() == kLarge)
        SetRatio(state, "vs_10k", timer.Best(), "write", kSmall);
}

// The template as the program finds it: in "templates" beside the executable.
std::string TemplatePath(const std::string& name)
{
    // Linux keeps a link to the running program at /proc/self/exe, so the result does not depend
    // on the working directory. If the link cannot be read, program is empty and the path becomes
    // the relative "templates/" plus the name.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path() / "templates" / name).string();
}

// Times the export of a feed that is already in memory; reading it happens before the loop. The
// ratio is taken against the "read" entry, which ReadFeed must have stored.
void ExportFeed(benchmark::State& state, Kind kind)
{
    IterationTimer timer(state, Measurement("export", kind));
    CAppContext context;
    CFeedDocument feed(context, "", false);
    if (!ReadMeasuredFeed(state, feed, timer.Items(), kind))
        return;
    const std::string templatePath = TemplatePath("HTML Tabelle.html");
    const std::string output = g_folder + "export-" + std::to_string(timer.Items()) + ".html";
    for (auto _ : state) {
        std::remove(output.c_str());
        timer.Start();
        const CTemplateExport::Result result = CTemplateExport::Export(feed, templatePath, output);
        timer.Stop();
        if (result != CTemplateExport::kExported) {
            state.SkipWithError(("the export failed with text " + std::to_string(result)).c_str());
            break;
        }
    }
    std::error_code error;
    // The size has to be taken before the output is removed on the next line.
    state.counters["output_MiB"] = static_cast<double>(std::filesystem::file_size(output, error)) / (1024.0 * 1024.0);
    std::remove(output.c_str());
    SetRatio(state, "vs_read", timer.Best(), Measurement("read", kind), timer.Items());
}

// Uses no IterationTimer: the result is memory, kept in g_peakBytes, and the time the library
// prints for this benchmark plays no part in a ratio. Both measured bodies also free what they
// build, which is harmless for a peak.
void PeakMemory(benchmark::State& state)
{
    const size_t items = static_cast<size_t>(state.range(0));
    const std::string path = FeedPath(items, Kind::News);
    // Stays negative until measured, so the check after the loop also catches a loop that never
    // ran.
    long long dom = -1;
    long long read = -1;
    for (auto _ : state) {
        dom = CPeakMemory::Measure([&] { xmlFreeDoc(xmlReadFile(path.c_str(), nullptr, kParseOptions)); });
        read = CPeakMemory::Measure([&] {
            CAppContext context;
            CFeedDocument feed(context, "", false);
            SetFeedPath(feed, g_folder, FeedName(items, Kind::News));
            CRssReader::ReadFeed(feed);
        });
    }
    // dom is the divisor of vs_dom, so zero is refused as well; for read, zero is still accepted.
    if (dom <= 0 || read < 0) {
        state.SkipWithError("peak memory could not be measured");
        return;
    }
    std::error_code error;
    const double mib = 1024.0 * 1024.0;
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(path, error)) / mib;
    state.counters["dom_MiB"] = static_cast<double>(dom) / mib;
    state.counters["read_MiB"] = static_cast<double>(read) / mib;
    state.counters["vs_dom"] = static_cast<double>(read) / static_cast<double>(dom);
    g_peakBytes[{"dom", items}] = dom;
    g_peakBytes[{"read", items}] = read;
}

using Measure = void (*)(benchmark::State&, Kind);

// The order matters: libxml2_parse comes before read_feed, read_feed before the three measurements
// compared with it, and libxml2_save before write_feed. Moving an entry above its reference drops
// the ratio from its counters without an error, though PrintSummary, which runs at the end, would
// still print it.
constexpr std::pair<const char*, Measure> kMeasures[] = {{"libxml2_parse", &LibxmlParse}, {"read_feed", &ReadFeed},
    {"validate_feed", &ValidateFeed}, {"check_edited_feed", &CheckEditedFeed}, {"libxml2_save", &LibxmlSave},
    {"write_feed", &WriteFeed}, {"export_feed", &ExportFeed}};
// The same functions under other names; the Kind passed at registration picks the file and the
// "_podcast" keys. Validation, the edited check and the export have no podcast run.
constexpr std::pair<const char*, Measure> kPodcastMeasures[] = {{"libxml2_parse_podcast", &LibxmlParse},
    {"read_podcast", &ReadFeed}, {"libxml2_save_podcast", &LibxmlSave}, {"write_podcast", &WriteFeed}};

// Must run after benchmark::Initialize and before RunSpecifiedBenchmarks. Unlike the bulk
// benchmarks, which register during static initialisation, these are added from main once their
// input files exist.
void Register()
{
    // Registration order is run order: every ratio needs its reference measured before it.
    for (const size_t items : {kSmall, kLarge}) {
        // Fixed counts keep the library from choosing its own. The large feed still handles more
        // items in total: 5 x 100,000 against 20 x 10,000.
        const int iterations = items == kSmall ? 20 : 5;
        for (const auto& [name, function] : kMeasures) {
            benchmark::RegisterBenchmark(name, function, Kind::News)
                ->Arg(static_cast<int64_t>(items))
                ->Iterations(iterations)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const auto& [name, function] : kPodcastMeasures) {
        benchmark::RegisterBenchmark(name, function, Kind::Podcast)
            ->Arg(static_cast<int64_t>(kSmall))
            ->Iterations(20)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // Runs once, with no UseManualTime, because the function never calls SetIterationTime.
    benchmark::RegisterBenchmark("peak_memory_read", &PeakMemory)
        ->Arg(static_cast<int64_t>(kLarge))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

// A goal of 0 marks a reference figure that has no goal of its own.
void PrintRatio(const char* label, double cpu, double wall, double goal)
{
    // Both clocks have to be within the goal, limit included, for "met". With a goal of 1.5, 1.4
    // by CPU and 1.6 by wall give "met by one clock", and 1.6 by both gives "MISSED".
    if (goal <= 0) {
        std::fprintf(stderr, "  %-32s %6.2f x cpu  %6.2f x wall   (reference)\n", label, cpu, wall);
        return;
    }
    std::fprintf(stderr, "  %-32s %6.2f x cpu  %6.2f x wall   (goal <= %4.1f)  %s\n", label, cpu, wall, goal,
        cpu <= goal && wall <= goal       ? "met"
            : cpu <= goal || wall <= goal ? "met by one clock"
                                          : "MISSED");
}

// Unlike SetRatio, this takes both sides from g_fastest, so it works after the run and in any
// order. The two sizes differ for the growth lines: read at 100,000 in 550 ms over read at 10,000
// in 50 ms gives 11. A line with a side missing, as after a filtered run, is left out.
void PrintTimeRatio(
    const char* label, const std::string& name, size_t items, const std::string& base, size_t baseItems, double goal)
{
    const auto value = g_fastest.find({name, items});
    const auto reference = g_fastest.find({base, baseItems});
    if (value == g_fastest.end() || reference == g_fastest.end())
        return;
    PrintRatio(label, value->second.cpu / reference->second.cpu, value->second.wall / reference->second.wall, goal);
}

// Goes to stderr, so it does not mix with the results the library prints on stdout. The goals here
// are for display alone; a missed one does not change the exit code.
void PrintSummary()
{
    std::fprintf(stderr, "\nRatios of the fastest iterations, by CPU time and by wall-clock time:\n");
    PrintTimeRatio("read 10,000 / libxml2 parse", "read", kSmall, "parse", kSmall, 1.5);
    PrintTimeRatio("read 100,000 / libxml2 parse", "read", kLarge, "parse", kLarge, 1.5);
    PrintTimeRatio("write 10,000 / libxml2 save", "write", kSmall, "save", kSmall, 1.5);
    PrintTimeRatio("write 100,000 / libxml2 save", "write", kLarge, "save", kLarge, 1.5);
    PrintTimeRatio("validate 10,000 / read 10,000", "validate", kSmall, "read", kSmall, 1.5);
    PrintTimeRatio("validate 100,000 / read 100,000", "validate", kLarge, "read", kLarge, 1.5);
    PrintTimeRatio("check edited 100,000 / read 100,000", "check_edited", kLarge, "read", kLarge, 1.5);
    PrintTimeRatio("read podcast 10,000 / parse", "read_podcast", kSmall, "parse_podcast", kSmall, 1.3);
    PrintTimeRatio("write podcast 10,000 / save", "write_podcast", kSmall, "save_podcast", kSmall, 1.3);
    PrintTimeRatio("read 100,000 / read 10,000", "read", kLarge, "read", kSmall, 11);
    PrintTimeRatio("write 100,000 / write 10,000", "write", kLarge, "write", kSmall, 11);
    PrintTimeRatio("export 10,000 / read 10,000", "export", kSmall, "read", kSmall, 1.5);
    PrintTimeRatio("export 100,000 / read 100,000", "export", kLarge, "read", kLarge, 1.5);
    PrintTimeRatio("libxml2 parse 100,000 / 10,000", "parse", kLarge, "parse", kSmall, 0);
    PrintTimeRatio("libxml2 save 100,000 / 10,000", "save", kLarge, "save", kSmall, 0);
    const auto dom = g_peakBytes.find({"dom", kLarge});
    const auto read = g_peakBytes.find({"read", kLarge});
    if (dom != g_peakBytes.end() && read != g_peakBytes.end() && dom->second > 0) {
        // The ratio uses the full byte counts, while the shift by 20 cuts the shown sizes to whole
        // MiB: 3,670,016 bytes, or 3.5 MiB, prints as 3.
        std::fprintf(stderr, "  %-32s %6.2f x (%lld MiB / %lld MiB)   (goal <= 3.0)\n", "peak memory read / DOM",
            static_cast<double>(read->second) / static_cast<double>(dom->second), read->second >> 20,
            dom->second >> 20);
    }
}

}  // namespace

// The input files are made before the benchmarks run, and the summary is printed when they have
// finished, from the two maps they filled. The exit code is 1 for bad arguments or failed
// preparation and otherwise 0, even if a benchmark was skipped.
int main(int argc, char** argv)
{
    // Takes the library's own options out of argv, so whatever is left for the next check is
    // unknown.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    xmlInitParser();

    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "tidewright-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place with a unique ending, so it needs the
    // string's own writable buffer. pattern names the real folder only after this call.
    if (error || !mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    g_folder = pattern + "/";
    // These three pairs must cover the sizes and kinds used in Register; a combination added there
    // without its file here would be skipped as unreadable.
    for (const auto& [items, kind] :
        {std::pair {kSmall, Kind::News}, std::pair {kLarge, Kind::News}, std::pair {kSmall, Kind::Podcast}}) {
        // A new generator for each file, so a feed's text does not depend on how many random
        // numbers an earlier feed used up.
        if (!CFeedGenerator().WriteFile(FeedPath(items, kind), items, kind)) {
            std::fprintf(stderr, "cannot write %s\n", FeedPath(items, kind).c_str());
            // From here on the folder exists, so a failed start has to remove it together with the
            // feeds already written.
            std::filesystem::remove_all(g_folder, error);
            return 1;
        }
    }

    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();

    // Also clears leftover outputs. The error code overload keeps a failed removal from throwing
    // at the end of a finished run.
    std::filesystem::remove_all(g_folder, error);
    xmlCleanupParser();
    return 0;
}
