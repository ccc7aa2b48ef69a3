#include "core/app/MasterConfig.h"
#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/feed/ArchiveFile.h"
#include "core/feed/XmlDocument.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kData = std::string(TIDEWRIGHT_TEST_DATA) + "/app/";

const char* const kArchiveWithOneItem = "<?xml version='1.0'?><rss version=\"2.0\"><channel><title>A</title>"
                                        "<item><title>Alt</title><guid>g-1</guid></item></channel></rss>";

std::string Entry(
    const std::string& name, const std::string& folder, const std::string& file, const std::string& archive = "")
{
    return "<" + name + "><Path>" + folder + "</Path><File>" + file + "</File><FileAr>" + archive + "</FileAr></" + name
        + ">";
}

std::string ConfigText(const std::string& feeds, const std::string& rest = "")
{
    return "<Tidewright><FeedList>" + feeds + "</FeedList>" + rest + "</Tidewright>";
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

std::vector<std::string> ChildNames(const CXmlNode& node)
{
    std::vector<std::string> names;
    for (const CXmlNode& child : node.ChildNodes())
        names.push_back(child.Name());
    return names;
}

std::vector<std::string> AttributeNames(const CXmlNode& node)
{
    std::vector<std::string> names;
    for (xmlAttr* attribute = node.Raw()->properties; attribute; attribute = attribute->next)
        names.emplace_back(reinterpret_cast<const char*>(attribute->name));
    return names;
}

// One workspace: a user data folder with its log, a feed folder, scripted prompts, and as many
// configurations as a test needs, each with its own context (a feed keeps the context it was made with).
class MasterConfigTest : public ::testing::Test {
protected:
    struct Workspace {
        CAppContext context;
        CMasterConfig config;
    };

    MasterConfigTest() : m_log(m_data.Path(), kTidewrightVersion) {}

    CMasterConfig& NewConfig()
    {
        auto workspace = std::make_unique<Workspace>();
        workspace->context.m_userDataFolder = m_data.Path();
        workspace->context.m_defaultFeedFolder = m_feeds.Path();
        workspace->context.m_pLog = &m_log;
        workspace->context.m_pPrompts = &m_prompts;
        workspace->context.m_pConfig = &workspace->config;
        workspace->config.m_passwordProtector.SetSecretServiceEnabled(false);
        m_workspaces.push_back(std::move(workspace));
        return m_workspaces.back()->config;
    }
    CAppContext& ContextOf(const CMasterConfig& config)
    {
        for (auto& workspace : m_workspaces) {
            if (&workspace->config == &config)
                return workspace->context;
        }
        throw std::logic_error("unknown config");
    }

    CMasterConfig& LoadText(const std::string& text)
    {
        const std::string path = m_data.Write(CMasterConfig::kFileName, text);
        CMasterConfig& config = NewConfig();
        config.Load(path, ContextOf(config));
        return config;
    }

    // A readable RSS 2.0 file in the feed folder.
    std::string WriteFeed(const std::string& name)
    {
        return m_feeds.Write(name, TempFolder::Read(kData + "feed-simple.xml"));
    }

    CFeedDocument& AddFeed(CMasterConfig& config, const std::string& file)
    {
        config.m_feedList.push_back(std::make_unique<CFeedDocument>(ContextOf(config), file, false));
        CFeedDocument& feed = *config.m_feedList.back();
        feed.m_location.m_folder = m_feeds.Path();
        feed.m_location.m_fileName = file;
        return feed;
    }

    std::string ConfigPath() const { return m_data.Path() + CMasterConfig::kFileName; }

    TempFolder m_data;
    TempFolder m_feeds;
    CAppLog m_log;
    ScriptedPrompts m_prompts;
    std::vector<std::unique_ptr<Workspace>> m_workspaces;
};

TEST(MasterConfigValues, CharsetTable)
{
    CMasterConfig config;
    ASSERT_EQ(config.m_charsetNames.size(), 72u);
    ASSERT_EQ(config.m_charsetIds.size(), 72u);
    EXPECT_EQ(config.m_charsetNames[0], "Arabic (ASMO 708)");
    EXPECT_EQ(config.m_charsetIds[0], "ASMO-708");
    EXPECT_EQ(config.m_charsetNames[35], "Hebrew (ISO-Visual)");
    EXPECT_EQ(config.m_charsetNames[36], "Hebrew (Mac)");
    EXPECT_EQ(config.m_charsetIds[36], "x-mac-hebrew");
    EXPECT_EQ(config.m_charsetIds[41], "iso-2022-jp");
    EXPECT_EQ(config.m_charsetIds[42], "iso-2022-jp");
    EXPECT_EQ(config.m_charsetIds[64], "utf-8");
    EXPECT_EQ(config.m_charsetNames[71], "Western European (Windows)");
    EXPECT_EQ(config.m_charsetIds[71], "Windows-1252");
}

TEST(MasterConfigValues, FlagText)
{
    const std::pair<const char*, int> flags[] = {
        {"false", 0}, {"FALSE", 0}, {"False", 0}, {"true", 1}, {"0", 1}, {"", 1}, {" false", 1}, {"falsely", 1}};
    for (const auto& [text, value] : flags)
        EXPECT_EQ(CMasterConfig::ParseBool(text), value) << '"' << text << '"';
    EXPECT_EQ(CMasterConfig::FormatBool(0), "false");
    EXPECT_EQ(CMasterConfig::FormatBool(-3), "true");
}

TEST_F(MasterConfigTest, SettingsAreReadFromEverySection)
{
    CMasterConfig& config = NewConfig();
    config.Load(kData + "settings-all.config", ContextOf(config));
    EXPECT_EQ(ContextOf(config).m_pConfig, &config);
    EXPECT_EQ(config.m_showToolTips, 0);
    EXPECT_EQ(config.m_askOnExit, 0);
    EXPECT_EQ(config.m_colourScheme, 7);
    EXPECT_EQ(config.m_backgroundColour, CMasterConfig::Rgb(10, 20, 30));
    EXPECT_EQ(config.m_effectColour, CMasterConfig::Rgb(40, 50, 60));
    EXPECT_EQ(config.m_shellRss, 0);
    EXPECT_EQ(config.m_shellXml, 1);
    EXPECT_EQ(config.m_shellRdf, 0);
    EXPECT_EQ(config.m_ftpServer, "ftp.example.org");
    EXPECT_EQ(config.m_ftpUser, "anna");
    EXPECT_EQ(config.m_ftpPassword, "");
    EXPECT_EQ(config.m_ftpFolder, "/htdocs/feeds");
    EXPECT_EQ(config.m_proxyType, 2);
    EXPECT_EQ(config.m_proxy, "proxy.local");
    EXPECT_EQ(config.m_proxyPort, 8080);
    // A file from before the connection kinds uploads as it did: FTP, active, the usual port.
    EXPECT_EQ(config.m_ftpConnection, 0);
    EXPECT_EQ(config.m_ftpPort, 0);
    EXPECT_EQ(config.m_ftpKeyFile, "");
    EXPECT_EQ(config.m_ftpFingerprint, "");
    EXPECT_EQ(config.m_imageReplPath, "/home/anna/Bilder/");
    EXPECT_EQ(config.m_autoFillLanguage, 0);
    EXPECT_EQ(config.m_autoFillEditor, 0);
    EXPECT_EQ(config.m_autoFillDocs, 0);
    EXPECT_EQ(config.m_feedPath, "/home/anna/Feeds/");
    EXPECT_EQ(config.m_htmlFont, "DejaVu Serif");
    EXPECT_EQ(config.m_autoLastModified, 0);
    EXPECT_EQ(config.m_exportTemplate, "HTML Webseite.html");
    EXPECT_TRUE(m_prompts.Log().empty());
}

TEST_F(MasterConfigTest, MissingColourChannelResetsSchemeAndKeepsThatColour)
{
    CMasterConfig& config = NewConfig();
    config.Load(kData + "settings-no-effect-blue.config", ContextOf(config));
    EXPECT_EQ(config.m_backgroundColour, CMasterConfig::Rgb(1, 2, 3));
    EXPECT_EQ(config.m_effectColour, CMasterConfig::Rgb(255, 200, 91));
    EXPECT_EQ(config.m_colourScheme, 1);
}

// Unusable values fall back to their defaults; the rest of the file is still read.
TEST_F(MasterConfigTest, AbsurdValues)
{
    CMasterConfig& config = NewConfig();
    config.m_showToolTips = config.m_askOnExit = config.m_shellRss = 0;
    config.m_colourScheme = 4;
    config.m_shellRdf = 0;
    config.Load(kData + "absurd-values.config", ContextOf(config));
    EXPECT_EQ(config.m_showToolTips, 1) << "\"0\" is not \"false\"";
    EXPECT_EQ(config.m_askOnExit, 1) << "empty reads as set";
    EXPECT_EQ(config.m_colourScheme, 1);
    EXPECT_EQ(config.m_backgroundColour, CMasterConfig::Rgb(44, 255, 7)) << "300 -> 44, -1 -> 255, \"  7px\" -> 7";
    EXPECT_EQ(config.m_effectColour, CMasterConfig::Rgb(0, 255, 255));
    EXPECT_EQ(config.m_shellRss, 1);
    EXPECT_EQ(config.m_shellXml, 1);
    EXPECT_EQ(config.m_shellRdf, 0) << "a missing attribute keeps the current value";
    EXPECT_EQ(config.m_ftpServer, "ftp.example.org");
    EXPECT_EQ(config.m_proxyType, 0);
    EXPECT_EQ(config.m_proxyPort, 0);
    EXPECT_EQ(config.m_imageReplPath, "");
    EXPECT_EQ(config.m_htmlFont, "Times New Roman");
    EXPECT_EQ(config.m_autoLastModified, 0);
}

TEST_F(MasterConfigTest, UnusableFilesLeaveDefaults)
{
    const char* const files[] = {
        "missing.config", "empty.config", "truncated.config", "binary.config", "other-root.config"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string path = m_data.Path() + file;
        std::error_code error;
        std::filesystem::copy_file(kData + file, path, error);
        CMasterConfig& config = NewConfig();
        config.Load(path, ContextOf(config));
        EXPECT_TRUE(config.m_feedList.empty());
        EXPECT_EQ(config.m_showToolTips, 1);
        EXPECT_EQ(config.m_askOnExit, 1);
        EXPECT_EQ(config.m_colourScheme, 1);
        EXPECT_EQ(config.m_shellXml, 0);
        EXPECT_EQ(config.m_backgroundColour, CMasterConfig::Rgb(131, 175, 235));
        EXPECT_EQ(config.m_htmlFont, "Times New Roman");
        EXPECT_EQ(config.m_treeFontName, "Courir New");
        EXPECT_EQ(config.m_treeFontSize, 11);
    }
    EXPECT_TRUE(m_prompts.Log().empty());
    // What can't be parsed, or has a foreign root, is kept aside, since the next save replaces it.
    for (const char* kept : {"truncated.config", "binary.config", "other-root.config"}) {
        SCOPED_TRACE(kept);
        EXPECT_EQ(TempFolder::Read(m_data.Path() + kept + ".unreadable"), TempFolder::Read(kData + kept));
    }
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() + "empty.config.unreadable"));
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() + "missing.config.unreadable"));
}

