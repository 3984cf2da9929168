// The control commands of the exchange-defined portfolios: `portfolios`
// sends them again, `portfolio` changes one and tells the terminals.
#include <algorithm>
#include <cstdlib>

#include "sim/Portfolios.h"
#include "sim/Server.h"

namespace hostsim {

namespace {
bool ToLong(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtol(s.c_str(), &end, 10);
    return *end == 0;
}
}  // namespace

size_t Server::SendToUser(Bytes message, int32_t user) {
    host_.log.Stamp(message, 1);
    size_t n = 0;
    auto mine = [&](const Conversation& t) {
        // A connection of assume_logon that sent nothing yet is that user's.
        const int32_t id = t.UserId() ? t.UserId() : host_.config.assumeUser;
        return t.LoggedOn() && (user == 0 || id == user || t.OrderUser() == user);
    };
    for (auto& [id, c] : conns_)
        if (mine(*c.talk)) {
            SendNow(c, {Reply{message, false}});
            ++n;
        }
    for (auto& [id, l] : x25_)
        if (l.kind == X25Link::Kind::Interactive && mine(*l.talk)) {
            SendX25(l, message);
            l.call->Pump();
            ++n;
        }
    return n;
}

std::string Server::PortfolioCommand(const std::string& verb, const std::vector<std::string>& a) {
    auto& portfolios = host_.config.portfolios;
    const uint32_t now = host_.Now();
    long v = 0;
    if (verb == "portfolios") {
        const char* usage = "error usage: portfolios [USER] [error=E]";
        int32_t user = 0;
        long error = 0;
        for (const std::string& w : a) {
            if (w.rfind("error=", 0) == 0) {
                if (!ToLong(w.substr(6), error) || error <= 0 || error > 65535) return usage;
            } else if (ToLong(w, v) && v > 0 && !user) {
                user = int32_t(v);
            } else {
                return usage;
            }
        }
        std::vector<Bytes> messages;
        if (error) messages.push_back(BuildPortfolioError(uint16_t(error), now));
        else messages = BuildPortfolioMessages(PortfolioEntries(portfolios, now), size_t(host_.config.portfolioPacket), now);
        size_t links = 0;
        for (Bytes& m : messages) links = SendToUser(std::move(m), user);
        return "ok " + std::to_string(messages.size()) + " messages to " + std::to_string(links) + " links";
    }
    const char* usage = "error usage: portfolio NAME add|delete TOKEN (NAME 1 to 10 characters)";
    if (a.size() != 3 || a[0].size() > 10 || (a[1] != "add" && a[1] != "delete") || !ToLong(a[2], v) || v <= 0)
        return usage;
    const int32_t token = int32_t(v);
    auto p = std::find_if(portfolios.begin(), portfolios.end(), [&](const PortfolioSetting& x) { return x.name == a[0]; });
    if (a[1] == "add") {
        const Contract* c = host_.master.FindContract(token);
        if (!c || c->deleted) return "error unknown token " + a[2];
        if (p == portfolios.end()) p = portfolios.insert(portfolios.end(), PortfolioSetting{a[0], {}});
        if (std::find(p->tokens.begin(), p->tokens.end(), token) == p->tokens.end()) p->tokens.push_back(token);
    } else {
        if (p == portfolios.end()) return "error no portfolio " + a[0];
        auto t = std::find(p->tokens.begin(), p->tokens.end(), token);
        if (t == p->tokens.end()) return "error portfolio " + a[0] + " holds no token " + a[2];
        p->tokens.erase(t);
        if (p->tokens.empty()) portfolios.erase(p);
    }
    const PortfolioEntry e{a[0], token, now, uint8_t(a[1] == "add" ? ' ' : 'Y')};
    size_t links = SendToUser(BuildPortfolioMessages({e}, 1, now).front(), 0);
    return "ok sent to " + std::to_string(links) + " links";
}

}  // namespace hostsim
