#pragma once

#include <string>

// How a feed is published: its own upload connection and proxy, kept with the workspace.
struct CFeedPublishing {
    std::string m_ftpServer;
    std::string m_ftpUser;
    std::string m_ftpPassword;
    std::string m_ftpFolder;
    int m_proxyType = -1;
    std::string m_proxy;
    int m_proxyPort = -1;
    int m_saveProxy = 1;
    // How the feed is uploaded (CFTPConnection::Kind), the port (0: the usual one of that kind),
    // an SFTP key file, and the certificate or host key fingerprint the user accepted for the
    // feed's server.
    int m_ftpConnection = 0;
    int m_ftpPort = 0;
    std::string m_ftpKeyFile;
    std::string m_ftpFingerprint;
    // 0 once the user chose to upload the feed without the question about its errors.
    int m_askUploadErrors = 1;
};
