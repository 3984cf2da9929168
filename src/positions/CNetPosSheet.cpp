/*
 * Runs the modal net position window: a property sheet with a single page for the CD market, whose
 * dialog template is built in code. The page passes its controls' commands to the CNetPositionFO
 * engine it owns, and gives that engine small helpers to read and change the controls. The sheet
 * sends its Refresh, Print, Save and Exit buttons and the host's replies to the same engine. The
 * page exists only if the CD market was logged on when the sheet was constructed, so the sheet
 * tests for it before use. Replies find the sheet through the session's window registry, which it
 * enters twice and leaves on destruction.
 */
#include "positions/CNetPosSheet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "app/CAppSession.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/WindowDCs.h"
#include "platform/window/MessageBox.h"
#include "positions/PositionReads.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/UiServices.h"

using positions::kMarketCD;

namespace {

// Refresh and Exit are the sheet's standard OK and Cancel buttons under new captions, so they keep
// the standard ids.
constexpr UINT kRefreshButton = IDOK;
constexpr UINT kExitButton = IDCANCEL;
constexpr const char* kNoDerivativesMarket = "Net Position is not available: the CD market is not logged on.";

// Also false while there is no session. Both the command and the sheet's constructor ask.
bool DerivativesLoggedOn() {
  CAppSession* s = GetAppSession();
  return s && s->GetMarketSession(kMarketCD).m_LoggedOn.load() == 1;
}

}  // namespace

// ---- The page ----------------------------------------------------------------------------------

void CNetPosPageFO::RegisterTemplate() {
  // Positions are in dialog units. The page's constructor calls this, so the template is
  // registered before the sheet creates the page's window.
  platform::fw::DialogTemplate t;
  t.id = IDD;
  t.caption = "CD";
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 434;
  t.cy = 286;
  t.fontFace = "Tahoma";
  t.fontPoints = 8;
  const DWORD label = WS_VISIBLE;
  // The upload path spells out its own styles instead of using this set, because ES_UPPERCASE
  // would change the letter case of a typed path.
  const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
  const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
  // The first radio button adds WS_GROUP to start the group, within which a click on one clears
  // the others.
  const DWORD radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  const DWORD total = WS_VISIBLE | SS_RIGHT;
  // Two places are shared. The account label and box lie under the participant label and edit, and
  // the net head under the cumulative head; the second of each starts without WS_VISIBLE. Whoever
  // shows one has to hide the other.
  t.items = {
      {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 4, 0, 426, 58},
      {0xFFFF, "Static", "Net Position for ", label, 0, 10, 10, 58, 9},
      {kScope, "ComboBox", "", list, 0, 70, 8, 80, 90},
      {kAccountLabel, "Static", "Client Acc. no. ", label, 0, 160, 10, 56, 9},
      {kAccount, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_UPPERCASE | WS_VSCROLL, 0, 218, 8, 64,
       90},
      {kParticipantLabel, "Static", "Participant Id", 0, 0, 160, 10, 56, 9},
      {kParticipant, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE, 0, 218, 8, 64, 12},
      {kTmLabel, "Static", "TM", label, 0, 10, 27, 12, 9},
      {kTm, "Edit", "", edit, 0, 24, 25, 34, 12},
      {kBranchLabel, "Static", "Branch", label, 0, 64, 27, 26, 9},
      {kBranch, "Edit", "", edit | ES_NUMBER, 0, 92, 25, 24, 12},
      {kDealerLabel, "Static", "Dealer", label, 0, 122, 27, 26, 9},
      {kDealer, "Edit", "", edit | ES_NUMBER, 0, 150, 25, 34, 12},
      {kDayNp, "Button", "Day's NP", radio | WS_GROUP, 0, 196, 26, 52, 10},
      {kCumulativeNp, "Button", "Cumulative NP", radio, 0, 250, 26, 64, 10},
      {kContractNp, "Button", "Contract NP", radio, 0, 318, 26, 60, 10},
      {0xFFFF, "Static", "File", label, 0, 10, 44, 14, 9},
      {kUploadPath, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 24, 42, 290, 12},
      {kBrowse, "Button", "....", WS_VISIBLE | WS_TABSTOP, 0, 318, 42, 24, 12},
      {kUpload, "Button", "&Upload", WS_VISIBLE | WS_TABSTOP, 0, 346, 42, 44, 12},
      // The heads stand in three rows as a row's lines do (contract, buy, sell
      // and net); AlignHeads sets each over its column of the lines.
      {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 4, 58, 426, 48},
      {kContractHead, "Static", "  Contract Descriptor", label, 0, 8, 63, 84, 9},
      {kBuyQtyHead, "Static", "Buy Qty.", label, 0, 100, 74, 40, 9},
      {kBuySide, "ComboBox", "", list, 0, 60, 72, 40, 40},
      {kBuyValueHead, "Static", "Buy Value", label, 0, 146, 74, 40, 9},
      {kBuyAvgHead, "Static", "Buy Avg. Price", label, 0, 190, 74, 52, 9},
      {kSellQtyHead, "Static", "Sell Qty.", label, 0, 100, 88, 40, 9},
      {kSellSide, "ComboBox", "", list, 0, 60, 86, 40, 40},
      {kSellValueHead, "Static", "Sell Value\n  ( in lacs.)", label, 0, 146, 88, 44, 18},
      {kSellAvgHead, "Static", "Sell Avg. Price", label, 0, 190, 88, 52, 9},
      {kNetHead, "Static", "    Net\nPosition", label, 0, 300, 86, 40, 18},
      {kCumulativeHead, "Static", "Cummulative\nNet Position", 0, 0, 300, 86, 46, 18},
      {kList, "ListBox", "",
       WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_USETABSTOPS | LBS_NOTIFY, 0, 4, 108, 426,
       128},
      {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 4, 236, 426, 34},
      {0xFFFF, "Static", "GRAND TOTAL", label, 0, 10, 248, 60, 9},
      {kTotalQty, "Static", "", total, 0, 80, 242, 60, 20},
      {kTotalValue, "Static", "", total, 0, 150, 242, 60, 20},
      {0xFFFF, "Static", "Net Value\n(in Lacs.)", label, 0, 260, 242, 50, 20},
      {kTotalNet, "Static", "", total, 0, 320, 246, 60, 10},
      {kStatus, "Static", "", WS_VISIBLE, 0, 4, 274, 426, 10},
      {kUnused, "Edit", "", WS_BORDER, 0, 0, 0, 0, 0},
  };
  platform::fw::RegisterDialogTemplate(t);
}

