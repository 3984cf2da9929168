// The trade window's requests, its keyboard (the fields' key reports and the
// keys that reach the view), the trade numbers the trade lists hand it, the
// client pick list's answer and the fields' default texts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/CtrlNotify.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/COrderWindow.h"
#include "app/TextIds.h"
#include "orderentry/TextIds.h"
#include "runtime/PooledMessage.h"
#include "runtime/TextIds.h"
#include "platform/display/Keys.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "trades/CTradeWindow.h"
#include "trades/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"

namespace {

// Both values are the high word of a key message. Scan code 28 is Enter in each case, and 284 is
// 28 + 256, where 256 is the extended-key bit that marks the keypad's Enter.
constexpr UINT kMainEnterFlags = 28;
constexpr UINT kKeypadEnterFlags = 284;
constexpr UINT kFocusCode = 7;
constexpr UINT kDoubleClickCode = 257;
constexpr UINT kClickCode = 513;
constexpr int16_t kSourceTradeInquiry = 16;
constexpr int16_t kSourceMarketWatch = 13;

std::string Text(unsigned id) { return platform::StringText(id); }

// GetKeyState sets the top bit of a signed 16-bit value while the key is down, so a negative
// result means pressed; the low toggle bit has no effect here.
bool KeyDown(int vk) { return ::GetKeyState(vk) < 0; }

}  // namespace

// ---- Requests --------------------------------------------------------------------------------

void CTradeWindow::StoreRequest(const OT_INIT_INFO* info) {
    // The old request is freed before the copy, so info must not point to m_pRequest itself. A
    // null info leaves a zeroed request rather than none.
    delete m_pRequest;
    m_pRequest = new OT_INIT_INFO{};
    if (info) *m_pRequest = *info;
}

// The low word of wParam selects the work: 1 and 2 bring a trade fetched for modification or
// cancellation, 0 brings a new request, and other values are ignored. Fetch posts the first two,
// so a trade is shown from here and not from the fetch itself.
LRESULT CTradeWindow::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    const int kind = LOWORD(wParam);
    const size_t length = message.length();
    if (kind == 1 || kind == 2) {
        // A fetched trade.
        if (message && length >= sizeof(ORDER_INFO)) {
            // From now on OnDefaultAction submits the trade instead of fetching it again.
            m_nDetailsShown = 1;
            // The record must be stored first, because the two show methods take no trade and read
            // m_pTradeRecord.
            StoreTradeRecord(message.data<const ORDER_INFO>());
            if (kind == 1) ShowModificationDetails();
            else ShowCancellationDetails();
        }
        return 1;
    }
    if (kind != 0) return 1;
    // The right is checked for new requests only; a fetched trade belongs to a request that has
    // already passed.
    if (!UserRight()(kKindTradeWindow)) {
        if (CAppSession* s = GetAppSession()) s->g_WindowList.SetFreeFlag(kKindTradeWindow, 0, 1);
        return 0;
    }
    // A missing or short message is dropped before anything changes, so the earlier request and
    // its display stay as they were.
    if (!message || length < sizeof(OT_INIT_INFO)) return 1;
    m_strLastReply.clear();
    OT_INIT_INFO request;
    // A local copy is needed because the request kind may be replaced below before the request is
    // stored.
    std::memcpy(&request, message.data(), sizeof request);
    CMDIChild* frame = GetFrame();
    const bool visible = frame ? frame->IsWindowVisible() : IsWindowVisible();
    // A trade picked in the previous-trades inquiry keeps the window's kind.
    if (m_pRequest && visible && request.source == kSourceTradeInquiry &&
        (m_pRequest->requestKind == otrequest::kTradeModify || m_pRequest->requestKind == otrequest::kTradeCancel))
        request.requestKind = m_pRequest->requestKind;
    StoreRequest(&request);
    // A new request starts again at the number entry even if an earlier trade was on show; without
    // this, Enter would submit that earlier trade.
    m_nDetailsShown = 0;
    // A request of any other kind is stored but changes nothing on the screen.
    if (m_pRequest->requestKind == otrequest::kTradeModify) ShowModificationRequest();
    else if (m_pRequest->requestKind == otrequest::kTradeCancel) ShowCancellationRequest();
    return 1;
}