// A hand edit that changed the root's letter case: the whole feed list would be lost at exit.
TEST_F(MasterConfigTest, ForeignRootIsKeptAsideBeforeTheSaveReplacesIt)
{
    WriteFeed("hafen.xml");
    const std::string text = "<tidewright><FeedList>" + Entry("Feed1", m_feeds.Path(), "hafen.xml")
        + "</FeedList><Shell XML=\"true\"/></tidewright>";
    CMasterConfig& config = LoadText(text);
    EXPECT_TRUE(config.m_feedList.empty());
    EXPECT_EQ(config.m_shellXml, 0);
    ASSERT_TRUE(config.Save(ConfigPath(), ContextOf(config)));
    EXPECT_EQ(TempFolder::Read(ConfigPath() + ".unreadable"), text);
}

TEST_F(MasterConfigTest, SaveThenLoadKeepsEverySettingAndFeed)
{
    CMasterConfig& saved = NewConfig();
    saved.m_showToolTips = 0;
    saved.m_askOnExit = 0;
    saved.m_shellRss = 0;
    saved.m_shellXml = 1;
    saved.m_shellRdf = 0;
    saved.m_colourScheme = -1;
    saved.m_backgroundColour = CMasterConfig::Rgb(1, 2, 3);
    saved.m_effectColour = CMasterConfig::Rgb(250, 128, 0);
    saved.m_feedPath = m_feeds.Path();
    saved.m_htmlFont = "DejaVu Sans";
    saved.m_exportTemplate = "Meine & \"Vorlage\".html";
    saved.m_autoLastModified = 0;
    saved.m_autoFillLanguage = 0;
    saved.m_autoFillEditor = 0;
    saved.m_autoFillDocs = 0;
    saved.m_imageReplPath = m_feeds.Path() + "Bilder/";
    saved.m_ftpServer = "ftp.example.org";
    saved.m_ftpUser = "anna & <bob>";
    saved.m_ftpPassword = "Kapitän \"<&>\" 1";
    saved.m_ftpFolder = "/htdocs";
    saved.m_proxyType = 2;
    saved.m_proxy = "proxy.local";
    saved.m_proxyPort = 3128;
    saved.m_ftpConnection = 3;
    saved.m_ftpPort = 2222;
    saved.m_ftpKeyFile = "/home/anna/.ssh/id_ed25519";
    saved.m_ftpFingerprint = "SHA256:abc+/def";

    WriteFeed("hafen.xml");
    WriteFeed("watt.rss");
    CFeedDocument& first = AddFeed(saved, "hafen.xml");
    first.m_location.m_archiveFileName = "4711_Archive.ar";
    m_data.Write("4711_Archive.ar", kArchiveWithOneItem);
    first.m_view.m_expanded = 0;
    first.m_publishing.m_ftpServer = "ftp.hafen.example";
    first.m_publishing.m_ftpUser = "kapitaen";
    first.m_publishing.m_ftpPassword = "Anker&Kette";
    first.m_publishing.m_ftpFolder = "/feeds/";
    first.m_publishing.m_proxyType = 1;
    first.m_publishing.m_proxy = "10.0.0.1";
    first.m_publishing.m_proxyPort = 21;
    first.m_publishing.m_saveProxy = 0;
    first.m_publishing.m_ftpConnection = 2;
    first.m_publishing.m_ftpPort = 990;
    first.m_publishing.m_ftpFingerprint = "AB:CD:EF";
    first.m_publishing.m_askUploadErrors = 0;
    CFeedDocument& second = AddFeed(saved, "watt.rss");
    const std::string secondArchive = second.m_location.m_archiveFileName;

    ASSERT_TRUE(saved.Save(ConfigPath(), ContextOf(saved)));
    const std::string text = TempFolder::Read(ConfigPath());
    EXPECT_EQ(text.find("Kapit"), std::string::npos) << "passwords are never stored in the clear";
    EXPECT_EQ(text.find("Anker"), std::string::npos);
    EXPECT_EQ(ModeOf(ConfigPath()), 0600u);

    CMasterConfig& loaded = NewConfig();
    loaded.Load(ConfigPath(), ContextOf(loaded));
    EXPECT_TRUE(m_prompts.Log().empty());
    EXPECT_EQ(loaded.m_showToolTips, 0);
    EXPECT_EQ(loaded.m_askOnExit, 0);
    EXPECT_EQ(loaded.m_shellRss, 0);
    EXPECT_EQ(loaded.m_shellXml, 1);
    EXPECT_EQ(loaded.m_shellRdf, 0);
    EXPECT_EQ(loaded.m_colourScheme, -1);
    EXPECT_EQ(loaded.m_backgroundColour, saved.m_backgroundColour);
    EXPECT_EQ(loaded.m_effectColour, saved.m_effectColour);
    EXPECT_EQ(loaded.m_feedPath, saved.m_feedPath);
    EXPECT_EQ(loaded.m_htmlFont, "DejaVu Sans");
    EXPECT_EQ(loaded.m_exportTemplate, saved.m_exportTemplate);
    EXPECT_EQ(loaded.m_autoLastModified, 0);
    EXPECT_EQ(loaded.m_autoFillLanguage, 0);
    EXPECT_EQ(loaded.m_autoFillEditor, 0);
    EXPECT_EQ(loaded.m_autoFillDocs, 0);
    EXPECT_EQ(loaded.m_imageReplPath, saved.m_imageReplPath);
    EXPECT_EQ(loaded.m_ftpServer, saved.m_ftpServer);
    EXPECT_EQ(loaded.m_ftpUser, saved.m_ftpUser);
    EXPECT_EQ(loaded.m_ftpPassword, saved.m_ftpPassword);
    EXPECT_EQ(loaded.m_ftpFolder, saved.m_ftpFolder);
    EXPECT_EQ(loaded.m_proxyType, 2);
    EXPECT_EQ(loaded.m_proxy, saved.m_proxy);
    EXPECT_EQ(loaded.m_proxyPort, 3128);
    EXPECT_EQ(loaded.m_ftpConnection, 3);
    EXPECT_EQ(loaded.m_ftpPort, 2222);
    EXPECT_EQ(loaded.m_ftpKeyFile, saved.m_ftpKeyFile);
    EXPECT_EQ(loaded.m_ftpFingerprint, saved.m_ftpFingerprint);

    ASSERT_EQ(loaded.m_feedList.size(), 2u);
    EXPECT_EQ(loaded.LiveFeedCount(), 2);
    EXPECT_EQ(loaded.LiveFeed(1), loaded.m_feedList[1].get());
    EXPECT_EQ(loaded.LiveFeed(2), nullptr);
    EXPECT_EQ(loaded.LiveFeed(-1), nullptr);
    const CFeedDocument& a = *loaded.m_feedList[0];
    EXPECT_EQ(a.m_channel.m_title, "Hafenbericht") << "read from the feed file";
    EXPECT_EQ(a.m_articles.Count(), 1u);
    EXPECT_EQ(a.m_archive.Count(), 1u);
    EXPECT_EQ(a.m_location.m_folder, m_feeds.Path());
    EXPECT_EQ(a.m_location.m_fileName, "hafen.xml");
    EXPECT_EQ(a.m_location.m_archiveFileName, "4711_Archive.ar");
    EXPECT_EQ(a.m_view.m_expanded, 0);
    EXPECT_EQ(a.m_publishing.m_ftpServer, first.m_publishing.m_ftpServer);
    EXPECT_EQ(a.m_publishing.m_ftpUser, first.m_publishing.m_ftpUser);
    EXPECT_EQ(a.m_publishing.m_ftpPassword, "Anker&Kette");
    EXPECT_EQ(a.m_publishing.m_ftpFolder, first.m_publishing.m_ftpFolder);
    EXPECT_EQ(a.m_publishing.m_proxyType, 1);
    EXPECT_EQ(a.m_publishing.m_proxy, first.m_publishing.m_proxy);
    EXPECT_EQ(a.m_publishing.m_proxyPort, 21);
    EXPECT_EQ(a.m_publishing.m_saveProxy, 0);
    EXPECT_EQ(a.m_publishing.m_ftpConnection, 2);
    EXPECT_EQ(a.m_publishing.m_ftpPort, 990);
    EXPECT_EQ(a.m_publishing.m_ftpKeyFile, "");
    EXPECT_EQ(a.m_publishing.m_ftpFingerprint, "AB:CD:EF");
    EXPECT_EQ(a.m_publishing.m_askUploadErrors, 0);
    const CFeedDocument& b = *loaded.m_feedList[1];
    EXPECT_EQ(b.m_location.m_fileName, "watt.rss");
    EXPECT_EQ(b.m_location.m_archiveFileName, secondArchive);
    EXPECT_EQ(b.m_view.m_expanded, 1);
    EXPECT_EQ(b.m_publishing.m_ftpPassword, "");
    EXPECT_EQ(b.m_publishing.m_proxyType, -1);
    EXPECT_EQ(b.m_publishing.m_proxyPort, -1);
    EXPECT_EQ(b.m_publishing.m_saveProxy, 1);
    EXPECT_EQ(b.m_publishing.m_ftpConnection, 0);
    EXPECT_EQ(b.m_publishing.m_ftpPort, 0);
    EXPECT_EQ(b.m_publishing.m_askUploadErrors, 1);
}

