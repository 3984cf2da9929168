#include "platform/print/RawSpooler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/print/PrintSettings.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "platform/print/TextPages.h"
#include "platform/sys/SysFolders.h"

namespace platform::print {
namespace {

struct RawPrinter {
    PrinterInfo printer;
    DEVMODE mode;
    bool docOpen = false;
    std::string docName;
    std::string bytes;
};

struct RawTable {
    std::mutex mutex;
    std::map<HANDLE, RawPrinter> open;
    uintptr_t next = 0x5000;
};
RawTable& Table() {
    static auto* t = new RawTable;
    return *t;
}

std::string Printable(const char* name) {
    std::string out;
    for (const char* p = name ? name : ""; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F) out += *p;
    return out;
}

// The bytes unchanged, as a spool file for a raw queue.
bool SpoolRaw(const RawPrinter& p) {
    const std::string spool = SpoolFolder();
    if (!MakeNativeFolders(spool, 0700)) return false;
    SpoolJob job;
    job.id = NextJobId();
    job.name = p.docName;
    job.printer = p.printer;
    job.raw = true;
    job.spoolPath = spool + "/job-" + std::to_string(::getpid()) + "-" + std::to_string(job.id) + ".raw";
    int fd = ::open(job.spoolPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    int error = 0;
    while (done < p.bytes.size()) {
        ssize_t n = ::write(fd, p.bytes.data() + done, p.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    if (error) {
        ::unlink(job.spoolPath.c_str());
        ReportPrintFailure("Not enough disk space to print \"" + p.docName + "\" in " + spool + ": " +
                           std::strerror(error) + ".");
        return false;
    }
    QueueJob(std::move(job));
    return true;
}

// The bytes laid out as text pages on a printer context.
bool SpoolText(const RawPrinter& p) {
    const std::vector<TextPage> text = SplitTextPages(p.bytes);
    const TextLayout layout = ChooseTextLayout(text, &p.mode);
    DEVMODE mode = p.mode;
    mode.dmFields |= DM_ORIENTATION;
    mode.dmOrientation = layout.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    CDC dc;
    if (!CreatePrinterDC(dc, p.printer.name.c_str(), &mode)) return false;
    CFont font;
    font.CreateFont(0, static_cast<int>(std::lround(kPrinterDpi / layout.cpi)), 0, 0, FW_NORMAL, 0, 0, 0,
                    ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN, "");
    if (dc.StartDoc(p.docName.c_str()) <= 0) return false;
    const int lineStep = kPrinterDpi / 6;
    for (const TextPage& page : PrintedPages(text, layout)) {
        if (dc.StartPage() <= 0) return false;
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        for (size_t row = 0; row < page.size(); ++row)
            if (!page[row].empty()) dc.TextOut(0, static_cast<int>(row) * lineStep, page[row]);
        dc.SelectObject(old);
        if (dc.EndPage() <= 0) return false;
    }
    return dc.EndDoc() > 0;
}

}  // namespace
}  // namespace platform::print

using platform::print::RawPrinter;
using platform::print::Table;

BOOL OpenPrinter(LPCSTR name, HANDLE* printer, PRINTER_DEFAULTS* defaults) {
    if (!printer) return FALSE;
    *printer = nullptr;
    const std::string wanted = name ? name : "";
    auto found = platform::print::FindPrinter(wanted);
    if (!found) {
        platform::print::ReportPrintFailure(wanted.empty() ? "No printer is available."
                                                           : "The printer \"" + wanted +
                                                                 "\" is not known to this system.");
        return FALSE;
    }
    RawPrinter p;
    p.printer = *found;
    if (defaults && defaults->pDevMode) p.mode = *defaults->pDevMode;
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    HANDLE h = reinterpret_cast<HANDLE>(t.next);
    t.next += 0x10;
    t.open.emplace(h, std::move(p));
    *printer = h;
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    return t.open.erase(printer) ? TRUE : FALSE;
}

DWORD StartDocPrinter(HANDLE printer, DWORD level, const BYTE* docInfo) {
    if (level != 1 || !docInfo) return 0;
    const auto* info = reinterpret_cast<const DOC_INFO_1*>(docInfo);
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(printer);
    if (it == t.open.end() || it->second.docOpen) return 0;
    it->second.docOpen = true;
    it->second.docName = platform::print::Printable(info->pDocName);
    it->second.bytes.clear();
    return static_cast<DWORD>(platform::print::NextJobId());
}

BOOL StartPagePrinter(HANDLE printer) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(printer);
    return it != t.open.end() && it->second.docOpen;
}

BOOL EndPagePrinter(HANDLE printer) { return StartPagePrinter(printer); }

BOOL WritePrinter(HANDLE printer, const void* data, DWORD count, DWORD* written) {
    if (written) *written = 0;
    if (!data && count > 0) return FALSE;
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(printer);
    if (it == t.open.end() || !it->second.docOpen) return FALSE;
    it->second.bytes.append(static_cast<const char*>(data), count);
    if (written) *written = count;
    return TRUE;
}

BOOL EndDocPrinter(HANDLE printer) {
    RawPrinter job;
    {
        auto& t = Table();
        std::lock_guard lock(t.mutex);
        auto it = t.open.find(printer);
        if (it == t.open.end() || !it->second.docOpen) return FALSE;
        it->second.docOpen = false;
        job = it->second;
        it->second.bytes.clear();
    }
    return job.printer.raw ? platform::print::SpoolRaw(job) : platform::print::SpoolText(job);
}

BOOL SetPrinter(HANDLE printer, DWORD, BYTE*, DWORD command) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    if (!t.open.count(printer)) return FALSE;
    // Purging would delete the waiting jobs of every user of the printer: it deletes none.
    return command == PRINTER_CONTROL_PURGE || command == 0 ? TRUE : FALSE;
}
