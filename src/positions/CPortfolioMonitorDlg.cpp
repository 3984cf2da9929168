/*
 * Builds and runs the modal window that lists positions per contract and, below them, a scenario
 * list for trying out other figures. Load turns the controls into a filter, has the engine fill a
 * map and writes one list row per contract; participant rows can also arrive later as host
 * messages through WindowProc and OnHostData. Checking a row copies its shown texts to the
 * scenario list and unchecking removes it, both driven by the item-changed notification in
 * OnNotify. Each position row owns a heap pair of colour and contract token, so FreeRows has to
 * run before the rows are deleted. Scenario rows carry the bare token instead. The pane's
 * visibility and the sort directions are file globals that outlast the dialog.
 */
#include "positions/CPortfolioMonitorDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/CommandIds.h"
#include "common/InquirySessionValues.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/MessageBox.h"
#include "positions/DialogCombo.h"
#include "positions/PortfolioScenarioDialogs.h"
#include "positions/PositionReads.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "runtime/SplitFields.h"

using positions::ComboOf;
using positions::kMarketCD;
using positions::kOptionIdsAbove;
using positions::PM_FILTER;
using positions::PositionMap;
using positions::SessionDatabase;
using positions::ST_NET_POS_DATA;
using positions::SymbolDecimals;

namespace positions {

namespace {
// The function-local static is made on first use, so a runner can be installed during the start-up
// of another source file. It is returned by reference because the setter assigns through it.
TransactionChargesRunner& ChargesRunner() {
  static TransactionChargesRunner runner;
  return runner;
}

// Stands in for the transaction-charges dialog until the analytics install theirs.
class CChargesStandIn : public CDialog {
 public:
  enum { IDD = 228 };
  explicit CChargesStandIn(CWnd* parent) : CDialog(IDD, parent) {
    static std::once_flag once;
    // The template is registered once per process. It has to exist by DoModal; the base
    // constructor above has been given just the id.
    std::call_once(once, [] {
      platform::fw::DialogTemplate t;
      t.id = IDD;
      t.caption = "Transaction Charges";
      t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
      t.cx = 200;
      t.cy = 50;
      // The button is centred: (200 - 50) / 2 = 75.
      t.items = {{0xFFFF, "Static", "Transaction charges can not be set in this version.", WS_VISIBLE | SS_LEFT, 0,
                  7, 8, 186, 10},
                 {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 75, 28, 50, 14}};
      platform::fw::RegisterDialogTemplate(t);
    });
  }
};
}  // namespace

void SetTransactionChargesRunner(TransactionChargesRunner runner) { ChargesRunner() = std::move(runner); }

void RunTransactionCharges(CWnd* parent) {
  if (ChargesRunner()) {
    ChargesRunner()(parent);
    return;
  }
  CChargesStandIn dialog(parent);
  dialog.DoModal();
}

}  // namespace positions

namespace {

// Columns of the positions list, the check box column included. The scenario list has no check
// boxes and so one column less, 24.
constexpr int kColumnCount = 25;
constexpr const char* kPositionsSetting = "PMListColumns";
constexpr const char* kScenarioSetting = "SBListColumns";
constexpr const char* kShowHideSetting = "ShowHideSB";
constexpr const char* kNoPositions = "No positions available to display.";
constexpr const char* kFileFilter = "Text Files (*.txt)|*.txt|Comma Separated Files (*.csv)|*.csv||";
constexpr const char* kCaption = "Portfolio Monitor";

// Outlive the dialog: the pane's visibility and the ten sort directions.
int g_nShowScenario = 1;
// First index 0 is the positions list and 1 the scenario list; the second is the sort field 0-4. A
// 1 means that the next click sorts ascending.
int g_nSortAscending[2][5] = {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};

struct Column {
  const char* title;
  int width;
  bool right;
};
// The order is a contract with the rest of the file: WriteCells, MakeTotals, GenerateSquareOff,
// CopyToScenario and EditScenarioRow address these columns by number, so a column moved or added
// here must be followed there, and stored widths also apply by position.
constexpr Column kColumns[kColumnCount] = {
    {"Selection", 20, false},           {"Inst Type", 60, false},
    {"Symbol", 70, false},              {"Expiry", 70, false},
    {"Strike", 55, true},               {"Option Type", 30, false},
    {"Buy Qty", 55, true},              {"Buy Avg Price", 55, true},
    {"Buy Value(In Lakhs)", 55, true},  {"Sell Qty", 55, true},
    {"Sell Avg Price", 55, true},       {"Sell Value(In Lakhs)", 55, true},
    {"Net Qty", 55, true},              {"Net Value(In Lakhs)", 55, true},
    {"Mark To Market(In Lakhs)", 55, true}, {"Total Txn Cost(In Lakhs)", 55, true},
    {"Profit/Loss(In Lakhs)", 55, true}, {"LTP", 55, true},
    {"Implied Volatility", 55, true},   {"Delta", 55, true},
    {"Gamma", 55, true},                {"Vega", 55, true},
    {"Theta", 55, true},                {"Rho", 55, true},
    {"Days to Expiry", 55, true}};

CAppSession* Session() { return GetAppSession(); }
std::string Decimals(double v, int decimals) {
  char text[64];
  FormatFloat(text, sizeof text, v, -1, decimals, 1);
  return text;
}
// A format with a width pads on the left: 1.5 in "%9.2f" gives five blanks and "1.50". Those cells
// can still be read back, because atof skips leading blanks.
std::string Fixed(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}
bool SameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The shown strike: host units in rupees with the symbol's decimals; empty for futures.
std::string StrikeCell(const std::string& strike, const std::string& symbol) {
  // A strike of "835000000" is shown as 83.5, with as many decimals as the symbol has. "-1" is the
  // mark of a contract without a strike.
  if (strike == "-1" || strike.empty()) return "";
  return Decimals(std::atof(strike.c_str()) / 10'000'000.0, SymbolDecimals(symbol));
}

// Widths "w1,w2,..." into the columns, from column 0; text after the last comma is ignored.
void ApplyWidths(CKXListCtrl& list, const std::string& text, int columns) {
  const std::vector<std::string> widths = runtime::SplitFields(text, ',');
  // Adding 1 to the column, rather than taking 1 from size(), keeps the unsigned comparison right
  // for an empty vector. With "20,60,x" columns 0 and 1 are set and the x is left out.
  for (int column = 0; static_cast<std::size_t>(column) + 1 < widths.size() && column < columns; ++column)
    list.SetColumnWidth(column, std::atoi(widths[static_cast<std::size_t>(column)].c_str()));
}

// Every width is followed by a comma, the last one too, because ApplyWidths drops what stands
// after the last comma.
std::string Widths(const CKXListCtrl& list, int columns) {
  std::string text;
  for (int c = 0; c < columns; ++c) text += std::to_string(list.GetColumnWidth(c)) + ",";
  return text;
}

// Handed by address through the sort message to CompareRows. It lives on the stack of Sort, which
// is enough as SendMessage returns after the sorting is done.
struct SortParam {
  bool scenario;
  int field;  // 0-4
  bool ascending;
};

// Orders two rows by their contracts as read from the database, not by the cell texts, so expiries
// sort as times and strikes as numbers. Rows whose contract can not be read compare as equal.
int CompareRows(LPARAM a, LPARAM b, LPARAM param) {
  const SortParam& p = *reinterpret_cast<const SortParam*>(param);
  // The item data differ by list: the scenario list holds the token itself, the positions list a
  // pointer to the colour and token pair. A row without a pair gives token 0.
  auto token = [&](LPARAM data) -> std::int32_t {
    if (p.scenario) return static_cast<std::int32_t>(data);
    const auto* pair = reinterpret_cast<const std::pair<COLORREF, std::int32_t>*>(data);
    return pair ? pair->second : 0;
  };
  CKorvexDB* db = SessionDatabase();
  ldb_security_info x{}, y{};
  if (!db || db->GetSecurityInfoByToken(token(a), &x) != 0 || db->GetSecurityInfoByToken(token(b), &y) != 0) return 0;
  // -1 counts as 0, so contracts without a strike come before those with a positive strike when
  // ascending.
  auto number = [](std::int32_t v) { return v == -1 ? 0 : v; };
  int order = 0;
  switch (p.field) {
    // The text comparisons are bounded by the field size, so a field filled to its last byte needs
    // no terminator.
    case 0: order = strncasecmp(x.instrument_name, y.instrument_name, sizeof x.instrument_name); break;
    case 1: order = strncasecmp(x.symbol, y.symbol, sizeof x.symbol); break;
    // The second comparison yields 0 or 1 as a number: 5 against 9 gives -1, 9 against 5 gives 1,
    // and equal values give 0.
    case 2: order = number(x.expiry_date) < number(y.expiry_date) ? -1 : number(x.expiry_date) > number(y.expiry_date); break;
    case 3: order = number(x.strike_price) < number(y.strike_price) ? -1 : number(x.strike_price) > number(y.strike_price); break;
    case 4: order = strncasecmp(x.option_type, y.option_type, 3); break;
    default: return 0;
  }
  return p.ascending ? order : -order;
}

}  // namespace

