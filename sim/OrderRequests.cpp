/*
 * Converts order, spread, trade and inquiry records between wire bytes and field structs, and
 * describes or checks incoming requests. One Walk template per layout names each field with its
 * offset, and the visitor passed to it decides what happens there; the C++ type of the field
 * selects the visitor's overload and so the wire format. RequestLayoutSize ties a request code to
 * its layout, and both DescribeRequest and LayoutFaults branch on the size it returns. A field
 * added to a walk is therefore read, written, described and checked at once.
 */
#include "sim/OrderRequests.h"

#include <cstdio>
#include <cstring>

#include "sim/AdminDesk.h"
#include "sim/Codes.h"
#include "sim/GiveUpDesk.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

// Every layout is written once, as a walk over its fields; reading, writing,
// describing and checking a record are visitors of that walk. `Blank` marks
// the texts that travel blank-filled (where a NUL is a fault), `Zero` those
// that may be zero-filled.
enum TextKind { Blank, Zero };

// The uint16_t overload is for flag words and reads the low byte first, so a plain number declared
// uint16_t would be read in that order too. A single byte or a flag word beyond the end of a short
// message reads as 0.
struct Reader {
    const Bytes& m;
    void operator()(const char*, size_t off, uint8_t& v) { v = InRange(m, off, 1) ? m[off] : 0; }
    void operator()(const char*, size_t off, int16_t& v) { v = GetI16(m, off); }
    void operator()(const char*, size_t off, int32_t& v) { v = GetI32(m, off); }
    void operator()(const char*, size_t off, uint16_t& v) { v = GetFlagsLE(m, off); }
    void operator()(const char*, size_t off, uint64_t& v) { v = GetU64(m, off); }
    void operator()(const char*, size_t off, double& v) {
        // The eight bytes are the double's own bit pattern, so they are copied over and not
        // converted as a number.
        uint64_t u = GetU64(m, off);
        std::memcpy(&v, &u, 8);
    }
    void operator()(const char*, size_t off, size_t width, std::string& s, TextKind) { s = GetText(m, off, width); }
};

// Takes its values by non-const reference only to share the call shape of the walks with Reader;
// it changes none of them. A byte or flag word that would fall outside the message is dropped
// without a sign to the caller.
struct Writer {
    Bytes& m;
    void operator()(const char*, size_t off, uint8_t& v) {
        if (InRange(m, off, 1)) m[off] = v;
    }
    void operator()(const char*, size_t off, int16_t& v) { PutI16(m, off, v); }
    void operator()(const char*, size_t off, int32_t& v) { PutI32(m, off, v); }
    void operator()(const char*, size_t off, uint16_t& v) { PutFlagsLE(m, off, v); }
    void operator()(const char*, size_t off, uint64_t& v) { PutU64(m, off, v); }
    void operator()(const char*, size_t off, double& v) { PutF64(m, off, v); }
    void operator()(const char*, size_t off, size_t width, std::string& s, TextKind kind) {
        // Only Zero texts are skipped when empty. An empty Blank text still goes to PutText,
        // because blank-filled fields must not be left holding NULs.
        if (kind == Zero && s.empty()) return;  // stays zero
        PutText(m, off, width, s);
    }
};

