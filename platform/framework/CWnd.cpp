// CWnd: binding objects to handles, message routing and the window wrappers.
#include "platform/framework/CWnd.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/framework/CWinApp.h"
#include "platform/framework/CWinThread.h"
#include "platform/framework/WindowThreadCall.h"

// Binds C++ objects to window handles and carries messages from the window procedure to the
// objects' handlers. CreateEx (through AfxBindOnCreate) or SubclassWindow stores the object on the
// handle and puts AfxWndProc in charge. AfxWndProc finds the object, records the message per
// thread and calls WindowProc, which tries OnWndMsg and falls back to DefWindowProc; Default()
// replays the recorded message. The binding ends on WM_NCDESTROY, where the object is detached
// before PostNcDestroy, since it may delete itself there. Much of the rest forwards to the global
// window calls on m_hWnd.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// The message being handled on this thread, for Default().
struct CurrentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
// AfxWndProc saves and restores this around a dispatch, so a message sent from inside a handler
// does not change what Default() passes on for the outer one.
thread_local CurrentMessage t_current;

// Temporary objects for handles with no bound object, per thread.
struct TempMap {
    // Owns its objects: FromHandle allocates them and Clear deletes them, at the latest when the
    // thread ends.
    std::unordered_map<HWND, CWnd*> map;
    ~TempMap() { Clear(); }
    void Clear() {
        for (auto& [h, w] : map) {
            // Without a handle ~CWnd returns at once, so dropping a wrapper leaves the real window
            // alone.
            w->m_hWnd = nullptr;
            delete w;
        }
        map.clear();
    }
};
thread_local TempMap t_temps;

// An invalid handle yields thread id 0, which matches no running thread, so the answer is false.
bool OwnedByThisThread(HWND hwnd) { return ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId(); }

}  // namespace

// Creation hook; context is the CWnd whose CreateEx is running. It does the work of Attach and
// SubclassWindow in one step, on a window that is still being created.
void AfxBindOnCreate(HWND hwnd, void* context) {
    auto* wnd = static_cast<CWnd*>(context);
    wnd->m_hWnd = hwnd;
    platform::SetWindowObject(hwnd, wnd);
    const auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // For a class registered with AfxWndProc the old procedure is AfxWndProc itself. Storing that
    // would make DefWindowProc call back into AfxWndProc without end, so m_pfnSuper stays null and
    // the system default is used.
    if (old != &AfxWndProc) wnd->m_pfnSuper = old;
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* wnd = static_cast<CWnd*>(platform::GetWindowObject(hwnd));
    if (!wnd) return ::DefWindowProc(hwnd, message, wParam, lParam);
    // Ahead of the class's own procedure: a subclass that takes every message
    // must not swallow work another thread waits on.
    if (message == WM_AFX_CALL_ON_WINDOW_THREAD) {
        // lParam points at the sender's function object, which is called in place and must stay
        // alive until this returns. The answer tells the sender whether the work ran: 1 if so, 0
        // for a null or empty function.
        const auto* work = reinterpret_cast<const std::function<void(CWnd&)>*>(lParam);
        if (work == nullptr || !*work) return 0;
        (*work)(*wnd);
        return 1;
    }
    const CurrentMessage saved = t_current;
    t_current = CurrentMessage{hwnd, message, wParam, lParam};
    // The object may delete itself in PostNcDestroy during this call, so wnd is not used
    // afterwards; the code below asks the handle again instead.
    const LRESULT r = wnd->WindowProc(message, wParam, lParam);
    t_current = saved;
    if (message == WM_NCDESTROY) {
        // A handler that did not reach CWnd::OnNcDestroy leaves the object bound.
        if (auto* still = static_cast<CWnd*>(platform::GetWindowObject(hwnd))) {
            // Handle and binding are cleared before PostNcDestroy: if the object deletes itself
            // there, ~CWnd must not try to destroy a window that is already ending.
            still->m_hWnd = nullptr;
            platform::SetWindowObject(hwnd, nullptr);
            still->PostNcDestroy();
        }
    }
    return r;
}

