// The spread outstanding-orders window end to end: the demo dealer rests six
// spread orders of the near and next USDINR futures at the host simulator
// through the order object; the spread inquiry opens the window, which lists
// them from the local database, and Delete cancels one, marked "CXL" by its
// confirmation. The member's corporate manager asks the host for the
// dealer's orders and may not cancel them all; the dealer then cancels the
// remaining five, one cancellation after another.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "common/CPrimaryInquiry.h"
#include "common/OrderRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderFO.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "runtime/CUtility.h"
#include "spread/CSpdOutOrdDetails.h"
#include "test-support/OutputPath.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"

namespace {

using namespace logone2e;

// Zeroes the whole array, then copies at most N - 1 characters, so the field always ends in a zero
// and has no stray bytes after the text. Longer text is cut silently: a char[4] given "USDINR"
// holds "USD".
template <size_t N>
void SetText(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

// LogOn has to run before the other helpers: it fills futures, which Rest, Leg and Open index at 0
// and 1 without checking the size themselves.
class SpreadOutstandingEndToEnd : public LogonEndToEnd {
protected:
    // A failed ASSERT here returns from this function only, not from the test, so the test wraps
    // each call in ASSERT_NO_FATAL_FAILURE to stop there. The same holds for LogOnAgainAs and
    // Rest.
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        // Field 6 is later read as the expiry, hence the size check before a line is accepted. The
        // order of the lines is kept and nothing is sorted: the first match becomes leg 1 and the
        // second leg 2.
        for (const hostmaster::ContractLine& l : lines)
            if (l.fields.size() > 6 && l.text.find("|FUTCUR|USDINR|") != std::string::npos) futures.push_back(&l);
        ASSERT_GE(futures.size(), 2u);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        WaitForLogon();
    }
    void WaitForLogon() {
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        // Being logged on is not enough; the market's download must be complete as well, and the
        // message download is then waited for separately.
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << BoxTexts() << "\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // Changes the user within the same terminal, without a second upload, so lines, futures and
    // the stored orders carry over from the first logon.
    void LogOnAgainAs(const char* user, const char* password) {
        t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
        // The logon window has to be back on screen before its controls are filled in and
        // confirmed.
        ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
        logon->GetCtrl(CLogon::kUserId)->SetWindowText(user);
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText(password);
        logon->OnControlEnter(CLogon::kConfirm, 0);
        WaitForLogon();
    }
    std::string ExpiryOf(const hostmaster::ContractLine& l) {
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(l.fields[6].c_str()), text, nullptr);
        return text;
    }
    // One spread order of the pair through the order object: kind 0 buys the
    // spread, 1 sells it.
    void Rest(int32_t kind, const char* difference) {
        SPREAD_ENTRY e{};
        e.kind = kind;
        // Side 1 is buy and 2 is sell. With kind 0, leg index 0 compares false with true and gets
        // 2, while index 1 compares true with true and gets 1; kind 1 swaps the two.
        for (int leg = 0; leg < 2; ++leg) {
            SPREAD_ENTRY_LEG& l = e.legs[leg];
            SetText(l.instrument_name, "FUTCUR");
            SetText(l.symbol, "USDINR");
            l.expiry = std::atoi(futures[static_cast<size_t>(leg)]->fields[6].c_str());
            l.strike = -1;
            SetText(l.option_type, "XX");
            // A buy spread buys leg 2 and sells leg 1; a sell spread the other way.
            l.side = (leg == 1) == (kind == 0) ? 1 : 2;
            l.quantity = 1;
        }
        // The price is the difference between the legs, so it is set once, on the first leg; the
        // second leg's price stays zeroed.
        SetText(e.legs[0].price, difference);
        e.client = 1;
        SetText(e.account, "ACC1");
        SetText(e.participant, "DEM01");
        SetText(e.remarks, "REMARKS");
        COrderFO order;
        ASSERT_EQ(order.ValidateSpreadEntry(&e), 0) << order.ErrorMessage();
        ASSERT_EQ(order.ValidateSpreadLegs(&e), 0) << order.ErrorMessage();
        ASSERT_EQ(order.SendSpreadOrder(&e), 0) << order.ErrorMessage();
    }
    // Counts the orders still open in the local database: activity 1 to 3 on a row flagged
    // current. Each row adds 0 or 1, so a cancelled order drops out of the count once its stored
    // row has left that range.
    int StoredSpreads() {
        std::vector<ldb_spd_order_info> rows;
        t.Session().m_pDatabase->GetSpdDisplayRecordsForOutOrdVList(rows);
        int open = 0;
        for (const ldb_spd_order_info& r : rows) open += r.activity >= 1 && r.activity <= 3 && r.current_flag == 1;
        return open;
    }
    // Describes the same contract as a leg in Rest, but with the expiry and strike as text and the
    // contract's token added, as the inquiry takes them.
    INQ_CRITERIA_LEG Leg(size_t n) {
        INQ_CRITERIA_LEG l{};
        l.token = std::atoi(futures[n]->fields[0].c_str());
        SetText(l.book_type, "N");
        SetText(l.instrument_name, "FUTCUR");
        SetText(l.symbol, "USDINR");
        SetText(l.series, "XX");
        SetText(l.expiry_date, ExpiryOf(*futures[n]));
        SetText(l.strike_price, "-1");
        SetText(l.option_type, "XX");
        return l;
    }
    // The spread inquiry of the common inquiry window for the pair.
    CSpdOutOrdDetails* Open() {
        std::unique_ptr<CPrimaryInquiry> task = CreateInquiryTask(5);
        if (!task) return nullptr;
        INQ_CRITERIA_LEG legs[2] = {Leg(0), Leg(1)};
        int16_t result = 0;
        if (task->StartFromSpread(legs, static_cast<int>(sizeof legs), &result) != 1) return nullptr;
        CSpdOutOrdDetails* view = nullptr;
        // The result of the wait is not checked here: on a timeout view keeps what the last look
        // found, which may be null, so callers test the pointer.
        PumpUntil(
            [&] {
                view = FindView<CSpdOutOrdDetails>(t.Session(), kKindSpdOutOrdDetails);
                return view && view->GetFrame() && view->GetFrame()->IsWindowVisible();
            },
            15000);
        testsupport::PumpPending();
        return view;
    }
    // The grid can have more rows than orders, so counting stops at the first row with an empty
    // order number. Side 1 is the buy grid and 2 the sell grid.
    static int Rows(const CSpdOutOrdDetails& w, int side) {
        int n = 0;
        while (n < w.Grid(side)->GetRowCount() && !w.Grid(side)->GetCellText(n, CSpdOutOrdDetails::kColOrder).empty())
            ++n;
        return n;
    }
    // The order-side requests the host received, from its transcript.
    int RequestsOf(int wanted) {
        const std::string file = sim.Folder() + "/transcript.txt";
        // A failed dump gives -1, which no expected count equals, so it cannot pass for "no
        // requests".
        if (sim.Command("dump " + file).substr(0, 2) != "ok") return -1;
        std::ifstream in(file);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string ms, channel, direction, count, hex;
            fields >> ms >> channel >> direction >> count >> hex;
            // Two hex digits stand for one byte, and the code sits in bytes 32 and 33, so a
            // shorter message than 34 bytes cannot carry one.
            if (channel.rfind("tcp#", 0) != 0 || direction != "in" || hex.size() < 2 * 34) continue;
            // Four digits from position 64 are read as one number, high byte first: "03fe" gives
            // 1022.
            if (std::stoi(hex.substr(2 * 32, 4), nullptr, 16) == wanted) ++n;
        }
        return n;
    }

