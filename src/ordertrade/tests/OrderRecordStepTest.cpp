// The local order record steps of the normal book's confirmations on a test
// user database: the versions each code leaves, the user check, the missing
// current record, the quick-cancellation rule, replays and the record that
// UnpackOrderRecord fills.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "KilledChild.h"
#include "UserDbTest.h"
#include "localdb/MessageTransaction.h"
#include "ordertrade/OrderWindowNotices.h"
#include "platform/sys/Process.h"

using namespace ottest;

namespace {

constexpr double kOrder = 1100000000000777.0;

struct DbLink : DecimalsLink {
    CKorvexDB* db = nullptr;
    CKorvexDB* UserDb() override { return db; }
};

// A confirmation of the order with its host stamps: last modification
// time (160) and activity reference (256).
Confirmation Event(int16_t code, int32_t stamp, int16_t error = 0, int32_t user = 1234) {
    Confirmation c(code, error);
    c.Be32(160, stamp);
    c.Be32(152, 500);
    c.BeDouble(256, stamp * 10.0);
    c.Be32(168, user);
    c.Be16(166, 9);  // the order's branch
    return c;
}

// Runs a code's operation as the formatter does; the line is returned.
std::string ApplyConfirmation(COTHostHelperFOImpl& helper, Confirmation& c) {
    MSG_AREA_RECORD r{};
    r.line_count = 2;
    HostMessage m = c.Message();
    const CTextMap none;
    switch (msgarea::HeaderCode(m)) {
        case 2073: helper.OnOrderMsg2073(m, &r, r.lines[0]); break;
        case 2074: helper.OnOrderMsg2074(m, &r, r.lines[0]); break;
        case 2075: helper.OnOrderMsg2075(m, &r, none, none, r.lines[0]); break;
        case 9002: helper.OnOrderMsg9002(m, &r, r.lines[0]); break;
        case 2042: helper.OnOrderMsg2042(m, &r, none, none, r.lines[0]); break;
        case 2072: helper.OnOrderMsg2072(m, &r, none, none, r.lines[0]); break;
        case 2231: helper.OnOrderMsg2231(m, &r, r.lines[0], none, none); break;
        default: ADD_FAILURE() << "no operation"; break;
    }
    return std::string(r.lines[0]) + r.lines[1] + r.lines[2];
}

class OrderRecordStepTest : public UserDbTestOf<DbLink> {
protected:
    void SetUp() override {
        link.session.m_UserType = 1;
        UserDbTestOf::SetUp();
    }
    std::string Apply(Confirmation c) { return ApplyConfirmation(helper, c); }
    std::vector<ldb_order_info> Rows(double number = kOrder) {
        std::vector<ldb_order_info> rows;
        db_.ReadOrderVersions(number, rows, 1);
        return rows;
    }
    std::vector<const ldb_order_info*> Current(const std::vector<ldb_order_info>& rows) {
        std::vector<const ldb_order_info*> out;
        for (const auto& r : rows)
            if (r.row_kind == 1) out.push_back(&r);
        return out;
    }
    // An order whose current record has the status, added directly.
    void Booked(int16_t status, double number = kOrder) {
        ldb_order_info r{};
        r.status = status;
        r.row_kind = 1;
        r.order_number = number;
        r.activity_time = 1;
        ASSERT_EQ(db_.AddOrdTrdLDB(&r, 1), 0);
    }
};

// One order's life: each code's new record and what becomes of the current one.
TEST_F(OrderRecordStepTest, EachCodeLeavesItsVersions) {
    struct Step {
        int16_t code;
        int16_t status;        // of the record the step adds
        int16_t versionFlag;
        const char* marker;
        int16_t branch;        // 7 the logged-on user's, 9 the order's
        int32_t user;          // 1234 the logged-on user, 99 the order's
        int16_t currentStatus; // of the one current record afterwards
        size_t rows;
    } steps[] = {
        {2073, 1, 1, "  ", 7, 99, 1, 1},
        {2042, 6, 0, "", 7, 1234, 1, 2},
        {2074, 2, 1, "OM", 7, 1234, 2, 3},
        {2072, 6, 0, "", 9, 1234, 2, 4},
        {2075, 5, 1, "OC", 7, 99, 5, 5},
    };
    link.session.m_UserType = 3;  // may act on another user's orders
    int32_t stamp = 100;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        Apply(Event(s.code, ++stamp, 0, 99));
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), s.rows);
        const auto current = Current(rows);
        ASSERT_EQ(current.size(), 1u);
        EXPECT_EQ(current[0]->status, s.currentStatus);
        const ldb_order_info* added = nullptr;
        for (const auto& r : rows)
            if (r.activity_time == stamp) added = &r;
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->status, s.status);
        EXPECT_EQ(added->row_kind, s.versionFlag);
        EXPECT_STREQ(added->activity_code, s.marker);
        EXPECT_EQ(added->branch_number, s.branch);
        EXPECT_EQ(added->user_id, s.user);
        EXPECT_EQ(added->entry_time, 500);  // carried from the entry confirmation
    }
    // The retired versions keep their status.
    int history1 = 0, history2 = 0;
    for (const auto& r : Rows()) {
        history1 += r.row_kind == 0 && r.status == 1;
        history2 += r.row_kind == 0 && r.status == 2;
    }
    EXPECT_EQ(history1, 1);
    EXPECT_EQ(history2, 1);
}

