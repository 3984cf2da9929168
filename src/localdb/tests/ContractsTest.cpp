// Contract and instrument records: reads by token, descriptor and symbol,
// the corporate-action level search, the list walks and their caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "localdb/tests/LdbTestDb.h"
#include "platform/window/MessageBox.h"

namespace {

// Copies a text into a fixed field, cut to the field (no terminating zero
// when it fills the field, as the selection texts may).
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    // Clearing first keeps the tail of a longer earlier text from surviving behind a shorter one.
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// Opens the common database for every test. Contract builds a complete record, Put stores it under
// database -1, and Desc takes a record's key fields as a lookup descriptor.
class ContractsTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
    }
    // Builds a record whose values a test can foretell from its token: update_time equals the
    // token, and contract_name is the symbol followed by the token, so USDX with 1001 gives
    // "USDX1001". The level defaults to 0.
    ldb_security_info Contract(int32_t token, const char* inst, const char* sym, const char* series, int32_t expiry,
                               int32_t strike, const char* opt, int16_t level = 0) {
        ldb_security_info s{};
        s.token = token;
        s.asset_token = 1;
        SetText(s.instrument_name, inst);
        SetText(s.symbol, sym);
        SetText(s.series, series);
        s.expiry_date = expiry;
        s.strike_price = strike;
        SetText(s.option_type, opt);
        s.ca_level = level;
        s.security_flags = 15;
        s.update_time = token;
        s.price_precision = 4;
        s.price_multiplier = 1000;
        SetText(s.contract_name, (std::string(sym) + std::to_string(token)).c_str());
        return s;
    }
    // ASSERT_EQ returns from Put alone when it fails; the calling test goes on with the failure
    // recorded.
    void Put(const ldb_security_info& s) { ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0); }
    // The token is not part of the descriptor, which is why the tests can build keys from
    // Contract(0, ...). The copies take fixed byte counts, so the zero padding behind a short text
    // comes along.
    static CONTRACT_DESC Desc(const ldb_security_info& s) {
        CONTRACT_DESC d{};
        memcpy(d.instrument_name, s.instrument_name, 7);
        memcpy(d.symbol, s.symbol, 11);
        memcpy(d.series, s.series, 3);
        d.expiry_date = s.expiry_date;
        d.strike_price = s.strike_price;
        memcpy(d.option_type, s.option_type, 3);
        d.ca_level = s.ca_level;
        return d;
    }
};

// USDX exists at levels 0 and 2, EURX only at 4. Asking for USDX at level 1 passes over 1002,
// whose level 2 is too high, and lands on 1001 at level 0.
TEST_F(ContractsTest, ReadContractFindsTheHighestLevelAtOrBelow) {
    Put(Contract(1001, "OPTCUR", "USDX", "XX", 100, 500, "CE", 0));
    Put(Contract(1002, "OPTCUR", "USDX", "XX", 100, 500, "CE", 2));
    Put(Contract(1003, "OPTCUR", "EURX", "XX", 100, 500, "CE", 4));
    struct Case { const char* sym; int16_t level; int result; int32_t token; };
    const Case cases[] = {
        {"USDX", 5, 0, 1002}, {"USDX", 2, 0, 1002}, {"USDX", 1, 0, 1001}, {"USDX", 0, 0, 1001},
        {"USDX", 150, 0, 1002},  // outside 0..99 counts as 99
        {"EURX", 3, -2, 0},      // every level of the contract is higher
    };
    for (const Case& c : cases) {
        CONTRACT_DESC d = Desc(Contract(0, "OPTCUR", c.sym, "XX", 100, 500, "CE", c.level));
        // A fresh zeroed record for each case makes token 0 mean that nothing was copied, which
        // the EURX case relies on.
        ldb_security_info out{};
        EXPECT_EQ(db_.LDBReadContract(d, &out), c.result) << c.sym << c.level;
        EXPECT_EQ(out.token, c.token) << c.sym << c.level;
    }
    int32_t token = 0;
    // GetSecurityToken takes the level exactly. Level 2 is stored and gives 1002; level 1 is not
    // stored and answers -2, where ReadContract would fall back to level 0.
    EXPECT_EQ(db_.GetSecurityToken(Desc(Contract(0, "OPTCUR", "USDX", "XX", 100, 500, "CE", 2)), &token), 0);
    EXPECT_EQ(token, 1002);
    EXPECT_EQ(db_.GetSecurityToken(Desc(Contract(0, "OPTCUR", "USDX", "XX", 100, 500, "CE", 1)), &token), -2);
    // The failed read sets the token to 0 and does not leave the 1002 of the call before.
    EXPECT_EQ(token, 0);
}

