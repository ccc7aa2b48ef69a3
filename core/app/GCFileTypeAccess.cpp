#include "core/app/GCFileTypeAccess.h"

#include "core/feed/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kDefaultGroup = "Default Applications";
const char* const kAddedGroup = "Added Associations";
const char* const kEntryGroup = "Desktop Entry";

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the default below
// the home folder (a relative value is invalid and ignored).
std::string XdgFolder(const char* variable, const char* belowHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return HomeFolder() + "/" + belowHome;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Missing folders are made private to the user, as the XDG base directories ask.
bool MakeFolders(const fs::path& folder)
{
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error))
        return true;
    if (!MakeFolders(folder.parent_path()))
        return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Readers never see half a file; a symbolic link (a managed dotfile) keeps pointing at it.
bool WriteAtomically(const std::string& path, const std::string& content)
{
    if (!MakeFolders(fs::path(path).parent_path()))
        return false;
    CAtomicFile file(path);
    return file.Open() && file.Write(content.data(), content.size()) && file.Commit();
}

// A key file kept as its lines, so that lines we don't change are written back byte for byte.
struct Line {
    std::string text;  // without the line end
    std::string ending;  // "\n", "\r\n", or empty on a last line without one
};

std::vector<Line> SplitLines(const std::string& content)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t newline = content.find('\n', pos);
        if (newline == std::string::npos) {
            lines.push_back({content.substr(pos), ""});
            break;
        }
        const bool crlf = newline > pos && content[newline - 1] == '\r';
        const std::size_t end = crlf ? newline - 1 : newline;
        lines.push_back({content.substr(pos, end - pos), crlf ? "\r\n" : "\n"});
        pos = newline + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines)
{
    std::string content;
    for (const Line& line : lines)
        content += line.text + line.ending;
    return content;
}

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// "[Default Applications]" gives "Default Applications"; any other line gives nothing.
std::optional<std::string> GroupName(const std::string& line)
{
    const std::string_view text = Trim(line);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        return std::string(text.substr(1, text.size() - 2));
    return std::nullopt;
}

// "application/rss+xml = a.desktop;b.desktop;" gives the key and the value as written.
bool SplitEntry(const std::string& line, std::string& key, std::string& value)
{
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#')
        return false;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = Trim(text.substr(0, equals));
    value = Trim(text.substr(equals + 1));
    return true;
}

std::vector<std::string> SplitList(const std::string& value)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(';', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string_view item = Trim(std::string_view(value).substr(start, end - start));
        if (!item.empty())
            items.emplace_back(item);
        start = end + 1;
    }
    return items;
}

std::string JoinList(const std::vector<std::string>& items)
{
    std::string value;
    for (const std::string& item : items)
        value += item + ";";
    return value;
}

// Every value of a key within every group of that name (a key file may repeat both).
std::vector<std::string> Values(const std::vector<Line>& lines, const std::string& group, const std::string& key)
{
    std::vector<std::string> values;
    bool inGroup = false;
    std::string entryKey;
    std::string value;
    for (const Line& line : lines) {
        if (const std::optional<std::string> name = GroupName(line.text))
            inGroup = *name == group;
        else if (inGroup && SplitEntry(line.text, entryKey, value) && entryKey == key)
            values.push_back(value);
    }
    return values;
}

// Puts `id` into the list of `key` wherever the key occurs in a group named `group`; `first`
// moves it to the front, else it is put in front only when missing. Without the key, it is
// added after the last entry of the first such group, or in a new group at the end.
void AddToList(
    std::vector<Line>& lines, const std::string& group, const std::string& key, const std::string& id, bool first)
{
    bool inGroup = false;
    bool groupSeen = false;
    bool inFirstGroup = false;
    bool found = false;
    std::size_t insertAfter = 0;
    std::string entryKey;
    std::string value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::optional<std::string> name = GroupName(lines[i].text)) {
            inGroup = *name == group;
            inFirstGroup = inGroup && !groupSeen;
            if (inFirstGroup) {
                groupSeen = true;
                insertAfter = i;
            }
            continue;
        }
        if (!inGroup || !SplitEntry(lines[i].text, entryKey, value))
            continue;
        if (inFirstGroup)
            insertAfter = i;
        if (entryKey != key)
            continue;
        found = true;
        std::vector<std::string> items = SplitList(value);
        const auto ours = std::find(items.begin(), items.end(), id);
        if (first ? ours == items.begin() : ours != items.end())
            continue;
        if (ours != items.end())
            items.erase(ours);
        items.insert(items.begin(), id);
        lines[i].text = key + "=" + JoinList(items);
    }
    if (found)
        return;

    const std::string newline = !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";
    const Line entry {key + "=" + id + ";", newline};
    if (groupSeen) {
        if (lines[insertAfter].ending.empty())
            lines[insertAfter].ending = newline;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter) + 1, entry);
        return;
    }
    if (!lines.empty()) {
        if (lines.back().ending.empty())
            lines.back().ending = newline;
        if (!Trim(lines.back().text).empty())
            lines.push_back({"", newline});
    }
    lines.push_back({"[" + group + "]", newline});
    lines.push_back(entry);
}

