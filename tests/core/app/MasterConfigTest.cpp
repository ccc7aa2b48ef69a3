/*
 * Tests how the settings and the feed list travel between memory and the XML config file, and how
 * bad input and failed writes are handled. The fixture keeps one run per simulated program start,
 * each with its own config, context and workspace. A load fills the config, registers it in the
 * context and returns the feed entries, which Restore then turns into the workspace's feeds. A
 * save takes the settings from the config and the entries from the workspace. The tests without a
 * fixture check the character set table and the text form of flags.
 */
#include "core/app/MasterConfig.h"
#include "WorkspaceFixture.h"
#include "core/app/AppContext.h"
#include "core/app/LanguageTexts.h"
#include "core/app/Workspace.h"
#include "core/feed/ArchiveFile.h"
#include "core/feed/XmlDocument.h"
#include "core/feed/XmlStreamWriter.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kData = std::string(TIDEWRIGHT_TEST_DATA) + "/app/";

const char* const kArchiveWithOneItem = "<?xml version='1.0'?><rss version=\"2.0\"><channel><title>A</title>"
                                        "<item><title>Alt</title><guid>g-1</guid></item></channel></rss>";

// The mask drops the file type and the set-id and sticky bits, leaving the nine permission bits to
// compare with values such as 0600. If stat fails, the failure is recorded, the test goes on and
// the zeroed struct gives 0.
mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Collects the names in the order ChildNodes gives them, so a comparison with a list checks the
// order and the absence of extra nodes as well as the names.
std::vector<std::string> ChildNames(const CXmlNode& node)
{
    std::vector<std::string> names;
    for (const CXmlNode& child : node.ChildNodes())
        names.push_back(child.Name());
    return names;
}

// Walks libxml2's linked list of attributes, which holds them in document order, so the exact
// order in the file can be checked. An element without attributes gives an empty list. Raw() is
// dereferenced at once, so the node must exist.
std::vector<std::string> AttributeNames(const CXmlNode& node)
{
    std::vector<std::string> names;
    for (xmlAttr* attribute = node.Raw()->properties; attribute; attribute = attribute->next)
        names.emplace_back(reinterpret_cast<const char*>(attribute->name));
    return names;
}

// The settings and the feed list in the file; the feeds' own files are the workspace's.
class MasterConfigTest : public WorkspaceFixture {
protected:
    CMasterConfig& NewConfig() { return NewRun().config; }
    // Matches by address, not by content: a copy of a config, or one that is not part of a run in
    // m_runs, is not found and throws, which fails the test.
    CAppContext& ContextOf(const CMasterConfig& config)
    {
        for (auto& run : m_runs) {
            if (&run->config == &config)
                return run->context;
        }
        throw std::logic_error("unknown config");
    }
    CWorkspace& WorkspaceOf(const CMasterConfig& config)
    {
        for (auto& run : m_runs) {
            if (&run->config == &config)
                return *run->workspace;
        }
        throw std::logic_error("unknown config");
    }

    // Start puts the text in the file at ConfigPath() and loads it, so a later SaveWorkspace
    // replaces that same file.
    CMasterConfig& LoadText(const std::string& text) { return Start(text).config; }
    // Finds the run first, since the fixture's own AddFeed works on a run rather than a config.
    // The call is qualified because this overload hides the inherited one.
    CFeedDocument& AddFeed(CMasterConfig& config, const std::string& file)
    {
        for (auto& run : m_runs) {
            if (&run->config == &config)
                return WorkspaceFixture::AddFeed(*run, file);
        }
        throw std::logic_error("unknown config");
    }
    bool SaveWorkspace(CMasterConfig& config)
    {
        return config.Save(ConfigPath(), ContextOf(config), WorkspaceOf(config).Entries());
    }
};

