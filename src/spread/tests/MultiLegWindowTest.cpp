// The multi-leg window driven as a dealer drives it: requests fill its legs,
// Enter validates and sends, and what reaches the host is read back.
#include "MultiLegFixture.h"

#include <cstring>
#include <functional>
#include <vector>

namespace mltest {
namespace {

TEST_F(MultiLegTest, SpreadRowOpensBuySpreadAndSends2100) {
    OpenOn(SpreadRow(1));
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "BSP");
    EXPECT_EQ(window->ControlText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->ControlText(ML_LEG2_SYMBOL), "USDINR") << window->ControlText(ML_LEG2_INSTRUMENT) << "/" << window->GetLastRequestLeg();
    EXPECT_EQ(window->ControlText(ML_LEG2_EXPIRY), kFarExpiry);
    // In a buy spread the first leg is sold and the second bought, so "BSP" goes with SELL on leg
    // 1 and BUY on leg 2.
    EXPECT_EQ(window->ControlText(FLD_BUY_SELL), "SELL");
    EXPECT_EQ(window->ControlText(ML_LEG2_SIDE), "BUY");
    EXPECT_EQ(window->GetLegColours().background, 0x980606u);
    EXPECT_EQ(Status(), "MULTILEG ORDER ENTRY | Press Enter to Validate the Order.");
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "0.0125");
    Save("multileg_bsp.png");
    Validate();
    const auto sent = Sent();
    // This has to be an ASSERT, because the next line indexes sent[0]. The streamed texts show
    // what the window refused if nothing went out.
    ASSERT_EQ(sent.size(), 1u) << Message() << " / " << Status() << " state " << window->GetEntryState();
    EXPECT_EQ(Code(sent[0]), 2100);
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    EXPECT_EQ(window->LabelText(0), "MULTILEG Order Complete...");
}

}  // namespace
}  // namespace mltest

namespace mltest {
namespace {

// A delivered buy spread of 10 at 0.0125, as a modification or cancellation hands it over.
SPREAD_ENTRY DeliveredSpread() {
    // Zero-initialising leaves every field not set below at 0, including the price of the second
    // leg. Both legs share one contract description and differ in expiry and side.
    SPREAD_ENTRY e{};
    for (int leg = 0; leg < 2; ++leg) {
        Put(e.legs[leg].instrument_name, "FUTCUR");
        Put(e.legs[leg].symbol, "USDINR");
        // A futures leg carries strike -1 and option type "XX" in place of real option terms.
        e.legs[leg].strike = -1;
        Put(e.legs[leg].option_type, "XX");
        e.legs[leg].quantity = 10;
        e.legs[leg].flag_letter_1 = 'O';
        e.legs[leg].flag_letter_2 = 'U';
    }
    e.legs[0].expiry = ExpiryTime(kExpiry);
    e.legs[1].expiry = ExpiryTime(kFarExpiry);
    // Side 2 is sell and side 1 is buy, which is the leg pattern of a buy spread.
    e.legs[0].side = 2;
    e.legs[1].side = 1;
    // A spread has a single price, the difference between its legs, and it travels in the first
    // leg.
    Put(e.legs[0].price, "0.0125");
    e.kind = 0;
    e.client = 2;
    Put(e.participant, "DEM01");
    Put(e.pan, "ABCDE1234F");
    e.order_number = 1200000000123.0;
    return e;
}

TEST_F(MultiLegTest, TwoLegTypedInFullSends2102) {
    OpenOn(Request(1));
    // The request filled leg 1 alone. Choosing "2L" opens the second leg's fields, so the type has
    // to be chosen before anything is typed into them.
    ChooseType("2L");
    EXPECT_EQ(window->GetLegColours().background, 0xE1E116u);
    EXPECT_TRUE(window->ControlEnabled(ML_LEG2_QUANTITY));
    Type(ML_LEG2_SYMBOL, "USDINR");
    Type(ML_LEG2_EXPIRY, kFarExpiry);
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80.0000");
    Type(ML_LEG2_QUANTITY, "10");
    Type(ML_LEG2_PRICE, "80.5000");
    Save("multileg_2l.png");
    Validate();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << Message();
    EXPECT_EQ(Code(sent[0]), 2102);
    // The whole 2102 request is 480 bytes long, so a change to its layout shows up here even if
    // the code stays the same.
    EXPECT_EQ(sent[0].size(), 480u);
    // The remembered client details follow the order sent.
    EXPECT_EQ(g_ClientDetail[1].pro_cli, 1);
}

TEST_F(MultiLegTest, ConfirmationOnSendsOnTheRightCtrlOnly) {
    // With this switch on, Enter validates the order but stops at kWaitingConfirm instead of
    // sending it.
    session.m_Switches[kSwitchWarningCheck] = 1;
    OpenOn(SpreadRow(2));
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "SSP");
    EXPECT_EQ(window->GetLegColours().background, 0x042DB2u);
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "0.0100");
    Save("multileg_ssp.png");
    Validate();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm) << Message();
    EXPECT_EQ(Status(), "MULTILEG ORDER ENTRY | Press Confirm to Confirm the Order.");
    // The confirming key goes to the window itself, so the focus is taken off the entry fields
    // first.
    window->SetFocus();
    // The second argument tells the Ctrl keys apart: 0 is the left one and must send nothing, 1 is
    // the right one and sends the order.
    Key(VK_CONTROL, 0);
    EXPECT_TRUE(Sent().empty());
    Key(VK_CONTROL, 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << Message();
    EXPECT_EQ(Code(sent[0]), 2100);
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    // A sent order takes Esc alone: back to entry.
    Type(FLD_QUANTITY, "5");
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
}

