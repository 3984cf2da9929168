// Live updates of the market watch rows: the decoder's posted results and
// packet copies applied by code, the rule by which a changed value is
// written, coloured and highlighted, the row status, and the timers.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/HostMessage.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/SharedResults.h"
#include "runtime/CUtility.h"
#include "runtime/CMsgPoolMgr.h"
#include "platform/window/MessageBox.h"

namespace {

// Brings broadcast packets and quote replies into the rows of the grid. OnBroadcastResults locks
// the pooled packet, limits its length, picks an updater by transaction code and finally releases
// the record and the packet. The updaters find rows by token and row type, call PrepareRow before
// writing a quote, and take yields, percentages and status from the decoder's results where a
// packet has them. Broadcast values mostly pass through writers that compare with the shown value
// before colouring a cell, while the Put methods store without comparing. OnTimer ages the
// highlights this leaves.
constexpr double kHostUnits = 10000000.0;
// The first record follows a two-byte count at offset 40. The 7130 packet differs: its count is at
// 12 and its records start at 40.
constexpr size_t kRecords = 42;

// Fields the decoder has already turned into PC order.
using mwbcast::Get16;
using mwbcast::Get32;

// The packet's record count, held to the records that arrived.
int Records(const uint8_t* packet, size_t length, size_t recordSize) {
    // The length is unsigned, so a packet shorter than this would wrap round in the subtraction
    // below and seem to hold a huge number of records.
    if (length < kRecords) return 0;
    const int counted = Get16(packet + 40);
    // A packet of 470 bytes with records of 214 has room for (470 - 42) / 214 = 2, so a stated
    // count of 5 is cut to 2. A partial record at the end is dropped.
    const int arrived = static_cast<int>((length - kRecords) / recordSize);
    return counted < 0 ? 0 : std::min(counted, arrived);
}

// A price change in host units; a difference beyond 32 bits (a lying
// packet) is held at the range's ends.
int32_t Change(int32_t last, int32_t close) {
    // Widening comes before the subtraction because the 32-bit difference could overflow:
    // 2000000000 less -2000000000 is 4000000000, held at 2147483647.
    const int64_t d = int64_t{last} - close;
    return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

// The row type a broadcast market type stands for (0: none).
int MappedType(int marketType) {
    // Market types 1 and 2 share row type 1, so callers keep the raw market type to tell them
    // apart when deciding whether to write the quote.
    switch (marketType) {
        case 1:
        case 2: return 1;
        case 5: return 2;
        case 6: return 3;
        case 7: return 4;
        default: return 0;
    }
}

}  // namespace

// Gives the index of the first result matching both token and row type, or -1 when there is none
// or no list. One token can have results for several types, so the token alone is not enough.
int CMarketWatch::FindResult(int32_t token, int type, const std::vector<CMWThrdHndResult>* results) {
    if (!results) return -1;
    for (size_t i = 0; i < results->size(); ++i)
        if ((*results)[i].token == token && (*results)[i].market_type == type) return static_cast<int>(i);
    return -1;
}

// ---- Writing one value ------------------------------------------------------------------------

// Values are compared with what their cells show and kept in the rows; the
// grid makes the text when it shows the cell.
int CMarketWatch::WritePrice(int row, int col, int32_t value, int sellRule, int palette) {
    // The result is the palette used, or -1 when nothing was written. Callers rely on the negative
    // value to skip yields and spreads, and WriteQuoteSide passes the palette on to the volume.
    bool shown = false;
    const int32_t old = m_rows.Compared(*m_pGrid, row, col, true, shown);
    // An equal value is still written when the cell does not show it yet, so a first 0 reaches an
    // empty cell.
    if (value == old && shown) return -1;
    if (palette < 0) {
        // Palette 1 marks a fall under rule 0 but a rise under rule 1. Rule 2 is rule 1 except
        // around zero: going from 100 to 0 gives 1 and from 0 to 100 gives 0, where rule 1 would
        // give the opposite.
        if (sellRule == 1) palette = value > old ? 1 : 0;
        else if (sellRule == 2) palette = value == 0 && old != 0 ? 1 : old == 0 && value != 0 ? 0 : value > old ? 1 : 0;
        else palette = value < old ? 1 : 0;
    }
    m_pGrid->SetCellColours(row, col, palette);
    // Item 3 of a row's data holds its decimals, item 0 its token and item 2 its asset; item 1
    // packs the status bits.
    if (m_pGrid->IsValidRow(row) && m_pGrid->IsValidColumn(col)) m_rows.SetPrice(row, col, value, GetRowData(row, 3));
    m_pGrid->CellChanged(row, col, IsHighlightColumn(col));
    return palette;
}

// Compares like WritePrice, but a given palette of 0 or more replaces the rise or fall colour. The
// result tells whether the cell was written.
bool CMarketWatch::WriteInteger(int row, int col, int32_t value, int palette) {
    bool shown = false;
    const int32_t old = m_rows.Compared(*m_pGrid, row, col, false, shown);
    if (value == old && shown) return false;
    m_pGrid->SetCellColours(row, col, palette >= 0 ? palette : value < old ? 1 : 0);
    WriteCount(row, col, value, IsHighlightColumn(col));
    return true;
}

// Stores without comparing or colouring, so a caller that wants a colour sets it first.
void CMarketWatch::WriteCount(int row, int col, int32_t value, int mark) {
    if (m_pGrid->IsValidRow(row) && m_pGrid->IsValidColumn(col)) m_rows.SetInteger(row, col, value);
    m_pGrid->CellChanged(row, col, mark);
}

namespace {
// SetCellDouble's decimals: -1 takes the row's own, below 1 shown as two.
int RowDecimals(int decimals, int32_t rowDecimals) {
    // Only -1 asks for the row's decimals: with 4 in the row it gives 4, with 0 in the row it
    // stays -1. An explicit 0 is kept as 0.
    if (decimals != -1) return decimals;
    return rowDecimals < 1 ? -1 : rowDecimals;
}
}  // namespace

// The value is in host units, as it came in the packet. The cell is checked first because the
// row's data is read to find the decimals.
void CMarketWatch::PutPrice(int row, int col, int32_t value, int decimals, int mark) {
    if (!m_pGrid->IsValidRow(row) || !m_pGrid->IsValidColumn(col)) return;
    m_rows.SetPrice(row, col, value, RowDecimals(decimals, GetRowData(row, 3)));
    m_pGrid->CellChanged(row, col, mark);
}

// Takes a value already in display units, unlike PutPrice; that is why the quote reply divides its
// change by kHostUnits before calling this.
void CMarketWatch::PutNumber(int row, int col, double value, int decimals, int mark) {
    if (!m_pGrid->IsValidRow(row) || !m_pGrid->IsValidColumn(col)) return;
    m_rows.SetNumber(row, col, value, RowDecimals(decimals, GetRowData(row, 3)));
    m_pGrid->CellChanged(row, col, mark);
}

void CMarketWatch::PutKeyText(int row, int col, std::string_view text) {
    if (!m_pGrid->IsValidRow(row) || !m_pGrid->IsValidColumn(col)) return;
    m_rows.SetKeyText(row, col, text);
    m_pGrid->CellChanged(row, col, 0);
}

void CMarketWatch::PutCellText(int row, int col, std::string_view text, int mark) {
    if (!m_pGrid->IsValidRow(row) || !m_pGrid->IsValidColumn(col)) return;
    m_rows.SetText(row, col, text);
    m_pGrid->CellChanged(row, col, mark);
}

void CMarketWatch::PutDate(int row, int col, int32_t time) {
    if (!m_pGrid->IsValidRow(row) || !m_pGrid->IsValidColumn(col)) return;
    m_rows.SetDate(row, col, time);
    m_pGrid->CellChanged(row, col, 0);
}

// Asks for the text the cell would show, whatever kind of value is held. The updaters use it on
// the option type column: an empty text there means the row is not an option.
bool CMarketWatch::CellShowsText(int row, int col) const {
    std::string scratch;
    return !m_rows.Text(*m_pGrid, row, col, scratch).empty();
}

bool CMarketWatch::CellTextIs(int row, int col, std::string_view text) const {
    std::string scratch;
    return m_rows.Text(*m_pGrid, row, col, scratch) == text;
}

// Returns true only when the price was written, which callers take as the sign to recompute that
// side's yield. A changed quantity alone gives false.
bool CMarketWatch::WriteQuoteSide(int row, int priceCol, int volumeCol, int32_t price, int32_t quantity, int sellRule) {
    const int palette = WritePrice(row, priceCol, price, sellRule);
    if (palette < 0) {
        // With the price unchanged, the quantity is compared and coloured by its own rise or fall.
        // Otherwise it takes the price's colour: a bid going from 100 to 101 while its quantity
        // drops from 50 to 20 shows both as a rise.
        WriteInteger(row, volumeCol, quantity);
        return false;
    }
    // The volume follows its price's colour, changed or not.
    m_pGrid->SetCellColours(row, volumeCol, palette);
    WriteCount(row, volumeCol, quantity, IsHighlightColumn(volumeCol));
    return true;
}

// The yield and the spread depend on the last price, so both are left alone when that price is
// unchanged.
void CMarketWatch::WriteLastPrice(int row, int32_t last, double givenYield) {
    using namespace mwcol;
    if (WritePrice(row, kLtp, last, 0) < 0) return;
    SetYieldCell(row, kLtpYield, givenYield);
    // A future without an asset has no spread to show.
    if (!CellShowsText(row, kOptionType) && GetRowData(row, 2) != 0)
        SetSpreadToAsset(row, last / kHostUnits, GetAssetPrice(GetRowData(row, 2)), 1, GetRowData(row, 3));
}

// The change is compared as its two decimals show it; a rise or an equal
// value is coloured as a rise.
void CMarketWatch::WritePercent(int row, double value) {
    // Comparing at two decimals stops needless repaints: 1.231 after 1.234 still shows 1.23 and
    // returns early.
    const double shownValue = CWatchRows::ShownNumber(value, 2);
    const WATCH_VALUE* held = m_rows.Held(row, mwcol::kPercent);
    if (held && held->kind == WATCH_VALUE::kNumber && held->decimals == 2) {
        // Equal texts: equal numbers of one sign ("-0.00" is not "0.00").
        if (held->shownNumber == shownValue && std::signbit(held->shownNumber) == std::signbit(shownValue)) return;
    } else {
        // A cell holding something other than a two-decimal number can be compared only by its
        // text.
        std::string text;
        CGridCtrl::DoubleText(value, 2, text);
        if (CellTextIs(row, mwcol::kPercent, text)) return;
    }
    bool shown = false;
    // The old number must be read before PutNumber replaces it. The value then stored is the
    // unrounded one, with two decimals for display.
    const double old = m_rows.ComparedNumber(*m_pGrid, row, mwcol::kPercent, shown);
    m_pGrid->SetCellColours(row, mwcol::kPercent, shownValue < old ? 1 : 0);
    PutNumber(row, mwcol::kPercent, value, 2, 0);
}

// Every updater that writes a quote calls this first, since a status message lies across the cells
// it is about to fill. The descriptor is hidden only if it covers this row's displayed position.
void CMarketWatch::PrepareRow(int row) {
    ClearRowMessage(row);
    if (IsUnderDescriptor(m_pGrid->GetRowPosition(row))) HideSecurityDescriptor();
}

// The bit 0x80 wins over 0x40, and with neither set the mark is a blank. The update cell is
// blanked too, which removes the "?" left by a local quote reply.
void CMarketWatch::WriteIndicator(int row, const uint8_t* indicator) {
    const char* mark = (indicator[0] & 0x80) ? "+" : (indicator[0] & 0x40) ? "-" : " ";
    if (!CellTextIs(row, mwcol::kLtpIndicator, mark)) PutCellText(row, mwcol::kLtpIndicator, mark, 0);
    if (!CellTextIs(row, mwcol::kUpdate, " ")) PutCellText(row, mwcol::kUpdate, " ", 0);
}

// ---- Status ------------------------------------------------------------------------------------

void CMarketWatch::SetRowStatusBits(int row, int status, int expelled) {
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return;
    const int32_t slot = m_pGrid->GetRowData(row, 1);
    // Clears bits 4 to 11 and keeps the rest. A slot of 0x001 with status 3 and expelled 1 becomes
    // 0x131.
    m_pGrid->SetRowData(row, (slot & ~0xFF0) | ((status & 0x0F) << 4) | ((expelled & 0x0F) << 8), 1);
}

// Stores the status alone; the expelled argument just chooses the message. A caller that must keep
// the expelled flag also calls SetRowStatusBits, as Apply7201Status does. Suspended takes
// precedence over expelled.
void CMarketWatch::SetRowStatus(int row, int status, int expelled) {
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return;
    const char* message = nullptr;
    if (status == marketstatus::kSuspended) message = "SUSPENDED";
    else if (GetRowStatus(row) == 3) ClearRowMessage(row);
    // The old status has to be tested above before this line overwrites it, or a row leaving
    // status 3 would keep its message.
    const int32_t slot = m_pGrid->GetRowData(row, 1);
    m_pGrid->SetRowData(row, (slot & ~0xF0) | ((status & 0x0F) << 4), 1);
    if (!message && expelled && status != marketstatus::kSuspended) message = "EXPELLED";
    if (!message) return;
    // The message is one text spread over nine columns, starting in the buy volume cell. A later
    // write to that cell therefore replaces it.
    m_pGrid->SetRowSpan(row, 9);
    PutCellText(row, mwcol::kBuyVolume, message, 0);
    m_pGrid->GetRowRect(row, TRUE);
}

// ---- Dispatch --------------------------------------------------------------------------------------

LRESULT CMarketWatch::OnHostData(WPARAM wParam, LPARAM lParam) {
    return OnBroadcastResults(reinterpret_cast<MW_RESULT_MSG*>(wParam), lParam);
}

// The record and the node belong to this method once it is called, and both are released at its
// end. A new early return would have to release them as well.
LRESULT CMarketWatch::OnBroadcastResults(MW_RESULT_MSG* record, LPARAM node) {
    uint8_t* packet = nullptr;
    size_t length = 0;
    if (node && CUtility::LockMessage(node, reinterpret_cast<void**>(&packet), 1) && packet) {
        // The copy's own length field, held to the pooled buffer's size.
        const int16_t stated = Get16(packet + 38);
        // A stated length of 1200 is held to 1024, and zero or a negative one gives 0, which fails
        // the test below.
        length = stated > 0 ? std::min<size_t>(static_cast<size_t>(stated), 1024) : 0;
    }
    // Forty bytes cover the header fields read here; each updater checks the greater length its
    // own layout needs.
    if (packet && length >= 40 && m_pGrid && record) {
        const int16_t code = Get16(packet + 10);
        const int segment = record->segment;
        const std::vector<CMWThrdHndResult>* results = record->results;
        // Painting is held back from here until the end of the packet, so a burst of depth changes
        // is drawn together.
        if (code == TC_BCAST_MBP) m_pGrid->SetDeferredPaint(TRUE, 200);
        // The updaters write cells, not the grid's size.
        m_pGrid->BeginCellWrites();
        switch (code) {
            case TC_BCAST_OPEN_INTEREST: UpdtRowsOn7130(packet, length); break;
            case TC_BCAST_MARKET_PICTURE:
                // Segment 0 goes to the capital market updaters and segment 1 to the derivatives
                // ones; their packets differ in token width and record size.
                if (segment == 0) UpdtRowsOn7200CM(packet, length, results);
                if (segment == 1) UpdtRowsOn7200FO(packet, length, results);
                break;
            case TC_BCAST_MARKET_STATS:
                if (segment == 0) UpdtRowsOn7201CM(packet, length, results);
                if (segment == 1) UpdtRowsOn7201FO(packet, length, results);
                break;
            case TC_BCAST_TICKER_OI: if (segment == 1) UpdtRowsOn7202FO(packet, length); break;
            case TC_BCAST_MBP:
                if (segment == 1) {
                    UpdtRowsOn7208FO(packet, length, results);
                    // A flushed message's further packets, in their order (their rows are in `results`).
                    mwshared::ForEachFurther(record, [&](const uint8_t* further, size_t size) {
                        if (Get16(further + 10) == 7208) UpdtRowsOn7208FO(further, size, results);
                    });
                    // The pair rows, once a packet, with or without row results.
                    if (record->spreads)
                        for (int r : m_pGrid->GetRowOrder())
                            if (const int t = GetRowType(r); (t == kMwSpread || t == kMwCross) && GetRowData(r, 0))
                                UpdtSpreadRowsOn7208(record->spreads, r);
                }
                break;
            case TC_QUOTE_REPLY: if (segment == 1) UpdtRowsOn1131FO(packet, length, 0); break;
            case TC_BCAST_SPREAD_MBP: UpdtSpreadRowsOn7211(packet, length, record->spreads); break;
            default: break;
        }
        // Must run for every BeginCellWrites, so the cases leave the switch by break and do not
        // return.
        m_pGrid->EndCellWrites();
        if (code == TC_BCAST_MBP) {
            // A view on a hidden tab paints its queue at the next timer tick.
            if (IsWindowVisible()) m_pGrid->SetDeferredPaint(FALSE, 200);
        }
    }
    // Stands outside the test above, so a packet that is too short or could not be locked is
    // released too.
    ReleaseResultMessage(record, node);
    return 1;
}

// ---- The updaters ---------------------------------------------------------------------------------------

void CMarketWatch::UpdtRowsOn7130(const uint8_t* packet, size_t length) {
    if (length < kRecords) return;
    int n = Get16(packet + 12);
    // The count is held to whole 8-byte records after offset 40: a length of 64 allows 3. The
    // length test above keeps the subtraction from wrapping.
    n = std::max(0, std::min(n, static_cast<int>((length - 40) / 8)));
    for (int i = 0; i < n; ++i) {
        const uint8_t* rec = packet + 40 + static_cast<size_t>(i) * 8;
        const int32_t asset = Get32(rec);
        // Asset numbers outside 1 to 1000 are skipped before the walk over all rows.
        if (asset < 1 || asset > 1000) continue;
        for (int r : m_pGrid->GetRowOrder())
            if (m_pGrid->GetRowData(r, 0) != 0 && m_pGrid->GetRowData(r, 2) == asset)
                WriteInteger(r, mwcol::kUnderlyingOi, Get32(rec + 4));
    }
}

// Writes one depth record into one row. The percentage, yield and greeks come from the decoder's
// result, while prices, quantities and the change come from the record itself.
void CMarketWatch::ApplyMbpRecord(int row, const uint8_t* rec, int32_t marketType, const CMWThrdHndResult& result) {
    using namespace mwcol;
    PrepareRow(row);
    const int32_t last = Get32(rec + 12), close = Get32(rec + 198);
    // Market type 2 reaches the same rows as type 1, so writing its quote would replace theirs. It
    // still updates the indicator, the traded quantity, and the high and low.
    if (marketType != 2) {
        if (WriteQuoteSide(row, kBuyPrice, kBuyVolume, Get32(rec + 60), Get32(rec + 56), 0))
            SetYieldCell(row, kBuyYield, 0);
        if (WriteQuoteSide(row, kSellPrice, kSellVolume, Get32(rec + 120), Get32(rec + 116), 1))
            SetYieldCell(row, kSellYield, 0);
        WriteLastPrice(row, last, result.yield);
    }
    WriteIndicator(row, rec + 196);
    WriteInteger(row, kTraded, Get32(rec + 8));
    WritePrice(row, kHigh, Get32(rec + 206), 0);
    WritePrice(row, kLow, Get32(rec + 210), 0);
    // Without a last price or a close there is no change to show, and both cells keep their
    // earlier values.
    if (last != 0 && close != 0) {
        WritePercent(row, result.percentage_change);
        WritePrice(row, kChange, Change(last, close), 0);
    }
    if (GetRowData(row, 0) > 1000) UpdateGreeks(row, result, true);
}

// A record is used only if its market type maps to a row type and the decoder left a result for
// it. That skip also covers the rows having this contract as their asset.
void CMarketWatch::UpdtRowsOn7208FO(const uint8_t* packet, size_t length,
                                    const std::vector<CMWThrdHndResult>* results) {
    // Every record of the packet is applied.
    const int n = Records(packet, length, 214);
    for (int i = 0; i < n && results; ++i) {
        const uint8_t* rec = packet + kRecords + static_cast<size_t>(i) * 214;
        const int32_t token = Get32(rec);
        const int16_t marketType = Get16(rec + 4);
        const int type = MappedType(marketType);
        if (!type) continue;
        const int found = FindResult(token, type, results);
        if (found < 0) continue;
        for (int r : RowsOfToken(token))
            if (GetRowType(r) == type) ApplyMbpRecord(r, rec, marketType, (*results)[static_cast<size_t>(found)]);
        // Options on this contract: the money indicator against its last price.
        for (int r : RowsOfAsset(token))
            if (GetRowType(r) == type) {
                PrepareRow(r);
                SetMoneyIndicator(r, Get32(rec + 12));
            }
    }
}

// One 7200 on a matched row: the quote (not for market type 2), the
// indicators and the day's statistics. The derivatives segment recomputes all
// three yields, the capital market the sell and last-price yields.
void CMarketWatch::Apply7200(int row, const uint8_t* packet, int16_t marketType, bool derivatives) {
    using namespace mwcol;
    PrepareRow(row);
    // One packet describes one contract here, so offsets count from the packet's start and not
    // from a record.
    const int32_t last = Get32(packet + 52), close = Get32(packet + 394);
    if (marketType != 2) {
        if (WriteQuoteSide(row, kBuyPrice, kBuyVolume, Get32(packet + 280), Get32(packet + 276), 0) && derivatives)
            SetYieldCell(row, kBuyYield, 0);
        if (WriteQuoteSide(row, kSellPrice, kSellVolume, Get32(packet + 330), Get32(packet + 326), 2))
            SetYieldCell(row, kSellYield, 0);
        // No decoder result is passed in for this packet, so the given yield is 0.
        WriteLastPrice(row, last, 0);
    }
    WriteIndicator(row, packet + 392);
    WriteInteger(row, kTraded, Get32(packet + 48));
    WritePrice(row, kHigh, Get32(packet + 402), 0);
    WritePrice(row, kLow, Get32(packet + 406), 0);
    if (last != 0 && close != 0) {
        // Converting to double before subtracting avoids a 32-bit overflow. A last of 1050000000
        // against a close of 1000000000 gives 5.0.
        WritePercent(row, (double(last) - close) * 100.0 / close);
        WritePrice(row, kChange, Change(last, close), 0);
    }
}

// Compares the row type with the packet's market type directly, whereas the capital market version
// maps it first.
void CMarketWatch::UpdtRowsOn7200FO(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>*) {
    // The last field read is four bytes at offset 406, which makes 410 the least length.
    if (length < 410) return;
    const int32_t token = Get32(packet + 40);
    const int16_t marketType = Get16(packet + 44);
    for (int r : RowsOfToken(token))
        if (GetRowType(r) == marketType) Apply7200(r, packet, marketType, true);
}

void CMarketWatch::UpdtRowsOn7200CM(const uint8_t* packet, size_t length,
                                    const std::vector<CMWThrdHndResult>* results) {
    if (length < 410) return;
    // The token takes two bytes in this segment and four in the derivatives packet, although both
    // start at offset 40.
    const int32_t token = Get16(packet + 40);
    const int16_t marketType = Get16(packet + 44);
    const int type = MappedType(marketType);
    if (!type) return;
    for (int r : RowsOfToken(token))
        if (GetRowType(r) == type) Apply7200(r, packet, marketType, false);
    // Rows on this contract as their asset are only made ready.
    if (FindResult(token, type, results) < 0) return;
    // Rows of the contract itself are excluded because the loop above has already prepared and
    // filled them.
    for (int r : RowsOfAsset(token))
        if (GetRowType(r) == type && GetRowData(r, 0) != token) PrepareRow(r);
}

// ---- 7201: the quote blocks of each book type --------------------------------------------------

// The status and expelled flag of a 7201 result on the row; a row that shows
// its status message keeps it across the quote written after.
bool CMarketWatch::Apply7201Status(int row, const CMWThrdHndResult& result) {
    // Both values are cut to the four bits the row can store; otherwise a larger one would differ
    // from the stored one at each packet.
    const int status = result.contract_status & 0x0F, expelled = result.dated_window & 0x0F;
    // Read before the status is changed below, so that the end of a suspension or expulsion can be
    // noticed.
    const bool had = GetRowStatus(row) == 3 || GetRowExpelled(row) != 0;
    const bool has = status == marketstatus::kSuspended || expelled != 0;
    if (status != GetRowStatus(row) || expelled != GetRowExpelled(row)) {
        // The first call shows or clears the message and stores the status; the second adds the
        // expelled bits, which the first leaves out.
        SetRowStatus(row, status, expelled);
        SetRowStatusBits(row, status, expelled);
    }
    // The message stood in the buy volume's cell: the quote writes it afresh.
    if (had && !has) PutCellText(row, mwcol::kBuyVolume, "", 0);
    // True tells the caller to show the message again after the quote, whose buy volume goes into
    // the same cell.
    return has;
}

// The block starts with the indicator, then holds buy quantity at 2, buy price at 6, sell quantity
// at 10, sell price at 14 and last price at 18. The capital market call writes no yields.
void CMarketWatch::Apply7201Quote(int row, const uint8_t* block, bool derivatives, double givenYield) {
    using namespace mwcol;
    if (WriteQuoteSide(row, kBuyPrice, kBuyVolume, Get32(block + 6), Get32(block + 2), 0) && derivatives)
        SetYieldCell(row, kBuyYield, 0);
    if (WriteQuoteSide(row, kSellPrice, kSellVolume, Get32(block + 14), Get32(block + 10), 2) && derivatives)
        SetYieldCell(row, kSellYield, 0);
    if (derivatives) {
        WriteLastPrice(row, Get32(block + 18), givenYield);
    } else if (WritePrice(row, kLtp, Get32(block + 18), 0) >= 0 && !CellShowsText(row, kOptionType) &&
               GetRowData(row, 2) != 0) {
        // Host units are ten-millionths, so a raw 1234500000 is passed on as 123.45.
        SetSpreadToAsset(row, Get32(block + 18) / kHostUnits, GetAssetPrice(GetRowData(row, 2)), 1, GetRowData(row, 3));
    }
    WriteIndicator(row, block);
}

// Each 86-byte record has a four-byte token, the quote block, and the open interest in its last
// four bytes. Only contract rows are updated.
void CMarketWatch::UpdtRowsOn7201FO(const uint8_t* packet, size_t length,
                                    const std::vector<CMWThrdHndResult>* results) {
    const int n = Records(packet, length, 86);
    for (int i = 0; i < n; ++i) {
        const uint8_t* rec = packet + kRecords + static_cast<size_t>(i) * 86;
        const int32_t token = Get32(rec);
        if (token == 0) continue;
        const int found = FindResult(token, kMwContract, results);
        if (found < 0) continue;
        const CMWThrdHndResult& result = (*results)[static_cast<size_t>(found)];
        for (int r : RowsOfToken(token)) {
            if (GetRowType(r) != kMwContract) continue;
            PrepareRow(r);
            // The order matters: status first, then the quote, then the message once more, because
            // the quote fills the cell where the message stands.
            const bool message = Apply7201Status(r, result);
            Apply7201Quote(r, rec + 4, true, result.yield);
            WriteInteger(r, mwcol::kContractOi, Get32(rec + 82));
            UpdateGreeks(r, result, true);
            // Passing the row's own status back changes no bits and only restores the message.
            if (message) SetRowStatus(r, GetRowStatus(r), GetRowExpelled(r));
        }
    }
}

// A record of 80 bytes is a two-byte token followed by three blocks of 26, one for each row type
// from 1 to 3.
void CMarketWatch::UpdtRowsOn7201CM(const uint8_t* packet, size_t length,
                                    const std::vector<CMWThrdHndResult>* results) {
    const int n = Records(packet, length, 80);
    for (int i = 0; i < n; ++i) {
        const uint8_t* rec = packet + kRecords + static_cast<size_t>(i) * 80;
        const int32_t token = Get16(rec);
        if (token == 0) continue;
        for (int r : RowsOfToken(token)) {
            const int type = GetRowType(r);
            if (type < 1 || type > 3) continue;
            // The lookup is made for each row because one token may be watched under several row
            // types, each with its own result.
            const int found = FindResult(token, type, results);
            if (found < 0) continue;
            PrepareRow(r);
            const bool message = Apply7201Status(r, (*results)[static_cast<size_t>(found)]);
            // Row type 2 reads its block at 2 + 1 * 26 = 28 bytes into the record.
            Apply7201Quote(r, rec + 2 + static_cast<size_t>(type - 1) * 26, false, 0);
            if (message) SetRowStatus(r, GetRowStatus(r), GetRowExpelled(r));
        }
    }
}

// Touches just the open interest cell and does not call PrepareRow, so a status message on the row
// stays.
void CMarketWatch::UpdtRowsOn7202FO(const uint8_t* packet, size_t length) {
    const int n = Records(packet, length, 26);
    for (int i = 0; i < n; ++i) {
        const uint8_t* rec = packet + kRecords + static_cast<size_t>(i) * 26;
        const int32_t token = Get32(rec);
        const int16_t marketType = Get16(rec + 4);
        for (int r : RowsOfToken(token))
            if (GetRowType(r) == marketType) WriteInteger(r, mwcol::kContractOi, Get32(rec + 14));
    }
}

// Fills the matching rows from a quote reply. Unlike the broadcast writers it stores nearly
// everything without comparing, then adds the day's figures from the local database and saves each
// row.
int CMarketWatch::UpdtRowsOn1131FO(uint8_t* packet, size_t length, int local) {
    using namespace mwcol;
    if (length < 78) return 0;
    const HostMessage msg{packet, length};
    // The reply's body is still in host byte order, hence the Be reads; the broadcast packets have
    // been turned round by the decoder.
    const int32_t token = msg.Be32(40);
    const int16_t marketType = msg.Be16(44);
    const int16_t status = msg.Be16(46);
    const int32_t buyQty = msg.Be32(50), buy = msg.Be32(54), sellQty = msg.Be32(58);
    const int32_t sell = msg.Be32(62), last = msg.Be32(66), oi = msg.Be32(74);
    const int16_t error = Get16(packet + 12);
    CKorvexDB* db = Db();
    // The loop runs over its own copy of the row list, so nothing called inside can disturb it.
    for (int r : std::vector<int>(RowsOfToken(token))) {
        if (GetRowType(r) != marketType) continue;
        // An error reply leaves the cells as they were. It returns 0 only if a matching row
        // exists; otherwise the method ends with 1.
        if (error != 0) return 0;
        PrepareRow(r);
        const int dec = GetRowData(r, 3);
        WriteCount(r, kBuyVolume, buyQty, 0);
        WriteCount(r, kSellVolume, sellQty, 0);
        PutPrice(r, kBuyPrice, buy, dec);
        PutPrice(r, kSellPrice, sell, dec);
        PutPrice(r, kLtp, last, dec);
        SetYieldCell(r, kBuyYield, 0);
        SetYieldCell(r, kSellYield, 0);
        SetYieldCell(r, kLtpYield, 0);
        if (!CellShowsText(r, kOptionType) && GetRowData(r, 2) != 0)
            SetSpreadToAsset(r, last / kHostUnits, GetAssetPrice(GetRowData(r, 2)), 0, dec);
        const char* mark = (packet[48] & 0x80) ? "+" : (packet[48] & 0x40) ? "-" : " ";
        PutCellText(r, kLtpIndicator, mark, 0);
        // The "?" marks a price from a local reply and stays until a broadcast reaches
        // WriteIndicator.
        PutCellText(r, kUpdate, local ? "?" : " ", 0);
        // A contract that cannot be read counts as not expelled.
        int expelled = 0;
        ldb_security_info contract{};
        if (db && db->GetSecurityInfoByToken(token, &contract) == 0) {
            int32_t today = 0;
            if (CAppSession* s = Session()) s->GetUtility().GetTodayExchTime(today);
            const int32_t from = contract.master_long_36_43[1], until = contract.master_long_36_43[2];
            // The start day counts as expelled and the end day does not: from 100 until 200, day
            // 150 is expelled and day 200 is not. An end of 0 means no end, a start of 0 means
            // never.
            expelled = from != 0 && from <= today && (until == 0 || until > today);
        }
        // Comes after the buy volume is written, because a message goes into that same cell. No
        // later write in the loop touches it.
        SetRowStatus(r, status, expelled);
        ldb_market_info m{};
        // Turns the row type back into the book number: 1, 2 and 3 become 1, 5 and 6, the reverse
        // of MappedType.
        const int book = marketType == 1 ? 1 : marketType == 2 ? 5 : 6;
        if (!db || db->GetMarketInfoByToken(token, book, &m) != 0) {
            PutNumber(r, kPercent, 0.0, 2);
        } else {
            WriteCount(r, kTraded, m.volume_traded, 0);
            PutPrice(r, kHigh, m.high_price, dec);
            PutPrice(r, kLow, m.low_price, dec);
            // The close is the divisor, so without a positive one the percentage and the change
            // are left alone.
            if (m.close_price > 0) {
                // A last price below 1 counts as 0: against a close of 500000000 the percentage is
                // -100 and the change -50.
                const int32_t lp = last < 1 ? 0 : last;
                PutNumber(r, kPercent, (double(lp) - m.close_price) * 100.0 / m.close_price, 2);
                PutNumber(r, kChange, (double(lp) - m.close_price) / kHostUnits, dec);
            }
            if (token > 1000) WriteCount(r, kContractOi, oi, 0);
            PutCellText(r, kMoney, "", 0);
        }
        // A plain store of the row: a quote never deletes the watch.
        const int pos = m_pGrid->GetRowPosition(r);
        // The store takes displayed positions, not row numbers, and the same position at both ends
        // saves just this row.
        StoreRows(pos, pos, m_nWatch, 0, 1, 0, 0, Market());
    }
    return 1;
}

// ---- Timers -----------------------------------------------------------------------------------------

void CMarketWatch::OnTimer(UINT_PTR id) {
    if (!m_pGrid) return;
    if (id == kRandomTimer) {
        // Ages the highlights and paints what a hidden tab kept queued.
        m_pGrid->SetDeferredPaint(TRUE, 200);
        m_pGrid->TickHighlights();
        m_pGrid->SetDeferredPaint(FALSE, 200);
        // Runs after the tick so that the selected row's counts are set back to the full value and
        // its highlight does not fade while it stays selected.
        const int selected = m_pGrid->GetSelectedRow();
        if (selected >= 0 && selected < m_pGrid->GetRowCount())
            for (int c = mwcol::kInstrument; c <= mwcol::kCaLevel; ++c)
                m_pGrid->SetCellHighlightCount(selected, c, static_cast<uint8_t>(m_pGrid->GetHighlightValue()));
    } else if (id == kRefreshTimer) {
        // This timer fires once: it allows quotes again and then stops itself.
        m_nQuoteAllowed = 1;
        if (!KillTimer(kRefreshTimer)) AfxMessageBox("Couldn't Kill  MW refresh timer!", MB_OK);
    }
}
