// The layouts of the derivatives bhav copies: the market statistics rows
// with their totals per market type, the capital market's copy kept as the
// CMBHAV data file, the market index summary, the sub-sector values and the
// spread market statistics.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "host/HostWire.h"
#include "platform/sys/StringTable.h"
#include "reports/CFOReport.h"
#include "reports/ReportDb.h"
#include "reports/TextIds.h"
#include "runtime/CUtility.h"

namespace {

// Turns host records into printed report lines and comma-separated data file lines, and adds up
// totals on the way. A statistics writer asks how many rows the record really holds, copies a row
// out of the packed bytes, prints it, and writes a data line when m_DataFile is set. The sums and
// the last row's market type live in the shared State(), so a change of type can be noticed across
// records too. On such a change the two statistics writers print the old type's totals before they
// clear the sums and start a new page.
constexpr size_t kDataLineRoom = 180;
constexpr int kStatisticsLineEnd = 160;
constexpr int kCmBhavPriceWidth = 10;
constexpr double kHundredThousand = 100000.0;

// A host text field as received, cut at a zero and padded to its width.
std::string Fixed(const char* field, size_t n) {
    // strnlen stops at n because a field that fills its width carries no closing zero; "AB" in a
    // field of four comes back as "AB" and two blanks.
    std::string text(field, strnlen(field, n));
    text.resize(n, ' ');
    return text;
}
// A host text field as received, cut at a zero.
std::string Raw(const char* field, size_t n) { return std::string(field, strnlen(field, n)); }

std::string Count(double value) {
    char text[16] = {};
    CUtility::FormatWhole(value, text);
    return text;
}

// The width of ten is a minimum: 1234.5 gives "   1234.50" with its leading blanks, and a longer
// number comes out longer. The blanks stay part of the text that callers place.
std::string Fixed2(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%10.2f", value);
    return text;
}

// A packed row's field turned in place through its bytes (a reference to a
// packed field may be misaligned).
#define TURN(row, field)                                                                                   \
    CUtility::ReverseBytes(reinterpret_cast<uint8_t*>(&(row)) + offsetof(std::remove_reference_t<decltype(row)>, field), \
                           sizeof((row).field))

// Reverses the numeric fields of the local copy; the text fields stay as they are. It has to run
// once per copied row, as a second call would put the bytes back in host order. A numeric field
// added to the row needs a line here too.
void TurnRow(FO_MS_ROW& r) {
    TURN(r, expiry);
    TURN(r, strike);
    TURN(r, caLevel);
    TURN(r, marketType);
    TURN(r, open);
    TURN(r, high);
    TURN(r, low);
    TURN(r, close);
    TURN(r, quantity);
    TURN(r, value);
    TURN(r, previousClose);
    TURN(r, openInterest);
    TURN(r, openInterestChange);
}

void TurnRow(SPREAD_MS_ROW& r) {
    TURN(r, marketType);
    // The legs are turned field by field: reversing a whole leg at once would also swap the places
    // of its fields.
    for (SPREAD_MS_LEG& leg : r.legs) {
        TURN(leg, expiry);
        TURN(leg, strike);
        TURN(leg, caLevel);
    }
    TURN(r, openDiff);
    TURN(r, highDiff);
    TURN(r, lowDiff);
    TURN(r, lastDiff);
    TURN(r, contracts);
}

// The data line of a row: blanks into which the fields are copied.
struct DataLine {
    DataLine() {
        std::memset(text, ' ', kDataLineRoom);
        text[kDataLineRoom] = '\0';
    }
    // Clips at the buffer's room and writes neither zero nor comma, so the blanks around a short
    // field remain. A 20-character field at column 170 loses its last ten characters.
    void Copy(size_t column, const std::string& field) {
        if (column >= kDataLineRoom) return;
        std::memcpy(text + column, field.data(), std::min(field.size(), kDataLineRoom - column));
    }
    // The field at a fixed column, its comma `room` places on.
    void At(size_t column, size_t room, const std::string& field) {
        // The room sets just the place of the comma and does not cut the field: column 8 with room
        // 7 puts the comma in column 15, and the next field starts in 16.
        Copy(column, field);
        text[column + room] = ',';
    }
    // The field at the running position, cut to its width, and its comma.
    void Next(size_t width, const std::string& field) {
        // Unlike in At, the field is cut first, so it cannot run into its own comma. From position
        // 0 with width 7 the comma lands in column 7 and the position moves to 8.
        Copy(position, field.substr(0, width));
        position += width;
        text[position++] = ',';
    }
    // Closes the text for the strlen that callers use as the length to write. The column may be
    // kDataLineRoom at most, as the zero goes one place further.
    void End(size_t column) {
        text[column] = '\n';
        text[column + 1] = '\0';
    }
    // Two bytes beyond the blanks leave a place for the newline and the closing zero after a full
    // line.
    char text[kDataLineRoom + 2];
    size_t position = 0;
};

}  // namespace

