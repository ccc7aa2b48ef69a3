#pragma once

#include <string>

// A style-sheet file the user picked for a feed, copied beside the feed file so that its bare
// file name works as the href of the feed's xml-stylesheet instruction.
class CStyleSheetFile {
public:
    enum class Result {
        Copied,
        Exists,  // something of that name stands in the folder already; left as it is
        NotAFile,  // the chosen path leads to no regular file (a folder, a pipe, a device)
        NoFolder,  // the folder is not an existing folder given by an absolute path
        Failed,  // reading or writing failed; nothing is left behind
    };

    // The name of a path without its folder: "/home/anna/style.xsl" -> "style.xsl".
    static std::string FileName(const std::string& path);

    // Copies source into folder (ending in "/") under its own name. Never overwrites, copies
    // only a regular file (a link is followed only when it leads to one) and creates no folder.
    static Result CopyInto(const std::string& source, const std::string& folder);
};
