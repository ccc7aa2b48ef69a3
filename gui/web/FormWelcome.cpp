/*
 * Fills the welcome page's HTML from a template and shows it in an embedded browser. The
 * constructor sets up the browser, its page and its settings, then BuildWelcomePage loads the
 * template, has BuildPageHtml fill it and hands the result to the browser. Filling keeps a fixed
 * order: the two entry templates are cut out, the single markers replaced, and the finished lists
 * put where the begin markers still stand. The two page classes decide about navigation and pass
 * web addresses on to the desktop.
 */
#include "gui/web/FormWelcome.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "gui/common/Resources.h"
#include "gui/common/TranslateWindow.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>
#include <vector>

namespace {

// The search for these is exact, so they must equal the template's markers letter for letter, odd
// spellings included. A begin or end marker that isn't found leaves no page at all.
const QString kFunctionsBegin = QStringLiteral("###FUNCTIONSLISTELEMENTBEGIN###");
const QString kFunctionsEnd = QStringLiteral("###FUNCTIONSLISTELEMENTEND###");
const QString kFunctionEntry = QStringLiteral("###FUNCTIONSLISTELEMENT###");
const QString kLinksBegin = QStringLiteral("###LINKTITLEELEMETBEGIN###");
const QString kLinksEnd = QStringLiteral("###LINKTITLEELEMETEND###");
const QString kLinkAddress = QStringLiteral("###LINKELEMET###");
const QString kLinkName = QStringLiteral("###LINKNAMEELEMET###");

// The keys of the functions the page lists.
constexpr int kFunctions[] = {24004, 24005, 24006, 24007, 24008, 24009, 24010, 24014, 24015};

// Texts come from language files, which anyone may write: they are shown as text, never as markup.
QString Html(const CAppContext& context, int key)
{
    // Double quotes are escaped as well, so the result can also stand inside a double-quoted
    // attribute.
    return QString::fromStdString(context.LangText(key)).toHtmlEscaped();
}

// Cuts the entry template that stands between the begin and the end marker out of the page,
// leaving the begin marker where the entries go. False when the markers are missing.
bool CutEntryTemplate(QString& page, const QString& begin, const QString& end, QString& entry)
{
    const qsizetype start = page.indexOf(begin);
    if (start < 0)
        return false;
    // The end marker is looked for behind the begin marker, so one that stands earlier in the page
    // is not taken.
    const qsizetype from = start + begin.size();
    const qsizetype stop = page.indexOf(end, from);
    if (stop < 0)
        return false;
    entry = page.mid(from, stop - from);
    // With the markers [B] and [E], the page "a[B]x[E]b" has from = 4 and stop = 5: the entry is
    // "x" and the page becomes "a[B]b".
    page.remove(from, stop - from + end.size());
    return true;
}

// A font name from the configuration goes into a style rule: nothing that could end it.
QString CssFontName(const std::string& name)
{
    QString font = QString::fromStdString(name);
    // Letters and digits of any script, underscores, blanks and hyphens stay, so "A;}B" becomes
    // "AB". Static, so that the pattern is compiled once.
    static const QRegularExpression unsafe(
        QStringLiteral("[^\\w \\-]"), QRegularExpression::UseUnicodePropertiesOption);
    font.remove(unsafe);
    return font;
}

// Mail links count as well. Both page classes ask this before they hand an address to the desktop,
// so a file address, for instance, is not opened.
bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// The page a link with a target would open: its first address goes to the browser instead,
// and the page goes away.
class CLinkForwarder : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        // A new window may start out blank. That load is let through and the page stays, or it
        // would be gone before the real address comes.
        if (url.isEmpty() || url.toString() == QLatin1String("about:blank"))
            return true;
        if (IsWebAddress(url))
            QDesktopServices::openUrl(url);
        // The engine is still inside a call to this page, so it is deleted later from the event
        // loop. This happens for a refused address too.
        deleteLater();
        return false;
    }
};

