// The broadcast store on a test database: the fields of a 7208 of both
// layouts, queued messages stored in batches, unknown tokens skipped, the
// contract status written in the batch's transaction where it changed, the book updates, auction status,
// spread pictures and asset prices, short messages, and error broadcasts.
#include <gtest/gtest.h>

#include <cstring>

#include "app/MainThreadTask.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CInqDBHandler.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"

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
    // Handles the first message queued for the store, as its loop would, and
    // gives the handler's answer (-1: none queued).
    LRESULT DispatchOne() {
        MSG msg{};
        if (!::PeekMessage(&msg, store.GetSafeHwnd(), WM_HOST_DATA, WM_HOST_DATA, PM_REMOVE)) return -1;
        return ::DispatchMessage(&msg);
    }
    bool Queued() {
        MSG msg{};
        return ::PeekMessage(&msg, store.GetSafeHwnd(), WM_HOST_DATA, WM_HOST_DATA, PM_NOREMOVE) != 0;
    }
    CAppSession session;
    CInqDBHandler store;
};

// A 7200 of currency derivatives, its body big-endian.
Packet Make7200(int32_t token, int16_t book, int32_t last, int16_t auction = 0) {
    Packet p(7200, 410);
    p.Be32(40, token).Be16(44, book).Be16(46, 3).Be32(48, 900).Be32(52, last);
    p.bytes[56] = '-';
    p.Be32(58, 21).Be32(62, 22).Be32(66, 23).Be32(70, 24);
    p.Be16(74, auction).Be16(76, 6).Be16(78, 2).Be32(80, 31).Be32(84, 32).Be32(88, 33).Be32(92, 34);
    for (size_t i = 0; i < 180; ++i) p.bytes[96 + i] = static_cast<uint8_t>(i + 1);
    const double totals[2] = {1500.5, 2500.25};
    for (int d = 0; d < 2; ++d) {
        uint8_t host[8];
        std::memcpy(host, &totals[d], 8);
        for (int i = 0; i < 8; ++i) p.bytes[376 + 8 * d + i] = host[7 - i];
    }
    p.bytes[392] = 0x20 | 0x80;
    p.Be32(394, 41).Be32(398, 42).Be32(402, 43).Be32(406, 44);
    return p;
}

// Every message of the store from a segment it does not store, or cut short
// of its fields, is released unstored.
struct Unstored {
    const char* what;
    int16_t code;
    size_t length;
    int segment;
};
const Unstored kUnstored[] = {
    {"7208 of segment 2", 7208, 42 + 214, 2},
    {"7200 of segment 0", 7200, 410, 0},
    {"7200 cut at 409", 7200, 409, 1},
    {"7211 of segment 0", 7211, 204, 0},
    {"7211 cut at 203", 7211, 203, 1},
    {"7214 of segment 0", 7214, 262, 0},
    {"7214 cut at 253", 7214, 253, 1},
    {"6581 cut at 74", 6581, 74, 1},
};

TEST_F(BcastStoreTest, OtherSegmentsAndShortMessagesStoreNothing) {
    ldb_asset_info a{};
    a.asset_token = 55;
    ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    for (const Unstored& c : kUnstored) {
        Packet p(c.code, c.length);
        if (c.code == 7208) p = Make7208FO({{2001, 1, 1, 5}});
        if (c.code == 7200 && c.length >= 410) p = Make7200(2001, 1, 5);
        if (c.code == 7200 && c.length < 410) p.Be32(40, 2001).Be16(44, 1).Be32(52, 5);
        if (c.code == 7211) p.Be32(40, 2001).Be32(44, 2002);
        if (c.code == 7214) p.Be32(40, 55).Be32(58, 5);
        Post(p, c.segment);
        const LRESULT answer = DispatchOne();
        EXPECT_EQ(answer, c.segment == 1 ? 0 : 1) << c.what;
        ldb_market_info m{};
        EXPECT_NE(db_.GetMarketInfoByToken(2001, 1, &m), 0) << c.what;
        ldb_spmkt_info sp{};
        EXPECT_NE(db_.GetSpdMktInfo(2001, 2002, &sp), 0) << c.what;
        ldb_asset_info stored{};
        ASSERT_EQ(db_.GetAssetInfoFromDB(55, &stored), 0);
        EXPECT_EQ(stored.ask_price, 0) << c.what;
    }
}

