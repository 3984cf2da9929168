// The formatter against the host simulator's own message layouts: every code
// the simulator builds is sent over the interactive link, routed to the
// message server's kind like any host message, and formatted. The two sides
// are written apart, so a difference means one of them misreads a layout.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "FormatterFixture.h"
#include "HostTestSupport.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CInteractive.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "test-support/TempFolder.h"

using namespace hosttest;

namespace {

struct Expected {
    uint16_t flags;
    const char* category;
    int lines;
    const char* tail;  // how line 0 ends; null: the line head alone
};

// What the formatter makes of each code, with the simulator's defaults and
// no order and trade helper installed.
std::map<int16_t, Expected> ExpectedLines() {
    std::map<int16_t, Expected> e = {
        {6511, {7, "SYS", 1, "Market is now open.\t"}},
        {6521, {7, "SYS", 1, "Market is now closed.\t"}},
        {6522, {7, "SYS", 1, "Market is now in post close.\t"}},
        {6531, {7, "SYS", 1, "Market is now in pre-open.\t"}},
        {6571, {7, "SYS", 1, "Market is closed for the day.\t"}},
        {6585, {7, "SYS", 1, "Post close session is over.\t"}},
        {6501, {7, "GEN", 1, "Message from the exchange.\t"}},
        {6502, {7, "GEN", 1, "Message to the trading member.\t"}},
        {6583, {0, "", 1, ""}},
        {6581, {7, "AUC", 1, "Contract text from the exchange.\t\t"}},
        {9010, {7, "NCC", 1, "Turnover Warning Limit has been exceeded"}},
        {9011, {7, "NCC", 1, " has been reactivated"}},
        {6013, {0, "", 0, ""}},
        {7322, {0, "", 0, ""}},
        {2321, {7, "OTH", 1, "CROSS CHECK SIGNED OFF."}},
        {5295, {7, "SYS", 1, "  Free text from the exchange.\t\t"}},
        {5294, {7, "SYS", 2, "Start of the outage - CD"}},
        {29024, {7, "SYS", 1, "Start of the outage - CD for MKT 1"}},
        {5428, {7, "", 1, "Unlock request Requested.\t"}},
        {5483, {7, "", 1, "Unlock request Approved.\t"}},
        {5484, {7, "", 1, "Unlock request Rejected.\t"}},
        {5717, {7, "SPD", 4, "branch No.  1 has been set to Rs.      250.00 lakhs."}},
        {5731, {7, "SPD", 4, "has been set to Rs.      250.00 lakhs."}},
        {5733, {7, "SPD", 1, "have been set to  Rs.     250.00 lakhs.  &  1000 respectively. \t"}},
        {5772, {7, "SPD", 1, "have been set to  Rs.     250.00 lakhs.  &  1000 respectively. \t"}},
        {2212, {7, "ORD", 1, "BUY STOP LOSS TRIGGERED \t"}},
        {2012, {0, "", 0, ""}},
    };
    // Order, trade, give-up and exercise confirmations: the helpers write
    // the rest, so without them the line head stays alone.
    for (int16_t c : {2001, 2003, 2005, 2007, 2011, 2021, 2023, 2025, 2027, 2029, 2031, 2033, 2035, 2041, 2042,
                      2044, 2071, 2072, 2073, 2074, 2075, 2077, 2078, 2081, 2162, 2231, 2292, 9002})
        e[c] = {7, "", 2, nullptr};
    for (int16_t c : {2170, 2171, 2173}) e[c] = {7, "", 2, nullptr};
    // These also keep the bare line head, but with 0 here their line count is not compared.
    for (int16_t c : {2008, 2009, 2061, 2076, 2172, 2101, 2119, 2124, 2125, 2126, 2127, 2128, 2129, 2130, 2131,
                      2132, 2133, 2134, 2135, 2136, 2137, 2138, 2154, 2155, 2156, 9004, 2282, 2286, 2287, 2288,
                      5441, 5442, 5446, 5447, 5561, 5566, 4508, 4509, 4510, 4001, 4002, 4006, 4007, 4009, 4010})
        e[c] = {7, "", 0, nullptr};
    // Only flags and category are compared for these codes, since the count is 0 and the tail is
    // empty.
    for (int16_t c : {2222, 4501, 4502, 4504, 4505, 4506, 4507, 4511, 4512, 5719}) e[c] = {7, "", 0, ""};
    return e;
}

// Puts a real interactive link window between the simulator and recording windows. What the link
// routes to the server window is later formatted by fmt_, on the test's own thread.
class HostsimCrossCheck : public fmttest::FormatterTest {
protected:
    void SetUp() override {
        FormatterTest::SetUp();
        ASSERT_TRUE(sim.Running());
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        // The simulator's port is known only once it runs, so the check above has to come first.
        settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        platform::MessageBoxService::Instance().Clear();
        SetOTHostHelper(nullptr);
        COnLineFilter* filters[2] = {nullptr, nullptr};
        fmt_ = std::make_unique<CFOMessage>(session_, db_, filters);
        session_.SetMainFrame(&mainFrame);
        // The recording windows are entered under the kinds the routing looks for, so they receive
        // what the logon and message server windows would.
        session_.g_WindowList.Register(kKindLogon, &logon, GetCurrentThreadId());
        session_.g_WindowList.Register(kKindMsgServerTH, &server, GetCurrentThreadId());
        CMarketSession& cd = session_.GetMarketSession(1);
        cd.m_DownloadComplete.store(1);
        // The same id as in the simulator's assume_logon setting.
        cd.m_LogonUserId = cd.m_UserId = 1001;
        // The 2321 row expects this name in its text, so the two must change together.
        std::memcpy(cd.m_UserName, "CROSS CHECK", 11);
        window = std::make_unique<CInteractive>(1, &session_, 0);
        window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr,
                         nullptr);
    }
    // Queued messages are served while the window still exists, and the window goes before the
    // settings and services it was set up with are withdrawn.
    void TearDown() override {
        PumpPending();
        window->DestroyWindow();
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
        FormatterTest::TearDown();
    }

