/*
 * Fills the host's market tables, either with a generated market or from three bar-separated text
 * files, and writes them back in the same column layout. Generate builds contracts, spreads,
 * participants and assets; LoadFolder runs it first, so a table whose file is absent keeps its
 * generated rows, and then replaces the others one by one. Both end in GenerateDerived, which
 * needs the finished contracts and assets to build the instruments, index maps and day bands.
 * Tokens below 1001 mark asset lines throughout, and prices are integers with 10000000 to the
 * whole unit.
 */
#include "sim/MasterData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace hostsim {

namespace {

// Only text closed by a bar counts as a column; what follows the last bar goes to `tail` without
// its line end. The line "7|9|Y" gives the columns 7 and 9 and the tail Y, and a line without a
// bar is all tail.
std::vector<std::string> SplitBars(const std::string& line, std::string& tail) {
    std::vector<std::string> cols;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        if (bar == std::string::npos) break;
        cols.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    tail = line.substr(start);
    while (!tail.empty() && (tail.back() == '\r' || tail.back() == '\n')) tail.pop_back();
    return cols;
}

// Drops the padding after cutting to the field's width, so a padded symbol from a file equals the
// unpadded one in a table: "USDINR    " cut at 10 gives "USDINR". Leading spaces stay.
std::string Cut(const std::string& s, size_t n) {
    std::string t = s.substr(0, n);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Text that does not start with a number gives 0 and anything after the digits is ignored, so a
// blank column reads the same as a zero one.
long Num(const std::string& s) { return strtol(s.c_str(), nullptr, 10); }

// An absent file is no error: the result is true with `present` false, and the caller keeps what
// it has. False means a wrong header, with the reason in `error`. Lines are appended, so the
// caller clears `lines` between files.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool& present, std::string& error) {
    std::ifstream in(path);
    present = static_cast<bool>(in);
    if (!in) return true;
    std::string header;
    std::getline(in, header);
    // An empty file fails here too, because its header reads as an empty string.
    if (header.compare(0, 6, "VRANCD") != 0) {
        error = path + ": header is not VRANCD";
        return false;
    }
    std::string l;
    while (std::getline(in, l))
        if (l.find('|') != std::string::npos) lines.push_back(l);
    return true;
}

}  // namespace

// Scans in table order, so the first contract wins if a token occurs twice; null when there is
// none.
const Contract* MasterData::FindContract(int32_t token) const {
    for (const Contract& c : contracts)
        if (c.token == token) return &c;
    return nullptr;
}

// The pointer leads into `contracts` and must not be kept once that vector grows, is cleared or is
// loaded again.
Contract* MasterData::FindContract(int32_t token) {
    for (Contract& c : contracts)
        if (c.token == token) return &c;
    return nullptr;
}

// Overwrites the band and issued capital of every contract, so a band set on a single contract has
// to be set again afterwards.
void MasterData::SetDayRules(const DayRules& rules) {
    constexpr int64_t kTick = 25000;
    for (Contract& c : contracts) {
        c.issuedCapital = rules.issuedCapital;
        if (c.optionType == "CE" || c.optionType == "PE") {
            c.bandLow = rules.optionBandLow;
            c.bandHigh = rules.optionBandHigh;
            continue;
        }
        // Worked example: a base of 832750000 at 5 percent has a width of 41637500. The lower edge
        // 791112500 is 31644.5 ticks and rounds up to 791125000; the upper edge 874387500 is
        // 34975.5 ticks and rounds down to 874375000.
        const double width = double(c.basePrice) * rules.futureBandPercent / 100.0;
        int64_t low = int64_t(std::ceil((double(c.basePrice) - width) / double(kTick))) * kTick;
        int64_t high = int64_t(std::floor((double(c.basePrice) + width) / double(kTick))) * kTick;
        // The edges stay in 64 bits until they are clamped, so they cannot overflow the 32-bit
        // fields. The low edge is at least one tick and the high edge never falls below the low
        // one: a base price of 0 gives 25000 for both.
        c.bandLow = int32_t(std::clamp<int64_t>(low, kTick, INT32_MAX));
        c.bandHigh = int32_t(std::clamp<int64_t>(high, c.bandLow, INT32_MAX));
    }
}

