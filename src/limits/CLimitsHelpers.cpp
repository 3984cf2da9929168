/*
 * Turns branch and user limits into host records and back. A limit request starts as a zeroed
 * buffer of the record's size, gets its header, member id and fields at the struct's offsets, and
 * goes to the sink; a limit reply is checked for size and member before its values enter m_Limits,
 * which SendModify later sends. Inquiry, setting and reply share one record layout per kind, so a
 * changed field moves in all three. Upload lines go out from their own record and leave m_Limits
 * untouched.
 */
#include "limits/CLimitsHelpers.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "inquiry/CComInquiryWnd.h"
#include "limits/UserList.h"

namespace limits {

namespace {

constexpr int kCdMarket = 1;
constexpr int16_t kBranchManager = 5;

// Code and length are copied in the machine's own byte order, while the body's numbers are written
// big-endian. The length covers the whole record, header included, so Record must be the struct
// the buffer was sized from, and its size must fit an int16_t.
template <class Record>
void PutHeader(uint8_t* out, int16_t code) {
    out[8] = ' ';
    out[9] = ' ';
    const int16_t length = static_cast<int16_t>(sizeof(Record));
    std::memcpy(out + 10, &code, 2);
    std::memcpy(out + 38, &length, 2);
}

using wire::PutBeDouble;

// The member id's characters only (at most five), the rest left as it is.
void PutMember(uint8_t* at, const char* member) { std::memcpy(at, member, strnlen(member, 5)); }

// The bound of five lets an id fill its whole field without a terminator.
std::string SessionMember(const CMarketSession& s) { return std::string(s.m_MemberId, strnlen(s.m_MemberId, 5)); }

// The reply's member id is the session's.
bool SameMember(const HostMessage& reply, const CMarketSession& s) {
    // The length test comes first, so a reply too short to hold an id counts as another member's.
    return reply.Has(40, 5) && reply.Text(40, 5) == SessionMember(s);
}

// Clearing all 26 bytes first leaves the last one as the terminator: a 30-character name keeps its
// first 25, and a shorter one leaves nothing of the name held before.
void CopyName(char (&to)[26], const std::string& name) {
    std::memset(to, 0, sizeof to);
    std::memcpy(to, name.data(), name.size() < 25 ? name.size() : 25);
}

// Takes the whole list or none of it. The ids are emptied first, so a false return never leaves
// those of an earlier reply. A width of 2 reads 16-bit ids, any other width 32-bit ones.
bool ReadIds(const HostMessage& reply, int maxCount, size_t width, std::vector<int32_t>& ids) {
    ids.clear();
    if (!reply.Has(kListCountAt, 2)) return false;
    const int count = reply.Be16(kListCountAt);
    // The sign has to be tested before the cast below, which would turn a negative count into a
    // huge size. For 3 ids of width 2 the reply must hold 6 bytes from kListIdsAt, the last id
    // starting 4 bytes in.
    if (count < 0 || count > maxCount) return false;
    if (!reply.Has(kListIdsAt, static_cast<size_t>(count) * width)) return false;
    for (int i = 0; i < count; ++i) {
        const size_t at = kListIdsAt + static_cast<size_t>(i) * width;
        ids.push_back(width == 2 ? reply.Be16(at) : reply.Be32(at));
    }
    return true;
}

}  // namespace

RequestSink InteractiveConnectionSink() {
    return [](const uint8_t* bytes, size_t length) {
        // Looked up at each send and not when the sink is made, so a helper can be built before
        // the session exists; a send without a session returns false.
        CAppSession* s = GetAppSession();
        return s && s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCD), WM_SEND_TO_HOST,
                                                      0, bytes, length) == 1;
    };
}

std::string LimitReplyErrorText(const HostMessage& reply) {
    std::string text = CComInquiryWnd::GetReplyErrorText(reply.data, reply.length, kCdMarket);
    // A text with no full stop at all is dropped: "Rejected" gives an empty string, "Rejected." is
    // passed on.
    return text.find('.') == std::string::npos ? std::string() : text;
}

}  // namespace limits

using namespace limits;

// ---- Branches ---------------------------------------------------------------------------------------------

CBranchLimitsHelperFO::CBranchLimitsHelperFO(const CMarketSession& session, RequestSink sink)
    : m_Session(session), m_Sink(std::move(sink)) {}

// Calling an empty std::function throws, so a helper without a sink returns 0, as for a failed
// post. The bytes are a caller's local buffer, so a sink that needs them after it returns must
// copy them.
int CBranchLimitsHelperFO::Post(const uint8_t* bytes, size_t length) { return m_Sink && m_Sink(bytes, length) ? 1 : 0; }

int CBranchLimitsHelperFO::RequestList() {
    uint8_t out[sizeof(BRANCH_LIST_REQUEST)] = {};
    PutHeader<BRANCH_LIST_REQUEST>(out, TC_BRANCH_LIST_REQ);
    // PutMember writes only the id's own characters, so the field is blanked beforehand: "AB" goes
    // out followed by three spaces. The limit records skip this step and leave zeros there.
    std::memset(out + offsetof(BRANCH_LIST_REQUEST, member_id), ' ', 5);
    PutMember(out + offsetof(BRANCH_LIST_REQUEST, member_id), m_Session.m_MemberId);
    return Post(out, sizeof out);
}

