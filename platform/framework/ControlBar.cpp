// Control bars and the toolbar: layout sizes, idle updates, drawing and clicks.
#include "platform/framework/ControlBar.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
std::mutex g_stripMutex;
std::map<UINT, std::vector<UINT>>& Strips() {
    static auto* m = new std::map<UINT, std::vector<UINT>>;
    return *m;
}
constexpr int kSeparator = 8;
constexpr int kPlainButtonWidth = 23;  // a button without text
constexpr int kTextMargin = 6;         // beside a button's text, each side

// Updates one toolbar button.
class CToolCmdUI : public CCmdUI {
public:
    CToolBar::Button* button = nullptr;
    bool changed = false;
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        changed |= button->enabled != (on != FALSE);
        button->enabled = on != FALSE;
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        changed |= button->checked != (check != 0);
        button->checked = check != 0;
    }
};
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

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, CRect, UINT id) {
    m_dwStyle = style & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC);
    if (!(m_dwStyle & CBRS_ALIGN_ANY)) m_dwStyle |= CBRS_ALIGN_TOP;
    const DWORD ws = (style & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), nullptr, ws, CRect(0, 0, 0, 0), parent, id)) return FALSE;
    m_nThickness = m_sizeButton.cy + 4;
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
    m_buttons.clear();
    for (int i = 0; i < count; ++i) m_buttons.push_back(Button{ids ? ids[i] : 0, true, false, {}});
    if (m_hWnd) Invalidate();
    return TRUE;
}

UINT CToolBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

int CToolBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<size_t>(i)].id == id && id != 0) return i;
    return -1;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
    int x = 2;
    for (int i = 0; i < GetCount() && i <= index; ++i) {
        const int w = m_buttons[static_cast<size_t>(i)].id ? m_sizeButton.cx : kSeparator;
        if (i == index) {
            *rect = CRect(x, 2, x + w, 2 + m_sizeButton.cy);
            return;
        }
        x += w;
    }
    *rect = CRect();
}

BOOL CToolBar::IsButtonEnabled(UINT id) const {
    const int i = CommandToIndex(id);
    return i >= 0 && m_buttons[static_cast<size_t>(i)].enabled ? TRUE : FALSE;
}

BOOL CToolBar::IsButtonChecked(UINT id) const {
    const int i = CommandToIndex(id);
    return i >= 0 && m_buttons[static_cast<size_t>(i)].checked ? TRUE : FALSE;
}

void CToolBar::SetButtonText(int index, LPCSTR text) {
    if (index < 0 || index >= GetCount()) return;
    m_buttons[static_cast<size_t>(index)].text = text ? text : "";
    // Buttons share one width: widened to the longest text, never narrower
    // than a plain button.
    HDC dc = ::CreateCompatibleDC(nullptr);  // with the font the buttons are painted in
    int widest = 0;
    for (const Button& b : m_buttons) {
        if (!b.id || b.text.empty()) continue;
        SIZE s{};
        ::GetTextExtentPoint32(dc, b.text.c_str(), static_cast<int>(b.text.size()), &s);
        widest = std::max<int>(widest, s.cx);
    }
    ::DeleteDC(dc);
    const int width = std::max(kPlainButtonWidth, widest + 2 * kTextMargin);
    if (width != m_sizeButton.cx) {
        m_sizeButton.cx = width;
        if (CFrameWnd* frame = m_pDockSite ? m_pDockSite : dynamic_cast<CFrameWnd*>(GetParent()))
            frame->RecalcLayout();
    }
    if (m_hWnd) Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    int length = 4;
    for (const Button& b : m_buttons) length += b.id ? m_sizeButton.cx : kSeparator;
    if (stretch && !IsFloating()) {
        const CSize full = CControlBar::CalcFixedLayout(stretch, horz);
        return horz ? CSize(full.cx, m_nThickness) : CSize(m_nThickness, full.cy);
    }
    return horz ? CSize(length, m_nThickness) : CSize(m_nThickness, length);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    bool changed = false;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (!m_buttons[i].id) continue;
        CToolCmdUI ui;
        ui.button = &m_buttons[i];
        ui.m_nID = m_buttons[i].id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
        changed |= ui.changed;
    }
    if (changed && m_hWnd) Invalidate();
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, void*) const {
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (m_buttons[static_cast<size_t>(i)].id && r.PtInRect(point)) return m_buttons[static_cast<size_t>(i)].id;
    }
    return -1;
}

void CToolBar::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!dc) {
        ::EndPaint(m_hWnd, &ps);
        return;
    }
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)));
    ::SetBkMode(dc, 1);  // transparent
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        CRect r;
        GetItemRect(i, &r);
        if (!b.id) {
            RECT line{r.left + kSeparator / 2 - 1, r.top + 2, r.left + kSeparator / 2 + 1, r.bottom - 2};
            ::DrawEdge(dc, &line, 0x0002 /* sunken outer */, 0x0001 | 0x0004 /* left, right */);
            continue;
        }
        RECT face = r;
        if (b.checked || m_pressed == i) ::DrawEdge(dc, &face, 0x000A /* sunken */, 0x000F);
        else ::DrawEdge(dc, &face, 0x0004 /* raised inner */, 0x000F);
        ::SetTextColor(dc, ::GetSysColor(b.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        const std::string label = b.text.empty() ? std::to_string(i + 1) : b.text;
        RECT tr = r;
        ::DrawText(dc, label.c_str(), static_cast<int>(label.size()), &tr, 0x0001 | 0x0004 | 0x0020);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CToolBar::OnLButtonDown(UINT, CPoint pt) {
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.id && b.enabled && r.PtInRect(pt)) {
            m_pressed = i;
            SetCapture();
            Invalidate();
            return;
        }
    }
}

void CToolBar::OnLButtonUp(UINT, CPoint pt) {
    if (m_pressed < 0) return;
    const int i = m_pressed;
    m_pressed = -1;
    ::ReleaseCapture();
    Invalidate();
    CRect r;
    GetItemRect(i, &r);
    const Button& b = m_buttons[static_cast<size_t>(i)];
    // A click is a command to the frame, as a menu item is.
    if (r.PtInRect(pt) && b.enabled && m_pDockSite) m_pDockSite->PostMessage(WM_COMMAND, b.id, 0);
}
