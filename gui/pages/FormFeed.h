#pragma once

#include "core/app/LanguageTexts.h"

#include <QWidget>

class CFormFeed1_20;
class CFormFeed2_20;
class CFormFeed3_20;
class CFormFeedPodcast;
class CFormPage;
class IWorkspaceHost;
class QTabWidget;

// The channel view: the pages "Feed", "Feed (Optional)", "Bild" and "Podcast" of the current
// feed in one tab container. It owns the pages for its whole life.
class CFormFeed : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionFeedView;
    static constexpr int kTabsId = 1019;
    // The tab captions, page by page.
    static constexpr int kCaptionKeys[] = {13001, 13002, 13003, 50240};

    explicit CFormFeed(IWorkspaceHost& host, QWidget* parent = nullptr);

    CFormFeed1_20* Page1() const { return m_pPage1; }
    CFormFeed2_20* Page2() const { return m_pPage2; }
    CFormFeed3_20* Page3() const { return m_pPage3; }
    CFormFeedPodcast* PodcastPage() const { return m_pPodcast; }
    QTabWidget* Tabs() const { return m_pTabs; }

    // The pages from the current feed, "Feed" first.
    void RefreshFromFeed();
    void ApplyHelpTips(bool show);
    // After a language switch: view and pages translated with no edits taken meanwhile, the tab
    // captions and help tooltips set again, the controls filled from the current feed again.
    void ApplyLanguage();
    // The HTML editor works on the page shown when it is "Feed" or "Bild".
    bool CanEditHtml() const;
    void EditHtml();

private:
    CFormPage* Page(int index) const;
    void SetCaptions();

    IWorkspaceHost& m_host;
    QTabWidget* m_pTabs;
    CFormFeed1_20* m_pPage1;
    CFormFeed2_20* m_pPage2;
    CFormFeed3_20* m_pPage3;
    CFormFeedPodcast* m_pPodcast;
};
