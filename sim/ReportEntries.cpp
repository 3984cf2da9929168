#include "sim/ReportEntries.h"

#include "sim/OrderDesk.h"
#include "sim/OrderRequests.h"

namespace hostsim {

namespace {

constexpr uint8_t kByExchangeBit = 0x40;  // activity flags, byte 0 bit 6
constexpr uint8_t kTradeOpenBit = 0x80;   // trade flags, byte 0 bit 7 (else close)

// The capital market's order terms word, from the host's order flags.
uint16_t CmTerms(uint16_t flags) {
    struct Bit { uint16_t host, cm; };
    static constexpr Bit kBits[] = {
        {kFlagAto, 0x80},  {kFlagMarket, 0x40}, {kFlagGtc, 0x08},      {kFlagDay, 0x10},
        {kFlagIoc, 0x04},  {kFlagAllOrNone, 0x02}, {kFlagStopLoss, 0x20}, {kFlagMinimumFill, 0x01},
    };
    uint16_t terms = 0;
    for (const Bit& b : kBits)
        if (flags & b.host) terms |= b.cm;
    return terms;
}

// The host cancelled or modified it itself, or said the exchange did.
bool ByExchange(const OrderEvent& e) {
    return (e.activity == kOrderCancelled || e.activity == kOrderModified) && (e.byExchange || e.by == 0);
}

int32_t Displayed(const OrderEvent& e) { return e.disclosed ? e.disclosedRemaining : 0; }

int32_t FillQuantity(const FillSide& f) { return f.quantityNow ? f.quantityNow : f.quantity; }

}  // namespace

int32_t Paise(int32_t hostUnits) {
    const int64_t v = hostUnits;
    return int32_t(v >= 0 ? (v + 50000) / 100000 : (v - 50000) / 100000);
}

EntryContract ContractOf(const Contract& c) {
    EntryContract k;
    k.instrument = c.instrument;
    k.symbol = c.symbol;
    k.series = c.series;
    k.optionType = c.optionType;
    k.expiry = int32_t(c.expiry);
    k.strike = c.strike;
    k.caLevel = c.caLevel;
    return k;
}

void PutContract(Bytes& b, size_t at, const EntryContract& c) {
    PutText(b, at, 6, c.instrument);
    PutText(b, at + 6, 10, c.symbol);
    PutI32(b, at + 16, c.expiry);
    PutI32(b, at + 20, c.strike);
    PutText(b, at + 24, 2, c.optionType);
    PutI16(b, at + 26, c.caLevel);
}

EntryContract ContractOf(const MasterData& master, int32_t token, const BookOrder& o, int leg) {
    if (const Contract* c = master.FindContract(token)) return ContractOf(*c);
    EntryContract k;
    // A contract the master data no longer holds: as the order named it.
    if (leg == 0) {
        k.instrument = o.record.instrument;
        k.symbol = o.record.symbol;
        k.optionType = o.record.optionType;
        k.expiry = o.record.expiry;
        k.strike = o.record.strike;
        k.caLevel = o.record.caLevel;
    } else if (leg <= 2) {
        const LegFields& l = o.spread.legs[leg - 1];
        k.instrument = l.instrument;
        k.symbol = l.symbol;
        k.optionType = l.optionType;
        k.expiry = l.expiry;
        k.strike = l.strike;
        k.caLevel = l.caLevel;
    }
    return k;
}

Bytes FoOrderEntry(const BookOrder& o, const OrderEvent& e, const EntryContract& c, const std::string& dealerName) {
    const OrderFields& r = o.record;
    Bytes b(kFoOrderEntrySize, 0);
    PutContract(b, 0, c);
    PutI16(b, 28, int16_t(MarketTypeOfBook(o.book)));
    PutF64(b, 30, o.number);
    PutI32(b, 38, e.quantity);
    PutI32(b, 42, e.remaining);
    PutI32(b, 46, e.disclosed);
    PutI32(b, 50, Displayed(e));
    PutI32(b, 54, e.price);
    PutI32(b, 58, e.trigger);
    PutI32(b, 62, o.minFill);
    PutI32(b, 66, r.goodTill);
    PutText(b, 70, 10, r.account);
    PutText(b, 80, 24, r.remarks);
    b[104] = r.openClose ? r.openClose : ' ';
    b[105] = ' ';  // the host keeps no cover: uncovered
    PutText(b, 106, 12, r.participant);
    PutU32(b, 118, o.entryTime);
    PutText(b, 122, 26, dealerName);
    PutI32(b, 148, o.user);
    PutI16(b, 152, o.side);
    PutI16(b, 154, e.activity);
    PutI16(b, 156, r.proClient);
    PutI32(b, 158, e.by);
    b[162] = ByExchange(e) ? kByExchangeBit : 0;
    PutFlagsLE(b, 164, e.flags);
    return b;
}

Bytes FoSpreadEntry(const BookOrder& o, const OrderEvent& e, const EntryContract& first, const EntryContract& second,
                    const std::string& dealerName) {
    Bytes b = FoOrderEntry(o, e, first, dealerName);
    b.resize(kFoSpreadEntrySize, 0);
    const LegFields& leg = o.spread.legs[0];
    PutContract(b, 166, second);
    PutI32(b, 194, e.difference);
    b[198] = leg.openClose ? leg.openClose : ' ';
    b[199] = ' ';
    return b;
}

Bytes FoTradeEntry(const FillSide& f, const BookOrder& o, const EntryContract& c, int16_t activity) {
    Bytes b(kFoTradeEntrySize, 0);
    PutContract(b, 0, c);
    PutI16(b, 28, int16_t(MarketTypeOfBook(o.book)));
    PutI32(b, 30, FillQuantity(f));
    PutI32(b, 34, f.price);
    PutF64(b, 38, f.order);
    PutI32(b, 46, f.user);
    PutI16(b, 50, f.side);
    PutText(b, 52, 10, f.account);
    PutText(b, 62, 12, f.participant);
    b[84] = f.openClose == 'O' ? kTradeOpenBit : 0;
    PutI16(b, 86, activity);
    PutI32(b, 88, f.number);
    PutU32(b, 92, f.time);
    return b;
}

Bytes CmOrderEntry(const BookOrder& o, const OrderEvent& e, const EntryContract& c) {
    const OrderFields& r = o.record;
    Bytes b(kCmOrderEntrySize, 0);
    PutText(b, 0, 10, c.symbol);
    PutText(b, 10, 2, c.series);
    PutI16(b, 12, int16_t(MarketTypeOfBook(o.book)));
    PutF64(b, 14, o.number);
    PutI32(b, 22, e.quantity);
    PutI32(b, 26, e.remaining);
    PutI32(b, 30, e.disclosed);
    PutI32(b, 34, Displayed(e));
    PutI32(b, 38, Paise(e.price));
    PutI32(b, 42, Paise(e.trigger));
    PutI32(b, 46, o.minFill);
    PutI32(b, 50, r.goodTill);
    PutText(b, 54, 10, r.account);
    PutText(b, 64, 25, r.remarks);
    PutText(b, 89, 12, r.participant);
    PutU32(b, 102, o.entryTime);
    PutI16(b, 132, int16_t(o.user));
    PutI16(b, 134, o.side);
    PutI16(b, 136, e.activity);
    PutI16(b, 138, r.proClient);
    PutI16(b, 140, int16_t(e.by));
    PutU16(b, 142, ByExchange(e) ? kByExchangeBit : 0);
    PutU16(b, 144, CmTerms(e.flags));
    return b;
}

Bytes CmTradeEntry(const FillSide& f, const BookOrder& o, const EntryContract& c, int16_t activity) {
    Bytes b(kCmTradeEntrySize, 0);
    PutText(b, 0, 10, c.symbol);
    PutText(b, 10, 2, c.series);
    PutI16(b, 12, int16_t(MarketTypeOfBook(o.book)));
    PutI32(b, 14, FillQuantity(f));
    PutI32(b, 18, Paise(f.price));
    PutF64(b, 22, f.order);
    PutI16(b, 30, int16_t(f.user));
    PutI16(b, 32, f.side);
    PutText(b, 34, 10, f.account);
    PutText(b, 44, 12, f.participant);
    PutI16(b, 66, activity);
    PutI32(b, 68, f.number);
    PutU32(b, 72, f.time);
    return b;
}

}  // namespace hostsim
