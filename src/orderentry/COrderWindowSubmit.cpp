// The order window's submission: the order record of the row, the checks the
// window makes itself (client master, PAN), validation by a fresh order
// object, confirmation, freeze slicing, the two-Enter modification and
// cancellation, the message line and the host's replies to its inquiries.
#include <cstring>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "common/CMarketSession.h"
#include "common/OrderEntrySettings.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "common/OtRequestKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/IClientMasterUpdt.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/COrderWindowParts.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"

using localdb::FieldText;
using orderentry::SetText;
using orderentry::StringText;
using namespace orderwindow;

namespace {

std::string Cut(const std::string& text, size_t n) { return text.substr(0, n); }

// Joins the two halves of a price; false when they make no price that fits
// the record's 12-byte field. A whole price (typed with its point in the
// integer field) is the price itself: its decimals field may only hold zeros.
bool JoinPrice(const std::string& whole, const std::string& decimals, char (&out)[12]) {
    std::string joined;
    if (whole.find('.') != std::string::npos) {
        if (decimals.find_first_not_of('0') != std::string::npos) return false;
        joined = whole;
    } else {
        joined = whole + "." + decimals;
    }
    if (joined.size() > sizeof out - 1) return false;
    SetText(out, joined);
    return true;
}

}  // namespace

// ---- Enter --------------------------------------------------------------------------------------

void COrderWindow::OnDefaultAction() {
    if (!m_pRequest) return;
    switch (m_pRequest->requestKind) {
        case otrequest::kEntry: BuildOrder(); break;
        case otrequest::kOrderModify:
            if (m_ReloadFlag == 0) CheckMarketType();
            else if (m_ReloadFlag == 1) BuildModification();
            break;
        case otrequest::kOrderCancel:
            if (m_ReloadFlag == 0) RetrieveOrderToCancel();
            else if (m_ReloadFlag == 1) ConfirmCancellation();
            break;
        case otrequest::kQuickCancel: SubmitQuickCancel(); break;
        default: break;
    }
}

// ---- The entry record ----------------------------------------------------------------------------

