#include "platform/print/tests/IppTestPrinter.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace printtest {
namespace {

void AddPrinterAttributes(ipp_t* resp, const std::string& uri) {
    ippAddInteger(resp, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddBoolean(resp, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddString(resp, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, uri.c_str());
    ippAddString(resp, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "uri-security-supported", nullptr, "none");
    ippAddString(resp, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "uri-authentication-supported", nullptr, "none");
    ippAddString(resp, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "TestPrinter");
    static const char* const kFormats[] = {"application/pdf", "application/vnd.cups-raw"};
    ippAddStrings(resp, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported", 2, nullptr, kFormats);
    ippAddString(resp, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-default", nullptr, "application/pdf");
    static const int kOps[] = {IPP_OP_PRINT_JOB, IPP_OP_VALIDATE_JOB, IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT,
                               IPP_OP_CANCEL_JOB, IPP_OP_GET_JOB_ATTRIBUTES, IPP_OP_GET_PRINTER_ATTRIBUTES,
                               IPP_OP_CLOSE_JOB};
    ippAddIntegers(resp, IPP_TAG_PRINTER, IPP_TAG_ENUM, "operations-supported", 8, kOps);
    ippAddRange(resp, IPP_TAG_PRINTER, "copies-supported", 1, 99);
    ippAddInteger(resp, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "copies-default", 1);
    static const char* const kVersions[] = {"1.1", "2.0"};
    ippAddStrings(resp, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "ipp-versions-supported", 2, nullptr, kVersions);
    static const char* const kMedia[] = {"iso_a4_210x297mm", "na_letter_8.5x11in"};
    ippAddStrings(resp, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-supported", 2, nullptr, kMedia);
    ippAddString(resp, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-default", nullptr, kMedia[0]);
    static const char* const kCreation[] = {"copies"};
    ippAddStrings(resp, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "job-creation-attributes-supported", 1, nullptr,
                  kCreation);
}

}  // namespace

IppTestPrinter::IppTestPrinter(std::string folder) : folder_(std::move(folder)) {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listenFd_, 16) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (listenFd_ >= 0) close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

IppTestPrinter::~IppTestPrinter() { Stop(); }

std::string IppTestPrinter::Uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }

void IppTestPrinter::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
}

void IppTestPrinter::Serve() {
    std::vector<std::thread> connections;
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        if (http_t* http = httpAcceptConnection(listenFd_, 1)) connections.emplace_back([this, http] { Handle(http); });
    }
    for (auto& t : connections) t.join();
}

void IppTestPrinter::Handle(http_t* http) {
    while (!stop_) {
        if (!httpWait(http, 20)) continue;
        char resource[256];
        http_state_t state = httpReadRequest(http, resource, sizeof resource);
        if (state == HTTP_STATE_WAITING) continue;
        if (state != HTTP_STATE_POST) break;
        http_status_t status;
        while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
        }
        if (status != HTTP_STATUS_OK) break;
        if (httpGetExpect(http) == HTTP_STATUS_CONTINUE) httpWriteResponse(http, HTTP_STATUS_CONTINUE);
        ipp_t* request = ippNew();
        ipp_state_t ipp;
        while ((ipp = ippRead(http, request)) != IPP_STATE_DATA && ipp != IPP_STATE_ERROR) {
        }
        if (ipp == IPP_STATE_ERROR) {
            ippDelete(request);
            break;
        }
        std::string data;
        char buf[8192];
        for (ssize_t n; (n = httpRead2(http, buf, sizeof buf)) > 0;) data.append(buf, static_cast<size_t>(n));

        ipp_t* response = ippNewResponse(request);
        const ipp_op_t op = ippGetOperation(request);
        if (std::strcmp(resource, "/ipp/print") != 0) {
            ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
        } else if (op == IPP_OP_GET_PRINTER_ATTRIBUTES) {
            AddPrinterAttributes(response, Uri());
        } else if (op == IPP_OP_CREATE_JOB || op == IPP_OP_PRINT_JOB || op == IPP_OP_SEND_DOCUMENT) {
            int job = 0;
            if (op == IPP_OP_SEND_DOCUMENT) {
                ipp_attribute_t* id = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER);
                job = id ? ippGetInteger(id, 0) : 0;
            } else {
                job = nextJob_++;
            }
            if (op != IPP_OP_CREATE_JOB) {
                ipp_attribute_t* format = ippFindAttribute(request, "document-format", IPP_TAG_MIMETYPE);
                const char* type = format ? ippGetString(format, 0, nullptr) : "application/pdf";
                const bool raw = type && std::strcmp(type, "application/vnd.cups-raw") == 0;
                std::ofstream(folder_ + "/" + std::to_string(job) + (raw ? ".raw" : ".pdf"), std::ios::binary)
                    << data;
            }
            ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", job);
            ippAddString(response, IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr,
                         (Uri() + "/" + std::to_string(job)).c_str());
            ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state",
                          op == IPP_OP_CREATE_JOB ? IPP_JSTATE_PENDING : IPP_JSTATE_COMPLETED);
        }
        httpClearFields(http);
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(http, ippLength(response));
        bool ok = httpWriteResponse(http, HTTP_STATUS_OK) == 0;
        ippSetState(response, IPP_STATE_IDLE);
        while (ok && (ipp = ippWrite(http, response)) != IPP_STATE_DATA)
            if (ipp == IPP_STATE_ERROR) ok = false;
        ippDelete(request);
        ippDelete(response);
        if (!ok) break;
    }
    httpClose(http);
}

}  // namespace printtest