// The table offers what the writer can save, each name a text of the interface language.
TEST(MasterConfigValues, CharsetTable)
{
    CMasterConfig config;
    ASSERT_EQ(config.m_charsetKeys.size(), config.m_charsetIds.size());
    for (const std::string& id : config.m_charsetIds)
        EXPECT_TRUE(CXmlStreamWriter::CanWriteEncoding(id)) << id;
    for (const int key : config.m_charsetKeys)
        EXPECT_FALSE(CLanguageTexts::German(key).empty()) << key;
    const auto offered = [&](const std::string& id) {
        return std::find(config.m_charsetIds.begin(), config.m_charsetIds.end(), id) != config.m_charsetIds.end();
    };
    for (const char* id : {"utf-8", "Windows-1252", "iso-8859-1", "iso-8859-15", "koi8-r", "shift_jis"})
        EXPECT_TRUE(offered(id)) << id;
    EXPECT_FALSE(offered("x-IA5")) << "Western European (IA5) can't be written";
    EXPECT_EQ(CLanguageTexts::German(config.m_charsetKeys.back()), "Westeuropäisch (Windows)");
}

TEST(MasterConfigValues, FlagText)
{
    // Just the whole word false, in any letter case, gives 0. There is no trimming and no prefix
    // match, so " false" and "falsely" count as true, and so do "0" and the empty text.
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
    // The load also registers the config in its context, so code that holds just the context can
    // reach the settings.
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

// A colour is taken as a whole or not at all: with one effect channel absent, the effect colour
// stays at 255, 200, 91 instead of mixing newly read channels with an old one. The scheme falls
// back to 1, while the complete background 1, 2, 3 is still taken.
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
    // A channel is the leading number of the text cut to its low eight bits: 300 - 256 = 44, -1 +
    // 256 = 255, and what follows the digits is dropped.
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
        // The load writes the set-aside copy beside the file it was given, so each case works on a
        // copy in the temporary folder and leaves the test data as it is.
        const std::string path = m_data.Path() + file;
        std::error_code error;
        // The error_code form doesn't throw, so a source that can't be copied leaves no file at
        // path and the load meets a missing config.
        std::filesystem::copy_file(kData + file, path, error);
        CMasterConfig& config = NewConfig();
        EXPECT_TRUE(config.Load(path, ContextOf(config)).empty());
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
    // The root is tidewright with a small t. Element names are compared with their case, so the
    // whole file counts as foreign although it is well-formed XML.
    const std::string text = "<tidewright><FeedList>" + Entry("Feed1", m_feeds.Path(), "hafen.xml")
        + "</FeedList><Shell XML=\"true\"/></tidewright>";
    CMasterConfig& config = LoadText(text);
    EXPECT_EQ(WorkspaceOf(config).Count(), 0);
    EXPECT_EQ(config.m_shellXml, 0);
    ASSERT_TRUE(SaveWorkspace(config));
    // Checked after the save, when ConfigPath() already holds the new file: the user's text is
    // still there byte for byte.
    EXPECT_EQ(TempFolder::Read(ConfigPath() + ".unreadable"), text);
}

