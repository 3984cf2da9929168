/*
 * Runs two modal dialogs that follow the same path: the constructor registers the template,
 * OnInitDialog turns the edits into CGEdit controls and fills them, and OnCommand sends the button
 * to Add or Validate. Those two read the controls as text, and close the dialog with IDOK only
 * once the input has passed. The answer is left in public members, which the caller reads after
 * the dialog has closed. Instrument ids decide which fields apply: ids above kOptionIdsAbove take
 * a strike and an option type, the others do not.
 */
#include "positions/PortfolioScenarioDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/StdCtrls.h"
#include "platform/window/MessageBox.h"
#include "positions/DialogCombo.h"
#include "positions/PositionReads.h"
#include "runtime/CUtility.h"

using positions::ComboOf;
using positions::kFirstFuturesId;
using positions::kOptionIdsAbove;
using positions::SessionDatabase;
using positions::SymbolDecimals;

namespace {


// Gives -1 when there is no database, the name is empty or either lookup fails; both calls report
// success as 0.
int InstrumentIdOf(const std::string& name) {
  CKorvexDB* db = SessionDatabase();
  ldb_instrument_info info{};
  if (!db || name.empty() || db->ValidateInstrument(name.c_str(), &info) != 0) return -1;
  if (db->GetInstrumentInfo(name.c_str(), &info) != 0) return -1;
  return info.instrument_id;
}

std::string Decimals(double v, int decimals) {
  char text[64];
  FormatFloat(text, sizeof text, v, -1, decimals, 1);
  return text;
}

// A control that does not exist reads as empty text, the same as a blank one.
std::string TextOf(const CWnd* dialog, UINT id) {
  const CWnd* w = dialog->GetDlgItem(static_cast<int>(id));
  std::string text;
  if (w) w->GetWindowText(text);
  return text;
}

}  // namespace

// ---- The contract to add -------------------------------------------------------------------------

