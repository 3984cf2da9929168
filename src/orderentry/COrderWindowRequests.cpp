// The order window's requests: taking a request or a delivered order, the
// layouts of entry, modification and cancellation, the row's lists and
// placeholders, Esc, the keypad commands and the parked-order messages.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "common/CMarketSession.h"
#include "common/OrderEntrySettings.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/COrderWindowParts.h"
#include "orderentry/KeptReads.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"

using localdb::FieldText;
using orderentry::SetText;
using orderentry::StringText;
using orderentry::TrimRight;
using namespace orderwindow;

// ---- Taking a request -------------------------------------------------------------------------

LRESULT COrderWindow::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    // Every return below this point calls release once, so the pooled message is freed on each
    // path. The record therefore has to be copied out of data before the call, as both memcpy
    // steps do.
    CUtility* utility = Utility();
    auto release = [lParam] {
        if (lParam != 0) CUtility::FreeMessage(lParam, 1);
    };
    // SliceOrder raises this flag while its slices go out. A request that arrives then is dropped,
    // and the row on screen keeps its contents.
    if (utility && utility->GetOrderEntryWaiting() != 0) {
        release();
        return 1;
    }
    if (CGEdit* e = Edit(FLD_PRICE_INT)) e->SetKind(CGEdit::kDigits);
    if (!UserRight()(kKindOrderWindow)) {
        if (CAppSession* s = GetAppSession()) s->g_WindowList.SetFreeFlag(kKindOrderWindow, 0, 1);
        release();
        return 0;
    }
    RestoreFieldPositions();
    void* data = nullptr;
    if (lParam == 0 || !CUtility::LockMessage(lParam, &data, 1) || data == nullptr) {
        release();
        return 1;
    }
    // The sender packs wParam: the low word is the reply kind and the high word the byte count of
    // the record. The count is compared with the record's size before each memcpy, so a short
    // message changes neither the stored order nor the stored request.
    const size_t length = HIWORD(wParam);
    // Emptied so that the next FillParticipantFromAccount looks a filled-in account up again, even
    // when it equals the one of the previous request.
    m_AccountText.clear();
    m_ParticipantText.clear();
    m_MarketPrice = 0;
    m_ReplyKind = LOWORD(wParam);
    // Kinds 1, 2 and 4 carry an ORDER_INFO: LoadForChange posts 1 for a modification and 2 for a
    // cancellation, and OnHostData also posts 4 for an auction's contract. Other values are taken
    // as an OT_INIT_INFO.
    if (m_ReplyKind == 1 || m_ReplyKind == 2 || m_ReplyKind == 4) {
        if (length < sizeof(ORDER_INFO)) {
            release();
            return 1;
        }
        ORDER_INFO order;
        std::memcpy(&order, data, sizeof order);
        StoreRetrievedOrder(&order);
        if (m_ReplyKind == 1) {
            // With the flag at 0, Enter loads the order by its number; at 1, OnDefaultAction goes
            // on to BuildModification, or to ConfirmCancellation in the branch below. Setting it
            // before the order is in hand would skip the loading step.
            m_ReloadFlag = 1;
            ShowOrderForModify(m_pRetrieved);
            SetClientTexts(FieldText(FLD_ACCOUNT), FieldText(FLD_PARTICIPANT));
            FocusField(FLD_BOOK_TYPE);
        } else if (m_ReplyKind == 2) {
            m_ReloadFlag = 1;
            ShowOrderForCancel(m_pRetrieved);
            SetFocus();
        }
        else if (m_ReplyKind == 4) {
            ShowAuctionOrder(m_pRetrieved);
        }
        release();
        return 1;
    }
    // BuildOrder lets an auction order through while m_ReplyKind is 4. Resetting it here makes a
    // new request ask the host for the auction's contract again.
    m_ReplyKind = -1;
    if (length < sizeof(OT_INIT_INFO)) {
        release();
        return 1;
    }
    OT_INIT_INFO request;
    std::memcpy(&request, data, sizeof request);
    // A request of source 14 does not switch a visible modification or cancellation row to another
    // kind. With a cancellation open, such a request is stored as a cancellation and runs
    // SetupCancellation with its own order number. The test has to come before StoreRequest, which
    // overwrites the kind it reads.
    if (m_pRequest && IsWindowVisible() && request.source == 14 &&
        (m_pRequest->requestKind == otrequest::kOrderModify || m_pRequest->requestKind == otrequest::kOrderCancel))
        request.requestKind = m_pRequest->requestKind;
    StoreRequest(&request);
    switch (m_pRequest->requestKind) {
        case otrequest::kEntry:
            m_ReloadFlag = 0;
            m_SentFlag = 0;
            m_MarketPrice = 0;
            SetupEntry(m_pRequest);
            SetClientTexts(FieldText(FLD_ACCOUNT), FieldText(FLD_PARTICIPANT));
            LimitPriceDecimals();
            // Read after SetupEntry and LimitPriceDecimals, so it holds the price the row starts
            // with.
            m_PriceText = FieldText(FLD_PRICE_INT);
            break;
        case otrequest::kOrderModify:
            m_ReloadFlag = 0;
            SetupModification(m_pRequest);
            break;
        case otrequest::kOrderCancel:
            m_ReloadFlag = 0;
            SetupCancellation(m_pRequest);
            break;
        case otrequest::kQuickCancel:
            g_QuickCancelPending = 0;
            SetupQuickCancel(m_pRequest);
            break;
        default: break;
    }
    release();
    return 1;
}

