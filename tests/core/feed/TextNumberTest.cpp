/*
 * Checks CTextNumber::ParseInt against a table of texts and expected values, covering blanks,
 * signs, trailing text and overflow.
 */
#include "core/feed/TextNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

TEST(TextNumberTest, ReadsLikeAtoiAndClampsOverflow)
{
    // Digits must follow the sign at once, so "- 3" gives 0; leading zeros don't count towards
    // overflow.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {"12abc", 12},
        {"  -5", -5},
        {"\t\n7", 7},
        {"+7", 7},
        {"- 3", 0},
        {"abc", 0},
        {"", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"000000000000000000000000012", 12},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(CTextNumber::ParseInt(text), value) << '"' << text << '"';
}
