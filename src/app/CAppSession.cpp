/*
 * Builds and tears down the session object, publishes it to the program, and carries the shared
 * state that threads and windows meet through. The constructor fills the tables before it stores
 * the global pointer, and the destructor withdraws that pointer only after its windows and menus
 * are gone. Values crossing threads are atomics or sit behind a mutex, while the z-order list has
 * no lock and stays on the main UI thread. Methods taking a thread slot or market check its range
 * first, so a bad index reads as zero or null and a write to it is dropped. Window registration is
 * handed on to the registry object.
 */
#include "app/CAppSession.h"

#include "platform/controls/Menu.h"

#include <algorithm>
#if defined(VRAN_WINDOW_THREAD_CHECK)
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#endif

#include "app/WindowThreadCheck.h"
#include "platform/window/Window.h"
#include "runtime/CKXMemoryMgr.h"

namespace {
// Stored with release and loaded with acquire, so a thread that gets a non-null pointer also sees
// everything the constructor wrote before the store.
std::atomic<CAppSession*> g_AppSession{nullptr};
}

CAppSession* GetAppSession() { return g_AppSession.load(std::memory_order_acquire); }

CAppSession::CAppSession() {
    for (auto& t : g_ThreadArray) t.store(nullptr);
    for (auto& id : m_ThreadIds) id.store(0);
    for (auto& f : m_CommonDbOpen) f.store(0);
    for (auto& f : m_UserDbOpen) f.store(0);
    SetDefaultExpiryColours();
    CreateFonts();
    BuildRoutingTables();
    for (int c = 0; c < kRestrictionClasses; ++c) BuildRestrictedKinds(c);
    // What remains of the screen's height below one caption bar, less two more pixels: 1080 with a
    // 23-pixel caption gives 1055.
    m_UsableScreenHeight = GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYCAPTION) - 2;
    m_FocusHistoryRecording = 0;
    m_SharedFocusFlag = 1;
    m_OptionChainFlag = 0;
    GetMemoryManager();
    SetSessionLink(this);
    // Must stay last: from here GetAppSession hands the object to other threads.
    g_AppSession.store(this, std::memory_order_release);
}

CAppSession::~CAppSession() {
    DeleteFonts();
    DestroyLookupLists();
    DeleteOwnedWindows();
    // Only the session's own holder is deleted; one installed through SetOrderDefaultHolder is not
    // touched here.
    delete m_pOwnOrderDefaults;
    m_pOwnOrderDefaults = nullptr;
    // The main menu is loaded once and kept here (shown or not); a handle the
    // frame already freed is refused.
    if (m_hMainMenu) ::DestroyMenu(m_hMainMenu);
    m_hMainMenu = nullptr;
    for (auto& [id, table] : m_AcceleratorTables)
        if (table) ::DestroyAcceleratorTable(table);
    m_AcceleratorTables.clear();
    // The exchange overwrites its expected value when it fails, so it needs a local copy of this.
    // The global is cleared only if it still names this session.
    CAppSession* self = this;
    g_AppSession.compare_exchange_strong(self, nullptr);
    if (GetSessionLink() == this) SetSessionLink(nullptr);
    DeleteMemoryManager();
}

std::string CAppSession::GetMarketSuffix(int market) { return market == 1 ? "CD" : ""; }

// Not the full inverse of GetMarketSuffix: market 0 gives an empty suffix, and an empty name gives
// -1 here, not 0.
int CAppSession::GetMarketId(const std::string& name) { return name == "CD" ? 1 : -1; }

// Scales against an 800 x 600 base. For 1920 x 1080 the factors are 2.4 and 1.8, the right edge is
// 802 * 2.4 cut to 1924, and the bottom is 1080 - 64.8 cut to 1015. Left and top are not scaled.
void CAppSession::ComputeScreenScale(int width, int height) {
    m_ScreenScaleX = static_cast<float>(width) / 800.0f;
    m_ScreenScaleY = static_cast<float>(height) / 600.0f;
    m_DefaultWindowRect.left = 1;
    m_DefaultWindowRect.top = 40;
    m_DefaultWindowRect.right = static_cast<LONG>(802.0f * m_ScreenScaleX);
    m_DefaultWindowRect.bottom = static_cast<LONG>(static_cast<float>(height) - 36.0f * m_ScreenScaleY);
}

