// The spread activity log window (kind 39): every stored entry,
// modification, cancellation and trade of the user's spread orders on one
// combination, the two legs in a description row above; filtered to
// proprietary orders, all clients or one client account; printed, exported
// and copied.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/CSpdMBP.h"
#include "localdb/records/OrderKeys.h"
#include "localdb/records/UserRecords.h"
#include "ui/CMDIChildView.h"

class CGridCtrl;
struct CTRL_NOTIFY;

// The window's colours in the colour scheme's order.
struct COLOR_SPD_ACTIVITY_LOG {
    COLORREF background = 0x009664;  // window and cells
    COLORREF text = 0xFFFFFF;
    COLORREF selected = 0x00FFFF;  // selected text and grid lines
};
static_assert(sizeof(COLOR_SPD_ACTIVITY_LOG) == 12);

// The first record of the kind's colour array; the colour schemes write it.
COLOR_SPD_ACTIVITY_LOG& SpreadActivityLogColours();

class CSpdActivityLog : public CMDIChildView {
    DECLARE_DYNCREATE(CSpdActivityLog)
public:
    enum : UINT { kIdDescription = 1, kIdList = 2 };
    enum : int { kFilter = 0, kAccount = 1 };
    enum : UINT {
        kCmdConfig = 23901, kCmdHeader, kCmdCaption, kCmdPreview, kCmdPrint, kCmdExport, kCmdCopy,
    };
    enum Filter : int { kAll = 0, kPro = 1, kClient = 2, kAllClients = 3 };
    static constexpr int kListColumns = 12;
    static constexpr int kDescriptionColumns = 13;
    static constexpr int kMinRows = 7;

    CSpdActivityLog();
    ~CSpdActivityLog() override;

    // ---- Showing and filtering -------------------------------------------------------
    // The log of a combination; 1.
    int ShowCombination(const SPD_COMBINATION& combination);
    // Only the frame: the log needs a combination, which the task hands over.
    int ShowView(int request, int extra) override;
    void ApplyFilter(const std::string& filter, const std::string& account);
    static SPD_CONTRACTS_KEY BuildLogKey(const SPD_COMBINATION& combination);
    // The combination the description row shows (tokens 0).
    SPD_COMBINATION CombinationFromDescription() const;

    // ---- Hooks ------------------------------------------------------------------------
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    int GetWindowKind() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // A notification of a control or grid; the result handed back.
    int OnControlNotify(UINT id, const CTRL_NOTIFY* n);
    void OnMenuCommand(UINT id);

    // ---- Reports ------------------------------------------------------------------------
    std::vector<std::string> PrintLines();
    std::vector<std::string> CopyLines();
    std::vector<std::string> ExportLines(const std::string& path);
    bool WriteExport(const std::string& path);
    void CopyToClipboard();
    void ExportLog();
    void ShowContextMenu();

    // ---- For the tests and the program ---------------------------------------------------
    CGridCtrl* GetDescriptionGrid() const { return m_pDescription.get(); }
    CGridCtrl* GetListGrid() const { return m_pList.get(); }
    std::string CtrlText(int n) const;
    void SetCtrlText(int n, const std::string& text);
    bool CtrlEnabled(int n) const;
    int DefaultWidth(int col) const { return m_Widths[static_cast<size_t>(col)]; }
    COLOR_SPD_ACTIVITY_LOG& Colours() { return m_Colours; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);

private:
    // One record into a row; `filtered` takes the filter's three differences.
    void FillRow(int row, const ldb_spd_order_info& r, bool filtered);
    void SetListAlignments();
    void ReadLog(const SPD_COMBINATION& combination, SpdRecordList& out) const;
    void ApplyColours();
    std::vector<std::string> DescriptionLines(const std::string& sep);
    std::vector<std::string> ListLines(const std::string& sep);
    std::vector<std::string> ReportLines(const std::string& sep, const char* title, const char* closing);
    void FocusCtrl(int n);

    COLOR_SPD_ACTIVITY_LOG m_Colours;
    std::array<int, kListColumns> m_Widths{};
    int m_nPrecision = 7;
    std::unique_ptr<CGridCtrl> m_pDescription;
    std::unique_ptr<CGridCtrl> m_pList;
};
