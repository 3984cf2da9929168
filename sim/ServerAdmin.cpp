// The server's part in a user reset (5723, 5584): the host holds a user as
// logged on while one of his interactive links is; a reset closes them.
#include "sim/Server.h"

namespace hostsim {

bool Server::UserLoggedOn(int32_t user) const {
    for (const auto& [id, c] : conns_)
        if (!c.broken && c.talk->LoggedOn() && c.talk->UserId() == user) return true;
    for (const auto& [id, l] : x25_)
        if (!l.broken && l.kind == X25Link::Kind::Interactive && l.talk->LoggedOn() && l.talk->UserId() == user)
            return true;
    return false;
}

void Server::LogOffResetUsers() {
    for (int32_t user : host_.Admin().TakeLogoffs()) {
        const std::string why = "user " + std::to_string(user) + " was reset by a manager";
        for (auto& [id, c] : conns_)
            if (!c.broken && c.talk->LoggedOn() && c.talk->UserId() == user) {
                Flush(c);
                MarkBroken(c, why);
            }
        for (auto& [id, l] : x25_)
            if (!l.broken && l.kind == X25Link::Kind::Interactive && l.talk->LoggedOn() && l.talk->UserId() == user)
            {
                ClearX25(l, why);
                l.broken = true;
                l.brokenWhy = why;
            }
    }
}

}  // namespace hostsim
