/*
 * Offers the handle-based calls that send bytes straight to a printer. OpenPrinter puts an entry
 * in a table guarded by one mutex, StartDocPrinter opens a spool file for it, WritePrinter
 * appends, and EndDocPrinter closes the file. What follows depends on the printer: one marked raw
 * gets the file queued unchanged, while for others the bytes are laid out as text and printed
 * through a printer context. An entry holds one document at a time and can be used for another
 * after EndDocPrinter.
 */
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

// The descriptor is a plain number with no destructor behind it: a copy shares it, so whoever
// copies the struct must settle which copy closes it.
struct RawPrinter {
    PrinterInfo printer;
    DEVMODE mode;
    bool docOpen = false;
    bool outOfDisk = false;
    int jobId = 0;
    int fd = -1;  // the job's bytes, spooled as they are written
    std::string docName;
    std::string spoolPath;
};

struct RawTable {
    std::mutex mutex;
    std::map<HANDLE, RawPrinter> open;
    // Handles are only keys of the map, never dereferenced. They count up by 0x10 and are not
    // reused after ClosePrinter, so an old handle is not found rather than meeting a newer
    // printer.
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

// Opens the job's spool file (0600 in the 0700 spool folder).
bool OpenSpool(RawPrinter& p) {
    const std::string spool = SpoolFolder();
    if (!MakeNativeFolders(spool, 0700)) return false;
    p.spoolPath = spool + "/job-" + std::to_string(::getpid()) + "-" + std::to_string(p.jobId) + ".raw";
    p.fd = ::open(p.spoolPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return p.fd >= 0;
}

// Can run again for the same job: the descriptor is closed only once, and unlinking a file that is
// gone merely fails.
void DropSpool(RawPrinter& p) {
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    if (!p.spoolPath.empty()) ::unlink(p.spoolPath.c_str());
}

// Appends to the spool file; a full disk ends the job and removes what it wrote.
bool Append(RawPrinter& p, const char* data, size_t count) {
    // Loops over short writes and retries after a signal. WritePrinter calls this with the table
    // locked, so the failure reporter must not call functions that use the table.
    while (count > 0) {
        ssize_t n = ::write(p.fd, data, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            p.outOfDisk = true;
            DropSpool(p);
            ReportPrintFailure("Not enough disk space to print \"" + p.docName + "\" in " + SpoolFolder() + ": " +
                               std::strerror(error) + ".");
            return false;
        }
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// A file that cannot be opened gives an empty string; a read error ends the text at what was read
// so far.
std::string ReadAll(const std::string& path) {
    std::string out;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

// The bytes laid out as text pages on a printer context.
bool SpoolText(const RawPrinter& p) {
    // The text is in memory before the file is unlinked, so no later return leaves the raw file
    // behind.
    const std::vector<TextPage> text = SplitTextPages(ReadAll(p.spoolPath));
    ::unlink(p.spoolPath.c_str());
    const TextLayout layout = ChooseTextLayout(text, &p.mode);
    DEVMODE mode = p.mode;
    // The layout decides the orientation. Its bit must be set as well, or GeometryFor would ignore
    // the field.
    mode.dmFields |= DM_ORIENTATION;
    mode.dmOrientation = layout.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    CDC dc;
    if (!CreatePrinterDC(dc, p.printer.name.c_str(), &mode)) return false;
    CFont font;
    // The width is one character cell: at 10 characters per inch it is 60 dots. Height 0 leaves
    // the height to the font mapper.
    font.CreateFont(0, static_cast<int>(std::lround(kPrinterDpi / layout.cpi)), 0, 0, FW_NORMAL, 0, 0, 0,
                    ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN, "");
    if (dc.StartDoc(p.docName.c_str()) <= 0) return false;
    // Six lines per inch, or 100 dots a line. The position comes from the row number, so skipped
    // empty rows still take up space: row 3 is at 300.
    const int lineStep = kPrinterDpi / 6;
    for (const TextPage& page : PrintedPages(text, layout)) {
        if (dc.StartPage() <= 0) return false;
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        for (size_t row = 0; row < page.size(); ++row)
            if (!page[row].empty()) dc.TextOut(0, static_cast<int>(row) * lineStep, page[row]);
        // The font is destroyed before dc, as it was declared later, so it must not stay selected.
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
    // The entry keeps its own copy, so a later change to the raw list does not affect a handle
    // already open.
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
    auto it = t.open.find(printer);
    if (it == t.open.end()) return FALSE;
    // A document still open is given up.
    if (it->second.docOpen) platform::print::DropSpool(it->second);
    t.open.erase(it);
    return TRUE;
}

// Only level 1 is accepted, and 0 means failure. A second document on the same handle is refused
// while one is open.
DWORD StartDocPrinter(HANDLE printer, DWORD level, const BYTE* docInfo) {
    if (level != 1 || !docInfo) return 0;
    const auto* info = reinterpret_cast<const DOC_INFO_1*>(docInfo);
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(printer);
    if (it == t.open.end() || it->second.docOpen) return 0;
    RawPrinter& p = it->second;
    p.docName = platform::print::Printable(info->pDocName);
    // The number must be set before OpenSpool, which builds the file name from it.
    p.jobId = platform::print::NextJobId();
    p.outOfDisk = false;
    if (!platform::print::OpenSpool(p)) {
        platform::print::ReportPrintFailure("The spool file " + p.spoolPath + " cannot be made: " +
                                            std::strerror(errno) + ".");
        return 0;
    }
    p.docOpen = true;
    return static_cast<DWORD>(p.jobId);
}

// Pages leave no mark in the spool file: this and EndPagePrinter only tell whether a document is
// open.
BOOL StartPagePrinter(HANDLE printer) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(printer);
    return it != t.open.end() && it->second.docOpen;
}

BOOL EndPagePrinter(HANDLE printer) { return StartPagePrinter(printer); }

// The count is all or nothing: on failure written stays 0, even if part of the data had reached
// the file. Zero bytes with null data succeed.
BOOL WritePrinter(HANDLE printer, const void* data, DWORD count, DWORD* written) {
    if (written) *written = 0;
    if (!data && count > 0) return FALSE;
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(printer);
    if (it == t.open.end() || !it->second.docOpen || it->second.outOfDisk) return FALSE;
    if (!platform::print::Append(it->second, static_cast<const char*>(data), count)) return FALSE;
    if (written) *written = count;
    return TRUE;
}

// Takes the job out of the table under the lock and does the slow work, the sync and the printing,
// without it, so other handles are not held up.
BOOL EndDocPrinter(HANDLE printer) {
    RawPrinter job;
    {
        auto& t = Table();
        std::lock_guard lock(t.mutex);
        auto it = t.open.find(printer);
        if (it == t.open.end() || !it->second.docOpen) return FALSE;
        // Cleared even when the disk was full, so that the handle can start a new document. A
        // second EndDocPrinter then finds none open.
        it->second.docOpen = false;
        job = it->second;
        // The local copy now owns the descriptor.
        it->second.fd = -1;
    }
    if (job.outOfDisk) return FALSE;
    // The bytes are on disk before the job is given.
    const bool synced = ::fsync(job.fd) == 0;
    // Saved at once, because close may change errno before the message is made.
    const int error = errno;
    ::close(job.fd);
    if (!synced) {
        // Already closed above; without this DropSpool would close the number again, which another
        // thread may have been given meanwhile.
        job.fd = -1;
        platform::print::DropSpool(job);
        platform::print::ReportPrintFailure("Not enough disk space to print \"" + job.docName + "\" in " +
                                            platform::print::SpoolFolder() + ": " + std::strerror(error) + ".");
        return FALSE;
    }
    // SpoolText deletes the raw file itself, whereas a queued raw job carries its path to the
    // spooler.
    if (!job.printer.raw) return platform::print::SpoolText(job);
    platform::print::SpoolJob spooled;
    spooled.id = job.jobId;
    spooled.name = job.docName;
    spooled.printer = job.printer;
    spooled.raw = true;
    spooled.spoolPath = job.spoolPath;
    platform::print::QueueJob(std::move(spooled));
    return TRUE;
}

// The level and the data are ignored. Command 0 succeeds on an open handle without changing
// anything, and commands other than that and a purge return FALSE.
BOOL SetPrinter(HANDLE printer, DWORD, BYTE*, DWORD command) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    if (!t.open.count(printer)) return FALSE;
    // Purging would delete the waiting jobs of every user of the printer: it deletes none.
    return command == PRINTER_CONTROL_PURGE || command == 0 ? TRUE : FALSE;
}
