// Output on the default printer: a printer device context that the slips and
// report pages draw text on, with the character and line metrics of its page,
// and raw spooler jobs that hand the caller's bytes to the printer unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/CDC.h"

class CFont;

// The default printer's profile entry "device": "device,driver,port".
struct PRINTER_PROFILE {
    std::string device;
    std::string driver;
    std::string port;
};
// Splits the entry at its commas; a port given by the caller replaces the third field.
PRINTER_PROFILE ParsePrinterProfile(const std::string& entry, const char* port);

// The slip metrics of a page: the printable size is the physical page less
// twice the printing offset.
struct PRINTER_METRICS {
    int32_t charWidth = 0;
    int32_t lineHeight = 0;
    int32_t charsPerLine = 0;
    int32_t linesPerPage = 0;
};
// False when the font gives no width or no line (the divisions would fail).
bool ComputePrinterMetrics(POINT page, POINT offset, const TEXTMETRIC& tm, PRINTER_METRICS& out);

class COTPrintHelper {
public:
    COTPrintHelper() = default;
    virtual ~COTPrintHelper();
    COTPrintHelper(const COTPrintHelper&) = delete;
    COTPrintHelper& operator=(const COTPrintHelper&) = delete;

    // 1 when the context exists and the metrics are set; port null: the profile's.
    int CreatePrinterDC(const char* port);
    int StartDocument(const std::string& name);
    int StartPrintPage();
    int EndPrintPage();
    int EndDocument();
    void DeletePrinterDC();
    int GetPrinterTextMetrics(TEXTMETRIC* tm);
    void TextOutWithFont(int32_t x, int32_t y, const std::string& text, CFont* font);

    // Raw jobs, independent of the context: every line written as it stands,
    // the document named by the first line.
    int PrintRawLines(const std::vector<std::string>& lines);
    // The block once per line after the first, in each of copies documents
    // named by the first four characters of the first line.
    int PrintRawBuffer(const std::vector<std::string>& lines, int16_t copies, int32_t size, const uint8_t* bytes);

    CDC* GetPrinterDC() const { return printerDC.get(); }

    int32_t charWidth = 0;
    int32_t lineHeight = 0;
    int32_t charsPerLine = 0;
    int32_t linesPerPage = 0;
    std::unique_ptr<CDC> printerDC;
};
