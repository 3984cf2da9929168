// The multi-leg order window end to end: the demo dealer logs on against the
// host simulator, a request for two of the host's USDINR futures opens the
// window on a buy spread, the dealer turns it into a two-leg order, types
// both legs and sends it with the confirm key; the host takes a 2102 and its
// confirmation reaches the message area; the stored order comes back for a
// modification (2118) and a cancellation (2106); a quantity the window
// refuses never reaches the host. F1 on a spread row of the
// market watch opens a buy spread that reaches the host as 2100. An order
// only the host holds comes back by its answers 1723 and 1725.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/COTInitiator.h"
#include "common/CommandIds.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "messages/CMessageWindow.h"
#include "orderentry/COrderEntryDefault.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "runtime/CUtility.h"
#include "spread/CMultiLegOrderWindow.h"
#include "test-support/ModalScript.h"
#include "ui/CGEdit.h"

namespace {

using namespace logone2e;

constexpr UINT kCommandOrderEntryDefaults = 32809;

class MultiLegEndToEnd : public LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        g_ClientDetail[1] = CLIENT_DETAIL{};
    }
    void Keys(const std::string& text) {
        for (char c : text) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        testsupport::PumpPending();
    }
    void TypeInto(int control, const std::string& text) {
        window->GetCtrl(control)->SetFocus();
        if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(control))) e->SetSel(0, -1);
        Keys(text);
    }
    std::string Status() const {
        return window ? window->LabelText(0) + " | " + window->LabelText(1) + " | " + window->LabelText(2) : "none";
    }
    // The upload, the demo dealer's logon with its downloads, and the PRO PAN
    // saved in the order-entry defaults.
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        for (const hostmaster::ContractLine& l : lines)
            if (l.fields.size() > 6 && l.text.find("|FUTCUR|USDINR|") != std::string::npos) futures.push_back(&l);
        ASSERT_GE(futures.size(), 2u);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << BoxTexts() << "\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        testsupport::ModalScript script;
        script.Add([&] {
            HWND dialog = ::FindWindow(nullptr, "Order Entry Default");
            if (!dialog) return false;
            ::SetWindowText(::GetDlgItem(dialog, COrderEntryDefault::kProPan), "ABCDE1234F");
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COrderEntryDefault::kSave, BN_CLICKED), 0);
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        script.Start();
        AfxGetApp()->OnCmdMsg(kCommandOrderEntryDefaults, CN_COMMAND, nullptr, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 15000)) << BoxTexts();
    }
    std::string ExpiryOf(const hostmaster::ContractLine& l) {
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(l.fields[6].c_str()), text, nullptr);
        return text;
    }
    // A two-leg order of the near and next futures typed in full and sent;
    // the order number its confirmation shows in the message area.
    double SendTwoLegOrder() {
        CAppSession& s = t.Session();
        OT_INIT_INFO r{};
        r.side = 1;
        r.requestKind = 7;
        r.source = 7;
        r.market = 1;
        std::strcpy(r.bookType, "RL");
        std::strcpy(r.instrument, "FUTCUR");
        std::strcpy(r.symbol, "USDINR");
        std::strncpy(r.expiry, ExpiryOf(*futures[0]).c_str(), sizeof r.expiry - 1);
        std::strcpy(r.quantity, "ORD QTY");
        std::strcpy(r.price, "000.0000000");
        r.proClient = 1;
        r.multiLegSide = 4;
        std::strcpy(r.instrument2, "FUTCUR");
        std::strcpy(r.symbol2, "USDINR");
        std::strncpy(r.expiry2, ExpiryOf(*futures[1]).c_str(), sizeof r.expiry2 - 1);
        COTInitiator::GetInstance()->OpenOTWindow(&r);
        if (!PumpUntil(
                [&] {
                    window = FindView<CMultiLegOrderWindow>(s, kKindMultiLegOrderWindow);
                    return window && ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
                },
                15000))
            return 0;
        testsupport::PumpPending();
        if (auto* types = dynamic_cast<CGEdit*>(window->GetCtrl(ML_ORDER_TYPE))) types->SelectListItem("2L", 0, TRUE);
        window->OnArrowKey(ML_ORDER_TYPE);
        testsupport::PumpPending();
        TypeInto(FLD_QUANTITY, "1");
        TypeInto(FLD_PRICE_INT, "83.2750");
        TypeInto(ML_LEG2_QUANTITY, "1");
        TypeInto(ML_LEG2_PRICE, "83.3000");
        window->GetCtrl(FLD_QUANTITY)->SetFocus();
        platform::display::InjectKeyPress(VK_RETURN, 1);
        testsupport::PumpPending();
        if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
            window->SetFocus();
            platform::display::InjectKeyPress(VK_CONTROL, 1);
            testsupport::PumpPending();
        }
        std::string shown;
        const std::string heading = "COMBINATION 2L  ORDER ";
        PumpUntil(
            [&] {
                auto* messages = FindView<CMessageWindow>(s, kKindMessageWindow);
                shown.clear();
                if (messages)
                    for (const std::string& line : messages->GetShownLines()) shown += line + "\n";
                return shown.find(heading) != std::string::npos && shown.find("CONFIRMED") != std::string::npos;
            },
            15000);
        const size_t at = shown.find(heading);
        window->SetFocus();
        platform::display::InjectKeyPress(VK_ESCAPE);
        testsupport::PumpPending();
        return at == std::string::npos ? 0 : std::strtod(shown.c_str() + at + heading.size(), nullptr);
    }
    // The order's modification (request kind 3) or cancellation (4) asked of
    // the order entry; true when the multi-leg window shows it delivered.
    bool Deliver(double number, int16_t kind) {
        OT_INIT_INFO q{};
        q.side = 1;
        q.requestKind = kind;
        q.source = 14;
        q.market = 1;
        q.listFlag = 1;
        q.orderNumber = number;
        COTInitiator::GetInstance()->OpenOTWindow(&q);
        return PumpUntil(
            [&] {
                window = FindView<CMultiLegOrderWindow>(t.Session(), kKindMultiLegOrderWindow);
                return window && window->GetDeliveredFlag() == 1 && window->GetRequestMode() == (kind == 3 ? 2 : 1) &&
                       ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
            },
            15000);
    }
    std::string BookText() {
        const std::string file = sim.Folder() + "/book.txt";
        if (sim.Command("book dump " + file).substr(0, 2) != "ok") return "no book\n";
        std::ifstream in(file);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The host's book line of the order: its fields by name (none when it holds no such order).
    std::map<std::string, std::string> BookOrder(double number) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "order %.0f ", number);
        std::istringstream in(BookText());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) return hosttest::AnswerFields("ok " + line.substr(std::strlen(prefix)));
        return {};
    }
    std::string OrderWindowStatus() {
        auto* w = FindView<COrderWindow>(t.Session(), kKindOrderWindow);
        return w ? w->LabelText(2) + " | " + w->LabelText(3) + " | state " + std::to_string(w->GetEntryState()) : "none";
    }
    // The order-side requests the host received, in order, from its transcript.
    std::vector<int> OrderRequests() {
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
            if ((code >= 1700 && code < 1800) || (code >= 2000 && code < 2300)) codes.push_back(code);
        }
        return codes;
    }
    std::vector<hostmaster::ContractLine> lines;
    std::vector<const hostmaster::ContractLine*> futures;
    CMultiLegOrderWindow* window = nullptr;
};

