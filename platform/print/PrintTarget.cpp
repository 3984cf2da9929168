/*
 * Draws one document at a time into a PDF in the spool folder and queues it as a print job.
 * StartDoc opens the file and a cairo surface that streams into it through Write; StartPage and
 * EndPage bracket each page; EndDoc finishes the file and hands it to QueueJob, while AbortDoc
 * deletes it. Write cannot report to the caller directly, so it leaves its error in writeError_,
 * which EndPage and EndDoc check. A full disk ends the document early, and outOfDisk_ makes the
 * page calls answer SP_OUTOFDISK until EndDoc, AbortDoc or a new StartDoc clears it.
 */
#include "platform/print/PrintTarget.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/print/PrintSettings.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "platform/sys/SysFolders.h"

namespace platform::print {
namespace {

// PDF surfaces are measured in points: at 600 dpi a dot is 0.12 points, so a letter page of 5100
// by 6600 dots becomes 612 by 792.
constexpr double kPointsPerDot = 72.0 / kPrinterDpi;

cairo_surface_t* NewPdf(cairo_write_func_t write, void* closure, const PageGeometry& page) {
    cairo_surface_t* s = cairo_pdf_surface_create_for_stream(write, closure, page.width * kPointsPerDot,
                                                             page.height * kPointsPerDot);
    // The contexts draw in device units.
    cairo_surface_set_device_scale(s, kPointsPerDot, kPointsPerDot);
    // Content that cairo cannot express in PDF is rasterised at this resolution, so it matches the
    // printer's dots.
    cairo_surface_set_fallback_resolution(s, kPrinterDpi, kPrinterDpi);
    return s;
}

// Drops control characters, so a name cannot break a message line. The unsigned cast keeps bytes
// from 0x80 up, and with them UTF-8 text.
std::string SafeDocName(const char* name) {
    std::string out;
    for (const char* p = name ? name : ""; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F) out += *p;
    return out;
}

}  // namespace

PrintTarget::PrintTarget(PrinterInfo printer, PageGeometry page, int copies)
    : printer_(std::move(printer)), page_(page), copies_(copies < 1 ? 1 : copies) {
    // With a null write function cairo discards the output, so drawing and measuring work outside
    // a document at the same page size and scale.
    idle_ = NewPdf(nullptr, nullptr, page_);
}

PrintTarget::~PrintTarget() {
    if (doc_) AbortDoc();
    cairo_surface_destroy(idle_);
}

// The surface changes when a document starts or ends, so a pointer kept across those calls can be
// stale.
cairo_surface_t* PrintTarget::CairoSurface() { return doc_ ? doc_ : idle_; }

int PrinterCaps(const PageGeometry& page, int index) {
    switch (index) {
        case TECHNOLOGY: return DT_RASPRINTER;
        case HORZRES: return page.PrintableWidth();
        case VERTRES: return page.PrintableHeight();
        case PHYSICALWIDTH: return page.width;
        case PHYSICALHEIGHT: return page.height;
        case PHYSICALOFFSETX: return page.offsetX;
        case PHYSICALOFFSETY: return page.offsetY;
        // Dots to whole millimetres, rounded down: A4 with offsets of 100 dots has a printable
        // width of 4761 dots, which gives 201.
        case HORZSIZE: return page.PrintableWidth() * 254 / (kPrinterDpi * 10);
        case VERTSIZE: return page.PrintableHeight() * 254 / (kPrinterDpi * 10);
        case LOGPIXELSX:
        case LOGPIXELSY: return kPrinterDpi;
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
        case DRIVERVERSION: return 0x400;
        default: return 0;
    }
}

LOGFONT PrinterDefaultFont() {
    LOGFONT lf{};
    lf.lfHeight = 0;  // the printer's 12-point monospace
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    return lf;
}

int PrintTarget::DeviceCaps(int index) const { return PrinterCaps(page_, index); }

LOGFONT PrintTarget::DefaultFont() const { return PrinterDefaultFont(); }

PreviewTarget::PreviewTarget(PageGeometry page, double scale)
    : page_(page),
      image_(std::make_shared<platform::gfx::MemorySurface>(static_cast<int>(page.width * scale + 0.5),
                                                             static_cast<int>(page.height * scale + 0.5))) {
    // The contexts draw in device units; the image holds them scaled.
    cairo_surface_set_device_scale(image_->CairoSurface(), scale, scale);
}

// Called by cairo whenever it has bytes for the file. After the first failure it refuses
// everything further, so nothing is appended behind a gap.
cairo_status_t PrintTarget::Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PrintTarget*>(closure);
    if (self->writeError_) return CAIRO_STATUS_WRITE_ERROR;
    while (length > 0) {
        ssize_t n = ::write(self->fd_, data, length);
        // A write interrupted by a signal is tried again; a short write goes round the loop with
        // the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            self->writeError_ = n < 0 ? errno : ENOSPC;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

int PrintTarget::StartDoc(const DOCINFO& info) {
    // A second StartDoc fails and leaves the open document as it is.
    if (doc_) return SP_ERROR;
    name_ = SafeDocName(info.lpszDocName);
    output_ = info.lpszOutput ? info.lpszOutput : "";
    const std::string spool = SpoolFolder();
    if (!MakeNativeFolders(spool, 0700)) {
        ReportPrintFailure("The spool folder " + spool + " cannot be made: " + std::strerror(errno) + ".");
        return SP_ERROR;
    }
    jobId_ = NextJobId();
    spoolPath_ = spool + "/job-" + std::to_string(::getpid()) + "-" + std::to_string(jobId_) + ".pdf";
    // O_EXCL refuses a name that already exists instead of overwriting another job's file.
    fd_ = ::open(spoolPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        ReportPrintFailure("The spool file " + spoolPath_ + " cannot be made: " + std::strerror(errno) + ".");
        return SP_ERROR;
    }
    // The error state is cleared before the surface is made, because Write uses it as soon as
    // cairo sends bytes.
    writeError_ = 0;
    outOfDisk_ = false;
    pages_ = 0;
    pageOpen_ = false;
    doc_ = NewPdf(&PrintTarget::Write, this, page_);
    return jobId_;
}

// Reports once per document. From EndDoc the surface and file are already closed, so only the
// message and the unlink remain to be done.
void PrintTarget::DiskFull(int error) {
    if (outOfDisk_) return;
    outOfDisk_ = true;
    ReportPrintFailure("Not enough disk space to print \"" + name_ + "\" in " + SpoolFolder() + ": " +
                       std::strerror(error ? error : ENOSPC) + ".");
    // Nothing of the document is kept: the partial file goes now.
    if (doc_) {
        // Destroying the surface can still call Write, so it comes before the descriptor is
        // closed.
        cairo_surface_destroy(doc_);
        doc_ = nullptr;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(spoolPath_.c_str());
}

int PrintTarget::StartPage() {
    if (outOfDisk_) return SP_OUTOFDISK;
    if (!doc_ || pageOpen_) return SP_ERROR;
    pageOpen_ = true;
    return 1;
}

int PrintTarget::EndPage() {
    if (outOfDisk_) return SP_OUTOFDISK;
    if (!doc_ || !pageOpen_) return SP_ERROR;
    cairo_surface_show_page(doc_);
    cairo_surface_flush(doc_);
    pageOpen_ = false;
    ++pages_;
    // Checking after each page reports a full disk at that page, before the caller draws the rest.
    // Cairo may still hold back data, so EndDoc checks again.
    if (writeError_ || cairo_surface_status(doc_) == CAIRO_STATUS_WRITE_ERROR) {
        DiskFull(writeError_);
        return SP_OUTOFDISK;
    }
    return 1;
}

void PrintTarget::CloseDocument() {
    if (doc_) {
        // Finishing writes the end of the PDF, so it must precede the fsync and the close.
        // Destroying alone would finish it too, but leave no status to read.
        cairo_surface_finish(doc_);
        if (cairo_surface_status(doc_) == CAIRO_STATUS_WRITE_ERROR && !writeError_) writeError_ = ENOSPC;
        cairo_surface_destroy(doc_);
        doc_ = nullptr;
    }
    if (fd_ >= 0) {
        // The first error is kept: later failures do not replace the cause that gets reported.
        if (!writeError_ && ::fsync(fd_) != 0) writeError_ = errno;
        if (::close(fd_) != 0 && !writeError_) writeError_ = errno;
        fd_ = -1;
    }
}

int PrintTarget::EndDoc() {
    // The failure was already reported and the file removed; EndDoc only passes on the code and
    // clears the flag.
    if (outOfDisk_) {
        outOfDisk_ = false;  // the document is over; the next one starts afresh
        return SP_OUTOFDISK;
    }
    if (!doc_) return SP_ERROR;
    // A page left open is ended here, and that can itself run out of disk, hence the second check.
    if (pageOpen_) EndPage();
    if (outOfDisk_) {
        outOfDisk_ = false;
        return SP_OUTOFDISK;
    }
    CloseDocument();
    if (writeError_) {
        DiskFull(writeError_);
        outOfDisk_ = false;
        return SP_OUTOFDISK;
    }
    SpoolJob job;
    job.id = jobId_;
    job.name = name_;
    job.spoolPath = spoolPath_;
    job.printer = printer_;
    job.copies = copies_;
    if (!output_.empty()) {
        // To the caller's file, in place of the printer.
        job.printer = PrinterInfo{};
        job.printer.name = output_;
        job.printer.kind = PrinterKind::File;
        job.printer.folder.clear();
    }
    // The spool file now belongs to the job. With doc_ null and fd_ at -1, a later AbortDoc
    // returns SP_ERROR and does not delete it.
    QueueJob(std::move(job));
    return 1;
}

int PrintTarget::AbortDoc() {
    outOfDisk_ = false;
    if (!doc_ && fd_ < 0) return SP_ERROR;
    // As in DiskFull, the surface goes first, since destroying it may still write to fd_.
    if (doc_) cairo_surface_destroy(doc_);
    doc_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(spoolPath_.c_str());
    return 1;
}

int PrintTarget::Escape(int escape, LPVOID out) {
    auto* p = static_cast<POINT*>(out);
    switch (escape) {
        case GETPHYSPAGESIZE: *p = POINT{page_.width, page_.height}; return 1;
        case GETPRINTINGOFFSET: *p = POINT{page_.offsetX, page_.offsetY}; return 1;
        default: return 0;
    }
}

}  // namespace platform::print
