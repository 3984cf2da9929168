/*
 * Draws intraday index curves in a modeless dialog, with a side panel of two time pickers and a
 * list of the known indices. A request posted by ShowIndexGraph rebuilds the list and selects a
 * row; SeriesClicked then matches the plotted curves to the selection, and RefreshGraph hands the
 * graph the range and queues a repaint. The pickers own the time range: code that changes it
 * writes them first, because RefreshGraph reads m_From and m_To back from them. InitGraph must run
 * after the list is filled, since restored settings select rows by number. The dialog saves its
 * settings on destruction and deletes itself.
 */
#include "charts/CIndexGraph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "app/ShellHooks.h"
#include "charts/TextIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/DateDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/Images.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"
#include "ui/CKXSliderDlg.h"

BEGIN_MESSAGE_MAP(CIndexGraph, CDialog)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_NOTIFY(NM_CLICK, CIndexGraph::kSeriesList, OnSeriesClick)
    ON_NOTIFY(NM_DBLCLK, CIndexGraph::kSeriesList, OnSeriesDblClk)
    ON_NOTIFY(DTN_DATETIMECHANGE, CIndexGraph::kStartPicker, OnTimeChange)
    ON_NOTIFY(DTN_DATETIMECHANGE, CIndexGraph::kEndPicker, OnTimeChange)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_MESSAGE(WM_SET_OPACITY, OnOpacityChanged)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_CTLCOLOR()
    ON_WM_SETFOCUS()
    ON_WM_SHOWWINDOW()
    ON_WM_NCHITTEST()
    ON_BN_CLICKED(CIndexGraph::kExit, OnExit)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so 0xFF0000 is blue and 0x0000FF is red.
constexpr COLORREF kDefaultSeriesColours[CIndexGraph::kDefaultColours] = {
    0xFF00FF, 0xFF0000, 0x0000FF, 0xFFFF00, 0x009664, 0x64FFFF, 0x8A3700, 0x1ACF43, 0x6496FF, 0x000000,
    0x000080, 0xFF8000, 0xB300B3, 0x7A800D, 0xA50A7E, 0x0F5CFF, 0x28A000, 0xB0135E, 0x2C367C, 0x1A14D3,
};
// Entries past the defaults hold no colour and match none.
constexpr COLORREF kNoColour = CLR_INVALID;
// The style carries the time format only, but the control still holds a full date, so a value read
// back stays on the day that SetPickers gave it.
constexpr DWORD kPickerStyle = 0x50010009;  // child, visible, tab stop, time format with an up-down control
constexpr int kSeriesColumnWidth = 100;
constexpr int kTipId = 0;
// Serves only to register the tool; OnMouseMove replaces it with the text of the point that was
// hit.
const char kTipStartText[] = "Testing";

// Gives the y of a control in pixels from the top of the client area. The x is the same for all of
// them and comes from LayoutControls.
struct ControlPlace {
    int id;
    int y;
};
// Drives both ShowControls and LayoutControls, so a control left out of this table is neither
// hidden with the panel nor moved when the window is resized. Each label stands 15 pixels above
// its control, as with 60 and 75 for the end time.
constexpr ControlPlace kPlaces[] = {
    {CIndexGraph::kStartLabel, 10}, {CIndexGraph::kStartPicker, 25}, {CIndexGraph::kEndLabel, 60},
    {CIndexGraph::kEndPicker, 75},  {CIndexGraph::kSeriesLabel, 110}, {CIndexGraph::kSeriesList, 125},
    {CIndexGraph::kExit, 215},
};

// The host day at a time of day, as seconds since 1970.
int64_t HostDayAt(int hour, int minute, int second) {
    // Takes the current host day and replaces only the time of day, so 9, 55, 0 gives 09:55:00
    // today on the exchange's clock whatever zone the PC is in. Answers 0 when the clock value
    // cannot be broken down.
    std::tm tm{};
    // Before the clock's first tick the host time is not yet kept: the day
    // then comes from the host's offset learnt at logon, not from 1970.
    int64_t now = GetSysTime().GetHostTime();
    if (now <= 0) now = GetSysTime().ComputeHostTime();
    if (!runtime::ExchangeLocalTime(now, tm)) return 0;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value means that daylight saving is not known here and is left to the conversion.
    tm.tm_isdst = -1;
    return runtime::ExchangeMakeTime(tm);
}

// Changes between the two calendar conventions: tm counts years from 1900 and months from 0, so
// tm_year 124 and tm_mon 0 become 2024 and 1. Both count weekdays from Sunday as 0. On failure the
// result is all zeros, which is no valid date.
SYSTEMTIME ToSystemTime(int64_t t) {
    std::tm tm{};
    SYSTEMTIME st{};
    if (!runtime::ExchangeLocalTime(t, tm)) return st;
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    return st;
}

// The inverse of ToSystemTime. It reads the fields as exchange time and drops the milliseconds and
// the weekday, which the conversion does not need as input.
int64_t FromSystemTime(const SYSTEMTIME& st) {
    std::tm tm{};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    tm.tm_isdst = -1;
    return runtime::ExchangeMakeTime(tm);
}

// Leaves parts untouched when the conversion fails, so the caller's own starting values stand.
void TimeParts(int64_t t, int parts[3]) {
    std::tm tm{};
    if (!runtime::ExchangeLocalTime(t, tm)) return;
    parts[0] = tm.tm_hour;
    parts[1] = tm.tm_min;
    parts[2] = tm.tm_sec;
}

