// The option chain data's test bench: a local database with one USDINR
// currency option chain (expiry 30 days after the fixture's host-clock day),
// its futures, asset and rates, market information and open interest as the
// store holds them; the real market watch decoder on the test thread; and a
// chain window that owns a data store and records what each broadcast left.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analytics/CAnalyticsPricing.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/tests/LdbTestDb.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "options/COptionChainData.h"
#include "platform/display/Display.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "test-support/Pump.h"

namespace octest {

using mwtest::Packet;
using testsupport::PumpPending;

// Contract stamps this token on every contract it builds, and ShowChain uses the same one as
// underlying and rate asset, so the options, the futures and the asset record all meet through it.
constexpr int32_t kAsset = 1;
constexpr int32_t kFutures = 501;
// Strikes and prices are whole numbers of 0.0000001, so 832500000 is 83.2500 and the step between
// neighbouring strikes, 2500000, is 0.2500.
constexpr int32_t kStrike8325 = 832500000, kStrike8350 = 835000000, kStrike8375 = 837500000;
constexpr int32_t kStrike8400 = 840000000, kStrike8425 = 842500000, kStrike8450 = 845000000;
constexpr int32_t kStrike8475 = 847500000, kStrike8500 = 850000000;
// The chain's contracts by token.
enum : int32_t {
    // The values count on from 1001 and code depends on that order: AddChainData reaches a
    // strike's pair as kCall8325 + 2 * i and kPut8325 + 2 * i, and ShowChain walks from kCall8325
    // (1001) to kCall8400 (1007). A new token placed among these would shift both; add it at the
    // end.
    kCall8325 = 1001, kPut8325, kCall8350, kPut8350, kCall8375, kPut8375,
    kCall8400,                 // a strike with a call only
    kCall8425, kPut8425,       // the put is marked deleted
    kNamesake,                 // USDINRX, same prefix
    kTypeXX,                   // option type "XX"
    kIneligible,
    kSuspended,                // status 3 in the second market entry
    kExpiringToday,            // another expiry
};

// Counts the releases of the posted results, then releases them.
inline int g_Releases = 0;
// TestChain hands this to its data store as the release hook, so a test can compare g_Releases
// with the number of results it caused. SetUp puts the count back to zero because the variable
// outlives a single test.
inline void CountingRelease(MW_RESULT_MSG* message, LPARAM packet) {
    ++g_Releases;
    ReleaseResultMessage(message, packet);
}

// What one WM_HOST_DATA left in the store.
struct Feed {
    int32_t kind = 0, ready = 0, futuresChanged = 0;
    double futuresPrice = 0;
    COCDataMBPCM cash;
    COCDataMBPFO depth;
    COCDataRoundRobinFO roundRobin;
    COCDataTickerFO openInterest;
};

// The option chain window as the decoder sees it (kind 77, shown).
class TestChain : public CWnd {
public:
    // The window exists as soon as the object does, and the release hook is set before AddChain
    // registers the window, so no registered chain runs without the counter.
    explicit TestChain(CAppSession& session, CKorvexDB* db) : data(session, db) {
        CreateEx(0, AfxRegisterWndClass(0), "chain", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr);
        data.SetRelease(&CountingRelease);
    }
    // The window goes here, while data and the WindowProc override still exist; messages sent
    // during destruction would otherwise arrive at a half-destroyed object.
    ~TestChain() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    COptionChainData data;
    std::vector<Feed> feeds;

protected:
    // WM_HOST_DATA carries the result message in wParam and its packet in lParam. It ends here
    // with 0; everything else goes on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA) {
            // The store must process the message first, since the getters below report what that
            // call left. Neither message nor lParam is read afterwards, because the store has the
            // release hook and may have given them back.
            data.ProcessBroadcast(reinterpret_cast<MW_RESULT_MSG*>(wParam), lParam);
            Feed f;
            f.kind = data.GetFeedKind();
            f.ready = data.IsDataReady();
            f.futuresChanged = data.HasFuturesPriceChanged();
            f.futuresPrice = data.GetFuturesPrice();
            f.cash = data.GetCashDepth();
            f.depth = data.GetDerivDepth();
            f.roundRobin = data.GetRoundRobin();
            f.openInterest = data.GetOpenInterest();
            // One entry is kept per message, even when the store ignored its content, so the size
            // of feeds also tells how many results reached the window.
            feeds.push_back(f);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ChainTest : public ldbtest::LdbTest {
public:
    // Runs once before the suite's first test, because the windows that the tests create need a
    // started display.
    static void SetUpTestSuite() { ASSERT_TRUE(platform::display::Start("headless")); }
    // The order matters: both databases are open before the session points at db_, and the clock
    // is set before AddChainData, whose contracts take their dates from today and expiry.
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
        // The session only borrows db_, which belongs to the base fixture; TearDown clears this
        // pointer before the base takes the database down.
        session.m_pDatabase = &db_;
        session.SetCurrentMarket(1);
        g_Releases = 0;
        // The host clock's day, 10:00; the chain expires 30 days later.
        today = CUtility::DateTimeTextToExchTime(nullptr, "15JUN2026", nullptr, nullptr);
        // today is the start of the day in seconds, and 36000 seconds later is 10:00. With the
        // clock fixed, results do not depend on the day the tests are run.
        GetSysTime().SetHostTime(today + 36000);
        char text[12] = {};
        // 30 * 86400 seconds after 15 June 2026 is 15 July 2026.
        ASSERT_TRUE(session.GetUtility().ExchTimeToDateText(today + 30 * 86400 + 36000, text));  // a midday: no zone moves it
        expiryText = text;
        // The time is derived back from the text instead of being computed from today, so
        // contracts in the store and a lookup by expiryText agree on the same value, time of day
        // included.
        expiry = CUtility::ExpiryTextToExchTime(text);
        // A failed ASSERT inside a helper leaves only that helper. This wrapper notices it and
        // ends SetUp too.
        ASSERT_NO_FATAL_FAILURE(AddChainData());
    }
    void TearDown() override {
        // Messages still queued are handled while the decoder and the chain exist. Then the
        // decoder goes before the chain, so that nothing new is decoded for a window about to be
        // destroyed.
        PumpPending();
        StopDecoder();
        // The window list holds a plain pointer, so the entry has to go before reset deletes the
        // chain.
        if (chain) session.g_WindowList.Unregister(kKindOptionChain, chain.get());
        chain.reset();
        PumpPending();
        // Features are shared by the whole process; putting back the defaults keeps a pricing
        // installed by one test out of the next.
        SetRuntimeFeatures(RUNTIME_FEATURES{});
        session.m_pDatabase = nullptr;
        LdbTest::TearDown();
    }