// Inside a message's transaction the entry confirmation's record commits
// with its message record. A commit of both that fails (before it writes
// anything, or a message store too full for the record) leaves the
// confirmation stored on its own, once, and the message record not.
TEST_F(OrderRecordStepTest, InsideAMessagesTransactionTheStepCommitsWithItsRecord) {
    using Ended = localdb::MessageTransaction::Ended;
    enum class Fault { kNone, kCommitFails, kStoreFull };  // the full store last: it stays full
    BatchEndFails failing;
    double number = kOrder;
    for (const Fault fault : {Fault::kNone, Fault::kCommitFails, Fault::kStoreFull}) {
        SCOPED_TRACE(static_cast<int>(fault));
        number += 1;
        if (fault == Fault::kStoreFull) {
            ASSERT_NO_FATAL_FAILURE(FillMessageStore());
        }
        Confirmation c = Event(2073, 100);
        c.BeDouble(98, number);
        MSG_AREA_RECORD r{};
        r.line_count = 2;
        localdb::MessageTransaction together(fault == Fault::kCommitFails ? failing : db_, 1);
        helper.OnOrderMsg2073(c.Message(), &r, r.lines[0]);
        EXPECT_TRUE(together.Holding());
        const int record = db_.AddMessageRecord(r, 1, 1);
        const Ended ended = together.Commit();
        const auto rows = Rows(number);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].row_kind, 1);
        EXPECT_EQ(db_.IsSameMessageStored(r, 1) == 0, fault == Fault::kNone);
        switch (fault) {
            case Fault::kNone:
                EXPECT_EQ(record, 0);
                EXPECT_EQ(ended, Ended::kTogether);
                break;
            case Fault::kCommitFails: EXPECT_EQ(ended, Ended::kStepAlone); break;
            case Fault::kStoreFull: EXPECT_NE(ended, Ended::kTogether); break;
        }
    }
}

TEST_F(OrderRecordStepTest, SystemCancellationRetiresTheCurrentVersion) {
    Apply(Event(2073, 100));
    Apply(Event(9002, 101, 16796, 99));  // no user check
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    const auto current = Current(rows);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0]->status, 5);
    EXPECT_STREQ(current[0]->activity_code, "OC");
}

// Another user's order is recorded only for user types 3 and 4; the line is written all the same.
TEST_F(OrderRecordStepTest, UserCheck) {
    for (int16_t type : {1, 3, 4}) {
        SCOPED_TRACE(type);
        const double number = 5000 + type;
        link.session.m_UserType = type;
        Booked(1, number);
        for (int16_t code : {2074, 2042, 2072, 2075}) {
            Confirmation c = Event(code, 200 + code, 0, 99);
            c.BeDouble(98, number);
            const std::string line = Apply(c);
            if (code == 2074) {
                EXPECT_NE(line.find("Order Modified by Trader."), std::string::npos);
            }
        }
        EXPECT_EQ(Rows(number).size(), type == 1 ? 1u : 5u);
    }
}

