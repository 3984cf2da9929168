// Per-thread message queues: post, send (blocking across threads while still
// serving sends to the waiting thread), retrieval in priority order (sent,
// posted, quit, paint, timers) and the loop's wait over the queue's wake
// descriptor, watched descriptors and the display.
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/window/Clock.h"
#include "platform/window/Internal.h"

namespace platform::detail {
namespace {

std::atomic<size_t> g_postLimit{50000};
std::atomic<uint64_t> g_refusedPosts{0};

// A post the receiving queue has no room for (caller holds q.mutex).
bool FullLocked(const ThreadQueue& q) {
    if (q.posted.size() < g_postLimit.load(std::memory_order_relaxed)) return false;
    g_refusedPosts.fetch_add(1, std::memory_order_relaxed);
    return true;
}
std::atomic<int> g_nextWatchId{1};

// Every live queue, so clock changes can wake them and thread ids resolve.
std::unordered_map<DWORD, ThreadQueue*>& Queues() {
    static auto* m = new std::unordered_map<DWORD, ThreadQueue*>;
    return *m;  // guarded by WindowLock()
}

// One read empties the counter.
void DrainWake(int fd) {
    uint64_t v;
    ssize_t r = read(fd, &v, sizeof v);
    (void)r;  // nothing to read: nothing to empty
}

void Signal(int fd) {
    const uint64_t one = 1;
    ssize_t r = write(fd, &one, sizeof one);
    (void)r;  // a full counter already means "wake"
}

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

void Wait(ThreadQueue& me, int timeoutMs, bool withFds);

// How long a watch goes on before the thread's descriptors are polled and
// its timers looked at again.
constexpr int64_t kWatchTurnNs = 100 * 1000;

// A thread told to expect a post watches its queue instead of sleeping, until
// a waker nudges it, the time is up or a turn has passed; true when it
// watched (the caller looks at the queue and its timers again). Waking a
// sleeping thread costs far more than the post.
bool WatchForPost(ThreadQueue& me) {
    int64_t until = me.watchUntil.load(std::memory_order_acquire);
    if (until == 0) return false;
    if (SteadyNs() >= until) {
        me.watchUntil.compare_exchange_strong(until, 0);  // unless moved on meanwhile
        return false;
    }
    {
        std::lock_guard lock(me.mutex);
        // Woken since the queue was looked at: look again.
        if (!me.waiting) return true;
        me.waiting = false;
        me.watching = true;
        me.nudged.store(false, std::memory_order_relaxed);
    }
    // Another ExpectPost meanwhile moves the end on.
    const int64_t turnEnd = SteadyNs() + kWatchTurnNs;
    for (;;) {
        if (me.nudged.load(std::memory_order_acquire)) break;
        const int64_t now = SteadyNs();
        if (now >= turnEnd || now >= me.watchUntil.load(std::memory_order_relaxed)) break;
        CpuRelax();
    }
    bool nudged;
    {
        std::lock_guard lock(me.mutex);
        me.watching = false;
        nudged = me.nudged.load(std::memory_order_relaxed);
    }
    if (!nudged && !me.fds.empty()) Wait(me, 0, true);
    return true;
}

// Ends the queue with its thread: remaining windows are destroyed on this
// thread, waiting senders get 0, and the queue leaves the table.
struct QueueHolder {
    ThreadQueue* q = nullptr;
    ~QueueHolder() { Shutdown(); }
    void Shutdown() {
        if (!q) return;
        platform::DestroyThreadWindows();
        std::vector<DroppedMessage> dropped;
        {
            std::lock_guard lock(WindowLock());
            // Anything left (a window that refused to die) is dropped silently.
            for (HWND h : ThreadWindowsLocked(q->threadId)) {
                if (Wnd* w = Lookup(h)) {
                    auto& sib = SiblingsOf(w);
                    sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
                    for (HWND c : w->children) {
                        if (Wnd* cw = Lookup(c)) cw->parent = nullptr;
                    }
                    ForgetInputStateLocked(h);
                    FreeWindowLocked(w);
                }
            }
            Queues().erase(q->threadId);
            std::lock_guard ql(q->mutex);
            q->alive = false;
            for (SentMessage* sm : q->sent) {
                std::lock_guard sl(sm->sender->mutex);
                sm->result = 0;
                sm->done = true;
                WakeLocked(*sm->sender);
            }
            q->sent.clear();
            // Thread messages nobody took, and those of windows freed above.
            for (size_t i = 0; i < q->posted.size(); ++i)
                if (auto release = q->posted.ReleaseAt(i)) dropped.push_back(DroppedMessage{release, q->posted[i]});
        }
        delete q;
        q = nullptr;
        RunReleases(dropped);
    }
};

thread_local QueueHolder t_holder;

// Marks a loop of the layer that keeps using the queue; an end of the queue
// asked for meanwhile (by a handler it called) happens when the outermost
// loop returns, never under it.
struct InLoop {
    ThreadQueue& q;
    explicit InLoop(ThreadQueue& queue) : q(queue) { ++q.inLoop; }
    ~InLoop() {
        if (--q.inLoop == 0 && q.endPending) {
            q.endPending = false;
            t_holder.Shutdown();
        }
    }
    InLoop(const InLoop&) = delete;
    InLoop& operator=(const InLoop&) = delete;
};

bool MatchesFilter(const MSG& m, HWND hwnd, UINT fmin, UINT fmax) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (fmin == 0 && fmax == 0) return true;
    return m.message >= fmin && m.message <= fmax;
}

DWORD NowTick() { return static_cast<DWORD>(GetClock()->TickMs()); }

// Message time stamps: the coarse system tick is plenty and far cheaper to read
// on every post; a test clock is read as it is.
DWORD StampTick() {
    Clock* c = GetClock();
    if (!c->IsReal()) return static_cast<DWORD>(c->TickMs());
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000);
}

