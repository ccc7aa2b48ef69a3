#pragma once

#include "core/feed/FeedExtensions.h"
#include "core/feed/FeedNamespaces.h"

#include <string>

// What a feed file holds besides its items: the form it came in (version, encoding, style
// sheet), the channel's elements and image, and the channel's kept elements.
struct CFeedChannel {
    enum Version { kVersionUnknown = -1, kVersion091 = 0, kVersion092 = 1, kVersion20 = 3 };

    int m_version = kVersionUnknown;
    std::string m_encoding;
    std::string m_styleType;
    std::string m_styleHref;
    std::string m_styleTitle;
    std::string m_styleCharset;
    std::string m_styleMedia;
    std::string m_title;
    std::string m_link;
    std::string m_description;
    std::string m_pubDate;
    std::string m_lastBuildDate;
    std::string m_managingEditor;
    std::string m_webMaster;
    std::string m_copyright;
    std::string m_category;
    std::string m_categoryDomain;
    std::string m_rating;
    std::string m_generator;
    std::string m_language;
    std::string m_docs;
    std::string m_ttl;
    std::string m_skipHours;  // hours joined by ";"
    std::string m_skipDays;  // day names joined by ";"
    std::string m_imageUrl;
    std::string m_imageTitle;
    std::string m_imageLink;
    std::string m_imageDescription;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    // Elements of the channel the program does not model, written back as they came; the same
    // for the image, and for the rss element beside the channel.
    CFeedExtensions m_extensions;
    CFeedExtensions m_imageExtensions;
    CFeedExtensions m_rssExtensions;
    // The namespaces the kept elements of the channel and of both lists inherit.
    CFeedNamespaces m_namespaces;

    bool operator==(const CFeedChannel&) const = default;
};
