// The market watch's rows: values kept in host units, texts made when the
// grid asks for them.
#include "marketwatch/WatchRows.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "marketwatch/CMarketWatch.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"

namespace {

// A value of 1234500000 is the price 123.45.
constexpr double kHostUnits = 10000000.0;
constexpr int kHostDecimals = 7;

static_assert(std::tuple_size_v<decltype(WATCH_ROW::cells)> == mwcol::kCount);

// Each column has its own instance, so the choice of key text is made at compile time. False means
// the row holds nothing for the cell.
template <int C>
bool ValueText(const WATCH_ROW& row, std::string& out) {
    const WATCH_VALUE& v = row.cells[C];
    if (!v.held) return false;
    switch (v.kind) {
        case WATCH_VALUE::kCount: {
            char buf[16];
            out.assign(buf, std::to_chars(buf, buf + sizeof buf, v.value).ptr);
            break;
        }
        case WATCH_VALUE::kNumber: CGridCtrl::DoubleText(v.number, v.decimals, out); break;
        case WATCH_VALUE::kText:
            if constexpr (C == mwcol::kInstrument) out = row.instrument;
            else if constexpr (C == mwcol::kSymbol) out = row.symbol;
            else if constexpr (C == mwcol::kOptionType) out = row.optionType;
            else out = v.text;
            break;
        case WATCH_VALUE::kDate: {
            char date[16] = {};
            // A time of zero or less leaves the buffer empty, so the cell shows an empty text.
            if (v.value > 0) CUtility::ExchTimeToDateTimeText(v.value, date, nullptr);
            out = date;
            break;
        }
        default: CWatchRows::PriceText(v.value, v.decimals, out); break;
    }
    return true;
}

template <int... C>
std::vector<ui::GRID_COLUMN<WATCH_ROW>> Columns(std::integer_sequence<int, C...>) {
    return {ui::GRID_COLUMN<WATCH_ROW>{C, &ValueText<C>, nullptr}...};
}

// A fixed-notation number's value in host units, read digit by digit (no
// rounding on the way); false for a text with more decimals than host units hold.
bool TextUnits(const char* first, const char* last, int64_t& out) {
    bool negative = false;
    if (first < last && *first == '-') {
        negative = true;
        ++first;
    }
    int64_t units = 0;
    int decimals = -1;
    for (const char* p = first; p < last; ++p) {
        if (*p == '.') {
            // A second point makes the text unreadable as a number.
            if (decimals >= 0) return false;
            decimals = 0;
            continue;
        }
        if (*p < '0' || *p > '9') return false;
        if (decimals >= kHostDecimals) return false;
        if (decimals >= 0) ++decimals;
        units = units * 10 + (*p - '0');
        if (units > (int64_t{1} << 50)) return false;
    }
    // "123.45" arrives here as 12345 with two decimals; five more tens make it 1234500000. A text
    // without a point gets all seven.
    for (int d = std::max(decimals, 0); d < kHostDecimals; ++d) units *= 10;
    out = negative ? -units : units;
    return true;
}

// A text read as the grid's number readers read a cell's text.
double TextDouble(const std::string& t) {
    double d = 0;
    const auto end = std::from_chars(t.data(), t.data() + t.size(), d);
    // When from_chars fails or stops before the end, atof reads what number the text begins with:
    // "12abc" gives 12, and a text with no leading number gives 0.
    if (end.ec != std::errc() || end.ptr != t.data() + t.size()) d = std::atof(t.c_str());
    return d;
}
int32_t TextInteger(const std::string& t) { return static_cast<int32_t>(std::atoi(t.c_str())); }

// Clamped before the cast, because converting a double outside the int32 range is undefined.
int32_t HeldUnits(double d) { return static_cast<int32_t>(std::clamp(d, double(INT32_MIN), double(INT32_MAX))); }

}  // namespace

