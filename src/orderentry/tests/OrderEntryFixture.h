// The order object's test bench: a temporary local database with the
// currency contracts, participants, clients, a trader limit and market
// information; the CD session of the session object; the real host helper
// posting to a window in the CD interactive slot that keeps every request.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderFlags.h"
#include "common/OrderRecords.h"
#include "common/WindowMessages.h"
#include "host/PreparedRequest.h"
#include "localdb/tests/LdbTestDb.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/COTHostLink.h"
#include "platform/framework/CWnd.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"

namespace oetest {

using testsupport::PumpPending;
using testsupport::PumpUntil;

// Exchange time of a date at 00:00 and at 14:30 (the contracts' expiry).
inline int32_t DayTime(const char* date) {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::DateTimeTextToExchTime(parts, date, nullptr, nullptr);
}
// Records that describe the same contract must all take their expiry from here. The seeded
// contracts, the trader limit and the stored orders of the window tests then hold one identical
// number; a plain DayTime would give midnight and not match them.
inline int32_t ExpiryTime(const char* date) { return CUtility::AddExpiryTimeOfDay(DayTime(date)); }

// The expiry lies 25 days after the fixed day, inside the 30 good-till days that SetUpSession
// allows. Moving either date alone changes that distance.
constexpr const char* kToday = "01DEC2026";
constexpr const char* kExpiry = "26DEC2026";
// Prices are held in int32_t, so the largest whole price that fits is 214 (2140000000); 215 *
// kUnits would overflow.
constexpr int32_t kUnits = 10000000;  // host units of 1.0

using dbtest::Put;  // a text into a zero-filled fixed field

// A window that keeps the pooled data of every request posted to it.
class RequestWnd : public CWnd {
public:
    struct Posted {
        UINT message;
        WPARAM wParam;
        std::vector<uint8_t> data;
    };
    std::vector<Posted> posted;
    // Returns copies in the order of arrival, so the result stays valid after posted grows or is
    // cleared.
    std::vector<std::vector<uint8_t>> Of(UINT message) const {
        std::vector<std::vector<uint8_t>> out;
        for (const Posted& p : posted)
            if (p.message == message) out.push_back(p.data);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Creation, destruction and other system messages need the framework's own handling.
        // Everything from WM_USER up is recorded and goes no further.
        if (message < WM_USER) return CWnd::WindowProc(message, wParam, lParam);
        Posted p{message, wParam, {}};
        // Only these two messages are treated as carrying a pooled block in lParam. Any other one
        // is recorded with empty data and its lParam is left untouched.
        if (lParam != 0 && (message == WM_SEND_TO_HOST || message == WM_VIEW_REQUEST)) {
            void* data = nullptr;
            // A request's prepared tail is the link's, not the request's.
            const bool tail = message == WM_SEND_TO_HOST && (LOWORD(wParam) & kSendPrepared) != 0 &&
                              HIWORD(wParam) >= host::kPreparedTailLength;
            // The high word of wParam is the length of the block. With the prepared flag set and a
            // length of 100 + kPreparedTailLength, the first 100 bytes are kept. The length test
            // in tail keeps this unsigned subtraction from wrapping round to a huge count.
            const size_t n = HIWORD(wParam) - (tail ? host::kPreparedTailLength : 0);
            if (CUtility::LockMessage(lParam, &data, 1))
                p.data.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
            // The receiver gives the block back to the pool, also when the lock failed, so the
            // bytes have to be copied out before this call. After a failed lock the message is
            // still recorded, with empty data.
            CUtility::FreeMessage(lParam, 1);
        }
        posted.push_back(std::move(p));
        return 0;
    }
};

// The session's host link; it can refuse the posts from a given one on.
class CountingHostLink : public CAppOTHostLink {
public:
    using CAppOTHostLink::CAppOTHostLink;
    // With 0 the very first post fails; with 2 the posts 0 and 1 go through and the third fails.
    int failFrom = -1;  // the index of the first post that fails; -1 none
    int posts = 0;
    int PostToHost(const void* request, size_t length) override {
        // A refused post is not counted, so posts stays equal to failFrom and every later post is
        // refused too, until a test changes failFrom. Nothing reaches the window for it.
        if (failFrom >= 0 && posts >= failFrom) return 0;
        ++posts;
        return CAppOTHostLink::PostToHost(request, length);
    }
};

// The link of the tests: the session object's markets, the test database, a
// fixed day.
class TestLink : public COrderEntryLink {
public:
    // The link borrows all three objects and owns none of them, so they must outlive it.
    TestLink(CAppSession& session, CKorvexDB* db, COTHostHelperFOImpl* helper)
        : m_Session(session), m_Db(db), m_Helper(helper) {}
    // Any market number is passed on to the session object, but SetUpSession fills only market 1.
    CMarketSession& Session(int market) override { return m_Session.GetMarketSession(market); }
    CKorvexDB* Db() override { return m_Db; }
    COTHostHelperFOImpl* Helper() override { return m_Helper; }
    std::string TodayText() override { return today; }
    int DebarredListPresent() override { return debarred; }
    // The answer does not depend on the argument and has to agree with the price_precision of 4 in
    // Contract.
    int PriceDecimals(const std::string&) override { return 4; }
    int CurrentMarket() override { return currentMarket; }
    std::string UserFolder(int) override { return userFolder; }

