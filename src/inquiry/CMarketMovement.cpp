/*
 * Asks the host for the movement of one contract over the day and shows it as interval rows plus
 * total fields, for either the CM or the CD market. OnSearch looks the contract up locally,
 * CheckContract tests it against the logons and locks the controls, and SendRequest posts the
 * request; OnHostData then takes one or more replies until one is marked as the end.
 * m_bRequestOutstanding spans that time and blocks a second search. m_nToken, set by the lookup,
 * later chooses price decimals and the report's form, and m_nColumns records which column set the
 * list has.
 */
#include "inquiry/CMarketMovement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "inquiry/InquirySelection.h"
#include "inquiry/TextIds.h"
#include "inquiry/InquiryDialogTemplate.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/TextIds.h"
#include "platform/display/Input.h"
#include "platform/display/Sound.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/File.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/UiServices.h"

namespace {

constexpr int kCM = 0;
constexpr int kCD = 1;
constexpr UINT kFilePrint = 57607;  // ID_FILE_PRINT
constexpr const char* kNormal = "NORMAL";
// OnSearch empties these ten and EnableResultFields switches them together, so a new result field
// has to be added here as well.
constexpr UINT kResultFields[] = {1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098};

using localdb::FieldText;

// Copies no more than `most` characters and no more than fit before the ending zero, whichever is
// less.
template <size_t N>
void Copy(char (&to)[N], const std::string& from, size_t most) {
    const size_t n = std::min({from.size(), most, N - 1});
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

std::string Format(const char* format, double v) {
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}
std::string Long(int32_t v) { return std::to_string(v); }
std::string Dashes(int n) { return std::string(static_cast<size_t>(n), '-'); }
// Pads but does not cut: a text as long as the width or longer comes back unchanged, without a
// blank after it.
std::string PadRight(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

CAppSession* Session() { return GetAppSession(); }
bool LoggedOn(int market) {
    CAppSession* s = Session();
    return s && s->GetMarketSession(market).m_LoggedOn.load() != 0;
}
// Returns 0 for an empty name, without a session or database, and when the lookup fails. 0 lies
// outside both ranges the callers test, 1-200 and above 200, so it stands for "no instrument
// known".
int InstrumentTypeOf(const std::string& name) {
    CAppSession* s = Session();
    ldb_instrument_info info{};
    if (name.empty() || !s || !s->m_pDatabase || s->m_pDatabase->GetInstrumentInfo(name.c_str(), &info) != 0) return 0;
    return info.instrument_id;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMarketMovement, CDialogTemplate)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_BN_CLICKED(kSearch, OnSearch)
    ON_WM_DESTROY()
    ON_BN_CLICKED(kSave, OnSave)
    ON_BN_CLICKED(kPrint, OnPrint)
    ON_BN_CLICKED(kExit, OnExit)
    ON_CBN_SELCHANGE(kMarketCombo, OnMarketTypeChange)
    ON_EN_KILLFOCUS(kSymbolEdit, OnSymbolKillFocus)
END_MESSAGE_MAP()

void CMarketMovement::RegisterTemplate() {
    using namespace inquiry::dialogstyle;
    platform::fw::DialogTemplate t = inquiry::TahomaDialog(
        IDD, "Market Movement", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 408, 227);
    const DWORD result = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT;
    t.items = {
        {0xFFFF, "Button", "Contract Descriptor", WS_VISIBLE | BS_GROUPBOX, 0, 4, 2, 400, 40},
        {0xFFFF, "Static", "Market Type", label, 0, 10, 12, 54, 9},
        {kMarketCombo, "ComboBox", "", list | WS_DISABLED, 0, 10, 22, 54, 60},
        {0xFFFF, "Static", "Instrument", label, 0, 68, 12, 54, 9},
        {kInstrumentCombo, "ComboBox", "", list, 0, 68, 22, 54, 90},
        {0xFFFF, "Static", "Symbol", label, 0, 126, 12, 60, 9},
        {kSymbolEdit, "Edit", "", edit, 0, 126, 22, 60, 12},
        {0xFFFF, "Static", "Series", label, 0, 190, 12, 30, 9},
        {kSeriesEdit, "Edit", "", edit, 0, 190, 22, 30, 12},
        {0xFFFF, "Static", "Expiry Date", label, 0, 224, 12, 58, 9},
        {kExpiryEdit, "Edit", "", edit, 0, 224, 22, 58, 12},
        {0xFFFF, "Static", "Strike Price", label, 0, 286, 12, 52, 9},
        {kStrikeEdit, "Edit", "", edit, 0, 286, 22, 52, 12},
        {0xFFFF, "Static", "Option", label, 0, 342, 12, 56, 9},
        {kOptionTypeCombo, "ComboBox", "", list, 0, 342, 22, 56, 60},
        {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 4, 44, 400, 68},
        {0xFFFF, "Static", "High Price", label, 0, 10, 56, 66, 9},
        {kHighPrice, "Edit", "", result, 0, 78, 54, 58, 12},
        {0xFFFF, "Static", "Low Price", label, 0, 142, 56, 66, 9},
        {kLowPrice, "Edit", "", result, 0, 210, 54, 58, 12},
        {0xFFFF, "Static", "Open Price", label, 0, 274, 56, 66, 9},
        {kOpenPrice, "Edit", "", result, 0, 342, 54, 58, 12},
        {0xFFFF, "Static", "Last Traded Price", label, 0, 10, 70, 66, 9},
        {kLastPrice, "Edit", "", result, 0, 78, 68, 58, 12},
        {0xFFFF, "Static", "Total Buy Order", label, 0, 142, 70, 66, 9},
        {kTotalBuy, "Edit", "", result, 0, 210, 68, 58, 12},
        {0xFFFF, "Static", "Total Sell Order", label, 0, 274, 70, 66, 9},
        {kTotalSell, "Edit", "", result, 0, 342, 68, 58, 12},
        {0xFFFF, "Static", "Total Traded Qty", label, 0, 10, 84, 66, 9},
        {kTotalTraded, "Edit", "", result, 0, 78, 82, 58, 12},
        {0xFFFF, "Static", "Today's High OI", label, 0, 142, 84, 66, 9},
        {kHighOi, "Edit", "", result, 0, 210, 82, 58, 12},
        {0xFFFF, "Static", "Today's Low OI", label, 0, 274, 84, 66, 9},
        {kLowOi, "Edit", "", result, 0, 342, 82, 58, 12},
        {0xFFFF, "Static", "Today's Opening OI", label, 0, 10, 98, 66, 9},
        {kOpeningOi, "Edit", "", result, 0, 78, 96, 58, 12},
        {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 4, 112, 400, 88},
        {kList, WC_LISTVIEW, "",
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SORTASCENDING | LVS_SHOWSELALWAYS, 0, 8, 120, 392,
         76},
        {kSearch, "Button", "&Search", button | BS_DEFPUSHBUTTON, 0, 94, 202, 50, 13},
        {kPrint, "Button", "&Print", button, 0, 148, 202, 50, 13},
        {kSave, "Button", "Sa&ve", button, 0, 202, 202, 50, 13},
        {kExit, "Button", "E&xit", button, 0, 256, 202, 50, 13},
        {kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 4, 216, 400, 9},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// The template has to be registered before the window is created from IDD, so the constructor sees
// to it.
CMarketMovement::CMarketMovement(CWnd* parent) : CDialogTemplate(IDD, parent) { RegisterTemplate(); }

CMarketMovement::~CMarketMovement() = default;

void CMarketMovement::DoDataExchange(CDataExchange* dx) { CDialogTemplate::DoDataExchange(dx); }

// Empty without a window; longer texts are cut at 255 characters. The request, the printout and
// the saved file all take field texts through here.
std::string CMarketMovement::Text(UINT id) const {
    if (!m_hWnd) return {};
    char buffer[256] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), buffer, sizeof buffer);
    return buffer;
}

void CMarketMovement::SetStatus(const std::string& text) { SetDlgItemText(kStatus, text.c_str()); }

// The value 0xFFFFFFFF asks Windows for the plain beep.
void CMarketMovement::Beep() { ::MessageBeep(0xFFFFFFFF); }

// ---- Enabling ------------------------------------------------------------------------------------

void CMarketMovement::EnableReportButtons(BOOL enable) {
    for (UINT id : {UINT(kPrint), UINT(kSave)})
        if (CWnd* c = GetDlgItem(static_cast<int>(id))) c->EnableWindow(enable);
}

void CMarketMovement::EnableResultFields(BOOL enable) {
    for (UINT id : kResultFields)
        if (CWnd* c = GetDlgItem(static_cast<int>(id))) c->EnableWindow(enable);
}

// Locks the entry while a request is under way and frees it afterwards. Which fields follow
// depends on the selected type: with type 1500 and TRUE, expiry, strike and option are enabled and
// series is not; with type 100, those three keep their state.
void CMarketMovement::EnableContractControls(BOOL enable) {
    auto set = [this](UINT id, BOOL on) {
        if (CWnd* c = GetDlgItem(static_cast<int>(id))) c->EnableWindow(on);
    };
    for (UINT id : {UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kMarketCombo), UINT(kInstrumentCombo)}) set(id, enable);
    const int type = GetSelectedInstrumentType();
    if (type > 1000) {
        set(kStrikeEdit, enable);
        set(kOptionTypeCombo, enable);
    }
    // Comes after the common loop on purpose: that loop has just set the series field to `enable`,
    // and types above 200 need it disabled either way.
    if (type > 200) {
        set(kExpiryEdit, enable);
        set(kSeriesEdit, FALSE);
    }
    set(kList, enable);
    set(kSearch, enable);
    EnableReportButtons(enable);
}

// ---- Initialisation ------------------------------------------------------------------------------

void CMarketMovement::FillInstruments() {
    const bool cm = LoggedOn(kCM), cd = LoggedOn(kCD);
    // The list offers what the logons allow: up to 200 with CM, the two higher ranges with CD, all
    // three with both and none without a logon.
    uint16_t flags = 0;
    if (cm) flags |= kFillUpTo200;
    if (cd) flags |= kFill201To1000 | kFillAbove1000;
    FillInstrumentCombo(flags, TRUE);
}

BOOL CMarketMovement::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    // The list needs its window before the presets below insert columns.
    m_List.SubclassDlgItem(kList, this);
    CAppSession* s = Session();
    if (s) {
        // Flag and registration are both taken back in OnDestroy.
        s->m_MarketMovementOpen = 1;
        s->RegisterWindow(kKindMarketMovement, this, ::GetCurrentThreadId(), 1);
    }
    CONTRACT_SELECTION record{};
    // The contract to start with comes from the option chain when its flag is set, otherwise from
    // the market watch.
    if (s && s->m_OptionChainFlag) {
        if (!inquiry::InquirySelection().GetOptionChainSelection(record)) return TRUE;
    } else {
        int32_t leg1 = 0, leg2 = 0;
        inquiry::InquirySelection().GetMarketWatchSelection(record, leg1, leg2);
    }
    const std::string letter = FieldText(record.book_type);
    // A selection of book 5, 6 or 7 is emptied, so the dialog opens with its defaults. The letter
    // is a copy made before the loop, so clearing the record does not affect the remaining
    // comparisons.
    for (int book : {5, 6, 7})
        if (!letter.empty() && letter == CUtility::GetBookTypeLetter(book)) record = CONTRACT_SELECTION{};
    EnableResultFields(FALSE);
    // Worked out once and not again when the record is emptied below. The choice that uses it
    // later needs both markets logged on, and in that case the record is not emptied there.
    const int type = InstrumentTypeOf(FieldText(record.instrument_name));
    const bool cm = LoggedOn(kCM), cd = LoggedOn(kCD);
    ui::CUiServices* services = ui::GetUiServices();
    // Captures the record by reference, so a record emptied after this point gives the default
    // preset.
    auto useCM = [&] {
        PresetCMContract(record);
        SetCMColumns();
        if (services) m_editSymbol.SetCompanionList(services->GetSymbolList(false));
    };
    auto useCD = [&] {
        PresetCDContract(record);
        SetCDColumns();
        if (services) m_editSymbol.SetCompanionList(services->GetSymbolList(true));
    };
    if (cm || cd) {
        // With one market logged on, a contract of the other one cannot be asked for: the user is
        // told and the preset falls back to an empty record.
        if (cd && !cm && type >= 1 && type <= 200) {
            AfxMessageBox(platform::StringText(kTextCmDataNotAvailable), MB_OK);
            record = CONTRACT_SELECTION{};
        } else if (cm && !cd && type > 200) {
            AfxMessageBox(platform::StringText(kTextCdDataNotAvailable), MB_OK);
            record = CONTRACT_SELECTION{};
        }
        // Both combos must be filled before useCM or useCD runs, because the presets select among
        // existing entries.
        FillMarketCombo(0, 1u << 1);
        FillInstruments();
        if (cm && cd) {
            // With both markets, types 1-200 go to CM and higher ones to CD. Type 0 follows the
            // session's current market: CM if that is current, else CD.
            if ((type >= 1 && type <= 200) || (type == 0 && s && s->GetCurrentMarket() == kCM)) useCM();
            else useCD();
        } else if (cd) {
            useCD();
        } else {
            useCM();
        }
    }
    InitContractFields();
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Nothing to print or save yet; the buttons come on when EnableContractControls(TRUE) runs
    // after a reply.
    EnableReportButtons(FALSE);
    return TRUE;
}

void CMarketMovement::OnMarketTypeChange() {
    const std::string book = GetUpperText(kMarketCombo);
    // Books other than NORMAL and ALL are offered with the types up to 200; for these two the list
    // follows the logons again.
    if (book != kNormal && book != "ALL") FillInstrumentCombo(kFillUpTo200, TRUE);
    else FillInstruments();
    OnInstrumentChange();
}

void CMarketMovement::OnSymbolKillFocus() {}

// ---- Presets -------------------------------------------------------------------------------------

namespace {

// Looks for the whole text, without regard to case, from the top of the combo. When it is not
// there the present selection stays.
void SelectText(CWnd* dialog, UINT id, const std::string& text) {
    HWND h = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(id));
    if (!h) return;
    const LRESULT at = ::SendMessage(h, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0) ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// Finds the entry by its item data, which holds the instrument type, and keeps the selection when
// no entry has it. CB_SETCURSEL sends no CBN_SELCHANGE, which is why the presets call
// OnInstrumentChange themselves.
void SelectType(CWnd* dialog, int type) {
    HWND h = ::GetDlgItem(dialog->m_hWnd, ui::ContractFieldIds::kInstrumentCombo);
    if (!h) return;
    const LRESULT n = ::SendMessage(h, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
        if (::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == type) {
            ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
}

// 'O' gives 2 and 'R' gives 3; any other letter, also the zero of an empty record, gives 1.
int BookOf(char letter) { return letter == 'O' ? 2 : letter == 'R' ? 3 : 1; }

}  // namespace

void CMarketMovement::PresetCMContract(const CONTRACT_SELECTION& record) {
    SelectText(this, kMarketCombo, CAppSession::GetBookTypeName(BookOf(record.book_type[0])));
    const std::string symbol = FieldText(record.symbol);
    // Without a symbol the preset starts at type 1, whatever instrument the record names.
    SelectType(this, symbol.empty() ? 1 : InstrumentTypeOf(FieldText(record.instrument_name)));
    OnInstrumentChange();
    SetDlgItemText(kSymbolEdit, symbol.c_str());
    SetDlgItemText(kSeriesEdit, FieldText(record.extra + 11, 3).c_str());
    // Set after OnInstrumentChange, so that these states are the ones that remain.
    for (UINT id : {UINT(kSymbolEdit), UINT(kSeriesEdit)}) GetDlgItem(static_cast<int>(id))->EnableWindow(TRUE);
    for (UINT id : {UINT(kExpiryEdit), UINT(kStrikeEdit), UINT(kOptionTypeCombo)})
        GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
}

void CMarketMovement::PresetCDContract(const CONTRACT_SELECTION& record) {
    SelectText(this, kMarketCombo, CAppSession::GetBookTypeName(BookOf(record.book_type[0])));
    const std::string symbol = FieldText(record.symbol);
    // 201 is the first type of the CD range and the default when the record has no symbol.
    const int type = symbol.empty() ? 201 : InstrumentTypeOf(FieldText(record.instrument_name));
    SelectType(this, type);
    OnInstrumentChange();
    GetDlgItem(kSeriesEdit)->EnableWindow(FALSE);
    SetDlgItemText(kSymbolEdit, symbol.c_str());
    SetDlgItemText(kExpiryEdit, FieldText(record.expiry_date).c_str());
    HWND option = ::GetDlgItem(m_hWnd, kOptionTypeCombo);
    // Up to type 1000 a contract has neither strike nor option here, so both controls are
    // disabled.
    if (type <= 1000) {
        ::SetWindowText(option, FieldText(record.option_type).c_str());
        GetDlgItem(kStrikeEdit)->EnableWindow(FALSE);
        GetDlgItem(kOptionTypeCombo)->EnableWindow(FALSE);
    } else {
        SetDlgItemText(kStrikeEdit, FieldText(record.strike_price).c_str());
        GetDlgItem(kStrikeEdit)->EnableWindow(TRUE);
        GetDlgItem(kOptionTypeCombo)->EnableWindow(TRUE);
        ::SendMessage(option, CB_RESETCONTENT, 0, 0);
        // The entries are added after a reset, so that none stands twice, and before SelectText,
        // which can pick just what is in the list.
        for (const char* t : {"ALL", "CA", "CE", "PA", "PE"})
            ::SendMessage(option, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        SelectText(this, kOptionTypeCombo, FieldText(record.option_type));
    }
}

// ---- Search --------------------------------------------------------------------------------------

void CMarketMovement::OnOK() { OnSearch(); }

void CMarketMovement::OnSearch() {
    // One request at a time: Enter and the Search button both arrive here, and the flag falls with
    // the closing reply or an error reply.
    if (m_bRequestOutstanding) return;
    // The old result goes before the check, so a refused contract does not stand beside the
    // figures of an earlier one.
    m_List.DeleteAllItems();
    for (UINT id : kResultFields) SetDlgItemText(static_cast<int>(id), "");
    if (!CheckContract(LookUpContract())) return;
    // A successful CheckContract has locked the controls, so this way out has to free them again.
    if (!SendRequest()) {
        // Nothing will answer: the dialog does not wait for a reply.
        SetStatus(" Market Movement Request could not be sent to host ");
        EnableContractControls(TRUE);
        return;
    }
    m_bRequestOutstanding = 1;
    // The Search button is disabled by now, so the focus moves to Exit, which stays usable.
    if (CWnd* exit = GetDlgItem(kExit)) GotoDlgCtrl(exit);
    SetStatus("Sending Request To The Host ");
}

// Builds the local database key and returns -2 when there is no database or no such contract, 1
// for a token below 1001, 3 for a suspended contract and 2 for the rest. CheckContract depends on
// these codes.
int CMarketMovement::LookUpContract() {
    CAppSession* s = Session();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    const int type = GetSelectedInstrumentType();
    CONTRACT_DESC key{};
    Copy(key.instrument_name, GetUpperText(kInstrumentCombo), 6);
    Copy(key.symbol, GetUpperText(kSymbolEdit), 10);
    // Parts that a type does not have get fixed fillers, and they must match for the read to find
    // the contract. Type 100 gives the typed series, expiry and strike -1, option "XX" and level
    // 0; type 500 gives series "XX", the typed expiry, strike -1, option "XX" and level 99.
    if (type <= 200) {
        Copy(key.series, GetUpperText(kSeriesEdit), 2);
        key.expiry_date = -1;
        key.strike_price = -1;
        Copy(key.option_type, "XX", 2);
        key.ca_level = 0;
    } else {
        Copy(key.series, "XX", 2);
        int16_t parts[3] = {1980, 1, 1};
        key.expiry_date = CUtility::AddExpiryTimeOfDay(
            CUtility::DateTimeTextToExchTime(parts, GetUpperText(kExpiryEdit).c_str(), nullptr, nullptr));
        key.strike_price = -1;
        Copy(key.option_type, "XX", 2);
        if (type > 1000) {
            std::string strike = GetUpperText(kStrikeEdit);
            // Changes the text in place into the implied-decimal form; the whole number read from
            // it is what the key takes.
            CUtility::ToImpliedDecimalText(strike);
            key.strike_price = static_cast<int32_t>(std::strtol(strike.c_str(), nullptr, 10));
            Copy(key.option_type, GetUpperText(kOptionTypeCombo), 2);
        }
        key.ca_level = 99;
    }
    ldb_security_info contract{};
    if (!db || db->LDBReadContract(key, &contract) != 0) return -2;
    // Kept before the result is judged. SendRequest, PriceText, OnPrint and OnSave rely on it; a
    // lookup that ends with -2 leaves the earlier token in place.
    m_nToken = contract.token;
    if (contract.token < 1001) return 1;
    // Entry 0 is the normal market's state. Tokens below 1001 have returned already, so this test
    // does not concern them.
    if (contract.market_state[0].status == marketstatus::kSuspended) return 3;
    return 2;
}

// Turns the lookup code into a text or a go-ahead. Codes 1 and 2 pass just when the matching
// market is logged on and the selected type is in its range: code 2 with type 201 passes with a CD
// logon. A refusal shows the text, beeps and returns 0; otherwise the controls are locked and the
// result is 5, which the caller tests as non-zero.
int CMarketMovement::CheckContract(int result) {
    const int type = GetSelectedInstrumentType();
    const char* text = nullptr;
    if (result == -2) text = platform::StringText(kTextNotValidContract);
    else if (result == 3) text = platform::StringText(kTextSuspendedInNormalMarket);
    else if (result == 1 && !(LoggedOn(kCM) && type <= 200)) text = platform::StringText(kTextCmDataNotAvailable);
    else if (result == 2 && !(LoggedOn(kCD) && type > 200)) text = platform::StringText(kTextCdDataNotAvailable);
    else if (result != 1 && result != 2) text = platform::StringText(kTextNotValidContract);
    if (text) {
        SetStatus(text);
        Beep();
        EnableReportButtons(FALSE);
        return 0;
    }
    EnableContractControls(FALSE);
    return 5;
}

int CMarketMovement::SendRequest() {
    CAppSession* s = Session();
    if (!s) return 0;
    const int type = GetSelectedInstrumentType();
    const int16_t book = static_cast<int16_t>(CAppSession::GetBookTypeIndex(GetUpperText(kMarketCombo)));
    uint8_t request[54];
    // Blanks fill the whole buffer first, so short texts are padded and header bytes not written
    // below are blanks as well.
    std::memset(request, ' ', sizeof request);
    const int16_t code = TC_MKT_MOVEMENT_REQ, zero = 0;
    // Code, error and length are header fields in PC order; the numbers after offset 40 go out
    // big-endian.
    std::memcpy(request + 10, &code, 2);
    std::memcpy(request + 12, &zero, 2);
    int market = -1;
    int16_t length = 0;
    if (LoggedOn(kCM) && type >= 1 && type <= 200) {
        market = kCM;
        // 40 header bytes, 10 for the symbol, 2 for the series and 2 for the book make 54.
        length = 54;
        const std::string symbol = Text(kSymbolEdit), series = Text(kSeriesEdit);
        // Copies without an ending zero: "ABC" takes three bytes and the seven after it stay
        // blank. Longer texts are cut at 10.
        std::memcpy(request + 40, symbol.data(), std::min<size_t>(symbol.size(), 10));
        std::memcpy(request + 50, series.data(), std::min<size_t>(series.size(), 2));
        wire::PutBe16(request + 52, static_cast<uint16_t>(book));
    } else if (LoggedOn(kCD) && type > 200) {
        market = kCD;
        // 40 header bytes, 4 for the token and 2 for the book make 46. The contract goes by token
        // here, so LookUpContract must have run first.
        length = 46;
        wire::PutBe32(request + 40, static_cast<uint32_t>(m_nToken));
        wire::PutBe16(request + 44, static_cast<uint16_t>(book));
    } else {
        return 0;
    }
    // Written last, since the length is known just after the market is chosen; the same value
    // limits how much of the buffer is posted.
    std::memcpy(request + 38, &length, 2);
    return s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(market), WM_SEND_TO_HOST, 0, request,
                                             static_cast<size_t>(length)) == 1
               ? 1
               : 0;
}

// ---- Replies -------------------------------------------------------------------------------------

LRESULT CMarketMovement::OnHostData(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    if (!message) return 1;
    const uint8_t* bytes = message.data();
    const size_t length = message.length();
    const int market = static_cast<int>(wParam & 0xFF);
    int16_t code = 0, error = 0;
    // A message under 14 bytes leaves code and error at 0, so neither is read from beyond its end.
    if (length >= 14) {
        std::memcpy(&code, bytes + 10, 2);
        std::memcpy(&error, bytes + 12, 2);
    }
    if (code == TC_MKT_MOVEMENT_REPLY && (market == kCM || market == kCD)) {
        if (error != 0) {
            ShowErrorReply(bytes, length, market);
        } else {
            HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
            if (market == kCM) FillCMReply(bytes, length);
            else FillCDReply(bytes, length);
            // A reply that is not the closing one leaves the flag set, and the controls stay
            // locked until the rest has come.
            if (!m_bRequestOutstanding) EnableContractControls(TRUE);
            ::SetCursor(previous ? previous : ::LoadCursor(nullptr, IDC_ARROW));
        }
        // EnableContractControls(TRUE) also switches the market combo on; it is meant to stay
        // disabled, as in the template, so this follows both branches.
        if (CWnd* c = GetDlgItem(kMarketCombo)) c->EnableWindow(FALSE);
    }
    return 1;
}

// An error ends the wait: without lowering the flag, OnSearch would turn down every later search.
void CMarketMovement::ShowErrorReply(const uint8_t* data, size_t length, int market) {
    SetStatus(mktmove::ErrorText(data, length, market == kCD));
    m_bRequestOutstanding = 0;
    EnableContractControls(TRUE);
}

void CMarketMovement::FillCMReply(const uint8_t* data, size_t length) { FillReply(data, length, false); }
void CMarketMovement::FillCDReply(const uint8_t* data, size_t length) { FillReply(data, length, true); }

// CM prices are hundredths: 12345 becomes "123.45". CD prices are divided by 10,000,000, so
// 825000000 stands for 82.5, shown with the decimals of the current token, or with
// kUnknownDecimals when there is no session or the count is negative.
std::string CMarketMovement::PriceText(int32_t price, bool cd) const {
    if (!cd) return Format("%.2f", price / 100.0);
    CAppSession* s = Session();
    int decimals = s ? s->GetUtility().GetPriceDecimalsByToken(m_nToken) : CUtility::kUnknownDecimals;
    if (decimals < 0) decimals = CUtility::kUnknownDecimals;
    char buffer[64] = {};
    FormatFloat(buffer, sizeof buffer, price / 10000000.0, -1, decimals, 1);
    return buffer;
}

void CMarketMovement::FillReply(const uint8_t* data, size_t length, bool cd) {
    // First of all, because the cells written below must match the columns of this market.
    SwitchColumns(cd);
    mktmove::REPLY reply;
    if (!mktmove::ReadReply(data, length, cd, reply)) return;
    // An answer may come in several parts. Each adds its rows to the list, and the one marked as
    // the end lowers the flag that OnHostData looks at next.
    if (reply.ends) {
        m_bRequestOutstanding = 0;
        m_List.SetFocus();
        SetStatus("");
    }
    for (const mktmove::ENTRY& e : reply.entries) {
        // Kind 0 carries the totals for the fields; other kinds are interval rows.
        if (e.kind != 0) {
            char time[16] = {};
            // Interval number times length in seconds: interval 3 of 5 minutes lies 3 * 5 * 60 =
            // 900 seconds after the start.
            const int32_t start = reply.start + int32_t(e.interval) * int32_t(reply.minutes) * 60;
            CUtility::ExchTimeToDateTimeTextHM(start, nullptr, time, 0);
            const std::string first = cd ? std::string(time) : std::string(time) + "   ";
            // The list is created with LVS_SORTASCENDING, so a row may land elsewhere than at the
            // end. The index returned here is the one the other cells need.
            const int row = m_List.InsertItem(m_List.GetItemCount(), first.c_str());
            std::vector<std::string> cells = {Format("%.0f", e.buy), Format("%.0f", e.sell), Format("%.0f", e.traded),
                                              PriceText(e.high, cd), PriceText(e.low, cd)};
            // CM rows have the time and five cells, CD rows three more, which gives the 6 and 9
            // columns of the two sets.
            if (cd) cells.insert(cells.end(), {PriceText(e.last, cd), Long(e.openInterest), Long(e.oiChange)});
            for (size_t c = 0; c < cells.size(); ++c) m_List.SetItemText(row, int(c) + 1, cells[c].c_str());
        } else {
            SetDlgItemText(kTotalTraded, Format("%.0f", e.traded).c_str());
            SetDlgItemText(kTotalBuy, Format("%.0f", e.buy).c_str());
            SetDlgItemText(kTotalSell, Format("%.0f", e.sell).c_str());
            SetDlgItemText(kHighPrice, PriceText(e.high, cd).c_str());
            SetDlgItemText(kLowPrice, PriceText(e.low, cd).c_str());
            SetDlgItemText(kOpenPrice, PriceText(reply.open, cd).c_str());
            SetDlgItemText(kLastPrice, PriceText(reply.last, cd).c_str());
            // CM leaves the three open interest fields empty, as OnSearch cleared them.
            if (cd) {
                SetDlgItemText(kHighOi, Long(reply.highOi).c_str());
                SetDlgItemText(kLowOi, Long(reply.lowOi).c_str());
                SetDlgItemText(kOpeningOi, Long(reply.openingOi).c_str());
            }
        }
    }
}

// ---- Columns -------------------------------------------------------------------------------------

void CMarketMovement::SwitchColumns(bool cd) {
    // The column count doubles as the mark of the set in place, 6 for CM and 9 for CD. When it
    // already fits, nothing is done and the rows of earlier parts stay.
    if (cd && m_nColumns == 6) {
        // The remaining columns move down after each deletion, so index 0 is right each time.
        for (int i = 0; i < 6; ++i) m_List.DeleteColumn(0);
        SetCDColumns();
    } else if (!cd && m_nColumns == 9) {
        for (int i = 0; i < 9; ++i) m_List.DeleteColumn(0);
        SetCMColumns();
    } else if (m_nColumns == 0) {
        // No set exists yet, so there is nothing to delete first.
        if (cd) SetCDColumns();
        else SetCMColumns();
    }
}

void CMarketMovement::SetCMColumns() {
    int i = 0;
    for (const char* title : {"Time Interval", "Buy Order Qty", "Sell Order Qty", "Trade Qty", "High Price", "Low Price"})
        m_List.InsertColumn(i++, title, LVCFMT_CENTER, 100);
    // Has to equal the number of titles above: SwitchColumns deletes by it and OnPrint takes its
    // last column from it.
    m_nColumns = 6;
}

void CMarketMovement::SetCDColumns() {
    int i = 0;
    for (const char* title : {"Interval", "Buy Qty", "Sell Qty", "Trd Qty", "High Price", "Low Price", "Last Trd Price",
                              "Open Interest", "Change in OI"})
        m_List.InsertColumn(i++, title, LVCFMT_CENTER, 65);
    // Must match the nine titles, for the same reason as in the CM set.
    m_nColumns = 9;
}

// ---- Print ---------------------------------------------------------------------------------------

namespace {
std::string Printf(const char* format, const std::vector<std::string>& values) {
    // The heading formats take only %s: fill them in order.
    std::string out;
    size_t next = 0;
    // Values are used up from left to right and a %s without one adds nothing: "a %s b %s" with
    // the single value "1" gives "a 1 b ".
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next < values.size()) out += values[next++];
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// A line of the printed report: a blank line, then the text one column in.
void AddPrintLine(std::vector<std::string>& lines, const std::string& line) {
    lines.push_back("");
    lines.push_back(" " + line);
}
}  // namespace

void CMarketMovement::FormatCMHeading(std::vector<std::string>& lines) {
    auto add = [&lines](const std::string& line) { AddPrintLine(lines, line); };
    // The texts are cut to 14, 6, 10 and 2 characters, which bounds the length of the heading
    // line. The format ends in "Series" and the added text supplies the colon and the value.
    add(Printf("Market : %s\tInst. Name :%s\tSymbol: %s\tSeries",
               {Text(kMarketCombo).substr(0, 14), Text(kInstrumentCombo).substr(0, 6), Text(kSymbolEdit).substr(0, 10)}) +
        ": " + Text(kSeriesEdit).substr(0, 2));
    add(Printf("Total Buy Order Qty : %s\tTotal Sell Order Qty : %s\tTotal Traded Qty  : %s",
               {Text(kTotalBuy), Text(kTotalSell), Text(kTotalTraded)}));
    add(Printf("High Price: %s  Low Price  : %s  Open Price : %s  Last Traded Price: %s",
               {Text(kHighPrice), Text(kLowPrice), Text(kOpenPrice), Text(kLastPrice)}));
}

namespace {
// Leaves out the parts a contract does not have: an expiry or strike beginning with "-1" and the
// option "XX", the same fillers LookUpContract puts in its key. An empty option is left out too,
// while an empty expiry or strike keeps its label.
std::string ContractParts(const std::string& expiry, const std::string& strike, const std::string& option) {
    std::string line;
    if (expiry.rfind("-1", 0) != 0) line += "Exp.Dt : " + expiry + "\t";
    if (strike.rfind("-1", 0) != 0) line += "Str.Pr :" + strike + "\t";
    if (option != "XX" && !option.empty()) line += "Opt.Type :" + option;
    return line;
}
}  // namespace

void CMarketMovement::FormatCDHeading(std::vector<std::string>& lines) {
    auto add = [&lines](const std::string& line) { AddPrintLine(lines, line); };
    add(Printf("Market : %s\tInst. Name :%s\tSymbol: %s\t",
               {Text(kMarketCombo), Text(kInstrumentCombo), Text(kSymbolEdit)}));
    add(ContractParts(Text(kExpiryEdit), Text(kStrikeEdit), Text(kOptionTypeCombo)));
    add(Printf("Total Buy Order Qty : %s\tTotal Sell Order Qty : %s\tTotal Traded Qty  : %s",
               {Text(kTotalBuy), Text(kTotalSell), Text(kTotalTraded)}));
    add(Printf("High Price: %s  Low Price: %s  Open Price: %s  Last Traded Price: %s",
               {Text(kHighPrice), Text(kLowPrice), Text(kOpenPrice), Text(kLastPrice)}));
    add(Printf(" Todays High OI:  %s\t\t : Todays Low OI%s\t\tOpening OI : %s \n\n",
               {Text(kHighOi), Text(kLowOi), Text(kOpeningOi)}));
}

void CMarketMovement::OnPrint() {
    CPrintView* view = GetPrintView();
    // Does nothing while the view is missing, busy printing or without a window, since its lines
    // may not be replaced then.
    if (!view || view->IsPrinting() || !::IsWindow(view->GetSafeHwnd())) return;
    std::vector<std::string> lines = {"MARKET  MOVEMENT  REPORT", "End of MARKET  MOVEMENT  REPORT"};
    // The form follows the token of the last lookup with the same limit of 1001 that
    // LookUpContract uses, not the fields as they stand now.
    if (m_nToken < 1001) FormatCMHeading(lines);
    else FormatCDHeading(lines);
    std::vector<std::string> rows;
    // Row and column bounds are last indexes, not counts: a list of 20 rows and 6 columns passes
    // 19 and 5.
    CUtility::PrintListCtrl(m_List.m_hWnd, rows, 0, 0, m_List.GetItemCount() - 1, m_nColumns - 1, 1, 1, "   ", 0);
    for (const std::string& row : rows) AddPrintLine(lines, row);
    view->m_lines = std::move(lines);
    // Posted, so this returns before the view prints; the lines are therefore moved into the view
    // beforehand.
    view->PostMessage(WM_COMMAND, kFilePrint, 0);
}

// ---- Save ----------------------------------------------------------------------------------------

void CMarketMovement::OnSave() {
    // The folder follows the logon, CD whenever it is logged on; the form of the report follows
    // the token.
    const int market = LoggedOn(kCD) ? kCD : kCM;
    const std::string name = CUtility::GetPath(static_cast<int16_t>(market), 3) + "\\MktMovement";
    CFileDialog dialog(FALSE, ".txt", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       "Text File (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK) return;
    if (m_nToken < 1001) SaveCMReport(dialog.GetPathName());
    else SaveCDReport(dialog.GetPathName());
}

namespace {
std::string Closing() { return Dashes(91) + "\n\t\t" + Dashes(43) + "\n\t\t\tEnd of Report"; }
}  // namespace

// Takes the figures from the dialog's fields as displayed, so both saved forms show the same
// formatting as the screen.
std::string CMarketMovement::SavedTotals() const {
    return "Total Buy Order Qty : " + Text(kTotalBuy) + "\tTotal Sell Order Qty: " + Text(kTotalSell) +
           "\tTotal Trade Qty : " + Text(kTotalTraded) + "\n\n" + "High Price : " + Text(kHighPrice) +
           "  Low Price : " + Text(kLowPrice) + "  Open Price : " + Text(kOpenPrice) +
           "  Last Trade Price : " + Text(kLastPrice) + "\n\n";
}

// Adds the column titles between two rules, the rows and the closing lines to the heading passed
// in. `titles` must bring its own line end, since none is added before the second rule. If the
// file cannot be opened, nothing is written.
void CMarketMovement::SaveReport(const std::string& path, std::string out, int rule, const char* titles, int columns,
                                 size_t width) {
    platform::CrtFilePtr file(platform::FOpen(path, "wt"));
    if (!file) return;
    out += Dashes(rule) + "\n" + titles + Dashes(rule) + "\n";
    for (int r = 0; r < m_List.GetItemCount(); ++r) {
        // Cells are padded to one fixed width: 6 cells of 15 make a 90-character CM row, 9 cells
        // of 12 a 108-character CD row.
        for (int c = 0; c < columns; ++c) out += PadRight(m_List.GetItemText(r, c), width);
        out += "\n";
    }
    out += Closing();
    CUtility::WriteFileText(file.get(), out);
}

void CMarketMovement::SaveCMReport(const std::string& path) {
    std::string out = "\t\t\tCM MARKET MOVEMENT INFORMATION\n\t\t" + Dashes(43) + "\n\n";
    out += "Market : " + Text(kMarketCombo) + "\t\tSymbol: " + Text(kSymbolEdit) + "\tSeries: " + Text(kSeriesEdit) + "\t";
    SaveReport(path, out + SavedTotals(), 87,
               "Interval    Buy Ord Qty     Sell Ord Qty     Trade Qty    High Price   Low Price\n", 6, 15);
}

void CMarketMovement::SaveCDReport(const std::string& path) {
    std::string out = "\t\tCD MARKET MOVEMENT INFORMATION\n\t\t" + Dashes(43) + "\n\n";
    out += "Market : " + Text(kMarketCombo) + "\tInst. Name :" + Text(kInstrumentCombo) + "\tSymbol: " +
           Text(kSymbolEdit) + "\t";
    const std::string expiry = Text(kExpiryEdit), strike = Text(kStrikeEdit), option = Text(kOptionTypeCombo);
    // The same fillers are left out as in the printed heading. The two line ends come with or
    // without an option, so the totals start on a new line either way.
    if (expiry.rfind("-1", 0) != 0) out += "Exp.Dt : " + expiry + "\t";
    if (strike.rfind("-1", 0) != 0) out += "Str.Pr :" + strike + "\t";
    out += option != "XX" && !option.empty() ? "Opt.Type :" + option + "\n\n" : std::string("\n\n");
    out += SavedTotals();
    out += " Opening Open Interest:  " + Text(kOpeningOi) + "\t\tTodays high Open Int : " + Text(kHighOi) +
           "\t\tTodays Low Open Int : " + Text(kLowOi) + " \n\n";
    SaveReport(path, out, 109,
               "Time      BuyOrdQty  SellOrdQty  TradedQty   HighPrice   LowPrice    LstTrdPrice   OpenInt    ChangeInOI  \n",
               9, 12);
}

// ---- End -----------------------------------------------------------------------------------------

void CMarketMovement::OnExit() { CDialogTemplate::OnOK(); }

// Takes back what OnInitDialog told the session before the base class finishes, so the session
// does not keep a window that is going away.
void CMarketMovement::OnDestroy() {
    if (CAppSession* s = Session()) {
        s->m_MarketMovementOpen = 0;
        s->UnregisterWindow(kKindMarketMovement, this);
    }
    CDialogTemplate::OnDestroy();
}
