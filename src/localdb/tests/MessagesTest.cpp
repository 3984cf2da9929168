/*
 * Stores messages in a test database and checks what the reading calls give back: pages of lines,
 * times, sequence numbers, filtered lines and keys. Store adds a message and Page packs its
 * arguments into a READ_MSG_REQUEST; both go through the fixture's db_ and use market 1. Tests
 * that need exact 64-bit sequences or raw bytes build the record themselves. Settings in
 * services_, such as hidden or online keys, decide which messages a read returns and where they
 * go.
 */
#include "FamilyTestDb.h"

using namespace familytest;

namespace {

class MessagesTest : public FamilyTest {
protected:
    // A message of `lines` lines "t<time>/<line>" with a host sequence.
    void Store(int32_t time, uint32_t seq, int lines, const char* key = "", int16_t stream = 1) {
        ldb_message_info m{};
        m.message_time = time;
        m.host_sequence_low = seq;
        // An all-ones low word gets an all-ones high word, so the whole 64-bit sequence is all
        // ones; other sequences keep a zero high word.
        m.host_sequence_high = seq == 0xFFFFFFFFu ? 0xFFFFFFFFu : 0;
        Put(m.category, key);
        m.line_count = int16_t(lines);
        for (int i = 0; i < lines; ++i)
            std::snprintf(m.lines[i], sizeof m.lines[i], "t%d/%d", int(time), i);
        m.stream = stream;
        // ASSERT_EQ leaves only Store when it fails: the calling test runs on with that message
        // missing.
        ASSERT_EQ(db_.AddMessage(m, 1), 0);
    }
    // Returns the result of ReadLDBMessages unchanged: in these tests the number of lines read,
    // not of messages. A null top means that the caller does not ask whether the oldest message
    // was reached.
    int Page(int mode, int32_t time, uint32_t seq, int size, std::vector<MessageData>& out, int32_t* top = nullptr) {
        READ_MSG_REQUEST q;
        q.position_time = time;
        q.position_sequence_low = seq;
        q.page_size = size;
        q.elements = &out;
        q.top_reached = top;
        q.mode = mode;
        q.market = 1;
        return db_.ReadLDBMessages(q);
    }
};

TEST_F(MessagesTest, PageEndInsideAMessageKeepsTheWholeMessage) {
    Store(100, 1, 2);
    Store(200, 2, 3);
    Store(300, 3, 1);
    std::vector<MessageData> out;
    // Two lines of the first message and one of the second make up the 3 asked for, but the second
    // is kept whole, so 2 + 3 = 5 lines come back and the third message is not read.
    EXPECT_EQ(Page(3, 0, 0, 3, out), 5);  // the second message fills the page at its first line
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].page_end_line, -1);
    EXPECT_EQ(out[1].page_end_line, 0);
    EXPECT_EQ(out[1].line_count, 3);
    EXPECT_EQ(out[1].lines[2], "t200/2");
}

TEST_F(MessagesTest, PagingFromTheSecondOfTwoEqualTimesStartsAtIt) {
    Store(100, 1, 1);
    Store(200, 2, 1);
    Store(200, 3, 1);
    Store(300, 4, 1);
    std::vector<MessageData> out;
    // Time 200 alone fits two messages, so the sequence has to settle the start: 3 is included, 2
    // is left out, and 4 follows.
    EXPECT_EQ(Page(2, 200, 3, 10, out), 2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].sequence_low, 3u);
    EXPECT_EQ(out[1].sequence_low, 4u);
}

TEST_F(MessagesTest, PagingOlderFromTheOldestSetsTopReached) {
    Store(100, 1, 1);
    Store(200, 2, 1);
    std::vector<MessageData> out;
    int32_t top = 0;
    EXPECT_EQ(Page(1, 100, 1, 1, out, &top), 1);  // filled exactly, nothing earlier
    EXPECT_EQ(top, 1);
    out.clear();
    // Without this the 1 from the first call could still be standing and fail the check below.
    top = 0;
    // Sequence 2 fills the page while the message at 100 is still unread, so the top is not
    // reached.
    EXPECT_EQ(Page(1, 200, 2, 1, out, &top), 1);
    EXPECT_EQ(top, 0);
}

TEST_F(MessagesTest, FilteredMessagesAreSkipped) {
    Store(100, 1, 1, "HID");
    Store(200, 2, 1, "SHOW");
    // The key is hidden after both messages are stored, so the filter has to act on reading.
    services_.hiddenKeys = {"HID"};
    std::vector<MessageData> out;
    EXPECT_EQ(Page(4, 0, 0, 10, out), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message_time, 200);
    std::vector<std::string> lines;
    EXPECT_EQ(db_.GetAllFilteredMsgLines(lines, 1), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"t200/0"});
}