TEST_F(BcastStoreTest, FiveQueuedPicturesAreStoredAsFourThenOne) {
    for (int i = 1; i <= 5; ++i) Post(Make7208FO({{2001, 1, 1, i}}), 1);
    EXPECT_EQ(DispatchOne(), 1);
    EXPECT_EQ(Stored(2001).last_traded_price, 4);  // one call took four
    EXPECT_TRUE(Queued());
    EXPECT_EQ(DispatchOne(), 1);
    EXPECT_EQ(Stored(2001).last_traded_price, 5);
    EXPECT_FALSE(Queued());
}

// A 7208 then a 7200: the batch stops at the 7200, which its own call then
// stores, keeping the picture's depth, time and status.
TEST_F(BcastStoreTest, BookUpdateAfterAPictureIsStoredByItsOwnCall) {
    Packet picture = Make7208FO({{2001, 1, 1, 70, 10, 69, 20, 71}});
    picture.Be16(42 + 6, 2);
    Post(picture, 1);
    Post(Make7200(2001, 1, 80), 1);
    EXPECT_EQ(DispatchOne(), 1);
    EXPECT_TRUE(Queued());
    const ldb_market_info before = Stored(2001);
    EXPECT_EQ(before.last_traded_price, 70);
    EXPECT_EQ(DispatchOne(), 1);
    const ldb_market_info m = Stored(2001);
    EXPECT_EQ(m.last_traded_price, 80);
    EXPECT_EQ(m.volume_traded, 900);
    EXPECT_EQ(m.trading_status, 2);  // kept
    EXPECT_EQ(m.net_change_indicator, '-');
    EXPECT_EQ(m.net_price_change, 21);
    EXPECT_EQ(m.average_trade_price, 24);
    EXPECT_EQ(m.auction_status, 'F');
    EXPECT_EQ(m.initiator_type, 'S');
    EXPECT_EQ(m.initiator_price, 31);
    EXPECT_EQ(m.auction_quantity, 34);
    EXPECT_EQ(m.order_depth[0].entry[0], 1);
    EXPECT_EQ(m.order_depth[9].entry[17], 180);
    EXPECT_EQ(m.order_depth[0].entry[18], 0);
    EXPECT_EQ(m.total_buy_quantity, 1500.5);
    EXPECT_EQ(m.total_sell_quantity, 2500.25);
    EXPECT_EQ(m.buy_sell_indicator, 1);
    EXPECT_EQ(m.last_trade_direction, '+');
    EXPECT_EQ(m.close_price, 41);
    EXPECT_EQ(m.open_price, 42);
    EXPECT_EQ(m.high_price, 43);
    EXPECT_EQ(m.low_price, 44);
    EXPECT_EQ(m.total_buy_flag, 0);
    EXPECT_EQ(0, std::memcmp(m.price_depth, before.price_depth, sizeof m.price_depth));
    EXPECT_EQ(m.update_time, before.update_time);
}

TEST_F(BcastStoreTest, BookUpdateOfAnUnknownContractStoresNothing) {
    Post(Make7200(2999, 1, 80), 1);
    EXPECT_EQ(DispatchOne(), 0);
    ldb_market_info m{};
    EXPECT_NE(db_.GetMarketInfoByToken(2999, 1, &m), 0);
}

// The auction book keeps one record per auction: the status of an auction
// changes its record only; one without a record changes nothing.
TEST_F(BcastStoreTest, AuctionStatusChangesOnlyItsAuctionsRecord) {
    const int32_t auction3 = 3 << 16 | 7, auction4 = 4 << 16 | 7;
    Post(Make7200(2001, 7, 80, 3), 1);
    EXPECT_EQ(DispatchOne(), 1);
    EXPECT_EQ(Stored(2001, auction3).auction_status, 'F');
    ldb_market_info none{};
    EXPECT_NE(db_.GetMarketInfoByToken(2001, 7, &none), 0);  // auction 0 has none
    Packet picture = Make7208FO({{2001, 7, 1, 90}});
    picture.Be16(42 + 34, 3);
    Post(picture, 1);
    EXPECT_EQ(DispatchOne(), 1);
    EXPECT_EQ(Stored(2001, auction3).last_traded_price, 90);  // the same auction's record
    EXPECT_NE(db_.GetMarketInfoByToken(2001, 7, &none), 0);
    for (int16_t auction : {3, 4}) {
        Packet p(6581, 75);
        p.Be32(40, 2001).Be16(72, auction);
        p.bytes[74] = 'X';
        Post(p, 1);
        EXPECT_EQ(DispatchOne(), auction == 3 ? 1 : 0) << auction;
    }
    EXPECT_EQ(Stored(2001, auction3).auction_status, 'X');
    EXPECT_NE(db_.GetMarketInfoByToken(2001, auction4, &none), 0);
}