// True when some of the rectangle lies on the screen.
bool OnScreen(const RECT& r) {
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    // The comparisons are strict because right and bottom lie just outside a RECT: one that ends
    // at x = 0, or starts at x = w, shares no pixel with the screen.
    return r.right > 0 && r.bottom > 0 && r.left < w && r.top < h;
}

}  // namespace

// ---- Data ----------------------------------------------------------------------

int CIndexGraphData::GetAllIndexTokens(std::map<std::string, int32_t>& closes, int32_t* count) {
    // Answers -2 when there is no session or no database. The count is zeroed before that test, so
    // a caller that looks only at the count sees an empty result.
    CAppSession* s = GetAppSession();
    if (count) *count = 0;
    return s && s->m_pDatabase ? s->m_pDatabase->GetAllIndexTokens(closes, count) : -2;
}

// Follows the same contract as GetAllIndexTokens: -2 without a database, and a count of 0 unless
// the store sets one.
int CIndexGraphData::GetIndexValues(const char* name, std::vector<GRAPHPOINT>& points, int32_t* count) {
    CAppSession* s = GetAppSession();
    if (count) *count = 0;
    return s && s->m_pDatabase ? s->m_pDatabase->GetIndexGraphPoints(name, points, count) : -2;
}

// ---- Making and finding the dialog ------------------------------------------------

