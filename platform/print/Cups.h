// The CUPS side of printing, through libcups only (no shell, no lp): the
// destinations of the server libcups picks, the state of the IPP printers of
// the settings, and job submission. Every call is bounded (2 s to answer).
#pragma once

#include <string>
#include <vector>

#include "platform/print/Spooler.h"

namespace platform::print {

// The server's destinations with their state; none when it does not answer.
// defaultName gets the server's default destination, if any.
std::vector<PrinterInfo> CupsDestinations(std::string& defaultName);
// The state of an IPP printer reached by its URI (no scheduler needed);
// Stopped when it does not answer.
PrinterState IppPrinterState(const std::string& uri);
// The printer's margins for the paper (a PWG media name such as
// "iso_a4_210x297mm") as a printing offset in device units; false when the
// printer does not say (the caller keeps its default).
bool CupsPrintingOffset(const PrinterInfo& printer, const char* media, int& x, int& y);

}  // namespace platform::print