CWatchRows::CWatchRows() : CGridRows(Columns(std::make_integer_sequence<int, mwcol::kCount>{})) {}

void CWatchRows::PriceText(int32_t value, int decimals, std::string& out) {
    CGridCtrl::DoubleText(value / kHostUnits, decimals, out);
}

// Gives the host units that the price's text would read back as, making the text only for an exact
// tie. At two decimals a step is 100000 units: 1234567890 leaves a rest of 67890, more than half a
// step, so the result is 1234600000, shown as 123.46.
int32_t CWatchRows::ShownPrice(int32_t value, int decimals) {
    if (decimals < 0) decimals = 2;
    // Seven decimals already show every host unit, so there is nothing to round.
    if (decimals >= kHostDecimals) return value;
    int64_t unit = 1;
    for (int d = decimals; d < kHostDecimals; ++d) unit *= 10;
    const int64_t rest = value % unit;  // of the value's sign
    if (rest == 0) return value;
    // Away from a tie the text rounds to the nearest shown step (the double's
    // error is far below a host unit).
    const int64_t half = unit / 2, size = rest < 0 ? -rest : rest;
    // Worked out in 64 bits, as the step away from zero can pass the int32 range: 2147483647 at
    // two decimals rounds to 2147500000, which held brings back to 2147483647.
    const int64_t towardZero = int64_t{value} - rest, away = towardZero + (value < 0 ? -unit : unit);
    auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    if (size != half) return held(size < half ? towardZero : away);
    // At a tie the double lies above or below the exact value (the product
    // less the value, rounded once, keeps its sign); only an exact tie, which
    // the text rounds to even, is read back from the text.
    const double d = value / kHostUnits;
    const double error = std::fma(d, kHostUnits, -double(value));
    // A double above a positive tie rounds away from zero, but one above a negative tie lies
    // nearer zero and rounds toward it, hence the comparison of the two signs.
    if (error != 0) return held((error > 0) == (value > 0) ? away : towardZero);
    char buf[64];
    // 1250000 is 0.125, which a double holds exactly; at two decimals it prints as 0.12 and reads
    // back as 1200000.
    const auto res = std::to_chars(buf, buf + sizeof buf, value / kHostUnits, std::chars_format::fixed, decimals);
    int64_t units = 0;
    if (res.ec != std::errc() || !TextUnits(buf, res.ptr, units)) return value;
    return static_cast<int32_t>(std::clamp<int64_t>(units, INT32_MIN, INT32_MAX));
}

// Reads a cell as an integer for comparison: host units for a price, the plain number otherwise. A
// held price or count answers first, then a held text, and last the grid's own cell, which also
// serves held dates and derived numbers. shown is false when the cell's text is empty.
int32_t CWatchRows::Compared(const CGridCtrl& grid, int row, int col, bool price, bool& shown) const {
    if (const WATCH_VALUE* v = Held(row, col); v && (v->kind == WATCH_VALUE::kPrice || v->kind == WATCH_VALUE::kCount)) {
        shown = true;
        return v->compared;
    }
    if (const std::string* text = HeldText(grid, row, col)) {
        shown = !text->empty();
        // The two factors together scale by ten million, and what is below one host unit is cut
        // off. A text of 500 would be 5000000000 units and is held at the int32 maximum.
        return price ? HeldUnits(std::trunc(TextDouble(*text) * 100000000.0 / 10.0)) : TextInteger(*text);
    }
    std::string scratch;
    shown = !grid.CellTextView(row, col, scratch).empty();
    if (price) {
        double d = 0;
        // A cell the grid cannot read as a number compares as 0, whatever shown says.
        if (!grid.GetCellDouble(row, col, d)) return 0;
        // A shown value at the ends of the range may round past them.
        return HeldUnits(std::trunc(d * 100000000.0 / 10.0));
    }
    int32_t v = 0;
    grid.GetCellInt(row, col, v);
    return v;
}

