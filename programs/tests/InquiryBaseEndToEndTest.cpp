// The inquiry window end to end: a dealer and a corporate manager whose host
// user lines give branch, level, view, cross-branch and administrator-inquiry
// values log on against the host simulator, and the session values read what
// the logon replies carried; with the host's USDINR future selected in the
// market watch, Market By Price shows the contract-selection window pre-filled
// with it, and Enter opens the market by price window on it.
#include <cstdlib>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppCommands.h"
#include "common/CommandIds.h"
#include "common/InquirySessionValues.h"
#include "common/WindowKinds.h"
#include "depth/CMBP.h"
#include "inquiry/CComInquiryWnd.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/gfx/Images.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"

namespace {

using namespace logone2e;

// The test's own users: the harness's host lines name 1001 and 7001 first,
// and the host takes the first line of an id.
constexpr const char* kUsers =
    "user = 1031, deal1031, DEM01, 0, Inquiry Dealer, branch=3, level=4, view=1, cross_branch=1, admin_inquiry=2\n"
    "user = 7031, corp7031, DEM01, 4, Inquiry Manager, branch=5, level=3, view=0, cross_branch=0, admin_inquiry=9\n"
    "snap_time = 45\n";

class InquiryBaseEndToEnd : public LogonEndToEnd {
protected:
    InquiryBaseEndToEnd() : LogonEndToEnd(kUsers) {}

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
    }

    // The host's USDINR future in a row of the market watch, the row selected.
    void SelectTheFuture() {
        CAppSession& s = t.Session();
        const int32_t token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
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
        watch->SetFocus();
        testsupport::PumpPending();
    }

    std::vector<hostmaster::ContractLine> lines;
    const hostmaster::ContractLine* contract = nullptr;
    std::string expiry;
};

TEST_F(InquiryBaseEndToEnd, TheDealersLogonValuesAndTheMarketByPriceSelection) {
    ASSERT_NO_FATAL_FAILURE(LogOn("1031", "deal1031"));
    CAppSession& s = t.Session();
    const CMarketSession& cd = s.GetMarketSession(1);
    EXPECT_EQ(InquirySessionValues::BranchId(cd), 3);
    EXPECT_EQ(InquirySessionValues::SessionLevel(cd), 4);
    EXPECT_EQ(InquirySessionValues::ViewFlag(cd), 1);
    EXPECT_EQ(InquirySessionValues::CrossBranchFlag(cd), 1);
    EXPECT_EQ(InquirySessionValues::AdminInquiryValue(cd), 2);
    EXPECT_EQ(InquirySessionValues::DealerFlag(cd), 0);
    EXPECT_EQ(InquirySessionValues::RemoteInquiryFlag(cd), 0);

    // The dealer turns Disable Inquiry off in the Tools menu where the settings have it on.
    if (s.m_Switches[kSwitchDisableInquiry].load() != 0) t.Frame()->SendMessage(WM_COMMAND, ID_DISABLE_INQUIRY, 0);
    ASSERT_EQ(s.m_Switches[kSwitchDisableInquiry].load(), 0);
    ASSERT_NO_FATAL_FAILURE(SelectTheFuture());
    t.Frame()->SendMessage(WM_COMMAND, ID_MARKET_BY_PRICE, 0);
    CComInquiryWnd* inquiry = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            inquiry = FindView<CComInquiryWnd>(s, kKindComInquiryWnd);
            return inquiry && inquiry->GetMode() == 1 && ::IsWindowVisible(::GetParent(inquiry->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    EXPECT_EQ(inquiry->GetCtrlText(CComInquiryWnd::kInstrument), "FUTCUR");
    EXPECT_EQ(inquiry->GetCtrlText(CComInquiryWnd::kSymbol), "USDINR");
    EXPECT_EQ(inquiry->GetCtrlText(CComInquiryWnd::kExpiry), expiry);
    EXPECT_EQ(inquiry->GetCtrlText(CComInquiryWnd::kBookType), "Regular Lot");

    CWnd* frame = CWnd::FromHandle(::GetParent(inquiry->GetSafeHwnd()));
    frame->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("inquiry_e2e.png")));

    // Enter looks the contract up and hands it to the market by price task,
    // whose window then shows the contract and takes the bar's place.
    inquiry->GetCtrl(CComInquiryWnd::kExpiry)->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN);
    testsupport::PumpPending();
    const int32_t token = std::atoi(contract->fields[0].c_str());
    EXPECT_EQ(int32_t{inquiry->GetCriteria(0).token}, token);
    CMBP* shown = nullptr;
    EXPECT_TRUE(PumpUntil(
        [&] {
            for (int i = 0; i < 2 && !shown; ++i)
                if (auto* w = dynamic_cast<CMBP*>(s.GetRegisteredWindow(kKindMBP, i)); w && w->GetToken() == token)
                    shown = w;
            return shown != nullptr && !::IsWindowVisible(frame->GetSafeHwnd());
        },
        20000))
        << BoxTexts();
    EXPECT_FALSE(inquiry->IsAwaitingReply());
}

TEST_F(InquiryBaseEndToEnd, TheManagersLogonValues) {
    ASSERT_NO_FATAL_FAILURE(LogOn("7031", "corp7031"));
    const CMarketSession& cd = t.Session().GetMarketSession(1);
    EXPECT_EQ(cd.m_UserType, 4);
    EXPECT_EQ(InquirySessionValues::BranchId(cd), 5);
    EXPECT_EQ(InquirySessionValues::SessionLevel(cd), 3);
    EXPECT_EQ(InquirySessionValues::ViewFlag(cd), 0);
    EXPECT_EQ(InquirySessionValues::CrossBranchFlag(cd), 0);
    EXPECT_EQ(InquirySessionValues::AdminInquiryValue(cd), 9);
    EXPECT_EQ(InquirySessionValues::SnapQuoteSeconds(cd), 45);
}

}  // namespace
