// The subscription side of the market watch decoder: which windows hold
// which tokens, spread pairs and assets, the option chain's selections, and
// the interest-rate settings the greeks use.
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractRecords.h"
#include "localdb/records/UserRecords.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "runtime/CUtility.h"

namespace {

bool ValidSlot(int slot) { return slot >= 1 && slot <= kMwOptionChainSlot; }
bool ValidWatch(int number) { return number >= 1 && number <= kMwWatchCount; }
bool ValidAsset(int32_t token) { return token >= 1 && token <= 1000; }

// The pooled data of a message, or null; the buffer is released by the guard.
class PooledData {
public:
    explicit PooledData(LPARAM handle) : m_Handle(handle) {
        CUtility::LockMessage(handle, reinterpret_cast<void**>(&m_Data), 1);
    }
    ~PooledData() {
        if (m_Handle) CUtility::FreeMessage(m_Handle, 1);
    }
    PooledData(const PooledData&) = delete;
    PooledData& operator=(const PooledData&) = delete;
    // The data when the sender gave at least n bytes.
    const uint8_t* Get(WPARAM wParam, size_t n) const {
        const size_t length = HIWORD(wParam);
        return m_Data && (length == 0 || length >= n) ? m_Data : nullptr;
    }

private:
    LPARAM m_Handle;
    uint8_t* m_Data = nullptr;
};

int32_t Int(const uint8_t* p, int i) {
    int32_t v;
    std::memcpy(&v, p + 4 * i, 4);
    return v;
}

}  // namespace

MW_TOKEN_SUBSCRIPTION* CMktWatchThrdHndlr::FindSubscription(int32_t token, int32_t marketType) {
    const MwTokenSlots* held = m_TokenIndex.Find(token);
    if (!held || !held->entries) return nullptr;
    if (held->only) return held->only->market_type == marketType ? held->only : nullptr;
    for (MW_TOKEN_SUBSCRIPTION& e : *held->entries)
        if (e.market_type == marketType) return &e;
    return nullptr;
}

int CMktWatchThrdHndlr::AddTokenSubscription(int32_t token, const MW_TOKEN_SUBSCRIPTION& record,
                                             MW_TOKEN_SUBSCRIPTION*& entry) {
    entry = FindSubscription(token, record.market_type);
    if (entry) {
        if (record.mw_mark == 1) entry->mw_mark = 1;
        return 0;
    }
    std::list<MW_TOKEN_SUBSCRIPTION>& entries = m_Subscriptions[token];
    entry = &entries.emplace_back(record);
    MwTokenSlots& slots = m_TokenIndex.Get(token);
    slots.entries = &entries;
    slots.only = entries.size() == 1 ? entry : nullptr;
    return 1;
}

void CMktWatchThrdHndlr::RemoveSubscription(int32_t token, int32_t marketType) {
    auto held = m_Subscriptions.find(token);
    if (held == m_Subscriptions.end()) return;
    std::list<MW_TOKEN_SUBSCRIPTION>& entries = held->second;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->market_type == marketType) {
            if (it->mw_mark == 1) return;
            entries.erase(it);
            MwTokenSlots& slots = m_TokenIndex.Get(token);
            slots.only = entries.size() == 1 ? &entries.front() : nullptr;
            if (entries.empty()) {
                slots.entries = nullptr;
                m_Subscriptions.erase(held);
            }
            return;
        }
}

const TOKENMAPDATA* CMktWatchThrdHndlr::GetTokenCounts(int32_t token) const {
    const MwTokenSlots* held = m_TokenIndex.Find(token);
    return held ? held->counts : nullptr;
}

const tagAssetTokenMapData* CMktWatchThrdHndlr::GetAssetCounts(int32_t assetToken) const {
    auto it = m_AssetCounts.find(assetToken);
    return it == m_AssetCounts.end() ? nullptr : &it->second;
}

std::vector<const MW_SPREAD_ENTRY*> CMktWatchThrdHndlr::GetSpreadEntries(const std::string& key) const {
    std::vector<const MW_SPREAD_ENTRY*> out;
    auto [from, to] = m_Spreads.equal_range(key);
    for (auto it = from; it != to; ++it) out.push_back(it->second.get());
    return out;
}