void CIndexGraph::RegisterTemplate() {
    using platform::StringText;
    // Positions and sizes are in dialog units. The sizes last, while LayoutControls later replaces
    // the positions with pixel ones. The two time pickers are not listed, because InitGraph
    // creates them by hand.
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = StringText(kTextIndexGraphCaption);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT |
              DS_CENTER;
    t.cx = 440;
    t.cy = 182;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    t.items = {
        {static_cast<UINT>(kStartLabel), "Static", StringText(kTextIndexGraphStartTime), label, 0, 370, 6, 60, 9},
        {static_cast<UINT>(kEndLabel), "Static", StringText(kTextIndexGraphEndTime), label, 0, 370, 37, 60, 9},
        {static_cast<UINT>(kSeriesLabel), "Static", StringText(kTextIndexGraphSeries), label, 0, 370, 68, 60, 9},
        {static_cast<UINT>(kSeriesList), "SysListView32", "",
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, 0,
         370, 77, 63, 53},
        {static_cast<UINT>(kExit), "Button", StringText(kTextIndexGraphExit), WS_VISIBLE | WS_TABSTOP, 0, 370, 133, 50,
         14},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// A data source passed in is borrowed and must outlive the dialog; with null the dialog makes and
// owns one. The template is registered here because Create looks it up by IDD, so it has to exist
// before any caller can create the window.
CIndexGraph::CIndexGraph(CIndexGraphData* data) : CDialog(IDD, nullptr), m_Data(data) {
    if (!m_Data) {
        m_OwnData = std::make_unique<CIndexGraphData>();
        m_Data = m_OwnData.get();
    }
    for (int i = 0; i < kSeriesColours; ++i) m_SeriesColours[i] = i < kDefaultColours ? kDefaultSeriesColours[i] : kNoColour;
    m_Hollow.Attach(::GetStockObject(HOLLOW_BRUSH));
    RegisterTemplate();
}

// The hollow brush is a stock object that belongs to the system. Detaching it keeps the CBrush
// destructor from deleting it.
CIndexGraph::~CIndexGraph() { m_Hollow.Detach(); }

// Finds the dialog through the window list, where OnInitDialog enters it and PostNcDestroy removes
// it. A dialog hidden by OnCancel is still found and is shown again rather than built anew.
CIndexGraph* CIndexGraph::GetOpen() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CIndexGraph*>(s->g_WindowList.GetWindow(kKindIndexGraph, 0)) : nullptr;
}

// Returns the one dialog, creating it when needed. The caller must not delete it, since
// PostNcDestroy does.
CIndexGraph* ShowIndexGraph(const std::string& indexName) {
    CIndexGraph* dialog = CIndexGraph::GetOpen();
    if (!dialog) {
        dialog = new CIndexGraph;
        if (!dialog->Create(CIndexGraph::IDD, nullptr)) return nullptr;  // PostNcDestroy deleted it
    }
    dialog->ShowWindow(SW_SHOW);
    CAppSession* s = GetAppSession();
    if (!s) return dialog;
    // Leaves room for 21 characters and a terminating zero; strncpy cuts a longer name and the
    // zero fill ends it. OnViewRequest reads with the same limit of 22, so the two must change
    // together.
    char name[22] = {};
    std::strncpy(name, indexName.c_str(), sizeof name - 1);
    // The name travels in a pooled block that OnViewRequest frees. As the message is posted, the
    // caller returns before the curve is loaded.
    s->GetUtility().PostPooledMessage(dialog->GetSafeHwnd(), WM_VIEW_REQUEST, 0, name, sizeof name);
    return dialog;
}

// Answers null until OnInitDialog has subclassed the control and again once its window is gone, so
// callers test the result instead of assuming a list.
CListCtrl* CIndexGraph::List() const { return m_List.GetSafeHwnd() ? &m_List : nullptr; }

// ---- Opening -------------------------------------------------------------------

BOOL CIndexGraph::OnInitDialog() {
    CDialog::OnInitDialog();
    // Must come before the first use of List(), which answers null until the control is attached.
    m_List.SubclassDlgItem(kSeriesList, this);
    m_Images = std::make_unique<CImageList>();
    m_Images->Create(kSwatchWidth, kSwatchHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
    ::SendDlgItemMessage(m_hWnd, kSeriesList, LVM_SETIMAGELIST, LVSIL_SMALL,
                         reinterpret_cast<LPARAM>(m_Images->GetSafeHandle()));
    if (CListCtrl* list = List()) list->InsertColumn(0, platform::StringText(kTextIndexGraphSeries), LVCFMT_LEFT, kSeriesColumnWidth);
    // The rows have to exist before InitGraph, because ApplySettings selects saved rows by number
    // and loads their curves.
    FillSeriesList();
    InitGraph();
    if (CAppSession* s = GetAppSession()) {
        // From here on GetOpen can find this dialog.
        s->g_WindowList.SetEntry(kKindIndexGraph, 0, this, ::GetCurrentThreadId());
        s->g_WindowList.SetShown(kKindIndexGraph, 0, 1);
        if (auto& load = shell::GetHooks().loadSchemeFile) load(s->m_ColorSchemeName, kKindIndexGraph, 0);
    }
    // Runs after the settings are restored, so a saved opacity below 180 opens as 200: 120 becomes
    // 200, 180 stays. OnOpacityChanged has no such floor while the dialog is open.
    if (m_Opacity < 180) m_Opacity = 200;
    CUtility::SetWindowOpacity(m_hWnd, m_Opacity);
    return TRUE;
}

// The map is ordered by name, so a row number is the index's rank in that order, and the same
// number serves as series position and colour slot. An empty store or a failed read leaves the
// list empty. The default colours start again from the first after kDefaultColours rows.
void CIndexGraph::FillSeriesList() {
    std::map<std::string, int32_t> closes;
    int32_t count = 0;
    m_Data->GetAllIndexTokens(closes, &count);
    if (count <= 0) return;
    int16_t n = 0;
    for (const auto& [name, close] : closes) {
        SERIES s;
        s.position = n;
        s.name = name;
        s.colour = m_SeriesColours[n % kDefaultColours];
        // Closes are stored in hundredths: 12345 becomes 123.45.
        s.reference = float(close) / 100.0f;
        AddSeriesItem(s);
        ++n;
    }
}

// Makes a bitmap filled with one colour, used as the colour key in front of an index name. The
// returned CBitmap owns the handle.
std::unique_ptr<CBitmap> CIndexGraph::MakeSwatch(COLORREF colour) const {
    auto surface = std::make_shared<platform::gfx::MemorySurface>(kSwatchWidth, kSwatchHeight, false, colour);
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->Attach(platform::gfx::MakeBitmap(surface));
    return bitmap;
}

void CIndexGraph::AddSeriesItem(const SERIES& s) {
    CListCtrl* list = List();
    if (!list) return;
    auto swatch = MakeSwatch(s.colour);
    const int image = m_Images->Add(swatch.get(), kSwatchMask);
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // Adds at the end, which keeps row numbers equal to the positions that FillSeriesList counts.
    item.iItem = list->GetItemCount();
    item.pszText = const_cast<char*>(s.name.c_str());
    item.iImage = image;
    const int at = list->InsertItem(&item);
    // Keeps the close with its row as a whole number of hundredths, so SeriesClicked need not ask
    // the store again. The added half rounds to nearest: 123.45 may be held as 12344.999 after
    // scaling and would otherwise be cut to 12344.
    list->SetItemData(at, static_cast<DWORD_PTR>(static_cast<uint32_t>(s.reference * 100.0f + 0.5f)));
    list->RedrawItems(0, list->GetItemCount() - 1);
}

// Puts the graph, pickers and zoom state back to their starting condition. The order matters:
// defaults go in first, ApplySettings then replaces whatever was saved, and the menu comes last
// because its texts and check mark show the restored state.
void CIndexGraph::InitGraph() {
    m_Graph = std::make_unique<charts::CGraph>();
    // Old picker windows go before new ones are made, or two children would carry the same id and
    // GetDlgItem could return the stale one.
    if (m_StartPicker) m_StartPicker->DestroyWindow();
    if (m_EndPicker) m_EndPicker->DestroyWindow();
    m_StartPicker = std::make_unique<CDateTimeCtrl>();
    m_EndPicker = std::make_unique<CDateTimeCtrl>();
    // Only the size counts, 90 by 25 pixels; LayoutControls moves both pickers to their places.
    const CRect first(20, 20, 110, 45);
    m_StartPicker->Create(kPickerStyle, first, this, kStartPicker);
    m_EndPicker->Create(kPickerStyle, first, this, kEndPicker);
    m_Zoomed = false;
    m_FirstZoom = true;
    m_HasSaved = false;
    if (!m_ToolTip) {
        m_ToolTip = std::make_unique<CToolTipCtrl>();
        m_ToolTip->Create(this);
        m_ToolTip->AddTool(this, kTipStartText, nullptr, kTipId);
        m_ToolTip->Activate(FALSE);
        m_TipActive = false;
    }
    LayoutControls();
    SetPickers(HostDayAt(9, 55, 0), HostDayAt(15, 30, 0));
    // Reads back what the controls really hold, so the graph's range and the displayed times agree
    // from the start.
    m_From = ReadPicker(kStartPicker);
    m_To = ReadPicker(kEndPicker);
    ApplySettings();
    BuildPopupMenu();
}

// ---- Series --------------------------------------------------------------------

LRESULT CIndexGraph::OnViewRequest(WPARAM, LPARAM lParam) {
    char* text = nullptr;
    std::string name;
    if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&text), 1) && text) {
        // Stops at a zero or after 22 bytes, so a block without a terminator is not read past its
        // end.
        name.assign(text, strnlen(text, 22));
    }
    if (CListCtrl* list = List()) {
        // The rows go first, so none still refers to an image in the list that is replaced next.
        list->DeleteAllItems();
        m_Images = std::make_unique<CImageList>();
        m_Images->Create(kSwatchWidth, kSwatchHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
        list->SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_Images->GetSafeHandle()));
        FillSeriesList();
        // Trailing blanks would defeat the exact, case-sensitive comparison with the row texts
        // below.
        CUtility::TrimRightStr(name);
        for (int i = 0; i < list->GetItemCount(); ++i) {
            if (list->GetItemText(i, 0) != name) continue;
            list->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            SeriesClicked();
            break;
        }
    }
    // Reached on each path, with or without a list, because the receiver owns the pooled block.
    CUtility::FreeMessage(lParam, 1);
    return 1;
}

