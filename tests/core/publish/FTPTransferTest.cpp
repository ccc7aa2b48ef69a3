/*
 * Checks uploads over FTP, FTPS and SFTP against real servers started on the loopback address,
 * comparing the reported result and events with the files that end up in the server's folder. A
 * transfer is built from a connection, a local and a remote path, then started and waited for;
 * events arrive through a callback in between. The data goes to a temporary name beside the target
 * and is renamed at the end, so the tests look for an untouched old file and for leftovers after
 * each kind of failure. Unusable input is expected to be refused before a connection is made.
 */
#include "core/publish/FTPTransfer.h"
#include "core/app/AppContext.h"
#include "core/app/LanguageTexts.h"
#include "support/FtpServer.h"
#include "support/LoopbackPort.h"
#include "support/SshServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Event = CFTPTransfer::Event;
using Result = CFTPTransfer::Result;

// The text under a key as the tests expect it in messages, so that they need not repeat each
// wording.
std::string German(int key)
{
    return std::string(CLanguageTexts::German(key));
}

// A transfer run to its end, with everything it reported.
struct Upload {
    Result result;
    std::vector<Event> events;

    // Returns when the transfer has ended, so result and events are complete and can be read
    // freely. The transfer and its callback, which refers to this object, are gone by then; that
    // is why an Upload may be assigned to later, as several tests do.
    Upload(const CFTPConnection& connection, const std::string& local, const std::string& remote,
        bool abortOnFirstBlock = false)
    {
        CFTPTransfer transfer(connection, local, remote);
        transfer.Start([&](const Event& event) {
            events.push_back(event);
            // The first percentage shows that data is flowing, so the abort strikes in the middle
            // of the upload. It is called from within the transfer's own callback, and again if
            // further percentages follow.
            if (abortOnFirstBlock && event.m_kind == Event::kPercentage)
                transfer.Abort();
        });
        result = transfer.Wait();
    }

    // The statuses in order, as "key detail".
    std::vector<std::string> Statuses() const
    {
        std::vector<std::string> statuses;
        for (const Event& event : events) {
            if (event.m_kind == Event::kStatus)
                statuses.push_back(
                    std::to_string(event.m_textKey) + (event.m_detail.empty() ? "" : " ") + event.m_detail);
            else if (event.m_kind == Event::kLoggedOn)
                statuses.push_back("logged on");
        }
        return statuses;
    }
};

class FTPTransferTest : public testing::Test {
protected:
    // Matches the user and password that most servers here are started with. Switching the proxy
    // off keeps one set in the environment out of these tests.
    CFTPConnection Connection(const FtpServer& server, int kind = CFTPConnection::kFtpPassive) const
    {
        CFTPConnection connection;
        connection.m_kind = kind;
        connection.m_server = "127.0.0.1";
        connection.m_port = server.Port();
        connection.m_user = "anna";
        connection.m_password = "Geheim&1";
        connection.m_proxyType = CFTPConnection::kProxyNone;
        return connection;
    }

    // Returns the path of the written file. Writing the same name again replaces the content
    // behind a path handed out earlier.
    std::string Local(const std::string& name, const std::string& content) const
    {
        return m_local.Write(name, content);
    }

    // 7919 leaves 15 when divided by 26, so the text runs a, p, e, t and so on and repeats after
    // 26 bytes. Blocks whose size is a power of two never fit that period, so swapped blocks
    // change the text.
    static std::string Big(size_t size)
    {
        std::string text(size, '\0');
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + (i * 7919) % 26);
        return text;
    }

    TempFolder m_local;
    // Supplies the language in which ErrorText words its messages.
    CAppContext m_context;
};

TEST_F(FTPTransferTest, RemotePathOfAFileInATargetFolder)
{
    // Exactly one slash joins folder and name, whether or not the folder ends in one, and an empty
    // folder means the root.
    EXPECT_EQ(CFTPTransfer::RemotePath("/html", "feed.xml"), "/html/feed.xml");
    EXPECT_EQ(CFTPTransfer::RemotePath("/html/", "feed.xml"), "/html/feed.xml");
    EXPECT_EQ(CFTPTransfer::RemotePath("", "feed.xml"), "/feed.xml");
    EXPECT_EQ(CFTPTransfer::RemotePath("/", "pics/a.gif"), "/pics/a.gif");
}

