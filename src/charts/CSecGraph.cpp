/*
 * Runs a dialog that asks a chart server for the intraday or historical records of a futures or
 * options contract and draws them. OnRequest checks the fields and then either draws again from
 * the records held in m_Store or clears them, starts a timer and sends a request. The reply comes
 * in blocks of fixed size, which OnRead assembles and ProcessReplyBlock stores; the last block
 * leads to OnDataArrived and a redraw. Handlers tell the drawing what is out of date through
 * m_bRebuild and m_bFindFirst and read the number of drawn points back from m_nDrawn. Closing
 * hides the window and keeps its settings, so the same dialog serves the next opening.
 */
#include "charts/CSecGraph.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/HostLinkServices.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/chart/ChartView.h"
#include "platform/controls/ScrollBars.h"
#include "platform/display/Keys.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/MessageMap.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/WindowThreadCall.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKorvThread.h"
#include "runtime/CUtility.h"
#include "ui/CMDIChild.h"
#include "common/OtInitInfo.h"
#include "ui/CMDIChildView.h"

namespace {

using charts::FIELD_FAULT;

constexpr const char* kCaption = "VRANCD Charts";
constexpr const char* kSymbolPlaceholder = "SYMBOL";
constexpr const char* kExpiryPlaceholder = "MMMYYYY";
constexpr const char* kStrikePlaceholder = "STRIKE";
constexpr const char* kTextProcessing = "Processing ...";
constexpr const char* kTextSendFailed = "Error in sending data";
constexpr const char* kTextConnecting = "Connecting...";
// The server's own answer that it has nothing. The text after it is for records that are held
// while the draw shows no point of them.
constexpr const char* kTextNoRecordsServer = "No records found";
constexpr const char* kTextNoRecordsDrawn = "No Records Found";
constexpr const char* kTextTimedOut = "Request Timed Out";
constexpr const char* kTextNotAContract = "Not a valid Contract";
constexpr const char* kTextCommonDbFailed = "Error while opening Common database";
constexpr const char* kTextReceiveFailed = "Receive Block Failed";
constexpr const char* kTextClosedByHost = "Connection closed by host";
constexpr const char* kNone = "None";
constexpr const char* kDayStart = "09:00";
constexpr const char* kDayEnd = "17:00";
constexpr const char* kHistoricalStart = "29AUG2008";
constexpr int kSharedFont = 6;
// The scroll bar's range, 0 to 536870911. The view port works in fractions from 0 to 1, which are
// multiplied by this for the bar and divided by it on the way back.
constexpr int kScrollRange = 0x1FFFFFFF;
constexpr int kSecondsPerDay = 86400;

using Entries = std::vector<std::pair<const char*, const char*>>;  // code, text
// The code goes into the list entry's item data for the drawing; the text is what the user sees
// and what selections are matched and saved by.
const Entries kDayChartTypes = {{"None", "None"}, {"LTP", "Trade Price"}, {"Ask", "Ask Price"}, {"Bid", "Bid Price"}};
const Entries kHistoricalChartTypes = {{"None", "None"},
                                       {"Close", "Closing Price"},
                                       {"InvClose", "Inverse Closing Price"},
                                       {"OHLC", "OHLC"},
                                       {"CandleStick", "CandleStick"}};
const Entries kDayIndicators = {{"None", "None"}, {"RSI", "RSI"}, {"MACD", "MACD"}};
const Entries kHistoricalIndicators = {{"None", "None"},
                                       {"RSI", "RSI"},
                                       {"MACD", "MACD"},
                                       {"SStoch", "Slow Stochastic"},
                                       {"FStoch", "Fast Stochastic"}};
const Entries kPriceBands = {{"None", "None"}, {"BB", "Bollinger Band"}};
const Entries kAverageTypes = {{"SMA", "Simple"}, {"EMA", "Exponential"}, {"WMA", "Weighted"}};
const char* const kOptionTypes[] = {"CA", "CE", "PA", "PE"};

// The check boxes and lists kept from one opening to the next, in the order
// of the saved settings.
constexpr int kKeptChecks[] = {CSecGraph::kVolumeBars, CSecGraph::kOpenInterest, CSecGraph::kTrendLine,
                               CSecGraph::kFibonacci,  CSecGraph::kAverage1,     CSecGraph::kAverage2,
                               CSecGraph::kAverage3};
// The order is a contract with RestoreSettings, which reads places 0 to 3 by number as chart type,
// price band, upper and lower indicator, and 4 to 6 as the average types.
constexpr int kKeptLists[] = {CSecGraph::kChartType,      CSecGraph::kPriceBand,    CSecGraph::kUpperIndicator,
                              CSecGraph::kLowerIndicator, CSecGraph::kAverageType1, CSecGraph::kAverageType2,
                              CSecGraph::kAverageType3};
// Runs parallel to the array below: place i of both belongs to the same moving average.
constexpr int kPeriods[] = {CSecGraph::kPeriod1, CSecGraph::kPeriod2, CSecGraph::kPeriod3};
constexpr int kAverages[] = {CSecGraph::kAverage1, CSecGraph::kAverage2, CSecGraph::kAverage3};

// Takes off spaces and no other white space; a text of spaces alone becomes empty.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// A record field may fill its array without a closing zero, so the length is bounded by the size
// of the field.
std::string FieldText(const char* field, size_t size) { return Trimmed(std::string(field, strnlen(field, size))); }

template <size_t N, size_t M>
void CopyField(char (&to)[N], const char (&from)[M]) {
    // The precision bounds the read from a field that may have no closing zero, and snprintf
    // bounds and terminates the write. A longer source is cut to N - 1 characters.
    std::snprintf(to, N, "%.*s", static_cast<int>(strnlen(from, M)), from);
}

// The option chain's selected contract, asked on the chain's own thread by
// the handle its list entry keeps; 0 when it is not shown or has none.
int OptionChainSelection(CONTRACT_SELECTION& c) {
    CAppSession* s = GetAppSession();
    const HWND chain = s ? s->g_WindowList.GetHandle(kKindOptionChain, 0) : nullptr;
    if (!chain) return 0;
    OT_INIT_INFO info{};
    int got = 0;
    // The lambda writes to info and got by reference, so the call has to be finished before got is
    // tested below.
    AfxCallOnWindowThread(chain, [&](CWnd& w) {
        // The handle may belong to the view itself or to the frame around it; both lead to the
        // same view.
        auto* view = dynamic_cast<CMDIChildView*>(&w);
        if (!view)
            if (auto* frame = dynamic_cast<CMDIChild*>(&w)) view = frame->GetView();
        // Visibility is asked of the MDI child frame when the window sits in one, else of the
        // window itself.
        CWnd* parent = w.GetParent();
        CWnd* frame = dynamic_cast<CMDIChildWnd*>(parent) ? parent : &w;
        if (view && CUtility::IsWindowShown(frame)) got = view->GetSelection(&info);
    });
    if (!got) return 0;
    // Cleared after the checks, so a failed call leaves the caller's structure as it was.
    c = {};
    // A regular-lot selection is of the normal market.
    if (info.bookType[0] == 'R' || info.bookType[0] == 'N') c.book_type[0] = 'N';
    CopyField(c.instrument_name, info.instrument);
    CopyField(c.symbol, info.symbol);
    CopyField(c.expiry_date, info.expiry);
    CopyField(c.strike_price, info.strike);
    CopyField(c.option_type, info.optionType);
    return 1;
}

}  // namespace

// Set in OnInitDialog and taken back in PostNcDestroy, both on the dialog's thread. It is atomic
// so that other threads can read it meanwhile.
std::atomic<HWND> CSecGraph::s_hDialog{nullptr};

