// The selection of a run: which orders, trades and spread orders of the user
// database the run's criteria take.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "backup/CFOOnlineBackup.h"
#include "common/OrderKinds.h"
#include "runtime/CUtility.h"

using namespace backup;

namespace {

// Statuses up to 8 are timed by entry and those from 11 by fill. 9 and 10 belong to neither group
// and pass the time check untested.
constexpr int16_t kLastOrderStatus = 8;
constexpr int16_t kFirstTradeStatus = 11;
constexpr int16_t kConfirmedTradeStatus = 17;
constexpr int16_t kProClientClient = 1, kProClientPro = 2;
constexpr int16_t kBuy = 1, kSell = 2;
constexpr int16_t kSpreadKeptStatus = 14;

// A record's text field may fill its array with no terminator, so the length is bounded by N. The
// view points into the record and must not outlive it. Only arrays are accepted, because a pointer
// would not carry the size.
template <size_t N>
std::string_view FieldText(const char (&f)[N]) {
    return std::string_view(f, strnlen(f, N));
}

bool KeptStatus(int16_t status) {
    return status == orderstatus::kFillOther || status == orderstatus::kFillModifyRejected ||
           status == orderstatus::kFillCancelRejected;
}

// Tells whether a category is selected at all; the extra flags do not count as a side.
bool AnySide(const BACKUP_CATEGORY& c) { return c.open_buy || c.close_buy || c.open_sell || c.close_sell; }

// A text of the options with blanks cut at both ends, read as a decimal integer.
int32_t TrimmedNumber(const char* text, size_t size) {
    std::string s(text, strnlen(text, size));
    const size_t first = s.find_first_not_of(' ');
    // A text of blanks only must leave here, as substr would throw on npos. It reads as 0, like a
    // text without digits.
    if (first == std::string::npos) return 0;
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

// Both ends are inclusive, and -1 leaves its end open: from -1 to 200 takes 200 and refuses 201.
bool InBounds(double value, double from, double to) {
    return (from == -1.0 || value >= from) && (to == -1.0 || value <= to);
}

}  // namespace

// The account must be terminated, which is why callers pass a zero-filled copy one byte longer
// than the field. With adminVariant, "Pro" and "All Client" go by the record's own mark. Otherwise
// they go by the session's broker id, compared over the account's length, so an empty account
// counts as the broker's.
bool CFOOnlineBackup::ClientAccountMatches(const char* account, int16_t proClient, bool adminVariant) const {
    const std::string_view criterion = FieldText(m_pOptions->client_account);
    if (criterion == "All") return true;
    const std::string& broker = m_Session.broker_id;
    auto isBroker = [&] { return std::strncmp(account, broker.c_str(), std::strlen(account)) == 0; };
    if (criterion == "Pro") return adminVariant ? proClient == kProClientPro : isBroker();
    if (criterion == "All Client") return adminVariant ? proClient == kProClientClient : !isBroker();
    // Other criteria must equal the whole account, blanks included.
    return criterion == account;
}

// Gives the strike as the integer form that records hold. Digits with at most one point are
// accepted, so "12.5" passes while "-5" and "1.2.3" fail. On false the strike is left untouched,
// so callers test the result first.
bool CFOOnlineBackup::StrikeCriterion(int32_t& strike) const {
    std::string text(m_pOptions->strike, strnlen(m_pOptions->strike, sizeof m_pOptions->strike));
    // A criterion that is not a decimal number matches no record.
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // Stops an empty text and a lone point, which the loop lets through.
    if (!digit) return false;
    CUtility::ToImpliedDecimalText(text);
    strike = static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, 10));
    return true;
}

