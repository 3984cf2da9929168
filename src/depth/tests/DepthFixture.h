// The market by price window's test bench: a temporary local database with a
// currency future, a 91-day bill future, a currency option and an equity; the
// session with derivatives logged on; a headless 1024 x 768 screen with a main
// frame; one market by price window made in its frame as the factory makes
// it and registered as the first of kind 5; and the host messages it takes,
// built as the connection windows deliver them (header in the PC's order, the
// body big-endian).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/OtInitInfo.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "common/WndCreateInfo.h"
#include "depth/CMBP.h"
#include "depth/CMBPFO.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/LdbTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Mdi.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace depthtest {

using dbtest::Put;
using testsupport::PumpPending;

constexpr int32_t kFut = 5001;    // FUTCUR USDINR 26DEC2026, its underlying asset 7
constexpr int32_t kOther = 5002;  // FUTCUR EURINR 26DEC2026
constexpr int32_t kIrt = 5004;    // FUTIRT NSE91
constexpr int32_t kEquity = 500;  // UNDIRD INFY EQ (capital market)
// The underlying asset of every contract that Seed adds, and also the asset record it stores.
constexpr int32_t kAsset = 7;
constexpr const char* kExpiry = "26DEC2026";

// Turns a date such as "26DEC2026" into the number the contract records hold: the text is
// converted to exchange time, and the expiry time of day is then added. Seed uses it for each
// expiring contract.
inline int32_t ExpiryTime(const char* date) {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, date, nullptr, nullptr));
}

// Writes the highest byte first: 1200.0 has the bits 4092C00000000000, so the bytes begin 40, 92,
// C0. The bits are copied through an integer, which lets the shifts work whatever the machine's
// own byte order.
inline void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
}

// One price level: quantity, price (host units), number of orders.
struct Level {
    // All zero is an empty level, so a book need only fill the levels it wants.
    int32_t qty = 0, price = 0;
    int16_t orders = 0;
};

// A book as the host sends it: five buy levels, five sell levels, market data.
struct Book {
    // The defaults give an empty book of the future in book 1; a test changes just the fields it
    // is about.
    int32_t token = kFut;
    int16_t book = 1;
    int32_t traded = 0, last = 0, reference = 0, average = 0, high = 0, low = 0;
    char indicator = '+';
    Level buy[5], sell[5];
    double totalBuy = 0, totalSell = 0;
    // Sent only by the 7208 builder; the 1021 and 7200 builders leave the markers out.
    int16_t buyMarker = 0, sellMarker = 0;
};

// Writes the code at 10, the error at 12 and the length at 38, in the machine's own byte order.
// The buffer must already have its final size, at least 40 bytes, because the length is taken from
// it. An error of 0 means a good message.
inline void PutHeader(std::vector<uint8_t>& m, int16_t code, int16_t error = 0) {
    std::memcpy(m.data() + 10, &code, 2);
    std::memcpy(m.data() + 12, &error, 2);
    const int16_t length = static_cast<int16_t>(m.size());
    std::memcpy(m.data() + 38, &length, 2);
}

// Market data at 40 to 73 of a 7200 or 1021 (market 1: reference price at 58).
inline void PutMarketData(uint8_t* m, const Book& b) {
    // Writes into the caller's buffer without checking its size, which must reach at least 74
    // bytes. Bytes between the fields are not touched, so they stay 0 in the messages built here.
    wire::PutBe32(m + 40, uint32_t(b.token));
    wire::PutBe16(m + 44, uint16_t(b.book));
    wire::PutBe32(m + 48, uint32_t(b.traded));
    wire::PutBe32(m + 52, uint32_t(b.last));
    m[56] = uint8_t(b.indicator);
    wire::PutBe32(m + 58, uint32_t(b.reference));
    wire::PutBe32(m + 70, uint32_t(b.average));
}

