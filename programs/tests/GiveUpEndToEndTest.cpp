// The give-up trades dialog in the running terminal against the host
// simulator: the demo dealer's member (a clearing member at the host) has
// three fills given up to participants; the dialog lists them, Approve sends one
// approval whose confirmation the list shows after Refresh, a second press
// sends nothing again, and once the market closes Approve All goes out.
#include <cstdlib>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "OrderLoopTerminal.h"
#include "PlacedOrders.h"
#include "common/CommandIds.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderFO.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "posttrade/CGiveUpTrdDlg.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace {

using namespace logone2e;

class GiveUpEndToEnd : public LogonEndToEnd {
protected:
    void SetUp() override {
        platform::MessageBoxService::Instance().SetPresenter(&boxes);
        ASSERT_TRUE(sim.Running());
        demosetup::DemoPorts ports;
        ports.interactivePort = std::to_string(sim.Port());
        ports.broadcastPort = std::to_string(broadcastPort);
        ASSERT_EQ(demosetup::WriteDemoSettings(ports), 1);
        std::string error;
        ASSERT_EQ(demosetup::WriteDemoDatabases(error), 1) << error;
        ASSERT_TRUE(t.Start()) << BoxTexts();
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(s, 1)) != nullptr; }, 10000)) << BoxTexts();
    }
    void LogOn() {
        Sim("member-type 1001 3");
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
    }
    std::string Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
        return answer;
    }
    double Place(int side, const char* quantity, const char* price) {
        return orderloop::PlaceAndWait(*t.Session().m_pDatabase, orderloop::Contract{token, "FUTCUR", "USDINR", expiry},
                                       side, quantity, price);
    }
    std::vector<int32_t> Fills(double number, size_t count) {
        return orderloop::WaitForFills(*t.Session().m_pDatabase, number, count);
    }
    size_t Requests(int code) {
        size_t n = 0;
        for (const std::string& l : sim.CommandLines("requests " + std::to_string(code)))
            n += l.rfind("request ", 0) == 0 ? 1 : 0;
        return n;
    }
    CGiveUpTrdDlg* Dialog() {
        return dynamic_cast<CGiveUpTrdDlg*>(t.Session().GetRegisteredWindow(kKindGiveUpTrdDlg, 0));
    }
    static void Press(CGiveUpTrdDlg* d, UINT id) {
        ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
    }
    static void SelectFirst(CGiveUpTrdDlg* d) {
        d->List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        d->OnRowSelected();
    }
    static void Save(HWND dialog, const char* name) {
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(dialog);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    std::vector<hostmaster::ContractLine> lines;
    const hostmaster::ContractLine* contract = nullptr;
    int32_t token = 0;
    std::string expiry;
};

TEST_F(GiveUpEndToEnd, GiveUpsAreApprovedFromTheDialog) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const double buy = Place(1, "300", "82.5000");
    ASSERT_NE(buy, 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    for (int i = 0; i < 3; ++i) Sim("fill " + orderloop::NumberText(buy) + " 100");
    const std::vector<int32_t> fills = Fills(buy, 3);
    ASSERT_EQ(fills.size(), 3u);
    Sim("giveup " + std::to_string(fills[0]));
    Sim("giveup " + std::to_string(fills[1]));
    Sim("giveup " + std::to_string(fills[2]) + " participant=PART00000002");
    CKorvexDB* db = t.Session().m_pDatabase;
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::vector<ldb_gvup_info> all;
            db->ReadMultipleGvUpInfo(all, 1);
            return all.size() >= 3;
        },
        15000))
        << sim.Log();
    Sim("requests clear");

    int listed = -1, afterApproval = -1, approvedView = -1;
    size_t sentOnce = 0, sentAgain = 0;
    bool approveAllEnabled = false;
    testsupport::ModalScript script;
    script.Add([&] { return Dialog() != nullptr && ::IsWindowVisible(Dialog()->GetSafeHwnd()); });
    script.Add([&] {
        CGiveUpTrdDlg* d = Dialog();
        listed = d->List().GetItemCount();
        Save(d->GetSafeHwnd(), "giveup_trades_pending.png");
        SelectFirst(d);
        Press(d, CGiveUpTrdDlg::kApprove);
        return true;
    });
    script.Add([&] { return Requests(4500) >= 1; });
    script.Add([&] {
        // Pressed again on the same row while its answer is awaited: nothing more is sent.
        CGiveUpTrdDlg* d = Dialog();
        SelectFirst(d);
        Press(d, CGiveUpTrdDlg::kApprove);
        return true;
    });
    script.Add([&] {
        std::vector<ldb_gvup_info> all;
        db->ReadMultipleGvUpInfo(all, 1);
        for (const ldb_gvup_info& g : all)
            if (g.giveup_state == 'A') return true;
        return false;
    });
    script.Add([&] {
        CGiveUpTrdDlg* d = Dialog();
        sentOnce = Requests(4500);
        Press(d, CGiveUpTrdDlg::kRefresh);
        afterApproval = d->List().GetItemCount();
        Press(d, CGiveUpTrdDlg::kApproved);
        approvedView = d->List().GetItemCount();
        Save(d->GetSafeHwnd(), "giveup_trades_approved.png");
        Press(d, CGiveUpTrdDlg::kPending);
        Sim("emit 6521");
        return true;
    });
    script.Add([&] { return t.Session().GetMarketSession(1).m_MarketStatus[0] == 2; });
    script.Add([&] {
        CGiveUpTrdDlg* d = Dialog();
        Press(d, CGiveUpTrdDlg::kPending);  // the Pending view offers it once the market has closed
        approveAllEnabled = ::IsWindowEnabled(::GetDlgItem(d->GetSafeHwnd(), CGiveUpTrdDlg::kApproveAll));
        if (approveAllEnabled) Press(d, CGiveUpTrdDlg::kApproveAll);
        return true;
    });
    script.Add([&] { return !approveAllEnabled || Requests(4513) >= 1; });
    script.Add([&] {
        sentAgain = Requests(4500);
        Press(Dialog(), CGiveUpTrdDlg::kExit);
        return true;
    });
    script.Start();
    // The shell keeps the command (Ctrl+G) disabled, so neither the key nor
    // the menu reaches it: the dialog is opened through the shell's
    // command-dialog hook, as the command runs it once enabled.
    shell::GetHooks().showCommandDialog(t.Frame(), ID_GIVE_UP_TRADES);
    ASSERT_TRUE(script.Done()) << "listed " << listed << " sent " << sentOnce << BoxTexts() << "\nhostsim log:\n"
                               << sim.Log();
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(sentOnce, 1u);
    EXPECT_EQ(sentAgain, 1u);
    EXPECT_EQ(afterApproval, 2);
    EXPECT_EQ(approvedView, 1);
    EXPECT_TRUE(approveAllEnabled);
    EXPECT_EQ(Requests(4513), 1u);
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

}  // namespace
