/*
 * Checks the feed settings page: the choice of the HTML font, the feed folder and the switches for
 * automatic entries. FontIndex is tested directly with a fixed list, then through the page with
 * the fonts installed on the machine. Changes made in the widgets must appear in `app.m_config` at
 * once, without closing the window.
 */
#include "OptionsFixture.h"

#include "gui/workspace/FormFeedSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>

class FormFeedSettingTest : public OptionsFixture {};

TEST_F(FormFeedSettingTest, FontPrefixSelectsTheFirstFamilyBeginningWithIt)
{
    const QStringList families = {"Arial Black", "Arial", "Courier", "Times New Roman"};
    // The first family with the prefix wins, even over an exact match further on: "Arial" gives 0,
    // "Arial Black", and not 1. Case does not count, as "times" shows, and -1 means that no family
    // fits.
    EXPECT_EQ(CFormFeedSetting::FontIndex(families, QStringLiteral("Arial")), 0);
    EXPECT_EQ(CFormFeedSetting::FontIndex(families, QStringLiteral("times")), 3);
    EXPECT_EQ(CFormFeedSetting::FontIndex(families, QStringLiteral("Verdana")), -1);

    const QStringList installed = QFontDatabase::families();
    // The key press further down moves to the second entry, so there must be one.
    ASSERT_GE(installed.size(), 2);
    // A prefix taken from the first family is bound to select index 0, whatever fonts are
    // installed.
    const QString prefix = installed.front().left(3);
    app.m_config.m_htmlFont = prefix.toStdString();
    Open(CViewSettingsRight::kFeedSetting);
    QComboBox* fonts = Control<QComboBox>(CFormFeedSetting::kFontId);
    ASSERT_EQ(fonts->currentIndex(), 0);

    // A family chosen from the list is what the HTML editor takes next.
    fonts->setFocus();
    QTest::keyClick(fonts, Qt::Key_Down);
    EXPECT_EQ(app.m_config.m_htmlFont, installed[1].toStdString());
}

TEST_F(FormFeedSettingTest, FolderAndSwitchesAreStoredAtOnce)
{
    app.m_config.m_autoLastModified = 1;
    app.m_config.m_autoFillLanguage = 1;
    Open(CViewSettingsRight::kFeedSetting);
    QLineEdit* folder = Control<QLineEdit>(CFormFeedSetting::kFeedPathId);
    EXPECT_EQ(folder->text().toStdString(), feeds.Path());
    folder->setFocus();
    // With the cursor at the end, "neu" is added to the path instead of replacing it.
    QTest::keyClick(folder, Qt::Key_End);
    QTest::keyClicks(folder, QStringLiteral("neu"));
    EXPECT_EQ(app.m_config.m_feedPath, feeds.Path() + "neu");

    TempFolder chosen;
    prompts.SetNextPath(chosen.Path());
    Click(CFormFeedSetting::kSearchId);
    EXPECT_EQ(prompts.Log().back().kind, "folder");
    // The folder prompt is handed the path as just typed, not the one the page was opened with.
    EXPECT_EQ(prompts.Log().back().text, feeds.Path() + "neu");
    EXPECT_EQ(folder->text().toStdString(), chosen.Path());
    EXPECT_EQ(app.m_config.m_feedPath, chosen.Path());

    QCheckBox* guid = Control<QCheckBox>(CFormFeedSetting::kNewArticleGuidId);
    ASSERT_NE(guid, nullptr);
    EXPECT_EQ(guid->text(), "Neue Artikel erhalten eine GUID");
    EXPECT_TRUE(guid->isChecked());
    Click(CFormFeedSetting::kNewArticleGuidId);
    EXPECT_EQ(app.m_config.m_newArticleGuid, 0);

    Click(CFormFeedSetting::kAutoLastModifiedId);
    Click(CFormFeedSetting::kAutoFillLanguageId);
    EXPECT_EQ(app.m_config.m_autoLastModified, 0);
    EXPECT_EQ(app.m_config.m_autoFillLanguage, 0);
    // A switch that was not clicked keeps its value.
    EXPECT_EQ(app.m_config.m_autoFillEditor, 1);
}
