// Where each market's order-entry default record lives. The order/trade
// initiator owns the records; the session reaches them through this holder so
// that the logon and the client master can check and rewrite the account.
#pragma once

#include "localdb/records/UserRecords.h"

class COrderDefaultHolder {
public:
    virtual ~COrderDefaultHolder() = default;
    // The record of market 0 (CM) or 1 (CD); any other value reads market 0.
    virtual ldb_ord_default_info& GetOrderDefault(int market) = 0;
};
