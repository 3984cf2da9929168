// Shared state of the window layer's implementation: the window table, the
// per-thread queues and the one lock that guards windows and classes.
// Lock order: WindowLock() before any queue's mutex; never the reverse.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <poll.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window/DisplayHook.h"
#include "platform/window/FdWatch.h"
#include "platform/window/MessageRing.h"
#include "platform/window/Window.h"

namespace platform::detail {

struct WindowClass {
    std::string name;
    WNDCLASS wc{};
};

struct SentMessage {
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    struct ThreadQueue* sender = nullptr;
};

// The key state that came with a queued input message.
struct InputKeys {
    uint32_t id = 0;
    KeyboardSnapshot keys{};
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    uint64_t period = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

struct FdEntry {
    int id = 0;
    int fd = -1;
    short events = 0;
    FdCallback cb;
};

// A mutex that spins a moment before it sleeps: the window table's and the
// queues' critical sections are short, and a sleep and wake on the lock costs
// both threads far more than the wait it saves.
class AdaptiveMutex {
public:
    AdaptiveMutex() = default;
    ~AdaptiveMutex() { pthread_mutex_destroy(&m_); }
    AdaptiveMutex(const AdaptiveMutex&) = delete;
    AdaptiveMutex& operator=(const AdaptiveMutex&) = delete;
    void lock() { pthread_mutex_lock(&m_); }
    bool try_lock() { return pthread_mutex_trylock(&m_) == 0; }
    void unlock() { pthread_mutex_unlock(&m_); }

private:
    pthread_mutex_t m_ = PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP;
};

// One per thread that made a window or called a message function. Fields
// under `mutex` are touched by every thread that posts or sends here; the rest
// only by the owning thread.
struct ThreadQueue {
    ThreadQueue();
    ~ThreadQueue();

    DWORD threadId = 0;
    int wakeFd = -1;
    // Owns wakeFd: a poster that wakes the thread after letting go of the
    // locks holds a copy, so the descriptor outlives a queue ended meanwhile.
    std::shared_ptr<const int> wakeHold;

    AdaptiveMutex mutex;
    MessageRing posted;
    std::deque<InputKeys> inputKeys;  // of the input messages in `posted`, oldest first
    std::deque<SentMessage*> sent;
    std::vector<Timer> timers;
    bool alive = true;
    bool waiting = false;
    // Watching the queue without sleeping (ExpectPost): a waker sets `nudged`
    // instead of writing the descriptor.
    bool watching = false;
    std::atomic<bool> nudged{false};
    // Until when (steady clock, ns) the thread watches before it sleeps.
    std::atomic<int64_t> watchUntil{0};
    bool quit = false;
    int quitCode = 0;
    // The bytes of each queued PostNotify record, by the address its message carries.
    std::unordered_map<LPARAM, std::unique_ptr<std::max_align_t[]>> notifyRecords;

