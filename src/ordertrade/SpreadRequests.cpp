// The 480-byte multi-leg request (spread, two-leg and three-leg orders) and
// the unpacking of a spread order record into the multi-leg details.

#include <cstdio>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/OrderFlags.h"
#include "common/TransactionCodes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostWire.h"
#include "ordertrade/OrderTextFields.h"
#include "runtime/CUtility.h"

using namespace ordertrade;

namespace {

// The multi-byte body fields that the fill writes in machine order, by
// offset and width: the order part, then each leg block's.
struct FieldSpan { size_t at; size_t width; };
// Offsets count from the start of the whole request. A field that the fill writes with PutNative
// must be listed here or it leaves in machine order. Text, single bytes and the fields put with
// PutBe16 or PutFlagsLe16 already have their final byte order and must stay out.
constexpr FieldSpan kOrderSpans[] = {{54, 4},  {74, 4},  {78, 4},  {84, 2},  {96, 2},  {98, 8},  {116, 2},
                                     {118, 2}, {128, 4}, {132, 4}, {136, 4}, {140, 4}, {152, 4}, {156, 4},
                                     {160, 4}, {166, 2}, {168, 4}, {214, 2}, {216, 2}, {250, 4}, {254, 2},
                                     {256, 8}, {316, 4}};
// Offsets count from the start of one leg block, so the same list serves both blocks.
constexpr FieldSpan kLegSpans[] = {{0, 4},  {20, 4}, {24, 4}, {30, 2}, {38, 2},
                                   {40, 2}, {50, 4}, {54, 4}, {62, 4}, {70, 4}};

// Turns the field round in place, so a second call on the same bytes restores them. A width of 4
// takes two swaps: bytes 0 and 3, then 1 and 2.
void Reverse(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
}

// The price arrives as text, and exactly this word marks a market leg. The answer sets both the
// leg's price kind and its market flag.
bool IsMarket(const char (&price)[16]) { return FieldText(price) == "MARKET"; }

}  // namespace