// Returns the window to its first step. The details are hidden, the market and trade number are
// opened, and a number carried by the request is filled in so that a fetch can read it from the
// field.
void CTradeWindow::ShowTradeNumberEntry() {
    for (int n = kBuyMarker; n < kFieldCount; ++n) ShowField(n, false);
    ShowField(kMarket, true);
    ShowField(kTradeNumber, true);
    EnableField(kMarket, true);
    EnableField(kTradeNumber, true);
    ShowLabel(6, false);
    char number[24];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(m_pRequest ? m_pRequest->tradeNumber : 0));
    // Number 0 stands for no number, so the field then shows its default text instead of \"0\".
    SetFieldText(kTradeNumber, m_pRequest && m_pRequest->tradeNumber != 0 ? number : Text(kTextTradeNumberField));
    const int kind = m_pRequest ? m_pRequest->requestKind : 0;
    if (kind == 1) SetLabelText(0, Text(kTextTradeModificationTitle));
    else if (kind == 2) SetLabelText(0, Text(kTextTradeCancellationTitle));
    for (int l = 0; l <= 2; ++l) ShowLabel(l, true);
    FillMarketList();
}

namespace {
// Puts up the number entry, settles which window has the focus, and only then fetches. The steps
// are shared by both kinds of request; modification only selects the fetch.
void StartRequest(CTradeWindow& w, bool modification) {
    w.ShowTradeNumberEntry();
    if (CMDIChild* frame = w.GetFrame()) frame->ShowFrame(SW_SHOW);
    if (CWnd* f = w.GetCtrl(CTradeWindow::kTradeNumber)) f->SetFocus();
    w.Invalidate(TRUE);
    // The focus first goes to the trade number and then back to a list the dealer may be picking
    // from. An open previous-trades inquiry comes first; the trade list is considered only without
    // one, and takes the focus only if it is visible and the request names a trade.
    if (CWnd* inquiry = CUtility::GetActiveWindowOfKind(kKindPreviousTradesInq)) {
        if (auto* view = dynamic_cast<CMDIChildView*>(inquiry))
            if (CMDIChild* f = view->GetFrame()) {
                f->SetFocusMode(2);
                f->SetFocus();
            }
    } else if (CAppSession* s = GetAppSession()) {
        CWnd* log = s->g_WindowList.GetWindow(kKindPrevTradesVListWnd, 0);
        // The cast gives null for a null pointer as well as for another type of window, so one
        // test of view covers both.
        auto* view = dynamic_cast<CMDIChildView*>(log);
        CMDIChild* lf = view ? view->GetFrame() : nullptr;
        const bool shown = view && view->m_hWnd && (lf ? lf->IsWindowVisible() : view->IsWindowVisible());
        if (shown && w.GetRequest() && w.GetRequest()->tradeNumber != 0) view->SetFocus();
    }
    // A request with the list flag is fetched without waiting for Enter. This has to follow
    // ShowTradeNumberEntry, because Fetch takes the number from the field and not from the
    // request.
    if (w.GetRequest() && w.GetRequest()->listFlag != 0) {
        if (modification) w.FetchModificationTrade();
        else w.FetchCancellationTrade();
    }
}
}  // namespace

void CTradeWindow::ShowModificationRequest() {
    // Set before StartRequest, so that a mode left by a fetch inside it can still be seen
    // afterwards.
    m_nMode = kWaiting;
    StartRequest(*this, true);
    // The status after the frame is shown (a fetch at once may have changed it).
    if (m_nMode == kWaiting && m_nDetailsShown == 0) UpdateStatus();
}

void CTradeWindow::ShowCancellationRequest() {
    // If the immediate fetch fails, FetchCancellationTrade leaves kErrorShown. The test after
    // StartRequest then skips the status update, which keeps the error in place.
    m_nMode = kWaiting;
    StartRequest(*this, false);
    if (m_nMode == kWaiting && m_nDetailsShown == 0) UpdateStatus();
}

// ---- Keys --------------------------------------------------------------------------------------

void CTradeWindow::LeaveConfirmation() {
    // The enable states saved by ValidateModification come back before the focus moves, since a
    // disabled field can't take it. Both callers exclude cancellations, which save no states and
    // have nothing to edit.
    for (int n = kBuyMarker; n < kFieldCount; ++n) RestoreControlEnable(n);
    FocusField(kQuantity);
    SetMode(kEditing);
}