TEST_F(ContractsTest, SymbolLookupsAndTheirDefaults) {
    Put(Contract(26, "FUTCUR", "AAA", "GS", 0, -1, "XX"));
    Put(Contract(1001, "FUTCUR", "BBB", "XX", 100, -1, "XX"));
    ldb_security_info out{};
    // The answer is the price precision, not a status: 7 is the default for an unknown symbol, and
    // the same default is written to the record. The multiplier is 1000 both by default and in
    // stored records, so precision is what tells the two cases apart.
    EXPECT_EQ(db_.GetSymbolContractInfo("ZZZ", &out), 7);
    EXPECT_EQ(out.price_precision, 7);
    EXPECT_EQ(out.price_multiplier, 1000);
    // Trailing blanks are ignored, and the answer 4 is the stored record's price_precision.
    EXPECT_EQ(db_.GetSymbolContractInfo("BBB       ", &out), 4);
    EXPECT_EQ(out.token, 1001);
    // Three answers are possible here: 0 for a match, -1 when the record reached does not qualify,
    // and 1 when there is nothing at or after the symbol.
    EXPECT_EQ(db_.CheckSymbolInLDB("AAA", "GS"), 0);
    EXPECT_EQ(db_.CheckSymbolInLDB("BBB", ""), -1);   // its record has token 1001
    // "AB" sorts between AAA and BBB, so the record reached is BBB's.
    EXPECT_EQ(db_.CheckSymbolInLDB("AB", ""), -1);    // the next record has another symbol
    EXPECT_EQ(db_.CheckSymbolInLDB("ZZZ", ""), 1);
    // BBB was stored with series XX and AAA with GS.
    EXPECT_EQ(db_.HasXXSeriesContract("BBB"), 1);
    EXPECT_EQ(db_.HasXXSeriesContract("AAA"), 0);
    int32_t token = -1;
    EXPECT_EQ(db_.GetTokenNo("AAA", "GS", &token), 0);
    EXPECT_EQ(token, 26);
}

TEST_F(ContractsTest, StatusWordsFlagsAndUpdateTimes) {
    // With no contracts the time is 0, while HasContracts answers -2.
    EXPECT_EQ(db_.GetLastContractUpdateTime(1), 0);
    EXPECT_EQ(db_.HasContracts(), -2);
    Put(Contract(5, "FUTCUR", "AAA", "GS", 0, -1, "XX"));
    Put(Contract(1001, "FUTCUR", "BBB", "XX", 100, -1, "XX"));
    EXPECT_EQ(db_.HasContracts(), 0);
    // The argument picks a group of contracts. As update_time equals the token, 1001 and 5 show
    // which record each group found; group 2 has none and gives 0, the same as an empty database.
    EXPECT_EQ(db_.GetLastContractUpdateTime(1), 1001);
    EXPECT_EQ(db_.GetLastContractUpdateTime(0), 5);
    EXPECT_EQ(db_.GetLastContractUpdateTime(2), 0);

    // The second argument is a book type and the third the new status. Book type 5 sets
    // market_state[1] and must leave its neighbours at 0.
    EXPECT_EQ(db_.UpdateSecurityInfo(1001, 5, 3), 0);
    EXPECT_EQ(db_.UpdateSecurityInfo(9999, 5, 3), 1);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1001, &s), 0);
    EXPECT_EQ(s.market_state[1].status, 3);
    EXPECT_EQ(s.market_state[0].status, 0);
    EXPECT_EQ(s.market_state[2].status, 0);

    SEC_FLAGS_SOURCE src{1001, 6, {}};
    // Replaces the flags 15 that Contract stored with 6.
    EXPECT_EQ(db_.WriteSecInfo(1001, 0, &src), 0);
    EXPECT_EQ(db_.GetSecurityFlags(1001), 6);
    // An unknown token reads as flags 0, the same as a contract with no flag set. Use a call with
    // a status code to find out whether the contract exists.
    EXPECT_EQ(db_.GetSecurityFlags(4242), 0);
    EXPECT_EQ(db_.GetContractInfo(4242, &s), -1);
    // The answer separates a contract that is there but fails the check, -1, from a token that is
    // not stored, -2.
    EXPECT_EQ(db_.IsSecurityValid(1001, 1), 0);
    EXPECT_EQ(db_.IsSecurityValid(4242, 0), -2);
    EXPECT_EQ(db_.IsSecurityValid(1001, 7), -1);
}

