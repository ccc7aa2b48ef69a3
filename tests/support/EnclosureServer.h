#pragma once

#include "support/SpawnedServer.h"
#include "support/TempFolder.h"

#include <optional>
#include <string>

// tests/support/enclosure_server.py on 127.0.0.1: web servers of every kind an enclosure check
// meets, one behind each path (see the script). Stopped with the object. It binds port 0 and
// reports the port the system gave it, so parallel tests never race for one.
class EnclosureServer {
public:
    EnclosureServer();

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // The same paths over TLS, with a self-signed certificate that nothing vouches for.
    std::string TlsUrl(const std::string& path) const
    {
        return "https://127.0.0.1:" + std::to_string(m_tlsPort) + path;
    }
    // The requests served so far, a line each: "HEAD /episode.mp3 None", "GET /x bytes=0-0".
    std::string Requests() const;

private:
    TempFolder m_folder;
    std::optional<SpawnedServer> m_server;
    int m_port = 0;
    int m_tlsPort = 0;
};
