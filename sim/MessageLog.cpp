#include "sim/MessageLog.h"

#include <algorithm>

#include "sim/Codes.h"
#include "sim/Messages.h"

namespace hostsim {

uint64_t MessageLog::NoNulAbove(uint64_t v) {
    // Byte 0 is the most significant. The first NUL among bytes 0-6 becomes 1
    // and the bytes after it the smallest allowed values: the result is the
    // smallest number >= v whose bytes 0-6 are all non-zero.
    for (int i = 0; i < 7; ++i) {
        int shift = 8 * (7 - i);
        if (((v >> shift) & 0xFF) == 0) {
            v |= uint64_t(1) << shift;
            for (int j = i + 1; j < 7; ++j) v = (v & ~(uint64_t(0xFF) << (8 * (7 - j)))) | (uint64_t(1) << (8 * (7 - j)));
            v &= ~uint64_t(0xFF);
            break;
        }
    }
    return v;
}

uint64_t MessageLog::Next(int stream, bool fresh) {
    if (!ValidStream(stream)) stream = 1;
    uint64_t& last = last_[stream - 1];
    uint64_t step = 1;
    // A jump of up to 2^48 changes bytes 23-28; the numbers last for 2^15
    // such jumps before byte 22 runs out.
    if (fresh) step = std::uniform_int_distribution<uint64_t>(1, 0xFFFFFFFFFFull)(rng_) << 8;
    uint64_t v = NoNulAbove(last + step);
    last = v;
    return v;
}

uint64_t MessageLog::Stamp(Bytes& m, int stream, bool fresh) {
    if (!ValidStream(stream)) stream = 1;
    uint64_t v = Next(stream, fresh);
    StampInteractive(m, v, stream);
    return v;
}

void MessageLog::Keep(const Bytes& m, std::vector<int32_t> users) {
    int stream = m.size() > kHdrStream ? m[kHdrStream] : 1;
    if (!ValidStream(stream)) return;
    kept_[stream - 1].push_back({m, std::move(users)});
}

std::vector<Bytes> MessageLog::After(int stream, uint64_t after, int32_t user) const {
    std::vector<Bytes> out;
    if (!ValidStream(stream)) return out;
    for (const Kept& k : kept_[stream - 1]) {
        if (GetU64(k.message, kHdrSequence) <= after) continue;
        if (!k.users.empty() && std::find(k.users.begin(), k.users.end(), user) == k.users.end()) continue;
        out.push_back(k.message);
    }
    return out;
}

}  // namespace hostsim
