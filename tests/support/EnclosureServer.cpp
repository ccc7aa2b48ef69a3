#include "support/EnclosureServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

EnclosureServer::EnclosureServer()
{
    const std::string script = TIDEWRIGHT_SOURCE_DIR "/tests/support/enclosure_server.py";
    const char* argv[] = {"/usr/bin/python3", "-u", script.c_str(), m_folder.Path().c_str(), nullptr};
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string log = m_folder.Path() + "requests.log";
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        throw std::runtime_error("python3 did not start");
    }
    // The read end stays open while the server runs: a write into a closed pipe would end it.
    m_output = output[0];
    std::string line;
    char c = 0;
    while (line.find('\n') == std::string::npos && read(m_output, &c, 1) == 1)
        line += c;
    // "PORT TLSPORT"
    char* end = nullptr;
    m_port = static_cast<int>(std::strtol(line.c_str(), &end, 10));
    m_tlsPort = static_cast<int>(std::strtol(end, nullptr, 10));
    if (m_port <= 0 || m_tlsPort <= 0)
        throw std::runtime_error("the enclosure server gave no port: " + line + TempFolder::Read(log));
}

EnclosureServer::~EnclosureServer()
{
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    close(m_output);
}

std::string EnclosureServer::Requests() const
{
    return TempFolder::Read(m_folder.Path() + "requests.log");
}
