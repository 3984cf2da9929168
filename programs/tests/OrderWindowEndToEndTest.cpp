// The order window end to end: the demo dealer logs on against the host
// simulator, types a contract of the host's into a market watch row and
// presses F1 on it; the buy window opens on that contract, the dealer types
// quantity and price, keypad Enter asks for the confirm key, the right-hand
// Ctrl sends the order, and it rests in the host's book; the order's row then
// has it modified and cancelled through the same window. Shift+F3 on the row
// cancels the dealer's orders of its contract; an order above the freeze
// quantity goes in freeze slices; F2 at the row's buy price trades with
// another member's resting buy.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/COTInitiator.h"
#include "common/CommandIds.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/FamilyShared.h"
#include "limits/CLimitsSheet.h"
#include "limits/CMppSave.h"
#include "limits/COrdPrcLimits.h"
#include "limits/COrdPrcLimitsView.h"
#include "marketwatch/CMarketWatch.h"
#include "messages/CMessageWindow.h"
#include "orderentry/COrderEntryDefault.h"
#include "orderentry/COrderWindow.h"
#include "platform/gfx/Images.h"
#include "test-support/OutputPath.h"
#include "platform/display/Display.h"
#include "platform/framework/CWinApp.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "ui/CGEdit.h"

namespace {

using namespace logone2e;

// The ids of the client master's and the pick list's controls.
enum : int {
    kMasterAccount = 1082, kMasterParticipant = 1007, kMasterName = 1004, kMasterPan = 1130, kMasterAdd = 1000,
    kMasterModify = 1001, kMasterDelete = 1002, kMasterSelectAll = 1035, kMasterSearch = 9, kMasterList = 1081,
    kMasterMarket = 1086, kMasterExit = 8, kMasterStatus = 1005,
    kPickList = 1085,
};

// A window as it is now, without pumping: a script step that pumped would
// run itself again.
void SaveShownPng(HWND hwnd, const char* name) {
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    auto shot = platform::display::Compose(hwnd);
    EXPECT_TRUE(shot && shot->SavePng(testsupport::OutputPath(name))) << name;
}

std::string ItemText(HWND dialog, int id) {
    char text[128] = {};
    ::GetWindowText(::GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

// Typed into the focused control: letters and digits only.
void InjectText(const std::string& text) {
    for (char c : text) platform::display::InjectKeyPress(static_cast<UINT>(c));
}

// The command of the order-entry defaults dialog.
constexpr UINT kCommandOrderEntryDefaults = 32809;

// The dealer answers Yes to slicing an order above the freeze quantity; the
// questions asked are kept.
class SliceAtTheFreeze : public KeepTheStpDefault {
public:
    int Present(const platform::MessageBoxRequest& request) override {
        asked.push_back(request.text);
        if (request.text.rfind("Order qty ", 0) == 0) return IDYES;
        if (request.text.rfind("Account Number not present in the Client Master", 0) == 0) return IDYES;
        if (request.text.rfind("Do you want to permanently delete", 0) == 0) return IDYES;
        return KeepTheStpDefault::Present(request);
    }
    std::vector<std::string> asked;
};

class OrderWindowEndToEnd : public LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        platform::MessageBoxService::Instance().SetPresenter(&answers);
        g_ClientDetail[1] = CLIENT_DETAIL{};
    }
    // The host's orders: one field map per order line of its dump.
    std::vector<std::map<std::string, std::string>> Book() {
        const std::string file = sim.Folder() + "/book.txt";
        std::vector<std::map<std::string, std::string>> orders;
        if (sim.Command("book dump " + file).substr(0, 2) != "ok") return orders;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("order ", 0) != 0) continue;
            orders.push_back(hosttest::AnswerFields("ok " + line.substr(line.find(' ', 6) + 1)));
            orders.back()["number"] = line.substr(6, line.find(' ', 6) - 6);
        }
        return orders;
    }
    std::map<std::string, std::string> BookOrder(const std::string& number) {
        for (const auto& o : Book())
            if (o.at("number") == number) return o;
        return {};
    }
    void Keys(const std::string& text) {
        for (char c : text) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        testsupport::PumpPending();
    }
    std::string Status() const {
        return window ? window->LabelText(0) + " | " + window->LabelText(1) + " | " + window->LabelText(2) : "no window";
    }
    // The terminal's current status of a stored order; 0 when it has none.
    int16_t StoredStatus(const std::string& number) {
        std::vector<ldb_order_info> rows;
        t.Session().m_pDatabase->ReadOrderVersions(std::strtod(number.c_str(), nullptr), rows, 1);
        for (const ldb_order_info& o : rows)
            if (o.row_kind == 1) return o.status;
        return 0;
    }

    // The master files uploaded, the demo dealer logged on with its download
    // over, and the host's USDINR future typed into an empty row of the
    // market watch, the row selected.
    void LogOnWithAContractRow() {
        const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        ASSERT_NO_FATAL_FAILURE(TheContractInARow());
    }

    // The logon and its downloads over, the host's USDINR future in a row of
    // the market watch (typed into an empty row when no row holds it), the row
    // selected.
    void TheContractInARow() {
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));

        ASSERT_TRUE(PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000));
        CGridCtrl& grid = *watch->GetGrid();
        row = 0;
        while (row < grid.GetRowCount() && watch->GetRowToken(row) != token) ++row;
        if (row < grid.GetRowCount()) {
            grid.SelectRow(row);
        } else {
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

        ASSERT_EQ(s.m_pDatabase->GetContractInfo(token, &info), 0);
        // The lot and the tick are the host's: its master files and its logon reply carry them.
        EXPECT_EQ(info.price_param_2, 1);
        EXPECT_EQ(info.price_param_3, 25000);
        EXPECT_EQ(market.m_SystemValues88[0], 1);
        EXPECT_EQ(market.m_SystemValues88[1], 25000);
        lot = info.price_param_2;
        // A proprietary order goes with the PRO PAN the dealer saves in the
        // order-entry defaults.
        SaveTheProPan("ABCDE1234F");
    }

    // The dealer opens the order-entry defaults, types the PRO PAN, saves
    // and closes the dialog.
    void SaveTheProPan(const char* pan) {
        testsupport::ModalScript script;
        script.Add([&] {
            HWND dialog = ::FindWindow(nullptr, "Order Entry Default");
            if (!dialog) return false;
            ::SetWindowText(::GetDlgItem(dialog, COrderEntryDefault::kProPan), pan);
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COrderEntryDefault::kSave, BN_CLICKED), 0);
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        script.Start();
        AfxGetApp()->OnCmdMsg(kCommandOrderEntryDefaults, CN_COMMAND, nullptr, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 15000)) << BoxTexts();
        ASSERT_EQ(script.Abandoned(), 0);
        ASSERT_EQ(g_ProPan, pan) << BoxTexts();
    }

    // The row selected and the market watch active, the command of an order
    // key (F1 7008, F2 7009, Shift+F3 32822) goes to the frame; true when the
    // order window shows that request kind.
    bool OrderKeyOnTheRow(UINT command, int kind) {
        watch->GetGrid()->SelectRow(row);
        watch->SetFocus();
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(watch->GetSafeHwnd()))))
            frame->MDIActivate();
        t.Frame()->SendMessage(WM_COMMAND, command, 0);
        const bool shown = PumpUntil(
            [&] {
                window = FindView<COrderWindow>(t.Session(), kKindOrderWindow);
                return window && window->GetRequest() && window->GetRequest()->requestKind == kind &&
                       ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
            },
            15000);
        testsupport::PumpPending();
        return shown;
    }

    // Quantity and price (none: the window's own) typed into the open window, keypad Enter, and the
    // right-hand Ctrl where the window asks for the confirm key; the number of
    // the order that then rests in the host's book, empty when none does.
    std::string TypeAndSend(int64_t quantity, const std::string& rupees, const std::string& paise) {
        const size_t before = Book().size();
        window->GetCtrl(FLD_QUANTITY)->SetFocus();
        Keys(std::to_string(quantity));
        if (!rupees.empty()) {
            window->GetCtrl(FLD_PRICE_INT)->SetFocus();
            Keys(rupees);
            window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
            Keys(paise);
        }
        platform::display::InjectKeyPress(VK_RETURN, 1);  // keypad Enter
        testsupport::PumpPending();
        if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
            platform::display::InjectKeyPress(VK_CONTROL, 1);
            testsupport::PumpPending();
        }
        std::string number;
        PumpUntil(
            [&] {
                const auto now = Book();
                if (now.size() <= before) return false;
                number = now.back().at("number");
                return true;
            },
            15000);
        return number;
    }

    // The order-side requests the host received, in order, from its
    // transcript (one line per frame; the code at 10 of the message after
    // the 22 bytes of length, sequence number and digest).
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

    // The outstanding-order log the logon opens is hidden: the order keys
    // then act on the active window's selection.
    void HideTheOrderLog() {
        for (int i = 0; i < 4; ++i)
            if (CWnd* log = t.Session().GetRegisteredWindow(kKindOutstandingVListWnd, i))
                ::ShowWindow(::GetParent(log->GetSafeHwnd()), SW_HIDE);
        testsupport::PumpPending();
    }

    // Shift+F2 (7010) or Shift+F1 (7011) with no order list shown: the
    // window asks for an order number; the dealer types it, and keypad Enter
    // loads the order (reply kind 1 or 2). False when it did not load.
    bool LoadByItsNumber(UINT command, int kind, const std::string& number) {
        HideTheOrderLog();
        if (!OrderKeyOnTheRow(command, kind)) return false;
        EXPECT_TRUE(window->FieldShown(FLD_ORDER_NO));
        EXPECT_EQ(window->LabelText(3), kind == 3 ? "Order Modification" : "Order Cancellation");
        EXPECT_EQ(window->FieldText(FLD_MARKET), "CD");
        window->GetCtrl(FLD_ORDER_NO)->SetFocus();
        Keys(number);
        EXPECT_EQ(window->FieldText(FLD_ORDER_NO), number);
        platform::display::InjectKeyPress(VK_RETURN, 1);  // keypad Enter
        testsupport::PumpPending();
        return Loaded(kind);
    }
    bool Loaded(int kind) {
        return PumpUntil(
            [&] {
                return window->GetReloadFlag() == 1 && window->GetReplyKind() == (kind == 3 ? 1 : 2) &&
                       window->FieldShown(FLD_QUANTITY) && window->FieldText(FLD_SYMBOL) == "USDINR";
            },
            15000);
    }
    // Keypad Enter on the loaded order, and the right-hand Ctrl where the
    // window then waits for the confirm key.
    void EnterAndConfirm() {
        platform::display::InjectKeyPress(VK_RETURN, 1);
        testsupport::PumpPending();
        ASSERT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm) << Status() << "; boxes " << BoxTexts();
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }

    // Two steps that type the text into a dialog's edit and wait until it shows it.
    static void TypeInto(std::vector<testsupport::ModalScript::Step>& steps, HWND& dialog, int id, std::string text) {
        steps.push_back([&dialog, id, text] {
            ::SetFocus(::GetDlgItem(dialog, id));
            InjectText(text);
            return true;
        });
        steps.push_back([&dialog, id, text] { return ItemText(dialog, id) == text; });
    }

    // F1 on the row, CLI and the account typed, one lot at 82.50, keypad
    // Enter and the confirm key where the window asks for it: the number of
    // the order resting in the host's book, empty when none came.
    std::string ClientOrder(const std::string& account) {
        // A dialog was a window of its own: the terminal's frame is active again.
        ::SetActiveWindow(t.Frame()->GetSafeHwnd());
        if (!OrderKeyOnTheRow(7008, 5)) return {};
        window->GetCtrl(FLD_PRO_CLI)->SetFocus();
        for (int i = 0; i < 4 && window->FieldText(FLD_PRO_CLI) != "CLI"; ++i) {
            platform::display::InjectKeyPress(VK_DOWN);
            testsupport::PumpPending();
        }
        EXPECT_EQ(window->FieldText(FLD_PRO_CLI), "CLI");
        window->GetCtrl(FLD_ACCOUNT)->SetFocus();
        window->GetCtrl(FLD_ACCOUNT)->SendMessage(EM_SETSEL, 0, -1);
        Keys(account);
        EXPECT_EQ(window->FieldText(FLD_ACCOUNT), account);
        return TypeAndSend(lot, "82", "5");
    }

    SliceAtTheFreeze answers;
    int32_t token = 0;
    std::string expiry;
    CMarketWatch* watch = nullptr;
    int row = 0;
    ldb_security_info info{};
    int32_t lot = 1;
    COrderWindow* window = nullptr;
};

