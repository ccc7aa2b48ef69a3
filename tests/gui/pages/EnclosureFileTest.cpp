/*
 * Tests how a media file becomes the enclosure of the selected article, whether it comes from the
 * button's chooser, a drop on the address field or a direct call of TakeMediaFile. Both tests
 * point the feed at a temporary folder, show the form, select a row and take a snapshot of the
 * feed. Afterwards they compare the feed, the page's fields, the undo stack and the logged prompts
 * with what the gesture should have left. A file in the feed's folder yields a relative address,
 * one from elsewhere leaves the address alone, and one that is not audio changes nothing.
 */
#include "ArticlesFixture.h"

#include "core/feed/MediaFile.h"
#include "core/feed/PodcastFields.h"
#include "gui/pages/FormArticleEpisode.h"
#include "gui/pages/FromArticles4_20.h"
#include "support/FeedSnapshot.h"
#include "support/TestMedia.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include <filesystem>
#include <string>

namespace {

class EnclosureFileTest : public ArticlesFixture {
protected:
    // Looked up at each call by the current feed, so a feed must have been added first. Its count
    // tells how many undoable steps a gesture made.
    QUndoStack& Stack() { return *app.History().Stack(app.m_currentFeed); }

    // Drags the file onto the widget and drops it there; whether the drop was taken. The file is
    // read once the drop has ended.
    static bool Drop(QWidget* target, const std::string& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        // Sent straight to the widget, so no real drag is needed. Both events keep only a pointer
        // to the data, which therefore has to outlive them.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The reading is queued until after the drop, so it has to run here before a caller can
        // check the feed.
        QCoreApplication::processEvents();
        return enter.isAccepted() && drop.isAccepted();
    }

