/*
 * Uploads one local file by FTP, FTPS or SFTP with libcurl, on a thread of its own, and gives it
 * its final name only after it was sent whole. Start() runs Worker::Run() there; Send() checks the
 * settings, uploads to a temporary name beside the target and has libcurl rename it, and Outcome()
 * turns the curl code into a Result and tidies up on the server. The callbacks run on the same
 * thread and note in the Worker how far things got, which Outcome() judges by. Abort() reaches a
 * running Worker from outside through the atomic flag and a wake-up of the multi handle. The
 * result may be read only after Wait() has joined the thread.
 */
#include "core/publish/FTPTransfer.h"

#include "core/app/AppContext.h"
#include "core/publish/TransferProgress.h"
#include "core/publish/TransferText.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sodium.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace {

void PrepareLibraries()
{
    static std::once_flag ready;
    // Transfers constructed at the same time on several threads wait here until both libraries are
    // ready.
    std::call_once(ready, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // sodium_init() gives 1 when it was already initialised, so only a negative value is a
        // failure.
        if (sodium_init() < 0)
            std::abort();
    });
}

// A steady clock, so that a change of the system time can't upset the times given to
// CTransferProgress.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;

struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using List = std::unique_ptr<curl_slist, ListCleanup>;

// Gives null when memory runs out, but also for no lines at all; callers take null as a failure,
// so they must pass at least one line. The texts are copied into the list.
List MakeList(const std::vector<std::string>& lines)
{
    curl_slist* list = nullptr;
    for (const std::string& line : lines) {
        // A failed append returns null and leaves the old list alive, so the old pointer is kept
        // until the new one is known to be good.
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (!longer) {
            curl_slist_free_all(list);
            return nullptr;
        }
        list = longer;
    }
    return List(list);
}

// A remote path taken apart: "/html/pics/a.gif" -> absolute, {"html", "pics"}, "a.gif".
struct RemoteTarget {
    bool m_absolute = false;
    std::vector<std::string> m_folders;
    std::string m_name;

    // The path of a file of the target's folder, as the server names it.
    std::string PathOf(const std::string& name) const
    {
        // For the folders "html" and "pics" of an absolute target, "b.gif" gives
        // "/html/pics/b.gif"; a relative target without folders gives the bare name.
        std::string path = m_absolute ? "/" : "";
        for (const std::string& folder : m_folders)
            path += folder + "/";
        return path + name;
    }
};

bool IsControl(char c)
{
    // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
    // characters below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool HasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), IsControl);
}

// A server ends a command at a line break, and libcurl a string at a NUL: what follows would be
// sent as a command of its own, or silently cut off.
bool BreaksCommand(const std::string& text)
{
    // The length is given because the view would otherwise end before the NUL it has to contain.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// The text with its control characters written out ("a\tb" becomes "a\x09b"), for a message.
std::string Visible(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string visible;
    for (const char c : text) {
        if (IsControl(c)) {
            const auto byte = static_cast<unsigned char>(c);
            visible += "\\x";
            visible += kHex[byte >> 4];
            visible += kHex[byte & 0x0F];
        } else {
            visible += c;
        }
    }
    return visible;
}

// A host name or address alone: no folder, user, query, blank or control character.
bool IsHostName(const std::string& server)
{
    // Colons are let through, since IPv6 addresses need them.
    return !server.empty() && std::none_of(server.begin(), server.end(), [](char c) {
        return IsControl(c) || c == ' ' || c == '/' || c == '\\' || c == '?' || c == '#' || c == '@';
    });
}

// Why a key file can't be used, naming it; nothing when it can. libssh2 reads the file to its
// end: a device or pipe would keep the log-on reading for ever.
std::optional<std::string> KeyFileProblem(const std::string& path)
{
    struct stat info {};
    // stat() follows links, so a link to a regular file will do.
    if (stat(path.c_str(), &info) != 0)
        return path + ": " + std::strerror(errno);
    // No errno explains a folder, a device or a file that is too large, so the path stands alone.
    if (!S_ISREG(info.st_mode) || info.st_size > CFTPTransfer::kMaxKeyFileBytes)
        return path;
    // The trial open shows whether this user may read the file. O_NONBLOCK keeps it from hanging
    // should the path have become a pipe since stat().
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return path + ": " + std::strerror(errno);
    close(file);
    return std::nullopt;
}

// Nothing when the path names no file.
std::optional<RemoteTarget> SplitRemote(std::string path)
{
    // Backslashes separate folders too, so "html\a.gif" splits like "html/a.gif".
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    RemoteTarget target;
    target.m_absolute = !path.empty() && path[0] == '/';
    size_t start = 0;
    // Empty pieces are dropped: "/html//a.gif" gives the single folder "html". What follows the
    // last slash is the name, so "html/" has none and is turned down below.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        if (slash > start)
            target.m_folders.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    target.m_name = path.substr(start);
    if (target.m_name.empty())
        return std::nullopt;
    return target;
}

// Encodes one piece of a path at a time, because a slash would be encoded as well: "a b#.gif"
// becomes "a%20b%23.gif".
std::string EncodeSegment(std::string_view segment)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : segment) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string ServerUrl(const CFTPConnection& connection)
{
    // An IPv6 address needs brackets, or its colons would be mistaken for the one before the port;
    // one already in brackets is left as it is.
    const bool ipv6 = connection.m_server.find(':') != std::string::npos && connection.m_server[0] != '[';
    const std::string host = ipv6 ? "[" + connection.m_server + "]" : connection.m_server;
    // FTPS shares the plain scheme, because its TLS begins with a command on an ordinary
    // connection; Configure() demands it through CURLOPT_USE_SSL.
    const char* scheme = connection.m_kind == CFTPConnection::kSftp ? "sftp://" : "ftp://";
    return scheme + host + ":" + std::to_string(connection.Port()) + "/";
}

