// The broadcast bhav copies: each copy's records in order (H, R..., D,
// R..., T), 'F' only on a final trailer, the rows at their layouts' sizes and
// offsets; on the feed, every record a datagram of its own, uncompressed;
// the outage notice; the command's refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/BhavCopies.h"
#include "sim/Messages.h"
#include "sim/tests/FeedListener.h"
#include "sim/tests/HostFixture.h"

using namespace hostsim;

namespace {

// Builds bhav copies from generated master data and checks every record by its bytes, then runs
// the command on a live host and reads the same records from the feed. Copy() parses the command's
// words and hands the fixture's master, order book and index to the builder; Kinds() reduces the
// result to a string of record letters, and Rows() cuts out the rows. A test that needs fills or
// index movement must make them before it calls Copy(). The feed tests use a separate fixture
// whose listener supplies the broadcast address.
constexpr uint32_t kNow = 1400000000;

// The letter at 40 gives a record's kind, so a whole copy can be compared as one string such as
// "HRDRT".
std::string Kinds(const std::vector<Bytes>& records) {
    std::string s;
    for (const Bytes& m : records) s += char(m[40]);
    return s;
}

// The rows of every 'R' record, each `size` bytes from 44 as the count at 42 names them.
std::vector<Bytes> Rows(const std::vector<Bytes>& records, size_t size) {
    std::vector<Bytes> out;
    for (const Bytes& m : records)
        if (m[40] == 'R')
            for (int k = 0; k < GetI16(m, 42); ++k)
                out.emplace_back(m.begin() + long(44 + k * size), m.begin() + long(44 + (k + 1) * size));
    return out;
}

// The builder reads the book and the index at the time of the call, so entering orders or stepping
// the index first changes the copy. The fixture is new for each test, with an empty book.
struct Bhav : ::testing::Test {
    MasterData master;
    OrderBook book;
    MainIndex index{7};
    void SetUp() override { master.Generate(kNow); }
    // Takes the words as they follow "bhav" in the command. A parse error is recorded here and the
    // copy is still built from the request as it stands.
    std::vector<Bytes> Copy(const std::vector<std::string>& args) {
        BhavRequest r;
        std::string error;
        EXPECT_TRUE(ParseBhavRequest(args, r, error)) << error;
        return BuildBhavCopy(r, BhavSources{master, nullptr, book, index}, kNow);
    }
};

}  // namespace

TEST_F(Bhav, EachCopyRunsFromHeaderToTrailerWithItsSections) {
    struct Case {
        std::vector<std::string> args;
        uint16_t code;
        const char* kinds;
        size_t rowSize;   // 0: the record has no rows, but a summary at fixed offsets (72 bytes)
        size_t fixed;     // every record's length, or 0
    } cases[] = {
        {{"ms", "rows=9", "section=4"}, 1833, "HRDRT", 74, 0},
        {{"interim", "rows=13"}, 1062, "HRDRRT", 74, 0},  // 6 of 13, then 6 and 1
        {{"spread", "rows=3", "section=1"}, 1862, "HRDRT", 78, 0},
        {{"cm", "rows=7", "section=7"}, 1833, "HRRDT", 58, 448},
        {{"index", "rows=2"}, 1836, "HRRT", 0, 0},
        {{"ms", "rows=0"}, 1833, "HT", 74, 0},
    };
    // The 'D' ends the first section: with 13 interim rows it comes after six, and the remaining
    // seven need two records. In the cm case the section takes all seven rows, so the trailer
    // follows the 'D' directly. A copy without rows has no 'D' at all, nor has the index copy.
    for (const Case& c : cases) {
        const std::vector<Bytes> records = Copy(c.args);
        EXPECT_EQ(Kinds(records), c.kinds) << c.args[0];
        for (const Bytes& m : records) {
            EXPECT_EQ(MsgCode(m), c.code);
            EXPECT_EQ(GetU16(m, 38), m.size());
            // This bound explains the six rows to a record: 44 + 6 * 74 = 488 bytes, while a
            // seventh row would make 562. Spread rows of 78 bytes fill the 512 exactly.
            EXPECT_LE(m.size(), 512u);
            if (c.fixed) {
                EXPECT_EQ(m.size(), c.fixed) << c.args[0] << " " << char(m[40]);
            } else if (m[40] == 'R') {
                EXPECT_EQ(m.size(), c.rowSize ? 44 + GetI16(m, 42) * c.rowSize : 72) << c.args[0];
            }
        }
        const Bytes& t = records.back();
        // Header, 'D' and the trailer itself are included, so "HRDRT" gives 5.
        EXPECT_EQ(GetU32(t, 42), records.size()) << "the trailer counts every record";
        EXPECT_EQ(t[46], 'F') << c.args[0];
        const Bytes& h = records.front();
        EXPECT_EQ(GetU32(h, 42), kNow);
        EXPECT_EQ(GetI16(h, 46), 0) << "user type";
        EXPECT_EQ(GetI32(h, 78), 0) << "user id";
    }
    EXPECT_EQ(Copy({"spread", "final=no"}).back()[46], 0) << "'F' only on the final trailer";
    EXPECT_EQ(Kinds(Copy({"ms"})).find('D'), Kinds(Copy({"ms", "section=19"})).find('D')) << "half by default";
}

