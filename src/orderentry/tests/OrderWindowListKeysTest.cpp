// The keys the order lists hand to an open order window: the paging keys and
// arrows bring the list's order (or auction) number, Esc closes the window,
// and other keys, digits among them, change nothing.
#include "OrderWindowFixture.h"
#include "common/WindowMessages.h"

namespace {

using namespace owtest;

OT_INIT_INFO Cancellation() {
    OT_INIT_INFO r{};
    r.requestKind = 4;
    r.source = 8;
    r.market = 1;
    return r;
}

TEST_F(OrderWindowTest, OrderListKeysBringTheRowsNumberAndEscCloses) {
    OpenOn(Cancellation());
    ASSERT_TRUE(window->FieldShown(FLD_ORDER_NO));
    const double number = 1234567890123456.0;
    struct Case {
        UINT message;
        int key;
        const double* value;
        const char* shown;
    } cases[] = {
        {WM_ORDER_LIST_KEY, static_cast<int>(VK_DOWN), &number, "1234567890123456"},
        {WM_ORDER_LIST_KEY, '5', nullptr, ""},  // a digit types nothing
        {WM_ORDER_LOG_KEY, static_cast<int>(VK_NEXT), &number, "1234567890123456"},
        {WM_ORDER_LIST_KEY, static_cast<int>(VK_DELETE), &number, ""},  // not a list key
        {WM_ORDER_KEY, static_cast<int>(VK_UP), &number, "1234567890123456"},  // the spread orders' list
    };
    for (const Case& c : cases) {
        window->SetFieldText(FLD_ORDER_NO, "");
        EXPECT_EQ(window->SendMessage(c.message, static_cast<WPARAM>(c.key), reinterpret_cast<LPARAM>(c.value)), 1);
        EXPECT_EQ(window->FieldText(FLD_ORDER_NO), c.shown) << c.key;
    }
    window->SendMessage(WM_ORDER_LIST_KEY, VK_ESCAPE, 0);
    PumpPending();
    EXPECT_FALSE(frame->IsWindowVisible());
    // The spread orders' Esc closes it too.
    OpenOn(Cancellation());
    window->SendMessage(WM_ORDER_KEY, VK_ESCAPE, 0);
    PumpPending();
    EXPECT_FALSE(frame->IsWindowVisible());
}

TEST_F(OrderWindowTest, AuctionListKeysTakeOnlyTheArrows) {
    OpenOn(Request(1));
    window->SetFieldText(FLD_AUCTION_NO, "");
    window->SendMessage(WM_AUCTION_LIST_KEY, VK_PRIOR, 13);  // page keys are the order lists' only
    EXPECT_EQ(window->FieldText(FLD_AUCTION_NO), "");
    window->SendMessage(WM_AUCTION_LIST_KEY, VK_UP, 12);
    EXPECT_EQ(window->FieldText(FLD_AUCTION_NO), "12");
    window->SendMessage(WM_AUCTION_LIST_KEY, '7', 0);
    EXPECT_EQ(window->FieldText(FLD_AUCTION_NO), "12");
}

}  // namespace