// An FTP address names folders relative to the log-on folder unless its path starts with an
// encoded "/"; an SFTP address names them from the root unless they start with "~/".
std::string FileUrl(const CFTPConnection& connection, const RemoteTarget& target, const std::string& name)
{
    // After the server, the relative target "html/a.gif" gives "/html/a.gif" for FTP and
    // "/~/html/a.gif" for SFTP. The absolute "/html/a.gif" gives "/%2F/html/a.gif" for FTP and
    // "/html/a.gif" for SFTP.
    std::string url = ServerUrl(connection);
    if (connection.m_kind == CFTPConnection::kSftp)
        url += target.m_absolute ? "" : "~/";
    else
        url += target.m_absolute ? "%2F/" : "";
    for (const std::string& folder : target.m_folders)
        url += EncodeSegment(folder) + "/";
    return url + EncodeSegment(name);
}

// A path argument of an SFTP command: quoted, with quotes and backslashes escaped.
std::string SftpArgument(const RemoteTarget& target, const std::string& name)
{
    // The quotes hold a path with blanks together: without them "/my pics/a.gif" would read as two
    // arguments.
    const std::string path = (target.m_absolute ? "" : "/~/") + target.PathOf(name);
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Where an SFTP upload keeps the old file while the new one takes its name.
std::string OldName(const RemoteTarget& target)
{
    return "." + target.m_name + ".old";
}

bool IsServerRefusal(const std::string& response)
{
    // "550 Permission denied" counts, "226 Done" doesn't, and neither does an empty text. SFTP
    // transfers store no response, so their messages come from libcurl.
    return response.size() >= 3 && (response[0] == '4' || response[0] == '5')
        && std::isdigit(static_cast<unsigned char>(response[1]))
        && std::isdigit(static_cast<unsigned char>(response[2]));
}

// Gives 32 bytes as 64 hex digits with 31 colons between them. An empty text means no certificate
// or no digest, and SameFingerprint() matches that with nothing.
std::string CertificateFingerprint(X509* certificate)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        if (i > 0)
            text += ':';
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

// "SHA256:" and the unpadded Base64 of the key's SHA-256, as ssh-keygen -l shows it.
std::string HostKeyFingerprint(const curl_khkey& key)
{
    std::vector<unsigned char> blob;
    // libcurl marks a key given as Base64 text with a length of 0; any other length is that of the
    // raw bytes.
    if (key.len > 0) {
        blob.assign(key.key, key.key + key.len);
    } else {
        const size_t textLength = std::strlen(key.key);
        // Decoded bytes are fewer than the characters they came from, so this is room enough. The
        // later resize matters: left-over zero bytes would change the hash.
        blob.resize(textLength);
        size_t length = 0;
        if (sodium_base642bin(blob.data(), blob.size(), key.key, textLength, nullptr, &length, nullptr,
                sodium_base64_VARIANT_ORIGINAL)
            != 0)
            return {};
        blob.resize(length);
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, blob.data(), blob.size());
    // The length macro counts the closing NUL: 43 characters and the NUL for 32 bytes.
    char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    return std::string("SHA256:") + text;
}

// Certificate fingerprints compare without their colons and letter case.
bool SameFingerprint(const std::string& a, const std::string& b)
{
    // Base64 tells capitals from small letters, so host key fingerprints must be equal to the
    // letter.
    if (a.starts_with("SHA256:") || b.starts_with("SHA256:"))
        return a == b;
    auto normal = [](const std::string& text) {
        std::string hex;
        for (const char c : text) {
            if (c != ':')
                hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return hex;
    };
    // An empty a is a fingerprint that couldn't be worked out, and it must match nothing.
    return !a.empty() && normal(a) == normal(b);
}

// Gives an empty text when no file is configured and HOME is unset or empty; Configure() puts
// /dev/null in its place.
std::string KnownHostsFile(const CFTPConnection& connection)
{
    if (!connection.m_knownHostsFile.empty())
        return connection.m_knownHostsFile;
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.ssh/known_hosts" : std::string();
}

}  // namespace

// Holds all state of one upload. While the thread runs the fields belong to it alone, except
// m_abort and m_multi, which Abort() uses from other threads. That is why the other fields need no
// lock.
struct CFTPTransfer::Worker {
    Worker(CFTPConnection connection, std::string localPath, std::string remotePath)
        : m_connection(std::move(connection)), m_localPath(std::move(localPath)), m_remotePath(std::move(remotePath))
    {
        // The libraries have to be ready before the first handle is made. The multi handle is made
        // here rather than in Run(), so that Abort() finds it even before Start().
        PrepareLibraries();
        m_multi = curl_multi_init();
    }
    ~Worker()
    {
        if (m_file >= 0)
            close(m_file);
        curl_multi_cleanup(m_multi);
    }

    void Run();
    Result Send();
    bool Configure(CURL* easy);
    CURLcode Perform(CURL* easy);
    Result Outcome(CURLcode code, const RemoteTarget& target, const std::string& partName);
    // A cleanup after the transfer, on a connection of its own.
    void RunCommands(const std::vector<std::string>& commands);

    // Calls the observer directly on the worker's thread, so a slow observer holds up the
    // transfer.
    void Notify(const Event& event) const
    {
        if (m_observer)
            m_observer(event);
    }
    void Status(int textKey, const std::string& detail = {}) const
    {
        Event event;
        event.m_textKey = textKey;
        event.m_detail = detail;
        Notify(event);
    }
    void Connected();
    void LoggedOn();
    void Uploading();
    void Progress();

    static curl_socket_t OpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address);
    static int Debug(CURL* easy, curl_infotype type, char* data, size_t size, void* user);
    static size_t Read(char* buffer, size_t size, size_t count, void* user);
    static int Cancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static CURLcode TlsContext(CURL* easy, void* context, void* user);
    static int VerifyCertificate(int verified, X509_STORE_CTX* store);
    static int HostKey(CURL* easy, const curl_khkey* known, const curl_khkey* found, curl_khmatch match, void* user);

    const CFTPConnection m_connection;
    const std::string m_localPath;
    const std::string m_remotePath;
    Observer m_observer;
    std::atomic<bool> m_abort {false};
    CURLM* m_multi = nullptr;
    Result m_result;

    int m_file = -1;
    uint64_t m_total = 0;
    // Counts bytes handed to libcurl, which can be a little ahead of what the server has received.
    uint64_t m_sent = 0;
    bool m_sentWhole = false;  // the file was read to its end: the rename follows
    // The errno of a failed read, so that Outcome() can blame the local file instead of the
    // connection.
    int m_readError = 0;
    std::optional<CTransferProgress> m_progress;
    // Set with the first socket, so that later ones, such as the data connection's, aren't
    // announced again.
    bool m_connecting = false;
    bool m_connected = false;
    // This flag and its neighbours for the other stages are only ever raised; from them Outcome()
    // tells at which stage a transfer failed.
    bool m_loggedOn = false;
    bool m_uploading = false;
    std::string m_address;
    std::string m_lastResponse;  // the server's, never what was sent to it
    // Filled in only when the peer is refused, for the caller to show and perhaps accept.
    std::string m_peerFingerprint;
    bool m_peerRefused = false;
    bool m_peerChanged = false;
    // libcurl writes here during the transfer, so the buffer belongs to the Worker, which outlives
    // the easy handle.
    char m_error[CURL_ERROR_SIZE] = {};

    // The transfer whose TLS handshake runs on this thread.
    static thread_local Worker* s_verifying;
};

