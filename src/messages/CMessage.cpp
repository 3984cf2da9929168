#include "messages/CMessage.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "messages/COnLineFilter.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageLineRing.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/WindowThreadCall.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

namespace {

struct BaseText {
    int code;
    const char* text;
};

const BaseText kBaseErrorTexts[] = {
    {16000, "Market is not open for trading."},
    {16003, "System Error was encountered.Please call the exchange."},
    {16017, "Cambio en el internio. Por favor revise los campos."},
    {16035, "Not available for trading. Try later."},
    {16056, "Program Error."},
    {16104, "System could not complete your transaction - ADMIN notified."},
    {16169, "Order Priced ATO cannot be entered when a stock is open."},
    {16198, "Duplicate Modification or Cancellation request for same trade encountered."},
    {16251, "Trade Modification with difference in quantities is received."},
    {16260, "has been deleted but exists in file."},
    {16273, "not found."},
    {16278, "The Markets have not been opened for trading."},
    {16279, "The Contract has not yet been admitted for trading."},
    {16282, "The Order quantity is greater than the Issued capital."},
    {16283, "The Order Price is not a multiple of tick size."},
    {16284, "The Order Price is out of the day's price range."},
    {16285, "is not active."},
    {16303, "The Auction is Pending."},
    {16307, "The Order has been cancelled due to quantity freeze."},
    {16308, "The Order has been cancelled due to price freeze."},
    {16311, "The Solicitor period for the auction is over."},
    {16312, "The Competitor period for the auction is over."},
    {16313, "The auction period will cross Market closed time."},
    {16314, "The Auction cannot be cancelled."},
    {16315, "The limit price is worse than the trigger price."},
    {16316, "The Trigger price is not a multiple of tick size."},
    {16317, "AON attribute not allowed."},
    {16319, "AON attribute not allowed."},
    {16318, "MF attribute not allowed."},
    {16320, "MF attribute not allowed."},
    {16321, "MF quantity is greater than Disclosed quantity."},
    {16322, "MF quantity is not a multiple regular lot."},
    {16323, "MF quantity is greater than Original quantity."},
    {16324, "Disclosed quantity is greater than Original quantity."},
    {16325, "Disclosed quantity is not a multiple regular lot."},
    {16326, "GTD is greater than that specified at System."},
    {16327, "Odd Lot Quantity cannot be greater than or equal to regular lot size."},
    {16328, "Quantity is not a multiple of regular lot."},
    {16329, "Trading member not permitted in market."},
    {16330, "is suspended."},
    {16343, "The Order to be cancelled has changed."},
    {16344, "The Order cannot be cancelled."},
    {16345, "Initiator Order cannot be cancelled."},
    {16346, "The Order cannot be modified."},
    {16348, "- Trading not allowed."},
    {16357, "Control has rejected the Negotiated Trade."},
    {16363, "Status is in the required state."},
    {16372, "Order Entry Not Allowed as User is of Inquiry type."},
    {16392, "TurnOver Limit not provided.Please Contact Exchange."},
    {16400, "DQ is less than minimum allowed."},
    {16532, "Branch Buy Order Limit has been exceeded."},
    {16533, "Branch Sell Order Limit has been exceeded."},
};
static_assert(sizeof kBaseErrorTexts / sizeof kBaseErrorTexts[0] == 52);

const BaseText kBaseEnumTexts[] = {
    {5, "SECURITY"}, {6, "BROKER"}, {7, "BROKER"}, {8, "USER"}, {9, "PARTICIPANT"}, {10, "COUNTER_BROKER"},
    {11, "ORD_NUMBER"}, {12, "NORMAL"}, {13, "ODDLOT"}, {14, "SPOT"}, {15, "AUCTION"}, {17, "PRICE_FREEZE"},
    {18, "QTY_FREEZE"},
};
static_assert(sizeof kBaseEnumTexts / sizeof kBaseEnumTexts[0] == 13);

int RowIndexSlotOf(int16_t code) { return int((uint32_t(uint16_t(code)) * 2654435769u) >> 24); }

}  // namespace