// Describes the window and its controls in dialog units, once per process however many dialogs are
// made. The pane is laid out as shown; ApplyPaneLayout makes the hidden form from that.
void CPortfolioMonitorDlg::RegisterTemplate() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = kCaption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 659;
    t.cy = 370;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
    const DWORD push = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    const DWORD report = WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
    // The account combo and the participant edit lie at the same place, and ViewChanged shows one
    // of them at a time. WS_GROUP on the first radio button of each pair keeps the two pairs
    // apart, so choosing Day or IOC leaves the choice between cumulative and today's positions
    // alone. The refresh button is made hidden and disabled.
    t.items = {
        {0xFFFF, "Static", "TM Code", label, 0, 5, 7, 30, 8},
        {kTmCode, "Edit", "", edit | WS_DISABLED, 0, 36, 5, 34, 12},
        {0xFFFF, "Static", "Branch Id", label, 0, 76, 7, 32, 8},
        {kBranch, "Edit", "", edit | WS_DISABLED, 0, 110, 5, 24, 12},
        {0xFFFF, "Static", "User Id", label, 0, 140, 7, 26, 8},
        {kUser, "Edit", "", edit | WS_DISABLED, 0, 168, 5, 30, 12},
        {0xFFFF, "Static", "Pro/Cli", label, 0, 206, 7, 26, 8},
        {kView, "ComboBox", "", list, 0, 234, 5, 70, 80},
        {kAccountLabel, "Static", "Account No", label, 0, 312, 7, 50, 8},
        {kAccount, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_UPPERCASE | WS_VSCROLL, 0, 364, 5,
         64, 80},
        {kParticipant, "Edit", "", edit, 0, 364, 5, 64, 12},
        {0xFFFF, "Static", "Spot/Future", label, 0, 436, 7, 40, 8},
        {kSpotFuture, "ComboBox", "", list, 0, 478, 5, 50, 60},
        {1281, "Static", "Future Expiry", label, 0, 536, 7, 46, 8},
        {kFutureExpiry, "ComboBox", "", list, 0, 584, 5, 68, 80},
        {0xFFFF, "Static", "Model", label, 0, 5, 25, 26, 8},
        {kModel, "ComboBox", "", list, 0, 36, 23, 98, 60},
        {0xFFFF, "Static", "Domestic Interest            Rate", label, 0, 140, 22, 54, 16},
        {kDomestic, "Edit", "", edit, 0, 196, 23, 30, 12},
        {0xFFFF, "Static", "Foreign Interest         Rate", label, 0, 232, 22, 50, 16},
        {kForeign, "Edit", "", edit | WS_DISABLED, 0, 284, 23, 30, 12},
        {0xFFFF, "Static", "Positions:", label, 0, 322, 25, 34, 8},
        {kCumulative, "Button", "Cu&mmulative Position", radio | WS_GROUP, 0, 358, 24, 86, 10},
        {kToday, "Button", "&Today's Position", radio, 0, 446, 24, 72, 10},
        {kSetCharges, "Button", "S&et Charges", push, 0, 524, 22, 50, 14},
        {kGet, "Button", "&Get", push | BS_DEFPUSHBUTTON, 0, 580, 22, 34, 14},
        {kRefresh, "Button", "&Refresh", (push & ~WS_VISIBLE) | WS_DISABLED, 0, 618, 22, 34, 14},
        {kPositions, WC_LISTVIEW, "", report, 0, 5, 40, 649, 104},
        {0xFFFF, "Button", "Square Off", WS_VISIBLE | BS_GROUPBOX, 0, 5, 158, 170, 24},
        {kDay, "Button", "&Day", radio | WS_GROUP, 0, 12, 168, 30, 10},
        {kIoc, "Button", "&IOC", radio, 0, 46, 168, 30, 10},
        {kSquareOff, "Button", "Generate &File", push, 0, 100, 165, 70, 14},
        {kSave, "Button", "&Save", push, 0, 182, 165, 50, 14},
        {kUpload, "Button", "&Upload", push, 0, 236, 165, 50, 14},
        {kSelectAll, "Button", "Select &All", push, 0, 290, 165, 50, 14},
        {kClearAll, "Button", "&Clear All", push, 0, 344, 165, 50, 14},
        {kShowHide, "Button", "&Hide Scenario Builder", push, 0, 398, 165, 90, 14},
        {kAddContracts, "Button", "Add C&ontracts", push, 0, 492, 165, 60, 14},
        {kScenarioGroup, "Button", "Scenario Builder", WS_VISIBLE | BS_GROUPBOX, 0, 5, 184, 649, 136},
        {kScenario, WC_LISTVIEW, "", report, 0, 10, 194, 639, 110},
        {kStatus, "Static", "", label, 0, 5, 330, 580, 10},
        {kExit, "Button", "E&xit", push, 0, 604, 326, 50, 14},
    };
    // The two totals rows: a label and a value per total, at the same places under each list.
    static const char* const kLabels[9] = {"Buy Qty", "Buy Val", "Sell Qty", "Sell Val", "Net Qty",
                                           "Net Val", "Mark To Market", "Txn Cost", "Profit/Loss"};
    // Widths in dialog units, in the order of the labels. With the first label at 38 and gaps of 2
    // the last box ends at 624, within the lists' right edges.
    static const int kLabelWidths[9] = {28, 28, 28, 28, 28, 28, 52, 32, 38};
    static const int kValueWidths[9] = {26, 34, 26, 34, 26, 34, 34, 32, 34};
    for (int row = 0; row < 2; ++row) {
      // Both rows start 4 units under their list: 40 + 104 + 4 = 148 and 194 + 110 + 4 = 308.
      const int y = row == 0 ? 148 : 308;
      t.items.push_back({0xFFFF, "Static", "TOTAL", label, 0, row == 0 ? 5 : 10, y, 24, 8});
      // The first label starts at 38 and is 28 wide, so its box is at 66; that is 26 wide and a
      // gap of 2 follows, which puts the second label at 94.
      int x = 38;
      for (int i = 0; i < 9; ++i) {
        t.items.push_back({0xFFFF, "Static", kLabels[i], label, 0, x, y, kLabelWidths[i], 8});
        x += kLabelWidths[i];
        // Each figure in a box of its own, so that it reads with the label before it
        // (an empty list's totals are empty boxes).
        t.items.push_back({row == 0 ? kPositionTotals[i] : kScenarioTotals[i], "Static", "",
                           label | SS_RIGHT | SS_SUNKEN, 0, x, y - 1, kValueWidths[i], 10});
        x += kValueWidths[i] + 2;
      }
    }
    platform::fw::RegisterDialogTemplate(t);
  });
}