// Completes a message sent from another thread.
void HandleSent(ThreadQueue& me, SentMessage* sm) {
    ++me.inSend;
    LRESULT r = 0;
    if (sm->msg == kMsgDestroy) {
        r = DestroyWindow(sm->hwnd);
    } else {
        r = CallWindow(sm->hwnd, sm->msg, sm->wParam, sm->lParam);
    }
    --me.inSend;
    std::lock_guard lock(sm->sender->mutex);
    sm->result = r;
    sm->done = true;
    WakeLocked(*sm->sender);
}

// Handles every message sent to this thread; true if any was.
bool ServeSent(ThreadQueue& me) {
    bool any = false;
    for (;;) {
        SentMessage* sm;
        {
            std::lock_guard lock(me.mutex);
            if (me.sent.empty()) return any;
            sm = me.sent.front();
            me.sent.pop_front();
        }
        HandleSent(me, sm);
        any = true;
    }
}

void RunFdCallbacks(ThreadQueue& me, const std::vector<pollfd>& pfds, size_t first, const std::vector<int>& ids) {
    for (size_t i = first; i < pfds.size(); ++i) {
        if (!pfds[i].revents) continue;
        const int id = ids[i - first];
        auto it = std::find_if(me.fds.begin(), me.fds.end(), [id](const FdEntry& e) { return e.id == id; });
        if (it == me.fds.end()) continue;  // removed by an earlier callback
        FdCallback cb = it->cb;             // the entry may go away inside the call
        cb(pfds[i].fd, pfds[i].revents);
    }
}

bool IsPumpThread(ThreadQueue& me);

