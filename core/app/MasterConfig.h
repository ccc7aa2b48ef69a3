#pragma once

#include "core/app/PasswordProtector.h"
#include "core/app/WorkspaceEntry.h"

#include <string>
#include <vector>

struct CAppContext;

// Every setting that outlives a run, and the file "Tidewright.config" that holds them with the
// workspace's feed list. One table maps each setting and each value of a feed entry to its place
// in the file; loading and saving both go by it.
class CMasterConfig {
public:
    static constexpr const char* kFileName = "Tidewright.config";

    CMasterConfig();
    virtual ~CMasterConfig();
    CMasterConfig(const CMasterConfig&) = delete;
    CMasterConfig& operator=(const CMasterConfig&) = delete;

    // Reads the settings of the file into this object and returns its feed entries in file
    // order; any element of the feed list is an entry, whatever its name. Points
    // context.m_pConfig at this object. A missing file changes nothing; one that exists but can't
    // be parsed or has another root than "Tidewright" is also kept as "<path>.unreadable" before
    // the next save replaces it. An unusable value keeps its default; everything else is read.
    std::vector<CWorkspaceEntry> Load(const std::string& path, CAppContext& context);
    // Replaces the file at path in one step (temporary file beside it, renamed over it), readable
    // by the user only, with these feed entries ("Feed1", "Feed2", ...). False when it could not
    // be written; the previous file is then unchanged.
    bool Save(const std::string& path, const CAppContext& context, const std::vector<CWorkspaceEntry>& feeds);
    // The folder a brand-new feed is saved to: the configured feed folder when it exists, else
    // the default feed folder; ends in "/".
    static std::string NewFeedFolder(const CAppContext& context);

    static std::string FormatBool(int flag);
    // 0 only for "false" in any letter case; anything else, the empty text included, is 1.
    static int ParseBool(const std::string& text);

    CPasswordProtector m_passwordProtector;
    // The character sets the style-sheet page offers: the language texts of their names and the
    // names of an XML declaration, those alone that the writer can save.
    std::vector<int> m_charsetKeys;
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
    // New articles get a "urn:uuid:" GUID; changing the GUID of a saved article asks first.
    int m_newArticleGuid = 1;
    int m_askGuidChange = 1;
    std::string m_treeFontName = "Courir New";
    int m_treeFontSize = 11;

    // A colour reference: red in the low byte.
    static constexpr unsigned long Rgb(int red, int green, int blue)
    {
        return static_cast<unsigned long>(red & 0xFF) | (static_cast<unsigned long>(green & 0xFF) << 8)
            | (static_cast<unsigned long>(blue & 0xFF) << 16);
    }
};
