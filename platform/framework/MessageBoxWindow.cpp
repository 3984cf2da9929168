// Message boxes as modal dialogs built from a template made for each box.
#include "platform/framework/MessageBoxWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/ControlDefs.h"
#include "platform/framework/CDialog.h"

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

thread_local std::vector<HWND> t_boxes;

class CMessageBoxDlg : public CDialog {
public:
    CMessageBoxDlg(CWnd* owner, int cancelId) : cancelId_(cancelId) { m_pParentWnd = owner; }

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
};

}  // namespace

int DialogMessageBoxPresenter::Present(const MessageBoxRequest& request) {
    const ButtonSet set = ButtonsOf(request.type);
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = request.text.find('\n', start);
        lines.push_back(request.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    size_t longest = 0;
    for (const auto& l : lines) longest = std::max(longest, l.size());
    const char* mark = MarkOf(request.type);
    const int textX = mark ? 34 : 10;
    const int textW = std::clamp(static_cast<int>(longest) * 4 + 8, 60, 400);
    const int textH = static_cast<int>(lines.size()) * 9;
    const int buttonsW = static_cast<int>(set.ids.size()) * 56 - 6;
    const int width = std::max(textX + textW + 10, buttonsW + 20);
    const int buttonsY = std::max(textH, 20) + 20;

    DialogTemplate t;
    t.caption = request.caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = width;
    t.cy = buttonsY + 14 + 8;
    if (mark) t.items.push_back({0xFFFF, WC_STATIC, mark, WS_VISIBLE | SS_CENTER | WS_BORDER, 0, 10, 10, 16, 16});
    t.items.push_back({0xFFFE, WC_STATIC, request.text, WS_VISIBLE | SS_LEFT, 0, textX, 12, textW, textH});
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
    CMessageBoxDlg dlg(owner, set.cancelId);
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
