// The records of the host's reports. The interactive reports of the report
// connection are built from the order side: open orders (1821), the order
// log (1824), trades done today (1827), the spread order log (1992) and
// spread trades (1993), in the currency derivatives' layouts or, for the
// capital-market segment, in its own (no spread reports). Each report is a
// header record, data records of the orders or fills the user may see, and
// a trailer counting every record; the broadcast copies share the header
// and trailer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/HostConfig.h"
#include "sim/InquiryViewer.h"
#include "sim/MasterData.h"
#include "sim/OrderDesk.h"
#include "sim/Wire.h"

namespace hostsim {

// Every report record: the kind at 40 ('H' header, 'R' data, 'D' second
// section, 'T' trailer).
constexpr size_t kReportKind = 40;
// The header: date 42, user type 46, member 48, member name 53, user 78,
// dealer name 82 (26).
constexpr size_t kReportHeaderLength = 108;
// The trailer: the record count 42 (header and trailer included), 'F' at 46
// on the last trailer of a broadcast, member 48 and user 78 as the header's.
constexpr size_t kReportTrailerLength = 82;
constexpr size_t kReportTrailerCount = 42;
constexpr size_t kReportFinalMark = 46;
// A data record of the interactive reports: branch 42, branch name 44 (25),
// the entry count 70, the entries from 72.
constexpr size_t kReportEntryCount = 70;
constexpr size_t kReportFirstEntry = 72;

// Who a report call's reports are for.
struct ReportScope {
    InquiryViewer viewer;      // the user the call acts for: whose orders and fills it may see
    std::string userName;      // the dealer name of the header
    bool capitalMarket = false;
    int entries = 3;           // the most entries a data record may take (`report_entries`)
};

// The bytes of one entry of the report `code`; 0 for a code without entries
// in that segment.
size_t ReportEntrySize(uint16_t code, bool capitalMarket);
// The entries one data record of `code` takes: `wanted`, but never more
// than keep the record within an X.25 message (512 bytes).
int EntriesPerRecord(uint16_t code, bool capitalMarket, int wanted);

// The header and trailer of a report of `code`, `length` bytes long (the
// capital-market bhav copy's records are all 448 bytes).
Bytes ReportHeader(uint16_t code, size_t length, uint32_t now, int16_t userType, const std::string& member,
                   const std::string& memberName, int32_t user, const std::string& dealerName);
Bytes ReportTrailer(uint16_t code, size_t length, uint32_t now, uint32_t records, bool final,
                    const std::string& member, int32_t user);

// Every record of the report `code` for the scope, from the book as it is.
std::vector<Bytes> BuildReport(uint16_t code, const ReportScope& scope, const OrderDesk& desk,
                               const HostConfig& config, const MasterData& master, uint32_t now);

}  // namespace hostsim
