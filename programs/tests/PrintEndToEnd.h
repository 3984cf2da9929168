// The printing end-to-end bench: the demo dealer logged on against the host
// simulator with "PDF Files" as the default printer in the harness's folder,
// the contract row of the market watch and the dealer's buy order.
#pragma once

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

namespace printe2e {

using logone2e::BoxTexts;
using logone2e::FindView;
using testsupport::PumpUntil;

// A test calls UploadAndLogOn first, since it fills token and expiry, then AddTheContractRow or
// BuyALot as needed. PrintThePreview comes after the test has opened a preview. LogOnAndWait alone
// serves a second logon, when the master files are already uploaded.
class PrintEndToEndBase : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        // Both variables are set before the base's SetUp, so that whatever it starts already sees
        // them. The CUPS address points to port 1 of this machine, which keeps the machine's own
        // print server and its printers out of the tests.
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        setenv("XDG_DATA_HOME", (t.Folder() + "/data").c_str(), 1);
        LogonEndToEnd::SetUp();
        // A failed ASSERT in the base's SetUp returns only from there, so the failure is checked
        // before going on.
        if (HasFatalFailure()) return;
        printed = t.Folder() + "/printed";
        platform::print::SetPrintSetting("PrintFolder", printed);
        ::SetDefaultPrinter(platform::print::kFilePrinterName);
        // Drops dialog answers left in the service, which is shared by the whole process; an old
        // answer would be taken for this test's dialog.
        platform::fw::CommonDialogService::Instance().Clear();
    }
    void TearDown() override {
        // Print jobs write into the harness's folder, so they have to end before the base takes
        // the bench down.
        platform::print::WaitForJobs();
        platform::fw::CommonDialogService::Instance().Clear();
        // A builder set by a test may hold references to that test's local variables, which are
        // gone by now; it must not be called again.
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
    // Waits for the market's logon and download, then for the message download, which has its own
    // flag. It needs no upload, so a test can call it again after the link was closed.
    void LogOnAndWait() {
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // The preview shown, its Print pressed and the print dialog answered with
    // "PDF Files" (and the orientation given): the one PDF printed, kept in
    // the output folder as keep.
    std::string PrintThePreview(const std::string& png, const std::string& keep, bool landscape = false) {
        // Returns the text of the printed PDF, or an empty string, with the failure recorded, when
        // no preview appears or the folder does not hold exactly one PDF.
        HWND preview = nullptr;
        EXPECT_TRUE(PumpUntil([&] { return (preview = platform::fw::PreviewWindow()) != nullptr; }, 10000));
        if (!preview) return "";
        if (!png.empty()) harness::TerminalHarness::SaveWindowPng(t.Frame()->GetSafeHwnd(), png);
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.printer = platform::print::kFilePrinterName;
        answer.landscape = landscape;
        // The answer is queued before Print is pressed, because SendMessage returns only after the
        // command is handled and the print dialog would open inside that call.
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        ::SendMessage(preview, WM_COMMAND, platform::fw::kPreviewPrint, 0);
        CPrintView* view = GetPrintView();
        // A file in the folder alone is not enough, as it may still be growing; the view must have
        // finished printing too. Each round gives the spooler time to end its jobs.
        EXPECT_TRUE(PumpUntil([&] {
            platform::print::WaitForJobs(100);
            return !printtest::FilesIn(printed).empty() && view && !view->IsPrinting();
        }, 15000)) << BoxTexts();
        const auto pdfs = printtest::FilesIn(printed);
        if (pdfs.size() != 1) {
            ADD_FAILURE() << pdfs.size() << " PDFs";
            return "";
        }
        // With an error code the copy and the removal do not throw. A failed copy loses only the
        // kept file, as the text is read from the printed one.
        std::error_code ec;
        std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath(keep),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        // Needs the pdftotext program; the final "-" sends the text to standard output, where it
        // is captured.
        const std::string text = printtest::Capture({"pdftotext", "-layout", printed + "/" + pdfs[0], "-"});
        // Empties the folder again, so that the next call can also expect exactly one PDF.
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
        // With no free row the index lies at or past the row count, and the method gives up before
        // touching the grid.
        row = logone2e::FirstFreeRow(*watch);
        if (row >= grid.GetRowCount()) return false;
        grid.SelectRow(row);
        watch->SendMessage(WM_COMMAND, 7007, 0);
        grid.GetColumnEditor(mwcol::kSymbol)->SetWindowText("USDINR");
        grid.GetColumnEditor(mwcol::kExpiry)->SetWindowText(expiry.c_str());
        grid.GetColumnEditor(mwcol::kExpiry)->SetFocus();
        // Enter in the expiry editor completes the entry, so symbol and expiry must both be set by
        // then.
        grid.GetColumnEditor(mwcol::kExpiry)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        CMarketWatch* w = watch;
        const int r = row;
        // The row is ready only when it carries the contract's token, which may come some time
        // after the key.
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
        // At least 1, because the next line divides by it.
        const int32_t lot = std::max(1, info.price_param_2);
        // Rounds the minimum up to a whole number of lots: a minimum of 5 with lots of 2 gives (5
        // + 2 - 1) / 2 * 2 = 6. Without a minimum the order is one lot.
        const int32_t quantity = info.master_long_35 > 0 ? (info.master_long_35 + lot - 1) / lot * lot : lot;
        // A proprietary order goes with the PRO PAN of the order-entry defaults.
        testsupport::ModalScript script;
        // The step returns false while the dialog is not there yet. Once it is, the step fills in
        // the PAN, saves, and then cancels to close the dialog.
        script.Add([&] {
            HWND dialog = ::FindWindow(nullptr, "Order Entry Default");
            if (!dialog) return false;
            ::SetWindowText(::GetDlgItem(dialog, COrderEntryDefault::kProPan), "ABCDE1234F");
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COrderEntryDefault::kSave, BN_CLICKED), 0);
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        // Started before the command, because a modal dialog would hold up the call that opens it
        // and nothing after it could answer.
        script.Start();
        AfxGetApp()->OnCmdMsg(32809, CN_COMMAND, nullptr, nullptr);
        if (!PumpUntil([&] { return script.Done(); }, 15000)) return false;
        // F1 on the row: the buy window.
        grid.SelectRow(row);
        watch->SetFocus();
        // The command below goes to the main frame, so the market watch's child window is made the
        // active one first.
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(watch->GetSafeHwnd()))))
            frame->MDIActivate();
        t.Frame()->SendMessage(WM_COMMAND, 7008, 0);
        COrderWindow* window = nullptr;
        // Finding the window is not enough: its request must be of kind 5 and its frame visible
        // before keys are typed into it.
        if (!PumpUntil([&] {
                window = FindView<COrderWindow>(s, kKindOrderWindow);
                return window && window->GetRequest() && window->GetRequest()->requestKind == 5 &&
                       ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
            }, 15000))
            return false;
        testsupport::PumpPending();
        // Sends each character's code as a key code. This fits digits, whose two codes are the
        // same, but not a decimal point; so the price 82.5 is typed as "82" and "5" in two fields.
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
        // The confirming key is pressed only if the window asks for it.
        if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
            platform::display::InjectKeyPress(VK_CONTROL, 1);  // the right-hand Ctrl confirms
            testsupport::PumpPending();
        }
        return PumpUntil([&] { return window->LabelText(0) == "Order Complete..."; }, 15000);
    }
    // The stored setting has two parts, on/off and layout: "1|1" is online printing off and
    // tabular, "0|0" is on and one line.
    std::string Stored() {
        std::string value;
        CAppRegistry().GetUserValue("Online Print", value, 1);
        return value;
    }

    std::string printed;
    // Stays 0, and expiry empty, until UploadAndLogOn has read the contract.
    int32_t token = 0;
    std::string expiry;
};

}  // namespace printe2e
