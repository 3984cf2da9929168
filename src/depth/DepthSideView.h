// The base of the depth windows that show a buy and a sell grid side by side:
// their grids, the display state they all keep and save, the menu commands,
// mouse buttons, painting and notifications they answer alike, and the moves
// of a selection between the two sides.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "depth/DepthMenu.h"
#include "depth/DepthView.h"
#include "depth/DepthWindow.h"
#include "ui/CMDIChildView.h"

class CBrush;
class CGridCtrl;
struct CTRL_NOTIFY;

class CDepthSideView : public CMDIChildView {
public:
    // How one window keeps and answers what the others keep and answer alike.
    struct SIDE_STYLE {
        int gridCount;          // the grids the window owns, by its own numbering
        int buyGrid, sellGrid;  // the two sides among them
        UINT firstId, lastId;   // the range of the grids' control ids
        int32_t sideFlag;       // what both sides' saved flags start as
        depth::SideFlag saved;  // what a side's saved flag records
        bool savesTitle;        // the pane's title goes into the saved state
        LRESULT keyResult;      // the answer to a notification the view takes as a key
        const char* exportName;  // the export dialog's file name
        bool exportSaysFailure;  // a file that cannot be written is said
    };
    // The grids the shared commands work on.
    struct SIDE_GRIDS {
        std::vector<CGridCtrl*> lined;      // take the grid lines on and off
        std::vector<CGridCtrl*> cleared;    // lose their selection before an export
        std::vector<CGridCtrl*> repainted;  // repainted when highlighting turns
    };

    ~CDepthSideView() override;

    // Its kind times 1000 and how many of that kind are open.
    int GetWindowKind() override;
    uint16_t SaveWindowState(BYTE** blob) override;
    // The settings line stored as name: the frame's fields, each side shown
    // (by the saved flag's kind), the layouts, grid lines and highlighting.
    int StoreSideSettings(const char* name, int number);
    // The saved flags, layouts, grid lines and highlighting back onto the grids.
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    virtual void OnMenuCommand(UINT id) = 0;
    // A grid's notification goes to OnGridNotify, whose answer is the result;
    // any other is a key for the view.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    virtual int OnGridNotify(UINT id, const CTRL_NOTIFY* n) = 0;
    // An arrow key in the grid of control id moves the selection (see depth::MoveSideSelection); 0.
    int MoveDepthSelection(UINT id, int key);
    // The report's lines for the print view, the clipboard and an export file.
    virtual std::vector<std::string> PrintLines() = 0;
    virtual std::vector<std::string> CopyLines() = 0;
    virtual std::vector<std::string> ExportLines(const std::string& path) = 0;
    // No report is started while a print job runs.
    void PrintReport();
    void CopyToClipboard();
    void ExportData();
    // The export's lines into path; false when the file cannot be made.
    bool WriteExport(const std::string& path);
    bool IsHighlightOn() const { return m_bHighlight != 0; }
    bool AreGridLinesOn() const { return m_bGridLines != 0; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    explicit CDepthSideView(const SIDE_STYLE& style);

    CGridCtrl& G(int g) const { return *m_pGrids[g]; }
    // One grid the window makes: its number, control id, size, place and grid style.
    struct GRID_SPEC {
        int grid;
        UINT id;
        int rows, cols;
        RECT rect;
        uint32_t style;
    };
    // The notifications a grid that takes clicks and keys sends.
    static const uint32_t kClickAndKeyBits;
    // Makes the grids as child windows in the application's grid font, text
    // on back, with the style bits set.
    void MakeGrids(std::initializer_list<GRID_SPEC> specs, COLORREF text, COLORREF back, uint32_t bits);
    // The buy and the sell grid; null before they are made.
    CGridCtrl* BuySide() const { return m_pGrids[m_Style.buyGrid].get(); }
    CGridCtrl* SellSide() const { return m_pGrids[m_Style.sellGrid].get(); }
    // The made grid of control id, or null.
    CGridCtrl* GridOfId(UINT id) const;
    // Whether a notification from control id (window from) is one of the
    // window's grids': by default, a made grid's id in the style's range.
    virtual bool FromOwnGrid(UINT id, HWND from) const;
    // The screen's scale across, and a width scaled by it.
    float XFactor() const;
    int Scaled(int width) const;
    // The labels' text and the window's background.
    virtual COLORREF TextColour() const = 0;
    virtual COLORREF BackColour() const = 0;
    virtual void ShowPopupMenu() = 0;
    // Each side shown as its restored flag says (by default as it is).
    virtual void ShowSavedSides() {}
    // The highlighting command of every side-by-side window's menu.
    static constexpr UINT kHighlightCommand = 58;
    virtual void ApplyPalettes() = 0;

    // Runs id when it is one of the commands spec names that every window
    // answers alike (colours of colourKind, grid lines, export, copy, caption,
    // print and preview, highlighting); false, and nothing done, for any other.
    bool RunSharedCommand(UINT id, const depth::MENU_SPEC& spec, int colourKind, const SIDE_GRIDS& grids);
    // The menu's state: highlighting, grid lines, caption and print items,
    // and once the grids are made the header item (either side showing its
    // column-title bar, or with titleBars false its grid) and each side's
    // columnsPerSide columns shown.
    depth::MENU_STATE SideMenuState(int columnsPerSide, bool titleBars) const;
    static bool TitleBarShown(CGridCtrl& g) { return depth::TitleBarShown(g); }
    static void ShowTitleBar(CGridCtrl& g, bool show) { depth::ShowTitleBar(g, show); }
    // New colours onto every grid (text on back as its default and its entry
    // 0) and both sides' selection colours.
    void RecolourGrids(COLORREF text, COLORREF back, COLORREF selectedText, COLORREF selectedBack);
    // Every grid and the window repainted at once.
    void RepaintAll();
    // A grid's button codes (left or right, down or double).
    static bool IsClick(UINT code);
    // What a grid's notification does before the window's own handling: the
    // popup menu on a right button, the focus flag on a left one.
    void BeforeGridNotify(UINT code);
    depth::TWO_SIDE_STATE SavedState() {
        return {m_bBuyFlag, m_bSellFlag, m_bSavedGridLines, m_bSavedHighlight, m_strBuyLayout, m_strSellLayout,
                m_strViewTitle};
    }
    void SetFocusReturn(int mode) { depth::SetFocusMode(*this, mode); }
    // Both sides' selection cleared (when the grids are made).
    void ClearSideSelection();

    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);

    const SIDE_STYLE m_Style;
    std::vector<std::unique_ptr<CGridCtrl>> m_pGrids;
    // Display state: the fixed part of the saved state (each side's flag,
    // grid lines, highlighting), then its texts.
    int32_t m_bBuyFlag, m_bSellFlag, m_bSavedGridLines = 0, m_bSavedHighlight = 1;
    std::string m_strBuyLayout, m_strSellLayout, m_strViewTitle;
    int32_t m_bGridLines = 0;
    int32_t m_bHighlight = 1;
    int16_t m_nPricePrecision = 4;
    CBrush* m_pCtlBrush = nullptr;
};

namespace depth {

// The last row from the top whose first cell holds a number other than 0; -1 when none.
int LastFilledRow(const CGridCtrl& grid);
// An arrow key in a grid (fromBuy, fromSell: which side's, if either): left and right
// go to the other side's first row, up and down move the selection, crossing
// to the other side past either end; a row with no number is not selected.
void MoveSideSelection(CGridCtrl& buy, CGridCtrl& sell, bool fromBuy, bool fromSell, int key);

}  // namespace depth
