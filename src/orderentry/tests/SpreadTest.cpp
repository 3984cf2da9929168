// Multi-leg and spread orders: the leg checks of each validation step, the
// trader's price-difference file, the order checks of the send and its
// request, the unchanged-modification test and the combination range.
#include <filesystem>
#include <functional>

#include "OrderEntryFixture.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

using namespace oetest;

namespace {

// Builds a futures leg. The strike of -1 and option type "XX" are the values that match a contract
// without a strike, so an option case has to overwrite both or its contract will not be found.
SPREAD_ENTRY_LEG Leg(const char* instrument, const char* symbol, const char* expiry, int32_t side, const char* price,
                     int32_t quantity) {
    SPREAD_ENTRY_LEG l{};
    Put(l.instrument_name, instrument);
    Put(l.symbol, symbol);
    l.expiry = ExpiryTime(expiry);
    l.strike = -1;
    Put(l.option_type, "XX");
    l.side = side;
    Put(l.price, price);
    l.quantity = quantity;
    return l;
}

// A two-leg order: buy USDINR of December at 80.5, sell January at 80.5.
SPREAD_ENTRY TwoLegs() {
    SPREAD_ENTRY e{};
    // Kind selects the order form in these tests: 0 is the BSP spread, 1 the SSP spread, 2 a
    // two-leg order and 3 a three-leg order.
    e.kind = 2;
    e.legs[0] = Leg("FUTCUR", "USDINR", kExpiry, 1, "80.5000", 10);
    e.legs[1] = Leg("FUTCUR", "USDINR", "30JAN2027", 2, "80.5000", 10);
    e.client = 1;
    Put(e.account, "ACC1");
    Put(e.participant, "PART01");
    Put(e.remarks, "REMARKS");
    return e;
}

// A "BSP" spread of the tick-1 contracts with a price difference.
SPREAD_ENTRY Spread(int32_t kind, const char* difference) {
    SPREAD_ENTRY e = TwoLegs();
    e.kind = kind;
    // A spread has one price, the difference, and it travels in the first leg's price field. The
    // second leg's price stays empty.
    e.legs[0] = Leg("FUTCUR", "TSTINR", kExpiry, 1, difference, 10);
    e.legs[1] = Leg("FUTCUR", "TSTINR", "30JAN2027", 2, "", 10);
    return e;
}

}  // namespace