LRESULT CMktWatchThrdHndlr::OnSubscribeToken(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<MW_TOKEN_SUBSCRIPTION> received(reinterpret_cast<MW_TOKEN_SUBSCRIPTION*>(lParam));
    if (!received) return 0;
    const int32_t token = static_cast<int32_t>(wParam);
    MW_TOKEN_SUBSCRIPTION record = *received;
    record.dependants.clear();  // a subscriber's record names none
    if (token == 0 || !ValidSlot(record.slot)) return 0;
    MW_TOKEN_SUBSCRIPTION* entry = nullptr;
    const bool added = AddTokenSubscription(token, record, entry) == 1;
    if (record.underlying != 0) {
        MW_TOKEN_SUBSCRIPTION u;
        u.market_type = record.market_type;
        u.expiry = -1;
        u.strike = -1;
        std::memcpy(u.option_type, "XX", 3);
        u.mw_mark = record.mw_mark;
        MW_TOKEN_SUBSCRIPTION* underlying = nullptr;
        AddTokenSubscription(record.underlying, u, underlying);
        auto& deps = underlying->dependants;
        if (added && std::find(deps.begin(), deps.end(), token) == deps.end()) deps.push_back(token);
    }
    TOKENMAPDATA& counts = m_TokenCounts[token];
    MwTokenSlots& slots = m_TokenIndex.Get(token);
    slots.counts = &counts;
    counts.market_type = record.market_type;
    ++counts.counts[record.slot - 1];
    slots.SetHeld(record.slot, counts.counts[record.slot - 1] > 0);
    return 0;
}

LRESULT CMktWatchThrdHndlr::OnUnsubscribeToken(WPARAM wParam, LPARAM lParam) {
    const int32_t token = static_cast<int32_t>(wParam);
    const int slot = static_cast<int>(lParam);
    auto it = m_TokenCounts.find(token);
    if (token == 0 || it == m_TokenCounts.end() || !ValidSlot(slot)) return 0;
    int32_t& count = it->second.counts[slot - 1];
    if (count > 0) --count;  // a count never goes below 0
    m_TokenIndex.Get(token).SetHeld(slot, count > 0);
    if (slot == kMwOptionChainSlot &&
        std::none_of(it->second.counts, it->second.counts + kMwWatchCount, [](int32_t c) { return c > 0; }))
        RemoveSubscription(token, 1);
    return 0;
}

void CMktWatchThrdHndlr::AddSpread(int number, int32_t leg1, int32_t leg2) {
    auto entry = std::make_shared<MW_SPREAD_ENTRY>();
    *entry = MW_SPREAD_ENTRY{};
    entry->leg1_token = leg1;
    entry->leg2_token = leg2;
    entry->creating_slot = number;
    entry->holders = 1;
    if (CKorvexDB* db = Db()) {
        for (int leg = 0; leg < 2; ++leg) {
            MBP_INFO_FO mbp{};
            if (db->GetMBPInfoFO(leg == 0 ? leg1 : leg2, 1, &mbp) != 0) continue;
            // The depth keeps the host's byte order.
            auto host = [](const char (&f)[4]) {
                char b[4];
                std::memcpy(b, f, 4);
                CUtility::ReverseBytes(b, 4);
                int32_t v;
                std::memcpy(&v, b, 4);
                return v;
            };
            int32_t* fields[6] = {&entry->leg1_price,     &entry->leg1_volume,       &entry->leg1_buy_price,
                                  &entry->leg1_buy_quantity, &entry->leg1_sell_price, &entry->leg1_sell_quantity};
            if (leg == 1) {
                fields[0] = &entry->leg2_price, fields[1] = &entry->leg2_volume, fields[2] = &entry->leg2_buy_price;
                fields[3] = &entry->leg2_buy_quantity, fields[4] = &entry->leg2_sell_price;
                fields[5] = &entry->leg2_sell_quantity;
            }
            *fields[0] = mbp.last_traded_price;
            *fields[1] = mbp.volume_traded;
            *fields[2] = host(mbp.depth[0].price);
            *fields[3] = host(mbp.depth[0].quantity);
            *fields[4] = host(mbp.depth[5].price);
            *fields[5] = host(mbp.depth[5].quantity);
        }
        entry->price_difference = mwbcast::Diff32(entry->leg2_price, entry->leg1_price);
        ldb_spmkt_info book{};
        if (db->GetSpdMktInfo(leg1, leg2, &book) == 0) {
            entry->spread_buy_price = book.buy_depth[0].price;
            entry->spread_buy_quantity = book.buy_depth[0].quantity;
            entry->spread_sell_price = book.sell_depth[0].price;
            entry->spread_sell_quantity = book.sell_depth[0].quantity;
        }
    }
    const std::string first = std::to_string(leg1), second = std::to_string(-int64_t{leg2});
    auto [from, to] = m_Spreads.equal_range(first);
    for (auto it = from; it != to; ++it) {
        if (it->second->leg1_token != leg1 || it->second->leg2_token != leg2) continue;
        auto [f2, t2] = m_Spreads.equal_range(second);
        if (std::any_of(f2, t2, [&](const auto& e) { return e.second == it->second; })) {
            ++it->second->holders;
            return;
        }
    }
    m_Spreads.emplace(first, entry);
    m_Spreads.emplace(second, entry);
}

void CMktWatchThrdHndlr::ReleaseSpread(int32_t leg1, int32_t leg2) {
    if (leg1 == 0 || leg2 == 0) return;
    auto [from, to] = m_Spreads.equal_range(std::to_string(leg1));
    for (auto it = from; it != to; ++it) {
        std::shared_ptr<MW_SPREAD_ENTRY> entry = it->second;
        if (entry->leg1_token != leg1 || entry->leg2_token != leg2) continue;
        if (--entry->holders > 0) return;
        m_Spreads.erase(it);
        auto [f2, t2] = m_Spreads.equal_range(std::to_string(-int64_t{leg2}));
        for (auto j = f2; j != t2; ++j)
            if (j->second == entry) {
                m_Spreads.erase(j);
                break;
            }
        return;
    }
}

