#pragma once

#include <string>

class CFeedDocument;
class CFeedNamespaces;
class CXmlStreamWriter;
struct CFeedArticle;

// Stores a feed as RSS 2.0 at its folder + file name.
class CRssWriter {
public:
    // 1 when the file was written completely (the changed flag is then cleared), else 0 and the
    // file on disk is left as it was. The file is encoded as the feed's encoding names (UTF-8
    // when empty); an encoding no converter knows gives 0 rather than a file in another one.
    // On failure cause, when given, receives why (the system's reason where a call failed).
    static int WriteFeed(CFeedDocument& feed, std::string* cause = nullptr);
    // The feed as it is in memory, into another file (the preview's), naming styleSheetHref as
    // its style sheet's address; the changed flag stays as it is. True when written completely.
    static bool WriteCopy(const CFeedDocument& feed, const std::string& path, const std::string& styleSheetHref);

    // One item element; only non-empty columns are written, the id never. Its kept elements go
    // back in their places; the namespaces they inherit are declared on rss or on themselves.
    static void WriteItem(CXmlStreamWriter& writer, const CFeedArticle& article, const CFeedNamespaces& namespaces);

private:
    static bool Write(
        const CFeedDocument& feed, const std::string& path, const std::string& styleSheetHref, std::string* cause);
};
