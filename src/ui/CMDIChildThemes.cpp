// The frame's side of themes: bringing the state record up to date before it
// is saved, putting a saved record back on the present screen, and the
// default geometry of each window kind.
#include <cstring>

#include "common/WindowKinds.h"
#include "ui/CKXTabCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"
#include "ui/UiServices.h"

namespace {

using ui::Services;

// The vertical offset that stores a rectangle as laid out with the main
// frame's tool bar shown and a menu present.
int Cut(double v) { return static_cast<int>(v); }

}  // namespace

// SaveFrameState adds this offset and RestoreFrameState subtracts it, so a frame keeps its place
// relative to the bars. With a hidden tool bar 40 high and a menu present, a top of 100 is stored
// as 140; restored with the tool bar shown, the offset is 0 and the top is 140, below the bar.
int CMDIChild::BarsOffset() {
    ui::CUiServices& u = Services();
    int offset = 0;
    if (!u.IsMainToolBarShown()) offset += u.GetMainBarHeight();
    if (!u.MainFrameHasMenu()) offset += ::GetSystemMetrics(SM_CYMENU);
    return offset;
}

// Brings m_State and m_strTitle up to date from the live window. Returns 0 and changes nothing for
// a frame whose window id is -1.
int CMDIChild::SaveFrameState() {
    if (m_nWindowId == -1) return 0;
    const int kind = ViewKind();
    bool removed = false;
    if (kind != kKindMessageWindow) {
        // Caption modes 2 and 3 are settings and are kept; any other value is replaced by what the
        // frame shows now. The tab mode below is treated the same way.
        if (m_State.caption_mode != 2 && m_State.caption_mode != 3) m_State.caption_mode = HasCaption() ? 1 : 0;
        if (HasCaption() && m_pView && m_State.caption_mode != 2) {
            m_pView->RelayoutCaption(0);
            removed = true;
        }
    }
    CRect r;
    GetWindowRect(&r);
    if (kind != kKindMessageWindow) r.OffsetRect(0, BarsOffset());
    // The rectangle is kept in screen coordinates; RestoreFrameState converts it to the parent's.
    m_State.rect = r;
    if (m_State.tab_mode != 2 && m_State.tab_mode != 3) m_State.tab_mode = IsTabStripVisible() ? 1 : 0;
    GetWindowText(m_strTitle);
    // 255 marks a frame without a strip. A strip without a selection gives the same value, since
    // -1 cast to a byte is 255.
    m_State.current_pane = m_pTabCtrl && ::IsWindow(m_pTabCtrl->m_hWnd) ? static_cast<uint8_t>(m_pTabCtrl->GetCurSel())
                                                                         : 255;
    // The caption goes back only where it was taken away for the measure.
    if (removed && (m_State.caption_mode == 1 || m_State.caption_mode == 3)) m_pView->RelayoutCaption(0);
    return 1;
}

void CMDIChild::RestoreFrameState(const BYTE* blob, size_t length) {
    if (m_nWindowId == -1) return;
    // The frame counts as placed even without a usable entry, because the default geometry below
    // is then its placement.
    m_bPlaced = true;
    const int kind = ViewKind();
    // A theme entry is outside input: shorter than the record is no entry, and
    // the title ends at its zero or at the entry's end.
    if (blob && length >= sizeof(FRAME_STATE)) {
        // Copied byte by byte, since the stored bytes need not be aligned for the record.
        std::memcpy(&m_State, blob, sizeof(FRAME_STATE));
        const char* title = reinterpret_cast<const char*>(blob) + sizeof(FRAME_STATE);
        const size_t room = length - sizeof(FRAME_STATE);
        m_strTitle.assign(title, strnlen(title, room));
        ScaleSavedRect();
    }
    // Runs after the scaling, so that the test for a rectangle outside the area sees the scaled
    // one. It runs with or without an entry, and may replace even a good rectangle in the standard
    // layout.
    ApplyDefaultGeometry();

    CRect r(m_State.rect);
    if (HWND client = ::GetParent(m_hWnd)) {
        ::ScreenToClient(client, reinterpret_cast<POINT*>(&r.left));
        ::ScreenToClient(client, reinterpret_cast<POINT*>(&r.right));
    }
    if (kind != kKindMessageWindow) r.OffsetRect(0, -BarsOffset());
    // Apart from the message window, the rectangle was measured without a caption, so the caption
    // goes before the move; ApplyCaptionMode then sets what the record asks for.
    if (HasCaption() && m_pView) m_pView->RelayoutCaption(0);
    MoveWindow(&r);
    if (kind == kKindMessageWindow) Services().PlaceMessageWindow(this);
    else if (m_pView) m_pView->ApplyCaptionMode();
    // 255 means that the record sets no level.
    if (m_State.zorder_level != 255) Services().UpdateZOrder(this, m_State.zorder_level);
    // The strip must exist before a pane can be selected. A stored pane of 255 then fails
    // SelectPane's range check unless there are that many tabs, and the present pane stays.
    ApplyTabMode();
    SelectPane(m_State.current_pane);
    SetWindowText(m_strTitle.c_str());
}

