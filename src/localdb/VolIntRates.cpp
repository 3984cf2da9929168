/*
 * Resolves the pricing inputs in two steps: a settings row says whose value counts, then the
 * number comes from the user's row or from the exchange's asset record. Nothing is kept between
 * calls, so a changed setting shows at the next read. A failed read becomes a zeroed record
 * instead of an error. The two store functions try a rewrite first and create a row after a lookup
 * has answered kLdbNotFound.
 */
#include "localdb/VolIntRates.h"

#include <vector>

#include "localdb/CKorvexDB.h"
#include "localdb/LdbContext.h"

namespace localdb {

namespace {

bool Custom(CKorvexDB& db, char sourceKind) { return ReadVolIntRateRow(db, sourceKind).choice == kChoiceCustom; }

ldb_asset_info ReadAsset(CKorvexDB& db, int32_t assetToken) {
    ldb_asset_info asset{};
    if (db.GetAssetInfoFromDB(assetToken, &asset) != kLdbOk) asset = ldb_asset_info{};
    return asset;
}

}  // namespace

ldb_assetvolforintrate_info ReadVolIntRateRow(CKorvexDB& db, char kind, int32_t assetToken) {
    ldb_assetvolforintrate_info row{};
    // The call takes its destination as an int32_t pointer, so the compiler cannot check that the
    // record type fits.
    if (db.GetAssetVolIntRateFromDB(kind, assetToken, reinterpret_cast<int32_t*>(&row)) != kLdbOk)
        row = ldb_assetvolforintrate_info{};
    return row;
}

char EffectivePricingModel(CKorvexDB& db) {
    const char letter = ReadVolIntRateRow(db, kVolRowModel).choice;
    if (letter == kModelBlackScholes || letter == kModelGarmanKohlhagen) return letter;
    return kModelBlack76;
}

int32_t EffectiveVolatility(CKorvexDB& db, int32_t assetToken) {
    // The choice sits in one row for all assets, the number in the asset's own row. With the
    // choice at custom and no asset row the result is 0, not the exchange's volatility.
    if (Custom(db, kVolRowVolatility)) return ReadVolIntRateRow(db, kVolRowAsset, assetToken).custom_volatility;
    return ExchangeVolatility(ReadAsset(db, assetToken));
}

int32_t EffectiveForeignRate(CKorvexDB& db, int32_t assetToken) {
    if (Custom(db, kVolRowForeignRate)) return ReadVolIntRateRow(db, kVolRowAsset, assetToken).custom_foreign_rate;
    return ExchangeForeignRate(ReadAsset(db, assetToken));
}

int32_t EffectiveDomesticRate(CKorvexDB& db) {
    // Here choice and rate share one row, so a single read serves both.
    const ldb_assetvolforintrate_info row = ReadVolIntRateRow(db, kVolRowDomesticRate);
    if (row.choice == kChoiceCustom) return row.custom_domestic_rate;
    return ExchangeDomesticRate(db);
}

// The inner call takes an ldb_asset_info and so picks the header's overload; it does not recurse.
int32_t ExchangeDomesticRate(CKorvexDB& db) { return ExchangeDomesticRate(ReadAsset(db, kDomesticRateAsset)); }

std::map<int32_t, int32_t> EffectiveForeignRates(CKorvexDB& db) {
    std::map<int32_t, int32_t> rates;
    if (Custom(db, kVolRowForeignRate)) {
        std::vector<ldb_assetvolforintrate_info> rows;
        if (db.GetAllAssetVolIntRates(rows) == kLdbOk)
            for (const auto& r : rows) rates[r.asset_token] = r.custom_foreign_rate;
    } else {
        std::vector<ldb_asset_info> assets;
        if (db.GetAllAssetsForClient("", assets, 0) == kLdbOk)
            for (const auto& a : assets) rates[a.asset_token] = ExchangeForeignRate(a);
    }
    return rates;
}

int StoreAssetCustomValues(CKorvexDB& db, int32_t assetToken, int32_t volatility, int32_t foreignRate) {
    if (db.WriteUserAssetVolIntRateDB(volatility, foreignRate, 0, kVolRowAsset, assetToken, kChoiceBlank) == kLdbOk)
        return kLdbOk;
    // The rewrite answers the same for a missing row and a failed one: only
    // an asset seen to have no row gets one, with the typed values.
    ldb_assetvolforintrate_info row{};
    // kLdbOk here means the row exists and the rewrite itself failed, which is reported as
    // kLdbNotFound too.
    if (db.GetAssetVolIntRateFromDB(kVolRowAsset, assetToken, reinterpret_cast<int32_t*>(&row)) != kLdbNotFound)
        return kLdbNotFound;
    if (db.InitAssetVolIntRateDB(volatility, foreignRate, 0, kVolRowAsset, assetToken) != kLdbOk) return kLdbNotFound;
    // Init leaves a row another writer made meanwhile: the values read back say what is stored.
    row = ReadVolIntRateRow(db, kVolRowAsset, assetToken);
    // The token check matters when both typed values are 0: a failed read gives a zeroed row whose
    // values would match, but not its token.
    return row.asset_token == assetToken && row.custom_volatility == volatility &&
                   row.custom_foreign_rate == foreignRate
               ? kLdbOk
               : kLdbNotFound;
}

int StoreSettingChoice(CKorvexDB& db, char kind, char choice, int32_t domesticRate) {
    if (db.WriteUserAssetVolIntRateDB(0, 0, domesticRate, kind, 0, choice) == kLdbOk) return kLdbOk;
    ldb_assetvolforintrate_info row{};
    if (db.GetAssetVolIntRateFromDB(kind, 0, reinterpret_cast<int32_t*>(&row)) != kLdbNotFound) return kLdbNotFound;
    // A new row starts as the logon's would; the choice is written over it.
    if (db.InitAssetVolIntRateDB(0, 0, domesticRate, kind, 0) != kLdbOk) return kLdbNotFound;
    // Init takes no choice argument, so a second write has to set it.
    return db.WriteUserAssetVolIntRateDB(0, 0, domesticRate, kind, 0, choice) == kLdbOk ? kLdbOk : kLdbNotFound;
}

}  // namespace localdb
