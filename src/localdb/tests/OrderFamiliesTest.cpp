// Spread and auction order versions, give-up claims, exercise requests, SUOQL
// records, the sequence records and the contract-wide price update.
#include <gtest/gtest.h>

#include <cstring>

#include "localdb/tests/OrderTestDb.h"

using namespace ordertest;

namespace {

class OrderFamiliesTest : public OrderDbTest {};

// Makes a current version of a spread between expiries 100 and 200, owned by a client account. The
// tests change single fields to get the other cases.
ldb_spd_order_info Spread(double no, int16_t activity, int16_t kind = 1) {
    ldb_spd_order_info r{};
    r.activity = activity;
    r.current_flag = 1;
    r.order_number = no;
    r.order_kind = kind;
    Put(r.leg1_instrument, "FUTCUR");
    Put(r.leg1_symbol, "USDINR");
    r.leg1_expiry = 100;
    Put(r.leg2_instrument, "FUTCUR");
    Put(r.leg2_symbol, "USDINR");
    r.leg2_expiry = 200;
    r.leg2.buy_sell = 2;
    Put(r.account_number, "ACC1");
    Put(r.broker_id, "MEMB1");
    return r;
}

TEST_F(OrderFamiliesTest, SpreadVersionsAndLists) {
    ldb_spd_order_info a = Spread(10, 1);
    ldb_spd_order_info own = Spread(11, 1);
    Put(own.account_number, "MEMB1");  // the member's own account
    ldb_spd_order_info twoLeg = Spread(12, 1, 2);
    for (auto* r : {&a, &own, &twoLeg}) ASSERT_EQ(db_.AddSpdOrdConOutLDB(r, 1), 0);

    // A modification: read (flag 0), supersede (flag 0), add.
    ASSERT_EQ(db_.BeginTransaction(1), 0);
    // The calls up to EndTransaction pass 0 as their last argument and run under this transaction
    // and lock.
    ASSERT_EQ(db_.LockRecordType(REC_USR_SPD_ORDER, "w", 1), 0);
    ldb_spd_order_info cur{};
    const SPD_ORDER_NUMBER_KEY k10{10, 1, {}};
    EXPECT_EQ(db_.RewriteSpdOrdTrdLDB(k10, &a, 1, 0), kLdbOrderNotWritten);  // no read before it
    ASSERT_EQ(db_.ReadSpdOrderTradeIndexB(k10, &cur, 1, 0), 0);
    // The old version must lose its flag before the new one is added, or order 10 would have two
    // current versions.
    cur.current_flag = 0;
    ASSERT_EQ(db_.RewriteSpdOrdTrdLDB(k10, &cur, 1, 0), 0);
    a.activity = 2;
    ASSERT_EQ(db_.AddSpdOrdTrdLDB(&a, 1, 0), 0);
    db_.EndTransaction(1);

    ASSERT_EQ(db_.ReadSpdOrderTrade(k10, &cur, 1), 0);
    // Two rows now have number 10; the read gives the new version, not the superseded one.
    EXPECT_EQ(cur.activity, 2);

    SpdRecordList log;
    SPD_ACTIVITY_LOG_BLOCK block{};
    // Six bytes without a terminator: the block was zeroed, so what follows the name is zero. The
    // other names are copied the same way.
    std::memcpy(block.contracts.leg1_instrument, "FUTCUR", 6);
    std::memcpy(block.contracts.leg1_symbol, "USDINR", 6);
    block.contracts.leg1_expiry = 100;
    std::memcpy(block.contracts.leg2_instrument, "FUTCUR", 6);
    std::memcpy(block.contracts.leg2_symbol, "USDINR", 6);
    block.contracts.leg2_expiry = 200;
    block.out = &log;
    EXPECT_EQ(db_.GetSpdActivityLog(&block), 0);
    EXPECT_EQ(log.size(), 3u);  // both versions of 10, and 11; never the two-leg order

    std::vector<ldb_spd_order_info> open;
    db_.GetSpdDisplayRecordsForOutOrdVList(open);
    // Four rows are stored by now, three of them current, and two are listed.
    EXPECT_EQ(open.size(), 2u);

    std::vector<ldb_spd_order_info> clients;
    SPD_READ_CRITERIA criteria{};
    std::memcpy(criteria.leg1_instrument, "FUTCUR", 6);
    std::memcpy(criteria.leg1_symbol, "USDINR", 6);
    criteria.leg1_expiry = 100;
    std::memcpy(criteria.leg2_instrument, "FUTCUR", 6);
    std::memcpy(criteria.leg2_symbol, "USDINR", 6);
    criteria.leg2_expiry = 200;
    criteria.out = &clients;
    // Asks for client accounts only: order 10 of ACC1 matches, but order 11 does not, because its
    // account equals its broker id.
    std::memcpy(criteria.account_criterion, "ALL CLIENT", 10);
    criteria.market = 1;
    criteria.leg2_buy_sell = 2;
    EXPECT_EQ(db_.LDBReadSpdOrd(criteria), 1);
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_EQ(clients[0].order_number, 10);

    SpdRecordList slips;
    const int32_t all[4] = {1, 1, 1, 1};
    EXPECT_EQ(db_.ReadOfflnPrintSpdOrder(slips, all, 1, 0, 100), 0);
    // Unlike the activity log, the print list takes the two-leg order as well: both versions of
    // 10, then 11 and 12.
    EXPECT_EQ(slips.size(), 4u);
}

TEST_F(OrderFamiliesTest, OpenSpreadOrdersForTheOutstandingList) {
    ldb_spd_order_info open = Spread(20, 2);
    ldb_spd_order_info traded = Spread(21, 4);
    ldb_spd_order_info superseded = Spread(22, 1);
    superseded.current_flag = 0;
    for (auto* r : {&open, &traded, &superseded}) ASSERT_EQ(db_.AddSpdOrdConOutLDB(r, 1), 0);

    // Zeroed blocks but the number and the activity, of current open versions only.
    SpdRecordList rows;
    // A zeroed key starts before the first order, so all three rows are looked at. Order 21 drops
    // out by its activity and order 22 by its flag.
    ASSERT_EQ(db_.ReadSpdOrderTradeIndexForRTO(SPD_ORDER_NUMBER_KEY{}, rows, 1), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->order_number, 20);
    EXPECT_EQ(rows[0]->activity, 2);
    EXPECT_EQ(rows[0]->current_flag, 0);
    EXPECT_EQ(rows[0]->leg1_symbol[0], '\0');

    // Nothing from a number past the last, and a refused lock reads as not found.
    rows.clear();
    EXPECT_EQ(db_.ReadSpdOrderTradeIndexForRTO(SPD_ORDER_NUMBER_KEY{99, 1, {}}, rows, 1), kLdbNotFound);
    // Keeps the wait for the refused lock short. The holder below keeps the lock until the end of
    // the test.
    platform::dbengine::SetLockWaitMs(20);
    ldbtest::LockHolder hold(db_, REC_USR_SPD_ORDER);
    // The result is not kLdbLockRefused, so a caller cannot tell a busy table from an empty one.
    EXPECT_EQ(db_.ReadSpdOrderTradeIndexForRTO(SPD_ORDER_NUMBER_KEY{}, rows, 1), kLdbNotFound);
    EXPECT_TRUE(rows.empty());
}

TEST_F(OrderFamiliesTest, AuctionRejectionAndUpdates) {
    ldb_auction_order_info v{};
    v.status = 3;
    v.row_kind = 1;
    v.order_number = 20;
    ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&v, 1), 0);
    ldb_auction_order_info rej = v;
    rej.status = 6;
    ORDER_INDEX_B_KEY key{};
    key.order_number = 20;
    key.row_kind = 1;
    ASSERT_EQ(db_.AddAuctionOrdRejLDB(&rej, key, 16677, 1), 0);
    // Counts the rows that are superseded and have status 6: the rejection must leave exactly one
    // behind.
    int superseded6 = 0;
    for (const auto& r : All<ldb_auction_order_info>(1, REC_USR_AUCTION_ORDER))
        superseded6 += r.row_kind == 0 && r.status == 6;
    EXPECT_EQ(superseded6, 1);

    ORDER_INDEX_B_KEY missing{};
    missing.order_number = 99;
    missing.row_kind = 1;
    // Taken before the update of an order that does not exist; the equal count afterwards shows
    // that neither record passed in was written.
    const size_t before = All<ldb_auction_order_info>(1, REC_USR_AUCTION_ORDER).size();
    EXPECT_EQ(db_.AddAuctionOrdUpdLDB(&v, &v, missing, 1, 1), kLdbOrderNotWritten);
    EXPECT_EQ(All<ldb_auction_order_info>(1, REC_USR_AUCTION_ORDER).size(), before);

    ldb_auction_order_info fill = v;
    fill.row_kind = 2;
    fill.status = 11;
    fill.fill_number = 55;
    fill.buy_sell = 1;
    ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&fill, 1), 0);
    ldb_auction_order_info one{}, two{};
    // Starts at a value that is not expected, so the 0 below must have been set by the call.
    int16_t flag = 9;
    EXPECT_EQ(db_.ReadTrdIdxFillNoAuction(1, 55, &one, &two, &flag), 0);
    EXPECT_EQ(flag, 0);  // the other side is not this user's
    EXPECT_EQ(one.fill_number, 55);

    OrderRecordList slips;
    const int32_t all[4] = {1, 1, 1, 1};
    EXPECT_EQ(db_.ReadOfflnPrintAuctionOrder(slips, all, 1, 1, 0, 100), 0);
    EXPECT_EQ(slips.size(), 2u);  // the superseded version too
}

