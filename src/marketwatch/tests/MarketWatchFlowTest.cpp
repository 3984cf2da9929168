// The market watch view between the real decoder thread window and the real
// definitions store: restored rows subscribe and show the decoded 7208,
// closing keeps the watch, a closed pane is marked, a deleted one goes,
// additions announce their rows, and the quote request's throttle.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "marketwatch/tests/MwViewFixture.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

// Records what the view sends to the host.
class FakeInteractive : public CWnd {
public:
    // A real window handle is needed because traffic for the host arrives here as window messages;
    // the window has no size and is never shown.
    FakeInteractive() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~FakeInteractive() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    // One entry per WM_SEND_TO_HOST, in order of arrival. The bytes are copied, so they stay valid
    // after the pooled message is freed.
    std::vector<std::vector<uint8_t>> sent;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // lParam names a pooled message and the high word of wParam gives its length in bytes. The
        // copy must come before FreeMessage, which runs even when the lock fails, so that a pool
        // slot is not kept.
        if (message == WM_SEND_TO_HOST) {
            uint8_t* data = nullptr;
            if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&data), 1) && data)
                sent.emplace_back(data, data + HIWORD(wParam));
            CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The decoder, the store and the view are all registered under the test's own thread, so posted
// messages are handled only while PumpPending runs. Each helper that posts or opens something
// therefore pumps before it returns, and a test that calls the view directly pumps for itself
// before checking what was posted.
class FlowTest : public mwviewtest::WatchFixture {
protected:
    void SetUp() override {
        WatchFixture::SetUp();
        MapDriveD();
        decoder = std::make_unique<CMktWatchThrdHndlr>(session, &db_);
        decoder->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchThrdHndlr, decoder.get(), ::GetCurrentThreadId(), 0);
        store.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchDBHandler, &store, ::GetCurrentThreadId(), 0);
        testsupport::PumpPending();
        // The watch list as the user left it: watch 1 with three rows.
        ListWatches({{{1, 3}, "MW1"}});
        AddContract(1001, "USDINR");
        AddContract(1002, "EURINR");
        // 1003 is a known contract but gets no row in the watch. Tests use it both as a broadcast
        // that must not show and as a contract still free to be added.
        AddContract(1003, "GBPINR");
        StoreEntry(0, 1001);
        StoreEntry(1, 1002);
    }
    void TearDown() override {
        // The view goes first, while the decoder and the store are still registered, because
        // closing may leave messages for them. The pump delivers those before the two windows are
        // destroyed.
        Close();
        testsupport::PumpPending();
        session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, decoder.get());
        decoder->DestroyWindow();
        decoder.reset();
        session.g_WindowList.Unregister(kKindMktWatchDBHandler, &store);
        store.DestroyWindow();
        WatchFixture::TearDown();
    }
    // The text fields are filled without a terminator and rely on the zeroed record for it, so a
    // symbol must be shorter than its field. The ASSERT leaves only this helper; the calling SetUp
    // carries on.
    void AddContract(int32_t token, const char* symbol) {
        ldb_security_info c{};
        c.token = token;
        std::memcpy(c.instrument_name, "FUTCUR", 6);
        std::memcpy(c.symbol, symbol, std::strlen(symbol));
        std::memcpy(c.series, "XX", 2);
        std::memcpy(c.option_type, "XX", 2);
        c.expiry_date = 1420000000;
        c.strike_price = -1;  // a future has no strike
        c.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    // Entries without a token are left out, so the size is the number of filled rows and an index
    // here is not a grid row. The grid row is in entry_number.
    std::vector<ldb_watch_composition> Stored() {
        std::vector<ldb_watch_composition> rows, used;
        db_.ReadWatchComposition(1, rows, 1, 600);
        for (const auto& r : rows)
            if (r.token > 0) used.push_back(r);
        return used;
    }
    // Restoring the rows needs the pump, so the view must be registered before it. Close an
    // earlier view before calling this again: the assignment would delete it while g_WindowList
    // still pointed to it. The returned reference ends with Close.
    CMarketWatch& Open() {
        view = std::make_unique<CMarketWatch>();
        view->CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 300),
                       nullptr, 0);
        session.RegisterWindow(kKindMarketWatch, view.get(), ::GetCurrentThreadId(), 1);
        testsupport::PumpPending();
        return *view;
    }
    // Does nothing without a view, so TearDown can call it after a test has closed the pane
    // itself. The view leaves the window list before it is destroyed, so no look-up finds a dead
    // window.
    void Close() {
        if (!view) return;
        session.g_WindowList.Unregister(kKindMarketWatch, view.get());
        if (view->GetSafeHwnd()) view->DestroyWindow();
        view.reset();
        testsupport::PumpPending();
    }
    // Takes the packet in at the decoder's window, as host data. One pump covers the whole way
    // from decoding to the grid, so cells can be read straight after.
    void Broadcast(const mwtest::Packet& p) {
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(decoder->GetSafeHwnd(), WM_HOST_DATA, 1, p.bytes.data(),
                                                           p.bytes.size()));
        testsupport::PumpPending();
    }
    std::string Cell(int row, int col) { return view->GetGrid()->GetCellText(row, col); }

    std::unique_ptr<CMktWatchThrdHndlr> decoder;
    CMktWatchDBHandler store{session};
    std::unique_ptr<CMarketWatch> view;
};