// Each refusal the window makes or passes on: its text and the control that takes the focus.
TEST_F(MultiLegTest, RefusalsShowTheirTextAndFocusTheirField) {
    struct Case {
        const char* name;
        std::function<void(CMultiLegOrderWindow&)> arrange;
        std::string message;
        int focus;
    };
    // Each arrange function spoils one thing in an otherwise valid buy spread, so the message and
    // focus can only come from that one change.
    const Case cases[] = {
        {"quantity with a letter", [](CMultiLegOrderWindow& w) { w.SetControlText(FLD_QUANTITY, "12A"); },
         "Quantity Entered is Invalid", FLD_QUANTITY},
        {"PRO without PRO PAN", [](CMultiLegOrderWindow&) { g_ProPan.clear(); }, "PAN ID is not associated with Account Number",
         FLD_PRO_CLI},
        {"client without PAN",
         [](CMultiLegOrderWindow& w) {
             w.SetControlText(FLD_PRO_CLI, "CLI");
             // The participant fields follow the PRO/CLI choice, so they are refreshed after "CLI"
             // is set and before the account and participant are filled in.
             w.ShowParticipantFields();
             w.SetControlText(FLD_ACCOUNT, "ACC2");
             w.SetControlText(FLD_PARTICIPANT, "PART01");
         },
         "PAN ID is not associated with Account Number", FLD_ACCOUNT},
        {"debarred client",
         [](CMultiLegOrderWindow& w) {
             w.SetControlText(FLD_PRO_CLI, "CLI");
             w.ShowParticipantFields();
             w.SetControlText(FLD_ACCOUNT, "BADACC");
             w.SetControlText(FLD_PARTICIPANT, "PART01");
         },
         "The Account is debarred from trading", FLD_ACCOUNT},
        {"second leg expiring first",
         [](CMultiLegOrderWindow& w) {
             // The two expiries are swapped: leg 1 gets the far one and leg 2 the near one, which
             // puts the second leg first in time.
             w.SetControlText(FLD_EXPIRY, kFarExpiry);
             w.SetControlText(ML_LEG2_EXPIRY, kExpiry);
         },
         "The second leg should be of equal or later expiry", ML_LEG2_INSTRUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case clears this global, so it is restored at the top of each pass. Otherwise the
        // cases after it would be refused for the missing PAN instead of their own reason.
        g_ProPan = "ABCDE1234F";
        OpenOn(SpreadRow(1));
        Type(FLD_QUANTITY, "10");
        Type(FLD_PRICE_INT, "0.0125");
        // The form is complete and valid up to here. The change comes last so that the typing
        // above cannot overwrite it.
        c.arrange(*window);
        Validate();
        EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(window->FocusedControl(), c.focus);
        EXPECT_TRUE(Sent().empty());
        // A refusal that focuses leg 2's instrument also resets that leg, so its fields show their
        // placeholders again.
        if (c.focus == ML_LEG2_INSTRUMENT) {
            EXPECT_EQ(window->ControlText(ML_LEG2_SYMBOL), "SYMBOL");
            EXPECT_EQ(window->ControlText(ML_LEG2_EXPIRY), "DDMMMYYYY");
        }
        window->OnEscape();
        PumpPending();
    }
    // One more refusal, made just to leave the error on screen for the picture.
    g_ProPan = "ABCDE1234F";
    OpenOn(SpreadRow(1));
    window->SetControlText(FLD_QUANTITY, "12A");
    Validate();
    Save("multileg_error.png");
}

TEST_F(MultiLegTest, SameContractTwiceResetsLegTwo) {
    OpenOn(SpreadRow(1));
    ChooseType("2L");
    // Leg 2 came in with the far expiry. Giving it leg 1's expiry makes both legs the same
    // contract, as instrument and symbol already match.
    window->SetControlText(ML_LEG2_EXPIRY, kExpiry);
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80.0000");
    Type(ML_LEG2_QUANTITY, "10");
    Type(ML_LEG2_PRICE, "80.5000");
    Validate();
    EXPECT_EQ(Message(), "Contracts cannot be same ");
    EXPECT_EQ(window->FocusedControl(), ML_LEG2_INSTRUMENT);
    // The quantity and price typed above are gone as well: the reset covers the whole of leg 2,
    // not only its contract.
    EXPECT_EQ(window->ControlText(ML_LEG2_QUANTITY), "ORD QTY");
    EXPECT_EQ(window->ControlText(ML_LEG2_PRICE), "ORD PRC");
}

// A request that never reaches the connection is no order sent.
TEST_F(MultiLegTest, RequestNotPostedIsRefused) {
    // From here on posting through this link fails. The window must then show an error and must
    // not claim a completed order.
    otLink->failFrom = 0;
    OpenOn(SpreadRow(1));
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "0.0125");
    Validate();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
    EXPECT_EQ(Message(), "Order could not be sent to host.");
    EXPECT_NE(window->LabelText(0), "MULTILEG Order Complete...");
}

