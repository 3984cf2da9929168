// The order files: loading a normal or a spread file into the helper's list
// and the caller's rows, and saving a list whole.
#include <cstring>
#include <string>

#include "common/FieldText.h"
#include "offline/COfflnOrdHelperFO.h"
#include "offline/OfflineLines.h"

using localdb::SetText;
using localdb::TrimmedField;
using offline::SlotTextNoBlanks;

namespace {

// A loaded line keeps its results only when its order was handed over (a
// crashed or finished batch's result file): sending it again would place it
// twice. Any other line's results are blanked.
template <class Line>
void KeepOnlyPlacedResults(Line& line) {
    if (offline::HoldsPlacedResult(line.OrderNumber, line.ResultText)) return;
    std::memset(line.OrderNumber, ' ', sizeof line.OrderNumber);
    std::memset(line.ResultText, ' ', sizeof line.ResultText);
}

// Joins the lines into one block for ReplaceFileWhole. The memory layout of the struct is the
// layout of the file, so a change to its members changes the file format.
template <class Line>
std::string Bytes(const std::vector<Line>& lines) {
    std::string bytes;
    bytes.reserve(lines.size() * sizeof(Line));
    for (const Line& line : lines) bytes.append(reinterpret_cast<const char*>(&line), sizeof line);
    return bytes;
}

// Turns a line into a display row. Call it once the line's results are final, since the order
// number and result text are copied from it.
OFFLN_DISPLAY RowOf(const OFF_LINE_ORDER_FO& l, int index) {
    OFFLN_DISPLAY row{};
    SetText(row.instrument_name, TrimmedField(l.InstrumentName));
    SetText(row.symbol, TrimmedField(l.Symbol));
    SetText(row.expiry_date, TrimmedField(l.ExpiryDate));
    SetText(row.strike_price, TrimmedField(l.StrikePrice));
    SetText(row.option_type, TrimmedField(l.OptionType));
    SetText(row.price, TrimmedField(l.Price));
    SetText(row.quantity, TrimmedField(l.Quantity));
    SetText(row.remark, TrimmedField(l.Remark));
    const int64_t side = COfflnOrdHelper::ParseNumericField(l.BuySell);
    // A side other than 1 or 2 shows as 0. Loading does not validate normal lines, so such a value
    // can get here.
    row.buy_sell = side == 1 || side == 2 ? static_cast<int32_t>(side) : 0;
    // A line with flag 1 shows no account; with any other value the account slot is shown.
    if (COfflnOrdHelper::ParseNumericField(l.ProCli) != 1)
        SetText(row.account, SlotTextNoBlanks(l.AccountNo, sizeof l.AccountNo));
    row.Index = index;
    SetText(row.order_number, TrimmedField(l.OrderNumber));
    SetText(row.result_text, TrimmedField(l.ResultText));
    return row;
}

// The instrument name and the quantity are those of the first leg. The note takes the line's
// result text, which is how a failed check at load becomes visible.
SPD_OFFLN_DISPLAY RowOf(const SPD_OFF_LINE_ORDER& l, int index) {
    SPD_OFFLN_DISPLAY row{};
    SetText(row.instrument_name, TrimmedField(l.InstrumentName1));
    SetText(row.symbol1, TrimmedField(l.Symbol1));
    SetText(row.symbol2, TrimmedField(l.Symbol2));
    SetText(row.expiry_date1, TrimmedField(l.ExpiryDate1));
    SetText(row.expiry_date2, TrimmedField(l.ExpiryDate2));
    SetText(row.quantity, TrimmedField(l.Quantity1));
    SetText(row.price_diff, TrimmedField(l.PriceDiff, 12));
    SetText(row.note, TrimmedField(l.ResultText));
    if (COfflnOrdHelper::ParseNumericField(l.ProCli) != 1)
        SetText(row.account, SlotTextNoBlanks(l.AccountNo, sizeof l.AccountNo));
    // 1 needs leg one to buy and leg two to sell; any other pair, two buys included, gives 0.
    row.Leg1Buys = COfflnOrdHelper::ParseNumericField(l.BuySell1) == 1 &&
                           COfflnOrdHelper::ParseNumericField(l.BuySell2) == 2
                       ? 1
                       : 0;
    row.Index = index;
    SetText(row.order_number, TrimmedField(l.OrderNumber));
    return row;
}

}  // namespace

