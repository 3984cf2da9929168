// The order window's keyboard: the fields' key reports (what each entry state
// lets through, main Enter as Tab, the Tab targets and the refill of an
// emptied field, the price and quantity steps) and the keys that reach the
// window itself while an order waits for the confirm key.
#include <cstdio>
#include <cstring>

#include "app/TextIds.h"
#include "common/CMarketSession.h"
#include "common/CtrlNotify.h"
#include "common/OrderFlags.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/COrderWindowParts.h"
#include "orderentry/OrderEntryTexts.h"
#include "platform/display/Keys.h"
#include "runtime/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"

using orderentry::StringText;
using localdb::FieldText;
using namespace orderwindow;

namespace {

constexpr UINT kMainEnterFlags = 28;     // scan code of Enter
constexpr UINT kKeypadEnterFlags = 284;  // the same with the extended bit
constexpr UINT kPgUpFlags = 329;         // the grey PgUp (scan code 73, extended)
constexpr UINT kClickCode = 513;         // a field's or label's left-button press

bool IsEditingKey(UINT code) {
    return code == VK_BACK || code == VK_UP || code == VK_DOWN || code == VK_DELETE ||
           (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) ||
           code == VK_DECIMAL || code == VK_OEM_PERIOD;
}

}  // namespace

void COrderWindow::OnFieldKeyDown(UINT key, UINT flags) {
    // The states whose keypad Enter reaches BuildOrder (OnNotify's gate).
    const bool entering = m_EntryState == kEntering || m_EntryState == kEditing || m_EntryState == kErrorShown;
    if (key != VK_RETURN || flags != kKeypadEnterFlags || !entering) return;
    if (m_pRequest && m_pRequest->requestKind == otrequest::kEntry && OrderConfirmation() != 1) ExpectRequest();
}