int COrderWindow::FillOrderInfo(ORDER_INFO* r, InstrumentRead* instrumentRead) {
    *r = ORDER_INFO{};
    r->operation = m_pRequest ? m_pRequest->requestKind : 5;
    // Each field is read once (a read is a message to the field).
    const std::string instrumentField = FieldText(FLD_INSTRUMENT);
    const std::string instrument = Cut(instrumentField, 6);
    SetText(r->instrument_name, instrument);
    const InstrumentRead read = ReadInstrument(instrument);
    if (instrumentRead) *instrumentRead = read;
    const int code = read.code;
    if (code < 201) {
        SetText(r->series, Cut(FieldText(FLD_SERIES), 2));
        SetText(r->expiry_date, "-1");
        SetText(r->strike_price, "-1");
        SetText(r->option_type, "XX");
    } else {
        SetText(r->series, "XX");
        SetText(r->expiry_date, Cut(FieldText(FLD_EXPIRY), 11));
        if (code > 1000) {
            SetText(r->strike_price, Cut(FieldText(FLD_STRIKE), 11));
            SetText(r->option_type, Cut(FieldText(FLD_OPTION_TYPE), 2));
        } else {
            SetText(r->strike_price, "-1");
            SetText(r->option_type, "XX");
        }
    }
    SetText(r->symbol, Cut(FieldText(FLD_SYMBOL), 10));
    const std::string book = FieldText(FLD_BOOK_TYPE);
    const std::string market = StringText(kTextMarket);
    r->book_type = static_cast<int16_t>(BookTypeCode(book));
    if (book == "RL" || book == "RD" || book == "ST") {
        SetText(r->disclosed_quantity, Cut(FieldText(FLD_DISCLOSED), 9));
    } else if (book == "SL") {
        r->trigger_kind = 4;
        if (FieldText(FLD_TRIGGER_DEC) != market &&
            !JoinPrice(FieldText(FLD_TRIGGER_INT), FieldText(FLD_TRIGGER_DEC), r->trigger_price))
            return 22;  // the error field of the trigger's decimals
    } else if (book == "NT") {
        SetText(r->counterparty_id, Cut(FieldText(FLD_CPID), 5));
    } else if (book == "MT") {
        SetText(r->trigger_price, Cut(FieldText(FLD_TRIGGER_INT), 11));
    }
    SetText(r->quantity, Cut(FieldText(FLD_QUANTITY), 9));
    const std::string priceDecimals = FieldText(FLD_PRICE_DEC);
    if (priceDecimals == market) SetText(r->price, market);
    else if (!JoinPrice(FieldText(FLD_PRICE_INT), priceDecimals, r->price)) return 9;  // the price's decimals
    if (instrumentField == "FUTIRT" && book == "RL" && !m_MarketPrice) {
        // A bill future's order goes with its quote, whatever mode it was typed in.
        m_QuoteConverted = 0;
        UpdatePriceConversions(0);
        if (LabelText(9) != "QUOTE PRC") SetText(r->price, LabelText(9));
        else if (FieldText(FLD_PRICE_MODE) == "YD" || FieldText(FLD_PRICE_MODE) == "VP") SetText(r->price, "");
    }
    SetText(r->account, Cut(FieldText(FLD_ACCOUNT), 10));
    SetText(r->participant, Cut(FieldText(FLD_PARTICIPANT), 12));
    // The remarks never show; left empty they are the untouched caption.
    const std::string remarks = Cut(FieldText(FLD_REMARKS), 25);
    SetText(r->remarks, remarks.empty() ? StringText(kTextRemarks) : remarks);
    const std::string openClose = FieldText(FLD_OPEN_CLOSE);
    r->open_close = openClose.empty() ? 0 : openClose[0];
    r->order_letter = 'U';
    const std::string side = FieldText(FLD_BUY_SELL);
    r->side = side == StringText(kTextSideBuy) ? 1 : side == StringText(kTextSideSell) ? 2 : 0;
    const std::string validity = FieldText(FLD_VALIDITY);
    if (validity == "DAY" || validity == "BOC") r->validity = validity::kDay;
    else if (validity == "IOC") r->validity = validity::kImmediateOrCancel;
    else if (validity == "GTC") r->validity = validity::kGoodTillCancelled;
    else if (validity == "GTDT") {
        r->validity = validity::kGoodTillDate;
        SetText(r->good_till_date, Cut(FieldText(FLD_GTD_DATE), 11));
    } else if (validity == "GTD") {
        r->validity = validity::kGoodTillDays;
        SetText(r->good_till_days, Cut(FieldText(FLD_DAYS), 2));
    }
    const std::string fill = FieldText(FLD_MF_AON);
    if (fill == "MF") {
        r->fill_condition = 2;
        SetText(r->min_fill_quantity, Cut(FieldText(FLD_MF_QTY), 9));
    } else if (fill == "AON") {
        r->fill_condition = 1;
    }
    const std::string proCli = FieldText(FLD_PRO_CLI);
    r->pro_client = proCli == StringText(kTextProCliPro) ? 1 : proCli == StringText(kTextProCliCli) ? 2 : 0;
    const bool col = FieldText(FLD_ORDER_CLASS) == "COL";
    r->collateral_kind = validity == "BOC" ? (col ? 3 : 2) : (col ? 1 : 0);
    return -1;
}

// ---- New order -----------------------------------------------------------------------------------

void COrderWindow::BuildOrder() {
    if (OrderConfirmation() != 1) ExpectRequest();  // Enter sends: no confirm key
    m_SentFlag = 0;
    // "Validating..." is drawn once something could show it (a question, the
    // message line, a build that stops validating): an order that goes at
    // once is posted first, and the line then shows its outcome.
    const bool auction = IsAuctionBook();
    if (auction) SetState(kValidating);  // its inquiry and its order keep the line as it was
    else EnterValidatingUnshown();
    orderentry::BeforeMessageBox showFirst([this] { ShowPendingStatus(); });
    struct ShowAtEnd {
        COrderWindow& w;
        ~ShowAtEnd() { w.ShowPendingStatus(); }
    } showAtEnd{*this};
    if (CUtility* u = Utility()) u->SetOrderEntryWaiting(0);
    FillParticipantFromAccount();
    ORDER_INFO r;
    InstrumentRead read;
    const int tooLong = FillOrderInfo(&r, &read);
    NewOrderObject();
    if (read.read) m_pOrder->SetReadInstrument(read.name, read.found, read.code);
    // An auction order is built on the auction's contract, which the host
    // names first; the row shown from its reply (reply kind 4) is the order.
    if (IsAuctionBook() && m_ReplyKind != 4) {
        AskAuctionContract();
        return;
    }
    if (tooLong >= 0) {
        // A price that does not fit the record is refused on its field.
        m_EntryState = kErrorShown;
        ShowError(StringText(kTextPriceAboveMaximum), tooLong);
        return;
    }
    if (!m_pOrder->Validate(r)) {
        m_EntryState = kErrorShown;
        ShowObjectError();
        return;
    }
    if (!CheckClientAndPan(r, true)) return;
    WaitForConfirmation(r, true);
}