// Expects a `baseTime` of at least one day (86400), since the update times are set a day earlier
// in unsigned arithmetic.
void MasterData::Generate(uint32_t baseTime) {
    contracts.clear();
    spreads.clear();
    participants.clear();
    assets.clear();
    struct Pair { const char* name; int32_t price; };
    const Pair pairs[] = {{"USDINR", 832500000}, {"EURINR", 902500000}, {"GBPINR", 1051250000}, {"JPYINR", 556250000}};
    // One counter numbers all tradable contracts, so the order of the loops below fixes the
    // tokens: each currency takes nine (USDINR 1001 to 1009, EURINR from 1010), then the bill 1037
    // and 1038 and the bond 1039 to 1041.
    int32_t next = 1001;
    // Contracts expire at 14:30 of their day, as the exchange fixes it: a
    // terminal finds a contract typed by its expiry date only at that time,
    // and every host started on one day writes the same expiries.
    const uint32_t expiryBase = baseTime - baseTime % 86400u + 52200u;
    // An asset and its own contract line (tokens below 1001 name assets): a
    // contract without expiry, of the instrument traded by series.
    auto addAsset = [&](int32_t token, const char* name, int32_t price) -> Asset& {
        Asset as;
        as.token = token;
        as.name = name;
        as.price = price;
        as.volatility = 650;
        as.rate = 700;
        as.updateTime = baseTime - 86400;
        assets.push_back(as);
        Contract ac;
        ac.token = as.token;
        ac.assetToken = as.token;
        ac.instrument = kSeriesInstrument;
        ac.symbol = as.name;
        ac.series = "GS";
        ac.optionType = "XX";
        ac.strike = -1;
        // Open in the fourth market type. FollowPhase skips tokens below 1001, so a change of
        // phase does not alter this.
        ac.status[3] = 2;
        ac.updateTime = baseTime - 86400;
        ac.basePrice = as.price;
        contracts.push_back(ac);
        // The reference is good only until the next asset is added, as that may move the vector's
        // storage.
        return assets.back();
    };
    for (int a = 0; a < 4; ++a) {
        const Asset as = addAsset(a + 1, pairs[a].name, pairs[a].price);
        int32_t firstFuture = 0;
        for (int m = 1; m <= 3; ++m) {
            Contract f;
            f.token = next++;
            f.assetToken = as.token;
            f.instrument = "FUTCUR";
            f.symbol = as.name;
            f.series = "XX";
            f.expiry = expiryBase + uint32_t(m) * 30u * 86400u;
            f.strike = -1;  // futures carry no strike
            f.optionType = "XX";
            // Adding the token gives each contract its own update time, rising with the token.
            f.updateTime = baseTime - 86400 + uint32_t(f.token);
            // Each later month is quoted 0.0250 higher: USDINR at 83.2500 gives futures at
            // 83.2750, 83.3000 and 83.3250.
            f.basePrice = as.price + m * 250000;
            contracts.push_back(f);
            // The first month is the near leg of each spread: USDINR gets 1001/1002 and 1001/1003,
            // but no 1002/1003.
            if (m == 1) firstFuture = f.token;
            else spreads.push_back({firstFuture, f.token, f.updateTime, false});
        }
        for (int k = -1; k <= 1; ++k)
            for (const char* ot : {"CE", "PE"}) {
                Contract o;
                o.token = next++;
                o.assetToken = as.token;
                o.instrument = "OPTCUR";
                o.symbol = as.name;
                o.series = "XX";
                o.expiry = expiryBase + 30u * 86400u;
                // The division rounds the asset's price down to a multiple of 0.2500, and `k`
                // steps one multiple either side. GBPINR at 105.1250 rounds to 105.0000 and gets
                // the strikes 104.7500, 105.0000 and 105.2500.
                o.strike = (as.price / 2500000) * 2500000 + k * 2500000;
                o.optionType = ot;
                o.updateTime = baseTime - 86400 + uint32_t(o.token);
                o.basePrice = 5000000;
                contracts.push_back(o);
            }
    }
    // The 91-day treasury bill: an asset line and two futures quoted near
    // 95.0000 (100 less the yield), without options.
    const Asset bill = addAsset(5, kTBillSymbol, kTBillQuote);
    for (int m = 1; m <= 2; ++m) {
        Contract f;
        f.token = next++;
        f.assetToken = bill.token;
        f.instrument = kTBillInstrument;
        f.symbol = bill.name;
        f.series = "XX";
        f.expiry = expiryBase + uint32_t(m) * 30u * 86400u;
        f.strike = -1;
        f.optionType = "XX";
        f.updateTime = baseTime - 86400 + uint32_t(f.token);
        // The first expiry is quoted at 95.0000 and the second at 94.9950.
        f.basePrice = kTBillQuote - (m - 1) * 50000;
        contracts.push_back(f);
    }
    // A ten-year government bond, its coupon and maturity on its master line,
    // and interest-rate futures on it for the three expiries.
    {
        // Kept as a reference, because the coupon and maturity must reach the asset stored in
        // `assets` and not a copy.
        Asset& bond = addAsset(6, kBondSymbol, kBondPrice);
        bond.coupon = kBondCoupon;
        bond.maturity = baseTime - baseTime % 86400u + kBondLifeDays * 86400u;
        const Asset b = bond;
        for (int m = 1; m <= 3; ++m) {
            Contract f;
            f.token = next++;
            f.assetToken = b.token;
            f.instrument = "FUTIRC";
            f.symbol = b.name;
            f.series = "XX";
            f.expiry = expiryBase + uint32_t(m) * 30u * 86400u;
            f.strike = -1;
            f.optionType = "XX";
            f.updateTime = baseTime - 86400 + uint32_t(f.token);
            // Unlike the currency futures, these get cheaper with each expiry: 100.4750, 100.4500
            // and 100.4250.
            f.basePrice = kBondPrice - m * 250000;
            contracts.push_back(f);
        }
    }
    participants.push_back({"PART00000001", "First Clearing Member", 'A', baseTime - 86400, false});
    participants.push_back({"PART00000002", "Second Clearing Member", 'A', baseTime - 86400, false});
    // Has to come last, as it reads the assets and contracts filled above.
    GenerateDerived(baseTime);
}

