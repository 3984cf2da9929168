// The reports download status dialog: the market, the user and member of the
// download, a box per report ticked as its trailer is processed, the progress
// of the download and its replay, and OK, which ends the download.
#pragma once

#include <string>

#include "platform/framework/CDialog.h"
#include "platform/framework/MessageMap.h"

class CReportStatDialog : public CDialog {
public:
    static constexpr UINT IDD = 179;
    static constexpr UINT kMarketText = 1016;
    static constexpr UINT kUserText = 1095;
    static constexpr UINT kMemberText = 1096;
    static constexpr UINT kTradesBox = 1103;
    static constexpr UINT kOpenOrdersBox = 1104;
    static constexpr UINT kOrderLogBox = 1108;
    static constexpr UINT kSpreadOrderLogBox = 1109;
    static constexpr UINT kSpreadTradesBox = 1110;
    static constexpr UINT kProgress = 1102;
    static constexpr UINT kStatusText = 1086;
    static constexpr int kBoxCount = 5;

    CReportStatDialog();
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override { OnOkClicked(); }
    void OnCancel() override { OnCancelClicked(); }
    afx_msg LRESULT OnDownloadFinished(WPARAM wParam, LPARAM lParam);
    void OnOkClicked();
    void OnCancelClicked();

    // One step of the progress bar (when the dialog is open).
    void StepIt();
    // The report box of a report number 1-5; 0 for another.
    static UINT BoxOfReport(int number);

    std::string m_MarketText;
    std::string m_MemberText;
    std::string m_UserText;
    std::string m_StatusText;
    int16_t m_Market = 0;
    int m_Range = 400;
    int m_Step = 10;
    int m_StepCount = 40;
    int m_Ticked[kBoxCount] = {};
    int m_Finished = 0;
    int m_Busy = 0;
    int m_Show = 1;

    DECLARE_MESSAGE_MAP()

private:
    void ShowTexts();
    void EndDownload();
};
