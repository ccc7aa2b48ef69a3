/*
 * Keeps a fixed table of schemes and does the colour arithmetic on packed colour values. The table
 * holds source colours with two factors; the first request for the schemes converts the rows that
 * need it and keeps the finished array for the rest of the run. Lookup by number indexes that
 * array, so a scheme's number is its table position plus one. Luminance, contrast and text colour
 * build on each other and don't use the table.
 */
#include "core/app/ColourSchemes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr unsigned long Rgb(int red, int green, int blue)
{
    return static_cast<unsigned long>(red) | (static_cast<unsigned long>(green) << 8)
        | (static_cast<unsigned long>(blue) << 16);
}

double Channel(unsigned long colour, int shift)
{
    return static_cast<double>((colour >> shift) & 0xFF) / 255.0;
}

// Hue counts in turns, and p and q are the lowest and highest channel value. The result climbs
// from p to q in the first sixth, stays at q up to one half, falls back to p by two thirds and
// then stays there. Callers pass a hue of 0..1 shifted by at most a third, so one wrap is enough.
double HueToChannel(double p, double q, double hue)
{
    if (hue < 0.0)
        hue += 1.0;
    if (hue > 1.0)
        hue -= 1.0;
    if (hue < 1.0 / 6.0)
        return p + (q - p) * 6.0 * hue;
    if (hue < 0.5)
        return q;
    if (hue < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - hue) * 6.0;
    return p;
}

int Truncated(double channel)
{
    // The cast cuts instead of rounding: 0.5 is 127.5 and gives 127.
    return std::clamp(static_cast<int>(channel * 255.0), 0, 255);
}

struct SchemeSource {
    int key;
    unsigned long background;
    unsigned long highlight;
    double lightness;  // 1: taken as it is
    double saturation;
};

constexpr SchemeSource kSources[CColourSchemes::kCount] = {
    {22001, Rgb(151, 190, 244), Rgb(255, 200, 91), 0.93, 0.90},
    {22002, Rgb(207, 215, 180), Rgb(242, 195, 115), 0.93, 0.90},
    {22003, Rgb(188, 189, 207), Rgb(255, 200, 91), 0.93, 0.90},
    {22004, Rgb(225, 225, 210), Rgb(49, 106, 197), 0.95, 0.95},
    {22005, Rgb(248, 219, 148), Rgb(147, 32, 205), 1.0, 1.0},
    {22006, Rgb(202, 166, 179), Rgb(164, 118, 143), 1.0, 1.0},
    {22007, Rgb(128, 175, 164), Rgb(114, 144, 150), 1.0, 1.0},
    {22008, Rgb(131, 163, 191), Rgb(101, 135, 174), 1.0, 1.0},
    {22009, Rgb(147, 192, 149), Rgb(89, 165, 102), 1.0, 1.0},
    {22010, Rgb(146, 139, 197), Rgb(112, 109, 177), 1.0, 1.0},
};

std::array<CColourSchemes::Scheme, CColourSchemes::kCount> MakeSchemes()
{
    std::array<CColourSchemes::Scheme, CColourSchemes::kCount> schemes {};
    for (int i = 0; i < CColourSchemes::kCount; ++i) {
        const SchemeSource& source = kSources[i];
        // Exact comparison is fine because 1.0 is written literally in the table. Skipping the
        // conversion keeps such colours bit for bit, where the truncation on the way back could
        // lower a channel by one.
        const bool adjusted = source.lightness != 1.0 || source.saturation != 1.0;
        schemes[i] = {i + 1, source.key,
            adjusted ? CColourSchemes::AdjustLightnessSaturation(source.background, source.lightness, source.saturation)
                     : source.background,
            source.highlight};
    }
    return schemes;
}

}  // namespace

std::span<const CColourSchemes::Scheme> CColourSchemes::All()
{
    // Built on the first call and alive until the program ends, so the returned span stays valid.
    static const std::array<Scheme, kCount> schemes = MakeSchemes();
    return schemes;
}

std::optional<CColourSchemes::Scheme> CColourSchemes::ByNumber(int number)
{
    if (number < 1 || number > kCount)
        return std::nullopt;
    return All()[static_cast<size_t>(number - 1)];
}

unsigned long CColourSchemes::AdjustLightnessSaturation(unsigned long colour, double lightness, double saturation)
{
    const double red = Channel(colour, 0);
    const double green = Channel(colour, 8);
    const double blue = Channel(colour, 16);
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    double l = (high + low) / 2.0;
    double s = 0.0;
    double h = 0.0;
    const double range = high - low;
    // A grey has no range: hue and saturation stay 0 and the divisions by the range are skipped.
    if (range > 0.0) {
        s = l > 0.5 ? range / (2.0 - high - low) : range / (high + low);
        if (high == red)
            h = (green - blue) / range + (green < blue ? 6.0 : 0.0);
        else if (high == green)
            h = (blue - red) / range + 2.0;
        else
            h = (red - green) / range + 4.0;
        h /= 6.0;
    }
    l = std::clamp(l * lightness, 0.0, 1.0);
    s = std::clamp(s * saturation, 0.0, 1.0);
    if (s == 0.0)
        return Rgb(Truncated(l), Truncated(l), Truncated(l));
    // 151,190,244 with 0.93 and 0.90: l goes from 0.775 to 0.720 and s from 0.809 to 0.728, so q
    // is 0.924 and p 0.517. Red lands on p (131), blue on q (235), green on the falling slope at
    // 0.687 (175).
    const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    return Rgb(Truncated(HueToChannel(p, q, h + 1.0 / 3.0)), Truncated(HueToChannel(p, q, h)),
        Truncated(HueToChannel(p, q, h - 1.0 / 3.0)));
}

double CColourSchemes::RelativeLuminance(unsigned long colour)
{
    // Undoes the sRGB curve first, since the weights apply to linear light. They add up to 1,
    // which makes white 1.
    auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(Channel(colour, 0)) + 0.7152 * linear(Channel(colour, 8))
        + 0.0722 * linear(Channel(colour, 16));
}

double CColourSchemes::ContrastRatio(unsigned long first, unsigned long second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

unsigned long CColourSchemes::ReadableText(unsigned long background)
{
    constexpr unsigned long black = Rgb(0, 0, 0);
    constexpr unsigned long white = Rgb(255, 255, 255);
    // The two ratios meet at a luminance of about 0.179, both near 4.58. Lighter backgrounds get
    // black, darker ones white, and a tie goes to black.
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}
