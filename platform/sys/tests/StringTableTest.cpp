#include "platform/sys/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/StringTableData.h"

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

// The installed table is looked up by a hash of the id: every id of a table
// with ids close together and far apart (ids that share their home slots),
// the first text of an id given twice, ids it lacks, and a table installed
// anew replacing the old one.
TEST(StringTable, InstalledTableByEveryId) {
    std::vector<std::string> texts;
    std::vector<unsigned> ids;
    for (unsigned id = 0; id < 700; ++id) ids.push_back(id);
    for (unsigned id = 700; id <= 65535; id += 97) ids.push_back(id);
    ids.push_back(65535);
    texts.reserve(ids.size());
    for (unsigned id : ids) texts.push_back("text " + std::to_string(id));
    std::vector<platform::detail::StringEntry> entries;
    for (size_t i = 0; i < ids.size(); ++i) entries.push_back({ids[i], texts[i].c_str()});
    entries.insert(entries.begin() + 5, platform::detail::StringEntry{5, "first of two"});
    platform::detail::InstallStringEntries(entries.data(), entries.size());

    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_STREQ(platform::StringText(ids[i]), ids[i] == 5 ? "first of two" : texts[i].c_str()) << ids[i];
    for (unsigned missing : {701u, 796u, 65534u}) EXPECT_STREQ(platform::StringText(missing), "") << missing;
    platform::AddTestString(700, "by the test");
    EXPECT_STREQ(platform::StringText(700), "by the test");
    platform::ClearTestStrings();
    EXPECT_STREQ(platform::StringText(700), "text 700");

    const platform::detail::StringEntry other[] = {{3, "three"}, {64000, "far"}};
    platform::detail::InstallStringEntries(other, 2);
    EXPECT_STREQ(platform::StringText(3), "three");
    EXPECT_STREQ(platform::StringText(64000), "far");
    EXPECT_STREQ(platform::StringText(700), "");
    platform::detail::InstallStringEntries(nullptr, 0);
    EXPECT_STREQ(platform::StringText(3), "");
}

}  // namespace
