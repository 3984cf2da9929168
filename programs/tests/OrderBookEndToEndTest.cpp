// The order book end to end: the demo dealer logs on against the host
// simulator, enters six buys and five sells of the USDINR future through the
// order object, and F3's outstanding-orders window pages through them, best
// first, four a side, with the totals; Delete cancels the selected order at
// the host, which reports it back as "CXL", in a request naming the order as
// it was entered; the host's fills and cancellations reach the rows. The
// member's corporate manager pages the dealer's orders through the host.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "common/CommandIds.h"
#include "common/OrderRecords.h"
#include "common/WindowKinds.h"
#include "app/CAppCommands.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/display/Keys.h"
#include "orderbook/COutstandingOrdersInq.h"
#include "orderentry/COrderFO.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/gfx/Images.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"

namespace {

using namespace logone2e;

template <size_t N>
void SetText(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

class OrderBookEndToEnd : public LogonEndToEnd {
protected:
    void LogOn() {
        const auto lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        rawExpiry = std::atoi(contract->fields[6].c_str());
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // Rests one order of the dealer's at the host through the order object.
    void Rest(int side, const char* quantity, const char* price) {
        ORDER_INFO o{};
        o.operation = 5;
        SetText(o.instrument_name, "FUTCUR");
        SetText(o.symbol, "USDINR");
        SetText(o.expiry_date, expiry);
        SetText(o.strike_price, "-1");
        SetText(o.option_type, "XX");
        o.token = token;
        SetText(o.quantity, quantity);
        SetText(o.price, price);
        SetText(o.account, "ACC1");
        SetText(o.disclosed_quantity, "DISCLOSED");
        SetText(o.min_fill_quantity, "MF QTY");
        SetText(o.participant, "DEM01");  // the member itself: no participant master needed
        o.price_kind = 'L';
        o.side = static_cast<int16_t>(side);
        o.book_type = 1;
        o.pro_client = 2;
        o.validity = 1;
        o.open_close = 'O';
        COrderFO order;
        ASSERT_EQ(order.Validate(o), 1) << "error " << order.ErrorMessage() << " field " << order.ErrorField();
        ASSERT_EQ(order.SendOrder(), 1);
    }
    int Stored() {
        std::vector<ldb_order_info> rows;
        t.Session().m_pDatabase->GetDisplayRecordsForOutOrdVList(rows);
        return static_cast<int>(rows.size());
    }
    COutstandingOrdersInq* OpenBook() {
        t.Frame()->SendMessage(WM_COMMAND, ID_OUTSTANDING_ORDERS, 0);
        COutstandingOrdersInq* view = nullptr;
        PumpUntil([&] { return (view = FindView<COutstandingOrdersInq>(t.Session(), kKindOutstandingOrdersInq)); },
                  15000);
        testsupport::PumpPending();
        return view;
    }
    void Save(CWnd* view, const char* name) {
        view->UpdateWindow();
        testsupport::PumpPending();
        auto picture = platform::display::Compose(view->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    static std::vector<double> Numbers(const COutstandingOrdersInq& book, int side) {
        std::vector<double> out;
        for (int r = 0; r < 4; ++r)
            if (const double n = book.Rows(side).OrderNumber(r)) out.push_back(n);
        return out;
    }
    static std::vector<int32_t> Prices(const COutstandingOrdersInq& book, int side) {
        std::vector<int32_t> out;
        for (int r = 0; r < 4; ++r)
            if (const OS_GRID_ROW* row = book.Rows(side).Find(r); row && row->filled) out.push_back(row->order.price);
        return out;
    }

    // One value of hostsim's "ok name=value ..." answer ("" when absent).
    static std::string Value(const std::string& answer, const std::string& name) {
        const std::string key = " " + name + "=";
        const size_t at = answer.find(key);
        if (at == std::string::npos) return "";
        size_t from = at + key.size(), to;
        if (from < answer.size() && answer[from] == '"') {
            to = answer.find('"', ++from);
        } else {
            to = answer.find(' ', from);
        }
        return answer.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    static std::string Number(double n) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", n);
        return text;
    }
    // The six buys and five sells of the dealer; the entry request of the
    // best buy as hostsim decoded it.
    std::string RestTheBook() {
        const int before = Stored();
        const char* buys[] = {"82.1000", "82.2000", "82.3000", "82.4000", "82.0500", "82.1500"};
        const char* sells[] = {"84.1000", "84.2000", "84.3000", "84.4000", "84.0500"};
        std::string bestEntry;
        for (int i = 0; i < 6; ++i) {
            Rest(1, "2", buys[i]);
            if (i == 3) {
                EXPECT_TRUE(PumpUntil([&] { return Stored() >= before + 4; }, 30000)) << sim.Log();
                bestEntry = sim.Command("last-request 2000");
            }
        }
        for (const char* p : sells) Rest(2, "3", p);
        EXPECT_TRUE(PumpUntil([&] { return Stored() >= before + 11; }, 30000))
            << "stored " << Stored() << "\nboxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        return bestEntry;
    }
    void NameTheContract(COutstandingOrdersInq* book) {
        book->SetCtrlText(CComInquiryWnd::kInstrument, "FUTCUR");
        book->SetCtrlText(CComInquiryWnd::kSymbol, "USDINR");
        book->SetCtrlText(CComInquiryWnd::kExpiry, expiry);
    }

    // The results of the named contract, as F3 and Enter give them.
    COutstandingOrdersInq* OpenTheBookOnTheContract() {
        COutstandingOrdersInq* book = OpenBook();
        if (!book) return nullptr;
        NameTheContract(book);
        book->OnDefaultAction();
        if (!PumpUntil([&] { return book->IsShowingResults(); }, 15000)) return nullptr;
        return book;
    }
    // The order window once it shows a request of that kind.
    COrderWindow* ShownOrderWindow(int kind) {
        COrderWindow* window = nullptr;
        PumpUntil(
            [&] {
                window = FindView<COrderWindow>(t.Session(), kKindOrderWindow);
                return window && window->GetRequest() && window->GetRequest()->requestKind == kind &&
                       ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
            },
            15000);
        testsupport::PumpPending();
        return window && window->GetRequest() && window->GetRequest()->requestKind == kind ? window : nullptr;
    }
    static std::string Status(COrderWindow* w) {
        return w->LabelText(0) + " | " + w->LabelText(1) + " | " + w->LabelText(2) + " | state " +
               std::to_string(w->GetEntryState());
    }
    // Where the keyboard focus is, for a failure's message.
    static std::string FocusIn(COutstandingOrdersInq* book, COrderWindow* window) {
        const HWND focus = ::GetFocus();
        if (!focus) return "focus: none";
        if (window && ::IsChild(::GetParent(window->GetSafeHwnd()), focus)) return "focus: order window";
        if (::IsChild(::GetParent(book->GetSafeHwnd()), focus)) return "focus: book";
        return "focus: elsewhere";
    }
    // The request the host last received of that code once it names the order.
    std::string RequestFor(const std::string& code, double order) {
        std::string answer;
        PumpUntil(
            [&] {
                answer = sim.Command("last-request " + code);
                return Value(answer, "order_number") == Number(order);
            },
            15000);
        return answer;
    }

    int32_t token = 0;
    int32_t rawExpiry = 0;
    std::string expiry;
};

TEST_F(OrderBookEndToEnd, TheDealersOrdersPageBestFirstWithTheirTotals) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::string bestEntry = RestTheBook();
    ASSERT_FALSE(HasFailure());

    COutstandingOrdersInq* book = OpenBook();
    ASSERT_NE(book, nullptr) << BoxTexts();
    book->SetCtrlText(CComInquiryWnd::kInstrument, "FUTCUR");
    book->SetCtrlText(CComInquiryWnd::kSymbol, "USDINR");
    book->SetCtrlText(CComInquiryWnd::kExpiry, expiry);
    Save(CWnd::FromHandle(::GetParent(book->GetSafeHwnd())), "order_book_criteria.png");
    book->OnDefaultAction();
    ASSERT_TRUE(PumpUntil([&] { return book->IsShowingResults(); }, 15000))
        << book->GetStatusText() << " criteria " << book->GetCriteria(0).series << "|"
        << book->GetCriteria(0).expiry_date << "|" << book->GetCriteria(0).strike_price << "|"
        << book->GetCriteria(0).option_type << "|" << book->GetCriteria(0).book_type_name << "| exp "
        << CUtility::ExpiryTextToExchTime(expiry.c_str()) << " "
        << CUtility::AddExpiryTimeOfDay(CUtility::ExpiryTextToExchTime(expiry.c_str())) << " raw " << rawExpiry;
    // Buys from the highest price, sells from the lowest.
    EXPECT_EQ(Prices(*book, 1), (std::vector<int32_t>{824000000, 823000000, 822000000, 821500000}));
    EXPECT_EQ(Prices(*book, 2), (std::vector<int32_t>{840500000, 841000000, 842000000, 843000000}));
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kTotalBuyGridId)->GetCellText(0, 1), "12");
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kTotalSellGridId)->GetCellText(0, 1), "15");
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kBuyGridId)->GetSelectedRow(), 0);
    Save(CWnd::FromHandle(::GetParent(book->GetSafeHwnd())), "order_book.png");

    const std::vector<double> firstBuys = Numbers(*book, 1);
    book->Navigate(VK_NEXT);
    EXPECT_EQ(Prices(*book, 1), (std::vector<int32_t>{821000000, 820500000}));
    EXPECT_EQ(Prices(*book, 2), (std::vector<int32_t>{844000000}));
    book->Navigate(VK_NEXT);
    EXPECT_EQ(book->GetStatusText(), "End of list.");
    book->Navigate(VK_HOME);
    EXPECT_EQ(Numbers(*book, 1), firstBuys);
    book->Navigate(VK_PRIOR);
    EXPECT_EQ(book->GetStatusText(), "First page is being viewed.");
    book->Navigate(VK_END);
    EXPECT_EQ(Prices(*book, 2), (std::vector<int32_t>{841000000, 842000000, 843000000, 844000000})) << [&] {
        std::string d;
        std::vector<ldb_order_info> rows;
        t.Session().m_pDatabase->GetDisplayRecordsForOutOrdVList(rows);
        for (const ldb_order_info& r : rows)
            d += std::to_string(r.buy_sell) + "/" + std::to_string(r.signed_price) + "/" +
                 std::to_string(r.activity_time) + "/" + std::to_string(r.row_kind) + "/" + std::to_string(r.status) +
                 "/" + std::to_string(r.book_type) + "/" + std::to_string(r.ca_level) + " ";
        return d;
    }();
    book->Navigate(VK_HOME);

    // Delete cancels the selected (best) buy at the host; its row is marked.
    const double best = book->Rows(1).OrderNumber(0);
    book->CancelSelectedOrder();
    ASSERT_TRUE(PumpUntil([&] { return book->Rows(1).Find(0)->cancelled; }, 15000))
        << book->GetStatusText() << "\nboxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(book->Rows(1).OrderNumber(0), best);
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kBuyGridId)->GetCellText(0, COrderBookRows::kColCancelled), "CXL");
    // The cancellation names the order as it was entered.
    const std::string cancel = sim.Command("last-request 2070");
    ASSERT_EQ(cancel.rfind("ok", 0), 0u) << cancel;
    EXPECT_EQ(Value(cancel, "order_number"), Number(best)) << cancel;
    for (const char* name : {"token", "instrument", "symbol", "expiry", "strike", "option_type", "account", "book",
                             "side", "quantity", "price", "pro_client", "open_close", "participant", "user",
                             "branch", "broker", "disclosed", "min_fill"})
        EXPECT_EQ(Value(cancel, name), Value(bestEntry, name)) << name << "\ncancel " << cancel << "\nentry "
                                                               << bestEntry;

    // The host trades one buy fully and one partly: the page shown takes
    // both as they are confirmed, without asking again. The full one leaves
    // it, the partial one shows what rests, the total falls by both (the
    // cancelled order stays marked until the page is read again).
    const double second = book->Rows(1).OrderNumber(1), third = book->Rows(1).OrderNumber(2);
    CGridCtrl& buys = *book->Grid(COutstandingOrdersInq::kBuyGridId);
    const double fourth = book->Rows(1).OrderNumber(3);
    buys.SelectRow(3);  // the selection stays on its order as the rows move
    EXPECT_EQ(sim.Command("fill " + Number(second) + " 2").rfind("ok", 0), 0u);
    EXPECT_EQ(sim.Command("fill " + Number(third) + " 1").rfind("ok", 0), 0u);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return Prices(*book, 1) == std::vector<int32_t>{824000000, 822000000, 821500000} &&
                   book->Grid(COutstandingOrdersInq::kTotalBuyGridId)->GetCellText(0, 1) == "9";
        },
        15000))
        << ::testing::PrintToString(Prices(*book, 1)) << " total "
        << book->Grid(COutstandingOrdersInq::kTotalBuyGridId)->GetCellText(0, 1);
    EXPECT_EQ(book->Rows(1).OrderNumber(1), third);
    EXPECT_EQ(buys.GetCellText(1, COrderBookRows::kColQuantity), "1");
    EXPECT_EQ(buys.GetCellText(0, COrderBookRows::kColCancelled), "CXL");
    EXPECT_EQ(buys.GetCellText(1, COrderBookRows::kColCancelled), "");
    EXPECT_EQ(buys.GetCellText(3, COrderBookRows::kColOrderNumber), "");
    EXPECT_EQ(book->Rows(1).OrderNumber(buys.GetSelectedRow()), fourth);
    Save(CWnd::FromHandle(::GetParent(book->GetSafeHwnd())), "order_book_after_fills.png");
    // Read again (Home from the next page: on the first, Home only says so):
    // the host's book as it rests.
    EXPECT_TRUE(PumpUntil(
        [&] {
            book->Navigate(VK_NEXT);
            book->Navigate(VK_HOME);
            // the full fill and the partial one come in apart: the rows and the total agree once both are in
            return Prices(*book, 1) == std::vector<int32_t>{822000000, 821500000, 821000000, 820500000} &&
                   book->Grid(COutstandingOrdersInq::kTotalBuyGridId)->GetCellText(0, 1) == "7";
        },
        15000))
        << ::testing::PrintToString(Prices(*book, 1)) << "\nstored: " << [&] {
               std::string d;
               std::vector<ldb_order_info> rows;
               t.Session().m_pDatabase->GetDisplayRecordsForOutOrdVList(rows);
               for (const ldb_order_info& r : rows)
                   d += Number(r.order_number) + "/" + std::to_string(r.signed_price) + "/" +
                        std::to_string(r.row_kind) + "/" + std::to_string(r.status) + "/" +
                        std::to_string(r.quantity_remaining) + " ";
               return d;
           }() << "\nnumbers " << Number(best) << " " << Number(second) << " " << Number(third)
        << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kTotalBuyGridId)->GetCellText(0, 1), "7");
    // The exchange cancels the best sell: its row is marked at once.
    const double sell = book->Rows(2).OrderNumber(0);
    EXPECT_EQ(sim.Command("cancel " + Number(sell) + " exchange").rfind("ok", 0), 0u);
    EXPECT_TRUE(PumpUntil([&] { return book->Rows(2).Find(0)->cancelled; }, 15000)) << sim.Log();
    EXPECT_EQ(book->Rows(2).OrderNumber(0), sell);
    book->Navigate(VK_NEXT);
    book->Navigate(VK_HOME);
    EXPECT_EQ(Prices(*book, 2), (std::vector<int32_t>{841000000, 842000000, 843000000, 844000000}));
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kTotalSellGridId)->GetCellText(0, 1), "12");
    // Ctrl+Delete for another dealer is refused before anything goes out.
    book->SetCtrlText(COutstandingOrdersInq::kDealer, "9999");
    book->CancelAllOrders();
    EXPECT_EQ(book->GetStatusText(), "Cannot cancel orders");
    EXPECT_EQ(sim.Command("last-request 2060").rfind("error", 0), 0u);
    // For the dealer's own orders it goes out, and the host cancels them all.
    book->SetCtrlText(COutstandingOrdersInq::kDealer, "1001");
    book->CancelAllOrders();
    std::string all;
    EXPECT_TRUE(PumpUntil([&] { return (all = sim.Command("last-request 2060")).rfind("ok", 0) == 0; }, 15000))
        << book->GetStatusText() << "\nboxes: " << BoxTexts();
    EXPECT_EQ(Value(all, "token"), std::to_string(token)) << all;
    EXPECT_EQ(Value(all, "symbol"), "USDINR") << all;
    EXPECT_TRUE(PumpUntil([&] { return book->Rows(1).Find(3)->cancelled && book->Rows(2).Find(3)->cancelled; },
                          15000))
        << all << "\nhostsim log:\n" << sim.Log();
    // Esc from the page without an order window: the criteria bar again.
    book->OnEscape();
    EXPECT_FALSE(book->IsShowingResults());
    EXPECT_EQ(book->Orders(), nullptr);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// The member's corporate manager, whose own records hold none of the
