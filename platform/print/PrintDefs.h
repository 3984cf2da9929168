// The printing vocabulary the callers use: device modes, paper and orientation
// codes, printer states.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"
#include "platform/gfx/GdiDefs.h"

constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A4 = 9;

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;

// What a printer context is made for. A field counts when its DM_ bit is set;
// the paper length and width are in tenths of a millimetre and, when both are
// set, give a paper of their own in place of dmPaperSize.
struct DEVMODE {
    char dmDeviceName[32] = {};
    DWORD dmFields = 0;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = DMPAPER_A4;
    short dmPaperLength = 0;
    short dmPaperWidth = 0;
    short dmCopies = 1;
};
using LPDEVMODE = DEVMODE*;

namespace platform::print {

// The resolution every printer context has, in dots per inch.
constexpr int kPrinterDpi = 600;

enum class PrinterKind { File, Ipp, Cups };
enum class PrinterState { Ready, Stopped, NotAccepting };

struct PrinterInfo {
    std::string name;
    PrinterKind kind = PrinterKind::File;
    PrinterState state = PrinterState::Ready;
    std::string uri;     // IPP and CUPS printers
    std::string folder;  // file printers
    bool raw = false;    // listed in RawPrinters: raw jobs go to it unchanged
};

// "Ready", "Stopped", "Not accepting jobs".
const char* StateText(PrinterState state);

}  // namespace platform::print
