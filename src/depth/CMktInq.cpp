// The market inquiry window: creation, its two forms and their tooltips, the
// menu and report, colours, and the framework hooks.
#include "depth/CMktInq.h"

#include <cstring>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/CSysConfiguration.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/DepthReport.h"
#include "depth/DepthSettings.h"
#include "depth/DepthWindow.h"
#include "depth/MktInqRecords.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/CDC.h"
#include "platform/window/MessageBox.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"
#include "ui/SettingsFields.h"

IMPLEMENT_DYNCREATE(CMktInq, CMDIChildView)

BEGIN_MESSAGE_MAP(CMktInq, CMDIChildView)
    ON_WM_CREATE()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

const char* const CMktInq::kCaptionText = "Mkt  Inquiry  as  of  ";

namespace {

// Twelve columns make six pairs: pair p has its label in column 2p and its value in column 2p + 1.
constexpr int kRows = 8, kCols = 12;

using localdb::FieldText;
using depth::Put;

}  // namespace

CMktInq::CMktInq() : m_Colours(MktInqColours()) {
    // The commands are forwarded as the id range 1 to 4, so a new command has to fall inside it or
    // the range must grow with it.
    ForwardMenuCommands(kCmdConfig, kCmdPrint, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindMktInq;
    // Makes the one label slot that OnCreate fills with the caption and that SetCaptionTime and
    // GetCaption address as 0.
    CMDIChildView::m_Labels.assign(1, nullptr);
}

// Defined here and not in the header because destroying the unique_ptr needs the complete
// CGridCtrl, which the header only declares.
CMktInq::~CMktInq() = default;

float CMktInq::XFactor() const { return depth::ScreenFactorX(); }

float CMktInq::YFactor() const { return depth::ScreenFactorY(); }

// ---- Hand-over ----------------------------------------------------------------------------------

void CMktInq::SetContract(INQ_CRITERIA_LEG contract, int byteOrderFlag) {
    // Has to be called before the record arrives: SetupFOForm reads the instrument name from
    // m_Contract while laying out the cells.
    m_Contract = contract;
    m_nByteOrderFlag = byteOrderFlag;
}

void CMktInq::SetCaptionTime() { depth::ShowCaptionTime(*this, 0, kCaptionText); }

std::string CMktInq::GetCaption() const { return depth::LabelText(*this, 0); }

// ---- Creation -----------------------------------------------------------------------------------

int CMktInq::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    const float h = XFactor(), v = YFactor();
    ui::CUiServices& u = ui::Services();
    // Only the top is scaled; the height of 170 stays fixed. At a factor of 1 the window starts at
    // 133, or at 133 + 191 = 324 when the standard view is 0 and the previous view was another.
    int top = static_cast<int>(133 * v);
    const int standard = u.GetStandardView();
    if (standard == 0 && standard != u.GetPreviousView()) top += static_cast<int>(191 * v);
    if (CMDIChild* f = GetFrame()) f->MoveWindow(0, top, ::GetSystemMetrics(SM_CXSCREEN), 170, TRUE);
    CRect client;
    GetClientRect(&client);
    const int L = client.left;
    // A client area 100 wide or less is not used for the layout; the right edge is then taken from
    // the screen width less 12.
    const int R = client.Width() > 100 ? client.right : ::GetSystemMetrics(SM_CXSCREEN) - 12;
    // Each product is truncated on its own, so merging the terms could move an edge by a pixel. At
    // a factor of 1 the grid runs from L + 9 to R - 14.
    const RECT grid{L + static_cast<int>(20 * h) + 4 - static_cast<int>(15 * h), 20,
                    R - static_cast<int>(20 * h) - 6 + static_cast<int>(12 * h), 146};
    m_pGrid = std::make_unique<CGridCtrl>(grid, this, 1, 0x50010000, kRows, kCols, u.GetAppFont(3), m_Colours.value_text,
                                          m_Colours.background, m_Colours.value_text, m_Colours.background, "",
                                          0x44001);
    m_pGrid->SetFitToTexts(TRUE);
    CreateLabelCtrl(kCaptionText, 0x50000001, CRect(L + static_cast<int>(20 * h), 0, R - static_cast<int>(100 * h), 15),
                    this, 0, RGB(0, 0, 0), RGB(200, 200, 200), 0);
    return 0;
}

