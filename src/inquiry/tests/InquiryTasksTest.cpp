// The inquiry task of a submission: started, kept while a reply is awaited,
// handed only its own reply; the automatic submission of DisablePrimary;
// pre-filling from the selections; the bar's disable/enable per window.
#include "InquiryFixture.h"

namespace inqtest {
namespace {

// Fixture for the submission tests. Each test first scripts the fake task through the tasks log:
// startResult and openResult set whether starting and opening the window succeed, and done = 1
// makes the task finish on start, while done = 0 leaves the window waiting for a reply.
class InquiryTasksTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        RegisterTasks({0, 1, 2, 3, 11});
    }
    // Show must come before the Set calls, since showing the window refills its fields from the
    // selection or with placeholder texts. Returns the result of the default action: 1 when the
    // submission went out, 0 when the task could not start.
    int EnterFuture(int mode = 1) {
        Show(mode);
        Set(W::kInstrument, "FUTCUR");
        Set(W::kSymbol, "USDINR");
        Set(W::kExpiry, kExpiry);
        return window->RunDefaultAction();
    }
    // Mode 0 identifies the contract by symbol, series and auction number, so neither instrument
    // nor expiry is entered.
    int EnterEquityAuction() {
        Show(0);
        Set(W::kSymbol, "INFY");
        Set(W::kSeries, "EQ");
        Set(W::kAuctionNo, "4");
        return window->RunDefaultAction();
    }
};

TEST_F(InquiryTasksTest, ATaskThatOpenedItsWindowIsDestroyedAtOnce) {
    // With done = 1 the task is created and destroyed inside the same submission, so the window
    // never enters the wait and its bar stays usable.
    tasks.done = 1;
    ASSERT_EQ(EnterFuture(), 1);
    EXPECT_EQ(tasks.created, 1);
    EXPECT_EQ(tasks.destroyed, 1);
    EXPECT_FALSE(window->IsAwaitingReply());
    EXPECT_TRUE(Enabled(W::kSymbol));
    EXPECT_EQ(Status(), "");
}

TEST_F(InquiryTasksTest, ATaskThatCannotStartShowsDataNotAvailable) {
    tasks.startResult = 0;
    EXPECT_EQ(EnterFuture(), 0);
    EXPECT_EQ(Status(), "Data not available");
    EXPECT_EQ(tasks.destroyed, 1);
    EXPECT_FALSE(window->HasTask());
    // A start failure after a user's submission sets this flag. The same failure during an
    // automatic submission leaves it 0, as the DisablePrimary test checks.
    EXPECT_EQ(window->LastSubmissionFailed(), 1);
    EXPECT_TRUE(Enabled(W::kSymbol));
}

struct AwaitedReply {
    int mode;
    int16_t code;
};

