// The report reprint selector over a temporary report drive: its list from
// the request files, the copies it stores, the reprint through the paged
// print view onto "PDF Files", the markets it may show, and the kept file
// read back as the print view takes it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Framework.h"
#include "platform/print/Printers.h"
#include "platform/sys/FileSystem.h"
#include "printing/CPrintView.h"
#include "printing/tests/PdfFolder.h"
#include "reports/CRRQData.h"
#include "reports/CReportReprintDialog.h"
#include "reports/ReprintLines.h"
#include "reports/tests/ReportTestSupport.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using D = CReportReprintDialog;

// The folder of market 1, where these tests put the derivatives market's kept copies; kCmFolder
// below is its counterpart for market 0.
constexpr const char* kFoFolder = "R:\\VranCDData-QWX\\CDReports\\";
constexpr const char* kCmFolder = "R:\\KorvexData-QWX\\CMReports\\";
constexpr int32_t kUser = 1001;
constexpr int32_t kGenerated = 1400000000;  // exchange seconds of the last bhav copy

// Gives the dialog a print view set by the fixture and counts the landscape calls, so a test can
// tell a reprint that started (1) from one that was refused (0).
class PrintingHost : public reporttest::FakeReportHost {
public:
    CPrintView* GetPrintView() const override { return view; }
    void SetPrinterLandscape() override { ++landscapes; }
    CPrintView* view = nullptr;
    int landscapes = 0;
};

// The path must hold a backslash, because the part before the last one is created as the folder. A
// failed ASSERT here leaves only this helper, not the test that called it.
void WriteFile(const std::string& path, const std::string& bytes) {
    platform::CreateFolderTree(path.substr(0, path.find_last_of('\\')));
    platform::CrtFilePtr f(
        platform::OpenFile(path, platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate));
    ASSERT_TRUE(f);
    // The length comes from the string, not from a terminator, so zero bytes inside the content
    // are written too.
    platform::FWrite(bytes.data(), 1, bytes.size(), f.get());
}

// A kept market statistics copy as the report writes it: title, footer text
// and heading, then the rows, a page break among them.
const std::string kKeptReport =
    "MARKET STATISTICS REPORT\r\nEnd of Report\r\nSYMBOL      CLOSE\r\nUSDINR   83.1200\r\n\fEURINR   "
    "90.4400\r\nGBPINR  105.0100\r\n";

