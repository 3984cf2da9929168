/*
 * Keeps one short text per post-trade request, which Add builds by code and Lines filters by code.
 * Add does not ask Keeps, so the caller must: another code would be read as an order request.
 */
#include "sim/RequestLedger.h"

#include <cstdio>

#include "sim/Messages.h"

namespace hostsim {

namespace {
constexpr size_t kFillNumber = 72;                   // 5440, 5445
constexpr size_t kOrderNumber = 42, kTradeNumber = 50;  // 4500, 4503
constexpr size_t kMember = 40;                       // 4513
}  // namespace

bool RequestLedger::Keeps(uint16_t code) {
    return code == 5440 || code == 5445 || code == 4500 || code == 4503 || code == 4513;
}

void RequestLedger::Add(const Bytes& request, size_t layout) {
    const uint16_t code = MsgCode(request);
    Entry e{code, ""};
    // With a layout that covers them, this keeps the reads at fixed offsets inside the received
    // bytes; a length field that disagrees with the size also counts as short.
    if (request.size() < layout || MsgLength(request) != request.size()) {
        e.named = "short length=" + std::to_string(request.size());
    } else if (code == 5440 || code == 5445) {
        e.named = "fill=" + std::to_string(GetI32(request, kFillNumber));
    } else if (code == 4513) {
        e.named = "member=" + GetText(request, kMember, 5);
    } else {
        // The order number arrives as a double; this prints it whole, without an exponent.
        char b[40];
        std::snprintf(b, sizeof b, "%.0f", GetF64(request, kOrderNumber));
        e.named = std::string("order=") + b + " trade=" + std::to_string(GetI32(request, kTradeNumber));
    }
    entries_.push_back(std::move(e));
}

std::vector<std::string> RequestLedger::Lines(uint16_t code) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.code == code) out.push_back("request " + std::to_string(code) + " " + e.named);
    return out;
}

}  // namespace hostsim
