/*
 * Edits the user's price alerts and raises a pop-up when a broadcast meets one. The alerts in
 * m_Set, the list rows and the form are kept in step: row i stands for alert i, m_nCurrentAlert
 * names the alert in the form, and a row's item data owns its pop-up. Saving goes through
 * ReadContract and AddAlert into the set, the row and, by StoreAlerts, the file. A broadcast goes
 * through OnBroadcast and CAlertSet::Check to RaiseAlert. SetListRow writes at the list's
 * selection mark, so the mark has to be right before it is called. Closing only hides the window,
 * so checking goes on.
 */
#include "marketwatch/CAlertConfigDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/CPopupMessage.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Keys.h"
#include "platform/display/Sound.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WindowConstants.h"
#include "runtime/CKorvThread.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kObjectSlot = 21;  // the dialog's creation request and object-table entry
const char* const kOptionTypes[] = {"CA", "CE", "PA", "PE"};

using localdb::FieldText;
// Fills a fixed-size field: the zeros come first, so a shorter text is padded with them. A text of
// n characters or more fills the field and leaves no ending zero.
void Copy(char* out, size_t n, const std::string& text) {
    std::memset(out, 0, n);
    std::memcpy(out, text.data(), std::min(n, text.size()));
}
// The format may come from BuildFloatFormat at run time, so the compiler can't check it and its
// warning is switched off here. It has to take exactly one double; a result over 63 characters is
// cut.
std::string Printf(const std::string& format, double v) {
    char buffer[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buffer, sizeof buffer, format.c_str(), v);
#pragma GCC diagnostic pop
    return buffer;
}
std::string Yn(int32_t v) { return v ? "Y" : "N"; }

}  // namespace

// A mouse click on a row arrives as NM_CLICK and a move by keyboard as LVN_ITEMCHANGED; both lead
// to SelectAlert. The two number fields use EN_UPDATE, which comes before the new text is drawn,
// so a refused character isn't seen.
BEGIN_MESSAGE_MAP(CAlertConfigDlg, CDialogTemplate)
    ON_WM_NCHITTEST()
    ON_BN_CLICKED(kEnable, OnEnableClicked)
    ON_CBN_SELCHANGE(kCondition, UpdatePercentField)
    ON_BN_CLICKED(IDOK, OnSave)
    ON_BN_CLICKED(kAutoClose, UpdateAutoCloseField)
    ON_NOTIFY(NM_CLICK, kList, OnListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, kList, OnListItemChanged)
    ON_BN_CLICKED(kPrevious, OnPrevious)
    ON_BN_CLICKED(kNext, OnNext)
    ON_BN_CLICKED(kDelete, OnDelete)
    ON_MESSAGE(WM_HOST_DATA, OnBroadcast)
    ON_WM_DESTROY()
    ON_BN_CLICKED(kAdd, OnAdd)
    ON_EN_UPDATE(kPercentage, OnPercentUpdate)
    ON_EN_UPDATE(kTrigger, OnTriggerUpdate)
END_MESSAGE_MAP()

void CAlertConfigDlg::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Configure Alerts";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 400;
    t.cy = 241;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
    // ES_UPPERCASE turns typed letters into capitals, the form in which ReadContract takes the
    // symbol, series and expiry.
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
    const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD label = WS_VISIBLE;
    // The order counts: it is the tab order, and the hot key of a label goes to the control that
    // follows it, so a label has to stay directly before its field. Labels share the id 0xFFFF
    // because no code addresses them. kPreviousCopy lacks WS_VISIBLE and so stays hidden in the
    // place of kPrevious.
    t.items = {
        {0xFFFF, "Button", "Security / Contract Descriptor", WS_VISIBLE | BS_GROUPBOX, 0, 6, 4, 190, 112},
        {0xFFFF, "Static", "&Market Type", label, 0, 12, 18, 60, 10},
        {kMarketCombo, "ComboBox", "", list, 0, 76, 16, 112, 60},
        {0xFFFF, "Static", "&Instrument", label, 0, 12, 32, 60, 10},
        {kInstrumentCombo, "ComboBox", "", list, 0, 76, 30, 112, 90},
        {0xFFFF, "Static", "&Symbol", label, 0, 12, 46, 60, 10},
        {kSymbolEdit, "Edit", "", edit, 0, 76, 44, 112, 12},
        {0xFFFF, "Static", "S&eries", label, 0, 12, 60, 60, 10},
        {kSeriesEdit, "Edit", "", edit, 0, 76, 58, 112, 12},
        {0xFFFF, "Static", "Expiry Da&te", label, 0, 12, 74, 60, 10},
        {kExpiryEdit, "Edit", "", edit, 0, 76, 72, 112, 12},
        {0xFFFF, "Static", "Stri&ke Price", label, 0, 12, 88, 60, 10},
        {kStrikeEdit, "Edit", "", edit, 0, 76, 86, 112, 12},
        {0xFFFF, "Static", "&Option Type", label, 0, 12, 102, 60, 10},
        {kOptionTypeCombo, "ComboBox", "", list, 0, 76, 100, 112, 60},
        {0xFFFF, "Button", "Alert Configuration", WS_VISIBLE | BS_GROUPBOX, 0, 202, 4, 192, 112},
        {kEnable, "Button", "E&nable", check, 0, 208, 16, 60, 10},
        {0xFFFF, "Static", "Display Alert W&hen", label, 0, 208, 30, 66, 10},
        {kCondition, "ComboBox", "", list, 0, 276, 28, 112, 80},
        {0xFFFF, "Static", "Pe&r (%)", label, 0, 208, 44, 66, 10},
        {kPercentage, "Edit", "", edit, 0, 276, 42, 40, 12},
        {0xFFFF, "Static", "Tri&gger Value", label, 0, 208, 58, 66, 10},
        {kTrigger, "Edit", "", edit, 0, 276, 56, 70, 12},
        {0xFFFF, "Static", "Severit&y", label, 0, 208, 72, 66, 10},
        {kSeverity, "ComboBox", "", list, 0, 276, 70, 70, 60},
        {kWarningSound, "Button", "&Warning Sound", check, 0, 208, 86, 80, 10},
        {kOneTime, "Button", "One-Time A&lert", check, 0, 300, 86, 80, 10},
        {kAutoClose, "Button", "A&uto close Alert after", check, 0, 208, 100, 100, 10},
        {kSeconds, "Edit", "", edit | ES_NUMBER, 0, 310, 98, 30, 12},
        {0xFFFF, "Static", "seconds", label, 0, 344, 100, 40, 10},
        {0xFFFF, "Static", "Enabled Alerts / Total Alerts:", label, 0, 6, 122, 110, 10},
        {kCount, "Static", "0 / 0", label, 0, 118, 122, 40, 10},
        {kPrevious, "Button", "&Previous", button, 0, 6, 136, 50, 14},
        {kPreviousCopy, "Button", "&Previous", 0, 0, 6, 136, 50, 14},
        {kNext, "Button", "Ne&xt", button, 0, 60, 136, 50, 14},
        {IDOK, "Button", "Sa&ve", button | BS_DEFPUSHBUTTON, 0, 170, 136, 50, 14},
        {kAdd, "Button", "&Add", button, 0, 224, 136, 50, 14},
        {kDelete, "Button", "&Delete", button, 0, 278, 136, 50, 14},
        {IDCANCEL, "Button", "&Close", button, 0, 344, 136, 50, 14},
        {kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 6, 154, 388, 10},
        {kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
         0, 6, 166, 388, 70},
    };
    platform::fw::RegisterDialogTemplate(t);
}

