/*
 * Turns a validation report into a JSON object, keeping the problems in the report's order;
 * message and hint are built with the context, severity and rule ids without it.
 */
#include "cli/ValidationJson.h"

#include "core/app/AppContext.h"
#include "core/validate/ValidationReport.h"
#include "core/validate/ValidationRules.h"

nlohmann::ordered_json CValidationJson::FromReport(const CValidationReport& report, const CAppContext& context)
{
    // An explicit array, so a report without problems gives [] and not null.
    nlohmann::ordered_json problems = nlohmann::ordered_json::array();
    for (const CFeedProblem& problem : report.m_problems) {
        problems.push_back({
            {"severity", CValidationRules::SeverityId(problem.m_severity)},
            {"rule", CValidationRules::Id(problem.m_rule)},
            {"line", problem.m_line},
            {"column", problem.m_column},
            {"path", problem.m_path},
            {"message", CValidationRules::Message(problem, context)},
            {"hint", CValidationRules::Hint(problem, context)},
        });
    }
    return {{"valid", !report.HasErrors()}, {"problems", std::move(problems)}};
}