// Each test starts with a new frame, a print view and request files for both markets, but with no
// market logged on. A test that needs one sets host.loggedOn before it builds its dialog, then
// drives the dialog through Run.
class ReprintDialog : public printtest::PdfFolderTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
    }
    // The base fixture goes first and the control services are set before a window is made. The
    // request files are updated last.
    void SetUp() override {
        PdfFolderTest::SetUp();
        platform::controls::SetControlServices(&services);
        platform::display::SetScreenSize(1024, 768);
        platform::fw::CommonDialogService::Instance().Clear();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        host.view = new CPrintView;
        ASSERT_TRUE(host.view->CreatePrintWindow(frame));
        // The same user id serves both markets, so the tests tell the markets apart by folder and
        // not by user.
        host.userId[0] = host.userId[1] = kUser;
        // The shared request files say when the bhav copies came.
        for (int market : {0, 1}) ASSERT_EQ(UpdateRequestFile(market, 0, 4, kGenerated), 1);
        // Report numbers count from 1 and entries from 0: number 8 here is the entry read as
        // GetEntry(spread, 7) below. Only market 1 gets it, as the other market's list has no such
        // report.
        ASSERT_EQ(UpdateRequestFile(1, 0, 8, kGenerated), 1);
    }
    // Undoes SetUp from the inside out: the window goes while the control services are still set,
    // and the base fixture ends last.
    void TearDown() override {
        frame->DestroyWindow();
        platform::fw::CommonDialogService::Instance().Clear();
        platform::controls::SetControlServices(nullptr);
        PdfFolderTest::TearDown();
    }

    // Runs the dialog with the steps; each runs once the dialog shows.
    void Run(D& d, std::vector<std::function<bool()>> steps) {
        // A step returns true when it is finished. Steps that only return a condition wait for the
        // dialog to reach that state before the next one acts.
        testsupport::ModalScript script;
        script.Add([&d] { return d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd()); });
        for (auto& s : steps) script.Add(s);
        // The script must be started first, because DoModal does not return until the dialog
        // closes; the steps run inside its message loop.
        script.Start();
        d.DoModal();
        // Messages left over from the closed dialog are handled before the script is judged.
        testsupport::PumpPending();
        // If the dialog closed with steps left, the checks after Run would look at values that
        // were not filled in; this names the steps that did not run.
        EXPECT_TRUE(script.Done()) << script.Remaining();
    }
    static std::string Item(const D& d, UINT id) { return testsupport::WindowText(::GetDlgItem(d.GetSafeHwnd(), id)); }
    static bool Enabled(const D& d, UINT id) { return ::IsWindowEnabled(::GetDlgItem(d.GetSafeHwnd(), id)) != 0; }
    // Reads the live list control, so it works only while the dialog is open. Tests copy cells
    // into locals inside a step and compare them after Run.
    static std::string Cell(D& d, int row, int column) { return d.m_ReportList.GetItemText(row, column); }
    // A mouse click on the row, as the user gives it.
    static void ClickRow(D& d, int row) {
        RECT r{};
        d.m_ReportList.GetItemRect(row, &r, LVIR_BOUNDS);
        // A point inside the row, 20 from its left edge and halfway down: a row from 20 to 36 is
        // hit at 28. The rectangle is in client coordinates and the injected mouse takes screen
        // ones, hence the conversion.
        POINT p{r.left + 20, (r.top + r.bottom) / 2};
        ::ClientToScreen(d.m_ReportList.GetSafeHwnd(), &p);
        // Press and release together make the click. The tests look for its effect in a later
        // step, once the message loop has handled the input.
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, p.x, p.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, p.x, p.y);
    }
    // The modifier is held down around the key, so Press('E', VK_MENU) is Alt+E; 0 means no
    // modifier. It is released at the end so that it does not change the next key.
    static void Press(UINT key, UINT modifier = 0) {
        if (modifier) platform::display::InjectKey(modifier, true);
        platform::display::InjectKeyPress(key);
        if (modifier) platform::display::InjectKey(modifier, false);
    }
    // Replaces the whole text of the edit at once, so what was there before does not matter and
    // text that is not a number can be tried.
    static void TypeCopies(D& d, const char* text) { d.SetDlgItemText(D::kCopiesEdit, text); }
    // The message is sent, not posted: the button's handler has finished on return, and the tests
    // can read the status on the next line.
    static void Click(D& d, UINT id) { d.SendDlgItemMessage(id, BM_CLICK, 0, 0); }
    // The window is repainted at once, children included, so the picture shows the state the test
    // has just reached and not an older painting.
    static bool Save(D& d, const char* name) {
        ::RedrawWindow(d.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return platform::display::SaveWindowPng(d.GetSafeHwnd(), testsupport::OutputPath(name));
    }
    // Must be called before the Reprint click, because the print dialog opens and takes its answer
    // inside that click.
    void AnswerPrintDialog(int copies) {
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.printer = platform::print::kFilePrinterName;
        answer.copies = copies;
        answer.landscape = true;
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
    }
    // The service logs requests of several kinds; only the print ones are kept, so their number is
    // the number of times the print dialog was opened.
    std::vector<platform::fw::CommonDialogRequest> PrintRequests() {
        std::vector<platform::fw::CommonDialogRequest> out;
        for (const auto& r : platform::fw::CommonDialogService::Instance().Log())
            if (r.kind == platform::fw::CommonDialogKind::kPrint) out.push_back(r);
        return out;
    }

    PrintingHost host;
    platform::controls::MemoryServices services;
    CFrameWnd* frame = nullptr;
};