void CPortfolioMonitorAddContSB::RegisterTemplate() {
  // The constructor calls this for every dialog object, but the flag lets the registration run one
  // time only, also when threads race.
  static std::once_flag once;
  std::call_once(once, [] {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.style = WS_POPUP | WS_BORDER | DS_SETFONT | DS_CENTER;
    t.cx = 356;
    t.cy = 46;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE;
    // CBS_SORT makes the combo choose each item's place, which matters when OnInitDialog attaches
    // the instrument ids.
    const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | CBS_UPPERCASE | WS_VSCROLL;
    t.items = {
        {0xFFFF, "Button", "Add Contracts to Scenario Builder", WS_VISIBLE | BS_GROUPBOX, 0, 4, 2, 348, 40},
        {0xFFFF, "Static", "Instrument", label, 0, 10, 13, 50, 8},
        {kInstrument, "ComboBox", "", list, 0, 10, 23, 56, 80},
        {0xFFFF, "Static", "Symbol", label, 0, 70, 13, 50, 8},
        {kSymbol, "Edit", "", edit, 0, 70, 23, 60, 12},
        {0xFFFF, "Static", "Expiry Date", label, 0, 134, 13, 50, 8},
        {kExpiry, "Edit", "", edit, 0, 134, 23, 56, 12},
        {0xFFFF, "Static", "Strike price", label, 0, 194, 13, 50, 8},
        {kStrike, "Edit", "", edit, 0, 194, 23, 50, 12},
        {0xFFFF, "Static", "Option type", label, 0, 248, 13, 44, 8},
        {kOptionType, "ComboBox", "", list, 0, 248, 23, 40, 60},
        {kAdd, "Button", "&Add", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 298, 22, 48, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
  });
}

CPortfolioMonitorAddContSB::CPortfolioMonitorAddContSB(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

std::string CPortfolioMonitorAddContSB::Text(UINT id) const { return TextOf(this, id); }

// The three edits are subclassed before anything else, because ApplyFieldStates and the limits
// below work through the CGEdit members and need them bound to their controls.
BOOL CPortfolioMonitorAddContSB::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Expiry.SubclassDlgItem(kExpiry, this);
  m_Strike.SubclassDlgItem(kStrike, this);
  m_Symbol.SubclassDlgItem(kSymbol, this);
  ComboOf instrumentsCombo(*this, kInstrument);
  auto* instruments = instrumentsCombo.get();
  std::vector<std::unique_ptr<ldb_instrument_info>> all;
  // Without a database, or on a return of 3, the list stays empty. No instrument is then selected,
  // and ApplyFieldStates disables every entry field.
  if (CKorvexDB* db = SessionDatabase(); db && db->ReadMultipleInstrument(all) != 3)
    for (const auto& i : all)
      if (i && i->instrument_id >= kFirstFuturesId) {
        // The list is sorted, so a name may land anywhere; the id must go to the index AddString
        // returns and not to a running count.
        const int at = instruments->AddString(positions::FieldText(i->instrument_name, 8).c_str());
        instruments->SetItemData(at, static_cast<DWORD_PTR>(i->instrument_id));
      }
  instruments->SetCurSel(0);
  // False leaves the content of the option type list alone; it is refilled when the user changes
  // the instrument.
  ApplyFieldStates(false);
  m_Symbol.LimitText(10);
  m_Symbol.SetNotify(1);
  m_Strike.SetKind(CGEdit::kPrice);
  m_Strike.LimitText(11);
  m_Strike.EnableDecimalRules(TRUE);
  m_Expiry.SetKind(CGEdit::kDate);
  return TRUE;
}

// Derives every field's state from the id stored with the selected instrument. Id 0 stands for no
// selection and disables all of them; a futures id opens symbol and expiry; an option id also
// opens strike and option type.
void CPortfolioMonitorAddContSB::ApplyFieldStates(bool fillOptionTypes) {
  ComboOf instrumentsCombo(*this, kInstrument);
  auto* instruments = instrumentsCombo.get();
  const int at = instruments->GetCurSel();
  const int id = at >= 0 ? static_cast<int>(instruments->GetItemData(at)) : 0;
  if (id > 200)
    if (CAppSession* s = GetAppSession()) m_Symbol.SetCompanionList(s->GetSymbolList(true));
  // The texts are cleared on every change of instrument, so that a symbol or expiry typed for the
  // previous one cannot be submitted with the new one.
  for (CGEdit* e : {&m_Symbol, &m_Expiry}) {
    e->SetWindowText("");
    e->EnableWindow(id != 0 ? TRUE : FALSE);
  }
  const bool option = id > kOptionIdsAbove;
  m_Strike.SetWindowText("");
  m_Strike.EnableWindow(option ? TRUE : FALSE);
  ComboOf typesCombo(*this, kOptionType);
  auto* types = typesCombo.get();
  types->EnableWindow(option ? TRUE : FALSE);
  if (!fillOptionTypes) return;
  types->ResetContent();
  if (option) {
    types->AddString("CE");
    types->AddString("PE");
    types->SetCurSel(0);
  }
}

// Builds a contract key from the five texts and closes the dialog only if the database knows a
// token for it. On failure the dialog stays open for a correction, with m_nToken at 0 but the
// instrument, symbol and expiry members already overwritten.
void CPortfolioMonitorAddContSB::Add() {
  m_nToken = 0;
  m_strInstType = Text(kInstrument);
  m_strSymbol = Text(kSymbol);
  m_strExpiry = Text(kExpiry);
  const std::string strike = Text(kStrike);
  const std::string optType = Text(kOptionType);
  CONTRACT_DESC key{};
  std::snprintf(key.instrument_name, sizeof key.instrument_name, "%.6s", m_strInstType.c_str());
  std::snprintf(key.symbol, sizeof key.symbol, "%.10s", m_strSymbol.c_str());
  std::memcpy(key.series, "XX", 2);
  // A blank expiry is passed as -1 and skips the date conversion.
  key.expiry_date = m_strExpiry.empty() ? -1
                                        : CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(
                                              nullptr, m_strExpiry.c_str(), nullptr, nullptr));
  // A blank strike and a typed "-1" both mean no strike, which contract keys store as -1.
  if (strike.empty() || strike == "-1") {
    key.strike_price = -1;
  } else {
    // Strikes are stored in units of 10^-7 rupees, so 82.5 has to reach the key as 825000000.
    std::string units = strike.substr(0, 12);
    CUtility::ToImpliedDecimalText(units);
    key.strike_price = static_cast<std::int32_t>(std::atol(units.c_str()));
  }
  // "XX" fills the option type of a contract without one, as in the keys built for futures
  // elsewhere.
  std::snprintf(key.option_type, sizeof key.option_type, "%.2s", optType.empty() ? "XX" : optType.c_str());
  CKorvexDB* db = SessionDatabase();
  std::int32_t token = 0;
  if (!db || db->GetSecurityToken(key, &token) != 0) {
    ::MessageBox(m_hWnd, "Invalid Contract", "Portfolio Monitor", MB_OK);
    return;
  }
  ldb_security_info contract{};
  db->GetSecurityStatus(&key, &contract);
  m_nToken = token;
  // This is the stored integer as text and not what the user typed: a strike of 82.5 comes back as
  // "825000000", the form ST_NET_POS_DATA describes for its Strike.
  m_strStrike = std::to_string(contract.strike_price);
  m_strOptType = positions::FieldText(contract.option_type, 3);
  EndDialog(IDOK);
}

// IDOK is taken as well as the button's own id, because the Enter key can arrive as either.
// Returning TRUE keeps the click from the base class, so that closing with IDOK goes through the
// checks in Add.
BOOL CPortfolioMonitorAddContSB::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kInstrument && HIWORD(wParam) == CBN_SELCHANGE) {
    ApplyFieldStates(true);
    return TRUE;
  }
  if ((id == kAdd || id == IDOK) && HIWORD(wParam) == BN_CLICKED) {
    Add();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- The scenario row to try --------------------------------------------------------------------

void CPortfolioMonitorInputDlg::RegisterTemplate() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.style = WS_POPUP | WS_BORDER | DS_SETFONT | DS_CENTER;
    t.cx = 460;
    t.cy = 43;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    struct Field {
      UINT id;
      const char* label;
      bool right;
    };
    // The order here is the order on the screen, left to right; it is independent of the order of
    // m_Edits, which OnInitDialog sets.
    const Field fields[7] = {{kBuyQty, "Buy Qty", true},   {kBuyAvg, "Buy Avg Price", true},
                             {kSellQty, "Sell Qty", true}, {kSellAvg, "Sell Avg Price", true},
                             {kLtp, "LTP", true},          {kImpliedVol, "Implied Volatility", false},
                             {kDays, "Days to Expiry", false}};
    for (int i = 0; i < 7; ++i) {
      // Each column is 65 units wide: the first starts at 5 and the seventh at 5 + 6 x 65 = 395,
      // whose 62-unit label ends at 457, just inside the width of 460. An eighth field would need
      // a wider dialog.
      const int x = 5 + i * 65;
      t.items.push_back({0xFFFF, "Static", fields[i].label, label, 0, x, 4, 62, 8});
      t.items.push_back({fields[i].id, "Edit", "", edit | (fields[i].right ? ES_RIGHT : 0), 0, x, 14, 60, 12});
    }
    // Created without WS_VISIBLE, so it is not shown; it is there to be the default button that
    // Enter presses.
    t.items.push_back({kDefault, "Button", "Button1", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 400, 30, 50, 10});
    t.items.push_back({kMessage, "Static", "", label, 0, 5, 30, 390, 9});
    platform::fw::RegisterDialogTemplate(t);
  });
}

