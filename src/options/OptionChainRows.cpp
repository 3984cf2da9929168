// The chain grid's typed rows, their texts, and the live cell rules.
#include "options/OptionChainRows.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "ui/CGridCtrl.h"

namespace ocgrid {
namespace {

// Indexed by column number, so the entries must stand in the order of the Column enum; a column
// added to one needs the same place in the other.
constexpr COLUMN_INFO kColumns[kColumnCount] = {
    {kCallSide, Field::kIv, Kind::kIv},          {kCallSide, Field::kLtp, Kind::kPrice},
    {kCallSide, Field::kChange, Kind::kPrice},   {kCallSide, Field::kTradedQty, Kind::kInteger},
    {kCallSide, Field::kOi, Kind::kInteger},     {kCallSide, Field::kBidQty, Kind::kInteger},
    {kCallSide, Field::kBid, Kind::kPrice},      {kCallSide, Field::kOffer, Kind::kPrice},
    {kCallSide, Field::kOfferQty, Kind::kInteger}, {kNoSide, Field::kStrike, Kind::kPrice},
    {kPutSide, Field::kBidQty, Kind::kInteger},  {kPutSide, Field::kBid, Kind::kPrice},
    {kPutSide, Field::kOffer, Kind::kPrice},     {kPutSide, Field::kOfferQty, Kind::kInteger},
    {kPutSide, Field::kOi, Kind::kInteger},      {kPutSide, Field::kTradedQty, Kind::kInteger},
    {kPutSide, Field::kChange, Kind::kPrice},    {kPutSide, Field::kLtp, Kind::kPrice},
    {kPutSide, Field::kIv, Kind::kIv},
};

// Null for the volatility, which is a double, and for the strike, which belongs to the row.
// Callers dereference the result directly, so they must rule out both fields first.
int32_t* FieldOf(OC_SIDE& s, Field f) {
    switch (f) {
        case Field::kLtp: return &s.ltp;
        case Field::kChange: return &s.change;
        case Field::kTradedQty: return &s.tradedQty;
        case Field::kOi: return &s.oi;
        case Field::kBidQty: return &s.bidQty;
        case Field::kBid: return &s.bid;
        case Field::kOffer: return &s.offer;
        case Field::kOfferQty: return &s.offerQty;
        case Field::kIv:
        case Field::kStrike: break;
    }
    return nullptr;
}

void IvText(double iv, std::string& out) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", iv);
    out = text;
}

template <int Col>
bool FormatCell(const OC_ROW& row, std::string& out) {
    const COLUMN_INFO& c = kColumns[Col];
    // The strike goes first because its column has no side: Side(kNoSide) would answer the call
    // side, and a "-" or blank there would hide the strike.
    if (c.field == Field::kStrike) {
        if (row.strikeShown) PriceText(row.strike, row.decimals, out);
        else out.clear();
        return true;
    }
    const OC_SIDE& s = row.Side(c.side);
    if (s.state == OC_SIDE::kBlank) {
        out.clear();
        return true;
    }
    if (s.state == OC_SIDE::kAbsent) {
        out = "-";
        return true;
    }
    if (c.kind == Kind::kIv) {
        IvText(s.iv, out);
        return true;
    }
    // The cast only lets FieldOf serve const rows too; the value is read, not written.
    const int32_t v = *FieldOf(const_cast<OC_SIDE&>(s), c.field);
    if (c.kind == Kind::kPrice) PriceText(v, row.decimals, out);
    else out = std::to_string(v);
    return true;
}

// Instantiates FormatCell once per column, so each column has a plain function pointer with its
// number built in.
template <int... Cols>
std::vector<ui::GRID_COLUMN<OC_ROW>> MakeColumns(std::integer_sequence<int, Cols...>) {
    return {ui::GRID_COLUMN<OC_ROW>{Cols, &FormatCell<Cols>, nullptr}...};
}

// Rounds to hundredths, as the cell shows it: 18.256 becomes 1825.6, then 1826, then 18.26.
double RoundIv(double iv) { return std::round(iv * 100.0) / 100.0; }

}  // namespace

// A column out of range answers the strike's entry, so the reference is valid for any argument.
const COLUMN_INFO& ColumnInfo(int col) { return kColumns[col < 0 || col >= kColumnCount ? kStrike : col]; }

// The strike matches whatever the side; another field with kNoSide finds nothing and gives -1.
int ColumnOf(int side, Field field) {
    for (int c = 0; c < kColumnCount; ++c)
        if (kColumns[c].field == field && (field == Field::kStrike || kColumns[c].side == side)) return c;
    return -1;
}

// 1.25 becomes 12500000. The result must fit an int32_t, which at this scale limits prices to
// about 214.74 either way.
int32_t ToHostUnits(double price) { return static_cast<int32_t>(std::llround(price * kPriceScale)); }

