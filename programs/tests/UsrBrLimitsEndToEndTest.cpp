// The user/branch order value limits sheet in the running terminal against
// the host simulator, opened with Ctrl+Shift+L: the member's corporate
// manager fetches and raises a branch's limit, prints the branch, fetches a
// user and uploads twenty user lines (two refused here, one by the host);
// the branch manager gets only the user page with his branch's users; the
// dealer sees his own limits and cannot change them; the inquiry user's key
// opens nothing.
#include <fstream>
#include <iterator>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "common/WindowKinds.h"
#include "limits/CBranchLimits.h"
#include "limits/CUserLimits.h"
#include "limits/CUsrBrLimitsSheet.h"
#include "messages/CMessageWindow.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/View.h"
#include "platform/gfx/Images.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"

namespace {

using namespace logone2e;
using P = CLimitsPage;

// The second market is not used here: the logon wait and the user file path both go by this
// number.
constexpr int16_t kCdMarket = 1;
// The number given to CUtility::GetPath for the folder in which userlimits.csv is written and read
// back.
constexpr int16_t kUserFolder = 3;

// Fixture for both tests: it gives the simulator its branches, users and limits, and its helpers
// drive the real controls by window messages. SendMessage returns once the control has handled the
// message, but the host's answer comes later through the message loop, so tests follow a click
// that asks the host with PumpUntil on the text they expect.
class UsrBrLimitsEndToEnd : public LogonEndToEnd {
protected:
    // The four numbers of a limits line are set limits in the order of P::kSetLimit, and used=
    // gives the used amounts in the same order. Branch 3 therefore shows "500.00" at index 0,
    // "Unlimited" at index 2, and "20.00" as used at index 1. The tests compare these figures
    // literally, so a change here must be carried into them.
    UsrBrLimitsEndToEnd()
        : LogonEndToEnd("branch = 3, NORTH BRANCH\n"
                        "branch = 12, SOUTH BRANCH\n"
                        "user = 5001, brmg5001, DEM01, 5, Demo Branch Manager, branch=3\n"
                        "user = 1101, deal1101, DEM01, 0, Dealer Of North, branch=3\n"
                        "user = 3001, inqr3001, DEM01, 3, Demo Inquiry User, branch=12\n"
                        "limits = branch 3, 500, 400, unlimited, 300, used=10;20;0;0\n"
                        "limits = user 1001, 100, 90, 50, unlimited, used=5;6;0;0\n"
                        "limits = user 1101, 100, 100, 50, 50, used=1;2;3;4\n") {}

