// The order and spread limits' wire bytes, the replies read bounded, the
// page's set checks, the upload's line checks and a whole upload, and the
// market price protection percent with its file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/LogonDefaults.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
#include "limits/CLimitUpload.h"
#include "limits/LimitUploadLine.h"
#include "limits/MppFile.h"
#include "limits/OrdLimRecords.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace ordlim;

// Gives the bytes from from up to but not including to as lower-case hex. The range is also cut at
// the end of the message, so a short message gives a shorter string, which then fails the
// comparison, and not a read past the end.
std::string Hex(const Bytes& b, size_t from, size_t to) {
    std::string s;
    char h[4];
    for (size_t i = from; i < to && i < b.size(); ++i) {
        std::snprintf(h, sizeof h, "%02x", b[i]);
        s += h;
    }
    return s;
}

// The header as the terminal fills it: blanks at 8 and 9, the code at 10 and
// the length at 38 in its own order, nothing else.
void ExpectHeader(const Bytes& b, int16_t code, size_t length) {
    // The size is settled first because the loop and the copies below index the bytes unchecked.
    ASSERT_EQ(b.size(), length);
    for (size_t i = 0; i < 40; ++i) {
        if (i == 8 || i == 9) {
            EXPECT_EQ(b[i], ' ') << i;
        } else if (i < 10 || (i > 11 && i < 38)) {
            // Bytes 10, 11, 38 and 39 are passed over here, as they hold the code and the length
            // compared below.
            EXPECT_EQ(b[i], 0) << i;
        }
    }
    int16_t c = 0, n = 0;
    std::memcpy(&c, b.data() + 10, 2);
    std::memcpy(&n, b.data() + 38, 2);
    EXPECT_EQ(c, code);
    EXPECT_EQ(n, static_cast<int16_t>(length));
}

// Compares requests byte for byte, since the host reads fields by position. Body fields are
// big-endian, in contrast to the code and length in the header.
TEST(OrderLimitRequests, GoldenBytes) {
    const Bytes list = UserListRequest("DEM01", 3);
    ExpectHeader(list, TC_USER_LIST_REQ, 48);
    // Five bytes of member, a zero at 45, then the branch 3 as two bytes.
    EXPECT_EQ(Hex(list, 40, 48), "44454d3031000003");

    const Bytes inquiry = LimitInquiry(TC_USER_LIMITS_REQ, "AB1", 101);
    ExpectHeader(inquiry, TC_USER_LIMITS_REQ, 50);
    EXPECT_EQ(Hex(inquiry, 40, 50), "41423120200000000065");  // blank-padded member

    // The spread inquiry has the same first 50 bytes layout and then room for two amounts, sent as
    // 16 zero bytes.
    const Bytes spread = LimitInquiry(TC_SPD_LIMIT_INQ, "DEM01", 101);
    ExpectHeader(spread, TC_SPD_LIMIT_INQ, 66);
    EXPECT_EQ(Hex(spread, 50, 66), std::string(32, '0'));

    // 12.5 lakhs: 12,500,000,000,000 in the derivatives market's units.
    const Bytes set = LimitSetting(TC_ORD_LIMIT_SET, "DEM01", 101, 5000, 12.5 * kCdPerLakh);
    ExpectHeader(set, TC_ORD_LIMIT_SET, 66);
    // After the member and a zero comes user 101 as 00000065, then two doubles: the quantity 5000
    // as 40b3880000000000 at 50 and the value at 58.
    EXPECT_EQ(Hex(set, 40, 66), "44454d3031000000006540b388000000000042a6bcc41e900000");
    EXPECT_EQ(wire::GetBeDouble(set.data() + 58), 12500000000000.0);

    // ... and 125,000,000 in the capital market's, two zero bytes after.
    const Bytes cm = LimitSetting(TC_ORD_LIMIT_SET_CM, "CMM01", 7, 10, 12.5 * kCmPerLakh);
    ExpectHeader(cm, TC_ORD_LIMIT_SET_CM, 68);
    EXPECT_EQ(wire::GetBeDouble(cm.data() + 58), 125000000.0);
    EXPECT_EQ(Hex(cm, 66, 68), "0000");

    const Bytes unlimited = LimitSetting(TC_SPD_LIMIT_SET, "DEM01", 101, kUnlimited, kUnlimited);
    // bff0000000000000 is the double -1.0. It goes out as it is, not multiplied by a market's
    // units.
    EXPECT_EQ(Hex(unlimited, 50, 66), "bff0000000000000bff0000000000000");
}

