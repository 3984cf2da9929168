// What the market watch offers the order windows: the window that takes the
// current contract when an order window opens, and a cross-currency row's
// default quantities.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppCommands.h"
#include "common/OrderEntrySettings.h"
#include "common/OtInitInfo.h"
#include "marketwatch/tests/MwViewFixture.h"

namespace {

using namespace mwcol;

// Stands in for the application and keeps a copy of each request, so later changes to the caller's
// structure do not reach the checks.
class RecordingLinks : public CMarketWatchLinks {
public:
    int GetTradedQty(int32_t, double&, double&) override { return 0; }
    void OpenOTWindow(OT_INIT_INFO& info) override { opened.push_back(info); }
    std::vector<OT_INIT_INFO> opened;
};

// A registered window; as the inquiry window it counts the selection news.
class Inquiry : public CWnd {
public:
    int told = 0;

protected:
    // Counts and then passes the message on, so the window otherwise behaves as a plain one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SELECTION_CHANGED) ++told;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class OfferTest : public mwviewtest::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // Set before the view is opened and cleared in TearDown, because the static pointer would
        // otherwise outlive this member.
        CMarketWatch::SetLinks(&links);
        Open();
        Grid().SelectRow(0);
    }
    void TearDown() override {
        // The target windows go while the session is still set up; the base class is torn down
        // last.
        TearDownTargets();
        CMarketWatch::SetLinks(nullptr);
        g_CrossCcyDefOn = 0;
        g_CrossCcyQty.clear();
        ViewFixture::TearDown();
    }
    // Runs between cases as well as at the end, so that a window of one case cannot take the
    // contract in the next. The session's entries are removed before any window is destroyed, and
    // the emptied lists make a second call harmless.
    void TearDownTargets() {
        for (int slot : {toolslot::kOfflnOrd, toolslot::kCloseOut, toolslot::kPriceYieldCalc,
                         toolslot::kCloseoutOfflnOrd})
            session.SetObjectEntry(slot, OBJECT_TABLE_ENTRY{});
        for (auto& [kind, w] : registered) session.g_WindowList.Unregister(kind, w.get());
        for (auto& [kind, w] : registered) w->DestroyWindow();
        registered.clear();
        for (auto& w : owned) w->DestroyWindow();
        owned.clear();
    }
    // The pointer stays good while owned grows, since the list moves the unique_ptr and not the
    // window. It ends with TearDownTargets.
    CWnd* Window(bool visible) {
        auto w = std::make_unique<CWnd>();
        w->CreateEx(0, AfxRegisterWndClass(0), "order", WS_POPUP | (visible ? WS_VISIBLE : 0), CRect(0, 0, 10, 10),
                    nullptr, 0);
        owned.push_back(std::move(w));
        return owned.back().get();
    }
    void Register(int kind, bool visible) {
        // Every registered window is an Inquiry whatever its kind, which the cast in the inquiry
        // test relies on.
        std::unique_ptr<CWnd> w = std::make_unique<Inquiry>();
        w->CreateEx(0, AfxRegisterWndClass(0), "order", WS_POPUP | (visible ? WS_VISIBLE : 0), CRect(0, 0, 10, 10),
                    nullptr, 0);
        session.RegisterWindow(kind, w.get(), ::GetCurrentThreadId(), visible);
        registered.emplace_back(kind, std::move(w));
    }
    // Always enters the object, but its window only on request, so that an object whose window is
    // not there can be tested.
    void Made(int slot, bool withWindow) {
        CWnd* w = Window(false);
        session.SetObjectEntry(slot, OBJECT_TABLE_ENTRY{w, withWindow ? w : nullptr, ::GetCurrentThreadId()});
    }

    RecordingLinks links;
    std::vector<std::unique_ptr<CWnd>> owned;
    // The kind is kept beside the window because unregistering needs both.
    std::vector<std::pair<int, std::unique_ptr<CWnd>>> registered;
};

