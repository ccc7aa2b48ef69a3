#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The value types of RSS 2.0 and of the podcast directories, each checked on its own.
class CValueChecks {
public:
    enum class Email { kValid, kOtherForm, kInvalid };

    // Without the XML white space around it.
    static std::string_view Trim(std::string_view text);
    // The first position from "from" on that holds one of the characters of set, or the text's
    // length. One pass over the text (the library's find_first_of searches the set anew for
    // every character).
    static size_t FindAny(std::string_view text, std::string_view set, size_t from = 0);

    // "name@example.org (Jana Köhler)", "name@example.org" and "mailto:name@example.org" valid;
    // "Jana <name@example.org>" another form; "Jana Köhler" invalid.
    static Email CheckEmail(std::string_view text);
    // An address alone, "name@example.org", as the directories write to it: no name beside it,
    // no "mailto:".
    static bool IsMailAddress(std::string_view text);
    // "de", "de-DE", "en-us", "x-klingon": a language of ISO 639 with optional subtags, a
    // two-letter one a country of ISO 3166 ("de-XX" isn't).
    static bool IsLanguageCode(std::string_view text);
    // The name of a form field: a letter, then letters, digits, "-", "_", ":" and ".".
    static bool IsFormFieldName(std::string_view text);
    // "audio/mpeg", "text/html; charset=UTF-8".
    static bool IsMimeType(std::string_view text);
    // Digits only (white space around aside), at most 18 of them.
    static std::optional<std::uint64_t> WholeNumber(std::string_view text);
    // "Monday" to "Sunday", exactly so.
    static std::optional<int> SkipDay(std::string_view text);
    // A PICS label: "(PICS-1.1 ...".
    static bool IsPicsLabel(std::string_view text);
    // A date of W3C-DTF: 2004, 2004-12, 2004-12-12, or with a time of hours and minutes, with
    // seconds and their fractions as they come, and always its zone: 2004-12-12T18:05+01:00,
    // 2004-12-12T17:05:00.5Z.
    static bool IsW3cDate(std::string_view text);
    // A number in decimal notation, "-12.5"; none for anything else.
    static std::optional<double> Decimal(std::string_view text);

    // Seconds, or H:MM:SS, HH:MM:SS, M:SS, MM:SS.
    static bool IsPodcastDuration(std::string_view text);
    // true, false and the older yes, no, clean, explicit.
    static bool IsPodcastExplicit(std::string_view text);
    // A category of the directories' list; with a parent, one of the parent's subcategories.
    static bool IsPodcastCategory(std::string_view category, std::string_view parent);
    // Whether an enclosure's type fits the file ending of its address ("audio/mpeg" for
    // ".../a.mp3"); empty when the ending tells nothing.
    static std::optional<bool> TypeFitsExtension(std::string_view url, std::string_view type);
};