// Rebuilds its tables from scratch, so LoadFolder can call it a second time after Generate without
// doubling any rows.
void MasterData::GenerateDerived(uint32_t baseTime) {
    // Instrument numbers in the exchange's ranges: up to 200 traded by
    // series, 201 to 1000 futures (with an expiry), 1001 and above options.
    instruments = {{11, kSeriesInstrument, "Currency Underlyings", baseTime - 86400},
                   {201, "FUTCUR", "Currency Futures", baseTime - 86400},
                   {202, "FUTIRC", "Interest Rate Futures", baseTime - 86400},
                   {203, kTBillInstrument, "91-Day T-Bill Futures", baseTime - 86400},
                   {1001, "OPTCUR", "Currency Options", baseTime - 86400}};
    indexMaps.clear();
    for (const Asset& a : assets) indexMaps.push_back({a.name + " REFERENCE RATE", a.name, 1, a.token});
    // An asset read from a file arrives with price 0, as the file has no price column, and takes
    // the base price of the contract line with its own token. Generated assets already have a
    // price and keep it.
    for (Asset& a : assets)
        if (!a.price)
            for (const Contract& c : contracts)
                if (c.token == a.token) a.price = c.basePrice;
    // Comes after the base prices are settled, since the bands of futures and asset lines are
    // computed from them.
    SetDayRules(DayRules{});
}