int CBranchLimitsHelperFO::RequestLimits(int branchId) {
    uint8_t out[sizeof(BRANCH_LIMIT_RECORD)] = {};
    PutHeader<BRANCH_LIMIT_RECORD>(out, TC_BRANCH_LIMIT_REQ);
    PutMember(out + offsetof(BRANCH_LIMIT_RECORD, member_id), m_Session.m_MemberId);
    // The id travels in 16 bits. Name and limits stay zero, as the inquiry sets no more than
    // member and branch.
    wire::PutBe16(out + offsetof(BRANCH_LIMIT_RECORD, branch_id), static_cast<uint16_t>(branchId));
    return Post(out, sizeof out);
}

// Sends the held limits as they stand, all four places of both arrays. Places the page has not
// changed go back as ParseLimits read them, so the limits must be filled before this is called.
int CBranchLimitsHelperFO::SendModify() {
    uint8_t out[sizeof(BRANCH_LIMIT_RECORD)] = {};
    PutHeader<BRANCH_LIMIT_RECORD>(out, TC_BRANCH_LIMIT_SET);
    PutMember(out + offsetof(BRANCH_LIMIT_RECORD, member_id), m_Session.m_MemberId);
    std::memcpy(out + offsetof(BRANCH_LIMIT_RECORD, branch_name), m_Limits.branchName,
                strnlen(m_Limits.branchName, 25));
    wire::PutBe16(out + offsetof(BRANCH_LIMIT_RECORD, branch_id), static_cast<uint16_t>(m_Limits.branchId));
    // The places are 8-byte doubles laid end to end, so place 2 starts 16 bytes into its array.
    for (int i = 0; i < 4; ++i) {
        PutBeDouble(out + offsetof(BRANCH_LIMIT_RECORD, futures) + 8 * i, m_Limits.futures[i]);
        PutBeDouble(out + offsetof(BRANCH_LIMIT_RECORD, options) + 8 * i, m_Limits.options[i]);
    }
    return Post(out, sizeof out);
}

// Fills just the buy and sell set places; the name and the other places go out as zeros. m_Limits
// is not updated, so it shows an uploaded setting only once a reply is parsed.
int CBranchLimitsHelperFO::SendUploadRecord(const LIMIT_UPLOAD_RECORD& r) {
    uint8_t out[sizeof(BRANCH_LIMIT_RECORD)] = {};
    PutHeader<BRANCH_LIMIT_RECORD>(out, TC_BRANCH_LIMIT_SET);
    // Copies five bytes whatever they hold, without the stop at a terminator that PutMember makes.
    std::memcpy(out + offsetof(BRANCH_LIMIT_RECORD, member_id), r.member_id, 5);
    wire::PutBe16(out + offsetof(BRANCH_LIMIT_RECORD, branch_id), static_cast<uint16_t>(r.branch_id));
    const size_t futures = offsetof(BRANCH_LIMIT_RECORD, futures), options = offsetof(BRANCH_LIMIT_RECORD, options);
    PutBeDouble(out + futures + 8 * kBuySet, r.futures_buy);
    PutBeDouble(out + futures + 8 * kSellSet, r.futures_sell);
    PutBeDouble(out + options + 8 * kBuySet, r.options_buy);
    PutBeDouble(out + options + 8 * kSellSet, r.options_sell);
    return Post(out, sizeof out);
}

bool CBranchLimitsHelperFO::ParseLimits(const HostMessage& reply) {
    // Both tests precede the first assignment, which is what keeps the held limits whole on a
    // false return. The size test also covers every offset read below.
    if (!reply.Has(0, sizeof(BRANCH_LIMIT_RECORD)) || !SameMember(reply, m_Session)) return false;
    m_Limits.branchId = reply.Be16(offsetof(BRANCH_LIMIT_RECORD, branch_id));
    CopyName(m_Limits.branchName, reply.Text(offsetof(BRANCH_LIMIT_RECORD, branch_name), 25));
    for (int i = 0; i < 4; ++i) {
        m_Limits.futures[i] = reply.BeDouble(offsetof(BRANCH_LIMIT_RECORD, futures) + 8 * i);
        m_Limits.options[i] = reply.BeDouble(offsetof(BRANCH_LIMIT_RECORD, options) + 8 * i);
    }
    return true;
}

bool CBranchLimitsHelperFO::ParseList(const HostMessage& reply, std::vector<int32_t>& ids) {
    return ReadIds(reply, kMaxBranchIds, 2, ids);
}

// The text stays until the next error reply; ParseLimits does not clear it.
void CBranchLimitsHelperFO::SetErrorText(const HostMessage& reply) { m_Limits.errorText = LimitReplyErrorText(reply); }

// ---- Users ------------------------------------------------------------------------------------------------

CUserLimitsHelperFO::CUserLimitsHelperFO(const CMarketSession& session, RequestSink sink)
    : m_Session(session), m_Sink(std::move(sink)) {}

