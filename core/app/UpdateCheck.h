#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct CAppContext;

// Asks the maker's web server for the newest version of the program and compares it with
// the running one. Nothing is downloaded or installed beyond the small version file:
//   <Morvane><Products Tidewright="1.1.15.0" .../></Morvane>
class CUpdateCheck {
public:
    enum class Outcome {
        NewerAvailable,  // the server names a version above the running one
        UpToDate,  // the server names the running version or an older one
        NoVersion,  // an answer that names no version (not XML, no attribute): nothing newer is known
        Unreachable,  // nothing could be fetched: no connection, no answer in time, an error status
    };

    struct Result {
        Outcome m_outcome = Outcome::Unreachable;
        std::string m_newestVersion;  // as the version file has it; empty when nothing was read
        std::string m_downloadPage;  // the http(s) page to offer for downloading (text 20002)
    };

    static constexpr std::size_t kMaxVersionFileSize = std::size_t {1024} * 1024;
    static constexpr long kTimeoutSeconds = 10;
    // "Der Update Server konnte nicht erreicht werden."
    static constexpr int kUnreachableKey = 16029;

    // Takes the addresses and the running version from the context now.
    explicit CUpdateCheck(const CAppContext& context);

    // The newest version the version file names, compared with the running program's version
    // text. Blocks for up to the timeout; reads nothing of the context but its log, so it may run
    // in a worker thread while the program goes on.
    Result Check() const;

    // "Neue Version verfügbar : 1.1.15.0\n\nWollen Sie die neue Version runterladen ?"
    std::string QuestionText(const Result& result) const;
    // "Keine neue Version verfügbar."
    std::string NoNewVersionText() const;
    std::string UnreachableText() const;
    // What the user is told when no newer version is offered: the server's answer, or that
    // there was none.
    std::string ResultText(const Result& result) const;

    // Compares dotted versions part by part, each part read as a decimal number and a missing
    // part counted as 0: negative when left is older, 0 when equal, positive when newer.
    static int CompareVersions(const std::string& left, const std::string& right);
    // The Tidewright attribute of Morvane/Products in a version file; empty when absent.
    static std::string ReadVersionFile(const std::string& text);
    // The body of an http or https address, following redirects; nothing on any failure,
    // an error status or a body over kMaxVersionFileSize.
    static std::optional<std::string> Fetch(const std::string& address, long timeoutSeconds = kTimeoutSeconds);

private:
    // The version the server's file names (empty when it names none); nothing when no file
    // could be fetched.
    std::optional<std::string> FetchNewestVersion() const;

    const CAppContext& m_context;
    std::string m_versionFile;
    std::string m_downloadPage;
    std::string m_runningVersion;
};
