// The eight texts of a contract's row in the snapshot logger's and the ticker
// selection's lists: market letter, instrument, symbol, series, expiry,
// strike, option type and name.
#pragma once

#include <string>

struct ldb_security_info;

namespace securities {

// The contract's row under a market letter; an "XX" series or option type
// shows blank, and the name only when named.
void ContractRowTexts(const ldb_security_info& c, const std::string& letter, bool named, std::string (&t)[8]);

}  // namespace securities
