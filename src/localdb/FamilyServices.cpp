#include "localdb/FamilyServices.h"

#include <cctype>
#include <cstring>
#include <ctime>

#include "localdb/CRDMAppDatabase.h"
#include "platform/sys/CivilDate.h"
#include "platform/sys/ExchangeTime.h"

std::atomic<int> g_DebarredClientsPresent{0};

namespace localdb {
namespace {

std::atomic<CLdbFamilyServices*> g_family{nullptr};
std::atomic<bool> g_sequenceMode{false};

constexpr int64_t k1980 = 315532800;  // 1 January 1980 in seconds since 1970

}  // namespace

CLdbFamilyServices* GetFamilyServices() { return g_family.load(); }
void SetFamilyServices(CLdbFamilyServices* services) { g_family.store(services); }

std::string SessionBrokerId(int market) {
    CLdbFamilyServices* s = GetFamilyServices();
    return s ? s->SessionBrokerId(market) : std::string();
}
int CurrentMarket() {
    CLdbFamilyServices* s = GetFamilyServices();
    return s ? s->CurrentMarket() : 1;
}
bool PassesMessageFilter(const ldb_message_info& m) {
    CLdbFamilyServices* s = GetFamilyServices();
    return s ? s->PassesMessageFilter(m) : true;
}
bool PassesOnlineFilter(const ldb_message_info& m) {
    CLdbFamilyServices* s = GetFamilyServices();
    return s ? s->PassesOnlineFilter(m) : true;
}
void PickListAdd(const std::string& text) {
    if (CLdbFamilyServices* s = GetFamilyServices()) s->PickListAdd(text);
}
void PickListRemove(const std::string& text) {
    if (CLdbFamilyServices* s = GetFamilyServices()) s->PickListRemove(text);
}
int32_t TodayExchTime() {
    if (CLdbFamilyServices* s = GetFamilyServices()) return s->TodayExchTime();
    std::tm now{};
    if (!platform::LocalExchangeTimeNow(now)) return 0;
    return int32_t(platform::DaysFromCivil(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday) * 86400 - k1980);
}

bool ContractPrices(const ldb_security_info& contract, CONTRACT_PRICE_RANGE& out) {
    CLdbFamilyServices* s = GetFamilyServices();
    return s ? s->ContractPrices(contract, out) : false;
}

void LogRejectedRecord(const char* what, const std::string& id) {
    std::string text = std::string("Restore left out ") + (what ? what : "a record") + " " + id;
    CRDMAppDatabase::RDMErrHandler(0, text.data());
}

bool SequenceNumberMode() { return g_sequenceMode.load(); }
void SetSequenceNumberMode(bool on) { g_sequenceMode.store(on); }

bool DateTextToExchTime(const char* text, int32_t& out) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (!text || strnlen(text, 9) < 9) return false;
    for (int i : {0, 1, 5, 6, 7, 8})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        bool same = true;
        for (int j = 0; j < 3; ++j)
            if (std::toupper(static_cast<unsigned char>(text[2 + j])) != kMonths[i][j]) same = false;
        if (same) month = i + 1;
    }
    const int day = (text[0] - '0') * 10 + (text[1] - '0');
    const int year = (text[5] - '0') * 1000 + (text[6] - '0') * 100 + (text[7] - '0') * 10 + (text[8] - '0');
    if (month == 0 || day < 1 || day > 31 || year < 1980) return false;
    out = int32_t(uint32_t(platform::DaysFromCivil(year, month, day) * 86400 - k1980));
    return true;
}

}  // namespace localdb