// Replaces the stored request field by field. The object is allocated once and then reused, so
// m_pRequest keeps its address between requests.
void COrderWindow::StoreRequest(const OT_INIT_INFO* info) {
    if (!info) return;
    if (!m_pRequest) m_pRequest = new OT_INIT_INFO{};
    OT_INIT_INFO& r = *m_pRequest;
    // info may point at m_pRequest itself. Without this copy, the reset on the next line would
    // wipe the values before they are read.
    const OT_INIT_INFO given = *info;
    r = OT_INIT_INFO{};
    r.side = given.side;
    r.requestKind = given.requestKind;
    r.orderNumber = given.orderNumber;
    r.source = given.source;
    r.market = given.market;
    std::memcpy(r.bookType, given.bookType, sizeof r.bookType);
    std::memcpy(r.instrument, given.instrument, sizeof r.instrument);
    std::memcpy(r.symbol, given.symbol, sizeof r.symbol);
    std::memcpy(r.series, given.series, sizeof r.series);
    std::memcpy(r.expiry, given.expiry, sizeof r.expiry);
    std::memcpy(r.strike, given.strike, sizeof r.strike);
    std::memcpy(r.optionType, given.optionType, sizeof r.optionType);
    std::memcpy(r.quantity, given.quantity, sizeof r.quantity);
    std::memcpy(r.price, given.price, sizeof r.price);
    r.proClient = given.proClient;
    std::memcpy(r.account, given.account, sizeof r.account);
    std::memcpy(r.remarks, given.remarks, sizeof r.remarks);
    r.listFlag = given.listFlag;
    r.depthSource = given.depthSource;
    r.modeValue = given.modeValue;
    std::memcpy(r.quantity2, given.quantity2, sizeof r.quantity2);
    SetText(r.price2, localdb::FieldText(given.price2));
    r.colOrder = given.colOrder;
    // For other sources the auction number stays at its reset value, so a number from an earlier
    // request cannot carry over.
    if (given.source == 17) r.auctionNumber = given.auctionNumber;
}

// Keeps an own copy of the loaded order; CheckClientAndPan later takes the PAN of a modification
// from it. The old copy is deleted before order is read, so order must not point at m_pRetrieved.
void COrderWindow::StoreRetrievedOrder(const ORDER_INFO* order) {
    delete m_pRetrieved;
    m_pRetrieved = new ORDER_INFO(*order);
}

