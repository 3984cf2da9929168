// The outstanding-order inquiry's wire bytes and the reading of its reply.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/WireBytes.h"
#include "orderbook/OsHostInquiry.h"

namespace {

// Checks the outstanding-order inquiry at byte level: a filled request is compared field by field
// with expected bytes, and hand-built replies are read back into the reply struct. Be and Bits
// produce the expected big-endian bytes without using the request writer, so an error there cannot
// hide itself. The codes at offsets 10 and 12 and the length at 38 are copied in the machine's own
// byte order, while the numbers of the body are big-endian. The reply tests build a buffer with
// Reply, alter or cut it, and pass it to Read, which fills the fixture's reply_ and text_.
std::vector<uint8_t> Be(uint64_t v, int width) {
    std::vector<uint8_t> out(static_cast<size_t>(width));
    for (int i = width - 1; i >= 0; --i, v >>= 8) out[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
    return out;
}

uint64_t Bits(double d) {
    // The copy keeps the double's bit pattern. A cast would convert the value to a whole number
    // and lose the form that travels.
    uint64_t b;
    std::memcpy(&b, &d, 8);
    return b;
}

TEST(OsInquiryRequest, LaysEveryFieldAtItsOffset) {
    OS_INQUIRY_REQUEST q;
    q.user_type = 5;
    q.token = 1205;
    q.book_type = 3;
    q.position = '1';
    std::strcpy(q.trading_member_id, "MEMB1");
    q.branch_id = 3;
    q.dealer_id = 1001;
    std::strcpy(q.client, "ACC1");
    q.auction_number = 12;
    // The two sides differ in every value, so a buy field written in a sell field's place shows
    // up.
    q.buy = {830000000, 1, 4100, 1000000000012.0};
    q.sell = {840000000, 2, 4200, 1000000000013.0};
    q.direction = 'D';
    uint8_t out[kOsInquiryRequestLength];
    OsInquiryBytes(q, out);

    int16_t code, length;
    std::memcpy(&code, out + 10, 2);
    std::memcpy(&length, out + 38, 2);
    EXPECT_EQ(code, 1040);
    EXPECT_EQ(length, 150);
    // The number of bytes listed is also the field's width. A text shorter than its field shows
    // the padding: ACC1 fills ten bytes with six trailing blanks. The book type travels as the
    // digit '3', and the member id is expected at 51 and again at 72.
    struct Field {
        size_t at;
        std::vector<uint8_t> bytes;
    } fields[] = {
        {40, Be(5, 2)},
        {42, Be(1205, 4)},
        {46, {'3', 0, 0, 0, '1'}},
        {51, {'M', 'E', 'M', 'B', '1'}},
        {56, Be(3, 2)},
        {58, Be(1001, 4)},
        {62, {'A', 'C', 'C', '1', ' ', ' ', ' ', ' ', ' ', ' '}},
        {72, {'M', 'E', 'M', 'B', '1'}},
        {84, Be(12, 2)},
        {86, Be(static_cast<uint32_t>(-830000000), 4)},  // buy boundary travels negated
        {90, Be(840000000, 4)},
        {94, Be(1, 2)},
        {96, Be(2, 2)},
        {98, Be(4100, 4)},
        {102, Be(4200, 4)},
        {106, Be(Bits(1000000000012.0), 8)},
        {114, Be(Bits(1000000000013.0), 8)},
        {122, {'D'}},
    };
    // Marks the bytes accounted for by the code, the length and the table. The rest must be 0, so
    // a value written outside its field is caught too.
    std::vector<bool> named(kOsInquiryRequestLength, false);
    for (size_t i = 10; i < 12; ++i) named[i] = true;
    for (size_t i = 38; i < 40; ++i) named[i] = true;
    for (const Field& f : fields) {
        EXPECT_EQ(std::vector<uint8_t>(out + f.at, out + f.at + f.bytes.size()), f.bytes) << "offset " << f.at;
        for (size_t i = 0; i < f.bytes.size(); ++i) named[f.at + i] = true;
    }
    for (size_t i = 0; i < kOsInquiryRequestLength; ++i)
        if (!named[i]) {
            EXPECT_EQ(out[i], 0) << "offset " << i;
        }
}

TEST(OsInquiryRequest, DirectionByteAndZeroBoundariesOfAFirstRequest) {
    for (char d : {' ', 'D', 'U', 'E', 'H'}) {
        OS_INQUIRY_REQUEST q;
        q.direction = d;
        uint8_t out[kOsInquiryRequestLength];
        OsInquiryBytes(q, out);
        EXPECT_EQ(out[122], static_cast<uint8_t>(d));
        // Bytes 86 to 121 hold both boundaries: two prices (8), two 16-bit values (4), two times
        // (8) and two order numbers (16), 36 in all. Nothing but the direction is set, so they
        // must be zero, and negating a buy price of 0 leaves it 0.
        EXPECT_EQ(std::vector<uint8_t>(out + 86, out + 122), std::vector<uint8_t>(36, 0)) << d;
    }
}

class OsInquiryReplyTest : public ::testing::Test {
protected:
    // The counts go into the header alone. One buy row is filled whatever they say, so a test can
    // pass counts that do not match the rows.
    std::vector<uint8_t> Reply(int16_t buys, int16_t sells) {
        std::vector<uint8_t> b(kOsInquiryReplyLength, 0);
        const int16_t code = 1041;
        std::memcpy(b.data() + 10, &code, 2);
        wire::PutBe32(b.data() + 40, 7);
        wire::PutBe16(b.data() + 44, static_cast<uint16_t>(buys));
        wire::PutBe16(b.data() + 46, static_cast<uint16_t>(sells));
        // Offset 54 is read back as market_status[3]. In a refusal the text starts at this same
        // offset and runs over the rows.
        wire::PutBe16(b.data() + 54, 2);
        // Rows start at 56 and take 42 bytes, as the last field is four bytes at offset 38.
        uint8_t* row = b.data() + 56;
        wire::PutBe32(row, 1001);
        row[6] = '3';
        row[7] = 'O';
        std::memcpy(row + 9, "ACC1      ", 10);
        wire::PutBe32(row + 20, static_cast<uint32_t>(-830000000));
        wire::PutBe16(row + 24, 1);
        wire::PutBe32(row + 26, 4100);
        const auto number = Be(Bits(1000000000012.0), 8);
        std::memcpy(row + 30, number.data(), 8);
        wire::PutBe32(row + 38, 25);
        const auto total = Be(Bits(75.0), 8);
        std::memcpy(b.data() + 392, total.data(), 8);
        return b;
    }
    OsReplyStatus Read(std::vector<uint8_t>& bytes) {
        // The message points into the vector's own bytes, so the vector has to live until the
        // reading is done.
        HostMessage m{bytes.data(), bytes.size()};
        return ReadOsInquiryReply(m, reply_, text_);
    }
    OS_INQUIRY_REPLY reply_;
    std::string text_;
};

TEST_F(OsInquiryReplyTest, ReadsRowsStatusesAndTotals) {
    auto b = Reply(1, 0);
    ASSERT_EQ(Read(b), OsReplyStatus::Taken);
    EXPECT_EQ(reply_.instrument_id, 7);
    EXPECT_EQ(reply_.buy_count, 1);
    EXPECT_EQ(reply_.market_status[3], 2);
    const OS_HOST_ROW& r = reply_.buy_rows[0];
    EXPECT_EQ(r.user_id, 1001);
    EXPECT_EQ(r.book_type, 3);
    EXPECT_EQ(r.open_close, 'O');
    // The account arrives padded with blanks to ten bytes, and the padding is removed.
    EXPECT_STREQ(r.account, "ACC1");
    // The reader passes the buy price on with the negative sign it travels with.
    EXPECT_EQ(r.price, -830000000);
    EXPECT_EQ(r.pro_client, 1);
    EXPECT_EQ(r.time_stamp, 4100);
    EXPECT_EQ(r.order_number, 1000000000012.0);
    EXPECT_EQ(r.quantity, 25);
    EXPECT_EQ(reply_.buy_total, 75.0);
}

TEST_F(OsInquiryReplyTest, CountsAboveFourAreHeldToTheFourSlots) {
    // The rows have four slots a side, so a count of 9 becomes 4 and a count of -2 becomes 0.
    // Otherwise a loop over the count would leave the array.
    auto b = Reply(9, -2);
    ASSERT_EQ(Read(b), OsReplyStatus::Taken);
    EXPECT_EQ(reply_.buy_count, 4);
    EXPECT_EQ(reply_.sell_count, 0);
}

TEST_F(OsInquiryReplyTest, RefusalsShortRepliesAndOtherCodes) {
    // A refusal is recognised before the length is checked: cut to 60 bytes, the reply keeps six
    // bytes of text, "Cut. O", which still yield "Cut.". The text is taken up to and including its
    // first stop, and without a stop it stays empty.
    struct Case {
        const char* text;  // nullptr: not a refusal
        size_t length;
        int16_t code;
        OsReplyStatus status;
        const char* expected;
    } cases[] = {
        {"Invalid dealer. Try again", kOsInquiryReplyLength, 1041, OsReplyStatus::Refused, "Invalid dealer."},
        {"No full stop here", kOsInquiryReplyLength, 1041, OsReplyStatus::Refused, ""},
        {"Cut. Off beyond the bytes.", 60, 1041, OsReplyStatus::Refused, "Cut."},
        {nullptr, 407, 1041, OsReplyStatus::Short, ""},
        {nullptr, kOsInquiryReplyLength, 1031, OsReplyStatus::NotThisReply, ""},
    };
    for (const Case& c : cases) {
        auto b = Reply(1, 1);
        std::memcpy(b.data() + 10, &c.code, 2);
        if (c.text) {
            const int16_t error = 16;
            // A code other than 0 at offset 12 turns the reply into a refusal.
            std::memcpy(b.data() + 12, &error, 2);
            std::memset(b.data() + 54, 0, 128);
            std::memcpy(b.data() + 54, c.text, std::strlen(c.text));
        }
        b.resize(c.length);
        EXPECT_EQ(Read(b), c.status) << c.length << " " << (c.text ? c.text : "");
        // text_ lives through all the cases, so the empty text expected right after "Cut." also
        // shows that a read clears what the last one left.
        EXPECT_EQ(text_, c.expected);
    }
}

}  // namespace