void PriceText(int32_t hostUnits, int decimals, std::string& out) {
    char text[48];
    // printf takes a negative precision as none given and would print six decimals, hence the
    // clamp to 0. 12500000 with 4 decimals gives "1.2500".
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, hostUnits / kPriceScale);
    out = text;
}

}  // namespace ocgrid

using namespace ocgrid;

COptionChainRows::COptionChainRows() : CGridRows(MakeColumns(std::make_integer_sequence<int, kColumnCount>{})) {}

void COptionChainRows::ClearRow(int row, int decimals) {
    if (row < 0) return;
    OC_ROW& r = At(row);
    // The tokens leave the index before the row is overwritten, since they are the keys to erase
    // by; afterwards they would be lost and still lead to this row.
    for (OC_SIDE& s : r.sides)
        if (s.token) m_tokenRow.erase(s.token);
    r = OC_ROW{};
    r.decimals = static_cast<int16_t>(decimals);
    r.strikeShown = 1;
    for (OC_SIDE& s : r.sides) s.state = OC_SIDE::kShown;
}

void COptionChainRows::ClearSide(int row, int side) {
    OC_ROW* r = Find(row);
    if (!r) return;
    OC_SIDE& s = r->Side(side);
    if (s.token) m_tokenRow.erase(s.token);
    s = OC_SIDE{};
    s.state = OC_SIDE::kAbsent;
}

void COptionChainRows::SetStrike(int row, int32_t strike) {
    if (row < 0) return;
    OC_ROW& r = At(row);
    r.strike = strike;
    r.strikeShown = 1;
}

// Replaces the side's contract but keeps its market values, which SetValues or ClearRow must
// renew. The old token leaves the index first, or a lookup of it would still land here.
void COptionChainRows::SetContract(int row, int side, int32_t token, int32_t expiry) {
    if (row < 0) return;
    OC_SIDE& s = At(row).Side(side);
    if (s.token && s.token != token) m_tokenRow.erase(s.token);
    s.token = token;
    s.expiry = expiry;
    s.state = OC_SIDE::kShown;
    // Row and side share one int: row 5, put side 2 is stored as 22, and FindRowByToken gets back
    // 22 / 4 = 5 and 22 % 4 = 2. Token 0 means no contract and is not indexed.
    if (token) m_tokenRow[token] = row * 4 + side;
}

void COptionChainRows::SetValues(int row, int side, const OC_SIDE_VALUES& v) {
    if (row < 0) return;
    OC_SIDE& s = At(row).Side(side);
    s.state = OC_SIDE::kShown;
    s.ltp = v.ltp;
    s.tradedQty = v.tradedQty;
    s.bidQty = v.bidQty;
    s.bid = v.bid;
    s.offer = v.offer;
    s.offerQty = v.offerQty;
    // -1 keeps the volatility or open interest already in the row, which is 0 after ClearRow. The
    // change is not among the values and stays as it was.
    if (v.iv != -1) s.iv = RoundIv(v.iv);
    if (v.oi != -1) s.oi = v.oi;
}

int COptionChainRows::FindRowByToken(int32_t token, int& side) const {
    // Set before the lookup, so a caller that gets -1 finds kNoSide rather than a stale side.
    side = kNoSide;
    if (token == 0) return -1;
    const auto it = m_tokenRow.find(token);
    if (it == m_tokenRow.end()) return -1;
    side = it->second % 4;
    return it->second / 4;
}

void COptionChainRows::Reset() {
    Clear();
    m_tokenRow.clear();
}

void COptionChainRows::GridRowsReset(int first) {
    CGridRows::GridRowsReset(first);
    for (auto it = m_tokenRow.begin(); it != m_tokenRow.end();) {
        // Rows from first on are going, so their tokens go too. erase answers the next entry, so
        // the loop steps forward itself only when it keeps one.
        if (it->second / 4 >= first) it = m_tokenRow.erase(it);
        else ++it;
    }
}

// The volatility comes back in hundredths of a percent, 18.25 as 1825, to fit the integer result.
// A row that does not exist gives 0.
int32_t COptionChainRows::Value(int row, int col) const {
    const OC_ROW* r = Find(row);
    if (!r) return 0;
    const COLUMN_INFO& c = ColumnInfo(col);
    if (c.field == Field::kStrike) return r->strike;
    if (c.field == Field::kIv) return static_cast<int32_t>(std::llround(r->Side(c.side).iv * 100.0));
    return *FieldOf(const_cast<OC_SIDE&>(r->Side(c.side)), c.field);
}

// ---- The grid as sink --------------------------------------------------------------

int COcGridSink::RowCount() const { return m_Grid.GetRowCount(); }
void COcGridSink::SetPair(int row, int col, int pair) { m_Grid.SetCellColours(row, col, pair); }
void COcGridSink::Changed(int row, int col, bool highlight) { m_Grid.CellChanged(row, col, highlight ? 1 : 0); }