TEST_F(MultiLegEndToEnd, ATwoLegOrderTypedInFullReachesTheHostAndItsConfirmationTheMessageArea) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    const std::string near = ExpiryOf(*futures[0]), far = ExpiryOf(*futures[1]);

    OT_INIT_INFO r{};
    r.side = 1;
    r.requestKind = 7;
    r.source = 7;
    r.market = 1;
    std::strcpy(r.bookType, "RL");
    std::strcpy(r.instrument, "FUTCUR");
    std::strcpy(r.symbol, "USDINR");
    std::strncpy(r.expiry, near.c_str(), sizeof r.expiry - 1);
    std::strcpy(r.quantity, "ORD QTY");
    std::strcpy(r.price, "000.0000000");
    r.proClient = 1;
    r.multiLegSide = 4;
    std::strcpy(r.instrument2, "FUTCUR");
    std::strcpy(r.symbol2, "USDINR");
    std::strncpy(r.expiry2, far.c_str(), sizeof r.expiry2 - 1);
    ASSERT_NE(COTInitiator::GetInstance(), nullptr);
    COTInitiator::GetInstance()->OpenOTWindow(&r);
    ASSERT_TRUE(PumpUntil(
        [&] {
            window = FindView<CMultiLegOrderWindow>(s, kKindMultiLegOrderWindow);
            return window && ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "BSP");
    EXPECT_EQ(window->ControlText(ML_LEG2_EXPIRY), far);

    // The dealer makes it a two-leg order and types both legs.
    auto* types = dynamic_cast<CGEdit*>(window->GetCtrl(ML_ORDER_TYPE));
    ASSERT_NE(types, nullptr);
    types->SelectListItem("2L", 0, TRUE);
    window->OnArrowKey(ML_ORDER_TYPE);
    testsupport::PumpPending();
    // The host's base prices of its first two USDINR futures.
    TypeInto(FLD_PRICE_INT, "83.2750");
    TypeInto(ML_LEG2_QUANTITY, "1");
    TypeInto(ML_LEG2_PRICE, "83.3000");
    // A quantity of none is refused by the window itself: nothing goes to the host.
    TypeInto(FLD_QUANTITY, "0");
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        window->SetFocus();
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown) << Status();
    EXPECT_FALSE(window->LabelText(2).empty());
    EXPECT_EQ(sim.Command("last-request 2102").rfind("ok", 0), std::string::npos);
    TypeInto(FLD_QUANTITY, "1");
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        window->SetFocus();
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    ASSERT_TRUE(PumpUntil([&] { return window->GetEntryState() == COrderWindow::kComplete; }, 15000))
        << Status() << "; boxes " << BoxTexts();
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()), "e2e_multileg_2l.png")
                     .empty());
    std::string request;
    ASSERT_TRUE(PumpUntil([&] { return (request = sim.Command("last-request 2102")).rfind("ok", 0) == 0; }, 15000))
        << request << "\n" << sim.Log();

    // The host's confirmation reaches the message area.
    std::string shown;
    EXPECT_TRUE(PumpUntil(
        [&] {
            auto* messages = FindView<CMessageWindow>(s, kKindMessageWindow);
            shown.clear();
            if (messages)
                for (const std::string& line : messages->GetShownLines()) shown += line + "\n";
            return shown.find("COMBINATION 2L") != std::string::npos && shown.find("CONFIRMED") != std::string::npos;
        },
        15000))
        << shown << "\n" << sim.Log();

    // The dealer puts the sent order's window away with Esc.
    window->SetFocus();
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();
    EXPECT_FALSE(::IsWindowVisible(::GetParent(window->GetSafeHwnd())));

    const size_t at = shown.find("COMBINATION 2L  ORDER ");
    ASSERT_NE(at, std::string::npos);
    const double number = std::strtod(shown.c_str() + at + std::strlen("COMBINATION 2L  ORDER "), nullptr);
    ASSERT_GT(number, 0);

    // The order's row asks for its modification: the stored order comes back
    // as the two-leg order it is, with both legs' prices; a changed leg-1
    // quantity goes to the host as 2118.
    OT_INIT_INFO modify{};
    modify.side = 1;
    modify.requestKind = 3;
    modify.source = 14;
    modify.market = 1;
    modify.listFlag = 1;
    modify.orderNumber = number;
    bool forChange = false;
    for (int attempt = 0; attempt < 10 && !forChange; ++attempt) {
        COTInitiator::GetInstance()->OpenOTWindow(&modify);
        forChange = PumpUntil(
            [&] {
                return window->GetDeliveredFlag() == 1 && window->GetRequestMode() == 2 &&
                       ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
            },
            1500);
    }
    ASSERT_TRUE(forChange) << Status() << "; boxes " << BoxTexts() << "\n" << sim.Log();
    testsupport::PumpPending();
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "2L");
    EXPECT_EQ(window->ControlText(FLD_PRICE_INT), "83.2750");
    EXPECT_EQ(window->ControlText(ML_LEG2_PRICE), "83.3000");
    EXPECT_EQ(window->ControlText(FLD_BUY_SELL), "BUY");
    EXPECT_EQ(window->ControlText(ML_LEG2_SIDE), "SELL");
    EXPECT_EQ(window->ControlText(FLD_PRO_CLI), "PRO");
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()),
                                                         "e2e_multileg_modification.png")
                     .empty());
    TypeInto(FLD_QUANTITY, "2");
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        window->SetFocus();
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    ASSERT_TRUE(PumpUntil([&] { return (request = sim.Command("last-request 2118")).rfind("ok", 0) == 0; }, 15000))
        << Status() << "\n" << request << "\n" << sim.Log();
    // The host's modification (2137) reaches the stored order: the order the
    // dealer cancels next is the modified one.
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::vector<ldb_spd_order_info> versions;
            s.m_pDatabase->ReadSpdOrderVersions(number, versions, 1);
            return std::any_of(versions.begin(), versions.end(),
                               [](const ldb_spd_order_info& v) { return v.current_flag == 1 && v.activity == 2; });
        },
        15000))
        << sim.Log();
    EXPECT_EQ(BookOrder(number)["quantity"], "2") << BookText();
    window->SetFocus();
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();

    // The order's row asks for its cancellation: the order entry hands the
    // order with legs to this window, which shows it locked; keypad Enter and
    // the confirm key send the cancellation.
    OT_INIT_INFO cancel{};
    cancel.side = 1;
    cancel.requestKind = 4;
    cancel.source = 14;
    cancel.market = 1;
    cancel.listFlag = 1;
    cancel.orderNumber = number;
    // The order's confirmation is stored a moment after it is shown: the
    // dealer asks again until the order is there to cancel.
    bool delivered = false;
    for (int attempt = 0; attempt < 10 && !delivered; ++attempt) {
        COTInitiator::GetInstance()->OpenOTWindow(&cancel);
        delivered = PumpUntil(
            [&] {
                return window->GetDeliveredFlag() == 1 && window->GetRequestMode() == 1 &&
                       ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
            },
            1500);
    }
    ASSERT_TRUE(delivered)
        << Status() << "; boxes " << BoxTexts() << "\n" << sim.Log();
    testsupport::PumpPending();
    EXPECT_EQ(window->LabelText(0), "ORDER CANCELLATION");
    EXPECT_FALSE(window->ControlEnabled(FLD_QUANTITY));
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()),
                                                         "e2e_multileg_cancellation.png")
                     .empty());
    window->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        window->SetFocus();
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    ASSERT_TRUE(PumpUntil([&] { return (request = sim.Command("last-request 2106")).rfind("ok", 0) == 0; }, 15000))
        << Status() << "\n" << request << "\n" << sim.Log();
    // The host took the cancellation of the modified order.
    EXPECT_TRUE(PumpUntil([&] { return BookOrder(number)["state"] == "cancelled"; }, 15000))
        << BookText() << sim.Log();

    // The host got each request once, as sent, and never the refused one.
    const std::vector<int> codes = OrderRequests();
    EXPECT_EQ(codes, (std::vector<int>{2102, 2118, 2106})) << sim.Log();
    request = sim.Command("last-request 2102");
    EXPECT_NE(request.find(" quantity=1 "), std::string::npos) << request;
    EXPECT_NE(request.find(" leg2_quantity=1 "), std::string::npos) << request;
    request = sim.Command("last-request 2118");
    EXPECT_NE(request.find(" quantity=2 "), std::string::npos) << request;
}

