#include "localdb/LdbHost.h"

#include <atomic>
#include <ctime>

#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"

bool CLdbHost::OpenUserDatabase(int) { return false; }
bool CLdbHost::CloseUserDatabase(int) { return false; }
bool CLdbHost::IsAnyMarketLoggedOn() { return false; }
std::string CLdbHost::SessionBrokerId(int) { return std::string(); }
std::string CLdbHost::GetMemberId() { return std::string(); }
int CLdbHost::CurrentMarket() { return 1; }

int32_t CLdbHost::TodayExchTime() {
    std::tm now{};
    if (!runtime::ExchangeLocalTime(runtime::PcTimeNow(), now)) return 0;
    int16_t parts[3] = {int16_t(now.tm_year + 1900), int16_t(now.tm_mon + 1), int16_t(now.tm_mday)};
    return CUtility::DateTimeTextToExchTime(parts, nullptr, nullptr, nullptr);
}

void CLdbHost::ClearSwitchOver(int) {}
std::string CLdbHost::GetBatch1EndTime(int) { return std::string(); }
HWND CLdbHost::MainWindow() { return nullptr; }
bool CLdbHost::PassesMessageFilter(const ldb_message_info&) { return true; }
bool CLdbHost::PassesOnlineFilter(const ldb_message_info&) { return true; }
void CLdbHost::PickListAdd(const std::string&) {}
void CLdbHost::PickListRemove(const std::string&) {}
void CLdbHost::SetExpiries(const std::vector<int32_t>&) {}
void CLdbHost::FillSymbolLists(const std::vector<std::string>&, const std::vector<int32_t>&) {}
void CLdbHost::ContractAdded(const ldb_security_info&) {}
void CLdbHost::SetInstrumentId(const std::string&, int32_t) {}
bool CLdbHost::ContractPrices(const ldb_security_info&, CONTRACT_PRICE_RANGE&) { return false; }
int CLdbHost::GetPriceDecimals(const char*) { return 7; }
std::string CLdbHost::ExpiryDateText(int32_t) { return std::string(); }
void CLdbHost::AppendErrorLog(const std::string&) {}

namespace localdb {
namespace {
CLdbHost g_defaults;
std::atomic<CLdbHost*> g_host{nullptr};
}  // namespace

CLdbHost& Host() {
    CLdbHost* host = g_host.load();
    return host ? *host : g_defaults;
}

void SetHost(CLdbHost* host) { g_host.store(host); }
}  // namespace localdb