TEST_F(InquiryTasksTest, TheAwaitedReplyOfEachModeReachesTheTask) {
    const AwaitedReply kReplies[] = {{0, TC_MBO_INQUIRY_REPLY}, {1, TC_MBP_INQUIRY_REPLY},
                                     {11, TC_MBP_INQUIRY_REPLY}, {2, TC_MKT_INQUIRY_REPLY}};
    for (const AwaitedReply& r : kReplies) {
        // A fresh log per mode keeps the counts below at exactly one task. It also resets done,
        // which therefore has to be set again after it.
        tasks = TaskLog{};
        tasks.done = 0;
        const int32_t token = r.mode == 0 ? kEquityToken : r.mode == 11 ? kIrtToken : kFutToken;
        if (r.mode == 0) {
            ASSERT_EQ(EnterEquityAuction(), 1) << Status();
        } else {
            Show(r.mode);
            Set(W::kInstrument, r.mode == 11 ? "FUTIRT" : "FUTCUR");
            Set(W::kSymbol, r.mode == 11 ? "NSE91" : "USDINR");
            Set(W::kExpiry, kExpiry);
            ASSERT_EQ(window->RunDefaultAction(), 1) << Status();
        }
        ASSERT_TRUE(window->IsAwaitingReply()) << r.mode;
        EXPECT_FALSE(Enabled(W::kExpiry)) << r.mode;  // the bar waits disabled
        // Another inquiry's reply, or another contract's, leaves the wait.
        const int16_t other = r.code == TC_MBP_INQUIRY_REPLY ? TC_MBO_INQUIRY_REPLY : TC_MBP_INQUIRY_REPLY;
        // First the right token under a wrong code, then the right code under a wrong token: both
        // have to match. Deliver is true for ignored replies too, so only the wait and the reply
        // log tell whether one was taken.
        ASSERT_TRUE(Deliver(Reply(other, token)));
        ASSERT_TRUE(Deliver(Reply(r.code, token + 1)));
        EXPECT_TRUE(window->IsAwaitingReply()) << r.mode;
        EXPECT_TRUE(tasks.replies.empty()) << r.mode;
        ASSERT_TRUE(Deliver(Reply(r.code, token)));
        EXPECT_FALSE(window->IsAwaitingReply()) << r.mode;
        EXPECT_EQ(tasks.replies, std::vector<int16_t>{r.code}) << r.mode;
        EXPECT_EQ(tasks.destroyed, 1) << r.mode;
        EXPECT_TRUE(Enabled(W::kSymbol)) << r.mode;
        // Once the task has taken its reply, the fields fall back to their placeholder texts,
        // ready for the next inquiry.
        EXPECT_EQ(Text(W::kSymbol), "SYMBOL") << r.mode;
        EXPECT_EQ(Text(W::kExpiry), "DDMMMYYYY") << r.mode;
        if (r.mode == 1) {
            ASSERT_EQ(tasks.kinds.size(), 1u);
            EXPECT_EQ(tasks.kinds[0], 1);
        }
    }
}

TEST_F(InquiryTasksTest, ATaskThatCannotOpenItsWindowIsKeptButTheWaitEnds) {
    tasks.done = 0;
    // The reply is consumed but the task's window does not open: the wait ends, yet the task
    // object stays with the inquiry window and is not counted as destroyed.
    tasks.openResult = 0;
    ASSERT_EQ(EnterFuture(), 1);
    ASSERT_TRUE(Deliver(Reply(TC_MBP_INQUIRY_REPLY, kFutToken)));
    EXPECT_FALSE(window->IsAwaitingReply());
    EXPECT_TRUE(window->HasTask());
    EXPECT_EQ(tasks.destroyed, 0);
    // A new submission replaces it.
    tasks.done = 1;
    ASSERT_EQ(EnterFuture(), 1);
    // One for the kept task, destroyed when the new submission replaces it, and one for the new
    // task, which finishes on start: 1 + 1 = 2.
    EXPECT_EQ(tasks.destroyed, 2);
}

TEST_F(InquiryTasksTest, AnErrorReplyShowsTheHostTextAndALateReplyIsReleased) {
    tasks.done = 0;
    ASSERT_EQ(EnterFuture(), 1);
    // The error reply carries token 0 rather than the awaited token, and still ends the wait. Its
    // text is shown without the trailing " 0000".
    ASSERT_TRUE(Deliver(Reply(TC_MBP_INQUIRY_REPLY, 0, 16419, "Security is suspended. 0000")));
    EXPECT_EQ(Status(), "Security is suspended.");
    EXPECT_FALSE(window->IsAwaitingReply());
    EXPECT_TRUE(Enabled(W::kSymbol));
    EXPECT_EQ(Focused(), W::kInstrument);
    EXPECT_TRUE(tasks.replies.empty());
    // The correct code and token now arrive too late. With no wait open the reply must neither
    // reach the task nor overwrite the error text on the status line.
    ASSERT_TRUE(Deliver(Reply(TC_MBP_INQUIRY_REPLY, kFutToken)));
    EXPECT_TRUE(tasks.replies.empty());
    EXPECT_EQ(Status(), "Security is suspended.");
}

TEST_F(InquiryTasksTest, AReplyWithoutAWaitIsReleasedUnread) {
    ASSERT_TRUE(Deliver(Reply(TC_MBP_INQUIRY_REPLY, kFutToken)));
    EXPECT_TRUE(tasks.replies.empty());
    std::vector<uint8_t> tiny(6, 0);  // shorter than a header
    tasks.done = 0;
    ASSERT_EQ(EnterFuture(), 1);
    // Six bytes cannot be matched to the awaited inquiry, so the message is dropped and the wait
    // goes on.
    ASSERT_TRUE(Deliver(tiny));
    EXPECT_TRUE(window->IsAwaitingReply());
}