// OpenSSL calls the certificate check without user data: it finds its transfer through this.
thread_local CFTPTransfer::Worker* CFTPTransfer::Worker::s_verifying = nullptr;

// The result is stored and the file closed before kFinished goes out. The observer hears it on
// this very thread and so must not call Wait(), which would join the thread it runs on.
void CFTPTransfer::Worker::Run()
{
    m_result = Send();
    if (m_file >= 0) {
        close(m_file);
        m_file = -1;
    }
    Event finished;
    finished.m_kind = Event::kFinished;
    Notify(finished);
}

CFTPTransfer::Result CFTPTransfer::Worker::Send()
{
    Result result;
    result.m_outcome = Result::kAborted;
    // An abort that came before the thread got going ends here, before a file or connection is
    // opened.
    if (m_abort)
        return result;
    // Asked here as well, so the rules of Refusal() hold for callers that didn't ask it
    // themselves.
    if (std::optional<Result> refusal = Refusal(m_connection, m_remotePath))
        return *refusal;
    result.m_outcome = Result::kFailed;

    m_file = open(m_localPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Only a regular file has a size that is known beforehand, which both libcurl and the
    // percentage need.
    if (m_file < 0 || fstat(m_file, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Opening a folder for reading succeeds, so its error has to be supplied: EISDIR for a
        // folder, EINVAL for anything else that isn't a regular file.
        const int error = m_file < 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        result.m_textKey = 39035;
        result.m_detail = m_localPath + ": " + std::strerror(error);
        return result;
    }
    m_total = static_cast<uint64_t>(info.st_size);

    const std::optional<RemoteTarget> target = SplitRemote(m_remotePath);
    if (!target) {
        result.m_textKey = 39036;
        result.m_detail = "\"" + m_remotePath + "\"";
        return result;
    }
    // "a.gif" is sent as ".a.gif.part" in the same folder, so the rename needn't cross folders and
    // the old file stays in place meanwhile.
    const std::string partName = "." + target->m_name + ".part";
    std::vector<std::string> rename;
    if (m_connection.m_kind == CFTPConnection::kSftp) {
        // An SFTP server (version 3, as OpenSSH's) renames onto no existing file, and libcurl
        // offers no rename that replaces one. The old file goes aside until the new one has its
        // name; "*" lets a command fail without ending the list, as when there is no old file.
        // Only the rename of the upload may end it: then Outcome() puts the old file back.
        const std::string oldName = OldName(*target);
        // For "a.gif": remove a left-over ".a.gif.old", which would block the next step; move
        // "a.gif" to ".a.gif.old"; move ".a.gif.part" to "a.gif"; remove ".a.gif.old". Only the
        // third command lacks the "*", so only it can end in CURLE_QUOTE_ERROR.
        rename = {"*rm " + SftpArgument(*target, oldName),
            "*rename " + SftpArgument(*target, target->m_name) + " " + SftpArgument(*target, oldName),
            "rename " + SftpArgument(*target, partName) + " " + SftpArgument(*target, target->m_name),
            "*rm " + SftpArgument(*target, oldName)};
    } else {
        // Sent in the target folder, after the file arrived whole.
        rename = {"RNFR " + partName, "RNTO " + target->m_name};
    }
    // libcurl keeps just a pointer to this list, so it has to live until the transfer is over.
    const List renameCommands = MakeList(rename);
    const Easy easy(curl_easy_init());
    if (!easy || !renameCommands || !Configure(easy.get())) {
        result.m_detail = m_error[0] ? m_error : "libcurl";
        return result;
    }
    const std::string url = FileUrl(m_connection, *target, partName);
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(m_total));
    curl_easy_setopt(easy.get(), CURLOPT_READFUNCTION, &Worker::Read);
    curl_easy_setopt(easy.get(), CURLOPT_READDATA, this);
    // Missing folders of the target are created. The retry variant tries to enter a folder again
    // when creating it failed, as when another client made it in the meantime.
    curl_easy_setopt(easy.get(), CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    // These commands run only after a successful transfer, so a broken upload doesn't touch the
    // old file.
    curl_easy_setopt(easy.get(), CURLOPT_POSTQUOTE, renameCommands.get());
    curl_easy_setopt(easy.get(), CURLOPT_OPENSOCKETFUNCTION, &Worker::OpenSocket);
    curl_easy_setopt(easy.get(), CURLOPT_OPENSOCKETDATA, this);
    // Abort() also reaches a worker that waits inside libcurl for the server.
    curl_easy_setopt(easy.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy.get(), CURLOPT_XFERINFOFUNCTION, &Worker::Cancel);
    curl_easy_setopt(easy.get(), CURLOPT_XFERINFODATA, this);

    Status(39014, m_connection.m_server);
    const CURLcode code = Perform(easy.get());
    return Outcome(code, *target, partName);
}

// Shared by the upload and by RunCommands(), so a cleanup connection logs on and checks the server
// by the same rules. Everything about the file itself is set by the callers.
bool CFTPTransfer::Worker::Configure(CURL* easy)
{
    const bool sftp = m_connection.m_kind == CFTPConnection::kSftp;
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_error);
    // Fails when libcurl was built without the protocol, SFTP for instance, and keeps the handle
    // from using any other.
    if (curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, sftp ? "sftp" : "ftp") != CURLE_OK)
        return false;
    // Keeps libcurl from using signals, which doesn't go with a transfer on a second thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, m_connection.m_logOnTimeoutMs);
    // A server that stops taking data, or answering, would otherwise keep the transfer for ever.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, m_connection.m_idleSeconds);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_connection.m_idleSeconds);
    // Binary mode: the server must not convert line ends, or files would arrive changed.
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
    // The debug stream is where the server's responses can be read; what the program sends,
    // the password among it, is never kept.
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &Worker::Debug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
    if (!m_connection.m_user.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, m_connection.m_user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, m_connection.m_password.c_str());
    }

    switch (m_connection.m_proxyType) {
    case CFTPConnection::kProxyNone:
        // An empty text tells libcurl to use no proxy even when the environment names one; a null
        // would bring the environment's back.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        break;
    case CFTPConnection::kProxyGiven:
        curl_easy_setopt(easy, CURLOPT_PROXY, m_connection.m_proxy.c_str());
        break;
    default:
        break;  // libcurl reads the environment's proxy variables itself
    }
    // Commands and data pass through the proxy as they are, not as an HTTP request.
    curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);

    switch (m_connection.m_kind) {
    case CFTPConnection::kFtpActive:
        // The "-" lets libcurl choose the local address that the server is to connect back to.
        // kFtpPassive needs no case here, as passive is libcurl's default.
        curl_easy_setopt(easy, CURLOPT_FTPPORT, "-");
        break;
    case CFTPConnection::kFtps:
        // Demands TLS for control and data, so the transfer fails rather than going on in plain
        // text.
        curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // An accepted certificate is that one certificate, whatever names it holds.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, m_connection.m_fingerprint.empty() ? 2L : 0L);
        // Only the OpenSSL back end takes this function. Without an accepted fingerprint libcurl's
        // own verification does the work and a failure here is harmless; with one, nothing else
        // could compare it.
        if (curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Worker::TlsContext) != CURLE_OK
            && !m_connection.m_fingerprint.empty()) {
            std::snprintf(m_error, sizeof m_error, "no OpenSSL to check the accepted certificate");
            return false;
        }
        break;
    case CFTPConnection::kSftp: {
        // Some servers ask for the password through the keyboard-interactive method only, so both
        // are offered.
        long methods = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
        if (!m_connection.m_keyFile.empty()) {
            methods |= CURLSSH_AUTH_PUBLICKEY;
            curl_easy_setopt(easy, CURLOPT_SSH_PRIVATE_KEYFILE, m_connection.m_keyFile.c_str());
            curl_easy_setopt(easy, CURLOPT_KEYPASSWD, m_connection.m_password.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_SSH_AUTH_TYPES, methods);
        // The host key check needs a known-hosts file named, even one that doesn't exist.
        const std::string knownHosts = KnownHostsFile(m_connection);
        curl_easy_setopt(easy, CURLOPT_SSH_KNOWNHOSTS, knownHosts.empty() ? "/dev/null" : knownHosts.c_str());
        curl_easy_setopt(easy, CURLOPT_SSH_KEYFUNCTION, &Worker::HostKey);
        curl_easy_setopt(easy, CURLOPT_SSH_KEYDATA, this);
        break;
    }
    default:
        break;
    }
    return true;
}

