/*
 * Runs CUpdateCheck against a real HTTP server on the loopback interface, which serves a temporary
 * folder of small version files. Folder and server are made once for the suite and shared by the
 * fixture's tests, which only read them. CheckAt is the way in: it writes a language file holding
 * the address and the download page, loads it, hangs the table on the context and runs the check,
 * so an outcome covers the path from text lookup to compared version. Version comparison and the
 * timeout are tested without the fixture, as they need no served file.
 */
#include "core/app/UpdateCheck.h"
#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/LanguageTable.h"
#include "core/app/LanguageTexts.h"
#include "support/LoopbackPort.h"
#include "support/SpawnedServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Outcome = CUpdateCheck::Outcome;

// Python's static file server on 127.0.0.1, serving a folder; stopped with the object.
class HttpServer {
public:
    // Port 0 lets the system choose a free port, so parallel runs don't collide; the port is then
    // read back from the server's first line. "-u" keeps Python from holding that line in its
    // output buffer.
    explicit HttpServer(const std::string& folder)
        : m_server({"/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory", folder},
            "/dev/null")
    {
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        const std::string& line = m_server.FirstLine();
        const size_t at = line.find(" port ");
        if (at == std::string::npos)
            throw std::runtime_error("http.server gave no port: " + line);
        // 6 is the length of " port ", and atoi stops at the first character that is no digit:
        // "41234 (http" gives 41234.
        m_port = std::atoi(line.c_str() + at + 6);
    }
    // The path must begin with "/", as nothing is put between it and the port.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    SpawnedServer m_server;
    int m_port = 0;
};

std::string VersionFile(const std::string& products)
{
    // `products` is raw attribute text, with its own quotes.
    return "<?xml version=\"1.0\"?>\n<Morvane><Products " + products + "/></Morvane>\n";
}

// A well-formed version file naming 1.2.0.0, padded with a comment to exactly `size` bytes.
std::string VersionFileOfSize(std::size_t size)
{
    const std::string head = "<Morvane><Products Tidewright=\"1.2.0.0\"/><!--";
    const std::string tail = "--></Morvane>";
    // For a size of 100, the 45 bytes of head and 13 of tail leave 42 of filler. A size below 58
    // would wrap the unsigned subtraction. The filler must not contain "--", which XML forbids
    // inside a comment.
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

class UpdateCheckTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must come before the first fetch: a proxy set in the environment could otherwise be
        // asked for the loopback address.
        setenv("no_proxy", "127.0.0.1", 1);
        s_root = std::make_unique<TempFolder>();
        s_root->Write("dwnld/newer-fourth.xml", VersionFile("Other=\"9.0\" Tidewright=\"1.1.15.0\""));
        s_root->Write("dwnld/newer-second.xml", VersionFile("Tidewright=\"1.2.0.0\""));
        // Built from the constant, so it stays equal when the program's version is raised.
        s_root->Write("dwnld/equal.xml", VersionFile(std::string("Tidewright=\"") + kTidewrightVersion + "\""));
        s_root->Write("dwnld/older.xml", VersionFile("Tidewright=\"1.1.13.9\""));
        s_root->Write("dwnld/no-attribute.xml", VersionFile("Other=\"2.0.0.0\""));
        s_root->Write("dwnld/wrong-root.xml", "<Other><Products Tidewright=\"2.0.0.0\"/></Other>");
        // The unclosed <br> makes this malformed, though a plain text search would find a version
        // in it.
        s_root->Write("dwnld/not-xml.xml", "<html><body>Tidewright=\"2.0.0.0\"<br></body>");
        s_root->Write("dwnld/at-limit.xml", VersionFileOfSize(CUpdateCheck::kMaxVersionFileSize));
        s_root->Write("dwnld/over-limit.xml", VersionFileOfSize(CUpdateCheck::kMaxVersionFileSize + 1));
        // The server answers "/moved" with a redirect to "/moved/", which serves index.html.
        s_root->Write("moved/index.html", VersionFile("Tidewright=\"1.2.0.0\""));
        s_server = std::make_unique<HttpServer>(s_root->Path());
    }
    static void TearDownTestSuite()
    {
        // The server stops before the folder it serves is released.
        s_server.reset();
        s_root.reset();
    }

    // The check as the program runs it: the address comes from text 20001 of a language file.
    CUpdateCheck::Result CheckAt(
        const std::string& address, const std::string& downloadPage = "https://download.example/tidewright")
    {
        std::string file = "language=English\nlanguagelocal=English\ntranslatorname=T\n"
                           "translatoremail=t@example.org\nlanguageid=409\n\n\n\n";
        // Empty sections up to and including kTextSection, so that the two texts appended next
        // belong to that last one.
        for (int section = 0; section <= CLanguageTable::kTextSection; ++section)
            file += "[Tidewright::Section " + std::to_string(section) + "]\n";
        file += "20001=" + address + "\n20002=" + downloadPage + "\n";
        m_table = CLanguageTable::Load(m_languages.Write("English.lng", file));
        if (!m_table)
            throw std::runtime_error("language file not loaded");
        // The context gets a plain pointer; m_table owns the table and keeps it until the next
        // call replaces it.
        m_context.m_pLanguageTable = m_table.get();
        return CUpdateCheck(m_context).Check();
    }

    static std::unique_ptr<TempFolder> s_root;
    static std::unique_ptr<HttpServer> s_server;
    TempFolder m_languages;
    std::unique_ptr<CLanguageTable> m_table;
    CAppContext m_context;
};