TEST_F(MasterConfigTest, SaveThenLoadKeepsEverySettingAndFeed)
{
    CMasterConfig& saved = NewConfig();
    // Tooltips, exit question, colour scheme and the XML flag differ from the defaults checked in
    // UnusableFilesLeaveDefaults, so one that was not saved or not read back would show up.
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
    // Holds a letter outside ASCII as well as markup characters, since it must pass through the
    // password protection and the file and come back unchanged.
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
    // The reference is used again after the second AddFeed and after the save, so feeds must keep
    // their address while others are added.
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
    // Apart from the archive name this feed is left as created, so it shows that defaults are
    // written and read back and that the first feed's values don't leak into it.
    CFeedDocument& second = AddFeed(saved, "watt.rss");
    const std::string secondArchive = second.EnsureArchiveName();

    ASSERT_TRUE(SaveWorkspace(saved));
    const std::string text = TempFolder::Read(ConfigPath());
    // The search uses just the ASCII start of each password, so neither the encoding of ä nor an
    // escaped & can hide a hit. The feed's user kapitaen starts with a small k and doesn't match.
    EXPECT_EQ(text.find("Kapit"), std::string::npos) << "passwords are never stored in the clear";
    EXPECT_EQ(text.find("Anker"), std::string::npos);
    EXPECT_EQ(ModeOf(ConfigPath()), 0600u);

    // A second run with its own config stands for the next program start, so nothing below can
    // come from the objects that were saved. Load is evaluated first and its entries go to
    // Restore, which opens the feeds.
    Run& run = NewRun();
    Restore(run, run.config.Load(ConfigPath(), run.context));
    const CMasterConfig& loaded = run.config;
    const CWorkspace& workspace = *run.workspace;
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

    ASSERT_EQ(workspace.Count(), 2);
    EXPECT_EQ(workspace.LiveFeedCount(), 2);
    // Valid indexes are 0 and 1 here; one past the end and a negative index give null instead of
    // an access out of range.
    EXPECT_NE(workspace.LiveFeed(1), nullptr);
    EXPECT_EQ(workspace.LiveFeed(2), nullptr);
    EXPECT_EQ(workspace.LiveFeed(-1), nullptr);
    const CFeedDocument& a = Feed(run, 0);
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
    // SaveProxy is 0 for this feed, yet its proxy values are in the file and come back; the flag
    // is stored beside them and doesn't filter them.
    EXPECT_EQ(a.m_publishing.m_proxyType, 1);
    EXPECT_EQ(a.m_publishing.m_proxy, first.m_publishing.m_proxy);
    EXPECT_EQ(a.m_publishing.m_proxyPort, 21);
    EXPECT_EQ(a.m_publishing.m_saveProxy, 0);
    EXPECT_EQ(a.m_publishing.m_ftpConnection, 2);
    EXPECT_EQ(a.m_publishing.m_ftpPort, 990);
    EXPECT_EQ(a.m_publishing.m_ftpKeyFile, "");
    EXPECT_EQ(a.m_publishing.m_ftpFingerprint, "AB:CD:EF");
    EXPECT_EQ(a.m_publishing.m_askUploadErrors, 0);
    const CFeedDocument& b = Feed(run, 1);
    EXPECT_EQ(b.m_location.m_fileName, "watt.rss");
    EXPECT_EQ(b.m_location.m_archiveFileName, secondArchive);
    EXPECT_EQ(b.m_view.m_expanded, 1);
    EXPECT_EQ(b.m_publishing.m_ftpPassword, "");
    // A feed without proxy settings of its own carries -1 for both type and port, and the file
    // keeps the -1 instead of turning it into 0.
    EXPECT_EQ(b.m_publishing.m_proxyType, -1);
    EXPECT_EQ(b.m_publishing.m_proxyPort, -1);
    EXPECT_EQ(b.m_publishing.m_saveProxy, 1);
    EXPECT_EQ(b.m_publishing.m_ftpConnection, 0);
    EXPECT_EQ(b.m_publishing.m_ftpPort, 0);
    EXPECT_EQ(b.m_publishing.m_askUploadErrors, 1);
}

// Reads the saved file with the XML classes instead of the config's own Load, so a name that Save
// and Load both got wrong would still be noticed.
TEST_F(MasterConfigTest, SavedFileHasTheExactLayout)
{
    CMasterConfig& config = NewConfig();
    WriteFeed("hafen.xml");
    AddFeed(config, "hafen.xml").m_location.m_archiveFileName = "12_Archive.ar";
    ASSERT_TRUE(SaveWorkspace(config));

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
        (std::vector<std::string> {
            "FeedPath", "HTMLFont", "AutoLMDate", "ExportTemplate", "UndoSteps", "NewArticleGuid", "AskGuidChange"}));
    const CXmlNode settings = root.SelectSingleNode("Settings");
    EXPECT_EQ(settings.Attribute("ShowToolTips"), "true");
    EXPECT_EQ(settings.Attribute("ColorBackgroundR"), "131");
    EXPECT_EQ(settings.Attribute("ColorBackgroundG"), "175");
    EXPECT_EQ(settings.Attribute("ColorBackgroundB"), "235");
    EXPECT_EQ(root.SelectSingleNode("Shell").Attribute("XML"), "false");

    // A file others could read is made private by the next save.
    chmod(ConfigPath().c_str(), 0644);
    ASSERT_TRUE(SaveWorkspace(config));
    EXPECT_EQ(ModeOf(ConfigPath()), 0600u);
}