namespace {

// Guards the map returned by ClassNames().
std::mutex g_classMutex;
std::map<std::string, std::string>& ClassNames() {
    // Allocated and never freed, so the name pointers handed out stay valid even while static
    // objects are being destroyed at exit.
    static auto* m = new std::map<std::string, std::string>;
    return *m;
}

}  // namespace

// The name is built from the four attributes, so equal attributes give an equal name and the
// second call returns the stored one without registering again. A different cursor handle alone is
// enough to make a new class.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    char name[96];
    snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
             static_cast<void*>(background), static_cast<void*>(icon));
    // Held through the registration, so a second thread cannot be given the name before the class
    // has been registered.
    std::lock_guard<std::mutex> lock(g_classMutex);
    auto& names = ClassNames();
    auto it = names.find(name);
    if (it != names.end()) return it->second.c_str();
    // Map nodes do not move when others are inserted, so the pointer to this string stays good as
    // more classes are added.
    std::string& stored = names[name];
    stored = name;
    WNDCLASS wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = stored.c_str();
    ::RegisterClass(&wc);
    return stored.c_str();
}

BOOL AfxRegisterClass(WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName) return FALSE;
    WNDCLASS existing;
    // Existence is judged by instance and name; TRUE does not say that the existing class has the
    // attributes in wc.
    if (::GetClassInfo(wc->hInstance, wc->lpszClassName, &existing)) return TRUE;
    return ::RegisterClass(wc) != 0 ? TRUE : FALSE;
}

static LPCSTR DefaultClass() {
    // The initialiser of a function-local static runs once, even with several threads, so the
    // class is registered on first use.
    static LPCSTR name = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &AfxWndProc;
        wc.lpszClassName = "AfxWnd";
        ::RegisterClass(&wc);
        return "AfxWnd";
    }();
    return name;
}

CWnd::CWnd() = default;

// The place values themselves, not the header's constants, whose initialisation may come later.
const CWnd CWnd::wndTop(reinterpret_cast<HWND>(static_cast<intptr_t>(0)));
// The private HWND constructor marks the places as temporary, so ~CWnd returns at exit instead of
// treating 1, -1 or -2 as a window to destroy.
const CWnd CWnd::wndBottom(reinterpret_cast<HWND>(static_cast<intptr_t>(1)));
const CWnd CWnd::wndTopMost(reinterpret_cast<HWND>(static_cast<intptr_t>(-1)));
const CWnd CWnd::wndNoTopMost(reinterpret_cast<HWND>(static_cast<intptr_t>(-2)));