    // Owns the contract lines that futures points into; changing this vector after LogOn would
    // leave those pointers dangling.
    std::vector<hostmaster::ContractLine> lines;
    std::vector<const hostmaster::ContractLine*> futures;
};

TEST_F(SpreadOutstandingEndToEnd, ListCancelOneAskTheHostAndCancelTheRest) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    for (const char* d : {"0.0100", "0.0125", "0.0150", "0.0175"}) ASSERT_NO_FATAL_FAILURE(Rest(0, d));
    for (const char* d : {"0.2000", "0.2250"}) ASSERT_NO_FATAL_FAILURE(Rest(1, d));
    // Sending returns before the orders are stored, so the window is opened only once all six,
    // four buys and two sells, are in the database.
    ASSERT_TRUE(PumpUntil([&] { return StoredSpreads() == 6; }, 15000)) << StoredSpreads() << "\n" << sim.Log();

    CSpdOutOrdDetails* w = Open();
    ASSERT_NE(w, nullptr) << BoxTexts();
    EXPECT_EQ(Rows(*w, 1) + Rows(*w, 2), 6) << w->LabelText(CSpdOutOrdDetails::kLabelStatus);
    EXPECT_EQ(w->LabelText(CSpdOutOrdDetails::kLabelTotalBuy), std::to_string(Rows(*w, 1)));
    EXPECT_EQ(RequestsOf(TC_SPD_OUT_ORD_INQ), 0) << "the dealer's own orders are read locally";
    EXPECT_FALSE(w->LabelText(CSpdOutOrdDetails::kLabelAsOf).empty());
    w->GetFrame()->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(w->GetFrame()->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("spread_outstanding.png")));

    // Delete cancels the selected order; its confirmation marks the row.
    w->Grid(1)->SelectRow(0);
    // Clears the sell grid's selection so that the buy row is the only one Delete can act on.
    w->Grid(2)->SelectRow(-1);
    // Kept from before the cancellation, to check later that the host's list no longer has this
    // order.
    const std::string first = w->Grid(1)->GetCellText(0, CSpdOutOrdDetails::kColOrder);
    w->CancelSelectedOrder();
    EXPECT_TRUE(PumpUntil([&] { return w->Grid(1)->GetCellText(0, CSpdOutOrdDetails::kColCxl) == "CXL"; }, 15000))
        << w->LabelText(CSpdOutOrdDetails::kLabelStatus) << "\n" << sim.Log();
    EXPECT_EQ(RequestsOf(TC_SPREAD_CANCEL), 1);
    w->OnEscape();

    // The corporate manager asks the host for the dealer's orders.
    ASSERT_NO_FATAL_FAILURE(LogOnAgainAs("7001", "corp7001"));
    ASSERT_EQ(s.GetMarketSession(1).m_UserType, 4);
    w = Open();
    ASSERT_NE(w, nullptr) << BoxTexts();
    EXPECT_FALSE(w->InputEnabled(CSpdOutOrdDetails::kMember));
    EXPECT_TRUE(w->InputEnabled(CSpdOutOrdDetails::kBranch));
    EXPECT_TRUE(w->InputEnabled(CSpdOutOrdDetails::kUser));
    w->SetInputText(CSpdOutOrdDetails::kBranch, "0");
    w->SetInputText(CSpdOutOrdDetails::kUser, "1001");
    w->OnDefaultAction();
    // Both flags must clear: no request still waiting to go out and no reply outstanding. Only
    // then do the grids hold the host's answer.
    ASSERT_TRUE(PumpUntil([&] { return !w->ReplyAwaited() && !w->RequestPending(); }, 15000)) << sim.Log();
    EXPECT_EQ(RequestsOf(TC_SPD_OUT_ORD_INQ), 1);
    EXPECT_EQ(Rows(*w, 1) + Rows(*w, 2), 5) << w->LabelText(CSpdOutOrdDetails::kLabelStatus);
    EXPECT_EQ(w->Grid(1)->GetCellText(0, CSpdOutOrdDetails::kColUser), "1001");
    for (int side = 1; side <= 2; ++side)
        for (int r = 0; r < Rows(*w, side); ++r)
            EXPECT_NE(w->Grid(side)->GetCellText(r, CSpdOutOrdDetails::kColOrder), first);
    w->CancelAllOrders();
    EXPECT_EQ(w->LabelText(CSpdOutOrdDetails::kLabelStatus), "Cannot cancel order.");
    // The transcript runs over the whole test, so the 1 is the dealer's earlier cancellation: the
    // refusal sent nothing to the host.
    EXPECT_EQ(RequestsOf(TC_SPREAD_CANCEL), 1);
    w->OnEscape();

    // The dealer again: Ctrl+Delete cancels the five, one after another.
    ASSERT_NO_FATAL_FAILURE(LogOnAgainAs("1001", "demo1001"));
    w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Rows(*w, 1) + Rows(*w, 2), 5);
    w->CancelAllOrders();
    EXPECT_TRUE(PumpUntil([&] { return !w->CancelAllActive(); }, 30000)) << w->CancelAllIndex();
    // One cancellation from the first window plus the five sent now.
    EXPECT_EQ(RequestsOf(TC_SPREAD_CANCEL), 6) << sim.Log();
    EXPECT_TRUE(PumpUntil([&] { return StoredSpreads() == 0; }, 15000)) << StoredSpreads();
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
