#pragma once

#include "core/feed/FeedConversion.h"

#include <ctime>
#include <string>
#include <string_view>

class CFeedDocument;
class CXmlStreamWriter;

// Writes a feed's channel and articles (not the archive) as an Atom 1.0 document in UTF-8.
//
// Every element Atom requires is there: the feed's id (CFeedConversion::FeedId), title and
// updated; an author on the feed (the managing editor, else the channel's title, else the id)
// unless every entry has its own; each entry's id, title (the description's first words when
// the article has none) and updated (its pubDate, else the feed's). Dates that don't read are
// left out where Atom allows it; where it doesn't, the feed's date stands in for an entry's,
// and the time of writing for a feed without any readable date. Descriptions keep their HTML as
// escaped text (type="html"): content:encoded, when the article has one, is the content and the
// description its summary; otherwise the description is the content. An entry with neither
// content nor link gets an empty content, which Atom asks for in place of a link.
class CAtomWriter {
public:
    static constexpr std::string_view kNamespace = "http://www.w3.org/2005/Atom";

    // The document at path, through CAtomicFile: the target changes only when it is complete.
    // cause, when given, gets why it failed.
    static CFeedConversion::Written Write(
        const CFeedDocument& feed, const std::string& path, std::string* cause = nullptr);
    // The same document in memory; now stands for the time of writing.
    static std::string Text(const CFeedDocument& feed, std::time_t now);

private:
    static void WriteDocument(CXmlStreamWriter& writer, const CFeedDocument& feed, std::time_t now);
};
