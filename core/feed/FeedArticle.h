#pragma once

#include "core/feed/FeedExtensions.h"

#include <cstdint>
#include <string>

// One article: a row of the article list. Line breaks in the description are held as CR LF.
struct CFeedArticle {
    uint32_t m_id = 0;  // in-memory identity only, never written to a file
    std::string m_title;
    std::string m_link;
    std::string m_description;
    std::string m_pubDate;
    std::string m_author;
    std::string m_guid;
    int m_isPermaLink = 1;
    std::string m_comments;
    std::string m_source;
    std::string m_sourceUrl;
    std::string m_category;
    std::string m_categoryDomain;
    std::string m_enclosureUrl;
    int m_enclosureLength = 0;
    std::string m_enclosureType;
    // Elements of the item the program does not model, written back as they came; none in a
    // new article, copied by clone, moved along into and out of the archive.
    CFeedExtensions m_extensions;

    bool operator==(const CFeedArticle&) const = default;
};
