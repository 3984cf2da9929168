// What the slips read beside their own record: the order behind an online
// trade, a contract's price precision and quantity multiplier, an
// instrument's code and the branch of the user logged on. The terminal's
// database and session by default; tests put their own in its place.
#pragma once

#include <cstdint>
#include <memory>

struct ldb_security_info;
struct ldb_instrument_info;

// The order details an online trade slip prints.
struct SLIP_ORDER_DETAILS {
    int32_t entryTime = 0;
    int16_t proClient = 0;
    char remarks[26] = {};
};

class CSlipLookup {
public:
    virtual ~CSlipLookup() = default;
    // The order of the derivatives user database (order, auction order, then
    // spread order); false when none holds the number.
    virtual bool ReadOrderDetails(double orderNumber, SLIP_ORDER_DETAILS& out);
    // The contract's precision (7, multiplier 1000 in out when unknown).
    virtual int GetSymbolContractInfo(const char* symbol, ldb_security_info& out);
    // 0 and the record when the instrument is known.
    virtual int GetInstrumentInfo(const char* name, ldb_instrument_info& out);
    // The derivatives session's branch number.
    virtual int16_t LoggedOnBranch();

    static CSlipLookup& Get();
    // Replaces the lookups (nullptr: the terminal's again).
    static void Set(std::unique_ptr<CSlipLookup> lookup);
};
