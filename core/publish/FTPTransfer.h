#pragma once

#include "core/publish/FTPConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

struct CAppContext;

// Uploads one local file to a server on a worker thread of its own, reporting what happens
// through a callback, and stops after the current block when asked to.
//
// The file is sent under a temporary name beside its target (".feed.xml.part") and renamed
// onto the target only once it arrived whole, so that an aborted or broken upload never leaves
// a truncated file where the old one was; a partial temporary file is removed again. Missing
// remote folders are created; backslashes in the remote path become slashes.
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
            kPercentage,  // m_percent changed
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
        // rename of the complete upload.
        int m_textKey = 39037;
        // A line break and the server's last response, when the server refused something; 1460
        // when the log-on took too long; else what went wrong, in the words of the system.
        std::string m_detail;
        // The certificate or host key that was not trusted, for the dialog to offer accepting
        // it for this server (CFTPConnection::m_fingerprint); empty when that was not the failure.
        std::string m_refusedFingerprint;
        // The server presented another key than the one known or accepted for it.
        bool m_fingerprintChanged = false;
        // The server refused the rename: the complete upload lies under this remote path.
        std::string m_leftOnServer;

        // "<text> Fehler: <detail>" in the current language; empty unless kFailed.
        std::string ErrorText(const CAppContext& context) const;
    };

    static constexpr int kTimeoutDetail = 1460;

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

    // The remote path of a file in a target folder: "/html" + "feed.xml" -> "/html/feed.xml",
    // "/html/" the same, "" -> "/feed.xml".
    static std::string RemotePath(const std::string& folder, const std::string& fileName);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
    std::thread m_thread;
};
