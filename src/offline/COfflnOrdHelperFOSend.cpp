// A batch: the start and end requests, one order at a time checked and
// handed over, each outcome written over the order's own line of the result
// file, and the host's replies told from other messages.
//
// A result line says where its order stands at every moment, so that a
// result file left by a crash never leads to an order placed twice: before an
// order is handed over its line carries the mark "SENT" (committed to disk),
// and the outcome replaces the mark. Before each write the file is checked to
// still be the one opened; a file lost sends nothing more.
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/MainThreadTask.h"
#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderEntrySettings.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "offline/COfflnOrdHelperFO.h"
#include "offline/OfflineCodes.h"
#include "offline/OfflineLines.h"
#include "offline/OfflineSending.h"
#include "offline/TextIds.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/TextIds.h"
#include "ordertrade/HostWire.h"
#include "ordertrade/OrderTextFields.h"

using localdb::FieldText;
using localdb::SetText;
using namespace offline::codes;

namespace {

// A line's bytes on disk: its CR LF is written as CR CR LF.
constexpr int64_t kNormalLineOnDisk = sizeof(OFF_LINE_ORDER_FO) + 1;
constexpr int64_t kSpreadLineOnDisk = sizeof(SPD_OFF_LINE_ORDER) + 1;
static_assert(kNormalLineOnDisk == 234 && kSpreadLineOnDisk == 265);

// The reply code of a normal order's entry, by its book type.
int16_t EntryReplyCode(int16_t bookType) {
    switch (bookType) {
    case 1: return TC_ORDER_ENTRY_RL_REPLY;
    case 2: return TC_ORDER_ENTRY_ST_REPLY;
    default: return TC_ORDER_ENTRY_SL_REPLY;  // SL and MT
    }
}

bool IsEntryReply(int16_t code) {
    return code == TC_ORDER_ENTRY_RL_REPLY || code == TC_ORDER_ENTRY_ST_REPLY || code == TC_ORDER_ENTRY_SL_REPLY ||
           code == TC_SPREAD_ENTRY_REPLY;
}

template <class Line>
void BlankResults(Line& line) {
    std::memset(line.OrderNumber, ' ', sizeof line.OrderNumber);
    std::memset(line.ResultText, ' ', sizeof line.ResultText);
}

}  // namespace

// ---- The batch's requests ---------------------------------------------------------------

int COfflnOrdHelperFO::PostBatchRequest(int16_t startFlag, int32_t confirmed) {
    return offline::PostBatchRequest(startFlag, confirmed);
}

int COfflnOrdHelperFO::RequestDelayTime() { return PostBatchRequest(1, 0); }

void COfflnOrdHelperFO::SendBatchEnd(int32_t confirmed) { PostBatchRequest(0, confirmed); }

int COfflnOrdHelperFO::StartBatch(size_t lines) {
    if (!m_ResultFile.Open(m_FileName)) return kOfflnCannotOpen;
    if (lines == 0) {
        m_ResultFile.Close();
        return kOfflnNoOrder;
    }
    m_nEntries = static_cast<int>(lines);
    m_nNextPosition = 0;
    m_nConfirmed = 0;
    m_bResultFileLost = false;
    m_InFlight = InFlight{};
    m_pSendOrder = std::make_unique<COrderFO>(Link());
    return kOfflnOk;
}

int COfflnOrdHelperFO::StartSending() { return StartBatch(m_Orders.size()); }

int COfflnOrdHelperFO::StartSendingSpd() { return StartBatch(m_SpdOrders.size()); }

int COfflnOrdHelperFO::StopSending() {
    const bool running = m_nConfirmed >= 0;
    const int32_t confirmed = m_nConfirmed;
    m_nEntries = 0;
    m_nNextPosition = -1;
    m_ResultFile.Close();
    m_pSendOrder.reset();
    // The host counts the entries it answered without error: so does the end.
    if (running) SendBatchEnd(confirmed);
    m_nConfirmed = -1;
    m_InFlight = InFlight{};
    m_bResultFileLost = false;
    return kOfflnOk;
}

// ---- Result lines --------------------------------------------------------------------------

bool COfflnOrdHelperFO::WriteCurrentLine(int position) {
    if (!m_bResultFileLost &&
        m_ResultFile.WriteAt(position * kNormalLineOnDisk, &m_CurrentLine, sizeof m_CurrentLine, Writer()))
        return true;
    m_bResultFileLost = true;
    return false;
}

bool COfflnOrdHelperFO::WriteCurrentSpdLine(int position) {
    if (!m_bResultFileLost &&
        m_ResultFile.WriteAt(position * kSpreadLineOnDisk, &m_CurrentSpdLine, sizeof m_CurrentSpdLine, Writer()))
        return true;
    m_bResultFileLost = true;
    return false;
}

