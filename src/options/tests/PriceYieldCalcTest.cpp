// The bond futures price/yield calculator: the contract handed over by the
// market watch, the message table in its order, the three given quantities
// against the carry worked out here, Tab's settlement dates, and the one
// dialog of the command.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/OtInitInfo.h"
#include "common/WindowMessages.h"
#include "options/CPriceYieldCalc.h"
#include "options/OptionsWiring.h"
#include "options/tests/OptionsFixture.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/window/Clock.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

namespace optionstest {
namespace {

using P = CPriceYieldCalc;

// Numbers kept apart from the 11, 12 and 13 of the base bench, so that the bond's rows are not
// taken for a currency's.
constexpr int32_t kBondAsset = 21;
constexpr int32_t kBondToken = 7001;

// Adds one bond future to the base bench: its security row, its asset row with the spot price, and
// the session's entry with maturity and coupon. The clock and the exchange's offset are fixed too,
// because one of the date checks compares the maturity with today. The tests work the real dialog
// through its controls and read the results back as text.
class PriceYieldCalcTest : public OptionsTest {
protected:
    // The base SetUp comes first because it opens the databases that Instrument and Add write to.
    // The clock and the offset belong to the platform layer, not to this object, so TearDown has
    // to undo both.
    void SetUp() override {
        OptionsTest::SetUp();
        // 19800 seconds are 5 hours 30 minutes, which turns the clock's 04:30 UTC into 10:00 of
        // the same day.
        platform::SetExchangeUtcOffset(19800);
        platform::SetClock(&clock);
        session.SetCurrentMarket(1);
        Instrument("FUTIRC", 270);
        ldb_security_info c{};
        c.token = kBondToken;
        c.asset_token = kBondAsset;
        // These texts are copied without a terminating zero. The record was zeroed by c{}, so the
        // bytes of a field past its text are already zero.
        std::memcpy(c.instrument_name, "FUTIRC", 6);
        std::memcpy(c.symbol, "GS2033", 6);
        std::memcpy(c.series, "XX", 2);
        std::memcpy(c.option_type, "XX", 2);
        c.expiry_date =
            CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(nullptr, "25MAR2027", nullptr, nullptr));
        c.strike_price = -1;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        ldb_asset_info a{};
        a.asset_token = kBondAsset;
        // Stored in units of 1/10,000,000: 1012500000 is the 101.2500 the dialog shows.
        a.deal_price = 1012500000;
        dbtest::Put(a.asset_name, "GS2033");
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
        // Neither row above carries the maturity or the coupon, so the dialog can only get them
        // here. The coupon counts hundredths: 720 shows as 7.20.
        session.SetAssetEntry(kBondAsset, "01MAR2033", 720);
    }
    // The dialog goes first, while the session still has the database that the base TearDown takes
    // from it. The clock is a member of this fixture and dies with it, so the platform must give
    // up its pointer before that.
    void TearDown() override {
        if (P* p = P::GetOpen()) p->DestroyWindow();
        OptionsTest::TearDown();
        platform::SetClock(nullptr);
        platform::UseConfiguredExchangeZone();
    }
    // Uses EXPECT because the fatal ASSERT form cannot be used in a function that returns a value.
    // A failed opening comes back as null, and the calling test asserts on that before it goes on.
    HWND Open() {
        P* p = P::Open();
        EXPECT_NE(p, nullptr);
        PumpPending();
        return p ? p->GetSafeHwnd() : nullptr;
    }
    static HWND Item(HWND d, UINT id) { return ::GetDlgItem(d, static_cast<int>(id)); }
    // The PC clock: 15 Jan 2027, 10:00 at the exchange (04:30 UTC).
    platform::TestClock clock{1000, 1799987400000};
    static void Set(HWND d, UINT id, const std::string& text) { ::SetDlgItemText(d, static_cast<int>(id), text.c_str()); }
    static void Click(HWND d, UINT id) {
        ::SendMessage(Item(d, id), BM_CLICK, 0, 0);
        PumpPending();
    }
    // A sound set of inputs: spot settled 15 Jan, the futures on 26 Mar.
    static void Fill(HWND d) {
        // Price, yield and carry cost are left to the caller and keep whatever text they had.
        Set(d, P::kSymbol, "GS2033");
        Set(d, P::kExpiry, "25MAR2027");
        Set(d, P::kSettExpiry, "26MAR2027");
        Set(d, P::kMaturity, "01MAR2033");
        Set(d, P::kTradeDate, "14JAN2027");
        Set(d, P::kSettlement, "15JAN2027");
        Set(d, P::kUnderlyingPrice, "101.25");
        Set(d, P::kCoupon, "7.20");
    }
    // Plays the market watch: posts the request and pumps, so the caller can check the boxes at
    // once. A fatal failure in here returns from this helper only, not from the test.
    void Request(HWND d, const char* instrument, const char* symbol, const char* expiry) {
        OT_INIT_INFO r{};
        std::memcpy(r.instrument, instrument, std::strlen(instrument));
        std::memcpy(r.symbol, symbol, std::strlen(symbol));
        std::memcpy(r.expiry, expiry, std::strlen(expiry));
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(d, WM_VIEW_REQUEST, 0, &r, sizeof r));
        PumpPending();
    }
};

