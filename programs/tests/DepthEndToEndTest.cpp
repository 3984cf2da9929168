// The market by price window end to end: a dealer logs on against the host
// simulator, picks the USDINR future in the market watch and asks for its
// market by price; the inquiry sends 1020 (or takes the stored book) and the
// window shows the host's depth; a better bid and a higher offer broadcast in
// a 7208 colour their cells; a click on the best offer opens the order
// window to buy at that price and quantity, and Esc on the grid closes it.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "HostMasterFiles.h"
#include "HostTestSupport.h"
#include "LogonEndToEnd.h"
#include "app/CAppCommands.h"
#include "common/CommandIds.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "depth/C91TBillMBP.h"
#include "depth/CMBAWnd.h"
#include "depth/CMBP.h"
#include "depth/COTCMBP.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "inquiry/CComInquiryWnd.h"
#include "marketwatch/CMarketWatch.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/gfx/Images.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

namespace {

using namespace logone2e;

class DepthEndToEnd : public LogonEndToEnd {
protected:
    DepthEndToEnd()
        : LogonEndToEnd("user = 1041, deal1041, DEM01, 0, Depth Dealer, branch=3, level=4, view=1, cross_branch=1\n") {}

    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        logon->OnControlEnter(CLogon::kUpload, 0);
        logon->GetCtrl(CLogon::kUserId)->SetWindowText("1041");
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText("deal1041");
        logon->OnControlEnter(CLogon::kConfirm, 0);
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
            << BoxTexts() << "\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }

    // The future in a row of the market watch, selected.
    void SelectTheFuture() { SelectContract(*contract); }
    void SelectContract(const hostmaster::ContractLine& line) {
        CAppSession& s = t.Session();
        const int32_t token = std::atoi(line.fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(line.fields[6].c_str()), text, nullptr);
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
            grid.GetColumnEditor(mwcol::kSymbol)->SetWindowText(line.fields[3].c_str());
            grid.GetColumnEditor(mwcol::kExpiry)->SetWindowText(text);
            grid.GetColumnEditor(mwcol::kExpiry)->SetFocus();
            grid.GetColumnEditor(mwcol::kExpiry)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            ASSERT_TRUE(PumpUntil([&] { return watch->GetRowToken(row) == token; }, 15000)) << BoxTexts();
        }
        grid.SelectRow(row);
        watch->SetFocus();
        testsupport::PumpPending();
    }

    // Market By Price for the selected future, Enter in the contract bar: the window that shows it.
    CMBP* Inquire() { return Inquire(token); }
    CMBP* Inquire(int32_t token) {
        CAppSession& s = t.Session();
        if (s.m_Switches[kSwitchDisableInquiry].load() != 0) t.Frame()->SendMessage(WM_COMMAND, ID_DISABLE_INQUIRY, 0);
        t.Frame()->SendMessage(WM_COMMAND, ID_MARKET_BY_PRICE, 0);
        CComInquiryWnd* inquiry = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                inquiry = FindView<CComInquiryWnd>(s, kKindComInquiryWnd);
                return inquiry && inquiry->GetMode() == 1 && ::IsWindowVisible(::GetParent(inquiry->GetSafeHwnd()));
            },
            15000))
            << BoxTexts();
        if (!inquiry) return nullptr;
        testsupport::PumpPending();
        inquiry->GetCtrl(CComInquiryWnd::kExpiry)->SetFocus();
        platform::display::InjectKeyPress(VK_RETURN);
        CMBP* shown = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                for (int i = 0; i < 2 && !shown; ++i) {
                    auto* w = dynamic_cast<CMBP*>(s.GetRegisteredWindow(kKindMBP, i));
                    if (w && w->GetToken() == token && !w->GetGrid(CMBP::kBuyDepth)->GetCellText(0, 2).empty() &&
                        ::IsWindowVisible(::GetParent(w->GetSafeHwnd())))
                        shown = w;
                }
                return shown != nullptr;
            },
            20000))
            << BoxTexts() << "\n" << sim.Log();
        return shown;
    }

    static int Notify(CMBP* w, UINT id, UINT code, int row, int key = 0) {
        CTRL_NOTIFY n{};
        n.hdr.idFrom = id;
        n.hdr.code = code;
        n.value = row;
        n.y = key;
        return w->OnGridNotify(id, &n);
    }

    std::vector<hostmaster::ContractLine> lines;
    const hostmaster::ContractLine* contract = nullptr;
    int32_t token = 0;
};

