// The control commands of the net positions: `position` sets a user's
// carried position, `netpos` answers a user's positions as the host's 1772
// would, `np_page_records` sets the size of a 1772 page.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "sim/Codes.h"
#include "sim/OrderDesk.h"

namespace hostsim {

namespace {

bool Whole(const std::string& s, long long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return *end == '\0';
}

// Rupees with at most seven decimals ("-1250.5") in host units.
bool Rupees(const std::string& s, int64_t& hostUnits) {
    const bool negative = !s.empty() && s[0] == '-';
    const std::string body = negative ? s.substr(1) : s;
    const size_t dot = body.find('.');
    const std::string whole = body.substr(0, dot), fraction = dot == std::string::npos ? "" : body.substr(dot + 1);
    if (whole.empty() || whole.size() > 10 || fraction.size() > 7 ||
        (whole + fraction).find_first_not_of("0123456789") != std::string::npos)
        return false;
    int64_t v = std::stoll(whole) * kHostUnits;
    int64_t scale = kHostUnits / 10;
    for (char c : fraction) v += (c - '0') * scale, scale /= 10;
    hostUnits = negative ? -v : v;
    return true;
}

// Host units as rupees with four decimals (cut, not rounded: the
// positions of whole ticks never have more).
std::string RupeesText(int64_t hostUnits) {
    const uint64_t a = uint64_t(hostUnits < 0 ? -hostUnits : hostUnits);
    char b[48];
    std::snprintf(b, sizeof b, "%s%llu.%04llu", hostUnits < 0 ? "-" : "", (unsigned long long)(a / kHostUnits),
                  (unsigned long long)(a % kHostUnits / 1000));
    return b;
}

}  // namespace

OrderDesk::Auction* OrderDesk::FindAuction(int16_t number) {
    auto it = auctions_.find(number);
    return it == auctions_.end() ? nullptr : &it->second;
}

std::map<int32_t, UserPlace> OrderDesk::UserPlaces() const {
    std::map<int32_t, UserPlace> out;
    for (const UserEntry& u : config_.users) out[u.id] = UserPlace{u.member, u.branch};
    return out;
}

std::vector<NetPosition> OrderDesk::NetPositions(const NetFilter& f) const {
    return NetPositionsOf(book_, carried_, UserPlaces(), f);
}

void OrderDesk::ExecutePositions(const Command& c, std::string& answer) {
    const auto& a = c.args;
    long long user = 0, token = 0, qty = 0;
    if (c.verb == "position") {
        int64_t value = 0;
        if (a.size() != 4 || !Whole(a[0], user) || user <= 0 || user > INT32_MAX || !Whole(a[1], token) ||
            !Whole(a[2], qty) || qty < INT32_MIN || qty > INT32_MAX || !Rupees(a[3], value)) {
            answer = "error usage: position USER TOKEN QTY VALUE (value in rupees)";
            return;
        }
        if (!master_.FindContract(int32_t(token))) {
            answer = "error unknown token " + a[1];
            return;
        }
        carried_[{int32_t(user), int32_t(token)}] = NetPosition{int32_t(token), qty, value};
        answer = "ok";
        return;
    }
    if (c.verb == "np_page_records") {
        if (a.size() != 1 || !Whole(a[0], qty) || qty < 1 || qty > kNetPositionPageMax) {
            answer = "error usage: np_page_records N (1 to " + std::to_string(kNetPositionPageMax) + ")";
            return;
        }
        config_.npPageRecords = int(qty);
        answer = "ok";
        return;
    }
    if (a.empty() || a.size() > 2 || !Whole(a[0], user) || user <= 0 || (a.size() == 2 && a[1] != "cumulative")) {
        answer = "error usage: netpos USER [cumulative]";
        return;
    }
    NetFilter f;
    f.user = int32_t(user);
    f.carried = a.size() == 2;
    const std::vector<NetPosition> all = NetPositions(f);
    std::ostringstream out;
    for (const NetPosition& p : all) out << "netpos " << p.token << " " << p.quantity << " " << RupeesText(p.value) << "\n";
    out << "ok netpos " << all.size();
    answer = out.str();
}

}  // namespace hostsim