// Ignores offsets and widths and reports the decoded values under prefix plus field name. It
// appends to the caller's list by reference, so its entries keep their order among those the
// caller adds itself.
struct Describer {
    NameValues& out;
    std::string prefix;
    void Add(const char* name, std::string v) { out.emplace_back(prefix + name, std::move(v)); }
    void operator()(const char* n, size_t, uint8_t& v) {
        // Visible characters are shown as such and other bytes as numbers: 0x43 gives C, 2 gives
        // 2, and a blank (0x20) gives 32. The character '2' (0x32) also gives 2.
        if (v >= 0x21 && v < 0x7F) Add(n, std::string(1, char(v)));
        else Add(n, std::to_string(v));
    }
    void operator()(const char* n, size_t, int16_t& v) { Add(n, std::to_string(v)); }
    void operator()(const char* n, size_t, int32_t& v) { Add(n, std::to_string(v)); }
    void operator()(const char* n, size_t, uint16_t& v) {
        char b[8];
        std::snprintf(b, sizeof b, "0x%04x", v);
        Add(n, b);
    }
    void operator()(const char* n, size_t, uint64_t& v) {
        char b[24];
        std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
        Add(n, b);
    }
    void operator()(const char* n, size_t, double& v) {
        char b[40];
        // Prints order numbers as whole digits, without an exponent. A garbage double with
        // hundreds of digits is cut to 39 characters by snprintf and cannot overrun the buffer.
        std::snprintf(b, sizeof b, "%.0f", v);
        Add(n, b);
    }
    void operator()(const char* n, size_t, size_t, std::string& s, TextKind) { Add(n, s); }
};

// Finds NUL bytes in the blank-filled texts.
struct NulFinder {
    const Bytes& m;
    std::vector<std::string>& faults;
    std::string prefix;
    // Numeric fields come with three arguments and land here, where nothing is checked; texts come
    // with five and take the overload below.
    template <class T>
    void operator()(const char*, size_t, T&) {}
    void operator()(const char* n, size_t off, size_t width, std::string&, TextKind kind) {
        // Zero texts may hold NULs by rule. A field reaching past the end of the message is
        // skipped, not read.
        if (kind != Blank || !InRange(m, off, width)) return;
        for (size_t i = 0; i < width; ++i)
            if (m[off + i] == 0) {
                // Reports the first NUL of a field and then stops, so a field that is all zero
                // adds one fault and not one per byte. The offset is counted from the start of the
                // message: a NUL in the third byte of the symbol at 64 is named as 66.
                faults.push_back("a NUL in the blank-filled " + prefix + n + " at offset " + std::to_string(off + i));
                return;
            }
    }
};

// Offsets count from the start of the message. Bytes between the listed fields, such as 91 to 93,
// are never visited, so decoding a record and encoding it again does not carry them over. The
// spread record opens with this same layout, so a change here moves both records. The names are
// what DescribeRequest puts out.
template <class V>
void WalkOrder(OrderFields& o, V& v) {
    v("initials", 8, 2, o.initials, Zero);
    v("auction_kind", 40, o.auctionKind);
    v("competitor_period", 42, o.competitorPeriod);
    v("solicitor_period", 44, o.solicitorPeriod);
    v("by", 46, o.byLetter);
    v("reason", 48, o.reason);
    v("token", 54, o.token);
    v("instrument", 58, 6, o.instrument, Blank);
    v("symbol", 64, 10, o.symbol, Blank);
    v("expiry", 74, o.expiry);
    v("strike", 78, o.strike);
    v("option_type", 82, 2, o.optionType, Zero);
    v("ca_level", 84, o.caLevel);
    v("counterparty", 86, 5, o.counterparty, Blank);
    v("auction_mark", 94, o.auctionMark);
    v("price_kind", 96, o.priceKind);
    v("order_number", 98, o.orderNumber);
    v("account", 106, 10, o.account, Zero);
    v("book", 116, o.book);
    v("side", 118, o.side);
    v("disclosed", 120, o.disclosed);
    v("disclosed_remaining", 124, o.disclosedRemaining);
    v("remaining", 128, o.remaining);
    v("quantity", 132, o.quantity);
    v("traded", 136, o.traded);
    v("price", 140, o.price);
    v("trigger", 144, o.trigger);
    v("good_till", 148, o.goodTill);
    v("entry_time", 152, o.entryTime);
    v("min_fill", 156, o.minFill);
    v("last_time", 160, o.lastTime);
    v("flags", 164, o.flags);
    v("branch", 166, o.branch);
    v("user", 168, o.user);
    v("broker", 172, 5, o.broker, Zero);
    v("remarks", 177, 24, o.remarks, Zero);
    v("open_close", 201, o.openClose);
    v("participant", 202, 12, o.participant, Zero);
    v("pro_client", 214, o.proClient);
    v("settlement", 216, o.settlement);
    v("additional_flags", 218, o.addFlags);
    v("fixed_mark", 219, o.fixedMark);
    v("local_sequence", 220, o.localSequence);
    v("pan", 240, 10, o.pan, Zero);
    v("algo_id", 250, o.algoId);
    v("algo_category", 254, o.algoCategory);
    v("reference", 256, o.reference);
}

