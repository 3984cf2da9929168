// A close-out batch: the start and end requests, one order at a time checked
// and handed to the order object's close-out send, each outcome written over
// the order's own line of the result file, and the host's replies told from
// other messages.
//
// As in the offline batch, a result line says where its order stands at
// every moment: before an order is handed over its line carries the mark
// "SENT" (committed to disk), and the outcome replaces the mark, so that a
// result file left by a crash never leads to an order placed twice.
#include <cstdio>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/TransactionCodes.h"
#include "offline/CCloseoutOfflnOrdHelperFO.h"
#include "offline/OfflineLines.h"
#include "offline/OfflineSending.h"
#include "offline/TextIds.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/TextIds.h"
#include "ordertrade/OrderTextFields.h"

namespace {

// A line's bytes on disk: its CR LF is written as CR CR LF.
constexpr int64_t kLineOnDisk = sizeof(CLOSEOUT_OFF_LINE_ORDER_FO) + 1;
static_assert(kLineOnDisk == 176);

void BlankResults(CLOSEOUT_OFF_LINE_ORDER_FO& line) {
    std::memset(line.OrderNumber, ' ', sizeof line.OrderNumber);
    std::memset(line.ResultText, ' ', sizeof line.ResultText);
}

}  // namespace

int CCloseoutOfflnOrdHelperFO::RequestDelayTime() { return offline::PostBatchRequest(1, 0); }

int CCloseoutOfflnOrdHelperFO::StartSending() {
    if (!m_ResultFile.Open(m_FileName)) return kOfflnCannotOpen;
    if (m_Orders.empty()) {
        m_ResultFile.Close();
        return kOfflnNoOrder;
    }
    m_nNextPosition = 0;
    m_nConfirmed = 0;
    m_bResultFileLost = false;
    m_InFlight = InFlight{};
    m_pSendOrder = std::make_unique<COrderFO>(Link());
    return kOfflnOk;
}

int CCloseoutOfflnOrdHelperFO::StopSending() {
    const bool running = m_nConfirmed >= 0;
    const int32_t confirmed = m_nConfirmed;
    m_nNextPosition = -1;
    m_ResultFile.Close();
    m_pSendOrder.reset();
    if (running) offline::PostBatchRequest(0, confirmed);
    m_nConfirmed = -1;
    m_InFlight = InFlight{};
    m_bResultFileLost = false;
    return kOfflnOk;
}

bool CCloseoutOfflnOrdHelperFO::WriteCurrentLine(int position) {
    if (!m_bResultFileLost &&
        m_ResultFile.WriteAt(position * kLineOnDisk, &m_CurrentRecord, sizeof m_CurrentRecord, Writer()))
        return true;
    m_bResultFileLost = true;
    return false;
}

int CCloseoutOfflnOrdHelperFO::WriteFailureLine(int position) {
    offline::PutErrorMark(m_CurrentRecord.ResultText, m_nErrorCode);
    return WriteCurrentLine(position) ? kOfflnOrderFailed : kResultFileLost;
}

int CCloseoutOfflnOrdHelperFO::SendOrder(int position) {
    if (!m_pSendOrder || m_bResultFileLost) return kResultFileLost;
    if (position < 0 || position >= static_cast<int>(m_Orders.size())) return kOfflnNoOrder;
    m_CurrentRecord = m_Orders[position];
    BlankResults(m_CurrentRecord);
    ORDER_INFO order;
    if (!ValidateRecord(m_CurrentRecord)) {
        SetMessage(kTextInvalidOrderFileValues);
        return WriteFailureLine(position);
    }
    RecordToOrderInfo(m_CurrentRecord, order);
    if (!CheckInstrument(order)) {
        SetMessage(kTextInvalidOrderFileValues);
        return WriteFailureLine(position);
    }
    if (!m_pSendOrder->ValidateCloseOut(order)) {
        int32_t field = 0;
        m_nMessageId = m_pSendOrder->GetErrorText(m_ErrorText, field);
        m_nErrorCode = MapOrderError(m_nMessageId);
        return WriteFailureLine(position);
    }
    InFlight expected;
    expected.position = position;
    expected.token = m_pSendOrder->Order().token;
    expected.side = order.side;
    expected.quantity = ordertrade::Number(order.quantity);
    offline::PutSlot(m_CurrentRecord.ResultText, offline::kSentMark);
    if (!WriteCurrentLine(position)) return kResultFileLost;
    const std::string broker = localdb::FieldText(order.participant);
    if (!m_pSendOrder->SendCloseOutOrder(broker.c_str())) {
        // The mark must not stay: the order never left.
        SetMessage(kTextOrderNotSentToHost);
        m_nErrorCode = kTextOrderNotSentToHost;
        BlankResults(m_CurrentRecord);
        return WriteFailureLine(position);
    }
    expected.active = true;
    m_InFlight = expected;
    m_nNextPosition = position + 1;
    offline::RememberClientDetail(order);
    return kOfflnOrderHanded;
}

int CCloseoutOfflnOrdHelperFO::OnHostReply(const HostMessage& message) {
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
    // Outside a batch (an order entered in another window) nothing is taken.
    if (!m_InFlight.active) return 0;
    if ((code == TC_ORDER_CONFIRMED || code == TC_ORDER_ERROR) && error == 0) return TakeConfirmation(message);
    // The host answers a refused entry with its error reply alone.
    if (code == TC_ORDER_ENTRY_RL_REPLY && error != 0) return TakeRefusal(message);
    return 0;
}

int CCloseoutOfflnOrdHelperFO::TakeConfirmation(const HostMessage& message) {
    // Only the confirmation of the order in flight is its outcome: a manager
    // receives the confirmations of other dealers' orders too. Its contract,
    // side and quantity tell it.
    if (message.length < ReplyLengthOf(TC_ORDER_CONFIRMED)) return 0;
    const int32_t token = message.Be32(54);
    const int16_t side = message.Be16(118);
    const int32_t quantity = message.Be32(132);
    const double number = message.BeDouble(98);
    if (message.Short() || token != m_InFlight.token || side != m_InFlight.side || quantity != m_InFlight.quantity)
        return 0;
    const int position = m_InFlight.position;
    m_InFlight = InFlight{};
    m_dLastOrderNumber = number;
    char text[32];
    std::snprintf(text, sizeof text, "%.0lf", number);
    offline::PutSlot(m_CurrentRecord.OrderNumber, text);
    std::memset(m_CurrentRecord.ResultText, ' ', sizeof m_CurrentRecord.ResultText);
    ++m_nConfirmed;
    // A file lost keeps the outcome in memory only; the next send answers so.
    WriteCurrentLine(position);
    return kOfflnReplyWritten;
}

int CCloseoutOfflnOrdHelperFO::TakeRefusal(const HostMessage& message) {
    uint16_t error = 0;
    std::memcpy(&error, message.data + 12, sizeof error);
    const int position = m_InFlight.position;
    m_InFlight = InFlight{};
    m_nErrorCode = error;
    m_nMessageId = 0;
    m_ErrorText.clear();
    BlankResults(m_CurrentRecord);
    offline::PutErrorMark(m_CurrentRecord.ResultText, error);
    WriteCurrentLine(position);
    return kOfflnOrderRefused;
}