// Takes the object off its window, then destroys the window if this thread owns it; a window of
// another thread is left alive, unbound. The former procedure is put back only while AfxWndProc is
// still installed, so one that was set on top of it later is not cut out.
CWnd::~CWnd() {
    if (!m_hWnd || m_temporary) return;
    const HWND h = m_hWnd;
    // Unbinding comes first because the derived parts of the object are already gone: messages
    // sent by the destruction below must not find it. A binding that now belongs to another object
    // is left alone.
    if (platform::GetWindowObject(h) == this) platform::SetWindowObject(h, nullptr);
    m_hWnd = nullptr;
    // A subclassed window gets its own procedure back, so its end (a control
    // freeing its state on WM_NCDESTROY) still reaches it.
    if (m_pfnSuper && ::IsWindow(h) &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtr(h, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // A live window of this thread goes with its object (its handlers are no longer ours).
    if (::IsWindow(h) && OwnedByThisThread(h)) ::DestroyWindow(h);
}

// Never creates an object: null means that nothing is bound. Message routing uses this, not
// FromHandle, so plain windows are passed over.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd ? static_cast<CWnd*>(platform::GetWindowObject(hwnd)) : nullptr; }

// Looks for the bound object first, then this thread's temporary one, and creates one last.
// Repeated calls return the same wrapper until DeleteTempMap, so callers must neither delete it
// nor keep it beyond that.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hwnd)) return p;
    auto& map = t_temps.map;
    auto it = map.find(hwnd);
    if (it != map.end()) return it->second;
    auto* w = new CWnd;
    w->m_hWnd = hwnd;
    // The wrapper is recorded in the thread's map but not on the handle, so AfxWndProc does not
    // dispatch to it.
    w->m_temporary = true;
    map[hwnd] = w;
    return w;
}

void CWnd::DeleteTempMap() { t_temps.Clear(); }

// Fails for a null handle or when this object already has one. The window procedure is not
// changed, so messages arrive here only if the window already runs AfxWndProc; SubclassWindow
// takes care of that.
BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd) return FALSE;
    m_hWnd = hwnd;
    platform::SetWindowObject(hwnd, this);
    // A main window named before it was made: its thread reaches it by this handle.
    CWinThread* thread = AfxGetThread();
    if (thread) thread->m_pMainWnd.Made(this, hwnd);
    // On the application's own thread both pointers are the same object, which has just been told.
    if (CWinApp* app = AfxGetApp(); app && app != thread) app->m_pMainWnd.Made(this, hwnd);
    return TRUE;
}

// Lets go of the window without destroying it and returns its handle, or null if there was none.
// The window procedure stays as it is; UnsubclassWindow puts the former one back.
HWND CWnd::Detach() {
    const HWND h = m_hWnd;
    if (h && platform::GetWindowObject(h) == this) platform::SetWindowObject(h, nullptr);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Attached before the procedure is swapped: with no object on the handle, AfxWndProc would
    // send messages to the system default and bypass the control's own procedure.
    if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
    const auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    // A missing control gives a null handle, which SubclassWindow turns down with FALSE.
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
    // Must come before Detach, which clears the handle needed here.
    if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// Last chance to change the creation values: CreateEx passes cs to the system after this returns,
// and FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = DefaultClass();
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context) {
    return CreateEx(0, className, windowName, style, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
    // The system takes a child's id through the menu parameter. For a window without WS_CHILD the
    // id is dropped.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)) : nullptr;
    // The rectangle holds edges, the other overload wants sizes: left 10, top 20, right 110,
    // bottom 70 becomes position 10, 20 and size 100 by 50.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, menu, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    CREATESTRUCT cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        // A cancelled creation also ends in PostNcDestroy, so an object that deletes itself there
        // is freed; callers must not touch such an object after FALSE.
        PostNcDestroy();
        return FALSE;
    }
    // Set after PreCreateWindow, since an override that created a window of its own would
    // otherwise use up the hook meant for this one.
    platform::SetCreateHookForNextWindow(&AfxBindOnCreate, this);
    // On failure the object may already be gone (PostNcDestroy); do not touch it.
    const HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                    cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    return h ? TRUE : FALSE;
}

// WM_NCDESTROY is handled before the system call returns, so an object that deletes itself in
// PostNcDestroy is gone by the time the caller gets the result.
BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// Does nothing here, so objects on the stack or inside other objects can use the base as it is. An
// override that deletes the object must not touch it afterwards.
void CWnd::PostNcDestroy() {}

