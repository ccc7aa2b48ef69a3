#include "gui/common/QtPrompts.h"
#include "core/app/AppContext.h"
#include "gui/support/UnattendedPrompts.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

TEST(QtPromptsTest, FiltersBecomeQtPatterns)
{
    EXPECT_EQ(
        CQtPrompts::QtFilter({{"RSS Dateien (*.rss,*.xml,*.rdf)", "*.rss;*.xml;*.rdf"}, {"Alle Dateien (*.*)", "*.*"}}),
        QStringLiteral("RSS Dateien (*.rss *.xml *.rdf);;Alle Dateien (*.*)"));
    EXPECT_EQ(CQtPrompts::QtFilter({{"Vorlagen", "*.html"}}), QStringLiteral("Vorlagen (*.html)"));
}

// The prompts the tests drive the program with: nothing is shown and nothing is confirmed but a
// preset file to open.
TEST(QtPromptsTest, UnattendedAnswersWithoutWindows)
{
    TempFolder folder;
    const std::string feed = folder.Write("news.xml", "<rss/>");
    CAppContext context;
    UnattendedPrompts prompts(context);
    EXPECT_EQ(prompts.AskYesNo("?"), IPrompts::No);
    EXPECT_EQ(prompts.AskYesNoCancel("?"), IPrompts::Cancel);
    EXPECT_EQ(prompts.AskSaveFeed("?", false).result, IPrompts::Cancel);
    int askOnExit = 1;
    EXPECT_EQ(prompts.AskOnExit("?", askOnExit), IPrompts::Cancel);
    EXPECT_EQ(askOnExit, 1);
    EXPECT_EQ(prompts.ChooseOpenFile({}, feed), feed);
    EXPECT_EQ(prompts.ChooseOpenFiles({}, feed), std::vector<std::string> {feed});
    EXPECT_EQ(prompts.ChooseOpenFile({}, folder.Path()), "");
    EXPECT_EQ(prompts.ChooseOpenFile({}, folder.Path() + "missing.xml"), "");
    EXPECT_EQ(prompts.ChooseSaveFile({}, folder.Path(), "news.xml"), "");
    EXPECT_EQ(prompts.ChooseFolder("t", folder.Path()), "");
    unsigned long colour = 0;
    EXPECT_FALSE(prompts.ChooseColour(colour));
    prompts.Message("done");
}

// A waiting question returns only when the prompts are abandoned. From then on no box appears
// (one would block here) and every prompt answers at once as cancelled.
TEST(QtPromptsTest, AbandonedPromptsAnswerAtOnceAsCancelled)
{
    TempFolder folder;
    const std::string feed = folder.Write("news.xml", "<rss/>");
    CAppContext context;
    UnattendedPrompts waiting(context);
    waiting.SetQuestionsWait(true);
    QTimer::singleShot(20, [&] { waiting.Abandon(); });
    EXPECT_EQ(waiting.AskYesNoCancel("?"), IPrompts::Cancel);
    EXPECT_TRUE(waiting.Abandoned());

    CQtPrompts prompts(context);
    prompts.Abandon();
    EXPECT_EQ(prompts.AskYesNo("?"), IPrompts::No);
    EXPECT_EQ(prompts.AskYesNoCancel("?"), IPrompts::Cancel);
    EXPECT_EQ(prompts.ChooseOpenFile({}, feed), "");
    EXPECT_TRUE(prompts.ChooseOpenFiles({}, feed).empty());
    prompts.Message("never shown");
}

// Feed titles go into questions: one that looks like markup is shown as it is.
TEST(QtPromptsTest, QuestionsShowFeedTextsAsTheyAre)
{
    CAppContext context;
    CQtPrompts prompts(context);
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            shown = box->text();
            box->done(QMessageBox::Yes);
        }
    });
    answer.start(10);
    EXPECT_EQ(prompts.AskYesNo("Der Feed \"Script <i>test</i>\" wurde verändert."), IPrompts::Yes);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QStringLiteral("Der Feed \"Script <i>test</i>\" wurde verändert."));
}
