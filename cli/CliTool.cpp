#include "CliTool.h"

#include "FeedJson.h"
#include "ScratchFolder.h"
#include "TidewrightVersion.h"
#include "feed/FeedDocument.h"
#include "feed/RssReader.h"
#include "feed/RssWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kProgram[] = "tidewright-cli";

const char kHelp[] = R"(Usage: tidewright-cli COMMAND [OPTIONS] FEED

Commands:
  dump FEED             print the feed as read, as one JSON object
  repair FEED [-o OUT]  read the feed (RSS 0.91, 0.92 or 2.0) and write it as RSS 2.0,
                        to OUT or over FEED

Options:
  -o, --output OUT      where repair writes the feed (default: over FEED)
  -h, --help            show this help and exit
      --version         show the version and exit

Exit status:
  0   done
  1   the feed could not be read (missing, not a feed: dump prints {"accepted": false}),
      or was read only in part (nothing is written)
  2   the feed or the output could not be written; the target is left as it was
  64  wrong usage
  70  internal error
)";

// An absolute path split into the folder (ending in "/") and the file name the core expects.
void SplitInto(const fs::path& path, CFeedDocument& feed)
{
    std::string folder = path.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    feed.m_folder = folder;
    feed.m_fileName = path.filename().string();
}

fs::path Absolute(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? fs::path(path) : absolute;
}

}  // namespace

CCliTool::CCliTool(std::ostream& out, std::ostream& err) : m_out(out), m_err(err)
{
    m_context.m_versionText = kTidewrightVersion;
}

CCliTool::~CCliTool() = default;

int CCliTool::Run(const std::vector<std::string>& args)
{
    if (args.empty())
        return UsageError("no command given");
    const std::string& command = args[0];
    if (command == "-h" || command == "--help" || command == "help") {
        PrintHelp();
        return OutputFlushed() ? kExitOk : kExitNotWritten;
    }
    if (command == "--version") {
        m_out << kProgram << ' ' << kTidewrightVersion << '\n';
        return OutputFlushed() ? kExitOk : kExitNotWritten;
    }
    if (command != "dump" && command != "repair")
        return UsageError("unknown command '" + command + "'");

    Arguments arguments;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            arguments.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            arguments.help = true;
        } else if (command == "repair" && (arg == "-o" || arg == "--output")) {
            if (i + 1 >= args.size())
                return UsageError(arg + " needs a file name");
            arguments.output = args[++i];
        } else if (command == "repair" && arg.starts_with("--output=")) {
            arguments.output = arg.substr(9);
        } else {
            return UsageError("unknown option '" + arg + "' for " + command);
        }
    }
    if (arguments.help) {
        PrintHelp();
        return OutputFlushed() ? kExitOk : kExitNotWritten;
    }
    if (arguments.files.size() != 1)
        return UsageError(command + " takes exactly one feed file");
    if (arguments.output && arguments.output->empty())
        return UsageError("the output needs a file name");
    return command == "dump" ? Dump(arguments) : Repair(arguments);
}

int CCliTool::Dump(const Arguments& arguments)
{
    bool complete = true;
    const std::unique_ptr<CFeedDocument> feed = Load(arguments.files[0], complete);
    m_out << CFeedJson::Text(feed ? CFeedJson::FromFeed(*feed) : CFeedJson::Refused()) << '\n';
    if (!OutputFlushed())
        return kExitNotWritten;
    if (feed && !complete)
        Error(arguments.files[0] + ": the feed was read only in part");
    return feed && complete ? kExitOk : kExitNotRead;
}

int CCliTool::Repair(const Arguments& arguments)
{
    const std::string& source = arguments.files[0];
    bool complete = true;
    const std::unique_ptr<CFeedDocument> feed = Load(source, complete);
    if (!feed)
        return kExitNotRead;
    if (!complete) {
        // Writing what was read would replace a whole feed by a part of it.
        Error(source + ": the feed was read only in part; nothing written");
        return kExitNotRead;
    }

    // Through a symbolic link the file it points to is repaired, and the link stays a link.
    fs::path target = Absolute(arguments.output.value_or(source));
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (!error)
        target = resolved;
    const std::string saveError = m_context.LangText(16013) + " " + target.string();
    if (fs::is_directory(target, error)) {
        Error(saveError + " (a folder)");
        return kExitNotWritten;
    }
    SplitInto(target, *feed);
    std::string cause;
    const int written = CRssWriter::WriteFeed(*feed, &cause);
    ReportLogged(target.string());
    if (!written) {
        Error(saveError + (cause.empty() ? std::string() : ": " + cause));
        return kExitNotWritten;
    }
    return kExitOk;
}

void CCliTool::PrintHelp() const
{
    m_out << kHelp;
}

int CCliTool::UsageError(const std::string& text) const
{
    m_err << kProgram << ": " << text << " (see " << kProgram << " --help)\n";
    return kExitUsage;
}

void CCliTool::Error(const std::string& text) const
{
    m_err << kProgram << ": " << text << '\n';
}

bool CCliTool::OutputFlushed() const
{
    m_out.flush();
    if (m_out)
        return true;
    Error("the output could not be written");
    return false;
}

std::unique_ptr<CFeedDocument> CCliTool::Load(const std::string& path, bool& complete)
{
    complete = true;
    const std::string problem = InputProblem(path);
    if (!problem.empty()) {
        Error(path + ": " + problem);
        return nullptr;
    }
    PrepareContext();
    auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
    SplitInto(Absolute(path), *feed);
    const int accepted = CRssReader::ReadFeed(*feed);
    const bool logged = ReportLogged(path);
    if (!accepted) {
        Error(path + ": " + m_context.LangText(16001));
        return nullptr;
    }
    complete = !logged;
    return feed;
}

std::string CCliTool::InputProblem(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (error)
        return "cannot be read: " + error.message();
    if (fs::is_directory(status))
        return "is a folder, not a feed file";
    // A pipe or device could block the read or never end.
    if (!fs::is_regular_file(status))
        return "is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    char byte = 0;
    const ssize_t count = ::read(fd, &byte, 1);
    const int readError = errno;
    ::close(fd);
    if (count < 0)
        return std::string("cannot be read: ") + std::strerror(readError);
    if (count == 0)
        return "is empty";
    return {};
}

void CCliTool::PrepareContext()
{
    if (m_scratch)
        return;
    // The scratch folder stands in for the user data folder: archive numbers are drawn against
    // an empty folder, and the core's log lines are caught there and shown on stderr.
    m_scratch = std::make_unique<CScratchFolder>();
    m_context.m_userDataFolder = m_scratch->Path();
    m_log.SetFolder(m_scratch->Path());
    m_log.SetVersionText(m_context.m_versionText);
    m_scratch->AddFile(m_log.Path());
    m_context.m_pLog = &m_log;
}

bool CCliTool::ReportLogged(const std::string& path)
{
    if (!m_scratch || m_scratch->Path().empty())
        return false;
    const std::string logPath = m_log.Path();
    std::ifstream in(logPath, std::ios::binary);
    if (!in)
        return false;
    // Lines read "hh:mm:ss:mmm => text"; the header line of a new log has no arrow.
    static const std::string arrow = " => ";
    bool any = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t at = line.find(arrow);
        if (at == std::string::npos)
            continue;
        Error(path + ": " + line.substr(at + arrow.size()));
        any = true;
    }
    in.close();
    std::error_code error;
    fs::remove(logPath, error);
    return any;
}
