/*
 * Builds the four settings pages up front and stacks them, so that switching only changes which
 * widget is visible. Page() is the single mapping from number to widget, and the constructor,
 * ShowPage and ApplyLanguage all go through it.
 */
#include "gui/workspace/ViewSettingsRight.h"

#include "gui/workspace/FormFTP.h"
#include "gui/workspace/FormFeedSetting.h"
#include "gui/workspace/FormGeneral.h"
#include "gui/workspace/FormStyle.h"

CViewSettingsRight::CViewSettingsRight(IWorkspaceHost& host, QWidget* parent)
    : QStackedWidget(parent), m_pGeneral(new CFormGeneral(host, this)), m_pStyle(new CFormStyle(host, this)),
      m_pFeedSetting(new CFormFeedSetting(host, this)), m_pFtp(new CFormFTP(host, this))
{
    // Pages are added in enum order, so a stack index equals its enum value.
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
    // An unknown number yields null and leaves the current page showing.
    if (COptionsPage* shown = Page(page))
        setCurrentWidget(shown);
}

void CViewSettingsRight::ApplyLanguage()
{
    for (int page = 0; page < kPageCount; ++page)
        Page(page)->ApplyLanguage();
}
