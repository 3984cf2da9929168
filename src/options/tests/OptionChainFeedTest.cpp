// The chain's feeders from broadcasts as the host sends them: through the
// real decoder where it posts the chain, and otherwise converted by the
// decoder's own decoders and handed to the store as the decoder would.
#include <cmath>

#include "options/tests/OptionChainFixture.h"

namespace octest {
namespace {

// Adds a second way in beside the fixture's Broadcast: Direct hands a packet to the store with
// result rows the test chooses, which allows volatilities, lengths and segments to be set at will.
class FeedTest : public ChainTest {
public:
    // The packet converted in place by the decoder and posted as a result
    // record of its own with the given rows.
    void Direct(const Packet& host, int16_t segment, std::vector<CMWThrdHndResult> rows, size_t length = 0) {
        // The decoders convert the buffer in place, so they work on a pooled copy and the const
        // packet stays as sent.
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(host.bytes.data(), host.bytes.size());
        ASSERT_NE(node, nullptr);
        // The segment and length are decoder state, set before a decode method is called. The
        // length is the true size even when the test posts a shorter one, so a false length
        // reaches only the chain.
        decoder->m_nSegment = segment;
        decoder->m_nLength = host.bytes.size();
        std::vector<CMWThrdHndResult>* ignored = nullptr;
        // Read from the packet as sent, not from the copy that is about to be converted. A code
        // other than these three is posted unconverted.
        const int16_t code = mwtest::Host16(host.bytes, 10);
        if (code == 7201) decoder->Decode7201FO(node->buffer, ignored);
        if (code == 7202) decoder->Decode7202FO(node->buffer, ignored);
        // One code covers two layouts, and the segment decides between them: 1 is derivatives,
        // anything else here is cash.
        if (code == 7208) segment == 1 ? decoder->Decode7208FO(node->buffer, ignored)
                                       : decoder->Decode7208CM(node->buffer, ignored);
        // The message, its rows and the node are not freed here: ProcessBroadcast takes them over,
        // and the tests count the releases.
        auto* message = new MW_RESULT_MSG;
        message->results = new std::vector<CMWThrdHndResult>(std::move(rows));
        message->segment = segment;
        // A length of 0 stands for the real size, so this helper cannot post a length of zero.
        message->length = length ? length : host.bytes.size();
        chain->data.ProcessBroadcast(message, reinterpret_cast<LPARAM>(node));
    }
    // Market type 1 is the class that book types 1 and 2 map to. The volatilities are keyed by
    // option token, so one row can carry several.
    static CMWThrdHndResult Row(int32_t token, std::vector<std::pair<int32_t, double>> ivs = {}) {
        CMWThrdHndResult r;
        r.token = token;
        r.market_type = 1;
        for (auto [option, iv] : ivs) r.greeks[option].iv = iv;
        return r;
    }
};

TEST_F(FeedTest, ARoundRobinFillsItsEntriesAndTheFuturesRecordMovesOnlyThePrice) {
    ShowChain();
    // Each record gives token, buy quantity and price, sell quantity and price, last price and
    // open interest. Prices are scaled by 1e7, so 836500000 arrives as 83.65.
    Broadcast(Make7201({{kFutures, 0, 0, 0, 0, 836500000},
                        {kCall8350, 10, 4900000, 12, 5100000, 5000000, 1500},
                        {kPut8350, 3, 3900000, 4, 4100000, 4000000, 800},
                        {9999, 1, 1, 1, 1, 1, 1}}),
              1);
    ASSERT_EQ(chain->feeds.size(), 1u);
    const Feed& f = chain->feeds[0];
    EXPECT_EQ(f.kind, kOcFeedRoundRobin);
    EXPECT_EQ(f.ready, 1);
    EXPECT_EQ(f.futuresChanged, 1);
    EXPECT_DOUBLE_EQ(f.futuresPrice, 83.65);
    // Four records leave two entries: the futures goes into the futures price instead of the list,
    // and 9999 is dropped.
    ASSERT_EQ(f.roundRobin.count, 2);  // the unknown token has no result row
    const OC_ROUND_ROBIN_ENTRY& e = f.roundRobin.entries[0];
    EXPECT_EQ(e.token, kCall8350);
    EXPECT_EQ(e.present, 1);
    EXPECT_EQ(e.best_buy_quantity, 10);
    EXPECT_DOUBLE_EQ(e.best_buy_price, 0.49);
    EXPECT_EQ(e.best_sell_quantity, 12);
    EXPECT_DOUBLE_EQ(e.best_sell_price, 0.51);
    EXPECT_DOUBLE_EQ(e.last_traded_price, 0.5);
    EXPECT_EQ(e.open_interest, 1500);
    EXPECT_EQ(e.change, 0);
    EXPECT_EQ(g_Releases, 1);
}

TEST_F(FeedTest, TheRoundRobinTakesTheFirstVolatilityOfItsResultRow) {
    ShowChain();
    Direct(Make7201({{kCall8350, 1, 4900000, 1, 5100000, 5000000, 7}}), 1, {Row(kCall8350, {{kCall8350, 6.25}})});
    ASSERT_EQ(chain->data.GetRoundRobin().count, 1);
    EXPECT_DOUBLE_EQ(chain->data.GetRoundRobin().entries[0].implied_volatility, 6.25);
}

TEST_F(FeedTest, A7201OfTheFuturesAloneChangesOnlyTheFuturesPrice) {
    ShowChain();
    Direct(Make7201({{kFutures, 0, 0, 0, 0, 837000000}}), 1, {Row(kFutures)});
    // The futures has a result row here, so the empty list is not due to a missing one. A reader
    // must check the futures flag separately, because kind and readiness report nothing.
    EXPECT_EQ(chain->data.GetFeedKind(), kOcFeedNone);
    EXPECT_EQ(chain->data.IsDataReady(), 0);
    EXPECT_EQ(chain->data.HasFuturesPriceChanged(), 1);
    EXPECT_DOUBLE_EQ(chain->data.GetFuturesPrice(), 83.7);
    EXPECT_EQ(chain->data.GetRoundRobin().count, 0);
}

TEST_F(FeedTest, DerivativesDepthEntriesByBookTypeAndTheFuturesRecord) {
    InstallPricing();
    ShowChain('K');
    Broadcast(mwtest::Make7208FO({{kFutures, 2, 0, 900000000},  // book type 2: not a trade
                                  {kCall8350, 1, 120, 5000000, 10, 4900000, 12, 5100000, 4500000},
                                  {kPut8350, 2, 30, 4000000, 3, 3900000, 4, 4100000, 3000000}}),
              1);
    ASSERT_EQ(chain->feeds.size(), 1u);
    const Feed& f = chain->feeds[0];
    // The record's 900000000 would read as 90.00. With book type 2 it leaves both the price and
    // the flag at zero.
    EXPECT_EQ(f.futuresChanged, 0);
    EXPECT_DOUBLE_EQ(f.futuresPrice, 0);
    EXPECT_EQ(f.kind, kOcFeedDerivDepth);
    EXPECT_EQ(f.ready, 1);
    ASSERT_EQ(f.depth.count, 2);
    const OC_DEPTH_ENTRY& call = f.depth.entries[0];
    EXPECT_EQ(call.token, kCall8350);
    EXPECT_EQ(call.total_traded_quantity, 120);
    EXPECT_EQ(call.best_buy_quantity, 10);
    EXPECT_DOUBLE_EQ(call.best_buy_price, 0.49);
    EXPECT_EQ(call.best_sell_quantity, 12);
    EXPECT_DOUBLE_EQ(call.best_sell_price, 0.51);
    EXPECT_DOUBLE_EQ(call.last_traded_price, 0.5);
    // The last value of the record is the price that the change is measured from: 0.5 - 0.45 =
    // 0.05. The tolerance covers binary rounding of the difference.
    EXPECT_NEAR(call.change, 0.05, 1e-12);
    EXPECT_EQ(call.book_type, 1);
    EXPECT_EQ(call.book_class, 1);
    // Priced as the chain's fill prices the contract: the same volatility.
    OC_CONTRACT_VALUES filled;
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(kCall8350, &s), 0);
    CONTRACT_SELECTION request{};
    dbtest::Put(request.instrument_name, "OPTCUR");
    dbtest::Put(request.symbol, "USDINR");
    std::memcpy(request.expiry_date, expiryText.data(), expiryText.size());
    // The chain's own store does this read, so it uses the same model 'K' and the same rates as
    // the feed.
    ASSERT_EQ(chain->data.GetContractValues(&s, filled, request), 1);
    EXPECT_NEAR(call.implied_volatility, 4.62, 0.005);
    EXPECT_DOUBLE_EQ(call.implied_volatility, filled.implied_volatility);
    const OC_DEPTH_ENTRY& put = f.depth.entries[1];
    EXPECT_EQ(put.book_type, 2);
    // The put's record does carry a last price of 0.4 and a reference of 0.3, yet book type 2
    // suppresses both: -1 marks no price, and the change stays 0 instead of 0.1.
    EXPECT_EQ(put.last_traded_price, -1);
    EXPECT_EQ(put.change, 0);

