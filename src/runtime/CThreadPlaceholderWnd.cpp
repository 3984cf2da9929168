#include "runtime/CThreadPlaceholderWnd.h"

std::vector<CThreadPlaceholderWnd::Received> CThreadPlaceholderWnd::GetReceived() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Received;
}

BOOL CThreadPlaceholderWnd::CreateHidden(CWnd* parent, LPCSTR name) {
    return CreateEx(0, AfxRegisterWndClass(0), name, WS_OVERLAPPED, 0, 0, 0, 0,
                    parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

LRESULT CThreadPlaceholderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Received.push_back({message, wParam, lParam, GetCurrentThreadId()});
        return m_Answer;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