// Offsets are relative to `b`, the start of the leg's 80-byte block. With b = 400 the price lies
// at 400 + 62 = 462.
template <class V>
void WalkLeg(LegFields& l, V& v, size_t b) {
    v("token", b + 0, l.token);
    v("instrument", b + 4, 6, l.instrument, Blank);
    v("symbol", b + 10, 10, l.symbol, Blank);
    v("expiry", b + 20, l.expiry);
    v("strike", b + 24, l.strike);
    v("option_type", b + 28, 2, l.optionType, Zero);
    v("ca_level", b + 30, l.caLevel);
    v("price_kind", b + 38, l.priceKind);
    v("side", b + 40, l.side);
    v("disclosed", b + 42, l.disclosed);
    v("disclosed_remaining", b + 46, l.disclosedRemaining);
    v("remaining", b + 50, l.remaining);
    v("quantity", b + 54, l.quantity);
    v("traded", b + 58, l.traded);
    v("price", b + 62, l.price);
    v("trigger", b + 66, l.trigger);
    v("min_fill", b + 70, l.minFill);
    v("flags", b + 74, l.flags);
    v("open_close", b + 76, l.openClose);
    v("additional_flags", b + 77, l.addFlags);
    v("fixed_mark", b + 78, l.fixedMark);
}

template <class V>
void WalkTradeMod(TradeModFields& t, V& v) {
    v("initials", 8, 2, t.initials, Zero);
    v("bulk_token", 40, t.bulkToken);
    // Marked Zero here, while the order, leg and trade walks mark their instrument Blank, so a NUL
    // in this one is not reported.
    v("instrument", 44, 6, t.instrument, Zero);
    v("symbol", 50, 10, t.symbol, Blank);
    v("expiry", 60, t.expiry);
    v("strike", 64, t.strike);
    v("option_type", 68, 2, t.optionType, Zero);
    v("fill_number", 72, t.fillNumber);
    v("quantity", 76, t.quantity);
    v("price", 80, t.price);
    v("market_type", 84, t.marketType);
    v("buy_open_close", 85, t.buyOpenClose);
    v("new_quantity", 86, t.newQuantity);
    // A bulk modification sends zero bytes in the member field of the side it leaves alone.
    v("buy_broker", 90, 5, t.buyBroker, Zero);
    v("sell_broker", 95, 5, t.sellBroker, Zero);
    v("user", 100, t.user);
    v("requesting_side", 104, t.requestingSide);
    v("sell_open_close", 105, t.sellOpenClose);
    // Accounts and participants are Blank in this record, unlike those of an order, so a NUL in
    // them counts as a fault.
    v("buy_account", 106, 10, t.buyAccount, Blank);
    v("sell_account", 116, 10, t.sellAccount, Blank);
    v("buy_participant", 126, 12, t.buyParticipant, Blank);
    v("sell_participant", 138, 12, t.sellParticipant, Blank);
    v("buy_cover", 150, t.buyCover);
    v("sell_cover", 151, t.sellCover);
    v("buy_pan", 154, 10, t.buyPan, Zero);
    v("sell_pan", 164, 10, t.sellPan, Zero);
}

