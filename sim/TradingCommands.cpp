// The control commands of the market's trading rules: a contract's day band
// (`band`), its suspension (`suspend`) and the phase a `status` command moves
// a market type to.
#include <climits>
#include <cstdlib>

#include "sim/Control.h"
#include "sim/MarketPhase.h"
#include "sim/Server.h"

namespace hostsim {

namespace {

// Takes whole positive numbers only: "12x" fails because parsing stops at the x, and "0" fails the
// range. `v` is written even on failure, so callers must look at the result first.
bool ToToken(const std::string& s, int32_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    long n = strtol(s.c_str(), &end, 10);
    v = int32_t(n);
    return *end == 0 && n > 0 && n <= INT32_MAX;
}

// The feed shows a contract's status and keeps its moves in its band.
void SyncQuote(HostState& host, const Contract& c) {
    if (!host.feed) return;
    if (Quote* q = host.feed->MutableQuote(c.token)) {
        // The feed has one status per quote, taken from the first entry of the contract's status
        // array.
        q->status = c.status[0];
        q->bandLow = c.bandLow;
        q->bandHigh = c.bandHigh;
    }
}

std::string BandText(const Contract& c) {
    return "token=" + std::to_string(c.token) + " low=" + PriceText(c.bandLow) + " high=" + PriceText(c.bandHigh) +
           " capital=" + std::to_string(static_cast<long long>(c.issuedCapital)) + " status=" +
           std::to_string(c.status[0]) + (c.suspended ? " suspended" : "");
}

}  // namespace

// One argument only reports the contract; three set its band and then report it.
std::string BandCommand(HostState& host, const std::vector<std::string>& a) {
    const char* usage = "error usage: band TOKEN [LOW HIGH]";
    int32_t token = 0, low = 0, high = 0;
    if ((a.size() != 1 && a.size() != 3) || !ToToken(a[0], token)) return usage;
    Contract* c = host.master.FindContract(token);
    if (!c) return "error unknown token " + a[0];
    if (a.size() == 3) {
        // Both prices are checked before either is stored, so a refused command leaves the old
        // band whole. LOW equal to HIGH is accepted.
        if (!ParsePrice(a[1], low) || !ParsePrice(a[2], high) || low <= 0 || high < low) return usage;
        c->bandLow = low;
        c->bandHigh = high;
        SyncQuote(host, *c);
    }
    return "ok " + BandText(*c);
}

std::string SuspendCommand(HostState& host, const std::vector<std::string>& a) {
    int32_t token = 0;
    if (a.size() != 2 || !ToToken(a[0], token) || (a[1] != "on" && a[1] != "off"))
        return "error usage: suspend TOKEN on|off";
    Contract* c = host.master.FindContract(token);
    // Tokens below 1001 are answered as unknown here even if the master has them; `band` has no
    // such limit.
    if (!c || c->token < 1001) return "error unknown token " + a[0];
    // The third argument is the current phase of market type 1, which MovePhase keeps at index 0.
    SetSuspended(*c, a[1] == "on", host.config.marketStatus[0]);
    SyncQuote(host, *c);
    return "ok " + BandText(*c);
}

// Type 5 moves all four market types; 1 to 4 move just one, so type 3 sets marketStatus[2].
void MovePhase(HostState& host, int type, int16_t phase) {
    for (int t = 1; t <= 4; ++t) {
        if (type != 5 && t != type) continue;
        host.config.marketStatus[t - 1] = phase;
        FollowPhase(host.master, t, phase);
    }
    // Quotes are refreshed once, after every type has moved, so the feed sees the final statuses.
    for (const Contract& c : host.master.contracts) SyncQuote(host, c);
}

}  // namespace hostsim
