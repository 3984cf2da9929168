// The host's account of the terminal's offline batches: from the batch
// request's start (9020, flag 1) to its end (9020, flag 0) every order
// entry of the connection belongs to the batch, and the host checks that
// the terminal marks them, sends one at a time, keeps the pace of the delay
// it was given and ends with the right count. Each breach is a fault line;
// the server counts them and writes them to the transcript. Pure: no
// sockets; connections are named by their link number.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

enum : uint16_t {
    kTcOfflineBatch = 9020,
    kTcOfflineBatchReply = 9021,
};

constexpr size_t kOfflineBatchSize = 48;
// How much sooner than the delay an entry may follow the previous reply.
constexpr uint64_t kPaceToleranceMs = 50;

// The entries a batch sends: the regular-lot, stop-loss and spread order
// entries (2000, 2020, 2080, 2100).
bool IsBatchEntry(uint16_t code);

class OfflineBatches {
public:
    // Steady milliseconds; the server sets it (tests set the server's).
    std::function<uint64_t()> clock;
    uint64_t NowMs() const { return clock ? clock() : 0; }

    // A start on `link` that the host answered with `delay` seconds. A start
    // while the link's batch runs is a fault; the new batch replaces it.
    void Start(int link, uint16_t delay);
    // An end with the terminal's count (big-endian at 42).
    void End(int link, int32_t count);
    // An order entry of `link` with the 16-bit value at 48. A clearing
    // member's close-out entry is never marked: the terminal marks only the
    // entries of its offline order sheet.
    void Entry(int link, uint16_t code, int16_t mark, bool closeOut);
    // The reply to the link's entry went out (at once, or when a hold let
    // it go); `refused`: with an error.
    void Answered(int link, bool refused);
    // The link went away: its batch ends without a fault.
    void Closed(int link);

    // `offline`: the figures of the latest batch.
    std::string Report(uint16_t configuredDelay) const;
    // The fault lines since the last call ("offline-pace: ...").
    std::vector<std::pair<int, std::string>> TakeFaults();

private:
    struct Batch {
        int link = 0;
        bool running = true;
        uint16_t delay = 0;
        int entries = 0, answered = 0, refused = 0;
        int32_t endCount = -1;  // the count of its end; -1 without one
        int inFlight = 0;  // entries not yet answered
        bool replied = false;
        uint64_t lastReplyMs = 0;
        int64_t minGapMs = -1;  // from a reply to the next entry
    };
    Batch* Running(int link);
    void Fault(int link, const std::string& text);

    std::vector<Batch> batches_;      // every batch so far, oldest first
    std::map<int, size_t> running_;   // link -> its running batch in batches_
    std::vector<std::pair<int, std::string>> faults_;
};

}  // namespace hostsim
