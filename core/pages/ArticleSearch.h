#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFeedArticleList;
struct CFeedArticle;

// Finds articles by the words a user types: every word must occur in the title, the
// description's text (tags and references resolved), the author, the category or the GUID.
// Matching ignores case and accents: "cafe" finds "Café", "strasse" finds "Straße", and an
// umlaut matches both its base letter and its spelling with e ("muller" and "mueller" find
// "Müller", "Müller" finds "Mueller"). The folded text of each article is kept by its id, so
// only the first search reads the articles' texts; Forget and Recheck say which may be stale.
class CArticleSearch {
public:
    // Lower case, accents dropped, ß as "ss"; with expandUmlauts ä, ö and ü become "ae", "oe"
    // and "ue", otherwise a, o and u. Letters outside Latin only lower-cased; bytes that are no
    // UTF-8 stay as they are.
    static std::string Fold(std::string_view text, bool expandUmlauts = false);
    // The text of an article a search looks at, fields separated by line breaks, not folded;
    // the description without its tags and with its character references decoded.
    static std::string SearchedText(const CFeedArticle& article);

    // The words of a query: no words, an empty query, matches every article.
    void SetQuery(std::string_view query);
    bool Empty() const { return m_words.empty(); }
    // Whether the article holds every word of the query.
    bool Matches(const CFeedArticle& article);
    // The indices of the list's articles that match or whose id is kept, in list order.
    std::vector<size_t> Filter(const CFeedArticleList& list, const std::unordered_set<uint32_t>& kept = {});

    // Makes the folded texts of up to count articles from the index on, ahead of a search, and
    // returns the index after them: a caller spreads the first search's work over idle moments.
    size_t Prepare(const CFeedArticleList& list, size_t from, size_t count);

    // The article's texts changed: its folded text is made anew when next needed.
    void Forget(uint32_t id);
    // Articles may have changed without being named: each kept text is compared with its
    // article's fields once, by a checksum, and made anew where they differ.
    void Recheck() { ++m_generation; }
    // Another list: nothing kept applies.
    void Clear();

private:
    struct Variant {
        std::string m_text;
        std::vector<uint32_t> m_umlauts;  // offsets in m_text where the text must have an umlaut
    };
    struct Word {
        std::string m_plain;
        std::vector<Variant> m_variants;  // for "ae", "oe" and "ue" in the word
    };
    struct Entry {
        uint64_t m_checksum = 0;  // of the fields the text was made from
        unsigned m_generation = 0;  // the Recheck the checksum was last compared at
        std::string m_plain;
        std::vector<uint32_t> m_umlauts;  // offsets in m_plain of the letters that were umlauts
    };

    static Word MakeWord(std::string_view text);
    static bool Occurs(const Word& word, const Entry& entry);
    static uint64_t Checksum(const CFeedArticle& article);
    const Entry& EntryOf(const CFeedArticle& article);

    std::vector<Word> m_words;
    unsigned m_generation = 0;
    std::unordered_map<uint32_t, Entry> m_entries;
};