// Links of the page open in the user's browser instead of replacing the page.
class CWelcomePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // A clicked link is refused whatever its scheme, so the welcome page stays in place. The
        // load that setHtml starts is no click and goes on to the base class.
        if (type == NavigationTypeLinkClicked) {
            if (IsWebAddress(url))
                QDesktopServices::openUrl(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    // As a child of this page, a forwarder that never gets an address is deleted together with it.
    QWebEnginePage* createWindow(WebWindowType) override { return new CLinkForwarder(this); }
};

}  // namespace

CFormWelcome::CFormWelcome(const CAppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_pBrowser(new QWebEngineView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
    setFocusProxy(m_pBrowser);
    m_pBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // Settings belong to a page, so the page is exchanged first and the script setting made on the
    // new one, before BuildWelcomePage loads anything into it.
    m_pBrowser->setPage(new CWelcomePage(m_pBrowser));
    m_pBrowser->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    TranslateWindow(this, kLanguageSection, m_context.m_pLanguageTable);
    BuildWelcomePage();
}

QByteArray CFormWelcome::LoadTemplate()
{
    // Comes before the open, because the template's path names a Qt resource.
    InitResources();
    QFile file(QString::fromLatin1(kTemplatePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString CFormWelcome::BuildPageHtml(const QByteArray& pageTemplate, const CAppContext& context)
{
    // Both entry templates leave the body before any marker is replaced; from here on each list is
    // just its begin marker.
    QString body = QString::fromUtf8(pageTemplate);
    QString functionEntry;
    QString linkEntry;
    if (!CutEntryTemplate(body, kFunctionsBegin, kFunctionsEnd, functionEntry)
        || !CutEntryTemplate(body, kLinksBegin, kLinksEnd, linkEntry)) {
        return {};
    }

    std::string fontName = "Courir New";
    int fontSize = 11;
    // The configuration may be null; the values above then stand.
    if (const CMasterConfig* config = context.m_pConfig) {
        fontName = config->m_treeFontName;
        fontSize = config->m_treeFontSize;
    }
    // CssFontName has removed percent signs, so the second arg can't hit the font name. The body
    // is joined on after both args, so a "%1" in the template stays as it is.
    QString page = QStringLiteral("<STYLE TYPE=\"text/css\">BODY{font-family:%1;font-size:%2pt}</STYLE>")
                       .arg(CssFontName(fontName))
                       .arg(fontSize)
        + body;

    page.replace(QStringLiteral("###PAGETITLE###"), QString());
    page.replace(QStringLiteral("###BIGTITLE###"), Html(context, 24001));
    page.replace(QStringLiteral("###SMALLTITLE###"), Html(context, 24002));
    page.replace(QStringLiteral("###FUNCTIONS###"), Html(context, 24003));
    page.replace(QStringLiteral("###INETLINKS###"), Html(context, 24011));

    QString functions;
    for (const int function : kFunctions)
        functions += QString(functionEntry).replace(kFunctionEntry, Html(context, function));
    page.replace(kFunctionsBegin, functions);

    // Address key, name key.
    const std::pair<int, int> links[] = {{kWebSiteKey, 24012}, {kSupportForumKey, 24013}};
    QString linkList;
    for (const auto& [address, name] : links)
        linkList +=
            QString(linkEntry).replace(kLinkAddress, Html(context, address)).replace(kLinkName, Html(context, name));
    page.replace(kLinksBegin, linkList);
    return page;
}

void CFormWelcome::BuildWelcomePage()
{
    const QString html = BuildPageHtml(LoadTemplate(), m_context);
    if (html.isEmpty())
        return;
    // Relative addresses in the template resolve against this base: "a.png" would be read from
    // qrc:/welcome/a.png.
    m_pBrowser->setHtml(html, QUrl(QStringLiteral("qrc:/welcome/")));
}
