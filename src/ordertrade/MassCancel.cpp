// The mass cancellation request (2060): the second step of a quick order
// cancellation, and the kill switches of the user and of the trading member.

#include <cstdio>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostWire.h"
#include "ordertrade/OrderTextFields.h"

using namespace ordertrade;

namespace {

// Placeholders are told by their leading characters, case-sensitive.
bool Begins(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Copies at most N - 1 characters over a zeroed field, so the text always ends in a NUL. A longer
// text is cut: "DDMMMYYYY" needs 10 bytes to stay whole and be recognised later.
template <size_t N>
void Set(char (&f)[N], const char* text) {
    std::memset(f, 0, N);
    std::memcpy(f, text, std::min(std::strlen(text), N - 1));
}

}  // namespace

int COTHostHelperFOImpl::SendMassCancel(ORDER_INFO filter) {
    // Cleared before the session check, so the pending mark goes even when nothing is sent and the
    // method returns 0.
    g_QuickCancelPending.store(0);
    COTHostLink* link = GetLink();
    const CMarketSession* s = link != nullptr ? link->CdSession() : nullptr;
    if (s == nullptr) return 0;

    ORDER_REQUEST r;
    // Fields not set below go out as zero bytes, including open_close when the filter holds none
    // of the three known characters.
    std::memset(&r, 0, sizeof r);
    PutNative(r.header.code, TC_MASS_CANCEL);
    PutNative(r.header.length, static_cast<int16_t>(sizeof r));
    const std::string symbol = FieldText(filter.symbol);
    r.header.initials[0] = symbol.size() > 0 ? static_cast<uint8_t>(symbol[0]) : ' ';
    r.header.initials[1] = symbol.size() > 1 ? static_cast<uint8_t>(symbol[1]) : ' ';

    const std::string instrument = FieldText(filter.instrument_name);
    if (Begins(instrument, "INSTR")) PutBlanks(r.instrument); else PutText(r.instrument, instrument.c_str());
    if (Begins(symbol, "SYMBOL")) PutBlanks(r.symbol); else PutText(r.symbol, symbol.c_str());
    const std::string expiry = FieldText(filter.expiry_date);
    // The placeholders are tested first because they are not dates that could be converted. They
    // send 0, while an auction with a real expiry text sends -1.
    if (Begins(expiry, "EXPIRY") || expiry == "DDMMMYYYY") PutBe32(r.expiry, 0);
    else PutBe32(r.expiry, filter.book_type == book::kAuction ? -1 : CUtility::ExpiryTextToExchTime(expiry.c_str()));
    const std::string strike = FieldText(filter.strike_price);
    // The text "-1" is sent as -1 directly, without passing through Price; only other strikes are
    // converted.
    PutBe32(r.strike, Begins(strike, "STRIKE") ? 0 : strike == "-1" ? -1 : Price(strike));
    const std::string optionType = FieldText(filter.option_type);
    if (Begins(optionType, "OP")) PutBlanks(r.option_type); else PutText(r.option_type, optionType.c_str());

    PutBe32(r.token, filter.token);
    // Market-if-touched has no book number of its own in the request: it goes as book 3 and the
    // flag below tells it apart. Values outside the known range become 0.
    const int16_t book =
        filter.book_type == book::kMarketIfTouched
            ? 3
            : (filter.book_type >= book::kRegularLot && filter.book_type <= book::kAllBooks ? filter.book_type : 0);
    PutBe16(r.book_type, book);
    PutFlagsLe16(r.flags, filter.book_type == book::kMarketIfTouched ? kOrderFlagMarketIfTouched : 0);
    PutBe16(r.side, filter.side);
    switch (filter.open_close) {
        case '0': r.open_close[0] = 'A'; break;
        case '1': r.open_close[0] = 'O'; break;
        case '2': r.open_close[0] = 'C'; break;
        default: break;
    }
    PutBe16(r.branch, Number(filter.branch_id));
    PutBe32(r.user, Number(filter.user_id));

    const std::string brokerId = FieldText(s->m_MemberId);
    // The numbering differs between filter and host: 1 becomes 2, 2 becomes 1, and anything else,
    // such as the kill switch's 4, becomes 3 with a blank account.
    if (filter.pro_client == 1) {
        PutBe16(r.pro_client, 2);
        PutText(r.account, brokerId.c_str());
    } else if (filter.pro_client == 2) {
        PutBe16(r.pro_client, 1);
        const std::string account = FieldText(filter.account_filter);
        const std::string second = FieldText(filter.second_account);
        PutText(r.account, (account == "ACCOUNT" || account == "CLI" ? second : account).c_str());
        uint8_t secondField[10];
        PutText(secondField, second.c_str());
        // Both texts are blank-filled to 10 bytes first, so the comparison covers the whole field
        // whatever their lengths. An account equal to the second one is sent as blanks.
        if (std::memcmp(r.account, secondField, sizeof secondField) == 0) PutBlanks(r.account);
    } else {
        PutBe16(r.pro_client, 3);
        PutBlanks(r.account);
    }
    PutText(r.broker, brokerId.c_str());
    r.auction_kind[0] = ' ';
    r.by_letter[0] = ' ';
    PutBlanks(r.counterparty);
    PutBlanks(r.remarks);
    PutBlanks(r.participant);
    if (filter.collateral_kind == 1) r.additional_flags[0] = 0x08;

    // The window is told before posting, so the notice does not depend on the result returned
    // below.
    link->NotifyOrderWindowOfMassCancel();
    return PostUnnumbered(&r, sizeof r);
}

// Builds the filter from the placeholders SendMassCancel recognises: the contract texts become
// blanks or 0, the token stays -1 and open_close '0' becomes 'A'. Changing a placeholder here
// without its test there would send it as a real criterion.
ORDER_INFO COTHostHelperFOImpl::MakeKillSwitchFilter(int userLevel) {
    ORDER_INFO f{};
    f.operation = 6;
    Set(f.instrument_name, "INSTR");
    Set(f.symbol, "SYMBOL");
    Set(f.expiry_date, "DDMMMYYYY");
    Set(f.strike_price, "STRIKE");
    Set(f.option_type, "OP");
    f.token = -1;
    f.book_type = book::kAllBooks;
    f.pro_client = 4;
    f.side = 3;
    Set(f.account_filter, "ACCOUNT");
    f.open_close = '0';
    f.collateral_kind = 1;
    Set(f.branch_id, "0");
    Set(f.user_id, "0");
    COTHostLink* link = GetLink();
    const CMarketSession* s = link != nullptr ? link->CdSession() : nullptr;
    // A user-level switch replaces the two "0" texts with the session's own numbers. Without a
    // session they stay "0", the wider member-level form; SendMassCancel makes its own session
    // check before sending.
    if (userLevel && s != nullptr) {
        std::snprintf(f.branch_id, sizeof f.branch_id, "%d", s->m_UserTraderNumber);
        std::snprintf(f.user_id, sizeof f.user_id, "%d", s->m_UserId);
    }
    return f;
}

int COTHostHelperFOImpl::SendKillSwitch(int userLevel) { return SendMassCancel(MakeKillSwitchFilter(userLevel)); }
