// A headless display with a test window class whose windows log their
// messages and paint themselves in a colour of their own.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/gfx/CDC.h"
#include "platform/window/Window.h"
#include "test-support/Pump.h"

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    DWORD thread;
};

class DisplayTest : public ::testing::Test {
protected:
    static constexpr const char* kClass = "VranTestPaint";
    static constexpr const char* kDblClass = "VranTestDbl";

    void SetUp() override;
    void TearDown() override;

    // A window painting `colour` over its client area.
    HWND Make(DWORD style, int x, int y, int w, int h, COLORREF colour, HWND parent = nullptr,
              const char* cls = kClass);
    // Pumps this thread's messages until done() holds (bounded by real time).
    static bool PumpUntil(const std::function<bool()>& done, int boundMs = 10000) {
        return testsupport::PumpUntil(done, boundMs);
    }
    // Pumps for a moment: what is queued and what it brings in turn.
    static void PumpAll() { testsupport::PumpUntil([] { return false; }, 20); }
    std::vector<Logged> Messages(HWND hwnd, UINT first, UINT last);
    void ClearLog();
    COLORREF At(HWND top, int x, int y);

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static std::mutex logMutex;
    static std::vector<Logged> log;
    static std::atomic<LRESULT> hitAnswer;  // what windows answer to WM_NCHITTEST, 0 = default
    static std::atomic<HWND> transparentWnd;
};

// A UI thread running its own message loop; tasks run on it through a message.
class Worker {
public:
    Worker();
    ~Worker();
    // Runs fn on the worker and waits for it, pumping the caller's queue meanwhile.
    void Run(const std::function<void()>& fn);
    DWORD Id() const { return id_; }

private:
    std::thread thread_;
    std::atomic<DWORD> id_{0};
};
