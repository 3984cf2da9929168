#include "TestWindows.h"

namespace {

thread_local std::vector<RecordedMessage> t_Recorded;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) {
        t_Recorded.push_back({hwnd, message, wParam, lParam});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* RecordingClass() {
    static const char* name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "RuntimeTestRecorder";
        RegisterClass(&wc);
        return "RuntimeTestRecorder";
    }();
    return name;
}

}  // namespace

std::vector<RecordedMessage>& RecordedMessages() { return t_Recorded; }

HWND CreateRecordingWindow(bool visible) {
    return CreateWindowEx(0, RecordingClass(), "recorder", WS_OVERLAPPED | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10,
                          nullptr, nullptr, nullptr, nullptr);
}
