#pragma once

#include <nlohmann/json.hpp>

struct CAppContext;
struct CValidationReport;

// A validation as one JSON object:
// {"valid": bool, "problems": [{"severity", "rule", "line", "column", "path", "message", "hint"}]}.
class CValidationJson {
public:
    static nlohmann::ordered_json FromReport(const CValidationReport& report, const CAppContext& context);
};
