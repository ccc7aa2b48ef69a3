#pragma once

#include "core/validate/FeedProblem.h"

#include <span>
#include <string>
#include <string_view>

struct CAppContext;

struct ValidationRuleInfo {
    ValidationRule m_rule;
    std::string_view m_id;
    ProblemSeverity m_severity;
    int m_messageKey;  // the hint's key: CValidationRules::HintKey
    bool m_fileOnly;  // only the file shows it: the document doesn't hold (or keep) what it is about
};

// The validator's rules: id, severity and the language texts of message and hint. A message
// or hint shows the problem's detail where it says "%s".
class CValidationRules {
public:
    static constexpr int kHintKeyOffset = 500;
    // The rules whose messages start here have their hints kLaterHintKeyOffset above them.
    static constexpr int kLaterMessageKeys = 50300;
    static constexpr int kLaterHintKeyOffset = 100;
    // The later podcast rules' messages start here, their hints kPodcastHintKeyOffset above them.
    static constexpr int kPodcastMessageKeys = 50405;
    static constexpr int kPodcastHintKeyOffset = 50;
    // "Fehler", "Warnung", "Hinweis": the severities as the interface names them.
    static constexpr int kErrorKey = 48901;
    static constexpr int kWarningKey = 48902;
    static constexpr int kInfoKey = 48903;
    static constexpr int kHintLabelKey = 48904;  // "Tipp:"
    static constexpr int kSummaryKey = 48905;  // errors, warnings, notes: three "%s"
    // The question before a feed with errors is uploaded (its title, the number of errors) and
    // the box that turns it off for the feed.
    static constexpr int kUploadQuestionKey = 48914;
    static constexpr int kDontAskUploadKey = 48915;

    // In the order of ValidationRule.
    static std::span<const ValidationRuleInfo> All();
    static const ValidationRuleInfo& Info(ValidationRule rule);
    static std::string_view Id(ValidationRule rule) { return Info(rule).m_id; }
    // "error", "warning", "info", as the command line's JSON has them.
    static std::string_view SeverityId(ProblemSeverity severity);
    static int SeverityKey(ProblemSeverity severity);
    // The language text of the rule's hint.
    static int HintKey(const ValidationRuleInfo& rule);

    // The problem's message and hint in the current language, with its detail.
    static std::string Message(const CFeedProblem& problem, const CAppContext& context);
    static std::string Hint(const CFeedProblem& problem, const CAppContext& context);
    // Each "%s" of the text takes the next value; the last value stands for any further ones.
    static std::string Fill(std::string_view text, std::span<const std::string> values);
};