double CWatchRows::ShownNumber(double value, int decimals) {
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals < 0 ? 2 : decimals);
    if (res.ec != std::errc()) return value;
    double shown = value;
    std::from_chars(buf, res.ptr, shown);
    return shown;
}

// The counterpart of Compared for doubles. Here a held derived number answers directly, while a
// held count goes to the grid.
double CWatchRows::ComparedNumber(const CGridCtrl& grid, int row, int col, bool& shown) const {
    if (const WATCH_VALUE* v = Held(row, col)) {
        // A price's shown units divided back read as its text does (both the nearest double).
        if (v->kind == WATCH_VALUE::kNumber) {
            shown = true;
            return v->shownNumber;
        }
        // A price with more than seven decimals is left to the grid's reading below.
        if (v->kind == WATCH_VALUE::kPrice && v->decimals <= kHostDecimals) {
            shown = true;
            return v->compared / kHostUnits;
        }
    }
    if (const std::string* text = HeldText(grid, row, col)) {
        shown = !text->empty();
        return TextDouble(*text);
    }
    std::string scratch;
    shown = !grid.CellTextView(row, col, scratch).empty();
    double d = 0;
    grid.GetCellDouble(row, col, d);
    return d;
}

std::string_view CWatchRows::Text(const CGridCtrl& grid, int row, int col, std::string& scratch) const {
    // This view points into the row itself and ends when that text changes; the views returned
    // below may depend on scratch, so the caller must keep scratch alive while using them.
    if (const std::string* text = HeldText(grid, row, col)) return *text;
    // Outside the grid's rows and columns a cell shows nothing.
    if (Held(row, col) && grid.IsValidRow(row) && grid.IsValidColumn(col) && CellText(row, col, scratch)) return scratch;
    return grid.CellTextView(row, col, scratch);
}

// Held values are used only for cells inside the grid, since rows may be held apart from its
// current size. Dates, and prices of more than seven decimals, fall through to the grid.
double CWatchRows::Number(const CGridCtrl& grid, int row, int col) const {
    if (const WATCH_VALUE* v = Held(row, col); v && grid.IsValidRow(row) && grid.IsValidColumn(col)) {
        // A price or derived number reads back as its shown value (both the nearest double).
        if (v->kind == WATCH_VALUE::kNumber) return v->shownNumber;
        if (v->kind == WATCH_VALUE::kPrice && v->decimals <= kHostDecimals) return v->compared / kHostUnits;
        if (v->kind == WATCH_VALUE::kCount) return v->value;
        // HeldText cannot return null here: the kind and both grid bounds have just been tested.
        if (v->kind == WATCH_VALUE::kText) return TextDouble(*HeldText(grid, row, col));
    }
    double d = 0;
    grid.GetCellDouble(row, col, d);
    return d;
}

// Only counts and texts are answered from the row; a held price is read through the grid, not
// returned as raw host units.
int32_t CWatchRows::Integer(const CGridCtrl& grid, int row, int col) const {
    if (const WATCH_VALUE* v = Held(row, col); v && v->kind == WATCH_VALUE::kCount && grid.IsValidRow(row) &&
                                               grid.IsValidColumn(col))
        return v->value;
    if (const std::string* text = HeldText(grid, row, col)) return TextInteger(*text);
    int32_t v = 0;
    grid.GetCellInt(row, col, v);
    return v;
}

void CWatchRows::SetPrice(int row, int col, int32_t value, int decimals) {
    if (row < 0 || col < 0 || col >= mwcol::kCount) return;
    WATCH_VALUE& v = At(row).cells[size_t(col)];
    v.value = value;
    v.decimals = decimals == kInteger ? -1 : decimals;
    // Rounded once on writing, so later comparisons need no text: 1234567890 at two decimals keeps
    // that value and 1234600000 beside it.
    v.compared = ShownPrice(value, decimals);
    v.kind = WATCH_VALUE::kPrice;
    v.held = true;
}

