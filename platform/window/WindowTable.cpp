// The process-wide table of windows behind checked handles, window classes,
// creation and the parent/owner/z-order links.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "platform/window/Internal.h"

namespace platform::detail {
namespace {

// A handle is (generation << kIndexBits) | slot index + 1, so a slot reused
// after destruction gives a new value and the old one stays invalid.
constexpr unsigned kIndexBits = 20;
// Example: slot index 4 in generation 3 gives 0x300005, the low 20 bits holding 4 + 1. The added 1
// keeps the index part of a real handle nonzero, so a null handle cannot resolve to slot 0.
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;

// The generation outlives the window: it stays with the slot while wnd is null and decides which
// handle value the slot gives out next.
struct Slot {
    uintptr_t generation = 1;
    Wnd* wnd = nullptr;
};

// All of this is read and written under WindowLock. The slots vector only grows; freed entries
// wait in freeSlots. The front of topLevels is the top of the z-order.
struct Table {
    std::vector<Slot> slots;
    std::deque<uint32_t> freeSlots;
    std::vector<HWND> topLevels;
    std::map<std::string, std::shared_ptr<WindowClass>> classes;  // lower-cased names
    std::map<std::string, UINT> registeredMessages;
    UINT nextRegistered = kFirstRegisteredMessage;
    size_t count = 0;
};

Table& T() {
    static Table* t = new Table;  // lives for the process; threads may outlive statics
    return *t;
}

// Null becomes an empty string, so callers may pass a class name unchecked. The cast to unsigned
// char is needed because tolower is undefined for negative char values.
std::string Lower(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return r;
}

// Numbering starts at 1, which leaves 0 free to mean "no thread" in GetWindowThreadProcessId.
std::atomic<DWORD> g_nextThreadId{1};

// Per thread, so a hook set on one thread cannot be picked up by a window being created on
// another.
thread_local platform::CreateHook t_createHook = nullptr;
thread_local void* t_createContext = nullptr;

}  // namespace

// Guards the table and the Wnd fields reached through it. The functions here release it before
// they send a message, notify or call an enumeration callback, because those run code that may
// call back into these functions and lock again.
AdaptiveMutex& WindowLock() {
    static AdaptiveMutex* m = new AdaptiveMutex;
    return *m;
}

// Counts changes that make cached WindowFacts stale: a window freed, its procedure replaced, its
// object or control rebound. Creation needs no step, since a failed lookup is not cached. Code
// that changes a field held in WindowFacts has to advance it under WindowLock.
std::atomic<uint64_t>& WindowEpoch() {
    static std::atomic<uint64_t> epoch{1};
    return epoch;
}

// The number is drawn on a thread's first call and kept for that thread's life. It is the table's
// own count, not the system's thread id.
DWORD CurrentThreadId() {
    thread_local DWORD id = g_nextThreadId.fetch_add(1);
    return id;
}

// Call with WindowLock held, and use the result only while it stays held, since FreeWindowLocked
// deletes the object. Example: 0x100001 means generation 1, slot 0; once that window is freed the
// slot is at generation 2, so the old value gives null even when a new window sits there.
Wnd* Lookup(HWND hwnd) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
    const uintptr_t index = v & kIndexMask;
    Table& t = T();
    if (index == 0 || index > t.slots.size()) return nullptr;
    const Slot& s = t.slots[index - 1];
    if (s.wnd == nullptr || s.generation != (v >> kIndexBits)) return nullptr;
    return s.wnd;
}

// Hands out the live list rather than a copy, so the caller needs WindowLock for as long as it
// uses the reference.
std::vector<HWND>& TopLevels() { return T().topLevels; }

namespace {
// An epoch of 0 marks an unused entry: the shared epoch starts at 1, so a fresh entry cannot
// match.
struct RecentEntry {
    HWND hwnd = nullptr;
    uint64_t epoch = 0;
    WindowFacts facts{};
};
// By the handle's slot index, so a look is one compare; windows whose slots
// share the low bits take turns.
constexpr size_t kRecentWindows = 16;
thread_local RecentEntry t_recent[kRecentWindows];
}  // namespace