    // Puts master files on the terminal's D drive and loads them through the logon dialog. Both
    // tests do this before their first logon. An ASSERT in a helper leaves only the helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Upload() {
        hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
    }
    void LogOnAs(const char* user, const char* password) {
        CAppSession& s = t.Session();
        // A test that changes user still has the previous one logged on. His connection is closed
        // first and the logon dialog must be showing again before its fields are filled.
        if (s.GetLoggedOnMarketCount() > 0) {
            t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
            ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
        }
        logon->GetCtrl(CLogon::kUserId)->SetWindowText(user);
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText(password);
        logon->OnControlEnter(CLogon::kConfirm, 0);
        CMarketSession& market = s.GetMarketSession(kCdMarket);
        // Being logged on is not enough: the market's download must be complete, and the message
        // download after it finished, before a test opens the sheet.
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // A key as the dealer presses it with the modifiers held: through the
    // thread's key translation, the frame's accelerators first.
    void PressKey(UINT key, std::initializer_list<UINT> held = {}) {
        ::SetFocus(t.Frame()->GetSafeHwnd());
        for (UINT h : held) {
            platform::display::InjectKey(h, true, 0);
            // GetKeyState follows the messages the thread has taken from its queue, so the
            // injected modifier counts only after pumping. Without this wait the accelerator
            // lookup could see a bare L instead of Ctrl+Shift+L.
            PumpUntil([h] { return ::GetKeyState(static_cast<int>(h)) < 0; }, 5000);
        }
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        // A nonzero answer means the key was consumed as an accelerator or dialog key. Dispatching
        // it as well would handle it twice.
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        // The modifiers are released again so that they do not stay held for the next key or
        // click.
        for (UINT h : held) platform::display::InjectKey(h, false, 0);
        testsupport::PumpPending();
    }
    CUsrBrLimitsSheet* OpenSheet() {
        PressKey('L', {VK_CONTROL, VK_SHIFT});
        CUsrBrLimitsSheet* sheet = nullptr;
        // The lambda stores the sheet as it polls, so the function returns the last answer of
        // GetOpen, which is null if no sheet came within three seconds.
        PumpUntil([&] { return (sheet = CUsrBrLimitsSheet::GetOpen()) != nullptr && ::IsWindowVisible(sheet->GetSafeHwnd()); },
                  3000);
        return sheet;
    }
    static HWND Item(CWnd* page, UINT id) { return ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id)); }
    static bool Enabled(CWnd* page, UINT id) { return ::IsWindowEnabled(Item(page, id)) != FALSE; }
    static void Click(CWnd* page, UINT id) {
        ::SendMessage(Item(page, id), BM_CLICK, 0, 0);
        testsupport::PumpPending();
    }
    // Sends one WM_CHAR per character so that the edit control judges each as if typed. Setting
    // the whole text at once would not exercise the limit on decimals.
    static void Keys(CWnd* page, UINT id, const char* text) {
        ::SetFocus(Item(page, id));
        for (const char* c = text; *c; ++c) ::SendMessage(Item(page, id), WM_CHAR, static_cast<WPARAM>(*c), 0);
    }
    // Returns the ids in the order the list shows them. CB_GETLBTEXT takes no buffer length, so an
    // entry must fit in 31 characters and the terminating null.
    static std::vector<std::string> ListIds(CWnd* page, UINT list) {
        std::vector<std::string> ids;
        const int n = static_cast<int>(::SendMessage(Item(page, list), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[32] = {};
            ::SendMessage(Item(page, list), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            ids.push_back(text);
        }
        return ids;
    }
    // The dealer picks an id in the drop-down list.
    static void Pick(CWnd* page, UINT list, const std::string& id) {
        // The -1 searches from the top, and the match is for the whole entry, not a prefix.
        const LRESULT at = ::SendMessage(Item(page, list), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(id.c_str()));
        ::SendMessage(Item(page, list), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand.
        // Otherwise the page would not hear of the pick.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(page, list)));
    }
    // Repaints the sheet and its children at once, so the picture shows the current state and not
    // what was last drawn.
    static void Save(CWnd* sheet, const char* name) {
        ::RedrawWindow(sheet->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(sheet->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    std::string UserFile(const std::string& name) { return CUtility::GetPath(kCdMarket, kUserFolder) + "\\" + name; }
    // Turns a terminal path with backslashes into one that the standard file streams can open.
    std::string Native(const std::string& path) {
        std::string native;
        EXPECT_TRUE(platform::ResolvePath(path, native)) << path;
        return native;
    }
    std::string Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
        return answer;
    }
    // Answers false while the message window does not exist, so it can be polled from PumpUntil.
    bool MessageAreaHas(const std::string& part) {
        auto* messages = FindView<CMessageWindow>(t.Session(), kKindMessageWindow);
        if (!messages) return false;
        for (const std::string& line : messages->GetShownLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(UsrBrLimitsEndToEnd, TheCorporateManagerSetsABranchPrintsItAndUploadsUsers) {
    ASSERT_NO_FATAL_FAILURE(Upload());
    ASSERT_NO_FATAL_FAILURE(LogOnAs("7001", "corp7001"));
    CUsrBrLimitsSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr) << BoxTexts();
    ASSERT_NE(sheet->BranchPage(), nullptr);
    ASSERT_NE(sheet->UserPage(), nullptr);
    EXPECT_EQ(TextOf(sheet), "User/Branch Order Value Limits");
    CBranchLimits* branch = sheet->BranchPage();
    // Fetch becoming enabled is the sign that the branch list has arrived; the ids are read
    // straight after.
    ASSERT_TRUE(PumpUntil([&] { return Enabled(branch, CBranchLimits::kFetch); }, 10000)) << sim.Log();
    EXPECT_EQ(ListIds(branch, CBranchLimits::kList), (std::vector<std::string>{"3", "12"}));

    Click(branch, CBranchLimits::kFetch);
    ASSERT_TRUE(PumpUntil([&] { return branch->ItemText(CBranchLimits::kBranchName) == "NORTH BRANCH"; }, 10000))
        << branch->StatusText() << "\n" << sim.Log();
    EXPECT_EQ(branch->ItemText(P::kSetLimit[0]), "500.00");
    EXPECT_EQ(branch->ItemText(P::kSetLimit[2]), "Unlimited");
    EXPECT_EQ(branch->ItemText(P::kUsedLimit[1]), "20.00");
    // The third limit is unlimited, so its box for a new amount is greyed.
    EXPECT_FALSE(Enabled(branch, P::kNewLimit[2]));
    Save(sheet, "usrbr_branch_page.png");

    Keys(branch, P::kNewLimit[0], "650.255");  // the third decimal is not taken
    Click(branch, CBranchLimits::kModify);
    ASSERT_TRUE(PumpUntil([&] { return branch->StatusText() == "Modify Successful"; }, 10000))
        << branch->StatusText() << "\n" << sim.Log();
    EXPECT_EQ(branch->ItemText(P::kSetLimit[0]), "650.25");
    // Only the first limit was typed; the second must come back unchanged from the modify.
    EXPECT_EQ(branch->ItemText(P::kSetLimit[1]), "400.00");
    EXPECT_EQ(branch->ItemText(P::kUsedLimit[0]), "10.00");  // the host keeps the used limits
    EXPECT_TRUE(PumpUntil([&] { return MessageAreaHas("branch No."); }, 5000));

    // Print: the branch as shown, in the print view's preview.
    Click(branch, P::kPrint);
    HWND preview = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (preview = platform::fw::PreviewWindow()) != nullptr; }, 10000));
    // The view has taken the title, the closing text and the heading off the lines.
    const std::vector<std::string>& lines = GetPrintView()->m_lines;
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(GetPrintView()->m_strTitle, "BRANCH ORDER VALUE LIMIT");
    EXPECT_NE(lines[1].find("Branch Id  3    Branch Name  NORTH BRANCH"), std::string::npos);
    // Amounts are right-aligned in columns: 20 + 9 + 15 + 6 puts the end of "650.25" at column 50,
    // and 13 + 5 more puts the end of "10.00" at column 68.
    EXPECT_EQ(lines[9], std::string(20, ' ') + "Buy Limit" + std::string(15, ' ') + "650.25" + std::string(13, ' ') +
                             "10.00");
    harness::TerminalHarness::SaveWindowPng(preview, "usrbr_report_preview.png");
    t.Frame()->SendMessage(WM_COMMAND, platform::fw::kPreviewClose, 0);
    PumpUntil([] { return platform::fw::PreviewWindow() == nullptr; }, 5000);

    // The user page: the member's users, one fetched.
    sheet->SetActivePage(1);
    CUserLimits* user = sheet->UserPage();
    // The page's window is checked before its button, since the page may have no window until it
    // is first shown.
    ASSERT_TRUE(PumpUntil([&] { return user->GetSafeHwnd() && Enabled(user, CUserLimits::kFetch); }, 10000));
    Pick(user, CUserLimits::kList, "1101");
    Click(user, CUserLimits::kFetch);
    ASSERT_TRUE(PumpUntil([&] { return user->ItemText(CUserLimits::kUserId) == "1101"; }, 10000)) << sim.Log();
    EXPECT_EQ(user->ItemText(CUserLimits::kUserName), "Dealer Of North");
    EXPECT_EQ(user->ItemText(CUserLimits::kBranchId), "3");
    // The user page also shows the limit of the user's branch. This is the 650.25 set above, so
    // the branch must be modified before this fetch.
    EXPECT_EQ(user->ItemText(CUserLimits::kBranchSet[0]), "650.25");
    EXPECT_EQ(user->ItemText(P::kUsedLimit[3]), "4.00");
    Save(sheet, "usrbr_user_page.png");

    // Twenty lines: one of another member, one of three decimals, and the first refused by the host.
    std::string file;
    const char* users[] = {"1101", "1001", "5001"};
    for (int i = 1; i <= 20; ++i) {
        const std::string limit = std::to_string(100 + i);
        std::string line = std::string(i == 5 ? "XYZ99" : "DEM01") + ",3," + users[i % 3] + "," +
                           (i == 11 ? "12.345" : limit) + "," + limit + ",unlimited," + limit;
        file += line + "\r\n";
    }
    std::ofstream(Native(UserFile("userlimits.csv")), std::ios::binary) << file;
    // Set before the upload starts, so that it meets the first line sent. The other lines are
    // expected to pass, so it must refuse one request only.
    Sim("reject 5730 16602");
    ::SetWindowText(Item(user, P::kFileName), UserFile("userlimits.csv").c_str());
    Click(user, P::kUpload);
    const std::string done = "Upload process finished. See file for details. (20 Records Processed: 17 Successful: 3 Failed)";
    ASSERT_TRUE(PumpUntil([&] { return user->StatusText() == done; }, 30000)) << user->StatusText() << "\n" << sim.Log();
    EXPECT_EQ(TextOf(CWnd::FromHandle(Item(user, P::kUpload))), "Upload");
    Save(sheet, "usrbr_upload_done.png");
    std::ifstream in(Native(UserFile("userlimits.csv")), std::ios::binary);
    std::vector<std::string> results;
    // The upload writes its result as a last column into the same file. The text after the last
    // comma is taken, and it keeps its "\r" because getline removes only the "\n".
    for (std::string line; std::getline(in, line);) results.push_back(line.substr(line.rfind(',') + 1));
    ASSERT_EQ(results.size(), 20u);
    for (size_t i = 0; i < results.size(); ++i) {
        const char* expected = i == 0 ? "16602\r" : i == 4 ? "16041\r" : i == 10 ? "30020\r" : "Success\r";
        EXPECT_EQ(results[i], expected) << "line " << i + 1;
    }

    // OK closes the sheet and frees its kinds.
    ::SendMessage(::GetDlgItem(sheet->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    testsupport::PumpPending();
    EXPECT_EQ(CUsrBrLimitsSheet::GetOpen(), nullptr);
    EXPECT_EQ(t.Session().GetRegisteredWindow(kKindBranchLimits, 0), nullptr);
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

// Logs three users on in turn in one terminal. Each sheet must be closed before the next logon, or
// OpenSheet could return the previous user's sheet from GetOpen.
TEST_F(UsrBrLimitsEndToEnd, ManagersAndDealersSeeWhatTheirTypeAllows) {
    ASSERT_NO_FATAL_FAILURE(Upload());
    // The branch manager: the user page alone, his branch's users.
    ASSERT_NO_FATAL_FAILURE(LogOnAs("5001", "brmg5001"));
    CUsrBrLimitsSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr) << BoxTexts();
    EXPECT_EQ(TextOf(sheet), "User Order Value Limits");
    EXPECT_EQ(sheet->BranchPage(), nullptr);
    CUserLimits* user = sheet->UserPage();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Enabled(user, CUserLimits::kFetch); }, 10000)) << sim.Log();
    std::vector<std::string> ids = ListIds(user, CUserLimits::kList);
    // Sorted because the test asks which users are listed, not in what order. Both have branch=3
    // in the configuration; 3001 belongs to branch 12 and must not appear.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"1101", "5001"}));
    ::SendMessage(::GetDlgItem(sheet->GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
    testsupport::PumpPending();
    ASSERT_EQ(CUsrBrLimitsSheet::GetOpen(), nullptr);

    // The dealer: his own id only, read only.
    ASSERT_NO_FATAL_FAILURE(LogOnAs("1001", "demo1001"));
    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr) << BoxTexts();
    user = sheet->UserPage();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(ListIds(user, CUserLimits::kList), std::vector<std::string>{"1001"});
    Click(user, CUserLimits::kFetch);
    ASSERT_TRUE(PumpUntil([&] { return user->ItemText(CUserLimits::kUserId) == "1001"; }, 10000)) << sim.Log();
    // The second and fourth limits of user 1001 in the configuration, 90 and unlimited.
    EXPECT_EQ(user->ItemText(P::kSetLimit[1]), "90.00");
    EXPECT_EQ(user->ItemText(P::kSetLimit[3]), "Unlimited");
    // Fetching and printing stay open to the dealer, while the controls that would change a limit
    // are greyed.
    for (UINT id : std::vector<UINT>{CUserLimits::kModify, P::kNewLimit[0], P::kUnlimitedBox[0], P::kUpload})
        EXPECT_FALSE(Enabled(user, id)) << id;
    EXPECT_TRUE(Enabled(user, P::kPrint));
    // The third way to close the sheet, after OK in the first test and Cancel above; each must
    // leave GetOpen null.
    sheet->SendMessage(WM_CLOSE);
    testsupport::PumpPending();
    ASSERT_EQ(CUsrBrLimitsSheet::GetOpen(), nullptr);

    // The inquiry user: the command is disabled, its key opens nothing.
    ASSERT_NO_FATAL_FAILURE(LogOnAs("3001", "inqr3001"));
    // Null is the expected result, so this call waits its full three seconds.
    EXPECT_EQ(OpenSheet(), nullptr);
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

}  // namespace
