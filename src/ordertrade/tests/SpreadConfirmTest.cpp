// Spread, two-leg and three-leg confirmations: their lines per code, the
// local spread order records they keep on a test database, replays, and the
// multi-leg and spread windows they tell.
#include <gtest/gtest.h>

#include <vector>

#include "HostBytes.h"
#include "UserDbTest.h"
#include "ordertrade/OrderWindowNotices.h"

using namespace ottest;

namespace {

constexpr double kSpreadOrder = 1100000000000999.0;

// A spread order record: the order part for leg 1, the blocks of legs 2 and 3.
struct SpreadRecord : HostBytes {
    explicit SpreadRecord(int16_t code, int16_t error = 0) : HostBytes(code, error, 480) {
        const int32_t time = 1234567;
        std::memcpy(&bytes[4], &time, 4);
        bytes[37] = 1;
        Be32(54, 4711);
        Text(58, "FUTCUR");
        Text(64, "USDINR    ");
        Be32(74, 1482883200);
        Be32(78, -1);
        Text(82, "XX");
        BeDouble(98, kSpreadOrder);
        Text(106, "DEM01     ");
        Be16(116, 1);
        Be16(118, 1);
        Be32(128, 10);
        Be32(132, 10);
        Be32(140, 725000000);
        Be32(152, 500);
        Be32(160, 600);
        Flags(kOrderFlagDay);
        Be16(166, 9);
        Be32(168, 1234);
        Text(172, "DEM01");
        std::memset(&bytes[177], ' ', 24);
        bytes[201] = 'O';
        Text(202, "DEM01       ");
        Be16(214, 2);
        Text(240, "          ");
        for (int i = 0; i < 8; ++i) bytes[256 + i] = uint8_t(0x10 + i);
        Be32(316, 25000);
        Leg(320, 4712, "EURINR    ", 2, 10, 800000000);
        Leg(400, 4713, "GBPINR    ", 1, 10, 900000000);
    }
    void Leg(size_t b, int32_t token, const char* symbol, int16_t side, int32_t qty, int32_t price) {
        Be32(b, token);
        Text(b + 4, "FUTCUR");
        Text(b + 10, symbol);
        Be32(b + 20, 1485561600);
        Be32(b + 24, -1);
        Text(b + 28, "XX");
        Be16(b + 40, side);
        Be32(b + 50, qty);
        Be32(b + 54, qty);
        Be32(b + 62, price);
        bytes[b + 74] = kOrderFlagDay;
        bytes[b + 76] = 'O';
    }
};

const CTextMap kErrors{{16387, "Market closed."}, {16000, "Not allowed."}};
const CTextMap kReasons{{12, "NORMAL"}};

class SpreadLineTest : public ::testing::Test {
protected:
    void SetUp() override { helper.SetLink(&link); }
    MSG_AREA_RECORD Run(SpreadRecord& s, bool tables) {
        MSG_AREA_RECORD r{};
        std::strcpy(r.lines[0], "P ");
        const int16_t code = msgarea::HeaderCode(s.Message());
        if (tables)
            helper.OnOrderConfirmUnsolicited(code, s.Message(), &r, r.lines[0], kErrors, kReasons);
        else
            helper.OnOrderConfirmUnsolicited(code, s.Message(), &r, r.lines[0]);
        return r;
    }
    DecimalsLink link;
    COTHostHelperFOImpl helper;
};

TEST_F(SpreadLineTest, LinesOfEachFamily) {
    struct Case {
        const char* name;
        int16_t code, error;
        bool tables;
        std::vector<std::string> lines;
        int count;
    } cases[] = {
        {"spread confirmed", 2124, 0, false,
         {"P Buy O U FUTCUR USDINR      27DEC2026  N    AND   Sell  O U FUTCUR EURINR      ",
          "\t\t27JAN2027  N Qty 10  PD at 0.0025000 DAY  For 1234   DEM01 ",
          "\t\tSellSpread ORDER 1100000000000999   CONFIRMED\t"},
         3},
        {"three legs confirmed", 2126, 0, false,
         {"P Buy O U FUTCUR USDINR      27DEC2026  N    Qty 10  at 72.5000Sell  O U FUTCUR EURINR      ",
          "\t\t27JAN2027  N Qty 10   at 80.0000000 AND  Buy O U FUTCUR GBPINR      27JAN2027  N  ",
          "\t\t Qty 10  at 90.0000000 DAY  For 1234   DEM01 ",
          "\t\tCOMBINATION 3L  ORDER 1100000000000999  CONFIRMED\t"},
         4},
        {"two legs cancelled for a self trade", 2131, 17071, false,
         {"P COMBINATION 2L  ORDER 1100000000000999  Order Cancelled by System - ",
          "\t\tThe Order could have resulted in self trade\t"},
         2},
        {"request rejected, market closed", 2133, 16387, true,
         {"P Buy O U FUTCUR USDINR      27DEC2026  N     Sell  O U FUTCUR EURINR      ",
          "\t\t27JAN2027  N Qty 10  PD at 0.0025000 DAY  For 1234   DEM01 ",
          "\t\tSellSpread ORDER 1100000000000999   CFO request rejected - Market closed. NORMAL Market \t"},
         3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SpreadRecord s(k.code, k.error);
        const MSG_AREA_RECORD r = Run(s, k.tables);
        for (size_t i = 0; i < k.lines.size(); ++i) EXPECT_EQ(r.lines[i], k.lines[i]) << i;
        if (k.lines.size() < 4) {
            EXPECT_STREQ(r.lines[k.lines.size()], "");
        }
        EXPECT_EQ(r.line_count, k.count);
        EXPECT_STREQ(r.category, "SPR");
        EXPECT_STREQ(r.symbol, "USDINR");
        EXPECT_EQ(r.copy_flag, '1');
    }
}

TEST_F(SpreadLineTest, CancellationTexts) {
    struct Case {
        uint16_t flags;
        int16_t error;
        int32_t remaining;
        const char* ending;
    } cases[] = {
        {kOrderFlagIoc, 0, 4, "Remaining Quantity 4 Cancelled by System.\t"},
        {kOrderFlagIoc, 16388, 10, "Order Cancelled by System.\t"},
        {kOrderFlagDay, 16000, 10, "Order Cancelled By Trader.\t"},
    };
    for (const Case& k : cases) {
        SpreadRecord s(2130, k.error);
        s.Flags(k.flags);
        s.Be32(128, k.remaining);
        const MSG_AREA_RECORD r = Run(s, false);
        const std::string last = r.lines[2];
        EXPECT_EQ(last.substr(last.size() - std::strlen(k.ending)), k.ending) << k.error;
    }
}

// ---- Records ----------------------------------------------------------------------

struct SpreadDbLink : DecimalsLink {
    CKorvexDB* db = nullptr;
    CKorvexDB* UserDb() override { return db; }
    struct Spreads : ISpdOutOrdDetails {
        void GetFilter(int32_t* a, int32_t* b) const override {
            *a = 4711;
            *b = 4712;
        }
    } spreads;
    struct MultiLeg : IMultiLegOrderWindow {} multiLeg;
    std::vector<std::pair<COrderBookWindow*, uint16_t>> posts;
    size_t hostDataLength = 0;
    COrderBookWindow* VisibleOrderBookWindow(int kind) override {
        if (kind == 31) return &spreads;
        if (kind == 21) return &multiLeg;
        return nullptr;
    }
    int PostOrderBookChanged(COrderBookWindow* to, uint16_t lowWord, const void*, size_t) override {
        posts.emplace_back(to, lowWord);
        return 1;
    }
    int PostHostData(COrderBookWindow* to, uint16_t lowWord, const void*, size_t length) override {
        posts.emplace_back(to, lowWord);
        hostDataLength = length;
        return 1;
    }
};

class SpreadRecordTest : public UserDbTestOf<SpreadDbLink> {
protected:
    void Apply(int16_t code, int32_t stamp, int16_t error = 0) {
        SpreadRecord s(code, error);
        s.Be32(160, stamp);
        MSG_AREA_RECORD r{};
        helper.OnOrderConfirmUnsolicited(code, s.Message(), &r, r.lines[0], kErrors, kReasons);
    }
    std::vector<ldb_spd_order_info> Rows() {
        std::vector<ldb_spd_order_info> rows;
        db_.ReadSpdOrderVersions(kSpreadOrder, rows, 1);
        return rows;
    }
    static const ldb_spd_order_info* CurrentOf(const std::vector<ldb_spd_order_info>& rows, int* count) {
        const ldb_spd_order_info* current = nullptr;
        *count = 0;
        for (const auto& r : rows)
            if (r.current_flag == 1) {
                ++*count;
                current = &r;
            }
        return current;
    }
};

TEST_F(SpreadRecordTest, EntryRecordFromTheConfirmation) {
    SpreadRecord s(2124);
    s.Flags(kOrderFlagDay | kOrderFlagIoc);
    s.Text(240, "ABC       ");
    MSG_AREA_RECORD r{};
    helper.OnOrderConfirmUnsolicited(2124, s.Message(), &r, r.lines[0]);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    const ldb_spd_order_info& e = rows[0];
    EXPECT_EQ(e.activity, 1);
    EXPECT_EQ(e.current_flag, 1);
    EXPECT_STREQ(e.activity_code, "  ");
    EXPECT_EQ(e.order_kind, 1);
    EXPECT_STREQ(e.leg1_symbol, "USDINR");
    EXPECT_STREQ(e.leg2_symbol, "EURINR");
    EXPECT_EQ(e.leg1.leg_price, -725000000);  // leg 1 buys
    EXPECT_EQ(e.leg2.leg_price, 800000000);
    EXPECT_EQ(e.price_difference, 25000);     // leg 2 sells
    EXPECT_EQ(e.leg1.cover_flag, 'U');
    EXPECT_EQ(e.duration, '1');               // IOC wins over DAY
    EXPECT_EQ(e.entry_time, 500);
    EXPECT_EQ(e.activity_time, 600);
    EXPECT_EQ(e.confirmation_time, 500);
    EXPECT_EQ(e.order_field_a, 9);
    EXPECT_EQ(e.order_field_b, 2);
    EXPECT_EQ(e.market_type, 1);
    EXPECT_EQ(std::string(e.user_text, 10), "ABC       ");  // the PAN is not trimmed
    EXPECT_EQ(e.host_stamp[0], 0x17);                     // one 8-byte value
    EXPECT_EQ(e.host_stamp[7], 0x10);

    SpreadRecord buying(2125);
    buying.BeDouble(98, 77.0);
    buying.Be16(360, 1);
    helper.OnOrderConfirmUnsolicited(2125, buying.Message(), &r, r.lines[0]);
    std::vector<ldb_spd_order_info> other;
    ASSERT_EQ(db_.ReadSpdOrderVersions(77.0, other, 1), 0);
    EXPECT_EQ(other[0].price_difference, -25000);  // leg 2 buys
    EXPECT_EQ(other[0].order_kind, 2);
}

TEST_F(SpreadRecordTest, StepsKeepOneCurrentRecordAndReplaysChangeNothing) {
    Apply(2124, 600);
    Apply(2136, 601);          // modified
    Apply(2133, 602, 16000);   // request rejected: history
    Apply(2154, 603, 16000);   // rejected while modified: history beside it
    int count = 0;
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const ldb_spd_order_info* current = CurrentOf(rows, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(current->activity, 2);

    Apply(2130, 604);  // cancelled
    rows = Rows();
    current = CurrentOf(rows, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(current->activity, 5);
    EXPECT_STREQ(current->activity_code, "OC");
    EXPECT_EQ(current->entry_time, 500);         // from the current record
    EXPECT_EQ(current->confirmation_time, 500);  // kept from the current record

    const auto before = Rows();
    Apply(2124, 600);
    Apply(2130, 604);
    Apply(2154, 603, 16000);
    EXPECT_EQ(Rows().size(), before.size());

    // A cancellation of an order without a record writes nothing.
    SpreadRecord unknown(2131);
    unknown.BeDouble(98, 5.0);
    MSG_AREA_RECORD r{};
    helper.OnOrderConfirmUnsolicited(2131, unknown.Message(), &r, r.lines[0]);
    std::vector<ldb_spd_order_info> none;
    EXPECT_NE(db_.ReadSpdOrderVersions(5.0, none, 1), 0);
    EXPECT_NE(std::string(r.lines[0]).find("COMBINATION 2L"), std::string::npos);
}

// A modification of each kind becomes the order's current record with the
// confirmation's legs, its time stamp and its host stamp.
TEST_F(SpreadRecordTest, ModificationsOfEachKindReplaceTheCurrentRecord) {
    const struct {
        int16_t entry, modified, legs;
    } kinds[] = {{2124, 2136, 1}, {2125, 2137, 2}, {2126, 2138, 3}};
    double number = 300.0;
    for (const auto& k : kinds) {
        number += 1.0;
        SpreadRecord entry(k.entry);
        entry.BeDouble(98, number);
        MSG_AREA_RECORD r{};
        helper.OnOrderConfirmUnsolicited(k.entry, entry.Message(), &r, r.lines[0]);
        SpreadRecord modified(k.modified);
        modified.BeDouble(98, number);
        modified.Be32(160, 777);
        modified.Be32(320 + 54, 9);  // leg 2's new quantity
        for (int i = 0; i < 8; ++i) modified.bytes[256 + i] = uint8_t(1 + i);  // the host's new stamp
        helper.OnOrderConfirmUnsolicited(k.modified, modified.Message(), &r, r.lines[0], kErrors, kReasons);
        std::vector<ldb_spd_order_info> rows;
        ASSERT_EQ(db_.ReadSpdOrderVersions(number, rows, 1), 0) << k.modified;
        int count = 0;
        const ldb_spd_order_info* current = CurrentOf(rows, &count);
        ASSERT_EQ(count, 1) << k.modified;
        EXPECT_EQ(rows.size(), 2u) << k.modified;
        EXPECT_EQ(current->activity, 2) << k.modified;
        EXPECT_EQ(current->order_kind, k.legs) << k.modified;
        EXPECT_EQ(current->activity_time, 777) << k.modified;
        EXPECT_EQ(current->leg2.order_quantity, 9) << k.modified;
        EXPECT_EQ(current->entry_time, 500) << k.modified;  // kept from the entry
        EXPECT_EQ(current->host_stamp[0], 0x08) << k.modified;
    }
}

TEST_F(SpreadRecordTest, WindowsTold) {
    Apply(2124, 600);
    Apply(2130, 601);
    Apply(2154, 602, 16606);
    ASSERT_EQ(link.posts.size(), 2u);
    EXPECT_EQ(link.posts[0].first, static_cast<COrderBookWindow*>(&link.spreads));
    EXPECT_EQ(link.posts[0].second, 2130);
    EXPECT_EQ(link.posts[1].first, static_cast<COrderBookWindow*>(&link.multiLeg));
    EXPECT_EQ(link.posts[1].second, 2154);
    EXPECT_EQ(link.hostDataLength, 480u);
}

}  // namespace