// ---- Forms --------------------------------------------------------------------------------------

void CMktInq::Label(int row, int col, const char* text) { m_pGrid->SetCellText(row, col, text, 1); }

void CMktInq::SetValueCell(int row, int col, const std::string& text) {
    m_pGrid->SetCellText(row, col, text.c_str(), 1);
    m_pGrid->SetCellAlignment(row, col, 0);
    // Index 1 is the palette entry for values, 0 the one for labels. The cell stores the index, so
    // OnColoursChanged can recolour the values by replacing the entry, without visiting the cells.
    m_pGrid->SetCellTextColour(row, col, 1);
    m_pGrid->SetCellBackColour(row, col, 1);
}

void CMktInq::SetupCMForm() {
    CGridCtrl& g = *m_pGrid;
    // Clears all 96 cells because the two forms put their labels in different places: the
    // derivatives form starts at row 0, this one at row 2, and leftovers would otherwise stay
    // visible.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) g.SetCellText(r, c, "", 0);
    CRect client;
    GetClientRect(&client);
    const float h = XFactor();
    if (CGStatic* label = GetLabel(0))
        label->MoveWindow(client.left + static_cast<int>(20 * h), 5, client.Width() - static_cast<int>(20 * h), 35);
    const int widths[kCols] = {55, 70, 55, 85, 55, 90, 55, 70, 55, 70, 43, 80};
    // Each width is scaled and truncated separately: 55 at a factor of 1.5 gives 82.
    for (int c = 0; c < kCols; ++c) g.SetColumnWidth(c, static_cast<int>(widths[c] * h), TRUE);
    const struct {
        int row, col;
        const char* text;
    } labels[] = {
        {2, 0, "INST."},    {2, 4, "SYMBOL"},    {2, 6, "SERIES"},  {3, 0, "Sec.Stat."}, {3, 2, "Sec.Ind."},
        {3, 4, "Close"},    {3, 6, "Open"},      {3, 8, "High"},    {3, 10, "Low"},      {4, 0, "LTT"},
        {4, 2, "LTD"},      {4, 4, "LTQ"},       {4, 6, "LTP"},     {4, 8, "Chg.Ind"},   {4, 10, "Chg. %"},
        {5, 0, "Tr.Qty."},  {5, 2, "Yr High"},   {5, 4, "Yr Low"},  {6, 4, "Buy Pr"},    {6, 6, "Sell Pr"},
    };
    for (const auto& l : labels) Label(l.row, l.col, l.text);
    BestQuantityLabels();
    for (int c = 1; c < kCols; c += 2) g.SetCellText(4, c, "", 1);
    for (int c : {1, 3, 5}) g.SetCellText(5, c, "", 1);
    // Row 6 has its labels in columns 2, 4, 6 and 8, so its values sit in 3, 5, 7 and 9.
    for (int c : {3, 5, 7, 9}) g.SetCellText(6, c, "", 1);
    g.SetPaletteEntry(m_Colours.label_text, m_Colours.background, 0);
    g.SetPaletteEntry(m_Colours.value_text, m_Colours.background, 1);
}

