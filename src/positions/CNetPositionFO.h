/*
 * Declares two layers: a base whose operations can all be called without effect, and a derived
 * class that overrides each of them and carries the state of one page's inquiry. That state falls
 * into the criteria entered on the page, the computed rows with their sums and totals, and the
 * request, reply and token fields of the host exchange. The operations share these members instead
 * of passing them along, so a change to one member has to be followed through the other
 * operations. The const getters let the page read a few choices without reaching the rest.
 */
#pragma once
// The net position engine: the segment-neutral interface whose operations do
// nothing by default, and the derivatives engine that validates the page's
// criteria, computes the rows locally or asks the host, and drives the page.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/CWnd.h"
#include "positions/ContractPosition.h"
#include "positions/MemberPositionBuild.h"
#include "positions/NetPositionHost.h"
#include "positions/NetPositionRow.h"
#include "positions/OwnPositionBuild.h"

// A forward declaration is enough because this header uses the page through a pointer alone; it
// also keeps the page's own header out of here.
class CNetPosPageFO;

// The engine's operations in their order; the unnamed empty ones are left out.
class CNetPosition {
 public:
  // Virtual, so that deleting a derived engine through a CNetPosition pointer also runs the
  // derived destructor and frees its vectors and strings.
  virtual ~CNetPosition() = default;
  virtual void RequestHostNetPosition() {}
  virtual void ReverseReplyHeader(std::uint8_t*) {}
  virtual void ShowHostNetPosition(const std::uint8_t*, std::size_t) {}
  virtual void SetItemText(UINT, const std::string&) {}
  // The do-nothing operations that give a result answer 1, except ValidateCriteria, which answers
  // 0.
  virtual int Initialise() { return 1; }
  virtual int OnHostReply(WPARAM, LPARAM) { return 1; }
  virtual void Refresh() {}
  virtual void Print() {}
  virtual void Save() {}
  virtual void Close() {}
  virtual void InitControls() {}
  virtual void BuildNetPosition() {}
  virtual void ShowGrandTotals() {}
  virtual void AddDisplayRow() {}
  virtual void SaveToFile() {}
  virtual int LoadSettings() { return 1; }
  virtual int StoreSettings() { return 1; }
  virtual void LoadOrders(WPARAM, LPARAM) {}
  virtual void OnScopeChange(WPARAM, LPARAM) {}
  virtual void OnBuySideChange(WPARAM, LPARAM) {}
  virtual void OnSellSideChange(WPARAM, LPARAM) {}
  virtual int ValidateCriteria() { return 0; }
  virtual void DispatchRefresh() {}
  virtual void FillSelectors() {}
  virtual void FillUserFilters() {}
  virtual int IsAlphaNumericText(const std::string&) { return 1; }
  virtual void BuildProNetPosition() {}
  // The base remembers no tokens, so each one counts as new, even after AppendToken was called
  // with it.
  virtual int IsNewToken(std::int32_t) { return 1; }
  virtual void AppendToken(std::int32_t) {}
  virtual void AddContractLines() {}
  virtual int FormatNetPositionReport(const std::string&) { return 1; }
  virtual void SetReportTitle() {}
  virtual void BrowseUploadFile() {}
  virtual void UploadPositionFile() {}
};

class CNetPositionFO : public CNetPosition {
 public:
  using DSPLYDATA = positions::DSPLYDATA;

  // Explicit, so a page pointer does not turn silently into an engine where one is expected.
  explicit CNetPositionFO(CNetPosPageFO* page);

  void RequestHostNetPosition() override;
  void ReverseReplyHeader(std::uint8_t* record) override;
  void ShowHostNetPosition(const std::uint8_t* reply, std::size_t length) override;
  void SetItemText(UINT id, const std::string& text) override;
  int Initialise() override;
  int OnHostReply(WPARAM wParam, LPARAM lParam) override;
  void Refresh() override;
  void Print() override;
  void Save() override;
  void Close() override;
  void InitControls() override;
  void BuildNetPosition() override;
  void ShowGrandTotals() override;
  void AddDisplayRow() override;
  void SaveToFile() override;
  int LoadSettings() override;
  int StoreSettings() override;
  void LoadOrders(WPARAM wParam, LPARAM lParam) override;
  void OnScopeChange(WPARAM wParam, LPARAM lParam) override;
  void OnBuySideChange(WPARAM wParam, LPARAM lParam) override;
  void OnSellSideChange(WPARAM wParam, LPARAM lParam) override;
  int ValidateCriteria() override;
  void DispatchRefresh() override;
  void FillSelectors() override;
  void FillUserFilters() override;
  int IsAlphaNumericText(const std::string& text) override;
  void BuildProNetPosition() override;
  int IsNewToken(std::int32_t token) override;
  void AppendToken(std::int32_t token) override;
  void AddContractLines() override;
  int FormatNetPositionReport(const std::string& path) override;
  void SetReportTitle() override;
  void BrowseUploadFile() override;
  void UploadPositionFile() override;

