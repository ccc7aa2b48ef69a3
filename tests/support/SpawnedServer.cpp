/*
 * Starts a child process with its standard output joined to a pipe. The constructor blocks until a
 * whole line, or the end of the output, has come through; the destructor stops and reaps the child
 * before it closes the pipe.
 */
#include "support/SpawnedServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

extern char** environ;

SpawnedServer::SpawnedServer(const std::vector<std::string>& args, const std::string& errorLog)
{
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, 2, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go: while it is open, the read below would never
    // see the end of the output if the child exits without a line break.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        throw std::runtime_error(args[0] + " did not start");
    }
    m_output = output[0];
    char c = 0;
    while (m_firstLine.find('\n') == std::string::npos && read(m_output, &c, 1) == 1)
        m_firstLine += c;
}

SpawnedServer::~SpawnedServer()
{
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    close(m_output);
}
