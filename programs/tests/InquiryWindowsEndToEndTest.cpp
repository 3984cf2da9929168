// The inquiry windows end to end against the host simulator: a dealer's
// activity log of the USDINR future; F7's log of the demo dealer's orders,
// changes and fill, then the corporate manager's host pages of it; an
// inquiry user's snap quote of the contract shows the host's prices; the
// host's auctions paged in the auction inquiry, with a status change
// broadcast; F1 on an auction row opens the order window of that auction.
#include <cstdlib>
#include <map>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "OrderLoopTerminal.h"
#include "PlacedOrders.h"
#include "common/CommandIds.h"
#include "common/WindowMessages.h"
#include "common/WindowKinds.h"
#include "inquiry/CActivityLogInq.h"
#include "inquiry/CAucInquiry.h"
#include "inquiry/CComInquiryWnd.h"
#include "inquiry/CSnapQuote.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/COrderWindow.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/gfx/Images.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"

namespace {

using namespace logone2e;

constexpr const char* kUsers = "user = 3041, inq3041, DEM01, 3, Inquiry User, branch=1\n"
                               "user = 1041, deal1041, DEM01, 0, Log Dealer, branch=1\n"

                               "snap_time = 40\n";

class InquiryWindowsEndToEnd : public LogonEndToEnd {
protected:
    InquiryWindowsEndToEnd() : LogonEndToEnd(kUsers) {}

    void LogOn(const char* user, const char* password) {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        logon->GetCtrl(CLogon::kUserId)->SetWindowText(user);
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText(password);
        logon->OnControlEnter(CLogon::kConfirm, 0);
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
    }
    template <class V>
    V* Open(UINT command, int kind) {
        t.Frame()->SendMessage(WM_COMMAND, command, 0);
        V* view = nullptr;
        PumpUntil([&] { return (view = FindView<V>(t.Session(), kind)) != nullptr; }, 15000);
        testsupport::PumpPending();
        return view;
    }
    void Enter(CComInquiryWnd* w) {
        w->SetCtrlText(CComInquiryWnd::kInstrument, "FUTCUR");
        w->SetCtrlText(CComInquiryWnd::kSymbol, "USDINR");
        w->SetCtrlText(CComInquiryWnd::kExpiry, expiry);
        w->OnDefaultAction();
    }
    void Save(CWnd* view, const char* name) {
        view->UpdateWindow();
        testsupport::PumpPending();
        auto picture = platform::display::Compose(view->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    // A key as the user presses it: through the thread's key translation,
    // the frame's accelerators first.
    void PressKey(UINT key) {
        const HWND focus = ::GetFocus();
        MSG m{focus ? focus : t.Frame()->GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        testsupport::PumpPending();
    }
    orderloop::Contract Future() const {
        return orderloop::Contract{token, "FUTCUR", "USDINR", expiry};
    }
    std::vector<ldb_order_info> Versions(double number) {
        std::vector<ldb_order_info> rows;
        t.Session().m_pDatabase->ReadOrderVersions(number, rows, 1);
        return rows;
    }
    // The current version's status, once the order has the versions.
    bool Reaches(double number, int16_t status, size_t versions) {
        return PumpUntil(
            [&] {
                const auto rows = Versions(number);
                return rows.size() == versions && rows.back().status == status;
            },
            15000);
    }
    std::string Describe(double number) {
        std::string d;
        for (const ldb_order_info& r : Versions(number))
            d += "[status " + std::to_string(r.status) + " " + std::string(r.activity_code, strnlen(r.activity_code, 3)) +
                 "] ";
        return d;
    }
    // A new order through the order object; its number once stored.
    double Place(int side, const char* quantity, const char* price) {
        return orderloop::PlaceAndWait(*t.Session().m_pDatabase, Future(), side, quantity, price);
    }
    // A modification (3) or cancellation (4) of a stored order, as the order
    // window loads it.
    void Change(double number, int16_t operation, const char* quantity) {
        CAppOrderEntryLink link(t.Session(), nullptr);
        COrderFO order(&link);
        ORDER_INFO r{};
        SPREAD_ENTRY spread{};
        r.operation = operation;
        ASSERT_EQ(order.LoadForChange(orderloop::NumberText(number).c_str(), &r, &spread), 0);
        const ORDER_INFO booked = r;
        if (quantity) orderloop::SetText(r.quantity, quantity);
        EXPECT_EQ(GetOTHostHelperFO()->BuildOrderRequest(r, &booked, nullptr), 1);
    }
    // The activity grid's rows as "order activity quantity" lines.
    static std::vector<std::string> Shown(const CGridCtrl& g) {
        std::vector<std::string> rows;
        for (int r = 0; r < 4; ++r)
            if (!g.GetCellText(r, 1).empty())
                rows.push_back(g.GetCellText(r, 1) + " " + g.GetCellText(r, 15) + " " + g.GetCellText(r, 7));
        return rows;
    }

    std::vector<hostmaster::ContractLine> lines;
    const hostmaster::ContractLine* contract = nullptr;
    int32_t token = 0;
    std::string expiry;
};

// An inquiry user's session refuses the activity log's rights in this
// build's settings, so the dealer's own log is shown, from local pages.
TEST_F(InquiryWindowsEndToEnd, ADealersActivityLogShowsItsPage) {
    ASSERT_NO_FATAL_FAILURE(LogOn("1041", "deal1041"));
    CActivityLogInq* log = Open<CActivityLogInq>(ID_ACTIVITY_LOG, kKindActivityLogInq);
    ASSERT_NE(log, nullptr) << BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return log->InCriteriaMode(); }, 5000));
    Save(CWnd::FromHandle(::GetParent(log->GetSafeHwnd())), "activity_log_criteria_e2e.png");
    Enter(log);
    ASSERT_NE(log->Query(), nullptr) << log->GetStatusText();
    EXPECT_EQ(log->Query()->IsLocalSource(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !log->InCriteriaMode(); }, 15000))
        << log->GetStatusText() << "\nhostsim log:\n" << sim.Log();
    EXPECT_TRUE(log->ActivityGrid()->IsWindowVisible());
    EXPECT_EQ(log->HeaderGrid()->GetCellText(0, 2), "USDINR");
    Save(CWnd::FromHandle(::GetParent(log->GetSafeHwnd())), "activity_log_results_e2e.png");
}

