/*
 * Tests the welcome page at two levels. The first three tests build the HTML directly from a
 * template and the application context, without a view, and check how texts, links and font
 * settings replace the markers. The last one shows the page in a real view, clicks a link and
 * changes the language; its helpers turn the engine's asynchronous answers into plain return
 * values. The context refers to the language table by a bare pointer, so a test that loads another
 * table has to set that pointer again before a page is built.
 */
#include "gui/support/AppFixture.h"
#include "gui/support/UrlRecorder.h"

#include "core/app/LanguageTable.h"
#include "gui/web/FormWelcome.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Joins the two static steps, loading the template and filling it, so no view and no web engine
// are needed.
QString Page(const CAppContext& context)
{
    return CFormWelcome::BuildPageHtml(CFormWelcome::LoadTemplate(), context);
}

// The document the view shows, as the web engine serialises it.
QString ShownHtml(CFormWelcome& view)
{
    // toHtml answers through a callback, so the event loop has to run until the flag is set. An
    // empty string means that no answer came within ten seconds.
    QString html;
    bool done = false;
    view.Browser()->page()->toHtml([&](const QString& text) {
        html = text;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 10000) ? html : QString();
}

// The middle of the page's n-th link, in the view's coordinates.
QPoint LinkCentre(CFormWelcome& view, int n)
{
    // n counts from 0. The script runs in the application world because the view turns JavaScript
    // off, a setting that applies to the page's main world. A timeout or a missing link gives a
    // null point, which the caller has to check before it clicks.
    QVariant centre;
    bool done = false;
    view.Browser()->page()->runJavaScript(
        QStringLiteral("(function() { var r = document.querySelectorAll('a')[%1].getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            .arg(n),
        QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
            centre = result;
            done = true;
        });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return {};
    const QVariantList xy = centre.toList();
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint();
}

}  // namespace

// Adds nothing to AppFixture; it gives the tests below their own suite name.
class FormWelcomeTest : public AppFixture {};

// Checks the page with the default font and the built-in German texts.
TEST_F(FormWelcomeTest, PageStartsWithTheFontStyleAndFillsEveryMarker)
{
    const QString page = Page(app.m_context);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.startsWith(
        QStringLiteral("<STYLE TYPE=\"text/css\">BODY{font-family:Courir New;font-size:11pt}</STYLE><html>")));
    EXPECT_FALSE(page.contains(QStringLiteral("###")));
    EXPECT_TRUE(page.contains(QStringLiteral("<title></title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>Willkommen bei Tidewright</h2>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Tidewright ist ein leistungsstarker RSS Editor.")));
    EXPECT_TRUE(page.contains(QStringLiteral("<h4>Funktionen :</h4>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<h4>Tidewright im Internet :</h4>")));

    // Every entry once, in order; the trailing blank of the last one stays.
    const QStringList functions = {"Kompatibel zu allen RSS Versionen", "Verwaltung unbegrenzter Anzahl an Feeds",
        "Feed Reparatur", "RSS 2.0 Generator", "HTML Editor", "FTP Upload", "Export in HTML, CSV oder Text",
        "Frei wählbare Styles", "Sprachendatei Unterstützung"};
    // Each search starts at the previous hit, so an entry that stands too early isn't found.
    // indexOf then gives -1, which isn't greater than at - 1 while at is 0 or more.
    qsizetype at = 0;
    for (const QString& function : functions) {
        const qsizetype found = page.indexOf(QStringLiteral("<li>") + function + QStringLiteral("</li>"), at);
        EXPECT_GT(found, at - 1) << function.toStdString();
        at = found;
    }
    // Two more than the nine functions above, so a doubled or additional function would break the
    // count.
    EXPECT_EQ(page.count(QStringLiteral("<li>")), 11);
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"%1\" target=\"_blank\">Tidewright Webseite</a>")
                                  .arg(QString::fromStdString(Builtin(20002)))));
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"%1\" target=\"_blank\">Support Forum</a>")
                                  .arg(QString::fromStdString(Builtin(20003)))));
    EXPECT_LT(page.indexOf(QStringLiteral("Tidewright Webseite")), page.indexOf(QStringLiteral("Support Forum")));
}

