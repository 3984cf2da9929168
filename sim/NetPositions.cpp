/*
 * Reads the filters of a net position request, nets the book's fills and the carried positions
 * into one total per token, and lays out one page of the reply. NetFilterOf turns blank fields
 * into empty texts or zeros, which NetPositionsOf takes as no filter. The positions come out
 * ascending by token, and BuildNetPositionPage relies on that order to resume after a given token.
 */
#include "sim/NetPositions.h"

#include "sim/Codes.h"
#include "sim/MasterData.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

constexpr uint16_t kTcNetPositionReply = 1772;

// A field of only spaces and zeros, or an empty one, is blank, so a member of "00000" filters
// nothing.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" 0") == std::string::npos; }

}  // namespace

NetFilter NetFilterOf(const Bytes& r) {
    NetFilter f;
    f.member = GetText(r, 45, 5);
    if (IsBlank(f.member)) f.member.clear();
    f.branch = GetI16(r, 52);
    f.user = GetI32(r, 54);
    const std::string scope = GetText(r, 63, 3);
    f.proClient = scope == "PRO" ? 2 : scope == "CLI" ? 1 : 0;
    f.participant = GetText(r, 68, 12);
    if (f.participant.find_first_not_of(' ') == std::string::npos) f.participant.clear();
    f.carried = r.size() > 67 && r[67] == 'Y';
    return f;
}

std::vector<NetPosition> NetPositionsOf(const OrderBook& book, const CarriedPositions& carried,
                                        const std::map<int32_t, UserPlace>& users, const NetFilter& f) {
    auto branchOf = [&](int32_t user) {
        auto u = users.find(user);
        return u == users.end() ? int16_t(0) : u->second.branch;
    };
    std::map<int32_t, NetPosition> by;
    for (const FillSide& s : book.Fills()) {
        if (s.state == FillState::Cancelled) continue;
        if (f.branch && branchOf(s.user) != f.branch) continue;
        if (!f.member.empty() && s.member != f.member) continue;
        if (f.user && s.user != f.user) continue;
        if (!f.participant.empty() && s.participant != f.participant) continue;
        if (f.proClient) {
            // A fill without an order, or whose order the book does not find, cannot pass this
            // filter.
            const BookOrder* o = s.order ? book.Find(s.order) : nullptr;
            if (!o || o->record.proClient != f.proClient) continue;
        }
        NetPosition& p = by[s.token];
        p.token = s.token;
        const int64_t sign = s.side == 1 ? 1 : -1;
        p.quantity += sign * s.quantityNow;
        // Multiplied in 64 bits. 50 bought at 100 and 20 sold at 110 net to quantity 30 and value
        // 2800 times kMultiplier.
        p.value += sign * int64_t(s.price) * s.quantityNow * kMultiplier;
    }
    if (f.carried)
        for (const auto& [key, c] : carried) {
            auto m = users.find(key.first);
            if (f.user && key.first != f.user) continue;
            if (f.branch && branchOf(key.first) != f.branch) continue;
            if (!f.member.empty() && (m == users.end() || m->second.member != f.member)) continue;
            NetPosition& p = by[key.second];
            p.token = key.second;
            p.quantity += c.quantity;
            p.value += c.value;
        }
    std::vector<NetPosition> out;
    // A token whose buys and sells cancel out stays in the result, with quantity 0.
    for (const auto& [token, p] : by) out.push_back(p);
    return out;
}

// With tokens 5, 8 and 9, resume 5 and perPage 1, the page holds token 8. With none left it ends
// at kNetPositionFirstRecord and its count is 0.
Bytes BuildNetPositionPage(const std::vector<NetPosition>& all, int32_t resume, int perPage, uint32_t t) {
    std::vector<const NetPosition*> page;
    for (const NetPosition& p : all)
        if (p.token > resume && int(page.size()) < perPage) page.push_back(&p);
    Bytes m = NewMessage(kTcNetPositionReply, kNetPositionFirstRecord + page.size() * kNetPositionRecordSize, t);
    PutI16(m, 40, int16_t(page.size()));
    size_t at = kNetPositionFirstRecord;
    for (const NetPosition* p : page) {
        PutI32(m, at, p->token);
        PutI32(m, at + 4, int32_t(p->quantity));
        PutF64(m, at + 8, double(p->value));
        at += kNetPositionRecordSize;
    }
    return m;
}

}  // namespace hostsim