void CMktInq::SetupFOForm() {
    CGridCtrl& g = *m_pGrid;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) g.SetCellText(r, c, "", 0);
    g.SetHorzLineWidth(1);
    g.SetVertLineWidth(1);
    const float h = XFactor();
    const int widths[kCols] = {60, 70, 55, 90, 55, 70, 55, 80, 55, 70, 44, 80};
    for (int c = 0; c < kCols; ++c) g.SetColumnWidth(c, static_cast<int>(widths[c] * h), TRUE);
    // Read as [row][pair]: "EXPIRY" is pair 3 of row 0, so its label goes to column 6 and its
    // value to column 7. An empty text still takes up its pair.
    const char* rows[6][6] = {
        {"INST.", "SYMBOL", "", "EXPIRY", "Strike", "Option"},
        {"Sec.Stat.", "Sec. Ind.", "Close", "Open", "High", "Low"},
        {"Life HI Pr", "Life LO Pr", "LTT", "LTD", "LTQ", "LTP"},
        {"Tr.Qty.", "Chg.Ind", "Chg. %", "CL.OI", "Opn.OI", "Cur OI"},
        {"Dy Hi OI", "Dy Lo OI", "Life Hi OI", "Life Lo OI", "OI Ind.", "Chg.%"},
        {"", "CC.", "Imp.Vol", "Div.", "Int.", ""},
    };
    // For a FUTIRT contract the value beside "CC." gets no asterisks and stays blank.
    const bool irt = FieldText(m_Contract.instrument_name) == "FUTIRT";
    for (int r = 0; r < 6; ++r)
        for (int p = 0; p < 6; ++p) {
            Label(r, 2 * p, rows[r][p]);
            // The first and last pairs of row 5 have no label, so they get no placeholder either.
            const bool empty = r == 5 && (p == 0 || p == 5);
            if (empty || (r == 5 && p == 1 && irt)) continue;
            // The asterisks stay visible in any value cell that is not written afterwards, which
            // sets a missing figure apart from an unused cell.
            g.SetCellText(r, 2 * p + 1, "***", 1);
        }
    Label(6, 4, "Buy Pr");
    Label(6, 6, "Sell Pr");
    BestQuantityLabels();
    for (int c : {3, 5, 7, 9}) g.SetCellText(6, c, "***", 1);
    g.SetPaletteEntry(m_Colours.label_text, m_Colours.background, 0);
    g.SetPaletteEntry(m_Colours.value_text, m_Colours.background, 1);
}

// "Best" over "Buy Qty" read as two labels around the value beside them:
// each pair is one label on the value's row.
void CMktInq::BestQuantityLabels() {
    Label(6, 2, "Best Buy Qty");
    Label(6, 8, "Best Sell Qty");
}

void CMktInq::AddTip(int row, int firstCol, int lastCol, const char* text) {
    m_Tips.push_back({row, firstCol, lastCol, text});
}

void CMktInq::AddCMTooltips() {
    const char* rows[4][6] = {
        {"Instrument", "", "Symbol", "Series", "", ""},
        {"Security Status", "Security Indicator", "Closing Price", "Opening Price", "High Price", "Low Price"},
        {"Last Traded Time", "Last Traded Date", "Last Traded Quantity", "Last Traded Price", "NetChgFromCPInd",
         "NetChgFromCP"},
        {"Traded Quantity", "Year High Price", "Year Low Price", "", "", ""},
    };
    // The table starts at grid row 2, where this form has its first labels: rows[1][2], "Closing
    // Price", covers row 3, columns 4 and 5, where "Close" stands. Moving a label in SetupCMForm
    // means moving its text here too.
    for (int r = 0; r < 4; ++r)
        for (int p = 0; p < 6; ++p) AddTip(r + 2, 2 * p, 2 * p + 1, rows[r][p]);
    const char* best[4] = {"Best Buy Quantity", "Buy Price", "Sell Price", "Best Sell Quantity"};
    // The four pairs start at column 2: p = 0 covers columns 2 and 3, p = 3 covers 8 and 9.
    for (int p = 0; p < 4; ++p) AddTip(6, 2 + 2 * p, 3 + 2 * p, best[p]);
    AddTip(7, 2, 2, "Best Buy Quantity");
    AddTip(7, 8, 8, "Best Sell Quantity");
}

void CMktInq::AddFOTooltips() {
    const char* rows[6][6] = {
        {"Instrument", "Symbol", "", "Expiry", "Strike", "Option"},
        {"Security Status", "Security Indicator", "Closing Price", "Opening Price", "High Price", "Low Price"},
        {"Life High Price", "Life Low Price", "Last Traded Time", "Last Traded Date", "Last Traded Quantity",
         "Last Traded Price"},
        {"Traded Quantity", "NetChgFromCPInd", "NetChgFromCP", "Closing OI", "Opening OI", "Current OI"},
        {"Day High OI", "Day Low OI", "Life High OI", "Life Low OI", "NetChg. OI Indicator",
         "NetChg. OI Value Indicator"},
        {"", "Carry Cost", "Implied Volatility", "Dividend", "Interest Rate", ""},
    };
    // No row offset here, unlike the securities form, since the derivatives labels begin at row 0.
    // The order has to follow the table in SetupFOForm.
    for (int r = 0; r < 6; ++r)
        for (int p = 0; p < 6; ++p) AddTip(r, 2 * p, 2 * p + 1, rows[r][p]);
    // The four best pairs cover columns 2 to 9 of row 6; this entry and the one for columns 10 and
    // 11 complete the row with empty texts.
    AddTip(6, 0, 1, "");
    const char* best[4] = {"Best Buy Quantity", "Buy Price", "Sell Price", "Best Sell Quantity"};
    for (int p = 0; p < 4; ++p) AddTip(6, 2 + 2 * p, 3 + 2 * p, best[p]);
    AddTip(6, 10, 11, "");
    AddTip(7, 2, 2, "Best Buy Quantity");
    AddTip(7, 8, 8, "Best Sell Quantity");
}

