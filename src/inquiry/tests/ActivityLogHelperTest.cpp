// The activity log helper: where pages come from, local paging over the
// user database, the 1050 request bytes and the 1051 decode.
#include <climits>
#include <cstring>
#include <vector>

#include "InquiryFixture.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
#include "common/SessionRecords.h"
#include "inquiry/CActivityLogHelper.h"
#include "runtime/PooledMessage.h"

namespace {

using namespace inqtest;

// Records what the helper sends to the host.
class FakeLink : public CWnd {
public:
    // A hidden window is enough, because the session reaches its connections through window
    // messages.
    FakeLink() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~FakeLink() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<std::vector<uint8_t>> sent;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            // The bytes are copied into sent because the pooled message is local to this branch
            // and gone when it returns.
            const CPooledMessage posted(wParam, lParam);
            if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The fields are text, as a user would enter them, and those not set stay empty. Contract, expiry
// and the strike of -1 agree with the records Order makes, so by default the filter accepts them.
// Branch 7 is the number SetUp gives the session and dealer 1001 is the records' user id.
ACTIVITY_LOG_CRITERIA Criteria(const char* forText = "ALL", const char* dealer = "1001", const char* branch = "7") {
    ACTIVITY_LOG_CRITERIA c{};
    Put(c.market_type, "N");
    Put(c.instrument, "FUTCUR");
    Put(c.symbol, "USDINR");
    Put(c.expiry, kExpiry);
    Put(c.strike, "-1");
    Put(c.position, "ALL");
    Put(c.dealer, dealer);
    Put(c.trading_member, "M0042");
    Put(c.branch, branch);
    Put(c.for_text, forText);
    return c;
}

// The bytes are widened to unsigned before the shift, so a first byte of 0x80 or more does not
// shift into the sign of an int. Bytes 00 00 03 E9 give 1001. The index is not checked, so a test
// has to assert the message's size first.
int32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]);
}
int16_t Be16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] << 8 | b[at + 1]); }

class ActivityLogHelperTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        session.SetConnectionWindow(kConnInteractiveCD, &link, ::GetCurrentThreadId());
        CMarketSession& cd = session.GetMarketSession(1);
        // User type 0 with secondary type 0 makes the helper read the user database, so the tests
        // of this fixture get their rows without a host reply.
        cd.m_UserType = 0;
        cd.m_DealerUserType = 0;
        cd.m_UserTraderNumber = 7;
    }
    void TearDown() override {
        // The session has to let go of the link before the fixture's members, and the link's
        // window with them, are destroyed.
        session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);
        InquiryTest::TearDown();
    }
    // An order activity of the futures contract; order numbers 1..n.
    ldb_order_info Order(double number, int32_t time, int16_t buySell = 2, int16_t proClient = 2) {
        ldb_order_info r{};
        r.status = 1;
        r.row_kind = 1;
        r.order_number = number;
        Put(r.instrument_name, "FUTCUR");
        Put(r.symbol, "USDINR");
        Put(r.series, "XX");
        // Made from the same kExpiry text that Criteria carries; a record whose expiry differs by
        // as little as 1 ends the reading.
        r.expiry_date = ExpiryTime(kExpiry);
        r.strike_price = -1;
        Put(r.option_type, "XX");
        r.book_type = 1;
        r.market_type = 1;
        r.buy_sell = buySell;
        r.pro_client = proClient;
        r.quantity_remaining = 3;
        // The database holds a buy's price negated: 12.5 is stored as -125000000 for a buy and as
        // 125000000 for a sell.
        r.signed_price = buySell == 1 ? -125000000 : 125000000;
        r.activity_time = time;
        r.open_close = 'O';
        std::memcpy(r.activity_code, "  ", 2);
        r.validity = '0';
        r.user_id = 1001;
        return r;
    }
    void AddOrders(int n) {
        // The times rise with the order numbers, 1001 for order 1 and 1009 for order 9, so both
        // give the same sequence. A failed ASSERT leaves this helper but not the test that called
        // it.
        for (int i = 1; i <= n; ++i) ASSERT_EQ(Add(1, REC_USR_ORDER, Order(i, 1000 + i)), 0);
    }
    // Takes just the rows that RowCount announces. After a step past either end the count is 0
    // while the old rows can still be read, so such tests look at RowCount and Row(0) instead.
    std::vector<double> Page() const {
        std::vector<double> out;
        for (int i = 0; i < helper.RowCount(); ++i) out.push_back(helper.Row(i).order_number);
        return out;
    }
    // The helper's requests are posted, and reach link.sent when the queue is pumped.
    void Flush() { PumpPending(); }

    FakeLink link;
    CActivityLogHelperFO helper;
};

