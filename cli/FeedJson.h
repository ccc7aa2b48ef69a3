#pragma once

#include <nlohmann/json.hpp>

class CFeedDocument;

// A feed as one JSON object, field by field as the document holds it after a read.
class CFeedJson {
public:
    static nlohmann::ordered_json FromFeed(const CFeedDocument& feed);
    // What a file that could not be read gives: {"accepted": false}.
    static nlohmann::ordered_json Refused();
    // Text that is not valid UTF-8 comes out with U+FFFD in place of the bad bytes.
    static std::string Text(const nlohmann::ordered_json& json);
};