TEST_F(FlowTest, RestoredRowsShowTheDecodedPrices) {
    Open();
    ASSERT_EQ(Cell(1, mwcol::kSymbol), "EURINR");
    Broadcast(mwtest::Make7208FO({{1001, 1, 5000, 832700000, 10, 832500000, 20, 833000000, 830000000},
                                  {1002, 1, 100, 901500000, 1, 901000000, 2, 902000000, 900000000},
                                  {1003, 1, 1, 1, 1, 1, 1, 1, 1}}));
    // Prices travel as whole numbers scaled by ten million and show with the contract's four
    // decimals: 832500000 becomes 83.2500. The percentage compares the last price with the
    // packet's final field: (901500000 - 900000000) / 900000000 is 0.1667 %, shown as 0.17.
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "83.2500");
    EXPECT_EQ(Cell(0, mwcol::kSellVolume), "20");
    EXPECT_EQ(Cell(0, mwcol::kTraded), "5000");
    EXPECT_EQ(Cell(1, mwcol::kLtp), "90.1500");
    EXPECT_EQ(Cell(1, mwcol::kPercent), "0.17");
    // 1003 stands on no row of this watch: nothing of it shows.
    EXPECT_EQ(view->GetGrid()->FindRowByData(1003, 0, 0), -1);
}

TEST_F(FlowTest, ClosingKeepsTheWatchAndItsPrices) {
    Open();
    Broadcast(mwtest::Make7208FO({{1001, 1, 5000, 832700000, 10, 832500000, 20, 833000000, 830000000}}));
    Close();
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_EQ(MarketWatchEntries[0][0], 1);
    ldb_watch_record r{};
    ASSERT_EQ(db_.GetWatchRecord(1001, 1, 0, &r, 1), 0);
    EXPECT_EQ(r.row_numbers_48[1], 832500000);  // the buy price as shown
    // Reopened, the row comes back from its stored record.
    CMarketWatch::GetShared() = CMarketWatch::Shared{};
    // The shared state was reset and no packet is broadcast this time, so the price can only come
    // from the database.
    Open();
    EXPECT_EQ(Cell(0, mwcol::kBuyPrice), "83.2500");
}

TEST_F(FlowTest, AClosedPaneIsMarkedAndADeletedOneGoes) {
    Open();
    // The flag must be set before Close, which acts on it: the list entry turns to -1 while both
    // stored rows remain.
    CMarketWatch::GetShared().paneClosed = 1;
    Close();
    EXPECT_EQ(MarketWatchEntries[0][0], -1);
    EXPECT_EQ(Stored().size(), 2u);
    MarketWatchEntries[0] = {1, 2};
    CMarketWatch::GetShared() = CMarketWatch::Shared{};
    Open();
    CMarketWatch::GetShared().paneDeleted = 1;
    Close();
    EXPECT_TRUE(Stored().empty());
    // Closing uses the flag up; left set, it would delete the next pane closed as well.
    EXPECT_EQ(CMarketWatch::GetShared().paneDeleted, 0);
}