// The auction-number inquiry: a number that is no auction's is refused on its
// field; otherwise the host is asked for the auction's contract and the state
// stays validating until its reply (OnHostData).
void COrderWindow::AskAuctionContract() {
    const std::string number = FieldText(FLD_AUCTION_NO);
    if (!m_pOrder->CheckAuctionNumber(number)) {
        m_EntryState = kErrorShown;
        ShowObjectError();
        return;
    }
    const int32_t side = FieldText(FLD_BUY_SELL) == StringText(kTextSideBuy) ? 1 : 2;
    m_pOrder->SendRequest1740(FieldText(FLD_SYMBOL).c_str(), orderentry::Number(number), side);
    m_SentFlag = 1;
}

// The client and PAN steps of a build: false when the build stops.
bool COrderWindow::CheckClientAndPan(ORDER_INFO& r, bool newOrder) {
    const int market = newOrder ? 1 : (InstrumentCode(localdb::FieldText(r.instrument_name)) < 201 ? 0 : 1);
    if (r.pro_client != 1) {
        CheckClientAccount(g_ClientAcWarning[market].load(), newOrder ? 1 : 0);
        if (!newOrder && m_pRetrieved) {
            std::memcpy(r.pan, m_pRetrieved->pan, sizeof r.pan);
            m_pOrder->SetPan(r);
        }
        const std::string participant = FieldText(FLD_PARTICIPANT);
        if (participant != localdb::FieldText(r.participant)) {
            SetText(r.participant, participant);
            m_pOrder->SetParticipant(r);
            if (!m_pOrder->CheckParticipant(market)) {
                m_EntryState = kErrorShown;
                ShowObjectError();
                return false;
            }
        }
        if (!newOrder) return true;
        if (IsAccountWithoutPan()) {
            ShowError(StringText(kTextPanNotOfAccount), 12);
            m_EntryState = kErrorShown;
            return false;
        }
        SetText(r.pan, LookupAccountPan().substr(0, 10));
        m_pOrder->SetPan(r);
        return true;
    }
    if (!newOrder) {
        if (m_pRetrieved) std::memcpy(r.pan, m_pRetrieved->pan, sizeof r.pan);
        m_pOrder->SetPan(r);
        return true;
    }
    const std::string proPan = g_ProPan;
    if (proPan.empty()) {
        ShowError(StringText(kTextPanNotOfAccount), 11);
        m_EntryState = kErrorShown;
        return false;
    }
    SetText(r.pan, proPan);
    m_pOrder->SetPan(r);
    return true;
}

void COrderWindow::WaitForConfirmation(const ORDER_INFO& r, bool newOrder) {
    m_EntryState = kWaitingConfirm;
    if (OrderConfirmation() != 1) {
        // The window's own confirm key: sent at once, without slicing. The
        // row is locked and the focus taken as soon as the request is posted
        // (SendConfirmed): nothing is drawn in between, so the screen ends as
        // it would, and the request waits for none of it.
        m_LockRowAfterPost = true;
        SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
        LockRowAfterPost();  // the key sent nothing: locked now
        DeleteOrderObject();
        return;
    }
    PadPriceDecimals();  // the row shows the price as it goes
    LockRow();
    std::string text;
    const int confirm = m_pOrder->GetConfirmText(text);
    const bool slicing =
        newOrder && confirm == 2 && localdb::FieldText(r.price) != StringText(kTextMarket) && g_ClientDetail[1].slicing == 1 &&
        (r.book_type == book::kStopLoss ||
         (r.book_type == book::kRegularLot && localdb::FieldText(r.disclosed_quantity) == StringText(kTextDisclosed)));
    if (slicing) {
        SliceOrder();
        return;
    }
    if (confirm == 1 || confirm == 2) {
        SetFocus();
        UpdateStatusLine();
        m_SentFlag = 0;
        return;
    }
    SetFocus();
    SendAndCount();
    DeleteOrderObject();
}