// ---- Automatic submission ------------------------------------------------------------------------

TEST_F(InquiryTasksTest, DisablePrimarySubmitsTheSelectedContractWithoutShowingTheWindow) {
    session.m_Switches[kSwitchDisableInquiry] = 1;
    selection.watch = FakeSelection::Contract("N", "FUTCUR", "USDINR", kExpiry);
    struct Auto {
        int mode;
        bool submits;
    };
    for (const Auto& a : {Auto{1, true}, Auto{2, true}, Auto{11, false}, Auto{6, false}, Auto{0, false}}) {
        tasks = TaskLog{};
        // Hiding the frame first makes the visibility check below speak for this Show alone and
        // not for the previous mode.
        frame->ShowFrame(0);
        // Show returns 1 whether the contract was submitted or the window came up, so the task
        // count and the frame's visibility have to tell the two apart.
        ASSERT_EQ(Show(a.mode), 1);
        // Mode 11 lists only FUTIRT: the FUTCUR selection is not a T-bill and is refused.
        EXPECT_EQ(tasks.created, a.submits ? 1 : 0) << a.mode;
        EXPECT_EQ(frame->IsWindowVisible() != 0, !a.submits) << a.mode;
    }
    // A failed start shows the window with the text.
    tasks = TaskLog{};
    // When the automatic submission fails the user needs the window after all: it appears with the
    // error text and the focus in the instrument field.
    tasks.startResult = 0;
    ASSERT_EQ(Show(1), 1);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(Status(), "Data not available");
    EXPECT_EQ(window->LastSubmissionFailed(), 0);
    EXPECT_EQ(Focused(), W::kInstrument);
    // Without the setting the window is shown, pre-filled.
    session.m_Switches[kSwitchDisableInquiry] = 0;
    tasks = TaskLog{};
    ASSERT_EQ(Show(1), 1);
    EXPECT_EQ(tasks.created, 0);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(Text(W::kSymbol), "USDINR");
    EXPECT_EQ(Text(W::kExpiry), kExpiry);
}

TEST_F(InquiryTasksTest, ASpreadRowPreFillsOnlyTheSpreadWindow) {
    selection.watch = FakeSelection::Contract("S", "FUTCUR", "USDINR", kExpiry);
    // The legs are given as tokens. The second leg's symbol and expiry are found from legs[1],
    // which is why kLaterExpiry is expected below although the row itself carries kExpiry.
    selection.legs[0] = kFutToken;
    selection.legs[1] = kFutLaterToken;
    ASSERT_EQ(Show(1), 1);
    EXPECT_EQ(Text(W::kSymbol), "SYMBOL");
    ASSERT_EQ(Show(3), 1);
    EXPECT_EQ(Text(W::kSymbol), "USDINR");
    EXPECT_EQ(Text(W::kExpiry), kExpiry);
    EXPECT_EQ(Text(W::kLeg2Symbol), "USDINR");
    EXPECT_EQ(Text(W::kLeg2Expiry), kLaterExpiry);
    EXPECT_EQ(tasks.created, 0);
    session.m_Switches[kSwitchDisableInquiry] = 1;
    ASSERT_EQ(Show(3), 1);
    EXPECT_EQ(tasks.spreadStarts, 1);
    // started keeps the contracts in leg order, so index 1 is the second leg.
    EXPECT_EQ(int32_t{tasks.started.at(1).token}, kFutLaterToken);
}

TEST_F(InquiryTasksTest, ASpreadModeNeedsTheDerivativesMarket) {
    session.GetMarketSession(1).m_LoggedOn.store(0);
    EXPECT_EQ(Show(3), 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{"Request Failed.     Please Log Into CD Market For this Enquiry."}));
    EXPECT_EQ(ListOf(W::kInstrument).size(), 0u);  // nothing filled
    // Mode 1 opens although market 1 is logged off; the logon check belongs to the spread mode.
    EXPECT_EQ(Show(1), 1);
}