// The chart settings share one handler that redraws at once. The three period boxes have no entry:
// a new period is taken up when its average is checked again or at the next request.
BEGIN_MESSAGE_MAP(CSecGraph, CDialog)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_SOCKET_EVENT, OnSocketEvent)
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_WM_CLOSE()
    ON_WM_HSCROLL()
    ON_BN_CLICKED(kRequest, OnRequest)
    ON_BN_CLICKED(kDay, OnDay)
    ON_BN_CLICKED(kHistorical, OnHistorical)
    ON_BN_CLICKED(kExit, OnExit)
    ON_BN_CLICKED(kZoomIn, OnZoomIn)
    ON_BN_CLICKED(kZoomOut, OnZoomOut)
    ON_BN_CLICKED(kPointer, OnPointer)
    ON_CBN_SELCHANGE(kInstrument, OnInstrumentChange)
    ON_EN_UPDATE(kStart, OnStartEdit)
    ON_EN_UPDATE(kEnd, OnEndEdit)
    ON_EN_UPDATE(kExpiry, OnExpiryEdit)
    ON_CBN_SELCHANGE(kChartType, OnSettingChange)
    ON_CBN_SELCHANGE(kPriceBand, OnSettingChange)
    ON_CBN_SELCHANGE(kAverageType1, OnSettingChange)
    ON_CBN_SELCHANGE(kAverageType2, OnSettingChange)
    ON_CBN_SELCHANGE(kAverageType3, OnSettingChange)
    ON_CBN_SELCHANGE(kUpperIndicator, OnSettingChange)
    ON_CBN_SELCHANGE(kLowerIndicator, OnSettingChange)
    ON_BN_CLICKED(kVolumeBars, OnSettingChange)
    ON_BN_CLICKED(kOpenInterest, OnSettingChange)
    ON_BN_CLICKED(kFibonacci, OnSettingChange)
    ON_BN_CLICKED(kTrendLine, OnSettingChange)
    ON_BN_CLICKED(kAverage1, OnSettingChange)
    ON_BN_CLICKED(kAverage2, OnSettingChange)
    ON_BN_CLICKED(kAverage3, OnSettingChange)
    ON_CONTROL(platform::chart::kViewPortChanged, kViewer, OnViewPortChanged)
    ON_CONTROL(platform::chart::kPlotAreaMouseMove, kViewer, OnChartMouseMove)
END_MESSAGE_MAP()

// ---- Making, opening and closing ----------------------------------------------------

