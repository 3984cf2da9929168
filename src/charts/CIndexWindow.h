// The index window (window kind 6, beside the asset window): one grid row per
// market index with its value and its change against the previous close,
// coloured by the direction of the last move; a one-row ticker in its short
// display, and the opener of the index graph.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/IndexWindowData.h"
#include "securities/AssetData.h"
#include "securities/CAssetWindow.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChildView.h"

class CMenu;

class CIndexWindow : public CMDIChildView {
    DECLARE_DYNCREATE(CIndexWindow)
public:
    static constexpr UINT kGridId = 1112;
    static constexpr UINT kUpButton = 101;
    static constexpr UINT kDownButton = 102;
    static constexpr int kColumns = 4;
    static constexpr int kRowHeight = 16;
    static constexpr int kMaxShownRows = 20;
    // The menu's row commands name 100 rows, so the window keeps no more.
    static constexpr int kMaxRows = 100;
    // Context-menu commands.
    static constexpr UINT kCmdColumnName = 51, kCmdColumnValue = 52, kCmdColumnIndicator = 53,
                          kCmdColumnChange = 54, kCmdSystemConfiguration = 55, kCmdGridLines = 56, kCmdExport = 57,
                          kCmdCopy = 58, kCmdHeader = 59, kCmdDisplay = 60, kCmdCaption = 61, kCmdFirstRow = 62,
                          kCmdLastRow = 161, kCmdFirstGraph = 162, kCmdLastGraph = 261;
    static constexpr UINT kEditCopy = 57634;
    // Posted to itself at creation: the stored layout is taken once the frame
    // holds the window in the kind-6 list.
    static constexpr UINT kCmdRestoreSettings = 49;

    CIndexWindow();
    ~CIndexWindow() override;

    // ---- Hooks ----------------------------------------------------------------
    int ShowView(int request, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    uint16_t SaveWindowState(BYTE** blob) override;
    int RestoreSettings() override;
    int StoreSettings(int instance) override;
    int GetWindowKind() override;
    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- Messages ----------------------------------------------------------------
    LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    // One host message of the bytes that arrived, read as the index broadcast
    // when it has the index layout; the caller keeps the buffer.
    void ReadBroadcast(uint8_t* data, size_t length, int16_t market);
    LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);

    // ---- Menu, layout and rows (the context menu's commands) ------------------------
    // Builds the context menu as it stands now; the caller owns it.
    void BuildContextMenu(CMenu& menu);
    void ShowContextMenu(CPoint screen);
    void OnLayoutCommand(UINT id);
    void OnRowCommand(UINT id);
    void OnGraphCommand(UINT id);
    void SwitchDisplay();
    void ExportTo(const std::string& path);

    // ---- State, for the colour schemes and the tests ---------------------------------
    COLOR_INDEX m_Colours;
    COLOR_INDEX& Colours() { return m_Colours; }
    CGridCtrl* GetGrid() const { return m_pGrid.get(); }
    const std::vector<INDEX_ROW_DATA>& GetRows() const { return m_Rows; }
    int GetDisplayMode() const { return m_nDisplayMode; }
    int GetCaptionFlag() const { return m_nCaption; }
    int GetGridLinesFlag() const { return m_nGridLines; }
    bool BroadcastReceived() const { return m_bBroadcast; }
    int GetScrollMax() const { return m_nScrollMax; }
    int MenusShown() const { return m_nMenusShown; }
    int GetScrollPage() const { return m_nScrollPage; }
    CAssetArrowButton& GetUpButton() { return m_Up; }
    CAssetArrowButton& GetDownButton() { return m_Down; }
    // The shown rows (height not -1); above 20, 20 less the hidden rows.
    int ShownRowCount() const;
    int RowPitch() const;
    std::string BuildSettingsString();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg LRESULT OnHostDataMsg(WPARAM wParam, LPARAM lParam) { return OnDataArrived(wParam, lParam); }
    afx_msg LRESULT OnColoursMsg(WPARAM wParam, LPARAM lParam) { return OnColoursChanged(wParam, lParam); }
    afx_msg LRESULT OnSaveUserSettings(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void IndexUpdate(uint8_t* data, int records);
    void IndexRefresh();
    // The data row of an index name; a new row for a name not seen before
    // (-1 when the window holds its most rows).
    int RowOf(const std::string& name);
    void InitRowCells(int row, const char* name);
    void ApplyColours();
    void DeleteUnconfirmed();
    // Geometry.
    void MoveBottoms(int delta);
    void MoveRights(int delta);
    // Grows the frame where it cuts the grid (or the arrow buttons of the
    // short display); a frame the dealer made larger stays so.
    void FitFrameToGrid();
    void SetScrollFor(int rows);
    void SetScrollRange(int max, int page);
    void MoveRowToTop();
    void MoveTopRowToEnd();
    void ToggleColumn(int col);
    void ApplySettings(const std::string& value);

    std::unique_ptr<CGridCtrl> m_pGrid;
    CAssetArrowButton m_Up;
    CAssetArrowButton m_Down;
    std::vector<INDEX_ROW_DATA> m_Rows;
    std::map<std::string, int> m_RowOfName;
    int16_t m_nRowCount = 0;
    int16_t m_nDisplayMode = 1;
    int16_t m_nCaption = 0;
    int32_t m_nGridLines = 1;
    int m_nRowsMadeVisible = -1;
    bool m_bBroadcast = false;
    bool m_bFullLogged = false;
    int m_nMenusShown = 0;
    int m_nScrollPos = 0;
    int m_nScrollMax = 0;
    int m_nScrollPage = 0;
    ASSET_WINDOW_STATE m_State{};
    std::string m_ColumnLayout;
    std::string m_RowLayout;
};

// The widths a hidden column gets back, and the widths the window starts with.
inline constexpr int kIndexColumnWidths[CIndexWindow::kColumns] = {90, 60, 13, 60};
