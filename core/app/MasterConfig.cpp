#include "core/app/MasterConfig.h"

#include "core/app/AppContext.h"
#include "core/app/FeedFiles.h"
#include "core/app/Prompts.h"
#include "core/feed/ArchiveFile.h"
#include "core/feed/RssReader.h"
#include "core/feed/TextNumber.h"
#include "core/feed/XmlDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace {

const std::pair<const char*, const char*> kCharsets[] = {
    {"Arabic (ASMO 708)", "ASMO-708"},
    {"Arabic (DOS)", "DOS-720"},
    {"Arabic (ISO)", "iso-8859-6"},
    {"Arabic (Mac)", "x-mac-arabic"},
    {"Arabic (Windows)", "windows-1256"},
    {"Baltic (DOS)", "ibm775"},
    {"Baltic (ISO)", "iso-8859-4"},
    {"Baltic (Windows)", "windows-1257"},
    {"Central European (DOS)", "ibm852"},
    {"Central European (ISO)", "iso-8859-2"},
    {"Central European (Mac)", "x-mac-ce"},
    {"Central European (Windows)", "windows-1250"},
    {"Chinese Simplified (EUC)", "EUC-CN"},
    {"Chinese Simplified (GB2312)", "gb2312"},
    {"Chinese Simplified (HZ)", "hz-gb-2312"},
    {"Chinese Simplified (Mac)", "x-mac-chinesesimp"},
    {"Chinese Traditional (Big5)", "big5"},
    {"Chinese Traditional (CNS)", "x-Chinese-CNS"},
    {"Chinese Traditional (Eten)", "x-Chinese-Eten"},
    {"Chinese Traditional (Mac)", "x-mac-chinesetrad"},
    {"Cyrillic (DOS)", "cp866"},
    {"Cyrillic (ISO)", "iso-8859-5"},
    {"Cyrillic (KOI8-R)", "koi8-r"},
    {"Cyrillic (KOI8-U)", "koi8-u"},
    {"Cyrillic (Mac)", "x-mac-cyrillic"},
    {"Cyrillic (Windows)", "windows-1251"},
    {"Europa", "x-Europa"},
    {"German (IA5)", "x-IA5-German"},
    {"Greek (DOS)", "ibm737"},
    {"Greek (ISO)", "iso-8859-7"},
    {"Greek (Mac)", "x-mac-greek"},
    {"Greek (Windows)", "windows-1253"},
    {"Greek, Modern (DOS)", "ibm869"},
    {"Hebrew (DOS)", "DOS-862"},
    {"Hebrew (ISO-Logical)", "iso-8859-8-i"},
    {"Hebrew (ISO-Visual)", "iso-8859-8"},
    {"Hebrew (Mac)", "x-mac-hebrew"},
    {"Hebrew (Windows)", "windows-1255"},
    {"Icelandic (DOS)", "ibm861"},
    {"Icelandic (Mac)", "x-mac-icelandic"},
    {"Japanese (EUC)", "euc-jp"},
    {"Japanese (JIS)", "iso-2022-jp"},
    {"Japanese (JIS-Allow 1 byte Kana - SO/SI)", "iso-2022-jp"},
    {"Japanese (JIS-Allow 1 byte Kana)", "csISO2022JP"},
    {"Japanese (Mac)", "x-mac-japanese"},
    {"Japanese (Shift-JIS)", "shift_jis"},
    {"Korean", "ks_c_5601-1987"},
    {"Korean (EUC)", "euc-kr"},
    {"Korean (ISO)", "iso-2022-kr"},
    {"Korean (Johab)", "Johab"},
    {"Korean (Mac)", "x-mac-korean"},
    {"Latin 3 (ISO)", "iso-8859-3"},
    {"Latin 9 (ISO)", "iso-8859-15"},
    {"Norwegian (IA5)", "x-IA5-Norwegian"},
    {"OEM United States", "IBM437"},
    {"Swedish (IA5)", "x-IA5-Swedish"},
    {"Thai (Windows)", "windows-874"},
    {"Turkish (DOS)", "ibm857"},
    {"Turkish (ISO)", "iso-8859-9"},
    {"Turkish (Mac)", "x-mac-turkish"},
    {"Turkish (Windows)", "windows-1254"},
    {"Unicode", "unicode"},
    {"Unicode (Big-Endian)", "unicodeFFFE"},
    {"Unicode (UTF-7)", "utf-7"},
    {"Unicode (UTF-8)", "utf-8"},
    {"US-ASCII", "us-ascii"},
    {"Vietnamese (Windows)", "windows-1258"},
    {"Western European (DOS)", "ibm850"},
    {"Western European (IA5)", "x-IA5"},
    {"Western European (ISO)", "iso-8859-1"},
    {"Western European (Mac)", "macintosh"},
    {"Western European (Windows)", "Windows-1252"},
};

