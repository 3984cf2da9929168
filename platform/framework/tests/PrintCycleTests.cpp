// A view's print cycle: the print dialog's choices, the pages through OnPrint
// on a printer context, and the "Printing" box's Cancel between pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/Framework.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Spooler.h"
#include "platform/registry/Registry.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

using platform::fw::CommonDialogAnswer;
using platform::fw::CommonDialogService;

// Three pages, each saying which it is.
class CPagesView : public CView {
public:
    // Page numbers in the order in which OnPrint was called. The list is not cleared, so it covers
    // all jobs and previews of the view.
    std::vector<UINT> printed;
    std::vector<std::string> calls;
    UINT job = 0;

    // The page count is set before DoPreparePrinting, which works with the range in the info. Its
    // result is handed back because FALSE ends the cycle before OnBeginPrinting.
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        info->SetMaxPage(3);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { calls.push_back("begin"); }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        printed.push_back(info->m_nCurPage);
        job = info->m_nJobNumber;
        dc->TextOut(0, 0, "View page " + std::to_string(info->m_nCurPage));
    }
    // Tells preview from print, so the recorded calls show which of the two kinds of cycle has
    // ended.
    void OnEndPrinting(CDC*, CPrintInfo* info) override { calls.push_back(info->m_bPreview ? "end preview" : "end"); }
    // The command is sent, not posted, so the print cycle is over when this returns and the tests
    // can look at the results at once.
    void Print(UINT command) { SendMessage(WM_COMMAND, command); }
};

class PrintCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::controls::SetControlServices(&services);
        platform::controls::RegisterControls();
        // Settings, data and printed files all go below the temporary folder, so the tests neither
        // read nor change those of the user.
        platform::SetRegistryFolder(folder.path + "/config");
        setenv("XDG_DATA_HOME", (folder.path + "/data").c_str(), 1);
        // Turns CUPS away from the machine's usual server, so the printers installed there do not
        // influence the results.
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        printed = folder.path + "/printed";
        platform::print::SetPrintSetting("PrintFolder", printed);
        CommonDialogService::Instance().Clear();
        // Never deleted here: a CView frees itself after its window has been destroyed, which
        // TearDown sees to.
        view = new CPagesView;
        ASSERT_TRUE(view->CreateEx(0, AfxRegisterWndClass(0), "Order Book", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                   nullptr, nullptr));
    }
    void TearDown() override {
        // Jobs are finished outside the print call, so they are waited for before the view and the
        // folder they write to go away.
        platform::print::WaitForJobs();
        view->DestroyWindow();
        CommonDialogService::Instance().Clear();
        platform::controls::SetControlServices(nullptr);
    }
    // Waits for the jobs first, as a file may appear only after the print command has returned. If
    // the folder was never created, the error code is set and the count stays 0, which is the
    // expected answer after a cancel.
    size_t FilesPrinted() {
        EXPECT_TRUE(platform::print::WaitForJobs());
        std::error_code ec;
        size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(printed, ec); !ec && it != std::filesystem::directory_iterator();
             ++it)
            ++n;
        return n;
    }

    // Declared first and therefore destroyed last, after the other members of the fixture.
    testsupport::TempFolder folder{"printcycle"};
    platform::controls::MemoryServices services;
    std::string printed;
    CPagesView* view = nullptr;
};

TEST_F(PrintCycleTest, TheDialogsRangeIsPrintedAndItsCancelPrintsNothing) {
    view->Print(ID_FILE_PRINT);  // nothing scripted: the dialog is cancelled
    EXPECT_TRUE(view->calls.empty());
    EXPECT_EQ(FilesPrinted(), 0u);

    CommonDialogAnswer answer;
    answer.ok = true;
    answer.printer = "PDF Files";
    // Of the view's three pages only 2 and 3 are asked for. OnPrint must see exactly these, and
    // together they make one file.
    answer.pageRange = true;
    answer.fromPage = 2;
    answer.toPage = 3;
    CommonDialogService::Instance().PushAnswer(answer);
    view->Print(ID_FILE_PRINT);
    EXPECT_EQ(view->printed, (std::vector<UINT>{2, 3}));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_GT(view->job, 0u);
    EXPECT_EQ(FilesPrinted(), 1u);
}

