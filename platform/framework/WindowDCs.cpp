// Each context draws on the target of the one the window layer hands out and
// gives that one back when it goes.
#include "platform/framework/WindowDCs.h"

#include "platform/display/Display.h"
#include "platform/framework/CWnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    source_ = ::BeginPaint(m_hWnd, &m_ps);
    if (source_) AttachSameTarget(*CDC::FromHandle(source_));
    m_ps.hdc = GetSafeHdc();
}

CPaintDC::~CPaintDC() {
    PAINTSTRUCT ps = m_ps;
    ps.hdc = source_;
    ::EndPaint(m_hWnd, &ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    source_ = ::GetDC(m_hWnd);
    if (source_) AttachSameTarget(*CDC::FromHandle(source_));
}

CClientDC::~CClientDC() {
    if (source_) ::ReleaseDC(m_hWnd, source_);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    source_ = ::GetWindowDC(m_hWnd);
    if (source_) AttachSameTarget(*CDC::FromHandle(source_));
}

CWindowDC::~CWindowDC() {
    if (source_) ::ReleaseDC(m_hWnd, source_);
}
