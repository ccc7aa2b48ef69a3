/*
 * Holds the table of validation rules against the places that must agree with it: the built-in
 * German texts, the two language files and the rule page of the documentation. The tests walk
 * CValidationRules::All(), so a new rule is covered without a change here and fails until its
 * texts and its row in the page exist. One further test checks how a problem's detail gets into
 * its message and hint.
 */
#include "core/validate/ValidationRules.h"
#include "core/app/AppContext.h"
#include "core/app/LanguageTable.h"
#include "core/app/LanguageTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ValidationRulesTest, EveryRuleHasItsIdAndTexts)
{
    std::set<std::string_view> ids;
    std::set<int> keys;
    for (const ValidationRuleInfo& rule : CValidationRules::All()) {
        // insert reports false in second for a value already in the set, so two rules sharing an
        // id or, in the next line, a message key fail here.
        EXPECT_TRUE(ids.insert(rule.m_id).second) << rule.m_id;
        EXPECT_TRUE(keys.insert(rule.m_messageKey).second) << rule.m_id;
        EXPECT_FALSE(CLanguageTexts::German(rule.m_messageKey).empty()) << rule.m_id;
        EXPECT_FALSE(CLanguageTexts::German(CValidationRules::HintKey(rule)).empty()) << rule.m_id;
    }
    for (int key : {CValidationRules::kErrorKey, CValidationRules::kWarningKey, CValidationRules::kInfoKey,
             CValidationRules::kHintLabelKey, CValidationRules::kSummaryKey})
        EXPECT_FALSE(CLanguageTexts::German(key).empty()) << key;
}

// Each rule's message and hint are in both language files the program ships.
TEST(ValidationRulesTest, BothLanguageFilesHaveEveryRule)
{
    for (const char* file : {"de-de.lng", "en-en.lng"}) {
        const auto table = CLanguageTable::Load(std::string(TIDEWRIGHT_SOURCE_DIR "/resources/languages/") + file);
        ASSERT_TRUE(table) << file;
        for (const ValidationRuleInfo& rule : CValidationRules::All()) {
            for (int key : {rule.m_messageKey, CValidationRules::HintKey(rule)}) {
                const std::string text = table->LangText(key, std::string());
                EXPECT_FALSE(text.empty()) << file << " " << key;
                // The German texts exist twice, built in and in de-de.lng; a change to one has to
                // be made in the other too.
                if (std::string(file) == "de-de.lng") {
                    EXPECT_EQ(text, CLanguageTexts::German(key)) << key;
                }
            }
        }
    }
}

TEST(ValidationRulesTest, TextsShowTheDetailInTheCurrentLanguage)
{
    CFeedProblem problem;
    problem.m_rule = ValidationRule::kDoubleEscaped;
    problem.m_detail = "&amp;";
    // A context without a language table gives the built-in German texts.
    CAppContext context;
    EXPECT_EQ(CValidationRules::Message(problem, context), "Doppelt maskiertes Zeichen: &amp;");
    EXPECT_EQ(CValidationRules::Hint(problem, context),
        "Leser zeigen dann &amp; statt des Zeichens; maskieren Sie Sonderzeichen nur einmal.");

    const auto english = CLanguageTable::Load(TIDEWRIGHT_SOURCE_DIR "/resources/languages/en-en.lng");
    ASSERT_TRUE(english);
    // The context gets a plain pointer; english keeps the table and has to live as long as the
    // context is asked for texts.
    context.m_pLanguageTable = english.get();
    EXPECT_EQ(CValidationRules::Message(problem, context), "Doubly escaped character: &amp;");

    const std::string counts[] = {"1", "2", "3"};
    EXPECT_EQ(
        CValidationRules::Fill("%s Fehler, %s Warnungen, %s Hinweise", counts), "1 Fehler, 2 Warnungen, 3 Hinweise");
    // With fewer values than placeholders, the single value fills both of them, and a "%" that
    // isn't followed by "s" stays as it is.
    const std::string one[] = {"x"};
    EXPECT_EQ(CValidationRules::Fill("%s und %s, 100%", one), "x und x, 100%");
    EXPECT_EQ(CValidationRules::SeverityId(ProblemSeverity::kWarning), "warning");
}

// The rule table of the documentation lists every rule with its severity.
TEST(ValidationRulesTest, DocumentationListsEveryRule)
{
    const std::string page = TempFolder::Read(TIDEWRIGHT_SOURCE_DIR "/docs/validator-rules.md");
    // Stops here on an empty page, which would otherwise fail once for each rule.
    ASSERT_FALSE(page.empty());
    for (const ValidationRuleInfo& rule : CValidationRules::All()) {
        // The row is searched for literally, so the backticks and the single blanks around the
        // bars in the page matter. A warning's row, for instance, goes on with "| warning |" after
        // the id.
        const std::string row =
            "| `" + std::string(rule.m_id) + "` | " + std::string(CValidationRules::SeverityId(rule.m_severity)) + " |";
        EXPECT_NE(page.find(row), std::string::npos) << row;
    }
}

}  // namespace
