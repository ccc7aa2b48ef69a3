#include "gui/web/GuardedWebPage.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Requests for anything but the allowed kinds stay unsent unless they read local files.
class CFetchFilter : public QWebEngineUrlRequestInterceptor {
public:
    CFetchFilter(CGuardedWebPage::Fetches fetches, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_fetches(fetches)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        const bool local = scheme == QLatin1String("file") || scheme == QLatin1String("data");
        const auto type = info.resourceType();
        const bool allowed = type == QWebEngineUrlRequestInfo::ResourceTypeImage
            || (m_fetches == CGuardedWebPage::kPicturesAndStyleSheets
                && type == QWebEngineUrlRequestInfo::ResourceTypeStylesheet);
        info.block(!local && !allowed);
    }

private:
    CGuardedWebPage::Fetches m_fetches;
};

QString NormalPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

// The profile is the page's child: it goes after the page, as the engine needs.
CGuardedWebPage::CGuardedWebPage(Fetches fetches, QObject* parent) : QWebEnginePage(new QWebEngineProfile, parent)
{
    QWebEngineProfile* own = profile();
    own->setParent(this);
    own->setUrlRequestInterceptor(new CFetchFilter(fetches, own));

    QWebEngineSettings* options = settings();
    options->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    options->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    options->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    options->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    options->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    options->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    options->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // The documents are local ones; without this they could show no picture from the web. No
    // script of the page runs that could use it for more.
    options->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
}

void CGuardedWebPage::AllowNextLoad()
{
    m_allowLoad = true;
}

void CGuardedWebPage::SetAllowedFiles(const QStringList& paths)
{
    m_allowedFiles.clear();
    for (const QString& path : paths)
        m_allowedFiles.insert(NormalPath(path));
}

// Links, refreshes, form posts, dropped files and frames are refused.
bool CGuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    if (m_allowLoad) {
        m_allowLoad = false;
        return true;
    }
    if (m_allowedFiles.isEmpty())
        return false;
    // The history holds nothing but what was let through.
    if (type == NavigationTypeBackForward || type == NavigationTypeReload)
        return true;
    return IsAllowedFile(url);
}

bool CGuardedWebPage::IsAllowedFile(const QUrl& url) const
{
    return url.isLocalFile() && m_allowedFiles.contains(NormalPath(url.toLocalFile()));
}
