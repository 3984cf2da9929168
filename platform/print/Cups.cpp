#include "platform/print/Cups.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/print/Delivery.h"

namespace platform::print {
namespace {

constexpr int kAnswerMs = 2000;

PrinterState StateOf(int ippState, bool accepting) {
    if (ippState == IPP_PSTATE_STOPPED) return PrinterState::Stopped;
    if (!accepting) return PrinterState::NotAccepting;
    return PrinterState::Ready;
}

// A connection to the server libcups is set up for (CUPS_SERVER, client.conf).
http_t* ConnectServer() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kAnswerMs, nullptr);
    if (http) httpSetTimeout(http, kAnswerMs / 1000.0, nullptr, nullptr);
    return http;
}

// The printer's own state and whether it takes jobs, by Get-Printer-Attributes.
PrinterState QueryState(http_t* http, const std::string& uri, const char* resource) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(http, request, resource);
    PrinterState state = PrinterState::Stopped;
    if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        ipp_attribute_t* s = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
        ipp_attribute_t* a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        state = StateOf(s ? ippGetInteger(s, 0) : IPP_PSTATE_IDLE, a ? ippGetBoolean(a, 0) != 0 : true);
    }
    ippDelete(response);
    return state;
}

std::string LastCupsError() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "the printer did not answer";
}

// Sends the file as one document of a new job on dest.
bool Submit(http_t* http, cups_dest_t* dest, const SpoolJob& job, std::string& reason) {
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (!info) {
        reason = LastCupsError();
        return false;
    }
    cups_option_t* options = nullptr;
    int count = 0;
    if (job.copies > 1) count = cupsAddOption("copies", std::to_string(job.copies).c_str(), count, &options);
    int jobId = 0;
    bool ok = cupsCreateDestJob(http, dest, info, &jobId, job.name.c_str(), count, options) == IPP_STATUS_OK;
    if (ok) {
        const char* format = job.raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
        ok = cupsStartDestDocument(http, dest, info, jobId, job.name.c_str(), format, 0, nullptr, 1) ==
             HTTP_STATUS_CONTINUE;
        int fd = ok ? ::open(job.spoolPath.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (ok && fd < 0) {
            ok = false;
            reason = std::strerror(errno);
        }
        char buf[32768];
        while (ok) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                reason = std::strerror(errno);
            }
            if (n <= 0) break;
            if (cupsWriteRequestData(http, buf, static_cast<size_t>(n)) != HTTP_STATUS_CONTINUE) ok = false;
        }
        if (fd >= 0) ::close(fd);
        // Finishing also reads the answer to a failed write.
        if (cupsFinishDestDocument(http, dest, info) != IPP_STATUS_OK) ok = false;
    }
    if (!ok && reason.empty()) reason = LastCupsError();
    cupsFreeOptions(count, options);
    cupsFreeDestInfo(info);
    return ok;
}

}  // namespace

std::vector<PrinterInfo> CupsDestinations(std::string& defaultName) {
    std::vector<PrinterInfo> out;
    defaultName.clear();
    http_t* http = ConnectServer();
    if (!http) return out;
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(http, &dests);
    for (int i = 0; i < n; ++i) {
        const cups_dest_t& d = dests[i];
        if (d.instance) continue;
        PrinterInfo p;
        p.name = d.name;
        p.kind = PrinterKind::Cups;
        const char* state = cupsGetOption("printer-state", d.num_options, d.options);
        const char* accepting = cupsGetOption("printer-is-accepting-jobs", d.num_options, d.options);
        p.state = StateOf(state ? std::atoi(state) : IPP_PSTATE_IDLE,
                          !accepting || std::strcmp(accepting, "false") != 0);
        if (const char* uri = cupsGetOption("printer-uri-supported", d.num_options, d.options)) p.uri = uri;
        if (d.is_default) defaultName = d.name;
        out.push_back(std::move(p));
    }
    cupsFreeDests(n, dests);
    httpClose(http);
    return out;
}

