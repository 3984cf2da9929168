// A report list whose rows may carry their own background colour (a row's
// item data points at its COLORREF) and whose header offers a menu that shows
// and hides columns; clicking a column title does nothing.
#pragma once

#include <string>

#include "platform/framework/CMenu.h"
#include "platform/framework/CommCtrls.h"

class CKXListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CKXListCtrl)
public:
    static constexpr DWORD kRowColours = 1;
    static constexpr UINT kFirstColumnCmd = 25;
    static constexpr UINT kOriginalSizeCmd = 50;

    void SetListFlags(DWORD add, DWORD remove);
    DWORD GetListFlags() const { return m_dwFlags; }
    void SetDefaultRowBack(COLORREF c) { m_crDefaultBack = c; }
    // The column menu: one checked item per shown column, then "Set Original Size".
    void BuildColumnMenu(CMenu& menu);
    void ShowColumnMenu();
    void OnColumnMenuCommand(UINT id);
    void SetOriginalSize();
    std::string GetColumnWidths();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnCustomDraw(NMHDR* hdr, LRESULT* result);

private:
    int ColumnCount();

    COLORREF m_crDefaultBack = RGB(255, 255, 255);
    DWORD m_dwFlags = 0;
};
