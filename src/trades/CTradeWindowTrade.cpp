// What the trade window does with a trade: fetching it through a new trade
// object, showing its contract and sides, the account and client-master
// checks, validating a modification, preparing a cancellation, sending on the
// confirm key and taking the host's replies.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/OrderEntrySettings.h"
#include "common/OtRequestKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "orderentry/IClientMasterUpdt.h"
#include "orderentry/COrderEntryLink.h"
#include "app/TextIds.h"
#include "orderentry/TextIds.h"
#include "runtime/PooledMessage.h"
#include "runtime/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "trades/CTradeWindow.h"
#include "trades/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"

namespace {

std::string Text(unsigned id) { return platform::StringText(id); }


// Removes blanks and zeros from the end only. \"AB12  \" becomes \"AB12\", leading blanks stay,
// and a text of blanks alone becomes empty.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// A field's text into a fixed record field: blank-filled to `width`, then a zero.
template <size_t N>
void PutBlankFilled(char (&field)[N], const std::string& text, size_t width) {
    // Text beyond width is cut and a shorter one is padded: \"AB1\" with width 5 is stored as
    // \"AB1\" and two blanks. The first memset leaves the closing zero, so width has to be smaller
    // than N.
    std::memset(field, 0, N);
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

// A null record gives a zeroed trade, so the list and show methods can run without a fetched one.
// The bytes are copied, which requires TRADE_INFO to be no larger than ORDER_INFO.
TRADE_INFO AsTrade(const ORDER_INFO* r) {
    TRADE_INFO t{};
    if (r) std::memcpy(&t, r, sizeof t);
    return t;
}

// The reverse copy reads the size of an ORDER_INFO from a trade. With AsTrade reading in the other
// direction, the two records must keep the same size and layout.
ORDER_INFO AsOrder(const TRADE_INFO& t) {
    ORDER_INFO r;
    std::memcpy(&r, &t, sizeof r);
    return r;
}

}  // namespace

// ---- Lists -------------------------------------------------------------------------------

void CTradeWindow::FillMarketList() {
    // The list holds only the markets with a logon, each with its market number as the item data.
    // It is rebuilt on every call, so it follows later logons.
    ClearCtrlList(kMarket);
    for (int market = 0; market <= 1; ++market)
        if (LoggedOn(market)) AddCtrlListItem(kMarket, CAppSession::GetMarketSuffix(market).c_str(), market);
    SetCtrlListWrap(kMarket, TRUE);
    // The request's market comes first, then the session's current market, and 1 remains when
    // there is neither.
    int market = 1;
    if (m_pRequest) market = m_pRequest->market;
    else if (CAppSession* s = GetAppSession()) market = s->GetCurrentMarket();
    SelectListEntry(kMarket, CAppSession::GetMarketSuffix(market));
}

// A two-letter list (first, second) showing the side's current letter (the
// first when none), open when the derivatives session's flag allows it.
void CTradeWindow::FillLetterList(int field, const char* first, const char* second, char current, int flag) {
    ClearCtrlList(field);
    AddCtrlListItem(field, first, 0);
    AddCtrlListItem(field, second, 1);
    SetCtrlListWrap(field, TRUE);
    // With \"O\" and \"C\" and a stored letter C the list shows \"C\"; a zero letter falls back to
    // \"O\".
    SelectListEntry(field, current ? std::string(1, current) : first);
    ShowField(field, true);
    CMarketSession* cd = Session(1);
    // Without a CD session, or with a flag other than 1, the field is shown but closed.
    EnableField(field, cd && cd->m_SystemFlagsHigh[flag] == 1);
}

// The trade is read afresh from the stored record, so that must be in place first. The last
// argument, 1, is the index of the session flag that opens the field; the cover list uses index 2.
void CTradeWindow::FillOpenCloseList(int field) {
    const TRADE_INFO t = AsTrade(m_pTradeRecord);
    FillLetterList(field, "O", "C", field == kBuyOpenClose ? t.buy_open_close : t.sell_open_close, 1);
}

void CTradeWindow::FillCoverList(int field) {
    const TRADE_INFO t = AsTrade(m_pTradeRecord);
    FillLetterList(field, "U", "V", field == kBuyCover ? t.buy_cover_uncover : t.sell_cover_uncover, 2);
}

void CTradeWindow::FillParticipantList(int field) {
    const bool cm = LoggedOn(0), cd = LoggedOn(1);
    // With neither market logged on the list and its text are left untouched.
    if (!cm && !cd) return;
    const TRADE_INFO t = AsTrade(m_pTradeRecord);
    ClearCtrlList(field);
    const std::string own = Trimmed(field == kBuyParticipant ? localdb::FieldText(t.buy_participant) : localdb::FieldText(t.sell_participant));
    AddCtrlListItem(field, own.c_str(), 0);
    // NCIT is offered as a second entry when only the cash market is logged on, or when both are
    // and the type is at most 200. A type of 300 with both logged on gets just the trade's own
    // participant.
    const int type = InstrumentType(localdb::FieldText(t.instrument_name));
    if ((cm && !cd) || (cm && cd && type <= 200)) AddCtrlListItem(field, "NCIT", 1);
    SetCtrlListWrap(field, TRUE);
    SelectListEntry(field, own);
}

void CTradeWindow::GetBookTypeText(const char* digit, std::string& text) {
    static const char* const kLetters[] = {"", "N", "O", "D", "A"};
    // The digit indexes the letters: \"1\" gives N and \"3\" gives D. Null, 0, 5 or a text that
    // isn't a number gives an empty result.
    const int d = digit ? std::atoi(digit) : 0;
    text = d >= 1 && d <= 4 ? kLetters[d] : "";
}

// ---- Fetching --------------------------------------------------------------------------------

namespace {
// Does the work for both kinds of fetch, with the caller's own buffer. A result of 1 means the
// trade was loaded; it appears later, when OnViewRequest takes the posted message.
int Fetch(CTradeWindow& w, CTradeFO*& object, ORDER_INFO& buffer, int operation) {
    // Each fetch starts with a new object, so nothing held from an earlier trade can affect the
    // changed-value tests.
    delete object;
    object = new CTradeFO(CTradeWindow::ObjectLink());
    const int32_t number = static_cast<int32_t>(std::atol(w.FieldText(CTradeWindow::kTradeNumber).c_str()));
    std::memset(&buffer, 0, sizeof buffer);
    buffer.operation = static_cast<int16_t>(operation);
    // The operation serves twice: it goes into the buffer and becomes the message kind, so 1 leads
    // to the modification display and 2 to the cancellation display.
    if (object->LoadTrade(number, &buffer) == 1) {
        // Shown from the message, as a host reply is.
        if (CAppSession* s = GetAppSession())
            s->GetUtility().PostPooledMessage(&w, WM_VIEW_REQUEST, static_cast<WORD>(operation), &buffer,
                                              sizeof buffer);
        return 1;
    }
    return 0;
}
}  // namespace

int CTradeWindow::FetchModificationTrade() {
    // The reason for a failure is held by the trade object, so the object is kept and the error is
    // shown from it.
    if (Fetch(*this, m_pTrade, m_ModifyBuffer, 1) == 0) ShowObjectError();
    return 1;
}

int CTradeWindow::FetchCancellationTrade() {
    if (Fetch(*this, m_pTrade, m_CancelBuffer, 2) == 0) {
        // Set before the error is shown, and read by ShowCancellationRequest, which then leaves
        // the status line alone.
        m_nMode = kErrorShown;
        ShowObjectError();
    }
    return 1;
}

void CTradeWindow::StoreTradeRecord(const ORDER_INFO* record) {
    // The old record is freed before the new one is copied, so the argument must not be
    // m_pTradeRecord itself.
    delete m_pTradeRecord;
    m_pTradeRecord = new ORDER_INFO(*record);
}

// ---- Showing -----------------------------------------------------------------------------

void CTradeWindow::SetCashContractFields() {
    SetFieldText(kSeries, "SE");
    ShowField(kSeries, true);
    EnableField(kSeries, true);
    // The three derivative fields are emptied and closed, so that values from a derivative shown
    // earlier don't remain.
    for (int n : {kExpiry, kStrike, kOptionType}) {
        SetFieldText(n, "");
        EnableField(n, false);
    }
    ShowField(kExpiry, false);
    SetFieldText(kSeries, "GS");
    SetFieldText(kBookType, "A");
}

// A future's or an option's fields: the series hidden, the expiry (and an
// option's strike and option type) open and filled from the trade.
void CTradeWindow::SetDerivativeContractFields(bool option) {
    const TRADE_INFO t = AsTrade(m_pTradeRecord);
    SetFieldText(kSeries, "");
    EnableField(kSeries, false);
    ShowField(kSeries, false);
    ShowField(kExpiry, true);
    EnableField(kExpiry, true);
    SetFieldText(kExpiry, Text(kTextNoDate));
    SetFieldText(kStrike, option ? Text(kTextStrikeField) : std::string());
    // The option flag opens strike and option type together. For a future both are empty and
    // closed, even if the record has something in them.
    EnableField(kStrike, option);
    SetFieldText(kOptionType, "");
    EnableField(kOptionType, option);
    SetFieldText(kExpiry, localdb::FieldText(t.expiry_date));
    if (option) {
        SetFieldText(kStrike, localdb::FieldText(t.strike_price));
        SetFieldText(kOptionType, localdb::FieldText(t.option_type));
    }
    std::string book;
    // The record holds the book type as a digit, so it is turned into its letter before it is
    // shown.
    GetBookTypeText(t.market_type, book);
    SetFieldText(kBookType, book);
}

namespace {

// The fields of one side of the trade.
struct SideFields {
    // Field numbers rather than values, which lets ShowTradeSide use the same code for either side
    // and reach the opposite side's fields as well.
    int member, openClose, cover, account, participant;
};
constexpr SideFields kBuySide{CTradeWindow::kBuyMember, CTradeWindow::kBuyOpenClose, CTradeWindow::kBuyCover,
                              CTradeWindow::kBuyAccount, CTradeWindow::kBuyParticipant};
constexpr SideFields kSellSide{CTradeWindow::kSellMember, CTradeWindow::kSellOpenClose, CTradeWindow::kSellCover,
                               CTradeWindow::kSellAccount, CTradeWindow::kSellParticipant};

}  // namespace

// A side the trade has, filled; a trade of this side alone empties the other.
void CTradeWindow::ShowTradeSide(bool buy, const TRADE_INFO& t, const std::string& member) {
    // In the record, side 1 is a buy, 2 a sell and 3 both. ShowTradeDetails calls this for each
    // side, and the call for a side the trade lacks returns without touching a field.
    const int16_t own = buy ? 1 : 2;
    if (t.side != own && t.side != 3) return;
    const SideFields& f = buy ? kBuySide : kSellSide;
    FillOpenCloseList(f.openClose);
    FillCoverList(f.cover);
    SetFieldText(f.member, member);
    SetFieldText(f.account, localdb::FieldText(buy ? t.buy_account : t.sell_account));
    FillParticipantList(f.participant);
    // For side 1 the sell fields are emptied after the buy fields are filled. For side 3 neither
    // call goes further than this, so the second can't wipe what the first has filled.
    if (t.side != own) return;
    const SideFields& o = buy ? kSellSide : kBuySide;
    for (int n : {o.member, o.openClose, o.cover, o.account, o.participant}) {
        ClearCtrlList(n);
        SetFieldText(n, "");
    }
}

// Fills the fields for both kinds of request from the stored record. It also opens some of them,
// so callers must set the final visible and enabled states afterwards.
void CTradeWindow::ShowTradeDetails() {
    const TRADE_INFO t = AsTrade(m_pTradeRecord);
    SetFieldText(kBuyMarker, Text(kTextSideBuy));
    SetFieldText(kInstrument, localdb::FieldText(t.instrument_name));
    const int type = InstrumentType(localdb::FieldText(t.instrument_name));
    SetFieldText(kSymbol, localdb::FieldText(t.symbol));
    // Types up to 200 are shown as cash contracts, 201 to 1000 as derivatives without strike and
    // option type, and those above 1000 as options.
    if (type <= 200) SetCashContractFields();
    else SetDerivativeContractFields(type > 1000);
    SetFieldText(kQuantity, localdb::FieldText(t.quantity));
    SetFieldText(kPrice, localdb::FieldText(t.price));
    SetFieldText(kSellMarker, Text(kTextSideSell).substr(0, 1));
    const bool cm = LoggedOn(0), cd = LoggedOn(1);
    // With one market logged on, its member id is used whatever the instrument. With both or
    // neither the type decides: 150 takes market 0 and 300 takes market 1.
    const int memberMarket = cd && !cm ? 1 : cm && !cd ? 0 : type > 200 ? 1 : 0;
    CMarketSession* ms = Session(memberMarket);
    const std::string member =
        ms ? Trimmed(std::string(ms->m_MemberId, strnlen(ms->m_MemberId, sizeof ms->m_MemberId))) : "";
    ShowTradeSide(true, t, member);
    ShowTradeSide(false, t, member);
    ShowLabel(6, true);
}

void CTradeWindow::ShowCancellationDetails() {
    ShowField(kMarket, false);
    ShowField(kTradeNumber, false);
    for (int l = 0; l <= 2; ++l) ShowLabel(l, false);
    ShowTradeDetails();
    // This loop must come after ShowTradeDetails, which opens contract and list fields. Every
    // detail ends up visible and closed, since a cancellation changes nothing in the trade.
    for (int n = kBuyMarker; n < kFieldCount; ++n) {
        ShowField(n, true);
        EnableField(n, false);
    }
    ShowLabel(6, true);
    SetMode(kWaiting);
    // With all the detail fields closed, the view itself takes the focus, so that OnKeyDown
    // receives the keypad's Enter and the right-hand Ctrl.
    SetFocus();
    Invalidate(TRUE);
}

void CTradeWindow::ShowModificationDetails() {
    ShowField(kMarket, false);
    ShowField(kTradeNumber, false);
    for (int l = 0; l <= 2; ++l) ShowLabel(l, false);
    // The cover fields start closed and only FillCoverList can open them, according to the session
    // flag. The loop below leaves them out so that it doesn't undo that choice.
    EnableField(kBuyCover, false);
    EnableField(kSellCover, false);
    ShowTradeDetails();
    for (int n = kBuyMarker; n < kFieldCount; ++n) {
        ShowField(n, true);
        if (n != kBuyCover && n != kSellCover) EnableField(n, false);
    }
    // The quantity is opened for every trade, and comes after the loop because the loop closes it.
    EnableField(kQuantity, true);
    const TRADE_INFO t = AsTrade(m_pTradeRecord);
    const std::string member = MemberId();
    const int type = InstrumentType(localdb::FieldText(t.instrument_name));
    // The locks are cleared for each trade, since a side the trade lacks isn't visited below and
    // would keep the lock of the trade before it.
    m_nBuyAccountLocked = m_nSellAccountLocked = 0;
    if (t.side == 1 || t.side == 3) {
        const bool editable = Trimmed(FieldText(kBuyAccount)) != member && type > 200;
        EnableField(kBuyAccount, editable);
        m_nBuyAccountLocked = editable ? 0 : 1;
        // The participant is hidden again after the loop showed it, but its text stays filled.
        // Lookups still update it and ValidateModification still reads it.
        ShowField(kBuyParticipant, false);
        EnableField(kBuyParticipant, false);
    }
    if (t.side == 2 || t.side == 3) {
        const bool editable = Trimmed(FieldText(kSellAccount)) != member;
        EnableField(kSellAccount, editable);
        m_nSellAccountLocked = editable ? 0 : 1;
        ShowField(kSellParticipant, false);
        EnableField(kSellParticipant, false);
    }
    ShowLabel(6, true);
    FocusField(kQuantity);
    SetMode(kWaiting);
    // The texts just shown become the reference, so the first client lookup happens only after an
    // account has been edited.
    m_strLastBuyAccount = FieldText(kBuyAccount);
    m_strLastSellAccount = FieldText(kSellAccount);
}

// ---- Field order and accounts ---------------------------------------------------------------

void CTradeWindow::AccountCheck(int field) {
    // The default text counts as no entry. A real entry is checked with ask 0, so moving between
    // fields never opens the question box.
    if (FieldText(field) == Text(kTextAccount)) {
        ShowError(Text(kTextAccountNoMustBeEntered), -1);
        return;
    }
    CheckClientInMaster(field, 0);
}

// Forward, the order is buy account, sell account, quantity. True means the focus was moved here;
// false leaves the key to the view's routing, as for a forward Tab from the quantity.
bool CTradeWindow::MoveInFieldOrder(int field, bool backward) {
    auto usable = [this](int n) { return FieldEnabled(n) && FieldShown(n); };
    int target = -1;
    if (!backward && field == kBuyAccount) {
        AccountCheck(field);
        // A trade with a closed sell account goes from the buy account directly to the quantity.
        target = usable(kSellAccount) ? kSellAccount : kQuantity;
    } else if (!backward && field == kSellAccount) {
        AccountCheck(field);
        target = kQuantity;
    } else if (backward && field == kQuantity) {
        // Going back from the quantity, the first field that is both open and visible wins. If
        // just the sell account qualifies it is chosen last, and if none does the buy account is
        // the target.
        for (int n : {kBuyCover, kBuyOpenClose, kSellParticipant, kSellAccount})
            if (usable(n)) {
                target = n;
                break;
            }
        if (target < 0) target = kBuyAccount;
    } else if (backward && (field == kBuyAccount || field == kSellAccount)) {
        // Going back from an account only runs the check; the move itself is left to the view's
        // routing.
        AccountCheck(field);
        return false;
    }
    if (target < 0) return false;
    FocusField(target);
    return true;
}

// Returns 1 when a client was found, and 0 both for an unknown account and for one that hasn't
// changed since the last call.
int CTradeWindow::LookupClientParticipant(int accountField) {
    std::string& last = accountField == kBuyAccount ? m_strLastBuyAccount : m_strLastSellAccount;
    const std::string text = FieldText(accountField);
    if (text == last) return 0;
    ldb_client_info client{};
    const bool found = FindClient(Trimmed(text), client);
    if (found) {
        // A client without a participant of its own is given the member id, so a known account
        // always replaces the old participant.
        const std::string p = Trimmed(localdb::FieldText(client.participant_id));
        SetFieldText(accountField == kBuyAccount ? kBuyParticipant : kSellParticipant, p.empty() ? MemberId() : p);
    }
    // Remembered even when no client was found, so an unknown account isn't searched for again
    // until its text changes.
    last = text;
    return found ? 1 : 0;
}

// Compares one account with the client master and reports through the error line or a question,
// without returning a result. Only ask 1 permits the question; with another value the same text is
// shown as an error.
void CTradeWindow::CheckClientInMaster(int accountField, int ask) {
    const bool buy = accountField == kBuyAccount;
    // A locked account can't have been edited in this window, so there is nothing to check.
    if (buy ? m_nBuyAccountLocked : m_nSellAccountLocked) return;
    std::string& last = buy ? m_strLastBuyAccount : m_strLastSellAccount;
    const std::string text = Trimmed(FieldText(accountField));
    const int participantField = buy ? kBuyParticipant : kSellParticipant;
    if (text == MemberId()) {
        ShowError(Text(kTextAccountIsOwnMemberId), -1);
    } else {
        ldb_client_info client{};
        if (FindClient(text, client)) {
            // The participant is replaced only if the account text differs from the last one,
            // which preserves a participant chosen for the same account.
            if (FieldText(accountField) != last) {
                const std::string p = Trimmed(localdb::FieldText(client.participant_id));
                SetFieldText(participantField, p.empty() ? MemberId() : p);
                if (CGEdit* e = Edit(participantField)) e->SetSel(0, -1);
            }
        } else {
            // Taken before the question or error can move the focus, so it can be given back
            // below.
            CWnd* before = CWnd::GetFocus();
            const std::string question = Text(kTextAddAccountQuestion);
            const bool yes = ask == 1 && AskQuestion()(question);
            if (yes) {
                if (auto& make = ClientMasterMaker())
                    if (std::unique_ptr<IClientMasterUpdt> dialog = make()) {
                        dialog->SetClientInfo(IClientMasterUpdt::kMarketCd, text);
                        dialog->DoModal();
                    }
                FocusField(accountField);
                // The master is searched again because the dialog may have been closed without
                // adding the client. The PAN is taken over only when the account is now found.
                if (FindClient(text, client) && m_pTradeRecord) {
                    TRADE_INFO t = AsTrade(m_pTradeRecord);
                    std::memcpy(buy ? t.buy_pan : t.sell_pan, client.pan, 11);
                    *m_pTradeRecord = AsOrder(t);
                }
            } else {
                ShowError(question, -1);
                // The window that had the focus may have been destroyed meanwhile, so its handle
                // is tested first.
                if (before && before->m_hWnd) before->SetFocus();
            }
        }
    }
    // Recorded after every outcome, which also tells LookupClientParticipant that this account has
    // been dealt with.
    last = FieldText(accountField);
}

// ---- Validation and sending --------------------------------------------------------------------

int CTradeWindow::ValidateModification() {
    // Both come from a successful fetch; without them there is nothing to compare the fields with.
    if (!m_pTradeRecord || !m_pTrade) return 1;
    SetMode(kValidating);
    for (int n = kBuyMarker; n < kFieldCount; ++n) {
        // The state must be saved before the field is closed, or restoring it would leave every
        // field disabled.
        RememberControlEnable(n);
        EnableField(n, false);
    }
    SetFocus();
    // Done before the fields are read below, so that a participant belonging to a newly typed
    // account goes into the trade.
    LookupClientParticipant(kBuyAccount);
    LookupClientParticipant(kSellAccount);
    TRADE_INFO t = AsTrade(m_pTradeRecord);
    PutBlankFilled(t.buy_broker_id, FieldText(kBuyMember), 5);
    // An empty field keeps the letter from the record, and also avoids taking the first character
    // of an empty text as a new value.
    t.buy_open_close = FieldText(kBuyOpenClose).empty() ? t.buy_open_close : FieldText(kBuyOpenClose)[0];
    t.buy_cover_uncover = FieldText(kBuyCover).empty() ? t.buy_cover_uncover : FieldText(kBuyCover)[0];
    PutBlankFilled(t.buy_account, FieldText(kBuyAccount), 10);
    PutBlankFilled(t.buy_participant, FieldText(kBuyParticipant), 12);
    // Cut to 9 characters and filled with zeros rather than blanks, unlike the id and account
    // fields around it.
    const std::string quantity = FieldText(kQuantity).substr(0, 9);
    std::memset(t.quantity, 0, sizeof t.quantity);
    std::memcpy(t.quantity, quantity.data(), quantity.size());
    PutBlankFilled(t.sell_broker_id, FieldText(kSellMember), 5);
    t.sell_open_close = FieldText(kSellOpenClose).empty() ? t.sell_open_close : FieldText(kSellOpenClose)[0];
    t.sell_cover_uncover = FieldText(kSellCover).empty() ? t.sell_cover_uncover : FieldText(kSellCover)[0];
    PutBlankFilled(t.sell_account, FieldText(kSellAccount), 10);
    PutBlankFilled(t.sell_participant, FieldText(kSellParticipant), 12);
    // This setting is handed to CheckClientInMaster, where the value 1 allows the question about
    // adding an unknown account.
    const int ask = g_ClientAcWarning[1].load();
    t.operation = 1;
    // The shared way out after a failed check. The fields regain their saved states, and the next
    // field key changes kErrorShown to kEditing.
    auto fail = [this] {
        m_nMode = kErrorShown;
        for (int n = kBuyMarker; n < kFieldCount; ++n) RestoreControlEnable(n);
        ShowObjectError();
        return 1;
    };
    if (!m_pTrade->SetTrade(AsOrder(t))) return fail();
    const std::string member = MemberId();
    // A trade of side 3 passes through both rounds, buy first; a single-sided one skips the other
    // round.
    for (int16_t side : {int16_t(1), int16_t(2)}) {
        if (!(t.side == side || t.side == 3)) continue;
        const bool buy = side == 1;
        CheckClientInMaster(buy ? kBuyAccount : kSellAccount, ask);
        // The client master question may have filled the PAN.
        const TRADE_INFO now = AsTrade(m_pTradeRecord);
        // The PAN is taken from the stored record again because t was copied before the check;
        // without this an added client's PAN would be missing from the request.
        std::memcpy(buy ? t.buy_pan : t.sell_pan, buy ? now.buy_pan : now.sell_pan, 11);
        char participant[13] = {};
        // At most 12 characters are copied into 13 zeroed bytes, so the text passed on always ends
        // with a zero.
        const std::string p = Trimmed(FieldText(buy ? kBuyParticipant : kSellParticipant).substr(0, 12));
        std::memcpy(participant, p.data(), p.size());
        const std::string account = Trimmed(buy ? localdb::FieldText(t.buy_account) : localdb::FieldText(t.sell_account));
        char* pan = buy ? t.buy_pan : t.sell_pan;
        const bool accountChanged =
            buy ? m_pTrade->IsBuyAccountChanged(account.c_str()) : m_pTrade->IsSellAccountChanged(account.c_str());
        const bool participantChanged =
            buy ? m_pTrade->IsBuyParticipantChanged(participant) : m_pTrade->IsSellParticipantChanged(participant);
        const std::string panText = Trimmed(std::string(pan, strnlen(pan, 11)));
        const bool panChanged = m_pTrade->IsPanChanged(panText.c_str(), side) != 0;
        // The PAN work is skipped when nothing relevant has changed. A changed account that equals
        // the member id doesn't count by itself, but a changed PAN or participant still does.
        if ((account != member && accountChanged) || panChanged || participantChanged) {
            if (accountChanged) {
                if (m_pTrade->CheckAccountPan(side, account.c_str(), participant)) return fail();
                // A changed account takes the PAN that belongs to it in place of the old one. Up
                // to 10 characters are copied into 11 cleared bytes, which keeps a closing zero.
                const std::string found = m_pTrade->GetAccountPan(account.c_str(), participant);
                std::memset(pan, 0, 11);
                std::memcpy(pan, found.data(), found.size() < 10 ? found.size() : 10);
            } else if (p == member && panText.empty()) {
                m_pTrade->SetPanMissingError(side);
                return fail();
            }
        }
    }
    // The object received the trade before the PANs were settled, so they are handed over here
    // once both sides have passed.
    m_pTrade->KeepPans(AsOrder(t));
    SetMode(kConfirming);
    return 1;
}

// No field is read or checked, as a cancellation sends the trade as it was fetched. Only the
// operation is changed, to 2, in the stored record and in the trade object.
int CTradeWindow::PrepareCancellation() {
    SetMode(kConfirming);
    if (!m_pTradeRecord) return 1;
    TRADE_INFO t = AsTrade(m_pTradeRecord);
    t.operation = 2;
    *m_pTradeRecord = AsOrder(t);
    if (m_pTrade) m_pTrade->SetTrade(AsOrder(t));
    return 1;
}

// The flag sets when completion is shown: with true both modes are set before the request goes
// out, with false kComplete follows the send. The field reports pass true and the view's own keys
// pass false.
void CTradeWindow::ConfirmAndSend(bool bothModesFirst) {
    // Sending is possible only from the confirmation. Since the mode changes before the send, a
    // repeated key finds another mode and is turned away here.
    if (m_nMode != kConfirming || !m_pTrade || !m_pTradeRecord) return;
    const TRADE_INFO t = AsTrade(m_pTradeRecord);
    // Types above 100 use the first send method and the rest use the alternative one; a type of
    // exactly 100 takes the alternative.
    const bool firstPath = InstrumentType(localdb::FieldText(t.instrument_name)) > 100;
    SetMode(kSending);
    if (bothModesFirst) SetMode(kComplete);
    if (firstPath) m_pTrade->SendTradeRequest();
    else m_pTrade->SendTradeRequestAlt();
    if (!bothModesFirst) SetMode(kComplete);
}

// ---- Replies ---------------------------------------------------------------------------------

LRESULT CTradeWindow::OnHostData(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage received(wParam, lParam);
    CMDIChild* frame = GetFrame();
    const bool visible = frame ? frame->IsWindowVisible() : IsWindowVisible();
    // A hidden window ignores replies, so it neither shows their text nor keeps it as the last
    // reply.
    if (!visible || !received) return 1;
    HostMessage message{received.data(), received.length()};
    ORDER_INFO record{};
    uint8_t buffer[320] = {};
    int32_t code = 0;
    std::string text;
    int result = -1;
    // Only the CD market sends trade replies: a window whose market field
    // names neither market is taken as the CD market's.
    if (!m_pTrade) m_pTrade = new CTradeFO(ObjectLink());
    // The trade object decodes the message into the record, code and text. A result of 1 is
    // handled by code, 0 shows the text as an error, and any other value leaves the window
    // unchanged.
    result = m_pTrade->ProcessReply(message, &record, buffer, &code, text);
    if (result == 1) {
        switch (code) {
            case TC_TRADE_REPLY_5439:
            case TC_TRADE_CANCEL_REPLY:
            case TC_TRADE_MODIFY_REPLY:
            case TC_TRADE_CANCEL_DONE:
            case TC_TRADE_MODIFY_DONE:
            case TC_TRADE_REPLY_5570:
                // The text is stored before UpdateStatus runs, so it is in place when the status
                // is refreshed.
                m_strLastReply = text;
                UpdateStatus();
                break;
            case TC_TRADE_INQUIRY_REPLY:
                // The trade from an inquiry reply is posted back to this window with the request
                // kind, and so follows the same display path as one loaded by Fetch. Without a
                // modify or cancel request it is dropped.
                if (m_pRequest && (m_pRequest->requestKind == otrequest::kTradeModify || m_pRequest->requestKind == otrequest::kTradeCancel))
                    if (CAppSession* s = GetAppSession())
                        s->GetUtility().PostPooledMessage(this, WM_VIEW_REQUEST,
                                                          static_cast<WORD>(m_pRequest->requestKind), &record,
                                                          sizeof record);
                break;
            default:
                // A code not listed above is shown only if it brought a text, so an empty reply
                // doesn't put up a blank error.
                if (!text.empty()) ShowError(text, 0);
                break;
        }
    } else if (result == 0) {
        ShowError(text, 0);
    }
    return 1;
}
