// Market information, day tables, asset broadcasts and the watch records
// refreshed from trade broadcasts.
#include <gtest/gtest.h>

#include <cstring>

#include "localdb/tests/LdbTestDb.h"

namespace {

// Packs a book key: the auction number in the upper 16 bits, the book type in the lower 16.
// Book(7, 12) is 12 * 65536 + 7 = 786439. The step through uint16_t keeps a negative type from
// spreading its sign bits over the auction half.
int32_t Book(int16_t type, int16_t auction) { return int32_t((uint32_t(uint16_t(auction)) << 16) | uint16_t(type)); }

class MarketDataTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
    }
    // Fills both depth blocks, the price depth with ltp - 1 and the order depth with 7, so a test
    // can tell from the stored record which block an update took and from which broadcast.
    static ldb_market_info Bcast(int32_t ltp, int16_t status) {
        ldb_market_info m{};
        m.last_traded_price = ltp;
        m.trading_status = status;
        m.volume_traded = 10;
        m.close_price = 90;
        m.price_depth[0].price = ltp - 1;
        m.price_depth[0].quantity = 5;
        m.order_depth[0].entry[0] = 7;
        m.update_time = 1234;
        m.last_trade_quantity = 3;
        m.high_price = 120;
        m.low_price = 80;
        return m;
    }
};

// One record is written by two kinds of update. UpdateMktInfo takes over the price depth and
// leaves the order depth alone; UpdateMktInfoOnMBOUpdt does the reverse, and both set the last
// traded price.
TEST_F(MarketDataTest, FullAndOrderUpdatesKeepEachOthersBlocks) {
    ldb_market_info first = Bcast(100, 2);
    ASSERT_EQ(db_.UpdateMktInfo(1001, 1, &first), 0);
    ldb_market_info later = Bcast(110, 5);
    ASSERT_EQ(db_.UpdateMktInfo(1001, 1, &later, 1), 0);
    ldb_market_info m{};
    ASSERT_EQ(db_.GetMarketInfoByToken(1001, 1, &m), 0);
    EXPECT_EQ(m.last_traded_price, 110);
    EXPECT_EQ(m.trading_status, 2);  // stored when added, kept afterwards
    EXPECT_EQ(m.blank, ' ');
    EXPECT_EQ(m.order_depth[0].entry[0], 0);  // a full update leaves the order depth

    // Both depth blocks carry marks: the 9 in entry 5 must arrive, while the price 12345 must not
    // replace the 109 stored by the full update at 110.
    ldb_market_info mbo = Bcast(999, 1);
    mbo.order_depth[5].entry[0] = 9;
    mbo.price_depth[0].price = 12345;
    ASSERT_EQ(db_.UpdateMktInfoOnMBOUpdt(1001, 1, &mbo), 0);
    ASSERT_EQ(db_.GetMarketInfoByToken(1001, 1, &m), 0);
    EXPECT_EQ(m.order_depth[0].entry[0], 7);
    EXPECT_EQ(m.order_depth[5].entry[0], 9);
    EXPECT_EQ(m.price_depth[0].price, 109);  // the market-by-price block stays
    EXPECT_EQ(m.update_time, 1234);
    MBP_INFO_FO mbp{};
    EXPECT_EQ(db_.GetMBPInfoFO(1001, 1, &mbp), 0);
    // The last traded price is shared: the order update's 999 has replaced 110, though the depth
    // beside it is still from the full update.
    EXPECT_EQ(mbp.last_traded_price, 999);
    int32_t price;
    memcpy(&price, mbp.depth[0].price, 4);
    EXPECT_EQ(price, 109);
    EXPECT_EQ(db_.GetMBPInfoFO(1001, 2, &mbp), -2);
    ldb_market_info best{};
    EXPECT_EQ(db_.GetBestTraderid(1001, 1, &best), 0);
    EXPECT_EQ(best.order_depth[0].entry[0], 7);
    EXPECT_EQ(best.order_depth[5].entry[0], 9);
}

