// The collateral limits of the member's trading member and participant
// codes: the code list (5302), one code's limit and its change (5304, 5718)
// and the view of every code in packets (5318).
#include <algorithm>

#include "sim/AdminCodes.h"
#include "sim/AdminDesk.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

constexpr size_t kCodeWidth = 12, kNameWidth = 25, kMemberWidth = 5;
// The code list reply: the count at 42, the codes from 49. At most 79 fit a
// frame of 1001 bytes (the terminal takes up to 80).
constexpr size_t kListCount = 42, kListCodes = 49, kMaxListCodes = 79;
// COLL_LIMIT_MSG (116 bytes).
constexpr size_t kLimitSize = 116;
constexpr size_t kMember = 40, kCode = 45, kSet = 58, kUsed = 66, kName = 74, kZero = 106, kUser = 110, kType = 114;
// The view reply: the last-message flag at 40, the count at 42 and records
// of 74 bytes from 44 (set limit +0, code +29, name +41).
constexpr size_t kViewFlag = 40, kViewCount = 42, kViewRecords = 44, kViewRecordSize = 74;
constexpr size_t kViewSet = 0, kViewCode = 29, kViewName = 41;
constexpr uint8_t kLastMessage = 'F', kMoreFollow = 'N';

}  // namespace

std::vector<Bytes> AdminDesk::OnCollateralCodes(const AdminSession&, const Bytes& msg, uint32_t now,
                                                std::vector<std::string>& notes) {
    const size_t n = std::min(collateral_.size(), kMaxListCodes);
    Bytes m = Answer(msg, kListCodes + kCodeWidth * n, now);
    PutI16(m, kListCount, int16_t(n));
    for (size_t i = 0; i < n; ++i) PutText(m, kListCodes + kCodeWidth * i, kCodeWidth, collateral_[i].code);
    notes.push_back("collateral code list answered with " + std::to_string(n) + " codes");
    return {m};
}

std::vector<Bytes> AdminDesk::OnCollateralLimit(const AdminSession& s, const Bytes& msg, uint32_t now,
                                                std::vector<std::string>& notes) {
    const std::string code = GetText(msg, kCode, kCodeWidth);
    auto it = std::find_if(collateral_.begin(), collateral_.end(),
                           [&](const CollateralSetting& c) { return c.code == code; });
    if (it == collateral_.end())
        return Refuse(msg, kErrNotFound, "TM/Participant code does Not Exist.", now, notes, "code '" + code + "'");
    const bool set = MsgCode(msg) == kTcCollLimitSet;
    // A negative set limit is unlimited; the used limit stays the host's.
    if (set) it->set = GetF64(msg, kSet) < 0 ? kUnlimited : GetF64(msg, kSet);
    Bytes m = Answer(msg, kLimitSize, now);
    std::fill(m.begin() + kHeaderSize, m.end(), uint8_t(' '));
    PutText(m, kMember, kMemberWidth, GetText(msg, kMember, kMemberWidth));
    PutText(m, kCode, kCodeWidth, it->code);
    PutF64(m, kSet, it->set);
    PutF64(m, kUsed, it->used);
    PutText(m, kName, kNameWidth, it->name);
    PutI32(m, kZero, 0);
    PutI32(m, kUser, s.user);
    m[kType] = uint8_t(it->type);
    notes.push_back("collateral limit of " + code + (set ? " set" : " answered"));
    return {m};
}

std::vector<Bytes> AdminDesk::OnCollateralView(const AdminSession&, const Bytes& msg, uint32_t now,
                                               std::vector<std::string>& notes) {
    const size_t packet = size_t(config_.admin.collateralPacket);
    std::vector<Bytes> out;
    size_t from = 0;
    do {
        const size_t n = std::min(packet, collateral_.size() - from);
        Bytes m = Answer(msg, kViewRecords + kViewRecordSize * n, now);
        m[kViewFlag] = from + n >= collateral_.size() ? kLastMessage : kMoreFollow;
        PutI16(m, kViewCount, int16_t(n));
        for (size_t i = 0; i < n; ++i) {
            const CollateralSetting& c = collateral_[from + i];
            const size_t at = kViewRecords + kViewRecordSize * i;
            PutF64(m, at + kViewSet, c.set);
            PutText(m, at + kViewCode, kCodeWidth, c.code);
            PutText(m, at + kViewName, kNameWidth, c.name);
        }
        out.push_back(std::move(m));
        from += n;
    } while (from < collateral_.size());
    notes.push_back("collateral view answered with " + std::to_string(collateral_.size()) + " codes in " +
                    std::to_string(out.size()) + " messages");
    return out;
}

}  // namespace hostsim
