/*
 * Carries out what the menu commands ask of the open windows: it finds a window by kind through
 * the session or CUtility, then queries, shows, hides or messages it. First gives entry 0 of a
 * kind and FrameOf the MDI child around it, since visibility, height and focus history are read
 * from the frame while messages go to the window itself. Request records, tool windows and dialogs
 * are reached through the shell hooks; a hook that is not set makes the call do nothing or give 0.
 * GetAppCommandEnv hands out this implementation unless SetAppCommandEnv has put another in its
 * place.
 */
#include "app/CAppCommandEnv.h"

#include <atomic>
#include <cstring>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "app/ShellHooks.h"
#include "common/ContractSelection.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "platform/controls/Menu.h"
#include "platform/framework/Mdi.h"
#include "platform/sys/Help.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace {

// Null means either no session or no window in entry 0, and callers treat both alike.
CWnd* First(int kind) {
    CAppSession* s = GetAppSession();
    return s ? s->GetRegisteredWindow(kind, 0) : nullptr;
}

// The frame of a registered window (its parent), or the window itself.
CWnd* FrameOf(CWnd* window) {
    // A null window passes through as null, so FrameOf(First(kind)) can be written without a check
    // in between.
    CWnd* parent = window ? window->GetParent() : nullptr;
    return dynamic_cast<CMDIChildWnd*>(parent) ? parent : window;
}

// The view of a z-order frame, else the frame.
CWnd* ViewOf(CWnd* frame) {
    if (auto* f = dynamic_cast<CFrameWnd*>(frame))
        if (CWnd* v = reinterpret_cast<CWnd*>(f->GetActiveView())) return v;
    return frame;
}

// Asks the window list kind by kind, from 0 upwards, and returns the first kind that holds the
// view. A window that is not registered gives -1, the same as no window at all.
int KindOf(CWnd* view) {
    CAppSession* s = GetAppSession();
    if (!s || !view) return -1;
    for (int kind = 0; kind < kWindowKindCount; ++kind)
        if (s->g_WindowList.FindIndex(kind, view) >= 0) return kind;
    return -1;
}

// The hook does the filling and its result is passed on. 0 stands for no view, no hook or a view
// that filled nothing, so callers open an order window only on a non-zero result.
int Fill(CWnd* view, OT_INIT_INFO* info) {
    auto& fill = shell::GetHooks().fillRequest;
    return view && fill ? fill(view, info) : 0;
}

// The view is not tested here; both callers have already returned when there is no market watch.
void SetFocusFlag(CWnd* view) {
    if (auto& set = shell::GetHooks().setFocusFlag) set(view, 1);
}

