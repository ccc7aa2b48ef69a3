#pragma once

#include "support/TempFolder.h"

#include <sys/types.h>

#include <string>

// OpenSSH's sshd on 127.0.0.1 for SFTP tests, with its own configuration, a throw-away host key
// and one account that logs on with a key made for the test (authorized in a file of the test's
// folder, never in a home folder). It runs unprivileged: as the current user, or as "nobody" when
// the tests run as root. Stopped with the object.
class SshServer {
public:
    // sftpOptions: what the SFTP server is started with, such as "-P rename" to refuse renames.
    explicit SshServer(const std::string& sftpOptions = {});
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    int Port() const { return m_port; }
    // The account to log on as, and its private key (no passphrase).
    const std::string& User() const { return m_user; }
    std::string KeyFile() const { return m_folder.Path() + "userkey"; }
    // A folder the account may write into, ending in "/".
    std::string UploadFolder() const { return m_folder.Path() + "up/"; }
    // The host key as ssh-keygen -l shows it: "SHA256:...".
    std::string HostKeyFingerprint() const;
    // The host key as a line of a known-hosts file.
    std::string KnownHostsLine() const;

private:
    bool Start(int port, const std::string& sftpOptions);

    TempFolder m_folder;
    std::string m_user;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    pid_t m_pid = 0;
    int m_port = 0;
};
