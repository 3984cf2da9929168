// Message boxes as modal dialogs built from a template made for each box.
#include "platform/framework/MessageBoxWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/ControlDefs.h"
#include "platform/framework/CDialog.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"

namespace platform::fw {

namespace {

struct ButtonSet {
    std::vector<int> ids;
    int cancelId;  // what Esc and closing answer; 0 = they do nothing
};

ButtonSet ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, IDCANCEL}, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, 0};
        case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, IDCANCEL};
        case MB_YESNO: return {{IDYES, IDNO}, 0};
        case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL}, IDCANCEL};
        default: return {{IDOK}, IDOK};
    }
}

const char* LabelOf(int id) {
    switch (id) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "&Abort";
        case IDRETRY: return "&Retry";
        case IDIGNORE: return "&Ignore";
        case IDYES: return "&Yes";
        case IDNO: return "&No";
        case IDHELP: return "Help";
        default: return "";
    }
}

// The mark drawn beside the text for each icon kind.
const char* MarkOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: return "X";
        case MB_ICONQUESTION: return "?";
        case MB_ICONEXCLAMATION: return "!";
        case MB_ICONASTERISK: return "i";
        default: return nullptr;
    }
}

constexpr UINT kMarkId = 0xFFFF;

// The icon beside the text, drawn as the usual marks of message boxes: a red
// disc with a white cross (stop), a blue disc with a white "?" (question) or
// "i" (information), a yellow triangle with a black "!" (warning).
void DrawMark(HDC dc, RECT r, UINT type) {
    const UINT kind = type & MB_ICONMASK;
    const char* mark = MarkOf(type);
    if (!mark) return;
    const int side = std::min(r.right - r.left, r.bottom - r.top);
    const RECT box{r.left, r.top, r.left + side, r.top + side};
    const bool warning = kind == MB_ICONEXCLAMATION;
    const COLORREF fill = kind == MB_ICONHAND ? RGB(204, 32, 32) : warning ? RGB(250, 204, 0) : RGB(32, 96, 208);
    const COLORREF edge = kind == MB_ICONHAND ? RGB(128, 0, 0) : warning ? RGB(96, 72, 0) : RGB(0, 48, 128);
    const COLORREF ink = warning ? RGB(0, 0, 0) : RGB(255, 255, 255);
    HBRUSH brush = ::CreateSolidBrush(fill);
    HPEN pen = ::CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    if (warning) {
        const POINT corners[3] = {{(box.left + box.right) / 2, box.top}, {box.right - 1, box.bottom - 1},
                                  {box.left, box.bottom - 1}};
        ::Polygon(dc, corners, 3);
    } else {
        ::Ellipse(dc, box.left, box.top, box.right, box.bottom);
    }
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
    if (kind == MB_ICONHAND) {  // the cross, in two broad strokes
        HPEN cross = ::CreatePen(PS_SOLID, std::max(2, side / 8), ink);
        HGDIOBJ old = ::SelectObject(dc, cross);
        const int in = side * 3 / 10;
        ::MoveToEx(dc, box.left + in, box.top + in, nullptr);
        ::LineTo(dc, box.right - in, box.bottom - in);
        ::MoveToEx(dc, box.right - in, box.top + in, nullptr);
        ::LineTo(dc, box.left + in, box.bottom - in);
        ::SelectObject(dc, old);
        ::DeleteObject(cross);
        return;
    }
    // The mark's letter, bold, a little more than half the icon high.
    HFONT font = ::CreateFont(-(side * 5 / 8), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans");
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ink);
    RECT text = box;
    if (warning) text.top += side / 6;  // the triangle's body lies low
    ::DrawText(dc, mark, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
}

// The text's extent in dialog units with the box's font, its lines broken at
// blanks to fit `maxWidth` dialog units (as the text static breaks them).
SIZE TextExtent(const DialogTemplate& t, const std::string& text, int maxWidth) {
    const SIZE base = DialogBaseUnits(t.fontFace, t.fontPoints);
    SIZE extent{maxWidth, 9};
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc || base.cx <= 0 || base.cy <= 0) {
        if (dc) ::DeleteDC(dc);
        return extent;
    }
    HFONT font = ::CreateFont(-((t.fontPoints * 96 + 36) / 72), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, t.fontFace.c_str());
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    RECT r{0, 0, maxWidth * base.cx / 4, 0};
    if (::DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX) > 0) {
        extent.cx = std::min(maxWidth, static_cast<int>((r.right * 4 + base.cx - 1) / base.cx));
        extent.cy = static_cast<int>((r.bottom * 8 + base.cy - 1) / base.cy);
    }
    if (old) ::SelectObject(dc, old);
    if (font) ::DeleteObject(font);
    ::DeleteDC(dc);
    return extent;
}