class CTerminalCommandEnv : public CAppCommandEnv {
public:
    int GetSelectedRowType() override { return CUtility::GetSelectedMarketWatchRowType(); }
    int GetDepthSourceKind() override { return KindOf(CUtility::GetTopDepthWindow()); }
    bool IsTopVisible(int kind) override { return CUtility::GetActiveWindowOfKind(kind) != nullptr; }
    bool Exists(int kind) override { return CUtility::IsValidWindow(First(kind)) != 0; }
    bool IsShown(int kind) override { return CUtility::IsWindowShown(FrameOf(First(kind))) != 0; }
    int GetCount(int kind) override {
        CAppSession* s = GetAppSession();
        return s ? s->GetWindowCount(kind) : 0;
    }
    int GetCapacity(int kind) override { return CWindowRegistry::Capacity(kind); }
    std::string GetSelectedInstrument(bool) override {
        CAppSession* s = GetAppSession();
        if (!s) return {};
        const CONTRACT_SELECTION sel = s->GetMarketWatchSelection();
        // strnlen bounds the copy by the size of the field, so a name that fills the whole array
        // without a terminator is still read correctly.
        return std::string(sel.instrument_name, strnlen(sel.instrument_name, sizeof sel.instrument_name));
    }
    bool IsMarketWatchShown() override { return CUtility::GetFirstVisibleWindow() != nullptr; }
    bool IsLogonViewHidden() override {
        CWnd* logon = First(kKindLogon);
        // False also when there is no logon window, so the answer means that one exists and is
        // hidden.
        return logon && !CUtility::IsWindowShown(FrameOf(logon));
    }
    int GetSpreadHandOverFlag() override {
        auto& get = shell::GetHooks().getSpreadHandOverFlag;
        return get ? get() : 0;
    }
    int GetFrameHeight(int kind) override {
        CWnd* f = FrameOf(First(kind));
        if (!CUtility::IsValidWindow(f)) return 0;
        RECT r{};
        f->GetWindowRect(&r);
        return r.bottom - r.top;
    }
    int GetDisplayFlag(int kind) override {
        auto& get = shell::GetHooks().getDisplayFlag;
        CWnd* w = First(kind);
        return get && CUtility::IsValidWindow(w) ? get(w) : 0;
    }
    bool TookFocusAfter(int kind, int other) override {
        CAppSession* s = GetAppSession();
        if (!s) return false;
        // Gives the position of the frame's latest entry in the history, searching from the end.
        // It is -1 when the frame is missing or has not had the focus.
        auto lastFocus = [&](int k) -> long {
            CWnd* f = FrameOf(First(k));
            const std::vector<HWND>& history = s->GetFocusHistory();
            // i-- runs inside the condition, so the body sees size - 1 down to 0 and the unsigned
            // index is not used after it wraps.
            for (size_t i = history.size(); f && i-- > 0;)
                if (history[i] == f->GetSafeHwnd()) return static_cast<long>(i);
            return -1;
        };
        const long mine = lastFocus(kind);
        // With a history of A, B, A, C, the question "A after B" compares 2 with 1 and gives true.
        // A kind without an entry gives false, while one with an entry beats another that has
        // none.
        return mine >= 0 && mine > lastFocus(other);
    }
    bool TakeFree(int kind) override {
        CAppSession* s = GetAppSession();
        return s && s->TakeFreeWindow(kind, 1) != nullptr;
    }
    void SetFree(int kind, int index, bool free) override {
        if (CAppSession* s = GetAppSession()) s->g_WindowList.SetFreeFlag(kind, index, free ? 1 : 0);
    }
    bool Create(int kind) override { return CAppFactory().Create(kind, true) != nullptr; }
    void HideFirst(int kind) override {
        if (CWnd* f = FrameOf(First(kind)); CUtility::IsValidWindow(f)) f->ShowWindow(SW_HIDE);
    }
    void ToggleFirst(int kind) override {
        CWnd* f = FrameOf(First(kind));
        if (!CUtility::IsValidWindow(f)) return;
        // SW_SHOWNORMAL also activates the frame and brings it back from a minimised state.
        f->ShowWindow(CUtility::IsWindowShown(f) ? SW_HIDE : SW_SHOWNORMAL);
    }
    void FocusFirst(int kind) override {
        if (CWnd* w = First(kind); CUtility::IsValidWindow(w)) w->SetFocus();
    }
    void PostFirst(int kind, UINT message, WPARAM wParam) override {
        // Posting returns at once and the window handles the message later, so whatever the caller
        // does next comes before the window's reaction.
        if (CWnd* w = First(kind); CUtility::IsValidWindow(w)) w->PostMessage(message, wParam, 0);
    }
    LRESULT SendFirst(int kind, UINT message, WPARAM wParam) override {
        // The window has finished with the message when this returns. A missing window and an
        // answer of 0 look the same, which lets callers read 0 as "not taken" and go on to their
        // fallback.
        if (CWnd* w = First(kind); CUtility::IsValidWindow(w)) return w->SendMessage(message, wParam, 0);
        return 0;
    }
    void SendTop(int kind, UINT message, WPARAM wParam) override {
        if (CWnd* w = CUtility::GetActiveWindowOfKind(kind)) w->SendMessage(message, wParam, 0);
    }
    void PostMainCommand(UINT command) override {
        CAppSession* s = GetAppSession();
        // Posted, not sent: the current command finishes before the frame sees the new one, so
        // state meant for it must be set beforehand and left in place.
        if (CWnd* frame = s ? s->GetMainFrame() : nullptr) frame->PostMessage(WM_COMMAND, command, 0);
    }
    void SendMarketWatchCommand(UINT command) override {
        if (CWnd* w = First(kKindMarketWatch); CUtility::IsValidWindow(w)) w->SendMessage(WM_COMMAND, command, 0);
    }
    void FocusMainWindow() override { CUtility::FocusMainWindow(); }
    void ToggleMenuBar() override {
        CAppSession* s = GetAppSession();
        auto* frame = s ? dynamic_cast<CFrameWnd*>(s->GetMainFrame()) : nullptr;
        if (!frame) return;
        // The flag changes only once a frame is known, so it stays in step with what is on screen.
        // SetMenu with null detaches the menu without destroying it, and m_hMainMenu can be
        // attached again later.
        s->m_MenuShown = s->m_MenuShown ? 0 : 1;
        ::SetMenu(frame->GetSafeHwnd(), s->m_MenuShown ? s->m_hMainMenu : nullptr);
        ::DrawMenuBar(frame->GetSafeHwnd());
    }
    void NotifyOptionChain() override {
        if (CAppSession* s = GetAppSession()) s->NotifyOptionChain();
    }
    int FillFromSelection(OT_INIT_INFO* info) override {
        CAppSession* s = GetAppSession();
        auto* frame = s ? dynamic_cast<CMDIFrameWnd*>(s->GetMainFrame()) : nullptr;
        CMDIChildWnd* active = frame ? frame->MDIGetActive() : nullptr;
        // A visible active child decides the result alone: when its view fills nothing, 0 is
        // returned and the market watch is not tried. The watch is used only when no child is
        // active or the active one is not shown.
        if (active && CUtility::IsWindowShown(active)) return Fill(ViewOf(active), info);
        CWnd* watch = CUtility::GetFirstVisibleWindow();
        if (!watch) return 0;
        SetFocusFlag(watch);
        return Fill(watch, info);
    }
    int FillFromMarketWatch(OT_INIT_INFO* info) override {
        CWnd* watch = CUtility::GetFirstVisibleWindow();
        if (!watch) return 0;
        SetFocusFlag(watch);
        return Fill(watch, info);
    }
    int FillFromDepthSource(OT_INIT_INFO* info) override { return Fill(CUtility::GetTopDepthWindow(), info); }
    int FillFromOptionChain(OT_INIT_INFO* info) override {
        CWnd* chain = First(kKindOptionChain);
        return CUtility::IsWindowShown(FrameOf(chain)) ? Fill(chain, info) : 0;
    }
    void OpenOTWindow(OT_INIT_INFO* info) override {
        if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(info);
    }
    void RunDialog(UINT command) override {
        CAppSession* s = GetAppSession();
        if (auto& show = shell::GetHooks().showCommandDialog) show(s ? s->GetMainFrame() : nullptr, command);
    }
    void ShowToolWindow(UINT command, int slot) override {
        CAppSession* s = GetAppSession();
        if (auto& show = shell::GetHooks().showToolWindow) show(s ? s->GetMainFrame() : nullptr, command, slot);
    }
    void ShowSystemConfiguration() override {
        CAppSession* s = GetAppSession();
        if (auto& show = shell::GetHooks().showSystemConfiguration) show(s ? s->GetMainFrame() : nullptr, 0);
    }
    void OpenHelp() override {
        CAppSession* s = GetAppSession();
        // The folder of the help file depends on the current market; without a session market 0 is
        // used.
        const int market = s ? s->GetCurrentMarket() : 0;
        const std::string path = CUtility::GetPath(static_cast<int16_t>(market), 4) + "\\Vran-FXDHelp.chm";
        if (!platform::OpenHelpFile(path)) ShowMessage("The help file " + path + " could not be opened.");
    }
    void ShowOnlineFilter() override {
        CAppSession* s = GetAppSession();
        if (auto& show = shell::GetHooks().showOnlineFilter) show(s ? s->GetMainFrame() : nullptr);
    }
    void ShowMessage(const std::string& text) override { AfxMessageBox(text, MB_OK); }
};

// It has no data members and looks up the session at each call, so one instance serves everyone
// and does not depend on when the session is created.
CTerminalCommandEnv g_TerminalEnv;
std::atomic<CAppCommandEnv*> g_Env{nullptr};

}  // namespace

// The reference names the environment set at the time of the call; a holder of it does not follow
// a later SetAppCommandEnv.
CAppCommandEnv& GetAppCommandEnv() {
    CAppCommandEnv* env = g_Env.load();
    return env ? *env : g_TerminalEnv;
}

// Only the pointer is stored. The caller keeps ownership and must keep the object alive until
// another one, or null, is set and no one uses the old reference.
void SetAppCommandEnv(CAppCommandEnv* env) { g_Env.store(env); }
