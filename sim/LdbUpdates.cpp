#include "sim/LdbUpdates.h"

#include "sim/Codes.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {
constexpr size_t kMaxInner = kMaxMessage - kHeaderSize;  // room inside a 7304

void PutDescriptor(Bytes& m, size_t off, const Contract* c) {
    if (!c) return;
    PutText(m, off, 6, c->instrument);
    PutText(m, off + 6, 10, c->symbol);
    PutText(m, off + 16, 2, c->series);
    PutU32(m, off + 18, c->expiry);
    PutI32(m, off + 22, c->strike);
    PutText(m, off + 26, 2, c->optionType);
    PutI16(m, off + 28, c->caLevel);
}
}  // namespace

Bytes BuildContractUpdate(const Contract& c, uint32_t exchTime) {
    Bytes m = NewMessage(kTcContractUpdate, 298, exchTime);
    PutI32(m, 40, c.token);
    PutText(m, 44, 6, c.instrument);
    PutText(m, 50, 10, c.symbol);
    PutText(m, 60, 2, c.series);
    PutU32(m, 62, c.expiry);
    PutI32(m, 66, c.strike);
    PutText(m, 70, 2, c.optionType);
    PutI16(m, 72, c.caLevel);
    PutF64(m, 76, c.issuedCapital);  // record offset 96: the order object's quantity limit
    PutI32(m, 84, 1);         // market lot
    PutI32(m, 88, 25000);     // tick size in host units
    PutText(m, 92, 12, c.symbol);
    for (int i = 0; i < 4; ++i) {
        m[104 + 4 * i] = 0x80;                 // eligible in market type i + 1
        PutI16(m, 106 + 4 * i, c.status[i]);
    }
    // Bytes 122-149 become record fields 68-95: the one at 76 (bytes 130-133)
    // is the date the carrying cost reads, the contract's expiry.
    PutU32(m, 130, c.expiry);
    // Bytes 138-149 become fields 84-95: the minimum lot, the regular lot and
    // the tick (host units), which the terminal's order checks read.
    PutI32(m, 138, 1);
    PutI32(m, 142, c.regularLot);
    PutI32(m, 146, c.tickSize);
    // The contract's name as a dealer reads it: the symbol, and an option's
    // type after it ("XX", no type, is never part of a name).
    const bool typed = !c.optionType.empty() && c.optionType != "XX";
    PutText(m, 150, 25, typed ? c.symbol + " " + c.optionType : c.symbol);
    // The day's price band: record offsets 136 and 140, the low and high the
    // order object's trader limits and leg checks read.
    PutI32(m, 192, c.bandLow);
    PutI32(m, 196, c.bandHigh);
    PutI32(m, 230, kMultiplier);
    PutI32(m, 250, c.assetToken);
    m[262] = 0x01;            // American style flag read as 'A'
    PutU32(m, 264, c.updateTime);
    m[268] = c.deleted ? 'Y' : 'N';
    PutText(m, 269, 25, c.instrument + c.symbol);
    return m;
}

Bytes BuildSpreadUpdate(const SpreadContract& s, const MasterData& md, uint32_t exchTime) {
    Bytes m = NewMessage(kTcSpreadUpdate, 131, exchTime);
    PutI32(m, 40, s.token1);
    PutI32(m, 44, s.token2);
    PutDescriptor(m, 48, md.FindContract(s.token1));
    PutDescriptor(m, 78, md.FindContract(s.token2));
    PutU32(m, 108, s.updateTime);
    PutI32(m, 112, -kSpreadDayRange);
    PutI32(m, 116, kSpreadDayRange);
    m[128] = 0x80;
    m[130] = s.deleted ? 'Y' : 'N';
    return m;
}

Bytes BuildParticipantUpdate(const Participant& p, uint32_t exchTime) {
    Bytes m = NewMessage(kTcParticipantUpdate, 83, exchTime);
    PutText(m, 40, 12, p.id);
    PutText(m, 52, 25, p.name);
    m[77] = static_cast<uint8_t>(p.status);
    PutU32(m, 78, p.updateTime);
    m[82] = p.deleted ? 'Y' : 'N';
    return m;
}

Bytes BuildInstrumentUpdate(const Instrument& i, uint32_t exchTime) {
    Bytes m = NewMessage(kTcInstrumentUpdate, 79, exchTime);
    PutI16(m, 40, i.id);
    PutText(m, 42, 6, i.name);
    PutText(m, 48, 26, i.description);
    PutU32(m, 74, i.updateTime);
    m[78] = 'N';
    return m;
}

