// The option chain's commands and sharing: the contract other windows take
// from it, order entry from its rows, the context menu, the header and grid
// keys, the stored settings and the saved view state.
#include <algorithm>
#include <cstring>

#include "app/CAppCommands.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "app/CSysConfiguration.h"
#include "common/ColourRecords.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "options/COptionChain.h"
#include "options/OptionChainKeys.h"
#include "options/OptionChainSession.h"
#include "options/OptionChainSettings.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

using namespace ocgrid;

namespace {

constexpr char kNormalBook[] = "N";
constexpr char kNone[] = "-";
constexpr int16_t kSourceOptionChain = 25;
constexpr int16_t kSourceOfferedContract = 2;
constexpr int kColourPage = 2;
constexpr int kSysConfigOpeningMode = 2;

// Copies at most size-1 characters and terminates.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    // A single terminator is written and the bytes behind it keep their former content, which is
    // why the methods below start a CONTRACT_SELECTION from a cleared value.
    field[n] = '\0';
}

// Any side other than call or put gives an empty text, so an empty option type marks a selection
// without a side.
const char* OptionTypeOf(int side) { return side == kCallSide ? "CE" : side == kPutSide ? "PE" : ""; }

// Width of the primary monitor in pixels. It is both the measure a stored column layout is checked
// against and the resolution that StoreSettings writes.
int ScreenWidth() { return ::GetSystemMetrics(SM_CXSCREEN); }

}  // namespace

// ---- The contract source ----------------------------------------------------------------------

void COptionChain::HeaderContract(CONTRACT_SELECTION& out) const {
    // The answer when no row can be used: strike and option type stay empty. A label showing "-"
    // counts as nothing shown, so the instrument is then taken from the header control, while
    // symbol and expiry go out empty.
    out = CONTRACT_SELECTION{};
    Put(out.book_type, kNormalBook);
    const std::string instrument = LabelText(kLabelShownInstrument);
    Put(out.instrument_name, instrument == kNone ? CtrlText(kInstrument) : instrument);
    const std::string symbol = LabelText(kLabelShownSymbol);
    const std::string expiry = LabelText(kLabelShownExpiry);
    Put(out.symbol, symbol == kNone ? "" : symbol);
    Put(out.expiry_date, expiry == kNone ? "" : expiry);
}

// Returns 1 for a row's contract and for the header alone, so the caller has to tell them apart by
// whether strike and option type are filled.
int COptionChain::GetSelectedContract(CONTRACT_SELECTION& out) const {
    const int side = m_Divider.GetSide();
    const int row = m_pGrid ? m_pGrid->GetSelectedRow() : -1;
    // A side that is neither call nor put also lands on the call slot, but the side test that
    // follows refuses it before the slot is read.
    const int tokenSlot = side == kPutSide ? kSlotPutToken : kSlotCallToken;
    // The order matters: grid and row range are checked before the row's data and strike cell are
    // read. A token of 0 counts as no contract on the chosen side, even if the other side of the
    // same row has one.
    const bool usable = (side == kCallSide || side == kPutSide) && m_pGrid && row >= 0 &&
                        row < m_pGrid->GetRowCount() && m_pGrid->GetRowData(row, tokenSlot) != 0 &&
                        !CellText(row, kStrike).empty();
    if (!usable) {
        HeaderContract(out);
        return 1;
    }
    out = CONTRACT_SELECTION{};
    Put(out.book_type, kNormalBook);
    Put(out.instrument_name, LabelText(kLabelShownInstrument));
    Put(out.symbol, LabelText(kLabelShownSymbol));
    Put(out.expiry_date, LabelText(kLabelShownExpiry));
    Put(out.strike_price, CellText(row, kStrike));
    Put(out.option_type, OptionTypeOf(side));
    return 1;
}