void CAppSession::ComputeScreenScale() { ComputeScreenScale(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

// Each flag is loaded on its own, so the count is no joint snapshot if a market logs on or off
// meanwhile.
int CAppSession::GetLoggedOnMarketCount() const {
    int count = 0;
    for (const CMarketSession& m : m_MarketSessions)
        if (m.m_LoggedOn.load() != 0) ++count;
    return count;
}

void CAppSession::RecordBroadcastUnavailable(int market) {
    // The atomic OR keeps the other market's bit when both report; other market numbers are
    // ignored.
    if (market == 0 || market == 1) m_BroadcastUnavailable.fetch_or(market == 0 ? 1 : 2);
}

int CAppSession::SetSharedFocusFlag(int value) {
    int old = m_SharedFocusFlag;
    m_SharedFocusFlag = value;
    return old;
}

// ---- z-order list ------------------------------------------------------------

void CAppSession::RemoveFromZOrder(CWnd* frame) {
    m_ZOrderList.erase(std::remove_if(m_ZOrderList.begin(), m_ZOrderList.end(),
                                      [frame](const WNDZORDER& e) { return e.frame == frame; }),
                       m_ZOrderList.end());
}

void CAppSession::UpdateZOrder(CWnd* frame, uint8_t level) {
    // Returns before the removal, so a frame already listed keeps its old place and level.
    if (level == 0) return;
    if (!m_ZOrderList.empty()) RemoveFromZOrder(frame);
    // Read after the frame's old entry is gone, so its former level cannot count as the lowest.
    uint8_t lowest = m_ZOrderList.empty() ? 0 : m_ZOrderList.back().level;
    WNDZORDER entry{frame, level};
    if (!m_ZOrderList.empty() && level >= lowest) {
        // Before the first entry whose level is not greater, so that the
        // newest of equal levels comes first.
        auto it = std::find_if(m_ZOrderList.begin(), m_ZOrderList.end(),
                               [level](const WNDZORDER& e) { return e.level <= level; });
        // With levels 9, 5, 2 a new 5 goes in front of the old 5. The search always finds a place,
        // because the level is at least that of the last entry.
        m_ZOrderList.insert(it, entry);
    } else {
        m_ZOrderList.push_back(entry);
    }
}

// ---- thread table --------------------------------------------------------------

void CAppSession::SetThread(int slot, CWinThread* thread) {
    if (!ValidThread(slot)) return;
    g_ThreadArray[static_cast<size_t>(slot)].store(thread);
    // Clearing the slot drops the id too, so a later thread in this slot is not matched by its
    // predecessor's id.
    if (!thread) m_ThreadIds[static_cast<size_t>(slot)].store(0);
}

CWinThread* CAppSession::GetThread(int slot) const {
    return ValidThread(slot) ? g_ThreadArray[static_cast<size_t>(slot)].load() : nullptr;
}

void CAppSession::SetThreadId(int slot, DWORD threadId) {
    if (ValidThread(slot)) m_ThreadIds[static_cast<size_t>(slot)].store(threadId);
}

int CAppSession::GetThreadIndex(DWORD threadId) const {
    // Zero marks a slot without an id and must not match one.
    if (threadId == 0) return -1;
    for (int i = 0; i < kThreadSlots; ++i)
        if (g_ThreadArray[static_cast<size_t>(i)].load() && m_ThreadIds[static_cast<size_t>(i)].load() == threadId)
            return i;
    return -1;
}

// ---- registry and tables -----------------------------------------------------------

int CAppSession::RegisterWindow(int kind, CWnd* window, DWORD threadId, int shown) {
    return g_WindowList.Register(kind, window, threadId, shown);
}

bool CAppSession::SetRegistryEntry(int kind, int index, CWnd* window, DWORD threadId) {
    return g_WindowList.SetEntry(kind, index, window, threadId);
}

CWnd* CAppSession::ReleaseRegistryEntry(int kind, int index) { return g_WindowList.ReleaseEntry(kind, index); }

#if defined(VRAN_WINDOW_THREAD_CHECK)
namespace {
// A window object is only for its own thread: another thread goes by the
// handle. Reports a caller on the wrong thread (and stops in ABORT builds).
void CheckWindowThread(const CWindowRegistry& list, int kind, int index) {
    const HWND handle = list.GetHandle(kind, index);
    if (handle == nullptr) return;
    const DWORD owner = ::GetWindowThreadProcessId(handle, nullptr);
    const DWORD caller = ::GetCurrentThreadId();
    // Owner 0 means the handle no longer names a window, so there is nothing to compare.
    if (owner == 0 || owner == caller) return;
    std::fprintf(stderr, "window thread check: kind %d entry %d belongs to thread %lu, taken on thread %lu\n", kind,
                 index, static_cast<unsigned long>(owner), static_cast<unsigned long>(caller));
    // The trace goes straight to descriptor 2, as backtrace_symbols_fd allocates no memory for the
    // text.
    void* frames[32];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 32), 2);
    if (VRAN_WINDOW_THREAD_CHECK == 2) std::abort();
}
}  // namespace
#endif