// Runs the checks in turn and leaves at the first that fails. It changes the record by trimming
// its broker id, and it sets m_WriteOrder and m_WriteTrade only at the side check. After an
// earlier refusal, those two still hold what a previous record left there.
template <class R>
bool CFOOnlineBackup::FilterRecord(R* record, int bookType) {
    const BACKUP_OPTIONS& o = *m_pOptions;
    // 1. The broker id loses its trailing blanks.
    record->broker_id[sizeof record->broker_id - 1] = 0;
    // The Give Up check compares this id with the participant code, and trailing blanks would make
    // equal codes differ.
    CUtility::TrimRight(record->broker_id);
    // 2. Superseded versions only with statuses 14 to 16.
    if (record->row_kind == rowkind::kSuperseded && !KeptStatus(record->status)) return false;
    // 3. Client account.
    char account[sizeof record->account_number + 1] = {};
    std::memcpy(account, record->account_number, sizeof record->account_number);
    const bool admin = m_Session.user_type == kUserTypeAdmin;
    if (!ClientAccountMatches(account, record->pro_client, admin)) return false;
    // 4. Contract.
    const std::string_view instrument = FieldText(o.instrument), symbol = FieldText(o.symbol);
    const std::string_view optionType = FieldText(o.option_type);
    // Here a contract text must match in full, unlike the legs of a spread. An empty symbol means
    // no criterion, but an empty instrument does not: only "ALL" takes every instrument.
    if (instrument != "ALL" && instrument != FieldText(record->instrument_name)) return false;
    if (!symbol.empty() && symbol != FieldText(record->symbol)) return false;
    if (optionType != "ALL" && optionType != "XX" && optionType != FieldText(record->option_type)) return false;
    if (o.expiry[0] != 0) {
        char expiry[sizeof o.expiry + 1] = {};
        std::memcpy(expiry, o.expiry, sizeof o.expiry);
        if (record->expiry_date != CUtility::ExpiryTextToExchTime(expiry)) return false;
    }
    if (o.strike[0] != 0) {
        int32_t strike = 0;
        if (!StrikeCriterion(strike) || record->strike_price != strike) return false;
    }
    // 5. Give Up and Confirm, for trades.
    if (record->status >= kFirstTradeStatus) {
        // These flags act on any record with a trade status, even when no trade side is selected.
        // With extra_flag1, a given participant must match; without one, trades whose participant
        // is the record's own broker are dropped. With extra_flag2, only status 17 stays. When
        // both are set, both must hold.
        const BACKUP_CATEGORY& t = m_Categories[kCategoryTrade];
        const std::string_view participant = FieldText(record->participant_code);
        if (t.extra_flag1) {
            if (o.participant[0] != 0) {
                if (participant != FieldText(o.participant)) return false;
            } else if (participant == FieldText(record->broker_id)) {
                return false;
            }
        }
        if (t.extra_flag2 && record->status != kConfirmedTradeStatus) return false;
    }
    // 6-9.
    if (!ClassifyRecordSide(*record)) return false;
    if (!MatchBookType(record, 0, bookType)) return false;
    if (!RecordInTimeRange(record)) return false;
    if (!RecordInNumberRange(record)) return false;
    // 10. An administrator's run is one user's and branch's.
    if (m_Session.logged_on && admin) {
        // A blank id in the options reads as 0 and so takes only records whose number is 0.
        if (record->user_id != TrimmedNumber(o.user_id, sizeof o.user_id)) return false;
        if (record->branch_number != TrimmedNumber(o.branch_id, sizeof o.branch_id)) return false;
    }
    return true;
}

// The two record types share no base here; the template needs only that their fields have the same
// names.
bool CFOOnlineBackup::FilterOrderTrade(ldb_order_info* record, int bookType) { return FilterRecord(record, bookType); }

bool CFOOnlineBackup::FilterAuctionOrderTrade(ldb_auction_order_info* record, int bookType) {
    return FilterRecord(record, bookType);
}

// True means only that the record's buy or sell side is wanted by some category; the two flags say
// where it is to be written. With open_buy set for orders and close_buy for trades, a buy record
// marked 'C' sets only m_WriteTrade. With only open_buy set for orders, the same record returns
// true with both flags false, so a caller has to look at the flags as well.
template <class R>
bool CFOOnlineBackup::ClassifyRecordSide(const R& record) {
    m_WriteOrder = m_WriteTrade = false;
    const BACKUP_CATEGORY& o = m_Categories[kCategoryOrder];
    const BACKUP_CATEGORY& t = m_Categories[kCategoryTrade];
    if ((o.open_buy || o.close_buy || t.open_buy || t.close_buy) && record.buy_sell == kBuy) {
        if (record.open_close == 'O') {
            m_WriteOrder = o.open_buy != 0;
            m_WriteTrade = t.open_buy != 0;
        } else if (record.open_close == 'C') {
            m_WriteOrder = o.close_buy != 0;
            m_WriteTrade = t.close_buy != 0;
        }
        return true;
    }
    if ((o.open_sell || o.close_sell || t.open_sell || t.close_sell) && record.buy_sell == kSell) {
        if (record.open_close == 'O') {
            m_WriteOrder = o.open_sell != 0;
            m_WriteTrade = t.open_sell != 0;
        } else if (record.open_close == 'C') {
            m_WriteOrder = o.close_sell != 0;
            m_WriteTrade = t.close_sell != 0;
        }
        return true;
    }
    // Reached when no category wants the side or when buy_sell is neither 1 nor 2; both flags are
    // then false.
    return false;
}

// Besides answering, these overwrite the two write flags.
bool CFOOnlineBackup::ClassifySide(ldb_order_info record) { return ClassifyRecordSide(record); }
bool CFOOnlineBackup::ClassifySide(const ldb_auction_order_info& record) { return ClassifyRecordSide(record); }

template <class R>
bool CFOOnlineBackup::RecordInTimeRange(const R* record) const {
    int32_t t;
    if (record->status <= kLastOrderStatus)
        t = record->entry_time;
    else if (record->status >= kFirstTradeStatus)
        t = record->fill_time;
    else
        return true;
    // Both ends are inclusive, and a start later than the end matches nothing.
    return t >= m_pOptions->start_time && t <= m_pOptions->end_time;
}

