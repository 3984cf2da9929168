// The confirmations of spread, two-leg and three-leg orders (the 480-byte
// spread order record): one entry per code that fills the message record,
// keeps the local spread order record current in one transaction, tells the
// spread outstanding-orders window and the multi-leg order window, and
// writes the lines (SpreadConfirmLines.cpp).
#include <cstring>
#include <vector>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/OrderKeys.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/RecordTransaction.h"
#include "ordertrade/OrderWindowNotices.h"
#include "runtime/CUtility.h"

namespace {

// Must equal RecordTransaction::kCd, so that the reads and writes below belong to the transaction
// that was opened.
constexpr int16_t kCd = 1;
// The length a message must have before its fixed offsets are read; the highest one used is 478,
// in leg 3's block.
constexpr size_t kSpreadRecordBytes = sizeof(SPREAD_ORDER_REQUEST);

uint16_t FlagsAt(const uint8_t* d, size_t at) { return static_cast<uint16_t>(d[at] | d[at + 1] << 8); }

// A blank-filled host text without trailing blanks into a zeroed field.
template <size_t N>
void TrimmedText(char (&to)[N], const uint8_t* from, size_t n) {
    // Clearing first and copying at most N - 1 bytes keeps the field NUL-ended. Blanks inside the
    // text stay; a text of blanks alone gives an empty field.
    std::memset(to, 0, N);
    if (n > N - 1) n = N - 1;
    while (n > 0 && (from[n - 1] == ' ' || from[n - 1] == '\0')) --n;
    std::memcpy(to, from, n);
}

// The market flag wins when the opening flag is set as well.
char PriceKind(uint16_t flags) { return (flags & kOrderFlagMarket) ? '2' : (flags & kOrderFlagAtOpening) ? '1' : '0'; }

// Stored as the order kind: 2 or 3 for the leg orders, 1 for every other code.
int16_t LegCount(int16_t code) {
    switch (code) {
        case TC_TWO_LEG_CONFIRMED: case TC_TWO_LEG_ERROR: case TC_TWO_LEG_CANCELLED: case TC_TWO_LEG_REQUEST_REJECTED:
        case TC_TWO_LEG_LEG2_ONLY: case TC_TWO_LEG_REJECTED: return 2;
        case TC_THREE_LEG_CONFIRMED: case TC_THREE_LEG_ERROR: case TC_THREE_LEG_CANCELLED:
        case TC_THREE_LEG_REQUEST_REJECTED: case TC_THREE_LEG_LEG2_ONLY: case TC_THREE_LEG_REJECTED: return 3;
        default: return 1;
    }
}

// The local steps of the family.
enum class SpreadStep { kNone, kEntry, kCancel, kSystemCancel, kModify, kReject, kRequestReject };

// Maps a code to what it changes in the local records. Codes not listed change nothing, among them
// the errors and the two- and three-leg request rejections.
SpreadStep StepOf(int16_t code) {
    switch (code) {
        case TC_SPREAD_CONFIRMED: case TC_TWO_LEG_CONFIRMED: case TC_THREE_LEG_CONFIRMED: return SpreadStep::kEntry;
        case TC_SPREAD_CANCELLED: case TC_TWO_LEG_CANCELLED: case TC_THREE_LEG_CANCELLED: return SpreadStep::kCancel;
        case TC_SPREAD_SYSTEM_CANCELLED: return SpreadStep::kSystemCancel;
        // The two- and three-leg modifications keep the stored order as the
        // spread's does: its legs, times and host stamp are what a later
        // cancellation from the terminal must name.
        case TC_SPREAD_MODIFIED: case TC_TWO_LEG_LEG2_ONLY: case TC_THREE_LEG_LEG2_ONLY: return SpreadStep::kModify;
        case TC_SPREAD_REJECTED: case TC_TWO_LEG_REJECTED: case TC_THREE_LEG_REJECTED: return SpreadStep::kReject;
        case TC_SPREAD_REQUEST_REJECTED: return SpreadStep::kRequestReject;
        default: return SpreadStep::kNone;
    }
}

// Time and host stamp together identify a confirmation; StoreSpreadStep compares the activity too
// before it calls a record a repeat.
bool SameStamps(const ldb_spd_order_info& a, const ldb_spd_order_info& b) {
    return a.activity_time == b.activity_time && std::memcmp(a.host_stamp, b.host_stamp, sizeof a.host_stamp) == 0;
}


}  // namespace

