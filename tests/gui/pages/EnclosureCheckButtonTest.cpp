/*
 * Runs the enclosure page's check button against a local server and looks at the outcome in four
 * places: the article, the page's fields, the undo stack and the message shown. PageFor puts one
 * article with a given address on the page, and Check clicks the button and waits until its
 * progress dialog is gone. The server is started once for the suite and shared by the tests, which
 * ask it for their addresses. A check that succeeds writes its facts as one undo step; a failed or
 * cancelled one writes nothing.
 */
#include "ArticlesFixture.h"

#include "gui/common/FeedHistory.h"
#include "gui/pages/EnclosureCheckButton.h"
#include "gui/pages/FromArticles4_20.h"
#include "support/EnclosureServer.h"
#include "support/LoopbackPort.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <cstdlib>
#include <memory>

class EnclosureCheckButtonTest : public ArticlesFixture {
protected:
    static void SetUpTestSuite()
    {
        // Keeps requests to the loopback address from going through a proxy set in the
        // environment. It has to be in place before the first request; the 1 overwrites an
        // existing value.
        setenv("no_proxy", "127.0.0.1", 1);
        s_server = std::make_unique<EnclosureServer>();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    // The enclosure page over one article with this address, a length and a type of its own.
    CFromArticles4_20& PageFor(const std::string& address)
    {
        CFeedDocument& feed = AddFeedWith({"A"});
        // Set directly, not through an undoable edit, and before Show loads the page. Length 7 and
        // type "audio/ogg" differ from what the server reports in these tests, so a value left
        // unwritten is noticed.
        feed.m_articles.At(0).m_enclosureUrl = address;
        feed.m_articles.At(0).m_enclosureLength = 7;
        feed.m_articles.At(0).m_enclosureType = "audio/ogg";
        return *Show().Page4();
    }
    // Looked up anew on each call, because every PageFor call makes another feed the current one.
    CFeedArticle& Article() const { return app.m_workspace.LiveFeed(app.m_currentFeed)->m_articles.At(0); }
    QUndoStack& Stack() { return *app.History().Stack(app.m_currentFeed); }

    // Clicks the button and waits for the check to end.
    void Check(CFromArticles4_20& page)
    {
        CEnclosureCheckButton* button = page.CheckButton();
        QTest::mouseClick(button, Qt::LeftButton);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(button->Progress(), nullptr);
        EXPECT_TRUE(button->Progress()->isVisible());
        EXPECT_FALSE(button->isEnabled()) << "one check at a time";
        // Progress() turning null marks the end of the check. qWaitFor keeps the event loop
        // running meanwhile, and the limit of ten seconds stops a hanging check from blocking the
        // suite.
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->Progress(); }, 10000));
    }

    static std::unique_ptr<EnclosureServer> s_server;
};

std::unique_ptr<EnclosureServer> EnclosureCheckButtonTest::s_server;

