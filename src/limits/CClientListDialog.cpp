#include "limits/CClientListDialog.h"

#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "limits/ClientDialogs.h"
#include "limits/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/FamilyShared.h"
#include "localdb/LdbContext.h"
#include "localdb/records/ClientTypes.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace {

using C = CClientListDialog;

// Both dialogs have the same controls; only their ids and captions differ.
void RegisterTemplate(const limits::ClientTable& table) {
    platform::fw::DialogTemplate t;
    t.id = table.dialogId;
    t.caption = table.caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
    t.cx = 405;
    t.cy = 170;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD label = WS_VISIBLE;
    t.items = {
        {0xFFFF, "Static", "Account No", label, 0, 6, 6, 60, 9},
        {C::kAccount, "Edit", "", edit, 0, 6, 16, 60, 12},
        {0xFFFF, "Static", "Participant Id", label, 0, 72, 6, 70, 9},
        {C::kParticipant, "Edit", "", edit, 0, 72, 16, 70, 12},
        {0xFFFF, "Static", "Name", label, 0, 148, 6, 120, 9},
        {C::kName, "Edit", "", edit, 0, 148, 16, 120, 12},
        {C::kPanLabel, "Static", "PAN", label, 0, 274, 6, 62, 9},
        {C::kPan, "Edit", "", edit, 0, 274, 16, 62, 12},
        {C::kSearch, "Button", "&Search", button | BS_DEFPUSHBUTTON, 0, 344, 15, 54, 14},
        {C::kList, "SysListView32", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 6,
         34, 330, 106},
        {C::kAdd, "Button", "&Add", button, 0, 344, 34, 54, 14},
        {C::kModify, "Button", "&Modify", button, 0, 344, 51, 54, 14},
        {C::kDelete, "Button", "&Delete", button, 0, 344, 68, 54, 14},
        {C::kSelectAll, "Button", "S&elect All", button, 0, 344, 85, 54, 14},
        {C::kSave, "Button", "Sa&ve", button, 0, 344, 102, 54, 14},
        {0xFFFF, "Static", "Market", label, 0, 344, 120, 54, 9},
        {C::kMarket, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 344, 129, 54, 40},
        {0xFFFF, "Static", "File Name", label, 0, 6, 146, 36, 9},
        {C::kFileName, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 44, 144, 200, 12},
        {C::kBrowse, "Button", "....", button, 0, 248, 144, 22, 12},
        {C::kUpload, "Button", "&Upload", button, 0, 276, 143, 60, 14},
        {C::kExit, "Button", "E&xit", button, 0, 344, 148, 54, 14},
        {C::kStatus, "Static", "", WS_VISIBLE | WS_DISABLED, 0, 6, 159, 330, 9},
    };
    platform::fw::RegisterDialogTemplate(t);
}

const char* T(int id) { return platform::StringText(static_cast<UINT>(id)); }

// The four edits in the order of their guard flags.
int FieldIndex(UINT id) {
    switch (id) {
        case C::kAccount: return 0;
        case C::kParticipant: return 1;
        case C::kName: return 2;
        case C::kPan: return 3;
        default: return -1;
    }
}

}  // namespace

CClientListDialog::CClientListDialog(const limits::ClientTable& table, CWnd* parent)
    : CDialog((RegisterTemplate(table), table.dialogId), parent), m_Table(table) {
    const bool cm = LoggedOn(0), cd = LoggedOn(1);
    CAppSession* s = GetAppSession();
    // Neither market logged on: the derivatives market, whose clients the
    // order windows keep.
    if (cm && cd) m_nMarket = s ? (s->GetCurrentMarket() == 0 ? 0 : 1) : 1;
    else m_nMarket = cm ? 0 : 1;
    m_strSaveFolder = m_strUploadFolder = CUtility::GetPath(static_cast<int16_t>(m_nMarket), 3);
}

void CClientListDialog::PresetClient(int market, const std::string& account) {
    m_nPresetMarket = market;
    m_strPresetAccount = account;
}

bool CClientListDialog::LoggedOn(int market) const {
    CAppSession* s = GetAppSession();
    return s && s->GetMarketSession(market).m_LoggedOn.load() == 1;
}

limits::ClientContext CClientListDialog::Context() const {
    limits::ClientContext c;
    c.market = m_nMarket;
    c.table = &m_Table;
    if (CAppSession* s = GetAppSession()) {
        const CMarketSession& m = s->GetMarketSession(m_nMarket);
        c.memberId = localdb::FieldText(m.m_MemberId);
        c.userId = m.m_UserId;
        c.db = s->m_pDatabase;
    }
    return c;
}

