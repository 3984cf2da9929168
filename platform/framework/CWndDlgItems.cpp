// CWnd's data exchange entry and its helpers on dialog items.
#include <cstdio>
#include <cstdlib>

#include "platform/controls/ControlDefs.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/DataExchange.h"

// Moves text, numbers and check marks between a dialog's child controls and its caller, finding
// the child by id on each call and keeping nothing in between. The CWnd methods start from m_hWnd;
// the free functions of the same names take the dialog's handle. Numbers travel as text through
// the text helpers, button state as button messages. When the child is missing, setters do nothing
// and getters give empty text or 0. Hit testing walks the same children by position.
void CWnd::DoDataExchange(CDataExchange*) {}

// DoDataExchange returns nothing, so a failure during the pass reaches the caller only through
// dx.m_bFailed.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CWnd::SetDlgItemText(int id, LPCSTR text) {
    if (HWND h = ::GetDlgItem(m_hWnd, id)) ::SetWindowText(h, text ? text : "");
}

int CWnd::GetDlgItemText(int id, LPSTR buf, int max) const {
    HWND h = ::GetDlgItem(m_hWnd, id);
    if (!h) {
        // A missing control still leaves buf a valid empty string; the max test keeps the write
        // out of a zero-length buffer.
        if (buf && max > 0) buf[0] = '\0';
        return 0;
    }
    return ::GetWindowText(h, buf, max);
}

int CWnd::GetDlgItemText(int id, std::string& text) const {
    text.clear();
    if (CWnd* w = GetDlgItem(id)) w->GetWindowText(text);
    return static_cast<int>(text.size());
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    char buf[24];
    // The same bits print differently: 4294967295 gives "-1" when signed and "4294967295" when
    // not. The longest result, "-2147483648", takes 12 bytes with its terminator.
    if (isSigned) {
        snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    } else {
        snprintf(buf, sizeof buf, "%u", value);
    }
    SetDlgItemText(id, buf);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    std::string text;
    GetDlgItemText(id, text);
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number in range: "12a" stops at the letter and fails, and "-5"
    // fails when unsigned. Parsing in 64 bits lets 4294967295 pass as unsigned yet be refused as
    // signed.
    const bool ok = !text.empty() && end && *end == '\0' && (isSigned || v >= 0) &&
                    v >= (isSigned ? -2147483648LL : 0) && v <= (isSigned ? 2147483647LL : 4294967295LL);
    if (translated) *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check, 0); }

UINT CWnd::IsDlgButtonChecked(int id) const { return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK, 0, 0)); }

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    // Both ends are included, and a checkId outside the range clears the whole group.
    for (int id = firstId; id <= lastId; ++id) CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    HWND h = ::GetDlgItem(m_hWnd, id);
    return h ? ::SendMessage(h, message, wParam, lParam) : 0;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, void* toolInfo) const {
    // The visible child under the point carries the tool's id.
    POINT p = point;
    ::ClientToScreen(m_hWnd, &p);
    // Siblings come in z-order from the top, so where children overlap the topmost visible one
    // wins.
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        RECT r{};
        ::GetWindowRect(c, &r);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
            if (auto* ti = static_cast<TOOLINFO*>(toolInfo)) {
                ti->hwnd = m_hWnd;
                // The tool is keyed by the child's handle, as TTF_IDISHWND declares, while the
                // return value is its control id.
                ti->uId = reinterpret_cast<UINT_PTR>(c);
                ti->uFlags |= TTF_IDISHWND;
                ti->lpszText = LPSTR_TEXTCALLBACK;
            }
            return ::GetDlgCtrlID(c);
        }
    }
    return -1;
}

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    HWND h = ::GetDlgItem(dlg, id);
    return h ? ::SetWindowText(h, text ? text : "") : FALSE;
}

UINT GetDlgItemText(HWND dlg, int id, LPSTR buf, int max) {
    HWND h = ::GetDlgItem(dlg, id);
    if (!h) {
        if (buf && max > 0) buf[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(::GetWindowText(h, buf, max));
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
    char buf[24];
    if (isSigned) {
        snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    } else {
        snprintf(buf, sizeof buf, "%u", value);
    }
    return SetDlgItemText(dlg, id, buf);
}

// Goes through the CWnd object so that both forms share one parser and its range checks.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
    CWnd* w = CWnd::FromHandle(dlg);
    return w ? w->GetDlgItemInt(id, translated, isSigned) : 0;
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
    HWND h = ::GetDlgItem(dlg, id);
    if (!h) return FALSE;
    ::SendMessage(h, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
    HWND h = ::GetDlgItem(dlg, id);
    return h ? static_cast<UINT>(::SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND h = ::GetDlgItem(dlg, id);
    return h ? ::SendMessage(h, message, wParam, lParam) : 0;
}
