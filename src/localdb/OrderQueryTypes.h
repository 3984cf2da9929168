// Parameter blocks and window hooks of the order, trade, spread,
// auction, give-up, exercise and sequence families of the user database.
// The hooks are what the order-book, trade-book, multi-leg, activity-log and
// post-trade windows implement so that the database walks can ask them, row
// by row, what belongs on their lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "localdb/records/OrderKeys.h"
#include "localdb/records/UserRecords.h"
#include "platform/base/WinTypes.h"

// ---- Window hooks ------------------------------------------------------------

// An outstanding-order window of the normal books (order records). It
// decides which rows belong on its page; the database only walks the keys.
class IOutstandingOrderWindow {
public:
    virtual ~IOutstandingOrderWindow() = default;
    // Non-zero: the record belongs on the page; zero with *stop set: the page ends.
    virtual int TestRecord(const ORDER_CRITERIA_KEY* criteria, const ldb_order_info* record, int side, int* stop,
                            int direction) = 0;
    virtual void AddRow(const ldb_order_info* record, int side, void* rowOutput) = 0;
    // Non-zero: count the record; zero with *stop set: stop totalling.
    virtual int TestTotalsRecord(const ORDER_CRITERIA_KEY* criteria, const ldb_order_info* record, int* stop) = 0;
    // Non-zero: keep stepping; zero: the record's contract is the one to move to.
    virtual int TestNewContract(const ORDER_CRITERIA_KEY* criteria, const ldb_order_info* record,
                             const char optionTypeFilter[3]) = 0;
    // The window's own kept option-type filter (3 bytes), set by a first move.
    virtual char* OptionTypeFilter() = 0;
};

// The capital-market outstanding-order window (auction records).
class IAuctionOutstandingWindow {
public:
    virtual ~IAuctionOutstandingWindow() = default;
    virtual int TestRecord(const ORDER_CRITERIA_KEY* criteria, const ldb_auction_order_info* record, int listIndex,
                            int* stop, int direction) = 0;
    virtual void AddRow(const ldb_auction_order_info* record, int listIndex, void* rowOutput) = 0;
    virtual int TestTotalsRecord(const ORDER_CRITERIA_KEY* criteria, const ldb_auction_order_info* record,
                              int* stop) = 0;
    virtual int TestNewContract(const ORDER_CRITERIA_KEY* criteria, const ldb_auction_order_info* record,
                             const char optionTypeFilter[3]) = 0;
    virtual char* OptionTypeFilter() = 0;
};

// The previous-trades window: its start key, its paging state and its hooks.
// Hook results: 1 ends the paging, 3 starts it again from the start key.
template <typename Record>
class IPrevTradesWindowT {
public:
    virtual ~IPrevTradesWindowT() = default;
    virtual const ORDER_PREV_TRADES_KEY* StartKey() = 0;
    virtual int ReverseFlag() = 0;
    virtual int StateCounter() = 0;
    virtual int OnRow(Record* buffer, int direction, int zero) = 0;
    virtual int OnEnd(int direction, Record* buffer) = 0;  // directions 0 to 5
};
using IPrevTradesWindow = IPrevTradesWindowT<ldb_order_info>;
using IAuctionPrevTradesWindow = IPrevTradesWindowT<ldb_auction_order_info>;

// The previous-trades window's totals object.
template <typename Record>
class IFillTotalsT {
public:
    virtual ~IFillTotalsT() = default;
    virtual int Match(const ORDER_INDEX_G_KEY* key, const Record* row) = 0;
    FILL_TOTALS buy;
    FILL_TOTALS sell;
};
using IFillTotals = IFillTotalsT<ldb_order_info>;
using IAuctionFillTotals = IFillTotalsT<ldb_auction_order_info>;

// The multi-leg order status window. The multi-leg order is the window's
// own block: its order number is the float64 at 16, its strike the int32 at 48.
class IMultiLegStatusWindow {
public:
    virtual ~IMultiLegStatusWindow() = default;
    // contractOnly: compare instrument, symbol and expiry only.
    virtual int IsLeg1(const ldb_order_info* row, int contractOnly) = 0;
    virtual int IsLeg2(const ldb_order_info* row, int contractOnly) = 0;
    // A fill row of any status but 11; the hook may adjust the leg's confirmed total.
    virtual void OnFillHistory(const ldb_order_info* row, double* confirmedTotal) = 0;
    virtual void FinishLeg1(std::vector<LEG_TRD>& fills, const void* multiLegOrder, double allFills,
                            double confirmed) = 0;
    virtual void FinishLeg2(std::vector<LEG_TRD>& fills, const void* multiLegOrder, double allFills,
                            double confirmed, double leg1Confirmed) = 0;
    virtual void FinishLeg3(std::vector<LEG_TRD>& fills, const void* multiLegOrder, double allFills,
                            double confirmed) = 0;
};

// The activity log: its key value, row counter and running total.
// Row hook results: 1 accepts the row, 2 ends the paging, else skip.
class IActivityLog {
public:
    virtual ~IActivityLog() = default;
    virtual int OnRow(const ldb_order_info* row, const ORDER_ACTIVITY_KEY* key) = 0;
    int32_t rowCounter = 0;
    int32_t runningTotal = 0;
};

// The exercise status window.
class IExerciseStatusWindow {
public:
    virtual ~IExerciseStatusWindow() = default;
    // True when the row was taken.
    virtual bool AddRow(const ldb_expl_info* record, bool firstRow) = 0;
    // One filter-and-add operation per search (keys 11022, 11023, 11024).
    virtual void FilterAllProCli(const ldb_expl_info* record) = 0;
    virtual void FilterAllPro(const ldb_expl_info* record) = 0;
    virtual void FilterAccount(const ldb_expl_info* record) = 0;
};

