/*
 * Turns a command line into one operation on a feed file and an exit status. Run parses the
 * arguments against a table of options per command, prepares the language and hands over to the
 * command's method. Commands that need a parsed feed get it through Load, or through LoadWhole
 * where a partly read feed must not be written; validation reads the file through the validator
 * instead. Results go to the output stream and messages to the error stream, both given to the
 * constructor, and each command reports failure by returning a status. The shared context carries
 * the language table and the lines logged by the core.
 */
#include "cli/CliTool.h"

#include "cli/FeedJson.h"
#include "cli/ValidationJson.h"
#include "core/TidewrightVersion.h"
#include "core/app/LanguageChoice.h"
#include "core/app/LanguageId.h"
#include "core/app/LanguageTable.h"
#include "core/app/TextKeys.h"
#include "core/feed/DateText.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/MediaFile.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"
#include "core/publish/BuiltInExport.h"
#include "core/publish/FTPConnection.h"
#include "core/publish/FTPTransfer.h"
#include "core/publish/ImageCollector.h"
#include "core/publish/MediaCollector.h"
#include "core/publish/TemplateExport.h"
#include "core/publish/TransferText.h"

#include "core/validate/FeedValidator.h"
#include "core/validate/ValidationRules.h"
#include <curl/curl.h>
#include <termios.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kProgram[] = "tidewright-cli";

// Printed as it stands, so a new option, command or exit status has to be entered here as well as
// in kOptions, Run and the returned constants.
const char kHelp[] = R"(Usage: tidewright-cli COMMAND [OPTIONS] FEED

Commands:
  dump FEED             print the feed as read, as one JSON object
  repair FEED [-o OUT]  read the feed (RSS 0.91, 0.92 or 2.0) and write it as RSS 2.0,
                        to OUT or over FEED
  convert FEED --to FORMAT -o OUT
                        write the feed as FORMAT to OUT (UTF-8): atom (Atom 1.0) or
                        jsonfeed (JSON Feed 1.1); FEED is left as it is
  export TEMPLATE FEED OUT
                        fill an export template with the feed's articles and write the
                        result to OUT (UTF-8); TEMPLATE is a file, or the name of a template
                        shipped with the program, such as "HTML Tabelle"
  validate FEED [--json]
                        check the feed file against RSS 2.0, its best practices and the
                        podcast directories' rules: every problem with its line, column,
                        element, message and hint, in the language of the locale
  enclosure FEED ITEM FILE [--url URL]
                        fill the enclosure of the item (ITEM: its position from 1, or its
                        GUID) from the media file FILE: its length, its type read from the
                        content and the episode's itunes:duration; the address is URL, else
                        FILE's path relative to the feed's folder, which must then hold it
  upload FEED --url ADDRESS [--user USER] [--images] [--media]
                        send the feed file to the folder of ADDRESS:
                          ftp://host[:port]/folder/   FTP, passive (--active: active)
                          ftps://host[:port]/folder/  FTP with explicit TLS (AUTH TLS)
                          sftp://host[:port]/folder/  SSH file transfer
                        The password comes from the environment variable TIDEWRIGHT_PASSWORD,
                        else from the first line of standard input; never from an argument.
                        A server that takes no data or answers nothing for 60 seconds ends
                        the upload as timed out. Pictures and media files go first, the feed
                        last, each to its place relative to the feed; an address outside
                        the feed's folder (or the image folder) is named and not sent.

Options:
  -o, --output OUT      where repair writes the feed (default: over FEED); where convert
                        writes it (required)
      --to FORMAT       convert: atom or jsonfeed
      --url URL         enclosure: the web address the media file will be served from
      --json            validate prints {"valid": ..., "problems": [...]} instead of lines
      --images          upload also the local images the feed's descriptions use, its
                        podcast cover and its episodes' pictures
      --media           upload also the media files the articles' enclosures name by an
                        address relative to the feed ("media/ep1.mp3")
      --image-folder DIR  where those images are (default: the feed's folder)
      --user USER       log on as USER (default: anonymous FTP)
      --key FILE        SFTP: log on with this private key (the password unlocks it)
      --fingerprint FP  accept the server's certificate (FTPS, SHA-256 "AB:CD:...") or host
                        key (SFTP, "SHA256:...") although nothing vouches for it; an SFTP
                        host key is otherwise looked up in ~/.ssh/known_hosts
      --active          ftp:// only: the server opens the data connection
  -h, --help            show this help and exit
      --version         show the version and exit

Exit status of dump, repair, convert, export, enclosure and upload:
  0   done
  1   the feed, the template or the media file could not be read (missing, not a feed:
      dump prints {"accepted": false}; no media file the program knows), or the feed was
      read only in part (nothing is written)
  2   the feed or the output could not be written, the target is left as it was; or a
      file could not be uploaded or timed out (the others were)
Exit status of validate:
  0   no errors (warnings and notes allowed)
  1   the feed has errors
  2   the file can't be read as a feed
  74  the output could not be written
Always:
  64  wrong usage; for enclosure also an item the feed lacks, or a media file outside the
      feed's folder without --url; for upload also a line break or NUL in the user name or
      password, a
      control character in the folder (encoded ones such as %0A included) or a key file
      that is no regular file of at most 64 KB: nothing is sent then
  70  internal error
Messages are in the language of the locale (LC_ALL, LC_MESSAGES, LANG).
)";

