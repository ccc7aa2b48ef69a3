#pragma once

#include "core/feed/FeedArticle.h"

#include <string>

class CExtensionReader;
class CFeedDocument;
class CXmlNode;

// Fills a freshly constructed feed from the RSS 0.91, 0.92 or 2.0 file at its folder + file name.
class CRssReader {
public:
    // What a read came to. A refused file leaves the feed as it was; a file read in part leaves
    // what was read up to the failure.
    struct Result {
        enum Outcome { kRefused, kPartial, kComplete };
        enum Cause {
            kNone,
            kArchiveName,  // the name of an archive file, which is no feed of its own
            kUnreadable,  // missing, no regular file, or the system refused to open it
            kMalformed,  // not well-formed XML (also an RSS file that breaks off)
            kNotRss,  // another root than rss, or no known rss version
            kFailed,  // the read itself failed (out of memory)
        };

        Outcome m_outcome = kRefused;
        Cause m_cause = kNone;
        std::string m_detail;  // what failed, as the parser or the system said it; empty when complete

        bool Accepted() const { return m_outcome != kRefused; }
        bool Complete() const { return m_outcome == kComplete; }
    };

    static Result ReadFeed(CFeedDocument& feed);

    // The columns of one item element (the id is left for the list to assign), and the
    // elements it keeps without modelling them.
    static CFeedArticle ReadItem(const CXmlNode& item, CExtensionReader& kept);
    // Line breaks as the program holds them: "a\nb" -> "a\r\nb"; a CR LF already there stays.
    static std::string WithCrLf(std::string text);
};