TEST_F(MultiLegEndToEnd, F1OnASpreadRowOpensABuySpreadThatReachesTheHostAs2100) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    CMarketWatch* watch = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000));
    const int32_t nearToken = std::atoi(futures[0]->fields[0].c_str());
    const int32_t farToken = std::atoi(futures[1]->fields[0].c_str());
    // The host's near and next USDINR futures as a spread row, as the spread
    // combination list hands them over.
    std::vector<MW_PAIR_ITEM> pairs{{nearToken, farToken, 2}};
    watch->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&pairs));
    int row = 0;
    CGridCtrl& grid = *watch->GetGrid();
    while (row < grid.GetRowCount() && !(watch->GetRowType(row) == kMwSpread && watch->GetRowToken(row) == nearToken))
        ++row;
    ASSERT_LT(row, grid.GetRowCount()) << BoxTexts();
    grid.SelectRow(row);
    watch->SetFocus();
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(watch->GetSafeHwnd()))))
        frame->MDIActivate();
    t.Frame()->SendMessage(WM_COMMAND, ID_BUY_ORDER_ENTRY, 0);
    ASSERT_TRUE(PumpUntil(
        [&] {
            window = FindView<CMultiLegOrderWindow>(s, kKindMultiLegOrderWindow);
            return window && ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "BSP");
    EXPECT_EQ(window->ControlText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->ControlText(ML_LEG2_EXPIRY), ExpiryOf(*futures[1]));
    EXPECT_EQ(window->ControlText(FLD_BUY_SELL), "SELL");
    EXPECT_EQ(window->ControlText(ML_LEG2_SIDE), "BUY");
    TypeInto(FLD_QUANTITY, "1");
    TypeInto(FLD_PRICE_INT, "0.0250");
    EXPECT_FALSE(
        harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()), "e2e_multileg_bsp_row.png").empty());
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        window->SetFocus();
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    ASSERT_TRUE(PumpUntil([&] { return window->GetEntryState() == COrderWindow::kComplete; }, 15000))
        << Status() << "; boxes " << BoxTexts();
    std::string request;
    ASSERT_TRUE(PumpUntil([&] { return (request = sim.Command("last-request 2100")).rfind("ok", 0) == 0; }, 15000))
        << request << "\n" << sim.Log();
}

