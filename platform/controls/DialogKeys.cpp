#include "platform/controls/DialogKeys.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/controls/ControlDefs.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Mnemonic.h"
#include "platform/controls/Services.h"
#include "platform/window/MessageBox.h"

namespace {

using namespace platform::controls;

std::vector<HWND> Children(HWND dlg) {
    std::vector<HWND> kids;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
    return kids;
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }
constexpr DWORD kDsControl = 0x0400;  // a dialog's style: a child dialog holding controls
bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// The dialog's direct child that holds (or is) hwnd.
HWND DirectChild(HWND dlg, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dlg) hwnd = GetParent(hwnd);
    return hwnd;
}

std::string TextOf(HWND h) {
    char buf[256] = {};
    GetWindowText(h, buf, sizeof buf);
    return buf;
}

void FocusControl(HWND h) {
    SetFocus(h);
    if (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(h, EM_SETSEL, 0, -1);
}

void PressDefault(HWND dlg, HWND focus) {
    int id = IDOK;
    const LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<uintptr_t>(def)) == DC_HASDEFID) id = LOWORD(static_cast<uintptr_t>(def));
    if (focus && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        id = GetDlgCtrlID(focus);
    HWND button = GetDlgItem(dlg, id);
    if (button && !IsWindowEnabled(button)) return;
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The dialog's controls in order, those of a shown page (a child dialog that
// holds controls, as a property sheet's pages do) in its place.
std::vector<HWND> Controls(HWND dlg) {
    std::vector<HWND> out;
    for (HWND c : Children(dlg)) {
        const bool page = (StyleOf(c) & WS_CHILD) && ((StyleOf(c) & kDsControl) ||
                                                       (GetWindowLongPtr(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT));
        if (!page) {
            out.push_back(c);
        } else if (IsWindowVisible(c)) {
            const std::vector<HWND> inner = Controls(c);
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}

bool GoToMnemonic(HWND dlg, char key) {
    key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    // Alt and a letter reach the controls of the page shown too, wherever the focus is.
    const auto kids = Controls(dlg);
    for (size_t i = 0; i < kids.size(); ++i) {
        HWND c = kids[i];
        if (!Usable(c) || Mnemonic(TextOf(c)) != key) continue;
        const LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            // A label gives the focus to the control after it.
            for (size_t j = i + 1; j < kids.size(); ++j)
                if (Usable(kids[j]) && !(SendMessage(kids[j], WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
                    FocusControl(kids[j]);
                    return true;
                }
            return true;
        }
        if (code & DLGC_BUTTON) {
            SetFocus(c);
            SendMessage(c, BM_CLICK, 0, 0);
            return true;
        }
        FocusControl(c);
        return true;
    }
    return false;
}

}  // namespace

HWND GetNextDlgTabItem(HWND dlg, HWND from, BOOL previous) {
    const auto kids = Children(dlg);
    if (kids.empty()) return nullptr;
    const int n = static_cast<int>(kids.size());
    int at = from ? static_cast<int>(std::find(kids.begin(), kids.end(), DirectChild(dlg, from)) - kids.begin()) : -1;
    if (at >= n) at = -1;
    for (int step = 1; step <= n; ++step) {
        int i = previous ? (at < 0 ? n - step : at - step) : at + step;
        i = ((i % n) + n) % n;
        HWND c = kids[static_cast<size_t>(i)];
        if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
    }
    return from;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND from, BOOL previous) {
    const auto kids = Children(dlg);
    HWND self = DirectChild(dlg, from);
    auto it = std::find(kids.begin(), kids.end(), self);
    if (it == kids.end()) return from;
    // The group: from the nearest WS_GROUP at or before the control to before the next WS_GROUP.
    auto first = it;
    while (first != kids.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
    auto last = it + 1;
    while (last != kids.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
    std::vector<HWND> group(first, last);
    const int n = static_cast<int>(group.size());
    const int at = static_cast<int>(std::find(group.begin(), group.end(), self) - group.begin());
    for (int step = 1; step < n; ++step) {
        const int i = (((previous ? at - step : at + step) % n) + n) % n;
        if (Usable(group[static_cast<size_t>(i)])) return group[static_cast<size_t>(i)];
    }
    return from;
}

BOOL IsDialogMessage(HWND dlg, LPMSG msg) {
    if (!msg || !dlg || (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd))) return FALSE;
    HWND focus = GetFocus();
    if (focus && focus != dlg && !IsChild(dlg, focus)) focus = nullptr;
    const LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    const bool shift = Services().IsKeyDown(vk::kShift);
    if (msg->message == WM_KEYDOWN && !(code & DLGC_WANTALLKEYS)) {
        switch (msg->wParam) {
            case vk::kTab:
                if (code & DLGC_WANTTAB) break;
                if (HWND next = GetNextDlgTabItem(dlg, focus, shift)) FocusControl(next);
                return TRUE;
            case vk::kLeft:
            case vk::kUp:
            case vk::kRight:
            case vk::kDown: {
                if (!focus || (code & DLGC_WANTARROWS)) break;
                const bool back = msg->wParam == vk::kLeft || msg->wParam == vk::kUp;
                HWND next = GetNextDlgGroupItem(dlg, focus, back);
                if (next && next != focus) {
                    SetFocus(next);
                    const LRESULT nc = SendMessage(next, WM_GETDLGCODE, 0, 0);
                    if ((nc & DLGC_RADIOBUTTON) &&
                        (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        SendMessage(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            case vk::kReturn:
                PressDefault(dlg, focus);
                return TRUE;
            case vk::kEscape:
                SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
                return TRUE;
            default: break;
        }
    }
    if (msg->message == WM_SYSCHAR || (msg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))) {
        const char key = static_cast<char>(msg->wParam);
        if (std::isalnum(static_cast<unsigned char>(key)) && GoToMnemonic(dlg, key)) return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
