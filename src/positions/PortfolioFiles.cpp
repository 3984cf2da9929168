// The portfolio monitor's position files: the day's positions saved as
// comma-separated lines and such a file uploaded in place of every stored
// cumulative position, with a result file that marks each line.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/InquirySessionValues.h"
#include "localdb/CKorvexDB.h"
#include "platform/sys/File.h"
#include "platform/framework/CWnd.h"
#include "platform/window/MessageBox.h"
#include "positions/CPortfolioMonitor.h"
#include "positions/PositionReads.h"
#include "runtime/CUtility.h"
#include "runtime/SplitFields.h"

namespace positions {

namespace {

// Both the saved and the uploaded line have this many comma-separated columns; the upload's result
// file adds one more for the error mark.
constexpr std::size_t kLineFields = 14;
// A client line that still carries this word as its account is refused.
constexpr const char* kAccountPlaceholder = "ACCOUNT";

// The numbers reach the user as "Err#2201" in the result file. Checks run in column order and stop
// at the first failure, so a line shows one code even when several columns are wrong.
enum LineError : int {
  kTooManyFields = 2200,
  kBadContract = 2201,
  kBadBuyQty = 2202,
  kBadBuyValue = 2203,
  kBadSellQty = 2204,
  kBadSellValue = 2205,
  kBadUser = 2206,
  kBadBranch = 2207,
  kBadProClient = 2208,
  kBadAccount = 2209,
  kBadParticipant = 2210,
};

CAppSession* Session() { return GetAppSession(); }
// Copies at most `keep` characters and never more than the array holds beside its terminator.
// Clearing the whole array first leaves no old bytes behind a shorter text.
template <std::size_t N>
void CopyWithin(char (&out)[N], const std::string& text, std::size_t keep) {
  std::memset(out, 0, N);
  std::memcpy(out, text.data(), std::min({N - 1, keep, text.size()}));
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Empty text passes, so callers test for it first. The character is taken as unsigned because
// isalnum is undefined for negative values; Upper casts for the same reason.
bool AllAlnum(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

struct SessionIds {
  std::int32_t user = 0;
  std::int32_t branch = 0;
  std::string member;
};

// Without a session the ids stay 0 and the member empty. An upload then refuses every line that
// gets as far as the user column, since a user below 1 is not accepted.
SessionIds Ids() {
  SessionIds ids;
  if (CAppSession* s = Session()) {
    const CMarketSession& cd = s->GetMarketSession(kMarketCD);
    ids.user = cd.m_UserId;
    ids.branch = InquirySessionValues::BranchId(cd);
    ids.member = FieldText(cd.m_MemberId, 5);
  }
  return ids;
}

// Gives 0 for an empty name, a missing database or a failed read. Callers compare the id with
// kOptionIdsAbove to tell options from other instruments.
int InstrumentIdOf(const std::string& instrument) {
  CKorvexDB* db = SessionDatabase();
  ldb_instrument_info info{};
  if (!db || instrument.empty() || db->GetInstrumentInfo(instrument.c_str(), &info) != 0) return 0;
  return info.instrument_id;
}

std::string DateTextOf(std::int32_t t) {
  char text[16] = {};
  if (CAppSession* s = Session()) s->GetUtility().ExchTimeToDateText(t, text);
  return text;
}

std::string GroupKey(const char* instrument, const char* symbol, std::int32_t expiry, std::int32_t strike,
                     const char* option, std::int16_t proClient, const char* account, const char* participant) {
  // The key decides which trades share a row. User and branch are not part of it, so trades of
  // different users on the same contract and account add up together. A trade joins a stored
  // position only if this text equals the key the database gave that row, so the order and widths
  // must not change on one side alone.
  return FieldText(instrument, 7) + FieldText(symbol, 11) + DateTextOf(expiry) + std::to_string(strike) +
         FieldText(option, 3) + std::to_string(proClient) + FieldText(account, 11) + FieldText(participant, 13);
}

// An integer text of at most `digits` digits read into `value`.
bool ReadInteger(const std::string& text, int digits, std::int32_t& value) {
  // The digit limit alone does not bound the value: 9999999999 has ten digits but exceeds 32 bits.
  // Both calls must therefore report success.
  return CUtility::IsValidIntegerText(text.c_str(), digits) == 1 && CUtility::ParseLong(text.c_str(), value) == 1;
}

bool ReadValue(const std::string& text, int decimals, double& value) {
  return CUtility::IsValidNumberText(text.c_str(), 7, decimals) == 1 && CUtility::ParseDouble(text.c_str(), value) == 1;
}

}  // namespace

// ---- Save ----------------------------------------------------------------------------------------

void CPortfolioMonitor::BuildCumulativeFromTrades(const std::vector<ldb_order_info>& trades,
                                                  std::map<std::string, ldb_netpos_info>& map) {
  // Adds to whatever the map already holds, so stored positions and trades end in the same rows.
  for (const ldb_order_info& t : trades) {
    const std::string key = GroupKey(t.instrument_name, t.symbol, t.expiry_date, t.strike_price, t.option_type,
                                     t.pro_client, t.account_number, t.participant_code);
    const std::string symbol = FieldText(t.symbol, sizeof t.symbol);
    // Quantity times price times multiplier, in lakhs, with the price stored in units of
    // 1/10,000,000. For 50 at a stored 1,000,000,000 (100.00) and a multiplier of 1000: 50 x 100 x
    // 1000 / 100,000 = 50 lakhs.
    const double lakhs = static_cast<double>(t.fill_quantity) * (t.fill_price / 10'000'000.0) *
                         static_cast<double>(PortfolioMultiplier(symbol)) / 100'000.0;
    // Any code other than 1 is added to the sell side.
    const bool buy = t.buy_sell == 1;
    auto at = map.find(key);
    if (at == map.end()) {
      ldb_netpos_info r;
      // The sums below use +=, so a new row has to start from zero. Its user and branch are those
      // of the first trade that made it.
      std::memset(&r, 0, sizeof r);
      CopyWithin(r.instrument_name, FieldText(t.instrument_name, sizeof t.instrument_name), 6);
      CopyWithin(r.symbol, symbol, 11);
      CopyWithin(r.option_type, FieldText(t.option_type, sizeof t.option_type), 2);
      r.expiry_date = t.expiry_date;
      r.strike_price = t.strike_price;
      r.user_id = t.user_id;
      r.branch_id = t.branch_number;
      r.pro_client = t.pro_client;
      CopyWithin(r.account_number, FieldText(t.account_number, sizeof t.account_number), 10);
      CopyWithin(r.participant, FieldText(t.participant_code, sizeof t.participant_code), 12);
      at = map.emplace(key, r).first;
    }
    // A reference into the map, so the additions change the stored row and not a copy.
    ldb_netpos_info& r = at->second;
    if (buy) {
      r.buy_qty += t.fill_quantity;
      r.buy_value += lakhs;
    } else {
      r.sell_qty += t.fill_quantity;
      r.sell_value += lakhs;
    }
  }
}

int CPortfolioMonitor::SavePositions(const std::string& path) {
  // Opening for writing empties an existing file before any position is read. Without a database
  // the file stays empty and the save still returns 1.
  platform::CrtFilePtr file(platform::FOpen(path, "w"));
  if (!file) return 0;
  std::vector<ldb_order_info> trades;
  std::map<std::string, ldb_netpos_info> map;
  if (CKorvexDB* db = SessionDatabase()) {
    db->GetAllTradesData(trades);
    db->GetAllCummulativeNetPositionData(map);
  }
  // Runs after the stored positions were loaded, so that the trades are added on top of them.
  BuildCumulativeFromTrades(trades, map);
  const SessionIds ids = Ids();
  bool written = true;
  for (const auto& [key, r] : map) {
    const std::string instrument = FieldText(r.instrument_name, sizeof r.instrument_name);
    const std::string symbol = FieldText(r.symbol, sizeof r.symbol);
    const bool option = InstrumentIdOf(instrument) > kOptionIdsAbove;
    // Contracts that are not options are written with strike -1, the value an upload gives them
    // too. An option stored as 741,234,000 becomes 74.1234.
    const double strike = option ? r.strike_price / 10'000'000.0 : -1.0;
    char strikeText[64];
    std::snprintf(strikeText, sizeof strikeText, "%3.*f", SymbolDecimals(symbol), strike);
    // The print stands before `written` in the condition, so later lines are still attempted after
    // one has failed. User and branch come from the session and not from the row, which matches
    // what ParsePositionLine demands of an uploaded line.
    written = platform::FPrintf(file.get(), "%s,%s,%s,%s,%s,%ld,%.4lf,%ld,%.4lf,%d,%d,%3s,%s,%s\n",
                                instrument.c_str(), symbol.c_str(), DateTextOf(r.expiry_date).c_str(), strikeText,
                                FieldText(r.option_type, sizeof r.option_type).c_str(), static_cast<long>(r.buy_qty),
                                r.buy_value, static_cast<long>(r.sell_qty), r.sell_value, ids.user, ids.branch,
                                r.pro_client == kClientCode ? "CLI" : "PRO",
                                FieldText(r.account_number, sizeof r.account_number).c_str(),
                                FieldText(r.participant, sizeof r.participant).c_str()) >= 0 &&
              written;
  }
  // Buffered text may fail only when the file is closed, so the close counts towards success.
  // release() gives up ownership first, which keeps the smart pointer from closing the file twice.
  return platform::FClose(file.release()) == 0 && written ? 1 : 0;
}

// ---- Upload --------------------------------------------------------------------------------------

bool CPortfolioMonitor::ContractExists(const ldb_netpos_info& record) {
  CKorvexDB* db = SessionDatabase();
  if (!db) return false;
  // Starts zeroed, and each copy leaves the last byte alone, so the texts stay terminated. The
  // strike goes in as an exact integer; one unit off names another contract.
  CONTRACT_DESC key{};
  std::memcpy(key.instrument_name, record.instrument_name, sizeof key.instrument_name - 1);
  std::memcpy(key.symbol, record.symbol, sizeof key.symbol - 1);
  std::memcpy(key.series, "XX", 2);
  key.expiry_date = record.expiry_date;
  key.strike_price = record.strike_price;
  std::memcpy(key.option_type, record.option_type, sizeof key.option_type - 1);
  key.ca_level = 99;
  ldb_security_info found{};
  return db->LDBReadContract(key, &found) == 0;
}

// Returns 1 for a good line, or 0 with the reason in `code`. It also changes `fields`, which the
// caller writes to the result file: they are brought to 14 columns and trimmed from the sixth on.
// A line with too many columns is left untouched and echoed as it came.
int CPortfolioMonitor::ParsePositionLine(std::vector<std::string>& fields, ldb_netpos_info& record, int& code) {
  if (fields.size() > kLineFields) {
    code = kTooManyFields;
    return 0;
  }
  // Missing columns become empty strings and are judged by the same checks. A line that lacks just
  // the last column fails as kBadParticipant.
  fields.resize(kLineFields);
  auto fail = [&code](int c) {
    code = c;
    return 0;
  };
  // Columns 1-5 as they stand.
  const std::string instrument = fields[0].substr(0, 7);
  // The text was cut to 7 characters, not 6, so that a name too long for the field is seen here
  // and refused instead of being shortened to a different instrument.
  if (instrument.size() > 6) return fail(kBadContract);
  CopyWithin(record.instrument_name, instrument, 6);
  const std::string symbol = fields[1].substr(0, 11);
  CopyWithin(record.symbol, symbol, 11);
  const std::string expiry = fields[2].substr(0, 11);
  record.expiry_date =
      CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(nullptr, expiry.c_str(), nullptr, nullptr));
  double strike = 0;
  // Text that is no number, infinity and NaN all become 0, which keeps the rounding below defined.
  if (CUtility::ParseDouble(fields[3].c_str(), strike) != 1 || !std::isfinite(strike)) strike = 0;
  // Rounded, not truncated: 74.1234 x 10^7 in binary lies a hair below its
  // host units, and a saved strike must read back to its own contract.
  const double units = strike * 10'000'000.0;
  // Only options use the column; other instruments get -1 whatever the file says. The limit keeps
  // the result inside 32 bits, which end at 2,147,483,647: a strike of 250 would be 2,500,000,000
  // units and becomes 0.
  record.strike_price = InstrumentIdOf(FieldText(record.instrument_name, sizeof record.instrument_name)) >
                                kOptionIdsAbove
                            ? (std::fabs(units) < 2.1e9 ? static_cast<std::int32_t>(std::llround(units)) : 0)
                            : -1;
  CopyWithin(record.option_type, fields[4].substr(0, 3), 2);
  // One lookup covers the first five columns together, so a wrong symbol, expiry, strike or option
  // type is reported with the same code as a wrong instrument.
  if (!ContractExists(record)) return fail(kBadContract);

  // The saved file pads some columns, and blanks would fail the exact comparisons below.
  for (std::size_t i = 5; i < kLineFields; ++i) fields[i] = Trim(fields[i]);
  int decimals = CUtility::kUnknownDecimals;
  std::int32_t tick = 0;
  // The symbol's decimals are the limit passed to the check of both value columns. Without a
  // session the unknown setting stays in force.
  if (CAppSession* s = Session()) s->GetUtility().GetInstrumentDetails(FieldText(record.symbol, 13), tick, decimals);
  if (!ReadInteger(fields[5], 10, record.buy_qty)) return fail(kBadBuyQty);
  if (!ReadValue(fields[6], decimals, record.buy_value)) return fail(kBadBuyValue);
  if (!ReadInteger(fields[7], 10, record.sell_qty)) return fail(kBadSellQty);
  if (!ReadValue(fields[8], decimals, record.sell_value)) return fail(kBadSellValue);

  const SessionIds ids = Ids();
  std::int32_t user = 0;
  // Compared as text first, so only the session's own id in its plain form passes: for user 12,
  // "012" is refused. The range test then catches an id of 0 from a missing session.
  if (fields[9] != std::to_string(ids.user) || !ReadInteger(fields[9], 5, user) || user < 1 || user > 99999)
    return fail(kBadUser);
  record.user_id = user;
  std::int32_t branch = 0;
  if (fields[10] != std::to_string(ids.branch) || !ReadInteger(fields[10], 3, branch) || branch < 1 || branch > 999)
    return fail(kBadBranch);
  // The range check above limits the branch to 999, so the narrowing loses nothing.
  record.branch_id = static_cast<std::int16_t>(branch);
  const std::string proClient = Upper(fields[11]);
  if (proClient == "PRO")
    record.pro_client = kProprietaryCode;
  else if (proClient == "CLI")
    record.pro_client = kClientCode;
  else
    return fail(kBadProClient);
  const bool pro = record.pro_client == kProprietaryCode;
  const std::string& account = fields[12];
  if (account.empty() || account.size() > 10) return fail(kBadAccount);
  // A proprietary line must carry the member's own code. A client line must not, and its account
  // may hold letters and digits only. The empty test has to come before, because AllAlnum accepts
  // empty text.
  if (pro ? account != ids.member : (account == kAccountPlaceholder || account == ids.member || !AllAlnum(account)))
    return fail(kBadAccount);
  CopyWithin(record.account_number, account, 10);
  const std::string& participant = fields[13];
  if (participant.empty() || participant.size() > 12) return fail(kBadParticipant);
  // A client's participant may be any alphanumeric code, the member's own included, while a
  // proprietary line again needs exactly the member.
  if (pro ? participant != ids.member : !AllAlnum(participant)) return fail(kBadParticipant);
  CopyWithin(record.participant, participant, 12);
  return 1;
}

// Checks the lines and writes the result file first, and touches the stored positions only when
// each line was good. It returns 0 on success; the negative values tell the stage that stopped it,
// such as -4 for a bad line and -5 for the database.
int CPortfolioMonitor::UploadPositions(const std::string& path) {
  std::vector<std::string> lines;
  if (CUtility::ReadFileLines(path, lines) != 1) return -1;
  if (CUtility::HasFileExtension(path, {".txt", ".csv"}) != 1) return -6;
  auto isEmpty = [](const std::string& line) { return line.find_first_not_of("\r\n") == std::string::npos; };
  // Also true for a file with no lines at all. A line of blanks is not empty here and goes on to
  // be parsed and refused.
  if (std::all_of(lines.begin(), lines.end(), isEmpty)) return -2;
  // The extension check has passed, so a dot is expected. "pos.csv" gives "pos.out" in the same
  // folder, and an earlier result there is overwritten.
  const std::size_t dot = path.rfind('.');
  const std::string outPath = path.substr(0, dot) + ".out";
  platform::CrtFilePtr out(platform::FOpen(outPath, "w"));
  if (!out) {
    CAppSession* s = Session();
    const std::string text = "Can not open the out file " + outPath;
    ::MessageBox(s && s->GetMainFrame() ? s->GetMainFrame()->GetSafeHwnd() : nullptr, text.c_str(),
                 "Portfolio Monitor", MB_OK);
    return -3;
  }
  std::vector<ldb_netpos_info> records;
  bool anyBad = false;
  for (std::string line : lines) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Empty lines leave no trace in the result file, so its line numbers can differ from the
    // input's.
    if (line.empty()) continue;
    std::vector<std::string> fields = runtime::SplitFields(line, ',');
    ldb_netpos_info record;
    // Parsing may stop halfway, so the record starts from zero instead of holding undefined bytes.
    std::memset(&record, 0, sizeof record);
    int code = 0;
    const bool good = ParsePositionLine(fields, record, code) == 1;
    anyBad = anyBad || !good;
    // The mark goes into the fifteenth column. A good line gets an empty one and so ends in a
    // comma. A line that had 16 columns keeps its length, and its fifteenth text is replaced by
    // "Err#2200".
    if (fields.size() < kLineFields + 1) fields.resize(kLineFields + 1);
    fields[kLineFields] = good ? "" : "Err#" + std::to_string(code);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
    joined += '\n';
    platform::FPuts(joined.c_str(), out.get());
    if (good) records.push_back(record);
  }
  // Closed before the verdict, so the result file is complete on disk whether the upload goes on
  // or stops.
  platform::FClose(out.release());
  // One bad line rejects the whole upload, but only after all lines were checked, so the user sees
  // every marked line at once. Past this point there is at least one record, since a file of empty
  // lines has already returned -2.
  if (anyBad) return -4;
  CKorvexDB* db = SessionDatabase();
  // One transaction empties and refills the stored positions: a failure keeps the old ones.
  if (!db || db->ReplaceNetPositions(records) != 0) return -5;
  return 0;
}

}  // namespace positions
