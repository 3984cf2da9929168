/*
 * Turns a spread outstanding-orders request into a filter, picks the matching live orders from the
 * book, and packs them into reply messages or a refusal. The three steps run in that order, and
 * the middle one passes pointers to the book's own orders, so the book must stay unchanged until
 * the messages are built. The functions keep no state between calls.
 */
#include "sim/SpreadOrders.h"

#include <algorithm>

#include "sim/Messages.h"
#include "sim/SpreadDepth.h"

namespace hostsim {

SpreadOrdersFilter SpreadOrdersFilterOf(const Bytes& r) {
    SpreadOrdersFilter f;
    f.leg1 = GetI32(r, 44);
    f.leg2 = GetI32(r, 48);
    f.member = GetText(r, 54, 5);
    f.branch = GetI16(r, 60);
    f.user = GetI32(r, 62);
    f.account = GetText(r, 68, 10);
    // A blank account means the same as "ALL", so the selection has only one spelling to test.
    if (f.account.empty()) f.account = "ALL";
    return f;
}

std::vector<const BookOrder*> OutstandingSpreadOrders(const OrderBook& book, const SpreadOrdersFilter& f,
                                                      const std::string& sessionMember) {
    // The own account is the member id the request names, else the asker's.
    const std::string own = f.member.empty() ? sessionMember : f.member;
    std::vector<const BookOrder*> out;
    for (const BookOrder& o : book.Orders()) {
        if (!IsSpreadOrderOf(o, f.leg1, f.leg2) || o.remaining <= 0) continue;
        // Only a member named in the request narrows the orders. With a blank one, orders of every
        // member pass, and `own` merely falls back to the session's member.
        if (!f.member.empty() && o.member != f.member) continue;
        if (f.branch && o.record.branch != f.branch) continue;
        if (f.user && o.user != f.user) continue;
        // The order of the tests matters: the two keywords come first, then the own account, which
        // is matched by proClient 2 and not by the account text. Anything else must equal the
        // order's account exactly.
        const bool pass = f.account == "ALL"          ? true
                          : f.account == "ALL CLIENT" ? o.record.proClient == 1
                          : f.account == own          ? o.record.proClient == 2
                                                      : o.record.account == f.account;
        if (pass) out.push_back(&o);
    }
    return out;
}

std::vector<Bytes> BuildSpreadOrdersReplies(const std::vector<const BookOrder*>& orders, uint32_t t) {
    std::vector<Bytes> out;
    size_t i = 0;
    // The body runs once even for no orders: n is 0, and 0 + 0 equals the size, so the single
    // message has count 0 and the last flag set.
    do {
        // For example, 40 orders go as 19, 19 and 2 records with last flags 0, 0 and 1; the final
        // message is 52 + 48 * 2 = 148 bytes.
        const size_t n = std::min(kSpreadOrdersPerMessage, orders.size() - i);
        Bytes m = NewMessage(kTcSpreadOrdersReply, kSpreadOrdersFirstRecord + kSpreadOrdersRecordSize * n, t);
        PutI16(m, 48, int16_t(n));
        PutI16(m, 50, i + n == orders.size() ? 1 : 0);
        for (size_t k = 0; k < n; ++k) {
            const BookOrder& o = *orders[i + k];
            const size_t at = kSpreadOrdersFirstRecord + kSpreadOrdersRecordSize * k;
            PutI32(m, at, o.user);
            PutI16(m, at + 4, o.side);
            // A zero byte stands for a side never set and is sent as 'O'. This one is the order's
            // own; the next comes from the first entry of the spread's legs.
            m[at + 6] = o.record.openClose ? o.record.openClose : 'O';
            m[at + 7] = o.spread.legs[0].openClose ? o.spread.legs[0].openClose : 'O';
            PutF64(m, at + 10, o.number);
            PutI32(m, at + 18, o.spread.priceDifference);
            PutI32(m, at + 22, o.remaining);
            PutText(m, at + 26, 10, o.record.account);
            PutText(m, at + 36, 12, o.record.participant);
        }
        out.push_back(std::move(m));
        i += n;
    } while (i < orders.size());
    return out;
}

Bytes BuildSpreadOrdersRefusal(uint16_t error, const std::string& text, uint32_t t) {
    // 182 is 54 + 128: PutText drops a field that does not fit whole, so the message must hold the
    // full text width.
    Bytes m = NewMessage(kTcSpreadOrdersReply, 182, t, error);
    PutText(m, 54, 128, text);
    return m;
}

}  // namespace hostsim
