// The online backup dialog in the running terminal against the host
// simulator: the demo dealer has two orders, one of them traded by the
// simulator; Alt+F7 opens the dialog, Trade and Order with every side go to
// a folder of the test's drive, OK writes both files with those orders and
// that trade, and the choices come back after a logoff and a new logon.
#include <fstream>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "OrderLoopTerminal.h"
#include "PlacedOrders.h"
#include "backup/COnlineBackUp.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/gfx/Images.h"
#include "platform/sys/FileSystem.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"

namespace {

using namespace logone2e;

// Fixture that works the terminal as a dealer would, by key translation, window messages and
// control clicks. UploadMasters sets the token and expiry that Place needs, so it must run before
// the first order. The dialog helpers take the pointer OpenWithAltF7 returned, and Backup and
// FirstColumns read what OK wrote to the drive's folder on the host.
class OnlineBackupEndToEnd : public LogonEndToEnd {
protected:
    // The logon view, then the dealer's logon with its downloads.
    void LogOn() {
        // The view is looked up anew on each poll, because this runs a second time after the
        // logoff.
        ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(t.Session(), 1)) != nullptr; }, 10000))
            << BoxTexts();
        LogOnAndWaitForDownloads();
    }
    // A failed ASSERT leaves only this helper, so the caller wraps it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void UploadMasters() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
    }
    // Gives the new order's number; the test takes 0 as a failed placing.
    double Place(int side, const char* quantity, const char* price) {
        return orderloop::PlaceAndWait(*t.Session().m_pDatabase, orderloop::Contract{token, "FUTCUR", "USDINR", expiry},
                                       side, quantity, price);
    }
    // A key as the dealer presses it with the modifiers held: through the
    // thread's key translation, the frame's accelerators first.
    void PressKey(UINT key, std::initializer_list<UINT> held = {}) {
        // The message below is addressed to the focus window, so with no focus it would have no
        // target.
        if (::GetFocus() == nullptr) ::SetFocus(t.Frame()->GetSafeHwnd());
        for (UINT h : held) {
            platform::display::InjectKey(h, true, 0);
            // An injected key counts only once it has been pumped. A negative state means the key
            // is down; without this wait the accelerator could be looked up with no modifier held.
            PumpUntil([h] { return ::GetKeyState(static_cast<int>(h)) < 0; }, 5000);
        }
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        // True means the key was consumed, for instance by an accelerator; dispatching it as well
        // would handle it twice.
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        for (UINT h : held) platform::display::InjectKey(h, false, 0);
        testsupport::PumpPending();
    }
    COnlineBackUp* OpenWithAltF7() {
        ::SetFocus(t.Frame()->GetSafeHwnd());
        PressKey(VK_F7, {VK_MENU});
        COnlineBackUp* d = nullptr;
        PumpUntil(
            [&] {
                // Read again on each poll, since the dialog may appear only while messages are
                // pumped.
                d = dynamic_cast<COnlineBackUp*>(t.Frame()->GetOnlineBackUp());
                return d && ::IsWindowVisible(d->GetSafeHwnd());
            },
            5000);
        return d;
    }
    static void Click(COnlineBackUp* d, UINT id) {
        ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
        testsupport::PumpPending();
    }
    static void Type(COnlineBackUp* d, UINT id, const std::string& text) {
        ::SetDlgItemText(d->GetSafeHwnd(), static_cast<int>(id), text.c_str());
    }
    static void SelectCategory(COnlineBackUp* d, const char* name) {
        HWND list = ::GetDlgItem(d->GetSafeHwnd(), COnlineBackUp::kCategoryList);
        // Start index -1 searches the list from its top. No match gives a negative result, which
        // the check below catches before it is used as a selection.
        const LRESULT at = ::SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name));
        ASSERT_GE(at, 0) << name;
        ::SendMessage(list, LB_SETCURSEL, WPARAM(at), 0);
        ::SendMessage(d->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(COnlineBackUp::kCategoryList, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list));
    }
    // The side boxes belong to the category chosen in the list, so that choice comes first. A
    // click flips a check box: calling this twice for one category would clear it again.
    static void IncludeWithAllSides(COnlineBackUp* d, const char* name) {
        SelectCategory(d, name);
        Click(d, COnlineBackUp::kInclude);
        for (UINT id : {COnlineBackUp::kOpenBuy, COnlineBackUp::kCloseBuy, COnlineBackUp::kOpenSell,
                        COnlineBackUp::kCloseSell})
            Click(d, id);
    }
    // Repaints the dialog and its children at once, so that the picture shows the current state
    // and not a pending paint.
    static void Save(HWND dialog, const char* name) {
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(dialog);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    // A file that can't be opened gives an empty string, so the checks on its content fail rather
    // than this read.
    std::string Backup(const char* name) const {
        std::ifstream in(t.DriveFolder('D') + "/OnlineBackup/" + name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The first column of every line (order numbers; trade numbers in the trade file).
    std::vector<std::string> FirstColumns(const char* name) const {
        std::vector<std::string> out;
        std::istringstream in(Backup(name));
        std::string line;
        while (std::getline(in, line)) {
            // With no comma find gives npos and the whole line is kept. Blanks are then cut from
            // both ends: "  12 ,5" gives "12", and a line of blanks gives an empty entry.
            std::string first = line.substr(0, line.find(','));
            first.erase(0, first.find_first_not_of(' '));
            first.erase(first.find_last_not_of(' ') + 1);
            out.push_back(first);
        }
        return out;
    }

    // Kept as a member because contract is looked up in it and used after the upload.
    std::vector<hostmaster::ContractLine> lines;
    const hostmaster::ContractLine* contract = nullptr;
    int32_t token = 0;
    std::string expiry;
};

TEST_F(OnlineBackupEndToEnd, OkWritesTheDaysOrdersAndTradesAndTheChoicesAreKept) {
    ASSERT_NO_FATAL_FAILURE(UploadMasters());
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const double traded = Place(1, "100", "82.5000");
    ASSERT_NE(traded, 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    const double open = Place(2, "200", "83.2500");
    ASSERT_NE(open, 0) << BoxTexts();
    // Fills the whole 100 of the first order; the second is left without a trade.
    ASSERT_EQ(sim.Command("fill " + orderloop::NumberText(traded) + " 100").substr(0, 2), "ok");
    const std::vector<int32_t> fills = orderloop::WaitForFills(*t.Session().m_pDatabase, traded, 1);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_TRUE(platform::CreateFolderTree("D:\\OnlineBackup"));

    COnlineBackUp* d = OpenWithAltF7();
    ASSERT_NE(d, nullptr) << BoxTexts();
    // Order comes before Trade so that Trade is the current category at OK, which is what the
    // check after the new logon expects.
    IncludeWithAllSides(d, "Order");
    ASSERT_NO_FATAL_FAILURE(Save(d->GetSafeHwnd(), "online_backup_order.png"));
    IncludeWithAllSides(d, "Trade");
    Type(d, COnlineBackUp::kFolder, "D:\\OnlineBackup");
    Type(d, COnlineBackUp::kStartTime, "");  // the whole day
    ASSERT_NO_FATAL_FAILURE(Save(d->GetSafeHwnd(), "online_backup_trade.png"));
    // Drops earlier boxes, so the texts printed on a failure come from this backup.
    platform::MessageBoxService::Instance().Clear();
    Click(d, IDOK);
    EXPECT_EQ(d->GetStatusText().rfind("Last Backup taken at ", 0), 0u) << d->GetStatusText() << BoxTexts();
    ASSERT_NO_FATAL_FAILURE(Save(d->GetSafeHwnd(), "online_backup_status.png"));

    const std::vector<std::string> orders = FirstColumns("ORDERCD.TXT");
    // Orders are searched for, so other rows may be present, while the trade list below must match
    // exactly: one row, none for the open order.
    EXPECT_NE(std::find(orders.begin(), orders.end(), orderloop::NumberText(traded)), orders.end())
        << Backup("ORDERCD.TXT");
    EXPECT_NE(std::find(orders.begin(), orders.end(), orderloop::NumberText(open)), orders.end())
        << Backup("ORDERCD.TXT");
    const std::vector<std::string> trades = FirstColumns("TRADECD.TXT");
    EXPECT_EQ(trades, std::vector<std::string>{std::to_string(fills[0])}) << Backup("TRADECD.TXT");

    // Exit closes it; a logoff and a new logon bring the choices back.
    Click(d, IDCANCEL);
    // The frame must let go of the old dialog first, or the next Alt+F7 could hand back the closed
    // one.
    ASSERT_TRUE(PumpUntil([&] { return t.Frame()->GetOnlineBackUp() == nullptr; }, 5000));
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    // Checked without pumping, since SendMessage returns only after the frame has handled the
    // logoff.
    ASSERT_EQ(t.Session().GetLoggedOnMarketCount(), 0);
    ASSERT_NO_FATAL_FAILURE(LogOn());
    d = OpenWithAltF7();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Text(COnlineBackUp::kFolder), "D:\\OnlineBackup");
    EXPECT_EQ(d->CurrentCategory(), backup::kCategoryTrade);
    EXPECT_TRUE(d->Checked(COnlineBackUp::kInclude));
    // The box shows the current category, Trade; the Order choice is read from the dialog's stored
    // data instead, without changing the selection.
    EXPECT_TRUE(d->Checked(COnlineBackUp::kCloseSell));
    EXPECT_EQ(d->Category(backup::kCategoryOrder).include, 1);
    Click(d, IDCANCEL);
}

}  // namespace
