// The post-trade desk over the gateway: give-up trades that wait for their
// member's approval, rejection or approve-all; the exercise and
// position-liquidation sequences; the ledger of the trade requests; the
// member type of a user's next logon. The client writes its requests from
// the layouts itself.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/Messages.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/OrderClient.h"

using namespace hostsim;
using namespace hostsim::test;

namespace {

const char kConfig[] =
    "broadcast_rate = 0\n"
    "order_number_base = 5000000000000001\n"
    "fill_number_base = 900\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n"
    "user = 7001, corp7001, MEM01, 4, Corporate Manager\n"
    "user = 9001, pass9001, OTH01, 0, Other Dealer\n";

uint32_t TestDay() { return 1460000000u; }

double F64(const Bytes& m, size_t off) {
    const uint64_t u = GetU64(m, off);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// The give-up request (4500 approve, 4503 reject) as the terminal builds it
// from its give-up record, which the participant trade 4508 filled: the
// order number at 42, the trade number at 50, the contract, quantity, price,
// broker, side and book type, the record's flag character at 104 and the
// participant at 107.
Bytes GiveUpRequest(uint16_t code, const Bytes& trade4508, uint8_t flag) {
    Bytes m = Blank(122, code);
    PutF64(m, 42, F64(trade4508, 40));
    PutI32(m, 50, GetI32(trade4508, 96));
    PutText(m, 54, 6, GetText(trade4508, 136, 6));
    PutText(m, 60, 10, GetText(trade4508, 142, 10));
    PutI32(m, 70, GetI32(trade4508, 152));
    PutI32(m, 74, GetI32(trade4508, 156));
    PutText(m, 78, 2, GetText(trade4508, 160, 2));
    PutI32(m, 82, GetI32(trade4508, 100));
    PutI32(m, 86, GetI32(trade4508, 104));
    PutText(m, 90, 5, GetText(trade4508, 48, 5));
    PutI16(m, 96, GetI16(trade4508, 68));
    PutI16(m, 98, int16_t(trade4508[166] - '0'));
    m[104] = flag;
    m[105] = trade4508[164];
    PutText(m, 107, 12, GetText(trade4508, 182, 12));
    return m;
}

// The approve-all request: the member id at 40.
Bytes ApproveAll(const std::string& member) {
    Bytes m = Blank(46, 4513);
    PutText(m, 40, 5, member);
    return m;
}

// A trade cancellation (5440) or modification (5445) as the bulk uploads
// write it: "BT" at 8, no token, the fill number at 72, the user at 100, the
// side character at 104 and, for a modification, the new volume at 86.
Bytes BulkTradeRequest(uint16_t code, int32_t fill, int32_t user, char side, int32_t newVolume, size_t length = 234) {
    Bytes m = Blank(length, code);
    m[8] = 'B';
    m[9] = 'T';
    PutText(m, 44, 6, "FUTCUR");
    PutText(m, 50, 10, "USDINR");
    PutI32(m, 64, -1);
    PutText(m, 68, 2, "XX");
    PutI32(m, 72, fill);
    PutI32(m, 86, newVolume);
    PutText(m, 90, 10, "");
    PutI32(m, 100, user);
    m[104] = uint8_t(side);
    PutText(m, 106, 44, "");
    return m;
}

struct PostTrade : RunningHost {
    PostTrade() : RunningHost(kConfig) {}
    int32_t seq = 0;
    int32_t nextFill = 900;

    void Configure() override { host.clock = TestDay; }

    std::vector<std::string> Lines(const std::string& line) {
        std::vector<std::string> out;
        std::string first = Command(line);
        out.push_back(first);
        while (out.back().rfind("ok", 0) != 0 && out.back().rfind("error", 0) != 0) {
            std::string more;
            char c;
            pollfd p{control[0], POLLIN, 0};
            while (poll(&p, 1, 3000) > 0 && read(control[0], &c, 1) == 1 && c != '\n') more += c;
            if (more.empty()) break;
            out.push_back(more);
        }
        return out;
    }
    Bytes One(TestClient& c) {
        auto r = Next(c, 1);
        return r.empty() ? Bytes(296, 0) : r[0];
    }
    // An order of the client's user, filled by 10 against the host's
    // counterparty: its fill number.
    int32_t Fill(TestClient& c) {
        Entry e;
        e.sequence = ++seq;
        EXPECT_TRUE(c.Send(OrderEntry(e)));
        auto r = Next(c, 2);
        char order[40];
        std::snprintf(order, sizeof order, "%.0f", r.empty() ? 0.0 : OrderNo(r[0]));
        EXPECT_EQ(Command(std::string("fill ") + order + " 10"), "ok");
        EXPECT_EQ(MsgCode(One(c)), 2222);
        return nextFill++;
    }
    // `giveup FILL`, and the participant trade it sends.
    Bytes GiveUp(TestClient& c, int32_t fill, const std::string& options = "") {
        EXPECT_EQ(Command("giveup " + std::to_string(fill) + options), "ok");
        Bytes m = One(c);
        EXPECT_EQ(MsgCode(m), 4508);
        return m;
    }
};

// The text of a give-up error (4511, 4512): its length at 48, the text at 50.
std::string FlagText(const Bytes& m) { return GetText(m, 50, size_t(GetU16(m, 48))); }

TEST_F(PostTrade, ApprovalRejectionAndTheirErrors) {
    auto c = Logon(1001, "pass1001", "MEM01");
    const int32_t first = Fill(*c), second = Fill(*c);
    const Bytes trade = GiveUp(*c, first);
    EXPECT_EQ(trade.size(), 296u);
    EXPECT_EQ(GetI32(trade, 96), first);
    EXPECT_EQ(GetText(trade, 182, 12), "PART00000001");
    EXPECT_EQ(trade[208], 'P');
    const Bytes other = GiveUp(*c, second, " participant=PARTNER7");
    EXPECT_EQ(GetText(other, 182, 12), "PARTNER7");
    EXPECT_EQ(Command("giveup " + std::to_string(first)).rfind("error", 0), 0u) << "given up already";

    // Approval: the request's fields, its flag character, 'A' and 'N'.
    ASSERT_TRUE(c->Send(GiveUpRequest(4500, trade, 'K')));
    Bytes r = One(*c);
    ASSERT_EQ(MsgCode(r), 4502);
    EXPECT_EQ(r.size(), 122u);
    EXPECT_EQ(F64(r, 42), F64(trade, 40));
    EXPECT_EQ(GetI32(r, 50), first);
    EXPECT_EQ(r[104], 'K');
    EXPECT_EQ(r[119], 'A');
    EXPECT_EQ(r[120], 'N');
    EXPECT_EQ(GetText(r, 107, 12), "PART00000001");

    // The same again, and a give-up the host never made: 4511 with both
    // numbers (the order number's last byte is the header's stream byte).
    struct Case {
        Bytes request;
        const char* text;
    };
    Bytes unknown = GiveUpRequest(4500, trade, 'N');
    PutI32(unknown, 50, 12345);
    for (const Case& k : {Case{GiveUpRequest(4500, trade, 'N'), "Give up trade already approved/rejected"},
                          Case{unknown, "Give up trade not found"}}) {
        ASSERT_TRUE(c->Send(k.request));
        r = One(*c);
        EXPECT_EQ(MsgCode(r), 4511);
        EXPECT_EQ(r.size(), 290u);
        EXPECT_EQ(GetU64(r, 14), uint64_t(GetI32(k.request, 50)));
        EXPECT_EQ(GetU64(r, 30) >> 8, uint64_t(F64(trade, 40)) >> 8);
        EXPECT_EQ(FlagText(r), k.text);
    }

    // A scripted refusal, then the rejection it held up.
    EXPECT_EQ(Command("giveup-refuse 4503 16001 text=Not today."), "ok");
    ASSERT_TRUE(c->Send(GiveUpRequest(4503, other, 'N')));
    r = One(*c);
    EXPECT_EQ(MsgCode(r), 4512);
    EXPECT_EQ(MsgError(r), 16001);
    EXPECT_EQ(FlagText(r), "Not today.");
    ASSERT_TRUE(c->Send(GiveUpRequest(4503, other, 'N')));
    r = One(*c);
    EXPECT_EQ(MsgCode(r), 4505);
    EXPECT_EQ(r[119], 'R');
    const std::string f1 = std::to_string(first), f2 = std::to_string(second);
    EXPECT_EQ(Lines("giveups"), (std::vector<std::string>{"giveup " + f1 + " 5000000000000001 PART00000001 A",
                                                           "giveup " + f2 + " 5000000000000002 PARTNER7 R", "ok 2"}));
    for (const char* bad : {"giveup", "giveup x", "giveup 999999", "giveup 900 participant=", "giveup-refuse 4501 16001",
                            "giveup-refuse 4500 x", "giveups now"})
        EXPECT_EQ(Command(bad).rfind("error", 0), 0u) << bad;
}

TEST_F(PostTrade, ApproveAllTakesTheMembersPendingGiveUpsInFillOrder) {
    auto c = Logon(1001, "pass1001", "MEM01");
    auto stranger = Logon(9001, "pass9001", "OTH01");
    std::vector<int32_t> mine;
    mine.push_back(Fill(*c));
    const int32_t theirs = Fill(*stranger);
    mine.push_back(Fill(*c));
    mine.push_back(Fill(*c));
    // Given up out of fill order; the other member's is not this member's.
    for (int32_t f : {mine[2], mine[0], mine[1]}) GiveUp(*c, f);
    GiveUp(*stranger, theirs);
    ASSERT_TRUE(c->Send(ApproveAll("MEM01")));
    auto r = Next(*c, 3);
    ASSERT_EQ(r.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(MsgCode(r[i]), 4502);
        EXPECT_EQ(GetI32(r[i], 50), mine[i]) << "fill order";
        EXPECT_EQ(r[i][119], 'A');
        EXPECT_EQ(GetText(r[i], 107, 12), "PART00000001");
    }
    // Another member's id: a 4511 without numbers.
    ASSERT_TRUE(c->Send(ApproveAll("OTH01")));
    Bytes e = One(*c);
    EXPECT_EQ(MsgCode(e), 4511);
    EXPECT_EQ(GetU64(e, 14), 0u);
    auto lines = Lines("giveups");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "giveup " + std::to_string(theirs) + " 5000000000000002 PART00000001 P");
}

TEST_F(PostTrade, ExerciseRequestGoesThroughItsSteps) {
    auto c = Logon(1001, "pass1001", "MEM01");
    EXPECT_EQ(Command("expl 77 entry kind=P qty=5 user=1001"), "ok");
    EXPECT_EQ(Command("expl 77 modify by=clearing qty=9"), "ok");
    EXPECT_EQ(Command("expl 77 cancel by=exchange"), "ok");
    auto m = Next(*c, 6);
    ASSERT_EQ(m.size(), 6u);
    const uint16_t codes[] = {4001, 4002, 4006, 4007, 4009, 4010};
    const int16_t parties[] = {3, 3, 2, 2, 1, 1};
    const int32_t quantities[] = {5, 5, 9, 9, 9, 9};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(MsgCode(m[i]), codes[i]);
        EXPECT_EQ(m[i].size(), 160u);
        EXPECT_EQ(F64(m[i], 76), 77.0) << codes[i];
        EXPECT_EQ(GetI16(m[i], 40), parties[i]) << codes[i];
        EXPECT_EQ(GetI32(m[i], 96), quantities[i]) << codes[i];
        EXPECT_EQ(GetI16(m[i], 74), 2) << "position liquidation, kept";
        EXPECT_EQ(GetText(m[i], 112, 5), "MEM01");
    }
    // An error: the confirmation alone, with the error in its header.
    EXPECT_EQ(Command("expl 78 entry error=16273"), "ok");
    Bytes e = One(*c);
    EXPECT_EQ(MsgCode(e), 4002);
    EXPECT_EQ(MsgError(e), 16273);
    EXPECT_EQ(Command("emit 4002 party=2"), "ok");
    EXPECT_EQ(GetI16(One(*c), 40), 2);
    for (const char* bad : {"expl", "expl 79 modify", "expl 77 entry", "expl x entry", "expl 80 entry kind=X",
                            "expl 80 entry by=nobody", "expl 80 entry qty=0", "expl 80 entry token=99999999",
                            "expl 80 entry account=ABCDEFGHIJKL", "expl 80 entry error=70000", "expl 80 exercise"})
        EXPECT_EQ(Command(bad).rfind("error", 0), 0u) << bad;
}

