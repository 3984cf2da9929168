#pragma once
// The dealer's own net position: today's trades merged with the positions
// carried from earlier days into one row per contract, with grand totals.
#include "positions/ContractPosition.h"
#include "positions/NetPositionRow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace positions {

// Which trades count: all, proprietary, all clients, or one client account.
enum class PositionScope : int { All = 0, Proprietary = 1, AllClients = 2, Account = 3, Participant = 4 };

// The texts that name a contract in a row.
struct ContractText {
  std::string symbol;
  std::string instrument;
  std::string expiryText;
  std::string strikeText;
  std::string optionType;
  bool operator==(const ContractText&) const = default;
};

// A row naming the contract, each text cut to its field and terminated.
DSPLYDATA RowFor(const ContractText& contract);

// One own trade, read from its record at the border and carried typed.
struct OwnTrade {
  ContractText contract;
  TradeLeg leg;        // price already converted for bill-priced futures
  int proClient;       // 1 client, 2 proprietary
  char participantStatus;  // 'P', 'R', ...
  std::string account;
};

// One carried position of the position file.
struct CarriedPosition {
  std::int32_t token;
  std::string account;
  CarriedLeg leg;
};

// What the computation asks of the contract database.
class IContractCatalog {
 public:
  virtual ~IContractCatalog() = default;
  // The token of the contract a row names, when the database knows it.
  virtual std::optional<std::int32_t> FindToken(const ContractText& contract) = 0;
  // The texts of a contract by token, when it can be read.
  virtual std::optional<ContractText> ContractByToken(std::int32_t token) = 0;
  // The multiplier of a symbol; 1000 when the symbol is unknown.
  virtual std::int64_t Multiplier(const std::string& symbol) = 0;
};

// Why a computation has no rows to show, when it has none.
enum class EmptyResult { None, DatabaseEmpty, NoTrades, NoProprietary, NoClients, AccountNotFound, NoParticipant };

struct OwnPositionResult {
  std::vector<DSPLYDATA> rows;  // in the order met; the sheet orders them
  std::vector<CContractPosition> positions;  // each row's exact sums, in the order of rows
  GrandTotals totals;
  EmptyResult empty = EmptyResult::None;
};

struct OwnPositionCriteria {
  PositionScope scope = PositionScope::All;
  SideSelector buySide = SideSelector::All;
  std::string account;  // scope Account only
};

// Computes the rows. `trades` are the own trades in the database's key order;
// `carried` every carried position of the market.
OwnPositionResult BuildOwnPosition(const OwnPositionCriteria& criteria, const std::vector<OwnTrade>& trades,
                                   const std::vector<CarriedPosition>& carried, IContractCatalog& catalog);

// Whether a trade counts under the scope (the account for scope Account).
bool ScopeCounts(PositionScope scope, const OwnTrade& trade, const std::string& account);

}  // namespace positions