TEST_F(MessagesTest, LastSequenceNumbersIgnoreTheProgramsOwnMessages) {
    Store(100, 5, 1, "", 1);
    Store(200, 0xFFFFFFFFu, 1, "", -1);
    Store(300, 9, 1, "", -1);  // a local notice numbered after the last received
    uint32_t seq[2] = {0, 0};
    EXPECT_EQ(db_.GetLastSeqNoForDwnloadReq(seq, 1), 0);
    EXPECT_EQ(seq[0], 5u);
    // Unlike the download request, this call does count the local notice at 300 and gives 9, not
    // 5.
    EXPECT_EQ(db_.GetLastMsgSeqNo(seq, 1), 0);
    EXPECT_EQ(seq[0], 9u);
    int32_t t = 0;
    EXPECT_EQ(db_.GetFirstMsgTime(t, 1), 0);
    EXPECT_EQ(t, 100);
    EXPECT_EQ(db_.GetLastMsgTime(t, 1), 0);
    EXPECT_EQ(t, 300);
    // Newer means strictly later: 300 is after 200, but not after itself.
    EXPECT_EQ(db_.AnyNewMessage(int32_t(200), 1), 1);
    EXPECT_EQ(db_.AnyNewMessage(int32_t(300), 1), 0);
    // The result is 0 when a message with that time exists and 1 when none does.
    EXPECT_EQ(db_.IsMsgPresent("200", 1), 0);
    EXPECT_EQ(db_.IsMsgPresent("250", 1), 1);
}

// The host numbers each stream on its own with 8-byte sequences whose low
// word often has its top bit set; the next logon resumes each stream after
// its own highest one.
TEST_F(MessagesTest, LastSequenceOfEachStreamIsItsHighest) {
    struct Stored {
        int32_t time;
        int16_t stream;
        uint64_t sequence;
    };
    // In stream 1 the highest sequence is neither the last stored nor the highest by signed low
    // words: A0000000 beats 7F000000 only as unsigned. The all-ones entry at 150 must not count as
    // a sequence.
    const Stored stored[] = {
        {100, 1, 0x0101010101010100ull}, {110, 2, 0x0101010101010100ull}, {120, 1, 0x01010101A0000000ull},
        {130, 2, 0x0101010101010200ull}, {140, 1, 0x010101017F000000ull}, {150, 1, 0xFFFFFFFFFFFFFFFFull},
        {160, -1, 0x0202020202020202ull},
    };
    for (const Stored& s : stored) {
        ldb_message_info m{};
        m.message_time = s.time;
        m.host_sequence_low = uint32_t(s.sequence);
        m.host_sequence_high = uint32_t(s.sequence >> 32);
        m.line_count = 1;
        m.stream = s.stream;
        ASSERT_EQ(db_.AddMessage(m, 1), 0);
    }
    const struct {
        int16_t stream;
        uint64_t last;
    } cases[] = {{1, 0x01010101A0000000ull}, {2, 0x0101010101010200ull}, {3, 7}};
    for (const auto& c : cases) {
        uint32_t seq[2] = {7, 0};  // left as it is when the stream has none
        EXPECT_EQ(db_.GetLastSeqNo(seq, c.stream, 1), 0);
        // The low word is in seq[0] and the high word in seq[1]. The cast comes before the shift
        // because a 32-bit value cannot be shifted by 32.
        EXPECT_EQ((uint64_t(seq[1]) << 32) | seq[0], c.last) << "stream " << c.stream;
    }
    // The single-stream download resumes after the highest of every stream.
    uint32_t seq[2] = {0, 0};
    EXPECT_EQ(db_.GetLastSeqNoForDwnloadReq(seq, 1), 0);
    // Streams 1 and 2 tie on the high word 01010101, so the low words decide: A0000000 is above
    // 01010200. The larger 0202020202020202 of stream -1 is passed over.
    EXPECT_EQ((uint64_t(seq[1]) << 32) | seq[0], 0x01010101A0000000ull);
}

// A high word with its top bit set is a higher sequence, not a lower one.
TEST_F(MessagesTest, TheDownloadResumesAfterTheHighestSequenceWhateverItsTopBits) {
    // The highest value stands in the middle, so neither the first nor the last record gives the
    // right answer. Read as signed, it would be the lowest of the three.
    for (uint64_t s : {0x7FFFFFFF00000005ull, 0x8000000000000001ull, 0x7FFFFFFFFFFFFFFFull}) {
        ldb_message_info m{};
        m.host_sequence_low = uint32_t(s);
        m.host_sequence_high = uint32_t(s >> 32);
        m.stream = 1;
        ASSERT_EQ(db_.AddMessage(m, 1), 0);
    }
    uint32_t seq[2] = {0, 0};
    EXPECT_EQ(db_.GetLastSeqNoForDwnloadReq(seq, 1), 0);
    EXPECT_EQ((uint64_t(seq[1]) << 32) | seq[0], 0x8000000000000001ull);
}

