#pragma once
// What the contract-update operations tell the rest of the terminal: the
// utility object's contract maps, the application error log and the
// session's instrument map. The terminal installs an implementation; tests a
// fake. Without one the notices are dropped.

#include <cstdint>
#include <string>

#include "localdb/CommonRecords.h"

class CContractServices {
public:
    virtual ~CContractServices() = default;
    // A contract was added: its precision, details and description go into
    // the utility object's maps.
    virtual void ContractAdded(const ldb_security_info& contract) = 0;
    // One line for the application error log.
    virtual void AppendErrorLog(const std::string& text) = 0;
    // The session's instrument map: the name's id, -1 when it was removed.
    virtual void SetInstrumentId(const std::string& name, int32_t id) = 0;
};

namespace localdb {
CContractServices* GetContractServices();  // null when none is installed
void SetContractServices(CContractServices* services);
}  // namespace localdb
