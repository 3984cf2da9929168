// Combo box: simple (edit over a list), drop-down (edit and a dropped list)
// and drop-down list (a field and a dropped list). The list is a ListBox: a
// child for the simple kind, otherwise a popup that drops below the field, or
// above it near the screen's bottom. The parent hears CBN_DROPDOWN before the
// list shows and CBN_CLOSEUP after it hides; a choice made with the keys or
// the mouse sends CBN_SELCHANGE.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Services.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;
constexpr UINT kTypeAheadMs = 1000;

WNDPROC g_editProc = nullptr;
LRESULT ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class ComboBox : public Control {
public:
    explicit ComboBox(HWND hwnd) : Control(hwnd) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

    // Keys that reach the combo from its edit; true when the combo used them.
    bool EditKey(UINT msg, UINT key);
    void EditLostFocus(HWND newFocus);

private:
    DWORD Kind() const { return Style() & 3; }
    bool HasEdit() const { return Kind() == CBS_SIMPLE || Kind() == CBS_DROPDOWN; }
    LRESULT List(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessage(list_, msg, wParam, lParam); }
    int Count() const { return static_cast<int>(List(LB_GETCOUNT)); }
    int Cur() const { return static_cast<int>(List(LB_GETCURSEL)); }
    int FieldHeight() const;
    RECT ButtonRect() const;
    std::string ItemText(int i) const;
    void Create();
    void FitField();
    void Layout();
    // Selects item i and shows its text; notify sends CBN_SELCHANGE.
    void Select(int i, bool notify);
    void Drop(bool show);
    void Chosen(int index);
    bool StepKey(UINT key);
    void TypeAhead(char c);
    // Text the combo puts in its edit is not the user's edit change.
    void SetEditText(const std::string& text) {
        settingEdit_ = true;
        SetWindowText(edit_, text.c_str());
        settingEdit_ = false;
    }
    bool OwnsFocus(HWND h) const { return h && (h == hwnd_ || h == edit_ || h == list_); }

    HWND edit_ = nullptr;
    HWND list_ = nullptr;
    bool dropped_ = false;
    int dropSel_ = -1;       // the selection when the list dropped
    int droppedWidth_ = 0;
    int listHeight_ = 0;     // height asked for below the field: the dropped list's
    bool focus_ = false;
    bool settingEdit_ = false;
    std::string typed_;
    DWORD typedAt_ = 0;
};

int ComboBox::FieldHeight() const {
    if (Kind() == CBS_SIMPLE) return LineHeight(Font()) + 8;
    return std::min(static_cast<int>(Client().bottom), LineHeight(Font()) + 8);
}

RECT ComboBox::ButtonRect() const {
    const RECT rc = Client();
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    return RECT{rc.right - w, 0, rc.right, FieldHeight()};
}

std::string ComboBox::ItemText(int i) const {
    const LRESULT n = List(LB_GETTEXTLEN, static_cast<WPARAM>(i));
    if (n < 0) return "";
    std::vector<char> buf(static_cast<size_t>(n) + 8, '\0');
    List(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
    return buf.data();
}

void ComboBox::Create() {
    const DWORD style = Style();
    DWORD lbStyle = LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL;
    if (style & WS_HSCROLL) lbStyle |= WS_HSCROLL;
    if (style & (WS_VSCROLL | WS_HSCROLL)) {
        // Scroll bars declared for the combo box (the usual template form)
        // are its list's: the field itself never shows one.
        SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style & ~(WS_VSCROLL | WS_HSCROLL)));
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (style & CBS_SORT) lbStyle |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED) lbStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_DISABLENOSCROLL) lbStyle |= LBS_DISABLENOSCROLL;
    if (!(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS)) lbStyle |= LBS_HASSTRINGS;
    else lbStyle &= ~LBS_HASSTRINGS;
    if (Kind() == CBS_SIMPLE) {
        list_ = CreateWindowEx(WS_EX_CLIENTEDGE, WC_COMBOLBOX, "", WS_CHILD | WS_VISIBLE | lbStyle, 0, 0, 10, 10, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(kListId)), nullptr, nullptr);
    } else {
        // A popup owned by the combo box: its notifications come back here.
        list_ = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_COMBOLBOX, "", WS_POPUP | WS_BORDER | lbStyle, 0, 0,
                               10, 10, hwnd_, nullptr, nullptr, hwnd_);
        SendMessage(list_, kLbmSetComboMode, reinterpret_cast<WPARAM>(hwnd_), 0);
    }
    if (HasEdit()) {
        DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE) es |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE) es |= ES_LOWERCASE;
        edit_ = CreateWindowEx(0, WC_EDIT, "", es, 0, 0, 10, 10, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), nullptr, nullptr);
        g_editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc)));
    }
    FitField();
    Layout();
}