TEST_F(PostTrade, TheLedgerListsEachRequestInArrivalOrder) {
    auto c = Logon(1001, "pass1001", "MEM01");
    const int32_t fill = Fill(*c);
    for (const Bytes& m : {BulkTradeRequest(5440, fill, 1001, '1', 0), BulkTradeRequest(5445, fill, 1001, '1', 10),
                           BulkTradeRequest(5440, 4242, 1001, '2', 0)}) {
        ASSERT_TRUE(c->Send(m));
        One(*c);
    }
    EXPECT_EQ(Lines("requests 5440"), (std::vector<std::string>{"request 5440 fill=" + std::to_string(fill),
                                                                 "request 5440 fill=4242", "ok 2"}));
    EXPECT_EQ(Lines("requests 5445"), (std::vector<std::string>{"request 5445 fill=" + std::to_string(fill), "ok 1"}));
    const std::string last = Command("last-request 5445");
    for (const char* field : {" initials=BT ", " user=1001 ", " requesting_side=1 ", " new_quantity=10 "})
        EXPECT_NE(last.find(field), std::string::npos) << field << " in " << last;
    EXPECT_EQ(Command("requests clear"), "ok");
    EXPECT_EQ(Lines("requests 5440"), (std::vector<std::string>{"ok 0"}));

    // Requests below their layouts: the error reply, and a short line each.
    const Bytes trade = GiveUp(*c, fill);
    Bytes shortGiveUp = GiveUpRequest(4500, trade, 'N');
    shortGiveUp.resize(100);
    PutU16(shortGiveUp, 38, 100);
    Bytes shortAll = ApproveAll("MEM01");
    shortAll.resize(44);
    PutU16(shortAll, 38, 44);
    for (const Bytes& m : {shortGiveUp, shortAll, BulkTradeRequest(5440, fill, 1001, '1', 0, 200)}) {
        ASSERT_TRUE(c->Send(m));
        Bytes r = One(*c);
        EXPECT_EQ(MsgCode(r), MsgCode(m) + 1);
        EXPECT_EQ(MsgError(r), 16000);
    }
    ASSERT_TRUE(c->Send(GiveUpRequest(4500, trade, 'N')));
    EXPECT_EQ(MsgCode(One(*c)), 4502);
    EXPECT_EQ(Lines("requests 4500"), (std::vector<std::string>{"request 4500 short length=100",
                                                                 "request 4500 order=5000000000000001 trade=" +
                                                                     std::to_string(fill),
                                                                 "ok 2"}));
    EXPECT_EQ(Lines("requests 4513"), (std::vector<std::string>{"request 4513 short length=44", "ok 1"}));
    EXPECT_EQ(Lines("requests 5440"), (std::vector<std::string>{"request 5440 short length=200", "ok 1"}));
    EXPECT_NE(Command("last-request 4500").find(" trade_number=" + std::to_string(fill) + " "), std::string::npos);
    for (const char* bad : {"requests", "requests 2000", "requests x"})
        EXPECT_EQ(Command(bad).rfind("error usage", 0), 0u) << bad;
}

