#pragma once

#include <string>

// Where and how a file is uploaded: the server, the log-on, the kind of connection and the
// proxy. The upload dialog fills it from its fields, the command-line tool from its arguments.
struct CFTPConnection {
    // Stored as these numbers in the configuration (FTPConnection).
    enum Kind {
        kFtpActive = 0,  // plain FTP, the server connects back for the data (the original way)
        kFtpPassive = 1,  // plain FTP, the client opens the data connection
        kFtps = 2,  // FTP with explicit TLS (AUTH TLS) on control and data, passive
        kSftp = 3,  // SSH file transfer
    };
    // The proxy types of the configuration (ProxyType).
    enum ProxyType {
        kProxySystem = 0,  // the proxy variables of the environment (ftp_proxy, all_proxy, no_proxy)
        kProxyNone = 1,
        kProxyGiven = 2,  // m_proxy
    };

    static constexpr long kLogOnTimeoutMs = 15000;
    static constexpr long kIdleSeconds = 60;

    int m_kind = kFtpActive;
    std::string m_server;  // host name or address, without scheme or port
    int m_port = 0;  // 0: the kind's usual port
    std::string m_user;  // empty: an anonymous log-on; no password is sent then
    std::string m_password;  // never logged or shown; SFTP: also the passphrase of the key file
    std::string m_keyFile;  // SFTP: a private key to log on with; optional
    // The certificate (FTPS, SHA-256 as "AB:CD:...") or host key (SFTP, "SHA256:...") the user
    // accepted for this server although nothing vouches for it. FTPS then accepts exactly that
    // certificate and no other.
    std::string m_fingerprint;
    std::string m_knownHostsFile;  // SFTP: empty means ~/.ssh/known_hosts
    int m_proxyType = kProxySystem;
    std::string m_proxy;  // "host" or "host:port", with kProxyGiven
    long m_logOnTimeoutMs = kLogOnTimeoutMs;  // connecting and logging on together
    // How long the server may take no data (below 1 byte a second) or leave a command unanswered
    // before the transfer is given up as timed out.
    long m_idleSeconds = kIdleSeconds;

    // m_port, or 21 (22 for SFTP) when it is 0.
    int Port() const;
};
