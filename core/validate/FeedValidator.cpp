#include "validate/FeedValidator.h"

#include "feed/FeedDocument.h"
#include "validate/DocumentValidator.h"
#include "validate/FileValidator.h"
#include "validate/ValidationRules.h"

#include <filesystem>
#include <system_error>

CValidationReport CFeedValidator::CheckFile(const std::string& path, const CValidationOptions& options)
{
    return CFileValidator::Check(path, options);
}

CValidationReport CFeedValidator::CheckDocument(const CFeedDocument& feed, const CValidationOptions& options)
{
    return CDocumentValidator::Check(feed, options);
}

CValidationReport CFeedValidator::CheckFeed(const CFeedDocument& feed, const CValidationOptions& options)
{
    std::error_code error;
    const bool saved = !feed.m_fileName.empty() && std::filesystem::is_regular_file(feed.FilePath(), error);
    if (!saved)
        return CheckDocument(feed, options);
    CValidationReport file = CheckFile(feed.FilePath(), options);
    if (feed.m_changed == 0 && file.m_readable)
        return file;
    CValidationReport report = CheckDocument(feed, options);
    for (CFeedProblem& problem : file.m_problems) {
        if (!CValidationRules::Info(problem.m_rule).m_fileOnly)
            continue;
        problem.m_fromFile = true;
        report.m_problems.push_back(std::move(problem));
    }
    return report;
}
