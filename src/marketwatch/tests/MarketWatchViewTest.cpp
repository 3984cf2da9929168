// The market watch view on a test database: the grid size rule, the columns
// and grid-line setting, rows restored from the stored entries, the order
// hook by side, live 7208 updates with their colours, and a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/tests/MwViewFixture.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "ui/tests/UiTestSupport.h"

namespace {

constexpr int32_t kTodayExpiry = 1420000000;

TEST(MarketWatchGrid, RowsByEntryCount) {
    const std::pair<int, int> cases[] = {{-1, 100}, {0, 100}, {99, 100}, {100, 100}, {101, 125},
                                         {125, 125}, {126, 150}, {480, 500}};
    for (auto [entries, rows] : cases) EXPECT_EQ(CMarketWatch::GridRowsFor(entries), rows) << entries;
}

TEST(MarketWatchGrid, HighlightColumns) {
    for (int c = -1; c <= 40; ++c) {
        const bool expected = c == 9 || c == 11 || c == 12 || c == 14 || c == 15 || c == 19 || c == 20 ||
                              (c >= 27 && c <= 35);
        EXPECT_EQ(CMarketWatch::IsHighlightColumn(c) != 0, expected) << c;
    }
}

class ViewTest : public mwviewtest::WatchFixture {
protected:
    void SetUp() override {
        WatchFixture::SetUp();
        ListWatches({{{1, 3}, "MW1"}});
    }
    void TearDown() override {
        if (view && view->GetSafeHwnd()) view->DestroyWindow();
        view.reset();
        WatchFixture::TearDown();
    }
    void AddContract(int32_t token, const char* symbol, const char* type, int32_t strike) {
        ldb_security_info c{};
        c.token = token;
        std::memcpy(c.instrument_name, type[0] ? "OPTCUR" : "FUTCUR", 6);
        std::memcpy(c.symbol, symbol, std::strlen(symbol));
        std::memcpy(c.series, "XX", 2);
        c.expiry_date = kTodayExpiry;
        c.strike_price = strike;
        std::memcpy(c.option_type, type[0] ? type : "XX", 2);
        c.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    void AddInstruments() {
        ldb_instrument_info i{};
        i.instrument_id = 201;
        std::memcpy(i.instrument_name, "FUTCUR", 6);
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
        i.instrument_id = 1002;
        std::memcpy(i.instrument_name, "OPTCUR", 6);
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
    }
    CMarketWatch& Open() {
        view = std::make_unique<CMarketWatch>();
        view->CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1100, 300),
                       nullptr, 0);
        return *view;
    }
    void Restored() {
        AddInstruments();
        AddContract(1001, "USDINR", "", 0);
        AddContract(1002, "EURINR", "", 0);
        AddContract(1003, "USDINR", "CE", 835000000);
        StoreEntry(0, 1001);
        StoreEntry(1, 1002);
        StoreEntry(2, 1003);
        Open();
    }
    // Hands the view a 7208 of currency derivatives, fields in the PC's order,
    // with the decoder's results for its tokens.
    struct Quote {
        int32_t token, buyQty, buy, sellQty, sell, last, close = 0, high = 0, low = 0, traded = 0;
        int16_t book = 1;
    };
    void Send7208(const std::vector<Quote>& quotes) {
        std::vector<uint8_t> p(42 + quotes.size() * 214, 0);
        auto put32 = [&](size_t at, int32_t v) { std::memcpy(p.data() + at, &v, 4); };
        auto put16 = [&](size_t at, int16_t v) { std::memcpy(p.data() + at, &v, 2); };
        put16(10, 7208);
        put16(38, static_cast<int16_t>(p.size()));
        put16(40, static_cast<int16_t>(quotes.size()));
        auto* msg = new MW_RESULT_MSG;
        msg->results = new std::vector<CMWThrdHndResult>;
        msg->segment = 1;
        for (size_t i = 0; i < quotes.size(); ++i) {
            const Quote& q = quotes[i];
            const size_t r = 42 + i * 214;
            put32(r, q.token);
            put16(r + 4, q.book);
            put32(r + 8, q.traded);
            put32(r + 12, q.last);
            put32(r + 56, q.buyQty);
            put32(r + 60, q.buy);
            put32(r + 116, q.sellQty);
            put32(r + 120, q.sell);
            put32(r + 198, q.close);
            put32(r + 206, q.high);
            put32(r + 210, q.low);
            CMWThrdHndResult res;
            res.token = q.token;
            res.market_type = 1;
            res.percentage_change = q.close ? (q.last - q.close) * 100.0 / q.close : 0;
            msg->results->push_back(res);
        }
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.data(), p.size());
        ASSERT_NE(node, nullptr);
        ::SendMessage(view->GetSafeHwnd(), WM_HOST_DATA, reinterpret_cast<WPARAM>(msg), reinterpret_cast<LPARAM>(node));
    }
    std::string Cell(int row, int col) { return view->GetGrid()->GetCellText(row, col); }
    COLORREF Back(int row, int col) { return view->GetGrid()->GetCellBackColour(row, col); }

    std::unique_ptr<CMarketWatch> view;
};

