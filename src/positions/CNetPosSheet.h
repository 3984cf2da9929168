#pragma once
// The "Net Position" sheet (window kind 17) and its derivatives page "CD":
// the page owns the engine and hands it every control command; the sheet
// hands it Refresh, Print, Save, Exit and the host's replies.
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/PropertySheet.h"
#include "platform/framework/StdCtrls.h"
#include "positions/CNetPositionFO.h"

class CNetPosPageFO : public CPropertyPage {
 public:
  enum { IDD = 176 };
  enum : UINT {
    kTotalQty = 103, kTotalValue = 104, kTotalNet = 105, kTm = 106, kBranch = 107, kDealer = 108, kList = 109,
    kScope = 110, kBuySide = 111, kSellSide = 112, kUnused = 113, kAccountLabel = 114, kStatus = 115,
    kNetHead = 117, kCumulativeHead = 118, kDayNp = 119, kCumulativeNp = 120, kBranchLabel = 121,
    kParticipant = 122, kParticipantLabel = 123, kDealerLabel = 124, kContractNp = 125, kUploadPath = 1087,
    kBrowse = 1088, kUpload = 1089, kAccount = 1137, kTmLabel = 1153,
    // The column heads, numbered so that they can be set over the columns of the rows' lines.
    kContractHead = 1901, kBuyQtyHead, kBuyValueHead, kBuyAvgHead, kSellQtyHead, kSellValueHead, kSellAvgHead,
  };

  CNetPosPageFO();
  ~CNetPosPageFO() override;
  static void RegisterTemplate();

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

  CNetPositionFO& Engine() { return *m_pEngine; }
  void SetDayChoice(int value) { m_nDayChoice = value; }
  int GetDayChoice() const { return m_nDayChoice; }

  // The engine's hands on the controls.
  std::string ItemText(UINT id) const;
  void SetText(UINT id, const std::string& text);
  void Show(UINT id, bool show);
  void Enable(UINT id, bool enable);
  bool IsShown(UINT id) const;
  bool IsEnabled(UINT id) const;
  bool IsChecked(UINT id) const;
  void Check(UINT id, bool checked);
  void Focus(UINT id);
  void LimitText(UINT id, int characters);
  int Selection(UINT combo) const;
  std::string SelectedText(UINT combo) const;
  void Select(UINT combo, int index);
  void ResetCombo(UINT combo);
  void AddToCombo(UINT combo, const std::string& text);
  void ClearList();
  void AddLine(const std::string& line);
  std::vector<std::string> Lines() const;
  int LineCount() const;
  // The sheet's Refresh, Print, Save and Exit buttons.
  void EnableSheetButtons(bool enable);

 private:
  void AlignHeads();
  std::unique_ptr<CNetPositionFO> m_pEngine;
  int m_nDayChoice = 0;
};

class CNetPosSheet : public CPropertySheet {
 public:
  static constexpr UINT kPrintButton = 127;
  static constexpr UINT kSaveButton = 12321;

  CNetPosSheet(LPCSTR caption, CWnd* parent, UINT firstPage);
  ~CNetPosSheet() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CNetPosPageFO* Page() { return m_pPage.get(); }

 private:
  bool DerivativesInForce() const;
  std::unique_ptr<CNetPosPageFO> m_pPage;
  CButton m_Print;
  bool m_bClosed = false;
};

// Runs the sheet for the net position command; false for any other command.
bool RunNetPositionCommand(UINT command, CWnd* frame);
