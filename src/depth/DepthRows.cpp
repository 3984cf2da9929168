// The depth grids' typed rows: values kept as the book holds them, texts made
// when the grid asks.
#include "depth/DepthRows.h"

#include <cstdio>

#include "runtime/CUtility.h"

namespace {

// The field's column is settled at compile time: F itself in the buy grid, 2 - F in the sell grid,
// so kPrice (2) is column 2 or column 0. The answer is false, with out untouched, while the row's
// held bit for that column is clear.
template <CDepthRows::Field F, bool Buy>
bool FieldText(const DEPTH_LEVEL_ROW& r, std::string& out) {
    const int col = Buy ? static_cast<int>(F) : 2 - static_cast<int>(F);
    if (!(r.held & (1u << col))) return false;
    if (F == CDepthRows::kPrice) {
        CDepthRows::PriceText(r.price, r.market, r.decimals, out);
    } else if (F == CDepthRows::kQuantity) {
        CDepthRows::QuantityText(r.quantity, out);
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", r.orders);
        out = text;
    }
    return true;
}

template <bool Buy>
std::vector<ui::GRID_COLUMN<DEPTH_LEVEL_ROW>> Columns() {
    using C = ui::GRID_COLUMN<DEPTH_LEVEL_ROW>;
    C orders{Buy ? 0 : 2, &FieldText<CDepthRows::kOrders, Buy>, nullptr};
    C quantity{1, &FieldText<CDepthRows::kQuantity, Buy>, nullptr};
    C price{Buy ? 2 : 0, &FieldText<CDepthRows::kPrice, Buy>, nullptr};
    return {orders, quantity, price};
}

}  // namespace

CDepthRows::CDepthRows(bool buySide) : CGridRows(buySide ? Columns<true>() : Columns<false>()), m_bBuy(buySide) {}

int CDepthRows::ColumnOf(Field f) const { return m_bBuy ? static_cast<int>(f) : 2 - static_cast<int>(f); }

// Market and decimals are kept once per row and FieldText reads them later, so setting a quantity
// also changes how the row's price is shown. A negative row is ignored.
void CDepthRows::Set(int row, Field f, int32_t value, int16_t market, int16_t decimals) {
    if (row < 0) return;
    DEPTH_LEVEL_ROW& r = At(row);
    switch (f) {
        case kOrders: r.orders = value; break;
        case kQuantity: r.quantity = value; break;
        case kPrice: r.price = value; break;
    }
    r.market = market;
    r.decimals = decimals;
    r.held = static_cast<uint8_t>(r.held | (1u << ColumnOf(f)));
}

void CDepthRows::PriceText(int32_t price, int16_t market, int16_t decimals, std::string& out) {
    if (price == -1) {
        out = "ATO";
        return;
    }
    char text[CUtility::kPriceTextSize] = {};
    CUtility::FormatPriceText(price, text, decimals, market);
    out = text;
}

void CDepthRows::QuantityText(int32_t quantity, std::string& out) {
    char text[32];
    // Nine digits fill the width exactly, so 999999999 is shown and 1000000000 becomes "***"; 1500
    // gets five spaces on its left.
    if (quantity > 999999999) std::snprintf(text, sizeof text, "***");
    else std::snprintf(text, sizeof text, "%9.0f", static_cast<double>(quantity));
    out = text;
}

void CDepthRows::GridTextWritten(int row, int col) {
    // With the bit clear FieldText answers false for this cell, until Set marks the column again.
    if (DEPTH_LEVEL_ROW* r = Find(row); r && col >= 0 && col < 3) r->held = static_cast<uint8_t>(r->held & ~(1u << col));
}
