/*
 * Exercises CAppLog against real files: the logging tests each make their own TempFolder, write
 * through the log and check what is on disk afterwards. Contents are compared with their \r\n
 * endings, so header, line format and order all count. The remaining tests call the static time
 * and path helpers directly.
 */
#include "core/app/AppLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

// Any version text: the log writes what it is given.
constexpr const char* kVersion = "2.5.0.1";

TEST(AppLogTest, HeaderOnceThenOneLinePerWrite)
{
    TempFolder folder;
    CAppLog log(folder.Path(), kVersion);
    log.Write("Exception : Load Feed RSS 2.0 ");
    log.Write("Exception : Save Master Config");
    const std::string text = TempFolder::Read(folder.Path() + "Tidewright.log");
    // regex_match must cover the whole text, so a repeated header or an extra line fails. The time
    // is matched by digit count only, since the clock differs on each run.
    const std::regex layout("Morvane Tidewright Version : 2\\.5\\.0\\.1\r\n"
                            "\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d => Exception : Load Feed RSS 2\\.0 \r\n"
                            "\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d => Exception : Save Master Config\r\n");
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
}

TEST(AppLogTest, ExistingLogIsAppendedWithoutSecondHeader)
{
    TempFolder folder;
    folder.Write("Tidewright.log", "earlier\r\n");
    CAppLog(folder.Path(), kVersion).Write("x");
    const std::string text = TempFolder::Read(folder.Path() + "Tidewright.log");
    // Searching backwards from position 0 can match only at the start, so this proves the old
    // content still comes first.
    EXPECT_EQ(text.rfind("earlier\r\n", 0), 0u);
    EXPECT_EQ(text.find("Version"), std::string::npos);
}

// A missing folder drops the line without creating anything; a log without a folder never
// writes into the working folder.
TEST(AppLogTest, MissingFolderIsIgnored)
{
    TempFolder folder;
    // The working folder belongs to the whole process, so it is saved here and put back before the
    // check. Pointing it at the temporary folder lets one emptiness check cover both logs.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    CAppLog(folder.Path() + "missing/", kVersion).Write("x");
    CAppLog().Write("x");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(AppLogTest, TimeTextHasFixedWidths)
{
    EXPECT_EQ(CAppLog::TimeText(9, 5, 3, 7), "09:05:03:007");
    EXPECT_TRUE(std::regex_match(CAppLog::TimeText(), std::regex("\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d")));
}

TEST(AppLogTest, CanonicalPath)
{
    TempFolder folder;
    folder.Write("a/feed.xml", "");
    // The path steps out of "a" and back in, then through ".", and must collapse to the plain
    // form.
    EXPECT_EQ(CAppLog::CanonicalPath(folder.Path() + "a/../a/./feed.xml"), folder.Path() + "a/feed.xml");
    EXPECT_EQ(CAppLog::CanonicalPath(""), "Error: Path not found!");
}

}  // namespace
