/*
 * Checks that typed and composed input is reduced to digits, while pasted or preset text is kept
 * whole and stays editable.
 */
#include "gui/common/DigitEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

TEST(DigitEditTest, KeyboardTypesDigitsOnlyPasteAndStoredTextStayEditable)
{
    CDigitEdit edit;
    // The last character is a superscript two, which counts as a number in Unicode but isn't a
    // decimal digit, so it is dropped too.
    QTest::keyClicks(&edit, QStringLiteral("1a-2 3\xB2"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));

    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("4x5"));
    QApplication::sendEvent(&edit, &composed);
    EXPECT_EQ(edit.text(), QStringLiteral("12345"));

    QApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12345-5"));

    // A text that came from the document can still be shortened and added to.
    edit.setText(QStringLiteral("abc"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab9"));
}
