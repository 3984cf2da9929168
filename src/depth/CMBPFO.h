// The market by price inquiry task (modes 1 and 11): opens a market by price
// window for one contract from the local market-by-price data, or asks the
// host with a 1020 and opens the window with its 1021.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/CPrimaryInquiry.h"

struct MBP_INFO_FO;
class CMBP;

class CMBPFO : public CContractInquiry {
public:
    static constexpr size_t kReplyLength = 200;  // a derivatives 1021
    static constexpr size_t kBookLength = 410;   // a 7200 up to its low price

    // Converts in place the market data of a 7200 or a 1021 and its totals
    // and high/low; the price levels are left to their reader. 1 when done,
    // 0 (nothing touched) for a message too short for the fields of its code.
    static int SwapBookPacket(uint8_t* message, size_t length);
    // The 1021 a window takes from the stored market-by-price data: the
    // market data in the PC's order, the levels as stored (the host's order).
    static void BuildLocalReply(const MBP_INFO_FO& info, uint8_t (&out)[kReplyLength]);

    int StartFromContract(INQ_CRITERIA_LEG contract, int32_t* fromLocal) override;
    void TakeReply(const uint8_t* reply, size_t length) override;
    int OpenResultWindow() override;

    const uint8_t* GetMessage() const { return m_Message; }
    const REQUEST_BODY& GetRequestBody() const { return m_Body; }

private:
    CMBP* TakeWindow();

    int32_t m_nByteOrderFlag = 1;
    int32_t m_nResultReady = 0;
    INQ_CRITERIA_LEG m_Contract{};
    uint8_t m_Message[kReplyLength] = {};
    REQUEST_BODY m_Body;
    uint8_t m_Request[kBookRequestLength] = {};
    int32_t m_nAssetToken = 0;
    int16_t m_nAssetBookType = 1;
    int16_t m_nAssetExtra = 0;
    int32_t m_nAssetPrice = 0;
    int16_t m_nPricePrecision = 4;
};

// Which of the first two market by price windows the next inquiry takes when
// neither is free; program-wide, flips at every use.
int NextMBPWindowIndex();
