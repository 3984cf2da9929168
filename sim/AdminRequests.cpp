// The conversation's side of the administration's requests: who asks, as
// the logon made him, handed to the host's administration desk.
#include "sim/Conversation.h"
#include "sim/Messages.h"

namespace hostsim {

AdminDesk& HostState::Admin() {
    if (!admin_) admin_ = std::make_unique<AdminDesk>(config, Orders());
    return *admin_;
}

std::vector<Reply> Conversation::OnAdminRequest(const Bytes& msg, std::vector<std::string>& notes) {
    AdminSession s{userId_, actsFor_, userType_, member_, 0};
    if (const UserEntry* u = host_.config.FindUser(userId_)) s.branch = u->branch;
    std::vector<Reply> out;
    for (Bytes& m : host_.Admin().OnRequest(s, msg, host_.Now(), notes)) out.push_back(Stamped(std::move(m)));
    return out;
}

}  // namespace hostsim
