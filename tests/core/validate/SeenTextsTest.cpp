/*
 * Adds 20000 different texts to one CSeenTexts and checks that Add returns true for a new text and
 * false for a repeated one.
 */
#include "core/validate/SeenTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SeenTextsTest, KnowsEveryTextOnceAcrossGrowth)
{
    CSeenTexts seen;
    for (int i = 0; i < 20000; ++i)
        EXPECT_TRUE(seen.Add("https://example.org/" + std::to_string(i))) << i;
    for (int i = 0; i < 20000; i += 997)
        EXPECT_FALSE(seen.Add("https://example.org/" + std::to_string(i))) << i;
    EXPECT_TRUE(seen.Add(""));
    EXPECT_FALSE(seen.Add(""));
    // The explicit length keeps the null byte inside the text; cut off there, both would be "a".
    EXPECT_TRUE(seen.Add(std::string("a\0b", 3)));
    EXPECT_TRUE(seen.Add(std::string("a\0c", 3)));
}

}  // namespace
