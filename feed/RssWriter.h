#pragma once

class CFeedDocument;

// Stores a feed as RSS 2.0 at its folder + file name.
class CRssWriter {
public:
    // 1 when the file was written completely (the changed flag is then cleared), else 0 and the
    // file on disk is left as it was.
    static int WriteFeed(CFeedDocument& feed);
};