// Answers from this thread's cache without locking when both handle and epoch match; otherwise it
// looks the window up under the lock and refills the entry. On false, out is left untouched. The
// facts are a snapshot, as another thread may change or destroy the window right afterwards.
bool RecentWindow(HWND hwnd, WindowFacts* out) {
    if (!hwnd) return false;
    const uint64_t epoch = WindowEpoch().load(std::memory_order_acquire);
    // The low four bits of the handle pick the entry. Slots 0 and 16 carry 1 and 17 in the handle,
    // so both land on entry 1 and evict each other.
    RecentEntry& e = t_recent[reinterpret_cast<uintptr_t>(hwnd) % kRecentWindows];
    if (e.hwnd == hwnd && e.epoch == epoch) {
        *out = e.facts;
        return true;
    }
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return false;
    // The epoch only moves under the lock, so this one matches what was read.
    e = RecentEntry{hwnd, WindowEpoch().load(std::memory_order_relaxed), WindowFacts{w->queue, w->proc, w->object, w->control}};
    *out = e.facts;
    return true;
}

// Needs WindowLock, and the reference is good only while it is held. The list is chosen by the
// parent link as it stands now, so fetch it before changing w->parent.
std::vector<HWND>& SiblingsOf(Wnd* w) {
    if (w->parent) {
        if (Wnd* p = Lookup(w->parent)) return p->children;
    }
    return T().topLevels;
}

// Gives w a slot and writes its handle, or returns null when the table is full. On null, w still
// belongs to the caller. It does not link the window into any sibling list.
static HWND AllocateLocked(Wnd* w) {
    Table& t = T();
    uint32_t index;
    // Reuse freed slots oldest first so a value is not soon handed out again.
    if (t.freeSlots.size() > 64 || (!t.freeSlots.empty() && t.slots.size() >= kIndexMask)) {
        // With room left in the table, 64 freed slots are kept resting: the 65th one freed lets
        // the oldest be reused. Once the table has reached its limit, any free slot is taken at
        // once.
        index = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else {
        // The index plus 1 must fit in 20 bits. At 0xFFFFF slots the last index is 0xFFFFE, stored
        // as 0xFFFFF, so one more slot would spill into the generation bits.
        if (t.slots.size() >= kIndexMask) return nullptr;
        t.slots.push_back(Slot{});
        index = static_cast<uint32_t>(t.slots.size() - 1);
    }
    Slot& s = t.slots[index];
    s.wnd = w;
    // The largest generation that survives the shift, 44 bits wide where pointers have 64. A
    // bigger one would lose its top bits in the handle and then fail the comparison in Lookup, so
    // it restarts at 1.
    const uintptr_t genMask = (~uintptr_t{0}) >> kIndexBits;
    if (s.generation == 0 || s.generation > genMask) s.generation = 1;
    w->handle = reinterpret_cast<HWND>((s.generation << kIndexBits) | (index + 1));
    ++t.count;
    return w->handle;
}

// Needs WindowLock and a window that AllocateLocked has numbered; w is gone on return. Sibling
// lists and the links held by other windows are not touched, so the caller has to unlink the
// window itself.
void FreeWindowLocked(Wnd* w) {
    Table& t = T();
    const uintptr_t index = (reinterpret_cast<uintptr_t>(w->handle) & kIndexMask) - 1;
    Slot& s = t.slots[index];
    s.wnd = nullptr;
    // From here each copy of the old handle fails in Lookup, including after the slot is handed
    // out again.
    ++s.generation;
    t.freeSlots.push_back(static_cast<uint32_t>(index));
    --t.count;
    // Without this step another thread's RecentWindow could go on reporting the deleted window as
    // alive from its cache.
    WindowEpoch().fetch_add(1);
    delete w;
}

// Lists children as well as top-level windows, in slot order, which is neither creation nor
// z-order once slots are reused. It returns handles rather than pointers, so the list can be
// walked after the lock is released.
std::vector<HWND> ThreadWindowsLocked(DWORD threadId) {
    std::vector<HWND> list;
    for (const auto& s : T().slots) {
        if (s.wnd && s.wnd->threadId == threadId) list.push_back(s.wnd->handle);
    }
    return list;
}

}  // namespace platform::detail

