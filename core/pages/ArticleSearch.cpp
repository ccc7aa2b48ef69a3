#include "core/pages/ArticleSearch.h"

#include "core/feed/FeedArticleList.h"
#include "core/feed/Utf8.h"

#include <libxml/HTMLparser.h>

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

// UTF-8 of a code point below 0x800, the only ones folding writes anew.
char* PutTwoBytes(char* out, long code)
{
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

char* PutText(char* out, const char* text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

// Where the text being folded goes, and where its umlauts, folded to their base letter, went.
struct FoldTarget {
    char* begin;
    char* out;
    std::vector<uint32_t>* umlauts;  // none wanted: null

    void Umlaut(const char* letter)
    {
        if (umlauts)
            umlauts->push_back(static_cast<uint32_t>(letter - begin));
    }
};

// Writes the folded form of the code point that source[0, length) encodes, above ASCII, at out
// and returns the end. The folded form is never longer than its source, so a buffer the size of
// the text always holds it.
char* FoldCode(FoldTarget& target, const char* source, size_t length, long code, bool expandUmlauts)
{
    char* out = target.out;
    if (code >= 0xC0 && code <= 0xFF) {
        const char base = kLatin1[static_cast<size_t>(code - 0xC0)];
        if (base != '*') {
            *out++ = base;
            return out;
        }
        switch (code) {
        case 0xC4:  // Ä
        case 0xE4:
            if (!expandUmlauts)
                target.Umlaut(out);
            return PutText(out, expandUmlauts ? "ae" : "a");
        case 0xD6:  // Ö
        case 0xF6:
            if (!expandUmlauts)
                target.Umlaut(out);
            return PutText(out, expandUmlauts ? "oe" : "o");
        case 0xDC:  // Ü
        case 0xFC:
            if (!expandUmlauts)
                target.Umlaut(out);
            return PutText(out, expandUmlauts ? "ue" : "u");
        case 0xC6:  // Æ
        case 0xE6:
            return PutText(out, "ae");
        case 0xDE:  // Þ
        case 0xFE:
            return PutText(out, "th");
        case 0xDF:  // ß
            return PutText(out, "ss");
        default:  // × and ÷
            return PutTwoBytes(out, code);
        }
    }
    if (code >= 0x100 && code <= 0x17F) {
        const char base = kLatinExtendedA[static_cast<size_t>(code - 0x100)];
        if (base != '*') {
            *out++ = base;
            return out;
        }
        return PutText(out, code <= 0x133 ? "ij" : "oe");
    }
    if (code >= 0x300 && code <= 0x36F) {
        // A combining diaeresis after a, o or u is the decomposed umlaut; other marks go.
        if (code == 0x308 && out > target.begin && (out[-1] == 'a' || out[-1] == 'o' || out[-1] == 'u')) {
            if (expandUmlauts)
                *out++ = 'e';
            else
                target.Umlaut(out - 1);
        }
        return out;
    }
    if (code == 0xA0) {
        *out++ = ' ';
        return out;
    }
    if (code == 0x1E9E)  // capital ß
        return PutText(out, "ss");
    if ((code >= 0x391 && code <= 0x3A9) || (code >= 0x410 && code <= 0x42F))
        return PutTwoBytes(out, code + 0x20);
    if (code >= 0x400 && code <= 0x40F)
        return PutTwoBytes(out, code + 0x50);
    for (size_t k = 0; k < length; ++k)
        *out++ = source[k];
    return out;
}

// The references feeds use most, looked up without the HTML parser's table.
struct NamedReference {
    std::string_view name;
    char32_t code;
};
constexpr NamedReference kCommonReferences[] = {{"amp", '&'}, {"quot", '"'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''},
    {"nbsp", 0xA0}, {"auml", 0xE4}, {"ouml", 0xF6}, {"uuml", 0xFC}, {"Auml", 0xC4}, {"Ouml", 0xD6}, {"Uuml", 0xDC},
    {"szlig", 0xDF}, {"eacute", 0xE9}, {"egrave", 0xE8}, {"agrave", 0xE0}, {"ccedil", 0xE7}, {"euro", 0x20AC},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"bdquo", 0x201E}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"hellip", 0x2026}};

