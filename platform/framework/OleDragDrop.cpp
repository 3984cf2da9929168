// The drag loop, data objects over the source's blocks and the registry of
// drop targets by window.
#include "platform/framework/OleDragDrop.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/display/Input.h"

namespace {

constexpr WPARAM kEscapeKey = 0x1B;

std::mutex g_targetMutex;
std::unordered_map<HWND, COleDropTarget*>& Targets() {
    static auto* m = new std::unordered_map<HWND, COleDropTarget*>;
    return *m;
}

bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

}  // namespace

BOOL AfxOleInit() { return TRUE; }
HRESULT OleInitialize(void*) { return S_OK; }
void OleUninitialize() {}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const {
    return items_ && items_->count(format) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const {
    if (!items_) return nullptr;
    auto it = items_->find(format);
    if (it == items_->end()) return nullptr;
    const size_t n = ::GlobalSize(it->second);
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, n);
    if (!copy) return nullptr;
    void* from = ::GlobalLock(it->second);
    void* to = ::GlobalLock(copy);
    if (from && to && n) std::memcpy(to, from, n);
    ::GlobalUnlock(copy);
    ::GlobalUnlock(it->second);
    return copy;
}

SCODE COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    if (escapePressed) return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

COleDataSource::~COleDataSource() { Empty(); }

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block) {
    auto it = items_.find(format);
    if (it != items_.end()) ::GlobalFree(it->second);
    items_[format] = block;
}

void COleDataSource::Empty() {
    for (auto& [format, block] : items_) ::GlobalFree(block);
    items_.clear();
}

void COleDataSource::SetClipboard() {
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        for (auto& [format, block] : items_) ::SetClipboardData(format, block);
        items_.clear();  // the clipboard owns the blocks now
        ::CloseClipboard();
    }
    delete this;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowedEffects, LPCRECT, COleDropSource* dropSource) {
    COleDropSource fallback;
    COleDropSource* source = dropSource ? dropSource : &fallback;
    COleDataObject data;
    data.Attach(&items_);
    COleDropTarget* current = nullptr;
    HWND currentWnd = nullptr;
    DROPEFFECT effect = DROPEFFECT_NONE;
    DWORD keyState = MK_LBUTTON;
    POINT screen{0, 0};
    auto clientPoint = [&](HWND h) {
        POINT p = screen;
        ::ScreenToClient(h, &p);
        return CPoint(p);
    };
    auto leave = [&] {
        if (current && ::IsWindow(currentWnd)) current->OnDragLeave(CWnd::FromHandle(currentWnd));
        current = nullptr;
        currentWnd = nullptr;
    };
    for (;;) {
        MSG msg;
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            leave();
            return DROPEFFECT_NONE;
        }
        bool escape = false;
        const bool mouse = IsMouseMessage(msg.message) && msg.message != WM_MOUSEWHEEL;
        if (mouse) {
            screen = POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            ::ClientToScreen(msg.hwnd, &screen);
            keyState = static_cast<DWORD>(LOWORD(msg.wParam));
            if (msg.message == WM_LBUTTONUP) keyState &= ~static_cast<DWORD>(MK_LBUTTON);
        } else if (msg.message == WM_KEYDOWN && msg.wParam == kEscapeKey) {
            escape = true;
        } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            continue;  // the keyboard belongs to the drag while it lasts
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
            continue;
        }
        const SCODE sc = source->QueryContinueDrag(escape ? TRUE : FALSE, keyState);
        if (sc == DRAGDROP_S_CANCEL) {
            leave();
            return DROPEFFECT_NONE;
        }
        if (mouse) {
            HWND under = ::WindowFromPoint(screen);
            COleDropTarget* target = COleDropTarget::FromWindow(under);
            HWND targetWnd = target && target->GetWindow() ? target->GetWindow()->m_hWnd : nullptr;
            if (target != current) {
                leave();
                current = target;
                currentWnd = targetWnd;
                effect = current ? current->OnDragEnter(CWnd::FromHandle(currentWnd), &data, keyState,
                                                        clientPoint(currentWnd)) & allowedEffects
                                 : DROPEFFECT_NONE;
            } else if (current) {
                effect = current->OnDragOver(CWnd::FromHandle(currentWnd), &data, keyState, clientPoint(currentWnd)) &
                         allowedEffects;
            } else {
                effect = DROPEFFECT_NONE;
            }
            source->GiveFeedback(effect);
        }
        if (sc == DRAGDROP_S_DROP) {
            if (current && effect != DROPEFFECT_NONE) {
                COleDropTarget* t = current;
                HWND w = currentWnd;
                current = nullptr;
                if (!t->OnDrop(CWnd::FromHandle(w), &data, effect, clientPoint(w))) effect = DROPEFFECT_NONE;
                return effect;
            }
            leave();
            return DROPEFFECT_NONE;
        }
    }
}

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd) {
    if (!wnd || !wnd->m_hWnd) return FALSE;
    Revoke();
    std::lock_guard<std::mutex> lock(g_targetMutex);
    if (Targets().count(wnd->m_hWnd)) return FALSE;  // one target per window
    Targets()[wnd->m_hWnd] = this;
    m_pWnd = wnd;
    return TRUE;
}

void COleDropTarget::Revoke() {
    std::lock_guard<std::mutex> lock(g_targetMutex);
    for (auto it = Targets().begin(); it != Targets().end();) {
        it = it->second == this ? Targets().erase(it) : std::next(it);
    }
    m_pWnd = nullptr;
}

COleDropTarget* COleDropTarget::FromWindow(HWND hwnd) {
    for (HWND h = hwnd; h; h = ::GetParent(h)) {
        {
            std::lock_guard<std::mutex> lock(g_targetMutex);
            auto it = Targets().find(h);
            if (it != Targets().end()) return ::IsWindow(h) ? it->second : nullptr;
        }
        if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) break;  // not past the top-level window
    }
    return nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    return OnDragOver(wnd, data, keyState, point);
}
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