// dealer's orders, names the dealer: every page comes from the host.
TEST_F(OrderBookEndToEnd, TheManagerPagesTheDealersOrdersThroughTheHost) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    RestTheBook();
    ASSERT_FALSE(HasFailure());
    CAppSession& s = t.Session();
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("7001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("corp7001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    CMarketSession& market = s.GetMarketSession(1);
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
        << BoxTexts() << "\n" << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    ASSERT_EQ(market.m_UserType, 4);
    EXPECT_EQ(Stored(), 0);

    COutstandingOrdersInq* book = OpenBook();
    ASSERT_NE(book, nullptr) << BoxTexts();
    NameTheContract(book);
    book->SetCtrlText(COutstandingOrdersInq::kBranch, "0");
    book->SetCtrlText(COutstandingOrdersInq::kDealer, "1001");
    book->OnDefaultAction();
    ASSERT_TRUE(PumpUntil([&] { return book->IsShowingResults(); }, 15000))
        << book->GetStatusText() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(Prices(*book, 1), (std::vector<int32_t>{824000000, 823000000, 822000000, 821500000}));
    EXPECT_EQ(Prices(*book, 2), (std::vector<int32_t>{840500000, 841000000, 842000000, 843000000}));
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kTotalBuyGridId)->GetCellText(0, 1), "12");
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kTotalSellGridId)->GetCellText(0, 1), "15");

    auto pageUntil = [&](int key, std::vector<int32_t> buys, std::vector<int32_t> sells) {
        book->Navigate(key);
        return PumpUntil([&] { return Prices(*book, 1) == buys && Prices(*book, 2) == sells; }, 15000);
    };
    EXPECT_TRUE(pageUntil(VK_NEXT, {821000000, 820500000}, {844000000}))
        << ::testing::PrintToString(Prices(*book, 1)) << ::testing::PrintToString(Prices(*book, 2));
    book->Navigate(VK_NEXT);
    EXPECT_TRUE(PumpUntil([&] { return book->GetStatusText() == "End of list."; }, 15000)) << book->GetStatusText();
    EXPECT_EQ(Prices(*book, 2), std::vector<int32_t>{844000000}) << "the page shown stays";
    EXPECT_TRUE(pageUntil(VK_PRIOR, {824000000, 823000000, 822000000, 821500000},
                          {840500000, 841000000, 842000000, 843000000}))
        << ::testing::PrintToString(Prices(*book, 1)) << ::testing::PrintToString(Prices(*book, 2));
    EXPECT_TRUE(pageUntil(VK_END, {822000000, 821500000, 821000000, 820500000},
                          {841000000, 842000000, 843000000, 844000000}))
        << ::testing::PrintToString(Prices(*book, 1)) << ::testing::PrintToString(Prices(*book, 2));
    EXPECT_TRUE(pageUntil(VK_HOME, {824000000, 823000000, 822000000, 821500000},
                          {840500000, 841000000, 842000000, 843000000}))
        << ::testing::PrintToString(Prices(*book, 1)) << ::testing::PrintToString(Prices(*book, 2));

    // A refused inquiry shows the host's text.
    book->OnEscape();
    ASSERT_FALSE(book->IsShowingResults());
    EXPECT_EQ(sim.Command("reject 1040 16000 text=The inquiry is refused. Try later").rfind("ok", 0), 0u);
    book->OnDefaultAction();
    EXPECT_TRUE(PumpUntil([&] { return book->GetStatusText() == "The inquiry is refused."; }, 15000))
        << book->GetStatusText();
    EXPECT_FALSE(book->IsShowingResults());
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// A click on a row opens the order window for cancelling that order.
TEST_F(OrderBookEndToEnd, AClickOpensTheOrderForCancellation) {
    constexpr int16_t kCancellation = 4;
    ASSERT_NO_FATAL_FAILURE(LogOn());
    RestTheBook();
    ASSERT_FALSE(HasFailure());
    COutstandingOrdersInq* book = OpenBook();
    ASSERT_NE(book, nullptr) << BoxTexts();
    NameTheContract(book);
    book->OnDefaultAction();
    ASSERT_TRUE(PumpUntil([&] { return book->IsShowingResults(); }, 15000)) << book->GetStatusText();

    book->OnGridClick(COutstandingOrdersInq::kBuyGridId, CGridCtrl::kCodeLDown, 1);
    COrderWindow* window = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            window = FindView<COrderWindow>(t.Session(), kKindOrderWindow);
            return window && window->GetRequest() && window->GetRequest()->requestKind == kCancellation &&
                   ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    EXPECT_EQ(window->FieldText(FLD_ORDER_NO), Number(book->Rows(1).OrderNumber(1)));

    // Down in the book hands the next order to the shown order window.
    ASSERT_NE(book->Rows(1).OrderNumber(2), 0);
    // (the click came to the book as the grid's notice: the grid's own row
    // selection is made here as the grid makes it on a real click)
    book->Grid(COutstandingOrdersInq::kBuyGridId)->SelectRow(1);
    book->MoveSelection(COutstandingOrdersInq::kBuyGridId, VK_DOWN);
    testsupport::PumpPending();
    const double next = book->Rows(1).OrderNumber(2);
    EXPECT_EQ(window->FieldText(FLD_ORDER_NO), Number(next));

    // Keypad Enter in the book shows that order in the window; keypad Enter
    // again asks for the confirm key; the right-hand Ctrl sends the
    // cancellation of the order shown, which the host marks back in the row.
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return window->FieldShown(FLD_QUANTITY) && window->FieldText(FLD_SYMBOL) == "USDINR"; },
                          15000))
        << Status(window) << "; " << FocusIn(book, window) << "; boxes " << BoxTexts();
    EXPECT_EQ(window->FieldText(FLD_ORDER_NO), Number(next));
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "2");
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return window->GetEntryState() == COrderWindow::kWaitingConfirm; }, 15000))
        << Status(window) << "; " << FocusIn(book, window) << "; boxes " << BoxTexts();
    platform::display::InjectKeyPress(VK_CONTROL, 1);
    testsupport::PumpPending();
    const std::string cancel = RequestFor("2070", next);
    EXPECT_EQ(Value(cancel, "order_number"), Number(next))
        << cancel << "\n" << Status(window) << "; " << FocusIn(book, window) << "\nhostsim log:\n" << sim.Log();
    EXPECT_TRUE(PumpUntil([&] { return book->Rows(1).Find(2)->cancelled; }, 15000)) << Status(window);

    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// Shift+F2 with the book the active window: the order window loads the
