/*
 * Supplies the building blocks the depth windows use to lay out, paint, save and print themselves.
 * The functions keep no state of their own: they work on the view, frame or grid passed in and on
 * shared services such as the session, the print view and the colour dialog. Labels, frames, the
 * session and the print view may be absent, and the helpers test for that before use. Saved state
 * is a block of flags followed by packed texts, and the pack and unpack functions must agree on
 * the size of that block.
 */
#include "depth/DepthWindow.h"


#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "common/FieldText.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/window/Window.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"
#include "ui/ListFrameDefaults.h"
#include "ui/SettingsFields.h"
#include "ui/UiServices.h"

namespace depth {

// The scale from the services is preferred. Without it a screen 1024 wide gives 1024 / 800 = 1.28.
float ScreenFactorX() {
    double x = 1, y = 1;
    if (ui::Services().GetScreenScale(x, y)) return static_cast<float>(x);
    return static_cast<float>(::GetSystemMetrics(SM_CXSCREEN)) / 800.0f;
}

// Worked out apart from the width, so the two factors can differ: a height of 1080 gives 1080 /
// 600 = 1.8.
float ScreenFactorY() {
    double x = 1, y = 1;
    if (ui::Services().GetScreenScale(x, y)) return static_cast<float>(y);
    return static_cast<float>(::GetSystemMetrics(SM_CYSCREEN)) / 600.0f;
}

// Kind 7 with three windows open gives 7003. Without a session the count is 0, giving 7000. Kinds
// stay apart as long as fewer than 1000 windows of one kind are open.
int NumberedKind(int kind) {
    CAppSession* s = GetAppSession();
    return kind * 1000 + (s ? s->GetWindowCount(kind) : 0);
}

void ShowCaptionTime(const CMDIChildView& view, int label, const char* prefix) {
    const std::string text = std::string(prefix) + GetSysTime().GetTimeText();
    if (CGStatic* l = view.GetLabel(label)) l->SetWindowText(text.c_str());
}

std::string LabelText(const CMDIChildView& view, int label) {
    std::string text;
    if (CGStatic* l = view.GetLabel(label)) l->GetWindowText(text);
    return text;
}

void SetDepthFrame(CMDIChild& frame, const RECT& rect, const char* title) {
    // A reference to the frame's own state, so the assignments below take effect without writing
    // it back.
    FRAME_STATE& st = frame.GetState();
    st.rect = rect;
    ui::ListFrameDefaults(st);
    // These values must follow ListFrameDefaults, which would otherwise be free to overwrite them.
    // The title comes last, when its limit is already in place.
    st.border_mode = 0;
    st.zorder_level = 20;
    st.flag52 = 1;
    st.title_limit = 25;
    frame.SetTitle(title);
}

// Tests the bar's own style bit and not its visibility on screen, so a bar inside a hidden window
// still counts as shown. A bar that has not been created counts as hidden.
bool TitleBarShown(CGridCtrl& g) {
    return g.GetHeader().m_hWnd && (g.GetHeader().GetStyle() & WS_VISIBLE) != 0;
}

void ShowTitleBar(CGridCtrl& g, bool show) {
    // The grid tests the bar as shown on the screen: set its own style first.
    if (TitleBarShown(g) != show && g.GetHeader().m_hWnd) g.GetHeader().ShowWindow(show ? SW_SHOW : SW_HIDE);
    // Called even when the bar's style already agrees or there is no bar yet, so the grid is told
    // of the choice in those cases too.
    g.ShowHeader(show ? SW_SHOW : SW_HIDE);
}

// MoveWindow takes a width and height, hence the subtractions. With a client width of 400 and a
// margin of 5, buy runs from 5 to 195 and sell from 205 to 395, both 190 wide with a gap of 10
// between them.
void PlaceSideBySide(CWnd& view, CGridCtrl& buy, CGridCtrl& sell, int top, int bottom, int margin) {
    CRect client;
    view.GetClientRect(&client);
    buy.MoveWindow(client.left + margin, top, client.right / 2 - margin - (client.left + margin), bottom - top);
    sell.MoveWindow(client.right / 2 + margin, top, client.right - margin - (client.right / 2 + margin), bottom - top);
}

void ShowGridLines(CGridCtrl& g, bool show) {
    g.ShowHorzLines(show ? TRUE : FALSE);
    g.ShowVertLines(show ? TRUE : FALSE);
}

// The header item is not filled in here, since windows differ in what it means; the caller sets it
// afterwards.
MENU_STATE CommonMenuState(const CMDIChildView& view, bool highlight, bool gridLines) {
    MENU_STATE st;
    st.highlight = highlight;
    st.gridLines = gridLines;
    CMDIChild* f = view.GetFrame();
    // A view without a frame counts as mode 0, which leaves the caption item able to toggle. Modes
    // 2 and 3 are the ones that fix it.
    const int mode = f ? f->GetState().caption_mode : 0;
    st.captionToggles = mode != 2 && mode != 3;
    st.captionShown = view.IsCaptionShown() != 0;
    CPrintView* pv = GetPrintView();
    st.printing = pv && pv->IsPrinting();
    return st;
}

CRect PaintBackground(CWnd& view, CDC& dc, COLORREF colour) {
    CRect r;
    view.GetClientRect(&r);
    CBrush brush(colour);
    dc.FillRect(&r, &brush);
    return r;
}

// The brush belongs to the caller and is replaced on each static control's message, so a returned
// handle holds until the next such call. The caller must start brush at null or a valid brush and
// delete the last one. For other control types the present brush is returned unchanged.
HBRUSH StaticColours(CDC* dc, CWnd* wnd, UINT ctlColor, CBrush*& brush, COLORREF text, COLORREF back) {
    if (ctlColor == CTLCOLOR_STATIC && dc) {
        delete brush;
        brush = nullptr;
        dc->SetBkMode(TRANSPARENT);
        // A missing window is treated like the divider, with the two colours exchanged.
        const bool divider = !wnd || wnd->GetDlgCtrlID() == 0;
        dc->SetTextColor(divider ? back : text);
        dc->SetBkColor(divider ? text : back);
        brush = new CBrush(divider ? text : back);
    }
    return brush ? static_cast<HBRUSH>(brush->GetSafeHandle()) : nullptr;
}

// The frame's fields come first, then the six values in this order. Code that reads the line back
// depends on the order, so a new value belongs at the end.
std::string TwoSideSettingsText(const CMDIChildView& view, int buyFlag, int sellFlag, const std::string& buy,
                                const std::string& sell, int gridLines, int highlight) {
    ui::SettingsLine line;
    view.AddFrameSettings(line, view.IsCaptionShown() ? 1 : 0);
    line.Add(buyFlag).Add(sellFlag).Add(buy).Add(sell).Add(gridLines).Add(highlight);
    return line.Text();
}

void SendToPrintView(bool preview) {
    // The print view's own print and preview commands.
    constexpr UINT kPreviewCommand = 57609, kPrintCommand = 57607;
    // SendMessage returns after the print view has handled the command; without a print view
    // nothing happens.
    if (CPrintView* pv = GetPrintView()) pv->SendMessage(WM_COMMAND, preview ? kPreviewCommand : kPrintCommand, 0);
}

void RunColourConfig(int kind, CWnd* window) {
    // Run receives no window, so the target is passed through these two globals, which must be set
    // before the call.
    g_ColourTargetKind = kind;
    g_ColourTargetInstance = CUtility::FindWindowIndex(kind, window);
    CSysConfiguration::Run(ui::Services().GetMainFrame(), 2);
}

// The caller owns the blob and frees it with delete[]. The limit comes from the 16-bit result: 16
// bytes of flags and 40 of texts give 56, while 65536 would wrap to 0. The size is tested before
// allocating, so a refusal leaves *blob untouched.
uint16_t PackWindowState(const void* fixed, size_t fixedSize, const std::vector<std::string>& texts, uint8_t** blob) {
    const int count = static_cast<int>(texts.size());
    const size_t packed = static_cast<size_t>(CUtility::PackedStringsSize(texts, count));
    const size_t length = fixedSize + packed;
    if (length > 0xFFFF) return 0;
    *blob = new uint8_t[length]();
    std::memcpy(*blob, fixed, fixedSize);
    CUtility::PackStrings(texts, reinterpret_cast<char*>(*blob + fixedSize), count, packed);
    return static_cast<uint16_t>(length);
}

bool UnpackWindowState(const uint8_t* blob, size_t length, void* fixed, size_t fixedSize, int count,
                       std::vector<std::string>& texts) {
    // This test also keeps length - fixedSize below from wrapping round. A blob of exactly
    // fixedSize bytes is accepted, with no bytes left for texts.
    if (!blob || length < fixedSize) return false;
    std::memcpy(fixed, blob, fixedSize);
    CUtility::UnpackStrings(texts, reinterpret_cast<const char*>(blob + fixedSize), count, length - fixedSize);
    return true;
}

// The result can be null with a session too, if its database pointer is not set, so callers test
// it before use.
CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

double CellNumber(const CGridCtrl& g, int row, int col) {
    double d = 0;
    g.GetCellDouble(row, col, d);
    return d;
}

// A text of blanks alone finds no other character, and erasing up to npos then empties it. An
// example with a number: "  101.50" becomes "101.50".
std::string LeftTrimmed(std::string t) {
    t.erase(0, t.find_first_not_of(' '));
    return t;
}

// Writes the fields of both markets whatever the instrument is, and needs no database. The market
// itself is left to the caller.
void PutContract(OT_INIT_INFO& info, const INQ_CRITERIA_LEG& contract) {
    using localdb::FieldText;
    Put(info.bookType, FieldText(contract.book_type));
    Put(info.instrument, FieldText(contract.instrument_name));
    Put(info.symbol, FieldText(contract.symbol));
    Put(info.series, FieldText(contract.series));
    Put(info.expiry, FieldText(contract.expiry_date));
    Put(info.strike, FieldText(contract.strike_price));
    Put(info.optionType, FieldText(contract.option_type));
}

}  // namespace depth
