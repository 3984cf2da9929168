// The date kind: the popup month calendar, stepping through the contract
// expiry dates with Left and Right, and the calendar's notifications.
#include <cmath>
#include <cstdio>

#include "platform/display/Keys.h"
#include "platform/sys/OleDate.h"
#include "runtime/RuntimeTexts.h"
#include "ui/CCalCtrlDlg.h"
#include "ui/CGEdit.h"
#include "ui/UiServices.h"

namespace {
// The function returns a reference, so the empty list for the case without services has to be
// static.
const std::vector<double>& ExpiryDates() {
    static const std::vector<double> none;
    ui::CUiServices* s = ui::GetUiServices();
    return s ? s->GetExpiryDates() : none;
}
}  // namespace

namespace ui {
// OLE dates count days in floating point, so an exact comparison could miss an equal date;
// anything less than half a second apart counts as the same.
bool SameDate(double a, double b) { return std::fabs(a - b) < 0.5 / 86400.0; }

// The date after (or before) `current` in the list, wrapping at the ends;
// false when `current` is not in the list.
bool StepExpiry(const std::vector<double>& dates, double current, bool forward, double& out) {
    // With the dates 10, 20 and 30, forward from 30 gives 10 and back from 10 gives 30. A list of
    // one date gives that date again. The first match counts.
    for (size_t i = 0; i < dates.size(); ++i) {
        if (!SameDate(dates[i], current)) continue;
        if (forward) {
            out = i + 1 < dates.size() ? dates[i + 1] : dates.front();
        } else {
            out = i > 0 ? dates[i - 1] : dates.back();
        }
        return true;
    }
    return false;
}

double OleFromSystemTime(const SYSTEMTIME& st) {
    double d = 0;
    // The time of day is dropped, so the result is midnight of that date.
    platform::OleDateFromParts(st.wYear, st.wMonth, st.wDay, 0, 0, 0, d);
    return d;
}
}  // namespace ui

std::string CGEdit::DateText(const SYSTEMTIME& date) {
    char day[8], year[8];
    // Day 5 of month 3 in 2024 gives "05", the text for month 3, then "2024".
    std::snprintf(day, sizeof day, date.wDay < 10 ? "0%d" : "%d", date.wDay);
    std::snprintf(year, sizeof year, "%d", date.wYear);
    return std::string(day) + runtime::MonthAbbrev(date.wMonth) + year;
}

SYSTEMTIME CGEdit::DateFromOle(double date) {
    SYSTEMTIME st{};
    platform::OleDateParts p;
    // A date that cannot be split yields an all-zero SYSTEMTIME, so callers get no separate sign
    // of failure.
    if (!platform::OleDateToParts(date, p)) return st;
    st.wYear = static_cast<WORD>(p.year);
    st.wMonth = static_cast<WORD>(p.month);
    st.wDay = static_cast<WORD>(p.day);
    // SYSTEMTIME counts weekdays from 0 for Sunday, while the parts start at 1.
    st.wDayOfWeek = static_cast<WORD>(p.dayOfWeek - 1);
    return st;
}