TEST_F(DepthEndToEnd, MarketByPriceShowsTheHostsDepthAndOpensOrderEntryFromALevel) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::string tok = std::to_string(token);
    ASSERT_EQ(sim.Command("price " + tok + " 84.0000 bid=83.9000 ask=84.1000 bidqty=100 askqty=200 hold").substr(0, 2),
              "ok");
    ASSERT_NO_FATAL_FAILURE(SelectTheFuture());
    CMBP* w = Inquire();
    ASSERT_NE(w, nullptr);
    CAppSession& s = t.Session();
    EXPECT_EQ(w->GetGrid(CMBP::kBuyDepth)->GetCellText(0, 2), "83.9000");
    EXPECT_EQ(w->GetGrid(CMBP::kSellDepth)->GetCellText(0, 0), "84.1000");
    EXPECT_EQ(w->GetGrid(CMBP::kHeader1)->GetCellText(0, 3), "USDINR");
    EXPECT_EQ(sim.Command("faults"), "ok 0");

    // A better bid and a higher offer, broadcast: the bid's cell in the rise
    // colours, the offer's in the fall colours.
    ASSERT_EQ(sim.Command("price " + tok + " bid=83.9500 ask=84.1500 hold").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + tok + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return w->GetGrid(CMBP::kBuyDepth)->GetCellText(0, 2) == "83.9500"; }, 15000))
        << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return w->GetGrid(CMBP::kSellDepth)->GetCellText(0, 0) == "84.1500"; }, 15000));
    CGridCtrl& buy = *w->GetGrid(CMBP::kBuyDepth);
    CGridCtrl& sell = *w->GetGrid(CMBP::kSellDepth);
    EXPECT_EQ(buy.GetCellBackColour(0, 2), w->Colours().up_back);
    EXPECT_EQ(sell.GetCellBackColour(0, 0), w->Colours().down_back);
    CWnd* frame = CWnd::FromHandle(::GetParent(w->GetSafeHwnd()));
    frame->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("mbp_live.png")));

    // A click on the best offer: an order to buy at that price and quantity.
    Notify(w, CMBP::kIdSellDepth, CGridCtrl::kCodeLDown, 0);
    COrderWindow* order = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            order = FindView<COrderWindow>(s, kKindOrderWindow);
            return order && order->GetRequest() && ::IsWindowVisible(::GetParent(order->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    EXPECT_EQ(order->GetRequest()->side, 1);
    EXPECT_EQ(order->FieldText(FLD_QUANTITY), w->GetGrid(CMBP::kSellDepth)->GetCellText(0, 1).substr(
                                                   w->GetGrid(CMBP::kSellDepth)->GetCellText(0, 1).find_first_not_of(' ')));
    EXPECT_STREQ(order->GetRequest()->price, "84.1500");
    EXPECT_EQ(order->FieldText(FLD_PRICE_INT), "84");
    EXPECT_EQ(order->FieldText(FLD_PRICE_DEC), "1500");
    // Esc on the depth grid goes to the order window, which closes.
    EXPECT_EQ(Notify(w, CMBP::kIdSellDepth, CGridCtrl::kCodeKeyDown, 0, VK_ESCAPE), 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(::GetParent(order->GetSafeHwnd())); }, 15000));
}

// Two windows on two of twenty contracts under a feed of 2,000 depth changes a
// second for five seconds, each picture's traded quantity its contract's
// update number: each window applies every picture of its contract once, in
// order, and ends at the host's number; Esc and a new inquiry then take the
// book the terminal stored.
TEST_F(DepthEndToEnd, MarketByPriceUnderLoadAppliesEveryPictureOfItsContractInOrder) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    // The feed's twenty contracts are the futures first, then options: both windows' futures among them.
    std::vector<const hostmaster::ContractLine*> futures;
    for (const hostmaster::ContractLine& l : lines)
        if (l.fields.size() >= 9 && l.fields[2].rfind("FUT", 0) == 0) futures.push_back(&l);
    ASSERT_GE(futures.size(), 2u);
    const hostmaster::ContractLine* pair[2] = {contract, nullptr};
    bool first = false;
    for (const auto* f : futures) {
        first = first || f == contract;
        if (!pair[1] && f != contract && f->fields[2] == "FUTCUR") pair[1] = f;
    }
    ASSERT_TRUE(first);
    ASSERT_NE(pair[1], nullptr);
    const std::string tokens = "20";
    CMBP* w[2] = {nullptr, nullptr};
    int32_t tok[2];
    for (int k = 0; k < 2; ++k) {
        tok[k] = std::atoi(pair[k]->fields[0].c_str());
        ASSERT_NO_FATAL_FAILURE(SelectContract(*pair[k]));
        w[k] = Inquire(tok[k]);
        ASSERT_NE(w[k], nullptr);
    }
    ASSERT_NE(w[0], w[1]);

    struct Track {
        int32_t last = -1;
        int changes = 0;
        int faults = 0;
    } track[2];
    auto look = [&] {
        for (int k = 0; k < 2; ++k) {
            int32_t v = 0;
            w[k]->GetGrid(CMBP::kHeader4)->GetCellInt(0, 3, v);
            if (v == track[k].last) continue;
            // The first picture replaces the reply's volume; every later one is the next number.
            if (track[k].changes > 0 && v != track[k].last + 1) ++track[k].faults;
            track[k].last = v;
            ++track[k].changes;
        }
    };
    look();
    for (int k = 0; k < 2; ++k) track[k].changes = 0;
    std::string fedAnswer;
    std::thread feed([&] { fedAnswer = sim.Command("depth-feed " + tokens + " 2000 5 stamp=volume"); });
    const auto start = std::chrono::steady_clock::now();
    testsupport::PumpOneByOneUntil(
        [&] {
            look();
            return std::chrono::steady_clock::now() - start > std::chrono::seconds(6);
        },
        8000);
    feed.join();
    std::string answer[2];
    for (int k = 0; k < 2; ++k) {
        // A feed answered after the command's wait comes first.
        for (int tries = 0; tries < 3 && answer[k].rfind("ok token=", 0) != 0; ++tries)
            answer[k] = sim.Command("depth " + std::to_string(tok[k]));
        const std::string update = hosttest::AnswerFields(answer[k])["update"];
        ASSERT_FALSE(update.empty()) << answer[k] << " / " << fedAnswer;
        ASSERT_TRUE(testsupport::PumpOneByOneUntil([&] { look(); return track[k].last == std::atoi(update.c_str()); }, 10000))
            << "window " << k << " at " << track[k].last << ", host " << update;
        EXPECT_EQ(track[k].faults, 0) << "window " << k;
        EXPECT_GT(track[k].changes, 100) << "window " << k;
    }

    // Esc, then the same inquiry: the stored book, not the host (whose next 1020 would be refused).
    ASSERT_EQ(sim.Command("reject 1020 16012").substr(0, 2), "ok");
    w[0]->OnEscape();
    EXPECT_EQ(w[0]->GetToken(), -1);
    platform::MessageBoxService::Instance().Clear();
    ASSERT_NO_FATAL_FAILURE(SelectContract(*pair[0]));
    CMBP* again = Inquire(tok[0]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(BoxTexts(), "");
    // The store keeps the books on its own thread and may be some pictures behind the window.
    int32_t v = 0;
    again->GetGrid(CMBP::kHeader4)->GetCellInt(0, 3, v);
    EXPECT_GT(v, 0);
    EXPECT_LE(v, track[0].last);
}