// Writes the five buy levels and then the five sell levels, size bytes apart. Only 10 bytes of
// each are filled, so with a size of 12 the last two keep what they had. At size 12, sell[2] is
// the eighth level and starts at 84.
inline void PutLevels(uint8_t* at, const Book& b, size_t size) {
    for (int i = 0; i < 10; ++i) {
        const Level& l = i < 5 ? b.buy[i] : b.sell[i - 5];
        uint8_t* p = at + size * static_cast<size_t>(i);
        wire::PutBe32(p, uint32_t(l.qty));
        wire::PutBe32(p + 4, uint32_t(l.price));
        wire::PutBe16(p + 8, uint16_t(l.orders));
    }
}

// A derivatives 1021 reply (200 bytes).
inline std::vector<uint8_t> ReplyFO(const Book& b, int16_t error = 0) {
    // The ten levels of 10 bytes run from 74 to 173, so the two totals follow directly at 174 and
    // 182. The low price ends the message at 200.
    std::vector<uint8_t> m(200, 0);
    PutHeader(m, TC_MBP_INQUIRY_REPLY, error);
    PutMarketData(m.data(), b);
    PutLevels(m.data() + 74, b, 10);
    PutBeDouble(m.data() + 174, b.totalBuy);
    PutBeDouble(m.data() + 182, b.totalSell);
    wire::PutBe32(m.data() + 192, uint32_t(b.high));
    wire::PutBe32(m.data() + 196, uint32_t(b.low));
    return m;
}

// A 7200 book broadcast (410 bytes).
inline std::vector<uint8_t> Bcast7200(const Book& b) {
    // Shares the market data with the 1021 reply, but the levels start at 276 and end at 375,
    // right before the totals. The stretch from 74 to 275 is left at 0.
    std::vector<uint8_t> m(410, 0);
    PutHeader(m, TC_BCAST_MARKET_PICTURE);
    PutMarketData(m.data(), b);
    PutLevels(m.data() + 276, b, 10);
    PutBeDouble(m.data() + 376, b.totalBuy);
    PutBeDouble(m.data() + 384, b.totalSell);
    wire::PutBe32(m.data() + 402, uint32_t(b.high));
    wire::PutBe32(m.data() + 406, uint32_t(b.low));
    return m;
}

// A derivatives 7208 of the books (214-byte records); count as said or the records'.
inline std::vector<uint8_t> Bcast7208FO(const std::vector<Book>& books, int count = -1) {
    // The buffer is always sized by the books given; the count argument changes only the number in
    // the message. That lets a test send a count that disagrees with the records.
    std::vector<uint8_t> m(42 + 214 * books.size(), 0);
    PutHeader(m, TC_BCAST_MBP);
    // Any negative count means the number of books, while 0 is sent as 0.
    wire::PutBe16(m.data() + 40, uint16_t(count >= 0 ? count : int(books.size())));
    for (size_t i = 0; i < books.size(); ++i) {
        // Records follow the 42-byte start without gaps: the second one begins at 256.
        uint8_t* r = m.data() + 42 + 214 * i;
        const Book& b = books[i];
        // Up to the average price, a record's offsets are those of PutMarketData less 40: the
        // reference price at 58 there is at 18 here.
        wire::PutBe32(r, uint32_t(b.token));
        wire::PutBe16(r + 4, uint16_t(b.book));
        wire::PutBe32(r + 8, uint32_t(b.traded));
        wire::PutBe32(r + 12, uint32_t(b.last));
        r[16] = uint8_t(b.indicator);
        wire::PutBe32(r + 18, uint32_t(b.reference));
        wire::PutBe32(r + 30, uint32_t(b.average));
        // Levels take 12 bytes here, so the ten of them end at 176, where the two markers begin.
        PutLevels(r + 56, b, 12);
        wire::PutBe16(r + 176, uint16_t(b.buyMarker));
        wire::PutBe16(r + 178, uint16_t(b.sellMarker));
        PutBeDouble(r + 180, b.totalBuy);
        PutBeDouble(r + 188, b.totalSell);
        wire::PutBe32(r + 206, uint32_t(b.high));
        wire::PutBe32(r + 210, uint32_t(b.low));
    }
    return m;
}

