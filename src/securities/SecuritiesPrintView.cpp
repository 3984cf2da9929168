/*
 * Passes report lines to the print view while its window exists, and reports a missing view as one
 * that is busy, so callers need a single test.
 */
#include "securities/SecuritiesPrintView.h"

#include "printing/CPrintView.h"

namespace securities {

namespace {
constexpr UINT kPrintPreviewCommand = 57609;

CPrintView* LiveView() {
    CPrintView* view = GetPrintView();
    return view && ::IsWindow(view->GetSafeHwnd()) ? view : nullptr;
}
}  // namespace

bool CSecuritiesPrintAdapter::IsPrinting() const {
    // With no print view nothing can print, so the callers stop there too.
    CPrintView* view = LiveView();
    return !view || view->IsPrinting();
}

void CSecuritiesPrintAdapter::Print(const std::vector<std::string>& lines, UINT command) {
    CPrintView* view = LiveView();
    if (!view || view->IsPrinting()) return;
    // The lines go in before the command, because SendMessage has it handled before returning.
    view->m_lines = lines;
    view->SendMessage(WM_COMMAND, command, 0);
}

void CSecuritiesPrintAdapter::PrintPreview(const std::vector<std::string>& lines) {
    Print(lines, kPrintPreviewCommand);
}

}  // namespace securities
