/*
 * Checks that the description editor returns its text unchanged except for line breaks, and how it
 * treats Enter, Shift+Enter and Tab.
 */
#include "gui/common/DescriptionEdit.h"

#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>

TEST(DescriptionEditTest, GivesBackWhatItWasGivenWithLineBreaksAsCrLf)
{
    const std::pair<std::string, std::string> cases[] = {
        {"one\r\ntwo", "one\r\ntwo"},
        {"one\ntwo", "one\r\ntwo"},
        {"trailing\r\n", "trailing\r\n"},
        {"\xC2\xA0no-break\tspace", "\xC2\xA0no-break\tspace"},
        {"", ""},
    };
    // One editor serves all rows, so the empty last row also shows that earlier text is replaced.
    CDescriptionEdit edit;
    for (const auto& [given, back] : cases) {
        edit.SetText(given);
        EXPECT_EQ(edit.Text(), back) << given;
    }
}

TEST(DescriptionEditTest, EnterAndShiftEnterMakeLinesTabMovesOn)
{
    CDescriptionEdit edit;
    EXPECT_TRUE(edit.tabChangesFocus());
    edit.SetText("a");
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("b"));
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&edit, QStringLiteral("c"));
    EXPECT_EQ(edit.Text(), "a\r\nb\r\nc");
    // Shift+Enter normally adds a line separator inside a block; three blocks show that it starts
    // a new one here.
    EXPECT_EQ(edit.blockCount(), 3);
}