// Every text of this record is Blank, so EncodeTrade hands each of them to PutText even when it is
// empty.
template <class V>
void WalkTrade(TradeFields& t, V& v) {
    v("order_number", 40, t.orderNumber);
    v("broker", 48, 5, t.broker, Blank);
    v("by", 53, t.byLetter);
    v("user", 54, t.user);
    v("account", 58, 10, t.account, Blank);
    v("side", 68, t.side);
    v("volume", 70, t.volume);
    v("disclosed", 74, t.disclosed);
    v("remaining", 78, t.remaining);
    v("disclosed_remaining", 82, t.disclosedRemaining);
    v("order_price", 86, t.orderPrice);
    v("flags", 90, t.flags);
    v("fill_number", 96, t.fillNumber);
    v("fill_quantity", 100, t.fillQuantity);
    v("fill_price", 104, t.fillPrice);
    v("traded", 108, t.traded);
    v("marker", 112, 2, t.marker, Blank);
    v("activity_time", 114, t.activityTime);
    v("token", 132, t.token);
    v("instrument", 136, 6, t.instrument, Blank);
    v("symbol", 142, 10, t.symbol, Blank);
    v("expiry", 152, t.expiry);
    v("strike", 156, t.strike);
    v("option_type", 160, 2, t.optionType, Blank);
    v("ca_level", 162, t.caLevel);
    v("open_close", 164, t.openClose);
    v("previous_open_close", 165, t.previousOpenClose);
    v("book", 166, t.bookDigit);
    v("new_quantity", 168, t.newQuantity);
    v("previous_account", 172, 10, t.previousAccount, Blank);
    v("participant", 182, 12, t.participant, Blank);
    v("previous_participant", 194, 12, t.previousParticipant, Blank);
    v("pan", 210, 10, t.pan, Blank);
    v("previous_pan", 220, 10, t.previousPan, Blank);
    v("reference", 236, t.reference);
}

// Picks the layout by q.code, which must be set before the walk starts; with a code not listed
// here no field is visited. The same field can sit elsewhere from one request to the next: the
// user type is at 44 in the trade inquiry and at 40 in the order inquiry.
template <class V>
void WalkInquiry(InquiryFields& q, V& v) {
    switch (q.code) {
        case kTcTradeInquiry:
            v("fill_number", 40, q.fillNumber);
            v("user_type", 44, q.userType);
            v("broker", 46, 5, q.broker, Blank);
            v("branch", 52, q.branch);
            break;
        case kTcSpreadInquiry:
        case kTcOrderInquiry:
            v("user_type", 40, q.userType);
            v("broker", 42, 5, q.broker, Blank);
            v("branch", 48, q.branch);
            v("order_number", 50, q.orderNumber);
            break;
        case kTcCancelCount:
            v("user_type", 40, q.userType);
            v("token", 42, q.token);
            v("instrument", 46, 6, q.instrument, Blank);
            v("symbol", 52, 10, q.symbol, Blank);
            v("expiry", 62, q.expiry);
            v("strike", 66, q.strike);
            v("option_type", 70, 2, q.optionType, Blank);
            v("ca_level", 72, q.caLevel);
            v("side_filter", 74, q.sideFilter);
            v("open_close_filter", 75, q.openCloseFilter);
            v("book", 76, q.book);
            v("trigger_mark", 78, q.triggerMark);
            // Broker and account may be left zero-filled in this request, whereas the broker of
            // the inquiries above is Blank.
            v("broker", 80, 5, q.broker, Zero);
            v("branch", 86, q.branch);
            v("user", 88, q.user);
            v("account", 92, 10, q.account, Zero);
            v("pro_client", 102, q.proClient);
            break;
        case kTcAuctionInquiry:
            v("auction_number", 40, q.auctionNumber);
            v("kind", 42, q.auctionKind);
            break;
        default: break;
    }
}

void ReadHeader(const Bytes& m, uint16_t& code, uint16_t& error, uint16_t& length) {
    code = MsgCode(m);
    error = MsgError(m);
    length = MsgLength(m);
}

Bytes Start(uint16_t code, uint16_t error, size_t size) { return NewMessage(code, size, 0, error); }

}  // namespace

