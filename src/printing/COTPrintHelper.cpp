/*
 * Reaches the printer in two separate ways: a device context held in printerDC, on which text is
 * drawn with fonts, and raw spooler jobs that open and close the printer within one call. Both
 * take the device from the profile's "device" entry and fall back to the system's default printer
 * when it names none. For the context, CreatePrinterDC comes first, since the document, page and
 * text calls do nothing without it; it also sets the metric fields. Raw jobs use neither the
 * context nor the metrics.
 */
#include "printing/COTPrintHelper.h"

#include <cstring>

#include "platform/gfx/GdiObjects.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/Printers.h"
#include "platform/print/RawSpooler.h"

namespace {

// The entry is read whole: a long device, driver or port is never cut short
// into another printer's name.
constexpr DWORD kDeviceEntrySize = 4096;

std::string ReadDeviceEntry() {
    std::vector<char> buffer(kDeviceEntrySize, '\0');
    ::GetProfileString("windows", "device", "", buffer.data(), kDeviceEntrySize);
    return buffer.data();
}

// The printer of a raw job: the entry's device name; a profile without one
// means the system's default printer.
std::string RawPrinterName() {
    const std::string entry = ReadDeviceEntry();
    // With no comma, find returns npos and substr keeps the whole entry as the name.
    const std::string name = entry.substr(0, entry.find(','));
    return name.empty() ? platform::print::DefaultPrinterName() : name;
}

// Holds a spooler handle for one raw job and closes it on every return path. The handle starts
// null, and callers test Get() before using it.
class OpenedPrinter {
public:
    explicit OpenedPrinter(const std::string& name) { ::OpenPrinter(name.c_str(), &handle_, nullptr); }
    ~OpenedPrinter() {
        if (handle_) ::ClosePrinter(handle_);
    }
    OpenedPrinter(const OpenedPrinter&) = delete;
    OpenedPrinter& operator=(const OpenedPrinter&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

bool StartRawDocument(HANDLE printer, const std::string& name) {
    DOC_INFO_1 doc;
    doc.pDocName = name.c_str();
    return ::StartDocPrinter(printer, 1, reinterpret_cast<const BYTE*>(&doc)) != 0;
}

bool Write(HANDLE printer, const void* data, size_t count) {
    // An empty line is a success with nothing to send, so it does not fail the job.
    if (count == 0) return true;
    DWORD written = 0;
    // A short write counts as a failure even when the call itself succeeds.
    return ::WritePrinter(printer, data, static_cast<DWORD>(count), &written) && written == count;
}

}  // namespace

PRINTER_PROFILE ParsePrinterProfile(const std::string& entry, const char* port) {
    PRINTER_PROFILE p;
    std::vector<std::string> fields;
    size_t start = 0;
    // Pushes at least one field, even for an empty entry, so fields[0] exists.
    // "Office,winspool,Ne01:" gives device "Office", driver "winspool" and port "Ne01:". A
    // non-null port wins even when it is empty.
    for (;;) {
        const size_t comma = entry.find(',', start);
        fields.push_back(entry.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    p.device = fields[0];
    if (fields.size() > 1) p.driver = fields[1];
    if (port)
        p.port = port;
    else if (fields.size() > 2)
        p.port = fields[2];
    return p;
}

bool ComputePrinterMetrics(POINT page, POINT offset, const TEXTMETRIC& tm, PRINTER_METRICS& out) {
    const int32_t line = tm.tmHeight + tm.tmExternalLeading;
    if (tm.tmMaxCharWidth <= 0 || line <= 0) return false;
    // The offset is taken off both sides. With a page of 2480 by 3508, offset 60 by 50, character
    // width 30, height 40 and leading 2, the line is 42. Then width is 2360 and height 3408,
    // giving lineHeight 35, 78 characters per line and 81 + 10 = 91 lines per page.
    const int32_t width = page.x - 2 * offset.x;
    const int32_t height = page.y - 2 * offset.y;
    out.lineHeight = line - 7;
    out.charWidth = tm.tmMaxCharWidth;
    out.charsPerLine = width / tm.tmMaxCharWidth;
    out.linesPerPage = height / line + 10;
    return true;
}

COTPrintHelper::~COTPrintHelper() { DeletePrinterDC(); }

int COTPrintHelper::CreatePrinterDC(const char* port) {
    const PRINTER_PROFILE profile = ParsePrinterProfile(ReadDeviceEntry(), port);
    // An earlier context is released first, so a failed call never leaves the old one in use.
    DeletePrinterDC();
    const std::string device = profile.device.empty() ? platform::print::DefaultPrinterName() : profile.device;
    auto dc = std::make_unique<CDC>();
    if (!platform::print::CreatePrinterDC(*dc, device.c_str(), nullptr)) return 0;
    printerDC = std::move(dc);
    POINT page{}, offset{};
    printerDC->Escape(GETPHYSPAGESIZE, 0, nullptr, &page);
    printerDC->Escape(GETPRINTINGOFFSET, 0, nullptr, &offset);
    TEXTMETRIC tm{};
    if (!printerDC->GetTextMetrics(&tm)) return 0;
    // The fields are set only once all metrics are known; on failure they keep their former
    // values.
    PRINTER_METRICS m;
    if (!ComputePrinterMetrics(page, offset, tm, m)) return 0;
    charWidth = m.charWidth;
    lineHeight = m.lineHeight;
    charsPerLine = m.charsPerLine;
    linesPerPage = m.linesPerPage;
    return 1;
}

int COTPrintHelper::StartDocument(const std::string& name) {
    if (!printerDC) return 0;
    return printerDC->StartDoc(name.c_str()) == -1 ? 0 : 1;
}

// Passes on the raw StartPage result, so callers test for more than 0, as PrintLabelledSlip does.
int COTPrintHelper::StartPrintPage() { return printerDC ? printerDC->StartPage() : 0; }

int COTPrintHelper::EndPrintPage() {
    if (!printerDC) return 0;
    return printerDC->EndPage() < 0 ? 0 : 1;
}

int COTPrintHelper::EndDocument() {
    if (!printerDC) return 0;
    return printerDC->EndDoc() < 0 ? 0 : 1;
}

void COTPrintHelper::DeletePrinterDC() {
    if (!printerDC) return;
    printerDC->DeleteDC();
    printerDC.reset();
}

int COTPrintHelper::GetPrinterTextMetrics(TEXTMETRIC* tm) {
    if (!printerDC || !tm) return 0;
    return printerDC->GetTextMetrics(tm) ? 1 : 0;
}

void COTPrintHelper::TextOutWithFont(int32_t x, int32_t y, const std::string& text, CFont* font) {
    if (!printerDC) return;
    // The former font is selected again after the text, so the caller's font is not left in the
    // context when the caller destroys it. A null font draws with the one already selected.
    CFont* previous = font ? printerDC->SelectObject(font) : nullptr;
    printerDC->TextOut(x, y, text);
    if (previous) printerDC->SelectObject(previous);
}

// No purge before the job: the jobs still waiting may be earlier slips of a
// burst, or another user's, and each must print.
int COTPrintHelper::PrintRawLines(const std::vector<std::string>& lines) {
    OpenedPrinter printer(RawPrinterName());
    if (!printer.Get() || lines.empty()) return 0;
    if (!StartRawDocument(printer.Get(), lines.front())) return 0;
    bool written = true;
    // Write stands before "&& written" so that a failed line does not stop the later ones; the
    // result still remembers the failure.
    for (const std::string& line : lines) written = Write(printer.Get(), line.data(), line.size()) && written;
    ::EndDocPrinter(printer.Get());
    return written ? 1 : 0;
}

int COTPrintHelper::PrintRawBuffer(const std::vector<std::string>& lines, int16_t copies, int32_t size,
                                   const uint8_t* bytes) {
    OpenedPrinter printer(RawPrinterName());
    if (!printer.Get() || lines.empty()) return 0;
    const std::string name = lines.front().substr(0, 4);
    // A null block or a size of 0 or less becomes a count of 0: the documents are still made, but
    // nothing is written into them.
    const size_t count = bytes && size > 0 ? static_cast<size_t>(size) : 0;
    for (int copy = 1; copy <= copies; ++copy) {
        if (!StartRawDocument(printer.Get(), name)) return 0;
        bool written = true;
        // Only the number of lines counts here, not their text. Three lines and copies 2 give two
        // documents, each with the block written twice.
        for (size_t i = 1; i < lines.size(); ++i) written = Write(printer.Get(), bytes, count) && written;
        ::EndDocPrinter(printer.Get());
        if (!written) return 0;
    }
    return 1;
}
