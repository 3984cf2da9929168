/*
 * Gathers stored cumulative records, today's trades and participant give-ups into one row per
 * contract, then values each row with net quantity, mark to market, profit, implied volatility and
 * greeks. BuildPositions drives the local path: load, merge by key, then value. A participant
 * inquiry may go to the host instead, where each page received asks for the next until the inquiry
 * ends. Sums are kept in host price units and the rupee fields are derived from them. Several
 * steps talk through members: m_TxnCost, m_nForeignRate, and m_Filter, m_nLastToken and
 * m_nReceived for paging, so their order matters.
 */
#include "positions/CPortfolioMonitor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/InquirySessionValues.h"
#include "common/OrderKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/OrderQueryTypes.h"
#include "localdb/VolIntRates.h"
#include "platform/framework/CWnd.h"
#include "platform/window/MessageBox.h"
#include "positions/NetPositionHost.h"
#include "positions/PortfolioFilter.h"
#include "positions/PositionReads.h"
#include "positions/ReportClock.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"

namespace positions {

namespace {

// The one host error that gets its own text here; the others are worded by
// CUtility::GetReplyErrorText.
constexpr std::int16_t kErrorManagerView = 16567;
constexpr const char* kManagerViewRefused = "Branch Manager can not view Net Position of Corporate Manager";
constexpr const char* kNoPositions = "No positions available to display.";
constexpr const char* kNoCumulativeParticipant = "Cumulative Positions for Participant option is not allowed !";
// One lakh stored with 4 decimals: a unit of the fourth decimal is 10 rupees.
constexpr MoneyUnits kStoredLakhStep = static_cast<MoneyUnits>(10) * kHostPriceScale;
// One day as a fraction of a 365-day year, about 0.00274. InputsOf puts it in place of a zero time
// to expiry.
constexpr double kSecondsPerDayYears = 1.0 / 365.0;

CAppSession* Session() { return GetAppSession(); }
// Clears the whole field and copies at most N - 1 characters, so the text stays zero-terminated
// and longer text is cut: a field of 8 bytes takes 7 characters.
template <std::size_t N>
void PutText(char (&out)[N], const std::string& text) {
  std::memset(out, 0, N);
  std::memcpy(out, text.data(), std::min(N - 1, text.size()));
}

// Rounds to the fourth decimal before scaling, so the stored double's noise does not reach the
// sums: 1.2345 lakhs becomes 12,345 steps of 10 rupees, or 123,450 rupees. The bound keeps the
// rounded number within 64 bits, as 9.0e13 times 10,000 is 9.0e17. Values beyond it, and NaN or
// infinity, count as 0.
MoneyUnits StoredLakhsToUnits(double lakhs) {
  if (!std::isfinite(lakhs) || std::fabs(lakhs) > 9.0e13) return 0;
  return static_cast<MoneyUnits>(std::llround(lakhs * 10'000.0)) * kStoredLakhStep;
}

// The rate is a percentage: 1,000,000 units at 0.05 cost 500 units. A cost that is not finite or
// would not fit 64 bits becomes 0.
MoneyUnits CostOf(MoneyUnits value, double rate) {
  const double cost = static_cast<double>(value) * rate / 100.0;
  return std::isfinite(cost) && std::fabs(cost) < 9.0e18 ? static_cast<MoneyUnits>(std::llround(cost)) : 0;
}

// The inverse of ToRupees, rounded to the nearest unit; an amount that is not finite or does not
// fit gives 0.
MoneyUnits UnitsOfRupees(double rupees) {
  const double units = rupees * static_cast<double>(kHostPriceScale);
  return std::isfinite(units) && std::fabs(units) < 9.0e18 ? static_cast<MoneyUnits>(std::llround(units)) : 0;
}

// Can be null, so both pricing methods test it before use.
COptionPricing* Pricing() { return GetRuntimeFeatures().pricing; }

}  // namespace

// Joins the five parts in a fixed order, with the strike in decimal digits. Cumulative records and
// trades meet in one row only if they spell all five parts alike.
std::string PositionKey(const std::string& instrument, const std::string& symbol, const std::string& expiry,
                        long strike, const std::string& optionType) {
  return instrument + symbol + expiry + std::to_string(strike) + optionType;
}

// Falls back to kDefaultMultiplier without a session and for a multiplier of zero or less. Since
// details starts zeroed, a lookup that fills nothing in ends there too.
std::int64_t PortfolioMultiplier(const std::string& symbol) {
  CAppSession* s = Session();
  if (!s) return kDefaultMultiplier;
  CONTRACT_DETAILS details{};
  s->GetUtility().GetContractDetails(symbol, details);
  return details.multiplier > 0 ? details.multiplier : kDefaultMultiplier;
}

// Derives the rupee fields from the unit fields, so call it after each change to the units.
// NetUnits is sell less buy, hence the plus in the profit: 2 bought at 80 with multiplier 1,000
// give a net of -160,000 rupees; at a last price of 81 the mark to market is 162,000 and the
// profit 2,000, before costs.
void SetRowMoney(ST_NET_POS_DATA& row, std::int64_t multiplier) {
  row.BuyValue = ToRupees(row.BuyUnits);
  row.SellValue = ToRupees(row.SellUnits);
  row.TxnCost = ToRupees(row.CostUnits);
  row.NetValue = ToRupees(row.NetUnits);
  // The cast comes first so that the whole product is worked out in MoneyUnits and not in the
  // narrower type of the quantity.
  const MoneyUnits mtm = static_cast<MoneyUnits>(row.NetQty) * row.LtpHostUnits * multiplier;
  row.MTM = ToRupees(mtm);
  row.ProfitLoss = ToRupees(mtm + row.NetUnits);
  row.LTP = static_cast<double>(row.LtpHostUnits) / static_cast<double>(kHostPriceScale);
}

CPortfolioMonitor::CPortfolioMonitor() { std::memset(&m_Filter, 0, sizeof m_Filter); }

// Without a session the buffer stays zeroed and the result is an empty text.
std::string CPortfolioMonitor::DateText(std::int32_t exchTime) const {
  char text[16] = {};
  if (CAppSession* s = Session()) s->GetUtility().ExchTimeToDateText(exchTime, text);
  return text;
}

// Zero stands for no database, an empty name and a failed lookup alike.
int CPortfolioMonitor::InstrumentId(const std::string& instrument) const {
  CKorvexDB* db = SessionDatabase();
  ldb_instrument_info info{};
  if (!db || instrument.empty() || db->GetInstrumentInfo(instrument.c_str(), &info) != 0) return 0;
  return info.instrument_id;
}

// Loads the rates that Rate reads later, so it must run for the row's instrument before any cost
// is worked out.
void CPortfolioMonitor::ReadTransactionCost(const std::string& instrument) {
  std::memset(&m_TxnCost, 0, sizeof m_TxnCost);
  PutText(m_TxnCost.instrument_name, instrument.substr(0, 7));
  // Reads into a copy: if the read fails, m_TxnCost keeps its zeroed rates and the costs come out
  // as 0, not at the previous instrument's rates.
  ldb_transaction_cost_inst read = m_TxnCost;
  if (CKorvexDB* db = SessionDatabase(); db && db->ReadTransactionCostFromDB(read, kMarketCD) == 0) m_TxnCost = read;
}

// Uses whatever instrument ReadTransactionCost loaded last. A code that is neither proprietary nor
// client is charged nothing.
double CPortfolioMonitor::Rate(std::int16_t proClient, bool buy) const {
  if (proClient == kProprietaryCode) return m_TxnCost.rates[buy ? kCostProBuy : kCostProSell][kCostTotal];
  if (proClient == kClientCode) return m_TxnCost.rates[buy ? kCostCliBuy : kCostCliSell][kCostTotal];
  return 0;
}

// Keeps the five texts that identify the contract and puts every other field back to its default.
// The texts are moved out first, because the final assignment overwrites the whole row.
void CPortfolioMonitor::ResetPosition(ST_NET_POS_DATA& row) {
  ST_NET_POS_DATA fresh;
  fresh.InstType = std::move(row.InstType);
  fresh.Symbol = std::move(row.Symbol);
  fresh.Expiry = std::move(row.Expiry);
  fresh.Strike = std::move(row.Strike);
  fresh.OptType = std::move(row.OptType);
  row = std::move(fresh);
}

// ---- Building --------------------------------------------------------------------------------

void CPortfolioMonitor::BuildPositions(PM_FILTER criteria, PositionMap& map, std::int16_t model,
                                       std::int32_t domestic, std::int32_t foreign, const std::string& spotSource,
                                       std::int16_t cumulative) {
  // Nothing clears the map here, and merging adds to rows it finds, so a map that already holds
  // positions would have them counted again.
  if (cumulative == 1) LoadCumulativePositions(criteria, map);
  LoadTodaysTrades(criteria, map);
  // Valuing waits until both sources are merged, because averages, net and profit need the full
  // quantities. It runs whatever LoadTodaysTrades returned.
  for (auto& [key, row] : map) ValuePosition(row, model, domestic, foreign, spotSource);
}

int CPortfolioMonitor::LoadCumulativePositions(const PM_FILTER& criteria, PositionMap& map) {
  std::vector<ldb_netpos_info> records;
  // Without a database the list stays empty and the two steps below have nothing to do.
  if (CKorvexDB* db = SessionDatabase()) db->GetAllCummulativeNetPositionData(records);
  FilterCumulativePositions(criteria, records);
  MergeCumulativePositions(records, map);
  return 0;
}

void CPortfolioMonitor::FilterCumulativePositions(const PM_FILTER& criteria, std::vector<ldb_netpos_info>& records) {
  // Built once from the criteria and then asked about each record; those it leaves out are erased
  // from the list in place.
  const PortfolioFilter filter(criteria);
  std::erase_if(records, [&](const ldb_netpos_info& r) {
    return filter.LeavesOut(r.branch_id, r.user_id, r.pro_client, FieldText(r.account_number, sizeof r.account_number),
                            FieldText(r.participant, sizeof r.participant));
  });
}

// Finds the record's row by key, or adds an empty one carrying the contract's texts. It serves
// cumulative records and trades alike, so both record types need the same field names. It also
// loads the instrument's rates into m_TxnCost, which the callers rely on when they call Rate next.
template <typename Record>
ST_NET_POS_DATA& CPortfolioMonitor::ContractRow(const Record& r, PositionMap& map) {
  const std::string instrument = FieldText(r.instrument_name, sizeof r.instrument_name);
  ReadTransactionCost(instrument);
  const std::string symbol = FieldText(r.symbol, sizeof r.symbol);
  const std::string expiry = DateText(r.expiry_date);
  const std::string option = FieldText(r.option_type, sizeof r.option_type);
  const std::string key = PositionKey(instrument, symbol, expiry, r.strike_price, option);
  auto at = map.find(key);
  if (at == map.end()) {
    ST_NET_POS_DATA work;
    ResetPosition(work);
    work.InstType = instrument;
    work.Symbol = symbol;
    work.Expiry = expiry;
    work.Strike = std::to_string(r.strike_price);
    work.OptType = option;
    at = map.emplace(key, std::move(work)).first;
  }
  return at->second;
}

void CPortfolioMonitor::MergeCumulativePositions(std::vector<ldb_netpos_info>& records, PositionMap& map) {
  for (const ldb_netpos_info& r : records) {
    ST_NET_POS_DATA& row = ContractRow(r, map);
    const MoneyUnits buy = StoredLakhsToUnits(r.buy_value);
    const MoneyUnits sell = StoredLakhsToUnits(r.sell_value);
    // Worked out per record and not per row, because one row can gather proprietary and client
    // records that are charged at different rates.
    const MoneyUnits cost = CostOf(buy, Rate(r.pro_client, true)) + CostOf(sell, Rate(r.pro_client, false));
    row.BuyQty += r.buy_qty;
    row.SellQty += r.sell_qty;
    row.BuyUnits += buy;
    row.SellUnits += sell;
    row.CostUnits += cost;
    // NetQty and NetUnits are not brought up to date during merging; ValuePosition sets them and
    // derives the money again.
    SetRowMoney(row, PortfolioMultiplier(row.Symbol));
  }
  // The records are used up: the caller gets its list back empty.
  records.clear();
}

// Picks the trades by view and merges them. Returns 0 when merged, 1 when the host was asked and
// rows will arrive through OnParticipantPositions, and 2 when the cumulative participant view was
// refused.
int CPortfolioMonitor::LoadTodaysTrades(const PM_FILTER& criteria, PositionMap& map) {
  CKorvexDB* db = SessionDatabase();
  std::vector<ldb_order_info> trades;
  auto byCode = [&](std::int16_t code, const std::string& account) {
    if (!db) return;
    TRADES_DATA_BLOCK block{};
    block.row_kind = rowkind::kFill;
    block.pro_client = code;
    PutText(block.account_number, account.substr(0, 11));
    // The query gets the address of the local list, so its results land in trades, which
    // MergeTrades reads below.
    block.out = &trades;
    db->GetTradesData(&block);
  };
  switch (criteria.View) {
    case kViewAll:
      if (db) db->GetAllTradesData(trades);
      break;
    case kViewProprietary:
      byCode(kProprietaryCode, "");
      break;
    case kViewClients:
      byCode(kClientCode, FieldText(criteria.Account, sizeof criteria.Account));
      break;
    case kViewParticipant: {
      CAppSession* s = Session();
      // The market session's flag decides the source: when set, the host is asked; otherwise the
      // local give-up records are used.
      if (s && s->GetMarketSession(kMarketCD).m_SystemFlag80 != 0) {
        // Each participant inquiry starts again from its first page.
        m_nLastToken = 0;
        m_nReceived = 0;
        // Kept because OnParticipantPositions has no criteria of its own and asks for further
        // pages with this copy.
        m_Filter = criteria;
        RequestParticipantPositions(criteria);
        return 1;
      }
      // The local give-ups hold no cumulative figures to add, so this combination ends with a
      // message and merges no trades.
      if (criteria.Cumulative == 1) {
        ::MessageBox(s && s->GetMainFrame() ? s->GetMainFrame()->GetSafeHwnd() : nullptr, kNoCumulativeParticipant,
                     "Portfolio Monitor", MB_OK);
        return 2;
      }
      AddParticipantGiveUps(criteria, trades);
      break;
    }
    default:
      break;
  }
  // A view that matches no case gets here with an empty list, which leaves the map as it was.
  MergeTrades(trades, map);
  return 0;
}

// Turns the wanted participant's give-ups into trades so that MergeTrades can treat them like
// fills.
void CPortfolioMonitor::AddParticipantGiveUps(const PM_FILTER& criteria, std::vector<ldb_order_info>& trades) {
  CKorvexDB* db = SessionDatabase();
  if (!db) return;
  std::vector<ldb_gvup_info> giveUps;
  db->GetGvUpInfo(giveUps, kMarketCD);
  const std::string wanted = FieldText(criteria.Participant, sizeof criteria.Participant);
  for (const ldb_gvup_info& g : giveUps) {
    // Both marks must hold, state 'A' and flag 'N'; a give-up that fails either is skipped.
    if (g.giveup_state != 'A' || g.record_flag != 'N') continue;
    if (FieldText(g.participant, sizeof g.participant) != wanted) continue;
    ldb_order_info trade;
    GiveUpToTrade(trade, g);
    trades.push_back(trade);
  }
}

void CPortfolioMonitor::GiveUpToTrade(ldb_order_info& t, const ldb_gvup_info& g) {
  // Fields not set below stay zero, pro_client among them, so Rate sees code 0 for these trades.
  std::memset(&t, 0, sizeof t);
  t.status = orderstatus::kGiveUpApproved;
  t.row_kind = rowkind::kFill;
  // The two fields may differ in length, so the shorter one bounds the copy; the line below ends
  // the text even when the field is full.
  std::memcpy(t.participant_code, g.participant, std::min(sizeof t.participant_code, sizeof g.participant));
  t.participant_code[sizeof t.participant_code - 1] = '\0';
  std::memcpy(t.instrument_name, g.instrument_name, sizeof t.instrument_name);
  std::memcpy(t.symbol, g.symbol, sizeof t.symbol);
  // The give-up is const, so its expiry goes through a local before it is stored in the trade.
  std::int32_t expiry = g.expiry_date;
  CUtility::ClearForDefaultType(expiry, CUtility::LookupNameCode(FieldText(g.instrument_name, 7)));
  t.expiry_date = expiry;
  t.strike_price = g.strike_price;
  std::memcpy(t.option_type, g.option_type, sizeof t.option_type);
  t.fill_number = g.trade_number;
  // Filled quantity and order quantity are both the give-up's quantity, so the trade reads as
  // completely filled.
  t.fill_quantity = g.trade_quantity;
  t.quantity = g.trade_quantity;
  t.fill_price = g.trade_price;
  t.buy_sell = g.buy_sell;
  t.giveup_state = g.giveup_state;
  t.open_close = g.open_close;
}

// Adds each trade to its contract's row and empties the list. A side of 1 is a buy and any other
// value counts as a sell. For example, a buy of 2 and a sell of 3 in one contract leave BuyQty 2
// and SellQty 3 in the same row.
void CPortfolioMonitor::MergeTrades(std::vector<ldb_order_info>& trades, PositionMap& map) {
  for (const ldb_order_info& t : trades) {
    ST_NET_POS_DATA& row = ContractRow(t, map);
    const std::int64_t multiplier = PortfolioMultiplier(row.Symbol);
    const MoneyUnits value = TradeValue(t.fill_price, t.fill_quantity, multiplier);
    const bool buy = t.buy_sell == 1;
    // Relies on the rates ContractRow has just loaded for this instrument.
    const MoneyUnits cost = CostOf(value, Rate(t.pro_client, buy));
    if (buy) {
      row.BuyQty += t.fill_quantity;
      row.BuyUnits += value;
    } else {
      row.SellQty += t.fill_quantity;
      row.SellUnits += value;
    }
    row.CostUnits += cost;
    SetRowMoney(row, multiplier);
  }
  trades.clear();
}

// ---- Valuing ---------------------------------------------------------------------------------

void CPortfolioMonitor::FindRowContract(ST_NET_POS_DATA& row) {
  row.Token = 0;
  row.AssetToken = 0;
  ldb_security_info contract{};
  if (LookupContract(row.InstType, row.Symbol, row.Expiry, row.OptType, row.Strike, contract) == 0) {
    row.Token = contract.token;
    row.AssetToken = contract.asset_token;
    ldb_market_info market{};
    CKorvexDB* db = SessionDatabase();
    // A last price of 0 is taken as not traded, the same as a missing market record.
    const bool traded = db && db->GetMarketInfo(row.Token, &market) == 0 && market.last_traded_price != 0;
    row.LtpHostUnits = traded ? market.last_traded_price : contract.master_long_67;  // else the reference price
  }
}

// The order matters: the contract brings the last price, ComputeNet sets NetUnits,
// ComputeMarkToMarket then takes the costs off it, and the greeks need that LTP. An average is
// value over quantity times multiplier: 160,000 rupees for 2 lots of 1,000 is 80. A side with no
// quantity has average 0, which avoids dividing by zero.
void CPortfolioMonitor::ValuePosition(ST_NET_POS_DATA& row, std::int16_t model, std::int32_t domestic,
                                      std::int32_t foreign, const std::string& spotSource) {
  FindRowContract(row);
  const std::int64_t multiplier = PortfolioMultiplier(row.Symbol);
  row.BuyAvgPrice = row.BuyQty != 0 ? ToRupees(row.BuyUnits) / (static_cast<double>(row.BuyQty) * multiplier) : 0;
  row.SellAvgPrice =
      row.SellQty != 0 ? ToRupees(row.SellUnits) / (static_cast<double>(row.SellQty) * multiplier) : 0;
  ComputeNet(row);
  ComputeMarkToMarket(row, multiplier);
  ComputeGreeks(row, model, domestic, foreign, spotSource);
}

// Leaves ComputeNet out. Rows made by OnParticipantPositions carry a net quantity but no buy and
// sell quantities, and ComputeNet would replace that net with their difference.
void CPortfolioMonitor::RevaluePosition(ST_NET_POS_DATA& row, std::int16_t model, std::int32_t domestic,
                                        std::int32_t foreign, const std::string& spotSource) {
  FindRowContract(row);
  ComputeMarkToMarket(row, PortfolioMultiplier(row.Symbol));
  ComputeGreeks(row, model, domestic, foreign, spotSource);
}

// Quantity is buy less sell, but money is sell less buy: buying 3 and selling 1 gives a net
// quantity of 2 and, at equal prices, a negative net value, the money paid out.
void CPortfolioMonitor::ComputeNet(ST_NET_POS_DATA& row) {
  row.NetQty = row.BuyQty - row.SellQty;
  row.NetUnits = row.SellUnits - row.BuyUnits;
  row.NetValue = ToRupees(row.NetUnits);
}

void CPortfolioMonitor::ComputeMarkToMarket(ST_NET_POS_DATA& row, std::int64_t multiplier) {
  // Changes NetUnits in place, so for a row with costs ComputeNet has to set it afresh before this
  // runs again.
  row.NetUnits -= row.CostUnits;
  SetRowMoney(row, multiplier);
}

void CPortfolioMonitor::ComputeGreeks(ST_NET_POS_DATA& row, std::int16_t model, std::int32_t domestic,
                                      std::int32_t foreign, const std::string& spotSource) {
  (void)foreign;  // the asset's own foreign rate is used
  const std::string today = ReportClockNow().date;
  row.YearsToExpiry = CUtility::YearsBetween(today, row.Expiry);
  // Counted from the dates: the years times 365 fall a hair short of a
  // whole day for some counts (3, 6, 12 ...) and would truncate a day away.
  row.DaysToExpiry = static_cast<std::int16_t>(CUtility::DaysBetween(today, row.Expiry));
  // Futures stop here, with years and days to expiry already set.
  if (row.InstType.compare(0, 3, "OPT") != 0) return;
  const double spot = GetSpotPrice(row, spotSource);
  // Zeroed first because LoadForeignRate leaves the member alone without a database, and the
  // previous row's rate would otherwise carry over.
  m_nForeignRate = 0;
  LoadForeignRate(row.AssetToken);
  ImpliedVolAndGreeks(row, model, spot, domestic, m_nForeignRate);
}

// Returns 0 and fills out when the contract is found, otherwise 1 with out untouched, so callers
// may keep defaults in it.
int CPortfolioMonitor::LookupContract(const std::string& instType, const std::string& symbol,
                                      const std::string& expiry, const std::string& optType,
                                      const std::string& strike, ldb_security_info& out) {
  CKorvexDB* db = SessionDatabase();
  if (!db) return 1;
  CONTRACT_DESC key{};
  PutText(key.instrument_name, instType.substr(0, 6));
  PutText(key.symbol, symbol.substr(0, 10));
  PutText(key.series, "XX");
  // An empty expiry is looked up as -1; a date gets the expiry's time of day added, since the
  // stored expiry is a full time and not a bare date.
  key.expiry_date =
      expiry.empty() ? -1
                     : CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(nullptr, expiry.c_str(), nullptr,
                                                                                     nullptr));
  key.strike_price = static_cast<std::int32_t>(std::atol(strike.c_str()));
  PutText(key.option_type, optType.substr(0, 2));
  key.ca_level = 99;
  ldb_security_info found{};
  // A successful query is not enough: the record found is also compared with the key, and a
  // different contract counts as not found.
  if (db->GetSecurityStatus(&key, &found) != 0 || !db->IsSameContract(key, found)) return 1;
  out = found;
  return 0;
}

// In rupees; 0 when there is no database or no market record, which callers cannot tell from a
// price of 0.
double CPortfolioMonitor::GetLastTradedPrice(std::int32_t token) {
  CKorvexDB* db = SessionDatabase();
  ldb_market_info market{};
  if (!db || db->GetMarketInfo(token, &market) != 0) return 0;
  return static_cast<double>(market.last_traded_price) / static_cast<double>(kHostPriceScale);
}

double CPortfolioMonitor::GetAssetSpot(std::int32_t assetToken) {
  CKorvexDB* db = SessionDatabase();
  ldb_asset_info asset{};
  if (!db || db->ReadAssetInfo(assetToken, &asset) != 0) return 0;
  return static_cast<double>(asset.deal_price) / static_cast<double>(kHostPriceScale);
}

void CPortfolioMonitor::LoadForeignRate(std::int32_t assetToken) {
  if (CKorvexDB* db = SessionDatabase()) m_nForeignRate = localdb::EffectiveForeignRate(*db, assetToken);
}

// The source is either the word SPOT, for the asset's own price, or the expiry text of the future
// whose last price serves as spot. An unknown contract gives 0.
double CPortfolioMonitor::GetSpotPrice(ST_NET_POS_DATA& row, const std::string& spotSource) {
  // Fills in the asset token for a row that has none yet, since ComputeGreeks reads it again for
  // the foreign rate.
  if (row.AssetToken == 0) {
    ldb_security_info contract{};
    if (LookupContract(row.InstType, row.Symbol, row.Expiry, row.OptType, row.Strike, contract) == 0)
      row.AssetToken = contract.asset_token;
  }
  if (spotSource == "SPOT") return GetAssetSpot(row.AssetToken);
  std::string futures = row.InstType;
  // Names the matching future: "OPTCUR" becomes "FUTCUR". The search goes on behind the three
  // letters just replaced.
  for (std::size_t at = futures.find("OPT"); at != std::string::npos; at = futures.find("OPT", at + 3))
    futures.replace(at, 3, "FUT");
  ldb_security_info contract{};
  // A future has no strike or option side, so the lookup uses -1 and "XX" in their places.
  if (LookupContract(futures, row.Symbol, spotSource, "XX", "-1", contract) != 0) return 0;
  return GetLastTradedPrice(contract.token);
}

namespace {

struct OptionInputs {
  double strikeHost = 0;  // K
  double strike = 0;      // k, rupees
  double years = 0;       // T
  double greekYears = 0;  // T, or a day when T is 0
};

// Prepares the strike in both scales, as the pricing calls differ in which one they take.
OptionInputs InputsOf(const ST_NET_POS_DATA& row) {
  OptionInputs in;
  std::string strike = row.Strike;
  CUtility::ToImpliedDecimalText(strike);
  in.strikeHost = static_cast<double>(std::atoll(strike.c_str()));
  in.strike = in.strikeHost / static_cast<double>(kHostPriceScale);
  in.years = row.YearsToExpiry;
  // At zero time the greek formulas would divide by zero, so one day stands in. The implied
  // volatility search still gets the true years.
  in.greekYears = row.YearsToExpiry == 0 ? kSecondsPerDayYears : row.YearsToExpiry;
  return in;
}

// Run before pricing, so a row that no model handles shows zeros and not its earlier greeks.
void ClearGreeks(ST_NET_POS_DATA& row) { row.Delta = row.Gamma = row.Theta = row.Vega = row.Rho = 0; }

}  // namespace

// Finds the volatility that explains the row's last price, then the greeks at that volatility.
// Futures are left untouched. The price the greek calls give back is dropped, as the row keeps its
// market price.
void CPortfolioMonitor::ImpliedVolAndGreeks(ST_NET_POS_DATA& row, std::int16_t model, double spot,
                                            std::int32_t domestic, std::int32_t foreign) {
  if (row.InstType.compare(0, 3, "FUT") == 0) return;
  const OptionInputs in = InputsOf(row);
  const double p = row.LTP;
  double v = 0;
  ClearGreeks(row);
  COptionPricing* pricing = Pricing();
  const bool call = row.OptType == "CE";
  const bool put = row.OptType == "PE";
  double price = 0;
  if (pricing && model == kBlackScholes) {
    // Rates are in hundredths of a percent: domestic 650 less foreign 150 is 500, or 0.05 a year.
    // This model takes the one net rate, the other takes both.
    const double r = static_cast<double>(domestic - foreign) / 10'000.0;
    if (call) v = pricing->ImpliedVolCall(spot, in.strike, r, in.years, p);
    if (put) v = pricing->ImpliedVolPut(spot, in.strike, r, in.years, p);
    // Takes the strike in host units, while the volatility calls above take it in rupees.
    pricing->OptionGreeks(v, r, spot, in.strikeHost, in.greekYears, row.OptType.c_str(), row.Delta, row.Gamma,
                          row.Theta, row.Vega, row.Rho, price);
  } else if (pricing && model == kGarmanKohlhagen && (call || put)) {
    const double rd = domestic / 10'000.0;
    const double rf = foreign / 10'000.0;
    if (call) {
      v = pricing->ImpliedVolCall2(spot, in.strike, rd, rf, in.years, p);
      pricing->OptionPriceGreeksGK(spot, in.strike, rd, rf, in.greekYears, v, row.Delta, row.Gamma, row.Theta,
                                   row.Vega, row.Rho, price);
    } else {
      v = pricing->ImpliedVolPut2(spot, in.strike, rd, rf, in.years, p);
      pricing->OptionPriceGreeksGKPut(spot, in.strike, rd, rf, in.greekYears, v, row.Delta, row.Gamma, row.Theta,
                                      row.Vega, row.Rho, price);
    }
  }
  // A search that ends in NaN or infinity is shown as 0. The row holds percent: 0.12 is stored as
  // 12.
  if (!std::isfinite(v)) v = 0;
  row.ImpliedVol = v * 100.0;
}

// Goes the other way from ImpliedVolAndGreeks: the row's volatility, in percent, gives the greeks
// and a model price that replaces the last price.
void CPortfolioMonitor::PriceAndGreeksFromVol(ST_NET_POS_DATA& row, std::int16_t model, double spot,
                                              std::int32_t domestic, std::int32_t foreign) {
  if (row.InstType.compare(0, 3, "FUT") == 0) return;
  const OptionInputs in = InputsOf(row);
  const double v = row.ImpliedVol / 100.0;
  ClearGreeks(row);
  COptionPricing* pricing = Pricing();
  // Stays 0 when no pricing library is present or the model is not handled, and the row's last
  // price is then overwritten with 0.
  double price = 0;
  const bool call = row.OptType == "CE";
  const bool put = row.OptType == "PE";
  if (pricing && model == kBlackScholes) {
    // The same net rate the implied volatility was found with, so a row
    // priced at its own volatility comes back to its price.
    const double r = static_cast<double>(domestic - foreign) / 10'000.0;
    pricing->OptionGreeks(v, r, spot, in.strikeHost, in.greekYears, row.OptType.c_str(), row.Delta, row.Gamma,
                          row.Theta, row.Vega, row.Rho, price);
  } else if (pricing && model == kGarmanKohlhagen && (call || put)) {
    const double rd = domestic / 10'000.0;
    const double rf = foreign / 10'000.0;
    if (call)
      pricing->OptionPriceGreeksGK(spot, in.strike, rd, rf, in.greekYears, v, row.Delta, row.Gamma, row.Theta,
                                   row.Vega, row.Rho, price);
    else
      pricing->OptionPriceGreeksGKPut(spot, in.strike, rd, rf, in.greekYears, v, row.Delta, row.Gamma, row.Theta,
                                      row.Vega, row.Rho, price);
  }
  if (!std::isfinite(price)) price = 0;
  // Both forms of the price are set, because SetRowMoney works from the units and would otherwise
  // bring the old price back. It also replaces LTP with the rounded value.
  row.LtpHostUnits = static_cast<std::int64_t>(UnitsOfRupees(price));
  row.LTP = price;
}

// Recomputes a row from its quantities, averages and last price: 2 bought at an average of 80 with
// multiplier 1,000 give a buy value of 160,000 rupees.
void CPortfolioMonitor::RevalueScenario(ST_NET_POS_DATA& row, std::int16_t rateChoice) {
  const std::int64_t multiplier = PortfolioMultiplier(row.Symbol);
  row.BuyUnits = UnitsOfRupees(static_cast<double>(row.BuyQty) * multiplier * row.BuyAvgPrice);
  row.SellUnits = UnitsOfRupees(static_cast<double>(row.SellQty) * multiplier * row.SellAvgPrice);
  row.LtpHostUnits = static_cast<std::int64_t>(UnitsOfRupees(row.LTP));
  // Must come before the Rate calls below, which read the rates it loads.
  ReadTransactionCost(row.InstType);
  // Choice 1 charges the proprietary rates and 2 the client rates; any other value keeps the row's
  // own TxnCost.
  if (rateChoice == 1)
    row.CostUnits = CostOf(row.BuyUnits, Rate(kProprietaryCode, true)) + CostOf(row.SellUnits, Rate(kProprietaryCode, false));
  else if (rateChoice == 2)
    row.CostUnits = CostOf(row.BuyUnits, Rate(kClientCode, true)) + CostOf(row.SellUnits, Rate(kClientCode, false));
  else
    row.CostUnits = UnitsOfRupees(row.TxnCost);
  // Sets NetUnits anew from the values above, so the next line takes the costs off just once.
  ComputeNet(row);
  ComputeMarkToMarket(row, multiplier);
}

// ---- Participant inquiry -----------------------------------------------------------------------

void CPortfolioMonitor::RequestParticipantPositions(const PM_FILTER& criteria) {
  CAppSession* s = Session();
  if (!s) return;
  const CMarketSession& cd = s->GetMarketSession(kMarketCD);
  NetPositionRequestFields f;
  f.ownMember = FieldText(cd.m_MemberId, 5);
  f.enteredMember = f.ownMember;
  f.memberType = cd.m_UserCategory;
  f.branch = static_cast<std::int16_t>(criteria.BranchId);
  f.user = criteria.UserId;
  // Zero asks for the first page; afterwards it is the last token received, from which the host
  // continues.
  f.resumeToken = m_nLastToken;
  f.cumulative = criteria.Cumulative == 1;
  f.scope = criteria.View == kViewProprietary ? PositionScope::Proprietary
            : criteria.View == kViewClients   ? PositionScope::AllClients
            : criteria.View == kViewParticipant ? PositionScope::Participant
                                                : PositionScope::All;
  NET_POSITION_REQUEST request = BuildNetPositionRequest(f);
  // The participant goes as its text followed by zero bytes.
  std::memset(request.participant, 0, sizeof request.participant);
  if (criteria.View == kViewParticipant) {
    const std::string id = FieldText(criteria.Participant, sizeof criteria.Participant);
    // Bounded by the field: a longer text is cut, and one that fills the field leaves no zero byte
    // behind it.
    std::memcpy(request.participant, id.data(), std::min(id.size(), sizeof request.participant));
  }
  s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kMarketCD), WM_SEND_TO_HOST, 0, &request,
                                    sizeof request);
}

