#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running instance per user. The first start listens on a local socket in the user's
// runtime folder, accessible to the user only; a later start connects, hands over its file and
// ends. A socket file left behind by a crashed run is taken over. Without a runtime folder the
// socket lies in a private folder of the user per display or session, so that a start on another
// display never hands its file to a window the user can't see there.
//
// On the wire a hand-over is one message: the length of the path in 4 bytes (big-endian),
// then the absolute path in UTF-8, at most kMaxPathBytes. The receiver answers with one byte
// once it has taken the path; anything else (other users, longer or malformed messages, bytes
// after the path) is dropped unanswered.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kInstanceName = "TidewrightApp";
    static constexpr int kMaxPathBytes = 4096;
    static constexpr int kConnectTimeoutMs = 1000;
    static constexpr int kAnswerTimeoutMs = 3000;
    static constexpr int kIdleTimeoutMs = 5000;

    enum class Decoded { Incomplete, Complete, Invalid };

    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The socket's path: the user's runtime folder ($XDG_RUNTIME_DIR) followed by
    // "/TidewrightApp"; without one, ServerNameWithout for the current display or session.
    static QString DefaultServerName();
    // The socket's path without a runtime folder: in "tidewright-<uid>-<session>" in the
    // temporary folder, made only the user's; the session is the Wayland or X display, else the
    // login session. Empty when that folder belongs to someone else or can't be made private:
    // the program then runs without taking hand-overs.
    static QString ServerNameWithout(const QString& tempFolder, const QString& session);
    // $WAYLAND_DISPLAY, else $DISPLAY, else $XDG_SESSION_ID, else "default".
    static QString SessionName();

    // True when this is the first instance; it then listens (unless the server name is empty).
    // False when another instance runs: a non-empty file has been handed to it, and this process
    // is to end.
    bool Start(const QString& fileToHandOver, const QString& serverName = DefaultServerName());
    bool IsListening() const;

    static QByteArray EncodeMessage(const QString& path);
    // Reads one message from the bytes received so far.
    static Decoded DecodeMessage(const QByteArray& data, QString& path);

signals:
    // An absolute path handed over by another start of the program.
    void FileReceived(const QString& path);

private:
    static bool HandOver(QLocalSocket& socket, const QString& file);
    void OnNewConnection();
    void Receive(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};
