/*
 * Rebuilds a host confirmation from a stored request by writing each value at its fixed byte
 * offset in a zeroed message. The short form takes the database from the installed link and hands
 * over to the long form, which does all the work and touches nothing but its output and the
 * database it is given. Contract fields depend on a lookup by token; the other fields come
 * straight from the record. Clearing the message first is essential, because the text writer
 * leaves the tail of a field as it finds it.
 */
#include "posttrade/CExPL.h"

#include <cstring>

#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "posttrade/CExPlLink.h"

using namespace explmsg;

namespace {

// The slips print every request as of the normal market.
constexpr int16_t kNormalMarket = 1;

// The type of the argument sets how many bytes are written, so changing a record field's type also
// changes how far the write reaches into the message.
template <typename T>
void Put(EXPL_HOST_MSG& m, int at, T value) {
    std::memcpy(m.bytes + at, &value, sizeof value);
}

// A record's text into a message field of `width` bytes: up to its NUL,
// trailing blanks cut, the rest of the field zero.
template <size_t N>
void PutText(EXPL_HOST_MSG& m, int at, size_t width, const char (&text)[N]) {
    // Neither side needs a terminator: the scan stops at the smaller of the array and the field.
    // With width 6, "AB  " gives n = 4, then 2 after the blanks are cut.
    size_t n = strnlen(text, N < width ? N : width);
    while (n > 0 && text[n - 1] == ' ') --n;
    std::memcpy(m.bytes + at, text, n);
}

int16_t ConfirmationCode(int16_t status) {
    switch (status) {
        case 1: return TC_EXPL_ENTRY_CONF;
        case 2: return TC_EXPL_MODIFY_CONF;
        case 3: return TC_EXPL_CANCEL_CONF;
        default: return 0;
    }
}

}  // namespace

void CExPL::BuildConfirmation(const ldb_expl_info& record, EXPL_HOST_MSG* out) {
    CExPlLink* link = GetExPlLink();
    BuildConfirmation(record, out, link != nullptr ? link->Db() : nullptr);
}

void CExPL::BuildConfirmation(const ldb_expl_info& r, EXPL_HOST_MSG* out, CKorvexDB* db) {
    if (out == nullptr) return;
    EXPL_HOST_MSG& m = *out;
    m = EXPL_HOST_MSG{};
    Put(m, kTransactionCode, ConfirmationCode(r.request_status));
    Put(m, kRequestNumber, r.request_number);
    ldb_security_info contract{};
    // A failed read skips the whole block, so the contract fields keep their zero bytes.
    if (db != nullptr && db->ReadContractSummaryByToken(r.token, &contract) == kLdbOk) {
        PutText(m, kInstrument, 6, contract.instrument_name);
        PutText(m, kSymbol, 10, contract.symbol);
        PutText(m, kOptionType, 2, contract.option_type);
        // As the host sends them: the slip turns these two itself.
        wire::PutBe32(m.bytes + kExpiry, static_cast<uint32_t>(contract.expiry_date));
        wire::PutBe32(m.bytes + kStrike, static_cast<uint32_t>(contract.strike_price));
    }
    // HostMsgToRecord stores 'E' or 'P'; here anything but 'E' becomes a liquidation.
    Put(m, kRequestKind, r.request_type == 'E' ? kRequestExercise : kRequestLiquidation);
    Put(m, kQuantity, r.quantity);
    PutText(m, kTradingMember, 5, r.broker_id);
    Put(m, kUserId, r.user_id);
    PutText(m, kAccount, 10, r.account_number);
    Put(m, kProClient, r.request_value_b);
    Put(m, kMarketType, kNormalMarket);
    Put(m, kExerciseKind, r.request_value_d);
    Put(m, kBranch, r.branch_id);
    Put(m, kRequestTime, r.request_time);
    PutText(m, kRemarks, 30, r.remarks);
    PutText(m, kParticipant, 12, r.participant);
}
