// The outstanding-order engine the outstanding-orders inquiry drives: one
// contract's orders, four buys and four sells a page, read locally or asked
// of the host. One object per inquiry.
#pragma once

#include <vector>

#include "orderbook/OrderBookTypes.h"

struct HOST_REPLY_VIEW;

class COSOrders {
public:
    virtual ~COSOrders() = default;
    // 1 when the page was filled or a host request went out; 0 with result set when refused.
    virtual int Query(OS_FILTER& filter, int& result, OS_PAGE_DATA& page);
    // result -1: the host refused and errorText (129 bytes at least) holds its text; 0: page filled.
    virtual int OnHostReply(const char* message, int length, int& result, OS_PAGE_DATA& page, char* errorText) = 0;
    // Virtual keys 33 Page Up, 34 Page Down, 35 End, 36 Home.
    virtual void Navigate(int key, OS_PAGE_DATA& page, int& newContract, int& result, OS_FILTER& filter);

protected:
    virtual void PageDown(int key, OS_PAGE_DATA& page, int& newContract, int& result) = 0;
    virtual void PageUp(int key, OS_PAGE_DATA& page, int& newContract, int& result) = 0;
    virtual void Home(int key, OS_PAGE_DATA& page, int& newContract, int& result) = 0;
    virtual void End(int key, OS_PAGE_DATA& page, int& newContract, int& result) = 0;
    virtual void FetchNextPage(std::vector<RECORD_DATA>& /*rows*/, int /*side*/) {}
    virtual void FetchPrevPage(std::vector<RECORD_DATA>& /*rows*/, int /*side*/) {}
    virtual void FetchFirstPage(std::vector<RECORD_DATA>& /*rows*/, int /*side*/) {}
    virtual void FetchLastPage(std::vector<RECORD_DATA>& /*rows*/, int /*side*/) {}
};

// Virtual-key codes of the moves.
constexpr int kOsKeyPageUp = 33;
constexpr int kOsKeyPageDown = 34;
constexpr int kOsKeyEnd = 35;
constexpr int kOsKeyHome = 36;