// Adds to the base fixture the contracts that the leg checks need, and a temporary folder that
// stands in for the trader's drive, so that the price-difference file can be written, shortened
// and removed by a test.
class SpreadTest : public OrderEntryTest {
protected:
    void SetUp() override {
        OrderEntryTest::SetUp();
        ldb_security_info january = Contract(5020, "FUTCUR", "USDINR");
        january.expiry_date = ExpiryTime("30JAN2027");
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, january), 0);
        for (const char* expiry : {kExpiry, "30JAN2027"}) {
            // This compares pointers, not text. It works because the loop holds kExpiry itself; a
            // copy of the same date in another buffer would pick the wrong token.
            ldb_security_info fine = Contract(expiry == kExpiry ? 5030 : 5031, "FUTCUR", "TSTINR");
            fine.expiry_date = ExpiryTime(expiry);
            // A tick of one unit is 0.0000001, which lets a difference such as 2.5000001 pass the
            // tick check and reach the limit check.
            fine.price_param_3 = 1;
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, fine), 0);
        }
        ldb_security_info eurusd = Contract(5040, "OPTCUR", "EURUSD");
        eurusd.strike_price = 11000000;
        Put(eurusd.option_type, "CE");
        eurusd.master_long_67 = 50000;  // 0.005
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, eurusd), 0);
        ldb_security_info noAon = Contract(5050, "FUTCUR", "CADINR");
        // This flag marks the contract as one that does not take all-or-none orders.
        noAon.ca_flags[3] = '1';
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, noAon), 0);
        folder = testsupport::MakeTempFolder("pricediff");
        std::filesystem::create_directories(folder + "/pd");
        // Drive D: is mapped to the temporary folder, so the path D:\pd given to the link ends up
        // in the pd directory created above.
        platform::SetDriveMap({{'D', folder}});
        link->userFolder = "D:\\pd";
    }
    void TearDown() override {
        // The mapping is dropped before its target folder is deleted, and the base fixture is torn
        // down last because it was set up first.
        platform::ResetDriveMap();
        testsupport::RemoveFolder(folder);
        OrderEntryTest::TearDown();
    }
    // Writes the raw structure, replacing any earlier file. A smaller byte count produces a
    // truncated file. The 1234 in the name is the user id that the sends stamp on their requests.
    void WriteLimits(const PRICE_DIFF_LIMITS& limits, size_t bytes = sizeof(PRICE_DIFF_LIMITS)) {
        std::FILE* f = std::fopen((folder + "/pd/Pricediff1234.dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(&limits, 1, bytes, f);
        std::fclose(f);
    }
    std::string folder;
};

// Unlike Validate, which returns 1 for a good order, ValidateSpreadEntry returns 0 for success and
// otherwise a number for the step that refused. The message alone is not enough to tell steps
// apart: 61687 comes with both 39 and 41, and 65316 with both 42 and 10.
TEST_F(SpreadTest, FirstLegChecks) {
    struct Case {
        const char* name;
        std::function<void(SPREAD_ENTRY&, CMarketSession&)> edit;
        int result;
        int message;
    };
    // The rows are chosen to get past the earlier checks. 80.5010 is 32200.4 ticks of 0.0025 and
    // fails at 45, while 82.0025 is exactly 32801 ticks and so goes on to the trader limit at 48.
    // EURINR trades in lots of 5, so 3 is under the lot and 7 is not a multiple of it.
    const Case cases[] = {
        {"inquiry user", [](SPREAD_ENTRY&, CMarketSession& s) { s.m_UserType = 3; }, 28, 8600},
        {"unknown leg", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].symbol, "NOSUCH"); }, 30, 61231},
        {"unknown second leg", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[1].symbol, "NOSUCH"); }, 31, 61231},
        {"suspended leg", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].symbol, "JPYINR"); }, 33, 10028},
        {"token below 1001", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].symbol, "GBPINR"); }, 36, 10060},
        {"2L without a first price", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].price, "0"); }, 42, 65316},
        {"2L of one contract", [](SPREAD_ENTRY& e, CMarketSession&) { e.legs[1].expiry = e.legs[0].expiry; }, 39,
         61687},
        {"3L, first and third the same", [](SPREAD_ENTRY& e, CMarketSession&) {
             e.kind = 3;
             e.legs[2] = e.legs[0];
         }, 41, 61687},
        {"spread of an earlier second leg", [](SPREAD_ENTRY& e, CMarketSession&) {
             e = Spread(0, "0.25");
             // Swapping the expiries puts January in the first leg and December in the second, the
             // order a spread must not have.
             std::swap(e.legs[0].expiry, e.legs[1].expiry);
         }, 29, 61688},
        {"over the largest price", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].price, "215"); }, 10, 65291},
        {"a point alone", [](SPREAD_ENTRY& e, CMarketSession&) { e = Spread(0, "."); }, 10, 65316},
        {"off the tick", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].price, "80.5010"); }, 45, 10016},
        {"over the trader limit", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].price, "82.0025"); }, 48,
         10062},
        {"quantity under the lot", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].symbol, "EURINR");
                                                                          e.legs[0].quantity = 3; }, 52, 10063},
        {"quantity off the lot", [](SPREAD_ENTRY& e, CMarketSession&) { Put(e.legs[0].symbol, "EURINR");
                                                                        e.legs[0].quantity = 7; }, 55, 10040},
        {"quantity at the freeze", [](SPREAD_ENTRY& e, CMarketSession&) { e.legs[0].quantity = 1001; }, 58, 61689},
    };
    for (const Case& c : cases) {
        // The session is rebuilt for each row because an edit may change it; without this the
        // inquiry user type of the first row would make the later rows stop at 28.
        SetUpSession();
        SPREAD_ENTRY e = TwoLegs();
        c.edit(e, session.GetMarketSession(1));
        auto order = NewOrder();
        EXPECT_EQ(order->ValidateSpreadEntry(&e), c.result) << c.name;
        EXPECT_EQ(order->ErrorMessage(), c.message) << c.name;
        if (c.message == 65316 && c.result == 42) {
            EXPECT_EQ(order->ErrorField(), -1) << c.name;  // the field is left as it was
        }
    }
    // The unedited order passes and leaves its results in the spread block: the token found for
    // each leg and the price in units. ValidateSpreadLegs is then run on the same object.
    auto order = NewOrder();
    SPREAD_ENTRY e = TwoLegs();
    EXPECT_EQ(order->ValidateSpreadEntry(&e), 0);
    EXPECT_EQ(order->SpreadBlock().legs[0].token, kUsdInr);
    EXPECT_EQ(order->SpreadBlock().legs[1].token, 5020);
    EXPECT_EQ(order->SpreadBlock().legs[0].price_units, 805000000);
    EXPECT_EQ(order->ValidateSpreadLegs(&e), 0);
}