TEST_F(FTPTransferTest, FilesArriveInFoldersThatDidNotExistActiveAndPassive)
{
    // A short text, a file of 300 KiB and an empty one, which has no data to send but must still
    // arrive.
    const std::string feed = Local("feed.xml", "<rss version=\"2.0\"/>");
    const std::string picture = Local("a.gif", Big(300 * 1024));
    const std::string empty = Local("leer.txt", "");
    for (const int kind : {CFTPConnection::kFtpActive, CFTPConnection::kFtpPassive}) {
        SCOPED_TRACE(kind);
        // A new server for each mode starts with an empty folder, so the second round has to
        // create the folders again.
        const FtpServer server({"anna", "Geheim&1"});
        const CFTPConnection connection = Connection(server, kind);

        const Upload first(connection, feed, "/html/neu/feed.xml");
        EXPECT_EQ(first.result.m_outcome, Result::kSent) << first.result.ErrorText(m_context);
        // Backslashes from a Windows image path become slashes.
        EXPECT_EQ(Upload(connection, picture, "\\html\\neu\\pics\\a.gif").result.m_outcome, Result::kSent);
        EXPECT_EQ(Upload(connection, empty, "/html/neu/leer.txt").result.m_outcome, Result::kSent);

        // The exact list also proves that no temporary file is left beside the three.
        EXPECT_EQ(TempFolder::FilesBelow(server.Root()),
            (std::vector<std::string> {"html/neu/feed.xml", "html/neu/leer.txt", "html/neu/pics/a.gif"}));
        EXPECT_EQ(TempFolder::Read(server.Root() + "html/neu/feed.xml"), TempFolder::Read(feed));
        EXPECT_EQ(TempFolder::Read(server.Root() + "html/neu/pics/a.gif"), TempFolder::Read(picture));
        EXPECT_EQ(fs::file_size(server.Root() + "html/neu/leer.txt"), 0u);

        // The messages up to the log-on name the server; the two after it come without a detail.
        EXPECT_EQ(first.Statuses(),
            (std::vector<std::string> {"39014 127.0.0.1", "39015 127.0.0.1", "39016 127.0.0.1", "39007 127.0.0.1",
                "logged on", "39021", "39023"}));
        ASSERT_FALSE(first.events.empty());
        // The end is reported last, so a listener can stop at it.
        EXPECT_EQ(first.events.back().m_kind, Event::kFinished);
    }
}

TEST_F(FTPTransferTest, ProgressCountsUpToTheWholeFile)
{
    const FtpServer server({"anna", "Geheim&1"});
    // At 8 MiB the file is large enough to be reported in several steps.
    const Upload run(Connection(server), Local("gross.bin", Big(8 * 1024 * 1024)), "/gross.bin");
    ASSERT_EQ(run.result.m_outcome, Result::kSent);
    std::vector<int> percentages;
    for (const Event& event : run.events) {
        if (event.m_kind == Event::kPercentage)
            percentages.push_back(event.m_percent);
    }
    ASSERT_FALSE(percentages.empty());
    EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
    // Sorted and without equal neighbours means that the values strictly rise.
    EXPECT_EQ(std::adjacent_find(percentages.begin(), percentages.end()), percentages.end()) << "only on change";
    EXPECT_EQ(percentages.back(), 100);
}

TEST_F(FTPTransferTest, WrongPasswordGivesTheServersResponseAndNoPassword)
{
    // The server expects another password than the one Connection sends.
    const FtpServer server({"anna", "richtig"});
    const Upload run(Connection(server), Local("feed.xml", "x"), "/feed.xml");

    EXPECT_EQ(run.result.m_outcome, Result::kFailed);
    EXPECT_EQ(run.result.m_textKey, 39031);
    EXPECT_EQ(run.result.m_detail, "530 Authentication failed.");
    EXPECT_EQ(
        run.result.ErrorText(m_context), "Ein Fehler trat beim Verbinden zum Server auf.\n530 Authentication failed.");
    // Part of the password that was sent must not turn up in any event, since details are meant to
    // be shown.
    for (const Event& event : run.events)
        EXPECT_EQ(event.m_detail.find("Geheim"), std::string::npos);
    EXPECT_TRUE(TempFolder::FilesBelow(server.Root()).empty());
}