// A book of the future with prices around 83.5 and one order level a side.
inline Book FutBook(int32_t bid = 835000000, int32_t offer = 836000000) {
    // Prices are in units of 1/10,000,000, so 835000000 is 83.5. Each side also gets a second
    // level 0.25 further from the market: 83.25 below the bid and 83.85 above the offer. The
    // totals match the quantities, 500 + 700 = 1200 and 400 + 900 = 1300, and stay as they are if
    // a test changes a level later.
    Book b;
    b.traded = 1200;
    b.last = 835500000;
    b.reference = 830000000;
    b.average = 835200000;
    b.high = 836500000;
    b.low = 834000000;
    b.buy[0] = {500, bid, 3};
    b.buy[1] = {700, bid - 2500000, 4};
    b.sell[0] = {400, offer, 2};
    b.sell[1] = {900, offer + 2500000, 5};
    b.totalBuy = 1200;
    b.totalSell = 1300;
    return b;
}

// What the window asks the order window initiator for.
class RecordingInitiator : public COTInitiator {
public:
    // Keeps a copy, so a request can be read after the caller's own structure is gone. It answers
    // 1 in every case, so no order window has to exist.
    int OpenOTWindow(OT_INIT_INFO* info) override {
        if (info) requests.push_back(*info);
        return 1;
    }
    std::vector<OT_INIT_INFO> requests;
};

// A stand-in order window (kind 20) that records the keys depth windows hand it.
class KeyedOrderWindow : public CWnd {
public:
    // Takes the key message itself and records it in order of arrival; all other messages go on to
    // the base class, which the window needs to work at all.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MBP_KEY) {
            keys.push_back(static_cast<int>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> keys;
};

class Fonts : public ui::CUiServices {
public:
    // The height is in tenths of a point, so 80 is 8 points.
    Fonts() { font.CreatePointFont(80, "Tahoma"); }
    // The same font answers every request, whatever its number. It belongs to this object, which
    // must outlive the windows that draw with it.
    CFont* GetAppFont(int) override { return &font; }
    CWnd* GetMainFrame() override { return main; }
    CFont font;
    // Null until SetUp has created the main frame.
    CWnd* main = nullptr;
};

// Builds the whole bench anew for each test, so no test sees another's session, windows or
// records. Only the display and the control classes are set up once for the suite.
class DepthTest : public ldbtest::LdbTest {
protected:
    // The display has to be started before the first window is created.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    // Each step needs the ones before it: the databases are opened before Seed fills them, and the
    // session, the log-on and the services are ready before any window is made, because windows
    // may ask for them while being created.
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
        // Empties the list of message boxes, so Boxes() holds only what this test caused.
        platform::MessageBoxService::Instance().Clear();
        Seed();
        session.m_pDatabase = &db_;
        session.ComputeScreenScale();
        // Market 1 is the derivatives market.
        session.GetMarketSession(1).m_LoggedOn.store(1);
        ui::SetUiServices(&fonts);
        COTInitiator::SetInstance(&initiator);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
        session.SetMainFrame(main);
        // Set once the frame exists, and before the first depth window is opened.
        fonts.main = main;
        window = Open(0);
        ASSERT_NE(window, nullptr);
    }
    // Takes the bench down while session, database and services still work, since closing windows
    // may still use them. The global pointers are reset because the objects they point to are
    // members of this fixture.
    void TearDown() override {
        COTInitiator::SetInstance(nullptr);
        // Most of these steps test for a window handle first, because only the tests that call
        // OpenOrderWindow have those two windows.
        if (orderFrame.m_hWnd) session.RemoveFromZOrder(&orderFrame);
        if (order.m_hWnd) order.DestroyWindow();
        if (orderFrame.m_hWnd) orderFrame.DestroyWindow();
        // A test may have closed the main frame itself; the handle is checked so it is not
        // destroyed twice.
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        // Handles the messages still queued before the registry is cleared and the services go.
        PumpPending();
        // Covers slots 0 to 3, so a test should open its market by price windows in these slots
        // only.
        for (int i = 0; i < 4; ++i) session.ClearRegistryEntry(kKindMBP, i);
        for (int i = 0; i < 2; ++i) session.ClearRegistryEntry(kKindOrderWindow, i);
        ui::SetUiServices(nullptr);
        session.m_pDatabase = nullptr;
        platform::MessageBoxService::Instance().Clear();
        ldbtest::LdbTest::TearDown();
    }