PrinterState IppPrinterState(const std::string& uri) {
    cups_dest_t* dest = cupsGetDestWithURI(nullptr, uri.c_str());
    if (!dest) return PrinterState::Stopped;
    char resource[1024];
    http_t* http = cupsConnectDest(dest, CUPS_DEST_FLAGS_DEVICE, kAnswerMs, nullptr, resource, sizeof resource,
                                   nullptr, nullptr);
    PrinterState state = PrinterState::Stopped;
    if (http) {
        httpSetTimeout(http, kAnswerMs / 1000.0, nullptr, nullptr);
        state = QueryState(http, uri, resource);
        httpClose(http);
    }
    cupsFreeDests(1, dest);
    return state;
}

namespace {

// The printer's destination and a connection to it (null when it does not answer).
http_t* ConnectPrinter(const PrinterInfo& printer, cups_dest_t*& dest, http_t*& server) {
    dest = nullptr;
    server = nullptr;
    unsigned flags = CUPS_DEST_FLAGS_NONE;
    if (printer.kind == PrinterKind::Ipp) {
        dest = cupsGetDestWithURI(nullptr, printer.uri.c_str());
        flags = CUPS_DEST_FLAGS_DEVICE;
    } else if ((server = ConnectServer()) != nullptr) {
        dest = cupsGetNamedDest(server, printer.name.c_str(), nullptr);
    }
    if (!dest) return nullptr;
    char resource[1024];
    http_t* http = cupsConnectDest(dest, flags, kAnswerMs, nullptr, resource, sizeof resource, nullptr, nullptr);
    if (http) httpSetTimeout(http, kAnswerMs / 1000.0, nullptr, nullptr);
    return http;
}

}  // namespace

bool CupsPrintingOffset(const PrinterInfo& printer, const char* media, int& x, int& y) {
    cups_dest_t* dest = nullptr;
    http_t* server = nullptr;
    http_t* http = ConnectPrinter(printer, dest, server);
    bool found = false;
    if (http) {
        if (cups_dinfo_t* info = cupsCopyDestInfo(http, dest)) {
            cups_size_t size{};
            if (cupsGetDestMediaByName(http, dest, info, media, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
                auto dots = [](int hundredthsMm) {
                    return static_cast<int>(std::lround(hundredthsMm * static_cast<double>(kPrinterDpi) / 2540.0));
                };
                x = dots(std::max(size.left, size.right));
                y = dots(std::max(size.top, size.bottom));
                found = true;
            }
            cupsFreeDestInfo(info);
        }
        httpClose(http);
    }
    if (dest) cupsFreeDests(1, dest);
    if (server) httpClose(server);
    return found;
}

bool DeliverToCups(const SpoolJob& job, std::string& reason) {
    cups_dest_t* dest = nullptr;
    http_t* server = nullptr;
    unsigned flags = CUPS_DEST_FLAGS_NONE;
    if (job.printer.kind == PrinterKind::Ipp) {
        dest = cupsGetDestWithURI(nullptr, job.printer.uri.c_str());
        flags = CUPS_DEST_FLAGS_DEVICE;
    } else if ((server = ConnectServer()) != nullptr) {
        dest = cupsGetNamedDest(server, job.printer.name.c_str(), nullptr);
    }
    if (!dest) {
        reason = server || job.printer.kind == PrinterKind::Ipp ? "the printer is not known to CUPS"
                                                                : "the CUPS server does not answer";
        if (server) httpClose(server);
        return false;
    }
    char resource[1024];
    http_t* http = cupsConnectDest(dest, flags, kAnswerMs, nullptr, resource, sizeof resource, nullptr, nullptr);
    bool ok = false;
    if (!http) {
        reason = LastCupsError();
    } else {
        httpSetTimeout(http, 10.0, nullptr, nullptr);
        ok = Submit(http, dest, job, reason);
        httpClose(http);
    }
    cupsFreeDests(1, dest);
    if (server) httpClose(server);
    return ok;
}

}  // namespace platform::print