// Drives the transfer through the multi handle instead of curl_easy_perform(), because only a
// multi handle can be woken by curl_multi_wakeup() from another thread.
CURLcode CFTPTransfer::Worker::Perform(CURL* easy)
{
    s_verifying = this;
    // Stays the result when the handle can't be added, the multi handle fails or an abort leaves
    // the loop. Outcome() looks at m_abort before it judges such a code.
    CURLcode code = CURLE_FAILED_INIT;
    if (curl_multi_add_handle(m_multi, easy) == CURLM_OK) {
        int running = 1;
        // Once the file is sent whole only the rename is left: stopping between the commands
        // could leave the target without its file.
        while (!m_abort || m_sentWhole) {
            if (curl_multi_perform(m_multi, &running) != CURLM_OK)
                break;
            // Nothing runs any more, so the transfer's own code is waiting in the message queue.
            if (running == 0) {
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
                    if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                        code = message->data.result;
                }
                break;
            }
            // Abort() wakes the wait at once.
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }
        // Has to come before the easy handle is cleaned up; it also ends a transfer that an abort
        // left unfinished.
        curl_multi_remove_handle(m_multi, easy);
    }
    s_verifying = nullptr;
    return code;
}

CFTPTransfer::Result CFTPTransfer::Worker::Outcome(
    CURLcode code, const RemoteTarget& target, const std::string& partName)
{
    Result result;
    // Looked at before the abort flag: an abort that came too late doesn't turn a finished upload
    // into an aborted one.
    if (code == CURLE_OK) {
        result.m_outcome = Result::kSent;
        return result;
    }
    const bool sftp = m_connection.m_kind == CFTPConnection::kSftp;
    const std::string said = m_error[0] ? m_error : curl_easy_strerror(code);
    if (code == CURLE_QUOTE_ERROR) {
        // Only the rename follows the transfer: the whole file is on the server under its
        // temporary name, and stays there rather than nothing.
        result.m_textKey = 39038;
        result.m_leftOnServer = target.PathOf(partName);
        // The server's own refusal says more than libcurl's general text, so it is preferred; the
        // second line tells where the file lies.
        result.m_detail = (IsServerRefusal(m_lastResponse) ? m_lastResponse : said) + "\n" + result.m_leftOnServer;
        // The old file goes back under its name if it was set aside.
        if (sftp)
            RunCommands(
                {"rename " + SftpArgument(target, OldName(target)) + " " + SftpArgument(target, target.m_name)});
        return result;
    }
    // The order matters: both an abort and a failed read make Read() stop libcurl with the same
    // code, so the code alone can't tell them apart. The abort comes first, then the local file.
    if (m_abort) {
        result.m_outcome = Result::kAborted;
    } else if (m_readError != 0) {
        result.m_textKey = 39030;
        result.m_detail = m_localPath + ": " + std::strerror(m_readError);
    } else if (code == CURLE_OPERATION_TIMEDOUT || code == CURLE_FTP_ACCEPT_TIMEOUT) {
        result.m_textKey = 39046;
        result.m_detail = said;
    } else {
        // The stage reached picks the text: 39031 before the log-on, 39036 when logged on with
        // nothing read yet, 39030 once the upload had begun.
        result.m_textKey = !m_loggedOn ? 39031 : !m_uploading ? 39036 : 39030;
        // After a refused certificate or host key the last response is about something earlier, so
        // libcurl's text is used.
        result.m_detail = IsServerRefusal(m_lastResponse) && !m_peerRefused ? m_lastResponse : said;
        if (m_peerRefused) {
            result.m_refusedFingerprint = m_peerFingerprint;
            result.m_fingerprintChanged = m_peerChanged;
        }
    }
    // Before the upload begins there is no temporary file to remove, so no further connection is
    // made. After an abort the cleanup still runs.
    if (m_uploading)
        RunCommands({sftp ? "rm " + SftpArgument(target, partName) : "DELE " + target.PathOf(partName)});
    return result;
}

