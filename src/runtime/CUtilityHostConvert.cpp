// Conversion of whole host order messages (order and auction order
// confirmations) into the local order records the order and trade store keeps.
#include <cstring>

#include "common/OrderKinds.h"
#include "localdb/records/UserRecords.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeDbReader.h"

namespace {

// Offsets of the host order message body (big-endian fields).
enum : size_t {
    kMsgTransactionCode = 10,  // header, already in PC order
    kMsgFlagChar = 40,
    kMsgInstrument = 58,
    kMsgSymbol = 64,
    kMsgExpiry = 74,
    kMsgStrike = 78,
    kMsgOptionType = 82,
    kMsgCaLevel = 84,
    kMsgCounterBroker = 86,
    kMsgOrderNumber = 98,
    kMsgAccount = 106,
    kMsgBookType = 116,
    kMsgBuySell = 118,
    kMsgDisclosedQty = 120,
    kMsgDisclosedRemaining = 124,
    kMsgQtyRemaining = 128,
    kMsgQuantity = 132,
    kMsgValue136 = 136,
    kMsgPrice = 140,
    kMsgTriggerPrice = 144,
    kMsgGoodTill = 148,
    kMsgEntryTime = 152,
    kMsgMinFill = 156,
    kMsgActivityTime = 160,
    kMsgFlags = 164,
    kMsgValue166 = 166,
    kMsgUserId = 168,
    kMsgBroker = 172,
    kMsgRemarks = 177,
    kMsgOpenClose = 201,
    kMsgParticipant = 202,
    kMsgProClient = 214,
    kMsgValue216 = 216,
    kMsgBits218 = 218,
    kMsgGiveUpState = 219,
    kMsgText240 = 240,
    kMsgValue256 = 256,
};

enum : int16_t { kTcEntryConfirm = 2073, kTcEntryConfirm2 = 2231, kTcKeepVersion = 2075, kTcKeepVersion2 = 9002 };

const uint8_t* At(const void* message, size_t offset) { return static_cast<const uint8_t*>(message) + offset; }

int16_t HostShort(const void* message, size_t offset) {
    int16_t v;
    std::memcpy(&v, At(message, offset), sizeof v);
    CUtility::ReverseBytes(&v, sizeof v);
    return v;
}

int32_t HostLong(const void* message, size_t offset) {
    int32_t v;
    std::memcpy(&v, At(message, offset), sizeof v);
    CUtility::ReverseBytes(&v, sizeof v);
    return v;
}

double HostDouble(const void* message, size_t offset) {
    double v;
    std::memcpy(&v, At(message, offset), sizeof v);
    CUtility::ReverseBytes(&v, sizeof v);
    return v;
}

// Copies n host characters into a zeroed field one byte longer, then cuts
// trailing blanks unless told not to.
template <size_t N>
void CopyText(char (&field)[N], const void* message, size_t offset, size_t n, bool trim = true) {
    static_assert(N >= 2);
    if (n > N - 1) n = N - 1;
    std::memset(field, 0, N);
    std::memcpy(field, At(message, offset), n);
    if (trim) CUtility::TrimRight(field);
}

// Books 1 to 4 trade in the normal market, 5 odd lot, 6 retail debt, 7 auction.
int16_t MarketTypeOfBook(int16_t book) {
    if (book >= 1 && book <= 4) return 1;
    if (book == 5) return 2;
    if (book == 6) return 3;
    if (book == 7) return 4;
    return -1;
}

// The fields both conversions fill alike, offsets 0 to 291 of the two records.
template <typename Record>
int16_t FillCommon(const void* message, Record& r) {
    r.order_number = HostDouble(message, kMsgOrderNumber);
    CopyText(r.instrument_name, message, kMsgInstrument, 6);
    CopyText(r.symbol, message, kMsgSymbol, 10);
    r.strike_price = HostLong(message, kMsgStrike);
    CopyText(r.option_type, message, kMsgOptionType, 2);
    r.ca_level = HostShort(message, kMsgCaLevel);
    r.disclosed_quantity = HostLong(message, kMsgDisclosedQty);
    r.disclosed_quantity_remaining = HostLong(message, kMsgDisclosedRemaining);
    r.quantity_remaining = HostLong(message, kMsgQtyRemaining);
    r.quantity = HostLong(message, kMsgQuantity);

    const int16_t buySell = HostShort(message, kMsgBuySell);
    const int16_t book = HostShort(message, kMsgBookType);
    // The order flags travel least significant byte first: read as they lie, never reversed.
    const uint16_t flags = static_cast<uint16_t>(At(message, kMsgFlags)[0] | At(message, kMsgFlags)[1] << 8);
    const int32_t price = HostLong(message, kMsgPrice);
    r.signed_price = buySell == 1 ? -price : price;
    if ((flags & 0x1) == 0) r.minimum_fill_quantity = HostLong(message, kMsgMinFill);
    CopyText(r.broker_id, message, kMsgBroker, 5);
    if (book == 4) CopyText(r.counter_broker_id, message, kMsgCounterBroker, 5);
    r.buy_sell = buySell;
    CopyText(r.account_number, message, kMsgAccount, 10);
    r.book_type = book;
    if (book == 3) {
        const int32_t trigger = HostLong(message, kMsgTriggerPrice);
        r.signed_trigger_price = buySell == 1 ? -trigger : trigger;
    }
    r.confirmation_flag = (flags & 0x10) ? 1 : 0;
    r.market_type = MarketTypeOfBook(book);
    r.activity_time = HostLong(message, kMsgActivityTime);
    CopyText(r.participant_code, message, kMsgParticipant, 12);
    CopyText(r.remarks, message, kMsgRemarks, 24);
    r.confirmation_char_168 = static_cast<char>(*At(message, kMsgFlagChar));
    r.open_close = static_cast<char>(*At(message, kMsgOpenClose));
    r.cover_uncover = 'U';
    r.giveup_state = static_cast<char>(*At(message, kMsgGiveUpState));
    r.yes_no_flag = (flags & 0x100) ? 'Y' : 'N';
    r.settlement_period = HostShort(message, kMsgValue216);
    r.confirmation_value_252 = HostLong(message, kMsgValue136);
    r.pro_client = HostShort(message, kMsgProClient);

    if (flags & 0x1) r.all_or_none = '1';
    if (flags & 0x8000)
        r.all_or_none = '0';
    else if (book == 3 && (flags & 0x1) == 0)
        r.all_or_none = '0';

    if (flags & 0x8)
        r.validity = '0';
    else if (flags & 0x2)
        r.validity = '1';
    else if (flags & 0x4)
        r.validity = '2';
    else
        r.validity = '3';

    if (flags & 0x40)
        r.price_kind = '2';
    else if (flags & 0x80)
        r.price_kind = '1';
    else
        r.price_kind = '0';

    r.branch_number = HostShort(message, kMsgValue166);
    r.user_id = HostLong(message, kMsgUserId);

    const uint8_t bits = *At(message, kMsgBits218);
    int16_t v290 = 0;
    if ((bits & 0x3) == 0x3)
        v290 = 3;
    else if (bits & 0x2)
        v290 = 1;
    else if (bits & 0x1)
        v290 = 2;
    r.confirmation_value_290 = v290;
    return v290;
}

// Entry time and version time: a first confirmation brings them; any later
// message keeps the entry time of the stored current version, and for two
// codes its version time as well.
template <typename Record, typename ReadStored>
void FillTimes(const void* message, Record& r, ReadStored readStored) {
    int16_t code;
    std::memcpy(&code, At(message, kMsgTransactionCode), sizeof code);
    const int32_t messageTime = HostLong(message, kMsgEntryTime);
    if (code == kTcEntryConfirm || code == kTcEntryConfirm2) {
        r.entry_time = messageTime;
        r.version_time = messageTime;
        return;
    }
    ORDER_INDEX_B_KEY key{};
    key.order_number = r.order_number;
    key.row_kind = rowkind::kCurrent;
    Record stored{};
    if (readStored(key, stored) != 0) return;
    r.entry_time = stored.entry_time;
    r.version_time = (code == kTcKeepVersion || code == kTcKeepVersion2) ? stored.version_time : messageTime;
}

}  // namespace

