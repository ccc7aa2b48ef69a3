/*
 * Checks how CMediaCollector turns podcast pictures and enclosures into lists of local files, and
 * how it makes picture addresses relative to the image folder. The address rules are tested first
 * on plain strings, then stripping and collecting on feeds built in memory. Collecting pairs each
 * file with the folder it is read from and puts local addresses that it won't take into a third
 * list. One test uses real folders, because a symbolic link can't be judged by its name.
 */
#include "core/publish/MediaCollector.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/PodcastFields.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Field = CPodcastFields::Field;

// A picture address written as the Podcast page writes it.
void SetPicture(CFeedDocument& feed, CFeedExtensions& kept, Field field, const std::string& value)
{
    // Set returns the new elements instead of changing the old ones. If the change also brings
    // namespaces, they go to the channel even for an article's picture, because Picture reads each
    // field with the channel's namespaces.
    CPodcastFields::Change change = CPodcastFields::Set(kept, feed.m_channel.m_namespaces, field, value);
    kept = std::move(change.m_elements);
    if (change.m_namespaces)
        feed.m_channel.m_namespaces = *change.m_namespaces;
}

std::string Picture(const CFeedDocument& feed, const CFeedExtensions& kept, Field field)
{
    return CPodcastFields::Get(kept, feed.m_channel.m_namespaces, field);
}

// The rules apply to the decoded name, so "%2E%2E/x.mp3" and "..%2Fx.mp3" are refused just like
// "../x.mp3". Encoded control characters and broken escapes such as "%zz" or "%4" give no file
// either.
TEST(MediaCollectorTest, RelativeAddressesNameAFileInsideTheirFolder)
{
    // Query and fragment are cut off, escapes decoded, and "." and empty segments dropped:
    // "./media//ep%201.mp3" becomes "media/ep 1.mp3". The literal for "über" is split because b
    // and e are hex digits and would otherwise be read as part of the \xBC escape.
    const std::pair<const char*, const char*> inside[] = {
        {"media/ep1.mp3", "media/ep1.mp3"},
        {"./media//ep%201.mp3", "media/ep 1.mp3"},
        {"ep1.mp3?download=1#t=10", "ep1.mp3"},
        {"a..b.mp3", "a..b.mp3"},
        {"%C3%BCber.mp3",
            "\xC3\xBC"
            "ber.mp3"},
    };
    for (const auto& [address, file] : inside)
        EXPECT_EQ(CMediaCollector::RelativeFile(address), std::optional<std::string>(file)) << address;

    // Each could name a file outside the folder, or names none.
    for (const char* outside : {"", ".", "./", "media/", "../x.mp3", "media/../../x.mp3", "..%2Fx.mp3", "%2E%2E/x.mp3",
             "/srv/x.mp3", "%2Fsrv/x.mp3", "\\\\host\\x.mp3", "media\\x.mp3", "media%5C..%5Cx", "C:x.mp3", "C:\\x.mp3",
             "file:///srv/x.mp3", "ftp://example.org/x.mp3", "data:audio/mpeg;base64,AA", "x%00.mp3", "x%0A.mp3",
             "x%zz.mp3", "x%4"})
        EXPECT_EQ(CMediaCollector::RelativeFile(outside), std::nullopt) << outside;

    for (const char* web : {"http://example.org/x.mp3", "HTTPS://example.org/x.mp3"})
        EXPECT_TRUE(CMediaCollector::IsWebAddress(web)) << web;
    // The scheme must be exactly http or https and stand at the very start.
    for (const char* other : {"httpx://example.org/", "ftp://example.org/x", "media/http://x", ""})
        EXPECT_FALSE(CMediaCollector::IsWebAddress(other)) << other;
}