// The row is copied into m_Input, so nothing the user enters reaches the caller's row; the new
// values come back in m_Result.
CPortfolioMonitorInputDlg::CPortfolioMonitorInputDlg(const positions::ST_NET_POS_DATA& row, int, int, int, int,
                                                     CWnd* parent)
    : CDialog(IDD, parent), m_Input(row) {
  RegisterTemplate();
}

std::string CPortfolioMonitorInputDlg::Text(UINT id) const { return TextOf(this, id); }

BOOL CPortfolioMonitorInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SendMessage(DM_SETDEFID, kDefault, 0);
  // This order fixes the meaning of each m_Edits index, and the setup calls below rely on it:
  // index 2 is the volatility and index 4 the days. Reordering one without the other gives fields
  // the wrong kind and limits.
  static constexpr UINT kIds[7] = {kSellQty, kSellAvg, kImpliedVol, kLtp, kDays, kBuyQty, kBuyAvg};
  for (int i = 0; i < 7; ++i) {
    m_Edits[i].SubclassDlgItem(kIds[i], this);
    m_Edits[i].SetKeepTab(FALSE);
  }
  const int d = SymbolDecimals(m_Input.Symbol);
  auto setup = [&](int i, int kind, int limit, int integers, int decimals) {
    m_Edits[i].SetKind(kind);
    m_Edits[i].LimitText(limit);
    if (kind == CGEdit::kPrice) {
      m_Edits[i].SetPrecision(integers, decimals);
      m_Edits[i].EnableDecimalRules(TRUE);
    }
  };
  // Nine digits keep a typed quantity at 999999999 or less, within the 32-bit field; three digits
  // keep the days within the 16-bit one.
  setup(0, CGEdit::kDigits, 9, 0, 0);
  setup(1, CGEdit::kPrice, 11, 3, d);
  setup(2, CGEdit::kPrice, 8, 3, 4);
  setup(3, CGEdit::kPrice, 11, 3, d);
  setup(4, CGEdit::kDigits, 3, 0, 0);
  setup(5, CGEdit::kDigits, 9, 0, 0);
  setup(6, CGEdit::kPrice, 11, 3, d);
  SetDlgItemText(kSellQty, std::to_string(m_Input.SellQty).c_str());
  SetDlgItemText(kSellAvg, Decimals(m_Input.SellAvgPrice, d).c_str());
  SetDlgItemText(kImpliedVol, Decimals(m_Input.ImpliedVol, 4).c_str());
  SetDlgItemText(kLtp, Decimals(m_Input.LTP, d).c_str());
  SetDlgItemText(kDays, std::to_string(m_Input.DaysToExpiry).c_str());
  SetDlgItemText(kBuyQty, std::to_string(m_Input.BuyQty).c_str());
  SetDlgItemText(kBuyAvg, Decimals(m_Input.BuyAvgPrice, d).c_str());
  // A row that is no option has no volatility to try. Its blank text also lets the price stay
  // filled in, since Validate refuses the two together.
  if (InstrumentIdOf(m_Input.InstType) <= kOptionIdsAbove) {
    SetDlgItemText(kImpliedVol, "");
    GetDlgItem(kImpliedVol)->EnableWindow(FALSE);
  }
  return TRUE;
}

