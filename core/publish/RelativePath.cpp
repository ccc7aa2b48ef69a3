/*
 * Judges a path by its text alone, without looking at the disk, so links are left to the caller.
 * StaysInside first refuses an empty path or a leading separator, then asks HasScheme and
 * HasParentSegment.
 */
#include "core/publish/RelativePath.h"

#include <cctype>

namespace {

bool IsAsciiAlpha(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// A scheme is a letter, then letters, digits, "+", "-" or ".", then ":". A drive letter ("C:")
// has that form too.
bool HasScheme(const std::string& path)
{
    if (path.empty() || !IsAsciiAlpha(path[0]))
        return false;
    for (size_t i = 1; i < path.size(); ++i) {
        const char c = path[i];
        if (c == ':')
            return true;
        // Another character before the colon rules out a scheme: "my file:1" stops at the space.
        if (!IsAsciiAlpha(c) && !std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

bool HasParentSegment(const std::string& path)
{
    size_t start = 0;
    for (;;) {
        const size_t end = path.find_first_of("/\\", start);
        const size_t length = (end == std::string::npos ? path.size() : end) - start;
        // Compares the whole segment, so "a\..\x" is found while "..b" and "..." pass.
        if (path.compare(start, length, "..") == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

}  // namespace

bool CRelativePath::StaysInside(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\')
        return false;
    return !HasScheme(path) && !HasParentSegment(path);
}
