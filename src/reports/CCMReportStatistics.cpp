// The capital market's broadcast reports: the market statistics of the
// security and interim bhav copies with their market-type summaries, grand
// total and footnote, and the market indices with the industry tree of the
// common database.
#include <cstdio>
#include <cstring>

#include "common/TransactionCodes.h"
#include "reports/CCMReport.h"
#include "reports/ReportDataLine.h"
#include "reports/ReportDb.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kBroadcastColumns = 115;
// The lines written from the footnote on: the note itself, two blank lines and the closing line.
constexpr int kFootnoteReserve = 4;
constexpr const char* kFootnote =
    "* Indicates that the specified price is on account of trades in segment(s) other than regular EQ/BE/AE "
    "segment.";

struct SummaryLabels {
    const char* quantity;
    const char* value;
};
// The entries are reached as marketType - 1, so their order must stay that of market types 1 to 4.
constexpr SummaryLabels kSummaryLabels[] = {
    {"TOTAL TRADED QTY  (NORMAL MARKET) :", "TOTAL TRADED VALUE IN Lacs (NORMAL MARKET) :"},
    {"TOTAL TRADED QTY  (ODDLOT MARKET) :", "TOTAL TRADED VALUE IN Lacs (ODDLOT MARKET) :"},
    {"TOTAL TRADED QTY  (RETDEBT MARKET)   :", "TOTAL TRADED VALUE IN Lacs (RETDEBT MARKET) :"},
    {"TOTAL TRADED QTY  (AUCTION MARKET)   :", "TOTAL TRADED VALUE IN Lacs (AUCTION MARKET) :"},
};

std::string Quantity(double value) {
    char text[16] = {};
    CUtility::FormatWhole(value, text);
    return text;
}
std::string Hundredths(double value) {
    char text[16] = {};
    CUtility::FormatHundredths(value, text);
    return text;
}
std::string Trimmed(const std::string& text) {
    const size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    return text.substr(from, text.find_last_not_of(' ') - from + 1);
}
// The figure comes in hundredths: 150 gives "    1.50%", nine characters with the sign.
std::string Percent(int32_t hundredths) {
    char text[48];
    std::snprintf(text, sizeof text, "%8.2f%%", hundredths / 100.0);
    return text;
}
// A data-file line padded to the broadcast width.
std::string Padded(const ReportDataLine& d) {
    // The last character of Text() is taken off and a newline added after the padding, so the
    // blanks stand before the line end. resize also cuts a longer line to 115.
    std::string text = d.Text();
    text.pop_back();
    text.resize(kBroadcastColumns, ' ');
    return text + "\n";
}

void TurnField(uint8_t* p, size_t n) { CUtility::ReverseBytes(p, static_cast<int>(n)); }

}  // namespace

void CCMReport::WriteBroadcastPageHeader() {
    CM_REPORT_STATE& s = m_State;
    ++s.pageNumber;
    // OnStatisticsRecord and OnIndexRecord read a line number of 1 or less as a report with
    // nothing written yet, so the count must have passed 1 when the header is done. The increment
    // after the title sees to that.
    s.lineNumber = 1;
    char title[64] = {};
    FormatReportTitle(title, s.code);
    std::string line(80, ' ');
    Put(line, 30, title);
    Emit(line + "\n\n");
    ++s.lineNumber;
    line = Blank();
    Put(line, 50, "PAGE        :");
    Put(line, 64, std::to_string(s.pageNumber));
    Out(line);
    line = Blank();
    Put(line, 50, "REPORT DATE :");
    Put(line, 64, DateText(s.reportDate));
    Out(line);
    if (s.newSection) {
        s.newSection = false;
        OutBlank();
        OutBlank();
        OutBlank();
    }
    const bool statistics = s.code != TC_BHAV_INDEX;
    if (statistics) {
        line = Blank();
        // While no row has set the market type it is 0, and the header then names market 1.
        Put(line, 1, "MARKET :" + MarketWord(s.statMarketType != 0 ? s.statMarketType : 1));
        Out(line);
        ++s.lineNumber;  // counted as two
    }
    if (s.pageNumber == 1) OutBlank();
    line = Blank();
    if (statistics) {
        Put(line, 1,
            "SYMBOL    SER   PREV      OPEN      HIGH      LOW       CLOSE   EX       QTY    VALUE         PREV 52 "
            "WEEK ");
        Out(line);
        line = Blank();
        Put(line, 1,
            "                CLOSE     PRICE     PRICE     PRICE     PRICE   IND    TRADED (In Lacs)      HIGH       "
            "LOW");
    } else {
        Put(line, 1,
            "INDEX NAME                   PREV      OPEN      HIGH      LOW       CLOSE     %CHG       PREV 52 WEEK ");
        Out(line);
        line = Blank();
        Put(line, 1,
            "                             CLOSE     INDEX     INDEX     INDEX     INDEX               HIGH       LOW");
    }
    Out(line);
    OutBlank();
}

