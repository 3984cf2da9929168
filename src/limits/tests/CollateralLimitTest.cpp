// The collateral limit helper: its three requests byte for byte as the host
// gets them, the code list and limit replies as the page shows them, error
// texts, the new limit box's rule and the printed data line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
#include "limits/CCollateralLimit.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace collateral;

// Drives the helper without any window: requests are caught in sent and replies are built by hand.
class CollateralLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Six bytes, so that the closing zero is copied with the five characters.
        std::memcpy(session.m_MemberId, "DEM01", 6);
        session.m_UserId = 7001;
    }
    // The value of posted is read at each call, not when the sink is made, so a test can let
    // posting fail halfway through.
    limits::RequestSink Sink() {
        return [this](const uint8_t* bytes, size_t length) {
            sent.emplace_back(bytes, bytes + length);
            return posted;
        };
    }
    static int16_t Native16(const Bytes& b, size_t at) {
        int16_t v;
        std::memcpy(&v, b.data() + at, 2);
        return v;
    }
    static std::string Text(const Bytes& b, size_t at, size_t n) { return std::string(b.begin() + at, b.begin() + at + n); }
    // Checks a whole stretch of filler bytes at once; which filler is right, zero or blank,
    // differs between the requests.
    static bool All(const Bytes& b, size_t from, size_t to, uint8_t v) {  // inclusive
        for (size_t i = from; i <= to; ++i)
            if (b[i] != v) return false;
        return true;
    }
    // A limit reply as the host sends it.
    static Bytes LimitReply(double set, double used, char type = 'T', const char* member = "DEM01",
                            int16_t code = TC_COLL_LIMIT_INQ_REPLY) {
        // Starts from blanks, so a short member or code is padded. The code and the error go in by
        // memcpy in native order, the two amounts in big-endian order.
        Bytes m(kLimitMessageLength, ' ');
        std::memcpy(m.data() + 10, &code, 2);
        const int16_t noError = 0;
        std::memcpy(m.data() + 12, &noError, 2);
        std::memcpy(m.data() + kMemberAt, member, std::strlen(member));
        std::memcpy(m.data() + kCodeAt, "TM0042", 6);
        wire::PutBeDouble(m.data() + kSetAt, set);
        wire::PutBeDouble(m.data() + kUsedAt, used);
        std::memcpy(m.data() + kNameAt, "Northern Traders", 16);
        m[kTypeAt] = static_cast<uint8_t>(type);
        return m;
    }
    // Takes the count to announce and the number of codes to write separately, so that the two can
    // disagree. A count of -1 goes out as FF FF.
    static Bytes CodeList(int count, int written) {
        Bytes m(kCodesAt + static_cast<size_t>(written) * kCodeWidth, 0);
        wire::PutBe16(m.data() + kCountAt, static_cast<uint16_t>(count));
        for (int i = 0; i < written; ++i) {
            char code[13];
            // "TM" and a number padded to ten characters make the full twelve; the thirteenth byte
            // is for the closing zero, which is not copied.
            std::snprintf(code, sizeof code, "TM%-10d", i);
            std::memcpy(m.data() + kCodesAt + i * kCodeWidth, code, kCodeWidth);
        }
        return m;
    }
    // The reference is not const, so it accepts a named buffer only and not a temporary that would
    // be gone after the statement.
    static HostMessage View(Bytes& b) { return HostMessage{b.data(), b.size()}; }

    CMarketSession session;
    std::vector<Bytes> sent;
    bool posted = true;
};

