// The paged print view on "PDF Files": pages down and across with their
// headers and footers, the heading lines, the print dialog's Cancel, and a
// preview whose Print gives the same pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/GdiObjects.h"
#include "printing/CPrintView.h"
#include "printing/tests/PdfFolder.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

// The main frame's print command as the terminal's: the lines a preview kept
// print with the headings it took.
class CPrintMain : public CFrameWnd {
public:
    CPrintView* view = nullptr;

protected:
    afx_msg void OnFilePrint() {
        view->SetUseHeadings(0);
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPrintMain, CFrameWnd)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class PrintViewTest : public printtest::PdfFolderTest {
protected:
    void SetUp() override {
        PdfFolderTest::SetUp();
        platform::controls::SetControlServices(&services);
        platform::controls::RegisterControls();
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(800, 600);
        platform::fw::CommonDialogService::Instance().Clear();
        main = new CPrintMain;
        ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        view = new CPrintView;
        ASSERT_TRUE(view->CreatePrintWindow(main));
        main->view = view;
    }
    void TearDown() override {
        main->DestroyWindow();
        platform::fw::CommonDialogService::Instance().Clear();
        platform::controls::SetControlServices(nullptr);
        PdfFolderTest::TearDown();
    }
    void Fill(const std::string& title, const std::string& footer, const std::string& heading,
              const std::vector<std::string>& lines) {
        view->m_lines = {title, footer, heading};
        view->m_lines.insert(view->m_lines.end(), lines.begin(), lines.end());
    }
    static std::vector<std::string> Numbered(int count) {
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i) lines.push_back("ROW " + std::to_string(1000 + i));
        return lines;
    }
    void AnswerPrintDialog() {
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.printer = platform::print::kFilePrinterName;
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
    }

    platform::controls::MemoryServices services;
    CPrintMain* main = nullptr;
    CPrintView* view = nullptr;
};

TEST_F(PrintViewTest, LinesRunDownPagesWithContinuedAndTheFooterOnTheLast) {
    Fill("Order Book", "End of Order Book", "Order No   Qty", Numbered(200));
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    EXPECT_FALSE(view->IsPrinting());
    EXPECT_TRUE(view->m_lines.empty());  // a print leaves no lines
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    // The file is named for the report; the window keeps its own name.
    EXPECT_TRUE(pdfs[0].ends_with("-Order Book.pdf")) << pdfs[0];
    std::string windowName;
    view->GetWindowText(windowName);
    EXPECT_EQ(windowName, "AnyWindowName");
    const int pages = Pages(pdfs[0]);
    const std::string first = Text(pdfs[0], 1);
    const int perPage = Count(first, "ROW ");
    ASSERT_GT(perPage, 10);
    EXPECT_EQ(pages, (200 + perPage - 1) / perPage);
    ASSERT_GE(pages, 3);
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        const std::string page = Text(pdfs[0], p);
        all += page;
        EXPECT_NE(page.find("Order Book"), std::string::npos) << p;
        EXPECT_NE(page.find("Order No   Qty"), std::string::npos) << p;
        EXPECT_NE(page.find("PageNo:=" + std::to_string(p)), std::string::npos) << p;
        EXPECT_NE(page.find(std::to_string(p) + " of " + std::to_string(pages)), std::string::npos) << p;
        EXPECT_EQ(page.find("Continued") != std::string::npos, p < pages) << p;
        EXPECT_EQ(page.find("End of Order Book") != std::string::npos, p == pages) << p;
    }
    // Every line once, in order.
    size_t at = 0;
    for (const std::string& line : Numbered(200)) {
        const size_t found = all.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
    }
    EXPECT_EQ(Count(all, "ROW "), 200);
}

TEST_F(PrintViewTest, AWideFirstLineSpreadsEveryLineAcrossPageColumns) {
    auto wide = [](char a, char b, char c) {
        return std::string(100, a) + std::string(100, b) + std::string(50, c);
    };
    std::vector<std::string> lines{wide('a', 'b', 'c')};
    for (int i = 0; i < 9; ++i) lines.push_back(wide('d', 'e', 'f'));
    lines.push_back(std::string(400, 'z'));  // longer than the first: cut at the page edge
    Fill("Trades", "", wide('h', 'i', 'j'), lines);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    const int pages = Pages(pdfs[0]);
    ASSERT_GE(pages, 3);
    // Page 1 starts every line at its first character; the last column holds its tail.
    const std::string one = Text(pdfs[0], 1), last = Text(pdfs[0], pages);
    EXPECT_NE(one.find("aaaaaaaaaa"), std::string::npos);
    EXPECT_NE(one.find("hhhhhhhhhh"), std::string::npos);
    EXPECT_EQ(one.find("cccccccccc"), std::string::npos);
    EXPECT_NE(last.find("cccccccccc"), std::string::npos);
    EXPECT_NE(last.find("jjjjjjjjjj"), std::string::npos);
    EXPECT_EQ(last.find("aaaaaaaaaa"), std::string::npos);
    // The longer line gives no fourth column: its third holds no more than a page's width.
    const size_t z = last.find('z');
    ASSERT_NE(z, std::string::npos);
    EXPECT_LT(last.find_first_not_of('z', z) - z, 150u);
    EXPECT_EQ(pages, 3);  // A4 portrait holds about a hundred characters a line
}