// ---- Market by aggregate, asset depth and the 91-day bill ---------------------------------------------

// The aggregate window for the selected row (Ctrl+Shift+F6): Best Five Prices
// of the host's book, then Std Cum Qty followed by its broadcast, then a
// user-defined WAP, each as the host computed or as its book gives.
TEST_F(DepthEndToEnd, AggregateViewsShowTheHostsFigures) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::string tok = std::to_string(token);
    ASSERT_EQ(sim.Command("price " + tok + " 84.0000 bid=83.9000 ask=84.1000 bidqty=1000 askqty=1000 hold").substr(0, 2),
              "ok");
    ASSERT_NO_FATAL_FAILURE(SelectTheFuture());
    CAppSession& s = t.Session();
    // Ctrl+Shift+F6 as the dealer presses it on the market watch: the thread
    // sees the modifiers down once their key messages are taken, then F6 goes
    // through the thread's key translation, the frame's accelerators first
    // (enabled while the aggregate window exists).
    using platform::display::InjectKey;
    InjectKey(VK_CONTROL, true, 0);
    InjectKey(VK_SHIFT, true, 0);
    ASSERT_TRUE(PumpUntil([] { return ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0; }, 5000));
    MSG key{::GetFocus() ? ::GetFocus() : t.Frame()->GetSafeHwnd(), WM_KEYDOWN, VK_F6, 0, 0, {}};
    if (!AfxGetApp()->PreTranslateMessage(&key)) {
        ::TranslateMessage(&key);
        ::DispatchMessage(&key);
    }
    InjectKey(VK_SHIFT, false, 0);
    InjectKey(VK_CONTROL, false, 0);
    CMBAWnd* w = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            w = FindView<CMBAWnd>(s, kKindMBAWnd);
            return w && w->BuyGrid()->GetCellText(0, CMBAWnd::kBuyPrice) == "83.9000";
        },
        20000))
        << BoxTexts() << "\n" << sim.Log() << (w ? "status [" + w->LabelText(CMBAWnd::kLabelStatus) + "] view " +
                                                      std::to_string(w->CurrentView()) + " " +
                                                      w->CtrlText(CMBAWnd::kInstrument) + "/" +
                                                      w->CtrlText(CMBAWnd::kSymbol) + "/" + w->CtrlText(CMBAWnd::kExpiry)
                                                : std::string("no window"));
    CGridCtrl& buy = *w->BuyGrid();
    CGridCtrl& sell = *w->SellGrid();
    EXPECT_EQ(w->CtrlText(CMBAWnd::kSymbol), "USDINR");
    EXPECT_EQ(buy.GetCellText(0, CMBAWnd::kBuyCumQty), "1000");
    EXPECT_EQ(buy.GetCellText(0, CMBAWnd::kBuyWap), "83.9000");
    EXPECT_EQ(buy.GetCellText(0, CMBAWnd::kBuyValue), "83900000");
    EXPECT_EQ(sell.GetCellText(0, CMBAWnd::kSellPrice), "84.1000");
    EXPECT_EQ(w->LabelText(CMBAWnd::kLabelMidValue), "84.0000");
    EXPECT_EQ(buy.GetCellText(0, CMBAWnd::kBuyImpact), "0.1190");  // |83.9 - 84| / 84
    EXPECT_EQ(w->GetContractKeys().mode.load(), 1);

    // Std Cum Qty: the host's steps of 100, 200, 500 and 1000 (2000 is beyond the book).
    w->ChooseListItem(CMBAWnd::kViews, 2);
    ASSERT_EQ(w->SendInquiry(), 1);
    ASSERT_TRUE(PumpUntil([&] { return buy.GetCellText(0, CMBAWnd::kBuyCumQty) == "100"; }, 15000)) << sim.Log();
    EXPECT_EQ(buy.GetCellText(3, CMBAWnd::kBuyCumQty), "1000");
    EXPECT_EQ(buy.GetCellText(4, CMBAWnd::kBuyCumQty), "");
    EXPECT_EQ(buy.GetCellText(1, CMBAWnd::kBuyValue), "16780000");  // 200 x 83.9 x 1000
    EXPECT_EQ(sell.GetCellText(2, CMBAWnd::kSellWap), "84.1000");
    EXPECT_EQ(w->LabelText(CMBAWnd::kLabelStatus), "Insufficient Records.");  // the 2000 step
    // A better bid, and the host's 7215 of the contract follows.
    ASSERT_EQ(sim.Command("price " + tok + " bid=83.9500 hold").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7215 tokens=" + tok + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return buy.GetCellText(0, CMBAWnd::kBuyWap) == "83.9500"; }, 15000)) << sim.Log();

    // User Defined WAP of the offers at 84.1000 or better.
    w->ChooseListItem(CMBAWnd::kViews, 6);
    w->ChooseListItem(CMBAWnd::kSide, 2);
    w->SetCtrlText(CMBAWnd::kWap, "84.1");
    ASSERT_EQ(w->SendInquiry(), 1);
    ASSERT_TRUE(PumpUntil([&] { return sell.GetCellText(0, CMBAWnd::kSellCumQty) == "1000"; }, 15000))
        << sim.Log() << "[" << w->LabelText(CMBAWnd::kLabelStatus) << "] " << sell.GetCellText(0, CMBAWnd::kSellCumQty)
        << "/" << buy.GetCellText(0, CMBAWnd::kBuyCumQty);
    EXPECT_EQ(sell.GetCellText(0, CMBAWnd::kSellWap), "84.1000");
    EXPECT_EQ(buy.GetCellText(0, CMBAWnd::kBuyCumQty), "");
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// An asset row and F6: the asset window from the stored 7214, then the
// host's changes of the asset book by 7214.
TEST_F(DepthEndToEnd, AssetDepthFromTheStoredSnapshotThenTheBroadcast) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    std::vector<ldb_asset_info> assets;
    s.m_pDatabase->GetAllAssetsByToken(assets);
    ASSERT_FALSE(assets.empty());
    const int32_t asset = assets.front().asset_token;
    const std::string at = std::to_string(asset);
    ASSERT_EQ(sim.Command("asset-depth " + at + " buy 0 3 83.4000 7.1000 1500000").substr(0, 2), "ok") << sim.Log();
    ASSERT_EQ(sim.Command("asset-depth " + at + " sell 0 2 83.6000 7.0500 2000000").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7214 asset=" + at + " via=udp").substr(0, 2), "ok");
    // The store keeps it (its best prices go into the asset record).
    ASSERT_TRUE(PumpUntil(
        [&] {
            ldb_asset_info a{};
            return s.m_pDatabase->GetAssetInfoFromDB(asset, &a) == 0 && a.ask_price == 834000000;
        },
        15000))
        << sim.Log();
    CMarketWatch* watch = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000));
    CGridCtrl& grid = *watch->GetGrid();
    int row = logone2e::FirstFreeRow(*watch);
    ASSERT_LT(row, grid.GetRowCount());
    grid.SelectRow(row);
    std::vector<int32_t> tokens{asset};
    watch->SendMessage(WM_MW_ADD_ASSETS, 0, reinterpret_cast<LPARAM>(&tokens));
    grid.SelectRow(row);
    watch->SetFocus();
    testsupport::PumpPending();
    ASSERT_EQ(watch->GetRowType(row), 6);
    t.Frame()->SendMessage(WM_COMMAND, ID_MARKET_BY_PRICE, 0);
    COTCMBP* w = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            w = FindView<COTCMBP>(s, kKindOTCMBP);
            return w && w->GetGrid(COTCMBP::kBuy)->GetCellText(0, 2) == "83.4000";
        },
        15000))
        << BoxTexts();
    EXPECT_EQ(w->GetAssetToken(), asset);
    EXPECT_EQ(w->GetGrid(COTCMBP::kBuy)->GetCellText(0, 3), "7.1000");
    EXPECT_EQ(w->GetGrid(COTCMBP::kBuy)->GetCellText(0, 0), "3");
    EXPECT_EQ(w->GetGrid(COTCMBP::kSell)->GetCellText(0, 1), "83.6000");
    EXPECT_EQ(w->GetGrid(COTCMBP::kSell)->GetCellText(0, 2), "  2000000");
    // A better bid arrives by 7214 and takes the better colours.
    ASSERT_EQ(sim.Command("asset-depth " + at + " buy 0 4 83.4500 7.0900 1600000").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7214 asset=" + at + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return w->GetGrid(COTCMBP::kBuy)->GetCellText(0, 2) == "83.4500"; }, 15000))
        << sim.Log();
    EXPECT_EQ(w->GetGrid(COTCMBP::kBuy)->GetCellBackColour(0, 2), w->Colours().c4);
    EXPECT_EQ(w->GetGrid(COTCMBP::kBuy)->GetCellText(0, 0), "4");
}

