#pragma once

#include "core/publish/FTPConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

struct CAppContext;

// Uploads one local file to a server on a worker thread of its own, reporting what happens
// through a callback, and stops after the current block when asked to (once the file is sent
// whole, the rename onto the target is finished first).
//
// The file is sent under a temporary name beside its target (".feed.xml.part") and renamed
// onto the target only once it arrived whole, so that an aborted or broken upload never leaves
// a truncated file where the old one was; a partial temporary file is removed again. An SFTP
// server renames onto no existing file: there the old file is renamed aside first
// (".feed.xml.old"), removed once the new one has its name, and renamed back when the server
// refuses that rename. Missing remote folders are created; backslashes in the remote path
// become slashes. A server that takes no data or leaves a command unanswered for
// CFTPConnection::m_idleSeconds ends the transfer as timed out.
//
//   CFTPTransfer transfer(connection, "/home/anna/feed.xml", "/html/feed.xml");
//   transfer.Start([&](const CFTPTransfer::Event& event) { post it to the window });
//   ... on the kFinished event:  CFTPTransfer::Result result = transfer.Wait();
class CFTPTransfer {
public:
    struct Event {
        enum Kind {
            kStatus,  // m_textKey and m_detail: "Löse Namen auf" and the server, and so on
            kLoggedOn,  // the log-on succeeded: the connection animation starts
            kPercentage,  // m_percent of this file changed; m_bytesSent and m_totalBytes of it
            kRate,  // m_kilobytesPerSecond, m_secondsLeft, m_bytesSent, m_totalBytes
            kFinished,  // the worker is done: Wait() returns at once
        };
        Kind m_kind = kStatus;
        int m_textKey = 0;
        std::string m_detail;
        int m_percent = 0;
        double m_kilobytesPerSecond = 0;
        long m_secondsLeft = 0;
        uint64_t m_bytesSent = 0;
        uint64_t m_totalBytes = 0;
    };
    // Called on the worker thread.
    using Observer = std::function<void(const Event&)>;

    struct Result {
        enum Outcome { kSent, kAborted, kFailed };
        Outcome m_outcome = kFailed;
        // kFailed: what failed, as a text key: 39035 the local file, 39031 connecting or logging
        // on, 39036 the remote file or folder, 39030 sending, 39037 anything else, 39038 the
        // rename of the complete upload, 39046 a time-out; and the refusals before connecting:
        // 39042 the user name, 39043 the password, 39044 the server or proxy, 39045 the remote
        // path, 39047 the key file.
        int m_textKey = 39037;
        // What the server answered, or libcurl's or the system's words; the local file's or key
        // file's path, the remote path or the server where one of them is at fault. Never the
        // password. May be empty.
        std::string m_detail;
        // The certificate or host key that was not trusted, for the dialog to offer accepting
        // it for this server (CFTPConnection::m_fingerprint); empty when that was not the failure.
        std::string m_refusedFingerprint;
        // The server presented another key than the one known or accepted for it.
        bool m_fingerprintChanged = false;
        // The server refused the rename: the complete upload lies under this remote path.
        std::string m_leftOnServer;

        // The text in the current language and the detail on a line below it; empty unless kFailed.
        std::string ErrorText(const CAppContext& context) const;
    };

    // The largest key file taken: private keys are a few KiB.
    static constexpr long kMaxKeyFileBytes = 64L * 1024;

    CFTPTransfer(CFTPConnection connection, std::string localPath, std::string remotePath);
    // Aborts a running transfer and waits for its worker.
    ~CFTPTransfer();
    CFTPTransfer(const CFTPTransfer&) = delete;
    CFTPTransfer& operator=(const CFTPTransfer&) = delete;

    // Starts the worker; once only.
    void Start(Observer observer);
    // From any thread: the worker stops after its current step or block and reports kAborted.
    void Abort();
    // Waits for the worker and returns what it achieved.
    Result Wait();

    // Why the transfer of a file to remotePath over this connection is refused before anything
    // is sent, as the kFailed result Start() would report; nothing when it may go ahead. Refused
    // are a line break or NUL in the user name or password (a server would take what follows
    // for a command of its own), a control character in the remote path, a server or proxy
    // that is no host name, and a key file that is no regular file of at most kMaxKeyFileBytes.
    static std::optional<Result> Refusal(const CFTPConnection& connection, const std::string& remotePath);

    // The remote path of a file in a target folder: "/html" + "feed.xml" -> "/html/feed.xml",
    // "/html/" the same, "" -> "/feed.xml".
    static std::string RemotePath(const std::string& folder, const std::string& fileName);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
    std::thread m_thread;
};