using namespace platform::detail;

// --- Classes -----------------------------------------------------------------

WORD RegisterClass(const WNDCLASS* wc) {
    // A class without a name or a procedure is refused, and so is a name already present in
    // another letter case.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    std::lock_guard lock(WindowLock());
    auto& classes = T().classes;
    const std::string key = Lower(wc->lpszClassName);
    if (classes.count(key)) return 0;
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->wc = *wc;
    // The copied struct still points at the caller's string, which may not outlive this call. It
    // is turned to the class's own copy, which stays put because the class lives behind a
    // shared_ptr.
    cls->wc.lpszClassName = cls->name.c_str();
    cls->wc.lpszMenuName = nullptr;
    classes[key] = cls;
    return static_cast<WORD>(classes.size());
}

// Only the table's reference is dropped. Existing windows share ownership of their class through
// cls and keep working; new ones can no longer be created from it.
BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    std::lock_guard lock(WindowLock());
    return T().classes.erase(Lower(className)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    std::lock_guard lock(WindowLock());
    auto it = T().classes.find(Lower(className));
    if (it == T().classes.end()) return FALSE;
    // The name pointer in the copied struct refers to the class's own storage, so it is valid only
    // as long as the class is. A null out turns the call into a test for existence.
    if (out) *out = it->second->wc;
    return TRUE;
}

// Copies the name in the letter case it was registered with and always terminates it when it
// copies. Example: "Button" with max 4 gives "But" and returns 3.
int GetClassName(HWND hwnd, LPSTR buf, int max) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w || !buf || max <= 0) return 0;
    const int n = std::min<int>(max - 1, static_cast<int>(w->cls->name.size()));
    memcpy(buf, w->cls->name.data(), n);
    buf[n] = '\0';
    return n;
}

HBRUSH GetClassBackground(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    return w ? w->cls->wc.hbrBackground : nullptr;
}

UINT GetClassStyle(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    return w ? w->cls->wc.style : 0;
}

// A dead window and an unknown index both give 0, so 0 alone does not tell a caller which case it
// met.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return 0;
    const WNDCLASS& wc = w->cls->wc;
    switch (index) {
        case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(wc.hbrBackground);
        case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(wc.hCursor);
        case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(wc.hIcon);
        case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(wc.lpfnWndProc);
        case GCL_STYLE: return wc.style;
        default: return 0;
    }
}

// The window only serves to find its class. The change is made in the shared WindowClass, so the
// brush, cursor, icon and style change for every window of that class. An unknown index changes
// nothing and returns 0.
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return 0;
    WNDCLASS& wc = w->cls->wc;
    ULONG_PTR old = 0;
    switch (index) {
        case GCLP_HBRBACKGROUND:
            old = reinterpret_cast<ULONG_PTR>(wc.hbrBackground);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(value);
            break;
        case GCLP_HCURSOR:
            old = reinterpret_cast<ULONG_PTR>(wc.hCursor);
            wc.hCursor = reinterpret_cast<HCURSOR>(value);
            break;
        case GCLP_HICON:
            old = reinterpret_cast<ULONG_PTR>(wc.hIcon);
            wc.hIcon = reinterpret_cast<HICON>(value);
            break;
        case GCLP_WNDPROC:
            // New windows of the class get it; existing ones keep their procedure.
            old = reinterpret_cast<ULONG_PTR>(wc.lpfnWndProc);
            // Zero is ignored, which keeps the rule set by RegisterClass that a class has a
            // procedure.
            if (value) wc.lpfnWndProc = reinterpret_cast<WNDPROC>(value);
            break;
        case GCL_STYLE:
            old = wc.style;
            wc.style = static_cast<UINT>(value);
            break;
        default:
            break;
    }
    return old;
}

// The same name, whatever its letter case, gives the same number for the life of the process, so
// separate parts of the program can agree on a message by name. Numbers are not given back.
UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) return 0;
    std::lock_guard lock(WindowLock());
    Table& t = T();
    const std::string key = Lower(name);
    auto it = t.registeredMessages.find(key);
    if (it != t.registeredMessages.end()) return it->second;
    // Message numbers stop at 0xFFFF. After that new names get 0, while names already registered
    // still resolve above.
    if (t.nextRegistered > 0xFFFF) return 0;
    return t.registeredMessages[key] = t.nextRegistered++;
}