// A new connection is used because the transfer's may be dead or closed. The outcome is ignored:
// the caller's Result is already settled, and a failed cleanup doesn't change it. Configure()
// hooks up Debug() again, so m_lastResponse can change here; Outcome() copies what it needs
// beforehand.
void CFTPTransfer::Worker::RunCommands(const std::vector<std::string>& commands)
{
    const Easy easy(curl_easy_init());
    const List list = MakeList(commands);
    char error[CURL_ERROR_SIZE] = {};
    if (!easy || !list || !Configure(easy.get()))
        return;
    const std::string url = ServerUrl(m_connection);
    // Replaces the buffer that Configure() set, so the cleanup can't overwrite the transfer's
    // message in m_error.
    curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    // Only the commands are wanted; without this libcurl would go on to list the folder.
    curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_QUOTE, list.get());
    // Limits the whole cleanup, log-on included, because the caller is still waiting for the
    // result.
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, m_connection.m_logOnTimeoutMs);
    // The abort flag is for the transfer only.
    s_verifying = this;
    curl_easy_perform(easy.get());
    s_verifying = nullptr;
}

void CFTPTransfer::Worker::Connected()
{
    // Several signs of a connection lead here, such as a debug line, the first response or the
    // host key; only the first is reported.
    if (m_connected)
        return;
    m_connected = true;
    Status(39007, m_address);
}