int CUserLimitsHelperFO::Post(const uint8_t* bytes, size_t length) { return m_Sink && m_Sink(bytes, length) ? 1 : 0; }

// The user list has its own request builder and parser in userlist, so neither PutHeader nor
// ReadIds takes part here.
int CUserLimitsHelperFO::RequestList() {
    const std::vector<uint8_t> out = userlist::Request(TC_USER_LIST_REQ, m_Session);
    return Post(out.data(), out.size());
}

int CUserLimitsHelperFO::RequestLimits(int userId) {
    uint8_t out[sizeof(USER_LIMIT_RECORD)] = {};
    PutHeader<USER_LIMIT_RECORD>(out, TC_USER_LIMIT_REQ);
    PutMember(out + offsetof(USER_LIMIT_RECORD, member_id), m_Session.m_MemberId);
    // User ids take 32 bits, unlike the 16-bit branch ids.
    wire::PutBe32(out + offsetof(USER_LIMIT_RECORD, user_id), static_cast<uint32_t>(userId));
    return Post(out, sizeof out);
}

// The branch id goes out with the user id, so both must be those of the user whose limits are
// held.
int CUserLimitsHelperFO::SendModify() {
    uint8_t out[sizeof(USER_LIMIT_RECORD)] = {};
    PutHeader<USER_LIMIT_RECORD>(out, TC_USER_LIMIT_SET);
    PutMember(out + offsetof(USER_LIMIT_RECORD, member_id), m_Session.m_MemberId);
    wire::PutBe16(out + offsetof(USER_LIMIT_RECORD, branch_id), static_cast<uint16_t>(m_Limits.branchId));
    std::memcpy(out + offsetof(USER_LIMIT_RECORD, user_name), m_Limits.userName, strnlen(m_Limits.userName, 25));
    wire::PutBe32(out + offsetof(USER_LIMIT_RECORD, user_id), static_cast<uint32_t>(m_Limits.userId));
    // Eight places per array, the branch's four and then the user's: the last one, place 7, starts
    // 56 bytes in.
    for (int i = 0; i < 8; ++i) {
        PutBeDouble(out + offsetof(USER_LIMIT_RECORD, futures) + 8 * i, m_Limits.futures[i]);
        PutBeDouble(out + offsetof(USER_LIMIT_RECORD, options) + 8 * i, m_Limits.options[i]);
    }
    return Post(out, sizeof out);
}

int CUserLimitsHelperFO::SendUploadRecord(const LIMIT_UPLOAD_RECORD& r) {
    uint8_t out[sizeof(USER_LIMIT_RECORD)] = {};
    PutHeader<USER_LIMIT_RECORD>(out, TC_USER_LIMIT_SET);
    std::memcpy(out + offsetof(USER_LIMIT_RECORD, member_id), r.member_id, 5);
    wire::PutBe16(out + offsetof(USER_LIMIT_RECORD, branch_id), static_cast<uint16_t>(r.branch_id));
    wire::PutBe32(out + offsetof(USER_LIMIT_RECORD, user_id), static_cast<uint32_t>(r.user_id));
    // The user's own set limits: the places after the branch's four.
    const size_t futures = offsetof(USER_LIMIT_RECORD, futures), options = offsetof(USER_LIMIT_RECORD, options);
    // Without kUserPlaces in the index these values would land in the branch's places. The
    // branch's four are left at zero in an upload record.
    PutBeDouble(out + futures + 8 * (kUserPlaces + kBuySet), r.futures_buy);
    PutBeDouble(out + futures + 8 * (kUserPlaces + kSellSet), r.futures_sell);
    PutBeDouble(out + options + 8 * (kUserPlaces + kBuySet), r.options_buy);
    PutBeDouble(out + options + 8 * (kUserPlaces + kSellSet), r.options_sell);
    return Post(out, sizeof out);
}

// Keeps the same order as the branch reply: size and member first, then the values, so a refused
// reply changes nothing.
bool CUserLimitsHelperFO::ParseLimits(const HostMessage& reply) {
    if (!reply.Has(0, sizeof(USER_LIMIT_RECORD)) || !SameMember(reply, m_Session)) return false;
    m_Limits.branchId = reply.Be16(offsetof(USER_LIMIT_RECORD, branch_id));
    m_Limits.userId = reply.Be32(offsetof(USER_LIMIT_RECORD, user_id));
    CopyName(m_Limits.userName, reply.Text(offsetof(USER_LIMIT_RECORD, user_name), 25));
    for (int i = 0; i < 8; ++i) {
        m_Limits.futures[i] = reply.BeDouble(offsetof(USER_LIMIT_RECORD, futures) + 8 * i);
        m_Limits.options[i] = reply.BeDouble(offsetof(USER_LIMIT_RECORD, options) + 8 * i);
    }
    return true;
}

bool CUserLimitsHelperFO::ParseList(const HostMessage& reply, std::vector<int32_t>& ids) {
    return userlist::Parse(reply, ids);
}

void CUserLimitsHelperFO::SetErrorText(const HostMessage& reply) { m_Limits.errorText = LimitReplyErrorText(reply); }
