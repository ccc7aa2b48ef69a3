#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A server program a test starts on 127.0.0.1, stopped (SIGTERM, then waited for) with the
// object. The first line it writes to standard output is read at the start: the servers name
// there the port the system gave them, so parallel tests never race for one.
class SpawnedServer {
public:
    // Starts args[0] with args; its standard error goes to errorLog ("/dev/null" for nowhere).
    SpawnedServer(const std::vector<std::string>& args, const std::string& errorLog);
    ~SpawnedServer();
    SpawnedServer(const SpawnedServer&) = delete;
    SpawnedServer& operator=(const SpawnedServer&) = delete;

    // The first line the server wrote, with its line break; what there was when it ended first.
    const std::string& FirstLine() const { return m_firstLine; }

private:
    pid_t m_pid = 0;
    // The read end stays open while the server runs: a write into a closed pipe would end it.
    int m_output = -1;
    std::string m_firstLine;
};