// Builds the request mostly in machine order, so ReverseSpreadOrderRequest has to run once on the
// result before it is sent. A missing link or session is tolerated here: the broker text is then
// empty and the ids that would come from the session are 0.
void COTHostHelperFOImpl::FillSpreadOrderRequest(const SPREAD_ORDER_BLOCK& b, SPREAD_ORDER_REQUEST& req) {
    // Whatever is not set below goes out as zero. A new entry relies on this for the order number,
    // traded quantity and times, which only a cancel or modification fills.
    std::memset(&req, 0, sizeof req);
    COTHostLink* link = GetLink();
    const CMarketSession* s = link != nullptr ? link->CdSession() : nullptr;
    ORDER_REQUEST& r = req.first;
    const SPREAD_LEG& l1 = b.legs[0];
    // Kinds 0 and 1 are priced by one difference for the whole order, kinds 2 and 3 by a price on
    // each leg. This flag chooses between the two throughout the fill.
    const bool spread = b.kind == 0 || b.kind == 1;
    const bool cancel = b.operation == 1;
    const bool modify = b.operation == 2;
    // The operation is tested before the kind, so cancelling a two-leg order (kind 2, operation 1)
    // gives TC_SPREAD_CANCEL and not TC_TWO_LEG_ENTRY.
    const int16_t code = cancel ? TC_SPREAD_CANCEL
                         : modify ? TC_SPREAD_MODIFY
                         : b.kind == 2 ? TC_TWO_LEG_ENTRY
                         : b.kind == 3 ? TC_THREE_LEG_ENTRY : TC_SPREAD_ENTRY;
    PutNative(r.header.code, code);
    PutNative(r.header.length, static_cast<int16_t>(sizeof req));
    const std::string symbol = FieldText(l1.symbol);
    // A symbol shorter than two characters is padded with blanks: "A" gives 'A' and ' '.
    r.header.initials[0] = symbol.size() > 0 ? static_cast<uint8_t>(symbol[0]) : ' ';
    r.header.initials[1] = symbol.size() > 1 ? static_cast<uint8_t>(symbol[1]) : ' ';
    PutBe16(r.reason, g_OfflineSending.load() ? 1 : 0);

    // Flags of the legs.
    uint16_t common = 0;
    if (b.all_or_none == 1) common |= kOrderFlagAllOrNone;
    // Two-leg and three-leg orders are immediate-or-cancel whatever the block's ioc says; only a
    // spread has the choice.
    if (!spread || b.ioc != 0) common |= kOrderFlagIoc;
    if (b.carried_flag == 1) common |= kOrderFlagMark100;
    if (modify) common |= kOrderFlagModify;
    // The first leg is marked as a day order only when it is not immediate-or-cancel, while the
    // later legs carry the day flag in either case. An IOC order thus has IOC on its first leg and
    // IOC with day on the others. The market flag follows each leg's own price.
    auto legFlags = [&](const SPREAD_LEG& leg, bool first) {
        uint16_t f = common;
        if (!first || !(common & kOrderFlagIoc)) f |= kOrderFlagDay;
        if (IsMarket(leg.price)) f |= kOrderFlagMarket;
        return f;
    };
    const uint8_t additional = spread && (b.flag_byte & 1) ? kAddFlagCol : 0;

    // The first leg and the order.
    PutNative(r.token, l1.token);
    PutText(r.instrument, l1.instrument_name, sizeof l1.instrument_name);
    PutText(r.symbol, l1.symbol, sizeof l1.symbol);
    PutNative(r.expiry, l1.expiry);
    PutNative(r.strike, l1.strike == -1 ? -1 : l1.strike);
    // A strike of -1 stands for no strike, and the option type is then sent as XX whatever the leg
    // holds.
    PutText(r.option_type, l1.strike == -1 ? "XX" : l1.option_type, sizeof l1.option_type);
    PutNative(r.ca_level, static_cast<int16_t>(l1.ca_level));
    PutBlanks(r.counterparty);
    PutNative(r.price_kind, static_cast<int16_t>(IsMarket(l1.price) ? 2 : 0));
    const std::string brokerId = s != nullptr ? FieldText(s->m_MemberId) : std::string();
    const bool client = b.client == 1;
    // An order that is not for a client carries the broker's own id as its account, and below as
    // its participant, with pro_client 2 instead of 1.
    PutText(r.account, client ? FieldText(b.account).c_str() : brokerId.c_str());
    PutNative(r.book_type, static_cast<int16_t>(1));
    PutNative(r.side, static_cast<int16_t>(l1.side));
    PutNative(r.remaining, l1.quantity);
    PutNative(r.quantity, l1.quantity);
    // These fields tie the request to the order already stored.
    if (cancel || modify) {
        PutNative(r.order_number, b.order_number);
        PutNative(r.traded, b.quantity_traded);
        PutNative(r.entry_time, b.entry_time);
        PutNative(r.last_time, b.last_modified_time);
        std::memcpy(r.activity_ref, b.activity_ref, 8);
    }
    // A spread leaves the leg prices at 0 and sends the first leg's price_units as
    // price_difference below. For the other kinds it is the reverse, so a request never carries
    // both.
    PutNative(r.price, spread ? 0 : l1.price_units);
    // All-or-none means the minimum fill is the full quantity: 100 for an order of 100, otherwise
    // 0.
    PutNative(r.min_fill, b.all_or_none == 1 ? l1.quantity : 0);
    PutFlagsLe16(r.flags, legFlags(l1, true));
    // The block's user id decides for both fields, so branch and user come from the same source
    // and are never mixed between block and session.
    const bool ownIds = b.user_id != 0;
    PutNative(r.branch, static_cast<int16_t>(ownIds ? b.branch_id : (s != nullptr ? s->m_UserTraderNumber : 0)));
    PutNative(r.user, ownIds ? b.user_id : (s != nullptr ? s->m_UserId : 0));
    PutText(r.broker, brokerId.c_str());
    const std::string remarks = FieldText(b.remarks);
    // The bare word REMARKS, in any letter case, counts as no remark.
    if (EqualsNoCase(remarks, "REMARKS")) PutBlanks(r.remarks); else PutText(r.remarks, remarks.c_str());
    r.open_close[0] = 'O';
    PutText(r.participant, client ? FieldText(b.participant).c_str() : brokerId.c_str());
    PutNative(r.pro_client, static_cast<int16_t>(client ? 1 : 2));
    PutNative(r.settlement, static_cast<int16_t>(s != nullptr ? s->m_SystemValues70[0] : 0));
    r.additional_flags[0] = additional;
    r.fixed_mark[0] = 'P';
    const std::string pan = FieldText(b.pan);
    if (pan.empty()) PutBlanks(r.pan); else PutText(r.pan, pan.c_str());
    PutNative(r.algo_id, b.algo_id);
    PutNative(r.algo_category, b.algo_category);
    PutBlanks(r.reserved_264);
    PutNative(req.price_difference, spread ? l1.price_units : 0);

    // The second and third legs.
    for (int i = 0; i < 2; ++i) {
        // The first leg lives in the order part, so block 0 takes leg 1 and block 1 takes leg 2.
        // Both blocks are filled for every kind, which means legs[2] is read even for an order of
        // two legs and must be initialised by the caller.
        const SPREAD_LEG& l = b.legs[i + 1];
        SPREAD_LEG_BLOCK& g = req.legs[i];
        PutNative(g.token, l.token);
        PutText(g.instrument, l.instrument_name, sizeof l.instrument_name);
        PutText(g.symbol, l.symbol, sizeof l.symbol);
        PutNative(g.expiry, l.expiry);
        PutNative(g.strike, l.strike);
        PutText(g.option_type, l.strike == -1 ? "XX" : l.option_type, sizeof l.option_type);
        PutNative(g.ca_level, static_cast<int16_t>(l.ca_level));
        PutBlanks(g.broker);
        PutNative(g.price_kind, static_cast<int16_t>(IsMarket(l.price) ? 2 : 0));
        PutNative(g.side, static_cast<int16_t>(l.side));
        PutNative(g.remaining, cancel ? 0 : l.quantity);
        // On a cancel the second leg repeats the first leg's quantity and the third has none. With
        // a first leg of 50, the blocks hold quantity 50 and 0, both with remaining 0.
        PutNative(g.quantity, cancel ? (i == 0 ? l1.quantity : 0) : l.quantity);
        PutNative(g.price, spread ? 0 : l.price_units);
        PutNative(g.min_fill, b.all_or_none == 1 ? l.quantity : 0);
        PutFlagsLe16(g.flags, legFlags(l, false));
        g.open_close[0] = 'O';
        g.additional_flags[0] = additional;
        g.fixed_mark[0] = 'P';
    }
}

