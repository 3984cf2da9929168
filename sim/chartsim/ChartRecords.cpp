/*
 * Keeps chart records in two stores, one by contract token and one by contract key, and fills them
 * from seeded random walks or a text file. Generate has to come first: it clears both stores and
 * sets the serving day, on which LoadRecords places its clock times. LoadRecords then swaps in
 * whole series, while PutDay and PutHist change single records. Every series stays in ascending
 * time or date order without duplicates, which the binary searches of the Put methods rely on.
 */
#include "sim/chartsim/ChartRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "sim/ConfigText.h"
#include "sim/Control.h"
#include "sim/Messages.h"

namespace chartsim {

namespace {

using hostsim::Contract;
using hostsim::MasterData;

constexpr int32_t kTick = 25000;  // 0.0025
// Both ends count: 480 one-minute steps make 481 records.
constexpr int kDayRecords = 8 * 60 + 1;  // 09:00 to 17:00, one a minute
constexpr uint32_t kDayOpen = 9 * 3600;
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Gives 0 for a name the master data lacks; ContractKey then returns no key, as it does for a
// series instrument.
int16_t InstrumentCode(const MasterData& m, const std::string& name) {
    for (const hostsim::Instrument& i : m.instruments)
        if (i.name == name) return i.id;
    return 0;
}

// 1 January 1980 was a Tuesday.
bool Weekday(uint32_t day) {
    // Day 0 gives (0 + 2) % 7 = 2, the Tuesday; day 4, 5 January 1980, gives 6, a Saturday.
    const uint32_t w = (day / 86400 + 2) % 7;  // 0 Sunday
    return w != 0 && w != 6;
}

// The generated values take every n-th record (from the n-th) as having no value.
bool Every(int index, int n) { return (index + 1) % n == 0; }

// A random walk from the contract's price in steps of -2 to 2 ticks. A seed repeats its records
// only while the draws keep their number and order: a quantity set to 0 takes no draw, so changing
// one of the periods shifts the values after it.
std::vector<DayRecord> GenerateDay(int32_t price, uint32_t day, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> step(-2, 2);
    std::vector<DayRecord> out;
    int32_t ltp = std::max(price, 4 * kTick), oi = 1000;
    for (int i = 0; i < kDayRecords; ++i) {
        // The floor of two ticks keeps the bid, one tick lower, above zero.
        ltp = std::max(2 * kTick, ltp + step(rng) * kTick);
        DayRecord r;
        r.time = day + kDayOpen + uint32_t(60 * i);
        r.ltp = ltp;
        r.ltq = int32_t(rng() % 50 + 1);
        r.bid = ltp - kTick;
        r.ask = ltp + kTick;
        // The running figure also grows in records that show 0, so the next one shown includes
        // them.
        oi += r.ltq / 2 + 1;
        r.oi = Every(i, 29) ? 0 : oi;
        r.bidQty = Every(i, 17) ? 0 : int32_t(rng() % 500 + 1);
        r.askQty = Every(i, 23) ? 0 : int32_t(rng() % 500 + 1);
        out.push_back(r);
    }
    return out;
}

bool Price(const std::string& s, int32_t& out) { return hostsim::ParsePrice(s, out); }
// Takes 0 to INT32_MAX, what the records' signed 32-bit fields can hold; `out` is set only on
// success.
bool Count(const std::string& s, int32_t& out) {
    long v = 0;
    if (!hostsim::ToLong(s, v) || v < 0 || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

// f[0] is the word `day`, so the values start at f[1]. A failure part way leaves the outputs half
// filled, so they count only when this returns true.
bool DayLine(const std::vector<std::string>& f, uint32_t day, int32_t& token, DayRecord& r) {
    if (f.size() != 10 || !Count(f[1], token) || token == 0) return false;
    return ParseClock(f[2], day, r.time) && Price(f[3], r.ltp) && Count(f[4], r.ltq) && Price(f[5], r.bid) &&
           Price(f[6], r.ask) && Count(f[7], r.bidQty) && Count(f[8], r.askQty) && Count(f[9], r.oi);
}

// The key is held to 38 characters, the width of a request's key field. The file gives the close
// after high and low, while HistRecord has it second.
bool HistLine(const std::vector<std::string>& f, HistRecord& r) {
    return f.size() == 9 && !f[1].empty() && f[1].size() <= 38 && ParseDate(f[2], r.date) && Price(f[3], r.open) &&
           Price(f[4], r.high) && Price(f[5], r.low) && Price(f[6], r.close) && Count(f[7], r.volume) &&
           Count(f[8], r.oi);
}

}  // namespace

std::string ContractKey(const MasterData& master, const Contract& c) {
    const int16_t code = InstrumentCode(master, c.instrument);
    // Above 200, codes below 1001 are futures and the rest options.
    if (code <= 200) return {};
    const bool option = code >= 1001;
    int year = 0, month = 0, mday = 0;
    hostsim::ExchangeCivilDate(c.expiry, year, month, mday);
    // Cut or padded to exactly 10, so the parts after it keep their places in the key.
    std::string symbol = c.symbol.substr(0, 10);
    symbol.resize(10, ' ');
    char strike[32] = "000.0000000";
    if (option) {
        // A strike of 845000000 splits into 84 and 5000000 and prints as 084.5000000.
        const int64_t s = c.strike;
        std::snprintf(strike, sizeof strike, "%03lld.%07lld", static_cast<long long>(s / 10000000),
                      static_cast<long long>(s % 10000000));
    }
    char date[8];
    std::snprintf(date, sizeof date, "%02d%04d", month, year);
    return c.instrument + symbol + date + strike + (option ? c.optionType.substr(0, 2) : std::string("  ")) + "00";
}

void ChartData::Generate(const MasterData& master, uint32_t baseTime, uint32_t seed, int historyDays) {
    day_ = baseTime - baseTime % 86400;
    historyDays_ = historyDays;
    dayRecords_.clear();
    histRecords_.clear();
    keySources_.clear();
    fileKeys_.clear();
    for (const Contract& c : master.contracts) {
        if (c.deleted) continue;
        // The seed is mixed with the token, so a contract's series does not depend on which other
        // contracts exist or on their order. The daily records use another multiplier to walk
        // differently.
        dayRecords_[c.token] = GenerateDay(c.basePrice, day_, seed ^ uint32_t(c.token) * 2654435761u);
        const std::string key = ContractKey(master, c);
        if (key.empty()) continue;
        keySources_[key] = {c.basePrice, seed ^ uint32_t(c.token) * 40503u};
        GenerateHistory(key, c.basePrice, keySources_[key].second);
    }
}

// Walks from the oldest day up to the eve of the serving day, so appending keeps date order. The
// price applies at the oldest weekday, so another number of days gives other values for the same
// date.
void ChartData::GenerateHistory(const std::string& key, int32_t price, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> step(-8, 8);
    std::vector<HistRecord>& out = histRecords_[key];
    out.clear();
    int32_t close = std::max(price, 20 * kTick), oi = 5000;
    for (int d = historyDays_; d >= 1; --d) {
        const uint32_t date = day_ - uint32_t(d) * 86400u;
        if (!Weekday(date)) continue;
        HistRecord r;
        r.date = date;
        r.open = close;
        close = std::max(4 * kTick, close + step(rng) * kTick);
        r.close = close;
        r.high = std::max(r.open, r.close) + int32_t(rng() % 4) * kTick;
        r.low = std::max(kTick, std::min(r.open, r.close) - int32_t(rng() % 4) * kTick);
        // The index counts the records made so far, so weekends do not move the gaps.
        r.volume = Every(int(out.size()), 31) ? 0 : int32_t(rng() % 5000 + 100);
        oi += r.volume / 10;
        r.oi = oi;
        out.push_back(r);
    }
}

// Restarts each walk from its stored price and seed, which undoes what PutHist or Clear did to a
// generated key. Keys known only through PutHist have no source and keep their records.
void ChartData::SetHistoryDays(int days) {
    historyDays_ = days;
    for (const auto& [key, source] : keySources_)
        if (!fileKeys_.count(key)) GenerateHistory(key, source.first, source.second);
}

bool ChartData::LoadRecords(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // Collected apart first, so a malformed line returns with the stored records untouched.
    std::map<int32_t, std::vector<DayRecord>> days;
    std::map<std::string, std::vector<HistRecord>> hists;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string t = hostsim::Trim(line);
        if (t.empty() || t[0] == '#') continue;
        const std::vector<std::string> f = hostsim::SplitFields(t, ',');
        int32_t token = 0;
        DayRecord d;
        HistRecord h;
        // The key keeps its inner blanks; only the line's own are trimmed.
        const std::string key = f.size() > 1 ? f[1] : "";
        if (f[0] == "day" && DayLine(f, day_, token, d)) days[token].push_back(d);
        else if (f[0] == "hist" && HistLine(f, h)) hists[key].push_back(h);
        else {
            error = path + ":" + std::to_string(number) + ": expected day,TOKEN,HH:MM,LTP,LTQ,BID,ASK,BIDQTY,"
                    "ASKQTY,OI or hist,KEY,DDMMMYYYY,OPEN,HIGH,LOW,CLOSE,VOLUME,OI";
            return false;
        }
    }
    for (auto& [token, records] : days) {
        // Emptied first, so no generated record stays between the file's. PutDay then sorts the
        // lines, and of two with the same time the later one wins.
        dayRecords_[token].clear();
        for (const DayRecord& r : records) PutDay(token, r);
    }
    for (auto& [key, records] : hists) {
        histRecords_[key].clear();
        fileKeys_.insert(key);
        for (const HistRecord& r : records) PutHist(key, r);
    }
    return true;
}

void ChartData::PutDay(int32_t token, const DayRecord& r) {
    std::vector<DayRecord>& v = dayRecords_[token];
    auto it = std::lower_bound(v.begin(), v.end(), r.time, [](const DayRecord& a, uint32_t t) { return a.time < t; });
    if (it != v.end() && it->time == r.time) *it = r;
    else v.insert(it, r);
}

void ChartData::PutHist(const std::string& key, const HistRecord& r) {
    std::vector<HistRecord>& v = histRecords_[key];
    auto it = std::lower_bound(v.begin(), v.end(), r.date, [](const HistRecord& a, uint32_t d) { return a.date < d; });
    if (it != v.end() && it->date == r.date) *it = r;
    else v.insert(it, r);
}

// Text that reads as a number is a token, other text a key. The emptied series stays in the map,
// so a second call finds it empty and returns false.
bool ChartData::Clear(const std::string& tokenOrKey) {
    long token = 0;
    if (hostsim::ToLong(tokenOrKey, token)) {
        auto it = dayRecords_.find(int32_t(token));
        if (it == dayRecords_.end() || it->second.empty()) return false;
        it->second.clear();
        return true;
    }
    auto it = histRecords_.find(tokenOrKey);
    if (it == histRecords_.end() || it->second.empty()) return false;
    it->second.clear();
    return true;
}

const std::vector<DayRecord>& ChartData::Day(int32_t token) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<DayRecord> none;
    auto it = dayRecords_.find(token);
    return it == dayRecords_.end() ? none : it->second;
}

const std::vector<HistRecord>& ChartData::Hist(const std::string& key) const {
    static const std::vector<HistRecord> none;
    auto it = histRecords_.find(key);
    return it == histRecords_.end() ? none : it->second;
}

bool ParseClock(const std::string& text, uint32_t day, uint32_t& out) {
    int h = 0, m = 0, s = 0;
    char tail = 0;
    // The count tells the forms apart: 09:30 gives 2 and leaves the seconds at 0, 09:30:15 gives 3
    // and 34215 seconds after `day`, and 4 means text after the seconds.
    const int n = std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail);
    if (n < 2 || n > 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    out = day + uint32_t(h * 3600 + m * 60 + s);
    return true;
}

bool ParseDate(const std::string& text, uint32_t& out) {
    if (text.size() != 9) return false;
    int day = 0, year = 0;
    char tail = 0;
    // A character read by %c would make the count 2, so nothing may follow either number. The
    // month between them must be in capitals.
    if (std::sscanf(text.substr(0, 2).c_str(), "%d%c", &day, &tail) != 1 ||
        std::sscanf(text.substr(5).c_str(), "%d%c", &year, &tail) != 1 || day < 1 || day > 31 || year < 1980)
        return false;
    for (int m = 0; m < 12; ++m)
        if (text.compare(2, 3, kMonths[m]) == 0) {
            out = hostsim::ExchangeDateFromCivil(year, m + 1, day);
            return true;
        }
    return false;
}

}  // namespace chartsim
