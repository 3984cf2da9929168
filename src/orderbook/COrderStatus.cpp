/*
 * Turns one order record into the display texts of an order's status. SetStatusRecord copies the
 * record into m_Record, and the text getters read that copy and write into a caller's buffer,
 * which must hold kOrderStatusTextSize characters. Some getters leave the buffer alone when their
 * field does not apply, so callers must initialise it first. ReadOrder and ReadSpreadOrder instead
 * look an order up in the session's database and fill the order part of a caller's record.
 */
#include "orderbook/COrderStatus.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderbook/TextIds.h"
#include "orderentry/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

namespace {

// Decimals used when there is no application session to ask.
constexpr int kUnknownDecimals = 7;
constexpr int32_t kAtOpenPrice = 1;
constexpr int32_t kAtOpenPriceHigh = 2147483647;

// A null buffer is ignored, and a value too long for the buffer is cut to fit with its terminator.
void Write(char* text, const char* value) {
    if (text) std::snprintf(text, kOrderStatusTextSize, "%s", value);
}
void Write(char* text, const std::string& value) { Write(text, value.c_str()); }

using localdb::FieldText;

bool IsBuy(const ldb_order_info& r) { return r.buy_sell == 1; }

// Must name the same codes as the cases in GetValidityText, or a date would appear beside a
// validity that has none.
bool IsDayIocGtc(char validity) { return validity == '0' || validity == '1' || validity == '2'; }

}  // namespace

// Right-aligns to nine characters, so 150 gets six leading spaces. Anything above 999999999 would
// break that width and becomes asterisks.
void COrderStatus::FormatQuantity(double quantity, char* text) {
    if (!text) return;
    if (quantity > 999999999.0)
        Write(text, "***");
    else
        std::snprintf(text, kOrderStatusTextSize, "%9.0f", quantity);
}

// Despite its name, the member holds the symbol's number of price decimals. It is looked up again
// before each price is formatted because the record may have been replaced since.
int COrderStatus::UpdateInstrumentType() {
    CAppSession* s = GetAppSession();
    m_nInstrumentType = s ? s->GetUtility().GetPriceDecimals(FieldText(m_Record.order.symbol)) : kUnknownDecimals;
    return m_nInstrumentType;
}

void COrderStatus::FormatPrice(int32_t price, char* text) {
    if (!text) return;
    UpdateInstrumentType();
    char buffer[CUtility::kPriceTextSize] = {};
    CUtility::FormatPriceText(price, buffer, m_nInstrumentType, m_Record.market);
    CUtility::TrimRight(buffer);
    // Skips leading padding; on an all-blank text the terminator ends the loop and an empty text
    // is written.
    const char* p = buffer;
    while (*p == ' ') ++p;
    Write(text, p);
}

void COrderStatus::SetStatusRecord(const ORDER_STATUS_RECORD& record) { std::memcpy(&m_Record, &record, sizeof m_Record); }

void COrderStatus::GetStrikePriceText(char* text) {
    if (!text) return;
    UpdateInstrumentType();
    const std::string format = BuildFloatFormat(-1, m_nInstrumentType, 1);
    std::snprintf(text, kOrderStatusTextSize, format.c_str(), m_Record.order.strike_price / CUtility::kCdPriceScale);
}

// A double holds whole numbers exactly up to 2^53, which has 16 digits, the width used here.
void COrderStatus::GetOrderNumberText(char* text) {
    if (text) std::snprintf(text, kOrderStatusTextSize, "%16.0f", m_Record.order.order_number);
}

void COrderStatus::GetBuySellText(char* text) {
    Write(text, platform::StringText(IsBuy(m_Record.order) ? kTextOrderStatusBuy : kTextOrderStatusSell));
}

void COrderStatus::GetOpenCloseText(char* text) {
    const char oc = m_Record.order.open_close;
    Write(text, oc == 'O' ? "OPEN" : oc == 'C' ? "CLOSE" : "");
}

void COrderStatus::GetOrderPriceText(char* text) {
    const ldb_order_info& r = m_Record.order;
    // Buy prices are stored negated: -1250000 on a buy and 1250000 on a sell both give 1250000.
    const int32_t price = IsBuy(r) ? -r.signed_price : r.signed_price;
    const char flag = orderstatus::MarketPriceFlag(r);
    // The at-open test comes first, by flag or by either reserved price. A zero price reads as
    // market only with flag '2'; with other flags it is formatted as a number.
    if (flag == '1' || price == kAtOpenPrice || price == kAtOpenPriceHigh)
        Write(text, platform::StringText(kTextOrderStatusAtOpen));
    else if (flag == '2' && price == 0)
        Write(text, platform::StringText(kTextLoadedMarket));
    else
        FormatPrice(price, text);
}

void COrderStatus::GetProCliText(char*) {}