// --- Creation ----------------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
    // The window belongs to the creating thread: its queue and thread id are stored in the Wnd
    // below.
    ThreadQueue& q = CurrentQueue();
    // The hook belongs to this creation only, even if it fails.
    const platform::CreateHook hook = t_createHook;
    void* const hookContext = t_createContext;
    // Cleared before any handler can run, so a window created from inside this one's WM_CREATE
    // does not take the hook as well.
    t_createHook = nullptr;
    HWND hwnd;
    {
        std::lock_guard lock(WindowLock());
        auto it = T().classes.find(Lower(className));
        if (it == T().classes.end()) return nullptr;
        Wnd* parentWnd = parent ? Lookup(parent) : nullptr;
        if (parent && !parentWnd) return nullptr;
        // A child must have a living parent. For other styles a null parent just means no owner.
        if ((style & WS_CHILD) && !parentWnd) return nullptr;

        auto* w = new Wnd;
        w->queue = &q;
        w->threadId = q.threadId;
        w->cls = it->second;
        w->proc = w->cls->wc.lpfnWndProc;
        w->text = windowName ? windowName : "";
        w->style = style;
        w->exStyle = exStyle;
        w->instance = inst;
        // Zero-filled bytes that GetWindowLongPtr and SetWindowLongPtr reach through non-negative
        // offsets.
        if (w->cls->wc.cbWndExtra > 0) w->extra.assign(static_cast<size_t>(w->cls->wc.cbWndExtra), 0);
        if (style & WS_CHILD) {
            w->parent = parent;
            // For a child the menu argument carries its control id, the value GetDlgItem searches
            // for.
            w->id = reinterpret_cast<LONG_PTR>(menu);
        } else {
            // The owner of a popup or top-level is the parent's top-level window.
            Wnd* o = parentWnd;
            while (o && o->parent) o = Lookup(o->parent);
            // Example: a popup created with a button as its parent is owned by the frame the
            // button sits in, not by the button.
            w->owner = o ? o->handle : nullptr;
            w->menu = menu;
        }
        // Only x and width are tested for the default: a default x also discards y, and a default
        // width also discards height.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = 640;
            height = 480;
        }
        // Negative sizes count as zero: x 10 with width -5 gives left 10 and right 10.
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        // The client rectangle is kept relative to the window's own corner, which is why the
        // WM_MOVE step below adds the two together.
        w->client = DefaultClientFromWindow(RECT{0, 0, std::max(width, 0), std::max(height, 0)}, style, exStyle,
                                            w->menu != nullptr && !(style & WS_CHILD));
        w->style &= ~WS_VISIBLE;  // shown below, after WM_CREATE
        hwnd = AllocateLocked(w);
        if (!hwnd) {
            // Nothing refers to the window yet, so a plain delete is enough here. Once it is in
            // the table, failures have to go through DestroyWindow.
            delete w;
            return nullptr;
        }
        // Children join at the bottom (creation order is tab order); others at the top.
        if (w->parent) {
            // parentWnd is still valid because the lock has been held since it was looked up.
            parentWnd->children.push_back(hwnd);
        } else {
            auto& tops = T().topLevels;
            auto pos = tops.begin();
            // A topmost window goes to the very front, any other right behind the leading run of
            // topmost ones. Example: with T1, T2, A in the list, a plain B gives T1, T2, B, A.
            if (!(exStyle & WS_EX_TOPMOST)) {
                while (pos != tops.end()) {
                    Wnd* o = Lookup(*pos);
                    if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
                    ++pos;
                }
            }
            tops.insert(pos, hwnd);
        }
    }
    // Runs after the handle is valid but before the first message, so what it binds to the window
    // is already there in WM_NCCREATE.
    if (hook) hook(hwnd, hookContext);
    Notify(hwnd, platform::WindowChange::kCreated);

    // Both creation messages get this same struct. It lives on the stack and is not read back, so
    // handlers must not keep its address, and what they write into it does not move or resize the
    // window.
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = inst;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    // The style as requested, WS_VISIBLE included, although the window's stored style has that bit
    // cleared for now.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // Zero from WM_NCCREATE refuses the window, whereas WM_CREATE refuses with -1. Either way the
    // caller gets null and the window is destroyed.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    RecalcClient(hwnd);
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A WM_CREATE handler may destroy its own window and still return success.
    if (!IsWindow(hwnd)) return nullptr;
    RECT rc{};
    GetClientRect(hwnd, &rc);
    // Width goes in the low 16 bits and height in the high ones: a 640 by 480 client area is sent
    // as 0x01E00280.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(rc.right), static_cast<WORD>(rc.bottom)));
    {
        RECT wr{};
        POINT origin{0, 0};
        {
            std::lock_guard lock(WindowLock());
            // Looked up again because the WM_SIZE handler ran without the lock and may have
            // destroyed the window.
            if (Wnd* w = Lookup(hwnd)) {
                wr = w->rect;
                // Example: a window at 100, 50 whose client area starts 8 in and 30 down reports
                // 108, 80.
                origin = POINT{wr.left + w->client.left, wr.top + w->client.top};
            }
        }
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    // Maximize wins over minimize, and both show the window even when WS_VISIBLE was not asked
    // for.
    if (style & WS_MAXIMIZE) {
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    } else if (style & WS_MINIMIZE) {
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
    } else if (style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    // Showing runs handlers too, so the handle is checked once more before it is returned.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, inst, param);
}

BOOL IsWindow(HWND hwnd) {
    WindowFacts facts;
    return RecentWindow(hwnd, &facts) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return 0;
    if (processId) *processId = static_cast<DWORD>(getpid());
    return w->threadId;
}

DWORD GetCurrentThreadId() { return CurrentThreadId(); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// --- Text and longs ----------------------------------------------------------

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    // Null is sent as an empty string, so a WM_SETTEXT handler gets a real pointer from here. The
    // text is not stored by this call; that is up to the window's handling of the message.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buf, int max) {
    if (!buf || max <= 0) return 0;
    // Terminated first, so the caller reads an empty string if the window is gone or its handler
    // writes nothing.
    buf[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// Reads the stored text directly instead of sending WM_GETTEXT. The window's procedure does not
// run and the owning thread need not answer, but a window that makes up its own reply to
// WM_GETTEXT can give a different text there.
bool platform::GetKeptWindowText(HWND hwnd, std::string& text) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return false;
    text = w->text;
    return true;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
        // A child reports its parent, any other window its owner.
        case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
        case GWLP_ID: return w->id;
        case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
        case GWLP_USERDATA: return w->userData;
        default: break;
    }
    // Non-negative indices are byte offsets into the extra bytes, and the whole value must fit.
    // With 16 extra bytes and an 8-byte LONG_PTR, offset 8 is the last accepted.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        // Copied bytewise because the offset need not be aligned for a LONG_PTR.
        memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return 0;
}

// Style changes go the long way, with a message before and after and the lock dropped around both.
// The other indices are swapped in one step under the lock.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        STYLESTRUCT ss{};
        {
            std::lock_guard lock(WindowLock());
            Wnd* w = Lookup(hwnd);
            if (!w) return 0;
            ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
        }
        ss.styleNew = static_cast<DWORD>(value);
        // The handler gets the address of ss and may edit styleNew; what it leaves there is what
        // gets stored.
        SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        {
            std::lock_guard lock(WindowLock());
            // The pointer from the first block is stale by now, since the handler ran unlocked and
            // may have destroyed the window.
            Wnd* w = Lookup(hwnd);
            if (!w) return 0;
            (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
        }
        SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        Notify(hwnd, platform::WindowChange::kStyle);
        return static_cast<LONG_PTR>(ss.styleOld);
    }
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return 0;
    LONG_PTR old = 0;
    switch (index) {
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            if (value) w->proc = reinterpret_cast<WNDPROC>(value);
            // The procedure is part of the cached WindowFacts, so other threads must drop their
            // copies.
            WindowEpoch().fetch_add(1);
            return old;
        case GWLP_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return old;
        case GWLP_HWNDPARENT:
            old = reinterpret_cast<LONG_PTR>(w->owner);
            // A window with a parent keeps its links here; moving it to another parent is the work
            // of SetParent.
            if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
            return old;
        case GWLP_ID:
            old = w->id;
            w->id = value;
            return old;
        case GWLP_USERDATA:
            old = w->userData;
            w->userData = value;
            return old;
        default: break;
    }
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        memcpy(&old, w->extra.data() + index, sizeof old);
        memcpy(w->extra.data() + index, &value, sizeof value);
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    LONG_PTR v = value;
    // A style with its top bit set, such as WS_POPUP (0x80000000), is negative as a LONG. Going
    // through DWORD widens it with zeros instead of copies of the sign bit.
    if (index == GWL_STYLE || index == GWL_EXSTYLE) v = static_cast<LONG_PTR>(static_cast<DWORD>(value));
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, v));
}