// ---- Parameter blocks ----------------------------------------------------------

struct ORDER_INDEX_L_REWRITE {  // RewriteOrderInfoLDB, RewriteAuctionOrderInfoLDB
    int16_t market;
    ORDER_INDEX_L_KEY key;
    const void* record;  // ldb_order_info or ldb_auction_order_info
};

struct STOP_NOTIFICATION {  // UpdateOnStopNotfnLDB, passed by value
    ORDER_INDEX_B_KEY key;
    int32_t market;
    int32_t delete_flag;
    int16_t book_type;
    int32_t activity_time;
    int32_t price;
    int32_t entry_time;
    uint8_t value_304[8];
};

struct POST_CLOSE_BLOCK {  // UpdateOrderLDBForPostClose
    int32_t first;
    int32_t close_time;
};

struct TRADES_DATA_BLOCK {  // GetTradesData
    int16_t row_kind;
    int16_t pro_client;
    char account_number[12];
    std::vector<ldb_order_info>* out;
};

struct ACC_CP_BLOCK {  // GetOrderNoFormAccCPCode, account form
    int16_t row_kind;
    char account_number[11];
    char participant_code[13];
    OrderNumberMap* map;
};

struct CONTRACT_ACC_CP_BLOCK {  // GetOrderNoFormAccCPCode, contract form
    ORDER_STOP_LOSS_KEY key;
    std::string account_number;
    std::string participant_code;
    OrderNumberMap* map;
};

template <typename Window>
struct NEW_SECURITY_BLOCK_T {  // GetNewSecurityFO, GetNewSecurityCMAuction
    int direction;  // 1 first, 2 previous, 3 next
    ORDER_CRITERIA_KEY criteria;
    OO_CONTRACT_TEXT* text;
    int16_t book_filter;
    int* message_id;
    Window* window;
};
using NEW_SECURITY_BLOCK = NEW_SECURITY_BLOCK_T<IOutstandingOrderWindow>;
using NEW_SECURITY_AUCTION_BLOCK = NEW_SECURITY_BLOCK_T<IAuctionOutstandingWindow>;

struct SPD_READ_CRITERIA {  // LDBReadSpdOrd, passed by value
    int32_t value0;
    char leg1_instrument[7];
    char leg1_symbol[11];
    char pad1[2];
    int32_t leg1_expiry;
    int32_t leg1_strike;
    char leg1_option_type[3];
    char leg2_instrument[7];
    char leg2_symbol[11];
    char pad2[3];
    int32_t leg2_expiry;
    int32_t leg2_strike;
    char leg2_option_type[3];
    char pad3;
    int32_t value68;
    int32_t value72;
    std::vector<ldb_spd_order_info>* out;
    char account_criterion[11];  // "ALL CLIENT", "ALL" or an account
    char account_number[11];
    int16_t market;
    int32_t leg2_buy_sell;
};
static_assert(offsetof(SPD_READ_CRITERIA, leg1_instrument) == 4 && offsetof(SPD_READ_CRITERIA, leg1_expiry) == 24);
static_assert(offsetof(SPD_READ_CRITERIA, leg2_instrument) == 35 && offsetof(SPD_READ_CRITERIA, leg2_expiry) == 56);
static_assert(offsetof(SPD_READ_CRITERIA, value72) == 72);

struct SPD_ACTIVITY_LOG_BLOCK {  // GetSpdActivityLog
    SPD_CONTRACTS_KEY contracts;
    SpdRecordList* out;
};

struct EXPL_SEARCH_BLOCK {  // GetExPlRecords
    double request_number;
    IExerciseStatusWindow* window;
    int* result;
    int single_request;
};

struct EXPL_KEY_SEARCH_BLOCK {  // GetExPlAllProCli, GetExPlAllPro, GetExPlAccNo
    const void* key_value;  // built by the status window for its key
    IExerciseStatusWindow* window;
    int16_t market;
};

struct SUOQL_REWRITE_BLOCK {  // RewriteSUOQLLDB
    int16_t market;
    char symbol[11];
    const ldb_suoql_info* record;
};

struct SUOQL_KEY_BLOCK {  // ReadSUOQLRecordByKey
    char symbol[12];
    ldb_suoql_info* out;
    int16_t market;
};

struct SUOQL_ADJUST_BLOCK {  // AdjustSUOQLQuantities, passed by value
    char symbol[11];
    int32_t delta2;
    int32_t delta4;
    int16_t market;
};

// One entry of the host's SUOQL response.
struct SUOQL_RESPONSE_ENTRY {
    char symbol[10];
    int32_t quantity[4];
    char delete_flag;
};

struct SUOQL_RESPONSE {
    std::vector<SUOQL_RESPONSE_ENTRY> entries;
    int32_t totals[2];
};

struct SUOQL_ON_RESPONSE_BLOCK {  // UpdateSUOQLLDBOnResponse, passed by value
    ldb_suoql_info record;
    std::string symbol;
    const char* delete_flag_text;  // "Y" deletes
    int32_t totals[2];
    int16_t market;
};

struct CONTRACT_DESC_UPDATE {  // UpdateOrdersOnContractDesc, passed by value
    char instrument_name[7];
    char symbol[11];
    char series[3];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    int16_t ca_level;
    int16_t market_type;
    int16_t row_kind;
    int32_t price;
    int16_t market;
};