// ---- Market statistics -------------------------------------------------------

void CCMReport::OnStatisticsRecord(uint8_t* record, size_t length) {
    // The record is turned in place: the derivatives report reads the same
    // bytes after this one (the forwarded security bhav copy).
    TurnField(record + cm_record::kStatCountAt, 2);
    const int n = EntriesToRead(record, length, cm_record::kStatCountAt, cm_record::kStatFirstAt,
                                sizeof(CM_SECURITY_ENTRY));
    if (m_State.lineNumber <= 1) {
        WriteExchangeNameLine();
        WritePageHeader();
    } else if (Full(0)) {
        Emit("\f");
        WritePageHeader();
    }
    for (int i = 0; i < n; ++i) {
        uint8_t* p = record + cm_record::kStatFirstAt + static_cast<size_t>(i) * sizeof(CM_SECURITY_ENTRY);
        TurnField(p + offsetof(CM_SECURITY_ENTRY, marketType), 2);
        // Text fields stay as they are; a new number field in the entry needs its own turn here,
        // of its own width.
        for (size_t at : {offsetof(CM_SECURITY_ENTRY, open), offsetof(CM_SECURITY_ENTRY, high),
                          offsetof(CM_SECURITY_ENTRY, low), offsetof(CM_SECURITY_ENTRY, close),
                          offsetof(CM_SECURITY_ENTRY, quantity), offsetof(CM_SECURITY_ENTRY, previousClose),
                          offsetof(CM_SECURITY_ENTRY, yearHigh), offsetof(CM_SECURITY_ENTRY, yearLow)})
            TurnField(p + at, 4);
        TurnField(p + offsetof(CM_SECURITY_ENTRY, value), 8);
        CM_SECURITY_ENTRY e;
        std::memcpy(&e, p, sizeof e);
        WriteMarketStatistics(e);
    }
}

