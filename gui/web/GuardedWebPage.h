#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>

// A web page for content of anyone's making, such as a feed's descriptions: no script of the
// page runs, it opens no window, plays no plug-in, and goes only where the program sends it.
// It lives in an off-the-record profile of its own, which keeps nothing it loads; local files
// are read, and from elsewhere it fetches only the kinds of resources its Fetches allow.
class CGuardedWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    enum Fetches {
        kPictures,  // pictures from anywhere
        kPicturesAndStyleSheets,  // pictures and style sheets (CSS and XSLT) from anywhere
    };

    explicit CGuardedWebPage(Fetches fetches, QObject* parent = nullptr);

    // Lets the next main-frame load through: the one the program starts itself (setHtml).
    void AllowNextLoad();
    // Main-frame loads of these local files go through at any time, and so do back, forward and
    // reload between what was loaded.
    void SetAllowedFiles(const QStringList& paths);
    // Whether url names one of those files.
    bool IsAllowedFile(const QUrl& url) const;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    bool m_allowLoad = false;
    QSet<QString> m_allowedFiles;
};