int CIndexGraph::SelectedItem() const {
    CListCtrl* list = List();
    return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CIndexGraph::OnSeriesClick(NMHDR*, LRESULT* result) {
    SeriesClicked();
    if (result) *result = 0;
}

// Brings m_Shown and the graph into line with the selected rows in two passes: selected names that
// are not yet shown are loaded, then shown names that are no longer selected are removed. With A
// shown and B clicked, B is loaded first and A is dropped after it. A name that stays selected is
// not read from the store again.
void CIndexGraph::SeriesClicked() {
    CListCtrl* list = List();
    if (!list) return;
    std::set<std::string> selected;
    for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED)) {
        const std::string name = list->GetItemText(i, 0);
        selected.insert(name);
        if (m_Shown.count(name)) continue;
        SERIES s;
        s.position = static_cast<int16_t>(i);
        s.name = name;
        s.colour = i < kSeriesColours ? m_SeriesColours[i] : kNoColour;
        s.reference = float(list->GetItemData(i));
        m_Shown[name] = s;
        LoadSeries(s);
    }
    for (auto it = m_Shown.begin(); it != m_Shown.end();) {
        if (selected.count(it->first)) {
            ++it;
            continue;
        }
        m_Graph->RemoveSeries(it->second.position);
        // erase returns the following element; the erased iterator itself must not be advanced.
        it = m_Shown.erase(it);
    }
    RefreshGraph();
}

// Does not test the result of the read: a failure leaves points empty, and the series is then set
// with zero points.
void CIndexGraph::LoadSeries(const SERIES& s) {
    std::vector<GRAPHPOINT> points;
    int32_t count = 0;
    m_Data->GetIndexValues(s.name.c_str(), points, &count);
    m_Graph->SetSeries(s.position, points.data(), static_cast<int>(points.size()), &s.reference, s.colour, m_From, m_To);
}

// Takes the range from the pickers, passes it to the graph and queues a repaint. Setting m_From or
// m_To alone before this call has no effect, because both are overwritten here.
void CIndexGraph::RefreshGraph() {
    m_From = ReadPicker(kStartPicker);
    m_To = ReadPicker(kEndPicker);
    m_Graph->SetTimeRange(m_From, m_To);
    POINT end{};
    m_Graph->GetXAxisEnd(end);
    CRect client;
    GetClientRect(&client);
    // Covers the graph up to the end of its time axis plus a margin, which leaves the panel's
    // controls out of the redraw. The background is not erased, since OnPaint lays down its own
    // and erasing would flicker.
    const CRect area(0, 0, end.x + kNarrowMargin, client.bottom);
    InvalidateRect(&area, FALSE);
}

void CIndexGraph::OnSeriesDblClk(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CColorDialog dialog(0, 0, this);
    if (dialog.DoModal() != IDOK) return;
    const COLORREF colour = dialog.GetColor();
    // A colour found anywhere in the table is refused, even one that belongs to a row not plotted,
    // so choosing the row's present colour again also changes nothing.
    if (IsColourUsed(colour)) return;
    const int item = SelectedItem();
    CListCtrl* list = List();
    if (item < 0 || !list) return;
    const std::string name = list->GetItemText(item, 0);
    auto shown = m_Shown.find(name);
    // The new colour is kept in three places: the shown series, the table used for later
    // selections, and the row's swatch. The graph itself is told last.
    if (shown != m_Shown.end()) shown->second.colour = colour;
    if (item < kSeriesColours) m_SeriesColours[item] = colour;
    LVITEM li{};
    li.mask = LVIF_IMAGE;
    li.iItem = item;
    // Asks for the row's own image index instead of assuming that it equals the row number, then
    // swaps that image in place.
    if (list->SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&li)) && li.iImage >= 0) {
        auto surface = std::make_shared<platform::gfx::MemorySurface>(kSwatchWidth, kSwatchHeight, false, colour);
        HICON icon = platform::gfx::CreateIconFromSurface(surface);
        m_Images->Replace(li.iImage, icon);
        ::DestroyIcon(icon);
    }
    list->RedrawItems(0, list->GetItemCount() - 1);
    if (shown != m_Shown.end()) m_Graph->SetSeriesColour(shown->second.position, colour);
    RefreshGraph();
}

// Unused slots hold CLR_INVALID, which no colour from the dialog can equal, so they never cause a
// refusal.
bool CIndexGraph::IsColourUsed(COLORREF colour) const {
    return std::find(std::begin(m_SeriesColours), std::end(m_SeriesColours), colour) != std::end(m_SeriesColours);
}

void CIndexGraph::OnTimeChange(NMHDR*, LRESULT* result) {
    RefreshGraph();
    if (result) *result = 0;
}

// ---- Pickers -------------------------------------------------------------------

