#pragma once

// A TCP socket on 127.0.0.1 bound to a port the system picked. With a backlog it listens and
// never accepts: a server that takes connections and never answers. Closed, its port is one
// nobody listens on just now.
class LoopbackPort {
public:
    explicit LoopbackPort(int backlog = 0);
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int Fd() const { return m_fd; }
    int Port() const { return m_port; }
    void Close();

private:
    int m_fd = -1;
    int m_port = 0;
};
