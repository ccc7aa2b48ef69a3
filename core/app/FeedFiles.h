#pragma once

#include "core/app/Prompts.h"
#include "core/feed/RssReader.h"

#include <string>
#include <vector>

class CFeedDocument;
struct CAppContext;

// Reading and writing one feed's files, with the messages a user sees when that fails or only
// half works. The workspace goes through here for every feed, so that start-up, the commands and
// the exit sequence report alike. Without prompts nothing is shown.
class CFeedFiles {
public:
    // The patterns of the open and the save chooser; a save proposes the first extension.
    static constexpr const char* kOpenPatterns = "*.rss;*.xml;*.rdf";
    static constexpr const char* kSavePatterns = "*.xml;*.rss;*.rdf";

    explicit CFeedFiles(const CAppContext& context) : m_context(context) {}

    // The feed files with these patterns, then all files ("*": "*.*" hides names without a dot).
    std::vector<IPrompts::FileFilter> Filters(const char* patterns) const;

    // Reads the feed from its file; a refused file gets message 16001, a file read in part the
    // message that names the feed and what failed.
    CRssReader::Result Read(CFeedDocument& feed) const;
    // What a read tells the user once it is done: see Read.
    void TellReadResult(const CFeedDocument& feed, const CRssReader::Result& result) const;
    // Reads the archive of a feed just read; when that fails, says so and leaves it empty.
    void ReadArchive(CFeedDocument& feed) const;
    // The message about an archive file that could not be loaded.
    void TellArchiveUnreadable(const CFeedDocument& feed) const;

    // The feed file or the archive; a failure is logged with its cause and shows the save message
    // with the cause unless quiet. True when written.
    bool SaveFeedFile(CFeedDocument& feed, bool quiet = false) const;
    bool SaveArchiveFile(CFeedDocument& feed, bool quiet = false) const;

private:
    // An OK message with the warning icon.
    void Tell(const std::string& text) const;
    void SaveFailed(const std::string& folder, const std::string& fileName, const std::string& cause, bool quiet) const;

    const CAppContext& m_context;
};
