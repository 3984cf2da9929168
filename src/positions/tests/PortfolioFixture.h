// The portfolio monitor's test bench: a temporary local database with USDINR
// futures of two expiries, a call and a put, a 75.25 call, a call three
// days out, a EURINR future
// whose asset has no record; the session of the derivatives market on a fixed
// day (29DEC2026); a connection window that records the requests; and a
// closed-form option pricing in place of the analytics.
#pragma once

#include "platform/registry/Registry.h"
#include "runtime/PooledMessage.h"
#include "test-support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "localdb/tests/LdbTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Mdi.h"
#include "platform/window/MessageBox.h"
#include "positions/CPortfolioMonitor.h"
#include "positions/ReportClock.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "test-support/Pump.h"

namespace pmtest {

using dbtest::Put;
using positions::CPortfolioMonitor;
using positions::PM_FILTER;
using positions::PositionMap;
using positions::ST_NET_POS_DATA;
using testsupport::PumpPending;

// The three parts hand over 1 January 1980, year first, as the base date beside the text. Dates
// here are written as two digits, three letters and four digits, such as 27JAN2027.
inline int32_t DayTime(const char* date) {
  int16_t parts[3] = {1980, 1, 1};
  return CUtility::DateTimeTextToExchTime(parts, date, nullptr, nullptr);
}
// Contracts keep their expiry with a time of day added, so a plain DayTime of the same date is a
// different number and would not match the seeded rows.
inline int32_t ExpiryTime(const char* date) { return CUtility::AddExpiryTimeOfDay(DayTime(date)); }

// Day counts in the tests start here: 27JAN2027 is 2 + 27 = 29 days off, 01JAN2027 is 3 and
// 01FEB2027 is 34. Moving this date changes the expected days and the option values worked from
// them.
constexpr const char* kToday = "29DEC2026";
constexpr int32_t kJan = 7001;   // FUTCUR USDINR 27JAN2027
constexpr int32_t kFeb = 7002;   // FUTCUR USDINR 01FEB2027
constexpr int32_t kCall = 7003;  // OPTCUR USDINR 27JAN2027 83.5 CE
constexpr int32_t kPut = 7004;   // OPTCUR USDINR 27JAN2027 83.5 PE
constexpr int32_t kCall75 = 7005;  // OPTCUR USDINR 27JAN2027 75.25 CE
constexpr int32_t kEur = 7006;   // FUTCUR EURINR 27JAN2027, asset without a record
constexpr int32_t kCall70 = 7007;  // OPTCUR USDINR 27JAN2027 70.0007 CE
// Three days out: a day count taken as years times 365 and truncated is 2.
constexpr int32_t kCall3 = 7008;   // OPTCUR USDINR 01JAN2027 83.5 CE
// Shared by the USDINR contracts, so one AddAsset call gives them all their spot price.
constexpr int32_t kUsdAsset = 50;
constexpr int32_t kUser = 1001;
constexpr int16_t kBranch = 7;

// The normal distribution through erfc, which keeps its digits far out in the lower tail, where 1
// minus a number close to 1 would lose them. N(0) is 0.5 * erfc(0) = 0.5.
inline double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Black-Scholes and Garman-Kohlhagen in closed form, the volatility found by
// bisection; it keeps the years it was last asked to price with.
class ClosedFormPricing : public COptionPricing {
 public:
  // Rates and volatility are fractions and t is in years, so 7.5 percent comes in as 0.075. With
  // rf at 0 the formula is plain Black-Scholes. The strike is not tested for zero, so callers must
  // pass a positive one.
  static double Gk(bool call, double s, double k, double rd, double rf, double t, double v) {
    // Zero volatility or time would divide by zero in d1, and a zero spot has no logarithm. Such
    // input gives a price of 0.
    if (v <= 0 || s <= 0 || t <= 0) return 0;
    const double d1 = (std::log(s / k) + (rd - rf + v * v / 2) * t) / (v * std::sqrt(t));
    const double d2 = d1 - v * std::sqrt(t);
    // Both branches share d1 and d2, so call less put equals s * exp(-rf * t) - k * exp(-rd * t),
    // a quick check after any change here.
    return call ? s * std::exp(-rf * t) * N(d1) - k * std::exp(-rd * t) * N(d2)
                : k * std::exp(-rd * t) * N(-d2) - s * std::exp(-rf * t) * N(-d1);
  }
  // A call's delta lies between 0 and exp(-rf * t), and the put's is lower by exactly that upper
  // limit. Unusable input gives 0, as in Gk.
  static double Delta(bool call, double s, double k, double rd, double rf, double t, double v) {
    if (v <= 0 || s <= 0 || t <= 0) return 0;
    const double d1 = (std::log(s / k) + (rd - rf + v * v / 2) * t) / (v * std::sqrt(t));
    return call ? std::exp(-rf * t) * N(d1) : std::exp(-rf * t) * (N(d1) - 1);
  }
  // Works because Gk rises with the volatility, so one volatility at most fits a price. The result
  // is a fraction, and 0 stands for no solution.
  static double Search(bool call, double s, double k, double rd, double rf, double t, double p) {
    if (s <= 0 || t <= 0 || p <= 0) return 0;
    double lo = 1e-4, hi = 5.0;
    // The bracket runs from 0.01 to 500 percent. With spot 83.60, strike 83.50 and both rates 0, a
    // call price of 0.05 lies under the 0.10 of intrinsic value, so even the lowest volatility
    // prices too high and the answer is 0. A call price of 100 is above the spot, which no
    // volatility reaches, and gives 0 as well.
    if (Gk(call, s, k, rd, rf, t, hi) < p || Gk(call, s, k, rd, rf, t, lo) > p) return 0;
    // A fixed number of halvings needs no tolerance and is sure to end. The interval shrinks below
    // the resolution of a double long before the last round.
    for (int i = 0; i < 200; ++i) {
      // Too low a price at the middle moves lo up, otherwise hi comes down, so the wanted
      // volatility stays between the two.
      const double mid = (lo + hi) / 2;
      (Gk(call, s, k, rd, rf, t, mid) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
  }
  // These two take a single rate, so the search runs with a foreign rate of 0.
  double ImpliedVolCall(double s, double k, double r, double t, double p) override { return Search(true, s, k, r, 0, t, p); }
  double ImpliedVolPut(double s, double k, double r, double t, double p) override { return Search(false, s, k, r, 0, t, p); }
  double ImpliedVolCall2(double s, double k, double rd, double rf, double t, double p) override {
    return Search(true, s, k, rd, rf, t, p);
  }
  double ImpliedVolPut2(double s, double k, double rd, double rf, double t, double p) override {
    return Search(false, s, k, rd, rf, t, p);
  }
  // This third pair solves nothing and answers 0, the same value Search gives when no volatility
  // fits.
  double ImpliedVolCall3(double, double, double, double, double) override { return 0; }
  double ImpliedVolPut3(double, double, double, double, double) override { return 0; }
  // Here the volatility comes first and the strike arrives in host units, unlike the two functions
  // below, which take the strike as a price.
  void OptionGreeks(double v, double r, double s, double strikeHost, double t, const char* type, double& delta,
                    double& gamma, double& theta, double& vega, double& rho, double& price) override {
    // Noted before pricing, so a test can read the years even when the price comes out as 0.
    lastYears = t;
    // The first letter decides: "PE" is a put, while "CE" and even an empty text are priced as a
    // call. The pointer itself must not be null.
    const bool call = type[0] != 'P' && type[0] != 'p';
    // Host units are ten millionths, so 835'000'000 becomes 83.5.
    const double k = strikeHost / 1e7;
    price = Gk(call, s, k, r, 0, t, v);
    delta = Delta(call, s, k, r, 0, t, v);
    // Price and delta are the real results of this pricing. The other four are set to zero so the
    // caller's variables do not keep old values.
    gamma = theta = vega = rho = 0;
  }
  void OptionPriceGreeksGK(double s, double k, double rd, double rf, double t, double v, double& delta,
                           double& gamma, double& theta, double& vega, double& rho, double& price) override {
    lastYears = t;
    price = Gk(true, s, k, rd, rf, t, v);
    delta = Delta(true, s, k, rd, rf, t, v);
    gamma = theta = vega = rho = 0;
  }
  void OptionPriceGreeksGKPut(double s, double k, double rd, double rf, double t, double v, double& delta,
                              double& gamma, double& theta, double& vega, double& rho, double& price) override {
    lastYears = t;
    price = Gk(false, s, k, rd, rf, t, v);
    delta = Delta(false, s, k, rd, rf, t, v);
    gamma = theta = vega = rho = 0;
  }
  // Stays at -1 until one of the three pricing functions runs; the volatility searches do not
  // touch it.
  double lastYears = -1;
};

// Records what the engine sends to the host.
class FakeInteractive : public CWnd {
 public:
  // An unseen popup of zero size. It exists for its handle, since the session addresses the
  // connection by window.
  FakeInteractive() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
  // The handle goes while this class is still whole, so messages sent during the destruction still
  // find its WindowProc.
  ~FakeInteractive() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  // One entry a message, in order of arrival, each a copy of the bytes.
  std::vector<std::vector<uint8_t>> sent;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SEND_TO_HOST) {
      // The bytes are copied out before this wrapper leaves its scope. A message without usable
      // data adds no entry but still counts as handled.
      const CPooledMessage posted(wParam, lParam);
      if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Filled by position, so a new field belongs at the end, with a default. The token must be one
// that SeedContracts has made, because AddTrade looks the contract up by it.
struct Trade {
  int32_t token;
  int16_t side;       // 1 buy, 2 sell
  int32_t quantity;
  // Ten millionths again: 9'000'000 is a price of 0.90.
  int32_t price;      // host units
  int16_t proClient;  // 1 client, 2 proprietary
  const char* account = "";
  const char* participant = "";
  int32_t user = kUser;
  int16_t branch = kBranch;
};

// Each test gets its own database, registry folder and session. What is global to the process,
// such as the features, the report clock and the registry folder, is changed in SetUp and put back
// or cleared in TearDown.
class PortfolioBench : public ldbtest::LdbTest {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::display::Start("headless"));
    // A fixed screen keeps window layouts and saved pictures independent of the machine.
    platform::display::SetScreenSize(1024, 768);
    platform::controls::RegisterControls();
  }
  void SetUp() override {
    ldbtest::LdbTest::SetUp();
    // A registry of its own: tests running side by side keep their column widths apart.
    savedRegistry = platform::RegistryFolder();
    platform::SetRegistryFolder(registry.path);
    // The databases have to be open before SeedContracts writes to them, and the base SetUp has to
    // come before both.
    OpenCommon();
    OpenUser(1);
    platform::MessageBoxService::Instance().Clear();
    SeedContracts();
    // The session borrows the fixture's database; TearDown takes the pointer back before the base
    // class finishes with it.
    session.m_pDatabase = &db_;
    CMarketSession& cd = session.GetMarketSession(1);
    // Market 1 counts as logged on with the same user, branch and member code that AddTrade writes
    // by default.
    cd.m_LoggedOn.store(1);
    cd.m_UserId = kUser;
    cd.m_UserTraderNumber = kBranch;
    // Six bytes: the five characters and their terminator.
    std::memcpy(cd.m_MemberId, "DEM01", 6);
    // Window tests for other kinds of user overwrite the type and category before they open the
    // dialog.
    cd.m_UserType = 0;
    cd.m_UserCategory = 2;
    session.SetCurrentMarket(1);
    // The current thread is named as the window's owner, so posted requests reach link when the
    // test pumps its own queue.
    session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
    positions::SetReportClock([] { return positions::ReportClockTexts{"10:15:00", kToday}; });
    previous = GetRuntimeFeatures();
    // Starts from a copy, so the other features keep their settings and the pricing alone is
    // swapped.
    RUNTIME_FEATURES features = previous;
    features.pricing = &pricing;
    SetRuntimeFeatures(features);
  }
  void TearDown() override {
    // The features hold a pointer to this object's pricing, so they must be restored before the
    // fixture goes away.
    SetRuntimeFeatures(previous);
    session.SetConnectionWindow(1, nullptr, 0);
    // Runs after the window is detached: what is still queued is delivered while link exists, and
    // the session no longer has it as a target.
    PumpPending();
    positions::SetReportClock(nullptr);
    session.m_pDatabase = nullptr;
    platform::MessageBoxService::Instance().Clear();
    platform::SetRegistryFolder(savedRegistry);
    ldbtest::LdbTest::TearDown();
  }
  testsupport::TempFolder registry{"pmreg"};
  std::string savedRegistry;

  // Every contract goes to three places that must agree: the database, the session's lookup maps,
  // and the contracts map from which the helpers copy their keys.
  void SeedContracts() {
    for (const auto& [name, code] : std::vector<std::pair<const char*, int16_t>>{{"FUTCUR", 250}, {"OPTCUR", 1050}}) {
      ldb_instrument_info r{};
      Put(r.instrument_name, name);
      r.instrument_id = code;
      ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
    }
    // Futures are passed a strike of -1 and the option type "XX". Strikes are in host units, so
    // 75.25 is 752'500'000.
    auto contract = [](int32_t token, const char* instrument, const char* symbol, const char* expiry, int32_t strike,
                       const char* option, int32_t asset) {
      ldb_security_info c{};
      c.token = token;
      c.asset_token = asset;
      Put(c.instrument_name, instrument);
      Put(c.symbol, symbol);
      Put(c.series, "XX");
      c.expiry_date = ExpiryTime(expiry);
      c.strike_price = strike;
      Put(c.option_type, option);
      c.price_precision = 4;
      // Money values follow from this: one lot at 83.50 is worth 83.50 x 1000 = 83,500, or 0.835
      // lakh.
      c.price_multiplier = 1000;
      return c;
    };
    for (const ldb_security_info& c :
         {contract(kJan, "FUTCUR", "USDINR", "27JAN2027", -1, "XX", kUsdAsset),
          contract(kFeb, "FUTCUR", "USDINR", "01FEB2027", -1, "XX", kUsdAsset),
          contract(kCall, "OPTCUR", "USDINR", "27JAN2027", 835'000'000, "CE", kUsdAsset),
          contract(kPut, "OPTCUR", "USDINR", "27JAN2027", 835'000'000, "PE", kUsdAsset),
          contract(kCall75, "OPTCUR", "USDINR", "27JAN2027", 752'500'000, "CE", kUsdAsset),
          contract(kEur, "FUTCUR", "EURINR", "27JAN2027", -1, "XX", 99),
          contract(kCall70, "OPTCUR", "USDINR", "27JAN2027", 700'007'000, "CE", kUsdAsset),
          contract(kCall3, "OPTCUR", "USDINR", "01JAN2027", 835'000'000, "CE", kUsdAsset)}) {
      ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
      session.GetUtility().AddContractToMaps(c);
      contracts[c.token] = c;
    }
  }

  // Writes one fully filled order. An unknown token throws at the lookup instead of storing a row
  // without a contract.
  void AddTrade(const Trade& t) {
    const ldb_security_info& c = contracts.at(t.token);
    ldb_order_info r{};
    r.status = 11;
    r.row_kind = 2;
    r.market_type = 1;
    // The counter is raised here and used again for the fill number below, so the first trade gets
    // order 1001 and fill 1, the second 1002 and 2.
    r.order_number = 1000 + double(++fills);
    std::memcpy(r.instrument_name, c.instrument_name, sizeof r.instrument_name);
    std::memcpy(r.symbol, c.symbol, sizeof r.symbol);
    Put(r.series, "XX");
    r.expiry_date = c.expiry_date;
    r.strike_price = c.strike_price;
    std::memcpy(r.option_type, c.option_type, sizeof r.option_type);
    r.ca_level = c.ca_level;
    r.quantity = t.quantity;
    r.fill_quantity = t.quantity;
    r.fill_price = t.price;
    r.fill_number = fills;
    r.buy_sell = t.side;
    r.pro_client = t.proClient;
    Put(r.account_number, t.account);
    Put(r.participant_code, t.participant);
    Put(r.broker_id, "DEM01");
    r.user_id = t.user;
    r.branch_number = t.branch;
    ASSERT_EQ(Add(1, REC_USR_ORDER, r), 0);
  }

  // Total rates of the four groups in percent: pro buy, pro sell, client buy, client sell.
  void AddCost(const char* instrument, double proBuy, double proSell, double cliBuy, double cliSell) {
    // Just the total in column 3 of each group is filled; the other rates stay 0.
    ldb_transaction_cost_inst r{};
    Put(r.instrument_name, instrument);
    r.rates[0][3] = proBuy;
    r.rates[1][3] = proSell;
    r.rates[2][3] = cliBuy;
    r.rates[3][3] = cliSell;
    ASSERT_EQ(Add(1, REC_USR_TRANSACTION_COST, r), 0);
  }

  void AddLtp(int32_t token, int32_t price) {
    ldb_market_info m{};
    m.token = token;
    m.last_traded_price = price;
    ASSERT_EQ(Add(-1, REC_COM_MARKET, m), 0);
  }

  // The name is USDINR whatever the token, and both the price and the token must suit the
  // contracts that refer to the asset.
  void AddAsset(int32_t token, int32_t price, int32_t foreignRate) {
    ldb_asset_info a{};
    a.asset_token = token;
    a.deal_price = price;
    a.domestic_interest_rate = foreignRate;  // where the logon's asset download keeps an asset's foreign rate
    Put(a.asset_name, "USDINR");
    ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
  }

  // Builds a row without storing it. The values are taken as given in lakhs and are not worked out
  // from quantity and price, so a caller must keep them consistent. It is static, hence the
  // contracts come in as an argument.
  static ldb_netpos_info Stored(int32_t token, const std::map<int32_t, ldb_security_info>& cs, int32_t buyQty,
                                double buyLakhs, int32_t sellQty, double sellLakhs, int16_t proClient,
                                const char* account, int32_t user = kUser, int16_t branch = kBranch,
                                const char* participant = "") {
    const ldb_security_info& c = cs.at(token);
    ldb_netpos_info r{};
    std::memcpy(r.instrument_name, c.instrument_name, sizeof r.instrument_name);
    std::memcpy(r.symbol, c.symbol, sizeof c.symbol);
    r.expiry_date = c.expiry_date;
    r.strike_price = c.strike_price;
    std::memcpy(r.option_type, c.option_type, sizeof r.option_type);
    r.buy_qty = buyQty;
    r.buy_value = buyLakhs;
    r.sell_qty = sellQty;
    r.sell_value = sellLakhs;
    r.user_id = user;
    r.branch_id = branch;
    r.pro_client = proClient;
    Put(r.account_number, account);
    Put(r.participant, participant);
    return r;
  }

  // Branch and user are those of the logged-on session; the view has no default and must be
  // chosen.
  static PM_FILTER Filter(int32_t view, const char* account = "", const char* participant = "",
                          int32_t cumulative = 0) {
    PM_FILTER f{};
    Put(f.Account, account);
    f.View = view;
    f.Cumulative = cumulative;
    f.BranchId = kBranch;
    f.UserId = kUser;
    Put(f.Participant, participant);
    return f;
  }

  // The cumulative argument goes to the engine beside f.Cumulative, and neither sets the other.
  // The default rate of 750 is 7.50 percent in hundredths.
  PositionMap Build(const PM_FILTER& f, int16_t cumulative, int16_t model = 1, int32_t domestic = 750,
                    const std::string& spot = "SPOT") {
    PositionMap map;
    engine.BuildPositions(f, map, model, domestic, 0, spot, cumulative);
    return map;
  }

  std::vector<ldb_netpos_info> StoredPositions() {
    std::vector<ldb_netpos_info> all;
    db_.GetAllCummulativeNetPositionData(all);
    return all;
  }

  // Members are destroyed from the last to the first, so link and pricing go before the session.
  // TearDown has cut the pointers to both by then.
  CAppSession session;
  FakeInteractive link;
  ClosedFormPricing pricing;
  RUNTIME_FEATURES previous;
  CPortfolioMonitor engine;
  std::map<int32_t, ldb_security_info> contracts;
  int fills = 0;
};

}  // namespace pmtest
