// The control commands of the reports: the broadcast bhav copies and the
// outage notice (`bhav`), and the report connection's setting and faults.
#include <cstdlib>

#include "sim/BhavCopies.h"
#include "sim/Codes.h"
#include "sim/Server.h"

namespace hostsim {

namespace {

// code must be 0 on entry: it is set only on a match, and a nonzero code is what counts as
// success.
bool ReportCode(const std::string& s, uint16_t& code) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    // The comparison is made on the long value, so 67357, which is 1821 + 65536, does not pass as
    // 1821.
    for (uint16_t c : ReportSession::ReportCodes())
        if (c == v) code = c;
    return code != 0;
}

}  // namespace

// The records are built before the link is checked, so a malformed request gets its usage text
// even when no broadcast link is open.
std::string Server::BhavCommand(const std::vector<std::string>& a) {
    std::vector<Bytes> records;
    if (!a.empty() && a[0] == "outage") {
        if (a.size() != 2 || (a[1] != "start" && a[1] != "end")) return std::string("error ") + BhavUsage();
        records.push_back(BuildOutageNotice(a[1] == "start", host_.Now()));
    } else {
        BhavRequest r;
        std::string usage;
        if (!ParseBhavRequest(a, r, usage)) return usage;
        records = BuildBhavCopy(r, BhavSources{host_.master, feed_.get(), host_.Orders().Book(), host_.Index()},
                                host_.Now());
    }
    // Either way out is enough: the open feed or one X.25 call to the broadcast address. feed_ is
    // needed in both cases.
    if (!feed_ || (!feedOpen_ && !HasX25Broadcast())) return "error bhav: no broadcast link";
    // Each record a message of its own, in a datagram of its own, uncompressed.
    for (Bytes& m : records) Broadcast(std::move(m), 1, false);
    return "ok bhav " + a[0] + " " + std::to_string(records.size()) + " records";
}

// Changes settings and faults in host_ and sends nothing itself.
std::string Server::ReportCommand(const std::string& verb, const std::vector<std::string>& a) {
    ReportFaults& f = host_.reportFaults;
    if (verb == "report_entries") {
        char* end = nullptr;
        const long n = a.size() == 1 ? std::strtol(a[0].c_str(), &end, 10) : 0;
        // The size test must stay first: with a wrong number of arguments end is still null and
        // *end must not be read. An empty argument reads as 0 and fails the range.
        if (a.size() != 1 || *end || n < 1 || n > 100) return "error usage: report_entries N (1 to 100)";
        host_.config.reportEntries = int(n);
        return "ok";
    }
    if (verb == "report_stall") {
        if (!a.empty()) return "error usage: report_stall";
        f.stall = true;
        return "ok";
    }
    uint16_t code = 0;
    // The code is checked before the verb, so an unknown verb with a bad code gets this usage
    // text, and the unknown command answer needs a valid code.
    if (a.size() != 1 || !ReportCode(a[0], code))
        return "error usage: " + verb + " CODE (1821, 1824, 1827, 1992 or 1993)";
    if (verb == "report_miscount") f.miscount.insert(code);
    else if (verb == "report_overcount") f.overcount.insert(code);
    else if (verb == "report_oversize") f.oversize.insert(code);
    else return "error unknown command " + verb + " (try help)";
    return "ok";
}

}  // namespace hostsim
