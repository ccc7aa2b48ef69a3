#pragma once

#include <string>

// Decides whether a path taken from a feed (an image's src, a style sheet's href) may be joined to
// a local folder: the result must stay inside that folder, so that a feed from elsewhere can't make
// the program read or write files anywhere else.
class CRelativePath {
public:
    // True for a non-empty relative path without a ".." segment and without a URL scheme.
    // "/x", "\x", "C:x", "C:\x", "http://h/x", "data:..." and "a/../x" are refused; both "/" and
    // "\" separate segments.
    static bool StaysInside(const std::string& path);
};