void CFTPTransfer::Worker::LoggedOn()
{
    if (m_loggedOn)
        return;
    // Makes up for a missed sign of the connection, so the observer gets the stages in order.
    Connected();
    m_loggedOn = true;
    Event event;
    event.m_kind = Event::kLoggedOn;
    Notify(event);
    Status(39021);
}

void CFTPTransfer::Worker::Uploading()
{
    LoggedOn();
    m_uploading = true;
    Status(39023);
    // The clock for the rate starts here, so the time spent connecting and logging on doesn't slow
    // it.
    m_progress.emplace(m_total, NowMs());
}

void CFTPTransfer::Worker::Progress()
{
    // Needs m_progress, which Uploading() creates; Read() sees to that order. One call may bring a
    // percentage, a rate, both or neither, and a negative percentage means there is none to
    // report.
    const CTransferProgress::Update update = m_progress->Sent(m_sent, NowMs());
    if (update.m_percent >= 0) {
        Event event;
        event.m_kind = Event::kPercentage;
        event.m_percent = update.m_percent;
        event.m_bytesSent = m_sent;
        event.m_totalBytes = m_total;
        Notify(event);
    }
    if (update.m_rateDue) {
        Event event;
        event.m_kind = Event::kRate;
        event.m_kilobytesPerSecond = update.m_kilobytesPerSecond;
        event.m_secondsLeft = update.m_secondsLeft;
        event.m_bytesSent = m_sent;
        event.m_totalBytes = m_total;
        Notify(event);
    }
}