// Turns a loaded order into the stored request, so that ApplyRequestToRow can lay it out like a
// typed one. Fields not assigned here keep their earlier values; the market is one of them, and
// ShowRetrievedOrder reads it afterwards.
int COrderWindow::RequestFromOrder(const ORDER_INFO* order) {
    if (!m_pRequest) m_pRequest = new OT_INIT_INFO{};
    OT_INIT_INFO& r = *m_pRequest;
    r.side = order->side;
    // LoadForChange sets the operation to 3 or 4 before it loads the order. As the request kind,
    // it decides what Enter does next in OnDefaultAction.
    r.requestKind = order->operation;
    SetText(r.bookType, BookTypeText(order->book_type));
    SetText(r.instrument, localdb::FieldText(order->instrument_name));
    SetText(r.symbol, localdb::FieldText(order->symbol));
    const int code = InstrumentCode(localdb::FieldText(order->instrument_name));
    // The code selects the fields that identify the contract, with the same limits and fillers as
    // FillOrderInfo. Code 150 takes the series and the expiry "-1"; 500 takes the series "XX" and
    // the order's expiry; 1500 takes the strike and option type as well.
    if (code > 1000) {
        SetText(r.series, "XX");
        SetText(r.expiry, localdb::FieldText(order->expiry_date));
        SetText(r.strike, localdb::FieldText(order->strike_price));
        SetText(r.optionType, localdb::FieldText(order->option_type));
    } else if (code > 200) {
        SetText(r.series, "XX");
        SetText(r.expiry, localdb::FieldText(order->expiry_date));
    } else {
        SetText(r.series, localdb::FieldText(order->series));
        SetText(r.expiry, "-1");
    }
    SetFieldText(FLD_INSTRUMENT, localdb::FieldText(order->instrument_name));
    SetText(r.quantity, TrimLeftText(localdb::FieldText(order->quantity)));
    SetText(r.price, TrimLeftText(localdb::FieldText(order->price)));
    return 1;
}

// ---- Layouts ----------------------------------------------------------------------------------

int COrderWindow::SetupEntry(OT_INIT_INFO* request) {
    RefreshForm();
    RestoreFieldPositions();
    // A currency request's prices take 3 and 7 digits; a capital-market one
    // keeps the whole-price fields the instrument list laid out.
    if (InstrumentCode(localdb::FieldText(request->instrument)) >= 201 ||
        (localdb::FieldText(request->instrument).empty() && CdLoggedOn())) {
        for (const auto& [field, length] : {std::pair{FLD_PRICE_INT, 3}, std::pair{FLD_TRIGGER_INT, 3},
                                            std::pair{FLD_PRICE_DEC, 7}, std::pair{FLD_TRIGGER_DEC, 7},
                                            std::pair{FLD_STRIKE, 11}}) {
            if (CGEdit* e = Edit(field)) e->ResetLimit();
            LimitCtrlText(field, length);
        }
    }
    SetFieldText(FLD_REMARKS, "");
    ShowField(FLD_REMARKS, false);
    // The frame is shown after the row has accepted the request. A refused request goes through
    // OnEscape, so no half-filled entry row is brought to the front.
    if (!ApplyRequestToRow(request)) {
        OnEscape();
        return 0;
    }
    if (CMDIChild* f = GetFrame()) {
        f->ShowFrame(SW_SHOW);
        f->SetFocus();
    }
    // The focus goes to the first thing left to type. A symbol that still reads as its caption
    // starts at the book type; otherwise fixed-quantity mode goes straight to the price, and
    // without that mode the quantity comes first.
    if (orderentry::IsCaption(localdb::FieldText(request->symbol), kTextSymbolField)) FocusField(FLD_BOOK_TYPE);
    else if (g_FixedQtyMode.load() == 1) FocusField(OrderPriceFocus() == 1 ? FLD_PRICE_DEC : FLD_PRICE_INT);
    else FocusField(FLD_QUANTITY);
    SetState(kEntering);
    EnableField(FLD_INSTRUMENT, true);
    Invalidate(TRUE);
    return 1;
}

int COrderWindow::SetupModification(OT_INIT_INFO*) {
    ShowOrderNumberEntry();
    RestoreFieldPositions();
    if (CMDIChild* f = GetFrame()) f->ShowFrame(SW_SHOW);
    FocusField(FLD_ORDER_NO);
    SetState(kEntering);
    Invalidate(TRUE);
    // A request with listFlag set loads its order at once, as if Enter had been pressed.
    // CheckMarketType reads the market and order number from the fields, so ShowOrderNumberEntry
    // must have filled them first.
    if (m_pRequest && m_pRequest->listFlag != 0) CheckMarketType();
    return 1;
}

int COrderWindow::SetupCancellation(OT_INIT_INFO*) {
    ShowOrderNumberEntry();
    RestoreFieldPositions();
    if (CMDIChild* f = GetFrame()) f->ShowFrame(SW_SHOW);
    FocusField(FLD_ORDER_NO);
    SetState(kEntering);
    Invalidate(TRUE);
    // Same shortcut as in SetupModification, but LoadForChange makes its market-type check for
    // modifications and not for cancellations.
    if (m_pRequest && m_pRequest->listFlag != 0) RetrieveOrderToCancel();
    return 1;
}

