#include "platform/controls/Subclass.h"

#include <map>
#include <mutex>
#include <vector>

namespace platform::controls {

namespace {

struct Hooked {
    WNDPROC original = nullptr;
    std::vector<std::pair<HWND, MessageHook>> hooks;
};

// Windows of every UI thread may be hooked; the table is shared under a lock and
// a hook runs on the hooked window's own thread, outside the lock.
std::mutex g_lock;
std::map<HWND, Hooked>& Table() {
    static std::map<HWND, Hooked> table;
    return table;
}

LRESULT HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC original = nullptr;
    std::vector<MessageHook> hooks;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = Table().find(hwnd);
        if (it == Table().end()) return DefWindowProc(hwnd, msg, wParam, lParam);
        original = it->second.original;
        for (auto& h : it->second.hooks) hooks.push_back(h.second);
    }
    for (auto& hook : hooks) {
        LRESULT result = 0;
        if (hook(hwnd, msg, wParam, lParam, &result)) return result;
    }
    const LRESULT r = CallWindowProc(original, hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        std::lock_guard<std::mutex> lock(g_lock);
        Table().erase(hwnd);
    }
    return r;
}

void Unhook(HWND hwnd, std::map<HWND, Hooked>::iterator it) {
    // Only put the procedure back when nobody subclassed the window after us.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == &HookProc)
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
    else
        return;  // keep the entry: the later subclass still calls through us
    Table().erase(it);
}

}  // namespace

void AddMessageHook(HWND hwnd, HWND owner, MessageHook hook) {
    if (!IsWindow(hwnd)) return;
    std::lock_guard<std::mutex> lock(g_lock);
    auto& entry = Table()[hwnd];
    if (!entry.original) {
        entry.original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookProc));
    }
    for (auto& h : entry.hooks)
        if (h.first == owner) {
            h.second = std::move(hook);
            return;
        }
    entry.hooks.emplace_back(owner, std::move(hook));
}

void RemoveMessageHook(HWND hwnd, HWND owner) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Table().find(hwnd);
    if (it == Table().end()) return;
    auto& hooks = it->second.hooks;
    for (auto h = hooks.begin(); h != hooks.end(); ++h)
        if (h->first == owner) {
            hooks.erase(h);
            break;
        }
    if (hooks.empty() && IsWindow(hwnd)) Unhook(hwnd, it);
}

void RemoveHooksOf(HWND owner) {
    std::vector<HWND> windows;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        for (auto& [hwnd, entry] : Table())
            for (auto& h : entry.hooks)
                if (h.first == owner) windows.push_back(hwnd);
    }
    for (HWND w : windows) RemoveMessageHook(w, owner);
}

}  // namespace platform::controls