CAlertConfigDlg::CAlertConfigDlg(CWnd* parent) : CDialogTemplate(IDD, parent) {
    // Has to come before Create, which is given only the IDD of the layout. Each construction
    // registers the same layout again.
    RegisterTemplate();
    for (int i = 0; i < alerts::kConditionCount; ++i) m_ConditionTexts[i] = alerts::kConditionTexts[i];
    for (int i = 0; i < 3; ++i) m_SeverityNames[i] = alerts::kSeverityNames[i];
}

CAlertConfigDlg::~CAlertConfigDlg() = default;

// The window starts hidden because the template style has no WS_VISIBLE; Open shows it. When
// creation fails, the object is freed here and the caller gets null.
CAlertConfigDlg* CAlertConfigDlg::CreateHidden(CWnd* parent) {
    auto* dialog = new CAlertConfigDlg(parent);
    if (!dialog->Create(IDD, parent)) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

void CAlertConfigDlg::Open() {
    CAppSession* s = GetAppSession();
    if (!s) return;
    // An empty entry means the dialog has not been made yet, so the window of thread 3 is asked to
    // make it. SendMessage returns only when the request has been handled, so the entry can be
    // read again straight away.
    if (!s->GetObjectEntry(kObjectSlot).window)
        if (HWND thread = CKorvThread::GetThreadWindow(3)) ::SendMessage(thread, WM_THREAD_CREATE_HANDLER, kObjectSlot, 0);
    CWnd* dialog = s->GetObjectEntry(kObjectSlot).window;
    // The entry may still be empty, or its window gone, when the request failed.
    if (!dialog || !::IsWindow(dialog->GetSafeHwnd())) return;
    dialog->CenterWindow();
    dialog->ShowWindow(SW_SHOW);
}

void CAlertConfigDlg::DoDataExchange(CDataExchange* dx) { CDialogTemplate::DoDataExchange(dx); }

// ---- Small helpers --------------------------------------------------------------------

CKorvexDB* CAlertConfigDlg::Db() const {
    // A database set on the dialog comes before the session's. The result is null when there is
    // neither, so the methods here that read records test it first.
    if (m_pDb) return m_pDb;
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}
int CAlertConfigDlg::CurrentMarket() const {
    CAppSession* s = GetAppSession();
    return s ? s->GetCurrentMarket() : 1;
}
void CAlertConfigDlg::Enable(UINT id, bool on) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(on ? TRUE : FALSE);
}
bool CAlertConfigDlg::Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
void CAlertConfigDlg::Check(UINT id, bool on) { CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
std::string CAlertConfigDlg::Text(UINT id) const {
    std::string text;
    if (GetDlgItem(static_cast<int>(id))) GetDlgItemText(static_cast<int>(id), text);
    return text;
}
// Gives the item's data, not its position: the number an ALERT stores. It is -1 when nothing is
// selected.
int CAlertConfigDlg::ComboData(UINT id) const {
    const LRESULT sel = SendDlgItemMessage(static_cast<int>(id), CB_GETCURSEL);
    if (sel == CB_ERR) return -1;
    return static_cast<int>(SendDlgItemMessage(static_cast<int>(id), CB_GETITEMDATA, static_cast<WPARAM>(sel)));
}
// A value that no item carries clears the selection, so a condition outside 0 to 5 shows as blank
// and not as some other condition.
void CAlertConfigDlg::SelectComboData(UINT id, int data) {
    const LRESULT n = SendDlgItemMessage(static_cast<int>(id), CB_GETCOUNT);
    for (LRESULT i = 0; i < n; ++i)
        if (SendDlgItemMessage(static_cast<int>(id), CB_GETITEMDATA, static_cast<WPARAM>(i)) == data) {
            SendDlgItemMessage(static_cast<int>(id), CB_SETCURSEL, static_cast<WPARAM>(i));
            return;
        }
    SendDlgItemMessage(static_cast<int>(id), CB_SETCURSEL, static_cast<WPARAM>(-1));
}
void CAlertConfigDlg::SetStatus(const std::string& text) {
    if (GetDlgItem(kStatus)) SetDlgItemText(kStatus, text.c_str());
}
std::string CAlertConfigDlg::GetStatusText() const { return Text(kStatus); }

// Asks the session's maps first, then the contract's record, whose value counts only from 0 up to
// below kUnknownDecimals. When neither knows the token, kUnknownDecimals itself is returned.
// Without a session the answer is m_nPrecision.
int CAlertConfigDlg::Precision(int32_t token) const {
    CAppSession* s = GetAppSession();
    if (s == nullptr) return m_nPrecision;
    const int mapped = s->GetUtility().GetPriceDecimalsByToken(token);
    if (mapped != CUtility::kUnknownDecimals) return mapped;
    // The maps are filled at logon; before that the contract's own record
    // knows its decimals.
    ldb_security_info c{};
    CKorvexDB* db = Db();
    if (db && db->GetSecurityInfoByToken(token, &c) == 0 && c.price_precision >= 0 &&
        c.price_precision < CUtility::kUnknownDecimals)
        return c.price_precision;
    return mapped;
}
// Turns a stored whole number into text: 1234500000 for a derivative and 12345 for a security are
// both 123.45. Only the derivative's number of decimals depends on the contract.
std::string CAlertConfigDlg::PriceText(int32_t token, int32_t value) const {
    if (alerts::IsDerivative(token)) return Printf(BuildFloatFormat(-1, Precision(token), 1), value / 1e7);
    return Printf("%.2f", value / 100.0);
}

// Item data 0 means the row has no pop-up. A row outside the list gives null as well, so callers
// may pass an index without testing it.
CPopupMessage* CAlertConfigDlg::PopupOf(int row) const {
    if (!m_List.GetSafeHwnd() || row < 0 || row >= m_List.GetItemCount()) return nullptr;
    return reinterpret_cast<CPopupMessage*>(m_List.GetItemData(row));
}
// Has to run before the row is removed, because the row holds the only pointer to the pop-up. The
// window is destroyed before its object, and the item data is cleared so that later calls don't
// find a freed pointer.
void CAlertConfigDlg::DeleteRowPopup(int row) {
    if (CPopupMessage* p = PopupOf(row)) {
        if (p->GetSafeHwnd()) p->DestroyWindow();
        delete p;
        m_List.SetItemData(row, 0);
    }
}

// The mark serves as the dialog's current row, which SetListRow, OnDelete and the Previous and
// Next buttons work from. It is -1 when no row is marked or the list has no window.
static int SelectionMark(const CListCtrl& list) {
    return list.GetSafeHwnd() ? static_cast<int>(::SendMessage(list.GetSafeHwnd(), LVM_GETSELECTIONMARK, 0, 0)) : -1;
}
// Moves mark, selection and focus together. The mark is sent first because a change of item state
// brings LVN_ITEMCHANGED, and OnListItemChanged reads the mark; a row of -1 clears the selection
// of each row.
static void SetSelectionMark(CListCtrl& list, int row) {
    if (!list.GetSafeHwnd()) return;
    ::SendMessage(list.GetSafeHwnd(), LVM_SETSELECTIONMARK, 0, row);
    if (row >= 0) {
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.EnsureVisible(row, FALSE);
    } else {
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

// ---- Opening ----------------------------------------------------------------------------

BOOL CAlertConfigDlg::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    if (CAppSession* s = GetAppSession()) {
        // Puts this window in the object table, where Open looks for it. The entry is read,
        // changed and written back as a whole so that its other members keep their values.
        OBJECT_TABLE_ENTRY entry = s->GetObjectEntry(kObjectSlot);
        entry.object = this;
        entry.window = this;
        entry.thread_id = ::GetCurrentThreadId();
        s->SetObjectEntry(kObjectSlot, entry);
        s->RegisterWindow(kKindAlertConfigDlg, this, ::GetCurrentThreadId(), 0);
    }
    // m_List has no window before this, and the steps below fill it.
    m_List.SubclassDlgItem(kList, this);
    EnableContractFields();
    InitControls();
    InitAlertList();
    // Selecting an alert already applies the rules, but with an empty list nothing has been
    // selected, so the fields still need their first state.
    ApplyEnablingRules();
    return TRUE;
}

void CAlertConfigDlg::InitControls() {
    FillMarketCombo(kFillNoSelection, 30);
    FillInstrumentCombo(kFillAll | kFillUpTo200 | kFill201To1000 | kFillAbove1000 | kFillNoSelection, FALSE);
    SendDlgItemMessage(kOptionTypeCombo, CB_RESETCONTENT);
    for (const char* t : kOptionTypes) SendDlgItemMessage(kOptionTypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendDlgItemMessage(kOptionTypeCombo, CB_SETCURSEL, static_cast<WPARAM>(-1));
    // The item data is the number an ALERT stores for this text, so ComboData and SelectComboData
    // need no translation. It is set at the position CB_ADDSTRING returns, which holds even if the
    // list sorts its items.
    auto fill = [&](UINT id, const std::string* texts, int n) {
        SendDlgItemMessage(static_cast<int>(id), CB_RESETCONTENT);
        for (int i = 0; i < n; ++i) {
            const LRESULT at = SendDlgItemMessage(static_cast<int>(id), CB_ADDSTRING, 0,
                                                  reinterpret_cast<LPARAM>(texts[i].c_str()));
            SendDlgItemMessage(static_cast<int>(id), CB_SETITEMDATA, static_cast<WPARAM>(at), i);
        }
        SendDlgItemMessage(static_cast<int>(id), CB_SETCURSEL, 0);
    };
    fill(kCondition, m_ConditionTexts, alerts::kConditionCount);
    fill(kSeverity, m_SeverityNames, 3);
    // The limits of 10 for the symbol and 2 for the series stay within the 11 and 3 characters
    // ReadContract keeps.
    SendDlgItemMessage(kSymbolEdit, EM_LIMITTEXT, 10);
    SendDlgItemMessage(kSeriesEdit, EM_LIMITTEXT, 2);
    SendDlgItemMessage(kExpiryEdit, EM_LIMITTEXT, 11);
    SendDlgItemMessage(kStrikeEdit, EM_LIMITTEXT, 12);
    // Four digits allow at most 9999 to be typed, which fits the 16-bit auto_close_secs; with
    // five, 40000 would not.
    SendDlgItemMessage(kSeconds, EM_LIMITTEXT, 4);
}

void CAlertConfigDlg::InitAlertList() {
    static const std::pair<const char*, int> kColumns[] = {
        {"Market Type", 18}, {"Instrument", 55},     {"Symbol", 90},          {"Series", 30},
        {"Expiry Date", 75}, {"Strike Price", 60},   {"Option Type", 30},     {"Enabled", 20},
        {"Alert Type", 120}, {"Percentage", 40},     {"Trigger Value", 60},   {"Severity Level", 60},
        {"Warning Sound", 20}, {"One Time", 20},     {"Auto-close After (secs.)", 35},
    };
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 15; ++i) m_List.InsertColumn(i, kColumns[i].first, LVCFMT_LEFT, kColumns[i].second);
    // FitColumns does nothing while the first width is 0, so the widths have to be in place before
    // LoadAlerts calls it. They are then the least width of each column.
    for (int i = 0; i < 15; ++i) m_ColumnWidths[size_t(i)] = kColumns[i].second;
    // When loading fails, set and list are both emptied, so that row i and alert i still agree.
    if (!LoadAlerts(true)) {
        m_Set.Alerts().clear();
        m_List.DeleteAllItems();
        ShowAlertCount(0);
    }
    if (m_List.GetItemCount() > 0) SelectAlert(0);
    Enable(kPrevious, SelectionMark(m_List) > 0);
    Enable(kNext, m_List.GetItemCount() > 1);
}

// ---- The set, its file and its evaluation --------------------------------------------------

std::string CAlertConfigDlg::GetAlertFilePath(int kind, int market) {
    // Kind 0 is the alert file of the given market. Kinds 1 to 3 are the sounds of severities 0 to
    // 2, which lie under market 0's folder whatever market is passed; another kind gives an empty
    // path.
    switch (kind) {
    case 0: return CUtility::GetPath(static_cast<int16_t>(market), 3) + "\\Alerts.dat";
    case 1: return CUtility::GetPath(0, 0) + "\\Sound\\high.wav";
    case 2: return CUtility::GetPath(0, 0) + "\\Sound\\medium.wav";
    case 3: return CUtility::GetPath(0, 0) + "\\Sound\\low.wav";
    default: return {};
    }
}

int CAlertConfigDlg::LoadAlerts(bool fillList) {
    // The pop-ups go before the rows, since DeleteAllItems drops the pointers to them.
    for (int row = 0; row < m_List.GetItemCount(); ++row) DeleteRowPopup(row);
    if (m_List.GetSafeHwnd()) m_List.DeleteAllItems();
    // No alert is current until the caller selects one; the old number would point into the new
    // set.
    m_nCurrentAlert = -1;
    m_bFilling = true;  // the columns are fitted once, to all the rows
    // The callback appends a row for the alert it names, so the rows stand in the order of the
    // calls.
    const int loaded = m_Set.Load(GetAlertFilePath(0, CurrentMarket()), [this](const std::string& s) { SetStatus(s); },
                                  [&](int i) {
                                      if (fillList && m_List.GetSafeHwnd()) SetListRow(m_Set.Alerts()[i], true);
                                  });
    m_bFilling = false;
    FitColumns();
    if (loaded) ShowAlertCount(m_Set.EnabledCount());
    return loaded;
}

// Writes the set to its file and updates the count. Storing comes before FollowCurrentUser,
// because that call may replace the set with the alerts of another file and an edit not yet
// written would be lost. After a call, references into the set may no longer be good.
int CAlertConfigDlg::StoreAlerts() {
    const int stored = m_Set.Store([this](const std::string& s) { SetStatus(s); });
    if (stored) ShowAlertCount(m_Set.EnabledCount());
    FollowCurrentUser();
    return stored;
}

void CAlertConfigDlg::FollowCurrentUser() {
    // Compares the file the set was loaded from with the one that applies now; a difference means
    // that the alerts have to be loaded again. An empty path means that no file has been taken up
    // yet.
    if (m_Set.FilePath().empty() || m_Set.FilePath() == GetAlertFilePath(0, CurrentMarket())) return;
    ReloadList();
}

void CAlertConfigDlg::ReloadList() {
    if (!LoadAlerts(true)) {
        m_Set.Alerts().clear();
        ShowAlertCount(0);
    }
    if (m_List.GetItemCount() > 0) SelectAlert(0);
}

// Takes one broadcast from the message pool, finds out how many of its bytes may be read and
// passes a market-by-price packet to the check for its segment. Packets with other codes are only
// freed.
LRESULT CAlertConfigDlg::OnBroadcast(WPARAM wParam, LPARAM lParam) {
    uint8_t* data = nullptr;
    if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&data), 1) && data) {
        // Comes before the check because it may change the set: the packet is then compared with
        // the alerts that apply now.
        FollowCurrentUser();
        size_t length = 0;
        if (auto* node = reinterpret_cast<MSG_POOL_NODE*>(lParam)) length = static_cast<size_t>(node->block_size);
        if (length >= mwbcast::kHeader) {
            // The stated length may shorten the packet but not stretch it past its block. A block
            // of 512 bytes that states 200 gives 200, one that states 900 stays at 512, and a
            // stated 30 or a negative value gives 0, which skips the check. It is read only after
            // the block is known to hold a full header.
            const int16_t stated = mwbcast::Get16(data + mwbcast::kLengthOffset);
            length = stated < static_cast<int16_t>(mwbcast::kHeader) ? 0 : std::min<size_t>(length, size_t(stated));
        } else {
            length = 0;
        }
        if (!m_Set.Alerts().empty() && length && mwbcast::Get16(data + mwbcast::kCodeOffset) == mwbcast::kMBP) {
            // Only the low byte of wParam is compared, whatever the higher bits carry. A segment
            // other than 0 or 1 is not checked.
            const int segment = static_cast<int>(wParam & 0xFF);
            if (segment == 0) CheckAlertsCM(data, length);
            if (segment == 1) CheckAlertsFO(data, length);
        }
    }
    // Reached on every path, also when the lock failed or the packet was skipped. A return placed
    // above this would leave the message unfreed.
    CUtility::FreeMessage(lParam, 1);
    return 1;
}