// ---- Taking a record ----------------------------------------------------------------------------

LRESULT CMktInq::OnHostData(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    // Only the low byte of wParam selects the form: 0 for securities, 1 for derivatives. CMktInqFO
    // posts its result with 1.
    if (message) TakeRecord(message.data(), message.length(), static_cast<int>(wParam & 0xFF));
    return 0;
}

void CMktInq::TakeRecord(uint8_t* data, size_t length, int market) {
    CMDIChild* frame = GetFrame();
    // The frame is hidden while the cells are rewritten and shown again at the end, even when the
    // record was too short or the market is neither 0 nor 1; the cells then keep their former
    // texts.
    if (frame) frame->ShowFrame(0);
    if (m_pGrid && data) {
        // A record shorter than its form is not read.
        if (market == 0 && length >= sizeof(MKTINQ_CM_RECORD)) {
            // The form is laid out before the record is shown, since the set-up blanks every cell
            // and would wipe values written earlier.
            SetupCMForm();
            MKTINQ_CM_RECORD r;
            std::memcpy(&r, data, sizeof r);
            ShowCMRecord(r);
            AddCMTooltips();
        } else if (market == 1 && length >= sizeof(MKTINQ_FO_RECORD)) {
            SetupFOForm();
            MKTINQ_FO_RECORD r;
            // The Show methods take the record by non-const reference, so they are given an
            // aligned local copy and the message buffer stays as received.
            std::memcpy(&r, data, sizeof r);
            ShowFORecord(r);
            AddFOTooltips();
        }
    }
    if (frame) frame->ShowFrame(1);
    Invalidate();
}

// ---- Menu and commands --------------------------------------------------------------------------

std::vector<std::pair<UINT, std::string>> CMktInq::MenuItems() const {
    std::vector<std::pair<UINT, std::string>> items = {
        {kCmdConfig, "System Config&uration"}, {0, ""}, {kCmdPreview, "Print P&review"}, {0, ""}, {kCmdPrint, "&Print"}};
    CMDIChild* f = GetFrame();
    // Without a frame the mode counts as 0, so the caption item is offered; modes 2 and 3 leave it
    // out.
    const int mode = f ? f->GetState().caption_mode : 0;
    if (mode != 2 && mode != 3) {
        items.emplace_back(0, "");
        items.emplace_back(kCmdCaption, IsCaptionShown() ? "Hide &Caption" : "Show &Caption");
    }
    return items;
}

void CMktInq::ShowPopupMenu() {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    // The items are fetched anew at each opening, because the caption item reads "Hide" or "Show"
    // according to the present state.
    for (const auto& [id, text] : MenuItems()) {
        if (id == 0) menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        else menu.AppendMenu(MF_STRING, id, text.c_str());
    }
    // TrackPopupMenu expects screen coordinates, which GetCursorPos already gives.
    POINT pt{};
    ::GetCursorPos(&pt);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
}

void CMktInq::OnMenuCommand(UINT id) {
    switch (id) {
        case kCmdConfig:
            depth::RunColourConfig(kKindMktInq, this);
            break;
        case kCmdPreview:
        case kCmdPrint:
            // The lines have to be in the print view before it is told to preview or print them,
            // so both commands go through the same two steps.
            PrintReport();
            depth::SendToPrintView(id == kCmdPreview);
            break;
        case kCmdCaption: RelayoutCaption(0); break;
        default: break;
    }
}

void CMktInq::OnRButtonDown(UINT, CPoint) {
    // The menu runs its own loop until it closes, so the focus is set only after the choice has
    // been made.
    ShowPopupMenu();
    Default();
    SetFocusReturn(2);
    SetFocus();
}

