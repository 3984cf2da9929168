/*
 * Packs the request for a user list into raw bytes, decodes the ids of a reply and fills a combo
 * with them. The three functions keep no state between calls; the vector Parse fills is the one
 * Merge takes. Parse checks the reply's length before each read, so a short reply ends in false.
 */
#include "limits/UserList.h"

#include <algorithm>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
#include "common/WireBytes.h"
#include "limits/LimitRecords.h"
#include "platform/controls/ControlDefs.h"

namespace userlist {

namespace {
constexpr int16_t kBranchManager = 5;
constexpr size_t kCodeAt = 10, kLengthAt = 38;
}  // namespace

std::vector<uint8_t> Request(int16_t code, const CMarketSession& session, Branch branch) {
    using limits::USER_LIST_REQUEST;
    static_assert(sizeof(USER_LIST_REQUEST) == kRequestLength);
    std::vector<uint8_t> out(kRequestLength, 0);
    out[8] = ' ';
    out[9] = ' ';
    const int16_t length = static_cast<int16_t>(kRequestLength);
    std::memcpy(out.data() + kCodeAt, &code, 2);
    std::memcpy(out.data() + kLengthAt, &length, 2);
    uint8_t* member = out.data() + offsetof(USER_LIST_REQUEST, member_id);
    // Blanks go in first, so an id shorter than five characters stays padded; strnlen stops at
    // five because the field holds no terminating zero.
    std::memset(member, ' ', 5);
    std::memcpy(member, session.m_MemberId, strnlen(session.m_MemberId, 5));
    // A branch manager asks for the users of his own branch only.
    const int16_t id =
        branch == kManagersBranch && session.m_UserType == kBranchManager ? InquirySessionValues::BranchId(session) : 0;
    wire::PutBe16(out.data() + offsetof(USER_LIST_REQUEST, branch_id), static_cast<uint16_t>(id));
    return out;
}

bool Parse(const HostMessage& reply, std::vector<int32_t>& ids) {
    ids.clear();
    if (!reply.Has(kCountAt, 2)) return false;
    const int count = reply.Be16(kCountAt);
    if (count < 0 || count > kMaxUsers) return false;
    // A count of 3 needs the 12 bytes from 48 to 59; a count of 0 passes and leaves ids empty.
    if (!reply.Has(kIdsAt, static_cast<size_t>(count) * 4)) return false;
    for (int i = 0; i < count; ++i) ids.push_back(reply.Be32(kIdsAt + static_cast<size_t>(i) * 4));
    return true;
}

void Merge(HWND combo, const std::vector<int32_t>& ids, const std::vector<int32_t>& skip) {
    if (!combo) return;
    // Sampled once before the loop: in a combo that began empty, a duplicate within ids is added
    // twice, as the text search is skipped.
    const bool wasEmpty = ::SendMessage(combo, CB_GETCOUNT, 0, 0) <= 0;
    for (int32_t id : ids) {
        if (std::find(skip.begin(), skip.end(), id) != skip.end()) continue;
        const std::string text = std::to_string(id);
        const LPARAM p = reinterpret_cast<LPARAM>(text.c_str());
        if (wasEmpty || ::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), p) == CB_ERR)
            ::SendMessage(combo, CB_ADDSTRING, 0, p);
    }
}

}  // namespace userlist