thread_local std::vector<HWND> t_boxes;

class CMessageBoxDlg : public CDialog {
public:
    CMessageBoxDlg(CWnd* owner, int cancelId, UINT type) : cancelId_(cancelId), type_(type) { m_pParentWnd = owner; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DRAWITEM && wParam == kMarkId && lParam) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            DrawMark(item->hDC, item->rcItem, type_);
            return TRUE;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

    BOOL OnInitDialog() override {
        t_boxes.push_back(m_hWnd);
        // The default button has the focus once the box is up.
        const HWND def = ::GetDlgItem(m_hWnd, LOWORD(GetDefID()));
        PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(def), TRUE);
        return FALSE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        const int id = LOWORD(wParam);
        if (id == IDCANCEL && !::GetDlgItem(m_hWnd, IDCANCEL)) {
            if (cancelId_) EndDialog(cancelId_);  // Esc or closing on a box without Cancel
            return TRUE;
        }
        if (::GetDlgItem(m_hWnd, id)) EndDialog(id);
        return TRUE;
    }
    BOOL DestroyWindow() override {
        auto it = std::find(t_boxes.begin(), t_boxes.end(), m_hWnd);
        if (it != t_boxes.end()) t_boxes.erase(it);
        return CDialog::DestroyWindow();
    }

private:
    int cancelId_;
    UINT type_;
};

}  // namespace

int DialogMessageBoxPresenter::Present(const MessageBoxRequest& request) {
    const ButtonSet set = ButtonsOf(request.type);
    DialogTemplate t;
    // A long text is broken into lines no wider than this, and the box grows
    // to hold them all.
    constexpr int kWidestText = 300;
    const SIZE extent = TextExtent(t, request.text, kWidestText);
    const char* mark = MarkOf(request.type);
    const int textX = mark ? 34 : 10;
    const int textW = std::max(static_cast<int>(extent.cx) + 4, 60);
    const int textH = std::max(static_cast<int>(extent.cy), 9);
    const int buttonsW = static_cast<int>(set.ids.size()) * 56 - 6;
    const int width = std::max(textX + textW + 10, buttonsW + 20);
    const int buttonsY = std::max(textH, 20) + 20;

    t.caption = request.caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = width;
    t.cy = buttonsY + 14 + 8;
    if (mark) t.items.push_back({kMarkId, WC_STATIC, mark, WS_VISIBLE | SS_OWNERDRAW, 0, 10, 10, 20, 20});
    // The text is the caller's own: an '&' in it is shown, not a mnemonic.
    t.items.push_back({0xFFFE, WC_STATIC, request.text, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, textX, 12, textW, textH});
    const UINT defIndex = (request.type & MB_DEFMASK) >> 8;
    int x = (width - buttonsW) / 2;
    for (size_t i = 0; i < set.ids.size(); ++i) {
        const bool isDefault = i == (defIndex < set.ids.size() ? defIndex : 0);
        DWORD style = WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (i == 0) style |= WS_GROUP;
        t.items.push_back({static_cast<UINT>(set.ids[i]), WC_BUTTON, LabelOf(set.ids[i]), style, 0, x, buttonsY, 50, 14});
        x += 56;
    }

    CWnd* owner = request.owner ? CWnd::FromHandle(request.owner) : nullptr;
    CMessageBoxDlg dlg(owner, set.cancelId, request.type);
    dlg.m_lpDialogTemplate = &t;
    const UINT defId = static_cast<UINT>(set.ids[defIndex < set.ids.size() ? defIndex : 0]);
    dlg.SetDefID(defId);
    const INT_PTR r = dlg.DoModal();
    return r > 0 ? static_cast<int>(r) : MessageBoxService::DefaultAnswer(request.type);
}

void InstallMessageBoxWindow(bool on) {
    static DialogMessageBoxPresenter presenter;
    MessageBoxService::Instance().SetPresenter(on ? &presenter : nullptr);
}

HWND ActiveMessageBox() { return t_boxes.empty() ? nullptr : t_boxes.back(); }

}  // namespace platform::fw