TEST_F(InquiryTasksTest, OptionChainSelectionPreFillsAndMapsTheBookType) {
    session.m_OptionChainFlag = 1;
    selection.hasChain = true;
    selection.chain = FakeSelection::Contract("O", "OPTCUR", "USDINR", kExpiry, "74.5", "CE");
    ASSERT_EQ(Show(1), 1);
    EXPECT_EQ(Text(W::kInstrument), "OPTCUR");
    EXPECT_EQ(Text(W::kStrike), "74.5");
    EXPECT_EQ(Text(W::kOptionType), "CE");
    EXPECT_EQ(Text(W::kMkt), "N");  // odd lot: the regular lot in market by price
    EXPECT_EQ(Text(W::kBookType), "Regular Lot");
    // An empty symbol in the selection gives the placeholder, not a blank field and not the USDINR
    // left from the previous Show.
    selection.chain = FakeSelection::Contract("N", "FUTCUR", "", "");
    ASSERT_EQ(Show(1), 1);
    EXPECT_EQ(Text(W::kInstrument), "FUTCUR");
    EXPECT_EQ(Text(W::kSymbol), "SYMBOL");
}

TEST_F(InquiryTasksTest, SelectionMessageCompletesTheSecondLegAndSubmits) {
    ASSERT_EQ(Show(3), 1);
    Set(W::kSymbol, "USDINR");
    Set(W::kExpiry, kExpiry);
    selection.watch = FakeSelection::Contract("N", "FUTCUR", "USDINR", kLaterExpiry);
    // The first leg was typed by hand. This one message copies the selected contract into the
    // second leg and submits the pair, with no default action in between.
    EXPECT_EQ(window->SendMessage(WM_SELECTION_CHANGED, 0, 0), 1);
    EXPECT_EQ(Text(W::kLeg2Expiry), kLaterExpiry);
    EXPECT_EQ(tasks.spreadStarts, 1);
    // An unknown instrument, or an equity one, is not a contract for a spread.
    selection.watch = FakeSelection::Contract("N", "UNDIRD", "INFY");
    EXPECT_EQ(window->SendMessage(WM_SELECTION_CHANGED, 0, 0), 0);
    EXPECT_EQ(Status(), "Not a valid contract");
    // Outside the spread modes the message does nothing.
    ASSERT_EQ(Show(1), 1);
    // The selection is still the refused INFY, so the empty status shows that mode 1 does not look
    // at it.
    EXPECT_EQ(window->SendMessage(WM_SELECTION_CHANGED, 0, 0), 1);
    EXPECT_EQ(Status(), "");
}

// ---- The bar's disable/enable pair --------------------------------------------------------------------

TEST_F(InquiryTasksTest, TwoWindowsKeepTheirOwnDisabledSets) {
    Show(1);
    CMDIChild* otherFrame = Open();
    ASSERT_NE(otherFrame, nullptr);
    auto* other = dynamic_cast<W*>(otherFrame->GetView());
    ASSERT_NE(other, nullptr);
    other->ShowView(2, 0);
    PumpPending();
    // The focus decides which control the bar leaves enabled when it is disabled, so it has to be
    // set before that call.
    window->GetCtrl(W::kSymbol)->SetFocus();
    window->EnableCriteriaBar(0);
    EXPECT_TRUE(Enabled(W::kSymbol));  // the focused control stays enabled
    EXPECT_FALSE(Enabled(W::kExpiry));
    other->EnableCriteriaBar(0);
    EXPECT_FALSE(other->GetCtrl(W::kDiv)->IsWindowEnabled());
    window->EnableCriteriaBar(1);
    EXPECT_TRUE(Enabled(W::kExpiry));
    EXPECT_FALSE(Enabled(W::kSeries));  // never enabled before: stays so
    // Enabling the first window's bar must restore only the controls that window disabled itself.
    // A set shared between windows would bring this control back too early.
    EXPECT_FALSE(other->GetCtrl(W::kDiv)->IsWindowEnabled());
    other->EnableCriteriaBar(1);
    EXPECT_TRUE(other->GetCtrl(W::kDiv)->IsWindowEnabled());
    EXPECT_FALSE(other->GetCtrl(W::kInt)->IsWindowEnabled());
}

}  // namespace
}  // namespace inqtest
