#include "test-support/ModalScript.h"

#include <chrono>

namespace testsupport {
namespace {
constexpr UINT kRunStep = WM_APP + 0x5A1;
// A step that keeps answering false is given up after this long.
constexpr auto kStepBound = std::chrono::seconds(10);
constexpr const char* kClass = "VranTestModalScript";
}  // namespace

ModalScript::ModalScript() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = &ModalScript::Proc;
        wc.lpszClassName = kClass;
        ::RegisterClass(&wc);
        registered = true;
    }
    m_Window = ::CreateWindowEx(0, kClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtr(m_Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ModalScript::~ModalScript() {
    if (m_Window) {
        ::SetWindowLongPtr(m_Window, GWLP_USERDATA, 0);
        ::DestroyWindow(m_Window);
    }
}

void ModalScript::Add(Step step) { m_Steps.push_back(std::move(step)); }

// Two messages are kept in flight: a message filter may open a modal loop
// while it holds one (an idle lock does), and the other then runs the steps
// inside that loop.
void ModalScript::Start() {
    if (Done()) return;
    ::PostMessage(m_Window, kRunStep, 0, 0);
    ::PostMessage(m_Window, kRunStep, 0, 0);
}

void ModalScript::RunNext() {
    if (Done()) return;
    const auto now = std::chrono::steady_clock::now();
    if (!m_Started) {
        m_Started = true;
        m_StepStart = now;
    }
    const bool finished = m_Steps[m_Next]();
    if (finished || now - m_StepStart >= kStepBound) {
        if (!finished) ++m_Abandoned;
        ++m_Next;
        m_StepStart = now;
    }
    if (!Done() && m_Window) ::PostMessage(m_Window, kRunStep, 0, 0);
}

LRESULT ModalScript::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunStep) {
        if (auto* self = reinterpret_cast<ModalScript*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA))) self->RunNext();
        return 0;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace testsupport