// What each command takes besides its files.
struct CommandOption {
    std::string_view command;
    // Empty when the option has only a long form.
    std::string_view shortName;
    std::string_view longName;
    std::optional<std::string> CCliTool::Arguments::*value;  // null for a flag
    // Set to true when the option is given; null for an option with a value, so each row fills
    // exactly one of the two member pointers.
    bool CCliTool::Arguments::*flag;
    std::string_view valueName;  // for "needs a ..."
};

// An option belongs to a command only through a row here; the same name may appear once per
// command. Upload's and enclosure's "--url" both fill Arguments::url, which is harmless because
// one run has one command.
const CommandOption kOptions[] = {
    {"repair", "-o", "--output", &CCliTool::Arguments::output, nullptr, "file name"},
    {"convert", "-o", "--output", &CCliTool::Arguments::output, nullptr, "file name"},
    {"convert", "", "--to", &CCliTool::Arguments::format, nullptr, "format (atom or jsonfeed)"},
    {"upload", "", "--url", &CCliTool::Arguments::url, nullptr, "server address"},
    {"upload", "", "--user", &CCliTool::Arguments::user, nullptr, "user name"},
    {"upload", "", "--key", &CCliTool::Arguments::keyFile, nullptr, "key file"},
    {"upload", "", "--fingerprint", &CCliTool::Arguments::fingerprint, nullptr, "fingerprint"},
    {"upload", "", "--image-folder", &CCliTool::Arguments::imageFolder, nullptr, "folder"},
    {"upload", "", "--images", nullptr, &CCliTool::Arguments::images, ""},
    {"upload", "", "--media", nullptr, &CCliTool::Arguments::media, ""},
    {"upload", "", "--active", nullptr, &CCliTool::Arguments::active, ""},
    {"validate", "", "--json", nullptr, &CCliTool::Arguments::json, ""},
    {"enclosure", "", "--url", &CCliTool::Arguments::url, nullptr, "web address"},
};