    // ---- The store's records ------------------------------------------------------
    void Instrument(const char* name, int16_t code) {
        ldb_instrument_info r{};
        dbtest::Put(r.instrument_name, name);
        r.instrument_id = code;
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
    }
    // Builds a contract of the regular kind, with eligibility '1' in each market entry.
    // AddChainData then changes single fields of such a copy, so each odd contract differs from a
    // regular one in a known respect.
    static ldb_security_info Contract(int32_t token, const char* instrument, const char* symbol, int32_t expiryTime,
                                      int32_t strike, const char* type) {
        ldb_security_info s{};
        s.token = token;
        s.asset_token = kAsset;
        dbtest::Put(s.instrument_name, instrument);
        dbtest::Put(s.symbol, symbol);
        dbtest::Put(s.series, "XX");
        s.expiry_date = expiryTime;
        s.strike_price = strike;
        dbtest::Put(s.option_type, type);
        for (auto& m : s.market_state) m.eligibility = '1';
        s.security_flags = 15;
        s.price_precision = 4;
        s.price_multiplier = 1000;
        return s;
    }
    void AddContract(const ldb_security_info& s) { ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0); }
    // Shorthand for USDINR options of the fixture's expiry; another symbol, expiry or state needs
    // Contract and AddContract.
    void AddOption(int32_t token, int32_t strike, const char* type) {
        AddContract(Contract(token, "OPTCUR", "USDINR", expiry, strike, type));
    }
    // Market information as the broadcast store keeps it: the depth levels
    // in the host's byte order.
    void AddMarketInfo(int32_t token, int32_t last, int32_t volume = 0, int32_t buyQty = 0, int32_t buy = 0,
                       int32_t sellQty = 0, int32_t sell = 0) {
        // The record starts zeroed, so quantities and prices that the caller leaves out are stored
        // as 0.
        ldb_market_info m{};
        m.token = token;
        m.book_type = 1;
        m.last_traded_price = last;
        m.volume_traded = volume;
        // Takes its argument by value and returns the reversed copy: a quantity of 10, 0x0000000A,
        // is stored as 0x0A000000. Only depth levels pass through it; the last price and the
        // volume stay in native order.
        auto be = [](int32_t v) {
            CUtility::ReverseBytes(&v, 4);
            return v;
        };
        // The buy side starts at level 0 and the sell side at level 5; the levels between are left
        // zero.
        m.price_depth[0].quantity = be(buyQty);
        m.price_depth[0].price = be(buy);
        m.price_depth[5].quantity = be(sellQty);
        m.price_depth[5].price = be(sell);
        ASSERT_EQ(Add(-1, REC_COM_MARKET, m), 0);
    }
    void AddAsset(int32_t token, const char* name, int32_t price, int32_t foreignRate, int32_t domesticRate = 0) {
        ldb_asset_info a{};
        a.asset_token = token;
        a.deal_price = price;
        // The two rates cross over on the way into the record: the 400 passed for USDINR lands in
        // domestic_interest_rate, and the 700 passed for token -1 in foreign_interest_rate.
        a.domestic_interest_rate = foreignRate;  // the logon's fields: see localdb/VolIntRates.h
        a.foreign_interest_rate = domesticRate;
        dbtest::Put(a.asset_name, name);
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    }
    void AddChainData() {
        Instrument("FUTCUR", 250);
        Instrument("OPTCUR", 1050);
        Instrument("OPTIRC", 1060);
        AddAsset(kAsset, "USDINR", 832500000, 400);
        AddAsset(-1, "", 0, 0, 700);
        const int32_t strikes[] = {kStrike8325, kStrike8350, kStrike8375};
        // Gives 83.25, 83.50 and 83.75 a call and a put each; with i = 1 the tokens are 1003 and
        // 1004, kCall8350 and kPut8350.
        for (int i = 0; i < 3; ++i) {
            AddOption(kCall8325 + 2 * i, strikes[i], "CE");
            AddOption(kPut8325 + 2 * i, strikes[i], "PE");
        }
        AddOption(kCall8400, kStrike8400, "CE");
        AddOption(kCall8425, kStrike8425, "CE");
        ldb_security_info deleted = Contract(kPut8425, "OPTCUR", "USDINR", expiry, kStrike8425, "PE");
        dbtest::Put(deleted.permitted_code, "1");
        AddContract(deleted);
        // Shares the strike of kCall8325 and differs only in symbol and token, so a match on the
        // symbol's prefix would bring two calls to one strike.
        AddContract(Contract(kNamesake, "OPTCUR", "USDINRX", expiry, kStrike8325, "CE"));
        AddOption(kTypeXX, kStrike8450, "XX");
        ldb_security_info ineligible = Contract(kIneligible, "OPTCUR", "USDINR", expiry, kStrike8475, "CE");
        // Only the first market entry changes here, and only the second for the suspended contract
        // below. Each has a strike of its own, so a chain's strikes alone show whether it took the
        // contract.
        ineligible.market_state[0].eligibility = '0';
        AddContract(ineligible);
        ldb_security_info suspended = Contract(kSuspended, "OPTCUR", "USDINR", expiry, kStrike8500, "CE");
        suspended.market_state[1].status = 3;
        AddContract(suspended);
        // Same strike as kCall8350 but with today's expiry, which tells a lookup by expiry from
        // one by strike. AddExpiryTimeOfDay brings the date into the form that expiries are stored
        // in.
        AddContract(Contract(kExpiringToday, "OPTCUR", "USDINR", CUtility::AddExpiryTimeOfDay(today), kStrike8350,
                             "CE"));
        // The futures contract has no strike, which is stored as -1 with option type "XX".
        AddContract(Contract(kFutures, "FUTCUR", "USDINR", expiry, -1, "XX"));
        AddMarketInfo(kFutures, 836150000);
        // Last 0.5000 with 120 traded, 10 bid at 0.4900 and 12 offered at 0.5100. Only this option
        // has depth and open interest; its put has just a last price, and the other options have
        // no market record.
        AddMarketInfo(kCall8350, 5000000, 120, 10, 4900000, 12, 5100000);
        AddMarketInfo(kPut8350, 4000000);
        ldb_oi_info oi{};
        oi.token = kCall8350;
        oi.open_interest = 1500;
        ASSERT_EQ(Add(-1, REC_COM_OPEN_INTEREST, oi), 0);
    }