LRESULT CMktWatchThrdHndlr::OnSpreadSubscribe(WPARAM wParam, LPARAM lParam) {
    PooledData data(lParam);
    if (const uint8_t* p = data.Get(wParam, 8); p && Int(p, 0) != 0 && Int(p, 1) != 0)
        AddSpread(static_cast<int>(LOWORD(wParam)), Int(p, 0), Int(p, 1));
    return 0;
}

LRESULT CMktWatchThrdHndlr::OnSpreadUnsubscribe(WPARAM wParam, LPARAM lParam) {
    PooledData data(lParam);
    if (const uint8_t* p = data.Get(wParam, 8)) ReleaseSpread(Int(p, 0), Int(p, 1));
    return 0;
}

LRESULT CMktWatchThrdHndlr::OnCrossSubscribe(WPARAM wParam, LPARAM lParam) { return OnSpreadSubscribe(wParam, lParam); }

LRESULT CMktWatchThrdHndlr::OnCrossUnsubscribe(WPARAM wParam, LPARAM lParam) {
    return OnSpreadUnsubscribe(wParam, lParam);
}

LRESULT CMktWatchThrdHndlr::OnAssetSubscribe(WPARAM wParam, LPARAM lParam) {
    PooledData data(lParam);
    const uint8_t* p = data.Get(wParam, 12);
    if (!p) return 0;
    const int number = Int(p, 0), yield = Int(p, 1);
    const int32_t asset = Int(p, 2);
    if (!ValidWatch(number) || !ValidAsset(asset)) return 0;
    auto it = m_AssetCounts.find(asset);
    if (it != m_AssetCounts.end()) {
        ++it->second.counts[number - 1];
        return 0;
    }
    tagAssetTokenMapData held;
    held.counts[number - 1] = 1;
    held.yield_flag = yield;
    m_AssetCounts.emplace(asset, held);
    return 0;
}

LRESULT CMktWatchThrdHndlr::OnAssetUnsubscribe(WPARAM wParam, LPARAM lParam) {
    const int number = static_cast<int>(wParam);
    const int32_t asset = static_cast<int32_t>(lParam);
    if (!ValidWatch(number) || !ValidAsset(asset)) return 0;
    auto it = m_AssetCounts.find(asset);
    if (it == m_AssetCounts.end()) return 0;
    if (it->second.counts[number - 1] > 0) --it->second.counts[number - 1];
    if (std::none_of(it->second.counts, it->second.counts + kMwWatchCount, [](int32_t c) { return c > 0; }))
        m_AssetCounts.erase(it);
    return 0;
}

LRESULT CMktWatchThrdHndlr::OnAssetReleaseAll(WPARAM wParam, LPARAM) {
    const int number = static_cast<int>(wParam);
    if (!ValidWatch(number)) return 0;
    for (auto it = m_AssetCounts.begin(); it != m_AssetCounts.end();) {
        it->second.counts[number - 1] = 0;
        if (std::none_of(it->second.counts, it->second.counts + kMwWatchCount, [](int32_t c) { return c > 0; }))
            it = m_AssetCounts.erase(it);
        else
            ++it;
    }
    return 0;
}

LRESULT CMktWatchThrdHndlr::OnReloadRates(WPARAM, LPARAM) {
    LoadRateSettings();
    return 0;
}

void CMktWatchThrdHndlr::LoadRateSettings() {
    m_ForeignRates.clear();
    m_DomesticRate = 0;
    CKorvexDB* db = Db();
    if (!db) return;
    m_Model = localdb::EffectivePricingModel(*db);
    for (const auto& [asset, rate] : localdb::EffectiveForeignRates(*db)) m_ForeignRates[asset] = rate;
    m_DomesticRate = localdb::EffectiveDomesticRate(*db);
}

LRESULT CMktWatchThrdHndlr::OnSetUnderlying(WPARAM wParam, LPARAM) {
    m_SelectedAsset = static_cast<int32_t>(wParam);
    return 1;
}

LRESULT CMktWatchThrdHndlr::OnClearUnderlying(WPARAM wParam, LPARAM) {
    if (m_SelectedAsset != static_cast<int32_t>(wParam)) return 0;
    m_SelectedAsset = 0;
    return 1;
}

LRESULT CMktWatchThrdHndlr::OnSetFutures(WPARAM wParam, LPARAM) {
    m_SelectedFuture = static_cast<int32_t>(wParam);
    return 1;
}

LRESULT CMktWatchThrdHndlr::OnClearFutures(WPARAM wParam, LPARAM) {
    if (m_SelectedFuture != static_cast<int32_t>(wParam)) return 0;
    m_SelectedFuture = 0;
    return 1;
}