TEST_F(MasterConfigTest, SavedFileHasTheExactLayout)
{
    CMasterConfig& config = NewConfig();
    WriteFeed("hafen.xml");
    AddFeed(config, "hafen.xml").m_location.m_archiveFileName = "12_Archive.ar";
    ASSERT_TRUE(config.Save(ConfigPath(), ContextOf(config)));

    CXmlDocument document;
    ASSERT_TRUE(document.LoadFile(ConfigPath()));
    const CXmlNode root = document.Root();
    EXPECT_EQ(root.Name(), "Tidewright");
    EXPECT_EQ(ChildNames(root),
        (std::vector<std::string> {"FeedList", "Settings", "Shell", "FTP", "AutFillFeed", "FeedSettings"}));
    EXPECT_EQ(ChildNames(root.SelectSingleNode("FeedList")), std::vector<std::string> {"Feed1"});
    const CXmlNode feed = root.SelectSingleNode("FeedList/Feed1");
    EXPECT_EQ(ChildNames(feed),
        (std::vector<std::string> {"Path", "File", "FileAr", "Expanded", "FTP", "FTPUser", "FTPPass", "FTPFolder",
            "ProxyType", "Proxy", "ProxyPort", "SaveProxy", "FTPConnection", "FTPPort", "FTPKeyFile", "FTPFingerprint",
            "AskUploadErrors"}));
    EXPECT_EQ(feed.SelectSingleNode("Path").Text(), m_feeds.Path());
    EXPECT_EQ(feed.SelectSingleNode("FileAr").Text(), "12_Archive.ar");
    EXPECT_EQ(feed.SelectSingleNode("Expanded").Text(), "true");
    EXPECT_EQ(feed.SelectSingleNode("FTPPass").Text(), "");
    EXPECT_EQ(feed.SelectSingleNode("ProxyType").Text(), "-1");
    EXPECT_EQ(feed.SelectSingleNode("SaveProxy").Text(), "true");
    EXPECT_EQ(feed.SelectSingleNode("AskUploadErrors").Text(), "true");

    EXPECT_EQ(AttributeNames(root.SelectSingleNode("Settings")),
        (std::vector<std::string> {"ShowToolTips", "AskOnExit", "ColourScheme", "ColorBackgroundR", "ColorBackgroundG",
            "ColorBackgroundB", "ColorEffectR", "ColorEffectG", "ColorEffectB"}));
    EXPECT_EQ(AttributeNames(root.SelectSingleNode("Shell")), (std::vector<std::string> {"RSS", "XML", "RDF"}));
    EXPECT_EQ(AttributeNames(root.SelectSingleNode("FTP")),
        (std::vector<std::string> {"FTP", "FTPUser", "FTPPass", "FTPFolder", "ProxyType", "Proxy", "ProxyPort",
            "ImageReplPath", "FTPConnection", "FTPPort", "FTPKeyFile", "FTPFingerprint"}));
    EXPECT_EQ(AttributeNames(root.SelectSingleNode("AutFillFeed")),
        (std::vector<std::string> {"Language", "Editor", "Docs"}));
    EXPECT_EQ(AttributeNames(root.SelectSingleNode("FeedSettings")),
        (std::vector<std::string> {"FeedPath", "HTMLFont", "AutoLMDate", "ExportTemplate"}));
    const CXmlNode settings = root.SelectSingleNode("Settings");
    EXPECT_EQ(settings.Attribute("ShowToolTips"), "true");
    EXPECT_EQ(settings.Attribute("ColorBackgroundR"), "131");
    EXPECT_EQ(settings.Attribute("ColorBackgroundG"), "175");
    EXPECT_EQ(settings.Attribute("ColorBackgroundB"), "235");
    EXPECT_EQ(root.SelectSingleNode("Shell").Attribute("XML"), "false");

    // A file others could read is made private by the next save.
    chmod(ConfigPath().c_str(), 0644);
    ASSERT_TRUE(config.Save(ConfigPath(), ContextOf(config)));
    EXPECT_EQ(ModeOf(ConfigPath()), 0600u);
}