TEST_F(FTPTransferTest, SilentServerTimesOut)
{
    EXPECT_EQ(CFTPConnection().m_logOnTimeoutMs, 15000);
    // The port takes the connection but never sends the greeting an FTP client waits for.
    const LoopbackPort silent(4);
    CFTPConnection connection;
    connection.m_server = "127.0.0.1";
    connection.m_port = silent.Port();
    connection.m_proxyType = CFTPConnection::kProxyNone;
    // Well below the default of 15 seconds, so the test does not have to wait that long.
    connection.m_logOnTimeoutMs = 700;

    const Upload run(connection, Local("feed.xml", "x"), "/feed.xml");

    EXPECT_EQ(run.result.m_outcome, Result::kFailed);
    EXPECT_EQ(run.result.m_textKey, 39046);
    // The message goes on with the time that passed, which differs from run to run, so its
    // beginning is compared.
    EXPECT_TRUE(run.result.ErrorText(m_context).starts_with(German(39046) + "\nOperation timed out after "))
        << run.result.ErrorText(m_context);
}

// Accepts the data connection and never reads from it: only the idle limit ends the upload.
TEST_F(FTPTransferTest, ServerThatStopsTakingDataTimesOut)
{
    FtpServer::Options options {"anna", "Geheim&1"};
    options.stallUploads = true;
    const FtpServer server(options);
    // An older file under the target name, to show that the failed upload does not touch it.
    std::ofstream(server.Root() + "feed.xml") << "alt";
    CFTPConnection connection = Connection(server);
    // The log-on succeeds here, so its time-out does not help; one second without progress has to
    // end the transfer.
    connection.m_idleSeconds = 1;
    // More than the socket buffers of both ends hold; a file of holes is quick to make.
    const std::string big = Local("feed.xml", "");
    fs::resize_file(big, 64u * 1024 * 1024);

    const Upload run(connection, big, "/feed.xml");

    EXPECT_EQ(run.result.m_outcome, Result::kFailed);
    EXPECT_EQ(run.result.m_textKey, 39046);
    EXPECT_TRUE(run.result.ErrorText(m_context).starts_with(German(39046) + "\nOperation too slow."))
        << run.result.ErrorText(m_context);
    // The data went to a temporary name, so the old file was never opened for writing.
    EXPECT_EQ(TempFolder::Read(server.Root() + "feed.xml"), "alt");
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), std::vector<std::string> {"feed.xml"})
        << "the partial file is removed";
}

TEST_F(FTPTransferTest, AbortWhileLoggingOnEndsAtOnce)
{
    const LoopbackPort silent(4);
    CFTPConnection connection;
    connection.m_server = "127.0.0.1";
    connection.m_port = silent.Port();
    connection.m_proxyType = CFTPConnection::kProxyNone;

    // Without the abort, the log-on would wait for its full time-out (15 s).
    CFTPTransfer transfer(connection, Local("feed.xml", "x"), "/feed.xml");
    // A transfer may be started without a callback.
    transfer.Start(nullptr);
    // A listening socket becomes readable when a connection waits in its queue. Polling it for up
    // to 10 seconds ensures that the abort meets a transfer that has connected and is waiting for
    // the server.
    pollfd connecting {silent.Fd(), POLLIN, 0};
    ASSERT_EQ(poll(&connecting, 1, 10000), 1) << "the transfer never connected";
    transfer.Abort();
    // An abort is an outcome of its own and is not reported as a failure.
    EXPECT_EQ(transfer.Wait().m_outcome, Result::kAborted);
}

