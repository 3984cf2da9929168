// The host's numbering of interactive messages and its record of them: every
// message carries a rising sequence number of its stream (1 to 9), and the
// messages kept here are what a message download replays.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

class MessageLog {
public:
    static constexpr int kStreams = 9;

    explicit MessageLog(uint32_t seed = 1) : rng_(seed) {}

    // The next number of `stream`. Bytes 0-6 of the number (header bytes
    // 22-28) never hold a NUL, since a logon reply takes its key from them;
    // `fresh` jumps ahead so that those bytes change.
    uint64_t Next(int stream, bool fresh = false);
    // Stamps the next number and the stream into the message's header.
    uint64_t Stamp(Bytes& m, int stream, bool fresh = false);
    // Keeps a stamped message for downloads: for every user, or only for
    // the users named (the order side's confirmations).
    void Keep(const Bytes& m, std::vector<int32_t> users = {});
    // The kept messages of `stream` numbered above `after`, oldest first;
    // with a user, only those kept for every user or for that one.
    std::vector<Bytes> After(int stream, uint64_t after, int32_t user = 0) const;
    uint64_t Last(int stream) const { return ValidStream(stream) ? last_[stream - 1] : 0; }
    static bool ValidStream(int s) { return s >= 1 && s <= kStreams; }
    static uint64_t NoNulAbove(uint64_t v);

private:
    uint64_t last_[kStreams] = {0x0101010101010100ull, 0x0101010101010100ull, 0x0101010101010100ull,
                                0x0101010101010100ull, 0x0101010101010100ull, 0x0101010101010100ull,
                                0x0101010101010100ull, 0x0101010101010100ull, 0x0101010101010100ull};
    struct Kept {
        Bytes message;
        std::vector<int32_t> users;  // empty: every user
    };
    std::vector<Kept> kept_[kStreams];
    std::mt19937 rng_;
};

}  // namespace hostsim
