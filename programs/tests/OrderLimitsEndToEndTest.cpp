// The modal "Order Limits" sheet in the running terminal against the host
// simulator, opened by Ctrl+Shift+O's command: the member's corporate manager checks
// a user's order and spread limits, sets them and sees them again after a
// fresh inquiry, uploads ten lines, and saves a market price protection
// percent that the next logon reads back from its file.
#include <fstream>
#include <iterator>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/LogonDefaults.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "limits/CLimitsSheet.h"
#include "limits/CMppSave.h"
#include "limits/COrdLim.h"
#include "limits/MppFile.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/CWinApp.h"
#include "platform/gfx/Images.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace {

using namespace logone2e;
using P = COrdLim;

// Serves both as the key of the market session and as the market part of the user folder's path,
// so the logon wait, the uploaded file and the MPP file all refer to one market.
constexpr int16_t kCdMarket = 1;
constexpr int16_t kUserFolder = 3;

// The constructor's text is the host state the test starts from. User 1101 begins with stored
// limits, and the first inquiry must show them: the 12.5 comes back as "12.50" and the spread's
// 200 as "200". User 1102 has no limits seeded and appears only in the uploaded lines.
class OrderLimitsEndToEnd : public LogonEndToEnd {
protected:
    OrderLimitsEndToEnd()
        : LogonEndToEnd("branch = 3, NORTH BRANCH\n"
                        "user = 1101, deal1101, DEM01, 0, Dealer Of North, branch=3\n"
                        "user = 1102, deal1102, DEM01, 0, Second Dealer, branch=3\n"
                        "order_limits = 1101, 5000, 12.5\n"
                        "spread_limits = 1101, 200, -1\n") {}