TEST_F(FTPTransferTest, AbortedUploadLeavesTheOldRemoteFileAndNoPart)
{
    const FtpServer server({"anna", "Geheim&1"});
    const std::string old = "<rss version=\"2.0\"><channel><title>alt</title></channel></rss>";
    fs::create_directories(server.Root() + "html");
    std::ofstream(server.Root() + "html/feed.xml") << old;

    // 64 MiB leave plenty to send after the first percentage; a small file could be through before
    // the abort takes effect.
    const Upload run(Connection(server), Local("feed.xml", Big(64 * 1024 * 1024)), "/html/feed.xml", true);

    EXPECT_EQ(run.result.m_outcome, Result::kAborted);
    // The user asked for the abort, so there is nothing to explain.
    EXPECT_EQ(run.result.ErrorText(m_context), "");
    EXPECT_EQ(TempFolder::Read(server.Root() + "html/feed.xml"), old);
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), std::vector<std::string> {"html/feed.xml"})
        << "the partial file is removed";
}

TEST_F(FTPTransferTest, RefusedRenameLeavesTheCompleteUploadBesideTheOldFile)
{
    FtpServer::Options options {"anna", "Geheim&1"};
    options.permissions = "elradmw";  // no "f": no renames
    const FtpServer server(options);
    std::ofstream(server.Root() + "feed.xml") << "alt";
    const std::string content = Big(200 * 1024);

    // The upload itself succeeds under /.feed.xml.part and only the last step, the rename, is
    // refused. The complete file is kept there, unlike a partial one, and its path is reported.
    const Upload run(Connection(server), Local("feed.xml", content), "/feed.xml");

    EXPECT_EQ(run.result.m_outcome, Result::kFailed);
    EXPECT_EQ(run.result.m_textKey, 39038);
    EXPECT_EQ(run.result.m_leftOnServer, "/.feed.xml.part");
    // Three lines: the text for the key, the server's response and the path of the file left
    // behind.
    EXPECT_EQ(run.result.ErrorText(m_context),
        "Der Server hat das Umbenennen der vollständig hochgeladenen Datei verweigert; sie liegt unter einem "
        "vorläufigen Namen auf dem Server.\n550 Not enough privileges.\n/.feed.xml.part");
    EXPECT_EQ(TempFolder::Read(server.Root() + "feed.xml"), "alt");
    EXPECT_EQ(TempFolder::Read(server.Root() + ".feed.xml.part"), content);
}

TEST_F(FTPTransferTest, RemoteAndLocalProblems)
{
    FtpServer::Options options {"anna", "Geheim&1"};
    options.permissions = "elr";  // may look, not write
    const FtpServer server(options);
    const CFTPConnection connection = Connection(server);
    const std::string feed = Local("feed.xml", "x");

    Upload run(connection, feed, "/feed.xml");
    EXPECT_EQ(run.result.m_textKey, 39036) << run.result.m_detail;
    EXPECT_EQ(run.result.m_detail, "550 Not enough privileges.");

    // The folder does not exist and may not be created either, which gives the same key as a
    // refused file. Just the response code is compared here.
    run = Upload(connection, feed, "/html/feed.xml");
    EXPECT_EQ(run.result.m_textKey, 39036) << run.result.m_detail;
    EXPECT_TRUE(run.result.m_detail.starts_with("550 ")) << run.result.m_detail;

    // The local file is named, with the system's reason.
    run = Upload(connection, m_local.Path() + "fehlt.gif", "/fehlt.gif");
    EXPECT_EQ(run.result.m_textKey, 39035);
    EXPECT_EQ(run.result.ErrorText(m_context),
        German(39035) + "\n" + m_local.Path() + "fehlt.gif: No such file or directory");
    // The single event is the end, without any status about connecting, so the local file is
    // checked first.
    EXPECT_TRUE(run.events.size() == 1 && run.events[0].m_kind == Event::kFinished) << "no connection made";

    // A path that ends in a slash names a folder and leaves no name for the file.
    run = Upload(connection, feed, "/html/");
    EXPECT_EQ(run.result.m_textKey, 39036);
}