int GetDlgCtrlID(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

// Searches direct children only. If two share an id, the one nearer the front of the list wins.
HWND GetDlgItem(HWND parent, int id) {
    std::lock_guard lock(WindowLock());
    Wnd* p = Lookup(parent);
    if (!p) return nullptr;
    for (HWND c : p->children) {
        Wnd* w = Lookup(c);
        if (w && w->id == id) return c;
    }
    return nullptr;
}

HMENU GetMenu(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w || (w->style & WS_CHILD)) return FALSE;
        w->menu = menu;
    }
    // Sent with the lock released. The flags rule out a move, resize, reorder or activation,
    // leaving just the frame change, because gaining or losing a menu alters the space left for
    // the client area.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

// --- Relations ---------------------------------------------------------------

HWND GetParent(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return nullptr;
    // For a popup this is the owner. GetAncestor with GA_PARENT looks at the parent link alone.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
    HWND old;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(child);
        if (!w) return nullptr;
        Wnd* np = newParent ? Lookup(newParent) : nullptr;
        if (newParent && !np) return nullptr;
        // Refuse cycles: the new parent may not be the window or one of its descendants.
        for (Wnd* a = np; a; a = a->parent ? Lookup(a->parent) : nullptr) {
            // Example: in frame > panel > button, moving the panel under the button climbs from
            // the button to the panel and stops here. Allowing it would make the loops that climb
            // parent links run forever.
            if (a == w) return nullptr;
        }
        old = w->parent;
        // Must come before w->parent changes, or the window would be searched for in its new list
        // and stay behind in the old one.
        auto& sib = SiblingsOf(w);
        sib.erase(std::remove(sib.begin(), sib.end(), child), sib.end());
        w->parent = newParent;
        if (np) {
            w->style |= WS_CHILD;
            w->style &= ~WS_POPUP;
            // A moved window joins at the front, the top of the z-order, unlike a newly created
            // child, which joins at the back.
            np->children.insert(np->children.begin(), child);
        } else {
            w->style &= ~WS_CHILD;
            T().topLevels.insert(T().topLevels.begin(), child);
        }
    }
    Notify(child, platform::WindowChange::kZOrder);
    return old;
}