app::WindowThreadCheck app::WindowThreadCheckMode() {
#if !defined(VRAN_WINDOW_THREAD_CHECK)
    return WindowThreadCheck::kOff;
#elif VRAN_WINDOW_THREAD_CHECK == 2
    return WindowThreadCheck::kAbort;
#else
    return WindowThreadCheck::kLog;
#endif
}

CWnd* CAppSession::GetRegisteredWindow(int kind, int index) const {
#if defined(VRAN_WINDOW_THREAD_CHECK)
    // The check only reports or aborts; in logging builds the caller still gets the window.
    CheckWindowThread(g_WindowList, kind, index);
#endif
    return g_WindowList.GetWindow(kind, index);
}

void CAppSession::SetConnectionWindow(int entry, CWnd* window, DWORD threadId) {
    g_ConnectionWindows.SetWindow(entry, window, threadId);
}

BROADCAST_SETTINGS CAppSession::GetBroadcastSettings() const {
    // The copy is made under the lock, so a reader never gets half of an update.
    std::lock_guard<std::mutex> lock(m_BroadcastLock);
    return m_BroadcastSettings;
}

void CAppSession::SetBroadcastSettings(const BROADCAST_SETTINGS& settings) {
    std::lock_guard<std::mutex> lock(m_BroadcastLock);
    m_BroadcastSettings = settings;
}

void CAppSession::SetBroadcastMarketId(int market, int id) {
    if (!ValidMarket(market)) return;
    // Relaxed order is enough for the number itself, but it does not make other data written
    // earlier visible to the reader.
    g_BroadcastMarketIds[static_cast<size_t>(market)].store(id, std::memory_order_relaxed);
}

int CAppSession::GetBroadcastMarketIdOf(int market) const {
    if (!ValidMarket(market)) return 0;
    return g_BroadcastMarketIds[static_cast<size_t>(market)].load(std::memory_order_relaxed);
}

// ---- per-thread database flags ---------------------------------------------------

int CAppSession::GetCommonDbFlag(int thread) const {
    return ValidThread(thread) ? m_CommonDbOpen[static_cast<size_t>(thread)].load() : 0;
}

void CAppSession::SetCommonDbFlag(int thread, int value) {
    if (ValidThread(thread)) m_CommonDbOpen[static_cast<size_t>(thread)].store(value);
}

int CAppSession::GetUserDbFlag(int thread, int market) const {
    if (!ValidThread(thread) || !ValidMarket(market)) return 0;
    // Two neighbouring flags per thread: thread 3, market 1 is element 7.
    return m_UserDbOpen[static_cast<size_t>(thread * 2 + market)].load();
}

void CAppSession::SetUserDbFlag(int thread, int market, int value) {
    if (ValidThread(thread) && ValidMarket(market)) m_UserDbOpen[static_cast<size_t>(thread * 2 + market)].store(value);
}
