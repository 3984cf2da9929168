#pragma once
// The portfolio monitor window (kind 75): the positions of the derivatives
// market valued by the engine, their totals, sorting, the position and
// square-off files, and the scenario builder pane below.
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/CDialog.h"
#include "platform/framework/StdCtrls.h"
#include "positions/CPortfolioMonitor.h"
#include "ui/CGEdit.h"
#include "ui/CKXListCtrl.h"

namespace positions {

// The transaction-charges dialog of the analytics, run modally by "S&et
// Charges"; the program installs it. Until then a stand-in says so.
using TransactionChargesRunner = std::function<void(CWnd* parent)>;
void SetTransactionChargesRunner(TransactionChargesRunner runner);
void RunTransactionCharges(CWnd* parent);

}  // namespace positions

class CPortfolioMonitorDlg : public CDialog {
 public:
  enum { IDD = 226 };
  enum : UINT {
    kExit = 2, kSave = 3, kSquareOff = 4, kShowHide = 5, kAddContracts = 6, kSelectAll = 1087, kDay = 1166,
    kTmCode = 1213, kAccountLabel = 1235, kScenarioGroup = 1236, kSpotFuture = 1242, kModel = 1243,
    kDomestic = 1244, kForeign = 1245, kCumulative = 1246, kToday = 1247, kFutureExpiry = 1248, kUpload = 1249,
    kIoc = 1250, kClearAll = 1251, kRefresh = 1252, kGet = 1253, kBranch = 1254, kUser = 1255, kView = 1256,
    kAccount = 1257, kParticipant = 1258, kSetCharges = 1259, kPositions = 1260, kScenario = 1261,
    kStatus = 1282,
  };
  // The nine totals statics of each list: buy qty, buy val, sell qty, sell
  // val, net qty, net val, mark to market, txn cost, profit/loss.
  static constexpr UINT kPositionTotals[9] = {1263, 1265, 1264, 1262, 1267, 1266, 1268, 1270, 1269};
  static constexpr UINT kScenarioTotals[9] = {1271, 1274, 1273, 1272, 1276, 1275, 1277, 1279, 1278};
  static constexpr int kPaneHeight = 220;  // pixels

  explicit CPortfolioMonitorDlg(CWnd* parent = nullptr);
  ~CPortfolioMonitorDlg() override;
  static void RegisterTemplate();

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The commands, as the buttons run them.
  void Load();
  void ViewChanged();
  void SelectAll();
  void ClearAll();
  void Upload();
  void Save();
  void GenerateSquareOff();
  void ShowHideScenario();
  void AddContract();
  void EditScenarioRow();
  void Close();
  void Sort(bool scenario, int column);

  CKXListCtrl& PositionsList() { return m_List; }
  CKXListCtrl& ScenarioList() { return m_Scenario; }
  std::string ItemText(UINT id) const;
  static bool ScenarioShown();
  // Every view, model and rate as the controls give them now.
  positions::PM_FILTER Criteria() const;
  std::int32_t Rate(UINT id) const;

 private:
  struct RowData {
    COLORREF colour;
    std::int32_t token;
  };
  void MakeColumns(CKXListCtrl& list, bool checks, const char* setting);
  void FreeRows();
  void WriteRow(const positions::ST_NET_POS_DATA& row);
  void WriteCells(CKXListCtrl& list, int item, int first, const positions::ST_NET_POS_DATA& row);
  void MakeTotals(CKXListCtrl& list, const UINT (&ids)[9], int offset, bool emptyWhenNoRows);
  void EnableSquareOff(bool enable);
  void ShowStatus(const std::string& text);
  void ShowForeignRate();
  void CopyToScenario(int item);
  void RemoveFromScenario(int item);
  void ApplyPaneLayout();
  int ScenarioRowOf(std::int32_t token) const;
  bool AskOverwrite(const std::string& inst, const std::string& symbol, const std::string& expiry,
                    const std::string& strike, const std::string& opt);
  bool IsChecked(int item) const;
  void SetChecked(int item, bool checked);
  std::int16_t Model() const;
  std::string SpotSource() const;
  std::int32_t ForeignRateOf(const std::string& symbol) const;
  int InstrumentId(const std::string& instrument) const;
  void OnHostData(WPARAM wParam, LPARAM lParam);

  positions::CPortfolioMonitor m_Engine;
  CKXListCtrl m_List;
  CKXListCtrl m_Scenario;
  CGEdit m_Domestic;
  CGEdit m_Foreign;
  CGEdit m_ParticipantEdit;
  std::string m_strUserFolder;
  bool m_bFilling = false;
};

// Runs the portfolio monitor for its command; false for any other command.
bool RunPortfolioMonitorCommand(UINT command, CWnd* frame);