// A spread picture: every field converted, the store's tick count in place of
// the message's value at 52, and one record for either order of the legs.
TEST_F(BcastStoreTest, SpreadPictureIsStoredWithTheTickCount) {
    platform::TestClock clock(5000);
    platform::SetClock(&clock);
    struct Restore {
        ~Restore() { platform::SetClock(nullptr); }
    } restore;
    Packet p(7211, 204);
    p.Be32(40, 2001).Be32(44, 2002).Be16(48, 1).Be16(50, 2).Be32(52, 777).Be32(56, 300).Be32(60, 0).Be32(64, 9);
    for (size_t k = 0; k < 5; ++k) {
        p.Be16(68 + 10 * k, static_cast<int16_t>(k + 1)).Be32(70 + 10 * k, 100 + int32_t(k)).Be32(74 + 10 * k, 840 - int32_t(k));
        p.Be16(118 + 10 * k, static_cast<int16_t>(k + 6)).Be32(120 + 10 * k, 200 + int32_t(k)).Be32(124 + 10 * k, 850 + int32_t(k));
    }
    const double buy = 12.5;
    uint8_t host[8];
    std::memcpy(host, &buy, 8);
    for (int i = 0; i < 8; ++i) p.bytes[168 + i] = host[7 - i];
    p.Be32(184, 61).Be32(188, 62).Be32(192, 63).Be32(196, 64).Be32(200, 65);
    Post(p, 1);
    EXPECT_EQ(DispatchOne(), 1);
    ldb_spmkt_info s{};
    ASSERT_EQ(db_.GetSpdMktInfo(2001, 2002, &s), 0);
    EXPECT_EQ(s.long_values[0], 5000);
    EXPECT_EQ(s.long_values[1], 300);
    EXPECT_EQ(s.short_values[1], 2);
    EXPECT_EQ(s.value8, 9);
    EXPECT_EQ(s.buy_depth[4].orders, 5);
    EXPECT_EQ(s.buy_depth[4].quantity, 104);
    EXPECT_EQ(s.buy_depth[4].price, 836);
    EXPECT_EQ(s.sell_depth[0].orders, 6);
    EXPECT_EQ(s.sell_depth[0].price, 850);
    EXPECT_EQ(s.total_buy_quantity, 12.5);
    EXPECT_EQ(s.values[0], 65);
    EXPECT_EQ(s.values[1], 61);
    EXPECT_EQ(s.values[4], 64);
    // The legs the other way round rewrite the same record, now in their order.
    clock.Advance(250);
    p.Be32(40, 2002).Be32(44, 2001);
    Post(p, 1);
    EXPECT_EQ(DispatchOne(), 1);
    ASSERT_EQ(db_.GetSpdMktInfo(2002, 2001, &s), 0);
    EXPECT_EQ(s.long_values[0], 5250);
    EXPECT_NE(db_.GetSpdMktInfo(2001, 2002, &s), 0);
}