TEST_F(OrderWindowEndToEnd, F1BuysTheRowsContractAndTheOrderRowModifiesAndCancelsIt) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    CAppSession& s = t.Session();

    // F1: the buy window on the row's contract.
    ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts() << " window " << (window != nullptr);
    EXPECT_EQ(window->FieldText(FLD_BUY_SELL), "BUY");
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->FieldText(FLD_EXPIRY), expiry);

    // The quantity that asks for the confirm key: the confirmation quantity
    // in whole lots, below the freeze.
    const ldb_security_info& c = info;
    const int32_t quantity = c.master_long_35 > 0 ? (c.master_long_35 + lot - 1) / lot * lot : lot;
    ASSERT_TRUE(c.master_long_34 <= 0 || quantity < c.master_long_34) << quantity << " freeze " << c.master_long_34;
    const std::vector<std::map<std::string, std::string>> before = Book();
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Keys(std::to_string(quantity));
    window->GetCtrl(FLD_PRICE_INT)->SetFocus();
    Keys("82");
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    Keys("5");
    platform::display::InjectKeyPress(VK_RETURN, 1);  // keypad Enter
    testsupport::PumpPending();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm)
        << Status() << " qty [" << window->FieldText(FLD_QUANTITY) << "] lot " << lot << " min " << c.price_param_1
        << " confirm " << c.master_long_35 << " price " << window->FieldText(FLD_PRICE_INT) << "."
        << window->FieldText(FLD_PRICE_DEC);
    EXPECT_EQ(window->LabelText(1), "Press Confirm to confirm the Order.");
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()),
                                                         "e2e_order_window_confirm.png")
                     .empty());
    platform::display::InjectKeyPress(VK_CONTROL, 0);  // the left-hand Ctrl does not confirm
    testsupport::PumpPending();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm);
    platform::display::InjectKeyPress(VK_CONTROL, 1);  // the right-hand Ctrl
    testsupport::PumpPending();
    EXPECT_TRUE(PumpUntil([&] { return window->LabelText(0) == "Order Complete..."; }, 15000))
        << Status() << "; boxes " << BoxTexts();
    std::map<std::string, std::string> rested;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto now = Book();
            if (now.size() <= before.size()) return false;
            rested = now.back();
            return true;
        },
        15000))
        << "hostsim log:\n" << sim.Log();
    EXPECT_FALSE(t.SaveFramePng("e2e_order_window_buy.png").empty());
    std::string all;
    for (const auto& [k, v] : rested) all += k + "=" + v + " ";
    EXPECT_EQ(rested["token"], std::to_string(token)) << all;
    EXPECT_EQ(rested["side"], "buy") << all;
    EXPECT_EQ(rested["quantity"], std::to_string(quantity)) << all;
    EXPECT_EQ(rested["state"], "open") << all;

    // The order log's modification of its row: the window loads the order
    // from the local records, the dealer types the new quantity, keypad
    // Enter and the confirm key send the modification.
    const std::string number = rested["number"];
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();
    ASSERT_NE(COTInitiator::GetInstance(), nullptr);
    const double orderNumber = std::strtod(number.c_str(), nullptr);
    // The order's confirmation reaches the local records a moment after the
    // host took it; the row's request then opens the window on the order.
    auto load = [&](int16_t kind, int16_t status) {
        if (!PumpUntil(
                [&] {
                    std::vector<ldb_order_info> rows;
                    s.m_pDatabase->ReadOrderVersions(orderNumber, rows, 1);
                    return std::any_of(rows.begin(), rows.end(), [&](const ldb_order_info& o) { return o.status == status; });
                },
                15000))
            return false;
        OT_INIT_INFO r{};
        r.side = kind == 3 ? 2 : 1;
        r.requestKind = kind;
        r.source = 14;
        r.market = 1;
        r.listFlag = 1;
        r.orderNumber = orderNumber;
        COTInitiator::GetInstance()->OpenOTWindow(&r);
        return PumpUntil(
            [&] {
                return window->GetRequest() && window->GetRequest()->requestKind == kind &&
                       window->FieldShown(FLD_QUANTITY) && window->FieldText(FLD_SYMBOL) == "USDINR";
            },
            15000);
    };
    ASSERT_TRUE(load(3, 1)) << window->LabelText(0) << " | " << window->LabelText(1) << " | " << window->LabelText(2)
                            << "; boxes " << BoxTexts();
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), std::to_string(quantity));
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    const std::string more = std::to_string(quantity * 2);
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Keys(more);
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    std::map<std::string, std::string> modified;
    EXPECT_TRUE(PumpUntil(
        [&] {
            for (const auto& o : Book())
                if (o.at("number") == number && o.at("quantity") == more) {
                    modified = o;
                    return true;
                }
            return false;
        },
        15000))
        << window->LabelText(0) << " | " << window->LabelText(1) << " | " << window->LabelText(2) << "\nhostsim log:\n"
        << sim.Log();
    EXPECT_EQ(modified["state"], "open");

    // The order log's cancellation: the order shown, keypad Enter asks for the
    // confirm key, which sends it.
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();
    ASSERT_TRUE(load(4, 2)) << window->LabelText(0) << " | " << window->LabelText(1) << " | " << window->LabelText(2);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), more);
    EXPECT_FALSE(window->FieldEnabled(FLD_QUANTITY));
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm)
        << window->LabelText(0) << " | " << window->LabelText(1) << " | " << window->LabelText(2);
    platform::display::InjectKeyPress(VK_CONTROL, 1);
    testsupport::PumpPending();
    EXPECT_TRUE(PumpUntil(
        [&] {
            for (const auto& o : Book())
                if (o.at("number") == number) return o.at("state") == "cancelled";
            return false;
        },
        15000))
        << window->LabelText(0) << " | " << window->LabelText(1) << " | " << window->LabelText(2) << "\nhostsim log:\n"
        << sim.Log();
}

}  // namespace