// Fills the caller's structure in stages: first the header texts, strike and option type, then the
// source for a call or put row inside the grid, then quantities and prices if that row has a
// token. The fields of a stage that is not reached keep what the caller put there, and every exit
// returns 1. The side in info is an input and is not changed.
int COptionChain::GetSelection(OT_INIT_INFO* info) {
    if (!info) return 1;
    const int side = m_Divider.GetSide();
    const int row = m_pGrid ? m_pGrid->GetSelectedRow() : -1;
    info->bookType[0] = '\0';
    Put(info->instrument, LabelText(kLabelShownInstrument));
    Put(info->symbol, LabelText(kLabelShownSymbol));
    Put(info->expiry, LabelText(kLabelShownExpiry));
    // Without a grid the row is -1, so the strike goes out empty and no cell is read.
    Put(info->strike, row >= 0 ? CellText(row, kStrike) : "");
    Put(info->optionType, OptionTypeOf(side));
    if ((side != kCallSide && side != kPutSide) || !m_pGrid || row < 0 || row >= m_pGrid->GetRowCount()) return 1;
    info->source = kSourceOptionChain;
    if (m_pGrid->GetRowData(row, side == kPutSide ? kSlotPutToken : kSlotCallToken) == 0) return 1;
    const std::string offerQty = CellText(row, ColumnOf(side, Field::kOfferQty));
    const std::string offer = CellText(row, ColumnOf(side, Field::kOffer));
    const std::string bidQty = CellText(row, ColumnOf(side, Field::kBidQty));
    const std::string bid = CellText(row, ColumnOf(side, Field::kBid));
    // Side 1 gets the offer in the first pair and the bid in the second, side 2 the reverse. With
    // a bid of 100 and an offer of 101, side 1 ends with price 101 and price2 100. Any other side
    // leaves the four fields alone.
    if (info->side == 1) {
        Put(info->quantity, offerQty);
        Put(info->price, offer);
        Put(info->quantity2, bidQty);
        Put(info->price2, bid);
    } else if (info->side == 2) {
        Put(info->quantity, bidQty);
        Put(info->price, bid);
        Put(info->quantity2, offerQty);
        Put(info->price2, offer);
    }
    return 1;
}

// Hands the selected contract to one other window, the first that matches in a fixed order. A
// visible inquiry window is just notified. Otherwise the request goes to the initiator with the
// kind of entry to open, and if nothing matches the answer is 0.
int COptionChain::OnSelectionRequest() {
    OT_INIT_INFO request{};
    request.side = 1;
    GetSelection(&request);
    CAppSession* s = Session();
    if (!s) return 0;
    // A window counts here if it has a handle and is shown, so one that exists but is hidden lets
    // the search go on.
    auto visible = [&](int kind) -> CWnd* {
        CWnd* w = s->g_WindowList.GetWindow(kind, 0);
        return w && w->GetSafeHwnd() && w->IsWindowVisible() ? w : nullptr;
    };
    if (CWnd* w = visible(kKindComInquiryWnd)) {
        // Both parameters are 0, so the message itself carries no contract. SendMessage returns
        // after the window has handled it.
        w->SendMessage(WM_SELECTION_CHANGED, 0, 0);
        return 1;
    }
    // Replaces the source that GetSelection may have set. This happens whether or not a usable row
    // was selected.
    request.source = kSourceOfferedContract;
    auto made = [&](int slot) { return s->GetObjectEntry(slot).object != nullptr; };
    // 0 means no taker. The order of the tests is the priority, and they differ in strictness: the
    // multi-leg window has to be visible, the two tools need an object in their slot, and the last
    // window just has to be in the list.
    int16_t kind = 0;
    if (visible(kKindMultiLegOrderWindow)) kind = otrequest::kMultiLeg;
    else if (made(toolslot::kOfflnOrd)) kind = otrequest::kOfflineEntry;
    else if (made(toolslot::kCloseOut)) kind = otrequest::kCloseOut;
    else if (s->g_WindowList.GetWindow(kKindMultipleTradeCxl, 0)) kind = otrequest::kMultipleTrades;
    COTInitiator* initiator = COTInitiator::GetInstance();
    if (!kind || !initiator) return 0;
    request.requestKind = kind;
    OT_INIT_INFO copy = request;  // the initiator takes its own copy
    return initiator->OpenOTWindow(&copy);
}

// ---- Menu and commands ------------------------------------------------------------------------

