// What became of an order offered as a negotiated trade: approved (2172),
// rejected (2076, a rejected version of the order) or sent to the regular
// lot (2008, a version on book 1). Each writes a two-line message of its own
// (the formatter's line head is replaced) and, for 2076 and 2008, adds the
// order's new version in one transaction under the order record's write lock.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/HostWire.h"
#include "ordertrade/RecordTransaction.h"
#include "ordertrade/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using msgarea::Append;
using msgarea::AppendChar;
using ordertrade::GetBe16;
using ordertrade::GetBe32;
using ordertrade::GetBeDouble;
using platform::StringText;

namespace {

constexpr int32_t kRejectedBuySortPrice = -2147483647;

// The two ways the messages change the order's current version.
enum class NegStep { kRejected, kRegularLot };

// 1 when the order's versions changed. The new version starts as a copy of
// the current one (read inside the transaction) or, without one, as the
// converted message; a version equal to the current one (the same message
// delivered again) is not added.
int StoreNegTradeStep(COTHostLink* link, HostMessage m, NegStep step) {
    if (link == nullptr || m.data == nullptr || m.length < sizeof(ORDER_REQUEST)) return 0;
    CKorvexDB* db = link->UserDb();
    if (db == nullptr) return 0;
    const auto& o = *reinterpret_cast<const ORDER_REQUEST*>(m.data);
    ldb_order_info converted{};
    link->HostOrderToDisplay(m.data, &converted);

    ordertrade::RecordTransaction txn(*db, REC_USR_ORDER);
    if (!txn.Open()) return 0;
    ORDER_INDEX_B_KEY key{};
    key.order_number = converted.order_number;
    key.row_kind = rowkind::kCurrent;
    ldb_order_info current{};
    const int read = db->ReadOrderTradeIndexB(&key, &current, ordertrade::RecordTransaction::kCd, 0);
    if (read != 0 && read != kLdbNotFound) return 0;
    const bool found = read == 0;
    // Copied before the current version is retired, so the copy stays current.
    ldb_order_info next = found ? current : converted;
    if (step == NegStep::kRejected) {
        next.row_kind = rowkind::kCurrent;
        next.status = orderstatus::kRejected;
        next.sort_price = next.buy_sell == 1 ? kRejectedBuySortPrice : 0;
    } else {
        next.book_type = book::kRegularLot;
        next.entry_time = GetBe32(o.entry_time);
        next.version_time = GetBe32(o.entry_time);
        next.activity_time = GetBe32(o.last_time);
    }
    if (found && std::memcmp(&next, &current, sizeof next) == 0) return 0;
    if (found) {
        current.row_kind = rowkind::kSuperseded;
        if (db->RewriteOrdTrdLDB_Ptr_sIndexB(&key, &current, ordertrade::RecordTransaction::kCd, 0) != 0) return 0;
    }
    if (db->AddOrdConOutLDB(&next, ordertrade::RecordTransaction::kCd, 0) != 0) return 0;
    return txn.Commit();
}

}  // namespace

int COTHostHelperFOImpl::StoreNegTradeRejected(HostMessage m) {
    return StoreNegTradeStep(GetLink(), m, NegStep::kRejected);
}

int COTHostHelperFOImpl::StoreSentToRegularLot(HostMessage m) {
    return StoreNegTradeStep(GetLink(), m, NegStep::kRegularLot);
}

void COTHostHelperFOImpl::FillOrderMessageRecord(HostMessage m, MSG_AREA_RECORD* record) {
    FillMessageHeader(m, record);
    record->line_count = 2;
}

void COTHostHelperFOImpl::FormatNegTradeOrderLine(HostMessage m, char* line) {
    const auto& o = *reinterpret_cast<const ORDER_REQUEST*>(m.data);
    line[0] = '\0';
    char time[16] = {};
    CUtility::ExchTimeToTimeText(msgarea::HeaderTime(m), time);
    char number[48];
    std::snprintf(number, sizeof number, "%.0f", GetBeDouble(o.order_number));
    std::string text = std::string(time) + "  " + StringText(kTextNegTrade) + " " + StringText(kTextOrder) + " " +
                       number + "   " + StringText(GetBe16(o.side) == 1 ? kTextBuy : kTextSell) + " ";
    CUtility::FormatAmount(o.remaining, text, 1);
    text += "  ";
    char contract[18];
    FormatContractName(reinterpret_cast<const char*>(o.instrument), contract);
    std::string name = contract;
    name.erase(name.find_last_not_of(' ') + 1);
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(GetBe32(o.expiry), date, nullptr);
    text += name + " " + date + "  ";
    const int32_t strike = GetBe32(o.strike);
    if (strike != -1) text += PriceText(o.symbol, strike) + " ";
    if (std::memcmp(o.option_type, "XX", 2) != 0)
        text += std::string(reinterpret_cast<const char*>(o.option_type), sizeof o.option_type) + " ";
    text += PriceText(o.symbol, GetBe32(o.price)) + "  " + StringText(kTextDay) + " " + StringText(kTextBy);
    Append(line, text);
    AppendChar(line, '\t');

    char* second = line + sizeof(MSG_AREA_RECORD::lines[0]);
    const std::string broker(reinterpret_cast<const char*>(o.broker), sizeof o.broker);
    second[0] = '\0';
    Append(second, "\t\t" + broker + " " + StringText(kTextCounterParty) + " " + broker + " ");
}

// The message's text: the line, the closing text after line 1's tab and a closing tab.
void COTHostHelperFOImpl::WriteNegTradeText(HostMessage m, MSG_AREA_RECORD* record, char* line, uint32_t closing) {
    FillOrderMessageRecord(m, record);
    FormatNegTradeOrderLine(m, line);
    Append(line, StringText(closing));
    AppendChar(line, '\t');
}

void COTHostHelperFOImpl::OnNegTradeApproved(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < sizeof(ORDER_REQUEST)) return;  // nothing past the caller's line head
    WriteNegTradeText(m, record, line, kTextApproved);
}

void COTHostHelperFOImpl::OnNegTradeRejected(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < sizeof(ORDER_REQUEST)) return;
    StoreNegTradeRejected(m);
    WriteNegTradeText(m, record, line, kTextRejected);
}

void COTHostHelperFOImpl::OnSentToRegularLot(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < sizeof(ORDER_REQUEST)) return;
    StoreSentToRegularLot(m);
    WriteNegTradeText(m, record, line, kTextRegularLot);
}
