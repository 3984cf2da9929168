// Confirmation slips in the running terminal: the demo dealer logs on
// against the host simulator with "PDF Files" as the default printer; the
// host's confirmations of the dealer's order, its trade and cancellation, a
// give-up, a two-leg order and an exercise each print one slip, and the
// offline print dialog (Ctrl+F) prints the day's orders again from the
// local database.
#include <gtest/gtest.h>

#include <regex>

#include "PrintEndToEnd.h"
#include "app/COTInitiator.h"
#include "common/OtInitInfo.h"
#include "platform/window/MessageBox.h"
#include "printing/COTOfflinePrint.h"

namespace {

using logone2e::BoxTexts;
using logone2e::FindView;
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
    // The order log's modification of the dealer's order: the order window
    // loads it from the local records once its confirmation is stored, the
    // dealer types the new quantity, keypad Enter and the confirm key send it.
    bool ModifyTheOrder(const std::string& number, const std::string& quantity) {
        CAppSession& s = t.Session();
        COrderWindow* window = FindView<COrderWindow>(s, kKindOrderWindow);
        if (!window || !COTInitiator::GetInstance()) return false;
        platform::display::InjectKeyPress(VK_ESCAPE);
        testsupport::PumpPending();
        const double orderNumber = std::strtod(number.c_str(), nullptr);
        if (!PumpUntil([&] {
                std::vector<ldb_order_info> rows;
                s.m_pDatabase->ReadOrderVersions(orderNumber, rows, 1);
                return std::any_of(rows.begin(), rows.end(), [](const ldb_order_info& o) { return o.status == 1; });
            }, 15000))
            return false;
        OT_INIT_INFO request{};
        request.side = 1;  // the dealer's buy order
        request.requestKind = 3;
        request.source = 14;
        request.market = 1;
        request.listFlag = 1;
        request.orderNumber = orderNumber;
        COTInitiator::GetInstance()->OpenOTWindow(&request);
        if (!PumpUntil([&] {
                return window->GetRequest() && window->GetRequest()->requestKind == 3 &&
                       window->FieldShown(FLD_QUANTITY) && window->FieldText(FLD_SYMBOL) == "USDINR";
            }, 15000))
            return false;
        window->GetCtrl(FLD_QUANTITY)->SetFocus();
        for (char c : quantity) platform::display::InjectKeyPress(static_cast<UINT>(c));
        testsupport::PumpPending();
        platform::display::InjectKeyPress(VK_RETURN, 1);  // keypad Enter
        testsupport::PumpPending();
        if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
            platform::display::InjectKeyPress(VK_CONTROL, 1);  // the right-hand Ctrl confirms
            testsupport::PumpPending();
        }
        return true;
    }
    // The slip's title: the first of titles its text holds.
    static std::string TitleOf(const std::string& text, const std::vector<std::string>& titles) {
        for (const std::string& title : titles)
            if (text.find(title) != std::string::npos) return title;
        return "";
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
    // USDINR's four decimals, as the contracts of the logon gave them.
    EXPECT_NE(order.find("@Price: 82.5000 "), std::string::npos) << order;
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

    // Its modification, refused by the host: the rejection slip names the
    // order as it stands, at its old quantity.
    Sim("reject 2040 16346");
    ASSERT_TRUE(ModifyTheOrder(secondNumber, std::to_string(std::atoi(quantity.c_str()) * 2))) << BoxTexts();
    const std::string refused = Slip(++slips);
    EXPECT_NE(refused.find("ORDER MODIFICATION REJECTION SLIP"), std::string::npos) << refused;
    EXPECT_EQ(Match(refused, R"(Order:(\d+))"), secondNumber) << refused;
    EXPECT_EQ(Match(refused, R"(for Qty:(\d+))"), quantity) << refused;
    EXPECT_EQ(WaitForPdfs(slips + 1, 1000).size(), slips) << "one slip for the refusal";

    Sim("cancel " + secondNumber + " exchange");
    EXPECT_NE(Slip(++slips).find("ORDER CANCELLATION SLIP"), std::string::npos);

    // Tabular: the fill as a participant's trade, its give-up approved, a
    // two-leg order with both legs, an exercise.
    ASSERT_NO_FATAL_FAILURE(SetOnlinePrinting(COTOnlinePrint::kTabular));
    Sim("emit 4508 fill=" + fillNumber);
    const std::string participant = Slip(++slips);
    EXPECT_NE(participant.find("PARTICIPANT TRADE SLIP"), std::string::npos) << participant;
    EXPECT_NE(participant.find(fillNumber), std::string::npos) << participant;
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

    // A burst from another workstation: one slip per confirmation, none lost,
    // in the order the host sent them: cycles of an order's entry,
    // modification and two fills, then a second order's entry and
    // cancellation.
    Sim("burst 20");
    slips += 20;
    const auto burst = WaitForPdfs(slips, 60000);
    EXPECT_EQ(burst.size(), slips) << BoxTexts();
    if (burst.size() == slips) {
        const std::vector<std::string> titles = {"ORDER CONFIRMATION SLIP", "ORDER MODIFICATION SLIP",
                                                 "TRADE CONFIRMATION SLIP", "ORDER CANCELLATION SLIP"};
        const int cycle[6] = {0, 1, 2, 2, 0, 3};
        double previous = 0;
        for (size_t i = 0; i < 20; ++i) {
            const std::string text = PdfText(burst[slips - 20 + i]);
            EXPECT_EQ(TitleOf(text, titles), titles[static_cast<size_t>(cycle[i % 6])]) << i << ": " << text;
            const double number = std::atof(Match(text, R"(ORDER NO\.\s*:\s*(\d+))").c_str());
            EXPECT_GT(number, 0) << i << ": " << text;
            // A new order at the cycle's first and fifth slip, the same one between.
            if (i % 6 == 0 || i % 6 == 4) {
                EXPECT_GT(number, previous) << i;
            } else {
                EXPECT_EQ(number, previous) << i;
            }
            previous = number;
        }
    }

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
    slips += static_cast<size_t>(reprinted);

    // Its give-up mode: Approve alone reprints the approved give-up.
    ::SendMessage(::GetDlgItem(dialog->m_hWnd, COTOfflinePrint::kGiveUp), BM_CLICK, 0, 0);
    for (const auto& [id, on] : {std::pair{COTOfflinePrint::kConfirmation, true}, {COTOfflinePrint::kRejection, false}})
        if ((::SendMessage(::GetDlgItem(dialog->m_hWnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED) != on)
            ::SendMessage(::GetDlgItem(dialog->m_hWnd, id), BM_CLICK, 0, 0);
    ::SendMessage(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    dialog->GetDlgItemText(COTOfflinePrint::kStatus, status, sizeof status);
    EXPECT_EQ(std::string(status), "1 slips sent for printing");
    const std::string again = Slip(++slips);
    EXPECT_NE(again.find("GIVEUP TRADE APPROVAL CONFIRMATION SLIP"), std::string::npos) << again;
    EXPECT_NE(again.find(fillNumber), std::string::npos) << again;
    ::SendMessage(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(GetOfflinePrintDlg(), nullptr);
}

}  // namespace
