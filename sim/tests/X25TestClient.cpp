#include "sim/tests/X25TestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace hostsim::test {

namespace {
uint64_t Ms() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
using State = platform::x25::Session::State;
}  // namespace

X25TestClient::~X25TestClient() {
    if (fd_ >= 0) close(fd_);
}

bool X25TestClient::Pump(int ms) {
    if (fd_ < 0) return false;
    while (!session_.Output().empty()) {
        ssize_t n = send(fd_, session_.Output().data(), session_.Output().size(), MSG_NOSIGNAL);
        if (n <= 0) {
            session_.ConnectionLost();
            return false;
        }
        session_.ConsumeOutput(size_t(n));
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    uint8_t buf[8192];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) session_.ConnectionLost();
    else session_.Feed(buf, size_t(n));
    // Acknowledgements the packet layer made go out at once.
    while (!session_.Output().empty()) {
        ssize_t w = send(fd_, session_.Output().data(), session_.Output().size(), MSG_NOSIGNAL);
        if (w <= 0) break;
        session_.ConsumeOutput(size_t(w));
    }
    return true;
}

bool X25TestClient::Call(int port, const std::string& called, const std::string& calling, const std::string& userData,
                         int ms) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
    if (!session_.Call(called, calling, std::vector<uint8_t>(userData.begin(), userData.end()))) return false;
    uint64_t end = Ms() + uint64_t(ms);
    while (session_.GetState() == State::Calling && Ms() < end) Pump(int(end - Ms()));
    return session_.GetState() == State::Up;
}

bool X25TestClient::Send(const Bytes& message) {
    if (!session_.Send(message.data(), message.size())) return false;
    return Pump(0);
}

bool X25TestClient::Receive(Bytes& message, int ms) {
    uint64_t end = Ms() + uint64_t(ms);
    std::vector<uint8_t> m;
    while (!session_.PopMessage(m)) {
        if (session_.GetState() == State::Ended || Ms() >= end) return false;
        Pump(int(end - Ms()));
    }
    message.assign(m.begin(), m.end());
    Pump(0);
    return true;
}

bool X25TestClient::WaitCleared(int ms) {
    uint64_t end = Ms() + uint64_t(ms);
    while (session_.GetState() != State::Ended && Ms() < end) Pump(int(end - Ms()));
    return session_.GetState() == State::Ended;
}

}  // namespace hostsim::test