// A dropping combo is only as high as its field: the height it is given beyond
// that is the dropped list's, so nothing of the combo covers what lies below.
void ComboBox::FitField() {
    if (Kind() == CBS_SIMPLE) return;
    const int field = LineHeight(Font()) + 8;
    const int h = Client().bottom;
    if (h <= field) return;
    listHeight_ = h - field;
    RECT wr{};
    GetWindowRect(hwnd_, &wr);
    SetWindowPos(hwnd_, nullptr, 0, 0, wr.right - wr.left, (wr.bottom - wr.top) - (h - field),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ComboBox::Layout() {
    const RECT rc = Client();
    const int fh = FieldHeight();
    if (edit_) {
        const int right = Kind() == CBS_SIMPLE ? rc.right : ButtonRect().left;
        MoveWindow(edit_, 2, 2, std::max(1, right - 4), std::max(1, fh - 4), TRUE);
    }
    if (list_ && Kind() == CBS_SIMPLE) MoveWindow(list_, 0, fh, rc.right, std::max(1, static_cast<int>(rc.bottom) - fh), TRUE);
}

void ComboBox::Select(int i, bool notify) {
    if (i >= Count()) i = -1;
    List(LB_SETCURSEL, static_cast<WPARAM>(i));
    if (edit_) {
        SetEditText(i >= 0 ? ItemText(i) : "");
        SendMessage(edit_, EM_SETSEL, 0, -1);
    }
    Redraw();
    if (notify) {
        // The parent knows of this choice: closing the list keeps it.
        if (dropped_) dropSel_ = i;
        Command(CBN_SELCHANGE);
    }
}

void ComboBox::Drop(bool show) {
    if (Kind() == CBS_SIMPLE || show == dropped_) return;
    const HWND self = hwnd_;  // the parent may destroy the combo when it hears of it
    if (show) {
        Command(CBN_DROPDOWN);  // before the list shows, so the parent may fill it
        if (!IsWindow(self)) return;
        RECT wr{};
        GetWindowRect(hwnd_, &wr);
        const int ih = static_cast<int>(List(LB_GETITEMHEIGHT));
        const int fit = listHeight_ > ih ? std::max(1, (listHeight_ - 2) / std::max(1, ih)) : 8;
        const int rows = std::clamp(Count(), 1, std::min(8, fit));
        const int h = rows * ih + 2;
        const int w = std::max<int>(droppedWidth_, wr.right - wr.left);
        int y = wr.top + FieldHeight();
        if (y + h > GetSystemMetrics(SM_CYSCREEN)) y = wr.top - h;  // no room below: above the field
        SetWindowPos(list_, HWND_TOPMOST, wr.left, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        dropSel_ = Cur();
        if (dropSel_ >= 0) List(LB_SETTOPINDEX, static_cast<WPARAM>(dropSel_));
        dropped_ = true;
        SetCapture(list_);
    } else {
        dropped_ = false;
        if (GetCapture() == list_) ReleaseCapture();
        ShowWindow(list_, SW_HIDE);
        Redraw();
        Command(CBN_CLOSEUP);
        return;
    }
    Redraw();
}

void ComboBox::Chosen(int index) {
    const HWND self = hwnd_;  // the parent may destroy the combo at any of these notifications
    if (index >= 0) {
        const bool changed = index != dropSel_;
        Select(index, false);
        if (changed) Command(CBN_SELCHANGE);
        if (!IsWindow(self)) return;
        Command(CBN_SELENDOK);
    } else {
        List(LB_SETCURSEL, static_cast<WPARAM>(dropSel_));
        Command(CBN_SELENDCANCEL);
    }
    if (!IsWindow(self)) return;
    Drop(false);
    if (!IsWindow(self)) return;
    if (!OwnsFocus(GetFocus())) SetFocus(edit_ ? edit_ : hwnd_);
}

bool ComboBox::StepKey(UINT key) {
    const int n = Count();
    if (n == 0) return true;
    const int cur = Cur();
    const int page = dropped_ ? 7 : 1;
    int next = cur;
    switch (key) {
        case vk::kUp: next = cur <= 0 ? 0 : cur - 1; break;
        case vk::kDown: next = cur < 0 ? 0 : std::min(n - 1, cur + 1); break;
        case vk::kPrior: next = std::max(0, cur - page); break;
        case vk::kNext: next = std::min(n - 1, std::max(0, cur) + page); break;
        case vk::kHome:
            if (edit_) return false;  // the edit moves its caret
            next = 0;
            break;
        case vk::kEnd:
            if (edit_) return false;
            next = n - 1;
            break;
        default: return false;
    }
    if (next != cur) Select(next, true);
    return true;
}

void ComboBox::TypeAhead(char c) {
    const DWORD now = GetTickCount();
    if (now - typedAt_ > kTypeAheadMs) typed_.clear();
    typedAt_ = now;
    typed_ += c;
    // A repeated first letter steps through the items that start with it.
    const bool repeat = typed_.size() > 1 && std::all_of(typed_.begin(), typed_.end(), [&](char x) { return x == typed_[0]; });
    const std::string prefix = repeat ? std::string(1, c) : typed_;
    const int start = typed_.size() == 1 || repeat ? Cur() : Cur() - 1;
    const int i = static_cast<int>(List(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(prefix.c_str())));
    if (i >= 0 && i != Cur()) Select(i, true);
}

bool ComboBox::EditKey(UINT msg, UINT key) {
    const bool alt = msg == WM_SYSKEYDOWN || Services().IsKeyDown(vk::kMenu);
    if (key == vk::kF4 || (alt && (key == vk::kDown || key == vk::kUp))) {
        if (dropped_) Chosen(Cur());
        else Drop(true);
        return true;
    }
    if (dropped_ && key == vk::kReturn) {
        Chosen(Cur());
        return true;
    }
    if (dropped_ && key == vk::kEscape) {
        Chosen(-1);
        return true;
    }
    if (msg != WM_KEYDOWN) return false;
    return StepKey(key);
}

void ComboBox::EditLostFocus(HWND newFocus) {
    if (OwnsFocus(newFocus)) return;
    const HWND self = hwnd_;
    if (dropped_) Chosen(-1);
    if (!IsWindow(self)) return;
    focus_ = false;
    Command(CBN_KILLFOCUS);
}

LRESULT ComboBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: Create(); return 0;
        case WM_DESTROY:
            if (list_ && Kind() != CBS_SIMPLE) DestroyWindow(list_);
            list_ = nullptr;
            return 0;
        case WM_SIZE:
            FitField();
            Layout();
            return 0;
        case WM_SETFONT: {
            if (edit_) SendMessage(edit_, WM_SETFONT, wParam, lParam);
            if (list_) SendMessage(list_, WM_SETFONT, wParam, lParam);
            const LRESULT r = Control::Handle(msg, wParam, lParam);
            FitField();
            Layout();
            return r;
        }
        case kCbmListChosen: Chosen(static_cast<int>(static_cast<intptr_t>(wParam))); return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            // The parent colours the combo's edit and list as the combo's own.
            if (HWND p = NotifyTarget()) return SendMessage(p, msg, wParam, lParam);
            return 0;
        case WM_MEASUREITEM:
        case WM_DRAWITEM: {
            // The list's owner-drawn items are the combo's items to its parent.
            HWND p = NotifyTarget();
            if (!p || !lParam) return FALSE;
            if (msg == WM_MEASUREITEM) {
                auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                mis->CtlType = ODT_COMBOBOX;
                mis->CtlID = static_cast<UINT>(Id());
            } else {
                auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                dis->CtlType = ODT_COMBOBOX;
                dis->CtlID = static_cast<UINT>(Id());
                dis->hwndItem = hwnd_;
            }
            return SendMessage(p, msg, static_cast<WPARAM>(Id()), lParam);
        }
        case WM_COMMAND: {
            const HWND from = reinterpret_cast<HWND>(lParam);
            const UINT code = HIWORD(wParam);
            if (from == edit_ && edit_) {
                if (settingEdit_ && (code == EN_CHANGE || code == EN_UPDATE)) return 0;
                if (code == EN_CHANGE) Command(CBN_EDITCHANGE);
                else if (code == EN_UPDATE) Command(CBN_EDITUPDATE);
                else if (code == EN_SETFOCUS && !focus_) {
                    focus_ = true;
                    Command(CBN_SETFOCUS);
                }
            } else if (from == list_ && Kind() == CBS_SIMPLE) {
                if (code == LBN_SELCHANGE) {
                    const int i = Cur();
                    if (edit_) SetEditText(i >= 0 ? ItemText(i) : "");
                    Command(CBN_SELCHANGE);
                } else if (code == LBN_DBLCLK) {
                    Command(CBN_DBLCLK);
                }
            }
            return 0;
        }
        // Items, forwarded to the list.
        case CB_ADDSTRING: return List(LB_ADDSTRING, wParam, lParam);
        case CB_INSERTSTRING: return List(LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING: {
            const LRESULT r = List(LB_DELETESTRING, wParam, lParam);
            Redraw();
            return r;
        }
        case CB_RESETCONTENT:
            List(LB_RESETCONTENT);
            if (edit_) SetEditText("");
            Redraw();
            return CB_OKAY;
        case CB_GETCOUNT: return List(LB_GETCOUNT);
        case CB_GETLBTEXT: return List(LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN: return List(LB_GETTEXTLEN, wParam, lParam);
        case CB_GETITEMDATA: return List(LB_GETITEMDATA, wParam, lParam);
        case CB_SETITEMDATA: return List(LB_SETITEMDATA, wParam, lParam);
        case CB_FINDSTRING: return List(LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT: return List(LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_SELECTSTRING: {
            const int i = static_cast<int>(List(LB_FINDSTRING, wParam, lParam));
            if (i >= 0) Select(i, false);
            return i;
        }
        case CB_SETCURSEL: {
            const int i = static_cast<int>(static_cast<intptr_t>(wParam));
            Select(i, false);
            return i >= 0 && i < Count() ? i : CB_ERR;
        }
        case CB_GETCURSEL: return List(LB_GETCURSEL);
        case CB_GETTOPINDEX: return List(LB_GETTOPINDEX);
        case CB_SETTOPINDEX: return List(LB_SETTOPINDEX, wParam);
        case CB_SETITEMHEIGHT:
            if (static_cast<intptr_t>(wParam) >= 0) List(LB_SETITEMHEIGHT, 0, lParam);
            return 0;
        case CB_GETITEMHEIGHT: return static_cast<intptr_t>(wParam) == -1 ? FieldHeight() : List(LB_GETITEMHEIGHT);
        case CB_LIMITTEXT:
            if (edit_) SendMessage(edit_, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_GETEDITSEL: return edit_ ? SendMessage(edit_, EM_GETSEL, wParam, lParam) : CB_ERR;
        case CB_SETEDITSEL:
            if (!edit_) return CB_ERR;
            SendMessage(edit_, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)))),
                        static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam))));
            return TRUE;
        case CB_SHOWDROPDOWN: Drop(wParam != 0); return TRUE;
        case CB_GETDROPPEDSTATE: return dropped_;
        case CB_GETDROPPEDCONTROLRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) return CB_ERR;
            GetWindowRect(list_ && dropped_ ? list_ : hwnd_, r);
            return TRUE;
        }
        case CB_SETDROPPEDWIDTH: droppedWidth_ = static_cast<int>(wParam); return droppedWidth_;
        case CB_GETDROPPEDWIDTH: {
            RECT wr{};
            GetWindowRect(hwnd_, &wr);
            return std::max<int>(droppedWidth_, wr.right - wr.left);
        }
        case CB_SETEXTENDEDUI:
        case CB_GETEXTENDEDUI: return 0;
        case WM_SETTEXT:
            if (edit_) return SendMessage(edit_, WM_SETTEXT, wParam, lParam);
            {
                const int i = static_cast<int>(List(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
                if (i < 0) return CB_ERR;
                Select(i, false);
                return TRUE;
            }
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            if (edit_) return SendMessage(edit_, msg, wParam, lParam);
            const int i = Cur();
            const std::string t = i >= 0 ? ItemText(i) : "";
            if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
            char* buf = reinterpret_cast<char*>(lParam);
            if (!buf || wParam == 0) return 0;
            const size_t n = std::min(t.size(), static_cast<size_t>(wParam) - 1);
            memcpy(buf, t.data(), n);
            buf[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            const auto* m = reinterpret_cast<const MSG*>(lParam);
            if (dropped_ && m && m->message == WM_KEYDOWN && (m->wParam == vk::kReturn || m->wParam == vk::kEscape))
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETFOCUS:
            if (edit_) {
                SetFocus(edit_);
                SendMessage(edit_, EM_SETSEL, 0, -1);
                return 0;
            }
            if (!focus_) {
                focus_ = true;
                Redraw();
                Command(CBN_SETFOCUS);
            }
            return 0;
        case WM_KILLFOCUS:
            if (!edit_) EditLostFocus(reinterpret_cast<HWND>(wParam));
            Redraw();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (EditKey(msg, static_cast<UINT>(wParam))) return 0;
            return msg == WM_SYSKEYDOWN ? DefWindowProc(hwnd_, msg, wParam, lParam) : 0;
        case WM_CHAR:
            if (!edit_ && static_cast<unsigned char>(wParam) >= 0x20) TypeAhead(static_cast<char>(wParam));
            return 0;
        case WM_LBUTTONDOWN: {
            const POINT p = PointOf(lParam);
            if (Kind() == CBS_SIMPLE) return 0;
            if (Kind() == CBS_DROPDOWNLIST || Contains(ButtonRect(), p)) {
                const HWND self = hwnd_;
                if (!OwnsFocus(GetFocus())) SetFocus(edit_ ? edit_ : hwnd_);
                if (!IsWindow(self)) return 0;  // the parent destroyed it on CBN_SETFOCUS
                if (dropped_) Chosen(-1);
                else Drop(true);
            }
            return 0;
        }
        case WM_MOUSEWHEEL:
            if (!dropped_) StepKey(static_cast<SHORT>(HIWORD(wParam)) > 0 ? vk::kUp : vk::kDown);
            return 0;
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

void ComboBox::Paint(HDC dc) {
    const RECT rc = Client();
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &rc, face);
    if (Kind() == CBS_SIMPLE) return;
    RECT field{0, 0, rc.right, FieldHeight()};
    HBRUSH brush = CtlColor(WM_CTLCOLOREDIT, dc);
    const COLORREF ink = Enabled() ? CDC::FromHandle(dc)->GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
    RECT inner = field;
    DrawFrame3d(dc, inner, true);
    FillRect(dc, &inner, brush);
    const RECT b = ButtonRect();
    RECT btn{b.left - 2, b.top + 2, b.right - 2, b.bottom - 2};
    DrawButtonFace(dc, btn, dropped_);
    DrawArrow(dc, btn, ArrowDir::kDown, Enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    if (Kind() != CBS_DROPDOWNLIST) return;
    RECT text{inner.left + 1, inner.top + 1, btn.left - 1, inner.bottom - 1};
    const int i = Cur();
    if (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        // The field keeps its selection look while its list is dropped.
        UINT state = ODS_COMBOBOXEDIT | (focus_ ? ODS_SELECTED | ODS_FOCUS : 0);
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(Id()), static_cast<UINT>(i), ODA_DRAWENTIRE, state, hwnd_, dc, text,
                           i >= 0 ? static_cast<ULONG_PTR>(List(LB_GETITEMDATA, static_cast<WPARAM>(i))) : 0};
        if (HWND p = NotifyTarget()) SendMessage(p, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
        return;
    }
    const bool hot = focus_;
    if (hot) FillSolid(dc, text, GetSysColor(COLOR_HIGHLIGHT));
    RECT t = text;
    t.left += 2;
    if (i >= 0)
        DrawTextIn(dc, Font(), ItemText(i), t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                   hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
    if (hot) DrawFocusRect(dc, &text);
}

LRESULT ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* combo = static_cast<ComboBox*>(ControlFromWindow(GetParent(hwnd)));
    if (combo) {
        if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && combo->EditKey(msg, static_cast<UINT>(wParam))) return 0;
        if (msg == WM_KILLFOCUS) {
            const LRESULT r = CallWindowProc(g_editProc, hwnd, msg, wParam, lParam);
            combo->EditLostFocus(reinterpret_cast<HWND>(wParam));
            return r;
        }
        if (msg == WM_GETDLGCODE)
            return CallWindowProc(g_editProc, hwnd, msg, wParam, lParam) |
                   SendMessage(GetParent(hwnd), WM_GETDLGCODE, wParam, lParam);
    }
    return CallWindowProc(g_editProc, hwnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterComboBoxClass() { return RegisterControlClass(WC_COMBOBOX, &ControlProc<ComboBox>, CS_DBLCLKS); }

}  // namespace platform::controls
