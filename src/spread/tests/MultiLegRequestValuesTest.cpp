// What a request brings besides its contracts: the IOC value, the price the
// active market watch offers for a spread or cross-currency row, the
// application's price-difference option for depth requests, and the colour
// scheme's record.
#include "MultiLegFixture.h"

#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "runtime/FeatureLinks.h"

namespace mltest {
namespace {

// A visible market watch whose selected row offers fixed prices by side.
class MultiLegValuesWatch : public CWnd, public CMarketWatchRows {
public:
    // Creating the window in the constructor means the watch already has a live handle when SetUp
    // registers it with the session.
    MultiLegValuesWatch() {
        CreateEx(0, AfxRegisterWndClass(0), "watch", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
    }
    ~MultiLegValuesWatch() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    int GetSelectedRowType() override { return 5; }
    int GetSelectedContract(CONTRACT_SELECTION&) override { return 5; }
    int32_t GetSelectedRowRecord(int32_t*) override { return 0; }
    // The two sides get different prices, so the price that lands in the order window shows which
    // side was asked for. Side 1 yields 0.0150 and any other value 0.0125.
    void GetSelectedSpreadPrice(std::string& text, int side) override { text = side == 1 ? "0.0150" : "0.0125"; }
    // The two ratios also give different leg-2 quantities for 10 on leg 1: 15 at 1.5 and 14 at
    // 1.4.
    void GetSelectedCrossPrice(std::string& text, int side) override { text = side == 1 ? "1.5" : "1.4"; }
    int GetWatchNumber() override { return 1; }
};

class MultiLegRequestValuesTest : public MultiLegTest {
protected:
    void SetUp() override {
        MultiLegTest::SetUp();
        // The base SetUp has to come first, as it prepares the session used here. A negative
        // result means the watch was not registered, and no test body runs after that.
        ASSERT_GE(session.RegisterWindow(kKindMarketWatch, &watch, ::GetCurrentThreadId(), 1), 0);
    }
    void TearDown() override {
        // The watch is a member and is destroyed only after TearDown, so it leaves the window list
        // here, before its address goes stale.
        session.g_WindowList.Unregister(kKindMarketWatch, &watch);
        // The option is a global that the cases switch on. Resetting it keeps one test's choice
        // out of the next.
        g_PriceDiffOption = 0;
        MultiLegTest::TearDown();
    }
    MultiLegValuesWatch watch;
};

TEST_F(MultiLegRequestValuesTest, TheSpreadPriceDifferenceAndImmediateOrCancelFollowTheRequest) {
    struct Case {
        const char* name;
        int16_t source;
        int priceDiffOption;
        const char* quantity;
        int32_t ioc;
        int16_t side;
        const char* price;  // of control 13
        bool iocChecked;
    };
    // Each row varies one condition around the plain spread row (source 7, a quantity, IOC value
    // 0). Where the watch price is not taken, control 13 must still show the placeholder "PRICE
    // DIFF".
    const Case cases[] = {
        {"spread row, buy", 7, 0, "5", 0, 1, "0.0150", false},
        {"spread row, sell", 7, 0, "5", 0, 2, "0.0125", false},
        {"no quantity", 7, 0, "ORD QTY", 0, 1, "PRICE DIFF", false},
        {"IOC value 2", 7, 0, "5", 2, 1, "0.0150", true},
        {"IOC value 3 leaves the difference", 7, 0, "5", 3, 1, "PRICE DIFF", true},
        {"depth, option off", 4, 0, "5", 0, 1, "PRICE DIFF", false},
        {"depth, option on", 4, 1, "5", 0, 1, "0.0150", false},
        {"depth 24, option off", 24, 0, "5", 0, 2, "PRICE DIFF", false},
    };
    for (const Case& c : cases) {
        g_PriceDiffOption = c.priceDiffOption;
        OT_INIT_INFO r = SpreadRow(c.side);
        r.source = c.source;
        r.iocValue = c.ioc;
        Put(r.quantity, c.quantity);
        // Seeding the placeholder makes the two outcomes distinct: a watch price replaces it,
        // otherwise it stays as it is.
        Put(r.price, "PRICE DIFF");
        OpenOn(r);
        EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), c.side == 2 ? "SSP" : "BSP") << c.name;
        EXPECT_EQ(window->ControlText(FLD_PRICE_INT), c.price) << c.name;
        EXPECT_EQ(window->IsChecked(ML_IOC), c.iocChecked) << c.name;
        // Escape and the pump close the request before the next one opens, so no leg or price
        // carries over between cases.
        window->OnEscape();
        PumpPending();
    }
}

TEST_F(MultiLegRequestValuesTest, ACrossCurrencyRowShowsTheWatchPriceOfItsSideAndDerivesLegTwo) {
    for (int16_t side : {1, 2}) {
        // Escape at the end of each pass sets this offer back to 0, so it is raised again for
        // every side.
        CMarketWatch::GetShared().offeredMultiLeg = 1;
        OT_INIT_INFO r = SpreadRow(side);
        Put(r.symbol2, "EURINR");
        Put(r.expiry2, kExpiry);
        Put(r.price2, "9.9");  // the request's own second price is not the row's price
        OpenOn(r);
        ASSERT_EQ(window->ControlText(ML_ORDER_TYPE), "2L");
        EXPECT_EQ(window->ControlText(ML_CROSS_PRICE), side == 1 ? "1.5" : "1.4");
        Type(FLD_QUANTITY, "10");
        // Leaving the quantity field with Tab is what makes the derived leg-2 quantity appear: 10
        // x 1.5 = 15 for side 1, 10 x 1.4 = 14 for side 2.
        Key(VK_TAB);
        EXPECT_EQ(window->ControlText(ML_LEG2_QUANTITY), side == 1 ? "15" : "14");
        window->OnEscape();
        PumpPending();
    }
}

TEST_F(MultiLegRequestValuesTest, AColourSchemeRecordRepaintsTheWindow) {
    OpenOn(SpreadRow(1));
    // The record is put in place before the message is sent. The first value, 0x203040, is the one
    // the pixel check looks for.
    window->SetColourRecord(COLOR_SPREAD_ORDER{0x203040, 0xFFFFFF, 0x000000, 0x00FFFF});
    window->SendMessage(WM_COLOURS_CHANGED, 0, 0);
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(window->GetSafeHwnd());
    ASSERT_TRUE(picture);
    // The mask drops the top byte, so just the 24 colour bits are compared. Pixel (2, 2) lies near
    // the corner, where the background is expected.
    EXPECT_EQ(picture->Pixel(2, 2) & 0xFFFFFF, 0x203040u);
}

}  // namespace
}  // namespace mltest