int COfflnOrdHelperFO::WriteErrorLine(int position) {
    offline::PutErrorMark(m_CurrentLine.ResultText, m_nErrorCode);
    return WriteCurrentLine(position) ? kOfflnOrderFailed : kResultFileLost;
}

int COfflnOrdHelperFO::WriteSpdErrorLine(int position) {
    offline::PutErrorMark(m_CurrentSpdLine.ResultText, m_nErrorCode);
    return WriteCurrentSpdLine(position) ? kOfflnOrderFailed : kResultFileLost;
}

// ---- One normal order ------------------------------------------------------------------------

int COfflnOrdHelperFO::SendOrder(int position) {
    if (!m_pSendOrder || m_bResultFileLost) return kResultFileLost;
    if (position < 0 || position >= static_cast<int>(m_Orders.size())) return kOfflnNoOrder;
    m_CurrentLine = m_Orders[position];
    BlankResults(m_CurrentLine);
    if (!ValidateOrderLine(m_CurrentLine)) {
        SetMessage(kTextInvalidOrderFileValues);
        return WriteErrorLine(position);
    }
    ORDER_INFO order;
    LineToOrderInfo(m_CurrentLine, order);
    if (!CheckOrderLine(m_CurrentLine, order)) {
        SetMessage(kTextInvalidOrderFileValues);
        return WriteErrorLine(position);
    }
    if (!m_pSendOrder->Validate(order)) {
        FailOrderObject(*m_pSendOrder);
        return WriteErrorLine(position);
    }
    const std::string account = FieldText(order.account);
    const std::string participant = FieldText(order.participant);
    if (order.pro_client == 1) {
        if (g_ProPan.empty()) {
            FailMessage(kTextPanNotOfAccount, kPanNotOfAccount);
            return WriteErrorLine(position);
        }
        SetText(order.pan, g_ProPan);
    } else {
        CheckClientInMaster(account);
        if (IsPanMissing(account, participant)) {
            FailMessage(kTextPanNotOfAccount, kPanNotOfAccount);
            return WriteErrorLine(position);
        }
        SetText(order.pan, GetAccountPan(account, participant));
    }
    m_pSendOrder->SetPan(order);
    return SendPreparedOrder(position, order);
}

int COfflnOrdHelperFO::SendPreparedOrder(int position, const ORDER_INFO& order) {
    offline::PutSlot(m_CurrentLine.ResultText, offline::kSentMark);
    if (!WriteCurrentLine(position)) return kResultFileLost;
    InFlight expected;
    expected.position = position;
    expected.replyCode = EntryReplyCode(order.book_type);
    expected.token = m_pSendOrder->Order().token;
    expected.side = order.side;
    expected.quantity = ordertrade::Number(order.quantity);
    expected.user = Session().m_UserId;
    if (!m_pSendOrder->SendOrder()) {
        FailMessage(kTextOrderNotSentToHost, kTextOrderNotSentToHost);
        BlankResults(m_CurrentLine);
        return WriteErrorLine(position);
    }
    expected.active = true;
    m_InFlight = expected;
    m_nNextPosition = position + 1;
    RememberClientDetail(order);
    return kOfflnOrderHanded;
}

void COfflnOrdHelperFO::RememberClientDetail(const ORDER_INFO& order) { offline::RememberClientDetail(order); }

// ---- One spread order --------------------------------------------------------------------------

int COfflnOrdHelperFO::SendSpdOrder(int position) {
    if (!m_pSendOrder || m_bResultFileLost) return kResultFileLost;
    if (position < 0 || position >= static_cast<int>(m_SpdOrders.size())) return kOfflnNoOrder;
    m_CurrentSpdLine = m_SpdOrders[position];
    std::memset(m_CurrentSpdLine.OrderNumber, ' ', sizeof m_CurrentSpdLine.OrderNumber);
    // A line marked at load (or already handed over) is skipped, its line left as it is.
    if (!IsBlankField(m_CurrentSpdLine.ResultText)) {
        m_nErrorCode = kFailedAtLoad;
        return kOfflnOrderFailed;
    }
    SPREAD_ENTRY entry;
    SpdLineToSpdOrder(m_CurrentSpdLine, entry);
    if (!SpreadObjectChecks(*m_pSendOrder, entry)) return WriteSpdErrorLine(position);
    const std::string account = FieldText(entry.account);
    const std::string participant = FieldText(entry.participant);
    SetText(entry.pan, GetAccountPan(account, participant));
    if (entry.client == 1) {
        if (IsPanMissing(account, participant)) {
            FailMessage(kTextPanNotOfAccount, kPanNotOfAccount);
            return WriteSpdErrorLine(position);
        }
    } else {
        if (g_ProPan.empty()) {
            FailMessage(kTextPanNotOfAccount, kPanNotOfAccount);
            return WriteSpdErrorLine(position);
        }
        SetText(entry.pan, g_ProPan);
    }
    return SendPreparedSpdOrder(position, entry);
}