// The demo dealer's day on one contract: two orders, a modification, a
// cancellation and a fill; F7 shows them from the local pages, each order's
// events in turn; the corporate manager's host pages show the same.
TEST_F(InquiryWindowsEndToEnd, TheDealersOrdersAndFillsAreHisActivityLog) {
    ASSERT_NO_FATAL_FAILURE(LogOn("1001", "demo1001"));
    const double a = Place(1, "100", "82.5000");
    const double b = Place(2, "50", "84.0000");
    ASSERT_NE(a, 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    ASSERT_NE(b, 0) << BoxTexts();
    ASSERT_TRUE(Reaches(a, 1, 1));
    ASSERT_TRUE(Reaches(b, 1, 1));
    ASSERT_NO_FATAL_FAILURE(Change(a, 3, "200"));
    ASSERT_TRUE(Reaches(a, 2, 2)) << sim.Log();
    ASSERT_NO_FATAL_FAILURE(Change(b, 4, nullptr));
    ASSERT_TRUE(Reaches(b, 5, 2)) << sim.Log();
    ASSERT_EQ(sim.Command("fill " + orderloop::NumberText(a) + " 80").substr(0, 2), "ok");
    // The entry, the modification, the filled version and the trade.
    ASSERT_TRUE(PumpUntil([&] { return Versions(a).size() == 4; }, 15000)) << Describe(a);

    PressKey(VK_F7);
    CActivityLogInq* log = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (log = FindView<CActivityLogInq>(t.Session(), kKindActivityLogInq)); }, 15000))
        << BoxTexts();
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return log->InCriteriaMode(); }, 5000));
    Enter(log);
    ASSERT_NE(log->Query(), nullptr) << log->GetStatusText();
    EXPECT_EQ(log->Query()->IsLocalSource(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !log->InCriteriaMode(); }, 15000)) << log->GetStatusText();
    CGridCtrl& g = *log->ActivityGrid();
    std::vector<std::string> all = Shown(g);
    // The fill: its trade number, its side as its activity, the buy's price negated.
    int32_t tradeNumber = 0;
    for (const ldb_order_info& v : Versions(a))
        if (v.row_kind == 2) tradeNumber = v.fill_number;
    ASSERT_NE(tradeNumber, 0) << Describe(a);
    const std::vector<std::string> fillCells = {"-82.5000", std::to_string(tradeNumber), "B "};
    auto cellsOf = [](const CGridCtrl& grid, int row) {
        return std::vector<std::string>{grid.GetCellText(row, 8), grid.GetCellText(row, 9), grid.GetCellText(row, 15)};
    };
    EXPECT_EQ(cellsOf(g, 2), fillCells);
    log->Page(CActivityLogHelper::kNext);
    testsupport::PumpPending();
    for (const std::string& row : Shown(g)) all.push_back(row);
    // Each order's events in turn, the fill after the modification.
    const std::string na = orderloop::NumberText(a), nb = orderloop::NumberText(b);
    const std::vector<std::string> expected = {na + "    100", na + " OM 200", na + " B  80", nb + "    50",
                                               nb + " OC 50"};
    EXPECT_EQ(all, expected);

    // The member's corporate manager logs on in the dealer's place and asks
    // the host for the dealer's log (an inquiry user is refused the log).
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000)) << BoxTexts();
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("7001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("corp7001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil(
        [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
        << BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    PressKey(VK_F7);
    CActivityLogInq* host = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (host = FindView<CActivityLogInq>(s, kKindActivityLogInq)); }, 15000))
        << BoxTexts();
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return host->InCriteriaMode(); }, 5000));
    host->SetCtrlText(CActivityLogInq::kBranch, "");
    host->SetCtrlText(CActivityLogInq::kDealer, "1001");
    Enter(host);
    ASSERT_NE(host->Query(), nullptr) << host->GetStatusText();
    EXPECT_EQ(host->Query()->IsLocalSource(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !host->InCriteriaMode(); }, 15000)) << host->GetStatusText();
    CGridCtrl& h = *host->ActivityGrid();
    auto pageIs = [&](std::vector<std::string> rows) {
        return PumpUntil([&] { return Shown(h) == rows; }, 15000);
    };
    // The host's log: the same events in the same order, the fill by its side.
    const std::vector<std::string> hostRows = {na + "    100", na + " OM 200", na + " B  80", nb + "    50",
                                               nb + " OC 50"};
    const std::vector<std::string> first(hostRows.begin(), hostRows.begin() + 4);
    EXPECT_TRUE(pageIs(first)) << sim.Log();
    EXPECT_EQ(cellsOf(h, 2), fillCells);
    host->Page(CActivityLogHelper::kNext);
    EXPECT_TRUE(pageIs({hostRows[4]})) << sim.Log();
    host->Page(CActivityLogHelper::kPrevious);
    EXPECT_TRUE(pageIs(first)) << sim.Log();
    host->Page(CActivityLogHelper::kLast);
    EXPECT_TRUE(pageIs({hostRows.begin() + 1, hostRows.end()})) << sim.Log();
}

