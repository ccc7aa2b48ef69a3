/*
 * Lets a second start pass its file to the running program over a local socket. Start either
 * connects to a live instance and hands over, or becomes the server itself. On the server's side
 * OnNewConnection checks who is calling, and Receive gathers bytes until DecodeMessage finds a
 * full message, then answers and emits FileReceived. A message is a four-byte length followed by
 * the path in UTF-8.
 */
#include "gui/app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLengthBytes = 4;
constexpr char kAnswer = '1';
// Bytes received so far are kept on the socket itself, so they vanish with the connection.
constexpr const char* kBufferProperty = "handOverBuffer";

// A peer of another user can't reach the socket through its permissions; checked again here
// because the path is acted upon.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    // The kernel fills this in, not the peer. A missing descriptor or a failed query counts as
    // another user.
    ucred credentials {};
    socklen_t size = sizeof credentials;
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor < 0 || getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
}

}  // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::DefaultServerName()
{
    // Without the variable Qt would fall back to one folder shared by every session of the user.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return ServerNameWithout(QDir::tempPath(), SessionName());
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/')
        + QLatin1String(kInstanceName);
}

QString CSingleInstance::SessionName()
{
    // The first variable that isn't empty wins, so the display comes before the session id.
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_ID"}) {
        QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("default");
}

// An empty result means no usable folder; Start then lets the program run without a server.
QString CSingleInstance::ServerNameWithout(const QString& tempFolder, const QString& session)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString tag = session;
    // A slash in the name would otherwise add folder levels. With session ":0", user 1000 and
    // "/tmp" the folder becomes "/tmp/tidewright-1000-_0".
    tag.replace(unsafe, QStringLiteral("_"));
    const uid_t user = geteuid();
    const QString folder = QStringLiteral("%1/tidewright-%2-%3").arg(tempFolder).arg(user).arg(tag);
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    // Another user may have made the folder first, in a folder everyone can write to: only a
    // real folder of this user that no one else can enter is used.
    struct stat status {};
    // lstat doesn't follow a symbolic link, so a link put in the folder's place fails the S_ISDIR
    // test.
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != user)
        return {};
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(path.constData(), S_IRWXU) != 0)
        return {};
    return folder + QLatin1Char('/') + QLatin1String(kInstanceName);
}

bool CSingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

QByteArray CSingleInstance::EncodeMessage(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    QByteArray message(kLengthBytes, '\0');
    // Big-endian, as DecodeMessage reads it: "/a.xml" is sent as 0, 0, 0, 6 and then its six
    // bytes.
    qToBigEndian(static_cast<quint32>(bytes.size()), message.data());
    return message + bytes;
}

CSingleInstance::Decoded CSingleInstance::DecodeMessage(const QByteArray& data, QString& path)
{
    if (data.size() < kLengthBytes)
        return Decoded::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(data.constData());
    // Checked before waiting for the rest, so an oversized length is refused at once instead of
    // being collected.
    if (length == 0 || length > static_cast<quint32>(kMaxPathBytes))
        return Decoded::Invalid;
    // With a length of 6 the total is 10: nine bytes are Incomplete, ten are decoded, eleven are
    // Invalid.
    const qsizetype total = kLengthBytes + static_cast<qsizetype>(length);
    if (data.size() < total)
        return Decoded::Incomplete;
    if (data.size() > total)
        return Decoded::Invalid;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data.mid(kLengthBytes));
    // Malformed UTF-8 still yields text with replacement characters, so the error has to be asked
    // for. Only absolute paths pass, since the two processes may have different working folders.
    if (decoder.hasError() || !text.startsWith(QLatin1Char('/')))
        return Decoded::Invalid;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return Decoded::Invalid;
    }
    path = text;
    return Decoded::Complete;
}

// The result is false in every case, because Start returns it to say that this process shouldn't
// go on. The answer is waited for but not read.
bool CSingleInstance::HandOver(QLocalSocket& socket, const QString& file)
{
    if (!file.isEmpty()) {
        socket.write(EncodeMessage(file));
        if (socket.waitForBytesWritten(kAnswerTimeoutMs))
            socket.waitForReadyRead(kAnswerTimeoutMs);
    }
    socket.disconnectFromServer();
    return false;
}

// True means that the caller goes on as the running program, with or without a server; false means
// that another instance was reached.
bool CSingleInstance::Start(const QString& fileToHandOver, const QString& serverName)
{
    if (serverName.isEmpty())
        return true;
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(kConnectTimeoutMs))
        return HandOver(probe, fileToHandOver);

    m_server = new QLocalServer(this);
    // Has to be set before listen, which creates the socket with these permissions.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName) && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Either a live instance that started a moment ago, or the socket file of a crashed run.
        QLocalSocket again;
        again.connectToServer(serverName);
        if (again.waitForConnected(kConnectTimeoutMs))
            return HandOver(again, fileToHandOver);
        // Reached only after a second failed connection: removing the socket file of a live
        // instance would cut it off from later starts.
        QLocalServer::removeServer(serverName);
        m_server->listen(serverName);
    }
    // Without a server the program still runs; it just can't receive hand-overs.
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    return true;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Connected before the peer check, so that a refused socket is freed as well once abort
        // disconnects it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // Runs from the moment of acceptance, and arriving data doesn't extend it. The socket is
        // the timer's context, so nothing fires after it is deleted.
        QTimer::singleShot(kIdleTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
        // Data that came before readyRead was connected gives no signal of its own.
        if (socket->bytesAvailable() > 0)
            Receive(socket);
    }
}

void CSingleInstance::Receive(QLocalSocket* socket)
{
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    // Never more than one message's worth, however much the peer sends.
    const qint64 room = kLengthBytes + kMaxPathBytes + 1 - buffer.size();
    // The one byte beyond the largest message lets DecodeMessage notice a surplus even at full
    // length.
    buffer += socket->read(room);
    QString path;
    switch (DecodeMessage(buffer, path)) {
    case Decoded::Incomplete:
        socket->setProperty(kBufferProperty, buffer);
        return;
    case Decoded::Invalid:
        socket->abort();
        return;
    case Decoded::Complete:
        break;
    }
    socket->setProperty(kBufferProperty, QVariant());
    socket->write(QByteArray(1, kAnswer));
    socket->flush();
    socket->disconnectFromServer();
    // Emitted last, so the sender has its answer before the receivers start working on the path.
    emit FileReceived(path);
}
