/*
 * Tests the preview dialog by letting the web engine load real files and then reading the
 * resulting page. The fixture gives the program a temporary folder holding copies of the built
 * templates plus two of its own, and the dialog offers the feed itself first, then the usable
 * templates. Each test connects to the page's load signal before showing the dialog, waits for a
 * successful load, and reads the document through Script. The first test also puts addresses of a
 * recording server into an article, so that the requested paths tell which parts of the feed's
 * markup took effect.
 */
#include "gui/support/PageFixture.h"
#include "gui/support/RequestRecorder.h"

#include "core/feed/RssWriter.h"
#include "core/publish/TemplateExport.h"
#include "gui/web/DlgPreview.h"

#include <QComboBox>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Upper limit in milliseconds for each wait here. A wait ends as soon as its condition holds, so a
// large value costs time only when something fails.
constexpr int kWaitMs = 20000;

// Runs a script in the program's own world, which page scripts can't reach, and waits for it.
QVariant Script(QWebEnginePage* page, const QString& script)
{
    // runJavaScript returns at once and hands over the value later, so the flag is polled while
    // qWaitFor keeps the event loop running. After a timeout the caller gets an invalid QVariant.
    QVariant result;
    bool done = false;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, kWaitMs) ? result : QVariant();
}

// Keeps the program folder in a temporary directory, so that templates can be added without
// touching the built ones.
class DlgPreviewTest : public PageFixture {
protected:
    DlgPreviewTest()
    {
        // Set here, before a test builds its dialog, because the styles the dialog offers depend
        // on the templates in this folder.
        app.m_context.m_programFolder = program.Path();
        for (const auto& entry : fs::directory_iterator(TIDEWRIGHT_BIN_DIR "/templates"))
            program.Write("templates/" + entry.path().filename().string(), TempFolder::Read(entry.path().string()));
        // The file's base name becomes the entry in the style list, and its first line has a known
        // result once the feed's title and link are filled in.
        program.Write("templates/Meine.txt", "#FeedTitle# #FeedLink#\n#ArticleBegin#- #ArticleTitle#\n#ArticleEnd#");
        // An empty template isn't offered as a style: the list expected below has Meine but no
        // leer.
        program.Write("templates/leer.html", "");
    }

    // Returned as a set, since directory order isn't fixed. The iterator throws when the folder is
    // missing, so this is for use while a dialog has its files there.
    std::set<std::string> TmpFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(userData.Path() + "tmp"))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder program;
};