// The carry of the simple method written out: a0 and aF on 30-day months,
// t1 and t2 in real days, the 1 Mar coupon before the futures' settlement.
double SimpleCarry(double price) {
    // With coupons on 1 Mar and 1 Sep, 134 counts 1 Sep to 15 Jan (4 x 30 + 14) and 25 counts 1
    // Mar to 26 Mar. That gives a0 = 2.68, d0 = 103.93, aF = 0.50 and a half-year coupon of 3.60.
    const double c = 7.20, a0 = 134 * c / 360, d0 = 101.25 + a0, aF = 25 * c / 360, coupon = c / 2;
    // 15 Jan to 26 Mar is 16 + 28 + 26 = 70 days; the coupon is held from 1 Mar to 26 Mar, 25
    // days.
    const double t1 = 70, t2 = 25;
    // The yearly percentage at which d0 financed for t1 days, less the coupon reinvested for t2
    // days, equals price plus aF. For 101.80 it is 1.97 / 7185.1 * 36500, about 10.0075.
    return (price + aF + coupon - d0) / (t1 * d0 - t2 * coupon) * 36500;
}

TEST_F(PriceYieldCalcTest, TheMarketWatchsContractFillsTheDialog) {
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(WindowText(d), "Future Price / Yield Calculator");
    EXPECT_EQ(Text(d, P::kInstrument), "FUTIRC");
    EXPECT_EQ(Text(d, P::kCarryMethod), "Simple Interest");
    Request(d, "FUTIRC", "GS2033", "25MAR2027");
    EXPECT_EQ(Text(d, P::kSymbol), "GS2033");
    EXPECT_EQ(Text(d, P::kExpiry), "25MAR2027");
    // Not part of the request: the dialog derives it from the expiry, here the day after.
    EXPECT_EQ(Text(d, P::kSettExpiry), "26MAR2027");
    EXPECT_EQ(Text(d, P::kMaturity), "01MAR2033");
    EXPECT_EQ(Text(d, P::kCoupon), "7.20");
    EXPECT_EQ(Text(d, P::kUnderlyingPrice), "101.2500");
    EXPECT_EQ(::GetFocus(), Item(d, P::kMaturity));

    // Any other instrument only moves the focus.
    Set(d, P::kSymbol, "");
    Request(d, "FUTCUR", "USDINR", "25MAR2027");
    // The symbol was emptied beforehand, so any text here would mean that the refused request had
    // still filled the box.
    EXPECT_EQ(Text(d, P::kSymbol), "");
    EXPECT_EQ(::GetFocus(), Item(d, P::kInstrument));
    // A contract the database does not hold.
    Request(d, "FUTIRC", "GS2040", "25MAR2027");
    EXPECT_EQ(Text(d, P::kMessage), "Not a valid contract.");
}

