// The spread market-by-price window: grid notifications, the spread order
// from a level, the context menu, the report and the tooltips.
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/CtrlNotify.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/controls/ControlTypes.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/FrameWnd.h"
#include "printing/CPrintView.h"
#include "spread/CSpdMBPDetails.h"
#include "spread/SpreadLegKey.h"
#include "spread/SpreadTexts.h"
#include "spread/SpreadWindows.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"

using spread::PutText;
using localdb::FieldText;

namespace {

constexpr int kRequestSpreadOrder = 7;
constexpr int kSourceSpreadDepth = 4;
constexpr int kPrintFont = 7;

// Right-aligned in n characters; a longer text stays whole.
std::string PadTo(const std::string& text, size_t n) {
    // The size test comes first because n - text.size() is unsigned and would wrap for a longer
    // text. "125" with n 9 gets six spaces in front.
    return text.size() >= n ? text : std::string(n - text.size(), ' ') + text;
}

std::string LeftTrimmed(std::string t) {
    // For a text of spaces only the search gives npos, and the erase then removes everything.
    // OpenSpreadOrder relies on this to see a blank price cell as empty.
    t.erase(0, t.find_first_not_of(' '));
    return t;
}

void SetFrameFocusMode(CSpdMBPDetails* w, uint8_t mode) {
    if (CMDIChild* f = w->GetFrame()) f->SetFocusMode(mode);
}

}  // namespace

BOOL CSpdMBPDetails::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr) return CMDIChildView::OnNotify(wParam, lParam, result);
    // Tooltip requests must be picked out first: their code is also above 0x10000 and the test
    // further down would hand them to the base class.
    if (hdr->code == TTN_NEEDTEXTA) {
        auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
        // Only with this flag is idFrom a window handle; otherwise it is a plain id that FindLabel
        // could not match.
        if (!(tip->uFlags & TTF_IDISHWND)) return CMDIChildView::OnNotify(wParam, lParam, result);
        const char* text = TooltipText(FindLabel(reinterpret_cast<HWND>(hdr->idFrom)));
        // The text is copied into the buffer of the notification itself, cut to its size. A window
        // that is no known label gives an empty tooltip.
        std::snprintf(tip->szText, sizeof tip->szText, "%s", text ? text : "");
        tip->lpszText = tip->szText;
        if (result) *result = 1;
        return TRUE;
    }
    if (hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    const UINT id = static_cast<UINT>(wParam);
    if (id == kIdBuyGrid || id == kIdSellGrid) {
        const int r = OnGridNotify(id, n);
        if (result) *result = r;
        return TRUE;
    }
    // What is left comes from controls other than the two grids: Escape is handled, and anything
    // else clears the selection in both grids.
    if (n->hdr.code == VK_ESCAPE) {
        OnEscape();
    } else {
        SetFrameFocusMode(this, 2);
        if (m_pBuy) m_pBuy->SelectRow(-1);
        if (m_pSell) m_pSell->SelectRow(-1);
    }
    if (result) *result = 1;
    return TRUE;
}

int CSpdMBPDetails::OnGridNotify(UINT id, const CTRL_NOTIFY* n) {
    // Both grids are needed, because each action on one also changes the selection of the other.
    if (!m_pBuy || !m_pSell) return 1;
    const UINT code = n->hdr.code;
    const bool buyGrid = id == kIdBuyGrid;
    CGridCtrl& clicked = buyGrid ? *m_pBuy : *m_pSell;
    CGridCtrl& other = buyGrid ? *m_pSell : *m_pBuy;
    if (code == CGridCtrl::kCodeLDown || code == CGridCtrl::kCodeLDbl) {
        SetFocusFlag(0);
        SetFrameFocusMode(this, 2);
        // Only one grid may show a selection, so the other is cleared before the clicked row is
        // selected.
        other.SelectRow(-1);
        clicked.SetFocus();
        clicked.SelectRow(n->value);
        // Tells OpenSpreadOrder to use the selected row, so the selection above has to be made
        // first. Side 2 makes it read the buy grid and side 1 the sell grid.
        m_nClickFlag = 1;
        if (buyGrid)
            OpenSpreadOrder(2, 3);
        else
            OpenSpreadOrder(1, 2);
        return 0;
    }
    if (code == CGridCtrl::kCodeRDown) {
        ShowContextMenu();
        SetFrameFocusMode(this, 2);
        // The menu runs its own message loop, during which other messages are handled. The grids
        // are therefore tested and looked up again instead of using the references taken before
        // the menu opened.
        if (!m_pBuy || !m_pSell) return 1;
        CGridCtrl& focus = buyGrid ? *m_pBuy : *m_pSell;
        (buyGrid ? *m_pSell : *m_pBuy).SelectRow(-1);
        focus.SetFocus();
        return 1;
    }
    if (code == CGridCtrl::kCodeKeyDown) {
        const int key = static_cast<int>(n->y);
        if (key == VK_ESCAPE) OnEscape();
        // Up and Down answer 0, unlike the other keys, which answer 1.
        if (key == VK_UP || key == VK_DOWN) return 0;
    }
    return 1;
}

