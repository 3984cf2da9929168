// The activity log inquiry (window kind 37): the inquiry window's criteria
// bar with member, branch, dealer, "For" and "Pos" filters; after Enter a
// header grid with the contract and the time of the inquiry and a four-row
// grid of order and trade activities, paged by Page Up, Page Down, Home, End.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "inquiry/ActivityLogRecords.h"
#include "inquiry/CActivityLogHelper.h"
#include "inquiry/CComInquiryWnd.h"
#include "ui/ListWindowCommands.h"

class CGridCtrl;

// The session's colours of the activity log, which each new window takes.
COLOR_INQUIRY& ActivityLogColours();

class CActivityLogInq : public CComInquiryWnd {
    DECLARE_DYNCREATE(CActivityLogInq)
public:
    // Controls and labels added to the criteria bar.
    enum : int { kTm = 18, kBranch = 19, kDealer = 20, kFor = 21, kPos = 22 };
    enum : int { kLabelTm = 22, kLabelBranch = 23, kLabelDealer = 24, kLabelFor = 25, kLabelPos = 26 };
    static constexpr UINT kHeaderGridId = 1;
    static constexpr UINT kActivityGridId = 2;
    // Context-menu commands.
    enum : UINT {
        kCmdConfig = 23801,
        kCmdHeader = 23802,
        kCmdCaption = 23803,
        kCmdPreview = 23804,
        kCmdPrint = 23805,
        kCmdExport = 23806,
        kCmdCopy = 23807,
    };

    CActivityLogInq();
    ~CActivityLogInq() override;

    int ShowView(int mode, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    void OnDefaultAction() override;
    void OnEscape() override;
    void OnArrowKey(int id) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Paging (1 previous, 2 next, 3 first, 4 last).
    void Page(int direction);
    // The context menu as it would show now (0 for a separator; greyed ones flagged).
    using MenuEntry = ui::LIST_MENU_ENTRY;
    std::vector<MenuEntry> BuildContextMenu() const;
    void OnMenuCommand(UINT id);
    // Copy, export and print.
    std::vector<std::string> GridLines(const CGridCtrl& grid, bool heading, const std::string& separator) const;
    void CopyToClipboard();
    void ExportToFile();
    int WriteExport(const std::string& path);
    void PrepareReport() override;

    bool InCriteriaMode() const { return m_nCriteriaMode != 0; }
    CGridCtrl* HeaderGrid() const { return m_pHeaderGrid.get(); }
    CGridCtrl* ActivityGrid() const { return m_pActivityGrid.get(); }
    const CActivityLogHelper* Query() const { return m_pQuery.get(); }
    const ACTIVITY_LOG_CRITERIA& Criteria() const { return m_ActivityCriteria; }
    int ColumnWidth(int col) const { return m_nColumnWidths[col]; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT ShowStatus(WPARAM wParam, LPARAM lParam);

private:
    void CreateFilters();
    void CreateGrids();
    void ShowCriteria(bool show);
    void ShowGrids(bool show);
    void EnterResults();
    void FillHeaderRow();
    void ShowPage();
    void ApplyColours() override;
    void FillForList();
    void FillPosList();
    void SetFrameModes(int mode);
    int PriceDecimals() const;
    void ToggleColumn(int col);

    int32_t m_nMarket = 0;
    int32_t m_nCriteriaMode = 1;
    std::unique_ptr<CGridCtrl> m_pHeaderGrid;
    std::unique_ptr<CGridCtrl> m_pActivityGrid;
    std::unique_ptr<CActivityLogHelper> m_pQuery;
    std::array<int32_t, 18> m_nColumnWidths = {};
    int32_t m_nLastDirection = 3;
    int32_t m_nCriteriaPending = 1;
    ACTIVITY_LOG_CRITERIA m_ActivityCriteria = {};
};

// Installs the views of the activity log, auction and snap-quote kinds.
void InstallInquiryViews();
