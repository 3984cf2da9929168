// Printer device contexts: a CDC that draws the pages of a document for a
// printer, as the screen contexts draw, with the printer's page and resolution.
#pragma once

#include "platform/gfx/CDC.h"
#include "platform/print/PrintDefs.h"

// A context on the printer named device (the driver is not needed; the port is
// ignored, so a path given there is never written). Null when the printer is
// not known: LastPrintError() says why. DeleteDC(hdc) ends it.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* mode);

namespace platform::print {

// The same, attached to a CDC the caller owns (false and no target when the
// printer is not known).
bool CreatePrinterDC(CDC& dc, const char* device, const DEVMODE* mode);

}  // namespace platform::print