void CAlertConfigDlg::CheckAlertsCM(uint8_t* packet, size_t length) {
    CAppSession* s = GetAppSession();
    // The set does the comparing and reports through two callbacks, one for the status line and
    // one for each alert that fires. Without a session the utility pointer is null.
    m_Set.Check(packet, length, 0, Db(), s ? &s->GetUtility() : nullptr, [this](const std::string& t) { SetStatus(t); },
                [this](int i, const std::string& text) { RaiseAlert(i, text); });
}

// Differs from CheckAlertsCM only in the segment it passes, 1 in place of 0.
void CAlertConfigDlg::CheckAlertsFO(uint8_t* packet, size_t length) {
    CAppSession* s = GetAppSession();
    m_Set.Check(packet, length, 1, Db(), s ? &s->GetUtility() : nullptr, [this](const std::string& t) { SetStatus(t); },
                [this](int i, const std::string& text) { RaiseAlert(i, text); });
}

// Shows the pop-up of an alert that fired, or renews the text of the one its row already has, so
// repeats don't pile up windows. A one-time alert is then switched off and the set stored.
void CAlertConfigDlg::RaiseAlert(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(m_Set.Alerts().size())) return;
    // Good only up to the call of StoreAlerts, which may reload the set; nothing after that call
    // may use it.
    ALERT& a = m_Set.Alerts()[static_cast<size_t>(index)];
    const alerts::SEVERITY_LOOK look = alerts::SeverityLook(a.severity);
    const std::string sound = CUtility::GetPath(0, 0) + look.sound;
    const std::string shown = text + "\n\nSeverity: " + alerts::SeverityName(a.severity);
    // Seconds to milliseconds: 30 gives 30000, and 0 stays 0 for a pop-up that isn't closed by
    // time. Even the largest 16-bit value, 32767, gives a product that fits an int.
    const int displayMs = a.auto_close_secs * 1000;
    CPopupMessage* popup = PopupOf(index);
    if (!popup) {
        popup = new CPopupMessage;
        if (index < m_List.GetItemCount()) m_List.SetItemData(index, reinterpret_cast<DWORD_PTR>(popup));
        const int top = ::GetSystemMetrics(SM_CYCAPTION);
        // At the left edge of the screen, one caption height down and 180 by 120 pixels: a caption
        // of 23 gives a top of 23 and a bottom of 143.
        const RECT rect{0, top, 180, top + 120};
        popup->Create(shown, rect, displayMs, &look.text, &look.back, nullptr, 10);
        // SND_ASYNC returns at once, so the sound doesn't hold up the broadcasts that follow.
        if (a.warning_sound) ::PlaySound(sound.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
        if (index >= m_List.GetItemCount()) {  // no row to own it: not kept
            popup->DestroyWindow();
            delete popup;
        }
    } else {
        // A pop-up still on screen is renewed without a sound. Otherwise a condition that stays
        // true would sound again with each packet that meets it.
        if (a.warning_sound && !popup->IsWindowVisible()) ::PlaySound(sound.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
        popup->SetText(shown, displayMs, &look.text, &look.back);
    }
    if (a.one_time) {
        a.enabled = 0;
        // SetListRow writes at the mark, so the mark is moved to the fired row for that call and
        // then put back.
        const int mark = SelectionMark(m_List);
        if (index < m_List.GetItemCount()) {
            ::SendMessage(m_List.GetSafeHwnd(), LVM_SETSELECTIONMARK, 0, index);
            SetListRow(a, false);
            ::SendMessage(m_List.GetSafeHwnd(), LVM_SETSELECTIONMARK, 0, mark);
        }
        // The form shows this alert, so its Enable box has to follow; left ticked, the next Save
        // would switch the alert on again.
        if (m_nCurrentAlert == index) ShowAlert(a);
        if (!StoreAlerts()) SetStatus("Error: Couldn't store alerts to file while changing alert state!");
    }
    std::string line = text;
    // The pop-up text may hold line breaks, while the status field is one line high.
    for (char& c : line)
        if (c == '\n') c = ' ';
    SetStatus("Alert: " + line);
}

// ---- Rows, count and form ---------------------------------------------------------------------

void CAlertConfigDlg::ShowAlertCount(int enabled) {
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", enabled, static_cast<int>(m_Set.Alerts().size()));
    if (GetDlgItem(kCount)) SetDlgItemText(kCount, text);
}

// Writes an alert into the list: at the end with newRow, otherwise at the selection mark, which
// the caller has to set first. A new row takes the mark with it. With no mark and newRow false,
// nothing is written.
void CAlertConfigDlg::SetListRow(const ALERT& a, bool newRow) {
    ldb_security_info c{};
    CKorvexDB* db = Db();
    const bool found = db && db->GetSecurityInfoByToken(a.token, &c) == 0;
    int row;
    if (newRow) {
        row = m_List.InsertItem(m_List.GetItemCount(), "");
        // PopupOf reads the item data as a pointer, so a new row has to start with 0.
        m_List.SetItemData(row, 0);
        ::SendMessage(m_List.GetSafeHwnd(), LVM_SETSELECTIONMARK, 0, row);
    } else {
        row = SelectionMark(m_List);
        if (row < 0) return;
    }
    // A row is written for a missing contract too (its token as the symbol),
    // so row i always shows alert i.
    if (!found) SetStatus("Error: Invalid Security!");
    // Decides which columns are filled: a security shows its series, a derivative its expiry,
    // strike and option type. The rest stay empty.
    const bool derivative = alerts::IsDerivative(a.token);
    std::string cols[15];
    cols[0] = CUtility::GetBookTypeLetter(a.market_type);
    if (found) {
        cols[1] = FieldText(c.instrument_name, sizeof c.instrument_name);
        cols[2] = FieldText(c.symbol, sizeof c.symbol);
        if (!derivative) cols[3] = FieldText(c.series, sizeof c.series);
        if (derivative) {
            char date[16] = {};
            if (CAppSession* s = GetAppSession()) s->GetUtility().ExchTimeToDateText(c.expiry_date, date);
            cols[4] = date;
            // A contract without a strike holds a negative one, and one without an option type
            // holds "XX", the same marks ReadContract sets; both show as empty cells.
            if (c.strike_price >= 0) cols[5] = PriceText(a.token, c.strike_price);
            const std::string type = FieldText(c.option_type, sizeof c.option_type);
            if (type != "XX") cols[6] = type;
        }
    } else {
        cols[2] = std::to_string(a.token);
    }
    cols[7] = Yn(a.enabled);
    cols[8] = alerts::ConditionText(a.condition);
    if (a.percentage != 0) cols[9] = Printf("%.2f", a.percentage);
    // Conditions 4 and 5 store a quantity, the others a price: 1500 shows as "1500" for a quantity
    // but as "15.00" for the price of a security.
    cols[10] = a.condition == 4 || a.condition == 5 ? Printf("%.0f", a.trigger_value) : PriceText(a.token, a.trigger_value);
    cols[11] = alerts::SeverityName(a.severity);
    cols[12] = Yn(a.warning_sound);
    cols[13] = Yn(a.one_time);
    if (a.auto_close_secs) cols[14] = std::to_string(a.auto_close_secs);
    for (int i = 0; i < 15; ++i) m_List.SetItemText(row, i, cols[i].c_str());
    if (!m_bFilling) FitColumns();
}

// The pixel widths of the columns were measured in a narrower face than the
// one in use: a column grows to show its title and its texts whole.
void CAlertConfigDlg::FitColumns() {
    if (!m_List.GetSafeHwnd() || m_ColumnWidths[0] == 0) return;
    for (int i = 0; i < int(m_ColumnWidths.size()); ++i) {
        // Fits the column to its title and texts, which may make it narrower than before, so the
        // fixed width is put back as a lower limit: a column of 30 that fits in 24 returns to 30.
        m_List.SetColumnWidth(i, LVSCW_AUTOSIZE_USEHEADER);
        if (m_List.GetColumnWidth(i) < m_ColumnWidths[size_t(i)]) m_List.SetColumnWidth(i, m_ColumnWidths[size_t(i)]);
    }
}

// Makes a row current: moves the mark, sets Previous and Next by what lies on either side, and
// loads the alert into the form. For a row that has no alert the form and m_nCurrentAlert are left
// alone.
void CAlertConfigDlg::SelectAlert(int row) {
    SetSelectionMark(m_List, row);
    const int rows = m_List.GetItemCount();
    Enable(kPrevious, row > 0 && rows > 1);
    Enable(kNext, row < rows - 1 && rows > 1);
    if (row >= 0 && row < static_cast<int>(m_Set.Alerts().size())) {
        // Set before ShowAlert, because UpdatePercentField, which runs inside it, takes the
        // percentage from the alert with this number.
        m_nCurrentAlert = row;
        ShowAlert(m_Set.Alerts()[static_cast<size_t>(row)]);
    }
}

void CAlertConfigDlg::SelectMarketType(int16_t marketType) {
    // The list offers "NORMAL" only; other market types show no selection.
    const char* name = marketType == 1 ? "NORMAL" : nullptr;
    const LRESULT at = name ? SendDlgItemMessage(kMarketCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(name))
                            : CB_ERR;
    SendDlgItemMessage(kMarketCombo, CB_SETCURSEL, static_cast<WPARAM>(at == CB_ERR ? -1 : at));
}

int CAlertConfigDlg::ShowContract(int16_t marketType, int32_t token) {
    ldb_security_info c{};
    CKorvexDB* db = Db();
    // For a token the database doesn't know, the contract fields are emptied so that they don't go
    // on showing the previous contract. ShowAlert sees the 0 and leaves the alert fields as they
    // are.
    if (!db || db->GetSecurityInfoByToken(token, &c) != 0) {
        for (UINT id : {UINT(kMarketCombo), UINT(kInstrumentCombo), UINT(kOptionTypeCombo)})
            SendDlgItemMessage(static_cast<int>(id), CB_SETCURSEL, static_cast<WPARAM>(-1));
        for (UINT id : {UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kExpiryEdit), UINT(kStrikeEdit)})
            SetDlgItemText(static_cast<int>(id), "");
        SetStatus("Error: Invalid Security!");
        return 0;
    }
    SelectMarketType(marketType);
    const std::string instrument = FieldText(c.instrument_name, sizeof c.instrument_name);
    const LRESULT at = SendDlgItemMessage(kInstrumentCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(instrument.c_str()));
    SendDlgItemMessage(kInstrumentCombo, CB_SETCURSEL, static_cast<WPARAM>(at == CB_ERR ? -1 : at));
    EnableContractFields();
    SetDlgItemText(kSymbolEdit, FieldText(c.symbol, sizeof c.symbol).c_str());
    // Each branch also empties the fields its kind of contract doesn't use, or the values of the
    // alert shown before would stay in them.
    if (!alerts::IsDerivative(token)) {
        SetDlgItemText(kSeriesEdit, FieldText(c.series, sizeof c.series).c_str());
        SetDlgItemText(kExpiryEdit, "");
        SetDlgItemText(kStrikeEdit, "");
        SendDlgItemMessage(kOptionTypeCombo, CB_SETCURSEL, static_cast<WPARAM>(-1));
    } else {
        SetDlgItemText(kSeriesEdit, "");
        char date[16] = {};
        if (CAppSession* s = GetAppSession()) s->GetUtility().ExchTimeToDateText(c.expiry_date, date);
        SetDlgItemText(kExpiryEdit, date);
        SetDlgItemText(kStrikeEdit, c.strike_price >= 0 ? PriceText(token, c.strike_price).c_str() : "");
        const std::string type = FieldText(c.option_type, sizeof c.option_type);
        const LRESULT t = SendDlgItemMessage(kOptionTypeCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(type.c_str()));
        SendDlgItemMessage(kOptionTypeCombo, CB_SETCURSEL, static_cast<WPARAM>(t == CB_ERR ? -1 : t));
    }
    return 1;
}

