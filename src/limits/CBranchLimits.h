// The branch order value limit page of the limits sheet: a corporate
// manager's branches, each branch's set and used limits, their modification,
// the branch limits upload and the branch report.
#pragma once

#include <memory>

#include "limits/CLimitsHelpers.h"
#include "limits/CLimitsPage.h"

class CBranchLimits : public CLimitsPage {
public:
    enum : UINT { IDD = 189, kList = 1099, kFetch = 1135, kBranchId = 1100, kBranchName = 1101, kModify = 1, kExit = 2,
                  kFuturesGroup = 1121, kOptionsGroup = 1122 };

    CBranchLimits();
    ~CBranchLimits() override;
    static void RegisterTemplate();

    void OnModify() override;
    void ShowLimits() override;
    void ClearFields() override;
    std::vector<std::string> ReportLines() const override;
    CBranchLimitsHelperFO* Helper() { return m_pHelper.get(); }

    // The page rule: a capital-market or derivatives corporate manager, the
    // derivatives one outside member type 3.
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
    size_t RecordLength() const override { return sizeof(limits::BRANCH_LIMIT_RECORD); }

private:
    std::unique_ptr<CBranchLimitsHelperFO> m_pHelper;
};