TEST_F(MasterConfigTest, OnlyLiveFeedsWithAFileAreSaved)
{
    CMasterConfig& config = NewConfig();
    WriteFeed("eins.xml");
    WriteFeed("zwei.xml");
    AddFeed(config, "eins.xml");
    AddFeed(config, "zwei.xml").Discard();
    AddFeed(config, "nie-gespeichert.xml");
    ASSERT_TRUE(config.Save(ConfigPath(), ContextOf(config)));
    CXmlDocument document;
    ASSERT_TRUE(document.LoadFile(ConfigPath()));
    EXPECT_EQ(ChildNames(document.SelectSingleNode("Tidewright/FeedList")), std::vector<std::string> {"Feed1"});
    EXPECT_EQ(document.SelectSingleNode("Tidewright/FeedList/Feed1/File").Text(), "eins.xml");
}

TEST_F(MasterConfigTest, AnyEntryNameIsAFeedAndValuesAreChecked)
{
    WriteFeed("alt.xml");
    const std::string entry = "<Old><Path>" + m_feeds.Path() + "</Path><File>alt.xml</File>"
        + "<FileAr>../../victim</FileAr><ProxyType>9</ProxyType><ProxyPort>70000</ProxyPort>"
          "<Expanded>FALSE</Expanded><FTPConnection>4</FTPConnection><FTPPort>65536</FTPPort></Old>";
    CMasterConfig& config = LoadText(ConfigText("<!-- a note -->" + entry));
    ASSERT_EQ(config.m_feedList.size(), 1u);
    const CFeedDocument& feed = *config.m_feedList[0];
    EXPECT_EQ(feed.m_channel.m_title, "Hafenbericht");
    EXPECT_EQ(feed.m_view.m_expanded, 0);
    EXPECT_EQ(feed.m_publishing.m_proxyType, -1);
    EXPECT_EQ(feed.m_publishing.m_proxyPort, -1);
    EXPECT_EQ(feed.m_publishing.m_ftpConnection, 0) << "an unknown connection kind is plain FTP";
    EXPECT_EQ(feed.m_publishing.m_ftpPort, 0);
    EXPECT_EQ(feed.m_publishing.m_askUploadErrors, 1) << "a file from before the question asks it";
    EXPECT_NE(feed.m_location.m_archiveFileName.find("_Archive.ar"), std::string::npos)
        << "an archive name that leaves the user data folder is not taken";
    EXPECT_EQ(feed.m_location.m_archiveFileName.find('/'), std::string::npos);
}

