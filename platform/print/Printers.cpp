/*
 * Gathers printers from CUPS, the settings and the built-in file printer, and resolves the default
 * one through the profile. The list is built afresh at each lookup, so names are checked against
 * the present state. The application's printer and the last failure are shared by all threads,
 * each behind its own mutex.
 */
#include "platform/print/Printers.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/print/Cups.h"
#include "platform/print/PrintSettings.h"

namespace platform::print {
namespace {

struct FailureState {
    std::mutex mutex;
    std::string last;
    std::function<void(const std::string&)> reporter;
};
FailureState& Failures() {
    // Never destroyed, so a failure can still be reported while static objects are torn down at
    // exit.
    static auto* s = new FailureState;
    return *s;
}

// The device name of a profile value "name,driver,port".
std::string DeviceField(const std::string& value) { return value.substr(0, value.find(',')); }

}  // namespace

const char* StateText(PrinterState state) {
    switch (state) {
        case PrinterState::Ready: return "Ready";
        case PrinterState::Stopped: return "Stopped";
        case PrinterState::NotAccepting: return "Not accepting jobs";
    }
    // Reached only by a value outside the enumeration.
    return "Ready";
}

namespace {

// The printers; the IPP printers' state is asked only when withState.
std::vector<PrinterInfo> ListPrinters(bool withState) {
    std::string cupsDefault;
    // The order matters to FindPrinter, which takes the first match: a CUPS destination wins over
    // an IPP printer of the same name.
    std::vector<PrinterInfo> out = CupsDestinations(cupsDefault);
    for (const std::string& uri : IppPrinterUris()) {
        PrinterInfo p;
        p.name = uri;
        p.kind = PrinterKind::Ipp;
        p.uri = uri;
        if (withState) p.state = IppPrinterState(uri);
        out.push_back(std::move(p));
    }
    const std::vector<std::string> raw = RawPrinterNames();
    // Runs before the file printer is added, so that one is never marked raw, even if its name is
    // listed.
    for (auto& p : out)
        for (const auto& r : raw)
            if (r == p.name) p.raw = true;
    PrinterInfo file;
    file.name = kFilePrinterName;
    file.kind = PrinterKind::File;
    file.folder = PrintFolder();
    out.push_back(std::move(file));
    return out;
}

}  // namespace

std::vector<PrinterInfo> EnumPrinters() { return ListPrinters(true); }

std::optional<PrinterInfo> FindPrinter(const std::string& name) {
    // Looks up without asking the IPP printers for their state; the state of those entries
    // therefore stays at its default, Ready, and says nothing about the device.
    for (auto& p : ListPrinters(false))
        if (p.name == name) return p;
    return std::nullopt;
}

std::string DefaultPrinterName() {
    char value[512];
    GetProfileString("windows", "device", "", value, sizeof value);
    // The part before the first comma is the device: "Office,vran-fxd," gives "Office".
    std::string device = DeviceField(value);
    if (!device.empty()) return device;
    std::string cupsDefault;
    CupsDestinations(cupsDefault);
    return cupsDefault.empty() ? kFilePrinterName : cupsDefault;
}

namespace {
struct ApplicationState {
    std::mutex mutex;
    ApplicationPrinter printer = [] {
        ApplicationPrinter p;
        // These bits make the default orientation, paper and copies count, since readers ignore a
        // field whose bit is clear.
        p.mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
        return p;
    }();
};
ApplicationState& Application() {
    static auto* s = new ApplicationState;
    return *s;
}
}  // namespace

ApplicationPrinter GetApplicationPrinter() {
    std::lock_guard lock(Application().mutex);
    return Application().printer;
}

void SetApplicationPrinter(const ApplicationPrinter& printer) {
    std::lock_guard lock(Application().mutex);
    Application().printer = printer;
}

std::string LastPrintError() {
    FailureState& s = Failures();
    std::lock_guard lock(s.mutex);
    return s.last;
}

void ReportPrintFailure(const std::string& text) {
    FailureState& s = Failures();
    // The reporter is copied and called after the lock is released, so it may itself call
    // LastPrintError or SetPrintReporter without deadlocking.
    std::function<void(const std::string&)> reporter;
    {
        std::lock_guard lock(s.mutex);
        s.last = text;
        reporter = s.reporter;
    }
    if (reporter) reporter(text);
    else std::fprintf(stderr, "print: %s\n", text.c_str());
}

void SetPrintReporter(std::function<void(const std::string&)> reporter) {
    FailureState& s = Failures();
    std::lock_guard lock(s.mutex);
    s.reporter = std::move(reporter);
}

}  // namespace platform::print

// A null name asks for the size only: "PDF Files" has 9 characters, so size becomes 10 and the
// call returns FALSE.
BOOL GetDefaultPrinter(LPSTR name, DWORD* size) {
    if (!size) return FALSE;
    const std::string device = platform::print::DefaultPrinterName();
    const DWORD needed = static_cast<DWORD>(device.size() + 1);
    if (!name || *size < needed) {
        *size = needed;
        return FALSE;
    }
    std::memcpy(name, device.c_str(), needed);
    *size = needed;
    return TRUE;
}

BOOL SetDefaultPrinter(LPCSTR name) {
    // Deleting the entry lets DefaultPrinterName fall back to the CUPS default or the file
    // printer.
    if (!name || !*name) return WriteProfileString("windows", "device", nullptr);
    if (!platform::print::FindPrinter(name)) {
        platform::print::ReportPrintFailure(std::string("The printer \"") + name + "\" is not known to this system.");
        return FALSE;
    }
    return WriteProfileString("windows", "device", (std::string(name) + ",vran-fxd,").c_str());
}
