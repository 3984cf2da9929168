// The line engine of the bulk trade uploads, free of windows: a line of the
// input cut into its record's columns and checked, the trade cancellation
// and modification requests built from a good record, and the result file's
// name and bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ordertrade/HostRecords.h"
#include "posttrade/BulkTradeRecords.h"

namespace posttrade {

// The lines of a file's bytes, cut at each LF; a CR before the LF goes with
// it (CR LF and LF files read alike); a last line without an end counts.
std::vector<std::string_view> SplitUploadLines(std::string_view bytes);

// Fills the record from the line (every column blank-filled first) and runs
// the field checks; the first error found, 0 for a good line. The result
// column stays zero bytes.
int32_t CutCancelLine(std::string_view line, OFFLN_TRADE_CXL_REC& record);
int32_t CutModifyLine(std::string_view line, OFFLN_TRADE_MOD_REC& record);

// Result columns: ten blanks then "ERR #" and the number; " S "; "NOT SENT".
void SetErrorResult(char (&result)[10], int32_t error);
void SetSentResult(char (&result)[10]);
void SetNotSentResult(char (&result)[10]);

// 1 buy, 2 sell (the record's checked side).
int RecordSide(const OFFLN_TRADE_MOD_REC& record);
// The new account without its trailing blanks.
std::string RecordAccount(const OFFLN_TRADE_MOD_REC& record);

// The 5440 request of a good cancellation line.
void BuildCancelRequest(const OFFLN_TRADE_CXL_REC& record, TRADE_MOD_REQUEST& request);
// The 5445 request of a good modification line: the side's member id,
// account, participant and PAN.
struct MOD_CLIENT_FIELDS {
    std::string memberId;
    std::string participant;
    std::string pan;
};
void BuildModifyRequest(const OFFLN_TRADE_MOD_REC& record, const MOD_CLIENT_FIELDS& client,
                        TRADE_MOD_REQUEST& request);

// The input's path up to the last "." of its file name, then ".out"; a name
// without a "." gets ".out" after it.
std::string UploadResultPath(const std::string& path);
// A record as its result-file line: its bytes up to the result column's
// end, then CR LF.
template <class Record>
void AppendResultLine(const Record& record, std::string& out) {
    out.append(reinterpret_cast<const char*>(&record), offsetof(Record, line_end));
    out += "\r\n";
}

}  // namespace posttrade
