// The give-up trades dialog in the running terminal against the host
// simulator: the demo dealer's member (a clearing member at the host) has
// fills given up to participants; the dialog lists them, Approve sends one
// approval whose confirmation the list shows after Refresh, a second press
// sends nothing again, and once the market closes Approve All goes out.
// Reject, the host's refusal, a saved list uploaded back and the printed list.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "OrderLoopTerminal.h"
#include "PrintEndToEnd.h"
#include "PlacedOrders.h"
#include "common/CommandIds.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderFO.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/sys/Paths.h"
#include "posttrade/CGiveUpTrdDlg.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace {

using namespace logone2e;

// The printing bench: "PDF Files" is the default printer.
class GiveUpEndToEnd : public printe2e::PrintEndToEndBase {
protected:
    // Each test is a fresh start of the program: no approve-all of an earlier one.
    void SetUp() override {
        // A static member outlives the dialog and the terminal of each test, so it is cleared
        // here, before the base class's set-up runs.
        CGiveUpTrdDlg::s_ApproveAll = false;
        PrintEndToEndBase::SetUp();
    }
    // Brings the terminal to where orders can be placed, and leaves contract, token and expiry set
    // for Place. A fatal assertion in here only returns from this function, which is why the tests
    // call it inside ASSERT_NO_FATAL_FAILURE.
    void LogOn() {
        // The member type goes to the simulator first, so that the logon below already meets it.
        Sim("member-type 1001 3");
        // The master files have to stand on drive D before the upload is pressed. The lines stay
        // in a member because contract is looked up in them and is used after this function
        // returns.
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        // Being logged on is not enough: the market's download has to be complete as well. Both
        // are polled while messages are pumped, for at most 30 seconds.
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        // The message download has a flag of its own, waited for separately so that no test places
        // an order while it is still running.
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        // Field 0 of the contract line is the token and field 6 the expiry as an exchange time,
        // turned into the date text that Place passes on.
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
    }
    // Only the first two characters are compared, so an answer such as "ok 0" passes. A bad answer
    // is a non-fatal failure: the test is marked failed but goes on.
    std::string Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
        return answer;
    }
    // Needs token and expiry, so LogOn comes first. The result is the order's number, and the
    // tests take 0 as an order that was not placed.
    double Place(int side, const char* quantity, const char* price) {
        return orderloop::PlaceAndWait(*t.Session().m_pDatabase, orderloop::Contract{token, "FUTCUR", "USDINR", expiry},
                                       side, quantity, price);
    }
    // The trade numbers of the order's fills, read from the user database. The tests check the
    // size before they index the result.
    std::vector<int32_t> Fills(double number, size_t count) {
        return orderloop::WaitForFills(*t.Session().m_pDatabase, number, count);
    }
    // Counts the requests with this code that the simulator lists. Only lines that begin with
    // "request " count, so the rest of its answer adds nothing. The tests send "requests clear"
    // beforehand to make the count start at a known point.
    size_t Requests(int code) {
        size_t n = 0;
        for (const std::string& l : sim.CommandLines("requests " + std::to_string(code)))
            n += l.rfind("request ", 0) == 0 ? 1 : 0;
        return n;
    }
    // Looked up anew on each call and null while no such window is registered, which is what the
    // first step of each script waits on.
    CGiveUpTrdDlg* Dialog() {
        return dynamic_cast<CGiveUpTrdDlg*>(t.Session().GetRegisteredWindow(kKindGiveUpTrdDlg, 0));
    }
    // SendMessage returns only after the button's handler has run, so a test can read the list or
    // the status right after a press.
    static void Press(CGiveUpTrdDlg* d, UINT id) {
        ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
    }
    // The row handler is called directly after the state is set, so the dialog has taken the
    // selection before a button is pressed.
    static void SelectFirst(CGiveUpTrdDlg* d) {
        d->List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        d->OnRowSelected();
    }
    // Everything is repainted at once before the picture is taken, so that it shows the state the
    // step has just reached. A failed assertion leaves this helper only, not the test.
    static void Save(HWND dialog, const char* name) {
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(dialog);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    // The pending row of a fill selected alone.
    static bool SelectTrade(CGiveUpTrdDlg* d, int32_t fill) {
        // A row's index in Rows() is used as its index in the list control, so the two must be in
        // the same order.
        const std::vector<DISPLAY_GVUP_INFO>& rows = d->Rows();
        // Selecting one item need not deselect the others, so each is cleared first; otherwise the
        // button could act on an earlier row too.
        for (int i = 0; i < d->List().GetItemCount(); ++i) d->List().SetItemState(i, 0, LVIS_SELECTED);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].text[kGvColTrade] != std::to_string(fill)) continue;
            const int at = static_cast<int>(i);
            d->List().SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            d->OnRowSelected();
            return true;
        }
        // With no match the list is left with nothing selected and the row handler is not called.
        return false;
    }
    // The fill's state as stored in the database, whatever the dialog shows: the tests meet 'P'
    // for pending, 'A' for approved and 'R' for rejected. 0 means that no record has this trade
    // number.
    char State(int32_t fill) {
        std::vector<ldb_gvup_info> all;
        t.Session().m_pDatabase->ReadMultipleGvUpInfo(all, 1);
        for (const ldb_gvup_info& g : all)
            if (g.trade_number == fill) return g.giveup_state;
        return 0;
    }
    // Takes a path as the terminal writes it, such as D:\gvup_saved.txt. A path that does not
    // resolve and a file that cannot be opened both give an empty text, so a step can poll for a
    // file still to be written.
    static std::string FileText(const std::string& path) {
        std::string native;
        if (!platform::ResolvePath(path, native)) return "";
        std::ifstream in(native, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Splits at line feeds, drops one carriage return at a line's end and leaves out empty lines:
    // "a\r\n\r\nb" gives "a" and "b". A last line without a line feed is kept.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) out.push_back(line);
            at = end + 1;
        }
        return out;
    }

    std::vector<hostmaster::ContractLine> lines;
    const hostmaster::ContractLine* contract = nullptr;
};

