// The user order value limit page of the limits sheet: the member's users
// (a branch manager's of his branch; a dealer himself, read only), each
// user's set and used limits beside his branch's, their modification within
// them, the user limits upload and the user report.
#pragma once

#include <memory>

#include "limits/CLimitsHelpers.h"
#include "limits/CLimitsPage.h"

class CUserLimits : public CLimitsPage {
public:
    enum : UINT { IDD = 194, kList = 1000, kFetch = 1010, kUserId = 1095, kUserName = 1007, kBranchId = 1003,
                  kModify = 1011, kFuturesGroup = 1025, kOptionsGroup = 1122 };
    // Futures buy, futures sell, options buy, options sell: the branch's.
    static constexpr UINT kBranchSet[4] = {1004, 1027, 1040, 1050};
    static constexpr UINT kBranchUsed[4] = {1005, 1029, 1048, 1051};

    CUserLimits();
    ~CUserLimits() override;
    static void RegisterTemplate();

    void OnModify() override;
    void ShowLimits() override;
    void ClearFields() override;
    std::vector<std::string> ReportLines() const override;
    CUserLimitsHelperFO* Helper() { return m_pHelper.get(); }

    // The page rule: a capital-market corporate or branch manager, or a
    // derivatives dealer, corporate or branch manager outside member type 3.
    static bool Offered(int market);

protected:
    bool MayUse(int market) const override { return Offered(market); }
    void MakeHelper() override;
    void DropHelper() override { m_pHelper.reset(); }
    bool HasHelper() const override { return m_pHelper != nullptr; }
    int RequestList() override { return m_pHelper->RequestList(); }
    int RequestLimits(int id) override { return m_pHelper->RequestLimits(id); }
    bool ParseList(const HostMessage& reply, std::vector<int32_t>& ids) override { return m_pHelper->ParseList(reply, ids); }
    bool ParseLimits(const HostMessage& reply) override { return m_pHelper->ParseLimits(reply); }
    std::string ErrorText(const HostMessage& reply) override;
    void SendHelperUpload(const limits::LIMIT_UPLOAD_RECORD& record) override { m_pHelper->SendUploadRecord(record); }
    void StartDerivatives() override;
    bool DropsUnawaited(int16_t code) const override;
    bool IsModifyReply(int16_t code) const override;
    bool IsListReply(int16_t code) const override;
    bool IsLimitsReply(int16_t code) const override;
    void AfterReply(bool error) override;
    size_t RecordLength() const override { return sizeof(limits::USER_LIMIT_RECORD); }

private:
    std::unique_ptr<CUserLimitsHelperFO> m_pHelper;
};