// Three feeds, one survivor: eins.xml has a file, zwei.xml has one too but is discarded, and
// nie-gespeichert.xml is never given one.
TEST_F(MasterConfigTest, OnlyLiveFeedsWithAFileAreSaved)
{
    CMasterConfig& config = NewConfig();
    WriteFeed("eins.xml");
    WriteFeed("zwei.xml");
    AddFeed(config, "eins.xml");
    AddFeed(config, "zwei.xml").Discard();
    AddFeed(config, "nie-gespeichert.xml");
    ASSERT_TRUE(SaveWorkspace(config));
    CXmlDocument document;
    ASSERT_TRUE(document.LoadFile(ConfigPath()));
    EXPECT_EQ(ChildNames(document.SelectSingleNode("Tidewright/FeedList")), std::vector<std::string> {"Feed1"});
    EXPECT_EQ(document.SelectSingleNode("Tidewright/FeedList/Feed1/File").Text(), "eins.xml");
}

TEST_F(MasterConfigTest, AnyEntryNameIsAFeedAndValuesAreChecked)
{
    WriteFeed("alt.xml");
    // The two ports exceed the highest possible one, 65535, by a wide margin and by exactly one,
    // and the archive name climbs out of its folder. The element is called Old instead of Feed1,
    // which must not matter.
    const std::string entry = "<Old><Path>" + m_feeds.Path() + "</Path><File>alt.xml</File>"
        + "<FileAr>../../victim</FileAr><ProxyType>9</ProxyType><ProxyPort>70000</ProxyPort>"
          "<Expanded>FALSE</Expanded><FTPConnection>4</FTPConnection><FTPPort>65536</FTPPort></Old>";
    CMasterConfig& config = LoadText(ConfigText("<!-- a note -->" + entry));
    // The XML comment in front of the entry is a child node too and must not be counted as a feed.
    // The ASSERT stops the test here if the list is empty, before LiveFeed(0) is dereferenced.
    ASSERT_EQ(WorkspaceOf(config).Count(), 1);
    const CFeedDocument& feed = *WorkspaceOf(config).LiveFeed(0);
    EXPECT_EQ(feed.m_channel.m_title, "Hafenbericht");
    EXPECT_EQ(feed.m_view.m_expanded, 0);
    EXPECT_EQ(feed.m_publishing.m_proxyType, -1);
    EXPECT_EQ(feed.m_publishing.m_proxyPort, -1);
    EXPECT_EQ(feed.m_publishing.m_ftpConnection, 0) << "an unknown connection kind is plain FTP";
    EXPECT_EQ(feed.m_publishing.m_ftpPort, 0);
    EXPECT_EQ(feed.m_publishing.m_askUploadErrors, 1) << "a file from before the question asks it";
    EXPECT_TRUE(feed.m_location.m_archiveFileName.empty())
        << "an archive name that leaves the user data folder is not taken";
    EXPECT_EQ(feed.m_location.m_archiveFileName.find('/'), std::string::npos);
}

// A write that fails half-way (here: a file size limit standing in for a full disk) leaves the
// previous file as it was and no temporary file behind.
TEST_F(MasterConfigTest, FailedSaveKeepsThePreviousFile)
{
    CMasterConfig& config = NewConfig();
    config.m_ftpServer = "ftp.example.org";
    ASSERT_TRUE(SaveWorkspace(config));
    const std::string before = TempFolder::Read(ConfigPath());

    // 8000 characters in one attribute are far more than the 2048 bytes allowed below, so the new
    // file can't be written whole.
    config.m_ftpFolder = std::string(8000, 'x');
    rlimit original {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    // Just the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    small.rlim_cur = 2048;
    // Past the limit the kernel sends SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with EFBIG, which is what the save has to handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = SaveWorkspace(config);
    // The limit holds for the whole process, so it is put back before anything is checked; other
    // files the test program writes could run into it too.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(TempFolder::Read(ConfigPath()), before);
    EXPECT_NE(TempFolder::Read(m_log.Path()).find("Exception : Save Master Config"), std::string::npos);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_data.Path()))
        left.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted. An exact match with two
    // names also rules out a leftover temporary file, whatever it is called.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"Tidewright.config", "Tidewright.log"}));

    // Into a folder that isn't there: false, nothing created.
    EXPECT_FALSE(config.Save(m_data.Path() + "missing/" + CMasterConfig::kFileName, ContextOf(config), {}));
}

}  // namespace
