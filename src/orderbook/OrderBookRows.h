// The order rows of the order book's buy and sell grids as typed records:
// the grid asks for a visible cell's text, and the actions read the row's
// order number and book from the record, not from the cell's text.
#pragma once

#include "orderbook/OrderBookTypes.h"
#include "ui/GridRows.h"

struct OS_GRID_ROW {
    RECORD_DATA order{};
    bool filled = false;     // the row shows an order
    bool cancelled = false;  // the order was reported changed: "CXL"
};

class COrderBookRows : public ui::CGridRows<OS_GRID_ROW> {
public:
    // Columns of the buy and sell grids.
    enum : int {
        kColBook = 0,
        kColUser,
        kColOpenClose,
        kColCoverUncover,
        kColAccount,
        kColOrderNumber,
        kColQuantity,
        kColPrice,
        kColCancelled,
        kColumns
    };

    COrderBookRows();

    // Every row empty (no order, no mark).
    void Empty();
    // Row `row` shows the order; its "CXL" mark is kept.
    void Show(int row, const RECORD_DATA& order);
    // The order number of a row; 0 when the row holds no order.
    double OrderNumber(int row) const;
    // The first row showing this order number, -1 when none does.
    int FindOrder(double orderNumber) const;
};
