/*
 * Checks the bounds-checked view over a received host message: a read that fits gives the
 * big-endian value, and one that does not gives zero or empty text and sets the mark Short()
 * reports. Has() only asks and leaves that mark alone. One table drives the numeric reads, and the
 * other tests cover sign, text, a null buffer and the write helpers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/HostMessage.h"

namespace {

// Sixteen bytes: 0x1234 at 0, the double 1.5 at 2 (big-endian 3F F8 00 ..),
// the text "AB  " at 10 with a NUL before the last byte.
struct Bytes {
    uint8_t b[16] = {0x12, 0x34, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 'A', 'B', ' ', ' ', 0, 'Z'};
};

struct ReadCase {
    const char* what;
    size_t length;  // bytes that arrived
    size_t at;
    size_t width;
    bool has;
};

// In the row near the top of size_t, SIZE_MAX - 1 + 4 wraps to 2, so a plain "at + width <=
// length" check would wrongly accept it.
const ReadCase kReads[] = {
    {"16 in range", 16, 0, 2, true},
    {"32 in range", 16, 0, 4, true},
    {"64 in range", 16, 2, 8, true},
    {"ending at the last byte", 16, 14, 2, true},
    {"straddling the end", 16, 15, 2, false},
    {"32 straddling", 6, 4, 4, false},
    {"64 straddling", 9, 2, 8, false},
    {"starting at the end", 16, 16, 2, false},
    {"far past the end", 16, 1000, 4, false},
    {"offset near the top of size_t", 16, SIZE_MAX - 1, 4, false},
    {"length 0", 0, 0, 2, false},
};

TEST(HostMessage, ReadsOnlyTheBytesThatArrived) {
    for (const ReadCase& c : kReads) {
        Bytes bytes;
        // A new view for each row keeps one row's short mark out of the next row's check.
        const HostMessage m{bytes.b, c.length};
        EXPECT_EQ(m.Has(c.at, c.width), c.has) << c.what;
        EXPECT_FALSE(m.Short()) << c.what << ": asking is not reading";
        switch (c.width) {
        case 2: {
            // The bytes are combined only when they fit, since offset 15 would make the test
            // itself read b[16].
            const int16_t in = c.has ? static_cast<int16_t>(bytes.b[c.at] << 8 | bytes.b[c.at + 1]) : 0;
            EXPECT_EQ(m.Be16(c.at), in) << c.what;
            break;
        }
        case 4: {
            // The constant holds only for offset 0, so an in-range 32-bit row elsewhere needs its
            // own value.
            EXPECT_EQ(m.Be32(c.at), c.has ? 0x12343FF8 : 0) << c.what;
            break;
        }
        case 8: {
            EXPECT_EQ(m.BeDouble(c.at), c.has ? 1.5 : 0.0) << c.what;
            EXPECT_EQ(m.Be64(c.at), c.has ? int64_t{0x3FF8000000000000} : 0) << c.what;
            break;
        }
        }
        EXPECT_EQ(m.Short(), !c.has) << c.what;
    }
}

TEST(HostMessage, NumbersAreBigEndianAndSigned) {
    uint8_t b[6] = {0xFF, 0xFE, 0x89, 0xAB, 0xCD, 0xEF};
    const HostMessage m{b, sizeof b};
    EXPECT_EQ(m.Be16(0), -2);
    EXPECT_EQ(m.Be32(2), static_cast<int32_t>(0x89ABCDEFu));
    // GetBe16 is unsigned: 0x89AB stays 35243, where Be16 would give a negative number.
    EXPECT_EQ(wire::GetBe16(b + 2), 0x89AB);
    EXPECT_FALSE(m.Short());
}

TEST(HostMessage, TextStopsAtItsNulAndDropsTrailingBlanks) {
    Bytes bytes;
    const HostMessage m{bytes.b, sizeof bytes.b};
    EXPECT_EQ(m.Text(10, 6), "AB");   // blanks, then a NUL before the Z
    EXPECT_EQ(m.Text(10, 2), "AB");
    EXPECT_EQ(m.Text(12, 2), "");     // all blanks
    EXPECT_FALSE(m.Short());
    EXPECT_EQ(m.Text(10, 7), "");     // one byte past the end: nothing, not a part
    EXPECT_TRUE(m.Short());
    const HostMessage empty{bytes.b, 0};
    EXPECT_EQ(empty.Text(0, 1), "");
    EXPECT_TRUE(empty.Short());
}

TEST(HostMessage, AViewWithoutBytesReadsZero) {
    // The length claims 40 bytes, so Has() must look at the pointer as well.
    const HostMessage none{nullptr, 40};
    EXPECT_FALSE(none.Has(0, 2));
    EXPECT_EQ(none.Be32(0), 0);
    EXPECT_TRUE(none.Short());
}

TEST(HostMessage, WritesRoundTripThroughReads) {
    uint8_t b[6] = {};
    wire::PutBe16(b, 0xBEEF);
    wire::PutBe32(b + 2, 0x01020304);
    const HostMessage m{b, sizeof b};
    // Be16 gives -16657 for these bytes, and the cast brings back 0xBEEF.
    EXPECT_EQ(static_cast<uint16_t>(m.Be16(0)), 0xBEEF);
    EXPECT_EQ(m.Be32(2), 0x01020304);
}

}  // namespace