// Returns false at the first file with a wrong header; tables replaced before that point stay
// replaced, and GenerateDerived is not run again.
bool MasterData::LoadFolder(const std::string& folder, uint32_t baseTime, std::string& error) {
    Generate(baseTime);
    std::vector<std::string> lines;
    bool present = false;
    if (!ReadLines(folder + "/cd_contract.txt", lines, present, error)) return false;
    if (present) {
        contracts.clear();
        assets.clear();
        for (const std::string& l : lines) {
            std::string tail;
            auto c = SplitBars(l, tail);
            // Columns 0 to 8 identify the contract, so a shorter line is skipped without an error.
            // Later columns are optional and tested one by one.
            if (c.size() < 9) continue;
            Contract k;
            k.token = int32_t(Num(c[0]));
            k.assetToken = int32_t(Num(c[1]));
            k.instrument = Cut(c[2], 6);
            k.symbol = Cut(c[3], 10);
            k.series = Cut(c[4], 2);
            // The file writes -1 for a line without expiry; it is held as 0, which WriteFolder
            // turns back into -1 for the lines traded by series.
            k.expiry = Num(c[6]) < 0 ? 0u : uint32_t(Num(c[6]));
            k.strike = int32_t(Num(c[7]));
            k.optionType = Cut(c[8], 2);
            if (c.size() > 10) k.caLevel = int16_t(Num(c[10]));
            if (c.size() > 47) k.updateTime = uint32_t(Num(c[47]));
            // Columns 31 and 32: the regular lot and the tick; a file without them keeps the usual ones.
            if (c.size() > 32 && Num(c[31]) > 0) k.regularLot = int32_t(Num(c[31]));
            if (c.size() > 32 && Num(c[32]) > 0) k.tickSize = int32_t(Num(c[32]));
            k.deleted = !tail.empty() && tail[0] == 'Y';
            // An asset line fills two tables: the contract itself and an Asset with the same
            // token. Its series and fourth status are set as Generate sets them, whatever the
            // file's series column says.
            if (k.token < 1001) {
                k.series = "GS";
                k.status[3] = 2;
                Asset a;
                a.token = k.token;
                a.name = k.symbol;
                a.updateTime = k.updateTime;
                // The test for column 28 covers column 13 as well; a shorter line leaves the
                // coupon and maturity at 0.
                if (c.size() > 28) {
                    a.coupon = int32_t(Num(c[13]));
                    a.maturity = Num(c[28]) > 0 ? uint32_t(Num(c[28])) : 0u;
                }
                assets.push_back(a);
            }
            contracts.push_back(k);
        }
        // Prices start from each asset's generated level when it is known.
        for (Contract& k : contracts) {
            int32_t base = 800000000;
            for (const Asset& a : assets)
                if (a.token == k.assetToken) base = a.price ? a.price : base;
            // Matches the bill's futures by instrument and its asset line by symbol, so both start
            // at 95.0000.
            if (k.instrument == kTBillInstrument || k.symbol == kTBillSymbol) base = kTBillQuote;
            // Options start at a premium of 0.5000, as in Generate, and not at the level of their
            // asset.
            k.basePrice = k.optionType == "CE" || k.optionType == "PE" ? 5000000 : base;
        }
    }
    // ReadLines appends, so without this the contract lines would be parsed again as spreads.
    lines.clear();
    if (!ReadLines(folder + "/cd_spd_contract.txt", lines, present, error)) return false;
    if (present) {
        spreads.clear();
        // The spread file names its legs by descriptor; match them to tokens.
        for (const std::string& l : lines) {
            std::string tail;
            auto c = SplitBars(l, tail);
            if (c.size() < 15) continue;
            // A leg matches only when symbol, expiry, strike and option type all agree; 0 means no
            // such contract. The contracts must therefore be loaded before the spreads.
            auto find = [&](const std::string& sym, uint32_t exp, int32_t strike, const std::string& ot) {
                for (const Contract& k : contracts)
                    if (k.symbol == Cut(sym, 10) && k.expiry == exp && k.strike == strike && k.optionType == Cut(ot, 2))
                        return k.token;
                return 0;
            };
            SpreadContract s;
            // The first leg's descriptor is in columns 3 and 5 to 7, the second's in 10 and 12 to
            // 14. The tokens that WriteFolder puts in columns 0 and 1 are not read.
            s.token1 = find(c[3], uint32_t(Num(c[5])), int32_t(Num(c[6])), c[7]);
            s.token2 = find(c[10], uint32_t(Num(c[12])), int32_t(Num(c[13])), c[14]);
            s.deleted = !tail.empty() && tail[0] == 'Y';
            s.updateTime = baseTime - 86400;
            // A spread with an unmatched leg is dropped, so token 0 never enters the table.
            if (s.token1 && s.token2) spreads.push_back(s);
        }
    }
    lines.clear();
    if (!ReadLines(folder + "/cd_participant.txt", lines, present, error)) return false;
    if (present) {
        participants.clear();
        for (const std::string& l : lines) {
            std::string tail;
            auto c = SplitBars(l, tail);
            if (c.size() < 4) continue;
            Participant p;
            p.id = Cut(c[0], 12);
            p.name = Cut(c[1], 25);
            p.status = c[2].empty() ? ' ' : c[2][0];
            p.deleted = !c[3].empty() && c[3][0] == 'Y';
            // Here the delete flag is a column of its own and the update time follows the last
            // bar, so the tail holds the time and not a flag.
            p.updateTime = uint32_t(Num(tail.substr(0, 10)));
            participants.push_back(p);
        }
    }
    GenerateDerived(baseTime);
    return true;
}

