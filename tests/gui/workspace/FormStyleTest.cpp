/*
 * Checks the colour page of the options, from the chosen scheme or single colour to the
 * configuration, the application's palette and the saved file. Scheme numbers start at 1 while the
 * list's index starts at 0, so scheme 5 is index 4; -1 in both means that no scheme applies.
 * Schemes and ChooseScheme work on the window held in `options`, so Open has to come first.
 * Colours are compared in the packed form that the configuration stores.
 */
#include "OptionsFixture.h"

#include "core/app/ColourSchemes.h"
#include "core/app/MasterConfig.h"
#include "gui/workspace/ColourPalette.h"
#include "gui/workspace/FormStyle.h"
#include "gui/workspace/XColorizedTheme.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// Packs with the configuration's own function, so the expected values cannot differ from the
// stored ones in byte order.
constexpr unsigned long Rgb(int red, int green, int blue)
{
    return CMasterConfig::Rgb(red, green, blue);
}

}  // namespace

class FormStyleTest : public OptionsFixture {
protected:
    // Looks the list up on each call, so it still works after the window has been closed and
    // opened again.
    QComboBox* Schemes() const { return options->Pages()->Style()->Schemes(); }

    // The scheme chosen from the list with the keyboard, as far down as it is.
    void ChooseScheme(int number)
    {
        QComboBox* schemes = Schemes();
        schemes->setFocus();
        // Home goes to scheme 1, then each Down moves one further: number 5 takes four presses and
        // ends at index 4. The schemes in between are passed on the way.
        QTest::keyClick(schemes, Qt::Key_Home);
        for (int i = 1; i < number; ++i)
            QTest::keyClick(schemes, Qt::Key_Down);
    }
};

// "Kürbis": its colours in the configuration, in the whole program at once, and in the file.
TEST_F(FormStyleTest, KuerbisColoursTheProgramAndIsSaved)
{
    Open(CViewSettingsRight::kStyle);
    ASSERT_EQ(Schemes()->count(), 10);
    EXPECT_EQ(Schemes()->itemText(4), QStringLiteral("Kürbis"));
    EXPECT_EQ(Schemes()->currentIndex(), 0);  // the default scheme, "Blau"

    ChooseScheme(5);
    EXPECT_EQ(app.m_config.m_backgroundColour, Rgb(248, 219, 148));
    EXPECT_EQ(app.m_config.m_effectColour, Rgb(147, 32, 205));
    EXPECT_EQ(app.m_config.m_colourScheme, 5);
    EXPECT_EQ(Schemes()->currentIndex(), 4);
    // The background becomes the window colour and the effect colour the selection, with white
    // text on this dark violet.
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), QColor(248, 219, 148));
    EXPECT_EQ(palette.color(QPalette::Highlight), QColor(147, 32, 205));
    EXPECT_EQ(palette.color(QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(app.Theme().FillColour(), Rgb(248, 219, 148));

    ASSERT_TRUE(app.m_config.Save(app.ConfigPath(), app.m_context, {}));
    // A fresh configuration shows that the values come from the file. Load gets a copy of the
    // context, which keeps the program's own out of it.
    CMasterConfig reloaded;
    CAppContext context = app.m_context;
    reloaded.Load(app.ConfigPath(), context);
    EXPECT_EQ(reloaded.m_backgroundColour, Rgb(248, 219, 148));
    EXPECT_EQ(reloaded.m_effectColour, Rgb(147, 32, 205));
    EXPECT_EQ(reloaded.m_colourScheme, 5);
}

TEST_F(FormStyleTest, SchemesOneToFourGiveTheirAdjustedColours)
{
    Open(CViewSettingsRight::kStyle);
    const struct {
        int number;
        unsigned long background;
        unsigned long highlight;
    } schemes[] = {
        {4, Rgb(215, 215, 197), Rgb(49, 106, 197)},
        {3, Rgb(173, 174, 194), Rgb(255, 200, 91)},
        {2, Rgb(194, 203, 164), Rgb(242, 195, 115)},
        {1, Rgb(131, 175, 235), Rgb(255, 200, 91)},
    };
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(scheme.number);
        ChooseScheme(scheme.number);
        EXPECT_EQ(app.m_config.m_backgroundColour, scheme.background);
        EXPECT_EQ(app.m_config.m_effectColour, scheme.highlight);
        EXPECT_EQ(app.m_config.m_colourScheme, scheme.number);
    }
}

// A colour of one's own, from the colour dialog or the palette, clears the scheme, also when the
// window is opened again.
TEST_F(FormStyleTest, HandPickedColourClearsTheScheme)
{
    app.m_config.m_colourScheme = 5;
    Open(CViewSettingsRight::kStyle);
    EXPECT_EQ(Schemes()->currentIndex(), 4);

    // This answer serves one colour dialog only. The click on the highlight field further down has
    // none waiting, which counts as Cancel.
    prompts.SetNextColour(Rgb(10, 20, 30));
    QTest::mouseClick(options->Pages()->Style()->ColourField(CFormStyle::kBackground), Qt::LeftButton);
    EXPECT_EQ(app.m_config.m_backgroundColour, Rgb(10, 20, 30));
    EXPECT_EQ(app.m_config.m_colourScheme, -1);
    EXPECT_EQ(Schemes()->currentIndex(), -1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(10, 20, 30));
    // On so dark a background the text turns white.
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));

    // A dialog left with Cancel changes nothing.
    const unsigned long highlight = app.m_config.m_effectColour;
    QTest::mouseClick(options->Pages()->Style()->ColourField(CFormStyle::kHighlight), Qt::LeftButton);
    EXPECT_EQ(app.m_config.m_effectColour, highlight);

    // The palette of standard colours.
    CFormStyle* style = options->Pages()->Style();
    QTest::mouseClick(style->PaletteButton(CFormStyle::kHighlight), Qt::LeftButton);
    CColourPalette* palette = style->Palette(CFormStyle::kHighlight);
    ASSERT_TRUE(palette->isVisible());
    // Two full rows of swatches are skipped, so this is the first one of the third row, pure red.
    // Choosing a swatch also closes the palette.
    QTest::mouseClick(palette->Swatch(CColourPalette::kColumns * 2), Qt::LeftButton);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(app.m_config.m_effectColour, Rgb(255, 0, 0));

    // Destroys the window, and with it `style` and `palette`, which must not be used from here on.
    // The new window can know of the missing scheme only from the configuration.
    options.reset();
    Open(CViewSettingsRight::kStyle);
    EXPECT_EQ(Schemes()->currentIndex(), -1);
}