TEST_F(OfferTest, TheFirstOpenOrderWindowTakesTheContract) {
    enum Target { kMultiLegVisible, kMultiLegHidden, kOfflineSheet, kCloseOut, kTradeCancel, kPriceYield,
                  kPriceYieldNoWindow, kCloseOutOffline };
    const struct {
        // Most cases open the expected taker together with one that ranks lower, so each pair
        // proves one step of the order. The sequence within open carries no meaning: close-out is
        // made before the offline sheet, yet the sheet takes the contract.
        const char* name;
        std::vector<Target> open;
        int offered;       // the multi-leg-contract-offered flag
        // 1 means the offer was taken, even if no request was opened: once a multi-leg contract
        // has been offered, the visible entry still keeps it from close-out.
        LRESULT result;
        int kind, source;  // of the one request opened; kind -1: none opened
    } cases[] = {
        {"nothing open", {}, 0, 0, -1, 0},
        {"multi-leg entry", {kMultiLegVisible, kCloseOut}, 0, 1, 7, 2},
        {"multi-leg entry after a multi-leg contract was offered", {kMultiLegVisible, kCloseOut}, 1, 1, -1, 0},
        {"a hidden multi-leg entry is passed over", {kMultiLegHidden, kOfflineSheet}, 0, 1, 10, 2},
        {"the offline sheet before close-out", {kCloseOut, kOfflineSheet}, 0, 1, 10, 2},
        {"close-out", {kCloseOut, kTradeCancel}, 0, 1, 16, 2},
        {"multiple trade cancellation", {kTradeCancel, kPriceYield}, 0, 1, 15, 2},
        {"price-yield calculator", {kPriceYield, kCloseOutOffline}, 0, 1, 0, 26},
        {"a price-yield object without its window", {kPriceYieldNoWindow, kCloseOutOffline}, 0, 1, 27, 2},
        {"close-out offline entry", {kCloseOutOffline}, 0, 1, 27, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Target t : c.open) switch (t) {
                case kMultiLegVisible: Register(kKindMultiLegOrderWindow, true); break;
                case kMultiLegHidden: Register(kKindMultiLegOrderWindow, false); break;
                case kOfflineSheet: Made(toolslot::kOfflnOrd, false); break;
                case kCloseOut: Made(toolslot::kCloseOut, false); break;
                case kTradeCancel: Register(kKindMultipleTradeCxl, false); break;
                case kPriceYield: Made(toolslot::kPriceYieldCalc, true); break;
                case kPriceYieldNoWindow: Made(toolslot::kPriceYieldCalc, false); break;
                case kCloseOutOffline: Made(toolslot::kCloseoutOfflnOrd, false); break;
            }
        // Set for each case, since a request for the multi-leg entry can leave the flag at 1.
        CMarketWatch::GetShared().offeredMultiLeg = c.offered;
        links.opened.clear();
        EXPECT_EQ(View().SendMessage(WM_MW_OFFER_CONTRACT, 0, 0), c.result);
        if (c.kind < 0) {
            EXPECT_TRUE(links.opened.empty());
        } else {
            // Must stop the test on a wrong count, as the lines below index the first request.
            ASSERT_EQ(links.opened.size(), 1u);
            EXPECT_EQ(links.opened[0].requestKind, c.kind);
            EXPECT_EQ(links.opened[0].source, c.source);
            EXPECT_STREQ(links.opened[0].symbol, "USDINR");
            EXPECT_EQ(links.opened[0].side, 1);
        }
        TearDownTargets();
    }
}

TEST_F(OfferTest, AVisibleInquiryWindowIsToldInsteadOfAnOrderWindow) {
    Register(kKindComInquiryWnd, true);
    Inquiry* inquiry = static_cast<Inquiry*>(registered.back().second.get());
    Made(toolslot::kCloseOut, false);
    // The result is 1 as for an order window, but close-out, although open, gets no request.
    EXPECT_EQ(View().SendMessage(WM_MW_OFFER_CONTRACT, 0, 0), 1);
    EXPECT_TRUE(links.opened.empty());
    EXPECT_EQ(inquiry->told, 1);
}