// Divides, then rounds to two decimals by adding half a hundredth and dropping the rest through
// int64_t. With flag 0, 1234567000000000 becomes 1234.567, then 123457.2 before the cut, then
// 1234.57. The running sums are already divided by 100000, so flag 1 divides by the remaining
// 10000000, and row values and totals end up in the same unit.
double CFOReport::ScaleAndRound(double value, int flag) {
    const double scaled = value / (flag ? 10000000.0 : 1000000000000.0);
    return static_cast<double>(static_cast<int64_t>((scaled + 0.005) * 100.0)) / 100.0;
}

// Tells whether the record is long enough for the rows it names. A count of zero or less also
// gives true, so true does not mean that there are rows. A short record is logged and marks the
// report incomplete; the caller then works out how many whole rows can still be read.
bool CFOReport::RowsArrived(const HostMessage& record, size_t countAt, size_t firstRowAt, size_t rowSize,
                            int16_t count) {
    (void)countAt;
    if (count <= 0) return true;
    if (record.Has(firstRowAt, static_cast<size_t>(count) * rowSize)) return true;
    CUtility::WriteAppLog("Report record " + std::to_string(host::HeaderCode(record.data)) + " of " +
                          std::to_string(record.length) + " bytes names " + std::to_string(count) +
                          " rows it does not hold: the rows past its end are dropped");
    MarkReportIncomplete();
    return false;
}

// Gives the statistics writers a loop limit that stays within the record: the named count when the
// rows are all there, else the whole rows that fit.
int CFOReport::RowsToRead(const HostMessage& record, size_t countAt, size_t firstRowAt, size_t rowSize) {
    const int16_t count = record.Be16(countAt);
    if (count <= 0) return 0;
    if (RowsArrived(record, countAt, firstRowAt, rowSize, count)) return count;
    // The comparison comes first because the subtraction is unsigned and would wrap for a record
    // that ends before its rows. With 250 bytes left and rows of 100, two rows are read and the
    // half row is dropped.
    return record.length > firstRowAt ? static_cast<int>((record.length - firstRowAt) / rowSize) : 0;
}

// An empty result leaves the strike blank in the report and in the data line. A strike of -1 is
// sorted out before formatting, and the trimming has to precede the comparison with "-0.01", which
// would fail on trailing blanks.
std::string CFOReport::StrikeText(int32_t strike) {
    if (strike == -1) return {};
    char text[48] = {};
    FormatPrice(strike, text);
    CUtility::TrimRight(text);
    // Strikes below 1 show as "0..." and are left out with the "-0.01" of old.
    if (std::strcmp(text, "-0.01") == 0 || text[0] == '0') return {};
    return text;
}

std::string CFOReport::PriceText(int32_t price) {
    char text[48] = {};
    FormatPrice(price, text);
    return text;
}

// The width steers where the text begins and does not cut it: the whole text goes on to Put.
void CFOReport::PutRight(int start, int width, const std::string& text) {
    Put(AlignRight(start, width, static_cast<int>(text.size())), text);
}

