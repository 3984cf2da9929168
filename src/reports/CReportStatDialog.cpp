/*
 * Shows how far a report download has come and lets the user end it once it is done. CReportWnd
 * sets the market and user texts, opens the dialog while m_Show is 1 and moves the bar through
 * StepIt; WM_REPORT_DONE then brings OnDownloadFinished, which can tick a box and enables OK.
 * m_Busy is set from OnInitDialog until that message and holds back keys and Cancel. EndDownload
 * tells the logon view, closes the market's report connection and ends the dialog.
 */
#include "reports/CReportStatDialog.h"

#include <cstring>

#include "common/WindowMessages.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/Framework.h"
#include "platform/sys/StringTable.h"
#include "reports/ReportHost.h"
#include "reports/TextIds.h"

namespace {
constexpr const char* kDownloading = "Reports are being Downloaded.Please Wait....";
constexpr const char* kFinished = "Report Download Finished Successfully....";
// Disabled, so the user cannot type in these fields; ShowTexts still fills them from code.
constexpr DWORD kReadOnlyEdit = WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL;
constexpr DWORD kReportBox = WS_VISIBLE | WS_DISABLED | BS_AUTOCHECKBOX;
}  // namespace

BEGIN_MESSAGE_MAP(CReportStatDialog, CDialog)
    ON_MESSAGE(WM_REPORT_DONE, OnDownloadFinished)
END_MESSAGE_MAP()

CReportStatDialog::CReportStatDialog() : CDialog(IDD, nullptr) { RegisterTemplate(); }

