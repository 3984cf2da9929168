// The order and trade host helper: the one object through which the
// terminal builds and sends the order and trade requests of the
// currency-derivatives market, keeps the requests parked for the send
// allowance, the local order sequence number, the trade-modification marks
// and the traded-quantity map. It implements the helper's own interface
// (COTHostHelper) and the formatter's narrower one (COTHostHelperFO); the
// confirmation operations are filled in by their own files.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "common/OrderRecords.h"
#include "messages/COTHostHelperFO.h"
#include "ordertrade/COTHostHelper.h"
#include "ordertrade/COTHostLink.h"
#include "ordertrade/HostRecords.h"
#include "runtime/CPendingMsgQ.h"

struct MULTILEG_ORDER_DETAILS;
struct ORDER_BOOK_FILL;

class COTHostHelperFOImpl : public COTHostHelperFO, public COTHostHelper {
public:
    COTHostHelperFOImpl();
    ~COTHostHelperFOImpl() override;
    COTHostHelperFOImpl(const COTHostHelperFOImpl&) = delete;
    COTHostHelperFOImpl& operator=(const COTHostHelperFOImpl&) = delete;

    // The link to the session; null (the state before wiring) sends nothing.
    void SetLink(COTHostLink* link) { m_Link.store(link); }
    COTHostLink* GetLink() const { return m_Link.load(); }

    // ---- Order requests ------------------------------------------------------
    // 1 posted or parked for the allowance, 0 nothing sent.
    int BuildOrderRequest(ORDER_INFO order, const ORDER_INFO* booked, const ORDER_PRICES* prices) override;
    int BuildAuctionOrderRequest(ORDER_INFO order, const ORDER_INFO* booked, const ORDER_PRICES* prices) override;
    // Close-out orders (book type 1 only); posted directly.
    int SendOrderRequestFromOrder(ORDER_INFO order, const char* brokerId);

    // ---- Trade requests and inquiries (posted directly, no sequence number) ----
    // 1 posted, 0 not.
    int SendTradeCancellation(TRADE_INFO trade);
    int SendTradeCancellationNoExpiry(TRADE_INFO trade);
    int SendTradeModification(TRADE_INFO modified, TRADE_INFO booked);
    int SendTradeModificationNoExpiry(TRADE_INFO modified, TRADE_INFO booked);
    // The marks byte of a modification: the fields of the requesting side(s) that changed.
    static uint8_t ComputeTradeModMarks(const TRADE_INFO& modified, const TRADE_INFO& booked);
    int SendRequest1700(int32_t tradeNumber);           // 0 posted, 3 not
    int SendRequest58(double orderNumber, int kind);    // 71 posted, 103 not
    int SendRequest1730(ORDER_INFO order);              // 1 posted, 0 not
    int SendRequest1740(const char* text, int16_t auctionNumber, int16_t kind);

    // ---- Mass cancellation --------------------------------------------------
    // The filter's placeholders mean "any"; 1 posted, 0 not. No sequence number.
    int SendMassCancel(ORDER_INFO filter);
    // The filter of the user-level (userLevel 1) or trading-member kill switch.
    ORDER_INFO MakeKillSwitchFilter(int userLevel);
    // Fills the kill switch's filter and sends it.
    int SendKillSwitch(int userLevel);

    // ---- Spread and multi-leg orders -----------------------------------------
    // 1 posted (the sequence counter advanced), 0 not.
    int SendOrderRequest480(const SPREAD_ORDER_BLOCK* block);
    // The request in machine order (flags words, reason and sequence number
    // aside); ReverseSpreadOrderRequest makes the body big-endian.
    void FillSpreadOrderRequest(const SPREAD_ORDER_BLOCK& block, SPREAD_ORDER_REQUEST& r);
    static void ReverseSpreadOrderRequest(SPREAD_ORDER_REQUEST& r);
    // A two-leg spread order record of the 480-byte layout into the details.
    void UnpackSpreadOrderDetails(const SPREAD_ORDER_REQUEST& record, MULTILEG_ORDER_DETAILS* out);