std::string CClientListDialog::GetStatusText() const { return limits::ControlText(m_hWnd, kStatus); }
void CClientListDialog::SetStatus(const std::string& text) { limits::SetStatusLine(m_hWnd, kStatus, text); }
void CClientListDialog::Enable(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on ? TRUE : FALSE);
}
void CClientListDialog::Enable(std::initializer_list<UINT> ids, bool on) {
    for (UINT id : ids) Enable(id, on);
}
void CClientListDialog::Focus(UINT id) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetFocus(h);
}
std::string CClientListDialog::Text(UINT id) const { return limits::ControlText(m_hWnd, id); }
void CClientListDialog::SetText(UINT id, const std::string& text) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetWindowText(h, text.c_str());
}

void CClientListDialog::TakeFields() {
    m_strAccount = Text(kAccount);
    m_strParticipant = Text(kParticipant);
    m_strName = Text(kName);
    m_strPan = Text(kPan);
}

void CClientListDialog::ClearFields() {
    m_strAccount.clear();
    m_strParticipant.clear();
    m_strName.clear();
    m_strPan.clear();
    for (UINT id : {kAccount, kParticipant, kName, kPan}) SetText(id, "");
}

bool CClientListDialog::ParticipantKnown(const std::string& participant) const {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    return db && db->GetParticpantInfo(m_nMarket, participant.c_str(), nullptr) == kLdbOk;
}

// ---- Opening and searching ---------------------------------------------------------------------------

BOOL CClientListDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Account.SubclassDlgItem(kAccount, this);
    m_ParticipantEdit.SubclassDlgItem(kParticipant, this);
    m_NameEdit.SubclassDlgItem(kName, this);
    m_PanEdit.SubclassDlgItem(kPan, this);
    m_List.SubclassDlgItem(kList, this);
    const std::pair<UINT, int> limitsOf[] = {{kAccount, int(limits::kAccountWidth)},
                                             {kParticipant, int(limits::kParticipantWidth)},
                                             {kName, int(limits::kNameWidth)},
                                             {kPan, int(m_Table.panLength)}};
    for (const auto& [id, limit] : limitsOf) ::SendDlgItemMessage(m_hWnd, id, EM_LIMITTEXT, WPARAM(limit), 0);
    m_bModifying = false;
    BOOL focusDefault = TRUE;
    if (m_Table.takesPreset && !m_strPresetAccount.empty()) {
        SetText(kAccount, m_strPresetAccount);
        Focus(kAccount);
        focusDefault = FALSE;
        if (m_nPresetMarket == 0 || m_nPresetMarket == 1) m_nMarket = m_nPresetMarket;
        m_strPresetAccount.clear();
    }
    HWND market = ::GetDlgItem(m_hWnd, kMarket);
    const bool cm = LoggedOn(0), cd = LoggedOn(1);
    if (cm && cd) {
        ::SendMessage(market, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("CM"));
        ::SendMessage(market, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("CD"));
        ::SendMessage(market, CB_SETCURSEL, WPARAM(m_nMarket), 0);
    } else {
        ::SendMessage(market, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cm ? "CM" : "CD"));
        ::SendMessage(market, CB_SETCURSEL, 0, 0);
    }
    if (m_Table.remembersFolders) LoadPaths();
    limits::SetSharedFont(m_hWnd, {kAccount, kParticipant, kName, kPan, kList});
    m_List.DeleteAllItems();
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    m_List.InsertColumn(kColAccount, "Account No.", LVCFMT_LEFT, 100);
    m_List.InsertColumn(kColParticipant, "Participant Id", LVCFMT_LEFT, 100);
    m_List.InsertColumn(kColName, "Client Name", LVCFMT_LEFT, 220);
    m_List.InsertColumn(kColPan, "PAN", LVCFMT_LEFT, 110);
    Enable({kModify, kDelete}, false);
    CenterWindow();
    return focusDefault;
}

void CClientListDialog::OnSearch() {
    SetStatus(" ");
    RefreshList(true);
}