void CIndexGraph::SetPickers(int64_t from, int64_t to) {
    const SYSTEMTIME a = ToSystemTime(from), b = ToSystemTime(to);
    if (m_StartPicker) m_StartPicker->SetTime(&a);
    if (m_EndPicker) m_EndPicker->SetTime(&b);
}

// Any id other than kStartPicker reads the end picker. Answers 0 when the picker does not exist
// yet or holds no valid time.
int64_t CIndexGraph::ReadPicker(int id) const {
    CDateTimeCtrl* picker = id == kStartPicker ? m_StartPicker.get() : m_EndPicker.get();
    SYSTEMTIME st{};
    if (!picker || picker->GetTime(&st) != GDT_VALID) return 0;
    return FromSystemTime(st);
}

// ---- Painting and layout -----------------------------------------------------------

int16_t CIndexGraph::RightMargin() const { return m_Controls && m_Fit ? 0 : kNarrowMargin; }

void CIndexGraph::ShowControls(bool show) {
    for (const ControlPlace& p : kPlaces)
        if (CWnd* w = GetDlgItem(p.id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CIndexGraph::LayoutControls() {
    CRect client;
    GetClientRect(&client);
    for (const ControlPlace& p : kPlaces) {
        CWnd* w = GetDlgItem(p.id);
        if (!w) continue;
        CRect r;
        w->GetWindowRect(&r);
        // SWP_NOSIZE makes the call ignore the width and height, so only the position changes. The
        // x follows the right edge of the client area, which keeps the panel there as the window
        // grows.
        w->SetWindowPos(nullptr, client.right - kPanelInset, client.top + p.y, r.Width(), r.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
}

// Works from back to front: the panel, the colour fill or picture, then the graph. It also shows,
// hides and places the controls, so a change to m_Controls needs nothing more than an Invalidate.
void CIndexGraph::OnPaint() {
    CPaintDC dc(this);
    ++m_PaintCount;
    CRect client;
    GetClientRect(&client);
    CBrush panel(m_Colours.panelBack);
    int graphEnd = client.right;
    const bool panelShown = m_Controls && m_Fit;
    if (panelShown) {
        CBrush* old = dc.SelectObject(&panel);
        dc.Rectangle(client.right - kPanelWidth, 0, client.right, client.bottom);
        // The old brush goes back before the local one is destroyed, because GDI does not delete a
        // brush that is still selected into a DC.
        dc.SelectObject(old);
        graphEnd = client.right - kPanelWidth;
    }
    ShowControls(panelShown);
    LayoutControls();
    dc.SetBkMode(TRANSPARENT);
    const CRect area(0, 0, graphEnd, client.bottom);
    if (m_Picture.empty())
        FillGraphArea(dc, area);
    else
        DrawPicture(dc, area);
    m_Graph->Draw(dc, client, RightMargin());
}

void CIndexGraph::FillGraphArea(CDC& dc, const RECT& area) {
    CBrush fill(m_Colours.graphArea);
    CBrush* old = dc.SelectObject(&fill);
    dc.Rectangle(&area);
    dc.SelectObject(old);
}

// Reads a whole BMP file and answers null for every kind of refusal: a path that does not resolve,
// a file that cannot be read, a wrong signature, a wrong length or no pixels.
std::shared_ptr<platform::gfx::MemorySurface> CIndexGraph::LoadBitmapFile(const std::string& path) {
    std::string native;
    if (!platform::ResolvePath(path, native)) return nullptr;
    std::ifstream in(native, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    // Bytes 2 to 5 of the file header give the file's length, low byte first: 36 10 0E 00 in hex
    // is 0x0E1036, or 921654, the length of a 640 by 480 picture at 24 bits with its 54 header
    // bytes. A file cut short does not match and is refused.
    const uint32_t stated = uint32_t(bytes[2]) | uint32_t(bytes[3]) << 8 | uint32_t(bytes[4]) << 16 | uint32_t(bytes[5]) << 24;
    if (stated != bytes.size()) return nullptr;
    // The reader checks the pixel offset, width, height and bit count
    // against the bytes that are there.
    auto image = platform::gfx::LoadImageBytes(bytes.data(), bytes.size());
    return image && image->Width() > 0 && image->Height() > 0 ? image : nullptr;
}

void CIndexGraph::DrawPicture(CDC& dc, const RECT& area) {
    // Loads once per path. The path is recorded even when loading fails, so a bad file is not read
    // again at each repaint, and m_RefusedPicture keeps the log to one line for it.
    if (m_LoadedPicture != m_Picture) {
        m_Bitmap = LoadBitmapFile(m_Picture);
        m_LoadedPicture = m_Picture;
        if (!m_Bitmap && m_RefusedPicture != m_Picture) {
            m_RefusedPicture = m_Picture;
            char line[600];
            std::snprintf(line, sizeof line, platform::StringText(kTextIndexGraphPictureRefused), m_Picture.c_str());
            CUtility::WriteAppLog(line);
        }
    }
    if (m_Bitmap) dc.DrawImage(area.left, area.top, area.right - area.left, area.bottom - area.top, *m_Bitmap);
}

void CIndexGraph::OnSize(UINT type, int cx, int cy) {
    // Below twice the panel's width the panel would take more than half of the window, so it is
    // hidden and the graph gets everything. m_Controls is left alone, and the panel returns once
    // the window is wide enough.
    if (cx < 2 * kPanelWidth) {
        m_Fit = 0;
        ShowControls(false);
    } else {
        m_Fit = 1;
        if (m_Controls) ShowControls(true);
        CDialog::OnSize(type, cx, cy);
        if (cx <= 0 && cy <= 0) return;
        if (IsWindowVisible()) LayoutControls();
    }
    Invalidate(TRUE);
    UpdateWindow();
}

LRESULT CIndexGraph::OnColoursChanged(WPARAM, LPARAM) {
    // A picture would cover the new background colour, so a colour change drops it.
    m_Picture.clear();
    if (m_Graph) m_Graph->SetAxisColours(m_Colours.axisLine, m_Colours.axisText);
    Invalidate(TRUE);
    UpdateWindow();
    return 1;
}

LRESULT CIndexGraph::OnOpacityChanged(WPARAM wParam, LPARAM) {
    // Only the low byte counts, giving 0 to 255.
    m_Opacity = static_cast<int>(wParam & 0xFF);
    CUtility::SetWindowOpacity(m_hWnd, m_Opacity);
    return 1;
}

// The system paints with the returned brush after this call has ended, so both brushes are members
// and not locals.
HBRUSH CIndexGraph::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_STATIC && dc) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(m_Colours.labelText);
        dc->SetBkColor(m_Colours.panelBack);
        // A label is a window of its own here and shows nothing of the panel
        // through a hollow brush: it is filled with the panel's colour, which
        // is what a transparent label over the panel looks like.
        if (!m_LabelBrush.m_hObject || m_LabelBrushColour != m_Colours.panelBack) {
            m_LabelBrush.DeleteObject();
            m_LabelBrush.CreateSolidBrush(m_Colours.panelBack);
            m_LabelBrushColour = m_Colours.panelBack;
        }
        return static_cast<HBRUSH>(m_LabelBrush.m_hObject);
    }
    return static_cast<HBRUSH>(m_Hollow.m_hObject);
}

// ---- Mouse ---------------------------------------------------------------------

BOOL CIndexGraph::PreTranslateMessage(MSG* msg) {
    // The tooltip sees the mouse only through relayed messages, so each move is passed on before
    // normal dispatch.
    if (msg && msg->message == WM_MOUSEMOVE && m_ToolTip && m_ToolTip->GetSafeHwnd()) m_ToolTip->RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

void CIndexGraph::OnMouseMove(UINT, CPoint pt) {
    if (!m_Graph || !m_Graph->IsOverTimeAxis(pt.x)) return;
    CClientDC dc(this);
    char text[32] = {};
    const bool hit = m_Graph->HitTest(dc, pt.x, pt.y, text);
    if (hit) m_TipText = text;
    m_TipActive = hit;
    if (!m_ToolTip || !m_ToolTip->GetSafeHwnd()) return;
    m_ToolTip->Activate(hit ? TRUE : FALSE);
    if (hit) m_ToolTip->UpdateTipText(text, this, kTipId);
}

// Runs its own message loop from button press to release and draws the selection rectangle
// meanwhile. Returns true, with release set, only when the button came up in this window;
// otherwise release still equals press.
bool CIndexGraph::TrackRubberBand(CPoint press, CPoint& release) {
    SetCapture();
    CClientDC dc(this);
    // With this drawing mode, drawing the same rectangle twice restores the pixels. Each move
    // therefore repeats the last rectangle to erase it, then draws the new one.
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    const int oldBk = dc.SetBkMode(TRANSPARENT);
    CBrush band(kRubberBand);
    CBrush* oldBrush = dc.SelectObject(&band);
    CRect last(press, press);
    bool drawn = false;
    bool ended = false;
    MSG msg{};
    release = press;
    while (!ended && ::GetMessage(&msg, nullptr, 0, 0) > 0) {
        const bool mine = msg.hwnd == m_hWnd;
        if (mine && msg.message == WM_MOUSEMOVE) {
            // The casts keep the sign. With the mouse captured the pointer can leave the window,
            // and an x of 0xFFF6 must be read as -10, not 65526.
            const CPoint p(static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam)));
            if (drawn) dc.Rectangle(&last);
            last = CRect(press, p);
            // A drag up or to the left gives reversed corners: from (100, 80) to (40, 20) becomes
            // left 40, top 20, right 100, bottom 80.
            last.NormalizeRect();
            dc.Rectangle(&last);
            drawn = true;
            continue;
        }
        if (mine && msg.message == WM_LBUTTONUP) {
            release = CPoint(static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam)));
            ended = true;
            break;
        }
        // A lost capture or Esc gives the drag up, so a button release that
        // went elsewhere never leaves this loop running.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
        if (msg.message == WM_CANCELMODE || ::GetCapture() != m_hWnd) break;
    }
    // Erases the last rectangle whichever way the loop ended; without this it would stay on the
    // graph.
    if (drawn) dc.Rectangle(&last);
    dc.SelectObject(oldBrush);
    dc.SetBkMode(oldBk);
    dc.SetROP2(oldRop);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    return ended;
}

