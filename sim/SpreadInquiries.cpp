// The connection's answers to the spread inquiries: the spread depth
// (1022 -> 1023) and the spread outstanding orders (1240 -> 1241).
#include "sim/Codes.h"
#include "sim/Conversation.h"
#include "sim/ErrorTexts.h"
#include "sim/Messages.h"
#include "sim/SpreadDepth.h"
#include "sim/SpreadOrders.h"

namespace hostsim {

// The length is checked before anything else because the fields are read at fixed offsets, and a
// read past the end gives 0, not an error. Replies are returned in the order they are built, and
// `notes` gets one line for each outcome, refusals included.
std::vector<Reply> Conversation::OnSpreadInquiry(const Bytes& msg, std::vector<std::string>& notes) {
    OrderDesk& desk = host_.Orders();
    const uint16_t code = MsgCode(msg);
    // A request of another length is the terminal's fault and gets no answer.
    if (msg.size() != InquiryLayoutSize(code) || MsgLength(msg) != msg.size()) {
        notes.push_back("fault: inquiry " + std::to_string(code) + " of " + std::to_string(msg.size()) +
                        " bytes (length field " + std::to_string(MsgLength(msg)) + "): not answered");
        ++desk.faults;
        return {};
    }
    const uint32_t now = host_.Now();
    std::vector<Reply> out;
    auto answer = [&](Bytes m) { out.push_back(Stamped(std::move(m))); };
    OrderDesk::Rejection rj;
    // Taken before the branch on the code, so a script can refuse either inquiry, but after the
    // length check, so a malformed request never reaches it.
    const bool scripted = desk.TakeRejection(code, rj);
    if (scripted) notes.push_back("inquiry " + std::to_string(code) + " refused as scripted: " + std::to_string(rj.error));
    if (code == kTcSpreadDepthReq) {
        const int32_t leg1 = GetI32(msg, 44), leg2 = GetI32(msg, 78);
        // A refusal carries the error and nothing else.
        if (scripted) {
            answer(NewMessage(kTcSpreadDepthReply, kSpreadDepthSize, now, rj.error));
            return out;
        }
        // An empty string means the pair is acceptable. The fault's wording goes to the notes
        // only; the terminal gets just the error code.
        const std::string fault = SpreadPairFault(host_.master, msg);
        if (!fault.empty()) {
            notes.push_back("spread depth inquiry refused: " + fault);
            answer(NewMessage(kTcSpreadDepthReply, kSpreadDepthSize, now, kErrSpreadPair));
            return out;
        }
        // Without a feed both quotes are null, and SpreadDepthOf is left with the book alone.
        const Quote* q1 = host_.feed ? host_.feed->QuoteOf(leg1) : nullptr;
        const Quote* q2 = host_.feed ? host_.feed->QuoteOf(leg2) : nullptr;
        answer(BuildSpreadDepth(kTcSpreadDepthReply, leg1, leg2, SpreadDepthOf(desk.Book(), leg1, leg2, q1, q2), true,
                                now));
        notes.push_back("spread depth inquiry for " + std::to_string(leg1) + "," + std::to_string(leg2) + " answered");
        return out;
    }
    // Any code but the spread depth one comes down here. Unlike the depth refusal this one carries
    // a text: the script's own, or ErrorText's when the script gave none.
    if (scripted) {
        answer(BuildSpreadOrdersRefusal(rj.error, rj.text.empty() ? ErrorText(rj.error) : rj.text, now));
        return out;
    }
    const SpreadOrdersFilter f = SpreadOrdersFilterOf(msg);
    // The result points into the book's orders, so the replies must be built before the book
    // changes. member_ only decides which account counts as the own one when the request names no
    // member.
    const auto orders = OutstandingSpreadOrders(desk.Book(), f, member_);
    for (Bytes& m : BuildSpreadOrdersReplies(orders, now)) answer(std::move(m));
    notes.push_back("spread outstanding orders of " + std::to_string(f.leg1) + "," + std::to_string(f.leg2) +
                    " answered with " + std::to_string(orders.size()) + " orders in " + std::to_string(out.size()) +
                    " messages");
    return out;
}

}  // namespace hostsim