// Error texts may hold a server's multi-line response; stderr gets one line per message.
std::string OneLine(std::string text)
{
    // Both characters are replaced one for one, so "a\r\nb" becomes "a", two spaces and "b".
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// "%09" becomes a tab, "%00" a NUL; a "%" not followed by two hexadecimal digits stays.
std::string PercentDecoded(const std::string& text)
{
    // Gives the value of a hexadecimal digit in either case, or -1 for another character: '7'
    // gives 7, 'b' and 'B' give 11.
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'  ? c - 'a' + 10
            : c >= 'A' && c <= 'F'  ? c - 'A' + 10
                                    : -1;
    };
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound demands two characters after the "%", so "%4" at the end of the text is copied
        // unchanged. The low digit is looked at only when the high one is valid.
        const int high = text[i] == '%' && i + 2 < text.size() ? digit(text[i + 1]) : -1;
        const int low = high >= 0 ? digit(text[i + 2]) : -1;
        if (low >= 0) {
            // For "%41" the digits are 4 and 1, and 4 * 16 + 1 = 65 is "A". Skipping two more
            // characters means the result is not decoded again: "%2541" becomes "%41".
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string FirstLine(const std::string& text)
{
    // Without a line break find returns npos, and substr then gives the whole text.
    return text.substr(0, text.find('\n'));
}

// An absolute path split into the folder (ending in "/") and the file name the core expects.
void SplitInto(const fs::path& path, CFeedDocument& feed)
{
    // "/a/feed.xml" gives "/a" and needs the slash added; "/feed.xml" gives "/", which already
    // ends in one. Callers join folder and file name by plain concatenation, so the slash must be
    // there.
    std::string folder = path.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    feed.m_location.m_folder = folder;
    feed.m_location.m_fileName = path.filename().string();
}

fs::path Absolute(const std::string& path)
{
    // Relative paths are taken from the current directory. The file need not exist, and symbolic
    // links are not resolved; should the lookup fail, the path is used as given.
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? fs::path(path) : absolute;
}

}  // namespace

// The tool keeps using the three streams after construction, so they have to outlive it. Passing
// string streams instead of the standard ones also turns off the terminal handling in Upload and
// ReadPassword.
CCliTool::CCliTool(std::istream& in, std::ostream& out, std::ostream& err) : m_in(in), m_out(out), m_err(err)
{
    m_context.m_versionText = kTidewrightVersion;
}

CCliTool::~CCliTool() = default;

// Parses everything before any file is touched, so a usage error in the options leaves the disk
// and the server alone. The return value is the process's exit status.
int CCliTool::Run(const std::vector<std::string>& args)
{
    if (args.empty())
        return UsageError("no command given");
    const std::string& command = args[0];
    // Help and version are answered before the language is prepared, as their text is fixed
    // English.
    if (command == "-h" || command == "--help" || command == "help") {
        PrintHelp();
        return OutputFlushed() ? kExitOk : kExitNotWritten;
    }
    if (command == "--version") {
        m_out << kProgram << ' ' << kTidewrightVersion << '\n';
        return OutputFlushed() ? kExitOk : kExitNotWritten;
    }
    // Checked before the options, because an option can only be looked up for a known command. A
    // new command needs an entry here and a branch at the end of this method.
    if (command != "dump" && command != "repair" && command != "validate" && command != "export" && command != "upload"
        && command != "enclosure" && command != "convert")
        return UsageError("unknown command '" + command + "'");

    Arguments arguments;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as file names, not options. Files and options may
        // be mixed in any order.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            arguments.files.push_back(arg);
            continue;
        }
        // Everything after "--" is a file name, which is how a feed called "-x.xml" can be given.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only remembered here: parsing goes on, so an unknown option later in the line is still
        // reported instead of the help.
        if (arg == "-h" || arg == "--help") {
            arguments.help = true;
            continue;
        }
        const CommandOption* found = nullptr;
        std::optional<std::string> inlineValue;
        for (const CommandOption& option : kOptions) {
            if (option.command != command)
                continue;
            // Rows without a short form hold "" there, which cannot match: empty arguments were
            // taken as files above.
            if (arg == option.shortName || arg == option.longName) {
                found = &option;
                break;
            }
            if (option.value && arg.starts_with(std::string(option.longName) + "=")) {
                found = &option;
                inlineValue = arg.substr(option.longName.size() + 1);
                break;
            }
        }
        if (!found)
            return UsageError("unknown option '" + arg + "' for " + command);
        if (!found->value) {
            arguments.*found->flag = true;
            continue;
        }
        if (!inlineValue) {
            // The next argument is taken whatever it looks like, even when it starts with "-". The
            // increment makes the loop skip it afterwards.
            if (i + 1 >= args.size())
                return UsageError(arg + " needs a " + std::string(found->valueName));
            inlineValue = args[++i];
        }
        // Catches both "--url=" and a separate empty argument, so the commands can take a value
        // that is present as not empty.
        if (inlineValue->empty())
            return UsageError(std::string(found->longName) + " needs a " + std::string(found->valueName));
        // A repeated option overwrites the earlier value; the last one counts.
        arguments.*found->value = std::move(*inlineValue);
    }
    // Ahead of the file counts, so "repair --help" works without a feed.
    if (arguments.help) {
        PrintHelp();
        return OutputFlushed() ? kExitOk : kExitNotWritten;
    }
    // Has to run before the commands, which fetch their messages through the context's language
    // table.
    PrepareLanguage();
    if (command == "export") {
        if (arguments.files.size() != 3)
            return UsageError("export takes a template, a feed file and an output file");
        return Export(arguments);
    }
    if (command == "enclosure") {
        if (arguments.files.size() != 3)
            return UsageError("enclosure takes a feed file, an item and a media file");
        return Enclosure(arguments);
    }
    if (arguments.files.size() != 1)
        return UsageError(command + " takes exactly one feed file");
    if (command == "upload")
        return Upload(arguments);
    if (command == "convert")
        return Convert(arguments);
    if (command == "validate")
        return Validate(arguments);
    // Only dump and repair are left at this point.
    return command == "dump" ? Dump(arguments) : Repair(arguments);
}