// Running this twice undoes it. UnpackSpreadOrderDetails reads big-endian fields, so it expects a
// record in the form this leaves, not the one the fill leaves.
void COTHostHelperFOImpl::ReverseSpreadOrderRequest(SPREAD_ORDER_REQUEST& r) {
    auto* p = reinterpret_cast<uint8_t*>(&r);
    for (const FieldSpan& f : kOrderSpans) Reverse(p + f.at, f.width);
    // Blocks are 80 bytes apart: the span at 20 of the second block starts 100 bytes after legs.
    for (size_t leg = 0; leg < 2; ++leg)
        for (const FieldSpan& f : kLegSpans) Reverse(p + offsetof(SPREAD_ORDER_REQUEST, legs) + 80 * leg + f.at, f.width);
}

// Returns 0 without sending when the block, the link or the session is missing, otherwise the
// result of SendNumbered.
int COTHostHelperFOImpl::SendOrderRequest480(const SPREAD_ORDER_BLOCK* block) {
    if (block == nullptr || GetLink() == nullptr || GetLink()->CdSession() == nullptr) return 0;
    GetLink()->ExpectPost();  // as for an order: the thread wakes while the request is built
    SPREAD_ORDER_REQUEST r;
    FillSpreadOrderRequest(*block, r);
    ReverseSpreadOrderRequest(r);
    // A single byte has no byte order, so setting it after the reversal is fine. The bit is added
    // with OR to keep kAddFlagCol if the fill set it.
    if (g_StpDefault.load() == 1) r.first.additional_flags[0] |= kAddFlagStpActive;
    return SendNumbered(&r, sizeof r, r.first.sequence, false);
}

