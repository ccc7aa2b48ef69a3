/*
 * Checks what the feed and article pages do with content the editor must carry along unharmed. One
 * test reads a podcast file, compares the names and the count on the pages with the document, then
 * switches the same pages to a plain feed. The other edits a description and looks at the exact
 * characters written back.
 */
#include "gui/support/PageFixture.h"

#include "core/feed/RssReader.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/common/LayoutSettings.h"
#include "gui/pages/FormFeedArticles.h"
#include "gui/pages/FormFeedInfo.h"
#include "gui/pages/FormFeedInfo1.h"
#include "gui/pages/FromArticles1_20.h"

#include <QLabel>
#include <QListWidget>
#include <QTextCursor>

#include <string>

namespace {

// The pages show, read-only, which elements the editor keeps without modelling them: the
// channel's by name on "Feed Info", an article's as a count on its first page.
class KeptElementsDisplayTest : public PageFixture {
protected:
    // Adds an unnamed feed, points it at the data file and reads it in place. A failed read is
    // only noted, since ASSERT cannot be used in a function that returns a value.
    CFeedDocument& ReadFixture(const std::string& name)
    {
        CFeedDocument& feed = AddFeed("");
        feed.SetFilePath(std::string(TIDEWRIGHT_TEST_DATA) + "/feed/" + name);
        EXPECT_TRUE(CRssReader::ReadFeed(feed).Accepted());
        return feed;
    }
};

TEST_F(KeptElementsDisplayTest, ChannelNamesAndArticleCountsShowOnlyWhereThereAreAny)
{
    CFeedDocument& podcast = ReadFixture("podcast-extensions.xml");
    CFormFeedInfo info(app);
    info.RefreshFromFeed();
    QListWidget* names = info.Page1()->ExtensionList();
    ASSERT_FALSE(names->isHidden());
    // The length is asserted first because the items are then fetched by index.
    ASSERT_EQ(static_cast<size_t>(names->count()), podcast.m_channel.m_extensions.Count());
    EXPECT_EQ(names->item(0)->text(), QStringLiteral("atom:link"));
    EXPECT_EQ(names->item(1)->text(), QStringLiteral("itunes:author"));

    // Clears the stored column layout before the form is built, so that it starts without one.
    CLayoutSettings::SetListColumns(QLatin1String(CFormFeedArticles::kColumnStateSection), {});
    CFormFeedArticles articles(app);
    articles.ShowArticleView(CFeedDocument::kArticles);
    QLabel* count = articles.Page1()->ExtensionsCount();
    ASSERT_FALSE(count->isHidden());
    EXPECT_EQ(count->text().toStdString(), std::to_string(podcast.m_articles.At(0).m_extensions.Count()));
    // The label itself has only the number; the element names are in its tip.
    EXPECT_TRUE(count->toolTip().contains(QStringLiteral("itunes:duration")));

    // A plain feed shows neither.
    AddFeed("Schlicht").NewArticle(CFeedDocument::kArticles);
    // These are the same widgets as above, so a refill has to hide what the podcast made visible.
    info.RefreshFromFeed();
    EXPECT_TRUE(names->isHidden());
    articles.ShowArticleView(CFeedDocument::kArticles);
    EXPECT_TRUE(count->isHidden());
}

// The description edit gives back what the document holds: a no-break space typed around stays one.
TEST_F(KeptElementsDisplayTest, ArticleDescriptionKeepsNoBreakSpacesWhenEdited)
{
    CFeedDocument& feed = AddFeed("News");
    feed.NewArticle(CFeedDocument::kArticles);
    // Qt's toPlainText() turns a no-break space into an ordinary one, so an edit that wrote that
    // text back would lose it here.
    feed.m_articles.At(0).m_description = "10\u00a0km\r\nweit";
    CLayoutSettings::SetListColumns(QLatin1String(CFormFeedArticles::kColumnStateSection), {});
    CFormFeedArticles articles(app);
    articles.ShowArticleView(CFeedDocument::kArticles);
    CDescriptionEdit* edit = articles.Page1()->DescriptionEdit();
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
    // One character at the end makes the whole text go back to the article, including the parts
    // nobody touched.
    edit->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(feed.m_articles.At(0).m_description, "10\u00a0km\r\nweit!");
}

}  // namespace