TEST_F(OrderRecordStepTest, StepsThatNeedTheCurrentRecordAddNothingWithoutOne) {
    for (int16_t code : {2074, 2075, 9002, 2042, 2072}) {
        SCOPED_TRACE(code);
        const std::string line = Apply(Event(code, 300));
        EXPECT_NE(line.find("ORDER 1100000000000777"), std::string::npos);
        EXPECT_TRUE(Rows().empty());
    }
}

// 2231: the current version is retired by its status; one that stays current
// keeps the rejection beside it as history.
TEST_F(OrderRecordStepTest, QuickCancellationRejection) {
    struct Case {
        int16_t currentStatus;  // 0: no current record
        int16_t error;
        int16_t retiredStatus;  // -1: the old version stays current
        int16_t addedFlag;
    } cases[] = {
        {0, 16000, -1, 1}, {1, 16000, 1, 1}, {1, 16677, 6, 1}, {3, 16677, 6, 1}, {3, 16000, -1, 0}, {2, 16677, -1, 0},
    };
    double number = 7000;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.currentStatus << " " << k.error);
        ++number;
        if (k.currentStatus) Booked(k.currentStatus, number);
        Confirmation c = Event(2231, 400, k.error, 99);
        c.BeDouble(98, number);
        Apply(c);
        const auto rows = Rows(number);
        ASSERT_EQ(rows.size(), k.currentStatus ? 2u : 1u);
        EXPECT_EQ(Current(rows).size(), 1u);
        for (const auto& r : rows) {
            if (r.activity_time == 400) {
                EXPECT_EQ(r.status, 6);
                EXPECT_EQ(r.row_kind, k.addedFlag);
                EXPECT_EQ(r.user_id, 99);
                EXPECT_EQ(r.branch_number, 9);
            } else if (k.retiredStatus < 0) {
                EXPECT_EQ(r.row_kind, 1);
                EXPECT_EQ(r.status, k.currentStatus);
            } else {
                EXPECT_EQ(r.row_kind, 0);
                EXPECT_EQ(r.status, k.retiredStatus);
            }
        }
    }
}

// The host re-sends the day's confirmations after a reconnect: the second
// pass finds each event by its stamps and changes nothing; the lines are
// written again.
TEST_F(OrderRecordStepTest, ReplayedConfirmationsChangeNothing) {
    const std::vector<std::pair<int16_t, int32_t>> day = {{2073, 100}, {2074, 101}, {2042, 102}, {2074, 103},
                                                          {2075, 104}};
    for (const auto& [code, stamp] : day) Apply(Event(code, stamp));
    // A second order, entered and cancelled by the system.
    Confirmation other = Event(2073, 200);
    other.BeDouble(98, 42.0);
    Confirmation otherCancel = Event(9002, 201);
    otherCancel.BeDouble(98, 42.0);
    Apply(other);
    Apply(otherCancel);
    const auto before = Rows();
    const auto before42 = Rows(42.0);
    for (const auto& [code, stamp] : day) {
        const std::string line = Apply(Event(code, stamp));
        EXPECT_NE(line.find("ORDER 1100000000000777"), std::string::npos);
    }
    Apply(other);
    Apply(otherCancel);
    const auto after = Rows();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof after[i]), 0) << i;
    EXPECT_EQ(Rows(42.0).size(), before42.size());
    EXPECT_EQ(Current(after).size(), 1u);
}

// An entry confirmation for an order that already has a current version
// (other stamps: not a replay) is kept as history.
TEST_F(OrderRecordStepTest, SecondEntryConfirmationIsHistory) {
    Apply(Event(2073, 100));
    Apply(Event(2073, 150));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(Current(rows).size(), 1u);
    EXPECT_EQ(Current(rows)[0]->activity_time, 100);
}

