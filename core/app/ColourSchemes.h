#pragma once

#include <optional>
#include <span>

// The ten colour schemes of the options window and the colour arithmetic of the theme. Colours
// are colour references as the configuration keeps them: 0x00BBGGRR, red in the low byte.
class CColourSchemes {
public:
    static constexpr int kCount = 10;

    struct Scheme {
        int m_number;  // 1 to 10, as stored in m_colourScheme
        int m_nameKey;  // language text of its name, 22001 to 22010
        unsigned long m_background;
        unsigned long m_highlight;
    };

    // The schemes in list order, their colours computed (the first four adjusted in lightness
    // and saturation).
    static std::span<const Scheme> All();
    // The scheme with this number; nothing for any other number.
    static std::optional<Scheme> ByNumber(int number);

    // The colour in the hue-lightness-saturation model with lightness and saturation multiplied
    // (each kept within 0..1) and the hue kept, converted back with every channel truncated:
    //   151,190,244 with 0.93 and 0.90 gives 131,175,235
    static unsigned long AdjustLightnessSaturation(unsigned long colour, double lightness, double saturation);

    // The WCAG 2 relative luminance, 0 for black to 1 for white.
    static double RelativeLuminance(unsigned long colour);
    // (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
    static double ContrastRatio(unsigned long first, unsigned long second);
    // Black or white, whichever stands out more on the background: at least 4.58:1 on any colour.
    static unsigned long ReadableText(unsigned long background);
};
