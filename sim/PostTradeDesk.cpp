// The post-trade desk of the order side: give-up trades that wait for their
// member (`giveup`, the requests 4500, 4503 and 4513, `giveup-refuse`,
// `giveups`), the exercise and position-liquidation sequences (`expl`), the
// ledger of the post-trade requests (`requests`) and the member type of a
// user's next logons (`member-type`).
#include <cstdlib>

#include "sim/ErrorTexts.h"
#include "sim/Messages.h"
#include "sim/OrderDesk.h"

namespace hostsim {

namespace {

constexpr size_t kTradeParticipant = 182;  // the participant trade's participant
constexpr size_t kGiveUpParticipant = 107;
constexpr size_t kApproveAllMember = 40;
const char kDefaultParticipant[] = "PART00000001";

bool ToWhole(const std::string& s, long long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtoll(s.c_str(), &end, 10);
    return *end == 0;
}

// The lines of a listing, then `ok N`.
std::string Listing(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out + "ok " + std::to_string(lines.size());
}

// The text of `text=T ...` to the end of the words, from word `from` on.
std::string TextFrom(const std::vector<std::string>& a, size_t from) {
    for (size_t i = from; i < a.size(); ++i)
        if (a[i].compare(0, 5, "text=") == 0) {
            std::string t = a[i].substr(5);
            for (size_t j = i + 1; j < a.size(); ++j) t += " " + a[j];
            return t;
        }
    return {};
}

}  // namespace

std::vector<Bytes> OrderDesk::OnGiveUpRequest(const OrderSession& s, const Bytes& msg, uint32_t now) {
    const uint16_t code = MsgCode(msg);
    Rejection rj;
    if (TakeRejection(code, rj))
        return {GiveUpDesk::RequestError(msg, rj.error, rj.text.empty() ? ErrorText(rj.error) : rj.text, now)};
    if (code != kTcGiveUpApproveAll) return {giveUps_.Answer(msg, s.member, now)};
    // Approve-all names the member; another member's is answered without numbers.
    const std::string member = GetText(msg, kApproveAllMember, 5);
    if (member != s.member) return {GiveUpDesk::RequestError(msg, 0, "Give up trade not found", now)};
    std::vector<Bytes> out;
    for (const GiveUpDesk::GiveUp& g : giveUps_.ApproveAll(member))
        for (const FillSide& f : book_.Fills())
            if (f.number == g.fill && f.order == g.order) {
                Bytes m = FillSideMessageOf(kTcGiveUpApproved, kGiveUpRecordSize, f, now);
                PutText(m, kGiveUpParticipant, 12, g.participant);
                out.push_back(std::move(m));
                break;
            }
    // Nothing pending: the terminal still hears that its request was taken.
    if (out.empty()) out.push_back(GiveUpDesk::RequestError(msg, 0, "Give up trade not found", now));
    return out;
}

std::string OrderDesk::GiveUpCommand(const Command& c, uint32_t now) {
    const auto& a = c.args;
    const char* usage = "error usage: giveup FILLNO [participant=P] (P 1 to 12 characters)";
    long long fill = 0;
    std::string participant = kDefaultParticipant;
    if (a.empty() || a.size() > 2 || !ToWhole(a[0], fill) || fill <= 0) return usage;
    if (a.size() == 2) {
        if (a[1].rfind("participant=", 0) != 0) return usage;
        participant = a[1].substr(12);
        if (participant.empty() || participant.size() > 12) return usage;
    }
    const FillSide* side = nullptr;
    for (const FillSide& f : book_.Fills())
        if (f.number == fill && f.user && f.state != FillState::Cancelled) {
            side = &f;
            break;
        }
    if (!side) return "error fill " + a[0] + " has no side of a terminal's user";
    if (!giveUps_.Add(GiveUpDesk::GiveUp{side->number, side->order, side->member, participant, 'P'}))
        return "error fill " + a[0] + " was given up already";
    // The participant trade goes to every user of the member, who approves it.
    Bytes m = FillSideMessageOf(kTcParticipantTrade, kTradeConfirmSize, *side, now);
    PutText(m, kTradeParticipant, 12, participant);
    std::vector<int32_t> users;
    for (const UserEntry& u : config_.users)
        if (u.member == side->member) users.push_back(u.id);
    Queue(users, std::move(m));
    return "ok";
}

bool OrderDesk::ExecutePostTrade(const Command& c, uint32_t now, std::string& answer) {
    const auto& a = c.args;
    long long v = 0, error = 0;
    if (c.verb == "giveup") {
        answer = GiveUpCommand(c, now);
        return true;
    }
    if (c.verb == "giveup-refuse") {
        if (a.size() < 2 || !ToWhole(a[0], v) || (v != kTcGiveUpApprove && v != kTcGiveUpReject) ||
            !ToWhole(a[1], error) || error <= 0 || error > 65535 || (a.size() > 2 && a[2].rfind("text=", 0) != 0)) {
            answer = "error usage: giveup-refuse 4500|4503 ERROR [text=T]";
            return true;
        }
        Rejection r;
        r.error = uint16_t(error);
        r.text = TextFrom(a, 2);
        rejections_[uint16_t(v)] = r;
        answer = "ok";
        return true;
    }
    if (c.verb == "giveups") {
        answer = a.empty() ? Listing(giveUps_.Lines()) : "error usage: giveups";
        return true;
    }
    if (c.verb == "expl") {
        ExPlRequests::Step step;
        answer = expl_.Run(c, master_, config_, now, step);
        for (Bytes& m : step.messages) {
            // The replies (4001, 4006, 4009) answer the request; the rest confirm.
            const uint16_t code = MsgCode(m);
            const bool confirmation = code == 4002 || code == 4007 || code == 4010;
            Queue({step.user}, std::move(m), confirmation);
        }
        return true;
    }
    if (c.verb == "requests") {
        if (a.size() == 1 && a[0] == "clear") {
            ledger_.Clear();
            answer = "ok";
        } else if (a.size() == 1 && ToWhole(a[0], v) && v > 0 && v < 65536 && RequestLedger::Keeps(uint16_t(v))) {
            answer = Listing(ledger_.Lines(uint16_t(v)));
        } else {
            answer = "error usage: requests 5440|5445|4500|4503|4513 | requests clear";
        }
        return true;
    }
    if (c.verb == "member-type") {
        UserEntry* u = a.size() == 2 && ToWhole(a[0], v) ? config_.FindUser(int32_t(v)) : nullptr;
        long long type = 0;
        if (!u || !ToWhole(a[1], type) || type < 1 || type > 4) {
            answer = "error usage: member-type USER N (a configured user; N 1 to 4)";
            return true;
        }
        // The logon reply carries it at 202 from the user's next logon on.
        u->category = int16_t(type);
        answer = "ok";
        return true;
    }
    return false;
}

}  // namespace hostsim