// The row of an order waiting for its confirm key: every field disabled, as
// it was noted for a return to editing.
void COrderWindow::LockRow() {
    for (int n = 0; n < 32; ++n) {
        SaveFieldEnabled(n);
        EnableField(n, false);
    }
}

void COrderWindow::LockRowAfterPost() {
    if (!m_LockRowAfterPost) return;
    m_LockRowAfterPost = false;
    LockRow();
    SetFocus();
    m_EntryState = kWaitingConfirm;
}

void COrderWindow::SliceOrder() {
    auto refuse = [this] {
        for (int n = 0; n < 32; ++n) {
            SaveFieldEnabled(n);
            EnableField(n, true);
        }
        m_EntryState = kErrorShown;
        ShowObjectError();
    };
    if (!m_pOrder->ConfirmFreezeSlicing()) return refuse();
    const int count = m_pOrder->GetSliceCount();
    if (count == 0) return refuse();
    if (CUtility* u = Utility()) u->SetOrderEntryWaiting(1);
    SetState(kParked);
    const int sent = m_pOrder->SendSliced(count);
    SetFocus();
    NewOrderObject();
    if (sent == 0) ShowSendFailure();
}

// Sends the order of the object: "Order Complete..." when it went, the
// failure on the message line (the row enabled again) when nothing went.
void COrderWindow::SendAndCount() {
    if (m_pOrder->SendOrder() == 0) {
        ShowSendFailure();
        return;
    }
    SetState(kComplete);
}

void COrderWindow::ShowSendFailure() {
    if (CUtility* u = Utility()) u->SetOrderEntryWaiting(0);
    for (int n = 0; n < 32; ++n) RestoreFieldEnabled(n);
    m_EntryState = kErrorShown;
    ShowError(StringText(kTextOrderNotSentToHost), -1);
}

// ---- Client master and PAN --------------------------------------------------------------------------

std::function<std::unique_ptr<IClientMasterUpdt>()>& ClientMasterMaker() {
    static std::function<std::unique_ptr<IClientMasterUpdt>()> maker;
    return maker;
}

void COrderWindow::CheckClientAccount(int ask, int refill) {
    CWnd* focus = CWnd::GetFocus();
    const std::string account = orderentry::TrimRight(FieldText(FLD_ACCOUNT));
    const std::string member = localdb::FieldText(Session(1).m_MemberId);
    if (account == member) {
        ShowError(StringText(kTextAccountIsOwnMemberId), -1);
        m_AccountText = FieldText(FLD_ACCOUNT);
        return;
    }
    ldb_client_info client{};
    if (FindClient(account, client)) {
        if (FieldText(FLD_ACCOUNT) != m_AccountText) {
            const std::string participant = localdb::FieldText(client.participant_id);
            SetFieldText(FLD_PARTICIPANT, participant.empty() ? member : participant);
        }
    } else {
        const bool yes = ask == 1 && orderentry::AskYesNo(StringText(kTextAddAccountQuestion));
        if (yes) {
            // The dealer adds the account in the client master; only the
            // master's records count afterwards, whatever the dialog answers.
            if (auto& make = ClientMasterMaker()) {
                if (std::unique_ptr<IClientMasterUpdt> dialog = make()) {
                    dialog->SetClientInfo(IClientMasterUpdt::kMarketCd, account);
                    dialog->DoModal();
                }
            }
            FocusField(FLD_ACCOUNT);
            if (refill == 1 && FindClient(account, client)) {
                const std::string participant = localdb::FieldText(client.participant_id);
                SetFieldText(FLD_PARTICIPANT, participant.empty() ? member : participant);
            }
        } else {
            ShowError(StringText(kTextAddAccountQuestion), -1);
            if (focus) focus->SetFocus();
        }
    }
    SetClientTexts(FieldText(FLD_ACCOUNT), FieldText(FLD_PARTICIPANT));
}