TEST_F(InquiryWindowsEndToEnd, TheSnapQuoteShowsTheHostsPrices) {
    ASSERT_NO_FATAL_FAILURE(LogOn("3041", "inq3041"));
    const std::string answer =
        sim.Command("price " + std::to_string(token) + " 84.1 bid=84.05 ask=84.15 bidqty=11 askqty=13 hold");
    ASSERT_EQ(answer.rfind("ok", 0), 0u) << answer;
    CSnapQuote* quote = Open<CSnapQuote>(ID_SNAP_QUOTE, kKindSnapQuote);
    ASSERT_NE(quote, nullptr) << BoxTexts();
    Enter(quote);
    ASSERT_TRUE(PumpUntil([&] { return quote->IsGridShown(); }, 15000))
        << quote->GetStatusText() << "\nhostsim log:\n" << sim.Log();
    CGridCtrl& g = *quote->Grid();
    EXPECT_EQ(g.GetCellText(0, 1), "USDINR");
    EXPECT_EQ(g.GetCellText(0, 11), "84.1000");
    EXPECT_EQ(quote->TimerMilliseconds(), 40000u);
    Save(quote, "snap_quote_e2e.png");
}

// The rows from the first to the last inside a field's border that hold a
// pixel other than its background (its commonest colour there).
int InkRows(platform::gfx::MemorySurface& p) {
    std::map<COLORREF, int> counts;
    for (int y = 1; y + 1 < p.Height(); ++y)
        for (int x = 2; x + 2 < p.Width(); ++x) ++counts[p.Pixel(x, y)];
    COLORREF back = 0;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, back = colour;
    int first = -1, last = -1;
    for (int y = 1; y + 1 < p.Height(); ++y)
        for (int x = 2; x + 2 < p.Width(); ++x)
            if (p.Pixel(x, y) != back) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The snap quote's strip as the dealer types into it: the contract typed by
// keys, drawn in letters of a readable height in the session's fonts.
TEST_F(InquiryWindowsEndToEnd, TheSnapQuoteStripTakesTypedTextAtAReadableSize) {
    ASSERT_NO_FATAL_FAILURE(LogOn("3041", "inq3041"));
    CSnapQuote* quote = Open<CSnapQuote>(ID_SNAP_QUOTE, kKindSnapQuote);
    ASSERT_NE(quote, nullptr) << BoxTexts();
    CWnd* symbol = quote->GetCtrl(CComInquiryWnd::kSymbol);
    ASSERT_NE(symbol, nullptr);
    symbol->SetFocus();
    testsupport::PumpPending();
    platform::display::InjectKeyPress(VK_END);
    for (int i = 0; i < 6; ++i) platform::display::InjectKeyPress(VK_BACK);
    for (char c : std::string("USDINR")) platform::display::InjectKeyPress(static_cast<UINT>(c));
    testsupport::PumpPending();
    EXPECT_EQ(quote->GetCtrlText(CComInquiryWnd::kSymbol), "USDINR");
    Save(quote, "snap_quote_strip.png");
    // Measured in a field without the caret: its placeholder's capitals, which
    // stand about 6 pixels high in the criteria bar's own font.
    CWnd* expiryField = quote->GetCtrl(CComInquiryWnd::kExpiry);
    ASSERT_NE(expiryField, nullptr);
    ASSERT_EQ(quote->GetCtrlText(CComInquiryWnd::kExpiry), "DDMMMYYYY");
    expiryField->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(expiryField->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_GE(InkRows(*picture), 8) << picture->Width() << "x" << picture->Height();
}

// The spread depth's criteria as the dealer fills them: each leg's symbol
// and expiry typed by keys, Tab from the symbol to the expiry.
TEST_F(InquiryWindowsEndToEnd, TheSpreadDepthCriteriaTakeBothLegsTypedByKeys) {
    ASSERT_NO_FATAL_FAILURE(LogOn("3041", "inq3041"));
    CComInquiryWnd* criteria = Open<CComInquiryWnd>(ID_SPREAD_MBP, kKindComInquiryWnd);
    ASSERT_NE(criteria, nullptr) << BoxTexts();
    using W = CComInquiryWnd;
    for (const auto& [symbol, field] : {std::pair{W::kSymbol, W::kExpiry}, std::pair{W::kLeg2Symbol, W::kLeg2Expiry}}) {
        criteria->GetCtrl(symbol)->SetFocus();
        testsupport::PumpPending();
        platform::display::InjectKeyPress(VK_END);
        for (int i = 0; i < 6; ++i) platform::display::InjectKeyPress(VK_BACK);
        for (char c : std::string("USDINR")) platform::display::InjectKeyPress(static_cast<UINT>(c));
        platform::display::InjectKeyPress(VK_TAB);
        testsupport::PumpPending();
        EXPECT_EQ(::GetFocus(), criteria->GetCtrl(field)->GetSafeHwnd()) << field;
        for (char c : expiry) platform::display::InjectKeyPress(static_cast<UINT>(c));
        testsupport::PumpPending();
        EXPECT_EQ(criteria->GetCtrlText(symbol), "USDINR") << symbol;
        EXPECT_EQ(criteria->GetCtrlText(field), expiry) << field;
    }
    // A click into an expiry that shows its placeholder, then the date typed.
    for (int field : {W::kExpiry, W::kLeg2Expiry}) {
        criteria->SetCtrlText(field, "DDMMMYYYY");
        CRect r;
        criteria->GetCtrl(field)->GetWindowRect(&r);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, r.left + 20, r.CenterPoint().y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, r.left + 20, r.CenterPoint().y);
        testsupport::PumpPending();
        EXPECT_EQ(::GetFocus(), criteria->GetCtrl(field)->GetSafeHwnd()) << field;
        for (char c : expiry) platform::display::InjectKeyPress(static_cast<UINT>(c));
        testsupport::PumpPending();
        EXPECT_EQ(criteria->GetCtrlText(field), expiry) << "clicked " << field;
    }
    Save(criteria, "spread_depth_criteria_typed.png");
}

TEST_F(InquiryWindowsEndToEnd, TheAuctionInquiryPagesTheHostsAuctions) {
    ASSERT_NO_FATAL_FAILURE(LogOn("1041", "deal1041"));
    for (int n = 1; n <= 7; ++n) {
        const std::string answer =
            sim.Command("auction " + std::to_string(n) + " " + std::to_string(token) + (n % 2 ? " buy" : " sell") +
                        " settlement=" + std::to_string(n));
        ASSERT_EQ(answer.rfind("ok", 0), 0u) << answer;
    }
    CAucInquiry* auction = Open<CAucInquiry>(ID_AUCTION_INQUIRY, kKindAucInquiry);
    ASSERT_NE(auction, nullptr) << BoxTexts();
    auction->SetCtrlText(CComInquiryWnd::kSymbol, "");  // all auctions
    auction->OnDefaultAction();
    ASSERT_TRUE(PumpUntil([&] { return auction->IsGridShown(); }, 15000))
        << auction->GetStatusText() << "\nhostsim log:\n" << sim.Log();
    CGridCtrl& g = *auction->Grid();
    ASSERT_EQ(auction->RowCount(), 5);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(g.GetCellText(r, 0), std::to_string(r + 1));
    EXPECT_EQ(g.GetCellText(0, 1), "P");
    EXPECT_EQ(g.GetCellText(0, 2), "Buy");
    EXPECT_EQ(g.GetCellText(1, 2), "Sell");
    EXPECT_EQ(g.GetCellText(0, 3), "USDINR");
    EXPECT_EQ(g.GetCellText(2, 11), "3");

    auction->OnPageKey(VK_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return g.GetCellText(0, 0) == "6"; }, 15000)) << sim.Log();
    EXPECT_EQ(auction->RowCount(), 2);
    EXPECT_EQ(g.GetCellText(1, 0), "7");
    EXPECT_EQ(g.GetCellText(2, 0), "");
    auction->OnPageKey(VK_PRIOR);
    ASSERT_TRUE(PumpUntil([&] { return g.GetCellText(0, 0) == "1"; }, 15000)) << sim.Log();
    EXPECT_EQ(auction->RowCount(), 5);

    const std::string answer = sim.Command("auction-status 2 4");
    ASSERT_EQ(answer.rfind("ok", 0), 0u) << answer;
    ASSERT_TRUE(PumpUntil([&] { return g.GetCellText(1, 1) == "S"; }, 15000)) << sim.Log();
    EXPECT_EQ(g.GetCellText(0, 1), "P");
    Save(CWnd::FromHandle(::GetParent(auction->GetSafeHwnd())), "auction_inquiry_e2e.png");

    // F1 with the auction inquiry on top: the order window of the selected row.
    g.SelectRow(1);
    t.Frame()->SendMessage(WM_COMMAND, ID_BUY_ORDER_ENTRY, 0);
    COrderWindow* order = nullptr;
    auto orderShown = [&] {
        order = FindView<COrderWindow>(t.Session(), kKindOrderWindow);
        return order && ::IsWindowVisible(::GetParent(order->GetSafeHwnd()));
    };
    ASSERT_TRUE(PumpUntil(orderShown, 15000)) << BoxTexts();
    testsupport::PumpPending();
    ASSERT_NE(order->GetRequest(), nullptr);
    EXPECT_EQ(order->GetRequest()->auctionNumber, 2);
    EXPECT_EQ(order->FieldText(FLD_AUCTION_NO), "2");

    // Back in the auction grid, Down selects the next auction and hands its
    // number to the order window that stays open beside it; Up hands back the first.
    g.SetFocus();
    platform::display::InjectKeyPress(VK_DOWN, 0);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return order->FieldText(FLD_AUCTION_NO) == "3"; }, 15000))
        << "selected " << g.GetSelectedRow() << "; boxes " << BoxTexts();
    EXPECT_EQ(g.GetSelectedRow(), 2);
    platform::display::InjectKeyPress(VK_UP, 0);
    platform::display::InjectKeyPress(VK_UP, 0);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return order->FieldText(FLD_AUCTION_NO) == "1"; }, 15000))
        << "selected " << g.GetSelectedRow();
}

}  // namespace