    // Owning thread only.
    std::vector<FdEntry> fds;
    // The poll lists of the last wait over fds, kept for the next (Wait).
    std::vector<pollfd> pollList;
    std::vector<int> pollIds;
    int inSend = 0;
    // Loops of the layer that use the queue (retrieval, a send's wait): an
    // end asked for inside one waits until the outermost returns.
    int inLoop = 0;
    bool endPending = false;
    unsigned sinceFdPoll = 0;
    // The wake descriptor was written and not read yet: it is read before
    // the thread sleeps again, not on its way to the message that woke it.
    bool wakeUnread = false;
    DWORD lastMessageTime = 0;
    KeyboardSnapshot keyState{};  // as of the last input message taken
    bool hasKeyState = false;
    // Notify records taken off the queue: freed when their dispatch returns, or
    // when the next message is taken without them having been dispatched.
    struct TakenRecord {
        LPARAM address = 0;
        std::unique_ptr<std::max_align_t[]> block;
        int dispatching = 0;
    };
    std::vector<TakenRecord> takenRecords;
    std::vector<HWND> paintList;  // guarded by WindowLock()
    // Set when a window joins paintList, cleared when it is found empty (both
    // under WindowLock()), so retrieval skips the lock while nothing is to paint.
    std::atomic<bool> paintPending{false};
};

// Wakes the queue's thread if it waits; caller holds q.mutex.
void WakeLocked(ThreadQueue& q);

struct Wnd {
    HWND handle = nullptr;
    ThreadQueue* queue = nullptr;  // owner; valid while the window lives
    DWORD threadId = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;  // WS_CHILD windows
    HWND owner = nullptr;   // owned popups / top-levels
    std::vector<HWND> children;  // z-order, topmost first
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};          // in the parent's client coordinates (screen for top-levels)
    RECT client{};        // client area relative to the window's top-left corner
    RECT normal{};        // restore rectangle while minimised or maximised
    bool hasNormal = false;
    LONG_PTR id = 0;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    void* object = nullptr;
    void* control = nullptr;  // SetWindowControl
    std::vector<uint8_t> extra;
    bool hasUpdate = false;
    bool erase = false;
    RECT update{};        // client coordinates
    bool destroying = false;
    bool inPaintList = false;
    bool paintAsked = false;  // AskPaint: one WM_PAINT without an invalid area, until BeginPaint
    bool noRedraw = false;  // WM_SETREDRAW FALSE: no paint until turned on again
    // SetLayeredWindowAttributes: what the screen blends the window with.
    COLORREF layeredKey = 0;
    BYTE layeredAlpha = 255;
    DWORD layeredFlags = 0;
};

AdaptiveMutex& WindowLock();
// Moves whenever a window is freed or a procedure replaced, so a thread may
// cache the procedure of its own window between the two.
std::atomic<uint64_t>& WindowEpoch();
Wnd* Lookup(HWND hwnd);              // caller holds WindowLock()
// What a thread asks of a window on every message. A window's queue never
// changes; its procedure and object only with the epoch.
struct WindowFacts {
    ThreadQueue* queue = nullptr;
    WNDPROC proc = nullptr;
    void* object = nullptr;
    void* control = nullptr;
};
// The window's facts, from the calling thread's few recent windows while the
// epoch stands (no lock), else looked up under WindowLock() (caller holds no
// lock); false if there is no such window.
bool RecentWindow(HWND hwnd, WindowFacts* out);
ThreadQueue& CurrentQueue();         // creates the calling thread's queue
ThreadQueue* CurrentQueueIfAny();
DWORD CurrentThreadId();

// Windows owned by a thread, in table order (caller holds the lock).
std::vector<HWND> ThreadWindowsLocked(DWORD threadId);
// Top-level windows, topmost first (guarded by WindowLock()).
std::vector<HWND>& TopLevels();
// The sibling list that holds the window (caller holds the lock).
std::vector<HWND>& SiblingsOf(Wnd* w);

// Private messages of the layer, handled before any window procedure.
constexpr UINT kMsgDestroy = kFirstPrivateMessage + 1;  // DestroyWindow asked by another thread

// Calls the window's procedure on the calling thread (no locks held).
LRESULT CallWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Input state cleanup when a window goes away (caller holds the lock).
void ForgetInputStateLocked(HWND hwnd);
// A dropped message whose block is still to be released, once the locks are let go.
struct DroppedMessage {
    platform::DroppedMessageRelease release;
    MSG message;
};
void RunReleases(const std::vector<DroppedMessage>& dropped);
// Drops the window's timers and queued messages from its owner queue; the
// dropped messages that carry a block are added to `dropped`.
void PurgeWindowFromQueue(ThreadQueue& q, HWND hwnd, std::vector<DroppedMessage>& dropped);
// Frees the slot; the handle is invalid afterwards (caller holds the lock).
void FreeWindowLocked(Wnd* w);

// The outer border's thickness (sizing, dialog or thin border), without edges.
int FrameThickness(DWORD style, DWORD exStyle);
// Client-area insets of a frame with these styles.
RECT DefaultClientFromWindow(const RECT& window, DWORD style, DWORD exStyle, bool hasMenu);
// Recomputes the client area through WM_NCCALCSIZE (no locks held).
void RecalcClient(HWND hwnd);

// WM_NCHITTEST's default for a screen point (no locks held).
LRESULT DefaultHitTest(HWND hwnd, POINT screen);
// The move or size drag that a left press on a caption or a sizing border
// starts: runs until the button is let go (Esc puts the window back).
void RunSizeMoveLoop(HWND hwnd, UINT hit, POINT screen);

bool IsVisibleLocked(Wnd* w);
void InvalidateLocked(Wnd* w, const RECT* rect, bool erase, bool children);
// Window lock held: the window joins its thread's paint list, the thread is woken.
void EnlistForPaint(Wnd* w);
void Notify(HWND hwnd, WindowChange what);

}  // namespace platform::detail
