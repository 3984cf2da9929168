// The order and trade host helper's own interface: every operation through
// which the terminal speaks the order and trade part of the interactive
// protocol, in slot order (after the destructor). COTHostHelperFOImpl is its
// only implementation; the formatter reaches the same object through its
// narrower COTHostHelperFO.
#pragma once

#include <cstdint>
#include <string>

#include "common/OrderRecords.h"
#include "messages/MsgAreaRecord.h"
#include "messages/TextMaps.h"

// Only pointers to these two records appear below, so forward declarations are enough and a change
// to their layout does not reach every includer of this header.
struct ldb_order_info;
struct ldb_gvup_info;

// Apart from the destructor every operation is pure virtual. The trailing numbers give the slots,
// so a method inserted in the middle shifts all that follow it. Most On and Format operations take
// the received message, the message record to fill and `line`, the text to write. The
// implementation steps through that text in lines of 151 bytes, four at most: the fourth starts at
// byte 453, so a buffer for all four needs 604 bytes.
class COTHostHelper {
public:
    // Virtual, so that deleting through this interface runs the implementation's destructor. The
    // implementation has a second polymorphic base, so convert between the two interfaces with C++
    // casts that adjust the pointer, not by reinterpreting it.
    virtual ~COTHostHelper() = default;

    // Rebuilds the per-contract totals from the trades in the user database. The lookup by token
    // is not part of this interface.
    virtual void LoadTradedQuantities() = 0;                                                               // 1
    // `prices`: the order's price texts as its checks read them (null: read here).
    virtual int BuildOrderRequest(ORDER_INFO order, const ORDER_INFO* booked, const ORDER_PRICES* prices) = 0;         // 2
    // Takes the order by value, as the normal builder does, so whatever the builder changes in it
    // stays out of the caller's record. Both answer 1 when the request was posted or parked for
    // the allowance and 0 when nothing was sent; a 1 is therefore no proof that the host has it
    // yet.
    virtual int BuildAuctionOrderRequest(ORDER_INFO order, const ORDER_INFO* booked, const ORDER_PRICES* prices) = 0;  // 3
    // Fills the record from the message alone, without reading the database, so fields the message
    // lacks are not completed from a stored order.
    virtual int UnpackOrderRecord(HostMessage m, ldb_order_info* out) = 0;                                    // 4
    // Changes only the local order: a triggered stop order gets its new book and times, or is
    // deleted. There is no record or line parameter, so it produces no text.
    virtual void OnStopNotification(HostMessage m) = 0;                                                       // 5
    // Sets the fields by which messages are filtered: time, the "ORD" type, contract and broker.
    // The auction book has its own variant, with "GS" before the broker id and no expiry.
    virtual void FillMessageHeader(HostMessage m, MSG_AREA_RECORD* record) = 0;                              // 6
    virtual void OnOrderMsg2073(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                     // 7
    // Answers 1 when the local order changed and 0 when it was left alone, which covers a replayed
    // message, another user's order and a database failure alike. A 0 is thus not necessarily an
    // error.
    virtual int StoreOrderConfirm(HostMessage m) = 0;                                                         // 8
    // `errors` and `reasons` have the same type, so swapping them compiles and merely shows the
    // wrong texts.
    virtual void OnOrderMsg2231(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                                const CTextMap& reasons) = 0;                                                 // 9
    virtual void OnOrderEntryConfirm(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                // 10
    virtual void OnOrderMsg2011(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                     // 11
    virtual void OnOrderMsg2021(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                     // 12
    virtual void OnAuctionOrderMsg2005(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;              // 13
    virtual void OnOrderEchoSpare1(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                  // 14
    virtual void OnOrderEchoSpare2(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                  // 15
    // Writes the rejection as 2231 does but leaves the local order record untouched.
    virtual void OnCancelRejectSpare(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                                     const CTextMap& reasons) = 0;                                            // 16
    virtual void OnAuctionOrderMsg2044(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;              // 17
    virtual void OnAuctionOrderMsg2077(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;              // 18
    virtual void OnAuctionCancelRejectSpare(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                            const CTextMap& errors, const CTextMap& reasons) = 0;              // 19
    virtual void OnOrderMsg2081(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                     // 20
    virtual void OnNTOrderNotice(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                    // 21
    // The implementation answers 71 whatever the arguments are.
    virtual int GetConstant(int, int) = 0;                                                                    // 22
    virtual void OnOrderModConfirm(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                  // 23
    virtual void OnOrderMsg2074(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                     // 24
    // Here, and in 2072, 2075 and their auction twins, the maps come before `line`, while the 2231
    // operations take `line` first. Check the order when adding a call.
    virtual void OnOrderMsg2042(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                                const CTextMap& reasons, char* line) = 0;                                     // 25
    virtual void OnOrderMsg9002(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                     // 26
    // The three freeze notices take `reasons` directly after the message and have no error map.
    // They change no order record.
    virtual void OnFreezeAwaited(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) = 0;   // 27
    virtual void OnFreezeApproved(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) = 0;  // 28
    virtual void OnFreezeRejected(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record, char* line) = 0;  // 29
    virtual void OnOrderCxlConfirm(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                  // 30
    virtual void OnOrderMsg2072(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                                const CTextMap& reasons, char* line) = 0;                                     // 31
    virtual void OnOrderMsg2075(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                                const CTextMap& reasons, char* line) = 0;                                     // 32
    virtual void OnQuickCancelEcho(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                  // 33
    // The implementation also reaches this and the next two operations from its 2172, 2076 and
    // 2008 handlers, which just forward to them. A change here therefore shows on both routes.
    virtual void OnNegTradeApproved(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                 // 34
    virtual void OnNegTradeRejected(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                 // 35
    virtual void OnSentToRegularLot(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                 // 36
    // The suffixes do not follow the request codes: this one is for 5447, the second for 5566 and
    // the third, further down, for 5446. The auction twins are numbered differently, with 5446
    // first.
    virtual void FormatTradeModText(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                 // 37
    virtual void FormatTradeModText2(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                // 38
    virtual void OnMsg4509(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                          // 39
    virtual void OnMsg4508(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                          // 40
    // Give-up confirmations, 4502 and 4505 to 4507. The records are stored as well as the two
    // lines written, so this is more than formatting.
    virtual void OnGiveUpMsg(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                        // 41
    virtual void OnGiveUpMsgAuction(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                 // 42
    virtual void StoreAuctionGiveUp(HostMessage m) = 0;                                                       // 43
    virtual void StoreGiveUp(HostMessage m) = 0;                                                              // 44
    virtual void FormatGiveUpLine(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                   // 45
    virtual void UnpackGiveUpRecord(HostMessage m, ldb_gvup_info* out) = 0;                                   // 46
    virtual void OnMsg4511(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                          // 47
    virtual void StoreMsg4511(HostMessage m) = 0;                                                             // 48
    virtual void OnMsg4501(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                          // 49
    virtual void FormatMsg4501Line(HostMessage m, char* line) = 0;                                            // 50
    virtual void StoreMsg4509(HostMessage m) = 0;                                                             // 51
    virtual void StoreMsg4508(HostMessage m) = 0;                                                             // 52
    // Collateral limit messages; the line text itself comes from the Format operation below.
    virtual void OnCollateralMsg(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                    // 53
    virtual void FormatCollateralLine(HostMessage m, char* line) = 0;                                         // 54
    // Does nothing in the implementation, so a message routed here leaves no record and no line.
    virtual void IgnoreMessage(int, int, int) = 0;                                                            // 55
    // The four trade outcomes, 2282, 2286, 2287 and 2288, share one path that stores the outcome
    // beside the trade and then writes up to four lines. Only 2282 and 2287 retire the current
    // trade record.
    virtual void OnTradeMsg2288(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) = 0;  // 56
    virtual void OnTradeMsg2287(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) = 0;  // 57
    virtual void FormatTradeModText3(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                // 58
    // Replies to the terminal's own inquiries: the status text goes to `text` and the details to
    // the order record, not to a message line.
    virtual int OnReply1701(HostMessage reply, ORDER_INFO* record, std::string& text) = 0;                   // 59
    virtual int OnReply1711(HostMessage reply, ORDER_INFO* order, std::string& text) = 0;                    // 60
    virtual void OnTradeMsg2282(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) = 0;  // 61
    virtual void OnTradeMsg2286(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) = 0;  // 62
    // For request 5561; the second is for 5442 and the third for 5441. The auction versions run
    // the other way, from 5441 to 5561, so do not pair them by suffix.
    virtual void FormatTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                    // 63
    virtual void FormatTradeLine2(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                   // 64
    virtual void FormatTradeLine3(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                   // 65
    // Answers 0 for a duplicate fill with nothing to show. A fill the database refused still gives
    // 1 and its two lines, so 1 does not prove that the trade was stored.
    virtual int StoreTrade(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                          // 66
    virtual void OnAuctionOrderMsg2231(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                                       const CTextMap& reasons) = 0;                                          // 67
    virtual void OnAuctionOrderMsg2073(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;              // 68
    virtual void OnAuctionOrderMsg9002(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;              // 69
    virtual void OnAuctionOrderMsg2075(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                                       const CTextMap& reasons, char* line) = 0;                              // 70
    virtual void OnAuctionOrderMsg2072(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                                       const CTextMap& reasons, char* line) = 0;                              // 71
    virtual void OnAuctionOrderMsg2071(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;              // 72
    // Returns nothing because the line is written in every case, unlike the normal book's
    // StoreTrade.
    virtual void StoreAuctionTrade(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                  // 73
    // This and the next three steps work on auction order records, which are kept apart from the
    // normal ones.
    virtual int StoreAuctionOrderConfirm(HostMessage m) = 0;                                                  // 74
    virtual int StoreAuction2231(HostMessage m) = 0;                                                          // 75
    virtual int StoreAuction2077(HostMessage m) = 0;                                                          // 76
    virtual int StoreAuction2078(HostMessage m) = 0;                                                          // 77
    virtual void OnAuctionTradeMsg2282(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) = 0;  // 78
    virtual void OnAuctionTradeMsg2287(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) = 0;  // 79
    virtual void OnAuctionTradeMsg2288(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) = 0;  // 80
    virtual void FormatAuctionTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;             // 81
    virtual void FormatAuctionTradeLine2(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;            // 82
    virtual void FormatAuctionTradeLine3(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;            // 83
    // For request 5446; the second is for 5447 and the third for 5566.
    virtual void FormatAuctionTradeModText(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;          // 84
    virtual void FormatAuctionTradeModText2(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;         // 85
    virtual void FormatAuctionTradeModText3(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;         // 86
    virtual void OnAuctionTradeMsg2286(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& errors) = 0;  // 87
    // Also cancels each open order and spread order locally, at the outage's log time, so the book
    // changes along with the text.
    virtual void OnOutageStart(HostMessage m, MSG_AREA_RECORD* record, char* line) = 0;                      // 88
};