TEST_F(OrderRecordStepTest, ShortConfirmationWritesNoRecord) {
    Confirmation c = Event(2073, 100);
    c.bytes.resize(300);
    Apply(c);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(OrderRecordStepTest, UnpackOrderRecordReadsNoStoredRecord) {
    Booked(1);
    Confirmation c = Event(2074, 600, 0, 99);
    c.Text(240, "ABCDE1234F");
    c.bytes[218] = kAddFlagBoc;
    ldb_order_info r{};
    EXPECT_EQ(helper.UnpackOrderRecord(c.Message(), &r), 944);
    EXPECT_EQ(r.order_number, kOrder);
    EXPECT_STREQ(r.symbol, "USDINR");
    EXPECT_EQ(r.quantity, 100);
    EXPECT_EQ(r.entry_time, 500);  // the message's own time, not the stored record's
    EXPECT_EQ(r.pan[0], '\0');
    EXPECT_EQ(r.confirmation_value_290, 0);
    EXPECT_EQ(r.branch_number, 7);
    EXPECT_EQ(r.user_id, 1234);
    EXPECT_EQ(r.status, 0);
    // The confirmation itself is unchanged.
    EXPECT_EQ(msgarea::HeaderCode(c.Message()), 2074);
}

// ---- Stop trigger and outage ------------------------------------------------------

TEST_F(OrderRecordStepTest, StopNotificationStoresTheNewBookOrDeletes) {
    auto notification = [](uint16_t terms) {
        HostBytes t(2212, 0, 296);
        const int32_t logTime = 1234567;
        std::memcpy(&t.bytes[4], &logTime, 4);
        t.BeDouble(40, kOrder);
        t.bytes[90] = uint8_t(terms);  // least significant byte first
        t.bytes[91] = uint8_t(terms >> 8);
        t.Be32(114, 777);
        t.bytes[166] = '1';
        for (int i = 0; i < 8; ++i) t.bytes[236 + i] = uint8_t(i + 1);
        return t;
    };
    Booked(1);
    HostBytes triggered = notification(0x0008);
    helper.OnStopNotification(triggered.Message());
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].book_type, 1);
    EXPECT_EQ(rows[0].activity_time, 777);
    EXPECT_EQ(rows[0].entry_time, 1234567);
    EXPECT_EQ(rows[0].confirmation_value_304[0], 8);  // reversed as one value
    EXPECT_EQ(rows[0].confirmation_value_304[7], 1);

    HostBytes deleted = notification(0x0800);
    deleted.bytes.resize(243);  // short: nothing
    helper.OnStopNotification(deleted.Message());
    EXPECT_EQ(Rows().size(), 1u);
    deleted.bytes.resize(296);
    helper.OnStopNotification(deleted.Message());
    EXPECT_TRUE(Rows().empty());
}

// Fakes of the order windows an outage tells.
struct OrderLogFake : IOutstandingVListWnd {
    bool loaded = true;
    bool IsLoaded() const override { return loaded; }
};
struct InquiryFake : IOutstandingOrdersInq {
    int32_t token = 0;
    int32_t GetCriteriaToken() const override { return token; }
    bool IsShowingResults() const override { return true; }
};
struct SpreadsFake : ISpdOutOrdDetails {
    int32_t leg1 = 0, leg2 = 0;
    void GetFilter(int32_t* a, int32_t* b) const override {
        *a = leg1;
        *b = leg2;
    }
};

struct WindowsLink : DbLink {
    OrderLogFake log;
    InquiryFake inquiry;
    SpreadsFake spreads;
    struct Post {
        COrderBookWindow* to;
        uint16_t lowWord;
        double number;
    };
    std::vector<Post> posts;
    COrderBookWindow* VisibleOrderBookWindow(int kind) override {
        if (kind == 65) return &log;
        if (kind == 28) return &inquiry;
        if (kind == 31) return &spreads;
        return nullptr;
    }
    int PostOrderBookChanged(COrderBookWindow* to, uint16_t lowWord, const void* payload, size_t length) override {
        EXPECT_EQ(length, 8u);
        double number;
        std::memcpy(&number, payload, 8);
        posts.push_back({to, lowWord, number});
        return 1;
    }
    int Count(COrderBookWindow* to) const {
        int n = 0;
        for (const Post& p : posts) n += p.to == to;
        return n;
    }
};

