// A figure on a printer's page: drawn through a printer context of "PDF
// Files", scaled by the printer's resolution, read back with the poppler tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/chart/Figure.h"
#include "platform/chart/StudyPanes.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/Spooler.h"
#include "platform/print/tests/PdfTools.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

namespace {

using namespace platform::chart;

TEST(ChartPrint, AFigureOnThePdfPrinterIsOnePageWithItsLegendTexts) {
    testsupport::TempFolder folder("chartprint");
    // The settings and the printed files stay in the test's own folder.
    setenv("XDG_CONFIG_HOME", (folder.path + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder.path + "/data").c_str(), 1);
    // CUPS clients take their server from this variable. Port 1 on the machine itself keeps the
    // test away from any real print queues.
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    const std::string printed = folder.path + "/printed";
    // Comes after the variables above, so that the setting is kept under the test's folder and not
    // in the user's own configuration.
    platform::print::SetPrintSetting("PrintFolder", printed);

    Figure f(778);
    f.SetBackground(0xADC8FA, 0x000001, true);
    Series close;
    for (int i = 0; i < 60; ++i) close.push_back(82 + 2 * std::sin(i / 9.0));
    Pane& main = f.AddPane(252);
    main.AddLine(close, 0x000040, "Closing Price");
    main.AddLine(SimpleAverage(close, 10), 0x663300, "SMA (10)");
    RsiPaneStyle rsi;
    rsi.legend = "RSI (14)";
    AddRsiPane(f, 116, close, 14, rsi);

    DEVMODE mode;
    // Only the DEVMODE members flagged here count; paper size and orientation would be ignored
    // without their bits.
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode.dmPaperSize = DMPAPER_A4;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    HDC hdc = CreateDC(nullptr, "PDF Files", nullptr, &mode);
    ASSERT_NE(hdc, nullptr);
    CDC* dc = CDC::FromHandle(hdc);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 600);
    DOCINFO info;
    info.lpszDocName = "Security chart";
    // Document and page must be open before anything is drawn, and are closed in the reverse
    // order. Each of these calls returns a positive number on success.
    ASSERT_GT(StartDoc(hdc, &info), 0);
    ASSERT_GT(StartPage(hdc), 0);
    EXPECT_TRUE(f.Render(*dc, POINT{300, 300}));
    ASSERT_GT(EndPage(hdc), 0);
    ASSERT_GT(EndDoc(hdc), 0);
    // dc is only a wrapper around hdc and does not own it, so the handle is deleted here and dc is
    // not used afterwards.
    DeleteDC(hdc);

    // The file may still be in the making after EndDoc, so the folder is read only once the jobs
    // are done.
    ASSERT_TRUE(platform::print::WaitForJobs());
    const auto files = printtest::FilesIn(printed);
    ASSERT_EQ(files.size(), 1u);
    const std::string pdf = printed + "/" + files[0];
    const std::string pdfInfo = printtest::Capture({"pdfinfo", pdf});
    const size_t pages = pdfInfo.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << pdfInfo;
    // "Pages:" has 6 characters, so atoi starts right behind it and skips the blanks before the
    // number.
    EXPECT_EQ(std::atoi(pdfInfo.c_str() + pages + 6), 1) << pdfInfo;
    // The final dash sends the text to standard output, where Capture picks it up.
    const std::string text = printtest::Capture({"pdftotext", "-layout", pdf, "-"});
    // Kept for people to look at, next to the test's pictures.
    std::filesystem::copy_file(pdf, testsupport::OutputPath("chart_print.pdf"), std::filesystem::copy_options::overwrite_existing);
    // Finding the legends shows that they reached the page as text and not merely as part of a
    // picture.
    for (const char* legend : {"Closing Price", "SMA (10)", "RSI (14)"})
        EXPECT_NE(text.find(legend), std::string::npos) << legend << " in:\n" << text;
}

}  // namespace