TEST_F(GiveUpEndToEnd, GiveUpsAreApprovedFromTheDialog) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const double buy = Place(1, "300", "82.5000");
    ASSERT_NE(buy, 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    // Three fills of 100 use up the order's 300 and give three trades, each of which is then given
    // up.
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
    // The count of requests starts here, so what went out while logging on and placing the order
    // is not in it.
    Sim("requests clear");

    // The steps fill these in by reference. The -1 marks a step that never ran, so that it cannot
    // pass for an empty list.
    int listed = -1, afterApproval = -1, approvedView = -1, pendingAfterAll = -1;
    size_t sentOnce = 0, sentAgain = 0;
    bool approveAllEnabled = false;
    // The call that opens the dialog returns only once the dialog is closed, so the work on it is
    // queued beforehand as steps. They run in order, and a step that returns false is tried again.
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
    // The second press must come after the first approval has reached the host, or the count could
    // not tell one request from two.
    script.Add([&] { return Requests(4500) >= 1; });
    script.Add([&] {
        // Pressed again on the same row while its answer is awaited: nothing more is sent.
        CGiveUpTrdDlg* d = Dialog();
        SelectFirst(d);
        Press(d, CGiveUpTrdDlg::kApprove);
        return true;
    });
    // Waits on the stored record, not on the list, which is refreshed only in the next step.
    script.Add([&] {
        std::vector<ldb_gvup_info> all;
        db->ReadMultipleGvUpInfo(all, 1);
        for (const ldb_gvup_info& g : all)
            if (g.giveup_state == 'A') return true;
        return false;
    });
    script.Add([&] {
        CGiveUpTrdDlg* d = Dialog();
        // Read after both presses and after the confirmation. One of the three fills is now
        // approved, so the refreshed pending list holds 2 and the approved view 1.
        sentOnce = Requests(4500);
        Press(d, CGiveUpTrdDlg::kRefresh);
        afterApproval = d->List().GetItemCount();
        Press(d, CGiveUpTrdDlg::kApproved);
        approvedView = d->List().GetItemCount();
        Save(d->GetSafeHwnd(), "giveup_trades_approved.png");
        // Back to the pending view before the broadcast, because the last refresh counts the rows
        // of the view then chosen.
        Press(d, CGiveUpTrdDlg::kPending);
        Sim("emit 6521");
        return true;
    });
    // The broadcast itself reaches the open dialog: Approve All is enabled
    // without the dealer touching anything.
    script.Add([&] {
        approveAllEnabled = ::IsWindowEnabled(::GetDlgItem(Dialog()->GetSafeHwnd(), CGiveUpTrdDlg::kApproveAll));
        return approveAllEnabled;
    });
    script.Add([&] {
        if (approveAllEnabled) Press(Dialog(), CGiveUpTrdDlg::kApproveAll);
        return true;
    });
    // If the button was never enabled nothing was pressed, so this step passes at once and does
    // not wait for a request that cannot come.
    script.Add([&] { return !approveAllEnabled || Requests(4513) >= 1; });
    script.Add([&] {
        std::vector<ldb_gvup_info> all;
        db->ReadMultipleGvUpInfo(all, 1);
        return std::all_of(all.begin(), all.end(), [](const ldb_gvup_info& g) { return g.giveup_state == 'A'; });
    });
    script.Add([&] {
        Press(Dialog(), CGiveUpTrdDlg::kRefresh);
        pendingAfterAll = Dialog()->List().GetItemCount();
        return true;
    });
    script.Add([&] {
        // Still 1: the two remaining rows went out in the single 4513 request, not as 4500
        // requests of their own.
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
    EXPECT_EQ(pendingAfterAll, 0);
    EXPECT_EQ(script.Abandoned(), 0);
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

TEST_F(GiveUpEndToEnd, RejectRefusalUploadAndPrint) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const double buy = Place(1, "400", "82.5000");
    ASSERT_NE(buy, 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    for (int i = 0; i < 4; ++i) Sim("fill " + orderloop::NumberText(buy) + " 100");
    const std::vector<int32_t> fills = Fills(buy, 4);
    ASSERT_EQ(fills.size(), 4u);
    // Four trades, one for each path: the first is rejected, the second refused by the host, and
    // the last two are approved through the upload.
    for (int32_t f : fills) Sim("giveup " + std::to_string(f));
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::vector<ldb_gvup_info> all;
            t.Session().m_pDatabase->ReadMultipleGvUpInfo(all, 1);
            return all.size() >= 4;
        },
        15000))
        << sim.Log();
    Sim("requests clear");
    const int32_t rejected = fills[0], refused = fills[1];
    const std::string refusal = "Give up not allowed now";

    bool selected = false;
    std::string refusalStatus, savedText, approveFile, errorFile, uploadStatus;
    int rejectedView = -1, pendingView = -1;
    std::vector<std::string> uploaded;
    testsupport::ModalScript script;
    script.Add([&] { return Dialog() != nullptr && ::IsWindowVisible(Dialog()->GetSafeHwnd()); });
    script.Add([&] {
        selected = SelectTrade(Dialog(), rejected);
        Press(Dialog(), CGiveUpTrdDlg::kReject);
        return true;
    });
    script.Add([&] { return State(rejected) == 'R'; });
    script.Add([&] {
        // The host refuses the next approval with a text of its own.
        Sim("giveup-refuse 4500 16273 text=" + refusal);
        SelectTrade(Dialog(), refused);
        Press(Dialog(), CGiveUpTrdDlg::kApprove);
        return true;
    });
    // The host's answer comes later than the press, so the step waits until its text stands in the
    // status line.
    script.Add([&] { return Dialog()->GetStatusText() == refusal; });
    script.Add([&] {
        CGiveUpTrdDlg* d = Dialog();
        refusalStatus = d->GetStatusText();
        Press(d, CGiveUpTrdDlg::kRejected);
        rejectedView = d->List().GetItemCount();
        Press(d, CGiveUpTrdDlg::kPending);
        // Of the four trades only the rejected one has left the list. The refused one is still
        // pending, so 3 remain.
        pendingView = d->List().GetItemCount();
        // The pending list saved, then sent back with two of its lines as
        // they stand and the refused trade's given to an unknown participant.
        platform::fw::CommonDialogAnswer answer;
        // The answer is queued before the press, because the file dialog opens inside the press
        // and takes its answer from there.
        answer.ok = true;
        answer.path = "D:\\gvup_saved.txt";
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        Press(d, CGiveUpTrdDlg::kSave);
        savedText = FileText(answer.path);
        std::string upload;
        for (const std::string& line : Lines(savedText)) {
            std::string kept = line;
            // The space after the number keeps a longer trade number out: 12 must not match a line
            // that begins with 123.
            if (kept.rfind(std::to_string(refused) + " ", 0) == 0) {
                const size_t at = kept.find("PART");
                // The replacement is twelve characters, as long as the identifier it overwrites,
                // so the columns behind it do not move.
                if (at != std::string::npos) kept.replace(at, 12, "PARTNOSUCH00");
            } else {
                uploaded.push_back(kept);
            }
            upload += kept + "\r\n";
        }
        std::string native;
        platform::ResolvePath("D:\\gvup_upload.txt", native);
        // The unnamed stream is closed at the end of this statement, so the whole file is on disk
        // before Upload is pressed.
        std::ofstream(native, std::ios::binary) << upload;
        ::SetWindowText(::GetDlgItem(d->GetSafeHwnd(), CGiveUpTrdDlg::kFileName), "D:\\gvup_upload.txt");
        Press(d, CGiveUpTrdDlg::kUpload);
        uploadStatus = d->GetStatusText();
        return true;
    });
    script.Add([&] {
        CGiveUpTrdDlg* d = Dialog();
        approveFile = FileText(d->Model().ApprovePath());
        // Both conditions are needed: the upload has ended, and the approve file holds the entries
        // of both good lines.
        return !d->UploadInProgress() && Lines(approveFile).size() >= 2;
    });
    script.Add([&] {
        CGiveUpTrdDlg* d = Dialog();
        uploadStatus = d->GetStatusText();
        errorFile = FileText(d->Model().ErrorPath());
        // The refresh takes the two trades just approved out of the pending list, and the refused
        // one stays to be printed.
        Press(d, CGiveUpTrdDlg::kRefresh);
        // Printed on "PDF Files" through the print dialog.
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.printer = platform::print::kFilePrinterName;
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        Press(d, CGiveUpTrdDlg::kPrint);
        return true;
    });
    script.Add([&] {
        Press(Dialog(), CGiveUpTrdDlg::kExit);
        return true;
    });
    script.Start();
    shell::GetHooks().showCommandDialog(t.Frame(), ID_GIVE_UP_TRADES);
    ASSERT_TRUE(script.Done()) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(script.Abandoned(), 0) << "status " << refusalStatus << " / " << uploadStatus << "\n"
                                     << errorFile << "\n" << sim.Log();
    EXPECT_TRUE(selected);
    EXPECT_EQ(Requests(4503), 1u);
    EXPECT_EQ(refusalStatus, refusal);
    EXPECT_EQ(rejectedView, 1);
    EXPECT_EQ(pendingView, 3);
    EXPECT_EQ(Lines(savedText).size(), 3u) << savedText;
    // One refused approval, then the two good lines of the upload.
    EXPECT_EQ(Requests(4500), 3u);
    ASSERT_EQ(uploaded.size(), 2u);
    const std::vector<std::string> approved = Lines(approveFile);
    ASSERT_EQ(approved.size(), 2u) << approveFile;
    for (const std::string& entry : approved) EXPECT_NE(entry.find(",A    ,"), std::string::npos) << entry;
    // The line with the unknown participant is written to the error file and never reaches the
    // host, which is why the count of 4500 requests stops at 3.
    EXPECT_NE(errorFile.find("PARTNOSUCH00"), std::string::npos) << errorFile;
    EXPECT_EQ(errorFile.substr(errorFile.size() - 3), "112") << errorFile;
    EXPECT_EQ(State(fills[2]), 'A');
    EXPECT_EQ(State(fills[3]), 'A');
    // Neither the host's refusal nor the failed upload line changes the stored state.
    EXPECT_EQ(State(refused), 'P');

    std::vector<std::string> pdfs;
    ASSERT_TRUE(PumpUntil(
        [&] {
            platform::print::WaitForJobs(100);
            pdfs = printtest::FilesIn(printed);
            return !pdfs.empty();
        },
        15000))
        << BoxTexts();
    ASSERT_EQ(pdfs.size(), 1u);
    // The layout option keeps the printed columns side by side, so the heading can be looked for
    // as one run of text.
    const std::string text = printtest::Capture({"pdftotext", "-layout", printed + "/" + pdfs[0], "-"});
    std::error_code ec;
    // With an error code passed in, a copy that fails does not throw and does not fail the test:
    // the PDF is only kept for viewing.
    std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath("giveup_trades.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_NE(text.find("GIVEUP TRADES"), std::string::npos) << text;
    EXPECT_NE(text.find("End of Report"), std::string::npos) << text;
    EXPECT_NE(text.find("Trd.No B/S TM_Id"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(refused)), std::string::npos) << text;
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

}  // namespace
