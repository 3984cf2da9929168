// The broadcast store on a test database: the fields of a 7208 of both
// layouts, queued messages stored in batches, unknown tokens skipped, the
// contract status written where it changed, and error broadcasts.
#include <gtest/gtest.h>

#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CInqDBHandler.h"
#include "marketwatch/tests/MwTestSupport.h"

namespace mwtest {
namespace {

class BcastStoreTest : public familytest::FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        for (int32_t token : {7, 2001, 2002}) {
            ldb_security_info c{};
            c.token = token;
            dbtest::Put(c.symbol, "USDINR");
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        }
        store.SetDatabase(&db_);
        ASSERT_TRUE(store.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    }
    void TearDown() override {
        store.DestroyWindow();
        FamilyTest::TearDown();
    }
    void Post(const Packet& p, int segment) {
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(store.GetSafeHwnd(), WM_HOST_DATA, static_cast<WORD>(segment),
                                                           p.bytes.data(), p.bytes.size()));
    }
    ldb_market_info Stored(int32_t token, int32_t book = 1) {
        ldb_market_info m{};
        EXPECT_EQ(db_.GetMarketInfoByToken(token, book, &m), 0) << token;
        return m;
    }
    CAppSession session;
    CInqDBHandler store;
};

TEST_F(BcastStoreTest, DerivativesRecordFieldsAndQueuedMessagesAreStored) {
    Packet p = Make7208FO({{2001, 1, 500, 841000000, 10, 840000000, 20, 842000000, 839000000}});
    const size_t r = 42;
    p.Be16(r + 6, 2);                                    // trading status
    p.bytes[r + 16] = '+';                               // indicator byte
    p.Be32(r + 18, 1000);                                // net change
    p.Be16(r + 36, 3);                                   // letter: 'C'
    p.Be16(r + 38, 1);                                   // side: 'B'
    p.Be16(r + 176, 5).Be16(r + 178, 6);                 // zeroed above token 1000
    p.bytes[r + 196] = 0x30 | 0x40;                      // bits 5, 4 and 6
    p.Be32(r + 202, 11).Be32(r + 206, 12).Be32(r + 210, 13);
    for (int i = 0; i < 5; ++i) Post(i == 4 ? Make7208FO({{2002, 1, 1, 2}}) : p, 1);
    testsupport::PumpPending();
    const ldb_market_info m = Stored(2001);
    EXPECT_EQ(m.volume_traded, 500);
    EXPECT_EQ(m.last_traded_price, 841000000);
    EXPECT_EQ(m.trading_status, 2);
    EXPECT_EQ(m.net_change_indicator, '+');
    EXPECT_EQ(m.net_price_change, 1000);
    EXPECT_EQ(m.auction_status, 'C');
    EXPECT_EQ(m.initiator_type, 'B');
    EXPECT_EQ(m.total_buy_flag, 0);
    EXPECT_EQ(m.total_sell_flag, 0);
    EXPECT_EQ(m.buy_sell_indicator, 3);
    EXPECT_EQ(m.last_trade_direction, '-');
    EXPECT_EQ(m.close_price, 839000000);
    EXPECT_EQ(m.open_price, 11);
    EXPECT_EQ(m.high_price, 12);
    EXPECT_EQ(m.low_price, 13);
    EXPECT_EQ(Stored(2002).last_traded_price, 2);  // the fifth message: the next batch
    ldb_security_info c{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(2001, &c), 0);
    EXPECT_EQ(c.market_state[0].status, 2);
}

TEST_F(BcastStoreTest, UnknownTokenIsSkippedAndTheRestStored) {
    Post(Make7208FO({{2999, 1, 1, 1}, {2001, 1, 1, 77}}), 1);
    testsupport::PumpPending();
    EXPECT_EQ(Stored(2001).last_traded_price, 77);
}

TEST_F(BcastStoreTest, SecuritiesLayoutRaisesTheFlagAndKeepsTheirTwoValues) {
    Packet p(7208, 42 + 192);
    p.Be16(40, 1).Be16(42, 7).Be16(44, 1).Be32(48, 300).Be32(52, 10025).Be16(42 + 154, 4).Be16(42 + 156, 5);
    Post(p, 0);
    testsupport::PumpPending();
    EXPECT_EQ(g_CMMbpStored.load(), 1);
    const ldb_market_info m = Stored(7);
    EXPECT_EQ(m.volume_traded, 300);
    EXPECT_EQ(m.last_traded_price, 10025);
    EXPECT_EQ(m.total_buy_flag, 4);
    EXPECT_EQ(m.total_sell_flag, 5);
}

TEST_F(BcastStoreTest, ErrorBroadcastStoresNothing) {
    Packet p = Make7208FO({{2001, 1, 1, 5}});
    p.Host16(12, 16001);
    Post(p, 1);
    testsupport::PumpPending();
    ldb_market_info m{};
    EXPECT_NE(db_.GetMarketInfoByToken(2001, 1, &m), 0);
}

}  // namespace
}  // namespace mwtest
