// The host sequences the message server stores, on a real user database: a
// message from the broadcast feed has none, whatever its header holds at
// bytes 22-29, so the next download starts after the highest sequence of a
// host message, not after a broadcast header's filler.
#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "localdb/tests/FamilyTestDb.h"
#include "messages/CFOMessage.h"
#include "messages/CMsgServerTH.h"
#include "messages/MessageGlobals.h"

namespace {

// A general message (6501) to every member, header in machine order.
std::vector<uint8_t> GeneralMessage(const std::string& text) {
    std::vector<uint8_t> m(80 + text.size(), 0);
    const int16_t code = 6501, length = int16_t(m.size());
    const int32_t time = 1000;
    std::memcpy(&m[4], &time, 4);
    std::memcpy(&m[10], &code, 2);
    std::memcpy(&m[38], &length, 2);
    m[42] = ' ';
    std::memcpy(&m[47], "GEN", 3);
    m[76] = 0x80;
    m[78] = uint8_t(text.size() >> 8);
    m[79] = uint8_t(text.size());
    std::memcpy(&m[80], text.data(), text.size());
    return m;
}

class StoredSequenceTest : public familytest::FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        g_MsgDownloadActive.store(0);
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_UserId = familytest::kUserId;
        cd.m_LoggedOn.store(1);
        cd.m_DownloadComplete.store(1);
    }
    // One message as the message server's thread takes it from the link or the feed.
    void Take(std::vector<uint8_t> m, int source) {
        handler.SetSource(source);
        handler.OnDownloadMessage(HostMessage{m.data(), m.size()});
    }
    uint64_t Highest(int stream) {
        uint32_t s[2] = {0, 0};
        if (stream == 0)
            db_.GetLastSeqNoForDwnloadReq(s, 1);
        else
            db_.GetLastSeqNo(s, int16_t(stream), 1);
        return (uint64_t(s[1]) << 32) | s[0];
    }

    CAppSession session;
    COnLineFilter* filters[2] = {nullptr, nullptr};
    CFOMessage formatter{session, db_, filters};
    CFOMessageTH handler{session, db_, &formatter};
};

TEST_F(StoredSequenceTest, ABroadcastMessageIsStoredWithoutAHostSequenceAndDoesNotMoveTheDownloadStart) {
    // The host's message of stream 1, numbered 5.
    std::vector<uint8_t> host = GeneralMessage("from the host");
    host[29] = 5;
    host[37] = 1;
    Take(host, 1);
    // The feed's, its header's stream text "1" at 30 and filler where a host puts its sequence.
    std::vector<uint8_t> feed = GeneralMessage("from the feed");
    std::memset(&feed[22], 0x01, 8);
    feed[30] = '1';
    Take(feed, 3);

    const std::vector<ldb_message_info> stored = All<ldb_message_info>(1, REC_USR_MESSAGE);
    ASSERT_EQ(stored.size(), 2u);
    for (const ldb_message_info& r : stored) {
        const bool fromFeed = std::string(r.lines[0]).find("from the feed") != std::string::npos;
        SCOPED_TRACE(r.lines[0]);
        EXPECT_EQ(r.stream, 1);
        EXPECT_EQ(r.host_sequence_low, fromFeed ? 0xFFFFFFFFu : 5u);
        EXPECT_EQ(r.host_sequence_high, fromFeed ? 0xFFFFFFFFu : 0u);
    }
    EXPECT_EQ(Highest(0), 5u);
    EXPECT_EQ(Highest(1), 5u);
}

}  // namespace
