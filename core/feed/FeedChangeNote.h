#pragma once

#include "core/feed/FeedField.h"

#include <cstdint>

// What one change of a feed touched, for the views that show it: a field of the channel or of
// one article, the rows of a list (added, removed or moved), the kept elements of the channel or
// of one article, or anything (the views show the whole feed again).
struct CFeedChangeNote {
    enum Kind : uint8_t { kField, kRows, kKept, kEverything };

    Kind m_kind = kEverything;
    FeedField m_field = FeedField::kNone;
    // The list of the article concerned, or 0 for the channel; for kRows the list whose rows changed.
    int m_list = 0;
    uint32_t m_articleId = 0;
};
