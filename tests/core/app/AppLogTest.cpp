#include "app/AppLog.h"
#include "TidewrightVersion.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(AppLogTest, HeaderOnceThenOneLinePerWrite)
{
    TempFolder folder;
    CAppLog log(folder.Path(), kTidewrightVersion);
    log.Write("Exception : Load Feed RSS 2.0 ");
    log.Write("Exception : Save Master Config");
    const std::string text = TempFolder::Read(folder.Path() + "Tidewright.log");
    const std::regex layout("Morvane Tidewright Version : 1\\.1\\.14\\.0\r\n"
                            "\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d => Exception : Load Feed RSS 2\\.0 \r\n"
                            "\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d => Exception : Save Master Config\r\n");
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
}

TEST(AppLogTest, ExistingLogIsAppendedWithoutSecondHeader)
{
    TempFolder folder;
    folder.Write("Tidewright.log", "earlier\r\n");
    CAppLog(folder.Path(), kTidewrightVersion).Write("x");
    const std::string text = TempFolder::Read(folder.Path() + "Tidewright.log");
    EXPECT_EQ(text.rfind("earlier\r\n", 0), 0u);
    EXPECT_EQ(text.find("Version"), std::string::npos);
}

TEST(AppLogTest, MissingFolderIsIgnored)
{
    CAppLog log("/nonexistent-tidewright-folder/", "1");
    log.Write("x");
    CAppLog().Write("x");
    SUCCEED();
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
    EXPECT_EQ(CAppLog::CanonicalPath(folder.Path() + "a/../a/./feed.xml"), folder.Path() + "a/feed.xml");
    EXPECT_EQ(CAppLog::CanonicalPath(""), "Error: Path not found!");
}

}  // namespace
