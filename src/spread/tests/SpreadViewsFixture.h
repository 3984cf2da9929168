// The spread views' test bench: a temporary local database with two
// currency futures and a currency option (the legs of the combinations), the
// session with derivatives logged on and a recording window in its CD
// interactive slot, a headless 1024 x 768 screen with a main frame, the
// spread depth window in its frame as the factory makes it, and the spread
// depth messages as the connection windows deliver them (header in the PC's
// order, the body big-endian).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/CSpdMBP.h"
#include "common/OtInitInfo.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "common/WndCreateInfo.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/LdbTestDb.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Mdi.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "spread/CSpdMBPDetails.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace sptest {

using dbtest::Put;
using testsupport::PumpPending;

// The tokens tie the seeded contracts, the legs and the depth messages together; a message with
// another token would not match the combinations made here.
constexpr int32_t kUsd = 5001;  // FUTCUR USDINR 26DEC2026
constexpr int32_t kEur = 5002;  // FUTCUR EURINR 26DEC2026
constexpr int32_t kOpt = 5003;  // OPTCUR USDINR 26DEC2026 84.5 CE
constexpr const char* kExpiry = "26DEC2026";

// Turns the date text into exchange time and then adds the time of day that the utility gives
// expiries, so seeded contracts carry an expiry in the form the utility itself produces.
inline int32_t ExpiryTime(const char* date) {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, date, nullptr, nullptr));
}

// Writes the bit pattern of a double with its highest byte first. The shift runs from 56 for byte
// 0 down to 0 for byte 7, so the result does not depend on the machine's own byte order.
inline void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
}

// One spread depth level: orders, quantity, price difference.
struct Level {
    int16_t orders = 0;
    int32_t qty = 0, diff = 0;
};

// The contents of one depth message. As created it is an empty book for the pair of futures, so a
// test sets only the fields it is about.
struct SpreadBook {
    int32_t token1 = kUsd, token2 = kEur;
    int32_t traded = 0, open = 0, high = 0, low = 0, last = 0;
    Level buy[5], sell[5];
    double totalBuy = 0, totalSell = 0;
};

// A 7211 or 1023 as a connection window delivers it.
inline std::vector<uint8_t> DepthMessage(const SpreadBook& b, int16_t code = TC_BCAST_SPREAD_MBP, int16_t error = 0) {
    // The header takes the first 40 bytes and the body the other 164. Starting from zeros keeps
    // any header byte not written below at a known value.
    std::vector<uint8_t> m(204, 0);
    std::memcpy(m.data() + 10, &code, 2);
    std::memcpy(m.data() + 12, &error, 2);
    const int16_t length = 204;
    // Like the code and the error, the length is in the machine's own order; the fields from byte
    // 40 on are big-endian.
    std::memcpy(m.data() + 38, &length, 2);
    uint8_t* p = m.data();
    wire::PutBe32(p + 40, uint32_t(b.token1));
    wire::PutBe32(p + 44, uint32_t(b.token2));
    // The values at bytes 48 to 55, 60 to 67 and 200 are constants, so a test cannot vary them
    // through SpreadBook.
    wire::PutBe16(p + 48, 1);
    wire::PutBe16(p + 50, 2);
    wire::PutBe32(p + 52, 3);
    wire::PutBe32(p + 56, uint32_t(b.traded));
    PutBeDouble(p + 60, 4.5);
    for (int i = 0; i < 10; ++i) {
        // Ten records of ten bytes follow, the five buys and then the five sells. The first sell
        // is i = 5, at byte 118, and the last record ends at 168, where the totals begin.
        const Level& l = i < 5 ? b.buy[i] : b.sell[i - 5];
        uint8_t* at = p + 68 + 10 * i;
        wire::PutBe16(at, uint16_t(l.orders));
        wire::PutBe32(at + 2, uint32_t(l.qty));
        wire::PutBe32(at + 6, uint32_t(l.diff));
    }
    PutBeDouble(p + 168, b.totalBuy);
    PutBeDouble(p + 176, b.totalSell);
    wire::PutBe32(p + 184, uint32_t(b.open));
    wire::PutBe32(p + 188, uint32_t(b.high));
    wire::PutBe32(p + 192, uint32_t(b.low));
    wire::PutBe32(p + 196, uint32_t(b.last));
    wire::PutBe32(p + 200, 5);
    return m;
}

// A book with three buy and two sell levels.
inline SpreadBook ThreeLevelBook() {
    SpreadBook b;
    b.traded = 40;
    b.open = 25000;
    b.high = 50000;
    b.low = -25000;
    b.last = 25000;
    // Buys run from the highest difference down and sells from the lowest up. Levels that are not
    // set stay zero.
    b.buy[0] = {2, 10, 25000};
    b.buy[1] = {1, 20, 0};
    b.buy[2] = {3, 30, -25000};
    b.sell[0] = {1, 15, 50000};
    b.sell[1] = {4, 25, 75000};
    // The totals are the sums of the levels, 10 + 20 + 30 and 15 + 25. They are plain fields and
    // not computed, so changing a level means changing them too.
    b.totalBuy = 60;
    b.totalSell = 40;
    return b;
}

