/*
 * Counts and replaces the matches of a plain text or of a PCRE2 expression. The constructor
 * compiles the expression once; afterwards a null m_regex sends Count and Replace down the plain
 * search, and a non-empty m_error makes both give up at once. The compiled code and its match data
 * are shared by all calls, and each match overwrites that data, so one object can't be used by two
 * threads at the same time.
 */
#include "core/feed/TextReplacer.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>

// Owns both PCRE2 objects; copying is deleted because a copy would free them twice.
struct CTextReplacer::Regex {
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_match = nullptr;

    Regex() = default;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;
    ~Regex()
    {
        pcre2_match_data_free(m_match);
        pcre2_code_free(m_code);
    }
};

namespace {

PCRE2_SPTR Units(std::string_view text)
{
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

}  // namespace

CTextReplacer::CTextReplacer(std::string find, std::string replacement, bool regex)
    : m_find(std::move(find)), m_replacement(std::move(replacement))
{
    // An empty find text is never compiled: Count and Replace return early for it, and Valid()
    // stays true.
    if (!regex || m_find.empty())
        return;
    int code = 0;
    PCRE2_SIZE offset = 0;
    // Texts of a feed may hold broken UTF-8: such bytes never match instead of failing the search.
    pcre2_code* compiled = pcre2_compile(
        Units(m_find), m_find.size(), PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &code, &offset, nullptr);
    if (!compiled) {
        std::array<PCRE2_UCHAR, 256> message {};
        pcre2_get_error_message(code, message.data(), message.size());
        // PCRE2 counts the offset in bytes from 0; the message shows it from 1.
        m_error = std::string(reinterpret_cast<const char*>(message.data())) + " (" + std::to_string(offset + 1) + ")";
        return;
    }
    m_regex = std::make_unique<Regex>();
    m_regex->m_code = compiled;
    // Without a JIT the interpreter runs the same expression.
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);
    m_regex->m_match = pcre2_match_data_create_from_pattern(compiled, nullptr);
}

CTextReplacer::~CTextReplacer() = default;
CTextReplacer::CTextReplacer(CTextReplacer&&) noexcept = default;
CTextReplacer& CTextReplacer::operator=(CTextReplacer&&) noexcept = default;

size_t CTextReplacer::Count(std::string_view text) const
{
    if (m_find.empty() || !Valid())
        return 0;
    size_t count = 0;
    if (!m_regex) {
        // Matches don't overlap: the search goes on behind the last one, so "aa" occurs once in
        // "aaa".
        for (size_t at = text.find(m_find); at != std::string_view::npos; at = text.find(m_find, at + m_find.size()))
            ++count;
        return count;
    }
    PCRE2_SIZE start = 0;
    uint32_t options = 0;
    // An empty match would be found again at the same place for ever, so the next try there asks
    // for a non-empty one. "a*" in "baac" gives 4: empty at 0, "aa" at 1, empty at 3 and at 4.
    for (;;) {
        const int rc =
            pcre2_match(m_regex->m_code, Units(text), text.size(), start, options, m_regex->m_match, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH && options != 0) {
            // No non-empty match where an empty one was: go on one character further.
            options = 0;
            ++start;
            // Stepping over continuation bytes keeps start on the first byte of a character, as
            // matching in UTF mode needs.
            while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
                ++start;
            continue;
        }
        if (rc < 0)
            break;
        ++count;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_regex->m_match);
        start = ovector[1];
        const bool empty = ovector[0] == ovector[1];
        if (empty && start >= text.size())
            break;
        options = empty ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    return count;
}

bool CTextReplacer::Replace(std::string_view text, std::string& result) const
{
    if (m_find.empty() || !Valid())
        return false;
    if (!m_regex) {
        size_t at = text.find(m_find);
        if (at == std::string_view::npos)
            return false;
        // The exact length first: one allocation for each text, of the size it keeps.
        size_t matches = 0;
        for (size_t next = at; next != std::string_view::npos; next = text.find(m_find, next + m_find.size()))
            ++matches;
        std::string replaced;
        // For "ab" to "xyz" in "abcab" this is 5 - 2 * 2 + 2 * 3 = 7 bytes.
        replaced.reserve(text.size() - matches * m_find.size() + matches * m_replacement.size());
        size_t from = 0;
        for (; at != std::string_view::npos; at = text.find(m_find, from)) {
            replaced.append(text, from, at - from);
            replaced += m_replacement;
            from = at + m_find.size();
        }
        replaced.append(text, from);
        // Assigned only after the last read of text, so text may be a view of result itself.
        result = std::move(replaced);
        return true;
    }
    // Asking first spares a text without a match the buffer below.
    if (pcre2_match(m_regex->m_code, Units(text), text.size(), 0, 0, m_regex->m_match, nullptr) < 0)
        return false;
    // A first try into a buffer of a likely size; with PCRE2_SUBSTITUTE_OVERFLOW_LENGTH a full
    // buffer reports the length needed for the second.
    std::string replaced(text.size() + m_replacement.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = replaced.size();
        const int rc = pcre2_substitute(m_regex->m_code, Units(text), text.size(), 0,
            PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, m_regex->m_match, nullptr, Units(m_replacement),
            m_replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(replaced.data()), &length);
        // Here length has become the size needed, including the closing zero, so the second
        // attempt fits.
        if (rc == PCRE2_ERROR_NOMEMORY) {
            replaced.assign(length, '\0');
            continue;
        }
        // Zero means nothing was replaced; a negative code is an error, such as a group the
        // expression lacks.
        if (rc <= 0)
            return false;
        // On success length leaves out the closing zero, and the unused rest of the buffer is cut
        // off.
        replaced.resize(length);
        result = std::move(replaced);
        return true;
    }
    return false;
}
