#pragma once

#include <string>

// GUIDs for articles as the article page makes them.
class CGuidText {
public:
    // A random RFC 4122 UUID in registry form: 36 characters, upper-case hexadecimal digits in
    // groups of 8, 4, 4, 4 and 12 joined by "-", without braces.
    static std::string NewGuid();
    // A new GUID that is no address: "urn:uuid:" and a random UUID in lower case (RFC 4122's
    // form of a URN).
    static std::string NewUrnGuid();
};
