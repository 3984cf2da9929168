#pragma once
// What the contract-update operations tell the rest of the terminal: the
// utility object's contract maps, the application error log and the
// session's instrument map. The terminal installs an implementation; tests a
// fake. Without one the notices are dropped.

#include <cstdint>
#include <string>
#include <vector>

#include "localdb/records/CommonRecords.h"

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
    // The session's sorted expiries and the two symbol list boxes: spread
    // names and expiry dates.
    virtual void SetExpiries(const std::vector<int32_t>& /*sorted*/) {}
    virtual void FillSymbolLists(const std::vector<std::string>& /*spreadNames*/,
                                 const std::vector<int32_t>& /*expiries*/) {}
};

namespace localdb {
CContractServices* GetContractServices();  // null when none is installed
void SetContractServices(CContractServices* services);
}  // namespace localdb
