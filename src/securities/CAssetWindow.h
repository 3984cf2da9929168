// The asset price window (window kind 6, beside the index windows): the
// underlying assets of the derivatives segment with bid, ask, spot and the
// spot's change, kept from the asset broadcasts, which the first asset window
// also stores and hands on to the depth windows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "localdb/CKorvexDB.h"
#include "securities/AssetData.h"
#include "securities/StripGridView.h"

class CMenu;

class CAssetWindow : public CStripGridView {
    DECLARE_DYNCREATE(CAssetWindow)
public:
    static constexpr UINT kGridId = 1;
    static constexpr UINT kUpButton = 101;
    static constexpr UINT kDownButton = 102;
    static constexpr UINT_PTR kDisplayTimer = 1700;
    static constexpr UINT kDisplayTimerMs = 1500;
    static constexpr int kHighlightCount = 5;
    // Context-menu commands.
    static constexpr UINT kCmdPriceFont = 50, kCmdColumnName = 51, kCmdColumnBid = 52, kCmdColumnAsk = 53,
                          kCmdColumnSpot = 54, kCmdSystemConfiguration = 55, kCmdGridLines = 56, kCmdExport = 57,
                          kCmdCopy = 58, kCmdHeader = 59, kCmdDisplay = 60, kCmdCaption = 61, kCmdColumnChange = 62,
                          kCmdColumnChangePercent = 63, kCmdFirstRow = 64, kCmdLastRow = 163;
    static constexpr UINT kEditCopy = 57634;
    // Posted to itself at creation: the stored layout is taken once the frame
    // holds the window in the kind-6 list.
    static constexpr UINT kCmdRestoreSettings = 49;

    CAssetWindow();
    ~CAssetWindow() override;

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
    LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    void OnDisplayTimer();
    void OnScrollUp();
    void OnScrollDown();

    // ---- Menu, layout and rows (the context menu's commands) ------------------------
    // Builds the context menu as it stands now; the caller owns it.
    void BuildContextMenu(CMenu& menu);
    void ShowContextMenu(CPoint screen);
    void OnLayoutCommand(UINT id);
    void OnRowCommand(UINT id);
    void SwitchDisplay();
    // Writes every cell to the file as comma-separated text; false when it could not.
    bool ExportTo(const std::string& path);

    // ---- State, for the colour schemes and the tests ---------------------------------
    const std::vector<ASSET_DATA>& GetRows() const { return m_Rows; }
    int GetShortMessageCount() const { return m_nShortMessages; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg LRESULT OnHostDataMsg(WPARAM wParam, LPARAM lParam) { return OnHostData(wParam, lParam); }
    afx_msg LRESULT OnColoursMsg(WPARAM wParam, LPARAM lParam) { return OnColoursChanged(wParam, lParam); }
    DECLARE_MESSAGE_MAP()

private:
    // Broadcast handling.
    void AssetUpdate(uint8_t* data, size_t length);
    void AssetRefresh();
    void DepthUpdate(uint8_t* data);
    void DepthRefresh();
    // The row of the last broadcast's asset; -1 when none is shown.
    int LastRow() const;
    double ShownValue(int row, int col) const;
    // A price cell's new value, coloured by how it moved (cmp) from what the cell showed.
    void ShowValue(int row, int col, double value, int cmp, int precision);
    int RowOf(int32_t token);
    void TakeName(ASSET_DATA& row, int32_t token) const;
    bool StoresForKind() const;
    void StorePrices(const uint8_t* data, const std::string& instrument) const;
    void HandOn(const uint8_t* data, size_t length) const;
    void ApplyColours();
    void ApplyPriceFont();
    // Geometry.
    void MoveBottoms(int delta);
    void MoveRowToTop();
    void MoveTopRowToEnd();
    void ToggleColumn(int col, int width);
    std::string BuildSettingsString();
    void ApplySettings(const std::string& value);

    std::vector<ASSET_DATA> m_Rows;
    std::unordered_map<int32_t, int> m_RowOfToken;
    std::map<int32_t, ASSETNAMEPRECISION> m_Names;
    int32_t m_nLastToken = 0;
    int m_nShortMessages = 0;
};

// The restore widths of the six columns, and the widths the window starts with.
inline constexpr int kAssetRestoreWidths[6] = {80, 150, 90, 90, 90, 80};
inline constexpr int kAssetInitialWidths[6] = {80, 150, 90, 90, 80, 80};
