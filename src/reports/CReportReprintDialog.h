// The report reprint selector: the market statistics and spread market
// statistics reports last received, with their copies and when each was
// generated as the user's request file keeps them; prints one again from the
// copy the report processing keeps, through the paged print view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/MessageMap.h"
#include "reports/CRRQData.h"

class CReportReprintDialog : public CDialog {
public:
    static constexpr UINT IDD = 178;
    static constexpr UINT kReportList = 1096;
    static constexpr UINT kMarketSelector = 1097;
    static constexpr UINT kCopiesEdit = 1098;
    static constexpr UINT kCopiesSpin = 1099;
    static constexpr UINT kChange = 1100;
    static constexpr UINT kReprint = 1036;
    static constexpr UINT kExit = 1106;
    static constexpr UINT kStatus = 1101;
    static constexpr int kRows = 2;

    explicit CReportReprintDialog(CWnd* parent = nullptr);
    ~CReportReprintDialog() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Enter: the dialog repaints and stays open.
    void OnOK() override;
    // Escape and the close box save the copies like Exit.
    void OnCancel() override;

    afx_msg void OnReportListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnReportListKeyDown(NMHDR* header, LRESULT* result);
    afx_msg void OnReportListSetFocus(NMHDR* header, LRESULT* result);
    afx_msg void OnMarketChange();
    afx_msg void OnChangeCopies();
    afx_msg void OnReprint();
    afx_msg void OnExit();
    afx_msg void OnClose();

    void FillReportList();
    // The kept copy of the selected row's report: 1 when it exists.
    int FindSelectedReportFile(std::string& path);
    // Prints the report through the print view with `copies` as the print
    // dialog's copies; false when nothing was printed (the status says why).
    bool SpoolReports(const std::string& reportPath, int copies);
    // A byte copy, expanded when the source is compressed; false when it failed.
    bool CopyReportFile(const std::string& destination, const std::string& source);

    std::string StatusText() const;

    int m_Copies = 0;
    std::unique_ptr<CRRQData> m_pRequestFiles[2];
    CListCtrl m_ReportList;
    HWND m_MarketSelector = nullptr;
    HWND m_CopiesEdit = nullptr;
    HWND m_CopiesSpin = nullptr;
    HWND m_ChangeButton = nullptr;
    HWND m_ReprintButton = nullptr;
    HWND m_ExitButton = nullptr;
    HWND m_StatusText = nullptr;
    int16_t m_SelectedRow = 0;
    // -1 while no market is logged on.
    int16_t m_Market = -1;
    // Copies changed since the request file was last rewritten.
    bool m_CopiesChanged = false;

    DECLARE_MESSAGE_MAP()

private:
    CRRQData* RequestFiles() const;
    // The request-file entry each row shows, or -1 for a row without one.
    int EntryOfRow(int row) const;
    std::string RowTitle(int row) const;
    void SetStatus(const std::string& text);
    void EnableCopyControls(bool enable);
    // Shows the row's status and copies and enables the controls when it has a title.
    void ShowRow(int row);
    void SelectMarketName(int market);
    // Rewrites the current market's request file; false with the status set when it failed.
    bool SaveCopies();
};

// Runs the selector modally for the report reprint command; other commands
// go to the hook installed before.
void InstallReportReprint();
