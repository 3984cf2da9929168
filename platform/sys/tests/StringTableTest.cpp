#include "platform/sys/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, TestTextsAndMissingIds) {
    std::string out = "stale";
    EXPECT_FALSE(platform::LoadString(65000, out));
    EXPECT_EQ(out, "");
    EXPECT_STREQ(platform::StringText(65000), "");
    platform::AddTestString(65000, "APPLICATION ALREADY RUNNING");
    const char* kept = platform::StringText(65000);
    EXPECT_STREQ(kept, "APPLICATION ALREADY RUNNING");
    platform::AddTestString(65000, "");
    EXPECT_TRUE(platform::LoadString(65000, out));  // an empty text is still a text
    EXPECT_EQ(out, "");
    EXPECT_STREQ(kept, "APPLICATION ALREADY RUNNING");  // earlier pointers stay valid
    platform::ClearTestStrings();
    EXPECT_FALSE(platform::LoadString(65000, out));
}

}  // namespace