TEST_F(Bhav, MarketStatisticsRowsAreTheContractsWithOneNotTraded) {
    const std::vector<Bytes> rows = Rows(Copy({"ms", "rows=4", "section=2"}), 74);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<const Contract*> contracts;
    // Rows follow the master's order with the UNDCUR entries left out, so the row at i must match
    // the i-th contract kept here.
    for (const Contract& c : master.contracts)
        if (c.instrument != "UNDCUR") contracts.push_back(&c);
    int untraded = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Bytes& r = rows[i];
        const Contract& c = *contracts[i];
        EXPECT_EQ(GetText(r, 0, 6), c.instrument);
        EXPECT_EQ(GetText(r, 6, 10), c.symbol);
        EXPECT_EQ(GetU32(r, 16), c.expiry);
        EXPECT_EQ(GetI32(r, 20), c.strike);
        EXPECT_EQ(GetText(r, 24, 2), c.optionType);
        EXPECT_EQ(GetI32(r, 42), c.basePrice) << "close";
        EXPECT_EQ(GetI32(r, 58), c.basePrice) << "previous close";
        // The untraded row has zeros at 34 and 38 but keeps its close and previous close. With
        // section=2 it is the row at index 1.
        if (GetI32(r, 34) == 0 && GetI32(r, 38) == 0) {
            ++untraded;
            EXPECT_EQ(i, 1u) << "the first section's last row";
            EXPECT_EQ(GetI16(r, 28), 2) << "the odd-lot market";
        } else {
            EXPECT_EQ(GetI16(r, 28), 1);
            EXPECT_EQ(GetI32(r, 34), c.basePrice) << "high";
        }
    }
    EXPECT_EQ(untraded, 1);
}

TEST_F(Bhav, TheDaysFillsAreTradedOnce) {
    const Contract& c = *master.FindContract(1002);
    BookOrder buy, sell;
    buy.user = 1001;
    buy.token = sell.token = c.token;
    // Equal price and quantity on opposite sides let the second order trade in full against the
    // first.
    buy.quantity = sell.quantity = 30;
    buy.price = sell.price = c.basePrice;
    sell.side = 2;
    sell.user = 1002;
    book.Enter(buy, kNow);
    book.Enter(sell, kNow);
    ASSERT_EQ(book.Fills().size(), 2u) << "one trade, two sides";
    // The untraded row is the first section's last; section=0 leaves that section empty. Rows
    // carry no token, so the contract is found by its instrument, expiry, strike, option type and
    // symbol.
    for (const Bytes& r : Rows(Copy({"ms", "section=0"}), 74)) {
        if (GetText(r, 0, 6) != c.instrument || GetU32(r, 16) != c.expiry || GetI32(r, 20) != c.strike ||
            GetText(r, 24, 2) != c.optionType || GetText(r, 6, 10) != c.symbol)
            continue;
        // The book holds two fills of 30, one for each side, and the row must show 30, not 60. The
        // value at 50 is a double, read through its 64 bits, and counts the trade once as well.
        EXPECT_EQ(GetI32(r, 46), 30);
        uint64_t u = GetU64(r, 50);
        double value;
        std::memcpy(&value, &u, 8);
        EXPECT_EQ(value, 30.0 * c.basePrice);
        EXPECT_EQ(GetI32(r, 66), 30) << "the change in open interest";
    }
}

TEST_F(Bhav, SpreadRowsHaveOneSpotAndOneUntradedRow) {
    const std::vector<Bytes> rows = Rows(Copy({"spread"}), 78);
    ASSERT_EQ(rows.size(), master.spreads.size());
    // The last row of the first section when the rows are split in half: with ten rows this is
    // index 4. It alone has market 3, and the untraded row is the last of the whole copy.
    const size_t spot = rows.size() / 2 - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SpreadContract& sc = master.spreads[i];
        EXPECT_EQ(GetI16(rows[i], 0), i == spot ? 3 : 1) << i;
        EXPECT_EQ(GetU32(rows[i], 18), master.FindContract(sc.token1)->expiry) << i;
        EXPECT_EQ(GetU32(rows[i], 46), master.FindContract(sc.token2)->expiry) << i;
        EXPECT_EQ(GetI32(rows[i], 74) == 0, i == rows.size() - 1) << i;
    }
}