// Reads the order part and the first leg block only; a third leg is not unpacked.
void COTHostHelperFOImpl::UnpackSpreadOrderDetails(const SPREAD_ORDER_REQUEST& m, MULTILEG_ORDER_DETAILS* out) {
    if (out == nullptr) return;
    std::memset(out, 0, sizeof *out);
    const ORDER_REQUEST& r = m.first;
    // Drops trailing blanks and zeros and writes no terminator, relying on the cleared output for
    // it. "AB" followed by blanks copies two bytes.
    auto trimmed = [](const uint8_t* p, size_t n, char* to) {
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
        std::memcpy(to, p, n);
    };
    trimmed(r.account, sizeof r.account, out->account);
    trimmed(r.participant, sizeof r.participant, out->participant);
    trimmed(r.remarks, sizeof r.remarks, out->remarks);
    out->order_number = GetBeDouble(r.order_number);
    out->time_stamp_a = GetBe32(r.entry_time);
    out->time_stamp_b = GetBe32(r.last_time);
    out->all_or_none = (GetFlagsLe16(r.flags) & kOrderFlagAllOrNone) ? 1 : 0;
    out->pro_client = GetBe16(r.pro_client);

    int32_t difference = GetBe32(m.price_difference);
    MULTILEG_LEG_DETAILS& l1 = out->legs[0];
    MULTILEG_LEG_DETAILS& l2 = out->legs[1];
    // Both sides and the direction follow from the second leg's side; the first leg's own side
    // field is not consulted. When the second leg has side 1 the difference changes sign, so it is
    // always stated for the direction chosen here.
    if (GetBe16(m.legs[0].side) == 1) {
        out->spread_direction = 0;
        l1.side = 2;
        l2.side = 1;
        difference = -difference;
    } else {
        out->spread_direction = 1;
        l1.side = 1;
        l2.side = 2;
    }
    std::string symbol(reinterpret_cast<const char*>(r.symbol), sizeof r.symbol);
    // For an all-blank symbol find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased as wanted.
    symbol.erase(symbol.find_last_not_of(' ') + 1);
    COTHostLink* link = GetLink();
    const int decimals = link != nullptr ? link->PriceDecimals(symbol) : 4;
    // The difference is an integer in units of 1e-7: 12500000 becomes 1.25, shown with the
    // symbol's decimals, or 4 without a link.
    std::snprintf(l1.price_difference, sizeof l1.price_difference, BuildFloatFormat(-1, decimals, 0).c_str(),
                  difference / 1e7);
    // Quantity and difference are given on the first leg only; the second leg's stay zero from the
    // clearing above.
    l1.quantity = GetBe32(r.quantity);

    std::memcpy(l1.instrument_name, r.instrument, sizeof r.instrument);
    std::memcpy(l1.option_type, r.option_type, sizeof r.option_type);
    std::memcpy(l1.symbol, r.symbol, sizeof r.symbol);
    l1.ca_level = GetBe16(r.ca_level);
    l1.expiry = GetBe32(r.expiry);
    l1.strike = GetBe32(r.strike);
    const SPREAD_LEG_BLOCK& g = m.legs[0];
    std::memcpy(l2.instrument_name, g.instrument, sizeof g.instrument);
    std::memcpy(l2.option_type, g.option_type, sizeof g.option_type);
    std::memcpy(l2.symbol, g.symbol, sizeof g.symbol);
    l2.ca_level = GetBe16(g.ca_level);
    l2.expiry = GetBe32(g.expiry);
    l2.strike = GetBe32(g.strike);
}
