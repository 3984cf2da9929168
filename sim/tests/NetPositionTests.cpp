// The host's net positions as a terminal asks for them: 1771 requests
// written from the layout, the 1772 pages read back at their offsets, held
// against the fills the test itself saw and against `netpos`.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <sstream>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/OrderClient.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;
using hostsim::test::InFrame;
using hostsim::test::TestClient;

namespace {

// Only user 1001 has a branch, and user 1002 sits with another member and never trades here, so
// the filter cases can tell the user, member and branch selections apart.
const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One, branch=3\n"
    "user = 1002, pass1002, MEM02, 0, Dealer Two\n";

// Fill prices are whole numbers of 1/10000000 rupee, and a value is price * quantity * this. 100
// units at 83.2500 give 832500000 * 100 * 1000 = 83250000000000, which is 8325000 rupees.
constexpr int64_t kContractMultiplier = 1000;

// The helpers below fill this by position, so the order of the fields matters. `branch` stands
// last because their six-value lists leave it at its default of 0.
struct NetRequest {
    std::string member;  // entered trading member
    int32_t user = 0;
    const char* scope = "ALL";  // "ALL", "PRO", "CLI" or "" (zeros)
    char cumulative = 'N';
    std::string participant;
    // 0 asks for the first page; otherwise the last token of the page before.
    int32_t resume = 0;
    int16_t branch = 0;
};
NetRequest ByBranch(int16_t branch, const std::string& member = "") {
    NetRequest q{member, 0, "ALL", 'N', "", 0};
    q.branch = branch;
    return q;
}
NetRequest ByUser(int32_t user, char cumulative = 'N') { return {"", user, "ALL", cumulative, "", 0}; }
NetRequest ByMember(const std::string& member, const char* scope = "ALL", const std::string& participant = "") {
    return {member, 0, scope, 'N', participant, 0};
}

// The 80-byte request as the terminal's sheet builds it.
Bytes NetPositionRequest(const NetRequest& q) {
    // Starting from zeros matters: an empty scope leaves 63 to 65 untouched, and the host is
    // expected to read that as every account.
    Bytes m(80, 0);
    PutU16(m, 10, 1771);
    PutU16(m, 38, 80);
    PutText(m, 40, 5, "MEM01");
    PutText(m, 45, 5, q.member);
    PutI16(m, 50, 2);
    PutI16(m, 52, q.branch);
    PutI32(m, 54, q.user);
    PutI32(m, 58, q.resume);
    m[62] = 'A';
    // Stops at the terminator or after three characters, so the terminator is never copied and 66
    // stays free for the next field.
    for (size_t i = 0; q.scope[i] && i < 3; ++i) m[63 + i] = uint8_t(q.scope[i]);
    m[66] = 'D';
    m[67] = uint8_t(q.cumulative);
    PutText(m, 68, 12, q.participant);
    return m;
}

struct Position {
    int32_t quantity = 0;
    double value = 0;
};
using Positions = std::map<int32_t, Position>;

// The records of one 1772 page: count at 40, 16-byte records from 42.
Positions Records(const Bytes& m, int32_t* last = nullptr) {
    Positions p;
    const int16_t n = GetI16(m, 40);
    EXPECT_EQ(m.size(), 42u + 16u * size_t(n));
    for (int16_t i = 0; i < n; ++i) {
        const size_t at = 42 + 16 * size_t(i);
        // The eight bytes are the bit pattern of a double, read in the byte order of the integers
        // and then copied. A cast would convert the integer's number instead.
        uint64_t u = GetU64(m, at + 8);
        double v;
        std::memcpy(&v, &u, 8);
        p[GetI32(m, at)] = {GetI32(m, at + 4), v};
        // Follows the order of the records in the message, not that of the map. An empty page
        // leaves the caller's value as it was.
        if (last) *last = GetI32(m, at);
    }
    return p;
}

struct NetPositions : hostsim::test::FutureInquiryHost {
    NetPositions() : FutureInquiryHost(kConfig) {}

