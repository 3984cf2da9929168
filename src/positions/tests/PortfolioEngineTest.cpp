// The portfolio monitor's positions: exact money per row, the views, implied
// volatility and greeks, and the host's participant pages.
#include "HostTestSupport.h"
#include "host/LdbUpdateMessages.h"
#include "positions/tests/PortfolioFixture.h"

namespace pmtest {
namespace {

using positions::MoneyUnits;

// Checks the portfolio monitor from trades, stored positions and give-ups through to valued rows,
// option figures and the host's paged participant answers. The money tests seed the fixture's
// database, let Build turn it into a map keyed by contract, and compare exact units; Rupees takes
// paise, so 25,050,000 means 250,500.00 rupees. Option tests check volatility and greeks against
// closed-form prices, or hand a single row straight to the engine. In the page tests
// LoadTodaysTrades starts an inquiry, Deliver feeds in pages made by Page, and the link records
// the requests that go out once pending work is pumped.
constexpr MoneyUnits Rupees(long long paise) { return static_cast<MoneyUnits>(paise) * 100'000; }

class PortfolioEngine : public PortfolioBench {};

// Expected figures of one row: buy, sell, cost and net in exact units, while ltp, mtm and
// profitLoss are rupee doubles.
struct MoneyRow {
  const char* name;
  std::string key;
  MoneyUnits buy, sell, cost;
  int32_t netQty;
  MoneyUnits net;
  double ltp;
  double mtm, profitLoss;
};

void ExpectMoney(const PositionMap& map, const MoneyRow& m) {
  SCOPED_TRACE(m.name);
  // Stops here when the row is missing, since at() below would throw.
  ASSERT_TRUE(map.count(m.key)) << m.key;
  const ST_NET_POS_DATA& r = map.at(m.key);
  EXPECT_TRUE(r.BuyUnits == m.buy);
  EXPECT_TRUE(r.SellUnits == m.sell);
  EXPECT_TRUE(r.CostUnits == m.cost) << static_cast<long long>(r.CostUnits);
  EXPECT_TRUE(r.NetUnits == m.net) << static_cast<long long>(r.NetUnits);
  EXPECT_EQ(r.NetQty, m.netQty);
  EXPECT_NEAR(r.LTP, m.ltp, 1e-12);
  // 1e7 units make a rupee. The doubles may be off by half a paisa, whereas the units above have
  // to match exactly.
  EXPECT_NEAR(r.BuyValue, static_cast<double>(m.buy) / 1e7, 0.005);
  EXPECT_NEAR(r.TxnCost, static_cast<double>(m.cost) / 1e7, 0.005);
  EXPECT_NEAR(r.NetValue, static_cast<double>(m.net) / 1e7, 0.005);
  EXPECT_NEAR(r.MTM, m.mtm, 0.005);
  EXPECT_NEAR(r.ProfitLoss, m.profitLoss, 0.005);
}

TEST_F(PortfolioEngine, TradesOfTheDayAreValuedExactlyWithTheirOwnCosts) {
  // The rates are percentages of turnover: client buys pay 0.01, client sells 0.02, proprietary
  // sells 0.03 and proprietary buys nothing. The client below pays 25.05 on 250,500 bought and
  // 16.72 on 83,600 sold, together 41.77.
  AddCost("FUTCUR", 0.0, 0.03, 0.01, 0.02);
  AddTrade({kJan, 1, 3, 835'000'000, 1, "CL01"});
  AddTrade({kJan, 2, 1, 836'000'000, 1, "CL01"});
  AddTrade({kFeb, 2, 2, 836'000'000, 2, "DEM01"});
  AddLtp(kJan, 836'150'000);
  AddLtp(kFeb, 835'000'000);
  const PositionMap map = Build(Filter(0), 0);
  // Net is sold less bought less cost: 83,600 - 250,500 - 41.77 = -166,941.77. The two lots left
  // at 83.615 are worth 167,230, so the profit is 288.23.
  ExpectMoney(map, {"client", "FUTCURUSDINR27JAN2027-1XX", Rupees(25'050'000), Rupees(8'360'000), Rupees(4'177), 2,
                    -Rupees(16'694'177), 83.615, 167'230.00, 288.23});
  // The short side works the same way: -2 lots at 83.5 are worth -167,000, and with the net of
  // 167,149.84 they leave 149.84.
  ExpectMoney(map, {"pro", "FUTCURUSDINR01FEB2027-1XX", 0, Rupees(16'720'000), Rupees(5'016), -2, Rupees(16'714'984),
                    83.5, -167'000.00, 149.84});
  const ST_NET_POS_DATA& client = map.at("FUTCURUSDINR27JAN2027-1XX");
  EXPECT_NEAR(client.BuyAvgPrice, 83.5, 1e-9);
  EXPECT_NEAR(client.SellAvgPrice, 83.6, 1e-9);
  // Without buys the average is 0, not the result of a division by a zero quantity.
  EXPECT_EQ(map.at("FUTCURUSDINR01FEB2027-1XX").BuyAvgPrice, 0);
  // The key's bytes order the rows: 01FEB2027 before 27JAN2027.
  EXPECT_EQ(map.begin()->first, "FUTCURUSDINR01FEB2027-1XX");
}

TEST_F(PortfolioEngine, StoredLakhsAddToTodaysTradesWithoutACostRecord) {
  // 2.5050 lakhs are 250,500 rupees, the price of three lots at 83.5. With 83,600 sold and no
  // cost, the net is -166,900 and the profit 167,230 - 166,900 = 330.
  db_.WriteNetPosition({Stored(kJan, contracts, 3, 2.5050, 0, 0, 1, "CL01")});
  AddTrade({kJan, 2, 1, 836'000'000, 1, "CL01"});
  AddLtp(kJan, 836'150'000);
  const PositionMap map = Build(Filter(0, "", "", 1), 1);
  ExpectMoney(map, {"stored", "FUTCURUSDINR27JAN2027-1XX", Rupees(25'050'000), Rupees(8'360'000), 0, 2,
                    -Rupees(16'690'000), 83.615, 167'230.00, 330.00});
  // With the flag off the stored position is not there at all.
  EXPECT_EQ(Build(Filter(0), 0).at("FUTCURUSDINR27JAN2027-1XX").BuyQty, 0);
}

TEST_F(PortfolioEngine, ViewsTakeTheirTradesStoredRecordsAndGiveUps) {
  AddCost("FUTCUR", 0.0, 0.03, 0.01, 0.02);
  AddTrade({kJan, 1, 3, 835'000'000, 1, "CL01"});
  AddTrade({kJan, 1, 4, 835'000'000, 1, "CL02"});
  AddTrade({kJan, 2, 2, 836'000'000, 2, "DEM01"});
  AddTrade({.token = kJan, .side = 1, .quantity = 6, .price = 835'000'000, .proClient = 2, .account = "DEM01",
            .user = 1002, .branch = 9});  // another dealer's trade still counts
  // Of these three records the first joins the view; the second belongs to user 1002 and the third
  // to branch 9. Their quantities, 50 and 70, would stand out at once if either got in.
  db_.WriteNetPosition({Stored(kJan, contracts, 1, 0.8350, 0, 0, 2, "DEM01"),
                        Stored(kJan, contracts, 50, 41.75, 0, 0, 2, "DEM01", 1002),
                        Stored(kJan, contracts, 70, 58.45, 0, 0, 1, "CL01", kUser, 9)});
  ldb_gvup_info g{};
  Put(g.instrument_name, "FUTCUR");
  Put(g.symbol, "USDINR");
  g.expiry_date = contracts[kJan].expiry_date;
  g.strike_price = -1;
  Put(g.option_type, "XX");
  g.buy_sell = 1;
  g.trade_quantity = 5;
  g.trade_price = 835'500'000;
  // Padded with blanks in the record, yet the filter's plain PART1 has to match it.
  Put(g.participant, "PART1       ");
  g.giveup_state = 'A';
  g.record_flag = 'N';
  ASSERT_EQ(Add(1, REC_USR_GVUP, g), 0);
  g.giveup_state = 'P';
  // This second give-up differs in state and quantity. The participant case expects 5 and not 14,
  // so a give-up in state 'P' stays out.
  g.trade_quantity = 9;
  ASSERT_EQ(Add(1, REC_USR_GVUP, g), 0);

  const std::string key = "FUTCURUSDINR27JAN2027-1XX";
  struct Case {
    const char* name;
    PM_FILTER filter;
    int16_t cumulative;
    int32_t buyQty, sellQty;
    MoneyUnits cost;
  };
  const Case cases[] = {
      // Pro and client trades share the row, each at its own rates; only
      // the own stored record (1 bought) joins.
      {"all", Filter(0, "", "", 1), 1, 3 + 4 + 6 + 1, 2, Rupees(2'505 + 3'340 + 5'016)},
      {"proprietary", Filter(1), 0, 6, 2, Rupees(5'016)},
      {"one client", Filter(2, "CL01"), 0, 3, 0, Rupees(2'505)},
      {"all clients", Filter(2), 0, 7, 0, Rupees(2'505 + 3'340)},
      {"participant give-ups carry no cost", Filter(3, "", "PART1"), 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new monitor per case keeps anything one view leaves in the engine from reaching the next.
    CPortfolioMonitor fresh;
    PositionMap map;
    fresh.BuildPositions(c.filter, map, 1, 750, 0, "SPOT", c.cumulative);
    ASSERT_EQ(map.size(), 1u);
    const ST_NET_POS_DATA& r = map.at(key);
    EXPECT_EQ(r.BuyQty, c.buyQty);
    EXPECT_EQ(r.SellQty, c.sellQty);
    EXPECT_TRUE(r.CostUnits == c.cost) << static_cast<long long>(r.CostUnits);
  }
  // A participant view asked with cumulative positions is refused in a box.
  PositionMap map;
  // Result 2 marks the refusal, as opposed to the 1 that starts a participant inquiry in the page
  // tests.
  EXPECT_EQ(engine.LoadTodaysTrades(Filter(3, "", "PART1", 1), map), 2);
  EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(),
            "Cumulative Positions for Participant option is not allowed !");
  EXPECT_TRUE(map.empty());
}

// ---- Options --------------------------------------------------------------------------------

TEST_F(PortfolioEngine, ImpliedVolatilityRepricesToTheLastTradedPriceInBothModels) {
  AddAsset(kUsdAsset, 836'000'000, 300);
  AddLtp(kCall, 9'000'000);  // 0.90
  AddLtp(kPut, 6'500'000);   // 0.65
  AddTrade({kCall, 1, 2, 9'000'000, 1, "CL01"});
  AddTrade({kPut, 1, 2, 6'500'000, 1, "CL01"});
  for (int16_t model : {positions::kBlackScholes, positions::kGarmanKohlhagen}) {
    const PositionMap map = Build(Filter(0), 0, model, 750);
    for (const char* key : {"OPTCURUSDINR27JAN2027835000000CE", "OPTCURUSDINR27JAN2027835000000PE"}) {
      SCOPED_TRACE(std::string(key) + " model " + std::to_string(model));
      ST_NET_POS_DATA row = map.at(key);
      EXPECT_EQ(row.DaysToExpiry, 29);
      EXPECT_NEAR(row.YearsToExpiry, 29.0 / 365, 1e-12);
      // The volatility is in percent. The check is fatal because the repricing below means nothing
      // without a solution.
      ASSERT_GT(row.ImpliedVol, 0.5);
      const bool call = row.OptType == "CE";
      // The engine's rates: 7.5 % domestic, the asset's 3 % foreign.
      const double rd = model == 1 ? 0.045 : 0.075, rf = model == 1 ? 0.0 : 0.03;
      const double v = row.ImpliedVol / 100;
      EXPECT_NEAR(ClosedFormPricing::Gk(call, 83.6, 83.5, rd, rf, row.YearsToExpiry, v), row.LTP, 1e-6);
      const double delta = ClosedFormPricing::Delta(call, 83.6, 83.5, rd, rf, row.YearsToExpiry, v);
      // The tolerance is relative to delta, and fabs keeps it positive for the put, whose delta is
      // negative.
      EXPECT_NEAR(row.Delta, delta, 1e-6 * std::fabs(delta));
      const double ltp = row.LTP;
      // Cleared so that the price has to come back from the volatility and not from the value
      // already in the row.
      row.LTP = 0;
      engine.PriceAndGreeksFromVol(row, model, 83.6, 750, 300);
      EXPECT_NEAR(row.LTP, ltp, 1e-4);
    }
  }
}

// The foreign rate of each asset as the logon's asset download stores it,
// and the user's once the foreign-rate source is 'U'.
TEST_F(PortfolioEngine, TheForeignRateFollowsTheOneRule) {
  session.GetMarketSession(1).m_SystemValue102 = 700;
  std::vector<uint8_t> download =
      hosttest::AssetUpdateMessage({{21, "USDINR", 65000, 400}, {22, "JPYINR", 80000, 50}});
  ASSERT_EQ(StoreAssetUpdate(download.data(), static_cast<int>(download.size()), db_, session), 0);
  for (const auto& [asset, rate] : {std::pair{21, 400}, std::pair{22, 50}}) {
    engine.LoadForeignRate(asset);
    EXPECT_EQ(engine.m_nForeignRate, rate) << asset;
  }
  // The first write switches the source to the user's own rates, the second gives asset 21 a rate
  // of 225, which then replaces the downloaded 400. An asset without such a row gets 0, not the
  // 225 left by the load before it.
  ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 0, kVolRowForeignRate, 0, kChoiceCustom), 0);
  ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(90000, 225, 0, kVolRowAsset, 21, kChoiceBlank), 0);
  engine.LoadForeignRate(21);
  EXPECT_EQ(engine.m_nForeignRate, 225);
  engine.LoadForeignRate(kUsdAsset);  // an asset without a row of its own
  EXPECT_EQ(engine.m_nForeignRate, 0);
}

// Days to expiry are whole days between the dates, also for the counts whose
// years times 365 fall just short of them.
TEST_F(PortfolioEngine, DaysToExpiryCountWholeDays) {
  AddAsset(kUsdAsset, 836'000'000, 300);
  struct Case {
    const char* expiry;
    int days;
  };
  // The fixture's today is 29DEC2026, so 01JAN2027 is 3 days off and 28DEC2026 is one day past.
  // Cutting off the fraction of years times 365 could turn 3 into 2, which is why the days are
  // compared exactly and the years within a tolerance.
  const Case cases[] = {{"01JAN2027", 3}, {"04JAN2027", 6}, {"10JAN2027", 12}, {"22JAN2027", 24}, {"15FEB2027", 48},
                        {"28DEC2026", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expiry);
    ST_NET_POS_DATA row;
    row.InstType = "OPTCUR";
    row.Symbol = "USDINR";
    row.Expiry = c.expiry;
    row.Strike = "835000000";
    row.OptType = "CE";
    row.AssetToken = kUsdAsset;
    row.LTP = 0.2;
    engine.ComputeGreeks(row, 1, 750, 0, "SPOT");
    EXPECT_EQ(row.DaysToExpiry, c.days);
    EXPECT_NEAR(row.YearsToExpiry * 365, c.days, 1e-9);
  }
}

TEST_F(PortfolioEngine, ExpiryTodayFuturesAndSpotSources) {
  AddAsset(kUsdAsset, 836'000'000, 300);
  AddLtp(kJan, 836'500'000);
  // An option that expires today prices its greeks over one day.
  ST_NET_POS_DATA today;
  today.InstType = "OPTCUR";
  today.Symbol = "USDINR";
  today.Expiry = kToday;
  today.Strike = "835000000";
  today.OptType = "CE";
  today.AssetToken = kUsdAsset;
  today.LTP = 0.2;
  engine.ComputeGreeks(today, 1, 750, 0, "SPOT");
  EXPECT_EQ(today.YearsToExpiry, 0);
  EXPECT_EQ(today.DaysToExpiry, 0);
  // The row reports zero years, but the pricing is given one day. The closed formula divides by
  // volatility times the square root of time, so a zero time has no usable result.
  EXPECT_NEAR(pricing.lastYears, 1.0 / 365, 1e-15);

  // A future gets its days but no volatility.
  ST_NET_POS_DATA future;
  future.InstType = "FUTCUR";
  future.Symbol = "USDINR";
  future.Expiry = "27JAN2027";
  future.Strike = "-1";
  future.OptType = "XX";
  // A marker that no pricing of a live row would leave behind: if it is still -1 afterwards, the
  // future never reached the pricing.
  pricing.lastYears = -1;
  engine.ComputeGreeks(future, 1, 750, 0, "SPOT");
  EXPECT_EQ(future.DaysToExpiry, 29);
  EXPECT_EQ(future.ImpliedVol, 0);
  EXPECT_EQ(pricing.lastYears, -1);

  struct Case {
    const char* name;
    const char* symbol;
    const char* source;
    double spot;
  };
  // With SPOT the price comes from the asset's record, 836,000,000 or 83.6. With an expiry it
  // comes from the last price of the future of that expiry, here 83.65. A source without a record
  // gives 0.
  const Case cases[] = {{"asset", "USDINR", "SPOT", 83.6},
                        {"futures expiry", "USDINR", "27JAN2027", 83.65},
                        {"no futures of that expiry", "USDINR", "24MAR2027", 0},
                        {"asset without a record", "EURINR", "SPOT", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ST_NET_POS_DATA row;
    row.InstType = std::string(c.symbol) == "EURINR" ? "FUTCUR" : "OPTCUR";
    row.Symbol = c.symbol;
    row.Expiry = "27JAN2027";
    row.Strike = std::string(c.symbol) == "EURINR" ? "-1" : "835000000";
    row.OptType = std::string(c.symbol) == "EURINR" ? "XX" : "CE";
    EXPECT_NEAR(engine.GetSpotPrice(row, c.source), c.spot, 1e-12);
  }
}

// ---- Participant pages ----------------------------------------------------------------------

std::vector<uint8_t> Page(const std::vector<std::tuple<int32_t, int32_t, double>>& records, int16_t error = 0,
                          int count = -1) {
  // A header of 42 bytes, then 16 per record for token, quantity and value, so two records make 74
  // bytes.
  std::vector<uint8_t> r(42 + 16 * records.size(), 0);
  const int16_t code = 1772;
  std::memcpy(r.data() + 10, &code, 2);
  std::memcpy(r.data() + 12, &error, 2);
  // The count is big-endian, unlike the code and error, which are copied in the machine's own byte
  // order. It may claim more records than follow; the short-page test promises 5 and holds 2.
  wire::PutBe16(r.data() + 40, uint16_t(count >= 0 ? count : int(records.size())));
  for (size_t i = 0; i < records.size(); ++i) {
    uint8_t* at = r.data() + 42 + 16 * i;
    wire::PutBe32(at, uint32_t(std::get<0>(records[i])));
    wire::PutBe32(at + 4, uint32_t(std::get<1>(records[i])));
    uint64_t bits;
    const double v = std::get<2>(records[i]);
    std::memcpy(&bits, &v, 8);
    // The double travels as its bit pattern, high word first, with both words big-endian.
    wire::PutBe32(at + 8, uint32_t(bits >> 32));
    wire::PutBe32(at + 12, uint32_t(bits));
  }
  return r;
}

class PortfolioParticipantPages : public PortfolioBench {
 public:
  void SetUp() override {
    PortfolioBench::SetUp();
    session.GetMarketSession(1).m_SystemFlag80 = 1;
  }
  // Pumps after the answer, since a follow-up request goes out as pending work; a test can look at
  // link.sent as soon as this returns.
  int Deliver(const std::vector<uint8_t>& page) {
    const int result = engine.OnParticipantPositions(page.data(), page.size(), error, rows);
    PumpPending();
    return result;
  }
  // Offset 58 of a request holds the token to continue from: 0 in the first request, then the last
  // token of the page just taken.
  int32_t SentToken(size_t i) const { return static_cast<int32_t>(wire::GetBe32(link.sent.at(i).data() + 58)); }
  std::string error;
  std::vector<ST_NET_POS_DATA> rows;
};

TEST_F(PortfolioParticipantPages, PagesAreTakenUntilAnEmptyOne) {
  PositionMap map;
  // Result 1 means that an inquiry was started; its rows arrive later through Deliver.
  EXPECT_EQ(engine.LoadTodaysTrades(Filter(3, "", "PART1"), map), 1);
  PumpPending();
  ASSERT_EQ(link.sent.size(), 1u);
  const std::vector<uint8_t>& first = link.sent[0];
  ASSERT_EQ(first.size(), 80u);
  EXPECT_EQ(SentToken(0), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.data() + 68), 5), "PART1");
  EXPECT_EQ(first[73], 0);  // the participant is followed by zero bytes
  EXPECT_EQ(first[63], 0);  // no scope text for a participant
  EXPECT_EQ(first[67], 'N');

  std::vector<std::tuple<int32_t, int32_t, double>> page;
  for (int i = 0; i < 20; ++i) page.emplace_back(i % 2 ? kJan : kFeb, i + 1, 1e9 * (i + 1));
  EXPECT_EQ(Deliver(Page(page)), 0);
  page.back() = {kCall, 5, 50'000.0};  // below 100,000 host units: value 0
  page.emplace_back(4242, 1, 1e9);     // unknown token: skipped
  EXPECT_EQ(Deliver(Page(page)), 0);
  ASSERT_EQ(link.sent.size(), 3u);
  EXPECT_EQ(SentToken(1), kJan);
  // The unknown token yields no row but still moves the inquiry on, as the last one in its page.
  // The two pages of 20 and 21 records therefore leave 40 rows.
  EXPECT_EQ(SentToken(2), 4242);
  EXPECT_EQ(Deliver(Page({})), 1);
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows[0].Expiry, "01FEB2027");
  // The 1e9 host units of the first record are 100 rupees.
  EXPECT_NEAR(rows[0].NetValue, -100.0, 1e-9);  // a positive host value shows negative
  EXPECT_EQ(rows[39].NetValue, 0);
  EXPECT_EQ(rows[39].OptType, "CE");
  EXPECT_EQ(engine.m_nReceived, 0);
  // Revalued, a row's mark-to-market follows the price.
  AddLtp(kFeb, 836'000'000);
  engine.RevaluePosition(rows[0], 1, 750, 0, "SPOT");
  // One lot at 83.6 with a multiplier of 1000 is worth 83,600; less the 100 of the net value, the
  // profit is 83,500.
  EXPECT_NEAR(rows[0].MTM, 83'600.0, 1e-6);
  EXPECT_NEAR(rows[0].ProfitLoss, 83'500.0, 1e-6);
}

// A host that answers the same page again: the inquiry ends with the rows of
// the first answer, without asking once more.
TEST_F(PortfolioParticipantPages, ARepeatedPageEndsTheInquiry) {
  PositionMap map;
  EXPECT_EQ(engine.LoadTodaysTrades(Filter(3, "", "PART1"), map), 1);
  PumpPending();
  const std::vector<std::tuple<int32_t, int32_t, double>> page = {{kFeb, 1, 1e9}, {kJan, 2, 1e9}};
  EXPECT_EQ(Deliver(Page(page)), 0);
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(SentToken(1), kJan);
  // The second request continued from kJan, and the answer ends at kJan again. Without a stop here
  // the same request would go out over and over, and the rows would be added twice.
  EXPECT_EQ(Deliver(Page(page)), 1);
  EXPECT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(engine.m_nReceived, 0);
}

TEST_F(PortfolioParticipantPages, ErrorsEmptyAnswersAndShortPages) {
  PositionMap map;
  EXPECT_EQ(engine.LoadTodaysTrades(Filter(3, "", "PART1"), map), 1);
  EXPECT_EQ(Deliver(Page({}, 16567)), -1);
  EXPECT_EQ(error, "Branch Manager can not view Net Position of Corporate Manager");
  // Run twice to show that an empty first answer leaves nothing behind that alters the next
  // inquiry. The result is -1 because no rows came before it; an empty page after rows gives 1.
  for (int twice = 0; twice < 2; ++twice) {
    error.clear();
    EXPECT_EQ(engine.LoadTodaysTrades(Filter(3, "", "PART1"), map), 1);
    EXPECT_EQ(Deliver(Page({})), -1);
    EXPECT_EQ(error, "No positions available to display.");
  }
  // A page that claims more than arrived is read within its bytes and ends the inquiry.
  EXPECT_EQ(engine.LoadTodaysTrades(Filter(3, "", "PART1"), map), 1);
  PumpPending();
  // Counted after pumping, so the inquiry's own request is already in and a higher count later
  // could only be a follow-up.
  const size_t asked = link.sent.size();
  EXPECT_EQ(Deliver(Page({{kJan, 2, 1e9}, {kFeb, 3, 1e9}}, 0, 5)), 1);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(link.sent.size(), asked);
  EXPECT_EQ(engine.OnParticipantPositions(nullptr, 0, error, rows), -1);
  // Twenty bytes are less than the 42 of the header, so not even the record count can be read.
  const std::vector<uint8_t> tiny(20, 0);
  EXPECT_EQ(Deliver(tiny), -1);
}

}  // namespace
}  // namespace pmtest