// Takes only the two side values from info and writes nothing back to it. The order opens from
// here directly and, unless a click is pending, uses the first row of the grid for that side.
int CSpdMBPDetails::GetSelection(OT_INIT_INFO* info) {
    if (!info) return 1;
    OpenSpreadOrder(info->side, info->multiLegSide);
    return 1;
}

// Fills a request from the two legs of m_Combination and from one grid row, then hands it to the
// order window opener. The row is the selected one after a click and otherwise row 0. The click
// flag is used up here, so the next call without a click starts from row 0 again.
void CSpdMBPDetails::OpenSpreadOrder(int side, int sideValue) {
    OT_INIT_INFO request{};
    request.side = static_cast<int16_t>(side);
    request.requestKind = kRequestSpreadOrder;
    request.source = kSourceSpreadDepth;
    request.market = 1;
    request.multiLegSide = sideValue;
    const INQ_CRITERIA_LEG& a = m_Combination.legs[0];
    const INQ_CRITERIA_LEG& b = m_Combination.legs[1];
    PutText(request.bookType, FieldText(a.book_type));
    PutText(request.instrument, FieldText(a.instrument_name));
    PutText(request.symbol, FieldText(a.symbol));
    PutText(request.expiry, FieldText(a.expiry_date));
    PutText(request.instrument2, FieldText(b.instrument_name));
    PutText(request.symbol2, FieldText(b.symbol));
    PutText(request.expiry2, FieldText(b.expiry_date));

    // Leg 1's instrument code decides whether the quantity is cumulative; an
    // instrument missing from the database takes the row's quantity alone.
    int instrumentCode = 0;
    CAppSession* s = GetAppSession();
    // Without a session, a database or a matching record the code stays 0, which selects the
    // single-row quantity below.
    if (s && s->m_pDatabase) {
        ldb_instrument_info instrument{};
        if (s->m_pDatabase->GetInstrumentInfo(FieldText(a.instrument_name).c_str(), &instrument) == 0)
            instrumentCode = instrument.instrument_id;
    }
    const bool fromBuy = side == 2;
    CGridCtrl* grid = fromBuy ? m_pBuy.get() : m_pSell.get();
    if (!grid) return;
    int row = 0;
    if (m_nClickFlag) {
        row = grid->GetSelectedRow();
        if (row < 0) return;
    }
    // The two grids mirror each other: the price is in column 2 of the buy grid and column 0 of
    // the sell grid, while column 1 holds the quantity in both.
    const std::string price = LeftTrimmed(grid->GetCellText(row, fromBuy ? 2 : 0));
    long quantity = 0;
    // Above code 200 the quantity is the sum from the first row down to the chosen one. With 50,
    // 75 and 100 in rows 0 to 2 and row 2 chosen, code 201 gives 225 and code 200 gives 100.
    if (instrumentCode > 200) {
        for (int r = 0; r <= row; ++r) quantity += std::atol(grid->GetCellText(r, 1).c_str());
    } else {
        quantity = std::atol(grid->GetCellText(row, 1).c_str());
    }
    // An empty or non-numeric cell reads as 0, and the order is then offered with quantity 1.
    if (quantity == 0) quantity = 1;
    if (m_nClickFlag) {
        m_nClickFlag = 0;
        // Clicking a row without a price opens no order. Without a click an empty price is
        // allowed, and the placeholder text takes its place.
        if (price.empty()) return;
    }
    PutText(request.quantity, std::to_string(quantity));
    PutText(request.price, price.empty() ? spread::kTextPriceDiffPlaceholder : price);
    CMarketWatch::GetShared().offeredMultiLeg = 0;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&request);
}

void CSpdMBPDetails::OnRButtonDown(UINT, CPoint) {
    ShowContextMenu();
    if (m_pBuy) m_pBuy->SetFocus();
    Default();
}