TEST_F(ViewTest, ColumnsAndGridLines) {
    CAppRegistry().SetUserValue("MWColSettingsDefault", "", 1);  // the user's key exists, the value is empty
    CMarketWatch& w = Open();
    CGridCtrl& g = *w.GetGrid();
    EXPECT_EQ(w.GetWatchNumber(), 1);
    EXPECT_EQ(w.GetWindowKind(), 7000);
    EXPECT_EQ(g.GetRowCount(), 100);
    ASSERT_EQ(g.GetColumnCount(), 36);
    // The default widths, wider where the title needs more in the grid's font.
    const std::tuple<int, const char*, int> cols[] = {
        {0, "Instrument", 64}, {1, "Symbol", 111}, {4, "Option Type", 26}, {11, "Buy Price", 80},
        {14, "Sell Volume", 55}, {23, "% Price Change", 41}, {26, "Underlying OI", 0}, {35, "Rho", 70}};
    for (auto [c, title, width] : cols) {
        EXPECT_EQ(g.GetColumnTitle(c), title) << c;
        const int whole = g.GetTextWidth(title) + 8;  // the header insets its text by 4 on each side
        EXPECT_GE(g.GetColumnWidth(c), std::max(width, whole)) << c;
        if (width >= g.GetTitleWidth(c)) {
            EXPECT_EQ(g.GetColumnWidth(c), width) << c;
        }
    }
    EXPECT_EQ(g.GetColumnWidth(7), -1);  // a hidden column stays hidden
    EXPECT_EQ(g.GetColumnType(11), 7);  // the enlarged price font
    EXPECT_EQ(g.GetColumnType(2), 4);
    // Numbers stand right and indicators centred in every row; texts left.
    for (int row : {0, 3, 8, 99})
        for (auto [c, align] : {std::pair{mwcol::kSymbol, TA_LEFT}, std::pair{mwcol::kExpiry, TA_LEFT},
                                std::pair{mwcol::kBuyVolume, TA_RIGHT}, std::pair{mwcol::kLtp, TA_RIGHT},
                                std::pair{mwcol::kUpdate, TA_CENTER}})
            EXPECT_EQ(g.GetCellAlignment(row, c), static_cast<int>(align)) << "row " << row << " column " << c;
    EXPECT_EQ(g.GetRowDataSlotCount(), 5);
    // No grid setting shows the lines; the factory layout was recorded.
    EXPECT_TRUE(w.AreGridLinesShown());
    std::string factory;
    CAppRegistry().GetUserValue("MWColSettingsDefault", factory, 1);
    EXPECT_FALSE(factory.empty());
    view->DestroyWindow();
    CMarketWatch::GetShared() = CMarketWatch::Shared{};
    CAppRegistry().SetUserValue("MWGridSettings-MW1", "0", 1);
    EXPECT_FALSE(Open().AreGridLinesShown());
}

TEST_F(ViewTest, TheIndexTokensAreReadWhenTheViewIsMade) {
    for (auto [name, token] : {std::pair{"Mirab Composite", 26000}, std::pair{"Mirab Banks", 26009}}) {
        ldb_index_info i{};
        std::memcpy(i.index_name, name, std::strlen(name));
        i.index_token = token;
        ASSERT_EQ(Add(-1, REC_COM_INDEX, i), 0);
    }
    const auto& tokens = Open().GetIndexTokens();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_STREQ(tokens[0].index_name, "Mirab Banks");  // in name order
    EXPECT_EQ(tokens[0].token, 26009);
    EXPECT_EQ(tokens[1].token, 26000);
}

TEST_F(ViewTest, RowsComeBackFromTheStoredEntries) {
    Restored();
    CMarketWatch& w = *view;
    EXPECT_EQ(Cell(0, mwcol::kSymbol), "USDINR");
    EXPECT_EQ(Cell(1, mwcol::kSymbol), "EURINR");
    EXPECT_EQ(Cell(2, mwcol::kInstrument), "OPTCUR");
    EXPECT_EQ(Cell(2, mwcol::kStrike), "83.5000");
    EXPECT_EQ(Cell(2, mwcol::kOptionType), "CE");
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "0.0000");
    EXPECT_EQ(Cell(0, mwcol::kUpdate), "?");
    EXPECT_EQ(w.GetRowToken(1), 1002);
    EXPECT_EQ(w.GetRowType(1), 1);
    EXPECT_EQ(w.GetRowType(3), 0);
    EXPECT_EQ(w.GetRowType(-1), -1);
    EXPECT_EQ(w.GetRowToken(100), -1);
    EXPECT_EQ(w.SetRowType(1, 16), -1);
    w.SetRowMatchType(1, 4);
    EXPECT_EQ(w.GetMatchType(1), 0);
    EXPECT_EQ(CMarketWatch::GetShared().contentsLoaded, 1);
}

TEST_F(ViewTest, TheOrderHookTakesTheOtherSidesCells) {
    Restored();
    Send7208({{1001, 500, 832500000, 700, 833000000, 832700000}});
    view->GetGrid()->SelectRow(0);
    OT_INIT_INFO buy{};
    buy.side = 1;
    EXPECT_EQ(view->GetSelection(&buy), 1);
    EXPECT_STREQ(buy.quantity, "700");
    EXPECT_STREQ(buy.price, "83.3000");
    EXPECT_STREQ(buy.quantity2, "500");
    EXPECT_STREQ(buy.symbol, "USDINR");
    EXPECT_STREQ(buy.bookType, "N");
    EXPECT_EQ(buy.source, 1);
    OT_INIT_INFO sell{};
    sell.side = 2;
    view->GetSelection(&sell);
    EXPECT_STREQ(sell.quantity, "500");
    EXPECT_STREQ(sell.price, "83.2500");
    // No current row fills nothing.
    view->GetGrid()->SelectRow(-1);
    OT_INIT_INFO none{};
    none.side = 1;
    EXPECT_EQ(view->GetSelection(&none), 1);
    EXPECT_STREQ(none.symbol, "");
}

