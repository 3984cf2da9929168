// One transaction over a host message's local writes on the calling thread:
// the record step its handler stores and the message record stored after it
// commit together, all or nothing, where each would otherwise commit on its
// own. While the scope is open, a step whose writes are done hands its open
// transaction to the scope (Hold) instead of committing it; the message
// record's own transaction joins it (a batch, CKorvexDB::BeginBatch); Commit
// ends both in one.
#pragma once

#include <cstdint>
#include <functional>

class CKorvexDB;

namespace localdb {

class MessageTransaction {
public:
    MessageTransaction(CKorvexDB& db, int16_t market);  // markets 0 and 1
    ~MessageTransaction();                              // commits what is held
    MessageTransaction(const MessageTransaction&) = delete;
    MessageTransaction& operator=(const MessageTransaction&) = delete;

    // The scope open on this thread for the market, for a step about to
    // begin its transaction: null when none is open or it is committing (a
    // step stored again then commits on its own). A step held already is
    // committed first: the scope holds one step at a time.
    static MessageTransaction* Taking(int16_t market);

    // A step's batch on the scope's market, its writes all done, left open
    // for the scope to commit. `after` runs once the step is stored. `redo`
    // stores the whole step again in a transaction of its own, and runs when
    // the commit reports a failure (a write that joined it failed, or the
    // commit itself), so the step is stored as it would have been alone;
    // it answers false when it finds the step stored already (the engine
    // took the commit before its failure).
    void Hold(std::function<void()> after, std::function<bool()> redo);
    bool Holding() const { return m_Holding; }

    enum class Ended {
        kTogether,    // committed with everything that joined it, or nothing was held
        kStepAlone,   // not committed: the step was stored again on its own (what joined it is not stored)
        kStepStored,  // reported as failed, yet the step is stored: the engine completes the rest
    };
    // Ends the held batch with every write that joined it.
    Ended Commit();

private:
    CKorvexDB& m_Db;
    int16_t m_Market;
    MessageTransaction* m_Outer = nullptr;
    bool m_Holding = false;
    bool m_Committing = false;
    std::function<void()> m_After;
    std::function<bool()> m_Redo;
};

}  // namespace localdb
