/*
 * Reads generated audio and video, hand-written documents and broken files, and checks the type,
 * codec, length and duration reported, or the error key of a refusal. Further tests cover the
 * address of a file relative to a feed's folder and the taking of a file into an article as one
 * step that can be reverted. The generated files lie in one static folder that the first call of
 * Path creates and the end of the suite drops, so a test that uses the folder directly has to call
 * Path first.
 */
#include "core/feed/MediaFile.h"

#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEdit.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/PodcastFields.h"
#include "support/FeedSnapshot.h"
#include "support/StepRecorder.h"
#include "support/TempFolder.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The input is taken by value, so the output arguments are appended to a copy, behind the input
// ones.
std::vector<std::string> With(std::vector<std::string> input, const std::vector<std::string>& output)
{
    input.insert(input.end(), output.begin(), output.end());
    return input;
}

// The media files of the cases, each made by its first use and kept for the test program.
class MediaFileTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { s_folder.reset(); }

    static std::string Path(const std::string& name)
    {
        if (!s_folder)
            s_folder = std::make_unique<TempFolder>();
        const std::string path = s_folder->Path() + name;
        // Returns whatever lies under that name, including a file that a test has put there
        // itself.
        if (fs::exists(path))
            return path;
        const std::map<std::string, std::vector<std::string>> recipes = {
            {"tone.mp4", With(TestMedia::Tone(), {"-c:a", "aac", "-f", "mp4"})},
            {"tone.ogg", With(TestMedia::Tone(), {"-c:a", "libvorbis"})},
            {"picture.mp4", TestMedia::Picture()},
            {"picture.mov", TestMedia::Picture()},
        };
        const auto recipe = recipes.find(name);
        // Names without a recipe, such as tone.opus and tone.wav, share the plain tone arguments,
        // so only the name tells them apart.
        return TestMedia::Make(*s_folder, name, recipe != recipes.end() ? recipe->second : TestMedia::Tone());
    }

    static std::unique_ptr<TempFolder> s_folder;
};

std::unique_ptr<TempFolder> MediaFileTest::s_folder;

TEST_F(MediaFileTest, TypeAndDurationComeFromTheContent)
{
    struct Case {
        std::string name;
        std::string type;
        std::string codec;
    };
    // An MP3 under another name is still an MP3.
    const std::string mp3 = Path("tone.mp3");
    // Has to come before the loop: Path then finds this copy, whereas without it a real WAV file
    // would be made under the name.
    fs::copy_file(mp3, s_folder->Path() + "mislabelled.wav", fs::copy_options::overwrite_existing);
    const Case cases[] = {
        {"tone.mp3", "audio/mpeg", "mp3"},
        {"mislabelled.wav", "audio/mpeg", "mp3"},
        {"tone.m4a", "audio/x-m4a", "aac"},
        {"tone.mp4", "audio/x-m4a", "aac"},
        {"tone.opus", "audio/ogg", "opus"},
        {"tone.ogg", "audio/ogg", "vorbis"},
        {"tone.flac", "audio/flac", "flac"},
        {"tone.wav", "audio/wav", "pcm_s16le"},
        {"tone.aac", "audio/aac", "aac"},
        {"picture.mp4", "video/mp4", ""},
        {"picture.mov", "video/quicktime", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMediaFile file = CMediaFile::Read(Path(c.name));
        ASSERT_TRUE(file.Ok()) << file.ErrorKey() << " " << file.Detail();
        EXPECT_EQ(file.Length(), static_cast<int64_t>(fs::file_size(Path(c.name))));
        EXPECT_EQ(file.Type(), c.type);
        EXPECT_EQ(file.Codec(), c.codec);
        // Stops the test here, since the next line dereferences the optional, which must not be
        // empty.
        ASSERT_TRUE(file.Seconds().has_value());
        EXPECT_NEAR(*file.Seconds(), TestMedia::kSeconds, 1.0);
    }
}

TEST_F(MediaFileTest, DocumentsByTheirSignatureHaveNoDuration)
{
    const TempFolder folder;
    const std::string pdf =
        folder.Write("leaflet.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer\n%%EOF\n");
    // The length must be given, because the bytes include zeros, at which a plain literal would
    // end. 30 bytes is also the size of a ZIP local header before the entry's name, which is
    // appended below.
    std::string zipHead("PK\x03\x04\x0a\0\0\0\0\0\0\0\0\0\0\0\0\0\x14\0\0\0\x14\0\0\0\x08\0\0\0", 30);
    const std::string epub =
        folder.Write("book.epub", zipHead + "mimetypeapplication/epub+zip" + std::string(40, '\0'));
    const std::string zip = folder.Write("other.epub", zipHead + "readme.txt" + std::string(40, 'x'));

    const CMediaFile leaflet = CMediaFile::Read(pdf);
    ASSERT_TRUE(leaflet.Ok());
    EXPECT_EQ(leaflet.Type(), "application/pdf");
    EXPECT_EQ(leaflet.Length(), static_cast<int64_t>(fs::file_size(pdf)));
    EXPECT_FALSE(leaflet.Seconds().has_value());
    const CMediaFile book = CMediaFile::Read(epub);
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(book.Type(), "application/epub+zip");
    // A ZIP without the EPUB's first entry is none.
    EXPECT_EQ(CMediaFile::Read(zip).ErrorKey(), CMediaFile::kUnknownKey);
}

TEST_F(MediaFileTest, FilesThatAreNoMediaAreRefusedWithTheirReason)
{
    const TempFolder folder;
    // The whole files are read as bytes, so that the cases can write shortened copies of them.
    const std::string mp4 = TempFolder::Read(Path("picture.mp4"));
    const std::string mp3 = TempFolder::Read(Path("tone.mp3"));
    struct Case {
        std::string name;
        std::string path;
        int key;
    };
    const Case cases[] = {
        {"text named .mp3", folder.Write("notes.mp3", "Shopping list: milk, bread, eggs\n"), CMediaFile::kUnknownKey},
        {"empty", folder.Write("empty.mp3", ""), CMediaFile::kUnknownKey},
        // The index of the streams stands at the end, behind the cut.
        {"truncated MP4", folder.Write("cut.mp4", mp4.substr(0, mp4.size() / 2)), CMediaFile::kUnknownKey},
        {"MP3 cut to its first bytes", folder.Write("cut.mp3", mp3.substr(0, 10)), CMediaFile::kUnknownKey},
        // Known to libavformat, but not a type an enclosure may have.
        {"HLS playlist", folder.Write("list.mp3", "#EXTM3U\n#EXTINF:10,\nhttp://127.0.0.1:9/a.ts\n"),
            CMediaFile::kUnknownKey},
        {"missing", folder.Path() + "none.mp3", CMediaFile::kUnreadableKey},
        {"folder", folder.Path(), CMediaFile::kUnreadableKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMediaFile file = CMediaFile::Read(c.path);
        EXPECT_FALSE(file.Ok());
        EXPECT_EQ(file.ErrorKey(), c.key);
        EXPECT_EQ(file.Type(), "");
        EXPECT_EQ(file.Length(), 0);
    }
    // Beside the key, a file that can't be read also gives a cause in words.
    EXPECT_NE(CMediaFile::Read(folder.Path() + "none.mp3").Detail(), "");
}

// The bytes this process has read so far, as the kernel counts them.
long long BytesRead()
{
    // The file holds lines such as "rchar: 1234", read here as pairs of name and number. rchar
    // counts what read calls delivered, also out of the page cache, so a cached file still shows
    // up. Without that line the result is -1.
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == "rchar:")
            return value;
    }
    return -1;
}