    // Puts the master files on the D drive before pressing the upload control, because the status
    // text is checked as soon as the control returns. A failed ASSERT leaves only this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Upload() {
        hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
    }
    void LogOnAs(const char* user, const char* password) {
        CAppSession& s = t.Session();
        logon->GetCtrl(CLogon::kUserId)->SetWindowText(user);
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText(password);
        logon->OnControlEnter(CLogon::kConfirm, 0);
        CMarketSession& market = s.GetMarketSession(kCdMarket);
        // Being logged on is not enough: the market's download must be complete too, and the
        // second wait lets the message download finish, so the sheet is not opened while start-up
        // traffic is still running. Each wait has its own 30 second limit.
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    static HWND Item(CWnd* page, UINT id) { return ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id)); }
    static bool Enabled(CWnd* page, UINT id) { return ::IsWindowEnabled(Item(page, id)) != FALSE; }
    static void Click(CWnd* page, UINT id) { ::SendMessage(Item(page, id), BM_CLICK, 0, 0); }
    // Replaces the edit's contents the way a user would: select everything, erase it with
    // Backspace, then send one WM_CHAR per character so that the control's own character handling
    // sees each one. Without the selection the new digits would be mixed with the old limit. Focus
    // stays on the edit afterwards.
    static void Keys(CWnd* page, UINT id, const char* text) {
        ::SetFocus(Item(page, id));
        ::SendMessage(Item(page, id), EM_SETSEL, 0, -1);
        ::SendMessage(Item(page, id), WM_CHAR, VK_BACK, 0);
        for (const char* c = text; *c; ++c) ::SendMessage(Item(page, id), WM_CHAR, static_cast<WPARAM>(*c), 0);
    }
    static std::string Text(CWnd* page, UINT id) {
        char text[256] = {};
        ::GetWindowText(Item(page, id), text, sizeof text);
        return text;
    }
    static void Pick(CWnd* page, UINT list, const std::string& id) {
        // The -1 starts the search before the first entry, so the whole list is covered. With no
        // match the result is CB_ERR, which CB_SETCURSEL takes as "clear the selection".
        const LRESULT at = ::SendMessage(Item(page, list), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(id.c_str()));
        ::SendMessage(Item(page, list), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // otherwise the page would not learn of the new user.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(page, list)));
    }
    // Repaints the sheet and its children synchronously before composing the picture, so pending
    // paints are not missing from the PNG.
    static void Save(CWnd* sheet, const char* name) {
        ::RedrawWindow(sheet->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(sheet->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    // Gives the path in the program's own form, as typed into the sheet; Native() turns the same
    // path into one that the test's file streams can open.
    std::string UserFile(const std::string& name) { return CUtility::GetPath(kCdMarket, kUserFolder) + "\\" + name; }
    std::string Native(const std::string& path) {
        std::string native;
        EXPECT_TRUE(platform::ResolvePath(path, native)) << path;
        return native;
    }
};

// The sheet is modal, so the test queues its steps in a script first and then sends the command.
// Steps that wait return false until their condition holds; steps that act return true once done.
// What they read is kept in locals and checked after the sheet has closed.
TEST_F(OrderLimitsEndToEnd, TheCorporateManagerSetsAUsersLimitsUploadsAndSavesMpp) {
    ASSERT_NO_FATAL_FAILURE(Upload());
    ASSERT_NO_FATAL_FAILURE(LogOnAs("7001", "corp7001"));
    std::string file;
    const char* users[] = {"1101", "1102", "1001"};
    for (int i = 1; i <= 10; ++i)
        file += std::string(i % 2 ? "1" : "2") + ",DEM01," + users[i % 3] + "," + std::to_string(100 * i) + "," +
                (i == 7 ? "12345678" : std::to_string(i) + ".25") + "\r\n";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // sheet reads it. Binary mode keeps the CR LF endings as written.
    std::ofstream(Native(UserFile("orderlimits.csv")), std::ios::binary) << file;

    CLimitsSheet* sheet = nullptr;
    COrdLim* page = nullptr;
    std::vector<std::string> tabs;
    std::string afterSet, afterRecheck, uploadDone, mppStatus;
    std::string spreadAfterRecheck;
    testsupport::ModalScript script;
    script.Add([&] {
        sheet = CLimitsSheet::GetOpen();
        if (!sheet || !::IsWindowVisible(sheet->GetSafeHwnd())) return false;
        // Captions are read from the dialog templates rather than from windows, so pages that have
        // not been shown yet are covered too. The early return above keeps a retry from adding
        // them twice.
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            platform::fw::DialogTemplate tpl;
            platform::fw::FindDialogTemplate(sheet->GetPage(i)->m_nIDTemplate, tpl);
            tabs.push_back(tpl.caption);
        }
        sheet->SetActivePage(sheet->OrderLimitsPage());
        page = sheet->OrderLimitsPage();
        return true;
    });
    // The member's users arrive, then the own limits.
    script.Add([&] { return page && page->GetSafeHwnd() && Enabled(page, P::kCheckLimits); });
    script.Add([&] {
        // Finishes the step when there is no page, so the script can run to its end and the checks
        // below report the failure instead of a null pointer crash.
        if (!page) return true;  // the sheet never opened
        Pick(page, P::kUserList, "1101");
        Click(page, P::kCheckLimits);
        return true;
    });
    // Waits for a value from each group, since the next steps change both the order limits and the
    // spread limits.
    script.Add([&] { return page && Text(page, P::kValue) == "12.50" && Text(page, P::kSpreadQuantity) == "200"; });
    script.Add([&] {
        if (!page) return true;  // the sheet never opened
        Keys(page, P::kValue, "20.75");
        Keys(page, P::kQuantity, "6000");
        ::SetFocus(Item(page, P::kQuantity));
        // Enter in the edit presses the group's "&Set".
        platform::display::InjectKeyPress(VK_RETURN, 0);
        return true;
    });
    script.Add([&] { return page && Text(page, P::kStatus) == P::kTextUpdateSuccessful; });
    script.Add([&] {
        if (!page) return true;  // the sheet never opened
        // Shows only that the fields kept the typed numbers after the update; the host's copy is
        // checked by the later inquiry.
        afterSet = Text(page, P::kValue) + "/" + Text(page, P::kQuantity);
        Click(page, P::kSpreadUnlimited);
        Click(page, P::kSetSpread);
        return true;
    });
    script.Add([&] { return page && Text(page, P::kStatus) == P::kTextUpdateSuccessful; });
    // A fresh inquiry shows what the host now holds.
    script.Add([&] {
        if (!page) return true;  // the sheet never opened
        Pick(page, P::kUserList, "1101");
        Click(page, P::kCheckLimits);
        return true;
    });
    script.Add([&] { return page && Text(page, P::kValue) == "20.75" && Enabled(page, P::kSet) &&
                                     ::SendMessage(Item(page, P::kSpreadUnlimited), BM_GETCHECK, 0, 0) == BST_CHECKED; });
    script.Add([&] {
        if (!page) return true;  // the sheet never opened
        afterRecheck = Text(page, P::kValue) + "/" + Text(page, P::kQuantity);
        spreadAfterRecheck = ::SendMessage(Item(page, P::kSpreadUnlimited), BM_GETCHECK, 0, 0) == BST_CHECKED
                                 ? "Unlimited"
                                 : Text(page, P::kSpreadValue);
        Save(sheet, "limits_sheet_order_limits.png");
        ::SetWindowText(Item(page, P::kFileName), UserFile("orderlimits.csv").c_str());
        Click(page, P::kUpload);
        return true;
    });
    script.Add([&] {
        if (!page) return true;  // the sheet never opened
        const std::string s = Text(page, P::kStatus);
        // A starts-with test: progress texts keep the step waiting, and the full final text, with
        // its counts, is stored for the exact comparison later.
        if (s.rfind("Upload process finished.", 0) != 0) return false;
        uploadDone = s;
        Save(sheet, "limits_upload_done.png");
        sheet->SetActivePage(sheet->MppPage());
        return true;
    });
    script.Add([&] {
        if (!page) return true;  // the sheet never opened
        CMppSave* mpp = sheet->MppPage();
        // The page may have no window until it has been made active, which the previous step asked
        // for.
        if (!mpp->GetSafeHwnd()) return false;
        Keys(mpp, CMppSave::kPercent, "2.5");
        Click(mpp, CMppSave::kSave);
        // The click is sent, not posted, so the save handler has returned by the time the status
        // is read.
        mppStatus = Text(mpp, CMppSave::kStatus);
        Save(sheet, "limits_sheet_mpp.png");
        ::SendMessage(::GetDlgItem(sheet->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
        return true;
    });
    // Must come before the command, because that SendMessage does not return until the sheet is
    // closed by the last step's OK.
    script.Start();
    // Ctrl+Shift+O's command; the sheet's modal run happens inside.
    t.Frame()->SendMessage(WM_COMMAND, ID_ORDER_LIMITS, 0);
    // Lets leftover steps run out if the command returned early, for example because no sheet
    // opened.
    testsupport::PumpUntil([&] { return script.Done(); }, 60000);
    EXPECT_EQ(script.Abandoned(), 0) << "remaining " << script.Remaining() << " boxes " << BoxTexts() << " open "
                                     << (CLimitsSheet::GetOpen() != nullptr) << "\n" << sim.Log();
    EXPECT_EQ(tabs, (std::vector<std::string>{"Order Price Limits", "Spread Order Price Limits", "Asset Precision",
                                              "Order Limits", "MPP"}));
    EXPECT_EQ(afterSet, "20.75/6000");
    EXPECT_EQ(afterRecheck, "20.75/6000");
    EXPECT_EQ(spreadAfterRecheck, "Unlimited") << sim.Log();
    EXPECT_EQ(uploadDone, "Upload process finished. See file for details. (10 Records Processed: 9 Successful: 1 Failed)");
    EXPECT_EQ(mppStatus, "Update successful");
    EXPECT_EQ(CLimitsSheet::GetOpen(), nullptr);
    EXPECT_EQ(t.Session().GetRegisteredWindow(kKindOrdLim, 0), nullptr);

    std::ifstream in(Native(UserFile("orderlimits.csv")), std::ios::binary);
    std::vector<std::string> results;
    // Keeps what follows the last comma, the result added to each line by the upload. getline
    // removes the LF but leaves the CR, which is why the expected texts end in "\r".
    for (std::string line; std::getline(in, line);) results.push_back(line.substr(line.rfind(',') + 1));
    ASSERT_EQ(results.size(), 10u);
    // Index 6 is the seventh line, the one with the oversized number.
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], i == 6 ? "30020\r" : "Success\r") << i;

    // The percent is in memory and in the user's file, as the logon reads it.
    EXPECT_EQ(t.Session().GetMarketSession(kCdMarket).m_MarketPriceProtection, 2.5);
    const std::string mppFile = mpp::MppFilePath(kCdMarket, 7001);
    std::ifstream saved(Native(mppFile), std::ios::binary);
    // The comparison is exact: six decimals and nothing after them, not even a line ending.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "2.500000");
    EXPECT_EQ(logondefaults::ReadMPPFile(mppFile), 2.5);
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

}  // namespace