void CCMReport::WriteMarketStatistics(const CM_SECURITY_ENTRY& e) {
    CM_REPORT_STATE& s = m_State;
    const std::string series(e.series, 2);
    const bool blankSeries = series == "  ";
    // A new page starts on a change of market or at the start of the second or third section. The
    // order matters: WriteMarketSummary reads the type totals and both start flags, so they are
    // cleared after it, and statMarketType is set before the header that names the market. While
    // statMarketType is 0 the summary writes nothing.
    if ((s.statMarketType != 0 && e.marketType != s.statMarketType) || s.secondStart || s.thirdStart) {
        WriteMarketSummary(s.statMarketType);
        s.secondStart = s.thirdStart = false;
        s.typeQty = s.typeValue = 0;
        s.statMarketType = e.marketType;
        Emit("\f");
        WritePageHeader();
    }
    if (!blankSeries && !s.blankBeforeSecurities) {
        OutBlank();
        s.blankBeforeSecurities = true;
    }
    const std::string symbol(e.symbol, strnlen(e.symbol, sizeof e.symbol));
    const std::string prev = PriceText(e.previousClose), open = PriceText(e.open), high = PriceText(e.high),
                      low = PriceText(e.low), close = PriceText(e.close), yearHigh = PriceText(e.yearHigh),
                      yearLow = PriceText(e.yearLow);
    const std::string indicator(e.indicator, strnlen(e.indicator, sizeof e.indicator));
    // A row with a blank series carries a percentage in hundredths where the others have a
    // quantity, and it shows no value.
    const std::string quantity = blankSeries ? Percent(e.quantity) : Quantity(e.quantity);
    const std::string value = blankSeries ? std::string(" ") : Hundredths(e.value / 100000.0);
    std::string line = Blank();
    Put(line, 1, symbol);
    Put(line, 12, series);
    PutEnd(line, 23, prev);
    PutEnd(line, 33, open);
    PutEnd(line, 43, high);
    PutEnd(line, 53, low);
    PutEnd(line, 63, close);
    Put(line, 66, indicator);
    PutEnd(line, 78, quantity);
    PutEnd(line, 88, value);
    PutEnd(line, 100, yearHigh);
    PutEnd(line, 110, yearLow);
    // High and low of 0 with a quantity mark the row, and the flag makes both
    // WriteStatisticsClosing and the print-out add the note. PrintStatisticsLine repeats this test
    // on the text of the data file, so the two must agree.
    if (!blankSeries && e.high == 0 && e.low == 0 && e.quantity != 0) {
        Put(line, 0, "*");
        s.footnote = true;
    }
    // Each data row carries its market word, by which PrintStatisticsLine finds a change of market
    // and titles the new page. The field order is that of StatisticsPiece.
    if (m_DataFile) {
        ReportDataLine d(kBroadcastColumns);
        d.Field(7, MarketWord(e.marketType));
        d.Field(10, symbol);
        d.Field(2, series);
        for (const std::string* t : {&prev, &open, &high, &low, &close}) d.Field(9, Trimmed(*t));
        d.Field(4, indicator);
        d.Field(9, Trimmed(quantity));
        d.Field(9, Trimmed(value));
        d.Field(9, Trimmed(yearHigh));
        d.Last(9, Trimmed(yearLow));
        EmitData(Padded(d));
    }
    Out(line);
    // Rows with a blank series add to no total. The type totals restart after each change of
    // market or section, while the grand totals run on through the report.
    if (!blankSeries) {
        s.statMarketType = e.marketType;
        s.typeQty += e.quantity;
        s.grandQty += e.quantity;
        s.typeValue += e.value / 100000.0;
        s.grandValue += e.value / 100000.0;
    }
    // Rows are counted with or without a series, since the print-out compares these counts with
    // its own count of rows to find the section ends. Once the third section has begun, its rows
    // go to the last counter even with secondSection still set.
    if (!s.secondSection) ++s.sectionLines[0];
    if (s.thirdSection)
        ++s.sectionLines[2];
    else if (s.secondSection)
        ++s.sectionLines[1];
}

void CCMReport::WriteMarketSummary(int16_t marketType) {
    CM_REPORT_STATE& s = m_State;
    // The range check guards both the label table and the m_Summary index. A type of 0, with no
    // market set yet, writes and keeps nothing.
    if (marketType < 1 || marketType > 4) return;
    const SummaryLabels& labels = kSummaryLabels[marketType - 1];
    OutBlank();
    std::string quantity = Blank();
    Put(quantity, 1, labels.quantity);
    PutEnd(quantity, 77, Quantity(s.typeQty));
    Out(quantity);
    ++s.lineNumber;  // counted as two
    std::string value = Blank();
    Put(value, 1, labels.value);
    PutEnd(value, 87, Hundredths(s.typeValue));
    Out(value);
    OutBlank();
    // A start flag still set means that the totals belong to the section just left. With
    // secondSection and secondStart both set they go to section 0, and with secondStart cleared to
    // 1. From there, thirdSection with thirdStart set still gives 1, and 2 once thirdStart is
    // cleared.
    int section = 1;
    if (s.thirdSection && !s.thirdStart)
        section = 2;
    else if (!s.secondSection || s.secondStart)
        section = 0;
    // The finished lines are kept, so PrintMarketSummary can draw them without working out a
    // figure. Totals written again for the same market and section replace the earlier ones.
    m_Summary[section][marketType] = {marketType, quantity, value};
}