    // ---- Parked requests and the sequence number ------------------------------
    int FlushPendingRequests();
    // How many parked requests were dropped; each is written to the application log.
    int DiscardPendingRequests();
    int GetPendingCount();
    // At the end of logon: the counter from the user database (unchanged
    // when nothing is stored).
    void LoadSequenceNumber();
    // The number the last numbered request took.
    int32_t GetSequenceNumber();
    void SetSequenceNumber(int32_t value);
    // Numbers are taken from the user database in blocks of this many: the
    // block's last number is stored (a synced commit) before the first of
    // them is sent, so a restart goes on above every number that may have
    // gone out, with one commit per block rather than one per request.
    static constexpr int32_t kSequenceBlock = 1000;

    // ---- Trade-modification marks ---------------------------------------------
    void StoreTradeModMarks(int32_t tradeNumber, uint8_t marks);
    int GetTradeModMarks(int32_t tradeNumber, uint8_t* marks);
    int RemoveTradeModMarks(int32_t tradeNumber);

    // ---- Small shared helpers ------------------------------------------------
    // Instrument name (6), a blank, symbol (10), blanks to 17 characters, NUL
    // (out holds 18 bytes); source is the 16-byte instrument-and-symbol part.
    static void FormatContractName(const char* source, char* out);
    static void CopyTypeCode(int typeCode, int16_t* target);
    static double IntPower(int base, int16_t exponent);

    // ---- The formatter's interface (confirmations: their own files) -------------
    void SetInstrumentType(int value) override { m_InstrumentType.store(value); }
    int GetInstrumentType() const { return m_InstrumentType.load(); }