// Prints two lines per row, prices and then quantities, and adds the row to the market and grand
// sums. A type's totals are written when a row of another type arrives, so those of the type still
// open after the last row are not written here.
void CFOReport::WriteMarketStatisticsRows(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    const int rows = RowsToRead(record, fo_record::kRowCountAt, fo_record::kFirstRowAt, sizeof(FO_MS_ROW));
    for (int i = 0; i < rows; ++i) {
        FO_MS_ROW r;
        // Copied out first, because a packed row may start at a misaligned address and TurnRow
        // changes bytes in place; the record itself stays as received.
        std::memcpy(&r, record.data + fo_record::kFirstRowAt + i * sizeof(FO_MS_ROW), sizeof r);
        TurnRow(r);
        if (m_SectionPagePending) StartSectionPage(record, r.marketType);
        if (s.currentMarketType != 0 && s.currentMarketType != r.marketType) {
            // WriteMarketTotals picks its wording from s.currentMarketType, so it has to run
            // before the new type is stored and before the sums are cleared. While the stored type
            // is 0 there is no earlier type to close.
            WriteMarketTotals(record, 0, s.marketQty, s.marketValue);
            s.marketQty = s.marketValue = 0;
            s.currentMarketType = r.marketType;
            WriteRaw("\f");
            StartReportPage(record);
        }
        const std::string instrument = Raw(r.instrument, sizeof r.instrument);
        const std::string symbol = Raw(r.symbol, sizeof r.symbol);
        const std::string expiry = DateText(r.expiry);
        const std::string strike = StrikeText(r.strike);
        std::string option = Raw(r.optionType, sizeof r.optionType);
        if (option == "XX") option.clear();
        const std::string previous = PriceText(r.previousClose), open = PriceText(r.open), high = PriceText(r.high),
                          low = PriceText(r.low), close = PriceText(r.close);
        Blank();
        Put(1, instrument);
        Put(8, symbol);
        Put(20, expiry);
        Put(33, strike);
        Put(44, option);
        PutRight(51, 11, previous);
        PutRight(63, 11, open);
        PutRight(75, 11, high);
        PutRight(87, 11, low);
        PutRight(99, 11, close);
        // A row with neither high nor low gets a star in column 0, which is free because the
        // instrument starts in column 1. The flag remembers that the mark was used.
        if (r.high == 0 && r.low == 0) {
            Put(0, "*");
            m_NotTradedMarkWritten = 1;
        }
        WriteLine();

        const std::string quantity = Count(r.quantity);
        // The row's own value is still undivided, hence flag 0; the totals call the same routine
        // with flag 1.
        const std::string value = Fixed2(ScaleAndRound(r.value, 0));
        const std::string oi = Count(r.openInterest), oiChange = Count(r.openInterestChange);
        Blank();
        PutRight(60, 9, quantity);
        PutRight(75, 6, value);
        PutRight(87, 11, oi);
        PutRight(99, 11, oiChange);
        if (m_DataFile) {
            DataLine d;
            char word[32] = {};
            GetMarketTypeText(word, r.marketType);
            d.Copy(0, word);
            // Columns 4 to 6 are blanked for the spot market, so just the first four characters of
            // its name stand before the comma in column 7.
            if (std::strcmp(word, platform::StringText(kTextSpotMarket)) == 0) d.Copy(4, "   ");
            d.text[7] = ',';
            // The columns are fixed, with a comma one place before the next field. A changed width
            // means moving the columns after it and the line end in 160.
            d.At(8, 7, instrument);
            d.At(16, 11, symbol);
            d.At(28, 11, expiry);
            d.At(40, 12, strike);
            d.At(53, 3, option);
            d.At(57, 11, previous);
            d.At(69, 11, open);
            d.At(81, 11, high);
            d.At(93, 11, low);
            d.At(105, 11, close);
            d.At(117, 10, quantity);
            d.At(128, 12, value);
            d.At(141, 9, oi);
            // The last field has no comma; columns 151 to 159 are its place before End puts the
            // newline in 160.
            d.Copy(151, oiChange);
            d.End(kStatisticsLineEnd);
            WriteText(m_DataFile, d.text, std::strlen(d.text));
        }
        WriteLine();
        s.currentMarketType = r.marketType;
        s.marketQty += r.quantity;
        s.msGrandQty += r.quantity;
        // The sums are kept in units of 100000, which is what flag 1 of ScaleAndRound expects. The
        // grand sum is added to separately because the market sum is cleared at a change of type.
        s.marketValue += r.value / kHundredThousand;
        s.msGrandValue += r.value / kHundredThousand;
        if (!m_SecondSection) ++m_FirstSectionRows;
    }
}

// Keeps a copy of the total line just composed, so the call belongs after the Put calls and before
// the next Blank. The index -1, passed for an unknown market type, falls out at the range check. A
// total's quantity and value lines go into the same record through two calls.
void CFOReport::StoreTotalLine(int index, int marketType, bool quantityLine) {
    if (index < 0 || index >= kMarketTotalRecords) return;
    MARKET_TOTAL_LINES& t = m_MarketTotals[index];
    char* dst = quantityLine ? t.quantityLine : t.valueLine;
    std::memcpy(dst, State().line, kReportColumns);
    dst[kReportColumns] = '\0';
    t.marketType = marketType;
}