TEST_F(DlgPreviewTest, ShowsEveryStyleRunsNoFeedScriptAndRemovesItsFiles)
{
    RequestRecorder server;
    CFeedDocument& feed = AddFeed("Hafen");
    feed.m_location.m_folder = feeds.Path();
    feed.m_location.m_fileName = "hafen.xml";
    feed.m_channel.m_link = "http://example.org/";
    feed.m_channel.m_styleType = "text/xsl";
    feed.m_channel.m_styleHref = "style.xsl";
    // The feed names this sheet by a relative address. The heading's id lets the test tell the
    // transformed page from the plain XML.
    feeds.Write("style.xsl",
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><html><body><h1 id=\"xsl\"><xsl:value-of select=\"rss/channel/title\"/></h1>"
        "<xsl:for-each select=\"rss/channel/item\"><p><xsl:value-of select=\"title\"/></p></xsl:for-each>"
        "</body></html></xsl:template></xsl:stylesheet>");
    feed.NewArticle(CFeedDocument::kArticles);
    CFeedArticle& article = feed.m_articles.At(0);
    article.m_title = "Ankunft";
    // Each element gets a path of its own, so a request names the element that caused it. The
    // handler and the script also leave a mark on the body, which shows that they ran even without
    // a request.
    article.m_description =
        QStringLiteral("<img src=x onerror=\"document.body.dataset.ran='handler';new Image().src='%1'\">"
                       "<script>document.body.dataset.ran='script';new Image().src='%2'</script>"
                       "<link rel=\"stylesheet\" href=\"%3\"><iframe src=\"%4\"></iframe>"
                       "<meta http-equiv=\"refresh\" content=\"0;url=%5\"><img src=\"%6\">")
            .arg(server.Url(QStringLiteral("/handler")), server.Url(QStringLiteral("/script")),
                server.Url(QStringLiteral("/style.css")), server.Url(QStringLiteral("/frame")),
                server.Url(QStringLiteral("/refresh")), server.Url(QStringLiteral("/picture.gif")))
            .toStdString();
    // The file on disk keeps the titles Hafen and Ankunft. Finding the later ones in a page proves
    // that the preview didn't read this file.
    ASSERT_EQ(CRssWriter::WriteFeed(feed), 1);
    // Not saved: every style shows the feed as it is in memory.
    feed.m_channel.m_title = "Hafen neu";
    article.m_title = "Ankunft neu";
    feed.m_changed = 1;

    CDlgPreview dialog(app, feed);
    QWebEnginePage* page = dialog.Browser()->page();
    // Shown: a load of the style's file finished since the last action. Refused navigations (the
    // description's refresh) end in failed loads of their own.
    QList<QUrl> loaded;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) {
        if (ok)
            loaded << page->url();
    });
    // Style 0 is the feed's own XML; the templates follow from 1.
    auto shows = [&](int style) {
        return QTest::qWaitFor([&] { return loaded.contains(QUrl::fromLocalFile(dialog.StylePath(style))); }, kWaitMs);
    };
    dialog.show();
    QComboBox* styles = dialog.StyleList();
    QStringList names;
    for (int i = 0; i < styles->count(); ++i)
        names << styles->itemText(i);
    EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(), "XML|CSV Datei|HTML Tabelle|HTML Webseite|Meine|Text Datei");
    EXPECT_EQ(TmpFiles().size(), 6u) << "the feed and five templates";

    styles->setFocus();
    for (int i = 0; i < styles->count(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // Opening the dialog already shows entry 0, so the key is pressed from entry 1 on. The
        // list is cleared first, or an earlier load could satisfy the wait.
        if (i > 0) {
            loaded.clear();
            QTest::keyClick(styles, Qt::Key_Down);
        }
        ASSERT_TRUE(shows(i)) << page->url().toString().toStdString();
        const QString text = Script(page, QStringLiteral("document.documentElement.textContent")).toString();
        EXPECT_TRUE(text.contains(QStringLiteral("Ankunft neu"))) << text.toStdString();
        if (i == 0) {
            // The feed's style sheet, beside the feed file, still applies to the copy.
            EXPECT_EQ(Script(page, QStringLiteral("document.getElementById('xsl').textContent")).toString(),
                QStringLiteral("Hafen neu"));
        } else {
            // What the export writes.
            const std::string exported = program.Path() + "export";
            // The feed takes the first place in the style list, so list entry i is file entry i -
            // 1: Meine, at 4, is Entries()[3].
            ASSERT_EQ(CTemplateExport::Export(feed,
                          program.Path() + "templates/" + dialog.Files().Entries()[i - 1].m_templateFileName, exported),
                CTemplateExport::kExported);
            EXPECT_EQ(TempFolder::Read(dialog.StylePath(i).toStdString()), TempFolder::Read(exported));
        }
        if (names[i] == QStringLiteral("Meine")) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("Hafen neu http://example.org/"))) << text.toStdString();
        }
        // Script worlds share one document, so a mark left by the feed's code would be visible
        // here.
        EXPECT_EQ(
            Script(page, QStringLiteral("document.body ? document.body.dataset.ran || '' : ''")).toString(), QString());
    }
    // A set, because more than one style may request the same address.
    std::set<std::string> fetched;
    for (const QString& path : server.paths)
        fetched.insert(path.toStdString());
    // The templates write the descriptions sanitised: the picture stays, the style sheet goes.
    EXPECT_EQ(fetched, std::set<std::string> {"/picture.gif"});

    // The loop ended at entry 5, Text Datei, so one step back is entry 4, Meine.
    loaded.clear();
    QTest::mouseClick(dialog.BrowserButton(CDlgPreview::kBackId), Qt::LeftButton);
    EXPECT_TRUE(shows(4));

    // OK removes the whole tmp folder. The feed still counts as changed, since previewing it saved
    // nothing.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(userData.Path() + "tmp"));
    EXPECT_EQ(feed.m_changed, 1);
}

TEST_F(DlgPreviewTest, AFeedNeverSavedShowsWhatItHolds)
{
    // The ampersand checks the escaping: the page's text must show it as typed, neither breaking
    // the XML nor appearing as an entity.
    CFeedDocument& feed = AddFeed("Neu & ungespeichert");
    feed.NewArticle(CFeedDocument::kArticles);
    feed.m_articles.At(0).m_title = "Erster Artikel";
    ASSERT_FALSE(fs::exists(feed.FilePath()));

    CDlgPreview dialog(app, feed);
    QWebEnginePage* page = dialog.Browser()->page();
    bool shown = false;
    // Once set, the flag stays set, so a failed load that follows can't undo it.
    QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) { shown = shown || ok; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, kWaitMs));
    EXPECT_EQ(page->url(), QUrl::fromLocalFile(dialog.StylePath(0)));
    const QString text = Script(page, QStringLiteral("document.documentElement.textContent")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Neu & ungespeichert"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Erster Artikel"))) << text.toStdString();
}

}  // namespace