std::vector<COptionChain::MENU_ITEM> COptionChain::ContextMenuItems() const {
    // Built anew for each menu, so the two toggles name what a click will do: while highlighting
    // is on, the text offers to disable it. Id 0 stands for a separator and cannot serve as a
    // command.
    return {
        {kCmdSystemConfig, "System Config&uration"},
        {kCmdHighlight, m_bHighlight ? "Disable &HighLight" : "Enable &HighLight"},
        {0, ""},
        {kCmdGridLines, m_bGridLines ? "Hide &Grid Lines" : "Show &Grid Lines"},
        {kCmdDefaultWidths, "Set Column &Widths to Default"},
    };
}

void COptionChain::ShowContextMenu() {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (const MENU_ITEM& item : ContextMenuItems()) {
        if (item.id == 0) menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
        else menu.AppendMenu(MF_STRING, item.id, item.text.c_str());
    }
    POINT at{};
    ::GetCursorPos(&at);
    // Counted once the popup exists, and before TrackPopupMenu, which keeps control until the menu
    // closes.
    ++m_nMenusOpened;
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
}

void COptionChain::OnChainCommand(UINT id) {
    switch (id) {
        case kCmdSystemConfig:
            // The target kind and window index are globals and are set before Run, so they are in
            // place when the configuration opens.
            g_ColourTargetKind = kKindOptionChain;
            g_ColourTargetInstance = CUtility::FindWindowIndex(kKindOptionChain, this);
            // Ties the two constants together at compile time, so changing the page number without
            // the opening mode stops the build.
            static_assert(kSysConfigOpeningMode == kColourPage);
            CSysConfiguration::Run(ui::Services().GetMainFrame(), kSysConfigOpeningMode);
            break;
        case kCmdGridLines:
            m_bGridLines = m_bGridLines ? 0 : 1;
            // The colours are applied before the grid is invalidated, so the repaint already shows
            // the new flag. The flag itself stays in memory until StoreSettings or SaveWindowState
            // writes it out.
            ApplyColours();
            if (m_pGrid) m_pGrid->Invalidate();
            break;
        case kCmdHighlight:
            m_bHighlight = m_bHighlight ? 0 : 1;
            ApplyColours();
            if (m_pGrid) m_pGrid->Invalidate();
            break;
        case kCmdGridWindow:
            if (m_pGrid && m_pGrid->GetSafeHwnd())
                m_pGrid->ShowWindow(m_pGrid->IsWindowVisible() ? SW_HIDE : SW_SHOW);
            break;
        case kCmdDefaultWidths:
            if (m_pGrid && m_pGrid->GetSafeHwnd()) {
                const bool shown = m_pGrid->IsWindowVisible() != FALSE;
                // The grid is hidden while the widths change, so the steps between are not drawn.
                // It is shown again only if it was visible before, so the command does not open a
                // hidden grid.
                m_pGrid->ShowWindow(SW_HIDE);
                SetDefaultWidths();
                if (shown) m_pGrid->ShowWindow(SW_SHOW);
            }
            break;
        default: break;
    }
}

// ---- Keys ---------------------------------------------------------------------------------------

void COptionChain::FocusGridSide(int side) {
    if (!m_pGrid) return;
    m_pGrid->SetFocus();
    // The divider keeps a row for each side, and any side but put uses the left one. A negative
    // row becomes 0, which puts the focus on the first row.
    const int row = std::max(0, side == kPutSide ? m_Divider.GetRightRow() : m_Divider.GetLeftRow());
    m_Divider.Select(side, row, 1);
}

BOOL COptionChain::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Common-control notifications use codes that wrap to large unsigned values, NM_CLICK being
    // 0xFFFFFFFE, so 0x10000 and above goes to the base class. The structure may be read as a
    // CTRL_NOTIFY only after this test.
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    const int id = static_cast<int>(wParam);
    if (id == static_cast<int>(kGridId)) {
        const int r = OnGridNotify(n);
        if (result) *result = r;
        return TRUE;
    }
    const UINT code = n->hdr.code;
    // Relies on the header controls having consecutive ids from kInstrument to kBlack76; a control
    // numbered outside that range would lose its Tab, Return and Escape handling. The notification
    // code is the virtual key itself.
    if (id < kInstrument || id > kBlack76 || (code != VK_TAB && code != VK_RETURN && code != VK_ESCAPE))
        return CMDIChildView::OnNotify(wParam, lParam, result);
    // GetKeyState sets the top bit while a key is down, which makes its result negative.
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const optionchain::KEY_OUTCOME o = optionchain::HeaderKeyOutcome(id, code, shift, IsGridActive());
    switch (o.action) {
        case optionchain::KeyAction::kFocus: FocusCtrl(o.target); break;
        case optionchain::KeyAction::kFocusGrid: FocusGridSide(o.target); break;
        case optionchain::KeyAction::kBuild: BuildChain("", "", false); break;
        case optionchain::KeyAction::kEscape: OnEscape(); break;
        case optionchain::KeyAction::kNone: break;
    }
    // The key is reported as handled even when the outcome was kNone, so it does not go on to the
    // base class.
    if (result) *result = 1;
    return TRUE;
}

