/*
 * Base defaults: a query returns 0 and a move changes nothing.
 */
#include "orderbook/COSOrders.h"

int COSOrders::Query(OS_FILTER&, int&, OS_PAGE_DATA&) { return 0; }

void COSOrders::Navigate(int, OS_PAGE_DATA&, int&, int&, OS_FILTER&) {}