// The form inside the caller's transaction: it writes only a changed word,
// and its write commits or rolls back with the caller's transaction.
TEST_F(ContractsTest, StatusWordInTheCallersTransaction) {
    Put(Contract(1001, "FUTCUR", "BBB", "XX", 100, -1, "XX"));
    // Reads all four status words back through a normal token read, so it is called after the
    // batch has ended.
    auto words = [&] {
        ldb_security_info s{};
        EXPECT_EQ(db_.GetSecurityInfoByToken(1001, &s), 0);
        return std::vector<int16_t>{s.market_state[0].status, s.market_state[1].status, s.market_state[2].status,
                                    s.market_state[3].status};
    };
    // Runs the body as a caller that owns the transaction. It begins the transaction and takes the
    // write lock before the body, since the calls made with a final 0 leave both to their caller,
    // and then commits or rolls back.
    auto batch = [&](auto body, bool commit) {
        ASSERT_EQ(db_.BeginTransaction(-1), 0);
        ASSERT_EQ(db_.LockRecordType(REC_COM_SECURITY, "w", -1), 0);
        body();
        if (commit) EXPECT_EQ(db_.EndTransaction(-1), 0);
        else db_.AbortTransaction(-1);
    };
    batch(
        [&] {
            // Book types 2 and 6 go to words 0 and 2, so the batch ends with {4, 0, 2, 0}. The
            // repeated write and the unknown book type 9 also answer 0; the missing token answers
            // 1 and does not spoil the transaction for the others.
            EXPECT_EQ(db_.UpdateSecurityInfo(1001, 2, 4, 0), 0);  // book types 1-4: the normal market's word
            EXPECT_EQ(db_.UpdateSecurityInfo(1001, 6, 2, 0), 0);
            EXPECT_EQ(db_.UpdateSecurityInfo(1001, 6, 2, 0), 0);  // already so
            EXPECT_EQ(db_.UpdateSecurityInfo(1001, 9, 5, 0), 0);  // no word for the book type
            EXPECT_EQ(db_.UpdateSecurityInfo(4242, 1, 5, 0), 1);
        },
        true);
    EXPECT_EQ(words(), (std::vector<int16_t>{4, 0, 2, 0}));
    // The write answers 0 inside the transaction, yet word 3 is still 0 after the rollback.
    batch([&] { EXPECT_EQ(db_.UpdateSecurityInfo(1001, 7, 3, 0), 0); }, false);
    EXPECT_EQ(words(), (std::vector<int16_t>{4, 0, 2, 0}));
    // The own-transaction form is the one above.
    EXPECT_EQ(db_.UpdateSecurityInfo(1001, 7, 3, 1), 0);
    // The final 1 made the call run its own transaction, so word 3 now holds 3 without a batch
    // around it.
    EXPECT_EQ(words(), (std::vector<int16_t>{4, 0, 2, 3}));
}