// What a window asks the order window initiator for.
class RecordingInitiator : public COTInitiator {
public:
    // Copies the request, so the record stays valid after the caller's structure is gone. A null
    // request is not recorded but still reports 1.
    int OpenOTWindow(OT_INIT_INFO* info) override {
        if (info) requests.push_back(*info);
        return 1;
    }
    std::vector<OT_INIT_INFO> requests;
};

// The CD interactive connection window: records what is sent to the host.
class RecordingLink : public CWnd {
public:
    std::vector<std::vector<uint8_t>> sent;
    bool refuse = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Takes only the messages meant for the host and leaves the rest to the base class, which
        // the window needs for its creation and destruction.
        if (message != WM_SEND_TO_HOST) return CWnd::WindowProc(message, wParam, lParam);
        const CPooledMessage posted(wParam, lParam);
        // The bytes are copied because the pooled message is a local that ends with this call. A
        // message that does not hold valid data adds nothing to the record.
        if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
        return 0;
    }
};

// Gives the views one font whatever number they ask for, and the main frame once SetUp has stored
// it; until then the frame is null.
class Fonts : public ui::CUiServices {
public:
    Fonts() { font.CreatePointFont(80, "Tahoma"); }
    CFont* GetAppFont(int) override { return &font; }
    CWnd* GetMainFrame() override { return main; }
    CFont font;
    CWnd* main = nullptr;
};

class SpreadViewsTest : public ldbtest::LdbTest {
protected:
    // Runs once for the whole suite. The screen size is fixed because the frame rectangles in the
    // tests are worked out for a width of 1024.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        // The databases have to be open before Seed, which adds records to them and fills the
        // session's maps in the same pass.
        OpenCommon();
        OpenUser(1);
        platform::MessageBoxService::Instance().Clear();
        Seed();
        // The session only borrows the base class's database, so TearDown takes the pointer away
        // again before the base closes down.
        session.m_pDatabase = &db_;
        session.ComputeScreenScale();
        session.GetMarketSession(1).m_LoggedOn.store(1);
        session.GetMarketSession(1).m_UserId = 1001;
        GetSysTime().OnTimerTick();
        ui::SetUiServices(&fonts);
        COTInitiator::SetInstance(&initiator);
        // The link needs a window of its own before it is entered as the connection, since
        // requests reach it as window messages.
        link.CreateEx(0, AfxRegisterWndClass(0), "CD Interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
        // A generous allowance keeps the sending limit from holding back requests in the middle of
        // a test.
        session.GetUtility().SetSendAllowance(1, 1000);
        // The market watch is shared by the whole process, so a value left by an earlier test is
        // cleared here.
        CMarketWatch::GetShared().offeredMultiLeg = 0;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
        session.SetMainFrame(main);
        fonts.main = main;
    }
    void TearDown() override {
        COTInitiator::SetInstance(nullptr);
        // The frame goes first and its views with it, while the database, services and link are
        // still in place. Pumping then lets queued messages run before those are detached.
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        PumpPending();
        // The registry holds pointers to views that no longer exist by now. The first four slots
        // of each kind are emptied so that nothing can reach them.
        for (int kind : {kKindSpdMBPDetails, kKindSpdActivityLog, kKindSpdOrderStatusWin})
            for (int i = 0; i < 4; ++i) session.ClearRegistryEntry(kind, i);
        session.g_WindowList.SetCount(kKindSpdMBPDetails, 0);
        session.g_WindowList.SetCount(kKindSpdActivityLog, 0);
        session.g_WindowList.SetCount(kKindSpdOrderStatusWin, 0);
        // The slot is emptied before the window is destroyed, so the session never points to a
        // destroyed link.
        session.SetConnectionWindow(1, nullptr, 0);
        link.DestroyWindow();
        ui::SetUiServices(nullptr);
        session.m_pDatabase = nullptr;
        platform::MessageBoxService::Instance().Clear();
        ldbtest::LdbTest::TearDown();
    }

    void Seed() {
        // Naming std::pair once fixes the list's type for the other entries. FUTLOW gets an
        // instrument code but no contract below.
        for (auto [name, code] : {std::pair{"FUTCUR", 250}, {"OPTCUR", 1050}, {"FUTLOW", 150}}) {
            ldb_instrument_info r{};
            Put(r.instrument_name, name);
            r.instrument_id = static_cast<int16_t>(code);
            ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
            session.SetInstrumentNumber(name, static_cast<int16_t>(code));
        }
        auto contract = [](int32_t token, const char* instrument, const char* symbol, int32_t strike,
                           const char* option) {
            ldb_security_info c{};
            c.token = token;
            Put(c.instrument_name, instrument);
            Put(c.symbol, symbol);
            Put(c.series, "XX");
            c.expiry_date = ExpiryTime(kExpiry);
            // A strike is stored in units of one ten-millionth: 845000000 is 84.5. Futures have
            // none and carry -1.
            c.strike_price = strike;
            Put(c.option_type, option);
            c.price_precision = 4;
            c.price_multiplier = 1000;
            return c;
        };
        for (const ldb_security_info& c : {contract(kUsd, "FUTCUR", "USDINR", -1, "XX"),
                                           contract(kEur, "FUTCUR", "EURINR", -1, "XX"),
                                           contract(kOpt, "OPTCUR", "USDINR", 845000000, "CE")}) {
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
            // Each contract goes into the database and into the utility's maps, so a lookup by
            // either way finds the same record.
            session.GetUtility().AddContractToMaps(c);
        }
    }