// Prints a JSON object for a refused feed too, so a reader of the output gets one in either case.
// A feed read in part is printed as far as it goes, yet the status is kExitNotRead.
int CCliTool::Dump(const Arguments& arguments)
{
    bool complete = true;
    const std::unique_ptr<CFeedDocument> feed = Load(arguments.files[0], complete);
    m_out << CFeedJson::Text(feed ? CFeedJson::FromFeed(*feed) : CFeedJson::Refused()) << '\n';
    // A failed output outranks the state of the feed: its status is returned before completeness
    // is looked at.
    if (!OutputFlushed())
        return kExitNotWritten;
    if (feed && !complete)
        Error(arguments.files[0] + ": the feed was read only in part");
    return feed && complete ? kExitOk : kExitNotRead;
}

// Reading the whole feed comes first, since without -o the result replaces the very file it was
// read from.
int CCliTool::Repair(const Arguments& arguments)
{
    const std::string& source = arguments.files[0];
    const std::unique_ptr<CFeedDocument> feed = LoadWhole(source);
    if (!feed)
        return kExitNotRead;
    return Save(*feed, arguments.output.value_or(source));
}

// Shared by Repair and Enclosure. Changes the feed's location to the target, as the writer takes
// the destination from the document rather than from a parameter.
int CCliTool::Save(CFeedDocument& feed, const std::string& path)
{
    // Through a symbolic link the file it points to is written, and the link stays a link.
    fs::path target = Absolute(path);
    std::error_code error;
    // The weak form also accepts a target that does not exist yet, resolving the part of the path
    // that does. If that fails, the absolute path is kept.
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (!error)
        target = resolved;
    const std::string saveError = m_context.LangText(TextKey::kSaveError) + " " + target.string();
    // A folder is caught here for a clear message, before its last component would be taken as a
    // file name.
    if (fs::is_directory(target, error)) {
        Error(saveError + " (a folder)");
        return kExitNotWritten;
    }
    SplitInto(target, feed);
    std::string cause;
    const int written = CRssWriter::WriteFeed(feed, &cause);
    // Logged lines are printed ahead of the failure message, and also after a successful write.
    ReportLogged(target.string());
    if (!written) {
        Error(saveError + (cause.empty() ? std::string() : ": " + cause));
        return kExitNotWritten;
    }
    return kExitOk;
}

// Everything that can fail (feed, item, media file, address) is settled before the feed is edited,
// and the file is written only at the end, so a refusal leaves it as it was.
int CCliTool::Enclosure(const Arguments& arguments)
{
    const std::string& source = arguments.files[0];
    const std::string& item = arguments.files[1];
    const std::string& media = arguments.files[2];
    const std::unique_ptr<CFeedDocument> feed = LoadWhole(source);
    if (!feed)
        return kExitNotRead;
    // The row's id is kept rather than its position, because the editing step below addresses the
    // article by id.
    const std::optional<uint32_t> id = FindItem(*feed, item);
    if (!id) {
        Error(source + ": no item " + item + " (give its position from 1 or its GUID)");
        return kExitUsage;
    }
    const CMediaFile file = CMediaFile::Read(media);
    if (!file.Ok()) {
        Error(media + ": " + m_context.LangText(file.ErrorKey())
            + (file.Detail().empty() ? std::string() : " (" + file.Detail() + ")"));
        return kExitNotRead;
    }
    // Without --url the address is always the relative one, so a file elsewhere has none.
    std::string address = arguments.url.value_or(CMediaFile::RelativeAddress(media, feed->m_location.m_folder));
    // Reached only without --url, since Run rejects an empty value for it.
    if (address.empty()) {
        Error(media + ": not in the feed's folder " + feed->m_location.m_folder
            + "; give the address it will be served from with --url");
        return kExitUsage;
    }
    // The editor works on the loaded document itself, so the Save that follows writes the edited
    // state.
    CFeedEditor editor(*feed, CFeedChange::Stamp {true, CDateText::LocalZoneSuffix()});
    file.TakeInto(editor, CFeedDocument::kArticles, *id, address);
    return Save(*feed, source);
}

// Gives the article's id, or nothing when neither position nor GUID fits. With 3 articles, "2"
// gives the second row, while "7" is compared with the GUIDs.
std::optional<uint32_t> CCliTool::FindItem(const CFeedDocument& feed, const std::string& item)
{
    const std::vector<CFeedArticle>& rows = feed.m_articles.Rows();
    // A number from 1 to the count is a position, anything else a GUID.
    if (!item.empty() && item.size() < 10 && item.find_first_not_of("0123456789") == std::string::npos) {
        // At most 9 digits get here, so the largest value is 999999999 and stoul cannot overflow.
        // "0" passes the digit test but fails the range test and is tried as a GUID.
        const size_t position = std::stoul(item);
        if (position >= 1 && position <= rows.size())
            return rows[position - 1].m_id;
    }
    // Where several articles share a GUID, the first in feed order is taken.
    for (const CFeedArticle& article : rows) {
        if (article.m_guid == item)
            return article.m_id;
    }
    return std::nullopt;
}

