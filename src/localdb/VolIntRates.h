// The one rule by which every pricer of the terminal turns the user's
// option-pricing settings and the exchange's asset records into the model,
// volatility and rates it prices with, and the writes of the settings dialog.
// Volatilities are percent x 10,000, rates percent x 100.
#pragma once

#include <cstdint>
#include <map>

#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"

class CKorvexDB;

namespace localdb {

// The asset record that carries the market's domestic rate; asset lists leave it out.
constexpr int32_t kDomesticRateAsset = -1;

// The exchange's values as the logon's asset download stores them: an asset's
// foreign rate in the field at offset 60 and the market's domestic rate in
// the field at offset 64 of the domestic-rate asset (the fields were named
// the other way round before their meaning was known).
inline int32_t ExchangeVolatility(const ldb_asset_info& asset) { return asset.volatility; }
inline int32_t ExchangeForeignRate(const ldb_asset_info& asset) { return asset.domestic_interest_rate; }
inline int32_t ExchangeDomesticRate(const ldb_asset_info& domesticRateAsset) {
    return domesticRateAsset.foreign_interest_rate;
}

// One settings row; a row that cannot be read (missing, or its lock refused)
// comes back zeroed, so its choice counts as neither the exchange's nor the
// user's and its values as 0.
ldb_assetvolforintrate_info ReadVolIntRateRow(CKorvexDB& db, char kind, int32_t assetToken = 0);

// The pricing model letter: 'B' or 'G' as chosen, 'K' (Black-76) for any
// other letter and for a row that cannot be read.
char EffectivePricingModel(CKorvexDB& db);
// The user's value when the row of its source holds 'U', else the exchange's.
int32_t EffectiveVolatility(CKorvexDB& db, int32_t assetToken);
int32_t EffectiveForeignRate(CKorvexDB& db, int32_t assetToken);
int32_t EffectiveDomesticRate(CKorvexDB& db);
// The exchange's domestic rate alone (0 without the domestic-rate asset).
int32_t ExchangeDomesticRate(CKorvexDB& db);
// Every asset's effective foreign rate by asset token, for a reader that
// keeps its own copy: the user's rate of every asset row when row '5' holds
// 'U', else the exchange's rate of every asset record.
std::map<int32_t, int32_t> EffectiveForeignRates(CKorvexDB& db);

// Stores the user's volatility and foreign rate of one asset: rewrites its
// row, or creates the row when the asset has none. 0 stored; otherwise
// nothing was stored (a refused lock or a failed write).
int StoreAssetCustomValues(CKorvexDB& db, int32_t assetToken, int32_t volatility, int32_t foreignRate);
// Stores the choice of a setting row ('1', '2', '3' or '5'; with '3' at 'U'
// also the user's domestic rate): rewrites the row, or creates it when the
// logon has not (its assets came from a master upload). 0 stored; otherwise
// nothing was stored.
int StoreSettingChoice(CKorvexDB& db, char kind, char choice, int32_t domesticRate = 0);

}  // namespace localdb