    // These four are public so that a test can change what the link answers between two calls on
    // the same order.
    std::string today = kToday;
    int debarred = 1;
    int currentMarket = 1;
    std::string userFolder = "D:\\VranCDData-QWX\\User1234";

private:
    CAppSession& m_Session;
    CKorvexDB* m_Db;
    COTHostHelperFOImpl* m_Helper;
};

// A contract of the test market: tick 0.0025, 4 decimals, lots 1,
// confirmation 500, freeze 1001, band 70-90, base price 80.
inline ldb_security_info Contract(int32_t token, const char* instrument, const char* symbol) {
    // Starts from all zeros, so a field not named below is 0. The callers take the returned copy
    // and change the few fields in which their contract differs.
    ldb_security_info c{};
    c.token = token;
    Put(c.instrument_name, instrument);
    Put(c.symbol, symbol);
    Put(c.series, "XX");
    c.expiry_date = ExpiryTime(kExpiry);
    // A future has strike -1 and option type XX. The same pair must stand in the trader limit and
    // in stored orders for them to name this contract.
    c.strike_price = -1;
    Put(c.option_type, "XX");
    c.ca_level = 0;
    c.market_state[0] = {'1', 0, 2};
    c.market_state[1] = {'1', 0, 2};
    c.market_state[3] = {'1', 0, 2};
    c.price_param_1 = 1;                 // minimum lot
    c.price_param_2 = 1;                 // regular lot
    // The tick is in host units: 80.5000 is 805000000, exactly 32200 ticks, while 80.2501 is
    // 802501000 and leaves a remainder of 1000, so it is off the tick.
    c.price_param_3 = 25000;             // tick 0.0025
    c.master_double_33 = 1e12;           // issued capital
    c.master_long_34 = 1001;             // freeze value
    c.master_long_35 = 500;              // confirmation quantity
    c.master_long_36_43[6] = 70 * kUnits;
    c.master_long_36_43[7] = 90 * kUnits;
    c.ca_flags[3] = '3';                 // minimum fill and all-or-none
    c.master_long_67 = 80 * kUnits;      // base price
    c.price_precision = 4;
    return c;
}

// Tokens tell the seeded contracts apart and must stay distinct. Of these, USDINR alone also gets
// a trader limit and a market information record.
constexpr int32_t kUsdInr = 5001;
constexpr int32_t kLots5 = 5002;     // EURINR, lots of 5
constexpr int32_t kOption = 5003;    // OPTCUR USDINR 74.5 CE
constexpr int32_t kIrf = 5004;       // FUTIRT NSE91
constexpr int32_t kSuspended = 5005; // JPYINR
constexpr int32_t kLowToken = 900;   // GBPINR
constexpr int32_t kAuction = 501;    // FUTCUR AUCINR, no expiry

class OrderEntryTest : public ldbtest::LdbTest {
protected:
    // The order matters: the databases are open before they are seeded, the window exists before
    // the session is told of it, and the links come last because they take pointers to what was
    // built before.
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
        services_.brokerCD = "DEM01";
        platform::MessageBoxService::Instance().Clear();
        // These are globals, so a value set by an earlier test in the same process would otherwise
        // carry over into this one.
        g_QuickCancelPending = 0;
        g_OrderListLoad = 0;
        g_StpDefault = 0;
        SeedDatabase();
        SetUpSession();
        host = std::make_unique<RequestWnd>();
        // The window has no size and is not made visible; it exists only to have a message queue
        // behind it.
        host->CreateEx(0, AfxRegisterWndClass(0), "CD Interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        // The window belongs to the test's own thread, so a posted request waits in the queue
        // until the test pumps messages.
        session.SetConnectionWindow(1, host.get(), GetCurrentThreadId());
        session.GetUtility().SetSendAllowance(1, 1000);
        otLink = std::make_unique<CountingHostLink>(session, &db_);
        helper.SetLink(otLink.get());
        link = std::make_unique<TestLink>(session, &db_, &helper);
    }
    void TearDown() override {
        // Requests still in the queue are delivered while the window exists, which is also where
        // their pooled blocks are freed. Only then is the session's pointer to the window cleared
        // and the window destroyed.
        PumpPending();
        session.SetConnectionWindow(1, nullptr, 0);
        host->DestroyWindow();
        helper.SetLink(nullptr);
        platform::MessageBoxService::Instance().Clear();
        ldbtest::LdbTest::TearDown();
    }