// The engine receives the page while it is still being constructed and has no window. The control
// helpers below allow for that: without a window they do nothing or return an empty value.
CNetPosPageFO::CNetPosPageFO() : CPropertyPage(IDD), m_pEngine(std::make_unique<CNetPositionFO>(this)) {
  RegisterTemplate();
}

CNetPosPageFO::~CNetPosPageFO() = default;

void CNetPosPageFO::DoDataExchange(CDataExchange* dx) { CPropertyPage::DoDataExchange(dx); }

// The order matters: the account box is filled and limited first, then the engine starts on a page
// whose controls exist, and the heads are aligned last.
BOOL CNetPosPageFO::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  ResetCombo(kAccount);
  // The box has no CBS_SORT style, so entries keep the order in which they are added and this one
  // stays on top. Without a session or database it is the only one added here.
  AddToCombo(kAccount, "ACCOUNT");
  CAppSession* s = GetAppSession();
  if (s && s->m_pDatabase) {
    std::vector<ldb_client_info> clients;
    // Result 7 adds no clients; with any other result, whatever the read put into the list is
    // added.
    if (s->m_pDatabase->ReadClientByAccount(clients) != 7) {
      for (const ldb_client_info& c : clients)
        AddToCombo(kAccount, positions::FieldText(c.account_number, sizeof c.account_number));
    }
  }
  LimitText(kAccount, 10);
  m_pEngine->Initialise();
  AlignHeads();
  return TRUE;
}

