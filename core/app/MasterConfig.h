#pragma once

#include "core/app/PasswordProtector.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct CAppContext;

// The workspace's feed list and every setting that outlives a run, stored in "Tidewright.config".
class CMasterConfig {
public:
    static constexpr const char* kFileName = "Tidewright.config";

    CMasterConfig();
    virtual ~CMasterConfig();
    CMasterConfig(const CMasterConfig&) = delete;
    CMasterConfig& operator=(const CMasterConfig&) = delete;

    // True when a live feed of the workspace is this file: the same path, or another name of the
    // same file on disk (a link, another spelling of the folder).
    bool IsFeedOpen(const std::string& path) const;
    // The index of that live feed in the feed list; -1 when the file is not open.
    int OpenFeedIndex(const std::string& path) const;

    // Reads the file into this object and restores its feeds, asking through the context's prompts
    // about feeds that can't be read; when more feeds follow, the question also offers Cancel:
    // close this and every further unreadable feed without asking. A feed closed that way or by
    // No keeps its archive file: its feed file may only be out of reach for now.
    // Points context.m_pConfig at this object, which the feed documents keep using: the context
    // must outlive them. A missing file changes nothing; one that exists but can't be parsed or
    // has another root than "Tidewright" is also kept as "<path>.unreadable" before the next
    // save replaces it. An unusable
    // value keeps its default; everything else is read.
    void Load(const std::string& path, CAppContext& context);
    // Replaces the file at path in one step (temporary file beside it, renamed over it), readable
    // by the user only. False when it could not be written; the previous file is then unchanged.
    bool Save(const std::string& path, const CAppContext& context);
    // The live entries of the feed list: those not marked removed.
    int LiveFeedCount() const;
    // The feed at this index of the feed list; null when the index is out of range or the entry
    // is removed.
    CFeedDocument* LiveFeed(int index) const;
    // The folder a brand-new feed is saved to: the configured feed folder when it exists, else
    // the default feed folder; ends in "/".
    static std::string NewFeedFolder(const CAppContext& context);
    // Adds the archive numbers of the other feeds of the list to numbers: a feed whose archive
    // was never written holds its number too.
    void AddHeldArchiveNumbers(const CFeedDocument& asking, std::unordered_set<uint32_t>& numbers) const;
    // True when a live feed of the list other than asking holds this archive file name.
    bool ArchiveHeldByOther(const CFeedDocument& asking, const std::string& name) const;
    // The title of the next new feed, "Feed <n>" in the current language, n counting on from the
    // live feeds. A number is passed over while a feed of the list has that title or file name, or
    // while a file of that name lies in the new-feed folder already: saving the new feed must not
    // overwrite a file the workspace doesn't know, such as that of a feed deleted in an earlier run.
    std::string NewFeedTitle(const CAppContext& context) const;
    // A number for a temporary preview file in the "tmp" folder of the user data folder; with
    // check 1, one that no "*.<extension>" file there starts with.
    int NewTempNumber(int check, const std::string& extension, const CAppContext& context) const;
    // The newest version the maker's version file names; empty when it can't be fetched or read.
    std::string CheckUpdate(const CAppContext& context) const;

    static std::string FormatBool(int flag);
    // 0 only for "false" in any letter case; anything else, the empty text included, is 1.
    static int ParseBool(const std::string& text);

    CPasswordProtector m_passwordProtector;
    // Entries are never removed while the program runs: a closed feed stays, marked removed.
    std::vector<std::unique_ptr<CFeedDocument>> m_feedList;
    std::vector<std::string> m_charsetNames;
    std::vector<std::string> m_charsetIds;

    int m_showToolTips = 1;
    int m_askOnExit = 1;
    int m_shellRss = 1;
    int m_shellXml = 0;
    int m_shellRdf = 1;
    int m_colourScheme = 1;
    unsigned long m_backgroundColour = Rgb(131, 175, 235);
    unsigned long m_effectColour = Rgb(255, 200, 91);
    std::string m_feedPath;
    std::string m_exportTemplate;  // file name of the template the export dialog last used
    std::string m_htmlFont = "Times New Roman";
    int m_autoLastModified = 1;
    int m_autoFillLanguage = 1;
    int m_autoFillEditor = 1;
    int m_autoFillDocs = 1;
    std::string m_imageReplPath;
    std::string m_ftpServer;
    std::string m_ftpUser;
    std::string m_ftpPassword;  // plain in memory, protected in the file
    std::string m_ftpFolder;
    int m_proxyType = 0;
    std::string m_proxy;
    int m_proxyPort = 0;
    // The connection kind of CFTPConnection (FTP active unless a file says otherwise), its port
    // (0: the kind's usual one), an SFTP key file and the fingerprint accepted for m_ftpServer.
    int m_ftpConnection = 0;
    int m_ftpPort = 0;
    std::string m_ftpKeyFile;
    std::string m_ftpFingerprint;
    // The steps the undo history of one feed keeps.
    int m_undoSteps = 1000;
    std::string m_treeFontName = "Courir New";
    int m_treeFontSize = 11;

    // A colour reference: red in the low byte.
    static constexpr unsigned long Rgb(int red, int green, int blue)
    {
        return static_cast<unsigned long>(red & 0xFF) | (static_cast<unsigned long>(green & 0xFF) << 8)
            | (static_cast<unsigned long>(blue & 0xFF) << 16);
    }

private:
    void LoadFeeds(const CXmlNode& root, CAppContext& context);
    void LoadSettings(const CXmlNode& root);

    std::unordered_set<uint32_t> m_listedArchiveNumbers;  // while loading: every entry's archive
};