// Handles key, focus and click reports from the fields. The numbered stages depend on their order:
// translation comes before the mode gate, and the gate before the field keys, so a blocked mode
// never reaches the field actions.
BOOL CTradeWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Common-control codes are negative numbers held in an unsigned field, such as -2 as
    // 0xFFFFFFFE, so they fall in this range. They go on unchanged, because only the smaller codes
    // carry the larger CTRL_NOTIFY record read below.
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    CTRL_NOTIFY n = *reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    const int field = static_cast<int>(wParam);
    UINT code = n.hdr.code;
    UINT flags = HIWORD(static_cast<UINT>(n.value));
    // Marks the report as handled, with a result of 0, so the view's own routing doesn't see it.
    auto stop = [result] {
        if (result) *result = 0;
        return TRUE;
    };
    // 1. A participant field gaining the focus looks its account up.
    if (code == kFocusCode) {
        // This costs little when the account is unchanged, because the lookup then returns at
        // once. A focus report also ends here, so it neither clears an error nor changes the mode.
        if (field == kBuyParticipant) LookupClientParticipant(kBuyAccount);
        else if (field == kSellParticipant) LookupClientParticipant(kSellAccount);
        return stop();
    }
    // 2. The first key after an error puts the status line back.
    if (LabelShown(5) && !LabelText(5).empty()) UpdateStatus();
    // 3. Main Enter moves on; a double click submits.
    if (code == VK_RETURN && flags == kMainEnterFlags) {
        // Only the local code changes. The rewritten report for the base class is built at the
        // end, after the field keys have been handled.
        code = VK_TAB;
    } else if (code == kDoubleClickCode) {
        code = VK_RETURN;
        flags = kKeypadEnterFlags;
    }
    // 4. The mode gate.
    switch (m_nMode) {
        // Reports are swallowed here, so a second Enter or Ctrl can't start another validation or
        // send while one is under way.
        case kValidating:
        case kSending: return stop();
        case kConfirming:
            // The key state is tested as well as the code, so an Escape that is held down counts
            // even when the report carries another code.
            if (code == VK_ESCAPE || KeyDown(VK_ESCAPE)) {
                OnEscape();
                return stop();
            }
            // Tab returns a modification to editing. A cancellation has no open fields to return
            // to, so its Tab falls to the next test and is swallowed.
            if ((code == VK_TAB || KeyDown(VK_TAB)) && m_pRequest && m_pRequest->requestKind != otrequest::kTradeCancel) {
                LeaveConfirmation();
                return stop();
            }
            // Only the extended Ctrl, the right-hand one, leaves the gate while confirming; it
            // then reaches the VK_CONTROL case below.
            if (!(code == VK_CONTROL && (flags & kExtendedKeyFlag))) return stop();
            break;
        // The key that ends the error state isn't lost: after the mode change it is handled as
        // usual.
        case kErrorShown: SetMode(kEditing); break;
        case kComplete:
            // After sending, Escape alone works. It sets the window back to waiting and then
            // passes on to the view's routing.
            if (code != VK_ESCAPE) return stop();
            SetMode(kWaiting);
            break;
        default: break;
    }
    // 5. Keys of the fields.
    if (field < 0 || field >= kFieldCount) return stop();
    const bool account = field == kBuyAccount || field == kSellAccount;
    switch (code) {
        case VK_DOWN:
            if (account && FieldEnabled(field)) {
                // Stored before the list opens, because OnClientSelected reads it when the choice
                // comes back.
                m_nClientTarget = field;
                // The maker may be empty or return no dialog; the focus then simply stays with the
                // account field.
                if (auto& make = ClientDetailsMaker())
                    if (std::unique_ptr<IClientDetails> list = make()) {
                        list->SetFilter(m_pRequest && m_pRequest->market == 0 ? 0 : 1);
                        list->SetNotifyKind(kKindTradeWindow);
                        list->DoModal();
                    }
                FocusField(field);
                return stop();
            }
            break;
        case VK_UP:
            // Up is swallowed in an open account field, while a closed one leaves it to the view's
            // routing.
            if (account && FieldEnabled(field)) return stop();
            break;
        case kClickCode:
            // A click selects the whole text of the field that has the focus, so typing replaces
            // it.
            if (CGEdit* e = Edit(FocusedField())) e->SetSel(0, -1);
            return stop();
        case VK_BACK:
            // The text is tested before this key's effect is looked for: Backspace in a field that
            // is already empty brings back its default text.
            if (FieldText(field).empty()) ResetField(field);
            break;
        case VK_TAB:
            if (FieldText(field).empty()) ResetField(field);
            // The window's own order applies only from the quantity and account fields of a shown
            // trade. When MoveInFieldOrder returns false, the Tab goes on to the view's normal
            // routing.
            if (m_nDetailsShown && (field == kQuantity || account) && MoveInFieldOrder(field, KeyDown(VK_SHIFT))) {
                if (result) *result = 1;
                return TRUE;
            }
            break;
        case VK_CONTROL:
            // The left Ctrl, or either Ctrl outside the confirmation, ends here without sending.
            if (m_nMode == kConfirming && (flags & kExtendedKeyFlag)) ConfirmAndSend(true);
            return stop();
        default: break;
    }
    // The view's routing gets the main Enter as Tab too.
    if (code != n.hdr.code || flags != HIWORD(static_cast<UINT>(n.value))) {
        CTRL_NOTIFY changed = n;
        changed.hdr.code = code;
        // The low word of the original value is kept and only the flags are replaced. A double
        // click thus reaches the view as VK_RETURN with 284 in the high word, the same as the
        // keypad's Enter.
        changed.value = static_cast<int32_t>(MAKELONG(LOWORD(static_cast<UINT>(n.value)), flags));
        return CMDIChildView::OnNotify(wParam, reinterpret_cast<LPARAM>(&changed), result);
    }
    return CMDIChildView::OnNotify(wParam, lParam, result);
}

