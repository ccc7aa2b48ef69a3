#pragma once

#include <span>
#include <string>
#include <string_view>

// The languages a feed can be given on the channel page: rows of a language name, a colon, a
// blank and the code ("German (Switzerland): de-ch"). The rows are the same in every interface
// language.
class CFeedLanguages {
public:
    static constexpr size_t kRowCount = 96;

    // In the order the page offers them.
    static std::span<const std::string_view> Rows();
    // The code of a row: what follows its last colon and the blank after it.
    // "German (Switzerland): de-ch" -> "de-ch"; a text without a colon has none.
    static std::string Code(std::string_view row);
    // The first row whose code, lower-cased and trimmed, equals the stored language exactly;
    // -1 when none does. "de-ch" finds German (Switzerland), "DE-CH" and " de-ch" find nothing.
    static int Find(std::string_view language);
};