constexpr int kColourSchemeCount = 10;  // the designs of the options window; -1 is the user's own
constexpr int kMaxPort = 65535;
constexpr int kLastConnectionKind = 3;  // FTP active, FTP passive, FTPS, SFTP

// Folders end in "/"; one that ends in a backslash came from a Windows workspace and is left so.
std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

bool IsFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

uint32_t ArchiveNumber(const std::string& name)
{
    return static_cast<uint32_t>(std::strtoul(name.c_str(), nullptr, 10));
}

int InRange(int value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

std::optional<std::string> ChildText(const CXmlNode& parent, const char* name)
{
    const CXmlNode child = parent.SelectSingleNode(name);
    if (!child)
        return std::nullopt;
    return child.Text();
}

void ReadFlag(const CXmlNode& node, const char* name, int& flag)
{
    if (auto value = node.Attribute(name))
        flag = CMasterConfig::ParseBool(*value);
}

void ReadString(const CXmlNode& node, const char* name, std::string& text)
{
    if (auto value = node.Attribute(name))
        text = std::move(*value);
}

// All three channels present: the colour they form (low byte of each); else false, unchanged.
bool ReadColour(const CXmlNode& node, const std::string& prefix, unsigned long& colour)
{
    const auto red = node.Attribute(prefix + "R");
    const auto green = node.Attribute(prefix + "G");
    const auto blue = node.Attribute(prefix + "B");
    if (!red || !green || !blue)
        return false;
    colour =
        CMasterConfig::Rgb(CTextNumber::ParseInt(*red), CTextNumber::ParseInt(*green), CTextNumber::ParseInt(*blue));
    return true;
}

void WriteColour(CXmlNode& node, const std::string& prefix, unsigned long colour)
{
    node.SetAttribute(prefix + "R", std::to_string(colour & 0xFF));
    node.SetAttribute(prefix + "G", std::to_string((colour >> 8) & 0xFF));
    node.SetAttribute(prefix + "B", std::to_string((colour >> 16) & 0xFF));
}

void AppendText(CXmlNode& parent, const char* name, const std::string& text)
{
    parent.AppendElement(name).SetText(text);
}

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
    m_charsetNames.reserve(std::size(kCharsets));
    m_charsetIds.reserve(std::size(kCharsets));
    for (const auto& [name, id] : kCharsets) {
        m_charsetNames.emplace_back(name);
        m_charsetIds.emplace_back(id);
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

void CMasterConfig::Load(const std::string& path, CAppContext& context)
{
    context.m_pConfig = this;
    PrepareProtector(m_passwordProtector, context);
    try {
        CXmlDocument document;
        if (!document.LoadFile(path)) {
            KeepUnreadable(path);
            return;
        }
        // Another program's file, or one whose root a hand edit changed: as unusable as an
        // unparseable one, and the next save would replace it just the same.
        const CXmlNode root = document.Root();
        if (!root || root.Name() != "Tidewright") {
            KeepUnreadable(path);
            return;
        }
        // Settings first: the file chooser offered for a missing feed starts in the feed folder.
        LoadSettings(root);
        LoadFeeds(root, context);
    } catch (...) {
        m_listedArchiveNumbers.clear();
        context.Log("Exception : Load Master Config");
    }
}

void CMasterConfig::LoadFeeds(const CXmlNode& root, CAppContext& context)
{
    const CXmlNode list = root.SelectSingleNode("FeedList");
    if (!list)
        return;
    std::vector<CXmlNode> entries;
    for (const CXmlNode& child : list.ChildNodes()) {
        if (child.NodeType() == CXmlNode::Element && !child.Name().empty())
            entries.push_back(child);
    }
    m_feedList.reserve(m_feedList.size() + entries.size());
    // A fresh archive drawn for an entry must not take a number that a later entry holds.
    for (const CXmlNode& entry : entries) {
        if (auto value = ChildText(entry, "FileAr"); value && CArchiveFile::IsArchiveName(*value))
            m_listedArchiveNumbers.insert(ArchiveNumber(*value));
    }
    const CFeedFiles files(context);
    bool closeRest = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const CXmlNode& entry = entries[i];
        m_feedList.push_back(std::make_unique<CFeedDocument>(context, entry.Name(), false));
        const size_t index = m_feedList.size() - 1;
        CFeedDocument& feed = *m_feedList.back();

        if (auto value = ChildText(entry, "Path"))
            feed.m_location.m_folder = WithSeparator(*value);
        if (auto value = ChildText(entry, "File"))
            feed.m_location.m_fileName = *value;
        // Any other name would let a discard delete whatever file it names (the configuration,
        // the password key); such an entry keeps the fresh archive its construction chose.
        if (auto value = ChildText(entry, "FileAr"); value && CArchiveFile::IsArchiveName(*value))
            feed.m_location.m_archiveFileName = *value;
        if (auto value = ChildText(entry, "Expanded"))
            feed.m_view.m_expanded = ParseBool(*value);
        if (auto value = ChildText(entry, "FTP"))
            feed.m_publishing.m_ftpServer = *value;
        if (auto value = ChildText(entry, "FTPUser"))
            feed.m_publishing.m_ftpUser = *value;
        if (auto value = ChildText(entry, "FTPPass"))
            feed.m_publishing.m_ftpPassword = m_passwordProtector.UnprotectPassword(*value);
        if (auto value = ChildText(entry, "FTPFolder"))
            feed.m_publishing.m_ftpFolder = *value;
        if (auto value = ChildText(entry, "ProxyType"))
            feed.m_publishing.m_proxyType = InRange(CTextNumber::ParseInt(*value), -1, 2, -1);
        if (auto value = ChildText(entry, "Proxy"))
            feed.m_publishing.m_proxy = *value;
        if (auto value = ChildText(entry, "ProxyPort"))
            feed.m_publishing.m_proxyPort = InRange(CTextNumber::ParseInt(*value), -1, kMaxPort, -1);
        if (auto value = ChildText(entry, "SaveProxy"))
            feed.m_publishing.m_saveProxy = ParseBool(*value);
        if (auto value = ChildText(entry, "FTPConnection"))
            feed.m_publishing.m_ftpConnection = InRange(CTextNumber::ParseInt(*value), 0, kLastConnectionKind, 0);
        if (auto value = ChildText(entry, "FTPPort"))
            feed.m_publishing.m_ftpPort = InRange(CTextNumber::ParseInt(*value), 0, kMaxPort, 0);
        if (auto value = ChildText(entry, "FTPKeyFile"))
            feed.m_publishing.m_ftpKeyFile = *value;
        if (auto value = ChildText(entry, "FTPFingerprint"))
            feed.m_publishing.m_ftpFingerprint = *value;
        if (auto value = ChildText(entry, "AskUploadErrors"))
            feed.m_publishing.m_askUploadErrors = ParseBool(*value);

        if (CRssReader::ReadFeed(feed)) {
            files.ReadArchive(feed);
            continue;
        }
        IPrompts::Answer answer = IPrompts::Cancel;
        if (!closeRest && context.m_pPrompts) {
            std::string question = context.LangText(16012) + "\n\n" + feed.m_location.m_folder
                + feed.m_location.m_fileName + "\n\n" + context.LangText(16020);
            if (i + 1 < entries.size()) {
                question += "\n\n" + context.LangText(16022);
                answer = context.m_pPrompts->AskYesNoCancel(question);
            } else {
                answer = context.m_pPrompts->AskYesNo(question);
            }
        }
        if (answer == IPrompts::Yes) {
            files.LocateFeedFile(index);
            continue;
        }
        // Closed without deleting its archive: the file may only be out of reach for now (an
        // unmounted disk), and the user was never asked about the archived articles.
        closeRest = closeRest || answer != IPrompts::No;
        feed.Discard(false);
    }
    m_listedArchiveNumbers.clear();
}

void CMasterConfig::LoadSettings(const CXmlNode& root)
{
    if (const CXmlNode settings = root.SelectSingleNode("Settings"); settings && settings.HasAttributes()) {
        ReadFlag(settings, "ShowToolTips", m_showToolTips);
        ReadFlag(settings, "AskOnExit", m_askOnExit);
        const auto scheme = settings.Attribute("ColourScheme");
        m_colourScheme = scheme ? InRange(CTextNumber::ParseInt(*scheme), -1, kColourSchemeCount, 1) : 1;
        if (!ReadColour(settings, "ColorBackground", m_backgroundColour))
            m_colourScheme = 1;
        if (!ReadColour(settings, "ColorEffect", m_effectColour))
            m_colourScheme = 1;
    }
    if (const CXmlNode shell = root.SelectSingleNode("Shell")) {
        ReadFlag(shell, "RSS", m_shellRss);
        ReadFlag(shell, "XML", m_shellXml);
        ReadFlag(shell, "RDF", m_shellRdf);
    }
    if (const CXmlNode ftp = root.SelectSingleNode("FTP")) {
        ReadString(ftp, "FTP", m_ftpServer);
        ReadString(ftp, "FTPUser", m_ftpUser);
        if (auto value = ftp.Attribute("FTPPass"))
            m_ftpPassword = m_passwordProtector.UnprotectPassword(*value);
        ReadString(ftp, "FTPFolder", m_ftpFolder);
        if (auto value = ftp.Attribute("ProxyType"))
            m_proxyType = InRange(CTextNumber::ParseInt(*value), 0, 2, 0);
        ReadString(ftp, "Proxy", m_proxy);
        if (auto value = ftp.Attribute("ProxyPort"))
            m_proxyPort = InRange(CTextNumber::ParseInt(*value), 0, kMaxPort, 0);
        if (auto value = ftp.Attribute("ImageReplPath"))
            m_imageReplPath = WithSeparator(*value);
        if (auto value = ftp.Attribute("FTPConnection"))
            m_ftpConnection = InRange(CTextNumber::ParseInt(*value), 0, kLastConnectionKind, 0);
        if (auto value = ftp.Attribute("FTPPort"))
            m_ftpPort = InRange(CTextNumber::ParseInt(*value), 0, kMaxPort, 0);
        ReadString(ftp, "FTPKeyFile", m_ftpKeyFile);
        ReadString(ftp, "FTPFingerprint", m_ftpFingerprint);
    }
    if (const CXmlNode autoFill = root.SelectSingleNode("AutFillFeed")) {
        ReadFlag(autoFill, "Language", m_autoFillLanguage);
        ReadFlag(autoFill, "Editor", m_autoFillEditor);
        ReadFlag(autoFill, "Docs", m_autoFillDocs);
    }
    if (const CXmlNode feedSettings = root.SelectSingleNode("FeedSettings")) {
        ReadString(feedSettings, "FeedPath", m_feedPath);
        if (auto value = feedSettings.Attribute("HTMLFont"); value && !value->empty())
            m_htmlFont = *value;
        ReadFlag(feedSettings, "AutoLMDate", m_autoLastModified);
        ReadString(feedSettings, "ExportTemplate", m_exportTemplate);
    }
}

bool CMasterConfig::Save(const std::string& path, const CAppContext& context)
{
    PrepareProtector(m_passwordProtector, context);
    bool made = false;
    std::string cause;
    try {
        CXmlDocument document;
        CXmlNode root = document.AppendRootElement("Tidewright");
        CXmlNode list = root.AppendElement("FeedList");
        int count = 0;
        for (const auto& feed : m_feedList) {
            // A removed feed, or one never saved to disk, has no place in the workspace file.
            if (!feed || feed->m_removed || !IsFile(feed->FilePath()))
                continue;
            CXmlNode entry = list.AppendElement("Feed" + std::to_string(++count));
            AppendText(entry, "Path", feed->m_location.m_folder);
            AppendText(entry, "File", feed->m_location.m_fileName);
            AppendText(entry, "FileAr", feed->m_location.m_archiveFileName);
            AppendText(entry, "Expanded", FormatBool(feed->m_view.m_expanded));
            AppendText(entry, "FTP", feed->m_publishing.m_ftpServer);
            AppendText(entry, "FTPUser", feed->m_publishing.m_ftpUser);
            AppendText(entry, "FTPPass", m_passwordProtector.ProtectPassword(feed->m_publishing.m_ftpPassword));
            AppendText(entry, "FTPFolder", feed->m_publishing.m_ftpFolder);
            AppendText(entry, "ProxyType", std::to_string(feed->m_publishing.m_proxyType));
            AppendText(entry, "Proxy", feed->m_publishing.m_proxy);
            AppendText(entry, "ProxyPort", std::to_string(feed->m_publishing.m_proxyPort));
            AppendText(entry, "SaveProxy", FormatBool(feed->m_publishing.m_saveProxy));
            AppendText(entry, "FTPConnection", std::to_string(feed->m_publishing.m_ftpConnection));
            AppendText(entry, "FTPPort", std::to_string(feed->m_publishing.m_ftpPort));
            AppendText(entry, "FTPKeyFile", feed->m_publishing.m_ftpKeyFile);
            AppendText(entry, "FTPFingerprint", feed->m_publishing.m_ftpFingerprint);
            AppendText(entry, "AskUploadErrors", FormatBool(feed->m_publishing.m_askUploadErrors));
        }

        CXmlNode settings = root.AppendElement("Settings");
        settings.SetAttribute("ShowToolTips", FormatBool(m_showToolTips));
        settings.SetAttribute("AskOnExit", FormatBool(m_askOnExit));
        settings.SetAttribute("ColourScheme", std::to_string(m_colourScheme));
        WriteColour(settings, "ColorBackground", m_backgroundColour);
        WriteColour(settings, "ColorEffect", m_effectColour);

        CXmlNode shell = root.AppendElement("Shell");
        shell.SetAttribute("RSS", FormatBool(m_shellRss));
        shell.SetAttribute("XML", FormatBool(m_shellXml));
        shell.SetAttribute("RDF", FormatBool(m_shellRdf));

        CXmlNode ftp = root.AppendElement("FTP");
        ftp.SetAttribute("FTP", m_ftpServer);
        ftp.SetAttribute("FTPUser", m_ftpUser);
        ftp.SetAttribute("FTPPass", m_passwordProtector.ProtectPassword(m_ftpPassword));
        ftp.SetAttribute("FTPFolder", m_ftpFolder);
        ftp.SetAttribute("ProxyType", std::to_string(m_proxyType));
        ftp.SetAttribute("Proxy", m_proxy);
        ftp.SetAttribute("ProxyPort", std::to_string(m_proxyPort));
        ftp.SetAttribute("ImageReplPath", m_imageReplPath);
        ftp.SetAttribute("FTPConnection", std::to_string(m_ftpConnection));
        ftp.SetAttribute("FTPPort", std::to_string(m_ftpPort));
        ftp.SetAttribute("FTPKeyFile", m_ftpKeyFile);
        ftp.SetAttribute("FTPFingerprint", m_ftpFingerprint);

        CXmlNode autoFill = root.AppendElement("AutFillFeed");
        autoFill.SetAttribute("Language", FormatBool(m_autoFillLanguage));
        autoFill.SetAttribute("Editor", FormatBool(m_autoFillEditor));
        autoFill.SetAttribute("Docs", FormatBool(m_autoFillDocs));

        CXmlNode feedSettings = root.AppendElement("FeedSettings");
        feedSettings.SetAttribute("FeedPath", m_feedPath);
        feedSettings.SetAttribute("HTMLFont", m_htmlFont);
        feedSettings.SetAttribute("AutoLMDate", FormatBool(m_autoLastModified));
        feedSettings.SetAttribute("ExportTemplate", m_exportTemplate);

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

bool CMasterConfig::IsFeedOpen(const std::string& path) const
{
    return OpenFeedIndex(path) >= 0;
}

int CMasterConfig::OpenFeedIndex(const std::string& path) const
{
    for (size_t i = 0; i < m_feedList.size(); ++i) {
        const auto& feed = m_feedList[i];
        if (!feed || feed->m_removed || feed->FilePath().empty())
            continue;
        const std::string open = feed->FilePath();
        std::error_code error;
        if (open == path || (std::filesystem::equivalent(open, path, error) && !error))
            return static_cast<int>(i);
    }
    return -1;
}

int CMasterConfig::LiveFeedCount() const
{
    return static_cast<int>(
        std::count_if(m_feedList.begin(), m_feedList.end(), [](const auto& feed) { return feed && !feed->m_removed; }));
}

CFeedDocument* CMasterConfig::LiveFeed(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_feedList.size())
        return nullptr;
    CFeedDocument* feed = m_feedList[static_cast<size_t>(index)].get();
    return feed && !feed->m_removed ? feed : nullptr;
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

void CMasterConfig::AddHeldArchiveNumbers(const CFeedDocument& asking, std::unordered_set<uint32_t>& numbers) const
{
    for (const auto& feed : m_feedList) {
        if (feed && feed.get() != &asking && !feed->m_location.m_archiveFileName.empty())
            numbers.insert(ArchiveNumber(feed->m_location.m_archiveFileName));
    }
    numbers.insert(m_listedArchiveNumbers.begin(), m_listedArchiveNumbers.end());
}

bool CMasterConfig::ArchiveHeldByOther(const CFeedDocument& asking, const std::string& name) const
{
    return std::any_of(m_feedList.begin(), m_feedList.end(), [&](const auto& feed) {
        return feed && feed.get() != &asking && !feed->m_removed && feed->m_location.m_archiveFileName == name;
    });
}

std::string CMasterConfig::NewFeedTitle(const CAppContext& context) const
{
    const std::string name = context.LangText(12001);
    const std::string folder = NewFeedFolder(context);
    for (int number = LiveFeedCount() + 1;; ++number) {
        std::string title = name + " " + std::to_string(number);
        const std::string fileName = title + ".xml";
        const bool listed = std::any_of(m_feedList.begin(), m_feedList.end(), [&](const auto& feed) {
            return feed && (feed->m_channel.m_title == title || feed->m_location.m_fileName == fileName);
        });
        std::error_code error;
        if (!listed && !std::filesystem::exists(std::filesystem::symlink_status(folder + fileName, error)))
            return title;
    }
}

int CMasterConfig::NewTempNumber(int check, const std::string& extension, const CAppContext& context) const
{
    std::minstd_rand random(CFeedDocument::TimeSeed());
    if (check != 1)
        return static_cast<int>(random() % CFeedDocument::kRandomRange);

    // The preview names its files "<number>.<extension>"; the number is the name's leading
    // digits, which also covers names of the form "<number>_...".
    const std::string ending = "." + extension.substr(std::min(extension.find_first_not_of('.'), extension.size()));
    std::unordered_set<int> taken;
    std::error_code error;
    for (std::filesystem::directory_iterator it(context.m_userDataFolder + "tmp/", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            taken.insert(CTextNumber::ParseInt(name));
    }
    for (unsigned tries = 0; tries < 4 * CFeedDocument::kRandomRange; ++tries) {
        const int number = static_cast<int>(random() % CFeedDocument::kRandomRange);
        if (!taken.contains(number))
            return number;
    }
    int number = 0;
    while (taken.contains(number))
        ++number;
    return number;
}