void CClientListDialog::RefreshList(bool fresh) {
    Enable(kStatus, true);
    m_List.DeleteAllItems();
    TakeFields();
    CUtility::SetStdCursor(IDC_WAIT);
    if (fresh) {
        m_strRememberedAccount = m_strAccount;
        m_strRememberedName = m_strName;
    }
    const limits::ClientContext c = Context();
    CLIENT_SEARCH search;
    search.account_number = m_strAccount.empty() ? m_strRememberedAccount : m_strAccount;
    search.client_name = m_strName.empty() ? m_strRememberedName : m_strName;
    search.broker_id = c.memberId;
    search.market_index = m_nMarket;
    search.participant_id = m_strParticipant;
    search.pan = m_strPan;
    std::vector<ldb_client_info> found;
    if (!c.db || limits::SearchRecords(m_Table, *c.db, search, found) != kLdbOk) found.clear();
    int row = 0;
    for (const ldb_client_info& r : found) {
        const int at = m_List.InsertItem(row++, localdb::FieldText(r.account_number).c_str());
        m_List.SetItemText(at, kColParticipant, localdb::FieldText(r.participant_id).c_str());
        m_List.SetItemText(at, kColName, localdb::FieldText(r.client_name).c_str());
        m_List.SetItemText(at, kColPan, localdb::FieldText(r.pan).c_str());
    }
    if (row == 0) {
        SetStatus(T(kTextNoClientsFound));
        Focus(kAccount);
        // Only a table without any record clears the flag: criteria, or
        // another member's view, may hide records that are there.
        if (m_Table.keepsDebarredFlag && c.db && c.db->IsDebarredCliDBEmpty() == 1) g_DebarredClientsPresent = 0;
    } else {
        m_List.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
        m_List.SetFocus();
    }
    m_List.Invalidate();
    CUtility::SetStdCursor(IDC_ARROW);
    Enable({kDelete, kModify}, false);
}

void CClientListDialog::SelectRow(int row) {
    if (row < 0 || row >= m_List.GetItemCount()) return;
    for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetItemState(i, 0, LVIS_SELECTED);
    m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(row, FALSE);
    m_List.SetFocus();
}

// ---- Adding, modifying and deleting --------------------------------------------------------------------

void CClientListDialog::OnAdd() {
    SetStatus(" ");
    TakeFields();
    const limits::ClientContext c = Context();
    const auto refuse = [this](int text, UINT field) {
        SetStatus(T(text));
        Focus(field);
    };
    if (m_strAccount == T(kTextAccount)) return refuse(kTextAccountCannotBeAccount, kAccount);
    if (m_strAccount == c.memberId) return refuse(kTextAccountIsOwnMemberId, kAccount);
    if (!m_strParticipant.empty() && !ParticipantKnown(m_strParticipant))
        return refuse(kTextParticipantIsInvalid, kParticipant);
    if (m_strAccount.empty() || m_strName.empty()) {
        Enable({kDelete, kModify}, false);
        return refuse(kTextEnterCompleteDetails, kAccount);
    }
    if (m_Table.panMandatory && m_strPan.empty()) {
        Enable({kDelete, kModify}, false);
        return refuse(kTextPanIsMandatory, kPan);
    }
    if (m_Table.panExactLength && !limits::IsValidPan(m_strPan)) return refuse(kTextInvalidPanId, kPan);
    const std::string account = m_strAccount;
    const int result =
        c.db ? limits::AddRecord(m_Table, *c.db,
                                 limits::MakeClientRecord(account, m_strName, m_strParticipant, m_strPan, c))
             : -1;
    if (result == kLdbExists) return refuse(kTextAccountAlreadyExists, kAccount);
    if (result != kLdbOk) return;
    if (m_Table.keepsDebarredFlag) g_DebarredClientsPresent = 1;
    Enable(kAccount, true);
    ClearFields();
    RefreshList(true);
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (m_List.GetItemText(i, kColAccount) == account) {
            SelectRow(i);
            break;
        }
    SetStatus(T(kTextAddSuccessful));
    Enable({kDelete, kModify}, true);
    Enable(kAdd, false);
}

