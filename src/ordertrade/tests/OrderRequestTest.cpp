// The 316-byte order request byte by byte: codes and books, prices, strikes,
// accounts, booked-order echoes, flags, good-till values and the auction and
// close-out forms; the send allowance and the sequence number.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "OTTestSupport.h"
#include "common/OrderFlags.h"
#include "runtime/CUtility.h"

using namespace ottest;

namespace {

// Runs the order helper against a FakeLink that keeps what is posted, then reads the posted bytes
// back at fixed offsets, so the tests pin the wire layout as well as the results. The fixture
// gives each of its tests a new link and helper, and a test fills an order, calls a build method
// and inspects Last(). Further down, the link's allowance decides whether a request is posted or
// parked, and its stored number decides where numbering resumes. The restart tests at the end use
// their own link, which compares each posted number with the stored one at the moment of the post.
struct OrderRequestTest : ::testing::Test {
    // Declared before the helper, which is given its address, so that it is destroyed after the
    // helper.
    FakeLink link;
    COTHostHelperFOImpl helper;
    void SetUp() override {
        helper.SetLink(&link);
        // These two values are process-wide and outlive a test. A failed ASSERT leaves a test
        // before its own reset lines, so they are cleared here as well.
        g_StpDefault.store(0);
        g_OfflineSending.store(0);
    }
    // Returns a copy, so a request kept in a local stays valid after later posts. It is empty when
    // nothing was posted, which is why the tests ASSERT the build result before indexing into it.
    std::vector<uint8_t> Last() { return link.posted.empty() ? std::vector<uint8_t>() : link.posted.back(); }
};

TEST_F(OrderRequestTest, CodeAndHostBookOfEachBookType) {
    // A code of 0 marks a book that must be refused: the build returns 0 and nothing reaches the
    // link.
    struct Case { int16_t book; int16_t code; int16_t hostBook; };
    // Books 3 and 10 share code 2080 and both go out as host book 3, so the request does not tell
    // them apart by these two fields.
    const Case cases[] = {{1, 2000, 1}, {2, 2020, 2}, {3, 2080, 3}, {10, 2080, 3}, {4, 2006, 4}, {5, 2010, 5},
                          {7, 2004, 7}, {6, 0, 0}, {8, 0, 0}};
    for (const Case& c : cases) {
        link.posted.clear();
        ORDER_INFO o = LimitOrder();
        o.book_type = c.book;
        const int result = helper.BuildOrderRequest(o, nullptr, nullptr);
        SCOPED_TRACE(c.book);
        if (c.code == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(link.posted.empty());
            continue;
        }
        ASSERT_EQ(result, 1);
        const auto r = Last();
        ASSERT_EQ(r.size(), 316u);
        // The code at 10 and the length at 38 are read in native order, the book at 116 as
        // big-endian: one request mixes both byte orders.
        EXPECT_EQ(Native16(r, 10), c.code);
        EXPECT_EQ(Native16(r, 38), 316);
        EXPECT_EQ(Be16(r, 116), c.hostBook);
    }
}

TEST_F(OrderRequestTest, EntryFieldsOfALimitOrder) {
    ASSERT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    const auto r = Last();
    EXPECT_EQ(Bytes(r, 8, 2), "US");
    EXPECT_EQ(Be32(r, 54), 4711);
    EXPECT_EQ(Bytes(r, 58, 6), "FUTCUR");
    EXPECT_EQ(Bytes(r, 64, 10), "USDINR    ");
    // The expected value comes from the same converter, so this checks where the expiry is placed,
    // not the date arithmetic.
    EXPECT_EQ(Be32(r, 74), CUtility::ExpiryTextToExchTime("26DEC2026"));
    EXPECT_EQ(Be32(r, 78), -1);
    EXPECT_EQ(Bytes(r, 82, 2), "XX");
    EXPECT_EQ(Bytes(r, 86, 5), "     ");
    // Prices travel as integers scaled by 10,000,000, so 725000000 stands for 72.5.
    EXPECT_EQ(Be32(r, 140), 725000000);
    EXPECT_EQ(Be16(r, 96), 0);
    EXPECT_EQ(Bytes(r, 106, 10), "ACC1      ");
    EXPECT_EQ(Bytes(r, 240, 10), "ABCDE1234F");
    EXPECT_EQ(Be16(r, 214), 1);  // client
    EXPECT_EQ(Be16(r, 118), 1);
    EXPECT_EQ(Be32(r, 128), 10);
    EXPECT_EQ(Be32(r, 132), 10);
    EXPECT_EQ(Be32(r, 120), 0);  // "DISCLOSED" reads 0
    EXPECT_EQ(FlagsLe(r, 164), 0x0008);
    EXPECT_EQ(r[164], 0x08);  // least significant byte first
    EXPECT_EQ(Be32(r, 168), 1234);
    EXPECT_EQ(Be16(r, 166), 7);
    EXPECT_EQ(Bytes(r, 172, 5), "DEM01");
    EXPECT_EQ(Bytes(r, 202, 12), std::string(12, ' '));
    EXPECT_EQ(r[201], 'O');
    EXPECT_EQ(r[219], 'P');
    EXPECT_EQ(Be16(r, 216), 3);
    // A new helper counts from 0 and the first request carries 1.
    EXPECT_EQ(Be32(r, 220), 1);
    EXPECT_EQ(Bytes(r, 264, 52), std::string(52, ' '));
    EXPECT_EQ(Bytes(r, 0, 8), std::string(8, '\0'));
    EXPECT_EQ(r[94], 0);
}

TEST_F(OrderRequestTest, StrikesPricesAndKinds) {
    // Each of these texts means no strike. The request then carries -1, and the option type
    // becomes "XX" even though the order says "CE".
    for (const char* strike : {"-1", "", "Strike"}) {
        ORDER_INFO o = LimitOrder();
        Set(o.strike_price, strike);
        Set(o.option_type, "CE");
        ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
        EXPECT_EQ(Be32(Last(), 78), -1) << strike;
        EXPECT_EQ(Bytes(Last(), 82, 2), "XX") << strike;
    }
    ORDER_INFO option = LimitOrder();
    Set(option.strike_price, "74.25");
    Set(option.option_type, "CE");
    ASSERT_EQ(helper.BuildOrderRequest(option, nullptr, nullptr), 1);
    EXPECT_EQ(Be32(Last(), 78), 742500000);
    EXPECT_EQ(Bytes(Last(), 82, 2), "CE");

    struct Case { char kind; const char* price; int32_t sent; uint16_t flags; int16_t priceKind; };
    // Kind 'M' with "MARKET" adds 0x0040 to the 0x0008 of a plain order and sets the price kind to
    // 2, but 'M' with "000" does neither, so the kind alone does not decide. Kind 'A' adds 0x0080
    // and sends 0 although the order has a price of 72.5.
    const Case cases[] = {{'M', "MARKET", 0, 0x0048, 2}, {'A', "72.5", 0, 0x0088, 0}, {'L', "72", 720000000, 0x0008, 0},
                          {'M', "000", 0, 0x0008, 0}};
    for (const Case& c : cases) {
        ORDER_INFO o = LimitOrder();
        o.price_kind = c.kind;
        Set(o.price, c.price);
        ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
        EXPECT_EQ(Be32(Last(), 140), c.sent) << c.price;
        EXPECT_EQ(FlagsLe(Last(), 164), c.flags) << c.price;
        EXPECT_EQ(Be16(Last(), 96), c.priceKind) << c.price;
    }
}

TEST_F(OrderRequestTest, StopLossTakesTheTriggerWhenThePriceIsNone) {
    ORDER_INFO o = LimitOrder();
    o.book_type = 3;
    o.trigger_kind = 4;
    // "000" counts as no price, so the trigger of 71.5 is expected in both the price field and the
    // trigger field, as 715000000.
    Set(o.price, "000");
    Set(o.trigger_price, "71.5");
    ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
    EXPECT_EQ(Be32(Last(), 140), 715000000);
    EXPECT_EQ(Be32(Last(), 144), 715000000);
    // Trigger kind 4 gives 0x0020 on top of 0x0008; kind 3, used below, gives 0x0010 instead.
    EXPECT_EQ(FlagsLe(Last(), 164), 0x0028);
    o.book_type = 10;
    o.trigger_kind = 3;
    o.fill_condition = 2;
    Set(o.min_fill_quantity, "5");
    ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
    EXPECT_EQ(Be16(Last(), 116), 3);
    EXPECT_EQ(FlagsLe(Last(), 164), 0x0018 | 0x8000);
    EXPECT_EQ(Be32(Last(), 156), 5);
}

TEST_F(OrderRequestTest, AccountsAndPan) {
    ORDER_INFO o = LimitOrder();
    // The literal text "account" is not sent as an account: "CLI" goes out instead, and the PAN is
    // blanked although the order still has one.
    Set(o.account, "account");
    ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
    EXPECT_EQ(Bytes(Last(), 106, 10), "CLI       ");
    EXPECT_EQ(Bytes(Last(), 240, 10), std::string(10, ' '));

    o = LimitOrder();
    // With this set, the account field carries the broker code "DEM01" instead of the order's
    // "ACC1", and the field at 214 changes from 1 to 2.
    o.pro_client = 1;
    Set(o.pan, "");
    ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
    EXPECT_EQ(Bytes(Last(), 106, 10), "DEM01     ");
    EXPECT_EQ(Be16(Last(), 214), 2);
    EXPECT_EQ(Bytes(Last(), 240, 10), std::string(10, ' '));

    link.session.m_DealerUserType = 1;  // a second user type sends no broker and branch
    ASSERT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    EXPECT_EQ(Bytes(Last(), 172, 5), "     ");
    EXPECT_EQ(Be16(Last(), 166), 0);
}

// The user and branch differ from the 1234 and 7 that a new order sends, so an echoed value cannot
// be mistaken for the session's own.
ORDER_INFO Booked() {
    ORDER_INFO b = LimitOrder();
    b.order_number = 2026000012345.0;
    b.entry_time = 1000;
    b.last_modified_time = 2000;
    b.quantity_traded = 3;
    Set(b.user_id, "555");
    Set(b.branch_id, "12");
    b.carried_flag = 1;
    for (int i = 0; i < 8; ++i) b.activity_ref[i] = static_cast<uint8_t>(i + 1);
    return b;
}

TEST_F(OrderRequestTest, ModificationAndCancellationEchoTheBookedOrder) {
    const ORDER_INFO booked = Booked();
    ORDER_INFO o = LimitOrder();
    o.operation = 3;
    ASSERT_EQ(helper.BuildOrderRequest(o, &booked, nullptr), 1);
    auto r = Last();
    EXPECT_EQ(Native16(r, 10), 2040);
    // Exact comparison is sound here: a whole number of this size is far below 2^53, so a double
    // holds it without rounding.
    EXPECT_EQ(BeDouble(r, 98), 2026000012345.0);
    EXPECT_EQ(Be32(r, 152), 1000);
    EXPECT_EQ(Be32(r, 160), 2000);
    EXPECT_EQ(Be32(r, 136), 3);
    EXPECT_EQ(Be32(r, 168), 555);
    EXPECT_EQ(Be16(r, 166), 12);
    // The eight bytes go out reversed: activity_ref holds 1 to 8, so offset 256 has 8 and offset
    // 263 has 1.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r[256 + i], 8 - i);
    // 0x1000 is expected for the modification only; the cancellation below keeps 0x0100 and 0x0008
    // without it.
    EXPECT_EQ(FlagsLe(r, 164), 0x1000 | 0x0100 | 0x0008);

    o.operation = 4;
    Set(o.second_quantity, "7");
    ASSERT_EQ(helper.BuildOrderRequest(o, &booked, nullptr), 1);
    r = Last();
    EXPECT_EQ(Native16(r, 10), 2070);
    // A cancellation takes this field from second_quantity, while the neighbouring one at 128
    // stays at 10.
    EXPECT_EQ(Be32(r, 132), 7);
    EXPECT_EQ(Be32(r, 128), 10);
    EXPECT_EQ(FlagsLe(r, 164), 0x0100 | 0x0008);
}

TEST_F(OrderRequestTest, ValidityAndFillFlags) {
    struct Case { int16_t validity; int16_t fill; int16_t book; uint16_t flags; };
    // Validities 1, 2 and 3 give 0x0008, 0x0002 and 0x0004. Fill condition 1 adds 0x0001 and 2
    // adds 0x8000, so validity 1 with fill 2 makes 0x8008.
    const Case cases[] = {{2, 0, 1, 0x0002}, {3, 0, 1, 0x0004}, {1, 1, 1, 0x0009}, {1, 2, 2, 0x8008}};
    for (const Case& c : cases) {
        ORDER_INFO o = LimitOrder();
        o.validity = c.validity;
        o.fill_condition = c.fill;
        o.book_type = c.book;
        Set(o.min_fill_quantity, "4");
        ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
        EXPECT_EQ(FlagsLe(Last(), 164), c.flags) << c.validity << " " << c.fill;
        // The minimum of 4 is set in every case but sent only for fill condition 2. Condition 1
        // sends the whole quantity of 10, and no condition sends 0.
        EXPECT_EQ(Be32(Last(), 156), c.fill == 1 ? 10 : c.fill == 2 ? 4 : 0);
    }
    ORDER_INFO gtd = LimitOrder();
    gtd.validity = 4;
    Set(gtd.good_till_date, "31DEC2026");
    ASSERT_EQ(helper.BuildOrderRequest(gtd, nullptr, nullptr), 1);
    int16_t parts[3] = {1980, 1, 1};
    EXPECT_EQ(Be32(Last(), 148), CUtility::DateTimeTextToExchTime(parts, "31DEC2026", nullptr, nullptr));
    EXPECT_EQ(FlagsLe(Last(), 164), 0);

    const size_t before = link.posted.size();
    // An unfilled date mask refuses the order before it uses a number: five requests were posted
    // so far, and the sequence stays at 5.
    Set(gtd.good_till_date, "DDMMMYYYY");
    EXPECT_EQ(helper.BuildOrderRequest(gtd, nullptr, nullptr), 0);
    EXPECT_EQ(link.posted.size(), before);
    EXPECT_EQ(helper.GetSequenceNumber(), static_cast<int32_t>(before));

    ORDER_INFO days = LimitOrder();
    days.validity = 5;
    Set(days.good_till_days, "3");
    ASSERT_EQ(helper.BuildOrderRequest(days, nullptr, nullptr), 1);
    // Validity 5 puts a plain count of days in the field where validity 4 puts a time.
    EXPECT_EQ(Be32(Last(), 148), 3);
}

TEST_F(OrderRequestTest, AdditionalFlagsAndOfflineReason) {
    ORDER_INFO o = LimitOrder();
    o.collateral_kind = 3;
    g_StpDefault.store(1);
    g_OfflineSending.store(1);
    ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
    EXPECT_EQ(Last()[218], 0x13);
    EXPECT_EQ(Be16(Last(), 48), 1);
    g_StpDefault.store(0);
    g_OfflineSending.store(0);
}

TEST_F(OrderRequestTest, AuctionForms) {
    ORDER_INFO o = LimitOrder();
    o.book_type = 7;
    Set(o.auction_number, "42");
    o.auction_role = 'I';
    // Times are sent as minutes: "01:30" becomes 90 and "00:45" becomes 45.
    Set(o.first_time, "01:30");
    Set(o.second_time, "00:45");
    o.settlement_choice = 2;
    ASSERT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
    auto r = Last();
    EXPECT_EQ(Native16(r, 10), 2004);
    // The auction number occupies offset 148, which the good-till forms use for their date or day
    // count.
    EXPECT_EQ(Be32(r, 148), 42);
    EXPECT_EQ(r[94], 1);
    EXPECT_EQ(r[40], 'I');
    EXPECT_EQ(Be16(r, 42), 90);
    EXPECT_EQ(Be16(r, 44), 45);
    EXPECT_EQ(Be16(r, 216), 2);

    Set(o.strike_price, "74.25");
    Set(o.option_type, "PE");
    const ORDER_INFO booked = Booked();
    o.operation = 4;
    // Called directly here, whereas the request above reached its auction form through
    // BuildOrderRequest and book type 7.
    ASSERT_EQ(helper.BuildAuctionOrderRequest(o, &booked, nullptr), 1);
    r = Last();
    EXPECT_EQ(Native16(r, 10), 2070);
    EXPECT_EQ(Be16(r, 116), 7);
    EXPECT_EQ(Be32(r, 74), -1);
    EXPECT_EQ(Be32(r, 78), 74);  // the integer part, not a price
    EXPECT_EQ(Be32(r, 148), 42);
    EXPECT_EQ(Be32(r, 120), 0);
    EXPECT_EQ(Be32(r, 140), 725000000);
    EXPECT_EQ(BeDouble(r, 98), booked.order_number);
    // The booked order has a nonzero activity_ref, yet this form does not echo it. The text areas
    // checked below are likewise zero bytes, where the general form writes spaces.
    EXPECT_EQ(Bytes(r, 256, 8), std::string(8, '\0'));
    EXPECT_EQ(r[201], 'O');
    EXPECT_EQ(Bytes(r, 240, 10), std::string(10, '\0'));
    EXPECT_EQ(Bytes(r, 264, 52), std::string(52, '\0'));
}

TEST_F(OrderRequestTest, CloseOutForm) {
    ORDER_INFO o = LimitOrder();
    o.pro_client = 1;
    o.operation = 3;  // not looked at
    o.fill_condition = 1;
    o.validity = 3;
    o.collateral_kind = 1;
    g_StpDefault.store(1);
    // The participant goes into the account field, even with pro_client set.
    Set(o.participant, "PART01");
    ASSERT_EQ(helper.SendOrderRequestFromOrder(o, "BRK9"), 1);
    auto r = Last();
    g_StpDefault.store(0);
    EXPECT_EQ(Native16(r, 10), 2000);
    // The user number sits in the first four bytes in native order, while the usual user and
    // branch fields at 168 and 166 stay 0. Copying it out avoids reading an int through a byte
    // pointer.
    int32_t user;
    std::memcpy(&user, &r[0], 4);
    EXPECT_EQ(user, 1234);
    EXPECT_EQ(Bytes(r, 172, 5), "BRK9 ");
    EXPECT_EQ(Bytes(r, 106, 10), "PART01    ");
    EXPECT_EQ(Be32(r, 168), 0);
    EXPECT_EQ(Be16(r, 166), 0);
    // Validity 3 and fill condition 1 were set above, but this form sends neither their flags nor
    // a fill quantity.
    EXPECT_EQ(FlagsLe(r, 164), 0);
    EXPECT_EQ(Be32(r, 156), 0);
    EXPECT_EQ(r[218], 0x02);
    o.book_type = 2;
    // A book type of 2 is refused, although BuildOrderRequest accepts it.
    EXPECT_EQ(helper.SendOrderRequestFromOrder(o, "BRK9"), 0);
}

// Each order form announces its request as it starts building it, so the
// interactive thread wakes meanwhile.
TEST_F(OrderRequestTest, EachOrderFormAnnouncesItsRequestBeforePostingIt) {
    ORDER_INFO auction = LimitOrder();
    auction.book_type = 7;
    const std::function<int()> forms[] = {
        [&] { return helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr); },
        [&] { return helper.BuildAuctionOrderRequest(auction, nullptr, nullptr); },
        [&] { return helper.SendOrderRequestFromOrder(LimitOrder(), "BRK9"); },
    };
    for (size_t i = 0; i < std::size(forms); ++i) {
        SCOPED_TRACE(i);
        link.announcedAt.clear();
        const size_t before = link.posted.size();
        ASSERT_EQ(forms[i](), 1);
        EXPECT_EQ(link.posted.size(), before + 1);
        // Each entry is the number of posts at the moment of an announcement. A single entry equal
        // to the old count proves one announcement, made before the post; one made afterwards
        // would read one higher.
        EXPECT_EQ(link.announcedAt, std::vector<size_t>{before});
    }
}