TEST_F(ContractsTest, SelectionsWithWildcards) {
    Put(Contract(1001, "OPTCUR", "USDX", "XX", 100, 500, "CE"));
    Put(Contract(1002, "OPTCUR", "USDX", "XX", 100, 500, "PE"));
    Put(Contract(1003, "OPTCUR", "USDX", "XX", 200, 600, "CE"));
    // OPTCURX begins with OPTCUR, so instrument selections take it too, and it is listed last
    // because its name sorts after.
    Put(Contract(1004, "OPTCURX", "USDX", "XX", 100, 500, "CE"));
    // EURX sorts before USDX, which puts 1005 first in the instrument-only list although it is
    // stored later.
    Put(Contract(1005, "OPTCUR", "EURX", "XX", 100, 500, "CE"));
    Put(Contract(1006, "FUTCUR", "USDX", "XX", 100, -1, "XX"));
    // Returns the answer code with the tokens in the order the walk found them. Series, strike and
    // level stay zero in the descriptor and narrow nothing: a selection for expiry 100 and CE
    // still finds contracts with strike 500 and series XX.
    auto select = [&](const char* inst, const char* sym, int32_t expiry, const char* opt) {
        CONTRACT_DESC d{};
        SetText(d.instrument_name, inst);
        SetText(d.symbol, sym);
        d.expiry_date = expiry;
        SetText(d.option_type, opt);
        SecurityList list;
        int r = db_.GetMultipleSecBySelection(d, list);
        std::vector<int32_t> tokens;
        for (auto& e : list) tokens.push_back(e->token);
        return std::make_pair(r, tokens);
    };
    // Only the instrument: every contract of it and of later instruments it begins.
    EXPECT_EQ(select("OPTCUR", "", 0, "ALL").second, (std::vector<int32_t>{1005, 1001, 1002, 1003, 1004}));
    // "ALL" with no expiry: every series of the symbol.
    EXPECT_EQ(select("OPTCUR", "USDX", 0, "ALL").second, (std::vector<int32_t>{1001, 1002, 1003, 1004}));
    // 1002 drops out as a PE and 1003 because its expiry is 200; 1004 stays through the instrument
    // prefix.
    EXPECT_EQ(select("OPTCUR", "USDX", 100, "CE").second, (std::vector<int32_t>{1001, 1004}));
    // Expiry 0 matches every expiry, while the option type still filters.
    EXPECT_EQ(select("OPTCUR", "USDX", 0, "PE").second, (std::vector<int32_t>{1002}));
    EXPECT_EQ(select("ZZZ", "", 0, "ALL").first, -2);

    SecurityList byName;
    // Names are the symbol plus the token, so USDX1001 to USDX1004 and USDX1006 match and EURX1005
    // does not. The FUTCUR contract counts too, as the name alone decides.
    EXPECT_EQ(db_.GetMultipleSecurity("USDX100", byName), 0);
    ASSERT_EQ(byName.size(), 5u);  // every name that begins "USDX100"
    EXPECT_EQ(byName[0]->token, 1001);
    EXPECT_EQ(byName[0]->expiry_date, 100);
    EXPECT_EQ(byName[0]->update_time, 0);  // only the list fields are filled
    SecurityList none;
    // Names that sort after "NOSUCH" exist but none begins with it, so the list stays empty. The
    // next call differs in having nothing at or after its start.
    db_.GetMultipleSecurity("NOSUCH", none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(db_.GetMultipleSecurity("ZZZ", none), -2);  // nothing at or after the name
    // A name prefix and a selection together.
    CONTRACT_DESC puts{};
    SetText(puts.instrument_name, "OPTCUR");
    SetText(puts.symbol, "USDX");
    SetText(puts.option_type, "PE");
    SecurityList named;
    // Five names begin with "USDX100"; the selection then keeps the single PE among them.
    EXPECT_EQ(db_.GetMultipleSecBySelection("USDX100", puts, named), 0);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]->token, 1002);
    EXPECT_EQ(db_.GetMultipleSecBySelection("ZZZ", puts, named), -2);

    SecurityList strikes;
    CONTRACT_DESC key{};
    SetText(key.instrument_name, "OPTCUR");
    SetText(key.symbol, "USDX");
    SetText(key.option_type, "ALL");
    EXPECT_EQ(db_.GetMultipleSecByKey(key, strikes, 0, 0), 0);
    // The same instrument, symbol and option type gave four contracts through
    // GetMultipleSecBySelection above; this read gives three.
    EXPECT_EQ(strikes.size(), 3u);
}

