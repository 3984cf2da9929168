// The base of the two kind-6 windows, the asset window and the index window:
// a grid that is a one-row strip beside two arrow buttons in the short
// display and a scrolled list in the full one. It holds the grid, the
// buttons and the layout both save alike, the scrolling of the full display
// and the frame's fit around the grid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "securities/AssetData.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChildView.h"

// One of the two owner-drawn arrow buttons of the short display: a triangle
// that sends its command to the parent when clicked.
class CAssetArrowButton : public CWnd {
public:
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, bool up);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    bool m_bUp = true;
};

class CStripGridView : public CMDIChildView {
    DECLARE_DYNAMIC(CStripGridView)
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kMaxShownRows = 20;

    uint16_t SaveWindowState(BYTE** blob) override;
    void OnEscape() override;

    COLOR_INDEX m_Colours;
    COLOR_INDEX& Colours() { return m_Colours; }
    CGridCtrl* GetGrid() const { return m_pGrid.get(); }
    int GetDisplayMode() const { return m_nDisplayMode; }
    int GetCaptionFlag() const { return m_nCaption; }
    int GetGridLinesFlag() const { return m_nGridLines; }
    int GetScrollMax() const { return m_nScrollMax; }
    int GetScrollPage() const { return m_nScrollPage; }
    CAssetArrowButton& GetUpButton() { return m_Up; }
    CAssetArrowButton& GetDownButton() { return m_Down; }
    // The shown rows (height not -1); above 20, 20 less the hidden rows.
    int ShownRowCount() const;
    int RowPitch() const;

protected:
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg LRESULT OnSaveUserSettings(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Grows the frame where it cuts the grid (or the arrow buttons of the
    // short display), so that the view holds them whole with the grid's own
    // margin around them; a frame the dealer made larger stays so.
    void FitFrameToGrid();
    // The full display's scroll range for that many rows, a row a step.
    void SetScrollFor(int rows);
    void SetScrollRange(int max, int page);

    std::unique_ptr<CGridCtrl> m_pGrid;
    CAssetArrowButton m_Up;
    CAssetArrowButton m_Down;
    int16_t m_nRowCount = 0;
    int16_t m_nDisplayMode = 1;
    int16_t m_nCaption = 0;
    int32_t m_nGridLines = 1;
    int m_nScrollPos = 0;
    int m_nScrollMax = 0;
    int m_nScrollPage = 0;
    ASSET_WINDOW_STATE m_State{};
    std::string m_ColumnLayout;
    std::string m_RowLayout;
};