  // For the page and the tests.
  bool IsRequestPending() const { return m_bRequestPending != 0; }
  int GetMemberView() const { return m_nMemberView; }
  int GetPeriod() const { return m_nPeriod; }
  int GetScope() const { return m_nScope; }
  // The two folder getters return references, which stay valid as long as the engine lives and
  // follow later changes; GetMessage hands out a copy.
  const std::string& GetSaveFolder() const { return m_strSaveFolder; }
  const std::string& GetUploadFolder() const { return m_strUploadFolder; }
  std::string GetMessage() const { return m_strMessage; }

 private:
  struct HostLines {
    std::string line[3];
  };
  void ShowStatus(const std::string& text);
  void ShowText(unsigned id);
  // With no lines on the page, clears the message and shows text id; true then.
  bool ShowIfNoLines(unsigned id);
  void ShowEmptyResult(positions::EmptyResult empty);
  void OrderAndShowRows();
  void ShowRadiosForChoice();
  void HideRadiosForChoice();
  void ZeroTotalsDisplay();
  void HideTotals();
  bool OwnCriteria() const;
  std::int32_t OwnUser() const;
  // Both fields must be zero: branch 0 with user 7 is not member level, nor is branch 3 with user
  // 0.
  bool MemberLevel() const { return m_nEnteredBranch == 0 && m_nEnteredUser == 0; }
  void ShowValidation(int id);
  void ComputeForManager();
  void ReportBusy();

  // A plain pointer: destroying the engine does not destroy the page.
  CNetPosPageFO* m_pPage;
  // Runs side by side with m_RowSums. Whatever adds, removes or reorders rows in one has to do the
  // same in the other, or a row is paired with another row's sums.
  std::vector<DSPLYDATA> m_Rows;
  std::vector<positions::CContractPosition> m_RowSums;  // each row's exact sums
  // The braces zero the whole request, so a field not yet filled in reads as zero and not as
  // leftover memory.
  positions::NET_POSITION_REQUEST m_Request{};
  int m_bRequestPending = 0;
  std::int16_t m_nEnteredBranch = 0;
  std::int32_t m_nEnteredUser = 0;
  std::int16_t m_bParticipantValidated = 0;
  std::int16_t m_nPeriod = 0;
  std::int16_t m_nScope = 0;
  std::string m_strParticipant;  // blank-padded to 12 once validated
  std::int16_t m_nBuySide = 0;
  std::int16_t m_nReplyCounter = 0;
  int m_nMemberView = 0;
  std::int16_t m_nReplyState = 0;
  std::string m_strMessage;
  int m_bListReady = 0;
  std::int16_t m_nSellSide = 0;
  DSPLYDATA m_Current{};
  positions::CContractPosition m_CurrentSums;
  positions::GrandTotals m_Totals;
  std::vector<std::int32_t> m_Tokens;
  std::vector<HostLines> m_HostLines;
  char m_cFirstReply = 'Y';
  int m_nLastValidation = 0;
  // A string compare counts the blanks: "AB12" is held as "AB12 " and does not equal the unpadded
  // text, so pad the other side first.
  std::string m_strEnteredMember;  // blank-padded to 5
  std::int32_t m_nFirstToken = 0;
  std::int32_t m_nLastToken = 0;
  // Starts at -1 where the other token fields start at 0, so a first token of 0 still differs from
  // it.
  std::int32_t m_nPreviousToken = -1;
  std::int32_t m_nResumeToken = 0;  // the last token of the previous reply
  int m_nViewKind = 1;
  std::string m_strSaveFolder;
  std::string m_strUploadFolder;
};
