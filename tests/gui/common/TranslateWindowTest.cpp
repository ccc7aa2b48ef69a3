/*
 * Checks which texts TranslateWindow replaces in a dialog. The widgets start with German texts and
 * some get a control id; the dialog is then translated twice, first without a table and then with
 * one loaded from a small language file. An id with an entry in the chosen section takes the new
 * text, and the others keep what they had.
 */
#include "gui/support/AppFixture.h"

#include "core/app/LanguageTable.h"
#include "gui/common/TranslateWindow.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

class TranslateWindowTest : public AppFixture {};

TEST_F(TranslateWindowTest, EveryDescendantWithAnEntryGetsItsText)
{
    // Id 1096 stands in both sections, so a lookup that ignored the section could show "Wrong
    // section". Key 0 supplies the window title.
    const std::unique_ptr<CLanguageTable> table = CLanguageTable::Load(WriteLanguageFile("en-en.lng",
        {{20, {"0=Save feed(s)", "1096=Message", "1095=Apply to all feeds", "1=Yes"}}, {21, {"1096=Wrong section"}}}));
    ASSERT_NE(table, nullptr);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Feed(s) speichern"));
    auto* group = new QGroupBox(QStringLiteral("Gruppe"), &dialog);
    auto* message = new QLabel(QStringLiteral("Text"), group);
    auto* forAll = new QCheckBox(QStringLiteral("Aktion für alle Feeds durchführen"), group);
    auto* yes = new QPushButton(QStringLiteral("Ja"), &dialog);
    auto* alsoYes = new QPushButton(QStringLiteral("Ja"), group);
    auto* no = new QPushButton(QStringLiteral("Nein"), &dialog);
    auto* plain = new QLabel(QStringLiteral("ohne Kennung"), &dialog);
    SetControlId(group, 1200);
    SetControlId(message, 1096);
    SetControlId(forAll, 1095);
    SetControlId(yes, 1);
    // Two buttons share id 1 at different depths: stopping at the first match would leave one
    // "Ja".
    SetControlId(alsoYes, 1);
    SetControlId(no, 1097);
    EXPECT_EQ(ControlId(plain), -1);
    EXPECT_EQ(ControlId(yes), 1);

    // A null table must leave the texts alone.
    TranslateWindow(&dialog, 21, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Text"));

    TranslateWindow(&dialog, 20, table.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save feed(s)"));
    EXPECT_EQ(group->title(), QStringLiteral("Gruppe"));
    EXPECT_EQ(message->text(), QStringLiteral("Message"));
    EXPECT_EQ(forAll->text(), QStringLiteral("Apply to all feeds"));
    EXPECT_EQ(yes->text(), QStringLiteral("Yes"));
    EXPECT_EQ(alsoYes->text(), QStringLiteral("Yes"));
    EXPECT_EQ(no->text(), QStringLiteral("Nein"));
    EXPECT_EQ(plain->text(), QStringLiteral("ohne Kennung"));
}
