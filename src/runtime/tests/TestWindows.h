// Plain windows for the runtime's tests: each records the messages it gets.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/Window.h"

struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages received by every recording window of this thread, in order.
std::vector<RecordedMessage>& RecordedMessages();

// A top-level recording window on the calling thread (visible when asked).
HWND CreateRecordingWindow(bool visible);

// Dispatches the calling thread's messages until the predicate holds or the
// real-time bound passed; returns the predicate's last value.
template <typename Pred>
bool PumpUntil(Pred pred, int boundMs = 10000) {
    MSG msg;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!pred() && std::chrono::steady_clock::now() < deadline) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        else
            std::this_thread::yield();
    }
    return pred();
}

// Dispatches whatever is queued now.
void PumpPending();
