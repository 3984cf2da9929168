/*
 * Turns the page's input into fixed-layout request records, passes them to a sink, and reads the
 * host's replies back into the display record. Amounts change form on the way: the page holds text
 * in lakhs, the wire a big-endian double scaled by kLakhUnits, with negative values standing for
 * special cases. The object keeps nothing between calls but the session reference and the sink.
 * The caller owns the state number and the display record, and passes the pending state back in
 * when an error reply arrives.
 */
#include "limits/CCollateralLimit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WireBytes.h"

namespace collateral {

// The format pads to ten characters and the blanks in front are then cut, so 12.5 gives "12.50"
// and a wider number is kept whole.
std::string LakhText(double lakhs) {
    char text[64];
    std::snprintf(text, sizeof text, "%10.2f", lakhs);
    std::string s = text;
    return s.substr(s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
}

namespace {
// A text that does not start with a number counts as 0.
double NumberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
std::string Padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
std::string ReportText(const std::string& limit) { return limit == kUnlimited ? "UL" : limit; }
}  // namespace

double SetLimitToSend(const COLL_LIMIT_INPUT& input) {
    if (input.unlimited) return kUnlimitedSet;
    // A typed limit wins. With the box empty the shown set limit goes out again, so "12.50"
    // becomes 125000000.0 on the wire.
    const std::string& text = input.newLimit.empty() ? input.setLimit : input.newLimit;
    // The shown "Unlimited" sent again stays unlimited; as a number it would read 0.
    if (text == kUnlimited) return kUnlimitedSet;
    return NumberOf(text) * kLakhUnits;
}

// Judges only the character just before the caret, at index p - 1, and d is the index of the first
// point, or -1. In "123.456" with p = 7, d is 3 and p - d is 4, so a third decimal is refused,
// while "123.45" passes with p - d = 3.
bool NewLimitKeyStays(const std::string& text, int p) {
    if (p <= 0 || p > static_cast<int>(text.size())) return true;
    const char c = text[static_cast<size_t>(p - 1)];
    const size_t point = text.find('.');
    const int d = point == std::string::npos ? -1 : static_cast<int>(point);
    const bool digit = c >= '0' && c <= '9';
    if (c == '.' && d == p - 1) return true;
    if (!digit || (d >= 0 && p - d > 3)) return false;
    // A seventh digit stays only when the point is at index 4 or 5, as in "1234.56" or "12345.6".
    // Without a point the number ends at six digits.
    return !(p == 7 && d != 4 && d != 5);
}

}  // namespace collateral

using namespace collateral;

CCollateralLimit::CCollateralLimit(const CMarketSession& session, limits::RequestSink sink)
    : m_Session(session), m_Sink(std::move(sink)) {}

bool CCollateralLimit::Post(const uint8_t* bytes, size_t length) { return m_Sink && m_Sink(bytes, length); }

namespace {

// Code and length are copied in machine order, unlike the big-endian amounts and user id. The
// buffer must hold at least 40 bytes.
void PutHeaderFields(uint8_t* out, int16_t code, size_t length) {
    out[8] = ' ';
    out[9] = ' ';
    const auto n = static_cast<int16_t>(length);
    std::memcpy(out + 10, &code, 2);
    std::memcpy(out + 38, &n, 2);
}

// The field is five bytes with no terminator, so a shorter id is filled up with blanks and a
// longer one is cut.
void PutMemberOverBlanks(uint8_t* at, const char* member) {
    std::memset(at, ' ', 5);
    std::memcpy(at, member, strnlen(member, 5));
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

bool CCollateralLimit::SendCodeListRequest(int& state) {
    uint8_t out[kCodeListRequestLength] = {};
    PutHeaderFields(out, TC_COLL_CODE_LIST_REQ, sizeof out);
    PutMemberOverBlanks(out + kMemberAt, m_Session.m_MemberId);
    if (!Post(out, sizeof out)) return false;
    // The state moves on only after the sink took the request; on failure the caller's value is
    // untouched.
    state = kCodeListAsked;
    return true;
}

bool CCollateralLimit::SendLimitRequest(COLL_LIMIT_INPUT input, unsigned commandId, int& state) {
    const bool setting = commandId == kModifyCommand;
    uint8_t out[kLimitMessageLength];
    // Text fields are blank-padded on the wire, so the record starts as blanks and the binary
    // fields are written over them. The error field needs its explicit zero, since two blanks
    // would read as 8224.
    std::memset(out, ' ', sizeof out);
    const int16_t noError = 0;
    std::memcpy(out + 12, &noError, 2);
    PutHeaderFields(out, setting ? TC_COLL_LIMIT_SET : TC_COLL_LIMIT_INQ, sizeof out);
    PutMemberOverBlanks(out + kMemberAt, m_Session.m_MemberId);
    if (input.codeChosen) std::memcpy(out + kCodeAt, input.code.data(), std::min(input.code.size(), kCodeWidth));
    if (setting) {
        wire::PutBeDouble(out + kSetAt, SetLimitToSend(input));
        wire::PutBeDouble(out + kUsedAt, std::strtod(input.usedLimit.c_str(), nullptr) * kLakhUnits);
    } else {
        wire::PutBeDouble(out + kUsedAt, 0.0);  // the set limit stays eight blanks
    }
    std::memcpy(out + kNameAt, input.name.data(), std::min(input.name.size(), kNameWidth));
    std::memset(out + 106, 0, 4);
    wire::PutBe32(out + kUserAt, static_cast<uint32_t>(m_Session.m_UserId));
    // Set before posting, so it has changed even when false is returned; the caller then puts its
    // own error state in place.
    state = setting ? kModifySent : kLimitAsked;
    return Post(out, sizeof out);
}

bool CCollateralLimit::ParseCodeList(COLL_LIMIT_DISPLAY& display, const HostMessage& reply) const {
    display.codes.clear();
    // A reply too short to hold the count gives -1 and fails the same range test as a bad count.
    const int count = reply.Has(kCountAt, 2) ? reply.Be16(kCountAt) : -1;
    // The bytes are checked before any code is read: 80 codes need 49 + 80 * 12 = 1009 bytes.
    const bool fits = count >= 0 && count <= kMaxCodes && reply.Has(kCodesAt, static_cast<size_t>(count) * kCodeWidth);
    if (!fits) {
        display.message = kBadResponse;
        display.nextState = kCodeListError;
        return false;
    }
    for (int i = 0; i < count; ++i)
        display.codes.emplace_back(reinterpret_cast<const char*>(reply.data + kCodesAt + i * kCodeWidth), kCodeWidth);
    return true;
}

bool CCollateralLimit::ParseLimitReply(COLL_LIMIT_DISPLAY& display, const HostMessage& reply) const {
    // This one length test covers the fixed offsets read below, the last being the type at 114.
    if (!reply.Has(0, kLimitMessageLength)) return false;
    const std::string member(m_Session.m_MemberId, strnlen(m_Session.m_MemberId, 5));
    if (Trimmed(std::string(reinterpret_cast<const char*>(reply.data + kMemberAt), 5)) != member) return false;
    display.code = Trimmed(std::string(reinterpret_cast<const char*>(reply.data + kCodeAt), kCodeWidth));
    display.name = Trimmed(std::string(reinterpret_cast<const char*>(reply.data + kNameAt), kNameWidth));
    const double set = reply.BeDouble(kSetAt), used = reply.BeDouble(kUsedAt);
    // A negative set limit means unlimited; 125000000.0 shows as "12.50".
    display.setLimit = set >= 0 ? LakhText(set / kLakhUnits) : kUnlimited;
    if (used >= 0) display.usedLimit = LakhText(used / kLakhUnits);
    else display.usedLimit = used == kNoUsedLimit ? kNotApplicable : kUnlimited;
    // Tested ahead of the unlimited case: with no used figure there is no remainder to show,
    // whatever the set limit is.
    if (used == kNoUsedLimit) display.remainingLimit = kNotApplicable;
    else if (display.setLimit == kUnlimited) display.remainingLimit = kUnlimited;
    else display.remainingLimit = LakhText((set - used) / kLakhUnits);
    // Any other type leaves the two labels as the display record already had them.
    const char type = static_cast<char>(reply.data[kTypeAt]);
    if (type == 'P') {
        display.codeLabel = "Participant ID";
        display.nameLabel = "Participant Name";
    } else if (type == 'T') {
        display.codeLabel = "TM ID";
        display.nameLabel = "TM Name";
    }
    display.newLimit.clear();
    return true;
}

// The pending state tells which request failed and so which error state follows. A state with no
// request pending is kept.
void CCollateralLimit::SetErrorReply(COLL_LIMIT_DISPLAY& display, const HostMessage& reply, int state) const {
    display.message = limits::LimitReplyErrorText(reply);
    switch (state) {
        case kCodeListAsked: display.nextState = kCodeListError; break;
        case kLimitAsked: display.nextState = kQueryError; break;
        case kModifySent: display.nextState = kModifyError; break;
        default: display.nextState = state; break;
    }
}

// Padding never cuts. Parsed codes have at most 12 characters and names at most 25, so both leave
// a blank before the next column.
void CCollateralLimit::FormatReportLine(const COLL_LIMIT_DISPLAY& d, std::string& line) const {
    line = Padded(d.code, 13) + Padded(d.name, 32) + Padded(ReportText(d.setLimit), 20) +
           Padded(ReportText(d.usedLimit), 20) + Padded(ReportText(d.remainingLimit), 10);
}
