// The X.25 side of the simulator: calls over TCP accepted in the poll loop.
// A call to the broadcast address receives the feed, one datagram per X.25
// message; any other call carries the gateway's conversation (one host
// message per X.25 message, without framing or invitations) or, when it opens
// with 1900, a report session.
#include <cctype>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/Packing.h"
#include "sim/Server.h"

namespace hostsim {

namespace {
std::string Printable(const std::vector<uint8_t>& data) {
    std::string s;
    // The bytes are unsigned, as isprint needs: a negative char would be outside its range.
    for (uint8_t b : data) s += std::isprint(b) ? char(b) : '.';
    return s;
}
}  // namespace

bool Server::OpenX25(std::string& error) {
    const HostConfig& c = host_.config;
    // A port already held in x25Port_ goes before the configured one. It is read back from the
    // listener below, so opening again asks for the same port.
    if (!x25Listener_.Listen(c.x25Address.c_str(), uint16_t(x25Port_ ? x25Port_ : c.x25Port))) {
        error = "cannot listen for X.25 calls on " + c.x25Address + ":" + std::to_string(c.x25Port);
        return false;
    }
    x25Port_ = x25Listener_.Port();
    return true;
}

// A broken broadcast call still counts until ReapX25 erases it.
bool Server::HasX25Broadcast() const {
    for (const auto& [id, l] : x25_)
        if (l.kind == X25Link::Kind::Broadcast) return true;
    return false;
}

// Takes at most one waiting call a turn, without blocking, and pumps it at once.
void Server::AcceptX25() {
    std::unique_ptr<platform::x25::XotCall> call = x25Listener_.Accept(0);
    if (!call) return;
    X25Link l;
    l.id = nextX25Id_++;
    l.call = std::move(call);
    // The id is copied because l is moved into the map. From there on the link is reached through
    // x25_.
    int id = l.id;
    x25_.emplace(id, std::move(l));
    PumpX25(x25_.at(id));
}

// One turn of a call: move its bytes, answer it if it is new, handle the complete messages, then
// clear it if that is due. A failure only marks the link broken. Erasing is left to ReapX25, so
// references to the link and loops over x25_ stay valid.
void Server::PumpX25(X25Link& l) {
    if (l.broken) return;
    if (!l.call->Pump()) {
        l.broken = true;
        l.brokenWhy = "call ended";
        return;
    }
    platform::x25::Session& s = l.call->GetSession();
    if (l.kind == X25Link::Kind::Calling && s.GetState() == platform::x25::Session::State::Incoming) {
        const platform::x25::Packet& req = l.call->Request();
        std::string who = "x25 call " + std::to_string(l.id) + " from " + req.calling + " to " + req.called +
                          ", call user data \"" + Printable(req.data) + "\"";
        if (!x25On_) {
            Note(who + ": cleared (x25 off)");
            l.call->Refuse(0, 0);
        } else {
            l.call->Accept();
            l.kind = req.called == host_.config.x25BroadcastAddress ? X25Link::Kind::Broadcast : X25Link::Kind::Open;
            Note(who + (l.kind == X25Link::Kind::Broadcast ? ": broadcast feed" : ": accepted"));
        }
        // Pushes the acceptance or refusal out in this turn instead of leaving it for the next
        // one.
        l.call->Pump();
    }
    std::vector<uint8_t> m;
    while (!l.broken && s.PopMessage(m)) OnX25Message(l, Bytes(m.begin(), m.end()));
    // The clear waits until no reply is held back in later, no packet is unsent and the call has
    // no output left; clearing earlier could cut off the last replies. The flag is reset so that
    // the call is cleared once.
    if (l.clearAfterSend && l.later.empty() && s.UnsentPackets() == 0 && !l.call->HasOutput()) {
        l.clearAfterSend = false;
        ClearX25(l, "the host's replies are done");
    }
}

void Server::OnX25Message(X25Link& l, const Bytes& msg) {
    Record("x25#" + std::to_string(l.id) + " in", WithoutSecrets(msg));
    using Kind = X25Link::Kind;
    // The first message fixes the kind of the call for good, and is then handled below as the
    // first message of the conversation or report session it has just created.
    if (l.kind == Kind::Open) {
        if (MsgCode(msg) == kTcReportRequest) {
            l.kind = Kind::Report;
            const bool cm = l.call->Request().called == host_.config.x25CmReportAddress;
            l.report = std::make_unique<ReportSession>(host_, cm);
        } else {
            l.kind = Kind::Interactive;
            l.talk = std::make_unique<Conversation>(host_);
            // The link number is the negated id, the same number that ReapX25 reports as closed to
            // host_.batches.
            l.talk->SetLink(-l.id);
        }
        Note("x25 call " + std::to_string(l.id) + (l.kind == Kind::Report ? ": report connection" : ": interactive"));
    }
    std::vector<std::string> notes;
    std::string prefix = "x25 call " + std::to_string(l.id) + ": ";
    if (l.kind == Kind::Interactive) {
        std::vector<Reply> replies = l.talk->OnMessage(msg, notes);
        for (const std::string& n : notes) Note(prefix + n);
        SendX25Replies(l, replies);
        DeliverOrders();
        LogOffResetUsers();
    } else if (l.kind == Kind::Report) {
        bool clear = false;
        std::vector<Bytes> replies = l.report->OnMessage(msg, notes, clear);
        for (const std::string& n : notes) Note(prefix + n);
        std::vector<Reply> rs;
        for (Bytes& b : replies) rs.push_back(Reply{std::move(b), false});
        SendX25Replies(l, rs);
        // The or keeps an earlier request to clear when a later message does not ask for it.
        l.clearAfterSend = l.clearAfterSend || clear;
    } else {
        Note(prefix + "data on the broadcast call ignored");
    }
}

// A message over the limit is noted and dropped, and the call goes on; a failed send marks the
// link broken. Bytes may still wait in the call afterwards, so the callers pump it.
void Server::SendX25(X25Link& l, const Bytes& message) {
    if (l.broken) return;
    // An interactive message is read into a 512-byte buffer by the terminal.
    size_t limit = l.kind == X25Link::Kind::Broadcast ? kMaxDatagram : kMaxX25Message;
    // `report_oversize`: the one record a report call sends past the limit.
    if (l.kind == X25Link::Kind::Report && message.size() == ReportSession::kOversizeRecord) limit = message.size();
    if (message.size() > limit) {
        Note("x25 call " + std::to_string(l.id) + ": message of code " + std::to_string(MsgCode(message)) + " has " +
             std::to_string(message.size()) + " bytes, more than " + std::to_string(limit) + ": not sent");
        return;
    }
    Record("x25#" + std::to_string(l.id) + " out", message);
    if (!l.call->Send(message.data(), message.size())) {
        l.broken = true;
        l.brokenWhy = "send failed";
    }
}

// New replies join the end of later even when they could go at once, so they do not overtake those
// still waiting.
void Server::SendX25Replies(X25Link& l, const std::vector<Reply>& replies) {
    l.later.insert(l.later.end(), replies.begin(), replies.end());
    DrainX25Later(l);
}

void Server::DrainX25Later(X25Link& l) {
    uint64_t now = NowMs();
    while (!l.broken) {
        std::vector<Reply> batch = TakeDue(l.later, l.laterDue, now);
        if (batch.empty()) break;
        for (size_t i = 0; i < batch.size(); ++i) {
            if (host_.config.interactiveBlocks && batch[i].packable) {
                // As many following packable messages as one 512-byte block holds.
                std::vector<Bytes> group;
                Bytes best;
                size_t j = i;
                // Each step builds the block anew, since its compressed size is known only then,
                // and best keeps the last one that fitted. With three packable messages of which
                // two fit, best holds two and j stops at 2; i becomes 1 and the outer ++i goes on
                // with the third. If not even the first fits, best is empty and the message goes
                // out alone below.
                for (; j < batch.size() && batch[j].packable; ++j) {
                    group.push_back(batch[j].message);
                    Bytes b = BuildCompressedBlock(group);
                    if (b.empty() || b.size() > kMaxX25Message) break;
                    best = std::move(b);
                }
                if (!best.empty()) {
                    SendX25(l, best);
                    i = j - 1;
                    continue;
                }
            }
            SendX25(l, batch[i].message);
        }
    }
    l.call->Pump();
}

// Clears the call but leaves the link in x25_; it goes once it is marked broken and ReapX25 runs.
void Server::ClearX25(X25Link& l, const std::string& why) {
    Note("x25 call " + std::to_string(l.id) + " cleared: " + why);
    l.call->Clear(0, 0);
    l.call->Pump();
}

void Server::ReapX25() {
    // The ids are collected first because erasing the current element would break the loop over
    // the map. brokenWhy is read before its link is erased.
    std::vector<int> dead;
    for (auto& [id, l] : x25_)
        if (l.broken) dead.push_back(id);
    for (int id : dead) {
        Note("x25 call " + std::to_string(id) + " gone: " + x25_.at(id).brokenWhy);
        x25_.erase(id);
        host_.batches.Closed(-id);
    }
}

// A send that fails breaks that one link, and the other broadcast calls still get the datagram.
void Server::SendDatagramToX25(const Bytes& datagram) {
    for (auto& [id, l] : x25_)
        if (l.kind == X25Link::Kind::Broadcast) {
            SendX25(l, datagram);
            l.call->Pump();
        }
}

}  // namespace hostsim
