#pragma once
// The scenario builder's two small dialogs: the contract to add to it, and
// the quantities, prices, volatility and days of a scenario row to try.
#include <cstdint>
#include <string>

#include "platform/framework/CDialog.h"
#include "positions/PortfolioRow.h"
#include "ui/CGEdit.h"

class CPortfolioMonitorAddContSB : public CDialog {
 public:
  enum { IDD = 229 };
  enum : UINT { kSymbol = 1040, kExpiry = 1042, kStrike = 1043, kOptionType = 1044, kInstrument = 1047, kAdd = 1237 };
  explicit CPortfolioMonitorAddContSB(CWnd* parent = nullptr);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void Add();

  std::int32_t m_nToken = 0;
  std::string m_strInstType, m_strSymbol, m_strStrike, m_strOptType, m_strExpiry;

 private:
  void ApplyFieldStates(bool fillOptionTypes);
  std::string Text(UINT id) const;
  CGEdit m_Expiry;
  CGEdit m_Strike;
  CGEdit m_Symbol;
};

class CPortfolioMonitorInputDlg : public CDialog {
 public:
  enum { IDD = 227 };
  enum : UINT {
    kDefault = 1035, kMessage = 1105, kBuyQty = 1213, kBuyAvg = 1214, kSellQty = 1215, kSellAvg = 1216,
    kImpliedVol = 1217, kDays = 1218, kLtp = 1219,
  };
  // The four coordinates are the scenario list's place on the screen; unused.
  CPortfolioMonitorInputDlg(const positions::ST_NET_POS_DATA& row, int left, int top, int right, int bottom,
                            CWnd* parent = nullptr);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void Validate();

  positions::ST_NET_POS_DATA m_Input;
  positions::ST_NET_POS_DATA m_Result;

 private:
  std::string Text(UINT id) const;
  CGEdit m_Edits[7];
};