TEST_F(MarketDataTest, AuctionNumbersCountOnlyForTheAuctionBook) {
    ldb_market_info a = Bcast(100, 1), b = Bcast(200, 1), n = Bcast(300, 1);
    // Auction 55 is dropped because type 1 is not the auction book, so this record is stored under
    // auction 0. Type 7 with 12 and with 13 stays two separate records.
    ASSERT_EQ(db_.UpdateMktInfo(1001, Book(1, 55), &n), 0);
    ASSERT_EQ(db_.UpdateMktInfo(1001, Book(7, 12), &a), 0);
    ASSERT_EQ(db_.UpdateMktInfo(1001, Book(7, 13), &b), 0);
    ldb_market_info m{};
    ASSERT_EQ(db_.GetMarketInfoByToken(1001, Book(7, 12), &m), 0);
    EXPECT_EQ(m.last_traded_price, 100);
    EXPECT_EQ(m.auction_number, 12);
    ASSERT_EQ(db_.LoadMarketInfo(1001, Book(1, 9), &m), 0);  // any high half: auction 0
    EXPECT_EQ(m.last_traded_price, 300);
    EXPECT_EQ(m.auction_number, 0);
    EXPECT_EQ(db_.GetMarketInfoByToken(1001, Book(7, 14), &m), -2);
    int32_t price = 0;
    // The type 1 record precedes both type 7 ones among the token's records, hence 300 rather than
    // 100 or 200.
    EXPECT_EQ(db_.GetLastTradedPrice(1001, &price), 0);
    EXPECT_EQ(price, 300);  // the token's first record on its key
    // A token without records answers 1 here, where GetMarketInfoByToken answers -2.
    EXPECT_EQ(db_.GetMarketInfo(4242, &m), 1);

    std::vector<std::unique_ptr<ldb_market_info>> list;
    // The flag 1 limits the list to the given tokens, so no tokens means an empty list and not
    // every record; with 0 all three records come back.
    EXPECT_EQ(db_.ReadMarketInfoList(list, {}, 1), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(db_.ReadMarketInfoList(list, {}, 0), 0);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(MarketDataTest, AuctionMessageFindsTheContractBySymbol) {
    ldb_security_info s{};
    s.token = 1001;
    ldbtest::SetText(s.symbol, "ONLYONE");
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
    for (int32_t t : {1002, 1003}) {
        s.token = t;
        ldbtest::SetText(s.symbol, "TWICE");
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
    }
    ldb_market_info a = Bcast(100, 1);
    // The auction message changes existing records only, so each contract gets one for auction 4
    // first.
    for (int32_t t : {1001, 1002, 1003}) ASSERT_EQ(db_.UpdateMktInfo(t, Book(7, 4), &a), 0);
    EXPECT_EQ(db_.UpdateMktInfoOnAuctionMsg("ONLYONE   ", 4, 'S'), 0);
    // Two contracts share the symbol, so it names neither one: the answer is -2 and, as the loop
    // at the end shows, both records stay as they were.
    EXPECT_EQ(db_.UpdateMktInfoOnAuctionMsg("TWICE", 4, 'B'), -2);
    EXPECT_EQ(db_.UpdateMktInfoOnAuctionMsg("NOBODY", 4, 'B'), -2);
    EXPECT_EQ(db_.UpdateMktInfoOnAuctionMsg("ONLYONE", 5, 'B'), -2);  // no record of that auction
    ldb_market_info m{};
    ASSERT_EQ(db_.GetMarketInfoByToken(1001, Book(7, 4), &m), 0);
    EXPECT_EQ(m.initiator_type, 'S');
    for (int32_t t : {1002, 1003}) {
        ASSERT_EQ(db_.GetMarketInfoByToken(t, Book(7, 4), &m), 0);
        EXPECT_EQ(m.initiator_type, 0);
    }
}

TEST_F(MarketDataTest, DayTablesAreEmptiedOncePerDatabase) {
    ldb_indexvalue_info v{};
    ldbtest::SetText(v.index_name, "IDX");
    ASSERT_EQ(Add(-1, REC_COM_INDEXVALUE, v), 0);
    ldb_market_info m = Bcast(1, 1);
    ASSERT_EQ(db_.UpdateMktInfo(1001, 1, &m), 0);
    EXPECT_EQ(db_.InitialiseDayTables(), 0);
    EXPECT_EQ(Count(-1, REC_COM_INDEXVALUE, sizeof v), 0u);  // file 11
    // A row added after the emptying must survive the second call, or a repeated start would wipe
    // data received since.
    ASSERT_EQ(Add(-1, REC_COM_INDEXVALUE, v), 0);
    EXPECT_EQ(db_.InitialiseDayTables(), 0);
    EXPECT_EQ(Count(-1, REC_COM_INDEXVALUE, sizeof v), 1u);
    EXPECT_EQ(Count(-1, REC_COM_MARKET, sizeof m), 1u);  // not a day table
}

// The master file's asset line brings a bond's maturity and coupon (flag 1);
// the logon's asset download after it (flag 0) has no such columns and must
// not wipe them, or the interest-rate futures lose their bond.
TEST_F(MarketDataTest, AnAssetDownloadKeepsTheMastersInterestRateFields) {
    ASSET_INIT_SOURCE master{};
    master.asset.asset_token = 6;
    ldbtest::SetText(master.asset.asset_name, "GS2033");
    master.asset.interest_rate_date = 1735689600;
    master.asset.interest_rate_value = 726;
    master.has_interest_rate = 1;
    ASSERT_EQ(db_.InitialiseAssetDB(master), 0);
    ASSET_INIT_SOURCE download{};
    download.asset.asset_token = 6;
    ldbtest::SetText(download.asset.asset_name, "GS2033");
    download.asset.price_precision = 4;
    download.asset.interest_rate_date = 5;  // not present: the flag is 0
    ASSERT_EQ(db_.InitialiseAssetDB(download), 0);
    ldb_asset_info a{};
    ASSERT_EQ(db_.GetAssetInfoFromDB(6, &a), 0);
    EXPECT_EQ(static_cast<int32_t>(a.interest_rate_date), 1735689600);
    EXPECT_DOUBLE_EQ(static_cast<double>(a.interest_rate_value), 726.0);
    EXPECT_EQ(static_cast<int16_t>(a.price_precision), 4);
    // A new asset without the flag starts without them.
    download.asset.asset_token = 7;
    // The source still holds the date 5 from above; the stored 0 shows that the flag decides and
    // not the value.
    ASSERT_EQ(db_.InitialiseAssetDB(download), 0);
    ASSERT_EQ(db_.GetAssetInfoFromDB(7, &a), 0);
    EXPECT_EQ(static_cast<int32_t>(a.interest_rate_date), 0);
}

TEST_F(MarketDataTest, AssetBroadcastsChangeOnlyTheirOwnFields) {
    ASSET_INIT_SOURCE src{};
    src.asset.asset_token = 3;
    ldbtest::SetText(src.asset.asset_name, "ASSET3");
    src.asset.update_time = 77;
    src.asset.price_precision = 4;
    src.asset.price_multiplier = 1000;
    src.asset.volatility = 11;
    src.asset.deal_price = 999;  // never taken from the master
    ASSERT_EQ(db_.InitialiseAssetDB(src), 0);
    // One source serves all three broadcasts, and fields that a call must not take hold wrong
    // values when it runs: the bid 1 and volatility 99 for the first call, the deal price 1 for
    // the later ones.
    ldb_asset_info b{};
    b.asset_token = 3;
    b.deal_price = 500;
    b.bid_price = 1;
    b.volatility = 99;
    EXPECT_EQ(db_.WriteDealPriceFromAssetBcast(b), 0);
    b.bid_price = 490;
    b.ask_price = 510;
    b.deal_price = 1;
    EXPECT_EQ(db_.WriteBidAskPriceFromOTCMBP(b), 0);
    b.volatility = 25;
    b.domestic_interest_rate = 7;
    b.foreign_interest_rate = 3;
    EXPECT_EQ(db_.UpdtAssetDBOnVolDomForIntRateBcast(b), 0);
    ldb_asset_info a{};
    ASSERT_EQ(db_.GetAssetInfoFromDB(3, &a), 0);
    EXPECT_EQ(a.deal_price, 500);
    EXPECT_EQ(a.bid_price, 490);
    EXPECT_EQ(a.ask_price, 510);
    EXPECT_EQ(a.volatility, 25);
    EXPECT_EQ(a.domestic_interest_rate, 7);
    EXPECT_EQ(a.update_time, 77);
    EXPECT_EQ(a.price_multiplier, 1000);
    EXPECT_STREQ(a.asset_name, "ASSET3");
    // For an unknown token the deal price call answers 1 and the volatility call 0, yet neither
    // adds a record: the count stays 1.
    b.asset_token = 8;
    EXPECT_EQ(db_.WriteDealPriceFromAssetBcast(b), 1);  // unknown token: nothing written
    EXPECT_EQ(db_.UpdtAssetDBOnVolDomForIntRateBcast(b), 0);
    EXPECT_EQ(Count(-1, REC_COM_ASSET, sizeof a), 1u);

    // The market-wide record (token -1) is read by name but left out of lists.
    src.asset.asset_token = -1;
    ldbtest::SetText(src.asset.asset_name, "MARKET");
    ASSERT_EQ(db_.InitialiseAssetDB(src), 0);
    EXPECT_EQ(db_.GetAssetByName("MARKET", &a), 0);
    std::vector<ldb_asset_info> all;
    EXPECT_EQ(db_.GetAllAssetsByToken(all), 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].asset_token, 3);
    // The snapshot reads: by the listed tokens (unknown ones left out), or
    // every record, the market-wide one too, in asset-token order.
    std::vector<std::unique_ptr<ldb_asset_info>> snap;
    EXPECT_EQ(db_.GetAssetsByTokens(snap, {3, 42}, 1), 0);
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap[0]->volatility, 25);
    snap.clear();
    EXPECT_EQ(db_.GetAssetsByTokens(snap, {}, 0), 0);
    ASSERT_EQ(snap.size(), 2u);
    EXPECT_EQ(snap[0]->asset_token, -1);
    EXPECT_EQ(snap[1]->asset_token, 3);
    // Names with their price precision, the market-wide record left out.
    std::map<int32_t, ASSETNAMEPRECISION> names;
    int32_t n = 0;
    EXPECT_EQ(db_.GetAllAssetRecords(names, &n), 0);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(names.count(3), 1u);
    EXPECT_EQ(names[3].asset_name, "ASSET3");
    EXPECT_EQ(names[3].price_precision, 4);
}

