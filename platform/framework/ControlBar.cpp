// Control bars and the toolbar: layout sizes, idle updates, drawing and clicks.
#include "platform/framework/ControlBar.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/controls/BarDefs.h"
#include "platform/display/Display.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"
#include "platform/sys/StringTable.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
std::mutex g_stripMutex;
std::map<UINT, std::vector<UINT>>& Strips() {
    static auto* m = new std::map<UINT, std::vector<UINT>>;
    return *m;
}
}  // namespace

namespace platform::fw {
void RegisterToolBarResource(UINT id, std::vector<UINT> buttons) {
    std::lock_guard<std::mutex> lock(g_stripMutex);
    Strips()[id] = std::move(buttons);
}
}  // namespace platform::fw

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
    if (m_pDockSite && ::IsWindow(m_pDockSite->m_hWnd)) m_pDockSite->RemoveControlBar(this);
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL horz) {
    CRect frame;
    if (m_pDockSite && m_pDockSite->m_hWnd) m_pDockSite->GetClientRect(&frame);
    return horz ? CSize(frame.Width(), m_nThickness) : CSize(m_nThickness, frame.Height());
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CControlBar::EnableDocking(DWORD style) { m_dwDockStyle = style & CBRS_ALIGN_ANY; }

BOOL CControlBar::IsVisible() const { return (GetStyle() & WS_VISIBLE) ? TRUE : FALSE; }

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (m_pDockSite && IsVisible()) OnUpdateCmdUI(m_pDockSite, static_cast<BOOL>(wParam));
    return 0;
}

void CControlBar::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect r;
    GetClientRect(&r);
    if (dc) ::FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)));
    ::EndPaint(m_hWnd, &ps);
}

// --- Toolbar --------------------------------------------------------------------

namespace {
constexpr int kGripperIndent = 8;  // room at the bar's start for the gripper

// A button's tip: its command's string (the control shows the part after the line break).
std::string CommandTip(UINT command) {
    const char* text = platform::StringText(command);
    return text ? text : "";
}

// Updates one toolbar button through the control's messages, only on a change.
class CToolCmdUI : public CCmdUI {
public:
    CToolBar* bar = nullptr;
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        if ((bar->SendMessage(TB_ISBUTTONENABLED, m_nID) != 0) != (on != FALSE))
            bar->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(on ? 1 : 0, 0));
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        if ((bar->SendMessage(TB_ISBUTTONCHECKED, m_nID) != 0) != (check != 0))
            bar->SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(check ? 1 : 0, 0));
    }
};
}  // namespace

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id) {
    platform::controls::RegisterToolbarClass();
    m_dwStyle = style & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC);
    if (!(m_dwStyle & CBRS_ALIGN_ANY)) m_dwStyle |= CBRS_ALIGN_TOP;
    // The frame lays the bar out: the control neither sizes nor places itself.
    DWORD ws = (style & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD | WS_CLIPSIBLINGS | (ctrlStyle & 0xFFFFu) |
               CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (style & CBRS_TOOLTIPS) {
        ws |= TBSTYLE_TOOLTIPS;
        platform::controls::SetToolbarTipSource(&CommandTip);
    }
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAME, nullptr, ws, CRect(0, 0, 0, 0), parent, id)) return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    // Clicks and notifications go to the frame, also while the bar floats in its own window.
    if (parent) SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(parent->m_hWnd));
    if (m_dwStyle & CBRS_GRIPPER) SendMessage(TB_SETINDENT, kGripperIndent);
    m_nThickness = HIWORD(SendMessage(TB_GETBUTTONSIZE)) + 4;
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) frame->AddControlBar(this);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
    std::vector<UINT> ids;
    {
        std::lock_guard<std::mutex> lock(g_stripMutex);
        auto it = Strips().find(id);
        if (it == Strips().end()) return FALSE;
        ids = it->second;
    }
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    if (!m_hWnd) return FALSE;
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        if (!SendMessage(TB_DELETEBUTTON, 0)) break;
    std::vector<TBBUTTON> buttons(static_cast<size_t>(std::max(count, 0)));
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b.idCommand = ids ? static_cast<int>(ids[i]) : 0;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = b.idCommand ? BTNS_BUTTON : BTNS_SEP;
        b.iBitmap = b.idCommand ? image++ : 0;
    }
    SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    if (m_pDockSite) m_pDockSite->RecalcLayout();
    return TRUE;
}

