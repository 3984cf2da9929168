#pragma once
// The local records the net position computations read, taken from the
// derivatives market's user database once and carried typed; and the
// contract catalog those computations ask, over the common database.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "positions/InstrumentIds.h"
#include "positions/MemberPositionBuild.h"
#include "positions/OwnPositionBuild.h"

class CKorvexDB;
class CUtility;

namespace positions {

// The contract database and the utility's contract details behind the computations.
class CDbContractCatalog : public IMemberCatalog {
 public:
  CDbContractCatalog(CKorvexDB& db, const CUtility& utility) : m_db(db), m_utility(utility) {}

  std::optional<std::int32_t> FindToken(const ContractText& contract) override;
  std::optional<ContractText> ContractByToken(std::int32_t token) override;
  std::int64_t Multiplier(const std::string& symbol) override;
  std::optional<ContractOrder> OrderByToken(std::int32_t token) override;

  // The texts of a contract as a row shows them: the expiry as "DDMMMYYYY" and
  // the strike in rupees with the symbol's price decimals.
  ContractText TextOf(const char* instrument, const char* symbol, std::int32_t expiry, std::int32_t strike,
                      const char* optionType) const;
  // The exact contract fields a trade record carries for its texts, so that
  // the lookup need not rebuild the expiry time from its date text.
  void Remember(const ContractText& text, const char* instrument, const char* symbol, std::int32_t expiry,
                std::int32_t strike, const char* optionType);
  int PriceDecimals(const std::string& symbol) const;
  // The instrument type code of an instrument name; 0 when it is unknown.
  int InstrumentType(const std::string& instrument);

 private:
  CKorvexDB& m_db;
  const CUtility& m_utility;
  std::unordered_map<std::string, CONTRACT_DESC> m_exact;  // by the texts, joined
};

// Whether an order and trade record is a trade of the day: a fill row in a traded state.
bool IsTradeOfDay(const ldb_order_info& record);

// A trade record as the computations count it; bill-priced futures are
// valued at the bill price of their quote.
OwnTrade OwnTradeOf(const ldb_order_info& record, CDbContractCatalog& catalog);
CarriedPosition CarriedOf(const ldb_opnp_info& record);
// False when a value text is no number.
bool ProCarriedOf(const ldb_opnp_pro_info& record, ProCarriedPosition& out);
MemberTrade MemberTradeOf(const ldb_order_info& record, CDbContractCatalog& catalog);
// An approved give-up as the participant's trade.
MemberTrade GiveUpTradeOf(const ldb_gvup_info& record, CDbContractCatalog& catalog);

// A read refused by its lock leaves `busy` set and the lists empty.
struct OwnRecords {
  std::vector<OwnTrade> trades;
  std::vector<CarriedPosition> carried;
  bool busy = false;
};
OwnRecords ReadOwnRecords(CKorvexDB& db, CDbContractCatalog& catalog, std::int32_t userId, std::int16_t branchId);

struct MemberCriteria {
  bool participantView = false;
  std::string memberId;     // blanks cut
  std::int16_t branch = 0;  // 0: every branch
  std::int32_t user = 0;    // 0: every user
  std::string participant;  // blanks cut
  bool cumulative = false;
};
struct MemberRecords {
  std::vector<MemberTrade> trades;  // in contract order
  std::vector<ProCarriedPosition> carried;
  bool busy = false;
};
MemberRecords ReadMemberRecords(CKorvexDB& db, CDbContractCatalog& catalog, const MemberCriteria& criteria);

// A text field up to its first NUL, trailing blanks cut.
std::string FieldText(const char* field, std::size_t size);

// The derivatives market's number in the database's and the utility's calls.
inline constexpr std::int16_t kMarketCD = 1;

// The logged-on session's local database; null while there is none.
CKorvexDB* SessionDatabase();
// The symbol's price decimals by the session's utility (unknown without a session).
int SymbolDecimals(const std::string& symbol);

}  // namespace positions