TEST_F(MultiLegTest, RequestsFillTheNextFreeLeg) {
    OpenOn(Request(1));
    // The type is chosen after the first request, which already holds leg 1. The next two requests
    // then land in legs 2 and 3 in the order they arrive.
    ChooseType("3L");
    OpenOn(Request(1, "EURINR"));
    OpenOn(Request(1, "USDINR", kFarExpiry));
    EXPECT_EQ(window->ControlText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->ControlText(ML_LEG2_SYMBOL), "EURINR");
    EXPECT_EQ(window->ControlText(ML_LEG3_SYMBOL), "USDINR");
    EXPECT_EQ(window->ControlText(ML_LEG3_EXPIRY), kFarExpiry);
    // With all three legs taken, a fourth request replaces the last one. Leg 3 turns from USDINR
    // to EURINR, while leg 2 keeps its near expiry.
    OpenOn(Request(1, "EURINR", kFarExpiry));
    EXPECT_EQ(window->ControlText(ML_LEG3_SYMBOL), "EURINR");
    EXPECT_EQ(window->ControlText(ML_LEG2_EXPIRY), kExpiry);
    window->OnEscape();
    PumpPending();

    // "2L": the third request replaces leg 2; a selling request brings its second quantity and price.
    OpenOn(Request(1));
    ChooseType("2L");
    OpenOn(Request(1, "EURINR"));
    // Besides the contract, this request brings two quantities. Leg 2 must show 5, the second one,
    // and not 7.
    OT_INIT_INFO sell = Request(2, "EURINR", kFarExpiry);
    Put(sell.quantity, "7");
    Put(sell.quantity2, "5");
    Put(sell.price2, "80.2500");
    OpenOn(sell);
    EXPECT_EQ(window->ControlText(ML_LEG2_EXPIRY), kFarExpiry);
    EXPECT_EQ(window->ControlText(ML_LEG2_QUANTITY), "5");
    EXPECT_EQ(window->ControlText(ML_LEG2_PRICE), "80.2500");
    // Leg 3 stays disabled in "2L", which is why the third request had to go to leg 2.
    EXPECT_FALSE(window->ControlEnabled(ML_LEG3_SYMBOL));
}

