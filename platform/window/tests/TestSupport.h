// Helpers for the window tests: windows whose procedure is a lambda and a
// worker thread running its own message loop (the pump is test-support's).
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "platform/window/Window.h"
#include "test-support/Pump.h"

namespace wintest {

// Return kDefault from a handler to fall through to DefWindowProc.
constexpr LRESULT kDefault = INTPTR_MIN;
using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

HWND MakeWindow(Handler handler, DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr,
                RECT rect = RECT{0, 0, 200, 100}, DWORD exStyle = 0, int id = 0, LPCSTR className = nullptr);

// Registers (once) a class with this brush and styles using the lambda procedure.
LPCSTR ClassWithBrush(LPCSTR name, UINT style, HBRUSH brush);

using testsupport::PumpUntil;

// A thread with its own message loop; Call runs a function on it and waits
// (the caller keeps serving messages sent to it meanwhile).
class Worker {
public:
    Worker();
    ~Worker();
    void Call(const std::function<void()>& fn);
    DWORD ThreadId() const { return tid_; }
    HWND Control() const { return control_; }
    // Ends the loop, destroys the thread's windows and joins, pumping meanwhile.
    void Stop();

private:
    std::thread thread_;
    DWORD tid_ = 0;
    HWND control_ = nullptr;
    std::atomic<bool> done_{false};
    std::atomic<DWORD> stopper_{0};
};

}  // namespace wintest