void CAlertConfigDlg::ShowAlert(const ALERT& a) {
    if (!ShowContract(a.market_type, a.token)) return;
    Check(kEnable, a.enabled != 0);
    SelectComboData(kCondition, a.condition);
    SetDlgItemText(kPercentage, a.percentage != 0 ? Printf("%.2f", a.percentage).c_str() : "");
    const std::string trigger =
        a.condition == 4 || a.condition == 5 ? Printf("%.0f", a.trigger_value) : PriceText(a.token, a.trigger_value);
    SetDlgItemText(kTrigger, trigger.c_str());
    SelectComboData(kSeverity, a.severity);
    Check(kWarningSound, a.warning_sound != 0);
    Check(kOneTime, a.one_time != 0);
    // An alert without auto-close puts "0" here for a moment: its box is then unticked, and
    // UpdateAutoCloseField empties the field.
    SetDlgItemText(kSeconds, std::to_string(a.auto_close_secs).c_str());
    Check(kAutoClose, a.auto_close_secs != 0);
    // Last, because the rules read the boxes and the condition set above.
    ApplyEnablingRules();
}

// ---- Enabling rules and input filters -----------------------------------------------------------

void CAlertConfigDlg::ApplyEnablingRules() {
    // The Enable box rules the whole group. First each field takes its state, then the two
    // narrower rules below may switch the seconds and the percentage off again; in the other order
    // the loop would undo them.
    const bool on = Checked(kEnable);
    for (UINT id : {UINT(kCondition), UINT(kPercentage), UINT(kTrigger), UINT(kSeverity), UINT(kWarningSound),
                    UINT(kOneTime), UINT(kAutoClose), UINT(kSeconds)})
        Enable(id, on);
    UpdateAutoCloseField();
    UpdatePercentField();
}