// Example: for a button in a dialog that is owned by a frame, GA_PARENT and the plain root climb
// both give the dialog, and GA_ROOTOWNER goes on to the frame. A link to a dead window ends the
// climb at the last living one.
HWND GetAncestor(HWND hwnd, UINT flags) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return nullptr;
    if (flags == GA_PARENT) return w->parent;
    while (w->parent) {
        Wnd* p = Lookup(w->parent);
        if (!p) break;
        w = p;
    }
    if (flags == GA_ROOTOWNER) {
        while (w->owner) {
            Wnd* o = Lookup(w->owner);
            if (!o) break;
            w = o;
        }
    }
    return w->handle;
}

// True at any depth, but not for the window itself, and owner links do not count.
BOOL IsChild(HWND parent, HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = Lookup(w->parent);
    }
    return FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return nullptr;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    auto& sib = SiblingsOf(w);
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    if (it == sib.end()) return nullptr;
    switch (relation) {
        case GW_HWNDFIRST: return sib.front();
        case GW_HWNDLAST: return sib.back();
        // Next means further back in the list, so lower in the z-order.
        case GW_HWNDNEXT: return (it + 1) == sib.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV: return it == sib.begin() ? nullptr : *(it - 1);
        default: return nullptr;
    }
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

HWND GetTopWindow(HWND parent) {
    std::lock_guard lock(WindowLock());
    if (!parent) return T().topLevels.empty() ? nullptr : T().topLevels.front();
    Wnd* w = Lookup(parent);
    return w && !w->children.empty() ? w->children.front() : nullptr;
}

