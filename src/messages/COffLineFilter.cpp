/*
 * Runs a modal dialog that turns contract, message, participant and period fields into filters for
 * stored messages. The constructor registers the template and numbers the message codes; the
 * opening then reads extra codes and accounts from the local database and fills the lists.
 * Changing a list runs rules that switch other fields on or off according to the selected texts.
 * Save builds a filter and Next empties the form for another, while View closes with IDOK and
 * Cancel deletes the filters first. m_SavedFlag ties the buttons together: at 1, the entries on
 * screen are already built.
 */
#include "messages/COffLineFilter.h"

#include <algorithm>
#include <cctype>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "messages/TextIds.h"
#include "common/FieldText.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/display/Sound.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ui/UiServices.h"

namespace {
// Message codes passed to ReadMultipleMessages when the dialog opens. Each is read once per
// market, so with a database the opening makes 3 x 2 = 6 reads.
constexpr int16_t kExtraCodeSources[] = {6501, 5295, 6502};
// The combo box sorts its entries, and "ALL" also sorts first among these five, so selecting index
// 0 selects "ALL".
const char* const kOptionTypes[] = {"ALL", "CA", "CE", "PA", "PE"};
// The eight fields whose keys are filtered, in the member order.
constexpr UINT kFilteredFields[8] = {COffLineFilter::kMachineNumber, COffLineFilter::kAccount, COffLineFilter::kTmId,
                                     COffLineFilter::kParticipant,   COffLineFilter::kStartDate,
                                     COffLineFilter::kEndDate,       COffLineFilter::kStartTime,
                                     COffLineFilter::kEndTime};

// A function-local static is built on the first call, so the lookup can be used without depending
// on the order in which globals are constructed.
COffLineFilterLookup& DefaultLookup() {
    static COffLineFilterLookup lookup;
    return lookup;
}
// Returns a reference to the pointer itself, which lets SetOffLineFilterLookup assign through the
// call.
COffLineFilterLookup*& InstalledLookup() {
    static COffLineFilterLookup* lookup = nullptr;
    return lookup;
}

// A list that is null or has no window yet counts as not holding the text. The start index -1
// searches from the first entry, and the whole entry must match, though not its case.
bool ListHolds(CComboBox* list, const std::string& text) {
    return list && list->m_hWnd && list->FindStringExact(-1, text.c_str()) != CB_ERR;
}

}  // namespace

// The symbol is known if either of the two symbol lists holds it; without UI services the answer
// is false.
bool COffLineFilterLookup::IsKnownSymbol(int market, const std::string& symbol) {
    if (market != 1) return false;  // no capital-market symbol list in this terminal
    ui::CUiServices* s = ui::GetUiServices();
    return s && (ListHolds(s->GetSymbolList(false), symbol) || ListHolds(s->GetSymbolList(true), symbol));
}

// The pointer is stored without taking ownership, so the lookup must outlive its use here. Passing
// null brings the default lookup back.
void SetOffLineFilterLookup(COffLineFilterLookup* lookup) { InstalledLookup() = lookup; }

COffLineFilterLookup& OffLineFilterLookup() { return InstalledLookup() ? *InstalledLookup() : DefaultLookup(); }

// ---- Key filter ------------------------------------------------------------------