void CMDIChild::ScaleSavedRect() {
    RECT& r = m_State.rect;
    if (r.left == r.right || r.top == r.bottom) return;  // empty: left alone
    // A saved rectangle comes from a file: one far off any screen is no
    // placement, and its sums could not be worked out.
    constexpr LONG kFarOff = 1 << 20;
    // One edge beyond 1048576 either way empties the whole rectangle, and ApplyDefaultGeometry
    // then judges it like any other.
    for (LONG v : {r.left, r.top, r.right, r.bottom})
        if (v > kFarOff || v < -kFarOff) {
            r = RECT{};
            return;
        }
    // Scales of 1.0 hold unless the service sets others. Each kind below scales just the edges
    // listed for it, and a kind not listed keeps its saved rectangle.
    double tx = 1.0, ty = 1.0;
    Services().GetThemeScale(tx, ty);
    switch (ViewKind()) {
        case 1:
        case 7:
        case 10:
        case 77:
            // The left and top edges stay, so the window stretches: with a scale of 1.5, edges at
            // 100 and 300 become 100 and 450.
            r.right = Cut(r.right * tx);
            r.bottom = Cut(r.bottom * ty);
            break;
        case 2:
        case 3: r.right = Cut(r.right * tx); break;
        case 5: case 8: case 9: case 11: case 12: case 20: case 21: case 22: case 28: case 29: case 30: case 31:
        case 33: case 34: case 37: case 38: case 39: case 40: case 41: case 48: case 68: case 73: case 74: {
            // The top moves and the height is kept: with a vertical scale of 1.5, 200 to 300
            // becomes 300 to 400.
            const LONG height = r.bottom - r.top;
            r.right = Cut(r.right * tx);
            r.top = Cut(r.top * ty);
            r.bottom = r.top + height;
            break;
        }
        case 6: {
            // The right edge moves and the width is kept: with a scale of 1.25, 700 to 800 becomes
            // 900 to 1000.
            const LONG width = r.right - r.left;
            r.right = Cut(r.right * tx);
            r.left = r.right - width;
            break;
        }
        default: break;
    }
}

