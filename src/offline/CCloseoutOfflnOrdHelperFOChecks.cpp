// The checks of a close-out line before it is sent, its contract and
// instrument against the local database, and the close-out codes with their
// texts.
#include <cstdlib>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "offline/CCloseoutOfflnOrdHelperFO.h"
#include "offline/OfflineCodes.h"
#include "offline/OfflineLines.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"

using localdb::TrimmedField;
using namespace offline::codes;

namespace {

// The limit itself still passes, since ValidateRecord refuses a price only when it is greater:
// 9999999.99 is taken, 10000000 is not.
constexpr double kMaxPrice = 9999999.99;
constexpr size_t kPanLength = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Taking the array by reference carries the field's length along; a plain char pointer does not
// compile here.
template <size_t N>
bool IsNumeric(const char (&f)[N]) {
    return COfflnOrdHelper::IsNumericField(f);
}
template <size_t N>
int64_t Number(const char (&f)[N]) {
    return COfflnOrdHelper::ParseNumericField(f);
}

// Digits and blanks only, and at least one digit.
bool IsDigitsAndBlanks(const std::string& s) {
    bool digit = false;
    for (char c : s) {
        if (IsDigit(c)) digit = true;
        else if (c != ' ') return false;
    }
    return digit;
}

}  // namespace

// Returns 0 so that a check can record its code and fail in one statement. The message id and text
// stay as they were; SendOrder sets them afterwards through SetMessage.
int CCloseoutOfflnOrdHelperFO::Fail(int32_t code) {
    m_nErrorCode = code;
    return 0;
}

// Leaves the error code alone, so the code set by a failed check survives and is the one written
// to the result line.
void CCloseoutOfflnOrdHelperFO::SetMessage(int32_t messageId) {
    m_nMessageId = messageId;
    m_ErrorText = orderentry::StringText(static_cast<unsigned>(messageId));
}

// The number of decimals allowed depends on the symbol, so it is asked of the link for each
// record. No error code is set here; ValidateRecord sets it.
int CCloseoutOfflnOrdHelperFO::CheckPriceFormat(CLOSEOUT_OFF_LINE_ORDER_FO& r) {
    const int decimals = Link()->PriceDecimals(TrimmedField(r.Symbol));
    return offline::CheckDecimalSlot(r.Price, sizeof r.Price, false, decimals) ? 1 : 0;
}

// The first check that fails decides the code, so the order of the checks decides what the user is
// told. SendOrder passes its working copy, so blanking the remark does not touch the loaded order.
int CCloseoutOfflnOrdHelperFO::ValidateRecord(CLOSEOUT_OFF_LINE_ORDER_FO& r) {
    // Bytes that no field may hold (NUL, controls, above 127) refuse the line
    // before any field is read as text; the remark is never sent.
    if (!offline::HasOnlyPrintableText(reinterpret_cast<const char*>(&r), offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, LineEnd),
                                       offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, Remark), sizeof r.Remark))
        return Fail(kInvalidDataRecord);
    if (!IsNumeric(r.BookType) || Number(r.BookType) != 1) return Fail(kCloseoutBookNotRegular);
    // The number is read before the field is known to be numeric, but it counts only once
    // IsNumeric has passed.
    const int64_t side = Number(r.BuySell);
    if (!IsNumeric(r.BuySell) || (side != 1 && side != 2)) return Fail(kInvalidBuySell);
    if (!IsNumeric(r.Instruction) || Number(r.Instruction) != 5) return Fail(kCloseoutInstructionNotIoc);
    const std::string price = TrimmedField(r.Price);
    // A market price, "MKT" in upper or lower case, skips both the format check and the maximum
    // below.
    const bool market = orderentry::EqualsNoCase(price, "MKT");
    if (!market) {
        if (price.empty()) return Fail(kPriceMandatory);
        if (!CheckPriceFormat(r)) return Fail(kInvalidPriceFormat);
    }
    // Tested before the numeric check so that a missing quantity gets a code of its own, apart
    // from a malformed or zero one.
    if (COfflnOrdHelper::IsBlankField(r.Quantity)) return Fail(kQuantityMandatory);
    if (!IsNumeric(r.Quantity) || Number(r.Quantity) == 0) return Fail(kInvalidVolumeFormat);
    const int64_t proCli = Number(r.ProCli);
    if (!IsNumeric(r.ProCli) || (proCli != 1 && proCli != 2)) return Fail(kInvalidProCli);
    const bool noAccount = COfflnOrdHelper::IsBlankField(r.AccountNo);
    // The account must agree with the flag: 1 goes with a blank account, 2 needs one. An account
    // given with 1 is reported under the flag's code, not as an account error.
    if (proCli == 1 && !noAccount) return Fail(kInvalidProCli);
    if (proCli == 2 && noAccount) return Fail(kClientIdMandatory);
    const std::string broker = TrimmedField(r.BrokerId);
    if (broker.empty()) return Fail(kBrokerIdMandatory);
    for (char c : broker)
        if (!IsLetter(c) && !IsDigit(c) && c != ' ') return Fail(kInvalidBrokerId);
    // An id made of digits must not come to zero: "00000" is refused, "00123" gives 123 and
    // passes. An id with a letter in it skips this test.
    if (IsDigitsAndBlanks(broker) && std::atol(broker.c_str()) == 0) return Fail(kInvalidBrokerId);
    // The order must name another member as broker. The member id is trimmed first, as padding
    // would make equal ids look different.
    if (broker == orderentry::TrimRight(MemberId())) return Fail(kBrokerIdIsOwnMember);
    const std::string pan = TrimmedField(r.PanId);
    if (pan.size() != kPanLength) return Fail(kInvalidPan);
    for (char c : pan)
        if (!IsLetter(c) && !IsDigit(c) && c != ' ') return Fail(kInvalidPan);
    const int64_t col = Number(r.ColFlag);
    if (COfflnOrdHelper::IsBlankField(r.ColFlag) || !IsNumeric(r.ColFlag) || (col != 1 && col != 2)) return Fail(kInvalidColFlag);
    // The remark is never sent: cleared (to blanks, so that the result line
    // written from this record stays text).
    std::memset(r.Remark, ' ', sizeof r.Remark);
    // Runs after CheckPriceFormat, so strtod reads only text that has already passed the format
    // check.
    if (!market && std::strtod(TrimmedField(r.Price).c_str(), nullptr) > kMaxPrice) return Fail(kInvalidPriceFormat);
    return 1;
}

