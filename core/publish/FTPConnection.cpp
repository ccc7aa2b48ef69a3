/*
 * Resolves the port to connect to; a negative m_port counts as unset, like 0.
 */
#include "core/publish/FTPConnection.h"

int CFTPConnection::Port() const
{
    if (m_port > 0)
        return m_port;
    return m_kind == kSftp ? 22 : 21;
}
