// Raw spooler jobs: the caller's bytes to a printer. Queues named in the
// setting RawPrinters take them unchanged; every other printer gets them laid
// out as text pages by the text-to-page renderer.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/print/PrintDefs.h"

struct PRINTER_DEFAULTS {
    LPCSTR pDatatype = nullptr;
    DEVMODE* pDevMode = nullptr;
    DWORD DesiredAccess = 0;
};

struct DOC_INFO_1 {
    LPCSTR pDocName = nullptr;
    LPCSTR pOutputFile = nullptr;
    LPCSTR pDatatype = nullptr;
};

constexpr DWORD PRINTER_CONTROL_PAUSE = 1;
constexpr DWORD PRINTER_CONTROL_RESUME = 2;
constexpr DWORD PRINTER_CONTROL_PURGE = 3;

// FALSE (and LastPrintError) when the printer is not known.
BOOL OpenPrinter(LPCSTR name, HANDLE* printer, PRINTER_DEFAULTS* defaults);
BOOL ClosePrinter(HANDLE printer);
// Level 1 only; the job id, 0 on failure.
DWORD StartDocPrinter(HANDLE printer, DWORD level, const BYTE* docInfo);
BOOL StartPagePrinter(HANDLE printer);
BOOL EndPagePrinter(HANDLE printer);
BOOL WritePrinter(HANDLE printer, const void* data, DWORD count, DWORD* written);
BOOL EndDocPrinter(HANDLE printer);
// The purge deletes no job: the waiting jobs may be other users' (it answers TRUE).
BOOL SetPrinter(HANDLE printer, DWORD level, BYTE* info, DWORD command);