TEST_F(PostTrade, MemberTypeReachesTheNextLogon) {
    Bytes plain;
    Logon(1001, "pass1001", "MEM01", &plain);
    EXPECT_EQ(GetI16(plain, 202), 2);
    EXPECT_EQ(Command("member-type 1001 3"), "ok");
    Logon(1001, "pass1001", "MEM01", &plain);
    EXPECT_EQ(GetI16(plain, 202), 3);
    for (const char* bad : {"member-type", "member-type 1001", "member-type 4242 3", "member-type 1001 5",
                            "member-type 1001 x"})
        EXPECT_EQ(Command(bad).rfind("error usage", 0), 0u) << bad;
}

// The give-up records' defaults: the flag character 'N' at 104, the status
// at 119 ('R' for the rejections), the record flag 'N' at 120.
TEST_F(PostTrade, TheGiveUpRecordsDefaultsFollowTheirCode) {
    auto c = Logon(1001, "pass1001", "MEM01");
    for (auto [code, status] : {std::pair<int, char>{4502, 'A'}, {4505, 'R'}, {4506, 'A'}, {4507, 'R'}}) {
        EXPECT_EQ(Command("emit " + std::to_string(code)), "ok");
        Bytes m = One(*c);
        EXPECT_EQ(MsgCode(m), code);
        EXPECT_EQ(m[104], 'N') << code;
        EXPECT_EQ(m[119], status) << code;
        EXPECT_EQ(m[120], 'N') << code;
    }
}

}  // namespace