// Operation 1, the cancellation, may still name a suspended contract, so that an open order can be
// withdrawn. Operation 2, the modification, is refused with 33 as a new order is.
TEST_F(SpreadTest, ASuspendedLegIsAcceptedForACancellation) {
    SPREAD_ENTRY e = TwoLegs();
    Put(e.legs[0].symbol, "JPYINR");
    e.operation = 1;
    EXPECT_EQ(NewOrder()->ValidateSpreadEntry(&e), 0);
    e.operation = 2;
    EXPECT_EQ(NewOrder()->ValidateSpreadEntry(&e), 33);
}

// The leg version of the reference price warning. The future asks at 80.80, the same edge as in a
// single order. The EURUSD option sell is measured against its reference of 0.005 and asks below
// it, at 0.0025, but not at 0.0050 itself. A modification is not asked, even at a price that would
// make a new order ask.
TEST_F(SpreadTest, LegReferencePriceQuestions) {
    struct Case {
        const char* name;
        std::function<void(SPREAD_ENTRY&)> edit;
        bool asked;
    };
    const Case cases[] = {
        {"3L buy future at the band", [](SPREAD_ENTRY& e) { e.kind = 3; Put(e.legs[0].price, "80.8000");
                                                            e.legs[2] = Leg("FUTCUR", "EURINR", kExpiry, 1, "80", 5); },
         true},
        {"3L buy future under it", [](SPREAD_ENTRY& e) { e.kind = 3; Put(e.legs[0].price, "80.7900");
                                                         e.legs[2] = Leg("FUTCUR", "EURINR", kExpiry, 1, "80", 5); },
         false},
        {"EURUSD sell under the band", [](SPREAD_ENTRY& e) {
             e.legs[0] = Leg("OPTCUR", "EURUSD", kExpiry, 2, "0.0025", 10);
             // The strike is in price units, so 11000000 is 1.1 and matches the contract added in
             // SetUp.
             e.legs[0].strike = 11000000;
             Put(e.legs[0].option_type, "CE");
         }, true},
        {"EURUSD sell at the band", [](SPREAD_ENTRY& e) {
             e.legs[0] = Leg("OPTCUR", "EURUSD", kExpiry, 2, "0.0050", 10);
             e.legs[0].strike = 11000000;
             Put(e.legs[0].option_type, "CE");
         }, false},
        {"a modification is not asked", [](SPREAD_ENTRY& e) { e.operation = 2; Put(e.legs[0].price, "80.8000"); },
         false},
    };
    for (const Case& c : cases) {
        platform::MessageBoxService::Instance().Clear();
        SPREAD_ENTRY e = TwoLegs();
        c.edit(e);
        auto order = NewOrder();
        const int result = order->ValidateSpreadEntry(&e);
        EXPECT_EQ(platform::MessageBoxService::Instance().Count(), c.asked ? 1u : 0u) << c.name;
        EXPECT_EQ(result, c.asked ? 42 : 0) << c.name;  // the default answer is No
        if (c.asked) {
            EXPECT_EQ(order->ErrorMessage(), 513) << c.name;
        }
    }
}

