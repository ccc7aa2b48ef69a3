#pragma once

#include "core/validate/FeedProblem.h"

#include <cstddef>
#include <vector>

// What a check found: the problems, by position in the file or by place in the feed.
struct CValidationReport {
    std::vector<CFeedProblem> m_problems;
    // False when the file can't be read as a feed at all (missing, not XML, not RSS).
    bool m_readable = true;

    bool HasErrors() const { return !m_readable || Count(ProblemSeverity::kError) > 0; }
    std::size_t Count(ProblemSeverity severity) const
    {
        std::size_t count = 0;
        for (const CFeedProblem& problem : m_problems)
            count += problem.m_severity == severity ? 1 : 0;
        return count;
    }
};
