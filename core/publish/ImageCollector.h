#pragma once

#include <string>
#include <vector>

class CFeedEditor;

// Finds the local images that HTML descriptions refer to, so that an upload can send them
// with the feed, and removes the local image folder from descriptions before a feed goes out.
class CImageCollector {
public:
    // Which texts StripImageFolder changed.
    enum Stripped {
        kNothing = 0,
        kChannelDescription = 1,
        kImageDescription = 2,
        kArticleDescriptions = 4,  // an article or an archived article
    };

    // Appends imageFolder to folders and the value to files for every src="value" in text whose
    // value names a file inside imageFolder. Returns whether anything was appended.
    static bool CollectImages(const std::string& text, const std::string& imageFolder,
        std::vector<std::string>& folders, std::vector<std::string>& files);

    // Whether a src value names a file below the image folder: relative, no ".." segment,
    // no URL scheme, not empty, and not a Windows path ("C:...", "ab\...").
    static bool IsLocalImageValue(const std::string& value);

    // Removes every occurrence of imageFolder (exact, case-sensitive) from the channel and image
    // descriptions and from the description of every article and archived article, as one step
    // of the editor's feed. Any change sets the feed's changed flag. Returns a combination of
    // Stripped.
    static int StripImageFolder(CFeedEditor& editor, const std::string& imageFolder);

    // text without any occurrence of what; whether something was removed.
    static bool RemoveAll(std::string& text, const std::string& what);
};
