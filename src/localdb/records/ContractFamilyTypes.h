#pragma once
// What the contract-family slots of the interface name besides the records.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "localdb/records/ContractRecords.h"
#include "localdb/records/MasterFileLines.h"

namespace platform {
class CrtFile;
}

// A list of heap copies of contract records; the caller owns the elements.
using SecurityList = std::vector<std::unique_ptr<ldb_security_info>>;
