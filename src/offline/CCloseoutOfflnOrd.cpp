#include "offline/CCloseoutOfflnOrd.h"

#include "common/OrderFlags.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/controls/ControlDefs.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace {
constexpr int kSlotCloseoutSheet = 35;  // the object table's single close-out offline sheet
}

CCloseoutOfflnOrd::CCloseoutOfflnOrd(COrderEntryLink* link) : CPropertySheet(kCaption), m_List(link), m_Edit(link) {
    AddPage(&m_List);
    AddPage(&m_Edit);
    SetWizardMode();
}

// The pages are members, gone before the sheet's own destructor runs: they
// leave the sheet first.
CCloseoutOfflnOrd::~CCloseoutOfflnOrd() {
    while (GetPageCount() > 0) RemovePage(0);
}

BOOL CCloseoutOfflnOrd::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    CenterWindow();
    // Only the pages show: the wizard's button row is cut off and Enter runs
    // the text-less default button where Next stood.
    RECT next{};
    if (CWnd* button = GetDlgItem(ID_WIZNEXT)) {
        ::GetWindowRect(button->GetSafeHwnd(), &next);
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&next.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&next.right));
    }
    for (UINT id : {UINT{ID_WIZBACK}, UINT{ID_WIZNEXT}, UINT{ID_WIZFINISH}, UINT{IDCANCEL}, UINT{IDHELP}})
        if (CWnd* button = GetDlgItem(static_cast<int>(id))) {
            button->EnableWindow(FALSE);
            button->ShowWindow(SW_HIDE);
        }
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int cut = client.bottom - next.top + 5;
    if (next.bottom > next.top && cut > 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - cut,
                       SWP_NOMOVE | SWP_NOZORDER);
    m_DefaultButton.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, next, this, kDefaultButton);
    SendMessage(DM_SETDEFID, kDefaultButton, 0);
    return result;
}

LRESULT CCloseoutOfflnOrd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kDefaultButton || LOWORD(wParam) == IDOK) {
            // Enter: the edit page's Accept; nothing on the list.
            if (GetActivePage() == &m_Edit) m_Edit.OnOK();
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            if (GetActivePage() != &m_List)
                ShowOrderList();
            else
                m_List.OnCancel();
            return 0;
        }
        break;
    case WM_CLOSE:
        m_List.EndBatch();
        DestroyWindow();
        return 0;
    case WM_VIEW_REQUEST:
        OnViewRequest(wParam, lParam);
        return 1;
    default:
        break;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

void CCloseoutOfflnOrd::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    void* data = nullptr;
    if (lParam != 0 && CUtility::LockMessage(lParam, &data, 1) && data && HIWORD(wParam) >= sizeof(OT_INIT_INFO)) {
        const OT_INIT_INFO& selection = *static_cast<const OT_INIT_INFO*>(data);
        if (GetActivePage() == &m_Edit) m_Edit.FillFromSelection(selection);
    }
    if (lParam != 0) CUtility::FreeMessage(lParam, 1);
}

void CCloseoutOfflnOrd::ShowOrderList() {
    SetActivePage(&m_List);
    SendMessage(DM_SETDEFID, kDefaultButton, 0);
}

void CCloseoutOfflnOrd::AcceptEditedOrder(ORDER_INFO order, int row) {
    m_List.AcceptOrder(order, row);
    ShowOrderList();
}

void CCloseoutOfflnOrd::OpenOrderEditor(const ORDER_INFO& order, int row, int market) {
    SetActivePage(&m_Edit);
    m_Edit.LoadOrder(order, row, market);
    SendMessage(DM_SETDEFID, kDefaultButton, 0);
}

void CCloseoutOfflnOrd::PostNcDestroy() {
    // Closed by the dealer, the sheet goes itself; destroyed by its thread
    // window (which cleared its slot first), the thread window deletes it.
    bool own = false;
    if (CSessionLink* link = GetSessionLink()) {
        if (link->GetObjectEntry(kSlotCloseoutSheet).object == this) {
            link->ClearObjectEntry(kSlotCloseoutSheet);
            own = true;
        }
        if (link->GetRegisteredWindow(kKindCloseoutOfflnOrd, 0) == &m_List) link->ReleaseRegistryEntry(kKindCloseoutOfflnOrd, 0);
    }
    CPropertySheet::PostNcDestroy();
    if (own) delete this;
}
