#pragma once
// A manager's net position beyond his own trades: a trading member's (or one
// branch's or user's) trades, or a participant's approved give-ups, with the
// positions carried from earlier days in the cumulative period.
#include "positions/ContractPosition.h"
#include "positions/OwnPositionBuild.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace positions {

// The order of contracts in the member trade list.
struct ContractOrder {
  std::string symbol;
  std::string instrument;
  std::int32_t expiry = 0;
  std::int32_t strike = 0;
  std::string optionType;
  std::int16_t contractField = 0;
  auto operator<=>(const ContractOrder&) const = default;
};

// One trade of the member or one approved give-up of the participant.
struct MemberTrade {
  ContractOrder order;
  OwnTrade trade;
};

// One carried position of a member or participant.
struct ProCarriedPosition {
  std::string ownerId;  // trading member id or participant id, blanks cut
  int proClient = 0;    // 1 client, 2 proprietary
  std::int64_t boughtQty = 0;
  std::int64_t soldQty = 0;
  MoneyUnits boughtValue = 0;
  MoneyUnits soldValue = 0;
  std::int32_t token = 0;
};

// What the member computation asks of the contract database beyond the own one.
class IMemberCatalog : public IContractCatalog {
 public:
  // The contract's list order by token, when it can be read.
  virtual std::optional<ContractOrder> OrderByToken(std::int32_t token) = 0;
};

struct MemberPositionCriteria {
  PositionScope scope = PositionScope::All;  // All, Proprietary, AllClients or Participant
  bool participantView = false;
  bool cumulative = false;  // add the carried positions
  std::string ownerId;      // the entered member id, or the participant id
};

// One contract's two lines: bought and sold, and the net (bought - sold).
struct MemberPositionLine {
  ContractText contract;
  CContractPosition position;
};

struct MemberPositionResult {
  std::vector<MemberPositionLine> lines;
  EmptyResult empty = EmptyResult::None;
};

// A contract that has a carried position but no trade today gets a trade of
// quantity 0, put into the member trade list before `at`, so that it has its
// place and its lines in the cumulative period.
void AddContractPlaceholder(std::list<MemberTrade>& list, std::list<MemberTrade>::iterator at,
                            const ContractOrder& order, const ContractText& text);

// `trades` are the member's trades (or the participant's approved give-ups) in
// contract order; `carried` every carried position of the market.
MemberPositionResult BuildMemberPosition(const MemberPositionCriteria& criteria, const std::vector<MemberTrade>& trades,
                                         const std::vector<ProCarriedPosition>& carried, IMemberCatalog& catalog);

}  // namespace positions