TEST_F(OrderRequestTest, AllowanceParksWithOwnNumbersAndFlushesInOrder) {
    link.allowance = 3;
    for (int i = 0; i < 5; ++i) {
        ORDER_INFO o = LimitOrder();
        // The quantity equals the sequence number the order should get, so after the flush one
        // loop can check both the order of sending and that each number stayed with its own
        // request.
        Set(o.quantity, std::to_string(i + 1).c_str());
        EXPECT_EQ(helper.BuildOrderRequest(o, nullptr, nullptr), 1);
    }
    // Three orders use up the allowance and two are parked. Parking still returns 1 and still
    // takes a number, so the sequence is at 5.
    ASSERT_EQ(link.posted.size(), 3u);
    EXPECT_EQ(helper.GetPendingCount(), 2);
    EXPECT_EQ(helper.GetSequenceNumber(), 5);
    // One store covers all five numbers, because the database is given the end of a block and not
    // each number.
    EXPECT_EQ(link.stored, std::vector<int32_t>{COTHostHelperFOImpl::kSequenceBlock});
    link.allowance = 10;  // the next invitation
    EXPECT_EQ(helper.FlushPendingRequests(), 1);
    ASSERT_EQ(link.posted.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Be32(link.posted[i], 220), i + 1);
        EXPECT_EQ(Be32(link.posted[i], 132), i + 1);
    }
    // X.25: no allowance is consulted.
    link.tcp = 0;
    // With an allowance of 0 a TCP link would park this request; here it must be posted at once.
    link.allowance = 0;
    EXPECT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    EXPECT_EQ(link.posted.size(), 6u);
}