TEST_F(ViewTest, A7208RaisesAndLowersCellsWithTheirColours) {
    Restored();
    CGridCtrl& g = *view->GetGrid();
    // Two records in one packet, and more than two are applied.
    Send7208({{1001, 500, 832500000, 700, 833000000, 832700000, 830000000, 834000000, 829000000, 12000},
              {1002, 100, 901000000, 200, 902000000, 901500000}});
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "83.2500");
    EXPECT_EQ(Cell(0, mwcol::kLtp), "83.2700");
    EXPECT_EQ(Cell(0, mwcol::kTraded), "12000");
    EXPECT_EQ(Cell(0, mwcol::kChange), "0.2700");
    EXPECT_EQ(Cell(0, mwcol::kPercent), "0.33");
    EXPECT_EQ(Cell(1, mwcol::kSellVolume), "200");
    EXPECT_TRUE(g.IsCellHighlighted(0, mwcol::kBuyPrice));
    EXPECT_FALSE(g.IsCellHighlighted(0, mwcol::kTraded));
    // Buy price down, quantity unchanged: both written, the volume in the price's colour.
    Send7208({{1001, 500, 832000000, 700, 832800000, 832900000}});
    EXPECT_EQ(Back(0, mwcol::kBuyPrice), g.GetPaletteBackColour(1));
    EXPECT_EQ(Back(0, mwcol::kBuyVolume), g.GetPaletteBackColour(1));
    // A falling sell price takes entry 0 in a 7208; the last price rose.
    EXPECT_EQ(Back(0, mwcol::kSellPrice), g.GetPaletteBackColour(0));
    EXPECT_EQ(Back(0, mwcol::kLtp), g.GetPaletteBackColour(0));
    // Price unchanged, quantity up: only the volume, in its own direction.
    Send7208({{1001, 900, 832000000, 700, 832800000, 832900000}});
    EXPECT_EQ(Cell(0, mwcol::kBuyVolume), "900");
    EXPECT_EQ(Back(0, mwcol::kBuyVolume), g.GetPaletteBackColour(0));
    // Market type 2 leaves the quote alone.
    Send7208({{1001, 1, 1, 1, 1, 1, 0, 0, 0, 13000, 2}});
    EXPECT_EQ(Cell(0, mwcol::kBuyVolume), "900");
    EXPECT_EQ(Cell(0, mwcol::kTraded), "13000");
    // Three ticks of the random timer age the highlights out.
    const int ticks = g.GetHighlightValue();
    for (int i = 0; i < ticks; ++i) view->SendMessage(WM_TIMER, CMarketWatch::kRandomTimer, 0);
    EXPECT_FALSE(g.IsCellHighlighted(0, mwcol::kBuyVolume));
}

// A price is compared with the value its cell shows, at the row's four
// decimals: a value finer than that counts as changed against what is shown,
// and an empty cell reads 0 but is always written.
TEST_F(ViewTest, PricesCompareAsTheyAreShown) {
    Restored();
    CGridCtrl& g = *view->GetGrid();
    struct Case {
        int32_t first, second;
        const char* shown;
        bool written;  // the second value was written again (highlighted anew)
        int palette;   // the buy price's colour entry after the second
    };
    const Case cases[] = {
        {832500000, 832500000, "83.2500", false, 0},  // the same value: left alone
        {832512345, 832512345, "83.2512", true, 0},   // finer than shown: differs from "83.2512"
        {832512345, 832512000, "83.2512", false, 0},  // the shown value again
        {832512345, 832511999, "83.2512", true, 1},   // below the shown value
        {832519999, 832520000, "83.2520", false, 0},  // shown rounded up to it
        {832519999, 832519999, "83.2520", true, 1},   // below the rounded value it shows
        {0, 0, "0.0000", false, 0},                   // an empty cell takes the first 0
        {0, 1000, "0.0001", true, 0},
        {1000, 0, "0.0000", true, 1},
        {-832500000, -832600000, "-83.2600", true, 1},
    };
    const int ticks = g.GetHighlightValue();
    for (const Case& c : cases) {
        view->GetGrid()->SetCellText(0, mwcol::kBuyPrice, "", 0);
        Send7208({{1001, 500, c.first, 700, 833000000, 832700000}});
        EXPECT_TRUE(g.IsCellHighlighted(0, mwcol::kBuyPrice)) << c.first;
        for (int i = 0; i < ticks; ++i) view->SendMessage(WM_TIMER, CMarketWatch::kRandomTimer, 0);
        Send7208({{1001, 500, c.second, 700, 833000000, 832700000}});
        EXPECT_EQ(Cell(0, mwcol::kBuyPrice), c.shown) << c.first << " then " << c.second;
        EXPECT_EQ(g.IsCellHighlighted(0, mwcol::kBuyPrice) == 1, c.written) << c.first << " then " << c.second;
        EXPECT_EQ(Back(0, mwcol::kBuyPrice), g.GetPaletteBackColour(c.palette)) << c.first << " then " << c.second;
    }
}

// A price whose shown text reads back a unit low as a double (83.2507 as
// 83.2506999...) is still the price shown: sent again, it is left alone
// rather than flashed as a rise.
TEST_F(ViewTest, AnUnchangedPriceIsNotWrittenAgain) {
    Restored();
    CGridCtrl& g = *view->GetGrid();
    Send7208({{1001, 500, 832507000, 700, 833000000, 832700000}});
    Send7208({{1001, 500, 832400000, 700, 833000000, 832700000}});
    Send7208({{1001, 500, 832507000, 700, 833000000, 832700000}});
    EXPECT_EQ(Back(0, mwcol::kBuyPrice), g.GetPaletteBackColour(0));
    for (int i = 0; i < g.GetHighlightValue(); ++i) view->SendMessage(WM_TIMER, CMarketWatch::kRandomTimer, 0);
    g.SetCellColours(0, mwcol::kBuyPrice, 2);
    Send7208({{1001, 500, 832507000, 700, 833000000, 832700000}});
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "83.2507");
    EXPECT_FALSE(g.IsCellHighlighted(0, mwcol::kBuyPrice));
    EXPECT_EQ(Back(0, mwcol::kBuyPrice), g.GetPaletteBackColour(2));
}

// The percent change is compared as its two decimals show it, one update
// after another on one row: an equal text is left with its colour, "-0.00"
// is a text of its own, and a lower shown value turns the cell to a fall.
TEST_F(ViewTest, PercentChangeComparesAsItIsShown) {
    Restored();
    constexpr int32_t kClose = 1000000000;  // 100.0: the percent is (last - close) / 1e7
    struct Step {
        int32_t last;
        const char* shown;
        int palette;
    };
    const Step steps[] = {
        {kClose + 13000000, "1.30", 0},  // above the first 0.00
        {kClose + 12340000, "1.23", 1},  // below
        {kClose + 12349000, "1.23", 1},  // finer than shown, the same text: left coloured as it was
        {kClose + 12351000, "1.24", 0},  // rounded up past it
        {kClose, "0.00", 1},
        {kClose - 10000, "-0.00", 0},    // a text of its own, not below 0.00 read back
        {kClose - 20000, "-0.00", 0},
        {kClose + 10000, "0.00", 0},
        {kClose - 3000000, "-0.30", 1},
    };
    CGridCtrl& g = *view->GetGrid();
    for (const Step& s : steps) {
        Send7208({{1001, 500, 832500000, 700, 833000000, s.last, kClose}});
        EXPECT_EQ(Cell(0, mwcol::kPercent), s.shown) << s.last;
        EXPECT_EQ(Back(0, mwcol::kPercent), g.GetPaletteBackColour(s.palette)) << s.last;
    }
}

