// Printing in the running terminal: the demo dealer logs on against the host
// simulator; the message window's Print Full and the market watch's print
// open the print view's preview, whose Print puts the pages on "PDF Files";
// the online print dialog (Ctrl+O) switches the slips on for the session and
// an order's confirmation reaches the slip table, while the next logon starts
// with online printing off again.
#include <gtest/gtest.h>

#include "PrintEndToEnd.h"

namespace {

using logone2e::BoxTexts;
using logone2e::FindView;
using testsupport::PumpUntil;

class PrintEndToEnd : public printe2e::PrintEndToEndBase {};

TEST_F(PrintEndToEnd, TheMessageWindowsPrintFullGivesItsLinesBetweenHeaderAndEnd) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    ASSERT_TRUE(BuyALot()) << BoxTexts();  // its confirmation is a line of the message window
    CAppSession& s = t.Session();
    CMessageWindow* messages = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        messages = FindView<CMessageWindow>(s, kKindMessageWindow);
        return messages && !messages->GetShownLines().empty();
    }, 15000)) << BoxTexts();
    const std::vector<std::string> lines = messages->GetShownLines();
    messages->OnMenuCommand(CMessageWindow::kPrintFull);
    const std::string text = PrintThePreview("", "e2e_message_print.pdf");
    const size_t header = text.find("Message Header"), end = text.find("End Of Message");
    ASSERT_NE(header, std::string::npos) << text;
    ASSERT_NE(end, std::string::npos) << text;
    // The newest line is shown first; each is printed between the header and the end.
    // Each line starts with its time and machine text (the PDF's text runs blanks together).
    const std::string& shown = lines.back();
    const std::string first = shown.substr(0, shown.find("  "));
    const size_t line = text.find(first);
    EXPECT_NE(line, std::string::npos) << first << "\n" << text;
    EXPECT_LT(header, line);
    EXPECT_LT(line, end);
}

TEST_F(PrintEndToEnd, TheMarketWatchsPrintShowsThePreviewWhosePrintGivesThePages) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    CAppSession& s = t.Session();
    CMarketWatch* watch = nullptr;
    int row = 0;
    ASSERT_TRUE(AddTheContractRow(watch, row)) << BoxTexts();
    // The first close while the preview shows only ends the preview.
    watch->SendMessage(WM_COMMAND, mwcmd::kPrintFirst, 0);  // Print Full
    ASSERT_TRUE(PumpUntil([&] { return platform::fw::PreviewWindow() != nullptr; }, 10000)) << BoxTexts();
    t.Frame()->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(platform::fw::PreviewWindow(), nullptr);
    EXPECT_EQ(s.IsMarketLoggedOn(1), 1);
    EXPECT_FALSE(GetPrintView()->IsPreviewing());
    watch->SendMessage(WM_COMMAND, mwcmd::kPrintFirst, 0);
    const std::string text = PrintThePreview("e2e_marketwatch_preview.png", "e2e_marketwatch_print.pdf");
    EXPECT_NE(text.find("Market Watch"), std::string::npos) << text;
    EXPECT_NE(text.find("End of Market Watch"), std::string::npos) << text;
    EXPECT_NE(text.find("USDINR"), std::string::npos) << text;
}

TEST_F(PrintEndToEnd, CtrlOSwitchesSlipsOnForTheSessionAndTheNextLogonStartsOff) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    // Logon and the message download leave online printing off, tabular.
    EXPECT_EQ(Stored(), "1|1");
    EXPECT_EQ(g_OnlinePrintEnabled.load(), 0);
    EXPECT_EQ(g_OnlineSlipTabular.load(), 1);
    // The slip table's order builder keeps the 316-byte records it is handed.
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> slips;
    COTPrintHandler::SetOnlineBuilder(kSlipOrder, [&](COTPrintHandler&, const uint8_t* record) {
        std::lock_guard lock(mutex);
        slips.emplace_back(record, record + kOrderSlipLength);
    });

    t.Frame()->SendMessage(WM_COMMAND, ID_ONLINE_PRINT, 0);
    COTOnlinePrint* dialog = GetOnlinePrintDlg();
    ASSERT_NE(dialog, nullptr) << BoxTexts();
    ::SendMessage(::GetDlgItem(dialog->m_hWnd, COTOnlinePrint::kEnabled), BM_CLICK, 0, 0);
    ::SendMessage(::GetDlgItem(dialog->m_hWnd, COTOnlinePrint::kOneLine), BM_CLICK, 0, 0);
    harness::TerminalHarness::SaveWindowPng(dialog->m_hWnd, "e2e_online_print_dialog.png");
    ::SendMessage(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(GetOnlinePrintDlg(), nullptr);
    EXPECT_EQ(Stored(), "0|0");
    EXPECT_EQ(g_OnlinePrintEnabled.load(), 1);
    EXPECT_EQ(g_OnlineSlipTabular.load(), 0);

    // The dealer's order: its confirmation reaches the slip table as an order slip.
    ASSERT_TRUE(BuyALot()) << BoxTexts();
    EXPECT_TRUE(PumpUntil([&] {
        std::lock_guard lock(mutex);
        return !slips.empty();
    }, 15000));
    {
        std::lock_guard lock(mutex);
        ASSERT_FALSE(slips.empty());
        // The host's confirmation of the dealer's order, header in PC order: code and length.
        int16_t code = 0, length = 0;
        std::memcpy(&code, slips[0].data() + 10, 2);
        std::memcpy(&length, slips[0].data() + 38, 2);
        EXPECT_EQ(code, TC_ORDER_CONFIRMED);
        EXPECT_EQ(length, 316);
    }

    // The link's loss and the next logon: "1|1" again, online printing off.
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(t.Session(), 1)) != nullptr &&
                                       ::IsWindowVisible(logon->GetSafeHwnd()); }, 15000));
    ASSERT_NO_FATAL_FAILURE(LogOnAndWait());
    EXPECT_EQ(Stored(), "1|1");
    EXPECT_EQ(g_OnlinePrintEnabled.load(), 0);
}

}  // namespace