// The value returned here goes back to the sender as the notification's result, through OnNotify.
int COptionChain::OnGridNotify(const CTRL_NOTIFY* n) {
    CAppSession* s = Session();
    switch (n->hdr.code) {
        case CGridCtrl::kCodeLDown: {
            int handled = 0, action = 0;
            m_Divider.OnGridClick(n, &handled, &action);
            if (s) optionchain::SetOptionChainFlag(*s, 1);
            return 1;
        }
        case CGridCtrl::kCodeRDown:
        case CGridCtrl::kCodeHeaderRClick:
            ShowContextMenu();
            return 0;
        case CGridCtrl::kCodeLDbl:
            OnSelectionRequest();
            return 1;
        case CGridCtrl::kCodeKeyDown: {
            int handled = 0, action = 0;
            // The divider takes the key first and reports in action what is left for this window
            // to do: move the focus out, escape, or offer a page key to another window.
            m_Divider.OnGridKey(n, &handled, &action);
            if (s) optionchain::SetOptionChainFlag(*s, 1);
            switch (action) {
                // Leaving forward leads to the header control with the lowest id and leaving
                // backward to the one with the highest, so the focus runs in a ring through header
                // and grid.
                case CGridDivider::kFocusNext: FocusCtrl(kInstrument); break;
                case CGridDivider::kFocusPrev: FocusCtrl(kBlack76); break;
                case CGridDivider::kEscape: OnEscape(); break;
                case CGridDivider::kPageUp:
                    if (OfferKeyToFrontWindow(VK_PRIOR)) return 0;
                    break;
                case CGridDivider::kPageDown:
                    if (OfferKeyToFrontWindow(VK_NEXT)) return 0;
                    break;
                default: break;
            }
            return 1;
        }
        case CGridCtrl::kCodeKeyUp: {
            // For a key notification, y holds the virtual key code. Home and End are served on
            // release, and another window in front is offered the key before the selection moves.
            const auto key = static_cast<UINT>(n->y);
            if (key != VK_END && key != VK_HOME) return 1;
            if (OfferKeyToFrontWindow(key)) return 0;
            if (key == VK_END) m_Divider.SelectLastRow();
            else m_Divider.SelectFirstRow();
            return 1;
        }
        case CGridCtrl::kCodeDividerDbl:
        case CGridCtrl::kCodeHeaderClick:
        case CGridCtrl::kCodeHeaderDbl:
            return 0;
        default: return 1;
    }
}

// True means the key was sent on, not that the other window used it. If no view is in front, or
// this one is, the answer is false and the caller handles the key itself.
bool COptionChain::OfferKeyToFrontWindow(UINT key) {
    CWnd* front = CUtility::GetActiveMDIView();
    if (!front || front == this || !front->GetSafeHwnd()) return false;
    // Window handles carry 32 significant bits on 64-bit Windows too, so the narrowing loses
    // nothing of this window's handle.
    CUtility::SendNotify(front->GetSafeHwnd(), key, static_cast<int32_t>(reinterpret_cast<intptr_t>(GetSafeHwnd())));
    return true;
}

// ---- Settings --------------------------------------------------------------------------------