// Returns only when the drag is over, since TrackRubberBand holds the loop. A plain click releases
// where it pressed and changes nothing. The press has to lie over the time axis, while the release
// may lie beyond it.
void CIndexGraph::OnLButtonDown(UINT, CPoint pt) {
    m_Press = pt;
    CPoint release;
    if (!TrackRubberBand(pt, release)) return;
    if (release != m_Press && m_Graph->IsOverTimeAxis(m_Press.x)) {
        m_Zoomed = true;
        ZoomTo(release);
    }
}

void CIndexGraph::ZoomTo(CPoint release) {
    if (release.x == m_Press.x) return;
    int first = std::min(release.x, m_Press.x), second = std::max(release.x, m_Press.x);
    // Converts in place: both variables go in as x pixels and come out as times. min and max have
    // already put them in order, so a drag to the left gives the same range as one to the right.
    m_Graph->PixelsToTimes(first, second);
    // Only the first zoom saves the range. From 09:55-15:30 to 10:00-12:00 and on to 10:30-11:00,
    // a double click goes straight back to 09:55-15:30.
    if (m_FirstZoom) {
        m_SavedFrom = m_From;
        m_SavedTo = m_To;
        m_HasSaved = true;
        m_FirstZoom = false;
    }
    m_From = first;
    m_To = second;
    // Has to come before RefreshGraph, which reads the range from the pickers.
    SetPickers(m_From, m_To);
    RefreshGraph();
}

