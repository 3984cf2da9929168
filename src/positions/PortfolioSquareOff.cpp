// The square-off file: one market order line of fixed layout for each group
// of today's trades of the checked contracts that is still open.
#include <array>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/ContractFields.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/OrderKeys.h"
#include "platform/sys/File.h"
#include "positions/CPortfolioMonitor.h"
#include "positions/PortfolioFilter.h"
#include "positions/PositionReads.h"
#include "runtime/CUtility.h"

namespace positions {

namespace {

// The 26 field widths add up to 206; 25 commas and the closing "\r\n" bring the line to 233. It
// has to change together with the table in FormatSquareOffLine, or WriteSquareOff leaves out every
// group.
constexpr std::size_t kSquareOffLineBytes = 233;

// Copies at most N - 1 characters and zeroes the rest, so the field is always terminated and no
// old bytes stay in the key.
template <std::size_t N>
void PutText(char (&out)[N], const std::string& text) {
  std::memset(out, 0, N);
  std::memcpy(out, text.data(), std::min(N - 1, text.size()));
}

}  // namespace

// Builds the order index key for the row's contract and asks for its fills. With no database the
// list is left as it was. WriteSquareOff passes one list for all rows, so this must not clear it.
void CPortfolioMonitor::LoadContractTrades(const ST_NET_POS_DATA& row, std::vector<ldb_order_info>& trades) {
  CKorvexDB* db = SessionDatabase();
  if (!db) return;
  ORDER_INDEX_G_KEY key{};
  PutText(key.instrument_name, row.InstType.substr(0, 6));
  PutText(key.symbol, row.Symbol.substr(0, 10));
  PutText(key.series, "XX");
  key.expiry_date =
      CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(nullptr, row.Expiry.c_str(), nullptr, nullptr));
  // Options carry strike and type in the key; other instruments use -1 and "XX", and a key with
  // anything else would name a different contract.
  if (InstrumentId(row.InstType) > kOptionIdsAbove) {
    std::string strike = row.Strike;
    CUtility::ToImpliedDecimalText(strike);
    key.strike_price = static_cast<std::int32_t>(std::atol(strike.c_str()));
    PutText(key.option_type, row.OptType.substr(0, 2));
  } else {
    key.strike_price = -1;
    PutText(key.option_type, "XX");
  }
  // The trades carry their contract's corporate-action level in the key.
  CONTRACT_DESC desc{};
  contract::CopyFields(desc, key);
  desc.ca_level = 99;
  ldb_security_info contract{};
  // The level is taken only if the lookup succeeds and the record found is the same contract;
  // otherwise the key keeps the 0 it was initialised with.
  if (db->GetSecurityStatus(&desc, &contract) == 0 && db->IsSameContract(desc, contract))
    key.ca_level = contract.ca_level;
  key.market_type = 1;
  key.row_kind = rowkind::kFill;
  db->GetContractTrades(&key, trades);
}

// Removes in place the trades the criteria leave out. It has to run before the grouping, because a
// group merges trades and can no longer be split by dealer or account.
void CPortfolioMonitor::FilterTrades(const PM_FILTER& filter, std::vector<ldb_order_info>& trades) {
  const PortfolioFilter criteria(filter);
  std::erase_if(trades, [&](const ldb_order_info& t) {
    return criteria.LeavesOut(t.branch_number, t.user_id, t.pro_client,
                              FieldText(t.account_number, sizeof t.account_number),
                              FieldText(t.participant_code, sizeof t.participant_code));
  });
}

// Fills the row's contract texts from a group's stored fields, in the form the order line prints
// them.
void CPortfolioMonitor::FormatContractTexts(ST_NET_POS_DATA& row, const ldb_netpos_info& group) {
  row.InstType = FieldText(group.instrument_name, sizeof group.instrument_name);
  row.Symbol = FieldText(group.symbol, sizeof group.symbol);
  row.Expiry = DateText(group.expiry_date);
  row.OptType = FieldText(group.option_type, sizeof group.option_type);
  row.Strike.clear();
  if (InstrumentId(row.InstType) > kOptionIdsAbove) {
    CAppSession* s = GetAppSession();
    const int decimals = s ? s->GetUtility().GetPriceDecimals(row.Symbol) : CUtility::kUnknownDecimals;
    char text[64];
    // Stored strikes count 10^-7 rupees: 825000000 with 4 decimals prints as "82.5000".
    std::snprintf(text, sizeof text, "%.*f", decimals, group.strike_price / 10'000'000.0);
    row.Strike = text;
  } else {
    // Without a strike the option type is blanked too, so both columns of the order line are empty
    // for futures.
    row.OptType.clear();
  }
}

