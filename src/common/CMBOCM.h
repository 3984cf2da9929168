// The market by order inquiry task (mode 0): opens a market by order window
// for one contract from the stored market-by-order data, or asks the host
// with a 1010 and opens the window with its 1011. Also the byte-order routine
// of the book messages (7200 broadcast, 1011 reply) that the market by order
// and market by price windows and the broadcast store convert with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/CPrimaryInquiry.h"
#include "common/TransactionCodes.h"

struct ldb_market_info;

class CMBOCM : public CContractInquiry {
public:
    static constexpr size_t kBookLength = 410;   // a 7200 up to its low price
    static constexpr size_t kReplyLength = 302;  // a 1011

    // Converts in place the market data of a 7200 or a 1011 and its totals
    // and high/low (a 7200 also its close and open); the auction fields and
    // the order entries are left to their reader. 1 when done, 0 (nothing
    // touched) for a message too short for the fields of its code.
    static int SwapBookPacket(uint8_t* message, size_t length) {
        static constexpr Field kMarketData[] = {{44, 2}, {40, 4}, {46, 2}, {48, 4}, {52, 4},
                                                {58, 4}, {62, 4}, {66, 4}, {70, 4}};
        static constexpr Field kBookTail[] = {{376, 8}, {384, 8}, {394, 4}, {398, 4}, {402, 4}, {406, 4}};
        static constexpr Field kReplyTail[] = {{276, 8}, {284, 8}, {294, 4}, {298, 4}};
        if (message == nullptr || length < 42) return 0;
        int16_t code = 0;
        std::memcpy(&code, message + 10, 2);
        const bool book = code == TC_BCAST_MARKET_PICTURE;
        if (length < (book ? kBookLength : kReplyLength)) return 0;
        for (const Field& f : kMarketData) Reverse(message + f.offset, f.width);
        if (book)
            for (const Field& f : kBookTail) Reverse(message + f.offset, f.width);
        else
            for (const Field& f : kReplyTail) Reverse(message + f.offset, f.width);
        return 1;
    }

    // The 1011 a window takes from the stored market-by-order data: the market
    // data, auction fields and totals in the PC's order, the order entries as
    // stored (the host's order).
    static void BuildLocalReply(const ldb_market_info& info, uint8_t (&out)[kReplyLength]);

    int StartFromContract(INQ_CRITERIA_LEG contract, int32_t* fromLocal) override;
    void TakeReply(const uint8_t* reply, size_t length) override;
    int OpenResultWindow() override;

    const uint8_t* GetMessage() const { return m_Message; }
    const REQUEST_BODY& GetRequestBody() const { return m_Body; }
    int32_t GetByteOrderFlag() const { return m_nByteOrderFlag; }

private:
    struct Field {
        size_t offset;
        size_t width;
    };
    static void Reverse(uint8_t* p, size_t n) {
        for (size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
    }

    int32_t m_nByteOrderFlag = 1;
    int32_t m_nResultReady = 0;
    INQ_CRITERIA_LEG m_Contract{};
    REQUEST_BODY m_Body;
    uint8_t m_Message[kReplyLength] = {};
    uint8_t m_Request[kBookRequestLength] = {};
};
