/*
 * Asks a web server about an address through at most two libcurl requests that share one deadline.
 * Check() fixes the deadline, sends a HEAD through Ask() and, when that answer is refused or
 * incomplete, a one-byte GET, then builds its Result from the two Request records. Ask() makes a
 * fresh easy handle for each request, and the static callbacks of Request reach the record and the
 * abort flag through the user pointer. The helpers before them turn headers, addresses and curl
 * codes into plain values. A running check changes no member, so what it learns lives on the
 * caller's stack.
 */
#include "core/publish/EnclosureCheck.h"

#include "core/TidewrightVersion.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

using Failure = CEnclosureCheck::Failure;

// The steady clock keeps a change of the system time from stretching or cutting a deadline; only
// differences between two calls mean anything.
long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // std::tolower is undefined for a negative char, hence the detour over unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

// The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits only: "12", not "-1", "1e3" or "12 bytes".
std::optional<long long> Number(std::string_view text)
{
    text = Trim(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12 bytes" gives 12 with end short
    // of the text's end. "-1" parses and falls to the sign check, and a number too big for long
    // long sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct TextCleanup {
    void operator()(char* text) const { curl_free(text); }
};

// The value of a header of the last answer (request -1) or of the address's own (0); empty when
// it has none.
std::string Header(CURL* easy, const char* name, int request = -1)
{
    curl_header* header = nullptr;
    // Index 0 takes the first header of that name, and CURLH_HEADER leaves out trailers and the
    // headers of a CONNECT answer.
    if (curl_easy_header(easy, name, 0, CURLH_HEADER, request, &header) != CURLHE_OK || !header || !header->value)
        return {};
    return std::string(Trim(header->value));
}

// A Location as the address it names: relative ones against the address that answered.
std::string Resolve(const std::string& base, const std::string& location)
{
    // Setting a second address on a handle that already holds one makes libcurl resolve it:
    // "z.mp3" against the path "/x/y.mp3" becomes "/x/z.mp3". When a step fails, the Location is
    // handed back as the server wrote it.
    const std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
    char* resolved = nullptr;
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK
        || curl_url_get(url.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK)
        return location;
    // libcurl allocated the text, so it goes back through curl_free.
    const std::unique_ptr<char, TextCleanup> owned(resolved);
    return owned.get();
}

// Write errors caused by CutOff() don't get this far; Ask() sorts them out first.
Failure FailureOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Failure::kHostNotFound;
    case CURLE_COULDNT_CONNECT:
        return Failure::kRefused;
    case CURLE_OPERATION_TIMEDOUT:
        return Failure::kTimeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
        return Failure::kTls;
    case CURLE_ABORTED_BY_CALLBACK:
        return Failure::kAborted;
    default:
        return Failure::kOther;
    }
}

bool IsSuccess(long status)
{
    // A 3xx that libcurl had nowhere to follow is no success either, so Check() reports it as
    // kHttpStatus.
    return status >= 200 && status < 300;
}

}  // namespace

// What one request learnt from the last answer of its redirects.
struct CEnclosureCheck::Request {
    // Set by Ask() before the transfer starts, since Progress() reads the abort flag through it.
    const CEnclosureCheck* m_check = nullptr;
    long m_status = 0;
    std::optional<long long> m_length;
    std::string m_type;
    bool m_ranges = false;
    std::string m_redirect;
    std::string m_finalAddress;
    bool m_cutOff = false;  // the body began: the transfer was ended on purpose
    Failure m_failure = Failure::kNone;
    std::string m_error;

    // Nothing of the body is wanted, whatever the server sends: the first block ends the transfer.
    static size_t CutOff(char*, size_t, size_t, void* user) noexcept
    {
        // Taking fewer bytes than offered makes libcurl stop with CURLE_WRITE_ERROR; the flag lets
        // Ask() tell this wanted end from a real error.
        static_cast<Request*>(user)->m_cutOff = true;
        return 0;
    }

    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept
    {
        // A non-zero value ends the transfer. libcurl calls this about once a second even when
        // nothing moves, which bounds how long an abort takes.
        return static_cast<const Request*>(user)->m_check->m_abort ? 1 : 0;
    }
};