void CClientListDialog::OnModify() {
    const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    if (m_bRowChosen) {
        m_bModifying = true;
        m_bRowChosen = false;
        ClearFields();
        SetText(kAccount, m_List.GetItemText(row, kColAccount));
        Enable(kAccount, false);
        SetText(kParticipant, m_List.GetItemText(row, kColParticipant));
        SetText(kName, m_List.GetItemText(row, kColName));
        SetText(kPan, m_List.GetItemText(row, kColPan));
        TakeFields();
        Focus(kParticipant);
        Enable(kSearch, false);
        SetStatus(T(kTextModifyClientDetails));
        Enable({kUpload, kAdd, kDelete, kSave, kBrowse, kSelectAll, kMarket}, false);
        return;
    }
    TakeFields();
    if (!limits::IsAlphaNumericText(m_strName)) {
        SetStatus(T(kTextInvalidClientName));
        return Focus(kName);
    }
    if (m_Table.panMandatory && m_strPan.empty()) {
        SetStatus(T(kTextPanIsMandatory));
        return Focus(kPan);
    }
    if (!(m_Table.panExemptAllowed && m_strPan == limits::kPanExempt) && !limits::IsAlphaNumericText(m_strPan)) {
        SetStatus(T(kTextInvalidPan));
        return Focus(kPan);
    }
    if (AfxMessageBox(T(kTextModifyClientQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        SetStatus(T(kTextModifyClientDetails));
        Enable(kAdd, true);
        m_bModifying = false;
        Enable(kModify, false);
        Enable(kAccount, true);
        Focus(kAccount);
        ClearFields();
        Enable({kSearch, kMarket, kSelectAll, kSave, kBrowse, kUpload}, true);
        SetStatus("");
        return;
    }
    CommitModify(row);
}

void CClientListDialog::CommitModify(int row) {
    const limits::ClientContext c = Context();
    const ldb_client_info record = limits::MakeClientRecord(m_strAccount, m_strName, m_strParticipant, m_strPan, c);
    if (!m_strParticipant.empty() && !ParticipantKnown(m_strParticipant)) {
        SetStatus(T(kTextParticipantIsInvalid));
        return Focus(kParticipant);
    }
    if (m_strName.empty()) {
        SetStatus(T(kTextEnterTheName));
        return Focus(kName);
    }
    if (m_Table.panExactLength && m_strPan != limits::kPanExempt && m_strPan.size() != m_Table.panLength) {
        SetStatus(T(kTextInvalidPanId));
        return Focus(kPan);
    }
    const int result = c.db ? limits::ModifyRecord(m_Table, *c.db, record) : -1;
    if (result == kLdbExists) {
        SetStatus(T(kTextDataHasNotChanged));
        Enable({kAdd, kAccount}, false);
        Enable({kModify, kDelete, kSelectAll, kBrowse, kSave, kMarket, kUpload, kSearch}, true);
        SelectRow(row);
        return;
    }
    if (result != kLdbOk) return;
    m_bModifying = false;
    ClearFields();
    Enable(kAccount, true);
    RefreshList(false);
    SelectRow(row);
    SetStatus(T(kTextClientModified));
    Enable({kSearch, kUpload, kDelete, kSave, kBrowse, kModify, kMarket, kSelectAll}, true);
    Enable(kAdd, false);
    m_bRowChosen = true;
}

bool CClientListDialog::DeleteRow(int row) {
    const limits::ClientContext c = Context();
    if (!c.db) return false;
    const ldb_client_info record =
        limits::MakeClientRecord(m_List.GetItemText(row, kColAccount), m_List.GetItemText(row, kColName),
                                 m_List.GetItemText(row, kColParticipant), "", c);
    if (limits::DeleteRecord(m_Table, *c.db, record) != kLdbOk) return false;
    for (UINT id : {kAccount, kParticipant, kName}) SetText(id, "");
    return true;
}

void CClientListDialog::OnDelete() {
    if (AfxMessageBox(T(kTextDeleteClientsQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_List.SetFocus();
        return;
    }
    CAppSession* s = GetAppSession();
    int failed = 0;
    for (int row = m_List.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_List.GetNextItem(row, LVNI_SELECTED)) {
        const std::string account = m_List.GetItemText(row, kColAccount);
        if (m_Table.resetsDefaultAccounts)
            for (int market : {0, 1})
                if (s && LoggedOn(market)) s->ResetDefaultAccount(0, account, market);
        if (!DeleteRow(row)) ++failed;
    }
    RefreshList(false);
    if (m_List.GetItemCount() > 0) m_List.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    // Only a delete that took every selected client is a success; the rows
    // that stayed are in the list again.
    SetStatus(failed == 0 ? std::string(T(kTextDeleteSuccessful))
                          : T(kTextErrorIn) + std::to_string(failed) + T(kTextRecords));
    Enable(kDelete, false);
    Enable(kAdd, true);
}

void CClientListDialog::OnSelectAll() {
    m_List.SetFocus();
    const int n = m_List.GetItemCount();
    if (n == 0) {
        SetStatus(T(kTextNoRecordsToSelect));
        return;
    }
    for (int i = 0; i < n; ++i) m_List.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    Enable(kDelete, true);
}

// ---- Clicks, keys, focus and typing -----------------------------------------------------------------

void CClientListDialog::OnListClick() {
    m_bRowChosen = true;
    SetStatus("");
    if (m_List.GetNextItem(-1, LVNI_SELECTED) < 0) {
        Enable({kDelete, kModify}, false);
        return;
    }
    Enable(kAdd, false);
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kAccount))) Enable(kDelete, true);
    Enable(kModify, true);
}

void CClientListDialog::OnListArrow() {
    m_bRowChosen = true;
    SetStatus("");
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kAccount))) Enable(kDelete, true);
    Enable(kModify, true);
    Enable(kAdd, false);
}

