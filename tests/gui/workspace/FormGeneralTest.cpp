/*
 * Checks the general page of the options: tool tips, the question on exit, file types and the
 * language list. Clicks must take effect at once, both in `app.m_config` and outside the options
 * window, on a feed page that is already open and in the registration of file types.
 */
#include "OptionsFixture.h"

#include "core/app/GCFileTypeAccess.h"
#include "gui/pages/FormFeed.h"
#include "gui/pages/FormFeed1_20.h"
#include "gui/workspace/DlgLeftTree.h"
#include "gui/workspace/FormGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include <cstdlib>

class FormGeneralTest : public OptionsFixture {};

TEST_F(FormGeneralTest, ToolTipsSwitchAtOnceOnTheOpenPages)
{
    app.m_workspace.Add(std::make_unique<CFeedDocument>(app.m_context, "News", true));
    // Selecting the feed in the tree brings up its channel page, whose title label then serves as
    // the probe. The same label is kept throughout, so the switch must remove and restore the tip
    // on the existing widget.
    Frame().LeftTree()->Tree()->setCurrentItem(Frame().LeftTree()->FeedNode(0));
    QLabel* title = nullptr;
    for (QLabel* label : Frame().ChannelView()->Page1()->findChildren<QLabel*>()) {
        if (ControlId(label) == 1027)
            title = label;
    }
    ASSERT_NE(title, nullptr);
    ASSERT_FALSE(title->toolTip().isEmpty());

    Open();
    EXPECT_TRUE(Control<QCheckBox>(CFormGeneral::kToolTipsId)->isChecked());
    Click(CFormGeneral::kToolTipsId);
    EXPECT_EQ(app.m_config.m_showToolTips, 0);
    EXPECT_TRUE(title->toolTip().isEmpty());
    Click(CFormGeneral::kToolTipsId);
    EXPECT_EQ(app.m_config.m_showToolTips, 1);
    EXPECT_FALSE(title->toolTip().isEmpty());
}

TEST_F(FormGeneralTest, ExitQuestionAndFileTypesAreStoredAtOnce)
{
    app.m_programPath = "/opt/tidewright/tidewright";
    app.m_fileTypes.SetProgramPath(app.m_programPath);
    app.m_config.m_askOnExit = 1;
    app.m_config.m_shellXml = 0;
    Open();
    Click(CFormGeneral::kAskOnExitId);
    EXPECT_EQ(app.m_config.m_askOnExit, 0);

    // Ticking registers the type; unticking only stops start-up from registering it again.
    ASSERT_FALSE(app.m_fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Xml));
    Click(CFormGeneral::kXmlId);
    EXPECT_EQ(app.m_config.m_shellXml, 1);
    EXPECT_TRUE(app.m_fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Xml));
    Click(CFormGeneral::kXmlId);
    // The setting and the registration part ways here: the setting goes back to 0 while the type
    // stays registered.
    EXPECT_EQ(app.m_config.m_shellXml, 0);
    EXPECT_TRUE(app.m_fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Xml));
}

TEST_F(FormGeneralTest, WithoutLanguageFilesTheListSaysSo)
{
    Open();
    QComboBox* languages = Control<QComboBox>(CFormGeneral::kLanguagesId);
    // The single entry is a message and not a language, so the list is disabled and the message
    // cannot be chosen.
    ASSERT_EQ(languages->count(), 1);
    EXPECT_EQ(languages->itemText(0), QStringLiteral("Keine Sprachen verfügbar"));
    EXPECT_FALSE(languages->isEnabled());
    // Its label names it for screen readers.
    EXPECT_EQ(Control<QLabel>(1050)->buddy(), languages);
}
