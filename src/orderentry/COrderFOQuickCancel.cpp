// Quick order cancellation: all of the user's orders that match a set of
// criteria, with a question that spells out what will be cancelled.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/SessionValues.h"
#include "orderentry/TextIds.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "runtime/HostUnits.h"

using namespace orderentry;

namespace {
// Checks the criteria of a quick cancellation, gets the user's consent where needed and posts the
// request through the host helper. The criteria arrive as window fields, where a field still
// showing its caption counts as not filled in. Control then splits: for all instruments a question
// is built and a mass cancel follows a yes, while for one contract the token is first looked up in
// the local database and its market state is checked. The shared g_QuickCancelPending decides
// whether the single-contract path asks for a count or cancels. A result of 1 means the request
// was posted.
constexpr int kCd = 1;
constexpr const char* kContinue = "\nDo you want to continue?";

// Formats with two places are fine, because snprintf ignores surplus arguments. A text longer than
// 511 characters is cut.
std::string Joined(const char* format, const std::string& a, const std::string& b, const std::string& c = "") {
    char text[512];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str(), c.c_str());
    return text;
}

// The question of the outstanding-orders inquiry (kind 28).
std::string OrderBookQuestion(const ORDER_INFO& c) {
    // The side is tested first, so a buy or sell question names neither client nor book. Otherwise
    // the text has two parts, whose orders and which books. Client "AB12" with the stop-loss book
    // gives "All the following orders of client  AB12 will be cancelled", then the stop-loss line
    // and the request to continue.
    const std::string account = FieldText(c.account_filter);
    if (c.side == 1)
        return c.book_type == book::kAllBooks
                   ? "All RL/SL/MIT & Spread Buy orders across all instruments will be cancelled"
                   : "All Buy orders across all instruments will be cancelled";
    if (c.side == 2)
        return c.book_type == book::kAllBooks
                   ? "All RL/SL/MIT & Spread Sell orders across all instruments will be cancelled"
                   : "All Sell orders across all instruments will be cancelled";
    std::string first;
    // An account field that still holds its caption means no single client was chosen, so the
    // caption must not appear as a name.
    if (c.pro_client == 2 && IsCaption(account, kTextAccount))
        first = "All the following client orders will be cancelled";
    else if (c.pro_client == 2)
        first = Joined("%s %s %s", "All the following orders of client ", account, "will be cancelled");
    else if (c.pro_client == 1)
        first = "All the following pro orders will be cancelled";
    else
        first = "All the following orders will be cancelled";
    std::string second;
    switch (c.book_type) {
        case book::kAllBooks:
            second = "\n Normal orders. \n Spread orders. \n Auction Orders. \nDo you want to continue?";
            break;
        case book::kStopLoss: second = "\n Stop loss orders. \nDo you want to continue?"; break;
        case book::kRegularLot: second = "\n Regular Lot orders. \nDo you want to continue?"; break;
        case book::kAuction: second = "\n Auction orders. \nDo you want to continue?"; break;
        // Another book has no line of its own: the question still asks.
        default: second = kContinue; break;
    }
    return Joined("%s %s", first, second);
}

// The question of the spread outstanding orders (kind 31).
std::string SpreadBookQuestion(const ORDER_INFO& c) {
    // Same order of tests as in OrderBookQuestion, but the book type plays no part: the tail names
    // normal and spread orders in each case without a side.
    const std::string account = FieldText(c.account_filter);
    if (c.side == 1) return "All Spread & Normal Buy orders across all instruments will be cancelled";
    if (c.side == 2) return "All Spread & Normal Sell orders across all instruments will be cancelled";
    const std::string tail = " \n Normal orders. \n Spread orders. \nDo you want to continue?";
    if (c.pro_client == 2 && IsCaption(account, kTextAccount))
        return "All the following client orders will be cancelled" + tail;
    if (c.pro_client == 2)
        return Joined("%s %s %s", "All the following orders of client ", account, "will be cancelled" + tail);
    if (c.pro_client == 1) return "All the following PRO orders will be cancelled" + tail;
    return "All the following orders will be cancelled" + tail;
}

// The question for all instruments; empty for a kind that is never asked.
std::string AllInstrumentsQuestion(const ORDER_INFO& c, int32_t kind) {
    // QuickCancel refuses on an empty text without asking, so a new kind needs a case here before
    // it can cancel across all instruments.
    switch (kind) {
        case 20:
            return StringText(c.side == 1   ? kTextAllBuyOrdersCancelled
                              : c.side == 2 ? kTextAllSellOrdersCancelled
                                            : kTextAllOrdersCancelled);
        case 28: return OrderBookQuestion(c);
        case 31: return SpreadBookQuestion(c);
        default: return "";
    }
}
}  // namespace