std::unique_ptr<TempFolder> UpdateCheckTest::s_root;
std::unique_ptr<HttpServer> UpdateCheckTest::s_server;

TEST(UpdateCheckVersionTest, ComparesPartByPartAsNumbers)
{
    struct Case {
        const char* own;
        const char* newest;
        // -1 when `own` is older than `newest`, 0 when equal, 1 when it is newer.
        int expected;
    };
    const Case cases[] = {
        {"1.1.14.0", "1.1.15.0", -1},  // the fourth part decides
        {"1.1.14.0", "1.2.0.0", -1},  // the second part decides before the smaller later ones
        {"1.1.14.0", "1.1.14.0", 0}, {"1.1.14.0", "1.1.14", 0},  // a missing part counts as 0
        {"1.1.14.0", "1.1.13.99", 1}, {"9.0.0.0", "10.0.0.0", -1},  // numbers, not text
        {"1.1.14.0", "", 1},  // an empty text has no parts
        {"", "", 0}, {"1.1.14.0", "1.1.14a.1", -1},  // "14a" reads as 14
        {"1.1.14.0", "1.1.x.0", 1},  // "x" reads as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUpdateCheck::CompareVersions(c.own, c.newest), c.expected) << c.own << " vs " << c.newest;
}

TEST_F(UpdateCheckTest, VersionFilesFromTheServer)
{
    struct Case {
        const char* path;
        Outcome outcome;
        const char* newest;
    };
    const Case cases[] = {
        {"/dwnld/newer-fourth.xml", Outcome::NewerAvailable, "1.1.15.0"},
        {"/dwnld/newer-second.xml", Outcome::NewerAvailable, "1.2.0.0"},
        {"/dwnld/equal.xml", Outcome::UpToDate, kTidewrightVersion},
        {"/dwnld/older.xml", Outcome::UpToDate, "1.1.13.9"}, {"/dwnld/no-attribute.xml", Outcome::NoVersion, ""},
        {"/dwnld/wrong-root.xml", Outcome::NoVersion, ""}, {"/dwnld/not-xml.xml", Outcome::NoVersion, ""},
        {"/dwnld/version.xml", Outcome::Unreachable, ""},  // 404
        {"/moved", Outcome::NewerAvailable, "1.2.0.0"},  // redirect followed
    };
    for (const Case& c : cases) {
        const CUpdateCheck::Result result = CheckAt(s_server->Url(c.path));
        EXPECT_EQ(result.m_outcome, c.outcome) << c.path;
        EXPECT_EQ(result.m_newestVersion, c.newest) << c.path;
        // The page is filled in only for a newer version, whereas the version read is also
        // reported when up to date.
        EXPECT_EQ(
            result.m_downloadPage, c.outcome == Outcome::NewerAvailable ? "https://download.example/tidewright" : "")
            << c.path;
    }
}

TEST_F(UpdateCheckTest, MessagesCarryTheVersionAsReceived)
{
    const CUpdateCheck::Result result = CheckAt(s_server->Url("/dwnld/newer-fourth.xml"));
    // Uses the table the CheckAt call above left in the context. That file holds only texts 20001
    // and 20002, yet the German wording is expected for the messages.
    const CUpdateCheck check(m_context);
    EXPECT_EQ(
        check.QuestionText(result), "Neue Version verfügbar : 1.1.15.0\n\nWollen Sie die neue Version runterladen ?");
    EXPECT_EQ(check.NoNewVersionText(), "Keine neue Version verfügbar.");

    // A real answer without a newer version, and no answer at all, are told apart.
    const struct {
        Outcome outcome;
        const char* text;
    } told[] = {
        {Outcome::UpToDate, "Keine neue Version verfügbar."},
        {Outcome::NoVersion, "Keine neue Version verfügbar."},
        {Outcome::Unreachable, "Der Update Server konnte nicht erreicht werden."},
    };
    for (const auto& t : told) {
        CUpdateCheck::Result other;
        other.m_outcome = t.outcome;
        EXPECT_EQ(check.ResultText(other), t.text);
    }
}

TEST_F(UpdateCheckTest, DownloadPageIsAlwaysAWebAddress)
{
    const std::string newer = s_server->Url("/dwnld/newer-second.xml");
    // The version is still newer in each case; only the page is replaced, by the built-in web site
    // address.
    for (const char* page : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "x-other-app:run"})
        EXPECT_EQ(CheckAt(newer, page).m_downloadPage, CLanguageTexts::German(kWebSiteKey)) << page;
    // The scheme is matched regardless of case, and the address is passed on unchanged.
    EXPECT_EQ(CheckAt(newer, "HTTP://mirror.example/tw").m_downloadPage, "HTTP://mirror.example/tw");
}

