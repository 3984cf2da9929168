/*
 * Gives the host link tests a recording window, builders for wire messages and a simulator process
 * driven through pipes. A test starts the simulator, points the link at its port, posts a built
 * message and looks at what the window recorded. Commands go to the simulator's standard input and
 * answers come from its standard output, while its standard error goes to a file that is read
 * afresh for each check. Output read past the wanted line stays in a buffer, so answers have to be
 * taken in the order of the commands.
 */
#include "HostTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "platform/framework/Framework.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "test-support/TempFolder.h"

extern char** environ;

namespace hosttest {

RecordingWnd::RecordingWnd() {
    CreateEx(0, AfxRegisterWndClass(0), "recording", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
}

RecordingWnd::~RecordingWnd() {
    // The handle is tested first because a test may have destroyed the window already, or its
    // creation may have failed.
    if (GetSafeHwnd()) DestroyWindow();
}

size_t RecordingWnd::Count(UINT message) const { return Of(message).size(); }

std::vector<Received> RecordingWnd::Of(UINT message) const {
    std::vector<Received> out;
    for (const Received& r : received)
        if (r.message == message) out.push_back(r);
    return out;
}

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages below WM_USER keep their default handling, so creation and destruction work as
    // usual. The rest are recorded in order of arrival and answered with 0.
    if (message < WM_USER) return CWnd::WindowProc(message, wParam, lParam);
    Received r{message, wParam, lParam, {}};
    // For these messages lParam is a pool node that the receiver has to release. A new message
    // that carries pooled data must be added here, or its node is kept unreleased and its bytes
    // are not recorded.
    const bool pooled = message == WM_HOST_DATA || message == WM_MSG_AREA_TEXT || message == WM_REPORT_DONE;
    if (pooled && lParam) {
        void* data = nullptr;
        if (CUtility::LockMessage(lParam, &data, 1)) {
            // The high word of wParam is the byte count, so MAKEWPARAM(0, 280) makes 280 bytes be
            // copied. The copy is taken before the node is released, because tests look at the
            // data later.
            const size_t n = HIWORD(wParam);
            r.data.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
        }
        // The node is released even when the lock failed; the entry is then recorded with empty
        // data.
        CUtility::FreeMessage(lParam, 1);
    }
    received.push_back(std::move(r));
    return 0;
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
// The four characters of the prefix are cut off: "log started" comes back as "started".
std::vector<std::string> FakeServices::Logged() const {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind("log ", 0) == 0) out.push_back(c.substr(4));
    return out;
}

bool FakeServices::LoggedContains(const std::string& part) const {
    // The search runs over the copy from Logged, which has let go of the mutex by then. Taking the
    // mutex here as well would deadlock, since it is not recursive.
    for (const std::string& l : Logged())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

std::vector<uint8_t> HostMessage(int16_t code, int length, int16_t error) {
    std::vector<uint8_t> m(static_cast<size_t>(length), 0);
    // The code is stored high byte first: 2300 is 0x08FC, so byte 10 gets 0x08 and byte 11 gets
    // 0xFC. The error and the length follow the same pattern.
    m[10] = static_cast<uint8_t>(code >> 8);
    m[11] = static_cast<uint8_t>(code);
    m[12] = static_cast<uint8_t>(error >> 8);
    m[13] = static_cast<uint8_t>(error);
    m[38] = static_cast<uint8_t>(length >> 8);
    m[39] = static_cast<uint8_t>(length);
    // The body counts upwards from 40, modulo 256, so a byte that is lost or shifted shows up in a
    // comparison.
    for (int i = 40; i < length; ++i) m[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return m;
}

std::vector<uint8_t> MachineMessage(int16_t code, int length) {
    std::vector<uint8_t> m = HostMessage(code, length);
    // Only the header is turned to machine order; the body stays as HostMessage built it.
    CUtility::SwapHeaderBytes(m.data());
    return m;
}

std::vector<uint8_t> AssetUpdateMessage(const std::vector<DownloadedAsset>& assets) {
    constexpr int kEntry = 26;
    // The size is 40 header bytes, a 2-byte count and 26 bytes for each asset: 42 with none, 68
    // with one, 94 with two.
    std::vector<uint8_t> m = MachineMessage(TC_ASSET_UPDATE, 42 + kEntry * static_cast<int>(assets.size()));
    // Clears the counting pattern from the body, so that bytes not set below are zero.
    std::fill(m.begin() + 40, m.end(), 0);
    wire::PutBe16(m.data() + 40, static_cast<uint16_t>(assets.size()));
    for (size_t i = 0; i < assets.size(); ++i) {
        uint8_t* e = m.data() + 42 + kEntry * i;
        std::memset(e, ' ', 10);
        // A name longer than 10 characters is cut, a shorter one keeps the spaces behind it, and
        // no terminator is written.
        std::memcpy(e, assets[i].name, std::min<size_t>(std::strlen(assets[i].name), 10));
        std::memcpy(e + 10, "04", 2);  // price decimals
        wire::PutBe32(e + 12, static_cast<uint32_t>(assets[i].volatility));
        wire::PutBe32(e + 16, static_cast<uint32_t>(assets[i].token));
        wire::PutBe32(e + 20, 10000);  // price multiplier
        wire::PutBe16(e + 24, static_cast<uint16_t>(assets[i].foreignRate));
    }
    return m;
}

LPARAM PooledCopy(const std::vector<uint8_t>& bytes) {
    CAppSession* session = GetAppSession();
    // Needs a live CAppSession, whose pool supplies the node. The node is not released here: the
    // caller hands it on in a message, and releasing it falls to the handling of that message.
    MSG_POOL_NODE* node = session->GetUtility().CopyToPooledBuffer(bytes.data(), bytes.size());
    return reinterpret_cast<LPARAM>(node);
}

// Each early return leaves pid_ or port_ unset, so Running() is false; a test has to check that
// before it uses the object.
HostSim::HostSim(const std::string& extraConfig, const std::vector<std::string>& args) {
    dir_ = testsupport::MakeTempFolder("hostsim-test");
    if (dir_.empty()) return;
    const std::string config = dir_ + "/test.conf";
    {
        // The inner block closes the file, and so flushes it, before the simulator is started to
        // read it. Port 0 lets the system choose a free port, which is learned from the output
        // below.
        std::ofstream f(config);
        f << "listen = 127.0.0.1:0\n"
          << "keys = " << HOSTSIM_CONFIG_DIR << "/test-logon-keys.conf\n"
          << "default_initial_password = init1234\n"
          << "broadcast = 239.255.42.1:0\n"
          << "user = 1001, demo1001, DEM01, 0, Demo Dealer One\n"
          << "seed = 7\n"
          << extraConfig;
    }
    const std::string log = dir_ + "/hostsim.log";
    std::vector<std::string> argv = {HOSTSIM_PROGRAM, "--config", config};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers lead into the strings of argv, so argv must not change until the spawn is
    // done. The null pointer ends the list, as posix_spawn requires.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    int inPipe[2], outPipe[2];
    // Close-on-exec: no later child holds the write end, so the host sees the
    // end of its input (and stops) when this process goes.
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not inherit close-on-exec, so descriptors 0 and 1 stay open in
    // the simulator.
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, inPipe[1]);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    pid_t pid = 0;
    if (posix_spawn(&pid, HOSTSIM_PROGRAM, &actions, nullptr, cargv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here. If this process kept the write end of the output pipe,
    // ReadLine would not see the end of the output when the simulator exits.
    close(inPipe[0]);
    close(outPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    pid_ = pid;
    if (pid_ <= 0) return;
    const std::string first = ReadLine(10000);
    const size_t colon = first.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(first.c_str() + colon + 1);
    // The second line is awaited only when the configuration asks for that listener; otherwise
    // each start would risk waiting the full ten seconds for it.
    if (extraConfig.find("x25_listen") != std::string::npos) {
        const std::string second = ReadLine(10000);
        const size_t c = second.rfind(':');
        if (c != std::string::npos) x25Port_ = std::atoi(second.c_str() + c + 1);
    }
}

HostSim::~HostSim() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waits until the process has ended, so that no zombie is left and the log is no longer
        // written when the folder is removed.
        waitpid(pid_, &status, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    testsupport::RemoveFolder(dir_);
}

std::string HostSim::ReadLine(int ms) {
    // One deadline covers the whole call, so output arriving in small pieces does not extend the
    // wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (pending_.find('\n') == std::string::npos) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) break;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) break;
        char buf[512];
        ssize_t n = read(out_, buf, sizeof(buf));
        if (n <= 0) break;
        pending_.append(buf, static_cast<size_t>(n));
    }
    size_t nl = pending_.find('\n');
    // An empty result means a timeout, the end of the output or a blank line. A partial line stays
    // in pending_ and is completed by a later call.
    if (nl == std::string::npos) return {};
    std::string line = pending_.substr(0, nl);
    pending_.erase(0, nl + 1);
    return line;
}

std::string HostSim::Command(const std::string& line) {
    std::string text = line + "\n";
    if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
    // Lines ahead of the answer are dropped, up to 20 lines in all with five seconds for each. An
    // empty result means that no answer came.
    for (int i = 0; i < 20; ++i) {
        std::string answer = ReadLine(5000);
        if (answer.rfind("ok", 0) == 0 || answer.rfind("error", 0) == 0) return answer;
        if (answer.empty()) break;
    }
    return {};
}

std::vector<std::string> HostSim::CommandLines(const std::string& line) {
    std::vector<std::string> lines;
    std::string text = line + "\n";
    if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return lines;
    for (int i = 0; i < 10000; ++i) {
        std::string answer = ReadLine(5000);
        if (answer.empty()) break;
        lines.push_back(answer);
        // The closing line is kept as the last element, so a caller can tell a finished answer
        // from one cut short by a timeout.
        if (answer.rfind("ok", 0) == 0 || answer.rfind("error", 0) == 0) break;
    }
    return lines;
}

std::string HostSim::Log() const {
    std::ifstream f(dir_ + "/hostsim.log");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool HostSim::LogContains(const std::string& text) const { return Log().find(text) != std::string::npos; }

int HostSim::CountInLog(const std::string& text) const {
    const std::string log = Log();
    int count = 0;
    // The search goes on one character after each hit, so overlapping hits count: "aa" is found
    // twice in "aaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

int FreeUdpPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, so the system picks a free one, and getsockname then
    // reads it back. The socket is closed before returning so that the feed can bind the port.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

std::map<std::string, std::string> AnswerFields(const std::string& answer) {
    std::map<std::string, std::string> f;
    // Skips the leading word. For ok port=5 name="A B" the first pass yields port and 5, the
    // second name and A B. An answer without a space gives an empty map, and a repeated name keeps
    // its last value.
    size_t i = answer.find(' ');
    while (i != std::string::npos && i < answer.size()) {
        while (i < answer.size() && answer[i] == ' ') ++i;
        const size_t eq = answer.find('=', i);
        if (eq == std::string::npos) break;
        const std::string name = answer.substr(i, eq - i);
        size_t end;
        std::string value;
        if (eq + 1 < answer.size() && answer[eq + 1] == '"') {
            end = answer.find('"', eq + 2);
            value = answer.substr(eq + 2, end - eq - 2);
            ++end;
        } else {
            end = answer.find(' ', eq);
            // The last value may have no space behind it; it then runs to the end of the answer,
            // and the loop stops.
            value = answer.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
        }
        f[name] = value;
        i = end;
    }
    return f;
}

}  // namespace hosttest