void CAlertConfigDlg::OnEnableClicked() { ApplyEnablingRules(); }

void CAlertConfigDlg::UpdateAutoCloseField() {
    CWnd* box = GetDlgItem(kAutoClose);
    // A disabled box counts as off, so the seconds are locked while Enable is unticked even if
    // auto-close is ticked.
    const bool on = box && box->IsWindowEnabled() && Checked(kAutoClose);
    Enable(kSeconds, on);
    // Tests the tick alone: switching the alert off keeps the seconds, unticking auto-close clears
    // them.
    if (!Checked(kAutoClose)) SetDlgItemText(kSeconds, "");
}

void CAlertConfigDlg::UpdatePercentField() {
    CWnd* list = GetDlgItem(kCondition);
    const int condition = ComboData(kCondition);
    // The odd conditions are the ones that compare with a percentage. ComboData gives -1 for no
    // selection, which counts as not odd.
    const bool odd = condition == 1 || condition == 3 || condition == 5;
    Enable(kPercentage, list && list->IsWindowEnabled() && odd);
    if (!odd) {
        SetDlgItemText(kPercentage, "");
    } else if (m_nCurrentAlert >= 0 && m_nCurrentAlert < static_cast<int>(m_Set.Alerts().size())) {
        // Takes the percentage stored in the current alert, so going from condition 1 to 0 and
        // back brings it back after the branch above has emptied the field.
        SetDlgItemText(kPercentage, Printf("%.2f", m_Set.Alerts()[size_t(m_nCurrentAlert)].percentage).c_str());
    }
}