// Builds the word byte by byte, so the result does not depend on the byte order of the machine:
// 0x34 followed by 0x12 gives 0x1234. Out of range it returns 0, which a caller cannot tell from a
// word with no flag set.
uint16_t GetFlagsLE(const Bytes& m, size_t off) {
    if (!InRange(m, off, 2)) return 0;
    return static_cast<uint16_t>(m[off] | (m[off + 1] << 8));
}

// The mirror of GetFlagsLE; when the two bytes do not both fit, neither is written.
void PutFlagsLE(Bytes& m, size_t off, uint16_t v) {
    if (!InRange(m, off, 2)) return;
    m[off] = uint8_t(v);
    m[off + 1] = uint8_t(v >> 8);
}

void DecodeOrder(const Bytes& m, OrderFields& o) {
    // Clears whatever an earlier use left in the struct, including members that the walk does not
    // visit.
    o = OrderFields{};
    ReadHeader(m, o.code, o.error, o.length);
    Reader r{m};
    WalkOrder(o, r);
}

// The size is always kOrderRecordSize; the struct's own length, which DecodeOrder took from a
// received message, plays no part.
Bytes EncodeOrder(const OrderFields& o) {
    Bytes m = Start(o.code, o.error, kOrderRecordSize);
    // The walks bind fields by non-const reference, so a const record has to be copied first. The
    // other encoders do the same.
    OrderFields c = o;
    Writer w{m};
    WalkOrder(c, w);
    return m;
}

// The header and the first leg share the order layout and go to `first`. legs[0] and legs[1] are
// therefore the second and third leg of the record, at 320 and 400.
void DecodeSpread(const Bytes& m, SpreadFields& s) {
    s = SpreadFields{};
    ReadHeader(m, s.first.code, s.first.error, s.first.length);
    Reader r{m};
    WalkOrder(s.first, r);
    // The difference fills the four bytes between the order part, which ends at 316, and the leg
    // block at 320. It belongs to no walk, so EncodeSpread and DescribeRequest each have to handle
    // it by hand.
    s.priceDifference = GetI32(m, 316);
    WalkLeg(s.legs[0], r, 320);
    WalkLeg(s.legs[1], r, 400);
}

Bytes EncodeSpread(const SpreadFields& s) {
    Bytes m = Start(s.first.code, s.first.error, kSpreadRecordSize);
    SpreadFields c = s;
    Writer w{m};
    WalkOrder(c.first, w);
    PutI32(m, 316, c.priceDifference);
    WalkLeg(c.legs[0], w, 320);
    WalkLeg(c.legs[1], w, 400);
    return m;
}

void DecodeTradeMod(const Bytes& m, TradeModFields& t) {
    t = TradeModFields{};
    ReadHeader(m, t.code, t.error, t.length);
    Reader r{m};
    WalkTradeMod(t, r);
}

Bytes EncodeTradeMod(const TradeModFields& t) {
    Bytes m = Start(t.code, t.error, kTradeModSize);
    // Covers the 60 bytes that follow the last field (164 + 10 = 174). No walk reaches them, so
    // without this call they would keep what the new message started with.
    PutText(m, 174, 60, "");
    TradeModFields c = t;
    Writer w{m};
    WalkTradeMod(c, w);
    return m;
}

// Unlike the order and trade modification decoders, this one does not keep the message's length
// field.
void DecodeTrade(const Bytes& m, TradeFields& t) {
    t = TradeFields{};
    t.code = MsgCode(m);
    t.error = MsgError(m);
    Reader r{m};
    WalkTrade(t, r);
}

Bytes EncodeTrade(const TradeFields& t) {
    Bytes m = Start(t.code, t.error, kTradeConfirmSize);
    TradeFields c = t;
    Writer w{m};
    WalkTrade(c, w);
    return m;
}

void DecodeInquiry(const Bytes& m, InquiryFields& q) {
    q = InquiryFields{};
    // Has to come after the reset and before the walk, which chooses its fields by this code.
    q.code = MsgCode(m);
    Reader r{m};
    WalkInquiry(q, r);
}

