/*
 * Follows each connection's batch from its start to its end and collects fault lines about marks,
 * pace, overlapping entries and the final count. Batches are only appended to batches_, and
 * running_ maps a link to the index of its current one, so finished batches stay for the report.
 * Entry and Answered are meant to alternate: Entry raises inFlight, Answered lowers it and notes
 * the time from which the next gap is measured. Faults pile up in faults_ until TakeFaults hands
 * them over.
 */
#include "sim/OfflineBatch.h"

namespace hostsim {

bool IsBatchEntry(uint16_t code) { return code == 2000 || code == 2020 || code == 2080 || code == 2100; }

// The pointer goes into batches_, so it must not be used once Start has appended a batch, which
// may move the vector's storage.
OfflineBatches::Batch* OfflineBatches::Running(int link) {
    auto it = running_.find(link);
    return it == running_.end() ? nullptr : &batches_[it->second];
}

void OfflineBatches::Fault(int link, const std::string& text) { faults_.emplace_back(link, text); }

std::vector<std::pair<int, std::string>> OfflineBatches::TakeFaults() {
    std::vector<std::pair<int, std::string>> out;
    out.swap(faults_);
    return out;
}

void OfflineBatches::Start(int link, uint16_t delay) {
    if (Batch* b = Running(link)) {
        Fault(link, "offline-unmatched: a batch start while the batch of " + std::to_string(b->entries) +
                        " entries runs");
        b->running = false;
    }
    Batch b;
    b.link = link;
    b.delay = delay;
    batches_.push_back(b);
    running_[link] = batches_.size() - 1;
}

void OfflineBatches::End(int link, int32_t count) {
    Batch* b = Running(link);
    if (!b) {
        Fault(link, "offline-unmatched: a batch end (count " + std::to_string(count) + ") without a start");
        return;
    }
    b->endCount = count;
    b->running = false;
    running_.erase(link);
    // Refused entries are not in `answered`: after 5 entries with 1 refused, the matching count is
    // 4.
    if (count != b->answered)
        Fault(link, "offline-count: the batch end counts " + std::to_string(count) + " orders, " +
                        std::to_string(b->answered) + " were answered without error");
}

void OfflineBatches::Entry(int link, uint16_t code, int16_t mark, bool closeOut) {
    Batch* b = Running(link);
    const std::string what = "entry " + std::to_string(code);
    const bool marked = mark == 1;
    // A mark other than 1 counts as unmarked, which is right outside a batch and for a close-out
    // entry.
    const bool markDue = b && !closeOut;
    if (marked != markDue)
        Fault(link, "offline-mark: " + what + (b ? " in a batch" : " outside a batch") + " with " +
                        std::to_string(mark) + " at 48" + (closeOut ? " (a close-out entry is never marked)" : ""));
    if (!b) return;
    const uint64_t now = NowMs();
    if (b->inFlight > 0) {
        Fault(link, "offline-inflight: " + what + " while the batch's previous entry has had no reply");
    } else if (b->replied) {
        const uint64_t gap = now >= b->lastReplyMs ? now - b->lastReplyMs : 0;
        if (b->minGapMs < 0 || int64_t(gap) < b->minGapMs) b->minGapMs = int64_t(gap);
        // With a delay of 2 s a gap of 1950 ms passes and 1949 ms is a fault. The first entry of a
        // batch has no earlier reply and is not measured.
        if (gap + kPaceToleranceMs < uint64_t(b->delay) * 1000)
            Fault(link, "offline-pace: " + what + " " + std::to_string(gap) + " ms after the previous reply, the delay is " +
                            std::to_string(b->delay) + " s");
    }
    ++b->entries;
    ++b->inFlight;
}

void OfflineBatches::Answered(int link, bool refused) {
    Batch* b = Running(link);
    // With no entry in flight the reply belongs to none of this batch's entries, for example when
    // its entry came before the start.
    if (!b || b->inFlight == 0) return;
    --b->inFlight;
    b->replied = true;
    b->lastReplyMs = NowMs();
    ++(refused ? b->refused : b->answered);
}

void OfflineBatches::Closed(int link) {
    if (Batch* b = Running(link)) b->running = false;
    running_.erase(link);
}

std::string OfflineBatches::Report(uint16_t configuredDelay) const {
    Batch last;
    // Without a batch the default figures go out, with last_count and min_gap_ms at -1. `running`
    // tells of any link, not just that of the latest batch.
    if (!batches_.empty()) last = batches_.back();
    return "ok running=" + std::to_string(running_.empty() ? 0 : 1) + " batches=" + std::to_string(batches_.size()) +
           " delay=" + std::to_string(configuredDelay) + " entries=" + std::to_string(last.entries) +
           " answered=" + std::to_string(last.answered) + " refused=" + std::to_string(last.refused) +
           " last_count=" + std::to_string(last.endCount) + " min_gap_ms=" + std::to_string(last.minGapMs);
}

}  // namespace hostsim
