#pragma once
// The portfolio monitor's position engine: cumulative positions per contract
// from stored positions, today's trades, give-ups or the host's participant
// pages, valued at the last traded price with costs, implied volatility and
// greeks; and the position and square-off files. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "positions/PortfolioRow.h"

class CKorvexDB;
class CUtility;

namespace positions {

class CPortfolioMonitor {
 public:
  CPortfolioMonitor();

  // The window's operations.
  void BuildPositions(PM_FILTER criteria, PositionMap& map, std::int16_t model, std::int32_t domestic,
                      std::int32_t foreign, const std::string& spotSource, std::int16_t cumulative);
  // -1 error or nothing to show (text set), 0 page taken and the next asked, 1 complete.
  int OnParticipantPositions(const std::uint8_t* message, std::size_t length, std::string& errorText,
                             std::vector<ST_NET_POS_DATA>& rows);
  void RevaluePosition(ST_NET_POS_DATA& row, std::int16_t model, std::int32_t domestic, std::int32_t foreign,
                       const std::string& spotSource);
  double GetSpotPrice(ST_NET_POS_DATA& row, const std::string& spotSource);
  void ImpliedVolAndGreeks(ST_NET_POS_DATA& row, std::int16_t model, double spot, std::int32_t domestic,
                           std::int32_t foreign);
  void PriceAndGreeksFromVol(ST_NET_POS_DATA& row, std::int16_t model, double spot, std::int32_t domestic,
                             std::int32_t foreign);
  void RevalueScenario(ST_NET_POS_DATA& row, std::int16_t rateChoice);
  // 1 written, 0 not created.
  int SavePositions(const std::string& path);
  // 0 uploaded; -1 unreadable; -2 no lines; -3 no result file; -4 bad lines; -5 database; -6 extension.
  int UploadPositions(const std::string& path);
  // 0 written; 1 not created; 2 nothing open; 3 no rows.
  int WriteSquareOff(const std::vector<ST_NET_POS_DATA>& rows, const std::string& path, const PM_FILTER& filter,
                     std::int16_t orderType);

  // Steps, public for the window and the tests.
  int LoadCumulativePositions(const PM_FILTER& criteria, PositionMap& map);
  void FilterCumulativePositions(const PM_FILTER& criteria, std::vector<ldb_netpos_info>& records);
  void MergeCumulativePositions(std::vector<ldb_netpos_info>& records, PositionMap& map);
  int LoadTodaysTrades(const PM_FILTER& criteria, PositionMap& map);
  void AddParticipantGiveUps(const PM_FILTER& criteria, std::vector<ldb_order_info>& trades);
  static void GiveUpToTrade(ldb_order_info& trade, const ldb_gvup_info& giveUp);
  void MergeTrades(std::vector<ldb_order_info>& trades, PositionMap& map);
  void ValuePosition(ST_NET_POS_DATA& row, std::int16_t model, std::int32_t domestic, std::int32_t foreign,
                     const std::string& spotSource);
  static void ComputeNet(ST_NET_POS_DATA& row);
  static void ComputeMarkToMarket(ST_NET_POS_DATA& row, std::int64_t multiplier);
  void ComputeGreeks(ST_NET_POS_DATA& row, std::int16_t model, std::int32_t domestic, std::int32_t foreign,
                     const std::string& spotSource);
  // The row's contract tokens and last traded price (the reference price when
  // it has not traded); no tokens when the contract is unknown.
  void FindRowContract(ST_NET_POS_DATA& row);
  // 0 when found.
  int LookupContract(const std::string& instType, const std::string& symbol, const std::string& expiry,
                     const std::string& optType, const std::string& strike, ldb_security_info& out);
  double GetLastTradedPrice(std::int32_t token);
  double GetAssetSpot(std::int32_t assetToken);
  void LoadForeignRate(std::int32_t assetToken);
  static void ResetPosition(ST_NET_POS_DATA& row);
  void RequestParticipantPositions(const PM_FILTER& criteria);

  // Files.
  int ParsePositionLine(std::vector<std::string>& fields, ldb_netpos_info& record, int& code);
  void BuildCumulativeFromTrades(const std::vector<ldb_order_info>& trades,
                                 std::map<std::string, ldb_netpos_info>& map);
  bool ContractExists(const ldb_netpos_info& record);
  void LoadContractTrades(const ST_NET_POS_DATA& row, std::vector<ldb_order_info>& trades);
  static void FilterTrades(const PM_FILTER& filter, std::vector<ldb_order_info>& trades);
  void FormatContractTexts(ST_NET_POS_DATA& row, const ldb_netpos_info& group);
  // One 233-byte line; empty when a text does not fit its field.
  static std::string FormatSquareOffLine(const ST_NET_POS_DATA& row, const ldb_netpos_info& group,
                                         std::int16_t orderType);

  std::int32_t m_nLastToken = 0;
  ldb_transaction_cost_inst m_TxnCost{};
  std::int32_t m_nForeignRate = 0;
  std::int32_t m_nReceived = 0;
  PM_FILTER m_Filter{};

 private:
  void ReadTransactionCost(const std::string& instrument);
  // The map's row of the record's contract, added with the contract's texts
  // when new; reads the instrument's transaction cost first.
  template <typename Record>
  ST_NET_POS_DATA& ContractRow(const Record& record, PositionMap& map);
  double Rate(std::int16_t proClient, bool buy) const;
  std::string DateText(std::int32_t exchTime) const;
  int InstrumentId(const std::string& instrument) const;
};

// The multiplier of a symbol's contracts; 1000 when the symbol is unknown.
std::int64_t PortfolioMultiplier(const std::string& symbol);
// Sets a row's money doubles from its exact sums.
void SetRowMoney(ST_NET_POS_DATA& row, std::int64_t multiplier);

}  // namespace positions
