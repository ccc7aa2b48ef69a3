/*
 * Takes a podcast feed from opening through upload preparation to real FTP transfers against a
 * local test server, then compares the server's tree with the source files. PrepareUpload saves
 * the feed and returns names and folders as parallel lists; one transfer is built from each pair,
 * and its progress events are kept by file name for the checks at the end. The order counts: the
 * answer to the save prompt is queued before PrepareUpload, and the feed file is read after it,
 * because saving changes the cover's address.
 */
#include "WorkspaceFixture.h"

#include "core/publish/FTPTransfer.h"
#include "support/FtpServer.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using WorkspaceUploadTest = WorkspaceFixture;

// A podcast with its cover chosen from the image folder, an episode beside the feed, one on the
// web and one that would reach out of the feed's folder: the server gets the cover, the episode
// and the feed (last), each where the feed's addresses find it, and nothing else.
TEST_F(WorkspaceUploadTest, PodcastSendsItsCoverAndRelativeMediaAndNothingOutsideItsFolders)
{
    Run& run = NewRun();
    TempFolder images;
    run.config.m_imageReplPath = images.Path();
    const std::string cover = images.Write("cover.jpg", std::string(3000, 'c'));
    images.Write("andere.jpg", "not named by the feed");
    // The 700 * 1024 bytes are the 716800 that the enclosure states as its length. The blank in
    // the name is %20 in the feed's address, so the address has to be decoded before it matches a
    // file.
    const std::string episode = m_feeds.Write("cast/media/folge 1.mp3", std::string(700 * 1024, 'm'));
    // This file really exists where ../x.mp3 points, so its absence from the upload comes from the
    // folder rule and not from a missing file.
    m_feeds.Write("x.mp3", "outside the feed's folder");
    const std::string path = m_feeds.Write("cast/podcast.xml",
        "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel>"
        "<title>Hafenfunk</title><link>https://example.org/</link><description>Folgen</description>"
        "<itunes:image href=\"file://"
            + images.Path()
            + "cover.jpg\"/>"
              "<item><title>Eins</title><enclosure url=\"media/folge%201.mp3\" length=\"716800\" "
              "type=\"audio/mpeg\"/></item>"
              "<item><title>Zwei</title><enclosure url=\"https://cdn.example.org/2.mp3\" length=\"1\" "
              "type=\"audio/mpeg\"/></item>"
              "<item><title>Drei</title><enclosure url=\"../x.mp3\" length=\"1\" type=\"audio/mpeg\"/></item>"
              "</channel></rss>");
    int index = -1;
    ASSERT_EQ(run.workspace->Open(path, &index), CWorkspace::kOpened);
    // Open has to come first: it fills the index by which the feed is reached here and in
    // PrepareUpload.
    Feed(run, index).m_publishing.m_askUploadErrors = 0;
    m_prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 1});

    const std::optional<CWorkspace::UploadFiles> files = run.workspace->PrepareUpload({index}, false);

    ASSERT_TRUE(files);
    EXPECT_EQ(files->m_fileNames, (std::vector<std::string> {"cover.jpg", "media/folge 1.mp3", "podcast.xml"}));
    // Entry i here belongs to entry i of the names, and folder plus name is the local path. The
    // cover comes from the image folder, the other two from the feed's own folder.
    EXPECT_EQ(files->m_folders,
        (std::vector<std::string> {images.Path(), m_feeds.Path() + "cast/", m_feeds.Path() + "cast/"}));
    // The saved feed names the cover where it goes: beside the feed.
    const std::string saved = TempFolder::Read(path);
    EXPECT_NE(saved.find("href=\"cover.jpg\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("url=\"../x.mp3\""), std::string::npos) << "the address stays, the file stays local";
    const std::string log = TempFolder::Read(m_log.Path());
    EXPECT_NE(log.find("not sent, no file inside its folder : ../x.mp3"), std::string::npos) << log;
    EXPECT_EQ(log.find("cdn.example.org"), std::string::npos) << "web addresses are none of the upload's business";

    const FtpServer server({"anna", "Geheim&1"});
    CFTPConnection connection;
    connection.m_kind = CFTPConnection::kFtpPassive;
    connection.m_server = "127.0.0.1";
    connection.m_port = server.Port();
    connection.m_user = "anna";
    connection.m_password = "Geheim&1";
    connection.m_proxyType = CFTPConnection::kProxyNone;
    // Each file reports its own progress: its own bytes, up to its whole size.
    std::map<std::string, std::vector<CFTPTransfer::Event>> progress;
    for (size_t i = 0; i < files->m_fileNames.size(); ++i) {
        const std::string& name = files->m_fileNames[i];
        // The name keeps its subfolder on both sides: media/folge 1.mp3 is read below cast/ and
        // stored below /podcast/media/.
        CFTPTransfer transfer(connection, files->m_folders[i] + name, CFTPTransfer::RemotePath("/podcast/", name));
        transfer.Start([&](const CFTPTransfer::Event& event) {
            if (event.m_kind == CFTPTransfer::Event::kPercentage)
                progress[name].push_back(event);
        });
        // Waiting inside the loop finishes one transfer before the next starts, so the feed
        // arrives after the files it names, and the events are complete before they are read
        // below.
        EXPECT_EQ(transfer.Wait().m_outcome, CFTPTransfer::Result::kSent) << name;
    }

    // The whole tree is compared, so an extra file such as x.mp3 fails the test just as a missing
    // one does.
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()),
        (std::vector<std::string> {"podcast/cover.jpg", "podcast/media/folge 1.mp3", "podcast/podcast.xml"}));
    EXPECT_EQ(TempFolder::Read(server.Root() + "podcast/cover.jpg"), TempFolder::Read(cover));
    EXPECT_EQ(TempFolder::Read(server.Root() + "podcast/media/folge 1.mp3"), TempFolder::Read(episode));
    EXPECT_EQ(TempFolder::Read(server.Root() + "podcast/podcast.xml"), saved);
    for (size_t i = 0; i < files->m_fileNames.size(); ++i) {
        const std::string& name = files->m_fileNames[i];
        const uint64_t size = fs::file_size(files->m_folders[i] + name);
        // back() below needs at least one event, so a file that reported none ends the test here.
        ASSERT_FALSE(progress[name].empty()) << name;
        for (const CFTPTransfer::Event& event : progress[name])
            EXPECT_EQ(event.m_totalBytes, size) << name;
        EXPECT_EQ(progress[name].back().m_bytesSent, size) << name;
        EXPECT_EQ(progress[name].back().m_percent, 100) << name;
    }
}

}  // namespace
