// The market by aggregate calculator: the six requests and the decoders of
// the replies and broadcasts they bring.
#include "depth/CMBA.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "runtime/CUtility.h"

namespace {

// Turns one contract's market by aggregate inquiries into request bytes and the answers into the
// caller's table of five rows. RequestView stores the contract, then posts the request;
// ProcessMessage later picks a decoder by message code, and that decoder drops a message whose
// token is not the stored one. Best-five data arrives as ten raw levels, from which the cumulative
// quantities, WAPs, values and impacts are worked out here. Standard and user-defined results
// arrive already worked out and are only unpacked. The decoders share the row pointer and the two
// row counts, which ProcessMessage sets before it calls them.
constexpr int kDerivatives = 1;  // every request goes to the derivatives link
constexpr int16_t kRegularBook = 1;
constexpr size_t kHeader = 40;

// Replies 1021: ten 10-byte levels from 74; 7208: 214-byte records from 42.
constexpr size_t kReplyLevels = 74;
// Ten steps of 10 bytes from 74 end at 174, the shortest best-five reply that is decoded. Five buy
// levels come first, then five sell levels.
constexpr size_t kReplyLevelStep = 10;
constexpr size_t kBcastRecords = 42;
constexpr size_t kBcastRecord = 214;
// Counted from the start of the record, not of the message: the first record's levels begin at 42
// + 56 = 98, the second's at 256 + 56 = 312.
constexpr size_t kBcastLevels = 56;
constexpr size_t kBcastLevelStep = 12;
// Standard aggregates: steps of 48 bytes from 60 (replies) or 58 (broadcasts).
constexpr size_t kStepSize = 48;
// Must not exceed kMbaRows, since the decoders use the step number as the row index.
constexpr int kMaxSteps = 5;
// User-defined results: the record ends after the price at 68.
constexpr size_t kUserResult = 72;

// Copied as it stands, without a byte swap, because the header is in the PC's order while the body
// is big-endian. The caller must have checked that the message reaches past byte 11.
int16_t Code(const uint8_t* m) {
    int16_t c;
    std::memcpy(&c, m + 10, 2);
    return c;
}
// A received message as the host message's bounded reader sees it.
HostMessage Received(const uint8_t* m, size_t length) { return HostMessage{const_cast<uint8_t*>(m), length}; }
// Sends the bit pattern of the double, high word first, as two big-endian 32-bit halves. Copying
// the bits out avoids reading the double through a pointer of another type.
void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    wire::PutBe32(p, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(p + 4, static_cast<uint32_t>(bits));
}

}  // namespace

// The cast drops the fraction, so adding 50 first rounds halves up: 249 gives 2.99 and so 2, while
// 250 gives 3.
double CMBA::HundredthsToWhole(double hundredths) {
    return static_cast<double>(static_cast<int64_t>((hundredths + 50) / 100));
}

int32_t CMBA::ToHostUnits(double price) const {
    // To the nearest host unit: a figure of the contract's decimals such as
    // 83.0025 is held as 83.00249999... and would lose a unit if truncated.
    const double rounded = CUtility::RoundTo(price, m_nDecimals);
    // Rounded again after scaling, because a decimal fraction times 10^7 can land just under the
    // whole number.
    return static_cast<int32_t>(std::llround(rounded * 1e7));
}

// At most 12 characters are kept and a terminator follows the last one. "83.0025" ends at index 7,
// and the blanks after it fill the rest of the field.
void CMBA::PriceText(int32_t price, char (&text)[13]) const {
    char buffer[CUtility::kPriceTextSize] = {};
    CUtility::FormatPriceText(price, buffer, m_nDecimals, kDerivatives);
    std::memset(text, ' ', sizeof text);
    const size_t n = std::min(std::strlen(buffer), sizeof text - 1);
    std::memcpy(text, buffer, n);
    text[n] = '\0';
}

// ---- Requests -----------------------------------------------------------------------------------

