#include "app/MainThreadTask.h"

#include <memory>

#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "platform/framework/CWnd.h"

namespace mainthread {

bool Post(std::function<void()> task) {
    CAppSession* s = GetAppSession();
    CWnd* frame = s ? s->GetMainFrame() : nullptr;
    HWND target = frame ? frame->GetSafeHwnd() : nullptr;
    if (!target || !task) return false;
    auto held = std::make_unique<std::function<void()>>(std::move(task));
    if (!::PostMessage(target, WM_MAIN_THREAD_TASK, 0, reinterpret_cast<LPARAM>(held.get()))) return false;
    held.release();  // the handler frees it
    return true;
}

LRESULT Run(LPARAM task) {
    std::unique_ptr<std::function<void()>> held(reinterpret_cast<std::function<void()>*>(task));
    if (held && *held) (*held)();
    return 0;
}

}  // namespace mainthread
