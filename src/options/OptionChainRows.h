// The option chain grid's rows kept typed beside the grid: per strike the
// call's and the put's market values in host units, the grid asking for a
// cell's text when it paints it; and the rules by which a live value changes
// a cell (its colour pair, its highlight), written against a small sink so
// that the rules are tested without a window.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "ui/GridRows.h"

class CGridCtrl;

namespace ocgrid {

// The grid's data columns: the calls mirror the puts around the strike.
enum Column : int {
    kCallIv, kCallLtp, kCallChange, kCallTradedQty, kCallOi, kCallBidQty, kCallBid, kCallOffer, kCallOfferQty,
    kStrike,
    kPutBidQty, kPutBid, kPutOffer, kPutOfferQty, kPutOi, kPutTradedQty, kPutChange, kPutLtp, kPutIv,
    kColumnCount
};
// The divider's sides; 0 is no side.
enum Side : int { kNoSide = 0, kCallSide = 1, kPutSide = 2 };
// The grid's colour pairs.
enum Pair : int { kPairNeutral = 0, kPairDown = 1, kPairUp = 2, kPairSpare = 3 };
// The four row data slots.
enum Slot : int { kSlotCallToken = 0, kSlotCallExpiry, kSlotPutToken, kSlotPutExpiry, kSlotCount };

constexpr int kEmptyRows = 28;
constexpr double kPriceScale = 10000000.0;  // host units per rupee
constexpr int kIvDecimals = 2;

// What one value of a side is.
enum class Field { kIv, kLtp, kChange, kTradedQty, kOi, kBidQty, kBid, kOffer, kOfferQty, kStrike };
enum class Kind { kPrice, kInteger, kIv };
struct COLUMN_INFO {
    int side;
    Field field;
    Kind kind;
};
const COLUMN_INFO& ColumnInfo(int col);
// A side's column of a field (the strike column for the strike).
int ColumnOf(int side, Field field);

// Host units from a price in rupees, rounded to the unit.
int32_t ToHostUnits(double price);
// A host price in rupees with `decimals` decimals.
void PriceText(int32_t hostUnits, int decimals, std::string& out);

}  // namespace ocgrid

// One side of a chain row. Prices in host units; the volatility in percent,
// kept rounded to two decimals as shown.
struct OC_SIDE {
    enum State : uint8_t { kBlank, kShown, kAbsent };
    int32_t token = 0;
    int32_t expiry = 0;
    int32_t ltp = 0;
    int32_t change = 0;
    int32_t tradedQty = 0;
    int32_t oi = 0;
    int32_t bidQty = 0;
    int32_t bid = 0;
    int32_t offer = 0;
    int32_t offerQty = 0;
    double iv = 0;
    uint8_t state = kBlank;  // blank cells (an empty chain), values, or "-" (no contract)
};

// One strike's row.
struct OC_ROW {
    int32_t strike = 0;
    int16_t decimals = 4;    // the chain's price decimals when the row was filled
    uint8_t strikeShown = 0;
    OC_SIDE sides[2];
    OC_SIDE& Side(int side) { return sides[side == ocgrid::kPutSide ? 1 : 0]; }
    const OC_SIDE& Side(int side) const { return sides[side == ocgrid::kPutSide ? 1 : 0]; }
};

// The market values of one contract for a row, in host units (a fill or a
// reprice writes them); iv and oi negative when not available.
struct OC_SIDE_VALUES {
    int32_t ltp = 0;
    int32_t tradedQty = 0;
    int32_t bidQty = 0;
    int32_t bid = 0;
    int32_t offer = 0;
    int32_t offerQty = 0;
    double iv = -1;
    int32_t oi = -1;
};

class COptionChainRows : public ui::CGridRows<OC_ROW> {
public:
    COptionChainRows();

    // Every value 0 (shown as zeros), both sides without contract tokens.
    void ClearRow(int row, int decimals);
    // "-" in the side's cells, its tokens 0.
    void ClearSide(int row, int side);
    void SetStrike(int row, int32_t strike);
    // A side's contract: its token and expiry (looked up by FindRowByToken).
    void SetContract(int row, int side, int32_t token, int32_t expiry);
    // The values of a contract written whole (a fill): the volatility and
    // the open interest only when available.
    void SetValues(int row, int side, const OC_SIDE_VALUES& v);
    // The row and side of an option token of the chain; -1 when none.
    int FindRowByToken(int32_t token, int& side) const;
    // Rows gone (the chain reset) and the token index with them.
    void Reset();
    void GridRowsReset(int first) override;

    int32_t Value(int row, int col) const;

private:
    std::unordered_map<int32_t, int> m_tokenRow;  // token -> row * 4 + side
};

// Where the rules' effects land: the grid, or a recording fake in tests.
class IOcCellSink {
public:
    virtual ~IOcCellSink() = default;
    virtual int RowCount() const = 0;
    virtual void SetPair(int row, int col, int pair) = 0;
    // The cell's value changed: repaint it, highlighted or not.
    virtual void Changed(int row, int col, bool highlight) = 0;
};

// The chain's grid as the rules' sink.
class COcGridSink : public IOcCellSink {
public:
    explicit COcGridSink(CGridCtrl& grid) : m_Grid(grid) {}
    int RowCount() const override;
    void SetPair(int row, int col, int pair) override;
    void Changed(int row, int col, bool highlight) override;

private:
    CGridCtrl& m_Grid;
};

// The cell rules of live values. A pair is set with the change it shows: a
// value that arrives unchanged leaves an earlier highlight of the same timer
// period as it is.
class COcCellRules {
public:
    COcCellRules(COptionChainRows& rows, IOcCellSink& sink) : m_Rows(rows), m_Sink(sink) {}

    // A depth level: false when the price did not change (or was 0 with a
    // quantity), so that the caller updates the quantity alone.
    bool UpdatePriceQty(int row, int priceCol, int qtyCol, int32_t price, int32_t qty, bool risingIsUp);
    void UpdateLong(int row, int col, int32_t value);
    void UpdateTradedQty(int row, int col, int32_t value);
    // The last price and, when not 0, its change into the side's change column.
    void UpdateLtp(int row, int col, int32_t price, int side, int32_t change);
    void UpdateIv(int row, int col, double volatility);
    // A reprice's write of a value: unhighlighted, colour pair left.
    void Overwrite(int row, int col, int32_t value);

private:
    bool Valid(int row, int col) const;
    int32_t& Field(int row, int col);
    void Write(int row, int col, int pair, bool highlight);

    COptionChainRows& m_Rows;
    IOcCellSink& m_Sink;
};
