// The data store's subscriptions at the market watch decoder. The decoder
// counts every subscription of a token and a reset releases each once, so
// the store posts a token's subscription only while it does not hold it.
#include <cstring>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "options/COptionChainData.h"
#include "platform/window/PostWithRelease.h"
#include "runtime/CUtility.h"

namespace {

constexpr int32_t kNormalMarketType = 1;

// A subscription the decoder's queue drops undelivered (its window went first).
void FreeDroppedSubscription(const MSG& message) {
    delete reinterpret_cast<MW_TOKEN_SUBSCRIPTION*>(message.lParam);
}

}  // namespace

HWND COptionChainData::Decoder() const {
    const HWND decoder = m_Session.g_WindowList.GetHandle(kKindMktWatchThrdHndlr, 0);
    return decoder && ::IsWindow(decoder) ? decoder : nullptr;
}

void COptionChainData::PostSubscription(const ldb_security_info& contract) {
    const HWND decoder = Decoder();
    if (!decoder) return;
    auto* record = new MW_TOKEN_SUBSCRIPTION;
    record->market_type = kNormalMarketType;
    record->expiry = contract.expiry_date;
    record->strike = contract.strike_price;
    std::memcpy(record->option_type, contract.option_type, strnlen(contract.option_type, 2));
    record->underlying = contract.asset_token;  // the decoder follows the underlying for the chain too
    record->slot = kMwOptionChainSlot;
    record->mw_mark = 0;
    std::memcpy(record->instrument, contract.instrument_name, strnlen(contract.instrument_name, 6));
    // The record is the decoder's once posted; a refused post leaves it here.
    if (!platform::PostMessageWithRelease(decoder, WM_MW_SUBSCRIBE, static_cast<WPARAM>(contract.token),
                                          reinterpret_cast<LPARAM>(record), FreeDroppedSubscription)) {
        delete record;
        return;
    }
    m_Held.insert(contract.token);
}

void COptionChainData::SubscribeContract(const ldb_security_info* contract) {
    if (!contract || contract->token == 0 || m_Held.count(contract->token)) return;
    PostSubscription(*contract);
}

void COptionChainData::SubscribeChain(const std::vector<const ldb_security_info*>& contracts) {
    std::set<int32_t> chain;
    for (const ldb_security_info* c : contracts)
        if (c && c->token != 0) chain.insert(c->token);
    const std::set<int32_t> held = m_Held;
    for (const int32_t token : held)
        if (!chain.count(token)) UnsubscribeToken(token);
    for (const ldb_security_info* c : contracts) SubscribeContract(c);
}

void COptionChainData::UnsubscribeToken(int32_t token) {
    auto it = m_Held.find(token);
    if (it == m_Held.end()) return;
    m_Held.erase(it);
    if (const HWND decoder = Decoder())
        ::PostMessage(decoder, WM_MW_UNSUBSCRIBE, static_cast<WPARAM>(token), kMwOptionChainSlot);
}

void COptionChainData::UnsubscribeAll() {
    const std::set<int32_t> held = m_Held;
    for (const int32_t token : held) UnsubscribeToken(token);
}

void COptionChainData::SubscribeUnderlying() {
    const HWND decoder = Decoder();
    if (CUtility::IsAssetToken(m_nUnderlyingToken) && decoder)
        ::PostMessage(decoder, WM_OC_SET_UNDERLYING, static_cast<WPARAM>(m_nUnderlyingToken), 0);
}

void COptionChainData::UnsubscribeUnderlying() {
    const HWND decoder = Decoder();
    if (CUtility::IsAssetToken(m_nUnderlyingToken) && decoder)
        ::PostMessage(decoder, WM_OC_CLEAR_UNDERLYING, static_cast<WPARAM>(m_nUnderlyingToken), 0);
}

void COptionChainData::SubscribeFutures() {
    const HWND decoder = Decoder();
    if (m_nFuturesToken > 0 && decoder)
        ::PostMessage(decoder, WM_OC_SET_FUTURES, static_cast<WPARAM>(m_nFuturesToken), 0);
}

void COptionChainData::UnsubscribeFutures() {
    const HWND decoder = Decoder();
    if (m_nFuturesToken > 0 && decoder)
        ::PostMessage(decoder, WM_OC_CLEAR_FUTURES, static_cast<WPARAM>(m_nFuturesToken), 0);
}
