/*
 * Checks how an enclosure's address is examined over HTTP, against a local test server and bare
 * loopback ports. A check asks with HEAD first and adds a GET for a single byte when HEAD leaves
 * something open; the server's request log shows which of them were sent. Other outcomes covered
 * are time-outs, refused connections, bad certificates, addresses that are not for the web, and an
 * abort from another thread.
 */
#include "core/publish/EnclosureCheck.h"
#include "support/EnclosureServer.h"
#include "support/LoopbackPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Failure = CEnclosureCheck::Failure;

// The tests share one server, started before the first and stopped after the last, so its request
// log grows across them.
class EnclosureCheckTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Keeps a proxy named in the environment from taking the requests meant for the loopback
        // server.
        setenv("no_proxy", "127.0.0.1", 1);
        s_server = std::make_unique<EnclosureServer>();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    // True when someone connected to the port: its backlog holds the connection.
    static bool Connected(const LoopbackPort& port)
    {
        // Without O_NONBLOCK, accept would wait for ever when nobody has connected; with it, the
        // call fails at once and the answer is false. A connection that is found is taken out of
        // the queue, so it is reported once.
        fcntl(port.Fd(), F_SETFL, fcntl(port.Fd(), F_GETFL) | O_NONBLOCK);
        const int accepted = accept(port.Fd(), nullptr, nullptr);
        if (accepted >= 0)
            close(accepted);
        return accepted >= 0;
    }

    static std::unique_ptr<EnclosureServer> s_server;
};

std::unique_ptr<EnclosureServer> EnclosureCheckTest::s_server;