TEST_F(PriceYieldCalcTest, TheChecksStopAtTheFirstFailureInTheirOrder) {
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    struct Case {
        UINT field;
        std::string text;
        std::string message;
        UINT focus;  // 0: none
    };
    // Each row spoils one field of a sound set. Some rows break several rules at once, and those
    // pin the order: a trade date of 01MAR2033 is also past the expiry and past the settlement,
    // yet the maturity message must win. Equal dates are the edges: a settlement expiry on the
    // expiry itself is refused, and so is a settlement on the trade date.
    const std::vector<Case> cases = {
        {P::kSymbol, "GS2040", "Not a valid contract.", 0},
        {P::kSettExpiry, "", "Field can not be blank.", P::kSettExpiry},
        {P::kMaturity, "", "Field can not be blank.", P::kMaturity},
        {P::kCoupon, "", "Field can not be blank.", P::kCoupon},
        {P::kPrice, "", "Field can not be blank.", P::kPrice},
        {P::kTradeDate, "32JAN2027", "Not a valid date.", P::kTradeDate},
        {P::kSettExpiry, "25MAR2027", "Settlement Expiry Date should not be less than equal to Expiry Date.",
         P::kSettExpiry},
        {P::kSettExpiry, "01MAR2033", "Settlement Expiry Date should be less than Maturity Date.", P::kSettExpiry},
        {P::kTradeDate, "01MAR2033", "Trade Date should be less than Maturity Date.", P::kTradeDate},
        {P::kTradeDate, "26MAR2027", "Trade Date should be less than equal to Expiry Date.", P::kTradeDate},
        {P::kSettlement, "01MAR2033", "Settlement Date should be less than Maturity Date.", P::kSettlement},
        {P::kSettlement, "14JAN2027", "Settlement Date should not be less than equal to Trade Date.", P::kSettlement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " / " + c.text);
        // Filled anew each time, so the field spoiled by the previous case is whole again and only
        // this case's field can fail.
        Fill(d);
        Set(d, P::kPrice, "101.80");
        Set(d, c.field, c.text);
        ::SetFocus(Item(d, P::kSymbol));
        // The focus was put on the symbol first, so finding it on c.focus afterwards is the
        // dialog's doing.
        Click(d, P::kCalculate);
        EXPECT_EQ(Text(d, P::kMessage), c.message);
        if (c.focus) {
            EXPECT_EQ(::GetFocus(), Item(d, c.focus));
        }
        EXPECT_EQ(Text(d, P::kCarryCost), "");
    }
    // A maturity already past (the clock moved on to 2 Jan 2034).
    clock.SetWallTimeMs(2019789000000);
    // The dates still agree with one another; only the comparison of the maturity with the clock
    // can fail now.
    Fill(d);
    Set(d, P::kPrice, "101.80");
    Click(d, P::kCalculate);
    EXPECT_EQ(Text(d, P::kMessage), "Maturity Date should not be less than Current Date.");
    EXPECT_EQ(::GetFocus(), Item(d, P::kMaturity));
}

TEST_F(PriceYieldCalcTest, EachGivenQuantityGivesTheOtherTwo) {
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    Fill(d);
    // Price given: yield and carry cost; only Price had to be filled.
    Set(d, P::kPrice, "101.80");
    Click(d, P::kCalculate);
    EXPECT_EQ(Text(d, P::kMessage), "");
    char expected[32];
    // Written with four decimals like the box, so the two texts can be compared exactly: 10.0075
    // for this price.
    std::snprintf(expected, sizeof expected, "%2.4lf", SimpleCarry(101.80));
    EXPECT_EQ(Text(d, P::kCarryCost), expected);
    EXPECT_FALSE(Text(d, P::kYield).empty());
    EXPECT_FALSE(Text(d, P::kUnderlyingYield).empty());
    EXPECT_TRUE(SavePicture(d, "price_yield_calculator.png"));

    // For each method, the carry cost shown, given back, gives the price again.
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(method);
        ::SendMessage(Item(d, P::kCarryMethod), CB_SETCURSEL, static_cast<WPARAM>(method), 0);
        // The round before ended with carry cost as the given quantity, so price has to be chosen
        // again before it is set.
        Click(d, P::kPriceOption);
        Set(d, P::kPrice, "101.80");
        Click(d, P::kCalculate);
        // Kept now, because choosing carry cost as the given quantity empties its box.
        const std::string carry = Text(d, P::kCarryCost);
        ASSERT_FALSE(carry.empty());
        Click(d, P::kCarryCostOption);
        EXPECT_EQ(Text(d, P::kCarryCost), "");
        EXPECT_FALSE(::IsWindowEnabled(Item(d, P::kPrice)));
        Set(d, P::kCarryCost, carry);
        Click(d, P::kCalculate);
        // The carry cost goes back in as rounded text, so the price need not return exactly. With
        // the simple method, half a unit in the fourth decimal moves the price by about 0.00001,
        // well within the 0.001 allowed.
        EXPECT_NEAR(std::atof(Text(d, P::kPrice).c_str()), 101.80, 1e-3);
    }
    // Yield given: a price, and its carry cost.
    Click(d, P::kYieldOption);
    Set(d, P::kYield, "7.5");
    Click(d, P::kCalculate);
    EXPECT_EQ(Text(d, P::kMessage), "");
    EXPECT_FALSE(Text(d, P::kPrice).empty());
    EXPECT_FALSE(Text(d, P::kCarryCost).empty());
    // A result that is not finite prints as nan or inf, which the checks for a non-empty box would
    // let through.
    for (UINT id : {P::kPrice, P::kYield, P::kCarryCost, P::kUnderlyingYield}) {
        const std::string t = Text(d, id);
        EXPECT_EQ(t.find("nan"), std::string::npos) << id;
        EXPECT_EQ(t.find("inf"), std::string::npos) << id;
    }
}

