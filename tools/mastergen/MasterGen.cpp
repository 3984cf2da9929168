/*
 * Builds a made-up set of contracts, spreads, combinations and participants and writes it as four
 * pipe-separated text files. Generate uses only its options, no clock or random source, so equal
 * options give equal sets. Spreads and combinations are kept as token pairs, which
 * WriteMasterFiles resolves through FindToken before the column functions lay out a line. Token
 * ranges matter throughout: assets take 1 to 1000, contracts start at 1001, and combination lines
 * are numbered from 5001.
 */
#include "tools/mastergen/MasterGen.h"

#include <cstdio>

namespace mastergen {

namespace {

std::string Num(long long v) { return std::to_string(v); }

// Scans the assets, then the contracts; the token ranges do not overlap, so the order does not
// change the answer. Null for an unknown token.
const Contract* FindToken(const MasterSet& set, int32_t token) {
    for (const Contract& c : set.assets)
        if (c.token == token) return &c;
    for (const Contract& c : set.contracts)
        if (c.token == token) return &c;
    return nullptr;
}

bool WriteFile(const std::string& path, const std::string& header, const std::vector<std::string>& lines,
               std::string& error) {
    // Binary mode keeps the CR LF written below as it is on any platform.
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    std::string text = header + "\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the disk only then.
    ok = (fclose(f) == 0) && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace

MasterSet Generate(const Options& o) {
    MasterSet set;
    // At least one, because the contract loop takes i modulo this count; at most 1000, because
    // ContractColumns tells an asset by its token being 1000 or less.
    int assets = o.assets < 1 ? 1 : (o.assets > 1000 ? 1000 : o.assets);
    for (int a = 0; a < assets; ++a) {
        Contract c;
        c.token = a + 1;
        c.assetToken = c.token;
        c.instrument = "FUTCUR";
        char sym[16];
        snprintf(sym, sizeof sym, "CUR%04d", a + 1);
        c.symbol = sym;
        c.series = "XX";
        c.expiry = 0;
        c.strike = -1;
        c.optionType = "XX";
        c.updateTime = o.updateTime;
        set.assets.push_back(c);
    }
    // Contracts cycle over the assets: per asset three futures, then options
    // of the first expiry with rising strikes.
    std::vector<int> perAsset(assets, 0);
    for (int i = 0; i < o.contracts; ++i) {
        // With two assets, contracts 0, 2 and 4 are the first asset's three futures and contract 6
        // (token 1007) is its first option.
        int a = i % assets;
        int k = perAsset[a]++;
        Contract c;
        c.token = 1001 + i;
        c.assetToken = a + 1;
        c.symbol = set.assets[a].symbol;
        c.series = "XX";
        // Update times run through 1000 successive values and then start again.
        c.updateTime = o.updateTime + (i % 1000);
        if (k < 3) {
            c.instrument = "FUTCUR";
            // Expiries lie 30 days apart: the third future (k = 2) expires at baseTime + 5184000
            // seconds.
            c.expiry = o.baseTime + k * 30 * 86400;
            c.strike = -1;
            c.optionType = "XX";
        } else {
            // Options come in CE and PE pairs sharing strike and expiry, with 200 strikes before
            // the expiry moves on by 30 days. For n = 401, n / 2 is 200, so the option is a PE at
            // strike 800000000 again, one expiry later. The highest strike is 1297500000, which
            // still fits 32 bits.
            int n = k - 3;
            c.instrument = "OPTCUR";
            c.expiry = o.baseTime + (n / 2 / 200) * 30 * 86400;
            c.strike = 800000000 + (n / 2 % 200) * 2500000;
            c.optionType = n % 2 ? "PE" : "CE";
        }
        set.contracts.push_back(c);
    }
    // Spreads: near against far future of one asset.
    for (size_t i = 0; i + 1 < set.contracts.size() && int(set.spreads.size()) < o.spreads; ++i) {
        const Contract& a = set.contracts[i];
        if (a.instrument != "FUTCUR") continue;
        // Stops at the first later future of the same asset, which is the next expiry; an asset's
        // three futures therefore give at most two spreads, and the last one finds no partner.
        for (size_t j = i + 1; j < set.contracts.size(); ++j) {
            const Contract& b = set.contracts[j];
            if (b.instrument == "FUTCUR" && b.assetToken == a.assetToken) {
                set.spreads.push_back({a.token, b.token});
                break;
            }
        }
    }
    // Combinations: futures of two neighbouring assets with the same expiry.
    for (size_t i = 0; i < set.contracts.size() && int(set.combinations.size()) < o.combinations; ++i) {
        const Contract& a = set.contracts[i];
        if (a.instrument != "FUTCUR") continue;
        // Only later contracts are searched, so no pair appears twice in reverse. With three
        // assets, the futures of one expiry pair as 1 with 2 and 2 with 3, and the third finds
        // none; a single asset gives no combinations.
        for (size_t j = i + 1; j < set.contracts.size(); ++j) {
            const Contract& b = set.contracts[j];
            if (b.instrument == "FUTCUR" && b.assetToken != a.assetToken && b.expiry == a.expiry) {
                set.combinations.push_back({a.token, b.token});
                break;
            }
        }
    }
    for (int p = 0; p < o.participants; ++p) {
        char id[16];
        snprintf(id, sizeof id, "MEMB%08d", p + 1);
        set.participants.push_back(id);
    }
    return set;
}

std::vector<std::string> ContractColumns(const Contract& c) {
    // Nothing in the record marks an asset, so the token range decides.
    bool asset = c.token <= 1000;
    std::vector<std::string> col(68);
    col[0] = Num(c.token);
    col[1] = Num(c.assetToken);
    col[2] = c.instrument;
    col[3] = c.symbol;
    col[4] = c.series;
    col[5] = "RL";
    col[6] = Num(c.expiry);
    col[7] = Num(c.strike);
    col[8] = c.optionType;
    col[9] = "4";                       // price decimals
    col[10] = "0";                      // corporate-action level
    col[11] = "N";
    col[12] = "1";
    col[13] = asset ? "0" : "1";  // on asset lines: the interest-rate value (no coupon)
    for (int m = 0; m < 4; ++m) {      // market status, eligibility, spare flag
        // The four groups of three fill columns 14 to 25.
        col[14 + 3 * m] = m == 0 ? "1" : "2";
        col[15 + 3 * m] = "1";
        col[16 + 3 * m] = "N";
    }
    // Replaces the first column of the fourth group (14 + 3 * 3), so it has to come after the
    // loop.
    col[23] = asset ? "2" : "1";
    for (int i = 26; i < 30; ++i) col[i] = Num(1000 + i);
    col[28] = asset ? "0" : "1028";  // on asset lines: the interest-rate date (none)
    // The minimum lot, the regular lot and the tick (host units, 0.0025) of a
    // currency contract; the spread legs copy them.
    col[30] = "1";
    col[31] = "1";
    col[32] = "25000";
    col[33] = "1.25";
    col[34] = "2500.75";
    col[35] = "36.5";
    // Filler that shows its position: column 36 holds 37. Columns 44 and 47 are given their real
    // values afterwards and must stay below this loop.
    for (int i = 36; i < 50; ++i) col[i] = Num(i + 1);
    col[44] = "0";                      // ex-date
    col[47] = Num(c.updateTime);
    col[50] = "0";
    col[51] = "1000";                   // multiplier
    col[52] = "TEXT" + Num(c.token % 1000);
    col[53] = c.symbol + " " + c.instrument + " " + Num(c.token);
    for (int i = 54; i < 58; ++i) col[i] = "0";
    col[58] = "REMARK " + Num(c.token);
    for (int i = 59; i < 65; ++i) col[i] = "N";
    col[65] = "CODE" + Num(c.token % 100);
    col[66] = "BSE";
    col[67] = Num(c.token * 3);
    return col;
}

std::vector<std::string> SpreadColumns(const Contract& a, const Contract& b) {
    // Columns 2 to 7 describe the first leg and 9 to 14 repeat the same layout for the second.
    std::vector<std::string> col(28);
    col[0] = Num(a.token);
    col[1] = Num(b.token);
    col[2] = a.instrument;
    col[3] = a.symbol;
    col[4] = a.series;
    col[5] = Num(a.expiry);
    col[6] = Num(a.strike);
    col[7] = a.optionType;
    col[8] = "9";
    col[9] = b.instrument;
    col[10] = b.symbol;
    col[11] = b.series;
    col[12] = Num(b.expiry);
    col[13] = Num(b.strike);
    col[14] = b.optionType;
    col[15] = "16";
    // Filler again, distinct in each column: 1700 in column 16 up to 2700 in column 26.
    for (int i = 16; i < 27; ++i) col[i] = Num(100 * (i + 1));
    col[27] = "1";
    return col;
}

std::vector<std::string> CombinationColumns(int32_t token, const Contract& a, const Contract& b) {
    std::vector<std::string> col(12);
    col[0] = Num(token);
    // A combination uses up two tokens, which is why the caller counts on by two: 5001 and 5002,
    // then 5003 and 5004.
    col[1] = Num(token + 1);
    col[2] = a.instrument;
    col[3] = a.symbol;
    col[4] = Num(a.expiry);
    col[5] = Num(a.strike);
    col[6] = a.optionType;
    col[7] = b.instrument;
    col[8] = b.symbol;
    col[9] = Num(b.expiry);
    col[10] = Num(b.strike);
    col[11] = b.optionType;
    return col;
}

// The update time is accepted but not used here; the caller puts it in the line's tail.
std::vector<std::string> ParticipantColumns(const std::string& id, int index, int32_t) {
    return {id, "Member Firm " + Num(index + 1), "A", "N"};
}

std::string JoinLine(const std::vector<std::string>& columns, const std::string& tail) {
    std::string line;
    // A separator follows each column, the last one too, so the tail becomes one more field:
    // columns A and B with tail N give "A|B|N".
    for (const std::string& c : columns) line += c + "|";
    return line + tail;
}

// The folder must exist already, since fopen does not create it. The first file that fails ends
// the run; files written before it stay, and error names the one that failed.
bool WriteMasterFiles(const std::string& folder, const Options& o, std::string& error) {
    MasterSet set = Generate(o);
    std::string header = std::string(o.header) + " generated master";
    std::vector<std::string> lines;
    for (size_t i = 0; i < set.participants.size(); ++i)
        lines.push_back(JoinLine(ParticipantColumns(set.participants[i], int(i), o.updateTime), Num(o.updateTime)));
    if (!WriteFile(folder + "/cd_participant.txt", header, lines, error)) return false;
    lines.clear();
    // Asset lines come first in the contract file and end in a fixed N, while contract lines end
    // in their own delete flag.
    for (const Contract& c : set.assets) lines.push_back(JoinLine(ContractColumns(c), "N"));
    for (const Contract& c : set.contracts) lines.push_back(JoinLine(ContractColumns(c), std::string(1, c.deleteFlag)));
    if (!WriteFile(folder + "/cd_contract.txt", header, lines, error)) return false;
    lines.clear();
    for (auto& s : set.spreads)
        lines.push_back(JoinLine(SpreadColumns(*FindToken(set, s.first), *FindToken(set, s.second)), "N"));
    if (!WriteFile(folder + "/cd_spd_contract.txt", header, lines, error)) return false;
    lines.clear();
    int32_t token = 5001;
    for (auto& s : set.combinations) {
        // FindToken's result is used without a null check here and for the spreads: Generate takes
        // both tokens of a pair from contracts of this same set.
        const Contract& a = *FindToken(set, s.first);
        const Contract& b = *FindToken(set, s.second);
        // The tail joins the first three characters of both symbols; generated symbols start with
        // CUR, so it reads CURCUR.
        lines.push_back(JoinLine(CombinationColumns(token, a, b), a.symbol.substr(0, 3) + b.symbol.substr(0, 3)));
        token += 2;
    }
    return WriteFile(folder + "/cd_comb_contract.txt", header, lines, error);
}

}  // namespace mastergen