// The rows are lines of a fixed-pitch font, their figures at fixed columns
// (buy and sell lines: quantity, value and average price from characters 21,
// 36 and 56; the sell line's net quantity and value from 69 and 81): each
// head ends where its figures end, and each side's selector stands just left
// of its quantity head.
void CNetPosPageFO::AlignHeads() {
  CWnd* list = GetDlgItem(kList);
  if (list == nullptr) return;
  CRect box;
  // Window rectangles come in screen coordinates, while MoveWindow on a child expects those of its
  // parent, hence the conversion here and for each control below.
  list->GetWindowRect(&box);
  ScreenToClient(&box);
  CClientDC listDc(list);
  const HFONT listHandle = reinterpret_cast<HFONT>(list->SendMessage(WM_GETFONT, 0, 0));
  CFont* listFont = listHandle ? CFont::FromHandle(listHandle) : nullptr;
  CFont* oldListFont = listFont ? listDc.SelectObject(listFont) : nullptr;
  constexpr int kColumns = 90;  // the sell line's width
  // Averaging over 90 digits keeps fractions of a pixel. An extent of 545 gives about 6.06 per
  // character and puts column 90 at 545; a pitch cut to 6 would put it at 540.
  const double pitch = static_cast<double>(listDc.GetTextExtent(std::string(kColumns, '0')).cx) / kColumns;
  // The old font goes back before the device context is released, here and for the page's own
  // context at the end.
  if (oldListFont) listDc.SelectObject(oldListFont);
  // Without a usable pitch the heads stay where the template put them.
  if (pitch <= 0) return;
  const int textLeft = box.left + 2 + 2;  // the border, then the list's own inset
  CClientDC dc(this);
  const HFONT pageHandle = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
  CFont* pageFont = pageHandle ? CFont::FromHandle(pageHandle) : nullptr;
  CFont* oldFont = pageFont ? dc.SelectObject(pageFont) : nullptr;
  // Moves a head so that its widest line ends at the given column, and returns its new rectangle,
  // or an empty one if the control is missing. The height stays as it is. With textLeft 10, pitch
  // 7 and column 45 the right edge is 10 + 315 = 325; a text 50 pixels wide then gets 274 to 326,
  // one spare pixel on each side.
  auto place = [&](UINT id, int endColumn) {
    CWnd* head = GetDlgItem(static_cast<int>(id));
    if (head == nullptr) return CRect();
    std::string text;
    head->GetWindowText(text);
    int width = 0, lines = 0;
    // Measures line by line, since some captions hold a line break. When no further break is
    // found, min turns npos into the text's end, and the step past it ends the loop. An empty
    // caption takes one pass and has width 0.
    for (size_t from = 0; from <= text.size(); ++lines) {
      const size_t end = std::min(text.find('\n', from), text.size());
      width = std::max(width, static_cast<int>(dc.GetTextExtent(text.substr(from, end - from)).cx));
      from = end + 1;
    }
    CRect r;
    head->GetWindowRect(&r);
    ScreenToClient(&r);
    const int right = textLeft + static_cast<int>(endColumn * pitch + 0.5);
    r = CRect(right - width - 1, r.top, right + 1, r.bottom);
    head->MoveWindow(&r);
    return r;
  };
  // The arguments are end columns, not starts: 30 for quantity, 45 for value, 66 for average price
  // and 90 for the net figures. Both net heads get 90 because they share one place.
  place(kBuyValueHead, 45);
  place(kBuyAvgHead, 66);
  // This rectangle and the one for the buy quantity are kept, because the side selectors are
  // placed against the heads' new positions.
  const CRect sellQty = place(kSellQtyHead, 30);
  place(kSellValueHead, 45);
  place(kSellAvgHead, 66);
  place(kNetHead, 90);
  place(kCumulativeHead, 90);
  const CRect buyQty = place(kBuyQtyHead, 30);
  for (const auto& [combo, head] : {std::pair{kBuySide, buyQty}, std::pair{kSellSide, sellQty}}) {
    CWnd* c = GetDlgItem(static_cast<int>(combo));
    // An empty rectangle means the head was not found; the selector then stays put.
    if (c == nullptr || head.IsRectEmpty()) continue;
    CRect r;
    c->GetWindowRect(&r);
    ScreenToClient(&r);
    // Brings the selector's right edge to 6 pixels left of the head. With the head at 200 and the
    // selector ending at 150, the shift is 44 and it ends at 194.
    r.OffsetRect(head.left - 6 - r.right, 0);
    c->MoveWindow(&r);
  }
  if (oldFont) dc.SelectObject(oldFont);
}