TEST_F(ViewTest, PacketsShorterThanTheirRecordsAreFreedUnread) {
    Restored();
    std::vector<uint8_t> p(42 + 100, 0);
    int16_t v = 7208;
    std::memcpy(p.data() + 10, &v, 2);
    v = static_cast<int16_t>(p.size());
    std::memcpy(p.data() + 38, &v, 2);
    v = 5;  // five records claimed, less than one arrived
    std::memcpy(p.data() + 40, &v, 2);
    const int32_t token = 1001;
    std::memcpy(p.data() + 42, &token, 4);
    auto* msg = new MW_RESULT_MSG;
    msg->results = new std::vector<CMWThrdHndResult>{CMWThrdHndResult{}};
    msg->segment = 1;
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.data(), p.size());
    EXPECT_EQ(::SendMessage(view->GetSafeHwnd(), WM_HOST_DATA, reinterpret_cast<WPARAM>(msg),
                            reinterpret_cast<LPARAM>(node)),
              1);
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "0.0000");
}

class PairTest : public ViewTest {
protected:
    virtual void BeforeOpen() {}
    void SetUp() override {
        ViewTest::SetUp();
        AddInstruments();
        AddContract(1001, "USDINR", "", 0);
        AddContract(1002, "USDINR", "", 0);
        ldb_spdcontract_info s{};
        s.leg1_token = 1001;
        s.leg2_token = 1002;
        std::memcpy(s.leg1_instrument, "FUTCUR", 6);
        std::memcpy(s.leg1_symbol, "USDINR", 6);
        std::memcpy(s.leg2_symbol, "USDINR", 6);
        s.leg1_expiry = kTodayExpiry;
        ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, s), 0);
        ldb_crosscurrency_info c{};
        c.cc_token = 1001;
        c.cc_token2 = 1002;
        std::memcpy(c.leg1_instrument, "FUTCUR", 6);
        std::memcpy(c.cc_symbol, "EURUSD", 6);
        ASSERT_EQ(Add(-1, REC_COM_CROSSCURRENCY, c), 0);
        ldb_asset_info a{};
        a.asset_token = 12;
        std::memcpy(a.asset_name, "USDINR", 6);
        a.price_precision = 4;
        a.bid_price = 832000000;
        a.ask_price = 833000000;
        a.deal_price = 832500000;
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
        BeforeOpen();
        Open();
        view->GetGrid()->SelectRow(0);
    }
    // Spread results of the pair 1001/1002 with a 7208 of no row results.
    void SendSpreads(const CMWThrdHndSpdResult& r, int16_t code = 7208) {
        std::vector<uint8_t> p(214, 0);
        std::memcpy(p.data() + 10, &code, 2);
        const int16_t length = static_cast<int16_t>(p.size());
        std::memcpy(p.data() + 38, &length, 2);
        if (code == 7211) {
            const int32_t legs[2] = {1001, 1002};
            std::memcpy(p.data() + 40, legs, 8);
        }
        auto* msg = new MW_RESULT_MSG;
        msg->spreads = new std::vector<CMWThrdHndSpdResult>{r};
        msg->segment = 1;
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.data(), p.size());
        ::SendMessage(view->GetSafeHwnd(), WM_HOST_DATA, reinterpret_cast<WPARAM>(msg), reinterpret_cast<LPARAM>(node));
    }
    static CMWThrdHndSpdResult Result() {
        CMWThrdHndSpdResult r{};
        r.leg1_token = 1001;
        r.leg2_token = 1002;
        r.kind = 5;
        return r;
    }
};

TEST_F(PairTest, ABatchAddsSpreadsAndSkipsUnknownPairs) {
    std::vector<MW_PAIR_ITEM> items{{1001, 1002, 3}, {5, 6, 1}, {1001, 1002, 2}};
    EXPECT_EQ(view->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&items)), 1);
    EXPECT_EQ(view->GetRowType(0), kMwSpread);
    EXPECT_EQ(Cell(0, mwcol::kSymbol), "USDINR");  // both legs the same symbol: once
    EXPECT_EQ(Cell(0, mwcol::kMatchType), "PVR");
    EXPECT_EQ(Cell(1, mwcol::kMatchType), "DIR");
    EXPECT_EQ(view->GetRowSecondToken(1), 1002);
    EXPECT_TRUE(view->IsSpreadSetUp(1001, 1002, 3));
    EXPECT_FALSE(view->IsSpreadSetUp(1001, 1002, 1));
    // The same pair again warns and is added all the same.
    platform::MessageBoxService::Instance().Clear();
    view->GetGrid()->SelectRow(5);
    std::vector<MW_PAIR_ITEM> again{{1001, 1002, 3}};
    view->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&again));
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(),
              "Spread contract already set up in this Market Watch!");
    EXPECT_EQ(view->GetRowType(5), kMwSpread);
}

// The dealer's future in the first row.
class FilledPairTest : public PairTest {
protected:
    void BeforeOpen() override { StoreEntry(0, 1001); }
};

// The dealer's rows keep their contracts: a batch handed over on a row that
// holds one goes into the empty rows after it.
TEST_F(FilledPairTest, ABatchOnAFilledRowAddsBelowIt) {
    ASSERT_EQ(view->GetRowToken(0), 1001);
    std::vector<MW_PAIR_ITEM> cross{{1001, 1002, 0}};
    view->GetGrid()->SelectRow(2);
    view->SendMessage(WM_MW_ADD_CROSS_CURRENCY, 0, reinterpret_cast<LPARAM>(&cross));
    ASSERT_EQ(view->GetRowType(2), kMwCross);
    view->GetGrid()->SelectRow(0);
    std::vector<MW_PAIR_ITEM> spreads{{1001, 1002, 1}, {1001, 1002, 2}};
    view->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&spreads));
    EXPECT_EQ(view->GetRowType(0), kMwContract);
    EXPECT_EQ(view->GetRowToken(0), 1001);
    EXPECT_EQ(view->GetRowType(1), kMwSpread);
    EXPECT_EQ(Cell(1, mwcol::kMatchType), "NOR");
    EXPECT_EQ(view->GetRowType(2), kMwCross);
    EXPECT_EQ(view->GetRowType(3), kMwSpread);
    EXPECT_EQ(Cell(3, mwcol::kMatchType), "DIR");
}