curl_socket_t CFTPTransfer::Worker::OpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address)
{
    auto* worker = static_cast<Worker*>(user);
    // Passive data connections come with the same purpose, hence the flag. With a proxy, the
    // address reported is the proxy's, as that is what the socket connects to.
    if (purpose == CURLSOCKTYPE_IPCXN && !worker->m_connecting) {
        worker->m_connecting = true;
        char text[INET6_ADDRSTRLEN] = "";
        if (address->family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr, text, sizeof text);
        else if (address->family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr, text, sizeof text);
        worker->m_address = text;
        worker->Status(39015, text);
        worker->Status(39016, text);
    }
    // A child process must not inherit the connection. A failed socket() gives -1, which libcurl
    // knows as CURL_SOCKET_BAD.
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

int CFTPTransfer::Worker::Debug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* worker = static_cast<Worker*>(user);
    // The data has no closing NUL, so it must be read by its size.
    std::string_view text(data, size);
    if (type == CURLINFO_TEXT) {
        // These are libcurl's own words. Should they differ, the stages still arrive through the
        // responses, HostKey() and Read(), only later.
        if (text.starts_with("Connected to "))
            worker->Connected();
        else if (text.starts_with("Authentication complete"))
            worker->LoggedOn();
    } else if (type == CURLINFO_HEADER_IN && worker->m_connection.m_kind != CFTPConnection::kSftp) {
        // One call can bring several lines, of which the last counts: "230-Welcome", a line break
        // and "230 Logged on" leave "230 Logged on" as the response.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);
        const size_t lineStart = text.find_last_of('\n');
        if (lineStart != std::string_view::npos)
            text.remove_prefix(lineStart + 1);
        if (text.empty())
            return 0;
        worker->m_lastResponse = text;
        worker->Connected();
        // 230 is FTP's reply for a completed log-on.
        if (text.starts_with("230"))
            worker->LoggedOn();
    }
    return 0;
}

size_t CFTPTransfer::Worker::Read(char* buffer, size_t size, size_t count, void* user)
{
    auto* worker = static_cast<Worker*>(user);
    // Stops in the middle of the file; Outcome() then has the partial file removed.
    if (worker->m_abort)
        return CURL_READFUNC_ABORT;
    // The first request for data is taken as the start of the upload, and from here on a failure
    // calls for a cleanup.
    if (!worker->m_uploading)
        worker->Uploading();
    ssize_t got = 0;
    // A read interrupted by a signal has lost nothing and is simply repeated.
    do {
        got = read(worker->m_file, buffer, size * count);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        worker->m_readError = errno;
        return CURL_READFUNC_ABORT;
    }
    if (got > 0) {
        worker->m_sent += static_cast<uint64_t>(got);
        worker->Progress();
    }
    // libcurl asks no further once it has the size it was told.
    worker->m_sentWhole = got == 0 || worker->m_sent >= worker->m_total;
    // Returning 0 tells libcurl that the file has ended.
    return static_cast<size_t>(got);
}

int CFTPTransfer::Worker::Cancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* worker = static_cast<const Worker*>(user);
    // Follows the same rule as the loop in Perform(): once the file was sent whole an abort is
    // ignored, so the rename commands run to their end.
    return worker->m_abort && !worker->m_sentWhole ? 1 : 0;
}

CURLcode CFTPTransfer::Worker::TlsContext(CURL*, void* context, void*)
{
    // Puts the program's check in place of libcurl's for this context. With SSL_VERIFY_PEER a
    // return of 0 from it breaks off the handshake.
    SSL_CTX_set_verify(static_cast<SSL_CTX*>(context), SSL_VERIFY_PEER, &Worker::VerifyCertificate);
    return CURLE_OK;
}

// OpenSSL calls this for the certificates of the chain, good or bad, and the return value replaces
// its verdict. The fingerprint is always taken from the server's own certificate, even while an
// issuer is being judged, so one accepted certificate settles the whole chain.
int CFTPTransfer::Worker::VerifyCertificate(int verified, X509_STORE_CTX* store)
{
    Worker* worker = s_verifying;
    if (!worker)
        return verified;
    const std::string fingerprint = CertificateFingerprint(X509_STORE_CTX_get0_cert(store));
    const std::string& accepted = worker->m_connection.m_fingerprint;
    if (!accepted.empty()) {
        if (SameFingerprint(fingerprint, accepted)) {
            // The recorded error has to go too, as the verification result can be read again after
            // the handshake.
            X509_STORE_CTX_set_error(store, X509_V_OK);
            return 1;
        }
        // With an accepted fingerprint a different certificate is refused even when OpenSSL finds
        // it valid.
        worker->m_peerChanged = true;
    } else if (verified) {
        return 1;
    }
    // Kept for Outcome(), which passes the fingerprint on in the Result.
    worker->m_peerFingerprint = fingerprint;
    worker->m_peerRefused = true;
    return 0;
}