// What a server would take for a command of its own, what would land elsewhere than asked, and
// key files that would be read for ever: refused before connecting, named where that is safe.
TEST_F(FTPTransferTest, RefusedBeforeConnecting)
{
    const FtpServer server({"anna", "Geheim&1"});
    // The file that the DELE commands hidden in the values below would remove if one reached the
    // server.
    std::ofstream(server.Root() + "precious.txt") << "kostbar";
    const std::string feed = Local("feed.xml", "<rss/>");
    // Opening a pipe for reading waits until someone writes to it, and here nobody does.
    const std::string pipe = m_local.Path() + "rohr";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // One byte over the limit, the smallest size that has to be refused.
    const std::string large = Local("gross.key", std::string(CFTPTransfer::kMaxKeyFileBytes + 1, 'k'));
    using std::string_literals::operator""s;
    // Each case spoils one thing in a working connection or in the remote path. Values with a NUL
    // are written with the s suffix, because a plain literal would end at the NUL and lose the
    // part under test.
    const struct {
        const char* name;
        std::function<void(CFTPConnection&)> change;
        std::string remote;
        int key;
        // The expected second line of the message. Control characters appear as \x and two hex
        // digits, so a tab is \x09; for a bad user or password it stays empty.
        std::string detail;
    } cases[] = {
        {"CrLfInPassword", [](CFTPConnection& c) { c.m_password = "Geheim&1\r\nDELE precious.txt"; }, "/feed.xml",
            39043, ""},
        {"LfInPassword", [](CFTPConnection& c) { c.m_password = "Geheim&1\nDELE precious.txt"; }, "/feed.xml", 39043,
            ""},
        {"NulInPassword", [](CFTPConnection& c) { c.m_password = "Geheim&1\0DELE"s; }, "/feed.xml", 39043, ""},
        {"CrInUser", [](CFTPConnection& c) { c.m_user = "anna\rDELE precious.txt"; }, "/feed.xml", 39042, ""},
        {"TabInFolder", [](CFTPConnection&) {}, "/feeds\tneu/feed.xml", 39045, "/feeds\\x09neu/feed.xml"},
        {"CrLfInFileName", [](CFTPConnection&) {}, "/a\r\nDELE precious.txt", 39045, "/a\\x0D\\x0ADELE precious.txt"},
        {"NulInFolder", [](CFTPConnection&) {}, "/feeds\0neu/feed.xml"s, 39045, "/feeds\\x00neu/feed.xml"},
        {"FolderInServer", [](CFTPConnection& c) { c.m_server = "127.0.0.1/feeds"; }, "/feed.xml", 39044,
            "127.0.0.1/feeds"},
        {"LineBreakInProxy",
            [](CFTPConnection& c) {
                c.m_proxyType = CFTPConnection::kProxyGiven;
                c.m_proxy = "127.0.0.1:1\r\n";
            },
            "/feed.xml", 39044, "127.0.0.1:1\\x0D\\x0A"},
        {"DeviceAsKey",
            [](CFTPConnection& c) {
                // A key file matters for SFTP, so the kind is switched as well. The port still
                // belongs to the FTP server, which is no obstacle as the transfer ends before
                // connecting.
                c.m_kind = CFTPConnection::kSftp;
                c.m_keyFile = "/dev/zero";
            },
            "/feed.xml", 39047, "/dev/zero"},
        {"PipeAsKey",
            [&](CFTPConnection& c) {
                c.m_kind = CFTPConnection::kSftp;
                c.m_keyFile = pipe;
            },
            "/feed.xml", 39047, pipe},
        {"LargeKey",
            [&](CFTPConnection& c) {
                c.m_kind = CFTPConnection::kSftp;
                c.m_keyFile = large;
            },
            "/feed.xml", 39047, large},
        {"MissingKey",
            [&](CFTPConnection& c) {
                c.m_kind = CFTPConnection::kSftp;
                c.m_keyFile = m_local.Path() + "fehlt.key";
            },
            "/feed.xml", 39047, m_local.Path() + "fehlt.key: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew each time, so that the change of one case does not carry over to the next.
        CFTPConnection connection = Connection(server);
        c.change(connection);

        // Refusal answers without a transfer, and the transfer has to come to the same verdict by
        // itself. Both are asked with the same values.
        const std::optional<Result> refusal = CFTPTransfer::Refusal(connection, c.remote);
        const Upload run(connection, feed, c.remote);

        // Ends the test here if there is no refusal, as the next line reads its content.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->m_textKey, c.key);
        EXPECT_EQ(run.result.m_outcome, Result::kFailed);
        EXPECT_EQ(run.result.ErrorText(m_context), German(c.key) + (c.detail.empty() ? "" : "\n" + c.detail));
        EXPECT_TRUE(run.events.size() == 1 && run.events[0].m_kind == Event::kFinished) << "no connection made";
    }
    EXPECT_FALSE(CFTPTransfer::Refusal(Connection(server), "/feeds neu/feed.xml")) << "a blank is no control character";
    // Neither a hidden command nor an upload took effect: the file is still there and is the only
    // one.
    EXPECT_EQ(TempFolder::Read(server.Root() + "precious.txt"), "kostbar");
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), std::vector<std::string> {"precious.txt"});
}