// The file may only be out of reach (an unmounted disk): the archived articles stay on disk.
TEST_F(MasterConfigTest, UnreadableFeedDeclinedIsClosedButKeepsItsArchive)
{
    const std::string archive = m_data.Write("77_Archive.ar", kArchiveWithOneItem);
    CMasterConfig& config = LoadText(ConfigText(Entry("Feed1", m_feeds.Path(), "weg.xml", "77_Archive.ar")));
    ASSERT_EQ(m_prompts.Log().size(), 1u);
    EXPECT_EQ(m_prompts.Log()[0].kind, "yesno");
    EXPECT_EQ(m_prompts.Log()[0].text,
        "Fehler beim Laden von :\n\n" + m_feeds.Path() + "weg.xml\n\nWollen Sie nach der Datei suchen ?");
    ASSERT_EQ(config.m_feedList.size(), 1u);
    EXPECT_EQ(config.m_feedList[0]->m_removed, 1);
    EXPECT_EQ(config.LiveFeedCount(), 0);
    EXPECT_EQ(config.LiveFeed(0), nullptr);
    EXPECT_TRUE(std::filesystem::exists(archive));
}

// An archive file with this many articles.
std::string ArchiveText(int articles)
{
    std::string text = "<?xml version='1.0'?><rss version=\"2.0\"><channel>";
    for (int i = 1; i <= articles; ++i)
        text += "<item><title>Alt " + std::to_string(i) + "</title></item>";
    return text + "</channel></rss>";
}