// A result of 0 means that the code is no request of this side, and callers test for it.
// DescribeRequest and LayoutFaults tell the record kinds apart by size alone, so an inquiry whose
// size equalled that of the order, spread or trade modification record would be decoded as that
// record.
size_t RequestLayoutSize(uint16_t code) {
    switch (code) {
        case kTcOrderEntry: case kTcOrderEntryST: case kTcOrderEntrySL: case kTcOrderEntryNT:
        case kTcOrderEntryOL: case kTcAuctionEntry: case kTcOrderModify: case kTcOrderCancel:
        case kTcMassCancel:
            return kOrderRecordSize;
        case kTcSpreadEntry: case kTcTwoLegEntry: case kTcThreeLegEntry: case kTcSpreadCancel:
        case kTcSpreadModify:
            return kSpreadRecordSize;
        case kTcTradeCancelReq: case kTcTradeModifyReq: return kTradeModSize;
        case kTcTradeInquiry: return kTradeInquirySize;
        case kTcSpreadInquiry: case kTcOrderInquiry: return kOrderInquirySize;
        case kTcCancelCount: return kCancelCountSize;
        case kTcAuctionInquiry: return kAuctionInquirySize;
        case kTcGiveUpApprove: case kTcGiveUpReject: return kGiveUpRecordSize;
        case kTcGiveUpApproveAll: return kApproveAllSize;
        default: return 0;
    }
}

// Answers for requests outside RequestLayoutSize's list. The table is searched first and the
// administration's lengths after it, so a code present in both takes its length from the table;
// 1771, for instance, gives 80. A code found in neither gives 0.
size_t InquiryLayoutSize(uint16_t code) {
    struct Inquiry { uint16_t code; size_t length; };
    static constexpr Inquiry kInquiries[] = {
        {1000, 46}, {1010, 48}, {1020, 48},                // market inquiry, by order, by price
        {1680, 46}, {1682, 46},                            // standard cumulative quantity, value
        {1684, 64}, {1686, 64}, {1688, 64},                // user quantity, value, WAP
        {1771, 80},                                        // net positions
        {1050, 88},                                        // activity log
        {1070, 40},                                        // active securities
        {1090, 60},                                        // auctions
        {1100, 46},                                        // market movement (the derivatives form)
        {1120, 46},                                        // snap quote (the derivatives form)
        {1170, 46},                                        // liquidity schedule
        {1022, 112},                                       // spread depth
        {1240, 78},                                        // spread outstanding orders
        {1040, 150},                                       // outstanding orders
        {1030, 70},                                        // order status
        {1060, 90},                                        // previous trades
        {1140, 48},                                        // contract status
        {9020, 48},                                        // offline batch start and end
        {1072, 40},                                        // index inquiry
    };
    for (const Inquiry& q : kInquiries)
        if (q.code == code) return q.length;
    // The administration's requests (limits, users, switches) have a table of their own.
    if (size_t n = AdminRequestLength(code)) return n;
    return 0;
}

// True for the three give-up codes as well, since they have a layout size; codes known only to
// InquiryLayoutSize give false.
bool IsOrderSideRequest(uint16_t code) { return RequestLayoutSize(code) != 0; }

