/*
 * Checks the prompt texts for unsaved feeds and the two dialogs that ask the user before saving or
 * quitting. The text tests call the formatting functions directly and compare whole UTF-8 strings.
 * The dialog tests build a dialog on a fresh application context, show it without a modal loop,
 * find its controls by id and click them with simulated mouse events. What the user chose is then
 * read back from the dialog's answer, its result code or the setting it was given.
 */
#include "core/app/AppContext.h"
#include "core/app/FeedPromptText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/workspace/DlgAskOnExit.h"
#include "gui/workspace/DlgSaveFeed.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives back the first child of type T with this id. A wrong id and a control of another type both
// end in null, so tests that use the pointer more than once assert it first.
template <typename T> T* Control(QWidget& dialog, int id)
{
    for (T* widget : dialog.findChildren<T*>()) {
        if (ControlId(widget) == id)
            return widget;
    }
    return nullptr;
}

// Appends the whole string count times, so a character of several bytes counts as one: Repeat("ä",
// 35) is 70 bytes long.
std::string Repeat(const std::string& character, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += character;
    return text;
}

}  // namespace

// The limit counts characters, not bytes. At 36 characters the title becomes 32 plus three dots,
// which is 35 again. The cases with "€" and the emoji put a character of several bytes on either
// side of the cut: "€" is the 32nd character and stays whole, the emoji is the 33rd and goes
// whole.
TEST(FeedPromptTextTest, TitlesLongerThan35CharactersAreCutToTheirFirst32)
{
    const struct {
        std::string title;
        std::string shown;
    } cases[] = {
        {Repeat("a", 35), Repeat("a", 35)},
        {Repeat("a", 36), Repeat("a", 32) + "..."},
        {Repeat("ä", 35), Repeat("ä", 35)},  // 70 bytes, 35 characters: whole
        {Repeat("ä", 36), Repeat("ä", 32) + "..."},
        {Repeat("a", 31) + "€" + Repeat("b", 10), Repeat("a", 31) + "€..."},
        {Repeat("a", 31) + "b😀" + Repeat("c", 10), Repeat("a", 31) + "b..."},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CFeedPromptText::CutTitle(c.title), c.shown);
    }
}

// The title in the message passes through the same cut: 40 letters come out as 32 and three dots.
// The error message joins folder and file name as they are, so the folder has to bring its own
// closing slash.
TEST(FeedPromptTextTest, MessagesUseTheFixedFormats)
{
    CAppContext context;
    EXPECT_EQ(
        CFeedPromptText::ChangeMessage(context, "News", "Frage ?"), "Der Feed \"News\" wurde verändert.\n\nFrage ?");
    EXPECT_EQ(CFeedPromptText::ChangeMessage(context, Repeat("x", 40), "Q"),
        "Der Feed \"" + Repeat("x", 32) + "...\" wurde verändert.\n\nQ");
    EXPECT_EQ(CFeedPromptText::SaveErrorMessage(context, "/feeds/", "News.xml"),
        "Fehler beim Speichern von :\n\n/feeds/News.xml");
}

// The tick is reported with Ja and Nein alike, but not with Abbrechen: the last case ticks the box
// and still expects forAll 0. A caller can therefore tell Nein from Abbrechen by the result alone,
// since save is 0 in both.
TEST(SaveFeedDialogTest, ButtonsSetTheAnswerAndTheBoxHoldsForAll)
{
    CAppContext context;
    const struct {
        int button;
        bool tick;
        IPrompts::Answer result;
        int forAll;
        int save;
    } cases[] = {
        {CDlgSaveFeed::kYesId, false, IPrompts::Ok, 0, 1},
        {CDlgSaveFeed::kYesId, true, IPrompts::Ok, 1, 1},
        {CDlgSaveFeed::kNoId, true, IPrompts::Ok, 1, 0},
        {CDlgSaveFeed::kNoId, false, IPrompts::Ok, 0, 0},
        {CDlgSaveFeed::kCancelId, true, IPrompts::Cancel, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.tick ? " ticked" : ""));
        // A new dialog for each case, so that no tick or answer is carried over from the one
        // before.
        CDlgSaveFeed dialog(context);
        dialog.m_message = "Der Feed \"A\" wurde verändert.";
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Feed(s) speichern"));
        QLabel* message = Control<QLabel>(dialog, CDlgSaveFeed::kMessageId);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), QStringLiteral("Der Feed \"A\" wurde verändert."));
        QCheckBox* forAll = Control<QCheckBox>(dialog, CDlgSaveFeed::kForAllId);
        ASSERT_NE(forAll, nullptr);
        EXPECT_EQ(forAll->text(), QStringLiteral("Aktion für alle Feeds durchführen"));
        EXPECT_TRUE(forAll->isEnabled());
        if (c.tick)
            QTest::mouseClick(forAll, Qt::LeftButton);
        QPushButton* button = Control<QPushButton>(dialog, c.button);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);

        // A click on any of the three buttons closes the dialog, and the answer can still be read
        // afterwards.
        EXPECT_FALSE(dialog.isVisible());
        const IPrompts::SaveFeedAnswer answer = dialog.Answer();
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.forAll, c.forAll);
        EXPECT_EQ(answer.save, c.save);
    }
}

