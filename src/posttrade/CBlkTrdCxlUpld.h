// The bulk trade cancellation dialog ("Bulk Trade Cancellation", modal):
// one trade cancellation request for each good line of a comma-separated
// file, sent at the host's pace, with a result file beside the input.
#pragma once

#include <vector>

#include "posttrade/BulkTradeRecords.h"
#include "posttrade/CBulkTradeUpload.h"

class CBlkTrdCxlUpld : public CBulkTradeUpload {
public:
    enum : UINT { IDD = 251, kUpload = 1312, kCancel = 4, kStatus = 1316 };

    explicit CBlkTrdCxlUpld(CWnd* parent = nullptr);

    // 1 when the request was posted or queued.
    int SendCancelRequest(const TRADE_MOD_REQUEST& request) { return SendRequest(request); }
    const std::vector<OFFLN_TRADE_CXL_REC>& Records() const { return m_Records; }

protected:
    void ClearRecords() override { m_Records.clear(); }
    void ProcessLine(std::string_view line) override;
    void AppendResultLines(std::string& out) const override;
    void MarkNotSent(size_t record) override;
    size_t RecordCount() const override { return m_Records.size(); }

private:
    std::vector<OFFLN_TRADE_CXL_REC> m_Records;
};
