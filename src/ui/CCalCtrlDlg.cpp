/*
 * Drops a calendar below an edit field and writes the chosen date into that field. Selection
 * changes, by mouse or arrow key, arrive in OnNotify, which turns each into an MCN_SELECT that
 * stores the date text, then copies it to the owner. The left and right arrows step through the
 * expiry dates instead of single days.
 */
#include "ui/CCalCtrlDlg.h"

#include <mutex>

#include "platform/display/Keys.h"
#include "ui/CGEdit.h"
#include "ui/UiServices.h"

namespace ui {
// The new date in out is used only when this returns true.
bool StepExpiry(const std::vector<double>& dates, double current, bool forward, double& out);
}

void CCalCtrlDlg::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = kTemplateId;
        t.style = WS_POPUP | WS_BORDER | DS_SETFONT;  // no caption
        t.cx = 124;
        t.cy = 103;
        t.fontFace = "MS Sans Serif";
        t.fontPoints = 8;
        t.items = {{kCalendarId, "SysMonthCal32", "", WS_VISIBLE | WS_TABSTOP, 0, 3, 0, 118, 100}};
        platform::fw::RegisterDialogTemplate(t);
    });
}

// The template only has to be registered before the dialog window is created, so doing it in the
// constructor body is early enough.
CCalCtrlDlg::CCalCtrlDlg(CGEdit* owner) : CDialog(kTemplateId, owner), m_pOwner(owner) { RegisterTemplate(); }

void CCalCtrlDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kCalendarId, m_cal);
}

BOOL CCalCtrlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // From here on OnNotify acts on selection changes; before this they are passed on only.
    m_bStepping = true;
    ui::CUiServices* s = ui::GetUiServices();
    // Without services or expiry dates the owner's text is left as it is.
    if (s && !s->GetExpiryDates().empty()) {
        m_dtCurrent = s->GetExpiryDates().front();
        m_bCurrent = true;
        const SYSTEMTIME st = CGEdit::DateFromOle(m_dtCurrent);
        m_cal.SetCurSel(st);
        // The handler of this message fills m_strDate, so it must run before SetOwnerText.
        SendCalendarNotify(st, MCN_SELECT);
        SetOwnerText();
    }
    PlaceUnderOwner();
    return TRUE;
}

void CCalCtrlDlg::PlaceUnderOwner() {
    if (!m_pOwner || !m_pOwner->m_hWnd) return;
    CRect owner;
    m_pOwner->GetWindowRect(&owner);
    SetWindowPos(nullptr, owner.left, owner.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCalCtrlDlg::SetOwnerText() {
    if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->SetWindowText(m_strDate.c_str());
}

// Sent, not posted: the structure is on the stack, and callers need m_strDate to be ready on
// return.
void CCalCtrlDlg::SendCalendarNotify(const SYSTEMTIME& date, UINT code) {
    NMSELCHANGE n{};
    n.nmhdr.hwndFrom = m_cal.m_hWnd;
    n.nmhdr.idFrom = kCalendarId;
    n.nmhdr.code = code;
    n.stSelStart = date;
    n.stSelEnd = date;
    SendMessage(WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

BOOL CCalCtrlDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == MCN_SELCHANGE && m_bStepping) {
        const SYSTEMTIME date = reinterpret_cast<const NMSELCHANGE*>(lParam)->stSelStart;
        // Re-enters OnNotify through the second branch, which stores the date text that the next
        // line writes to the owner.
        SendCalendarNotify(date, MCN_SELECT);
        SetOwnerText();
        m_cal.SetCurSel(date);
    } else if (hdr && hdr->code == MCN_SELECT) {
        m_strDate = CGEdit::DateText(reinterpret_cast<const NMSELCHANGE*>(lParam)->stSelStart);
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CCalCtrlDlg::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN) {
        const HWND owner = m_pOwner ? m_pOwner->m_hWnd : nullptr;
        switch (msg->wParam) {
            case VK_TAB:
                // Tab accepts the date, and the posted key then lets the owner handle the Tab
                // itself.
                OnOK();
                SetOwnerText();
                if (owner) ::PostMessage(owner, WM_KEYDOWN, VK_TAB, 0);
                break;
            case VK_RETURN:
                if (owner) ::PostMessage(owner, WM_KEYDOWN, VK_RETURN, 0);
                break;
            case VK_ESCAPE:
                if (owner) ::PostMessage(owner, WM_KEYDOWN, VK_ESCAPE, 0);
                break;
            // Up runs OnOK without writing the owner's text again or passing the key to it.
            case VK_UP:
                OnOK();
                break;
            case VK_LEFT:
            case VK_RIGHT: {
                ui::CUiServices* s = ui::GetUiServices();
                double next = 0;
                // When there is no further date to step to, the date stays and the key is still
                // consumed.
                if (m_bCurrent && s && ui::StepExpiry(s->GetExpiryDates(), m_dtCurrent, msg->wParam == VK_RIGHT, next)) {
                    m_dtCurrent = next;
                    // Sent as a selection change, so the owner's text and the calendar follow
                    // exactly as for a click.
                    SendCalendarNotify(CGEdit::DateFromOle(next), MCN_SELCHANGE);
                }
                // Consumed: the calendar does not also move its own selection.
                return TRUE;
            }
            default:
                break;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}