    // ---- The decoder and the chain ------------------------------------------------
    void StartDecoder() {
        decoder = std::make_unique<CMktWatchThrdHndlr>(session, &db_);
        decoder->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchThrdHndlr, decoder.get(), ::GetCurrentThreadId(), 0);
    }
    // Does nothing when no decoder was started, so TearDown can call it for each test. The order
    // is pump, unregister, destroy, delete: queued packets still find their window, and the list
    // never keeps a deleted one.
    void StopDecoder() {
        if (!decoder) return;
        PumpPending();
        session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, decoder.get());
        decoder->DestroyWindow();
        decoder.reset();
    }
    // The fixture keeps ownership; the returned reference holds until TearDown resets chain.
    TestChain& AddChain() {
        chain = std::make_unique<TestChain>(session, &db_);
        session.RegisterWindow(kKindOptionChain, chain.get(), ::GetCurrentThreadId(), 1);
        return *chain;
    }
    static void InstallPricing() {
        // Starts from the current features so that only the pricing changes. ShowChain does not
        // call this, so a test that wants pricing installs it itself.
        RUNTIME_FEATURES f = GetRuntimeFeatures();
        f.pricing = &GetAnalyticsPricing();
        SetRuntimeFeatures(f);
    }
    // A chain shown for USDINR: underlying, futures, rates and every option subscribed.
    void ShowChain(char model = 'K') {
        // The decoder and the chain are registered before anything is subscribed, and the tokens
        // are set before SubscribeUnderlying and SubscribeFutures, which take no token of their
        // own.
        StartDecoder();
        TestChain& c = AddChain();
        c.data.SetPricingModel(model);
        c.data.SetUnderlyingToken(kAsset);
        c.data.SetFuturesToken(kFutures);
        c.data.LoadRates(kAsset);
        // Covers tokens 1001 to 1007, the three full pairs and the lone 84.00 call; the contracts
        // from kCall8425 on stay unsubscribed.
        for (int32_t t = kCall8325; t <= kCall8400; ++t) {
            ldb_security_info s{};
            ASSERT_EQ(db_.GetSecurityInfoByToken(t, &s), 0);
            c.data.SubscribeContract(&s);
        }
        c.data.SubscribeUnderlying();
        c.data.SubscribeFutures();
        // Lets whatever the subscriptions posted be handled before the test sends its first
        // packet.
        PumpPending();
    }
    // A packet as the host sends it, to the decoder.
    void Broadcast(const Packet& p, int segment) {
        // Needs a decoder, so StartDecoder or ShowChain comes first. The pump below handles the
        // packet and what the decoder posts for it, so a test can look at feeds right after the
        // call.
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(decoder->GetSafeHwnd(), WM_HOST_DATA,
                                                           static_cast<WORD>(segment), p.bytes.data(),
                                                           p.bytes.size()));
        PumpPending();
    }

    // Declared before the decoder and the chain, which hold references to it, and therefore
    // destroyed after them.
    CAppSession session;
    std::unique_ptr<CMktWatchThrdHndlr> decoder;
    std::unique_ptr<TestChain> chain;
    int32_t today = 0;
    int32_t expiry = 0;
    std::string expiryText;
};

