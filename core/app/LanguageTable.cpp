/*
 * Reads language files into numbered sections of key and value pairs and answers lookups in them.
 * FindLanguageFile takes the sorted names from MatchingFiles, checks each header through
 * ReadLanguageHeader and loads the first file that fits. Load checks the header again before
 * ReadBody fills the sections, and both parsers get their lines from CLineReader. Keys are
 * lower-cased when stored and when looked up, and the two sides must stay alike. The lookups are
 * const and change nothing in a loaded table.
 */
#include "core/app/LanguageTable.h"

#include "core/app/TextEncoding.h"

#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr std::size_t kMaxHeaderText = 255;
constexpr std::size_t kMaxFileName = 259;
constexpr int kHeadLines = 8;  // never entries, never section headers

// Reads at most limit bytes; false when the path is no regular file or can't be read.
// complete tells whether the whole file fitted.
bool ReadFilePrefix(const std::string& path, std::size_t limit, std::string& out, bool& complete)
{
    // The overload with an error code keeps a missing path from throwing. Testing for a regular
    // file before fopen also keeps out directories and pipes, where opening could block.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    out.clear();
    char buffer[65536];
    bool failed = false;
    complete = false;
    while (true) {
        // One byte more than the limit is asked for, to tell a file that just fits from a longer
        // one. With a limit of 2000, a file of 2000 bytes ends in a short read and is complete;
        // one of 2001 bytes is cut back to 2000 and is not. The size never exceeds the limit at
        // this point, so the subtraction can't wrap.
        const std::size_t want = std::min(sizeof buffer, limit + 1 - out.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        out.append(buffer, got);
        if (out.size() > limit) {
            out.resize(limit);
            break;
        }
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart.
        if (got < want) {
            failed = std::ferror(file) != 0;
            complete = !failed;
            break;
        }
    }
    std::fclose(file);
    // A file longer than the limit is still a success; the caller has to look at complete.
    return !failed;
}

// Lines are trimmed with this test, so a line holding only a tab is not empty and does not end the
// header.
bool IsBlank(char c)
{
    return c == ' ';
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's characters and must not outlive them; the same holds for
// Trim.
std::string_view TrimEnd(std::string_view text, bool (*trimmed)(char))
{
    while (!text.empty() && trimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text, bool (*trimmed)(char))
{
    while (!text.empty() && trimmed(text.front()))
        text.remove_prefix(1);
    return TrimEnd(text, trimmed);
}

// Bytes outside A to Z stay as they are, which leaves UTF-8 sequences intact but keeps "Ä" and "ä"
// different.
std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Walks the lines of a file's text: each without its LF and a CR before it, read as UTF-8 or,
// when it is not valid UTF-8, as Windows-1252, and trimmed of blanks.
class CLineReader {
public:
    explicit CLineReader(std::string_view text) : m_text(text)
    {
        // A byte order mark left in place would stick to the first line, and "language=" would no
        // longer be found at its start.
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_text.remove_prefix(3);
    }

    // Text after the last LF counts as a line even when it is empty: "a", LF, "b", LF gives "a",
    // "b" and an empty line. Empty text gives one empty line.
    bool Next(std::string& line)
    {
        if (m_done)
            return false;
        std::size_t end = m_text.find('\n', m_position);
        if (end == std::string_view::npos) {
            end = m_text.size();
            // The position moves past the end of the text after this line, where substr would
            // throw, so the flag must stop the next call.
            m_done = true;
        }
        std::string_view raw = m_text.substr(m_position, end - m_position);
        if (raw.ends_with('\r'))
            raw.remove_suffix(1);
        m_position = end + 1;
        ++m_number;
        // Each line is converted on its own, so a character split by the cut at the header limit
        // affects only the last line.
        line = std::string(Trim(CTextEncoding::ToUtf8(raw), IsBlank));
        return true;
    }

    // Counts from 1 for the line Next returned last; 0 before the first call.
    int Number() const { return m_number; }

private:
    // Only a view: the text handed to the constructor must outlive the reader.
    std::string_view m_text;
    std::size_t m_position = 0;
    int m_number = 0;
    bool m_done = false;
};

// "a\\nb" -> "a" LF "b", in one pass: replacing in place moves the rest of the text for every
// break, which a hostile file of one long line turns into minutes.
std::string ExpandLineBreaks(std::string_view text)
{
    std::string expanded;
    expanded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash can't be escaped: two backslashes and an n give a backslash and a line
        // break. A backslash before any other character, or at the end, stays.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            expanded += '\n';
            ++i;
        } else {
            expanded += text[i];
        }
    }
    return expanded;
}

// "key = value" into its parts; a key in double quotes runs to the first quote that is not
// doubled ("a ""b"" c" = x), and backslash-n in a value becomes a line break.
bool SplitEntry(const std::string& line, std::string& key, std::string& value)
{
    std::size_t sign = 0;
    if (line.starts_with('"')) {
        std::size_t close = 1;
        // A doubled quote is stepped over as a pair. In the example above, the quotes around b are
        // skipped in twos, and the single quote after c ends the key.
        while (close < line.size() && (line[close] != '"' || (close + 1 < line.size() && line[close + 1] == '"')))
            close += line[close] == '"' ? 2 : 1;
        if (close >= line.size())
            return false;
        // Searching behind the closing quote lets a quoted key contain "=" itself. The key keeps
        // its outer and doubled quotes, so a lookup has to spell them too.
        sign = line.find('=', close + 1);
        key = line.substr(0, close + 1);
    } else {
        sign = line.find('=');
        if (sign == 0 || sign == std::string::npos)
            return false;
        key = TrimEnd(std::string_view(line).substr(0, sign), IsWhite);
    }
    if (sign == std::string::npos)
        return false;
    // An empty value is accepted: "1067=" is an entry with an empty text, not a missing one.
    value = ExpandLineBreaks(Trim(std::string_view(line).substr(sign + 1), IsWhite));
    return true;
}

// Appends to ids, so several "languageid=" lines add up. Empty items are skipped, as in
// "407;;807".
void ReadLanguageIds(std::string_view list, std::vector<std::uint32_t>& ids)
{
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        const std::string token(Trim(list.substr(0, end), IsWhite));
        // The last item has no semicolon behind it, so the step is limited to what is left of the
        // list.
        list.remove_prefix(std::min(end + 1, list.size()));
        if (token.empty())
            continue;
        char* stop = nullptr;
        // strtoul sets errno on overflow but never clears it, so an old error would otherwise
        // reject a good id.
        errno = 0;
        const unsigned long id = std::strtoul(token.c_str(), &stop, 16);
        // At least one hexadecimal digit is needed, and whatever follows the digits is ignored.
        // The upper limit matters where unsigned long has 64 bits, as the cast would cut a larger
        // number down to a wrong id.
        if (stop != token.c_str() && errno == 0 && id <= 0xFFFFFFFFul)
            ids.push_back(static_cast<std::uint32_t>(id));
    }
}

