// What the client, portfolio, message and limit operations ask of the rest of
// the terminal: the session's broker id per market, the current market, the
// message windows' filters, the shared short-descriptor pick list and today's
// exchange date. The terminal installs an implementation; tests install a fake.
// Without one: no broker id, the CD market, every message passes, no pick list.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "localdb/records/ClientTypes.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"

class CLdbFamilyServices {
public:
    virtual ~CLdbFamilyServices() = default;
    // The broker id field of the market session record of a market (0 CM, 1 CD).
    virtual std::string SessionBrokerId(int market) = 0;
    // The utility object's current market.
    virtual int CurrentMarket() = 0;
    // The full message window's filter (paging) and the online filter (second pane).
    virtual bool PassesMessageFilter(const ldb_message_info& message) = 0;
    virtual bool PassesOnlineFilter(const ldb_message_info& message) = 0;
    // The shared pick list of short descriptors; no-ops while it does not exist.
    virtual void PickListAdd(const std::string& text) = 0;
    virtual void PickListRemove(const std::string& text) = 0;
    // Midnight of today by the current market's exchange clock, in exchange time.
    virtual int32_t TodayExchTime() = 0;
    // The price range, base price and tick size of a contract; false when unknown.
    virtual bool ContractPrices(const ldb_security_info& contract, CONTRACT_PRICE_RANGE& out) = 0;
};

// The process-wide debarred-clients-present flag: the order windows consult
// the debarred list only while it is 1.
extern std::atomic<int> g_DebarredClientsPresent;

namespace localdb {
CLdbFamilyServices* GetFamilyServices();  // null when none is installed
void SetFamilyServices(CLdbFamilyServices* services);

// The installed services' answers, or the defaults above.
std::string SessionBrokerId(int market);
int CurrentMarket();
bool PassesMessageFilter(const ldb_message_info& message);
bool PassesOnlineFilter(const ldb_message_info& message);
void PickListAdd(const std::string& text);
void PickListRemove(const std::string& text);
int32_t TodayExchTime();
bool ContractPrices(const ldb_security_info& contract, CONTRACT_PRICE_RANGE& out);

// Whether the host numbers downloaded messages by sequence (set at logon);
// the message pages then follow the host sequence instead of the time.
bool SequenceNumberMode();
void SetSequenceNumberMode(bool on);

// Writes to the application log that a restore left a record out (the
// engine refused it, as for a key that exists), so none is dropped unseen.
void LogRejectedRecord(const char* what, const std::string& id);

// Exchange time (seconds since 1 January 1980) of a DDMONYYYY date at
// midnight; false when the text is no such date.
bool DateTextToExchTime(const char* text, int32_t& out);
inline constexpr int32_t kExpiryTimeOfDay = 14 * 3600 + 30 * 60;
}  // namespace localdb
