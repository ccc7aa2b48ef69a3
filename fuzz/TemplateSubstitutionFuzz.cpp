// Template substitution on any template and any feed text. The first line of the input is the
// text every field of the feed holds, the rest the template. Filled in pieces or at once, the
// result is the same; a template without "#" comes out unchanged; feed text never acts as
// template, so a template of one placeholder gives exactly the value.

#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/publish/TemplateSubstitution.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CAppContext context;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string value(input.substr(0, newline));
    const std::string templateText(newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));

    CFeedDocument feed(context, value, false);
    feed.m_channel.m_link = feed.m_channel.m_description = feed.m_channel.m_language = feed.m_channel.m_copyright =
        value;
    for (int i = 0; i < 2; ++i) {
        feed.NewArticle(CFeedDocument::kArticles);
        CFeedArticle& article = feed.m_articles.At(0);
        article.m_title = article.m_description = article.m_link = article.m_author = value;
        article.m_category = article.m_guid = article.m_enclosureUrl = article.m_pubDate = value;
    }

    const CTemplateSubstitution substitution(templateText);
    const std::string whole = substitution.Fill(feed);
    std::string pieces;
    substitution.Fill(feed, [&pieces](std::string_view piece) {
        pieces.append(piece);
        return true;
    });
    if (pieces != whole)
        Fail("filled in pieces, the result differs");
    if (templateText.find('#') == std::string::npos && whole != templateText)
        Fail("a template without placeholders came out changed");
    if (CTemplateSubstitution::Substitute(feed, "#FeedTitle#") != value)
        Fail("the feed title was not put in as it is held");
    if (CTemplateSubstitution::Substitute(feed, "#ArticleBegin##ArticleTitle#|#ArticleEnd#")
        != value + "|" + value + "|")
        Fail("the article block did not give each title as held");
    return 0;
}
