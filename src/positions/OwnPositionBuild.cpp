/*
 * Turns a list of trades and a list of carried positions into display rows, one contract at a
 * time. A single running position collects legs until the contract changes, then it is committed
 * as a row and cleared for the next. Traded contracts are closed first, each with its carried
 * positions, and their tokens are remembered so that the later pass over carried positions takes
 * only the rest. The counts kept on the way decide which reason is given for an empty result.
 */
#include "positions/OwnPositionBuild.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace positions {

namespace {

void CopyText(char* out, std::size_t size, const std::string& text) {
  // Keeps one byte for the terminator and zeroes the rest, so an 11-byte field holds at most 10
  // characters. The size must be at least 1, or size - 1 would wrap.
  const std::size_t n = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), n);
  std::memset(out + n, 0, size - n);
}

class Computation {
 public:
  Computation(const OwnPositionCriteria& criteria, IContractCatalog& catalog)
      : m_criteria(criteria), m_catalog(catalog) {}

  void CountTrade(const OwnTrade& trade) {
    if (!ScopeCounts(m_criteria.scope, trade, m_criteria.account)) return;
    // With all sides chosen a trade in scope counts whatever AddTrade returns; with one side
    // chosen only a true result counts. The scope count below rises in both cases.
    if (m_criteria.buySide == SideSelector::All) m_counted = true;
    if (m_position.AddTrade(trade.leg, m_criteria.buySide)) m_counted = true;
    ++m_scopeCount;
  }

  // Adds the carried positions of a traded contract, then commits its row.
  void CloseTradedContract(const ContractText& contract, const std::vector<CarriedPosition>& carried) {
    // Proprietary rows are made from trades alone, so carried positions are left out here and in
    // CarriedPass.
    if (m_criteria.scope != PositionScope::Proprietary) {
      if (const auto token = m_catalog.FindToken(contract)) {
        // The token is noted even when no trade or carried position of this contract was in scope.
        // Without it CarriedPass would add the same carried positions a second time.
        m_traded.insert(*token);
        for (const CarriedPosition& p : carried) {
          if (p.token != *token) continue;
          if (m_criteria.scope == PositionScope::Account) {
            if (p.account != m_criteria.account) continue;
            // A carried position is enough to make the account count as found, even if it has no
            // trade today.
            ++m_scopeCount;
          }
          m_position.AddCarried(p.leg, m_criteria.buySide);
        }
      }
    }
    // Runs even when no token was found, since Commit also empties the running position for the
    // next contract.
    Commit(contract);
  }

  // The carried positions of contracts without trades, one row per token.
  void CarriedPass(const std::vector<CarriedPosition>& carried) {
    if (m_criteria.scope == PositionScope::Proprietary) return;
    std::optional<std::int32_t> current;
    ContractText text;
    // Equal tokens must stand together, because a change of token closes the row. Tokens 5, 5, 9
    // commit 5 on reaching 9, and 9 after the loop.
    for (const CarriedPosition& p : carried) {
      if (m_traded.count(p.token) != 0) continue;
      if (current && *current != p.token) Commit(text);
      if (!current || *current != p.token) {
        current = p.token;
        if (const auto found = m_catalog.ContractByToken(p.token)) text = *found;
      }
      const bool counts = m_criteria.scope != PositionScope::Account || p.account == m_criteria.account;
      // Skipped only after the token change was handled, so another account's entries still end
      // the previous row. A token with nothing in scope is dropped by Commit.
      if (!counts) continue;
      m_position.AddCarried(p.leg, m_criteria.buySide);
      m_counted = true;
      ++m_scopeCount;
    }
    if (current) Commit(text);
  }

  OwnPositionResult Finish(bool anyTrade) {
    m_result.empty = EmptyFor(anyTrade);
    if (m_result.empty == EmptyResult::AccountNotFound) {
      m_result.rows.clear();
      m_result.positions.clear();
    }
    // Moves the result out, so this must be the last call on the object.
    return std::move(m_result);
  }

