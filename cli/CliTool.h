#pragma once

#include "app/AppContext.h"
#include "app/AppLog.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFeedDocument;
class CLanguageTable;
class CScratchFolder;
struct CValidationReport;

// The command-line tool: reads feeds through the core and prints, repairs or checks them, for
// scripts and automation. Never writes archives, the configuration or the user's log.
class CCliTool {
public:
    enum ExitCode { kExitOk = 0, kExitNotRead = 1, kExitNotWritten = 2, kExitUsage = 64, kExitInternal = 70 };
    // What validate ends with.
    enum ValidateCode { kValidateErrors = 1, kValidateNotAFeed = 2, kValidateNotPrinted = 74 };

    CCliTool(std::ostream& out, std::ostream& err);
    ~CCliTool();
    CCliTool(const CCliTool&) = delete;
    CCliTool& operator=(const CCliTool&) = delete;

    // args: the command line without the program name. Returns the exit status.
    int Run(const std::vector<std::string>& args);

private:
    struct Arguments {
        std::vector<std::string> files;
        std::optional<std::string> output;
        bool json = false;
        bool help = false;
    };

    int Dump(const Arguments& arguments);
    int Repair(const Arguments& arguments);
    int Validate(const Arguments& arguments);
    void PrintProblems(const std::string& path, const CValidationReport& report) const;
    // The language file the program would choose at a first start, for the texts of validate.
    void PrepareLanguage();
    void PrintHelp() const;
    int UsageError(const std::string& text) const;
    void Error(const std::string& text) const;
    // False (and one line on stderr) when stdout could not take the output.
    bool OutputFlushed() const;

    // Reads the feed at path; null, with one line on stderr, when it can't be read. complete is
    // false when the core logged a failure during the read and kept only what it had by then.
    std::unique_ptr<CFeedDocument> Load(const std::string& path, bool& complete);
    // Why the file at path can't hold a feed at all (missing, a folder, unreadable, empty); empty when none.
    static std::string InputProblem(const std::string& path);
    // Passes what the core logged since the last call on to stderr; true when there was anything.
    bool ReportLogged(const std::string& path);
    void PrepareContext();

    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<CScratchFolder> m_scratch;
    CAppLog m_log;
    CAppContext m_context;
    std::unique_ptr<CLanguageTable> m_languageTable;
};