// Takes the keys that arrive while the view itself has the focus. That is the usual state for a
// cancellation on show and during a confirmation, when the detail fields are disabled.
void CTradeWindow::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Keeps the scan code in bits 0 to 7 and the extended bit 8, and drops the state bits. An
    // auto-repeated keypad Enter with flags 0x411C becomes 0x11C, which is 284 and still matches.
    const UINT keyFlags = flags & 0x1FF;
    if (m_nMode == kConfirming) {
        // While confirming, every Enter except the keypad's acts as Tab, so for a modification it
        // goes back to editing and can't be taken as a confirmation.
        if (key == VK_RETURN && keyFlags != kKeypadEnterFlags) key = VK_TAB;
        if (key == VK_ESCAPE) {
            OnEscape();
            return;
        }
        if (key == VK_TAB && m_pRequest && m_pRequest->requestKind != otrequest::kTradeCancel) {
            LeaveConfirmation();
            return;
        }
    }
    // This test follows the confirmation block because those keys belong to another mode; here
    // every key is dropped until the work is done.
    if (m_nMode == kValidating || m_nMode == kSending) return;
    if (m_pRequest && m_pRequest->requestKind == otrequest::kTradeCancel && m_nDetailsShown) {
        // The keypad's Enter prepares the cancellation once. While confirming or after completion
        // it passes to the base class instead.
        if (key == VK_RETURN && keyFlags == kKeypadEnterFlags && m_nMode != kConfirming && m_nMode != kComplete) {
            PrepareCancellation();
            return;
        }
        if (key == VK_CONTROL && (flags & kExtendedKeyFlag)) {
            // Ctrl is consumed in every mode here, but sends only while confirming.
            if (m_nMode == kConfirming) ConfirmAndSend(false);
            return;
        }
    }
    CMDIChildView::OnKeyDown(key, repeat, flags);
}

// Each press does the next step for the current state: the first fetches the trade and a later one
// validates or prepares it. kErrorShown isn't blocked, so a failed fetch can be repeated after the
// number is corrected.
void CTradeWindow::OnDefaultAction() {
    if (!m_pRequest) return;
    if (m_nMode == kValidating || m_nMode == kSending || m_nMode == kConfirming || m_nMode == kComplete) return;
    const int kind = m_pRequest->requestKind;
    if (kind == 1) {
        if (!m_nDetailsShown) FetchModificationTrade();
        else ValidateModification();
    } else if (kind == 2) {
        if (!m_nDetailsShown) FetchCancellationTrade();
        else PrepareCancellation();
    }
}

