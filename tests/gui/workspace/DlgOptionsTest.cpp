/*
 * Drives the options window as a user would, with mouse clicks and key presses, and checks what
 * then stands in the widgets, in `app.m_config` and in the main window. A test prepares its
 * settings or language files, calls Open, and reaches single controls by their numeric ID through
 * Control and Click. ChoosePage moves between the four pages, which are numbered 0 to 3 in the
 * order of the page list. Changes are checked in the shared configuration, so a test that loops
 * over several ways of closing has to put back what it compares.
 */
#include "OptionsFixture.h"

#include "gui/pages/FormFeed.h"
#include "gui/workspace/FormStyle.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <vector>

class DlgOptionsTest : public OptionsFixture {};

TEST_F(DlgOptionsTest, PageListShowsEachPage)
{
    CDlgOptions& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Morvane Tidewright"));
    CViewSettingsLeft* list = dialog.PageList();
    ASSERT_EQ(list->count(), 4);
    const char* names[] = {"Allgemein", "Design", "Feed", "FTP"};
    // The sections of the language file that hold the texts of the pages. The language test below
    // uses the same numbers: it puts the feed page's "1031=General" under section 38.
    const int sections[] = {0, 1, 38, 39};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(list->item(page)->text().toStdString(), names[page]);
        EXPECT_FALSE(list->item(page)->icon().isNull());
        ChoosePage(page);
        EXPECT_EQ(list->currentRow(), page);
        EXPECT_EQ(dialog.Pages()->currentWidget(), dialog.Pages()->Page(page));
        EXPECT_EQ(dialog.Pages()->Page(page)->Section(), sections[page]);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), QStringLiteral("Optionen"));

    // The keyboard gets there as well.
    list->setFocus();
    // The loop left the last page, row 3, selected, so one step up has to land on row 2, the feed
    // settings.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(dialog.Pages()->currentWidget(), dialog.Pages()->Page(CViewSettingsRight::kFeedSetting));
}

TEST_F(DlgOptionsTest, EveryControlIsNamedAndTabFollowsTheScreen)
{
    CDlgOptions& dialog = Open();
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        ChoosePage(page);
        QWidget* shown = dialog.Pages()->currentWidget();
        for (QWidget* widget : shown->findChildren<QWidget*>()) {
            // Left out are widgets that Tab does not reach, those hidden within the page, and the
            // inner parts of a combo box, for which the box itself carries the name. Asking
            // isVisibleTo the page looks at the widget's own state there, whether or not the
            // window is on screen.
            if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(shown)
                || qobject_cast<QComboBox*>(widget->parentWidget()))
                continue;
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).isEmpty())
                << ControlId(widget) << " " << widget->metaObject()->className();
        }
    }

    // The FTP page's boxes come in the order they stand.
    ChoosePage(CViewSettingsRight::kFtp);
    QWidget* first = Control<QLineEdit>(1068);
    std::vector<int> order;
    // Qt's focus chain is a ring through the whole window, so the walk ends when it is back at its
    // start. The loop tests its condition last because it begins at the very widget that ends it.
    // Boxes on other pages are in the ring too, hence the isAncestorOf check.
    QWidget* widget = first;
    do {
        if (qobject_cast<QLineEdit*>(widget) && dialog.Pages()->currentWidget()->isAncestorOf(widget))
            order.push_back(ControlId(widget));
        widget = widget->nextInFocusChain();
    } while (widget != first);
    EXPECT_EQ(order, (std::vector<int> {1068, 1011, 1008, 1009, 1006, 1143, 1145, 1061, 1062}));
}