// Turns a host message into a whole local record, written over whatever out held. current is the
// order's stored current record, or null; it supplies the times that some codes do not bring. A
// message that is too short leaves out untouched, and the caller still has to set activity and
// current_flag.
void COTHostHelperFOImpl::UnpackSpreadOrderRecord(HostMessage m, ldb_spd_order_info* out,
                                                  const ldb_spd_order_info* current) {
    if (out == nullptr || m.data == nullptr || m.length < kSpreadRecordBytes) return;
    const uint8_t* d = m.data;
    const int16_t code = msgarea::HeaderCode(m);
    *out = ldb_spd_order_info{};
    ldb_spd_order_info& r = *out;
    r.order_number = m.BeDouble(98);
    r.order_kind = LegCount(code);
    const uint16_t flags1 = FlagsAt(d, 164);

    // Points into the record being filled, so that one loop can serve three legs whose fields have
    // different names.
    struct Leg {
        char* instrument;  // 7
        char* symbol;      // 11
        int32_t* expiry;
        int32_t* strike;
        char* option;  // 3
        LDB_SPD_LEG_FIGURES* f;
        size_t base;  // the leg block, 0 for leg 1's fields in the order part
    };
    const Leg legs[3] = {
        {r.leg1_instrument, r.leg1_symbol, &r.leg1_expiry, &r.leg1_strike, r.leg1_option_type, &r.leg1, 0},
        {r.leg2_instrument, r.leg2_symbol, &r.leg2_expiry, &r.leg2_strike, r.leg2_option_type, &r.leg2, 320},
        {r.leg3_instrument, r.leg3_symbol, &r.leg3_expiry, &r.leg3_strike, r.leg3_option_type, &r.leg3, 400},
    };
    for (int i = 0; i < 3; ++i) {
        const Leg& leg = legs[i];
        const bool first = i == 0;
        const size_t b = leg.base;
        // Leg 1's fields in the order part, the others in their blocks.
        const size_t instrument = first ? 58 : b + 4, symbol = first ? 64 : b + 10, expiry = first ? 74 : b + 20,
                     strike = first ? 78 : b + 24, option = first ? 82 : b + 28, ca = first ? 84 : b + 30,
                     side = first ? 118 : b + 40, figures = first ? 120 : b + 42, price = first ? 140 : b + 62,
                     minFill = first ? 156 : b + 70, legFlags = first ? 164 : b + 74, openClose = first ? 201 : b + 76,
                     extra = first ? 219 : b + 78;
        // At most 6 bytes go into a field of 7; the record was zeroed above, so the NUL is already
        // in place.
        size_t n = 6;
        while (n > 0 && (d[instrument + n - 1] == ' ' || d[instrument + n - 1] == 0)) --n;
        std::memcpy(leg.instrument, d + instrument, n);
        n = 10;
        while (n > 0 && (d[symbol + n - 1] == ' ' || d[symbol + n - 1] == 0)) --n;
        std::memcpy(leg.symbol, d + symbol, n);
        n = 2;
        while (n > 0 && (d[option + n - 1] == ' ' || d[option + n - 1] == 0)) --n;
        std::memcpy(leg.option, d + option, n);
        *leg.expiry = m.Be32(expiry);
        *leg.strike = m.Be32(strike);
        LDB_SPD_LEG_FIGURES& f = *leg.f;
        f.ca_level = m.Be16(ca);
        // Five quantities lie four bytes apart. For leg 1 they are at 120, 124, 128, 132 and 136,
        // for leg 2 they start at 362.
        f.quantity1 = m.Be32(figures);
        f.quantity2 = m.Be32(figures + 4);
        f.remaining_quantity = m.Be32(figures + 8);
        f.order_quantity = m.Be32(figures + 12);
        f.filled_quantity = m.Be32(figures + 16);
        f.buy_sell = m.Be16(side);
        const int32_t p = m.Be32(price);
        // Buy prices are stored negative: a price of 725000 becomes -725000 on a buy leg and stays
        // as it is on a sell leg.
        f.leg_price = f.buy_sell == 1 ? -p : p;
        // An all-or-none order keeps 0 here, so its field in the message is not taken over.
        if (!(flags1 & kOrderFlagAllOrNone)) f.capped_quantity = m.Be32(minFill);
        f.open_close = static_cast<char>(d[openClose]);
        f.cover_flag = 'U';
        f.leg_char = static_cast<char>(d[extra]);
        f.price_kind = PriceKind(FlagsAt(d, legFlags));
    }
    const int16_t book = m.Be16(116);
    // Only book 3 has a trigger price. It is kept with leg 1 and takes its sign from leg 1's side.
    if (book == 3) {
        const int32_t trigger = m.Be32(144);
        r.leg1.trigger_price = r.leg1.buy_sell == 1 ? -trigger : trigger;
    }
    const int32_t difference = m.Be32(316);
    // The sign follows leg 2's side at 360, the same field that names the spread a buy or a sell
    // in the message line.
    r.price_difference = m.Be16(360) == 1 ? -difference : difference;
    TrimmedText(r.broker_id, d + 172, 5);
    r.order_field_a = m.Be16(166);
    r.order_field_b = m.Be16(214);
    TrimmedText(r.account_number, d + 106, 10);
    TrimmedText(r.participant, d + 202, 12);
    r.yes_no_flag = (flags1 & kOrderFlagMark100) ? 'Y' : 'N';
    r.book_type = book;
    r.market_type = static_cast<int16_t>(CUtility::GetTypeGroup(book));
    // For these codes the time at 152 is the order's entry time. Later steps carry the entry time
    // over from the current record, or store 0 when there is none.
    const bool entryOrReject = (code >= 2124 && code <= 2126) || (code >= 2154 && code <= 2156);
    const int32_t stampA = m.Be32(152);
    r.entry_time = entryOrReject ? stampA : (current != nullptr ? current->entry_time : 0);
    r.activity_time = m.Be32(160);
    TrimmedText(r.remarks, d + 177, 24);
    r.order_field_c = m.Be16(216);
    if (flags1 & kOrderFlagAllOrNone)
        r.flag_char = '1';
    else if ((flags1 & kOrderFlagMinimumFill) || book == 3)
        r.flag_char = '0';
    uint16_t validity = flags1;
    // The choice below tests day first, so day is cleared when IOC is set too: an order with both
    // flags is stored as '1', not '0'.
    if (validity & kOrderFlagIoc) validity &= static_cast<uint16_t>(~kOrderFlagDay);
    r.duration = (validity & kOrderFlagDay) ? '0' : (validity & kOrderFlagIoc) ? '1' : (validity & kOrderFlagGtc) ? '2' : '3';
    // A cancellation keeps the confirmation time already stored. The range test relies on the
    // three cancel codes following one another in number.
    const bool keepsEventTime = (code >= TC_SPREAD_CANCELLED && code <= TC_THREE_LEG_CANCELLED) || code == TC_SPREAD_SYSTEM_CANCELLED;
    r.confirmation_time = keepsEventTime ? (current != nullptr ? current->confirmation_time : 0) : stampA;
    r.order_type = (d[218] & kAddFlagCol) ? 1 : 0;
    std::memcpy(r.user_text, d + 240, 10);
    // The eight bytes are stored in reverse: the byte at 263 goes to index 0 and the one at 256 to
    // index 7.
    for (int i = 0; i < 8; ++i) r.host_stamp[i] = d[256 + 7 - i];  // one 8-byte value
}

