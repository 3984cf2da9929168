#include "sim/tests/TestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "sim/Codes.h"
#include "sim/Framing.h"
#include "sim/Messages.h"

namespace hostsim::test {

namespace {
uint64_t Ms() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

Bytes Request(uint16_t code, size_t length) { return NewMessage(code, length); }

TestClient::~TestClient() { Close(); }

bool TestClient::Connect(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

void TestClient::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool TestClient::Send(const Bytes& message) {
    Bytes f(message.size() + 22, 0);
    PutU16(f, 0, uint16_t(f.size()));
    PutU32(f, 2, ++outSeq_);
    Bytes d = Md5(message.data(), message.size());
    std::copy(d.begin(), d.end(), f.begin() + 6);
    std::copy(message.begin(), message.end(), f.begin() + 22);
    return send(fd_, f.data(), f.size(), MSG_NOSIGNAL) == ssize_t(f.size());
}

bool TestClient::SendRaw(const Bytes& bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

bool TestClient::Fill(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    uint8_t tmp[4096];
    ssize_t n = recv(fd_, tmp, sizeof tmp, 0);
    if (n <= 0) return false;
    buf_.insert(buf_.end(), tmp, tmp + n);
    return true;
}

bool TestClient::TakeFrame(InFrame& f) {
    if (buf_.size() < 2) return false;
    size_t total = GetU16(buf_, 0);
    if (total < 22 || buf_.size() < total) return false;
    f.raw.assign(buf_.begin(), buf_.begin() + total);
    buf_.erase(buf_.begin(), buf_.begin() + total);
    f.sequence = GetU32(f.raw, 2);
    f.message.assign(f.raw.begin() + 22, f.raw.end());
    f.sequenceOk = f.sequence == inSeq_ + 1;
    inSeq_ = f.sequence;
    Bytes d = Md5(f.message.data(), f.message.size());
    f.digestOk = std::equal(d.begin(), d.end(), f.raw.begin() + 6);
    return true;
}

bool TestClient::ReceiveAny(InFrame& f, int ms) {
    uint64_t end = Ms() + uint64_t(ms);
    while (!TakeFrame(f)) {
        uint64_t now = Ms();
        if (now >= end || !Fill(int(end - now))) return false;
    }
    if (GetU16(f.message, kHdrCode) == kTcInvitation) {
        ++invitations;
        allowance = GetU16(f.message, 40);
    }
    return true;
}

bool TestClient::Receive(InFrame& f, int ms) {
    uint64_t end = Ms() + uint64_t(ms);
    for (;;) {
        uint64_t now = Ms();
        if (now >= end || !ReceiveAny(f, int(end - now))) return false;
        if (GetU16(f.message, kHdrCode) != kTcInvitation) return true;
    }
}

bool TestClient::WaitClosed(int ms) {
    uint64_t end = Ms() + uint64_t(ms);
    while (Ms() < end) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, int(end - Ms())) <= 0) return false;
        uint8_t tmp[4096];
        ssize_t n = recv(fd_, tmp, sizeof tmp, 0);
        if (n <= 0) return true;
    }
    return false;
}

std::vector<size_t> TestClient::ReadRaw(size_t total, Bytes& out, int ms) {
    std::vector<size_t> reads;
    uint64_t end = Ms() + uint64_t(ms);
    while (out.size() < total && Ms() < end) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, int(end - Ms())) <= 0) break;
        uint8_t tmp[4096];
        ssize_t n = recv(fd_, tmp, std::min(sizeof tmp, total - out.size()), 0);
        if (n <= 0) break;
        reads.push_back(size_t(n));
        out.insert(out.end(), tmp, tmp + n);
    }
    return reads;
}

Bytes TestClient::LogonRequest(int32_t user, const std::string& password, const std::string& member,
                               const std::string& newPassword, const std::string& localAddress) const {
    Bytes plain = NewMessage(kTcLogonReq, 280);
    PutText(plain, 8, 2, "");
    PutI32(plain, 40, user);
    PutText(plain, 52, 8, password);
    PutText(plain, 68, 8, newPassword);
    PutText(plain, 76, 26, "");
    PutText(plain, 106, 5, member);
    PutI32(plain, 114, 35300);
    PutText(plain, 123, 50, "");
    plain[173] = ' ';
    PutText(plain, 184, 14, localAddress);
    PutText(plain, 205, 25, "");
    Bytes body(plain.begin() + 40, plain.end()), enc;  // 238 body bytes and 2 zeros
    int padding = 0;
    auto key = keys_.RequestKeyText();
    EncryptLogonBody(body, enc, 2048, padding, key.data());
    Bytes m(plain.begin(), plain.begin() + 40);
    m.insert(m.end(), enc.begin(), enc.end());
    return m;
}

bool TestClient::DecipherLogonReply(const Bytes& reply, Bytes& plain) const {
    size_t length = GetU16(reply, kHdrLength);
    size_t plainLength = GetU16(reply, kHdrError) == kErrShortReply ? 182 : 278;
    if (length != reply.size() || length < plainLength) return false;
    auto key = keys_.ReplyKeyText(reply.data() + 22);
    Bytes body(reply.begin() + 40, reply.end());
    if (DecryptLogonBody(body, int(length - plainLength), key.data()) != 0) return false;
    plain.assign(reply.begin(), reply.begin() + 40);
    plain.insert(plain.end(), body.begin(), body.end());
    return plain.size() == plainLength;
}

}  // namespace hostsim::test