// Reduces the row to the market and the order number. Everything is hidden first, so fields left
// by a previous layout do not remain beside the two that are shown again.
void COrderWindow::ShowOrderNumberEntry() {
    for (int l : {9, 10, 11}) ShowLabel(l, false);
    for (int n = 0; n < FLD_COUNT; ++n) ShowField(n, false);
    for (int n : {FLD_MARKET, FLD_ORDER_NO}) {
        ShowField(n, true);
        EnableField(n, true);
    }
    if (m_pRequest && m_pRequest->orderNumber != 0) {
        char number[40];
        // The order number is held as a floating-point value. "%.0f" prints it as plain digits
        // without point or exponent, so 1200000000004567 appears exactly like that. Zero means no
        // number was given, and the field is left alone.
        std::snprintf(number, sizeof number, "%.0f", m_pRequest->orderNumber);
        SetFieldText(FLD_ORDER_NO, number);
    }
    if (m_pRequest && m_pRequest->requestKind == otrequest::kOrderModify) {
        SetLabelText(3, StringText(kTextOrderModification));
        // A provisional side that goes with the layout: 2 for modification, 1 for cancellation.
        // RequestFromOrder replaces it with the order's own side once the order is loaded.
        m_pRequest->side = 2;
    } else if (m_pRequest && m_pRequest->requestKind == otrequest::kOrderCancel) {
        SetLabelText(3, StringText(kTextOrderCancellation));
        m_pRequest->side = 1;
    }
    for (int l : {3, 4, 5}) ShowLabel(l, true);
    for (int l : {6, 7, 8}) ShowLabel(l, false);
    FillMarketList(FLD_MARKET);
}

// Lists the markets that are logged on, then selects the request's market. Without a request the
// link's current market is used, and without a link market 1.
void COrderWindow::FillMarketList(int field) {
    ClearCtrlList(field);
    for (int market : {0, 1})
        if (Session(market).m_LoggedOn.load() != 0)
            AddCtrlListItem(field, CAppSession::GetMarketSuffix(market).c_str(), static_cast<UINT>(market));
    const int market = m_pRequest ? m_pRequest->market : (Link() ? Link()->CurrentMarket() : 1);
    SelectListEntry(field, CAppSession::GetMarketSuffix(market).c_str());
    SetCtrlListWrap(field, TRUE);
}

void COrderWindow::ShowOrderForModify(const ORDER_INFO* order) { ShowRetrievedOrder(order, true); }

void COrderWindow::ShowOrderForCancel(const ORDER_INFO* order) { ShowRetrievedOrder(order, false); }

