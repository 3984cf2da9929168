// The previous trades end to end: the demo dealer's orders trade against
// another member's quoted orders at the host simulator (four buys, two
// sells); F8's previous-trades window shows the contract row, four trades a
// page and the totals, pages through them, and a click on a trade asks for
// the trade's cancellation window. The member's corporate manager, whose own
// records hold none of the dealer's trades, pages them through the host.
#include <cstdio>
#include <cstdlib>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/COTInitiator.h"
#include "common/CommandIds.h"
#include "common/InquirySessionValues.h"
#include "common/CtrlNotify.h"
#include "common/OtInitInfo.h"
#include "common/OrderRecords.h"
#include "common/WindowKinds.h"
#include "orderentry/COrderFO.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "trades/CFOPrevTrd.h"
#include "trades/CPreviousTradesInq.h"
#include "ui/CGridCtrl.h"

namespace {

using namespace logone2e;
using P = CPreviousTradesInq;

// Zeroes the whole field, then copies at most N - 1 bytes, so the last byte stays zero and the
// text is terminated. Longer text is cut without notice: with N = 4, "USDINR" becomes "USD".
template <size_t N>
void SetText(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

// Records what a window asks of the order and trade initiator, then hands it on.
struct PrevTradesRecordingInitiator : COTInitiator {
    explicit PrevTradesRecordingInitiator(COTInitiator* next) : next(next) {}
    int OpenOTWindow(OT_INIT_INFO* info) override {
        // Keeps a copy, not the pointer, so a test can read the request after the caller's record
        // is gone.
        opened.push_back(*info);
        // With no next initiator the call answers 1 itself, so the recorder also works alone.
        return next ? next->OpenOTWindow(info) : 1;
    }
    // Borrowed: the recorder forwards to it and never deletes it.
    COTInitiator* next;
    std::vector<OT_INIT_INFO> opened;
};

// The tests call LogOn first, because it fills token and expiry, which Enter, Trade and Name read.
// Trade then makes the six trades, and OpenTrades and SearchUntilAllTraded bring them on screen.
class PrevTradesEndToEnd : public LogonEndToEnd {
protected:
    // A second corporate manager who may see other branches' trades.
    PrevTradesEndToEnd() : LogonEndToEnd("user = 7002, corp7002, DEM01, 4, Cross Branch Manager, cross_branch=1\n") {}
    // A failed ASSERT in a test can return while the instance still points to a recorder on that
    // test's stack. Putting the earlier initiator back here, before the base tears the terminal
    // down, keeps that pointer from being used.
    void TearDown() override {
        COTInitiator::SetInstance(previous);
        LogonEndToEnd::TearDown();
    }
    // Writes the master files before the upload is pressed, and takes the contract's token and
    // expiry from the same lines, so the orders and inquiries name the contract that was uploaded.
    void LogOn() {
        const auto lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        // The file holds the expiry as a number. It is turned into the date text that the order
        // and the inquiry window's expiry field are given.
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        WaitForLogon();
    }
    // Used for both the dealer's and the manager's logon. A failed ASSERT returns only from this
    // method, so a caller that goes on afterwards wraps it in ASSERT_NO_FATAL_FAILURE.
    void WaitForLogon() {
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        // The message download has its own flag and is waited for separately, after the market's
        // download is complete.
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // Sends an order for a quantity of 1; side 1 buys and side 2 sells.
    void Enter(int side, const char* price) {
        ORDER_INFO o{};
        o.operation = 5;
        SetText(o.instrument_name, "FUTCUR");
        SetText(o.symbol, "USDINR");
        SetText(o.expiry_date, expiry);
        // A future has neither strike nor option type; "-1" and "XX" stand in those fields.
        SetText(o.strike_price, "-1");
        SetText(o.option_type, "XX");
        o.token = token;
        SetText(o.quantity, "1");
        SetText(o.price, price);
        SetText(o.account, "ACC1");
        SetText(o.disclosed_quantity, "DISCLOSED");
        SetText(o.min_fill_quantity, "MF QTY");
        SetText(o.participant, "DEM01");
        o.price_kind = 'L';
        o.side = static_cast<int16_t>(side);
        o.book_type = 1;
        o.pro_client = 2;
        o.validity = 1;
        o.open_close = 'O';
        COrderFO order;
        // SendOrder takes no order as argument, so Validate has to accept this one first, on the
        // same object.
        ASSERT_EQ(order.Validate(o), 1) << "error " << order.ErrorMessage() << " field " << order.ErrorField();
        ASSERT_EQ(order.SendOrder(), 1);
    }
    // Four buys of the dealer against another member's quoted sell, then two
    // sells against its quoted buy: six trades.
    void Trade() {
        const std::string t = std::to_string(token);
        // The quote has to stand before the orders arrive. Its quantity of 4 is used up exactly by
        // the four buys of 1, as the later quote of 2 is by the two sells; the totals "4/4 2/2"
        // rest on these numbers. rfind("ok", 0) == 0 tests that the reply starts with "ok".
        ASSERT_EQ(sim.Command("quote " + t + " sell 4 83.0000 member=OTH01").rfind("ok", 0), 0u) << sim.Log();
        // A failed ASSERT inside Enter ends only that order and the loop goes on; the test sees
        // the failure through ASSERT_NO_FATAL_FAILURE around Trade.
        for (int i = 0; i < 4; ++i) Enter(1, "83.0000");
        ASSERT_EQ(sim.Command("quote " + t + " buy 2 82.0000 member=OTH01").rfind("ok", 0), 0u) << sim.Log();
        for (int i = 0; i < 2; ++i) Enter(2, "82.0000");
    }
    P* OpenTrades() {
        t.Frame()->SendMessage(WM_COMMAND, ID_PREVIOUS_TRADES, 0);
        P* view = nullptr;
        // The result of the wait is dropped because view tells the same: it is still null when no
        // window came within 15 seconds, and the tests check for that.
        PumpUntil([&] { return (view = FindView<P>(t.Session(), kKindPreviousTradesInq)) != nullptr; }, 15000);
        testsupport::PumpPending();
        return view;
    }
    void Name(P* w) {
        w->SetCtrlText(CComInquiryWnd::kInstrument, "FUTCUR");
        w->OnArrowKey(CComInquiryWnd::kInstrument);
        w->SetCtrlText(CComInquiryWnd::kSymbol, "USDINR");
        w->SetCtrlText(CComInquiryWnd::kExpiry, expiry);
    }
    // Gives the shown page as short texts, "B" for side 1 and "S" for any other, followed by the
    // quantity. Rows that are missing or not filled are left out, so a last page of two sells
    // gives two entries, not four.
    static std::vector<std::string> Rows(const P* w) {
        std::vector<std::string> out;
        for (int r = 0; r < 4; ++r)
            if (const PREVTRD_GRID_ROW* row = w->Rows().Find(r); row && row->filled)
                out.push_back((row->trade.side == 1 ? "B" : "S") + std::to_string(row->trade.trade_quantity));
        return out;
    }
    // Joins two pairs of cells from the totals row, for example "4/4 2/2" for the four buys and
    // two sells.
    static std::string Totals(const P* w) {
        const CGridCtrl* g = w->Grid(P::kTotalsGridId);
        return g->GetCellText(0, 0) + "/" + g->GetCellText(0, 1) + " " + g->GetCellText(0, 4) + "/" +
               g->GetCellText(0, 5);
    }
    // Sends a key as the trade grid reports it.
    static void Key(P* w, UINT vk) {
        CTRL_NOTIFY n{};
        n.hdr.idFrom = P::kTradeGridId;
        n.hdr.code = CGridCtrl::kCodeKeyDown;
        // The notification carries the virtual key code in y.
        n.y = vk;
        LRESULT result = 0;
        w->OnNotify(P::kTradeGridId, reinterpret_cast<LPARAM>(&n), &result);
        testsupport::PumpPending();
    }
    // The search, once the dealer's six trades are in the user database.
    bool SearchUntilAllTraded(P* w) {
        // Trades reach the user database some time after the orders are sent, so one search may
        // find only part of them. Each pass leaves an earlier result with Escape, fills in the
        // contract again and searches anew until the totals are full. On success the window stays
        // in result mode.
        return PumpUntil(
            [&] {
                if (w->InResultMode()) w->OnEscape();
                Name(w);
                w->OnDefaultAction();
                testsupport::PumpPending();
                return w->InResultMode() && Totals(w) == "4/4 2/2";
            },
            30000);
    }

    int32_t token = 0;
    std::string expiry;
    // Read when the fixture is constructed, before SetUp runs; TearDown puts this value back.
    COTInitiator* previous = COTInitiator::GetInstance();
};

TEST_F(PrevTradesEndToEnd, TheDealersTradesPageBuysThenSellsAndAClickAsksForTheCancellation) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_NO_FATAL_FAILURE(Trade());
    P* w = OpenTrades();
    ASSERT_NE(w, nullptr) << BoxTexts();
    EXPECT_EQ(w->GetCtrlText(P::kDealer), "1001");
    EXPECT_EQ(w->GetCtrlText(P::kFor), "ALL");
    ASSERT_TRUE(SearchUntilAllTraded(w)) << w->GetStatusText() << " " << Totals(w) << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(w->Grid(P::kContractGridId)->GetCellText(0, 1), "FUTCUR");
    EXPECT_EQ(w->Grid(P::kContractGridId)->GetCellText(0, 2), "USDINR");
    EXPECT_EQ(w->Grid(P::kContractGridId)->GetCellText(0, 4), expiry);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"B1", "B1", "B1", "B1"}));
    EXPECT_EQ(w->Grid(P::kTradeGridId)->GetCellText(0, 9), "83.0000");
    // Six trades at four a page: the next page holds only trades 5 and 6, the two sells.
    Key(w, VK_NEXT);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"S1", "S1"}));
    Key(w, VK_HOME);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"B1", "B1", "B1", "B1"}));
    // End shows the last four trades, 3 to 6, and not the short page of two that Page Down gave.
    Key(w, VK_END);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"B1", "B1", "S1", "S1"}));
    Key(w, VK_PRIOR);
    EXPECT_EQ(Rows(w).front(), "B1");

    // A click on a trade asks the initiator for its cancellation.
    Key(w, VK_HOME);
    PrevTradesRecordingInitiator initiator(previous);
    // The recorder is installed only around the click, so exactly one request is expected in it.
    COTInitiator::SetInstance(&initiator);
    const int32_t second = w->Rows().TradeNumber(1);
    ASSERT_NE(second, 0);
    CTRL_NOTIFY n{};
    n.hdr.idFrom = P::kTradeGridId;
    n.hdr.code = CGridCtrl::kCodeLDown;
    // The clicked row, counted from 0; it has to match the row given to TradeNumber above.
    n.value = 1;
    LRESULT result = 0;
    w->OnNotify(P::kTradeGridId, reinterpret_cast<LPARAM>(&n), &result);
    testsupport::PumpPending();
    COTInitiator::SetInstance(previous);
    ASSERT_EQ(initiator.opened.size(), 1u);
    const OT_INIT_INFO& asked = initiator.opened[0];
    const int16_t kind = asked.requestKind, source = asked.source;
    const int32_t number = asked.tradeNumber;
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(number, second);
    EXPECT_EQ(source, 16);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

