#pragma once

#include "core/feed/FeedConversion.h"

#include <string>
#include <string_view>

class CFeedDocument;

// Writes a feed's channel and articles (not the archive) as a JSON Feed 1.1 document in UTF-8.
//
// Only what the feed holds is written: a date that doesn't read is left out, and so is every
// empty field but the two the format requires (the title, each item's id). An item's id is its
// GUID, else its link, else a urn from the feed's id and its position (as in the Atom export);
// its content_html is content:encoded when it has one (the description's text then being the
// summary), else the description; its enclosure is an attachment (and the image, when it is
// one). Persons are split into name and mail, the mail becoming a "mailto:" address.
class CJsonFeedWriter {
public:
    static constexpr std::string_view kVersion = "https://jsonfeed.org/version/1.1";

    // The document at path, through CAtomicFile: the target changes only when it is complete.
    // cause, when given, gets why it failed.
    static CFeedConversion::Written Write(
        const CFeedDocument& feed, const std::string& path, std::string* cause = nullptr);
    // The same document in memory.
    static std::string Text(const CFeedDocument& feed);
};