void CCMReport::WriteGrandTotal() {
    CM_REPORT_STATE& s = m_State;
    OutBlank();
    std::string quantity = Blank();
    Put(quantity, 1, "GRAND TOTAL QUANTITY  :");
    PutEnd(quantity, 77, Quantity(s.grandQty));
    Out(quantity);
    std::string value = Blank();
    Put(value, 1, "GRAND TOTAL VALUE (in Lacs) :");
    PutEnd(value, 87, Hundredths(s.grandValue));
    Out(value);
    OutBlank();
    // Market types begin at 1, which leaves index 0 free for the grand total; PrintBroadcastReport
    // reads it from this place.
    m_Summary[1][0] = {kGrandTotalMarketType, quantity, value};
}

void CCMReport::WriteStatisticsClosing() {
    CM_REPORT_STATE& s = m_State;
    Break(0);
    // No further row will trigger the last market's summary, so it is written here. The start
    // flags are cleared after it, since they decide the section it is kept under.
    WriteMarketSummary(s.statMarketType);
    s.typeQty = s.typeValue = 0;
    s.secondStart = s.thirdStart = false;
    Break(0);
    WriteGrandTotal();
    if (s.footnote) {
        Break(kFootnoteReserve);
        std::string line = Blank();
        Put(line, 0, kFootnote);
        Out(line);
        OutBlank();
    }
    OutBlank();
    std::string line = Blank();
    Put(line, 20, "******   END OF MARKET STATISTICS REPORT ******");
    Out(line);
}

// ---- Market indices -----------------------------------------------------------

void CCMReport::OnIndexRecord(uint8_t* record, size_t length) {
    TurnField(record + cm_record::kStatCountAt, 2);
    const int n = EntriesToRead(record, length, cm_record::kStatCountAt, cm_record::kStatFirstAt,
                                sizeof(CM_INDEX_ENTRY));
    if (m_State.lineNumber <= 1) {
        WriteExchangeNameLine();
        WritePageHeader();
        // The industry tree is cleared for the report; nothing of market 0 fills it.
        if (CReportDb* db = GetReportDb()) db->InitializeRptLDB(0);
    }
    for (int i = 0; i < n; ++i) {
        uint8_t* p = record + cm_record::kStatFirstAt + static_cast<size_t>(i) * sizeof(CM_INDEX_ENTRY);
        // From previousClose to the end of the struct the entry is turned as a run of 4-byte
        // numbers; a field of another size there would break the step.
        for (size_t at = offsetof(CM_INDEX_ENTRY, previousClose); at < sizeof(CM_INDEX_ENTRY); at += 4)
            TurnField(p + at, 4);
        CM_INDEX_ENTRY e;
        std::memcpy(&e, p, sizeof e);
        WriteIndexEntry(e);
    }
}

void CCMReport::WriteIndexEntry(const CM_INDEX_ENTRY& e) {
    const std::string name(e.name, strnlen(e.name, sizeof e.name));
    const std::string texts[] = {PriceText(e.previousClose), PriceText(e.open),     PriceText(e.high),
                                 PriceText(e.low),           PriceText(e.close),    Percent(e.change),
                                 PriceText(e.yearHigh),      PriceText(e.yearLow)};
    std::string line = Blank();
    Put(line, 0, name);
    for (int i = 0; i < 8; ++i) PutEnd(line, 35 + 10 * i, texts[i]);
    Out(line);
    if (m_DataFile) {
        ReportDataLine d(kBroadcastColumns);
        d.Field(26, name);
        for (int i = 0; i < 7; ++i) d.Field(9, Trimmed(texts[i]));
        d.Last(9, Trimmed(texts[7]));
        EmitData(Padded(d));
    }
}

