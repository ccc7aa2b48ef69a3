/*
 * Checks that the colours the theme derives from a scheme stay readable and that setting them
 * reaches the application. The first test takes each scheme's two colours through the derived set,
 * the palette and the style sheet, and measures the contrast on the way. The second sets a theme
 * and looks at the application's global palette, style sheet and style, which other tests in the
 * same process share.
 */
#include "gui/workspace/XColorizedTheme.h"
#include "core/app/ColourSchemes.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// The ratio is computed on the theme's numeric form of a colour, so both are converted back from
// QColor first.
double Contrast(const QColor& first, const QColor& second)
{
    return CColourSchemes::ContrastRatio(CXColorizedTheme::Reference(first), CXColorizedTheme::Reference(second));
}

}  // namespace

// Every text the theme draws stands out from its colour by at least 4.5:1, on every scheme: the
// text colour gives way, never the scheme.
TEST(XColorizedThemeTest, TextIsReadableOnEveryScheme)
{
    for (const CColourSchemes::Scheme& scheme : CColourSchemes::All()) {
        SCOPED_TRACE(scheme.m_number);
        const CXColorizedTheme::Colours colours = CXColorizedTheme::ColoursFor(scheme.m_background, scheme.m_highlight);
        // The two scheme colours have to come through unaltered, or good contrast could be had by
        // shifting them.
        EXPECT_EQ(colours.fill, CXColorizedTheme::Colour(scheme.m_background));
        EXPECT_EQ(colours.accent, CXColorizedTheme::Colour(scheme.m_highlight));
        EXPECT_GE(Contrast(colours.fillText, colours.fill), 4.5);
        EXPECT_GE(Contrast(colours.accentText, colours.accent), 4.5);
        EXPECT_GE(Contrast(colours.tintText, colours.tint), 4.5);
        EXPECT_GE(Contrast(colours.baseText, colours.base), 4.5);

        const QPalette palette = CXColorizedTheme::Palette(colours);
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::Text, QPalette::Base},
            {QPalette::HighlightedText, QPalette::Highlight},
        };
        // The palette is measured separately, since a role filled from the wrong pair would spoil
        // colours that are fine in themselves.
        for (const auto& [text, background] : pairs)
            EXPECT_GE(Contrast(palette.color(text), palette.color(background)), 4.5) << text;
        // The style sheet colours the bars and the tree with the same pairs.
        const QString sheet = CXColorizedTheme::StyleSheet(colours);
        EXPECT_TRUE(sheet.contains(colours.tint.name()) && sheet.contains(colours.tintText.name()));
    }
}

TEST(XColorizedThemeTest, ColoursReachTheWholeApplication)
{
    CXColorizedTheme theme;
    // The lowest byte is red: 0x94DBF8 splits into blue 0x94, green 0xDB and red 0xF8, which is
    // QColor(248, 219, 148).
    theme.SetThemeColours(0x94DBF8, 0xCD2093);
    EXPECT_EQ(theme.FillColour(), 0x94DBF8u);
    EXPECT_EQ(theme.AccentColour(), 0xCD2093u);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(248, 219, 148));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(147, 32, 205));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QToolBar")));
    // Qt wraps the application's style in this class once a style sheet is set, so it shows that
    // the sheet is in force.
    EXPECT_TRUE(QApplication::style()->inherits("QStyleSheetStyle"));
}
