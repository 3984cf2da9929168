/*
 * Runs the net position page: it checks the criteria in the controls, picks a route by user type,
 * and fills the list from the local database or from the host. Initialise, Refresh and the combo
 * handlers call ValidateCriteria before DispatchRefresh, because the dispatch works on the entered
 * member, branch and user that the validation stores. Local results pass through m_Rows and
 * m_RowSums, two vectors matched by index. Host results arrive page by page: each reply adds to
 * m_HostLines and dispatches again until the list has ended, and only then is the list box filled.
 * Print and Save read the finished text back from the controls, so whatever clears or hides a
 * control also changes the report.
 */
#include "positions/CNetPositionFO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/TextIds.h"
#include "orderentry/TextIds.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "platform/sys/StringTable.h"
#include "positions/CNetPosSheet.h"
#include "positions/NetPositionLines.h"
#include "positions/NetPositionReport.h"
#include "positions/PositionReads.h"
#include "positions/PositionUpload.h"
#include "positions/ReportClock.h"
#include "positions/TextIds.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "runtime/SplitFields.h"
#include "ui/UiServices.h"

using namespace positions;
using P = CNetPosPageFO;

namespace {

// The reply error that gets the text kManagerViewRefused; other errors get the text found by
// CUtility::GetReplyErrorText.
constexpr std::int16_t kErrorManagerView = 16567;
constexpr UINT kFilePrint = 57607;  // ID_FILE_PRINT
constexpr int kReportFont = 7;
constexpr int kListFont = 14;
constexpr int kUploadBadExtension = 16;
constexpr const char* kSetting = "NetPosFO";
constexpr const char* kBusy = "Local database is busy. Press Refresh again.";
constexpr const char* kManagerViewRefused = "Branch Manager can not view Net Position of Corporate Manager";

// Values of userType only. memberType is a separate number, so a test such as memberType == 3 has
// nothing to do with kInquiryUser.
enum UserType : int { kDealer = 0, kInquiryUser = 3, kCorporateManager = 4, kBranchManager = 5, kMemberViewer = 6 };

// The values of the derivatives session that decide filters and routes.
struct Session {
  int userType = 0;
  int memberType = 0;
  std::string memberId;
  std::int16_t branch = 0;
  std::int32_t user = 0;
  int secondaryType = 0;
  std::int32_t secondaryUser = 0;
  bool hostPositions = false;
  // In a secondary logon the user's own positions are those of secondaryUser, not of user; see
  // OwnUser and the first branch of DispatchRefresh.
  bool Secondary() const { return secondaryType == 1 || secondaryType == 2; }
};

// Reads the session afresh at each call, so nothing here goes stale. Without a session all values
// stay zero, which reads as a kDealer; the local computations therefore test the session again
// themselves.
Session SessionValues() {
  Session v;
  CAppSession* s = GetAppSession();
  if (!s) return v;
  const CMarketSession& cd = s->GetMarketSession(kMarketCD);
  v.userType = cd.m_UserType;
  v.memberType = cd.m_UserCategory;
  v.memberId = FieldText(cd.m_MemberId, 5);
  v.branch = InquirySessionValues::BranchId(cd);
  v.user = cd.m_UserId;
  v.secondaryType = InquirySessionValues::RemoteInquiryFlag(cd);
  v.secondaryUser = cd.m_LogonUserId;
  v.hostPositions = cd.m_SystemFlag80 != 0;
  return v;
}

std::string Text(unsigned id) {
  const char* t = platform::StringText(id);
  return t ? t : "";
}

std::string Number(long long v) { return std::to_string(v); }

// Gives exactly n characters: a longer text is cut, a shorter one filled with blanks, so "AB" with
// n = 5 becomes "AB" and three blanks.
std::string PadBlanks(std::string text, std::size_t n) {
  if (text.size() > n) text.resize(n);
  return text + std::string(n - text.size(), ' ');
}

// The leading digits of a text as a number; 0 when it starts otherwise.
long LeadingNumber(const std::string& text) {
  // "12A" gives 12, while "A12" and an empty text give 0. The callers pass the branch and user
  // boxes, which InitControls limits to 3 and 5 characters.
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > 2'000'000'000L) break;
  }
  return v;
}

std::int32_t ExpiryTime(const char* text) {
  // OrderAndShowRows compares these numbers instead of the date texts, so that expiries sort by
  // time and not by spelling.
  int16_t parts[3] = {1980, 1, 1};
  return CUtility::DateTimeTextToExchTime(parts, text, nullptr, nullptr);
}

}  // namespace

CNetPositionFO::CNetPositionFO(CNetPosPageFO* page) : m_pPage(page) {
  // Both folders start at the same default; LoadSettings replaces them only when a stored setting
  // exists.
  m_strSaveFolder = m_strUploadFolder = CUtility::GetPath(kMarketCD, 3);
}

// ---- Page helpers ------------------------------------------------------------------------------

void CNetPositionFO::SetItemText(UINT id, const std::string& text) {
  if (m_pPage) m_pPage->SetText(id, text);
}

// Enables the status line first, since the computations disable it when they start. The text is
// also kept in m_strMessage.
void CNetPositionFO::ShowStatus(const std::string& text) {
  m_strMessage = text;
  m_pPage->Enable(P::kStatus, true);
  SetItemText(P::kStatus, text);
}

void CNetPositionFO::ShowText(unsigned id) { ShowStatus(Text(id)); }

// The id is the result of ValidateCriteria, which doubles as the string table id of its message.
// The list is emptied so that lines of earlier criteria do not stand beside the refusal.
void CNetPositionFO::ShowValidation(int id) {
  m_pPage->ClearList();
  ShowText(static_cast<unsigned>(id));
}

// Drops the collected rows as well as the list, because OrderAndShowRows would otherwise add rows
// from before the failed read.
void CNetPositionFO::ReportBusy() {
  m_pPage->ClearList();
  m_Rows.clear();
  m_RowSums.clear();
  ShowStatus(kBusy);
}

// The texts are emptied and not just hidden, because the report reads these three boxes whether or
// not they can be seen.
void CNetPositionFO::HideTotals() {
  for (UINT id : {P::kTotalQty, P::kTotalValue, P::kTotalNet}) {
    m_pPage->Show(id, false);
    SetItemText(id, "");
    m_pPage->Enable(id, false);
  }
}

// Shown while the account scope waits for an account number: zeros in the same layout as real
// totals, two lines for quantity and value and one for the net.
void CNetPositionFO::ZeroTotalsDisplay() {
  m_pPage->Show(P::kTotalQty, true);
  m_pPage->Show(P::kTotalValue, true);
  m_pPage->Show(P::kTotalNet, true);
  m_pPage->Enable(P::kTotalQty, false);
  m_pPage->Enable(P::kTotalValue, false);
  m_pPage->Enable(P::kTotalNet, false);
  SetItemText(P::kTotalQty, "0\r\n0");
  SetItemText(P::kTotalValue, "0.00\r\n0.00");
  SetItemText(P::kTotalNet, "0.00");
}

// The user number that counts as "own" in this logon.
std::int32_t CNetPositionFO::OwnUser() const {
  const Session s = SessionValues();
  return s.Secondary() ? s.secondaryUser : s.user;
}