// Tooltips of windows that enabled them (CWndToolTips.cpp).
void AfxRelayToolTip(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
void AfxForgetToolTips(HWND hwnd);

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Done ahead of the handlers, so a handler that takes the mouse move does not stop the
    // tooltips.
    if (message == WM_MOUSEMOVE) AfxRelayToolTip(this, message, wParam, lParam);
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// These messages go to the parent with the control's handle in lParam, which is how OnWndMsg finds
// the control to ask.
static bool IsReflectedByLParam(UINT message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_HSCROLL ||
           message == WM_VSCROLL;
}

// Tries commands, then notifies, then reflection to the child control, and last this class's
// message map. FALSE means that nobody handled the message and WindowProc must run the default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (result) *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &r)) return FALSE;
        if (result) *result = r;
        return TRUE;
    }
    // A scroll message from the window's own scroll bar has a zero lParam and goes straight to the
    // message map.
    if (IsReflectedByLParam(message) && lParam) {
        CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        // An object of another thread is not called from here; its message goes on to this
        // window's own map.
        if (child && child != this && OwnedByThisThread(child->m_hWnd) &&
            child->OnChildNotify(message, wParam, lParam, &r)) {
            if (result) *result = r;
            return TRUE;
        }
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message, 0, 0, AfxSig_msg);
    if (!e) return FALSE;
    // The entry's function has no message parameter, so for a range entry r carries the message
    // number in.
    r = e->nSig == AfxSig_msgRange ? static_cast<LRESULT>(message) : 0;
    const LRESULT v = e->pfn(this, wParam, lParam, &r);
    // The function's return value is the answer here, while OnNotify takes its answer from r.
    if (result) *result = v;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // With wParam 0x00010064 from a control, the id is 100 and the code is 1.
    int code = HIWORD(wParam);
    const HWND ctl = reinterpret_cast<HWND>(lParam);
    if (ctl) {
        CWnd* child = FromHandlePermanent(ctl);
        // The control is asked first; if it handles its own notification, this window's command
        // routing does not see it.
        if (child && child != this && OwnedByThisThread(ctl) && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) {
            return TRUE;
        }
    } else {
        // The high word is 0 for a menu and 1 for an accelerator; replacing it lets one handler
        // serve both.
        code = CN_COMMAND;  // menus and accelerators
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm) return FALSE;
    CWnd* child = FromHandlePermanent(nm->hwndFrom);
    if (child && child != this && OwnedByThisThread(nm->hwndFrom) &&
        child->OnChildNotify(WM_NOTIFY, nm->idFrom, lParam, result)) {
        return TRUE;
    }
    const UINT id = static_cast<UINT>(nm->idFrom);
    // The entry must match both the notification code and the control's id, unlike the reflected
    // lookup, which passes id 0.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), WM_NOTIFY, nm->code, id, AfxSig_notify);
    if (!e) return FALSE;
    LRESULT r = 0;
    e->pfn(this, id, lParam, &r);
    if (result) *result = r;
    return TRUE;
}

// Runs on the control, called by its parent's OnCommand, OnNotify or OnWndMsg. TRUE keeps the
// message from the parent's own handlers.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Searches the control's own message map for reflected entries. They have signatures of their own,
// which keeps them apart from entries for notifications that the control receives from its
// children. FALSE hands the message back to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const AFX_MSGMAP* map = GetMessageMap();
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, WM_COMMAND, HIWORD(wParam), 0, AfxSig_reflectCmd);
        if (!e) return FALSE;
        e->pfn(this, LOWORD(wParam), lParam, &r);
        // OnCommand passes a null result, so the write has to be optional.
        if (result) *result = r;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, WM_NOTIFY, nm->code, 0, AfxSig_reflectNotify);
        if (!e) return FALSE;
        e->pfn(this, wParam, lParam, &r);
        if (result) *result = r;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, message, 0, 0, AfxSig_reflectMsg);
    if (!e) return FALSE;
    // For other messages the returned value counts, such as the brush that answers a colour
    // request.
    r = e->pfn(this, wParam, lParam, &r);
    if (result) *result = r;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Walks outward from the message's window, skipping windows with no bound object. TRUE means that
// the message was consumed. A message without a window ends the loop at once with FALSE.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (!OwnedByThisThread(h)) break;  // another thread's objects are not ours to call
        CWnd* w = FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(msg)) return TRUE;
        // Tested after the call above, so the stop window itself is still asked.
        if (h == stop) break;
    }
    return FALSE;
}

