// The GUI benchmarks run on real widgets: one QApplication on the offscreen platform for the
// whole run, with HOME and the XDG folders in a temporary folder, so that settings the widgets
// store (column states, layouts) never reach the user's own.

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::error_code error;
    std::string home = (std::filesystem::temp_directory_path(error) / "tidewright-gui-bench-XXXXXX").string();
    if (error || !mkdtemp(home.data())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    for (const char* sub : {"data", "config", "cache", "runtime"})
        std::filesystem::create_directories(home + "/" + sub, error);
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all, error);
    qputenv("HOME", QByteArray::fromStdString(home));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home + "/data"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/config"));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(home + "/cache"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(home + "/runtime"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    {
        QApplication application(argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::filesystem::remove_all(home, error);
    return 0;
}
