// The order book end to end: the demo dealer logs on against the host
// simulator, enters six buys and five sells of the USDINR future through the
// order object, and F3's outstanding-orders window pages through them, best
// first, four a side, with the totals; Delete cancels the selected order at
// the host, which reports it back as "CXL".
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "common/CommandIds.h"
#include "common/OrderRecords.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "platform/display/Keys.h"
#include "orderbook/COutstandingOrdersInq.h"
#include "orderentry/COrderFO.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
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

    int32_t token = 0;
    int32_t rawExpiry = 0;
    std::string expiry;
};

TEST_F(OrderBookEndToEnd, TheDealersOrdersPageBestFirstWithTheirTotals) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const int before = Stored();
    const char* buys[] = {"82.1000", "82.2000", "82.3000", "82.4000", "82.0500", "82.1500"};
    const char* sells[] = {"84.1000", "84.2000", "84.3000", "84.4000", "84.0500"};
    for (const char* p : buys) ASSERT_NO_FATAL_FAILURE(Rest(1, "2", p));
    for (const char* p : sells) ASSERT_NO_FATAL_FAILURE(Rest(2, "3", p));
    ASSERT_TRUE(PumpUntil([&] { return Stored() >= before + 11; }, 30000))
        << "stored " << Stored() << "\nboxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();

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
    // Ctrl+Delete for another dealer is refused before anything goes out.
    book->SetCtrlText(COutstandingOrdersInq::kDealer, "9999");
    book->CancelAllOrders();
    EXPECT_EQ(book->GetStatusText(), "Cannot cancel orders");
    // Esc from the page without an order window: the criteria bar again.
    book->OnEscape();
    EXPECT_FALSE(book->IsShowingResults());
    EXPECT_EQ(book->Orders(), nullptr);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