TEST_F(PairTest, SpreadQuotesByMatchType) {
    std::vector<MW_PAIR_ITEM> items{{1001, 1002, 3}, {1001, 1002, 2}, {1001, 1002, 1}};
    view->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&items));
    CMWThrdHndSpdResult r = Result();
    r.leg_buy_price = 2000000, r.leg_buy_quantity = 10, r.leg_sell_price = 3000000, r.leg_sell_quantity = 20;
    r.buy_gap = 0, r.buy_gap_quantity = 5, r.sell_gap = 4000000, r.sell_gap_quantity = 7;
    r.price_difference = 2500000, r.traded = 0;
    SendSpreads(r);
    // Match type 3: a positive quantity at price 0 leaves that side empty.
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "");
    EXPECT_EQ(Cell(0, mwcol::kSellPrice), "0.4000");
    EXPECT_EQ(Cell(1, mwcol::kBuyPrice), "0.2000");
    EXPECT_EQ(Cell(1, mwcol::kSellVolume), "20");
    EXPECT_EQ(Cell(2, mwcol::kSpread), "");  // no spread price flagged
    r.traded = 1;
    r.leg_sell_price = 3500000;  // a rising sell price: entry 1
    SendSpreads(r);
    EXPECT_EQ(Cell(2, mwcol::kSpread), "0.2500");
    EXPECT_EQ(Back(1, mwcol::kSellPrice), view->GetGrid()->GetPaletteBackColour(1));
    // A 7211 changes match types 1 and 3 only.
    SendSpreads(r, 7211);
    EXPECT_EQ(Cell(1, mwcol::kSellPrice), "0.3500");
}

TEST_F(PairTest, CrossCurrencyQuantityGoneAndBack) {
    std::vector<MW_PAIR_ITEM> items{{1001, 1002, 0}};
    view->SendMessage(WM_MW_ADD_CROSS_CURRENCY, 0, reinterpret_cast<LPARAM>(&items));
    ASSERT_EQ(view->GetRowType(0), kMwCross);
    EXPECT_EQ(Cell(0, mwcol::kSymbol), "EURUSD");
    CMWThrdHndSpdResult r = Result();
    r.buy_ratio = 1.083456, r.buy_ratio_quantity = 3, r.sell_ratio = 1.0840, r.sell_ratio_quantity = 4;
    r.price_ratio = 1.0838;
    SendSpreads(r);
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "1.0835");
    r.buy_ratio_quantity = 0;
    SendSpreads(r);
    EXPECT_EQ(Cell(0, mwcol::kBuyVolume), "");
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "");
    r.buy_ratio = 1.0820, r.buy_ratio_quantity = 2;
    SendSpreads(r);
    EXPECT_EQ(Back(0, mwcol::kBuyPrice), view->GetGrid()->GetPaletteBackColour(0));
    EXPECT_EQ(Back(0, mwcol::kBuyVolume), view->GetGrid()->GetPaletteBackColour(0));
    // The order hook clears the contract texts of a pair row.
    OT_INIT_INFO info{};
    info.side = 1;
    std::memcpy(info.symbol, "XYZ", 3);
    view->GetSelection(&info);
    EXPECT_STREQ(info.symbol, "");
    EXPECT_EQ(view->SendMessage(WM_MW_OFFER_CONTRACT, 0, 0), 0);  // a cross-currency row offers nothing
}

// The page that sent a batch, with its exit button: what each receives.
class PairPage : public CWnd {
public:
    PairPage() {
        CreateEx(0, AfxRegisterWndClass(0), "Spread Combination List", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                 nullptr);
        exit.CreateEx(0, AfxRegisterWndClass(0), "E&xit", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 30), this, 1106);
    }
    ~PairPage() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    class Button : public CWnd {
    public:
        std::vector<UINT> got;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) got.push_back(message);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } exit;
    std::vector<UINT> got;
    int painted = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE || message == WM_SYSCOMMAND || message == WM_KEYDOWN) {
            got.push_back(message);
            return 0;
        }
        if (message == WM_PAINT) ++painted;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PageSource : public CPairListSource {
public:
    explicit PageSource(PairPage& p) : page(p.GetSafeHwnd()), exit(p.exit.GetSafeHwnd()) {}
    HWND GetPage(UINT message) override { return message == WM_MW_ADD_SPREADS ? page : nullptr; }
    HWND GetExitButton(UINT) override { return exit; }
    HWND page, exit;
};

// Between two rows the batch takes one queued message: the page's exit click
// or close ends it (and reaches the page), a paint is done, anything else is
// dropped; a page that is gone ends it.
TEST_F(PairTest, TheDealerStopsASpreadBatchFromItsPage) {
    struct Case {
        const char* name;
        std::function<void(PairPage&)> before;
        int rows;  // of the three handed over
        std::vector<UINT> page, exit;
    };
    const Case cases[] = {
        {"nothing queued", [](PairPage&) {}, 3, {}, {}},
        {"exit click", [](PairPage& p) { p.exit.PostMessage(WM_LBUTTONDOWN, 1, 0); }, 1, {}, {WM_LBUTTONDOWN}},
        {"close", [](PairPage& p) { p.PostMessage(WM_CLOSE, 0, 0); }, 1, {WM_CLOSE}, {}},
        {"system close", [](PairPage& p) { p.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }, 1, {WM_SYSCOMMAND}, {}},
        {"other input dropped",
         [](PairPage& p) {
             p.PostMessage(WM_KEYDOWN, 'A', 0);
             p.exit.PostMessage(WM_RBUTTONDOWN, 0, 0);
             p.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
         },
         3, {}, {}},
        {"page gone", [](PairPage& p) { p.DestroyWindow(); }, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 0; r < 4; ++r) view->UnsubscribeToken(r);
        view->GetGrid()->SelectRow(0);
        PairPage page;
        PageSource source(page);
        CMarketWatch::SetPairListSource(&source);
        testsupport::PumpPending();
        c.before(page);
        std::vector<MW_PAIR_ITEM> items{{1001, 1002, 1}, {1001, 1002, 2}, {1001, 1002, 3}};
        view->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&items));
        testsupport::PumpPending();  // what the batch dropped does not come back
        for (int r = 0; r < 3; ++r) EXPECT_EQ(view->GetRowType(r), r < c.rows ? kMwSpread : 0) << r;
        EXPECT_EQ(page.got, c.page);
        EXPECT_EQ(page.exit.got, c.exit);
        CMarketWatch::SetPairListSource(nullptr);
    }
}