TEST_F(MediaFileTest, LargeFilesAreNotReadWhole)
{
    const TempFolder folder;
    // An MP3 followed by a gigabyte of silence the file system need not store.
    const std::string large = folder.Path() + "large.mp3";
    fs::copy_file(Path("tone.mp3"), large);
    fs::resize_file(large, 1LL << 30);
    // The counter runs for the whole process, so only the difference around the read says
    // something about it.
    const long long before = BytesRead();
    const CMediaFile file = CMediaFile::Read(large);
    const long long read = BytesRead() - before;
    ASSERT_TRUE(file.Ok()) << file.Detail();
    EXPECT_EQ(file.Length(), 1LL << 30);
    EXPECT_EQ(file.Type(), "audio/mpeg");
    // 16 MiB, a 64th of the file's size.
    EXPECT_LT(read, 16LL << 20);

    // Past what an enclosure's length holds.
    fs::resize_file(large, 3LL << 30);
    // 3 GiB are 3,221,225,472 bytes, above the 2,147,483,647 a 32-bit int can hold; the 1 GiB
    // before is below that.
    const CMediaFile tooLarge = CMediaFile::Read(large);
    EXPECT_EQ(tooLarge.ErrorKey(), CMediaFile::kTooLargeKey);
    EXPECT_EQ(tooLarge.Length(), 0);
}

