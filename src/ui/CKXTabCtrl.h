// The program's tab strip: every tab drawn by the strip as a slanted tab or
// a box, the selected tab in the live colours of what it shows (read through
// each tab's KXTABCOLOR), and the selected tab dragged to another place.
#pragma once

#include <map>

#include "platform/framework/CommCtrls.h"
#include "platform/gfx/GdiObjects.h"

// The colours of the pane or page a tab shows; the strip never owns them.
struct KXTABCOLOR {
    COLORREF* background;
    COLORREF* text;
};

class CKXTabCtrl : public CTabCtrl {
    DECLARE_DYNAMIC(CKXTabCtrl)
public:
    static constexpr UINT kHoverMs = 1000;

    CKXTabCtrl() = default;
    ~CKXTabCtrl() override;

    KXTABCOLOR SetTabColor(int tab, COLORREF* background, COLORREF* text);
    // The colour entry of a tab; false when it has none.
    bool GetTabColor(int tab, KXTABCOLOR& out) const;
    void EnableTabDrag(int allowed) { m_bDragAllowed = allowed; }
    void SetSlantedTabs(int slanted) { m_bSlanted = slanted; }
    int TabFromPoint(int x, int y) const;
    int IsDragging() const { return m_bDragging; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg LRESULT OnMouseHover(WPARAM flags, LPARAM pos);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg LRESULT OnDeleteItem(WPARAM index, LPARAM);
    afx_msg void OnSelChange(NMHDR* hdr, LRESULT* result);

private:
    void MoveTab(int from, int to);
    void ExchangeTabs(int a, int b);
    void DrawTab(CDC& dc, int index, COLORREF back, COLORREF text, bool outline, CFont& font);

    std::map<int, KXTABCOLOR> m_Colours;
    int m_bSlanted = 0;
    int m_bDragging = 0;
    POINT m_ptPointer{0, 0};
    int m_nDragSource = -1;
    int m_nDropIndex = -1;
    int m_bDragAllowed = 1;
};
