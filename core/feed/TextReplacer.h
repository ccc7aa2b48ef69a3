#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Find and replace in UTF-8 text: a plain text, or a Perl-compatible regular expression whose
// replacement may name groups ($1, ${name}). Regular expressions run through PCRE2 on the UTF-8
// bytes themselves, compiled once (with its JIT where the platform has one): a bulk change runs
// one expression over every selected title and description, and std::regex is far too slow for
// that while a Qt expression would first convert each text to UTF-16.
class CTextReplacer {
public:
    // An empty find text matches nothing.
    CTextReplacer(std::string find, std::string replacement, bool regex);
    ~CTextReplacer();
    CTextReplacer(CTextReplacer&&) noexcept;
    CTextReplacer& operator=(CTextReplacer&&) noexcept;
    CTextReplacer(const CTextReplacer&) = delete;
    CTextReplacer& operator=(const CTextReplacer&) = delete;

    // False for an expression that does not compile; Error() then says why and where.
    bool Valid() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    bool Empty() const { return m_find.empty(); }

    // The matches in the text.
    size_t Count(std::string_view text) const;
    // The text with every match replaced; false (result untouched) when nothing matched or the
    // replacement can't be made (a group the expression lacks).
    bool Replace(std::string_view text, std::string& result) const;

private:
    struct Regex;

    std::string m_find;
    std::string m_replacement;
    std::unique_ptr<Regex> m_regex;
    std::string m_error;
};
