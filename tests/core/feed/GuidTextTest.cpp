/*
 * Checks that a new GUID is a version 4 UUID in upper-case hex with dashes, and that two calls
 * differ.
 */
#include "core/feed/GuidText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GuidTextTest, RegistryFormOfARandomUuid)
{
    const std::string guid = CGuidText::NewGuid();
    ASSERT_EQ(guid.size(), 36u);
    for (size_t i = 0; i < guid.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(guid[i], '-') << guid;
        else
            EXPECT_TRUE((guid[i] >= '0' && guid[i] <= '9') || (guid[i] >= 'A' && guid[i] <= 'F')) << guid;
    }
    // With dashes at 8, 13, 18 and 23, index 14 opens the third group.
    EXPECT_EQ(guid[14], '4') << guid;  // version 4
    EXPECT_NE(std::string("89AB").find(guid[19]), std::string::npos) << guid;  // RFC 4122 variant
    EXPECT_NE(CGuidText::NewGuid(), guid);
}

}  // namespace