class OutageTest : public OrderRecordStepTest {
protected:
    void SetUp() override {
        OrderRecordStepTest::SetUp();
        windows.db = &db_;
        windows.tokens["USDINR"] = 4711;
        windows.tokens["EURINR"] = 4712;
        helper.SetLink(&windows);
    }
    void Order(double number, int16_t status, const char* symbol) {
        ldb_order_info r{};
        r.status = status;
        r.row_kind = 1;
        r.order_number = number;
        dbtest::Put(r.instrument_name, "FUTCUR");
        dbtest::Put(r.symbol, symbol);
        r.strike_price = -1;
        dbtest::Put(r.option_type, "XX");
        ASSERT_EQ(db_.AddOrdTrdLDB(&r, 1), 0);
    }
    void Spread(double number, int16_t status) {
        ldb_spd_order_info r{};
        r.activity = status;
        r.current_flag = 1;
        r.order_number = number;
        dbtest::Put(r.leg1_instrument, "FUTCUR");
        dbtest::Put(r.leg1_symbol, "USDINR");
        dbtest::Put(r.leg2_instrument, "FUTCUR");
        dbtest::Put(r.leg2_symbol, "EURINR");
        ASSERT_EQ(db_.AddSpdOrdConOutLDB(&r, 1), 0);
    }
    std::vector<ldb_spd_order_info> SpreadRows() { return All<ldb_spd_order_info>(1, REC_USR_SPD_ORDER); }
    HostBytes Outage() {
        HostBytes o(6541, 0, 40);
        const int32_t logTime = 99999;
        std::memcpy(&o.bytes[4], &logTime, 4);
        return o;
    }
    WindowsLink windows;
};

TEST_F(OutageTest, NothingOutstandingWritesNothing) {
    Order(1, 4, "USDINR");
    Order(2, 5, "USDINR");
    HostBytes o = Outage();
    helper.OnOutageStart(o.Message(), nullptr, nullptr);
    EXPECT_EQ(Rows(1).size(), 1u);
    EXPECT_EQ(Rows(2).size(), 1u);
    EXPECT_TRUE(windows.posts.empty());
}

TEST_F(OutageTest, OpenOrdersAreCancelledAndTheWindowsTold) {
    Order(1, 1, "USDINR");
    Order(2, 3, "GBPINR");  // a contract the maps do not know
    Order(3, 4, "USDINR");
    Spread(11, 2);
    Spread(12, 5);
    windows.inquiry.token = 4711;
    windows.spreads.leg1 = 4711;
    windows.spreads.leg2 = 4712;
    HostBytes o = Outage();
    helper.OnOutageStart(o.Message(), nullptr, nullptr);

    for (double number : {1.0, 2.0}) {
        const auto rows = Rows(number);
        ASSERT_EQ(rows.size(), 2u) << number;
        const auto current = Current(rows);
        ASSERT_EQ(current.size(), 1u);
        EXPECT_EQ(current[0]->status, 5);
        EXPECT_STREQ(current[0]->activity_code, "OC");
        EXPECT_EQ(current[0]->activity_time, 99999);
    }
    EXPECT_EQ(Rows(3).size(), 1u);
    int spreadCurrent = 0, spreadHistory = 0;
    for (const auto& r : SpreadRows()) {
        if (r.order_number != 11) continue;
        if (r.current_flag == 1) {
            ++spreadCurrent;
            EXPECT_EQ(r.activity, 5);
            EXPECT_EQ(r.activity_time, 99999);
        } else {
            ++spreadHistory;
            EXPECT_EQ(r.activity, 2);
        }
    }
    EXPECT_EQ(spreadCurrent, 1);
    EXPECT_EQ(spreadHistory, 1);
    EXPECT_EQ(SpreadRows().size(), 3u);

    EXPECT_EQ(windows.Count(&windows.log), 3);      // orders 1, 2 and spread 11
    ASSERT_EQ(windows.Count(&windows.inquiry), 1);  // only the inquiry's token
    ASSERT_EQ(windows.Count(&windows.spreads), 1);
    for (const auto& p : windows.posts) {
        if (p.to == &windows.inquiry) {
            EXPECT_EQ(p.number, 1.0);
        }
        if (p.to == &windows.spreads) {
            EXPECT_EQ(p.number, 11.0);
            EXPECT_EQ(p.lowWord, 6541);
        }
    }
}