CMessage::CMessage(CAppSession& session, CKorvexDB& db) : m_Session(session), m_Db(db) {
    for (ROW_INDEX_SLOT& slot : m_RowIndex) slot = ROW_INDEX_SLOT{0, -1};
    m_JoinBuffer = new char[kJoinBufferSize];
    std::memset(m_JoinBuffer, 0, 4);

    const FormatOp status = &Run<CMessage, &CMessage::OnMarketStatus>;
    for (int16_t c : {TC_MARKET_PRE_OPEN, TC_MARKET_OPEN, TC_MARKET_CLOSE, TC_MARKET_STATUS_6571}) AddRow(c, status);
    AddRow(TC_GENERAL_MESSAGE, &Run<CMessage, &CMessage::OnGeneralMessage>);
    AddRow(TC_BCAST_AUCTION_STATUS, &Run<CMessage, &CMessage::OnMsg6581>);
    AddRow(TC_TURNOVER_DEACTIVATED, &Run<CMessage, &CMessage::OnTurnoverMsg>);
    AddRow(TC_TURNOVER_REACTIVATED, &Run<CMessage, &CMessage::OnTurnoverMsg>);
    AddRow(TC_SECURITY_ELIGIBILITY, &Run<CMessage, &CMessage::OnSecurityEligibility>);
    AddRow(TC_MARKET_OPEN_MSG, &Run<CMessage, &CMessage::OnMsg6013>);
    for (int16_t c : {TC_LOGON_REPLY, TC_PASSWORD_EXPIRY_MSG, TC_DEALER_LOGON_REPLY})
        AddRow(c, &Run<CMessage, &CMessage::OnPasswordExpiry>);
    AddRow(TC_BRANCH_LIMIT_MSG, &Run<CMessage, &CMessage::OnBranchLimitMsg>);
    AddRow(TC_NT_ORDER_NOTICE, &Run<CMessage, &CMessage::OnMsg2009>);
    for (int16_t c : {TC_NT_ORDER_TO_REGULAR_LOT, TC_NT_REQUEST_REJECTED, TC_NT_REQUEST_APPROVED})
        AddRow(c, &Run<CMessage, &CMessage::OnMsg2008>);
    AddRow(TC_STOP_TRIGGERED, &Run<CMessage, &CMessage::OnTriggerMsg>);
    AddRow(TC_ORDER_RECORD_UPDATE, &Run<CMessage, &CMessage::OnMsg2012>);
    for (int16_t c : {TC_REJECT_LINE_1, TC_REJECT_LINE_2, TC_REJECT_LINE_3})
        AddRow(c, &Run<CMessage, &CMessage::OnRejectMsg>);
    AddRow(TC_MASS_CANCEL_REPLY, &Run<CMessage, &CMessage::OnMassCancelReply>);
    for (int16_t c : {TC_TRADE_CANCEL_REPLY, TC_TRADE_CANCEL_REQUESTED, TC_TRADE_CANCEL_DONE, TC_TRADE_MODIFY_REPLY,
                      TC_TRADE_MODIFY_REQUESTED, TC_TRADE_MODIFY_DONE})
        AddRow(c, &Run<CMessage, &CMessage::OnTradeModCxlMsg>);
    for (int16_t c : {TC_TRADE_CANCELLED, TC_TRADE_MODIFIED, TC_TRADE_CANCEL_REJECTED, TC_TRADE_MODIFY_REJECTED})
        AddRow(c, &Run<CMessage, &CMessage::OnTradeMsg>);
    AddRow(TC_TRADE_CONFIRMATION, &Run<CMessage, &CMessage::OnTradeMsg2222>);
    for (int16_t c : {TC_ORDER_MSG_2292,         TC_ORDER_ERROR,
                      TC_ORDER_ENTRY_RL_REPLY,   TC_ORDER_MSG_2162,
                      TC_ORDER_ENTRY_OL_REPLY,   TC_ORDER_ENTRY_ST_REPLY,
                      TC_ORDER_ENTRY_SL_REPLY,   TC_ORDER_ENTRY_AU_REPLY,
                      TC_ORDER_ENTRY_NT_REPLY,   TC_ORDER_MSG_2003,
                      TC_ORDER_MSG_2023,         TC_ORDER_MSG_2033,
                      TC_ORDER_MSG_2025,         TC_ORDER_MSG_2027,
                      TC_ORDER_MSG_2035,         TC_ORDER_MSG_2029,
                      TC_ORDER_MSG_2031,         TC_ORDER_MODIFY_REPLY,
                      TC_ORDER_CANCEL_REPLY,     TC_ORDER_CONFIRMED,
                      TC_ORDER_CANCEL_CONFIRMED, TC_ORDER_MODIFY_CONFIRMED,
                      TC_ORDER_SYSTEM_CANCELLED, TC_ORDER_MODIFY_REJECTED,
                      TC_ORDER_CANCEL_REJECTED,  TC_AUCTION_ORDER_MODIFIED,
                      TC_AUCTION_ORDER_MSG_2077, TC_AUCTION_ORDER_MSG_2078})
        AddRow(c, &Run<CMessage, &CMessage::OnOrderMsg>);
    AddRow(TC_TEXT_MSG, &Run<CMessage, &CMessage::OnTextMsg5295>);
    AddRow(TC_OUTAGE, &Run<CMessage, &CMessage::OnOutage>);
    AddRow(TC_OUTAGE_2, &Run<CMessage, &CMessage::OnOutage>);

    for (const auto& t : kBaseEnumTexts) m_EnumTexts[t.code] = t.text;
    m_ErrorTexts.reserve(500);
    for (const auto& t : kBaseErrorTexts) m_ErrorTexts[t.code] = t.text;
}