void CSpdMBPDetails::ShowContextMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdConfig, "System Config&uration");
    CPrintView* pv = GetPrintView();
    // Print is greyed while a print is running, so a second one cannot be started from this menu.
    menu.AppendMenu(MF_STRING | (pv && pv->IsPrinting() ? MF_GRAYED : 0u), kCmdPrint, "&Print");
    // GetCursorPos gives screen coordinates, which is what TrackPopupMenu expects. The choice
    // arrives in OnCommand.
    POINT p{};
    ::GetCursorPos(&p);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, this);
}

BOOL CSpdMBPDetails::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // lParam is 0 for a menu command, while a control puts its window handle there. The test keeps
    // a control with the same id from starting a print or the configuration.
    if (lParam == 0 && id == kCmdPrint) {
        PrintReport();
        return TRUE;
    }
    if (lParam == 0 && id == kCmdConfig) {
        spread::RunColourConfig(kKindSpdMBPDetails, this);
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

// Entries 0 and 1 are the title and the closing line; the legs, the column heading, the paired
// rows and the totals follow.
std::vector<std::string> CSpdMBPDetails::PrintLines() {
    std::vector<std::string> lines = {"Spread Market By Price", "End of Report"};
    std::string legs;
    // Relies on the label numbers running without a gap from kLeg1Market to kLeg2Option in print
    // order. The market of leg 2 is not in that place, so it is added after the last label as the
    // final column.
    for (int n = kLeg1Market; n <= kLeg2Option; ++n) {
        legs += PadTo(LabelText(n), 9) + "  ";
        if (n == kLeg2Option) legs += PadTo(LabelText(kLeg2Market), 9) + "  ";
    }
    lines.push_back(legs);
    lines.push_back(std::string("                       BUY   ") + "\t\t                                      SELL  " +
                    "      TIME:" + LabelText(kTime));
    std::vector<std::string> buy, sell;
    if (m_pBuy) m_pBuy->GetRangeText(buy, -2, -2, -2, -2, FALSE, TRUE, "\t\t");
    if (m_pSell) m_pSell->GetRangeText(sell, -2, -2, -2, -2, FALSE, TRUE, "\t\t");
    // Buy and sell rows share a line, and pairing ends with the shorter grid: five buy rows and
    // three sell rows give three lines.
    for (size_t i = 0; i < buy.size() && i < sell.size(); ++i) lines.push_back("\t" + buy[i] + "\t\t|\t" + sell[i]);
    // Gives exactly nine characters, cutting longer text and padding shorter text on the left, so
    // the totals keep their columns. PadTo alone would let a long value push the rest aside.
    auto cut = [&](int n) { return PadTo(LabelText(n).substr(0, 9), 9); };
    lines.push_back("\t\t" + cut(kTotalBuyCaption) + cut(kTotalBuy) + "\t\t\t|\t\t" + cut(kTotalSellCaption) +
                    cut(kTotalSell));
    return lines;
}

void CSpdMBPDetails::PrintReport() {
    CPrintView* pv = ListingPrintView(kPrintFont);
    if (!pv) return;
    // The lines must be set before the command, since SendMessage opens the preview at once.
    // Printing from this window always goes through the preview.
    pv->m_lines = PrintLines();
    pv->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
}

int CSpdMBPDetails::FindLabel(HWND hwnd) const {
    // Assumes that kLeg2Market is the highest label number; a label added after it would not be
    // found. Numbers without a label are skipped, and -1 means that the window is none of them.
    for (int n = 0; n <= kLeg2Market; ++n)
        if (CGStatic* l = GetLabel(n))
            if (l->GetSafeHwnd() == hwnd) return n;
    return -1;
}

// Labels without a text, and the -1 of FindLabel, give nullptr, which OnNotify turns into an empty
// tooltip.
const char* CSpdMBPDetails::TooltipText(int label) {
    switch (label) {
        case kLeg1Market: return "Market type";
        case kLeg1Instrument: return "Leg1 Instrument";
        case kLeg1Symbol: return "Leg1 Symbol";
        case kLeg1Expiry: return "Leg1 Expiry date";
        case kLeg1Strike: return "Leg1 strike price";
        case kLeg1Option: return "Leg1 option type";
        case kLeg2Instrument: return "Leg2 Instrument";
        case kLeg2Symbol: return "Leg2 Symbol";
        case kLeg2Expiry: return "Leg2 Expiry date";
        case kLeg2Strike: return "Leg2 strike price";
        case kLeg2Option: return "Leg2 option type";
        case kTime: return "Time when the data was received";
        case kTotalBuy: return "Total quantity for the best buys";
        case kTotalSell: return "Total quantity for the best sells";
        case kLeg2Market: return "Leg2 Market type";
        default: return nullptr;
    }
}
