// The chart data protocol's bytes: requests checked byte for byte, the
// contract key and texts, reply blocks (short, lying and over-counted ones)
// and the record stores' steps and bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "charts/ChartData.h"
#include "platform/net/Sockets.h"

namespace {

using namespace charts;

// A future has neither strike nor option type; the key fills their places with 000.0000000 and two
// spaces.
CHART_CONTRACT Future() { return {"FUTCUR", 301, "USDINR", "APR2025", "", ""}; }
// The month is in lower case on purpose: the expected keys and texts below show that it is read as
// APR all the same.
CHART_CONTRACT Option(const std::string& strike) { return {"OPTCUR", 1301, "USDINR", "apr2025", strike, "CE"}; }

// Copies the struct's memory as it stands, so a change of packing or field order shows up as a
// difference in the comparisons.
std::vector<uint8_t> Bytes(const CHART_REQUEST& r) {
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return {p, p + sizeof r};
}

TEST(ChartRequest, DayCarriesTheTokenAtTwoAndNothingElse) {
    // Four different bytes make the order visible: the lowest, 0x04, must come first at offset 2.
    const std::vector<uint8_t> b = Bytes(MakeDayRequest(0x01020304));
    ASSERT_EQ(b.size(), 58u);
    // Starting from 58 zeros also proves that the unused fields are cleared, not just that the
    // token is right.
    std::vector<uint8_t> want(58, 0);
    want[0] = 7;
    want[2] = 0x04;
    want[3] = 0x03;
    want[4] = 0x02;
    want[5] = 0x01;
    EXPECT_EQ(b, want);
}

TEST(ChartRequest, HistoricalCarriesTheKeyAtTwentyWithItsNul) {
    const std::string key = BuildHistoricalKey(Future());
    const std::vector<uint8_t> b = Bytes(MakeHistoricalRequest(key));
    std::vector<uint8_t> want(58, 0);
    want[0] = 6;
    std::memcpy(want.data() + 20, key.data(), key.size());
    EXPECT_EQ(b, want);
    // The key has 37 characters from offset 20, so its NUL falls on byte 57, the last of the
    // request.
    EXPECT_EQ(b[20 + 37], 0);
}

TEST(ChartContract, HistoricalKeys) {
    struct Case {
        CHART_CONTRACT c;
        std::string key;
    } cases[] = {
        {Future(), "FUTCURUSDINR    042025000.0000000  00"},
        {Option("45.25"), "OPTCURUSDINR    042025045.2500000CE00"},
        {Option("83"), "OPTCURUSDINR    042025083.0000000CE00"},
        {{"FUTCUR", 301, "EURINR  ", "DEC2026", "", ""}, "FUTCUREURINR    122026000.0000000  00"},
        // No key: cash instruments, the placeholder, a strike too wide for the field.
        {{"CASH", 100, "USDINR", "APR2025", "", ""}, ""},
        {Option("STRIKE"), ""},
        {Option("1000"), ""},
        {Option("4.5.1"), ""},
    };
    // A key is made of 6 characters of instrument, 10 of padded symbol, 6 of month and year, 11 of
    // strike, 2 of option type and "00", 37 together. Trailing spaces in "EURINR  " merge into the
    // padding. Strike 1000 would need 12 characters, so it gives no key.
    for (const Case& k : cases) {
        EXPECT_EQ(BuildHistoricalKey(k.c), k.key) << k.c.symbol << " " << k.c.strike;
        if (!k.key.empty()) {
            EXPECT_EQ(k.key.size(), 37u);
        }
    }
}

TEST(ChartContract, TextsAndTheFieldInError) {
    EXPECT_EQ(BuildContractText(Future(), 0, 4), "FUTCURUSDINRAPR2025");
    // The last argument sets the strike's decimals, 4 giving 45.2500 and 2 giving 45.25; the one
    // before it puts spaces between the parts.
    EXPECT_EQ(BuildContractText(Option("45.25"), 0, 4), "OPTCURUSDINRAPR202545.2500CE");
    EXPECT_EQ(BuildContractText(Option("45.25"), 1, 2), "OPTCUR USDINR APR2025 45.25 CE");
    CHART_CONTRACT c = Future();
    // A contract that fails the check gives one letter in place of the text: S for the symbol, E
    // for the expiry, K for the strike.
    c.symbol = "SYMBOL";
    EXPECT_EQ(BuildContractText(c, 0, 4), "S");
    c = Future();
    c.expiry = "MMMYYYY";
    EXPECT_EQ(BuildContractText(c, 0, 4), "E");
    // The right length is not enough: a letter among the year's digits is an expiry error too.
    c.expiry = "APR20X5";
    EXPECT_EQ(CheckContractFields(c), 'E');
    EXPECT_EQ(BuildContractText(Option("STRIKE"), 0, 4), "K");
    // An empty strike is an error for an option, though Future() passes with one.
    EXPECT_EQ(CheckContractFields(Option("")), 'K');
}

// A block as the server writes it.
std::vector<uint8_t> Block(int16_t type, int16_t count, uint8_t status, int records) {
    // The type goes at 0, the count at 6, the status at 11 and the records from 58 on. The count
    // is independent of the records written, so a block can claim more than it holds.
    std::vector<uint8_t> b(1024, 0);
    std::memcpy(b.data(), &type, 2);
    std::memcpy(b.data() + 6, &count, 2);
    b[11] = status;
    const size_t width = type == CHART_REQ_DAY ? 32 : 28;
    for (int i = 0; i < records; ++i) {
        int32_t first = 1000 + i;
        // Records that would run past the end are left out. Day records fit 30 times (58 + 30 * 32
        // = 1018) and historical ones 34 times (58 + 34 * 28 = 1010).
        if (58 + width * size_t(i) + width <= b.size()) std::memcpy(b.data() + 58 + width * size_t(i), &first, 4);
    }
    return b;
}

TEST(ChartBlock, RecordsTakenByTypeCountAndBytes) {
    struct Case {
        const char* what;
        int16_t type;
        int16_t count;
        size_t length;
        bool whole;
        int taken;
        bool clipped;
    } cases[] = {
        {"day block", CHART_REQ_DAY, 3, 1024, true, 3, false},
        {"historical block", CHART_REQ_HISTORICAL, 34, 1024, true, 34, false},
        {"full day block", CHART_REQ_DAY, 30, 1024, true, 30, false},
        {"day count past the bytes", CHART_REQ_DAY, 40, 1024, true, 30, true},
        {"historical count past the bytes", CHART_REQ_HISTORICAL, 32767, 1024, true, 34, true},
        {"negative count", CHART_REQ_DAY, -5, 1024, true, 0, false},
        {"unknown type", 0, 5, 1024, true, 0, false},
        {"short block", CHART_REQ_DAY, 3, 1023, false, 0, false},
        {"long block", CHART_REQ_DAY, 3, 1025, false, 0, false},
    };
    // The taken number is the smaller of the count and what fits: 40 day records claimed give 30
    // and set clipped, while exactly 30 does not. A negative count or unknown type takes none but
    // still counts as a whole block.
    for (const Case& k : cases) {
        std::vector<uint8_t> b = Block(k.type, k.count, 1, 40);
        // Cuts off the last byte or adds a zero one, so the two wrong lengths miss 1024 by one.
        b.resize(k.length, 0);
        CChartStore store;
        store.Prepare(k.type);
        const BLOCK_RESULT r = ProcessBlockRecords(b.data(), b.size(), store);
        EXPECT_EQ(r.whole, k.whole) << k.what;
        EXPECT_EQ(r.taken, k.taken) << k.what;
        EXPECT_EQ(store.Count(), k.taken) << k.what;
        EXPECT_EQ(r.clipped, k.clipped) << k.what;
        // Status is compared only for whole blocks; the table expects nothing of it for the
        // others.
        if (k.whole) {
            EXPECT_EQ(r.status, 1) << k.what;
        }
    }
}

TEST(ChartBlock, RecordsAreReadAtTheirOffsets) {
    std::vector<uint8_t> b = Block(CHART_REQ_DAY, 2, 0, 0);
    const DAY_ALL_VALUES second{7, 452500000, 10, 452475000, 452525000, 0, 0, 5};
    // The second day record starts at 58 + 32 = 90; the first stays zero, so a wrong offset or
    // width cannot match by chance.
    std::memcpy(b.data() + 58 + 32, &second, sizeof second);
    CChartStore store;
    store.Prepare(CHART_REQ_DAY);
    const BLOCK_RESULT r = ProcessBlockRecords(b.data(), b.size(), store);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(store.Day().size(), 2u);
    EXPECT_EQ(std::memcmp(&store.Day()[1], &second, sizeof second), 0);
    // Prices are whole numbers in ten-millionths: 452500000 stands for 45.25.
    EXPECT_DOUBLE_EQ(store.Day()[1].lastPrice * 1e-7, 45.25);
}

TEST(ChartStore, PreSizedGrowsByItsStepAndStopsAtItsBound) {
    CChartStore store;
    store.Prepare(CHART_REQ_HISTORICAL);
    EXPECT_EQ(store.Historical().capacity(), 250u);
    // One record more than the 250 reserved forces the first growth step, to 500.
    for (int i = 0; i < 251; ++i) store.AddHistorical({});
    EXPECT_EQ(store.Historical().capacity(), 500u);
    // Preparing for the other type must also drop the records of the earlier one.
    store.Prepare(CHART_REQ_DAY);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_TRUE(store.Historical().empty());
    EXPECT_EQ(store.Day().capacity(), 2500u);
    size_t added = 0;
    for (size_t i = 0; i < CChartStore::kMaxRecords; ++i) added += store.AddDay({}) ? 1 : 0;
    EXPECT_EQ(added, CChartStore::kMaxRecords);
    EXPECT_FALSE(store.AddDay({}));
    EXPECT_EQ(store.Count(), int(CChartStore::kMaxRecords));
    // With the store at its bound a good block adds nothing and reports full, which is a different
    // outcome from clipped.
    std::vector<uint8_t> b = Block(CHART_REQ_DAY, 3, 0, 3);
    const BLOCK_RESULT r = ProcessBlockRecords(b.data(), b.size(), store);
    EXPECT_TRUE(r.full);
    EXPECT_EQ(r.taken, 0);
}

TEST(ChartServerAddress, OnlyDottedAddressesAndPortsInRange) {
    sockaddr_in a{};
    EXPECT_TRUE(ParseServerAddress("127.0.0.1", "10504", a));
    // The port is held in network byte order, so it has to be converted before comparing.
    EXPECT_EQ(ntohs(a.sin_port), 10504);
    EXPECT_EQ(a.sin_addr.s_addr, inet_addr("127.0.0.1"));
    // The ports include both edges just outside the range, 0 and 65536, and digits followed by a
    // letter; an address must have four parts of at most 255, so host names fail.
    for (const auto& [address, port] : std::vector<std::pair<std::string, std::string>>{
             {"", "10504"}, {"localhost", "10504"}, {"255.255.255.256", "1"}, {"1.2.3", "1"},
             {"127.0.0.1", ""}, {"127.0.0.1", "0"}, {"127.0.0.1", "65536"}, {"127.0.0.1", "12a"},
             {"127.0.0.1", "-1"}, {"127.0.0.1", "999999"}})
        EXPECT_FALSE(ParseServerAddress(address, port, a)) << address << ":" << port;
}

}  // namespace
