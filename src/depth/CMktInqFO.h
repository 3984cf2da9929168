// The market inquiry task (mode 2): opens the market inquiry window for one
// contract from its stored market information and open interest when both
// are there, else asks the host with a 1000 and opens the window with its 1001.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/CPrimaryInquiry.h"

struct ldb_market_info;
struct ldb_oi_info;

class CMktInqFO : public CContractInquiry {
public:
    static constexpr size_t kResultLength = 144;

    // The 144-byte result the window takes, from the stored records (the
    // market information's depth entries as stored, in the host's order).
    static void BuildLocalResult(int32_t token, int16_t status, const ldb_market_info& m, const ldb_oi_info& o,
                                 uint8_t (&out)[kResultLength]);

    int StartFromContract(INQ_CRITERIA_LEG contract, int32_t* fromLocal) override;
    void TakeReply(const uint8_t* reply, size_t length) override;
    int OpenResultWindow() override;

    const uint8_t* GetResult() const { return m_pResult.get(); }
    int GetByteOrderFlag() const { return m_nByteOrderFlag; }

private:
    std::unique_ptr<uint8_t[]> m_pResult;
    int m_nByteOrderFlag = 1;
    int32_t m_nToken = 0;
    INQ_CRITERIA_LEG m_Contract{};
    uint8_t m_Request[kMarketRequestLength] = {};
};