class CrossOfferTest : public OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        // Zeroed first, because the copies below bring six characters each and no terminator.
        ldb_crosscurrency_info c{};
        c.cc_token = 1001;
        c.cc_token2 = 1002;
        std::memcpy(c.leg1_instrument, "FUTCUR", 6);
        std::memcpy(c.leg1_symbol, "EURINR", 6);
        std::memcpy(c.leg2_instrument, "FUTCUR", 6);
        std::memcpy(c.leg2_symbol, "USDINR", 6);
        std::memcpy(c.cc_symbol, "EURUSD", 6);
        // The definition is stored before the message that refers to it by its two tokens.
        ASSERT_EQ(Add(-1, REC_COM_CROSSCURRENCY, c), 0);
        Grid().SelectRow(3);
        std::vector<MW_PAIR_ITEM> items{{1001, 1002, 0}};
        // The list is passed by address, which works because SendMessage returns before items goes
        // out of scope; a posted message would find it gone.
        View().SendMessage(WM_MW_ADD_CROSS_CURRENCY, 0, reinterpret_cast<LPARAM>(&items));
        ASSERT_EQ(View().GetRowType(3), kMwCross);
        // Selected again so that the tests start on the pair whatever adding it did to the current
        // row.
        Grid().SelectRow(3);
    }
    // Writes the price into the row and asks for side 1 and request kind 7. The result is checked
    // with EXPECT because an ASSERT cannot be used in a function that returns a value.
    OT_INIT_INFO Selection(const char* sellPrice) {
        Grid().SetCellText(3, kSellPrice, sellPrice, 0);
        OT_INIT_INFO info{};
        info.side = 1;
        info.requestKind = 7;
        EXPECT_EQ(View().GetSelection(&info), 1);
        return info;
    }
};

TEST_F(CrossOfferTest, ACrossCurrencyRowPresetsTheDefaultLot) {
    // The first quantity is the lot itself, the second its value at the sell price: 1000 x 1.0835
    // = 1083.5 gives 1084, and 1000 x 1.0834 = 1083.4 gives 1083. 999999999 x 5 is held at
    // 999999999. Without a price only the second quantity keeps its placeholder text; with the
    // option off all four fields do.
    const struct {
        const char* name;
        int on;
        const char* lot;
        const char* price;
        const char* quantity;
        const char* quantity2;
        const char* shownPrice;
    } cases[] = {
        {"option off", 0, "1000", "1.0838", "ORD QTY", "ORD QTY", "ORD PRC"},
        {"the lot's value rounded half up", 1, "1000", "1.0835", "1000", "1084", "MARKET"},
        {"rounded down", 1, "1000", "1.0834", "1000", "1083", "MARKET"},
        {"capped", 1, "999999999", "5.0000", "999999999", "999999999", "MARKET"},
        {"no price gives no value", 1, "1000", "", "1000", "ORD QTY", "MARKET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_CrossCcyDefOn = c.on;
        g_CrossCcyQty = c.lot;
        // Cleared each time so that the check at the end shows this very call setting it, with the
        // option off too.
        CMarketWatch::GetShared().offeredMultiLeg = 0;
        const OT_INIT_INFO info = Selection(c.price);
        EXPECT_STREQ(info.quantity, c.quantity);
        EXPECT_STREQ(info.quantity2, c.quantity2);
        EXPECT_STREQ(info.price, c.shownPrice);
        EXPECT_STREQ(info.price2, c.shownPrice);
        EXPECT_STREQ(info.symbol, "EURINR");
        EXPECT_STREQ(info.symbol2, "USDINR");
        // A cross-currency row reports source 1, where the single contract offered to the
        // multi-leg entry reports 2.
        EXPECT_EQ(info.source, 1);
        EXPECT_EQ(CMarketWatch::GetShared().offeredMultiLeg, 1);
    }
}

}  // namespace
