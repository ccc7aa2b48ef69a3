#pragma once

#include "core/feed/FeedField.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

class CFeedArticleList;

// The order an article list shows its rows in when the user sorts by a column; the list itself
// keeps its order. Texts compare without regard to case and accents, dates as points in time,
// the enclosure's length and the permalink mark as numbers. The sort is stable in both
// directions: articles that compare equal keep their order in the list.
class CArticleOrder {
public:
    // Sorts indices into the list by the article field. kIsPermaLink sorts by the permalink mark
    // a row shows: a GUID that is a permalink.
    static void Sort(const CFeedArticleList& list, std::vector<size_t>& indices, FeedField field, bool descending);
    // A date as seconds since 1970 UTC; none for text that names no certain moment, which
    // sorts before every date.
    static std::optional<long long> DateKey(std::string_view text);
};
