// The "Give up Trades" dialog: lists the member's give-up trades by status,
// approves or rejects the selected pending ones, approves all, saves the list
// to a give-up trade file and approves the trades of such a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"
#include "posttrade/CGiveUpTrd.h"

class CBulkTradeLink;

class CGiveUpTrdDlg : public CDialog {
public:
    enum : UINT {
        kTemplate = 183,
        kReject = 101,
        kApprove = 102,
        kApproveAll = 103,
        kPrint = 105,
        kExit = 106,
        kPending = 109,
        kRejected = 110,
        kApproved = 111,
        kParticipant = 112,
        kBuySell = 113,
        kBuySellLabel = 114,
        kParticipantLabel = 115,
        kRefresh = 116,
        kSave = 117,
        kSaveAll = 118,
        kStatus = 511,
        kList = 1091,
        kFileName = 1103,
        kBrowse = 1104,
        kUpload = 1105,
    };

    // The link of the CD connection (null: the installed one).
    explicit CGiveUpTrdDlg(CWnd* parent = nullptr, CBulkTradeLink* link = nullptr);
    ~CGiveUpTrdDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { OnExit(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnHostData(const uint8_t* data, size_t length);
    void OnInvitation();
    void OnRefresh();
    void OnPendingTrades();
    void OnApprovedTrades();
    void OnRejectedTrades();
    void OnRowSelected();
    void OnApprove() { ApproveOrReject(kApprove); }
    void OnReject() { ApproveOrReject(kReject); }
    void ApproveOrReject(UINT button);
    void OnApproveAll();
    void OnPrint();
    // One printed row: the first fourteen column texts padded to their widths, then the order number.
    static std::string FormatPrintLine(const DISPLAY_GVUP_INFO& row);
    // The printed column header line.
    static std::string PrintHeaderLine();
    void OnSave();
    void OnSaveAll();
    int SaveToFile(const std::string& path, bool all);
    void OnExit();
    void OnBrowse();
    void UploadClientFile();
    std::string FindUploadedLine(int32_t trade, double order) const;
    // <0, 0, >0 for two rows by a column, ascending; a strict weak order.
    static int CompareRows(const DISPLAY_GVUP_INFO& a, const DISPLAY_GVUP_INFO& b, int column);
    void SortBy(int column);

    std::string GetStatusText() const;
    const std::vector<DISPLAY_GVUP_INFO>& Rows() const { return m_Rows; }
    CListCtrl& List() { return m_List; }
    CGiveUpTrd& Model() { return *m_Model; }
    bool UploadInProgress() const { return m_UploadInProgress; }

    // Process-wide: set by Approve All; the sort direction and column.
    static bool s_ApproveAll;
    static bool s_SortAscending;
    static int s_SortColumn;

private:
    CBulkTradeLink* Link() const;
    void SetStatus(const std::string& text);
    void Enable(UINT id, bool on);
    bool Checked(UINT id) const;
    std::string ItemText(UINT id) const;
    bool Reload();
    void FillList();
    void ClearUpload(bool enable);
    void EnableApproveAllIfOpen();
    void ReleaseParkedRequests();
    void Focus(UINT id);

    CBulkTradeLink* m_Link;
    std::unique_ptr<CGiveUpTrd> m_Model;
    CListCtrl m_List;
    std::vector<DISPLAY_GVUP_INFO> m_Rows;
    GIVEUP_FILTER m_Filter;
    bool m_RejectedView = false;
    bool m_ApprovedView = false;
    int16_t m_RejectClicks = 0;
    int16_t m_ApproveClicks = 0;
    bool m_ApproveAllPending = false;
    int32_t m_LastTrade = 0;
    double m_LastOrder = 0;
    int16_t m_LastBuySell = 0;
    std::string m_SaveFolder, m_SaveAllFolder, m_UploadFolder;
    bool m_UploadInProgress = false;
    std::vector<std::string> m_UploadedLines;
    int m_LastSortColumn = 0;
    bool m_Filling = false;
};