    // Members are destroyed in reverse order, so the link window goes first and the simulator
    // last.
    HostSim sim{"assume_logon = 1001\n"};
    FakeSettings settings;
    FakeServices services;
    RecordingWnd mainFrame;
    RecordingWnd logon;
    RecordingWnd server;
    std::unique_ptr<CInteractive> window;
};

TEST_F(HostsimCrossCheck, EveryEmittedCodeFormatsAsTheLayoutsSay) {
    // The first request opens the link.
    std::vector<uint8_t> request = MachineMessage(1600, 60);
    // The high word of wParam carries the length of the pooled data, 60 bytes here.
    window->PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(0, 60), PooledCopy(request));
    // Waiting for the reply at the logon window proves the link is up before the simulator is told
    // to emit over it.
    ASSERT_TRUE(PumpUntil([&] { return logon.Count(WM_HOST_DATA) >= 1; }));
    ASSERT_EQ(sim.Command("emit-all via=tcp").substr(0, 2), "ok");
    // An end marker: TCP keeps the order, so once this message is in, those emitted before it have
    // come through the link too.
    ASSERT_EQ(sim.Command("emit 5295 category=END text=last").substr(0, 2), "ok");
    auto last = [&] {
        // The category sits at bytes 44 to 46, so the size is checked before the compare.
        for (const auto& r : server.Of(WM_HOST_DATA))
            if (r.data.size() > 47 && std::memcmp(r.data.data() + 44, "END", 3) == 0) return true;
        return false;
    };
    ASSERT_TRUE(PumpUntil(last));

    const std::map<int16_t, Expected> expected = ExpectedLines();
    std::map<int16_t, int> seen;
    for (auto& r : server.Of(WM_HOST_DATA)) {
        int16_t code;
        // The header is already in machine order here, so the code is copied from byte 10 without
        // swapping.
        std::memcpy(&code, r.data.data() + 10, 2);
        // The end marker is a second 5295 and would raise that code's count to 2, failing the
        // arrived-once check below.
        if (code == 5295 && std::memcmp(r.data.data() + 44, "END", 3) == 0) continue;
        auto it = expected.find(code);
        if (it == expected.end()) continue;  // download replies and others the server takes itself
        ++seen[code];
        fmttest::Msg m(code, r.data.size());
        // The formatter works on the bytes exactly as the link delivered them, replacing the
        // buffer Msg built.
        m.Bytes() = r.data;
        const Result got = Format(m);
        const Expected& x = it->second;
        EXPECT_EQ(got.flags, x.flags) << code;
        if (x.flags == 0) continue;
        EXPECT_STREQ(got.record.category, x.category) << code;
        if (x.lines) {
            EXPECT_EQ(got.record.line_count, x.lines) << code;
        }
        const std::string line = got.record.lines[0];
        if (x.tail && !*x.tail) continue;  // the helper writes the whole line
        EXPECT_NE(line.find("  M/C :"), std::string::npos) << code << ": " << line;
        if (x.tail == nullptr) {
            // The head ends 8 characters after "M/C :" begins, five for the mark itself and three
            // more. With the mark at index 12 the line must be 20 long, so text added by a helper
            // would show.
            EXPECT_EQ(line.size(), line.find("M/C :") + 8) << code << ": " << line;
        } else {
            const std::string tail = x.tail;
            // The size is compared first because the subtraction would wrap for a line shorter
            // than its tail.
            EXPECT_TRUE(line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                << code << ": \"" << line << "\"";
        }
    }
    // Guards against a run where few messages arrive and the loop above passes with little to
    // compare. It must stay before the next loop, whose seen[code] adds an entry for a code that
    // never came.
    EXPECT_GE(seen.size(), 100u);
    // Every code the message server's kind receives arrived once.
    for (const auto& [code, x] : expected) {
        const std::vector<int> kinds = session_.GetReceiverKinds(code);
        // Codes routed only to other kinds cannot reach the server window, so their absence is no
        // failure.
        if (std::find(kinds.begin(), kinds.end(), int(kKindMsgServerTH)) == kinds.end()) continue;
        EXPECT_EQ(seen[code], 1) << code;
    }
}

}  // namespace
