// The one rule for the effective pricing values, over the rows the settings
// dialog and the logon write and the asset records as the logon stores them;
// the dialog's store of one asset's values; the replacing cost write.
#include <gtest/gtest.h>

#include <string>

#include "localdb/VolIntRates.h"
#include "localdb/tests/LdbTestDb.h"

namespace {

constexpr int32_t kAsset = 7;
constexpr char kMissing = '-';

class VolIntRatesTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
    }
    // Every record of a type removed, one transaction each.
    void Clear(int16_t market, int32_t type, size_t size) {
        LDB_DB_CONTEXT* c = db_.GetDbContext(market);
        CRDMAppDatabase& e = db_.Engine();
        std::string record(size, '\0');
        for (;;) {
            ASSERT_EQ(e.TrBegin(c), 0);
            ASSERT_EQ(e.RecLock(type, c->dbn, "w", c), 0);
            const bool any = e.RecFirstRead(type, c->dbn, record.data(), c) == 0;
            if (any) {
                ASSERT_EQ(e.Delete(c->dbn, c), 0);
            }
            ASSERT_EQ(e.TrEnd(c), 0);
            if (!any) return;
        }
    }
    void Row(char kind, char choice, int32_t token = 0, int32_t volatility = 0, int32_t foreign = 0,
             int32_t domestic = 0) {
        if (choice == kMissing) return;
        ldb_assetvolforintrate_info r{};
        r.kind = kind;
        r.choice = choice;
        r.asset_token = token;
        r.custom_volatility = volatility;
        r.custom_foreign_rate = foreign;
        r.custom_domestic_rate = domestic;
        ASSERT_EQ(Add(1, REC_USR_ASSETVOLFORINTRATE, r), 0);
    }
    // The fields as the logon's asset download fills them: the asset's
    // foreign rate at offset 60, the market's domestic rate at offset 64 of
    // token -1; the other field of each holds a value no reader may take.
    void Asset(int32_t token, int32_t volatility, int32_t at60, int32_t at64) {
        ldb_asset_info a{};
        a.asset_token = token;
        a.volatility = volatility;
        a.domestic_interest_rate = at60;
        a.foreign_interest_rate = at64;
        dbtest::Put(a.asset_name, token == localdb::kDomesticRateAsset ? "" : "USDINR");
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    }
};

TEST_F(VolIntRatesTest, TheOneRuleForVolatilityAndRates) {
    struct Case {
        char volatility, foreign, domestic;  // the choices of rows '2', '5', '3' ('-': no row)
        bool assetRow, domesticAsset;        // the asset's row '4', the record of token -1
        int32_t wantVolatility, wantForeign, wantDomestic;
    };
    const Case cases[] = {
        {'E', 'E', 'E', true, true, 65000, 400, 700},
        {'U', 'U', 'U', true, true, 90000, 310, 525},
        {'-', '-', '-', true, true, 65000, 400, 700},
        {'U', 'U', 'U', false, true, 0, 0, 525},
        {'E', 'E', 'E', false, false, 65000, 400, 0},
        {'-', '-', '-', false, false, 65000, 400, 0},
        {'U', 'E', '-', true, true, 90000, 400, 700},
        {'E', 'U', 'U', false, false, 65000, 0, 525},
        {'-', 'U', 'E', true, false, 65000, 310, 0},
        {'U', '-', 'U', false, true, 0, 400, 525},
        {'-', 'E', 'U', true, false, 65000, 400, 525},
        {'U', 'U', 'E', true, false, 90000, 310, 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::string{c.volatility, c.foreign, c.domestic} + (c.assetRow ? " row" : " no row") +
                                 (c.domesticAsset ? " -1" : " no -1");
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Clear(1, REC_USR_ASSETVOLFORINTRATE, sizeof(ldb_assetvolforintrate_info)));
        ASSERT_NO_FATAL_FAILURE(Clear(-1, REC_COM_ASSET, sizeof(ldb_asset_info)));
        Asset(kAsset, 65000, 400, 999);
        if (c.domesticAsset) Asset(localdb::kDomesticRateAsset, 0, 111, 700);
        Row(kVolRowVolatility, c.volatility);
        Row(kVolRowForeignRate, c.foreign);
        Row(kVolRowDomesticRate, c.domestic, 0, 0, 0, 525);
        if (c.assetRow) Row(kVolRowAsset, kChoiceBlank, kAsset, 90000, 310);
        EXPECT_EQ(localdb::EffectiveVolatility(db_, kAsset), c.wantVolatility);
        EXPECT_EQ(localdb::EffectiveForeignRate(db_, kAsset), c.wantForeign);
        EXPECT_EQ(localdb::EffectiveDomesticRate(db_), c.wantDomestic);
        // The copy a reader keeps holds the same foreign rate.
        const std::map<int32_t, int32_t> copy = localdb::EffectiveForeignRates(db_);
        EXPECT_EQ(copy.count(kAsset) ? copy.at(kAsset) : 0, c.wantForeign);
        EXPECT_EQ(copy.count(localdb::kDomesticRateAsset), 0u);
    }
}