    void Seed() {
        // Each instrument goes both into the local store and into the session's own name table,
        // with the same number.
        for (auto [name, code] : {std::pair{"UNDIRD", 50}, {"FUTCUR", 250}, {"FUTIRT", 260}, {"OPTCUR", 1050}}) {
            ldb_instrument_info r{};
            Put(r.instrument_name, name);
            r.instrument_id = static_cast<int16_t>(code);
            ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
            session.SetInstrumentNumber(name, static_cast<int16_t>(code));
        }
        // Fills the fields the contracts have in common. A contract that does not expire gets -1
        // as its date, and all of them have a strike of -1, which means none.
        auto contract = [](int32_t token, const char* instrument, const char* symbol, bool expiring) {
            ldb_security_info c{};
            c.token = token;
            c.asset_token = kAsset;
            Put(c.instrument_name, instrument);
            Put(c.symbol, symbol);
            Put(c.series, "XX");
            c.expiry_date = expiring ? ExpiryTime(kExpiry) : -1;
            c.strike_price = -1;
            Put(c.option_type, "XX");
            c.price_precision = 4;
            c.price_multiplier = 1000;
            c.market_state[0].status = 2;
            c.master_long_28 = c.expiry_date;  // the contract's date
            return c;
        };
        ldb_security_info equity = contract(kEquity, "UNDIRD", "INFY", false);
        // The helper gives every contract the series "XX"; the equity alone is changed afterwards.
        Put(equity.series, "EQ");
        for (const ldb_security_info& c : {contract(kFut, "FUTCUR", "USDINR", true),
                                           contract(kOther, "FUTCUR", "EURINR", true),
                                           contract(kIrt, "FUTIRT", "NSE91", true), equity}) {
            // A contract must be both in the local store and in the utility's maps, or the two
            // ways of looking it up would disagree.
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
            session.GetUtility().AddContractToMaps(c);
        }
        ldb_asset_info asset{};
        asset.asset_token = kAsset;
        asset.deal_price = 830000000;
        ASSERT_EQ(Add(-1, REC_COM_ASSET, asset), 0);
    }

