// The order window: the row as built, the colours, the entry of a request,
// typed orders validated by keypad Enter and sent by the confirm key, the
// refusals with their messages and fields, the rights and the parked order.
#include "OrderWindowFixture.h"

namespace {

using namespace owtest;

TEST_F(OrderWindowTest, RowIsBuiltAtItsPlacesWithItsKindsAndLimits) {
    // S = 1024 / 800 = 1.28; the first line's gaps narrowed to end it inside
    // the window, its boxes as wide as at that scale.
    struct Row {
        int field;
        int kind;
        RECT place;
        int limit;
    };
    const Row rows[] = {
        {FLD_BUY_SELL, CGEdit::kPickList, {1, 5, 33, 18}, -1},
        {FLD_BOOK_TYPE, CGEdit::kPickList, {34, 5, 60, 18}, -1},
        {FLD_SYMBOL, CGEdit::kFree, {231, 5, 346, 18}, 10},
        {FLD_QUANTITY, CGEdit::kDigits, {575, 5, 639, 18}, 9},
        {FLD_PRICE_INT, CGEdit::kDigits, {672, 7, 700, 20}, 3},
        {FLD_PRICE_DEC, CGEdit::kDigits, {705, 5, 770, 23}, 7},
        {FLD_ACCOUNT, CGEdit::kAlphaNumeric, {564, 23, 653, 36}, 10},
        {FLD_PARTICIPANT, CGEdit::kPickList, {669, 23, 752, 36}, 12},
        {FLD_ORDER_NO, CGEdit::kDigits, {541, 23, 771, 36}, 16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(r.field));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetKind(), r.kind);
        CRect place;
        e->GetWindowRect(&place);
        window->ScreenToClient(&place);
        EXPECT_EQ(place.left, r.place.left);
        EXPECT_EQ(place.top, r.place.top);
        EXPECT_EQ(place.right, r.place.right);
        EXPECT_EQ(place.bottom, r.place.bottom);
        if (r.limit > 0) {
            EXPECT_EQ(static_cast<int>(e->GetLimitText()), r.limit);
        }
        EXPECT_EQ(e->SendMessage(WM_GETFONT, 0, 0),
                  reinterpret_cast<LRESULT>((r.field == FLD_PRICE_DEC ? fonts.large : fonts.small).GetSafeHandle()));
    }
    // The frame cannot be resized.
    const FRAME_STATE& st = frame->GetState();
    EXPECT_EQ(st.min_width, 700);
    EXPECT_EQ(st.max_width, 700);
    EXPECT_EQ(st.min_height, 96);
    EXPECT_EQ(st.max_height, 96);
    EXPECT_EQ(window->GetWindowKind(), 20001);
}

// Where the MDI area ends, on the screen.
int AreaRight(CWnd* frame) {
    HWND area = ::GetParent(frame->GetSafeHwnd());
    RECT r{};
    ::GetClientRect(area, &r);
    POINT corner{r.right, 0};
    ::ClientToScreen(area, &corner);
    return corner.x;
}

// At the widths of the screens dealers use, every box of the row and the
// status line end inside the window as the MDI area shows it, and each box's
// text reads whole.
TEST_F(OrderWindowTest, TheRowFitsTheWindowWithEveryTextWhole) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1600, 900}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(width);
        ReopenOnAScreen(width, height);
        if (HasFatalFailure()) return;
        OpenOn(Request(2));
        const int right = AreaRight(frame);
        for (int n = 0; n < FLD_COUNT; ++n) {
            if (!window->FieldShown(n)) continue;
            SCOPED_TRACE(n);
            CWnd* c = window->GetCtrl(n);
            CRect place;
            c->GetWindowRect(&place);
            EXPECT_LE(place.right, right);
            const std::string text = window->FieldText(n);
            CRect client;
            c->GetClientRect(&client);
            const auto x = static_cast<short>(LOWORD(c->SendMessage(EM_POSFROMCHAR, text.size(), 0)));
            EXPECT_LE(x, client.right + 1) << text;  // the last letter's advance holds a blank column
        }
        CRect status;
        window->GetLabel(1)->GetWindowRect(&status);
        EXPECT_LE(status.right, right);
        Save("order_window_sell_" + std::to_string(width) + ".png");
    }
}

// A field the layout leaves empty still says what it is for: its caption is
// drawn dimmed in it, and its text stays empty (the order reads it so).
TEST_F(OrderWindowTest, AnEmptyFieldShowsItsCaptionDimmed) {
    OpenOn(Request(2));
    for (int n : {FLD_STRIKE, FLD_OPTION_TYPE, FLD_GTD_DATE, FLD_MF_AON, FLD_MF_QTY}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(window->FieldShown(n));
        EXPECT_EQ(window->FieldText(n), "");
        CWnd* c = window->GetCtrl(n);
        auto picture = platform::display::Compose(c->GetSafeHwnd());
        ASSERT_TRUE(picture);
        int drawn = 0;
        for (int y = 2; y < picture->Height() - 2; ++y)
            for (int x = 2; x < picture->Width() - 2; ++x)
                if ((picture->Pixel(x, y) & 0xFFFFFF) != 0x042DB2u) ++drawn;
        EXPECT_GT(drawn, 10);
    }
}

