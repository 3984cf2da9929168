// What the derivatives report tests share: records built as the host sends
// them (header in machine order, the rest big-endian), a report database
// over fixture records kept in key order, and a report object that notes
// its report-done messages and print-outs instead of posting and printing.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/WireBytes.h"
#include "platform/sys/FileSystem.h"
#include "reports/CFOReport.h"
#include "reports/ReportDb.h"
#include "reports/tests/ReportTestSupport.h"
#include "runtime/CUtility.h"

namespace fotest {

using Bytes = std::vector<uint8_t>;

// The exchange time of a local date at noon: the reports' dates come from here.
inline int32_t ExchDay(int year, int month, int day) {
    // The subtraction is done before the narrowing, because a date field in these records holds
    // only four bytes.
    return static_cast<int32_t>(reporttest::LocalNoon(year, month, day) - CUtility::kExchEpochOffset);
}

// A host record: the code and length in machine order, the kind at 40.
class Record {
public:
    // The length must be at least 41, since these writes go straight into the buffer without Grow.
    // The length field is written once, from the argument: a later setter that grows the buffer
    // leaves the field at its old value, so callers pass the final size. It is a signed 16-bit
    // number, so sizes above 32767 do not fit.
    Record(int16_t code, size_t length, char kind) : b(length, 0) {
        std::memcpy(&b[10], &code, 2);
        const int16_t n = static_cast<int16_t>(length);
        std::memcpy(&b[38], &n, 2);
        b[40] = static_cast<uint8_t>(kind);
    }
    // Like the other setters, this grows the buffer before taking an address into it, as a resize
    // may move the bytes. Returning the record lets the calls be chained.
    Record& I16(size_t at, int16_t v) {
        Grow(at + 2);
        wire::PutBe16(&b[at], static_cast<uint16_t>(v));
        return *this;
    }
    Record& I32(size_t at, int32_t v) {
        Grow(at + 4);
        wire::PutBe32(&b[at], static_cast<uint32_t>(v));
        return *this;
    }
    // The double's bits go out as two big-endian halves, high half first, which makes one 8-byte
    // big-endian number. For example 1.0 is 0x3FF0000000000000, so 3F F0 lands at the given offset
    // and six zero bytes follow.
    Record& F64(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        I32(at, static_cast<int32_t>(bits >> 32));
        return I32(at + 4, static_cast<int32_t>(bits));
    }
    // A text blank-padded to its width.
    Record& Text(size_t at, size_t width, const std::string& t) {
        // Longer text is cut at the width and no terminator is written: a name that fills its
        // field runs directly into the next one.
        Grow(at + width);
        std::memset(&b[at], ' ', width);
        std::memcpy(&b[at], t.data(), std::min(width, t.size()));
        return *this;
    }
    Record& Byte(size_t at, char c) {
        Grow(at + 1);
        b[at] = static_cast<uint8_t>(c);
        return *this;
    }
    Bytes b;

private:
    // Only ever lengthens, filling with zeros, so fields may be set in any order and gaps between
    // them read as zero.
    void Grow(size_t n) {
        if (b.size() < n) b.resize(n, 0);
    }
};

// A report header: date at 42, user type 46, member 48, member name 53, user 78, dealer name 82.
inline Bytes Header(int16_t code, int32_t date, int16_t userType = 0, int32_t user = 0, size_t length = 108) {
    // The dealer name ends at 82 + 26 = 108, the default length. With a smaller length the buffer
    // still grows to 108, while the length field keeps the smaller number.
    Record r(code, length, 'H');
    r.I32(42, date).I16(46, userType).Text(48, 5, "DEM01").Text(53, 25, "DEMO MEMBER").I32(78, user);
    r.Text(82, 26, "DEALER ONE");
    return r.b;
}
// Byte 46 tells the last trailer from the others: 'F' when final, otherwise it stays zero.
inline Bytes Trailer(int16_t code, bool final, size_t length = 82) {
    Record r(code, length, 'T');
    r.I32(42, 3);
    if (final) r.Byte(46, 'F');
    return r.b;
}
// Carries nothing after the kind byte; the two bytes at 42, where row records keep their count,
// stay zero.
inline Bytes SectionMark(int16_t code) { return Record(code, 44, 'D').b; }

// Values are in machine order here; MarketStatistics turns them while writing.
struct MsRow {
    std::string instrument, symbol;
    int32_t expiry, strike;
    std::string option;
    int16_t marketType;
    int32_t open, high, low, close, quantity;
    double value;
    int32_t previous, oi, oiChange;
};
// The row count sits at 42 and the rows follow from 44, 74 bytes apart. Row 1 therefore starts at
// 118 and its close is at 160. The named fields end at byte 70 of a row, and the last four bytes
// stay zero.
inline Bytes MarketStatistics(const std::vector<MsRow>& rows) {
    Record r(1833, 44 + 74 * rows.size(), 'R');
    r.I16(42, static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const MsRow& x = rows[i];
        const size_t at = 44 + 74 * i;
        r.Text(at, 6, x.instrument).Text(at + 6, 10, x.symbol).I32(at + 16, x.expiry).I32(at + 20, x.strike);
        r.Text(at + 24, 2, x.option).I16(at + 28, x.marketType).I32(at + 30, x.open).I32(at + 34, x.high);
        r.I32(at + 38, x.low).I32(at + 42, x.close).I32(at + 46, x.quantity).F64(at + 50, x.value);
        r.I32(at + 58, x.previous).I32(at + 62, x.oi).I32(at + 66, x.oiChange);
    }
    return r.b;
}

struct CmRow {
    std::string symbol, series;
    int16_t marketType;
    int32_t high, low, close, quantity;
    double value;
};
// A capital-market copy record (448 bytes), big-endian as the host sends it.
inline Bytes CapitalMarket(const std::vector<CmRow>& rows) {
    // The size is fixed whatever the row count. Seven rows fit: the seventh starts at 392, and the
    // last field Turned touches in it ends at 446. An eighth would start at 450, beyond the length
    // written in the record.
    Record r(1833, 448, 'R');
    r.I16(42, static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const CmRow& x = rows[i];
        const size_t at = 44 + 58 * i;
        r.Text(at, 10, x.symbol).Text(at + 10, 2, x.series).I16(at + 12, x.marketType).I32(at + 18, x.high);
        r.I32(at + 22, x.low).I32(at + 26, x.close).I32(at + 30, x.quantity).F64(at + 34, x.value);
    }
    return r.b;
}
// The same record as the capital-market report hands it on: every number turned.
inline Bytes Turned(Bytes b) {
    // Works on the by-value copy, so the caller keeps the big-endian record and can compare the
    // two.
    auto turn = [&](size_t at, int n) { CUtility::ReverseBytes(&b[at], n); };
    // The count has to be turned first, because the loop below reads it as a machine-order number.
    turn(42, 2);
    int16_t n;
    std::memcpy(&n, &b[42], 2);
    for (int i = 0; i < n; ++i) {
        const size_t at = 44 + 58 * static_cast<size_t>(i);
        turn(at + 12, 2);
        // Offsets 14, 42, 46 and 50 are left zero by CapitalMarket, so turning them changes
        // nothing for its records, but it does for a record that fills them.
        for (size_t f : {14, 18, 22, 26, 30, 42, 46, 50}) turn(at + f, 4);
        // The double is reversed as one 8-byte unit; turning it as two 4-byte halves would leave
        // the halves swapped.
        turn(at + 34, 8);
    }
    return b;
}

// A header as the capital-market report hands it on: date, user type and user turned.
inline Bytes TurnedHeader(Bytes b) {
    // Code and length are left alone, as Record already writes them in machine order. The buffer
    // must reach at least byte 82.
    CUtility::ReverseBytes(&b[42], 4);
    CUtility::ReverseBytes(&b[46], 2);
    CUtility::ReverseBytes(&b[78], 4);
    return b;
}

struct SpreadLeg {
    std::string instrument, symbol;
    int32_t expiry, strike;
    std::string option;
};
struct SpreadRow {
    int16_t marketType;
    SpreadLeg legs[2];
    int32_t open, high, low, last, contracts;
};
// Rows are 78 bytes with no spare tail: 2 for the market type, 28 for each leg and 20 for the five
// figures.
inline Bytes SpreadStatistics(const std::vector<SpreadRow>& rows) {
    Record r(1862, 44 + 78 * rows.size(), 'R');
    r.I16(42, static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const SpreadRow& x = rows[i];
        const size_t at = 44 + 78 * i;
        r.I16(at, x.marketType);
        for (int k = 0; k < 2; ++k) {
            // A leg uses 26 of its 28 bytes. The second leg of row 1 starts at 44 + 78 + 2 + 28 =
            // 152.
            const size_t l = at + 2 + 28 * static_cast<size_t>(k);
            r.Text(l, 6, x.legs[k].instrument).Text(l + 6, 10, x.legs[k].symbol).I32(l + 16, x.legs[k].expiry);
            r.I32(l + 20, x.legs[k].strike).Text(l + 24, 2, x.legs[k].option);
        }
        r.I32(at + 58, x.open).I32(at + 62, x.high).I32(at + 66, x.low).I32(at + 70, x.last).I32(at + 74, x.contracts);
    }
    return r.b;
}
// The four figures fill the last 16 bytes; everything from 42 up to 56 stays zero.
inline Bytes IndexSummary(int32_t open, int32_t high, int32_t low, int32_t close) {
    Record r(1836, 72, 'R');
    r.I32(56, open).I32(60, high).I32(64, low).I32(68, close);
    return r.b;
}

// Fixture records of the report database, read in the order of their keys.
class FakeReportDb : public CReportDb {
public:
    // Installs itself for its own lifetime. Keep one alive at a time: a second takes the place of
    // the first, and destroying either one leaves null behind.
    FakeReportDb() { SetReportDb(this); }
    ~FakeReportDb() override { SetReportDb(nullptr); }
    // Empties the three index tables but keeps contracts, portfolios and prices. Index fixtures
    // added before this call are lost.
    int InitializeRptLDB(int) override {
        ++initialized;
        industries.clear();
        sectors.clear();
        subSectors.clear();
        return 0;
    }
    int ReadIndustryIndexFirstRecord(ldb_industry_info* out) override { return First(industries, out); }
    // The name is first copied into a zeroed record, so the bytes after it are zero just as in the
    // keys AddIndustry stores. Starting from the first record and passing each name read walks the
    // table until 1 comes back.
    int ReadIndustryRecordGT(const char* name, ldb_industry_info* out) override {
        ldb_industry_info key{};
        std::snprintf(key.industry_name, sizeof key.industry_name, "%s", name);
        return After(industries, Key(key.industry_name, 22), out, false);
    }
    // The key is 44 bytes from the industry name on, so it takes in the sector name too. With a
    // blank (all-zero) sector name it finds the industry's first sector; if there is none, it
    // returns the next industry's with 0, so a caller has to compare the industry itself.
    int ReadSectorRecordGE(const ldb_sector_info* key, ldb_sector_info* out) override {
        return After(sectors, Key(key->industry_name, 44), out, true);
    }
    int ReadSectorRecordGT(const ldb_sector_info* key, ldb_sector_info* out) override {
        return After(sectors, Key(key->industry_name, 44), out, false);
    }
    int ReadSubSectorRecordGE(const ldb_subsector_info* key, ldb_subsector_info* out) override {
        return After(subSectors, Key(key->industry_name, 68), out, true);
    }
    int ReadSubSectorRecordGT(const ldb_subsector_info* key, ldb_subsector_info* out) override {
        return After(subSectors, Key(key->industry_name, 68), out, false);
    }
    int AddSubSectorIndexToLDB(const SUBSECTOR_INDEX_REC& r) override {
        if (refuse) return -3;
        ldb_subsector_info s{};
        // Copied byte for byte, so the two layouts must agree and the source must be at least as
        // large as the target.
        std::memcpy(&s, &r, sizeof s);
        subSectors[Key(s.industry_name, 68)] = s;
        return 0;
    }
    int ReadSecurityInfoByInstru(const CONTRACT_DESC& key, ldb_security_info* out) override {
        // Noted before any check, so refused and failed lookups show up in keys as well.
        keys.push_back(key);
        if (refuse) return -3;
        const auto at = contracts.find(key.symbol);
        if (std::string(key.instrument_name) != "EQUITY" || at == contracts.end()) return -2;
        out->token = at->second;
        return 0;
    }
    int ReadPortFolioRecord(const char* name, int32_t token, ldb_portf_info* out, int) override {
        const auto at = portfolios.find(token);
        if (std::string(name) != "OPTSTK" || at == portfolios.end()) return -2;
        *out = ldb_portf_info{};
        std::memcpy(reinterpret_cast<uint8_t*>(out) + 20, &at->second, 4);
        return 0;
    }
    int ReadCMMktInfoByToken(int32_t token, ldb_cm_mkt_info* out, int) override {
        const auto at = prices.find(token);
        if (at == prices.end()) return 1;
        *out = at->second;
        return 0;
    }
    // Stores the price even when the token is new, but leaves the added counter alone; the counter
    // thus shows which of the two calls was used.
    int UpdateCMMktInfo(const ldb_cm_mkt_info& r, int) override {
        prices[r.token] = r;
        return 0;
    }
    int AddCMMktInfoRecord(const ldb_cm_mkt_info& r, int) override {
        prices[r.token] = r;
        ++added;
        return 0;
    }

