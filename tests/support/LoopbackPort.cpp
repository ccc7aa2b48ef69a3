/*
 * Binds a socket to port 0 on the loopback address and asks the system which port it got.
 */
#include "support/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

LoopbackPort::LoopbackPort(int backlog)
{
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || (backlog > 0 && listen(m_fd, backlog) != 0)) {
        // The destructor doesn't run when a constructor throws, so the socket is closed here.
        Close();
        throw std::runtime_error("no loopback port");
    }
    m_port = ntohs(address.sin_port);
}

LoopbackPort::~LoopbackPort()
{
    Close();
}

void LoopbackPort::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    // Makes a second Close, such as the destructor's, do nothing.
    m_fd = -1;
}
