// A stored exercise or position-liquidation request turned back into the
// shape of its host confirmation, for the offline reprint of its slip.
#pragma once

#include "localdb/records/UserRecords.h"
#include "posttrade/ExPlHostMsg.h"

class CKorvexDB;

class CExPL {
public:
    // The 160 bytes of the request's last confirmation (4002, 4007 or 4010
    // by its status, 0 for another status) in PC order, but for the expiry
    // and the strike, which stay big-endian as the host sends them. The
    // contract comes from the installed link's database.
    static void BuildConfirmation(const ldb_expl_info& record, EXPL_HOST_MSG* out);
    // The same with the contract read from db (none: instrument and symbol empty).
    static void BuildConfirmation(const ldb_expl_info& record, EXPL_HOST_MSG* out, CKorvexDB* db);
};