    void AddIndustry(const std::string& name, int32_t open, int32_t high, int32_t low, int32_t close) {
        ldb_industry_info r{};
        std::snprintf(r.industry_name, sizeof r.industry_name, "%s", name.c_str());
        const int32_t v[4] = {open, high, low, close};
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + 24, v, sizeof v);
        industries[Key(r.industry_name, 22)] = r;
    }
    void AddSector(const std::string& industry, const std::string& name, int32_t value) {
        ldb_sector_info r{};
        std::snprintf(r.industry_name, sizeof r.industry_name, "%s", industry.c_str());
        std::snprintf(r.sector_name, sizeof r.sector_name, "%s", name.c_str());
        r.figures[0] = value;
        sectors[Key(r.industry_name, 44)] = r;
    }
    // Goes through AddSubSectorIndexToLDB and ignores its result, so while refuse is set nothing
    // is added. Set refuse after the fixtures.
    void AddSubSector(const std::string& industry, const std::string& sector, const std::string& name, int32_t v) {
        SUBSECTOR_INDEX_REC r{};
        std::snprintf(r.firstName, sizeof r.firstName, "%s", industry.c_str());
        std::snprintf(r.secondName, sizeof r.secondName, "%s", sector.c_str());
        std::snprintf(r.itemName, sizeof r.itemName, "%s", name.c_str());
        r.value = v;
        AddSubSectorIndexToLDB(r);
    }