// Sends a code list request, an inquiry and two modifications with one input that is filled in
// step by step, then compares the bytes by position.
TEST_F(CollateralLimitTest, RequestsAsTheHostGetsThem) {
    CCollateralLimit helper(session, Sink());
    int state = 0;
    ASSERT_TRUE(helper.SendCodeListRequest(state));
    EXPECT_EQ(state, kCodeListAsked);
    COLL_LIMIT_INPUT input;
    input.code = "TM0042      ";
    input.codeChosen = true;
    input.name = "Northern Traders";
    input.usedLimit = "12.50";
    ASSERT_TRUE(helper.SendLimitRequest(input, CCollateralLimit::kQueryCommand, state));
    EXPECT_EQ(state, kLimitAsked);
    input.newLimit = "250";
    ASSERT_TRUE(helper.SendLimitRequest(input, CCollateralLimit::kModifyCommand, state));
    EXPECT_EQ(state, kModifySent);
    // The new limit "250" is still in the input: the unlimited choice must win over it.
    input.unlimited = true;
    ASSERT_TRUE(helper.SendLimitRequest(input, CCollateralLimit::kModifyCommand, state));
    ASSERT_EQ(sent.size(), 4u);

    const Bytes& list = sent[0];
    // 40 bytes of header, five of member id and a closing zero. This request is filled with zeros,
    // the limit requests with blanks.
    ASSERT_EQ(list.size(), 46u);
    EXPECT_EQ(list[8], ' ');
    EXPECT_EQ(list[9], ' ');
    EXPECT_EQ(Native16(list, 10), TC_COLL_CODE_LIST_REQ);
    // The message carries its own length at byte 38, in native order.
    EXPECT_EQ(Native16(list, 38), 46);
    EXPECT_TRUE(All(list, 0, 7, 0));
    EXPECT_TRUE(All(list, 12, 37, 0));
    EXPECT_EQ(Text(list, 40, 5), "DEM01");
    EXPECT_EQ(list[45], 0);

    const Bytes& inquiry = sent[1];
    ASSERT_EQ(inquiry.size(), 116u);
    EXPECT_EQ(Native16(inquiry, 10), TC_COLL_LIMIT_INQ);
    EXPECT_EQ(Native16(inquiry, 12), 0);
    EXPECT_EQ(Native16(inquiry, 38), 116);
    EXPECT_TRUE(All(inquiry, 0, 9, ' '));
    // The member at 40 and the twelve-character code at 45 follow each other without a separator.
    EXPECT_EQ(Text(inquiry, 40, 17), "DEM01TM0042      ");
    EXPECT_EQ(Text(inquiry, 57, 9), "         ");  // the blank and the set limit's eight blanks
    // An inquiry sends 0 as the used limit, even though the input holds "12.50"; only a
    // modification sends that amount.
    EXPECT_EQ(wire::GetBeDouble(inquiry.data() + 66), 0.0);
    EXPECT_EQ(Text(inquiry, 74, 25), "Northern Traders         ");
    EXPECT_TRUE(All(inquiry, 99, 105, ' '));
    EXPECT_TRUE(All(inquiry, 106, 109, 0));
    // The user id is big-endian, unlike the code and length in the header.
    EXPECT_EQ(wire::GetBe32(inquiry.data() + 110), 7001u);
    EXPECT_EQ(inquiry[114], ' ');
    EXPECT_EQ(inquiry[115], ' ');

    EXPECT_EQ(Native16(sent[2], 10), TC_COLL_LIMIT_SET);
    EXPECT_EQ(wire::GetBeDouble(sent[2].data() + 58), 250 * kLakhUnits);
    // Read back from the text "12.50" and turned into the host's units.
    EXPECT_EQ(wire::GetBeDouble(sent[2].data() + 66), 12.5 * kLakhUnits);
    // Unlimited: -1.0, BF F0 00 ...
    EXPECT_EQ(sent[3][58], 0xBF);
    // Together with the byte before it, the start of -1.0 as a big-endian double; the six bytes
    // after it are zero.
    EXPECT_EQ(sent[3][59], 0xF0);
    EXPECT_TRUE(All(sent[3], 60, 65, 0));

    // Not posted: the inquiry's state still moves (the page turns it into its error state).
    posted = false;
    // The assignment yields the variable itself, so the call gets a reference to a state that has
    // just been set back to 0.
    EXPECT_FALSE(helper.SendCodeListRequest(state = 0));
    // A code list request that was not posted leaves the state as it was.
    EXPECT_EQ(state, 0);
}