// ---- The rules -----------------------------------------------------------------------

namespace {
// risingIsUp false swaps the colours: a fall from 100 to 90 then gives kPairUp.
int PairOf(int64_t oldValue, int64_t newValue, bool risingIsUp) {
    if (newValue == oldValue) return kPairNeutral;
    const bool rose = newValue > oldValue;
    return rose == risingIsUp ? kPairUp : kPairDown;
}
}  // namespace

// Gate of every live update: the row must exist both here and in the sink, and its side must show
// values, so blank and "-" cells are never written. The strike is refused as it has no side.
bool COcCellRules::Valid(int row, int col) const {
    const OC_ROW* r = m_Rows.Find(row);
    if (!r || row >= m_Sink.RowCount() || col < 0 || col >= kColumnCount || col == kStrike) return false;
    return r->Side(ColumnInfo(col).side).state == OC_SIDE::kShown;
}

// Call only after Valid, and not for a volatility column, where FieldOf has no pointer to give.
int32_t& COcCellRules::Field(int row, int col) {
    const COLUMN_INFO& c = ColumnInfo(col);
    return *FieldOf(m_Rows.At(row).Side(c.side), c.field);
}

void COcCellRules::Write(int row, int col, int pair, bool highlight) {
    // The pair is set before the change is reported, so it is in place for the repaint. Without
    // highlight the cell's pair is left alone.
    if (highlight) m_Sink.SetPair(row, col, pair);
    m_Sink.Changed(row, col, highlight);
}

// Both cells take the price's direction: 100 x 50 to 101 x 20 with risingIsUp colours both kPairUp
// though the quantity fell. On false neither cell has been touched.
bool COcCellRules::UpdatePriceQty(int row, int priceCol, int qtyCol, int32_t price, int32_t qty, bool risingIsUp) {
    if (!Valid(row, priceCol) || !Valid(row, qtyCol)) return false;
    if (price == 0 && qty != 0) return false;
    int32_t& oldPrice = Field(row, priceCol);
    if (oldPrice == price) return false;
    // Worked out before the store, because oldPrice refers to the row's own field and loses the
    // old value there.
    const int pair = PairOf(oldPrice, price, risingIsUp);
    oldPrice = price;
    Field(row, qtyCol) = qty;
    Write(row, priceCol, pair, true);
    Write(row, qtyCol, pair, true);
    return true;
}

void COcCellRules::UpdateLong(int row, int col, int32_t value) {
    if (value < 0 || !Valid(row, col)) return;
    int32_t& old = Field(row, col);
    if (old == value) return;
    const int pair = PairOf(old, value, true);
    old = value;
    Write(row, col, pair, true);
}

void COcCellRules::UpdateTradedQty(int row, int col, int32_t value) {
    if (value < 0 || !Valid(row, col)) return;
    int32_t& old = Field(row, col);
    if (old == value) return;
    old = value;
    // Set here because Write skips the pair when not highlighting; traded quantity shows no
    // direction.
    m_Sink.SetPair(row, col, kPairNeutral);
    Write(row, col, kPairNeutral, false);
}

void COcCellRules::UpdateLtp(int row, int col, int32_t price, int side, int32_t change) {
    if (price < 0 || !Valid(row, col)) return;
    int32_t& old = Field(row, col);
    if (old == price) return;
    const int pair = PairOf(old, price, true);
    old = price;
    Write(row, col, pair, true);
    // A change of 0 leaves the change column as it stands. Otherwise it takes the last price's
    // colour, not one from its own sign or movement.
    if (change == 0) return;
    const int changeCol = side == kPutSide ? kPutChange : kCallChange;
    Field(row, changeCol) = change;
    Write(row, changeCol, pair, true);
}

void COcCellRules::UpdateIv(int row, int col, double volatility) {
    if (volatility == 0 || !Valid(row, col)) return;
    OC_SIDE& s = m_Rows.At(row).Side(ColumnInfo(col).side);
    // Compared in hundredths, so a move too small to show causes no repaint: 18.25 and 18.254 are
    // both 1825.
    const int64_t oldHundredths = std::llround(s.iv * 100.0), newHundredths = std::llround(volatility * 100.0);
    if (oldHundredths == newHundredths) return;
    s.iv = newHundredths / 100.0;
    Write(row, col, PairOf(oldHundredths, newHundredths, true), true);
}

void COcCellRules::Overwrite(int row, int col, int32_t value) {
    // Volatility columns are refused because Field cannot refer to them. Unlike the live updates,
    // negative values are accepted.
    if (!Valid(row, col) || ColumnInfo(col).kind == Kind::kIv) return;
    int32_t& old = Field(row, col);
    if (old == value) return;
    old = value;
    m_Sink.Changed(row, col, false);
}