TEST_F(PairTest, ABatchPaintsThePageAndEndsWhenNoRowCanBeAdded) {
    PairPage page;
    PageSource source(page);
    CMarketWatch::SetPairListSource(&source);
    testsupport::PumpPending();
    const int before = page.painted;
    page.Invalidate();
    std::vector<MW_PAIR_ITEM> items{{1001, 1002, 1}, {1001, 1002, 2}, {1001, 1002, 3}};
    view->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&items));
    EXPECT_GT(page.painted, before);
    EXPECT_EQ(view->GetRowType(2), kMwSpread);
    // Before any watch has loaded its rows no pair is added and the current
    // row stays where it is.
    CMarketWatch::GetShared().contentsLoaded = 0;
    view->GetGrid()->SelectRow(10);
    view->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&items));
    EXPECT_EQ(view->GetRowType(10), 0);
    EXPECT_EQ(view->GetGrid()->GetSelectedRow(), 10);
    CMarketWatch::SetPairListSource(nullptr);
}

TEST_F(PairTest, AnAssetRow) {
    std::vector<int32_t> tokens{12, 99};
    view->SendMessage(WM_MW_ADD_ASSETS, 0, reinterpret_cast<LPARAM>(&tokens));
    EXPECT_EQ(view->GetRowType(0), kMwAsset);
    EXPECT_EQ(Cell(0, mwcol::kInstrument), "ASSET");
    EXPECT_EQ(Cell(0, mwcol::kLtp), "83.2500");
    EXPECT_EQ(Cell(0, mwcol::kPercent), "0.00");
    EXPECT_EQ(view->GetRowType(1), 0);  // an unknown asset adds nothing
}

// A call and a put on the future 1001, the future on asset 12, and an asset row.
class DerivedTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        AddInstruments();
        AddOn(1001, "FUTCUR", "XX", -1, 12);
        AddOn(1003, "OPTCUR", "CE", 835000000, 1001);
        AddOn(1004, "OPTCUR", "PE", 835000000, 1001);
        AddOn(1005, "FUTIRC", "XX", -1, 0);
        ldb_asset_info a{};
        a.asset_token = 12;
        std::memcpy(a.asset_name, "USDINR", 6);
        a.price_precision = 4;
        a.deal_price = 830000000;
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
        for (int16_t r = 0; r < 4; ++r) StoreEntry(r, 1001 + r + (r >= 1 ? 1 : 0));
        MarketWatchEntries[0] = {1, 4};
        Open();
        std::vector<int32_t> tokens{12};
        view->GetGrid()->SelectRow(4);
        view->SendMessage(WM_MW_ADD_ASSETS, 0, reinterpret_cast<LPARAM>(&tokens));
    }
    void AddOn(int32_t token, const char* instrument, const char* type, int32_t strike, int32_t asset) {
        ldb_security_info c{};
        c.token = token;
        c.asset_token = asset;
        std::memcpy(c.instrument_name, instrument, 6);
        std::memcpy(c.symbol, "USDINR", 6);
        c.expiry_date = kTodayExpiry;
        c.strike_price = strike;
        std::memcpy(c.option_type, type, 2);
        c.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    void Send7213(int32_t asset, int32_t bid, int32_t ask, int32_t last, int32_t close, const char* group,
                  std::vector<CMWThrdHndResult> results = {}) {
        std::vector<uint8_t> p(76, 0);
        const int16_t code = 7213, length = 76;
        std::memcpy(p.data() + 10, &code, 2);
        std::memcpy(p.data() + 38, &length, 2);
        const int32_t v[4] = {asset, bid, ask, last};
        std::memcpy(p.data() + 40, v, sizeof v);
        std::memcpy(p.data() + 66, group, std::strlen(group));
        std::memcpy(p.data() + 72, &close, 4);
        auto* msg = new MW_RESULT_MSG;
        msg->results = new std::vector<CMWThrdHndResult>(std::move(results));
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.data(), p.size());
        ::SendMessage(view->GetSafeHwnd(), WM_MW_RESULT_7213, reinterpret_cast<WPARAM>(msg),
                      reinterpret_cast<LPARAM>(node));
    }
};

TEST_F(DerivedTest, TheMoneyIndicatorFollowsTheFuture) {
    ASSERT_EQ(Cell(1, mwcol::kOptionType), "CE");
    ASSERT_EQ(Cell(2, mwcol::kOptionType), "PE");
    CGridCtrl& g = *view->GetGrid();
    Send7208({{1001, 1, 834000000, 1, 836000000, 835000000}});
    EXPECT_EQ(Cell(1, mwcol::kMoney), "ATM");
    EXPECT_EQ(g.GetCellBackColour(1, mwcol::kMoney), g.GetPaletteBackColour(3));
    Send7208({{1001, 1, 834000000, 1, 836000000, 836000000}});
    EXPECT_EQ(Cell(1, mwcol::kMoney), "ITM");
    EXPECT_EQ(Cell(2, mwcol::kMoney), "OTM");  // a put with the reference above its strike
    // The future's spread to its asset (83.0000 on record).
    EXPECT_EQ(Cell(0, mwcol::kSpread), "0.6000");
}

