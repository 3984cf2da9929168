// The connection's side of the offline batches: the batch request 9020 and
// its reply 9021, and what each order entry means to the connection's batch
// and to a hold of its code.
#include "sim/Conversation.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {
constexpr uint16_t kErrInvalid = 16000;
constexpr size_t kBatchFlag = 40, kBatchCount = 42, kBatchDelay = 46;
constexpr size_t kOfflineMark = 48, kBroker = 172;
}  // namespace

std::vector<Reply> Conversation::OnOfflineBatch(const Bytes& msg, std::vector<std::string>& notes) {
    OrderDesk& desk = host_.Orders();
    auto answer = [&](Bytes m) {
        PutU32(m, kHdrTime, host_.Now());
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    // The flag travels as the terminal stores it, low byte first: 01 00
    // starts a batch, 00 00 ends it.
    const bool flagRead = msg.size() > kBatchFlag + 1;
    const uint8_t low = flagRead ? msg[kBatchFlag] : 0, high = flagRead ? msg[kBatchFlag + 1] : 0;
    const bool start = flagRead && low == 1 && high == 0, end = flagRead && low == 0 && high == 0;
    if (msg.size() != kOfflineBatchSize || MsgLength(msg) != msg.size() || (!start && !end)) {
        notes.push_back("fault: offline batch request of " + std::to_string(msg.size()) + " bytes (length field " +
                        std::to_string(MsgLength(msg)) + ", flag bytes " + std::to_string(low) + " " +
                        std::to_string(high) + "): its layout has 48 bytes and the flag 01 00 or 00 00");
        ++desk.faults;
        return answer(desk.ErrorReply(msg, kErrInvalid, "The offline batch request's layout is not valid."));
    }
    if (end) {
        const int32_t count = GetI32(msg, kBatchCount);
        notes.push_back("offline batch end, " + std::to_string(count) + " orders confirmed");
        host_.batches.End(link_, count);
        return {};
    }
    uint16_t delay = host_.config.offlineDelay;
    Bytes m;
    OrderDesk::Rejection rj;
    if (desk.TakeRejection(kTcOfflineBatch, rj)) {
        // The terminal takes the delay of any 9021 and sends its batch all
        // the same: a refused start still opens one, without a pause.
        delay = 0;
        m = desk.ErrorReply(msg, rj.error, rj.text);
        PutU16(m, kBatchDelay, 0);
    } else {
        m = NewMessage(kTcOfflineBatchReply, kOfflineBatchSize, host_.Now());
        PutU16(m, kBatchDelay, delay);
    }
    host_.batches.Start(link_, delay);
    notes.push_back("offline batch start, delay " + std::to_string(delay) + " s" +
                    (MsgError(m) ? ", refused with " + std::to_string(MsgError(m)) : std::string()));
    return answer(std::move(m));
}

Conversation::EntryWatch Conversation::WatchEntry(const Bytes& msg) {
    EntryWatch w;
    w.code = MsgCode(msg);
    w.entry = IsBatchEntry(w.code);
    if (w.entry) {
        // A broker field naming another member is a clearing member's
        // close-out order.
        const std::string broker = GetText(msg, kBroker, 5);
        const bool closeOut = w.code == 2000 && !broker.empty() && broker != member_;
        host_.batches.Entry(link_, w.code, GetI16(msg, kOfflineMark), closeOut);
    }
    if (HeldReplies::IsEntryCode(w.code) && host_.held.TakeEntry(w.code)) {
        w.held = true;
        w.firstOrder = host_.Orders().Book().NextOrderNumber();
    }
    return w;
}

std::vector<Reply> Conversation::AnswerEntry(const EntryWatch& w, std::vector<Bytes> replies,
                                             std::vector<std::string>& notes) {
    if (w.held) {
        notes.push_back("entry " + std::to_string(w.code) + " held: its reply and confirmations wait for `hold " +
                        std::to_string(w.code) + " off`");
        host_.held.KeepReply(w.code, link_, std::move(replies), w.firstOrder, host_.Orders().Book().NextOrderNumber());
        return {};
    }
    // A refused multi-leg entry has no reply of its own: its 2154 follows.
    if (w.entry) host_.batches.Answered(link_, replies.empty() || MsgError(replies.front()) != 0);
    std::vector<Reply> out;
    for (Bytes& m : replies) out.push_back(Stamped(std::move(m), host_.config.orderStream));
    return out;
}

}  // namespace hostsim