// The header from the head of a file: lines up to the first empty one.
LanguageHeader ParseHeader(std::string_view head, const std::string& path)
{
    struct Key {
        std::string_view m_name;
        std::string LanguageHeader::*m_field;
    };
    // The "=" belongs to each name, otherwise "language" would also match the "languagelocal=" and
    // "languageid=" lines. Letter case counts, and a repeated key overwrites the earlier value.
    static constexpr Key kTextKeys[] = {
        {"language=", &LanguageHeader::m_language},
        {"languagelocal=", &LanguageHeader::m_languageLocal},
        {"translatorname=", &LanguageHeader::m_translatorName},
        {"translatoremail=", &LanguageHeader::m_translatorEmail},
    };
    static constexpr std::string_view kIdKey = "languageid=";

    LanguageHeader header;
    header.m_fileName = CTextEncoding::CutCharacters(std::filesystem::path(path).filename().string(), kMaxFileName);
    // Slots 0 to 3 follow the order of kTextKeys and slot 4 is the id line. A slot records that
    // the key was there, not that it had a value, so an empty translator name still leaves the
    // header valid.
    bool found[5] = {};
    CLineReader lines(head);
    std::string line;
    while (lines.Next(line) && !line.empty()) {
        for (std::size_t k = 0; k < std::size(kTextKeys); ++k) {
            if (line.starts_with(kTextKeys[k].m_name)) {
                const std::string_view rest = std::string_view(line).substr(kTextKeys[k].m_name.size());
                header.*kTextKeys[k].m_field = CTextEncoding::CutCharacters(Trim(rest, IsBlank), kMaxHeaderText);
                found[k] = true;
            }
        }
        if (line.starts_with(kIdKey)) {
            ReadLanguageIds(std::string_view(line).substr(kIdKey.size()), header.m_languageIds);
            found[4] = true;
        }
    }
    header.m_valid = std::all_of(std::begin(found), std::end(found), [](bool f) { return f; });
    return header;
}

}  // namespace

std::unique_ptr<CLanguageTable> CLanguageTable::Load(const std::string& path)
{
    std::string content;
    bool complete = false;
    // A file over the size limit is refused as a whole, since a cut one would silently lack its
    // last texts.
    if (!ReadFilePrefix(path, kMaxFileBytes, content, complete) || !complete)
        return nullptr;
    // The header is parsed from the same first bytes that ReadLanguageHeader reads, so both come
    // to the same verdict on a file. ReadBody gets the whole content because it counts lines from
    // the top.
    LanguageHeader header = ParseHeader(std::string_view(content).substr(0, kHeaderBytes), path);
    if (!header.m_valid)
        return nullptr;
    auto table = std::make_unique<CLanguageTable>();
    table->m_filePath = path;
    table->m_header = std::move(header);
    table->ReadBody(content);
    return table;
}