TEST_F(PrevTradesEndToEnd, TheManagerPagesTheDealersTradesThroughTheHost) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_NO_FATAL_FAILURE(Trade());
    {
        P* w = OpenTrades();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(SearchUntilAllTraded(w)) << w->GetStatusText() << " " << Totals(w);
        // Leaves the result before the dealer's connection is closed. The block also ends the life
        // of w, so the manager's part cannot use the dealer's window by mistake.
        w->OnEscape();
    }
    CAppSession& s = t.Session();
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("7002");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("corp7002");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    ASSERT_NO_FATAL_FAILURE(WaitForLogon());
    // The 4 is the fourth value of the user line given to the constructor, which shows that the
    // manager, not the dealer, is logged on.
    ASSERT_EQ(s.GetMarketSession(1).m_UserType, 4);

    P* w = OpenTrades();
    ASSERT_NE(w, nullptr) << BoxTexts();
    Name(w);
    // Branch and dealer are typed in here, and the request checked below must carry the same two
    // values.
    w->SetCtrlText(P::kBranch, "0");
    w->SetCtrlText(P::kDealer, "1001");
    w->OnDefaultAction();
    ASSERT_TRUE(PumpUntil([&] { return w->InResultMode(); }, 15000))
        << w->GetStatusText() << "\nhostsim log:\n" << sim.Log();
    // The request went to the host (the manager's records hold none of the trades) and named the dealer.
    const auto* strategy = dynamic_cast<const CFOPrevTrd*>(w->Strategy());
    ASSERT_NE(strategy, nullptr);
    const PREVTRD_REQUEST& q = strategy->Request();
    const int32_t askedToken = q.token, askedDealer = q.dealer_id;
    const int16_t askedBranch = q.branch_id;
    EXPECT_EQ(askedToken, token);
    EXPECT_EQ(askedDealer, 1001);
    EXPECT_EQ(askedBranch, 0);
    // Compares just the first three characters, so whatever follows them in the fixed field does
    // not matter.
    EXPECT_EQ(std::string(q.account, 3), "ALL");
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"B1", "B1", "B1", "B1"}));
    EXPECT_EQ(Totals(w), "4/4 2/2");
    // With no market information here the contract-status reply fills the row.
    EXPECT_TRUE(PumpUntil([&] { return w->Grid(P::kContractGridId)->GetCellText(0, 8) != ""; }, 15000));

    // Here a page comes with the host's reply, so the rows are polled after the key instead of
    // being compared at once as in the dealer's test.
    auto pageUntil = [&](UINT key, std::vector<std::string> rows) {
        Key(w, key);
        return PumpUntil([&] { return Rows(w) == rows; }, 15000);
    };
    EXPECT_TRUE(pageUntil(VK_NEXT, {"S1", "S1"})) << ::testing::PrintToString(Rows(w)) << w->GetStatusText();
    EXPECT_TRUE(pageUntil(VK_PRIOR, {"B1", "B1", "B1", "B1"})) << ::testing::PrintToString(Rows(w));
    EXPECT_TRUE(pageUntil(VK_END, {"B1", "B1", "S1", "S1"})) << ::testing::PrintToString(Rows(w));
    EXPECT_TRUE(pageUntil(VK_HOME, {"B1", "B1", "B1", "B1"})) << ::testing::PrintToString(Rows(w));
    // A reply naming more records than it holds shows those it holds.
    EXPECT_EQ(sim.Command("fault overcount 1061 9").rfind("ok", 0), 0u);
    EXPECT_TRUE(pageUntil(VK_NEXT, {"S1", "S1"})) << ::testing::PrintToString(Rows(w));
    // The reply claims 9 records but holds two sells; the page must count 2, or rows without data
    // would be shown.
    EXPECT_EQ(w->Strategy()->m_Page.row_count, 2);

    // A refused inquiry shows the host's text up to its first full stop.
    w->OnEscape();
    // The window must be back in entry mode, otherwise the check after the refusal could see the
    // old result.
    ASSERT_FALSE(w->InResultMode());
    EXPECT_EQ(sim.Command("reject 1060 16000 text=The trades are not available. Try later").rfind("ok", 0), 0u);
    Name(w);
    w->SetCtrlText(P::kBranch, "0");
    w->SetCtrlText(P::kDealer, "1001");
    w->OnDefaultAction();
    // The host sends "The trades are not available. Try later"; the status keeps the part up to
    // and including the first full stop.
    EXPECT_TRUE(PumpUntil([&] { return w->GetStatusText() == "The trades are not available."; }, 15000))
        << w->GetStatusText();
    EXPECT_FALSE(w->InResultMode());
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