TEST_F(Bhav, TheCapitalMarketsCopyEndsWithTheIndex) {
    // Moves the index away from its start before the copy is built. Both copies below are made
    // without another step, so they must show the same current value.
    for (int i = 0; i < 5; ++i) index.Step();
    const std::vector<Bytes> rows = Rows(Copy({"cm"}), 58);
    ASSERT_EQ(rows.size(), master.assets.size() + 1);
    EXPECT_EQ(GetText(rows[0], 0, 10), master.assets[0].name);
    EXPECT_EQ(GetText(rows[0], 10, 2), "EQ");
    // Adding half the divisor rounds to the nearest paisa: a price of 123450000 gives 123500000 /
    // 100000 = 1235.
    EXPECT_EQ(GetI32(rows[0], 26), int32_t((master.assets[0].price + 50000) / 100000)) << "paise";
    const Bytes& x = rows.back();
    EXPECT_EQ(GetText(x, 0, 10), "MIRAB COMP");
    EXPECT_EQ(std::string(x.begin() + 10, x.begin() + 12), "  ") << "an index row has a blank series";
    EXPECT_EQ(GetI32(x, 26), index.Current());
    EXPECT_EQ(GetI32(x, 30), index.PercentChange());
    const std::vector<Bytes> summary = Copy({"index"});
    ASSERT_EQ(Kinds(summary), "HRT");
    // The index copy has one summary and no rows: open, high, low and current as four 4-byte
    // numbers from 56, which end the record at 72.
    EXPECT_EQ(GetI32(summary[1], 56), index.Open());
    EXPECT_EQ(GetI32(summary[1], 60), index.High());
    EXPECT_EQ(GetI32(summary[1], 64), index.Low());
    EXPECT_EQ(GetI32(summary[1], 68), index.Current());
}

TEST(BhavRequest, BadWordsAnswerWithTheUsage) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"weekly"}, {"ms", "rows=x"}, {"ms", "rows=-1"}, {"ms", "final=maybe"}, {"spread", "colour=red"}}) {
        BhavRequest r;
        std::string error;
        EXPECT_FALSE(ParseBhavRequest(args, r, error));
        // rfind with position 0 matches only at the beginning, so the usage line may go on after
        // these words.
        EXPECT_EQ(error.rfind("error usage: bhav", 0), 0u) << error;
    }
}

namespace {

// The feed test takes each datagram it reads to be a bhav record, so ordinary broadcast traffic on
// this host would upset it.
const char kFeedConfig[] =
    "broadcast_rate = 0\n"
    "broadcast_stream_id = 6\n"
    "user = 1001, pass1001, DEM01, 0, Dealer One\n";

// The base class is constructed before the listener, so the listener's group and port cannot go
// into the constructor's text. Configure() puts them into the host's configuration later.
struct BhavFeed : hostsim::test::RunningHost {
    BhavFeed() : RunningHost(kFeedConfig) {}
    hostsim::test::FeedListener listener;
    void Configure() override {
        host.config.broadcastGroup = listener.group;
        host.config.broadcastPort = listener.port;
    }
};

}  // namespace

TEST_F(BhavFeed, EachRecordTravelsInADatagramOfItsOwn) {
    ASSERT_EQ(Command("bhav spread rows=8 section=6"), "ok bhav spread 5 records");
    std::string kinds;
    std::vector<Bytes> messages;
    size_t bytes = 0;
    // Ends after five records or when the listener has nothing more, so a lost datagram shows up
    // as a short string in the comparison below.
    while (kinds.size() < 5 && listener.Next(messages, bytes)) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_FALSE(listener.packed[0]) << "uncompressed";
        EXPECT_EQ(MsgCode(messages[0]), 1862);
        kinds += char(messages[0][40]);
    }
    EXPECT_EQ(kinds, "HRDRT") << "6 rows, the 'D', then 2";
    ASSERT_EQ(Command("bhav outage start"), "ok bhav outage 1 records");
    ASSERT_TRUE(listener.Next(messages, bytes));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(MsgCode(messages[0]), 5294);
    // The field at 42 is 1 when the outage starts and 0 when it ends; both notices have the same
    // code.
    EXPECT_EQ(GetI16(messages[0], 42), 1);
    ASSERT_EQ(Command("bhav outage end"), "ok bhav outage 1 records");
    ASSERT_TRUE(listener.Next(messages, bytes));
    EXPECT_EQ(GetI16(messages[0], 42), 0);
    EXPECT_EQ(Command("bhav outage now").rfind("error usage: bhav", 0), 0u);
    EXPECT_EQ(Command("bhav ms rows=lots").rfind("error usage: bhav", 0), 0u);
}