bool CEnclosureCheck::IsWebAddress(const std::string& address)
{
    // Eight characters hold the longer of the two prefixes; a shorter address just gives a shorter
    // piece.
    const std::string start = Lower(std::string_view(address).substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

// An HTTP error status still counts as an answer and returns true; judging the status is left to
// Check().
bool CEnclosureCheck::Ask(const std::string& address, bool head, long long deadlineMs, Request& request) const
{
    static std::once_flag curlReady;
    // Checks starting at the same time on several threads wait here until libcurl is set up.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    request.m_check = this;
    // A second request gets what the first one left: of 30000 ms in all, a HEAD that took 12000
    // leaves the GET 18000. Nothing left must end here, because libcurl reads a time-out of 0 as
    // no time-out.
    const long long remainingMs = deadlineMs - NowMs();
    if (m_abort || remainingMs <= 0) {
        request.m_failure = m_abort ? Failure::kAborted : Failure::kTimeout;
        return false;
    }
    const std::unique_ptr<CURL, EasyCleanup> owned(curl_easy_init());
    CURL* easy = owned.get();
    // Zeroed, so an empty buffer later means libcurl wrote no message and the general text of the
    // code is used.
    char error[CURL_ERROR_SIZE] = {};
    // Neither the address nor a redirect may lead to a file, a mail server or another scheme.
    if (!easy || curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK
        || curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
        request.m_failure = Failure::kOther;
        return false;
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    // Without this libcurl may use signals for its time-outs, which doesn't go with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(
        easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min<long long>(m_connectTimeoutMs, remainingMs)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(remainingMs));
    // A proxy's answer to CONNECT is not the server's.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    const std::string userAgent = std::string("Tidewright/") + kTidewrightVersion;
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::CutOff);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    // libcurl calls the progress function only when this is switched off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Request::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &request);
    // NOBODY turns the request into a HEAD. The range asks for the first byte alone, and a server
    // that honours it answers 206 and can name the whole length in Content-Range.
    if (head)
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    else
        curl_easy_setopt(easy, CURLOPT_RANGE, "0-0");

    const CURLcode code = curl_easy_perform(easy);
    // A body cut off by CutOff() is a good end, as the headers have arrived by then.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && request.m_cutOff)) {
        request.m_failure = m_abort ? Failure::kAborted : FailureOf(code);
        request.m_error = error[0] ? error : curl_easy_strerror(code);
        return false;
    }

    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.m_status);
    const char* finalAddress = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalAddress) == CURLE_OK && finalAddress)
        request.m_finalAddress = finalAddress;
    long redirects = 0;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
    // Request 0 is the answer of the address itself, so of the redirects A to B to C this keeps B,
    // while m_finalAddress holds C.
    if (redirects > 0)
        request.m_redirect = Resolve(address, Header(easy, "Location", 0));

    const std::string type = Header(easy, "Content-Type");
    // "Audio/MPEG; x=y" becomes "audio/mpeg"; without a semicolon the whole value is kept.
    request.m_type = Lower(Trim(std::string_view(type).substr(0, type.find(';'))));
    request.m_ranges = request.m_status == 206 || Lower(Header(easy, "Accept-Ranges")) == "bytes";
    // The Content-Length of a 206 is that of the part sent, one byte here, so the file's length
    // has to come from behind the slash of Content-Range.
    if (request.m_status == 206) {
        // "bytes 0-0/98765"; "bytes 0-0/*" names no length.
        const std::string range = Header(easy, "Content-Range");
        const size_t slash = range.rfind('/');
        if (slash != std::string::npos)
            request.m_length = Number(std::string_view(range).substr(slash + 1));
    } else {
        request.m_length = Number(Header(easy, "Content-Length"));
    }
    return true;
}

CEnclosureCheck::Result CEnclosureCheck::Check(const std::string& address) const
{
    Result result;
    if (!IsWebAddress(address)) {
        result.m_failure = Failure::kNotWebAddress;
        return result;
    }
    // Fixed once before the first request, so that a second one can't extend the total time.
    const long long deadline = NowMs() + m_totalTimeoutMs;
    const auto failed = [&result](const Request& request) {
        result.m_failure = request.m_failure;
        result.m_error = request.m_error;
        return result;
    };

    Request head;
    if (!Ask(address, true, deadline, head))
        return failed(head);
    // Some servers refuse HEAD (405, 501) or answer it without the facts a GET has.
    const bool headRefused = !IsSuccess(head.m_status);
    Request get;
    const Request* facts = &head;
    // A successful HEAD that names the length and the ranges makes the GET unnecessary.
    if (headRefused || !head.m_length || !head.m_ranges) {
        const bool answered = Ask(address, false, deadline, get);
        // An abort ends the check even when the HEAD had answered. Any other failure of the GET is
        // fatal only when the HEAD was refused; otherwise the facts of the HEAD stand.
        if (get.m_failure == Failure::kAborted || (!answered && headRefused))
            return failed(get);
        // After a refused HEAD the GET counts whatever its status, so its 404 is what gets
        // reported. After a good HEAD, a GET answered with 403 is ignored.
        if (answered && (headRefused || IsSuccess(get.m_status))) {
            facts = &get;
            if (!headRefused) {
                // The GET's own facts come first, and the HEAD only fills the gaps.
                if (!get.m_length)
                    get.m_length = head.m_length;
                if (get.m_type.empty())
                    get.m_type = head.m_type;
                get.m_ranges = get.m_ranges || head.m_ranges;
            }
        }
    }

    result.m_status = facts->m_status;
    result.m_redirect = facts->m_redirect;
    result.m_finalAddress = facts->m_finalAddress;
    // Length, type and ranges of an error answer would describe the error page, so they stay
    // unset; status and addresses are reported all the same.
    if (!IsSuccess(facts->m_status)) {
        result.m_failure = Failure::kHttpStatus;
        return result;
    }
    result.m_length = facts->m_length;
    result.m_type = facts->m_type;
    result.m_ranges = facts->m_ranges;
    return result;
}