TEST_F(OrderRequestTest, FailedPostAdvancesNothingAndDiscardIsLogged) {
    link.postFails = 1;
    EXPECT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 0);
    // The failed request gives its number back, so the next order will be number 1.
    EXPECT_EQ(helper.GetSequenceNumber(), 0);
    link.postFails = 0;
    EXPECT_EQ(helper.DiscardPendingRequests(), 0);
    link.allowance = 0;
    EXPECT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    EXPECT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    EXPECT_EQ(helper.DiscardPendingRequests(), 2);
    ASSERT_EQ(link.logged.size(), 2u);
    // The second parked order already has number 2, and the log must name it so that a dropped
    // order can be identified.
    EXPECT_NE(link.logged[1].find("code 2000 token 4711 side 1 quantity 10 number 2"), std::string::npos)
        << link.logged[1];
    EXPECT_EQ(helper.GetPendingCount(), 0);
    EXPECT_TRUE(link.posted.empty());
}

TEST_F(OrderRequestTest, TwoThreadsNeverShareANumber) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 500; ++i) helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr);
        });
    // The posted list is read only after both threads have ended.
    for (auto& t : threads) t.join();
    std::set<int32_t> numbers;
    for (const auto& r : link.posted) numbers.insert(Be32(r, 220));
    EXPECT_EQ(numbers.size(), 1000u);
    // 1000 different numbers with 1000 as the highest means that none was shared and none was
    // skipped.
    EXPECT_EQ(*numbers.rbegin(), 1000);
    EXPECT_GE(link.storedSeq, 1000);
}