// All usage checks come before the feed is read, so a wrong format is reported even if the feed is
// missing as well.
int CCliTool::Convert(const Arguments& arguments)
{
    if (!arguments.format)
        return UsageError("convert needs --to atom or --to jsonfeed");
    const std::optional<CBuiltInExport::Format> format = CBuiltInExport::FromId(*arguments.format);
    if (!format)
        return UsageError("'" + *arguments.format + "' is not atom or jsonfeed");
    if (!arguments.output)
        return UsageError("convert needs -o OUT, the file to write");
    const std::string& source = arguments.files[0];
    const std::unique_ptr<CFeedDocument> feed = LoadWhole(source);
    if (!feed)
        return kExitNotRead;
    // Unlike Save, this leaves the feed's own location alone; the target goes to the export as a
    // parameter.
    const std::string target = Absolute(*arguments.output).string();
    std::string cause;
    const CTemplateExport::Result result = CBuiltInExport::Export(*feed, *format, target, &cause);
    if (result == CTemplateExport::kExported)
        return kExitOk;
    // Only the first line of the localized text is used, to keep the message and its cause on one
    // line.
    Error(target + ": " + FirstLine(m_context.LangText(result)) + (cause.empty() ? std::string() : " (" + cause + ")"));
    return kExitNotWritten;
}

int CCliTool::Export(const Arguments& arguments)
{
    const std::string& templateName = arguments.files[0];
    const std::string& source = arguments.files[1];
    // Looked up before the feed is read, so of two missing inputs the template is the one
    // reported.
    const std::string templatePath = FindTemplate(templateName);
    if (templatePath.empty()) {
        Error(templateName + ": no such template");
        return kExitNotRead;
    }
    const std::unique_ptr<CFeedDocument> feed = LoadWhole(source);
    if (!feed)
        return kExitNotRead;
    const std::string target = Absolute(arguments.files[2]).string();
    std::string cause;
    const CTemplateExport::Result result = CTemplateExport::Export(*feed, templatePath, target, &cause);
    if (result == CTemplateExport::kExported)
        return kExitOk;
    const std::string because = cause.empty() ? std::string() : " (" + cause + ")";
    // A template that cannot be read is an input failure, with the template's path in the message;
    // the remaining results are reported against the target as output failures.
    if (result == CTemplateExport::kTemplateUnreadable) {
        Error(templatePath + ": " + m_context.LangText(result) + because);
        return kExitNotRead;
    }
    Error(target + ": " + FirstLine(m_context.LangText(result)) + because);
    return kExitNotWritten;
}