// The dealer's two-leg order; then the corporate manager of the member logs
// on, whose own records hold none of it: its modification asks the host
// (1710) and the 1723 opens it for modification as the two-leg order it is;
// its cancellation asks 1720 and the 1725 opens it for cancellation.
TEST_F(MultiLegEndToEnd, AnOrderOnlyTheHostHoldsComesBackByItsAnswers1723And1725) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    const double number = SendTwoLegOrder();
    ASSERT_GT(number, 0) << Status() << "; boxes " << BoxTexts() << "\n" << sim.Log();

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

    ASSERT_TRUE(Deliver(number, 3)) << Status() << "; order window " << OrderWindowStatus() << "; boxes "
                                    << BoxTexts() << "\n" << sim.Command("last-request 1710") << "\n" << BookText() << sim.Log();
    testsupport::PumpPending();
    EXPECT_EQ(window->LabelText(0), "ORDER MODIFICATION");
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "2L");
    EXPECT_EQ(window->ControlText(FLD_PRICE_INT), "83.2750");
    EXPECT_EQ(window->ControlText(ML_LEG2_PRICE), "83.3000");
    EXPECT_EQ(window->ControlText(FLD_BUY_SELL), "BUY");
    EXPECT_EQ(window->ControlText(ML_LEG2_SIDE), "SELL");
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()),
                                                         "e2e_multileg_host_modification.png")
                     .empty());
    window->SetFocus();
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();

    ASSERT_TRUE(Deliver(number, 4)) << Status() << "; boxes " << BoxTexts() << "\n" << sim.Log();
    testsupport::PumpPending();
    EXPECT_EQ(window->LabelText(0), "ORDER CANCELLATION");
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "2L");
    const std::vector<int> codes = OrderRequests();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1710), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1720), codes.end());
}

}  // namespace