// Takes one page of the host's reply and appends its rows. Returns -1 with errorText set when the
// host refuses or there are no positions, 1 when the inquiry is complete, and 0 when the next page
// has been asked for. A null message gives -1 without a text.
int CPortfolioMonitor::OnParticipantPositions(const std::uint8_t* message, std::size_t length,
                                              std::string& errorText, std::vector<ST_NET_POS_DATA>& rows) {
  if (!message) return -1;
  std::int16_t error = 0;
  // The error code is the two bytes at offset 12, copied out because the buffer may not be
  // aligned. A message under 14 bytes has no room for it and goes on with error 0.
  if (length >= 14) std::memcpy(&error, message + 12, 2);
  if (error != 0) {
    errorText = error == kErrorManagerView ? kManagerViewRefused
                                           : CUtility::GetReplyErrorText(message, length, kMarketCD, 1);
    return -1;
  }
  HostMessage host{const_cast<std::uint8_t*>(message), length};
  const NetPositionReply reply = ReadNetPositionReply(host, 0);
  // An empty page marks the end. It is an error only if no row came before it; otherwise the count
  // is reset for the next inquiry.
  if (reply.records.empty() && !reply.countInvalid) {
    if (m_nReceived == 0) {
      errorText = kNoPositions;
      return -1;
    }
    m_nReceived = 0;
    return 1;
  }
  // A page that ends where the request resumed is the same page again: a
  // host that repeats itself would be asked for it without end.
  if (!reply.records.empty() && m_nLastToken != 0 && reply.records.back().token == m_nLastToken) {
    if (m_nReceived == 0) {
      errorText = kNoPositions;
      return -1;
    }
    m_nReceived = 0;
    return 1;
  }
  CKorvexDB* db = SessionDatabase();
  for (const HostNetPosition& p : reply.records) {
    // Moved on before the contract lookup, so a token unknown here is still passed over and the
    // next request does not start from it again.
    m_nLastToken = p.token;
    ldb_security_info contract{};
    // A position whose contract is not in the database is dropped and does not count as received.
    if (!db || db->GetSecInfo(p.token, &contract) != 0) continue;
    ST_NET_POS_DATA row;
    ResetPosition(row);
    row.InstType = FieldText(contract.instrument_name, sizeof contract.instrument_name);
    row.Symbol = FieldText(contract.symbol, sizeof contract.symbol);
    row.Expiry = DateText(contract.expiry_date);
    row.Strike = std::to_string(contract.strike_price);
    row.OptType = FieldText(contract.option_type, 3);
    row.NetQty = p.netQuantity;
    const double v = p.netValueHostUnits;
    // The sign is turned round because the row counts sell less buy: a host value worth 160,000
    // rupees becomes -160,000. Amounts below 100,000 host units either way, such as 99,999, are
    // stored as 0, as is a value that is not finite.
    row.NetUnits = std::isfinite(v) && std::fabs(v) >= 100'000.0 ? UnitsOfRupees(-v / kHostPriceScale) : 0;
    row.NetValue = ToRupees(row.NetUnits);
    rows.push_back(std::move(row));
    // Counts across pages, so that the end of the inquiry can tell no positions at all from no
    // more positions.
    ++m_nReceived;
  }
  if (reply.countInvalid) {
    // A page that claims more than arrived ends the inquiry: no further page
    // is asked on the strength of a broken one.
    CUtility::WriteAppLog("Portfolio monitor: a participant position page claims more positions than arrived");
    // Rows read from the broken page stay in the list; the result is an error only when there are
    // none.
    if (m_nReceived == 0) {
      errorText = kNoPositions;
      return -1;
    }
    m_nReceived = 0;
    return 1;
  }
  // Uses the saved criteria and the m_nLastToken just advanced. A page whose contracts were all
  // unknown also gets here, so the inquiry goes on past it.
  RequestParticipantPositions(m_Filter);
  return 0;
}

}  // namespace positions