// Appends the file's lines to m_Orders and rows in step. Fields are not validated here, since
// SendOrder does that for each order; an unknown contract is the one thing that refuses the file.
// The file itself is left unchanged.
int COfflnOrdHelperFO::LoadOrderFile(const std::string& path, std::vector<OFFLN_DISPLAY>& rows) {
    platform::CrtFilePtr file(platform::OpenFile(path, platform::kFileRead | platform::kFileText));
    if (!file) return kOfflnCannotOpen;
    std::string text;
    // The index counts from 0 in each call, so it equals the position in m_Orders that SendOrder
    // takes when the list was empty before.
    for (int index = 0; offline::ReadFileLine(file.get(), text); ++index) {
        OFF_LINE_ORDER_FO line;
        offline::ParseLine(text, line);
        KeepOnlyPlacedResults(line);
        if (!ContractExists(line)) {
            // Both lists are emptied together, including lines that were there before this call.
            m_Orders.clear();
            rows.clear();
            return kOfflnUnknownContract;
        }
        m_Orders.push_back(line);
        rows.push_back(RowOf(line, index));
    }
    return kOfflnOk;
}

int COfflnOrdHelperFO::LoadSpdOrderFile(const std::string& path, std::vector<SPD_OFFLN_DISPLAY>& rows) {
    platform::CrtFilePtr file(platform::OpenFile(path, platform::kFileRead | platform::kFileText));
    if (!file) return kOfflnCannotOpen;
    // The sizes before the load let a failed write below drop just the lines this call added.
    const size_t keptLines = m_SpdOrders.size();
    const size_t keptRows = rows.size();
    const int result = LoadSpdLines(file.get(), rows);
    file.reset();
    // On an unknown contract LoadSpdLines has already emptied both lists, so there is nothing to
    // write back.
    if (result != kOfflnOk) return result;
    // The file takes back its lines with their check results, replaced whole
    // so that a failed write leaves it as it was (and the load changes nothing).
    if (!offline::ReplaceFileWhole(path, Bytes(m_SpdOrders), true, Writer())) {
        m_SpdOrders.resize(keptLines);
        rows.resize(keptRows);
        return kOfflnCannotOpen;
    }
    return kOfflnOk;
}

// Reads, checks and lists the spread lines. A line that fails ValidateSpdOrder is still listed, so
// the check's return value is not used here; SendSpdOrder later skips a line whose result text is
// not blank.
int COfflnOrdHelperFO::LoadSpdLines(platform::CrtFile* file, std::vector<SPD_OFFLN_DISPLAY>& rows) {
    std::string text;
    for (int index = 0; offline::ReadFileLine(file, text); ++index) {
        SPD_OFF_LINE_ORDER line;
        offline::ParseLine(text, line);
        KeepOnlyPlacedResults(line);
        if (!SpdContractsExist(line)) {
            m_SpdOrders.clear();
            rows.clear();
            return kOfflnUnknownContract;
        }
        // A line already handed over keeps its results unchecked: a check
        // would put its mark over them.
        if (!offline::HoldsPlacedResult(line.OrderNumber, line.ResultText)) ValidateSpdOrder(line);
        // The line is stored after its check, so that the list, the row and the file written back
        // by LoadSpdOrderFile agree on its result.
        m_SpdOrders.push_back(line);
        rows.push_back(RowOf(line, index));
    }
    return kOfflnOk;
}

// Writes the list and makes the file the one that StartBatch opens for results. Sending writes
// each outcome at position * 234 bytes, so the file must hold the orders in list order: the order
// at position 2 starts at byte 468. m_FileName changes only after a successful write.
int COfflnOrdHelperFO::SaveOrderFile(const std::string& path) {
    if (!offline::ReplaceFileWhole(path, Bytes(m_Orders), true, Writer())) return kOfflnCannotOpen;
    m_FileName = path;
    return kOfflnOk;
}

// Follows the same rule for spreads, whose lines take 265 bytes on disk: position 3 starts at byte
// 795.
int COfflnOrdHelperFO::SaveSpdOrderFile(const std::string& path) {
    if (!offline::ReplaceFileWhole(path, Bytes(m_SpdOrders), true, Writer())) return kOfflnCannotOpen;
    m_FileName = path;
    return kOfflnOk;
}
