#pragma once

#include <string>

// What a check needs beyond the feed.
struct CValidationOptions {
    // What counts as now, in seconds since 1970 UTC, for dates in the future; 0: the clock's time.
    long long m_now = 0;
    // The address the feed is published at, when known: the self link should name it.
    std::string m_selfUrl;
};
