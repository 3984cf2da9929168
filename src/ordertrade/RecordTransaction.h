// One local-record step of a confirmation as a transaction of the user
// database of the derivatives market, under the write lock of the record type
// it changes: aborted unless committed, so a step that fails (or a program
// that dies) half way leaves the records as they were.
#pragma once

#include <cstdint>

#include "localdb/CKorvexDB.h"

namespace ordertrade {

class RecordTransaction {
public:
    static constexpr int16_t kCd = 1;  // the derivatives market's database context

    RecordTransaction(CKorvexDB& db, int32_t recordType) : m_Db(db) {
        m_Open = m_Db.BeginTransaction(kCd) == 0;
        if (m_Open && m_Db.LockRecordType(recordType, "w", kCd) != 0) Abort();
    }
    ~RecordTransaction() { Abort(); }
    RecordTransaction(const RecordTransaction&) = delete;
    RecordTransaction& operator=(const RecordTransaction&) = delete;

    bool Open() const { return m_Open; }
    // 1 when the transaction was committed.
    int Commit() {
        if (!m_Open) return 0;
        m_Open = false;
        return m_Db.EndTransaction(kCd) == 0 ? 1 : 0;
    }
    void Abort() {
        if (!m_Open) return;
        m_Open = false;
        m_Db.AbortTransaction(kCd);
    }

private:
    CKorvexDB& m_Db;
    bool m_Open = false;
};

}  // namespace ordertrade
