#pragma once

#include "core/app/Prompts.h"

#include <cstddef>
#include <string>
#include <vector>

class CFeedDocument;
struct CAppContext;

// Opening, creating and writing the workspace's feed files, with the messages a user sees when
// that fails. Start-up, the configuration, the navigation tree and the exit sequence all go
// through here, so that they report alike. Uses the context's configuration and prompts; without
// prompts nothing is shown and every chooser counts as cancelled.
class CFeedFiles {
public:
    enum OpenResult { kOpened, kAlreadyOpen, kNotAFeed };

    // The patterns of the open and the save chooser; a save proposes the first extension.
    static constexpr const char* kOpenPatterns = "*.rss;*.xml;*.rdf";
    static constexpr const char* kSavePatterns = "*.xml;*.rss;*.rdf";

    explicit CFeedFiles(const CAppContext& context) : m_context(context) {}

    // The feed files with these patterns, then all files ("*": "*.*" hides names without a dot).
    std::vector<IPrompts::FileFilter> Filters(const char* patterns) const;

    // Opens the file as a new entry of the feed list: the feed, then its archive. A file the
    // workspace has open already is left alone. A file that is no feed gets message 16001 and
    // leaves a removed entry behind. index receives the new entry's index when opened, the open
    // entry's when the file was open already.
    OpenResult Open(const std::string& path, int* index = nullptr) const;
    // Reads the archive of a feed just read; when that fails, says so and leaves it empty. An
    // archive file another live entry holds is copied into a fresh one of this feed's own (a
    // failed copy stays marked changed for the next save).
    void ReadArchive(CFeedDocument& feed) const;
    // Lets the user choose where the unreadable feed at that index lies now and reads it from
    // there. Cancelled, or a file open already: the entry stays as it is. A file that is no feed
    // closes the entry after message 16001; its archive file is kept.
    void LocateFeedFile(size_t index) const;
    enum FirstArticle { kWithArticle, kWithoutArticle };
    // Appends "Feed <n>" with the new-feed defaults, RSS 2.0, marked changed, with one new
    // article unless the wizard is to write the articles; returns its index.
    int NewFeed(FirstArticle firstArticle = kWithArticle) const;

    // The feed file, the archive, or both (feed first); a failure is logged with its cause and
    // shows the save message with the cause unless quiet. True when written.
    bool SaveFeedFile(CFeedDocument& feed, bool quiet = false) const;
    bool SaveArchiveFile(CFeedDocument& feed, bool quiet = false) const;
    bool SaveFeedAndArchive(CFeedDocument& feed) const;

private:
    void SaveFailed(const std::string& folder, const std::string& fileName, const std::string& cause, bool quiet) const;
    // An OK message with the warning icon.
    void Tell(const std::string& text) const;

    const CAppContext& m_context;
};