// The scope, side and contract cases pass on each notification, not just a selection or click, so
// the engine gets wParam whole to tell them apart. Browse and Upload are filtered here. The base
// class sees the command in either case.
BOOL CNetPosPageFO::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kScope: m_pEngine->OnScopeChange(wParam, lParam); break;
    case kBuySide: m_pEngine->OnBuySideChange(wParam, lParam); break;
    case kSellSide: m_pEngine->OnSellSideChange(wParam, lParam); break;
    case kContractNp: m_pEngine->LoadOrders(wParam, lParam); break;
    case kBrowse:
      if (HIWORD(wParam) == BN_CLICKED) m_pEngine->BrowseUploadFile();
      break;
    case kUpload:
      if (HIWORD(wParam) == BN_CLICKED) m_pEngine->UploadPositionFile();
      break;
    default: break;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// Text beyond 511 characters is cut off. Without the page's window the result is empty.
std::string CNetPosPageFO::ItemText(UINT id) const {
  if (!m_hWnd) return {};
  char buffer[512] = {};
  ::GetDlgItemText(m_hWnd, static_cast<int>(id), buffer, sizeof buffer);
  return buffer;
}

void CNetPosPageFO::SetText(UINT id, const std::string& text) {
  if (m_hWnd) ::SetDlgItemText(m_hWnd, static_cast<int>(id), text.c_str());
}

// When the page has no window or the control is missing, the handle is null and the call does
// nothing; the other setters below follow the same pattern.
void CNetPosPageFO::Show(UINT id, bool show) {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::ShowWindow(h, show ? SW_SHOW : SW_HIDE);
}

void CNetPosPageFO::Enable(UINT id, bool enable) {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::EnableWindow(h, enable ? TRUE : FALSE);
}

// Reads the control's own style bit rather than IsWindowVisible, which also asks the parents: a
// control counts as shown even while the page itself is still hidden.
bool CNetPosPageFO::IsShown(UINT id) const {
  HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
  return h && (::GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool CNetPosPageFO::IsEnabled(UINT id) const {
  HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
  return h && ::IsWindowEnabled(h);
}

bool CNetPosPageFO::IsChecked(UINT id) const {
  HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
  return h && ::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CNetPosPageFO::Check(UINT id, bool checked) {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr)
    ::SendMessage(h, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CNetPosPageFO::Focus(UINT id) {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::SetFocus(h);
}

// Combo boxes and edits take different messages for the limit. The ids listed are the page's four
// combo boxes; a new one must be added here, or its limit would go out as an edit message.
void CNetPosPageFO::LimitText(UINT id, int characters) {
  HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
  if (!h) return;
  const bool combo = id == kScope || id == kAccount || id == kBuySide || id == kSellSide;
  ::SendMessage(h, combo ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

// -1 stands both for a missing control and for a box with nothing selected, as CB_ERR is -1.
int CNetPosPageFO::Selection(UINT combo) const {
  HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(combo)) : nullptr;
  return h ? static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0)) : -1;
}

// Returns the chosen list entry. Text typed into the account box is not a selection; ItemText
// reads that. CB_GETLBTEXT is told no buffer size, so entries have to stay shorter than 256
// characters.
std::string CNetPosPageFO::SelectedText(UINT combo) const {
  HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(combo)) : nullptr;
  const int at = Selection(combo);
  if (!h || at < 0) return {};
  char buffer[256] = {};
  ::SendMessage(h, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// An index of -1 clears the selection. Windows sends no CBN_SELCHANGE for a change made this way,
// so the page's OnCommand does not hear of it.
void CNetPosPageFO::Select(UINT combo, int index) {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(combo)) : nullptr)
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CNetPosPageFO::ResetCombo(UINT combo) {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(combo)) : nullptr)
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
}

void CNetPosPageFO::AddToCombo(UINT combo, const std::string& text) {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(combo)) : nullptr)
    ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CNetPosPageFO::ClearList() {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, kList) : nullptr) ::SendMessage(h, LB_RESETCONTENT, 0, 0);
}

