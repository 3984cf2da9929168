// The theme file's bytes: the header and entries as they lie on disk, the
// checksum with its seed, and the reader's refusal of files cut short,
// damaged or with lengths that run past their bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "themes/ThemeFile.h"

using namespace themes;

namespace {

std::vector<uint8_t> Entry(int16_t kind, int16_t instance, int32_t key, const std::vector<uint8_t>& data) {
    ThemeBody b;
    b.Append(kind, instance, key, data.data(), data.size());
    return b.Bytes();
}

std::vector<uint8_t> File(const std::string& name, const std::vector<uint8_t>& body, int16_t seed = 0) {
    std::vector<uint8_t> f = BuildThemeFile(name, kClassStandard, ComputeChecksum(body.data(), body.size(), seed), body);
    std::memcpy(f.data(), &seed, 2);
    return f;
}

}  // namespace

TEST(ThemeFile, HeaderAndEntriesLieAsStored) {
    const std::vector<uint8_t> body = Entry(7, 2, 7000, {0xAA, 0x01});
    const std::vector<uint8_t> bytes = BuildThemeFile("Ab", kClassUserNamed, 0x1234, body);
    const std::vector<uint8_t> golden{
        0x00, 0x00,              // seed
        0x34, 0x12, 0x00, 0x00,  // checksum
        0xE9, 0x03,              // class 1001
        0x01, 0x00,              // version 1
        0x02, 0x00,              // name length
        'A',  'b',               // name, no terminator
        0x07, 0x00, 0x02, 0x00, 0x58, 0x1B, 0x00, 0x00, 0x02, 0x00, 0xAA, 0x01};
    EXPECT_EQ(bytes, golden);
    // Every body byte counts unsigned, and the sum wraps at 32 bits.
    const std::vector<uint8_t> high(3, 0xFF);
    EXPECT_EQ(ComputeChecksum(high.data(), high.size(), 0), 765u);
    EXPECT_EQ(ComputeChecksum(high.data(), high.size(), -766), 0xFFFFFFFFu);
}

TEST(ThemeFile, ChecksumCoversTheBodyAlone) {
    const std::vector<uint8_t> body = Entry(5, 0, 5001, {1, 2, 3});
    struct Row {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        ThemeReadResult result;
    } rows[] = {
        {"as written", [](auto&) {}, ThemeReadResult::kOk},
        {"one body byte", [](auto& f) { f.back() ^= 1; }, ThemeReadResult::kDamaged},
        {"the name", [](auto& f) { f[12] = 'z'; }, ThemeReadResult::kOk},
        {"the class", [](auto& f) { f[6] = 0; }, ThemeReadResult::kOk},
        {"the version", [](auto& f) { f[8] = 0xD1, f[9] = 0x07; }, ThemeReadResult::kOk},
        {"the seed", [](auto& f) { f[0] = 1; }, ThemeReadResult::kDamaged},
        {"cut inside the header", [](auto& f) { f.resize(11); }, ThemeReadResult::kDamaged},
        {"negative name length", [](auto& f) { f[10] = 0xFF, f[11] = 0xFF; }, ThemeReadResult::kDamaged},
        {"name past the end", [](auto& f) { f[10] = 0x40; }, ThemeReadResult::kDamaged},
        {"cut in the body", [](auto& f) { f.pop_back(); }, ThemeReadResult::kDamaged},
    };
    for (const Row& row : rows) {
        std::vector<uint8_t> f = File("Std", body);
        row.change(f);
        ThemeFileContents c;
        EXPECT_EQ(ParseThemeFile(f, c), row.result) << row.what;
    }
}

TEST(ThemeFile, SeedIsAddedSignExtended) {
    const std::vector<uint8_t> body = Entry(4, 0, 4000, {9});
    for (int16_t seed : {int16_t{5}, int16_t{-3}}) {
        ThemeFileContents c;
        EXPECT_EQ(ParseThemeFile(File("S", body, seed), c), ThemeReadResult::kOk) << seed;
    }
    // An empty body is valid when its checksum equals the seed.
    ThemeFileContents c;
    ASSERT_EQ(ParseThemeFile(File("Empty", {}, 5), c), ThemeReadResult::kOk);
    EXPECT_EQ(static_cast<uint32_t>(c.header.checksum), 5u);  // a packed field, read by value
    EXPECT_TRUE(WalkEntries(c.body).empty());
}

TEST(ThemeFile, NameIsUnterminatedAndTheBodyFollowsIt) {
    const std::string name = "Fifteen letters";
    ASSERT_EQ(name.size(), 15u);
    const std::vector<uint8_t> body = Entry(5, 0, 5001, {7});
    const std::vector<uint8_t> f = File(name, body);
    ThemeFileContents c;
    ASSERT_EQ(ParseThemeFile(f, c), ThemeReadResult::kOk);
    EXPECT_EQ(c.name, name);
    EXPECT_EQ(f[10], 15);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 27, f.end()), body);
}

TEST(ThemeFile, WalkPassesEntriesOverWholeAndStopsAtBadLengths) {
    std::vector<uint8_t> body = Entry(1, 0, 1000, {});
    const std::vector<uint8_t> second = Entry(5, 1, 5002, {4, 5});
    body.insert(body.end(), second.begin(), second.end());
    auto entries = WalkEntries(body);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].length, 0u);
    EXPECT_EQ(entries[0].data, nullptr);
    EXPECT_EQ(entries[1].header.windowKind, 5);
    EXPECT_EQ(std::vector<uint8_t>(entries[1].data, entries[1].data + entries[1].length), (std::vector<uint8_t>{4, 5}));

    std::vector<uint8_t> negative = body;
    negative[8] = 0xFF, negative[9] = 0xFF;  // the first entry's length -1
    EXPECT_TRUE(WalkEntries(negative).empty());
    std::vector<uint8_t> past = body;
    past.pop_back();  // the second entry's data runs past the body
    EXPECT_EQ(WalkEntries(past).size(), 1u);
    past.resize(past.size() - 5);  // and a header cut short
    EXPECT_EQ(WalkEntries(past).size(), 1u);
}