    std::map<std::string, ldb_industry_info> industries;
    std::map<std::string, ldb_sector_info> sectors;
    std::map<std::string, ldb_subsector_info> subSectors;
    std::map<std::string, int32_t> contracts;   // EQUITY symbol -> token
    std::map<int32_t, int32_t> portfolios;      // OPTSTK token -> value at 20
    std::map<int32_t, ldb_cm_mkt_info> prices;
    std::vector<CONTRACT_DESC> keys;
    int initialized = 0;
    int added = 0;
    // Makes AddSubSectorIndexToLDB and ReadSecurityInfoByInstru return -3; the other calls do not
    // look at it.
    bool refuse = false;

private:
    // Built with an explicit length to keep the zero bytes inside; a plain C string would end at
    // the first zero and drop the names after it.
    static std::string Key(const char* p, size_t n) { return std::string(p, n); }
    template <typename R>
    static int First(const std::map<std::string, R>& m, R* out) {
        if (m.empty()) return 1;
        *out = m.begin()->second;
        return 0;
    }
    template <typename R>
    static int After(const std::map<std::string, R>& m, const std::string& key, R* out, bool equal) {
        // The key need not exist. With A and C stored, A finds A when equal is allowed and C when
        // not, while B finds C either way.
        auto at = equal ? m.lower_bound(key) : m.upper_bound(key);
        if (at == m.end()) return 1;
        *out = at->second;
        return 0;
    }
};

