/*
 * Runs a ticker strip from broadcast to screen. Trades reach the item queue either as raw entries
 * through OnHostData and OnTickerBcast, where the market's itemOf decides what is kept, or as
 * ready texts through OnTickerItems. A 10 ms timer lays out, moves and repaints the items, while
 * the mouse and menu handlers change direction, speed and pause on the same m_Items. Direction and
 * speed mode outlive the window through m_SavedState, which InitFrameDefaults fills,
 * RestoreWindowState applies and SaveWindowState refreshes.
 */
#include "securities/CGTicker.h"

#include <cstdio>
#include <cstring>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "app/ShellHooks.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ScrollBars.h"
#include "platform/display/Input.h"
#include "platform/framework/AfxStringBox.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/StringTable.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "runtime/TextIds.h"
#include "securities/TextIds.h"
#include "securities/TickerFeed.h"
#include "securities/TickerRecords.h"
#include "ui/CMDIChild.h"

namespace {

// The source a request filled from a ticker carries.
constexpr int16_t kTickerSelectionSource = kKindOrderWindow;
constexpr int kColourPage = 2;

}  // namespace

IMPLEMENT_DYNAMIC(CGTicker, CMDIChildView)

BEGIN_MESSAGE_MAP(CGTicker, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDBLCLK()
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_MESSAGE(WM_TICKER_ITEMS, OnTickerItems)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
END_MESSAGE_MAP()

CGTicker::CGTicker(const TickerMarket& market) : m_Market(market) { m_nWindowKind = market.kind; }

// The visibility test comes first, so a hidden ticker spends no look-up or formatting on an entry
// and leaves its bytes unreversed.
void CGTicker::OnTickerBcast(uint8_t* entry) {
    if (!IsFeedShown()) return;
    std::string text;
    if (m_Market.itemOf(entry, Database(), text)) Items().Queue(text.c_str(), 0);  // measured as it enters
}

// The context is created on the first measurement, so a ticker that never measured a text has none
// to delete.
CGTicker::~CGTicker() {
    if (m_MeasureReady) m_MeasureDC.DeleteDC();
}

// A database given by SetDatabase wins over the session's. The session is asked on every call, so
// nothing here holds on to its pointer; the result is null when there is neither.
CKorvexDB* CGTicker::Database() const {
    if (m_pDb) return m_pDb;
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

bool CGTicker::IsFeedShown() const { return ShownWindowOfKind(m_Market.kind) != nullptr; }

// Only the window at index 0 of the kind counts: when that one is hidden the result is null, even
// if a later one is visible.
HWND CGTicker::ShownWindowOfKind(int kind) {
    CAppSession* s = GetAppSession();
    const HWND first = s ? s->GetRegisteredWindowHandle(kind, 0) : nullptr;
    return first && ::IsWindowVisible(first) ? first : nullptr;
}

// The block holds texts back to back, each closed by a zero byte. With "ab", zero, "cd", zero the
// length is 6: the texts start at 0 and 3, and the loop ends at 6. An empty text is stepped over
// without being queued.
LRESULT CGTicker::OnTickerItems(WPARAM, LPARAM node) {
    const CPooledMessage message(node);
    if (char* block = message.data<char>()) {
        const size_t length = message.block_size();
        for (size_t at = 0; at < length;) {
            const size_t n = strnlen(block + at, length - at);
            if (n == length - at) break;  // a text without its end is not taken
            if (n > 0) m_Items.Queue(block + at, 0);  // measured as it enters
            at += n + 1;
        }
    }
    return 1;
}

const char* CGTicker::MarketLetter(int marketType) {
    switch (marketType) {
        case 1: return platform::StringText(kTextBookLetterN);
        case 2: return platform::StringText(kTextBookLetterO);
        case 3: return platform::StringText(kTextBookLetterD);
        case 4: return platform::StringText(kTextBookLetterA);
        default: return " ";
    }
}

// Maps a market type to the security flag that SelectedContract tests; 0 means that no flag exists
// for the type.
int16_t CGTicker::TickerBit(int marketType) {
    switch (marketType) {
        case 1: return SEC_FLAG_NORMAL;
        case 2: return SEC_FLAG_ODD_LOT;
        case 3: return SEC_FLAG_D;
        case 4: return SEC_FLAG_AUCTION;
        default: return 0;
    }
}

// The length test comes before the byte is read, so a field that fills all n characters needs no
// terminator. Bytes above 127 end the text whether char is signed or not: they are either
// negative, and so below a blank, or not below 127.
std::string CGTicker::GraphicPart(const char* field, size_t n) {
    size_t len = 0;
    while (len < n && field[len] > ' ' && field[len] < 127) ++len;
    return std::string(field, len);
}

bool CGTicker::SelectedContract(CKorvexDB* db, int32_t token, int marketType, ldb_security_info& out) {
    // No flag bit is defined for other market types, so no user selected them.
    const int16_t bit = TickerBit(marketType);
    if (bit == 0) return false;
    // GetSecInfobLock returns 0 on success. It gets out before the flag is tested, so callers
    // should use out only when this method returns true.
    if (!db || db->GetSecInfobLock(token, &out, 0) != 0) return false;
    return (out.security_flags & bit) != 0;
}

uint16_t CGTicker::MeasureText(const char* text) {
    // A context of the ticker's own: the feed's thread never touches the
    // window's, which the main thread paints with.
    std::lock_guard<std::mutex> hold(m_MeasureLock);
    // A failed creation leaves the flag false, so the next call tries again; until then each text
    // measures 0.
    if (!m_MeasureReady) m_MeasureReady = m_MeasureDC.CreateCompatibleDC(nullptr) != FALSE;
    if (!m_MeasureReady) return 0;
    const SIZE size = m_MeasureDC.GetTextExtent(text, static_cast<int>(std::strlen(text)));
    return static_cast<uint16_t>(size.cx < 0 ? 0 : size.cx);
}

int CGTicker::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Without the timer nothing would move, so a failure is reported and -1 makes the window's
    // creation fail.
    if (SetTimer(kTimerId, kTimerMs, nullptr) == 0) {
        AfxMessageBox(platform::StringText(kTextTickerTimerFailed), MB_OK);
        return -1;
    }
    return 0;
}

void CGTicker::OnTimer(UINT_PTR id) {
    if (id != kTimerId) return;
    // The client edges are handed over only when the items ask for a layout, and before the step
    // below, which then works with the current width.
    if (m_Items.LayoutNeeded()) {
        CRect r;
        GetClientRect(&r);
        m_Items.SetClientExtent(r.left, r.right);
    }
    Invalidate(TRUE);
    ScrollStep();
}

void CGTicker::ScrollStep() {
    // Texts are measured here, on the window's thread, as they enter: the
    // text engine is not for two threads at once.
    const int moved = m_Items.Step([this](const char* text) { return MeasureText(text); });
    // UpdateWindow paints at once instead of waiting for the queue, so the strip shows each step
    // before the next tick. When nothing moved, the area that OnTimer invalidated is left to the
    // normal paint message.
    if (moved != 0 && m_hWnd) {
        ::ScrollWindow(m_hWnd, moved, 0, nullptr, nullptr);
        UpdateWindow();
    }
}

void CGTicker::SetDirection(int direction) {
    CRect r;
    if (m_hWnd) GetClientRect(&r);
    m_Items.SetDirection(direction, r.left, r.right);
}

void CGTicker::OnPaint() {
    CPaintDC dc(this);
    DrawItems(dc, dc.m_ps.rcPaint);
}

// The entered items that reach into `update`, each in its flag's colour on the background.
void CGTicker::DrawItems(CDC& dc, const RECT& update) {
    CBrush brush(m_Colours.background);
    CBrush* old = dc.SelectObject(&brush);
    dc.SetBkColor(m_Colours.background);
    dc.SetBkMode(OPAQUE);
    m_Items.ForEachShown(update.left, update.right, [&](int x, const TICKER_ITEM& item) {
        dc.SetTextColor(item.colour == 1 ? m_Colours.itemText1 : m_Colours.itemText0);
        dc.TextOut(x, 0, item.text, item.length);
    });
    // The old brush goes back before the local one is destroyed at the end of the method; a brush
    // must not be deleted while a context still holds it.
    dc.SelectObject(old);
}

void CGTicker::OnLButtonDown(UINT flags, CPoint pt) { m_Items.LeftDown(pt.x, (flags & MK_CONTROL) != 0); }

void CGTicker::OnMouseMove(UINT flags, CPoint) {
    // A plain left-button drag arrives as MK_LBUTTON, which is 1, and goes on. Any other button or
    // key raises the value, as Ctrl with the left button gives 9, and cancels the drag.
    if (flags > 1) m_Items.CancelDrag();
}

void CGTicker::OnLButtonUp(UINT, CPoint pt) {
    CRect r;
    GetClientRect(&r);
    m_Items.LeftUp(pt.x, r.left, r.right);
    Invalidate(TRUE);
}

// Ctrl slows the strip, Shift alone does nothing, and a plain click opens the menu. The point is
// converted because TrackPopupMenu takes screen coordinates.
void CGTicker::OnRButtonDown(UINT flags, CPoint pt) {
    if (flags & MK_CONTROL) {
        m_Items.SlowDown();
        return;
    }
    if (flags & MK_SHIFT) return;
    ClientToScreen(&pt);
    ShowMenu(pt);
}

void CGTicker::ShowMenu(CPoint pt) {
    const bool manual = m_Items.SpeedMode() == 1;
    const bool left = m_Items.Direction() < 0;
    CMenu speed, direction, menu;
    speed.CreatePopupMenu();
    speed.AppendMenu(MF_STRING | (manual ? MF_CHECKED : 0), kManual, "&Manual");
    speed.AppendMenu(MF_STRING | (manual ? 0 : MF_CHECKED), kAutomatic, "&Automatic");
    direction.CreatePopupMenu();
    direction.AppendMenu(MF_STRING | (left ? MF_CHECKED : 0), kLeft, "&Left");
    direction.AppendMenu(MF_STRING | (left ? 0 : MF_CHECKED), kRight, "&Right");
    menu.CreatePopupMenu();
    // Detach passes the submenu to the parent menu, which destroys it with itself. Without it the
    // local CMenu would destroy the same handle a second time.
    menu.AppendMenu(MF_POPUP, UINT_PTR(speed.Detach()), "&Speed");
    menu.AppendMenu(MF_STRING, kSysConfig, "System Config&uration");
    menu.AppendMenu(MF_POPUP, UINT_PTR(direction.Detach()), "&Direction");
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    menu.AppendMenu(MF_STRING, kHide, "&Hide");
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    menu.AppendMenu(MF_STRING, kPause, m_Items.Paused() ? "&Resume" : "&Pause");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
}

BOOL CGTicker::OnCommand(WPARAM wParam, LPARAM) {
    RunCommand(LOWORD(wParam));
    return TRUE;  // every id counts as handled
}

void CGTicker::RunCommand(int id) {
    CAppSession* s = GetAppSession();
    // The System Configuration edits the window the command came from.
    g_ColourTargetKind = m_Market.kind;
    // The kind and index are set before the switch, so the configuration hook already finds its
    // target when it runs. Other commands set them too.
    g_ColourTargetInstance = s ? s->g_WindowList.FindIndex(m_Market.kind, this) : 0;
    switch (id) {
        case kManual: m_Items.SetSpeedMode(1); break;
        case kAutomatic: m_Items.SetSpeedMode(0); break;
        case kSysConfig:
            if (auto& show = shell::GetHooks().showSystemConfiguration)
                show(s ? s->GetMainFrame() : nullptr, kColourPage);
            break;
        case kLeft:
        case kRight:
            SetDirection(id == kLeft ? -1 : 1);
            Invalidate(TRUE);
            break;
        case kHide:
            // Hiding goes through the main frame's toggle command instead of hiding the window
            // here; without a main frame the command does nothing.
            if (CWnd* main = s ? s->GetMainFrame() : nullptr) main->SendMessage(WM_COMMAND, m_Market.toggleCommand, 0);
            break;
        case kPause: m_Items.SetPaused(m_Items.Paused() ? 0 : 1); break;
        default: break;
    }
}

LRESULT CGTicker::OnColoursChanged(WPARAM, LPARAM) {
    Invalidate(TRUE);
    return 1;
}

// Fills the request from the first visible window, not from the ticker. The source is written
// after that call so that it replaces whatever the window put there. The result is 1 even when
// nothing was filled.
int CGTicker::GetSelection(OT_INIT_INFO* info) {
    auto* watch = dynamic_cast<CMDIChildView*>(CUtility::GetFirstVisibleWindow());
    if (watch == nullptr || info == nullptr) return 1;
    watch->GetSelection(info);
    info->source = kTickerSelectionSource;
    SetFocusFlag(1);
    return 1;
}

void CGTicker::InitFrameDefaults() {
    // Left and manual speed are the defaults. They are set before the frame is looked up, so they
    // hold for a ticker without a frame as well.
    m_SavedState[0] = -1;
    m_SavedState[1] = 1;
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int top = CUtility::GetTopBarsHeight();
    st.rect = RECT{0, top, width, top + kFrameHeight};
    // Equal minimum and maximum values pin the width to the screen's and the height to the one the
    // market asks for.
    st.min_width = st.max_width = width;
    st.min_height = st.max_height = m_Market.heldHeight;
    st.resize_mode = 0;
    st.view_mode = 1;
    st.caption_mode = 2;
    f->SetTitle("");
}

void CGTicker::RestoreWindowState(const BYTE* blob, size_t length) {
    // A missing or short blob leaves the values already in m_SavedState, and bytes beyond its two
    // integers are not used here. Any direction that is not negative, 0 included, becomes right.
    if (blob && length >= sizeof m_SavedState) std::memcpy(m_SavedState, blob, sizeof m_SavedState);
    SetDirection(m_SavedState[0] < 0 ? -1 : 1);
    m_Items.SetSpeedMode(m_SavedState[1]);
    CMDIChildView::RestoreWindowState(blob, length);
    if (CMDIChild* f = GetFrame()) f->SetFocusModes(0);
}

// The caller owns the new array and must release it with delete[]. With a null blob the saved
// state is still refreshed, but the result is 0 bytes.
uint16_t CGTicker::SaveWindowState(BYTE** blob) {
    m_SavedState[0] = m_Items.Direction();
    m_SavedState[1] = m_Items.SpeedMode();
    if (!blob) return 0;
    *blob = new BYTE[sizeof m_SavedState];
    std::memcpy(*blob, m_SavedState, sizeof m_SavedState);
    return sizeof m_SavedState;
}

// Gives left, top, right and bottom, then direction and speed mode: a frame from 0,60 to 1024,83
// that moves left at manual speed reads "0,60,1024,83|-1|1|".
std::string CGTicker::SettingsText() const {
    CRect r;
    if (CMDIChild* f = GetFrame())
        f->GetWindowRect(&r);
    else if (m_hWnd)
        GetWindowRect(&r);
    char value[128];
    std::snprintf(value, sizeof value, "%ld,%ld,%ld,%ld|%d|%d|", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom), m_Items.Direction(),
                  m_Items.SpeedMode());
    return value;
}

