#include "gui/support/PageFixture.h"
#include "gui/support/RequestRecorder.h"

#include "core/feed/RssWriter.h"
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

constexpr int kWaitMs = 20000;

// Runs a script in the program's own world, which page scripts can't reach, and waits for it.
QVariant Script(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, kWaitMs) ? result : QVariant();
}

class DlgPreviewTest : public PageFixture {
protected:
    DlgPreviewTest()
    {
        app.m_context.m_programFolder = program.Path();
        for (const auto& entry : fs::directory_iterator(TIDEWRIGHT_BIN_DIR "/templates"))
            program.Write("templates/" + entry.path().filename().string(), TempFolder::Read(entry.path().string()));
        program.Write("templates/Meine.txt", "#FeedTitle# #FeedLink#\n#ArticleBegin#- #ArticleTitle#\n#ArticleEnd#");
        program.Write("templates/leer.html", "");
    }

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
    feeds.Write("style.xsl",
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><html><body><h1 id=\"xsl\"><xsl:value-of select=\"rss/channel/title\"/></h1>"
        "<xsl:for-each select=\"rss/channel/item\"><p><xsl:value-of select=\"title\"/></p></xsl:for-each>"
        "</body></html></xsl:template></xsl:stylesheet>");
    feed.NewArticle(CFeedDocument::kArticles);
    CFeedArticle& article = feed.m_articles.At(0);
    article.m_title = "Ankunft";
    article.m_description =
        QStringLiteral("<img src=x onerror=\"document.body.dataset.ran='handler';new Image().src='%1'\">"
                       "<script>document.body.dataset.ran='script';new Image().src='%2'</script>"
                       "<link rel=\"stylesheet\" href=\"%3\"><iframe src=\"%4\"></iframe>"
                       "<meta http-equiv=\"refresh\" content=\"0;url=%5\"><img src=\"%6\">")
            .arg(server.Url(QStringLiteral("/handler")), server.Url(QStringLiteral("/script")),
                server.Url(QStringLiteral("/style.css")), server.Url(QStringLiteral("/frame")),
                server.Url(QStringLiteral("/refresh")), server.Url(QStringLiteral("/picture.gif")))
            .toStdString();
    ASSERT_EQ(CRssWriter::WriteFeed(feed), 1);
    // Not saved: the feed file shows the old title, the templates the new one.
    feed.m_channel.m_title = "Hafen neu";
    article.m_title = "Ankunft neu";

    CDlgPreview dialog(app, feed);
    QWebEnginePage* page = dialog.Browser()->page();
    // Shown: a load of the style's file finished since the last action. Refused navigations (the
    // description's refresh) end in failed loads of their own.
    QList<QUrl> loaded;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) {
        if (ok)
            loaded << page->url();
    });
    auto shows = [&](int style) {
        return QTest::qWaitFor([&] { return loaded.contains(QUrl::fromLocalFile(dialog.StylePath(style))); }, kWaitMs);
    };
    dialog.show();
    QComboBox* styles = dialog.StyleList();
    QStringList names;
    for (int i = 0; i < styles->count(); ++i)
        names << styles->itemText(i);
    EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(), "XML|CSV Datei|HTML Tabelle|HTML Webseite|Meine|Text Datei");
    EXPECT_EQ(TmpFiles().size(), 5u);

    styles->setFocus();
    for (int i = 0; i < styles->count(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        if (i > 0) {
            loaded.clear();
            QTest::keyClick(styles, Qt::Key_Down);
        }
        ASSERT_TRUE(shows(i)) << page->url().toString().toStdString();
        const QString text = Script(page, QStringLiteral("document.documentElement.textContent")).toString();
        EXPECT_TRUE(text.contains(QStringLiteral("Ankunft"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Ankunft neu")), i > 0) << text.toStdString();
        // The reduced filling leaves the link as written.
        if (names[i] == QStringLiteral("Meine")) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("Hafen neu #FeedLink#"))) << text.toStdString();
        }
        EXPECT_EQ(
            Script(page, QStringLiteral("document.body ? document.body.dataset.ran || '' : ''")).toString(), QString());
    }
    std::set<std::string> fetched;
    for (const QString& path : server.paths)
        fetched.insert(path.toStdString());
    EXPECT_EQ(fetched, (std::set<std::string> {"/style.css", "/picture.gif"}));

    loaded.clear();
    QTest::mouseClick(dialog.BrowserButton(CDlgPreview::kBackId), Qt::LeftButton);
    EXPECT_TRUE(shows(4));

    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(userData.Path() + "tmp"));
}

}  // namespace