// The order in which the amount is chosen: the unlimited mark, then the typed limit, then the
// limit already shown. In the first row 12.00 is shown and -1.0 is still sent; in the third the
// typed 7 replaces 12.50.
TEST_F(CollateralLimitTest, TheSetLimitSentAgain) {
    const struct {
        bool unlimited;
        const char* typed;
        const char* shown;
        double sent;
    } cases[] = {
        {true, "", "12.00", -1.0},
        {false, "", "12.50", 12.5 * kLakhUnits},   // the shown limit again
        {false, "7", "12.50", 7 * kLakhUnits},
        {false, "", "Unlimited", -1.0},            // would read 0 as a number
        {false, "", "N.A", 0},
    };
    for (const auto& c : cases) {
        COLL_LIMIT_INPUT input;
        input.unlimited = c.unlimited;
        input.newLimit = c.typed;
        input.setLimit = c.shown;
        EXPECT_EQ(SetLimitToSend(input), c.sent) << c.typed << "/" << c.shown;
    }
}

TEST_F(CollateralLimitTest, LimitRepliesAsShown) {
    CCollateralLimit helper(session, Sink());
    // A used limit of -10.0 reads "N.A" and makes the remaining one "N.A" too, even where the set
    // limit is unlimited. A used limit of -2.0 reads "Unlimited" and leaves the full 100.00
    // remaining.
    const struct {
        double set, used;
        char type;
        const char *setText, *usedText, *remaining, *codeLabel;
    } cases[] = {
        {250 * kLakhUnits, 12.5 * kLakhUnits, 'T', "250.00", "12.50", "237.50", "TM ID"},
        {-1.0, 0, 'P', "Unlimited", "0.00", "Unlimited", "Participant ID"},
        {100 * kLakhUnits, -10.0, 'T', "100.00", "N.A", "N.A", "TM ID"},
        {-1.0, -10.0, 'T', "Unlimited", "N.A", "N.A", "TM ID"},
        {100 * kLakhUnits, -2.0, 'X', "100.00", "Unlimited", "100.00", "TM ID"},  // labels kept from before
    };
    // One display serves all the rows on purpose: the type 'X' in the last row sets no label, so
    // the "TM ID" of the row before must still be there.
    COLL_LIMIT_DISPLAY d;
    // Something typed earlier, which an accepted reply has to clear.
    d.newLimit = "5";
    for (const auto& c : cases) {
        Bytes m = LimitReply(c.set, c.used, c.type);
        ASSERT_TRUE(helper.ParseLimitReply(d, View(m))) << c.setText;
        EXPECT_EQ(d.code, "TM0042");
        EXPECT_EQ(d.name, "Northern Traders");
        EXPECT_EQ(d.setLimit, c.setText);
        EXPECT_EQ(d.usedLimit, c.usedText);
        EXPECT_EQ(d.remainingLimit, c.remaining) << c.setText << " " << c.usedText;
        EXPECT_EQ(d.codeLabel, c.codeLabel);
        EXPECT_EQ(d.newLimit, "");
    }
    Bytes other = LimitReply(1, 1, 'T', "XYZ99");
    Bytes shortReply = LimitReply(1, 1);
    // One byte less than the 116 that a limit message takes.
    shortReply.resize(115);
    COLL_LIMIT_DISPLAY untouched;
    EXPECT_FALSE(helper.ParseLimitReply(untouched, View(other)));
    EXPECT_FALSE(helper.ParseLimitReply(untouched, View(shortReply)));
    // A refused reply must leave the display as it was, so the caller can ignore it without
    // restoring anything.
    EXPECT_EQ(untouched.setLimit, "");
}