BOOL COrderWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    CTRL_NOTIFY n = *reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    const int field = static_cast<int>(wParam);
    UINT code = n.hdr.code;
    UINT flags = HIWORD(static_cast<UINT>(n.value));
    // 1. The price fields losing the focus keep the rupee text.
    if (code == 8 && (field == FLD_PRICE_INT || field == FLD_PRICE_DEC)) {
        // Code 8 is also Backspace, which leaves the digits as the dealer cut them.
        if (field == FLD_PRICE_DEC && CWnd::GetFocus() != GetCtrl(FLD_PRICE_DEC)) PadPriceDecimals();
        OnPriceFieldLeft();
        m_PriceText = FieldText(FLD_PRICE_INT);
        return TRUE;
    }
    // 2. Gaining the focus.
    if (code == 7) {
        if (field == FLD_PARTICIPANT) FillParticipantFromAccount();
        else if (field == FLD_PRICE_DEC || field == FLD_TRIGGER_DEC || field == FLD_QUANTITY || field == FLD_PRICE_INT)
            LimitPriceDecimals();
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
    // 5. PgUp in a price field: the protected price, then as any other key.
    if (flags == kPgUpFlags && (field == FLD_PRICE_INT || field == FLD_PRICE_DEC)) {
        CWnd* focus = CWnd::GetFocus();
        if (focus && (focus == GetCtrl(FLD_PRICE_INT) || focus == GetCtrl(FLD_PRICE_DEC)))
            ShowProtectedPrice(focus == GetCtrl(FLD_PRICE_INT) ? FLD_PRICE_INT : FLD_PRICE_DEC);
    }
    // 6. The state gate. An auction order shown as a new entry (reply kind 4)
    // passes it but for one rule: a quick cancellation being sent takes Esc alone.
    if (m_ReplyKind == 4) {
        if (m_pRequest && m_pRequest->requestKind == otrequest::kQuickCancel && m_EntryState == kSending && code != VK_ESCAPE) return TRUE;
    } else {
        switch (m_EntryState) {
            case kValidating:
            case kSending: return TRUE;
            case kWaitingConfirm:
                if (code == VK_CONTROL) break;
                // The view may hand its focus to a disabled field: Tab arrives here too.
                if (code == VK_TAB && m_pRequest && m_pRequest->requestKind != otrequest::kOrderCancel) LeaveConfirmation();
                if (code != VK_ESCAPE) return TRUE;
                break;
            case kParked:
                if (code != VK_ESCAPE) return TRUE;
                break;
            case kComplete:
                // A completed order takes Esc alone: back to entering, then the window closes.
                if (code != VK_ESCAPE) return TRUE;
                m_EntryState = kEntering;
                break;
            default:
                if (IsEditingKey(code) && m_pRequest) SetState(kEditing);
                break;
        }
    }
    // Ctrl sends the order waiting for the confirm key when it is the right-hand one.
    if (code == VK_CONTROL) {
        if (m_EntryState == kWaitingConfirm && (flags & kExtendedKeyFlag)) SendConfirmed(false);
        return TRUE;
    }
    // 7. A field beyond the row goes straight to the base.
    if (field >= FLD_COUNT) return CMDIChildView::OnNotify(wParam, lParam, result);
    // 8. A quick cancellation offers the branch and user criteria by the
    // user type of the market it names.
    if (m_pRequest && m_pRequest->requestKind == otrequest::kQuickCancel) {
        const int market = QuickCancelMarketId();
        if (market >= 0) {
            const int16_t type = Session(market).m_UserType;
            if (type == 4 || type == 5) EnableField(FLD_USER, true);
            if (type == 4) EnableField(FLD_BRANCH, true);
        }
    }
    // 10. The key map.
    switch (code) {
        case VK_UP:
        case VK_DOWN: {
            const int direction = code == VK_UP ? 1 : -1;
            if (field == FLD_PRICE_DEC) {
                if (!m_MarketPrice) StepPrice(direction);
                return TRUE;
            }
            if (field == FLD_PRICE_INT) {
                StepRupee(direction);
                return TRUE;
            }
            if (field == FLD_QUANTITY) {
                StepQuantity(direction);
                return TRUE;
            }
            if (field == FLD_ACCOUNT) {
                if (code == VK_DOWN) OpenClientPickList();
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
        case VK_BACK:
            // The field has already deleted its character.
            if (AuctionJump() && (field == FLD_BOOK_TYPE || field == FLD_AUCTION_NO))
                FocusField(field == FLD_BOOK_TYPE ? FLD_AUCTION_NO : FLD_BOOK_TYPE);
            break;
        case VK_TAB: {
            RefillEmptyField(field);
            if (AuctionJump() && (field == FLD_BOOK_TYPE || field == FLD_AUCTION_NO)) {
                FocusField(field == FLD_BOOK_TYPE ? FLD_AUCTION_NO : FLD_BOOK_TYPE);
                return TRUE;
            }
            const bool back = ::GetKeyState(VK_SHIFT) < 0;
            const bool quickCancel = m_pRequest && m_pRequest->requestKind == otrequest::kQuickCancel;
            if (!quickCancel && field == FLD_ACCOUNT) {
                // The account check: an account must be typed before leaving it.
                if (FieldText(FLD_ACCOUNT) == StringText(kTextAccount)) {
                    ShowError(StringText(kTextAccountNoMustBeEntered), back ? 11 : 19);
                    return TRUE;
                }
                FocusNextCtrl(field);
                CheckClientAccount(0, 0);
                return TRUE;
            }
            FocusNextCtrl(field);
            const int target = quickCancel ? QuickCancelTabTarget(field, back) : TabTarget(field, back);
            if (target >= 0) FocusField(target);
            else if (CWnd* focus = CWnd::GetFocus())
                if (CGEdit* e = dynamic_cast<CGEdit*>(focus)) e->SetSel(0, -1);
            return TRUE;
        }
        case VK_RETURN:
            OnDefaultAction();
            return TRUE;
        case kClickCode:
            // A click keeps the focus where it is, the whole text selected;
            // while the row validates, waits or sends it does nothing.
            if (m_EntryState == kValidating || m_EntryState == kWaitingConfirm || m_EntryState == kSending) return TRUE;
            if (CGEdit* e = dynamic_cast<CGEdit*>(CWnd::GetFocus()); e && ::GetParent(e->GetSafeHwnd()) == m_hWnd) {
                e->SetSel(0, -1);
                e->SetFocus();
            }
            break;
        default:
            if (field == FLD_PRICE_DEC && m_MarketPrice && code != VK_DIVIDE && code != VK_ESCAPE && code != VK_PRIOR) {
                SetFieldText(FLD_PRICE_DEC, StringText(kTextMarket));
                return TRUE;
            }
            break;
    }
    // 11. The rest: Esc, letters and digits, clicks.
    CTRL_NOTIFY copy = n;
    copy.hdr.code = code;
    return CMDIChildView::OnNotify(wParam, reinterpret_cast<LPARAM>(&copy), result);
}

// The window's own overrides of the Tab order for entry, modification and
// cancellation (-1: the next usable field in number order stays the target).
// A target that a layout disabled is not taken: the default one stays.
int COrderWindow::TabTarget(int from, bool back) const {
    const bool market = FieldText(FLD_PRICE_DEC) == StringText(kTextMarket);
    const bool auction = FieldText(FLD_BOOK_TYPE) == StringText(kTextAuctionAbbr);
    const bool pro = FieldText(FLD_PRO_CLI) == StringText(kTextProCliPro);
    auto usable = [this](int f) { return FieldShown(f) && FieldEnabled(f) ? f : -1; };
    auto enabledOr = [this, &usable](int f, int other) { return FieldEnabled(f) ? usable(f) : usable(other); };
    if (back) {
        switch (from) {
            case FLD_PRICE_DEC:
                if (FieldShown(FLD_PRICE_INT)) return usable(FLD_PRICE_INT);
                [[fallthrough]];
            case FLD_PRICE_INT:
                return FieldShown(FLD_PRICE_MODE) ? usable(FLD_PRICE_MODE) : usable(FLD_QUANTITY);
            case FLD_VALIDITY: return usable(FLD_PRICE_DEC);
            case FLD_TRIGGER_DEC: return usable(FLD_TRIGGER_INT);
            case FLD_TRIGGER_INT: return usable(FLD_VALIDITY);
            case FLD_MF_AON: return usable(FLD_TRIGGER_DEC);
            case FLD_BOOK_TYPE:
                if (FieldEnabled(FLD_BUY_SELL)) return usable(FLD_BUY_SELL);
                [[fallthrough]];
            case FLD_BUY_SELL:
                if (FieldShown(FLD_REMARKS)) return usable(FLD_REMARKS);
                return pro ? usable(FLD_PRO_CLI) : usable(FLD_PARTICIPANT);
            case FLD_MARKET: return usable(FLD_ORDER_NO);
            case FLD_ORDER_NO: return enabledOr(FLD_MARKET, FLD_ORDER_NO);
            default: return -1;
        }
    }
    switch (from) {
        case FLD_QUANTITY:
            if (FieldShown(FLD_PRICE_MODE)) return usable(FLD_PRICE_MODE);
            return OrderPriceFocus() == 0 && !market ? usable(FLD_PRICE_INT) : -1;
        case FLD_PRICE_MODE: return OrderPriceFocus() == 0 && !market ? usable(FLD_PRICE_INT) : -1;
        case FLD_PRICE_INT: return usable(FLD_PRICE_DEC);
        case FLD_PRICE_DEC: return usable(FLD_VALIDITY);
        case FLD_VALIDITY: return OrderPriceFocus() == 0 ? usable(FLD_TRIGGER_INT) : -1;
        case FLD_TRIGGER_INT: return usable(FLD_TRIGGER_DEC);
        case FLD_TRIGGER_DEC: return usable(FLD_MF_AON);
        case FLD_REMARKS: return enabledOr(FLD_BUY_SELL, FLD_BOOK_TYPE);
        case FLD_ORDER_NO: return enabledOr(FLD_MARKET, FLD_ORDER_NO);
        case FLD_PRO_CLI:
            if (!auction) return -1;
            return pro ? enabledOr(FLD_ORDER_CLASS, FLD_QUANTITY) : usable(FLD_ACCOUNT);
        case FLD_PARTICIPANT: return auction ? enabledOr(FLD_ORDER_CLASS, FLD_QUANTITY) : -1;
        default: return -1;
    }
}

// The Tab order of a quick cancellation's row.
int COrderWindow::QuickCancelTabTarget(int from, bool back) const {
    auto usable = [this](int f) { return FieldShown(f) && FieldEnabled(f) ? f : -1; };
    auto first = [this, &usable](std::initializer_list<int> fields) {
        for (int f : fields)
            if (FieldEnabled(f)) return usable(f);
        return -1;
    };
    const bool auction = FieldText(FLD_BOOK_TYPE) == StringText(kTextAuctionAbbr);
    if (back) {
        switch (from) {
            case FLD_INSTRUMENT: return first({FLD_ACCOUNT, FLD_PRO_CLI});
            case FLD_MARKET: return usable(FLD_BUY_SELL);
            case FLD_BUY_SELL:
                if (auction) return usable(FLD_SYMBOL);
                return first({FLD_OPTION_TYPE, FLD_STRIKE, FLD_EXPIRY, FLD_SERIES, FLD_SYMBOL});
            case FLD_BOOK_TYPE: return first({FLD_MARKET, FLD_BUY_SELL});
            case FLD_PRO_CLI: return first({FLD_USER, FLD_BRANCH, FLD_BOOK_TYPE});
            case FLD_USER: return first({FLD_BRANCH, FLD_BOOK_TYPE});
            case FLD_BRANCH: return usable(FLD_BOOK_TYPE);
            default: return -1;
        }
    }
    switch (from) {
        case FLD_BOOK_TYPE: return first({FLD_BRANCH, FLD_USER, FLD_PRO_CLI});
        case FLD_USER: return usable(FLD_PRO_CLI);
        case FLD_PRO_CLI: return first({FLD_ACCOUNT, FLD_INSTRUMENT, FLD_SYMBOL});
        case FLD_ACCOUNT: return first({FLD_INSTRUMENT, FLD_SYMBOL});
        case FLD_MARKET: return usable(FLD_BOOK_TYPE);
        case FLD_SERIES:
        case FLD_OPTION_TYPE: return usable(FLD_BUY_SELL);
        case FLD_EXPIRY: return FieldEnabled(FLD_STRIKE) ? -1 : usable(FLD_BUY_SELL);
        case FLD_BUY_SELL: return first({FLD_MARKET, FLD_BOOK_TYPE, FLD_PRO_CLI});
        case FLD_SYMBOL: return auction ? usable(FLD_BUY_SELL) : -1;
        default: return -1;
    }
}

// Book type "AU" of a new entry: Tab and Backspace go between the book type
// and the auction number.
bool COrderWindow::AuctionJump() const {
    return FieldText(FLD_BOOK_TYPE) == StringText(kTextAuctionAbbr) && m_SentFlag == 0 && m_ReplyKind != 4 &&
           !(m_pRequest && m_pRequest->requestKind == otrequest::kQuickCancel);
}

std::function<std::unique_ptr<IClientDetails>()>& ClientDetailsMaker() {
    static std::function<std::unique_ptr<IClientDetails>()> maker;
    return maker;
}

// Down on the account: the client pick list of the row's market, answering
// this window's kind.
void COrderWindow::OpenClientPickList() {
    auto& maker = ClientDetailsMaker();
    std::unique_ptr<IClientDetails> list = maker ? maker() : nullptr;
    if (!list) return;
    const bool noInstrument = orderentry::IsCaption(FieldText(FLD_INSTRUMENT), kTextInstr);
    list->SetFilter(noInstrument && Link() ? Link()->CurrentMarket() : 1);
    list->SetNotifyKind(kKindOrderWindow);
    list->DoModal();
}

LRESULT COrderWindow::OnClientPicked(WPARAM wParam, LPARAM lParam) {
    if (wParam != 1 && lParam != 0) {
        void* data = nullptr;
        if (CUtility::LockMessage(lParam, &data, 1) && data) {
            ldb_client_info picked{};
            std::memcpy(&picked, data, sizeof picked);
            const std::string account = localdb::FieldText(picked.account_number);
            const std::string participant = localdb::FieldText(picked.participant_id);
            if (!account.empty()) {
                SetFieldText(FLD_ACCOUNT, account);
                m_AccountText = account;
            }
            if (!participant.empty()) {
                SetFieldText(FLD_PARTICIPANT, participant);
                m_ParticipantText = participant;
            }
        }
        CUtility::FreeMessage(lParam, 1);
    }
    FocusField(FLD_ACCOUNT);
    return 1;
}

void COrderWindow::RefillEmptyField(int field) {
    if (!FieldText(field).empty()) return;
    if (field == FLD_PRICE_INT) {
        SetFieldText(field, StringText(kTextNoPrice));
    } else if (field == FLD_PRICE_DEC || field == FLD_TRIGGER_DEC) {
        const std::string symbol = FieldText(FLD_SYMBOL);
        const int decimals =
            Link() && !orderentry::IsCaption(symbol, kTextSymbolField) ? Link()->PriceDecimals(symbol) : 7;
        SetFieldText(field, std::string(static_cast<size_t>(decimals > 0 && decimals <= 7 ? decimals : 7), '0'));
    } else {
        ResetFieldToDefault(field);
    }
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