// Two entries naming one archive file (a hand edit): the later one gets a copy of its own at once,
// so that deleting either feed takes nothing of the other's, in both orders.
TEST_F(MasterConfigTest, SharedArchiveIsCopiedForTheLaterEntry)
{
    WriteFeed("live.xml");
    const std::string shared = m_data.Path() + "5_Archive.ar";
    const std::string live = Entry("Feed1", m_feeds.Path(), "live.xml", "5_Archive.ar");
    const std::string unreadable = Entry("Feed2", m_feeds.Path(), "gone.xml", "5_Archive.ar");

    // The unreadable entry first, kept open by a cancelled file search, then deleted.
    m_data.Write("5_Archive.ar", ArchiveText(50));
    m_prompts.SetNextAnswer(IPrompts::Yes);
    m_prompts.SetNextPath("");
    CMasterConfig& first = LoadText(ConfigText(unreadable + live));
    ASSERT_EQ(first.m_feedList.size(), 2u);
    CFeedDocument& later = *first.m_feedList[1];
    EXPECT_NE(later.m_location.m_archiveFileName, "5_Archive.ar");
    EXPECT_EQ(later.m_archive.Count(), 50u);
    EXPECT_EQ(later.m_archiveChanged, 0) << "the copy is written at once";
    first.m_feedList[0]->Discard();
    EXPECT_FALSE(std::filesystem::exists(shared)) << "no live entry holds it any more";
    CFeedDocument reread(ContextOf(first), "", false);
    reread.m_location.m_archiveFileName = later.m_location.m_archiveFileName;
    ASSERT_EQ(CArchiveFile::ReadArchive(reread), 1);
    EXPECT_EQ(reread.m_archive.Count(), 50u);

    // The live entry first: the unreadable one keeps the name, and its delete leaves the file.
    m_data.Write("5_Archive.ar", ArchiveText(50));
    m_prompts.SetNextAnswer(IPrompts::Yes);
    m_prompts.SetNextPath("");
    CMasterConfig& second = LoadText(ConfigText(live + unreadable));
    ASSERT_EQ(second.m_feedList.size(), 2u);
    EXPECT_EQ(second.m_feedList[0]->m_location.m_archiveFileName, "5_Archive.ar");
    EXPECT_EQ(second.m_feedList[0]->m_archive.Count(), 50u);
    EXPECT_EQ(second.m_feedList[1]->m_location.m_archiveFileName, "5_Archive.ar");
    second.m_feedList[1]->Discard();
    EXPECT_TRUE(std::filesystem::exists(shared));
    second.m_feedList[0]->Discard();
    EXPECT_FALSE(std::filesystem::exists(shared));
}

