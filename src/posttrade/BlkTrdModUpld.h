// The bulk trade modification dialog ("Bulk Trade Modification", modal):
// moves one side of each trade a comma-separated file names to a new client
// account, with the participant and PAN the client master holds for it, one
// trade modification request a good line, at the host's pace, with a result
// file beside the input.
#pragma once

#include <string>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "posttrade/BulkTradeRecords.h"
#include "posttrade/CBulkTradeUpload.h"

class BlkTrdModUpld : public CBulkTradeUpload {
public:
    enum : UINT { IDD = 256, kUpload = 1314, kCancel = 2, kStatus = 1313 };

    explicit BlkTrdModUpld(CWnd* parent = nullptr);

    // 1 when the request was posted or queued.
    int SendModifyRequest(const TRADE_MOD_REQUEST& request) { return SendRequest(request); }

    // The client checks of the derivatives market, by account (trailing
    // blanks cut) and the market's member id. A lookup that fails finds nothing.
    int IsDebarredAccount(const std::string& account);
    // Offers to add an account the client master lacks, when the market's
    // client A/C check warning is on; Yes runs the client master on it.
    void OfferClientMasterEntry(const std::string& account);
    int LacksClientPan(const std::string& account);
    std::string GetClientParticipant(const std::string& account);
    std::string GetClientPan(const std::string& account);

    const std::vector<OFFLN_TRADE_MOD_REC>& Records() const { return m_Records; }

protected:
    void ClearRecords() override { m_Records.clear(); }
    void ProcessLine(std::string_view line) override;
    void AppendResultLines(std::string& out) const override;
    void MarkNotSent(size_t record) override;
    size_t RecordCount() const override { return m_Records.size(); }

private:
    // The client master's record of exactly this account; false when none.
    bool FindClient(const std::string& account, ldb_client_info& out);

    std::vector<OFFLN_TRADE_MOD_REC> m_Records;
};
