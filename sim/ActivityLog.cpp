/*
 * Keeps order events and fills as rows in arrival order and answers page requests over them. The
 * add methods append rows with rising keys; a page request filters the rows, sorts the matches and
 * uses the key sent with it to find where the neighbouring page starts. Pages are worked out
 * afresh on each request, so rows added in between can shift what a page holds.
 */
#include "sim/ActivityLog.h"

#include <algorithm>
#include <tuple>

#include "sim/Messages.h"

namespace hostsim {

namespace {

constexpr uint16_t kTcActivityLogReply = 1051;

// Within one order and second: entry, modifications, fills, the fills'
// outcomes, the cancellation.
int KindRank(const std::string& code) {
    if (code == "  ") return 0;
    if (code == "OM") return 1;
    if (code == "B " || code == "S ") return 2;
    if (code == "TM" || code == "TC") return 3;
    return 4;
}

// The key is unique, so no two rows tie. std::sort is not stable, and paging needs the same order
// on every request.
bool Before(const Activity* a, const Activity* b) {
    return std::make_tuple(a->order, a->time, KindRank(a->code), a->trade, a->key) <
           std::make_tuple(b->order, b->time, KindRank(b->code), b->trade, b->key);
}

// Offsets count from the record's start; bytes 16 and 19 are not written here. The key at 66 is
// what a later request sends back to page on from this record.
void PutRecord(Bytes& m, size_t at, const Activity& a) {
    PutI32(m, at, a.user);
    PutText(m, at + 4, 12, a.participant);
    m[at + 17] = a.openClose;
    m[at + 18] = a.cover;
    PutF64(m, at + 20, a.order);
    PutI16(m, at + 28, a.side);
    PutI32(m, at + 30, a.quantity);
    PutI32(m, at + 34, a.price);
    // The terms word travels least significant byte first, as the terminal's
    // own order records carry it.
    m[at + 38] = uint8_t(a.terms);
    m[at + 39] = uint8_t(a.terms >> 8);
    PutI32(m, at + 40, a.goodTill);
    PutI32(m, at + 44, a.disclosed);
    PutI32(m, at + 48, a.minFill);
    PutI32(m, at + 52, a.trigger);
    PutI32(m, at + 56, a.trade);
    PutText(m, at + 60, 2, a.code);
    PutU32(m, at + 62, a.time);
    PutU64(m, at + 66, a.key);
}

// Token and book must always match; the other filters are off when their field is empty or zero.
bool Passes(const Activity& a, const Bytes& r, const std::map<int32_t, UserPlace>& users) {
    if (a.token != GetI32(r, 40) || a.book != GetI16(r, 44)) return false;
    const std::string member = GetText(r, 46, 5);
    if (!member.empty() && a.member != member) return false;
    if (int16_t branch = GetI16(r, 52); branch) {
        auto u = users.find(a.user);
        // A user without a known place fails any branch filter.
        if (u == users.end() || u->second.branch != branch) return false;
    }
    if (int32_t dealer = GetI32(r, 54); dealer && a.user != dealer) return false;
    const std::string account = GetText(r, 58, 10);
    if (account == "ALL CLIENT") {
        if (a.proClient != 1) return false;
    } else if (!account.empty() && account != "ALL") {
        // "PRO" travels as the member id: the member's own account.
        if (account == member ? a.proClient != 2 : a.account != account) return false;
    }
    const uint8_t oc = r[69];
    // Any byte other than 'O' or 'C' turns this filter off.
    return (oc != 'O' && oc != 'C') || a.openClose == oc;
}

}  // namespace

void ActivityLog::AddOrder(const BookOrder& o, const char* code) {
    Activity a;
    // The row's position counted from one, unique as long as rows are only appended.
    a.key = rows_.size() + 1;
    a.code = code;
    a.order = o.number;
    a.user = o.user;
    a.token = o.token;
    a.member = o.member;
    a.account = o.record.account;
    a.participant = o.record.participant;
    a.book = o.book;
    a.side = o.side;
    a.proClient = o.record.proClient;
    a.quantity = o.quantity;
    a.price = o.price;
    a.goodTill = o.record.goodTill;
    a.disclosed = o.disclosed;
    a.minFill = o.minFill;
    a.trigger = o.trigger;
    a.terms = uint16_t(o.flags | (o.Market() ? 0x0040 : 0));
    a.time = o.lastTime;
    a.openClose = o.record.openClose ? o.record.openClose : ' ';
    rows_.push_back(a);
}

void ActivityLog::AddFill(const FillSide& f, const BookOrder* o, const char* code, uint32_t time) {
    Activity a;
    if (o) {
        // AddOrder fills a temporary last row that is copied and taken off again, so the fill
        // starts from the order's fields. With 5 rows the temporary row has key 6, and so does the
        // fill that replaces it.
        AddOrder(*o, code);
        a = rows_.back();
        rows_.pop_back();
    }
    a.key = rows_.size() + 1;
    a.code = code;
    a.order = f.order;
    a.user = f.user;
    a.token = f.token;
    a.member = f.member;
    // A fill without an account keeps the order's, or stays empty when there is no order.
    if (!f.account.empty()) a.account = f.account;
    a.participant = f.participant;
    a.side = f.side;
    a.quantity = f.quantityNow;
    a.price = f.price;
    a.trade = f.number;
    a.time = time;
    a.openClose = f.openClose;
    rows_.push_back(a);
}

Bytes ActivityLog::Page(const Bytes& r, const std::map<int32_t, UserPlace>& users, uint32_t t) const {
    std::vector<const Activity*> all;
    for (const Activity& a : rows_)
        if (Passes(a, r, users)) all.push_back(&a);
    std::sort(all.begin(), all.end(), Before);
    size_t from = 0, to = 0;
    const uint64_t anchor = GetU64(r, 78);
    // Gives the anchor's index among the sorted matches, or their count when the key is not there.
    auto at = [&] {
        return size_t(std::find_if(all.begin(), all.end(), [&](const Activity* a) { return a->key == anchor; }) -
                      all.begin());
    };
    switch (r[86]) {
        case 'D': {
            const size_t i = at();
            // Starts just after the anchor: with 10 matches and the anchor at index 3, records 4
            // to 7 go. An unknown key gives an empty page.
            from = i < all.size() ? i + 1 : all.size();
            to = std::min(all.size(), from + kActivityPage);
            break;
        }
        case 'U': {
            const size_t i = at();
            // Ends just before the anchor: index 6 gives records 2 to 5, index 2 only 0 and 1. An
            // unknown key gives an empty page here too.
            to = i < all.size() ? i : 0;
            from = to > size_t(kActivityPage) ? to - kActivityPage : 0;
            break;
        }
        case 'E':
            to = all.size();
            // The last page is filled from the end, so 10 matches give records 6 to 9; the test
            // keeps the unsigned subtraction from wrapping.
            from = to > size_t(kActivityPage) ? to - kActivityPage : 0;
            break;
        default:  // 'H', and the blank of a first request
            to = std::min(all.size(), size_t(kActivityPage));
            break;
    }
    Bytes m = NewMessage(kTcActivityLogReply, kActivityFirstRecord + (to - from) * kActivityRecordSize, t);
    PutI16(m, 40, int16_t(to - from));
    for (size_t i = from; i < to; ++i) PutRecord(m, kActivityFirstRecord + (i - from) * kActivityRecordSize, *all[i]);
    return m;
}

}  // namespace hostsim
