/*
 * Messages from WM_USER up are recorded per window and passed on to the test's handler. One static
 * window procedure serves all the windows and finds the object through a map kept per thread, so a
 * window must be pumped on the thread that made it. PumpPending feeds the procedure, and Count
 * reads what it stored.
 */
#include "NetTestWindow.h"

#include <map>

namespace nettest {

namespace {

thread_local std::map<HWND, RecordingWindow*> t_windows;

}  // namespace

LRESULT RecordingWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_USER) {
        auto it = t_windows.find(hwnd);
        if (it != t_windows.end()) {
            RecordingWindow* self = it->second;
            self->notes_.push_back({msg, wParam, lParam});
            // The handler gets a reference into notes_, which holds only until another note is
            // added.
            if (self->onNote) self->onNote(self->notes_.back());
        }
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

RecordingWindow::RecordingWindow() {
    static const WORD registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &RecordingWindow::WindowProc;
        wc.lpszClassName = "NetTestRecorder";
        return RegisterClass(&wc);
    }();
    (void)registered;
    hwnd_ = CreateWindowEx(0, "NetTestRecorder", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    t_windows[hwnd_] = this;
}

RecordingWindow::~RecordingWindow() {
    // Erased before the window goes, so a message during its destruction finds no object.
    t_windows.erase(hwnd_);
    DestroyWindow(hwnd_);
}

void RecordingWindow::PumpPending(int rounds) {
    MSG m;
    for (int i = 0; i < rounds; ++i) {
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

size_t RecordingWindow::Count(UINT msg, int event) const {
    size_t n = 0;
    for (const Note& note : notes_)
        if (note.msg == msg && (event < 0 || LOWORD(static_cast<uintptr_t>(note.lParam)) == event)) ++n;
    return n;
}

}  // namespace nettest