// The character a reference's name ("amp", "#228", "#xE4") stands for; 0 for none.
char32_t ReferenceCode(std::string_view name)
{
    if (name[0] != '#') {
        for (const NamedReference& reference : kCommonReferences) {
            if (reference.name == name)
                return reference.code;
        }
        const std::string zeroEnded(name);
        const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(zeroEnded.c_str()));
        return entity ? static_cast<char32_t>(entity->value) : 0;
    }
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const size_t first = hex ? 2 : 1;
    if (name.size() == first || name.size() - first > 7)
        return 0;
    char32_t code = 0;
    for (size_t i = first; i < name.size(); ++i) {
        const char c = name[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return 0;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    return code < 0x110000 ? code : 0;
}

// Appends the text of HTML as a search sees it: tags and comments left out without a trace,
// which can only join words, never part one the search would find; references decoded.
void AppendHtmlText(std::string& out, std::string_view html)
{
    constexpr size_t kLongestName = 32;
    size_t i = 0;
    while (i < html.size()) {
        size_t special = i;
        while (special < html.size() && html[special] != '<' && html[special] != '&')
            ++special;
        out.append(html.substr(i, special - i));
        if (special == html.size())
            return;
        i = special;
        if (html[i] == '&') {
            const size_t end = html.find(';', i + 1);
            const char32_t code = end != std::string_view::npos && end > i + 1 && end - i - 1 <= kLongestName
                ? ReferenceCode(html.substr(i + 1, end - i - 1))
                : 0;
            if (code == 0) {
                out += '&';
                ++i;
            } else {
                CUtf8::Append(out, code);
                i = end + 1;
            }
            continue;
        }
        const char next = i + 1 < html.size() ? html[i + 1] : '\0';
        const bool tag =
            (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!' || next == '?';
        if (!tag) {
            out += '<';
            ++i;
            continue;
        }
        const bool comment = html.compare(i, 4, "<!--") == 0;
        const size_t close = comment ? html.find("-->", i + 4) : html.find('>', i + 1);
        if (close == std::string_view::npos)
            return;
        i = close + (comment ? 3 : 1);
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string FoldText(std::string_view text, bool expandUmlauts, std::vector<uint32_t>* umlauts)
{
    std::string folded(text.size(), '\0');
    FoldTarget target {folded.data(), folded.data(), umlauts};
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            *target.out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            ++i;
            continue;
        }
        const auto [code, length] = Decode(text, i);
        if (code < 0)
            *target.out++ = c;
        else
            target.out = FoldCode(target, text.data() + i, length, code, expandUmlauts);
        i += length;
    }
    folded.resize(static_cast<size_t>(target.out - target.begin));
    return folded;
}

}  // namespace

std::string CArticleSearch::Fold(std::string_view text, bool expandUmlauts)
{
    return FoldText(text, expandUmlauts, nullptr);
}

std::string CArticleSearch::SearchedText(const CFeedArticle& article)
{
    std::string text = article.m_title;
    text += '\n';
    AppendHtmlText(text, article.m_description);
    for (const std::string* field : {&article.m_author, &article.m_category, &article.m_guid}) {
        text += '\n';
        text += *field;
    }
    return text;
}

void CArticleSearch::SetQuery(std::string_view query)
{
    m_words.clear();
    size_t i = 0;
    while (i < query.size()) {
        while (i < query.size() && IsBlank(query[i]))
            ++i;
        size_t end = i;
        while (end < query.size() && !IsBlank(query[end]))
            ++end;
        if (end > i)
            m_words.push_back(MakeWord(query.substr(i, end - i)));
        i = end;
    }
}

CArticleSearch::Word CArticleSearch::MakeWord(std::string_view text)
{
    constexpr size_t kMostPairs = 4;
    Word word;
    word.m_plain = Fold(text);
    // "ae", "oe" and "ue" of the word spelt out may each stand for an umlaut of the text: every
    // choice of them shortened to their vowel is a variant, which counts where the text had an
    // umlaut at each shortened vowel.
    const std::string expanded = Fold(text, true);
    std::vector<size_t> pairs;
    for (size_t at = 0; at + 1 < expanded.size() && pairs.size() < kMostPairs; ++at) {
        if (expanded[at + 1] == 'e' && (expanded[at] == 'a' || expanded[at] == 'o' || expanded[at] == 'u'))
            pairs.push_back(at);
    }
    for (size_t choice = 0; choice < (size_t {1} << pairs.size()); ++choice) {
        Variant variant;
        size_t from = 0;
        for (size_t pair = 0; pair < pairs.size(); ++pair) {
            if (!(choice & (size_t {1} << pair)))
                continue;
            variant.m_text.append(expanded, from, pairs[pair] + 1 - from);
            variant.m_umlauts.push_back(static_cast<uint32_t>(variant.m_text.size() - 1));
            from = pairs[pair] + 2;
        }
        variant.m_text.append(expanded, from);
        if (variant.m_text != word.m_plain)
            word.m_variants.push_back(std::move(variant));
    }
    return word;
}

bool CArticleSearch::Occurs(const Word& word, const Entry& entry)
{
    const std::string& text = entry.m_plain;
    if (text.find(word.m_plain) != std::string::npos)
        return true;
    for (const Variant& variant : word.m_variants) {
        for (size_t at = text.find(variant.m_text); at != std::string::npos; at = text.find(variant.m_text, at + 1)) {
            const bool umlauts = std::all_of(variant.m_umlauts.begin(), variant.m_umlauts.end(), [&](uint32_t offset) {
                return std::binary_search(entry.m_umlauts.begin(), entry.m_umlauts.end(), at + offset);
            });
            if (umlauts)
                return true;
        }
    }
    return false;
}

bool CArticleSearch::Matches(const CFeedArticle& article)
{
    if (m_words.empty())
        return true;
    const Entry& entry = EntryOf(article);
    return std::all_of(m_words.begin(), m_words.end(), [&entry](const Word& word) { return Occurs(word, entry); });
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

size_t CArticleSearch::Prepare(const CFeedArticleList& list, size_t from, size_t count)
{
    const size_t end = std::min(list.Count(), from + count);
    for (size_t index = from; index < end; ++index)
        EntryOf(list.At(index));
    return end;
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
    if (!added && entry.m_generation == m_generation)
        return entry;
    const uint64_t checksum = Checksum(article);
    if (added || checksum != entry.m_checksum) {
        entry.m_checksum = checksum;
        entry.m_umlauts.clear();
        entry.m_plain = FoldText(SearchedText(article), false, &entry.m_umlauts);
    }
    entry.m_generation = m_generation;
    return entry;
}
