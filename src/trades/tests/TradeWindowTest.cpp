// The trade window in its frame on a headless screen: the status rows, the
// error focus, the numbers the lists hand it, fetching and showing a trade,
// validating, the confirm key, the requests sent and the host's replies.
#include <gtest/gtest.h>

#include <algorithm>

#include "TradeWindowsFixture.h"
#include "app/ShellMenus.h"
#include "common/CommandIds.h"
#include "common/OrderEntrySettings.h"
#include "orderentry/IClientMasterUpdt.h"
#include "trades/CTradeWindow.h"

namespace {

using namespace tradetest;
using TW = CTradeWindow;

// Each test starts with an open trade window and three stored trades: 701 has both sides, 702 only
// side 1 (buy) and 703 only side 2 (sell). The window's outside calls, such as the user right
// check and the Yes/No question, go through static hooks that SetUp points at this fixture.
class TradeWindowTest : public TradeWindowsTest {
protected:
    void SetUp() override {
        TradeWindowsTest::SetUp();
        TW::ObjectLink() = link.get();
        TW::UserRight() = [](int) { return 1; };
        TW::AskQuestion() = [this](const std::string& q) {
            questions.push_back(q);
            return answer;
        };
        session.GetMarketSession(1).m_UserType = 0;
        // AddTradeSide gives a PAN to ACC1 alone, so ACC2 on the sell side of 701 also serves as
        // the account without a PAN. The quantity of each side is the default 10.
        AddTradeSide(701, 1, "DEM01", "ACC1");
        AddTradeSide(701, 2, "DEM01", "ACC2");
        AddTradeSide(702, 1, "DEM01", "ACC1");
        AddTradeSide(703, 2, "DEM01", "ACC1");
        tradeFrame = OpenView(RUNTIME_CLASS(CTradeWindow), kKindTradeWindow, CRect(0, 416, 1024, 511));
        ASSERT_NE(tradeFrame, nullptr);
        // The cast gives null if the frame made a view of another class. A fatal failure in SetUp
        // skips the test body, but TearDown still runs.
        tw = dynamic_cast<TW*>(tradeFrame->GetView());
        ASSERT_NE(tw, nullptr);
    }
    void TearDown() override {
        // The hooks are static and outlast the window, so the link must not keep pointing at this
        // test's object.
        TW::ObjectLink() = nullptr;
        TW::UserRight() = [](int kind) { return CUtility::HasUserRight(kind); };
        TradeWindowsTest::TearDown();
    }

    // Posts a request as another window would and waits for the trade window to take it. Number 0
    // opens the entry with its hint; lookUp 1 also fetches the trade without an Enter. The helper
    // returns void because the ASSERT macros need that.
    void Ask(int16_t kind, int32_t number, int32_t lookUp = 0, int16_t source = 0) {
        OT_INIT_INFO r{};
        r.requestKind = kind;
        r.tradeNumber = number;
        r.source = source;
        r.market = 1;
        r.listFlag = lookUp;
        ASSERT_EQ(session.GetUtility().PostPooledMessage(tw, WM_VIEW_REQUEST, 0, &r, sizeof r), 1);
        // From the second request on, both conditions can hold before the new message is handled.
        // The PumpPending that follows then carries it through, so it must stay.
        ASSERT_TRUE(PumpUntil([&] { return tw->GetRequest() != nullptr && tradeFrame->IsWindowVisible(); }));
        PumpPending();
    }
    // Asks and fetches at once, then waits for the trade to show.
    void Shown(int16_t kind, int32_t number) {
        Ask(kind, number, 1);
        ASSERT_TRUE(PumpUntil([&] { return tw->GetDetailsShown() == 1; }));
        PumpPending();
    }
    // Joins the two status labels, so an empty one leaves its side blank: " | Press Enter to Get
    // Trade Details." means label 3 has no text.
    std::string StatusLine() const { return tw->LabelText(3) + " | " + tw->LabelText(4); }
    // Picks the recorded requests with this code, in the order they were sent. The tests look for
    // 5440 after a cancellation and 5445 after a modification.
    std::vector<std::vector<uint8_t>> Sent(int16_t code) {
        std::vector<std::vector<uint8_t>> out;
        for (auto& r : Requests())
            if (Code(r) == code) out.push_back(r);
        return out;
    }
    // Sets the text directly and then moves the focus there, so the field's own key handling is
    // not exercised by the text itself.
    void TypeInto(int field, const std::string& text) {
        tw->SetFieldText(field, text);
        tw->GetCtrl(field)->SetFocus();
        PumpPending();
    }
    // Delivers a 200-byte host message with its text at byte 54, which leaves room for 146
    // characters. The width is the text's own length, so nothing is padded: a text of 32
    // characters fills bytes 54 to 85 and the rest stay zero.
    void Reply(int16_t code, const char* text = "") {
        Msg m(code, 200);
        m.Text(54, text, std::strlen(text));
        Deliver(tw, WM_HOST_DATA, 1, m.bytes);
    }