// Compares the fields stored by ValidateCriteria, not the controls, so it is meaningful only after
// they are set. The entered member is kept blank-padded to five characters, hence FieldText before
// the comparison.
bool CNetPositionFO::OwnCriteria() const {
  const Session s = SessionValues();
  return FieldText(m_strEnteredMember.c_str(), m_strEnteredMember.size()) == s.memberId &&
         m_nEnteredBranch == s.branch && m_nEnteredUser == OwnUser();
}

// ---- Tokens ------------------------------------------------------------------------------------

int CNetPositionFO::IsNewToken(std::int32_t token) {
  return std::find(m_Tokens.begin(), m_Tokens.end(), token) == m_Tokens.end() ? 1 : 0;
}

// Appends without looking for a duplicate; a caller that wants each token once asks IsNewToken
// first.
void CNetPositionFO::AppendToken(std::int32_t token) { m_Tokens.push_back(token); }

// Accepts ASCII letters and digits only. An empty text passes, which lets ValidateCriteria take an
// empty branch or user box as 0.
int CNetPositionFO::IsAlphaNumericText(const std::string& text) {
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) return 0;
  }
  return 1;
}

// Turns the byte order of two 4-byte fields and one 8-byte field in place. The record must hold at
// least 16 bytes, and a second call restores the first state.
void CNetPositionFO::ReverseReplyHeader(std::uint8_t* record) {
  std::reverse(record, record + 4);
  std::reverse(record + 4, record + 8);
  std::reverse(record + 8, record + 16);
}

// ---- Initialisation ----------------------------------------------------------------------------

int CNetPositionFO::Initialise() {
  // Must run in this order: settings, controls, selectors, user filters. FillSelectors empties the
  // scope combo and FillUserFilters may then add entries to it, so swapping the two would lose
  // them.
  LoadSettings();
  InitControls();
  m_Tokens.clear();
  m_nScope = 0;
  FillSelectors();
  FillUserFilters();
  m_HostLines.clear();
  m_strMessage.clear();
  // Selecting is possible only now that the combo has its entries; index 0 matches the m_nScope
  // set above.
  m_pPage->Select(P::kScope, 0);
  m_pPage->Enable(P::kAccount, false);
  m_pPage->Enable(P::kAccountLabel, false);
  m_pPage->Show(P::kAccount, false);
  m_pPage->Show(P::kAccountLabel, false);
  m_pPage->Show(P::kCumulativeHead, false);
  m_pPage->Select(P::kBuySide, 0);
  m_pPage->Select(P::kSellSide, 0);
  m_nBuySide = m_nSellSide = 0;
  const Session s = SessionValues();
  // The inquiry user stops here with everything switched off, before any validation or
  // computation.
  if (s.userType == kInquiryUser) {
    m_pPage->EnableSheetButtons(false);
    m_pPage->Enable(P::kContractNp, false);
    m_pPage->Show(P::kContractNp, false);
    // The upload is refused to the user like everything else.
    m_pPage->Enable(P::kBrowse, false);
    m_pPage->Enable(P::kUpload, false);
    ShowText(kTextNetPosNotForInquiryUser);
    return 1;
  }
  m_pPage->Enable(P::kContractNp, true);
  m_pPage->Show(P::kContractNp, true);
  // Member type 3 has no contract view, so the check box enabled just above is taken away again.
  if (s.memberType == 3) {
    m_pPage->Enable(P::kContractNp, false);
    m_pPage->Show(P::kContractNp, false);
  }
  m_nLastValidation = ValidateCriteria();
  if (m_nLastValidation == 0) DispatchRefresh();
  else ShowValidation(m_nLastValidation);
  return 1;
}

void CNetPositionFO::InitControls() {
  if (ui::CUiServices* services = ui::GetUiServices()) {
    if (CFont* font = services->GetAppFont(kListFont)) {
      for (UINT id : {P::kTm, P::kBranch, P::kDealer, P::kList, P::kTotalQty, P::kTotalValue, P::kTotalNet})
        if (CWnd* c = m_pPage->GetDlgItem(static_cast<int>(id))) c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    }
  }
  // The limits fit the later use: BuildNetPosition takes 10 characters of the account and
  // ValidateCriteria keeps 5 of the member.
  m_pPage->LimitText(P::kAccount, 10);
  m_pPage->LimitText(P::kTm, 5);
  m_pPage->LimitText(P::kBranch, 3);
  m_pPage->LimitText(P::kDealer, 5);
  // The day view is the default: the host request and the local member view read an unchecked
  // kDayNp as cumulative.
  m_pPage->Check(P::kDayNp, true);
  if (SessionValues().memberType == 3) {
    m_pPage->Enable(P::kContractNp, false);
    m_pPage->Show(P::kContractNp, false);
  } else {
    m_pPage->Check(P::kContractNp, false);
    // The enabled state of these radios is more than looks: DispatchRefresh reads it as the mark
    // that the day/cumulative choice has already been offered. Starting them disabled makes the
    // first member-level refresh offer the choice.
    for (UINT id : {P::kDayNp, P::kCumulativeNp}) {
      m_pPage->Enable(id, false);
      m_pPage->Show(id, false);
    }
  }
}

void CNetPositionFO::FillSelectors() {
  const Session s = SessionValues();
  m_pPage->ResetCombo(P::kScope);
  const bool fiveLater = (s.memberType == 3 && (s.userType == 4 || s.userType == 5)) ||
                         (s.memberType == 4 && s.userType == 4);
  if (!fiveLater) {
    // The index of an entry becomes m_nScope and is cast to PositionScope, so the order of the
    // text ids must agree with that enum.
    for (unsigned id = kTextScopeAll; id <= kTextScopeAccount; ++id) m_pPage->AddToCombo(P::kScope, Text(id).substr(0, 12));
  }
  m_pPage->ResetCombo(P::kBuySide);
  m_pPage->ResetCombo(P::kSellSide);
  m_pPage->AddToCombo(P::kBuySide, Text(kTextBuySideAll));
  m_pPage->AddToCombo(P::kSellSide, Text(kTextSellSideAll));
}

void CNetPositionFO::FillUserFilters() {
  const Session s = SessionValues();
  m_pPage->Show(P::kParticipant, false);
  m_pPage->Show(P::kParticipantLabel, false);
  // Adds the longer scope list, which ends with the participant scope, index 4.
  auto addFive = [this] {
    for (unsigned id = kTextScopeAll; id <= kTextScopeParticipant; ++id)
      m_pPage->AddToCombo(P::kScope, Text(id).substr(0, 12));
  };
  // Fills a filter box and decides whether the user may change it; a disabled box ties the inquiry
  // to the session's own value.
  auto set = [this](UINT id, const std::string& text, bool enabled) {
    SetItemText(id, text);
    m_pPage->Enable(id, enabled);
  };
  const std::string user = Number(s.user), branch = Number(s.branch);
  // The first branch that fits decides, so member type 3 and the manager of member type 4 come
  // before the test for a secondary logon. Further down the freedom depends on the user type: a
  // dealer can change nothing, a branch manager only the user, a corporate manager both branch and
  // user.
  if (s.memberType == 3) {
    set(P::kTm, "", true);
    for (UINT id : {P::kBranch, P::kDealer, P::kBranchLabel, P::kDealerLabel}) {
      SetItemText(id == P::kBranch || id == P::kDealer ? id : 0, "");
      m_pPage->Enable(id, false);
      m_pPage->Show(id, false);
    }
    SetItemText(P::kBranch, "");
    SetItemText(P::kDealer, "");
    if (s.userType == 4) addFive();
  } else if (s.memberType == 4 && s.userType == 4) {
    addFive();
    set(P::kDealer, user, true);
    set(P::kBranch, branch, true);
    set(P::kTm, s.memberId, true);
  } else if (s.Secondary()) {
    set(P::kTm, s.memberId, false);
    set(P::kBranch, branch, s.userType == 4);
    set(P::kDealer, Number(s.secondaryUser), s.userType == 4 || s.userType == 5);
  } else if (s.userType == kDealer) {
    set(P::kTm, s.memberId, false);
    set(P::kBranch, branch, false);
    set(P::kDealer, user, false);
  } else if (s.userType == kCorporateManager) {
    set(P::kTm, s.memberId, s.memberType != 1 && s.memberType != 2);
    set(P::kBranch, branch, true);
    set(P::kDealer, user, true);
  } else if (s.userType == kBranchManager) {
    set(P::kTm, s.memberId, false);
    set(P::kBranch, branch, false);
    set(P::kDealer, user, true);
  } else if (s.userType == kMemberViewer) {
    set(P::kTm, s.memberId, false);
  }
}

