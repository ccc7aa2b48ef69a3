#pragma once

#include "core/app/LanguageTexts.h"
#include "core/publish/PreviewFiles.h"

#include <QDialog>
#include <QString>

class CFeedDocument;
class CGuardedWebPage;
class IWorkspaceHost;
class QComboBox;
class QPushButton;
class QToolButton;
class QWebEngineDownloadRequest;
class QWebEngineView;

// Shows a feed in an embedded browser as it is in memory, saved or not: "XML" shows it written
// as its file would be, as the browser renders that, with the style sheet it names; every other
// style is a template of the "templates" folder filled for the feed as the export fills it. All
// are temporary files (CPreviewFiles), removed again when the dialog closes.
//
// Feeds are of anyone's making, so the page is a guarded one: no script of a feed or template
// runs, nothing but pictures and style sheets is fetched from elsewhere, and the browser goes
// nowhere but to the feed file and the filled templates.
class CDlgPreview : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionPreview;
    enum ControlId {
        kBackId = 1120,
        kForwardId = 1121,
        kStopId = 1118,
        kRefreshId = 1119,
        kStyleLabelId = 1027,
        kStyleListId = 1117,
        kBrowserId = 1000,
        kOkId = 1,
    };

    CDlgPreview(IWorkspaceHost& host, const CFeedDocument& feed, QWidget* parent = nullptr);

    // Runs the dialog modally for the feed; nothing happens for an index that names no live feed.
    static void Run(IWorkspaceHost& host, int feedIndex, QWidget* parent);

    QComboBox* StyleList() const { return m_pStyles; }
    QWebEngineView* Browser() const { return m_pBrowser; }
    QToolButton* BrowserButton(int id) const;
    QPushButton* OkButton() const { return m_pOk; }
    // The file a style shows: the feed's copy for item 0, else the filled template.
    QString StylePath(int index) const;
    const CPreviewFiles& Files() const { return m_files; }

    void done(int result) override;

private:
    void ShowStyle(int index);
    void ShowAsText(QWebEngineDownloadRequest* download);

    CPreviewFiles m_files;
    QComboBox* m_pStyles;
    QWebEngineView* m_pBrowser;
    CGuardedWebPage* m_pPage;
    QPushButton* m_pOk;
};