int COrderWindow::IsAccountWithoutPan() { return LookupAccountPan().empty() ? 1 : 0; }

std::string COrderWindow::LookupAccountPan() {
    ldb_client_info client{};
    return FindClient(FieldText(FLD_ACCOUNT), client) ? localdb::FieldText(client.pan) : std::string();
}

// ---- Modification and cancellation ----------------------------------------------------------------------

int COrderWindow::CheckMarketType() { return LoadForChange(true); }

int COrderWindow::RetrieveOrderToCancel() { return LoadForChange(false); }

int COrderWindow::LoadForChange(bool modify) {
    SetState(kValidating);
    const std::string market = FieldText(FLD_MARKET);
    DeleteOrderObject();
    if (modify && market != StringText(kTextMarketCd)) {
        SetLabelText(0, "");
        orderentry::ShowMessage("Invalid mkt-type ! ");
        return 0;
    }
    NewOrderObject();
    const std::string number = FieldText(FLD_ORDER_NO);
    ORDER_INFO& target = modify ? m_ModifyRecord : m_OrderRecord;
    target = ORDER_INFO{};
    target.operation = static_cast<int16_t>(modify ? 3 : 4);
    SPREAD_ENTRY spread{};
    const int result = m_pOrder->LoadForChange(number.c_str(), &target, &spread);
    if (result == 0) {
        SetState(kWaitingConfirm);
        EnableField(FLD_MARKET, false);
        EnableField(FLD_ORDER_NO, false);
        if (CUtility* u = Utility()) u->PostPooledMessage(this, WM_VIEW_REQUEST, modify ? 1 : 2, &target, sizeof target);
        return 1;
    }
    if (result == 70) {
        HandOverMultiLegOrder(spread, modify);
        return 1;
    }
    const bool shown = result == 68 || result == 71 || result == 102 || result == 103 ||
                       result == kTextOrderFullyTraded || result == kTextOrderAlreadyCancelled ||
                       result == kTextOrderNumberNotInBook || (modify && result == kTextAuctionModifyRefused);
    if (shown) {
        m_EntryState = kErrorShown;
        ShowObjectError();
    }
    return 0;
}

// A multi-leg order is changed in the multi-leg window: this row closes and
// that window gets the loaded legs (made by the factory when none is open).
void COrderWindow::HandOverMultiLegOrder(SPREAD_ENTRY& spread, bool modify) {
    SetState(kWaitingConfirm);
    EnableField(FLD_MARKET, false);
    EnableField(FLD_ORDER_NO, false);
    OnEscape();
    spread.operation = modify ? 8 : 9;
    CAppSession* s = GetAppSession();
    if (!s) return;
    CWnd* legs = s->g_WindowList.GetWindow(kKindMultiLegOrderWindow, 0);
    if (!legs) {
        CWnd* made = MultiLegWindowMaker() ? MultiLegWindowMaker()() : nullptr;
        legs = made ? s->g_WindowList.GetWindow(kKindMultiLegOrderWindow, 0) : nullptr;
    }
    if (legs && Utility()) Utility()->PostPooledMessage(legs, WM_VIEW_REQUEST, modify ? 3 : 4, &spread, sizeof spread);
}

std::function<CWnd*()>& COrderWindow::MultiLegWindowMaker() {
    static std::function<CWnd*()> maker = []() -> CWnd* { return CAppFactory().CreateMultiLegOrderWindow(true); };
    return maker;
}

