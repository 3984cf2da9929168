// The records the standard controls exchange with their parents and callers:
// owner-draw items, scroll info, header items and notifications, tool records.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/controls/ControlDefs.h"
#include "platform/window/Window.h"

// Item data of owner-drawn items (an alias other headers may repeat).
using ULONG_PTR = uintptr_t;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

struct DELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    ULONG_PTR itemData;
};

// The scroll bar's state as SetScrollInfo/GetScrollInfo pass it (28 bytes).
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int32_t nMin;
    int32_t nMax;
    UINT nPage;
    int32_t nPos;
    int32_t nTrackPos;
};
static_assert(sizeof(SCROLLINFO) == 28);
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

struct HDITEM {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
    UINT type;
    void* pvFilter;
    UINT state;
};
using LPHDITEM = HDITEM*;
using HDITEMA = HDITEM;

struct NMHEADER {
    NMHDR hdr;
    int iItem;
    int iButton;  // 0 left, 1 right, 2 middle
    HDITEM* pitem;
};
using LPNMHEADER = NMHEADER*;
using NMHEADERA = NMHEADER;

struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};

struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};

// A tool of a tooltip: a window (TTF_IDISHWND, uId = its handle) or a
// rectangle of a window, with its text or LPSTR_TEXTCALLBACK.
struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
using LPTOOLINFO = TOOLINFO*;
using TOOLINFOA = TOOLINFO;
using TTTOOLINFO = TOOLINFO;

// TTN_NEEDTEXT: the owner fills lpszText, or szText (at most 79 characters).
struct NMTTDISPINFO {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using LPNMTTDISPINFO = NMTTDISPINFO*;
using NMTTDISPINFOA = NMTTDISPINFO;
using TOOLTIPTEXT = NMTTDISPINFO;
using TOOLTIPTEXTA = NMTTDISPINFO;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;