TEST_F(FTPTransferTest, ProxyModes)
{
    const FtpServer server({"anna", "Geheim&1"});
    const LoopbackPort nowhere(4);
    const std::string proxy = "http://127.0.0.1:" + std::to_string(nowhere.Port());
    // The proxy in the environment takes connections but never answers, so using it shows as a
    // time-out and bypassing it as a success.
    setenv("ftp_proxy", proxy.c_str(), 1);
    setenv("no_proxy", "", 1);
    CFTPConnection connection = Connection(server);
    connection.m_logOnTimeoutMs = 700;
    const std::string feed = Local("feed.xml", "x");

    // Goes straight to the server although ftp_proxy is set.
    connection.m_proxyType = CFTPConnection::kProxyNone;
    EXPECT_EQ(Upload(connection, feed, "/direkt.xml").result.m_outcome, Result::kSent);
    connection.m_proxyType = CFTPConnection::kProxySystem;
    EXPECT_EQ(Upload(connection, feed, "/system.xml").result.m_textKey, 39046) << "the proxy never answers";
    // With the variable gone, the same mode has no proxy to use and connects directly.
    unsetenv("ftp_proxy");
    EXPECT_EQ(Upload(connection, feed, "/system.xml").result.m_outcome, Result::kSent);
    // A given proxy is used without any variable being set, and may be written without a scheme.
    connection.m_proxyType = CFTPConnection::kProxyGiven;
    connection.m_proxy = "127.0.0.1:" + std::to_string(nowhere.Port());
    EXPECT_EQ(Upload(connection, feed, "/gegeben.xml").result.m_textKey, 39046);
    // The environment belongs to the whole process, so the variable would otherwise reach later
    // tests.
    unsetenv("no_proxy");

    // system.xml comes from the second attempt; what was sent towards the proxy never arrived.
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), (std::vector<std::string> {"direkt.xml", "system.xml"}));
}

TEST_F(FTPTransferTest, FtpsRefusesASelfSignedCertificateUntilItIsAccepted)
{
    const FtpServer server({"anna", "Geheim&1", "elradfmwMT", true});
    CFTPConnection connection = Connection(server, CFTPConnection::kFtps);
    const std::string feed = Local("feed.xml", Big(100 * 1024));

    // No fingerprint has been accepted yet, so the certificate is refused and its fingerprint
    // handed back. It does not count as changed, for there was none to compare it with.
    Upload run(connection, feed, "/html/feed.xml");
    EXPECT_EQ(run.result.m_outcome, Result::kFailed);
    EXPECT_EQ(run.result.m_textKey, 39031);
    EXPECT_EQ(run.result.m_refusedFingerprint, server.CertificateFingerprint());
    EXPECT_FALSE(run.result.m_fingerprintChanged);
    EXPECT_TRUE(TempFolder::FilesBelow(server.Root()).empty());

    // Accepting means copying the refused fingerprint into the connection and uploading again.
    connection.m_fingerprint = run.result.m_refusedFingerprint;
    run = Upload(connection, feed, "/html/feed.xml");
    EXPECT_EQ(run.result.m_outcome, Result::kSent) << run.result.ErrorText(m_context);
    EXPECT_EQ(TempFolder::Read(server.Root() + "html/feed.xml"), TempFolder::Read(feed));

    // Another certificate than the accepted one is refused, whatever vouches for it.
    connection.m_fingerprint = "00:11:22:33";
    run = Upload(connection, feed, "/html/anders.xml");
    EXPECT_EQ(run.result.m_textKey, 39031);
    EXPECT_TRUE(run.result.m_fingerprintChanged);
    EXPECT_EQ(run.result.m_refusedFingerprint, server.CertificateFingerprint());
}