size_t CMBA::BuildRequest(int view, uint8_t* out) const {
    // Each length counts the 40-byte header: 46 is the header, the token and the book type; 64
    // adds the side and the three user-defined fields.
    int16_t code = 0;
    int16_t length = 0;
    switch (view) {
        case kBestFivePrices: code = TC_MBP_INQUIRY_REQ, length = 48; break;
        case kStdCumQty: code = TC_MBA_STD_CUM_QTY_REQ, length = 46; break;
        case kStdCumValue: code = TC_MBA_STD_CUM_VALUE_REQ, length = 46; break;
        case kUserCumQty: code = TC_MBA_USER_CUM_QTY_REQ, length = 64; break;
        case kUserCumValue: code = TC_MBA_USER_CUM_VALUE_REQ, length = 64; break;
        case kUserWap: code = TC_MBA_USER_WAP_REQ, length = 64; break;
        default: return 0;
    }
    // Clears the whole buffer whatever the view, so out must hold kRequestMax bytes even for a
    // 46-byte request. Fields the view does not use go out as zero.
    std::memset(out, 0, kRequestMax);
    out[8] = static_cast<uint8_t>(m_Params.symbol[0]);
    // With an empty symbol the second byte is forced to 0, so a leftover character behind the
    // terminator is not sent.
    out[9] = m_Params.symbol[0] ? static_cast<uint8_t>(m_Params.symbol[1]) : 0;
    // Code and length stay in the PC's order: the transport turns the header.
    std::memcpy(out + 10, &code, 2);
    std::memcpy(out + 38, &length, 2);
    wire::PutBe32(out + kHeader, static_cast<uint32_t>(m_nToken));
    wire::PutBe16(out + 44, static_cast<uint16_t>(m_nBookType));
    // Relies on the three user-defined views being the highest numbers, 4 to 6. Each has its own
    // offset for its figure, and the other two figures stay zero.
    if (view >= kUserCumValue) {
        wire::PutBe16(out + 46, static_cast<uint16_t>(m_Params.side));
        if (view == kUserCumQty) wire::PutBe32(out + 48, static_cast<uint32_t>(m_Params.cum_qty));
        if (view == kUserCumValue) PutBeDouble(out + 52, m_Params.cum_value);
        if (view == kUserWap) wire::PutBe32(out + 60, static_cast<uint32_t>(m_Params.wap));
    }
    return static_cast<size_t>(length);
}

// Returns 0 for an unknown view or when there is no session, and otherwise counts the request as
// posted only if the utility answers exactly 1.
int CMBA::Post(int view) {
    uint8_t request[kRequestMax];
    const size_t length = BuildRequest(view, request);
    CAppSession* session = GetAppSession();
    if (length == 0 || !session) return 0;
    HWND link = session->GetConnectionWindowHandle(kDerivatives);
    return session->GetUtility().PostPooledMessage(link, WM_SEND_TO_HOST, 0, request, length) == 1 ? 1 : 0;
}

int CMBA::SendBestFivePricesInquiry() { return Post(kBestFivePrices); }
int CMBA::SendStdCumQtyInquiry() { return Post(kStdCumQty); }
int CMBA::SendStdCumValueInquiry() { return Post(kStdCumValue); }
int CMBA::SendUserCumQtyInquiry() { return Post(kUserCumQty); }
int CMBA::SendUserCumValueInquiry() { return Post(kUserCumValue); }
int CMBA::SendUserWapInquiry() { return Post(kUserWap); }

int CMBA::RequestView(const MBA_INQUIRY_PARAMS& params, int view) {
    // The token and book type are stored before posting, so that an answer can be matched as soon
    // as it arrives. They stay stored when the post fails or the view is unknown.
    m_Params = params;
    m_nToken = params.token;
    m_nBookType = kRegularBook;
    switch (view) {
        case kBestFivePrices: return SendBestFivePricesInquiry();
        case kStdCumQty: return SendStdCumQtyInquiry();
        case kStdCumValue: return SendStdCumValueInquiry();
        case kUserCumQty: return SendUserCumQtyInquiry();
        case kUserCumValue: return SendUserCumValueInquiry();
        case kUserWap: return SendUserWapInquiry();
        default: return 0;
    }
}

// ---- Decoding -----------------------------------------------------------------------------------

int CMBA::ProcessMessage(const uint8_t* message, size_t length, int, MBA_ROW* rows) {
    // The counts restart on every call, before the code or contract is looked at, so after a -1
    // both read 0. The row pointer is the caller's table; the decoders use it without a null test
    // and so must be reached through here.
    m_nBuyRows = m_nSellRows = 0;
    m_pRows = rows;
    if (!message || !rows || length < kHeader) return 0;
    switch (Code(message)) {
        case TC_MBP_INQUIRY_REPLY: return OnBestFivePricesReply(message, length);
        case TC_BCAST_MBP: return OnDepthBroadcast(message, length);
        case TC_MBA_STD_CUM_QTY_REPLY: return OnStdCumQtyReply(message, length);
        case TC_MBA_STD_CUM_VALUE_REPLY: return OnStdCumValueReply(message, length);
        case TC_BCAST_MBA_MODE2: return OnStdCumQtyBroadcast(message, length);
        case TC_BCAST_MBA_MODE3: return OnStdCumValueBroadcast(message, length);
        case TC_MBA_USER_CUM_QTY_REPLY: return OnUserCumQtyReply(message, length);
        case TC_MBA_USER_CUM_VALUE_REPLY: return OnUserCumValueReply(message, length);
        case TC_MBA_USER_WAP_REPLY: return OnUserWapReply(message, length);
        default: return 0;
    }
}