// Writes the user and the two amounts only when the full 66 bytes are there. A shorter length
// gives a message with just its code, and the writes stay inside the vector.
Bytes LimitsReplyBytes(int16_t code, int32_t user, double quantity, double value, size_t length = 66) {
    Bytes m(length, 0);
    std::memcpy(m.data() + 10, &code, 2);
    if (length >= 66) {
        wire::PutBe32(m.data() + 46, static_cast<uint32_t>(user));
        uint64_t q, v;
        std::memcpy(&q, &quantity, 8);
        std::memcpy(&v, &value, 8);
        wire::PutBe32(m.data() + 50, uint32_t(q >> 32));
        wire::PutBe32(m.data() + 54, uint32_t(q));
        wire::PutBe32(m.data() + 58, uint32_t(v >> 32));
        wire::PutBe32(m.data() + 62, uint32_t(v));
    }
    return m;
}

TEST(OrderLimitReplies, AreReadWithinTheirBytes) {
    Bytes ok = LimitsReplyBytes(TC_USER_LIMITS_REPLY, 101, 5000, 1.25e13);
    LimitsReply r;
    ASSERT_TRUE(ReadLimitsReply(HostMessage{ok.data(), ok.size()}, r));
    EXPECT_EQ(r.user, 101);
    EXPECT_EQ(r.quantity, 5000);
    EXPECT_EQ(r.value, 1.25e13);
    // One byte less than the fields need, so the last one, the value at 58 to 65, would be cut.
    Bytes shortReply = LimitsReplyBytes(TC_USER_LIMITS_REPLY, 101, 5000, 1.25e13, 65);
    EXPECT_FALSE(ReadLimitsReply(HostMessage{shortReply.data(), shortReply.size()}, r));

    // The user list: a count past its ids or above 100 gives nothing.
    struct Case {
        int16_t count;
        size_t ids;
        bool read;
    };
    // The last three are refused for different reasons: three ids claimed where two are present,
    // 101 ids all present but over the limit, and a negative count. A count of zero is a valid,
    // empty list.
    for (const Case& c : {Case{2, 2, true}, Case{0, 0, true}, Case{3, 2, false}, Case{101, 101, false},
                          Case{-1, 0, false}}) {
        // The buffer is sized by the ids really written and not by the count claimed, so the two
        // can disagree.
        Bytes m(48 + 4 * c.ids, 0);
        wire::PutBe16(m.data() + 40, static_cast<uint16_t>(c.count));
        for (size_t i = 0; i < c.ids; ++i) wire::PutBe32(m.data() + 48 + 4 * i, uint32_t(1000 + i));
        std::vector<int32_t> ids;
        EXPECT_EQ(ReadUserList(HostMessage{m.data(), m.size()}, ids), c.read) << c.count;
        if (c.read) {
            EXPECT_EQ(ids.size(), size_t(c.count));
        }
    }

    // A capital-market error text ends at its last full stop.
    struct Text {
        const char* carried;
        const char* shown;
    };
    // A text without a full stop shows nothing at all. Two sentences come back whole, which shows
    // that the cut is at the last stop and not at the first.
    for (const Text& t : {Text{"Limit too high. Call the desk", "Limit too high."}, Text{"No stop here", ""},
                          Text{"One. Two.", "One. Two."}}) {
        Bytes m(52 + 128, 0);
        std::memcpy(m.data() + 52, t.carried, std::strlen(t.carried));
        EXPECT_EQ(CmErrorText(HostMessage{m.data(), m.size()}), t.shown);
    }
    // Here the 128 bytes of text have no zero among them and the only stop is the very last byte.
    // The reader must stop at the field's length by itself and still keep all of it.
    Bytes full(52 + 128, 'x');
    full[52 + 127] = '.';
    EXPECT_EQ(CmErrorText(HostMessage{full.data(), full.size()}).size(), 128u);  // no terminator needed
}