// Keeps a number field to digits and at most one point by looking at the character before the
// caret, the one just typed, and removing it when it doesn't fit.
void CAlertConfigDlg::FilterField(UINT id, int decimals, bool pointAllowed) {
    // Writing the corrected text raises EN_UPDATE again; the flag makes that inner call return at
    // once.
    if (m_bFiltering) return;
    HWND edit = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!edit) return;
    std::string text = Text(id);
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const size_t caret = start;
    if (caret == 0 || caret > text.size()) return;
    const char c = text[caret - 1];
    const size_t point = text.find('.');
    bool keep;
    if (c >= '0' && c <= '9') {
        // Digits before the point are kept, those after it only up to the limit. With 2 decimals
        // "12.34" has 2 after the point and stays; in "12.345" there are 3, so the digit just
        // typed goes.
        keep = point == std::string::npos || caret - 1 < point || text.size() - point - 1 <= size_t(decimals);
    } else if (c == '.') {
        // The search starts behind the first point, so any second one refuses the point just
        // typed: "1.2." goes back to "1.2".
        keep = pointAllowed && text.find('.', point + 1) == std::string::npos;
    } else {
        keep = false;
    }
    if (keep) return;
    // The caret is then set to the same place, where it stood before the key was pressed.
    text.erase(caret - 1, 1);
    m_bFiltering = true;
    ::SetWindowText(edit, text.c_str());
    ::SendMessage(edit, EM_SETSEL, caret - 1, caret - 1);
    m_bFiltering = false;
}

void CAlertConfigDlg::OnPercentUpdate() { FilterField(kPercentage, 2, true); }