TEST_F(OrderFamiliesTest, EmptyAuctionTableDoesNotBlockLaterWrites) {
    std::vector<ldb_auction_order_info> rows;
    // An empty table gives 1. If this early return kept its read lock, the add below would wait
    // 200 ms and be refused.
    EXPECT_EQ(db_.GetAllAuctionData(rows), 1);
    ldb_auction_order_info v{};
    v.row_kind = 1;
    platform::dbengine::SetLockWaitMs(200);
    EXPECT_EQ(db_.AddAuctionOrdTrdLDB(&v, 1), 0);
}

TEST_F(OrderFamiliesTest, GiveUpClaimIsTakenOnce) {
    ldb_gvup_info g{};
    g.order_number = 30;
    g.trade_number = 300;
    // State P is a pending give-up, which can be claimed; the record with state A below cannot.
    g.giveup_state = 'P';
    ASSERT_EQ(db_.AddGiveUpInfoLDB(1, &g), 0);
    ldb_gvup_info settled = g;
    settled.trade_number = 301;
    settled.giveup_state = 'A';
    ASSERT_EQ(db_.AddGiveUpInfoLDB(1, &settled), 0);

    GVUP_ORDER_TRADE_KEY key{30, 300, 'N', {}};
    ldb_gvup_info out{};
    // The first call claims the record and marks it in process. The second finds the mark and
    // returns 2, so the same give-up is not handled twice.
    EXPECT_EQ(db_.GetGiveupStruct(key, &out, 30, 300, 1), 0);
    EXPECT_EQ(out.in_process, 1);
    EXPECT_EQ(db_.GetGiveupStruct(key, &out, 30, 300, 1), 2);

    GVUP_ORDER_TRADE_KEY key2{30, 301, 'N', {}};
    EXPECT_EQ(db_.GetGiveupStruct(key2, &out, 30, 301, 1), 0);
    // Read again from the table, because the block filled by the claim does not prove what is
    // stored.
    ASSERT_EQ(db_.ReadGiveUpInfo(1, key2, &out), 0);
    EXPECT_EQ(out.in_process, 0);  // not pending: nothing written

    std::vector<ldb_gvup_info> list;
    EXPECT_EQ(db_.GetMultipleGvUpInfo(1, list), 0);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(OrderFamiliesTest, GiveUpListOfAnEmptyTable) {
    std::vector<ldb_gvup_info> list;
    // An empty table has its own result, 10, where a filled one gave 0 to GetMultipleGvUpInfo.
    EXPECT_EQ(db_.GetGvUpInfo(list, 1), 10);
}

// Row kind 1, the default, is the current row of a request; 0 makes a superseded one.
ldb_expl_info Request(double no, char type, int16_t status, int16_t rowKind = 1) {
    ldb_expl_info r{};
    r.request_number = no;
    r.row_kind = rowKind;
    r.request_type = type;
    r.request_status = status;
    return r;
}

// Stands in for the status window and notes the number of each row added. The filter calls do
// nothing, so rows shows just what reached AddRow.
class FakeExerciseWindow : public IExerciseStatusWindow {
public:
    bool AddRow(const ldb_expl_info* r, bool) override {
        rows.push_back(r->request_number);
        return true;
    }
    void FilterAllProCli(const ldb_expl_info*) override {}
    void FilterAllPro(const ldb_expl_info*) override {}
    void FilterAccount(const ldb_expl_info*) override {}
    std::vector<double> rows;
};

TEST_F(OrderFamiliesTest, ExerciseRequests) {
    // Request 40 gets a superseded row next to its current one, so number alone does not identify
    // a row.
    ASSERT_EQ(db_.AddExPlRec(Request(40, 'E', 1, 0), 1), 0);
    ASSERT_EQ(db_.AddExPlRec(Request(40, 'E', 2), 1), 0);
    ASSERT_EQ(db_.AddExPlRec(Request(41, 'P', 1), 1), 0);
    ASSERT_EQ(db_.AddExPlRec(Request(42, 'E', 3), 1), 0);

    // The rewrite finds its own request by number and row kind.
    ldb_expl_info changed = Request(40, 'E', 3);
    changed.quantity = 7;
    EXPECT_EQ(db_.RewriteExPlRec(changed, 1), 0);
    int sevens = 0;
    // Counts over the whole table: one match means that the current row was changed and no second
    // one was added.
    for (const auto& r : All<ldb_expl_info>(1, REC_USR_EXPL)) sevens += r.quantity == 7 && r.row_kind == 1;
    EXPECT_EQ(sevens, 1);
    // A request that is not stored is refused; the rewrite does not add it.
    EXPECT_EQ(db_.RewriteExPlRec(Request(49, 'E', 1), 1), kLdbOrderNotWritten);

    ExPlRecordList slips;
    // The third flag selects status 3. Request 40 has it since the rewrite and 42 from the start,
    // which gives the two slips.
    const int32_t cancellations[3] = {0, 0, 1};
    EXPECT_EQ(db_.ReadOfflnPrintExPl(slips, cancellations, 1, 0, 100), 0);
    for (const auto& s : slips) EXPECT_EQ(s->request_type, 'E');  // never liquidations
    EXPECT_EQ(slips.size(), 2u);

    FakeExerciseWindow window;
    int result = 0;
    // Request 41 is of type P, so this search is not limited to type E as the print list is.
    EXPL_SEARCH_BLOCK one{41, &window, &result, 1};
    EXPECT_EQ(db_.GetExPlRecords(&one), 0);
    EXPECT_EQ(window.rows, (std::vector<double>{41}));
    EXPECT_EQ(result, 1);

    std::vector<double> numbers;
    EXPECT_EQ(db_.GetAllExPlNum(numbers, 1), 0);
    // Request 40 has two rows but is listed once.
    EXPECT_EQ(numbers, (std::vector<double>{40, 41, 42}));
}

TEST_F(OrderFamiliesTest, SuoqlQuantitiesNeverGoBelowZero) {
    SUOQL_RESPONSE response{};
    SUOQL_RESPONSE_ENTRY e{};
    // Symbols arrive padded with blanks to 10 characters, yet the lookups below find them by the
    // bare name.
    std::memcpy(e.symbol, "USDINR    ", 10);
    // The array counts from 0 and the stored fields from 1: quantity[1] becomes quantity2 and
    // quantity[3] becomes quantity4.
    e.quantity[1] = 5;
    e.quantity[3] = 8;
    response.entries.push_back(e);
    SUOQL_RESPONSE_ENTRY gone{};
    std::memcpy(gone.symbol, "EURINR    ", 10);
    gone.delete_flag = 'Y';
    response.entries.push_back(gone);
    response.totals[0] = 3;
    response.totals[1] = 4;
    EXPECT_EQ(db_.UpdateSUOQLLDB(&response, 1), 0);
    // 0 means that the symbol is there, 1 that it is not.
    EXPECT_EQ(db_.CheckSymbolInSUOQLLDB("USDINR", 1), 0);
    EXPECT_EQ(db_.CheckSymbolInSUOQLLDB("EURINR", 1), 1);  // flagged and never stored

    SUOQL_ADJUST_BLOCK adjust{};
    std::memcpy(adjust.symbol, "USDINR", 6);
    adjust.delta2 = -9;
    adjust.delta4 = 2;
    adjust.market = 1;
    EXPECT_EQ(db_.AdjustSUOQLQuantities(adjust), 0);
    ldb_suoql_info rec{};
    ASSERT_EQ(db_.ReadSUOQLRecordEQ("USDINR", &rec, 1), 0);
    // 5 - 9 would be -4 and is held at 0, while the other quantity moves freely: 8 + 2 = 10.
    EXPECT_EQ(rec.quantity2, 0);
    EXPECT_EQ(rec.quantity4, 10);
    int32_t totals[2] = {};
    EXPECT_EQ(db_.ReadSUOQLTotals(totals, 1), 0);
    EXPECT_EQ(totals[1], 4);
}

TEST_F(OrderFamiliesTest, SequenceRecords) {
    ldb_sequence_info last{};
    EXPECT_EQ(db_.GetLastIntSeqNo(&last, 1), kLdbNotFound);
    EXPECT_EQ(db_.SetIntSeq(5, 6, 1), 0);
    // Added after the real record, so simply taking the last row would give -1 and -1 instead of 5
    // and 6.
    const ldb_sequence_info empty{-1, -1};
    ASSERT_EQ(Add(1, REC_USR_SEQUENCE, empty), 0);
    EXPECT_EQ(db_.GetLastIntSeqNo(&last, 1), 0);  // the empty record is skipped
    EXPECT_EQ(last.value1, 5);
    EXPECT_EQ(last.value2, 6);

    int32_t counter = 0;
    EXPECT_EQ(db_.GetUniqueSeqNo(&counter, 1), kLdbNotFound);
    EXPECT_EQ(db_.StoreUniqueSeqNo(17, 1), 0);
    EXPECT_EQ(db_.StoreUniqueSeqNo(18, 1), 0);
    EXPECT_EQ(db_.GetUniqueSeqNo(&counter, 1), 0);
    EXPECT_EQ(counter, 18);
    // The second store replaces the first, so the counter stays a single record.
    EXPECT_EQ(Count(1, REC_USR_UNIQUE_SEQ, sizeof(ldb_unique_seq_info)), 1u);
}

TEST_F(OrderFamiliesTest, ContractWidePriceUpdateStopsAtTheContractsEnd) {
    OpenCommon();
    ldb_security_info contract{};
    contract.token = 1001;
    Put(contract.instrument_name, "FUTCUR");
    Put(contract.symbol, "USDINR");
    Put(contract.series, "XX");
    contract.expiry_date = kExpiry;
    contract.strike_price = -1;
    std::memcpy(contract.option_type, "XX", 2);
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, contract), 0);

    // Price kind 1 marks an order still without a price. The update gives it one and turns the
    // kind to 0; order 51 is already 0 and keeps its 900.
    ldb_order_info atOpen = Order(50, 1, 0, 10);
    atOpen.price_kind = '1';
    ldb_order_info limit = Order(51, 2, 900, 11);
    limit.price_kind = '0';
    // USDINX sorts after USDINR, so an update that ran past the end of its contract would change
    // this order too.
    ldb_order_info otherSymbol = Order(52, 1, 0, 12, 1, "USDINX");
    otherSymbol.price_kind = '1';
    for (auto* r : {&atOpen, &limit, &otherSymbol}) ASSERT_EQ(db_.AddOrdTrdLDB(r, 1), 0);

    EXPECT_EQ(db_.UpdateOrdersOnContractToken(1001, 1, 1, 1234, 1), 0);
    // The price 1234 is stored negated for this order, as signed_price carries a sign besides the
    // amount.
    EXPECT_EQ(CurrentVersion(50).signed_price, -1234);
    EXPECT_EQ(CurrentVersion(50).price_kind, '0');
    EXPECT_EQ(CurrentVersion(51).signed_price, 900);
    EXPECT_EQ(CurrentVersion(52).price_kind, '1');
    const auto stored = All<ldb_security_info>(-1, REC_COM_SECURITY);
    ASSERT_EQ(stored.size(), 1u);
    // The contract was stored with status 0, so the update writes to the security record as well
    // as to the orders.
    EXPECT_EQ(stored[0].market_state[0].status, 2);
}

}  // namespace

namespace {

TEST_F(OrderFamiliesTest, SmallFrameReads) {
    OpenCommon();
    // An unknown name gives -1, not an error code or 0.
    EXPECT_EQ(db_.GetInstrumentId("NOSUCH"), -1);
    ldb_instrument_info inst{};
    inst.instrument_id = 7;
    Put(inst.instrument_name, "FUTCUR");
    ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, inst), 0);
    EXPECT_EQ(db_.GetInstrumentId("FUTCUR"), 7);

    ldb_watch_composition comp{};
    // Despite the name, 0 means that a record was found and copied out; an empty table gives
    // kLdbNotFound.
    EXPECT_EQ(db_.IsCompEmpty(&comp, 1), kLdbNotFound);
    comp.watch_number = 3;
    ASSERT_EQ(Add(1, REC_USR_WATCH_COMPOSITION, comp), 0);  // the read lock was freed
    ldb_watch_composition first{};
    EXPECT_EQ(db_.IsCompEmpty(&first, 1), 0);
    EXPECT_EQ(first.watch_number, 3);
}

}  // namespace