// Needs WindowLock. A window comes before its own descendants and those before its next sibling: a
// frame with children a (holding a1) and b gives a, a1, b.
static void CollectDescendants(Wnd* w, std::vector<HWND>& out) {
    for (HWND c : w->children) {
        out.push_back(c);
        if (Wnd* cw = Lookup(c)) CollectDescendants(cw, out);
    }
}

// Handles are gathered under the lock and the callback runs without it, so it may create or
// destroy windows. Ones destroyed meanwhile are skipped and new ones are not visited. The result
// is TRUE even when the callback stops the walk early.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    std::vector<HWND> list;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(parent);
        if (!w || !proc) return FALSE;
        CollectDescendants(w, list);
    }
    for (HWND h : list) {
        if (IsWindow(h) && !proc(h, lParam)) break;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> list;
    {
        std::lock_guard lock(WindowLock());
        // A copy, front to back, so changes to the z-order made by the callback do not disturb the
        // walk.
        list = T().topLevels;
    }
    for (HWND h : list) {
        if (IsWindow(h) && !proc(h, lParam)) break;
    }
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> list;
    {
        std::lock_guard lock(WindowLock());
        for (const Slot& s : T().slots) {
            // Windows with a parent are left out, and the order is that of the slots rather than
            // the z-order.
            if (s.wnd && s.wnd->threadId == threadId && !s.wnd->parent) list.push_back(s.wnd->handle);
        }
    }
    for (HWND h : list) {
        if (IsWindow(h) && !proc(h, lParam)) break;
    }
    return TRUE;
}

// The desktop has no window of its own here. Null fits calls such as GetTopWindow, which takes it
// to mean the top-level list.
HWND GetDesktopWindow() { return nullptr; }

// A null argument matches anything. Class names compare without regard to case, titles exactly and
// against the stored text, with no message sent. The match highest in the z-order wins.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    std::lock_guard lock(WindowLock());
    for (HWND h : T().topLevels) {
        Wnd* w = Lookup(h);
        if (!w) continue;
        if (className && strcasecmp(className, w->cls->name.c_str()) != 0) continue;
        if (windowName && w->text != windowName) continue;
        return h;
    }
    return nullptr;
}

namespace platform {

// One place per thread: a second call before the next creation replaces the first, and a null hook
// cancels it.
void SetCreateHookForNextWindow(CreateHook hook, void* context) {
    t_createHook = hook;
    t_createContext = context;
}

namespace {

// Binds a pointer of the window's (its object or its control).
void SetWindowPointer(HWND hwnd, void* Wnd::*field, void* value) {
    std::lock_guard lock(WindowLock());
    if (Wnd* w = Lookup(hwnd)) {
        w->*field = value;
        WindowEpoch().fetch_add(1);  // threads' cached facts are stale now
    }
}

}  // namespace

void SetWindowObject(HWND hwnd, void* object) { SetWindowPointer(hwnd, &Wnd::object, object); }

// Goes through the per-thread cache, so repeated calls for one window usually take no lock. Null
// means either a dead window or no object set.
void* GetWindowObject(HWND hwnd) {
    WindowFacts facts;
    return RecentWindow(hwnd, &facts) ? facts.object : nullptr;
}

void SetWindowControl(HWND hwnd, void* control) { SetWindowPointer(hwnd, &Wnd::control, control); }

void* GetWindowControl(HWND hwnd) {
    WindowFacts facts;
    return RecentWindow(hwnd, &facts) ? facts.control : nullptr;
}

// Counts children as well as top-level windows, from the moment they get a slot, so a window still
// inside its WM_CREATE is included.
size_t WindowCount() {
    std::lock_guard lock(WindowLock());
    return T().count;
}

}  // namespace platform