    // Echoes of the user's own requests (OrderConfirmLines.cpp).
    void OnOrderEntryConfirm(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderMsg2011(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderMsg2021(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderMsg2081(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderModConfirm(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderCxlConfirm(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderMsg2073(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderMsg2074(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderMsg9002(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnMassCancelReply(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnQuickCancelEcho(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    static void FillQuickCancelHeader(HostMessage m, MSG_AREA_RECORD* record);
    static const char* GetSystemCancelText(int error);
    void OnOrderEchoSpare1(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderEchoSpare2(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    // The auction book (AuctionConfirmLines.cpp).
    void OnAuctionOrderMsg2005(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnAuctionOrderMsg2044(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnAuctionOrderMsg2071(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnAuctionOrderMsg2073(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnAuctionOrderMsg2077(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnAuctionOrderMsg9002(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnAuctionOrderMsg2072(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                               const CTextMap& reasons, char* line) override;
    void OnAuctionOrderMsg2075(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                               const CTextMap& reasons, char* line) override;
    void OnAuctionOrderMsg2231(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                               const CTextMap& reasons) override;
    void OnAuctionCancelRejectSpare(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                                    const CTextMap& reasons) override;
    // The normal header with "GS" before the broker id and no expiry.
    void FillAuctionMessageHeader(HostMessage m, MSG_AREA_RECORD* record);
    void WriteAuctionLine(HostMessage m, MSG_AREA_RECORD* record, char* line, const char* tail, bool remaining);
    char* WriteAuctionCancelLine(HostMessage m, MSG_AREA_RECORD* record, char* line);
    char* AppendAuctionCancelRejectTail(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                                        const CTextMap& reasons, bool described) {
        return AppendCancelRejectTail(m, record, line, errors, reasons, described);
    }
    // Freeze and negotiated-order notices (FreezeNotices.cpp); no record changes.
    void OnFreezeAwaited(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) override;
    void OnFreezeApproved(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) override;
    void OnFreezeRejected(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) override;
    void FormatRejectLine(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) override;
    void FormatRejectLine2(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) override;
    void FormatRejectLine3(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) override;
    void OnNTOrderNotice(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderMsg2009(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    // The first line of a freeze notice ("PFZ"/"VFZ"); answers the continuation line.
    char* FormatFreezeOrderText(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction);
    char* FormatAuctionFreezeOrderText(HostMessage m, MSG_AREA_RECORD* record, char* line) {
        return FormatFreezeOrderText(m, record, line, true);
    }
    void WriteFreezeNotice(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line,
                           const char* before, const char* after);
    // Rejections and cancellations by the host (OrderRejectLines.cpp).
    void OnOrderMsg2042(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors, const CTextMap& reasons,
                        char* line) override;
    void OnOrderMsg2072(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors, const CTextMap& reasons,
                        char* line) override;
    void OnOrderMsg2075(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors, const CTextMap& reasons,
                        char* line) override;
    void OnOrderMsg2231(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                        const CTextMap& reasons) override;
    // 2231 without its local record step.
    void OnCancelRejectSpare(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                             const CTextMap& reasons) override;
    // The cancellation rejection's tail, through its closing tab.
    void AppendCancelRejectedTail(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                                  const CTextMap& reasons, bool numbered);
    // The quick-cancellation rejection's tail; answers the line it ended on.
    char* AppendCancelRejectTail(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                                 const CTextMap& reasons, bool described);
    // WM_ORDER_BOOK_CHANGED to the outstanding-orders inquiry for a system cancellation; 1 posted.
    int NotifyOutstandingOrdersInq(HostMessage m);
    // WM_ORDER_BOOK_CHANGED with the trade code to the outstanding-orders
    // inquiry for a stored fill of the contract it shows; 1 posted.
    int NotifyOutstandingOrdersOfFill(int32_t token, const ORDER_BOOK_FILL& fill);
    // ---- Negotiated trade order messages (NegotiatedTrades.cpp) ----
    // 2172 approved, 2076 rejected (a status-6 version), 2008 sent to the
    // regular lot (a version on book 1); the formatter calls them by code.
    void OnOrderMsg2172(HostMessage m, MSG_AREA_RECORD* r, char* line) override { OnNegTradeApproved(m, r, line); }
    void OnOrderMsg2076(HostMessage m, MSG_AREA_RECORD* r, char* line) override { OnNegTradeRejected(m, r, line); }
    void OnOrderMsg2008(HostMessage m, MSG_AREA_RECORD* r, char* line) override { OnSentToRegularLot(m, r, line); }
    void OnNegTradeApproved(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnNegTradeRejected(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnSentToRegularLot(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    // 1 when the order's versions changed (one transaction; a repeated message changes nothing).
    int StoreNegTradeRejected(HostMessage m);
    int StoreSentToRegularLot(HostMessage m);
    // The order confirmation's filter fields, "ORD", two lines.
    void FillOrderMessageRecord(HostMessage m, MSG_AREA_RECORD* record);
    // Both lines from the start of line 1 (the line head is replaced); line 1 closed.
    void FormatNegTradeOrderLine(HostMessage m, char* line);
    void WriteNegTradeText(HostMessage m, MSG_AREA_RECORD* record, char* line, uint32_t closing);

    // ---- Trade cancellation and modification outcomes (TradeOutcomes.cpp) ----
    // 2282, 2286, 2287, 2288 of the normal books and their auction twins: the
    // outcome's record beside the trade, then up to four lines.
    void OnTradeMsg2282(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) override;
    void OnTradeMsg2286(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) override;
    void OnTradeMsg2287(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) override;
    void OnTradeMsg2288(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) override;
    void OnAuctionTradeMsg2282(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) override;
    void OnAuctionTradeMsg2286(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) override;
    void OnAuctionTradeMsg2287(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) override;
    void OnAuctionTradeMsg2288(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) override;
    void WriteTradeOutcome(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors, bool auction);
    // The filter fields: "TMD" for 2287, else "TRD"; the auction's: "TRD", "GS", no expiry.
    static void FillTradeOutcomeMessageRecord(HostMessage m, MSG_AREA_RECORD* record);
    static void FillAuctionOutcomeMessageRecord(HostMessage m, MSG_AREA_RECORD* record);
    // Each 1 when the records changed: one transaction; nothing for a trade
    // that is not stored or an outcome already recorded.
    int StoreTradeCancelled(HostMessage m);
    int StoreTradeCancelRejected(HostMessage m);
    int StoreTradeModified(HostMessage m);
    int StoreTradeModifyRejected(HostMessage m);
    int StoreAuctionTradeCancelled(HostMessage m);
    int StoreAuctionTradeCancelRejected(HostMessage m);
    int StoreAuctionTradeModified(HostMessage m);
    int StoreAuctionTradeModifyRejected(HostMessage m);
    // The outcome's current trade inside the caller's transaction, retired for
    // 2282 and 2287; 1 found (and retired), 0 missing or not written.
    int RetireTradeRecord(HostMessage m, ldb_order_info* newRecord, ldb_order_info* oldRecord, int16_t code);
    int RetireAuctionTradeRecord(HostMessage m, ldb_auction_order_info* newRecord, ldb_auction_order_info* oldRecord,
                                 int16_t code);
    // Line 1's text after the head, closed; line 2's side word. Answers line 2.
    char* AppendTradeOutcomeLine(HostMessage m, char* line) { return AppendOutcomeLine(m, line, false); }
    char* AppendAuctionTradeOutcomeLine(HostMessage m, char* line) { return AppendOutcomeLine(m, line, true); }
    char* AppendOutcomeLine(HostMessage m, char* line, bool auction);
    // The reason on the line after `line` (two for 16251), never past the fourth line.
    void AppendTradeRejectReason(HostMessage m, char* line, MSG_AREA_RECORD* record, const CTextMap& errors);
    void AppendAuctionTradeRejectReason(HostMessage m, char* line, MSG_AREA_RECORD* record, const CTextMap& errors) {
        AppendTradeRejectReason(m, line, record, errors);
    }
    // The 296-byte auction trade record of a trade confirmation.
    void HostTradeToAuctionRecord(HostMessage m, ldb_auction_order_info* record);
    // Auction trades (AuctionTrades.cpp): 2222 of book '7'; the line is always written.
    void StoreAuctionTrade(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    // 1 a fill already stored, 0 stored, -1 not stored (no auction order, or the database refused).
    int StoreAuctionTradeRecord(HostMessage m);
    // The fill applied to the auction order version read under the caller's
    // lock (already retired); adds the new current version. 0 added.
    int ApplyTradeToAuctionOrder(ldb_auction_order_info& trade, ldb_auction_order_info& order);
    static void FillAuctionTradeMessageRecord(HostMessage m, MSG_AREA_RECORD* record);
    // The request lines of auction trades (5441, 5442, 5561; 5446, 5447, 5566):
    // "GS" for the expiry, no blank after "at".
    void FormatAuctionTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line) override;      // 5441
    void FormatAuctionTradeLine2(HostMessage m, MSG_AREA_RECORD* record, char* line) override;     // 5442
    void FormatAuctionTradeLine3(HostMessage m, MSG_AREA_RECORD* record, char* line) override;     // 5561
    void FormatAuctionTradeModText(HostMessage m, MSG_AREA_RECORD* record, char* line) override;   // 5446
    void FormatAuctionTradeModText2(HostMessage m, MSG_AREA_RECORD* record, char* line) override;  // 5447
    void FormatAuctionTradeModText3(HostMessage m, MSG_AREA_RECORD* record, char* line) override;  // 5566
    char* FormatAuctionTradeRequestLine(HostMessage m, MSG_AREA_RECORD* record, char* line) {
        return FormatTradeRequestLine(m, record, line, true);
    }
    static void FillAuctionRequestMessageRecord(HostMessage m, MSG_AREA_RECORD* record);

    // ---- Give-up requests and the collateral limit (GiveUpMessages.cpp) ----
    void OnMsg4501(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void FormatMsg4501Line(HostMessage m, char* line) override;
    void OnCollateralMsg(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void FormatCollateralLine(HostMessage m, char* line) override;
    // Give-up confirmations (4502, 4505-4507): the record's filter fields, the
    // give-up or trade records, the slip, two lines.
    void OnGiveUpMsg(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnGiveUpMsgAuction(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    static void FillGiveUpRecord(HostMessage m, MSG_AREA_RECORD* record);
    void StoreGiveUp(HostMessage m) override;
    void StoreAuctionGiveUp(HostMessage m) override;
    void StoreGiveUpOutcome(HostMessage m, bool auction);
    void UnpackGiveUpRecord(HostMessage m, ldb_gvup_info* out) override;
    // Participant trades (4508-4510) and the give-up flag (4511, 4512).
    void OnMsg4508(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnMsg4509(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    static void FillParticipantTradeRecord(HostMessage m, MSG_AREA_RECORD* record);
    static void BuildGiveUpRecord(HostMessage m, ldb_gvup_info* out);
    void StoreMsg4508(HostMessage m) override;
    void StoreMsg4509(HostMessage m) override;
    void OnMsg4511(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void StoreMsg4511(HostMessage m) override;
    void FormatGiveUpLine(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void FormatParticipantTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line);
    // A contract's price precision and multiplier by symbol (7 and 1000 when unknown).
    struct ContractFigures {
        int decimals = 7;
        int32_t multiplier = 1000;
    };
    ContractFigures LookUpContract(const uint8_t* symbol);
    // "at", the price and " Amt" with the trade value of the quantity.
    std::string PriceAndAmount(const uint8_t* instrument, const uint8_t* symbol, int32_t quantity, int32_t price);
    // The line head these messages write themselves: the time, "M/C :" and the machine digit.
    static void AppendMessagePrefix(HostMessage m, int32_t time, char* line);

    // ---- Spread, two-leg and three-leg confirmations (SpreadConfirmations.cpp, SpreadConfirmLines.cpp) ----
    void OnOrderConfirmUnsolicited(int16_t code, HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    void OnOrderConfirmUnsolicited(int16_t code, HostMessage m, MSG_AREA_RECORD* record, char* line,
                                   const CTextMap& errors, const CTextMap& reasons) override;
    // The family's common steps; the tables are null for the codes the formatter gives none.
    void WriteSpreadConfirmation(int16_t code, HostMessage m, MSG_AREA_RECORD* record, char* line,
                                 const CTextMap* errors, const CTextMap* reasons);
    // The local spread order record of a confirmation; `current` gives the times it keeps (may be null).
    void UnpackSpreadOrderRecord(HostMessage m, ldb_spd_order_info* out, const ldb_spd_order_info* current);
    // The code's local step (entry, cancel, system cancel, modify, reject, request reject) as one
    // transaction; 1 when it changed the records.
    int StoreSpreadStep(HostMessage m);
    static void FillSpreadMessageRecord(HostMessage m, MSG_AREA_RECORD* record, int16_t lines);
    // WM_ORDER_BOOK_CHANGED to the spread outstanding-orders window showing the order's two legs; 1 posted.
    int NotifySpreadWindow(HostMessage m);
    void WriteSpreadLines(int16_t code, HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap* errors,
                          const CTextMap* reasons);
    // Piece builders; each answers the line it ended on. Legs are 0, 1, 2.
    char* AppendLegContract(HostMessage m, MSG_AREA_RECORD* record, char* line, int leg, bool breakAfterName);
    static void AppendBookLetter(HostMessage m, char* line, const char* after);
    std::string SpreadPricePiece(HostMessage m, int32_t value, uint16_t flags, const uint8_t* symbol,
                                 bool difference);
    char* AppendSpreadLeg1(HostMessage m, MSG_AREA_RECORD* record, char* line);
    char* AppendSpreadLeg2(HostMessage m, MSG_AREA_RECORD* record, char* line);
    char* AppendComboLeg1(HostMessage m, MSG_AREA_RECORD* record, char* line);
    char* AppendComboLeg2(HostMessage m, MSG_AREA_RECORD* record, char* line);
    char* AppendComboLeg3(HostMessage m, MSG_AREA_RECORD* record, char* line);
    char* AppendMultiLegTerms(HostMessage m, MSG_AREA_RECORD* record, char* line);
    static void AppendSpreadOrderNo(HostMessage m, char* line);
    static void AppendComboOrderNo(HostMessage m, char* line, int legs);
    static void AppendCombo2LOrderNo(HostMessage m, char* line) { AppendComboOrderNo(m, line, 2); }
    static void AppendCombo3LOrderNo(HostMessage m, char* line) { AppendComboOrderNo(m, line, 3); }
    // "CAN"/"CFO " "request rejected - " and the error's texts.
    static void AppendRejectionTail(HostMessage m, char* line, const CTextMap* errors, const CTextMap* reasons,
                                    bool requestReject, bool multiLeg);
    static void AppendSpreadRejectTail(HostMessage m, char* line, const CTextMap* e, const CTextMap* r) {
        AppendRejectionTail(m, line, e, r, false, false);
    }
    static void AppendMultiLegRejectTail(HostMessage m, char* line, const CTextMap* e, const CTextMap* r) {
        AppendRejectionTail(m, line, e, r, false, true);
    }
    static void AppendRequestRejectTail(HostMessage m, char* line, const CTextMap* e, const CTextMap* r) {
        AppendRejectionTail(m, line, e, r, true, false);
    }
    static char* AppendMultiLegCancelText(HostMessage m, MSG_AREA_RECORD* record, char* line);
    static char* AppendSystemCauseLine(MSG_AREA_RECORD* record, char* line, int16_t lines, const char* cause);
    static char* AppendSelfTradeCancelText(MSG_AREA_RECORD* record, char* line);
    static char* AppendSelfTradeCancelText2(MSG_AREA_RECORD* record, char* line);
    static char* AppendPriceRangeCancelText(MSG_AREA_RECORD* record, char* line);
    // ---- Trade confirmations (TradeConfirmations.cpp) ----
    // 2222 of the normal books: 1 stored (or refused by the database) and the
    // two lines written; a duplicate 0 (nothing to show), or 1 when its
    // message record with these lines is not stored.
    int StoreTrade(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    // 1 a duplicate, 0 stored, -1 not stored (lock refused or write failed;
    // logged with the fill and order numbers, the totals left).
    int StoreTradeRecord(HostMessage m);
    // The 312-byte trade record of a trade confirmation (2222, 2282, 2286-2288).
    void HostTradeToOrderRecord(HostMessage m, ldb_order_info* record);
    // The confirmation's own fields of that record, without the order's
    // (cleared); false for a short confirmation.
    bool HostTradeFieldsOf(HostMessage m, ldb_order_info* record);
    bool TypeSixSession();
    // The fill applied to the order version read under the caller's lock
    // (already retired); adds the new current version. 0 added, else the database's answer.
    int ApplyTradeToOrder(const ldb_order_info& trade, ldb_order_info& order);
    // The fill applied to the spread order's current version inside the
    // caller's transaction; `spreadKind` gets the record's kind (0 none). 0,
    // or the database's answer when a write failed after the version was
    // retired (the caller then aborts).
    int ApplyTradeToSpreadOrder(const ldb_order_info& trade, int16_t* spreadKind);
    // Adds to the token's traded quantities and tells every market watch;
    // nothing for member category 3.
    void UpdateTradedQuantity(int32_t token, double buyDelta, double sellDelta);
    static void FillTradeMessageRecord(HostMessage m, MSG_AREA_RECORD* record);
    // The book's letter and `after`; nothing for a book outside 1-7.
    static void AppendBookLetter(int16_t book, char* line, const char* after);
    static int16_t BytesToBranchNumber(const int16_t* values, int count);
    // The branch a trade line shows and stores: header bytes 35-36 for user type 6, else the session's.
    int16_t TradeBranchNumber(HostMessage m);
    // The trade's two lines (steps after the record is stored).
    void WriteTradeLines(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction = false);
    // "O "/"C "/"**** ", "U ", the contract, expiry, strike and option type of a trade confirmation.
    void AppendTradeContract(HostMessage m, char* line, bool auction = false);
    // The fill price ("***" above 214.7483647) and " Amt " with the value of the quantity.
    std::string TradePriceAndAmount(HostMessage m, int32_t quantity);
    // The client part of line 2: "CLI", the account and the PAN as the member's broker id allows.
    void AppendTradeClient(HostMessage m, char* line, bool auction = false);
    // ---- Trade cancellation and modification request lines (TradeLines.cpp) ----
    void FormatTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line) override;     // 5561
    void FormatTradeLine2(HostMessage m, MSG_AREA_RECORD* record, char* line) override;    // 5442
    void FormatTradeLine3(HostMessage m, MSG_AREA_RECORD* record, char* line) override;    // 5441
    void FormatTradeModText(HostMessage m, MSG_AREA_RECORD* record, char* line) override;  // 5447
    void FormatTradeModText2(HostMessage m, MSG_AREA_RECORD* record, char* line) override; // 5566
    void FormatTradeModText3(HostMessage m, MSG_AREA_RECORD* record, char* line) override; // 5446
    // The request's contract, quantity, price and trade number; line 2's side word. Answers line 2.
    char* FormatTradeRequestLine(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction = false);
    static void FillTradeRequestMessageRecord(HostMessage m, MSG_AREA_RECORD* record);
    void WriteTradeCancelLines(HostMessage m, MSG_AREA_RECORD* record, char* line, const char* text, bool onLine2,
                               bool auction = false);
    void WriteTradeModList(HostMessage m, MSG_AREA_RECORD* record, char* line, bool onLine2, bool auction = false);
    void WriteTradeModShortList(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction = false);
    // ---- Stop trigger and outage (StopAndOutage.cpp) ----
    // Stores the new book and times of a triggered order, or deletes it.
    void OnStopNotification(HostMessage m) override;
    void OnOutageStart(HostMessage m, MSG_AREA_RECORD* record, char* line) override;
    // Each open order (spread order) cancelled at the outage's log time; how many.
    int CancelOrdersOnOutage(HostMessage m);
    int CancelSpreadOrdersOnOutage(HostMessage m);
    int GetTradedQuantities(int32_t token, TRDQTYDATA* out) override;
    void LoadTradedQuantities() override;
    void RebuildTradedQuantities();

    // Which requests the builders send: consulting the allowance (the order
    // entry path) or posting directly. Takes the next number, writes it at
    // `sequenceField`, posts or parks, and advances the counter, as one step.
    int SendNumbered(void* request, size_t length, uint8_t* sequenceField, bool consultAllowance);
    void ReserveSequenceNumber(COTHostLink* link, int32_t number);
    // Posts a request that carries no sequence number.
    int PostUnnumbered(const void* request, size_t length);

    // ---- Replies to the terminal's own requests (COTHostHelperFOReplies.cpp) ----
    // Decides by the reply's code what it means: fills `code` first, the
    // window's status text, the order record of the inquiry replies; 1 success,
    // 0 failure, unknown code or a spread reply. The reply's body is reversed
    // in place. `multiLeg` may be null for callers that never get 1723/1725.
    int ProcessReply(HostMessage reply, ORDER_INFO* order, MULTILEG_ORDER_DETAILS* multiLeg, int* code,
                     std::string& text);
    // The 128-character text at 54 cut after its last full stop ("" without one).
    static std::string GetReplyErrorText(HostMessage reply);
    static std::string GetAuctionEntryErrorText(HostMessage reply) { return GetReplyErrorText(reply); }
    static void FormatOrderReplyText(HostMessage reply, std::string& text);
    static int OnMassCancelReply(HostMessage reply, std::string& text);
    static void FormatSpreadReplyText(HostMessage reply, std::string& text);
    static void FormatTradeReplyText(HostMessage reply, std::string& text);
    int OnCancelCountReply(HostMessage reply, std::string& text);
    void UnpackAuctionDetails(HostMessage reply, ORDER_INFO* order);
    // Operations 59 and 60 (virtual: the dispatcher calls them through the object).
    int OnReply1701(HostMessage reply, ORDER_INFO* record, std::string& text) override;
    int OnReply1711(HostMessage reply, ORDER_INFO* order, std::string& text) override;
    void UnpackOrderDetails(HostMessage reply, ORDER_INFO* order);
    void UnpackAuctionOrderDetails(HostMessage reply, ORDER_INFO* order);
    void UnpackTradeDetails(HostMessage reply, ORDER_INFO* record);
    // A 1723/1725 reply (the 480-byte spread order layout) into the multi-leg details.
    void UnpackMultiLegDetails(HostMessage reply, MULTILEG_ORDER_DETAILS* out);
    int GetConstant(int, int) override { return 71; }
    void IgnoreMessage(int, int, int) override {}

    // ---- The order confirmation line (OrderConfirmLines.cpp) ----------------------
    // The record's filter fields: time, "ORD", contract, broker; two lines for the stored codes.
    void FillMessageHeader(HostMessage m, MSG_AREA_RECORD* record) override;
    // The description every confirmation shares; `remaining` shows the
    // remaining quantity instead of the total. Answers the line it ended on.
    // kAuction: the auction book's pieces; kAuctionCancel: those without the open/close piece (2044, 2077).
    enum class DescriptionForm { kNormal, kAuction, kAuctionCancel };
    char* AppendOrderDescription(HostMessage m, MSG_AREA_RECORD* record, char* line, bool remaining,
                                 DescriptionForm form = DescriptionForm::kNormal);
    void AppendCommonTerms(HostMessage m, char* line, uint16_t flags, bool remaining);
    char* AppendAuctionTerms(HostMessage m, MSG_AREA_RECORD* record, char* line, uint16_t flags, bool remaining);
    static void AppendOpenClose(HostMessage m, char* line);
    void AppendContractText(HostMessage m, char* line, bool remaining);
    void AppendBookExtras(HostMessage m, char* line, bool afterAccount);
    static void AppendAccountText(HostMessage m, char* line, bool withPan = true);
    static char* AppendRemarks(HostMessage m, MSG_AREA_RECORD* record, char* line);
    static void AppendSystemCancelNote(HostMessage m, char* line, bool remainingReversed);
    // Moves to the next 151-byte line and starts it with two tabs (stays on the fourth).
    static char* NextLine(MSG_AREA_RECORD* record, char* line);
    // A host price in the symbol's price format.
    std::string PriceText(const uint8_t* symbol, int32_t price);
    void WriteRequestedLine(HostMessage m, MSG_AREA_RECORD* record, char* line, const char* tail, bool remaining);

    // ---- Local order record steps (OrderRecordSteps.cpp) ----------------------------
    // Each runs on the confirmation as received, before its line, as one
    // transaction under the order record's write lock; 1 when it changed the
    // records, 0 when it left them (another user's order, no current record,
    // a replay, a short record or a database failure).
    int StoreOrderConfirm(HostMessage m) override;       // 2073
    int StoreModifyConfirm(HostMessage m);      // 2074
    int StoreCancelConfirm(HostMessage m);      // 2075
    int StoreSystemCancel(HostMessage m);       // 9002
    int StoreModifyReject(HostMessage m);       // 2042
    int StoreCancelReject(HostMessage m);       // 2072
    int StoreQuickCancelReject(HostMessage m);  // 2231
    // The auction book's steps, on auction order records.
    int StoreAuctionOrderConfirm(HostMessage m) override;   // 2073
    int StoreAuctionCancelConfirm(HostMessage m);  // 2075
    int StoreAuctionSystemCancel(HostMessage m);   // 9002
    int StoreAuctionCancelReject(HostMessage m);   // 2072
    int StoreAuction2231(HostMessage m) override;
    int StoreAuction2077(HostMessage m) override;
    int StoreAuction2078(HostMessage m) override;
    // The local record of a confirmation without reading the database, with
    // the logged-on user's branch and id, no PAN and no BOC/COL value; 944.
    int UnpackOrderRecord(HostMessage m, ldb_order_info* out) override;

    // The quick-cancellation outcome that the inquiry's reply sets.
    std::atomic<int16_t> m_QuickCancelOutcome{0};

private:
    int BuildCommon(ORDER_REQUEST& r, ORDER_INFO& order, const ORDER_INFO* booked, int variant,
                    const ORDER_PRICES* prices = nullptr);
    int SendTradeRequest(const TRADE_INFO& trade, const TRADE_INFO* booked, bool fullContract);

    std::atomic<COTHostLink*> m_Link{nullptr};
    std::atomic<int> m_InstrumentType{0};
    // One lock for the parked requests, the sequence counter and the marks:
    // the main and the interactive-connection threads build requests.
    std::mutex m_RequestLock;
    CPendingMsgQ m_Pending;
    int32_t m_SequenceNumber = 0;
    // The last number stored ahead in the user database of m_ReservedLink;
    // numbers above it are not sent before a new block is stored.
    int32_t m_ReservedUpTo = 0;
    COTHostLink* m_ReservedLink = nullptr;
    std::map<int32_t, uint8_t> m_TradeModMarks;
    std::mutex m_TradedLock;
    std::map<int32_t, TRDQTYDATA> m_TradedQuantities;
};

// The one helper, created on first use from any thread.
COTHostHelperFOImpl* GetOTHostHelperFO();