template <class T, class Fill>
static std::vector<Bytes> BuildList(uint16_t code, size_t entry, const std::vector<T>& items, uint32_t exchTime,
                                    Fill fill) {
    std::vector<Bytes> out;
    size_t perMessage = (kMaxInner - 42) / entry;
    size_t i = 0;
    do {
        size_t n = std::min(perMessage, items.size() - i);
        Bytes m = NewMessage(code, 42 + n * entry, exchTime);
        PutU16(m, 40, static_cast<uint16_t>(n));
        for (size_t k = 0; k < n; ++k) fill(m, 42 + k * entry, items[i + k]);
        out.push_back(std::move(m));
        i += n;
    } while (i < items.size());
    return out;
}

std::vector<Bytes> BuildSecurityStatusUpdates(const std::vector<const Contract*>& cs, uint32_t exchTime) {
    return BuildList(kTcSecurityStatusUpdate, 12, cs, exchTime, [](Bytes& m, size_t off, const Contract* c) {
        PutI32(m, off, c->token);
        for (int i = 0; i < 4; ++i) PutI16(m, off + 4 + 2 * i, c->status[i]);
    });
}

std::vector<Bytes> BuildAssetUpdates(const std::vector<const Asset*>& as, uint32_t exchTime) {
    return BuildList(kTcAssetUpdate, 26, as, exchTime, [](Bytes& m, size_t off, const Asset* a) {
        PutText(m, off, 10, a->name);
        int d = a->decimals < 0 ? 0 : a->decimals % 100;
        PutText(m, off + 10, 2, std::string(1, char('0' + d / 10)) + char('0' + d % 10));
        PutI32(m, off + 12, a->volatility);
        PutI32(m, off + 16, a->token);
        PutI32(m, off + 20, kMultiplier);  // the price multiplier of the asset's contracts
        PutI16(m, off + 24, int16_t(a->rate));
    });
}

std::vector<Bytes> BuildIndexMapUpdates(const std::vector<IndexMap>& maps, uint32_t exchTime) {
    return BuildList(kTcIndexMapUpdate, 42, maps, exchTime, [](Bytes& m, size_t off, const IndexMap& x) {
        PutText(m, off, 26, x.name);
        PutText(m, off + 26, 10, x.text);
        m[off + 36] = x.flag;
        PutI32(m, off + 38, x.value);
    });
}

std::vector<Bytes> BuildLdbUpdates(const MasterData& md, const UpdateTimes& t, uint32_t exchTime) {
    std::vector<Bytes> out;
    std::vector<const Contract*> changed;
    for (const Contract& c : md.contracts)
        if (t.contracts == 0 || c.updateTime > t.contracts) {
            out.push_back(BuildContractUpdate(c, exchTime));
            changed.push_back(&c);
        }
    for (const SpreadContract& s : md.spreads)
        if (t.contracts == 0 || s.updateTime > t.contracts) out.push_back(BuildSpreadUpdate(s, md, exchTime));
    for (const Participant& p : md.participants)
        if (t.participants == 0 || p.updateTime > t.participants) out.push_back(BuildParticipantUpdate(p, exchTime));
    for (const Instrument& i : md.instruments)
        if (t.instruments == 0 || i.updateTime > t.instruments) out.push_back(BuildInstrumentUpdate(i, exchTime));
    // Statuses go for every contract, since they change without an update time.
    std::vector<const Contract*> all;
    for (const Contract& c : md.contracts)
        if (c.token >= 1001) all.push_back(&c);
    for (Bytes& m : BuildSecurityStatusUpdates(all, exchTime)) out.push_back(std::move(m));
    std::vector<const Asset*> assets;
    for (const Asset& a : md.assets)
        if (t.assets == 0 || a.updateTime > t.assets) assets.push_back(&a);
    if (!assets.empty())
        for (Bytes& m : BuildAssetUpdates(assets, exchTime)) out.push_back(std::move(m));
    // A terminal whose index records are not consistent asks with asset time
    // 0; the index map is sent then.
    if (t.assets == 0)
        for (Bytes& m : BuildIndexMapUpdates(md.indexMaps, exchTime)) out.push_back(std::move(m));
    return out;
}

}  // namespace hostsim
