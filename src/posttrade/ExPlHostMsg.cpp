/*
 * Turns a raw host message into a zero-initialised EXPL_FIELDS, so that later code need not know
 * offsets or byte order. The header must be present in full before any field is read; the numeric
 * header fields are then copied as they stand, while numbers in the body go through the big-endian
 * readers. Texts are cleared and then copied only if their whole width arrived.
 */
#include "posttrade/ExPlHostMsg.h"

#include <cstring>

#include "printing/SlipText.h"

using namespace explmsg;

namespace {

constexpr size_t kHeaderLength = 40;

// A text field read within its width (nothing when it did not arrive).
template <size_t N>
void ReadText(char (&field)[N], const HostMessage& m, size_t at, size_t width) {
    std::memset(field, 0, N);
    if (m.Has(at, width)) sliptext::CopyText(field, m.data + at, width);
}

// Copying the bytes avoids reading a T through a pointer that may not be aligned for it.
template <typename T>
T Native(const HostMessage& m, size_t at) {
    T v{};
    if (m.Has(at, sizeof v)) std::memcpy(&v, m.data + at, sizeof v);
    return v;
}

}  // namespace

EXPL_FIELDS ReadExPlFields(HostMessage m) {
    EXPL_FIELDS f{};
    // Everything stays zero for a message shorter than 40 bytes. This test also covers the copy
    // mark at byte 37, which is indexed below without a check of its own.
    if (!m.Has(0, kHeaderLength)) return f;
    // The transport has put the header in PC order already.
    f.transactionCode = Native<int16_t>(m, kTransactionCode);
    f.errorCode = Native<int16_t>(m, kErrorCode);
    f.logTime = Native<int32_t>(m, kLogTime);
    f.copyMark = m.data[kCopyMark];
    f.party = m.Be16(kParty);
    f.token = m.Be32(kToken);
    ReadText(f.instrument, m, kInstrument, 6);
    ReadText(f.symbol, m, kSymbol, 10);
    f.expiry = m.Be32(kExpiry);
    f.strike = m.Be32(kStrike);
    ReadText(f.optionType, m, kOptionType, 2);
    f.caLevel = m.Be16(kCaLevel);
    f.requestKind = m.Be16(kRequestKind);
    f.requestNumber = m.BeDouble(kRequestNumber);
    f.marketType = m.Be16(kMarketType);
    ReadText(f.account, m, kAccount, 10);
    f.quantity = m.Be32(kQuantity);
    f.proClient = m.Be16(kProClient);
    f.exerciseType = m.Be16(kExerciseKind);
    f.entryTime = m.Be32(kRequestTime);
    f.branchId = m.Be16(kBranch);
    f.userId = m.Be16(kUserId);
    ReadText(f.tradingMember, m, kTradingMember, 5);
    ReadText(f.remarks, m, kRemarks, 30);
    ReadText(f.participant, m, kParticipant, 12);
    return f;
}