TEST_F(CollateralLimitTest, CodeListsAndErrors) {
    CCollateralLimit helper(session, Sink());
    COLL_LIMIT_DISPLAY d;
    // Eighty is the most that is accepted; the first bad list below has one more.
    Bytes eighty = CodeList(80, 80);
    ASSERT_TRUE(helper.ParseCodeList(d, View(eighty)));
    ASSERT_EQ(d.codes.size(), 80u);
    EXPECT_EQ(d.codes[3], "TM3         ");  // twelve characters, blanks kept
    // Too many codes, a negative count, and a count of five with only four codes in the message.
    // The last would lead to reading past the end if the length were not compared.
    for (Bytes bad : {CodeList(81, 81), CodeList(-1, 0), CodeList(5, 4)}) {
        COLL_LIMIT_DISPLAY e;
        EXPECT_FALSE(helper.ParseCodeList(e, View(bad)));
        EXPECT_TRUE(e.codes.empty());
        EXPECT_EQ(e.message, kBadResponse);
        EXPECT_EQ(e.nextState, kCodeListError);
    }

    // An error reply: code and error in the header as usual, and the host's text from byte 54 on.
    Bytes error(182, ' ');
    const int16_t code = TC_COLL_LIMIT_INQ_REPLY, failed = 16602;
    std::memcpy(error.data() + 10, &code, 2);
    std::memcpy(error.data() + 12, &failed, 2);
    const char text[] = "Limit cannot be set. Contact the exchange";
    std::memcpy(error.data() + 54, text, sizeof text - 1);
    // What was being waited for decides the error state that follows. A state in which nothing was
    // asked, such as kLimitShown, stays as it is.
    const struct {
        int state, next;
    } states[] = {{kCodeListAsked, kCodeListError}, {kLimitAsked, kQueryError}, {kModifySent, kModifyError},
                  {kLimitShown, kLimitShown}};
    for (const auto& s : states) {
        COLL_LIMIT_DISPLAY e;
        helper.SetErrorReply(e, View(error), s.state);
        EXPECT_EQ(e.message, "Limit cannot be set.");
        EXPECT_EQ(e.nextState, s.next);
    }
    // These twenty bytes cover exactly "Limit cannot be set.", full stop included. The rest of the
    // old text has none, so no sentence can be cut out and the message is empty.
    std::memcpy(error.data() + 54, "No full stop here   ", 20);
    COLL_LIMIT_DISPLAY e;
    helper.SetErrorReply(e, View(error), kLimitAsked);
    EXPECT_EQ(e.message, "");
}

// The rule is asked after a character has gone in, with the caret just behind it. Six digits
// before the point and two after it are the most allowed: "1234567" fails on its seventh digit,
// while "1234.56" is as long and passes. A second point and a letter are refused, and with the
// caret at 0 there is nothing to refuse.
TEST(CollateralNewLimit, TheCharacterBeforeTheCaret) {
    const struct {
        const char* text;
        int caret;
        bool stays;
    } cases[] = {
        {"1234.56", 7, true}, {"1234567", 7, false}, {"12.345", 6, false}, {"12.34", 5, true}, {"1.2.", 4, false},
        {"123456", 6, true},  {"12345.6", 7, true},  {"a", 1, false},      {"", 0, true},       {".", 1, true},
    };
    for (const auto& c : cases) EXPECT_EQ(NewLimitKeyStays(c.text, c.caret), c.stays) << c.text;
}

// The display keeps the word "Unlimited", and only the printed line shortens it to UL so that it
// fits the columns.
TEST_F(CollateralLimitTest, TheReportLineWritesUnlimitedAsUL) {
    CCollateralLimit helper(session, Sink());
    COLL_LIMIT_DISPLAY d;
    d.code = "TM0042";
    d.name = "Northern Traders";
    d.setLimit = "Unlimited";
    d.usedLimit = "12.50";
    d.remainingLimit = "Unlimited";
    std::string line;
    helper.FormatReportLine(d, line);
    EXPECT_EQ(line, "TM0042       Northern Traders                UL                  12.50               UL        ");
    d.remainingLimit = "12345678.00";  // wider than its column: written whole
    helper.FormatReportLine(d, line);
    // The used limit starts at 65, after columns of 13, 32 and 20 characters, and takes 20 itself.
    // The last column is ten wide, and the eleven characters of 12345678.00 are written in full.
    EXPECT_EQ(line.substr(65), "12.50               12345678.00");
    // Two decimals and no thousands separator, which also keeps commas out of exported amounts.
    EXPECT_EQ(LakhText(1234.5), "1234.50");
}

}  // namespace