    // Shared records are added with -1 and those of user 1 with 1, matching the two databases that
    // SetUp opened. Add answers 0 on success.
    void SeedDatabase() {
        struct Instrument { const char* name; int16_t code; };
        for (const Instrument& i : {Instrument{"FUTCUR", 301}, {"FUTIRT", 302}, {"OPTCUR", 1101}}) {
            ldb_instrument_info r{};
            Put(r.instrument_name, i.name);
            r.instrument_id = i.code;
            ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
        }
        std::vector<ldb_security_info> contracts;
        contracts.push_back(Contract(kUsdInr, "FUTCUR", "USDINR"));
        ldb_security_info lots = Contract(kLots5, "FUTCUR", "EURINR");
        // Minimum and regular lot change together: 10 is then a whole number of lots, and 12 is
        // not.
        lots.price_param_1 = 5;
        lots.price_param_2 = 5;
        contracts.push_back(lots);
        ldb_security_info option = Contract(kOption, "OPTCUR", "USDINR");
        option.strike_price = 745000000;
        Put(option.option_type, "CE");
        option.master_long_67 = 5000000;  // 0.5
        contracts.push_back(option);
        contracts.push_back(Contract(kIrf, "FUTIRT", "NSE91"));
        ldb_security_info suspended = Contract(kSuspended, "FUTCUR", "JPYINR");
        // Only the first market state is changed; the entries 1 and 3 keep the values from
        // Contract.
        suspended.market_state[0].status = 3;
        contracts.push_back(suspended);
        contracts.push_back(Contract(kLowToken, "FUTCUR", "GBPINR"));
        ldb_security_info auction = Contract(kAuction, "FUTCUR", "AUCINR");
        auction.expiry_date = -1;
        contracts.push_back(auction);
        for (const ldb_security_info& c : contracts) ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);

        struct Participant { const char* id; char status; };
        for (const Participant& p : {Participant{"PART01", 'A'}, {"PART02", 'S'}}) {
            ldb_participant_info r{};
            Put(r.participant_id, p.id);
            r.participant_status = p.status;
            r.participant_market = 1;
            ASSERT_EQ(Add(-1, REC_COM_PARTICIPANT, r), 0);
        }
        struct Client { const char* account; const char* pan; int32_t type; };
        // ACC1 has a PAN and ACC2 has none. BADACC uses the same record structure, and only its
        // record type makes it a debarred client.
        for (const Client& c : {Client{"ACC1", "ABCDE1234F", REC_COM_CLIENT}, {"ACC2", "", REC_COM_CLIENT},
                                {"BADACC", "", REC_COM_DEBARREDCLI}}) {
            ldb_client_info r{};
            Put(r.account_number, c.account);
            Put(r.broker_id, "DEM01");
            Put(r.pan, c.pan);
            r.user_id = 1;
            ASSERT_EQ(Add(-1, c.type, r), 0);
        }
        ldb_ord_ent_lim limit{};
        Put(limit.instrument_name, "FUTCUR");
        Put(limit.symbol, "USDINR");
        limit.expiry_date = ExpiryTime(kExpiry);
        limit.strike_price = -1;
        Put(limit.option_type, "XX");
        // The buy range is narrower than the contract's band of 70 to 90, while the sell range
        // equals it. A buy at 83 is therefore inside the band but above this limit, which lets a
        // test reach the limit check by itself.
        limit.buy_min_price = 80 * kUnits;
        limit.buy_max_price = 82 * kUnits;
        limit.sell_min_price = 70 * kUnits;
        limit.sell_max_price = 90 * kUnits;
        limit.check_limit = 1;
        ASSERT_EQ(Add(1, REC_USR_ORD_ENT_LIM, limit), 0);
        ldb_market_info market{};
        market.token = kUsdInr;
        market.book_type = 1;
        market.last_traded_price = 80 * kUnits;
        ASSERT_EQ(Add(-1, REC_COM_MARKET, market), 0);
    }