void CTradeWindow::OnEscape() {
    // The mode is cleared before the base class acts, so its Escape handling starts from a waiting
    // window.
    if (m_nMode == kComplete || m_nMode == kConfirming) m_nMode = kWaiting;
    CMDIChildView::OnEscape();
}

void CTradeWindow::OnArrowKey(int) {
    if (!m_pRequest) return;
    const std::string market = FieldText(kMarket);
    // The market is read back from the field's text. \"CD\" gives 1 and any other text, an empty
    // one included, gives -1.
    m_pRequest->market = static_cast<int16_t>(market == "CD" ? 1 : -1);
}

// Builds the selection in two layers. A visible market watch fills the record first, and this
// window's own trade number and market then overwrite those two values.
int CTradeWindow::GetSelection(OT_INIT_INFO* info) {
    if (!info) return 1;
    if (CAppSession* s = GetAppSession()) {
        CWnd* watch = s->g_WindowList.GetWindow(kKindMarketWatch, 0);
        if (auto* view = dynamic_cast<CMDIChildView*>(watch); view && view->m_hWnd) {
            CMDIChild* f = view->GetFrame();
            if (f ? f->IsWindowVisible() : view->IsWindowVisible()) {
                view->GetSelection(info);
                info->source = kSourceMarketWatch;
            }
        }
    }
    // A text that doesn't begin with a number converts to 0, the value the request uses for no
    // trade.
    info->tradeNumber = static_cast<int32_t>(std::atol(FieldText(kTradeNumber).c_str()));
    info->market = static_cast<int16_t>(FieldText(kMarket) == "CD" ? 1 : -1);
    return 1;
}

// ---- Trade numbers from the lists -------------------------------------------------------------

// Enter and Escape, whether the trade log or the trade number field passed
// them on: true when the key was one of them.
bool CTradeWindow::EnterOrEscape(UINT key) {
    // Both list handlers call this first, so Enter and Escape behave alike wherever the key was
    // pressed.
    if (key == VK_RETURN) {
        OnDefaultAction();
    } else if (key == VK_ESCAPE) {
        OnEscape();
        CUtility::FocusMainWindow();
    } else {
        return false;
    }
    return true;
}

// A trade number (or a typed digit) into its field, all of it selected.
void CTradeWindow::PutTradeNumber(const std::string& text, bool focusField) {
    // The text is set without reading the old one, so a passed number or digit replaces whatever
    // the field held.
    SetFieldText(kTradeNumber, text);
    if (focusField)
        if (CWnd* f = GetCtrl(kTradeNumber)) f->SetFocus();
    if (CGEdit* e = Edit(kTradeNumber)) e->SetSel(-1, -1);
}

// wParam is the key pressed in the list and lParam the trade number that goes with it.
LRESULT CTradeWindow::OnTradeLogNotify(WPARAM wParam, LPARAM lParam) {
    const UINT key = static_cast<UINT>(wParam);
    if (EnterOrEscape(key)) return 1;
    // 33 to 40 are the virtual keys from Page Up to Down, including Home, End and the arrows. The
    // list gets the focus back, so the dealer can keep moving through it while the number field
    // follows.
    if (key >= 33 && key <= 40) {
        PutTradeNumber(std::to_string(static_cast<long>(lParam)), false);
        if (CWnd* log = FirstWindowOfKind(kKindPrevTradesVListWnd)) log->SetFocus();
    } else if (lParam == 0) {
        // Another key with no trade number empties the field and moves the focus there, ready for
        // typing.
        PutTradeNumber("", true);
    }
    return 1;
}

LRESULT CTradeWindow::OnTradeNumberKey(WPARAM wParam, LPARAM lParam) {
    const UINT key = static_cast<UINT>(wParam);
    if (EnterOrEscape(key)) return 1;
    // Left (37) and Right (39) are left out, unlike in the list handler, so they don't replace the
    // number.
    if ((key >= 33 && key <= 36) || key == 38 || key == 40) {
        PutTradeNumber(std::to_string(static_cast<long>(lParam)), false);
    } else if (key >= '0' && key <= '9') {
        // The digit becomes the entire text: key 0x35 gives \"5\", and the focus moves to the
        // field for the digits that follow.
        PutTradeNumber(std::string(1, static_cast<char>(key)), true);
    }
    return 1;
}