void COrderWindow::BuildModification() {
    if (!m_pOrder) return;  // the loading step's object is gone: nothing to modify
    if (OrderConfirmation() != 1) ExpectRequest();
    m_SentFlag = 0;
    SetState(kValidating);
    FillParticipantFromAccount();
    ORDER_INFO r;
    InstrumentRead read;
    const int tooLong = FillOrderInfo(&r, &read);
    r.operation = 3;
    // The row has no price kind; the object compares it with the original's,
    // so a limit price reads 'L' and a market price keeps the original's kind.
    const char originalKind = m_pOrder->Original().price_kind;
    if (localdb::FieldText(r.price) != StringText(kTextMarket)) r.price_kind = 'L';
    else r.price_kind = originalKind == 'A' || originalKind == 'M' ? originalKind : 'M';
    if (tooLong >= 0) {
        m_EntryState = kErrorShown;
        ShowError(StringText(kTextPriceAboveMaximum), tooLong);
        return;
    }
    if (read.read) m_pOrder->SetReadInstrument(read.name, read.found, read.code);
    if (IsAuctionBook()) {
        AskAuctionContract();
        return;
    }
    if (!m_pOrder->Validate(r)) {
        m_EntryState = kErrorShown;
        ShowObjectError();
        return;
    }
    if (!CheckClientAndPan(r, false)) return;
    WaitForConfirmation(r, false);
}

void COrderWindow::ConfirmCancellation() {
    if (!m_pOrder) return;
    m_SentFlag = 0;
    m_OrderRecord.operation = 4;
    if (OrderConfirmation() != 1) ExpectRequest();
    m_pOrder->Validate(m_OrderRecord);
    m_EntryState = kWaitingConfirm;
    SetFocus();
    UpdateStatusLine();
    if (OrderConfirmation() != 1) SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
}

// ---- The confirm key -----------------------------------------------------------------------------------

void COrderWindow::SendConfirmed(bool storeClient) {
    if (!m_pOrder || !m_pRequest) return;
    ExpectRequest();
    if (m_pRequest->requestKind == otrequest::kQuickCancel) {
        SetState(kSending);
        ORDER_INFO r;
        FillQuickCancelInfo(&r);
        m_pOrder->QuickCancel(r, kKindOrderWindow);
        SetState(kComplete);
        DeleteOrderObject();
        return;
    }
    // "Sending to Host..." is not put on the line: nothing is drawn while the
    // order goes, and the line shows its outcome right after.
    m_EntryState = kSending;
    const int sent = m_pOrder->SendOrder();
    LockRowAfterPost();
    if (sent == 0) {
        ShowSendFailure();
        DeleteOrderObject();
        return;
    }
    SetState(kComplete);
    if (storeClient && m_pRequest->requestKind != otrequest::kOrderCancel) StoreClientDetail();
    DeleteOrderObject();
}

void COrderWindow::StoreClientDetail() {
    const int market = InstrumentCode(FieldText(FLD_INSTRUMENT)) < 201 ? 0 : 1;
    CLIENT_DETAIL& d = g_ClientDetail[market];
    SetText(d.participant, FieldText(FLD_PARTICIPANT));
    SetText(d.account, FieldText(FLD_ACCOUNT));
    const std::string proCli = FieldText(FLD_PRO_CLI);
    if (proCli == StringText(kTextProCliCli)) d.pro_cli = 2;
    else if (proCli == StringText(kTextProCliPro)) d.pro_cli = 1;
}

// ---- The message line ----------------------------------------------------------------------------------

void COrderWindow::ShowObjectError() {
    std::string text;
    int32_t field = -1;
    if (m_pOrder) m_pOrder->GetErrorText(text, field);
    ShowError(text, field);
}

void COrderWindow::ShowError(const std::string& text, int field) {
    ShowPendingStatus();  // the line it replaces was there first
    SetLabelText(0, "");
    SetLabelText(1, "");
    ShowLabel(0, false);
    ShowLabel(1, false);
    if (!text.empty()) {
        SetLabelText(2, text);
        ShowLabel(2, true);
    }
    if (field == -1) return;
    FocusErrorField(field);
    if (CGEdit* e = Edit(field)) {
        e->SetWindowText(FieldText(field).c_str());
        e->SetSel(0, -1);
    }
}