    Bytes Ask(const NetRequest& q) {
        EXPECT_TRUE(client->Send(NetPositionRequest(q)));
        return Next(1772);
    }
    // Sends without reading the answer; the caller must take it with ReadAnswer or Lines before
    // the next command, or that command would read the wrong one.
    void Write(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(write(control[0], l.data(), l.size()), ssize_t(l.size()));
    }
    // The wait applies to each byte, not to the whole answer. Reading byte by byte leaves whatever
    // follows the newline for the next reader. A timeout returns what has come so far.
    std::string ReadAnswer(int ms) {
        std::string answer;
        char c;
        pollfd p{control[0], POLLIN, 0};
        while (poll(&p, 1, ms) > 0 && read(control[0], &c, 1) == 1 && c != '\n') answer += c;
        return answer;
    }
    // A multi-line control answer, up to its "ok" line.
    std::vector<std::string> Lines(const std::string& line) {
        std::vector<std::string> out;
        Write(line);
        std::string cur;
        char c;
        pollfd p{control[0], POLLIN, 0};
        while (poll(&p, 1, 3000) > 0 && read(control[0], &c, 1) == 1) {
            if (c != '\n') {
                cur += c;
                continue;
            }
            out.push_back(cur);
            // The closing line is kept in the result, so callers compare it too. Without one,
            // three silent seconds end the loop and an unfinished line is dropped.
            if (cur.rfind("ok", 0) == 0 || cur.rfind("error", 0) == 0) break;
            cur.clear();
        }
        return out;
    }
    // An order of the logged-on user that trades at once with a resting
    // order of another member.
    void Trade(int16_t side, int32_t quantity, int16_t proClient) {
        // The quote takes the opposite side at the order's own price, so the order entered next
        // can match it in full.
        ASSERT_EQ(Command("quote " + tok + (side == 1 ? " sell " : " buy ") + std::to_string(quantity) + " 83.2500")
                      .rfind("ok", 0),
                  0u);
        hostsim::test::Entry e;
        e.token = token;
        e.side = side;
        e.quantity = quantity;
        e.price = 832500000;
        e.proClient = proClient;
        ASSERT_TRUE(client->Send(hostsim::test::OrderEntry(e)));
        // Waiting for the trade message makes sure the fill exists before a test asks for
        // positions.
        Next(2222);
    }
};

TEST_F(NetPositions, PagesAndNetposAgreeWithTheBurstsFills) {
    // The connection counts as logged on from its first message.
    EXPECT_EQ(GetI16(Ask(ByUser(1001)), 40), 0);
    // Not sent through Command: the fills are taken from the client connection first, and the
    // burst's answer is read after the loop.
    Write("burst 200 user=1001 token=" + tok);
    int64_t quantity = 0, value = 0;
    InFrame f;
    for (int i = 0; i < 200 && client->Receive(f, 10000); ++i) {
        if (MsgCode(f.message) != 2222) continue;
        ASSERT_EQ(GetI32(f.message, 132), token);
        const int64_t sign = GetI16(f.message, 68) == 1 ? 1 : -1;
        const int64_t q = GetI32(f.message, 100), price = GetI32(f.message, 104);
        quantity += sign * q;
        value += sign * price * q * kContractMultiplier;
    }
    ASSERT_EQ(ReadAnswer(10000), "ok burst 200");
    // A net of zero would make the comparisons below prove little.
    ASSERT_NE(quantity, 0);
    ASSERT_LT(std::abs(value), int64_t(1) << 53);

    Bytes page = Ask(ByUser(1001));
    EXPECT_EQ(MsgError(page), 0);
    Positions p = Records(page);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[token].quantity, quantity);
    EXPECT_EQ(p[token].value, double(value));  // exact while below 2^53

    // netpos: the same figures, the value in rupees with four decimals.
    std::ostringstream want;
    // Whole rupees, then the remainder cut to four digits and padded. 83250050000 gives 8325,
    // remainder 50000, / 1000 = 50, so "8325.0050".
    want << "netpos " << token << " " << quantity << " " << value / 10000000 << "."
         << std::string(4 - std::to_string(std::abs(value) % 10000000 / 1000).size(), '0')
         << std::abs(value) % 10000000 / 1000;
    EXPECT_EQ(Lines("netpos 1001"), (std::vector<std::string>{want.str(), "ok netpos 1"}));
    EXPECT_EQ(Lines("netpos 1002"), (std::vector<std::string>{"ok netpos 0"}));
}

TEST_F(NetPositions, FiltersSelectTheFillsSides) {
    ASSERT_EQ(Command("price " + tok + " 83.2500 hold").rfind("ok", 0), 0u);
    Trade(1, 100, 2);  // own account: bought 100
    Trade(2, 30, 1);   // a client's: sold 30
    // Value of one unit. Every fill is at the same price, so a net value is this times the net
    // quantity, even after buys and sells are offset.
    const double tick = 832500000.0 * kContractMultiplier;
    struct Case {
        NetRequest q;
        // Separates a record whose net is 0 from no record at all: everyone's sides cancel out,
        // yet the token is still listed.
        bool present;
        int32_t quantity;
        const char* what;
    } cases[] = {
        {ByUser(1001), true, 70, "the user's fills"},
        {ByMember("MEM01"), true, 70, "the member's fills"},
        {ByMember("MEM01", "PRO"), true, 100, "own account only"},
        {ByMember("MEM01", "CLI"), true, -30, "clients only"},
        {ByMember("MEM01", ""), true, 70, "zeros: every account"},
        {ByMember("OTHER"), true, -70, "the resting orders' member"},
        {ByMember(""), true, 0, "everyone: both sides of each trade"},
        {ByUser(1002), false, 0, "a user without fills"},
        {ByMember("MEM01", "ALL", "PARTX"), false, 0, "a participant without fills"},
        {ByBranch(3), true, 70, "the configured branch: its user's sides only"},
        {ByBranch(3, "MEM01"), true, 70, "branch and member"},
        {ByBranch(1001), false, 0, "the user id is not the configured branch"},
    };
    for (const Case& c : cases) {
        Bytes page = Ask(c.q);
        Positions p = Records(page);
        EXPECT_EQ(p.count(token), c.present ? 1u : 0u) << c.what;
        // Must come before the lookups below, since operator[] would add an empty entry for a
        // missing token.
        if (!c.present) continue;
        EXPECT_EQ(p[token].quantity, c.quantity) << c.what;
        EXPECT_EQ(p[token].value, tick * c.quantity) << c.what;
    }
}