// Decides what pressing Set does by comparing the entry with the limits on show. The entry is in
// lakhs and the shown value in host units, so the scale passed in must be that of the market.
TEST(OrderLimitChecks, SetDecisions) {
    ShownLimits shown;
    shown.kind = ShownLimits::kLimitedKind;
    shown.value = 12.5 * kCdPerLakh;
    shown.quantity = 5000;
    ShownLimits unlimited;
    unlimited.kind = ShownLimits::kUnlimitedKind;
    unlimited.value = unlimited.quantity = kUnlimited;
    struct Case {
        GroupInput in;
        const ShownLimits* shown;
        SetOutcome outcome;
    };
    // The value is looked at before the quantity, so two blanks report the value. Amounts are
    // compared as numbers: 12.50 is no change from 12.5. One differing field is enough to send,
    // and with the unlimited flag set the blank edits do not matter.
    const Case cases[] = {
        {{false, "", "5000"}, &shown, kValueMissing},
        {{false, "12.5", ""}, &shown, kQuantityMissing},
        {{false, "", ""}, &shown, kValueMissing},
        {{false, "12.50", "5000"}, &shown, kUnchanged},
        {{false, "12.5", "5001"}, &shown, kSend},
        {{true, "", ""}, &shown, kSend},
        {{true, "", ""}, &unlimited, kUnchanged},
        {{false, "1", "1"}, &unlimited, kSend},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideSet(c.in, *c.shown, kCdPerLakh).outcome, c.outcome) << c.in.value << "/" << c.in.quantity;
    // An unlimited decision puts -1 in both amounts, ready to be sent.
    const SetDecision d = DecideSet({true, "", ""}, shown, kCdPerLakh);
    EXPECT_EQ(d.value, kUnlimited);
    EXPECT_EQ(d.quantity, kUnlimited);
    EXPECT_EQ(DecideSet({false, "12.5", "1"}, shown, kCmPerLakh).value, 125000000.0);

    EXPECT_EQ(ValueText(kUnlimited, kCdPerLakh), "");
    EXPECT_EQ(ValueText(1.25e13, kCdPerLakh), "12.50");
    EXPECT_EQ(QuantityText(kUnlimited), "");
    EXPECT_EQ(QuantityText(5000), "5000");
    EXPECT_EQ(CdErrorText(ERR_VALUE_ABOVE_CM_LIMIT), "The value lmt exceeds the lmt set by CM.");
    EXPECT_EQ(CdErrorText(ERR_NOT_FOUND), "not found.");
    // A code without a text of its own gets the general one.
    EXPECT_EQ(CdErrorText(12345), "Unable to update");
}

// Runs single lines through the check, most with one field spoilt, so the code returned tells
// which check stopped the line.
TEST(OrderLimitUploadLines, EachCheckInItsOrder) {
    struct Case {
        std::vector<std::string> fields;
        int code;
    };
    // The type must be exactly 1 or 2, so 12 fails although it begins well. Users 0 and 100000 are
    // both out of range. Unlimited is accepted in either case of letters but only for both amounts
    // together; with just one, the code is that of the field holding a number. With both amounts
    // missing the quantity's code comes back, as it is checked first.
    const Case cases[] = {
        {{"1", "AB123", "101", "5000", "12.5"}, limits::kLimitLineValid},
        {{"2", "AB123", "101", "UNLIMITED", "unlimited"}, limits::kLimitLineValid},
        {{"3", "AB123", "101", "5000", "12.5"}, 16054},
        {{"12", "AB123", "101", "5000", "12.5"}, 16054},
        {{"1", "ZZ999", "101", "5000", "12.5"}, 16041},
        {{"1", "AB123", "0", "5000", "12.5"}, 16001},
        {{"1", "AB123", "100000", "5000", "12.5"}, 16001},
        {{"1", "AB123", "101", "5000x", "12.5"}, 30022},
        {{"1", "AB123", "101", "12345678901", "12.5"}, 30022},
        {{"1", "AB123", "101", "5000", "10000000"}, 30020},
        {{"1", "AB123", "101", "5000", "1.234"}, 30020},
        {{"1", "AB123", "101", "Unlimited", "12"}, 30020},
        {{"1", "AB123", "101", "5000", "Unlimited"}, 30022},
        {{"1", "AB123", "101", "5000", "12.5", "x"}, 33300},
        {{"1", "AB123", "101"}, 30022},  // missing fields count as empty
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields = c.fields;
        limits::LIMIT_UPLOAD_RECORD r;
        EXPECT_EQ(limits::CheckOrderLimitLine(fields, "AB123", r), c.code) << fields[0] << "," << fields[2];
    }
    // Blanks around a field are ignored when it is read, but the fields themselves are left as
    // they were: the result line below still has the blank before AB123 and the one after 101.
    std::vector<std::string> fields = {"1", " AB123", "101 ", "5000", "12.5"};
    limits::LIMIT_UPLOAD_RECORD r;
    ASSERT_EQ(limits::CheckOrderLimitLine(fields, "AB123", r), 0);
    EXPECT_EQ(r.limit_type, '1');
    EXPECT_EQ(r.user_id, 101);
    EXPECT_EQ(r.quantity, 5000);
    EXPECT_EQ(r.value, 12.5e12);
    EXPECT_EQ(limits::LimitResultLine(limits::LimitFile::kOrderLimits, fields, 0, true),
              "1, AB123,101 ,5000,12.5,Success\n");
}

