// Loading a language file of 16 MB, the largest one the program accepts, against reading the
// same bytes from disk in the same run:
//   language_load/one_line      one entry whose value is 16 MB of "\n" escapes (a hostile file)
//   language_load/many_entries  16 MB of ordinary entries with a line break in each value
// Counter vs_read: load / plain read of the file (both the fastest of their iterations).

#include "core/app/LanguageTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace {

using Clock = std::chrono::steady_clock;

// A valid header, then the 41 section headers; the body goes into section 40.
std::string LanguageFile(const std::string& body)
{
    std::string text = "language=Bench\nlanguagelocal=Bench\ntranslatorname=B\ntranslatoremail=b@example.org\n"
                       "languageid=409\n\n;\n;\n";
    for (int section = 0; section < CLanguageTable::kTextSection; ++section)
        text += "[Tidewright::Section " + std::to_string(section) + "]\n";
    return text + "[Tidewright::Texts]\n" + body;
}

std::string OneLine(size_t bytes)
{
    std::string body = "16001=";
    while (body.size() + 2 < bytes)
        body += "\\n";
    return body + "\n";
}

std::string ManyEntries(size_t bytes)
{
    std::string body;
    for (int key = 1; body.size() + 100 < bytes; ++key)
        body += std::to_string(key) + "=A text of a window or a message\\nwith a second line of some length\n";
    return body;
}

// The file of the kind, made once per run in the temporary folder and removed at exit.
class BenchFile {
public:
    explicit BenchFile(std::string (*make)(size_t))
    {
        std::error_code error;
        m_path = (std::filesystem::temp_directory_path(error) / "tidewright-bench-XXXXXX.lng").string();
        const int fd = mkstemps(m_path.data(), 4);
        if (fd < 0) {
            m_path.clear();
            return;
        }
        const std::string text = LanguageFile(make(CLanguageTable::kMaxFileBytes - 2048));
        std::FILE* file = fdopen(fd, "wb");
        if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size())
            m_path.clear();
        if (file)
            std::fclose(file);
    }
    ~BenchFile()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The reference: the file's bytes read into memory in one piece.
double ReadSeconds(const std::string& path)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        std::string bytes(std::filesystem::file_size(path), '\0');
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return std::numeric_limits<double>::quiet_NaN();
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void LanguageLoad(benchmark::State& state, const BenchFile& file)
{
    if (file.Path().empty()) {
        state.SkipWithError("cannot write the language file");
        return;
    }
    double best = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto table = CLanguageTable::Load(file.Path());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        if (!table) {
            state.SkipWithError("the language file was refused");
            return;
        }
    }
    state.counters["load_ms"] = best * 1000;
    state.counters["vs_read"] = best / ReadSeconds(file.Path());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(file.Path())));
}

void LoadOneLine(benchmark::State& state)
{
    static const BenchFile file(OneLine);
    LanguageLoad(state, file);
}

void LoadManyEntries(benchmark::State& state)
{
    static const BenchFile file(ManyEntries);
    LanguageLoad(state, file);
}

BENCHMARK(LoadOneLine)->Name("language_load/one_line")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadManyEntries)
    ->Name("language_load/many_entries")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