NameValues DescribeRequest(const Bytes& m) {
    // Give-up requests must leave here. They have a size of their own and would otherwise reach
    // the inquiry branch, where the walk knows none of their fields and only code and length would
    // be listed.
    if (IsGiveUpRequest(MsgCode(m))) return DescribeGiveUpRequest(m);
    NameValues out;
    uint16_t code = MsgCode(m);
    out.emplace_back("code", std::to_string(code));
    out.emplace_back("length", std::to_string(MsgLength(m)));
    Describer d{out, ""};
    switch (RequestLayoutSize(code)) {
        case kOrderRecordSize: {
            OrderFields o;
            DecodeOrder(m, o);
            WalkOrder(o, d);
            break;
        }
        case kSpreadRecordSize: {
            SpreadFields s;
            DecodeSpread(m, s);
            WalkOrder(s.first, d);
            out.emplace_back("price_difference", std::to_string(s.priceDifference));
            for (int i = 0; i < 2; ++i) {
                // Numbering starts at 2 because the first leg was listed without a prefix: i = 0
                // gives leg2_ at 320, i = 1 gives leg3_ at 400.
                d.prefix = "leg" + std::to_string(i + 2) + "_";
                WalkLeg(s.legs[i], d, 320 + 80 * size_t(i));
            }
            break;
        }
        case kTradeModSize: {
            TradeModFields t;
            DecodeTradeMod(m, t);
            WalkTradeMod(t, d);
            break;
        }
        // An unknown code is described by its code and length alone.
        case 0: break;
        // Every size not named above belongs to an inquiry.
        default: {
            InquiryFields q;
            DecodeInquiry(m, q);
            WalkInquiry(q, d);
            break;
        }
    }
    return out;
}

// Returns one text per fault, empty when none is found. `previousSequence` is the sender's last
// local sequence number, and 0 turns that check off; after 7, a request numbered 7 or 6 is a fault
// and 8 passes.
std::vector<std::string> LayoutFaults(const Bytes& m, int32_t previousSequence) {
    std::vector<std::string> faults;
    uint16_t code = MsgCode(m);
    size_t layout = RequestLayoutSize(code);
    // A wrong length field does not end the check, since everything below goes by the bytes
    // received.
    if (MsgLength(m) != m.size())
        faults.push_back("length field " + std::to_string(MsgLength(m)) + " differs from " + std::to_string(m.size()) +
                         " received bytes");
    if (layout == 0) {
        faults.push_back("code " + std::to_string(code) + " is no request of the order and trade side");
        return faults;
    }
    // Only a message that is too short stops here, because its missing fields would be judged by
    // values that were never sent. Bytes beyond the layout are accepted.
    if (m.size() < layout) {
        faults.push_back("code " + std::to_string(code) + " of " + std::to_string(m.size()) + " bytes, below its " +
                         std::to_string(layout));
        return faults;
    }
    // Writes into the same list as the checks around it, so the faults stay in the order in which
    // they were found.
    NulFinder nul{m, faults, ""};
    if (layout == kOrderRecordSize || layout == kSpreadRecordSize) {
        OrderFields o;
        DecodeOrder(m, o);
        // The finder looks at the bytes of the message and not at the decoded texts; the struct is
        // filled for the walk to bind to and for the sequence check below. For a spread this
        // covers the header and the first leg.
        WalkOrder(o, nul);
        if (layout == kSpreadRecordSize) {
            SpreadFields s;
            DecodeSpread(m, s);
            for (int i = 0; i < 2; ++i) {
                // A leg that is not used (the third leg of a spread) is all zero.
                if (s.legs[i].token == 0) continue;
                // From here on the faults name the leg, as in "leg2 symbol"; the order part was
                // walked with an empty prefix.
                nul.prefix = "leg" + std::to_string(i + 2) + " ";
                WalkLeg(s.legs[i], nul, 320 + 80 * size_t(i));
            }
        }
        // The mass cancellation carries no sequence number.
        if (code != kTcMassCancel && previousSequence != 0 && o.localSequence <= previousSequence)
            faults.push_back("local sequence number " + std::to_string(o.localSequence) + " not above the previous " +
                             std::to_string(previousSequence));
    } else if (layout == kTradeModSize) {
        TradeModFields t;
        DecodeTradeMod(m, t);
        WalkTradeMod(t, nul);
    } else {
        // Give-up requests come this way too, but the inquiry walk visits nothing for their codes,
        // so for them only the length checks above apply.
        InquiryFields q;
        DecodeInquiry(m, q);
        WalkInquiry(q, nul);
    }
    return faults;
}

}  // namespace hostsim