TEST_F(MarketDataTest, AssetSnapshotOfAnEmptyTable) {
    std::vector<std::unique_ptr<ldb_asset_info>> snap;
    // An empty table is reported as -2 only when every record is wanted; a token list that matches
    // nothing is a normal empty result.
    EXPECT_EQ(db_.GetAssetsByTokens(snap, {}, 0), -2);
    EXPECT_EQ(db_.GetAssetsByTokens(snap, {3}, 1), 0);
    EXPECT_TRUE(snap.empty());
    std::map<int32_t, ASSETNAMEPRECISION> names;
    EXPECT_EQ(db_.GetAllAssetRecords(names, nullptr), -2);
}

// Needs both databases: watch records live in the user's, and the broadcast update adds fields
// from the market information in the common one.
class WatchTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
    }
    // Index i of row_numbers_48 lies at offset 48 + 4 * i, and row_numbers_92 counts from 92 in
    // the same way. The row fills one field the update takes over and one it has to ignore.
    static ldb_watch_record Row(int32_t token, int16_t type, int32_t ltp) {
        ldb_watch_record r{};
        r.token = token;
        r.entry_type = type;
        ldbtest::SetText(r.symbol, "SYM");
        r.row_numbers_48[4] = ltp;  // offset 64
        r.row_numbers_48[2] = 555;  // offset 56, never taken from the row
        r.value = 42;
        return r;
    }
};

