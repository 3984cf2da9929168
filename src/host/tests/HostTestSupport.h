// Fixtures of the host connection's tests: windows that record what they
// get (copying and releasing pooled data), fake settings and services, and
// the host simulator started on a free loopback port.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/HostLinkServices.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "test-support/Pump.h"

namespace hosttest {

using testsupport::PumpPending;
using testsupport::PumpUntil;

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<uint8_t> data;  // the pooled data of WM_HOST_DATA and WM_MSG_AREA_TEXT
};

// A hidden window that records every private message; pooled data is copied
// and released.
class RecordingWnd : public CWnd {
public:
    RecordingWnd();
    ~RecordingWnd() override;
    std::vector<Received> received;
    size_t Count(UINT message) const;
    std::vector<Received> Of(UINT message) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class FakeSettings : public CHostSettings {
public:
    std::map<std::string, std::string> values;     // by name, either market
    std::map<std::string, std::string> alternate;
    std::map<std::string, std::string> profile;
    std::string GetValue(int, const std::string& name) const override { return Find(values, name); }
    std::string GetAlternateValue(int, const std::string& name) const override { return Find(alternate, name); }
    std::string GetProfileValue(const std::string& name) const override { return Find(profile, name); }

private:
    static std::string Find(const std::map<std::string, std::string>& m, const std::string& k) {
        auto it = m.find(k);
        return it == m.end() ? std::string() : it->second;
    }
};

class FakeServices : public CHostLinkServices {
public:
    std::vector<std::string> calls;
    void AskAndSaveSettings(int market) override { Add("save " + std::to_string(market)); }
    void SetCurrentMarket(int market) override { Add("current " + std::to_string(market)); }
    void RefreshLoggedOnLists() override { Add("refresh"); }
    void WriteAppLog(const std::string& line) override { Add("log " + line); }
    std::vector<std::string> Logged() const;
    bool LoggedContains(const std::string& part) const;

private:
    void Add(const std::string& s) {
        std::lock_guard<std::mutex> lock(m_);
        calls.push_back(s);
    }
    mutable std::mutex m_;
};

// A host message of `length` bytes (at least 40), header in host order.
std::vector<uint8_t> HostMessage(int16_t code, int length, int16_t error = 0);
// The same with the header in machine order, as the routing takes it.
std::vector<uint8_t> MachineMessage(int16_t code, int length);
// One asset of the logon's asset download (7325).
struct DownloadedAsset {
    int32_t token;
    const char* name;
    int32_t volatility;   // percent x 10,000
    int16_t foreignRate;  // percent x 100
};
// The asset update message of these assets as the logon receives it: the
// header in machine order, the entries big-endian.
std::vector<uint8_t> AssetUpdateMessage(const std::vector<DownloadedAsset>& assets);
// A pooled copy for WM_SEND_TO_HOST.
LPARAM PooledCopy(const std::vector<uint8_t>& bytes);

// The host simulator on 127.0.0.1 with a free gateway port; commands go to
// its standard input, its log (standard error) is kept in a file.
class HostSim {
public:
    // extraConfig: further configuration lines.
    explicit HostSim(const std::string& extraConfig = "", const std::vector<std::string>& args = {});
    ~HostSim();
    bool Running() const { return pid_ > 0 && port_ > 0; }
    int Port() const { return port_; }
    int X25Port() const { return x25Port_; }
    // Sends a command and waits for its "ok"/"error" answer.
    std::string Command(const std::string& line);
    // The lines a command answers before its "ok" or "error" line, then that line.
    std::vector<std::string> CommandLines(const std::string& line);
    std::string Log() const;
    bool LogContains(const std::string& text) const;
    int CountInLog(const std::string& text) const;
    const std::string& Folder() const { return dir_; }

private:
    std::string ReadLine(int ms);
    int pid_ = -1;
    int port_ = 0;
    int x25Port_ = 0;
    int in_ = -1, out_ = -1;
    std::string dir_;
    std::string pending_;
};

// The fields of a simulator answer "ok name=value name="a value" ...", by name.
std::map<std::string, std::string> AnswerFields(const std::string& answer);

// A test clock installed for the life of the guard.
struct TestClockScope {
    TestClockScope() { platform::SetClock(&clock); }
    ~TestClockScope() { platform::SetClock(nullptr); }
    platform::TestClock clock;
};

// A free UDP port of this host, for a broadcast feed.
int FreeUdpPort();

}  // namespace hosttest
