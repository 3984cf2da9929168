#include "spread/SpdOutOrdRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WireBytes.h"

namespace spdoutord {

namespace {

constexpr size_t kCodeAt = 10, kErrorAt = 12, kLengthAt = 38;

int16_t Native16(const uint8_t* data, size_t length, size_t at) {
    int16_t v = 0;
    if (data != nullptr && at + 2 <= length) std::memcpy(&v, data + at, 2);
    return v;
}

// A text field of a record: up to its first NUL, trailing blanks cut.
std::string RecordText(const char* p, size_t n) {
    size_t len = strnlen(p, n);
    while (len > 0 && p[len - 1] == ' ') --len;
    return std::string(p, len);
}

template <size_t N>
void PutText(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

}  // namespace

SPD_OUT_ORD_INQ_REQUEST BuildRequest(const INQUIRY_VALUES& v) {
    SPD_OUT_ORD_INQ_REQUEST r{};
    auto* bytes = reinterpret_cast<uint8_t*>(&r);
    const int16_t code = TC_SPD_OUT_ORD_INQ, length = static_cast<int16_t>(sizeof r);
    std::memcpy(bytes + kCodeAt, &code, 2);
    std::memcpy(bytes + kLengthAt, &length, 2);
    wire::PutBe16(bytes + offsetof(SPD_OUT_ORD_INQ_REQUEST, user_type), static_cast<uint16_t>(v.user_type));
    wire::PutBe32(bytes + offsetof(SPD_OUT_ORD_INQ_REQUEST, leg1_token), static_cast<uint32_t>(v.leg1_token));
    wire::PutBe32(bytes + offsetof(SPD_OUT_ORD_INQ_REQUEST, leg2_token), static_cast<uint32_t>(v.leg2_token));
    std::memset(r.member_id, ' ', 5);
    std::memcpy(r.member_id, v.member_id.data(), std::min<size_t>(v.member_id.size(), 5));
    r.member_id[5] = '\0';
    wire::PutBe16(bytes + offsetof(SPD_OUT_ORD_INQ_REQUEST, branch),
                  static_cast<uint16_t>(std::atoi(v.branch.c_str())));
    wire::PutBe32(bytes + offsetof(SPD_OUT_ORD_INQ_REQUEST, user), static_cast<uint32_t>(std::atol(v.user.c_str())));
    wire::PutBe16(bytes + offsetof(SPD_OUT_ORD_INQ_REQUEST, account_number),
                  static_cast<uint16_t>(std::atoi(v.account_filter.c_str())));
    std::memset(r.account, ' ', sizeof r.account);
    const std::string& account = v.account_filter == "PRO" ? v.account : v.account_filter;
    std::memcpy(r.account, account.data(), std::min(account.size(), sizeof r.account));
    return r;
}

bool ReadReply(const uint8_t* data, size_t length, REPLY& out) {
    out = REPLY{};
    if (data == nullptr || length < 14) return false;
    out.code = Native16(data, length, kCodeAt);
    out.error = Native16(data, length, kErrorAt);
    HostMessage m{const_cast<uint8_t*>(data), length};
    if (out.error != 0) {
        // The text ends at the message's end or its 128 bytes, whichever is first.
        if (length > kReplyErrorAt) {
            const size_t n = std::min(kReplyErrorWidth, length - kReplyErrorAt);
            out.error_text = RecordText(reinterpret_cast<const char*>(data + kReplyErrorAt), n);
        }
        return true;
    }
    out.count = m.Be16(kReplyCountAt);
    out.last = m.Be16(kReplyLastAt);
    if (out.count <= 0 || length < kReplyRecordsAt) return true;
    const size_t fit = (length - kReplyRecordsAt) / sizeof(SPD_OUT_ORD_INQ_RECORD);
    const size_t whole = std::min(static_cast<size_t>(out.count), fit);
    for (size_t i = 0; i < whole; ++i) {
        SPD_OUT_ORD_INQ_RECORD rec;
        std::memcpy(&rec, data + kReplyRecordsAt + i * sizeof rec, sizeof rec);
        SPD_OUT_ORD_ROW row{};
        row.user_id = static_cast<int32_t>(wire::GetBe32(rec.user_id));
        row.side = static_cast<int16_t>(wire::GetBe16(rec.buy_sell));
        row.leg1_open_close = rec.leg1_open_close;
        row.leg2_open_close = rec.leg2_open_close;
        row.leg1_cover = 'U';
        row.leg2_cover = 'U';
        row.order_number = wire::GetBeDouble(rec.order_number);
        row.price_difference = static_cast<int32_t>(wire::GetBe32(rec.price_difference));
        row.quantity = static_cast<int32_t>(wire::GetBe32(rec.quantity));
        PutText(row.account, RecordText(rec.account, sizeof rec.account));
        PutText(row.participant, RecordText(rec.participant, sizeof rec.participant));
        out.rows.push_back(row);
    }
    return true;
}

}  // namespace spdoutord

std::vector<COLOR_SPD_OUT_ORD>& SpdOutOrdColours() {
    static std::vector<COLOR_SPD_OUT_ORD> records(1);
    return records;
}