TEST(MediaFileAddress, RelativeInsideTheFolderAndEmptyElsewhere)
{
    const TempFolder folder;
    const std::string feeds = folder.Path() + "feeds/";
    fs::create_directories(feeds + "Folgen 2024");
    // Its name begins like "feeds", so a plain comparison of text prefixes would wrongly take its
    // files for files inside the folder.
    fs::create_directories(folder.Path() + "feeds-old");
    // A second way to the same folder: the cases through it match only if links are resolved on
    // both sides.
    fs::create_directory_symlink(feeds, folder.Path() + "link");
    struct Case {
        std::string file;
        std::string base;
        std::string address;
    };
    // The audio files named here are never created, so an address needs just the path. Escapes go
    // by UTF-8 byte: "ü" becomes %C3%BC, a blank %20 and ":" %3A, while "/" stays. An empty
    // address means that the file is outside or that there is no base.
    const Case cases[] = {
        {feeds + "a.mp3", feeds, "a.mp3"},
        {feeds + "Folgen 2024/Grüße: 1.mp3", feeds, "Folgen%202024/Gr%C3%BC%C3%9Fe%3A%201.mp3"},
        {feeds + "Folgen 2024/../b.mp3", feeds, "b.mp3"},
        // Through a link to the folder, or the folder named without its "/".
        {folder.Path() + "link/a.mp3", feeds, "a.mp3"},
        {feeds + "a.mp3", folder.Path() + "link", "a.mp3"},
        {folder.Path() + "a.mp3", feeds, ""},
        {folder.Path() + "feeds-old/a.mp3", feeds, ""},
        {feeds + "a.mp3", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " in " + c.base);
        EXPECT_EQ(CMediaFile::RelativeAddress(c.file, c.base), c.address);
    }
}

TEST_F(MediaFileTest, TakingAFileIsOneStepThatUndoes)
{
    CAppContext context;
    CFeedDocument feed(context, "Podcast", false);
    const std::string mp3 = Path("tone.mp3");
    // The feed lies in the folder of the MP3, so the address expected below is the bare file name.
    feed.m_location.m_folder = s_folder->Path();
    feed.m_location.m_fileName = "feed.xml";
    for (const char* title : {"One", "Two"}) {
        CFeedArticle article;
        article.m_title = title;
        feed.AppendArticle(CFeedDocument::kArticles, article);
    }
    const FeedSnapshot before(feed);
    const uint32_t id = feed.m_articles.At(1).m_id;
    StepRecorder recorder;
    // Stamping is off, so the build date doesn't get into the comparison of snapshots.
    CFeedEditor editor(feed, {false, " +0100"}, &recorder);

    ASSERT_TRUE(CMediaFile::Read(mp3).TakeInto(editor, CFeedDocument::kArticles, id));
    // Read again after later edits and reverts; that works because none of them adds or removes an
    // article.
    const CFeedArticle& taken = feed.m_articles.At(1);
    EXPECT_EQ(taken.m_enclosureUrl, "tone.mp3");
    EXPECT_EQ(taken.m_enclosureLength, static_cast<int>(fs::file_size(mp3)));
    EXPECT_EQ(taken.m_enclosureType, "audio/mpeg");
    EXPECT_EQ(
        CPodcastFields::Get(taken.m_extensions, feed.m_channel.m_namespaces, CPodcastFields::kDuration), "0:00:03");
    EXPECT_EQ(feed.m_articles.At(0), before.articles[0]);
    // Address, length, type and duration together make a single step.
    ASSERT_EQ(recorder.m_steps.size(), 1U);
    const FeedSnapshot withMp3(feed);

    // A PDF next: an address that is there stays, the duration goes.
    const TempFolder elsewhere;
    // This file is outside the feed's folder and so has no relative address to offer.
    const CMediaFile pdf = CMediaFile::Read(elsewhere.Write("notes.pdf", "%PDF-1.7\n%%EOF\n"));
    ASSERT_TRUE(pdf.TakeInto(editor, CFeedDocument::kArticles, id));
    EXPECT_EQ(taken.m_enclosureUrl, "tone.mp3");
    EXPECT_EQ(taken.m_enclosureType, "application/pdf");
    EXPECT_EQ(CPodcastFields::Get(taken.m_extensions, feed.m_channel.m_namespaces, CPodcastFields::kDuration), "");
    // Given an address, it is taken.
    ASSERT_TRUE(pdf.TakeInto(editor, CFeedDocument::kArticles, id, "https://cdn.example.org/notes.pdf"));
    EXPECT_EQ(taken.m_enclosureUrl, "https://cdn.example.org/notes.pdf");
    ASSERT_EQ(recorder.m_steps.size(), 3U);

    // Newest first, since a step brings back the values from just before it. Reverting works on
    // the step itself, so the recorder still holds three.
    recorder.m_steps[2]->Revert(feed);
    recorder.m_steps[1]->Revert(feed);
    EXPECT_EQ(FeedSnapshot(feed), withMp3);
    recorder.m_steps[0]->Revert(feed);
    EXPECT_EQ(FeedSnapshot(feed), before);

    // A file elsewhere leaves an empty address empty; a file not read or an unknown id changes nothing.
    ASSERT_TRUE(pdf.TakeInto(editor, CFeedDocument::kArticles, id));
    EXPECT_EQ(taken.m_enclosureUrl, "");
    EXPECT_FALSE(CMediaFile::Read(elsewhere.Path() + "none.mp3").TakeInto(editor, CFeedDocument::kArticles, id));
    EXPECT_FALSE(CMediaFile::Read(mp3).TakeInto(editor, CFeedDocument::kArticles, id + 100));
    // The three steps from before plus the one PDF taken above; the two refused calls add none.
    EXPECT_EQ(recorder.m_steps.size(), 4U);
}

}  // namespace