// Tests the texts in table order and shows the message of the first failure, leaving the dialog
// open. Price and volatility may not both be given, while both blank passes.
void CPortfolioMonitorInputDlg::Validate() {
  struct Check {
    bool failed;
    const char* text;
  };
  const Check checks[] = {
      {Text(kBuyQty).empty(), "Buy Qty field cannot be blank."},
      {Text(kBuyAvg).empty(), "Buy Avg. Price field cannot be blank."},
      {Text(kSellQty).empty(), "Sell Qty field cannot be blank."},
      {Text(kSellAvg).empty(), "Sell Avg. Price field cannot be blank."},
      {!Text(kLtp).empty() && !Text(kImpliedVol).empty(), "Either LTP or IV field should be blank."},
      {Text(kDays).empty(), "Days to expiry field cannot be blank."},
  };
  for (const Check& c : checks)
    if (c.failed) {
      SetDlgItemText(kMessage, c.text);
      return;
    }
  // Starting from an empty row means that only the seven entered values are set; the contract's
  // own fields stay in m_Input.
  m_Result = positions::ST_NET_POS_DATA{};
  m_Result.BuyQty = std::atoi(Text(kBuyQty).c_str());
  m_Result.BuyAvgPrice = std::atof(Text(kBuyAvg).c_str());
  m_Result.SellQty = std::atoi(Text(kSellQty).c_str());
  m_Result.SellAvgPrice = std::atof(Text(kSellAvg).c_str());
  // A blank text converts to 0, so the one of price and volatility that was left out reaches the
  // caller as 0.
  m_Result.LTP = std::atof(Text(kLtp).c_str());
  m_Result.ImpliedVol = std::atof(Text(kImpliedVol).c_str());
  m_Result.DaysToExpiry = static_cast<std::int16_t>(std::atoi(Text(kDays).c_str()));
  EndDialog(IDOK);
}

BOOL CPortfolioMonitorInputDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if ((id == kDefault || id == IDOK) && HIWORD(wParam) == BN_CLICKED) {
    Validate();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