void CAlertConfigDlg::OnTriggerUpdate() {
    const int condition = ComboData(kCondition);
    const bool quantity = condition == 4 || condition == 5;
    // Two decimals unless the contract says otherwise. A current alert on a derivative gives its
    // own precision; failing that, an instrument type above 200 in the form gives m_nPrecision. A
    // quantity takes neither decimals nor a point.
    int decimals = 2;
    if (m_nCurrentAlert >= 0 && m_nCurrentAlert < static_cast<int>(m_Set.Alerts().size()) &&
        alerts::IsDerivative(m_Set.Alerts()[size_t(m_nCurrentAlert)].token))
        decimals = Precision(m_Set.Alerts()[size_t(m_nCurrentAlert)].token);
    else if (GetSelectedInstrumentType() > 200)
        decimals = m_nPrecision;
    FilterField(kTrigger, quantity ? 0 : decimals, !quantity);
}

LRESULT CAlertConfigDlg::OnNcHitTest(CPoint point) {
    const LRESULT hit = CDialogTemplate::DefWindowProc(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    // With Ctrl and Shift both held, the client area is reported as the title bar, so the window
    // can be dragged by any part of it. A negative key state means that the key is down.
    if (hit == HTCLIENT && ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0) return HTCAPTION;
    return hit;
}

// ---- Editing -------------------------------------------------------------------------------------

int CAlertConfigDlg::ReadContract(int16_t& marketType, int32_t& token) {
    std::string marketText;
    const LRESULT sel = SendDlgItemMessage(kMarketCombo, CB_GETCURSEL);
    if (sel != CB_ERR) {
        char buffer[32] = {};
        // CB_GETLBTEXT copies without a limit, so the length is tested first: 31 characters and
        // the ending zero just fit. A longer text is left out and reads as empty.
        if (SendDlgItemMessage(kMarketCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel)) < LRESULT(sizeof buffer)) {
            SendDlgItemMessage(kMarketCombo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer));
            marketText = buffer;
        }
    }
    // With nothing selected the market type is -1, which matches no broadcast.
    marketType = static_cast<int16_t>(sel == CB_ERR ? -1 : CAppSession::GetBookTypeIndex(marketText));
    CONTRACT_DESC d{};
    std::string instrument;
    const LRESULT isel = SendDlgItemMessage(kInstrumentCombo, CB_GETCURSEL);
    if (isel != CB_ERR) {
        char buffer[32] = {};
        if (SendDlgItemMessage(kInstrumentCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(isel)) < LRESULT(sizeof buffer))
            SendDlgItemMessage(kInstrumentCombo, CB_GETLBTEXT, static_cast<WPARAM>(isel), reinterpret_cast<LPARAM>(buffer));
        instrument = buffer;
    }
    Copy(d.instrument_name, sizeof d.instrument_name, instrument.substr(0, 7));
    Copy(d.symbol, sizeof d.symbol, GetUpperText(kSymbolEdit).substr(0, 11));
    const int16_t type = GetSelectedInstrumentType();
    // The instrument type sets which fields identify the contract: up to 200 the series, from 201
    // to 1000 the expiry, above 1000 the expiry, strike and option type. Fields a case doesn't use
    // get -1 or "XX".
    if (type <= 200) {
        Copy(d.series, sizeof d.series, GetUpperText(kSeriesEdit).substr(0, 3));
        d.expiry_date = -1;
        d.strike_price = -1;
        Copy(d.option_type, sizeof d.option_type, "XX");
        d.ca_level = 0;
    } else {
        int16_t dateParts[3] = {0, 0, 0}, timeParts[4] = {0, 0, 0, 0};
        const std::string expiry = GetUpperText(kExpiryEdit);
        // The field holds a date without a time, so a time of day is added before the lookup.
        d.expiry_date = CUtility::AddExpiryTimeOfDay(
            CUtility::DateTimeTextToExchTime(dateParts, expiry.c_str(), timeParts, nullptr));
        d.strike_price = -1;
        Copy(d.option_type, sizeof d.option_type, "XX");
        Copy(d.series, sizeof d.series, "XX");
        d.ca_level = 99;
        if (type > 1000) {
            // Strikes are counted in units of 10^-7: 152.5 becomes 1525000000. The product is
            // rounded, since as a double it may lie just below the whole number and a plain cast
            // would lose one unit.
            d.strike_price = static_cast<int32_t>(std::llround(std::atof(Text(kStrikeEdit).c_str()) * 1e7));
            const LRESULT osel = SendDlgItemMessage(kOptionTypeCombo, CB_GETCURSEL);
            char buffer[8] = {};
            if (osel != CB_ERR)
                SendDlgItemMessage(kOptionTypeCombo, CB_GETLBTEXT, static_cast<WPARAM>(osel), reinterpret_cast<LPARAM>(buffer));
            Copy(d.option_type, sizeof d.option_type, std::string(buffer).substr(0, 3));
        }
    }
    ldb_security_info c{};
    CKorvexDB* db = Db();
    if (!db || db->LDBReadContract(d, &c) != 0) {
        SetStatus("Error: Invalid Security!");
        return 0;
    }
    token = c.token;
    if (alerts::IsDerivative(token)) {
        // Market types 1 to 4 use entries 0 to 3 of market_state, so type 3 reads entry 2; another
        // type, such as -1 for no selection, reads entry 0.
        const int i = marketType >= 1 && marketType <= 4 ? marketType - 1 : 0;
        if (c.market_state[i].status == marketstatus::kSuspended) {
            SetStatus("Error: Suspended Contract!");
            return 0;
        }
    }
    return 1;
}

