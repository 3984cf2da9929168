/*
 * Walks a contract-ordered trade list once, summing each contract's trades and, in the cumulative
 * period, its carried positions, and makes one result line per contract with quantity.
 * BuildMemberPosition first gives carried contracts without a trade a zero-quantity entry, then
 * calls Count for each trade and Close at each change of contract. Finish decides from the
 * counters kept on the way whether the result is reported as empty, so it comes last. Trades of
 * one contract have to be adjacent: a contract that came back later would be closed twice and get
 * its carried quantities twice.
 */
#include "positions/MemberPositionBuild.h"

#include <iterator>
#include <list>
#include <string>

#include "runtime/CUtility.h"

namespace positions {

namespace {

// Filters carried positions by their client or proprietary mark. The other scopes take both kinds,
// since the constructor has already cut the list to one owner.
bool ScopeAdmits(PositionScope scope, int proClient) {
  switch (scope) {
    case PositionScope::Proprietary:
      return proClient == 2;
    case PositionScope::AllClients:
      return proClient == 1;
    default:
      return true;
  }
}

// Holds the state of one run. Criteria and catalog are kept by reference, so they have to outlive
// it.
class Computation {
 public:
  Computation(const MemberPositionCriteria& criteria, const std::vector<ProCarriedPosition>& carried,
              IMemberCatalog& catalog)
      : m_criteria(criteria), m_catalog(catalog) {
    // Only the entered owner's carried positions belong to this view.
    for (const ProCarriedPosition& p : carried) {
      if (p.ownerId == criteria.ownerId) m_owned.push_back(p);
    }
  }

  // Gives every carried contract without a trade its place in the list.
  void AddPlaceholders(std::list<MemberTrade>& list) {
    for (const ProCarriedPosition& p : m_owned) {
      const auto order = m_catalog.OrderByToken(p.token);
      const auto text = m_catalog.ContractByToken(p.token);
      if (!order || !text) {
        // One unreadable contract does not cost the others their lines.
        CUtility::WriteAppLog("Net position: contract of token " + std::to_string(p.token) +
                              " cannot be read; its carried position has no placeholder");
        continue;
      }
      // Finds the first entry not below the carried contract, which needs a sorted list and keeps
      // it sorted. An equal entry means the contract already has its place, so a client and a
      // proprietary position of one token add a single placeholder.
      auto at = list.begin();
      while (at != list.end() && at->order < *order) ++at;
      if (at != list.end() && at->order == *order) continue;
      AddContractPlaceholder(list, at, *order, *text);
    }
  }

  // Participant trades count without a scope test. Scope All leaves m_scopeCount alone here,
  // because Finish judges that scope by m_counted.
  void Count(const OwnTrade& trade) {
    if (m_criteria.scope == PositionScope::Participant) {
      ++m_scopeCount;
    } else if (!ScopeCounts(m_criteria.scope, trade, "")) {
      return;
    } else if (m_criteria.scope != PositionScope::All) {
      ++m_scopeCount;
    }
    m_counted = true;
    m_position.AddTrade(trade.leg, SideSelector::All);
  }

  void Close(const ContractText& contract) {
    if (m_criteria.cumulative) {
      // Carried positions are keyed by token, trades by contract text. Without a token the
      // contract is still committed, with its trades alone.
      if (const auto token = m_catalog.FindToken(contract)) {
        for (const ProCarriedPosition& p : m_owned) {
          if (p.token != *token || !ScopeAdmits(m_criteria.scope, p.proClient)) continue;
          // A carried position counts for the scope like a trade, so that a
          // contract carried alone is not reported as an empty result.
          m_counted = true;
          ++m_scopeCount;
          AddCarried(p);
        }
      }
    }
    Commit(contract);
  }