// The criteria are taken by value, so the token, strike and option type set below do not reach the
// caller's record.
int COrderFO::QuickCancel(ORDER_INFO c, int32_t kind) {
    const CMarketSession& s = Session(kCd);
    const int16_t userType = s.m_UserType;
    // User type 4 must name a branch and a user, type 5 only a user; other types are not asked for
    // either.
    if (userType == 4 && IsEmptyOrCaption(FieldText(c.branch_id), kTextBranch)) return Fail(kTextBranchIdRequired, 104);
    if ((userType == 4 || userType == 5) && IsEmptyOrCaption(FieldText(c.user_id), kTextUser))
        return Fail(kTextUserIdRequired, 105);
    // The untouched instrument caption means all instruments. An empty instrument field does not,
    // and goes down the single-contract path.
    const bool all = IsCaption(FieldText(c.instrument_name), kTextInstr);
    const bool auction = c.book_type == book::kAuction;
    const bool noSymbol = IsEmptyOrCaption(FieldText(c.symbol), kTextSymbol);
    const bool noExpiry = IsEmptyOrCaption(FieldText(c.expiry_date), kTextNoDate);
    if (all) {
        // With all instruments the contract fields must be blank or still show their captions, so
        // that a half-filled contract is not taken as a wish to cancel everything. The expiry is
        // not looked at for auctions.
        const bool shape = noSymbol && IsEmptyOrCaption(FieldText(c.strike_price), kTextStrike) &&
                           IsEmptyOrCaption(FieldText(c.option_type), kTextOptionType) && (auction || noExpiry);
        if (!shape) return Fail(kTextNotAValidContract, 2);
    } else if (noSymbol || (!auction && noExpiry)) {
        return Fail(kTextNotAValidContract, 2);
    }
    if (c.book_type == book::kOddLot && OddLotMarketStatus(s) != 1) return Fail(kTextQuickCancelOnlyWhenOpen, 1);
    COTHostHelperFOImpl* helper = m_Link->Helper();
    if (all) {
        // Stands for all contracts in place of a real token. This path needs no database lookup
        // and sends the mass cancel straight after the yes, without asking the host for a count.
        c.token = -1;
        const std::string question = AllInstrumentsQuestion(c, kind);
        if (question.empty() || !AskYesNo(question)) return Fail(161, 3);
        if (helper != nullptr && helper->SendMassCancel(c)) {
            Fail(kTextSendingPleaseWait, 2);
            return 1;
        }
        ShowMessage(StringText(kTextOrderCommsFailed));
        return 0;
    }
    CKorvexDB* db = Db();
    char name[8] = {};
    // Copies at most 6 characters into a zeroed buffer of 8, so the name is terminated even if the
    // field is full.
    std::memcpy(name, c.instrument_name, strnlen(c.instrument_name, 6));
    ldb_instrument_info instrument{};
    if (db == nullptr || db->GetInstrumentInfo(name, &instrument) != 0) return Fail(kTextNotAValidContract, 2);
    CONTRACT_DESC key{};
    // One byte less than the member is copied; the key starts zeroed, so its last byte remains the
    // terminator.
    std::memcpy(key.instrument_name, c.instrument_name, sizeof key.instrument_name - 1);
    std::memcpy(key.symbol, c.symbol, sizeof key.symbol - 1);
    const int16_t code = instrument.instrument_id;
    // Codes below 101 and from 201 to 1000 have no strike or option type. Code 250 gets strike -1
    // and "XX", in the key for the lookup and in c for the request; codes 150 and 1001 use the
    // entered values.
    if (code < 101 || (code >= 201 && code <= 1000)) {
        SetText(c.strike_price, "-1");
        SetText(c.option_type, "XX");
        key.strike_price = -1;
        std::memcpy(key.option_type, "XX", 2);
    } else {
        key.strike_price = static_cast<int32_t>(runtime::HostUnits(FieldText(c.strike_price)));
        std::memcpy(key.option_type, c.option_type, sizeof key.option_type - 1);
    }
    // An auction contract is identified by its series, with -1 as expiry. Other contracts have the
    // fixed series "XX" and the entered expiry. Mixing the two would miss the contract.
    if (auction)
        std::memcpy(key.series, c.series, sizeof key.series - 1);
    else
        std::memcpy(key.series, "XX", 2);
    key.expiry_date = auction ? -1 : CUtility::ExpiryTextToExchTime(FieldText(c.expiry_date).c_str());
    // Used for the lookup only; the request carries the ca_level of the contract that was found.
    key.ca_level = 99;
    ldb_security_info contract{};
    if (db->LDBReadContract(key, &contract) != 0) return Fail(kTextNotAValidContract, 1);
    c.token = contract.token;
    c.ca_level = contract.ca_level;
    const int16_t b = c.book_type;
    // Books 1, 2, 3, 4, 8 and 10 are checked against market state 0 and book 5 against state 1.
    // Any other book passes without a check here. Eligibility is tested before status, so a
    // contract barred from the market gets that message even while the market is closed.
    if (b == 1 || b == 2 || b == 3 || b == 4 || b == 8 || b == 10) {
        if (contract.market_state[0].eligibility == '0') return Fail(kTextNotAllowedInNormalMarket, 2);
        // A suspended market still allows cancelling, as does an open one.
        const int16_t status = contract.market_state[0].status;
        if (status != marketstatus::kOpen && status != marketstatus::kSuspended)
            return Fail(kTextQuickCancelOnlyWhenOpen, 2);
    } else if (b == 5) {
        if (contract.market_state[1].eligibility == '0') return Fail(kTextNotAllowedInOddLotMarket, 2);
        const int16_t status = contract.market_state[1].status;
        if (status != marketstatus::kOpen && status != marketstatus::kSuspended)
            return Fail(kTextQuickCancelOnlyWhenOpen, 2);
    }
    // The order window's first call asks the host how many orders would go;
    // the second, after the count, cancels them.
    int posted = 0;
    // The flag is only read here, so this function does not itself move from counting to
    // cancelling. Without a helper posted stays 0 and the communication message follows.
    if (helper != nullptr)
        posted = g_QuickCancelPending.load() == 0 ? helper->SendRequest1730(c) : helper->SendMassCancel(c);
    if (posted) {
        Fail(kTextSendingPleaseWait, 2);
        return 1;
    }
    ShowMessage(StringText(kTextOrderCommsFailed));
    return 0;
}
