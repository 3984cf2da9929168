// The control commands of the offline batches: the figures of the latest
// batch, the delay the host gives, and holding back the replies and
// confirmations of an entry code.
#include "sim/Messages.h"
#include "sim/Server.h"

namespace hostsim {

namespace {

// The whole text must be a number, so "12x" fails. strtol lets a sign through and clamps a number
// that overflows, so the callers check the range themselves.
bool ToCount(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtol(s.c_str(), &end, 10);
    return *end == 0;
}

}  // namespace

std::string Server::OfflineCommand(const Command& c) {
    const auto& a = c.args;
    long v = 0;
    if (c.verb == "offline") {
        if (!a.empty()) return "error usage: offline";
        return host_.batches.Report(host_.config.offlineDelay);
    }
    if (c.verb == "offline_delay") {
        if (a.size() != 1 || !ToCount(a[0], v) || v < 0 || v > 65535)
            return "error usage: offline_delay N (0 to 65535 seconds)";
        host_.config.offlineDelay = uint16_t(v);
        return "ok";
    }
    const char* usage = "error usage: hold CODE on|off|after=N (CODE an order entry: 2000, 2020, 2080, 2006, 2010, "
                        "2004, 2100, 2102, 2104)";
    // Any verb other than the two above is handled as a hold. The range is checked before the cast
    // to 16 bits, which would turn 67536 into 2000.
    if (a.size() != 2 || !ToCount(a[0], v) || v <= 0 || v > 65535 || !HeldReplies::IsEntryCode(uint16_t(v)))
        return usage;
    const uint16_t code = uint16_t(v);
    if (a[1] == "on") {
        host_.held.Hold(code, 0);
        return "ok";
    }
    if (a[1].rfind("after=", 0) == 0) {
        long after = 0;
        if (!ToCount(a[1].substr(6), after) || after < 0 || after > 1000000) return usage;
        host_.held.Hold(code, int(after));
        return "ok";
    }
    if (a[1] != "off") return usage;
    size_t sent = 0, dropped = 0;
    ReleaseHeld(code, sent, dropped);
    return "ok released=" + std::to_string(sent) + " dropped=" + std::to_string(dropped);
}

// Sends what was held for the code and reports each reply to the batches. Until that report an
// entry of a batch counts as in flight, so a further entry in the meantime is a fault.
void Server::ReleaseHeld(uint16_t code, size_t& sent, size_t& dropped) {
    for (HeldReplies::Item& item : host_.held.Release(code)) {
        if (!item.reply) {
            // Kept for downloads when it was made; the links it was due to
            // that are still there get it now.
            for (int link : item.links)
                if (SendToLink(link, item.message)) ++sent;
            continue;
        }
        // No reply at all counts as refused, the same rule Conversation::AnswerEntry applies to
        // replies that are not held.
        const bool refused = item.replies.empty() || MsgError(item.replies.front()) != 0;
        bool gone = false;
        for (Bytes& m : item.replies) {
            // Stamped at release, because Conversation::AnswerEntry hands the replies to KeepReply
            // unstamped.
            host_.log.Stamp(m, host_.config.orderStream);
            if (SendToLink(item.link, m)) {
                ++sent;
            } else {
                gone = true;
                ++dropped;
            }
        }
        if (gone)
            Note("held reply of entry " + std::to_string(item.code) + " dropped: connection " +
                 std::to_string(item.link) + " has gone");
        // Comes after the sending, so the gap to the next entry is measured from the release and
        // not from when the reply was made.
        host_.batches.Answered(item.link, refused);
    }
    RecordOfflineFaults();
}

// Taking the faults empties the list, so each one is counted and written once. A negative link is
// an x25 call: -3 is written as call 3.
void Server::RecordOfflineFaults() {
    for (auto& [link, text] : host_.batches.TakeFaults()) {
        ++faults_;
        std::string line = (link < 0 ? "fault on x25 call " + std::to_string(-link) : "fault on connection " + std::to_string(link)) +
                           ": " + text + " (" + std::to_string(faults_) + (faults_ == 1 ? " fault" : " faults") +
                           " of the terminal)";
        Note(line);
        Record("fault", Bytes(line.begin(), line.end()));
    }
}

}  // namespace hostsim
