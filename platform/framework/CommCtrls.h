// The framework's classes over the common controls (header, list, tab,
// tooltip, slider, month calendar, date-time picker): each creates its control
// or attaches to a dialog's, turns calls into the control's messages and takes
// reflected notifications through its message map.
#pragma once

#include <string>

#include "platform/controls/BarDefs.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlTypes.h"
#include "platform/controls/DateDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CWnd.h"

class CImageList;

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetItemCount() const;
    int InsertItem(int index, HDITEM* item);
    BOOL DeleteItem(int index);
    BOOL GetItem(int index, HDITEM* item) const;
    BOOL SetItem(int index, HDITEM* item);
    BOOL GetItemRect(int index, LPRECT rect) const;
    int OrderToIndex(int order) const;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int InsertColumn(int col, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertColumn(int col, const LVCOLUMN* column);
    BOOL DeleteColumn(int col);
    BOOL GetColumn(int col, LVCOLUMN* column) const;
    int GetColumnWidth(int col) const;
    BOOL SetColumnWidth(int col, int width);
    int InsertItem(int index, LPCSTR text);
    int InsertItem(const LVITEM* item);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemCount(int count);
    BOOL SetItemText(int index, int subItem, LPCSTR text);
    std::string GetItemText(int index, int subItem) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const;
    int GetNextItem(int index, int flags) const;
    int GetSelectedCount() const;
    BOOL EnsureVisible(int index, BOOL partialOK);
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    int HitTest(LVHITTESTINFO* info) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD exStyle);
    COLORREF SetBkColor(COLORREF c);
    BOOL SetTextColor(COLORREF c);
    BOOL SetTextBkColor(COLORREF c);
    BOOL RedrawItems(int first, int last);
    // The list's header (an object of the list's, naming the header window).
    CHeaderCtrl* GetHeaderCtrl() const;
    ~CListCtrl() override;

private:
    mutable CHeaderCtrl* header_ = nullptr;
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int InsertItem(int index, LPCSTR text);
    int InsertItem(int index, TCITEM* item);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL GetItem(int index, TCITEM* item) const;
    BOOL SetItem(int index, TCITEM* item);
    int GetCurSel() const;
    int SetCurSel(int index);
    BOOL GetItemRect(int index, LPRECT rect) const;
    // larger TRUE: the window rectangle for a display area; FALSE: the reverse.
    void AdjustRect(BOOL larger, LPRECT rect);
};

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    virtual BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool over a rectangle of wnd (an empty rectangle with id 0: the whole window).
    BOOL AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect);
    void Activate(BOOL activate);
    void SetDelayTime(UINT delayMs);
    void SetDelayTime(DWORD which, int delayMs);
    int SetMaxTipWidth(int width);
    void RelayEvent(LPMSG msg);
    int GetToolCount() const;
    void Pop();
    void Update();
    // Sends a prepared tool record (TTM_ADDTOOL and friends).
    LRESULT SendToolInfo(UINT message, TOOLINFO* info) const;
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetPos() const;
    void SetPos(int pos);
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetTicFreq(int freq);
    int SetPageSize(int size);
    int GetPageSize() const;
    int SetLineSize(int size);
    int GetLineSize() const;
};

class CMonthCalCtrl : public CWnd {
    DECLARE_DYNAMIC(CMonthCalCtrl)
public:
    // Made at a point, the calendar takes the size it needs.
    virtual BOOL Create(DWORD style, const POINT& pt, CWnd* parent, UINT id);
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL GetCurSel(SYSTEMTIME* date) const;
    BOOL SetCurSel(const SYSTEMTIME& date);
    BOOL GetMinReqRect(LPRECT rect) const;
    BOOL SetToday(const SYSTEMTIME& date);
    BOOL SetRange(const SYSTEMTIME* minDate, const SYSTEMTIME* maxDate);
    COLORREF SetColor(int which, COLORREF c);
};

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // GDT_VALID with the time, GDT_NONE when the picker shows no date.
    DWORD GetTime(SYSTEMTIME* time) const;
    // nullptr: no date (pickers with DTS_SHOWNONE).
    BOOL SetTime(const SYSTEMTIME* time);
    BOOL SetFormat(LPCSTR format);
    BOOL SetRange(const SYSTEMTIME* minDate, const SYSTEMTIME* maxDate);
    HWND GetMonthCalCtrl() const;
};
