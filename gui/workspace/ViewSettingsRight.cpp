#include "workspace/ViewSettingsRight.h"

#include "workspace/FormFTP.h"
#include "workspace/FormFeedSetting.h"
#include "workspace/FormGeneral.h"
#include "workspace/FormStyle.h"

CViewSettingsRight::CViewSettingsRight(IWorkspaceHost& host, QWidget* parent)
    : QStackedWidget(parent), m_pGeneral(new CFormGeneral(host, this)), m_pStyle(new CFormStyle(host, this)),
      m_pFeedSetting(new CFormFeedSetting(host, this)), m_pFtp(new CFormFTP(host, this))
{
    for (int page = 0; page < kPageCount; ++page)
        addWidget(Page(page));
    setCurrentIndex(kGeneral);
}

COptionsPage* CViewSettingsRight::Page(int page) const
{
    switch (page) {
    case kGeneral:
        return m_pGeneral;
    case kStyle:
        return m_pStyle;
    case kFeedSetting:
        return m_pFeedSetting;
    case kFtp:
        return m_pFtp;
    default:
        return nullptr;
    }
}

void CViewSettingsRight::ShowPage(int page)
{
    if (COptionsPage* shown = Page(page))
        setCurrentWidget(shown);
}

void CViewSettingsRight::ApplyLanguage()
{
    for (int page = 0; page < kPageCount; ++page)
        Page(page)->ApplyLanguage();
}