TEST_F(PrintCycleTest, DirectPrintTakesTheDefaultPrinterForEveryPage) {
    view->Print(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(view->printed, (std::vector<UINT>{1, 2, 3}));
    // The dialog service logs what it is asked to show, so an empty log means that no print dialog
    // came up.
    EXPECT_TRUE(CommonDialogService::Instance().Log().empty());
    EXPECT_EQ(FilesPrinted(), 1u);
}

TEST_F(PrintCycleTest, CancelInThePrintingBoxAfterPageOneGivesTheDocumentUp) {
    std::string boxPage;
    testsupport::ModalScript script;
    // Returns false until the box is open and a page has been printed, so the step is tried again
    // later. Returning true marks it as done.
    script.Add([&] {
        HWND box = platform::fw::PrintingWindow();
        if (!box || view->printed.size() < 1) return false;
        char text[64] = {};
        ::GetDlgItemText(box, platform::fw::kPrintingPageText, text, sizeof text);
        // Read before Cancel is sent, while the box is sure to be there.
        boxPage = text;
        ::SendMessage(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    script.Start();
    // Does not return until the cycle is over, so the script started above has to act from within
    // it.
    view->Print(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(boxPage, "Page 1");
    EXPECT_EQ(view->printed, (std::vector<UINT>{1}));
    // OnEndPrinting runs for a cancelled job as well, so whatever a view sets up in
    // OnBeginPrinting can be released there.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(platform::fw::PrintingWindow(), nullptr);
    // Page 1 had already been drawn, but a document that was given up must not leave a file
    // behind.
    EXPECT_EQ(FilesPrinted(), 0u);
}

TEST_F(PrintCycleTest, AStoredDefaultPrinterThatIsGoneIsSaid) {
    // The entry holds the printer's name, driver and port, separated by commas. No printer has
    // this name, so the lookup fails.
    WriteProfileString("windows", "device", "Gone Printer,drv,port");
    platform::MessageBoxService::Instance().Clear();
    view->Print(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(view->printed.empty());
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), (std::vector<std::string>{"No printer is available."}));
}

// Stands in for an application's main frame. It counts the print command and prints nothing, which
// is why the file count stays 0 after the preview's Print.
class CPreviewMain : public CFrameWnd {
public:
    int prints = 0;

protected:
    afx_msg void OnFilePrint() { ++prints; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPreviewMain, CFrameWnd)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

std::string PreviewStatus(HWND preview) {
    char text[64] = {};
    ::GetDlgItemText(preview, platform::fw::kPreviewStatus, text, sizeof text);
    return text;
}

// Preview over the main frame: two pages side by side, Next and Prev (buttons
// and keys), and Print, which ends it and asks the main frame to print.
TEST_F(PrintCycleTest, PreviewShowsTwoPagesPagesOnAndHandsPrintToTheMainFrame) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(800, 600);
    auto* main = new CPreviewMain;
    ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    auto* pane = new CPagesView;
    ASSERT_TRUE(pane->CreateEx(0, AfxRegisterWndClass(0), "Trades", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                               main->m_hWnd, nullptr));
    // Unlike printing, this returns while the preview is still open, so the test can drive it with
    // messages.
    pane->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    HWND preview = platform::fw::PreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(::GetParent(preview), main->m_hWnd);
    EXPECT_EQ(PreviewStatus(preview), "Page 1 of 3");

    ::SendMessage(preview, WM_COMMAND, platform::fw::kPreviewPages, 0);
    ::RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // OnPrint is called when the preview paints, not when it opens. The list is exactly 1 and 2
    // because the redraw above is the first painting.
    EXPECT_EQ(pane->printed, (std::vector<UINT>{1, 2}));
    auto picture = platform::display::Compose(preview);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("print_preview.png")));

    ::SendMessage(preview, WM_COMMAND, platform::fw::kPreviewNext, 0);
    // With two pages shown, paging moves by two: from 1 to 3, and back from 3 to 1. Page 3 is the
    // last, so Next is disabled.
    EXPECT_EQ(PreviewStatus(preview), "Page 3 of 3");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(preview, platform::fw::kPreviewNext)));
    ::SendMessage(preview, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(PreviewStatus(preview), "Page 1 of 3");
    ::SendMessage(preview, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(PreviewStatus(preview), "Page 3 of 3");

    ::SendMessage(preview, WM_COMMAND, platform::fw::kPreviewPrint, 0);
    EXPECT_EQ(platform::fw::PreviewWindow(), nullptr);
    EXPECT_EQ(pane->calls, (std::vector<std::string>{"begin", "end preview"}));
    // The print command reaches the main frame through the message queue after the preview has
    // closed, so messages have to be pumped until the count changes.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return main->prints == 1; }, 5000));
    EXPECT_EQ(FilesPrinted(), 0u);

    // A window of the frame's that is open when the preview starts (the sheet
    // that asked for it) stays behind the preview.
    CWnd sheet;
    ASSERT_TRUE(sheet.CreateEx(0, nullptr, "Sheet", WS_POPUP | WS_VISIBLE, CRect(200, 150, 600, 450), main, 0));
    pane->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(platform::fw::PreviewWindow(), nullptr);
    // The sheet covers 200 to 600 across and 150 to 450 down, so this point is its centre. A hit
    // on the preview or one of its children shows that the preview lies on top.
    const HWND atSheet = ::WindowFromPoint(POINT{400, 300});
    EXPECT_TRUE(atSheet == platform::fw::PreviewWindow() || ::IsChild(platform::fw::PreviewWindow(), atSheet))
        << "the preview is under the sheet";
    // Alt and a button's letter press it: Alt+P prints from the preview.
    ::SendMessage(platform::fw::PreviewWindow(), WM_SYSCHAR, 'p', 1L << 29);
    EXPECT_EQ(platform::fw::PreviewWindow(), nullptr);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return main->prints == 2; }, 5000));
    sheet.DestroyWindow();

    // Esc ends a preview too, and so does the frame's preview-close command.
    pane->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(platform::fw::PreviewWindow(), nullptr);
    ::SendMessage(platform::fw::PreviewWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(platform::fw::PreviewWindow(), nullptr);
    pane->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(platform::fw::PreviewWindow(), nullptr);
    // Sent to the frame, not to the preview, so the frame has to pass it on to the preview that is
    // open over it.
    main->SendMessage(WM_COMMAND, platform::fw::kPreviewClose);
    EXPECT_EQ(platform::fw::PreviewWindow(), nullptr);
    // Four previews were opened, ended by Print, Alt+P, Esc and the close command. Each must give
    // one begin and one end, with none skipped or doubled.
    EXPECT_EQ(pane->calls, (std::vector<std::string>{"begin", "end preview", "begin", "end preview", "begin",
                                                      "end preview", "begin", "end preview"}));
    // The pane is a child of this frame, so its window goes with it. The fixture's own view is
    // separate and is destroyed in TearDown.
    main->DestroyWindow();
    platform::display::Stop();
}

}  // namespace
