/*
 * Checks the copying of a chosen style sheet into the folder of a feed file, using real files in
 * two temporary folders. The copy tests look at the disk as well as at the result, since a refused
 * copy must leave no trace. They cover a destination name that is already taken, a source that is
 * not a regular file, and a destination folder that is missing or given without an absolute path.
 */
#include "core/app/StyleSheetFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Result = CStyleSheetFile::Result;

class StyleSheetFileTest : public ::testing::Test {
protected:
    TempFolder picked;  // where the user picks the style sheet
    TempFolder feedFolder;  // beside the feed file
};

}  // namespace

TEST(StyleSheetFileNameTest, NameWithoutFolder)
{
    EXPECT_EQ(CStyleSheetFile::FileName("/home/anna/Vorlagen/style.xsl"), "style.xsl");
    EXPECT_EQ(CStyleSheetFile::FileName("style.css"), "style.css");
    EXPECT_EQ(CStyleSheetFile::FileName("/home/anna/README"), "README");
    // What follows the last slash is the name, so a path that ends in a slash has none.
    EXPECT_EQ(CStyleSheetFile::FileName("/home/anna/"), "");
    EXPECT_EQ(CStyleSheetFile::FileName(""), "");
}

TEST_F(StyleSheetFileTest, CopiesUnderItsOwnNameAndNeverOverwrites)
{
    const std::string source = picked.Write("style.xsl", "<xsl:stylesheet/>");
    EXPECT_EQ(CStyleSheetFile::CopyInto(source, feedFolder.Path()), Result::Copied);
    EXPECT_EQ(TempFolder::Read(feedFolder.Path() + "style.xsl"), "<xsl:stylesheet/>");

    // The source now differs from the copy, so an overwrite would show in the content.
    picked.Write("style.xsl", "changed since");
    EXPECT_EQ(CStyleSheetFile::CopyInto(source, feedFolder.Path()), Result::Exists);
    EXPECT_EQ(TempFolder::Read(feedFolder.Path() + "style.xsl"), "<xsl:stylesheet/>");

    // Picked from the feed's own folder: the file is its own destination and stays whole.
    EXPECT_EQ(CStyleSheetFile::CopyInto(feedFolder.Path() + "style.xsl", feedFolder.Path()), Result::Exists);
    EXPECT_EQ(TempFolder::Read(feedFolder.Path() + "style.xsl"), "<xsl:stylesheet/>");
}

TEST_F(StyleSheetFileTest, WritesThroughNoLinkAtTheDestination)
{
    const std::string source = picked.Write("style.css", "body {}");
    const std::string elsewhere = picked.Path() + "elsewhere.css";
    // The link dangles, since elsewhere.css doesn't exist. A check that follows links would take
    // the name for free, and the copy could then create elsewhere.css through the link.
    fs::create_symlink(elsewhere, feedFolder.Path() + "style.css");

    EXPECT_EQ(CStyleSheetFile::CopyInto(source, feedFolder.Path()), Result::Exists);
    EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(StyleSheetFileTest, FollowsAChosenLinkOnlyToARegularFile)
{
    const std::string target = picked.Write("real.css", "p {}");
    fs::create_symlink(target, picked.Path() + "link.css");
    EXPECT_EQ(CStyleSheetFile::CopyInto(picked.Path() + "link.css", feedFolder.Path()), Result::Copied);
    EXPECT_EQ(TempFolder::Read(feedFolder.Path() + "link.css"), "p {}");
    EXPECT_FALSE(fs::is_symlink(feedFolder.Path() + "link.css"));

    // A pipe would block the copy for good, a folder or a missing file has nothing to copy.
    ASSERT_EQ(mkfifo((picked.Path() + "pipe.xsl").c_str(), 0600), 0);
    fs::create_symlink(picked.Path() + "pipe.xsl", picked.Path() + "to-pipe.xsl");
    fs::create_directory(picked.Path() + "folder.xsl");
    for (const char* name : {"pipe.xsl", "to-pipe.xsl", "folder.xsl", "missing.xsl"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CStyleSheetFile::CopyInto(picked.Path() + name, feedFolder.Path()), Result::NotAFile);
        // symlink_status looks at the name itself, so a dangling link left behind would be found
        // too.
        EXPECT_FALSE(fs::exists(fs::symlink_status(feedFolder.Path() + name)));
    }
}

TEST_F(StyleSheetFileTest, CreatesNoFolderAndNeverCopiesBesideTheProcess)
{
    const std::string source = picked.Write("style.xsl", "x");
    const std::string gone = feedFolder.Path() + "gone/";
    EXPECT_EQ(CStyleSheetFile::CopyInto(source, gone), Result::NoFolder);
    EXPECT_FALSE(fs::exists(gone));

    feedFolder.Write("feed.xml", "<rss/>");
    EXPECT_EQ(CStyleSheetFile::CopyInto(source, feedFolder.Path() + "feed.xml/"), Result::NoFolder);

    // A folder without a path would be wherever the process stands.
    fs::create_directory(feedFolder.Path() + "sub");
    const fs::path here = fs::current_path();
    fs::current_path(feedFolder.Path());
    EXPECT_EQ(CStyleSheetFile::CopyInto(source, ""), Result::NoFolder);
    // sub/ does exist below the current folder, so it is refused for being relative and not for
    // being missing.
    EXPECT_EQ(CStyleSheetFile::CopyInto(source, "sub/"), Result::NoFolder);
    // The current folder is shared by the whole process, so tests that run later depend on it
    // being set back.
    fs::current_path(here);
    EXPECT_FALSE(fs::exists(feedFolder.Path() + "style.xsl"));
    EXPECT_FALSE(fs::exists(feedFolder.Path() + "sub/style.xsl"));
}
