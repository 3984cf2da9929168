// The printers this user can print on, the default printer and the reason the
// last printing call failed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/PrintDefs.h"

namespace platform::print {

constexpr const char* kFilePrinterName = "PDF Files";

// The CUPS destinations, the IPP printers of the settings, and "PDF Files" (always last).
std::vector<PrinterInfo> EnumPrinters();
// The printer of that name, when this system knows it.
std::optional<PrinterInfo> FindPrinter(const std::string& name);

// The device name of the profile entry "device" of "windows"; none stored: the
// CUPS default, else "PDF Files". A stored name is kept even when no printer
// has it any longer (the calls on it then fail).
std::string DefaultPrinterName();

// The application's printer for the print cycle: the device (empty: the
// default printer) and its device mode; print setup changes it.
struct ApplicationPrinter {
    std::string device;
    DEVMODE mode;
};
ApplicationPrinter GetApplicationPrinter();
void SetApplicationPrinter(const ApplicationPrinter& printer);

// The text of the last printing failure on any thread, for the caller's message.
std::string LastPrintError();
// Records a failure: the text becomes LastPrintError() and is logged.
void ReportPrintFailure(const std::string& text);
// Where failures are logged (default: standard error); null restores that.
void SetPrintReporter(std::function<void(const std::string&)> reporter);

}  // namespace platform::print

// The device name of the default printer into name (size in characters, the
// terminating zero counted); on a short buffer size gets the size needed.
BOOL GetDefaultPrinter(LPSTR name, DWORD* size);
// Stores "name,driver,port" in the profile entry "device" of "windows".
BOOL SetDefaultPrinter(LPCSTR name);
