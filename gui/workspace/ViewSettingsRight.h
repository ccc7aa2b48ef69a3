#pragma once

#include <QStackedWidget>

class CFormFeedSetting;
class CFormFTP;
class CFormGeneral;
class CFormStyle;
class COptionsPage;
class IWorkspaceHost;

// The page area of the options window: the four pages, made once and kept with their state
// while another one is shown.
class CViewSettingsRight : public QStackedWidget {
    Q_OBJECT
public:
    enum Page { kGeneral, kStyle, kFeedSetting, kFtp, kPageCount };

    explicit CViewSettingsRight(IWorkspaceHost& host, QWidget* parent = nullptr);

    void ShowPage(int page);
    COptionsPage* Page(int page) const;
    CFormGeneral* General() const { return m_pGeneral; }
    CFormStyle* Style() const { return m_pStyle; }
    // The pages translated again, each with its section.
    void ApplyLanguage();

private:
    CFormGeneral* m_pGeneral;
    CFormStyle* m_pStyle;
    CFormFeedSetting* m_pFeedSetting;
    CFormFTP* m_pFtp;
};