// ---- Validation and dispatch -------------------------------------------------------------------

int CNetPositionFO::ValidateCriteria() {
  // Returns 0 when the criteria may be used, else the id of the message to show. On the way it
  // stores the entered values, and those stored before a refusal stay stored.
  const Session s = SessionValues();
  if (m_nScope == 4) {
    m_pPage->Focus(P::kParticipant);
    // The participant scope needs only this id; the entered member, branch and user keep the
    // values of the last other validation.
    const std::string id = m_pPage->ItemText(P::kParticipant).substr(0, 12);
    if (id.empty() || id[0] == ' ') return kTextParticipantBlank;
    ldb_participant_info info{};
    // The id must be found in the local database; without a database it counts as invalid.
    CKorvexDB* db = SessionDatabase();
    if (!db || db->GetParticpantInfo(kMarketCD, id.c_str(), &info) != 0) return kTextParticipantInvalid;
    m_pPage->Enable(P::kStatus, false);
    m_strParticipant = PadBlanks(id, 12);
    // Makes DispatchRefresh treat the inquiry like one at member level, and makes the local build
    // read by participant.
    m_bParticipantValidated = 1;
    return 0;
  }
  // Cleared before the other checks, so that an earlier participant inquiry cannot steer the
  // dispatch once the scope has changed.
  m_bParticipantValidated = 0;
  const std::string tm = m_pPage->ItemText(P::kTm).substr(0, 9);
  if (tm.empty() || tm[0] == ' ') return kTextEnterTradingMember;
  m_strEnteredMember = PadBlanks(tm.substr(0, 5), 5);
  const std::string branch = m_pPage->ItemText(P::kBranch);
  // An empty box is accepted and becomes branch 0, a leading blank is refused. A code such as "A1"
  // passes the character test but is stored as 0, since LeadingNumber stops at the letter.
  if ((!branch.empty() && branch[0] == ' ') || !IsAlphaNumericText(branch)) return kTextEnterBranch;
  m_nEnteredBranch = static_cast<std::int16_t>(LeadingNumber(branch));
  const std::string user = m_pPage->ItemText(P::kDealer);
  if ((!user.empty() && user[0] == ' ') || !IsAlphaNumericText(user)) return kTextEnterUser;
  m_nEnteredUser = static_cast<std::int32_t>(LeadingNumber(user));
  const std::string entered = FieldText(m_strEnteredMember.c_str(), m_strEnteredMember.size());
  // Member types 2 and 4 may ask about another member only as a whole. With own member "M1", the
  // entry "M2" with branch 0 and user 0 goes on, while "M2" with branch 12 is refused.
  if ((s.memberType == 2 || s.memberType == 4) && entered != s.memberId &&
      (m_nEnteredBranch != 0 || m_nEnteredUser != 0))
    return kTextOtherMemberBranch;
  // A user is looked up within a branch, so user 25 with branch 0 is refused, while branch 12 with
  // user 0 passes this test.
  if (m_nEnteredUser != 0 && m_nEnteredBranch == 0) return kTextEnterBranch;
  // The user's own positions may be seen in any scope and side; the two checks below concern other
  // people's positions only.
  if (OwnCriteria()) return 0;
  if (m_nScope == 3) return kTextOtherDealerAccount;
  if (m_nScope != 2 && m_nBuySide != 0) return kTextOtherDealerGross;
  return 0;
}

void CNetPositionFO::ShowRadiosForChoice() {
  // The radios and the contract check box take turns: showing the one hides the other.
  // HideRadiosForChoice swaps them back.
  m_pPage->Enable(P::kDayNp, true);
  m_pPage->Show(P::kDayNp, true);
  m_pPage->Show(P::kCumulativeNp, true);
  m_pPage->Enable(P::kCumulativeNp, true);
  m_pPage->Enable(P::kContractNp, false);
  m_pPage->Show(P::kContractNp, false);
}

void CNetPositionFO::HideRadiosForChoice() {
  // Acts only when the radios are in use, so the contract check box is not brought back where it
  // was hidden for another reason.
  if (m_pPage->IsEnabled(P::kDayNp)) {
    m_pPage->Enable(P::kDayNp, false);
    m_pPage->Show(P::kDayNp, false);
    m_pPage->Show(P::kCumulativeNp, false);
    m_pPage->Enable(P::kContractNp, true);
    m_pPage->Show(P::kContractNp, true);
  }
}

// The session flag decides whether a manager's inquiry goes to the host or is computed from the
// local database.
void CNetPositionFO::ComputeForManager() {
  if (SessionValues().hostPositions) RequestHostNetPosition();
  else BuildProNetPosition();
}