TEST_F(NetPositions, CarriedPositionsPageByResumeToken) {
    std::vector<int32_t> tokens;
    for (const Contract& k : host.master.contracts)
        if (tokens.size() < 40) tokens.push_back(k.token);
    ASSERT_EQ(tokens.size(), 40u) << "the generated market has fewer contracts";
    for (size_t i = 0; i < tokens.size(); ++i)
        ASSERT_EQ(Command("position 1002 " + std::to_string(tokens[i]) + " " + std::to_string(i + 1) + " -12.5"), "ok");
    // Pages are expected in ascending token order, which the master's list need not have.
    std::sort(tokens.begin(), tokens.end());

    // Without 'Y' at 67 the carried positions do not count.
    EXPECT_EQ(GetI16(Ask(ByUser(1002)), 40), 0);

    NetRequest q = ByUser(1002, 'Y');
    std::vector<int16_t> counts;
    std::vector<int32_t> seen;
    // Two full pages and an empty one are expected; the fourth turn only bounds the loop if paging
    // fails to end.
    for (int i = 0; i < 4; ++i) {
        Bytes page = Ask(q);
        counts.push_back(GetI16(page, 40));
        int32_t last = q.resume;
        // The map sorts each page, so `seen` checks the order between pages and that no token is
        // lost or repeated, not the order inside a page.
        for (const auto& [t, p] : Records(page, &last)) {
            seen.push_back(t);
            // -12.5 rupees * 10000000; the carried value is taken as given, not multiplied by the
            // quantity.
            EXPECT_EQ(p.value, -125000000.0);
        }
        if (!counts.back()) break;
        q.resume = last;
    }
    EXPECT_EQ(counts, (std::vector<int16_t>{20, 20, 0}));
    EXPECT_EQ(seen, tokens);

    // 59 records make 42 + 944 = 986 bytes and are accepted; 60 would make 1002. All 40 positions
    // now fit on one page.
    ASSERT_EQ(Command("np_page_records 59"), "ok");
    EXPECT_EQ(GetI16(Ask(ByUser(1002, 'Y')), 40), 40);
    EXPECT_EQ(Command("np_page_records 60").rfind("error", 0), 0u) << "a page of 60 exceeds what the gateway frames";
    // Eight decimals are one more than the value's unit of 1/10000000 rupee can hold.
    EXPECT_EQ(Command("position 1002 " + std::to_string(tokens[0]) + " 5 12.34567891").rfind("error", 0), 0u);
    EXPECT_EQ(Command("position 1002 999999 5 1").rfind("error", 0), 0u);
}

TEST_F(NetPositions, RefusalsAndWrongLengths) {
    ASSERT_EQ(Command("reject 1771 16001 text=Not allowed."), "ok");
    Bytes r = Ask(ByUser(1001));
    EXPECT_EQ(MsgError(r), 16001);
    EXPECT_EQ(GetText(r, 54, 128), "Not allowed.");
    EXPECT_EQ(GetI16(r, 40), 0) << "a refusal counts no records (the request had a member id there)";
    EXPECT_EQ(MsgError(Ask(ByUser(1001))), 0) << "the refusal is used once";

    const int before = host.Orders().faults;
    Bytes shortOne = NetPositionRequest(ByUser(0)), longOne = NetPositionRequest(ByUser(0));
    shortOne.resize(60);
    // The length field agrees with the real size here, so the size itself is what is wrong.
    // `lying` is the reverse: 80 bytes that declare 70.
    PutU16(shortOne, 38, 60);
    longOne.resize(90);
    PutU16(longOne, 38, 90);
    Bytes lying = NetPositionRequest(ByUser(0));
    PutU16(lying, 38, 70);
    for (const Bytes& m : {shortOne, longOne, lying}) ASSERT_TRUE(client->Send(m));
    // Nothing answers them; the next good request is answered at once.
    EXPECT_TRUE(client->Send(NetPositionRequest(ByUser(1001))));
    InFrame f;
    ASSERT_TRUE(client->Receive(f));
    EXPECT_EQ(MsgCode(f.message), 1772);
    EXPECT_EQ(MsgError(f.message), 0);
    // Checked only after the good request's reply, which was sent last on the same connection, so
    // the three before it have been counted, one fault each.
    EXPECT_EQ(host.Orders().faults, before + 3);
}

}  // namespace