// Returns one complete line, or an empty string if a text is wider than its field; the caller
// recognises the failure by the length.
std::string CPortfolioMonitor::FormatSquareOffLine(const ST_NET_POS_DATA& row, const ldb_netpos_info& group,
                                                   std::int16_t orderType) {
  // The file numbers the two kinds the other way round from the stored records: client 1 becomes
  // "2" and proprietary 2 becomes "1". Any other code leaves the field blank, and the account is
  // written for clients only.
  const std::string code = group.pro_client == kClientCode ? "2" : group.pro_client == kProprietaryCode ? "1" : "";
  const std::string account = code == "2" ? FieldText(group.account_number, sizeof group.account_number) : "";
  const std::int32_t quantity = row.NetQty < 0 ? -row.NetQty : row.NetQty;
  struct Field {
    std::size_t width;
    std::string text;
  };
  // The order has to oppose the open position: a net of -50 gives side "1", a buy, with quantity
  // "50", and a net of 50 gives side "2".
  const std::array<Field, 26> fields{{{13, "1"},
                                      {1, "O"},
                                      {1, "U"},
                                      {2, "1"},
                                      {1, "0"},
                                      {2, row.NetQty < 0 ? "1" : "2"},
                                      {6, row.InstType},
                                      {10, row.Symbol},
                                      {10, row.Expiry},
                                      {12, row.Strike},
                                      {2, row.OptType},
                                      {2, orderType == 1 ? "5" : "1"},
                                      {11, ""},
                                      {2, ""},
                                      {9, ""},
                                      {13, "MKT"},
                                      {13, ""},
                                      {9, std::to_string(quantity)},
                                      {9, ""},
                                      {12, FieldText(group.participant, sizeof group.participant)},
                                      {2, code},
                                      {10, account},
                                      {24, ""},
                                      {2, "0"},
                                      {16, ""},
                                      {12, ""}}};
  std::string line;
  line.reserve(kSquareOffLineBytes);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    if (f.text.size() > f.width) return {};
    line += f.text;
    line.append(f.width - f.text.size(), ' ');
    line += i + 1 < fields.size() ? "," : "\r\n";
  }
  return line;
}

// Returns 3 for no rows, 1 if the file cannot be opened, 2 if no line was written and 0 if at
// least one was. The file is opened before the groups are examined, so a result of 2 still leaves
// an empty file behind.
int CPortfolioMonitor::WriteSquareOff(const std::vector<ST_NET_POS_DATA>& rows, const std::string& path,
                                      const PM_FILTER& filter, std::int16_t orderType) {
  if (rows.empty()) return 3;
  std::vector<ldb_order_info> trades;
  for (const ST_NET_POS_DATA& row : rows) LoadContractTrades(row, trades);
  FilterTrades(filter, trades);
  std::map<std::string, ldb_netpos_info> groups;
  BuildCumulativeFromTrades(trades, groups);
  // Binary mode keeps the "\r\n" of each line as it is, and so the fixed length.
  platform::CrtFilePtr file(platform::FOpen(path, "wb"));
  if (!file) return 1;
  bool wrote = false;
  for (const auto& [key, group] : groups) {
    ST_NET_POS_DATA row;
    ResetPosition(row);
    FormatContractTexts(row, group);
    row.BuyQty = group.buy_qty;
    row.SellQty = group.sell_qty;
    ComputeNet(row);
    // A group whose buys and sells cancel out has nothing to close.
    if (row.NetQty == 0) continue;
    const std::string line = FormatSquareOffLine(row, group, orderType);
    if (line.size() != kSquareOffLineBytes) {
      // A text wider than its field would shift every later field of the
      // order line; the group is left out rather than sent malformed.
      CUtility::WriteAppLog("Square-off file: " + key + " left out, a text does not fit its field");
      continue;
    }
    if (platform::FWrite(line.data(), 1, line.size(), file.get()) == line.size()) wrote = true;
  }
  return wrote ? 0 : 2;
}

}  // namespace positions
