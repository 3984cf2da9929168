#include <gtest/gtest.h>

#include "FakeSessionLink.h"
#include "runtime/CThreadWnd.h"

namespace {

struct StreamCase {
    const char* what;
    const char* primary;
    const char* secondary;
    const char* primaryCall;
    const char* secondaryCall;
    char letters[2];
    int line;
    int result;
    BROADCAST_STREAMS descriptor;  // 0xAA: left untouched
    int ids[2];                    // 0: not recorded
};

const StreamCase kStreams[] = {
    {"both X25", "X25", "X25", "", "", {'P', 'S'}, 1, 2, {0xAA, 0xAA, 0xAA}, {0, 0}},
    {"equal, not UDP", "TCP", "TCP", "", "", {'P', 'S'}, 1, 0, {0xAA, 0xAA, 0xAA}, {0, 0}},
    {"UDP, separate call data", "UDP", "UDP", "a", "b", {'P', 'S'}, 1, 2, {1, 6, 0xAA}, {0, 6}},
    {"UDP, the same call data", "UDP", "UDP", "a", "a", {'P', 'S'}, 1, 2, {2, 4, 6}, {4, 6}},
    {"primary UDP", "UDP", "X25", "", "", {'P', 'S'}, 1, 2, {1, 4, 0xAA}, {4, 0}},
    {"secondary UDP, both on it", "X25", "UDP", "", "", {'S', 'S'}, 1, 2, {1, 6, 0xAA}, {4, 6}},
    {"primary UDP, nobody on it", "UDP", "X25", "", "", {'S', 'S'}, 1, 2, {1, 0xAA, 0xAA}, {0, 0}},
};

TEST(GetBroadcastStreams, EveryRowOfTheDecision) {
    for (const auto& c : kStreams) {
        FakeSessionLink link;
        link.broadcast.primaryProtocol = c.primary;
        link.broadcast.secondaryProtocol = c.secondary;
        link.broadcast.primaryCallDataUdp = c.primaryCall;
        link.broadcast.secondaryCallDataUdp = c.secondaryCall;
        link.broadcast.lineLetter[0] = c.letters[0];
        link.broadcast.lineLetter[1] = c.letters[1];
        link.broadcast.marketId[0] = 4;
        link.broadcast.marketId[1] = 6;
        BROADCAST_STREAMS d{0xAA, 0xAA, 0xAA};
        EXPECT_EQ(CThreadWnd::GetBroadcastStreams(c.line, d), c.result) << c.what;
        EXPECT_EQ(d.count, c.descriptor.count) << c.what;
        EXPECT_EQ(d.first_id, c.descriptor.first_id) << c.what;
        EXPECT_EQ(d.second_id, c.descriptor.second_id) << c.what;
        EXPECT_EQ(link.broadcastIds[0], c.ids[0]) << c.what;
        EXPECT_EQ(link.broadcastIds[1], c.ids[1]) << c.what;
    }
}

}  // namespace
