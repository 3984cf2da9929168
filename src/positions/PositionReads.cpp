/*
 * Turns the local database's order, give-up and carried-position records into typed inputs for net
 * positions, and translates contracts between tokens, display texts and database keys. The two
 * read functions fetch, filter and convert; if a fetch is refused they return only the busy flag,
 * without partial lists. While converting order records they let the catalog remember each
 * contract's exact stored key. FindToken tries that key first, so the same catalog object should
 * serve both the read and the later lookups.
 */
#include "positions/PositionReads.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/OrderKinds.h"
#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"

namespace positions {

namespace {


// Cuts the text to N - 1 characters and zeroes the remainder, so the key field is always
// terminated.
template <std::size_t N>
void Put(char (&out)[N], const std::string& text) {
  std::memset(out, 0, N);
  std::memcpy(out, text.data(), std::min(N - 1, text.size()));
}

// The first n characters of a text, cut at its first blank.
std::string Cut(const std::string& text, std::size_t n) {
  std::string t = text.substr(0, std::min(n, text.size()));
  const std::size_t blank = t.find(' ');
  return blank == std::string::npos ? t : t.substr(0, blank);
}

bool IsTradedState(std::int16_t status) {
  return status == orderstatus::kTraded || status == orderstatus::kFillModified ||
         status == orderstatus::kGiveUpRejected;
}

// Comparing 7 characters includes the terminator, so only the exact name "FUTIRT" matches and not
// a longer one starting with it. Its price is a quote and is converted: 93 becomes 0.25 x 93 + 75
// = 98.25. Other prices pass unchanged.
std::int64_t PriceOf(const char* instrument, std::int32_t price) {
  return std::strncmp(instrument, "FUTIRT", 7) == 0 ? BillPriceFromQuote(price) : price;
}

// Any buy/sell code other than 1 counts as a sale.
TradeLeg LegOf(std::int16_t buySell, char openClose, std::int32_t quantity, std::int64_t price, std::int64_t multiplier) {
  return {buySell == 1 ? TradeSide::Buy : TradeSide::Sell, openClose, quantity, price, multiplier};
}

// The sizes 11, 7 and 3 bound how far each field is read. The result is the key ReadMemberRecords
// sorts by.
ContractOrder OrderOf(const char* instrument, const char* symbol, std::int32_t expiry, std::int32_t strike,
                      const char* optionType, std::int16_t contractField) {
  return {FieldText(symbol, 11), FieldText(instrument, 7), expiry, strike, FieldText(optionType, 3), contractField};
}

}  // namespace

// strnlen stops at the field's size, so a field filled to its last byte without a terminator is
// still read within bounds. Trailing blanks are dropped, leading ones kept.
std::string FieldText(const char* field, std::size_t size) {
  std::string text(field, strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// ---- The contract catalog ----------------------------------------------------------------------

int CDbContractCatalog::PriceDecimals(const std::string& symbol) const { return m_utility.GetPriceDecimals(symbol); }

// Builds the texts that identify a contract in the position calculation. They can lose detail,
// since the strike is rounded to the symbol's decimals and cut to 11 characters, which is why
// Remember stores the raw values beside them.
ContractText CDbContractCatalog::TextOf(const char* instrument, const char* symbol, std::int32_t expiry,
                                        std::int32_t strike, const char* optionType) const {
  ContractText c;
  c.instrument = FieldText(instrument, 7);
  c.symbol = FieldText(symbol, 11);
  c.optionType = FieldText(optionType, 3);
  char date[16] = {};
  m_utility.ExchTimeToDateText(expiry, date);
  c.expiryText = date;
  char strikeText[64] = {};
  // A strike of 825000000 with 4 decimals prints as "82.5000". The -1 of a future prints as
  // "-0.0000", and FindToken therefore ignores the strike text of futures.
  std::snprintf(strikeText, sizeof strikeText, "%3.*f", PriceDecimals(c.symbol),
                static_cast<double>(strike) / static_cast<double>(kHostPriceScale));
  c.strikeText = std::string(strikeText).substr(0, 11);
  return c;
}

// Gives 0 for an empty name or a failed lookup.
int CDbContractCatalog::InstrumentType(const std::string& instrument) {
  ldb_instrument_info info{};
  if (instrument.empty() || m_db.GetInstrumentInfo(instrument.c_str(), &info) != 0) return 0;
  return info.instrument_id;
}

namespace {
// The separators keep neighbouring texts from running together, so two different contracts do not
// share one key by accident.
std::string Joined(const ContractText& t) {
  return t.symbol + '|' + t.instrument + '|' + t.expiryText + '|' + t.strikeText + '|' + t.optionType;
}
}  // namespace

// Stores the raw database key under the contract's texts. The first record with given texts wins
// and later ones change nothing. The caller must pass the record's own fixed arrays, because the
// copies below read the full field length whatever the text's length.
void CDbContractCatalog::Remember(const ContractText& text, const char* instrument, const char* symbol,
                                  std::int32_t expiry, std::int32_t strike, const char* optionType) {
  auto [at, added] = m_exact.try_emplace(Joined(text));
  if (!added) return;
  CONTRACT_DESC& key = at->second;
  // Zeroing first leaves a terminator in the last byte, which the copies do not reach.
  key = {};
  std::memcpy(key.instrument_name, instrument, sizeof key.instrument_name - 1);
  std::memcpy(key.symbol, symbol, sizeof key.symbol - 1);
  Put(key.series, "XX");
  key.expiry_date = expiry;
  key.strike_price = strike;
  std::memcpy(key.option_type, optionType, sizeof key.option_type - 1);
  key.ca_level = 99;
}

// Looks the contract up by its remembered key and, if that is absent or finds nothing, by a key
// rebuilt from the texts. In both cases a record counts only once IsSameContract confirms it;
// otherwise the result is empty.
std::optional<std::int32_t> CDbContractCatalog::FindToken(const ContractText& contract) {
  if (const auto at = m_exact.find(Joined(contract)); at != m_exact.end()) {
    ldb_security_info found{};
    if (m_db.GetSecurityForNetPos(at->second, &found) == 0 && m_db.IsSameContract(at->second, found))
      return found.token;
  }
  CONTRACT_DESC key{};
  Put(key.instrument_name, Cut(contract.instrument, 6));
  Put(key.symbol, Cut(contract.symbol, 10));
  Put(key.series, "XX");
  key.expiry_date = CUtility::AddExpiryTimeOfDay(
      CUtility::DateTimeTextToExchTime(nullptr, contract.expiryText.c_str(), nullptr, nullptr));
  key.ca_level = 99;
  const int type = InstrumentType(Cut(contract.instrument, 6));
  if (IsFuturesId(type)) {
    // The same placeholders as in stored futures keys; the strike and type texts are not
    // consulted.
    key.strike_price = -1;
    Put(key.option_type, "XX");
  } else {
    MoneyUnits strike = 0;
    // A strike text that is no number ends the search, as no key can be built from it.
    if (!ParseRupeesText(contract.strikeText.data(), contract.strikeText.size(), strike)) return std::nullopt;
    // ParseRupeesText already yields 10^-7 rupees, the unit of stored strikes, so no scaling is
    // needed: "82.5000" gives 825000000.
    key.strike_price = static_cast<std::int32_t>(strike);
    Put(key.option_type, Cut(contract.optionType, 2));
  }
  ldb_security_info found{};
  if (m_db.GetSecurityForNetPos(key, &found) != 0 || !m_db.IsSameContract(key, found)) return std::nullopt;
  return found.token;
}

std::optional<ContractText> CDbContractCatalog::ContractByToken(std::int32_t token) {
  ldb_security_info s{};
  if (m_db.GetSecInfo(token, &s) != 0) return std::nullopt;
  return TextOf(s.instrument_name, s.symbol, s.expiry_date, s.strike_price, s.option_type);
}

std::optional<ContractOrder> CDbContractCatalog::OrderByToken(std::int32_t token) {
  ldb_security_info s{};
  if (m_db.GetSecInfo(token, &s) != 0) return std::nullopt;
  return OrderOf(s.instrument_name, s.symbol, s.expiry_date, s.strike_price, s.option_type, s.ca_level);
}

// The details start zeroed, so a symbol they are not filled for has multiplier 0 and falls back to
// the default of 1000, as does a negative one.
std::int64_t CDbContractCatalog::Multiplier(const std::string& symbol) {
  CONTRACT_DETAILS details{};
  m_utility.GetContractDetails(symbol, details);
  return details.multiplier > 0 ? details.multiplier : kDefaultMultiplier;
}

// ---- Records to typed inputs -------------------------------------------------------------------

bool IsTradeOfDay(const ldb_order_info& record) {
  return record.row_kind == rowkind::kFill && IsTradedState(record.status);
}

// Converts one fill and registers its contract with the catalog.
OwnTrade OwnTradeOf(const ldb_order_info& r, CDbContractCatalog& catalog) {
  OwnTrade t;
  t.contract = catalog.TextOf(r.instrument_name, r.symbol, r.expiry_date, r.strike_price, r.option_type);
  // Must receive the very texts stored in the trade, because FindToken searches by them later.
  catalog.Remember(t.contract, r.instrument_name, r.symbol, r.expiry_date, r.strike_price, r.option_type);
  t.leg = LegOf(r.buy_sell, r.open_close, r.fill_quantity, PriceOf(r.instrument_name, r.fill_price),
                catalog.Multiplier(t.contract.symbol));
  t.proClient = r.pro_client;
  t.participantStatus = r.giveup_state;
  t.account = FieldText(r.account_number, sizeof r.account_number);
  return t;
}

CarriedPosition CarriedOf(const ldb_opnp_info& r) {
  CarriedPosition p;
  p.token = r.token;
  p.account = FieldText(r.account_number, sizeof r.account_number);
  // The values are matched by position, so their order has to follow the leg's declaration; a swap
  // would compile and silently move quantities between buys and sells.
  p.leg = {r.bought_to_open, r.bought_to_close, r.sold_to_open, r.sold_to_close, r.market_price};
  return p;
}

// An empty value text counts as zero, while one that is no number makes the result false. Reading
// stops at the first bad value, so after false the output is only partly filled and has to be
// discarded.
bool ProCarriedOf(const ldb_opnp_pro_info& r, ProCarriedPosition& out) {
  out = {};
  out.ownerId = FieldText(r.text_4, sizeof r.text_4);
  out.proClient = r.value_18;
  out.boughtQty = r.bought_quantity;
  out.soldQty = r.sold_quantity;
  out.token = r.token;
  const std::string bought = FieldText(r.bought_value, sizeof r.bought_value);
  const std::string sold = FieldText(r.sold_value, sizeof r.sold_value);
  auto read = [](const std::string& text, MoneyUnits& value) {
    value = 0;
    return text.empty() || ParseRupeesText(text.data(), text.size(), value);
  };
  return read(bought, out.boughtValue) && read(sold, out.soldValue);
}

MemberTrade MemberTradeOf(const ldb_order_info& r, CDbContractCatalog& catalog) {
  MemberTrade m;
  m.order = OrderOf(r.instrument_name, r.symbol, r.expiry_date, r.strike_price, r.option_type, r.ca_level);
  // Going through OwnTradeOf also registers the contract with the catalog.
  m.trade = OwnTradeOf(r, catalog);
  return m;
}

// Gives a give-up record the shape of a member trade. It is not registered with the catalog and
// its account stays empty.
MemberTrade GiveUpTradeOf(const ldb_gvup_info& g, CDbContractCatalog& catalog) {
  MemberTrade m;
  m.order = OrderOf(g.instrument_name, g.symbol, g.expiry_date, g.strike_price, g.option_type, 0);
  m.trade.contract = catalog.TextOf(g.instrument_name, g.symbol, g.expiry_date, g.strike_price, g.option_type);
  m.trade.leg = LegOf(g.buy_sell, g.open_close, g.trade_quantity, PriceOf(g.instrument_name, g.trade_price),
                      catalog.Multiplier(m.trade.contract.symbol));
  // 0 is neither the client nor the proprietary code.
  m.trade.proClient = 0;
  m.trade.participantStatus = 'A';
  return m;
}

// ---- The reads ---------------------------------------------------------------------------------

OwnRecords ReadOwnRecords(CKorvexDB& db, CDbContractCatalog& catalog, std::int32_t userId, std::int16_t branchId) {
  // Collects one dealer's fills of the day and the carried positions. The user and branch tests
  // apply to the fills only.
  OwnRecords out;
  std::vector<ldb_order_info> records;
  if (db.GetMultipleOrderTradeStatus(records, kMarketCD) == 0) {  // the lock was refused
    out.busy = true;
    return out;
  }
  for (const ldb_order_info& r : records) {
    if (IsTradeOfDay(r) && r.user_id == userId && r.branch_number == branchId)
      out.trades.push_back(OwnTradeOf(r, catalog));
  }
  std::vector<ldb_opnp_info> carried;
  if (db.GetMultipleOpNpInfo(carried, kMarketCD) == 0) {
    // Discards the trades already gathered: trades without their carried positions would look like
    // a complete but wrong answer.
    out = {};
    out.busy = true;
    return out;
  }
  for (const ldb_opnp_info& p : carried) out.carried.push_back(CarriedOf(p));
  return out;
}

// Reads either member trades or, in the participant view, give-ups; user, branch and member are
// not consulted for the latter. Carried positions are added only when the criteria are cumulative.
MemberRecords ReadMemberRecords(CKorvexDB& db, CDbContractCatalog& catalog, const MemberCriteria& criteria) {
  MemberRecords out;
  if (!criteria.participantView) {
    std::vector<ldb_order_info> records;
    if (db.GetMultipleOrderTradeStatus(records, kMarketCD) == 0) {
      out.busy = true;
      return out;
    }
    for (const ldb_order_info& r : records) {
      if (!IsTradeOfDay(r)) continue;
      // A user or branch of 0 in the criteria means no restriction.
      if (criteria.user != 0 && r.user_id != criteria.user) continue;
      if (criteria.branch != 0 && r.branch_number != criteria.branch) continue;
      if (FieldText(r.broker_id, sizeof r.broker_id) != criteria.memberId) continue;
      out.trades.push_back(MemberTradeOf(r, catalog));
    }
  } else {
    std::vector<ldb_gvup_info> giveUps;
    if (db.GetGvUpInfo(giveUps, kMarketCD) == 0) {
      out.busy = true;
      return out;
    }
    for (const ldb_gvup_info& g : giveUps) {
      // Only give-ups in state 'A' with record flag 'N' count, and only for the chosen
      // participant.
      if (g.giveup_state == 'A' && g.record_flag == 'N' &&
          FieldText(g.participant, sizeof g.participant) == criteria.participant)
        out.trades.push_back(GiveUpTradeOf(g, catalog));
    }
  }
  // The walk needs the list in contract order; the key order of the records
  // already is, but give-ups and member trades of several users may interleave.
  std::stable_sort(out.trades.begin(), out.trades.end(),
                   [](const MemberTrade& a, const MemberTrade& b) { return a.order < b.order; });
  if (criteria.cumulative) {
    std::vector<ldb_opnp_pro_info> carried;
    if (db.GetMultipleProOpNpInfo(carried, kMarketCD) == 0) {
      out = {};
      out.busy = true;
      return out;
    }
    for (const ldb_opnp_pro_info& p : carried) {
      ProCarriedPosition position;
      // One unreadable value drops that position alone; the log entry names its token and the
      // remaining positions are still read.
      if (ProCarriedOf(p, position)) {
        out.carried.push_back(position);
      } else {
        CUtility::WriteAppLog("Net position: a carried position of token " + std::to_string(p.token) +
                              " has a value that is no number; left out");
      }
    }
  }
  return out;
}

// Null without a session, and possibly within one, so callers test the result before use.
CKorvexDB* SessionDatabase() {
  CAppSession* s = GetAppSession();
  return s ? s->m_pDatabase : nullptr;
}

int SymbolDecimals(const std::string& symbol) {
  CAppSession* s = GetAppSession();
  return s ? s->GetUtility().GetPriceDecimals(symbol) : CUtility::kUnknownDecimals;
}

}  // namespace positions
