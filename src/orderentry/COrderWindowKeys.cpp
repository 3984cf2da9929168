// The order window's keyboard: the fields' key reports (what each entry state
// lets through, main Enter as Tab, the Tab targets and the refill of an
// emptied field, the price and quantity steps) and the keys that reach the
// window itself while an order waits for the confirm key.
#include <cstdio>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/CtrlNotify.h"
#include "common/OrderFlags.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/COrderWindowParts.h"
#include "orderentry/OrderEntryTexts.h"
#include "platform/display/Keys.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"

using orderentry::StringText;
using orderentry::Text;
using namespace orderwindow;

namespace {

constexpr UINT kMainEnterFlags = 28;     // scan code of Enter
constexpr UINT kKeypadEnterFlags = 284;  // the same with the extended bit
constexpr int64_t kUnits = 10000000;
constexpr int64_t kLargestPrice = 2147483647;  // 214.7483647 in host units

bool IsEditingKey(UINT code) {
    return code == VK_BACK || code == VK_UP || code == VK_DOWN || code == VK_DELETE ||
           (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) ||
           code == VK_DECIMAL || code == VK_OEM_PERIOD;
}

}  // namespace

BOOL COrderWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    CTRL_NOTIFY n = *reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    const int field = static_cast<int>(wParam);
    UINT code = n.hdr.code;
    UINT flags = HIWORD(static_cast<UINT>(n.value));
    // 1. The price fields losing the focus keep the rupee text.
    if (code == 8 && (field == FLD_PRICE_INT || field == FLD_PRICE_DEC)) {
        m_PriceText = FieldText(FLD_PRICE_INT);
        return TRUE;
    }
    // 2. Gaining the focus.
    if (code == 7) {
        if (field == FLD_PARTICIPANT) FillParticipantFromAccount();
        else if (field == FLD_PRICE_DEC || field == FLD_TRIGGER_DEC) LimitPriceDecimals();
        return TRUE;
    }
    // 3. The first key after an error removes the message.
    if (GetLabel(2) && (GetLabel(2)->GetStyle() & WS_VISIBLE) && !LabelText(2).empty()) {
        SetLabelText(2, "");
        ShowLabel(2, false);
        UpdateStatusLine();
    }
    // 4. A double click is keypad Enter; main Enter is Tab.
    if (code == 257) {
        code = VK_RETURN;
        flags = kKeypadEnterFlags;
    } else if (code == VK_RETURN && flags == kMainEnterFlags) {
        code = VK_TAB;
    }
    // 6. The state gate.
    switch (m_EntryState) {
        case kValidating:
        case kSending: return TRUE;
        case kWaitingConfirm:
            if (code == VK_CONTROL && (flags & kExtendedKeyFlag)) {
                SendConfirmed(false);
                return TRUE;
            }
            // The view may hand its focus to a disabled field: Tab arrives here too.
            if (code == VK_TAB && m_pRequest && m_pRequest->requestKind != 4) LeaveConfirmation();
            if (code != VK_ESCAPE) return TRUE;
            break;
        case kParked:
            if (code != VK_ESCAPE) return TRUE;
            break;
        case kComplete:
            if (code == VK_ESCAPE) m_EntryState = kEntering;
            [[fallthrough]];
        default:
            if (IsEditingKey(code) && m_pRequest) SetState(kEditing);
            break;
    }
    if (code == VK_CONTROL) return TRUE;
    // 7. A field beyond the row goes straight to the base.
    if (field >= FLD_COUNT) return CMDIChildView::OnNotify(wParam, lParam, result);
    // 10. The key map.
    switch (code) {
        case VK_UP:
        case VK_DOWN: {
            const int direction = code == VK_UP ? 1 : -1;
            if (field == FLD_PRICE_DEC || field == FLD_PRICE_INT) {
                if (field == FLD_PRICE_DEC && m_MarketPrice) return TRUE;
                StepPrice(field, direction);
                return TRUE;
            }
            if (field == FLD_QUANTITY) {
                StepQuantity(direction);
                return TRUE;
            }
            break;
        }
        case VK_DECIMAL:
            if (field == FLD_PRICE_INT) {
                FocusField(FLD_PRICE_DEC);
                return TRUE;
            }
            break;
        case VK_TAB: {
            RefillEmptyField(field);
            const bool back = ::GetKeyState(VK_SHIFT) < 0;
            FocusNextCtrl(field);
            const int target = TabTarget(field, back);
            if (target >= 0) FocusField(target);
            else if (CWnd* focus = CWnd::GetFocus())
                if (CGEdit* e = dynamic_cast<CGEdit*>(focus)) e->SetSel(0, -1);
            return TRUE;
        }
        case VK_RETURN:
            OnDefaultAction();
            return TRUE;
        default:
            if (field == FLD_PRICE_DEC && m_MarketPrice && code != VK_DIVIDE && code != VK_ESCAPE && code != VK_PRIOR) {
                SetFieldText(FLD_PRICE_DEC, StringText(61667));
                return TRUE;
            }
            break;
    }
    // 11. The rest: Esc, letters and digits, clicks.
    CTRL_NOTIFY copy = n;
    copy.hdr.code = code;
    return CMDIChildView::OnNotify(wParam, reinterpret_cast<LPARAM>(&copy), result);
}