void CCMReport::WriteIndustryTree() {
    CReportDb* db = GetReportDb();
    if (db == nullptr) return;
    auto valueText = [](int32_t hundredths) {
        char text[48];
        std::snprintf(text, sizeof text, "%10.2f", hundredths / 100.0);
        return std::string(text);
    };
    auto out = [&](std::string& line) {
        Out(line);
        if (Full(0)) {
            Emit("\f");
            WriteBroadcastPageHeader();
        }
    };
    // The four industry values are copied from this byte offset and not by member name, so a
    // change to the struct's layout must be carried over here.
    constexpr size_t kIndustryValuesAt = 24;
    ldb_industry_info industry{};
    // A return of 0 means that a record was read; anything else ends the walk at its level.
    int rc = db->ReadIndustryIndexFirstRecord(&industry);
    while (rc == 0) {
        const std::string industryName(industry.industry_name,
                                       strnlen(industry.industry_name, sizeof industry.industry_name));
        int32_t values[4];
        std::memcpy(values, reinterpret_cast<const uint8_t*>(&industry) + kIndustryValuesAt, sizeof values);
        std::string line = Blank();
        Put(line, 8, industryName);
        for (int i = 0; i < 4; ++i) Put(line, 40 + 10 * i, valueText(values[i]));
        out(line);
        ldb_sector_info sectorKey{};
        // With the industry name alone filled in and the rest zero, the read at or above the key
        // lands on the industry's first sector, if it has one. The loop then compares names,
        // because further reads run on into the next industry.
        std::memcpy(sectorKey.industry_name, industry.industry_name, sizeof sectorKey.industry_name);
        ldb_sector_info sector{};
        int src = db->ReadSectorRecordGE(&sectorKey, &sector);
        while (src == 0 && std::strncmp(sector.industry_name, industry.industry_name, sizeof sector.industry_name) == 0) {
            line = Blank();
            Put(line, 15, std::string(sector.sector_name, strnlen(sector.sector_name, sizeof sector.sector_name)));
            Put(line, 70, valueText(sector.figures[0]));
            out(line);
            ldb_subsector_info subKey{};
            std::memcpy(subKey.industry_name, sector.industry_name, sizeof subKey.industry_name);
            std::memcpy(subKey.sector_name, sector.sector_name, sizeof subKey.sector_name);
            ldb_subsector_info sub{};
            int ssrc = db->ReadSubSectorRecordGE(&subKey, &sub);
            while (ssrc == 0 && std::strncmp(sub.industry_name, sector.industry_name, sizeof sub.industry_name) == 0 &&
                   std::strncmp(sub.sector_name, sector.sector_name, sizeof sub.sector_name) == 0) {
                line = Blank();
                Put(line, 20, std::string(sub.subsector_name, strnlen(sub.subsector_name, sizeof sub.subsector_name)));
                Put(line, 70, valueText(sub.value));
                out(line);
                // The record just shown becomes the key, and the next read takes the one greater
                // than it; reading at or above the key would return the same record again.
                subKey = sub;
                sub = ldb_subsector_info{};
                ssrc = db->ReadSubSectorRecordGT(&subKey, &sub);
            }
            sectorKey = sector;
            sector = ldb_sector_info{};
            src = db->ReadSectorRecordGT(&sectorKey, &sector);
        }
        // The key is passed from a copy, because industry is cleared and then filled by the same
        // call.
        const ldb_industry_info done = industry;
        industry = ldb_industry_info{};
        rc = db->ReadIndustryRecordGT(done.industry_name, &industry);
    }
}
