/*
 * Puts a vector of article indices into the order of one field, reading the list but never
 * changing it. Sort picks the key type by the field: numbers for dates, lengths and the permalink
 * mark, folded text for the rest. It makes one key for each index before sorting, so that a text
 * is folded or a date read once and not at each comparison. SortByKeys relies on the two vectors
 * running in parallel: keys[i] belongs to indices[i].
 */
#include "core/pages/ArticleOrder.h"

#include "core/feed/FeedArticleList.h"
#include "core/feed/Rfc822Date.h"
#include "core/pages/ArticleSearch.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

namespace {

const std::string& TextOf(const CFeedArticle& article, FeedField field)
{
    switch (field) {
    case FeedField::kLink:
        return article.m_link;
    case FeedField::kDescription:
        return article.m_description;
    case FeedField::kAuthor:
        return article.m_author;
    case FeedField::kComments:
        return article.m_comments;
    case FeedField::kGuid:
        return article.m_guid;
    case FeedField::kSource:
        return article.m_source;
    case FeedField::kSourceUrl:
        return article.m_sourceUrl;
    case FeedField::kCategory:
        return article.m_category;
    case FeedField::kCategoryDomain:
        return article.m_categoryDomain;
    case FeedField::kEnclosureUrl:
        return article.m_enclosureUrl;
    case FeedField::kEnclosureType:
        return article.m_enclosureType;
    // Also takes any field without a case of its own; Sort handles the date, the length and the
    // permalink mark before it gets here.
    default:
        return article.m_title;
    }
}

// Sorts the places 0..n-1 of indices by their keys, then puts the indices in that order.
template <typename Key> void SortByKeys(std::vector<size_t>& indices, const std::vector<Key>& keys, bool descending)
{
    // Indices 7, 2, 5 with keys 30, 10, 20 give the places 1, 2, 0 and so the indices 2, 5, 7.
    std::vector<size_t> places(indices.size());
    std::iota(places.begin(), places.end(), size_t {0});
    // Descending swaps the operands; reversing an ascending result would also reverse the articles
    // with equal keys.
    if (descending)
        std::stable_sort(places.begin(), places.end(), [&keys](size_t a, size_t b) { return keys[b] < keys[a]; });
    else
        std::stable_sort(places.begin(), places.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<size_t> sorted;
    sorted.reserve(indices.size());
    for (size_t place : places)
        sorted.push_back(indices[place]);
    indices = std::move(sorted);
}

}  // namespace

void CArticleOrder::Sort(const CFeedArticleList& list, std::vector<size_t>& indices, FeedField field, bool descending)
{
    switch (field) {
    case FeedField::kPubDate: {
        std::vector<long long> keys;
        keys.reserve(indices.size());
        // An article without a date gets the smallest key, so it comes first ascending and last
        // descending.
        for (size_t index : indices)
            keys.push_back(DateKey(list.At(index).m_pubDate).value_or(std::numeric_limits<long long>::min()));
        SortByKeys(indices, keys, descending);
        return;
    }
    case FeedField::kEnclosureLength:
    case FeedField::kIsPermaLink: {
        std::vector<long long> keys;
        keys.reserve(indices.size());
        for (size_t index : indices) {
            const CFeedArticle& article = list.At(index);
            // With an empty GUID the key is 0 even if m_isPermaLink is 1.
            keys.push_back(field == FeedField::kEnclosureLength
                    ? article.m_enclosureLength
                    : !article.m_guid.empty() && article.m_isPermaLink == 1);
        }
        SortByKeys(indices, keys, descending);
        return;
    }
    default: {
        std::vector<std::string> keys;
        keys.reserve(indices.size());
        // Folded texts compare byte by byte: "Müller" sorts as "muller", and "10" comes before
        // "9".
        for (size_t index : indices)
            keys.push_back(CArticleSearch::Fold(TextOf(list.At(index), field)));
        SortByKeys(indices, keys, descending);
        return;
    }
    }
}

std::optional<long long> CArticleOrder::DateKey(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    return CRfc822Date::Check(text).m_utc;
}
