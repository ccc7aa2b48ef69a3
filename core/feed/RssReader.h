#pragma once

#include "core/feed/FeedArticle.h"

#include <string>

class CExtensionReader;
class CFeedDocument;
class CXmlNode;

// Fills a freshly constructed feed from the RSS 0.91, 0.92 or 2.0 file at its folder + file name.
class CRssReader {
public:
    // 1 on success, 0 when the file was refused (archive name, not loadable, not a known rss
    // version); a refused file leaves the feed as it was.
    static int ReadFeed(CFeedDocument& feed);

    // The columns of one item element (the id is left for the list to assign), and the
    // elements it keeps without modelling them.
    static CFeedArticle ReadItem(const CXmlNode& item, CExtensionReader& kept);
    // Line breaks as the program holds them: "a\nb" -> "a\r\nb"; a CR LF already there stays.
    static std::string WithCrLf(std::string text);
};
