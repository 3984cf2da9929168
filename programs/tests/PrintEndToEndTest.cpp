// Printing in the running terminal: the demo dealer logs on against the host
// simulator; the message window's Print Full and the market watch's print
// open the print view's preview, whose Print puts the pages on "PDF Files";
// the online print dialog (Ctrl+O) switches the slips on for the session and
// an order's confirmation reaches the slip table, while the next logon starts
// with online printing off again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppRegistry.h"
#include "common/OrderEntrySettings.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryDefault.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/ModalScript.h"
#include "ui/CGEdit.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "messages/CMessageWindow.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/View.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "platform/print/tests/PdfTools.h"
#include "printing/COTOnlinePrint.h"
#include "printing/COTPrintHandler.h"
#include "printing/CPrintThrdHndlr.h"
#include "printing/CPrintView.h"
#include "printing/PrintSwitches.h"
#include "test-support/OutputPath.h"

namespace {

using logone2e::BoxTexts;
using logone2e::FindView;
using testsupport::PumpUntil;

class PrintEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        setenv("XDG_DATA_HOME", (t.Folder() + "/data").c_str(), 1);
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        printed = t.Folder() + "/printed";
        platform::print::SetPrintSetting("PrintFolder", printed);
        ::SetDefaultPrinter(platform::print::kFilePrinterName);
        platform::fw::CommonDialogService::Instance().Clear();
    }
    void TearDown() override {
        platform::print::WaitForJobs();
        platform::fw::CommonDialogService::Instance().Clear();
        COTPrintHandler::ClearBuilders();
        LogonEndToEnd::TearDown();
    }
    void UploadAndLogOn() {
        const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAndWait();
    }
    void LogOnAndWait() {
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // The preview shown, its Print pressed and the print dialog answered with
    // "PDF Files": the one PDF printed, kept in the output folder as keep.
    std::string PrintThePreview(const std::string& png, const std::string& keep) {
        HWND preview = nullptr;
        EXPECT_TRUE(PumpUntil([&] { return (preview = platform::fw::PreviewWindow()) != nullptr; }, 10000));
        if (!preview) return "";
        if (!png.empty()) harness::TerminalHarness::SaveWindowPng(t.Frame()->GetSafeHwnd(), png);
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.printer = platform::print::kFilePrinterName;
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        ::SendMessage(preview, WM_COMMAND, platform::fw::kPreviewPrint, 0);
        CPrintView* view = GetPrintView();
        EXPECT_TRUE(PumpUntil([&] {
            platform::print::WaitForJobs(100);
            return !printtest::FilesIn(printed).empty() && view && !view->IsPrinting();
        }, 15000)) << BoxTexts();
        const auto pdfs = printtest::FilesIn(printed);
        if (pdfs.size() != 1) {
            ADD_FAILURE() << pdfs.size() << " PDFs";
            return "";
        }
        std::error_code ec;
        std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath(keep),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        const std::string text = printtest::Capture({"pdftotext", "-layout", printed + "/" + pdfs[0], "-"});
        std::filesystem::remove(printed + "/" + pdfs[0], ec);
        return text;
    }
    // The dealer types USDINR's future into an empty market watch row, saves
    // the PRO PAN, and buys a lot with F1 at 82.5: true when the host confirmed it.
    // USDINR's future typed into an empty row of the market watch: the watch and the row.
    bool AddTheContractRow(CMarketWatch*& watch, int& row) {
        CAppSession& s = t.Session();
        if (!PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000))
            return false;
        CGridCtrl& grid = *watch->GetGrid();
        row = 0;
        while (row < grid.GetRowCount() && watch->GetRowToken(row) != 0) ++row;
        if (row >= grid.GetRowCount()) return false;
        grid.SelectRow(row);
        watch->SendMessage(WM_COMMAND, 7007, 0);
        grid.GetColumnEditor(mwcol::kSymbol)->SetWindowText("USDINR");
        grid.GetColumnEditor(mwcol::kExpiry)->SetWindowText(expiry.c_str());
        grid.GetColumnEditor(mwcol::kExpiry)->SetFocus();
        grid.GetColumnEditor(mwcol::kExpiry)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        CMarketWatch* w = watch;
        const int r = row;
        return PumpUntil([&] { return w->GetRowToken(r) == token; }, 15000);
    }
    bool BuyALot() {
        CAppSession& s = t.Session();
        CMarketWatch* watch = nullptr;
        int row = 0;
        if (!AddTheContractRow(watch, row)) return false;
        CGridCtrl& grid = *watch->GetGrid();
        ldb_security_info info{};
        if (s.m_pDatabase->GetContractInfo(token, &info) != 0) return false;
        const int32_t lot = std::max(1, info.price_param_2);
        const int32_t quantity = info.master_long_35 > 0 ? (info.master_long_35 + lot - 1) / lot * lot : lot;
        // A proprietary order goes with the PRO PAN of the order-entry defaults.
        testsupport::ModalScript script;
        script.Add([&] {
            HWND dialog = ::FindWindow(nullptr, "Order Entry Default");
            if (!dialog) return false;
            ::SetWindowText(::GetDlgItem(dialog, COrderEntryDefault::kProPan), "ABCDE1234F");
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COrderEntryDefault::kSave, BN_CLICKED), 0);
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        script.Start();
        AfxGetApp()->OnCmdMsg(32809, CN_COMMAND, nullptr, nullptr);
        if (!PumpUntil([&] { return script.Done(); }, 15000)) return false;
        // F1 on the row: the buy window.
        grid.SelectRow(row);
        watch->SetFocus();
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(watch->GetSafeHwnd()))))
            frame->MDIActivate();
        t.Frame()->SendMessage(WM_COMMAND, 7008, 0);
        COrderWindow* window = nullptr;
        if (!PumpUntil([&] {
                window = FindView<COrderWindow>(s, kKindOrderWindow);
                return window && window->GetRequest() && window->GetRequest()->requestKind == 5 &&
                       ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
            }, 15000))
            return false;
        testsupport::PumpPending();
        auto keys = [](const std::string& text) {
            for (char c : text) platform::display::InjectKeyPress(static_cast<UINT>(c));
            testsupport::PumpPending();
        };
        window->GetCtrl(FLD_QUANTITY)->SetFocus();
        keys(std::to_string(quantity));
        window->GetCtrl(FLD_PRICE_INT)->SetFocus();
        keys("82");
        window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
        keys("5");
        platform::display::InjectKeyPress(VK_RETURN, 1);  // keypad Enter
        testsupport::PumpPending();
        if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
            platform::display::InjectKeyPress(VK_CONTROL, 1);  // the right-hand Ctrl confirms
            testsupport::PumpPending();
        }
        return PumpUntil([&] { return window->LabelText(0) == "Order Complete..."; }, 15000);
    }
    std::string Stored() {
        std::string value;
        CAppRegistry().GetUserValue("Online Print", value, 1);
        return value;
    }

    std::string printed;
    int32_t token = 0;
    std::string expiry;
};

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