void CSecGraph::RegisterTemplate() {
    // The chart area below is an item of this window class, so the class must exist before a
    // dialog is created from the template.
    platform::chart::RegisterChartViewClass();
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = kCaption;
    // WS_VISIBLE is left out on purpose: the dialog is created hidden and first appears through
    // Open.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT;
    t.cx = 644;
    t.cy = 426;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD label = WS_VISIBLE;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
    const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD group = WS_VISIBLE | BS_GROUPBOX;
    // Shared by the labels and group boxes that the code does not address.
    const UINT other = 0xFFFF;
    // WS_GROUP on Day starts the radio pair with Historical, and the system unchecks one when the
    // other is clicked. The scroll bar starts disabled, because an unzoomed chart has nothing to
    // scroll.
    t.items = {
        {kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 4, 2, 110, 18},
        {other, "Button", "Contract", group, 0, 4, 20, 110, 92},
        {other, "Static", "Instrument", label, 0, 8, 32, 40, 9},
        {kInstrument, "ComboBox", "", list, 0, 50, 30, 60, 90},
        {other, "Static", "Symbol", label, 0, 8, 47, 40, 9},
        {kSymbol, "Edit", kSymbolPlaceholder, edit, 0, 50, 45, 60, 12},
        {other, "Static", "Expiry", label, 0, 8, 62, 40, 9},
        {kExpiry, "Edit", kExpiryPlaceholder, edit, 0, 50, 60, 60, 12},
        {other, "Static", "Strike Price", label, 0, 8, 77, 40, 9},
        {kStrike, "Edit", kStrikePlaceholder, edit, 0, 50, 75, 60, 12},
        {other, "Static", "Option Type", label, 0, 8, 92, 40, 9},
        {kOptionType, "ComboBox", "", list, 0, 50, 90, 60, 60},
        {kDataTypeGroup, "Button", "Data Type", group, 0, 4, 114, 110, 22},
        {kDay, "Button", "Day", WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 0, 10, 124, 40, 10},
        {kHistorical, "Button", "Historical", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 56, 124, 50, 10},
        {other, "Button", "Date/Time Interval", group, 0, 4, 138, 110, 36},
        {kStartLabel, "Static", "Start Time", label, 0, 8, 150, 40, 9},
        {kStart, "Edit", "", edit, 0, 50, 148, 60, 12},
        {kEndLabel, "Static", "End Time", label, 0, 8, 162, 40, 9},
        {kEnd, "Edit", "", edit, 0, 50, 160, 60, 12},
        {kRequest, "Button", "&Request", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 178, 53, 14},
        {kExit, "Button", "E&xit", button, 0, 61, 178, 53, 14},
        {kChartTypeLabel, "Static", "Chart Type", label, 0, 4, 198, 44, 9},
        {kChartType, "ComboBox", "", list, 0, 50, 196, 64, 90},
        {kPriceBandLabel, "Static", "Price Band", label, 0, 4, 213, 44, 9},
        {kPriceBand, "ComboBox", "", list, 0, 50, 211, 64, 60},
        {kVolumeBars, "Button", "Volume Bars", check, 0, 4, 228, 54, 10},
        {kOpenInterest, "Button", "Open Interest", check, 0, 60, 228, 54, 10},
        {kTrendLine, "Button", "Trend Line", check, 0, 4, 240, 54, 10},
        {kFibonacci, "Button", "Fibonacci Indicator", check, 0, 4, 252, 100, 10},
        {other, "Button", "Moving Averages", group, 0, 4, 266, 110, 52},
        {kAverage1, "Button", "", check, 0, 8, 278, 10, 10},
        {kAverageType1, "ComboBox", "", list, 0, 20, 276, 56, 60},
        {kPeriod1, "Edit", "", edit | ES_NUMBER, 0, 80, 276, 30, 12},
        {kAverage2, "Button", "", check, 0, 8, 291, 10, 10},
        {kAverageType2, "ComboBox", "", list, 0, 20, 289, 56, 60},
        {kPeriod2, "Edit", "", edit | ES_NUMBER, 0, 80, 289, 30, 12},
        {kAverage3, "Button", "", check, 0, 8, 304, 10, 10},
        {kAverageType3, "ComboBox", "", list, 0, 20, 302, 56, 60},
        {kPeriod3, "Edit", "", edit | ES_NUMBER, 0, 80, 302, 30, 12},
        {other, "Button", "Technical Indicators", group, 0, 4, 320, 110, 40},
        {kUpperIndicator, "ComboBox", "", list, 0, 8, 330, 102, 80},
        {kLowerIndicator, "ComboBox", "", list, 0, 8, 344, 102, 80},
        {other, "Button", "Zoom", group, 0, 4, 362, 110, 28},
        {kZoomIn, "Button", "+", button, 0, 8, 372, 24, 14},
        {kZoomOut, "Button", "-", button, 0, 34, 372, 24, 14},
        {kPointer, "Button", "&Pointer", button, 0, 60, 372, 50, 14},
        {kViewer, platform::chart::kChartViewClass, "", WS_VISIBLE | WS_BORDER, 0, 118, 11, 522, 398},
        {kScrollBar, "ScrollBar", "", WS_VISIBLE | WS_DISABLED | SBS_HORZ, 0, 118, 412, 522, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// Registers the template here so that it is known before Create looks it up by IDD.
CSecGraph::CSecGraph() : CDialog(IDD, nullptr) { RegisterTemplate(); }

CSecGraph::~CSecGraph() = default;

// The returned dialog is not visible yet. On null there is nothing for the caller to delete.
CSecGraph* CSecGraph::CreateHidden() {
    auto* dialog = new CSecGraph;
    if (!dialog->Create(IDD, nullptr)) return nullptr;  // a failed window deletes its object
    return dialog;
}

void CSecGraph::PostNcDestroy() {
    HWND mine = m_hWnd;
    // Swaps in null if the stored handle is still this window's; the handle of a dialog made since
    // then stays.
    s_hDialog.compare_exchange_strong(mine, nullptr);
    CDialog::PostNcDestroy();
}

BOOL CSecGraph::OnInitDialog() {
    CDialog::OnInitDialog();
    s_hDialog.store(m_hWnd);
    // Made hidden: the list entry is marked hidden so that the first opening
    // shows it.
    if (CAppSession* s = GetAppSession()) s->g_WindowList.SetFreeFlag(kKindSecGraph, 0, 1);
    return TRUE;
}

// Shows the hidden dialog, making it first when needed, and may be called from another thread than
// the dialog's. A dialog that is already shown is left alone, with its chart and fields.
void CSecGraph::Open() {
    CAppSession* s = GetAppSession();
    if (!s) return;
    // Sent and not posted: SendMessage returns after the chart thread has handled it, so the
    // handle read next can be that of the new dialog.
    if (!s->GetObjectEntry(kObjectSlot).window)
        if (HWND thread = CKorvThread::GetThreadWindow(kChartThread))
            ::SendMessage(thread, WM_THREAD_CREATE_HANDLER, kKindSecGraph, 0);
    const HWND dialog = Handle();
    if (!dialog || !::IsWindow(dialog)) return;
    TASK_INFO entry{};
    // A free_flag of 1 is the hidden mark that OnInitDialog and CloseDialog set.
    if (!s->g_WindowList.GetEntry(kKindSecGraph, 0, entry) || entry.free_flag != 1) return;  // shown already
    ::PostMessage(dialog, WM_VIEW_REQUEST, 0, 0);
    ::ShowWindow(dialog, SW_SHOW);
    // The entry takes the dialog on the dialog's own thread.
    AfxCallOnWindowThread(dialog, [](CWnd& w) {
        if (auto* graph = dynamic_cast<CSecGraph*>(&w)) graph->MarkShown();
    });
}

// Has to run on the dialog's own thread, because the current thread's id goes into the list entry.
// Open therefore calls it through AfxCallOnWindowThread.
void CSecGraph::MarkShown() {
    if (CAppSession* s = GetAppSession()) {
        s->g_WindowList.SetEntry(kKindSecGraph, 0, this, ::GetCurrentThreadId());  // counts it, clears the mark
    }
}

// Hides the dialog and gives up its data and connection without destroying the window. The
// settings are saved first, while the controls still show them.
void CSecGraph::CloseDialog() {
    // From now on RestoreSettings takes the saved values in place of the defaults.
    m_Saved.firstOpening = 0;
    SaveSettings();
    m_Store.Clear();
    m_nDrawn = m_nFiltered = m_nFirst = 0;
    m_bRebuild = true;
    if (CAppSession* s = GetAppSession()) {
        // The count goes down when the entry still holds a window, so closing twice does not count
        // twice.
        if (s->g_WindowList.GetWindow(kKindSecGraph, 0) != nullptr) {
            s->g_WindowList.ClearEntry(kKindSecGraph, 0);
            s->g_WindowList.SetCount(kKindSecGraph, s->g_WindowList.Count(kKindSecGraph) - 1);
        }
        // Set on every close: Open refuses to show a dialog without this mark.
        s->g_WindowList.SetFreeFlag(kKindSecGraph, 0, 1);
    }
    ShowWindow(SW_HIDE);
    // A request outstanding ends here: its timer would fire on a hidden dialog.
    StopTimer();
    // The bytes of a half-received block go with the connection; otherwise the next reply would be
    // appended to them.
    m_Client.Close();
    m_nBlockFilled = 0;
    m_Client.Cleanup();
}

// Only a showing takes the default handling.
void CSecGraph::OnShowWindow(BOOL show, UINT status) {
    if (show) CDialog::OnShowWindow(show, status);
}

// The close box, the Exit button and Cancel all end in CloseDialog, and none of them passes on to
// the base class.
void CSecGraph::OnClose() { CloseDialog(); }
void CSecGraph::OnExit() { CloseDialog(); }
void CSecGraph::OnCancel() { CloseDialog(); }
// The OK command starts a request and leaves the dialog open.
void CSecGraph::OnOK() { OnRequest(); }

BOOL CSecGraph::PreTranslateMessage(MSG* msg) {
    // Escape is caught before the control with the focus can take it, so it closes the dialog from
    // any field.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        CloseDialog();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// Open posts the request, so that Show runs on the dialog's own thread.
LRESULT CSecGraph::OnViewRequest(WPARAM, LPARAM) {
    Show();
    return 0;
}

LRESULT CSecGraph::OnSocketEvent(WPARAM wParam, LPARAM lParam) { return m_Client.OnSocketEvent(wParam, lParam); }

// ---- Showing ------------------------------------------------------------------------

void CSecGraph::Show() {
    CenterWindow();
    ShowWindow(SW_SHOW);
    // The dialog object outlives a closing, so whatever belongs to the last contract is put back
    // by hand here.
    m_Store.Clear();
    m_nDrawn = m_nFiltered = m_nFirst = 0;
    m_nDecimals = 4;
    // The shortest stretch a zoom may show, in seconds: one minute for day data and three days (3
    // * 86400) for historical data. OnDataArrived turns them into fractions of the loaded span.
    m_dDayZoomLimit = 60.0;
    m_dHistoricalZoomLimit = 259200.0;
    m_bImageMapAllowed = true;
    m_nToken = 0;
    m_Key.clear();
    m_HeldText.clear();
    m_SymbolText.clear();
    m_Caption.clear();
    if (CWnd* w = GetDlgItem(kInstrument)) w->SetFocus();

    CAppSession* s = GetAppSession();
    if (s) {
        if (HFONT font = s->GetFont(kSharedFont))
            for (int id : {kInstrument, kSymbol, kExpiry, kStart, kEnd, kStrike})
                SendDlgItemMessage(id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    // Strike and option type stay off until OnInstrumentChange sees an options instrument.
    Enable(kOptionType, false);
    Enable(kStrike, false);
    SendDlgItemMessage(kSymbol, EM_LIMITTEXT, 10);
    for (int id : kPeriods) SendDlgItemMessage(id, EM_LIMITTEXT, 5);
    SetText(kSymbol, kSymbolPlaceholder);
    SetText(kExpiry, kExpiryPlaceholder);

    // A failure is reported and the dialog goes on; the fields and settings can still be used.
    if (s && s->m_DefaultWindowsOpened && s->OpenCommonDB(s->GetCurrentMarket()) == 0)
        ShowBox(kTextCommonDbFailed);

    FillInstruments();
    SendDlgItemMessage(kOptionType, CB_RESETCONTENT);
    for (const char* type : kOptionTypes) SendDlgItemMessage(kOptionType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    SendDlgItemMessage(kOptionType, CB_SETCURSEL, static_cast<WPARAM>(-1));
    SetStatus("");

    // Must come before ApplyPeriodEnabling, which reads the average check boxes restored here.
    RestoreSettings();
    ApplyPeriodEnabling();
    if (platform::chart::ChartView* viewer = Viewer()) {
        viewer->SetMouseUsage(platform::chart::MouseUsage::kScrollOnDrag);
        viewer->GetViewPort().SetVerticalRange(0, 1.0);
    }
    ResetScrollAndViewPort();
    Redraw(false);

    // Loaded once, when still empty, and ahead of PresetContract, which may look up a contract and
    // send a request straight away.
    if (s && s->GetUtility().IsSymbolMapEmpty()) s->GetUtility().LoadSymbolMap();
    const CHostSettings& settings = GetHostSettings();
    // The client needs its window and address before PresetContract below, which can reach
    // Connect.
    m_Client.Init(this, m_hWnd, settings.GetProfileValue("DRXIPAddress"), settings.GetProfileValue("DRXPort"));

    // Uses the data kind that RestoreSettings has put back. The interval itself is not among the
    // saved settings, so each opening starts with the defaults.
    SetIntervalDefaults(m_nDataKind);
    // Once m_DefaultWindowsOpened is set, the contract fields keep their placeholders and nothing
    // is requested on opening.
    if (!s || !s->m_DefaultWindowsOpened) PresetContract();
}

void CSecGraph::FillInstruments() {
    SendDlgItemMessage(kInstrument, CB_RESETCONTENT);
    CAppSession* s = GetAppSession();
    if (!s || !s->m_pDatabase) return;
    std::vector<std::unique_ptr<ldb_instrument_info>> list;
    // On this result the list stays empty, and ContractCode then gives 0.
    if (s->m_pDatabase->ReadMultipleInstrument(list) == 3) return;
    for (const auto& i : list) {
        // Other instruments have no place in this dialog: the list carries futures and options
        // alone.
        if (!i || (!charts::IsFuturesCode(i->instrument_id) && !charts::IsOptionsCode(i->instrument_id))) continue;
        const std::string name = FieldText(i->instrument_name, 6);
        const LRESULT at = SendDlgItemMessage(kInstrument, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // ContractCode reads the code back from here. The index is the one the list returned,
        // since skipped instruments make it differ from a position in the database list.
        SendDlgItemMessage(kInstrument, CB_SETITEMDATA, static_cast<WPARAM>(at), i->instrument_id);
    }
    SendDlgItemMessage(kInstrument, CB_SETCURSEL, 0);
}

// Fills the three lists whose entries depend on the data kind. With keepTexts a selection survives
// where the new kind has the same text: MACD stays on a change to Day, while Slow Stochastic falls
// back to None.
void CSecGraph::FillKindLists(int kind, bool keepTexts) {
    const bool day = kind == CHART_REQ_DAY;
    // Read before the lists are refilled, because refilling empties them.
    const std::string chart = keepTexts ? SelectedText(kChartType) : std::string();
    const std::string upper = keepTexts ? SelectedText(kUpperIndicator) : std::string(kNone);
    const std::string lower = keepTexts ? SelectedText(kLowerIndicator) : std::string(kNone);
    FillList(kChartType, day ? kDayChartTypes : kHistoricalChartTypes,
             keepTexts ? chart : std::string(day ? "Trade Price" : "Closing Price"));
    FillList(kUpperIndicator, day ? kDayIndicators : kHistoricalIndicators, upper);
    FillList(kLowerIndicator, day ? kDayIndicators : kHistoricalIndicators, lower);
}

void CSecGraph::SaveSettings() {
    m_Saved.dataKind = m_nDataKind;
    for (size_t i = 0; i < m_Saved.checks.size(); ++i) m_Saved.checks[i] = Checked(kKeptChecks[i]) ? 1 : 0;
    // The text is kept and not the index, as the same index can mean different entries in the day
    // and historical lists.
    for (size_t i = 0; i < m_Saved.lists.size(); ++i) m_Saved.lists[i] = SelectedText(kKeptLists[i]);
    for (size_t i = 0; i < m_Saved.periods.size(); ++i) m_Saved.periods[i] = Text(kPeriods[i]);
}

void CSecGraph::RestoreSettings() {
    // Until the dialog has been closed once there is nothing saved, and the structure's initial
    // values serve as defaults.
    if (m_Saved.firstOpening) m_Saved = SAVED_SETTINGS{};
    m_nDataKind = m_Saved.dataKind;
    Check(kDay, m_nDataKind == CHART_REQ_DAY);
    Check(kHistorical, m_nDataKind == CHART_REQ_HISTORICAL);
    FillKindLists(m_nDataKind, false);
    // Selecting an entry or setting a check by message sends no change notification, so restoring
    // causes no redraws; Show draws once at the end.
    FillList(kChartType, m_nDataKind == CHART_REQ_DAY ? kDayChartTypes : kHistoricalChartTypes, m_Saved.lists[0]);
    FillList(kPriceBand, kPriceBands, m_Saved.lists[1]);
    FillList(kUpperIndicator, m_nDataKind == CHART_REQ_DAY ? kDayIndicators : kHistoricalIndicators,
             m_Saved.lists[2]);
    FillList(kLowerIndicator, m_nDataKind == CHART_REQ_DAY ? kDayIndicators : kHistoricalIndicators,
             m_Saved.lists[3]);
    for (size_t i = 0; i < 3; ++i) FillList(kKeptLists[4 + i], kAverageTypes, m_Saved.lists[4 + i]);
    for (size_t i = 0; i < m_Saved.checks.size(); ++i) Check(kKeptChecks[i], m_Saved.checks[i] != 0);
    for (size_t i = 0; i < m_Saved.periods.size(); ++i) SetText(kPeriods[i], m_Saved.periods[i]);
}

void CSecGraph::SetIntervalDefaults(int kind) {
    // Setting an edit's text raises its update notification. The flag keeps the typing rules from
    // working on the program's own text.
    m_bEditing = true;
    if (kind == CHART_REQ_DAY) {
        SetText(kStartLabel, "Start Time");
        SetText(kEndLabel, "End Time");
        SetText(kStart, kDayStart);
        SetText(kEnd, kDayEnd);
    } else {
        SetText(kStartLabel, "Start Date");
        SetText(kEndLabel, "End Date");
        SetText(kStart, kHistoricalStart);
        SetText(kEnd, TodayText());
    }
    m_bEditing = false;
}

void CSecGraph::ApplyPeriodEnabling() {
    // A period can be edited while its average is off. Checking the average locks the box, so the
    // chart and the number beside it agree.
    for (size_t i = 0; i < 3; ++i) Enable(kPeriods[i], !Checked(kAverages[i]));
}

// Fills the contract fields from a selection elsewhere in the program and requests its chart.
// Sources are tried in a fixed order: m_Selection if set, the option chain if its flag is 1, else
// the market watch. The first that applies decides, even when it has no selection.
void CSecGraph::PresetContract() {
    CONTRACT_SELECTION c{};
    int got = 0;
    CAppSession* s = GetAppSession();
    if (m_Selection) {
        got = m_Selection(c);
    } else if (s && s->m_OptionChainFlag == 1) {
        got = OptionChainSelection(c);
    } else {
        got = CUtility::GetMarketWatchSelection(c);
    }
    // Contracts outside the normal market are passed over and the fields keep their placeholders.
    if (!got || FieldText(c.book_type, sizeof c.book_type) != "N") return;
    const std::string instrument = FieldText(c.instrument_name, sizeof c.instrument_name);
    int code = CUtility::LookupNameCode(instrument);
    const LRESULT n = SendDlgItemMessage(kInstrument, CB_GETCOUNT);
    LRESULT found = CB_ERR;
    for (LRESULT i = 0; i < n && found == CB_ERR; ++i) {
        const LRESULT data = SendDlgItemMessage(kInstrument, CB_GETITEMDATA, static_cast<WPARAM>(i));
        char name[16] = {};
        // The length is asked first, because CB_GETLBTEXT copies without knowing the buffer's
        // size; an entry of 16 characters or more leaves name empty.
        if (SendDlgItemMessage(kInstrument, CB_GETLBTEXTLEN, static_cast<WPARAM>(i)) < LRESULT(sizeof name))
            SendDlgItemMessage(kInstrument, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        // The list's code where the session knows none.
        if (data == code || (code <= 0 && instrument == name)) found = i;
    }
    if (found == CB_ERR) return;
    // Replaces a code that may have been unknown, as the entry can have been found by name.
    code = static_cast<int>(SendDlgItemMessage(kInstrument, CB_GETITEMDATA, static_cast<WPARAM>(found)));
    SendDlgItemMessage(kInstrument, CB_SETCURSEL, static_cast<WPARAM>(found));
    // CB_SETCURSEL does not notify, so the handler is called directly. It puts the placeholders
    // back, and for that reason the fields are filled after it.
    OnInstrumentChange();
    SetText(kSymbol, FieldText(c.symbol, sizeof c.symbol));
    const std::string expiry = FieldText(c.expiry_date, sizeof c.expiry_date);
    m_bEditing = true;
    // The field takes month and year, so the last seven characters are kept: 29AUG2008 becomes
    // AUG2008.
    SetText(kExpiry, expiry.size() > 7 ? expiry.substr(expiry.size() - 7) : expiry);
    m_bEditing = false;
    if (charts::IsOptionsCode(code)) {
        SetText(kStrike, FieldText(c.strike_price, sizeof c.strike_price));
        const std::string type = FieldText(c.option_type, sizeof c.option_type);
        // Starting at -1 searches the list from its first entry.
        SendDlgItemMessage(kOptionType, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(type.c_str()));
    }
    OnRequest();
}

// ---- Controls ---------------------------------------------------------------------

void CSecGraph::OnInstrumentChange() {
    const int code = ContractCode();
    // Symbol and expiry belonged to the former instrument, so they go back to the placeholders.
    SetText(kSymbol, kSymbolPlaceholder);
    m_bEditing = true;
    SetText(kExpiry, kExpiryPlaceholder);
    m_bEditing = false;
    if (!charts::IsOptionsCode(code)) {
        // The strike is emptied as well as disabled, so that no placeholder stands in a field that
        // does not apply.
        SetText(kStrike, "");
        Enable(kStrike, false);
        SendDlgItemMessage(kOptionType, CB_SETCURSEL, static_cast<WPARAM>(-1));
        Enable(kOptionType, false);
    } else {
        SetText(kStrike, kStrikePlaceholder);
        Enable(kStrike, true);
        Enable(kOptionType, true);
        // Options always start with a type chosen, CA, the first entry.
        SendDlgItemMessage(kOptionType, CB_SETCURSEL, 0);
    }
}

// Runs a typing rule over an edit's text and writes back what the rule returns with its caret. The
// write raises the update notification again, and m_bEditing stops that second round.
void CSecGraph::ApplyTyping(int id, charts::TYPED_TEXT (*rule)(const std::string&, int)) {
    if (m_bEditing) return;
    const std::string text = Text(id);
    DWORD from = 0, to = 0;
    SendDlgItemMessage(id, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // The rule gets the end of the selection as the caret position.
    const charts::TYPED_TEXT typed = rule(text, static_cast<int>(to));
    // Text the rule accepts is not written back, which would disturb the caret.
    if (typed.text == text) return;
    m_bEditing = true;
    SetText(id, typed.text);
    SendDlgItemMessage(id, EM_SETSEL, static_cast<WPARAM>(typed.caret), typed.caret);
    m_bEditing = false;
}

void CSecGraph::OnIntervalEdit(int id) {
    // The same two boxes hold times for day data and dates for historical data, so the rule
    // follows the data kind.
    ApplyTyping(id, m_nDataKind == CHART_REQ_DAY ? &charts::ApplyTimeTyping : &charts::ApplyDateTyping);
}
void CSecGraph::OnStartEdit() { OnIntervalEdit(kStart); }
void CSecGraph::OnEndEdit() { OnIntervalEdit(kEnd); }
void CSecGraph::OnExpiryEdit() {
    // The placeholder is the program's own text, not typed.
    if (Text(kExpiry) == kExpiryPlaceholder) return;
    ApplyTyping(kExpiry, &charts::ApplyExpiryTyping);
}

void CSecGraph::OnSettingChange() {
    // A changed setting concerns the layers and not the records: nothing is requested and
    // m_bRebuild is left alone.
    m_bImageMapAllowed = true;
    ApplyPeriodEnabling();
    Redraw(false);
}

void CSecGraph::OnDay() {
    // A click on the button that is already chosen must not throw the loaded chart away.
    if (m_nDataKind == CHART_REQ_DAY) return;
    // Done before the kind changes, so the empty redraw still goes through the former kind's
    // drawing.
    ClearData();
    m_nDataKind = CHART_REQ_DAY;
    SetIntervalDefaults(CHART_REQ_DAY);
    FillKindLists(CHART_REQ_DAY, true);
    // The records of the other kind are gone, so the chart for the new kind is asked for at once.
    OnRequest();
}

void CSecGraph::OnHistorical() {
    if (m_nDataKind == CHART_REQ_HISTORICAL) return;
    ClearData();
    m_nDataKind = CHART_REQ_HISTORICAL;
    SetIntervalDefaults(CHART_REQ_HISTORICAL);
    FillKindLists(CHART_REQ_HISTORICAL, true);
    OnRequest();
}

// Tests the interval fields before a zoom. A fault is shown with the focus on its field and the
// records stay, but dragging and scrolling are switched off.
bool CSecGraph::CheckZoomInterval() {
    FIELD_FAULT fault;
    if (m_nDataKind == CHART_REQ_DAY) {
        fault = charts::CheckDayInterval(Text(kStart), Text(kEnd));
    } else {
        int32_t from = 0, to = 0;
        const std::string today = TodayText();
        // The two parsed dates are not used here; only the fault matters.
        fault = charts::CheckHistoricalInterval(Text(kStart), Text(kEnd),
                                                CUtility::ExpiryTextToExchTime(today.c_str()), from, to);
    }
    if (fault.ok()) return true;
    FailField(fault, false);
    if (platform::chart::ChartView* viewer = Viewer()) viewer->SetMouseUsage(platform::chart::MouseUsage::kNone);
    Enable(kScrollBar, false);
    return false;
}

// Compares the typed interval with the one last drawn. Day times are compared as minutes, 09:30
// being 9 * 60 + 30 = 570, so different spellings of one time count as equal.
bool CSecGraph::IntervalChanged() const {
    const std::string start = Text(kStart), end = Text(kEnd);
    if (m_nDataKind == CHART_REQ_DAY)
        return charts::TimeHours(start) * 60 + charts::TimeMinutes(start) != m_nDrawnStart ||
               charts::TimeHours(end) * 60 + charts::TimeMinutes(end) != m_nDrawnEnd;
    char normal[16] = {};
    // A date that cannot be normalised leaves its 0, which counts as a change when a real date was
    // drawn.
    int32_t from = 0, to = 0;
    if (CUtility::NormaliseDateText(start.c_str(), normal, 0)) from = CUtility::ExpiryTextToExchTime(normal);
    if (CUtility::NormaliseDateText(end.c_str(), normal, 0)) to = CUtility::ExpiryTextToExchTime(normal);
    return from != m_nDrawnStartDate || to != m_nDrawnEndDate;
}

void CSecGraph::OnZoomIn() {
    SetStatus("");
    if (!CheckZoomInterval()) return;
    // An edited interval is taken up before zooming, so that the zoom applies to what the fields
    // say.
    if (m_nDrawn > 0 && IntervalChanged()) OnRequest();
    if (platform::chart::ChartView* viewer = Viewer())
        viewer->SetMouseUsage(m_nDrawn > 24 ? platform::chart::MouseUsage::kZoomIn : platform::chart::MouseUsage::kNone);
}

void CSecGraph::OnZoomOut() {
    SetStatus("");
    if (!CheckZoomInterval()) return;
    platform::chart::ChartView* viewer = Viewer();
    if (!viewer) return;
    // A width of 1 is the whole chart: there is nothing to zoom out to, and the tool is put away.
    if (viewer->GetViewPort().Width() >= 1.0) {
        viewer->SetMouseUsage(platform::chart::MouseUsage::kNone);
        return;
    }
    if (m_nDrawn > 0 && IntervalChanged()) OnRequest();
    if (m_nDrawn > 0) viewer->SetMouseUsage(platform::chart::MouseUsage::kZoomOut);
}

void CSecGraph::OnPointer() {
    platform::chart::ChartView* viewer = Viewer();
    CWnd* bar = GetDlgItem(kScrollBar);
    // The bar is enabled while the chart is zoomed in, so its state tells whether dragging has
    // anything to move.
    if (viewer)
        viewer->SetMouseUsage(bar && bar->IsWindowEnabled() ? platform::chart::MouseUsage::kScrollOnDrag
                                                             : platform::chart::MouseUsage::kNone);
}

void CSecGraph::OnHScroll(UINT code, UINT position, CScrollBar*) {
    platform::chart::ChartView* viewer = Viewer();
    HWND bar = ::GetDlgItem(m_hWnd, kScrollBar);
    if (!viewer || !bar) return;
    if (code == SB_ENDSCROLL) {
        // The chart followed the thumb already; only its tool tips are new.
        viewer->UpdateViewPort(false);
        return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(bar, SB_CTL, &info);
    // A page of at least 1 keeps the page steps from being zero.
    const int page = std::max(1, static_cast<int>(info.nPage));
    int at = info.nPos;
    switch (code) {
    // An arrow moves a tenth of the visible part.
    case SB_LINELEFT: at -= std::max(1, page / 10); break;
    case SB_LINERIGHT: at += std::max(1, page / 10); break;
    case SB_PAGELEFT: at -= page; break;
    case SB_PAGERIGHT: at += page; break;
    // The message's position has 16 bits and the range 29: the bar's own
    // track position is the whole one.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: at = info.nMax > 0xFFFF ? info.nTrackPos : static_cast<int>(position); break;
    case SB_LEFT: at = info.nMin; break;
    case SB_RIGHT: at = info.nMax; break;
    default: break;
    }
    // With a page set, the last position a scroll bar can reach is nMax - page + 1. The inner max
    // keeps the upper bound from falling below the lower one.
    at = std::clamp(at, info.nMin, std::max(info.nMin, info.nMax - page + 1));
    ::SetScrollPos(bar, SB_CTL, at, TRUE);
    if (info.nMax > info.nMin)
        viewer->GetViewPort().ScrollTo(static_cast<double>(at - info.nMin) / (info.nMax - info.nMin));
    viewer->UpdateViewPort(true);
}

// Brings the scroll bar in line with the view port and redraws when the viewer needs a new
// picture. It is the reverse of OnHScroll, which moves the view port from the bar.
void CSecGraph::OnViewPortChanged() {
    platform::chart::ChartView* viewer = Viewer();
    if (!viewer) return;
    const platform::chart::ViewPort& port = viewer->GetViewPort();
    if (HWND bar = ::GetDlgItem(m_hWnd, kScrollBar)) {
        ::EnableWindow(bar, port.Width() < 1.0 ? TRUE : FALSE);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_PAGE | SIF_POS;
        // A width of 0.25 gives a page of 134217728, rounded up so that it is never 0 for a
        // visible part. A left edge of 0.5 gives the position 268435456.
        info.nPage = static_cast<UINT>(std::ceil(port.Width() * kScrollRange));
        info.nPos = static_cast<int>(std::floor(port.Left() * kScrollRange + 0.5));
        ::SetScrollInfo(bar, SB_CTL, &info, TRUE);
    }
    if (viewer->NeedsChartUpdate()) {
        m_bImageMapAllowed = true;
        // The series of the last view go; the visible part is converted anew.
        if (!m_bRebuild) {
            m_Series.Clear();
            m_bRebuild = true;
        }
        Redraw(true);
    }
    // Tested after the redraw, which may have changed m_nDrawn. It is the same limit as in
    // OnZoomIn, where the tool needs more than 24 points.
    if (viewer->GetMouseUsage() == platform::chart::MouseUsage::kZoomIn && m_nDrawn < 25)
        viewer->SetMouseUsage(platform::chart::MouseUsage::kNone);
}

// ---- Request --------------------------------------------------------------------

void CSecGraph::ResetScrollAndViewPort() {
    // Puts the bar and the view port back to the whole chart together; the bar is off because all
    // of it is visible.
    if (HWND bar = ::GetDlgItem(m_hWnd, kScrollBar)) {
        ::SetScrollRange(bar, SB_CTL, 0, kScrollRange, FALSE);
        ::EnableWindow(bar, FALSE);
    }
    if (platform::chart::ChartView* viewer = Viewer()) viewer->GetViewPort().Reset();
}

// The one way to a new chart. DecideRequest settles whether the server is needed; if not, the held
// records are drawn again. Otherwise the controls stay disabled until the reply, a failure or the
// timer enables them.
void CSecGraph::OnRequest() {
    SetStatus("");
    // Looked at before the reset below. A zoomed chart's series cover the visible part alone, so
    // the full view needs them converted anew.
    if (platform::chart::ChartView* viewer = Viewer())
        if (viewer->GetViewPort().Width() < 1.0) m_bRebuild = true;
    ResetScrollAndViewPort();
    EnableControls(false);
    if (!DecideRequest()) {
        EnableControls(true);
        // No request was needed or a field is at fault. Records still held are drawn again if
        // something marked them for it.
        if (m_bRebuild && m_Store.Count() > 0) {
            m_bImageMapAllowed = true;
            Redraw(false);
            if (m_nDrawn == 0) SetStatus(kTextNoRecordsDrawn);
        }
        return;
    }
    // Started before connecting, so that one time limit covers both the connection and the reply.
    SetTimer(kRequestTimer, kRequestTimeoutMs);
    m_bTimerRunning = true;
    // The former chart disappears now and is not taken for the answer while the new one is
    // awaited.
    ClearData();
    if (m_Client.IsConnected()) {
        SendRequest();
        return;
    }
    SetStatus(kTextConnecting);
    if (m_Client.Connect() == 0) {
        // Nothing will answer: the dealer may try again at once.
        StopTimer();
        SetStatus("");
        EnableControls(true);
    }
}

// With resetData the held records are dropped along with the message. Without it the chart on the
// screen stays as it is.
void CSecGraph::FailField(const FIELD_FAULT& fault, bool resetData) {
    if (resetData) ResetData();
    SetStatus(fault.text);
    if (CWnd* w = GetDlgItem(fault.field)) w->SetFocus();
}

bool CSecGraph::DecideRequest() {
    // Strike is a required field for options and is not asked for with futures.
    const bool strikeNeeded = charts::IsOptionsCode(ContractCode());
    const FIELD_FAULT missing =
        charts::CheckRequired(Text(kSymbol), Text(kExpiry), Text(kStrike), strikeNeeded, Text(kStart), Text(kEnd));
    if (!missing.ok()) {
        // A missing contract field drops the records, since they no longer match the fields. A
        // missing start or end leaves the chart alone.
        FailField(missing, missing.field == kSymbol || missing.field == kExpiry || missing.field == kStrike);
        return false;
    }
    return m_nDataKind == CHART_REQ_DAY ? DecideDayRequest() : DecideHistoricalRequest();
}

// Returns true when the server has to be asked and false when the held records will do or a field
// is at fault. In the second case the message and focus are already set.
bool CSecGraph::DecideDayRequest() {
    const std::string start = Text(kStart);
    const std::string end = Text(kEnd);
    const FIELD_FAULT interval = charts::CheckDayInterval(start, end);
    if (!interval.ok()) {
        FailField(interval, false);
        return false;
    }
    const std::string text = BuildContractText(0);
    // A result of one character is a fault code and not a contract; ContractFault turns it into a
    // message and a field.
    if (text.size() == 1) {
        FailField(charts::ContractFault(text[0]), true);
        return false;
    }
    const int32_t token = LookupContractToken();
    if (token == 0) {
        FailField({kTextNotAContract, kInstrument}, true);
        return false;
    }
    const int from = charts::TimeHours(start) * 60 + charts::TimeMinutes(start);
    const int to = charts::TimeHours(end) * 60 + charts::TimeMinutes(end);
    // The server is asked for another contract, for an empty store or for an end past the last
    // record. With the last record at 15:30 (930) an end of 17:00 (1020) asks again, which brings
    // in newer records; an end of 15:00 (900) does not.
    if (token != m_nToken || m_Store.Count() == 0 || to > m_nLastRecordMinutes) return true;
    if (from != m_nDrawnStart || to != m_nDrawnEnd) {
        // The records cover the new interval, so they are searched again for its first point and
        // drawn without a request.
        m_bFindFirst = m_bRebuild = true;
        m_nDrawn = 0;
    } else {
        // Same contract and interval: a changed average period is then the remaining reason to
        // draw again.
        for (size_t i = 0; i < 3; ++i)
            if (Text(kPeriods[i]) != m_DrawnPeriods[i]) {
                m_bRebuild = true;
                Redraw(false);
                break;
            }
        if (m_nDrawn == 0) SetStatus(kTextNoRecordsDrawn);
    }
    if (CWnd* w = GetDlgItem(kInstrument)) w->SetFocus();
    return false;
}

bool CSecGraph::DecideHistoricalRequest() {
    int32_t from = 0, to = 0;
    const std::string today = TodayText();
    const FIELD_FAULT interval =
        charts::CheckHistoricalInterval(Text(kStart), Text(kEnd), CUtility::ExpiryTextToExchTime(today.c_str()), from, to);
    if (!interval.ok()) {
        FailField(interval, false);
        return false;
    }
    const std::string text = BuildContractText(0);
    if (text.size() == 1) {
        FailField(charts::ContractFault(text[0]), false);
        return false;
    }
    // Kept for a chart that is about to be drawn; the drawn dates they are compared with are held
    // separately.
    m_nAskedStartDate = from;
    m_nAskedEndDate = to;
    // A historical request names the contract and no dates, so held records serve any interval of
    // the same contract. A change of dates just selects again from them.
    if (text != m_HeldText || m_Store.Count() == 0) return true;
    if (CWnd* w = GetDlgItem(kInstrument)) w->SetFocus();
    m_bRebuild = true;
    m_nDrawn = 0;
    if (from != m_nDrawnStartDate || to != m_nDrawnEndDate) m_bFindFirst = true;
    return false;
}

// Fixes what the coming reply belongs to: store, decimals, caption, contract text and token or
// key. Later decisions compare the fields with the values kept here.
void CSecGraph::PrepareRequest() {
    m_Store.Prepare(static_cast<int16_t>(m_nDataKind));
    m_nBlockFilled = 0;
    m_SymbolText = Text(kSymbol);
    // Stays 4 when there is no database or the symbol is not found in it.
    m_nDecimals = 4;
    if (CAppSession* s = GetAppSession()) {
        ldb_security_info info{};
        if (s->m_pDatabase && s->m_pDatabase->GetSymbolContractInfo(m_SymbolText.c_str(), &info) == 0)
            m_nDecimals = info.price_precision;
    }
    if (CWnd* w = GetDlgItem(kInstrument)) w->SetFocus();
    m_Caption = BuildContractText(1);
    // DecideHistoricalRequest compares this text with the fields to see whether the held records
    // are still the right ones.
    m_HeldText = BuildContractText(0);
    // Day data is identified by the contract's token, historical data by a key built from its
    // fields.
    if (m_nDataKind == CHART_REQ_DAY) {
        m_nToken = LookupContractToken();
    } else {
        m_Key = BuildHistoricalKey();
    }
    // DecideDayRequest looks for changed periods against these.
    for (size_t i = 0; i < 3; ++i) m_DrawnPeriods[i] = Text(kPeriods[i]);
}

void CSecGraph::SendRequest() {
    // Has to come first, because the request is made from the token or key it sets.
    PrepareRequest();
    const CHART_REQUEST request =
        m_nDataKind == CHART_REQ_DAY ? charts::MakeDayRequest(m_nToken) : charts::MakeHistoricalRequest(m_Key);
    if (m_Client.Send(&request, sizeof request, 0) == SOCKET_ERROR) {
        SetStatus(kTextSendFailed);
        EnableControls(true);
        ResetData();
        return;
    }
    SetStatus(kTextProcessing);
}

int32_t CSecGraph::LookupContractToken() const {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    const std::string text = BuildContractText(0);
    // A text of one character is a fault code, so it is not looked up; the result is then 0, as
    // for an unknown contract.
    return text.size() > 1 ? s->GetUtility().GetDescriptionToken(text) : 0;
}

std::string CSecGraph::BuildHistoricalKey() const { return charts::BuildHistoricalKey(Contract()); }

std::string CSecGraph::BuildContractText(int mode) const {
    const charts::CHART_CONTRACT c = Contract();
    // Without a session the contract text is built with the decimals marked as unknown.
    int decimals = CUtility::kUnknownDecimals;
    if (CAppSession* s = GetAppSession()) decimals = s->GetUtility().GetPriceDecimals(Trimmed(c.symbol));
    return charts::BuildContractText(c, mode, decimals);
}

// ---- Receiving ----------------------------------------------------------------

void CSecGraph::SelectSocketEvents(long events) { m_Client.SelectEvents(events); }

void CSecGraph::OnRead() {
    // Cleared at the start of a block alone; in the middle of one the bytes received so far must
    // survive.
    if (m_nBlockFilled == 0) std::memset(m_Block, 0, sizeof m_Block);
    if (ReceiveBlock() == 1) ProcessReplyBlock();
}

// Returns 1 when m_Block holds a complete block, else 0. m_nBlockFilled carries the count of
// received bytes from one read event to the next.
int CSecGraph::ReceiveBlock() {
    // Read events are off while this one is handled. The paths that expect more data switch them
    // on again; a failed or closed connection leaves them off.
    SelectSocketEvents(FD_CLOSE | FD_CONNECT);
    if (m_nBlockFilled > 0) return ReceiveRemainder();
    const int got = m_Client.Receive(m_Block, kChartBlockSize);
    if (got == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        // Nothing to read yet is no failure: the next read event tries again.
        if (error == WSAEWOULDBLOCK) {
            SelectSocketEvents(CChartClient::kAllEvents);
            return 0;
        }
        CUtility::WriteAppLog(std::to_string(error));
        return 0;
    }
    // Zero bytes means that the other side has closed the connection.
    if (got == 0) {
        CUtility::WriteAppLog(std::to_string(WSAGetLastError()));
        return 0;
    }
    m_nBlockFilled = got;
    if (m_nBlockFilled < kChartBlockSize) {
        // The rest comes with a later read event; nothing waits here.
        SelectSocketEvents(CChartClient::kAllEvents);
        return 0;
    }
    // Back to 0 for the next block; the finished one stays in m_Block until OnRead clears it.
    m_nBlockFilled = 0;
    SelectSocketEvents(CChartClient::kAllEvents);
    return 1;
}

int CSecGraph::ReceiveRemainder() {
    // With 100 bytes held, the receive writes at offset 100 and asks for 100 less than a block, so
    // it cannot run into the next block.
    const int remaining = kChartBlockSize - m_nBlockFilled;
    const int got = m_Client.Receive(m_Block + m_nBlockFilled, remaining);
    if (got == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK) {
            SelectSocketEvents(CChartClient::kAllEvents);
            return 0;
        }
        char line[64];
        std::snprintf(line, sizeof line, "%d %s", error, kTextReceiveFailed);
        CUtility::WriteAppLog(line);
        // A broken connection cannot deliver the rest, so the partial block is given up.
        m_nBlockFilled = 0;
        return 0;
    }
    if (got == 0) {
        char line[64];
        std::snprintf(line, sizeof line, "%d %s", WSAGetLastError(), kTextClosedByHost);
        CUtility::WriteAppLog(line);
        m_nBlockFilled = 0;
        return 0;
    }
    m_nBlockFilled += got;
    SelectSocketEvents(CChartClient::kAllEvents);
    if (m_nBlockFilled < kChartBlockSize) return 0;
    m_nBlockFilled = 0;
    return 1;
}

// Stores a block's records and acts on its status. Blocks before the last just add to the store;
// the last one stops the timer and draws. The timer is not restarted by a block, so its limit
// counts for the whole reply.
void CSecGraph::ProcessReplyBlock() {
    const charts::BLOCK_RESULT r = charts::ProcessBlockRecords(m_Block, sizeof m_Block, m_Store);
    if (r.clipped) {
        char line[128];
        std::snprintf(line, sizeof line, "Chart reply block of type %d names %d records; %d taken", r.type, r.named,
                      r.taken);
        CUtility::WriteAppLog(line);
    }
    // A full store ends the request in the same way as an answer without records: the data is
    // dropped and the controls come back.
    if (r.status == kChartStatusNoRecords || r.full) {
        if (r.full) CUtility::WriteAppLog("Chart reply past 1000000 records: the request ends");
        StopTimer();
        SetStatus(kTextNoRecordsServer);
        if (CWnd* w = GetDlgItem(kInstrument)) w->SetFocus();
        EnableControls(true);
        ResetData();
        return;
    }
    if (r.status != kChartStatusLast) return;
    SetStatus("");
    if (r.type != CHART_REQ_DAY && r.type != CHART_REQ_HISTORICAL) return;
    StopTimer();
    // Must run before the test below, since the drawing sets m_nDrawn.
    OnDataArrived();
    if (m_nDrawn == 0) SetStatus(kTextNoRecordsDrawn);
    EnableControls(true);
}

void CSecGraph::OnDataArrived() {
    m_bRebuild = true;
    m_bImageMapAllowed = true;
    m_bFindFirst = true;
    // Starts with all records; the interval has not been applied to them yet.
    m_nFiltered = m_Store.Count();
    platform::chart::ChartView* viewer = Viewer();
    if (m_nDataKind == CHART_REQ_DAY) {
        const auto& day = m_Store.Day();
        if (!day.empty()) {
            const int32_t last = day.back().time;
            // The minute of the day of the newest record: 15:30 is 55800 seconds into the day, and
            // 55800 / 60 = 930. DecideDayRequest compares the asked end with it.
            m_nLastRecordMinutes = (last % kSecondsPerDay) / 60;
            const double span = static_cast<double>(last) - day.front().time;
            // The limit is a fraction of the loaded span: 60 seconds of an eight-hour day (28800)
            // allow a width down to about 0.002. A single record has a span of 0 and is left out,
            // as it would divide by zero.
            if (viewer && span > 0) viewer->GetViewPort().SetZoomInWidthLimit(m_dDayZoomLimit / span);
        }
    } else {
        const auto& hist = m_Store.Historical();
        if (!hist.empty()) {
            const double span = static_cast<double>(hist.back().date) - hist.front().date;
            // Over 30 days (2592000 seconds) the three-day limit comes to 0.1.
            if (viewer && span > 0) viewer->GetViewPort().SetZoomInWidthLimit(m_dHistoricalZoomLimit / span);
        }
    }
    Redraw(false);
}

void CSecGraph::OnTimer(UINT_PTR id) {
    if (id != kRequestTimer) return;
    SetStatus(kTextTimedOut);
    EnableControls(true);
    StopTimer();
    // Closing the connection keeps a late reply from being mixed with that of the next request.
    m_Client.Close();
    m_nBlockFilled = 0;
}

void CSecGraph::StopTimer() {
    // The flag makes this harmless to call when no timer runs, as CloseDialog does.
    if (m_bTimerRunning) KillTimer(kRequestTimer);
    m_bTimerRunning = false;
}

// Forgets the records and all that identifies them, so the next decision asks the server again. It
// does not draw; ClearData adds that.
void CSecGraph::ResetData() {
    m_Store.Clear();
    m_nToken = 0;
    m_Key.clear();
    m_HeldText.clear();
    m_nDecimals = 0;
    m_nDrawn = m_nFiltered = m_nFirst = 0;
    // Below any minute of a day, so no end time counts as covered.
    m_nLastRecordMinutes = -1;
    m_bRebuild = m_bFindFirst = true;
    m_Series.Clear();
}

void CSecGraph::ClearData() {
    ResetData();
    Redraw(false);
}

// ---- Drawing --------------------------------------------------------------------

void CSecGraph::Redraw(bool fromViewPort) {
    if (m_nDataKind == CHART_REQ_DAY) {
        DrawDayChart(fromViewPort);
    } else {
        DrawHistoricalChart(fromViewPort);
    }
}

// ---- Small helpers --------------------------------------------------------------

void CSecGraph::EnableControls(bool enable) {
    // Exit is disabled with the others during a request, but Escape and the close box still close
    // the dialog.
    for (int id : {kRequest, kDay, kHistorical, kExit}) Enable(id, enable);
}

void CSecGraph::SetStatus(const std::string& text) { SetText(kStatus, text); }

void CSecGraph::ShowBox(const std::string& text) { ::MessageBox(m_hWnd, text.c_str(), kCaption, MB_OK); }

// Null when the dialog has no window; callers test the result before use.
platform::chart::ChartView* CSecGraph::Viewer() const {
    return m_hWnd ? platform::chart::ChartView::FromWindow(::GetDlgItem(m_hWnd, kViewer)) : nullptr;
}

int CSecGraph::ContractCode() const {
    const LRESULT sel = SendDlgItemMessage(kInstrument, CB_GETCURSEL);
    // Without a selection the code is 0.
    if (sel == CB_ERR) return 0;
    return static_cast<int>(SendDlgItemMessage(kInstrument, CB_GETITEMDATA, static_cast<WPARAM>(sel)));
}

charts::CHART_CONTRACT CSecGraph::Contract() const {
    charts::CHART_CONTRACT c;
    // Cut to six characters, the length FillInstruments reads for a name.
    c.instrument = SelectedText(kInstrument).substr(0, 6);
    c.code = ContractCode();
    c.symbol = Text(kSymbol);
    c.expiry = Text(kExpiry);
    // Strike and option type stay empty for futures, so nothing left in those fields can get into
    // a contract text or key.
    if (charts::IsOptionsCode(c.code)) {
        c.strike = Trimmed(Text(kStrike));
        c.optionType = SelectedText(kOptionType);
    }
    return c;
}

std::string CSecGraph::TodayText() const {
    // A function set in m_Today takes the place of the session's date. With neither, the text is
    // empty.
    if (m_Today) return m_Today();
    char text[16] = {};
    if (CAppSession* s = GetAppSession()) s->GetUtility().ExchTimeToDateText(0, text);
    return FieldText(text, sizeof text);
}

std::string CSecGraph::Text(int id) const {
    std::string text;
    // A missing window or control gives an empty text and no error.
    if (m_hWnd && ::GetDlgItem(m_hWnd, id)) GetDlgItemText(id, text);
    return text;
}

void CSecGraph::SetText(int id, const std::string& text) {
    if (m_hWnd && ::GetDlgItem(m_hWnd, id)) SetDlgItemText(id, text.c_str());
}

void CSecGraph::Enable(int id, bool on) {
    if (HWND w = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr) ::EnableWindow(w, on ? TRUE : FALSE);
}

bool CSecGraph::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CSecGraph::Check(int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }

// Matches wanted against the shown text, not the code. If it is not in the list, None is selected;
// the average types have no None, so there the list is left without a selection.
void CSecGraph::FillList(int id, const Entries& entries, const std::string& wanted) {
    SendDlgItemMessage(id, CB_RESETCONTENT);
    LRESULT chosen = CB_ERR;
    LRESULT none = CB_ERR;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LRESULT at = SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].second));
        // The code, which the drawing compares; the entries are static.
        SendDlgItemMessage(id, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(entries[i].first));
        if (wanted == entries[i].second) chosen = at;
        if (std::strcmp(entries[i].second, kNone) == 0) none = at;
    }
    SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(chosen != CB_ERR ? chosen : none));
}

std::string CSecGraph::SelectedText(int id) const {
    const LRESULT sel = SendDlgItemMessage(id, CB_GETCURSEL);
    if (sel == CB_ERR) return std::string();
    char text[64] = {};
    const LRESULT length = SendDlgItemMessage(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel));
    // An error or a text too long for the buffer gives an empty string, as no selection does.
    if (length < 0 || length >= static_cast<LRESULT>(sizeof text)) return std::string();
    SendDlgItemMessage(id, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
    return text;
}