CMessage::~CMessage() { delete[] m_JoinBuffer; }

void CMessage::AddRow(int16_t code, FormatOp op) {
    if (m_RowCount >= kHandlerRows) return;
    const int row = m_RowCount++;
    m_Handlers[row] = HANDLER_ENTRY{code, op};
    static_assert((kRowIndexSlots & (kRowIndexSlots - 1)) == 0 && kRowIndexSlots <= 256);
    for (int i = RowIndexSlotOf(code);; i = (i + 1) & (kRowIndexSlots - 1)) {
        ROW_INDEX_SLOT& slot = m_RowIndex[i];
        if (slot.row >= 0 && slot.code != code) continue;
        if (slot.row < 0) slot = ROW_INDEX_SLOT{code, int16_t(row)};  // a later row of a code never wins
        return;
    }
}

int CMessage::FirstRowOf(int code) const {
    if (code < INT16_MIN || code > INT16_MAX) return -1;
    for (int i = RowIndexSlotOf(int16_t(code));; i = (i + 1) & (kRowIndexSlots - 1)) {
        const ROW_INDEX_SLOT& slot = m_RowIndex[i];
        if (slot.row < 0) return -1;
        if (slot.code == code) return slot.row;
    }
}

void CMessage::FormatHostMessage(int* handled, HostMessage message, int code, MSG_AREA_RECORD* record,
                                 uint16_t* flags) {
    // The code's first row handles the message.
    if (const int i = *handled == 0 ? FirstRowOf(code) : -1; i >= 0) {
        *handled = 1;
        if (message.data == nullptr || message.length < RequiredLength(int16_t(code))) {
            *flags = 0;
            CUtility::WriteAppLog("Host message " + std::to_string(code) + " of " + std::to_string(message.length) +
                                  " bytes is too short; dropped");
            return;
        }
        m_Handlers[i].op(*this, message, record, flags);
    }
    if (*handled == 0) OnUnknownCode(message, record, flags);
}

void CMessage::ClearJoinBuffer(int lineCount) {
    m_JoinBuffer[0] = '\0';
    m_JoinLineCount = lineCount;
}

void CMessage::AppendLine(const char* line) {
    const size_t used = strnlen(m_JoinBuffer, kJoinBufferSize);
    const size_t n = strnlen(line, kMsgLineChars);
    if (used + n + 2 > kJoinBufferSize) return;  // four lines of 150 always fit
    std::memcpy(m_JoinBuffer + used, line, n);
    m_JoinBuffer[used + n] = '\n';
    m_JoinBuffer[used + n + 1] = '\0';
}

LRESULT CMessage::SendLinesToWindows(const MSG_AREA_RECORD* record, int market) {
    int pane = 0;
    if (std::strncmp(record->category, "SYS", 4) != 0) {
        COnLineFilter* filter = m_OnlineFilters[1];
        if (filter && filter->Accepts(*record, m_MarketIndex)) pane = 1;
    }
    // The panes are looked up at each send: a pane that is gone drops the line.
    const HWND window = m_Session.GetRegisteredWindowHandle(kKindMessageWindow, pane);
    if (window == nullptr || !::IsWindow(window)) return 0;
    const WPARAM wParam = (WPARAM(uint32_t(market)) << 16) | WPARAM(m_JoinLineCount & 0xFFFF);
    return ::SendMessage(window, WM_MSG_AREA_TEXT, wParam, reinterpret_cast<LPARAM>(m_JoinBuffer));
}

void CMessage::ReloadMessageWindows() {
    if (g_MsgDownloadActive.load() != 0 && m_Session.GetLoggedOnMarketCount() > 1) return;
    std::vector<std::string> lines[2];
    m_Db.GetLatestMsgLines(lines[0], lines[1], MessageLineRing::kSlots, int16_t(m_MarketIndex));
    // Each pane loads its ring on its own thread.
    for (int i = 0; i < 2; ++i)
        AfxCallOnWindowThread(m_Session.GetRegisteredWindowHandle(kKindMessageWindow, i), [&](CWnd& w) {
            if (auto* pane = dynamic_cast<CMessagePane*>(&w)) pane->GetLineRing().Load(lines[i], m_MarketIndex);
        });
}

int CMessage::TrimmedLength(const char* text, int16_t length) {
    int n = length;
    while (n > 0 && !std::isgraph(static_cast<unsigned char>(text[n - 1]))) --n;
    return n;
}