// Polls the queue's wake descriptor, the watched descriptors and (on the
// display thread) the display for at most timeoutMs (-1 = until woken).
void Wait(ThreadQueue& me, int timeoutMs, bool withFds) {
    if (me.wakeUnread && timeoutMs != 0) {
        // The last wake is read now that the thread would sleep: a waker
        // since (whose write this read may have taken) cleared `waiting`.
        me.wakeUnread = false;
        DrainWake(me.wakeFd);
        std::lock_guard lock(me.mutex);
        if (!me.waiting) return;
    }
    DisplayPump* const pumpHere = IsPumpThread(me) ? GetDisplayPump() : nullptr;
    if (!withFds || (me.fds.empty() && !pumpHere)) {
        // Only the queue's own descriptor: no lists to build.
        pollfd one{me.wakeFd, POLLIN, 0};
        poll(&one, 1, timeoutMs);
        {
            std::lock_guard lock(me.mutex);
            me.waiting = false;
        }
        if (one.revents) me.wakeUnread = true;
        me.sinceFdPoll = 0;
        return;
    }
    // The lists of the last wait are used again: no allocation before the
    // sleep and none freed on the way out of it. A wait nested in a callback
    // finds them taken and makes its own.
    std::vector<pollfd> pfds = std::move(me.pollList);
    std::vector<int> ids = std::move(me.pollIds);
    pfds.clear();
    ids.clear();
    pfds.push_back(pollfd{me.wakeFd, POLLIN, 0});
    DisplayPump* pump = pumpHere;
    size_t first = 1;
    if (pump && withFds) {
        const int fd = pump->WakeFd();
        if (fd >= 0) {
            pfds.push_back(pollfd{fd, POLLIN, 0});
            first = 2;
        }
        const int t = pump->PollTimeoutMs();
        if (t >= 0 && (timeoutMs < 0 || t < timeoutMs)) timeoutMs = t;
    }
    if (withFds) {
        for (const FdEntry& e : me.fds) {
            pfds.push_back(pollfd{e.fd, e.events, 0});
            ids.push_back(e.id);
        }
    }
    const int n = poll(pfds.data(), pfds.size(), timeoutMs);
    {
        std::lock_guard lock(me.mutex);
        me.waiting = false;
    }
    if (pfds[0].revents) me.wakeUnread = true;
    if (n > 0 && withFds) RunFdCallbacks(me, pfds, first, ids);
    me.sinceFdPoll = 0;
    me.pollList = std::move(pfds);
    me.pollIds = std::move(ids);
}

// A due timer as a WM_TIMER message; reschedules it when `remove`.
bool TakeTimer(ThreadQueue& me, HWND hwnd, UINT fmin, UINT fmax, bool remove, MSG* out, int* nextDueMs) {
    const uint64_t now = GetClock()->TickMs();
    std::lock_guard lock(me.mutex);
    uint64_t soonest = UINT64_MAX;
    for (Timer& t : me.timers) {
        MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now), {0, 0}};
        if (!MatchesFilter(m, hwnd, fmin, fmax)) continue;
        if (t.due <= now) {
            if (remove) {
                // Keep the phase; missed periods coalesce into this one message.
                const uint64_t missed = (now - t.due) / t.period + 1;
                t.due += missed * t.period;
            }
            *out = m;
            return true;
        }
        soonest = std::min(soonest, t.due);
    }
    if (nextDueMs) {
        *nextDueMs = soonest == UINT64_MAX ? -1 : static_cast<int>(std::min<uint64_t>(soonest - now, 1u << 30));
    }
    return false;
}

// A window of this thread with something to paint, as a WM_PAINT message.
bool TakePaint(ThreadQueue& me, HWND hwnd, UINT fmin, UINT fmax, MSG* out) {
    if (fmin || fmax) {
        if (WM_PAINT < fmin || WM_PAINT > fmax) return false;
    }
    // An invalidation from another thread after this look wakes a waiting
    // loop (it takes the queue's mutex after setting the flag).
    if (!me.paintPending.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(WindowLock());
    auto& list = me.paintList;
    for (size_t i = 0; i < list.size();) {
        Wnd* w = Lookup(list[i]);
        if (!w || (!w->hasUpdate && !w->paintAsked)) {
            if (w) w->inPaintList = false;
            list.erase(list.begin() + static_cast<long>(i));
            continue;
        }
        if ((!hwnd || hwnd == list[i]) && !w->noRedraw && IsVisibleLocked(w)) {
            *out = MSG{list[i], WM_PAINT, 0, 0, NowTick(), {0, 0}};
            return true;
        }
        ++i;
    }
    if (list.empty()) me.paintPending.store(false, std::memory_order_relaxed);
    return false;
}

// The thread takes over the key state that came with an input message it
// removed; the states of older input messages go with it (caller holds me.mutex).
void TakeKeyStateLocked(ThreadQueue& me, uint32_t input) {
    auto it = std::find_if(me.inputKeys.begin(), me.inputKeys.end(),
                           [input](const InputKeys& k) { return k.id == input; });
    if (it == me.inputKeys.end()) return;  // dropped as too old: keep the last one
    me.keyState = it->keys;
    me.hasKeyState = true;
    me.inputKeys.erase(me.inputKeys.begin(), it + 1);
}

// Input messages a queue keeps key states for; older ones leave the thread's
// state as it is when they are taken.
constexpr size_t kInputKeysKept = 1024;
std::atomic<uint32_t> g_nextInputId{1};

// Posts to a window's queue, with the key state of its input when `keys` is set.
BOOL PostToWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const KeyboardSnapshot* keys,
                  platform::DroppedMessageRelease release = nullptr) {
    const DWORD now = StampTick();
    // The thread is woken once both locks are let go: woken at once, it
    // takes its queue's lock, and would otherwise wait for the poster's.
    std::shared_ptr<const int> wake;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        ThreadQueue& q = *w->queue;
        std::lock_guard ql(q.mutex);
        if (!q.alive || FullLocked(q)) return FALSE;
        uint32_t input = 0;
        if (keys) {
            input = g_nextInputId.fetch_add(1);
            if (input == 0) input = g_nextInputId.fetch_add(1);  // 0 means "no input"
            if (q.inputKeys.size() >= kInputKeysKept) q.inputKeys.pop_front();
            q.inputKeys.push_back(InputKeys{input, *keys});
        }
        q.posted.push_back(MSG{hwnd, msg, wParam, lParam, now, {0, 0}}, input, release);
        // The post that was expected (or any other) ends the watch.
        if (q.watchUntil.load(std::memory_order_relaxed) != 0) q.watchUntil.store(0, std::memory_order_relaxed);
        if (q.waiting) {
            q.waiting = false;
            wake = q.wakeHold;
        } else if (q.watching) {
            q.nudged.store(true, std::memory_order_release);
        }
    }
    if (wake) Signal(*wake);
    return TRUE;
}