// Mode 0 closes the current market type, any other mode writes the grand total. The value must
// already be divided by 100000, as the running sums are.
void CFOReport::WriteMarketTotals(const HostMessage& record, int mode, double quantity, double value) {
    (void)record;
    FO_REPORT_STATE& s = State();
    Blank();
    WriteLine();
    const std::string quantityText = Count(quantity);
    const std::string valueText = Fixed2(ScaleAndRound(value, 1));
    if (mode == 0) {
        const int type = s.currentMarketType;
        const int quantityId = type == 1 ? kTextTotalQtyNormal : type == 2 ? kTextTotalQtyOddLot
                               : type == 3 || type == 4 ? kTextTotalQtyAuction : 0;
        const int valueId = type == 1 ? kTextTotalValueNormal : type == 2 ? kTextTotalValueOddLot
                            : type == 3 || type == 4 ? kTextTotalValueAuction : 0;
        // Types 1 to 4 use the record of their own number, moved up by kGrandTotalRecord in the
        // second section: type 2 goes to 2 or to kGrandTotalRecord + 2. The record
        // kGrandTotalRecord itself holds the grand total.
        const int index = type >= 1 && type <= 4 ? (m_SecondSection ? kGrandTotalRecord : 0) + type : -1;
        Blank();
        // An unknown type has id 0, and its figures are printed without a caption.
        if (quantityId) Put(0, std::string(platform::StringText(quantityId)).substr(0, 140));
        PutRight(65, 9, quantityText);
        StoreTotalLine(index, type, true);
        WriteLine();
        ++s.lineNumber;
        Blank();
        if (valueId) Put(0, platform::StringText(valueId));
        PutRight(78, 6, valueText);
        StoreTotalLine(index, type, false);
        WriteLine();
        Blank();
        WriteLine();
        return;
    }
    Blank();
    Put(0, platform::StringText(kTextGrandTotalQty));
    PutRight(65, 9, quantityText);
    StoreTotalLine(kGrandTotalRecord, kGrandTotalRecord, true);
    WriteLine();
    Blank();
    Put(0, platform::StringText(kTextGrandTotalValue));
    PutRight(78, 6, valueText);
    StoreTotalLine(kGrandTotalRecord, kGrandTotalRecord, false);
    WriteLine();
    Blank();
    WriteLine();
}

// Prints no report line: a row goes to the data file when one is open, and into the sums unless
// its series is blank. The row is used as copied, with no TurnRow as in the statistics writers.
void CFOReport::WriteCMBhavCopyRows(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    int rows = 0;
    if (record.Has(fo_record::kRowCountAt, 2)) {
        // The count is copied in the machine's own byte order, in step with the rows below;
        // RowsToRead would read it as big-endian.
        int16_t count = 0;
        std::memcpy(&count, record.data + fo_record::kRowCountAt, 2);
        rows = RowsArrived(record, fo_record::kRowCountAt, fo_record::kFirstRowAt, sizeof(CM_BHAV_ROW), count)
                   ? count
                   : static_cast<int>((record.length - fo_record::kFirstRowAt) / sizeof(CM_BHAV_ROW));
    }
    for (int i = 0; i < rows; ++i) {
        CM_BHAV_ROW r;
        std::memcpy(&r, record.data + fo_record::kFirstRowAt + i * sizeof(CM_BHAV_ROW), sizeof r);
        // A change of type clears the market sums without printing them, while the grand sums run
        // on.
        if (s.currentMarketType != 0 && s.currentMarketType != r.marketType) {
            s.marketQty = s.marketValue = 0;
            s.currentMarketType = r.marketType;
        }
        if (m_DataFile) {
            std::string word;
            switch (r.marketType) {
            case 1: word = "NORMAL "; break;
            case 2: word = "ODDLOT "; break;
            case 4: word = "AUCTIO "; break;
            case 3: {
                char name[32] = {};
                GetBookTypeName(name, 3, 0);
                word = std::string(name, strnlen(name, 7));
                break;
            }
            default: break;
            }
            // The names are brought to seven characters so that the columns line up; an unknown
            // type gives seven blanks.
            word.resize(7, ' ');
            char price[48] = {};
            FormatPrice(r.close, price);
            char cut[kCmBhavPriceWidth + 1];
            // Width and precision are both ten: a shorter price is pushed to the right, a longer
            // one keeps its first ten characters, and the buffer has one more byte for the zero.
            std::snprintf(cut, sizeof cut, "%*.*s", kCmBhavPriceWidth, kCmBhavPriceWidth, price);
            const std::string line = word + "," + Fixed(r.symbol, sizeof r.symbol) + "," +
                                     Fixed(r.series, sizeof r.series) + "," + cut + "\n";
            WriteText(m_DataFile, line.data(), line.size());
        }
        // A series of zero bytes is caught too, since Fixed pads it to blanks. Such a row has gone
        // to the data file by now but changes neither the sums nor the stored market type.
        if (Fixed(r.series, sizeof r.series) != "  ") {
            if (r.high == 0 && r.low == 0 && r.quantity != 0) m_NotTradedMarkWritten = 1;
            s.currentMarketType = r.marketType;
            s.marketQty += r.quantity;
            s.msGrandQty += r.quantity;
            s.marketValue += r.value / kHundredThousand;
            s.msGrandValue += r.value / kHundredThousand;
        }
        if (m_SecondSection) ++m_FirstSectionRows;
    }
}