TEST_F(DerivedTest, GreeksMoveOnlyWithWhatIsShown) {
    auto send = [&](double delta, double carry) {
        std::vector<uint8_t> p(42 + 2 * 214, 0);
        const int16_t code = 7208, length = static_cast<int16_t>(p.size()), count = 2;
        std::memcpy(p.data() + 10, &code, 2);
        std::memcpy(p.data() + 38, &length, 2);
        std::memcpy(p.data() + 40, &count, 2);
        const int32_t tokens[2] = {1003, 1001};
        auto* msg = new MW_RESULT_MSG;
        msg->results = new std::vector<CMWThrdHndResult>;
        msg->segment = 1;
        for (int i = 0; i < 2; ++i) {
            std::memcpy(p.data() + 42 + i * 214, &tokens[i], 4);
            const int16_t book = 1;
            std::memcpy(p.data() + 46 + i * 214, &book, 2);
            CMWThrdHndResult r;
            r.token = tokens[i];
            r.market_type = 1;
            r.greeks[tokens[i]] = i == 0 ? OPTION_GREEKS{12.345, delta, 0.1, -0.2, 0.3, 0.4}
                                         : OPTION_GREEKS{carry, 0, 0, 0, 0, 0};
            msg->results->push_back(r);
        }
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.data(), p.size());
        ::SendMessage(view->GetSafeHwnd(), WM_HOST_DATA, reinterpret_cast<WPARAM>(msg), reinterpret_cast<LPARAM>(node));
    };
    send(0.51234, 7.899);
    EXPECT_EQ(Cell(1, mwcol::kDelta), "0.5123");
    EXPECT_EQ(Cell(1, mwcol::kIv), "12.35");  // through "%.2f"
    EXPECT_EQ(Cell(0, mwcol::kCc), "7.89");   // cut, not rounded
    view->GetGrid()->SetCellColours(1, mwcol::kDelta, 2);
    send(0.51231, 7.899);  // the fifth decimal only
    EXPECT_EQ(view->GetGrid()->GetCellBackColour(1, mwcol::kDelta), view->GetGrid()->GetPaletteBackColour(2));
    send(0.4, 7.899);
    EXPECT_EQ(Cell(1, mwcol::kDelta), "0.4000");
    EXPECT_EQ(view->GetGrid()->GetCellBackColour(1, mwcol::kDelta), view->GetGrid()->GetPaletteBackColour(1));
}

TEST_F(DerivedTest, AnInterestRateFutureShowsOnlyTheGivenLtpYield) {
    ASSERT_EQ(Cell(3, mwcol::kInstrument), "FUTIRC");
    EXPECT_EQ(Cell(3, mwcol::kBuyYield), "0.0000");
    auto* msg = new MW_RESULT_MSG;
    std::vector<uint8_t> p(42 + 214, 0);
    const int16_t code = 7208, length = static_cast<int16_t>(p.size()), count = 1, book = 1;
    std::memcpy(p.data() + 10, &code, 2);
    std::memcpy(p.data() + 38, &length, 2);
    std::memcpy(p.data() + 40, &count, 2);
    const int32_t token = 1005, last = 930000000, buy = 920000000, qty = 5;
    std::memcpy(p.data() + 42, &token, 4);
    std::memcpy(p.data() + 46, &book, 2);
    std::memcpy(p.data() + 54, &last, 4);
    std::memcpy(p.data() + 98, &qty, 4);
    std::memcpy(p.data() + 102, &buy, 4);
    CMWThrdHndResult r;
    r.token = 1005;
    r.market_type = 1;
    r.yield = 6.54321;
    msg->results = new std::vector<CMWThrdHndResult>{r};
    msg->segment = 1;
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.data(), p.size());
    ::SendMessage(view->GetSafeHwnd(), WM_HOST_DATA, reinterpret_cast<WPARAM>(msg), reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(Cell(3, mwcol::kBuyPrice), "92.0000");
    EXPECT_EQ(Cell(3, mwcol::kLtpYield), "6.5432");
    EXPECT_EQ(Cell(3, mwcol::kBuyYield), "0.0000");
}

TEST_F(DerivedTest, AssetRowsOn7213And7214) {
    ASSERT_EQ(view->GetRowType(4), kMwAsset);
    Send7213(12, 831000000, 832000000, 831500000, 0, "UNDCUR");
    EXPECT_EQ(Cell(4, mwcol::kBuyPrice), "83.1000");
    EXPECT_EQ(Cell(4, mwcol::kLtp), "83.1500");
    EXPECT_EQ(Cell(4, mwcol::kPercent), "0.00");  // no previous close
    // The future's spread follows the 7213 price.
    Send7208({{1001, 1, 834000000, 1, 836000000, 836000000}});
    Send7213(12, 831000000, 832000000, 835000000, 830000000, "UNDIRD");
    EXPECT_EQ(Cell(0, mwcol::kSpread), "0.1000");
    EXPECT_EQ(Cell(4, mwcol::kBuyPrice), "83.1000");  // an UNDIRD group keeps its bid and ask
    EXPECT_EQ(Cell(4, mwcol::kLtp), "83.5000");
    EXPECT_EQ(Cell(4, mwcol::kChange), "0.5000");
    // A previous close far below 0 (a lying packet): the change is still the difference.
    Send7213(12, 831000000, 832000000, 831500000, -1987475063, "UNDIRD");
    EXPECT_EQ(Cell(4, mwcol::kChange), "281.8975");
    // 7214: bid and ask in the host's byte order.
    std::vector<uint8_t> p(166, 0);
    const int16_t code = 7214, length = 166;
    std::memcpy(p.data() + 10, &code, 2);
    std::memcpy(p.data() + 38, &length, 2);
    const int32_t token = 12;
    std::memcpy(p.data() + 40, &token, 4);
    auto be = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    be(58, 829000000);
    be(158, 839000000);
    ASSERT_TRUE(session.GetUtility().PostPooledMessage(view->GetSafeHwnd(), WM_MW_RAW_BCAST, 0, p.data(), p.size()));
    testsupport::PumpPending();
    EXPECT_EQ(Cell(4, mwcol::kBuyPrice), "82.9000");
    EXPECT_EQ(Cell(4, mwcol::kSellPrice), "83.9000");
    EXPECT_EQ(Back(4, mwcol::kSellPrice), view->GetGrid()->GetPaletteBackColour(1));  // a rising ask
}

class FakeLinks : public CMarketWatchLinks {
public:
    int GetTradedQty(int32_t token, double& bought, double& sold) override {
        if (token != 1001) return 0;
        bought = 15, sold = 4;
        return 1;
    }
    void OpenOTWindow(OT_INIT_INFO&) override {}
};

