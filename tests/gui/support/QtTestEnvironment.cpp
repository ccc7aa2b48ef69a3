/*
 * Gives the test program one QApplication and a throwaway home folder. A static initializer hands
 * the environment to GoogleTest, which calls SetUp before the tests and TearDown after them. Both
 * work on the application pointer and home path kept at file level, which the static accessors
 * read.
 */
#include "gui/support/QtTestEnvironment.h"

#include <QApplication>
#include <QByteArray>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {

std::unique_ptr<QApplication> g_app;
std::string g_home;
// QApplication keeps references to argc and argv, so both must outlive it.
int g_argc = 1;
char g_arg0[] = "tests_workspace";
char* g_argv[] = {g_arg0, nullptr};

// A non-empty value already in the environment wins, so a run can choose another platform.
void SetDefault(const char* name, const std::string& value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, QByteArray::fromStdString(value));
}

// GoogleTest takes ownership of the environment and deletes it.
const bool g_registered = [] {
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);
    return true;
}();

}  // namespace

void QtTestEnvironment::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tidewright-home-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    g_home = pattern + "/";
    for (const char* sub : {"data", "config", "cache", "runtime"})
        std::filesystem::create_directories(g_home + sub);
    std::filesystem::permissions(g_home + "runtime", std::filesystem::perms::owner_all);

    qputenv("HOME", QByteArray::fromStdString(g_home));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(g_home + "data"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(g_home + "config"));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(g_home + "cache"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(g_home + "runtime"));
    SetDefault("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        SetDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // Qt takes this attribute into account only if it is set before the application is
    // constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    g_app = std::make_unique<QApplication>(g_argc, g_argv);
}

void QtTestEnvironment::TearDown()
{
    g_app.reset();
    // With an error code, remove_all reports a failure here instead of throwing, and a leftover
    // folder fails no test.
    std::error_code error;
    std::filesystem::remove_all(g_home, error);
}

QApplication* QtTestEnvironment::App()
{
    return g_app.get();
}

const std::string& QtTestEnvironment::HomeFolder()
{
    return g_home;
}
