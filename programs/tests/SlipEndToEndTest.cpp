// Confirmation slips in the running terminal: the demo dealer logs on
// against the host simulator with "PDF Files" as the default printer; the
// host's confirmations of the dealer's order, its trade and cancellation, a
// give-up, a two-leg order and an exercise each print one slip, and the
// offline print dialog (Ctrl+F) prints the day's orders again from the
// local database.
#include <gtest/gtest.h>

#include <regex>

#include "PrintEndToEnd.h"
#include "platform/window/MessageBox.h"
#include "printing/COTOfflinePrint.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpUntil;

class SlipEndToEnd : public printe2e::PrintEndToEndBase {
protected:
    // The PDFs printed so far, oldest first, once there are at least n.
    std::vector<std::string> WaitForPdfs(size_t n, int ms = 20000) {
        std::vector<std::string> pdfs;
        PumpUntil([&] {
            platform::print::WaitForJobs(100);
            pdfs = printtest::FilesIn(printed);
            return pdfs.size() >= n;
        }, ms);
        return pdfs;
    }
    std::string PdfText(const std::string& pdf) {
        return printtest::Capture({"pdftotext", "-layout", printed + "/" + pdf, "-"});
    }
    // The newest slip, once it is the n-th, kept in the output folder as keep.
    std::string Slip(size_t n, const std::string& keep = "") {
        const auto pdfs = WaitForPdfs(n);
        if (pdfs.size() != n) {
            ADD_FAILURE() << pdfs.size() << " PDFs, " << n << " wanted; boxes: " << BoxTexts();
            return "";
        }
        if (!keep.empty()) {
            std::error_code ec;
            std::filesystem::copy_file(printed + "/" + pdfs.back(), testsupport::OutputPath(keep),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return PdfText(pdfs.back());
    }
    void SetOnlinePrinting(UINT format) {
        t.Frame()->SendMessage(WM_COMMAND, ID_ONLINE_PRINT, 0);
        COTOnlinePrint* dialog = GetOnlinePrintDlg();
        ASSERT_NE(dialog, nullptr) << BoxTexts();
        ::SendMessage(::GetDlgItem(dialog->m_hWnd, COTOnlinePrint::kEnabled), BM_CLICK, 0, 0);
        ::SendMessage(::GetDlgItem(dialog->m_hWnd, format), BM_CLICK, 0, 0);
        ::SendMessage(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    std::string Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
        return answer;
    }
    static std::string Match(const std::string& text, const char* pattern) {
        std::smatch m;
        return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
    }
};

TEST_F(SlipEndToEnd, HostConfirmationsPrintOneSlipEachAndTheDatabaseReprintsThem) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    // The download at logon prints nothing.
    EXPECT_TRUE(WaitForPdfs(1, 1000).empty());
    ASSERT_NO_FATAL_FAILURE(SetOnlinePrinting(COTOnlinePrint::kOneLine));

    // The dealer's order: its confirmation slip.
    ASSERT_TRUE(BuyALot()) << BoxTexts();
    size_t slips = 1;
    const std::string order = Slip(slips, "e2e_slip_order.pdf");
    EXPECT_NE(order.find("ORDER CONFIRMATION SLIP"), std::string::npos) << order;
    EXPECT_NE(order.find("BUY"), std::string::npos) << order;
    const std::string orderNumber = Match(order, R"(Order:(\d+))");
    const std::string quantity = Match(order, R"(for Qty:(\d+))");
    ASSERT_FALSE(orderNumber.empty()) << order;
    ASSERT_FALSE(quantity.empty()) << order;

    // Its fill: a trade slip with the order's details from the database.
    Sim("fill " + orderNumber + " " + quantity);
    const std::string trade = Slip(++slips);
    EXPECT_NE(trade.find("TRADE CONFIRMATION SLIP"), std::string::npos) << trade;
    EXPECT_NE(trade.find("Order Number:" + orderNumber + " at:"), std::string::npos) << trade;
    const std::string fillNumber = Match(trade, R"(Trade No: (\d+))");
    ASSERT_FALSE(fillNumber.empty()) << trade;

    // A second order, cancelled by the exchange.
    ASSERT_TRUE(BuyALot()) << BoxTexts();
    const std::string second = Slip(++slips);
    const std::string secondNumber = Match(second, R"(Order:(\d+))");
    ASSERT_FALSE(secondNumber.empty()) << second;
    Sim("cancel " + secondNumber + " exchange");
    EXPECT_NE(Slip(++slips).find("ORDER CANCELLATION SLIP"), std::string::npos);

    // Tabular: a give-up approval, a two-leg order with both legs, an exercise.
    ASSERT_NO_FATAL_FAILURE(SetOnlinePrinting(COTOnlinePrint::kTabular));
    Sim("emit 4502 fill=" + fillNumber);
    const std::string giveUp = Slip(++slips, "e2e_slip_giveup.pdf");
    EXPECT_NE(giveUp.find("GIVEUP TRADE APPROVAL CONFIRMATION SLIP"), std::string::npos) << giveUp;
    Sim("emit 2125 leg2_side=2 leg2_quantity=7");
    const std::string twoLeg = Slip(++slips, "e2e_slip_2l.pdf");
    EXPECT_NE(twoLeg.find("2L ORDER CONFIRMATION SLIP"), std::string::npos) << twoLeg;
    EXPECT_NE(twoLeg.find("FIRST LEG OF 2L ORDER"), std::string::npos) << twoLeg;
    EXPECT_NE(twoLeg.find("SECOND LEG OF 2L ORDER"), std::string::npos) << twoLeg;
    EXPECT_NE(twoLeg.find("SELL"), std::string::npos) << twoLeg;
    Sim("emit 4002 kind=1");
    EXPECT_NE(Slip(++slips).find("EXERCISE REQUEST CONFIRMATION SLIP"), std::string::npos);
    Sim("emit 4002 error=16001");
    EXPECT_EQ(WaitForPdfs(slips + 1, 2000).size(), slips);  // a refused request prints nothing

    // A burst from another workstation: one slip per confirmation, none lost.
    Sim("burst 20");
    slips += 20;
    EXPECT_EQ(WaitForPdfs(slips, 60000).size(), slips) << BoxTexts();

    // An unknown printer: the slip's one warning, and the terminal goes on.
    platform::MessageBoxService::Instance().Clear();
    ::WriteProfileString("windows", "device", "Gone Printer,,");
    Sim("emit 4002 kind=1");
    EXPECT_TRUE(PumpUntil([] { return BoxTexts().find("Error - cannot start print job") != std::string::npos; },
                          15000)) << BoxTexts();
    ::SetDefaultPrinter(platform::print::kFilePrinterName);
    Sim("emit 4002 kind=1");
    EXPECT_NE(Slip(++slips).find("EXERCISE REQUEST CONFIRMATION SLIP"), std::string::npos);

    // Ctrl+F: the day's orders from the database, first to last, every type.
    t.Frame()->SendMessage(WM_COMMAND, ID_OFFLINE_PRINT, 0);
    COTOfflinePrint* dialog = GetOfflinePrintDlg();
    ASSERT_NE(dialog, nullptr) << BoxTexts();
    harness::TerminalHarness::SaveWindowPng(dialog->m_hWnd, "e2e_offline_print_dialog.png");
    ::SendMessage(::GetDlgItem(dialog->m_hWnd, COTOfflinePrint::kOrder), BM_CLICK, 0, 0);
    ::SendMessage(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    char status[128] = {};
    dialog->GetDlgItemText(COTOfflinePrint::kStatus, status, sizeof status);
    const int reprinted = std::atoi(status);
    EXPECT_GT(reprinted, 0) << status;
    EXPECT_EQ(std::string(status), std::to_string(reprinted) + " slips sent for printing");
    const auto pdfs = WaitForPdfs(slips + static_cast<size_t>(reprinted));
    ASSERT_EQ(pdfs.size(), slips + static_cast<size_t>(reprinted)) << BoxTexts();
    EXPECT_NE(PdfText(pdfs[slips]).find(orderNumber), std::string::npos);
    ::SendMessage(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(GetOfflinePrintDlg(), nullptr);
}

}  // namespace