// The template must be registered before DoModal is called. The folder kept here is where the save
// dialog starts.
CPortfolioMonitorDlg::CPortfolioMonitorDlg(CWnd* parent) : CDialog(IDD, parent) {
  RegisterTemplate();
  m_strUserFolder = CUtility::GetPath(kMarketCD, 3);
}

// FreeRows returns at once when the list window has gone, so this is a last resort for rows still
// held. The registry entry given back is the one OnInitDialog set, under the same kind and index.
CPortfolioMonitorDlg::~CPortfolioMonitorDlg() {
  FreeRows();
  if (CAppSession* s = Session()) s->ReleaseRegistryEntry(kKindPortfolioMonitorDlg, 0);
}

// A control that does not exist reads as empty text, so the callers need no check of their own.
std::string CPortfolioMonitorDlg::ItemText(UINT id) const {
  CWnd* w = GetDlgItem(static_cast<int>(id));
  if (!w) return {};
  std::string text;
  w->GetWindowText(text);
  return text;
}

bool CPortfolioMonitorDlg::ScenarioShown() { return g_nShowScenario == 1; }

void CPortfolioMonitorDlg::ShowStatus(const std::string& text) { SetDlgItemText(kStatus, text.c_str()); }

// The button and the two order types go together. They are on only while the listed rows belong to
// the chosen criteria; Load decides that, and a change of the criteria combos turns them off.
void CPortfolioMonitorDlg::EnableSquareOff(bool enable) {
  for (UINT id : {kSquareOff, kDay, kIoc})
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(enable ? TRUE : FALSE);
}

// The list keeps the index of the state image in bits 12 to 15 of the item state: 1 is an
// unchecked box, 2 a checked one. 0x2000 >> 12 is 2, so that row is checked.
bool CPortfolioMonitorDlg::IsChecked(int item) const {
  return ((m_List.GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) & 0xF) == 2;
}