// The end of the route: a subclassed window goes on to the procedure it had before, so a control
// keeps its built-in behaviour; others get the system default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Replays the message as it arrived, so changes that a handler made to its own decoded arguments
// are not passed on. Outside a dispatch the record holds message 0.
LRESULT CWnd::Default() {
    const CurrentMessage& c = t_current;
    return DefWindowProc(c.message, c.wParam, c.lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

namespace {
// Carries the arguments through the single LPARAM of the enumeration. It can live on the caller's
// stack because EnumChildWindows finishes before it returns.
struct DescendantSend {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    HWND parent;
    bool deep;
};
BOOL SendToChild(HWND h, LPARAM p) {
    auto* d = reinterpret_cast<DescendantSend*>(p);
    // The enumeration visits nested children too, so a send that is not deep picks out the direct
    // ones by their parent.
    if (d->deep || ::GetParent(h) == d->parent) ::SendMessage(h, d->message, d->wParam, d->lParam);
    // TRUE keeps the enumeration going.
    return TRUE;
}
}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    DescendantSend d{message, wParam, lParam, m_hWnd, deep != FALSE};
    ::EnumChildWindows(m_hWnd, &SendToChild, reinterpret_cast<LPARAM>(&d));
}

BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect) ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // The framework's wndTop/wndBottom/... are passed as the handle values themselves.
    HWND after = reinterpret_cast<HWND>(const_cast<CWnd*>(insertAfter));
    const uintptr_t v = reinterpret_cast<uintptr_t>(insertAfter);
    // Pointer values 0, 1, -2 and -1 are used as places directly; another pointer is read as an
    // object. Passing &wndTopMost therefore also works: its address is an ordinary one, and its
    // m_hWnd holds -1.
    if (insertAfter && v > 1 && v < static_cast<uintptr_t>(-2)) after = insertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT pt) const { ::ClientToScreen(m_hWnd, pt); }
