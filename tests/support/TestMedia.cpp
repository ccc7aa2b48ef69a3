/*
 * Runs ffmpeg as a child process and waits for it to end. Failures are reported through GoogleTest
 * instead of an exception, so the caller goes on with an empty path.
 */
#include "support/TestMedia.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

std::string TestMedia::Make(const TempFolder& folder, const std::string& name, std::vector<std::string> arguments)
{
    const std::string path = folder.Path() + name;
    arguments.insert(arguments.begin(), {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"});
    arguments.push_back(path);
    // The pointers are taken only after the last insertion, since a growing vector would move the
    // strings.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "ffmpeg can't be started (package ffmpeg, scripts/install-deps.sh test)";
        return {};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code exists only after a normal exit, so an end by a signal is checked first and
    // counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "ffmpeg could not make " << name;
        return {};
    }
    return path;
}