// Plays the page for the upload. Records are kept, and progress posts are only counted, so the
// upload moves on when the test says so and not from inside its own call.
class RecordingPage : public limits::ILimitUploadPage {
public:
    void SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& r) override { sent.push_back(r); }
    void PostUploadProgress() override { ++posts; }
    void ShowUploadStatus(const std::string& text) override { status = text; }
    void FocusFileName() override {}
    void SetUploadRunning(bool) override {}
    std::string MemberId() override { return "AB123"; }
    std::vector<limits::LIMIT_UPLOAD_RECORD> sent;
    int posts = 0;
    std::string status;
};

// Runs a whole upload with real files in a temporary folder that is mapped as drive L. The test
// gives the host's answers through Reply.
class OrderLimitUpload : public ::testing::Test {
protected:
    void SetUp() override { platform::SetDriveMap({{'L', folder.path}}); }
    // The drive map is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { platform::ResetDriveMap(); }
    // Creates the file by its native path but returns the drive path, the form the upload is
    // given.
    std::string Write(const char* name, const std::string& bytes) {
        std::ofstream(folder.path + "/" + name, std::ios::binary) << bytes;
        return std::string("L:\\") + name;
    }
    std::string Read(const char* name) {
        std::ifstream in(folder.path + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // The file is written as text: CR LF line ends.
        std::string lf;
        for (char c : s.str())
            if (c != '\r') lf += c;
        return lf;
    }
    // The count is lowered before the call, because the call may post again for the next line. The
    // loop ends when the upload waits for an answer or is done.
    void Pump() {
        while (page.posts > 0) {
            --page.posts;
            upload.OnUploadProgress();
        }
    }
    // Hands over an answer of 66 bytes and then pumps, so on return the next valid line has been
    // sent.
    void Reply(int16_t code, int16_t error = 0) {
        uint8_t bytes[66] = {};
        std::memcpy(bytes + 10, &code, 2);
        std::memcpy(bytes + 12, &error, 2);
        upload.OnUploadReply(HostMessage{bytes, sizeof bytes});
        Pump();
    }
    testsupport::TempFolder folder{"orderlimitupload"};
    RecordingPage page;
    // Answers under either code are taken, one for each type of line. The upload is declared after
    // page, which it is given, so page is built first and destroyed last.
    limits::CLimitUpload upload{limits::LimitFile::kOrderLimits, page, {TC_DEALER_LIMIT_MSG, TC_DEALER_SPREAD_LIMIT_MSG}};
};

TEST_F(OrderLimitUpload, ALineOfEachTypeAndTheHostsStop) {
    // A blank line stands between the first two records, and the third record has user 0, which
    // the line check refuses.
    Write("limits.csv", "1,AB123,101,5000,12.5\n\n2,AB123,102,Unlimited,UNLIMITED\n1,AB123,0,1,1\n1,AB123,103,1,1\n");
    upload.OnUpload("L:\\limits.csv");
    Pump();
    ASSERT_EQ(page.sent.size(), 1u);
    EXPECT_EQ(page.sent[0].limit_type, '1');
    EXPECT_EQ(page.sent[0].user_id, 101);
    // Success moves the upload on over the blank line, which is neither sent nor counted.
    Reply(TC_DEALER_LIMIT_MSG);
    ASSERT_EQ(page.sent.size(), 2u);
    EXPECT_EQ(page.sent[1].limit_type, '2');
    EXPECT_EQ(page.sent[1].quantity, -1.0);
    EXPECT_EQ(page.sent[1].value, -1.0);
    // This error marks the line it answers as failed and also ends the upload, giving two
    // processed, one of each kind. The line with user 0 gets no result code in the file, so it was
    // not checked at all.
    Reply(TC_DEALER_SPREAD_LIMIT_MSG, ERR_UPLOAD_STOPPED);  // the host stops the upload
    EXPECT_FALSE(upload.Running());
    EXPECT_EQ(page.status, "Upload process stopped. See file for details. (2 Records Processed: 1 Successful: 1 Failed)");
    EXPECT_EQ(Read("limits.csv"),
              "1,AB123,101,5000,12.5,Success\n\n2,AB123,102,Unlimited,UNLIMITED,16488\n1,AB123,0,1,1\n1,AB123,103,1,1\n");
}

// Calling OnUpload while an upload runs is how it is stopped. The second part gives it a file with
// no lines, which must end at once as finished, not stopped.
TEST_F(OrderLimitUpload, StopAfterThreeOfTenAndAnEmptyFile) {
    std::string ten;
    for (int i = 1; i <= 10; ++i) ten += "1,AB123," + std::to_string(100 + i) + ",5,1\n";
    Write("ten.txt", ten);
    upload.OnUpload("L:\\ten.txt");
    Pump();
    for (int i = 0; i < 3; ++i) Reply(TC_DEALER_LIMIT_MSG);
    upload.OnUpload("L:\\ten.txt");  // Stop: the fourth was sent, its answer never came
    EXPECT_EQ(page.status, "Upload process stopped. See file for details. (4 Records Processed: 4 Successful: 0 Failed)");
    std::string expected;
    // Users 101 to 103 get Success. The fourth line was sent but not answered, so it is written
    // back as it was, like the six not yet reached.
    for (int i = 1; i <= 10; ++i) expected += "1,AB123," + std::to_string(100 + i) + ",5,1" + (i <= 3 ? ",Success\n" : "\n");
    EXPECT_EQ(Read("ten.txt"), expected);

    Write("empty.csv", "");
    upload.OnUpload("L:\\empty.csv");
    Pump();
    EXPECT_FALSE(upload.Running());
    EXPECT_EQ(page.status, "Upload process finished. See file for details. (0 Records Processed: 0 Successful: 0 Failed)");
}

// Checks a new percent against the current one. 99.99 is still accepted, while 99.991 is too much.
TEST(MarketPriceProtection, PercentChecks) {
    struct Case {
        const char* text;
        double current;
        mpp::MppCheck check;
    };
    // Equality is by number, so 0.00 is no change from 0. A blank entry is reported as missing and
    // not taken for 0, which the row with a current percent of 0 would otherwise give as
    // unchanged.
    const Case cases[] = {
        {"99.99", 0, mpp::kAccepted}, {"100", 0, mpp::kAboveLimit}, {"99.991", 0, mpp::kAboveLimit},
        {"2.5", 2.5, mpp::kNotChanged}, {"0", 0, mpp::kNotChanged}, {"0.00", 0, mpp::kNotChanged},
        {"", 0, mpp::kNotEntered},    {"", 2.5, mpp::kNotEntered},  {"2.5", 0, mpp::kAccepted},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(mpp::CheckPercent(c.text, c.current, value), c.check) << c.text;
    }
}

TEST(MarketPriceProtection, FileHoldsThePercentAndTheLogonReadsItBack) {
    testsupport::TempFolder folder{"mppfile"};
    platform::SetDriveMap({{'L', folder.path}});
    ASSERT_TRUE(mpp::WriteMppFile("L:\\MPP12345.dat", 2.5));
    std::ifstream in(folder.path + "/MPP12345.dat", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // The file holds the number with six decimals and nothing else, not even a line end.
    EXPECT_EQ(s.str(), "2.500000");
    EXPECT_EQ(logondefaults::ReadMPPFile("L:\\MPP12345.dat"), 2.5);
    // A folder that does not exist makes the write report failure.
    EXPECT_FALSE(mpp::WriteMppFile("L:\\missing\\MPP12345.dat", 2.5));
    platform::ResetDriveMap();
}

}  // namespace
