#pragma once

#include "core/publish/TextEscape.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CFeedDocument;

// Fills an export template with a feed. The page around the article block gets the feed
// placeholders ("#FeedTitle#"); the block between the first "#ArticleBegin#" and the first
// "#ArticleEnd#" is repeated once per article, in list order, with the article placeholders
// ("#ArticleTitle#") filled in, where "#ArticleBegin#" stood:
//   <h1>#FeedTitle#</h1><ul>#ArticleBegin#<li>#ArticleTitle#</li>#ArticleEnd#</ul>
//   -> <h1>News</h1><ul><li>One</li><li>Two</li></ul>
// Any placeholder may name an escape: "#ArticleTitle:html#", ":xml", ":csv", ":text", ":safehtml",
// ":url" (CTextEscape); without one the value goes in exactly as held. The descriptions of the
// feed and of its articles hold HTML, every other field plain text: ":text" turns only HTML into
// text and leaves plain text as it is, ":safehtml" sanitises HTML and escapes plain text as
// ":html" does. The export and the preview fill templates alike. The template is read once and
// values are never searched for placeholders, so feed text can't act as template. A template
// without the two markers in this order has no article block: the markers it holds give nothing.
// Feed placeholders inside the block and article placeholders outside it stay as written.
class CTemplateSubstitution {
public:
    explicit CTemplateSubstitution(std::string templateText);

    // Hands the filled text to write in pieces of up to a few hundred kilobytes; stops and
    // returns false as soon as write does.
    bool Fill(const CFeedDocument& feed, const std::function<bool(std::string_view)>& write) const;
    std::string Fill(const CFeedDocument& feed) const;

    // The articles list is filled, never the archived articles.
    static std::string Substitute(const CFeedDocument& feed, std::string_view templateText);

private:
    // Literal text of m_text, or a value (m_field >= 0) with its escape.
    struct Piece {
        size_t m_offset = 0;
        size_t m_length = 0;
        int m_field = -1;
        CTextEscape::Kind m_escape = CTextEscape::kNone;
    };

    void Compile(size_t from, size_t to, bool inBlock, bool hasBlock, std::vector<Piece>& pieces) const;
    void AppendLiteral(std::string& out, const Piece& piece) const;

    std::string m_text;
    std::vector<Piece> m_page;
    std::vector<Piece> m_block;
};