// The limits are checked by SendSpreadOrder and not by the validation, which returns 0 even for
// the row over the limit. The BSP limit includes its edge: 2.5 passes and 2.5000001, one unit
// more, is refused with 51.
TEST_F(SpreadTest, PriceDifferenceLimits) {
    PRICE_DIFF_LIMITS limits{};
    limits.bsp_limit = 2.5;
    limits.bsp_on = 1;
    limits.ssp_limit = 1.0;
    limits.ssp_on = 0;
    struct Case {
        const char* name;
        int32_t kind;
        const char* difference;
        int result;
    };
    const Case cases[] = {
        {"BSP at the limit", 0, "2.5", 0},
        {"BSP over the limit", 0, "2.5000001", 51},
        {"SSP with its limit off", 1, "0.5", 0},
    };
    WriteLimits(limits);
    for (const Case& c : cases) {
        SPREAD_ENTRY e = Spread(c.kind, c.difference);
        auto order = NewOrder();
        ASSERT_EQ(order->ValidateSpreadEntry(&e), 0) << c.name << " " << order->ErrorMessage();
        EXPECT_EQ(order->SendSpreadOrder(&e), c.result) << c.name;
        if (c.result == 51) {
            EXPECT_EQ(order->ErrorMessage(), 61690) << c.name;
        }
    }
    // With its switch on, the SSP limit of 1.0 refuses a difference of 0.5, so it acts as a lower
    // bound where the BSP limit is an upper one.
    limits.ssp_on = 1;
    WriteLimits(limits);
    SPREAD_ENTRY ssp = Spread(1, "0.5");
    auto order = NewOrder();
    ASSERT_EQ(order->ValidateSpreadEntry(&ssp), 0);
    EXPECT_EQ(order->SendSpreadOrder(&ssp), 51);
    // A short file counts as unreadable, and so does a missing one: every difference passes.
    WriteLimits(limits, 40);
    // The same order object is sent again without a new validation and the outcome follows the
    // file, so the limits are read at each send. Unlike SendOrder, a spread send is not blocked by
    // an earlier one.
    EXPECT_EQ(order->SendSpreadOrder(&ssp), 0);
    std::filesystem::remove(folder + "/pd/Pricediff1234.dat");
    EXPECT_EQ(order->SendSpreadOrder(&ssp), 0);
    const auto requests = Requests();
    // Four sends went out: the BSP at its limit, the SSP with its limit off, and the two with an
    // unreadable file. The two refusals with 51 posted nothing.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].size(), 480u);
    EXPECT_EQ(Code(requests[0]), 2100);
}