void CWnd::ClientToScreen(LPRECT rect) const {
    // The rectangle is converted as two points. With the client origin at 100, 50 on the screen,
    // 0, 0, 10, 10 becomes 100, 50, 110, 60.
    if (rect) ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::ScreenToClient(LPPOINT pt) const { ::ScreenToClient(m_hWnd, pt); }
void CWnd::ScreenToClient(LPRECT rect) const {
    if (rect) ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    RECT mine{};
    ::GetWindowRect(m_hWnd, &mine);
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT area = screen;
    const bool child = (GetStyle() & WS_CHILD) != 0;
    // For a child this is the parent it is centred in; for other windows the system may return the
    // owner, or null when there is none.
    HWND ref = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    if (ref && !child) {
        // A window on the screen centres on its owner's top-level window, and
        // on the screen when that is hidden or minimised (a hidden view or
        // frame would put it off the screen).
        ref = ::GetAncestor(ref, GA_ROOT);
        // With ref cleared, area keeps the screen rectangle it was given above.
        if (ref && (!::IsWindowVisible(ref) || ::IsIconic(ref))) ref = nullptr;
    }
    if (ref) ::GetWindowRect(ref, &area);
    const int w = mine.right - mine.left;
    const int h = mine.bottom - mine.top;
    // In an area from 0, 0 to 800, 600 a window of 200 by 100 goes to 300, 250.
    POINT p{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    // SetWindowPos takes a child's position in its parent's client coordinates, while p is in
    // screen coordinates.
    if (child) {
        ::ScreenToClient(::GetParent(m_hWnd), &p);
    } else {
        // Its top-left corner stays on the screen, and as much of it as fits.
        p.x = std::max<LONG>(screen.left, std::min<LONG>(p.x, screen.right - w));
        // The outer max wins for a window taller than the screen: with height 700 on a screen of
        // 600 the min gives at most -100, and the max brings the top back to 0.
        p.y = std::max<LONG>(screen.top, std::min<LONG>(p.y, screen.bottom - h));
    }
    ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const { return ::GetWindowPlacement(m_hWnd, wp); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp) { return ::SetWindowPlacement(m_hWnd, wp); }
BOOL CWnd::BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::SetRedraw(BOOL redraw) { ::SendMessage(m_hWnd, WM_SETREDRAW, redraw, 0); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN rgn, UINT flags) { return ::RedrawWindow(m_hWnd, rect, rgn, flags); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// Here and in the wrappers below that go through FromHandle, the result may be a temporary object,
// good until DeleteTempMap, or null when there is no such window.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// A null parent is passed on as a null handle, which makes the desktop the parent.
CWnd* CWnd::SetParent(CWnd* newParent) { return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
void CWnd::SetOwner(CWnd* owner) {
    ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner ? owner->m_hWnd : nullptr));
}
// GA_ROOT follows parents and not owners, so a dialog's control leads to the dialog, not to the
// frame that owns it.
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, id)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT relation) const { return FromHandle(::GetNextWindow(m_hWnd, relation)); }
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE; }

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buf, int max) const { return ::GetWindowText(m_hWnd, buf, max); }
void CWnd::GetWindowText(std::string& text) const {
    // Most texts fit a small buffer: one WM_GETTEXT instead of asking the
    // length first; a text that fills it is read again at its length.
    char small[256];
    const int first = ::GetWindowText(m_hWnd, small, static_cast<int>(sizeof small));
    // Up to 254 characters are known to be complete. A count of 255 may be an exact fit or a cut
    // text, so it takes the longer path.
    if (first >= 0 && first < static_cast<int>(sizeof small) - 1) {
        text.assign(small, static_cast<size_t>(first));
        return;
    }
    const int n = ::GetWindowTextLength(m_hWnd);
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    const int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
    // The text can change between the two calls, so the string is cut to what was really copied; a
    // failed read gives an empty text.
    buf.resize(static_cast<size_t>(got > 0 ? got : 0));
    text = buf;
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

static BOOL ModifyStyleOf(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(hwnd, index));
    // Bits are removed before others are added, so a bit named in both ends up set: style 6,
    // remove 2, add 8 gives 12.
    const DWORD next = (style & ~remove) | add;
    // FALSE means that the style was already as asked and nothing was done.
    if (style == next) return FALSE;
    ::SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(next));
    // New style bits alone do not make the system recalculate the frame; SWP_FRAMECHANGED does.
    // The zero position and size are ignored because of the NOMOVE and NOSIZE flags.
    if (flags) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyStyleOf(m_hWnd, GWL_STYLE, remove, add, flags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    return ModifyStyleOf(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // Without a caption the application's name is shown.
    return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

DWORD CWnd::GetWindowThreadId() const { return ::GetWindowThreadProcessId(m_hWnd, nullptr); }

// --- Default handlers ----------------------------------------------------------
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The base message map lists WM_NCDESTROY alone, so the other handlers here run when a derived
// class's map or override calls them.
void CWnd::OnDestroy() { Default(); }
// The order matters: the tooltip cleanup and Default() need the handle, Detach clears it, and
// PostNcDestroy comes last because the object may not exist after it.
void CWnd::OnNcDestroy() {
    AfxForgetToolTips(m_hWnd);
    // A thread's main window ending ends that thread's loop.
    if (CWinThread* t = AfxGetThread(); t && t->m_pMainWnd == this) {
        ::PostQuitMessage(0);
        // Cleared so that the thread does not keep a pointer to an object that may soon be
        // deleted.
        t->m_pMainWnd = nullptr;
    }
    // Covers a main window of the application that ends on a thread other than the application's.
    // If the thread is the application itself, the pointer is already null.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    Default();
    Detach();
    PostNcDestroy();
}
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
// The default answer to a colour message is the brush handle itself, so the result is just cast
// back; an override must likewise return a brush.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