TEST_F(FormWelcomeTest, LanguageTextsAndFontAreShownAsText)
{
    // The font name goes into a style block, where markup escaping wouldn't help. The characters
    // }, <, / and > are dropped instead and the letters stay, which leaves SansSTYLEscript.
    app.m_config.m_treeFontName = "Sans}</STYLE><script>";
    app.m_config.m_treeFontSize = 14;
    const std::string file = WriteLanguageFile("en-en.lng",
        {{40,
            {"24001=Welcome to <b>Tidewright</b>", "24009=FTP & more", "24013=Forum",
                "20003=https://forum.example/?a=1&b=2"}}});
    // app owns the table and the context merely points to it, so the pointer has to be renewed
    // after each load.
    app.m_pLanguageTable = CLanguageTable::Load(file);
    app.m_context.m_pLanguageTable = app.m_pLanguageTable.get();

    const QString page = Page(app.m_context);
    EXPECT_TRUE(
        page.startsWith(QStringLiteral("<STYLE TYPE=\"text/css\">BODY{font-family:SansSTYLEscript;font-size:14pt}")));
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>Welcome to &lt;b&gt;Tidewright&lt;/b&gt;</h2>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<li>FTP &amp; more</li>")));
    // The & in the address is escaped as well; a browser reads &amp; in an attribute as a plain &.
    EXPECT_TRUE(
        page.contains(QStringLiteral("<a href=\"https://forum.example/?a=1&amp;b=2\" target=\"_blank\">Forum</a>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
}

TEST_F(FormWelcomeTest, TemplateWithoutItsListMarkersGivesNoPage)
{
    const QByteArray complete = CFormWelcome::LoadTemplate();
    for (const char* marker : {"###FUNCTIONSLISTELEMENTEND###", "###LINKTITLEELEMETBEGIN###"}) {
        SCOPED_TRACE(marker);
        // A fresh copy for each marker, so that exactly one kind is missing at a time: first an
        // end marker, then a begin marker. Either way the result is an empty page, not a
        // half-filled one.
        QByteArray broken = complete;
        broken.replace(marker, "");
        EXPECT_TRUE(CFormWelcome::BuildPageHtml(broken, app.m_context).isEmpty());
    }
    // A minimal template is enough.
    const QString page = CFormWelcome::BuildPageHtml(
        "<p>###BIGTITLE###</p>###FUNCTIONSLISTELEMENTBEGIN###[###FUNCTIONSLISTELEMENT###]"
        "###FUNCTIONSLISTELEMENTEND######LINKTITLEELEMETBEGIN###(###LINKNAMEELEMET###)###LINKTITLEELEMETEND###",
        app.m_context);
    // endsWith, because the font's style block comes before the template's own text.
    EXPECT_TRUE(page.endsWith(QStringLiteral("<p>Willkommen bei Tidewright</p>[Kompatibel zu allen RSS Versionen]"
                                             "[Verwaltung unbegrenzter Anzahl an Feeds][Feed Reparatur]"
                                             "[RSS 2.0 Generator][HTML Editor][FTP Upload]"
                                             "[Export in HTML, CSV oder Text][Frei wählbare Styles]"
                                             "[Sprachendatei Unterstützung](Tidewright Webseite)(Support Forum)")));
}

// The one test here that starts the web engine.
TEST_F(FormWelcomeTest, ViewShowsThePageAndRebuildsItInAnotherLanguage)
{
    CFormWelcome view(app.m_context);
    // The spy exists before the view is shown, so the first load can't slip past it.
    QSignalSpy loaded(view.Browser(), &QWebEngineView::loadFinished);
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(ShownHtml(view).contains(QStringLiteral("Willkommen bei Tidewright")));
    EXPECT_EQ(view.Browser()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(view.Browser()->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));

    // A click on a link hands its address to the desktop; the page stays.
    UrlRecorder recorder;
    // Index 1 is the second link, the support forum.
    const QPoint forum = LinkCentre(view, 1);
    ASSERT_FALSE(forum.isNull());
    // The view passes its input to an inner widget, its focus proxy, so the click has to be sent
    // there.
    QTest::mouseClick(view.Browser()->focusProxy(), Qt::LeftButton, {}, forum);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.urls.isEmpty(); }, 10000));
    EXPECT_EQ(recorder.urls, QList<QUrl> {QUrl(QString::fromStdString(Builtin(20003)))});
    EXPECT_EQ(view.Browser()->url(), QUrl(QStringLiteral("qrc:/welcome/")));

    app.m_pLanguageTable = CLanguageTable::Load(WriteLanguageFile("en-en.lng", {{40, {"24001=Welcome"}}}));
    // Must come before BuildWelcomePage(), which reads its texts through the context.
    app.m_context.m_pLanguageTable = app.m_pLanguageTable.get();
    view.BuildWelcomePage();
    // wait() returns on a new signal, so the first load doesn't count for the rebuilt page.
    ASSERT_TRUE(loaded.wait(30000));
    const QString html = ShownHtml(view);
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Welcome</h2>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Willkommen")));
}