TEST_F(WatchTest, PlaceholderTakesTheFirstNewTokenOnly) {
    // The placeholder is stored as token 0 with type -1, and its names are filled with asterisks.
    // The first write for a token without a record turns it into that token's record.
    ASSERT_EQ(db_.AddWatchRecordPlaceholder(1), 0);
    ldb_watch_record p{};
    ASSERT_EQ(db_.GetWatchRecord(0, -1, 0, &p, 1), 0);
    EXPECT_STREQ(p.instrument_name, "******");
    EXPECT_STREQ(p.symbol, "**********");

    ldb_market_info m{};
    m.last_traded_price = 1000;
    m.close_price = 900;
    m.last_trade_quantity = 4;
    m.volume_traded = 40;
    // Has to exist before the broadcast: trade quantity, volume and close price for the watch
    // record come from here, not from the row.
    ASSERT_EQ(db_.UpdateMktInfo(1001, 1, &m), 0);

    // 77 marks an untouched result, since a successful update sets 0.
    int16_t result = 77;
    ldb_watch_record row = Row(1001, 1, 1100);
    EXPECT_EQ(db_.UpdateWatchRecordOnBcast(1001, 1, 0, &row, &result, 1), 0);
    EXPECT_EQ(result, 0);
    ldb_watch_record w{};
    ASSERT_EQ(db_.GetWatchRecord(1001, 1, 0, &w, 1), 0);
    EXPECT_EQ(db_.GetWatchRecord(0, -1, 0, &w, 1), -2);  // the placeholder became the token's record
    // w was handed to the failed read just before, so it is read again before its fields are
    // checked.
    ASSERT_EQ(db_.GetWatchRecord(1001, 1, 0, &w, 1), 0);
    EXPECT_STREQ(w.symbol, "SYM");
    EXPECT_EQ(w.row_numbers_48[4], 1100);
    EXPECT_EQ(w.row_numbers_48[2], 0);     // offset 56 keeps the stored value
    EXPECT_EQ(w.row_numbers_48[7], 4);     // 76: last trade quantity
    EXPECT_EQ(w.row_numbers_48[8], 40);    // 80: volume
    // The row's 1100 less the close 900; the market record's own price 1000 would give 100.
    EXPECT_EQ(w.row_numbers_92[3], 200);   // 104: price less the close
    EXPECT_EQ(w.value, 0);                 // book type 1 stores 0 at 160

    // Another new token finds no placeholder: nothing changes.
    result = 77;
    ldb_watch_record other = Row(1002, 1, 5);
    // With nothing to update the call answers what result held on entry, so a caller has to set it
    // beforehand.
    EXPECT_EQ(db_.UpdateWatchRecordOnBcast(1002, 1, 0, &other, &result, 1), 77);
    EXPECT_EQ(db_.GetWatchRecord(1002, 1, 0, &w, 1), -2);
}