// Shows a loaded order in the full row. The order is first copied into the request and laid out by
// ApplyRequestToRow; what the request does not carry, such as client, validity and disclosed
// quantity, is then written straight from the order.
void COrderWindow::ShowRetrievedOrder(const ORDER_INFO* order, bool modify) {
    for (int n : {FLD_MARKET, FLD_ORDER_NO}) ShowField(n, false);
    for (int l : {3, 4, 5}) ShowLabel(l, false);
    RequestFromOrder(order);
    RefreshForm();
    ApplyRequestToRow(m_pRequest);
    RestoreFieldPositions();
    SetFieldText(FLD_ACCOUNT, localdb::FieldText(order->account));
    SetFieldText(FLD_PARTICIPANT, localdb::FieldText(order->participant));
    SetFieldText(FLD_REMARKS, "");
    ShowField(FLD_REMARKS, false);
    SelectListEntry(FLD_OPEN_CLOSE, std::string(1, order->open_close ? order->open_close : 'O').c_str());
    // FillOrderInfo stores 1 for COL and 3 for COL with BOC validity, so both select COL here. The
    // values 0 and 2 select OTYPE.
    SelectListEntry(FLD_ORDER_CLASS, order->collateral_kind == 1 || order->collateral_kind == 3 ? "COL" : "OTYPE");
    if (order->pro_client == 2) {
        SelectListEntry(FLD_PRO_CLI, StringText(kTextProCliCli));
        ShowParticipantFields();
    } else {
        SelectListEntry(FLD_PRO_CLI, StringText(kTextProCliPro));
        SetProAccountFields();
    }
    // Written again after the pro/client branch, this time when the order has a value. An order
    // without a participant or account keeps what that branch left in the fields.
    if (order->participant[0]) SetFieldText(FLD_PARTICIPANT, localdb::FieldText(order->participant));
    if (order->account[0]) SetFieldText(FLD_ACCOUNT, localdb::FieldText(order->account));
    const char* validity = "DAY";
    switch (order->validity) {
        case validity::kImmediateOrCancel: validity = "IOC"; break;
        case validity::kGoodTillCancelled: validity = "GTC"; break;
        case validity::kGoodTillDate: validity = "GTDT"; break;
        case validity::kGoodTillDays: validity = "GTD"; break;
        default: break;
    }
    SelectListEntry(FLD_VALIDITY, validity);
    if (FieldShown(FLD_DISCLOSED) && order->disclosed_quantity[0])
        SetFieldText(FLD_DISCLOSED, localdb::FieldText(order->disclosed_quantity));
    if (FieldShown(FLD_GTD_DATE) && order->validity == validity::kGoodTillDate)
        SetFieldText(FLD_GTD_DATE, localdb::FieldText(order->good_till_date));
    if (modify) {
        // A modification keeps the order's identity: its client fields and the fields from the
        // order class to the option type are locked, so the remaining fields are the ones that can
        // change.
        if (m_pRequest->market == 0 || m_pRequest->market == 1)
            for (int n : {FLD_PRO_CLI, FLD_PARTICIPANT, FLD_ACCOUNT}) EnableField(n, false);
        for (int n = FLD_ORDER_CLASS; n <= FLD_OPTION_TYPE; ++n)
            if (FieldShown(n)) EnableField(n, false);
    } else {
        // ConfirmCancellation validates this record and does not read the row, so the copy must be
        // the order on screen. That is also why the shown fields among the first 32 are disabled.
        m_OrderRecord = *order;
        for (int n = 0; n < 32; ++n)
            if (FieldShown(n)) EnableField(n, false);
    }
    SetState(kEntering);
    Invalidate(TRUE);
}

// ---- The row ------------------------------------------------------------------------------------

int COrderWindow::FillParticipantFromAccount() {
    const std::string account = FieldText(FLD_ACCOUNT);
    // An account already looked up is not looked up again, so a participant typed over the
    // filled-in one survives until the account changes. The account is remembered before the
    // search, so an unknown one is searched for once as well.
    if (account == m_AccountText) return 0;
    m_AccountText = account;
    ldb_client_info client{};
    if (!FindClient(account, client)) return 0;
    const std::string participant = localdb::FieldText(client.participant_id);
    // A client without a participant of its own gets the member id of the market from
    // MemberMarket.
    SetFieldText(FLD_PARTICIPANT, participant.empty() ? localdb::FieldText(Session(MemberMarket()).m_MemberId) : participant);
    return 1;
}

int COrderWindow::GetBookTypeCode() { return BookTypeCode(FieldText(FLD_BOOK_TYPE)); }

int COrderWindow::IsAuctionBook() { return FieldText(FLD_BOOK_TYPE) == StringText(kTextAuctionAbbr) ? 1 : 0; }

// ---- Selection, Esc and the keypad commands ---------------------------------------------------

int COrderWindow::GetSelection(OT_INIT_INFO* info) {
    CAppSession* s = GetAppSession();
    if (!s || !info) return 0;
    // Asks the first other view in the focus history for its selected row, and stops there even if
    // that view fills nothing. The order window skips itself, and handles that no longer belong to
    // a frame fall out through the null tests.
    for (const HWND frame : s->GetFocusHistory()) {
        CMDIChild* f = dynamic_cast<CMDIChild*>(CWnd::FromHandlePermanent(frame));
        CMDIChildView* v = f ? f->GetView() : nullptr;
        if (!v || v == this) continue;
        const int filled = v->GetSelection(info);
        // Set after the view's call, so it overrides a source the view may have written.
        info->source = 8;
        return filled;
    }
    return 0;
}