void CNetPositionFO::DispatchRefresh() {
  // Relies on a ValidateCriteria that has just returned 0. OnHostReply also enters here after each
  // page of a reply, and the same criteria then lead to the request for the next page.
  const Session s = SessionValues();
  const bool memberLevel = MemberLevel();
  auto contractViewAgain = [this] {
    // SendMessage returns only after the page has handled the click, so the contract view is
    // complete when this route ends.
    m_pPage->SendMessage(WM_COMMAND, MAKEWPARAM(P::kContractNp, BN_CLICKED), 0);
  };
  auto hideContractNp = [this] {
    m_pPage->Enable(P::kContractNp, false);
    m_pPage->Show(P::kContractNp, false);
  };
  // Where the user may choose, the first refresh offers the day/cumulative
  // choice and the next one runs; elsewhere it runs without the choice.
  auto offerChoiceOrRun = [&](bool mayChoose, void (CNetPositionFO::*run)()) {
    if (!mayChoose) {
      HideRadiosForChoice();
      (this->*run)();
    } else if (!m_pPage->IsEnabled(P::kDayNp)) {
      // Nothing is computed in this call. The radios are now enabled, so the next refresh, and
      // each further page of a host reply, takes the branch below and runs.
      ShowRadiosForChoice();
    } else {
      hideContractNp();
      (this->*run)();
    }
  };
  // Comes before the switch, because in a secondary logon the user type does not choose the route.
  // Own criteria are built locally, all others go to the host.
  if (s.Secondary()) {
    const std::string entered = FieldText(m_strEnteredMember.c_str(), m_strEnteredMember.size());
    if (entered == s.memberId && m_nEnteredBranch == s.branch && m_nEnteredUser == s.secondaryUser) {
      if (m_pPage->IsChecked(P::kContractNp)) contractViewAgain();
      else BuildNetPosition();
    } else {
      offerChoiceOrRun(memberLevel, &CNetPositionFO::RequestHostNetPosition);
    }
    return;
  }
  switch (s.userType) {
    case kDealer:
      if (s.memberType == 3) RequestHostNetPosition();
      else BuildNetPosition();
      return;
    case kCorporateManager:
      // The participant flag is tested too, because the participant scope leaves the entered
      // branch and user as they were; they could still match the manager's own.
      if (m_nEnteredBranch == s.branch && m_nEnteredUser == s.user && !m_bParticipantValidated) {
        BuildNetPosition();
      } else {
        offerChoiceOrRun(memberLevel || m_bParticipantValidated, &CNetPositionFO::ComputeForManager);
      }
      return;
    case kBranchManager:
      if (s.memberType == 3) {
        RequestHostNetPosition();
      } else if (m_nEnteredUser == s.user) {
        BuildNetPosition();
      } else {
        offerChoiceOrRun(memberLevel, &CNetPositionFO::RequestHostNetPosition);
      }
      return;
    case kMemberViewer:
      hideContractNp();
      if (memberLevel || m_bParticipantValidated) {
        // The first refresh at this level only offers the radios; the next one finds them enabled
        // and computes.
        if (!m_pPage->IsEnabled(P::kCumulativeNp)) {
          for (UINT id : {P::kDayNp, P::kCumulativeNp}) {
            m_pPage->Enable(id, true);
            m_pPage->Show(id, true);
          }
        } else {
          BuildProNetPosition();
        }
      } else {
        // Below member level the cumulative choice is withdrawn and only the day view remains.
        if (m_pPage->IsEnabled(P::kDayNp)) {
          m_pPage->Enable(P::kCumulativeNp, false);
          m_pPage->Show(P::kCumulativeNp, false);
          m_pPage->Show(P::kDayNp, true);
        }
        BuildProNetPosition();
      }
      return;
    // User types without a case, the inquiry user among them, compute nothing.
    default:
      return;
  }
}

void CNetPositionFO::Refresh() {
  // The contract view of one account is recalculated through its own check box and stays checked;
  // in all other cases the refresh leaves the contract view.
  if (m_pPage->IsChecked(P::kContractNp) && m_nScope == 3) {
    m_pPage->SendMessage(WM_COMMAND, MAKEWPARAM(P::kContractNp, BN_CLICKED), m_nScope);
  } else {
    m_pPage->Check(P::kContractNp, false);
    // Starts a new host inquiry from the beginning: no collected lines, resume token 0 for the
    // first page, and reply counter 0 so that the first page clears the list.
    m_HostLines.clear();
    m_nReplyCounter = 0;
    m_nFirstToken = m_nLastToken = 0;
    m_nPreviousToken = -1;
    m_nResumeToken = 0;
    m_bListReady = 0;
    m_cFirstReply = 'Y';
    const int id = ValidateCriteria();
    m_nLastValidation = id;
    if (id != 0) ShowValidation(id);
    else DispatchRefresh();
  }
  // Stored for the report and set last, because the dispatch above may have just enabled or
  // disabled the radios.
  m_pPage->SetDayChoice(m_pPage->IsEnabled(P::kDayNp) && m_nEnteredUser == 0 ? 1 : 0);
}

void CNetPositionFO::OnScopeChange(WPARAM wParam, LPARAM) {
  const bool contractView = m_pPage->IsChecked(P::kContractNp);
  if (HIWORD(wParam) == CBN_SELCHANGE) {
    // Only a choice clears the status line: the engine focuses the list after
    // every computation, and its focus notice would wipe the result's message.
    m_pPage->Enable(P::kStatus, false);
    SetItemText(P::kStatus, "");
    const Session s = SessionValues();
    // A combo without a selection reports a negative index, which is taken as scope 0.
    m_nScope = static_cast<std::int16_t>(std::max(0, m_pPage->Selection(P::kScope)));
    if (m_nScope == 4) {
      SetItemText(P::kParticipant, "");
      m_pPage->Show(P::kParticipant, true);
      m_pPage->Show(P::kParticipantLabel, true);
      for (UINT id : {P::kContractNp, P::kTm, P::kBranch, P::kBranchLabel, P::kDealerLabel, P::kDealer})
        m_pPage->Show(id, false);
      if (!contractView) m_pPage->Show(P::kTmLabel, false);
      m_strParticipant.clear();
      m_pPage->LimitText(P::kParticipant, 12);
      m_pPage->ClearList();
      // The participant box has just been emptied, so this validation puts the cursor in it and
      // shows the message that asks for an id.
      const int id = ValidateCriteria();
      if (id != 0) ShowValidation(id);
    } else {
      m_pPage->Show(P::kParticipant, false);
      m_pPage->Show(P::kParticipantLabel, false);
      if (!(s.memberType == 2 && s.userType == 4)) {
        m_pPage->Show(P::kTm, true);
        if (!contractView) m_pPage->Show(P::kTmLabel, true);
      }
      for (UINT id : {P::kBranchLabel, P::kBranch, P::kDealerLabel, P::kDealer}) m_pPage->Show(id, true);
      if (s.memberType != 3) m_pPage->Show(P::kContractNp, true);
      m_pPage->Show(P::kAccountLabel, false);
      if (s.memberType == 3 && s.userType == 4)
        for (UINT id : {P::kBranchLabel, P::kBranch, P::kDealerLabel, P::kDealer}) m_pPage->Show(id, false);
      // The account scope computes nothing yet: it empties the list and waits for the account
      // number and a Refresh.
      if (m_nScope == 3) {
        m_pPage->Enable(P::kAccount, true);
        m_pPage->Enable(P::kAccountLabel, true);
        m_pPage->Show(P::kAccount, true);
        m_pPage->Show(P::kAccountLabel, true);
        SetItemText(P::kAccount, "");
        m_pPage->Select(P::kAccount, 0);
        m_pPage->Focus(P::kAccount);
        m_pPage->ClearList();
        m_pPage->Enable(P::kStatus, false);
        if (!contractView) ZeroTotalsDisplay();
      } else {
        m_strMessage = Text(kTextNoAccountNumber);
        // Outside the account scope the box holds a message instead of a number, which is why
        // BuildNetPosition uses its text in the account scope only.
        SetItemText(P::kAccount, m_strMessage.substr(0, 14));
        m_pPage->Enable(P::kAccount, false);
        m_pPage->Enable(P::kAccountLabel, false);
        m_pPage->Show(P::kAccount, false);
        const int id = ValidateCriteria();
        if (id != 0) {
          ShowValidation(id);
        } else {
          m_cFirstReply = 'Y';
          DispatchRefresh();
        }
      }
    }
  }
  // The participant scope is left out, since it hides the contract check box.
  if (contractView && m_nScope != 4)
    m_pPage->SendMessage(WM_COMMAND, MAKEWPARAM(P::kContractNp, BN_CLICKED), m_nScope);
}

void CNetPositionFO::OnBuySideChange(WPARAM wParam, LPARAM) {
  if (m_pPage->IsChecked(P::kContractNp) || HIWORD(wParam) != CBN_SELCHANGE) return;
  m_nBuySide = static_cast<std::int16_t>(std::max(0, m_pPage->Selection(P::kBuySide)));
  // Choosing 1 on the buy side sets 2 on the sell side and 2 sets 1; 0 stays 0, and a higher index
  // is treated as 2.
  static const std::int16_t kMirror[] = {0, 2, 1};
  m_nSellSide = kMirror[std::min<int>(m_nBuySide, 2)];
  // Windows sends CBN_SELCHANGE for a user's choice and not for one set by the program, so the two
  // handlers do not call each other in a circle.
  m_pPage->Select(P::kSellSide, m_nSellSide);
  const int id = ValidateCriteria();
  if (id != 0) ShowValidation(id);
  else DispatchRefresh();
}

