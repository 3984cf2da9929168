// A batch against the host simulator through the CD interactive connection:
// the host's replies reach the offline list's window kind as the receiver
// tables route them, the helper takes its delay and each order's outcome,
// and the host finds the batch as it counts it (entries, answers, refusals,
// the end's count) with no fault.
#include <chrono>

#include "HostTestSupport.h"
#include "OfflineFixture.h"
#include "common/OrderFlags.h"
#include "common/WindowKinds.h"
#include "host/CInteractive.h"

namespace {

using namespace offtest;

class OfflineHostSim : public OfflineTest {
protected:
    OfflineHostSim() : sim("user = 1234, demo1234, DEM01, 0, Demo Dealer\n", {"--assume-logon", "1234"}) {}
    void SetUp() override {
        OfflineTest::SetUp();
        ASSERT_TRUE(sim.Running());
        // The host's first contract, as the local database knows it.
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, Contract(1001, "FUTCUR", "HSTINR")), 0);
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        session.SetConnectionWindow(1, nullptr, 0);
        interactive = std::make_unique<CInteractive>(1, &session, 0);
        interactive->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr);
        session.SetConnectionWindow(1, interactive.get(), GetCurrentThreadId());
        session.g_WindowList.Register(kKindOfflnOrd, &list, GetCurrentThreadId());
    }
    void TearDown() override {
        g_OfflineSending = 0;
        session.g_WindowList.Unregister(kKindOfflnOrd, &list);
        PumpPending();
        session.SetConnectionWindow(1, nullptr, 0);
        interactive->DestroyWindow();
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
        OfflineTest::TearDown();
    }
    // The next host message of the code that reached the list's window
    // kind, handed to the helper as the list page hands it; the answer.
    int NextReply(int16_t code) {
        std::vector<uint8_t> found;
        PumpUntil([&] {
            const auto got = list.Of(WM_HOST_DATA);
            for (; seen < got.size() && found.empty(); ++seen)
                if (got[seen].data.size() > 12 && Code(got[seen].data) == code) found = got[seen].data;
            return !found.empty();
        });
        if (found.empty()) return -1;
        return offline->OnHostReply(HostMessage{found.data(), found.size()});
    }
    // The list page's timer: the next order goes only after the host's delay.
    void WaitTheDelay() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(offline->DelayMs());
        PumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, offline->DelayMs() + 2000);
    }

    hosttest::HostSim sim;
    hosttest::FakeSettings settings;
    hosttest::FakeServices services;
    hosttest::RecordingWnd list;
    size_t seen = 0;
    std::unique_ptr<CInteractive> interactive;
};

TEST_F(OfflineHostSim, TheHostCountsTheBatchAsTheHelperDoes) {
    NormalFields f;
    f.symbol = "HSTINR";
    ASSERT_EQ(LoadNormal({f.Text(), f.Text(), f.Text()}), kOfflnOk);
    // The host's pace: a second between an order's reply and the next order.
    ASSERT_EQ(sim.Command("offline_delay 1").rfind("ok", 0), 0u);
    ASSERT_EQ(offline->SaveOrderFile(Path("offlnres.txt")), kOfflnOk);
    // The list page's part: the batch's flag, the start, the first order at once.
    g_OfflineSending = 1;
    ASSERT_EQ(offline->RequestDelayTime(), 1);
    ASSERT_EQ(offline->StartSending(), kOfflnOk);
    EXPECT_EQ(NextReply(TC_OFFLINE_BATCH_REPLY), kOfflnDelayTaken);
    EXPECT_EQ(offline->DelayMs(), 1000);

    ASSERT_EQ(offline->SendOrder(0), kOfflnOrderHanded);
    EXPECT_EQ(NextReply(TC_ORDER_ENTRY_RL_REPLY), kOfflnReplyWritten);
    const double first = offline->LastOrderNumber();
    EXPECT_GT(first, 0);
    ASSERT_EQ(sim.Command("reject 2000 16285").rfind("ok", 0), 0u);
    WaitTheDelay();
    ASSERT_EQ(offline->SendOrder(1), kOfflnOrderHanded);
    EXPECT_EQ(NextReply(TC_ORDER_ENTRY_RL_REPLY), kOfflnOrderRefused);
    WaitTheDelay();
    ASSERT_EQ(offline->SendOrder(2), kOfflnOrderHanded);
    EXPECT_EQ(NextReply(TC_ORDER_ENTRY_RL_REPLY), kOfflnReplyWritten);
    offline->StopSending();
    g_OfflineSending = 0;

    std::map<std::string, std::string> batch;
    PumpUntil([&] {
        batch = hosttest::AnswerFields(sim.Command("offline"));
        return batch["running"] == "0";
    });
    EXPECT_EQ(batch["entries"], "3");
    EXPECT_EQ(batch["answered"], "2");
    EXPECT_EQ(batch["refused"], "1");
    EXPECT_EQ(batch["last_count"], "2");
    EXPECT_EQ(sim.Command("faults"), "ok 0");

    const std::string result = Disk("offlnres.txt");
    ASSERT_EQ(result.size(), 3u * 234u);
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", first);
    EXPECT_EQ(result.substr(202, std::strlen(number)), number);
    EXPECT_EQ(result.substr(234 + 219, 12), "ERR #16285  ");
    EXPECT_NE(result.substr(2 * 234 + 202, 16), std::string(16, ' '));
}

}  // namespace
