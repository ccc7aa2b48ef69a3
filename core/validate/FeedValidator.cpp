/*
 * Decides whether an open feed is judged by its file as written, by the document in memory or by
 * both, and joins the results. The shorter CheckFeed reads the feed's file when there is one and
 * hands that report to the longer one, which returns it as it is or adds its file-only problems to
 * the document's. OptionsFor reads no file.
 */
#include "core/validate/FeedValidator.h"

#include "core/feed/FeedDocument.h"
#include "core/validate/DocumentValidator.h"
#include "core/validate/FileValidator.h"
#include "core/validate/UriCheck.h"
#include "core/validate/ValidationRules.h"
#include "core/validate/ValueChecks.h"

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
    // With an error_code a failed lookup doesn't throw; it counts as no saved file.
    std::error_code error;
    const bool saved = !feed.m_location.m_fileName.empty() && std::filesystem::is_regular_file(feed.FilePath(), error);
    if (!saved)
        return CheckDocument(feed, options);
    return CheckFeed(feed, CheckFile(feed.FilePath(), options), options);
}

CValidationReport CFeedValidator::CheckFeed(
    const CFeedDocument& feed, const CValidationReport& fileReport, const CValidationOptions& options)
{
    if (feed.m_changed == 0 && fileReport.m_readable)
        return fileReport;
    CValidationReport report = CheckDocument(feed, options);
    for (const CFeedProblem& problem : fileReport.m_problems) {
        if (!CValidationRules::Info(problem.m_rule).m_fileOnly)
            continue;
        report.m_problems.push_back(problem);
        report.m_problems.back().m_fromFile = true;
    }
    return report;
}

CValidationOptions CFeedValidator::OptionsFor(const CFeedDocument& feed)
{
    CValidationOptions options;
    const std::string_view link = CValueChecks::Trim(feed.m_channel.m_link);
    const CUriCheck::Result uri = CUriCheck::Check(link);
    if (feed.m_location.m_fileName.empty() || uri.m_kind != CUriCheck::Kind::kAbsolute
        || (uri.m_scheme != "http" && uri.m_scheme != "https") || link.find_first_of("?#") != std::string_view::npos)
        return options;
    // The last slash must lie beyond the two after the scheme. In a link of https, "://" and just
    // news.xml, "://" is at 5 and the last slash at 7, not greater than 5 + 2, so a bare host
    // isn't taken for the file's name.
    const size_t slash = link.rfind('/');
    if (slash != std::string_view::npos && link.substr(slash + 1) == feed.m_location.m_fileName
        && slash > link.find("://") + 2)
        options.m_selfUrl = link;
    return options;
}