// The window's own overrides of the Tab order (-1: the default target stays).
int COrderWindow::TabTarget(int from, bool back) const {
    if (back) return -1;
    const bool market = FieldText(FLD_PRICE_DEC) == StringText(61667);
    auto usable = [this](int f) { return FieldShown(f) && FieldEnabled(f) ? f : -1; };
    switch (from) {
        case FLD_QUANTITY:
            if (FieldShown(FLD_PRICE_MODE)) return usable(FLD_PRICE_MODE);
            return OrderPriceFocus() == 0 && !market ? usable(FLD_PRICE_INT) : -1;
        case FLD_PRICE_MODE: return OrderPriceFocus() == 0 && !market ? usable(FLD_PRICE_INT) : -1;
        case FLD_PRICE_INT: return usable(FLD_PRICE_DEC);
        case FLD_PRICE_DEC: return usable(FLD_VALIDITY);
        case FLD_VALIDITY: return OrderPriceFocus() == 0 ? usable(FLD_TRIGGER_INT) : -1;
        default: return -1;
    }
}

void COrderWindow::RefillEmptyField(int field) {
    if (!FieldText(field).empty()) return;
    if (field == FLD_PRICE_INT) {
        SetFieldText(field, StringText(61651));
    } else if (field == FLD_PRICE_DEC || field == FLD_TRIGGER_DEC) {
        const std::string symbol = FieldText(FLD_SYMBOL);
        const int decimals = Link() && !orderentry::IsCaption(symbol, 61646) ? Link()->PriceDecimals(symbol) : 7;
        SetFieldText(field, std::string(static_cast<size_t>(decimals > 0 && decimals <= 7 ? decimals : 7), '0'));
    } else {
        ResetFieldToDefault(field);
    }
}

// Up and Down on the price: the rupee part by one, the paisa part by the
// market's tick; never below 0 nor above 214.7483647.
void COrderWindow::StepPrice(int field, int direction) {
    std::string decimals = FieldText(FLD_PRICE_DEC);
    if (decimals == StringText(61667)) return;
    const std::string whole = FieldText(FLD_PRICE_INT);
    const size_t places = decimals.empty() ? 7 : decimals.size();
    const int64_t price = orderentry::HostUnits(whole + "." + decimals);
    // The paisa part steps by the market's default tick.
    const int32_t tick = Session(1).m_SystemValues88[1];
    const int64_t step = field == FLD_PRICE_DEC ? (tick > 0 ? tick : 25000) : kUnits;
    int64_t next = price + direction * step;
    if (next < 0) return;
    if (next > kLargestPrice) return;
    char text[32];
    std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(next / kUnits));
    SetFieldText(FLD_PRICE_INT, text);
    std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(next % kUnits));
    SetFieldText(FLD_PRICE_DEC, std::string(text).substr(0, places));
    FocusField(field);
}

// Up and Down on the quantity of a CD contract: one regular lot.
void COrderWindow::StepQuantity(int direction) {
    const int64_t quantity = orderentry::Quantity(FieldText(FLD_QUANTITY));
    const int64_t lot = 1;
    const int64_t next = quantity + direction * lot;
    if (next <= 0 || next > 999999999) return;
    SetFieldText(FLD_QUANTITY, std::to_string(next));
    FocusField(FLD_QUANTITY);
}

// Tab out of a waiting order: the row as it was, editing again.
void COrderWindow::LeaveConfirmation() {
    for (int n = 0; n < 32; ++n) RestoreFieldEnabled(n);
    FocusField(IsAuctionBook() ? FLD_QUANTITY : FLD_BOOK_TYPE);
    SetState(kEditing);
    g_QuickCancelPending = 0;
}

void COrderWindow::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_ESCAPE) {
        OnEscape();
        return;
    }
    if (!m_pRequest || !m_pOrder) return CMDIChildView::OnKeyDown(key, repeat, flags);
    const bool extended = (flags & kExtendedKeyFlag) != 0;
    const int kind = m_pRequest->requestKind;
    if (m_EntryState == kWaitingConfirm) {
        if (key == VK_CONTROL && (extended || OrderConfirmation() == 0)) {
            SendConfirmed(kind != 4);
            return;
        }
        const bool tab = key == VK_TAB || (key == VK_RETURN && !extended);
        if (tab && kind != 4) LeaveConfirmation();
        return;
    }
    if (m_EntryState == kValidating || m_EntryState == kSending) return;
    if (kind == 4 && m_ReloadFlag == 1 && m_EntryState != kComplete && key == VK_RETURN && extended) {
        ConfirmCancellation();
        return;
    }
    CMDIChildView::OnKeyDown(key, repeat, flags);
}