// Filled, refused for its instrument, or for a contract not held: each
// request's pooled block goes back.
TEST_F(PriceYieldCalcTest, EveryRequestIsReleased) {
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    CKXMemoryMgr* mm = GetMemoryManager();
    // Blocks handed out and not yet given back, summed over the three pools so that it does not
    // matter which one a request's size led to. A handler that returned without releasing its
    // block would raise the sum by one.
    auto inUse = [mm] {
        int n = 0;
        for (int32_t id : {mm->GetSmallPoolId(), mm->GetMediumPoolId(), mm->GetLargePoolId()}) {
            CMsgPoolMgr* pool = mm->FindPool(id);
            if (pool) n += pool->GetAllocatedCount() - pool->GetFreeCount();
        }
        return n;
    };
    // Taken once the dialog is open, so blocks held since its opening cancel out.
    const int before = inUse();
    Request(d, "FUTIRC", "GS2033", "25MAR2027");
    Request(d, "FUTCUR", "USDINR", "25MAR2027");
    Request(d, "FUTIRC", "SYMBOL", "25MAR2027");
    Request(d, "FUTIRC", "GS2040", "25MAR2027");
    EXPECT_EQ(inUse(), before);
}

TEST_F(PriceYieldCalcTest, TabFillsTheSettlementDatesAndEscCloses) {
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    P* p = P::GetOpen();
    // Hands Tab straight to PreTranslateMessage instead of through the queue; the message itself
    // names the box being left, so the test need not set the focus.
    auto tab = [&](UINT id) {
        MSG m{Item(d, id), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        p->PreTranslateMessage(&m);
        PumpPending();
    };
    Set(d, P::kExpiry, "25MAR2027");  // a Thursday
    tab(P::kExpiry);
    EXPECT_EQ(Text(d, P::kSettExpiry), "26MAR2027");
    Set(d, P::kTradeDate, "15JAN2027");  // a Friday: the Monday after
    tab(P::kTradeDate);
    EXPECT_EQ(Text(d, P::kSettlement), "18JAN2027");
    // Emptying the expiry must also empty the date derived from it, not leave the old 26MAR2027
    // standing.
    Set(d, P::kExpiry, "");
    tab(P::kExpiry);
    EXPECT_EQ(Text(d, P::kSettExpiry), "");

    MSG esc{Item(d, P::kSymbol), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    // TRUE says that the key was used up and must not be dispatched further. From here on p is not
    // touched, since the dialog closes; GetOpen is asked instead.
    EXPECT_TRUE(p->PreTranslateMessage(&esc));
    PumpPending();
    EXPECT_EQ(P::GetOpen(), nullptr);
    // The session's slot must let go of the window as well, or it would keep the handle of a
    // destroyed one.
    EXPECT_EQ(session.GetObjectEntry(toolslot::kPriceYieldCalc).window, nullptr);
}

TEST_F(PriceYieldCalcTest, TheCommandOpensOneDialog) {
    auto saved = shell::GetHooks().showToolWindow;
    // Emptied before Install, so a dialog that opens below can only come from the hook Install put
    // there.
    shell::GetHooks().showToolWindow = nullptr;
    options::Install();
    auto& show = shell::GetHooks().showToolWindow;
    show(nullptr, ID_FUTURE_PRICE_YIELD_CALCULATOR, toolslot::kPriceYieldCalc);
    P* first = P::GetOpen();
    ASSERT_NE(first, nullptr);
    // The same command again must find the open dialog: the pointer stays the same.
    show(nullptr, ID_FUTURE_PRICE_YIELD_CALCULATOR, toolslot::kPriceYieldCalc);
    EXPECT_EQ(P::GetOpen(), first);
    shell::GetHooks().showToolWindow = saved;
}

}  // namespace
}  // namespace optionstest
