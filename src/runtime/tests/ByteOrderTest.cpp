#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/sys/ExchangeTime.h"
#include "runtime/CUtility.h"
#include "runtime/tests/ExchangeZoneFixture.h"

TEST(ReverseBytes, EveryWidthUpToEight) {
    for (int n = 1; n <= 8; ++n) {
        uint8_t field[10];
        for (int i = 0; i < 10; ++i) field[i] = static_cast<uint8_t>(i + 1);
        CUtility::ReverseBytes(field, n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(field[i], n - i) << "width " << n;
        for (int i = n; i < 10; ++i) EXPECT_EQ(field[i], i + 1) << "byte past the field, width " << n;
        CUtility::ReverseBytes(field, n);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(field[i], i + 1) << "twice restores, width " << n;
    }
    uint16_t v = 0x0102;
    CUtility::ReverseBytes(&v, 2);
    EXPECT_EQ(v, 0x0201);
}

TEST(ReverseBytes, WidthsOutsideOneToEightLeaveTheFieldAlone) {
    uint8_t field[16];
    for (int i = 0; i < 16; ++i) field[i] = static_cast<uint8_t>(i);
    for (int n : {0, -1, 9, 16, 1 << 30}) CUtility::ReverseBytes(field, n);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(field[i], i);
    CUtility::ReverseBytes(nullptr, 4);
}

namespace {

// A message whose header fields hold the distinct bytes 1, 2, ... in host order.
struct Message {
    uint8_t b[80] = {};
    Message() {
        for (int i = 0; i < 80; ++i) b[i] = static_cast<uint8_t>(i);
    }
    bool Reversed(size_t at, size_t width) const {
        for (size_t i = 0; i < width; ++i)
            if (b[at + i] != at + width - 1 - i) return false;
        return true;
    }
};

}  // namespace

TEST(HeaderSwaps, ReverseTheirFieldsAndNothingElse) {
    Message m;
    CUtility::SwapHeaderBytes(m.b);
    EXPECT_TRUE(m.Reversed(10, 2));
    EXPECT_TRUE(m.Reversed(12, 2));
    EXPECT_TRUE(m.Reversed(38, 2));
    EXPECT_TRUE(m.Reversed(4, 4));
    for (size_t i : {0, 8, 14, 37, 40}) EXPECT_EQ(m.b[i], i);

    Message bc;
    CUtility::SwapBcastHeaderBytes(bc.b);
    EXPECT_EQ(std::memcmp(bc.b, m.b, sizeof m.b), 0);

    Message index;
    CUtility::SwapIndexBcastFields(index.b);
    for (size_t at : {4, 40, 44, 48, 52, 72}) EXPECT_TRUE(index.Reversed(at, 4)) << at;
    EXPECT_EQ(index.b[10], 10);
    EXPECT_EQ(index.b[56], 56);
    CUtility::SwapIndexBcastFields(nullptr);
}

TEST(BytesToDouble, ReadsEightBigEndianBytesUnsigned) {
    const uint8_t b256[8] = {0, 0, 0, 0, 0, 0, 1, 0};
    const uint8_t b56[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t max[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(CUtility::BytesToDouble(b256), 256.0);
    EXPECT_EQ(CUtility::BytesToDouble(b56), std::ldexp(1.0, 56));
    EXPECT_EQ(CUtility::BytesToDouble(max), 18446744073709551615.0);
}

TEST(HostNumberAppenders, FormatTheReversedFields) {
    struct Case {
        int32_t value;
        int noBlank;
        const char* appended;
    };
    const Case cases[] = {
        {1234, 0, " 1234"}, {1234, 1, "1234"}, {0, 1, "0"}, {999999999, 1, "999999999"}, {1000000000, 1, "***"},
        {-5, 1, "-5"}, {-123456789, 1, "-123456789"}, {-2147483647 - 1, 1, "-214748364"},  // ten characters at most
    };
    for (const auto& c : cases) {
        uint8_t be[4];
        std::memcpy(be, &c.value, 4);
        CUtility::ReverseBytes(be, 4);
        std::string text = "Q";
        CUtility::FormatAmount(be, text, c.noBlank);
        EXPECT_EQ(text, std::string("Q") + c.appended) << c.value;
    }

    CUtility util;
    std::string line;
    const double order = 1234567890123.0;
    uint8_t d[8];
    std::memcpy(d, &order, 8);
    CUtility::ReverseBytes(d, 8);
    util.AppendDouble(line, d);
    const int32_t l = -42;
    uint8_t l4[4];
    std::memcpy(l4, &l, 4);
    CUtility::ReverseBytes(l4, 4);
    util.AppendLong(line, l4);
    const uint8_t s2[2] = {0x01, 0x00};
    util.AppendShort(line, s2);
    EXPECT_EQ(line, "1234567890123  -42  256  ");
}

using StampHeaderTimeTest = ExchangeZoneTest;

TEST_F(StampHeaderTimeTest, WritesTheLocalTimeOfDayInHundredths) {
    SetLocalNow(2010, 3, 4, 10, 20, 30, 456);
    uint8_t h = 0, m = 0, s = 0, hs = 0;
    CUtility::StampHeaderTime(&h, &m, &s, &hs);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(m, 20);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(hs, 45);
    SetLocalNow(2010, 3, 4, 23, 59, 59, 999);
    CUtility::StampHeaderTime(&h, &m, &s, &hs);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(hs, 99);
}

// The zone's offset is kept for its quarter hour: an offset pinned anew, a
// change to daylight saving time and a TZ changed are stamped at once.
TEST_F(StampHeaderTimeTest, FollowsTheZoneThroughChangesWithinAQuarterHour) {
    uint8_t h = 0, m = 0, s = 0, hs = 0;
    SetLocalNow(2010, 3, 4, 10, 20, 30, 456);
    CUtility::StampHeaderTime(&h, &m, &s, &hs);
    platform::SetExchangeUtcOffset(kIst + 3600);  // the same instant, an hour further east
    CUtility::StampHeaderTime(&h, &m, &s, &hs);
    EXPECT_EQ(h, 11);
    EXPECT_EQ(m, 20);

    // The process's own zone, by TZ (unless the settings pin one).
    const char* saved = std::getenv("TZ");
    const std::string had = saved ? saved : "";
    platform::UseConfiguredExchangeZone();
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    if (platform::ExchangeUtcOffset(1262304000) == -5 * 3600) {
        clock.SetWallTimeMs(1268549999000);  // 2010-03-14 06:59:59 UTC: 01:59:59 EST
        CUtility::StampHeaderTime(&h, &m, &s, &hs);
        EXPECT_EQ(h * 10000 + m * 100 + s, 15959);
        clock.SetWallTimeMs(1268550000000);  // a second later: 03:00:00 EDT
        CUtility::StampHeaderTime(&h, &m, &s, &hs);
        EXPECT_EQ(h * 10000 + m * 100 + s, 30000);
        setenv("TZ", "UTC0", 1);
        tzset();
        CUtility::StampHeaderTime(&h, &m, &s, &hs);
        EXPECT_EQ(h * 10000 + m * 100 + s, 70000);
    }
    if (saved) setenv("TZ", had.c_str(), 1); else unsetenv("TZ");
    tzset();
}

namespace {

// A two-leg contract record with series fields, in the offsets the slip uses.
void PutText(uint8_t* rec, size_t at, const char* text) { std::memcpy(rec + at, text, std::strlen(text)); }
void PutInt(uint8_t* rec, size_t at, int32_t v) { std::memcpy(rec + at, &v, 4); }
std::string Field(const uint8_t* req, size_t at) { return reinterpret_cast<const char*>(req + at); }

}  // namespace

using FillSlipTest = ExchangeZoneTest;

TEST_F(FillSlipTest, FillsBothLegsAndClearsXXFields) {
    uint8_t legs[104] = {};
    const int32_t expiry = CUtility::DateTimeTextToExchTime(nullptr, "29JAN2010", nullptr, nullptr);
    PutText(legs, 12, "FUTCUR");
    PutText(legs, 19, "USDINR");
    PutText(legs, 30, "XX");
    PutInt(legs, 36, expiry);
    PutInt(legs, 40, -1);
    PutText(legs, 44, "XX");
    PutText(legs, 50, "OPTCUR");
    PutText(legs, 57, "EURINR");
    PutText(legs, 68, "GS");
    PutInt(legs, 72, expiry);
    PutInt(legs, 76, 4550000);
    PutText(legs, 80, "CE");
    uint8_t req[232];
    std::memset(req, 0x7F, sizeof req);
    CUtility::FillSlipRecord(legs, req);
    EXPECT_EQ(Field(req, 24), "N");
    EXPECT_EQ(Field(req, 27), "FUTCUR");
    EXPECT_EQ(Field(req, 34), "USDINR");
    EXPECT_EQ(Field(req, 45), "");
    EXPECT_EQ(Field(req, 48), "29JAN2010");
    EXPECT_EQ(Field(req, 60), "");
    EXPECT_EQ(Field(req, 72), "");
    EXPECT_EQ(Field(req, 152), "OPTCUR");
    EXPECT_EQ(Field(req, 159), "EURINR");
    EXPECT_EQ(Field(req, 170), "GS");
    EXPECT_EQ(Field(req, 173), "29JAN2010");
    EXPECT_EQ(Field(req, 185), "4550000");
    EXPECT_EQ(Field(req, 197), "CE");
    EXPECT_EQ(req[0], 0x7F);  // fields not listed are left alone
    EXPECT_EQ(req[200], 0x7F);

    // Without series fields the request's series texts stay as they were.
    uint8_t cross[104] = {};
    PutText(cross, 12, "FUTCUR");
    PutText(cross, 19, "GBPINR");
    PutInt(cross, 32, expiry);
    PutText(cross, 40, "XX");
    PutText(cross, 43, "FUTCUR");
    PutText(cross, 50, "JPYINR");
    PutInt(cross, 64, expiry);
    PutText(cross, 72, "XX");
    std::memset(req, 0x7F, sizeof req);
    CUtility::FillSlipRecordNoSeries(cross, req);
    EXPECT_EQ(Field(req, 34), "GBPINR");
    EXPECT_EQ(Field(req, 159), "JPYINR");
    EXPECT_EQ(Field(req, 173), "29JAN2010");
    EXPECT_EQ(req[45], 0x7F);
    EXPECT_EQ(req[170], 0x7F);
}

TEST(FillSlip, TextFieldsWithoutTerminatorStayInTheirWidth) {
    uint8_t legs[104];
    std::memset(legs, 'Z', sizeof legs);  // no NUL anywhere
    uint8_t req[232] = {};
    CUtility::FillSlipRecord(legs, req);
    EXPECT_EQ(Field(req, 27), "ZZZZZZ");      // 7-byte field: six characters and the NUL
    EXPECT_EQ(Field(req, 34), "ZZZZZZZZZZ");  // 11-byte field
    EXPECT_EQ(Field(req, 45), "ZZ");
    EXPECT_EQ(Field(req, 72), "ZZ");
}
