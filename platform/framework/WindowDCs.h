// Device contexts bound to a window for the life of the object: CPaintDC
// between BeginPaint and EndPaint (WM_PAINT handlers), CClientDC on the client
// area and CWindowDC on the whole window, outside painting.
#pragma once

#include "platform/gfx/CDC.h"
#include "platform/window/Window.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    HWND m_hWnd = nullptr;
    PAINTSTRUCT m_ps{};

private:
    HDC source_ = nullptr;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
    HWND m_hWnd = nullptr;

private:
    HDC source_ = nullptr;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;
    HWND m_hWnd = nullptr;

private:
    HDC source_ = nullptr;
};