// Only the derivatives market logged on: the selector holds the empty name
// and "CD", the rows come from the request files, and the empty name cannot
// be chosen.
TEST_F(ReprintDialog, ShowsTheDerivativesReportsAndRefusesTheOtherMarket) {
    host.loggedOn[1] = 1;
    D d;
    std::vector<std::string> names;
    int selected = -1;
    // Filled while the dialog is open and compared after Run, when its controls are gone.
    std::string rows[2][4], afterEmpty, statusAfterEmpty;
    bool disabledAtStart = false;
    Run(d, {[&] {
                for (int i = 0; i < 2; ++i) {
                    // CB_GETLBTEXT is given no buffer size, so a market name must fit in 15
                    // characters and its terminator.
                    char name[16] = {};
                    d.SendDlgItemMessage(D::kMarketSelector, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
                    names.push_back(name);
                }
                selected = static_cast<int>(d.SendDlgItemMessage(D::kMarketSelector, CB_GETCURSEL, 0, 0));
                for (int r = 0; r < 2; ++r)
                    for (int c = 0; c < 4; ++c) rows[r][c] = Cell(d, r, c);
                // Read before a row is clicked: without a selected report there is nothing to
                // change or reprint.
                disabledAtStart = !Enabled(d, D::kChange) && !Enabled(d, D::kReprint) &&
                                  !Enabled(d, D::kCopiesEdit) && !Enabled(d, D::kCopiesSpin);
                // CB_SETCURSEL changes the selection without notifying the parent, so the test
                // sends CBN_SELCHANGE itself, with the control id in the low word and the code in
                // the high word.
                d.SendDlgItemMessage(D::kMarketSelector, CB_SETCURSEL, 0, 0);
                d.SendMessage(WM_COMMAND, MAKEWPARAM(D::kMarketSelector, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(::GetDlgItem(d.GetSafeHwnd(), D::kMarketSelector)));
                // The selection was just set to 0; reading 1 here means the dialog's handler has
                // put "CD" back.
                afterEmpty = std::to_string(d.SendDlgItemMessage(D::kMarketSelector, CB_GETCURSEL, 0, 0));
                statusAfterEmpty = Item(d, D::kStatus);
                ClickRow(d, 0);
                return true;
            },
            [&] { return Item(d, D::kStatus) == "MARKET STATISTICS report has been selected"; },
            [&] {
                EXPECT_TRUE(Enabled(d, D::kChange) && Enabled(d, D::kReprint) && Enabled(d, D::kCopiesEdit));
                EXPECT_EQ(Item(d, D::kCopiesEdit), "1");
                EXPECT_TRUE(Save(d, "report_reprint.png"));
                Click(d, D::kExit);
                return true;
            }});
    EXPECT_EQ(names, (std::vector<std::string>{"", "CD"}));
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(disabledAtStart);
    // The expected dates and times are taken from the request files through the same class, so the
    // test does not depend on how they are formatted. Row 0 of the list is entry 3 and row 1 is
    // entry 7.
    CFORRQData fresh;
    fresh.Load();
    RRQ_ENTRY_TEXTS statistics, spread;
    fresh.GetEntry(statistics, 3);
    fresh.GetEntry(spread, 7);
    EXPECT_EQ(rows[0][0], "MARKET STATISTICS");
    EXPECT_EQ(rows[0][1], "1");
    EXPECT_EQ(rows[0][2], statistics.date);
    EXPECT_EQ(rows[0][3], statistics.time);
    // Without this, an empty date on both sides would also pass the comparison above.
    EXPECT_NE(rows[0][2], "");
    EXPECT_EQ(rows[1][0], "SPREAD MARKET STATISTICS");
    EXPECT_EQ(rows[1][2], spread.date);
    EXPECT_EQ(afterEmpty, "1");
    EXPECT_EQ(statusAfterEmpty, "Status not available as you are not logged in to the other market");
}

// Changed copies reach the market statistics entry (3, not 0) of the user's
// file at Exit; a letter is refused; Enter leaves the dialog open.
TEST_F(ReprintDialog, ChangeStoresTheRowsEntryAndEnterKeepsTheDialogOpen) {
    host.loggedOn[1] = 1;
    D d;
    std::string refused, listCopies;
    bool openAfterEnter = false, changeDisabled = false;
    Run(d, {[&] {
                ClickRow(d, 0);
                return true;
            },
            [&] { return Enabled(d, D::kChange); },
            [&] {
                // Copies are kept as one character per entry, so only a single digit can be
                // stored; "x" has to be stopped before it gets there.
                TypeCopies(d, "x");
                Click(d, D::kChange);
                refused = Item(d, D::kStatus);
                // The row is selected again after the refusal, so the valid change starts from a
                // chosen row.
                ClickRow(d, 0);
                return true;
            },
            [&] { return Enabled(d, D::kChange); },
            [&] {
                TypeCopies(d, "3");
                Click(d, D::kChange);
                listCopies = Cell(d, 0, 1);
                changeDisabled = !Enabled(d, D::kChange) && !Enabled(d, D::kCopiesEdit);
                // The result is read in the next step, after the loop has had the chance to handle
                // Enter and close the dialog.
                Press(VK_RETURN);
                return true;
            },
            [&] {
                openAfterEnter = ::IsWindowVisible(d.GetSafeHwnd()) != 0;
                // Leaves through the keyboard shortcut instead of the button, so this run also
                // covers Alt+E.
                Press('E', VK_MENU);
                return true;
            }});
    EXPECT_EQ(refused, "Number of copies should be between 0 and 9 only");
    EXPECT_EQ(listCopies, "3");
    EXPECT_TRUE(changeDisabled);
    EXPECT_TRUE(openAfterEnter);
    // A new object loads the file from disk, so the check proves that the copies were written and
    // not only held by the dialog.
    CFORRQData stored;
    ASSERT_EQ(stored.Load(), 1);
    RRQ_ENTRY_TEXTS statistics, openOrders;
    stored.GetEntry(statistics, 3);
    stored.GetEntry(openOrders, 0);
    EXPECT_STREQ(statistics.copies, "3");
    // Row 0 is not entry 0. Were the row number used as the entry, the 3 would land here and entry
    // 3 would still say 1.
    EXPECT_STREQ(openOrders.copies, "1");
}

// A reprint sets landscape, opens the print dialog with the row's copies and
// prints the kept file's lines through the view in its order; the spool copy
// is gone after, and other prints start from their own copies again.
TEST_F(ReprintDialog, ReprintPrintsTheKeptCopyWithTheRowsCopies) {
    host.loggedOn[1] = 1;
    // The ending carries the report number: A04 is report 4, shown in row 0, and A08 is report 8,
    // shown in row 1.
    WriteFile(std::string(kFoFolder) + "TRPT0000.A04", kKeptReport);
    // Taken before the dialog runs, so that the check after it can show that the row's 2 copies
    // did not stay in the application's printer settings.
    const int copiesBefore = platform::print::GetApplicationPrinter().mode.dmCopies;
    D d;
    std::string status;
    Run(d, {[&] {
                ClickRow(d, 0);
                return true;
            },
            [&] { return Enabled(d, D::kChange); },
            [&] {
                // Differs from the default of 1, so a 2 in the print request can only have come
                // from the row.
                TypeCopies(d, "2");
                Click(d, D::kChange);
                AnswerPrintDialog(2);
                Click(d, D::kReprint);
                status = Item(d, D::kStatus);
                EXPECT_FALSE(Enabled(d, D::kReprint));
                Click(d, D::kExit);
                return true;
            }});
    EXPECT_EQ(status, "MARKET STATISTICS report has been spooled for Printing");
    EXPECT_EQ(host.landscapes, 1);
    const auto requests = PrintRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].copies, 2);
    EXPECT_EQ(platform::print::GetApplicationPrinter().mode.dmCopies, copiesBefore);
    EXPECT_FALSE(platform::FileExists(std::string(kFoFolder) + "ReprintSpool.tmp"));
    const auto pdfs = Pdfs();
    // Two copies still give one PDF file.
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string text = Text(pdfs[0]);
    // Title, heading and footer where the view puts them; the rows in the file's order.
    for (const char* part : {"MARKET STATISTICS REPORT", "SYMBOL", "End of Report"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Each search starts where the last line was found, so the rows must appear in the file's
    // order, also across the form feed before EURINR.
    size_t at = 0;
    for (const char* line : {"USDINR    83.1200", "EURINR    90.4400", "GBPINR   105.0100"}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        at = found;
    }
}

// What a reprint says when it prints nothing: no copies, no kept file, a
// busy print view.
TEST_F(ReprintDialog, ReprintsThatPrintNothingSayWhy) {
    // Each case leaves one obstacle and sets the other conditions right, so the status can be put
    // down to that obstacle. The status is compared whole, including the space at the end of the
    // first one.
    struct Case {
        const char* name;
        const char* copies;
        bool keptFile;
        bool busy;
        const char* status;
    };
    const Case cases[] = {
        {"no copies", "0", true, false, "Printing not done as number Of copies for the selected report is 0 "},
        {"no file", "1", false, false, "File for Printing Not Found"},
        {"busy view", "1", true, true,
         "SPREAD MARKET STATISTICS report cannot be printed now: another print is in progress"},
    };
    host.loggedOn[1] = 1;
    for (const Case& c : cases) {
        const std::string kept = std::string(kFoFolder) + "TRPT0000.A08";
        // Removes the copy left by the case before; otherwise "no file" would find the one written
        // for "no copies".
        platform::DeleteFile(kept);
        if (c.keptFile) WriteFile(kept, kKeptReport);
        // Sets the view's own flag to make it look busy without a real print. It is cleared after
        // Run so that the next case starts with an idle view.
        host.view->m_bPrinting = c.busy ? 1 : 0;
        D d;
        std::string status;
        Run(d, {[&] {
                    ClickRow(d, 1);
                    return true;
                },
                [&] { return Enabled(d, D::kChange); },
                [&] {
                    // Typed in each case because copies outlive the dialog: the 0 stored at Exit
                    // by the first case would otherwise still be in the row for the second.
                    TypeCopies(d, c.copies);
                    Click(d, D::kChange);
                    Click(d, D::kReprint);
                    status = Item(d, D::kStatus);
                    Click(d, D::kExit);
                    return true;
                }});
        host.view->m_bPrinting = 0;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_TRUE(PrintRequests().empty()) << c.name;
        // The host is shared by the cases, so this count adds up over them; it has to stay 0
        // through the last one.
        EXPECT_EQ(host.landscapes, 0) << c.name;
        EXPECT_FALSE(platform::FileExists(std::string(kFoFolder) + "ReprintSpool.tmp")) << c.name;
    }
    EXPECT_TRUE(Pdfs().empty());
}

// The down arrow on the last row keeps it: its status is shown again and the
// reprint that follows prints it.
TEST_F(ReprintDialog, DownOnTheLastRowKeepsIt) {
    host.loggedOn[1] = 1;
    WriteFile(std::string(kFoFolder) + "TRPT0000.A08", "SPREAD MARKET STATISTICS REPORT\nEnd\nHEAD\nUSDINR-SP\n");
    D d;
    std::string status;
    Run(d, {[&] {
                ClickRow(d, 0);
                return true;
            },
            [&] { return Enabled(d, D::kReprint); },
            [&] {
                Press(VK_DOWN);
                return true;
            },
            [&] { return Item(d, D::kStatus) == "SPREAD MARKET STATISTICS report has been selected"; },
            [&] {
                // The status already holds the expected text from the first arrow. Clearing it
                // makes the next wait pass only if the second arrow writes it again.
                d.SetDlgItemText(D::kStatus, "");
                Press(VK_DOWN);
                return true;
            },
            [&] { return Item(d, D::kStatus) == "SPREAD MARKET STATISTICS report has been selected"; },
            [&] {
                AnswerPrintDialog(1);
                Click(d, D::kReprint);
                status = Item(d, D::kStatus);
                Click(d, D::kExit);
                return true;
            }});
    // The dialog object outlives its window, so the selected row can still be read after Run.
    EXPECT_EQ(d.m_SelectedRow, 1);
    EXPECT_EQ(status, "SPREAD MARKET STATISTICS report has been spooled for Printing");
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_NE(Text(pdfs[0]).find("USDINR-SP"), std::string::npos);
}

// A kept file of fewer lines than title, footer and heading prints them as lines.
TEST_F(ReprintDialog, AShortKeptFilePrintsWhatItHas) {
    host.loggedOn[1] = 1;
    // Two lines where title, footer and heading would need three, and the second has no line end,
    // so both limits are tried at once.
    WriteFile(std::string(kFoFolder) + "TRPT0000.A04", "ONLY-LINE-ONE\nONLY-LINE-TWO");
    D d;
    Run(d, {[&] {
                ClickRow(d, 0);
                return true;
            },
            [&] { return Enabled(d, D::kReprint); },
            [&] {
                AnswerPrintDialog(1);
                Click(d, D::kReprint);
                Click(d, D::kExit);
                return true;
            }});
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string text = Text(pdfs[0]);
    EXPECT_NE(text.find("ONLY-LINE-ONE"), std::string::npos) << text;
    EXPECT_NE(text.find("ONLY-LINE-TWO"), std::string::npos) << text;
}

// Only the capital market logged on: its market statistics row prints the
// capital market's kept copy; its second row has no report.
TEST_F(ReprintDialog, CapitalMarketRowsComeFromItsOwnRequestFile) {
    host.loggedOn[0] = 1;
    // The file name is the same as in the derivatives folder, so only the row CMROW-ONE shows
    // which market's copy was printed.
    WriteFile(std::string(kCmFolder) + "TRPT0000.A04", "CM STATISTICS\nEnd\nHEAD\nCMROW-ONE\n");
    D d;
    std::string secondTitle, secondStatus, status;
    bool secondDisabled = false;
    Run(d, {[&] {
                secondTitle = Cell(d, 1, 0);
                ClickRow(d, 1);
                return true;
            },
            [&] { return Item(d, D::kStatus) == "No report has been selected"; },
            [&] {
                secondDisabled = !Enabled(d, D::kReprint) && !Enabled(d, D::kChange);
                // Goes from the empty row to a real one, to show that the empty row does not leave
                // the buttons disabled for good.
                ClickRow(d, 0);
                return true;
            },
            [&] { return Enabled(d, D::kReprint); },
            [&] {
                AnswerPrintDialog(1);
                Click(d, D::kReprint);
                status = Item(d, D::kStatus);
                Click(d, D::kExit);
                return true;
            }});
    EXPECT_EQ(secondTitle, "");
    EXPECT_TRUE(secondDisabled);
    EXPECT_EQ(status, "MARKET STATISTICS report has been spooled for Printing");
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_NE(Text(pdfs[0]).find("CMROW-ONE"), std::string::npos);
}

// No market logged on: nothing to choose, only Exit works.
TEST_F(ReprintDialog, NoMarketLoggedOnLeavesOnlyExit) {
    D d;
    // The start values differ from the expected 0 rows and CB_ERR, so a step that did not run
    // cannot pass as a right answer.
    int rows = -1, selected = 0;
    std::string status;
    std::vector<bool> enabled;
    Run(d, {[&] {
                rows = d.m_ReportList.GetItemCount();
                selected = static_cast<int>(d.SendDlgItemMessage(D::kMarketSelector, CB_GETCURSEL, 0, 0));
                status = Item(d, D::kStatus);
                // The order of the ids is that of the expected vector below; kExit is last and is
                // the one true value.
                for (UINT id : {D::kReportList, D::kMarketSelector, D::kCopiesEdit, D::kCopiesSpin, D::kChange,
                                D::kReprint, D::kExit})
                    enabled.push_back(Enabled(d, id));
                EXPECT_TRUE(Save(d, "report_reprint_notlogged.png"));
                Click(d, D::kExit);
                return true;
            }});
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(selected, CB_ERR);
    EXPECT_EQ(status, "Status not available as you are not logged in to the other market");
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, false, false, true}));
}