TEST_F(FlowTest, AnAdditionIsAnnouncedAndStored) {
    CMarketWatch& w = Open();
    CONTRACT_KEY key{};
    std::memcpy(key.instrument, "FUTCUR", 6);
    std::memcpy(key.symbol, "GBPINR", 6);
    key.expiry = 1420000000;
    EXPECT_EQ(w.AddContractRow(key, 4, 1, 1, 0, 1, 0), 0);
    testsupport::PumpPending();
    EXPECT_EQ(Cell(4, mwcol::kSymbol), "GBPINR");
    EXPECT_LT(w.GetRowData(4, 1), 0);  // announced
    const auto rows = Stored();
    ASSERT_EQ(rows.size(), 3u);
    // Rows 2 and 3 are empty and filtered out by Stored, so the new entry is third in the list yet
    // keeps its grid row number.
    EXPECT_EQ(rows[2].entry_number, 4);
    EXPECT_EQ(rows[2].token, 1003);
    // A second USDINR warns once, and fills all the same.
    std::memcpy(key.symbol, "USDINR", 7);
    EXPECT_EQ(w.AddContractRow(key, 5, 1, 1, 0, 1, 0), 0);
    EXPECT_EQ(w.AddContractRow(key, 6, 1, 1, 0, 1, 0), 0);
    EXPECT_EQ(Cell(6, mwcol::kSymbol), "USDINR");
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 1u);
    // An unknown contract marks the row unless quiet.
    std::memcpy(key.symbol, "JPYINR", 7);
    EXPECT_EQ(w.AddContractRow(key, 7, 1, 0, 0, 1, 0), -1);
    EXPECT_EQ(Cell(7, mwcol::kUpdate), "Security Does Not Exist ");
}

TEST_F(FlowTest, TheGridGrowsTo500RowsAndNoFurther) {
    CMarketWatch& w = Open();
    CGridCtrl& g = *w.GetGrid();
    CONTRACT_KEY key{};
    std::memcpy(key.instrument, "FUTCUR", 6);
    std::memcpy(key.symbol, "GBPINR", 6);
    key.expiry = 1420000000;
    g.SetRowCount(477);
    // Row 475 is the last one that makes the grid grow, and growth ends at exactly 500. The next
    // case also has a single row below its target, so only the row number makes the difference.
    EXPECT_EQ(w.AddContractRow(key, 475, 1, 1, 0, 1, 0), 0);
    EXPECT_EQ(g.GetRowCount(), 500);
    g.SetRowCount(482);
    EXPECT_EQ(w.AddContractRow(key, 480, 1, 1, 0, 1, 0), 0);
    EXPECT_EQ(g.GetRowCount(), 482);  // past 475 nothing grows
    // With 501 rows, row 500 does exist, so the -2 comes from the limit and not from a missing
    // row.
    g.SetRowCount(501);
    platform::MessageBoxService::Instance().Clear();
    EXPECT_EQ(w.AddContractRow(key, 500, 1, 1, 0, 1, 0), -2);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(), "Cannot Add Rows To this Market watch");
}

TEST_F(FlowTest, BeforeAnyWatchLoadedAdditionsDoNothing) {
    // Must be set before Open, whose pump would otherwise load the rows.
    session.m_LogonInProgress = 1;  // the rows wait for the logon
    CMarketWatch& w = Open();
    session.m_LogonInProgress = 0;
    CONTRACT_KEY key{};
    std::memcpy(key.instrument, "FUTCUR", 6);
    std::memcpy(key.symbol, "GBPINR", 6);
    key.expiry = 1420000000;
    // The result is 0 although nothing is written, so 0 alone does not prove that a row was
    // filled.
    EXPECT_EQ(w.AddContractRow(key, 4, 1, 0, 0, 1, 0), 0);
    EXPECT_EQ(Cell(4, mwcol::kSymbol), "");
    EXPECT_EQ(Cell(0, mwcol::kSymbol), "");
    view->SendMessage(WM_LOGON_DONE, 0, 0);
    EXPECT_EQ(CMarketWatch::GetShared().contentsLoaded, 1);
}

TEST_F(FlowTest, OneQuoteRequestPerRefreshInterval) {
    FakeInteractive link;
    session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
    session.GetMarketSession(1).m_LoggedOn = 1;
    session.GetMarketSession(1).m_SystemValue74 = 60000;
    CMarketWatch& w = Open();
    CONTRACT_KEY key{};
    std::memcpy(key.instrument, "FUTCUR", 6);
    std::memcpy(key.symbol, "GBPINR", 6);
    key.expiry = 1420000000;
    // Drops whatever opening the view sent, so the count below starts with the additions.
    link.sent.clear();
    EXPECT_EQ(w.AddContractRow(key, 4, 1, 1, 0, 1, 0), 0);
    EXPECT_EQ(w.AddContractRow(key, 5, 1, 1, 0, 1, 0), 0);
    testsupport::PumpPending();
    ASSERT_EQ(link.sent.size(), 1u);
    const auto& q = link.sent[0];
    ASSERT_EQ(q.size(), 46u);
    EXPECT_EQ(mwtest::Host16(q, 10), 1130);
    // The token is sent high byte first: 1003 is 0x03EB, so bytes 40 to 43 are 00, 00, 03 and EB.
    EXPECT_EQ((q[40] << 24) | (q[41] << 16) | (q[42] << 8) | q[43], 1003);
    EXPECT_EQ((q[44] << 8) | q[45], 1);
    // The timer's tick allows the next one.
    view->SendMessage(WM_TIMER, CMarketWatch::kRefreshTimer, 0);
    EXPECT_EQ(w.AddContractRow(key, 6, 1, 1, 0, 1, 0), 0);
    testsupport::PumpPending();
    EXPECT_EQ(link.sent.size(), 2u);
    // An administrator asks for none.
    session.GetMarketSession(1).m_UserType = 6;
    // The tick lifts the throttle left by the addition to row 6, so the 0 below is due to the user
    // type.
    view->SendMessage(WM_TIMER, CMarketWatch::kRefreshTimer, 0);
    EXPECT_EQ(w.RequestQuote(4), 0);
    // The session holds a plain pointer to link, which must be withdrawn before link goes out of
    // scope.
    session.SetConnectionWindow(1, nullptr, 0);
}