TEST_F(MultiLegTest, OptionChainOpensTwoLegWithoutSpreads) {
    // This setting is shared fixture state, so it is set before the window opens and put back at
    // the end.
    fonts.chain = 1;
    OpenOn(Request(1));
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "2L");
    auto* types = dynamic_cast<CGEdit*>(window->GetCtrl(ML_ORDER_TYPE));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->GetListCount(), 2);
    // Only the first two characters are compared, since they hold the type code. The spread types
    // BSP and SSP must be missing from the list.
    EXPECT_EQ(types->GetListEntries()[0].substr(0, 2), "2L");
    EXPECT_EQ(types->GetListEntries()[1].substr(0, 2), "3L");
    fonts.chain = 0;
}

TEST_F(MultiLegTest, CrossCurrencyRowDerivesLegTwoQuantity) {
    CMarketWatch::GetShared().offeredMultiLeg = 1;
    OT_INIT_INFO r = SpreadRow(1);
    Put(r.instrument2, "FUTCUR");
    Put(r.symbol2, "EURINR");
    Put(r.expiry2, kExpiry);
    Put(r.price2, "1.5");
    OpenOn(r);
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "2L");
    EXPECT_TRUE(window->ControlShown(ML_CROSS_PRICE));
    // The row fixes both contracts and sides, so these controls cannot be edited. The quantity of
    // leg 1 remains open to typing.
    for (int n : {0, 4, 5, 7, 36, 39, 40, 42}) EXPECT_FALSE(window->ControlEnabled(n)) << n;
    Type(FLD_QUANTITY, "10");
    window->SetControlText(ML_CROSS_PRICE, "1.5");
    Key(VK_TAB);
    // Leg 2 follows from leg 1 and the ratio: 10 x 1.5 = 15.
    EXPECT_EQ(window->ControlText(ML_LEG2_QUANTITY), "15");
    window->OnEscape();
    // The offer sits in the shared market watch, so Escape has to withdraw it, or the next request
    // would be taken for a cross-currency row.
    EXPECT_EQ(CMarketWatch::GetShared().offeredMultiLeg, 0);
}

TEST_F(MultiLegTest, CdLoggedOffRefusesAndKeepsTheForm) {
    OpenOn(SpreadRow(1));
    // Held by value on purpose: a reference would follow later changes, and the comparison below
    // would compare the legs with themselves.
    const SPREAD_ENTRY legs = window->GetRequestLegs();
    session.GetMarketSession(1).m_LoggedOn.store(0);
    // Earlier messages are dropped so that the count of one below belongs to the refused request
    // alone.
    platform::MessageBoxService::Instance().Clear();
    ASSERT_TRUE(Post(Request(1, "EURINR")));
    PumpPending();
    const auto texts = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Request Failed.     Please Log Into CD Market For this Enquiry.");
    EXPECT_EQ(std::memcmp(&legs, &window->GetRequestLegs(), sizeof legs), 0);
    EXPECT_EQ(window->ControlText(ML_LEG2_SYMBOL), "USDINR");
    // The session outlives the request, so the logon is restored once the refusal has been
    // checked.
    session.GetMarketSession(1).m_LoggedOn.store(1);
}

TEST_F(MultiLegTest, DeliveredOrderIsModifiedAndCancelled) {
    // The number handed over with the record picks the task: 3 opens it as a modification, 4 as a
    // cancellation.
    ASSERT_TRUE(PostRecord(DeliveredSpread(), 3));
    ASSERT_TRUE(PumpUntil([&] { return frame->IsWindowVisible(); }));
    PumpPending();
    EXPECT_EQ(window->GetDeliveredFlag(), 1);
    EXPECT_EQ(Status(), "ORDER MODIFICATION | Press Enter to Validate the Order.");
    EXPECT_EQ(window->ControlText(FLD_QUANTITY), "10");
    EXPECT_EQ(window->ControlText(FLD_PRICE_INT), "0.0125");
    EXPECT_FALSE(window->ControlEnabled(FLD_SYMBOL));
    // Nothing has been edited yet, so this first validation must be refused as unchanged. Raising
    // the quantity from 10 to 20 then gives the window something to send.
    Validate();
    EXPECT_EQ(Message(), "Order Information Unchanged.") << window->GetEntryState() << " " << Status() << " sent " << Sent().size();
    EXPECT_EQ(window->FocusedControl(), FLD_QUANTITY);
    Type(FLD_QUANTITY, "20");
    Validate();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << Message();
    EXPECT_EQ(Code(sent[0]), 2118);
    // The modification is removed from the host's list, so the size check after the cancellation
    // counts the cancellation alone.
    host->posted.clear();

    ASSERT_TRUE(PostRecord(DeliveredSpread(), 4));
    PumpPending();
    EXPECT_EQ(Status(), "ORDER CANCELLATION | Press Enter to Validate the Order.");
    // A cancellation takes the order as delivered, so even the quantity, which a modification
    // leaves open, is locked.
    EXPECT_FALSE(window->ControlEnabled(FLD_QUANTITY));
    window->SetFocus();
    // The cancellation goes out on the keypad's Enter, with no field to fill in first.
    KeypadEnter();
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << Message();
    EXPECT_EQ(Code(sent[0]), 2106);
}