int CGTicker::StoreSettings(int number) {
    CAppRegistry registry;
    CAppSession* s = GetAppSession();
    // Without a session the value is stored under market 1.
    const int market = s ? s->GetCurrentMarket() : 1;
    char name[32];
    std::snprintf(name, sizeof name, "Ticker-%d", number);
    if (!registry.SetUserValue(name, SettingsText(), market)) {
        AfxMessageBox(platform::StringText(kTextColumnSettingsNotStored), MB_OK);
        return 0;
    }
    return 1;
}

int CGTicker::GetWindowKind() {
    CAppSession* s = GetAppSession();
    // Packs kind and window count into one number: kind 3 with two windows gives 3002. The parts
    // stay separable only while the count is below 1000.
    return m_Market.kind * 1000 + (s ? s->g_WindowList.Count(m_Market.kind) : 0);
}

LRESULT CGTicker::OnHostData(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage received(wParam, lParam);
    if (uint8_t* message = received.data()) {
        size_t length = received.block_size();
        // The block may be larger than the message in it, so the smaller length bounds the entry
        // count: a length of 300 in a block of 512 counts as 300. A length of 0 falls back to the
        // whole block.
        if (received.length() != 0 && received.length() < length) length = received.length();
        const int n = tickerfeed::ReverseEntryCount(message, length, EntrySize());
        for (int i = 0; i < n; ++i) OnTickerBcast(message + kTickerEntriesOffset + static_cast<size_t>(i) * EntrySize());
    }
    return 1;
}