// The list has no LBS_SORT style, so each line goes to the end and the lines of one row stay
// together in the order added.
void CNetPosPageFO::AddLine(const std::string& line) {
  if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, kList) : nullptr)
    ::SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

int CNetPosPageFO::LineCount() const {
  HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, kList) : nullptr;
  return h ? static_cast<int>(::SendMessage(h, LB_GETCOUNT, 0, 0)) : 0;
}

std::vector<std::string> CNetPosPageFO::Lines() const {
  std::vector<std::string> out;
  HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, kList) : nullptr;
  if (!h) return out;
  const int n = LineCount();
  for (int i = 0; i < n; ++i) {
    const LRESULT length = ::SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // One character more than the reported length, for the terminator. An error answer of -1 is
    // raised to 0 first, so the size cannot become negative.
    std::string line(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    ::SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
    // Drops the terminator and anything after it, as LB_GETTEXTLEN may report more than the text's
    // real length.
    line.resize(std::strlen(line.c_str()));
    out.push_back(line);
  }
  return out;
}

// Covers all four buttons, Exit included. A button that does not exist yet is skipped, so a call
// made before the sheet has created Print leaves that one out.
void CNetPosPageFO::EnableSheetButtons(bool enable) {
  CPropertySheet* sheet = GetSheet();
  if (!sheet || !sheet->m_hWnd) return;
  for (UINT id : {kRefreshButton, CNetPosSheet::kPrintButton, CNetPosSheet::kSaveButton, kExitButton})
    if (HWND h = ::GetDlgItem(sheet->m_hWnd, static_cast<int>(id))) ::EnableWindow(h, enable ? TRUE : FALSE);
}

// ---- The sheet ---------------------------------------------------------------------------------

CNetPosSheet::CNetPosSheet(LPCSTR caption, CWnd* parent, UINT firstPage) : CPropertySheet(caption, parent, firstPage) {
  // Decided once: a logon while the sheet is open adds no page, and m_pPage stays null for the
  // sheet's whole life.
  if (DerivativesLoggedOn()) {
    m_pPage = std::make_unique<CNetPosPageFO>();
    AddPage(m_pPage.get());
  }
  if (CAppSession* s = GetAppSession()) s->SetRegistryEntry(kKindNetPosSheet, 0, this, ::GetCurrentThreadId());
}

// The registry entry goes first, so that it no longer leads to a sheet being destroyed. A window
// still open is destroyed while the page lives, because WM_DESTROY may call the engine's Close.
CNetPosSheet::~CNetPosSheet() {
  if (CAppSession* s = GetAppSession()) s->ReleaseRegistryEntry(kKindNetPosSheet, 0);
  if (m_pPage && m_hWnd) ::DestroyWindow(m_hWnd);
  // The base's destructor still walks its pages: the page leaves the list before it is freed.
  if (m_pPage) RemovePage(m_pPage.get());
}

// Tells whether the buttons act on the CD page. In a sheet of two pages the second must be the
// active one; with the single page added by this constructor, the session's current market
// decides.
bool CNetPosSheet::DerivativesInForce() const {
  if (!m_pPage) return false;
  if (GetPageCount() == 2) return GetActiveIndex() == 1;
  CAppSession* s = GetAppSession();
  return s && s->GetCurrentMarket() == kMarketCD;
}