// Imitates the calendar's own notification and sends it to this edit, so that dates set by code
// and dates picked by the user take the same path through OnNotify. The record can live on the
// stack because the call returns only after it is handled.
void CGEdit::SendCalendarNotify(const SYSTEMTIME& date, UINT code) {
    NMSELCHANGE n{};
    n.nmhdr.hwndFrom = m_pCalendar ? m_pCalendar->m_hWnd : nullptr;
    n.nmhdr.idFrom = kPopupCalendarId;
    n.nmhdr.code = code;
    n.stSelStart = date;
    n.stSelEnd = date;
    ::SendMessage(m_hWnd, WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

void CGEdit::DestroyPopupCalendar() {
    if (!m_pCalendar) return;
    CMonthCalCtrl* cal = m_pCalendar;
    // Cleared before the window goes, because destroying it can move the focus and bring
    // OnKillFocus back here; that second call then finds nothing to delete.
    m_pCalendar = nullptr;
    if (::IsWindow(cal->m_hWnd)) cal->DestroyWindow();
    delete cal;
}

void CGEdit::OnDateKey(UINT key) {
    const auto& dates = ExpiryDates();
    // Without expiry dates no key opens the calendar. OpenPopupCalendar relies on this check when
    // it takes the first date of the list.
    if (dates.empty()) return;
    switch (key) {
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_UP:
            DestroyPopupCalendar();
            break;
        case VK_DOWN:
            if (m_bUseCalendarDlg) {
                const HWND self = m_hWnd;
                CCalCtrlDlg dlg(this);
                dlg.DoModal();
                // The keys the dialog posts here act as if typed in this edit:
                // the focus comes back to it.
                if (::IsWindow(self)) ::SetFocus(self);
            } else if (!m_pCalendar) {
                OpenPopupCalendar();
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
            // The arrows step through dates only while the calendar is open. OnKeyDown still
            // passes them to the edit afterwards, so the caret moves too.
            if (m_bDateStepping && m_pCalendar) StepDate(key == VK_RIGHT);
            break;
        default:
            break;
    }
}

void CGEdit::OpenPopupCalendar() {
    ui::CUiServices* s = ui::GetUiServices();
    HWND main = s ? s->GetMainWindow() : nullptr;
    RECT r{};
    GetWindowRect(&r);
    if (main) {
        // The calendar is handed to the main window below, and a child is positioned in its
        // parent's client coordinates.
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ::ScreenToClient(main, &tl);
        ::ScreenToClient(main, &br);
        r = RECT{tl.x, tl.y, br.x, br.y};
    }
    auto* cal = new CMonthCalCtrl;
    if (!cal->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CPoint(r.left, r.bottom), this,
                     kPopupCalendarId)) {
        delete cal;
        return;
    }
    // Set only after creation succeeded; after a failure it stays null, and the next Down tries
    // again.
    m_pCalendar = cal;
    // Not clipped by the edit; its notifications still come here.
    if (main) ::SetParent(cal->m_hWnd, main);
    RECT cr{};
    ::GetWindowRect(cal->m_hWnd, &cr);
    // If the calendar would pass the bottom of the screen it goes above the edit: a top of 700 and
    // a height of 160 put it at 540, with its lower edge on the edit's top.
    const int h = cr.bottom - cr.top, w = cr.right - cr.left;
    // Measured on the screen: the main window's client area starts below its
    // caption and bars, so its coordinates would let a calendar pass the bottom.
    if (cr.bottom > ::GetSystemMetrics(SM_CYSCREEN)) cal->MoveWindow(r.left, r.top - h, w, h);
    // Opening starts at the first expiry date, whatever the edit shows, and the MCN_SELECT below
    // writes that date into the text. StepDate continues from here.
    m_dtCurrent = ExpiryDates().front();
    m_bCurrentDate = true;
    const SYSTEMTIME st = DateFromOle(m_dtCurrent);
    cal->SetCurSel(st);
    SendCalendarNotify(st, MCN_SELECT);
}

void CGEdit::StepDate(bool forward) {
    double next = 0;
    // Nothing moves until a calendar has set the current date, or if that date is no longer in the
    // list.
    if (!m_bCurrentDate || !ui::StepExpiry(ExpiryDates(), m_dtCurrent, forward, next)) return;
    m_dtCurrent = next;
    SendCalendarNotify(DateFromOle(next), MCN_SELCHANGE);
}

BOOL CGEdit::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == MCN_SELCHANGE) {
        // A changed selection becomes an MCN_SELECT, which writes the text, and the calendar is
        // then set to the same date; this is how a step made with the arrows shows in both. With
        // stepping off the change is consumed without effect.
        if (m_bDateStepping) {
            const SYSTEMTIME date = reinterpret_cast<const NMSELCHANGE*>(lParam)->stSelStart;
            SendCalendarNotify(date, MCN_SELECT);
            if (m_pCalendar) m_pCalendar->SetCurSel(date);
        }
        return TRUE;
    }
    if (hdr && hdr->code == MCN_SELECT) {
        SetTextKeepNotify(DateText(reinterpret_cast<const NMSELCHANGE*>(lParam)->stSelStart));
        return TRUE;
    }
    // A double click only closes the calendar; the text stays as the last selection left it.
    if (hdr && hdr->code == NM_DBLCLK && m_pCalendar && ::IsWindow(m_pCalendar->m_hWnd)) {
        DestroyPopupCalendar();
        return TRUE;
    }
    return CEdit::OnNotify(wParam, lParam, result);
}