TEST_F(OrderWindowEndToEnd, ShiftF3OnTheRowCancelsTheDealersOrdersOfItsContract) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    // Two buys of the dealer's and a resting buy of another member's, all on
    // the row's contract.
    std::vector<std::string> mine;
    for (const char* paise : {"5", "4975"}) {
        ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts();
        mine.push_back(TypeAndSend(lot, "82", paise));
        ASSERT_FALSE(mine.back().empty()) << Status() << "; boxes " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        platform::display::InjectKeyPress(VK_ESCAPE);
        testsupport::PumpPending();
    }
    const std::string quoted = sim.Command("quote " + std::to_string(token) + " buy 1 82.4950 member=OTH01");
    ASSERT_EQ(quoted.substr(0, 9), "ok order ") << quoted;
    const std::string other = quoted.substr(9);
    for (const std::string& n : mine)
        ASSERT_TRUE(PumpUntil([&] { return StoredStatus(n) == 1; }, 15000)) << n;

    // A quick cancellation is refused while the normal market is not open:
    // the host opens it again, broadcast to the terminal, which takes the
    // contracts as open.
    ASSERT_EQ(sim.Command("status open 1").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil(
        [&] {
            ldb_security_info now{};
            return t.Session().m_pDatabase->GetContractInfo(token, &now) == 0 && now.market_state[0].status == 2;
        },
        15000));

    // Shift+F3: the quick cancellation's row on the row's contract; keypad
    // Enter asks the host how many would go, the confirm key cancels them.
    ASSERT_TRUE(OrderKeyOnTheRow(32822, 6)) << BoxTexts() << Status();
    EXPECT_EQ(window->LabelText(6), "Quick Order Cancellation");
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->FieldText(FLD_EXPIRY), expiry);
    EXPECT_FALSE(window->FieldShown(FLD_QUANTITY));
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()),
                                                         "e2e_order_window_quick_cancel.png")
                     .empty());
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return window->GetEntryState() == COrderWindow::kWaitingConfirm; }, 15000))
        << Status() << "; boxes " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_NE(window->LabelText(1).find("orders available to cancel. Press Confirm to Cancel"), std::string::npos)
        << Status();
    EXPECT_NE(window->LabelText(1).find('2'), std::string::npos) << Status();
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()),
                                                         "e2e_order_window_quick_cancel_count.png")
                     .empty());
    EXPECT_EQ(BookOrder(mine[0])["state"], "open");  // the count cancels nothing
    platform::display::InjectKeyPress(VK_CONTROL, 1);
    testsupport::PumpPending();
    for (const std::string& n : mine) {
        EXPECT_TRUE(PumpUntil([&] { return BookOrder(n)["state"] == "cancelled"; }, 15000))
            << n << ": " << Status() << "\nhostsim log:\n" << sim.Log();
        EXPECT_TRUE(PumpUntil([&] { return StoredStatus(n) == 5; }, 15000)) << n << " stored " << StoredStatus(n);
    }
    EXPECT_EQ(BookOrder(other)["state"], "open");
}