// There is nothing to cancel: OK and the title bar's close keep every change, and a typed image
// folder ends in "/".
TEST_F(DlgOptionsTest, ClosingKeepsTheChanges)
{
    for (const bool viaOk : {true, false}) {
        SCOPED_TRACE(viaOk);
        Open(CViewSettingsRight::kFtp);
        QLineEdit* folder = Control<QLineEdit>(1068);
        folder->setFocus();
        folder->selectAll();
        QTest::keyClicks(folder, QStringLiteral("/srv/bilder"));
        // Sets the proxy type to 1, a second change that must outlive the closing, beside the
        // typed folder.
        Click(1059);
        if (viaOk)
            QTest::mouseClick(options->findChild<QDialogButtonBox*>()->buttons().front(), Qt::LeftButton);
        else
            options->close();
        EXPECT_FALSE(options->isVisible());
        EXPECT_EQ(app.m_config.m_imageReplPath, "/srv/bilder/");
        EXPECT_EQ(app.m_config.m_proxyType, 1);
        // Without this reset the second round would find the 1 left by the first, and its own
        // click would prove nothing.
        app.m_config.m_proxyType = 0;
    }
}

// The language chosen in the options shows at once in the open options window (its pages, the
// page list, the scheme list) and in the main window.
TEST_F(DlgOptionsTest, LanguageSwitchTranslatesTheOptionsWindowAndTheMainWindow)
{
    // Each entry pairs a section with its "ID=text" lines. The German file brings no texts of its
    // own here, only its language name for the list.
    WriteLanguageFile("de-de.lng", {}, "407", "Tess Ter", "Deutsch");
    WriteLanguageFile("en-en.lng",
        {{0, {"1036=Language", "1067=Show tool tips"}}, {1, {"1014=Colour scheme:"}}, {38, {"1031=General"}},
            {40, {"40001=&File", "47001=General", "47002=Design", "22005=Pumpkin", "18003=Navigation"}}},
        "409", "Tess Ter", "English");
    // The name has to be set before InitLanguage, so that the window opens with German as the
    // current entry.
    CLayoutSettings::SetLanguage("de-de.lng");
    app.InitLanguage();
    CDlgOptions& dialog = Open();
    QComboBox* languages = Control<QComboBox>(1014);
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->itemText(0), QStringLiteral("Deutsch"));
    EXPECT_EQ(languages->itemText(1), QStringLiteral("English"));
    EXPECT_EQ(languages->currentIndex(), 0);

    // Choosing the language in use changes nothing.
    CLayoutSettings::SetLanguage("unchanged");
    emit languages->activated(0);
    EXPECT_EQ(CLayoutSettings::Language(), "unchanged");

    languages->setFocus();
    QTest::keyClick(languages, Qt::Key_Down);
    EXPECT_EQ(CLayoutSettings::Language(), "en-en.lng");
    EXPECT_EQ(Control<QGroupBox>(1036)->title(), QStringLiteral("Language"));
    EXPECT_EQ(Control<QCheckBox>(1067)->text(), QStringLiteral("Show tool tips"));
    EXPECT_EQ(dialog.PageList()->item(0)->text(), QStringLiteral("General"));
    // The ID 1014 occurs twice, as the language list on the general page and as a label on this
    // one. The section tells them apart, which is why its text stands in section 1 and not in 0.
    ChoosePage(CViewSettingsRight::kStyle);
    EXPECT_EQ(Control<QLabel>(1014)->text(), QStringLiteral("Colour scheme:"));
    // Scheme names come from section 40, where entry 22005 belongs to index 4 of the list.
    EXPECT_EQ(dialog.Pages()->Style()->Schemes()->itemText(4), QStringLiteral("Pumpkin"));
    ChoosePage(CViewSettingsRight::kFeedSetting);
    EXPECT_EQ(Control<QGroupBox>(1031)->title(), QStringLiteral("General"));
    EXPECT_EQ(Frame().Menu(0)->title(), QStringLiteral("&File"));
    EXPECT_EQ(Frame().NavigationBar()->windowTitle(), QStringLiteral("Navigation"));
    ChoosePage(CViewSettingsRight::kGeneral);
    // The pointer dates from before the switch, so the window must translate its widgets in place;
    // rebuilding the page would leave it dangling.
    EXPECT_EQ(languages->currentIndex(), 1);
}
