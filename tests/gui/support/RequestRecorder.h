/*
 * Stands in for a web server on the loopback interface. Each new connection gets a handler that
 * notes the requested path, sends an empty 404 and closes, all driven by the Qt event loop, so
 * paths fills only while events are processed.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// Records the paths a web page asks a server on 127.0.0.1 for, and answers each with 404.
class RequestRecorder : public QObject {
public:
    RequestRecorder()
    {
        // Without a port argument the system picks a free one, which Url reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // "GET /a.png HTTP/1.1" splits at the spaces, so word 1 is "/a.png".
                    const QList<QByteArray> words = socket->readAll().split(' ');
                    if (words.size() > 1)
                        paths << QString::fromLatin1(words[1]);
                    socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    QStringList paths;

private:
    QTcpServer m_server;
};