TEST_F(OutageTest, WindowsThatDoNotShowTheOrderAreNotTold) {
    Order(1, 1, "USDINR");
    Spread(11, 1);
    windows.log.loaded = false;
    windows.inquiry.token = 4712;
    windows.spreads.leg1 = 4712;
    windows.spreads.leg2 = 4711;
    HostBytes o = Outage();
    helper.OnOutageStart(o.Message(), nullptr, nullptr);
    EXPECT_EQ(Current(Rows(1))[0]->status, 5);
    EXPECT_TRUE(windows.posts.empty());
}

// ---- The auction book -----------------------------------------------------------

class AuctionStepTest : public OrderRecordStepTest {
protected:
    std::vector<ldb_auction_order_info> AuctionRows(double number = kOrder) {
        std::vector<ldb_auction_order_info> rows;
        db_.ReadAuctionOrderVersions(number, rows, 1);
        return rows;
    }
    static int CurrentCount(const std::vector<ldb_auction_order_info>& rows) {
        int n = 0;
        for (const auto& r : rows) n += r.row_kind == 1;
        return n;
    }
    void Run(int16_t code, int32_t stamp, int16_t error = 0, int32_t user = 1234) {
        Confirmation c = Event(code, stamp, error, user);
        c.Be16(116, 7);
        c.Be32(148, 12);
        MSG_AREA_RECORD r{};
        HostMessage m = c.Message();
        switch (code) {
            case 2073: helper.OnAuctionOrderMsg2073(m, &r, r.lines[0]); break;
            case 2075: helper.OnAuctionOrderMsg2075(m, &r, {}, {}, r.lines[0]); break;
            case 2072: helper.OnAuctionOrderMsg2072(m, &r, {}, {}, r.lines[0]); break;
            case 2231: helper.OnAuctionOrderMsg2231(m, &r, r.lines[0], {}, {}); break;
            case 9002: helper.OnAuctionOrderMsg9002(m, &r, r.lines[0]); break;
            default: helper.OnAuctionOrderMsg2077(m, &r, r.lines[0]); break;
        }
        EXPECT_NE(std::string(r.lines[0]).find("ORDER 1100000000000777"), std::string::npos) << code;
    }
};

TEST_F(AuctionStepTest, ConfirmationsKeepOneCurrentAuctionRecord) {
    Run(2073, 100, 0, 99);
    auto rows = AuctionRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, 1);
    EXPECT_EQ(rows[0].user_id, 1234);  // the logged-on user's
    EXPECT_EQ(rows[0].branch_number, 7);
    EXPECT_STREQ(rows[0].series, "GS");
    EXPECT_STREQ(rows[0].activity_code, "  ");
    EXPECT_TRUE(Rows().empty());  // not in the normal book's records

    Run(2072, 101);
    Run(9002, 102, 16796, 99);
    Run(9002, 102, 16796, 99);  // replayed
    rows = AuctionRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(CurrentCount(rows), 1);
    for (const auto& r : rows) {
        if (r.row_kind != 1) continue;
        EXPECT_EQ(r.status, 5);
        EXPECT_STREQ(r.activity_code, "OC");
        EXPECT_EQ(r.user_id, 99);  // as filled
    }
}

TEST_F(AuctionStepTest, AuctionCancelled) {
    // Another user's order: never recorded, whatever the user type.
    link.session.m_UserType = 3;
    Run(2073, 100, 0, 1234);
    Run(2077, 101, 0, 99);
    EXPECT_EQ(AuctionRows().size(), 1u);

    // The own order: the current record becomes history, the cancelled one current.
    Run(2077, 102);
    auto rows = AuctionRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(CurrentCount(rows), 1);
    for (const auto& r : rows) {
        if (r.row_kind == 1) {
            EXPECT_EQ(r.status, 5);
            EXPECT_EQ(r.sort_price, static_cast<int32_t>(0x80000001u));  // a buy
        } else {
            EXPECT_EQ(r.status, 1);
        }
    }

    // No current auction record: nothing added.
    Confirmation none = Event(2077, 103);
    none.Be16(116, 7);
    none.BeDouble(98, 55.0);
    MSG_AREA_RECORD r{};
    helper.OnAuctionOrderMsg2077(none.Message(), &r, r.lines[0]);
    EXPECT_TRUE(AuctionRows(55.0).empty());
}