// The derivatives report with its posts and print-outs noted.
class NotingFOReport : public CFOReport {
public:
    void PostReportDone(WPARAM report, LPARAM empty) override { done.push_back({report, empty}); }
    void PrintReportFile(const std::string& path, int type) override {
        printed.push_back(std::to_string(type) + " " + path);
    }
    int PrintMarketStatistics(const HostMessage&, const std::string&, const std::string& path) override {
        statisticsPrints.push_back(path);
        return statisticsPrinted;
    }
    // Feeds one record as the window does.
    int Feed(Bytes b, int market = 1) { return ProcessRecord(b.data(), b.size(), market); }

    std::vector<std::pair<WPARAM, LPARAM>> done;
    std::vector<std::string> printed;
    std::vector<std::string> statisticsPrints;
    // What PrintMarketStatistics returns; a test sets it to choose the outcome the report sees.
    int statisticsPrinted = 0;
};

inline std::string ReadText(const std::string& path) {
    platform::CrtFilePtr f(platform::OpenFile(path, platform::kFileRead));
    if (!f) return "<missing>";
    std::string text(static_cast<size_t>(platform::FLength(f.get())), '\0');
    // Cut to the count really read, so a short read leaves no zero bytes at the end.
    text.resize(platform::FRead(text.data(), 1, text.size(), f.get()));
    return text;
}
// The whole file against its golden copy; VRAN_UPDATE_GOLDEN=1 writes the copy.
inline void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string path = std::string(VRAN_REPORTS_GOLDEN_DIR) + "/" + name;
    if (const char* update = std::getenv("VRAN_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        // Written in binary so that CR LF endings stay as they are. In this mode nothing is
        // compared and the test passes.
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    // A golden copy that can't be opened reads as empty, so the comparison fails unless the text
    // is empty too.
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << "golden copy " << name;
}

// A closing line end adds no empty last line: "a\r\n\r\nb\r\n" gives "a", "" and "b". Empty text
// gives no lines.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // The report files are text files: their lines end in CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return out;
}
// Strips blanks only, the padding Record::Text adds; a text of nothing but blanks becomes empty.
inline std::string RightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace fotest