// The 91-day bill future by Ctrl+Shift+F8 (inquiry kind 11): value prices and
// yields of the host's quotes.
TEST_F(DepthEndToEnd, TBillShowsValuePricesAndYieldsOfTheHostsQuotes) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const hostmaster::ContractLine* bill = hostmaster::FindContract(lines, "FUTIRT");
    ASSERT_NE(bill, nullptr);
    const int32_t billToken = std::atoi(bill->fields[0].c_str());
    const std::string tok = std::to_string(billToken);
    ASSERT_EQ(sim.Command("price " + tok + " 95.5000 bid=95.5000 ask=95.6000 bidqty=20 askqty=30 hold").substr(0, 2),
              "ok");
    CAppSession& s = t.Session();
    if (s.m_Switches[kSwitchDisableInquiry].load() != 0) t.Frame()->SendMessage(WM_COMMAND, ID_DISABLE_INQUIRY, 0);
    t.Frame()->SendMessage(WM_COMMAND, ID_91_DAY_TBILL_MBP, 0);
    CComInquiryWnd* inquiry = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            inquiry = FindView<CComInquiryWnd>(s, kKindComInquiryWnd);
            return inquiry && inquiry->GetMode() == 11 && ::IsWindowVisible(::GetParent(inquiry->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    // The bill future typed into the criteria bar.
    char expiry[32] = {};
    CUtility::ExchTimeToDateTimeText(std::atoi(bill->fields[6].c_str()), expiry, nullptr);
    inquiry->GetCtrl(CComInquiryWnd::kInstrument)->SetWindowText("FUTIRT");
    inquiry->GetCtrl(CComInquiryWnd::kSymbol)->SetWindowText(bill->fields[3].c_str());
    inquiry->GetCtrl(CComInquiryWnd::kExpiry)->SetWindowText(expiry);
    inquiry->GetCtrl(CComInquiryWnd::kExpiry)->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN);
    C91TBillMBP* w = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            w = dynamic_cast<C91TBillMBP*>(s.GetRegisteredWindow(kKind91TBillMBP, 0));
            return w && w->GetGrid(CMBP::kBuyDepth)->GetCellText(0, 4) == "95.5000";
        },
        20000))
        << BoxTexts() << "\n" << sim.Log();
    CGridCtrl& buy = *w->GetGrid(CMBP::kBuyDepth);
    CGridCtrl& sell = *w->GetGrid(CMBP::kSellDepth);
    EXPECT_EQ(buy.GetCellText(0, 2), "98.8750");
    EXPECT_EQ(buy.GetCellText(0, 3), "4.5637");
    EXPECT_EQ(sell.GetCellText(0, 0), "95.6000");
    EXPECT_EQ(sell.GetCellText(0, 2), "98.9000");
    EXPECT_EQ(sell.GetCellText(0, 1), "4.4612");
    CWnd* frame = CWnd::FromHandle(::GetParent(w->GetSafeHwnd()));
    frame->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("tbill_live.png")));
}

}  // namespace