    // Opens a market by price window and registers it in slot index. The frame creates the view
    // from the creation record, so the view is only available after Create. Returns null if the
    // frame or the view cannot be made.
    CMBP* Open(int index) {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 200, 512, 408);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CMBP);
        info->kind = kKindMBP;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "Market By Price", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main)) return nullptr;
        auto* w = dynamic_cast<CMBP*>(f->GetView());
        if (!w) return nullptr;
        // Registered before it is shown and before the queue is pumped.
        session.SetRegistryEntry(kKindMBP, index, w, ::GetCurrentThreadId());
        // A quarter of a year to every expiry: no test reads today's date.
        w->SetYearsSource([](const std::string&) { return 0.25; });
        f->ShowWindow(SW_SHOW);
        w->ShowWindow(SW_SHOW);
        PumpPending();
        return w;
    }

    // The contract as the windows pass it around, with expiry and strike as text. The texts match
    // the records Seed stores, "-1" being no strike.
    static INQ_CRITERIA_LEG Contract(int32_t token = kFut, const char* instrument = "FUTCUR",
                                     const char* symbol = "USDINR") {
        INQ_CRITERIA_LEG c{};
        c.token = token;
        Put(c.book_type, "N");
        Put(c.instrument_name, instrument);
        Put(c.symbol, symbol);
        Put(c.series, "XX");
        Put(c.expiry_date, kExpiry);
        Put(c.strike_price, "-1");
        Put(c.option_type, "XX");
        Put(c.book_type_name, "Regular Lot");
        return c;
    }
    // Binds the window as the opener does.
    void Bind(CMBP* w, int32_t token = kFut, const char* instrument = "FUTCUR", const char* symbol = "USDINR",
              int32_t flag = 1) {
        // Called with the defaults, this binds the window to the future in book 1, the book that a
        // default Book is sent for.
        w->SetToken(token);
        w->SetBookType(1);
        w->SetAssetInfo(kAsset, 1, 0, 831000000);
        w->SetContract(Contract(token, instrument, symbol), flag);
        w->SetPricePrecision(4);
    }
    // Posts a message as the relay or the receiver tables do; the handler's answer.
    LRESULT Deliver(CMBP* w, const std::vector<uint8_t>& m, int market = 1) {
        void* node = nullptr;
        (void)node;
        // Posts a pooled copy and pumps the queue until it is handled. The result says only
        // whether the post was accepted; what the window did with the message has to be read from
        // its cells.
        const bool ok = session.GetUtility().PostPooledMessage(w, WM_HOST_DATA, static_cast<WORD>(market), m.data(),
                                                               m.size()) == 1;
        EXPECT_TRUE(ok);
        PumpPending();
        return ok;
    }
    // Skips the queue and returns the handler's own answer. The message is taken by value, so
    // nothing the handler writes reaches the caller's bytes.
    int Take(CMBP* w, std::vector<uint8_t> m, int market = 1) { return w->TakeHostData(m.data(), m.size(), market); }

    // Reads the window opened by SetUp; a second window made with Open has to be read through its
    // own grids.
    std::string Cell(CMBP::Grid g, int row, int col) const { return window->GetGrid(g)->GetCellText(row, col); }
    // The palette entry of a cell's background (or text): each entry made
    // unique for the look, then put back.
    int Entry(CMBP::Grid g, int row, int col, bool text = false) const {
        CGridCtrl& grid = *window->GetGrid(g);
        COLORREF t[4], b[4];
        for (int e = 0; e < 4; ++e) {
            grid.GetPaletteEntry(e, t[e], b[e]);
            grid.SetPaletteEntry(RGB(1, 1, BYTE(e)), RGB(2, 2, BYTE(e)), e);
        }
        // Must be read while the marker colours are in place, before the loop below puts the real
        // ones back.
        const COLORREF c = text ? grid.GetCellTextColour(row, col) : grid.GetCellBackColour(row, col);
        for (int e = 0; e < 4; ++e) grid.SetPaletteEntry(t[e], b[e], e);
        for (int e = 0; e < 4; ++e)
            if (c == (text ? RGB(1, 1, BYTE(e)) : RGB(2, 2, BYTE(e)))) return e;
        // No entry supplied the colour.
        return -1;
    }
    std::vector<std::string> Boxes() const { return platform::MessageBoxService::Instance().Texts(); }

    // An order window of kind 20 that is open and visible.
    void OpenOrderWindow() {
        // The order window sits inside a frame of its own. The frame goes into the stacking order
        // under kind 20, while the registry gets the inner window, the one that receives the keys.
        ASSERT_TRUE(orderFrame.CreateEx(0, "STATIC", "Order", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 30), main, 901));
        ASSERT_TRUE(order.CreateEx(0, "STATIC", "Order", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &orderFrame, 900));
        session.UpdateZOrder(&orderFrame, 20);
        session.SetRegistryEntry(kKindOrderWindow, 0, &order, ::GetCurrentThreadId());
        // The same window fills both slots, and TearDown clears both.
        session.SetRegistryEntry(kKindOrderWindow, 1, &order, ::GetCurrentThreadId());
    }

    // Declared first and so destroyed last, after the other members whose addresses it was given.
    CAppSession session;
    Fonts fonts;
    RecordingInitiator initiator;
    CWnd orderFrame;
    KeyedOrderWindow order;
    // Plain pointers: the frame is closed in TearDown, and the market by price window goes with it
    // as its child.
    CMDIFrameWnd* main = nullptr;
    CMBP* window = nullptr;
};

}  // namespace depthtest
