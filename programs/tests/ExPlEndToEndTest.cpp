// Exercise requests in the running terminal: the demo dealer logs on against
// the host simulator, whose post-trade desk enters, modifies and cancels an
// exercise request of the dealer's. Each reply and confirmation shows its
// line in the message area, the confirmations keep the request's local
// records and print their slips, a refused confirmation changes nothing and
// prints none, and the offline print dialog prints the stored requests again.
#include <gtest/gtest.h>

#include <regex>

#include "PrintEndToEnd.h"
#include "printing/COTOfflinePrint.h"

namespace {

using logone2e::BoxTexts;
using logone2e::FindView;
using testsupport::PumpUntil;

class ExPlEndToEnd : public printe2e::PrintEndToEndBase {
protected:
    std::string Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
        return answer;
    }
    // The message area's lines as its window shows them, oldest first.
    std::string Shown() {
        std::string all;
        if (auto* messages = FindView<CMessageWindow>(t.Session(), kKindMessageWindow)) {
            const std::vector<std::string>& lines = messages->GetShownLines();  // newest first
            for (auto it = lines.rbegin(); it != lines.rend(); ++it) all += *it + "\n";
        }
        return all;
    }
    // True once the window shows every text, each after the one before it.
    bool Shows(const std::vector<std::string>& texts) {
        return PumpUntil([&] {
            const std::string all = Shown();
            size_t at = 0;
            for (const std::string& text : texts) {
                at = all.find(text, at);
                if (at == std::string::npos) return false;
                at += text.size();
            }
            return true;
        }, 15000);
    }
    // The stored records of the request, read back from the user database.
    std::vector<ldb_expl_info> Records(double number) {
        ExPlRecordList all;
        t.Session().m_pDatabase->GetExPlInfo(all);
        std::vector<ldb_expl_info> out;
        for (const auto& r : all)
            if (r->request_number == number) out.push_back(*r);
        return out;
    }
    std::vector<std::string> Pdfs(size_t atLeast, int ms) {
        std::vector<std::string> pdfs;
        PumpUntil([&] {
            platform::print::WaitForJobs(100);
            pdfs = printtest::FilesIn(printed);
            return pdfs.size() >= atLeast;
        }, ms);
        return pdfs;
    }
    std::string PdfText(const std::string& pdf) {
        return printtest::Capture({"pdftotext", "-layout", printed + "/" + pdf, "-"});
    }
    static std::string Match(const std::string& text, const char* pattern) {
        std::smatch m;
        return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
    }
    // A key as the dealer presses it, with Ctrl held when asked: through the
    // thread's key translation, the frame's accelerators first.
    void PressKey(UINT key, UINT held = 0) {
        // With no window focused (a dialog just closed) the dealer's key goes to the main window.
        if (::GetFocus() == nullptr) ::SetFocus(t.Frame()->GetSafeHwnd());
        if (held) {
            // The thread sees the modifier down once its key message is taken.
            platform::display::InjectKey(held, true, 0);
            PumpUntil([held] { return ::GetKeyState(static_cast<int>(held)) < 0; }, 5000);
        }
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        if (held) platform::display::InjectKey(held, false, 0);
        testsupport::PumpPending();
    }
    void Click(HWND dialog, UINT id) { ::SendMessage(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    void SetCheck(HWND dialog, UINT id, bool on) {
        if ((::SendMessage(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED) != on) Click(dialog, id);
    }
};

TEST_F(ExPlEndToEnd, TheHostsConfirmationsShowStoreAndPrintTheRequest) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    CAppSession& s = t.Session();
    // Online printing on (Ctrl+O), one line a slip.
    PressKey('O', VK_CONTROL);
    COTOnlinePrint* online = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (online = GetOnlinePrintDlg()) != nullptr && ::IsWindowVisible(online->m_hWnd); }, 5000)) << BoxTexts();
    Click(online->m_hWnd, COTOnlinePrint::kEnabled);
    Click(online->m_hWnd, COTOnlinePrint::kOneLine);
    ::SendMessage(online->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(Pdfs(1, 500).empty());
    // The message area at its full height (F10), so that its twelve rows show.
    PressKey(VK_F10);
    CMessageWindow* messages = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (messages = FindView<CMessageWindow>(s, kKindMessageWindow)) != nullptr; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return messages->VisibleRows() > 2; }, 5000));

    // The entry: its reply, then its confirmation, one current record, one slip.
    Sim("expl 7001 entry");
    ASSERT_TRUE(Shows({"Exercise E 7001  1 ", "REQUESTED", "Exercise E 7001  1 ", "CONFIRMED"})) << Shown();
    std::vector<std::string> pdfs = Pdfs(1, 20000);
    ASSERT_EQ(pdfs.size(), 1u) << BoxTexts();
    const std::string slip = PdfText(pdfs[0]);
    EXPECT_NE(slip.find("EXERCISE REQUEST CONFIRMATION SLIP"), std::string::npos) << slip;
    EXPECT_EQ(Match(slip, R"(Request:E(\d+))"), "7001") << slip;
    std::error_code ec;
    std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath("e2e_expl_slip.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    std::vector<ldb_expl_info> records = Records(7001);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].row_kind, 1);
    EXPECT_EQ(records[0].request_status, 1);
    EXPECT_EQ(records[0].request_type, 'E');

    // Modified by the clearing member, cancelled by the exchange: three records, one current.
    Sim("expl 7001 modify by=clearing qty=3");
    ASSERT_TRUE(Shows({"Modify Requested", "Exercise E 7001  3 ", "Modified by Clearing Member"})) << Shown();
    Sim("expl 7001 cancel by=exchange");
    ASSERT_TRUE(Shows({"CANCEL REQUESTED", "Cancelled by Exchange"})) << Shown();
    ASSERT_EQ(Pdfs(3, 20000).size(), 3u) << BoxTexts();
    records = Records(7001);
    ASSERT_EQ(records.size(), 3u);
    int current = 0, cancelled = 0;
    for (const ldb_expl_info& r : records) {
        current += r.row_kind == 1;
        cancelled += r.row_kind == 1 && r.request_status == 3 && r.quantity == 3;
    }
    EXPECT_EQ(current, 1);
    EXPECT_EQ(cancelled, 1);

    // A refused modification: its reason, no record, no slip.
    Sim("emit 4007 request_number=7001 error=16346");
    ASSERT_TRUE(Shows({" request rejected", "The Request cannot be modified."})) << Shown();
    EXPECT_EQ(Pdfs(4, 1500).size(), 3u);
    EXPECT_EQ(Records(7001).size(), 3u);
    EXPECT_FALSE(
        harness::TerminalHarness::SaveWindowPng(::GetParent(messages->GetSafeHwnd()), "e2e_expl_messages.png").empty());

    // Offline printing (Ctrl+F) in exercise mode: the stored request's three slips again,
    // each with the request's number and its quantity then.
    PressKey('F', VK_CONTROL);
    COTOfflinePrint* dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (dialog = GetOfflinePrintDlg()) != nullptr && ::IsWindowVisible(dialog->m_hWnd); }, 5000)) << BoxTexts();
    const HWND d = dialog->m_hWnd;
    Click(d, COTOfflinePrint::kExercise);
    Click(d, COTOfflinePrint::kOneLine);
    for (UINT id : {COTOfflinePrint::kConfirmation, COTOfflinePrint::kModification, COTOfflinePrint::kCancellation})
        SetCheck(d, id, true);
    ::SendMessage(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    char status[128] = {};
    dialog->GetDlgItemText(COTOfflinePrint::kStatus, status, sizeof status);
    EXPECT_EQ(std::string(status), "3 slips sent for printing");
    pdfs = Pdfs(6, 20000);
    ASSERT_EQ(pdfs.size(), 6u) << BoxTexts();
    std::multiset<std::string> reprinted;
    for (size_t i = 3; i < 6; ++i) {
        const std::string text = PdfText(pdfs[i]);
        EXPECT_EQ(Match(text, R"(Request:E(\d+))"), "7001") << text;
        const std::string title = Match(text, R"((EXERCISE [A-Z ]+SLIP))");
        reprinted.insert(title + " " + Match(text, R"(For Qty:(\d+))"));
    }
    EXPECT_EQ(reprinted, (std::multiset<std::string>{"EXERCISE REQUEST CONFIRMATION SLIP 1",
                                                     "EXERCISE MODIFICATION SLIP 3", "EXERCISE CANCELLATION SLIP 3"}));
    ::SendMessage(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);

    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
