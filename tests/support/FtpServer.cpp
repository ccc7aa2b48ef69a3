#include "support/FtpServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

std::string CommandOutput(const std::string& command)
{
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    return output;
}

}  // namespace

FtpServer::FtpServer(const Options& options)
{
    std::filesystem::create_directory(Root());
    std::vector<std::string> args {"/usr/bin/python3", "-u", TIDEWRIGHT_SOURCE_DIR "/tests/support/ftp_server.py",
        "--root", Root(), "--perm", options.permissions};
    if (!options.user.empty())
        args.insert(args.end(), {"--user", options.user, "--password", options.password});
    if (options.tls)
        args.insert(args.end(), {"--tls", m_folder.Path() + "cert.pem", m_folder.Path() + "key.pem"});
    if (options.stallUploads)
        args.push_back("--stall");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string log = m_folder.Path() + "server.log";
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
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
    m_port = std::atoi(line.c_str());
    if (m_port <= 0)
        throw std::runtime_error("the FTP server gave no port: " + line + TempFolder::Read(log));
}

FtpServer::~FtpServer()
{
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    close(m_output);
}

std::string FtpServer::CertificateFingerprint() const
{
    // "sha256 Fingerprint=AB:CD:..."
    const std::string output =
        CommandOutput("openssl x509 -noout -fingerprint -sha256 -in '" + m_folder.Path() + "cert.pem'");
    const size_t equals = output.find('=');
    if (equals == std::string::npos)
        return {};
    return output.substr(equals + 1, output.find_last_not_of("\r\n") - equals);
}
