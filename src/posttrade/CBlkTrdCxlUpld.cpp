/*
 * Gives the shared upload base the cancellation dialog's ids and texts, and the per-line work it
 * calls back for. ProcessLine cuts, checks, sends and stores one record; later the base asks for
 * all records as result text. Records stay in line order, and the base uses their index to mark
 * requests that never left.
 */
#include "posttrade/CBlkTrdCxlUpld.h"

#include "common/WindowKinds.h"
#include "posttrade/BulkTradeLines.h"
#include "posttrade/TextIds.h"
#include "platform/sys/StringTable.h"

namespace {

const char* T(int id) { return platform::StringText(static_cast<UINT>(id)); }

CBulkTradeUpload::Setup CancelSetup() {
    CBulkTradeUpload::Setup s;
    s.templateId = CBlkTrdCxlUpld::IDD;
    s.caption = "Bulk Trade Cancellation";
    s.kind = kKindBlkTrdCxlUpld;
    s.upload = CBlkTrdCxlUpld::kUpload;
    s.cancel = CBlkTrdCxlUpld::kCancel;
    s.status = CBlkTrdCxlUpld::kStatus;
    s.pathStaysEnabled = false;
    s.pathBlank = T(kTextBulkPathBlankCxl);
    s.fileMissing = T(kTextBulkNoFileCxl);
    s.noRecords = T(kTextBulkNoRecordsCxl);
    s.abortQuestion = T(kTextBulkAbortCxl);
    return s;
}

}  // namespace

CBlkTrdCxlUpld::CBlkTrdCxlUpld(CWnd* parent) : CBulkTradeUpload(CancelSetup(), parent) {}

void CBlkTrdCxlUpld::ProcessLine(std::string_view line) {
    OFFLN_TRADE_CXL_REC r;
    int32_t& error = LineError();
    error = posttrade::CutCancelLine(line, r);
    if (error == kBulkLineGood) {
        TRADE_MOD_REQUEST request;
        posttrade::BuildCancelRequest(r, request);
        // A request the connection would not take leaves the column empty.
        if (SendCancelRequest(request) == 1) posttrade::SetSentResult(r.result);
    } else {
        posttrade::SetErrorResult(r.result, error);
    }
    // Appended only after the send: SendRequest notes RecordCount() as this record's index, so an
    // earlier push would make it one too high.
    m_Records.push_back(r);
}

void CBlkTrdCxlUpld::AppendResultLines(std::string& out) const {
    // Each line takes 75 bytes: 73 up to line_end, then CR LF.
    out.reserve(m_Records.size() * (offsetof(OFFLN_TRADE_CXL_REC, line_end) + 2));
    for (const OFFLN_TRADE_CXL_REC& r : m_Records) posttrade::AppendResultLine(r, out);
}

void CBlkTrdCxlUpld::MarkNotSent(size_t record) {
    if (record < m_Records.size()) posttrade::SetNotSentResult(m_Records[record].result);
}
