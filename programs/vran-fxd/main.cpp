// The terminal: the host clock on the main thread, the display, the session,
// the single-instance guard and the application object, then the message loop.
#include <csignal>
#include <ctime>
#include <cstdio>
#include <pthread.h>
#include <thread>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "common/WindowMessages.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/framework/CommonDialogWindows.h"
#include "platform/framework/MessageBoxWindow.h"
#include "platform/sys/NamedMutex.h"
#include "runtime/CSysTime.h"
#include "wiring/TerminalWiring.h"

namespace {
// SIGTERM and SIGINT are taken by one waiting thread (they are blocked on
// every other), which posts WM_CLOSE to the frame: the run ends as a close
// does. A logged-on terminal's close asks for the sign-off, which no one
// answers here: its links are closed first (the frame goes back to the logon
// view), and the close is posted again every two seconds until the run ends.
void WatchSignals(sigset_t set) {
    bool closeAsked = false;
    int ticksToRetry = 0;
    for (;;) {
        // A close asked for before the frame exists is posted once it does.
        const timespec tick{0, 100 * 1000 * 1000};
        const int sig = sigtimedwait(&set, nullptr, &tick);
        if (sig == SIGUSR2) return;
        if (sig == SIGTERM || sig == SIGINT) {
            closeAsked = true;
            ticksToRetry = 0;
        }
        if (!closeAsked || ticksToRetry-- > 0) continue;
        if (CAppSession* s = GetAppSession())
            if (CWnd* frame = s->GetMainFrame(); frame && ::IsWindow(frame->GetSafeHwnd())) {
                if (s->GetLoggedOnMarketCount() > 0) ::PostMessage(frame->GetSafeHwnd(), WM_CLOSE_CONNECTION, 1, 0);
                ::PostMessage(frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
                ticksToRetry = 20;
            }
    }
}
// The signal thread, stopped and joined on every way out of main: a thread
// still joinable when main returns ends the process with SIGABRT.
class SignalWatcher {
public:
    explicit SignalWatcher(sigset_t set) : m_Thread(WatchSignals, set) {}
    ~SignalWatcher() { Stop(); }
    void Stop() {
        if (!m_Thread.joinable()) return;
        pthread_kill(m_Thread.native_handle(), SIGUSR2);
        m_Thread.join();
    }
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    std::thread m_Thread;
};
}  // namespace

int main() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    SignalWatcher watcher(set);
    GetSysTime();
    platform::controls::SetMenuBarHandling(true);
    if (!platform::display::Start()) {
        std::fputs("vran-fxd: cannot open the display\n", stderr);
        return 1;
    }
    const bool onScreen = platform::display::BackendName() != "headless";
    platform::fw::InstallMessageBoxWindow(onScreen);
    platform::fw::InstallCommonDialogWindows(onScreen);
    if (!onScreen) wiring::InstallHeadlessBoxEcho();

    CAppSession session;
    platform::NamedMutex guard("XFNARVXWQ");
    CKORVEXApp app(guard.LastError());
    wiring::InstallTerminalWiring();
    AfxWinMain();
    wiring::EndTerminalWiring();
    // Before the session goes: the thread asks it for the frame.
    watcher.Stop();
    return app.m_EndedEarly ? 1 : 0;
}
