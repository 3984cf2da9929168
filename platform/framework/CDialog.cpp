// CDialog: building the window from a template, the dialog's default
// behaviour (OK, Cancel, close, default button) and the modal loop.
#include "platform/framework/CDialog.h"

#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWinThread.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

LPCSTR DialogClass() {
    static LPCSTR name = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kDialogClass;
        ::RegisterClass(&wc);
        return kDialogClass;
    }();
    return name;
}

bool OnThisThread(HWND h) { return h && ::GetWindowThreadProcessId(h, nullptr) == ::GetCurrentThreadId(); }

// Moves a top-level dialog's window rectangle onto the screen, its top-left
// corner first when it is larger than the screen.
void KeepOnScreen(RECT& r) {
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = r.left, y = r.top;
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = sh - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    r = RECT{x, y, x + w, y + h};
}

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    if (m_hWnd && OnThisThread(m_hWnd)) DestroyWindow();
    if (m_font) ::DeleteObject(m_font);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    if (parent) m_pParentWnd = parent;
    platform::fw::DialogTemplate t;
    if (!platform::fw::FindDialogTemplate(templateId, t)) return FALSE;
    return CreateFromTemplate(t, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

BOOL CDialog::CreateIndirect(const platform::fw::DialogTemplate& t, CWnd* parent) {
    if (parent) m_pParentWnd = parent;
    return CreateFromTemplate(t, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

BOOL CDialog::CreateFromTemplate(const platform::fw::DialogTemplate& t, HWND parent, bool show) {
    platform::controls::RegisterControls();
    m_template = t;
    m_endRequested = false;
    const bool child = (t.style & WS_CHILD) != 0;
    DWORD style = t.style & ~WS_VISIBLE;
    if (!child && (style & DS_MODALFRAME) && !(style & WS_THICKFRAME)) style |= WS_DLGFRAME;
    const RECT du{t.x, t.y, t.x + t.cx, t.y + t.cy};
    RECT r = platform::fw::MapDialogUnits(t, du);
    if (!child) {
        // The template's point is the window's corner, and the frame grows
        // the window around the client area from there.
        const POINT corner{r.left, r.top};
        ::AdjustWindowRectEx(&r, style, FALSE, t.exStyle);
        const int w = r.right - r.left, h = r.bottom - r.top;
        r = RECT{corner.x, corner.y, corner.x + w, corner.y + h};
        KeepOnScreen(r);
    }
    if (!CreateEx(t.exStyle, DialogClass(), t.caption.c_str(), style, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, parent, nullptr, nullptr)) {
        return FALSE;
    }
    // Every dialog on the screen comes up in the middle of its owner, unless
    // its template gives it a place of its own.
    const bool placed = t.x != 0 || t.y != 0;
    if (!child && (m_inModal || (t.style & DS_CENTER) || !placed)) CenterWindow(m_pParentWnd);
    m_font = ::CreateFont(-((t.fontPoints * 96 + 36) / 72), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, t.fontFace.c_str());
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    for (const auto& item : t.items) {
        const RECT ir = platform::fw::MapDialogUnits(t, RECT{item.x, item.y, item.x + item.cx, item.y + item.cy});
        HWND c = ::CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                  ir.left, ir.top, ir.right - ir.left, ir.bottom - ir.top, m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), nullptr, nullptr);
        if (c) ::SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        if (c && item.className == WC_BUTTON && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) m_defId = item.id;
    }
    const bool focusFirst = SendMessage(WM_INITDIALOG, 0, 0) != 0;
    if ((show || (t.style & WS_VISIBLE)) && m_hWnd && !m_endRequested) ShowWindow(SW_SHOWNORMAL);
    // The first tab stop takes the focus once the controls can be seen.
    if (focusFirst && m_hWnd && ::IsWindowVisible(m_hWnd)) {
        if (HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE)) {
            ::SetFocus(first);
            if (::SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessage(first, EM_SETSEL, 0, -1);
        }
    }
    return m_hWnd ? TRUE : FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case DM_GETDEFID:
            return static_cast<LRESULT>(GetDefID());
        case DM_SETDEFID:
            m_defId = static_cast<UINT>(wParam);
            return TRUE;
        case WM_NEXTDLGCTL: {
            // lParam TRUE: wParam is the control; else wParam 0 = next, 1 = previous.
            if (lParam) {
                if (::IsWindow(reinterpret_cast<HWND>(wParam))) GotoDlgCtrl(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
            } else if (wParam) {
                PrevDlgCtrl();
            } else {
                NextDlgCtrl();
            }
            return 0;
        }
        case WM_SETFONT:
            OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
            return 0;
        default:
            break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;  // the exchange told the user and kept the dialog open
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() {
    // Closing is cancelling, through the command so that overrides of either see it.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
}

void CDialog::OnSetFont(CFont*) {}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd || !msg) return FALSE;
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    return ::IsDialogMessage(m_hWnd, msg);
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_endRequested = true;
    if (!m_hWnd) return;
    if (OnThisThread(m_hWnd)) {
        if (!m_inModal) ShowWindow(SW_HIDE);
    } else {
        ::PostMessage(m_hWnd, WM_NULL, 0, 0);  // wakes the dialog's loop on its own thread
    }
}

INT_PTR CDialog::DoModal() {
    platform::fw::DialogTemplate t;
    if (m_lpDialogTemplate) {
        t = *m_lpDialogTemplate;
    } else if (!platform::fw::FindDialogTemplate(m_nIDTemplate, t)) {
        return -1;
    }
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : nullptr;
    }
    if (owner && !::IsWindow(owner)) owner = nullptr;
    if (owner) owner = ::GetAncestor(owner, GA_ROOT);
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) ::EnableWindow(owner, FALSE);

    m_inModal = true;
    t.style &= ~WS_CHILD;
    t.style |= WS_POPUP;
    t.style &= ~WS_VISIBLE;
    INT_PTR result = -1;
    // A modal dialog is shown whatever its template says.
    if (CreateFromTemplate(t, owner, true)) {
        MSG msg;
        bool quit = false;
        while (!m_endRequested && m_hWnd && ::IsWindow(m_hWnd)) {
            if (!::GetMessage(&msg, nullptr, 0, 0)) {
                quit = true;
                break;
            }
            CWinThread* thread = AfxGetThread();
            const BOOL taken = thread ? thread->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg);
            if (!taken) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        result = m_endRequested ? m_result.load() : IDCANCEL;
        if (quit) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // the thread's loop still has to see it
            result = m_endRequested ? m_result.load() : -1;
        }
        if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The owner is enabled again before the dialog goes, so that it takes the activation back.
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (owner && OnThisThread(owner) && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    m_inModal = false;
    return result;
}

void CDialog::SetDefID(UINT id) { m_defId = id; }

DWORD CDialog::GetDefID() const { return MAKELONG(static_cast<WORD>(m_defId), DC_HASDEFID); }

void CDialog::NextDlgCtrl() const {
    HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (next) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
    HWND prev = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (prev) ::SetFocus(prev);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control || !control->m_hWnd) return;
    ::SetFocus(control->m_hWnd);
    if (::SendMessage(control->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessage(control->m_hWnd, EM_SETSEL, 0, -1);
}

void CDialog::MapDialogRect(LPRECT rect) const {
    if (rect) *rect = platform::fw::MapDialogUnits(m_template, *rect);
}

BOOL MapDialogRect(HWND dlg, LPRECT rect) {
    auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dlg));
    if (!d || !rect) return FALSE;
    d->MapDialogRect(rect);
    return TRUE;
}