TEST_F(EnclosureCheckButtonTest, FactsAreWrittenAsOneStepAndToldWithTheWarnings)
{
    // The first case reports the facts alone, the second adds the warning about range requests,
    // and the third names both the first redirect and the final address. Those addresses come from
    // the running server, so told is a std::string built at run time.
    const struct {
        const char* path;
        int length;
        const char* type;
        std::string told;
    } cases[] = {
        {"/no-head.m4a", 98765, "audio/mp4",
            "Länge: 98765 Bytes\nTyp: audio/mp4\n\nWas der Server nennt, ist in den Anhang übernommen."},
        {"/plain.mp3", 2048, "audio/mpeg",
            "Länge: 2048 Bytes\nTyp: audio/mpeg\n\nDer Server beantwortet keine Bereichsanfragen – "
            "Podcast-Verzeichnisse brauchen sie.\n\nWas der Server nennt, ist in den Anhang übernommen."},
        {"/old.mp3", 12345, "audio/mpeg",
            "Länge: 12345 Bytes\nTyp: audio/mpeg\n\nDie Adresse leitet weiter auf " + s_server->Url("/moved/old.mp3")
                + "\nNach allen Weiterleitungen: " + s_server->Url("/episode.mp3")
                + "\n\nWas der Server nennt, ist in den Anhang übernommen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CFromArticles4_20& page = PageFor(s_server->Url(c.path));
        ASSERT_TRUE(page.CheckButton()->isEnabled());
        // Counted after PageFor, so that only steps pushed by the check itself make a difference.
        const int steps = Stack().count();
        prompts.ClearLog();
        Check(page);

        EXPECT_EQ(Article().m_enclosureLength, c.length);
        EXPECT_EQ(Article().m_enclosureType, c.type);
        // The page has to follow the article: the written values must appear in its fields without
        // showing the article again.
        EXPECT_EQ(page.LengthEdit()->text().toInt(), c.length);
        EXPECT_EQ(page.TypeBox()->currentText().toStdString(), c.type);
        ASSERT_EQ(prompts.Log().size(), 1u);
        EXPECT_EQ(prompts.Log()[0].kind, "message");
        EXPECT_EQ(prompts.Log()[0].text, c.told);
        EXPECT_TRUE(page.CheckButton()->isEnabled());

        // Length and type together are one step, which Undo takes back.
        ASSERT_EQ(Stack().count(), steps + 1);
        EXPECT_EQ(Stack().undoText().toStdString(), "Anhang geprüft");
        Stack().undo();
        EXPECT_EQ(Article().m_enclosureLength, 7);
        EXPECT_EQ(Article().m_enclosureType, "audio/ogg");
        EXPECT_EQ(page.LengthEdit()->text(), "7");
    }
}

TEST_F(EnclosureCheckButtonTest, AFailureWritesNothing)
{
    LoopbackPort closed;
    // The port is closed before the address is used, so the connection is refused; its number is
    // still read afterwards to build the address.
    closed.Close();
    const struct {
        std::string address;
        const char* told;
    } cases[] = {
        {s_server->Url("/missing.mp3"), "Der Server antwortet mit dem Status 404."},
        {"http://127.0.0.1:" + std::to_string(closed.Port()) + "/a.mp3", "Der Server nimmt keine Verbindung an.\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        CFromArticles4_20& page = PageFor(c.address);
        prompts.ClearLog();
        Check(page);
        EXPECT_EQ(Article().m_enclosureLength, 7);
        EXPECT_EQ(Article().m_enclosureType, "audio/ogg");
        // Even a step that changed nothing would be wrong here, as it would give the user
        // something empty to undo.
        EXPECT_EQ(Stack().count(), 0);
        ASSERT_EQ(prompts.Log().size(), 1u);
        // A failure of the connection adds libcurl's account.
        EXPECT_TRUE(prompts.Log()[0].text.starts_with(c.told)) << prompts.Log()[0].text;
    }
}

TEST_F(EnclosureCheckButtonTest, CancelEndsTheCheckAndLeavesTheArticle)
{
    LoopbackPort silent(1);
    // The address must keep the check running past the wait below; if it ended sooner, Progress()
    // would be null when the button is looked up.
    CFromArticles4_20& page = PageFor("http://127.0.0.1:" + std::to_string(silent.Port()) + "/a.mp3");
    CEnclosureCheckButton* button = page.CheckButton();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(button->Progress(), nullptr);
    QTest::qWait(200);
    QTest::mouseClick(button->Progress()->findChild<QPushButton*>(), Qt::LeftButton);
    // Cancelling has to end the check within three seconds, without waiting for the connection to
    // time out.
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->Progress(); }, 3000));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(Article().m_enclosureLength, 7);
    EXPECT_EQ(Stack().count(), 0);
    // The user ended the check, so no message follows.
    EXPECT_TRUE(prompts.Log().empty());
}

TEST_F(EnclosureCheckButtonTest, EnabledForWebAddressesOfAnArticleOnly)
{
    CFromArticles4_20& page = PageFor("");
    CEnclosureCheckButton* button = page.CheckButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), "Prüfen");
    const struct {
        // The scheme decides, in either case and with blanks around the address ignored. An
        // address without a scheme does not count, while a missing file extension does no harm.
        const char* typed;
        bool enabled;
    } addresses[] = {{"ftp://example.org/a.mp3", false}, {" HTTPS://example.org/a.mp3 ", true},
        {"example.org/a.mp3", false}, {"http://example.org/a", true}};
    for (const auto& address : addresses) {
        page.UrlEdit()->selectAll();
        QTest::keyClicks(page.UrlEdit(), address.typed);
        EXPECT_EQ(button->isEnabled(), address.enabled) << address.typed;
    }
    // The address is typed, then Tab reaches "Datei..." and this button.
    page.UrlEdit()->setFocus();
    EXPECT_EQ(page.UrlEdit()->nextInFocusChain(), page.MediaButton());
    EXPECT_EQ(page.MediaButton()->nextInFocusChain(), button);

    // Without an article the page's fields are off, and the button with them.
    AddFeedWith({});
    // The view is reused, so page and button still refer to live widgets, now over a feed without
    // articles.
    Show();
    EXPECT_FALSE(page.UrlEdit()->isEnabled());
    EXPECT_FALSE(button->isEnabled());
}