// 16480: the earlier record stays current with status 5; the new cancelled
// record is kept beside it as history, so the order has one current record.
TEST_F(AuctionStepTest, AuctionCancelledKeepingTheCurrentRecord) {
    Run(2073, 100);
    Run(2077, 101, 16480);
    const auto rows = AuctionRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(CurrentCount(rows), 1);
    for (const auto& r : rows) {
        EXPECT_EQ(r.status, 5);
        if (r.row_kind == 1) {
            EXPECT_EQ(r.activity_time, 100);
            EXPECT_EQ(r.quantity, 0);
            EXPECT_EQ(r.sort_price, 0);
        }
    }
}

// ---- A program killed while it applies a day's confirmations ----------------------

constexpr int kDayOrders = 40;
constexpr int16_t kDayCodes[] = {2073, 2074, 2042, 2074, 2075};
constexpr int kDayEvents = kDayOrders * 5;
constexpr const char* kRootVariable = "OT_KILLED_DAY_ROOT";

// Event i of the day: each code in turn for every order, so a kill finds
// orders in every state.
Confirmation DayEvent(int i) {
    const int order = i % kDayOrders, step = i / kDayOrders;
    Confirmation c = Event(kDayCodes[step], 1000 + i);
    c.BeDouble(98, 9000.0 + order);
    return c;
}

// The child: applies the whole day from the start (a download after a
// crash re-sends it all), one byte on the progress descriptor per event.
TEST(OrderRecordKilledChild, DISABLED_ApplyTheDay) {
    const char* root = std::getenv(kRootVariable);
    if (root == nullptr) GTEST_SKIP();
    CRDMDB db;
    ASSERT_EQ(db.InitializeTFS(root), 0);
    ASSERT_EQ(db.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
    CLdbRuntimeReader reader{db};
    DbLink link;
    link.db = &db;
    link.utility.SetDbReader(&reader);
    COTHostHelperFOImpl helper;
    helper.SetLink(&link);
    for (int i = 0; i < kDayEvents; ++i) {
        Confirmation c = DayEvent(i);
        ApplyConfirmation(helper, c);
        const char done = 1;
        if (::write(kProgressFd, &done, 1) != 1) break;
    }
    db.CloseDatabase(1, nullptr);
}

class KilledDayTest : public OrderRecordStepTest {
protected:
    // Starts the child on the test's database and answers its pid and the
    // read end of its progress pipe.
    int StartChild(int* progress) {
        return ottest::StartChild("OrderRecordKilledChild.DISABLED_ApplyTheDay", kRootVariable, root_, progress);
    }
    // Every order with a record has exactly one current version.
    void ExpectOneCurrentEach(int round) {
        for (int o = 0; o < kDayOrders; ++o) {
            const auto rows = Rows(9000.0 + o);
            if (rows.empty()) continue;
            EXPECT_EQ(Current(rows).size(), 1u) << "round " << round << " order " << o;
        }
    }
};

TEST_F(KilledDayTest, EveryOrderKeepsOneCurrentVersion) {
    CloseAll();  // one process writes a database at a time
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    constexpr int kRounds = 9;  // eight kills, then a whole pass
    for (int round = 0; round < kRounds; ++round) {
        int progress = -1;
        const int pid = StartChild(&progress);
        ASSERT_GT(pid, 0);
        const bool last = round == kRounds - 1;
        const int wanted = last ? kDayEvents : std::uniform_int_distribution<int>(1, kDayEvents - 1)(random);
        const int seen = ReadProgress(progress, wanted);
        if (!last) ::kill(pid, SIGKILL);
        int code = 0;
        ASSERT_TRUE(platform::WaitProcess(pid, code, 60000));
        ::close(progress);
        if (last) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(seen, kDayEvents);
        } else {
            EXPECT_EQ(code, 128 + SIGKILL) << "the child ended before it was killed";
        }
        ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
        ExpectOneCurrentEach(round);
        if (last) {
            // The day as one clean pass leaves it: five records, the cancelled one current.
            for (int o = 0; o < kDayOrders; ++o) {
                const auto rows = Rows(9000.0 + o);
                EXPECT_EQ(rows.size(), 5u) << o;
                const auto current = Current(rows);
                ASSERT_EQ(current.size(), 1u) << o;
                EXPECT_EQ(current[0]->status, 5) << o;
            }
        }
        CloseAll();
    }
}

}  // namespace
