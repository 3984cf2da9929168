// The local database's host in the program: the session's answers
// (CSessionLdbHost), and beside them the calling thread's user database
// through the session's contexts, the settings, the utility object's contract
// maps and the message windows' filters.
#pragma once

#include "app/SessionLdbHost.h"

namespace wiring {

class CTerminalLdbHost : public CSessionLdbHost {
public:
    bool OpenUserDatabase(int market) override;
    bool CloseUserDatabase(int market) override;
    std::string GetMemberId() override;
    void ClearSwitchOver(int market) override;
    std::string GetBatch1EndTime(int market) override;
    // The message filters the database asks while it reads stored messages
    // (the message windows lie above it).
    bool PassesMessageFilter(const ldb_message_info& message) override;
    bool PassesOnlineFilter(const ldb_message_info& message) override;
    void ContractAdded(const ldb_security_info& contract) override;
    // The day's price band of a contract as the host's contract update keeps
    // it, its base price and its tick: what the user's own price limits are
    // computed against. A contract without a band has none.
    bool ContractPrices(const ldb_security_info& contract, CONTRACT_PRICE_RANGE& out) override;
    void SetInstrumentId(const std::string& name, int32_t id) override;
    int GetPriceDecimals(const char* symbol) override;
    std::string ExpiryDateText(int32_t exchTime) override;
    void AppendErrorLog(const std::string& line) override;
    // Left to its default until its owner says otherwise: today's midnight
    // (the runtime's exchange clock already answers it).
};

}  // namespace wiring