    // Builds a leg from texts, as the inquiry criteria hold them. The defaults, "-1" for the
    // strike and "XX" for the option type, match the seeded futures; for the option both must be
    // given.
    static INQ_CRITERIA_LEG Leg(int32_t token, const char* instrument, const char* symbol, const char* strike = "-1",
                                const char* option = "XX") {
        INQ_CRITERIA_LEG c{};
        c.token = token;
        Put(c.book_type, "N");
        Put(c.instrument_name, instrument);
        Put(c.symbol, symbol);
        Put(c.series, "XX");
        Put(c.expiry_date, kExpiry);
        Put(c.strike_price, strike);
        Put(c.option_type, option);
        return c;
    }
    // The legs carry the same tokens in the same order as a default SpreadBook, so a message made
    // from one belongs to this combination.
    static SPD_COMBINATION Futures() {
        SPD_COMBINATION c{};
        c.legs[0] = Leg(kUsd, "FUTCUR", "USDINR");
        c.legs[1] = Leg(kEur, "FUTCUR", "EURINR");
        return c;
    }

    // A view of the kind in its MDI frame, registered as the first of its kind.
    template <typename View>
    // style: the frame's; the terminal's creator makes the spread frames
    // without a caption (WS_CHILD | WS_VISIBLE).
    View* OpenView(int kind, const CRuntimeClass* cls, const char* title, const CRect& rect,
                   DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW) {
        auto* info = new WND_CREATE_INFO{};
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(style);
        info->view_class = cls;
        info->kind = kind;
        auto* f = new CMDIChild;
        // The frame must have its creation data before Create, because the view class named in it
        // decides which view the frame holds.
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, title, style | WS_VISIBLE, rect, main)) return nullptr;
        // A view of another class gives null, as a missing view or a failed Create does, so
        // callers should check the result before using it.
        auto* w = dynamic_cast<View*>(f->GetView());
        if (!w) return nullptr;
        // The view takes slot 0 of its kind, so a second view of the same kind would replace the
        // first. TearDown empties this slot.
        session.SetRegistryEntry(kind, 0, w, ::GetCurrentThreadId());
        f->ShowWindow(SW_SHOW);
        w->ShowWindow(SW_SHOW);
        PumpPending();
        return w;
    }
    CSpdMBPDetails* OpenDepth() {
        // The width follows from the screen scale: 650 units times 1024 / 800 is 832.
        return OpenView<CSpdMBPDetails>(kKindSpdMBPDetails, RUNTIME_CLASS(CSpdMBPDetails), "Spread MBP",
                                        CRect(0, 114, 832, 294));  // 650 design units at the 1024-wide screen's scale
    }

    // A child window lies within its frame's client area: its right edge, and
    // a line of text from its top (the whole of it when `whole`).
    static void ExpectWithinFrame(CWnd* frame, CWnd* w, const char* what, bool whole = false) {
        // A failed assertion here leaves only this helper, not the calling test, but it does keep
        // the null window from being used below.
        ASSERT_NE(w, nullptr) << what;
        CRect client, r;
        frame->GetClientRect(&client);
        // GetWindowRect gives screen coordinates, so the client area is converted to them before
        // the edges are compared.
        frame->ClientToScreen(&client);
        w->GetWindowRect(&r);
        EXPECT_LE(r.right, client.right) << what;
        // Unless the whole window is asked for, 13 pixels from its top are enough: a child
        // starting at 100 needs a client area that reaches at least 113.
        EXPECT_LE(whole ? r.bottom : r.top + 13, client.bottom) << what;
    }
    // The frame's size is its one allowed size.
    static void ExpectFixedSize(CMDIChild* f) {
        const FRAME_STATE& st = f->GetState();
        // Equal limits mean that the frame cannot be resized. The checks after them show that it
        // also has that size now, and not only once someone drags it.
        EXPECT_EQ(st.min_width, st.max_width);
        EXPECT_EQ(st.min_height, st.max_height);
        CRect now;
        f->GetWindowRect(&now);
        EXPECT_EQ(now.Width(), st.min_width);
        EXPECT_EQ(now.Height(), st.min_height);
    }

    // The texts of the message boxes since SetUp cleared the service, so each test sees only its
    // own.
    std::vector<std::string> Boxes() const { return platform::MessageBoxService::Instance().Texts(); }

    // Members are destroyed in reverse order, so the session outlives the fonts, initiator and
    // link declared after it.
    CAppSession session;
    Fonts fonts;
    RecordingInitiator initiator;
    RecordingLink link;
    CMDIFrameWnd* main = nullptr;
};

}  // namespace sptest
