/*
 * Pins the table of feed languages, whose rows read "name: code": its size, some of its rows, how
 * the code is cut out of a row, and how a stored language is matched back to a row index. The
 * expected indexes are positions in that table, so a row added in between shifts them.
 */
#include "core/feed/FeedLanguages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

TEST(FeedLanguagesTest, RowsRunFromAfrikaansToUkrainianWithUniqueCodes)
{
    const auto rows = CFeedLanguages::Rows();
    ASSERT_EQ(rows.size(), 96u);
    EXPECT_EQ(rows.front(), "Afrikaans: af");
    EXPECT_EQ(rows[44], "German (Switzerland): de-ch");
    EXPECT_EQ(rows.back(), "Ukranian: uk");
    // insert() reports false in its second value when the code is already in the set.
    std::set<std::string> codes;
    for (std::string_view row : rows)
        EXPECT_TRUE(codes.insert(CFeedLanguages::Code(row)).second) << row;
}

TEST(FeedLanguagesTest, CodeIsWhatFollowsTheLastColonAndItsBlank)
{
    const std::pair<std::string_view, std::string> cases[] = {
        {"German (Switzerland): de-ch", "de-ch"},
        {"Hawaiian: haw", "haw"},
        {"a: b: c", "c"},
        {"ends with a colon:", ""},
        {"no colon", ""},
    };
    for (const auto& [row, code] : cases)
        EXPECT_EQ(CFeedLanguages::Code(row), code) << row;
}

TEST(FeedLanguagesTest, StoredLanguageFindsItsRowOnlyWhenItMatchesExactly)
{
    // Case and surrounding blanks count; -1 stands for no match.
    const std::pair<std::string_view, int> cases[] = {
        {"de-ch", 44},
        {"af", 0},
        {"uk", 95},
        {"de", 39},
        {"DE-CH", -1},
        {" de-ch", -1},
        {"de-ch ", -1},
        {"xx-yy", -1},
        {"", -1},
    };
    for (const auto& [language, row] : cases)
        EXPECT_EQ(CFeedLanguages::Find(language), row) << '"' << language << '"';
}