// Records one confirmation as a new version of the order and, where needed, takes the current mark
// from the old one. Returns 1 when committed. Every return of 0 after the transaction has opened
// leaves the records as they were, because the destructor of txn aborts.
int COTHostHelperFOImpl::StoreSpreadStep(HostMessage m) {
    const int16_t code = msgarea::HeaderCode(m);
    const SpreadStep step = StepOf(code);
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (step == SpreadStep::kNone || db == nullptr || m.length < kSpreadRecordBytes) return 0;

    ordertrade::RecordTransaction txn(*db, REC_USR_SPD_ORDER);
    if (!txn.Open()) return 0;
    std::vector<ldb_spd_order_info> versions;
    const double number = m.BeDouble(98);
    const int read = db->ReadSpdOrderVersions(number, versions, kCd);
    // Not found is no failure: the first confirmation of an order has no versions yet.
    if (read != 0 && read != kLdbNotFound) return 0;
    const ldb_spd_order_info* current = nullptr;
    // Points into versions, which must therefore not be changed while current is in use.
    for (const auto& v : versions)
        if (v.current_flag == 1 && current == nullptr) current = &v;

    ldb_spd_order_info record;
    UnpackSpreadOrderRecord(m, &record, current);
    bool retire = false;
    switch (step) {
        case SpreadStep::kEntry:
            record.activity = 1;
            record.current_flag = current != nullptr ? 0 : 1;  // never two current records
            std::memcpy(record.activity_code, "  ", 2);
            break;
        case SpreadStep::kCancel:
        case SpreadStep::kSystemCancel:
        case SpreadStep::kModify:
            // A cancellation or modification of an order with no current record is not stored.
            if (current == nullptr) return 0;
            retire = true;
            // The activity tells the versions apart: 1 entry, 2 modification, 5 cancellation, 6
            // rejection.
            record.activity = step == SpreadStep::kModify ? 2 : 5;
            record.current_flag = 1;
            if (step != SpreadStep::kModify) std::memcpy(record.activity_code, "OC", 2);
            if (step == SpreadStep::kSystemCancel) record.order_kind = spreadkind::kSpread;
            break;
        case SpreadStep::kReject:
            record.activity = 6;
            // A rejection replaces only a record that is still at its entry. If the current one is
            // a modification (2), it stays current.
            retire = current != nullptr && current->activity == 1;
            // A current record that stays current keeps the rejection beside it as history.
            record.current_flag = current != nullptr && !retire ? 0 : 1;
            break;
        case SpreadStep::kRequestReject:
            if (current == nullptr) return 0;
            record.activity = 6;
            // Only the request failed and the order stands, so the rejection is kept as history.
            record.current_flag = 0;
            break;
        case SpreadStep::kNone:
            return 0;
    }
    // Must come after the switch, which sets the activity compared here, and before the retiring,
    // so that a repeat changes nothing.
    for (const auto& v : versions)
        if (v.activity == record.activity && SameStamps(v, record)) return 0;  // a re-sent confirmation
    // The old version gives up its mark before the new one is added, so the order does not get two
    // current records. The key still asks for flag 1 because that is how the stored record is
    // found; the record written under it carries 0.
    if (retire) {
        SPD_ORDER_NUMBER_KEY key{};
        key.order_number = number;
        key.current_flag = 1;
        ldb_spd_order_info found{};
        if (db->ReadSpdOrderTradeIndexB(key, &found, kCd, 0) != 0) return 0;
        found.current_flag = 0;
        if (db->RewriteSpdOrdTrdLDB(key, &found, kCd, 0) != 0) return 0;
    }
    if (db->AddSpdOrdTrdLDB(&record, kCd, 0) != 0) return 0;
    return txn.Commit();
}