bool CFOOnlineBackup::IsInTimeRange(const ldb_order_info* record) { return RecordInTimeRange(record); }
bool CFOOnlineBackup::IsInTimeRange(const ldb_auction_order_info* record) { return RecordInTimeRange(record); }

template <class R>
bool CFOOnlineBackup::RecordInNumberRange(const R* record) const {
    const BACKUP_OPTIONS& o = *m_pOptions;
    // A trade record carries an order number too, so the order bounds also apply to it while any
    // order side is selected. With orders from 100 to 200, a fill of order 250 is refused whatever
    // its fill number. When only trades are selected, the order bounds are ignored.
    if (AnySide(m_Categories[kCategoryOrder]) &&
        !InBounds(record->order_number, o.order_number_from, o.order_number_to))
        return false;
    if (record->status >= kFirstTradeStatus && AnySide(m_Categories[kCategoryTrade])) {
        if (o.trade_number_from != -1 && record->fill_number < o.trade_number_from) return false;
        if (o.trade_number_to != -1 && record->fill_number > o.trade_number_to) return false;
    }
    return true;
}

bool CFOOnlineBackup::IsInNumberRange(const ldb_order_info* record) { return RecordInNumberRange(record); }
bool CFOOnlineBackup::IsInNumberRange(const ldb_auction_order_info* record) { return RecordInNumberRange(record); }

// Unlike the order filter, this changes neither the record nor the write flags, and it checks no
// side, user or branch.
bool CFOOnlineBackup::FilterSpread(const ldb_spd_order_info* record, int bookType) {
    const BACKUP_OPTIONS& o = *m_pOptions;
    const ldb_spd_order_info& r = *record;
    // A version that is no longer current is taken only with activity 14.
    if (r.current_flag == 0 && r.activity != kSpreadKeptStatus) return false;
    char account[sizeof r.account_number + 1] = {};
    std::memcpy(account, r.account_number, sizeof r.account_number);
    // The fixed arguments make "Pro" and "All Client" go by the broker id for every type of user.
    if (!ClientAccountMatches(account, 0, false)) return false;
    // With two legs, the third leg's fields are never looked at, whatever they hold.
    const int legs = r.order_kind == spreadkind::kThreeLeg ? 3 : 2;
    const std::string_view instruments[3] = {FieldText(r.leg1_instrument), FieldText(r.leg2_instrument),
                                        FieldText(r.leg3_instrument)};
    const std::string_view symbols[3] = {FieldText(r.leg1_symbol), FieldText(r.leg2_symbol), FieldText(r.leg3_symbol)};
    const std::string_view types[3] = {FieldText(r.leg1_option_type), FieldText(r.leg2_option_type),
                                  FieldText(r.leg3_option_type)};
    const int32_t expiries[3] = {r.leg1_expiry, r.leg2_expiry, r.leg3_expiry};
    const int32_t strikes[3] = {r.leg1_strike, r.leg2_strike, r.leg3_strike};
    // A criterion matches a leg over the criterion's own length.
    auto anyLeg = [&](std::string_view criterion, const std::string_view (&values)[3]) {
        // Criterion "AB" therefore takes a leg "ABC", and an empty criterion takes any leg.
        for (int i = 0; i < legs; ++i)
            if (values[i].substr(0, criterion.size()) == criterion) return true;
        return false;
    };
    const std::string_view instrument = FieldText(o.instrument), symbol = FieldText(o.symbol);
    const std::string_view optionType = FieldText(o.option_type);
    // Each criterion searches the legs anew, so the instrument may be met by one leg and the
    // strike by another.
    if (instrument != "ALL" && !anyLeg(instrument, instruments)) return false;
    if (!symbol.empty() && !anyLeg(symbol, symbols)) return false;
    // Any leading part of "ALL" means every type, the empty text included, as does anything
    // starting with "XX".
    const bool anyType = std::string_view("ALL").substr(0, optionType.size()) == optionType ||
                         optionType.substr(0, 2) == "XX";
    if (!anyType && !anyLeg(optionType, types)) return false;
    auto anyValue = [&](int32_t v, const int32_t (&values)[3]) {
        for (int i = 0; i < legs; ++i)
            if (values[i] == v) return true;
        return false;
    };
    if (o.expiry[0] != 0) {
        char expiry[sizeof o.expiry + 1] = {};
        std::memcpy(expiry, o.expiry, sizeof o.expiry);
        if (!anyValue(CUtility::ExpiryTextToExchTime(expiry), expiries)) return false;
    }
    if (o.strike[0] != 0) {
        int32_t strike = 0;
        if (!StrikeCriterion(strike) || !anyValue(strike, strikes)) return false;
    }
    // Book type 0 takes every book.
    if (bookType != 0 && r.book_type != bookType) return false;
    // A spread is timed by its entry whatever its activity, with both ends inclusive.
    if (r.entry_time < o.start_time || r.entry_time > o.end_time) return false;
    return InBounds(r.order_number, o.spread_number_from, o.spread_number_to);
}
