// The trade object's look-up (user database, auction trades, then the host),
// the trade form filled from the stored records, the two send paths and the
// reply hand-over.
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/TransactionCodes.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "trades/CTrade.h"
#include "trades/PrevTradesList.h"
#include "trades/TextIds.h"
#include "orderentry/TextIds.h"

namespace {

// Finds a trade by number and turns the stored records into the trade form, then sends its
// modification or cancellation through the host helper. LoadTrade tries the order index and then
// the auction index, both through LoadFrom, and last posts a request to the host. In that last
// case it returns 0 with an error pending, and the details arrive later through ProcessReply,
// which puts them in m_Loaded. Send refuses to go out while any error is pending.
constexpr int16_t kCd = 1;
constexpr int16_t kCancelledTrade = 13;

using localdb::FieldText;
using localdb::SetText;
using localdb::TrimmedField;

// One side's open/close, cover, account and participant onto the trade form,
// and its PAN when asked (the auction records carry none).
template <typename Rec>
void FillSide(const Rec& r, int16_t side, bool withPan, TRADE_INFO& t) {
    // A side other than 1 or 2 leaves the form as it was, so the defaults set by the look-up stay.
    if (side != 1 && side != 2) return;
    const bool buy = side == 1;
    (buy ? t.buy_open_close : t.sell_open_close) = r.open_close;
    (buy ? t.buy_cover_uncover : t.sell_cover_uncover) = r.cover_uncover;
    SetText(buy ? t.buy_account : t.sell_account, FieldText(r.account_number));
    SetText(buy ? t.buy_participant : t.sell_participant, FieldText(r.participant_code));
    // The test is made at compile time because the auction record has no pan member and a plain
    // access would not compile for it.
    if constexpr (requires { r.pan; })
        if (withPan) SetText(buy ? t.buy_pan : t.sell_pan, FieldText(r.pan));
}

// Converts a stored integer price to text by dividing it by the price scale and printing it with
// the given number of decimals.
std::string UnitsText(int32_t units, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, BuildFloatFormat(-1, decimals, 1).c_str(),
                  static_cast<double>(units) / CUtility::kCdPriceScale);
    return text;
}

}  // namespace

CTrade::CTrade() = default;
CTrade::~CTrade() = default;

// Reading the error does not clear it, so it can be asked for repeatedly and keeps blocking Send.
int CTrade::GetErrorText(std::string& text, int32_t& field) {
    if (m_ErrorId == -1) {
        field = -1;
        text.clear();
        return -1;
    }
    field = m_ErrorField;
    text = platform::StringText(static_cast<unsigned>(m_ErrorId));
    return m_ErrorId;
}

CMarketSession* CTrade::CdSession() const {
    COrderEntryLink* l = Link();
    return l ? &l->Session(kCd) : nullptr;
}

CKorvexDB* CTrade::Db() const {
    COrderEntryLink* l = Link();
    return l ? l->Db() : nullptr;
}

std::string CTrade::MemberId() const {
    const CMarketSession* s = CdSession();
    return s ? TrimmedField(s->m_MemberId) : std::string();
}

CTradeFO::CTradeFO(COrderEntryLink* link) : m_pLink(link) {}

COrderEntryLink* CTradeFO::Link() const { return m_pLink ? m_pLink : GetOrderEntryLink(); }

int CTradeFO::InstrumentType(const char* instrument) const {
    CKorvexDB* db = Db();
    if (!db) return 0;
    char key[8] = {};
    // At most six characters are copied into a zeroed eight-byte key, which keeps it terminated:
    // "ABCDEFG" is looked up as "ABCDEF". The instrument pointer must not be null.
    std::memcpy(key, instrument, strnlen(instrument, 6));
    ldb_instrument_info info{};
    return db->GetInstrumentInfo(key, &info) == 0 ? info.instrument_id : 0;
}

