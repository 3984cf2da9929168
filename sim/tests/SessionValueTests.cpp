// The session values a terminal reads from 1601, set by command while the
// host runs: they reach the next system status reply.
#include <gtest/gtest.h>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;

namespace {

const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";

struct SessionValues : test::InquiryHost {
    SessionValues() : InquiryHost(kConfig) {}
    Bytes SystemStatus() {
        // The assumed logon made no 2300, so the checksum is not checked.
        EXPECT_TRUE(client->Send(test::Request(kTcSystemStatusReq, 218)));
        return Next(kTcSystemStatusReply);
    }
};

TEST_F(SessionValues, CommandsReachTheNextSystemStatus) {
    Bytes m = SystemStatus();
    ASSERT_EQ(m.size(), 218u);
    EXPECT_EQ(GetI32(m, 66), 30);
    EXPECT_EQ(m[98], 0x02);
    ASSERT_EQ(Command("position_service yes"), "ok");
    ASSERT_EQ(Command("snap_time 90"), "ok");
    m = SystemStatus();
    EXPECT_EQ(GetI32(m, 66), 90);
    EXPECT_EQ(m[98], 0x82);
    ASSERT_EQ(Command("position_service no"), "ok");
    EXPECT_EQ(SystemStatus()[98], 0x02);
    for (const char* bad : {"position_service", "position_service maybe", "snap_time", "snap_time -5", "snap_time x"})
        EXPECT_EQ(Command(bad).rfind("error usage", 0), 0u) << bad;
    EXPECT_EQ(GetI32(SystemStatus(), 66), 90) << "a refused command changes nothing";
}

}  // namespace