TEST(MediaCollectorTest, PicturesInsideTheImageFolderBecomeRelativeToIt)
{
    const std::string folder = "/home/u/Bilder/";
    // File addresses keep their escapes, while a plain path gets them: "ep 1#2.png" becomes
    // "ep%201%232.png", since a bare # would later be cut off as a fragment. The host may be empty
    // or localhost, but not another machine. "/home/u/Bild/" merely resembles the folder, and the
    // folder itself names no file.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"file:///home/u/Bilder/cover.jpg", "cover.jpg"},
        {"file://localhost/home/u/Bilder/Serie/cover%201.jpg", "Serie/cover%201.jpg"},
        {"FILE:/home/u/Bilder/%C3%BC.png", "%C3%BC.png"},
        {"/home/u/Bilder/ep 1#2.png", "ep%201%232.png"},
        // Not inside, not a local file, or already relative: left as they are.
        {"file:///home/u/Bild/cover.jpg", std::nullopt},
        {"file:///home/u/Bilder/../geheim.jpg", std::nullopt},
        {"file://server/home/u/Bilder/cover.jpg", std::nullopt},
        {"/home/u/Bilder/", std::nullopt},
        {"https://example.org/home/u/Bilder/cover.jpg", std::nullopt},
        {"cover.jpg", std::nullopt},
    };
    for (const auto& [address, relative] : cases) {
        EXPECT_EQ(CMediaCollector::InsideImageFolder(address, folder), relative) << address;
        if (relative) {
            // What stripping writes into the feed must be an address that collecting can read
            // again.
            EXPECT_TRUE(CMediaCollector::RelativeFile(*relative)) << *relative;
        }
    }
    // The folder also matches without its closing slash, and the result still doesn't begin with
    // one.
    EXPECT_EQ(CMediaCollector::InsideImageFolder("file:///home/u/Bilder/cover.jpg", "/home/u/Bilder"), "cover.jpg");
    EXPECT_EQ(CMediaCollector::InsideImageFolder("file:///home/u/Bilder/cover.jpg", ""), std::nullopt);
}

TEST(MediaCollectorTest, StripChangesTheCoverAndEveryEpisodePictureThroughTheEditor)
{
    CAppContext context;
    CFeedDocument feed(context, "Podcast", false);
    SetPicture(feed, feed.m_channel.m_extensions, CPodcastFields::kImage, "file:///home/u/Bilder/cover.jpg");
    feed.NewArticle(CFeedDocument::kArticles);
    feed.NewArticle(CFeedDocument::kArticles);
    feed.NewArticle(CFeedDocument::kArchive);
    SetPicture(feed, feed.m_articles.At(0).m_extensions, CPodcastFields::kEpisodeImage, "/home/u/Bilder/ep/1.png");
    SetPicture(feed, feed.m_articles.At(1).m_extensions, CPodcastFields::kEpisodeImage, "https://example.org/2.png");
    SetPicture(feed, feed.m_archive.At(0).m_extensions, CPodcastFields::kEpisodeImage, "file:///home/u/Bilder/0.png");
    // Starts the count afresh, so that what is found later comes from stripping alone.
    feed.m_changed = 0;

    CFeedEditor editor(feed, {false, ""});
    EXPECT_FALSE(CMediaCollector::StripImageFolder(editor, ""));
    // No picture lies in /srv/, so the feed must not be marked as changed.
    EXPECT_FALSE(CMediaCollector::StripImageFolder(editor, "/srv/"));
    EXPECT_EQ(feed.m_changed, 0);

    EXPECT_TRUE(CMediaCollector::StripImageFolder(editor, "/home/u/Bilder/"));
    EXPECT_EQ(Picture(feed, feed.m_channel.m_extensions, CPodcastFields::kImage), "cover.jpg");
    EXPECT_EQ(Picture(feed, feed.m_articles.At(0).m_extensions, CPodcastFields::kEpisodeImage), "ep/1.png");
    EXPECT_EQ(
        Picture(feed, feed.m_articles.At(1).m_extensions, CPodcastFields::kEpisodeImage), "https://example.org/2.png");
    EXPECT_EQ(Picture(feed, feed.m_archive.At(0).m_extensions, CPodcastFields::kEpisodeImage), "0.png");
    // The cover and two episode pictures changed, one of them in the archive, but together they
    // count as one change.
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_FALSE(CMediaCollector::StripImageFolder(editor, "/home/u/Bilder/")) << "nothing left to strip";
}

