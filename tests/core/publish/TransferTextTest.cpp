/*
 * Checks the German texts CTransferText builds for a running transfer: sizes, durations, rates,
 * shares, captions, status and error lines. Tables pair raw numbers with the exact text expected,
 * including values right at the unit limits. The fixture gives each test a fresh context and
 * formatter.
 */
#include "core/publish/TransferText.h"
#include "core/app/AppContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TransferTextTest : public testing::Test {
protected:
    // Declared before m_text, which is constructed from it.
    CAppContext m_context;
    CTransferText m_text {m_context};
};

TEST_F(TransferTextTest, SizesDurationsAndTheTimeLine)
{
    // The unit is picked before rounding: 1048575 bytes is still below 1 MB, so it becomes 1024.0
    // KB, not 1.00 MB.
    const std::pair<uint64_t, const char*> sizes[] = {{0, "0 Bytes"}, {1023, "1023 Bytes"}, {1024, "1.0 KB"},
        {1536, "1.5 KB"}, {1048575, "1024.0 KB"}, {1048576, "1.00 MB"}, {3145728, "3.00 MB"},
        {5000000000, "4768.37 MB"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(m_text.Size(bytes), text) << bytes;

    // Minutes are the largest unit, so 3725 s gives 62 Min 5 Sec; zero seconds are dropped after
    // whole minutes.
    const std::pair<long, const char*> durations[] = {
        {0, "0 Sec"}, {59, "59 Sec"}, {60, "1 Min"}, {120, "2 Min"}, {125, "2 Min 5 Sec"}, {3725, "62 Min 5 Sec"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(m_text.Duration(seconds), text) << seconds;

    EXPECT_EQ(m_text.TimeLeft(125, 1536, 3145728), "2 Min 5 Sec (1.5 KB bis 3.00 MB kopiert)");
}

TEST_F(TransferTextTest, SentShareAndFileNumber)
{
    // 3670016 of 20971520 bytes is 17.5 %, cut to 17; an empty file counts as fully sent.
    EXPECT_EQ(m_text.Sent(3670016, 20971520), "3.50 MB von 20.00 MB gesendet (17 %)");
    EXPECT_EQ(m_text.Sent(0, 0), "0 Bytes von 0 Bytes gesendet (100 %)");
    // A file that grew while it was sent stays at its whole.
    EXPECT_EQ(m_text.Sent(5000000000, 4000000000), "4768.37 MB von 3814.70 MB gesendet (100 %)");
    EXPECT_EQ(m_text.FileNumber(2, 4), "Datei 2 von 4");
}

TEST_F(TransferTextTest, Rates)
{
    // The input is KB per second: below 1 it is shown in bytes (0.5 * 1024 = 512), below 10 with
    // two decimals.
    const std::pair<double, const char*> rates[] = {{0, "0 Byte/Sec"}, {0.5, "512 Byte/Sec"}, {0.9999, "1024 Byte/Sec"},
        {1, "1.00 KB/Sec"}, {5.25, "5.25 KB/Sec"}, {9.999, "10.00 KB/Sec"}, {10, "10 KB/Sec"}, {42.4, "42 KB/Sec"},
        {1234.5, "1234 KB/Sec"}};
    for (const auto& [rate, text] : rates)
        EXPECT_EQ(m_text.Rate(rate), text) << rate;
    // Any double has all its digits.
    const std::string endless = m_text.Rate(1e300);
    EXPECT_EQ(endless.size(), 301 + std::string(" KB/Sec").size());
    EXPECT_EQ(endless.find_first_not_of("0123456789"), 301u);
}

TEST_F(TransferTextTest, CaptionFileLineStatusAndError)
{
    EXPECT_EQ(m_text.Caption(42, "/html/feed.xml"), "42 von /html/feed.xml fertig gestellt");
    EXPECT_EQ(m_text.FileLine("/html/feed.xml", "ftp.example.org"), "/html/feed.xml bis ftp.example.org");
    EXPECT_EQ(m_text.Status(39014, "ftp.example.org"), "Löse Namen auf ftp.example.org");
    EXPECT_EQ(m_text.Status(39021, ""), "Erhalten von Datei Information");
    // The server's reply goes on a line of its own; an empty one adds no line break.
    EXPECT_EQ(m_text.Error(39031, "530 Login incorrect."),
        "Ein Fehler trat beim Verbinden zum Server auf.\n530 Login incorrect.");
    EXPECT_EQ(m_text.Error(39043, ""),
        "Das Passwort enthält einen Zeilenumbruch oder ein Nullzeichen, die der Server als Ende eines Befehls "
        "lesen würde; es wurde nichts gesendet.");
}

}  // namespace