    void SetUpSession() {
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_LoggedOn.store(1);
        cd.m_UserId = 1234;
        cd.m_UserTraderNumber = 7;
        // Six bytes are the five letters and the closing zero. The text must equal the broker id
        // of the seeded clients.
        std::memcpy(cd.m_MemberId, "DEM01", 6);
        cd.m_NormalMarketEligibility = 1;
        cd.m_AuctionMarketEligibility = 1;
        cd.m_UserType = 1;
        cd.m_SystemValues70[0] = 1;
        cd.m_SystemValues70[3] = 30;   // competitor period, seconds
        cd.m_SystemValues70[4] = 60;   // solicitor period
        cd.m_SystemValues88[0] = 1;    // default lot
        cd.m_SystemValues88[1] = 25000;
        cd.m_SystemValue96 = 30;       // maximum good-till days
        cd.m_SystemValue100 = 10;      // disclosed-quantity percentage
        cd.m_SystemFlagChar = '3';
        cd.m_MarketStatus[0] = 2;
        cd.m_MarketStatus[1] = 1;
        cd.m_MarketStatus[3] = 1;
        cd.m_MarketPriceProtection = 5;
    }

    // A day limit order of the regular lot for a client: buy 10 USDINR at 80.5.
    static ORDER_INFO Order() {
        // Gives a fresh order by value, which a test can alter before use. Fields the order leaves
        // open hold their prompt words, such as Strike or DDMMMYYYY, instead of being empty, as a
        // row would that nobody filled in.
        ORDER_INFO o{};
        o.operation = 5;
        Put(o.instrument_name, "FUTCUR");
        Put(o.symbol, "USDINR");
        Put(o.expiry_date, kExpiry);
        Put(o.strike_price, "Strike");
        Put(o.option_type, "XX");
        Put(o.quantity, "10");
        Put(o.price, "80.5000");
        Put(o.account, "ACC1");
        Put(o.counterparty_id, "CPID");
        Put(o.disclosed_quantity, "DISCLOSED");
        Put(o.min_fill_quantity, "MF QTY");
        Put(o.good_till_date, "DDMMMYYYY");
        Put(o.participant, "PART01");
        Put(o.remarks, "REMARKS");
        o.side = 1;
        o.book_type = 1;
        o.pro_client = 2;
        o.validity = 1;
        o.open_close = 'O';
        o.order_letter = 'U';
        return o;
    }

    // The order borrows the fixture's link, so it must be gone before the fixture is. Several
    // orders made in one test share the same session and database.
    std::unique_ptr<COrderFO> NewOrder() { return std::make_unique<COrderFO>(link.get()); }
    // The requests the host helper posted so far.
    std::vector<std::vector<uint8_t>> Requests() {
        // Without pumping, the newest posts would still be in the queue and missing from the list.
        // The list is not emptied here, so a later call returns the earlier requests again.
        PumpPending();
        return host->Of(WM_SEND_TO_HOST);
    }

    // Members are destroyed in reverse order: link, helper, otLink, host, session. Each one goes
    // before the objects it points to, so keep this order when adding members.
    CAppSession session;
    std::unique_ptr<RequestWnd> host;
    std::unique_ptr<CountingHostLink> otLink;
    COTHostHelperFOImpl helper;
    std::unique_ptr<TestLink> link;
};

// Request fields (big-endian), as the host reads them.
inline int32_t Be32(const std::vector<uint8_t>& r, size_t at) {
    // Each of the high bytes is widened to unsigned first, because shifting a byte of 0x80 or more
    // into the sign bit of an int is not portable. The bytes 00 00 07 F8 give 2040. The caller
    // must make sure that at + 3 is inside the request.
    return static_cast<int32_t>(uint32_t(r[at]) << 24 | uint32_t(r[at + 1]) << 16 | uint32_t(r[at + 2]) << 8 |
                                r[at + 3]);
}
// The cast restores the sign: FF FF is 65535 before it and -1 after it.
inline int16_t Be16(const std::vector<uint8_t>& r, size_t at) { return static_cast<int16_t>(r[at] << 8 | r[at + 1]); }
inline int16_t Code(const std::vector<uint8_t>& r) {
    int16_t v;
    // Unlike the fields read by Be16, the code at bytes 10 and 11 is taken in the machine's own
    // byte order, so on a little-endian machine F8 07 reads as 2040. Copying avoids an unaligned
    // read.
    std::memcpy(&v, &r[10], 2);
    return v;
}
inline std::string Field(const std::vector<uint8_t>& r, size_t at, size_t n) {
    // Takes the full width and then strips padding from the end only, so blanks inside the text
    // stay and a field of nothing but padding becomes empty.
    std::string s(reinterpret_cast<const char*>(&r[at]), n);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

}  // namespace oetest
