#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/GdiCalls.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/Printers.h"
#include "platform/registry/Registry.h"
#include "test-support/TempFolder.h"

namespace {

using namespace platform::print;

// Each test has a registry and a data folder of its own.
class PrinterDcTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetRegistryFolder(folder_.path + "/config");
        setenv("XDG_DATA_HOME", (folder_.path + "/data").c_str(), 1);
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // never the machine's scheduler
    }
    testsupport::TempFolder folder_{"printdc"};
};

TEST_F(PrinterDcTest, DefaultPrinterIsTheFilePrinterUntilOneIsStoredAndAStoredNameIsKept) {
    EXPECT_EQ(DefaultPrinterName(), "PDF Files");
    char name[64];
    DWORD size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinter(name, &size));
    EXPECT_STREQ(name, "PDF Files");

    EXPECT_FALSE(SetDefaultPrinter("Nowhere"));
    EXPECT_EQ(LastPrintError(), "The printer \"Nowhere\" is not known to this system.");

    // A profile entry naming a printer that has gone stays; calls on it fail.
    ASSERT_TRUE(WriteProfileString("windows", "device", "Gone Printer,drv,port1"));
    char device[80];
    GetProfileString("Windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Gone Printer,drv,port1");
    EXPECT_EQ(DefaultPrinterName(), "Gone Printer");
    EXPECT_EQ(CreateDC(nullptr, "Gone Printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(LastPrintError(), "The printer \"Gone Printer\" is not known to this system.");

    // Without commas the entry is a device name.
    ASSERT_TRUE(WriteProfileString("windows", "device", "PDF Files"));
    EXPECT_EQ(DefaultPrinterName(), "PDF Files");
    EXPECT_EQ(CreateDC(nullptr, "", nullptr, nullptr), nullptr);
}

// The printer helper's figures: a 4800 x 6600 page, offsets 100, the default font.
TEST_F(PrinterDcTest, PageAndDefaultFontGiveTheHelpersCharacterAndLineMetrics) {
    DEVMODE mode;
    mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
    mode.dmPaperWidth = 2032;   // 8 inches
    mode.dmPaperLength = 2794;  // 11 inches
    HDC dc = CreateDC("", "PDF Files", nullptr, &mode);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    POINT page{}, offset{};
    ASSERT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &page), 0);
    ASSERT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    EXPECT_EQ(page.x, 4800);
    EXPECT_EQ(page.y, 6600);
    EXPECT_EQ(offset.x, 100);
    EXPECT_EQ(offset.y, 100);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 100);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmMaxCharWidth, 60);
    EXPECT_EQ(tm.tmAveCharWidth, 60);
    EXPECT_EQ(tm.tmDigitizedAspectY, 600);

    const int printableW = page.x - 2 * offset.x, printableH = page.y - 2 * offset.y;
    EXPECT_EQ(tm.tmMaxCharWidth, 60);
    EXPECT_EQ(tm.tmHeight + tm.tmExternalLeading - 7, 93);
    EXPECT_EQ(printableW / tm.tmMaxCharWidth, 76);
    EXPECT_EQ(printableH / (tm.tmHeight + tm.tmExternalLeading) + 10, 74);

    // Extents as drawn: ten characters of the 10-cpi font are one inch.
    SIZE ten{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, "0123456789", 10, &ten));
    EXPECT_EQ(ten.cx, 600);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PrinterDcTest, A4CapsInBothOrientations) {
    struct Case {
        short orientation;
        int width, height;
    } cases[] = {{DMORIENT_PORTRAIT, 4961, 7016}, {DMORIENT_LANDSCAPE, 7016, 4961}};
    for (const auto& c : cases) {
        DEVMODE mode;
        mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        mode.dmPaperSize = DMPAPER_A4;
        mode.dmOrientation = c.orientation;
        CDC dc;
        ASSERT_TRUE(CreatePrinterDC(dc, "PDF Files", &mode));
        SCOPED_TRACE(c.orientation);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), c.width);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), c.height);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), c.width - 200);
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), c.height - 200);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 100);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), (c.width - 200) * 254 / 6000);
        EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), (c.height - 200) * 254 / 6000);
        EXPECT_TRUE(dc.IsPrinting());
    }
}

TEST_F(PrinterDcTest, FontsOnThePrinterFollowTheirHeightWidthAndWeight) {
    CDC dc;
    ASSERT_TRUE(CreatePrinterDC(dc, "PDF Files", nullptr));
    auto metrics = [&](LONG height, LONG width, LONG weight) {
        CFont font;
        font.CreateFont(height, width, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN, "");
        CFont* old = dc.SelectObject(&font);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        return tm;
    };
    // Negative: the em; Liberation Mono is 0.6 em wide.
    EXPECT_EQ(metrics(-200, 0, FW_NORMAL).tmAveCharWidth, 120);
    // Positive: the cell.
    EXPECT_EQ(metrics(150, 0, FW_NORMAL).tmHeight, 150);
    EXPECT_EQ(metrics(0, 30, FW_NORMAL).tmAveCharWidth, 30);
    EXPECT_EQ(metrics(0, 0, FW_SEMIBOLD).tmWeight, FW_SEMIBOLD);
}

}  // namespace
