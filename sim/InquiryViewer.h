// Who asks an order or trade inquiry, and which of the member's orders and
// fills that user may see: a dealer its own, a branch manager those of its
// branch, corporate managers and control users every one of the member.
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

struct InquiryViewer {
    int32_t user = 0;
    int16_t type = 0;  // the logged-on user's, never the request's
    std::string member;
    int16_t branch = 0;
};

// Inquiry and administrator users see no order of the member.
inline bool MayInquire(const InquiryViewer& v) { return v.type == 0 || v.type == 1 || v.type == 2 || v.type == 4 || v.type == 5; }

// An order or fill of `user` (0: another member's, no terminal) of
// `member`, entered with `branch`.
inline bool MaySee(const InquiryViewer& v, int32_t user, const std::string& member, int16_t branch) {
    if (!MayInquire(v) || user == 0 || member != v.member) return false;
    if (v.type == 0) return user == v.user;
    if (v.type == 5) return branch == v.branch;
    return true;
}

}  // namespace hostsim
