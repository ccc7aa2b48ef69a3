#include "core/app/MasterConfig.h"

#include "core/feed/XmlStreamWriter.h"

#include "core/app/AppContext.h"
#include "core/feed/ArchiveFile.h"
#include "core/feed/TextNumber.h"
#include "core/feed/XmlDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

namespace {

// The character sets of the style-sheet page: English name, the name in an XML declaration,
// the language text of its name.
struct Charset {
    const char* name;
    const char* id;
    int key;
};

const Charset kCharsets[] = {
    {"Arabic (ASMO 708)", "ASMO-708", 49101},
    {"Arabic (DOS)", "DOS-720", 49102},
    {"Arabic (ISO)", "iso-8859-6", 49103},
    {"Arabic (Mac)", "x-mac-arabic", 49104},
    {"Arabic (Windows)", "windows-1256", 49105},
    {"Baltic (DOS)", "ibm775", 49106},
    {"Baltic (ISO)", "iso-8859-4", 49107},
    {"Baltic (Windows)", "windows-1257", 49108},
    {"Central European (DOS)", "ibm852", 49109},
    {"Central European (ISO)", "iso-8859-2", 49110},
    {"Central European (Mac)", "x-mac-ce", 49111},
    {"Central European (Windows)", "windows-1250", 49112},
    {"Chinese Simplified (EUC)", "EUC-CN", 49113},
    {"Chinese Simplified (GB2312)", "gb2312", 49114},
    {"Chinese Simplified (HZ)", "hz-gb-2312", 49115},
    {"Chinese Simplified (Mac)", "x-mac-chinesesimp", 49116},
    {"Chinese Traditional (Big5)", "big5", 49117},
    {"Chinese Traditional (CNS)", "x-Chinese-CNS", 49118},
    {"Chinese Traditional (Eten)", "x-Chinese-Eten", 49119},
    {"Chinese Traditional (Mac)", "x-mac-chinesetrad", 49120},
    {"Cyrillic (DOS)", "cp866", 49121},
    {"Cyrillic (ISO)", "iso-8859-5", 49122},
    {"Cyrillic (KOI8-R)", "koi8-r", 49123},
    {"Cyrillic (KOI8-U)", "koi8-u", 49124},
    {"Cyrillic (Mac)", "x-mac-cyrillic", 49125},
    {"Cyrillic (Windows)", "windows-1251", 49126},
    {"Europa", "x-Europa", 49127},
    {"German (IA5)", "x-IA5-German", 49128},
    {"Greek (DOS)", "ibm737", 49129},
    {"Greek (ISO)", "iso-8859-7", 49130},
    {"Greek (Mac)", "x-mac-greek", 49131},
    {"Greek (Windows)", "windows-1253", 49132},
    {"Greek, Modern (DOS)", "ibm869", 49133},
    {"Hebrew (DOS)", "DOS-862", 49134},
    {"Hebrew (ISO-Logical)", "iso-8859-8-i", 49135},
    {"Hebrew (ISO-Visual)", "iso-8859-8", 49136},
    {"Hebrew (Mac)", "x-mac-hebrew", 49137},
    {"Hebrew (Windows)", "windows-1255", 49138},
    {"Icelandic (DOS)", "ibm861", 49139},
    {"Icelandic (Mac)", "x-mac-icelandic", 49140},
    {"Japanese (EUC)", "euc-jp", 49141},
    {"Japanese (JIS)", "iso-2022-jp", 49142},
    {"Japanese (JIS-Allow 1 byte Kana - SO/SI)", "iso-2022-jp", 49143},
    {"Japanese (JIS-Allow 1 byte Kana)", "csISO2022JP", 49144},
    {"Japanese (Mac)", "x-mac-japanese", 49145},
    {"Japanese (Shift-JIS)", "shift_jis", 49146},
    {"Korean", "ks_c_5601-1987", 49147},
    {"Korean (EUC)", "euc-kr", 49148},
    {"Korean (ISO)", "iso-2022-kr", 49149},
    {"Korean (Johab)", "Johab", 49150},
    {"Korean (Mac)", "x-mac-korean", 49151},
    {"Latin 3 (ISO)", "iso-8859-3", 49152},
    {"Latin 9 (ISO)", "iso-8859-15", 49153},
    {"Norwegian (IA5)", "x-IA5-Norwegian", 49154},
    {"OEM United States", "IBM437", 49155},
    {"Swedish (IA5)", "x-IA5-Swedish", 49156},
    {"Thai (Windows)", "windows-874", 49157},
    {"Turkish (DOS)", "ibm857", 49158},
    {"Turkish (ISO)", "iso-8859-9", 49159},
    {"Turkish (Mac)", "x-mac-turkish", 49160},
    {"Turkish (Windows)", "windows-1254", 49161},
    {"Unicode", "unicode", 49162},
    {"Unicode (Big-Endian)", "unicodeFFFE", 49163},
    {"Unicode (UTF-7)", "utf-7", 49164},
    {"Unicode (UTF-8)", "utf-8", 49165},
    {"US-ASCII", "us-ascii", 49166},
    {"Vietnamese (Windows)", "windows-1258", 49167},
    {"Western European (DOS)", "ibm850", 49168},
    {"Western European (IA5)", "x-IA5", 49169},
    {"Western European (ISO)", "iso-8859-1", 49170},
    {"Western European (Mac)", "macintosh", 49171},
    {"Western European (Windows)", "Windows-1252", 49172},
};

constexpr int kColourSchemeCount = 10;  // the designs of the options window; -1 is the user's own
constexpr int kMaxPort = 65535;
constexpr int kLastConnectionKind = 3;  // FTP active, FTP passive, FTPS, SFTP

// How a value is written in the file.
enum class Kind {
    kFlag,  // "true" / "false"
    kText,
    kNonEmptyText,  // an empty value keeps the current one
    kFolder,  // a folder: read with its trailing "/"
    kNumber,  // a decimal number within a range; anything else reads as the field's fallback
    kPassword,  // protected by the password protector
    kArchiveName,  // read only when it has the form of an archive name
    kColour,  // three values: name + "R", "G", "B", each the low byte of a channel
};

// The place of a value in the record it belongs to: the configuration for a setting, a
// workspace entry for a value of a feed of the list.
template <class Record, auto... Path> auto& Member(Record& record)
{
    return (record.*....*Path);
}

template <class Record> struct Field {
    // The element of the root that holds the setting as an attribute; null for a value of a feed
    // entry, which is the text of a child element of the entry.
    const char* m_element;
    const char* m_name;
    Kind m_kind;
    std::variant<int& (*)(Record&), std::string& (*)(Record&), unsigned long& (*)(Record&)> m_value;
    // kNumber: the range, and what a number outside it or no number reads as.
    int m_low = 0;
    int m_high = 0;
    int m_fallback = 0;
    // A missing value reads as the fallback instead of keeping the current one.
    bool m_missingIsFallback = false;
};

template <auto... Path> constexpr auto Setting = &Member<CMasterConfig, Path...>;
template <auto... Path> constexpr auto InEntry = &Member<CWorkspaceEntry, Path...>;

using SettingField = Field<CMasterConfig>;
using EntryField = Field<CWorkspaceEntry>;
using Publishing = CFeedPublishing;

// The settings in file order: the elements in the order they first appear, each element's
// attributes in table order.
const SettingField kSettings[] = {
    {"Settings", "ShowToolTips", Kind::kFlag, Setting<&CMasterConfig::m_showToolTips>},
    {"Settings", "AskOnExit", Kind::kFlag, Setting<&CMasterConfig::m_askOnExit>},
    {"Settings", "ColourScheme", Kind::kNumber, Setting<&CMasterConfig::m_colourScheme>, -1, kColourSchemeCount, 1,
        true},
    {"Settings", "ColorBackground", Kind::kColour, Setting<&CMasterConfig::m_backgroundColour>},
    {"Settings", "ColorEffect", Kind::kColour, Setting<&CMasterConfig::m_effectColour>},
    {"Shell", "RSS", Kind::kFlag, Setting<&CMasterConfig::m_shellRss>},
    {"Shell", "XML", Kind::kFlag, Setting<&CMasterConfig::m_shellXml>},
    {"Shell", "RDF", Kind::kFlag, Setting<&CMasterConfig::m_shellRdf>},
    {"FTP", "FTP", Kind::kText, Setting<&CMasterConfig::m_ftpServer>},
    {"FTP", "FTPUser", Kind::kText, Setting<&CMasterConfig::m_ftpUser>},
    {"FTP", "FTPPass", Kind::kPassword, Setting<&CMasterConfig::m_ftpPassword>},
    {"FTP", "FTPFolder", Kind::kText, Setting<&CMasterConfig::m_ftpFolder>},
    {"FTP", "ProxyType", Kind::kNumber, Setting<&CMasterConfig::m_proxyType>, 0, 2, 0},
    {"FTP", "Proxy", Kind::kText, Setting<&CMasterConfig::m_proxy>},
    {"FTP", "ProxyPort", Kind::kNumber, Setting<&CMasterConfig::m_proxyPort>, 0, kMaxPort, 0},
    {"FTP", "ImageReplPath", Kind::kFolder, Setting<&CMasterConfig::m_imageReplPath>},
    {"FTP", "FTPConnection", Kind::kNumber, Setting<&CMasterConfig::m_ftpConnection>, 0, kLastConnectionKind, 0},
    {"FTP", "FTPPort", Kind::kNumber, Setting<&CMasterConfig::m_ftpPort>, 0, kMaxPort, 0},
    {"FTP", "FTPKeyFile", Kind::kText, Setting<&CMasterConfig::m_ftpKeyFile>},
    {"FTP", "FTPFingerprint", Kind::kText, Setting<&CMasterConfig::m_ftpFingerprint>},
    {"AutFillFeed", "Language", Kind::kFlag, Setting<&CMasterConfig::m_autoFillLanguage>},
    {"AutFillFeed", "Editor", Kind::kFlag, Setting<&CMasterConfig::m_autoFillEditor>},
    {"AutFillFeed", "Docs", Kind::kFlag, Setting<&CMasterConfig::m_autoFillDocs>},
    {"FeedSettings", "FeedPath", Kind::kText, Setting<&CMasterConfig::m_feedPath>},
    {"FeedSettings", "HTMLFont", Kind::kNonEmptyText, Setting<&CMasterConfig::m_htmlFont>},
    {"FeedSettings", "AutoLMDate", Kind::kFlag, Setting<&CMasterConfig::m_autoLastModified>},
    {"FeedSettings", "ExportTemplate", Kind::kText, Setting<&CMasterConfig::m_exportTemplate>},
    {"FeedSettings", "UndoSteps", Kind::kNumber, Setting<&CMasterConfig::m_undoSteps>, 1, 1000000, 1000},
    {"FeedSettings", "NewArticleGuid", Kind::kFlag, Setting<&CMasterConfig::m_newArticleGuid>},
    {"FeedSettings", "AskGuidChange", Kind::kFlag, Setting<&CMasterConfig::m_askGuidChange>},
};

// The values of one feed of the list, each the text of a child element, in file order. An
// archive name of any other form would let a later delete reach whatever file it names (the
// configuration, the password key): such an entry has no archive yet.
const EntryField kEntryFields[] = {
    {nullptr, "Path", Kind::kFolder, InEntry<&CWorkspaceEntry::m_location, &CFeedLocation::m_folder>},
    {nullptr, "File", Kind::kText, InEntry<&CWorkspaceEntry::m_location, &CFeedLocation::m_fileName>},
    {nullptr, "FileAr", Kind::kArchiveName, InEntry<&CWorkspaceEntry::m_location, &CFeedLocation::m_archiveFileName>},
    {nullptr, "Expanded", Kind::kFlag, InEntry<&CWorkspaceEntry::m_view, &CFeedViewState::m_expanded>},
    {nullptr, "FTP", Kind::kText, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_ftpServer>},
    {nullptr, "FTPUser", Kind::kText, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_ftpUser>},
    {nullptr, "FTPPass", Kind::kPassword, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_ftpPassword>},
    {nullptr, "FTPFolder", Kind::kText, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_ftpFolder>},
    {nullptr, "ProxyType", Kind::kNumber, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_proxyType>, -1, 2, -1},
    {nullptr, "Proxy", Kind::kText, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_proxy>},
    {nullptr, "ProxyPort", Kind::kNumber, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_proxyPort>, -1,
        kMaxPort, -1},
    {nullptr, "SaveProxy", Kind::kFlag, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_saveProxy>},
    {nullptr, "FTPConnection", Kind::kNumber, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_ftpConnection>, 0,
        kLastConnectionKind, 0},
    {nullptr, "FTPPort", Kind::kNumber, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_ftpPort>, 0, kMaxPort,
        0},
    {nullptr, "FTPKeyFile", Kind::kText, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_ftpKeyFile>},
    {nullptr, "FTPFingerprint", Kind::kText, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_ftpFingerprint>},
    {nullptr, "AskUploadErrors", Kind::kFlag, InEntry<&CWorkspaceEntry::m_publishing, &Publishing::m_askUploadErrors>},
};

// Folders end in "/"; one that ends in a backslash came from a Windows workspace and is left so.
std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

int InRange(int value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

// Reads and writes the fields of one record: the attributes of the root's elements for the
// settings, the child elements of an entry for a feed.
template <class Record> class FieldMapper {
public:
    FieldMapper(Record& record, CPasswordProtector& protector) : m_record(record), m_protector(protector) {}

    // False when the field's value is missing (a colour: any of its three channels).
    bool Read(const Field<Record>& field, const CXmlNode& node) const
    {
        if (field.m_kind == Kind::kColour) {
            const auto red = Get(field, node, "R");
            const auto green = Get(field, node, "G");
            const auto blue = Get(field, node, "B");
            if (!red || !green || !blue)
                return false;
            Colour(field) = CMasterConfig::Rgb(
                CTextNumber::ParseInt(*red), CTextNumber::ParseInt(*green), CTextNumber::ParseInt(*blue));
            return true;
        }
        std::optional<std::string> value = Get(field, node);
        if (!value) {
            if (field.m_missingIsFallback)
                Number(field) = field.m_fallback;
            return false;
        }
        switch (field.m_kind) {
        case Kind::kFlag:
            Number(field) = CMasterConfig::ParseBool(*value);
            break;
        case Kind::kNumber:
            Number(field) = InRange(CTextNumber::ParseInt(*value), field.m_low, field.m_high, field.m_fallback);
            break;
        case Kind::kText:
            Text(field) = std::move(*value);
            break;
        case Kind::kNonEmptyText:
            if (!value->empty())
                Text(field) = std::move(*value);
            break;
        case Kind::kFolder:
            Text(field) = WithSeparator(std::move(*value));
            break;
        case Kind::kPassword:
            Text(field) = m_protector.UnprotectPassword(*value);
            break;
        case Kind::kArchiveName:
            if (CArchiveFile::IsArchiveName(*value))
                Text(field) = std::move(*value);
            break;
        case Kind::kColour:
            break;
        }
        return true;
    }

    void Write(const Field<Record>& field, CXmlNode& node) const
    {
        switch (field.m_kind) {
        case Kind::kFlag:
            Put(field, node, CMasterConfig::FormatBool(Number(field)));
            break;
        case Kind::kNumber:
            Put(field, node, std::to_string(Number(field)));
            break;
        case Kind::kText:
        case Kind::kNonEmptyText:
        case Kind::kFolder:
        case Kind::kArchiveName:
            Put(field, node, Text(field));
            break;
        case Kind::kPassword:
            Put(field, node, m_protector.ProtectPassword(Text(field)));
            break;
        case Kind::kColour: {
            const unsigned long colour = Colour(field);
            Put(field, node, std::to_string(colour & 0xFF), "R");
            Put(field, node, std::to_string((colour >> 8) & 0xFF), "G");
            Put(field, node, std::to_string((colour >> 16) & 0xFF), "B");
            break;
        }
        }
    }

private:
    static std::optional<std::string> Get(const Field<Record>& field, const CXmlNode& node, const char* suffix = "")
    {
        const std::string name = std::string(field.m_name) + suffix;
        if (field.m_element)
            return node.Attribute(name);
        const CXmlNode child = node.SelectSingleNode(name);
        if (!child)
            return std::nullopt;
        return child.Text();
    }

    static void Put(const Field<Record>& field, CXmlNode& node, const std::string& value, const char* suffix = "")
    {
        const std::string name = std::string(field.m_name) + suffix;
        if (field.m_element)
            node.SetAttribute(name, value);
        else
            node.AppendElement(name).SetText(value);
    }

    int& Number(const Field<Record>& field) const { return std::get<int& (*)(Record&)>(field.m_value)(m_record); }
    std::string& Text(const Field<Record>& field) const
    {
        return std::get<std::string& (*)(Record&)>(field.m_value)(m_record);
    }
    unsigned long& Colour(const Field<Record>& field) const
    {
        return std::get<unsigned long& (*)(Record&)>(field.m_value)(m_record);
    }

    Record& m_record;
    CPasswordProtector& m_protector;
};

void PrepareProtector(CPasswordProtector& protector, const CAppContext& context)
{
    if (protector.KeyFolder().empty())
        protector.SetKeyFolder(context.m_userDataFolder);
}

// A file that exists but can't be used would be overwritten by the next save; keep a copy.
void KeepUnreadable(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::file_size(path, error) == 0 || error)
        return;
    const std::string copy = path + ".unreadable";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (!error)
        std::filesystem::permissions(
            copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
}

// The file names the user's accounts: only the user may read it. The replacing write keeps the
// permissions of the file it replaces, so a new file is made first, empty and private; true when
// this call made it.
bool MakePrivate(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
        chmod(path.c_str(), info.st_mode & 07700);
    return false;
}

}  // namespace

CMasterConfig::CMasterConfig()
{
    // Only what the writer can save is offered.
    for (const Charset& charset : kCharsets) {
        if (!CXmlStreamWriter::CanWriteEncoding(charset.id))
            continue;
        m_charsetKeys.push_back(charset.key);
        m_charsetIds.emplace_back(charset.id);
    }
}

CMasterConfig::~CMasterConfig() = default;

std::string CMasterConfig::FormatBool(int flag)
{
    return flag ? "true" : "false";
}

int CMasterConfig::ParseBool(const std::string& text)
{
    static const std::string kFalse = "false";
    const bool isFalse = text.size() == kFalse.size()
        && std::equal(text.begin(), text.end(), kFalse.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return isFalse ? 0 : 1;
}

std::vector<CWorkspaceEntry> CMasterConfig::Load(const std::string& path, CAppContext& context)
{
    context.m_pConfig = this;
    PrepareProtector(m_passwordProtector, context);
    std::vector<CWorkspaceEntry> feeds;
    try {
        CXmlDocument document;
        if (!document.LoadFile(path)) {
            KeepUnreadable(path);
            return feeds;
        }
        // Another program's file, or one whose root a hand edit changed: as unusable as an
        // unparseable one, and the next save would replace it just the same.
        const CXmlNode root = document.Root();
        if (!root || root.Name() != "Tidewright") {
            KeepUnreadable(path);
            return feeds;
        }
        const FieldMapper<CMasterConfig> settings(*this, m_passwordProtector);
        bool colourMissing = false;
        for (const SettingField& field : kSettings) {
            // An element without attributes counts as missing.
            const CXmlNode element = root.SelectSingleNode(field.m_element);
            if (!element || !element.HasAttributes())
                continue;
            if (!settings.Read(field, element) && field.m_kind == Kind::kColour)
                colourMissing = true;
        }
        // A design is its two colours: without both, the first design is shown.
        if (colourMissing)
            m_colourScheme = 1;

        if (const CXmlNode list = root.SelectSingleNode("FeedList")) {
            for (CXmlNode node = list.FirstChildElement(); node; node = node.NextSiblingElement()) {
                CWorkspaceEntry& entry = feeds.emplace_back();
                entry.m_name = node.Name();
                const FieldMapper<CWorkspaceEntry> values(entry, m_passwordProtector);
                for (const EntryField& field : kEntryFields)
                    values.Read(field, node);
            }
        }
    } catch (...) {
        context.Log("Exception : Load Master Config");
    }
    return feeds;
}

bool CMasterConfig::Save(const std::string& path, const CAppContext& context, const std::vector<CWorkspaceEntry>& feeds)
{
    PrepareProtector(m_passwordProtector, context);
    bool made = false;
    std::string cause;
    try {
        CXmlDocument document;
        CXmlNode root = document.AppendRootElement("Tidewright");
        CXmlNode list = root.AppendElement("FeedList");
        int count = 0;
        for (CWorkspaceEntry entry : feeds) {
            CXmlNode node = list.AppendElement("Feed" + std::to_string(++count));
            const FieldMapper<CWorkspaceEntry> values(entry, m_passwordProtector);
            for (const EntryField& field : kEntryFields)
                values.Write(field, node);
        }

        const FieldMapper<CMasterConfig> settings(*this, m_passwordProtector);
        CXmlNode element;
        std::string elementName;
        for (const SettingField& field : kSettings) {
            if (elementName != field.m_element) {
                elementName = field.m_element;
                element = root.AppendElement(elementName);
            }
            settings.Write(field, element);
        }

        made = MakePrivate(path);
        if (document.Save(path))
            return true;
        cause = document.LastError();
    } catch (...) {
    }
    if (made)
        unlink(path.c_str());
    context.Log("Exception : Save Master Config" + (cause.empty() ? std::string() : " : " + cause));
    return false;
}

std::string CMasterConfig::NewFeedFolder(const CAppContext& context)
{
    const std::string& feedPath = context.m_pConfig ? context.m_pConfig->m_feedPath : std::string();
    std::error_code error;
    const bool usable = !feedPath.empty() && std::filesystem::is_directory(feedPath, error);
    std::string folder = usable ? feedPath : context.m_defaultFeedFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}