// These account, participant and all-or-none errors pass ValidateSpreadEntry and come to light in
// SendSpreadOrder. A zero from the validation is therefore no promise that the order will go out,
// and the caller has to check the send's own result.
TEST_F(SpreadTest, TheSendChecksTheOrderAndPostsItsCode) {
    struct Case {
        const char* name;
        std::function<void(SPREAD_ENTRY&)> edit;
        int result;
        int message;
    };
    const Case cases[] = {
        {"account caption", [](SPREAD_ENTRY& e) { Put(e.account, "ACCOUNT"); }, 61, 10067},
        {"account empty", [](SPREAD_ENTRY& e) { Put(e.account, ""); }, 61, 10067},
        {"the member's account", [](SPREAD_ENTRY& e) { Put(e.account, "DEM01"); }, 62, 10046},
        {"unknown participant", [](SPREAD_ENTRY& e) { Put(e.participant, "NOSUCH"); }, 63, 10007},
        {"inactive participant", [](SPREAD_ENTRY& e) { Put(e.participant, "PART02"); }, 64, 10008},
        {"all or none on a leg without it", [](SPREAD_ENTRY& e) {
             e.all_or_none = 1;
             // The flag belongs to the whole order, but it takes just one leg whose contract does
             // not allow it for the order to be refused.
             e.legs[1] = Leg("FUTCUR", "CADINR", "26DEC2026", 2, "80.5000", 10);
         }, 66, 10014},
    };
    for (const Case& c : cases) {
        SPREAD_ENTRY e = TwoLegs();
        c.edit(e);
        auto order = NewOrder();
        ASSERT_EQ(order->ValidateSpreadEntry(&e), 0) << c.name;
        EXPECT_EQ(order->SendSpreadOrder(&e), c.result) << c.name;
        EXPECT_EQ(order->ErrorMessage(), c.message) << c.name;
    }
    EXPECT_TRUE(Requests().empty());
    // Kind and operation together choose the request code: a new two-leg order is 2102 and a new
    // three-leg order 2104, while cancelling and modifying a two-leg order give 2106 and 2118.
    const struct {
        int32_t kind;
        int32_t operation;
        int16_t code;
    } sends[] = {{2, 0, 2102}, {3, 0, 2104}, {2, 1, 2106}, {2, 2, 2118}};
    for (const auto& s : sends) {
        SPREAD_ENTRY e = TwoLegs();
        e.kind = s.kind;
        e.operation = s.operation;
        // The third leg is filled in for the two-leg rows as well, which shows that a leftover
        // third leg does not stop them.
        e.legs[2] = Leg("FUTCUR", "EURINR", kExpiry, 1, "80.5000", 5);
        auto order = NewOrder();
        ASSERT_EQ(order->ValidateSpreadEntry(&e), 0) << s.code;
        EXPECT_EQ(order->SendSpreadOrder(&e), 0);
        EXPECT_EQ(order->SpreadBlock().user_id, 1234);
        EXPECT_EQ(order->SpreadBlock().branch_id, 7);
        EXPECT_EQ(Code(Requests().back()), s.code);
    }
}

// A result of 1 means that the modification would change nothing, and it also sets message 61744.
// When a difference is found the result is 0 and the message keeps its initial -1, so a caller
// must not take 0 for a failure here.
TEST_F(SpreadTest, UnchangedModification) {
    SPREAD_ENTRY original = TwoLegs();
    struct Case {
        const char* name;
        std::function<void(SPREAD_ENTRY& next, SPREAD_ENTRY& stored)> edit;
        int unchanged;
    };
    const Case cases[] = {
        {"client, nothing changed", [](SPREAD_ENTRY&, SPREAD_ENTRY&) {}, 1},
        {"proprietary", [](SPREAD_ENTRY& n, SPREAD_ENTRY& o) { n.client = 0; o.client = 2; }, 0},
        {"another quantity", [](SPREAD_ENTRY& n, SPREAD_ENTRY&) { n.legs[0].quantity = 20; }, 0},
        {"another price", [](SPREAD_ENTRY& n, SPREAD_ENTRY&) { Put(n.legs[0].price, "80.7500"); }, 0},
        {"another leg flag", [](SPREAD_ENTRY& n, SPREAD_ENTRY&) { n.legs[1].flag_letter_1 = 'C'; }, 0},
        {"another account", [](SPREAD_ENTRY& n, SPREAD_ENTRY&) { Put(n.account, "ACC2"); }, 0},
        {"other remarks", [](SPREAD_ENTRY& n, SPREAD_ENTRY&) { Put(n.remarks, "NEW"); }, 0},
    };
    for (const Case& c : cases) {
        // Both sides start as copies of one order, so the row's edit is the sole difference
        // between them.
        SPREAD_ENTRY next = original;
        SPREAD_ENTRY stored = original;
        c.edit(next, stored);
        auto order = NewOrder();
        EXPECT_EQ(order->IsSpreadOrderUnchanged(next, stored), c.unchanged) << c.name;
        EXPECT_EQ(order->ErrorMessage(), c.unchanged ? 61744 : -1) << c.name;
    }
}

