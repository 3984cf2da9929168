/*
 * Builds a printer context by joining a known printer, the page its device mode asks for and a
 * PrintTarget, then attaching that target to a CDC. CreateDC wraps this for callers that want a
 * handle. Failures are reported through ReportPrintFailure before the call returns, and the CDC is
 * touched only once everything else has succeeded.
 */
#include "platform/print/PrinterDC.h"

#include <memory>

#include "platform/gfx/GdiCalls.h"
#include "platform/print/Cups.h"
#include "platform/print/Printers.h"
#include "platform/print/PrintTarget.h"

namespace platform::print {

bool CreatePrinterDC(CDC& dc, const char* device, const DEVMODE* mode) {
    const std::string name = device ? device : "";
    if (name.empty()) {
        ReportPrintFailure("No printer is available.");
        return false;
    }
    std::optional<PrinterInfo> printer = FindPrinter(name);
    if (!printer) {
        ReportPrintFailure("The printer \"" + name + "\" is not known to this system.");
        return false;
    }
    const int copies = mode && (mode->dmFields & DM_COPIES) ? mode->dmCopies : 1;
    PageGeometry geometry = GeometryFor(mode);
    if (printer->kind != PrinterKind::File) {
        // The printer's own margins for the paper, when it gives them.
        const bool custom = mode && (mode->dmFields & DM_PAPERWIDTH) && (mode->dmFields & DM_PAPERLENGTH);
        const short paper = mode && (mode->dmFields & DM_PAPERSIZE) ? mode->dmPaperSize : DMPAPER_A4;
        const char* media = paper == DMPAPER_LETTER  ? "na_letter_8.5x11in"
                            : paper == DMPAPER_LEGAL ? "na_legal_8.5x14in"
                                                     : "iso_a4_210x297mm";
        // Custom paper has no media name to ask for, so it keeps the default offsets, as does a
        // printer that gives none.
        int x = 0, y = 0;
        if (!custom && CupsPrintingOffset(*printer, media, x, y)) {
            const bool landscape = mode && (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE;
            // The answer is for the portrait sheet, so landscape exchanges the two: 75 and 125
            // dots become an offsetX of 125 and an offsetY of 75.
            geometry.offsetX = landscape ? y : x;
            geometry.offsetY = landscape ? x : y;
        }
    }
    auto target = std::make_shared<PrintTarget>(std::move(*printer), geometry, copies);
    // Copied because target is moved away below.
    const PageGeometry page = target->Page();
    // Origin at the printable top left; nothing is drawn outside the printable area.
    platform::gfx::Region printable = platform::gfx::Region::FromRect(
        page.offsetX, page.offsetY, page.width - page.offsetX, page.height - page.offsetY);
    dc.AttachTarget(std::move(target), POINT{page.offsetX, page.offsetY}, &printable);
    return true;
}

}  // namespace platform::print

HDC CreateDC(LPCSTR, LPCSTR device, LPCSTR, const DEVMODE* mode) {
    auto dc = std::make_unique<CDC>();
    if (!platform::print::CreatePrinterDC(*dc, device, mode)) return nullptr;
    // AdoptDC takes over the CDC; on the failure path above, the unique_ptr deletes it.
    return AdoptDC(dc.release());
}