// A message just taken off the queue (me.mutex held): records that earlier
// messages carried and nobody dispatched are freed; this message's own record,
// if it has one, moves to the taken list until its dispatch returns.
void TakeNotifyRecord(ThreadQueue& me, const MSG& m) {
    auto& taken = me.takenRecords;
    taken.erase(std::remove_if(taken.begin(), taken.end(),
                               [](const ThreadQueue::TakenRecord& r) { return r.dispatching == 0; }),
                taken.end());
    if (m.message != WM_NOTIFY) return;
    auto it = me.notifyRecords.find(m.lParam);
    if (it == me.notifyRecords.end()) return;
    taken.push_back(ThreadQueue::TakenRecord{m.lParam, std::move(it->second), 0});
    me.notifyRecords.erase(it);
}

// The heart of GetMessage/PeekMessage.
bool Retrieve(MSG* out, HWND hwnd, UINT fmin, UINT fmax, UINT flags, bool block) {
    ThreadQueue& me = CurrentQueue();
    InLoop loop(me);
    const bool remove = (flags & PM_REMOVE) != 0;
    bool polledOnce = false;  // a peek polls the watched descriptors once, then answers
    for (;;) {
        bool anyTimers;
        if (me.endPending) {
            // A handler ended the queue: the loop ends as on WM_QUIT.
            *out = MSG{nullptr, WM_QUIT, 0, 0, NowTick(), {0, 0}};
            return true;
        }
        if (IsPumpThread(me)) {
            if (DisplayPump* pump = GetDisplayPump()) pump->Pump();
        }
        // Watched descriptors get a turn now and then even under a flood of posts.
        if (!me.fds.empty() && ++me.sinceFdPoll >= 64) Wait(me, 0, true);
        {
            std::unique_lock lock(me.mutex);
            if (!me.sent.empty()) {
                // Sent messages first, each outside the lock.
                SentMessage* sm = me.sent.front();
                me.sent.pop_front();
                lock.unlock();
                HandleSent(me, sm);
                continue;
            }
            for (size_t i = 0; i < me.posted.size(); ++i) {
                if (!MatchesFilter(me.posted[i], hwnd, fmin, fmax)) continue;
                *out = me.posted[i];
                if (remove) {
                    const uint32_t input = me.posted.InputAt(i);
                    me.posted.erase(i);
                    if (input) TakeKeyStateLocked(me, input);
                    TakeNotifyRecord(me, *out);
                }
                me.lastMessageTime = out->time;
                return true;
            }
            if (me.quit) {
                *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(me.quitCode), 0, NowTick(), {0, 0}};
                if (remove) me.quit = false;
                return true;
            }
            me.waiting = block;  // set before the remaining checks so no wake is lost
            // A timer set meanwhile is not due yet, and its SetTimer wakes a wait.
            anyTimers = !me.timers.empty();
        }
        if (TakePaint(me, hwnd, fmin, fmax, out)) {
            me.lastMessageTime = out->time;
            std::lock_guard lock(me.mutex);
            me.waiting = false;
            return true;
        }
        int nextDue = -1;
        if (anyTimers && TakeTimer(me, hwnd, fmin, fmax, remove, out, &nextDue)) {
            me.lastMessageTime = out->time;
            std::lock_guard lock(me.mutex);
            me.waiting = false;
            return true;
        }
        if (!block) {
            if (!me.fds.empty() && !polledOnce) {
                polledOnce = true;
                Wait(me, 0, true);
                // A callback may have posted: look once more, without waiting.
                // Only once, since messages outside the filter stay queued.
                continue;
            }
            return false;
        }
        // The display's thread never watches: it must pump.
        if (!IsPumpThread(me) && WatchForPost(me)) continue;
        // A clock that moves only when told wakes us itself.
        const int timeout = GetClock()->IsReal() ? nextDue : -1;
        Wait(me, timeout, true);
    }
}