TEST_F(OrderRequestTest, SequenceLoadedAtLogon) {
    helper.LoadSequenceNumber();
    EXPECT_EQ(helper.GetSequenceNumber(), 0);  // nothing stored: unchanged
    link.storedSeq = 41;
    helper.LoadSequenceNumber();
    ASSERT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    // The stored value counts as used, so numbering goes on at 41 + 1.
    EXPECT_EQ(Be32(Last(), 220), 42);
}

// The database holds a number at least as high as any request's before that
// request is posted, so however the program dies (even between a post and
// anything after it), the next start goes on above every number sent. The
// numbers are stored a block at a time: one synced commit per block.
struct StoredAheadLink : FakeLink {
    // Large enough that no request is parked, so each build posts at once and the check in
    // PostToHost sees it.
    StoredAheadLink() { allowance = 1 << 30; }
    int storeFails = 0;
    int postedAboveStore = 0;  // posts whose number the database did not cover yet
    int StoreUniqueSeqNo(int32_t value) override {
        // A nonzero result reports failure, and nothing is recorded as stored.
        if (storeFails) return 1;
        return FakeLink::StoreUniqueSeqNo(value);
    }
    int PostToHost(const void* request, size_t length) override {
        const auto* p = static_cast<const uint8_t*>(request);
        // Compared before the base class takes the post, because the number must be covered by
        // then. A number equal to the stored one is covered.
        if (Be32(std::vector<uint8_t>(p, p + length), 220) > storedSeq) ++postedAboveStore;
        return FakeLink::PostToHost(request, length);
    }
};

