// The depth grids' rows beside their grids: each level's number of orders,
// quantity and price as the book holds them (host units), the grid asking for
// a cell's text when it paints, copies or prints it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/GridRows.h"

// One level of a depth grid.
struct DEPTH_LEVEL_ROW {
    int32_t orders = 0;
    int32_t quantity = 0;
    int32_t price = 0;     // host units; -1 "ATO"
    int16_t market = 1;    // 0 the capital market's paise, 1 derivatives' 1e-7
    int16_t decimals = 4;  // a derivatives price's decimals
    uint8_t held = 0;      // by column: bit c set while the row answers for column c
};

// The three columns of a depth grid, in the grid's data order: the buy grid
// has orders, quantity, price; the sell grid price, quantity, orders.
class CDepthRows : public ui::CGridRows<DEPTH_LEVEL_ROW> {
public:
    enum Field { kOrders, kQuantity, kPrice };
    explicit CDepthRows(bool buySide);

    // The data column of a field in this grid.
    int ColumnOf(Field f) const;
    // A level's field: from now on the row answers for that column's text.
    void Set(int row, Field f, int32_t value, int16_t market, int16_t decimals);

    // The texts a level's fields show ("***" past each market's range).
    static void PriceText(int32_t price, int16_t market, int16_t decimals, std::string& out);
    static void QuantityText(int32_t quantity, std::string& out);

    void GridTextWritten(int row, int col) override;

private:
    bool m_bBuy;
};