// Works in three stages: gather the local files in two parallel lists, check every remote path,
// then send. Local files that fail do not stop the rest; the status tells whether all of them went
// through.
int CCliTool::Upload(const Arguments& arguments)
{
    if (!arguments.url)
        return UsageError("upload needs --url ftp://host/folder/, ftps://... or sftp://...");
    CFTPConnection connection;
    std::string folder;
    std::string problem;
    if (!ParseAddress(*arguments.url, connection, folder, problem))
        return UsageError(problem);
    if (arguments.active) {
        if (connection.m_kind != CFTPConnection::kFtpPassive)
            return UsageError("--active is for ftp:// addresses only");
        connection.m_kind = CFTPConnection::kFtpActive;
    }
    // --user replaces a user name from the address. It is taken as typed, without percent
    // decoding.
    if (arguments.user)
        connection.m_user = *arguments.user;
    connection.m_keyFile = arguments.keyFile.value_or("");
    connection.m_fingerprint = arguments.fingerprint.value_or("");

    const std::string& source = arguments.files[0];
    bool complete = true;
    const std::unique_ptr<CFeedDocument> feed = Load(source, complete);
    if (!feed)
        return kExitNotRead;
    // folders[i] and names[i] together are one local file, and names[i] alone decides its place on
    // the server. Both lists must grow in step.
    std::vector<std::string> folders;
    std::vector<std::string> names;
    std::string imageFolder;
    if (arguments.images) {
        // Without --image-folder the feed's folder is used, which already ends in a slash.
        imageFolder = arguments.imageFolder ? Absolute(*arguments.imageFolder).string() : feed->m_location.m_folder;
        for (const std::string* text : {&feed->m_channel.m_description, &feed->m_channel.m_imageDescription})
            CImageCollector::CollectImages(*text, imageFolder, folders, names);
        for (const CFeedArticle& article : feed->m_articles.Rows())
            CImageCollector::CollectImages(article.m_description, imageFolder, folders, names);
    }
    // Addresses the collectors turned down. They are named on the error stream, but do not by
    // themselves change the exit status.
    std::vector<std::string> refused;
    if (arguments.images)
        CMediaCollector::CollectPictures(*feed, imageFolder, folders, names, refused);
    if (arguments.media)
        CMediaCollector::CollectEnclosures(*feed, folders, names, refused);
    for (const std::string& address : refused)
        Error("not sent, no file inside its folder: " + OneLine(address));
    // The feed last: an upload that ends early leaves the published feed as it was.
    folders.push_back(feed->m_location.m_folder);
    // The last entry is the feed from here on: the loop below recognises it by its index, and the
    // set of seen paths starts from names.back().
    names.push_back(feed->m_location.m_fileName);
    // Without a user the log-on is anonymous, and neither the environment nor standard input is
    // consulted.
    if (!connection.m_user.empty())
        connection.m_password = ReadPassword();

    // Nothing is sent when any of it would be refused.
    for (const std::string& name : names) {
        // Runs after the password is known, because the check is given the whole connection. All
        // names are gone through before the first transfer starts.
        if (const std::optional<CFTPTransfer::Result> refusal =
                CFTPTransfer::Refusal(connection, CFTPTransfer::RemotePath(folder, name))) {
            Error(OneLine(refusal->ErrorText(m_context)));
            return kExitUsage;
        }
    }

    bool failed = false;
    // A picture used twice is sent once, and a file of the feed's name not at all: the feed takes
    // that place.
    std::set<std::string> seen {CFTPTransfer::RemotePath(folder, names.back())};
    // On a terminal each file shows how much of it is sent, on one line it keeps rewriting.
    const bool showProgress = m_err.rdbuf() == std::cerr.rdbuf() && isatty(STDERR_FILENO);
    // With "a.png", "a.png", "feed.xml" the first is sent, the second finds its remote path
    // already in the set, and the third is sent although its path was there from the start,
    // because the last index skips the test.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string local = folders[i] + names[i];
        const std::string remote = CFTPTransfer::RemotePath(folder, names[i]);
        // A path counts as seen once it has been tried, so a picture that failed is not tried
        // again for its second mention.
        if (i + 1 < names.size() && !seen.insert(remote).second)
            continue;
        CFTPTransfer transfer(connection, local, remote);
        bool shown = false;
        // The handler refers to variables of this iteration, shown among them, so Wait has to
        // return before they go out of scope.
        transfer.Start([&](const CFTPTransfer::Event& event) {
            if (!showProgress || event.m_kind != CFTPTransfer::Event::kPercentage)
                return;
            m_err << '\r' << remote << ": " << CTransferText(m_context).Sent(event.m_bytesSent, event.m_totalBytes)
                  << std::flush;
            shown = true;
        });
        const CFTPTransfer::Result result = transfer.Wait();
        // Ends the progress line, so that the next message does not continue on it.
        if (shown)
            m_err << '\n';
        if (result.m_outcome == CFTPTransfer::Result::kSent) {
            m_out << "uploaded " << remote << '\n';
            continue;
        }
        // The loop goes on to the remaining files, the feed included; the failure only shows in
        // the final status.
        failed = true;
        Error(local + ": " + OneLine(result.ErrorText(m_context)));
        // Names the fingerprint the server presented, in the form --fingerprint takes, so the user
        // can compare it and repeat the command with it. A key that differs from the recorded one
        // is announced as changed.
        if (!result.m_refusedFingerprint.empty())
            Error(std::string(result.m_fingerprintChanged ? "the server's key has CHANGED; " : "") + "not trusted: "
                + result.m_refusedFingerprint + " (to accept it: --fingerprint " + result.m_refusedFingerprint + ")");
    }
    if (!OutputFlushed())
        return kExitNotWritten;
    return failed ? kExitNotWritten : kExitOk;
}

// Returns an empty string when nothing matches. An existing file wins over a shipped template of
// the same name.
std::string CCliTool::FindTemplate(const std::string& name)
{
    std::error_code error;
    if (fs::is_regular_file(name, error))
        return name;
    // The link points to the running executable, so the templates folder is found beside it
    // whatever the current directory is.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    for (const CTemplateExport::TemplateFile& file :
        CTemplateExport::List((program.parent_path() / "templates").string())) {
        // Shipped templates match with or without their extension; the first match in the list is
        // taken.
        if (file.m_fileName == name || CTemplateExport::NameWithoutExtension(file.m_fileName) == name)
            return file.m_path;
    }
    return {};
}

