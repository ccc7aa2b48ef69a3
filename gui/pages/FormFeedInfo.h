#pragma once

#include <QWidget>

class CFormFeedInfo1;
class CFormFeedInfo2;
class IWorkspaceHost;
class QTabWidget;

// The view of a feed's "Feed Info" node: a tab container with the page of file facts and the
// page of the XML style sheet.
class CFormFeedInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabsId = 1019;

    explicit CFormFeedInfo(IWorkspaceHost& host, QWidget* parent = nullptr);

    CFormFeedInfo1* Page1() const { return m_pPage1; }
    CFormFeedInfo2* Page2() const { return m_pPage2; }
    QTabWidget* Tabs() const { return m_pTabs; }

    // Both pages from the current feed, "Feed Info" first.
    void RefreshFromFeed();
    void ApplyHelpTips(bool show);
    // After a language switch: the pages translated (taking no edits meanwhile), their help
    // tooltips and the tab captions in the new language.
    void ApplyLanguage();

private:
    void SetCaptions();

    IWorkspaceHost& m_host;
    QTabWidget* m_pTabs;
    CFormFeedInfo1* m_pPage1;
    CFormFeedInfo2* m_pPage2;
};