void COptionChain::LoadSettings() {
    CAppSession* s = Session();
    // Settings are kept per market, with 0 when there is no session. StoreSettings picks the
    // market the same way, so both meet the same entries.
    const int market = s ? s->GetCurrentMarket() : 0;
    CAppRegistry registry;
    std::string text;
    // A stored layout is applied only if it passes the check against the column count and the
    // present screen width; otherwise the grid keeps the columns it has.
    if (m_pGrid && registry.GetUserValue(optionchain::kColumnSettingsValue, text, market) &&
        optionchain::IsUsableColumnLayout(text, kColumnCount, ScreenWidth()))
        m_pGrid->ApplyColumnLayout(text);
    // Cleared before each read, so a value that cannot be read is not judged by the text of the
    // one before it.
    text.clear();
    registry.GetUserValue(optionchain::kHighlightValue, text, market);
    m_bHighlight = optionchain::IsOnText(text) ? 1 : 0;
    text.clear();
    registry.GetUserValue(optionchain::kGridLinesValue, text, market);
    m_bGridLines = optionchain::IsOnText(text) ? 1 : 0;
    text.clear();
    registry.GetUserValue(optionchain::kResolutionValue, text, market);
    m_nStoredResolution = optionchain::ResolutionFromText(text);
    ApplyColours();
}

void COptionChain::StoreSettings() {
    CAppSession* s = Session();
    const int market = s ? s->GetCurrentMarket() : 0;
    CAppRegistry registry;
    // Without a grid the stored layout is left as it was, while the flags and the resolution are
    // still written.
    if (m_pGrid) {
        std::string layout;
        m_pGrid->GetColumnLayout(layout);
        registry.SetUserValue(optionchain::kColumnSettingsValue, layout, market);
    }
    registry.SetUserValue(optionchain::kHighlightValue, optionchain::OnOffText(m_bHighlight != 0), market);
    registry.SetUserValue(optionchain::kGridLinesValue, optionchain::OnOffText(m_bGridLines != 0), market);
    registry.SetUserValue(optionchain::kResolutionValue, std::to_string(ScreenWidth()), market);
}

// ---- View state --------------------------------------------------------------------------------

uint16_t COptionChain::SaveWindowState(BYTE** blob) {
    if (!blob) return 0;
    optionchain::VIEW_STATE state;
    state.gridShown = m_bGridShown;
    state.gridLines = m_bGridLines;
    state.highlight = m_bHighlight;
    state.title = m_strTitle;
    // Slot 1 mirrors the title, and RestoreWindowState keeps it in step too.
    m_StateTexts[0].clear();
    m_StateTexts[1] = m_strTitle;
    // The packed bytes are copied into an array made with new[], which passes to the caller and
    // has to be released with delete[]. For a null blob nothing is allocated and the length is 0.
    const std::vector<uint8_t> bytes = optionchain::PackViewState(state);
    *blob = new BYTE[bytes.size()];
    std::memcpy(*blob, bytes.data(), bytes.size());
    // The length travels as 16 bits, so the packed state, title included, has to stay below 65536
    // bytes.
    return static_cast<uint16_t>(bytes.size());
}

void COptionChain::RestoreWindowState(const BYTE* blob, size_t length) {
    optionchain::VIEW_STATE state;
    state.title = m_strTitle;
    if (!optionchain::UnpackViewState(blob, length, state)) {
        // A failed unpack may have filled part of the state, so it starts again from the defaults
        // and keeps the current title.
        state = optionchain::VIEW_STATE{};
        state.title = m_strTitle;
    }
    m_strTitle = state.title;
    m_StateTexts[1] = state.title;
    m_bGridShown = state.gridShown ? 1 : 0;
    double x = 1, y = 1;
    // GetScreenScale has to run before x is tested, since it fills x. At a scale of 0.8 the grid
    // is shown even if the saved state had it hidden, while m_bGridShown keeps the restored value.
    const bool small = ui::Services().GetScreenScale(x, y) && x < 1;
    if (m_pGrid && m_pGrid->GetSafeHwnd() && IsGridActive())
        m_pGrid->ShowWindow(m_bGridShown || small ? SW_SHOW : SW_HIDE);
    if (m_pGrid) {
        m_pGrid->ShowHorzLines(TRUE);
        m_pGrid->ShowVertLines(TRUE);
    }
    // The restored words carry the grid-lines flag too, so the line colour
    // follows the restored state rather than the one before.
    m_bGridLines = state.gridLines ? 1 : 0;
    m_bHighlight = state.highlight ? 1 : 0;
    ApplyColours();
    // The base class gets the same bytes, whether or not they could be unpacked here.
    CMDIChildView::RestoreWindowState(blob, length);
}
