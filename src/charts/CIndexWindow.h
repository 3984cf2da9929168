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
#include "securities/StripGridView.h"

class CMenu;

class CIndexWindow : public CStripGridView {
    DECLARE_DYNCREATE(CIndexWindow)
public:
    static constexpr UINT kGridId = 1112;
    static constexpr UINT kUpButton = 101;
    static constexpr UINT kDownButton = 102;
    static constexpr int kColumns = 4;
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
    int RestoreSettings() override;
    int StoreSettings(int instance) override;
    int GetWindowKind() override;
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
    const std::vector<INDEX_ROW_DATA>& GetRows() const { return m_Rows; }
    bool BroadcastReceived() const { return m_bBroadcast; }
    int MenusShown() const { return m_nMenusShown; }
    std::string BuildSettingsString();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg LRESULT OnHostDataMsg(WPARAM wParam, LPARAM lParam) { return OnDataArrived(wParam, lParam); }
    afx_msg LRESULT OnColoursMsg(WPARAM wParam, LPARAM lParam) { return OnColoursChanged(wParam, lParam); }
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
    void MoveRowToTop();
    void MoveTopRowToEnd();
    void ToggleColumn(int col);
    void ApplySettings(const std::string& value);

    std::vector<INDEX_ROW_DATA> m_Rows;
    std::map<std::string, int> m_RowOfName;
    int m_nRowsMadeVisible = -1;
    bool m_bBroadcast = false;
    bool m_bFullLogged = false;
    int m_nMenusShown = 0;
};

// The widths a hidden column gets back, and the widths the window starts with.
inline constexpr int kIndexColumnWidths[CIndexWindow::kColumns] = {90, 60, 13, 60};