TEST_F(OrderWindowEndToEnd, AnOrderAboveTheFreezeGoesInFreezeSlicesWhenTheDealerSaysYes) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    const int32_t freeze = info.master_long_34;
    ASSERT_GT(freeze, 2);
    // Slicing on in the dealer's order-entry defaults.
    g_ClientDetail[1].slicing = 1;
    // Twice the freeze quantity: two slices one below the freeze, and the rest.
    const int64_t quantity = 2 * static_cast<int64_t>(freeze);
    const std::vector<int64_t> slices = {freeze - 1, freeze - 1, 2};
    const size_t before = Book().size();
    ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts();
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Keys(std::to_string(quantity));
    window->GetCtrl(FLD_PRICE_INT)->SetFocus();
    Keys("82");
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    Keys("5");
    // The host grants no frames: the slices wait for its next invitation.
    ASSERT_EQ(sim.Command("invite 0").substr(0, 2), "ok");
    // Its invitation of none reached the terminal: else that invitation
    // would take the first slice with it.
    ASSERT_TRUE(PumpUntil([&] { return t.Session().GetUtility().GetSendAllowance(1) == 0; }, 15000));
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    ASSERT_FALSE(answers.asked.empty()) << Status();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kParked) << Status();
    EXPECT_EQ(window->LabelText(0), "Order entry in progress..") << Status();
    // Esc does not leave the window while the slices wait.
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kParked) << Status();
    EXPECT_TRUE(::IsWindowVisible(::GetParent(window->GetSafeHwnd())));
    EXPECT_EQ(Book().size(), before);
    ASSERT_EQ(sim.Command("invite 8").substr(0, 2), "ok");
    EXPECT_EQ(answers.asked.back(), "Order qty " + std::to_string(quantity) + " is greater than Freeze Qty " +
                                        std::to_string(freeze - 1) +
                                        ". Do you want to slice the order in Multiple of Freeze Qty?");
    std::vector<std::map<std::string, std::string>> sent;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto now = Book();
            if (now.size() < before + slices.size()) return false;
            sent.assign(now.begin() + static_cast<std::ptrdiff_t>(before), now.end());
            return true;
        },
        15000))
        << Status() << "; boxes " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    ASSERT_EQ(sent.size(), slices.size());
    for (size_t i = 0; i < slices.size(); ++i) {
        EXPECT_EQ(sent[i]["quantity"], std::to_string(slices[i])) << i;
        EXPECT_EQ(sent[i]["token"], std::to_string(token)) << i;
        EXPECT_EQ(sent[i]["side"], "buy") << i;
        EXPECT_EQ(sent[i]["state"], "open") << i;
        EXPECT_TRUE(PumpUntil([&] { return StoredStatus(sent[i]["number"]) == 1; }, 15000)) << i;
    }
    EXPECT_TRUE(PumpUntil([&] { return window->LabelText(0) == "Order Complete..."; }, 15000)) << Status();
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()),
                                                         "e2e_order_window_sliced.png")
                     .empty());
}

TEST_F(OrderWindowEndToEnd, F2SellsIntoAnotherMembersRestingBuyAndTrades) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    // Another member's buy rests at the best buy price the row shows.
    const std::string best = watch->GetGrid()->GetCellText(row, mwcol::kBuyPrice);
    const size_t point = best.find('.');
    ASSERT_NE(point, std::string::npos) << best;
    const std::string quoted = sim.Command("quote " + std::to_string(token) + " buy 3 " + best + " member=OTH01");
    ASSERT_EQ(quoted.substr(0, 9), "ok order ") << quoted;
    const std::string other = quoted.substr(9);

    // F2: the sell window on the row's contract at the row's buy price; the
    // dealer types the quantity alone.
    ASSERT_TRUE(OrderKeyOnTheRow(7009, 5)) << BoxTexts();
    EXPECT_EQ(window->FieldText(FLD_BUY_SELL), "SELL");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), best.substr(0, point));
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), best.substr(point + 1));
    const std::string mine = TypeAndSend(2, "", "");
    ASSERT_FALSE(mine.empty()) << Status() << "; boxes " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_TRUE(PumpUntil([&] { return BookOrder(mine)["state"] == "filled"; }, 15000))
        << Status() << "\nhostsim log:\n" << sim.Log();
    std::map<std::string, std::string> sold = BookOrder(mine);
    EXPECT_EQ(sold["side"], "sell");
    EXPECT_EQ(sold["traded"], "2");
    std::map<std::string, std::string> bought = BookOrder(other);
    EXPECT_EQ(bought["state"], "open");
    EXPECT_EQ(bought["remaining"], "1");

    // The terminal stored the trade with the order and shows the dealer's
    // sold quantity in the row.
    const double number = std::strtod(mine.c_str(), nullptr);
    ldb_order_info fill{};
    EXPECT_TRUE(PumpUntil(
        [&] {
            std::vector<ldb_order_info> rows;
            t.Session().m_pDatabase->ReadOrderVersions(number, rows, 1);
            for (const ldb_order_info& o : rows)
                if (o.row_kind == 2 && o.status == 11) {
                    fill = o;
                    return true;
                }
            return false;
        },
        15000));
    EXPECT_EQ(fill.fill_quantity, 2);
    EXPECT_TRUE(PumpUntil([&] { return watch->GetGrid()->GetCellText(row, mwcol::kUserSell) == "2"; }, 15000))
        << "[" << watch->GetGrid()->GetCellText(row, mwcol::kUserSell) << "]";
    // The message window shows the trade.
    std::string lines;
    EXPECT_TRUE(PumpUntil(
        [&] {
            auto* messages = FindView<CMessageWindow>(t.Session(), kKindMessageWindow);
            lines.clear();
            if (messages)
                for (const std::string& line : messages->GetShownLines()) lines += line + "\n";
            return lines.find("TRD : SOLD for Ord " + mine) != std::string::npos;
        },
        15000))
        << lines;
    EXPECT_FALSE(t.SaveFramePng("e2e_order_window_traded.png").empty());
}