void COrderStatus::GetDisclosedQtyText(char* text) {
    if (m_Record.order.disclosed_quantity_remaining != 0) FormatQuantity(m_Record.order.disclosed_quantity_remaining, text);
}

void COrderStatus::GetOrderTermsText(char* text) {
    const ldb_order_info& r = m_Record.order;
    // All-or-none takes precedence, so a minimum fill on the same order is not mentioned.
    if (r.all_or_none == '1')
        Write(text, platform::StringText(kTextOrderStatusAllOrNone));
    else if (r.minimum_fill_quantity != 0)
        Write(text, platform::StringText(kTextOrderStatusMinFill));
}

void COrderStatus::GetMinFillQtyText(char* text) {
    if (m_Record.order.minimum_fill_quantity != 0) FormatQuantity(m_Record.order.minimum_fill_quantity, text);
}

void COrderStatus::GetTriggerPriceText(char* text) {
    const ldb_order_info& r = m_Record.order;
    // Zero means no trigger, and the buffer keeps what it held.
    if (r.signed_trigger_price == 0) return;
    FormatPrice(IsBuy(r) ? -r.signed_trigger_price : r.signed_trigger_price, text);
}

void COrderStatus::GetValidityText(char* text) {
    UINT id = kTextOrderStatusGtd;
    switch (m_Record.order.validity) {
        case '0': id = kTextOrderStatusDay; break;
        case '1': id = kTextOrderStatusIoc; break;
        case '2': id = kTextOrderStatusGtc; break;
        default: break;
    }
    Write(text, platform::StringText(id));
}

void COrderStatus::GetGTDDateText(char* text) {
    if (!text || IsDayIocGtc(m_Record.order.validity)) return;
    char date[32] = {};
    CUtility::ExchTimeToDateTimeText(m_Record.order.good_till_date, date, nullptr);
    Write(text, date);
}

void COrderStatus::GetIndicatorTexts(char*, char*, char*, char*) {}

void COrderStatus::GetTradedQtyText(char* text) { FormatQuantity(orderstatus::QuantityTraded(m_Record.order), text); }

void COrderStatus::GetBalanceQtyText(char* text) {
    // The zero is stored in m_Record, not just displayed, so later reads of the remaining quantity
    // see it until another record is set. The caller's own record is unaffected.
    if (m_Record.order.status == orderstatus::kCancelled) m_Record.order.quantity_remaining = 0;
    FormatQuantity(m_Record.order.quantity_remaining, text);
}

int COrderStatus::LoadLegTrades(OrderStatusTrades&, const ldb_spd_order_info&) { return 0; }

void COrderStatus::LoadTrades(OrderStatusTrades&, char*) {}

int COrderStatus::ReadSpreadOrder(double orderNumber, uint16_t market, SPD_ORDER_STATUS_MSG* destination) {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (!db || !destination) return 0;
    const int16_t currentFlag = 1;
    // Reading into a local first leaves the destination unchanged when the lookup fails and 0 is
    // returned.
    ldb_spd_order_info found{};
    if (db->GetOrderInfo_SPD(orderNumber, &currentFlag, &found, static_cast<int16_t>(market)) != 0) return 0;
    std::memcpy(&destination->order, &found, sizeof found);
    return 1;
}

int COrderStatus::ReadOrder(double orderNumber, uint16_t market, ORDER_STATUS_RECORD* destination) {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (!db || !destination) return 0;
    ORDER_INDEX_B_KEY key{};
    key.order_number = orderNumber;
    // The key pairs the order number with the row kind, so the lookup asks for the order's current
    // row.
    key.row_kind = rowkind::kCurrent;
    ldb_order_info found{};
    if (db->GetOrderInfo(key, &found, static_cast<int16_t>(market)) != 0) return 0;
    std::memcpy(&destination->order, &found, sizeof found);
    return 1;
}

int COrderStatus::CheckMarketLogon(int16_t, int&) { return 1; }

int COrderStatus::SendStatusRequest(const OrderStatusTrades&, double, char) { return 1; }

int COrderStatus::ProcessStatusReply(const HostMessage&) { return 1; }

void COrderStatus::LoadReplyTrades(const HostMessage&, OrderStatusTrades&) {}

void COrderStatus::GetLegFieldText(int, const ldb_spd_order_info&, char*) {}

void COrderStatus::GetLegPriceText(int, int, const ldb_spd_order_info&, char*) {}

// Formats a price from outside the record, but with the decimals of the record's symbol and its
// market, so the record must be set first.
void COrderStatus::GetPriceText(int32_t price, char* text) { FormatPrice(price, text); }

void COrderStatus::GetCollOrderTypeText(char* text) {
    Write(text, CUtility::GetCollateralTypeText(orderstatus::CollateralType(m_Record.order), " "));
}
