/*
 * Holds the steps the depth views share around a buy and a sell grid. Host bytes become header
 * fields once they are in this machine's order. A contract and a price level travel in an
 * OT_INIT_INFO, which is filled in stages before COTInitiator opens the order window with it.
 * Saved state goes from the grids into a TWO_SIDE_STATE, then to a blob, and comes back by the
 * same order of fields. TWO_SIDE_STATE holds references, so reading or unpacking into it writes
 * straight to the window's own members.
 */
#include "depth/DepthView.h"

#include <vector>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "depth/DepthRecords.h"
#include "depth/DepthWindow.h"
#include "common/FieldText.h"
#include "common/InquiryRecords.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"

namespace depth {

// The length needed is the start of the statuses plus 16 bytes: 122 in the derivatives market, 100
// in the cash market. statuses is set even when the answer is false, but token is then left as it
// was.
bool TakeStatusToken(uint8_t* m, size_t length, bool derivatives, size_t& statuses, int32_t& token) {
    statuses = derivatives ? 106 : 84;
    if (length < statuses + 16) return false;
    // The swap is done in the message itself, so a second call on the same bytes would turn the
    // token back into the host's order.
    Reverse(m + 40, derivatives ? 4 : 2);
    token = derivatives ? Le32(m + 40) : Le16(m + 40);
    return true;
}

// Writes the contract's fields and leaves the market data in h alone, so it can run before or
// after HeaderFromMboMessage.
void HeaderFromSecurity(DEPTH_HEADER_BLOCK& h, const ldb_security_info& security, int16_t bookType) {
    CopyText(h.instrument_name, security.instrument_name);
    CopyText(h.symbol, security.symbol);
    CopyText(h.series, security.series);
    CopyText(h.option_type, security.option_type);
    h.expiry = security.expiry_date;
    h.strike_price = security.strike_price;
    h.book_type = bookType;
}

// Takes no length, so the caller must already know that the message reaches past offset 96 and
// past the eight bytes of each total that tail points at. The fields must have been swapped
// beforehand, as nothing is swapped here.
void HeaderFromMboMessage(DEPTH_HEADER_BLOCK& h, const uint8_t* m, bool referencePrice, const MBO_TAIL& tail) {
    h.total_traded_qty = Le32(m + 48);
    h.last_trade_price = Le32(m + 52);
    h.net_change_indicator = static_cast<char>(m[56]);
    // Offset 58 has two meanings. With referencePrice it is a price, and the percentage is worked
    // out from it and the last trade price at 52; otherwise the value is copied as it came.
    h.percent_change = referencePrice ? PercentChangeFromReference(Le32(m + 58), Le32(m + 52)) : Le32(m + 58);
    h.average_price = Le32(m + 70);
    h.auction_number = Le16(m + 74);
    const char status = CUtility::TypeCodeToLetter(Le16(m + 76));
    // A blank letter is stored as the terminator, so a header shown as text has an empty status
    // and not a space.
    h.auction_status = status == ' ' ? '\0' : status;
    // Any value other than 1 gives 'S', a zero field included.
    h.initiator_side = Le16(m + 78) == 1 ? 'B' : 'S';
    h.initiator_price = Le32(m + 80);
    h.initiator_qty = Le32(m + 84);
    h.auction_price = Le32(m + 88);
    h.auction_qty = Le32(m + 92);
    h.total_buy_qty = LeDouble(m + tail.buyTotal);
    h.total_sell_qty = LeDouble(m + tail.sellTotal);
    h.high_price = Le32(m + tail.high);
    h.low_price = Le32(m + tail.low);
}

void SetFocusMode(const CMDIChildView& view, int mode) {
    if (CMDIChild* f = view.GetFrame()) f->SetFocusMode(static_cast<uint8_t>(mode));
}

// The active window wins; the registered ones are then tried by index and the first shown is
// taken. Without a session the loop does not run and the answer is null.
CWnd* ShownOrderWindow() {
    if (CWnd* w = CUtility::GetActiveWindowOfKind(kKindOrderWindow)) return w;
    CAppSession* s = GetAppSession();
    for (int i = 0; s && i < s->GetWindowCount(kKindOrderWindow); ++i)
        if (CWnd* w = s->GetRegisteredWindow(kKindOrderWindow, i); CUtility::IsWindowShown(w)) return w;
    return nullptr;
}

// The contract fields must be in info before the call, because the window is opened from here.
// Side, source and mode are written even when the early return leaves the order unopened. The
// quantity test compares text, so it matches a zero printed as a plain "0".
void OpenEntryOrder(OT_INIT_INFO& info, int side, int source, int mode, const std::string& price,
                    const std::string& quantity) {
    info.side = static_cast<int16_t>(side);
    info.requestKind = otrequest::kEntry;
    info.source = static_cast<int16_t>(source);
    info.modeValue = mode;
    if (price.empty() || quantity == "0") return;
    Put(info.price, price);
    Put(info.quantity, quantity);
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
}

// GetInstrumentInfo answers 0 on success. An id of 200 is still cash and 201 is a derivative; an
// instrument the store does not know counts as cash.
bool IsDerivative(const std::string& instrumentName) {
    ldb_instrument_info instrument{};
    CKorvexDB* db = Db();
    return db && db->GetInstrumentInfo(instrumentName.c_str(), &instrument) == 0 && instrument.instrument_id > 200;
}

// Fills the fields of one market and leaves the other's as they were, so info should start
// cleared. PutContract, by contrast, writes both sets and no market.
void PutSelectedContract(OT_INIT_INFO& info, const INQ_CRITERIA_LEG& contract) {
    using localdb::FieldText;
    Put(info.bookType, FieldText(contract.book_type));
    Put(info.instrument, FieldText(contract.instrument_name));
    Put(info.symbol, FieldText(contract.symbol));
    if (IsDerivative(FieldText(contract.instrument_name))) {
        Put(info.expiry, FieldText(contract.expiry_date));
        Put(info.strike, FieldText(contract.strike_price));
        Put(info.optionType, FieldText(contract.option_type));
        info.market = 1;
    } else {
        Put(info.series, FieldText(contract.series));
        info.market = 0;
    }
}

// Put clears a field before copying, so an empty text wipes an earlier value. One of the two is
// enough for a 1: a price of "101.50" with no quantity still counts as a selection.
int PutSelectedOrder(OT_INIT_INFO& info, const std::string& price, const std::string& quantity) {
    Put(info.price, price);
    Put(info.quantity, quantity);
    return price.empty() && quantity.empty() ? 0 : 1;
}

// The sum is 64 bits wide because two rows of 2,000,000,000 already pass the range of an int32_t.
// lastRow is included; -1 gives 0.
int64_t ColumnSum(const CGridCtrl& grid, int col, int lastRow) {
    int64_t sum = 0;
    for (int r = 0; r <= lastRow; ++r) {
        // Reset for each row, so a cell that yields no number does not add the previous row's
        // quantity again.
        int32_t q = 0;
        grid.GetCellInt(r, col, q);
        sum += q;
    }
    return sum;
}

// Escape is left wholly to the view's OnEscape: neither the focus mode nor the selection is
// touched here.
void OnViewKey(CMDIChildView& view, UINT code, CGridCtrl* buy, CGridCtrl* sell) {
    switch (code) {
        case VK_ESCAPE: view.OnEscape(); break;
        case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: break;
        default:
            SetFocusMode(view, 2);
            if (buy && sell) {
                buy->SelectRow(-1);
                sell->SelectRow(-1);
            }
            break;
    }
}

namespace {
// The byte size of the four int32_t flags; it must change together with the fixed arrays in the
// pack and unpack functions below.
constexpr size_t kTwoSideFixed = 16;
}

// s is const, yet its members are references, so the assignments reach the window. Both grids must
// exist for the layouts and side flags to be read; grid lines and highlighting are stored
// regardless.
void ReadTwoSideState(CGridCtrl* buy, CGridCtrl* sell, SideFlag flag, int32_t gridLines, int32_t highlight,
                      const TWO_SIDE_STATE& s) {
    auto shown = [flag](CGridCtrl& g) {
        return flag == SideFlag::kTitleBarShown ? TitleBarShown(g) : (g.GetStyle() & WS_VISIBLE) != 0;
    };
    if (buy && sell) {
        buy->GetColumnLayout(s.buyLayout);
        sell->GetColumnLayout(s.sellLayout);
        s.buyFlag = shown(*buy) ? 1 : 0;
        s.sellFlag = shown(*sell) ? 1 : 0;
    }
    s.gridLines = gridLines;
    s.highlight = highlight;
}

// The order of the flags and texts is the saved format, and UnpackTwoSideState relies on it. The
// blob comes from new[] and passes to the caller; when the result is 0, the pointer was not set.
uint16_t PackTwoSideState(const TWO_SIDE_STATE& s, uint8_t** blob) {
    const int32_t fixed[4] = {s.buyFlag, s.sellFlag, s.gridLines, s.highlight};
    return PackWindowState(fixed, kTwoSideFixed, {s.buyLayout, s.sellLayout, s.title}, blob);
}

int UnpackTwoSideState(const uint8_t* blob, size_t length, const TWO_SIDE_STATE& s) {
    int32_t fixed[4];
    std::vector<std::string> texts;
    if (!UnpackWindowState(blob, length, fixed, kTwoSideFixed, 3, texts)) return -1;
    s.buyFlag = fixed[0];
    s.sellFlag = fixed[1];
    s.gridLines = fixed[2];
    s.highlight = fixed[3];
    // Each text is tested by count, so a state with a single text restores the buy layout and
    // keeps the present sell layout and title.
    if (texts.size() > 0) s.buyLayout = texts[0];
    if (texts.size() > 1) s.sellLayout = texts[1];
    if (texts.size() > 2) s.title = texts[2];
    return static_cast<int>(texts.size());
}

}  // namespace depth