void CTradeFO::FillTradeForm(const ldb_order_info& r, TRADE_INFO& t) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(r.fill_quantity));
    SetText(t.quantity, text);
    SetText(t.second_quantity, text);
    t.trade_quantity = r.fill_quantity;
    COrderEntryLink* l = Link();
    // Without a link the prices are written with four decimals.
    const int decimals = l ? l->PriceDecimals(TrimmedField(r.symbol)) : 4;
    t.trade_price = r.fill_price;
    SetText(t.price, UnitsText(r.fill_price, decimals));
    t.trade_number = r.fill_number;
    const bool sell = r.buy_sell == 2;
    const std::string own = FieldText(r.broker_id).substr(0, 5);
    const std::string counter = FieldText(r.counter_broker_id).substr(0, 5);
    // The record names its own broker and the counterparty, and its side decides which is which.
    // For a sell record with broker A and counter broker B, the buy broker becomes B and the sell
    // broker A.
    SetText(t.buy_broker_id, sell ? counter : own);
    SetText(t.sell_broker_id, sell ? own : counter);
    // PANs are left out here so that those LoadFrom has already put on the form stay.
    FillSide(r, sell ? 2 : 1, false, t);
    SetText(t.instrument_name, FieldText(r.instrument_name));
    SetText(t.symbol, FieldText(r.symbol));
    SetText(t.expiry_date, TradeDateText(r.expiry_date));
    // Any negative strike is written as "-1", without scaling.
    SetText(t.strike_price, r.strike_price < 0 ? std::string("-1") : UnitsText(r.strike_price, decimals));
    SetText(t.option_type, FieldText(r.option_type));
    std::snprintf(text, sizeof text, "%d", r.market_type);
    SetText(t.market_type, text);
    const CMarketSession* s = CdSession();
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(s ? s->m_UserId : 0));
    SetText(t.user_id, text);
}

// Steps 2 to 8 of the look-up over one index's records (the auction index:
// no user-type rule). 1 loaded, 0 an error set, -1 go on to the next source.
template <typename Rec>
int CTradeFO::LoadFrom(int32_t number, TRADE_INFO& t, const Rec& first, const Rec* second, bool auction) {
    // Both sides go onto the form before any check. LoadTrade copies the form back even after a
    // refusal, so its caller then sees these fields too.
    FillSide(first, first.buy_sell, true, t);
    if (second) FillSide(*second, second->buy_sell, true, t);
    // Side 3 stands for a trade with both a buy and a sell record.
    int16_t side = second ? 3 : first.buy_sell;
    const CMarketSession* s = CdSession();
    if (s && s->m_UserCategory == 4) {
        // The whole ids: an empty broker id, or one that is only the start of
        // the member id, is another member's trade.
        const std::string member = MemberId();
        auto own = [&member](const Rec& r) { return TrimmedField(r.broker_id, 5) == member; };
        const int owns = (own(first) ? 1 : 0) + (second && own(*second) ? 1 : 0);
        const int others = (second ? 2 : 1) - owns;
        // For this user category side 3 needs both records to be the member's own. With one own
        // record of two, the first record's side is used; with none, the trade is refused below.
        side = second && owns == 2 ? 3 : first.buy_sell;
        if (owns == 0 && others > 0) {
            SetError(t.operation == 1 ? kTextModifyOfOwnMemberRefused : kTextCancelOfOwnMemberRefused, 94);
            return 0;
        }
    }
    t.side = side;
    const bool manager = s && (s->m_UserType == 4 || s->m_UserType == 5);
    // For user types 4 and 5 an order-index trade with a single side is not accepted, and the next
    // source is tried. The same happens when the record carries another number than the one asked
    // for. No error is set in either case.
    if ((!auction && side != 3 && manager) || first.fill_number != number) return -1;
    if (first.status == kCancelledTrade) {
        SetError(kTextTradeAlreadyCancelled, 93);
        return 0;
    }
    if constexpr (std::is_same_v<Rec, ldb_order_info>) {
        FillTradeForm(first, t);
    } else {
        // The auction record is the order record's first 296 bytes.
        ldb_order_info full{};
        // Bytes past the auction record stay zero, so order fields beyond it read as zero. The
        // copy relies on both records sharing the layout of that leading part; a change to one
        // needs the same change in the other.
        std::memcpy(&full, &first, sizeof first);
        FillTradeForm(full, t);
    }
    // Set only once all checks have passed, as the old values for a later modification.
    m_Loaded = t;
    return 1;
}