int COfflnOrdHelperFO::SendPreparedSpdOrder(int position, SPREAD_ENTRY& entry) {
    offline::PutSlot(m_CurrentSpdLine.ResultText, offline::kSentMark);
    if (!WriteCurrentSpdLine(position)) return kResultFileLost;
    if (m_pSendOrder->SendSpreadOrder(&entry) != 0) {
        FailMessage(kTextOrderNotSentToHost, kTextOrderNotSentToHost);
        BlankResults(m_CurrentSpdLine);
        return WriteSpdErrorLine(position);
    }
    const SPREAD_ORDER_BLOCK& b = m_pSendOrder->SpreadBlock();
    InFlight expected;
    expected.active = true;
    expected.spread = true;
    expected.position = position;
    expected.replyCode = TC_SPREAD_ENTRY_REPLY;
    expected.token = b.legs[0].token;
    expected.side = static_cast<int16_t>(b.legs[0].side);
    expected.quantity = b.legs[0].quantity;
    expected.user = b.user_id;
    m_InFlight = expected;
    m_nNextPosition = position + 1;
    return kOfflnOrderHanded;
}

// ---- The host's messages -------------------------------------------------------------------------

int COfflnOrdHelperFO::OnHostReply(const HostMessage& message) {
    if (!message.Has(0, kHostHeaderLength)) return 0;
    int16_t code = 0;
    uint16_t error = 0;
    std::memcpy(&code, message.data + 10, sizeof code);  // the header is in machine order
    std::memcpy(&error, message.data + 12, sizeof error);
    if (code == TC_OFFLINE_BATCH_REPLY) {
        // A refused start leaves the delay as it was.
        if (error != 0 || message.length < ReplyLengthOf(code)) return 0;
        const uint16_t seconds = static_cast<uint16_t>(message.Be16(46));
        if (message.Short()) return 0;
        m_nDelayMs = static_cast<int32_t>(seconds) * 1000;
        return kOfflnDelayTaken;
    }
    return IsEntryReply(code) ? TakeReply(message, code) : 0;
}

int COfflnOrdHelperFO::TakeReply(const HostMessage& message, int16_t code) {
    // Only the reply the order in flight awaits is its outcome: a manager
    // receives the replies of other dealers' orders too.
    if (!m_InFlight.active || code != m_InFlight.replyCode) return 0;
    uint16_t error = 0;
    std::memcpy(&error, message.data + 12, sizeof error);
    double number = 0;
    if (error == 0) {
        if (message.length < ReplyLengthOf(code)) return 0;
        const int32_t token = message.Be32(54);
        const int16_t side = message.Be16(118);
        const int32_t quantity = message.Be32(132);
        const int32_t user = message.Be32(168);
        number = message.BeDouble(98);
        if (message.Short() || token != m_InFlight.token || side != m_InFlight.side ||
            quantity != m_InFlight.quantity || user != m_InFlight.user)
            return 0;
    }
    const InFlight done = m_InFlight;
    m_InFlight = InFlight{};
    char* orderNumber = done.spread ? m_CurrentSpdLine.OrderNumber : m_CurrentLine.OrderNumber;
    char(&resultText)[12] = done.spread ? m_CurrentSpdLine.ResultText : m_CurrentLine.ResultText;
    std::memset(orderNumber, ' ', sizeof m_CurrentLine.OrderNumber);
    int result = kOfflnReplyWritten;
    if (error != 0) {
        // The host refused the order: its code on the line, as any refusal's.
        m_nErrorCode = error;
        offline::PutErrorMark(resultText, error);
        result = kOfflnOrderRefused;
    } else {
        m_dLastOrderNumber = number;
        char text[32];
        std::snprintf(text, sizeof text, "%.0lf", number);
        offline::PutSlot(orderNumber, sizeof m_CurrentLine.OrderNumber, text);
        std::memset(resultText, ' ', sizeof resultText);
        ++m_nConfirmed;
    }
    // A file lost keeps the outcome in memory only; the next send answers so.
    if (done.spread)
        WriteCurrentSpdLine(done.position);
    else
        WriteCurrentLine(done.position);
    return result;
}
