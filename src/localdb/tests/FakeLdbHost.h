// The local database's host for tests: records what the database tells it
// and answers what a test sets. A fixture that owns a database sets db and
// userDb so that the session's open and close of the user database work.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "localdb/CRDMDB.h"
#include "localdb/LdbHost.h"

namespace ldbtest {

// Answers the calls of the local database from public fields and records in other fields what it
// is told. A test sets the answers before it acts and reads the records afterwards. Contracts,
// instrument ids, log lines and cleared markets are appended in call order, while expiries and
// spread names hold just the last list passed. The two user database calls go through to a real
// database, which the test owns and must keep alive while db points to it.
class FakeLdbHost : public CLdbHost {
public:
    // The length is capped at 4 because a category may fill its field without a terminator. The
    // filter sets must hold keys in this form.
    static std::string Key(const ldb_message_info& m) { return std::string(m.category, strnlen(m.category, 4)); }
    bool OpenUserDatabase(int market) override {
        ++opens;
        // The attempt is counted before this check, so opens also includes refused ones.
        if (failOpen || db == nullptr) return false;
        return db->OpenDatabase(0, userDb.c_str(), "s", int16_t(market), nullptr) == 0;
    }
    bool CloseUserDatabase(int market) override {
        return db != nullptr && db->CloseDatabase(int16_t(market), nullptr) == 0;
    }
    bool IsAnyMarketLoggedOn() override { return loggedOn; }
    std::string SessionBrokerId(int market) override { return market == 0 ? brokerCM : brokerCD; }
    std::string GetMemberId() override { return member; }
    int CurrentMarket() override { return currentMarket; }
    int32_t TodayExchTime() override { return today; }
    void ClearSwitchOver(int market) override { switchOverCleared.push_back(market); }
    std::string GetBatch1EndTime(int /*market*/) override { return batch1EndTime; }
    // The two filters have opposite defaults: a key in neither set passes this one and fails the
    // online one.
    bool PassesMessageFilter(const ldb_message_info& m) override { return !hiddenKeys.count(Key(m)); }
    bool PassesOnlineFilter(const ldb_message_info& m) override { return onlineKeys.count(Key(m)) > 0; }
    // A set keeps one copy, so a text added twice is gone after a single remove.
    void PickListAdd(const std::string& text) override { pickList.insert(text); }
    void PickListRemove(const std::string& text) override { pickList.erase(text); }
    void SetExpiries(const std::vector<int32_t>& sorted) override { expiries = sorted; }
    void FillSymbolLists(const std::vector<std::string>& names, const std::vector<int32_t>&) override {
        spreads = names;
    }
    void ContractAdded(const ldb_security_info& c) override { added.push_back(c.token); }
    void SetInstrumentId(const std::string& name, int32_t id) override { instruments.push_back({name, id}); }
    bool ContractPrices(const ldb_security_info& s, CONTRACT_PRICE_RANGE& out) override {
        auto it = prices.find(s.token);
        // Without a price for the token, out is left as the caller passed it.
        if (it == prices.end()) return false;
        out = it->second;
        return true;
    }
    int GetPriceDecimals(const char*) override { return 4; }
    std::string ExpiryDateText(int32_t t) override { return "D" + std::to_string(t); }
    void AppendErrorLog(const std::string& line) override { log.push_back(line); }

    // The session's user database.
    CRDMDB* db = nullptr;
    std::string userDb;
    int opens = 0;
    bool failOpen = false;
    bool loggedOn = false;
    std::vector<int> switchOverCleared;
    std::string batch1EndTime;
    // Session answers.
    std::string brokerCM = "11111", brokerCD = "22222", member = "MEMB1";
    int currentMarket = 1;
    int32_t today = 0;
    // Windows.
    std::set<std::string> hiddenKeys, onlineKeys, pickList;
    std::vector<int32_t> expiries;
    std::vector<std::string> spreads;
    // Contracts and the error log.
    std::vector<int32_t> added;
    std::vector<std::pair<std::string, int32_t>> instruments;
    std::map<int32_t, CONTRACT_PRICE_RANGE> prices;
    std::vector<std::string> log;
};

}  // namespace ldbtest
