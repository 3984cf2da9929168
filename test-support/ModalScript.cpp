#include "test-support/ModalScript.h"

#include <map>

namespace testsupport {
namespace {
constexpr UINT kRunStep = WM_APP + 0x5A1;
constexpr int kMaxTries = 5000;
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

void ModalScript::Start() {
    if (!Done()) ::PostMessage(m_Window, kRunStep, 0, 0);
}

void ModalScript::RunNext() {
    if (Done()) return;
    const bool finished = m_Steps[m_Next]();
    if (finished || ++m_Tries >= kMaxTries) {
        if (!finished) ++m_Abandoned;
        ++m_Next;
        m_Tries = 0;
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