// A request file that cannot be replaced at Exit keeps its old copies, and
// the user is told before the dialog closes.
TEST_F(ReprintDialog, CopiesThatCannotBeSavedAreReported) {
    host.loggedOn[1] = 1;
    D d;
    Run(d, {[&] {
                ClickRow(d, 0);
                return true;
            },
            [&] { return Enabled(d, D::kChange); },
            [&] {
                TypeCopies(d, "5");
                // Change does not write the file yet, that happens at Exit, so the obstacle can
                // still be put in place after this click.
                Click(d, D::kChange);
                // A folder where the replacement is written first.
                platform::CreateFolderTree(std::string(kFoFolder) + "temp.rrq");
                // Queued before the Exit click, because the message box opens inside it and needs
                // its answer there.
                platform::MessageBoxService::Instance().PushAnswer(IDOK);
                Click(d, D::kExit);
                return true;
            }});
    const auto boxes = reporttest::FakeReportHost::Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Checks that the text begins with these words; what follows is the reason, which the test
    // leaves open.
    EXPECT_EQ(boxes[0].rfind("Copies could not be saved: ", 0), 0u) << boxes[0];
    CFORRQData stored;
    ASSERT_EQ(stored.Load(), 1);
    RRQ_ENTRY_TEXTS statistics;
    stored.GetEntry(statistics, 3);
    EXPECT_STREQ(statistics.copies, "1");
}