void CNetPositionFO::OnSellSideChange(WPARAM wParam, LPARAM) {
  if (m_pPage->IsChecked(P::kContractNp) || HIWORD(wParam) != CBN_SELCHANGE) return;
  m_nSellSide = static_cast<std::int16_t>(std::max(0, m_pPage->Selection(P::kSellSide)));
  static const std::int16_t kMirror[] = {0, 2, 1};
  // The computations, the host request and the report take only m_nBuySide, so a choice on the
  // sell side has its effect through this mirrored value.
  m_nBuySide = kMirror[std::min<int>(m_nSellSide, 2)];
  m_pPage->Select(P::kBuySide, m_nBuySide);
  const int id = ValidateCriteria();
  if (id != 0) ShowValidation(id);
  else DispatchRefresh();
}

// ---- Local computations ------------------------------------------------------------------------

void CNetPositionFO::ShowEmptyResult(EmptyResult empty) {
  unsigned id = 0;
  switch (empty) {
    // A result with positions leaves the status line and the list alone.
    case EmptyResult::None: return;
    case EmptyResult::DatabaseEmpty: id = kTextDatabaseEmpty; break;
    case EmptyResult::NoTrades: id = kTextNoOriginalTrades; break;
    case EmptyResult::NoProprietary: id = kTextNoProprietaryTrades; break;
    case EmptyResult::NoClients: id = kTextNoClientTrades; break;
    case EmptyResult::AccountNotFound: id = kTextAccountNotFound; break;
    case EmptyResult::NoParticipant: id = kTextNoParticipantTrades; break;
  }
  ShowText(id);
  m_pPage->ClearList();
  if (empty == EmptyResult::AccountNotFound) {
    for (UINT c : {P::kTotalQty, P::kTotalValue, P::kTotalNet}) m_pPage->Enable(c, false);
  }
}

void CNetPositionFO::BuildNetPosition() {
  // These three fields tell the report which kind of view is on the screen; each computation sets
  // them anew.
  m_nMemberView = 0;
  m_nPeriod = 1;
  m_nViewKind = 1;
  m_pPage->Enable(P::kStatus, false);
  SetItemText(P::kStatus, "");
  const std::string account = m_pPage->ItemText(P::kAccount).substr(0, 10);
  m_pPage->ClearList();
  m_Current = {};
  m_CurrentSums.Clear();
  m_Totals = {};
  m_Tokens.clear();  // every computation starts with an empty token list
  CAppSession* s = GetAppSession();
  CKorvexDB* db = SessionDatabase();
  if (!s || !db) return;
  CDbContractCatalog catalog(*db, s->GetUtility());
  const Session v = SessionValues();
  // Reads the trades and carried positions of the session's user and branch, whatever the filter
  // boxes say.
  OwnRecords records = ReadOwnRecords(*db, catalog, v.user, v.branch);
  // A busy database ends the computation here, so that totals from an incomplete read are not
  // shown.
  if (records.busy) {
    ReportBusy();
    return;
  }
  OwnPositionCriteria criteria;
  criteria.scope = static_cast<PositionScope>(m_nScope);
  criteria.buySide = static_cast<SideSelector>(m_nBuySide);
  if (criteria.scope == PositionScope::Account) criteria.account = account;
  OwnPositionResult result = BuildOwnPosition(criteria, records.trades, records.carried, catalog);
  // The row texts and their sums must stay matched by index until OrderAndShowRows has used them.
  m_Rows = std::move(result.rows);
  m_RowSums = std::move(result.positions);
  m_Totals = result.totals;
  ShowGrandTotals();
  // The totals now stand in the boxes, where the report reads them, so the working copy is reset.
  m_Totals = {};
  ShowEmptyResult(result.empty);
  m_pPage->Focus(P::kScope);
  OrderAndShowRows();
}

void CNetPositionFO::OrderAndShowRows() {
  // Sorts indexes instead of rows, so that m_Rows and m_RowSums stay matched. With symbols C, A, B
  // the order becomes 1, 2, 0, and each index fetches both the row and its sums.
  std::vector<std::size_t> order(m_Rows.size());
  std::iota(order.begin(), order.end(), 0);
  // Ascending by symbol, then by expiry date; rows equal in both keep their order.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    const int bySymbol = std::strcmp(m_Rows[a].Symbol, m_Rows[b].Symbol);
    if (bySymbol != 0) return bySymbol < 0;
    return ExpiryTime(m_Rows[a].ExpiryText) < ExpiryTime(m_Rows[b].ExpiryText);
  });
  for (std::size_t i : order) {
    m_Current = m_Rows[i];
    // A row without sums of its own is shown with empty ones instead of reading past the end.
    m_CurrentSums = i < m_RowSums.size() ? m_RowSums[i] : CContractPosition{};
    AddDisplayRow();
  }
  // Emptying both vectors makes a repeated call harmless: it adds nothing until a new computation
  // has filled them.
  m_Rows.clear();
  m_RowSums.clear();
  m_Current = {};
  m_CurrentSums.Clear();
}

void CNetPositionFO::ShowGrandTotals() {
  for (UINT id : {P::kTotalQty, P::kTotalValue, P::kTotalNet}) {
    m_pPage->Show(id, true);
    m_pPage->Enable(id, true);
  }
  const GrandTotalTexts t = GrandTotalsText(m_Totals);
  SetItemText(P::kTotalValue, t.values);
  SetItemText(P::kTotalQty, t.quantities);
  SetItemText(P::kTotalNet, t.net);
}

void CNetPositionFO::AddDisplayRow() {
  CAppSession* s = GetAppSession();
  const int decimals = s ? s->GetUtility().GetPriceDecimals(m_Current.Symbol) : CUtility::kUnknownDecimals;
  for (const std::string& line : DisplayRowLines(m_Current, m_CurrentSums, decimals)) m_pPage->AddLine(line);
}

// Line layout of the member view; unlike AddDisplayRow it needs no price decimals.
void CNetPositionFO::AddContractLines() {
  for (const std::string& line : ContractLines(m_Current, m_CurrentSums)) m_pPage->AddLine(line);
}

