/*
 * Keeps the give-ups by fill and order number and moves each from pending to approved or rejected,
 * once. Answer settles a single request and ApproveAll the pending ones of a member; both work on
 * the same map, so whichever comes first decides. A request that cannot be met is turned into a
 * flag message by RequestError, which reads the numbers from the request itself. The decoding and
 * describing functions only read a message and touch no state.
 */
#include "sim/GiveUpDesk.h"

#include <cstdio>

#include "sim/Messages.h"

namespace hostsim {

namespace {

constexpr size_t kStatus = 119, kRecordFlag = 120;
constexpr size_t kFlagTrade = 14, kFlagOrder = 30, kFlagTextLength = 48, kFlagText = 50;
constexpr size_t kApproveAllMember = 40;

// Prints a whole number held in a double without decimals or exponent; std::to_string would add
// six decimals.
std::string Number(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
}

}  // namespace

GiveUpRecord DecodeGiveUp(const Bytes& m) {
    GiveUpRecord r;
    r.orderNumber = GetF64(m, 42);
    r.tradeNumber = GetI32(m, 50);
    r.instrument = GetText(m, 54, 6);
    r.symbol = GetText(m, 60, 10);
    r.expiry = GetI32(m, 70);
    r.strike = GetI32(m, 74);
    r.optionType = GetText(m, 78, 2);
    r.caLevel = GetI16(m, 80);
    r.quantity = GetI32(m, 82);
    r.price = GetI32(m, 86);
    r.broker = GetText(m, 90, 5);
    r.side = GetI16(m, 96);
    r.book = GetI16(m, 98);
    // The single-byte fields are read directly, so a message too short to hold them gives 0.
    r.flag = InRange(m, 104, 1) ? m[104] : 0;
    r.openClose = InRange(m, 105, 1) ? m[105] : 0;
    r.participant = GetText(m, 107, 12);
    return r;
}

NameValues DescribeGiveUpRequest(const Bytes& m) {
    NameValues out;
    out.emplace_back("code", std::to_string(MsgCode(m)));
    out.emplace_back("length", std::to_string(MsgLength(m)));
    // Approve-all has its own short layout with a member id and no record, so it must leave before
    // DecodeGiveUp reads the record's offsets.
    if (MsgCode(m) == kTcGiveUpApproveAll) {
        out.emplace_back("member", GetText(m, kApproveAllMember, 5));
        return out;
    }
    const GiveUpRecord r = DecodeGiveUp(m);
    // A printable byte is shown as its character, any other as its decimal value: 0x59 gives "Y",
    // a space gives "32".
    auto character = [](uint8_t c) { return c >= 0x21 && c < 0x7F ? std::string(1, char(c)) : std::to_string(c); };
    out.emplace_back("order_number", Number(r.orderNumber));
    out.emplace_back("trade_number", std::to_string(r.tradeNumber));
    out.emplace_back("instrument", r.instrument);
    out.emplace_back("symbol", r.symbol);
    out.emplace_back("expiry", std::to_string(r.expiry));
    out.emplace_back("strike", std::to_string(r.strike));
    out.emplace_back("option_type", r.optionType);
    out.emplace_back("quantity", std::to_string(r.quantity));
    out.emplace_back("price", std::to_string(r.price));
    out.emplace_back("broker", r.broker);
    out.emplace_back("side", std::to_string(r.side));
    out.emplace_back("book", std::to_string(r.book));
    out.emplace_back("flag", character(r.flag));
    out.emplace_back("open_close", character(r.openClose));
    out.emplace_back("participant", r.participant);
    return out;
}

// emplace leaves an existing entry alone, so adding the same fill and order again cannot set a
// settled give-up back to pending.
bool GiveUpDesk::Add(const GiveUp& g) { return giveUps_.emplace(std::make_pair(g.fill, g.order), g).second; }

Bytes GiveUpDesk::FlagMessage(uint16_t code, int32_t fill, double order, uint16_t error, const std::string& text,
                              uint32_t now) {
    Bytes m = NewMessage(code, kGiveUpFlagSize, now, error);
    // Zero and negative numbers go out as 0; a negative double has no defined conversion to an
    // unsigned integer.
    PutU64(m, kFlagTrade, uint64_t(fill > 0 ? fill : 0));
    PutU64(m, kFlagOrder, uint64_t(order > 0 ? order : 0));
    // Cut to the 240 bytes between offset 50 and the end of the message; the length field below
    // counts the cut text.
    const std::string t = text.substr(0, kGiveUpFlagSize - kFlagText);
    PutU16(m, kFlagTextLength, uint16_t(t.size()));
    PutText(m, kFlagText, t.size(), t);
    return m;
}

Bytes GiveUpDesk::RequestError(const Bytes& request, uint16_t error, const std::string& text, uint32_t now) {
    const uint16_t code = MsgCode(request) == kTcGiveUpReject ? kTcGiveUpRejectError : kTcGiveUpApproveError;
    // Approve-all names no single trade, so both numbers are 0.
    if (MsgCode(request) == kTcGiveUpApproveAll) return FlagMessage(code, 0, 0, error, text, now);
    const GiveUpRecord r = DecodeGiveUp(request);
    return FlagMessage(code, r.tradeNumber, r.orderNumber, error, text, now);
}

// The request must hold at least the 122 bytes of the record, which are copied for the
// confirmation.
Bytes GiveUpDesk::Answer(const Bytes& request, const std::string& member, uint32_t now) {
    const GiveUpRecord r = DecodeGiveUp(request);
    const bool approve = MsgCode(request) == kTcGiveUpApprove;
    auto it = giveUps_.find({r.tradeNumber, r.orderNumber});
    // Another member's give-up gets the same answer as one that does not exist. The reason travels
    // in the text; the error code is 0.
    if (it == giveUps_.end() || it->second.member != member)
        return RequestError(request, 0, "Give up trade not found", now);
    if (it->second.state != 'P') return RequestError(request, 0, "Give up trade already approved/rejected", now);
    it->second.state = approve ? 'A' : 'R';
    // The request's fields come back, its flag character at 104 with them.
    Bytes m(request.begin(), request.begin() + long(kGiveUpRecordSize));
    // The copy still has the request's header, so code, error, length and time are all set anew.
    // The length is that of the copy, even if the request was longer.
    PutU16(m, kHdrCode, approve ? kTcGiveUpApproved : kTcGiveUpRejected);
    PutU16(m, kHdrError, 0);
    PutU16(m, kHdrLength, uint16_t(m.size()));
    PutU32(m, kHdrTime, now);
    m[kStatus] = approve ? 'A' : 'R';
    m[kRecordFlag] = 'N';
    return m;
}

std::vector<GiveUpDesk::GiveUp> GiveUpDesk::ApproveAll(const std::string& member) {
    std::vector<GiveUp> out;
    for (auto& [key, g] : giveUps_)
        if (g.member == member && g.state == 'P') {
            // Set before the copy is taken, so the give-ups handed back already read 'A'.
            g.state = 'A';
            out.push_back(g);
        }
    return out;
}

std::vector<std::string> GiveUpDesk::Lines() const {
    std::vector<std::string> out;
    for (const auto& [key, g] : giveUps_)
        out.push_back("giveup " + std::to_string(g.fill) + " " + Number(g.order) + " " + g.participant + " " +
                      std::string(1, g.state));
    return out;
}

}  // namespace hostsim
