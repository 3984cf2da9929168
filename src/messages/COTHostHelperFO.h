// What the formatter asks of the order and trade host helper (src/ordertrade):
// it words the rest of an order, trade, give-up or collateral line after the
// formatter's line head, updates the local order and trade records, tells the
// windows and queues slips. src/ordertrade implements this and installs its one
// object with SetOTHostHelper; until then GetOTHostHelper answers null and the
// formatter writes its line heads alone.
#pragma once

#include <cstdint>

#include "messages/MsgAreaRecord.h"
#include "messages/TextMaps.h"

struct TRDQTYDATA;

// Operations taking (message, record, line 0 holding the line head).
#define OT_LINE_OPERATIONS(X)                                                                                       \
    X(OnOrderEntryConfirm) X(OnOrderMsg2011) X(OnOrderMsg2021) X(OnOrderModConfirm) X(OnOrderCxlConfirm)           \
    X(OnOrderMsg2073) X(OnOrderMsg2074) X(OnOrderMsg2081) X(OnOrderMsg9002) X(OnAuctionOrderMsg2005)              \
    X(OnAuctionOrderMsg2044) X(OnAuctionOrderMsg2071) X(OnAuctionOrderMsg2073) X(OnAuctionOrderMsg2077)           \
    X(OnAuctionOrderMsg9002) X(OnOrderMsg2008) X(OnOrderMsg2009) X(OnOrderMsg2076) X(OnOrderMsg2172)              \
    X(OnMassCancelReply) X(FormatTradeLine) X(FormatTradeLine2) X(FormatTradeLine3) X(FormatTradeModText)         \
    X(FormatTradeModText2) X(FormatTradeModText3) X(FormatAuctionTradeLine) X(FormatAuctionTradeLine2)            \
    X(FormatAuctionTradeLine3) X(FormatAuctionTradeModText) X(FormatAuctionTradeModText2)                        \
    X(FormatAuctionTradeModText3) X(OnMsg4508) X(OnMsg4509) X(StoreAuctionTrade) X(OnGiveUpMsg)                  \
    X(OnGiveUpMsgAuction) X(OnMsg4501) X(OnMsg4511) X(OnCollateralMsg) X(OnOutageStart)
// (message, record, error texts, enumeration texts, line).
#define OT_ERROR_ENUM_OPERATIONS(X) \
    X(OnOrderMsg2042) X(OnOrderMsg2072) X(OnOrderMsg2075) X(OnAuctionOrderMsg2072) X(OnAuctionOrderMsg2075)
// (message, record, line, error texts, enumeration texts).
#define OT_LINE_TABLES_OPERATIONS(X) X(OnOrderMsg2231) X(OnAuctionOrderMsg2231)
// (message, record, line, error texts).
#define OT_TRADE_OPERATIONS(X)                                                                            \
    X(OnTradeMsg2282) X(OnTradeMsg2286) X(OnTradeMsg2287) X(OnTradeMsg2288) X(OnAuctionTradeMsg2282)   \
    X(OnAuctionTradeMsg2286) X(OnAuctionTradeMsg2287) X(OnAuctionTradeMsg2288)
// (message, enumeration texts, record, line).
#define OT_REJECT_OPERATIONS(X) X(FormatRejectLine) X(FormatRejectLine2) X(FormatRejectLine3)

class COTHostHelperFO {
public:
    virtual ~COTHostHelperFO() = default;

    // The instrument value (price decimals) for the operation that follows.
    virtual void SetInstrumentType(int value) = 0;

#define OT_DECLARE_LINE(name) virtual void name(HostMessage message, MSG_AREA_RECORD* record, char* line) = 0;
#define OT_DECLARE_ERROR_ENUM(name) \
    virtual void name(HostMessage message, MSG_AREA_RECORD* record, const CTextMap& errors, const CTextMap& enums, \
                      char* line) = 0;
#define OT_DECLARE_LINE_TABLES(name) \
    virtual void name(HostMessage message, MSG_AREA_RECORD* record, char* line, const CTextMap& errors, \
                      const CTextMap& enums) = 0;
#define OT_DECLARE_TRADE(name) \
    virtual void name(HostMessage message, MSG_AREA_RECORD* record, char* line, const CTextMap& errors) = 0;
#define OT_DECLARE_REJECT(name) \
    virtual void name(HostMessage message, const CTextMap& enums, MSG_AREA_RECORD* record, char* line) = 0;
    OT_LINE_OPERATIONS(OT_DECLARE_LINE)
    OT_ERROR_ENUM_OPERATIONS(OT_DECLARE_ERROR_ENUM)
    OT_LINE_TABLES_OPERATIONS(OT_DECLARE_LINE_TABLES)
    OT_TRADE_OPERATIONS(OT_DECLARE_TRADE)
    OT_REJECT_OPERATIONS(OT_DECLARE_REJECT)
#undef OT_DECLARE_LINE
#undef OT_DECLARE_ERROR_ENUM
#undef OT_DECLARE_LINE_TABLES
#undef OT_DECLARE_TRADE
#undef OT_DECLARE_REJECT

    // The spread and multi-leg order family (2101 to 2156, 9004), one entry
    // per code; the second form gets the text tables too.
    virtual void OnOrderConfirmUnsolicited(int16_t code, HostMessage message, MSG_AREA_RECORD* record,
                                           char* line) = 0;
    virtual void OnOrderConfirmUnsolicited(int16_t code, HostMessage message, MSG_AREA_RECORD* record, char* line,
                                           const CTextMap& errors, const CTextMap& enums) = 0;
    // 0 when the trade is not to be shown.
    virtual int StoreTrade(HostMessage message, MSG_AREA_RECORD* record, char* line) = 0;
    // Updates the order record of a triggered stop-loss or MIT order.
    virtual void OnStopNotification(HostMessage message) = 0;

    // Further entry points of the helper that the logon replies and the
    // message server use.
    virtual void StoreGiveUp(HostMessage message) = 0;  // a give-up of the logon phase
    virtual void StoreMsg4508(HostMessage message) = 0;
    virtual void StoreMsg4509(HostMessage message) = 0;
    // 1 and the record when the token is in the traded-quantity table, else 0.
    virtual int GetTradedQuantities(int32_t token, TRDQTYDATA* out) = 0;
    virtual void LoadTradedQuantities() = 0;  // rebuilds the table from the order records
};

// The installed helper, or null.
COTHostHelperFO* GetOTHostHelper();
void SetOTHostHelper(COTHostHelperFO* helper);
