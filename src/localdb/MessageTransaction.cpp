#include "localdb/MessageTransaction.h"

#include <utility>

#include "localdb/CKorvexDB.h"

namespace localdb {
namespace {

thread_local MessageTransaction* t_open[2] = {nullptr, nullptr};

bool Known(int16_t market) { return market == 0 || market == 1; }

}  // namespace

MessageTransaction::MessageTransaction(CKorvexDB& db, int16_t market) : m_Db(db), m_Market(market) {
    if (!Known(market)) return;
    m_Outer = t_open[market];
    t_open[market] = this;
}

MessageTransaction::~MessageTransaction() {
    Commit();
    if (Known(m_Market)) t_open[m_Market] = m_Outer;
}

MessageTransaction* MessageTransaction::Taking(int16_t market) {
    if (!Known(market)) return nullptr;
    MessageTransaction* open = t_open[market];
    if (open == nullptr || open->m_Committing) return nullptr;
    open->Commit();
    return open;
}

void MessageTransaction::Hold(std::function<void()> after, std::function<bool()> redo) {
    m_After = std::move(after);
    m_Redo = std::move(redo);
    m_Holding = true;
}

MessageTransaction::Ended MessageTransaction::Commit() {
    if (!m_Holding) return Ended::kTogether;
    m_Holding = false;
    m_Committing = true;
    const bool committed = m_Db.EndBatch(m_Market) == 0;
    const std::function<void()> after = std::move(m_After);
    const std::function<bool()> redo = std::move(m_Redo);
    m_After = nullptr;
    m_Redo = nullptr;
    Ended ended = Ended::kTogether;
    if (!committed) ended = !redo || redo() ? Ended::kStepAlone : Ended::kStepStored;
    // Stored again alone, the step ran its own `after`.
    if (ended != Ended::kStepAlone && after) after();
    m_Committing = false;
    return ended;
}

}  // namespace localdb
