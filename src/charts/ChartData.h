// The chart data protocol without sockets: the request bytes, the contract
// key and texts of the dialog's contract fields, the record stores of one
// request and the reading of a reply block, each length checked against the
// bytes in hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/ChartRecords.h"

struct sockaddr_in;

namespace charts {

// The contract fields of the chart dialog as typed.
struct CHART_CONTRACT {
    std::string instrument;  // as shown in the instrument list
    int code = 0;            // its instrument code
    std::string symbol;
    std::string expiry;      // "MMMYYYY"
    std::string strike;      // options only
    std::string optionType;  // options only
};

inline bool IsFuturesCode(int code) { return code >= 201 && code <= 1000; }
inline bool IsOptionsCode(int code) { return code >= 1001; }

// Which contract field is wrong: 'S' symbol, 'E' expiry, 'K' strike; 0 when
// the fields can name a contract.
char CheckContractFields(const CHART_CONTRACT& c);

// Mode 0, the compact text the contract-description map is keyed by
// (options carry the strike with `decimals` decimals); mode 1, the chart's
// caption. 'S', 'E' or 'K' as a one-letter text for a wrong field.
std::string BuildContractText(const CHART_CONTRACT& c, int mode, int decimals);

// The 37-character key of a Historical request; empty for instruments that
// have none (codes up to 200) and for fields that name no contract or a key
// the request's field cannot hold.
std::string BuildHistoricalKey(const CHART_CONTRACT& c);

CHART_REQUEST MakeDayRequest(int32_t token);
// The key is cut to what the field holds with its NUL.
CHART_REQUEST MakeHistoricalRequest(const std::string& key);

// The records of the current request. Both kinds are emptied before each
// request; the requested kind is pre-sized and grows by the same step.
class CChartStore {
public:
    static constexpr size_t kDayStep = 2500;
    static constexpr size_t kHistoricalStep = 250;
    static constexpr size_t kMaxRecords = 1000000;

    void Prepare(int16_t kind);
    void Clear();
    // False once the store holds kMaxRecords (the record is not taken).
    bool AddDay(const DAY_ALL_VALUES& r);
    bool AddHistorical(const HIST_ALL_VALUES& r);
    const std::vector<DAY_ALL_VALUES>& Day() const { return m_Day; }
    const std::vector<HIST_ALL_VALUES>& Historical() const { return m_Historical; }
    // The running count of records received for the request.
    int Count() const { return m_nCount; }

private:
    template <class T>
    bool Add(std::vector<T>& v, const T& r, size_t step);
    std::vector<DAY_ALL_VALUES> m_Day;
    std::vector<HIST_ALL_VALUES> m_Historical;
    int m_nCount = 0;
};

// What a reply block said and what was taken of it.
struct BLOCK_RESULT {
    bool whole = false;    // exactly one block's bytes were given
    int16_t type = 0;
    uint8_t status = 0;
    int named = 0;         // the count the block names
    int taken = 0;         // records stored
    bool clipped = false;  // it named more records than its bytes hold
    bool full = false;     // the store reached its bound
};

// Stores the records of one 1024-byte block: only types 6 and 7 carry
// records; a count past what the block holds takes the records that fit, a
// negative count none. A length other than a block's is refused unread.
BLOCK_RESULT ProcessBlockRecords(const uint8_t* bytes, size_t length, CChartStore& store);

// A dotted IPv4 address and a decimal port of 1-65535 into a socket address;
// false for anything else.
bool ParseServerAddress(const std::string& address, const std::string& port, ::sockaddr_in& out);

}  // namespace charts