    CMDIChild* tradeFrame = nullptr;
    TW* tw = nullptr;
    std::vector<std::string> questions;
    // The reply to each question the window asks; false stands for No.
    bool answer = false;
};

// Each case is reached through the window's own steps instead of by setting its mode, so the test
// covers the path as well as the two labels.
TEST_F(TradeWindowTest, StatusRows) {
    struct Case {
        int16_t kind;
        // The details value is an input too: 1 makes the loop fetch trade 701 first, 0 leaves the
        // window at the number entry.
        int mode, details;
        const char* line;
    };
    const Case cases[] = {
        {1, TW::kWaiting, 1, "TRADE MODIFICATION | Press Enter to Validate."},
        {2, TW::kWaiting, 1, "TRADE CANCELLATION | Press Enter to Validate."},
        {1, TW::kWaiting, 0, " | Press Enter to Get Trade Details."},
        {1, TW::kConfirming, 1, "TRADE MODIFICATION | Press Confirm to Confirm."},
        {2, TW::kConfirming, 1, "TRADE CANCELLATION | Press Confirm to Confirm."},
        {2, TW::kComplete, 1, "Trade Complete... | "},
        {1, TW::kComplete, 1, "Trade Complete... | "},
    };
    Ask(1, 0);
    EXPECT_EQ(tw->FieldText(TW::kTradeNumber), "TRADE NUMBER");
    EXPECT_EQ(tw->LabelText(0), "Trade Modification");
    for (const Case& c : cases) {
        // A new request must bring the window back to waiting with no details, whatever the last
        // case left behind. The third case relies on this, because a trade was on show just before
        // it.
        Ask(c.kind, 0);
        // The mode and details as the window's steps leave them.
        if (c.details) {
            tw->SetFieldText(TW::kTradeNumber, "701");
            tw->OnDefaultAction();
            ASSERT_TRUE(PumpUntil([&] { return tw->GetDetailsShown() == 1; }));
            PumpPending();
        }
        if (c.mode == TW::kConfirming || c.mode == TW::kSending || c.mode == TW::kComplete) {
            if (c.kind == 1) {
                // The stored quantity is 10. Without a changed value validation would stop with
                // the "has not changed" error and never reach the confirming mode.
                tw->SetFieldText(TW::kQuantity, "4");
                tw->ValidateModification();
            } else {
                tw->PrepareCancellation();
            }
            // Complete is reached by way of confirming, so this runs after the validation step
            // above.
            if (c.mode == TW::kComplete) tw->ConfirmAndSend(true);
        }
        EXPECT_EQ(tw->GetMode(), c.mode) << c.kind << "/" << c.mode;
        EXPECT_EQ(StatusLine(), c.line) << c.kind << "/" << c.mode << "/" << c.details;
    }
}

// Checks which field gets the focus for an error number. The last case, 12345, stands for a number
// with no field of its own and lands on the quantity.
TEST_F(TradeWindowTest, ErrorFieldFocus) {
    Shown(1, 701);
    struct Case {
        int error, field;
    };
    // Field 16 and 22 are hidden and off in a modification: the quantity instead.
    const Case cases[] = {{82, TW::kQuantity}, {86, TW::kQuantity}, {96, TW::kQuantity}, {89, TW::kBuyAccount},
                          {90, TW::kSellAccount}, {91, TW::kTradeNumber}, {12345, TW::kQuantity}};
    for (const Case& c : cases) {
        tw->ShowError("error", c.error);
        PumpPending();
        EXPECT_EQ(CWnd::GetFocus(), tw->GetCtrl(c.field)) << c.error;
        // The error text in label 5 takes the place of the status text in label 3; the two never
        // show together here.
        EXPECT_TRUE(tw->LabelShown(5));
        EXPECT_FALSE(tw->LabelShown(3));
    }
    // The trade number field takes the focus while the entry shows.
    Ask(2, 0);
    // No trade has been fetched at this point, so the trade number is the field to correct.
    tw->ShowError("error", 93);
    EXPECT_EQ(CWnd::GetFocus(), tw->GetCtrl(TW::kTradeNumber));
}

// In these messages the first parameter is a key code and the second the trade number selected in
// the list. The same rules are tried for both messages, one from each kind of sender.
TEST_F(TradeWindowTest, NumbersFromTheLists) {
    Ask(2, 0);
    // A digit replaces the hint and the dealer types on.
    tw->SendMessage(WM_TRADE_NUMBER_KEY, '7', 0);
    EXPECT_EQ(tw->FieldText(TW::kTradeNumber), "7");
    EXPECT_EQ(CWnd::GetFocus(), tw->GetCtrl(TW::kTradeNumber));
    // The list's paging keys bring its selected trade.
    tw->SendMessage(WM_TRADE_NUMBER_KEY, 40, 702);
    EXPECT_EQ(tw->FieldText(TW::kTradeNumber), "702");
    tw->SendMessage(WM_TRADE_NUMBER_KEY, 37, 999);  // Left: nothing
    EXPECT_EQ(tw->FieldText(TW::kTradeNumber), "702");
    // Key 38 is the Up arrow and 40 above is Down. Both copy the number that comes with them,
    // replacing what the field held.
    tw->SendMessage(WM_TRADE_LOG_NOTIFY, 38, 703);
    EXPECT_EQ(tw->FieldText(TW::kTradeNumber), "703");
    // A letter is no part of a trade number: it empties the field, and the number has to be set
    // again before Enter can fetch.
    tw->SendMessage(WM_TRADE_LOG_NOTIFY, 'A', 0);
    EXPECT_EQ(tw->FieldText(TW::kTradeNumber), "");
    // Enter from the log fetches the trade.
    tw->SetFieldText(TW::kTradeNumber, "703");
    tw->SendMessage(WM_TRADE_LOG_NOTIFY, VK_RETURN, 0);
    ASSERT_TRUE(PumpUntil([&] { return tw->GetDetailsShown() == 1; }));
}

// With source 16 the request only hands over its number: the window stays in modification (kind 1)
// although the request says 2. With source 0 the new kind is taken as well.
TEST_F(TradeWindowTest, InquiryKeepsTheKind) {
    Ask(1, 701);
    Ask(2, 702, 0, 16);
    EXPECT_EQ(tw->GetRequest()->requestKind, 1);
    EXPECT_EQ(tw->FieldText(TW::kTradeNumber), "702");
    Ask(2, 703, 0, 0);
    EXPECT_EQ(tw->GetRequest()->requestKind, 2);
}

TEST_F(TradeWindowTest, SidesShown) {
    Shown(2, 702);  // the buy side only
    EXPECT_EQ(tw->FieldText(TW::kBuyMarker), "BUY");
    // A side the trade lacks keeps the short marker "S", while its account and member stay empty.
    // The side that is present shows the full word "BUY".
    EXPECT_EQ(tw->FieldText(TW::kSellMarker), "S");
    EXPECT_EQ(tw->FieldText(TW::kBuyAccount), "ACC1");
    EXPECT_EQ(tw->FieldText(TW::kBuyMember), "DEM01");
    EXPECT_EQ(tw->FieldText(TW::kSellAccount), "");
    EXPECT_EQ(tw->FieldText(TW::kSellMember), "");
    EXPECT_EQ(tw->FieldText(TW::kExpiry), kExpiry);
    EXPECT_EQ(tw->FieldText(TW::kBookType), "N");
    EXPECT_FALSE(tw->FieldEnabled(TW::kQuantity));  // a cancellation is read-only
    Shown(2, 703);  // the sell side only
    // This also shows that the buy account left by 702 is cleared when a trade without a buy side
    // follows.
    EXPECT_EQ(tw->FieldText(TW::kBuyAccount), "");
    EXPECT_EQ(tw->FieldText(TW::kSellAccount), "ACC1");
    Shown(1, 701);  // both
    EXPECT_EQ(tw->FieldText(TW::kBuyAccount), "ACC1");
    EXPECT_EQ(tw->FieldText(TW::kSellAccount), "ACC2");
    EXPECT_TRUE(tw->FieldEnabled(TW::kQuantity));
    EXPECT_TRUE(tw->FieldEnabled(TW::kBuyAccount));
    EXPECT_FALSE(tw->FieldShown(TW::kBuyParticipant));
    // The quantity is where a modification starts, so it has the focus as soon as the trade shows.
    EXPECT_EQ(CWnd::GetFocus(), tw->GetCtrl(TW::kQuantity));
}

// The account of trade 704 equals its broker code, DEM01. Such an account is locked even in a
// modification, where ACC1 in the test above can be edited.
TEST_F(TradeWindowTest, OwnAccountIsLocked) {
    AddTradeSide(704, 1, "DEM01", "DEM01", "DEM01");
    Shown(1, 704);
    EXPECT_FALSE(tw->FieldEnabled(TW::kBuyAccount));
    EXPECT_TRUE(tw->AccountLocked(1));
}

// The keypad Enter has two meanings in turn: the first press fetches the trade, the second
// validates it. Only the right Ctrl then sends the request.
TEST_F(TradeWindowTest, CancellationEndToEnd) {
    // No look-up is asked for, so the number is filled in but the details wait for the first
    // Enter.
    Ask(2, 701);
    KeypadEnter();
    ASSERT_TRUE(PumpUntil([&] { return tw->GetDetailsShown() == 1; }));
    PumpPending();
    EXPECT_EQ(StatusLine(), "TRADE CANCELLATION | Press Enter to Validate.");
    tw->SetFocus();
    KeypadEnter();
    EXPECT_EQ(tw->GetMode(), TW::kConfirming);
    EXPECT_EQ(StatusLine(), "TRADE CANCELLATION | Press Confirm to Confirm.");
    Key(VK_CONTROL, 0);  // the left Ctrl never confirms
    EXPECT_TRUE(Sent(5440).empty());
    RightCtrl();
    ASSERT_EQ(Sent(5440).size(), 1u);
    // The trade number sits at byte 72 of the request, high byte first.
    EXPECT_EQ(Be32(Sent(5440)[0], 72), 701);
    // The window counts the trade as complete once the request has gone out; the host's reply
    // comes only afterwards.
    EXPECT_EQ(StatusLine(), "Trade Complete... | ");
    Reply(5441, "Trade cancellation request sent.");
    EXPECT_EQ(tw->GetLastReplyText().empty(), false);
    Key('5');  // ignored in mode 6
    EXPECT_EQ(tw->GetMode(), TW::kComplete);
}

TEST_F(TradeWindowTest, ModificationEndToEnd) {
    Shown(1, 701);
    TypeInto(TW::kQuantity, "4");
    KeypadEnter();
    EXPECT_EQ(tw->GetMode(), TW::kConfirming);
    EXPECT_EQ(StatusLine(), "TRADE MODIFICATION | Press Confirm to Confirm.");
    RightCtrl();
    const auto sent = Sent(5445);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries both quantities: the new one, 4, at byte 86 and the stored one, 10, at
    // byte 76.
    EXPECT_EQ(Be32(sent[0], 86), 4);
    EXPECT_EQ(Be32(sent[0], 76), 10);
    EXPECT_EQ(tw->GetMode(), TW::kComplete);
}

// Two ways for validation to fail: nothing changed, and an account without a PAN. In either case
// the mode is the error one and no request leaves the window.
TEST_F(TradeWindowTest, ValidationErrorsAndThePanRules) {
    Shown(1, 701);
    // Nothing changed.
    KeypadEnter();
    EXPECT_EQ(tw->GetMode(), TW::kErrorShown);
    EXPECT_EQ(tw->LabelText(5), "Trade information has not changed, MOD TRADE will not be requested.");
    EXPECT_TRUE(tw->FieldEnabled(TW::kQuantity));  // the enable states are back
    // The next key puts the status line back, editing.
    tw->GetCtrl(TW::kQuantity)->SetFocus();
    // The Right arrow changes no text, yet it is enough to end the error and return to editing.
    Key(VK_RIGHT);
    EXPECT_EQ(tw->GetMode(), TW::kEditing);
    EXPECT_EQ(StatusLine(), "Editing... | Press Enter to Validate.");
    EXPECT_FALSE(tw->LabelShown(5));
    // An account without a PAN.
    Shown(1, 701);
    tw->SetFieldText(TW::kQuantity, "4");
    // ACC2 was stored with an empty PAN. The changed quantity gets the check past the "has not
    // changed" error.
    tw->SetFieldText(TW::kBuyAccount, "ACC2");
    tw->ValidateModification();
    EXPECT_EQ(tw->GetMode(), TW::kErrorShown);
    EXPECT_EQ(tw->LabelText(5), "PAN ID is not associated with Account Number");
    EXPECT_EQ(CWnd::GetFocus(), tw->GetCtrl(TW::kBuyAccount));
    EXPECT_TRUE(Sent(5445).empty());
}

TEST_F(TradeWindowTest, ClientMasterQuestion) {
    Shown(1, 701);
    g_ClientAcWarning[1] = 1;
    int made = 0;
    // Counts the calls and returns no dialog, so nothing opens. The lambda holds a reference to
    // the local counter and must be removed before the test returns.
    ClientMasterMaker() = [&made]() -> std::unique_ptr<IClientMasterUpdt> {
        ++made;
        return nullptr;
    };
    tw->SetFieldText(TW::kBuyAccount, "NEWACC");
    // No: the question's text shows as an error and the check goes on.
    answer = false;
    // The last argument 1 turns the question on. With 0, further down, the answer counts as No
    // without asking.
    tw->CheckClientInMaster(TW::kBuyAccount, 1);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(tw->LabelText(5), questions[0]);
    EXPECT_EQ(made, 0);
    // Yes: the client master dialog is asked for.
    tw->SetFieldText(TW::kBuyAccount, "NEWACC2");
    answer = true;
    tw->CheckClientInMaster(TW::kBuyAccount, 1);
    EXPECT_EQ(made, 1);
    // Without the warning the answer is No, unasked.
    tw->SetFieldText(TW::kBuyAccount, "NEWACC3");
    tw->CheckClientInMaster(TW::kBuyAccount, 0);
    // Still two questions, one from the No and one from the Yes; the third check added none.
    EXPECT_EQ(questions.size(), 2u);
    ClientMasterMaker() = nullptr;
    g_ClientAcWarning[1] = 0;
    // Tab out of the hint "ACCOUNT".
    tw->SetFieldText(TW::kBuyAccount, "ACCOUNT");
    tw->GetCtrl(TW::kBuyAccount)->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(tw->LabelText(5), "Account no must be Entered.");
}

// A reply is shown beside the completed status while the frame is visible. Once the frame is
// hidden, a later reply must leave the last text alone.
TEST_F(TradeWindowTest, RepliesAndHiddenWindow) {
    Shown(1, 701);
    TypeInto(TW::kQuantity, "4");
    KeypadEnter();
    RightCtrl();
    ASSERT_EQ(tw->GetMode(), TW::kComplete);
    // This reply carries no text of its own, yet the window must still have something to show for
    // it.
    Reply(5446);
    ASSERT_FALSE(tw->GetLastReplyText().empty());
    EXPECT_EQ(tw->LabelText(4), tw->GetLastReplyText());  // shown beside "Trade Complete..."
    EXPECT_EQ(tw->LabelText(3), "Trade Complete...");
    const std::string kept = tw->GetLastReplyText();
    tradeFrame->ShowWindow(SW_HIDE);
    PumpPending();
    Reply(5441);
    EXPECT_EQ(tw->GetLastReplyText(), kept);  // dropped while hidden
}

// The accelerator table and the command are checked separately: first that the keypad keys map to
// the right commands, then what the command does when sent straight to the window.
TEST_F(TradeWindowTest, KeypadSlashResetsTheFocusedField) {
    const auto& keys = shell::GetLoggedOnKeys();
    const bool slash = std::any_of(keys.begin(), keys.end(), [](const ACCEL& a) {
        return a.key == VK_DIVIDE && a.cmd == ID_ORDER_TOGGLE_MARKET_PRICE;
    });
    const bool star = std::any_of(keys.begin(), keys.end(), [](const ACCEL& a) {
        return a.key == VK_MULTIPLY && a.cmd == ID_ORDER_RESET_ROW;
    });
    EXPECT_TRUE(slash);
    EXPECT_TRUE(star);
    Shown(1, 701);
    TypeInto(TW::kQuantity, "4");
    tw->SendMessage(WM_COMMAND, ID_ORDER_TOGGLE_MARKET_PRICE, 0);
    // The typed 4 gives way to the field's hint, not to the stored quantity 10.
    EXPECT_EQ(tw->FieldText(TW::kQuantity), "ORD QTY");
    // Backspace in an emptied trade number puts its hint back.
    Ask(1, 0);
    tw->SetFieldText(TW::kTradeNumber, "");
    tw->GetCtrl(TW::kTradeNumber)->SetFocus();
    Key(VK_BACK);
    EXPECT_EQ(tw->FieldText(TW::kTradeNumber), "TRADE NUMBER");
}

}  // namespace

namespace {

// Saves pictures of the confirming, cancellation and error states. No pixels are compared; the
// mode checks make sure that the first and last pictures show the state their names promise.
TEST_F(TradeWindowTest, Pictures) {
    Shown(1, 701);
    TypeInto(TW::kQuantity, "4");
    KeypadEnter();
    ASSERT_EQ(tw->GetMode(), TW::kConfirming);
    SaveFrame(tradeFrame, "trade_window_modify.png");
    Shown(2, 702);
    SaveFrame(tradeFrame, "trade_window_cancel.png");
    Shown(1, 701);
    // Showing the trade again has put the stored quantity back, so the earlier 4 does not count as
    // a change.
    KeypadEnter();  // nothing changed
    ASSERT_EQ(tw->GetMode(), TW::kErrorShown);
    SaveFrame(tradeFrame, "trade_window_error.png");
}

}  // namespace