int CTradeFO::LoadTrade(int32_t number, ORDER_INFO* record) {
    TRADE_INFO t;
    // The trade form is taken from the leading bytes of the order record, which keeps the caller's
    // operation and other entries. Bytes of the record beyond the form are never changed here.
    std::memcpy(&t, record, sizeof t);
    t.trade_number = number;
    if (number == 0) {
        std::memcpy(record, &t, sizeof t);
        SetError(kTextInvalidTradeNumberGenerated, 95);
        return 0;
    }
    // Defaults for a side without a record: a trade found with only its buy record keeps 'O' and
    // 'U' on the sell side.
    t.buy_open_close = t.sell_open_close = 'O';
    t.buy_cover_uncover = t.sell_cover_uncover = 'U';
    CKorvexDB* db = Db();
    ldb_order_info first{}, second{};
    int16_t count = 0;
    if (db && db->ReadTrdIdxFillNo(kCd, number, &first, &second, &count) == 0) {
        // A count of 1 means that the second record was filled as well.
        const int r = LoadFrom(number, t, first, count == 1 ? &second : nullptr, false);
        std::memcpy(record, &t, sizeof t);
        // Both 1 and 0 are final, so a refused or cancelled trade is not looked for elsewhere;
        // only -1 goes on to the auction index.
        if (r >= 0) return r;
    } else {
        std::memcpy(record, &t, sizeof t);
    }
    if (LoadAuctionTrade(number, record) == 1) return 1;
    const CMarketSession* s = CdSession();
    // Only a session with a nonzero user type may ask the host. Without one the look-up ends with
    // the not-found text.
    if (s && s->m_UserType != 0) {
        COrderEntryLink* l = Link();
        COTHostHelperFOImpl* helper = l ? l->Helper() : nullptr;
        const bool posted = helper && helper->SendRequest1700(number) == 0;
        SetError(posted ? kTextRetrieving : kTextOrderCommsFailed, posted ? 71 : 92);
        return 0;
    }
    SetError(kTextTradeNumberNotFound, 91);
    return 0;
}

int CTradeFO::LoadAuctionTrade(int32_t number, ORDER_INFO* record) {
    TRADE_INFO t;
    std::memcpy(&t, record, sizeof t);
    t.trade_number = number;
    // Unlike LoadTrade, this returns for number 0 without setting an error.
    if (number == 0) return 0;
    t.buy_open_close = t.sell_open_close = 'O';
    t.buy_cover_uncover = t.sell_cover_uncover = 'U';
    CKorvexDB* db = Db();
    ldb_auction_order_info first{}, second{};
    int16_t count = 0;
    if (!db || db->ReadTrdIdxFillNoAuction(kCd, number, &first, &second, &count) != 0) return 0;
    // Whatever stops the auction look-up leaves the texts to the host step.
    const int32_t keptId = m_ErrorId, keptField = m_ErrorField;
    const int r = LoadFrom(number, t, first, count == 1 ? &second : nullptr, true);
    if (r != 1) {
        // A refusal found here, such as a cancelled auction trade, is therefore not reported;
        // LoadTrade continues with the host request or the not-found text.
        SetError(keptId, keptField);
        return 0;
    }
    std::memcpy(record, &t, sizeof t);
    return 1;
}

int CTradeFO::Send(bool firstPath) {
    // An id left by LoadTrade counts too, so nothing is sent while a trade is still being
    // retrieved.
    if (m_ErrorId != -1) return 0;
    COrderEntryLink* l = Link();
    COTHostHelperFOImpl* helper = l ? l->Helper() : nullptr;
    if (!helper) return 0;
    if (m_Working.operation == 2)
        return firstPath ? helper->SendTradeCancellation(m_Working) : helper->SendTradeCancellationNoExpiry(m_Working);
    if (m_Working.operation == 1)
        return firstPath ? helper->SendTradeModification(m_Working, m_Loaded)
                         : helper->SendTradeModificationNoExpiry(m_Working, m_Loaded);
    return 0;
}

int CTradeFO::SendTradeRequest() { return Send(true); }
int CTradeFO::SendTradeRequestAlt() { return Send(false); }

// The buffer argument is ignored, and the helper gets null in its place. Without a helper the
// result is 0, the text is empty and code is not written.
int CTradeFO::ProcessReply(HostMessage message, ORDER_INFO* record, uint8_t*, int32_t* code, std::string& text) {
    text.clear();
    COrderEntryLink* l = Link();
    COTHostHelperFOImpl* helper = l ? l->Helper() : nullptr;
    if (!helper) return 0;
    int replyCode = 0;
    const int result = helper->ProcessReply(message, record, nullptr, &replyCode, text);
    if (code) *code = replyCode;
    // Only a trade inquiry reply replaces the loaded trade; other replies leave it as the old
    // values for the modification.
    if (replyCode == TC_TRADE_INQUIRY_REPLY) std::memcpy(&m_Loaded, record, sizeof m_Loaded);
    return result;
}