int CMBA::OnBestFivePricesReply(const uint8_t* m, size_t length) {
    if (length < kReplyLevels + 10 * kReplyLevelStep) return 0;
    const HostMessage in = Received(m, length);
    if (in.Be32(40) != m_nToken || in.Be16(44) != m_nBookType) return -1;
    DecodeDepth(in, kReplyLevels, kReplyLevelStep, false);
    return 0;
}

int CMBA::OnDepthBroadcast(const uint8_t* m, size_t length) {
    if (length < kBcastRecords + kBcastRecord) return 0;
    const HostMessage in = Received(m, length);
    const int16_t count = in.Be16(40);
    auto matches = [&](size_t r) { return in.Be32(r) == m_nToken && in.Be16(r + 4) == m_nBookType; };
    size_t record = kBcastRecords;
    // A broadcast can carry two records, and ours may be either. The second is tried only if the
    // count is not 1 and the message is at least 42 + 2 x 214 = 470 bytes long.
    if (!matches(record)) {
        record += kBcastRecord;
        if (count == 1 || length < kBcastRecords + 2 * kBcastRecord || !matches(record)) return -1;
    }
    DecodeDepth(in, record + kBcastLevels, kBcastLevelStep, true);
    return 0;
}

void CMBA::DecodeDepth(const HostMessage& in, size_t levels, size_t step, bool signedEmpty) {
    MBA_ROW* rows = m_pRows;
    // A reply level is empty only at quantity 0, a broadcast level at 0 or below.
    auto empty = [&](int32_t q) { return signedEmpty ? q <= 0 : q == 0; };
    // Taken from the first level alone: when that level is empty the side's best price stays 0,
    // even if deeper levels are filled.
    int32_t bestBuy = 0, bestSell = 0;
    // A side's running sums carry every filled level before the one written.
    struct Running {
        double sum = 0, value = 0;
        int32_t cum = 0;
    } buy, sell;
    // Writes one level along with the side's totals so far. With 10 at 83 and then 30 at 84 the
    // sum is 830 + 2,520 = 3,350, so the second row shows a cumulative 40 and a WAP of 83.75. A
    // multiplier of 1,000 makes its value 3,350,000.
    auto fill = [&](MBA_ROW& r, bool buySide, Running& run, int32_t q, int32_t p) {
        PriceText(p, buySide ? r.buy_price_text : r.sell_price_text);
        r.side_mark = buySide ? 1 : 2;
        (buySide ? r.buy_level_qty : r.sell_level_qty) = q;
        run.cum += q;
        (buySide ? r.buy_cum_qty : r.sell_cum_qty) = run.cum;
        (buySide ? r.buy_price : r.sell_price) = p;
        run.sum += static_cast<double>(q) * (p / CUtility::kCdPriceScale);
        run.value += static_cast<double>(q) * m_Params.multiplier * (p / CUtility::kCdPriceScale);
        (buySide ? r.buy_wap : r.sell_wap) = ToHostUnits(run.sum / run.cum);
        (buySide ? r.buy_value : r.sell_value) = static_cast<double>(static_cast<int64_t>((run.value * 100 + 50) / 100));
    };
    // Buy side: an empty level is passed over, so the quantity after a gap matches its WAP.
    for (int i = 0; i < kMaxSteps; ++i) {
        const size_t e = levels + step * static_cast<size_t>(i);
        const int32_t q = in.Be32(e);
        if (empty(q)) continue;
        const int32_t p = in.Be32(e + 4);
        if (i == 0) bestBuy = p;
        fill(rows[i], true, buy, q, p);
        ++m_nBuyRows;
    }
    // Sell side: the first empty level ends it.
    for (int j = 0; j < kMaxSteps; ++j) {
        const size_t e = levels + step * static_cast<size_t>(kMaxSteps + j);
        const int32_t q = in.Be32(e);
        if (empty(q)) break;
        const int32_t p = in.Be32(e + 4);
        if (j == 0) bestSell = p;
        fill(rows[j], false, sell, q, p);
        ++m_nSellRows;
    }
    // The average needs both best prices. With one side only, that side's best serves as the mid,
    // and with neither the mid is 0.
    if (bestBuy > 0 && bestSell > 0)
        rows[0].mid_price = ToHostUnits((bestBuy / CUtility::kCdPriceScale + bestSell / CUtility::kCdPriceScale) / 2);
    else
        rows[0].mid_price = bestBuy > 0 ? bestBuy : bestSell > 0 ? bestSell : 0;
    // Has to come last, as it reads the mid price and the WAPs just written.
    ComputeImpact();
}