// A discard deletes the feed's archive file: only a name of the archive form may be one, or a
// hand-edited entry deletes the configuration, the password key or the log.
TEST_F(MasterConfigTest, OnlyArchiveNamesAreTakenAndDeleted)
{
    WriteFeed("hafen.xml");
    const std::string key = m_data.Write("Tidewright.key", "key");
    const std::string bak = m_data.Write("5_Archive.ar.bak", "bak");
    for (const char* name : {"Tidewright.config", "Tidewright.key", "Tidewright.log", "5_Archive.ar.bak", "_Archive.ar",
             "x5_Archive.ar", "5_archive.ar", "../5_Archive.ar"}) {
        SCOPED_TRACE(name);
        m_log.Write("line");
        CMasterConfig& config = LoadText(ConfigText(Entry("Feed1", m_feeds.Path(), "hafen.xml", name)));
        ASSERT_EQ(config.m_feedList.size(), 1u);
        CFeedDocument& feed = *config.m_feedList[0];
        EXPECT_TRUE(CArchiveFile::IsArchiveName(feed.m_location.m_archiveFileName))
            << feed.m_location.m_archiveFileName;
        feed.Discard();
        for (const std::string& kept : {ConfigPath(), key, bak, m_log.Path()})
            EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    }
}

TEST_F(MasterConfigTest, LocatingAFeed)
{
    const std::string moved = WriteFeed("neu/hafen.xml");
    WriteFeed("andere.xml");
    const std::string notRss = m_feeds.Write("notiz.txt", "kein Feed");
    m_data.Write("5_Archive.ar", kArchiveWithOneItem);
    const std::string feeds =
        Entry("Feed1", m_feeds.Path(), "andere.xml") + Entry("Feed2", m_feeds.Path(), "alt.xml", "5_Archive.ar");
    const std::string settings = "<FeedSettings FeedPath=\"" + m_feeds.Path() + "\"/>";

    struct Case {
        const char* name;
        std::string chosen;
        std::function<void(const CFeedDocument&)> check;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"found elsewhere", moved,
            [&](const CFeedDocument& feed) {
                EXPECT_EQ(feed.m_removed, 0);
                EXPECT_EQ(feed.m_location.m_folder, m_feeds.Path() + "neu/");
                EXPECT_EQ(feed.m_location.m_fileName, "hafen.xml");
                EXPECT_EQ(feed.m_channel.m_title, "Hafenbericht");
                EXPECT_EQ(feed.m_archive.Count(), 1u);
            },
            {"yesno", "open"}},
        {"cancelled", "",
            [&](const CFeedDocument& feed) {
                EXPECT_EQ(feed.m_removed, 0);
                EXPECT_EQ(feed.m_channel.m_title, "Feed2") << "the entry name stays the title of an unread feed";
                EXPECT_EQ(feed.m_location.m_fileName, "alt.xml");
            },
            {"yesno", "open"}},
        {"already open", m_feeds.Path() + "./andere.xml",
            [&](const CFeedDocument& feed) {
                EXPECT_EQ(feed.m_removed, 0);
                EXPECT_EQ(feed.m_location.m_fileName, "alt.xml");
            },
            {"yesno", "open"}},
        {"not a feed", notRss,
            [&](const CFeedDocument& feed) {
                EXPECT_EQ(feed.m_removed, 1);
                EXPECT_TRUE(std::filesystem::exists(m_data.Path() + "5_Archive.ar")) << "the archive is kept";
            },
            {"yesno", "open", "message"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.ClearLog();
        m_prompts.SetNextAnswer(IPrompts::Yes);
        m_prompts.SetNextPath(c.chosen);
        if (!std::filesystem::exists(m_data.Path() + "5_Archive.ar"))
            m_data.Write("5_Archive.ar", kArchiveWithOneItem);
        CMasterConfig& config = LoadText(ConfigText(feeds, settings));
        ASSERT_EQ(config.m_feedList.size(), 2u);
        c.check(*config.m_feedList[1]);
        std::vector<std::string> asked;
        for (const auto& prompt : m_prompts.Log())
            asked.push_back(prompt.kind);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(m_prompts.Log()[1].text, m_feeds.Path()) << "the chooser starts in the feed folder";
        if (c.asked.size() > 2) {
            EXPECT_EQ(m_prompts.Log()[2].text, "Diese Datei ist kein gültiger RSS Feed.");
        }
    }
    ASSERT_EQ(m_prompts.m_lastFilters.size(), 2u);
    EXPECT_EQ(m_prompts.m_lastFilters[0].label, "RSS Dateien (*.rss,*.xml,*.rdf)");
    EXPECT_EQ(m_prompts.m_lastFilters[0].pattern, "*.rss;*.xml;*.rdf");
    EXPECT_EQ(m_prompts.m_lastFilters[1].label, "Alle Dateien (*.*)");
    EXPECT_EQ(m_prompts.m_lastFilters[1].pattern, "*") << "\"*.*\" would hide names without a dot";
}

TEST_F(MasterConfigTest, ArchiveProblems)
{
    WriteFeed("hafen.xml");
    m_data.Write("9_Archive.ar", "<rss version=\"2.0\"><channel><item>");
    CMasterConfig& config = LoadText(ConfigText(Entry("Feed1", m_feeds.Path(), "hafen.xml", "9_Archive.ar")
        + Entry("Feed2", m_feeds.Path(), "hafen.xml", "10_Archive.ar")));
    ASSERT_EQ(m_prompts.Log().size(), 1u) << "a missing archive is no problem, a corrupt one is";
    EXPECT_EQ(m_prompts.Log()[0].kind, "message");
    EXPECT_EQ(m_prompts.Log()[0].text, "Fehler beim Laden von :" + m_data.Path() + "9_Archive.ar");
    ASSERT_EQ(config.m_feedList.size(), 2u);
    EXPECT_EQ(config.m_feedList[0]->m_removed, 0);
    EXPECT_EQ(config.m_feedList[0]->m_archive.Count(), 0u);
    EXPECT_EQ(config.m_feedList[0]->m_articles.Count(), 1u);
    EXPECT_EQ(config.m_feedList[1]->m_removed, 0);
}

// A workspace whose feeds are all out of reach (an unmounted disk) must not ask ten thousand
// questions, nor delete archives of feeds that may come back.
TEST_F(MasterConfigTest, ManyUnreadableFeedsCanBeClosedAtOnce)
{
    constexpr int kCount = 10000;
    std::string feeds;
    for (int i = 1; i <= kCount; ++i)
        feeds += Entry("Feed" + std::to_string(i), "/nowhere/", "f" + std::to_string(i) + ".xml",
            std::to_string(i) + "_Archive.ar");
    const std::string firstArchive = m_data.Write("1_Archive.ar", kArchiveWithOneItem);
    const std::string lastArchive = m_data.Write(std::to_string(kCount) + "_Archive.ar", kArchiveWithOneItem);
    m_prompts.SetNextAnswer(IPrompts::Cancel);
    CMasterConfig& config = LoadText(ConfigText(feeds, "<Shell XML=\"true\"/>"));

    ASSERT_EQ(m_prompts.Log().size(), 1u);
    EXPECT_EQ(m_prompts.Log()[0].kind, "yesnocancel");
    EXPECT_NE(m_prompts.Log()[0].text.find("Abbrechen"), std::string::npos);
    ASSERT_EQ(config.m_feedList.size(), static_cast<size_t>(kCount));
    for (const auto& feed : config.m_feedList)
        ASSERT_EQ(feed->m_removed, 1);
    EXPECT_EQ(config.LiveFeedCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(firstArchive));
    EXPECT_TRUE(std::filesystem::exists(lastArchive));
    EXPECT_EQ(config.m_shellXml, 1) << "the settings after the feeds are still read";
}

// A write that fails half-way (here: a file size limit standing in for a full disk) leaves the
// previous file as it was and no temporary file behind.
TEST_F(MasterConfigTest, FailedSaveKeepsThePreviousFile)
{
    CMasterConfig& config = NewConfig();
    config.m_ftpServer = "ftp.example.org";
    ASSERT_TRUE(config.Save(ConfigPath(), ContextOf(config)));
    const std::string before = TempFolder::Read(ConfigPath());

    config.m_ftpFolder = std::string(8000, 'x');
    rlimit original {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    small.rlim_cur = 2048;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = config.Save(ConfigPath(), ContextOf(config));
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(TempFolder::Read(ConfigPath()), before);
    EXPECT_NE(TempFolder::Read(m_log.Path()).find("Exception : Save Master Config"), std::string::npos);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_data.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"Tidewright.config", "Tidewright.log"}));

    // Into a folder that isn't there: false, nothing created.
    EXPECT_FALSE(config.Save(m_data.Path() + "missing/" + CMasterConfig::kFileName, ContextOf(config)));
}

TEST_F(MasterConfigTest, TempNumbers)
{
    CMasterConfig& config = NewConfig();
    const CAppContext& context = ContextOf(config);
    const int first = config.NewTempNumber(0, ".html", context);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 32768);
    // Every number but one taken by "<n>..html" files: the check must find the free one. Files of
    // another extension don't count.
    const std::string tmp = m_data.Path() + "tmp/";
    std::filesystem::create_directories(tmp);
    for (int n = 0; n < 32768; ++n) {
        if (n != 12345)
            std::ofstream(tmp + std::to_string(n) + "..html");
    }
    std::ofstream(tmp + "12345..css");
    EXPECT_EQ(config.NewTempNumber(1, ".html", context), 12345);
    EXPECT_EQ(config.NewTempNumber(1, "html", context), 12345);
}

}  // namespace
