// Steps a test runs from inside a modal loop it cannot return from: each step
// runs on a message posted to a hidden window of the calling thread, so any
// message loop of that thread (a dialog's, a nested one) dispatches it.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/window/Window.h"

namespace testsupport {

class ModalScript {
public:
    // A step answers false to be asked again later (what it waits for has not
    // happened yet); a step is given up after ten seconds of that.
    using Step = std::function<bool()>;
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Appends steps; the first is posted by Start.
    void Add(Step step);
    void Start();
    bool Done() const { return m_Next >= m_Steps.size(); }
    // Steps given up after too many tries.
    int Abandoned() const { return m_Abandoned; }
    // Steps not reached yet.
    int Remaining() const { return static_cast<int>(m_Steps.size() - m_Next); }

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RunNext();
    HWND m_Window = nullptr;
    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    bool m_Started = false;
    std::chrono::steady_clock::time_point m_StepStart;
    int m_Abandoned = 0;
};

}  // namespace testsupport
