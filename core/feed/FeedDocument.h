#pragma once

#include "core/feed/FeedArticleList.h"
#include "core/feed/FeedEnvironment.h"
#include "core/feed/FeedExtensions.h"
#include "core/feed/FeedNamespaces.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// One RSS feed in memory: channel, image, articles, archived articles, where it lives and how
// it is published. A passive data holder: readers, writers and pages change its fields directly.
class CFeedDocument {
public:
    enum ListKind { kArchive = 1, kArticles = 2 };
    enum Version { kVersionUnknown = -1, kVersion091 = 0, kVersion092 = 1, kVersion20 = 3 };

    // withDefaults: a brand-new feed (new-feed command, wizard) gets the new-feed defaults;
    // without, only the plain initial values are set (a feed about to be read). The environment
    // must outlive the document.
    CFeedDocument(const IFeedEnvironment& environment, const std::string& title, bool withDefaults);
    virtual ~CFeedDocument() = default;
    CFeedDocument(const CFeedDocument&) = delete;
    CFeedDocument& operator=(const CFeedDocument&) = delete;

    std::string m_fileName;
    std::string m_archiveFileName;
    std::string m_folder;  // ends in "/"
    int m_version = kVersionUnknown;
    int m_removed = 0;
    int m_expanded = 1;
    int m_changed = 0;
    int m_archiveChanged = 0;
    std::string m_ftpServer;
    std::string m_ftpUser;
    std::string m_ftpPassword;
    std::string m_ftpFolder;
    int m_proxyType = -1;
    std::string m_proxy;
    int m_proxyPort = -1;
    int m_saveProxy = 1;
    // Added after the fields above: how the feed is uploaded (CFTPConnection::Kind), the port
    // (0: the usual one of that kind), an SFTP key file, and the certificate or host key
    // fingerprint the user accepted for the feed's server.
    int m_ftpConnection = 0;
    int m_ftpPort = 0;
    std::string m_ftpKeyFile;
    std::string m_ftpFingerprint;
    // 0 once the user chose to upload the feed without the question about its errors.
    int m_askUploadErrors = 1;
    std::string m_encoding;
    std::string m_styleType;
    std::string m_styleHref;
    std::string m_styleTitle;
    std::string m_styleCharset;
    std::string m_styleMedia;
    std::string m_title;
    std::string m_link;
    std::string m_description;
    std::string m_pubDate;
    std::string m_lastBuildDate;
    std::string m_managingEditor;
    std::string m_webMaster;
    std::string m_copyright;
    std::string m_category;
    std::string m_categoryDomain;
    std::string m_rating;
    std::string m_generator;
    std::string m_language;
    std::string m_docs;
    std::string m_ttl;
    std::string m_skipHours;  // hours joined by ";"
    std::string m_skipDays;  // day names joined by ";"
    std::string m_imageUrl;
    std::string m_imageTitle;
    std::string m_imageLink;
    std::string m_imageDescription;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    CFeedArticleList m_articles;
    CFeedArticleList m_archive;
    // Elements of the channel the program does not model, written back as they came.
    CFeedExtensions m_channelExtensions;
    // The namespaces the kept elements of the channel and of both lists inherit.
    CFeedNamespaces m_namespaces;

    const IFeedEnvironment& Environment() const { return m_environment; }
    CFeedArticleList& List(int kind) { return kind == kArchive ? m_archive : m_articles; }
    const CFeedArticleList& List(int kind) const { return kind == kArchive ? m_archive : m_articles; }
    std::string FilePath() const { return m_folder + m_fileName; }
    // Splits a full path into the folder (up to and including the last "/") and the file name.
    void SetFilePath(const std::string& path);
    std::string ArchivePath() const;

    void NewArticle(int kind);
    void CloneArticle(int kind, uint32_t id);
    void DeleteArticle(int kind, uint32_t id);
    void ArchiveArticle(uint32_t id);
    void RestoreArticle(uint32_t id);
    void MoveArticleUp(int kind, uint32_t id);
    void MoveArticleDown(int kind, uint32_t id);
    void ClearArchive();
    // Empties the document and marks it removed. Its archive file is deleted unless kept: a feed
    // closed only because its file is out of reach keeps its archived articles on disk. Only a
    // name of the archive form is deleted, and never one that another live feed holds.
    void Discard(bool deleteArchiveFile = true);

    // Appends a row read from a file under a new unique id (readers use this).
    void AppendArticle(int kind, CFeedArticle article);

    // Mode 0: an article id used in neither list. Mode 1: a number no archive file in the
    // user data folder starts with.
    uint32_t NewUniqueNumber(int mode);

    // Numbers for ids and file names are drawn from 0 .. kRandomRange - 1.
    static constexpr uint32_t kRandomRange = 32768;
    // Seed for those draws: year + month + day + hour + minute + second + milliseconds * 23543554
    // of the UTC time now.
    static unsigned TimeSeed();

private:
    uint32_t NewArticleId();
    uint32_t NewArchiveNumber();
    bool IdUsed(uint32_t id) const { return id < m_usedIds.size() && m_usedIds[id]; }
    void MarkId(uint32_t id, bool used);
    void ForgetIds(const CFeedArticleList& list);

    const IFeedEnvironment& m_environment;
    std::minstd_rand m_random;
    std::vector<bool> m_usedIds;  // a bit per id, for constant-time checks
    uint32_t m_usedInRange = 0;  // ids in use below the random range's end
    uint32_t m_lowestFreeCandidate = 0;
};