TEST_F(OrderWindowTest, ARequestFillsTheRowInItsSideColoursAndFocusesTheQuantity) {
    OpenOn(Request(1));
    EXPECT_EQ(window->FieldText(FLD_BUY_SELL), "BUY");
    // The side reads whole: its text fits the field, from its first letter.
    auto sideFits = [&] {
        CWnd* side = window->GetCtrl(FLD_BUY_SELL);
        const std::string text = window->FieldText(FLD_BUY_SELL);
        CRect client;
        side->GetClientRect(&client);
        const auto x = [&](size_t at) { return static_cast<short>(LOWORD(side->SendMessage(EM_POSFROMCHAR, at, 0))); };
        return x(0) >= 0 && x(text.size()) <= client.right;
    };
    EXPECT_TRUE(sideFits());
    EXPECT_EQ(window->FieldText(FLD_BOOK_TYPE), "RL");
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->FieldText(FLD_EXPIRY), kExpiry);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "ORD QTY");
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "000");
    // The placeholder cut to the symbol's four decimals.
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "0000");
    EXPECT_EQ(window->FieldText(FLD_PRO_CLI), "PRO");
    // A proprietary order: account and participant are the member's, fixed.
    EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "DEM01");
    EXPECT_FALSE(window->FieldEnabled(FLD_ACCOUNT));
    EXPECT_FALSE(window->FieldShown(FLD_ORDER_NO));
    EXPECT_EQ(FocusedField(), FLD_QUANTITY);
    EXPECT_EQ(Status(), "ORDER ENTRY | Press Enter to Validate the Order.");
    Save("order_window_buy.png");
    window->OnEscape();
    EXPECT_FALSE(frame->IsWindowVisible());
    OpenOn(Request(2));
    EXPECT_EQ(window->FieldText(FLD_BUY_SELL), "SELL");
    EXPECT_TRUE(sideFits());
    Save("order_window_sell.png");
    auto picture = platform::display::Compose(window->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Pixel(2, 60) & 0xFFFFFF, 0x042DB2u);
}

// An empty row knows no contract: its paise take seven digits until the
// dealer has typed one; from the quantity on they read in its decimals.
TEST_F(OrderWindowTest, AContractTypedIntoAnEmptyRowGivesThePaiseItsDecimals) {
    OpenOn(Request(2, ""));
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "SYMBOL");
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "0000000");
    Type(FLD_SYMBOL, "USDINR");
    window->SetFieldText(FLD_EXPIRY, kExpiry);
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    PumpPending();
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "0000");
    Save("order_window_sell_empty.png");
}

TEST_F(OrderWindowTest, WithoutTheOrderEntryRightARequestLeavesTheWindowHidden) {
    right = 0;
    ASSERT_TRUE(Post(Request(1)));
    PumpPending();
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(window->GetRequest(), nullptr);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(OrderWindowTest, TypedOrderBelowTheConfirmationQuantityGoesOnKeypadEnter) {
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "10");
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "10");
    // Paise typed short read in the contract's decimals once the field is left.
    Type(FLD_PRICE_DEC, "25");
    Type(FLD_PRICE_INT, "80");
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "2500");
    Type(FLD_PRICE_DEC, "5000");
    KeypadEnter();
    EXPECT_EQ(window->LabelText(2), "");
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    EXPECT_EQ(Status(), "Order Complete... | ");
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Code(sent[0]), 2000);
}

TEST_F(OrderWindowTest, AtTheConfirmationQuantityTheOrderWaitsForTheRightHandCtrl) {
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "500");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5");
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm);
    // The price the dealer confirms reads in the contract's four decimals.
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "5000");
    EXPECT_EQ(Status(), "ORDER ENTRY | Press Confirm to confirm the Order.");
    EXPECT_FALSE(window->FieldEnabled(FLD_QUANTITY));
    Save("order_window_confirm.png");
    // The left-hand Ctrl does not confirm; nothing has gone.
    Key(VK_CONTROL, 0);
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm);
    EXPECT_TRUE(Requests().empty());
    RightCtrl();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(window->GetOrderObject(), nullptr);
}

// A keypad Enter that sends at once wakes the interactive thread as its key
// reaches the field, before the field's notification is handled; main Enter
// (a Tab) and a window with the confirm step announce nothing.
TEST_F(OrderWindowTest, AKeypadEnterThatSendsAtOnceIsAnnouncedAsItsKeyArrives) {
    struct ExpectingLink : oetest::CountingHostLink {
        using CountingHostLink::CountingHostLink;
        int announced = 0;
        void ExpectPost() override { ++announced; }
    };
    struct Case {
        int confirmStep;  // the OrderConfirmation switch
        UINT flags;       // the key's flags: keypad Enter, main Enter
        int announced;    // before the notification
        int posts;        // after it
    };
    for (const Case c : {Case{0, 284, 1, 1}, Case{0, 28, 0, 0}, Case{1, 284, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.confirmStep << " " << c.flags);
        auto link = std::make_unique<ExpectingLink>(session, &db_);
        ExpectingLink* counting = link.get();
        otLink = std::move(link);
        helper.SetLink(otLink.get());
        session.m_Switches[kSwitchWarningCheck] = c.confirmStep;
        OpenOn(Request(1));
        Type(FLD_QUANTITY, "10");
        Type(FLD_PRICE_INT, "80");
        Type(FLD_PRICE_DEC, "5000");
        ::SendMessage(window->GetCtrl(FLD_PRICE_DEC)->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, MAKELPARAM(1, c.flags));
        EXPECT_EQ(counting->announced, c.announced);
        EXPECT_EQ(counting->posts, 0);
        PumpPending();
        EXPECT_EQ(counting->posts, c.posts);
        window->OnEscape();
        PumpPending();
    }
}

}  // namespace