// The kept file read back: line ends, form feeds and control bytes.
TEST(ReprintLines, ReadsLinesAsThePrintViewTakesThem) {
    // The bytes are a std::string with an explicit length where needed, as a plain literal would
    // end at the zero byte. In the control byte case 7 bytes go in and the three characters A, tab
    // and B come out as one line.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "A\r\nB\r\n", {"A", "B"}},
        {"LF and no last end", "A\nB", {"A", "B"}},
        {"form feed ends a line", "A\fB\n", {"A", "B"}},
        {"control bytes dropped, tab kept", std::string("A\x01\tB\x1b\x7f\n", 7), {"A\tB"}},
        {"a zero byte", std::string("A\0B\n", 4), {"AB"}},
        {"empty", "", {}},
        {"blank lines kept", "\r\n\r\nX\r\n", {"", "", "X"}},
    };
    testsupport::TempFolder folder{"reprintlines"};
    // This test does not use the fixture above, so it maps a drive of its own to a temporary
    // folder and resets the map at the end.
    platform::SetDriveMap({{'T', folder.path}});
    for (const Case& c : cases) {
        WriteFile("T:\\kept.txt", c.bytes);
        std::vector<std::string> lines;
        std::string reason;
        ASSERT_TRUE(ReadReprintLines("T:\\kept.txt", lines, reason)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    std::vector<std::string> lines;
    std::string reason;
    // A missing file fails and gives a reason, while an empty file, as in the cases above,
    // succeeds with no lines.
    EXPECT_FALSE(ReadReprintLines("T:\\missing.txt", lines, reason));
    EXPECT_FALSE(reason.empty());
    platform::ResetDriveMap();
}

}  // namespace