// Works out a default rectangle d for the frame's kind. The record's rectangle is replaced in two
// cases: in the standard layout for kinds that have a place in it, and at the end for a rectangle
// that lies outside the MDI area.
void CMDIChild::ApplyDefaultGeometry() {
    ui::CUiServices& u = Services();
    const int kind = ViewKind();
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    // The layout numbers below are drawn for a screen of 800 by 600: at 1600 by 1200 both scales
    // start at 2.0, and the service may set others.
    double xs = cx / 800.0, ys = cy / 600.0;
    u.GetScreenScale(xs, ys);
    const int standardView = u.GetStandardView();
    // A reset or a changed view also forces the standard layout; the asset window follows this
    // flag alone and ignores the layout flag.
    const bool resetOrChanged = standardView != u.GetPreviousView() || u.GetResetView() == 1;
    const bool standard = resetOrChanged || u.GetLayoutFlag() != 0;
    const int shift = standardView == 0 ? Cut(191 * ys) : 0;

    // The MDI area: the main frame's client rectangle in the MDI client's
    // coordinates, on the screen.
    CRect area(0, 0, cx, cy);
    HWND client = ::GetParent(m_hWnd);
    if (HWND main = ::GetParent(client)) {
        ::GetClientRect(main, &area);
        ::ClientToScreen(client, reinterpret_cast<POINT*>(&area.left));
        ::ClientToScreen(client, reinterpret_cast<POINT*>(&area.right));
    }
    RECT defaultRect{1, 40, Cut(802 * xs), Cut(cy - 36 * ys)};
    u.GetDefaultWindowRect(defaultRect);

    CRect d(0, 0, 0, 0);
    RECT& r = m_State.rect;
    // Some kinds have a standard-layout placement; "shifted" ones move down
    // by the shift when StandardView is 0.
    auto place = [&](const CRect& at, bool shifted) {
        if (!standard) return;
        r = at;
        if (shifted) {
            r.top += shift;
            r.bottom += shift;
        }
    };
    // Uses d as it stands at the call, so a case must assign d first; the comma in the cases below
    // keeps that order.
    auto same = [&](bool shifted) { place(d, shifted); };
    switch (kind) {
        case kKindLogon: {
            CRect m(0, 0, 0, 0);
            if (HWND main = ::GetParent(client)) ::GetWindowRect(main, &m);
            d = m;
            d.OffsetRect(-2, 70);
            break;
        }
        case kKindCMTicker:
        case kKindFOTicker: d = CRect(0, 72, cx, 95); break;
        case kKindMessageWindow: d = CRect(area.left, area.bottom - 36, area.right, area.bottom); break;
        case kKindMBP: {
            const int top = Cut(159 * ys);
            d = CRect(0, top, cx / 2, top + 208);
            // The first registered window of this kind gets the left half and the others the right
            // half. The fallback d is the left half for both.
            bool first = u.GetWindowCapacity(kKindMBP) > 0 && u.GetRegisteredWindow(kKindMBP, 0) == m_pView;
            place(first ? d : CRect(cx / 2, top, cx, top + 208), true);
            break;
        }
        case kKindAssetWindow:
            d = CRect(578, 110, 800, 136);
            if (resetOrChanged) r = u.GetAssetRect();
            break;
        case kKindMarketWatch: {
            d = CRect(1, 20, Cut(802 * xs), Cut(cy - 31 + 3 * ys - 191 * ys));
            if (standard) {
                r = u.GetMarketWatchRect();
                // The extra height equals the shift that moves other windows down, so the two stay
                // in step: 191 at a scale of 1, 382 at 2.
                if (standardView == 0) r.bottom += Cut(191 * ys);
            }
            break;
        }
        // A case that just sets d, like this one, keeps the saved rectangle even in the standard
        // layout, as long as it touches the area.
        case kKindSpdMBPDetails: d = CRect(0, 114, Cut(650 * xs), 294); break;
        case kKindComInquiryWnd: d = CRect(0, Cut(170 * ys), cx, Cut(170 * ys) + 130), same(true); break;
        case kKindFullMessageWindow: d = CRect(0, 0, cx, cy - ::GetSystemMetrics(SM_CYCAPTION) - 36); break;
        case kKindMktInq: d = CRect(0, Cut(133 * ys), cx, Cut(133 * ys) + 170); break;
        case kKindMBO: d = CRect(0, Cut(100 * ys), cx, Cut(100 * ys) + 208); break;
        case kKindOrderWindow:
        case kKindTradeWindow: d = CRect(0, Cut(325 * ys), cx, Cut(325 * ys) + 67), same(true); break;
        case kKindMultiLegOrderWindow: d = CRect(3, Cut(295 * ys), cx + 3, Cut(325 * ys) + 67), same(true); break;
        case kKindOutstandingOrdersInq: d = CRect(0, Cut(203 * xs), cx, Cut(203 * xs) + 155), same(true); break;
        case kKindOutStandingOrderDisplay: d = CRect(0, Cut(340 * xs), cx, Cut(340 * xs) + 161); break;
        case kKindSnapQuote: d = CRect(2, 286, cx - 18, 310); break;
        case kKindPreviousTradesInq: d = CRect(0, Cut(193 * xs), cx, Cut(201 * xs) + 155), same(true); break;
        case kKindPrevTrades: d = CRect(0, Cut(306 * xs), cx, Cut(306 * xs) + 155); break;
        case kKindActivityLogInq:
        case kKindActivityLogDetails: d = CRect(0, Cut(210 * ys), cx, Cut(210 * ys) + 145); break;
        case kKindSpdActivityLog: d = CRect(0, Cut(80 * ys), cx, Cut(240 * ys) + 5); break;
        case kKindOrderStatusWin: d = CRect(0, Cut(190 * xs), cx, Cut(190 * xs) + 208); break;
        case kKindSpdOrderStatusWin: d = CRect(0, Cut(180 * ys), cx, Cut(180 * ys) + 205); break;
        case kKindOTCMBP: d = CRect(0, Cut(159 * ys), cx / 2 + 200, Cut(159 * ys) + 155), same(true); break;
        case kKindMBAWnd: d = CRect(0, Cut(125 * ys), cx, Cut(125 * ys) + 255), same(true); break;
        case kKind91TBillMBP: d = CRect(0, Cut(159 * ys), cx / 2 + 400, Cut(159 * ys) + 238), same(true); break;
        case kKindOptionChain: d = defaultRect, same(true); break;
        default: break;
    }
    // A rectangle must lie wholly past one edge to count as outside; a frame that is partly in
    // view keeps its place. With an area 0 to 800 wide, a left edge of 799 passes and 800 does
    // not.
    const bool outside = r.top >= area.bottom || r.right <= area.left || r.left >= area.right || r.bottom <= area.top;
    if (outside) r = d;
}

void CMDIChild::ApplyTabMode() {
    switch (m_State.tab_mode) {
        // Modes 1 and 3 both show the strip and 0 and 2 both hide it. The difference comes later:
        // 3 refuses a hide and 2 refuses a show, while 0 and 1 leave the user free.
        case 1:
        case 3: CreateTabStrip(); break;
        case 0:
        case 2: HideTabStrip(0); break;
        default: break;
    }
}
