#include "core/feed/TemporaryFiles.h"
#include "core/feed/AtomicFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs body in a child process and returns its wait status.
template <typename Body> int InChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// A process ended by each of the three signals removes what it registered, a half-written
// temporary file of a save included, and dies of that signal.
TEST(TemporaryFilesTest, TerminationSignalsRemoveWhatIsRegistered)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const std::string scratch = folder.Path() + "scratch";
        const std::string kept = folder.Write("kept.txt", "mine");
        const std::string target = folder.Path() + "feed.xml";

        const int status = InChild([&] {
            CTemporaryFiles::RemoveOnTermination();
            fs::create_directory(scratch);
            CTemporaryFiles::Add(scratch, true);
            CTemporaryFiles::Add(folder.Write("scratch/log", "line"));
            CTemporaryFiles::Remove(CTemporaryFiles::Add(kept));
            CAtomicFile file(target);
            if (!file.Open() || !file.Write("<rss", 4))
                _exit(1);
            std::raise(signal);
            _exit(2);
        });

        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(scratch));
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(fs::exists(kept)) << "a slot removed is no longer the handler's";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    }
}

// Under nohup a hang-up is ignored: it stays so, and nothing is removed.
TEST(TemporaryFilesTest, IgnoredSignalStaysIgnored)
{
    TempFolder folder;
    const std::string file = folder.Write("scratch.txt", "x");
    const int status = InChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        CTemporaryFiles::RemoveOnTermination();
        CTemporaryFiles::Add(file);
        std::raise(SIGHUP);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(file));
}

}  // namespace