// Both checks return the error message number itself, with 0 for success. An empty combination
// list passes, as there is nothing to compare with.
TEST_F(SpreadTest, CombinationRangeAndNormalMarketOfTheLegs) {
    auto order = NewOrder();
    EXPECT_EQ(order->CheckComboPriceRange({}, 5.0, 0), 0);
    ldb_spdcontract_info c{};
    c.leg1_eligible = '1';
    c.spread_pairs[0][1] = 1000000;   // the day's low: 0.1
    c.spread_pairs[1][0] = 3000000;   // the day's high: 0.3
    EXPECT_EQ(order->CheckComboPriceRange({c}, 0.2, 0), 0);
    // 0.35 lies above the day's high of 0.3. The same price passes below when the last argument is
    // 1, which turns the range test off.
    EXPECT_EQ(order->CheckComboPriceRange({c}, 0.35, 0), 65355);
    EXPECT_EQ(order->ErrorField(), 10);
    EXPECT_EQ(order->CheckComboPriceRange({c}, 0.35, 1), 0);
    c.leg1_eligible = '0';
    // Eligibility is refused even though 0.2 lies inside the range, and it points to field 2
    // instead of the price field 10.
    EXPECT_EQ(order->CheckComboPriceRange({c}, 0.2, 0), 65354);
    EXPECT_EQ(order->ErrorField(), 2);
    ldb_security_info barred = Contract(5060, "FUTCUR", "NZDINR");
    barred.market_state[0].eligibility = '0';
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, barred), 0);
    CONTRACT_DESC key{};
    Put(key.instrument_name, "FUTCUR");
    Put(key.symbol, "NZDINR");
    Put(key.series, "XX");
    key.expiry_date = ExpiryTime(kExpiry);
    key.strike_price = -1;
    Put(key.option_type, "XX");
    key.ca_level = -1;
    // The second argument is the leg number and affects just the report: the same barred contract
    // gives 65317 on field 30 as leg 1 and 65318 on field 31 as leg 2.
    EXPECT_EQ(order->CheckLegNormalMarket(key, 1), 65317);
    EXPECT_EQ(order->ErrorField(), 30);
    EXPECT_EQ(order->CheckLegNormalMarket(key, 2), 65318);
    EXPECT_EQ(order->ErrorField(), 31);
    Put(key.symbol, "USDINR");
    EXPECT_EQ(order->CheckLegNormalMarket(key, 1), 0);
}

// Loading is more lenient than validating for one kind: a suspended first leg is accepted in an
// SSP spread but still gives 33 in a BSP spread. Two legs of one contract are refused with 39, the
// same number ValidateSpreadEntry uses.
TEST_F(SpreadTest, LoadingLegsForDisplayAcceptsASuspendedSpreadLeg) {
    SPREAD_ENTRY e = Spread(1, "0.25");
    Put(e.legs[0].symbol, "JPYINR");
    EXPECT_EQ(NewOrder()->LoadSpreadLegs(&e, 0), 0);
    e.kind = 0;
    EXPECT_EQ(NewOrder()->LoadSpreadLegs(&e, 0), 33);
    SPREAD_ENTRY two = TwoLegs();
    two.legs[1].expiry = two.legs[0].expiry;
    EXPECT_EQ(NewOrder()->LoadSpreadLegs(&two, 1), 39);
}