// Which thread pumps the display.
std::atomic<DWORD> g_pumpThread{0};
std::atomic<DisplayPump*> g_pump{nullptr};
std::atomic<PaintHooks*> g_paintHooks{nullptr};
std::atomic<MessageTranslator> g_translator{nullptr};

bool IsPumpThread(ThreadQueue& me) { return g_pump.load() != nullptr && me.threadId == g_pumpThread.load(); }

}  // namespace

ThreadQueue::ThreadQueue() {
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd >= 0) wakeHold = std::shared_ptr<const int>(new int(wakeFd), [](const int* fd) {
        close(*fd);
        delete fd;
    });
}
// wakeHold closes the descriptor once no poster holds it any more.
ThreadQueue::~ThreadQueue() = default;

void WakeLocked(ThreadQueue& q) {
    if (q.waiting) {
        q.waiting = false;
        Signal(q.wakeFd);
    } else if (q.watching) {
        q.nudged.store(true, std::memory_order_release);
    }
}

ThreadQueue& CurrentQueue() {
    if (!t_holder.q) {
        auto* q = new ThreadQueue;
        q->threadId = CurrentThreadId();
        std::lock_guard lock(WindowLock());
        Queues()[q->threadId] = q;
        t_holder.q = q;
    }
    return *t_holder.q;
}

ThreadQueue* CurrentQueueIfAny() { return t_holder.q; }

void RunReleases(const std::vector<DroppedMessage>& dropped) {
    for (const DroppedMessage& d : dropped) d.release(d.message);
}

void PurgeWindowFromQueue(ThreadQueue& q, HWND hwnd, std::vector<DroppedMessage>& dropped) {
    std::lock_guard lock(q.mutex);
    for (size_t i = 0; i < q.posted.size(); ++i) {
        if (q.posted[i].hwnd != hwnd) continue;
        if (q.posted[i].message == WM_NOTIFY) q.notifyRecords.erase(q.posted[i].lParam);
        if (auto release = q.posted.ReleaseAt(i)) dropped.push_back(DroppedMessage{release, q.posted[i]});
    }
    q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                   q.timers.end());
    q.posted.remove_if([hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

LRESULT CallWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowFacts facts;
    if (!RecentWindow(hwnd, &facts)) return 0;
    return facts.proc(hwnd, msg, wParam, lParam);
}

}  // namespace platform::detail

using namespace platform::detail;
using platform::GetClock;
using platform::MessageTranslator;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) return PostThreadMessage(CurrentThreadId(), msg, wParam, lParam);
    return PostToWindow(hwnd, msg, wParam, lParam, nullptr);
}

BOOL platform::PostMessageWithRelease(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                     DroppedMessageRelease release) {
    if (!hwnd) return FALSE;
    return PostToWindow(hwnd, msg, wParam, lParam, nullptr, release);
}