// Esc is refused with a message while sliced orders are going out. SetupEntry also calls this when
// the row rejects a request, and HandOverMultiLegOrder when the order moves to the multi-leg
// window.
void COrderWindow::OnEscape() {
    CUtility* utility = Utility();
    if (utility && utility->GetOrderEntryWaiting() != 0) {
        SetLabelText(0, StringText(kTextOrderEntryInProgress));
        ShowLabel(0, true);
        return;
    }
    // Requests already reported as sent stay queued for the next invitation.
    m_EntryState = kEntering;
    if (m_pRequest) RefreshForm();
    CMDIChildView::OnEscape();
}

// Switches the price between a typed value and the market price. FillOrderInfo recognises a market
// price by the market text in the decimals field, so that text and m_MarketPrice must change
// together.
void COrderWindow::OnToggleMarketPrice() {
    // A FUTIRT row in the RL book toggles only when its price mode is empty or "QP"; with another
    // mode the key does nothing.
    if (FieldText(FLD_INSTRUMENT) == "FUTIRT" && FieldText(FLD_BOOK_TYPE) == "RL" && !m_PriceMode.empty() &&
        m_PriceMode != "QP")
        return;
    CWnd* focus = CWnd::GetFocus();
    const int id = focus ? focus->GetDlgCtrlID() : -1;
    auto toMarket = [this] {
        SetFieldText(FLD_PRICE_DEC, "");
        LimitCtrlText(FLD_PRICE_DEC, 6);
        SetFieldText(FLD_PRICE_DEC, StringText(kTextMarket));
        ShowField(FLD_PRICE_INT, false);
        ShowLabel(7, false);
        SetFieldText(FLD_YIELD, StringText(kTextYield));
        m_MarketPrice = 1;
    };
    // The id alone is not enough, because a control of another window can have the same number.
    // The pointer comparison makes sure the focus is in this row.
    if (id == FLD_PRICE_INT && GetCtrl(FLD_PRICE_INT) == focus) {
        toMarket();
    } else if (id == FLD_PRICE_DEC && GetCtrl(FLD_PRICE_DEC) == focus) {
        if (FieldText(FLD_PRICE_DEC) != StringText(kTextMarket)) {
            toMarket();
        } else {
            SetFieldText(FLD_PRICE_DEC, "");
            SetFieldText(FLD_PRICE_INT, StringText(kTextNoPrice));
            SetFieldText(FLD_PRICE_DEC, StringText(kTextNoPriceDecimals));
            LimitCtrlText(FLD_PRICE_DEC, 7);
            LimitPriceDecimals();
            ShowField(FLD_PRICE_INT, true);
            ShowLabel(7, true);
            SetFieldText(FLD_YIELD, StringText(kTextYield));
            m_MarketPrice = 0;
        }
    } else {
        return;
    }
    // The market price hides the integer field, so the focus has to move to the decimals, which
    // stay visible in both states.
    FocusField(FLD_PRICE_DEC);
}

void COrderWindow::OnResetRow() {
    if (!m_pRequest || m_pRequest->requestKind == otrequest::kQuickCancel) return;
    // A market price hides the integer field. Both price fields are shown before the FieldShown
    // tests below, which would otherwise leave the hidden one out of the reset.
    ShowField(FLD_PRICE_INT, true);
    ShowField(FLD_PRICE_DEC, true);
    CWnd* focus = CWnd::GetFocus();
    if (focus && focus == GetCtrl(FLD_AUCTION_NO)) FocusField(FLD_BOOK_TYPE);
    ShowField(FLD_YIELD, false);
    ShowField(FLD_PRICE_MODE, false);
    for (int l : {9, 10, 11}) ShowLabel(l, false);
    if (FieldShown(FLD_BOOK_TYPE)) {
        SelectListEntry(FLD_BOOK_TYPE, "RL");
        FillInstrumentList(FLD_INSTRUMENT);
    }
    for (int n : {FLD_SYMBOL, FLD_QUANTITY, FLD_PRICE_INT})
        if (FieldShown(n)) {
            ResetFieldToDefault(n);
            EnableField(n, true);
        }
    if (FieldShown(FLD_PRICE_DEC)) {
        LimitCtrlText(FLD_PRICE_DEC, 7);
        ResetFieldToDefault(FLD_PRICE_DEC);
        ShowLabel(7, true);
        m_MarketPrice = 0;
    }
    if (FieldShown(FLD_PRO_CLI)) {
        SelectListEntry(FLD_PRO_CLI, StringText(kTextProCliPro));
        EnableField(FLD_PRO_CLI, true);
    }
    SetProAccountFields();
    SetFieldText(FLD_REMARKS, StringText(kTextRemarks));
}