// Arguments holding one of these must be quoted in an Exec value.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

std::string QuoteExecArgument(const std::string& argument)
{
    const bool quote = argument.empty() || argument.find_first_of(kReservedInExec) != std::string::npos;
    std::string quoted = quote ? "\"" : "";
    for (const char c : argument) {
        if (c == '%')
            quoted += "%%";  // a single % would start a field code
        else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += {'\\', c};
        else
            quoted += c;
    }
    if (quote)
        quoted += '"';
    return quoted;
}

// The escapes of a key file's string values; they apply on top of the Exec quoting.
std::string EscapeKeyFileString(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string DesktopEntry(const std::string& exec, const std::vector<std::string>& mimeTypes)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tidewright\n"
           "GenericName=RSS Feed Editor\n"
           "Comment=Edit and publish RSS feeds\n"
           "Exec="
        + exec
        + "\n"
          "Icon="
        + std::string(kTidewrightAppId)
        + "\n"
          "Terminal=false\n"
          "Categories=Network;\n"
          "MimeType="
        + JoinList(mimeTypes) + "\n";
}

}  // namespace

const char* CGCFileTypeAccess::MimeType(FileType type)
{
    switch (type) {
    case Rss:
        return "application/rss+xml";
    case Xml:
        return "application/xml";
    case Rdf:
        return "application/rdf+xml";
    }
    return "";
}

std::string CGCFileTypeAccess::ExecValue(const std::string& programPath)
{
    return EscapeKeyFileString(QuoteExecArgument(programPath) + " %f");
}

std::string CGCFileTypeAccess::DesktopEntryPath()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share") + "/applications/" + kDesktopEntryId;
}

std::string CGCFileTypeAccess::MimeAppsPath()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config") + "/mimeapps.list";
}

bool CGCFileTypeAccess::RegisterFileType(FileType type) const
{
    if (m_programPath.empty())
        return false;
    const std::string mimeType = MimeType(type);

    // Our own entry, rewritten whole; the types it already lists are kept.
    const std::string entryPath = DesktopEntryPath();
    std::vector<std::string> mimeTypes;
    for (const std::string& listed : Values(SplitLines(ReadFile(entryPath)), kEntryGroup, "MimeType"))
        mimeTypes = SplitList(listed);
    if (std::find(mimeTypes.begin(), mimeTypes.end(), mimeType) == mimeTypes.end())
        mimeTypes.push_back(mimeType);
    if (!WriteAtomically(entryPath, DesktopEntry(ExecValue(m_programPath), mimeTypes)))
        return false;

    // The user's file: only the type's two lines may change. Other programs stay in the
    // lists behind ours, so removing this program later falls back to them.
    const std::string listPath = MimeAppsPath();
    std::vector<Line> lines = SplitLines(ReadFile(listPath));
    AddToList(lines, kDefaultGroup, mimeType, kDesktopEntryId, true);
    AddToList(lines, kAddedGroup, mimeType, kDesktopEntryId, false);
    return WriteAtomically(listPath, JoinLines(lines));
}

bool CGCFileTypeAccess::IsFileTypeRegistered(FileType type) const
{
    if (m_programPath.empty())
        return false;
    const std::vector<std::string> defaults =
        Values(SplitLines(ReadFile(MimeAppsPath())), kDefaultGroup, MimeType(type));
    if (defaults.empty())
        return false;
    for (const std::string& value : defaults) {
        const std::vector<std::string> items = SplitList(value);
        if (items.empty() || items.front() != kDesktopEntryId)
            return false;
    }
    const std::vector<std::string> exec = Values(SplitLines(ReadFile(DesktopEntryPath())), kEntryGroup, "Exec");
    return exec.size() == 1 && exec.front() == ExecValue(m_programPath);
}