// A QLabel left to itself guesses whether its text is rich text and would show "test" in italics.
// As text() gives back the same string either way, the format has to be checked as well.
TEST(SaveFeedDialogTest, ATitleThatLooksLikeMarkupIsShownAsItIs)
{
    CAppContext context;
    CDlgSaveFeed dialog(context);
    dialog.m_message = "Der Feed \"Script <i>test</i>\" wurde verändert.";
    dialog.show();
    QLabel* message = Control<QLabel>(dialog, CDlgSaveFeed::kMessageId);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(message->text(), QStringLiteral("Der Feed \"Script <i>test</i>\" wurde verändert."));
}

// With one feed there is nothing for "all" to apply to, so the box is shown but can't be ticked.
TEST(SaveFeedDialogTest, SingleModeDisablesTheBox)
{
    CAppContext context;
    CDlgSaveFeed dialog(context);
    dialog.m_single = 1;
    dialog.show();
    EXPECT_FALSE(Control<QCheckBox>(dialog, CDlgSaveFeed::kForAllId)->isEnabled());
    EXPECT_EQ(Control<QPushButton>(dialog, CDlgSaveFeed::kYesId)->text(), QStringLiteral("Ja"));
    EXPECT_EQ(Control<QPushButton>(dialog, CDlgSaveFeed::kNoId)->text(), QStringLiteral("Nein"));
    EXPECT_EQ(Control<QPushButton>(dialog, CDlgSaveFeed::kCancelId)->text(), QStringLiteral("Abbrechen"));
    // Escape is Abbrechen.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.Answer().result, IPrompts::Cancel);
}

// The dialog works on the caller's variable itself. The box means "don't ask", so its state is the
// reverse of the setting: ticked gives 0, unticked gives 1.
TEST(AskOnExitDialogTest, TheBoxChangesTheSettingAtOnceWhicheverButtonFollows)
{
    CAppContext context;
    int askOnExit = 1;
    CDlgAskOnExit dialog(context, askOnExit);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tidewright"));
    EXPECT_EQ(Control<QLabel>(dialog, CDlgAskOnExit::kMessageId)->text(),
        QStringLiteral("Wollen Sie Tidewright wirklich Beenden ?"));
    QCheckBox* dontAsk = Control<QCheckBox>(dialog, CDlgAskOnExit::kDontAskId);
    ASSERT_NE(dontAsk, nullptr);
    EXPECT_EQ(dontAsk->text(), QStringLiteral("Nächstes mal nicht mehr nachfragen"));

    QTest::mouseClick(dontAsk, Qt::LeftButton);
    EXPECT_EQ(askOnExit, 0);
    QTest::mouseClick(dontAsk, Qt::LeftButton);
    EXPECT_EQ(askOnExit, 1);
    // The third click leaves the box ticked. Nein then rejects the dialog but doesn't undo the
    // setting, which stays 0.
    QTest::mouseClick(dontAsk, Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(dialog, CDlgAskOnExit::kNoId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(askOnExit, 0);

    CDlgAskOnExit again(context, askOnExit);
    again.show();
    QTest::mouseClick(Control<QPushButton>(again, CDlgAskOnExit::kYesId), Qt::LeftButton);
    EXPECT_EQ(again.result(), QDialog::Accepted);
}