bool CLanguageTable::ReadLanguageHeader(const std::string& path, LanguageHeader& header)
{
    std::string head;
    bool complete = false;
    // The header is replaced in either case, so nothing of an earlier file stays in it when
    // reading fails. Whether the file was complete doesn't matter here.
    if (ReadFilePrefix(path, kHeaderBytes, head, complete))
        header = ParseHeader(head, path);
    else
        header = LanguageHeader();
    return header.m_valid;
}

std::unique_ptr<CLanguageTable> CLanguageTable::FindLanguageFile(
    const std::string& folder, const std::string& pattern, std::uint32_t languageId)
{
    for (const std::string& candidate : MatchingFiles(folder, pattern)) {
        LanguageHeader header;
        if (!ReadLanguageHeader(candidate, header))
            continue;
        const auto& ids = header.m_languageIds;
        if (std::find(ids.begin(), ids.end(), languageId) == ids.end())
            continue;
        // A good header doesn't ensure that the file loads, for it may be too large; the search
        // then goes on with the next candidate.
        if (auto table = Load(candidate))
            return table;
    }
    return nullptr;
}

std::vector<std::string> CLanguageTable::MatchingFiles(const std::string& folder, const std::string& pattern)
{
    // Sorted by name, so the same folder gives the same choice on every file system.
    std::vector<std::string> files;
    std::error_code error;
    // A folder that can't be opened gives an empty list, and an error on the way ends the walk
    // with the files found so far. The type check has its own error code, so one odd entry doesn't
    // stop the others.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (it->is_regular_file(typeError) && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            files.push_back(it->path().string());
    }
    // Names compare byte by byte, so capitals come before small letters: "EN.lng" precedes
    // "de.lng".
    std::sort(files.begin(), files.end());
    return files;
}

// Sections are numbered by their order alone, and the name after the prefix is not looked at.
// Leaving out or swapping a header in a file therefore shifts its texts to other windows.
void CLanguageTable::ReadBody(const std::string& content)
{
    const std::string prefix = kPrefix;
    bool prefixSeen = false;
    int section = -1;
    CLineReader lines(content);
    std::string line;
    while (lines.Next(line)) {
        // The prefix is looked for in every line, the first eight included. Until it has been
        // seen, lines are skipped, and a "[" line without it does not yet end the file.
        const bool hasPrefix = AsciiLower(line).find(prefix) != std::string::npos;
        prefixSeen = prefixSeen || hasPrefix;
        if (lines.Number() <= kHeadLines || !prefixSeen || line.empty())
            continue;
        if (line.front() == '[') {
            if (!hasPrefix)
                break;  // a foreign "[" line ends the file
            ++section;
            ++m_sectionCount;
            continue;
        }
        std::string key;
        std::string value;
        // Headers past section 99 are still counted, but their entries are dropped here, which
        // keeps the index within m_sections.
        if (section >= 0 && section < kSectionCount && SplitEntry(line, key, value))
            AddEntry(section, std::move(key), std::move(value));
    }
}

void CLanguageTable::AddEntry(int section, std::string key, std::string value)
{
    Section& target = m_sections[section];
    // The size before the push is the index of the new entry, and the key must be lower-cased
    // before it is moved away. Positions are stored because pointers would break when the vector
    // grows. A repeated key redirects the lookup, while the older entry stays in the list.
    target.m_latest[AsciiLower(key)] = target.m_entries.size();
    target.m_entries.push_back({std::move(key), std::move(value)});
}

std::optional<std::string> CLanguageTable::Text(int section, const std::string& key) const
{
    if (section < 0 || section >= kSectionCount)
        return std::nullopt;
    const Section& source = m_sections[section];
    const auto found = source.m_latest.find(AsciiLower(key));
    if (found == source.m_latest.end())
        return std::nullopt;
    return source.m_entries[found->second].m_value;
}

// The id is looked up in plain decimal, so an entry written as "01067" is not found for 1067.
std::optional<std::string> CLanguageTable::WindowText(int section, int windowId) const
{
    return Text(section, std::to_string(windowId));
}

const std::vector<CLanguageTable::Entry>& CLanguageTable::Entries(int section) const
{
    // Static, so that the reference returned for a section out of range stays valid.
    static const std::vector<Entry> kNone;
    if (section < 0 || section >= kSectionCount)
        return kNone;
    return m_sections[section].m_entries;
}

std::string CLanguageTable::LangText(int key, const std::string& german) const
{
    if (key <= 0)
        return german;
    // The German text stands in only for a missing key; an entry with an empty value gives an
    // empty text.
    return Text(kTextSection, std::to_string(key)).value_or(german);
}