// Every hand-over brings the window above the frames opened after it (the
// market watch among them), or the dealer sees nothing open.
TEST_F(MultiLegTest, EveryHandOverBringsTheWindowToTheFront) {
    const HWND client = ::GetParent(frame->GetSafeHwnd());
    // A second frame under the same MDI client gives the order window something to be hidden
    // behind.
    auto* other = new CMDIChild;
    ASSERT_TRUE(other->Create(nullptr, "Market Watch", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(0, 0, 1024, 600), main));
    // One entry for each way in: a new request, a modification and a cancellation.
    const std::function<void()> handOvers[] = {
        [&] { ASSERT_TRUE(Post(SpreadRow(1))); },
        [&] { ASSERT_TRUE(PostRecord(DeliveredSpread(), 3)); },
        [&] { ASSERT_TRUE(PostRecord(DeliveredSpread(), 4)); },
    };
    int n = 0;
    for (const auto& handOver : handOvers) {
        window->OnEscape();
        other->BringWindowToTop();
        // This proves that the other frame really is on top before the hand-over. Without it the
        // final check could pass although nothing was raised.
        ASSERT_EQ(::GetTopWindow(client), other->GetSafeHwnd());
        // An ASSERT inside the lambda returns from the lambda only. The visibility check that
        // follows is what stops the test if the post failed.
        handOver();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsWindowVisible(); })) << "hand-over " << n;
        PumpPending();
        EXPECT_EQ(::GetTopWindow(client), frame->GetSafeHwnd()) << "hand-over " << n;
        ++n;
    }
}

TEST_F(MultiLegTest, TreasuryBillLegShowsItsConvertedPrices) {
    // The FUTIRT instrument is what makes the leg a treasury bill and brings up the price mode
    // control, which starts at "QP".
    OpenOn(Request(1, "TB91", kExpiry, "FUTIRT"));
    ChooseType("3L");
    EXPECT_TRUE(window->ControlShown(ML_PRICE_MODE));
    EXPECT_EQ(window->ControlText(ML_PRICE_MODE), "QP");
    Type(FLD_PRICE_INT, "93.5");
    // Tab leaves the price field and triggers the conversion. From a quote of 93.5 the labels show
    // quote, yield and value; the value agrees with 100 - 6.5 / 4 = 98.375.
    Key(VK_TAB);
    EXPECT_EQ(window->LabelText(15), "93.5000");
    EXPECT_EQ(window->LabelText(16), "6.6255");
    EXPECT_EQ(window->LabelText(17), "98.3750");
    Save("multileg_3l_futirt.png");
}

// A reply shorter than its code's layout is never read.
TEST_F(MultiLegTest, ShortReplyIsReleasedUnread) {
    OpenOn(SpreadRow(1));
    std::vector<uint8_t> reply(40, 0);
    const int16_t code = 1723;
    // The message code sits in the two bytes at offset 10. The reply is therefore long enough to
    // be recognised as 1723, but at 40 bytes too short for that code's layout.
    std::memcpy(&reply[10], &code, 2);
    ASSERT_EQ(session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, 1, reply.data(), reply.size()), 1);
    PumpPending();
    EXPECT_EQ(Message(), "Communications has failed - Call Support");
    // The flag would be 1 had the reply been taken as a delivered order, as it is after a record
    // is handed over.
    EXPECT_EQ(window->GetDeliveredFlag(), 0);
}

}  // namespace
}  // namespace mltest
