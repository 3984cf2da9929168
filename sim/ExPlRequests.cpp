/*
 * Plays one step of an exercise or liquidation request: the words of the command become named
 * field values, these are laid over what the request already holds, and the merged set goes to
 * BuildEmitted for the reply and the confirmation. Run checks the number and the verb, ReadWords
 * the rest, and the map of requests carries the fields between steps. A number must be entered
 * before it can be modified or cancelled, since those steps start from the stored fields. A step
 * that fails changes neither the map nor the caller's Step.
 */
#include "sim/ExPlRequests.h"

#include <cstdlib>

namespace hostsim {

namespace {

const char kUsage[] =
    "error usage: expl REQNO entry|modify|cancel [kind=E|P] [by=exchange|clearing|trader] [qty=N] [token=T] "
    "[account=A] [pro|cli] [dont] [remarks=T] [participant=P] [error=E] [user=U]";

// strtoll stops at the first character it cannot read, so "12x" is refused, while "-5" passes:
// sign and range are left to the caller.
bool ToWhole(const std::string& s, long long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtoll(s.c_str(), &end, 10);
    return *end == 0;
}

// Overwrites the entry of that name in place or appends one, so a name occurs once and the last
// value given wins.
void Set(FieldValues& values, const std::string& name, const std::string& value) {
    for (auto& [n, v] : values)
        if (n == name) {
            v = value;
            return;
        }
    values.emplace_back(name, value);
}

// The party code at 40: who acted in this step.
int PartyOf(const std::string& by) {
    if (by == "exchange") return 1;
    if (by == "clearing") return 2;
    if (by == "trader") return 3;
    return 0;
}

// Reads the step's words into `named`, `party` and `error`; false on a bad one.
bool ReadWords(const std::vector<std::string>& a, const MasterData& master, const HostConfig& config,
               FieldValues& named, int& party, long long& error) {
    // Words 0 and 1 are the request number and the verb, which Run reads itself.
    for (size_t i = 2; i < a.size(); ++i) {
        const std::string& w = a[i];
        if (w == "pro" || w == "cli") {
            Set(named, "pro_client", w == "pro" ? "2" : "1");
            continue;
        }
        if (w == "dont") {
            Set(named, "exercise_kind", "2");
            continue;
        }
        // Only the first = splits the word, so remarks=a=b gives the value a=b.
        const size_t eq = w.find('=');
        if (eq == std::string::npos) return false;
        const std::string name = w.substr(0, eq), value = w.substr(eq + 1);
        long long n = 0;
        if (name == "kind") {
            if (value != "E" && value != "P") return false;
            Set(named, "kind", value == "E" ? "1" : "2");
        } else if (name == "by") {
            // Kept out of `named`, so the party is not stored with the request and each step
            // starts again from the trader.
            party = PartyOf(value);
            if (!party) return false;
        } else if (name == "qty") {
            if (!ToWhole(value, n) || n <= 0 || n > INT32_MAX) return false;
            Set(named, "quantity", value);
        } else if (name == "token") {
            if (!ToWhole(value, n) || !master.FindContract(int32_t(n))) return false;
            Set(named, "token", value);
        } else if (name == "user") {
            if (!ToWhole(value, n) || n <= 0 || n > INT32_MAX) return false;
            bool known = false;
            for (const UserEntry& u : config.users) known = known || u.id == n;
            if (!known) return false;
            Set(named, "user", value);
        } else if (name == "error") {
            // The upper bound lets Run narrow the number to the 16-bit error code without loss.
            if (!ToWhole(value, error) || error < 0 || error > 65535) return false;
        } else if (name == "account" || name == "remarks" || name == "participant") {
            Set(named, name, value);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ExPlRequests::Run(const Command& c, const MasterData& master, const HostConfig& config, uint32_t now,
                              Step& step) {
    const auto& a = c.args;
    long long number = 0;
    if (a.size() < 2 || !ToWhole(a[0], number) || number <= 0) return kUsage;
    uint16_t reply = 0;
    if (a[1] == "entry") reply = 4001;
    else if (a[1] == "modify") reply = 4006;
    else if (a[1] == "cancel") reply = 4009;
    else return kUsage;
    FieldValues named;
    int party = 3;  // the trader, unless `by` names another
    long long error = 0;
    if (!ReadWords(a, master, config, named, party, error)) return kUsage;

    // Rebuilt from the parsed number, so 007 and 7 name the same request.
    const std::string key = std::to_string(number);
    auto it = requests_.find(key);
    if (reply == 4001 && it != requests_.end()) return "error request " + key + " was entered already";
    if (reply != 4001 && it == requests_.end()) return "error no request " + key + " (expl " + key + " entry first)";
    // An entry starts with nothing but its number; a later step works on a copy of the stored
    // fields, so an error below leaves them as they were.
    FieldValues fields = reply == 4001 ? FieldValues{{"request_number", key}} : it->second;
    for (const auto& [n, v] : named) Set(fields, n, v);

    FieldValues values = fields;
    Set(values, "party", std::to_string(party));
    const EmitContext ctx = DefaultEmitContext(master, config, now, config.assumeUser);
    Step built;
    built.user = ctx.user ? ctx.user->id : 0;
    for (const auto& [n, v] : fields)
        if (n == "user") built.user = int32_t(strtol(v.c_str(), nullptr, 10));
    // An error goes in the confirmation's header, and the host sends no reply.
    for (const uint16_t code : {reply, uint16_t(reply + 1)}) {
        // With modify and error=5, 4006 is skipped and 4007 alone is built, carrying 5. Without an
        // error both are built with error 0.
        if (error && code == reply) continue;
        const MessageSpec* spec = FindSpec(code);
        Bytes m;
        std::string reason;
        if (!spec || !BuildEmitted(*spec, values, ctx, code == reply ? 0 : uint16_t(error), m, reason))
            return "error " + reason;
        built.messages.push_back(std::move(m));
    }
    if (!built.user) return "error expl needs a user (no dealer is configured)";
    // Stored only once the messages are built and a user is known. A cancelled request stays in
    // the map too, so its number cannot be entered again.
    requests_[key] = fields;
    step = std::move(built);
    return "ok";
}

}  // namespace hostsim
