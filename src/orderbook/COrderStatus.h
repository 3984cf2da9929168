// The status of one order for display: the order's record (from the user
// database, or filled from the host's status reply) and the text of each of
// its fields as the order status windows show them. A concrete base: every
// operation has a body, and the market's implementations override the few
// they serve (the derivatives order status, the multi-leg order status).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/HostMessage.h"
#include "common/OrderKinds.h"
#include "localdb/records/UserRecords.h"

// One order's status record as the window and the status object pass it
// (the window posts it to itself whole).
struct ORDER_STATUS_RECORD {
    int16_t user_type;  // the CD session's user type: 0 dealer, 1-2 control, 3 inquiry, 4-6 managers
    int16_t market;     // 1 for the CD market
    char pad[4];
    ldb_order_info order;
};
static_assert(sizeof(ORDER_STATUS_RECORD) == 320);
static_assert(offsetof(ORDER_STATUS_RECORD, order) == 8);

// The spread twin of ORDER_STATUS_RECORD, which ReadSpreadOrder fills.
struct SPD_ORDER_STATUS_MSG {
    int16_t user_type;
    int16_t market;
    char pad[4];
    ldb_spd_order_info order;
};
static_assert(sizeof(SPD_ORDER_STATUS_MSG) == 392);

// One trade row of an order.
struct ORDER_STATUS_ACTIVITY_REC {
    int32_t trade_number;
    int32_t trade_quantity;
    int32_t trade_price;               // host units (times 10,000,000)
    uint8_t continuation_key[8];       // as the host sent it; zero for rows of the user database
    int32_t trade_time;                // exchange time
};
using OrderStatusTrades = std::vector<ORDER_STATUS_ACTIVITY_REC>;

// Size of the text buffers the windows pass to the text operations.
constexpr size_t kOrderStatusTextSize = 100;

// Fields of the order record the status reads under its own names, kept
// where the order protocol stores them.
namespace orderstatus {
inline int32_t QuantityTraded(const ldb_order_info& r) { return r.confirmation_value_252; }
inline int16_t MarketFlag(const ldb_order_info& r) { return r.confirmation_flag; }  // 1: market-if-touched
inline char MarketPriceFlag(const ldb_order_info& r) { return r.price_kind; }      // '1' at the open, '2' market
inline uint16_t CollateralType(const ldb_order_info& r) { return static_cast<uint16_t>(r.confirmation_value_290); }
// Trade rows of an order carry these record statuses.
inline bool IsTradeStatus(int16_t status) {
    return status == orderstatus::kTraded || status == orderstatus::kFillModified ||
           status == orderstatus::kGiveUpApproved || status == orderstatus::kGiveUpRejected;
}
}  // namespace orderstatus

class COrderStatus {
public:
    COrderStatus() = default;
    virtual ~COrderStatus() = default;
    COrderStatus(const COrderStatus&) = delete;
    COrderStatus& operator=(const COrderStatus&) = delete;

    // Every text operation writes a NUL-terminated text of at most
    // kOrderStatusTextSize bytes into text (the caller passes it zeroed).
    virtual void SetStatusRecord(const ORDER_STATUS_RECORD& record);
    virtual void GetStrikePriceText(char* text);
    virtual void GetOrderNumberText(char* text);
    virtual void GetBuySellText(char* text);
    virtual void GetOpenCloseText(char* text);
    virtual void GetOrderPriceText(char* text);
    virtual void GetProCliText(char* text);
    virtual void GetDisclosedQtyText(char* text);
    virtual void GetOrderTermsText(char* text);
    virtual void GetMinFillQtyText(char* text);
    virtual void GetTriggerPriceText(char* text);
    virtual void GetValidityText(char* text);
    virtual void GetGTDDateText(char* text);
    // Four buffers of at least 4 characters each.
    virtual void GetIndicatorTexts(char* modified, char* cancelled, char* traded, char* rejected);
    virtual void GetTradedQtyText(char* text);
    virtual void GetBalanceQtyText(char* text);
    // 0, or -2 when the legs' trades cannot be read.
    virtual int LoadLegTrades(OrderStatusTrades& legTrades, const ldb_spd_order_info& order);
    // Appends the order's trades to rows (never empties it); the traded
    // indicator ("TRD" or empty) goes into text.
    virtual void LoadTrades(OrderStatusTrades& rows, char* text);
    // 1 found (destination filled), 0 not (destination as it was).
    virtual int ReadSpreadOrder(double orderNumber, uint16_t market, SPD_ORDER_STATUS_MSG* destination);
    virtual int ReadOrder(double orderNumber, uint16_t market, ORDER_STATUS_RECORD* destination);
    // 1 allowed; 0 refused with messageId set.
    virtual int CheckMarketLogon(int16_t market, int& messageId);
    // 1 posted, 0 not posted.
    virtual int SendStatusRequest(const OrderStatusTrades& rows, double orderNumber, char direction);
    // 1 taken into the record, 0 an error reply (nothing changed).
    virtual int ProcessStatusReply(const HostMessage& reply);
    // Appends the trades of a reply ProcessStatusReply took.
    virtual void LoadReplyTrades(const HostMessage& reply, OrderStatusTrades& rows);
    virtual void GetLegFieldText(int leg, const ldb_spd_order_info& order, char* text);
    virtual void GetLegPriceText(int kind, int leg, const ldb_spd_order_info& order, char* text);
    virtual void GetPriceText(int32_t price, char* text);

    // " " for none, "COL", "BOC", "BOC-COL".
    void GetCollOrderTypeText(char* text);

    const ORDER_STATUS_RECORD& Record() const { return m_Record; }
    int32_t InstrumentType() const { return m_nInstrumentType; }

    // "%9.0f" of a quantity; "***" above 999,999,999.
    static void FormatQuantity(double quantity, char* text);

protected:
    // The record's symbol's number of price decimals (7 when unknown), kept
    // in m_nInstrumentType before a price is formatted.
    int UpdateInstrumentType();
    // A price in host units in the record's market's format.
    void FormatPrice(int32_t price, char* text);

    int32_t m_nInstrumentType = 0;
    ORDER_STATUS_RECORD m_Record{};
};