TEST_F(EnclosureCheckTest, ServersOfEveryKind)
{
    // Connections to the silent port succeed, as the system queues them, but nobody ever answers.
    // The closed port was free a moment ago and now has no listener, so connecting to it is
    // refused.
    LoopbackPort silent(1);
    LoopbackPort closed;
    closed.Close();
    const std::string silentUrl = "http://127.0.0.1:" + std::to_string(silent.Port()) + "/episode.mp3";
    const std::string closedUrl = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/episode.mp3";

    struct Case {
        std::string address;
        Failure failure;
        long status;
        long long length;  // -1: none named
        const char* type;
        bool ranges;
        std::string redirect;
        std::string requests;  // what the server saw
    };
    // A line of the expected log is the method, the path and the requested range, with None where
    // no range was asked for.
    const Case cases[] = {
        // HEAD says everything: no GET follows.
        {s_server->Url("/episode.mp3"), Failure::kNone, 200, 12345, "audio/mpeg", true, "", "HEAD /episode.mp3 None\n"},
        // No Accept-Ranges: the range GET shows they are ignored; its body is not read.
        {s_server->Url("/plain.mp3"), Failure::kNone, 200, 2048, "audio/mpeg", false, "",
            "HEAD /plain.mp3 None\nGET /plain.mp3 bytes=0-0\n"},
        // Two redirects: the first is reported, the facts are the last address's.
        {s_server->Url("/old.mp3"), Failure::kNone, 200, 12345, "audio/mpeg", true, s_server->Url("/moved/old.mp3"),
            "HEAD /old.mp3 None\nHEAD /moved/old.mp3 None\nHEAD /episode.mp3 None\n"},
        // HEAD refused: the length comes from the 206's Content-Range.
        {s_server->Url("/no-head.m4a"), Failure::kNone, 206, 98765, "audio/mp4", true, "",
            "HEAD /no-head.m4a None\nGET /no-head.m4a bytes=0-0\n"},
        // HEAD not implemented, range ignored: 5 GB announced and not read.
        {s_server->Url("/huge.mp4"), Failure::kNone, 200, 5000000000LL, "video/mp4", false, "",
            "HEAD /huge.mp4 None\nGET /huge.mp4 bytes=0-0\n"},
        {s_server->Url("/missing.mp3"), Failure::kHttpStatus, 404, -1, "", false, "",
            "HEAD /missing.mp3 None\nGET /missing.mp3 bytes=0-0\n"},
        {silentUrl, Failure::kTimeout, 0, -1, "", false, "", ""},
        {closedUrl, Failure::kRefused, 0, -1, "", false, "", ""},
        // A certificate nobody vouches for.
        {s_server->TlsUrl("/episode.mp3"), Failure::kTls, 0, -1, "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The log also holds the requests of earlier cases; its old length marks where those of
        // this case begin.
        const std::string before = s_server->Requests();
        const auto start = std::chrono::steady_clock::now();
        // The time-outs are short enough for the silent server to be given up within the 3 seconds
        // allowed below. That limit would also be broken by waiting on the announced 5 GB.
        const CEnclosureCheck::Result result = CEnclosureCheck(2000, 1500).Check(c.address);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(result.m_failure, c.failure) << result.m_error;
        EXPECT_EQ(result.m_status, c.status);
        // -1 stands in for a missing length, so that a real length of 0 would still be told apart.
        EXPECT_EQ(result.m_length.value_or(-1), c.length);
        EXPECT_EQ(result.m_type, c.type);
        EXPECT_EQ(result.m_ranges, c.ranges);
        EXPECT_EQ(result.m_redirect, c.redirect);
        // For /old.mp3 the reported redirect is the first hop, /moved/old.mp3, while the final
        // address is the second, /episode.mp3.
        if (c.failure == Failure::kNone) {
            EXPECT_EQ(result.m_finalAddress, c.redirect.empty() ? c.address : s_server->Url("/episode.mp3"));
        } else if (c.status == 0) {
            // Status 0 means that no HTTP answer came, so the error text is all there is to
            // explain the failure. A 404 explains itself.
            EXPECT_FALSE(result.m_error.empty());
        }
        EXPECT_EQ(s_server->Requests().substr(before.size()), c.requests);
    }
}

TEST_F(EnclosureCheckTest, OnlyWebAddressesAreAsked)
{
    LoopbackPort listening(1);
    const std::string port = std::to_string(listening.Port());
    // Most of these carry the listening port, so a check that tried them after all would show up
    // as a connection there.
    const std::vector<std::string> addresses {"ftp://127.0.0.1:" + port + "/a.mp3", "file:///etc/passwd",
        "telnet://127.0.0.1:" + port, "127.0.0.1:" + port, "//127.0.0.1:" + port + "/a.mp3", ""};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_EQ(CEnclosureCheck().Check(address).m_failure, Failure::kNotWebAddress);
        EXPECT_FALSE(Connected(listening));
    }
    // The scheme is recognised in either case, but both slashes after it are required.
    EXPECT_TRUE(CEnclosureCheck::IsWebAddress("HTTPS://example.org/a.mp3"));
    EXPECT_TRUE(CEnclosureCheck::IsWebAddress("http://example.org/a.mp3"));
    EXPECT_FALSE(CEnclosureCheck::IsWebAddress("https:/example.org/a.mp3"));
}

TEST_F(EnclosureCheckTest, AbortEndsAWaitingCheckAtOnce)
{
    LoopbackPort silent(1);
    CEnclosureCheck check;  // the default time-outs: only the abort ends it soon
    CEnclosureCheck::Result result;
    const auto start = std::chrono::steady_clock::now();
    // The worker writes result and this thread reads it after join, so the two never touch it at
    // once.
    std::thread worker([&] { result = check.Check("http://127.0.0.1:" + std::to_string(silent.Port()) + "/a.mp3"); });
    // Gives the worker time to connect and start waiting, so that the abort meets a check in
    // progress and not one that has yet to begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    check.Abort();
    worker.join();
    EXPECT_EQ(result.m_failure, Failure::kAborted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(Connected(silent)) << "the check had reached the server";
}

}  // namespace
