/*
 * Checks the scheme table and the colour arithmetic behind it. Colours travel as one packed
 * number, which a helper unpacks so that failures show readable channels. The table tests go
 * through lookup by number and the full list, while the others feed chosen colours to the
 * adjusting and contrast functions.
 */
#include "core/app/ColourSchemes.h"
#include "core/app/MasterConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned long Rgb(int red, int green, int blue)
{
    return CMasterConfig::Rgb(red, green, blue);
}

// Red sits in the lowest byte, then green, then blue, so Rgb(255, 0, 0) gives "255,0,0".
std::string Text(unsigned long colour)
{
    return std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + ","
        + std::to_string((colour >> 16) & 0xFF);
}

TEST(ColourSchemesTest, SchemesGiveTheirColours)
{
    const struct {
        int number;
        int key;
        unsigned long background;
        unsigned long highlight;
    } expected[] = {
        // The first four are adjusted in lightness and saturation; scheme 1 is the default.
        {1, 22001, Rgb(131, 175, 235), Rgb(255, 200, 91)},
        {2, 22002, Rgb(194, 203, 164), Rgb(242, 195, 115)},
        {3, 22003, Rgb(173, 174, 194), Rgb(255, 200, 91)},
        {4, 22004, Rgb(215, 215, 197), Rgb(49, 106, 197)},
        {5, 22005, Rgb(248, 219, 148), Rgb(147, 32, 205)},
        {10, 22010, Rgb(146, 139, 197), Rgb(112, 109, 177)},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.number);
        const auto scheme = CColourSchemes::ByNumber(e.number);
        // ASSERT leaves the test at once, so an empty result is never dereferenced below.
        ASSERT_TRUE(scheme);
        EXPECT_EQ(scheme->m_nameKey, e.key);
        EXPECT_EQ(Text(scheme->m_background), Text(e.background));
        EXPECT_EQ(Text(scheme->m_highlight), Text(e.highlight));
    }
    // The default configuration must carry the same colours as scheme 1; changing either side
    // alone fails here.
    EXPECT_EQ(CColourSchemes::ByNumber(1)->m_background, CMasterConfig().m_backgroundColour);
    EXPECT_EQ(CColourSchemes::ByNumber(1)->m_highlight, CMasterConfig().m_effectColour);
    for (int number : {-1, 0, 11})
        EXPECT_FALSE(CColourSchemes::ByNumber(number)) << number;
    // The size is asserted first because the loop below indexes the list. Entries are in number
    // order, so index 0 holds scheme 1 and index 9 holds scheme 10.
    ASSERT_EQ(CColourSchemes::All().size(), 10u);
    for (int i = 0; i < CColourSchemes::kCount; ++i)
        EXPECT_EQ(CColourSchemes::All()[i].m_number, i + 1);
}

TEST(ColourSchemesTest, AdjustingKeepsTheHueAndTheLimits)
{
    // Grey has no saturation to change; lightness is kept within 0..1.
    EXPECT_EQ(Text(CColourSchemes::AdjustLightnessSaturation(Rgb(128, 128, 128), 0.5, 2.0)), "64,64,64");
    // Lightness 200/255 is about 0.78; tripled it would be 2.35, so it stops at 1, which is white.
    EXPECT_EQ(Text(CColourSchemes::AdjustLightnessSaturation(Rgb(200, 200, 200), 3.0, 1.0)), "255,255,255");
    EXPECT_EQ(Text(CColourSchemes::AdjustLightnessSaturation(Rgb(255, 0, 0), 1.0, 1.0)), "255,0,0");
    // Without saturation, red turns grey at its own lightness of 0.5. Half of 255 is 127.5, and
    // the expected 127 shows that the fraction is cut off, not rounded up.
    EXPECT_EQ(Text(CColourSchemes::AdjustLightnessSaturation(Rgb(255, 0, 0), 1.0, 0.0)), "127,127,127");
}

// Text drawn by the theme stays readable on every scheme: on the background and on the
// highlight, at least 4.5:1.
TEST(ColourSchemesTest, TextIsReadableOnEverySchemesColours)
{
    for (const CColourSchemes::Scheme& scheme : CColourSchemes::All()) {
        SCOPED_TRACE(scheme.m_number);
        // Each colour gets its own text colour, as one scheme can need both: scheme 5 takes black
        // on its background and white on its highlight.
        for (unsigned long colour : {scheme.m_background, scheme.m_highlight}) {
            const unsigned long text = CColourSchemes::ReadableText(colour);
            EXPECT_GE(CColourSchemes::ContrastRatio(text, colour), 4.5) << Text(colour) << " with " << Text(text);
        }
    }
    // Black on white is the largest possible ratio, 1.05 / 0.05 = 21, and a colour on itself gives
    // the smallest, 1.
    EXPECT_DOUBLE_EQ(CColourSchemes::ContrastRatio(Rgb(0, 0, 0), Rgb(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(CColourSchemes::ContrastRatio(Rgb(10, 20, 30), Rgb(10, 20, 30)), 1.0);
    // The darkest highlight takes white text, the lightest background black.
    EXPECT_EQ(CColourSchemes::ReadableText(Rgb(147, 32, 205)), Rgb(255, 255, 255));
    EXPECT_EQ(CColourSchemes::ReadableText(Rgb(248, 219, 148)), Rgb(0, 0, 0));
}

}  // namespace