// ---- Packets as the host sends them (body fields big-endian) ----------------------
struct Stat7201 {
    int32_t token;
    int32_t buyQty = 0, buy = 0, sellQty = 0, sell = 0, last = 0, oi = 0;
};
// A header of 42 bytes, its last two the record count, then 86 bytes per record: two records make
// 214 bytes, the second starting at 128. A count of 0 or more replaces the true number, so a test
// can announce more or fewer records than the packet carries.
inline Packet Make7201(const std::vector<Stat7201>& records, int16_t count = -1) {
    Packet p(7201, 42 + records.size() * 86);
    p.Be16(40, count < 0 ? static_cast<int16_t>(records.size()) : count);
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t r = 42 + i * 86;
        const Stat7201& s = records[i];
        // The offsets from r + 4 on are those of a block within the record: buy quantity at r + 6,
        // buy price at r + 10, and so on to the last price at r + 22. Open interest fills the
        // record's final four bytes.
        p.Be32(r, s.token).Be32(r + 4 + 2, s.buyQty).Be32(r + 4 + 6, s.buy).Be32(r + 4 + 10, s.sellQty);
        p.Be32(r + 4 + 14, s.sell).Be32(r + 4 + 18, s.last).Be32(r + 82, s.oi);
    }
    return p;
}
struct Oi7202 {
    int32_t token;
    int16_t marketType = 1;
    int32_t oi = 0;
};
// Works like Make7201 with 26-byte records, so a packet with one record is 68 bytes long. The
// bytes between the market type and the open interest at r + 14 are not set here.
inline Packet Make7202(const std::vector<Oi7202>& records, int16_t count = -1) {
    Packet p(7202, 42 + records.size() * 26);
    p.Be16(40, count < 0 ? static_cast<int16_t>(records.size()) : count);
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t r = 42 + i * 26;
        p.Be32(r, records[i].token).Be16(r + 4, records[i].marketType).Be32(r + 14, records[i].oi);
    }
    return p;
}
struct Cash7208 {
    // Tokens are 16 bits wide in this packet, unlike the 32-bit ones above.
    int16_t token;
    int16_t book = 1;
    int32_t last = 0;
};
// Records are 192 bytes long and the count is always the true one. Only token, book and last price
// are written, the price at r + 10.
inline Packet Make7208CM(const std::vector<Cash7208>& records) {
    Packet p(7208, 42 + records.size() * 192);
    p.Be16(40, static_cast<int16_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t r = 42 + i * 192;
        p.Be16(r, records[i].token).Be16(r + 2, records[i].book).Be32(r + 10, records[i].last);
    }
    return p;
}

}  // namespace octest