// Fills the contract fields from leg 1 alone. The line count is a first value, which a
// cancellation with a cause line raises later.
void COTHostHelperFOImpl::FillSpreadMessageRecord(HostMessage m, MSG_AREA_RECORD* record, int16_t lines) {
    const uint8_t* d = m.data;
    record->message_time = msgarea::HeaderTime(m);
    // Four bytes, so the NUL is copied as well.
    std::memcpy(record->category, "SPR", 4);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, d + 64, 10);
    msgarea::CopyTrimmed(record->instrument_name, sizeof record->instrument_name, d + 58, 6);
    msgarea::CopyTrimmed(record->option_type, sizeof record->option_type, d + 82, 2);
    msgarea::CopyTrimmed(record->member_id, sizeof record->member_id, d + 172, 5);
    record->expiry_date = m.Be32(74);
    record->price = m.Be32(78);
    record->copy_flag = d[37] != 0 ? '1' : '0';
    record->line_count = lines;
}

int COTHostHelperFOImpl::NotifySpreadWindow(HostMessage m) {
    COTHostLink* link = GetLink();
    if (link == nullptr) return 0;
    auto* spreads = dynamic_cast<ISpdOutOrdDetails*>(link->VisibleOrderBookWindow(kKindSpdOutOrdDetails));
    if (spreads == nullptr) return 0;
    int32_t leg1 = 0, leg2 = 0;
    spreads->GetFilter(&leg1, &leg2);
    // The legs must match in order, so a window showing the same two contracts the other way round
    // is not told. A window that closed meanwhile answers 0 and 0.
    if (leg1 != m.Be32(54) || leg2 != m.Be32(320)) return 0;
    const double number = m.BeDouble(98);
    return link->PostOrderBookChanged(spreads, static_cast<uint16_t>(msgarea::HeaderCode(m)), &number,
                                      sizeof number);
}