// Splits the address into connection and folder; false means error holds the reason. On failure
// the two results may be partly filled, so the caller must not use them.
bool CCliTool::ParseAddress(
    const std::string& address, CFTPConnection& connection, std::string& folder, std::string& error)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    // The flag lets through schemes this libcurl was not built for, so an unsupported one is
    // refused below with a message that names it.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        error = "'" + address + "' is not a server address such as ftp://host/folder/";
        return false;
    }
    // Gives nothing when the address lacks the part. The text is copied, because libcurl's string
    // has to be released with curl_free.
    auto part = [&url](CURLUPart which, unsigned flags) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl_url_get(url.get(), which, &text, flags) != CURLUE_OK || !text)
            return std::nullopt;
        std::string value(text);
        curl_free(text);
        return value;
    };
    if (part(CURLUPART_PASSWORD, 0)) {
        error = "no password in the address: set TIDEWRIGHT_PASSWORD or give it on standard input";
        return false;
    }
    const std::string scheme = part(CURLUPART_SCHEME, 0).value_or("");
    if (scheme == "ftp") {
        connection.m_kind = CFTPConnection::kFtpPassive;
    } else if (scheme == "ftps") {
        connection.m_kind = CFTPConnection::kFtps;
    } else if (scheme == "sftp") {
        connection.m_kind = CFTPConnection::kSftp;
    } else {
        error = "'" + scheme + "' is not ftp, ftps or sftp";
        return false;
    }
    std::string host = part(CURLUPART_HOST, 0).value_or("");
    // An IPv6 host comes in brackets: "[::1]" is stored as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    connection.m_server = host;
    // An address without a port gives 0 here, as no default is requested from libcurl.
    connection.m_port = std::atoi(part(CURLUPART_PORT, 0).value_or("0").c_str());
    // Decoded whole: libcurl's decoding fails on an encoded control character, which the upload
    // refuses with its reason, and that failure must not turn into no user or the root folder.
    connection.m_user = PercentDecoded(part(CURLUPART_USER, 0).value_or(""));
    // An address without a path gives "/". "/my%20feeds/" becomes "/my feeds/".
    folder = PercentDecoded(part(CURLUPART_PATH, 0).value_or("/"));
    return true;
}

// A variable that is set but empty counts as the password, so nothing is read in that case. From
// the input only one line is consumed, and an input that has ended gives an empty password.
std::string CCliTool::ReadPassword()
{
    if (const char* password = std::getenv("TIDEWRIGHT_PASSWORD"))
        return password;
    // Both conditions are needed: the tool must be reading the process's standard input, and that
    // must be a terminal. Piped input is read without a prompt.
    const bool terminal = m_in.rdbuf() == std::cin.rdbuf() && isatty(STDIN_FILENO);
    termios saved {};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        // A copy is changed, so that the saved settings can be put back after the line is read.
        // TCSAFLUSH also drops what was typed before the prompt appeared.
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        m_err << "Password: " << std::flush;
    }
    std::string password;
    std::getline(m_in, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the line with the prompt is ended here.
        m_err << '\n';
    }
    // getline removes only the "\n"; a line ending in "\r\n" would otherwise leave a "\r" in the
    // password.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

// The report is printed even for a file that is no feed. The status is then settled in order:
// output failure, unreadable, errors; warnings and notes alone still give kExitOk.
int CCliTool::Validate(const Arguments& arguments)
{
    const std::string& path = arguments.files[0];
    const CValidationReport report = CFeedValidator::CheckFile(path);
    if (arguments.json)
        m_out << CFeedJson::Text(CValidationJson::FromReport(report, m_context)) << '\n';
    else
        PrintProblems(path, report);
    if (!OutputFlushed())
        return kValidateNotPrinted;
    if (!report.m_readable)
        return kValidateNotAFeed;
    // The casts bring constants of two enumerations to one type for the conditional expression.
    return report.HasErrors() ? static_cast<int>(kValidateErrors) : static_cast<int>(kExitOk);
}

