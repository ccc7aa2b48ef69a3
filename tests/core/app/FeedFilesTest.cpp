/*
 * Drives failing saves of a feed and of its archive and checks what the user and the log are told.
 * The fixture wires a context to two temporary folders, a log, scripted prompts and a config, and
 * AddFeed builds the feed on that context. The test then breaks one target folder at a time, so
 * that each save fails with a known system error.
 */
#include "core/app/FeedFiles.h"
#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/app/MasterConfig.h"
#include "core/feed/FeedDocument.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class FeedFilesTest : public ::testing::Test {
protected:
    // m_data is declared before m_log, so its folder exists by the time the log receives the path.
    FeedFilesTest() : m_log(m_data.Path(), kTidewrightVersion)
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_defaultFeedFolder = m_feeds.Path();
        m_context.m_pLog = &m_log;
        m_context.m_pPrompts = &m_prompts;
        m_context.m_pConfig = &m_config;
    }

    CFeedDocument& AddFeed(const std::string& title)
    {
        m_feed = std::make_unique<CFeedDocument>(m_context, title, true);
        return *m_feed;
    }

    TempFolder m_data;
    TempFolder m_feeds;
    CAppLog m_log;
    ScriptedPrompts m_prompts;
    CAppContext m_context;
    CMasterConfig m_config;
    // Declared last, so the feed is destroyed before the context it was built on.
    std::unique_ptr<CFeedDocument> m_feed;
};

// A failed save names its cause after the path, in the message and in the log; quiet, only in
// the log.
TEST_F(FeedFilesTest, FailedSavesNameTheirCause)
{
    const CFeedFiles files(m_context);
    CFeedDocument& feed = AddFeed("Hafen");
    fs::create_directories(m_feeds.Path() + "locked");
    // Read and execute without write let the folder be entered, but creating a file in it is
    // denied.
    fs::permissions(m_feeds.Path() + "locked", fs::perms::owner_read | fs::perms::owner_exec);
    feed.m_location.m_folder = m_feeds.Path() + "locked/";
    const std::string denied = std::strerror(EACCES);

    EXPECT_FALSE(files.SaveFeedFile(feed));
    ASSERT_EQ(m_prompts.Log().size(), 1u);
    EXPECT_EQ(m_prompts.Log()[0].text, "Fehler beim Speichern von :\n\n" + feed.FilePath() + "\n\n" + denied);

    // Only the context moves to the absent folder; the log keeps the path from its constructor and
    // stays readable below.
    m_context.m_userDataFolder = m_data.Path() + "missing/";
    EXPECT_FALSE(files.SaveArchiveFile(feed, true));
    EXPECT_EQ(m_prompts.Log().size(), 1u);

    const std::string log = TempFolder::Read(m_log.Path());
    EXPECT_NE(log.find("Save failed : " + feed.FilePath() + " : " + denied), std::string::npos) << log;
    EXPECT_NE(log.find("Save failed : " + m_context.m_userDataFolder + feed.m_location.m_archiveFileName + " : "
                  + std::strerror(ENOENT)),
        std::string::npos)
        << log;
    // Gives the write permission back before the temporary folder is cleaned up.
    fs::permissions(m_feeds.Path() + "locked", fs::perms::owner_all);
}

}  // namespace