void CIndexGraph::OnLButtonDblClk(UINT, CPoint) {
    if (!m_HasSaved || !m_Zoomed) return;
    m_Zoomed = false;
    // Arms the saving again, so the next zoom records the range that is in force then.
    m_FirstZoom = true;
    m_From = m_SavedFrom;
    m_To = m_SavedTo;
    SetPickers(m_From, m_To);
    RefreshGraph();
}

void CIndexGraph::OnRButtonDown(UINT, CPoint pt) {
    if (!m_MenuBuilt) return;
    // TrackPopupMenu expects screen coordinates, while the mouse message gives client ones. The
    // chosen command comes back to OnCommand.
    ClientToScreen(&pt);
    m_Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
}

// With Ctrl and Shift held, the client area acts as a title bar, so the window can be dragged even
// when its caption is hidden. The press then counts as a non-client one and starts no zoom. The
// borders keep their own codes and still resize.
LRESULT CIndexGraph::OnNcHitTest(CPoint point) {
    const LRESULT hit = CDialog::OnNcHitTest(point);
    if (hit == HTCLIENT && (::GetKeyState(VK_CONTROL) & 0x8000) && (::GetKeyState(VK_SHIFT) & 0x8000)) return HTCAPTION;
    return hit;
}

// ---- Commands and the menu ---------------------------------------------------------