TEST(SequenceNumberRestart, AStartAfterAKillAtAnyPointNeverReusesANumber) {
    constexpr int kBlock = COTHostHelperFOImpl::kSequenceBlock;
    // The counts lie on both sides of a block boundary, where a store made one request late would
    // show.
    for (int killedAfter : {1, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 7}) {
        SCOPED_TRACE(killedAfter);
        StoredAheadLink link;
        int32_t highest = 0;
        {
            // Only this helper goes away at the end of the scope; the link lives on and plays the
            // database that the next start reads.
            COTHostHelperFOImpl before;
            before.SetLink(&link);
            before.LoadSequenceNumber();
            for (int i = 0; i < killedAfter; ++i) ASSERT_EQ(before.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
            for (const auto& r : link.posted) highest = std::max(highest, Be32(r, 220));
        }
        EXPECT_EQ(highest, killedAfter);
        EXPECT_EQ(link.postedAboveStore, 0);
        // Rounds up to whole blocks: a full block needs one store, and one request more needs two.
        EXPECT_EQ(link.stored.size(), static_cast<size_t>((killedAfter + kBlock - 1) / kBlock));
        // The next start: a new process reads what the database holds.
        COTHostHelperFOImpl after;
        after.SetLink(&link);
        after.LoadSequenceNumber();
        ASSERT_EQ(after.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
        // Greater, not the next number: the rest of a started block is skipped. After a single
        // request the new start goes on at kBlock + 1.
        EXPECT_GT(Be32(link.posted.back(), 220), highest);
        EXPECT_EQ(link.postedAboveStore, 0);
    }
}

TEST(SequenceNumberRestart, AFailedStoreIsTriedAgainByTheNextRequest) {
    StoredAheadLink link;
    COTHostHelperFOImpl helper;
    helper.SetLink(&link);
    link.storeFails = 1;
    ASSERT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);  // still sent
    EXPECT_TRUE(link.stored.empty());
    link.storeFails = 0;
    ASSERT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    // The new block is counted from the last number used, 1, and not from this request's own
    // number, 2.
    EXPECT_EQ(link.stored, std::vector<int32_t>{1 + COTHostHelperFOImpl::kSequenceBlock});
    // Another database (another user's logon) gets its own block.
    StoredAheadLink other;
    other.storedSeq = 5;
    helper.SetLink(&other);
    // Loading replaces the helper's count with this database's 5. The block stored in the first
    // database does not count here, so a store is expected before number 6 goes out.
    helper.LoadSequenceNumber();
    ASSERT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    EXPECT_EQ(Be32(other.posted.back(), 220), 6);
    EXPECT_EQ(other.stored, std::vector<int32_t>{5 + COTHostHelperFOImpl::kSequenceBlock});
}

}  // namespace