// libcurl has already compared the key with the known-hosts file and passes the verdict in match.
// An entry there is enough by itself; otherwise the key must be the one the user accepted.
// CURLKHSTAT_FINE goes on without adding the key to the file.
int CFTPTransfer::Worker::HostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* user)
{
    auto* worker = static_cast<Worker*>(user);
    const std::string fingerprint = found ? HostKeyFingerprint(*found) : std::string();
    const std::string& accepted = worker->m_connection.m_fingerprint;
    worker->Connected();
    if (match == CURLKHMATCH_OK || (!accepted.empty() && SameFingerprint(fingerprint, accepted)))
        return CURLKHSTAT_FINE;
    worker->m_peerFingerprint = fingerprint;
    worker->m_peerRefused = true;
    // Tells a changed key from an unknown one: the file holds another key for this server, or the
    // user had accepted another.
    worker->m_peerChanged = match == CURLKHMATCH_MISMATCH || !accepted.empty();
    return CURLKHSTAT_REJECT;
}

std::string CFTPTransfer::Result::ErrorText(const CAppContext& context) const
{
    // Sent and aborted transfers have no error text.
    return m_outcome == kFailed ? CTransferText(context).Error(m_textKey, m_detail) : std::string();
}

// The first problem found is the one reported. User and password come without a detail, so neither
// is shown in a message; other values go through Visible() to make their control characters
// readable.
std::optional<CFTPTransfer::Result> CFTPTransfer::Refusal(
    const CFTPConnection& connection, const std::string& remotePath)
{
    Result refusal;
    refusal.m_outcome = Result::kFailed;
    if (BreaksCommand(connection.m_user)) {
        refusal.m_textKey = 39042;
    } else if (BreaksCommand(connection.m_password)) {
        refusal.m_textKey = 39043;
    } else if (!IsHostName(connection.m_server)) {
        refusal.m_textKey = 39044;
        refusal.m_detail = Visible(connection.m_server);
    } else if (connection.m_proxyType == CFTPConnection::kProxyGiven
        && (HasControl(connection.m_proxy) || connection.m_proxy.find(' ') != std::string::npos)) {
        refusal.m_textKey = 39044;
        refusal.m_detail = Visible(connection.m_proxy);
    } else if (HasControl(remotePath)) {
        // Stricter than for the password: a tab is allowed there but not in a path.
        refusal.m_textKey = 39045;
        refusal.m_detail = Visible(remotePath);
    } else if (connection.m_kind == CFTPConnection::kSftp && !connection.m_keyFile.empty()) {
        // The only check that touches the disk comes last, and only SFTP connections use a key
        // file.
        const std::optional<std::string> problem = KeyFileProblem(connection.m_keyFile);
        if (!problem)
            return std::nullopt;
        refusal.m_textKey = 39047;
        refusal.m_detail = *problem;
    } else {
        return std::nullopt;
    }
    return refusal;
}

// The Worker sits on the heap, so the address that the thread and the callbacks hold doesn't
// change.
CFTPTransfer::CFTPTransfer(CFTPConnection connection, std::string localPath, std::string remotePath)
    : m_worker(std::make_unique<Worker>(std::move(connection), std::move(localPath), std::move(remotePath)))
{
}

CFTPTransfer::~CFTPTransfer()
{
    // The thread works on m_worker and must have ended before that is destroyed. This may block
    // for a while, as a rename or cleanup under way is finished first.
    Abort();
    if (m_thread.joinable())
        m_thread.join();
}

void CFTPTransfer::Start(Observer observer)
{
    // A second call before Wait() is ignored, and so is its observer.
    if (m_thread.joinable())
        return;
    // Set before the thread exists, so the worker can read it without a lock.
    m_worker->m_observer = std::move(observer);
    m_thread = std::thread([worker = m_worker.get()] { worker->Run(); });
}

void CFTPTransfer::Abort()
{
    // The flag goes first: a worker woken before it was set would find nothing to do and could
    // sleep for up to another second.
    m_worker->m_abort = true;
    curl_multi_wakeup(m_worker->m_multi);
}

CFTPTransfer::Result CFTPTransfer::Wait()
{
    // Joining also makes the thread's writes to m_result visible here; a later call returns the
    // same result at once.
    if (m_thread.joinable())
        m_thread.join();
    return m_worker->m_result;
}

// An empty folder means the root: "a.gif" becomes "/a.gif". Both "html" and "html/" give
// "html/a.gif", which stays relative to the log-on folder.
std::string CFTPTransfer::RemotePath(const std::string& folder, const std::string& fileName)
{
    if (folder.empty())
        return "/" + fileName;
    return folder.back() == '/' ? folder + fileName : folder + "/" + fileName;
}