// ---- Messages of the host helper and the pending queue --------------------------------------------

LRESULT COrderWindow::OnPendingFlushed(WPARAM, LPARAM) {
    SetState(kComplete);
    return 0;
}

LRESULT COrderWindow::OnInvitation(WPARAM, LPARAM) {
    if (Link() && Link()->Helper()) Link()->Helper()->FlushPendingRequests();
    return 0;
}

LRESULT COrderWindow::OnMassCancelSent(WPARAM, LPARAM) {
    // Acts on a quick cancel that is still validating; in other states the message changes
    // nothing.
    if (m_pRequest && m_pRequest->requestKind == otrequest::kQuickCancel && m_EntryState == kValidating) {
        SetState(kWaitingConfirm);
        SetLabelText(1, "");
        ShowLabel(1, true);
        for (int n = 0; n < FLD_COUNT; ++n) EnableField(n, false);
        if (CMDIChild* f = GetFrame()) f->SetFocus();
        // SetState has put the waiting-for-confirmation line up, and the state is then moved on to
        // sending without redrawing. OnHostData does the same for reply code 2061, so the order of
        // the two assignments matters.
        m_EntryState = kSending;
    }
    return 1;
}

// ---- Small helpers ---------------------------------------------------------------------------------

COrderEntryLink* COrderWindow::Link() const { return ObjectLink() ? ObjectLink() : GetOrderEntryLink(); }

// Tells the host link that a request is about to be posted. BuildOrder, BuildModification and
// ConfirmCancellation call it early when no confirm key is needed, and SendConfirmed calls it
// before sending. Without a helper or link it does nothing.
void COrderWindow::ExpectRequest() const {
    COTHostHelperFOImpl* helper = Link() ? Link()->Helper() : nullptr;
    if (COTHostLink* link = helper ? helper->GetLink() : nullptr) link->ExpectPost();
}

CMarketSession& COrderWindow::Session(int market) const {
    // Without a link, callers get this shared empty session and need no null test. It is one
    // object for the whole program, so it must not be written to.
    static CMarketSession none;
    return Link() ? Link()->Session(market) : none;
}

CUtility* COrderWindow::Utility() const {
    CAppSession* s = GetAppSession();
    return s ? &s->GetUtility() : nullptr;
}

// Market 1 wins when both are logged on; 0 is also the answer when neither is.
int COrderWindow::MemberMarket() const { return Session(1).m_LoggedOn.load() != 0 ? 1 : 0; }

int COrderWindow::InstrumentCode(const std::string& instrument) const { return ReadInstrument(instrument).code; }

// read tells that a lookup took place, found that the instrument exists. The build methods hand
// the result to the order object through SetReadInstrument. An unknown instrument has code 0,
// which callers treat like a capital-market code.
COrderWindow::InstrumentRead COrderWindow::ReadInstrument(const std::string& instrument) const {
    InstrumentRead r;
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    if (!db || instrument.empty()) return r;
    char key[7] = {};
    // At most six characters are copied into a zeroed seven-byte key, so it stays terminated.
    // "FUTIRTX" is looked up as "FUTIRT".
    std::memcpy(key, instrument.data(), instrument.size() < 6 ? instrument.size() : 6);
    ldb_instrument_info info{};
    r.read = true;
    r.name = key;
    r.found = orderentry::KeptReads::ForThread().GetInstrumentInfo(*db, key, &info) == 0;
    r.code = r.found ? info.instrument_id : 0;
    return r;
}

// Searches the client master of market 1 under the member id of that market, whatever market the
// row is for. out is written only on a match, so callers pass a zeroed record.
bool COrderWindow::FindClient(const std::string& account, ldb_client_info& out) const {
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    if (!db) return false;
    CLIENT_SEARCH search;
    search.account_number = TrimRight(account);
    search.broker_id = localdb::FieldText(Session(1).m_MemberId);
    search.market_index = 1;
    std::vector<ldb_client_info> clients;
    if (db->SearchClientDB(search, clients) != 0) return false;
    // The search result is not taken as it comes: the first record whose account equals the
    // trimmed one counts, and without such a record the client is unknown.
    for (const ldb_client_info& c : clients)
        if (localdb::FieldText(c.account_number) == search.account_number) {
            out = c;
            return true;
        }
    return false;
}