// Composes the line without calling WriteLine, so the caller has to send it out before the next
// Blank.
void CFOReport::FormatIndexSummaryLine(HostMessage& record) {
    Blank();
    Put(5, platform::StringText(kTextMarketIndexLine));
    for (int i = 0; i < 4; ++i) {
        // Four 4-byte values lie side by side and are in hundredths: 523075 prints as 5230.75. The
        // texts are ten wide and start at 40, 50, 60 and 70, so they meet without a gap.
        const int32_t value = record.Be32(fo_record::kIndexOpenAt + 4 * i);
        Put(40 + 10 * i, Fixed2(value / 100.0));
    }
}

// Returns 1 when the row was stored in the database, and 0 for a row past the record's end, a
// missing database or a failed insert. After a 0 the destination may be filled or merely cleared.
int CFOReport::StoreSubSectorIndex(int row, HostMessage& record, SUBSECTOR_INDEX_REC& destination) {
    // copyName writes no closing zero, so the names rely on this clearing for the zeros after
    // them.
    destination = SUBSECTOR_INDEX_REC{};
    const size_t at = fo_record::kSubSectorFirstRowAt + static_cast<size_t>(row) * fo_record::kSubSectorRowSize;
    if (!record.Has(at, fo_record::kSubSectorRowSize)) return 0;
    const auto copyName = [](char* dst, const std::string& name) { std::memcpy(dst, name.data(), name.size()); };
    // The first and second names come from fixed places in the record and are the same for all its
    // rows; the item name and the value belong to the row.
    copyName(destination.firstName, record.Text(fo_record::kSubSectorFirstNameAt, fo_record::kSubSectorNameLength));
    copyName(destination.secondName, record.Text(fo_record::kSubSectorSecondNameAt, fo_record::kSubSectorNameLength));
    copyName(destination.itemName, record.Text(at, fo_record::kSubSectorNameLength));
    destination.value = record.Be32(at + fo_record::kSubSectorNameLength + 1);
    CReportDb* db = GetReportDb();
    return db && db->AddSubSectorIndexToLDB(destination) == 0 ? 1 : 0;
}