TEST_F(UpdateCheckTest, ResponseIsCappedAtOneMebibyte)
{
    EXPECT_EQ(CheckAt(s_server->Url("/dwnld/at-limit.xml")).m_outcome, Outcome::NewerAvailable);
    // This file is well-formed and names a newer version, so the one extra byte alone decides.
    // Reading just the first part would give NoVersion instead.
    EXPECT_EQ(CheckAt(s_server->Url("/dwnld/over-limit.xml")).m_outcome, Outcome::Unreachable);
}

TEST_F(UpdateCheckTest, OnlyWebAddressesAreFetched)
{
    // A language file pointing at a local file that would name a newer version gets nothing.
    const std::string local = s_root->Path() + "dwnld/newer-second.xml";
    EXPECT_EQ(CheckAt("file://" + local).m_outcome, Outcome::Unreachable);
    EXPECT_FALSE(CUpdateCheck::Fetch("file://" + local));
    // The same file over HTTP succeeds, so the refusals above are due to the scheme.
    EXPECT_TRUE(CUpdateCheck::Fetch(s_server->Url("/dwnld/newer-second.xml")));
}

TEST_F(UpdateCheckTest, UnreachableServerGivesNothing)
{
    LoopbackPort unused;
    const std::string address = "http://127.0.0.1:" + std::to_string(unused.Port()) + "/dwnld/version.xml";
    // Held first to learn a port number nobody else uses, then closed so that nothing listens
    // there.
    unused.Close();
    EXPECT_EQ(CheckAt(address).m_outcome, Outcome::Unreachable);
}

TEST(UpdateCheckFetchTest, SilentServerTimesOut)
{
    LoopbackPort silent;
    // Listening without ever accepting: the kernel completes the connection from the backlog, so
    // the client connects, gets no answer and ends only by the limit given as Fetch's last
    // argument.
    ASSERT_EQ(listen(silent.Fd(), 1), 0);
    EXPECT_FALSE(CUpdateCheck::Fetch("http://127.0.0.1:" + std::to_string(silent.Port()) + "/dwnld/version.xml", 1));
}

}  // namespace
