/*
 * Turns a device mode into a page size and offsets in printer dots, in a fixed order: named paper,
 * custom size, orientation, then the default offset.
 */
#include "platform/print/PageGeometry.h"

#include <cmath>
#include <utility>

namespace platform::print {
namespace {

// An inch has 254 tenths of a millimetre, so A4's 2100 gives 4960.6 and rounds to 4961 dots.
int TenthsMmToDots(int tenths) { return static_cast<int>(std::lround(tenths * kPrinterDpi / 254.0)); }

}  // namespace

PageGeometry GeometryFor(const DEVMODE* mode) {
    PageGeometry g;
    int widthTenths = 2100, heightTenths = 2970;  // A4
    short paper = DMPAPER_A4;
    if (mode && (mode->dmFields & DM_PAPERSIZE)) paper = mode->dmPaperSize;
    if (paper == DMPAPER_LETTER) {
        g.width = kPrinterDpi * 17 / 2;
        g.height = kPrinterDpi * 11;
    } else if (paper == DMPAPER_LEGAL) {
        g.width = kPrinterDpi * 17 / 2;
        g.height = kPrinterDpi * 14;
    } else {
        g.width = TenthsMmToDots(widthTenths);
        g.height = TenthsMmToDots(heightTenths);
    }
    if (mode && (mode->dmFields & DM_PAPERWIDTH) && (mode->dmFields & DM_PAPERLENGTH) && mode->dmPaperWidth > 0 &&
        mode->dmPaperLength > 0) {
        g.width = TenthsMmToDots(mode->dmPaperWidth);
        g.height = TenthsMmToDots(mode->dmPaperLength);
    }
    // The swap follows both size steps so that it turns custom paper too: letter, 5100 by 6600,
    // becomes 6600 by 5100.
    if (mode && (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(g.width, g.height);
    g.offsetX = g.offsetY = kPrinterDpi / 6;
    return g;
}

}  // namespace platform::print