// Prints two lines and a blank one for each pair of legs. As in the market statistics, the old
// type's total goes out before the type and the sums change. The sums take contracts here and no
// value.
void CFOReport::WriteSpreadMarketStatisticsRows(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    const int rows = RowsToRead(record, fo_record::kRowCountAt, fo_record::kFirstRowAt, sizeof(SPREAD_MS_ROW));
    for (int i = 0; i < rows; ++i) {
        SPREAD_MS_ROW r;
        std::memcpy(&r, record.data + fo_record::kFirstRowAt + i * sizeof(SPREAD_MS_ROW), sizeof r);
        TurnRow(r);
        if (s.currentMarketType != 0 && s.currentMarketType != r.marketType) {
            WriteSpreadMarketTotal(record, 0, s.marketQty);
            s.marketQty = s.marketValue = 0;
            s.currentMarketType = r.marketType;
            WriteRaw("\f");
            StartReportPage(record);
        }
        struct LegTexts {
            std::string instrument, symbol, expiry, strike, option;
        } legs[2];
        for (int k = 0; k < 2; ++k) {
            const SPREAD_MS_LEG& leg = r.legs[k];
            legs[k].instrument = Raw(leg.instrument, sizeof leg.instrument);
            legs[k].symbol = Raw(leg.symbol, sizeof leg.symbol);
            legs[k].expiry = DateText(leg.expiry);
            if (leg.strike != -1) {
                char text[48] = {};
                FormatPrice(leg.strike, text);
                // Unlike in StrikeText, a strike whose text starts with 0 is kept, so the two ways
                // are not interchangeable.
                if (std::strcmp(text, "-0.01") != 0) {
                    TrimTrailingBlanks(12, text);
                    legs[k].strike = text;
                }
            }
            legs[k].option = Raw(leg.optionType, sizeof leg.optionType);
            if (legs[k].option == "XX") legs[k].option.clear();
        }
        const std::string open = PriceText(r.openDiff), high = PriceText(r.highDiff), low = PriceText(r.lowDiff),
                          last = PriceText(r.lastDiff);
        char contracts[16] = {};
        CUtility::FormatWholeInt(r.contracts, contracts);
        // The second leg repeats the first leg's columns 50 places to the right; column 0 stays
        // free for the star.
        constexpr int kLegColumns[2][5] = {{1, 8, 19, 31, 44}, {51, 58, 69, 81, 94}};
        Blank();
        for (int k = 0; k < 2; ++k) {
            Put(kLegColumns[k][0], legs[k].instrument);
            Put(kLegColumns[k][1], legs[k].symbol);
            Put(kLegColumns[k][2], legs[k].expiry);
            Put(kLegColumns[k][3], legs[k].strike);
            Put(kLegColumns[k][4], legs[k].option);
        }
        PutRight(101, 12, open);
        // The star depends on the number of contracts here, not on the high and the low.
        if (r.contracts == 0) {
            Put(0, "*");
            m_NotTradedMarkWritten = 1;
        }
        WriteLine();
        Blank();
        PutRight(58, 12, high);
        PutRight(71, 12, low);
        PutRight(84, 12, last);
        PutRight(97, 9, contracts);
        WriteLine();
        if (m_DataFile) {
            DataLine d;
            d.Next(7, MarketWord(r.marketType));
            for (const LegTexts& leg : legs) {
                d.Next(7, leg.instrument);
                d.Next(11, leg.symbol);
                d.Next(11, leg.expiry);
                d.Next(12, leg.strike);
                d.Next(3, leg.option);
            }
            d.Next(11, open);
            d.Next(11, high);
            d.Next(11, low);
            d.Next(11, last);
            d.Next(10, contracts);
            // The running position is the line end: 8 columns for the market, 49 for each leg, 48
            // for the prices and 11 for the contracts make 165, within the room of 180.
            d.End(d.position);
            WriteText(m_DataFile, d.text, std::strlen(d.text));
        }
        Blank();
        WriteLine();
        s.currentMarketType = r.marketType;
        s.marketQty += r.contracts;
        s.msGrandQty += r.contracts;
        if (!m_SecondSection) ++m_FirstSectionRows;
    }
}

void CFOReport::WriteSpreadMarketTotal(const HostMessage& record, int mode, double quantity) {
    (void)record;
    FO_REPORT_STATE& s = State();
    Blank();
    WriteLine();
    const std::string quantityText = Count(quantity);
    Blank();
    if (mode == 0) {
        const int type = s.currentMarketType;
        const int id = type == 1 ? kTextTotalQtyNormal : type == 2 ? kTextTotalQtyOddLot
                       : type == 3 || type == 4 ? kTextTotalQtyAuction : 0;
        if (id) Put(0, platform::StringText(id));
        PutRight(65, 9, quantityText);
        // Uses the record numbers of WriteMarketTotals, but fills just the quantity line, as a
        // spread total has no value line.
        StoreTotalLine(type >= 1 && type <= 4 ? (m_SecondSection ? kGrandTotalRecord : 0) + type : -1, type, true);
        WriteLine();
        ++s.lineNumber;
        Blank();
        WriteLine();
        return;
    }
    Put(0, platform::StringText(kTextGrandTotalQty));
    PutRight(65, 9, quantityText);
    StoreTotalLine(kGrandTotalRecord, kGrandTotalRecord, true);
    WriteLine();
    Blank();
    WriteLine();
}