// Runs the same kind of checks against an SSH server of its own for each test, and takes the local
// folder and the file helpers from the base class.
class SftpTransferTest : public FTPTransferTest {
protected:
    // Logs on with a key file instead of a password. The known_hosts file lies in the test's own
    // folder, so the real one of the account running the tests plays no part; it does not exist
    // until a test writes it. The two Connection functions here hide the one of the base class.
    CFTPConnection Connection(const SshServer& server) const
    {
        CFTPConnection connection;
        connection.m_kind = CFTPConnection::kSftp;
        connection.m_server = "127.0.0.1";
        connection.m_port = server.Port();
        connection.m_user = server.User();
        connection.m_keyFile = server.KeyFile();
        connection.m_knownHostsFile = m_local.Path() + "known_hosts";
        connection.m_proxyType = CFTPConnection::kProxyNone;
        return connection;
    }
    CFTPConnection Connection() const { return Connection(m_server); }

    SshServer m_server;
};

TEST_F(SftpTransferTest, UnknownHostIsRefusedUntilItsKeyIsKnownOrAccepted)
{
    CFTPConnection connection = Connection();
    const std::string feed = Local("feed.xml", "<rss/>");
    // SFTP paths are paths of this machine's file system, so the test can read the target
    // directly. The two folders in it do not exist yet.
    const std::string target = m_server.UploadFolder() + "neu/tief/feed.xml";

    Upload run(connection, feed, target);
    EXPECT_EQ(run.result.m_outcome, Result::kFailed);
    EXPECT_EQ(run.result.m_textKey, 39031);
    EXPECT_EQ(run.result.m_refusedFingerprint, m_server.HostKeyFingerprint());
    EXPECT_FALSE(fs::exists(target));

    connection.m_fingerprint = m_server.HostKeyFingerprint();
    run = Upload(connection, feed, target);
    EXPECT_EQ(run.result.m_outcome, Result::kSent) << run.result.ErrorText(m_context);
    EXPECT_EQ(TempFolder::Read(target), "<rss/>");

    // With the accepted fingerprint gone, the entry in known_hosts is the one thing left to vouch
    // for the server.
    connection.m_fingerprint.clear();
    m_local.Write("known_hosts", m_server.KnownHostsLine());
    // Writes new content to the file that feed already names, so that replacing the remote file
    // can be seen.
    run = Upload(connection, Local("feed.xml", "<rss version=\"2.0\"/>"), target);
    EXPECT_EQ(run.result.m_outcome, Result::kSent) << run.result.ErrorText(m_context);
    EXPECT_EQ(TempFolder::Read(target), "<rss version=\"2.0\"/>") << "an existing file is replaced";
    EXPECT_EQ(TempFolder::FilesBelow(m_server.UploadFolder()), std::vector<std::string> {"neu/tief/feed.xml"});

    // Another key known for this server: the user's key stands in for a changed host key.
    m_local.Write("known_hosts",
        "[127.0.0.1]:" + std::to_string(m_server.Port()) + " " + TempFolder::Read(m_server.KeyFile() + ".pub"));
    // The entry has this server's address and port but another key, and no fingerprint is accepted
    // in the connection. That must be refused as a change.
    run = Upload(connection, feed, target);
    EXPECT_EQ(run.result.m_textKey, 39031);
    EXPECT_TRUE(run.result.m_fingerprintChanged) << "the known key differs";
}