    // A trade of the futures (book type 1) moves its price.
    Broadcast(mwtest::Make7208FO({{kFutures, 1, 0, 836500000}, {kCall8350, 1, 120, 5000000}}), 1);
    ASSERT_EQ(chain->feeds.size(), 2u);
    EXPECT_EQ(chain->feeds[1].futuresChanged, 1);
    EXPECT_DOUBLE_EQ(chain->feeds[1].futuresPrice, 83.65);
    EXPECT_EQ(g_Releases, 2);
}

TEST_F(FeedTest, OpenInterestOfTheNormalMarketOnlyAndEveryRecordOfAFullPacket) {
    ShowChain();
    Broadcast(Make7202({{kCall8350, 1, 1500}, {kPut8350, 2, 900}}), 1);
    ASSERT_EQ(chain->feeds.size(), 1u);
    // The put's record has market type 2 and is left out, so two records give one entry.
    ASSERT_EQ(chain->feeds[0].openInterest.count, 1);
    EXPECT_EQ(chain->feeds[0].kind, kOcFeedOpenInterest);
    EXPECT_EQ(chain->feeds[0].openInterest.entries[0].token, kCall8350);
    EXPECT_EQ(chain->feeds[0].openInterest.entries[0].open_interest, 1500);

    // A 1024-byte block carries 37 records: all are kept.
    std::vector<Oi7202> many;
    // With a 42-byte header and 26 bytes a record, 37 records take 1004 bytes and a 38th would
    // need 1030. Seven tokens repeat over the packet, so the count also shows that repeats are not
    // merged; the last record holds 100 + 36 = 136.
    for (int i = 0; i < 37; ++i) many.push_back({kCall8325 + i % 7, 1, 100 + i});
    Broadcast(Make7202(many), 1);
    ASSERT_EQ(chain->feeds.size(), 2u);
    const COCDataTickerFO& oi = chain->feeds[1].openInterest;
    ASSERT_EQ(oi.count, 37);
    EXPECT_EQ(oi.entries[36].open_interest, 136);

    // Only market type 2: nothing to apply.
    Broadcast(Make7202({{kCall8350, 2, 1500}}), 1);
    // A feed is still delivered when nothing applies, so a receiver must look at its kind and
    // readiness before using it.
    ASSERT_EQ(chain->feeds.size(), 3u);
    EXPECT_EQ(chain->feeds[2].kind, kOcFeedNone);
    EXPECT_EQ(chain->feeds[2].ready, 0);
    EXPECT_EQ(g_Releases, 3);
}

TEST_F(FeedTest, CashDepthOfTheUnderlyingCarriesTheDecodersVolatilities) {
    ShowChain();
    Direct(Make7208CM({{kAsset, 1, 832600000}}), 0, {Row(kAsset, {{kCall8350, 5.5}, {kPut8350, 5.75}})});
    EXPECT_EQ(chain->data.GetFeedKind(), kOcFeedCashDepth);
    EXPECT_EQ(chain->data.GetCashDepth().token, kAsset);
    // This feeder keeps the price as the scaled integer, 83.26 x 1e7, where the round robin and
    // derivatives depth entries hold it in currency units.
    EXPECT_EQ(chain->data.GetCashDepth().last_traded_price, 832600000);
    EXPECT_EQ(chain->data.GetCashDepth().implied_volatilities,
              (std::map<int32_t, double>{{kCall8350, 5.5}, {kPut8350, 5.75}}));

    // Another token only: the feeder stays empty.
    Direct(Make7208CM({{7, 1, 832600000}}), 0, {Row(7, {{kCall8350, 5.5}})});
    EXPECT_EQ(chain->data.GetFeedKind(), kOcFeedNone);
    // The token was kAsset after the first packet. Its return to 0 shows that each broadcast
    // starts from a cleared feeder.
    EXPECT_EQ(chain->data.GetCashDepth().token, 0);
    EXPECT_TRUE(chain->data.GetCashDepth().implied_volatilities.empty());
    EXPECT_EQ(g_Releases, 2);
}

// Outside input: what arrived is all that is read, and everything is
// released once whatever the packet.
TEST_F(FeedTest, ShortLyingOrAbsentPacketsLeaveNothingAndAreReleasedOnce) {
    ShowChain();
    // A count of 5 over two records: the two are read, nothing past them.
    Direct(Make7202({{kCall8350, 1, 10}, {kPut8350, 1, 20}}, 5), 1, {});
    // The result rows are empty here and both records are still taken: open interest does not
    // depend on them, unlike the round robin at the end of this test.
    EXPECT_EQ(chain->data.GetOpenInterest().count, 2);
    // The decoder's length says less arrived than the count names.
    Direct(Make7202({{kCall8350, 1, 10}, {kPut8350, 1, 20}}), 1, {}, 42 + 26);
    // 42 + 26 = 68 bytes cover the header and one record, so the second is not read although its
    // bytes are in the buffer.
    EXPECT_EQ(chain->data.GetOpenInterest().count, 1);
    // Shorter than a header, and an unknown length.
    Direct(Make7202({{kCall8350, 1, 10}}), 1, {}, 30);
    EXPECT_EQ(chain->data.GetFeedKind(), kOcFeedNone);
    EXPECT_EQ(chain->data.IsDataReady(), 0);
    // A code the chain does not take, a missing record, a missing packet.
    Direct(Make7201({{kCall8350}}), 0, {Row(kCall8350)});
    // Code 7201 is taken on segment 1 but not on segment 0, even with a matching result row.
    EXPECT_EQ(chain->data.GetFeedKind(), kOcFeedNone);
    const int before = g_Releases;
    // With no record there is still a packet to release; the next call is the reverse, a record
    // without a packet. Each adds one to the count.
    chain->data.ProcessBroadcast(nullptr, reinterpret_cast<LPARAM>(session.GetUtility().CopyToPooledBuffer("x", 1)));
    auto* empty = new MW_RESULT_MSG;
    chain->data.ProcessBroadcast(empty, 0);
    EXPECT_EQ(chain->data.GetFeedKind(), kOcFeedNone);
    EXPECT_EQ(g_Releases, before + 2);
    // A round robin without result rows appends nothing.
    auto* noRows = new MW_RESULT_MSG;
    const Packet p = Make7201({{kCall8350, 1, 1, 1, 1, 1, 1}});
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.bytes.data(), p.bytes.size());
    noRows->segment = 1;
    noRows->length = p.bytes.size();
    chain->data.ProcessBroadcast(noRows, reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(chain->data.GetRoundRobin().count, 0);
    // Four packets through Direct, the two half-empty calls and this one make 4 + 2 + 1 = 7.
    EXPECT_EQ(g_Releases, 7);
}

TEST(ChainBookClass, ByBookType) {
    // Book types 1 and 2 share class 1, while 5, 6 and 7 have a class each. Any other value tried,
    // negative included, gives 0.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {5, 2}, {6, 3}, {7, 4}, {3, 0}, {0, 0}, {-1, 0}};
    for (auto [book, bookClass] : cases) EXPECT_EQ(COptionChainData::GetBookClass(book), bookClass) << book;
}

TEST(ChainResultEntry, FirstOfTokenAndClass) {
    std::vector<CMWThrdHndResult> rows(3);
    rows[0].token = 5, rows[0].market_type = 2;
    rows[1].token = 5, rows[1].market_type = 1;
    rows[2].token = 5, rows[2].market_type = 1;
    // Row 0 has the token but market type 2, so it is passed over. Rows 1 and 2 both match and the
    // lower index wins. An unknown token and a null list both give -1, which is not a valid index
    // and must be checked before use.
    EXPECT_EQ(COptionChainData::FindResultEntry(5, 1, &rows), 1);
    EXPECT_EQ(COptionChainData::FindResultEntry(6, 1, &rows), -1);
    EXPECT_EQ(COptionChainData::FindResultEntry(5, 1, nullptr), -1);
}

}  // namespace
}  // namespace octest