TEST_F(WatchTest, BroadcastWithoutMarketInformationKeepsThoseFields) {
    ldb_watch_record stored = Row(1001, 5, 10);
    stored.row_numbers_48[7] = 31;
    stored.row_numbers_92[1] = 32;
    stored.value = 42;
    // The create flag is needed because this test adds no placeholder. No market information
    // exists for the token either, so the later broadcast has none to copy and 31 and 32 stay.
    ASSERT_EQ(db_.WriteWatchRecord(1001, 5, 42, &stored, 1, 1), 0);
    int16_t result = 9;
    ldb_watch_record row = Row(1001, 5, 20);
    EXPECT_EQ(db_.UpdateWatchRecordOnBcast(1001, 5, 42, &row, &result, 1), 0);
    ldb_watch_record w{};
    ASSERT_EQ(db_.GetWatchRecord(1001, 5, 42, &w, 1), 0);
    EXPECT_EQ(w.row_numbers_48[4], 20);
    EXPECT_EQ(w.row_numbers_48[7], 31);
    EXPECT_EQ(w.row_numbers_92[1], 32);
    EXPECT_EQ(w.value, 42);  // book type 5 keeps the row's value at 160
}

TEST_F(WatchTest, WritesTakeOverThePlaceholderThenNeedTheCreateFlag) {
    ASSERT_EQ(db_.AddWatchRecordPlaceholder(1), 0);
    ldb_watch_record a = Row(1001, 1, 1), b = Row(1002, 1, 2);
    EXPECT_EQ(db_.WriteWatchRecord(1001, 1, 0, &a, 1, 0), 0);
    EXPECT_EQ(db_.WriteWatchRecord(1002, 1, 0, &b, 1, 0), 1);  // no placeholder left, no create flag
    // A null record pointer asks only whether the record exists.
    EXPECT_EQ(db_.GetWatchRecord(1002, 1, 0, nullptr, 1), -2);
    EXPECT_EQ(db_.WriteWatchRecord(1002, 1, 0, &b, 1, 1), 0);
    EXPECT_EQ(db_.GetWatchRecord(1002, 1, 0, nullptr, 1), 0);

    ldb_watch_composition e{};
    e.watch_number = 2;
    e.token = 1001;
    e.entry_type = 7;
    e.first_value = 5;
    e.second_value = 6;
    for (int16_t i = 0; i < 5; ++i) {
        e.entry_number = i;
        ASSERT_EQ(db_.WriteWatchComposition(&e, 1, 0), 0);
    }
    // e still has entry number 4, so this is a second write of the same entry and is refused with
    // -5.
    EXPECT_EQ(db_.WriteWatchComposition(&e, 1, 0), -5);
    std::vector<ldb_watch_composition> three;
    EXPECT_EQ(db_.ReadWatchComposition(2, three, 1, 3), 0);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].entry_number, 2);
    EXPECT_EQ(three[0].second_value, 0);  // type 7 reads back without its second value
    ldb_watch_composition one{};
    // The second value is hidden by the list read only; the single read still returns the stored
    // 6.
    EXPECT_EQ(db_.GetWatchComposition(2, 4, &one, 1), 0);
    EXPECT_EQ(one.second_value, 6);
}

}  // namespace