// The listing font sizes the print font of the lines given with it: the
// session's report font (36 by 22) prints as the view's own, a narrower one
// puts a first line a little wider than the page on one page across, and
// the next lines given without a font print at the view's own size again.
TEST_F(PrintViewTest, TheListingFontSizesThePrintOfItsOwnLines) {
    // About 108 characters hold an A4 portrait line at 22 dots of 300: 115 spill over.
    const std::vector<std::string> lines{std::string(114, 'a') + "Z", "ROW 1001"};
    CFont report, narrow, screen;
    ASSERT_TRUE(report.CreateFont(36, 22, 0, 0, 500, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, FF_MODERN | FIXED_PITCH, ""));
    ASSERT_TRUE(narrow.CreateFont(36, 20, 0, 0, 500, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, FF_MODERN | FIXED_PITCH, ""));
    // A font without a width (the screen's kind) gives no size of its own.
    ASSERT_TRUE(screen.CreateFont(12, 0, 0, 0, 500, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, FF_SWISS, "Verdana"));
    struct Case {
        const char* name;
        CFont* font;
        int pages;
    };
    const Case cases[] = {{"none", nullptr, 2}, {"report", &report, 2}, {"narrow", &narrow, 1},
                          {"none after narrow", nullptr, 2}, {"screen", &screen, 2}};
    size_t printed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill("Wide", "End", "Heading", lines);
        if (c.font) view->SetListingFont(static_cast<HFONT>(c.font->GetSafeHandle()));
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        const auto pdfs = Pdfs();
        ASSERT_EQ(pdfs.size(), ++printed);
        EXPECT_EQ(Pages(pdfs.back()), c.pages);
        const std::string first = Text(pdfs.back(), 1);
        EXPECT_EQ(first.find('Z') != std::string::npos, c.pages == 1) << first;
    }
}

TEST_F(PrintViewTest, TwoLinesAreDataAndKeepThePreviousHeadings) {
    Fill("Net Position", "End", "Symbol", {"USDINR 100"});
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    view->m_lines = {"EURINR 5", "GBPINR 7"};
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 2u);
    const std::string second = Text(pdfs[1]);
    EXPECT_NE(second.find("EURINR 5"), std::string::npos) << second;
    EXPECT_NE(second.find("GBPINR 7"), std::string::npos) << second;
    EXPECT_NE(second.find("Net Position"), std::string::npos) << second;
}

TEST_F(PrintViewTest, CancelledDialogAndHeadingsAloneLeaveNothingToPrint) {
    Fill("Order Book", "End", "Heading", Numbered(5));
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);  // nothing scripted: the dialog is cancelled
    EXPECT_TRUE(view->m_lines.empty());
    EXPECT_FALSE(view->IsPrinting());
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);  // the lines are gone
    Fill("Order Book", "End", "Heading", {});
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);  // headings alone: no preview
    EXPECT_EQ(platform::fw::PreviewWindow(), nullptr);
    EXPECT_FALSE(view->IsPrinting());
    EXPECT_TRUE(Pdfs().empty());
}

TEST_F(PrintViewTest, APrinterThatFailsLeavesTheViewIdle) {
    Fill("Order Book", "End", "Heading", Numbered(5));
    platform::fw::CommonDialogAnswer answer;
    answer.ok = true;
    answer.printer = "Gone Printer";
    platform::fw::CommonDialogService::Instance().PushAnswer(answer);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_FALSE(view->IsPrinting());  // the next window may print
    EXPECT_TRUE(view->m_lines.empty());
    EXPECT_FALSE(platform::MessageBoxService::Instance().Texts().empty());
    Fill("Order Book", "End", "Heading", Numbered(5));
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    EXPECT_EQ(Pdfs().size(), 1u);
}

TEST_F(PrintViewTest, PreviewThenPrintGivesThePreviewedPages) {
    // A first line that holds one page across at the narrow listing font alone.
    std::vector<std::string> lines{std::string(114, 'a') + "Z"};
    for (const std::string& line : Numbered(120)) lines.push_back(line);
    Fill("  Market Watch ", "End of Market Watch", "Contract      Bid      Ask", lines);
    CFont narrow;
    ASSERT_TRUE(narrow.CreateFont(36, 20, 0, 0, 500, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, FF_MODERN | FIXED_PITCH, ""));
    view->SetListingFont(static_cast<HFONT>(narrow.GetSafeHandle()));
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    HWND preview = platform::fw::PreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(view->IsPrinting());
    EXPECT_TRUE(view->IsPreviewing());
    char status[64] = {};
    ::GetDlgItemText(preview, platform::fw::kPreviewStatus, status, sizeof status);
    const std::string shown = status;  // "Page 1 of N"
    ::RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    auto picture = platform::display::Compose(preview);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("print_view_preview.png")));

    AnswerPrintDialog();
    ::SendMessage(preview, WM_COMMAND, platform::fw::kPreviewPrint, 0);
    EXPECT_EQ(platform::fw::PreviewWindow(), nullptr);
    testsupport::PumpPending();  // the frame's print command
    EXPECT_FALSE(view->IsPrinting());
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(shown, "Page 1 of " + std::to_string(Pages(pdfs[0])));
    EXPECT_TRUE(pdfs[0].ends_with("-Market Watch.pdf")) << pdfs[0];  // the title the preview took
    const std::string text = Text(pdfs[0], 1);
    EXPECT_NE(text.find("Market Watch"), std::string::npos) << text;
    EXPECT_NE(text.find("Contract"), std::string::npos) << text;  // the heading the preview took
    EXPECT_NE(text.find("ROW 1001"), std::string::npos) << text;
    EXPECT_NE(text.find('Z'), std::string::npos) << "printed at the preview's font: " << text;
    EXPECT_NE(Text(pdfs[0]).find("End of Market Watch"), std::string::npos);
}

}  // namespace