 private:
  void Commit(const ContractText& contract) {
    // A contract without quantity makes no row. Row and position are pushed together so that the
    // same index means the same contract in both vectors.
    if (m_position.HasQuantity()) {
      DSPLYDATA row = RowFor(contract);
      m_position.FinishInto(row, m_catalog.Multiplier(contract.symbol), false);
      m_result.rows.push_back(row);
      m_result.positions.push_back(m_position);
      m_result.totals.Add(m_position, false);
    }
    m_position.Clear();
  }

  // For all trades, an empty result is split by whether the trade list had any entry. The other
  // scopes go by the number of entries in scope, and an empty account name is not reported as not
  // found.
  EmptyResult EmptyFor(bool anyTrade) const {
    switch (m_criteria.scope) {
      case PositionScope::All:
        if (m_counted) return EmptyResult::None;
        return anyTrade ? EmptyResult::NoTrades : EmptyResult::DatabaseEmpty;
      case PositionScope::Proprietary:
        return m_scopeCount == 0 ? EmptyResult::NoProprietary : EmptyResult::None;
      case PositionScope::AllClients:
        return m_scopeCount == 0 ? EmptyResult::NoClients : EmptyResult::None;
      case PositionScope::Account:
        return m_scopeCount == 0 && !m_criteria.account.empty() ? EmptyResult::AccountNotFound : EmptyResult::None;
      case PositionScope::Participant:
        return EmptyResult::None;
    }
    return EmptyResult::None;
  }

  // Held by reference, so the criteria and the catalog must outlive the computation.
  const OwnPositionCriteria& m_criteria;
  IContractCatalog& m_catalog;
  CContractPosition m_position;
  OwnPositionResult m_result;
  std::set<std::int32_t> m_traded;  // started empty for every computation
  bool m_counted = false;
  int m_scopeCount = 0;
};

}  // namespace

DSPLYDATA RowFor(const ContractText& c) {
  // Starts with all figures at zero; only the texts are filled here.
  DSPLYDATA row{};
  CopyText(row.Symbol, sizeof row.Symbol, c.symbol);
  CopyText(row.Instrument, sizeof row.Instrument, c.instrument);
  CopyText(row.ExpiryText, sizeof row.ExpiryText, c.expiryText);
  CopyText(row.StrikeText, sizeof row.StrikeText, c.strikeText);
  CopyText(row.OptionType, sizeof row.OptionType, c.optionType);
  return row;
}

bool ScopeCounts(PositionScope scope, const OwnTrade& trade, const std::string& account) {
  switch (scope) {
    case PositionScope::All:
    case PositionScope::Participant:
      return true;
    case PositionScope::Proprietary:
      // Status 'R' counts as proprietary whatever proClient says. A trade with proClient 1 and 'R'
      // is therefore proprietary and not a client trade, since both client scopes ask for 'P'.
      return (trade.proClient == 2 && trade.participantStatus == 'P') || trade.participantStatus == 'R';
    case PositionScope::AllClients:
      return trade.participantStatus == 'P' && trade.proClient == 1;
    case PositionScope::Account:
      return trade.participantStatus == 'P' && trade.proClient == 1 && trade.account == account;
  }
  return false;
}

OwnPositionResult BuildOwnPosition(const OwnPositionCriteria& criteria, const std::vector<OwnTrade>& trades,
                                   const std::vector<CarriedPosition>& carried, IContractCatalog& catalog) {
  Computation run(criteria, catalog);
  for (std::size_t i = 0; i < trades.size(); ++i) {
    // Trades of one contract must be adjacent. For A, A, B the row of A is closed before B is
    // counted; counting first would put B's trade into A's row. The last contract has no successor
    // and is closed after the loop.
    if (i > 0 && !(trades[i].contract == trades[i - 1].contract)) {
      run.CloseTradedContract(trades[i - 1].contract, carried);
    }
    run.CountTrade(trades[i]);
  }
  if (!trades.empty()) run.CloseTradedContract(trades.back().contract, carried);
  run.CarriedPass(carried);
  return run.Finish(!trades.empty());
}

}  // namespace positions