// Works on the order made by RecordToOrderInfo and changes it: the series set here stays in the
// order that ValidateCloseOut then receives.
int CCloseoutOfflnOrdHelperFO::CheckInstrument(ORDER_INFO& order) {
    localdb::SetText(order.series, "XX");
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    // No database counts the same as an unknown instrument, so an order is never passed unchecked.
    if (db == nullptr || db->GetInstrumentInfo(order.instrument_name, &instrument) != 0)
        return Fail(kInvalidContractDescriptor);
    // Instrument ids from 201 to 1000, both included, are futures and must carry "XX" as option
    // type. Ids such as 200 or 1001 skip that test.
    const bool futures = instrument.instrument_id >= 201 && instrument.instrument_id <= 1000;
    if (futures && localdb::FieldText(order.option_type) != "XX") return Fail(kInvalidContractDescriptor);
    return 1;
}

// Builds a key from the record's contract fields and looks it up. It gives only yes or no and sets
// no error code; no database means no.
int CCloseoutOfflnOrdHelperFO::ContractExists(const CLOSEOUT_OFF_LINE_ORDER_FO& r) {
    CKorvexDB* db = Db();
    if (db == nullptr) return 0;
    // A contract field with a byte no contract holds is no contract (a NUL
    // would otherwise cut the key short and find another one).
    if (!offline::HasOnlyPrintableText(r.InstrumentName,
                                       offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, sep89) -
                                           offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, InstrumentName),
                                       0, 0))
        return 0;
    CONTRACT_DESC key{};
    localdb::SetText(key.instrument_name, TrimmedField(r.InstrumentName));
    localdb::SetText(key.symbol, TrimmedField(r.Symbol));
    localdb::SetText(key.series, "XX");
    key.expiry_date = CUtility::ExpiryTextToExchTime(TrimmedField(r.ExpiryDate).c_str());
    // A blank strike means a contract without one: the key takes -1 and "XX", and the record's own
    // option type is not looked at.
    if (COfflnOrdHelper::IsBlankField(r.StrikePrice)) {
        key.strike_price = -1;
        localdb::SetText(key.option_type, "XX");
    } else {
        std::string strike = TrimmedField(r.StrikePrice);
        // Rewrites the strike in place without its decimal point, because atol would stop at the
        // point and lose the decimals.
        CUtility::ToImpliedDecimalText(strike);
        key.strike_price = static_cast<int32_t>(std::atol(strike.c_str()));
        localdb::SetText(key.option_type, TrimmedField(r.OptionType));
    }
    key.ca_level = -1;  // the contract's highest level
    ldb_security_info contract{};
    return db->LDBReadContract(key, &contract) == 0 ? 1 : 0;
}
