// What a printer context draws on: the pages of one document at a time as a
// spool PDF (vectors and text), handed to the spooler at its end.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/gfx/DrawTarget.h"
#include "platform/print/PageGeometry.h"

namespace platform::print {

// The capabilities and default font of a printer with that page.
int PrinterCaps(const PageGeometry& page, int index);
LOGFONT PrinterDefaultFont();

class PrintTarget : public platform::gfx::DrawTarget {
public:
    PrintTarget(PrinterInfo printer, PageGeometry page, int copies);
    ~PrintTarget() override;
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    cairo_surface_t* CairoSurface() override;
    int Width() const override { return page_.width; }
    int Height() const override { return page_.height; }
    int Dpi() const override { return kPrinterDpi; }
    int Technology() const override { return DT_RASPRINTER; }
    int DeviceCaps(int index) const override;
    LOGFONT DefaultFont() const override;
    bool IsImage() const override { return false; }

    int StartDoc(const DOCINFO& info) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    int Escape(int escape, LPVOID out) override;

    const PageGeometry& Page() const { return page_; }
    const PrinterInfo& Printer() const { return printer_; }

private:
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
    void CloseDocument();  // finishes the surface and closes the spool file
    void DiskFull(int error);

    PrinterInfo printer_;
    PageGeometry page_;
    int copies_ = 1;
    cairo_surface_t* idle_ = nullptr;  // outside a document: draws nowhere
    cairo_surface_t* doc_ = nullptr;
    int fd_ = -1;
    int jobId_ = 0;
    int pages_ = 0;
    bool pageOpen_ = false;
    bool outOfDisk_ = false;
    int writeError_ = 0;
    std::string name_;
    std::string spoolPath_;
    std::string output_;  // lpszOutput: the document goes to this file
};

// A printer's page drawn into an image at scale (image pixels per device unit),
// for print preview: it answers the printer's capabilities and metrics.
class PreviewTarget : public platform::gfx::DrawTarget {
public:
    PreviewTarget(PageGeometry page, double scale);
    cairo_surface_t* CairoSurface() override { return image_->CairoSurface(); }
    int Width() const override { return page_.width; }
    int Height() const override { return page_.height; }
    int Dpi() const override { return kPrinterDpi; }
    int Technology() const override { return DT_RASPRINTER; }
    int DeviceCaps(int index) const override { return PrinterCaps(page_, index); }
    LOGFONT DefaultFont() const override { return PrinterDefaultFont(); }
    bool IsImage() const override { return false; }
    // The finished picture, at 1 pixel per pixel (nothing more is drawn on it).
    platform::gfx::MemorySurface& Picture() {
        cairo_surface_flush(image_->CairoSurface());
        cairo_surface_set_device_scale(image_->CairoSurface(), 1, 1);
        return *image_;
    }

private:
    PageGeometry page_;
    std::shared_ptr<platform::gfx::MemorySurface> image_;
};

}  // namespace platform::print
