#include "core/pages/ArticleSearch.h"

#include "core/feed/FeedArticleList.h"
#include "core/feed/Utf8.h"
#include "core/publish/TextEscape.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// Base letters of U+0100 to U+017F; '*' marks the ligatures, spelt out below.
constexpr std::string_view kLatinExtendedA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkkllllllllllnnnnnnnnnoooooo**rrrrrrssssssss"
    "ttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kLatinExtendedA.size() == 0x80);

// Base letters of U+00C0 to U+00FF, lower case; '*' for the ones spelt out below and for
// U+00D7 and U+00F7 (the multiplication and division signs), which stay.
constexpr std::string_view kLatin1 = "aaaa*a*ceeeeiiiidnoooo**ouuu*y**aaaa*a*ceeeeiiiidnoooo**ouuu*y*y";
static_assert(kLatin1.size() == 0x40);

// The code point at text[i] and its length in bytes; -1 for a byte that starts no valid sequence.
std::pair<long, size_t> Decode(std::string_view text, size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return {lead, 1};
    size_t length = 0;
    long code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {-1, 1};
    }
    if (i + length > text.size())
        return {-1, 1};
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return {-1, 1};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

// Appends the folded form of one code point above ASCII.
void FoldCode(std::string& out, long code, bool expandUmlauts)
{
    if (code >= 0xC0 && code <= 0xFF) {
        const char base = kLatin1[static_cast<size_t>(code - 0xC0)];
        if (base != '*') {
            out += base;
            return;
        }
        switch (code) {
        case 0xC4:  // Ä
        case 0xE4:
            out += expandUmlauts ? "ae" : "a";
            return;
        case 0xD6:  // Ö
        case 0xF6:
            out += expandUmlauts ? "oe" : "o";
            return;
        case 0xDC:  // Ü
        case 0xFC:
            out += expandUmlauts ? "ue" : "u";
            return;
        case 0xC6:  // Æ
        case 0xE6:
            out += "ae";
            return;
        case 0xDE:  // Þ
        case 0xFE:
            out += "th";
            return;
        case 0xDF:  // ß
            out += "ss";
            return;
        default:  // × and ÷
            CUtf8::Append(out, static_cast<char32_t>(code));
            return;
        }
    }
    if (code >= 0x100 && code <= 0x17F) {
        const char base = kLatinExtendedA[static_cast<size_t>(code - 0x100)];
        if (base != '*')
            out += base;
        else
            out += code <= 0x133 ? "ij" : "oe";
        return;
    }
    if (code >= 0x300 && code <= 0x36F) {
        // A combining diaeresis after a, o or u is the decomposed umlaut; other marks go.
        if (code == 0x308 && expandUmlauts && !out.empty()
            && (out.back() == 'a' || out.back() == 'o' || out.back() == 'u'))
            out += 'e';
        return;
    }
    if (code == 0xA0) {
        out += ' ';
        return;
    }
    if (code == 0x1E9E) {  // capital ß
        out += "ss";
        return;
    }
    if ((code >= 0x391 && code <= 0x3A9) || (code >= 0x410 && code <= 0x42F))
        code += 0x20;
    else if (code >= 0x400 && code <= 0x40F)
        code += 0x50;
    CUtf8::Append(out, static_cast<char32_t>(code));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Only a word holding "ae", "oe" or "ue", or starting with the e, can meet the e an expanded
// umlaut adds; any other word occurs in the expanded text exactly where in the plain one.
bool NeedsExpanded(const std::string& word)
{
    if (word.front() == 'e')
        return true;
    for (size_t i = 1; i < word.size(); ++i) {
        if (word[i] == 'e' && (word[i - 1] == 'a' || word[i - 1] == 'o' || word[i - 1] == 'u'))
            return true;
    }
    return false;
}

}  // namespace

std::string CArticleSearch::Fold(std::string_view text, bool expandUmlauts)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            ++i;
            continue;
        }
        const auto [code, length] = Decode(text, i);
        if (code < 0)
            out += c;
        else
            FoldCode(out, code, expandUmlauts);
        i += length;
    }
    return out;
}

std::string CArticleSearch::SearchedText(const CFeedArticle& article)
{
    std::string text = article.m_title;
    text += '\n';
    CTextEscape::AppendPlainText(text, article.m_description);
    for (const std::string* field : {&article.m_author, &article.m_category, &article.m_guid}) {
        text += '\n';
        text += *field;
    }
    return text;
}

void CArticleSearch::SetQuery(std::string_view query)
{
    m_words.clear();
    m_needsExpanded = false;
    size_t i = 0;
    while (i < query.size()) {
        while (i < query.size() && IsBlank(query[i]))
            ++i;
        size_t end = i;
        while (end < query.size() && !IsBlank(query[end]))
            ++end;
        if (end > i) {
            Word word;
            word.m_plain = Fold(query.substr(i, end - i));
            std::string expanded = Fold(query.substr(i, end - i), true);
            if (!word.m_plain.empty() && NeedsExpanded(expanded)) {
                word.m_expanded = std::move(expanded);
                m_needsExpanded = true;
            }
            if (!word.m_plain.empty())
                m_words.push_back(std::move(word));
        }
        i = end;
    }
}

bool CArticleSearch::Matches(const CFeedArticle& article)
{
    if (m_words.empty())
        return true;
    const Entry& entry = EntryOf(article);
    return std::all_of(m_words.begin(), m_words.end(), [&entry](const Word& word) {
        return entry.m_plain.find(word.m_plain) != std::string::npos
            || (!word.m_expanded.empty() && entry.m_expanded.find(word.m_expanded) != std::string::npos);
    });
}

std::vector<size_t> CArticleSearch::Filter(const CFeedArticleList& list, const std::unordered_set<uint32_t>& kept)
{
    std::vector<size_t> shown;
    // Entries of articles long gone would otherwise pile up over many edits of the list.
    if (m_entries.size() > 2 * list.Count() + 64)
        m_entries.clear();
    for (size_t index = 0; index < list.Count(); ++index) {
        const CFeedArticle& article = list.At(index);
        if (kept.contains(article.m_id) || Matches(article))
            shown.push_back(index);
    }
    return shown;
}

void CArticleSearch::Forget(uint32_t id)
{
    m_entries.erase(id);
}

void CArticleSearch::Clear()
{
    m_entries.clear();
}

uint64_t CArticleSearch::Checksum(const CFeedArticle& article)
{
    uint64_t sum = 0;
    for (const std::string* field :
        {&article.m_title, &article.m_description, &article.m_author, &article.m_category, &article.m_guid})
        sum = (sum ^ std::hash<std::string_view>()(*field)) * 0x100000001B3ULL + field->size();
    return sum;
}

const CArticleSearch::Entry& CArticleSearch::EntryOf(const CFeedArticle& article)
{
    auto [place, added] = m_entries.try_emplace(article.m_id);
    Entry& entry = place->second;
    bool stale = added;
    if (entry.m_generation != m_generation || added) {
        const uint64_t checksum = Checksum(article);
        stale = stale || checksum != entry.m_checksum;
        if (stale) {
            entry = Entry();
            entry.m_checksum = checksum;
        }
        entry.m_generation = m_generation;
    }
    // The expanded text is made only once a query needs it; most queries never do.
    if (stale || (m_needsExpanded && !entry.m_hasExpanded)) {
        const std::string text = SearchedText(article);
        if (stale)
            entry.m_plain = Fold(text);
        if (m_needsExpanded) {
            entry.m_expanded = Fold(text, true);
            entry.m_hasExpanded = true;
        }
    }
    return entry;
}
