/*
 * Checks how a program start hands a feed file to an instance that is already running, over a
 * local socket. The tests go from the inside out: first the bytes of a message, then a listening
 * instance in this process with raw clients, then the choice of socket name and the takeover of a
 * leftover socket, and last two real processes. Server and clients of the in-process tests share
 * one thread, so waits for a reaction must run the event loop.
 */
#include "gui/app/SingleInstance.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "gui/support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Builds the four-byte big-endian length that precedes a path, so that a test can announce a
// length that doesn't fit the data: Length(10) gives the bytes 0, 0, 0, 10.
QByteArray Length(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

// A folder like the user's runtime folder: only its owner may enter.
class RuntimeFolder {
public:
    RuntimeFolder()
    {
        std::filesystem::create_directories(m_root.Path() + "runtime");
        // A new folder gets its permissions from the process's umask, which often lets others read
        // it, so they are set explicitly.
        std::filesystem::permissions(m_root.Path() + "runtime", std::filesystem::perms::owner_all);
    }
    std::string Path() const { return m_root.Path() + "runtime/"; }
    // A full path, not a bare name: Qt uses it as it stands on Unix, so the tests can also look at
    // the socket as a file.
    QString ServerName() const { return QString::fromStdString(Path()) + QStringLiteral("TidewrightApp"); }

private:
    TempFolder m_root;
};

// The title is what the last test looks for in the restored workspace.
const char kFeed[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Handed</title>"
                     "<link>http://example.org/</link><description>d</description></channel></rss>\n";

}  // namespace

TEST(SingleInstanceTest, MessagesAreOnePathAndNothingElse)
{
    // Slash and letters take one byte each in UTF-8, so this path has exactly kMaxPathBytes bytes.
    // The limit itself is still allowed; the "too long" row announces one byte more.
    const QString longest = QLatin1Char('/') + QString(CSingleInstance::kMaxPathBytes - 1, QLatin1Char('a'));
    // Incomplete means that further bytes could still finish the message, as with 5 of 10
    // announced bytes; Invalid means that no further bytes could help. A length of zero is
    // therefore Invalid at once.
    const struct {
        const char* name;
        QByteArray data;
        CSingleInstance::Decoded expected;
    } cases[] = {
        {"path", CSingleInstance::EncodeMessage(QStringLiteral("/feeds/a b.xml")), CSingleInstance::Decoded::Complete},
        {"longest path", CSingleInstance::EncodeMessage(longest), CSingleInstance::Decoded::Complete},
        {"umlaut", CSingleInstance::EncodeMessage(QStringLiteral("/feeds/Übersicht.xml")),
            CSingleInstance::Decoded::Complete},
        {"part of the length", QByteArray("\0\0", 2), CSingleInstance::Decoded::Incomplete},
        {"part of the path", Length(10) + "/feed", CSingleInstance::Decoded::Incomplete},
        {"empty", Length(0), CSingleInstance::Decoded::Invalid},
        {"too long", Length(CSingleInstance::kMaxPathBytes + 1), CSingleInstance::Decoded::Invalid},
        {"bytes after the path", CSingleInstance::EncodeMessage(QStringLiteral("/a.xml")) + "x",
            CSingleInstance::Decoded::Invalid},
        {"relative", CSingleInstance::EncodeMessage(QStringLiteral("a.xml")), CSingleInstance::Decoded::Invalid},
        {"line break", CSingleInstance::EncodeMessage(QStringLiteral("/a\nrm -rf")), CSingleInstance::Decoded::Invalid},
        {"not UTF-8", Length(3) + "/\xff\xfe", CSingleInstance::Decoded::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString path;
        EXPECT_EQ(CSingleInstance::DecodeMessage(c.data, path), c.expected);
        if (c.expected == CSingleInstance::Decoded::Complete) {
            // Encoding the decoded path again must give the same bytes, which checks the path
            // without a column for it in the table.
            EXPECT_EQ(CSingleInstance::EncodeMessage(path), c.data);
        }
    }
}

TEST(SingleInstanceTest, FirstInstanceAnswersAWellFormedHandOverOnly)
{
    RuntimeFolder runtime;
    CSingleInstance first;
    // True from Start doesn't prove that a socket exists, since a start without a server name
    // returns it too. That is why IsListening is asked separately.
    ASSERT_TRUE(first.Start(QString(), runtime.ServerName()));
    ASSERT_TRUE(first.IsListening());
    // Only the user may reach the socket.
    const auto perms = std::filesystem::status(runtime.ServerName().toStdString()).permissions();
    EXPECT_EQ(
        perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
    // The spy counts only signals emitted after its creation, so it must exist before the first
    // client connects.
    QSignalSpy received(&first, &CSingleInstance::FileReceived);

    // An empty path, a length with no path behind it, and a complete message with a relative path.
    // Each must end in a closed connection without an answer.
    for (const QByteArray& bad : {Length(0), Length(100000), CSingleInstance::EncodeMessage(QStringLiteral("x.xml"))}) {
        QLocalSocket client;
        client.connectToServer(runtime.ServerName());
        // This may block although the server shares the thread: the system completes the
        // connection before the server accepts it.
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(bad);
        client.flush();
        // The instance can read and hang up only while the event loop runs, which qWaitFor
        // provides.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
        EXPECT_EQ(client.readAll(), QByteArray());
    }
    EXPECT_EQ(received.count(), 0);

    QLocalSocket client;
    client.connectToServer(runtime.ServerName());
    ASSERT_TRUE(client.waitForConnected(1000));
    client.write(CSingleInstance::EncodeMessage(QStringLiteral("/feeds/news.xml")));
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 5000));
    EXPECT_EQ(received[0][0].toString(), QStringLiteral("/feeds/news.xml"));
    // The signal may come before the answer has reached the client, so the answer gets a wait of
    // its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.bytesAvailable() > 0; }, 5000));
    EXPECT_EQ(client.readAll(), QByteArray("1"));
}

// Without a runtime folder every display or session of the user gets a folder of its own that
// only the user may enter: a start on another display finds no instance to hand its file to.
TEST(SingleInstanceTest, WithoutARuntimeFolderEachDisplayHasItsOwnPrivateSocket)
{
    TempFolder temp;
    // Drops the trailing slash, so that the prefixes compared below contain just one.
    const QString base = QString::fromStdString(temp.Path()).chopped(1);
    const QString first = CSingleInstance::ServerNameWithout(base, QStringLiteral(":0"));
    const QString second = CSingleInstance::ServerNameWithout(base, QStringLiteral(":1"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(base + QStringLiteral("/tidewright-")));
    EXPECT_TRUE(first.endsWith(QStringLiteral("/TidewrightApp")));
    // A session name can't lead out of the temporary folder.
    EXPECT_TRUE(CSingleInstance::ServerNameWithout(base, QStringLiteral("../x"))
                    .startsWith(base + QStringLiteral("/tidewright-")));

    const std::string folder = QFileInfo(first).absolutePath().toStdString();
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(std::filesystem::status(folder).permissions() & others, std::filesystem::perms::none);
    // A folder of this user left open to others is closed before use.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    // The same session must give the same name again, or a second start on that display would not
    // find the first.
    EXPECT_EQ(CSingleInstance::ServerNameWithout(base, QStringLiteral(":0")), first);
    EXPECT_EQ(std::filesystem::status(folder).permissions() & others, std::filesystem::perms::none);

    CSingleInstance onFirst;
    CSingleInstance onSecond;
    // Both instances live at the same time, so this holds only if the two names lead to separate
    // sockets.
    EXPECT_TRUE(onFirst.Start(QString(), first));
    EXPECT_TRUE(onSecond.Start(QString(), second));
    EXPECT_TRUE(onFirst.IsListening());
    EXPECT_TRUE(onSecond.IsListening());

    // A folder someone else made first is not used; the program then runs on its own.
    if (geteuid() == 0) {
        // The first call creates the folder for this user; giving it to another user id, which
        // takes root, makes it a foreign one for the next call.
        const QString taken = CSingleInstance::ServerNameWithout(base, QStringLiteral(":9"));
        const std::string takenFolder = QFileInfo(taken).absolutePath().toStdString();
        ASSERT_EQ(::chown(takenFolder.c_str(), 65534, 65534), 0);
        EXPECT_EQ(CSingleInstance::ServerNameWithout(base, QStringLiteral(":9")), QString());
        CSingleInstance alone;
        // An empty server name is no failure: Start still returns true, but nothing listens.
        EXPECT_TRUE(alone.Start(QString(), QString()));
        EXPECT_FALSE(alone.IsListening());
    }
}

TEST(SingleInstanceTest, SocketLeftByACrashedRunIsTakenOver)
{
    RuntimeFolder runtime;
    const std::string path = runtime.ServerName().toStdString();
    // A bound socket that nobody listens on any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A path too long for sun_path would be cut off here; the check for the file below would then
    // fail.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // Closing the descriptor doesn't remove the file, which would keep a plain bind to the same
    // path from succeeding.
    ASSERT_TRUE(std::filesystem::exists(path));

    CSingleInstance instance;
    EXPECT_TRUE(instance.Start(QString(), runtime.ServerName()));
    EXPECT_TRUE(instance.IsListening());
}

// The real program, twice: the second start hands its file to the first and ends at once; a
// start without a file changes nothing. The first instance answers every question itself
// (unattended) and saves its workspace when it is terminated, which shows what it opened.
TEST(SingleInstanceTest, SecondStartHandsItsFileToTheRunningProgram)
{
    ProgramRun run;
    const std::string handed = run.Root().Write("feeds/handed.xml", kFeed);

    QProcess first;
    ASSERT_TRUE(run.Start(first, {}));
    // The second start must wait for the socket, or it could find nobody to hand its file to.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(run.SocketPath()); }, 60000));

    for (const QStringList& arguments : {QStringList {QString::fromStdString(handed)}, QStringList {}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess second;
        ASSERT_TRUE(run.Start(second, arguments));
        ASSERT_TRUE(second.waitForFinished(15000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
    }

    first.terminate();
    // The workspace must be completely written before it is read below.
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);

    // The handed-over feed, nothing else: the first start's own feed was never edited, so it was
    // never saved either.
    ScriptedPrompts prompts;
    CMasterConfig config;
    CAppLog log;
    CAppContext context;
    context.m_userDataFolder = run.DataFolder();
    context.m_pPrompts = &prompts;
    context.m_pLog = &log;
    CWorkspace workspace(context);
    // Restoring goes in two steps: BeginRestore takes the saved configuration, then each pending
    // entry is read and handed back under its index.
    workspace.BeginRestore(config.Load(context.m_userDataFolder + CMasterConfig::kFileName, context));
    for (const auto& [index, entry] : workspace.PendingEntries())
        workspace.Restored(index, CWorkspace::ReadEntry(context, entry));
    // A multiset keeps duplicates, so a feed opened twice would show up as two titles.
    std::multiset<std::string> titles;
    for (int index : workspace.LiveFeedIndexes())
        titles.insert(workspace.LiveFeed(index)->m_channel.m_title);
    EXPECT_EQ(titles, (std::multiset<std::string> {"Handed"}));
    EXPECT_TRUE(prompts.Log().empty());
}