int COrderWindow::FocusErrorField(int& field) {
    struct Map {
        int from, to;
    };
    static const Map kMap[] = {{1, 1},   {28, 1},  {2, 4},   {3, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 9},
                               {8, 10},  {72, 10}, {9, 12},  {10, 13}, {11, 28}, {12, 29}, {61, 29}, {62, 29},
                               {13, 15}, {14, 15}, {17, 15}, {15, 16}, {16, 17}, {18, 19}, {19, 30}, {63, 30},
                               {64, 30}, {20, 31}, {21, 26}, {22, 20}, {23, 21}, {24, 22}, {25, 18}, {26, 24},
                               {68, 33}, {70, 33}, {71, 33}, {100, 33}, {103, 33}, {104, 34}, {105, 35}};
    int control = -1;
    for (const Map& m : kMap)
        if (m.from == field) control = m.to;
    if (control < 0 && field >= 73 && field <= 81) control = FLD_ORDER_NO;
    // A number the table does not name and that is no control of the row
    // (the legs' numbers) falls to the book type.
    if (control < 0) control = field >= 0 && field < FLD_COUNT ? field : FLD_BOOK_TYPE;
    field = control;
    if (FieldEnabled(control) && FieldShown(control)) {
        FocusField(control, false);
        return 1;
    }
    FocusField(FLD_BOOK_TYPE, false);
    return 0;
}

// ---- Host replies ------------------------------------------------------------------------------------------

LRESULT COrderWindow::OnHostData(WPARAM wParam, LPARAM lParam) {
    auto release = [lParam] {
        if (lParam != 0) CUtility::FreeMessage(lParam, 1);
    };
    if (!m_pRequest) {
        release();
        return 0;
    }
    m_pRequest->market = static_cast<int16_t>(wParam & 0xFF);
    void* data = nullptr;
    const size_t length = HIWORD(wParam);
    CMDIChild* frame = GetFrame();
    const bool visible = frame ? frame->IsWindowVisible() : IsWindowVisible();
    if (!visible || lParam == 0 || !CUtility::LockMessage(lParam, &data, 1) || data == nullptr) {
        release();
        return 0;
    }
    ORDER_INFO q{};
    q.side = m_pRequest->side;
    const int kind = m_pRequest->requestKind;
    const std::string book =
        kind == 5 || (kind == 6 && IsAuctionBook()) ? FieldText(FLD_BOOK_TYPE) : localdb::FieldText(m_pRequest->bookType);
    q.book_type = static_cast<int16_t>(BookTypeCode(book));
    q.operation = static_cast<int16_t>(kind);
    int field = -1;
    int32_t code = 0;
    std::string text;
    int result = 0;
    HostMessage reply{static_cast<uint8_t*>(data), length};
    if (!m_pOrder) {
        // The inquiry's object is gone (sent or replaced): nothing to reload.
        release();
        return 1;
    }
    if (m_pRequest->market == 0) {
        result = m_pOrder->OnHostReply(reply, &q, &code, text);
        // The host answers with the contract of the auction asked for: another
        // contract than the row's means the number typed is not its auction.
        // A row without a contract yet takes the auction's and is not compared.
        const std::string symbol = FieldText(FLD_SYMBOL);
        const std::string series = FieldText(FLD_SERIES);
        const bool rowHasContract = symbol != StringText(kTextSymbol) || series != StringText(kTextSeries);
        if (result != 0 && code == TC_AUCTION_INQUIRY_REPLY && rowHasContract &&
            (localdb::FieldText(q.symbol) != symbol || localdb::FieldText(q.series) != series)) {
            result = 0;
            field = 25;
            text = StringText(kTextAuctionMismatch);
        }
    } else {
        MULTILEG_ORDER_DETAILS spare{};
        result = m_pOrder->ProcessHostReply(reply, &q, &spare, &code, text);
    }
    if (result == 1) {
        if (!text.empty() && kind == 6) {
            SetState(kWaitingConfirm);
            SetLabelText(1, text);
            ShowLabel(1, true);
            for (int n = 0; n < FLD_COUNT; ++n) EnableField(n, false);
            if (frame) frame->SetFocus();
            if (code == 2061) m_EntryState = kSending;
        }
        const int reload = code == 1711 ? 1 : code == 1721 ? 2 : code == TC_AUCTION_INQUIRY_REPLY ? 4 : 0;
        if (reload != 0)
            if (CUtility* u = Utility()) u->PostPooledMessage(this, WM_VIEW_REQUEST, static_cast<WORD>(reload), &q, sizeof q);
    } else {
        if (code == TC_AUCTION_INQUIRY_REPLY) field = 25;
        ShowError(text, field);
        m_EntryState = kEntering;
    }
    m_SentFlag = 0;
    release();
    return 1;
}