void CMBA::ComputeImpact() {
    MBA_ROW* rows = m_pRows;
    const double mid = rows[0].mid_price / CUtility::kCdPriceScale;
    for (int i = 0; i < kMbaRows; ++i) {
        MBA_ROW& r = rows[i];
        if (mid == 0) {
            r.buy_impact = r.sell_impact = 0;
            continue;
        }
        if (r.buy_wap > 0)
            r.buy_impact = static_cast<int32_t>(std::fabs(r.buy_wap / CUtility::kCdPriceScale - mid) / mid * 100 * 10000);
        if (r.sell_wap > 0)
            r.sell_impact =
                static_cast<int32_t>(std::fabs(r.sell_wap / CUtility::kCdPriceScale - mid) / mid * 100 * 10000);
    }
}

int CMBA::OnStdCumQtyReply(const uint8_t* m, size_t length) { return DecodeStandard(m, length, 0); }
int CMBA::OnStdCumValueReply(const uint8_t* m, size_t length) { return DecodeStandard(m, length, 0); }
int CMBA::OnStdCumQtyBroadcast(const uint8_t* m, size_t length) { return DecodeStandard(m, length, 2); }
int CMBA::OnStdCumValueBroadcast(const uint8_t* m, size_t length) { return DecodeStandard(m, length, 2); }

int CMBA::DecodeStandard(const uint8_t* m, size_t length, size_t shift) {
    // Replies: steps count at 46, mid at 56, steps from 60; broadcasts two bytes earlier.
    const size_t countAt = 46 - shift, midAt = 56 - shift, stepsAt = 60 - shift;
    if (length < stepsAt) return 0;
    const HostMessage in = Received(m, length);
    if (in.Be32(40) != m_nToken) return -1;
    int n = in.Be16(countAt);
    if (n > kMaxSteps) n = kMaxSteps;
    // Only the steps the message holds.
    const int held = static_cast<int>((length - stepsAt) / kStepSize);
    if (n > held) n = held;
    MBA_ROW* rows = m_pRows;
    // A step holds the buy side's cumulative quantity, WAP, value, impact and
    // price, then the sell side's the same 24 bytes on; the first step under
    // one unit ends a side.
    for (const bool buy : {true, false}) {
        const size_t side = buy ? 0 : 24;
        for (int i = 0; i < n; ++i) {
            const size_t s = stepsAt + kStepSize * static_cast<size_t>(i) + side;
            const int32_t cum = in.Be32(s);
            if (cum < 1) break;
            PutCumulativeHalf(rows[i], buy, cum, HundredthsToWhole(in.BeDouble(s + 8)), in.Be32(s + 4), in.Be32(s + 16),
                              in.Be32(s + 20));
            ++(buy ? m_nBuyRows : m_nSellRows);
        }
    }
    // The mid price and the impacts are the host's own here, so ComputeImpact is not run.
    rows[0].mid_price = in.Be32(midAt);
    return 0;
}

int CMBA::OnUserCumQtyReply(const uint8_t* m, size_t length) { return DecodeUserDefined(m, length); }
int CMBA::OnUserCumValueReply(const uint8_t* m, size_t length) { return DecodeUserDefined(m, length); }
int CMBA::OnUserWapReply(const uint8_t* m, size_t length) { return DecodeUserDefined(m, length); }

int CMBA::DecodeUserDefined(const uint8_t* m, size_t length) {
    if (length < kUserResult) return 0;
    const HostMessage in = Received(m, length);
    if (in.Be32(40) != m_nToken) return -1;
    MBA_ROW& r = m_pRows[0];
    // Only one side is answered, so the row is cleared first; otherwise the other half would still
    // show an earlier result. This comes after the token check, which keeps another contract's
    // reply from wiping the row.
    std::memset(&r, 0, sizeof r);
    const int32_t cum = in.Be32(48);
    const double value = HundredthsToWhole(in.BeDouble(52));
    const int32_t wap = in.Be32(60), impact = in.Be32(64), price = in.Be32(68);
    // Any side other than 1 is taken as sell.
    const bool buy = in.Be16(46) == 1;
    PutCumulativeHalf(r, buy, cum, value, wap, impact, price);
    (buy ? m_nBuyRows : m_nSellRows) = cum > 0 ? 1 : 0;
    return 0;
}

// Leaves the other half, the level quantity and the mid price alone. The standard decoder runs the
// buy side first, so a row filled on both sides ends with side_mark 2.
void CMBA::PutCumulativeHalf(MBA_ROW& r, bool buy, int32_t cum, double value, int32_t wap, int32_t impact,
                             int32_t price) const {
    r.side_mark = buy ? 1 : 2;
    (buy ? r.buy_cum_qty : r.sell_cum_qty) = cum;
    (buy ? r.buy_value : r.sell_value) = value;
    (buy ? r.buy_wap : r.sell_wap) = wap;
    (buy ? r.buy_impact : r.sell_impact) = impact;
    (buy ? r.buy_price : r.sell_price) = price;
    PriceText(price, buy ? r.buy_price_text : r.sell_price_text);
}
