// The outstanding-order filter, display row and page that the order-book
// engines fill for the outstanding-orders inquiry.
#pragma once

#include <cstdint>

#include "common/InquiryRecords.h"

// The window's filter record; the engine keeps a pointer to it.
struct OS_FILTER {
    INQ_CRITERIA_LEG* criteria;
    char trading_member_id[6];
    int16_t branch_id;
    int32_t dealer_id;
    char client[11];     // "ALL", "ALL CLIENT" (every account but the member's own) or one account
    char position;       // '0' all, '1' open only, '2' close only
    int16_t order_type;  // 0 all, 1 COL, 2 BOC, 3 BOC-COL
};

// One display row of the outstanding-orders page.
struct RECORD_DATA {
    int32_t user_id;
    int16_t book_type;
    int16_t stop_loss_variant;
    char account[11];
    int32_t price;          // positive for both sides, host units
    int32_t trigger_price;  // stop-loss orders only
    double order_number;
    int32_t quantity;
    int32_t time_stamp;
    char book_type_text[3];
    int16_t pro_client;
    char market_price_flag;  // '1' at the open, '2' market, '0' otherwise
    char price_text[13];
    char open_close;
    char cover_uncover;
};

constexpr int kOsPageRows = 4;

// What every engine call fills for the window.
struct OS_PAGE_DATA {
    char title[100];
    int16_t buy_count;
    int16_t sell_count;
    RECORD_DATA buy_rows[kOsPageRows];
    RECORD_DATA sell_rows[kOsPageRows];
    double buy_total;
    double sell_total;
    int32_t filled;
};

// The logged-on user's values of the derivatives market's session that the
// engines decide by.
struct OS_SESSION {
    int32_t user_id = 0;
    int32_t branch_id = 0;
    int32_t user_type = 0;          // 0 dealer ... 5 branch manager
    int32_t remote_inquiry = 0;     // 1: own orders are asked of the host too
    int32_t merge_book_types = 0;   // 1: regular-lot inquiries include special terms
};

// Engine results: 0 nothing to report, -1 waiting for the host, else a message id.
constexpr int kOsResultNone = 0;
constexpr int kOsResultWaitHost = -1;
constexpr int kOsNotValidContract = 10060;
constexpr int kOsTokenNotValid = 10061;
constexpr int kOsEndOfList = 61235;
constexpr int kOsFirstPage = 65088;
constexpr int kOsNoOutstanding = 65090;
constexpr int kOsAllSecuritiesNotAllowed = 65091;
constexpr int kOsHostRequestNotSent = 65109;
constexpr int kOsAllBooksOwnUserOnly = 65187;
