// The chart data server's commands, one a line, answered `ok ...` or
// `error ...`; a refused command changes nothing.
#include <cstdio>

#include "sim/ConfigText.h"
#include "sim/Control.h"
#include "sim/chartsim/ChartServer.h"

namespace chartsim {

namespace {

// name=value words into a map; false for a word without '=' or a name not in `known`.
bool Options(const std::vector<std::string>& words, const std::set<std::string>& known,
             std::map<std::string, std::string>& out) {
    for (const std::string& w : words) {
        // Splits at the first '=', so a value may itself contain one. A word such as "=5" has an
        // empty name and fails the lookup in `known`.
        const size_t eq = w.find('=');
        if (eq == std::string::npos || !known.count(w.substr(0, eq))) return false;
        // A repeated name keeps its last value. When a later word fails, the earlier ones are
        // already in `out`, so callers must drop the map on false.
        out[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return true;
}

// A missing option counts as success and leaves `v` as it was, so the record's default stands.
// Callers test the required names separately with count().
bool Price(const std::map<std::string, std::string>& o, const char* name, int32_t& v) {
    auto it = o.find(name);
    return it == o.end() || hostsim::ParsePrice(it->second, v);
}

bool Count(const std::map<std::string, std::string>& o, const char* name, int32_t& v) {
    auto it = o.find(name);
    long n = 0;
    if (it == o.end()) return true;
    // Zero is allowed, and the upper bound keeps the conversion to 32 bits from changing the
    // value. `v` is untouched on failure.
    if (!hostsim::ToLong(it->second, n) || n < 0 || n > INT32_MAX) return false;
    v = int32_t(n);
    return true;
}

// The text after the verb, up to (not with) `before` when it is given.
std::string After(const std::string& line, const std::string& verb, const std::string& before = "") {
    // Works on the raw line and not on the split words, because a contract key may contain blanks
    // that have to be kept.
    std::string rest = line.substr(std::min(line.size(), line.find(verb) + verb.size()));
    // If `before` does not occur, find gives npos and the whole rest is kept.
    if (!before.empty()) rest = rest.substr(0, rest.find(before));
    return hostsim::Trim(rest);
}

// Written by hand apart from the dispatch, so a command added to Execute or FaultCommand has to be
// added here as well.
const char kHelp[] =
    "commands:\n"
    "  requests [clear]           the requests so far: 'request TYPE token=T|key=\"K\" ms=M' lines (ms since the\n"
    "                             start), then 'ok requests N'; clear forgets them\n"
    "  day TOKEN time=HH:MM[:SS] ltp=P [ltq=N bid=P ask=P bidqty=N askqty=N oi=N]   add or replace a Day record\n"
    "  hist KEY date=DDMMMYYYY open=P high=P low=P close=P [volume=N oi=N]   add or replace a Historical record\n"
    "  clear TOKEN|KEY            take every record of the contract\n"
    "  history_days N             the generated Historical records cover the weekdays of N days (default 400)\n"
    "  split N                    write every block in pieces of N bytes, 2 ms apart (split 0: whole again)\n"
    "  together                   the next reply's blocks in one write\n"
    "  stall MS                   hold the next block back MS ms after its first 500 bytes\n"
    "  close-after N              close the next reply's connection after N blocks\n"
    "  overcount                  the next block names 40 records\n"
    "  status TOKEN|KEY 2|off     answer the contract with status 2 (no records), or as it is again\n"
    "  stop, start                close the listener and every connection (connects are refused), listen again\n"
    "  faults                     'ok N': the requests of a type the server does not know\n"
    "  help, quit\n";

}  // namespace

// Runs one command line and returns its whole answer. Verbs are tried in turn, and what none of
// them takes goes to FaultCommand, which also answers the unknown ones.
std::string ChartServer::Execute(const std::string& line) {
    hostsim::Command c;
    // A line ParseCommand returns false for is still answered, with a plain ok.
    if (!hostsim::ParseCommand(line, c, 1000)) return "ok";
    const std::vector<std::string>& a = c.args;
    if (c.verb == "help") return std::string("ok\n") + kHelp;
    if (c.verb == "quit") {
        // Only lowers the flag; the answer is still returned to the caller.
        running_ = false;
        return "ok";
    }
    if (c.verb == "faults") return a.empty() ? "ok " + std::to_string(faultCount_) : "error usage: faults";
    if (c.verb == "requests") return RequestsCommand(After(line, "requests"));
    if (c.verb == "day") return DayCommand(a);
    // `hist`, `status` and `clear` get the raw line for the sake of keys with blanks; `day` takes
    // only a numeric token, so the split words do.
    if (c.verb == "hist") return HistCommand(line);
    if (c.verb == "status") return StatusCommand(line);
    if (c.verb == "clear") {
        const std::string what = After(line, "clear");
        if (what.empty()) return "error usage: clear TOKEN|KEY";
        return data_.Clear(what) ? "ok" : "error no records of " + what;
    }
    if (c.verb == "stop") {
        if (!a.empty()) return "error usage: stop";
        // Open connections go first, then the listener; clearing listening_ records that the
        // server no longer accepts.
        CloseClients();
        listener_.Close();
        listening_ = false;
        return "ok";
    }
    if (c.verb == "start") {
        std::string error;
        if (!a.empty()) return "error usage: start";
        return StartServing(error) ? "ok listening on " + address_ + ":" + std::to_string(port_) : "error " + error;
    }
    return FaultCommand(c.verb, a);
}

std::string ChartServer::FaultCommand(const std::string& verb, const std::vector<std::string>& a) {
    long n = 0;
    // Worked out once for all verbs: exactly one argument from 0 to 600000. The branches narrow
    // the range further, and `together` and `overcount` do not use it.
    const bool number = a.size() == 1 && hostsim::ToLong(a[0], n) && n >= 0 && n <= 600000;
    if (verb == "together" || verb == "overcount") {
        if (!a.empty()) return "error usage: " + verb;
        (verb == "together" ? faults_.together : faults_.overcount) = true;
        return "ok";
    }
    if (verb == "split") {
        // A piece larger than a block makes no sense, so the block size is the upper limit; 0 is
        // accepted and goes back to whole blocks.
        if (!number || n > int(kBlockSize)) return "error usage: split N (bytes, 0 to 1024; 0 writes whole blocks)";
        faults_.split = size_t(n);
    } else if (verb == "stall") {
        if (!number) return "error usage: stall MS";
        // The common limit applies here as it is, so a stall lasts at most 600000 ms, or ten
        // minutes.
        faults_.stallMs = int(n);
    } else if (verb == "close-after") {
        if (!number || n < 1) return "error usage: close-after N (blocks, at least 1)";
        faults_.closeAfter = int(n);
    } else if (verb == "history_days") {
        if (!number || n < 1 || n > 20000) return "error usage: history_days N (1 to 20000)";
        data_.SetHistoryDays(int(n));
    } else {
        return "error unknown command " + verb + " (try help)";
    }
    return "ok";
}

std::string ChartServer::RequestsCommand(const std::string& rest) {
    if (rest == "clear") {
        requests_.clear();
        return "ok";
    }
    if (!rest.empty()) return "error usage: requests [clear]";
    std::string out;
    for (const Logged& r : requests_) {
        out += "request " + std::to_string(r.type) + " ";
        // Only Day requests are shown by token; every other type, unknown ones included, is shown
        // by its key.
        out += r.type == kTypeDay ? "token=" + std::to_string(r.token) : "key=\"" + r.key + "\"";
        out += " ms=" + std::to_string(r.ms) + "\n";
    }
    // Each request line ends in a newline and the ok line comes last, so two logged requests give
    // three lines ending in "ok requests 2".
    return out + "ok requests " + std::to_string(requests_.size());
}

std::string ChartServer::DayCommand(const std::vector<std::string>& a) {
    const char* usage = "error usage: day TOKEN time=HH:MM[:SS] ltp=P [ltq=N bid=P ask=P bidqty=N askqty=N oi=N]";
    long token = 0;
    std::map<std::string, std::string> o;
    // The token must fit 32 bits because the request carries it in four bytes. Only time and ltp
    // are required.
    if (a.empty() || !hostsim::ToLong(a[0], token) || token <= 0 || token > INT32_MAX ||
        !Options({a.begin() + 1, a.end()}, {"time", "ltp", "ltq", "bid", "ask", "bidqty", "askqty", "oi"}, o) ||
        !o.count("time") || !o.count("ltp"))
        return usage;
    DayRecord r;
    // Everything is parsed into a local record first, so one bad value leaves the stored data as
    // it was. The clock time is placed on the day the server is serving.
    if (!ParseClock(o["time"], data_.ServingDay(), r.time) || !Price(o, "ltp", r.ltp) || !Price(o, "bid", r.bid) ||
        !Price(o, "ask", r.ask) || !Count(o, "ltq", r.ltq) || !Count(o, "bidqty", r.bidQty) ||
        !Count(o, "askqty", r.askQty) || !Count(o, "oi", r.oi))
        return usage;
    data_.PutDay(int32_t(token), r);
    return "ok";
}

std::string ChartServer::HistCommand(const std::string& line) {
    const char* usage = "error usage: hist KEY date=DDMMMYYYY open=P high=P low=P close=P [volume=N oi=N]";
    // The key ends where " date=" begins, so date has to be the first option: in `hist AB 25
    // date=... open=...` the key is "AB 25".
    const size_t at = line.find(" date=");
    if (at == std::string::npos) return usage;
    const std::string key = After(line, "hist", " date=");
    hostsim::Command c;
    // A stand-alone verb is put before the options so that the usual parser splits them without
    // seeing the key's blanks.
    hostsim::ParseCommand("hist" + line.substr(at), c, 1000);
    std::map<std::string, std::string> o;
    // ReadRequest never yields a key longer than kKeyWidth, so a record under a longer one could
    // not be asked for.
    if (key.empty() || key.size() > kKeyWidth ||
        !Options(c.args, {"date", "open", "high", "low", "close", "volume", "oi"}, o))
        return usage;
    HistRecord r;
    // The four prices are required and volume and oi optional. Price alone would pass a missing
    // one, hence the count() tests.
    if (!ParseDate(o["date"], r.date) || !o.count("open") || !o.count("high") || !o.count("low") ||
        !o.count("close") || !Price(o, "open", r.open) || !Price(o, "high", r.high) || !Price(o, "low", r.low) ||
        !Price(o, "close", r.close) || !Count(o, "volume", r.volume) || !Count(o, "oi", r.oi))
        return usage;
    data_.PutHist(key, r);
    return "ok";
}

std::string ChartServer::StatusCommand(const std::string& line) {
    const std::string rest = After(line, "status");
    // The state is the last word and everything before it is the contract, so "AB 25 2" means key
    // "AB 25" with state "2". With no blank both parts stay empty and the usage is returned.
    const size_t last = rest.find_last_of(' ');
    const std::string what = last == std::string::npos ? "" : hostsim::Trim(rest.substr(0, last));
    const std::string state = last == std::string::npos ? "" : rest.substr(last + 1);
    if (what.empty() || (state != "2" && state != "off")) return "error usage: status TOKEN|KEY 2|off";
    if (state == "2") refused_.insert(what);
    else refused_.erase(what);
    return "ok";
}

}  // namespace chartsim