// Stops at the first file that cannot be written; files finished before it stay on disk.
bool MasterData::WriteFolder(const std::string& folder, std::string& error) const {
    auto open = [&](const std::string& name, std::ofstream& out) {
        // Binary mode keeps the written line ends as they are on every platform.
        out.open(folder + "/" + name, std::ios::binary | std::ios::trunc);
        if (!out) error = "cannot write " + folder + "/" + name;
        return static_cast<bool>(out);
    };
    // Write errors (a full disk) show only once the buffered lines reach the file.
    auto written = [&](const std::string& name, std::ofstream& out) {
        out.flush();
        if (!out) error = "cannot write " + folder + "/" + name;
        return static_cast<bool>(out);
    };
    std::ofstream c;
    if (!open("cd_contract.txt", c)) return false;
    c << "VRANCD contract master\r\n";
    for (const Contract& k : contracts) {
        // Columns not set below stay empty but still get their bar, so each line keeps its full 68
        // columns and the positions never shift.
        std::vector<std::string> col(68);
        col[0] = std::to_string(k.token);
        col[1] = std::to_string(k.assetToken);
        col[2] = k.instrument;
        col[3] = k.symbol;
        col[4] = k.series;
        // A line traded by series is found by its series alone, without expiry
        // (-1 in its key), as the terminal asks for it.
        const bool bySeries = k.instrument == kSeriesInstrument;
        col[5] = bySeries ? "" : k.series;
        col[6] = bySeries && k.expiry == 0 ? "-1" : std::to_string(k.expiry);
        col[7] = std::to_string(k.strike);
        col[8] = k.optionType;
        col[9] = "4";  // price decimals
        col[10] = std::to_string(k.caLevel);
        // Stays null for tradable contracts, which then write their expiry in column 28.
        const Asset* asset = nullptr;
        for (const Asset& a : assets)
            if (k.token < 1001 && a.token == k.token) asset = &a;
        // An asset line's columns 14 and 29: its interest-rate value and date
        // (a bond's coupon and maturity; none for a currency).
        col[13] = k.token < 1001 ? std::to_string(asset ? asset->coupon : 0) : "1";
        col[23] = k.token < 1001 ? "2" : "1";
        col[28] = std::to_string(asset && asset->maturity ? asset->maturity : k.expiry);  // the date the carrying cost reads
        col[31] = std::to_string(k.regularLot);
        col[32] = std::to_string(k.tickSize);
        col[33] = std::to_string(static_cast<long long>(k.issuedCapital));
        col[51] = std::to_string(kMultiplier);
        col[47] = std::to_string(k.updateTime);
        for (const std::string& s : col) c << s << '|';
        // No bar follows the flag, so SplitBars returns it as the tail when the file is read back.
        c << (k.deleted ? 'Y' : 'N') << "\r\n";
    }
    if (!written("cd_contract.txt", c)) return false;
    std::ofstream s;
    if (!open("cd_spd_contract.txt", s)) return false;
    s << "VRANCD spread master\r\n";
    for (const SpreadContract& sp : spreads) {
        const Contract* a = FindContract(sp.token1);
        const Contract* b = FindContract(sp.token2);
        // Without both contracts the leg descriptors cannot be filled, so the spread is left out
        // of the file.
        if (!a || !b) continue;
        std::vector<std::string> col(28);
        col[0] = std::to_string(sp.token1);
        col[1] = std::to_string(sp.token2);
        col[2] = a->instrument; col[3] = a->symbol; col[4] = a->series;
        col[5] = std::to_string(a->expiry); col[6] = std::to_string(a->strike); col[7] = a->optionType;
        col[9] = b->instrument; col[10] = b->symbol; col[11] = b->series;
        col[12] = std::to_string(b->expiry); col[13] = std::to_string(b->strike); col[14] = b->optionType;
        // The day's range of the price difference, in host units.
        col[17] = std::to_string(-kSpreadDayRange);
        col[18] = std::to_string(kSpreadDayRange);
        for (const std::string& x : col) s << x << '|';
        s << (sp.deleted ? 'Y' : 'N') << "\r\n";
    }
    if (!written("cd_spd_contract.txt", s)) return false;
    std::ofstream p;
    if (!open("cd_participant.txt", p)) return false;
    p << "VRANCD participant master\r\n";
    for (const Participant& x : participants)
        p << x.id << '|' << x.name << '|' << x.status << '|' << (x.deleted ? 'Y' : 'N') << '|' << x.updateTime << "\r\n";
    return written("cd_participant.txt", p);
}

}  // namespace hostsim