void CWatchRows::SetInteger(int row, int col, int32_t value) {
    if (row < 0 || col < 0 || col >= mwcol::kCount) return;
    WATCH_VALUE& v = At(row).cells[size_t(col)];
    // A count is shown whole, so its compared value is the value itself.
    v.value = v.compared = value;
    v.decimals = kInteger;
    v.kind = WATCH_VALUE::kCount;
    v.held = true;
}

void CWatchRows::SetNumber(int row, int col, double value, int decimals) {
    if (row < 0 || col < 0 || col >= mwcol::kCount) return;
    WATCH_VALUE& v = At(row).cells[size_t(col)];
    v.number = value;
    // The full value stays for making the text, and the rounded one serves the readers.
    v.shownNumber = ShownNumber(value, decimals);
    v.decimals = decimals;
    v.kind = WATCH_VALUE::kNumber;
    v.held = true;
}

// The three key columns keep their text in the row's own fields, with the cell only marking it as
// held. Any other column is ignored.
void CWatchRows::SetKeyText(int row, int col, std::string_view text) {
    if (row < 0 || (col != mwcol::kInstrument && col != mwcol::kSymbol && col != mwcol::kOptionType)) return;
    WATCH_ROW& r = At(row);
    (col == mwcol::kInstrument ? r.instrument : col == mwcol::kSymbol ? r.symbol : r.optionType).assign(text);
    WATCH_VALUE& v = r.cells[size_t(col)];
    v.kind = WATCH_VALUE::kText;
    v.held = true;
}

void CWatchRows::SetText(int row, int col, std::string_view text) {
    // Readers take these columns from the row's fields, so a text put in the cell would not be
    // seen.
    if (col == mwcol::kInstrument || col == mwcol::kSymbol || col == mwcol::kOptionType) return SetKeyText(row, col, text);
    if (row < 0 || col < 0 || col >= mwcol::kCount) return;
    WATCH_VALUE& v = At(row).cells[size_t(col)];
    v.text.assign(text);
    v.kind = WATCH_VALUE::kText;
    v.held = true;
}

// Sets no compared value, because the number readers pass a held date on to the grid.
void CWatchRows::SetDate(int row, int col, int32_t time) {
    if (row < 0 || col < 0 || col >= mwcol::kCount) return;
    WATCH_VALUE& v = At(row).cells[size_t(col)];
    v.value = time;
    v.kind = WATCH_VALUE::kDate;
    v.held = true;
}

// Null unless the cell is inside the grid and holds a text; an empty held text still gives a
// pointer.
const std::string* CWatchRows::HeldText(const CGridCtrl& grid, int row, int col) const {
    const WATCH_VALUE* v = Held(row, col);
    if (!v || v->kind != WATCH_VALUE::kText || !grid.IsValidRow(row) || !grid.IsValidColumn(col)) return nullptr;
    // Held has already found this row, so Find has a result to dereference.
    const WATCH_ROW& r = *Find(row);
    return col == mwcol::kInstrument ? &r.instrument
           : col == mwcol::kSymbol   ? &r.symbol
           : col == mwcol::kOptionType ? &r.optionType
                                       : &v->text;
}

// Checks only the row store and the column range, so callers that need the cell to be inside the
// grid test that themselves.
const WATCH_VALUE* CWatchRows::Held(int row, int col) const {
    const WATCH_ROW* r = Find(row);
    if (!r || col < 0 || col >= mwcol::kCount || !r->cells[size_t(col)].held) return nullptr;
    return &r->cells[size_t(col)];
}

// A text written to the grid directly replaces the held value. Clearing the flag is enough:
// readers then go to the grid's cell until a setter marks it held again.
void CWatchRows::GridTextWritten(int row, int col) {
    if (WATCH_ROW* r = Find(row); r && col >= 0 && col < mwcol::kCount) r->cells[size_t(col)].held = false;
}
