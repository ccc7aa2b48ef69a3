#pragma once

#include "gui/support/AppFixture.h"

#include "gui/app/MainFrame.h"
#include "gui/common/LayoutSettings.h"
#include "gui/common/TranslateWindow.h"
#include "gui/workspace/DlgOptions.h"
#include "gui/workspace/ViewSettingsLeft.h"
#include "gui/workspace/ViewSettingsRight.h"

#include <QTest>

#include <memory>

// The main window over an application on temporary folders, and the options window opened from
// it (shown, not modal), its page chosen in the page list as a user does.
class OptionsFixture : public AppFixture {
protected:
    OptionsFixture()
    {
        CLayoutSettings::SetMainWindowLayout({}, {});
        CLayoutSettings::SetLanguage(std::string());
        app.m_config.m_feedPath = feeds.Path();
    }

    CMainFrame& Frame()
    {
        if (!app.m_pMainFrame)
            app.CreateMainFrame(false, false);
        return *app.m_pMainFrame;
    }

    CDlgOptions& Open(int page = CViewSettingsRight::kGeneral)
    {
        options = Frame().CreateOptionsWindow();
        options->show();
        ChoosePage(page);
        return *options;
    }

    void ChoosePage(int page)
    {
        CViewSettingsLeft* list = options->PageList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(page)).center());
    }

    // The control with this id on the page shown.
    template <class T> T* Control(int id) const
    {
        for (T* widget : options->Pages()->currentWidget()->findChildren<T*>()) {
            if (ControlId(widget) == id)
                return widget;
        }
        return nullptr;
    }

    // Clicks a check box, radio button or push button of the page shown, near its left end where
    // a box has its mark.
    void Click(int id)
    {
        QWidget* control = Control<QWidget>(id);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    }

    std::unique_ptr<CDlgOptions> options;
};