// The host refuses what the order window sends: a buy below the day's band,
// and a buy while the normal market is closed. The refused entry's reply
// goes to the message server, which leaves a refused reply to the window that
// sent it; the order window takes no entry replies (its routes are the
// inquiries' and the quick cancellation's), so the refusal reaches the dealer
// as the order's rejection (2231): the message window shows "request
// rejected" and the host's text, and the order is stored only as rejected,
// never as open.
TEST_F(OrderWindowEndToEnd, TheHostsRefusalsShowItsTextAndStoreNoOpenOrder) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    // The contract update of the logon brought the host's band, issued
    // capital and status (open) into the contract's record.
    std::map<std::string, std::string> band = hosttest::AnswerFields(sim.Command("band " + std::to_string(token)));
    auto units = [](const std::string& price) { return static_cast<int32_t>(std::llround(std::stod(price) * 1e7)); };
    EXPECT_EQ(info.master_long_36_43[6], units(band["low"]));
    EXPECT_EQ(info.master_long_36_43[7], units(band["high"]));
    EXPECT_EQ(info.master_double_33, std::stod(band["capital"]));
    EXPECT_EQ(info.market_state[0].status, 2);
    struct Case {
        const char* what;
        const char* before;  // a host command first, or none
        const char* rupees;
        const char* paise;
        std::string text;
    };
    const Case cases[] = {
        {"below the band", nullptr, "79", "1", "The Order Price is out of the day's price range."},
        {"market closed", "status close 1", "82", "5", "Market is not open for trading."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.before) {
            ASSERT_EQ(sim.Command(k.before).substr(0, 2), "ok");
        }
        ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts();
        const std::string number = TypeAndSend(lot, k.rupees, k.paise);
        ASSERT_FALSE(number.empty()) << Status() << "; boxes " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        EXPECT_EQ(BookOrder(number)["state"], "rejected");
        std::string lines;
        EXPECT_TRUE(PumpUntil(
            [&] {
                auto* messages = FindView<CMessageWindow>(t.Session(), kKindMessageWindow);
                lines.clear();
                if (messages)
                    for (const std::string& line : messages->GetShownLines()) lines += line + "\n";
                return lines.find("request rejected - ") != std::string::npos &&
                       lines.find("\t\t" + k.text) != std::string::npos;
            },
            15000))
            << lines;
        // Stored as the host's rejection; no version of it is open.
        EXPECT_TRUE(PumpUntil([&] { return StoredStatus(number) == 6; }, 15000)) << StoredStatus(number);
        std::vector<ldb_order_info> rows;
        t.Session().m_pDatabase->ReadOrderVersions(std::strtod(number.c_str(), nullptr), rows, 1);
        for (const ldb_order_info& o : rows) EXPECT_NE(o.status, 1) << number;
        platform::display::InjectKeyPress(VK_ESCAPE);
        testsupport::PumpPending();
    }
    EXPECT_FALSE(t.SaveFramePng("e2e_order_window_refused.png").empty());
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// Shift+F2 and Shift+F1 by their commands, with no order list shown: the
// dealer types the order's number; the first keypad Enter loads it from the
// terminal's records, the second (and the confirm key) sends the modification
// or the cancellation. The host receives these requests and nothing of what
// was typed.
TEST_F(OrderWindowEndToEnd, ShiftF2AndShiftF1ChangeTheOrderWhoseNumberIsTyped) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts();
    const std::string number = TypeAndSend(lot, "82", "5");
    ASSERT_FALSE(number.empty()) << Status() << "; boxes " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return StoredStatus(number) == 1; }, 15000));

    ASSERT_TRUE(LoadByItsNumber(7010, 3, number)) << Status() << "; boxes " << BoxTexts();
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), std::to_string(lot));
    EXPECT_FALSE(window->FieldEnabled(FLD_SYMBOL));
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(window->GetSafeHwnd()),
                                                         "e2e_order_window_modify.png")
                     .empty());
    const std::string more = std::to_string(lot * 3);
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Keys(more);
    ASSERT_NO_FATAL_FAILURE(EnterAndConfirm());
    EXPECT_TRUE(PumpUntil([&] { return BookOrder(number)["quantity"] == more; }, 15000))
        << Status() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(BookOrder(number)["state"], "open");
    ASSERT_TRUE(PumpUntil([&] { return StoredStatus(number) == 2; }, 15000)) << StoredStatus(number);

    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();
    ASSERT_TRUE(LoadByItsNumber(7011, 4, number)) << Status() << "; boxes " << BoxTexts();
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), more);
    EXPECT_FALSE(window->FieldEnabled(FLD_QUANTITY));
    ASSERT_NO_FATAL_FAILURE(EnterAndConfirm());
    EXPECT_TRUE(PumpUntil([&] { return BookOrder(number)["state"] == "cancelled"; }, 15000))
        << Status() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(OrderRequests(), (std::vector<int>{2000, 2040, 2070}));
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// The dealer's order in freeze slices; then the dealer's corporate manager
// logs on (its own user database holds none of them) and cancels one slice by
// Shift+F1: the terminal asks the host for the order (1720, "Retrieving..."),
// the host's 1721 loads it, and the confirm key sends 2070.
TEST_F(OrderWindowEndToEnd, TheCorporateManagerCancelsADealersSliceThatOnlyTheHostHolds) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    const int32_t freeze = info.master_long_34;
    ASSERT_GT(freeze, 2);
    g_ClientDetail[1].slicing = 1;
    const size_t before = Book().size();
    ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts();
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Keys(std::to_string(2 * static_cast<int64_t>(freeze)));
    window->GetCtrl(FLD_PRICE_INT)->SetFocus();
    Keys("82");
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    Keys("5");
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    std::vector<std::map<std::string, std::string>> slices;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto now = Book();
            if (now.size() < before + 3) return false;
            slices.assign(now.begin() + static_cast<std::ptrdiff_t>(before), now.end());
            return true;
        },
        15000))
        << Status() << "; boxes " << BoxTexts();
    const std::string slice = slices[1]["number"];
    ASSERT_TRUE(PumpUntil([&] { return StoredStatus(slice) == 1; }, 15000));
    ASSERT_TRUE(PumpUntil([&] { return window->LabelText(0) == "Order Complete..."; }, 15000)) << Status();
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();

    // The dealer logs off; the corporate manager of the same member logs on.
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("7001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("corp7001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    ASSERT_NO_FATAL_FAILURE(TheContractInARow());
    CAppSession& s = t.Session();
    ASSERT_EQ(s.GetMarketSession(1).m_UserType, 4);
    EXPECT_EQ(StoredStatus(slice), 0);  // the manager's records know nothing of it

    // The host grants no frames for a moment: the question waits, and the
    // message line reads "Retrieving...".
    ASSERT_EQ(sim.Command("invite 0").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return s.GetUtility().GetSendAllowance(1) == 0; }, 15000));
    HideTheOrderLog();
    ASSERT_TRUE(OrderKeyOnTheRow(7011, 4)) << BoxTexts();
    window->GetCtrl(FLD_ORDER_NO)->SetFocus();
    Keys(slice);
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    EXPECT_EQ(window->LabelText(2), "Retrieving...") << Status();
    EXPECT_EQ(window->GetReloadFlag(), 0);
    ASSERT_EQ(sim.Command("invite 8").substr(0, 2), "ok");
    ASSERT_TRUE(Loaded(4)) << Status() << "; boxes " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), slices[1]["quantity"]);
    ASSERT_NO_FATAL_FAILURE(EnterAndConfirm());
    EXPECT_TRUE(PumpUntil([&] { return BookOrder(slice)["state"] == "cancelled"; }, 15000))
        << Status() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(BookOrder(slices[0]["number"])["state"], "open");
    EXPECT_EQ(BookOrder(slices[2]["number"])["state"], "open");
    EXPECT_EQ(OrderRequests(), (std::vector<int>{2000, 2000, 2000, 1720, 2070}));
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// A client account the client master lacks: the dealer adds it there from the
// order window's question and the window takes its participant; Down on the
// account then opens the pick list, whose choice fills account and
// participant.
TEST_F(OrderWindowEndToEnd, AnUnknownAccountIsAddedInTheClientMasterAndThePickListFillsTheClient) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    CAppSession& s = t.Session();
    // The dealer turns the client account check on in the order-entry defaults.
    testsupport::ModalScript defaults;
    defaults.Add([&] {
        HWND dialog = ::FindWindow(nullptr, "Order Entry Default");
        if (!dialog) return false;
        if (::SendDlgItemMessage(dialog, COrderEntryDefault::kClientWarning, BM_GETCHECK, 0, 0) != BST_CHECKED)
            ::SendDlgItemMessage(dialog, COrderEntryDefault::kClientWarning, BM_CLICK, 0, 0);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COrderEntryDefault::kSave, BN_CLICKED), 0);
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    defaults.Start();
    AfxGetApp()->OnCmdMsg(kCommandOrderEntryDefaults, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return defaults.Done(); }, 15000)) << BoxTexts();
    ASSERT_EQ(g_ClientAcWarning[1].load(), 1);

    ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts();
    window->GetCtrl(FLD_PRO_CLI)->SetFocus();
    for (int i = 0; i < 4 && window->FieldText(FLD_PRO_CLI) != "CLI"; ++i) {
        platform::display::InjectKeyPress(VK_DOWN);
        testsupport::PumpPending();
    }
    ASSERT_EQ(window->FieldText(FLD_PRO_CLI), "CLI");
    window->GetCtrl(FLD_ACCOUNT)->SetFocus();
    Keys("NEWCLI");
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Keys("1");
    window->GetCtrl(FLD_PRICE_INT)->SetFocus();
    Keys("82");

    // The question answered Yes, the client master opens on the account.
    const std::string member(s.GetMarketSession(1).m_MemberId);
    testsupport::ModalScript master;
    HWND dialog = nullptr;
    master.Add([&] {
        dialog = ::FindWindow(nullptr, "Client Master");
        if (!dialog || !::IsWindowVisible(dialog)) return false;
        EXPECT_EQ(ItemText(dialog, kMasterAccount), "NEWCLI");
        char market[8] = {};
        const LRESULT at = ::SendDlgItemMessage(dialog, kMasterMarket, CB_GETCURSEL, 0, 0);
        ::SendDlgItemMessage(dialog, kMasterMarket, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(market));
        EXPECT_STREQ(market, "CD");
        ::SetFocus(::GetDlgItem(dialog, kMasterParticipant));
        InjectText("PART00000001");
        return true;
    });
    master.Add([&] {
        if (ItemText(dialog, kMasterParticipant) != "PART00000001") return false;
        ::SetFocus(::GetDlgItem(dialog, kMasterName));
        InjectText("NEWCLIENT");
        return true;
    });
    master.Add([&] {
        if (ItemText(dialog, kMasterName) != "NEWCLIENT") return false;
        ::SetFocus(::GetDlgItem(dialog, kMasterPan));
        InjectText("ABCDE1234F");
        return true;
    });
    master.Add([&] {
        if (ItemText(dialog, kMasterPan) != "ABCDE1234F") return false;
        ::SendDlgItemMessage(dialog, kMasterAdd, BM_CLICK, 0, 0);
        EXPECT_EQ(ItemText(dialog, kMasterStatus), " Add Successful ");
        // A second client, without participant, for the pick list.
        ::SetFocus(::GetDlgItem(dialog, kMasterAccount));
        InjectText("SECOND");
        return true;
    });
    master.Add([&] {
        if (ItemText(dialog, kMasterAccount) != "SECOND") return false;
        ::SetFocus(::GetDlgItem(dialog, kMasterName));
        InjectText("OTHERCLIENT");
        return true;
    });
    master.Add([&] {
        if (ItemText(dialog, kMasterName) != "OTHERCLIENT") return false;
        ::SetFocus(::GetDlgItem(dialog, kMasterPan));
        InjectText("ABCDE1234G");
        return true;
    });
    master.Add([&] {
        if (ItemText(dialog, kMasterPan) != "ABCDE1234G") return false;
        ::SendDlgItemMessage(dialog, kMasterAdd, BM_CLICK, 0, 0);
        EXPECT_EQ(ItemText(dialog, kMasterStatus), " Add Successful ");
        SaveShownPng(dialog, "client_master.png");
        return true;
    });
    master.Add([&] {
        // The new client, selected, loaded for modification, then left as it was.
        ::SendDlgItemMessage(dialog, kMasterModify, BM_CLICK, 0, 0);
        EXPECT_EQ(ItemText(dialog, kMasterStatus), " Modify Client Details");
        SaveShownPng(dialog, "client_master_modify.png");
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    master.Add([&] {
        if (!::IsWindowEnabled(::GetDlgItem(dialog, kMasterAccount))) return false;
        ::SendDlgItemMessage(dialog, kMasterExit, BM_CLICK, 0, 0);
        return true;
    });
    master.Start();
    platform::display::InjectKeyPress(VK_RETURN, 1);  // keypad Enter
    ASSERT_TRUE(PumpUntil([&] { return master.Done() && !::IsWindow(dialog); }, 30000))
        << "steps left " << master.Remaining() << "; boxes " << BoxTexts();
    EXPECT_EQ(master.Abandoned(), 0);
    EXPECT_TRUE(PumpUntil([&] { return window->FieldText(FLD_PARTICIPANT) == "PART00000001"; }, 15000))
        << window->FieldText(FLD_PARTICIPANT) << " " << Status();
    EXPECT_EQ(s.m_pDatabase->IsClientPresent("NEWCLI", member.c_str()), -5);  // the master holds it

    // The order waits for the confirm key; Tab leaves the confirmation. Down
    // on the account: the pick list; the dealer picks the client without
    // participant, whose participant is the member's id.
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm) << Status();
    // The dialogs were windows of their own: the terminal's frame is active again.
    ::SetActiveWindow(t.Frame()->GetSafeHwnd());
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(window->GetSafeHwnd()))))
        frame->MDIActivate();
    window->SetFocus();
    platform::display::InjectKeyPress(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return window->GetEntryState() != COrderWindow::kWaitingConfirm; }, 15000))
        << Status();
    window->GetCtrl(FLD_ACCOUNT)->SetFocus();
    testsupport::ModalScript pick;
    HWND picker = nullptr;
    pick.Add([&] {
        picker = ::FindWindow(nullptr, "Client Details");
        if (!picker || !::IsWindowVisible(picker)) return false;
        HWND list = ::GetDlgItem(picker, kPickList);
        EXPECT_EQ(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
        SaveShownPng(picker, "client_details.png");
        ::SetFocus(list);
        platform::display::InjectKeyPress(VK_END);
        return true;
    });
    pick.Add([&] {
        HWND list = ::GetDlgItem(picker, kPickList);
        if (::SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED) != 1) return false;
        platform::display::InjectKeyPress(VK_RETURN);
        return true;
    });
    pick.Start();
    platform::display::InjectKeyPress(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return pick.Done() && !::IsWindow(picker); }, 30000))
        << "steps left " << pick.Remaining() << "; boxes " << BoxTexts();
    EXPECT_EQ(pick.Abandoned(), 0);
    EXPECT_TRUE(PumpUntil([&] { return window->FieldText(FLD_ACCOUNT) == "SECOND"; }, 15000))
        << window->FieldText(FLD_ACCOUNT) << " " << Status() << " boxes " << BoxTexts();
    EXPECT_EQ(window->FieldText(FLD_PARTICIPANT), member);
    g_ClientAcWarning[1] = 0;
}