// Builds an alert from the form, then saves it over the current one or, with add, puts it in as a
// new one. It returns 0 with the reason in the status line. A refusal by a limit or by
// ReadContract comes before the set is touched; after a failed store the change remains in the set
// and the list.
int CAlertConfigDlg::AddAlert(bool add) {
    std::vector<ALERT>& set = m_Set.Alerts();
    if (add && static_cast<int>(set.size()) >= alerts::kMaxAlerts) {
        SetStatus("Error: Maximum Alerts Limit Exceeded. Aborting.");
        return 0;
    }
    ALERT a{};
    if (!ReadContract(a.market_type, a.token)) return 0;
    a.enabled = Checked(kEnable) ? 1 : 0;
    // A set of fewer than 10 alerts can't hold 10 enabled ones, so they are counted only from that
    // size on.
    if (a.enabled && set.size() >= size_t(alerts::kMaxEnabled)) {
        // Saving over an enabled alert keeps the count; the count includes it too.
        if (m_Set.EnabledCount() >= alerts::kMaxEnabled) {
            // Unticks the box and locks the fields, so the form shows the alert as disabled and
            // can be saved that way.
            Check(kEnable, false);
            ApplyEnablingRules();
            char text[96];
            std::snprintf(text, sizeof text,
                          add ? "Error: Can add maximum %d enabled alerts. Aborting." : "Error: Can enable maximum %d alerts. Aborting.",
                          alerts::kMaxEnabled);
            SetStatus(text);
            return 0;
        }
    }
    a.condition = static_cast<int16_t>(ComboData(kCondition));
    // An empty field reads as 0, which list and form show as blank again.
    a.percentage = std::atof(Text(kPercentage).c_str());
    const std::string trigger = Text(kTrigger);
    // Must agree with SetListRow and ShowAlert: conditions 4 and 5 store the plain number, the
    // others a price in the units of the contract.
    if (a.condition == 4 || a.condition == 5)
        a.trigger_value = static_cast<int32_t>(std::strtol(trigger.c_str(), nullptr, 10));
    else
        a.trigger_value = CAlertSet::TriggerToHostUnits(std::atof(trigger.c_str()), a.token);
    a.severity = static_cast<int16_t>(ComboData(kSeverity));
    a.warning_sound = Checked(kWarningSound) ? 1 : 0;
    a.one_time = Checked(kOneTime) ? 1 : 0;
    a.auto_close_secs = static_cast<int16_t>(std::atoi(Text(kSeconds).c_str()));

    const int mark = SelectionMark(m_List);
    const bool current = m_nCurrentAlert >= 0 && m_nCurrentAlert < static_cast<int>(set.size());
    if (!add && current) {
        // The row keeps its item data, so a pop-up already open stays with the alert after a save.
        set[size_t(m_nCurrentAlert)] = a;
        SetListRow(a, false);
    } else if (add && current) {
        // The new alert goes in before the current one, and its row is inserted at the mark, so
        // that both lists shift alike. With alert 2 current, the new one becomes 2 and the old one
        // 3, its pop-up moving with its row. m_nCurrentAlert keeps its number and so names the new
        // alert.
        set.insert(set.begin() + m_nCurrentAlert, a);
        const int row = mark >= 0 ? mark : m_nCurrentAlert;
        m_List.InsertItem(row, "");
        m_List.SetItemData(row, 0);
        ::SendMessage(m_List.GetSafeHwnd(), LVM_SETSELECTIONMARK, 0, row);
        SetListRow(a, false);
    } else {
        // Without a current alert, saving appends just as adding does.
        set.push_back(a);
        SetListRow(a, true);
        m_nCurrentAlert = static_cast<int>(set.size()) - 1;
    }
    // The branches above have only moved the mark; this selects the marked row, gives it the focus
    // and scrolls it into view.
    SetSelectionMark(m_List, SelectionMark(m_List));
    if (!StoreAlerts()) {
        SetStatus("Error: Couldn't store alerts to file!");
        return 0;
    }
    return 1;
}

void CAlertConfigDlg::OnSave() {
    SetStatus("");
    AddAlert(false);
}

void CAlertConfigDlg::OnAdd() {
    SetStatus("");
    // Both positions are read before AddAlert, which changes the mark and the number of rows.
    const int before = SelectionMark(m_List);
    const int lastBefore = m_List.GetItemCount() - 1;
    AddAlert(true);
    if (before > 0) Enable(kPrevious, true);
    // With three rows and row 2 marked, the new alert takes row 2, the old one moves to row 3 and
    // the selection follows it to the end, where Next has nowhere to go. For an empty list both
    // values are -1, and the new row 0 is selected.
    if (before == lastBefore) {
        Enable(kNext, false);
        SetSelectionMark(m_List, m_List.GetItemCount() - 1);
    } else {
        Enable(kNext, true);
    }
}

void CAlertConfigDlg::OnDelete() {
    SetStatus("");
    const int mark = SelectionMark(m_List);
    if (mark < 0 || mark >= m_List.GetItemCount()) {
        SetStatus("Please select the alert to delete!");
        return;
    }
    SelectAlert(mark);
    std::vector<ALERT>& set = m_Set.Alerts();
    if (mark < static_cast<int>(set.size())) set.erase(set.begin() + mark);
    // The pop-up goes while its row still holds the pointer. Alert and row are both removed, or
    // every later row would show the wrong alert.
    DeleteRowPopup(mark);
    m_List.DeleteItem(mark);
    const int rows = m_List.GetItemCount();
    if (rows == 0) {
        // With no current alert left, the next Save appends instead of writing to a removed one.
        m_nCurrentAlert = -1;
        ::SendMessage(m_List.GetSafeHwnd(), LVM_SETSELECTIONMARK, 0, -1);
        Enable(kPrevious, false);
        Enable(kNext, false);
    } else {
        // The selection moves up: deleting row 3 selects row 2, and deleting row 0 selects the row
        // that took its place. Selecting again also renews m_nCurrentAlert, since the alerts after
        // the deleted one have moved down by one.
        const int row = mark > 0 ? mark - 1 : 0;
        SelectAlert(row);
        if (row == 0) Enable(kPrevious, false);
        Enable(kNext, row < rows - 1);
    }
    if (!StoreAlerts()) AfxMessageBox("Couldn't store alerts file!", MB_OK);
}

void CAlertConfigDlg::OnPrevious() {
    SetStatus("");
    const int mark = SelectionMark(m_List);
    // Does nothing on the first row or without a mark.
    if (mark > 0) SelectAlert(mark - 1);
}

void CAlertConfigDlg::OnNext() {
    SetStatus("");
    const int mark = SelectionMark(m_List);
    // Without a mark, -1, this goes to row 0 if there is one.
    if (mark < m_List.GetItemCount() - 1) SelectAlert(mark + 1);
}

void CAlertConfigDlg::OnListClick(NMHDR* nm, LRESULT* result) {
    auto* item = reinterpret_cast<NMITEMACTIVATE*>(nm);
    if (item && item->iItem >= 0) {
        SelectAlert(item->iItem);
    } else {
        // A click beside the rows leaves no alert current, so the next Save adds an alert instead
        // of overwriting one.
        m_nCurrentAlert = -1;
        SetSelectionMark(m_List, -1);
    }
    if (result) *result = 0;
}

void CAlertConfigDlg::OnListItemChanged(NMHDR*, LRESULT* result) {
    const int mark = SelectionMark(m_List);
    // The comparison ends a loop: SelectAlert changes item states, which sends this notice again.
    // The inner call sets m_nCurrentAlert, and after that mark and number agree.
    if (mark >= 0 && mark != m_nCurrentAlert) SelectAlert(mark);
    if (result) *result = 0;
}

// ---- Closing ----------------------------------------------------------------------------------------

void CAlertConfigDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CAlertConfigDlg::OnDestroy() {
    // The pop-ups are freed while the rows that point to them still exist; they are not children
    // that go with this window.
    for (int row = 0; row < m_List.GetItemCount(); ++row) DeleteRowPopup(row);
    m_Set.Alerts().clear();
    if (CAppSession* s = GetAppSession()) {
        s->g_WindowList.Unregister(kKindAlertConfigDlg, this);
        OBJECT_TABLE_ENTRY entry = s->GetObjectEntry(kObjectSlot);
        // Clears the entry only while it still names this dialog; one that another object has
        // taken over stays.
        if (entry.object == this) s->ClearObjectEntry(kObjectSlot);
    }
    CDialogTemplate::OnDestroy();
}