// selected order for modification; the new quantity goes to the host.
TEST_F(OrderBookEndToEnd, ShiftF2ModifiesTheSelectedOrder) {
    constexpr int16_t kModification = 3;
    ASSERT_NO_FATAL_FAILURE(LogOn());
    RestTheBook();
    ASSERT_FALSE(HasFailure());
    COutstandingOrdersInq* book = OpenTheBookOnTheContract();
    ASSERT_NE(book, nullptr) << BoxTexts();

    // The second sell selected, the book's frame active.
    const double sell = book->Rows(2).OrderNumber(1);
    ASSERT_NE(sell, 0);
    book->Grid(COutstandingOrdersInq::kBuyGridId)->SelectRow(-1);
    book->Grid(COutstandingOrdersInq::kSellGridId)->SelectRow(1);
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(book->GetSafeHwnd()))))
        frame->MDIActivate();
    testsupport::PumpPending();
    t.Frame()->SendMessage(WM_COMMAND, ID_ORDER_MODIFICATION, 0);
    COrderWindow* window = ShownOrderWindow(kModification);
    ASSERT_NE(window, nullptr) << BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return window->FieldShown(FLD_QUANTITY) && window->FieldText(FLD_SYMBOL) == "USDINR"; },
                          15000))
        << Status(window) << "; boxes " << BoxTexts();
    EXPECT_EQ(window->FieldText(FLD_ORDER_NO), Number(sell));
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "3");
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kSellGridId)->GetSelectedRow(), 1);

    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    platform::display::InjectKeyPress('5');
    testsupport::PumpPending();
    ASSERT_EQ(window->FieldText(FLD_QUANTITY), "5");
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    const std::string modify = RequestFor("2040", sell);
    EXPECT_EQ(Value(modify, "order_number"), Number(sell)) << modify << "\n" << Status(window) << "\n" << sim.Log();
    EXPECT_EQ(Value(modify, "quantity"), "5") << modify;
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// With DisablePrimary (the demo's setting), F3 takes its contract from the
// market watch's selected row and shows that contract's orders by itself.
TEST_F(OrderBookEndToEnd, F3DefaultsToTheMarketWatchRow) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    RestTheBook();
    ASSERT_FALSE(HasFailure());
    CAppSession& s = t.Session();
    ASSERT_NE(s.m_Switches[kSwitchDisableInquiry].load(), 0);

    // The host's USDINR future in a row of the market watch, selected.
    CMarketWatch* watch = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000));
    CGridCtrl& grid = *watch->GetGrid();
    int row = 0;
    while (row < grid.GetRowCount() && watch->GetRowToken(row) != token) ++row;
    if (row == grid.GetRowCount()) {
        row = logone2e::FirstFreeRow(*watch);
        ASSERT_LT(row, grid.GetRowCount());
        grid.SelectRow(row);
        watch->SendMessage(WM_COMMAND, 7007, 0);
        ASSERT_TRUE(grid.IsEditingRow());
        grid.GetColumnEditor(mwcol::kSymbol)->SetWindowText("USDINR");
        grid.GetColumnEditor(mwcol::kExpiry)->SetWindowText(expiry.c_str());
        grid.GetColumnEditor(mwcol::kExpiry)->SetFocus();
        grid.GetColumnEditor(mwcol::kExpiry)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(PumpUntil([&] { return watch->GetRowToken(row) == token; }, 15000)) << BoxTexts();
    }
    grid.SelectRow(row);

    COutstandingOrdersInq* book = OpenBook();
    ASSERT_NE(book, nullptr) << BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return book->IsShowingResults(); }, 15000))
        << book->GetStatusText() << "; boxes " << BoxTexts();
    EXPECT_EQ(book->GetCtrlText(CComInquiryWnd::kInstrument), "FUTCUR");
    EXPECT_EQ(book->GetCtrlText(CComInquiryWnd::kSymbol), "USDINR");
    EXPECT_EQ(book->GetCtrlText(CComInquiryWnd::kExpiry), expiry);
    EXPECT_EQ(Prices(*book, 1), (std::vector<int32_t>{824000000, 823000000, 822000000, 821500000}));
    EXPECT_EQ(Prices(*book, 2), (std::vector<int32_t>{840500000, 841000000, 842000000, 843000000}));
    EXPECT_EQ(book->Grid(COutstandingOrdersInq::kTotalBuyGridId)->GetCellText(0, 1), "12");
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
