#pragma once

class CFeedDocument;

// Fills a freshly constructed feed from the RSS 0.91, 0.92 or 2.0 file at its folder + file name.
class CRssReader {
public:
    // 1 on success, 0 when the file was refused (archive name, not loadable, not a known rss version).
    static int ReadFeed(CFeedDocument& feed);
};