// Setting the box raises the same item-changed notification as a click, so outside a fill this
// also copies the row to the scenario list or removes it there.
void CPortfolioMonitorDlg::SetChecked(int item, bool checked) {
  m_List.SetItemState(item, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void CPortfolioMonitorDlg::MakeColumns(CKXListCtrl& list, bool checks, const char* setting) {
  // Without check boxes the first title is skipped and the rest move left by one: column 12, Net
  // Qty, of the positions list is column 11 of the scenario list.
  const int first = checks ? 0 : 1;
  for (int c = first; c < kColumnCount; ++c)
    list.InsertColumn(c - first, kColumns[c].title, kColumns[c].right ? LVCFMT_RIGHT : LVCFMT_LEFT, kColumns[c].width);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES |
                        (checks ? LVS_EX_CHECKBOXES : 0));
  // Applied after the columns exist, since the widths are set on them. With no stored setting the
  // widths of the table stay.
  std::string widths;
  CAppRegistry().GetUserValue(setting, widths, kMarketCD);
  if (!widths.empty()) ApplyWidths(list, widths, kColumnCount - first);
  list.SendMessage(LVM_SETFITTOTEXTS, TRUE, 0);
}

BOOL CPortfolioMonitorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The members must be attached to their controls before anything below uses them: the columns,
  // the edit rules and, through Load, the rows.
  m_List.SubclassDlgItem(kPositions, this);
  m_Scenario.SubclassDlgItem(kScenario, this);
  m_Domestic.SubclassDlgItem(kDomestic, this);
  m_Foreign.SubclassDlgItem(kForeign, this);
  m_ParticipantEdit.SubclassDlgItem(kParticipant, this);
  m_List.SetListFlags(CKXListCtrl::kRowColours, 0);
  MakeColumns(m_List, true, kPositionsSetting);
  MakeColumns(m_Scenario, false, kScenarioSetting);

  CAppSession* s = Session();
  const CMarketSession* cd = s ? &s->GetMarketSession(kMarketCD) : nullptr;
  // The account is switched on again by ViewChanged when the view is the clients' one; the other
  // three are for show and are read back by Criteria.
  for (UINT id : {kTmCode, kBranch, kUser, kAccount})
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(FALSE);
  SendDlgItemMessage(kTmCode, EM_LIMITTEXT, 5, 0);
  SendDlgItemMessage(kBranch, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessage(kUser, EM_LIMITTEXT, 5, 0);
  m_ParticipantEdit.SetKind(CGEdit::kAlphaNumeric);
  m_ParticipantEdit.LimitText(12);
  for (CGEdit* rate : {&m_Domestic, &m_Foreign}) {
    rate->SetKind(CGEdit::kPrice);
    rate->LimitText(5);
    rate->EnableDecimalRules(TRUE);
  }
  if (cd) {
    SetDlgItemText(kTmCode, positions::FieldText(cd->m_MemberId, 5).c_str());
    SetDlgItemText(kBranch, std::to_string(InquirySessionValues::BranchId(*cd)).c_str());
    SetDlgItemText(kUser, std::to_string(cd->m_UserId).c_str());
  }
  // Off until Load has found rows that may be squared off.
  EnableSquareOff(false);
  m_ParticipantEdit.EnableWindow(FALSE);
  m_ParticipantEdit.ShowWindow(SW_HIDE);
  ComboOf expiriesCombo(*this, kFutureExpiry);
  auto* expiries = expiriesCombo.get();
  if (s && expiries)
    for (double t : s->GetExpiryDates()) {
      // The buffer is zeroed for every date, so the text is terminated even if nothing is written
      // to it.
      char text[16] = {};
      s->GetUtility().ExchTimeToDateText(static_cast<std::int32_t>(t), text);
      expiries->AddString(text);
    }
  // Both defaults have to be set before Load runs below, as it reads the choice between today's
  // and cumulative positions.
  CheckDlgButton(kToday, BST_CHECKED);
  CheckDlgButton(kDay, BST_CHECKED);

  ComboOf viewCombo(*this, kView);
  auto* view = viewCombo.get();
  const int userType = cd ? cd->m_UserType : 0;
  const int memberType = cd ? cd->m_UserCategory : 0;
  // A user of type 3 in category 5 gets an empty combo. The selection is then -1, which Criteria
  // passes on as the view and for which Load keeps the square-off disabled.
  if (!(userType == 3 && memberType == 5)) {
    // The order counts: Criteria stores the selected index as the view, and that is compared with
    // the kView constants. PARTICIPANT comes last, so leaving it out does not move the others.
    for (const char* v : {"ALL", "PROPRIETARY", "CLIENTS"}) view->AddString(v);
    if ((userType == 3 || userType == 4) && memberType == 4) view->AddString("PARTICIPANT");
    view->SetCurSel(0);
  }
  ComboOf spotCombo(*this, kSpotFuture);
  auto* spot = spotCombo.get();
  spot->AddString("Spot");
  spot->AddString("Future");
  spot->SetCurSel(0);
  // Goes with "Spot" selected above; OnCommand enables the expiries when "Future" is chosen.
  GetDlgItem(kFutureExpiry)->EnableWindow(FALSE);
  ComboOf modelCombo(*this, kModel);
  auto* model = modelCombo.get();
  model->AddString("Garman Kohlhagen");
  model->AddString("Black & Scholes");
  // Setting the selection from code sends no CBN_SELCHANGE, so ShowForeignRate does not run here.
  // The foreign rate stays empty, which Rate reads as 0.
  model->SetCurSel(1);
  ComboOf accountCombo(*this, kAccount);
  auto* account = accountCombo.get();
  // A heading rather than an account: Criteria treats this text as no account filter.
  account->AddString("ACCOUNT");
  std::vector<ldb_client_info> clients;
  if (CKorvexDB* db = SessionDatabase(); db && db->ReadClientByAccount(clients) != 7)
    for (const ldb_client_info& c : clients)
      account->AddString(positions::FieldText(reinterpret_cast<const char*>(&c), 11).c_str());
  account->LimitText(10);
  // An inquiry user sees the positions but may not replace every stored one.
  if (userType == 3) GetDlgItem(kUpload)->EnableWindow(FALSE);

  // The domestic rate of the custom settings, else the exchange's.
  if (CKorvexDB* db = SessionDatabase()) {
    const std::int32_t rate = localdb::EffectiveDomesticRate(*db);
    // The rate is in hundredths of a percent: 650 is shown as "6.50". Below 1 the field stays
    // empty and later counts as 0.
    if (rate >= 1) SetDlgItemText(kDomestic, Decimals(rate / 100.0, 2).c_str());
  }
  // Must come after the combos, radio buttons and domestic rate are set, because it takes its
  // criteria and rates from the controls.
  Load();
  GetDlgItem(kView)->SetFocus();
  if (s) s->SetRegistryEntry(kKindPortfolioMonitorDlg, 0, this, ::GetCurrentThreadId());
  std::string shown;
  CAppRegistry().GetUserValue(kShowHideSetting, shown, kMarketCD);
  // Any other text, or no setting, leaves the state that the last dialog of this run had.
  if (shown == "1") g_nShowScenario = 1;
  if (shown == "0") g_nShowScenario = 0;
  // Called for the hidden state only. The template already has the pane shown, and a call for that
  // state would grow the window by the pane's height once more.
  if (g_nShowScenario == 0) ApplyPaneLayout();
  // FALSE tells the dialog that the focus has been set, so it does not move it to the first
  // control.
  return FALSE;
}

// ---- Criteria ---------------------------------------------------------------------------------

std::int32_t CPortfolioMonitorDlg::Rate(UINT id) const {
  // Gives the percent in an edit field as a whole number of hundredths; empty or unreadable text
  // gives 0.
  const std::string text = ItemText(id).substr(0, 19);
  if (text.empty()) return 0;
  // Hundredths of a percent, truncated; the decimal text is read exactly.
  positions::MoneyUnits units = 0;
  if (!positions::ParseRupeesText(text.data(), text.size(), units)) return 0;
  // One whole percent is 10,000,000 units, so dividing by 100,000 leaves hundredths: "6.5" is
  // 65,000,000 units and gives 650, and "6.509" gives 650 as well.
  return static_cast<std::int32_t>(units / 100'000);
}

std::int16_t CPortfolioMonitorDlg::Model() const {
  // Any text other than the one name, an empty one included, selects Black & Scholes.
  return ItemText(kModel) == "Garman Kohlhagen" ? positions::kGarmanKohlhagen : positions::kBlackScholes;
}

std::string CPortfolioMonitorDlg::SpotSource() const {
  // The engine is given either the word "SPOT" or the text of the chosen future expiry.
  return ItemText(kSpotFuture) == "Spot" ? "SPOT" : ItemText(kFutureExpiry);
}

PM_FILTER CPortfolioMonitorDlg::Criteria() const {
  // Zeroed, so a filter that is not set below stays empty.
  PM_FILTER f{};
  HWND view = ::GetDlgItem(m_hWnd, static_cast<int>(kView));
  f.View = view ? static_cast<int>(::SendMessage(view, CB_GETCURSEL, 0, 0)) : -1;
  if (f.View == positions::kViewClients) {
    // The account counts in the clients' view only. The precision in the format cuts a typed text
    // to 10 characters.
    const std::string account = ItemText(kAccount);
    if (!account.empty() && account != "ACCOUNT") std::snprintf(f.Account, sizeof f.Account, "%.10s", account.c_str());
  }
  f.BranchId = std::atoi(ItemText(kBranch).c_str());
  f.UserId = std::atoi(ItemText(kUser).c_str());
  // Participant and Cumulative are filled for this view alone. In the other views Load hands the
  // cumulative choice to the engine as an argument of its own.
  if (f.View == positions::kViewParticipant) {
    const std::string id = ItemText(kParticipant);
    if (!id.empty()) std::snprintf(f.Participant, sizeof f.Participant, "%.12s", id.c_str());
    f.Cumulative = IsDlgButtonChecked(kCumulative) == BST_CHECKED ? 1 : 0;
  }
  return f;
}

// ---- Rows -------------------------------------------------------------------------------------

void CPortfolioMonitorDlg::FreeRows() {
  // Without a window there are no items left to read.
  if (!m_List.GetSafeHwnd()) return;
  for (int i = 0; i < m_List.GetItemCount(); ++i) {
    delete reinterpret_cast<std::pair<COLORREF, std::int32_t>*>(m_List.GetItemData(i));
    // The pointer is cleared after the delete, so a later call finds null and deletes nothing.
    // That matters because Close, WM_DESTROY and the destructor can all reach this for the same
    // rows.
    m_List.SetItemData(i, 0);
  }
}

// Writes the cells from index first onwards; 0 writes a whole row and 5 leaves the contract's
// texts as they stand. The strike is expected in host units, and money in rupees is shown in
// lakhs: 2,500,000 becomes 25.00.
void CPortfolioMonitorDlg::WriteCells(CKXListCtrl& list, int item, int first, const ST_NET_POS_DATA& r) {
  const int d = SymbolDecimals(r.Symbol);
  const std::string cells[24] = {r.InstType,
                                 r.Symbol,
                                 r.Expiry,
                                 StrikeCell(r.Strike, r.Symbol),
                                 SameNoCase(r.OptType, "XX") ? "" : r.OptType,
                                 std::to_string(r.BuyQty),
                                 Decimals(r.BuyAvgPrice, d),
                                 Fixed("%9.2f", r.BuyValue / 100'000),
                                 std::to_string(r.SellQty),
                                 Decimals(r.SellAvgPrice, d),
                                 Fixed("%9.2f", r.SellValue / 100'000),
                                 std::to_string(r.NetQty),
                                 Fixed("%9.2f", r.NetValue / 100'000),
                                 Fixed("%9.2f", r.MTM / 100'000),
                                 Fixed("%9.4f", r.TxnCost / 100'000),
                                 Fixed("%9.2f", r.ProfitLoss / 100'000),
                                 Decimals(r.LTP, d),
                                 Decimals(r.ImpliedVol, 4),
                                 Decimals(r.Delta, 4),
                                 Decimals(r.Gamma, 4),
                                 Decimals(r.Vega, 4),
                                 Decimals(r.Theta, 4),
                                 Decimals(r.Rho, 4),
                                 std::to_string(r.DaysToExpiry)};
  // The check box takes column 0 of the positions list, so its cells move right by one: the net
  // quantity, cell 11, goes to column 12 there and to column 11 in the scenario list.
  for (int c = first; c < 24; ++c) list.SetItemText(item, c + (list.m_hWnd == m_List.m_hWnd ? 1 : 0), cells[c].c_str());
}

void CPortfolioMonitorDlg::WriteRow(const ST_NET_POS_DATA& row) {
  const int item = m_List.InsertItem(m_List.GetItemCount(), "");
  WriteCells(m_List, item, 0, row);
  ldb_security_info summary{};
  CKorvexDB* db = SessionDatabase();
  // A contract that is not found gives expiry 0, and the colour is still asked for with that.
  const std::int32_t expiry = db && db->ReadContractSummaryByToken(row.Token, &summary) == 0 ? summary.expiry_date : 0;
  CAppSession* s = Session();
  const COLORREF colour = s ? s->GetContractColour(expiry, row.InstType, row.OptType) : RGB(255, 255, 255);
  // The item owns this pair until FreeRows deletes it. Sorting and the scenario functions read the
  // token from it, so the two members must keep their order and types.
  m_List.SetItemData(item, reinterpret_cast<DWORD_PTR>(new std::pair<COLORREF, std::int32_t>(colour, row.Token)));
}

// Adds up the shown texts, not the engine's values, so a total agrees with the rounded cells above
// it: two rows of 0.004 lakh each read 0.00 and total 0.00. An empty list shows zeros, or empty
// boxes when emptyWhenNoRows is set.
void CPortfolioMonitorDlg::MakeTotals(CKXListCtrl& list, const UINT (&ids)[9], int offset, bool emptyWhenNoRows) {
  if (emptyWhenNoRows && list.GetItemCount() == 0) {
    for (UINT id : ids) SetDlgItemText(id, "");
    return;
  }
  // Column numbers of the positions list, in the order of the total labels. The scenario list
  // passes an offset of 1, so its buy quantity is read from column 5.
  static constexpr int kColumnsOfTotals[9] = {6, 8, 9, 11, 12, 13, 14, 15, 16};
  double sums[9] = {};
  for (int i = 0; i < list.GetItemCount(); ++i)
    for (int t = 0; t < 9; ++t) sums[t] += std::atof(list.GetItemText(i, kColumnsOfTotals[t] - offset).c_str());
  for (int t = 0; t < 9; ++t) {
    // The three quantities are shown as whole numbers. Transaction cost, index 7, keeps four
    // decimals as in its cells.
    const bool quantity = t == 0 || t == 2 || t == 4;
    const std::string text = quantity ? std::to_string(static_cast<long long>(std::llround(sums[t])))
                                      : Fixed(t == 7 ? "%9.4f" : "%9.2f", sums[t]);
    SetDlgItemText(ids[t], text.c_str());
  }
}

// ---- Commands ---------------------------------------------------------------------------------

void CPortfolioMonitorDlg::Load() {
  // While this is set OnNotify ignores item changes. Rows are inserted before they get their data,
  // and the notifications of that must not reach the scenario list.
  m_bFilling = true;
  // Has to precede the deletion of the items, which hold the only pointers to the pairs.
  FreeRows();
  m_List.DeleteAllItems();
  m_Scenario.DeleteAllItems();
  const PM_FILTER filter = Criteria();
  const std::int16_t cumulative = IsDlgButtonChecked(kCumulative) == BST_CHECKED ? 1 : 0;
  PositionMap map;
  m_Engine.BuildPositions(filter, map, Model(), Rate(kDomestic), Rate(kForeign), SpotSource(), cumulative);
  // The map is walked in key order, which is the order of the rows until the user sorts them.
  for (const auto& [key, row] : map) WriteRow(row);
  m_bFilling = false;
  if (m_List.GetItemCount() == 0) {
    EnableSquareOff(false);
    ShowStatus(kNoPositions);
  } else {
    // Square-off is offered for today's positions alone, not for a participant and not when no
    // view is selected.
    EnableSquareOff(filter.View != positions::kViewParticipant && cumulative != 1 && filter.View >= 0);
  }
  MakeTotals(m_List, kPositionTotals, 0, false);
}

void CPortfolioMonitorDlg::ViewChanged() {
  // Turned off first; the Load below turns it on again if the new view allows it.
  EnableSquareOff(false);
  const int view = ComboOf(*this, kView).box.GetCurSel();
  ComboOf accountCombo(*this, kAccount);
  auto* account = accountCombo.get();
  // The account combo and the participant edit share one place, so every branch hides one and
  // shows the other. The disabled account has its selection cleared as well.
  if (view == positions::kViewClients) {
    account->EnableWindow(TRUE);
    account->ShowWindow(SW_SHOW);
    account->SetFocus();
    account->SetCurSel(0);
    m_ParticipantEdit.EnableWindow(FALSE);
    m_ParticipantEdit.ShowWindow(SW_HIDE);
    SetDlgItemText(kAccountLabel, "Account No");
  } else if (view == positions::kViewParticipant) {
    account->EnableWindow(FALSE);
    account->SetCurSel(-1);
    account->ShowWindow(SW_HIDE);
    m_ParticipantEdit.EnableWindow(TRUE);
    m_ParticipantEdit.ShowWindow(SW_SHOW);
    m_ParticipantEdit.SetFocus();
    SetDlgItemText(kAccountLabel, "Participant ID");
  } else {
    account->EnableWindow(FALSE);
    account->SetCurSel(-1);
    m_ParticipantEdit.EnableWindow(FALSE);
    m_ParticipantEdit.ShowWindow(SW_HIDE);
    // The typed participant is dropped here, while changing to the clients' view merely hides it.
    m_ParticipantEdit.SetWindowText("");
    SetDlgItemText(kAccountLabel, "Account No");
    account->ShowWindow(SW_SHOW);
  }
  ShowStatus("");
  Load();
  // A participant's rows can still come from the host after Load has returned, so its text about
  // no positions is taken away again.
  if (view == positions::kViewParticipant) ShowStatus("");
}

void CPortfolioMonitorDlg::SelectAll() {
  ShowStatus("");
  // The copying to the scenario list happens in OnNotify, once per box that changes. Boxes already
  // checked are passed over, which spares the user the overwrite question for their contracts.
  for (int i = 0; i < m_List.GetItemCount(); ++i)
    if (!IsChecked(i)) SetChecked(i, true);
}

void CPortfolioMonitorDlg::ClearAll() {
  ShowStatus("");
  for (int i = 0; i < m_List.GetItemCount(); ++i)
    if (IsChecked(i)) SetChecked(i, false);
  // Unchecking has removed the rows that came from the positions list; this also removes the
  // contracts added by hand.
  m_Scenario.DeleteAllItems();
  MakeTotals(m_Scenario, kScenarioTotals, 1, true);
}

void CPortfolioMonitorDlg::Upload() {
  ShowStatus("");
  if (IsDlgButtonChecked(kCumulative) == BST_CHECKED) {
    ShowStatus("");
    Load();
  }
  CFileDialog dialog(TRUE, ".csv.txt", "NetPosition", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     kFileFilter, this);
  if (dialog.DoModal() != IDOK) return;
  // The list is not rebuilt after an upload; stored positions show up with the next Load.
  switch (m_Engine.UploadPositions(dialog.GetPathName())) {
    case 0: ShowStatus("Net Position data uploaded successfully."); break;
    case -1: ShowStatus("Unable to upload file"); break;
    case -2: ShowStatus("No records in file"); break;
    case -3: ShowStatus("Error in out file creation"); break;
    case -4: ShowStatus("Error in some records in file"); break;
    case -5: ShowStatus("Error in updation of DB"); break;
    case -6: ShowStatus(CUtility::GetUploadStatusText(16)); break;
    default: break;
  }
}

void CPortfolioMonitorDlg::Save() {
  ShowStatus("");
  if (m_List.GetItemCount() == 0) {
    ShowStatus("No Positions to Save.");
    return;
  }
  // The second button, No, is the default, so pressing Enter does not start a save; any answer but
  // Yes ends it here.
  if (::MessageBox(m_hWnd,
                   "Are all trading activities completed - including modifications / give up approvals/rejections?",
                   kCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  CFileDialog dialog(FALSE, ".csv.txt", "NetPosition", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     kFileFilter, this);
  // The file dialog is given a pointer into this string, so it must live until DoModal has
  // returned.
  const std::string folder = m_strUserFolder + "\\";
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  ShowStatus(m_Engine.SavePositions(dialog.GetPathName()) != 0 ? "Net Position data saved successfully."
                                                                : "Unable to save Net Position data.");
}

void CPortfolioMonitorDlg::GenerateSquareOff() {
  ShowStatus("");
  const PM_FILTER criteria = Criteria();
  if (m_List.GetItemCount() == 0) {
    ShowStatus("No Positions to Square Off.");
    return;
  }
  if (criteria.View == positions::kViewParticipant) {
    ShowStatus("Square Off not possible for Participant.");
    return;
  }
  // 0 stands for a day order and 1 for immediate or cancel.
  const std::int16_t orderType = IsDlgButtonChecked(kDay) == BST_CHECKED ? 0 : 1;
  std::vector<ST_NET_POS_DATA> rows;
  // The rows are put together again from the shown cells. The strike therefore goes out as the
  // shown text and not in host units, and the fields not set here, the token among them, keep
  // their defaults.
  for (int i = 0; i < m_List.GetItemCount(); ++i) {
    if (!IsChecked(i)) continue;
    ST_NET_POS_DATA r;
    r.InstType = m_List.GetItemText(i, 1);
    r.Symbol = m_List.GetItemText(i, 2);
    r.Expiry = m_List.GetItemText(i, 3);
    r.Strike = m_List.GetItemText(i, 4);
    r.OptType = m_List.GetItemText(i, 5);
    r.BuyQty = std::atoi(m_List.GetItemText(i, 6).c_str());
    r.SellQty = std::atoi(m_List.GetItemText(i, 9).c_str());
    r.NetQty = std::atoi(m_List.GetItemText(i, 12).c_str());
    r.DaysToExpiry = static_cast<std::int16_t>(std::atoi(m_List.GetItemText(i, 24).c_str()));
    rows.push_back(std::move(r));
  }
  if (rows.empty()) {
    ShowStatus("No positions selected for Square Off.");
    return;
  }
  CFileDialog dialog(FALSE, ".csv", "SquareOff", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     "Text Files (*.txt)|*.txt||", this);
  if (dialog.DoModal() != IDOK) return;
  // Takes over account, view, branch and user. The participant stays empty, as that view has been
  // turned away above.
  PM_FILTER filter{};
  std::memcpy(filter.Account, criteria.Account, sizeof filter.Account);
  filter.View = criteria.View;
  filter.BranchId = criteria.BranchId;
  filter.UserId = criteria.UserId;
  // Indexed by the result of WriteSquareOff, 0 to 3; another result leaves the status empty.
  static const char* const kResults[] = {"Square Off completed successfully.", "Unable to open file for Square Off",
                                         "No positions for Square Off", "No positions selected for Square Off."};
  const int result = m_Engine.WriteSquareOff(rows, dialog.GetPathName(), filter, orderType);
  if (result >= 0 && result <= 3) ShowStatus(kResults[result]);
}

// ---- Scenario pane ----------------------------------------------------------------------------

int CPortfolioMonitorDlg::ScenarioRowOf(std::int32_t token) const {
  // A contract has at most one scenario row, since both ways of adding one look here first. -1
  // means that there is none.
  for (int i = 0; i < m_Scenario.GetItemCount(); ++i)
    if (static_cast<std::int32_t>(m_Scenario.GetItemData(i)) == token) return i;
  return -1;
}

bool CPortfolioMonitorDlg::AskOverwrite(const std::string& inst, const std::string& symbol, const std::string& expiry,
                                        const std::string& strike, const std::string& opt) {
  char question[128];
  // The precisions bound the text: with blanks and line end it has at most 44 characters, well
  // inside the buffer.
  std::snprintf(question, sizeof question, "%.6s %.10s %.10s %.11s %.2s\n", inst.c_str(), symbol.c_str(),
                expiry.c_str(), strike.c_str(), opt.c_str());
  // No is the default button, so the values in the scenario row survive a careless Enter.
  return ::MessageBox(m_hWnd, (std::string(question) + "Already Exist, Overwrite Values?").c_str(), kCaption,
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Copies the shown texts of a position row into the scenario list without asking the engine, so
// the row starts with exactly the figures seen above. If the contract is there already, the user
// chooses between its present values and these.
void CPortfolioMonitorDlg::CopyToScenario(int item) {
  const auto* data = reinterpret_cast<const std::pair<COLORREF, std::int32_t>*>(m_List.GetItemData(item));
  // A row that has no pair yet has no token to look for.
  if (!data) return;
  int at = ScenarioRowOf(data->second);
  const std::size_t widths[5] = {6, 10, 10, 11, 2};
  auto cell = [&](int column, std::size_t width) { return m_List.GetItemText(item, column).substr(0, width); };
  bool write = true;
  if (at >= 0)
    write = AskOverwrite(cell(1, 6), cell(2, 10), cell(3, 10), cell(4, 11), cell(5, 2));
  else
    at = m_Scenario.InsertItem(m_Scenario.GetItemCount(), "");
  if (write) {
    // Column c of the positions list goes to c - 1, because there are no check boxes on the other
    // side.
    for (int c = 1; c <= 5; ++c) m_Scenario.SetItemText(at, c - 1, cell(c, widths[c - 1]).c_str());
    for (int c = 6; c < kColumnCount; ++c) m_Scenario.SetItemText(at, c - 1, cell(c, 19).c_str());
    // Going through an unsigned 32-bit value keeps the upper half of a 64-bit item data clear; the
    // readers cast back to a signed 32-bit token.
    m_Scenario.SetItemData(at, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(data->second)));
  }
  MakeTotals(m_Scenario, kScenarioTotals, 1, true);
}

void CPortfolioMonitorDlg::AddContract() {
  CPortfolioMonitorAddContSB add(this);
  // Token 0 means that the dialog ended without a contract.
  if (add.DoModal() != IDOK || add.m_nToken == 0) return;
  // Converted just for the question. The row below gets the strike in host units, as the engine
  // and WriteCells expect it.
  const std::string strike = StrikeCell(add.m_strStrike, add.m_strSymbol);
  const std::string opt = SameNoCase(add.m_strOptType, "XX") ? "" : add.m_strOptType;
  int at = ScenarioRowOf(add.m_nToken);
  if (at >= 0) {
    if (!AskOverwrite(add.m_strInstType, add.m_strSymbol, add.m_strExpiry, strike, opt)) return;
  } else {
    at = m_Scenario.InsertItem(m_Scenario.GetItemCount(), "");
  }
  // The quantities and prices start at their defaults; RevaluePosition then values the contract at
  // the present model, rates and spot source.
  ST_NET_POS_DATA row;
  row.InstType = add.m_strInstType;
  row.Symbol = add.m_strSymbol;
  row.Expiry = add.m_strExpiry;
  row.Strike = add.m_strStrike;
  row.OptType = add.m_strOptType;
  row.Token = add.m_nToken;
  m_Engine.RevaluePosition(row, Model(), Rate(kDomestic), Rate(kForeign), SpotSource());
  WriteCells(m_Scenario, at, 0, row);
  m_Scenario.SetItemData(at, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(add.m_nToken)));
  MakeTotals(m_Scenario, kScenarioTotals, 1, true);
}

// Lets the user change quantities, prices, volatility and days of one scenario row and values it
// again. The row is read back from its cells, so the numbers start from their shown, rounded form.
// Nothing changes if the input dialog is cancelled.
void CPortfolioMonitorDlg::EditScenarioRow() {
  // Without a selected row the key does nothing.
  const int item = m_Scenario.GetNextItem(-1, LVNI_SELECTED);
  if (item < 0) return;
  auto text = [&](int c) { return m_Scenario.GetItemText(item, c); };
  auto number = [&](int c) { return std::atof(text(c).c_str()); };
  ST_NET_POS_DATA row;
  row.InstType = text(0);
  row.Symbol = text(1);
  row.Expiry = text(2);
  row.Strike = text(3);
  row.OptType = text(4);
  row.BuyQty = std::atoi(text(5).c_str());
  row.SellQty = std::atoi(text(8).c_str());
  row.NetQty = std::atoi(text(11).c_str());
  row.BuyAvgPrice = number(6);
  row.BuyValue = number(7);
  row.SellAvgPrice = number(9);
  row.SellValue = number(10);
  row.NetValue = number(12);
  row.MTM = number(13);
  // Back from lakhs to rupees, since WriteCells divides by 100,000 again: 0.0125 becomes 1,250.
  row.TxnCost = number(14) * 100'000;
  row.ProfitLoss = number(15);
  row.LTP = number(16);
  row.ImpliedVol = number(17);
  row.Delta = number(18);
  row.Gamma = number(19);
  row.Vega = number(20);
  row.Theta = number(21);
  row.Rho = number(22);
  row.DaysToExpiry = static_cast<std::int16_t>(std::atoi(text(23).c_str()));
  CRect place;
  m_Scenario.GetWindowRect(&place);
  CPortfolioMonitorInputDlg input(row, place.left, place.top, place.right, place.bottom, this);
  if (input.DoModal() != IDOK) return;
  const ST_NET_POS_DATA& r = input.m_Result;
  // Only the fields the user can enter are taken from the result; the contract's texts stay those
  // of the row.
  row.BuyQty = r.BuyQty;
  row.BuyAvgPrice = r.BuyAvgPrice;
  row.SellQty = r.SellQty;
  row.SellAvgPrice = r.SellAvgPrice;
  row.DaysToExpiry = r.DaysToExpiry;
  // Two zeros mean that nothing was entered, and the row keeps its price and volatility. Otherwise
  // both are taken over, so that a zero in one of them marks the value to be worked out below.
  if (r.ImpliedVol != 0 || r.LTP != 0) {
    row.LTP = r.LTP;
    row.ImpliedVol = r.ImpliedVol;
  }
  const std::int32_t domestic = Rate(kDomestic);
  // Taken from the row's own symbol and not from the edit field, which follows the selection in
  // the positions list.
  const std::int32_t foreign = ForeignRateOf(row.Symbol);
  const std::int16_t model = Model();
  // The shown strike back in host units before the spot is looked up: the
  // contract lookup behind a "SPOT" source reads the strike as host units,
  // and with the shown text it would find no contract and price at spot 0.
  std::string strike = row.Strike.substr(0, 11);
  CUtility::ToImpliedDecimalText(strike);
  row.Strike = std::to_string(static_cast<std::int32_t>(std::atol(strike.c_str())));
  const double spot = m_Engine.GetSpotPrice(row, SpotSource());
  // Must be set before the greeks are worked out: 73 days give 0.2 years.
  row.YearsToExpiry = row.DaysToExpiry / 365.0;
  // Futures have neither volatility nor greeks to find. For an option, a volatility with price 0
  // yields the price, and a price with volatility 0 yields the volatility; with both given they
  // stay as entered, and so do the greeks.
  if (InstrumentId(row.InstType) > kOptionIdsAbove) {
    if (row.ImpliedVol != 0 && row.LTP == 0)
      m_Engine.PriceAndGreeksFromVol(row, model, spot, domestic, foreign);
    else if (row.LTP != 0 && row.ImpliedVol == 0)
      m_Engine.ImpliedVolAndGreeks(row, model, spot, domestic, foreign);
  }
  const int view = ComboOf(*this, kView).box.GetCurSel();
  // The first two views pass 1 and the clients' and participant's views pass 2. With no view
  // selected the -1 goes through as it is.
  const std::int16_t rateChoice = view == positions::kViewAll || view == positions::kViewProprietary ? 1
                                  : view == positions::kViewClients || view == positions::kViewParticipant
                                      ? 2
                                      : static_cast<std::int16_t>(view);
  m_Engine.RevalueScenario(row, rateChoice);
  // Starts at cell 5, as the five contract texts have not changed.
  WriteCells(m_Scenario, item, 5, row);
  MakeTotals(m_Scenario, kScenarioTotals, 1, true);
}

void CPortfolioMonitorDlg::RemoveFromScenario(int item) {
  const auto* data = reinterpret_cast<const std::pair<COLORREF, std::int32_t>*>(m_List.GetItemData(item));
  if (data)
    for (int i = 0; i < m_Scenario.GetItemCount(); ++i)
      if (static_cast<std::int32_t>(m_Scenario.GetItemData(i)) == data->second) {
        // The loop has to end here, because the rows behind move up by one; there is no second row
        // of the contract to look for.
        m_Scenario.DeleteItem(i);
        break;
      }
  MakeTotals(m_Scenario, kScenarioTotals, 1, true);
}

void CPortfolioMonitorDlg::ShowHideScenario() {
  // The state is flipped first, since ApplyPaneLayout works from the new value.
  g_nShowScenario = g_nShowScenario == 1 ? 0 : 1;
  ApplyPaneLayout();
}

// Brings the controls and the window in line with g_nShowScenario. It moves things by a difference
// and not to fixed places, so it may run only once per change of state.
void CPortfolioMonitorDlg::ApplyPaneLayout() {
  const bool shown = g_nShowScenario == 1;
  for (UINT id : {kScenario, kScenarioGroup}) GetDlgItem(static_cast<int>(id))->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  for (UINT id : kScenarioTotals) GetDlgItem(static_cast<int>(id))->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  SetDlgItemText(kShowHide, shown ? "&Hide Scenario Builder" : "S&how Scenario Builder");
  CWnd* add = GetDlgItem(kAddContracts);
  add->EnableWindow(shown ? TRUE : FALSE);
  add->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  // Positive when the pane appears: the exit button and the status line move down and the window
  // grows by the same height.
  const int d = shown ? kPaneHeight : -kPaneHeight;
  for (UINT id : {kExit, kStatus}) {
    CWnd* w = GetDlgItem(static_cast<int>(id));
    CRect r;
    w->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, while a child is moved in those of its parent. The
    // dialog itself, further down, is moved in screen coordinates and needs no such step.
    ScreenToClient(&r);
    w->MoveWindow(r.left, r.top + d, r.Width(), r.Height());
  }
  ShowStatus("");
  CRect window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, window.Width(), window.Height() + d);
}

// ---- Sorting, the foreign rate ------------------------------------------------------------------

void CPortfolioMonitorDlg::Sort(bool scenario, int column) {
  // Column 1 of the positions list and column 0 of the scenario list are both field 0, the
  // instrument type. The check box column gives -1 and is ignored, as are the columns of figures.
  const int field = scenario ? column : column - 1;
  if (field < 0 || field > 4) return;
  int& ascending = g_nSortAscending[scenario ? 1 : 0][field];
  SortParam param{scenario, field, ascending == 1};
  (scenario ? m_Scenario : m_List)
      .SendMessage(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&param), reinterpret_cast<LPARAM>(&CompareRows));
  // Changed after the sort, so the first click on a title sorts ascending and the next descending.
  // Each list and field has a direction of its own.
  ascending = ascending == 1 ? 0 : 1;
}

// Gives -1 when there is no database, the text is empty or the instrument is unknown.
int CPortfolioMonitorDlg::InstrumentId(const std::string& instrument) const {
  CKorvexDB* db = SessionDatabase();
  ldb_instrument_info info{};
  if (!db || instrument.empty() || db->GetInstrumentInfo(instrument.c_str(), &info) != 0) return -1;
  return info.instrument_id;
}

// The rate is in hundredths of a percent, found through the token of the symbol's asset; without a
// database or a known asset it is 0.
std::int32_t CPortfolioMonitorDlg::ForeignRateOf(const std::string& symbol) const {
  CKorvexDB* db = SessionDatabase();
  if (!db) return 0;
  ldb_asset_info byName{};
  if (db->GetAssetByName(symbol.c_str(), &byName) != 0) return 0;
  return localdb::EffectiveForeignRate(*db, byName.asset_token);
}

// Fills the foreign rate for the selected position. It is shown for options under Garman Kohlhagen
// alone and is blank otherwise; as Load reads this field, a blank one means a rate of 0 there.
void CPortfolioMonitorDlg::ShowForeignRate() {
  const int item = m_List.GetNextItem(-1, LVNI_SELECTED);
  if (item < 0 || InstrumentId(m_List.GetItemText(item, 1)) <= kOptionIdsAbove ||
      Model() == positions::kBlackScholes) {
    m_Foreign.SetWindowText("");
    return;
  }
  m_Foreign.SetWindowText(Decimals(ForeignRateOf(m_List.GetItemText(item, 2)) / 100.0, 2).c_str());
}

// ---- Messages ---------------------------------------------------------------------------------

void CPortfolioMonitorDlg::OnHostData(WPARAM wParam, LPARAM lParam) {
  const CPooledMessage message(wParam, lParam);
  if (!message) return;
  std::string error;
  std::vector<ST_NET_POS_DATA> rows;
  // The engine checks and unpacks the page; this window just shows what it returns.
  const int result = m_Engine.OnParticipantPositions(message.data(), message.length(), error, rows);
  if (result == -1) {
    ShowStatus(error);
  } else if (result == 0 && rows.empty()) {
    ShowStatus(kNoPositions);
  } else if (result == 0) {
    // The page's rows are added behind those already listed, so no earlier row is freed here. The
    // flag keeps the insertions from being taken for clicks on check boxes.
    m_bFilling = true;
    for (ST_NET_POS_DATA& row : rows) {
      m_Engine.RevaluePosition(row, Model(), Rate(kDomestic), Rate(kForeign), SpotSource());
      WriteRow(row);
    }
    m_bFilling = false;
    // Taken over the whole list, so the totals cover the earlier pages too.
    MakeTotals(m_List, kPositionTotals, 0, false);
    ShowStatus("");
  }
}

LRESULT CPortfolioMonitorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOST_DATA) {
    // The low byte of wParam is the market. A message for another market still has to be given
    // back, which Discard does.
    if ((wParam & 0xFF) == kMarketCD) OnHostData(wParam, lParam);
    else CPooledMessage::Discard(lParam);
    return 0;
  }
  // The rows' data go with the window, however it is closed: the list is still
  // there when its parent hears of its end.
  if (message == WM_DESTROY) FreeRows();
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPortfolioMonitorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The account combo can be typed in, so an edit of its text counts as a change too.
  if (code == CBN_SELCHANGE || (id == kAccount && code == CBN_EDITUPDATE)) {
    // A new view reloads at once. The other combos just turn square-off off, because the rows on
    // screen no longer belong to the criteria until the user loads again.
    if (id == kView) {
      ViewChanged();
      return TRUE;
    }
    if (id == kSpotFuture || id == kModel || id == kAccount || id == kFutureExpiry) EnableSquareOff(false);
    if (id == kSpotFuture && code == CBN_SELCHANGE) {
      ComboOf expiryCombo(*this, kFutureExpiry);
      auto* expiry = expiryCombo.get();
      const bool future = ItemText(kSpotFuture) == "Future";
      expiry->EnableWindow(future ? TRUE : FALSE);
      // Chooses the first expiry for "Future" and none for "Spot".
      expiry->SetCurSel(future ? 0 : -1);
    }
    if (id == kModel) ShowForeignRate();
    return TRUE;
  }
  if (code == EN_SETFOCUS && (id == kDomestic || id == kForeign)) {
    (id == kDomestic ? m_Domestic : m_Foreign).SetPrecision(2, 2);
    return TRUE;
  }
  // From here on the ids are those of buttons, so other notifications go to the base class.
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    // Both radio buttons load at once, just as Get does.
    case kCumulative:
    case kToday:
    case kGet: ShowStatus(""); Load(); return TRUE;
    case kSelectAll: SelectAll(); return TRUE;
    case kClearAll: ClearAll(); return TRUE;
    case kUpload: Upload(); return TRUE;
    case kSave: Save(); return TRUE;
    case kSquareOff: GenerateSquareOff(); return TRUE;
    case kSetCharges: positions::RunTransactionCharges(this); return TRUE;
    case kShowHide: ShowHideScenario(); return TRUE;
    case kAddContracts: AddContract(); return TRUE;
    case kExit: Close(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CPortfolioMonitorDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (result) *result = 1;
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->code == LVN_COLUMNCLICK && (hdr->idFrom == kPositions || hdr->idFrom == kScenario)) {
    Sort(hdr->idFrom == kScenario, reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    return TRUE;
  }
  // F4 in the scenario list edits the selected row.
  if (hdr && hdr->code == LVN_KEYDOWN && hdr->idFrom == kScenario &&
      reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_F4) {
    EditScenarioRow();
    return TRUE;
  }
  if (hdr && hdr->code == LVN_ITEMCHANGED && hdr->idFrom == kPositions && !m_bFilling) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // Run for every item change, selection included, as the foreign rate belongs to the selected
    // row.
    ShowForeignRate();
    const UINT unchecked = INDEXTOSTATEIMAGEMASK(1);
    // A box goes between image 1, unchecked, and image 2, checked, so a toggle has image 1 on one
    // of the two sides. An item of -1 stands for all items and names no row to copy.
    if (change->iItem >= 0 && ((change->uOldState & LVIS_STATEIMAGEMASK) == unchecked ||
                               (change->uNewState & LVIS_STATEIMAGEMASK) == unchecked)) {
      // Asks the list for the present state, which decides between copying and removing.
      if (IsChecked(change->iItem)) CopyToScenario(change->iItem);
      else RemoveFromScenario(change->iItem);
    }
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// Closing by Escape or the title bar takes the same way out, so the settings are stored then as
// well.
void CPortfolioMonitorDlg::OnCancel() { Close(); }

// Stores the column widths and the pane's visibility for the next dialog. The widths are read from
// the lists and so have to be taken before EndDialog.
void CPortfolioMonitorDlg::Close() {
  CAppRegistry registry;
  registry.SetUserValue(kPositionsSetting, Widths(m_List, kColumnCount), kMarketCD);
  // One column less than the positions list; MakeColumns applies the same number.
  registry.SetUserValue(kScenarioSetting, Widths(m_Scenario, kColumnCount - 1), kMarketCD);
  char shown[8];
  std::snprintf(shown, sizeof shown, "%1d", g_nShowScenario);
  registry.SetUserValue(kShowHideSetting, shown, kMarketCD);
  // Done while the list still has its items, which hold the pointers.
  FreeRows();
  EndDialog(IDOK);
}

// Returns false for a command that is not its own, so the caller can offer it elsewhere. Otherwise
// it returns true once the modal window has been closed.
bool RunPortfolioMonitorCommand(UINT command, CWnd* frame) {
  (void)frame;
  if (command != ID_PORTFOLIO_MONITOR) return false;
  CPortfolioMonitorDlg dialog(nullptr);
  dialog.DoModal();
  return true;
}
