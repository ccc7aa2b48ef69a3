/*
 * Checks how CImageCollector finds image files named in description texts and how it strips the
 * image folder from them, along with the path rule in CRelativePath. Collecting appends to two
 * parallel lists, folders and files, where entries of one index together name a file. Stripping
 * runs through a CFeedEditor on a feed in memory, and its return value and the feed's change
 * counters are compared with what was really altered.
 */
#include "core/publish/ImageCollector.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/publish/RelativePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One description text and the names it should yield, in the order found; an empty list means that
// nothing may be collected.
struct CollectCase {
    std::string text;
    std::vector<std::string> files;
};

}  // namespace

TEST(ImageCollectorTest, CollectsOnlyFilesInsideTheImageFolder)
{
    // Names are taken over as written, so "./b c.png" keeps its "./" and its space. Backslashes, a
    // leading slash, a ".." segment and anything with a scheme are refused, even an unknown one as
    // in "x-y.z+1:thing". Two src attributes in one tag both count.
    const CollectCase cases[] = {
        {R"(<img src="a.gif">)", {"a.gif"}},
        {R"(<img src="pics/a.gif"> and <img alt="" src="./b c.png">)", {"pics/a.gif", "./b c.png"}},
        {R"(<img src="C:\Bilder\a.gif">)", {}}, {R"(<img src="ab\x.png">)", {}}, {R"(<img src="/etc/passwd">)", {}},
        {R"(<img src="\\server\share\x.png">)", {}}, {R"(<img src="../x.png">)", {}},
        {R"(<img src="pics/../../x.png">)", {}}, {R"(<img src="pics\..\..\x.png">)", {}},
        {R"(<img src="pics/..">)", {}}, {R"(<img src="http://example.org/a.png">)", {}},
        {R"(<img src="https://example.org/a.png">)", {}}, {R"(<img src="data:image/png;base64,AAAA">)", {}},
        {R"(<img src="file:///etc/passwd">)", {}}, {R"(<img src="x-y.z+1:thing">)", {}},
        {R"(<img src=a.gif>)", {}},  // no quote right after src=
        {R"(<img SRC="a.gif">)", {}},  // case-sensitive
        {R"(<img src="">)", {}},  // names no file
        {R"(<img src="a.gif)", {}},  // no closing quote
        {R"(<img src="..a.gif" src="a..b.gif">)", {"..a.gif", "a..b.gif"}},  // dots inside a name are fine
    };
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Both lists start with an entry, as they would after the feed file was added, to show
        // that collecting appends and doesn't replace.
        std::vector<std::string> folders = {"/feeds/"};
        std::vector<std::string> files = {"News.xml"};
        const bool appended = CImageCollector::CollectImages(c.text, "/home/u/Bilder/", folders, files);
        EXPECT_EQ(appended, !c.files.empty());
        std::vector<std::string> expected = {"News.xml"};
        expected.insert(expected.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(files, expected);
        // The lists must stay equally long, and the loop below indexes one by the size of the
        // other, so a difference ends the test here.
        ASSERT_EQ(folders.size(), files.size());
        for (size_t i = 1; i < folders.size(); ++i)
            EXPECT_EQ(folders[i], "/home/u/Bilder/");
    }
}

TEST(ImageCollectorTest, ImageFolderDecidesWhereFilesAreRead)
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
    // No image folder: nowhere to read from, nothing collected.
    EXPECT_FALSE(CImageCollector::CollectImages(R"(<img src="a.gif">)", "", folders, files));
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(CImageCollector::CollectImages(R"(<img src="a.gif">)", "/home/u/Bilder", folders, files));
    // The missing slash at the end of the folder is added. A single entry also proves that the
    // call with no image folder left this list alone.
    EXPECT_EQ(folders, std::vector<std::string> {"/home/u/Bilder/"});
}

TEST(ImageCollectorTest, RelativePathsStayInsideTheirFolder)
{
    for (const char* inside : {"style.xsl", "css/style.xsl", "a..b", ".hidden", "./x"})
        EXPECT_TRUE(CRelativePath::StaysInside(inside)) << inside;
    // "css/../../x" goes down one folder and up two. "css\..\x" is refused although it would
    // resolve to x inside the folder.
    for (const char* outside : {"", "/style.xsl", "\\style.xsl", "..", "../style.xsl", "css/../../x", "css\\..\\x",
             "C:style.xsl", "C:\\style.xsl", "http://example.org/s.xsl", "file:/etc/passwd"})
        EXPECT_FALSE(CRelativePath::StaysInside(outside)) << outside;
}

TEST(ImageCollectorTest, StripRemovesTheImageFolderFromEveryDescription)
{
    CAppContext context;
    CFeedDocument feed(context, "Alpha", false);
    const std::string folder = "/home/u/Bilder/";
    feed.m_channel.m_description = R"(<img src="/home/u/Bilder/a.gif"><img src="/home/u/Bilder/b.gif">)";
    feed.m_channel.m_imageDescription = "plain";
    feed.NewArticle(CFeedDocument::kArticles);
    feed.NewArticle(CFeedDocument::kArchive);
    feed.m_archive.At(0).m_description = R"(<img src="/home/u/Bilder/z.gif">)";

    CFeedEditor editor(feed, {false, ""});
    // An empty folder name must neither match nor count as a change.
    EXPECT_EQ(CImageCollector::StripImageFolder(editor, ""), CImageCollector::kNothing);
    EXPECT_EQ(feed.m_changed, 0);

    const int stripped = CImageCollector::StripImageFolder(editor, folder);
    // The result is a set of bits telling which kinds of text changed. The image description held
    // no folder and is missing from it; an archived article counts under the same bit as a current
    // one.
    EXPECT_EQ(stripped, CImageCollector::kChannelDescription | CImageCollector::kArticleDescriptions);
    EXPECT_EQ(feed.m_channel.m_description, R"(<img src="a.gif"><img src="b.gif">)");
    EXPECT_EQ(feed.m_archive.At(0).m_description, R"(<img src="z.gif">)");
    // Two texts were altered, yet the whole strip counts as one change, and the archive's own
    // counter stays at 0.
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(feed.m_archiveChanged, 0);

    // Case-sensitive, and one pass: what only forms once an occurrence is gone stays.
    std::string text = "/HOME/u/Bilder/x /home/u/Bil/home/u/Bilder/der/y";
    // Taking "/home/u/Bilder/" out of "/home/u/Bil/home/u/Bilder/der/y" joins the rest to
    // "/home/u/Bilder/y". That new occurrence isn't searched again.
    EXPECT_TRUE(CImageCollector::RemoveAll(text, folder));
    EXPECT_EQ(text, "/HOME/u/Bilder/x /home/u/Bilder/y");
}
