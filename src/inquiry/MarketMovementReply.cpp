/*
 * Decodes a big-endian market movement message into a REPLY, and the text of an error reply into a
 * string. CM and CD messages share the fixed part but differ in entry size and entry limit, so the
 * caller must pass the right cd flag.
 */
#include "inquiry/MarketMovementReply.h"

#include <cstring>

#include "common/FieldText.h"
#include "common/HostMessage.h"

namespace mktmove {

namespace {
constexpr size_t kEntriesAt = 76;
constexpr size_t kEntrySizeCM = 50;
constexpr size_t kEntrySizeCD = 54;
}  // namespace

bool ReadReply(const uint8_t* data, size_t length, bool cd, REPLY& out) {
    // Reset first, so a refused message leaves no entries of an earlier one behind.
    out = REPLY{};
    if (data == nullptr || length < kEntriesAt) return false;
    HostMessage m{const_cast<uint8_t*>(data), length};
    out.count = m.Be16(48);
    out.start = m.Be32(50);
    out.minutes = m.Be16(54);
    out.open = m.Be32(56);
    out.last = m.Be32(60);
    if (cd) {
        out.openingOi = m.Be32(64);
        out.highOi = m.Be32(68);
        out.lowOi = m.Be32(72);
    }
    const int most = cd ? kMaxEntriesCD : kMaxEntriesCM;
    // Judged by the count the message states, before clamping: a CM count of 8 means more may
    // follow, 7 ends the reply. A negative count also ends it, with no entries.
    out.ends = out.count < most;
    const size_t size = cd ? kEntrySizeCD : kEntrySizeCM;
    const int count = out.count < 0 ? 0 : (out.count > most ? most : out.count);
    for (int i = 0; i < count; ++i) {
        const size_t at = kEntriesAt + size * static_cast<size_t>(i);
        if (!m.Has(at, size)) break;  // an entry the message does not hold is not read
        ENTRY e;
        const size_t d = cd ? 4 : 0;  // the CD entry has four more bytes in front
        e.kind = m.Be16(at + 2 + d);
        e.interval = m.Be16(at + 4 + d);
        e.buy = m.BeDouble(at + 6 + d);
        e.sell = m.BeDouble(at + 14 + d);
        e.traded = m.BeDouble(at + 22 + d);
        e.high = m.Be32(at + 30 + d);
        e.low = m.Be32(at + 34 + d);
        if (cd) {
            // These offsets already include the four extra bytes: low sits at 34 + 4 and ends at
            // 42, where last begins.
            e.last = m.Be32(at + 42);
            e.openInterest = m.Be32(at + 46);
            e.oiChange = m.Be32(at + 50);
        }
        out.entries.push_back(e);
    }
    return true;
}

std::string ErrorText(const uint8_t* data, size_t length, bool cd) {
    const size_t at = cd ? 54 : 52;
    if (data == nullptr || length <= at) return {};
    // Cuts the field at the message's end: a CM message of 100 bytes leaves 48.
    const size_t room = length - at < 128 ? length - at : 128;
    return localdb::FieldText(reinterpret_cast<const char*>(data + at), room);
}

}  // namespace mktmove