// ---- Market inquiry and market by order ------------------------------------------------------------
// A future's market inquiry through the inquiry window: the 1000 and hostsim's
// 1001 with the carry cost; once the terminal has stored the contract's market
// information the same inquiry asks the host nothing. An option's: hostsim's
// figures and the implied volatility that the installed pricing answers. The
// market by order inquiry of an asset line: its 1010, hostsim's orders and
// totals, a further order moving the rows by 7200; the book keeper idling on
// thread 3.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "depth/CMBO.h"
#include "depth/CMBOThrdHndlr.h"
#include "depth/CMktInq.h"
#include "platform/framework/CWinThread.h"
#include "runtime/FeatureLinks.h"

namespace {

// The depth inquiry requests (1000, 1010, 1020) the host received, from its transcript.
std::vector<int> DepthInquiryRequests(hosttest::HostSim& sim) {
    const std::string file = sim.Folder() + "/transcript.txt";
    std::vector<int> codes;
    if (sim.Command("dump " + file).substr(0, 2) != "ok") return codes;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string ms, channel, direction, count, hex;
        fields >> ms >> channel >> direction >> count >> hex;
        if (channel.rfind("tcp#", 0) != 0 || direction != "in" || hex.size() < 2 * 34) continue;
        const int code = std::stoi(hex.substr(2 * 32, 4), nullptr, 16);
        if (code == 1000 || code == 1010 || code == 1020) codes.push_back(code);
    }
    return codes;
}

TEST_F(DepthEndToEnd, MarketInquiryOfAFutureAsksTheHostOnceThenTakesTheStore) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::string tok = std::to_string(token);
    ASSERT_EQ(sim.Command("price " + tok +
                          " 84.0000 bid=83.9000 ask=84.1000 bidqty=100 askqty=200 volume=1500 high=84.2000 low=83.8000 "
                          "hold")
                  .substr(0, 2),
              "ok");
    ASSERT_NO_FATAL_FAILURE(SelectTheFuture());
    CAppSession& s = t.Session();
    auto inquire = [&]() -> CMktInq* {
        if (s.m_Switches[kSwitchDisableInquiry].load() != 0) t.Frame()->SendMessage(WM_COMMAND, ID_DISABLE_INQUIRY, 0);
        t.Frame()->SendMessage(WM_COMMAND, ID_MARKET_INQUIRY, 0);
        CComInquiryWnd* inquiry = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                inquiry = FindView<CComInquiryWnd>(s, kKindComInquiryWnd);
                return inquiry && inquiry->GetMode() == 2 && ::IsWindowVisible(::GetParent(inquiry->GetSafeHwnd()));
            },
            15000))
            << BoxTexts();
        if (!inquiry) return nullptr;
        testsupport::PumpPending();
        inquiry->GetCtrl(CComInquiryWnd::kExpiry)->SetFocus();
        platform::display::InjectKeyPress(VK_RETURN);
        CMktInq* shown = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                auto* w = dynamic_cast<CMktInq*>(s.GetRegisteredWindow(kKindMktInq, 0));
                if (w && w->GetGrid() && w->GetGrid()->GetCellText(2, 11) == "84.0000" &&
                    ::IsWindowVisible(::GetParent(w->GetSafeHwnd())))
                    shown = w;
                return shown != nullptr;
            },
            20000))
            << BoxTexts() << "\n" << sim.Log();
        return shown;
    };
    CMktInq* w = inquire();
    ASSERT_NE(w, nullptr);
    CGridCtrl& g = *w->GetGrid();
    EXPECT_EQ(g.GetCellText(0, 1), "FUTCUR");
    EXPECT_EQ(g.GetCellText(0, 3), "USDINR");
    EXPECT_EQ(g.GetCellText(3, 1), "1500");
    EXPECT_EQ(g.GetCellText(6, 5), "83.9000");
    EXPECT_EQ(g.GetCellText(6, 7), "84.1000");
    EXPECT_EQ(g.GetCellText(6, 9), "200");
    EXPECT_EQ(g.GetCellText(3, 9), "");  // hostsim keeps no opening open interest
    EXPECT_EQ(g.GetCellText(2, 1), "84.2000");  // life high and low: the day's, hostsim keeps no earlier days
    EXPECT_EQ(g.GetCellText(2, 3), "83.8000");
    // The carry cost against the asset's price: a number, not "***", unless the prices are equal.
    EXPECT_FALSE(g.GetCellText(5, 3).empty());
    EXPECT_EQ(DepthInquiryRequests(sim), std::vector<int>{1000});

    // The terminal stores the contract's book from a 7200; the next inquiry reads it.
    ASSERT_EQ(sim.Command("emit 7200 tokens=" + tok + " via=udp").substr(0, 2), "ok");
    ldb_market_info stored{};
    ASSERT_TRUE(PumpUntil([&] { return s.m_pDatabase->LoadMarketInfo(token, 1, &stored) == 0; }, 15000));
    w->OnEscape();
    ASSERT_NO_FATAL_FAILURE(SelectTheFuture());
    CMktInq* again = inquire();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetGrid()->GetCellText(3, 1), "1500");
    EXPECT_EQ(DepthInquiryRequests(sim), std::vector<int>{1000});
}