void CCliTool::PrintProblems(const std::string& path, const CValidationReport& report) const
{
    // As compilers print theirs: "feed.xml:12:7: Fehler: <message> [rule, path]", the hint below.
    for (const CFeedProblem& problem : report.m_problems) {
        m_out << path;
        if (problem.m_line > 0)
            m_out << ':' << problem.m_line << ':' << problem.m_column;
        m_out << ": " << m_context.LangText(CValidationRules::SeverityKey(problem.m_severity)) << ": "
              << CValidationRules::Message(problem, m_context) << " [" << CValidationRules::Id(problem.m_rule);
        if (!problem.m_path.empty())
            m_out << ", " << problem.m_path;
        m_out << "]\n    " << m_context.LangText(CValidationRules::kHintLabelKey) << ' '
              << CValidationRules::Hint(problem, m_context) << '\n';
    }
    // The order errors, warnings, notes has to match the places the summary text fills from this
    // list.
    const std::string counts[] = {std::to_string(report.Count(ProblemSeverity::kError)),
        std::to_string(report.Count(ProblemSeverity::kWarning)), std::to_string(report.Count(ProblemSeverity::kInfo))};
    m_out << CValidationRules::Fill(m_context.LangText(CValidationRules::kSummaryKey), counts) << '\n';
}

// Loads the table once per tool object; another Run finds it in place. If the program's path
// cannot be read, no table is set and the command still runs.
void CCliTool::PrepareLanguage()
{
    if (m_languageTable)
        return;
    // The program's folder holds languages/, in the build tree as when installed.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    // Set before the table is loaded, since the loader is given this context. The trailing slash
    // matches the other folder strings.
    m_context.m_programFolder = program.parent_path().string() + "/";
    m_languageTable = CLanguageChoice::LoadAtStartup(m_context, "", CLanguageId::UserDefault());
    // The context holds a plain pointer; m_languageTable owns the table and must stay alive while
    // the context is in use.
    m_context.m_pLanguageTable = m_languageTable.get();
}

void CCliTool::PrintHelp() const
{
    m_out << kHelp;
}

// Returns the status along with printing, so a caller can end with a single return statement.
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
    // Output is buffered, so a full disk may show only when it is flushed. The stream also keeps
    // an earlier write error, which makes one check at the end of a command enough.
    m_out.flush();
    if (m_out)
        return true;
    Error("the output could not be written");
    return false;
}

// Returns null after reporting why the feed was refused. complete is true in that case too, so
// callers have to test the pointer first and complete only for a feed that was returned.
std::unique_ptr<CFeedDocument> CCliTool::Load(const std::string& path, bool& complete)
{
    complete = true;
    const std::string problem = InputProblem(path);
    if (!problem.empty()) {
        Error(path + ": " + problem);
        return nullptr;
    }
    auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
    // The reader gets no path of its own: it reads the file the document's location names, so this
    // has to come before ReadFeed.
    SplitInto(Absolute(path), *feed);
    const CRssReader::Result result = CRssReader::ReadFeed(*feed);
    // Called before the result is judged, so the reader's details come out for refused feeds as
    // well.
    ReportLogged(path);
    if (!result.Accepted()) {
        Error(path + ": " + m_context.LangText(TextKey::kNotRss));
        return nullptr;
    }
    complete = result.Complete();
    if (!complete)
        Error(path + ": " + result.m_detail);
    return feed;
}

// For commands that write a file from the feed. A feed read in part yields null here, after Load
// has already printed the detail, so two messages appear for it.
std::unique_ptr<CFeedDocument> CCliTool::LoadWhole(const std::string& path)
{
    bool complete = true;
    std::unique_ptr<CFeedDocument> feed = Load(path, complete);
    if (feed && !complete) {
        // Writing what was read would replace a whole feed by a part of it.
        Error(path + ": the feed was read only in part; nothing written");
        return nullptr;
    }
    return feed;
}

// Returns the reason the file cannot serve as a feed, or an empty string. The checks run from the
// path to its content, so the first message is the most specific one.
std::string CCliTool::InputProblem(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before error, because a missing file can set that as well and would get the more
    // general message.
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (error)
        return "cannot be read: " + error.message();
    if (fs::is_directory(status))
        return "is a folder, not a feed file";
    // A pipe or device could block the read or never end.
    if (!fs::is_regular_file(status))
        return "is not a regular file";
    // Status alone does not show whether the file may be read, so it is opened and one byte is
    // read; that also tells an empty file from one with content.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    char byte = 0;
    const ssize_t count = ::read(fd, &byte, 1);
    // Saved at once, because close may change errno before the message is built.
    const int readError = errno;
    ::close(fd);
    if (count < 0)
        return std::string("cannot be read: ") + std::strerror(readError);
    if (count == 0)
        return "is empty";
    return {};
}

// Passes on what the core logged to the shared context, one message per line. The list is emptied
// afterwards, so a later call, such as the one in Save after Load, does not repeat lines.
void CCliTool::ReportLogged(const std::string& path)
{
    for (const std::string& line : m_context.m_logged)
        Error(path + ": " + line);
    m_context.m_logged.clear();
}
