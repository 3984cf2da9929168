// Window destruction: owned windows first, then WM_DESTROY to the window and
// its children (each on the thread that owns it), WM_NCDESTROY last.
#include <algorithm>

#include "platform/window/Internal.h"

using namespace platform::detail;

namespace {

void FreeDestroyedLocked(Wnd* w, HWND hwnd, std::vector<DroppedMessage>& dropped);

// Destroys one window that this thread owns, with its subtree.
BOOL DestroyOwned(HWND hwnd) {
    std::vector<HWND> owned;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w || w->destroying) return FALSE;
        w->destroying = true;
        if (!w->parent) {
            for (HWND h : TopLevels()) {
                Wnd* o = Lookup(h);
                if (o && o->owner == hwnd) owned.push_back(h);
            }
        }
    }
    for (HWND h : owned) DestroyWindow(h);

    bool wasVisible = false;
    {
        std::lock_guard lock(WindowLock());
        if (Wnd* w = Lookup(hwnd)) {
            wasVisible = (w->style & WS_VISIBLE) != 0;
            w->style &= ~WS_VISIBLE;
        }
    }
    if (wasVisible) Notify(hwnd, platform::WindowChange::kHidden);

    SendMessage(hwnd, WM_DESTROY, 0, 0);

    // Children may belong to other threads; DestroyWindow asks their owners.
    for (;;) {
        HWND child = nullptr;
        {
            std::lock_guard lock(WindowLock());
            Wnd* w = Lookup(hwnd);
            if (!w) break;
            for (HWND c : w->children) {
                Wnd* cw = Lookup(c);
                if (cw && !cw->destroying) {
                    child = c;
                    break;
                }
            }
        }
        if (!child) break;
        if (!DestroyWindow(child)) {
            // A child that could not be destroyed (its thread is gone) is unlinked.
            std::lock_guard lock(WindowLock());
            Wnd* w = Lookup(hwnd);
            if (w) w->children.erase(std::remove(w->children.begin(), w->children.end(), child), w->children.end());
            if (Wnd* cw = Lookup(child)) cw->parent = nullptr;
        }
    }

    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    Notify(hwnd, platform::WindowChange::kDestroyed);

    std::vector<DroppedMessage> dropped;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return TRUE;
        FreeDestroyedLocked(w, hwnd, dropped);
    }
    RunReleases(dropped);
    return TRUE;
}

// The last of a destroy, under the window lock: the window leaves the table.
void FreeDestroyedLocked(Wnd* w, HWND hwnd, std::vector<DroppedMessage>& dropped) {
    auto& sib = SiblingsOf(w);
    sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
    for (HWND c : w->children) {
        if (Wnd* cw = Lookup(c)) cw->parent = nullptr;  // only children whose thread ended
    }
    ForgetInputStateLocked(hwnd);
    auto& pl = w->queue->paintList;
    pl.erase(std::remove(pl.begin(), pl.end(), hwnd), pl.end());
    PurgeWindowFromQueue(*w->queue, hwnd, dropped);
    FreeWindowLocked(w);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
    ThreadQueue* mine = CurrentQueueIfAny();
    bool own;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        own = w->queue == mine;
    }
    if (own) return DestroyOwned(hwnd);
    // Another thread's window: its owner destroys it while we wait. A send to a
    // window whose thread has ended returns 0 at once.
    return SendMessage(hwnd, kMsgDestroy, 0, 0) ? TRUE : FALSE;
}