void CClientListDialog::OnFieldFocus(UINT id) {
    if (id == kAccount) {
        Enable({kModify, kDelete}, false);
        Enable(kAdd, true);
    } else if (id == kName || id == kPan) {
        Enable(kModify, m_bModifying);
        Enable(kDelete, false);
        if (!m_bModifying) Enable(kAdd, true);
    }
}

// Removes the character before the caret when the field does not take it
// (letters and digits; the client master's PAN also '_'), with the default
// beep.
void CClientListDialog::FilterTyped(UINT id) {
    const int guard = FieldIndex(id);
    if (guard < 0 || m_bFiltering[guard]) return;
    if (id == kAccount && !m_bRowChosen) return;
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    DWORD start = 0, end = 0;
    ::SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::string text = Text(id);
    if (start == 0 || start > text.size()) return;
    const char typed = text[start - 1];
    if (limits::IsAlphaNumeric(typed) || (id == kPan && m_Table.panTakesUnderscore && typed == '_')) return;
    m_bFiltering[guard] = true;
    text.erase(start - 1, 1);
    ::SetWindowText(h, text.c_str());
    ::SendMessage(h, EM_SETSEL, WPARAM(start - 1), LPARAM(start - 1));
    m_bFiltering[guard] = false;
    CUtility::Beep();
}

void CClientListDialog::OnSelChangeMarket() {
    const int index = static_cast<int>(::SendDlgItemMessage(m_hWnd, kMarket, CB_GETCURSEL, 0, 0));
    if (LoggedOn(1) && !LoggedOn(0)) {
        m_nMarket = 1;
        m_strParticipant.clear();
        Enable(kParticipant, true);
        return;
    }
    m_nMarket = LoggedOn(0) && LoggedOn(1) ? (index == 1 ? 1 : 0) : (LoggedOn(0) ? 0 : 1);
    if (m_nPresetMarket >= 0 && m_nPresetMarket != m_nMarket)
        for (UINT id : {kAccount, kParticipant, kName}) SetText(id, "");
    m_List.DeleteAllItems();
    SetText(kFileName, "");
    SetStatus("");
    SetText(kParticipant, "");
    SetText(kName, "");
    m_strParticipant.clear();
    Enable(kParticipant, true);
    Enable({kDelete, kModify}, false);
}

// ---- Commands ----------------------------------------------------------------------------------

BOOL CClientListDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == EN_CHANGE) {
        FilterTyped(id);
        return TRUE;
    }
    if (code == EN_SETFOCUS) {
        OnFieldFocus(id);
        return TRUE;
    }
    if (id == kMarket && code == CBN_SELCHANGE) {
        OnSelChangeMarket();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
            case kSearch: OnSearch(); return TRUE;
            case kAdd: OnAdd(); return TRUE;
            case kModify: OnModify(); return TRUE;
            case kDelete: OnDelete(); return TRUE;
            case kSelectAll: OnSelectAll(); return TRUE;
            case kSave: OnSave(); return TRUE;
            case kBrowse: OnBrowse(); return TRUE;
            case kUpload: OnUpload(); return TRUE;
            case kExit: OnExit(); return TRUE;
            default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CClientListDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == kList) {
        if (hdr->code == NM_CLICK) {
            OnListClick();
            return TRUE;
        }
        if (hdr->code == LVN_KEYDOWN) {
            const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
            if (key->wVKey == VK_UP || key->wVKey == VK_DOWN) OnListArrow();
            else if (key->wVKey == 'A' && (::GetKeyState(VK_CONTROL) & 0x8000)) OnSelectAll();
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CClientListDialog::OnCancel() {
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kAccount))) return OnExit();
    // Esc during a modification abandons it.
    ClearFields();
    Enable(kAccount, true);
    Enable(kSearch, true);
    Focus(kSearch);
    SetStatus("");
    Enable({kUpload, kAdd, kSave, kBrowse, kMarket, kSelectAll}, true);
    Enable(kModify, false);
    m_bModifying = false;
    m_bRowChosen = true;
}
