// The chart data server's records: a day's intraday records per contract
// token and daily records per contract key, generated deterministically from
// the master data and a seed, replaced by those of a records file, changed
// by commands. The layouts are those the chart client reads: little-endian
// 32-bit fields, prices times 10^7.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/MasterData.h"

namespace chartsim {

// DAY_ALL_VALUES, in its field order.
struct DayRecord {
    uint32_t time = 0;  // exchange time
    int32_t ltp = 0, ltq = 0, bid = 0, ask = 0, oi = 0, bidQty = 0, askQty = 0;
};

// HIST_ALL_VALUES, in its field order.
struct HistRecord {
    int32_t open = 0, close = 0, high = 0, low = 0;
    uint32_t date = 0;  // exchange time of the day's midnight
    int32_t volume = 0, oi = 0;
};

// The contract key a Historical request names: instrument, symbol blank-padded
// to 10, expiry month and year, strike ("000.0000000" for futures, the
// strike with three integer digits and seven decimals for options), option
// type (two blanks for futures), "00". Empty for an instrument traded by
// series (codes up to 200), which has no key.
std::string ContractKey(const hostsim::MasterData& master, const hostsim::Contract& c);

class ChartData {
public:
    // Day records of every contract token for the day of `baseTime`, one a
    // minute from 09:00 to 17:00; daily records of every contract key for
    // the weekdays of the `historyDays` days before it.
    void Generate(const hostsim::MasterData& master, uint32_t baseTime, uint32_t seed, int historyDays = 400);
    // Generates the daily records again for `days` days, but of the keys a
    // records file named.
    void SetHistoryDays(int days);
    // Reads a records file: lines `day,TOKEN,HH:MM[:SS],LTP,LTQ,BID,ASK,BIDQTY,ASKQTY,OI`
    // or `hist,KEY,DDMMMYYYY,OPEN,HIGH,LOW,CLOSE,VOLUME,OI` (prices as
    // decimals; '#' starts a comment), whose records take the place of the
    // generated ones of the contracts they name. False with the line number
    // and the reason of the first malformed line.
    bool LoadRecords(const std::string& path, std::string& error);

    // Adds a record, or replaces the one of the same time (date).
    void PutDay(int32_t token, const DayRecord& r);
    void PutHist(const std::string& key, const HistRecord& r);
    // Takes every record of a token or a key; false when there were none.
    bool Clear(const std::string& tokenOrKey);

    // The records of a token or key, in time order (empty: none).
    const std::vector<DayRecord>& Day(int32_t token) const;
    const std::vector<HistRecord>& Hist(const std::string& key) const;
    uint32_t ServingDay() const { return day_; }

private:
    void GenerateHistory(const std::string& key, int32_t price, uint32_t seed);

    std::map<int32_t, std::vector<DayRecord>> dayRecords_;
    std::map<std::string, std::vector<HistRecord>> histRecords_;
    // What each key's generated records started from (price, seed), for `history_days`.
    std::map<std::string, std::pair<int32_t, uint32_t>> keySources_;
    std::set<std::string> fileKeys_;  // named by the records file
    uint32_t day_ = 0;
    int historyDays_ = 400;
};

// The exchange time of a day (its midnight) and HH:MM[:SS]; false for another text.
bool ParseClock(const std::string& text, uint32_t day, uint32_t& out);
// "05JAN2025" as the exchange time of that day's midnight.
bool ParseDate(const std::string& text, uint32_t& out);

}  // namespace chartsim