class FakeList : public CSecurityListSource {
public:
    std::vector<Item> items;
    // CheckBatchCancel counts from 1 and answers true only on the call equal to this number, so -1
    // never cancels.
    int cancelAfter = -1;
    int taken = 0;
    std::vector<Item> GetItems(bool) override { return items; }
    bool CheckBatchCancel() override { return ++taken == cancelAfter; }
};

TEST_F(FlowTest, ASecurityListBatchStopsAtTheLastRow) {
    FakeList list;
    CMarketWatch::SetSecurityListSource(&list);
    CMarketWatch& w = Open();
    // The first item goes into the selected row itself. From row 474 to 499 there is room for 26
    // of the 30 items; the last to fit has index 25, which is odd and so 1002, EURINR.
    for (int i = 0; i < 30; ++i) list.items.push_back({i % 2 ? 1002 : 1003, 1});
    w.GetGrid()->SetRowCount(476);
    w.GetGrid()->SelectRow(474);
    platform::MessageBoxService::Instance().Clear();
    view->SendMessage(WM_MW_ADD_ALL, 0, 0);
    EXPECT_EQ(w.GetGrid()->GetRowCount(), 500);
    EXPECT_EQ(Cell(499, mwcol::kSymbol), "EURINR");
    const auto texts = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(texts.size(), 2u);  // one duplicate warning, then the end
    EXPECT_EQ(texts[0], "Security Already Set Up");
    EXPECT_EQ(texts[1], "Cannot Add Rows To this Market watch");
    EXPECT_EQ(w.IsQuoteAllowed(), 1);
    // The page's exit button ends a batch.
    list.cancelAfter = 2;
    // The first batch has already moved the counter past 2, so without this reset the cancel would
    // never come. Cancelling is asked after a row is filled: rows 10 and 11 are written, row 12 is
    // not.
    list.taken = 0;
    w.GetGrid()->SelectRow(10);
    view->SendMessage(WM_MW_ADD_SELECTED, 0, 0);
    EXPECT_EQ(Cell(11, mwcol::kSymbol), "EURINR");
    EXPECT_EQ(Cell(12, mwcol::kSymbol), "");
    CMarketWatch::SetSecurityListSource(nullptr);
}

TEST_F(FlowTest, LocatingAContractSelectsItsRow) {
    ldb_security_info c{};
    c.token = 1009;
    std::memcpy(c.instrument_name, "FUTCUR", 6);
    std::memcpy(c.symbol, "JPYINR", 6);
    std::memcpy(c.series, "XX", 2);
    std::memcpy(c.option_type, "XX", 2);
    // AddContract fixes its own expiry, so this record is built by hand with one that matches the
    // text in the selection.
    c.expiry_date = CUtility::ExpiryTextToExchTime("26JUN2025");
    c.strike_price = -1;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    StoreEntry(2, 1009);
    CMarketWatch& w = Open();
    CONTRACT_SELECTION s{};
    std::memcpy(s.instrument_name, "FUTCUR", 6);
    std::memcpy(s.symbol, "JPYINR", 6);
    std::memcpy(s.expiry_date, "26jun2025", 9);  // upper-cased before the look-up
    ASSERT_TRUE(session.GetUtility().PostPooledMessage(view->GetSafeHwnd(), WM_MW_LOCATE_CONTRACT, 0, &s, sizeof s));
    testsupport::PumpPending();
    EXPECT_EQ(w.GetGrid()->GetSelectedRow(), 2);
}

}  // namespace