LRESULT CTradeWindow::OnClientSelected(WPARAM wParam, LPARAM lParam) {
    // Anything other than the sell account counts as the buy account, so the target is always one
    // of the two.
    const int target = m_nClientTarget == kSellAccount ? kSellAccount : kBuyAccount;
    const CPooledMessage message(lParam);
    // With wParam 1 nothing is taken over; the focus just returns to the account field.
    if (wParam == 1) {
        FocusField(target);
        return 1;
    }
    if (message) {
        ldb_client_info picked;
        std::memcpy(&picked, message.data(), sizeof picked);
        // The length is bounded because a value may fill its width with no closing zero; at most
        // 10 characters are taken here and 12 for the participant.
        const std::string account(picked.account_number, strnlen(picked.account_number, 10));
        const std::string participant(picked.participant_id, strnlen(picked.participant_id, 12));
        if (!account.empty()) {
            // The remembered account is updated with the field, so the next focus on the
            // participant finds no change and doesn't look the client up again over the picked
            // participant.
            SetFieldText(target, account);
            (target == kBuyAccount ? m_strLastBuyAccount : m_strLastSellAccount) = account;
        }
        if (!participant.empty())
            SetFieldText(target == kBuyAccount ? kBuyParticipant : kSellParticipant, participant);
        if (m_pTradeRecord) {
            // The PAN has no field on the screen, so it is kept in the record, where
            // ValidateModification finds it. The record is copied out as a trade, changed for one
            // side and copied back, leaving the rest as it was.
            TRADE_INFO t;
            std::memcpy(&t, m_pTradeRecord, sizeof t);
            std::memcpy(target == kBuyAccount ? t.buy_pan : t.sell_pan, picked.pan, 11);
            std::memcpy(m_pTradeRecord, &t, sizeof t);
        }
    }
    FocusField(target);
    return 1;
}

// ---- Default texts ----------------------------------------------------------------------------

void CTradeWindow::OnResetField() {
    const int field = FocusedField();
    // With no field focused there is nothing to reset.
    if (field < 0) return;
    ResetField(field);
    FocusField(field);
}

void CTradeWindow::ResetField(int field) {
    // Many defaults differ with the CD logon: the instrument, for example, is FUTCUR with it and
    // EQUITY without it.
    const bool cd = LoggedOn(1);
    // An entry is selected only if the field's list contains it; otherwise the field keeps its
    // present text.
    auto pick = [this, field](const std::string& entry) {
        CGEdit* e = Edit(field);
        if (e && FindCtrlListItem(field, entry.c_str(), 0) >= 0) SelectListEntry(field, entry);
    };
    switch (field) {
        case kMarket: pick(cd ? "CD" : ""); break;
        case kTradeNumber: SetFieldText(field, Text(kTextTradeNumberField)); break;
        case kBookType: pick("RL"); break;
        case kBuyOpenClose:
        case kSellOpenClose:
            if (cd) pick("O");
            else SetFieldText(field, "");
            break;
        case kBuyCover:
        case kSellCover:
            if (cd) pick("U");
            else SetFieldText(field, "");
            // The cover field is closed by a reset whichever default it received.
            EnableField(field, false);
            break;
        case kInstrument: pick(cd ? "FUTCUR" : "EQUITY"); break;
        case kSymbol: SetFieldText(field, Text(kTextSymbolField)); break;
        case kSeries: SetFieldText(field, cd ? "" : "SE"); break;
        case kExpiry: SetFieldText(field, cd ? Text(kTextNoDate) : ""); break;
        case kStrike: SetFieldText(field, cd ? Text(kTextStrikeField) : ""); break;
        case kOptionType:
            if (cd) pick("CA");
            else SetFieldText(field, "");
            break;
        case kQuantity: SetFieldText(field, Text(kTextOrderQtyField)); break;
        case kPrice: SetFieldText(field, Text(kTextNoPrice)); break;
        case kBuyAccount:
        case kSellAccount: SetFieldText(field, Text(kTextAccount)); break;
        case kBuyParticipant:
        case kSellParticipant: SetFieldText(field, Text(kTextParticipant)); break;
        default: break;
    }
}