void CReportStatDialog::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Reports Download Status";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 230;
    t.cy = 210;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    t.items = {
        {kMarketText, "Edit", "", kReadOnlyEdit | ES_CENTER, 0, 8, 6, 214, 12},
        {0xFFFF, "Button", "User Details : ", WS_VISIBLE | BS_GROUPBOX, 0, 8, 22, 214, 30},
        {0xFFFF, "Static", "UserID :", WS_VISIBLE | SS_LEFT, 0, 16, 35, 34, 9},
        {kUserText, "Edit", "", kReadOnlyEdit, 0, 50, 33, 56, 12},
        {0xFFFF, "Static", "TMID :", WS_VISIBLE | SS_LEFT, 0, 120, 35, 30, 9},
        {kMemberText, "Edit", "", kReadOnlyEdit, 0, 150, 33, 60, 12},
        {0xFFFF, "Button", "Report Status Details : ", WS_VISIBLE | BS_GROUPBOX, 0, 8, 56, 214, 76},
        {0xFFFF, "Static", "Trades Done Today Report", WS_VISIBLE | SS_LEFT, 0, 16, 68, 160, 9},
        {kTradesBox, "Button", "", kReportBox, 0, 196, 67, 10, 10},
        {0xFFFF, "Static", "Open Order Log Report", WS_VISIBLE | SS_LEFT, 0, 16, 80, 160, 9},
        {kOpenOrdersBox, "Button", "", kReportBox, 0, 196, 79, 10, 10},
        {0xFFFF, "Static", "Order Log Report", WS_VISIBLE | SS_LEFT, 0, 16, 92, 160, 9},
        {kOrderLogBox, "Button", "", kReportBox, 0, 196, 91, 10, 10},
        {0xFFFF, "Static", "Spread Order Log Report", WS_VISIBLE | SS_LEFT, 0, 16, 104, 160, 9},
        {kSpreadOrderLogBox, "Button", "", kReportBox, 0, 196, 103, 10, 10},
        {0xFFFF, "Static", "Spread Trades Done Today Report", WS_VISIBLE | SS_LEFT, 0, 16, 116, 160, 9},
        {kSpreadTradesBox, "Button", "", kReportBox, 0, 196, 115, 10, 10},
        {0xFFFF, "Button", "Report Progress : ", WS_VISIBLE | BS_GROUPBOX, 0, 8, 136, 214, 28},
        {kProgress, "msctls_progress32", "", WS_VISIBLE | WS_BORDER, 0, 16, 148, 198, 10},
        {kStatusText, "Edit", "", kReadOnlyEdit, 0, 8, 170, 214, 12},
        {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 90, 188, 50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// Report numbers do not follow the order on screen: number 3 is the top box. OnDownloadFinished
// takes 0 as no box to tick.
UINT CReportStatDialog::BoxOfReport(int number) {
    switch (number) {
    case 1: return kOpenOrdersBox;
    case 2: return kOrderLogBox;
    case 3: return kTradesBox;
    case 4: return kSpreadOrderLogBox;
    case 5: return kSpreadTradesBox;
    default: return 0;
    }
}

BOOL CReportStatDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // A range of 400 in steps of 10 is filled by 40 steps. CReportWnd counts down from
    // m_StepCount, so the three values have to change together.
    m_Range = 400;
    m_Step = 10;
    m_StepCount = 40;
    SendDlgItemMessage(kProgress, PBM_SETRANGE32, 0, m_Range);
    SendDlgItemMessage(kProgress, PBM_SETSTEP, static_cast<WPARAM>(m_Step), 0);
    // Market 0 uses only the first three reports; 4 and 5 are the spread reports, ticked for
    // market 1 alone.
    for (int i = 0; i < (m_Market == 1 ? kBoxCount : 3); ++i) m_Ticked[i] = 0;
    m_MarketText = m_Market == 1 ? "DERIVATIVES MARKET (FO)" : "CAPITAL MARKET (CM)";
    for (int n = 1; n <= kBoxCount; ++n) SendDlgItemMessage(BoxOfReport(n), BM_SETCHECK, BST_UNCHECKED, 0);
    m_StatusText = kDownloading;
    ShowTexts();
    m_Finished = 0;
    // CReportWnd opens the dialog only while this is 1, so records arriving while it is open do
    // not open it again.
    m_Show = 0;
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
    m_Busy = 1;
    return TRUE;
}

void CReportStatDialog::ShowTexts() {
    // The texts are kept in members, so they can be set before the window exists; OnInitDialog
    // shows them later.
    if (!GetSafeHwnd()) return;
    SetDlgItemText(kMarketText, m_MarketText.c_str());
    SetDlgItemText(kUserText, m_UserText.c_str());
    SetDlgItemText(kMemberText, m_MemberText.c_str());
    SetDlgItemText(kStatusText, m_StatusText.c_str());
}

void CReportStatDialog::StepIt() {
    if (GetSafeHwnd()) SendDlgItemMessage(kProgress, PBM_STEPIT, 0, 0);
}

// wParam is the report number, and only an lParam of 0 lets its box be ticked. Report 4 sets
// m_Ticked[3] and its box in market 1, and neither in market 0. Whatever the values, the download
// counts as finished and OK is enabled.
LRESULT CReportStatDialog::OnDownloadFinished(WPARAM wParam, LPARAM lParam) {
    m_Finished = 1;
    const int number = static_cast<int>(wParam);
    const bool spread = number == 4 || number == 5;
    if (lParam == 0 && BoxOfReport(number) != 0 && (!spread || m_Market == 1)) {
        m_Ticked[number - 1] = 1;
        SendDlgItemMessage(BoxOfReport(number), BM_SETCHECK, BST_CHECKED, 0);
    }
    m_StatusText = kFinished;
    ShowTexts();
    m_Busy = 0;
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->EnableWindow(TRUE);
        GotoDlgCtrl(ok);
    }
    return 1;
}

void CReportStatDialog::EndDownload() {
    CReportHost& host = GetReportHost();
    // Posted with its length plus one, so the terminating zero goes along.
    const char* text = platform::StringText(kTextReportsDownloaded);
    if (const HWND logon = host.GetLogonView())
        host.PostPooled(logon, WM_REPORT_STATUS, 1, text, std::strlen(text) + 1);
    if (const HWND connection = host.GetReportConnection(m_Market)) {
        ::SendMessage(connection, WM_CLOSE_CONNECTION, 0, 0);
        // The message before may already have destroyed the window, so the handle is tested first.
        if (::IsWindow(connection)) ::SendMessage(connection, WM_CLOSE, 0, 0);
    }
    EndDialog(IDOK);
}

void CReportStatDialog::OnOkClicked() { EndDownload(); }

// Once the download is over, Cancel does the same as OK.
void CReportStatDialog::OnCancelClicked() {
    if (m_Busy == 0) EndDownload();
}

// TRUE swallows the key, so Enter and Escape do not reach the dialog. Mouse input passes, and
// there the disabled OK button and the m_Busy test in OnCancelClicked take over.
BOOL CReportStatDialog::PreTranslateMessage(MSG* msg) {
    // While the download runs nothing typed may end it.
    if (m_Busy && msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN || msg->message == WM_CHAR))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}
