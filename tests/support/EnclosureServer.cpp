/*
 * Runs the Python script in a temporary folder and takes both ports from the first line it prints.
 */
#include "support/EnclosureServer.h"

#include <cstdlib>
#include <stdexcept>

EnclosureServer::EnclosureServer()
{
    const std::string script = TIDEWRIGHT_SOURCE_DIR "/tests/support/enclosure_server.py";
    const std::string log = m_folder.Path() + "requests.log";
    m_server.emplace(std::vector<std::string> {"/usr/bin/python3", "-u", script, m_folder.Path()}, log);
    // "PORT TLSPORT"
    const std::string& line = m_server->FirstLine();
    char* end = nullptr;
    // strtol leaves end behind the first number, so "8080 8443" gives 8080, then 8443; a missing
    // number reads as 0 and throws below.
    m_port = static_cast<int>(std::strtol(line.c_str(), &end, 10));
    m_tlsPort = static_cast<int>(std::strtol(end, nullptr, 10));
    if (m_port <= 0 || m_tlsPort <= 0)
        throw std::runtime_error("the enclosure server gave no port: " + line + TempFolder::Read(log));
}

std::string EnclosureServer::Requests() const
{
    return TempFolder::Read(m_folder.Path() + "requests.log");
}
