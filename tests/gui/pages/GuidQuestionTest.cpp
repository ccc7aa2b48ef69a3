#include "ArticlesFixture.h"

#include "core/app/MasterConfig.h"
#include "gui/pages/FromArticles2_20.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

// The question before the GUID of an article of the saved file changes: asked once when the
// field is left, never at each keystroke, not for articles new since the save, not when the
// GUID goes back to the saved one, and no more once its box was ticked.
class GuidQuestionTest : public ArticlesFixture {
protected:
    // A feed whose two articles, "saved" with GUIDs g-0 and g-1, are in its file.
    CFeedDocument& SavedFeed()
    {
        CFeedDocument& feed = AddFeedWith({"A", "B"});
        feed.m_articles.At(0).m_guid = "g-0";
        feed.m_articles.At(1).m_guid = "g-1";
        feed.RememberSavedGuids(CFeedDocument::kArticles);
        return feed;
    }
    QLineEdit* Guid() const { return m_view->Page2()->GuidEdit(); }
    // Types the text over the field and leaves it with Enter.
    void TypeGuid(const QString& text)
    {
        Guid()->setFocus();
        Guid()->selectAll();
        QTest::keyClicks(Guid(), text);
        QTest::keyClick(Guid(), Qt::Key_Return);
    }
    size_t Questions() const
    {
        size_t count = 0;
        for (const auto& asked : prompts.Log())
            count += asked.kind == "yesnobox" ? 1 : 0;
        return count;
    }
};

TEST_F(GuidQuestionTest, NoKeepsTheSavedGuidAndYesChangesIt)
{
    CFeedDocument& feed = SavedFeed();
    Show();
    TypeGuid("neu");
    ASSERT_EQ(Questions(), 1u);
    EXPECT_EQ(prompts.Log().back().text, app.m_context.LangText(CFromArticles2_20::kGuidQuestionKey));
    EXPECT_EQ(prompts.Log().back().detail, "Nicht mehr fragen");
    EXPECT_EQ(feed.m_articles.At(0).m_guid, "g-0");
    EXPECT_EQ(Guid()->text(), "g-0");
    EXPECT_EQ(feed.m_changed, 0);

    prompts.SetNextBoxAnswer(IPrompts::Yes);
    TypeGuid("neu");
    EXPECT_EQ(Questions(), 2u);
    EXPECT_EQ(feed.m_articles.At(0).m_guid, "neu");
    EXPECT_EQ(app.m_config.m_askGuidChange, 1);

    // Changed already: typing on asks nothing, nor does going back to the saved GUID.
    TypeGuid("neuer");
    EXPECT_EQ(feed.m_articles.At(0).m_guid, "neuer");
    TypeGuid("g-0");
    EXPECT_EQ(feed.m_articles.At(0).m_guid, "g-0");
    EXPECT_EQ(Questions(), 2u);
}

TEST_F(GuidQuestionTest, TheNewGuidButtonAsksToo)
{
    CFeedDocument& feed = SavedFeed();
    CFormFeedArticles& view = Show();
    QTest::mouseClick(view.Page2()->NewGuidButton(), Qt::LeftButton);
    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ(feed.m_articles.At(0).m_guid, "g-0");
    prompts.SetNextBoxAnswer(IPrompts::Yes);
    QTest::mouseClick(view.Page2()->NewGuidButton(), Qt::LeftButton);
    EXPECT_NE(feed.m_articles.At(0).m_guid, "g-0");
    EXPECT_EQ(feed.m_articles.At(0).m_isPermaLink, 0);
}

TEST_F(GuidQuestionTest, DontAskAgainTurnsTheQuestionOff)
{
    CFeedDocument& feed = SavedFeed();
    CFormFeedArticles& view = Show();
    prompts.SetNextBoxAnswer(IPrompts::Yes, true);
    TypeGuid("x");
    EXPECT_EQ(app.m_config.m_askGuidChange, 0);
    view.List()->selectRow(1);
    TypeGuid("y");
    EXPECT_EQ(feed.m_articles.At(1).m_guid, "y");
    EXPECT_EQ(Questions(), 1u);
}

TEST_F(GuidQuestionTest, ArticlesNewSinceTheSaveChangeWithoutAQuestionAsTheyAreTyped)
{
    CFeedDocument& feed = SavedFeed();
    CFormFeedArticles& view = Show();
    view.NewArticle();
    ASSERT_EQ(feed.m_articles.Count(), 3u);
    Guid()->setFocus();
    Guid()->selectAll();
    QTest::keyClicks(Guid(), "ab");
    EXPECT_EQ(feed.m_articles.At(0).m_guid, "ab");
    QTest::keyClick(Guid(), Qt::Key_Return);
    EXPECT_EQ(Questions(), 0u);

    // Typing into a saved article's GUID writes nothing until the field is left.
    view.List()->selectRow(1);
    Guid()->setFocus();
    QTest::keyClicks(Guid(), "z");
    EXPECT_EQ(feed.m_articles.At(1).m_guid, "g-0");
    EXPECT_EQ(Questions(), 0u);
}