// The theme store: the theme in force, and each layout it is asked to write.
class FakeTheme : public CMarketWatchTheme {
public:
    std::string GetCurrentThemeName() override { return name; }
    void SetCurrentTheme(const std::string& n, uint32_t c) override { name = n, checksum = c; }
    std::string GetUserThemeFolder() override { return "D:\\Theme\\User1234CD"; }
    int SaveCurrentTheme(const std::string& n, const std::string& path, int themeClass, uint32_t& out, int mode,
                         uint32_t) override {
        saved.push_back(n + "|" + path + "|" + std::to_string(themeClass) + "|" + std::to_string(mode));
        out = 77;
        return written;
    }
    std::string name;
    uint32_t checksum = 0;
    int written = 1;
    std::vector<std::string> saved;
};

TEST_F(ViewTest, HooksAndTradedQuantities) {
    FakeLinks links;
    CMarketWatch::SetLinks(&links);
    Restored();
    EXPECT_EQ(Cell(0, mwcol::kUserBuy), "15");
    EXPECT_EQ(Cell(1, mwcol::kUserBuy), "0");
    // 1315: the new quantities of a token.
    struct {
        int32_t token, pad;
        double bought, sold;
    } update{1002, 0, 7.9, 3};
    ASSERT_TRUE(session.GetUtility().PostPooledMessage(view->GetSafeHwnd(), WM_MW_ORDER_UPDATE, 0, &update, sizeof update));
    testsupport::PumpPending();
    EXPECT_EQ(Cell(1, mwcol::kUserBuy), "7");
    EXPECT_EQ(Cell(1, mwcol::kUserSell), "3");
    // A post shorter than the record changes nothing.
    update.bought = 99;
    ASSERT_TRUE(session.GetUtility().PostPooledMessage(view->GetSafeHwnd(), WM_MW_ORDER_UPDATE, 0, &update,
                                                       sizeof update - 1));
    testsupport::PumpPending();
    EXPECT_EQ(Cell(1, mwcol::kUserBuy), "7");
    // The pane's title: another pane's exact name is refused.
    MarketWatchEntries[1] = {2, 0};
    MarketWatchNames[1] = "Options";
    EXPECT_EQ(view->SetPaneTitle("Options"), 0);
    EXPECT_EQ(view->SetPaneTitle("Futures"), 1);
    EXPECT_EQ(view->GetPaneName(), "Futures");
    // The window state: flag, layout and key, each text closed by a zero.
    BYTE* blob = nullptr;
    const uint16_t n = view->SaveWindowState(&blob);
    ASSERT_NE(blob, nullptr);
    int32_t flag = 0;
    std::memcpy(&flag, blob, 4);
    EXPECT_EQ(flag, 1);
    const std::string layout(reinterpret_cast<char*>(blob) + 4);
    EXPECT_EQ(n, 4 + layout.size() + 1 + view->GetWindowKey().size() + 1);
    EXPECT_EQ(layout.rfind("0:", 0), 0u);
    delete[] blob;
    CMarketWatch::SetLinks(nullptr);
}

// A view that goes after a pane was closed or deleted saves the layout as the
// user's modified theme, " (Modified)" appended once; only a written file
// becomes the theme in force and the user's default theme.
TEST_F(ViewTest, ClosingAfterAPaneWentSavesTheModifiedTheme) {
    struct Case {
        int closed, deleted, written;
        const char* before;
        const char* saved;   // the name written, "" for no save
        const char* after;   // the theme in force afterwards
    };
    const Case cases[] = {
        {1, 0, 1, "Blue", "Blue (Modified)", "Blue (Modified)"},
        {0, 1, 1, "Blue (Modified)", "Blue (Modified)", "Blue (Modified)"},
        {1, 0, 0, "Blue", "Blue (Modified)", "Blue"},  // the file could not be written
        {0, 0, 1, "Blue", "", "Blue"},
    };
    FakeTheme theme;
    CMarketWatch::SetTheme(&theme);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " closed " + std::to_string(c.closed) + " deleted " +
                     std::to_string(c.deleted) + " written " + std::to_string(c.written));
        CAppRegistry().SetDefaultTheme("Standard");
        theme.name = c.before;
        theme.checksum = 5;
        theme.written = c.written;
        theme.saved.clear();
        MarketWatchEntries[0] = {1, 3};
        Open();
        CMarketWatch::GetShared().paneClosed = c.closed;
        CMarketWatch::GetShared().paneDeleted = c.deleted;
        view->DestroyWindow();
        CMarketWatch::GetShared().contentsLoaded = 0;
        std::string stored;
        CAppRegistry().GetUserValue("DefaultTheme", stored);
        if (!*c.saved) {
            EXPECT_TRUE(theme.saved.empty());
        } else {
            ASSERT_EQ(theme.saved.size(), 1u);
            EXPECT_EQ(theme.saved[0], std::string(c.saved) + "|D:\\Theme\\User1234CD\\Theme_1234_1.thm|0|1");
        }
        EXPECT_EQ(theme.name, c.after);
        EXPECT_EQ(theme.checksum, c.written && *c.saved ? 77u : 5u);
        EXPECT_EQ(stored, c.written && *c.saved ? c.after : "Standard");
        EXPECT_EQ(CMarketWatch::GetShared().paneClosed + CMarketWatch::GetShared().paneDeleted, 0);
    }
    CMarketWatch::SetTheme(nullptr);
}

TEST_F(ViewTest, Picture) {
    Restored();
    Send7208({{1001, 500, 832500000, 700, 833000000, 832700000, 830000000, 834000000, 829000000, 12000},
              {1002, 100, 901000000, 200, 902000000, 901500000, 903000000, 904000000, 900000000, 800},
              {1003, 25, 12500000, 40, 13000000, 12800000, 12000000, 13500000, 11000000, 350}});
    Send7208({{1001, 500, 832000000, 700, 832900000, 832800000, 830000000, 834000000, 829000000, 12500}});
    view->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(view->GetSafeHwnd());
    ASSERT_TRUE(picture);
    uitest::ExpectGolden(*picture, "mw_view.png");
}

}  // namespace
