#pragma once

#include "core/app/AppContext.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFeedDocument;
class CLanguageTable;
struct CFTPConnection;
struct CValidationReport;

// The command-line tool: reads feeds through the core and prints, repairs, converts, checks,
// exports or uploads them, for scripts, cron and CI. Never writes archives, the configuration
// or the user's log: the core's log lines go to stderr.
class CCliTool {
public:
    enum ExitCode { kExitOk = 0, kExitNotRead = 1, kExitNotWritten = 2, kExitUsage = 64, kExitInternal = 70 };
    // What validate ends with.
    enum ValidateCode { kValidateErrors = 1, kValidateNotAFeed = 2, kValidateNotPrinted = 74 };

    struct Arguments {
        std::vector<std::string> files;
        std::optional<std::string> output;
        std::optional<std::string> format;  // convert's --to
        std::optional<std::string> url;
        std::optional<std::string> user;
        std::optional<std::string> keyFile;
        std::optional<std::string> fingerprint;
        std::optional<std::string> imageFolder;
        bool images = false;
        bool media = false;
        bool active = false;
        bool json = false;
        bool help = false;
    };

    // in: where upload reads the password when the environment holds none.
    CCliTool(std::istream& in, std::ostream& out, std::ostream& err);
    ~CCliTool();
    CCliTool(const CCliTool&) = delete;
    CCliTool& operator=(const CCliTool&) = delete;

    // args: the command line without the program name. Returns the exit status.
    int Run(const std::vector<std::string>& args);

private:
    int Dump(const Arguments& arguments);
    int Repair(const Arguments& arguments);
    int Convert(const Arguments& arguments);
    int Export(const Arguments& arguments);
    int Enclosure(const Arguments& arguments);
    // The id of the feed's item at a position from 1, else of the item with that GUID.
    static std::optional<uint32_t> FindItem(const CFeedDocument& feed, const std::string& item);
    // Writes the feed as RSS 2.0 to path (through a link to the file it points to); the exit status.
    int Save(CFeedDocument& feed, const std::string& path);
    int Upload(const Arguments& arguments);
    int Validate(const Arguments& arguments);
    void PrintProblems(const std::string& path, const CValidationReport& report) const;
    // The language file the program would choose at a first start: the messages follow the locale.
    void PrepareLanguage();
    // The template named on the command line: a file, else a template beside the program by
    // its file name with or without extension ("HTML Tabelle"); empty when there is none.
    static std::string FindTemplate(const std::string& name);
    // The connection and target folder an upload address names; false with the reason in error.
    static bool ParseAddress(
        const std::string& address, CFTPConnection& connection, std::string& folder, std::string& error);
    // The environment's TIDEWRIGHT_PASSWORD, else one line of the input, asked for without echo
    // when the input is a terminal.
    std::string ReadPassword();
    void PrintHelp() const;
    int UsageError(const std::string& text) const;
    void Error(const std::string& text) const;
    // False (and one line on stderr) when stdout could not take the output.
    bool OutputFlushed() const;

    // Reads the feed at path; null, with one line on stderr, when it can't be read. complete is
    // false when the read failed part of the way and the feed holds only what it had by then.
    std::unique_ptr<CFeedDocument> Load(const std::string& path, bool& complete);
    // The feed read whole, for a command that writes from it; null, reported, when it was
    // refused or read only in part.
    std::unique_ptr<CFeedDocument> LoadWhole(const std::string& path);
    // Why the file at path can't hold a feed at all (missing, a folder, unreadable, empty); empty when none.
    static std::string InputProblem(const std::string& path);
    // Passes what the core logged since the last call on to stderr.
    void ReportLogged(const std::string& path);

    // The core's context without a user data folder: no archive is read or written, and the log
    // lines are kept for stderr instead of going to a file.
    struct Context : CAppContext {
        void Log(const std::string& line) const override { m_logged.push_back(line); }
        mutable std::vector<std::string> m_logged;
    };

    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
    Context m_context;
    std::unique_ptr<CLanguageTable> m_languageTable;
};