TEST_F(ContractsTest, FirstSecurityGrowsAndTokenListsStop) {
    // The records go straight through the engine so that one transaction covers all 5000 adds.
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    ASSERT_EQ(db_.Engine().TrBegin(c), 0);
    ASSERT_EQ(db_.Engine().RecLock(REC_COM_SECURITY, 0, "w", c), 0);
    for (int i = 0; i < 5000; ++i) {
        // The expiry moves with i, which gives every contract a descriptor of its own.
        ldb_security_info s = Contract(1001 + i, "FUTCUR", "SYM", "XX", 100 + i, -1, "XX");
        ASSERT_EQ(db_.Engine().FillNew(REC_COM_SECURITY, 0, &s, c), 0);
    }
    ASSERT_EQ(db_.Engine().TrEnd(c), 0);
    std::vector<ldb_security_info> all;
    // The answer is the number of records read, while the vector has grown to 10000 elements.
    // Callers must go by the answer and not by size().
    EXPECT_EQ(db_.GetFirstSecurity(all), 5000);
    EXPECT_EQ(all.size(), 10000u);

    // Token lists: the second entry's token 0 ends the walk after one record.
    std::vector<uint8_t> entries(96 * 600, 0);
    // An entry is 96 bytes with its token at offset 60, so entry 1 has it at byte 156. The copy
    // goes through memcpy because the buffer is plain bytes.
    auto setToken = [&](size_t i, int32_t t) { memcpy(entries.data() + 96 * i + 60, &t, 4); };
    setToken(0, 1002);
    SecurityList list;
    db_.ReadMultipleSec(1001, list, entries.data(), 600);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->token, 1001);
    // 499 entries without an end mark are the cap.
    for (size_t i = 0; i < 600; ++i) setToken(i, int32_t(1002 + i));
    list.clear();
    // The entries name tokens 1002 to 1601, all of them stored, so it is the cap and not a missing
    // contract that ends the walk. The 499 records read so far stay in the list beside the -6.
    EXPECT_EQ(db_.ReadMultipleSec(1001, list, entries.data(), 600), -6);
    EXPECT_EQ(list.size(), 499u);
}