// What the market inquiry asked of the pricing functions; it answers 12.34%.
class RecordingPricing : public COptionPricing {
public:
    struct CALL {
        std::string name;
        double spot, strike, rate, years, price;
    };
    double ImpliedVolCall(double s, double k, double r, double t, double p) override { return Record("Call", s, k, r, t, p); }
    double ImpliedVolPut(double s, double k, double r, double t, double p) override { return Record("Put", s, k, r, t, p); }
    double ImpliedVolCall2(double s, double k, double rd, double, double t, double p) override {
        return Record("Call2", s, k, rd, t, p);
    }
    double ImpliedVolPut2(double s, double k, double rd, double, double t, double p) override {
        return Record("Put2", s, k, rd, t, p);
    }
    double ImpliedVolCall3(double, double, double, double, double) override { return 0; }
    double ImpliedVolPut3(double, double, double, double, double) override { return 0; }
    std::vector<CALL> calls;

private:
    double Record(const char* name, double s, double k, double r, double t, double p) {
        calls.push_back({name, s, k, r, t, p});
        return 0.1234;
    }
};

TEST_F(DepthEndToEnd, MarketInquiryOfAnOptionShowsTheHostsFiguresAndTheImpliedVolatility) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const hostmaster::ContractLine* option = hostmaster::FindContract(lines, "OPTCUR", "USDINR");
    ASSERT_NE(option, nullptr);
    ASSERT_EQ(option->fields[8], "CE");
    const int32_t opt = std::atoi(option->fields[0].c_str());
    const std::string tok = std::to_string(opt);
    ASSERT_EQ(sim.Command("price " + tok + " 0.5000 bid=0.4900 ask=0.5100 bidqty=10 askqty=20 volume=300 hold")
                  .substr(0, 2),
              "ok");
    RecordingPricing pricing;
    const RUNTIME_FEATURES features = GetRuntimeFeatures();
    RUNTIME_FEATURES with = features;
    with.pricing = &pricing;
    SetRuntimeFeatures(with);
    struct Restore {
        RUNTIME_FEATURES f;
        ~Restore() { SetRuntimeFeatures(f); }
    } restore{features};

    CAppSession& s = t.Session();
    if (s.m_Switches[kSwitchDisableInquiry].load() != 0) t.Frame()->SendMessage(WM_COMMAND, ID_DISABLE_INQUIRY, 0);
    t.Frame()->SendMessage(WM_COMMAND, ID_MARKET_INQUIRY, 0);
    CComInquiryWnd* inquiry = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            inquiry = FindView<CComInquiryWnd>(s, kKindComInquiryWnd);
            return inquiry && inquiry->GetMode() == 2 && ::IsWindowVisible(::GetParent(inquiry->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    char expiry[32] = {};
    CUtility::ExchTimeToDateTimeText(std::atoi(option->fields[6].c_str()), expiry, nullptr);
    char strike[32] = {};
    std::snprintf(strike, sizeof strike, "%.4f", std::atof(option->fields[7].c_str()) / 1e7);
    inquiry->GetCtrl(CComInquiryWnd::kInstrument)->SetWindowText("OPTCUR");
    inquiry->GetCtrl(CComInquiryWnd::kSymbol)->SetWindowText(option->fields[3].c_str());
    inquiry->GetCtrl(CComInquiryWnd::kExpiry)->SetWindowText(expiry);
    inquiry->GetCtrl(CComInquiryWnd::kStrike)->SetWindowText(strike);
    inquiry->GetCtrl(CComInquiryWnd::kOptionType)->SetWindowText("CE");
    inquiry->GetCtrl(CComInquiryWnd::kInt)->SetWindowText("0.00");
    inquiry->GetCtrl(CComInquiryWnd::kDiv)->SetWindowText("0");
    inquiry->GetCtrl(CComInquiryWnd::kExpiry)->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN);
    CMktInq* w = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            w = dynamic_cast<CMktInq*>(s.GetRegisteredWindow(kKindMktInq, 0));
            return w && w->GetGrid() && w->GetGrid()->GetCellText(2, 11) == "0.5000" &&
                   ::IsWindowVisible(::GetParent(w->GetSafeHwnd()));
        },
        20000))
        << BoxTexts() << "\nstatus [" << inquiry->GetStatusText() << "]\n" << sim.Log();
    EXPECT_EQ(DepthInquiryRequests(sim), std::vector<int>{1000});
    CGridCtrl& g = *w->GetGrid();
    EXPECT_EQ(g.GetCellText(0, 1), "OPTCUR");
    EXPECT_EQ(g.GetCellText(0, 3), "USDINR");
    EXPECT_EQ(g.GetCellText(0, 9), strike);
    EXPECT_EQ(g.GetCellText(0, 11), "CE");
    EXPECT_EQ(g.GetCellText(3, 1), "300");
    EXPECT_EQ(g.GetCellText(6, 5), "0.4900");
    EXPECT_EQ(g.GetCellText(6, 7), "0.5100");
    EXPECT_EQ(g.GetCellText(6, 9), "20");
    // The implied volatility is what the pricing answered, asked once with the option's figures.
    ASSERT_EQ(pricing.calls.size(), 1u);
    EXPECT_EQ(pricing.calls[0].name, "Call");
    EXPECT_DOUBLE_EQ(pricing.calls[0].price, 0.5);
    EXPECT_DOUBLE_EQ(pricing.calls[0].strike, std::atof(strike));
    EXPECT_GT(pricing.calls[0].years, 0.0);
    EXPECT_EQ(g.GetCellText(5, 5), "12.34");
    EXPECT_EQ(sim.Command("faults"), "ok 0");
    CWnd* frame = CWnd::FromHandle(::GetParent(w->GetSafeHwnd()));
    frame->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("mkt_inquiry_option_live.png")));
}

