/*
 * Lets the user pick a client from the local database and reports the choice to another window.
 * Opening the dialog loads the clients of the member that m_nMarket selects; OK or a double click
 * fills m_Result from the selected row and posts WM_CLIENT_PICKED to the window found by
 * m_nNotifyKind, and Cancel posts the same message with a different wParam. The market must be set
 * before the dialog opens, the window kind before it closes.
 */
#include "limits/CClientDetails.h"

#include <vector>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowMessages.h"
#include "limits/ClientDialogs.h"
#include "limits/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"

namespace {

// Also the order in which OnInitDialog inserts the columns; OnOK reads the cells back by these
// numbers.
enum Column : int { kColAccount = 0, kColName = 1, kColParticipant = 2, kColPan = 3 };

void RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = CClientDetails::IDD;
    t.caption = "Client Details";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
    // The list starts at 4 and is 253 wide, so it ends at 257 and leaves the same margin of 4 on
    // the right.
    t.cx = 261;
    t.cy = 82;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    t.items = {
        {CClientDetails::kList, "SysListView32", "",
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 4, 4, 253, 54},
        {IDOK, "Button", "OK", button | BS_DEFPUSHBUTTON, 0, 150, 63, 50, 14},
        {IDCANCEL, "Button", "Cancel", button, 0, 206, 63, 50, 14},
        {CClientDetails::kStatus, "Static", "", WS_VISIBLE | WS_DISABLED, 0, 4, 66, 140, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

}  // namespace

// The template has to be registered before CDialog is given its id, hence the comma expression.
CClientDetails::CClientDetails(CWnd* parent) : CDialog((RegisterTemplate(), IDD), parent) {}

std::string CClientDetails::GetStatusText() const { return limits::ControlText(m_hWnd, kStatus); }

// Without a session, or for a market other than 0 and 1, the result is empty; the check comes
// before the market is used to fetch a session.
std::string CClientDetails::MemberId() const {
    CAppSession* s = GetAppSession();
    if (!s || (m_nMarket != 0 && m_nMarket != 1)) return {};
    return localdb::FieldText(s->GetMarketSession(m_nMarket).m_MemberId);
}

// Takes the first window of the wanted kind that still exists; entries without a window or with a
// destroyed one are passed over. Null when none is left, which both callers check.
CWnd* CClientDetails::NotifyWindow() const {
    CAppSession* s = GetAppSession();
    if (!s) return nullptr;
    for (const TASK_INFO& e : s->g_WindowList.Entries(m_nNotifyKind))
        if (e.window && ::IsWindow(e.window->GetSafeHwnd())) return e.window;
    return nullptr;
}

BOOL CClientDetails::OnInitDialog() {
    CDialog::OnInitDialog();
    // Ties m_List to the control of the template; the calls on it below depend on this.
    m_List.SubclassDlgItem(kList, this);
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    m_List.InsertColumn(kColAccount, "Id", LVCFMT_LEFT, 75);
    m_List.InsertColumn(kColName, "Client", LVCFMT_LEFT, 190);
    m_List.InsertColumn(kColParticipant, "Participant", LVCFMT_LEFT, 95);
    m_List.InsertColumn(kColPan, "PAN", LVCFMT_LEFT, 100);
    limits::SetSharedFont(m_hWnd, {kList});
    m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetFocus();
    // After TRUE the dialog manager sets the focus to the first tab stop, which is the list; after
    // FALSE the focus stays where the code put it.
    return LoadClients() ? TRUE : FALSE;
}

int CClientDetails::LoadClients() {
    limits::SetStatusLine(m_hWnd, kStatus, "");
    m_List.DeleteAllItems();
    std::vector<ldb_client_info> clients;
    CAppSession* s = GetAppSession();
    // Without a session or database the list stays empty, as it does after a failed read, whose
    // partial result is thrown away. The user sees the same status text in each case.
    if (CKorvexDB* db = s ? s->m_pDatabase : nullptr) {
        // The read keeps the records whose member id begins the key's: the
        // key of market -1 is empty, so only records without one.
        if (db->ReadClientInfo(MemberId().c_str(), clients) != 0) clients.clear();
    }
    // Drawing is off while the rows go in, so the list is painted once at the end instead of after
    // each row.
    m_List.SetRedraw(FALSE);
    int row = 0;
    for (const ldb_client_info& c : clients) {
        // The other cells are set by the index that InsertItem returns, the place where the row
        // really went.
        const int at = m_List.InsertItem(row++, localdb::FieldText(c.account_number).c_str());
        m_List.SetItemText(at, kColName, localdb::FieldText(c.client_name).c_str());
        m_List.SetItemText(at, kColParticipant, localdb::FieldText(c.participant_id).c_str());
        m_List.SetItemText(at, kColPan, localdb::FieldText(c.pan).c_str());
    }
    m_List.SetRedraw(TRUE);
    m_List.Invalidate();
    if (row == 0) {
        limits::SetStatusLine(m_hWnd, kStatus, platform::StringText(kTextNoClientsFound));
        return 0;
    }
    // Selects the first client, so OK works without a click.
    m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetFocus();
    return 1;
}

void CClientDetails::OnOK() {
    // Clears an earlier pick. The client's name is not filled in below, so it stays empty in the
    // result.
    m_Result = ldb_client_info{};
    const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
    // Nothing selected: the dialog stays open and no message goes out.
    if (row < 0) return;
    localdb::SetText(m_Result.account_number, m_List.GetItemText(row, kColAccount));
    const std::string participant = m_List.GetItemText(row, kColParticipant);
    // A client without a participant gets the member's own id: an empty cell and member id "M7"
    // give participant "M7".
    localdb::SetText(m_Result.participant_id, participant.empty() ? MemberId() : participant);
    localdb::SetText(m_Result.pan, m_List.GetItemText(row, kColPan));
    CAppSession* s = GetAppSession();
    // Here wParam 0 means a pick, while OnCancel sends 1. With no window to tell, the dialog still
    // closes, and the pick remains in m_Result.
    if (CWnd* target = NotifyWindow(); target && s)
        s->GetUtility().PostPooledMessage(target, WM_CLIENT_PICKED, 0, &m_Result, sizeof m_Result);
    EndDialog(IDOK);
}

void CClientDetails::OnCancel() {
    CWnd* target = NotifyWindow();
    // Unlike OnOK, this tells the window just when it is visible.
    if (target && ::IsWindowVisible(target->GetSafeHwnd())) target->PostMessage(WM_CLIENT_PICKED, 1, 0);
    EndDialog(IDCANCEL);
}

BOOL CClientDetails::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // A double click on the list acts as OK. If no row is selected, OnOK returns early and the
    // dialog stays open.
    if (hdr && hdr->idFrom == kList && hdr->code == NM_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}