  // The carried positions alone, when the list has no trade.
  void AllPositionsPass() {
    // Reached only when no placeholder could be made, so the positions here lack a list order or a
    // contract text. Positions of one token have to be adjacent to share a line.
    std::optional<std::int32_t> current;
    ContractText text;
    for (const ProCarriedPosition& p : m_owned) {
      if (!ScopeAdmits(m_criteria.scope, p.proClient)) continue;
      // The finished contract is committed before text changes; otherwise its quantities would go
      // out under the next contract's name.
      if (current && *current != p.token) Commit(text);
      if (!current || *current != p.token) {
        current = p.token;
        if (const auto found = m_catalog.ContractByToken(p.token)) text = *found;
      }
      m_counted = true;
      ++m_scopeCount;
      AddCarried(p);
    }
    if (current) Commit(text);
  }

  // Moves the result out, so it can run only once. Scope All is also empty when trades were
  // counted but left no line; the narrower scopes look at m_scopeCount alone.
  MemberPositionResult Finish() {
    const bool empty = m_result.lines.empty();
    switch (m_criteria.scope) {
      case PositionScope::All:
        if (!m_counted || empty) m_result.empty = EmptyResult::DatabaseEmpty;
        break;
      case PositionScope::Proprietary:
        if (m_scopeCount == 0) m_result.empty = EmptyResult::NoProprietary;
        break;
      case PositionScope::AllClients:
        if (m_scopeCount == 0) m_result.empty = EmptyResult::NoClients;
        break;
      case PositionScope::Participant:
        if (m_scopeCount == 0) m_result.empty = EmptyResult::NoParticipant;
        break;
      case PositionScope::Account:
        break;
    }
    return std::move(m_result);
  }

 private:
  void AddCarried(const ProCarriedPosition& p) {
    m_position.AddAmounts(p.boughtQty, p.soldQty, p.boughtValue, p.soldValue);
  }

  void Commit(const ContractText& contract) {
    // Tests both sides, not the net: 50 bought and 50 sold still make a line, while a placeholder
    // that received nothing is dropped. Clearing in either case starts the next contract from
    // zero.
    if (m_position.HasQuantity()) m_result.lines.push_back({contract, m_position});
    m_position.Clear();
  }

  const MemberPositionCriteria& m_criteria;
  IMemberCatalog& m_catalog;
  std::vector<ProCarriedPosition> m_owned;
  CContractPosition m_position;
  MemberPositionResult m_result;
  bool m_counted = false;
  int m_scopeCount = 0;
};

}  // namespace

void AddContractPlaceholder(std::list<MemberTrade>& list, std::list<MemberTrade>::iterator at,
                            const ContractOrder& order, const ContractText& text) {
  MemberTrade m;
  m.order = order;
  m.trade.contract = text;
  // Quantity 0 adds nothing to the sums; the entry exists so that Close runs for this contract.
  m.trade.leg = {TradeSide::Buy, 'O', 0, 0, kDefaultMultiplier};
  m.trade.proClient = 0;
  m.trade.participantStatus = 'P';
  list.insert(at, m);
}

MemberPositionResult BuildMemberPosition(const MemberPositionCriteria& criteria, const std::vector<MemberTrade>& trades,
                                         const std::vector<ProCarriedPosition>& carried, IMemberCatalog& catalog) {
  Computation run(criteria, carried, catalog);
  std::list<MemberTrade> list(trades.begin(), trades.end());
  if (criteria.cumulative) run.AddPlaceholders(list);
  if (list.empty()) {
    if (criteria.cumulative) run.AllPositionsPass();
    return run.Finish();
  }
  // Points into the list's own nodes, so the list must not change during the loop.
  const ContractText* current = nullptr;
  for (const MemberTrade& m : list) {
    if (current && !(m.trade.contract == *current)) run.Close(*current);
    run.Count(m.trade);
    current = &m.trade.contract;
  }
  // The loop closes a contract only when the next one begins, so the last is closed here. The list
  // is not empty at this point, so current is set.
  run.Close(*current);
  return run.Finish();
}

}  // namespace positions