TEST(MediaCollectorTest, CollectListsLocalFilesOnceAndRefusesWhatLeavesTheirFolder)
{
    TempFolder feeds;
    TempFolder images;
    TempFolder elsewhere;
    const std::string secret = elsewhere.Write("geheim.mp3", "geheim");
    std::filesystem::create_directories(feeds.Path() + "media");
    // The link's name lies inside the feed folder while its target doesn't. The text rules would
    // accept "media/link.mp3"; resolving it on disk shows that it leads outside.
    std::filesystem::create_symlink(secret, feeds.Path() + "media/link.mp3");
    CAppContext context;
    CFeedDocument feed(context, "Podcast", false);
    feed.m_location.m_folder = feeds.Path();
    feed.m_location.m_fileName = "podcast.xml";
    SetPicture(feed, feed.m_channel.m_extensions, CPodcastFields::kImage, "cover.jpg");
    // Web addresses and empty ones land in neither list, as nothing local is meant.
    // "./media/ep1.mp3" names the same file as the first entry and must not be listed twice.
    const char* enclosures[] = {"media/ep1.mp3", "https://cdn.example.org/ep2.mp3", "../x.mp3", "media/link.mp3",
        "/srv/ep3.mp3", "./media/ep1.mp3", ""};
    for (const char* enclosure : enclosures) {
        feed.NewArticle(CFeedDocument::kArticles);
        // A new article goes to index 0, so after the loop At(0) has the empty enclosure and At(1)
        // "./media/ep1.mp3".
        feed.m_articles.At(0).m_enclosureUrl = enclosure;
    }
    // This repeats the channel's cover, so "cover.jpg" must still appear once in the list.
    SetPicture(feed, feed.m_articles.At(0).m_extensions, CPodcastFields::kEpisodeImage, "cover.jpg");
    SetPicture(feed, feed.m_articles.At(1).m_extensions, CPodcastFields::kEpisodeImage, "file:///srv/ep.png");
    feed.NewArticle(CFeedDocument::kArchive);
    // "media/alt.mp3" turns up in neither list below: enclosures of archived articles aren't
    // collected.
    feed.m_archive.At(0).m_enclosureUrl = "media/alt.mp3";

    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::vector<std::string> refused;
    CMediaCollector::CollectPictures(feed, images.Path(), folders, files, refused);
    CMediaCollector::CollectEnclosures(feed, folders, files, refused);
    // Neither file was created on disk, so a missing file is no reason for refusal. Pictures come
    // first because they were collected first.
    EXPECT_EQ(files, (std::vector<std::string> {"cover.jpg", "media/ep1.mp3"}));
    // Pictures are read from the image folder, enclosures from the folder of the feed.
    EXPECT_EQ(folders, (std::vector<std::string> {images.Path(), feeds.Path()}));
    // Articles are listed newest first: the last one added comes first.
    EXPECT_EQ(refused, (std::vector<std::string> {"file:///srv/ep.png", "/srv/ep3.mp3", "media/link.mp3", "../x.mp3"}));

    // Without an image folder no picture has a place to be read from.
    folders.clear();
    files.clear();
    refused.clear();
    CMediaCollector::CollectPictures(feed, "", folders, files, refused);
    EXPECT_TRUE(files.empty());
    // Refused addresses aren't merged: the channel's cover and the episode's equal one are both
    // reported.
    EXPECT_EQ(refused, (std::vector<std::string> {"cover.jpg", "cover.jpg", "file:///srv/ep.png"}));
}

}  // namespace