// The market by order inquiry of an asset line (an instrument traded by
// series): the criteria typed into the inquiry window for its auction book,
// the 1010 answered with the host's orders, then a further order by 7200.
TEST_F(DepthEndToEnd, MarketByOrderThroughTheInquiryWindowShowsTheHostsOrdersAndFollowsTheBook) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const hostmaster::ContractLine* line = hostmaster::FindContract(lines, "UNDCUR", "USDINR");
    ASSERT_NE(line, nullptr);
    const int32_t asset = std::atoi(line->fields[0].c_str());
    const std::string tok = std::to_string(asset);
    ASSERT_EQ(sim.Command("price " + tok + " 83.5500 bid=83.4000 ask=83.7000 bidqty=10 askqty=10 close=83.0000 hold")
                  .substr(0, 2),
              "ok");
    for (const char* order : {" buy 100 83.5000 trader=1 aon", " buy 60 83.4750 trader=77 minfill=20",
                              " sell 80 83.6000 trader=78"})
        ASSERT_EQ(sim.Command("quote " + tok + order).substr(0, 2), "ok") << order;
    CAppSession& s = t.Session();
    // The criteria typed for the contract's auction book NUMBER, and Enter: the window that shows it.
    auto inquire = [&](const char* number) -> CMBO* {
        if (s.m_Switches[kSwitchDisableInquiry].load() != 0)
            t.Frame()->SendMessage(WM_COMMAND, ID_DISABLE_INQUIRY, 0);
        t.Frame()->SendMessage(WM_COMMAND, ID_MARKET_BY_ORDER, 0);
        CComInquiryWnd* inquiry = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                inquiry = FindView<CComInquiryWnd>(s, kKindComInquiryWnd);
                return inquiry && inquiry->GetMode() == 0 && ::IsWindowVisible(::GetParent(inquiry->GetSafeHwnd()));
            },
            15000))
            << BoxTexts();
        if (!inquiry) return nullptr;
        testsupport::PumpPending();
        inquiry->GetCtrl(CComInquiryWnd::kInstrument)->SetWindowText("UNDCUR");
        inquiry->GetCtrl(CComInquiryWnd::kSymbol)->SetWindowText(line->fields[3].c_str());
        inquiry->GetCtrl(CComInquiryWnd::kSeries)->SetWindowText("GS");
        EXPECT_EQ(inquiry->GetCtrlText(CComInquiryWnd::kBookType), "Auction");  // the one book of the mode
        inquiry->GetCtrl(CComInquiryWnd::kAuctionNo)->SetWindowText(number);
        inquiry->GetCtrl(CComInquiryWnd::kSymbol)->SetFocus();
        platform::display::InjectKeyPress(VK_RETURN);
        CMBO* shown = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                auto* m = dynamic_cast<CMBO*>(s.GetRegisteredWindow(kKindMBO, 0));
                if (m && m->GetToken() == asset && m->GetAuctionNumber() == std::atoi(number) &&
                    m->GetGrid(CMBO::kBuyBook)->GetCellText(0, 4).find_first_not_of(' ') != std::string::npos &&
                    ::IsWindowVisible(::GetParent(m->GetSafeHwnd())))
                    shown = m;
                return shown != nullptr;
            },
            20000))
            << BoxTexts() << "\n[" << inquiry->GetCtrlText(CComInquiryWnd::kMkt) << "] status ["
            << inquiry->GetStatusText() << "] code " << inquiry->GetLeg1Code() << " ["
            << inquiry->GetCriteria(0).instrument_name << "][" << inquiry->GetCriteria(0).symbol << "]["
            << inquiry->GetCriteria(0).series << "][" << inquiry->GetCriteria(0).expiry_date << "]["
            << inquiry->GetCriteria(0).strike_price << "][" << inquiry->GetCriteria(0).option_type << "]\n"
            << sim.Log();
        return shown;
    };
    CMBO* w = inquire("5");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(DepthInquiryRequests(sim), std::vector<int>{1010});
    EXPECT_EQ(w->GetBookType(), 7);
    EXPECT_EQ(w->GetAuctionNumber(), 5);

    // The window against the host's own depth picture of the contract.
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + tok + " via=udp").substr(0, 2), "ok");
    auto depth = hosttest::AnswerFields(sim.Command("depth " + tok));
    ASSERT_EQ(depth["buyorder0"], "1,100,83.5000,64,0");
    ASSERT_EQ(depth["buyorder1"], "77,60,83.4750,128,20");
    ASSERT_EQ(depth["sellorder0"], "78,80,83.6000,0,0");
    CGridCtrl& buy = *w->GetGrid(CMBO::kBuyBook);
    CGridCtrl& sell = *w->GetGrid(CMBO::kSellBook);
    EXPECT_EQ(buy.GetCellText(0, 0), "*    ");  // the dealer's own order (trader 1)
    EXPECT_EQ(buy.GetCellText(0, 1), "AON");
    EXPECT_EQ(buy.GetCellText(0, 2), "      100");
    EXPECT_EQ(buy.GetCellText(0, 4), "83.5000");
    EXPECT_EQ(buy.GetCellText(1, 1), "MF");
    EXPECT_EQ(buy.GetCellText(1, 3), "       20");
    EXPECT_EQ(buy.GetCellText(1, 4), "83.4750");
    EXPECT_EQ(buy.GetCellText(2, 4), "");
    EXPECT_EQ(sell.GetCellText(0, 0), "83.6000");
    EXPECT_EQ(sell.GetCellText(0, 2), "       80");
    EXPECT_EQ(sell.GetCellText(0, 3), "");
    EXPECT_EQ(w->GetGrid(CMBO::kBuyTotal)->GetCellText(0, 0), "         " + depth["totalbuy"]);
    EXPECT_EQ(w->GetGrid(CMBO::kSellTotal)->GetCellText(0, 1), "          " + depth["totalsell"]);
    EXPECT_EQ(w->GetGrid(CMBO::kHeader)->GetCellText(0, 0), "AU");
    EXPECT_EQ(w->GetGrid(CMBO::kHeader)->GetCellText(0, 11), "0.66");  // |83 - 83.55| / 83, the host's percentage

    // A further order, broadcast for the auction's book: the rows move down.
    ASSERT_EQ(sim.Command("quote " + tok + " buy 40 83.5250 trader=79").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7200 tokens=" + tok + " book_type=7 auction=5 via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return buy.GetCellText(0, 4) == "83.5250"; }, 15000)) << sim.Log();
    EXPECT_EQ(buy.GetCellText(0, 0), "     ");
    EXPECT_EQ(buy.GetCellText(0, 1), "");
    EXPECT_EQ(buy.GetCellText(1, 4), "83.5000");
    EXPECT_EQ(buy.GetCellText(1, 1), "AON");
    EXPECT_EQ(buy.GetCellText(2, 1), "MF");
    EXPECT_EQ(w->GetGrid(CMBO::kBuyTotal)->GetCellText(0, 0), "         200");
    // The broadcast carries the reference price: the same percentage.
    EXPECT_EQ(w->GetGrid(CMBO::kHeader)->GetCellText(0, 11), "0.66");
    // The regular book's broadcast is another book: the window keeps the auction's.
    ASSERT_EQ(sim.Command("quote " + tok + " buy 10 83.5400 trader=80").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7200 tokens=" + tok + " via=udp").substr(0, 2), "ok");
    ldb_market_info regular{};
    ASSERT_TRUE(PumpUntil(
        [&] { return s.m_pDatabase->GetMBOInfo(asset, 1, &regular) == 0 && regular.total_buy_quantity == 210; },
        15000));
    testsupport::PumpPending();
    EXPECT_EQ(buy.GetCellText(0, 4), "83.5250");
    EXPECT_EQ(DepthInquiryRequests(sim), std::vector<int>{1010});
    EXPECT_EQ(sim.Command("faults"), "ok 0");

    // The book keeper was made with the first window, on the third worker
    // thread, and idles: no window registers with it.
    ASSERT_TRUE(PumpUntil([&] { return s.GetWindowCount(kKindMBOThrdHndlr) == 1; }, 15000));
    const std::vector<TASK_INFO> keepers = s.g_WindowList.Entries(kKindMBOThrdHndlr);
    ASSERT_EQ(keepers.size(), 1u);
    ASSERT_NE(s.GetThread(3), nullptr);
    EXPECT_EQ(keepers[0].thread_id, s.GetThread(3)->m_nThreadID);
    auto* keeper = dynamic_cast<CMBOThrdHndlr*>(keepers[0].window);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetBookCount(), 0u);

    CWnd* frame = CWnd::FromHandle(::GetParent(w->GetSafeHwnd()));
    frame->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("mbo_live.png")));

    // Esc, and a second opening for another auction: the same window, asked
    // of the host again, and still the one book keeper.
    w->OnEscape();
    EXPECT_EQ(w->GetToken(), -1);
    CMBO* again = inquire("6");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, w);
    EXPECT_EQ(again->GetGrid(CMBO::kBuyBook)->GetCellText(0, 4), "83.5400");
    EXPECT_EQ(DepthInquiryRequests(sim), (std::vector<int>{1010, 1010}));
    testsupport::PumpPending();
    EXPECT_EQ(s.GetWindowCount(kKindMBOThrdHndlr), 1);
}

}  // namespace
