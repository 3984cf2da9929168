// One local-record step of a confirmation as a transaction of the user
// database of the derivatives market, under the write lock of the record type
// it changes: aborted unless committed, so a step that fails (or a program
// that dies) half way leaves the records as they were. Inside a host
// message's transaction (localdb/MessageTransaction.h) the step begins as
// the batch its message record joins, and CommitOrHold hands it on to be
// committed with that record.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "localdb/CKorvexDB.h"
#include "localdb/MessageTransaction.h"

namespace ordertrade {

class RecordTransaction {
public:
    static constexpr int16_t kCd = 1;  // the derivatives market's database context

    RecordTransaction(CKorvexDB& db, int32_t recordType)
        : m_Db(db), m_Message(localdb::MessageTransaction::Taking(kCd)) {
        m_Open = (m_Message ? m_Db.BeginBatch(kCd) : m_Db.BeginTransaction(kCd)) == 0;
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
        return (m_Message ? m_Db.EndBatch(kCd) : m_Db.EndTransaction(kCd)) == 0 ? 1 : 0;
    }
    // Commits and then runs `after`; inside a host message's transaction
    // hands the step on instead (after runs once it is committed with the
    // message record; redo, the whole step again on its own, should that
    // commit fail: false when it finds the step stored). 1 when committed or
    // handed on.
    int CommitOrHold(std::function<void()> after, std::function<bool()> redo) {
        if (!m_Open) return 0;
        if (m_Message == nullptr) {
            const int committed = Commit();
            if (committed == 1 && after) after();
            return committed;
        }
        m_Open = false;
        m_Message->Hold(std::move(after), std::move(redo));
        return 1;
    }
    void Abort() {
        if (!m_Open) return;
        m_Open = false;
        if (m_Message)
            m_Db.AbortBatch(kCd);
        else
            m_Db.AbortTransaction(kCd);
    }

private:
    CKorvexDB& m_Db;
    localdb::MessageTransaction* m_Message;
    bool m_Open = false;
};

}  // namespace ordertrade