LRESULT CKeyMessage_Filter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only typed characters are checked. Other messages, including the key-down of arrows and
    // function keys, go straight to the control.
    if (message != WM_CHAR) return CWnd::WindowProc(message, wParam, lParam);
    const int c = int(wParam);
    HWND dialog = ::GetParent(m_hWnd);
    // With lParam 0, WM_NEXTDLGCTL reads wParam as a direction: 1 (Shift held) goes to the
    // previous control, 0 to the next.
    if (c == '\t') {
        ::SendMessage(dialog, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    const int id = ::GetDlgCtrlID(::GetFocus());
    // The date and time fields are hooked as well but are not in this test, so their characters
    // pass on unchecked.
    const bool checked = id == int(COffLineFilter::kMachineNumber) || id == int(COffLineFilter::kTmId) ||
                         id == int(COffLineFilter::kParticipant) || id == int(COffLineFilter::kAccount);
    if (checked) {
        // Backspace and Enter are control characters that isgraph refuses, so they are let through
        // by name. 'A' and '7' pass; a blank or Ctrl+V (character 22) is refused. The mask keeps
        // the value in the range isgraph accepts.
        const bool allowed = c != ' ' && (std::isgraph(c & 0xFF) || c == '\b' || c == '\r' || c == '.');
        if (!allowed) {
            AfxMessageBox("Improper Entry", MB_OK);
            ::MessageBeep(MB_OK);
            // Returning without the base call swallows the character, so it does not reach the
            // field.
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Construction and the template --------------------------------------------------

void COffLineFilter::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Message Offline Filter";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 300;
    t.cy = 258;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    // CBS_SORT orders what CB_ADDSTRING adds, so an index in these lists follows the sort order
    // and not the order of filling. Code that needs a certain entry should go by its text, as
    // ListText does.
    const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
    const DWORD label = WS_VISIBLE;
    // Positions and sizes are in dialog units, and 0xFFFF marks items that no code addresses.
    // Market Type and TM Id are created without WS_VISIBLE, so calls by their ids still find a
    // control; Market Type occupies the same place as Instrument, so showing it would cover that
    // list.
    t.items = {
        {0xFFFF, "Button", "Contract Descriptor", WS_VISIBLE | BS_GROUPBOX, 0, 6, 4, 288, 84},
        {0xFFFF, "Static", "Market", label, 0, 14, 18, 44, 10},
        {kMarketList, "ComboBox", "", list | WS_DISABLED, 0, 62, 16, 70, 60},
        {0xFFFF, "Static", "Market Type", 0, 0, 152, 18, 50, 10},
        {kMarketTypeList, "ComboBox", "", (list & ~WS_VISIBLE) | WS_DISABLED, 0, 206, 16, 80, 60},
        {0xFFFF, "Static", "Instrument", label, 0, 152, 18, 50, 10},
        {kInstrumentCombo, "ComboBox", "", list | CBS_UPPERCASE, 0, 206, 16, 80, 90},
        {0xFFFF, "Static", "Symbol", label, 0, 14, 34, 44, 10},
        {kSymbolEdit, "Edit", "", edit, 0, 62, 32, 70, 12},
        {0xFFFF, "Static", "Series", label, 0, 152, 34, 50, 10},
        {kSeriesEdit, "Edit", "", edit, 0, 206, 32, 30, 12},
        {0xFFFF, "Static", "Expiry Date", label, 0, 14, 50, 44, 10},
        {kExpiryEdit, "Edit", "", edit | WS_DISABLED, 0, 62, 48, 70, 12},
        {0xFFFF, "Static", "Strike Price", label, 0, 152, 50, 50, 10},
        {kStrikeEdit, "Edit", "", edit, 0, 206, 48, 80, 12},
        {0xFFFF, "Static", "Option Type", label, 0, 14, 66, 44, 10},
        {kOptionTypeCombo, "ComboBox", "", list | CBS_UPPERCASE, 0, 62, 64, 70, 80},
        {0xFFFF, "Button", "Message Description", WS_VISIBLE | BS_GROUPBOX, 0, 6, 92, 288, 68},
        {0xFFFF, "Static", "Message Code", label, 0, 14, 106, 46, 10},
        {kMessageCode, "ComboBox", "", list, 0, 62, 104, 70, 120},
        {0xFFFF, "Static", "Machine Number", label, 0, 152, 106, 54, 10},
        {kMachineNumber, "Edit", "", (edit & ~ES_UPPERCASE) | ES_NUMBER, 0, 206, 104, 80, 12},
        {0xFFFF, "Static", "Pro / Cli ", label, 0, 14, 122, 46, 10},
        {kProCli, "ComboBox", "", list, 0, 62, 120, 70, 60},
        {0xFFFF, "Static", "Account No", label, 0, 152, 122, 54, 10},
        {kAccount, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | CBS_AUTOHSCROLL,
         0, 206, 120, 80, 90},
        {0xFFFF, "Static", "Participant Id", label, 0, 14, 138, 46, 10},
        {kParticipant, "Edit", "", edit, 0, 62, 136, 70, 12},
        {0xFFFF, "Static", "Trade Status", label, 0, 152, 138, 54, 10},
        {kTradeStatus, "ComboBox", "", list, 0, 206, 136, 80, 60},
        {0xFFFF, "Static", "TM Id", 0, 0, 152, 150, 30, 10},
        {kTmId, "Edit", "", (edit & ~WS_VISIBLE) | WS_DISABLED, 0, 206, 150, 40, 12},
        {0xFFFF, "Button", "Period", WS_VISIBLE | BS_GROUPBOX, 0, 6, 164, 288, 46},
        {0xFFFF, "Static", "Date", label, 0, 62, 174, 50, 10},
        {0xFFFF, "Static", "Time", label, 0, 116, 174, 40, 10},
        {0xFFFF, "Static", "Date", label, 0, 190, 174, 50, 10},
        {0xFFFF, "Static", "Time", label, 0, 244, 174, 40, 10},
        {0xFFFF, "Static", "Start:", label, 0, 14, 188, 40, 10},
        {kStartDate, "Edit", "", edit, 0, 62, 186, 50, 12},
        {kStartTime, "Edit", "", edit, 0, 116, 186, 40, 12},
        {0xFFFF, "Static", "End:", label, 0, 162, 188, 24, 10},
        {kEndDate, "Edit", "", edit, 0, 190, 186, 50, 12},
        {kEndTime, "Edit", "", edit, 0, 244, 186, 40, 12},
        {kMessageLine, "Static", "", WS_VISIBLE | SS_CENTER, 0, 6, 216, 288, 10},
        {kView, "Button", "&View", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 34, 234, 50, 14},
        {kSave, "Button", "&Save", WS_VISIBLE | WS_TABSTOP, 0, 94, 234, 50, 14},
        {kNext, "Button", "&Next", WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 0, 154, 234, 50, 14},
        {kCancelButton, "Button", "&Cancel", WS_VISIBLE | WS_TABSTOP, 0, 214, 234, 50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
}

COffLineFilter::COffLineFilter(CWnd* parent) : CDialogTemplate(IDD, parent) {
    RegisterTemplate();
    for (int k = 0; k < 2; ++k) {
        // Numbers count up through the market's own codes and then the shared ones. emplace keeps
        // the first number of a repeated text, yet the counter still advances: texts A, B, A, C
        // give A 0, B 1 and C 3. A number is therefore the code's position in the string blocks.
        int number = 0;
        auto add = [&](int id) { m_CodeMaps[k].emplace(platform::StringText(UINT(id)), number++); };
        for (int id = m_FirstCodeString[k]; id < m_FirstCodeString[k] + m_CodeStringCount[k]; ++id) add(id);
        for (UINT id = kTextSharedCodeFirst; id <= kTextSharedCodeLast; ++id) add(int(id));
    }
    // Without a session m_Market keeps its initial value.
    if (CAppSession* session = GetAppSession()) m_Market = int16_t(session->GetCurrentMarket());
}

COffLineFilter::~COffLineFilter() { DeleteFilters(); }

// The dialog owns the filters in m_Filters. The list is emptied after the deletes, so a second
// call, such as the destructor's after Cancel, finds nothing to delete again.
void COffLineFilter::DeleteFilters() {
    for (Filter* f : m_Filters) delete f;
    m_Filters.clear();
}

// A database set on the dialog goes before the session's. The result can be null, and callers must
// check it.
CKorvexDB* COffLineFilter::Database() const {
    if (m_pDatabase) return m_pDatabase;
    CAppSession* session = GetAppSession();
    return session ? session->m_pDatabase : nullptr;
}

// ---- Small control helpers -------------------------------------------------------------

std::string COffLineFilter::FieldText(UINT id) const {
    // A control that does not exist reads as empty text.
    std::string text;
    if (GetDlgItem(int(id))) GetDlgItemText(int(id), text);
    return text;
}

// Reads the selected list entry, not what is typed in an edit part. No selection and an entry too
// long for the buffer both give an empty string, which the field rules treat as matching no code.
std::string COffLineFilter::ListText(UINT id) const {
    const LRESULT sel = SendDlgItemMessage(int(id), CB_GETCURSEL);
    if (sel == CB_ERR) return "";
    char text[64] = {};
    const LRESULT len = SendDlgItemMessage(int(id), CB_GETLBTEXTLEN, WPARAM(sel));
    // CB_GETLBTEXT takes no buffer size, so the length has to be checked first. 63 characters fit
    // with their terminator; 64 are refused.
    if (len == CB_ERR || len >= LRESULT(sizeof text)) return "";
    SendDlgItemMessage(int(id), CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
    return text;
}

void COffLineFilter::SetField(UINT id, const std::string& text) {
    if (GetDlgItem(int(id))) SetDlgItemText(int(id), text.c_str());
}

void COffLineFilter::EnableField(UINT id, bool on) {
    if (CWnd* w = GetDlgItem(int(id))) w->EnableWindow(on ? TRUE : FALSE);
}

// Also removes the text, so a value that no longer applies does not linger in a disabled field.
// EnableField alone keeps it.
void COffLineFilter::ClearAndDisable(UINT id) {
    SetField(id, "");
    EnableField(id, false);
}

// Replaces the entries and selects the first one in the list's order. CB_SETCURSEL sends no
// CBN_SELCHANGE, so the change handlers do not run and the caller must apply the field rules
// itself.
void COffLineFilter::FillList(UINT id, const std::vector<std::string>& texts) {
    SendDlgItemMessage(int(id), CB_RESETCONTENT);
    for (const std::string& t : texts) SendDlgItemMessage(int(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    SendDlgItemMessage(int(id), CB_SETCURSEL, 0);
}

void COffLineFilter::MessageLine(const char* text, UINT focus, bool beep) {
    SetField(kMessageLine, text);
    if (beep) ::MessageBeep(MB_OK);
    if (CWnd* w = GetDlgItem(int(focus))) w->SetFocus();
}

// ---- The dialog's opening -------------------------------------------------------------

BOOL COffLineFilter::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    CKorvexDB* db = Database();

    SendDlgItemMessage(kAccount, CB_RESETCONTENT);
    // CB_INSERTSTRING ignores the box's sort style: "ACCOUNT" stays at 0 and clients[i] lands at i
    // + 1, in the order the database returned them.
    SendDlgItemMessage(kAccount, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("ACCOUNT"));
    std::vector<ldb_client_info> clients;
    if (db && db->ReadClientByAccount(clients) != 7) {
        // Drawing is off while the accounts go in, so a long list is not repainted for every
        // entry. It must be turned on again afterwards or the box stays unpainted.
        SendDlgItemMessage(kAccount, WM_SETREDRAW, FALSE);
        for (size_t i = 0; i < clients.size(); ++i) {
            const std::string account = localdb::FieldText(clients[i].account_number, sizeof clients[i].account_number);
            SendDlgItemMessage(kAccount, CB_INSERTSTRING, WPARAM(i + 1), reinterpret_cast<LPARAM>(account.c_str()));
        }
        SendDlgItemMessage(kAccount, WM_SETREDRAW, TRUE);
    }
    SendDlgItemMessage(kAccount, CB_LIMITTEXT, 10);

    // The same object may be opened again: each opening starts with nothing saved and deletes the
    // filters of the run before.
    m_SavedFlag = 0;
    DeleteFilters();

    // Must come before FillMessageCodes, which adds m_ExtraCodes to the list. Without a database
    // the extra lists are just empty.
    for (int k = 0; k < 2; ++k) {
        m_ExtraCodes[k].clear();
        if (db)
            for (int16_t code : kExtraCodeSources) db->ReadMultipleMessages(m_CodeMaps[k], code, int16_t(k), m_ExtraCodes[k]);
    }

    FillList(kMarketList, {CAppSession::GetMarketSuffix(1)});
    if (CWnd* w = GetDlgItem(kMarketList)) w->SetFocus();

    FillMarketCombo(kFillUpTo200, 1);
    FillInstrumentCombo(kFillAll | kFill201To1000 | kFillAbove1000, TRUE);
    EnableContractFields();
    FillList(kOptionTypeCombo, {std::begin(kOptionTypes), std::end(kOptionTypes)});

    FillMessageCodes("ALL");
    FillList(kProCli, {platform::StringText(kTextProCliAll), platform::StringText(kTextProCliAll + 1),
                       platform::StringText(kTextProCliAll + 2)});
    FillList(kTradeStatus, {platform::StringText(kTextTradeStatusAll), platform::StringText(kTextTradeStatusAll + 1),
                            platform::StringText(kTextTradeStatusAll + 2)});

    FillPeriod();
    const std::pair<UINT, int> limits[] = {{kSymbolEdit, 10}, {kSeriesEdit, 2},    {kTmId, 5},          {kStartDate, 11},
                                           {kStartTime, 8},   {kEndDate, 11},      {kEndTime, 8},       {kMachineNumber, 10},
                                           {kParticipant, 12}, {kExpiryEdit, 12}, {kStrikeEdit, 11}};
    // EM_LIMITTEXT restricts what the user types; text written by SetField is not cut to it.
    for (const auto& [id, limit] : limits) SendDlgItemMessage(int(id), EM_LIMITTEXT, WPARAM(limit));

    // Filter i belongs to kFilteredFields[i], so the array of filters and the table must keep the
    // same length.
    for (int i = 0; i < 8; ++i) {
        HWND field = ::GetDlgItem(m_hWnd, int(kFilteredFields[i]));
        // The account is a combo box: its typing goes to the edit inside it.
        if (field && kFilteredFields[i] == kAccount)
            if (HWND inner = ::GetWindow(field, GW_CHILD)) field = inner;
        if (field) m_KeyFilters[i].SubclassWindow(field);
    }

    if (CWnd* w = GetDlgItem(kMarketList)) w->SetFocus();
    CenterWindow();
    EnableField(kMachineNumber, true);
    EnableField(kProCli, true);
    ClearAndDisable(kAccount);
    // Reads the selected message code, so the code list must be filled by now.
    ApplyDerivativeFields(1);
    return TRUE;
}

BOOL COffLineFilter::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The listed controls' notifications end here even when their code is not the one acted on;
    // other ids go to the base class.
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
        case kView: if (code == BN_CLICKED) OnView(); return TRUE;
        case kSave: if (code == BN_CLICKED) OnSave(); return TRUE;
        case kNext: if (code == BN_CLICKED) OnNext(); return TRUE;
        case kCancelButton: if (code == BN_CLICKED) OnCancelButton(); return TRUE;
        case kMarketList: if (code == CBN_SELCHANGE) OnMarketChange(); return TRUE;
        case kMessageCode: if (code == CBN_SELCHANGE) OnMessageCodeChange(); return TRUE;
        case kProCli: if (code == CBN_SELCHANGE) OnProCliChange(); return TRUE;
        case kStartDate:
        case kEndDate:
            // EN_UPDATE comes on every change of the text, including one made by SetField, not
            // just on typing. Both dates share a handler that is not told which field changed,
            // while the time handler gets the id.
            if (code == EN_UPDATE) OnExpiryUpdate();
            return TRUE;
        case kStartTime:
        case kEndTime:
            if (code == EN_UPDATE) OnTimeUpdate(id);
            return TRUE;
        default: return CDialogTemplate::OnCommand(wParam, lParam);
    }
}

LRESULT COffLineFilter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The two start fields get a copy of each timer tick before the dialog handles it itself.
    if (message == WM_TIMER && m_hWnd) {
        SendDlgItemMessage(kStartDate, WM_TIMER, wParam, lParam);
        SendDlgItemMessage(kStartTime, WM_TIMER, wParam, lParam);
    }
    return CDialogTemplate::WindowProc(message, wParam, lParam);
}

// ---- Field rules --------------------------------------------------------------------------

void COffLineFilter::FillMessageCodes(const std::string& market) {
    // "ALL" goes in first and add skips empty and repeated texts. For market "ALL" both rounds run
    // and offer the shared codes twice; the second offer is dropped.
    std::vector<std::string> codes = {"ALL"};
    auto add = [&](const std::string& code) {
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    };
    for (int k = 0; k < 2; ++k) {
        if (market != "ALL" && CAppSession::GetMarketId(market) != k) continue;
        for (int id = m_FirstCodeString[k]; id < m_FirstCodeString[k] + m_CodeStringCount[k]; ++id)
            add(platform::StringText(UINT(id)));
        for (UINT id = kTextSharedCodeFirst; id <= kTextSharedCodeLast; ++id) add(platform::StringText(id));
        for (const std::string& code : m_ExtraCodes[k]) add(code);
    }
    FillList(kMessageCode, codes);
}

void COffLineFilter::OnMarketChange() {
    SendDlgItemMessage(kInstrumentCombo, CB_RESETCONTENT);
    if (ListText(kMarketList) == "CD") {
        EnableField(kMarketTypeList, true);
        FillInstrumentCombo(kFill201To1000, FALSE);
        // Has to precede ApplyDerivativeFields below, which decides by the code selected in the
        // refilled list.
        FillMessageCodes("CD");
        EnableField(kMachineNumber, false);
        EnableField(kProCli, false);
        ClearAndDisable(kAccount);
        ApplyDerivativeFields(1);
    }
    EnableContractFields();
}

void COffLineFilter::OnMessageCodeChange() {
    // Starts with the account, participant and trade status off; the branches below then switch on
    // what the code allows.
    ClearAndDisable(kAccount);
    ClearAndDisable(kParticipant);
    EnableField(kTradeStatus, false);
    const std::string code = ListText(kMessageCode);
    // For these four codes the contract fields are only disabled and keep their text.
    if (code == "SYS" || code == "OTH" || code == "MWL" || code == "MAR") {
        for (UINT id : {UINT(kInstrumentCombo), UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kExpiryEdit),
                        UINT(kStrikeEdit), UINT(kOptionTypeCombo)})
            EnableField(id, false);
    } else {
        EnableField(kInstrumentCombo, true);
        // The type's range decides which contract fields apply. 0 leaves only the instrument list
        // on; 150 adds symbol and series; 500 adds symbol and expiry; 1200 adds symbol, expiry,
        // strike and option type.
        const int t = GetSelectedInstrumentType();
        EnableField(kSymbolEdit, t != 0);
        EnableField(kSeriesEdit, t > 0 && t <= 200);
        EnableField(kExpiryEdit, t > 200);
        EnableField(kStrikeEdit, t > 1000);
        EnableField(kOptionTypeCombo, t > 1000);
    }
    const std::string market = ListText(kMarketList);
    auto capitalMarketFields = [&] {
        EnableField(kMachineNumber, true);
        EnableField(kProCli, true);
        ClearAndDisable(kAccount);
    };
    if (code == "ALL") {
        if (market == "CM" || market == "ALL") capitalMarketFields();
        if (market == "CD" || market == "ALL") ApplyDerivativeFields(1);
    } else if (market == "CM") {
        EnableField(kMachineNumber, true);
        EnableField(kProCli, true);
    } else if (market == "CD") {
        ApplyDerivativeFields(1);
    } else if (market == "ALL") {
        EnableField(kMachineNumber, true);
        // Under market "ALL" the code "CLI" locks the Pro/Cli choice, while the next call opens
        // the account field for it.
        EnableField(kProCli, code != "CLI");
        ApplyDerivativeFields(1);
    }
}

void COffLineFilter::ApplyDerivativeFields(int flag) {
    // Flag 0 closes the three fields whatever the code is.
    if (flag == 0) {
        ClearAndDisable(kAccount);
        ClearAndDisable(kParticipant);
        EnableField(kTradeStatus, false);
        return;
    }
    // The code alone decides: "CLI" opens the account, "ORD" and "SPR" the participant, "TRD" and
    // "PRT" the participant and the trade status. Any other code, "ALL" included, leaves all three
    // off.
    const std::string code = ListText(kMessageCode);
    if (code == "CLI")
        EnableField(kAccount, true);
    else
        ClearAndDisable(kAccount);
    if (code == "ORD" || code == "TRD" || code == "SPR" || code == "PRT")
        EnableField(kParticipant, true);
    else
        ClearAndDisable(kParticipant);
    EnableField(kTradeStatus, code == "PRT" || code == "TRD");
}

void COffLineFilter::OnProCliChange() {
    // "PRO" fills in the account given by the installed lookup and locks it; "CLI" puts back the
    // list's first entry, "ACCOUNT", and lets the user change it. With nothing selected the field
    // stays as it is.
    const std::string choice = ListText(kProCli);
    if (choice == "PRO") {
        SetField(kAccount, OffLineFilterLookup().CapitalMarketOwnAccount());
        EnableField(kAccount, false);
    } else if (choice == "ALL") {
        ClearAndDisable(kAccount);
    } else if (choice == "CLI") {
        SetField(kAccount, "ACCOUNT");
        EnableField(kAccount, true);
    }
}

// ---- Buttons ----------------------------------------------------------------------------------

void COffLineFilter::OnSave() {
    // A failed build must take the flag back to 0; left at 1, it would let View close with IDOK
    // without building anything.
    m_SavedFlag = 1;
    if (BuildFilter() != 1) {
        m_SavedFlag = 0;
        return;
    }
    // The line stays until the next action (no wait on the UI thread).
    SetField(kMessageLine, "Filter Saved");
    // Save stays off until Next, so the same entries are not saved twice. Next is enabled before
    // it gets the focus because a disabled window cannot take it.
    EnableField(kSave, false);
    EnableField(kNext, true);
    if (CWnd* w = GetDlgItem(kNext)) w->SetFocus();
}

void COffLineFilter::OnNext() {
    // The form now holds new entries, so View has to build them again. Filters already saved stay
    // in m_Filters.
    m_SavedFlag = 0;
    for (UINT id : {UINT(kSymbolEdit), UINT(kExpiryEdit), UINT(kStrikeEdit), UINT(kSeriesEdit), UINT(kMachineNumber),
                    UINT(kAccount), UINT(kTmId), UINT(kParticipant), UINT(kMessageLine)})
        SetField(id, "");
    for (UINT id : {UINT(kMarketList), UINT(kInstrumentCombo), UINT(kMarketTypeList), UINT(kOptionTypeCombo),
                    UINT(kMessageCode), UINT(kProCli), UINT(kTradeStatus)})
        SendDlgItemMessage(int(id), CB_SETCURSEL, 0);
    // The dates and times are left out of the emptied fields above because FillPeriod handles
    // them.
    FillPeriod();
    EnableField(kSave, true);
    EnableField(kNext, false);
    if (CWnd* w = GetDlgItem(kMarketList)) w->SetFocus();
}

void COffLineFilter::OnView() {
    // After a Save the filter exists already and BuildFilter is skipped, which avoids building it
    // twice. Otherwise the entries on screen are built now, and a failed build leaves the dialog
    // open.
    if (m_SavedFlag == 1 || BuildFilter() == 1) EndDialog(IDOK);
}

void COffLineFilter::OnCancelButton() {
    // The filters go before the dialog ends, including those saved earlier in this run, so none
    // remain after IDCANCEL.
    DeleteFilters();
    EndDialog(IDCANCEL);
}