TEST_F(SftpTransferTest, AbortLeavesTheOldFileAndNoPart)
{
    CFTPConnection connection = Connection();
    connection.m_fingerprint = m_server.HostKeyFingerprint();
    const std::string target = m_server.UploadFolder() + "feed.xml";
    // The old file is put there by a normal upload; if that fails, the checks below would mean
    // nothing, so the test stops.
    ASSERT_EQ(Upload(connection, Local("alt.xml", "alt"), target).result.m_outcome, Result::kSent);

    const Upload run(connection, Local("feed.xml", Big(64 * 1024 * 1024)), target, true);

    EXPECT_EQ(run.result.m_outcome, Result::kAborted);
    EXPECT_EQ(TempFolder::Read(target), "alt");
    EXPECT_EQ(TempFolder::FilesBelow(m_server.UploadFolder()), std::vector<std::string> {"feed.xml"});
}

// A server that refuses every rename: the new file stays under its temporary name, and the
// published one keeps its name and content.
TEST_F(SftpTransferTest, RefusedRenameKeepsThePublishedFile)
{
    // The option makes the SFTP server refuse rename requests while it still takes uploads.
    const SshServer refusing("-P rename");
    CFTPConnection connection = Connection(refusing);
    connection.m_fingerprint = refusing.HostKeyFingerprint();
    const std::string target = refusing.UploadFolder() + "feed.xml";
    std::ofstream(target) << "alt";
    const std::string content = Big(100 * 1024);

    const Upload run(connection, Local("feed.xml", content), target);

    EXPECT_EQ(run.result.m_outcome, Result::kFailed);
    EXPECT_EQ(run.result.m_textKey, 39038) << run.result.ErrorText(m_context);
    EXPECT_EQ(run.result.m_leftOnServer, refusing.UploadFolder() + ".feed.xml.part");
    EXPECT_EQ(TempFolder::Read(target), "alt");
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print both texts of 100 KiB.
    EXPECT_TRUE(TempFolder::Read(refusing.UploadFolder() + ".feed.xml.part") == content) << "the new file, whole";
    EXPECT_EQ(
        TempFolder::FilesBelow(refusing.UploadFolder()), (std::vector<std::string> {".feed.xml.part", "feed.xml"}));
}

// The server takes the old file aside and then refuses the new one its name: the old one is put
// back under it.
TEST_F(SftpTransferTest, OldFileIsPutBackWhenTheNewOneCantTakeItsName)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a temporary file that the server's account may write but not rename: root's";
    CFTPConnection connection = Connection();
    connection.m_fingerprint = m_server.HostKeyFingerprint();
    // In a sticky folder an account renames its own files only.
    const std::string folder = m_server.UploadFolder() + "klebrig/";
    fs::create_directory(folder);
    // Set by chmod because a new folder gets neither the sticky bit nor, under a usual umask,
    // write access for everyone.
    chmod(folder.c_str(), 01777);
    const std::string target = folder + "feed.xml";
    // Uploaded through the server, the file belongs to the server's account, which may therefore
    // move it aside in the sticky folder.
    ASSERT_EQ(Upload(connection, Local("alt.xml", "alt"), target).result.m_outcome, Result::kSent);
    // Write-only: the account may neither rename it nor link it elsewhere.
    std::ofstream(folder + ".feed.xml.part") << "";
    // This file belongs to root, who runs the test. The account can fill it with the upload but
    // cannot rename it, so the transfer fails at its very last step, after the old file has been
    // moved away.
    chmod((folder + ".feed.xml.part").c_str(), 0222);
    const std::string content = Big(100 * 1024);

    const Upload run(connection, Local("feed.xml", content), target);

    EXPECT_EQ(run.result.m_outcome, Result::kFailed);
    EXPECT_EQ(run.result.m_textKey, 39038) << run.result.ErrorText(m_context);
    // The published name holds its old content again, as if the rename had never been tried.
    EXPECT_EQ(TempFolder::Read(target), "alt");
    EXPECT_TRUE(TempFolder::Read(folder + ".feed.xml.part") == content) << "the new file, whole";
    // Two files and no third: the name under which the old file was put aside is gone too.
    EXPECT_EQ(TempFolder::FilesBelow(folder), (std::vector<std::string> {".feed.xml.part", "feed.xml"}));
}

}  // namespace