size_t platform::PostMessagesWithRelease(const MSG* messages, size_t count, DroppedMessageRelease release) {
    if (!messages || count == 0) return 0;
    const DWORD now = StampTick();
    size_t posted = 0;
    // Woken once both locks are let go, as PostToWindow does.
    std::vector<std::shared_ptr<const int>> wakes;
    {
        std::lock_guard lock(WindowLock());
        ThreadQueue* held = nullptr;
        std::unique_lock<AdaptiveMutex> queueLock;
        for (; posted < count; ++posted) {
            const MSG& m = messages[posted];
            Wnd* w = m.hwnd ? Lookup(m.hwnd) : nullptr;
            if (!w) break;
            ThreadQueue& q = *w->queue;
            if (&q != held) {
                if (queueLock.owns_lock()) queueLock.unlock();
                queueLock = std::unique_lock<AdaptiveMutex>(q.mutex);
                held = &q;
            }
            if (!q.alive || FullLocked(q)) break;
            q.posted.push_back(MSG{m.hwnd, m.message, m.wParam, m.lParam, now, {0, 0}}, 0, release);
            if (q.watchUntil.load(std::memory_order_relaxed) != 0) q.watchUntil.store(0, std::memory_order_relaxed);
            if (q.waiting) {
                q.waiting = false;
                wakes.push_back(q.wakeHold);
            } else if (q.watching) {
                q.nudged.store(true, std::memory_order_release);
            }
        }
    }
    for (const auto& wake : wakes)
        if (wake) Signal(*wake);
    return posted;
}

BOOL platform::ExpectPost(HWND hwnd, unsigned watchUs) {
    const int64_t until = SteadyNs() + static_cast<int64_t>(watchUs) * 1000;
    std::shared_ptr<const int> wake;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        ThreadQueue& q = *w->queue;
        std::lock_guard ql(q.mutex);
        if (!q.alive) return FALSE;
        int64_t old = q.watchUntil.load(std::memory_order_relaxed);
        while (old < until && !q.watchUntil.compare_exchange_weak(old, until, std::memory_order_release)) {
        }
        if (q.waiting) {
            q.waiting = false;
            wake = q.wakeHold;
        }
    }
    if (wake) Signal(*wake);
    return TRUE;
}

bool platform::IsWatchingForPost(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return false;
    std::lock_guard ql(w->queue->mutex);
    return w->queue->watching;
}

BOOL PostNotify(HWND hwnd, const void* record, size_t size) {
    if (!record || size < sizeof(NMHDR)) return FALSE;
    const DWORD now = StampTick();
    const size_t words = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    auto block = std::make_unique<std::max_align_t[]>(words);
    std::memcpy(block.get(), record, size);
    const auto address = reinterpret_cast<LPARAM>(block.get());
    const WPARAM id = reinterpret_cast<const NMHDR*>(block.get())->idFrom;
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    ThreadQueue& q = *w->queue;
    std::lock_guard ql(q.mutex);
    if (!q.alive || FullLocked(q)) return FALSE;
    q.notifyRecords.emplace(address, std::move(block));
    q.posted.push_back(MSG{hwnd, WM_NOTIFY, id, address, now, {0, 0}});
    WakeLocked(q);
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    const DWORD now = StampTick();
    if (threadId == CurrentThreadId()) CurrentQueue();  // posting to oneself makes one's queue
    std::lock_guard lock(WindowLock());
    auto it = Queues().find(threadId);
    if (it == Queues().end()) return FALSE;
    ThreadQueue& q = *it->second;
    std::lock_guard ql(q.mutex);
    if (!q.alive || FullLocked(q)) return FALSE;
    q.posted.push_back(MSG{nullptr, msg, wParam, lParam, now, {0, 0}});
    WakeLocked(q);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ThreadQueue* mine = CurrentQueueIfAny();
    WindowFacts facts;
    // A window of this thread: its procedure is called at once.
    if (mine && RecentWindow(hwnd, &facts) && facts.queue == mine) return facts.proc(hwnd, msg, wParam, lParam);
    SentMessage sm;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return 0;
        if (w->queue != mine && mine) {
            std::lock_guard ql(w->queue->mutex);
            if (!w->queue->alive) return 0;
            sm = SentMessage{hwnd, msg, wParam, lParam, 0, false, mine};
            w->queue->sent.push_back(&sm);
            WakeLocked(*w->queue);
        }
    }
    if (!sm.sender) {
        if (mine) return CallWindow(hwnd, msg, wParam, lParam);
        CurrentQueue();  // the sender is woken through its own queue
        return SendMessage(hwnd, msg, wParam, lParam);
    }
    // Blocked: serve messages sent to this thread, so two threads may send to
    // each other, until the reply arrives (or the receiver's thread ends).
    InLoop loop(*mine);
    for (;;) {
        ServeSent(*mine);
        {
            std::lock_guard lock(mine->mutex);
            if (sm.done) return sm.result;
            if (!mine->sent.empty()) continue;
            mine->waiting = true;
        }
        Wait(*mine, -1, false);
    }
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return FALSE;
    Retrieve(msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    return Retrieve(msg, hwnd, filterMin, filterMax, removeFlags, false) ? TRUE : FALSE;
}

