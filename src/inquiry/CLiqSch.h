// The liquidity schedule's host side: the request of one derivatives
// contract's resting orders grouped in price ranges (1170) and the reading of
// its answer (1171) into the table the dialog shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One contract as the dialog's fields name it (zero-ended texts).
struct LIQ_CONTRACT_DESC {
    char market_type[7];
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char expiry_date[12];
    char strike_price[12];
    char option_type[4];
};

// Rows 0-10 the buy side, 11-21 the sell side; then the two totals.
struct LIQ_SCHEDULE_TABLE {
    struct Row {
        std::string range;
        int32_t orders = 0;
        int32_t quantity = 0;
    };
    static constexpr int kRowsPerSide = 11;
    Row rows[2 * kRowsPerSide];
    int32_t totalBuy = 0;
    int32_t totalSell = 0;
};

// The segment helper of the liquidity schedule.
class CLiqSch {
public:
    virtual void ProcessReply(const uint8_t* reply, size_t length, LIQ_SCHEDULE_TABLE* table, int* atoFlag);
    virtual int SendRequest();
    // 1 when the contract may be asked for; else 0 with the text and the
    // field code (1 market type .. 7 option type) of the fault.
    virtual int Validate(const LIQ_CONTRACT_DESC& desc, char* errorText, int* errorField, int instrumentType);
    virtual ~CLiqSch();
};

// The derivatives market's helper: validates against the local contracts,
// posts the 1170 to the CD interactive connection and reads the 1171.
class CLiqSchFO : public CLiqSch {
public:
    static constexpr size_t kRequestLength = 46;
    static constexpr size_t kErrorTextSize = 60;

    void ProcessReply(const uint8_t* reply, size_t length, LIQ_SCHEDULE_TABLE* table, int* atoFlag) override;
    int SendRequest() override;
    int Validate(const LIQ_CONTRACT_DESC& desc, char* errorText, int* errorField, int instrumentType) override;
    ~CLiqSchFO() override;

    int LookUpContract(const LIQ_CONTRACT_DESC& desc, char* errorText, int* errorField, int instrumentType);
    // The 46 request bytes (header in PC order, body big-endian).
    void BuildRequest(uint8_t* out) const;

    int32_t GetToken() const { return m_nToken; }
    int16_t GetNormalMarketStatus() const { return m_nNormalStatus; }
    void SetContract(int32_t token, int16_t normalStatus) {
        m_nToken = token;
        m_nNormalStatus = normalStatus;
    }

private:
    int16_t m_nNormalStatus = 0;
    int32_t m_nToken = 0;
};

namespace liqsch {

// The bytes of one side of a 1171: 208 when the host sends its messages in
// several streams (the logon's message-layout flag set), else 220.
size_t SideSize(bool multiStream);
// The reply's length with both sides.
size_t ReplyLength(bool multiStream);
// Reads a 1171 (header in PC order, body big-endian, not reversed in place)
// into the table: false, the table untouched, when it is shorter than its
// layout. With the ATO row, row 0 of a side holds the ATO figures of offset
// 200 and rows 1-10 the ranges of entries 0-9; without it rows 0-9.
bool ReadReply(const uint8_t* reply, size_t length, bool multiStream, bool ato, int decimals,
               LIQ_SCHEDULE_TABLE& table);
// "<lower padded to 10>     to <upper padded to 10>  " of host-unit prices.
std::string RangeText(uint32_t lower, uint32_t upper, int decimals);

}  // namespace liqsch