void CNetPositionFO::LoadOrders(WPARAM, LPARAM) {
  // With the contract view switched off, only rows still waiting are shown.
  if (!m_pPage->IsChecked(P::kContractNp)) {
    OrderAndShowRows();
    return;
  }
  m_Current = {};
  m_CurrentSums.Clear();
  m_nPeriod = 0;
  m_nViewKind = 0;
  const Session v = SessionValues();
  // The contract view covers the session's own user, so the boxes are set back to it, whatever was
  // entered before.
  SetItemText(P::kDealer, Number(v.user));
  SetItemText(P::kBranch, Number(v.branch));
  m_pPage->ClearList();
  ui::SelectedContract selection;
  bool selected = false;
  if (ui::CUiServices* services = ui::GetUiServices()) {
    // The flag tells which window the selected contract comes from, the option chain or the market
    // watch.
    selected = services->GetOptionChainSelectionFlag() ? services->GetOptionChainSelection(selection)
                                                       : services->GetMarketWatchSelection(selection);
  }
  if (selected && selection.bookTypeLetter == 'S') selected = false;  // a spread row is no contract here
  const bool account = m_nScope == 3;
  m_pPage->Enable(P::kAccount, account);
  m_pPage->Enable(P::kAccountLabel, account);
  m_pPage->Show(P::kAccount, account);
  m_pPage->Show(P::kAccountLabel, account);
  if (!account) SetItemText(P::kAccount, "");
  CAppSession* s = GetAppSession();
  CKorvexDB* db = SessionDatabase();
  if (selected && s && db) {
    CDbContractCatalog catalog(*db, s->GetUtility());
    OwnRecords records = ReadOwnRecords(*db, catalog, v.user, v.branch);
    if (records.busy) {
      ReportBusy();
      return;
    }
    const std::string chosen = m_pPage->ItemText(P::kAccount).substr(0, 10);
    // An empty strike and "-1" both mean a contract without strike; its option type is then
    // compared as given, or as "XX" when empty.
    const bool noStrike = selection.strike.empty() || selection.strike == "-1";
    const std::string optionType = selection.optionType.empty() ? "XX" : selection.optionType;
    const int decimals = catalog.PriceDecimals(selection.symbol);
    const double wantStrike = std::strtod(selection.strike.c_str(), nullptr);
    // Only the trades are summed; the carried positions that were read along with them play no
    // part in this view.
    for (const OwnTrade& t : records.trades) {
      if (t.contract.symbol != selection.symbol || t.contract.instrument != selection.instrument ||
          t.contract.expiryText != selection.expiry || t.contract.optionType != optionType)
        continue;
      if (!noStrike) {
        char a[64], b[64];
        // Strikes are compared as texts rounded to the symbol's price decimals. With two decimals
        // "100" and "100.0" both become "100.00" and match, which a plain comparison of the texts
        // would miss.
        std::snprintf(a, sizeof a, "%.*f", decimals, std::strtod(t.contract.strikeText.c_str(), nullptr));
        std::snprintf(b, sizeof b, "%.*f", decimals, wantStrike);
        if (std::strcmp(a, b) != 0) continue;
      }
      // The scope filter is the last test before the trade's leg is added under the chosen side.
      if (!ScopeCounts(static_cast<PositionScope>(m_nScope), t, chosen)) continue;
      m_CurrentSums.AddTrade(t.leg, static_cast<SideSelector>(m_nBuySide));
    }
    ContractText text{selection.symbol, selection.instrument, selection.expiry, noStrike ? "" : selection.strike,
                      optionType};
    m_Current = RowFor(text);
    // Without any quantity no row is made, and the list stays empty.
    if (m_CurrentSums.HasQuantity()) {
      m_CurrentSums.FinishInto(m_Current, catalog.Multiplier(selection.symbol), false);
      m_Rows.push_back(m_Current);
      m_RowSums.push_back(m_CurrentSums);
    }
  }
  // The grand totals belong to the full position and would mislead beside a single contract.
  for (UINT id : {P::kTotalQty, P::kTotalValue, P::kTotalNet}) {
    m_pPage->Show(id, false);
    m_pPage->Enable(id, false);
  }
  m_Current = {};
  m_CurrentSums.Clear();
  m_Totals = {};
  OrderAndShowRows();
}

void CNetPositionFO::BuildProNetPosition() {
  m_nMemberView = 1;
  // Period 2, cumulative, needs radios in use and kDayNp unchecked; with the radios disabled it is
  // always 1, the day.
  m_nPeriod = m_pPage->IsEnabled(P::kDayNp) && !m_pPage->IsChecked(P::kDayNp) ? 2 : 1;
  m_nViewKind = m_nPeriod;
  m_pPage->Enable(P::kStatus, false);
  m_pPage->ClearList();
  HideTotals();
  m_Current = {};
  m_CurrentSums.Clear();
  CAppSession* s = GetAppSession();
  CKorvexDB* db = SessionDatabase();
  if (!s || !db) return;
  CDbContractCatalog catalog(*db, s->GetUtility());
  MemberCriteria criteria;
  criteria.participantView = m_bParticipantValidated != 0;
  criteria.memberId = FieldText(m_strEnteredMember.c_str(), m_strEnteredMember.size());
  criteria.branch = m_nEnteredBranch;
  criteria.user = m_nEnteredUser;
  criteria.participant = FieldText(m_strParticipant.c_str(), m_strParticipant.size());
  criteria.cumulative = m_nPeriod == 2;
  MemberRecords records = ReadMemberRecords(*db, catalog, criteria);
  if (records.busy) {
    ReportBusy();
    return;
  }
  MemberPositionCriteria build;
  // A validated participant overrides the scope from the combo, and the owner id below follows the
  // same choice.
  build.scope = criteria.participantView ? PositionScope::Participant : static_cast<PositionScope>(m_nScope);
  build.participantView = criteria.participantView;
  build.cumulative = criteria.cumulative;
  build.ownerId = criteria.participantView ? criteria.participant : criteria.memberId;
  const MemberPositionResult result = BuildMemberPosition(build, records.trades, records.carried, catalog);
  // A result with no lines and no reason of its own is reported as an empty database.
  if (result.lines.empty() || result.empty != EmptyResult::None) {
    ShowEmptyResult(result.empty == EmptyResult::None ? EmptyResult::DatabaseEmpty : result.empty);
  }
  // The lines are shown in the order the computation returns them; unlike the own position they
  // are not sorted here.
  for (const MemberPositionLine& line : result.lines) {
    m_Current = RowFor(line.contract);
    m_CurrentSums = line.position;
    AddContractLines();
  }
  m_Current = {};
  m_CurrentSums.Clear();
  m_pPage->Focus(P::kScope);
}

// ---- The host inquiry --------------------------------------------------------------------------

void CNetPositionFO::RequestHostNetPosition() {
  // One request at a time. The flag is cleared by a reply, by a failed post and by Close.
  if (m_bRequestPending) return;
  const Session s = SessionValues();
  NetPositionRequestFields f;
  f.ownMember = s.memberId;
  f.enteredMember = FieldText(m_strEnteredMember.c_str(), m_strEnteredMember.size());
  f.memberType = static_cast<std::int16_t>(s.memberType);
  f.branch = m_nEnteredBranch;
  f.user = m_nEnteredUser;
  // 0 asks for the first page; after that it is the last token of the page before.
  f.resumeToken = m_nResumeToken;
  f.side = static_cast<SideSelector>(m_nBuySide);
  f.scope = static_cast<PositionScope>(m_nScope);
  f.participant = m_strParticipant;
  // Only member and participant inquiries carry the day/cumulative choice; for the others
  // f.cumulative keeps its initial value.
  if (MemberLevel() || m_bParticipantValidated) {
    const bool day = m_pPage->IsChecked(P::kDayNp);
    m_nViewKind = day ? 1 : 2;
    f.cumulative = !day;
  }
  m_Request = BuildNetPositionRequest(f);
  // Set before the post: if a reply were handled before the flag was set, the flag would stay on
  // and block every later request.
  m_bRequestPending = 1;
  // The counter is 1 only after the first page of an inquiry with the radios in use, so the text
  // appears with the request for the second page and not with each one.
  if (m_nReplyCounter == 1) ShowStatus(std::string(68, ' ') + "Sending Request to host..");
  m_nMemberView = 1;
  CAppSession* session = GetAppSession();
  if (!session ||
      session->GetUtility().PostPooledMessage(session->GetConnectionWindowHandle(kMarketCD), WM_SEND_TO_HOST, 0,
                                              &m_Request, sizeof m_Request) != 1) {
    m_bRequestPending = 0;  // nothing left, so nothing is awaited
  }
}