    // The duration is kept among the article's extensions and found through the channel's
    // namespaces, so both have to come from the same feed.
    std::string Duration(const CFeedDocument& feed, size_t row) const
    {
        return CPodcastFields::Get(
            feed.m_articles.At(row).m_extensions, feed.m_channel.m_namespaces, CPodcastFields::kDuration);
    }
};

TEST_F(EnclosureFileTest, ButtonAndDropTakeTheFileAsOneStepEach)
{
    CFeedDocument& feed = AddFeedWith({"A", "B"});
    // This folder decides what happens to the address: the MP3 lies in it, the Opus file does not.
    feed.m_location.m_folder = feeds.Path();
    const std::string mp3 = TestMedia::Make(feeds, "Folge 1.mp3", TestMedia::Tone());
    const TempFolder elsewhere;
    const std::string opus = TestMedia::Make(elsewhere, "two.opus", TestMedia::Tone());
    CFormFeedArticles& view = Show();
    view.List()->selectRow(1);
    CFromArticles4_20& page = *view.Page4();
    const FeedSnapshot before(feed);

    // The button stands right of the address and follows it in the tab order.
    EXPECT_EQ(page.UrlEdit()->nextInFocusChain(), page.MediaButton());
    EXPECT_FALSE(page.MediaButton()->accessibleName().isEmpty());

    // Answers the chooser in advance; the click below opens it and gets this path.
    prompts.SetNextPath(mp3);
    QTest::mouseClick(page.MediaButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.Log().size(), 1U);
    EXPECT_EQ(prompts.Log()[0].kind, "open");
    // The chooser starts in the folder of the feed.
    EXPECT_EQ(prompts.Log()[0].text, feeds.Path());
    EXPECT_EQ(prompts.m_lastFilters.size(), 2U);
    // A reference into the feed, so the checks after the drop read the new values through it.
    const CFeedArticle& article = feed.m_articles.At(1);
    const auto length = static_cast<int>(std::filesystem::file_size(mp3));
    // Relative to the feed's folder and percent-encoded: the blank in "Folge 1.mp3" becomes %20.
    EXPECT_EQ(article.m_enclosureUrl, "Folge%201.mp3");
    EXPECT_EQ(article.m_enclosureLength, length);
    EXPECT_EQ(article.m_enclosureType, "audio/mpeg");
    EXPECT_EQ(Duration(feed, 1), "0:00:03");
    EXPECT_EQ(page.UrlEdit()->text(), "Folge%201.mp3");
    EXPECT_EQ(page.LengthEdit()->text(), QString::number(length));
    EXPECT_EQ(page.TypeBox()->currentText(), "audio/mpeg");
    const auto* duration = qobject_cast<QLineEdit*>(view.EpisodePage()->FieldWidget(CPodcastFields::kDuration));
    ASSERT_NE(duration, nullptr);
    EXPECT_EQ(duration->text(), "0:00:03");
    // Address, length, type and duration went in as one step, so a single undo takes all of them
    // back.
    EXPECT_EQ(Stack().count(), 1);
    const FeedSnapshot taken(feed);

    // A file from elsewhere dropped on the address: the address there stays.
    EXPECT_TRUE(Drop(page.UrlEdit(), opus));
    EXPECT_EQ(article.m_enclosureUrl, "Folge%201.mp3");
    EXPECT_EQ(article.m_enclosureType, "audio/ogg");
    EXPECT_EQ(page.UrlEdit()->text(), "Folge%201.mp3");
    EXPECT_EQ(Stack().count(), 2);
    // Row 1 was selected, so neither gesture may touch row 0.
    EXPECT_EQ(feed.m_articles.At(0), before.articles[0]);

    Stack().undo();
    EXPECT_EQ(FeedSnapshot(feed), taken);
    Stack().undo();
    EXPECT_EQ(FeedSnapshot(feed), before);
    EXPECT_EQ(page.UrlEdit()->text(), "");
    EXPECT_EQ(page.TypeBox()->currentText(), "");
    EXPECT_EQ(duration->text(), "");
    // Still only the chooser: a drop from elsewhere raises no message when the article already has
    // an address.
    EXPECT_EQ(prompts.Log().size(), 1U);
}

TEST_F(EnclosureFileTest, FailuresAreReportedAndAnAddressElsewhereIsLeftToTheUser)
{
    CFeedDocument& feed = AddFeedWith({"A"});
    feed.m_location.m_folder = feeds.Path();
    const TempFolder elsewhere;
    // The name ends in .mp3 but the contents are plain text, so the extension alone must not get
    // the file accepted.
    const std::string text = elsewhere.Write("notes.mp3", "not audio\n");
    const std::string wav = TestMedia::Make(elsewhere, "tone.wav", TestMedia::Tone());
    CFormFeedArticles& view = Show();
    view.List()->selectRow(0);
    CFromArticles4_20& page = *view.Page4();
    // Only a visible widget can take the focus, which the last check looks for on this page.
    view.Tabs()->setCurrentWidget(&page);
    const FeedSnapshot before(feed);

    page.TakeMediaFile(QString::fromStdString(text));
    ASSERT_EQ(prompts.Log().size(), 1U);
    EXPECT_EQ(prompts.Log()[0].kind, "message");
    // A search from position 0 that yields 0 means "starts with": the path, a blank line, then the
    // reason. More text may follow.
    EXPECT_EQ(prompts.Log()[0].text.rfind(text + "\n\n" + app.m_context.LangText(CMediaFile::kUnknownKey), 0), 0U)
        << prompts.Log()[0].text;
    EXPECT_EQ(FeedSnapshot(feed), before);
    EXPECT_EQ(Stack().count(), 0);

    // Cancelling the chooser changes nothing either.
    QTest::mouseClick(page.MediaButton(), Qt::LeftButton);
    // No path was set for the chooser in this test, so the click ends without a file.
    EXPECT_EQ(FeedSnapshot(feed), before);

    prompts.ClearLog();
    EXPECT_TRUE(Drop(page.UrlEdit(), wav));
    // The type is taken over although no address can be formed for a file outside the feed's
    // folder.
    EXPECT_EQ(feed.m_articles.At(0).m_enclosureType, "audio/wav");
    EXPECT_EQ(feed.m_articles.At(0).m_enclosureUrl, "");
    ASSERT_EQ(prompts.Log().size(), 1U);
    EXPECT_EQ(prompts.Log()[0].text, app.m_context.LangText(CFromArticles4_20::kNotInFeedFolderKey));
    // The address is where the user goes on.
    EXPECT_EQ(page.window()->focusWidget(), page.UrlEdit());
}

}  // namespace
