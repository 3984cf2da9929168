// Collateral limits against the host simulator: the demo corporate manager
// logs on; the setup page, which no menu of the terminal offers yet, is put
// in a sheet by the test; the host lists the member's codes, answers a
// query, takes a new limit and "Unlimited", and sends the view of all codes
// in three messages, which the dealer exports.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "LogonEndToEnd.h"
#include "common/WindowKinds.h"
#include "limits/CCollateralLimitDlg.h"
#include "limits/CCollateralLimitView.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/StdCtrls.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpPending;
using testsupport::PumpUntil;
using D = CCollateralLimitDlg;
using V = CCollateralLimitView;

// Two participants and thirty trading members, sent twelve to a message.
std::string ThirtyCodes() {
    // Two participants and thirty members make 32 codes, which at twelve to a message go out as
    // 12, 12 and 8: the three messages the end of the test looks for in the host's log. The last
    // two figures of a line are the set limit and the used part.
    std::string config = "collateral_packet = 12\n"
                         "collateral = PART00000001, First Clearing Member, P, 500, 125.5\n"
                         "collateral = CP00000003, Third Participant, P, 200, -10\n";
    for (int i = 1; i <= 30; ++i) {
        char line[96];
        // The number is padded to three digits and the limit is ten times the number, so i = 30
        // gives TMX030 with a limit of 300, the row checked in the exported file.
        std::snprintf(line, sizeof line, "collateral = TMX%03d, Extra Member %d, T, %d, 0\n", i, i, 10 * i);
        config += line;
    }
    return config;
}