TEST_F(MessagesTest, LatestLinesFillBothPanesNewestFirst) {
    Store(100, 1, 2, "ONL");
    Store(200, 2, 2, "OFF");
    services_.onlineKeys = {"ONL"};
    std::vector<std::string> first, second;
    EXPECT_EQ(db_.GetLatestMsgLines(first, second, 2, 1), 0);
    // The message whose key is not online goes to the first pane and the online one to the second.
    // Lines run backwards within a message too, so t200/1 comes before t200/0.
    EXPECT_EQ(first, (std::vector<std::string>{"t200/1", "t200/0"}));
    EXPECT_EQ(second, (std::vector<std::string>{"t100/1", "t100/0"}));
    first.clear();
    second.clear();
    // Each pane has only 2 of the 3 lines asked for, and the result changes from 0 to 1.
    EXPECT_EQ(db_.GetLatestMsgLines(first, second, 3, 1), 1);
}

TEST_F(MessagesTest, AMessageRefusedItsLockIsReportedNotLost) {
    ldb_message_info m{};
    m.message_time = 1;
    WithTypeHeldElsewhere(1, REC_USR_MESSAGE, [&] { EXPECT_EQ(db_.AddMessage(m, 1), kLdbLockRefused); });
    EXPECT_EQ(db_.AddMessage(m, 1), 0);
    auto all = All<ldb_message_info>(1, REC_USR_MESSAGE);
    // One record after two calls: the refused one left nothing behind.
    ASSERT_EQ(all.size(), 1u);
    // The test never sets the market in m; it comes from the argument of AddMessage.
    EXPECT_EQ(all[0].market_index, 1);
}

TEST_F(MessagesTest, MessageKeysOfATransactionCodeListedOnce) {
    ldb_message_info m{};
    m.transaction_code = 6501;
    for (const char* k : {"ALP", "BET", "ALP"}) {
        Put(m.category, k);
        ASSERT_EQ(db_.AddMessage(m, 1), 0);
    }
    m.transaction_code = 6600;
    Put(m.category, "LAT");
    ASSERT_EQ(db_.AddMessage(m, 1), 0);
    // Keys already in the map count as listed, so BET is left out of the result although it is
    // stored.
    std::map<std::string, int> keys{{"BET", 0}};
    std::vector<std::string> out;
    EXPECT_EQ(db_.ReadMultipleMessages(keys, 6501, 1, out), 1);
    // ALP is stored twice and listed once. LAT has code 6600, not 6501: codes above the one asked
    // for match too.
    EXPECT_EQ(out, (std::vector<std::string>{"ALP", "LAT"}));
    EXPECT_EQ(keys["ALP"], 1);
}

// The filter dialog lists the categories of the stored general and free-text
// messages by their transaction code at offset 36, where the formatter puts it.
TEST_F(MessagesTest, StoredMessagesAreFoundByTheirTransactionCode) {
    struct Stored { int16_t code; const char* category; };
    const Stored kStored[] = {{5295, "NEW"}, {6501, "GEN"}, {6502, "CMS"}, {2001, "ORD"}};
    for (const auto& s : kStored) {
        // The record is built from raw bytes, so the test fails if the category moves from offset
        // 12 or the transaction code from offset 36.
        unsigned char raw[sizeof(ldb_message_info)] = {};
        std::memcpy(raw + 12, s.category, std::strlen(s.category));
        std::memcpy(raw + 36, &s.code, 2);  // where the formatter writes it
        ldb_message_info m;
        std::memcpy(&m, raw, sizeof m);
        ASSERT_EQ(db_.AddMessage(m, 1), 0);
    }
    struct Case { int16_t code; std::vector<std::string> keys; };
    // A code matches itself and higher ones: 5295 finds 5295, 6501 and 6502 but not 2001, and 6503
    // finds nothing.
    const Case kCases[] = {
        {6501, {"GEN", "CMS"}}, {5295, {"NEW", "GEN", "CMS"}}, {6502, {"CMS"}}, {6503, {}},
    };
    for (const auto& c : kCases) {
        // A fresh map for each case, because keys left from an earlier one would be skipped.
        std::map<std::string, int> keys;
        std::vector<std::string> out;
        db_.ReadMultipleMessages(keys, c.code, 1, out);
        EXPECT_EQ(out, c.keys) << c.code;
    }
}

}  // namespace
