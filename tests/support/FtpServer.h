#pragma once

#include "support/SpawnedServer.h"
#include "support/TempFolder.h"

#include <optional>
#include <string>

// pyftpdlib on 127.0.0.1 (tests/support/ftp_server.py), serving a fresh folder; stopped with the
// object. It binds port 0 and reports the port the system gave it, so parallel tests never race.
class FtpServer {
public:
    struct Options {
        std::string user;  // empty: anonymous log-ons, which may write
        std::string password;
        std::string permissions = "elradfmwMT";  // pyftpdlib's; without "f" the server refuses renames
        bool tls = false;  // explicit TLS required on both connections, self-signed certificate
        bool stallUploads = false;  // takes an upload's data connection and never reads from it
    };

    explicit FtpServer(const Options& options);
    FtpServer() : FtpServer(Options {}) {}

    int Port() const { return m_port; }
    // The folder the server shows as "/", ending in "/".
    std::string Root() const { return m_folder.Path() + "root/"; }
    // The SHA-256 fingerprint of the TLS certificate as openssl prints it ("AB:CD:...").
    std::string CertificateFingerprint() const;

private:
    TempFolder m_folder;
    std::optional<SpawnedServer> m_server;
    int m_port = 0;
};