class CollateralLimitEndToEnd : public logone2e::LogonEndToEnd {
protected:
    CollateralLimitEndToEnd() : LogonEndToEnd(ThirtyCodes()) {}
    void SetUp() override {
        LogonEndToEnd::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this check is what keeps
        // the lines below from using a logon view that may not have come up.
        if (HasFatalFailure()) return;
        logon->GetCtrl(CLogon::kUserId)->SetWindowText("7001");
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText("corp7001");
        logon->OnControlEnter(CLogon::kConfirm, 0);
        CAppSession& s = t.Session();
        // Being logged on is not enough: the market's download must also be complete, and the wait
        // after this one lets the message download end, before the test opens its sheet.
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; },
                              30000))
            << BoxTexts() << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        // The sheet holds the page as a plain pointer and itself lives until the fixture is
        // destroyed. Its window goes first, then the page is taken out of it, and only then is the
        // page deleted, so the sheet is not left with a dangling pointer.
        if (sheet) {
            sheet->DestroyWindow();
            sheet->RemovePage(page);
        }
        // Still null when the test did not get as far as making the page, and deleting null does
        // nothing.
        delete page;
        // The dialog service is shared by the whole process, so an answer left unused here would
        // be given to a dialog of a later test.
        platform::fw::CommonDialogService::Instance().Clear();
        LogonEndToEnd::TearDown();
    }
    // BM_CLICK is sent, not posted, so the button's handler has run when the call returns. For a
    // button that opens a modal window that means after the window has closed.
    static void Click(CWnd& w, UINT id) {
        ::SendMessage(::GetDlgItem(w.GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
        PumpPending();
    }
    static void Type(CWnd& w, UINT id, const std::string& keys) {
        ::SetFocus(::GetDlgItem(w.GetSafeHwnd(), static_cast<int>(id)));
        // Each character is used as a virtual key code, which holds for digits and capital letters
        // only: 'P' is the P key, but 'p' (0x70) would be F1.
        for (char c : keys) platform::display::InjectKeyPress(static_cast<UINT>(c));
        PumpPending();
    }
    bool Answered(const char* status) {
        return PumpUntil([&] { return page->Text(D::kStatus) == status; }, 10000);
    }

    D* page = nullptr;
    std::unique_ptr<CPropertySheet> sheet;
};

TEST_F(CollateralLimitEndToEnd, CodesALimitItsChangesAndTheViewOfAll) {
    page = new D();
    sheet = std::make_unique<CPropertySheet>("Collateral Limits", nullptr, 0);
    sheet->AddPage(page);
    ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
    ASSERT_TRUE(PumpUntil([&] { return page->State() == collateral::kCodeListShown; }, 10000)) << sim.Log();
    // The two participants and the thirty members.
    EXPECT_EQ(page->SendDlgItemMessage(D::kCodes, CB_GETCOUNT), 32);

    // The first participant code, by its first letter.
    Type(*page, D::kCodes, "P");
    // Only the first twelve characters, the length of the code, are compared, so the entry may
    // carry more text after it.
    ASSERT_EQ(page->Text(D::kCodes).substr(0, 12), "PART00000001");
    Click(*page, D::kQuery);
    ASSERT_TRUE(PumpUntil([&] { return page->State() == collateral::kLimitShown; }, 10000)) << sim.Log();
    EXPECT_EQ(page->Text(D::kName), "First Clearing Member");
    EXPECT_EQ(page->Text(D::kCodeLabel), "Participant ID");
    EXPECT_EQ(page->Text(D::kSetLimit), "500.00");
    EXPECT_EQ(page->Text(D::kUsedLimit), "125.50");
    // The set limit less the used part: 500.00 - 125.50 = 374.50.
    EXPECT_EQ(page->Text(D::kRemaining), "374.50");

    Type(*page, D::kNewLimit, "250");
    Click(*page, D::kModify);
    ASSERT_TRUE(Answered("Modify successful.")) << page->Text(D::kStatus) << sim.Log();
    EXPECT_EQ(page->Text(D::kSetLimit), "250.00");
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet->GetSafeHwnd(), testsupport::OutputPath("collateral_limit_page_live.png")));

    Click(*page, D::kUnlimited);
    Click(*page, D::kModify);
    // The wait is on the limit itself, as the status line may still hold "Modify successful." from
    // the change to 250 and would then pass at once.
    ASSERT_TRUE(PumpUntil([&] { return page->Text(D::kSetLimit) == "Unlimited"; }, 10000)) << sim.Log();
    EXPECT_EQ(page->Text(D::kRemaining), "Unlimited");

    // View All: the answer in three messages, then the export the dealer names.
    const std::string exported = t.DriveFolder('D') + "/collateral.csv";
    platform::fw::CommonDialogAnswer answer;
    answer.ok = true;
    answer.path = "D:\\collateral.csv";
    // Queued before View All is clicked, because the export and its file dialog run inside that
    // click.
    platform::fw::CommonDialogService::Instance().PushAnswer(answer);
    testsupport::ModalScript script;
    bool running = false;
    int rows = 0;
    std::string first, unlimited;
    script.Add([&] {
        auto* view = dynamic_cast<V*>(t.Session().GetRegisteredWindow(kKindCollateralLimitView, 0));
        // The step is tried again until it returns true. It pumps messages itself, so it can be
        // entered a second time while at work; the flag turns that call away. An empty list means
        // the answer is not shown yet.
        if (running || !view || view->List().GetItemCount() == 0) return false;
        running = true;
        // Counted as soon as the list has rows, so a list filled message by message could be
        // caught here with 12 rows instead of 32.
        rows = view->List().GetItemCount();
        first = view->List().GetItemText(0, 0);
        for (int r = 0; r < rows; ++r)
            if (view->List().GetItemText(r, 0) == "PART00000001") unlimited = view->List().GetItemText(r, 2);
        ::RedrawWindow(view->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        EXPECT_TRUE(platform::display::SaveWindowPng(view->GetSafeHwnd(), testsupport::OutputPath("collateral_limit_view_live.png")));
        Click(*view, V::kExport);
        // Closes the view, which lets the click on View All below return.
        Click(*view, IDCANCEL);
        return true;
    });
    script.Start();
    // Comes back once the step above has closed the view, so its results can be read straight
    // away.
    Click(*page, D::kViewAll);
    EXPECT_EQ(script.Abandoned(), 0);
    EXPECT_EQ(rows, 32);
    // The configuration names PART00000001 first, so this row shows that the view puts the codes
    // in order.
    EXPECT_EQ(first, "CP00000003");
    EXPECT_EQ(unlimited, "Unlimited");
    // Read as binary so that the \r\n line ends reach the comparison unchanged.
    std::ifstream in(exported, std::ios::binary);
    const std::string csv{std::istreambuf_iterator<char>(in), {}};
    // rfind with position 0 can match at the start only, so this asks that the file begin with the
    // heading and the first row.
    EXPECT_EQ(csv.rfind("TM/Participant ID,TM/Participant Name,Set Limit\r\nCP00000003,Third Participant,200.00\r\n", 0),
              0u)
        << csv.substr(0, 200);
    EXPECT_NE(csv.find("PART00000001,First Clearing Member,Unlimited\r\n"), std::string::npos);
    EXPECT_NE(csv.find("TMX030,Extra Member 30,300.00\r\n"), std::string::npos);
    EXPECT_NE(sim.Log().find("collateral view answered with 32 codes in 3"), std::string::npos) << sim.Log();
}

}  // namespace