// An asset's outside-market picture: the best price of each side into the
// asset record, the ten levels as received into the asset's own record; an
// unknown asset stores nothing.
TEST_F(BcastStoreTest, AssetPricesGoToTheAssetAndItsLevels) {
    ldb_asset_info a{};
    a.asset_token = 55;
    a.deal_price = 830000000;
    ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    for (int32_t asset : {56, 55}) {
        Packet p(7214, 262);
        p.Be32(40, asset);
        for (size_t k = 0; k < 10; ++k) {
            const size_t e = 54 + 20 * k;
            p.Be32(e, int32_t(k) + 1).Be32(e + 4, 840000000 + int32_t(k)).Be32(e + 8, 650).Be32(e + 12, 0).Be32(e + 16, 7);
        }
        Post(p, 1);
        EXPECT_EQ(DispatchOne(), asset == 55 ? 1 : 0) << asset;
    }
    ldb_asset_info stored{};
    ASSERT_EQ(db_.GetAssetInfoFromDB(55, &stored), 0);
    EXPECT_EQ(stored.ask_price, 840000000);      // offset 12: the first entry's
    EXPECT_EQ(stored.bid_price, 840000005);      // offset 8: the sixth entry's
    EXPECT_EQ(stored.deal_price, 830000000);
    OTC_MBP_VIEW otc{};
    ASSERT_EQ(db_.GetOTCMBPInfo(55, &otc), 0);
    auto asReceived = [](int32_t v) {
        const uint8_t be[4] = {uint8_t(uint32_t(v) >> 24), uint8_t(uint32_t(v) >> 16), uint8_t(uint32_t(v) >> 8),
                               uint8_t(v)};
        int32_t out;
        std::memcpy(&out, be, 4);
        return out;
    };
    EXPECT_EQ(otc.levels[9][0], asReceived(10));
    EXPECT_EQ(otc.levels[9][1], asReceived(840000009));
    EXPECT_EQ(otc.levels[0][2], asReceived(650));
    EXPECT_EQ(otc.levels[0][4], asReceived(7));
    EXPECT_NE(db_.GetOTCMBPInfo(56, &otc), 0);
}

// The main thread's stand-in: runs what the store hands it.
class FakeMainFrame : public CWnd {
public:
    FakeMainFrame() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~FakeMainFrame() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MAIN_THREAD_TASK) return mainthread::Run(lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Three error broadcasts before the main thread gets to them: one box with
// the first one's text cut after its last full stop; after it closed, the
// next error has its own box.
TEST_F(BcastStoreTest, ErrorBroadcastsShowOneBoxAtATimeOnTheMainThread) {
    FakeMainFrame frame;
    session.SetMainFrame(&frame);
    struct Forget {
        CAppSession& s;
        ~Forget() { s.SetMainFrame(nullptr); }
    } forget{session};
    auto& boxes = platform::MessageBoxService::Instance();
    boxes.Clear();
    auto error = [](const char* text) {
        Packet p = Make7208FO({{2001, 1, 1, 5}});
        p.Host16(12, 16001);
        std::memcpy(p.bytes.data() + 54, text, std::strlen(text));
        return p;
    };
    for (const char* text : {"Market closed. Try later", "Second.", "Third."}) {
        Post(error(text), 1);
        EXPECT_EQ(DispatchOne(), 0);
    }
    EXPECT_EQ(boxes.Count(), 0u);  // thread 4 showed none
    testsupport::PumpPending();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Log().back().text, "Market closed.");
    EXPECT_EQ(boxes.Log().back().caption, "VRAN-FXD");
    Post(error("Fourth."), 1);
    testsupport::PumpPending();
    EXPECT_EQ(boxes.Count(), 2u);
    ldb_market_info m{};
    EXPECT_NE(db_.GetMarketInfoByToken(2001, 1, &m), 0);
}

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

// The picture's trading status goes into the contract's word for its book
// type (1-4 normal, 5 odd lot), compared with that same word.
TEST_F(BcastStoreTest, PictureStatusGoesToTheContractsWordForItsBook) {
    ASSERT_EQ(db_.UpdateSecurityInfo(2001, 1, 3), 0);
    Packet p = Make7208FO({{2001, 5, 1, 10}, {2002, 2, 1, 20}, {2001, 1, 1, 30}});
    p.Be16(42 + 6, 3).Be16(42 + 214 + 6, 4).Be16(42 + 2 * 214 + 6, 3);
    Post(p, 1);
    testsupport::PumpPending();
    EXPECT_EQ(Stored(2001, 5).last_traded_price, 10);
    ldb_security_info c{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(2001, &c), 0);
    EXPECT_EQ(c.market_state[0].status, 3);
    EXPECT_EQ(c.market_state[1].status, 3);
    ASSERT_EQ(db_.GetSecurityInfoByToken(2002, &c), 0);
    EXPECT_EQ(c.market_state[0].status, 4);
    EXPECT_EQ(c.market_state[1].status, 0);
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

}  // namespace
}  // namespace mwtest