bool platform::MessagesWaiting() {
    ThreadQueue* me = CurrentQueueIfAny();
    if (!me) return false;
    std::lock_guard lock(me->mutex);
    return !me->posted.empty() || !me->sent.empty();
}

BOOL WaitMessage() {
    ThreadQueue& me = CurrentQueue();
    InLoop loop(me);
    ServeSent(me);
    if (IsPumpThread(me)) {
        if (platform::DisplayPump* pump = platform::GetDisplayPump()) pump->Pump();
    }
    {
        std::lock_guard lock(me.mutex);
        if (!me.posted.empty() || !me.sent.empty() || me.quit) return TRUE;
        me.waiting = true;
    }
    MSG m;
    bool ready = TakePaint(me, nullptr, 0, 0, &m);
    int nextDue = -1;
    if (!ready) ready = TakeTimer(me, nullptr, 0, 0, false, &m, &nextDue);
    if (!ready) Wait(me, GetClock()->IsReal() ? nextDue : -1, true);
    std::lock_guard lock(me.mutex);
    me.waiting = false;
    return TRUE;
}

namespace {
LRESULT DispatchWindowMessage(ThreadQueue* mine, const MSG* msg) {
    // Only this thread frees its windows, so a procedure it looked up stays
    // good until the epoch moves.
    WindowFacts facts;
    if (!RecentWindow(msg->hwnd, &facts) || facts.queue != mine) return 0;
    mine->lastMessageTime = msg->time;
    return facts.proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
}  // namespace

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    ThreadQueue* mine = CurrentQueueIfAny();
    if (!mine) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a timer procedure this thread registered for that timer is ever called.
        TIMERPROC tp = reinterpret_cast<TIMERPROC>(msg->lParam);
        bool known = false;
        {
            std::lock_guard lock(mine->mutex);
            for (const Timer& t : mine->timers) {
                if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == tp) known = true;
            }
        }
        if (!known) return 0;
        tp(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) return 0;
    if (msg->message == WM_NOTIFY) {
        auto& taken = mine->takenRecords;
        auto it = std::find_if(taken.begin(), taken.end(),
                               [&](const ThreadQueue::TakenRecord& r) { return r.address == msg->lParam; });
        if (it != taken.end()) {
            // The record stays until this dispatch returns, even when the
            // handler runs a nested loop that takes further messages.
            ++it->dispatching;
            const LRESULT r = DispatchWindowMessage(mine, msg);
            auto again = std::find_if(taken.begin(), taken.end(),
                                      [&](const ThreadQueue::TakenRecord& t) { return t.address == msg->lParam; });
            if (again != taken.end() && --again->dispatching == 0) taken.erase(again);
            return r;
        }
    }
    return DispatchWindowMessage(mine, msg);
}

BOOL TranslateMessage(const MSG* msg) {
    MessageTranslator t = g_translator.load();
    return t ? t(msg) : FALSE;
}

void PostQuitMessage(int exitCode) {
    ThreadQueue& me = CurrentQueue();
    std::lock_guard lock(me.mutex);
    me.quit = true;
    me.quitCode = exitCode;
}

BOOL InSendMessage() {
    ThreadQueue* me = CurrentQueueIfAny();
    return me && me->inSend > 0 ? TRUE : FALSE;
}

DWORD GetMessageTime() {
    ThreadQueue* me = CurrentQueueIfAny();
    return me ? me->lastMessageTime : 0;
}