BOOL CNetPosSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  // The connection delivers the host's replies to the handles in the registry: the entry the
  // constructor made had no window yet, so it is written again now that the sheet has one.
  if (CAppSession* s = GetAppSession()) s->SetRegistryEntry(kKindNetPosSheet, 0, this, ::GetCurrentThreadId());
  auto rectOf = [this](UINT id) {
    CRect r;
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
      w->GetWindowRect(&r);
      ScreenToClient(&r);
    }
    return r;
  };
  // All three places are read before anything moves; otherwise the exchange would pick up a
  // button's new place instead of its old one.
  const CRect apply = rectOf(kSaveButton), ok = rectOf(kRefreshButton), cancel = rectOf(kExitButton);
  auto move = [this](UINT id, const CRect& r) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->MoveWindow(r.left, r.top, r.Width(), r.Height());
  };
  // Save takes Cancel's place and Exit takes Apply's. Print is created where OK stood, and Refresh
  // goes one button width and 6 pixels to its left: with OK at 100 and 75 wide, Refresh starts at
  // 19.
  move(kSaveButton, cancel);
  move(kExitButton, apply);
  CRect refresh = ok;
  refresh.OffsetRect(-(ok.Width() + 6), 0);
  move(kRefreshButton, refresh);
  SetDlgItemText(kSaveButton, "&Save");
  SetDlgItemText(kRefreshButton, "&Refresh");
  SetDlgItemText(kExitButton, "E&xit");
  // A property sheet keeps its Apply button disabled until a page reports a change, so Save has to
  // be enabled by hand.
  if (CWnd* save = GetDlgItem(kSaveButton)) save->EnableWindow(TRUE);
  m_Print.Create("&Print", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, ok, this, kPrintButton);
  // A window created at run time starts with the system font; this gives it the sheet's.
  m_Print.SendMessage(WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT, 0, 0)), TRUE);
  for (UINT id : {kSaveButton, kRefreshButton, kExitButton, kPrintButton})
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) CUtility::SetWindowExStyle(m_hWnd, w->GetSafeHwnd(), WS_EX_STATICEDGE);
  // The page refused an inquiry user before the buttons were arranged.
  CAppSession* s = GetAppSession();
  // This has to come last: Save was enabled and Print created only a few steps above, and both
  // would otherwise stay usable for user type 3.
  if (m_pPage && s && s->GetMarketSession(kMarketCD).m_UserType == 3) m_pPage->EnableSheetButtons(false);
  return TRUE;
}

BOOL CNetPosSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // These clicks end here and never reach the base class, so the standard handling of OK, Cancel
  // and Apply does not run. BN_CLICKED is 0, as is the high word when the dialog manager turns
  // Escape into IDCANCEL, so Escape counts as Exit.
  if (HIWORD(wParam) == BN_CLICKED &&
      (id == kRefreshButton || id == kPrintButton || id == kSaveButton || id == kExitButton)) {
    const bool inForce = DerivativesInForce();
    CNetPositionFO* engine = m_pPage ? &m_pPage->Engine() : nullptr;
    if (id == kExitButton) {
      // The mark keeps WM_DESTROY, which follows the end of the sheet, from closing the engine a
      // second time.
      if (inForce && engine && !m_bClosed) {
        engine->Close();
        m_bClosed = true;
      }
      EndDialog(IDCANCEL);  // Exit always ends the sheet, so a user is never held in it
    } else if (inForce && engine) {
      if (id == kRefreshButton) engine->Refresh();
      else if (id == kPrintButton) engine->Print();
      else engine->Save();
    }
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

LRESULT CNetPosSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOST_DATA) {
    // The low byte of wParam names the market. A reply for another market, or one that finds no
    // page window, is discarded here because the engine will not receive its pooled message.
    if ((wParam & 0xFF) == kMarketCD && m_pPage && m_pPage->m_hWnd) m_pPage->Engine().OnHostReply(wParam, lParam);
    else CPooledMessage::Discard(lParam);
    return 0;
  }
  if (message == WM_INVITATION) return 1;
  // Covers a sheet that ends without its Exit button. A parent gets WM_DESTROY before its children
  // are destroyed, so the page's controls still exist while the engine closes.
  if (message == WM_DESTROY && m_pPage && !m_bClosed && DerivativesInForce()) {
    m_pPage->Engine().Close();
    m_bClosed = true;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

// The result says whether the command was this one, not whether the window opened: a refusal with
// the message box also returns true.
bool RunNetPositionCommand(UINT command, CWnd* frame) {
  if (command != ID_NET_POSITION) return false;
  if (!DerivativesLoggedOn()) {
    ::MessageBox(frame ? frame->GetSafeHwnd() : nullptr, kNoDerivativesMarket, "Net Position", MB_OK);
    return true;
  }
  CNetPosSheet sheet("Net Position", nullptr, 0);
  // Blocks until the sheet ends. The sheet is a local object, so its registry entry is released on
  // return.
  sheet.DoModal();
  return true;
}