BOOL CToolBar::SetBitmap(HBITMAP strip) {
    if (!m_hWnd || !strip) return FALSE;
    TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    BITMAP info{};
    ::GetObject(strip, sizeof info, &info);
    return SendMessage(TB_ADDBITMAP, info.bmHeight > 0 ? static_cast<WPARAM>(info.bmWidth / info.bmHeight) : 0,
                       reinterpret_cast<LPARAM>(&ab)) >= 0
               ? TRUE
               : FALSE;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    if (!m_hWnd) return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(static_cast<WORD>(image.cx), static_cast<WORD>(image.cy)));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(static_cast<WORD>(button.cx), static_cast<WORD>(button.cy)));
    m_nThickness = button.cy + 4;
    if (m_pDockSite) m_pDockSite->RecalcLayout();
}

int CToolBar::GetCount() const {
    return m_hWnd ? static_cast<int>(const_cast<CToolBar*>(this)->SendMessage(TB_BUTTONCOUNT)) : 0;
}

UINT CToolBar::GetItemID(int index) const {
    TBBUTTON b{};
    if (!m_hWnd || !const_cast<CToolBar*>(this)->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index),
                                                             reinterpret_cast<LPARAM>(&b)))
        return 0;
    return (b.fsStyle & BTNS_SEP) ? 0 : static_cast<UINT>(b.idCommand);
}

int CToolBar::CommandToIndex(UINT id) const {
    if (!m_hWnd || id == 0) return -1;
    return static_cast<int>(const_cast<CToolBar*>(this)->SendMessage(TB_COMMANDTOINDEX, id));
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
    *rect = CRect();
    if (m_hWnd)
        const_cast<CToolBar*>(this)->SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index),
                                                 reinterpret_cast<LPARAM>(rect));
}

BOOL CToolBar::IsButtonEnabled(UINT id) const {
    return m_hWnd && const_cast<CToolBar*>(this)->SendMessage(TB_ISBUTTONENABLED, id) ? TRUE : FALSE;
}

BOOL CToolBar::IsButtonChecked(UINT id) const {
    return m_hWnd && const_cast<CToolBar*>(this)->SendMessage(TB_ISBUTTONCHECKED, id) ? TRUE : FALSE;
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    if (m_hWnd) m_nThickness = HIWORD(SendMessage(TB_GETBUTTONSIZE)) + 4;
    SIZE max{};
    if (m_hWnd) SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
    const int length = max.cx + 4;
    if (stretch && !IsFloating()) {
        const CSize full = CControlBar::CalcFixedLayout(stretch, horz);
        return horz ? CSize(full.cx, m_nThickness) : CSize(m_nThickness, full.cy);
    }
    return horz ? CSize(length, m_nThickness) : CSize(m_nThickness, length);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    const int n = GetCount();
    for (int i = 0; i < n; ++i) {
        TBBUTTON b{};
        if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) continue;
        if ((b.fsStyle & BTNS_SEP) || b.idCommand == 0) continue;
        CToolCmdUI ui;
        ui.bar = this;
        ui.m_nID = static_cast<UINT>(b.idCommand);
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
    switch (message) {
        case TB_HIDEBUTTON: case TB_SETSTATE: case TB_SETBUTTONINFO: case TB_ADDBUTTONS: case TB_INSERTBUTTON:
        case TB_DELETEBUTTON: case TB_SETBUTTONSIZE: case TB_SETBITMAPSIZE:
            FitFloatingWindow();
            break;
        default: break;
    }
    return result;
}

void CToolBar::FitFloatingWindow() {
    if (!m_pFloatWnd || !m_pFloatWnd->m_hWnd || !m_hWnd) return;
    const CSize s = CalcFixedLayout(FALSE, (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0);
    CRect client;
    m_pFloatWnd->GetClientRect(&client);
    if (client.Size() == s) return;
    RECT outer{0, 0, s.cx, s.cy};
    ::AdjustWindowRectEx(&outer, m_pFloatWnd->GetStyle(), FALSE, m_pFloatWnd->GetExStyle());
    m_pFloatWnd->SetWindowPos(nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveWindow(0, 0, s.cx, s.cy);
}

void CToolBar::OnPaint() {
    Default();  // the control paints its buttons
    if (!(m_dwStyle & CBRS_GRIPPER) || IsFloating()) return;
    // The gripper: two raised lines across the bar at its start.
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    CRect r;
    GetClientRect(&r);
    for (int x : {2, 5}) {
        RECT line{x, r.top + 3, x + 3, r.bottom - 3};
        ::DrawEdge(dc, &line, 0x0004 /* raised inner */, 0x000F);
    }
    ::ReleaseDC(m_hWnd, dc);
}