// --- Timers ------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    static std::atomic<UINT_PTR> nextThreadTimer{0x7FFF0000};
    const uint64_t period = std::max<uint64_t>(elapseMs, USER_TIMER_MINIMUM);
    const uint64_t now = GetClock()->TickMs();
    ThreadQueue* q;
    std::unique_lock lock(WindowLock());
    if (hwnd) {
        Wnd* w = Lookup(hwnd);
        if (!w) return 0;
        q = w->queue;
    } else {
        lock.unlock();
        q = &CurrentQueue();
        lock.lock();
        id = nextThreadTimer.fetch_add(1);
    }
    std::lock_guard ql(q->mutex);
    if (!q->alive) return 0;
    for (Timer& t : q->timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = now + period;
            t.proc = proc;
            WakeLocked(*q);
            return id ? id : 1;
        }
    }
    q->timers.push_back(Timer{hwnd, id, period, now + period, proc});
    WakeLocked(*q);
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    ThreadQueue* q;
    std::lock_guard lock(WindowLock());
    if (hwnd) {
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        q = w->queue;
    } else {
        q = CurrentQueueIfAny();
        if (!q) return FALSE;
    }
    std::lock_guard ql(q->mutex);
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q->timers.end()) return FALSE;
    q->timers.erase(it);
    return TRUE;
}

DWORD GetTickCount() { return static_cast<DWORD>(platform::GetClock()->TickMs()); }
ULONGLONG GetTickCount64() { return platform::GetClock()->TickMs(); }

namespace platform {

void EndThreadMessageQueue() {
    ThreadQueue* q = CurrentQueueIfAny();
    if (q && q->inLoop > 0) {
        q->endPending = true;  // inside a handler the loop called: when it returns
        return;
    }
    t_holder.Shutdown();
}

void DestroyThreadWindows() {
    ThreadQueue* q = CurrentQueueIfAny();
    if (!q) return;
    std::vector<HWND> left;
    {
        std::lock_guard lock(WindowLock());
        left = ThreadWindowsLocked(q->threadId);
    }
    // Parents first, so each subtree goes in its proper order.
    for (HWND h : left) {
        if (GetAncestor(h, GA_PARENT) == nullptr || !IsWindow(GetAncestor(h, GA_PARENT))) DestroyWindow(h);
    }
    for (HWND h : left) DestroyWindow(h);
}

void SetPostQueueLimit(size_t limit) { g_postLimit.store(limit); }
size_t GetPostQueueLimit() { return g_postLimit.load(); }
uint64_t RefusedPostCount() { return g_refusedPosts.load(); }
bool HasMessageQueue() { return CurrentQueueIfAny() != nullptr; }

void WakeAllLoops() {
    std::lock_guard lock(WindowLock());
    for (auto& [id, q] : Queues()) {
        std::lock_guard ql(q->mutex);
        WakeLocked(*q);
    }
}

int WatchFd(int fd, short events, FdCallback cb) {
    if (fd < 0 || !cb) return -1;
    ThreadQueue& me = CurrentQueue();
    const int id = g_nextWatchId.fetch_add(1);
    me.fds.push_back(FdEntry{id, fd, events, std::move(cb)});
    return id;
}

bool SetFdEvents(int watchId, short events) {
    ThreadQueue* me = CurrentQueueIfAny();
    if (!me) return false;
    for (FdEntry& e : me->fds) {
        if (e.id == watchId) {
            e.events = events;
            return true;
        }
    }
    return false;
}

void UnwatchFd(int watchId) {
    ThreadQueue* me = CurrentQueueIfAny();
    if (!me) return;
    me->fds.erase(
        std::remove_if(me->fds.begin(), me->fds.end(), [watchId](const FdEntry& e) { return e.id == watchId; }),
        me->fds.end());
}

void SetDisplayPump(DisplayPump* pump) {
    g_pumpThread.store(pump ? CurrentQueue().threadId : 0);
    g_pump.store(pump);
}
DisplayPump* GetDisplayPump() { return g_pump.load(); }
void SetPaintHooks(PaintHooks* hooks) { g_paintHooks.store(hooks); }
PaintHooks* GetPaintHooks() { return g_paintHooks.load(); }
void SetMessageTranslator(MessageTranslator translator) { g_translator.store(translator); }

BOOL PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const KeyboardSnapshot& keys) {
    return PostToWindow(hwnd, msg, wParam, lParam, &keys);
}

const KeyboardSnapshot* ThreadKeyState() {
    ThreadQueue* me = CurrentQueueIfAny();
    return me && me->hasKeyState ? &me->keyState : nullptr;
}

void ForgetThreadKeyState() {
    if (ThreadQueue* me = CurrentQueueIfAny()) me->hasKeyState = false;
}

}  // namespace platform
