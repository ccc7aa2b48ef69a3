/*
 * Prepares a folder with keys and a configuration, forks sshd on a free loopback port and waits
 * until its log says that it listens. The constructor picks the account first, because file
 * ownership and the child's identity both depend on it, and then calls Start with a new port for
 * each attempt. An m_pid above 0 marks a child that still has to be stopped and waited for.
 */
#include "support/SshServer.h"

#include "support/LoopbackPort.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

const char kSshd[] = "/usr/sbin/sshd";

// Returns what the command writes to standard output; its exit status is not looked at. If popen
// fails, the loop is skipped, the null pointer never reaches pclose and the result is empty.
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

SshServer::SshServer(const std::string& sftpOptions)
{
    if (access(kSshd, X_OK) != 0)
        throw std::runtime_error("OpenSSH's sshd is missing (package openssh-server, scripts/install-deps.sh)");
    // sshd lets only its own account log on when it runs unprivileged.
    const passwd* account = geteuid() == 0 ? getpwnam("nobody") : getpwuid(geteuid());
    if (!account)
        throw std::runtime_error("no account for the SSH server");
    m_user = account->pw_name;
    m_uid = account->pw_uid;
    m_gid = account->pw_gid;

    const std::string& folder = m_folder.Path();
    for (const char* key : {"hostkey", "userkey"}) {
        const std::string command = "ssh-keygen -q -t ed25519 -N '' -C test -f '" + folder + key + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("ssh-keygen failed");
    }
    m_folder.Write("authorized_keys", TempFolder::Read(folder + "userkey.pub"));
    mkdir((folder + "up").c_str(), 0755);
    if (geteuid() == 0) {
        chmod(folder.c_str(), 0755);
        // The empty name stands for the folder itself. The files were made by root, but sshd runs
        // as the chosen account and must read its host key, which ssh-keygen makes readable by its
        // owner only, and write into "up".
        for (const char* name : {"", "hostkey", "authorized_keys", "up"})
            [[maybe_unused]] const int changed = chown((folder + name).c_str(), m_uid, m_gid);
    }
    // Another process can take the port between its closing and sshd's binding it, so a failed
    // start is tried again with another port.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = LoopbackPort().Port();  // closed again: a port nobody listens on
        if (Start(port, sftpOptions)) {
            m_port = port;
            return;
        }
    }
    throw std::runtime_error("sshd did not start: " + TempFolder::Read(folder + "sshd.log"));
}

bool SshServer::Start(int port, const std::string& sftpOptions)
{
    const std::string& folder = m_folder.Path();
    std::string config = "ListenAddress 127.0.0.1\n"
                         "StrictModes no\n"
                         "UsePAM yes\n"
                         "PasswordAuthentication no\n"
                         "KbdInteractiveAuthentication no\n"
                         "PubkeyAuthentication yes\n"
                         "PrintMotd no\n"
                         "PidFile none\n";
    config += "Subsystem sftp internal-sftp " + sftpOptions + "\n";
    // The forced command runs in place of whatever the client asks for, so it needs the same
    // options as the subsystem line.
    config += "ForceCommand internal-sftp " + sftpOptions + "\n";
    config += "Port " + std::to_string(port) + "\n";
    config += "HostKey " + folder + "hostkey\n";
    config += "AuthorizedKeysFile " + folder + "authorized_keys\n";
    m_folder.Write("sshd_config", config);
    const std::string log = folder + "sshd.log";
    const std::string configPath = folder + "sshd_config";
    const bool dropPrivileges = geteuid() == 0;
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0)
            dup2(out, 2);
        // The order matters: after setuid the process would no longer have the right to change its
        // groups.
        if (dropPrivileges && (setgroups(0, nullptr) != 0 || setgid(m_gid) != 0 || setuid(m_uid) != 0))
            _exit(126);
        // -D keeps sshd in the foreground, so m_pid stays the process to signal and wait for. -e
        // sends its log to standard error, which is the file the parent polls below.
        execl(kSshd, kSshd, "-D", "-e", "-f", configPath.c_str(), static_cast<char*>(nullptr));
        // _exit leaves the forked copy without running the test program's exit handlers or
        // flushing its buffers a second time.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (TempFolder::Read(log).find("Server listening") != std::string::npos)
            return true;
        int status = 0;
        // WNOHANG gives 0 while the child runs. Once it has ended, this call reaps it, and m_pid
        // is cleared so that nobody signals a number the system may have given away again.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
    return false;
}

SshServer::~SshServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

std::string SshServer::HostKeyFingerprint() const
{
    // "256 SHA256:... host (ED25519)"
    const std::string output = CommandOutput("ssh-keygen -l -f '" + m_folder.Path() + "hostkey.pub'");
    // Takes the second word: in "256 SHA256:abc host" the first space is at 3, so start is 4, the
    // next space is at 14 and ten characters are returned. With empty output npos + 1 wraps to 0
    // and the result is empty.
    const size_t start = output.find(' ') + 1;
    return output.substr(start, output.find(' ', start) - start);
}

std::string SshServer::KnownHostsLine() const
{
    // A port goes with the address in brackets in this format. The line break comes from the
    // public key file.
    return "[127.0.0.1]:" + std::to_string(m_port) + " " + TempFolder::Read(m_folder.Path() + "hostkey.pub");
}