// The debarred client master in the same session as the orders: a logon
// with no debarred client lets a client order go; the account debarred in
// the dialog is refused by the next order, without a new logon; deleted
// again, the order goes.
TEST_F(OrderWindowEndToEnd, AnAccountDebarredInTheDialogIsRefusedByTheNextOrderUntilItIsDeleted) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    CAppSession& s = t.Session();
    ASSERT_EQ(s.m_pDatabase->IsDebarredCliDBEmpty(), 1);
    EXPECT_EQ(g_DebarredClientsPresent.load(), 0);

    // The client in the client master, with its PAN, for the client orders.
    HWND dialog = nullptr;
    std::vector<testsupport::ModalScript::Step> steps;
    TypeInto(steps, dialog, kMasterAccount, "BARRED1");
    TypeInto(steps, dialog, kMasterName, "BARREDCLIENT");
    TypeInto(steps, dialog, kMasterPan, "ABCDE1234F");
    steps.push_back([&] {
        ::SendDlgItemMessage(dialog, kMasterAdd, BM_CLICK, 0, 0);
        EXPECT_EQ(ItemText(dialog, kMasterStatus), " Add Successful ");
        ::SendDlgItemMessage(dialog, kMasterExit, BM_CLICK, 0, 0);
        return true;
    });
    ASSERT_TRUE(InDialogOpenedBy('M', "Client Master", dialog, steps));

    // Nothing debarred: the client's order goes.
    const std::string first = ClientOrder("BARRED1");
    ASSERT_FALSE(first.empty()) << Status() << "; boxes " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();

    // Ctrl+Shift+D: the client debarred, without PAN or participant.
    steps.clear();
    TypeInto(steps, dialog, kMasterAccount, "BARRED1");
    TypeInto(steps, dialog, kMasterName, "BARREDCLIENT");
    steps.push_back([&] {
        ::SendDlgItemMessage(dialog, kMasterAdd, BM_CLICK, 0, 0);
        EXPECT_EQ(ItemText(dialog, kMasterStatus), " Add Successful ");
        EXPECT_EQ(::SendDlgItemMessage(dialog, kMasterList, LVM_GETITEMCOUNT, 0, 0), 1);
        SaveShownPng(dialog, "debarred_clients.png");
        ::SendDlgItemMessage(dialog, kMasterExit, BM_CLICK, 0, 0);
        return true;
    });
    ASSERT_TRUE(InDialogOpenedBy('D', "Debarred Client Master", dialog, steps));
    const std::string member(s.GetMarketSession(1).m_MemberId);
    EXPECT_EQ(s.m_pDatabase->IsDebarredClient("BARRED1", member.c_str()), -5);
    EXPECT_EQ(g_DebarredClientsPresent.load(), 1);

    // The next order for the account is refused, and none reaches the host.
    const size_t booked = Book().size();
    EXPECT_EQ(ClientOrder("BARRED1"), "");
    EXPECT_EQ(window->LabelText(2), "The Account is debarred from trading") << Status();
    EXPECT_EQ(Book().size(), booked);
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();

    // Deleted again: the refresh finds the table empty and the order goes.
    steps.clear();
    steps.push_back([&] {
        ::SendDlgItemMessage(dialog, kMasterSearch, BM_CLICK, 0, 0);
        EXPECT_EQ(::SendDlgItemMessage(dialog, kMasterList, LVM_GETITEMCOUNT, 0, 0), 1);
        ::SendDlgItemMessage(dialog, kMasterSelectAll, BM_CLICK, 0, 0);
        ::SendDlgItemMessage(dialog, kMasterDelete, BM_CLICK, 0, 0);
        EXPECT_EQ(ItemText(dialog, kMasterStatus), " Delete Successful ");
        EXPECT_EQ(::SendDlgItemMessage(dialog, kMasterList, LVM_GETITEMCOUNT, 0, 0), 0);
        ::SendDlgItemMessage(dialog, kMasterExit, BM_CLICK, 0, 0);
        return true;
    });
    ASSERT_TRUE(InDialogOpenedBy('D', "Debarred Client Master", dialog, steps));
    EXPECT_EQ(g_DebarredClientsPresent.load(), 0);
    EXPECT_EQ(s.m_pDatabase->IsDebarredClient("BARRED1", member.c_str()), -2);
    EXPECT_FALSE(ClientOrder("BARRED1").empty()) << Status() << "; boxes " << BoxTexts();
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// The dealer saves a market price protection percent of 2.5 on the MPP page
// of the "Order Limits" sheet; PgUp in the buy window's price then gives the
// reference price (the last trade, else the base price) times 1.025 rounded
// up to the tick, and the order reaches the host at that price.
TEST_F(OrderWindowEndToEnd, TheMppPercentProtectsABuyAtTheReferencePriceAndAHalf) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    CAppSession& s = t.Session();
    std::string saved;
    testsupport::ModalScript script;
    script.Add([&] {
        CLimitsSheet* sheet = CLimitsSheet::GetOpen();
        if (!sheet || !::IsWindowVisible(sheet->GetSafeHwnd())) return false;
        sheet->SetActivePage(sheet->MppPage());
        HWND page = sheet->MppPage()->GetSafeHwnd();
        if (!page) return false;
        HWND edit = ::GetDlgItem(page, CMppSave::kPercent);
        ::SetFocus(edit);
        for (char c : std::string("2.5")) ::SendMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
        ::SendMessage(::GetDlgItem(page, CMppSave::kSave), BM_CLICK, 0, 0);
        saved = sheet->MppPage()->Text(CMppSave::kStatus);
        ::SendMessage(::GetDlgItem(sheet->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
        return true;
    });
    script.Start();
    t.Frame()->SendMessage(WM_COMMAND, ID_ORDER_LIMITS, 0);  // Ctrl+Shift+O
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 15000)) << BoxTexts();
    ASSERT_EQ(saved, "Update successful") << BoxTexts();
    ASSERT_EQ(s.GetMarketSession(1).m_MarketPriceProtection, 2.5);

    // Two other members trade at the row's buy price: the last trade the
    // broadcast brings is the reference.
    const std::string best = watch->GetGrid()->GetCellText(row, mwcol::kBuyPrice);
    ASSERT_EQ(sim.Command("quote " + std::to_string(token) + " buy 1 " + best + " member=OTH01").substr(0, 9), "ok order ");
    ASSERT_EQ(sim.Command("quote " + std::to_string(token) + " sell 1 " + best + " member=OTH02").substr(0, 9), "ok order ");
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + std::to_string(token) + " via=udp").substr(0, 2), "ok");
    ldb_market_info market{};
    int32_t reference = 0;
    PumpUntil(
        [&] {
            if (s.m_pDatabase->LoadMarketInfo(token, 1, &market) == 0) reference = market.last_traded_price;
            if (reference == 0) reference = info.master_long_67;
            return reference > 0;
        },
        10000);
    ASSERT_GT(reference, 0) << best;
    const int64_t tick = info.price_param_3;
    int64_t expected = static_cast<int64_t>(std::trunc(reference * 1.025));
    if (expected % tick != 0) expected = (expected / tick + 1) * tick;

    // The protected price lies 2.5% from the reference: the dealer keeps it
    // when the window warns.
    struct KeepTheProtectedPrice : KeepTheStpDefault {
        int Present(const platform::MessageBoxRequest& request) override {
            if (request.text.find("significantly away from reference price") != std::string::npos) return IDYES;
            return KeepTheStpDefault::Present(request);
        }
    } keep;
    platform::MessageBoxService::Instance().SetPresenter(&keep);
    ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts();
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Keys(std::to_string(lot));
    window->GetCtrl(FLD_PRICE_INT)->SetFocus();
    platform::display::InjectKeyPress(VK_PRIOR, 1);  // the grey PgUp
    testsupport::PumpPending();
    const std::string shown = window->FieldText(FLD_PRICE_INT) + "." + window->FieldText(FLD_PRICE_DEC);
    platform::display::InjectKeyPress(VK_RETURN, 1);  // keypad Enter
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    std::map<std::string, std::string> last;
    ASSERT_TRUE(PumpUntil([&] { return !(last = hosttest::AnswerFields(sim.Command("last-request 2000"))).empty() &&
                                       last.count("price"); },
                          15000))
        << Status() << " shown " << shown << "; boxes " << BoxTexts();
    platform::MessageBoxService::Instance().SetPresenter(&boxes);
    EXPECT_EQ(last["price"], std::to_string(expected)) << "reference " << reference << " shown " << shown;
    EXPECT_EQ(std::llround(std::stod(shown) * 1e7), expected) << shown;  // what the window showed
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// Ctrl+Shift+O: on the sheet's first page the dealer sets his own buy limits
// for the USDINR future's instrument as prices with "&Check Limit", sees them
// per contract in "V&iew", and a buy above his maximum is then refused by the
// order window itself: the host never sees it.
TEST_F(OrderWindowEndToEnd, TheDealersOwnBuyPriceLimitRefusesABuyAboveItsMaximum) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    using P = COrdPrcLimits;
    using V = COrdPrcLimitsView;
    HWND dialog = nullptr;
    COrdPrcLimits* page = nullptr;
    HWND view = nullptr;
    std::string status, instrument;
    std::vector<std::string> row;
    auto item = [&](UINT id) { return ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id)); };
    auto text = [&](UINT id) { return ItemText(page->GetSafeHwnd(), static_cast<int>(id)); };
    // Typed into the edit with its text selected; a step pumps nothing, so the next one waits for the text.
    auto typeInto = [&](UINT id, const std::string& typed) {
        ::SetFocus(item(id));
        ::SendMessage(item(id), EM_SETSEL, 0, -1);
        for (char c : typed) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        return true;
    };
    std::vector<testsupport::ModalScript::Step> steps = {
        [&] {
            CLimitsSheet* sheet = CLimitsSheet::GetOpen();
            page = sheet ? sheet->PriceLimitsPage() : nullptr;
            return page && page->GetSafeHwnd() && sheet->GetActivePage() == page;
        },
        [&] {
            instrument = text(P::kInstrumentList);
            ::SetFocus(item(P::kSideList));
            platform::display::InjectKeyPress(VK_DOWN);  // BOTH to BUY
            return true;
        },
        [&] { return text(P::kSideList) == "BUY"; },
        [&] {
            ::SetFocus(item(P::kTypeList));
            platform::display::InjectKeyPress(VK_DOWN);  // PER to ABS
            return true;
        },
        [&] { return text(P::kMinimum) == "000.0000000"; },
        [&] { return typeInto(P::kMinimum, "81.0"); },
        [&] { return text(P::kMinimum) == "81.0"; },
        [&] { return typeInto(P::kMaximum, "82.0"); },
        [&] { return text(P::kMaximum) == "82.0"; },
        [&] {
            ::SendMessage(item(P::kCheckLimit), BM_CLICK, 0, 0);
            ::SendMessage(item(P::kSet), BM_CLICK, 0, 0);
            status = page->StatusText();
            SaveShownPng(dialog, "order_price_limits_page.png");
            // Posted: the view runs its modal loop in the sheet's, where the next steps run.
            ::PostMessage(item(P::kView), BM_CLICK, 0, 0);
            return true;
        },
        [&] {
            view = ::FindWindow(nullptr, "Contract Descriptors");
            auto* shown = dynamic_cast<COrdPrcLimitsView*>(CWnd::FromHandlePermanent(view));
            if (!shown || !::IsWindowVisible(view)) return false;
            for (int r = 0; r < shown->List().GetItemCount(); ++r) {
                if (shown->List().GetItemText(r, 1) != "USDINR" || shown->List().GetItemText(r, 2) != expiry) continue;
                for (int k = 0; k < V::kColumns; ++k) row.push_back(shown->List().GetItemText(r, k));
            }
            SaveShownPng(view, "price_limits_view.png");
            ::SetFocus(::GetDlgItem(view, V::kList));
            platform::display::InjectKeyPress(VK_ESCAPE);
            return true;
        },
        [&] { return !::IsWindow(view); },
        [&] {
            if (::IsWindow(view)) ::SendMessage(view, WM_COMMAND, IDCANCEL, 0);  // Esc failed: not left open
            ::SendMessage(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            return true;
        },
    };
    ASSERT_TRUE(InDialogOpenedBy('O', "Order Limits", dialog, steps));
    EXPECT_EQ(status, "Price Limit Set") << BoxTexts();
    EXPECT_EQ(instrument, "FUTCUR");
    ASSERT_EQ(row.size(), 10u) << expiry;
    EXPECT_EQ(row[0], "FUTCUR");
    EXPECT_EQ(row[3], "");  // a future: no strike, no option type
    EXPECT_EQ(row[4], "");
    EXPECT_DOUBLE_EQ(std::stod(row[6]), 81.0);  // buy minimum
    EXPECT_DOUBLE_EQ(std::stod(row[7]), 82.0);  // buy maximum
    EXPECT_GT(std::stod(row[9]), 82.0);         // the sell side keeps the band's end

    // The setting's line in the message area.
    std::string lines;
    EXPECT_TRUE(PumpUntil(
        [&] {
            auto* messages = FindView<CMessageWindow>(t.Session(), kKindMessageWindow);
            lines.clear();
            if (messages)
                for (const std::string& line : messages->GetShownLines()) lines += line + "\n";
            // The window wraps the line at its width.
            return lines.find("Price Limit Set For Instrument FUTCUR  BUY has been set as Max Rs.82.0000000 Min") !=
                       std::string::npos &&
                   lines.find("Rs.81.0000000") != std::string::npos;
        },
        15000))
        << lines;

    // A buy at 82.50, above the dealer's maximum: the window refuses it.
    const size_t booked = Book().size();
    const std::vector<int> sent = OrderRequests();
    ASSERT_TRUE(OrderKeyOnTheRow(7008, 5)) << BoxTexts();
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Keys(std::to_string(lot));
    window->GetCtrl(FLD_PRICE_INT)->SetFocus();
    Keys("82");
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    Keys("5");
    platform::display::InjectKeyPress(VK_RETURN, 1);  // keypad Enter
    testsupport::PumpPending();
    if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
        platform::display::InjectKeyPress(VK_CONTROL, 1);
        testsupport::PumpPending();
    }
    EXPECT_TRUE(PumpUntil([&] { return Status().find("Price is not within the limit set by trader.") != std::string::npos; },
                          10000))
        << Status() << "; boxes " << BoxTexts();
    EXPECT_FALSE(t.SaveFramePng("e2e_order_above_own_price_limit.png").empty());
    // Refused before it was sent: nothing reached the host.
    EXPECT_EQ(Book().size(), booked);
    EXPECT_EQ(OrderRequests(), sent);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}