TEST_F(ContractsTest, InstrumentsByNameAndId) {
    EXPECT_EQ(db_.HasInstruments(), -2);
    std::vector<std::unique_ptr<ldb_instrument_info>> none;
    // The message service is one shared instance; texts left by earlier code would break the exact
    // comparison below.
    platform::MessageBoxService::Instance().Clear();
    // An empty table answers 0 and shows a message, while the filled table further down answers -2
    // once its walk has reached the end. The code does not say whether the list is usable.
    EXPECT_EQ(db_.GetAllInstruments(none), 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{"No instruments in LDB"});
    for (auto [id, name, time] : {std::tuple{1, "FUTCUR", 30}, std::tuple{2, "OPTCUR", 40}}) {
        ldb_instrument_info r{};
        r.instrument_id = int16_t(id);
        SetText(r.instrument_name, name);
        r.update_time = time;
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
    }
    ldb_instrument_info out{};
    EXPECT_EQ(db_.GetInstrumentInfo("OPTCUR", &out), 0);
    EXPECT_EQ(out.instrument_id, 2);
    EXPECT_EQ(db_.GetInstrumentInfo("NONE", &out), 1);
    EXPECT_EQ(db_.GetInstrumentById(1, &out), 0);
    EXPECT_STREQ(out.instrument_name, "FUTCUR");
    // The answer is a time and not an id: 40 is the update_time of OPTCUR, the later of the two.
    EXPECT_EQ(db_.GetPrecedingInstrument(), 40);
    std::vector<std::unique_ptr<ldb_instrument_info>> list;
    EXPECT_EQ(db_.GetAllInstruments(list), -2);
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace

// Each by-token reader copies only its own fields into the caller's record
// and answers its own code for a token that is not there.
TEST_F(ContractsTest, TokenReadsCopyOnlyTheirFields) {
    ldb_security_info stored = Contract(1001, "OPTCUR", "USDX", "XX", 100, 500, "CE");
    // The three values differ from each other and from the helper's defaults, so a reader that
    // copies one field into another is caught.
    stored.asset_token = 7;
    stored.master_long_28 = 28;
    stored.master_long_67 = 67;
    Put(stored);
    using Reader = int (CRDMDB::*)(int32_t, ldb_security_info*);
    // One row per reader: its answer for an absent token, then which of the six watched fields it
    // must copy. A false flag is checked as strictly as a true one, since the field must keep the
    // marker.
    struct Case {
        const char* name;
        Reader read;
        int missing;
        bool token, strike, asset, value28, value67, updateTime;
    };
    const Case cases[] = {
        {"GetSecurityInfoByToken", &CRDMDB::GetSecurityInfoByToken, -2, true, true, true, true, true, true},
        {"GetContractInfo", &CRDMDB::GetContractInfo, -1, true, true, true, true, true, true},
        {"GetSecInfo", &CRDMDB::GetSecInfo, 1, true, true, false, false, false, false},
        {"ReadContractSummaryByToken", &CRDMDB::ReadContractSummaryByToken, -2, true, true, false, false, false, false},
        {"GetSecInfoByToken", &CRDMDB::GetSecInfoByToken, -2, false, true, true, true, false, false},
        {"GetAssetTokenWithStrike", &CRDMDB::GetAssetTokenWithStrike, -2, false, true, true, false, false, false},
        {"GetSecurityData", &CRDMDB::GetSecurityData, -2, false, true, false, false, false, false},
        {"ReadSecurityInfo", &CRDMDB::ReadSecurityInfo, 1, true, false, false, false, true, false},
        {"ReadContractTailValue", &CRDMDB::ReadContractTailValue, -2, false, false, false, false, true, false},
    };
    // No watched field is stored with this value, so finding it afterwards proves that the reader
    // left the field alone.
    constexpr int32_t kUntouched = -77;
    for (const Case& c : cases) {
        ldb_security_info out{};
        out.token = out.strike_price = out.asset_token = kUntouched;
        out.master_long_28 = out.master_long_67 = out.update_time = kUntouched;
        EXPECT_EQ((db_.*c.read)(1001, &out), 0) << c.name;
        EXPECT_EQ(out.token, c.token ? 1001 : kUntouched) << c.name;
        EXPECT_EQ(out.strike_price, c.strike ? 500 : kUntouched) << c.name;
        EXPECT_EQ(out.asset_token, c.asset ? 7 : kUntouched) << c.name;
        EXPECT_EQ(out.master_long_28, c.value28 ? 28 : kUntouched) << c.name;
        EXPECT_EQ(out.master_long_67, c.value67 ? 67 : kUntouched) << c.name;
        EXPECT_EQ(out.update_time, c.updateTime ? 1001 : kUntouched) << c.name;
        EXPECT_EQ((db_.*c.read)(4242, &out), c.missing) << c.name;
        // A null record is accepted, which lets a caller ask only whether the token exists.
        EXPECT_EQ((db_.*c.read)(1001, nullptr), 0) << c.name;
    }
    ldb_security_info out{};
    // Tested apart from the table because its extra argument does not fit the Reader signature.
    EXPECT_EQ(db_.GetSecurityDataFromToken(1001, &out, 1), 0);
    EXPECT_EQ(out.master_long_28, 28);
    EXPECT_STREQ(out.symbol, "USDX");
    EXPECT_STREQ(out.instrument_name, "OPTCUR");
    EXPECT_EQ(out.expiry_date, 100);
}

// The descriptor reads at the nearest level at or below: the status read
// clears the caller's record first, the net-position read answers -2 alike.
TEST_F(ContractsTest, DescriptorReadsAtOrBelowTheLevel) {
    Put(Contract(1001, "OPTCUR", "USDX", "XX", 100, 500, "CE", 1));
    // This key is const and serves the two reads that leave it alone; the keys given to
    // LDBSecurityStatusInfo are not, because it writes the level back.
    const CONTRACT_DESC at3 = Desc(Contract(0, "OPTCUR", "USDX", "XX", 100, 500, "CE", 3));
    CONTRACT_DESC at0 = Desc(Contract(0, "OPTCUR", "USDX", "XX", 100, 500, "CE", 0));
    ldb_security_info out{};
    CONTRACT_DESC asked = Desc(Contract(0, "OPTCUR", "USDX", "XX", 100, 500, "CE", 99));
    // Asked at 99, the search goes down to level 1, the only one stored.
    EXPECT_EQ(db_.LDBSecurityStatusInfo(&asked, &out), 0);
    EXPECT_EQ(out.token, 1001);
    EXPECT_EQ(asked.ca_level, 1);  // the level found goes back to the caller's key
    // A stale token is planted so that the 0 below shows the record was cleared before the failed
    // search.
    out.token = 5;
    EXPECT_EQ(db_.LDBSecurityStatusInfo(&at0, &out), -2);
    EXPECT_EQ(out.token, 0);
    EXPECT_EQ(at0.ca_level, 0);  // not found: the key stays as asked
    EXPECT_EQ(db_.LDBSecurityStatusInfo(nullptr, &out), -2);
    // Emptied again so that the 1001 must come from the next call and not from an earlier one.
    out = {};
    EXPECT_EQ(db_.GetSecurityStatus(&at3, &out), 0);
    EXPECT_EQ(out.token, 1001);
    EXPECT_EQ(db_.GetSecurityStatus(nullptr, &out), -2);
    out = {};
    EXPECT_EQ(db_.GetSecurityForNetPos(at3, &out), 0);
    EXPECT_EQ(out.token, 1001);
    EXPECT_EQ(db_.GetSecurityForNetPos(at0, &out), -2);
}