void CUtility::HostOrderToDisplay(const void* message, ldb_order_info* record) {
    if (message == nullptr || record == nullptr) return;
    ldb_order_info& r = *record;
    FillCommon(message, r);
    std::memcpy(r.series, "XX", 3);
    r.expiry_date = HostLong(message, kMsgExpiry);
    r.good_till_date = HostLong(message, kMsgGoodTill);
    CopyText(r.pan, message, kMsgText240, 10, false);
    std::memcpy(r.confirmation_value_304, At(message, kMsgValue256), 8);
    ReverseBytes(r.confirmation_value_304, 8);
    FillTimes(message, r, [this](const ORDER_INDEX_B_KEY& key, ldb_order_info& out) {
        return DbReader != nullptr ? DbReader->ReadStoredOrder(key, out) : -2;
    });
}

int CUtility::HostTradeToDisplay(const void* message, ldb_auction_order_info* record) {
    if (message == nullptr || record == nullptr) return 0;
    ldb_auction_order_info& r = *record;
    const int16_t v290 = FillCommon(message, r);
    std::memcpy(r.series, "GS", 3);
    r.expiry_date = -1;
    // Auction orders carry their auction number in the good-till field.
    r.order_key_part = static_cast<int16_t>(HostLong(message, kMsgGoodTill) & 0xFFFF);
    r.auction_number = r.order_key_part;
    FillTimes(message, r, [this](const ORDER_INDEX_B_KEY& key, ldb_auction_order_info& out) {
        return DbReader != nullptr ? DbReader->ReadStoredAuctionOrder(key, out) : -2;
    });
    return v290;
}