// Types 1, 2 and 3 go to the host even for the user's own branch and number. Type 4 is local when
// both branch and dealer are the user's own, type 5 when the dealer is, whatever the branch.
// Secondary type 3 sends types 0, 4 and 5 to the host, while type 6 stays local with it.
TEST(ActivityLogSource, UserTypesAndOwnership) {
    struct Case {
        int16_t type, secondary;
        int32_t branch, dealer;
        bool local;
    };
    // Own branch 7, own user 1001.
    const Case cases[] = {
        {0, 0, 7, 1001, true},  {0, 2, 9, 55, true},    {0, 3, 7, 1001, false}, {1, 0, 7, 1001, false},
        {2, 0, 7, 1001, false}, {3, 0, 7, 1001, false}, {4, 0, 7, 1001, true},  {4, 0, 8, 1001, false},
        {4, 0, 7, 1002, false}, {4, 3, 7, 1001, false}, {5, 0, 8, 1001, true},  {5, 0, 7, 1002, false},
        {5, 3, 7, 1001, false}, {6, 3, 1, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CActivityLogHelperFO::ChoosesLocal(c.type, c.secondary, 7, 1001, c.branch, c.dealer), c.local)
            << "type " << c.type << " secondary " << c.secondary << " branch " << c.branch << " dealer " << c.dealer;
}

TEST_F(ActivityLogHelperTest, StartRefusesMissingAndCashContracts) {
    ACTIVITY_LOG_CRITERIA c = Criteria();
    Put(c.symbol, "EURINR");
    // A symbol without a contract gives 1. The other refusal has its own code, 2, and is tried on
    // a fresh helper so that nothing carries over from this one.
    EXPECT_EQ(helper.StartInquiry(c), 1);
    ACTIVITY_LOG_CRITERIA zero = Criteria();
    Put(zero.symbol, "ZEROTK");
    CActivityLogHelperFO other;
    EXPECT_EQ(other.StartInquiry(zero), 2);
    // Without the pump a request posted by mistake would still be in the queue, and the empty list
    // would prove nothing.
    Flush();
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(ActivityLogHelperTest, LocalPagingOverNineRecords) {
    AddOrders(9);
    // StartInquiry reads the first page itself, so rows 1 to 4 are there before a ReadLocalPage
    // call.
    ASSERT_EQ(helper.StartInquiry(Criteria()), 0);
    EXPECT_EQ(helper.IsLocalSource(), 1);
    EXPECT_EQ(Page(), (std::vector<double>{1, 2, 3, 4}));
    helper.ReadLocalPage(CActivityLogHelper::kNext);
    EXPECT_EQ(Page(), (std::vector<double>{5, 6, 7, 8}));
    helper.ReadLocalPage(CActivityLogHelper::kNext);
    EXPECT_EQ(Page(), (std::vector<double>{9}));
    // Past the end: no rows, the page and its anchors stay.
    helper.ReadLocalPage(CActivityLogHelper::kNext);
    EXPECT_EQ(helper.RowCount(), 0);
    EXPECT_EQ(helper.Row(0).order_number, 9);
    // The step back counts from record 9, the page last shown, and not from the empty position
    // after it. That is why 5 to 8 come back.
    helper.ReadLocalPage(CActivityLogHelper::kPrevious);
    EXPECT_EQ(Page(), (std::vector<double>{5, 6, 7, 8}));
    // One to three earlier records: the first page instead.
    helper.ReadLocalPage(CActivityLogHelper::kNext);
    // The last page is the last four records, 6 to 9, not the ninth alone as paging forward gave.
    // Pages therefore need not start at 1, 5 and 9, and the step back from here gives 2 to 5.
    helper.ReadLocalPage(CActivityLogHelper::kLast);
    EXPECT_EQ(Page(), (std::vector<double>{6, 7, 8, 9}));
    helper.ReadLocalPage(CActivityLogHelper::kPrevious);
    EXPECT_EQ(Page(), (std::vector<double>{2, 3, 4, 5}));
    // Record 1 alone lies before 2, so the page is filled up from the start to 1 to 4.
    helper.ReadLocalPage(CActivityLogHelper::kPrevious);
    EXPECT_EQ(Page(), (std::vector<double>{1, 2, 3, 4}));
    // Before the start: nothing, the page stays.
    helper.ReadLocalPage(CActivityLogHelper::kPrevious);
    EXPECT_EQ(helper.RowCount(), 0);
    EXPECT_EQ(helper.Row(0).order_number, 1);
    helper.ReadLocalPage(CActivityLogHelper::kFirst);
    EXPECT_EQ(Page(), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(ActivityLogHelperTest, LastPageOfThreeMovesUp) {
    AddOrders(3);
    ASSERT_EQ(helper.StartInquiry(Criteria()), 0);
    // With fewer records than a page holds, the rows start at row 0 instead of leaving a gap at
    // the top.
    helper.ReadLocalPage(CActivityLogHelper::kLast);
    EXPECT_EQ(Page(), (std::vector<double>{1, 2, 3}));
}

TEST_F(ActivityLogHelperTest, LocalRowsKeepBuyPricesNegated) {
    ldb_order_info buy = Order(1, 1001, 1);
    buy.signed_trigger_price = -124000000;
    buy.minimum_fill_quantity = 2;
    buy.all_or_none = '1';
    ASSERT_EQ(Add(1, REC_USR_ORDER, buy), 0);
    // The fill has the order's number but a later time, so it comes as the second row. Its price
    // is stored positive, unlike the order's.
    ldb_order_info fill = Order(1, 1002, 1);
    fill.status = 11;
    fill.row_kind = 2;
    fill.fill_number = 77;
    fill.fill_quantity = 2;
    fill.fill_price = 125100000;
    std::memcpy(fill.activity_code, "B ", 2);
    ASSERT_EQ(Add(1, REC_USR_ORDER, fill), 0);
    ASSERT_EQ(helper.StartInquiry(Criteria()), 0);
    ASSERT_EQ(helper.RowCount(), 2);
    const ACTIVITY_LOG_ROW& o = helper.Row(0);
    EXPECT_EQ(o.price, -125000000);
    EXPECT_EQ(o.trigger_price, -124000000);
    EXPECT_EQ(o.quantity, 3);
    // Day comes from validity '0' and the minimum fill from its quantity of 2. The '1' in
    // all_or_none sets no bit in a local row.
    EXPECT_EQ(o.order_terms, kTermDay | kTermMinFill);
    EXPECT_EQ(o.minimum_fill, 2);
    const ACTIVITY_LOG_ROW& t = helper.Row(1);
    EXPECT_EQ(t.price, -125100000);  // a buy fill too, as the host's pages give it
    // A fill's quantity is taken from fill_quantity, while the order above shows its remaining 3.
    EXPECT_EQ(t.quantity, 2);
    EXPECT_EQ(t.trade_number, 77);
    EXPECT_EQ(t.record_type, 11);
}

TEST_F(ActivityLogHelperTest, FilterRecordTable) {
    ASSERT_EQ(helper.StartInquiry(Criteria()), 0);  // an empty database: the filter is set up
    struct Case {
        const char* name;
        const char* forText;
        char position;  // criteria's open/close filter letter
        void (*edit)(ldb_order_info&, ORDER_ACTIVITY_KEY&);
        // 1 takes the record, 2 ends the reading because another contract or book has been
        // reached, and 3 passes over this record and lets the reading go on.
        int expected;
    };
    // Status 4 is passed over while row_kind is 1 and kept once it is 0. An account has to match
    // as a whole: AC011 does not pass for AC01.
    const Case cases[] = {
        {"accepted", "ALL", 'A', [](ldb_order_info&, ORDER_ACTIVITY_KEY&) {}, 1},
        {"other symbol stops", "ALL", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { Put(r.symbol, "EURINR"); }, 2},
        {"other book stops", "ALL", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { r.market_type = 2; }, 2},
        {"other expiry stops", "ALL", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { r.expiry_date += 1; }, 2},
        {"type 3 skipped", "ALL", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { r.status = 3; }, 3},
        {"type 16 skipped", "ALL", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { r.status = 16; }, 3},
        {"type 4 current skipped", "ALL", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { r.status = 4; }, 3},
        {"type 4 superseded kept", "ALL", 'A',
         [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) {
             r.status = 4;
             r.row_kind = 0;
         },
         1},
        {"close filter skips open", "ALL", 'C', [](ldb_order_info&, ORDER_ACTIVITY_KEY&) {}, 3},
        {"open filter keeps open", "ALL", 'O', [](ldb_order_info&, ORDER_ACTIVITY_KEY&) {}, 1},
        {"PRO keeps proprietary", "PRO", 'A', [](ldb_order_info&, ORDER_ACTIVITY_KEY&) {}, 1},
        {"PRO skips client", "PRO", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { r.pro_client = 1; }, 3},
        {"ALL CLIENT keeps client", "ALL CLIENT", 'A',
         [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { r.pro_client = 1; }, 1},
        {"ALL CLIENT skips proprietary", "ALL CLIENT", 'A', [](ldb_order_info&, ORDER_ACTIVITY_KEY&) {}, 3},
        {"account matches", "AC01", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { Put(r.account_number, "AC01"); },
         1},
        {"account differs", "AC01", 'A', [](ldb_order_info& r, ORDER_ACTIVITY_KEY&) { Put(r.account_number, "AC011"); },
         3},
    };
    for (const Case& c : cases) {
        ACTIVITY_LOG_CRITERIA crit = Criteria(c.forText);
        Put(crit.position, c.position == 'A' ? "ALL" : c.position == 'O' ? "open" : "CLOSE");
        // A new helper for each case, since StartInquiry sets the filter up from that case's
        // criteria.
        CActivityLogHelperFO h;
        ASSERT_EQ(h.StartInquiry(crit), 0);
        ldb_order_info r = Order(1, 1001);
        ORDER_ACTIVITY_KEY k{};
        std::memcpy(k.instrument_name, r.instrument_name, sizeof k.instrument_name);
        std::memcpy(k.symbol, r.symbol, sizeof k.symbol);
        std::memcpy(k.series, r.series, sizeof k.series);
        k.expiry_date = r.expiry_date;
        k.strike_price = r.strike_price;
        std::memcpy(k.option_type, r.option_type, sizeof k.option_type);
        k.market_type = 1;
        // The edit comes after the key was filled and the cases change just the record, so the key
        // remains that of the accepted contract and the result follows from the record's own
        // fields.
        c.edit(r, k);
        // The running total is also the row that an accepted record is written to: with 2 it must
        // appear in Row(2).
        h.runningTotal = 2;
        EXPECT_EQ(h.FilterRecord(r, k), c.expected) << c.name;
        if (c.expected == 1) {
            EXPECT_EQ(h.Row(2).order_number, 1) << c.name;
        }
    }
}

class ActivityLogHostTest : public ActivityLogHelperTest {
protected:
    void SetUp() override {
        ActivityLogHelperTest::SetUp();
        // Set after the base set-up, which makes it 0. Type 3 takes its pages from the host,
        // whoever owns the branch.
        session.GetMarketSession(1).m_UserType = 3;
    }
    // A 1051 of records with order numbers from `first`, announcing `announced`.
    static std::vector<uint8_t> Reply(int count, int announced, double first = 100) {
        // The size follows the records really written and the announced number is stored
        // separately, so a test can let the two disagree.
        std::vector<uint8_t> r(kActivityLogRecordsAt + sizeof(ACTIVITY_LOG_RECORD) * size_t(count), 0);
        const int16_t code = TC_ACTIVITY_LOG_REPLY;
        // The code is in the machine's byte order, whereas the count at 40 and the numbers in the
        // records are big-endian.
        std::memcpy(r.data() + 10, &code, 2);
        wire::PutBe16(r.data() + 40, uint16_t(announced));
        for (int i = 0; i < count; ++i) {
            uint8_t* p = r.data() + kActivityLogRecordsAt + sizeof(ACTIVITY_LOG_RECORD) * size_t(i);
            wire::PutBe32(p, 3001);
            double n = first + i;
            uint64_t bits;
            std::memcpy(&bits, &n, 8);
            // The double goes out as two big-endian halves, the high one first: 100.0 has the bits
            // 0x4059000000000000, so 0x40590000 stands at 20 and 0 at 24.
            wire::PutBe32(p + 20, uint32_t(bits >> 32));
            wire::PutBe32(p + 24, uint32_t(bits));
            // Records 0, 2 and 4 are buys, the others sells. Prices are positive for both, as the
            // host sends them; negating a buy's is left to the decoder.
            wire::PutBe16(p + 28, i % 2 ? 2 : 1);
            wire::PutBe32(p + 30, 5);
            wire::PutBe32(p + 34, 125000000);
            wire::PutBe32(p + 52, 124000000);
            std::memcpy(p + 60, "  ", 2);
            std::memcpy(p + 66, "KEY", 3);
            // The key ends in the record's number, KEY0, KEY1 and so on, which shows later whose
            // key a request sends back.
            p[66 + 3] = uint8_t('0' + i);
        }
        return r;
    }
    // Taken by value: the message points into this copy, so the caller can change its own bytes
    // and send them again.
    int Process(std::vector<uint8_t> bytes) {
        HostMessage m{bytes.data(), bytes.size()};
        return helper.ProcessReply(m);
    }
};

TEST_F(ActivityLogHostTest, RequestBytesPerDirection) {
    ASSERT_EQ(helper.StartInquiry(Criteria("PRO", "1001", "7")), 0);
    EXPECT_EQ(helper.IsLocalSource(), 0);
    Flush();
    ASSERT_EQ(link.sent.size(), 1u);
    const std::vector<uint8_t>& q = link.sent[0];
    // The reads below index the bytes directly, so the size has to be certain first.
    ASSERT_EQ(q.size(), 88u);
    int16_t code = 0, length = 0;
    std::memcpy(&code, q.data() + 10, 2);
    std::memcpy(&length, q.data() + 38, 2);
    EXPECT_EQ(code, 1050);
    EXPECT_EQ(length, 88);
    EXPECT_EQ(Be32(q, 40), kFutToken);
    EXPECT_EQ(Be16(q, 44), 1);
    EXPECT_EQ(std::string(q.begin() + 46, q.begin() + 51), "M0042");
    EXPECT_EQ(Be16(q, 52), 7);
    EXPECT_EQ(Be32(q, 54), 1001);
    // For PRO the account field carries the trading member's id instead of the word itself.
    EXPECT_EQ(std::string(q.begin() + 58, q.begin() + 64), std::string("M0042\0", 6));
    EXPECT_EQ(q[68], '3');
    EXPECT_EQ(q[69], 'A');
    // A first request has no row to continue from, so its page key is blank. The letter at 86 is
    // the direction: H first, D next, U previous, E last.
    EXPECT_EQ(std::string(q.begin() + 78, q.begin() + 86), "        ");
    EXPECT_EQ(q[86], 'H');

    // Page Down twice before the reply: one request.
    ASSERT_EQ(Process(Reply(4, 4)), 0);
    helper.RequestHostPage(CActivityLogHelper::kNext);
    helper.RequestHostPage(CActivityLogHelper::kNext);
    Flush();
    ASSERT_EQ(link.sent.size(), 2u);
    const std::vector<uint8_t>& d = link.sent[1];
    EXPECT_EQ(d[86], 'D');
    // Going forward continues from the page's last row, the fourth record: order 100 + 3 and its
    // key KEY3. Going back, further down, uses the first row, order 200.
    EXPECT_EQ(wire::GetBeDouble(d.data() + 70), 103.0);
    EXPECT_EQ(std::string(d.begin() + 78, d.begin() + 82), "KEY3");
    ASSERT_EQ(Process(Reply(4, 4, 200)), 0);
    helper.RequestHostPage(CActivityLogHelper::kPrevious);
    Flush();
    ASSERT_EQ(link.sent.size(), 3u);
    EXPECT_EQ(link.sent[2][86], 'U');
    EXPECT_EQ(wire::GetBeDouble(link.sent[2].data() + 70), 200.0);
    ASSERT_EQ(Process(Reply(1, 1)), 0);
    helper.RequestHostPage(CActivityLogHelper::kLast);
    Flush();
    ASSERT_EQ(link.sent.size(), 4u);
    EXPECT_EQ(link.sent[3][86], 'E');
}

TEST_F(ActivityLogHostTest, AccountField) {
    struct Case {
        const char* forText;
        std::string account;
    };
    // The field runs from 58 to 67. ALL CLIENT fills its ten bytes exactly, shorter texts end in a
    // zero, and an empty one becomes ten spaces. The explicit lengths keep that zero in the
    // strings compared.
    const Case cases[] = {
        {"ALL", std::string("ALL\0", 4)},
        {"ALL CLIENT", "ALL CLIENT"},
        {"AC01", std::string("AC01\0", 5)},
        {"", "          "},
    };
    for (const Case& c : cases) {
        link.sent.clear();
        CActivityLogHelperFO h;
        ASSERT_EQ(h.StartInquiry(Criteria(c.forText)), 0);
        Flush();
        ASSERT_EQ(link.sent.size(), 1u) << c.forText;
        EXPECT_EQ(std::string(link.sent[0].begin() + 58, link.sent[0].begin() + 58 + long(c.account.size())),
                  c.account)
            << c.forText;
    }
}

TEST_F(ActivityLogHostTest, ReplyDecode) {
    ASSERT_EQ(helper.StartInquiry(Criteria()), 0);
    std::vector<uint8_t> r = Reply(5, 5);
    // Record 0: a buy with IOC, then day, then GTC bits and minimum fill; record 1: a trade.
    uint8_t* p0 = r.data() + kActivityLogRecordsAt;
    // Several validity bits at once, which a row cannot show together. Of IOC, day and GTC the
    // last remains, and the market bit goes to price_kind as '2' rather than to the terms. The
    // 0x80 in the next byte is the minimum fill.
    p0[38] = uint8_t(kTermIoc | kTermGtc | kTermDay | kTermMarket | kTermAllOrNone);
    p0[39] = 0x80;
    uint8_t* p1 = p0 + sizeof(ACTIVITY_LOG_RECORD);
    // The activity code turns this record into a trade, so the IOC bit set below must not reach
    // the row's terms.
    std::memcpy(p1 + 60, "S ", 2);
    p1[38] = uint8_t(kTermIoc);
    ASSERT_EQ(Process(r), 0);
    EXPECT_EQ(helper.IsRequestOutstanding(), 0);
    ASSERT_EQ(helper.RowCount(), 4);  // a page holds four rows
    const ACTIVITY_LOG_ROW& a = helper.Row(0);
    EXPECT_EQ(a.user_id, 3001);
    EXPECT_EQ(a.order_number, 100);
    EXPECT_EQ(a.price, -125000000);
    EXPECT_EQ(a.trigger_price, -124000000);
    EXPECT_EQ(a.price_kind, '2');
    EXPECT_EQ(a.order_terms, kTermGtc | kTermAllOrNone | kTermMinFill);
    const ACTIVITY_LOG_ROW& t = helper.Row(1);
    EXPECT_EQ(t.price, 125000000);
    EXPECT_EQ(t.price_kind, ' ');
    EXPECT_EQ(t.order_terms, 0);
    EXPECT_EQ(std::string(t.activity_code, 2), "S ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.page_key), 4), "KEY1");
}

// A buy at the most negative price the field holds keeps it (its opposite does not exist).
TEST_F(ActivityLogHostTest, ExtremeBuyPricesKeepTheirSign) {
    ASSERT_EQ(helper.StartInquiry(Criteria()), 0);
    std::vector<uint8_t> r = Reply(1, 1);
    uint8_t* p = r.data() + kActivityLogRecordsAt;
    // As a signed number this is -2147483648. Its opposite, 2147483648, does not fit in 32 bits,
    // so the usual negation of a buy's price has to be left out here.
    wire::PutBe32(p + 34, 0x80000000u);
    wire::PutBe32(p + 52, 0x80000000u);
    ASSERT_EQ(Process(r), 0);
    ASSERT_EQ(helper.RowCount(), 1);
    const int32_t price = helper.Row(0).price, trigger = helper.Row(0).trigger_price;
    EXPECT_EQ(price, INT32_MIN);
    EXPECT_EQ(trigger, INT32_MIN);
}

TEST_F(ActivityLogHostTest, CountBeyondTheBytesAndErrors) {
    ASSERT_EQ(helper.StartInquiry(Criteria()), 0);
    std::vector<uint8_t> r = Reply(2, 4);
    // Four are announced, two were written and the second lacks its last 10 bytes, so one whole
    // record is left to read.
    r.resize(r.size() - 10);  // the second record is cut short
    ASSERT_EQ(Process(r), 0);
    EXPECT_EQ(helper.RowCount(), 1);
    std::vector<uint8_t> e(200, 0);
    const int16_t code = TC_ACTIVITY_LOG_REPLY, error = 16;
    std::memcpy(e.data() + 10, &code, 2);
    std::memcpy(e.data() + 12, &error, 2);
    // The message ends with the first full stop, so the word after it is dropped.
    std::memcpy(e.data() + 54, "No records found. trailing", 26);
    EXPECT_EQ(Process(e), 1);
    EXPECT_EQ(helper.Message(), "No records found.");
    EXPECT_EQ(helper.RowCount(), 1);  // the page stays
    // Six bytes of the text remain, with no full stop among them. The message becomes empty rather
    // than a fragment or the text of the reply before.
    e.resize(60);  // a text cut by the bytes that arrived
    EXPECT_EQ(Process(e), 1);
    EXPECT_EQ(helper.Message(), "");
}

}  // namespace