TEST_F(VolIntRatesTest, ThePricingModelLetter) {
    const std::pair<char, char> cases[] = {{'B', 'B'}, {'G', 'G'}, {'K', 'K'}, {'X', 'K'}, {' ', 'K'}, {kMissing, 'K'}};
    for (const auto& [stored, model] : cases) {
        ASSERT_NO_FATAL_FAILURE(Clear(1, REC_USR_ASSETVOLFORINTRATE, sizeof(ldb_assetvolforintrate_info)));
        Row(kVolRowModel, stored);
        EXPECT_EQ(localdb::EffectivePricingModel(db_), model) << stored;
    }
}

TEST_F(VolIntRatesTest, AnAssetsValuesAreRewrittenOrTheirRowMade) {
    ASSERT_EQ(db_.InitAssetVolIntRateDB(65000, 400, 0, kVolRowAsset, kAsset), 0);
    EXPECT_EQ(localdb::StoreAssetCustomValues(db_, kAsset, 123456, 650), 0);
    ldb_assetvolforintrate_info row = localdb::ReadVolIntRateRow(db_, kVolRowAsset, kAsset);
    EXPECT_EQ(row.custom_volatility, 123456);
    EXPECT_EQ(row.custom_foreign_rate, 650);
    EXPECT_EQ(row.choice, kChoiceBlank);
    // An asset without a row gets one with the typed values.
    EXPECT_EQ(localdb::StoreAssetCustomValues(db_, 8, 75000, 325), 0);
    row = localdb::ReadVolIntRateRow(db_, kVolRowAsset, 8);
    EXPECT_EQ(row.kind, kVolRowAsset);
    EXPECT_EQ(row.asset_token, 8);
    EXPECT_EQ(row.custom_volatility, 75000);
    EXPECT_EQ(row.custom_foreign_rate, 325);
    // A refused lock stores nothing and says so.
    {
        ldbtest::LockHolder holder(db_, REC_USR_ASSETVOLFORINTRATE);
        platform::dbengine::SetLockWaitMs(20);
        EXPECT_NE(localdb::StoreAssetCustomValues(db_, kAsset, 1, 1), 0);
        EXPECT_NE(localdb::StoreAssetCustomValues(db_, 9, 1, 1), 0);
        platform::dbengine::SetLockWaitMs(10000);
    }
    EXPECT_EQ(localdb::ReadVolIntRateRow(db_, kVolRowAsset, kAsset).custom_volatility, 123456);
    EXPECT_EQ(localdb::ReadVolIntRateRow(db_, kVolRowAsset, 9).asset_token, 0);
}

TEST_F(VolIntRatesTest, CostsAreReplacedTogether) {
    auto cost = [](const char* name, double stt) {
        ldb_transaction_cost_inst r{};
        dbtest::Put(r.instrument_name, name);
        r.rates[0][0] = stt;
        return r;
    };
    ASSERT_EQ(db_.AddTransactionCostToDB(cost("FUTCUR", 0.1), 1), 0);
    EXPECT_EQ(db_.ReplaceTransactionCosts({cost("FUTCUR", 0.2), cost("FUTIRT", 0.3)}, 1), 0);
    for (const auto& [name, stt] : {std::pair{"FUTCUR", 0.2}, std::pair{"FUTIRT", 0.3}}) {
        ldb_transaction_cost_inst r = cost(name, 0);
        ASSERT_EQ(db_.ReadTransactionCostFromDB(r, 1), 0) << name;
        EXPECT_EQ(r.rates[0][0], stt) << name;
    }
    {
        ldbtest::LockHolder holder(db_, REC_USR_TRANSACTION_COST);
        platform::dbengine::SetLockWaitMs(20);
        EXPECT_EQ(db_.ReplaceTransactionCosts({cost("FUTCUR", 0.5)}, 1), -3);
        platform::dbengine::SetLockWaitMs(10000);
    }
    ldb_transaction_cost_inst r = cost("FUTCUR", 0);
    ASSERT_EQ(db_.ReadTransactionCostFromDB(r, 1), 0);
    EXPECT_EQ(r.rates[0][0], 0.2);
}

}  // namespace
