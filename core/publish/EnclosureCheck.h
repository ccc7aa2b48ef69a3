#pragma once

#include <atomic>
#include <optional>
#include <string>

// Asks the web server of an enclosure what the feed says about it: its length, its type, whether
// it answers range requests (podcast players and directories fetch episodes in parts) and
// whether the address redirects. No content is downloaded: a HEAD request first, and a GET of
// one byte (Range: bytes=0-0) when HEAD is refused, names no length or doesn't say that ranges
// are answered. A server that ignores the range has its body cut off after the headers.
//
// Only http and https addresses are asked, also along redirects; TLS certificates are verified.
// Check() blocks for up to the total time-out; Abort() ends it from any thread.
class CEnclosureCheck {
public:
    static constexpr long kConnectTimeoutMs = 10000;
    static constexpr long kTotalTimeoutMs = 30000;
    static constexpr long kMaxRedirects = 5;

    enum class Failure {
        kNone,
        kNotWebAddress,  // not http or https: nothing was asked
        kHostNotFound,
        kRefused,  // no connection to the server
        kTls,  // the handshake failed or the certificate is not trusted
        kTimeout,
        kHttpStatus,  // the server answered 4xx or 5xx (m_status)
        kAborted,
        kOther,  // m_error tells
    };

    struct Result {
        Failure m_failure = Failure::kNone;
        long m_status = 0;  // of the last answer; 0 without one
        std::optional<long long> m_length;  // in bytes, when the server names it
        std::string m_type;  // Content-Type without parameters, lower case; empty when not named
        bool m_ranges = false;  // Accept-Ranges: bytes, or a 206 answer to the range request
        std::string m_redirect;  // where the address itself leads; empty without a redirect
        std::string m_finalAddress;  // where the redirects ended
        std::string m_error;  // libcurl's account of a failure, for the details

        bool Ok() const { return m_failure == Failure::kNone; }
    };

    CEnclosureCheck() = default;
    CEnclosureCheck(long connectTimeoutMs, long totalTimeoutMs)
        : m_connectTimeoutMs(connectTimeoutMs), m_totalTimeoutMs(totalTimeoutMs)
    {
    }

    // The facts about the address; the total time-out covers every request made.
    Result Check(const std::string& address) const;
    // From any thread: a running check ends with kAborted within about a second, one not yet
    // begun at once.
    void Abort() { m_abort = true; }

    // True for an address with the http or https scheme (in any case).
    static bool IsWebAddress(const std::string& address);

private:
    struct Request;

    // One request with redirects followed; false when it gave no answer (result says why).
    bool Ask(const std::string& address, bool head, long long deadlineMs, Request& request) const;

    long m_connectTimeoutMs = kConnectTimeoutMs;
    long m_totalTimeoutMs = kTotalTimeoutMs;
    std::atomic<bool> m_abort {false};
};
