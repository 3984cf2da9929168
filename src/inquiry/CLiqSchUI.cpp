/*
 * Runs the dialog from contract entry to printed or saved report. OnRefresh reads the fields, has
 * a new CLiqSchFO validate them and sends the request; the answer comes back later as
 * WM_HOST_DATA, and OnHostData passes it to ShowReply, which fills m_pTable, the two lists and the
 * totals. m_bDataAvailable gates Print and Save: a refresh lowers it and an accepted reply raises
 * it. Both share the text in m_ReportLines, formatted at most once per refresh. Closing clears the
 * session's pointer to this window, destroys it and deletes the object.
 */
#include "inquiry/CLiqSchUI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryDialogTemplate.h"
#include "localdb/CKorvexDB.h"
#include "messages/MessageGlobals.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/File.h"
#include "platform/window/MessageBox.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/UiServices.h"

namespace {

constexpr int kCdMarket = 1;
constexpr UINT kPrintPreview = 57609;  // ID_FILE_PRINT_PREVIEW
constexpr int16_t kErrorNotForStatus = 16369;
constexpr const char* kNoData = "No  Data Available ";
constexpr const char* kReportTitle = "Start Liquidity Schedule Report";
constexpr const char* kReportEnd = "End Liquidity Schedule Report";

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
std::string Number(int32_t v) { return std::to_string(v); }

// Cuts the text to N - 1 characters and ends it with a zero, so a field of LIQ_CONTRACT_DESC
// cannot overflow: "ABCDEFGH" copied into the 7 bytes of market_type leaves "ABCDEF".
template <size_t N>
void Copy(char (&to)[N], const std::string& from) {
    const size_t n = std::min(from.size(), N - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// Gives an empty text for a null handle and cuts a longer text at 255 characters, the buffer less
// its ending zero.
std::string WindowText(HWND h) {
    if (!h) return {};
    char buffer[256] = {};
    ::GetWindowText(h, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLiqSchUI, CDialogTemplate)
    ON_BN_CLICKED(kRefresh, OnRefresh)
    ON_BN_CLICKED(kPrint, OnPrint)
    ON_BN_CLICKED(kExit, OnExit)
    ON_WM_CLOSE()
    ON_BN_CLICKED(kSave, OnSave)
    ON_CBN_SELCHANGE(kMarketCombo, OnMarketTypeChange)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
END_MESSAGE_MAP()

void CLiqSchUI::RegisterTemplate() {
    using namespace inquiry::dialogstyle;
    platform::fw::DialogTemplate t = inquiry::TahomaDialog(
        IDD, "Liquidity Schedule", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT, 448, 172);
    const DWORD report = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
    const DWORD total = WS_VISIBLE | WS_BORDER | ES_READONLY | ES_CENTER;
    // The Series label and edit share the place of Expiry Date at x 198 and are created without
    // WS_VISIBLE. The edit still has to exist, because DoDataExchange and ReadContractFields read
    // it.
    t.items = {
        {0xFFFF, "Static", "Market", label, 0, 6, 4, 60, 9},
        {kMarketCombo, "ComboBox", "", list | WS_DISABLED, 0, 6, 14, 60, 60},
        {0xFFFF, "Static", "Instrument", label, 0, 70, 4, 60, 9},
        {kInstrumentCombo, "ComboBox", "", list, 0, 70, 14, 60, 90},
        {0xFFFF, "Static", "Symbol", label, 0, 134, 4, 60, 9},
        {kSymbolEdit, "Edit", "", edit, 0, 134, 14, 60, 12},
        {0xFFFF, "Static", "Series", 0, 0, 198, 4, 20, 9},
        {kSeriesEdit, "Edit", "", edit & ~WS_VISIBLE, 0, 198, 14, 20, 12},
        {0xFFFF, "Static", "Expiry Date", label, 0, 198, 4, 60, 9},
        {kExpiryEdit, "Edit", "", edit, 0, 198, 14, 60, 12},
        {0xFFFF, "Static", "Strike Price", label, 0, 262, 4, 54, 9},
        {kStrikeEdit, "Edit", "", edit, 0, 262, 14, 54, 12},
        {0xFFFF, "Static", "Option Type", label, 0, 320, 4, 44, 9},
        {kOptionTypeCombo, "ComboBox", "", list, 0, 320, 14, 44, 60},
        {1085, "Static", "Time:", label, 0, 370, 4, 70, 9},
        {kTime, "Edit", "", WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_CENTER, 0, 370, 14, 72, 12},
        {kBuyList, WC_LISTVIEW, "", report, 0, 6, 32, 216, 96},
        {kSellList, WC_LISTVIEW, "", report, 0, 226, 32, 216, 96},
        {kTotalBuy, "Edit", "", total, 0, 100, 132, 60, 12},
        {1089, "Static", "-: Total Buy", label, 0, 164, 134, 50, 9},
        {1091, "Static", "Total Sell :-", label | SS_RIGHT, 0, 234, 134, 50, 9},
        {kTotalSell, "Edit", "", total, 0, 288, 132, 60, 12},
        {kRefresh, "Button", "&Refresh", button | BS_DEFPUSHBUTTON, 0, 118, 148, 50, 13},
        {kSave, "Button", "&Save", button, 0, 172, 148, 50, 13},
        {kPrint, "Button", "&Print", button, 0, 226, 148, 50, 13},
        {kExit, "Button", "&Exit", button, 0, 280, 148, 50, 13},
        {kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 6, 162, 436, 9},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// The table is made here and replaced by value later, so FillLists and FormatReport can use
// m_pTable without a null test, even before the first reply.
CLiqSchUI::CLiqSchUI(CWnd* parent) : CDialogTemplate(IDD, parent), m_pTable(std::make_unique<LIQ_SCHEDULE_TABLE>()) {
    RegisterTemplate();
}

CLiqSchUI::~CLiqSchUI() = default;

void CLiqSchUI::DoDataExchange(CDataExchange* dx) {
    CDialogTemplate::DoDataExchange(dx);
    // UpdateData comes through here again on every refresh, so each list is attached just once,
    // while it has no window yet.
    if (!m_BuyList.m_hWnd) DDX_Control(dx, kBuyList, m_BuyList);
    if (!m_SellList.m_hWnd) DDX_Control(dx, kSellList, m_SellList);
    DDX_Text(dx, kExpiryEdit, m_strExpiry);
    DDX_Text(dx, kSeriesEdit, m_strSeries);
    DDX_Text(dx, kStrikeEdit, m_strStrike);
    DDX_Text(dx, kSymbolEdit, m_strSymbol);
}

BOOL CLiqSchUI::OnInitDialog() {
    // Has to come first: the loop below already sends messages to both lists, which need their
    // windows by then.
    CDialogTemplate::OnInitDialog();
    CFont* font = ui::GetUiServices() ? ui::GetUiServices()->GetAppFont(0) : nullptr;
    for (CListCtrl* l : {&m_BuyList, &m_SellList}) {
        if (font) l->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
        l->SetExtendedStyle(l->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    }
    InitContractFields();
    FillMarketCombo(0, 1u << 1);
    // Offers the instrument types above 200 and leaves out those up to 200.
    FillInstrumentCombo(kFill201To1000 | kFillAbove1000, TRUE);
    EnableContractFields();
    CenterWindow();
    for (CListCtrl* l : {&m_BuyList, &m_SellList}) {
        l->InsertColumn(0, "Price Ranges ", LVCFMT_LEFT, 220);
        l->InsertColumn(1, "No Of Orders ", LVCFMT_CENTER, 50);
        l->InsertColumn(2, "Order Quantity", LVCFMT_CENTER, 60);
    }
    if (!PrefillFromSelection()) EnableContractFields();
    return TRUE;
}

void CLiqSchUI::OnMarketTypeChange() {}

std::string CLiqSchUI::GetStatusText() const { return m_hWnd ? WindowText(::GetDlgItem(m_hWnd, kStatus)) : ""; }

void CLiqSchUI::SetStatus(const std::string& text) { SetDlgItemText(kStatus, text.c_str()); }

// ---- The request -------------------------------------------------------------------------------

void CLiqSchUI::ReadContractFields() {
    UpdateData(TRUE);
    // Starts from an empty description, so nothing of the previous contract stays behind the new
    // texts.
    m_Desc = LIQ_CONTRACT_DESC{};
    Copy(m_Desc.market_type, GetUpperText(kMarketCombo));
    Copy(m_Desc.instrument_name, GetUpperText(kInstrumentCombo));
    Copy(m_Desc.symbol, GetUpperText(kSymbolEdit));
    Copy(m_Desc.series, GetUpperText(kSeriesEdit));
    Copy(m_Desc.expiry_date, GetUpperText(kExpiryEdit));
    Copy(m_Desc.strike_price, GetUpperText(kStrikeEdit));
    Copy(m_Desc.option_type, GetUpperText(kOptionTypeCombo));
}

void CLiqSchUI::OnRefresh() {
    // Lowered before anything else, so that Print and Save refuse the old figures while the new
    // answer is awaited, and also when validation fails.
    m_bDataAvailable = 0;
    // Each refresh starts with a new helper, without the token or market status of the last
    // contract. It is kept as a member because ShowReply needs it when the answer arrives.
    m_pHelper = std::make_unique<CLiqSchFO>();
    ReadContractFields();
    char error[CLiqSchFO::kErrorTextSize] = {};
    int field = 0;
    // SendRequest takes no arguments, so it depends on what the helper holds after Validate; the
    // two cannot change places.
    if (m_pHelper->Validate(m_Desc, error, &field, GetSelectedInstrumentType())) {
        SetStatus("Sending Message to Host     ");
        if (!m_pHelper->SendRequest()) SetStatus(" Liquidity Schedule Request could not be sent to host ");
        // Drops the cached text of the previous contract; the next Print or Save then formats the
        // new one.
        m_ReportLines.clear();
        if (CWnd* refresh = GetDlgItem(kRefresh)) GotoDlgCtrl(refresh);
    } else {
        ShowInputError(field, error);
    }
}

void CLiqSchUI::ShowInputError(int field, const char* text) {
    static constexpr UINT kFieldIds[] = {kMarketCombo, kInstrumentCombo, kSymbolEdit, kSeriesEdit,
                                         kExpiryEdit, kStrikeEdit, kOptionTypeCombo};
    // Field codes count from 1 and the array from 0, so code 5 puts the focus on kExpiryEdit. Code
    // 0, the value OnRefresh starts with, leaves the focus where it is.
    if (field >= 1 && field <= 7)
        if (CWnd* c = GetDlgItem(static_cast<int>(kFieldIds[field - 1]))) GotoDlgCtrl(c);
    SetStatus(text ? text : "");
}

// ---- The reply ---------------------------------------------------------------------------------

LRESULT CLiqSchUI::OnHostData(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    // The low byte of wParam carries the market; messages of another market are dropped but still
    // answered with 1.
    if (message && (wParam & 0xFF) == kCdMarket) ShowReply(message.data(), message.length());
    return 1;
}

void CLiqSchUI::ShowReply(const uint8_t* bytes, size_t length) {
    int16_t error = 0;
    // The error code lies at offset 12 in PC order. A message under 14 bytes leaves it 0 and is
    // then turned away by the length test.
    if (length >= 14) std::memcpy(&error, bytes + 12, 2);
    // The layout depends on the logon: two sides of 208 bytes with several streams, of 220
    // without, so the same length can be enough in one case and too short in the other.
    const bool multiStream = g_MultiStreamDownload.load() != 0;
    // The helper is null until the first refresh, so an answer that comes before it ends here too.
    if (error != 0 || !m_pHelper || length < liqsch::ReplyLength(multiStream)) {
        SetStatus(error == kErrorNotForStatus ? "Liquidity schedule not available for current  MKT/SECURITY status"
                                              : "Error Occured");
        return;
    }
    // Read into a local table first: a reply that ProcessReply refuses leaves the lists and
    // m_pTable as they were.
    LIQ_SCHEDULE_TABLE table;
    int ato = 0;
    m_pHelper->ProcessReply(bytes, length, &table, &ato);
    if (ato < 0) {
        SetStatus("Error Occured");
        return;
    }
    SetStatus("\t");
    m_BuyList.DeleteAllItems();
    m_SellList.DeleteAllItems();
    *m_pTable = table;
    m_nAtoFlag = ato;
    // With the ATO row a side has 11 rows, row 0 for ATO and 1-10 for the ranges; otherwise the
    // ranges take rows 0-9 and row 10 is not shown.
    m_nRowsPerSide = ato == 1 ? 11 : 10;
    // The time shown is the system time at which the reply was displayed, not a value read from
    // the message.
    SetDlgItemText(kTime, GetSysTime().GetTimeText().c_str());
    FillLists();
    // Raised last, once the table, the row count and the time that the report uses are all in
    // place.
    m_bDataAvailable = 1;
}

// Appends to both lists, so the caller has to empty them first or the rows would stand twice.
void CLiqSchUI::FillLists() {
    for (int i = 0; i < m_nRowsPerSide; ++i) {
        for (int side = 0; side < 2; ++side) {
            // A side begins at a multiple of 11 even when 10 rows are shown: sell row 3 is
            // rows[14].
            const LIQ_SCHEDULE_TABLE::Row& r = m_pTable->rows[side * LIQ_SCHEDULE_TABLE::kRowsPerSide + i];
            CListCtrl& list = side == 0 ? m_BuyList : m_SellList;
            const int at = list.InsertItem(list.GetItemCount(), r.range.c_str());
            list.SetItemText(at, 1, Number(r.orders).c_str());
            list.SetItemText(at, 2, Number(r.quantity).c_str());
        }
    }
    SetDlgItemText(kTotalBuy, Number(m_pTable->totalBuy).c_str());
    SetDlgItemText(kTotalSell, Number(m_pTable->totalSell).c_str());
}

// ---- Print and save ----------------------------------------------------------------------------

void CLiqSchUI::FormatReport() {
    std::vector<std::string>& out = m_ReportLines;
    out.clear();
    out.push_back("Time:" + Blanks(5) + WindowText(::GetDlgItem(m_hWnd, kTime)));
    out.insert(out.end(), {"", ""});
    // The contract comes from m_Desc, the fields as read at the last refresh, so edits made since
    // then do not get into the report.
    std::string contract = std::string("Instrument:") + m_Desc.instrument_name + "\tSymbol:" + m_Desc.symbol +
                           "\tExpiry Date:" + m_Desc.expiry_date + "\t";
    CAppSession* s = GetAppSession();
    ldb_instrument_info instrument{};
    // GetInstrumentInfo returns 0 on success. Strike price and option type are added for
    // instrument ids above 1000; without a session, a database or a match they are left out.
    if (s && s->m_pDatabase && s->m_pDatabase->GetInstrumentInfo(m_Desc.instrument_name, &instrument) == 0 &&
        instrument.instrument_id > 1000)
        contract += std::string("Strike Price:") + m_Desc.strike_price + "\tOption Type:" + m_Desc.option_type + "\t";
    out.push_back(contract);
    out.push_back("");
    out.push_back(std::string("Market:") + m_Desc.market_type);
    out.push_back("");
    out.push_back("Total Buy Quantity\t" + Number(m_pTable->totalBuy));
    out.push_back("");
    out.push_back("Total Sell Quantity\t" + Number(m_pTable->totalSell));
    out.insert(out.end(), {"", "", "", ""});
    for (int side = 0; side < 2; ++side) {
        if (side == 1) out.insert(out.end(), {"", ""});
        out.push_back(Blanks(15) + "Price Range " + Blanks(15) + (side == 0 ? "No Of Buy Orders" : "No Of Sell Orders") +
                      Blanks(10) + (side == 0 ? "Buy Quantity" : "Sell Quantity"));
        out.insert(out.end(), {"", ""});
        for (int i = 0; i < m_nRowsPerSide; ++i) {
            const LIQ_SCHEDULE_TABLE::Row& r = m_pTable->rows[side * LIQ_SCHEDULE_TABLE::kRowsPerSide + i];
            out.push_back(r.range + Blanks(15) + Number(r.orders) + Blanks(30) + Number(r.quantity));
        }
    }
}

void CLiqSchUI::OnPrint() {
    if (!m_bDataAvailable) {
        SetStatus(kNoData);
        return;
    }
    SetStatus("Printing the data       ");
    // Save may have formatted the text already; an empty vector means that no report was made
    // since the refresh.
    if (m_ReportLines.empty()) FormatReport();
    CPrintView* view = GetPrintView();
    if (!view || view->IsPrinting() || !::IsWindow(view->GetSafeHwnd())) return;
    // The print view's lines begin with the start title and the end title, ahead of the text.
    // OnSave instead writes the end title after it.
    std::vector<std::string> lines = {kReportTitle, kReportEnd, ""};
    lines.insert(lines.end(), m_ReportLines.begin(), m_ReportLines.end());
    view->m_lines = std::move(lines);
    // SendMessage returns after the view has handled the command, so the status is cleared after
    // that.
    view->SendMessage(WM_COMMAND, kPrintPreview, 0);
    SetStatus(" ");
}

void CLiqSchUI::OnSave() {
    if (!m_bDataAvailable) {
        SetStatus(kNoData);
        return;
    }
    const std::string name = CUtility::GetPath(kCdMarket, 3) + "\\" + kSaveFileName;
    CFileDialog dialog(FALSE, "txt", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       " Text Files(*.TXT)|*.txt|Word Files(*.DOC)|*.doc|All files(*.*)|*.*|", this);
    if (dialog.DoModal() != IDOK) return;
    // Text mode turns each "\n" into the platform's line end. The pointer owns the file and closes
    // it on leaving the function.
    platform::CrtFilePtr file(platform::FOpen(dialog.GetPathName(), "wt"));
    if (!file) {
        AfxMessageBox("ERROR ! File Could not be opened for Saving Messages ", MB_OK);
        return;
    }
    SetStatus("Saving the data       ");
    if (m_ReportLines.empty()) FormatReport();
    std::vector<std::string> lines = {kReportTitle, "", ""};
    lines.insert(lines.end(), m_ReportLines.begin(), m_ReportLines.end());
    lines.insert(lines.end(), {"", "", "", kReportEnd});
    for (const std::string& line : lines) CUtility::WriteFileText(file.get(), line + "\n");
    SetStatus("\t");
}

// ---- The end -----------------------------------------------------------------------------------

void CLiqSchUI::OnExit() { OnCancel(); }
// Exit button and window close both end in OnCancel, so the session is told in either case.
void CLiqSchUI::OnClose() { OnCancel(); }

void CLiqSchUI::OnCancel() {
    m_pHelper.reset();
    if (CAppSession* s = GetAppSession()) {
        // The session is changed just when it points at this window, so closing does not disturb
        // the entry of another one. The pointer is cleared before the window goes, so nothing can
        // reach the deleted object through it.
        if (s->m_pLiqSchWindow == this) {
            s->m_pLiqSchWindow = nullptr;
            s->ReleaseRegistryEntry(kKindLiqSchUI, 0);  // lowers the count of the kind
            s->SetRegistryFreeFlag(kKindLiqSchUI, 0, 1);
        }
    }
    // The dialog is modeless and is destroyed, not ended. PostNcDestroy deletes the object during
    // this call, so no member may be touched after it.
    DestroyWindow();
}

// Requires that the dialog was created with new and that no other owner deletes it.
void CLiqSchUI::PostNcDestroy() { delete this; }
