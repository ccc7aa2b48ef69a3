#pragma once

#include "core/feed/FeedArticleList.h"
#include "core/feed/FeedChannel.h"
#include "core/feed/FeedEnvironment.h"
#include "core/feed/FeedLocation.h"
#include "core/feed/FeedPublishing.h"
#include "core/feed/FeedViewState.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

// One RSS feed in memory: channel, image, articles, archived articles, where it lives and how
// it is published. Readers fill it; every later change of its data goes through CFeedEditor.
class CFeedDocument {
public:
    enum ListKind { kArchive = 1, kArticles = 2 };
    using Version = CFeedChannel::Version;
    static constexpr int kVersionUnknown = CFeedChannel::kVersionUnknown;
    static constexpr int kVersion091 = CFeedChannel::kVersion091;
    static constexpr int kVersion092 = CFeedChannel::kVersion092;
    static constexpr int kVersion20 = CFeedChannel::kVersion20;

    // withDefaults: a brand-new feed (new-feed command, wizard) gets the new-feed defaults;
    // without, only the plain initial values are set (a feed about to be read). The environment
    // must outlive the document. Nothing is read from or written to disk: the archive file gets
    // its name when it is first written (EnsureArchiveName).
    CFeedDocument(const IFeedEnvironment& environment, const std::string& title, bool withDefaults);
    virtual ~CFeedDocument() = default;
    CFeedDocument(const CFeedDocument&) = delete;
    CFeedDocument& operator=(const CFeedDocument&) = delete;

    CFeedLocation m_location;
    CFeedChannel m_channel;
    CFeedArticleList m_articles;
    CFeedArticleList m_archive;
    CFeedPublishing m_publishing;
    CFeedViewState m_view;
    int m_removed = 0;  // closed or deleted: the workspace keeps the entry and skips it
    int m_changed = 0;  // channel or articles differ from the file
    int m_archiveChanged = 0;  // archived articles differ from the archive file

    const IFeedEnvironment& Environment() const { return m_environment; }
    CFeedArticleList& List(int kind) { return kind == kArchive ? m_archive : m_articles; }
    const CFeedArticleList& List(int kind) const { return kind == kArchive ? m_archive : m_articles; }
    std::string FilePath() const { return m_location.m_folder + m_location.m_fileName; }
    // Splits a full path into the folder (up to and including the last "/") and the file name.
    void SetFilePath(const std::string& path);
    // The file name a new feed with this title gets: the title with what no file name may hold
    // (slashes, the characters other systems forbid, control characters) as "_", without dots
    // and blanks at its ends, at most kMaxFileNameBytes long without splitting a character, and
    // ".xml" after it. "A/B" gives "A_B.xml".
    static constexpr size_t kMaxFileNameBytes = 200;
    static std::string FileNameFor(const std::string& title);
    // The archive file; only the folder while the feed has no archive name yet.
    std::string ArchivePath() const;
    // The archive file's name, drawn now when the feed has none yet: a number that no archive
    // file in the archive folder starts with and no other feed of the workspace holds.
    const std::string& EnsureArchiveName();

    void NewArticle(int kind);
    // The row a new article of that list starts as, under a new id, not yet in the list.
    CFeedArticle NewArticleRow(int kind);
    void CloneArticle(int kind, uint32_t id);
    void DeleteArticle(int kind, uint32_t id);
    void ArchiveArticle(uint32_t id);
    void RestoreArticle(uint32_t id);
    void MoveArticleUp(int kind, uint32_t id);
    void MoveArticleDown(int kind, uint32_t id);
    void ClearArchive();
    // Empties the document and marks it removed. Its files stay on disk: what becomes of the
    // archive file is the workspace's decision.
    void Discard();

    // The list's rows are what its file holds now: it was just read or written.
    void RememberSavedGuids(int kind);
    // The GUID the article has in the file of either list; null for an article that is in
    // neither (new since the files were last read or written).
    const std::string* SavedGuid(uint32_t id) const;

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
    // By file, the feed's (kArticles - 1) and the archive's (kArchive - 1): article id to GUID.
    std::array<std::unordered_map<uint32_t, std::string>, 2> m_savedGuids;
};