BOOL CMktInq::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The standard Windows notification codes are negative numbers held in an unsigned field, so
    // NM_CLICK, -2, arrives as 0xFFFFFFFE and goes to the base class. Only smaller codes come with
    // a CTRL_NOTIFY, so this test must stay ahead of any use of n beyond its header.
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    if (static_cast<UINT>(wParam) == 1 && m_pGrid) {
        if (n->hdr.code == CGridCtrl::kCodeRDown) {
            SetFocusReturn(2);
            SetFocus();
            ShowPopupMenu();
        } else if (n->hdr.code == CGridCtrl::kCodeKeyDown) {
            // For a key-down notification the y member carries the key code, not a position.
            if (static_cast<int>(n->y) == static_cast<int>(VK_ESCAPE)) OnEscape();
            else SetFocusReturn(2);
        }
    } else {
        depth::OnViewKey(*this, n->hdr.code, nullptr, nullptr);
    }
    if (result) *result = 1;
    return TRUE;
}

// ---- Report -------------------------------------------------------------------------------------

std::vector<std::string> CMktInq::ReportLines() {
    // These three lines are returned even without a grid. Each grid line then adds a blank line
    // and itself, so eight of them make 3 + 16 = 19.
    std::vector<std::string> out = {"MARKET  INQUIRY", "End of Market Inquiry", ""};
    if (!m_pGrid) return out;
    for (const std::string& line : depth::GridLines(*m_pGrid, false, "  ")) {
        out.emplace_back();
        out.push_back(line);
    }
    return out;
}

void CMktInq::PrintReport() {
    CPrintView* pv = GetPrintView();
    // The lines are not replaced while a print is running from them.
    if (!pv || pv->IsPrinting()) return;
    pv->m_lines = ReportLines();
    if (CKORVEXApp* app = GetKorvexApp()) app->SetPrinterLandscape();
}

// ---- Colours and painting -----------------------------------------------------------------------

LRESULT CMktInq::OnColoursChanged(WPARAM, LPARAM) {
    // New colours have to be in m_Colours before this message comes, as the handler only applies
    // what it finds there. Without a grid there is nothing to recolour, and the message still
    // counts as handled.
    if (!m_pGrid) return 1;
    m_pGrid->SetDefaultTextColour(m_Colours.label_text);
    m_pGrid->SetDefaultBackColour(m_Colours.background);
    m_pGrid->SetPaletteEntry(m_Colours.label_text, m_Colours.background, 0);
    m_pGrid->SetPaletteEntry(m_Colours.value_text, m_Colours.background, 1);
    m_pGrid->Invalidate();
    m_pGrid->UpdateWindow();
    Invalidate();
    UpdateWindow();
    return 1;
}

HBRUSH CMktInq::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_STATIC && dc) {
        dc->SetTextColor(m_Colours.label_text);
        // With the transparent mode and the hollow brush returned below, the background from
        // OnPaint shows through the caption label. A stock brush must not be deleted.
        dc->SetBkMode(TRANSPARENT);
    }
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

void CMktInq::OnPaint() {
    // Constructing the CPaintDC validates the update region; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    depth::PaintBackground(*this, dc, m_Colours.background);
}

// ---- Framework hooks ----------------------------------------------------------------------------

int CMktInq::GetSelection(OT_INIT_INFO* info) {
    if (!info) return 0;
    depth::PutSelectedContract(*info, m_Contract);
    // Cleared after the contract is put in, so the selection carries no quantity.
    std::memset(info->quantity, 0, sizeof info->quantity);
    return 1;
}

void CMktInq::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    // The same 133 and 170 as in OnCreate, but without the extra 191 for the standard view: at a
    // factor of 1 the frame spans 133 to 303.
    const int top = static_cast<int>(133 * YFactor());
    depth::SetDepthFrame(*f, RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + 170}, "Market Inquiry");
}

int CMktInq::GetWindowKind() {
    // Asking for the kind also sets the frame's focus mode to 1, so this is not a pure query.
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(1);
    return depth::NumberedKind(kKindMktInq);
}

int CMktInq::StoreSettings(int instance) {
    // A window without a frame has nothing to store, which counts as success.
    if (!GetFrame()) return 1;
    ui::SettingsLine line;
    AddFrameSettings(line, IsCaptionShown() ? 1 : 0, true);  // this window keeps an empty caption empty
    return depth::WriteWindowSettings("MKTINQ", instance, line.Text());
}