// Takes in one page of the reply: it adds lines to m_HostLines, or sets m_bListReady when the list
// has ended. It adds nothing to the list box; OnHostReply does that once the last page is in.
void CNetPositionFO::ShowHostNetPosition(const std::uint8_t* data, std::size_t length) {
  HideTotals();
  HostMessage message{const_cast<std::uint8_t*>(data), length};
  const NetPositionReply reply = ReadNetPositionReply(message, 0);
  // A wrong count is logged and does not stop the work; whatever records were read are used below.
  if (reply.countInvalid)
    CUtility::WriteAppLog("Net position reply: record count " + Number(message.Be16(kNetPositionCountOffset)) +
                          " does not fit the " + Number(static_cast<long long>(length)) + " bytes that arrived");
  m_nReplyState = static_cast<std::int16_t>(reply.records.size());
  auto endOfList = [this] {
    m_bListReady = 1;
    ShowText(kTextEndOfList);
  };
  // A page without records is the host's sign that the list is complete.
  if (reply.records.empty()) {
    endOfList();
    return;
  }
  if (m_nReplyCounter == 0) m_pPage->ClearList();
  // Counts pages only while the radios are in use. Otherwise the counter stays 0 and each page
  // clears the list box, which loses nothing because the lines wait in m_HostLines.
  if (m_pPage->IsEnabled(P::kDayNp)) ++m_nReplyCounter;
  const bool cumulativeHead = MemberLevel() && !m_pPage->IsChecked(P::kDayNp);
  m_pPage->Show(P::kCumulativeHead, cumulativeHead);
  m_pPage->Show(P::kNetHead, !cumulativeHead);
  CAppSession* s = GetAppSession();
  CKorvexDB* db = SessionDatabase();
  if (!s || !db) return;
  // A host that answers the same page again would be asked for it without end.
  if (m_nResumeToken != 0 && reply.records.back().token == m_nResumeToken) {
    endOfList();
    return;
  }
  CDbContractCatalog catalog(*db, s->GetUtility());
  m_nPreviousToken = m_nLastToken;
  m_nFirstToken = reply.records.front().token;
  m_nLastToken = reply.records.back().token;  // the next page resumes after the reply's last record
  for (const HostNetPosition& r : reply.records) {
    ldb_security_info contract{};
    // An unknown token loses its lines but not its place: the resume token was taken from the
    // reply itself, so paging goes on past it.
    if (db->GetSecInfo(r.token, &contract) != 0) {
      CUtility::WriteAppLog("Net position reply: token " + Number(r.token) + " is not a known contract; left out");
      continue;
    }
    ContractText text = catalog.TextOf(contract.instrument_name, contract.symbol, contract.expiry_date,
                                       contract.strike_price, contract.option_type);
    if (contract.strike_price == -1) {
      text.strikeText.clear();
      text.optionType = "XX";  // a future: the contract line without strike and option type
    }
    text.instrument = text.instrument.substr(0, 6);
    text.symbol = text.symbol.substr(0, 10);
    HostLines node;
    // Each contract takes three lines: its description, the net quantity with the value, and a
    // rule.
    node.line[0] = ContractLine(RowFor(text), true);
    char quantity[32];
    std::snprintf(quantity, sizeof quantity, "%9d", r.netQuantity);
    // After 63 blanks the quantity is set right in 9 places, so it ends at column 72; -150 gets
    // five blanks before it. Three more blanks precede the value.
    node.line[1] = std::string(63, ' ') + quantity + "   " + LakhsText(HostValueLakhs(r.netValueHostUnits));
    // Two characters longer than the line above: with a value text of 10 characters that line has
    // 63 + 9 + 3 + 10 = 85, and the rule 87.
    node.line[2] = std::string(node.line[1].size() + 2, '_');
    m_HostLines.push_back(node);
  }
  m_nResumeToken = m_nLastToken;
  m_pPage->Focus(P::kScope);
}

int CNetPositionFO::OnHostReply(WPARAM wParam, LPARAM lParam) {
  // Cleared first, because the dispatch further down may send the request for the next page, which
  // RequestHostNetPosition would otherwise refuse.
  m_bRequestPending = 0;
  m_pPage->Enable(P::kStatus, true);
  const CPooledMessage message(wParam, lParam);
  // Without a message there is nothing to read; the inquiry ends here.
  if (!message) return 1;
  const std::uint8_t* bytes = message.data();
  const std::size_t length = message.length();
  std::int16_t error = 0;
  // The error code is bytes 12 and 13, copied out because the buffer need not be aligned for a
  // 16-bit read. A shorter message leaves the code at 0.
  if (length >= 14) std::memcpy(&error, bytes + 12, 2);
  if (error == 0) {
    ShowHostNetPosition(bytes, length);
    // Each page that does not end the list leads to the next request. Two pages with records and
    // then an empty one make three requests, and the list box is filled once, on the third reply.
    if (!m_bListReady) {
      DispatchRefresh();
      m_nReplyState = 0;
    } else {
      m_pPage->Enable(P::kStatus, true);
      m_pPage->ClearList();
      // Reset so that the next inquiry collects its pages again instead of ending at its first
      // reply.
      m_bListReady = 0;
      for (const HostLines& node : m_HostLines)
        for (const std::string& line : node.line) m_pPage->AddLine(line);
      m_HostLines.clear();
    }
  } else {
    m_pPage->ClearList();
    for (UINT id : {P::kTotalQty, P::kTotalValue, P::kTotalNet}) m_pPage->Enable(id, false);
    const std::string text =
        error == kErrorManagerView ? kManagerViewRefused : CUtility::GetReplyErrorText(bytes, length, kMarketCD, 1);
    ShowStatus(text);
  }
  return 1;
}

// ---- Print, save, close ------------------------------------------------------------------------

bool CNetPositionFO::ShowIfNoLines(unsigned id) {
  // Returns true when the list is empty and the user has been told so; the caller then does
  // nothing more.
  if (m_pPage->LineCount() != 0) return false;
  m_strMessage.clear();
  ShowText(id);
  return true;
}

void CNetPositionFO::Print() {
  if (!ShowIfNoLines(kTextNothingToPrint)) SetReportTitle();
}

void CNetPositionFO::Save() {
  if (!ShowIfNoLines(kTextNothingToSave)) SaveToFile();
}

void CNetPositionFO::Close() {
  // No reply is awaited after closing; the two folders are written to the user's settings for the
  // next session.
  m_bRequestPending = 0;
  StoreSettings();
}

int CNetPositionFO::LoadSettings() {
  std::string text;
  CAppRegistry().GetUserValue(kSetting, text, kMarketCD);
  if (!text.empty()) {
    // The setting is the save folder and the upload folder with "|" between them, a character
    // Windows does not allow in folder names. A value without it leaves the upload folder empty.
    const std::vector<std::string> folders = runtime::SplitFields(text, '|', 2);
    m_strSaveFolder = folders[0];
    m_strUploadFolder = folders.size() > 1 ? folders[1] : std::string();
  }
  return 1;
}

int CNetPositionFO::StoreSettings() {
  CAppRegistry().SetUserValue(kSetting, m_strSaveFolder + "|" + m_strUploadFolder, kMarketCD);
  return 1;
}

