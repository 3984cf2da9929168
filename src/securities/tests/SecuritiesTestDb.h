// The subsystem's test bench: a temporary local database with currency
// contracts carrying ticker flags and price precisions, a capital-market
// security, and helpers that build ticker broadcasts as the host sends them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/TransactionCodes.h"
#include "localdb/tests/LdbTestDb.h"
#include "runtime/CUtility.h"
#include "securities/TickerRecords.h"

namespace sectest {

using dbtest::Put;

constexpr int32_t kUnits = 10000000;
constexpr int32_t kFuture = 1001;      // FUTCUR USDINR 26JAN2027, every market type
constexpr int32_t kOption = 1002;      // OPTCUR USDINR 26JAN2027 74.5 CE, normal market only
constexpr int32_t kUnselected = 1003;  // FUTCUR EURINR, no ticker flag
constexpr int32_t kLowToken = 1000;    // FUTCUR GBPINR (a capital-market token)
constexpr int32_t kEquity = 900;       // ABCLTD EQ

inline int32_t ExpiryTime(const char* date) {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, date, nullptr, nullptr));
}

inline ldb_security_info Contract(int32_t token, const char* instrument, const char* symbol, int16_t flags) {
    ldb_security_info c{};
    c.token = token;
    Put(c.instrument_name, instrument);
    Put(c.symbol, symbol);
    Put(c.series, "XX");
    c.expiry_date = ExpiryTime("26JAN2027");
    c.strike_price = -1;
    Put(c.option_type, "XX");
    c.security_flags = flags;
    c.price_precision = 4;
    Put(c.contract_name, (std::string(symbol) + " NAME").c_str());
    return c;
}

class TickerDbTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        OpenCommon();
        SeedContracts();
    }
    void SeedContracts() {
        std::vector<ldb_security_info> contracts;
        contracts.push_back(Contract(kFuture, "FUTCUR", "USDINR", SEC_FLAGS_ALL));
        ldb_security_info option = Contract(kOption, "OPTCUR", "USDINR", SEC_FLAG_NORMAL);
        option.strike_price = 745000000;
        Put(option.option_type, "CE");
        contracts.push_back(option);
        contracts.push_back(Contract(kUnselected, "FUTCUR", "EURINR", 0));
        contracts.push_back(Contract(kLowToken, "FUTCUR", "GBPINR", SEC_FLAGS_ALL));
        ldb_security_info equity = Contract(kEquity, "", "ABCLTD", SEC_FLAGS_ALL);
        Put(equity.series, "EQ");
        equity.expiry_date = -1;
        equity.price_precision = 2;
        contracts.push_back(equity);
        for (const ldb_security_info& c : contracts) ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
};

// One trade entry as the host sends it (big-endian).
inline std::vector<uint8_t> EntryFO(int32_t token, int16_t marketType, int32_t price, int32_t volume) {
    std::vector<uint8_t> e(sizeof(TICKER_ENTRY_FO), 0);
    auto put32 = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) e[at + size_t(i)] = uint8_t(uint32_t(v) >> (24 - 8 * i));
    };
    put32(0, token);
    e[4] = uint8_t(marketType >> 8);
    e[5] = uint8_t(marketType);
    put32(6, price);
    put32(10, volume);
    return e;
}
inline std::vector<uint8_t> EntryCM(uint16_t token, int16_t marketType, int32_t price, int32_t volume) {
    std::vector<uint8_t> e(sizeof(TICKER_ENTRY_CM), 0);
    auto put32 = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) e[at + size_t(i)] = uint8_t(uint32_t(v) >> (24 - 8 * i));
    };
    e[0] = uint8_t(token >> 8);
    e[1] = uint8_t(token);
    e[2] = uint8_t(marketType >> 8);
    e[3] = uint8_t(marketType);
    put32(4, price);
    put32(8, volume);
    return e;
}

// The broadcast: header in PC order (code 7202), the big-endian count, the entries.
inline std::vector<uint8_t> Broadcast(const std::vector<std::vector<uint8_t>>& entries, int16_t count = -1) {
    std::vector<uint8_t> m(kTickerEntriesOffset, 0);
    const int16_t code = TC_BCAST_TICKER_OI;
    std::memcpy(m.data() + 10, &code, 2);
    const int16_t n = count >= 0 ? count : int16_t(entries.size());
    m[kTickerCountOffset] = uint8_t(n >> 8);
    m[kTickerCountOffset + 1] = uint8_t(n);
    for (const auto& e : entries) m.insert(m.end(), e.begin(), e.end());
    const int16_t length = int16_t(m.size());
    std::memcpy(m.data() + 38, &length, 2);
    return m;
}

}  // namespace sectest
