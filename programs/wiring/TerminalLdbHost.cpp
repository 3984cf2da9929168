/*
 * Gives the local database what it needs from the running program, passing each request to the
 * session, its utility object, the user settings or the message filters. Requests that need a
 * session do nothing, or answer false, empty or unknown decimals, when there is none. The settings
 * are reached without a session.
 */
#include "wiring/TerminalLdbHost.h"

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "messages/MessageFilterLinks.h"
#include "runtime/CUtility.h"

namespace wiring {

// The calling thread's context, through the session so that its flags stay true.
bool CTerminalLdbHost::OpenUserDatabase(int market) {
    CAppSession* s = GetAppSession();
    return s != nullptr && s->OpenIndividualDB(market) != 0;
}

bool CTerminalLdbHost::CloseUserDatabase(int market) {
    CAppSession* s = GetAppSession();
    return s != nullptr && s->CloseIndividualDB(market) != 0;
}

// The member logged on to the current market.
std::string CTerminalLdbHost::GetMemberId() { return SessionBrokerId(CurrentMarket()); }

// The stored setting belongs to one market, while the session's flag is a single value for all of
// them. The setting is written even when there is no session to clear.
void CTerminalLdbHost::ClearSwitchOver(int market) {
    CAppRegistry().SetUserValue("SwitchOver Flag", "False", market);
    if (CAppSession* s = GetAppSession()) s->m_SwitchOverFlag.store(0);
}

std::string CTerminalLdbHost::GetBatch1EndTime(int market) {
    std::string value;
    CAppRegistry().GetUserValue("Batch1EndTime", value, market);
    return value;
}

bool CTerminalLdbHost::PassesMessageFilter(const ldb_message_info& message) {
    return MessagePassesOfflineFilter(message);
}

bool CTerminalLdbHost::PassesOnlineFilter(const ldb_message_info& message) {
    return MessagePassesOnlineFilter(message);
}

void CTerminalLdbHost::ContractAdded(const ldb_security_info& contract) {
    if (CAppSession* s = GetAppSession()) s->GetUtility().AddContractToMaps(contract);
}

// The band must start above zero and not be inverted: 9500 to 10500 passes, as does 9500 to 9500,
// but 0 to 10500 does not. On false, out is left as it was.
bool CTerminalLdbHost::ContractPrices(const ldb_security_info& contract, CONTRACT_PRICE_RANGE& out) {
    constexpr int kBandLow = 6, kBandHigh = 7;  // of the contract's price fields
    const int32_t low = contract.master_long_36_43[kBandLow], high = contract.master_long_36_43[kBandHigh];
    if (low <= 0 || high < low) return false;
    out.low = low;
    out.high = high;
    out.base = contract.master_long_67;
    out.tick = contract.price_param_3;
    return true;
}

void CTerminalLdbHost::SetInstrumentId(const std::string& name, int32_t id) {
    if (CAppSession* s = GetAppSession()) s->SetInstrumentNumber(name, static_cast<int16_t>(id));
}

int CTerminalLdbHost::GetPriceDecimals(const char* symbol) {
    CAppSession* s = GetAppSession();
    return s != nullptr && symbol != nullptr ? s->GetUtility().GetPriceDecimals(symbol) : CUtility::kUnknownDecimals;
}

std::string CTerminalLdbHost::ExpiryDateText(int32_t exchTime) {
    CAppSession* s = GetAppSession();
    char text[12] = {};
    // Time zero means no expiry and gives an empty string without asking the utility object, as
    // does a failed conversion.
    if (s == nullptr || exchTime == 0 || !s->GetUtility().ExchTimeToDateText(exchTime, text)) return std::string();
    return text;
}

void CTerminalLdbHost::AppendErrorLog(const std::string& line) { CUtility::WriteAppLog(line); }

}  // namespace wiring