namespace {
// Gathers the report from the controls, so that print and file show what the user sees, with no
// new reading of records. The view kind and the entered numbers come from the last computation.
ReportPage PageForReport(CNetPosPageFO& page, int scope, int buySide, std::int16_t branch, std::int32_t user,
                         int memberView, int viewKind, const std::string& participant) {
  ReportPage r;
  const ReportClockTexts clock = ReportClockNow();
  r.timeText = clock.time;
  r.dateText = clock.date;
  r.title = ReportTitle(viewKind);
  r.scopeText = page.SelectedText(CNetPosPageFO::kScope);
  r.scope = scope;
  r.account = page.ItemText(CNetPosPageFO::kAccount);
  // With an empty argument, as both callers pass it, the id comes from the participant box.
  r.participant = participant.empty() ? page.ItemText(CNetPosPageFO::kParticipant) : participant;
  r.tm = page.ItemText(CNetPosPageFO::kTm);
  r.branch = page.ItemText(CNetPosPageFO::kBranch);
  r.user = page.ItemText(CNetPosPageFO::kDealer);
  r.buySide = buySide;
  // The choice as Refresh last stored it, not the present state of the radios.
  r.dayChoice = page.GetDayChoice() != 0;
  r.memberLevel = branch == 0 && user == 0;
  r.contractView = page.IsChecked(CNetPosPageFO::kContractNp);
  r.memberView = memberView != 0;
  r.lines = page.Lines();
  r.quantities = page.ItemText(CNetPosPageFO::kTotalQty);
  r.values = page.ItemText(CNetPosPageFO::kTotalValue);
  r.net = page.ItemText(CNetPosPageFO::kTotalNet);
  return r;
}
}  // namespace

void CNetPositionFO::SetReportTitle() {
  CPrintView* view = GetPrintView();
  // Printing needs a live print window that is not already busy; otherwise the command ends
  // without a message.
  if (!view || view->IsPrinting() || !::IsWindow(view->GetSafeHwnd())) return;
  const ReportPage report = PageForReport(*m_pPage, m_nScope, m_nBuySide, m_nEnteredBranch, m_nEnteredUser,
                                          m_nMemberView, m_nViewKind, "");
  const auto lines = PrintedReportLines(report, Text);
  if (!lines) return;
  if (ui::CUiServices* services = ui::GetUiServices())
    if (CFont* font = services->GetAppFont(kReportFont)) view->SetListingFont(static_cast<HFONT>(font->GetSafeHandle()));
  // The view takes the title, the closing line and a page heading first.
  std::vector<std::string> out;
  // Moves the closing line up to second place: lines A, B, C, Z become A, Z, an empty line, B, C.
  // The report must therefore have at least two lines, a title and a closing line.
  out.push_back(lines->front());
  out.push_back(lines->back());
  out.push_back("");
  out.insert(out.end(), lines->begin() + 1, lines->end() - 1);
  view->m_lines = std::move(out);
  // The lines must be in the view before this, since SendMessage runs the print command at once.
  view->SendMessage(WM_COMMAND, kFilePrint, 0);
}

int CNetPositionFO::FormatNetPositionReport(const std::string& path) {
  CAppSession* s = GetAppSession();
  CKorvexDB* db = SessionDatabase();
  ReportLookups lookups;
  // A missing database, an empty name and an unknown instrument all give type 0.
  lookups.instrumentType = [db](const std::string& name) {
    ldb_instrument_info info{};
    return db && !name.empty() && db->GetInstrumentInfo(name.c_str(), &info) == 0 ? int(info.instrument_id) : 0;
  };
  lookups.priceDecimals = [s](const std::string& symbol) {
    return s ? s->GetUtility().GetPriceDecimals(symbol) : CUtility::kUnknownDecimals;
  };
  const ReportPage report = PageForReport(*m_pPage, m_nScope, m_nBuySide, m_nEnteredBranch, m_nEnteredUser,
                                          m_nMemberView, m_nViewKind, "");
  const std::string text = SavedReportText(report, lookups);
  // Binary mode writes the text byte for byte, without the C runtime changing its line ends.
  platform::CrtFilePtr file(platform::FOpen(path, "wb"));
  if (!file) return 0;
  const bool written = platform::FWrite(text.data(), 1, text.size(), file.get()) == text.size();
  return written ? 1 : 0;
}

void CNetPositionFO::SaveToFile() {
  CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     "Text Files(*.TXT)|*.txt|Word Files(*.DOC)|*.doc|All files(*.*)|*.*|", m_pPage);
  // A named string, because m_ofn keeps only the pointer and the dialog reads it during DoModal.
  const std::string folder = m_strSaveFolder + "\\";
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  m_pPage->Enable(P::kStatus, true);
  if (dialog.DoModal() == IDOK) {
    const std::string path = dialog.GetPathName();
    if (FormatNetPositionReport(path) == 1) {
      const std::size_t slash = path.find_last_of('\\');
      // The folder is remembered only after a successful save, so C:\\Reports\\np.txt leaves
      // C:\\Reports for the next dialog. Close writes it to the settings.
      if (slash != std::string::npos) m_strSaveFolder = path.substr(0, slash);
      ShowStatus(" Net Position  details saved in file successfully ");
    } else {
      ShowStatus("File not saved ");
    }
  } else {
    // Leaving the dialog without a choice gives the same message as a failed write.
    ShowStatus("File not saved ");
  }
}

void CNetPositionFO::BrowseUploadFile() {
  m_pPage->Enable(P::kStatus, true);
  ShowStatus("");
  CFileDialog dialog(TRUE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     "Text Files(*.TXT)|*.txt|Comma Separated Value Files(*.csv)|*.csv|", m_pPage);
  const std::string folder = m_strUploadFolder + "\\";
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  // Opened only to see that the file can be read; the handle closes at the end of the method and
  // nothing is loaded yet.
  platform::CrtFilePtr file(platform::FOpen(path, "rb"));
  if (!file) {
    ShowStatus("File does not exists ");
    return;
  }
  const std::size_t slash = path.find_last_of('\\');
  if (slash != std::string::npos) m_strUploadFolder = path.substr(0, slash);
  // The path box is the link to UploadPositionFile, which reads it from there. A cancelled dialog
  // or an unreadable file leaves the earlier path in place.
  SetItemText(P::kUploadPath, path);
}

void CNetPositionFO::UploadPositionFile() {
  const std::string path = m_pPage->ItemText(P::kUploadPath);
  if (path.empty()) {
    ShowStatus("Please Enter the File Name");
    return;
  }
  // Checked here as well as in the dialog's filter, because the path is taken from the box as it
  // stands.
  if (!CUtility::HasFileExtension(path, {".txt", ".csv"})) {
    ShowStatus(CUtility::GetUploadStatusText(kUploadBadExtension));
    return;
  }
  // Negative means the file could not be opened, 0 that no record was rejected, and a positive
  // number how many records were.
  const int rejected = LoadPositionFile(path);
  if (rejected < 0) {
    ShowStatus("Could not open specified file");
  } else if (rejected == 0) {
    ShowStatus("Updation completed successfully ");
  } else {
    char text[600];
    // snprintf cuts the message to the buffer, so a very long path is shortened and cannot overrun
    // it.
    std::snprintf(text, sizeof text, "Errors in %d record/s ,check for error codes in file %s ", rejected,
                  path.c_str());
    ShowStatus(text);
  }
}
