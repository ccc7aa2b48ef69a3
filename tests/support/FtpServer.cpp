/*
 * Turns the options into arguments for the Python FTP script, starts it and reads its port from
 * the first line it prints. The served folder lies beside the log and the certificate files, so
 * clients don't see those.
 */
#include "support/FtpServer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

std::string CommandOutput(const std::string& command)
{
    // When popen fails the pipe is null: the loop is skipped and the output stays empty.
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
    // The folder has to exist before the script starts, which gets it as --root.
    std::filesystem::create_directory(Root());
    std::vector<std::string> args {"/usr/bin/python3", "-u", TIDEWRIGHT_SOURCE_DIR "/tests/support/ftp_server.py",
        "--root", Root(), "--perm", options.permissions};
    // A password without a user is ignored.
    if (!options.user.empty())
        args.insert(args.end(), {"--user", options.user, "--password", options.password});
    if (options.tls)
        args.insert(args.end(), {"--tls", m_folder.Path() + "cert.pem", m_folder.Path() + "key.pem"});
    if (options.stallUploads)
        args.push_back("--stall");
    const std::string log = m_folder.Path() + "server.log";
    m_server.emplace(args, log);
    m_port = std::atoi(m_server->FirstLine().c_str());
    if (m_port <= 0)
        throw std::runtime_error("the FTP server gave no port: " + m_server->FirstLine() + TempFolder::Read(log));
}

std::string FtpServer::CertificateFingerprint() const
{
    // "sha256 Fingerprint=AB:CD:..."
    const std::string output =
        CommandOutput("openssl x509 -noout -fingerprint -sha256 -in '" + m_folder.Path() + "cert.pem'");
    const size_t equals = output.find('=');
    if (equals == std::string::npos)
        return {};
    // The count drops the line break: in "sha256 Fingerprint=AB:CD\n" the '=' is at 18 and the
    // last D at 23, which leaves 5 characters.
    return output.substr(equals + 1, output.find_last_not_of("\r\n") - equals);
}