// Without text tables, so a rejection written this way has no error or reason text.
void COTHostHelperFOImpl::OnOrderConfirmUnsolicited(int16_t code, HostMessage m, MSG_AREA_RECORD* record,
                                                    char* line) {
    WriteSpreadConfirmation(code, m, record, line, nullptr, nullptr);
}

void COTHostHelperFOImpl::OnOrderConfirmUnsolicited(int16_t code, HostMessage m, MSG_AREA_RECORD* record,
                                                    char* line, const CTextMap& errors, const CTextMap& reasons) {
    WriteSpreadConfirmation(code, m, record, line, &errors, &reasons);
}

// Runs one confirmation from start to end. The record is filled before the lines are written
// because these may raise its line count, and the local step is done before the spread window is
// told. The result of that step is not used: a confirmation that was not stored still gets its
// lines.
void COTHostHelperFOImpl::WriteSpreadConfirmation(int16_t code, HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                  const CTextMap* errors, const CTextMap* reasons) {
    if (m.data == nullptr || m.length < kSpreadRecordBytes || record == nullptr) return;
    const int16_t lines =
        code == TC_THREE_LEG_CONFIRMED || code == TC_THREE_LEG_REQUEST_REJECTED || code == TC_THREE_LEG_REJECTED ? 4
        : code == TC_TWO_LEG_CANCELLED || code == TC_THREE_LEG_CANCELLED                                         ? 1
                                                                                                                 : 3;
    FillSpreadMessageRecord(m, record, lines);
    const int error = msgarea::HeaderError(m);
    // Within this range of errors the whole message also goes to the multi-leg order window, if
    // one is visible.
    if ((code == TC_SPREAD_REJECTED || code == TC_TWO_LEG_REJECTED || code == TC_THREE_LEG_REJECTED) &&
        error >= ERR_ABOVE_FREEZE_QUANTITY && error <= ERR_SPREAD_REJECT_LAST) {
        COTHostLink* link = GetLink();
        if (COrderBookWindow* window = link != nullptr ? link->VisibleOrderBookWindow(kKindMultiLegOrderWindow)
                                                       : nullptr)
            if (dynamic_cast<IMultiLegOrderWindow*>(window) != nullptr)
                link->PostHostData(window, static_cast<uint16_t>(code), m.data, m.length);
    }
    StoreSpreadStep(m);
    // A spread error is announced although it stores nothing; a cancellation is announced whether
    // or not its step was stored.
    if (code == TC_SPREAD_ERROR || code == TC_SPREAD_CANCELLED) NotifySpreadWindow(m);
    WriteSpreadLines(code, m, record, line, errors, reasons);
}
