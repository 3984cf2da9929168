/*
 * Keeps the orders of one grid side as records and derives each cell's text from them on request.
 * The column table pairs a column with a function that writes the text and returns whether the
 * cell has any, and two columns add a function giving the value as a number. Show fills rows,
 * Empty resets them, and the order-number queries read the same records, ignoring rows that are
 * not filled.
 */
#include "common/FieldText.h"
#include "orderbook/OrderBookRows.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Column = ui::GRID_COLUMN<OS_GRID_ROW>;

using localdb::FieldText;

// Gives an empty string for a zero character instead of a string holding a NUL. The result is
// always true, so that a column can chain it after its filled test.
bool Char(char c, std::string& out) {
    out = c != '\0' ? std::string(1, c) : std::string();
    return true;
}

std::vector<Column> Columns() {
    return {
        {COrderBookRows::kColBook,
         [](const OS_GRID_ROW& r, std::string& out) { return r.filled && (out = FieldText(r.order.book_type_text), true); }},
        {COrderBookRows::kColUser,
         [](const OS_GRID_ROW& r, std::string& out) {
             return r.filled && (out = std::to_string(r.order.user_id), true);
         }},
        {COrderBookRows::kColOpenClose,
         [](const OS_GRID_ROW& r, std::string& out) { return r.filled && Char(r.order.open_close, out); }},
        {COrderBookRows::kColCoverUncover,
         [](const OS_GRID_ROW& r, std::string& out) { return r.filled && Char(r.order.cover_uncover, out); }},
        {COrderBookRows::kColAccount,
         [](const OS_GRID_ROW& r, std::string& out) { return r.filled && (out = FieldText(r.order.account), true); }},
        {COrderBookRows::kColOrderNumber,
         [](const OS_GRID_ROW& r, std::string& out) {
             if (!r.filled) return false;
             char text[32];
             // Right-aligned to 13 places without decimals, so 1234567 gets six leading blanks.
             std::snprintf(text, sizeof text, "%13.0f", r.order.order_number);
             out = text;
             return true;
         },
         [](const OS_GRID_ROW& r) { return static_cast<int64_t>(r.order.order_number); }},
        {COrderBookRows::kColQuantity,
         [](const OS_GRID_ROW& r, std::string& out) {
             return r.filled && (out = std::to_string(r.order.quantity), true);
         },
         [](const OS_GRID_ROW& r) { return static_cast<int64_t>(r.order.quantity); }},
        {COrderBookRows::kColPrice,
         [](const OS_GRID_ROW& r, std::string& out) { return r.filled && (out = FieldText(r.order.price_text), true); }},
        {COrderBookRows::kColCancelled,
         [](const OS_GRID_ROW& r, std::string& out) { return r.cancelled && (out = "CXL", true); }},
    };
}

}  // namespace

COrderBookRows::COrderBookRows() : ui::CGridRows<OS_GRID_ROW>(Columns()) {
    for (int r = 0; r < kOsPageRows; ++r) At(r);
}

void COrderBookRows::Empty() {
    for (int r = 0; r < kOsPageRows; ++r) At(r) = OS_GRID_ROW{};
}

// Leaves cancelled as it was, so call Empty before showing a new page or old marks stay on the new
// orders.
void COrderBookRows::Show(int row, const RECORD_DATA& order) {
    OS_GRID_ROW& r = At(row);
    r.order = order;
    r.filled = true;
}

double COrderBookRows::OrderNumber(int row) const {
    const OS_GRID_ROW* r = Find(row);
    return r && r->filled ? r->order.order_number : 0;
}

// Compares doubles exactly, which is reliable for whole numbers up to 2^53. The filled test keeps
// a search for 0 from matching a blank row.
int COrderBookRows::FindOrder(double orderNumber) const {
    for (int r = 0; r < kOsPageRows; ++r)
        if (const OS_GRID_ROW* row = Find(r); row && row->filled && row->order.order_number == orderNumber) return r;
    return -1;
}