void CIndexGraph::BuildPopupMenu() {
    if (m_MenuBuilt) return;
    using platform::StringText;
    m_Menu.CreatePopupMenu();
    m_Menu.AppendMenu(MF_STRING, kCmdSystemConfig, StringText(kTextIndexGraphSystemConfig));
    m_Menu.AppendMenu(MF_SEPARATOR);
    m_Menu.AppendMenu(MF_STRING | (m_Controls ? MF_CHECKED : MF_UNCHECKED), kCmdControls,
                      StringText(kTextIndexGraphControls));
    m_Menu.AppendMenu(MF_STRING, kCmdCaption,
                      StringText(HasCaption() ? kTextIndexGraphHideCaption : kTextIndexGraphShowCaption));
    m_Menu.AppendMenu(MF_STRING, kCmdOpacity, StringText(kTextIndexGraphSetOpacity));
    m_Menu.AppendMenu(MF_STRING, kCmdPicture, StringText(kTextIndexGraphPicture));
    m_MenuBuilt = true;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a window with
// just a border has no caption.
bool CIndexGraph::HasCaption() const { return (GetStyle() & WS_CAPTION) == WS_CAPTION; }

void CIndexGraph::ToggleCaption() {
    const bool had = HasCaption();
    if (had)
        ModifyStyle(WS_CAPTION, 0);
    else
        ModifyStyle(0, WS_CAPTION);
    // During the restore in InitGraph the menu does not exist yet, and BuildPopupMenu later picks
    // the right text itself. Afterwards the item is removed and appended again, which moves it to
    // the end of the menu.
    if (m_MenuBuilt) {
        m_Menu.DeleteMenu(kCmdCaption, MF_BYCOMMAND);
        m_Menu.AppendMenu(MF_STRING, kCmdCaption,
                          platform::StringText(had ? kTextIndexGraphShowCaption : kTextIndexGraphHideCaption));
    }
    CRect r;
    GetWindowRect(&r);
    // A style change alone does not recompute the frame. Shrinking the window by a pixel on each
    // side and putting it back forces that and leaves the rectangle as it was.
    MoveWindow(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2);
    MoveWindow(r.left, r.top, r.Width(), r.Height());
    if (CAppSession* s = GetAppSession())
        if (CWnd* frame = s->GetMainFrame())
            frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The user's own background picture: a file that cannot be read or checked
// is refused with a message and the graph keeps what it had.
void CIndexGraph::ChoosePicture() {
    CFileDialog dialog(TRUE, "bmp", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       platform::StringText(kTextIndexGraphPictureFilter), this);
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    auto image = LoadBitmapFile(path);
    if (!image) {
        ::MessageBox(m_hWnd, platform::StringText(kTextIndexGraphPictureBad), platform::StringText(kTextIndexGraphCaption),
                     MB_OK | MB_ICONWARNING);
        return;
    }
    m_Picture = path;
    // Marks the picture as loaded, so DrawPicture uses the image checked here and does not read
    // the file a second time.
    m_LoadedPicture = path;
    m_Bitmap = std::move(image);
    Invalidate(FALSE);
}

// Cases that return TRUE end the handling here; those that break go on to the base class, which
// also dispatches message map entries such as the exit button.
BOOL CIndexGraph::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kCmdEnter:
            RefreshGraph();
            return TRUE;
        case kCmdSystemConfig:
            m_Picture.clear();
            Invalidate(TRUE);
            // The target window is named in these globals before the configuration hook is called.
            g_ColourTargetKind = kKindIndexGraph;
            g_ColourTargetInstance = CUtility::FindWindowIndex(kKindIndexGraph, this);
            if (auto& show = shell::GetHooks().showSystemConfiguration)
                if (CAppSession* s = GetAppSession()) show(s->GetMainFrame(), 2);
            break;
        case kCmdControls:
            m_Controls = !m_Controls;
            m_Menu.CheckMenuItem(kCmdControls, MF_BYCOMMAND | (m_Controls ? MF_CHECKED : MF_UNCHECKED));
            Invalidate(TRUE);
            break;
        case kCmdCaption:
            ToggleCaption();
            break;
        case kCmdPicture:
            ChoosePicture();
            return TRUE;
        case kCmdOpacity: {
            CKXSliderDlg slider(this, m_Opacity);
            slider.DoModal();
            break;
        }
        default:
            break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Enter applies the times instead of closing the dialog, which is what the base class would do.
void CIndexGraph::OnOK() { RefreshGraph(); }

// Only hides the window, so the curves, zoom and list survive until it is shown again. The base
// version ends a modal dialog and does not suit this one, which is created modeless.
void CIndexGraph::OnCancel() { ShowWindow(SW_HIDE); }

void CIndexGraph::OnExit() { OnCancel(); }

void CIndexGraph::OnSetFocus(CWnd*) {
    if (m_StartPicker && m_StartPicker->GetSafeHwnd()) m_StartPicker->SetFocus();
}

void CIndexGraph::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    if (!show) return;
    if (CAppSession* s = GetAppSession())
        if (CWnd* frame = s->GetMainFrame())
            frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

// ---- Settings ------------------------------------------------------------------

std::string CIndexGraph::BuildSettings() const {
    charts::INDEXGRAPH_SETTINGS s;
    CRect r;
    GetWindowRect(&r);
    s.rect = r;
    s.caption = HasCaption() ? 1 : 0;
    s.controls = m_Controls;
    s.picture = m_Picture;
    TimeParts(ReadPicker(kStartPicker), s.start);
    TimeParts(ReadPicker(kEndPicker), s.end);
    if (CListCtrl* list = List())
        for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
            s.positions.push_back(i);
    s.opacity = m_Opacity;
    return charts::FormatIndexGraphSettings(s);
}

bool CIndexGraph::RestoreSettings() {
    CAppSession* s = GetAppSession();
    if (!s) return false;
    std::string text;
    CAppRegistry().GetUserValue(charts::kIndexGraphSettingsName, text, s->GetCurrentMarket());
    charts::INDEXGRAPH_SETTINGS saved;
    if (!charts::ParseIndexGraphSettings(text, saved)) return false;
    m_Saved = saved;
    // Toggles only when the saved and present states differ: saved 0 with a caption showing gives
    // true == true, and saved 1 with none gives false == false.
    if (saved.fields >= 1 && (saved.caption == 0) == HasCaption()) ToggleCaption();
    if (saved.fields >= 2) m_Controls = saved.controls;
    if (saved.fields >= 3) m_Picture = saved.picture;
    // The number of fields tells how much of the text was present. Fields 4 to 6 are the start
    // time and 7 to 9 the end, so a text with 6 fields restores the start and leaves the end at
    // its default of 15:30. Only times of day are saved; HostDayAt puts them on today's date.
    if (saved.fields >= 6) {
        int64_t from = HostDayAt(saved.start[0], saved.start[1], saved.start[2]);
        int64_t to = saved.fields >= 9 ? HostDayAt(saved.end[0], saved.end[1], saved.end[2]) : ReadPicker(kEndPicker);
        SetPickers(from, to);
        m_From = ReadPicker(kStartPicker);
        m_To = ReadPicker(kEndPicker);
    }
    if (saved.hasOpacity) m_Opacity = saved.opacity;
    return true;
}

void CIndexGraph::ApplySettings() {
    m_HasSettings = RestoreSettings();
    if (!m_HasSettings) return;
    const RECT& r = m_Saved.rect;
    // A rectangle off every screen, or too small to use, keeps the dialog where it opened.
    if (m_Saved.hasRect && r.right - r.left >= 100 && r.bottom - r.top >= 100 && OnScreen(r))
        MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    CListCtrl* list = List();
    if (!list || m_Saved.positions.empty()) return;
    bool any = false;
    for (int p : m_Saved.positions) {
        // The list may be shorter than when the settings were saved, so row numbers outside it are
        // skipped. SeriesClicked runs once after the loop, not for each row.
        if (p < 0 || p >= list->GetItemCount()) continue;
        list->SetItemState(p, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        any = true;
    }
    if (any) SeriesClicked();
}

// The settings are built before the base call, while the window and its children can still be
// read.
void CIndexGraph::OnDestroy() {
    if (CAppSession* s = GetAppSession())
        CAppRegistry().SetUserValue(charts::kIndexGraphSettingsName, BuildSettings(), s->GetCurrentMarket());
    CDialog::OnDestroy();
}

void CIndexGraph::PostNcDestroy() {
    if (CAppSession* s = GetAppSession()) {
        // A dialog whose creation failed before it was registered also ends here. The comparison
        // keeps it from releasing an entry that belongs to another dialog.
        if (s->g_WindowList.GetWindow(kKindIndexGraph, 0) == this) {
            s->g_WindowList.SetShown(kKindIndexGraph, 0, 0);
            s->g_WindowList.ReleaseEntry(kKindIndexGraph, 0);
        }
    }
    // Has to be the last statement: the object was made with new in ShowIndexGraph, and no member
    // may be touched after this.
    delete this;
}
