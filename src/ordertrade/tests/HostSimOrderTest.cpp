// The order requests against the host simulator through the CD interactive
// connection: what the host decodes of each request equals what was built,
// field by field (a mismatch: one of two independent layouts is wrong), no
// number repeats, and with no allowance the requests wait for the next
// invitation.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "HostTestSupport.h"
#include "OTTestSupport.h"
#include "app/CAppSession.h"
#include "common/OrderFlags.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CInteractive.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "messages/CFOMessage.h"
#include "platform/registry/Registry.h"
#include "test-support/TempFolder.h"

using namespace hosttest;
using namespace ottest;

namespace {

// The session's link, keeping a copy of what it posts.
class TeeLink : public CAppOTHostLink {
public:
    using CAppOTHostLink::CAppOTHostLink;
    // Each request is kept whole, in the order it was posted, so a test takes the one it has just
    // built with posted.back() and can count the posts to tell whether a request went out or was
    // held back.
    std::vector<std::vector<uint8_t>> posted;
    // The copy is taken before the request is passed on, so the bytes are kept whatever the real
    // link returns. The caller still gets the real link's result.
    int PostToHost(const void* request, size_t length) override {
        const auto* p = static_cast<const uint8_t*>(request);
        posted.emplace_back(p, p + length);
        return CAppOTHostLink::PostToHost(request, length);
    }
    // Storing reports 0 without keeping the number and reading reports -1, so no sequence number
    // passes from one test to another through this link. The allowance test counts on this: it
    // expects its first order to carry local sequence 1.
    int StoreUniqueSeqNo(int32_t) override { return 0; }
    int GetUniqueSeqNo(int32_t*) override { return -1; }
    std::vector<MW_TRDQTY_UPDATE> watchPosts;  // the traded totals told to the market watches
    // The totals are noted and then passed on as usual, so a test can check the last values told
    // to the watches without changing where they go.
    int PostToMarketWatches(const MW_TRDQTY_UPDATE& u) override {
        watchPosts.push_back(u);
        return CAppOTHostLink::PostToMarketWatches(u);
    }
};

using Fields = std::map<std::string, std::string>;

// Cuts the text at the first NUL and then drops trailing spaces, so "ACC1" padded with spaces and
// "ACC1" padded with NULs compare equal. The order matters: blanks in front of a NUL only become
// trailing ones after the cut. A field of blanks gives an empty string.
std::string Trimmed(const std::vector<uint8_t>& r, size_t at, size_t n) {
    std::string s = Bytes(r, at, n);
    const size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
// A byte from 0x21 to 0x7E becomes that character and any other its decimal value: 0x42 gives "B",
// a space gives "32" and a zero byte gives "0". A blank mark therefore stays visible in a
// comparison.
std::string Char(uint8_t v) { return v >= 0x21 && v < 0x7F ? std::string(1, char(v)) : std::to_string(v); }

// What was built, in the host's words.
Fields Describe(const std::vector<uint8_t>& r) {
    // The keys must be spelled exactly as the host spells them, because the tests look each one up
    // by name in the host's answer. The last field read ends at byte 263, so the request must be
    // at least 264 bytes long.
    Fields f;
    auto n32 = [&](const char* name, size_t at) { f[name] = std::to_string(Be32(r, at)); };
    auto n16 = [&](const char* name, size_t at) { f[name] = std::to_string(Be16(r, at)); };
    auto text = [&](const char* name, size_t at, size_t w) { f[name] = Trimmed(r, at, w); };
    // The code in the header is read in the machine's own byte order, unlike the body's numbers,
    // which are big-endian.
    f["code"] = std::to_string(Native16(r, 10));
    text("initials", 8, 2);
    f["auction_kind"] = Char(r[40]);
    n16("competitor_period", 42);
    n16("solicitor_period", 44);
    n16("reason", 48);
    n32("token", 54);
    text("instrument", 58, 6);
    text("symbol", 64, 10);
    n32("expiry", 74);
    n32("strike", 78);
    text("option_type", 82, 2);
    n16("ca_level", 84);
    text("counterparty", 86, 5);
    f["auction_mark"] = Char(r[94]);
    n16("price_kind", 96);
    // The order number travels as a double. "%.0f" prints it as a plain whole number, so
    // 2026000000042.0 becomes "2026000000042" with neither exponent nor decimals.
    char b[40];
    std::snprintf(b, sizeof b, "%.0f", BeDouble(r, 98));
    f["order_number"] = b;
    text("account", 106, 10);
    n16("book", 116);
    n16("side", 118);
    n32("disclosed", 120);
    n32("disclosed_remaining", 124);
    n32("remaining", 128);
    n32("quantity", 132);
    n32("traded", 136);
    n32("price", 140);
    n32("trigger", 144);
    n32("good_till", 148);
    n32("entry_time", 152);
    n32("min_fill", 156);
    n32("last_time", 160);
    // The flags are read low byte first, unlike the numbers around them, and printed as four hex
    // digits, so a differing bit can be picked out of a failure message.
    std::snprintf(b, sizeof b, "0x%04x", FlagsLe(r, 164));
    f["flags"] = b;
    n16("branch", 166);
    n32("user", 168);
    text("broker", 172, 5);
    f["open_close"] = Char(r[201]);
    text("participant", 202, 12);
    n16("pro_client", 214);
    n16("settlement", 216);
    f["additional_flags"] = Char(r[218]);
    f["fixed_mark"] = Char(r[219]);
    n32("local_sequence", 220);
    text("pan", 240, 10);
    n32("algo_id", 250);
    n16("algo_category", 254);
    unsigned long long ref = 0;
    // The first byte ends up highest, because each step shifts the earlier bytes up by eight bits
    // before adding the next: 0x10, 0x11 and so on to 0x17 give "1011121314151617". The text thus
    // shows the bytes in the order they have in the request.
    for (int i = 0; i < 8; ++i) ref = ref << 8 | r[256 + i];
    std::snprintf(b, sizeof b, "%016llx", ref);
    f["reference"] = b;
    return f;
}

// Each test gets its own simulator, session, connection window, link and helper, so sequence
// numbers and the host's last requests start afresh. The tests use the fixture in one pattern:
// build a request, take its bytes from the link, then ask the simulator what it decoded.
class HostSimOrderTest : public ::testing::Test {
protected:
    // The user given here has to agree with the user id and member id that SetUp writes into the
    // market session, since no test logs on by itself.
    HostSimOrderTest() : sim("user = 1234, demo1234, DEM01, 0, Demo Dealer\n", {"--assume-logon", "1234"}) {}
    void SetUp() override {
        ASSERT_TRUE(sim.Running());
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
        // The settings and services are set globally as plain pointers to members of this fixture,
        // so TearDown has to clear them before the fixture goes away.
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        session.SetMainFrame(&mainFrame);
        // Session 1 is filled in by hand to stand as logged on. The same index is used for the
        // connection window and for the send allowance, so the three must change together.
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_DownloadComplete.store(1);
        cd.m_UserId = 1234;
        cd.m_UserTraderNumber = 7;
        // Six bytes are the five characters and their terminating NUL.
        std::memcpy(cd.m_MemberId, "DEM01", 6);
        cd.m_SystemValues70[0] = 1;
        window = std::make_unique<CInteractive>(1, &session, 0);
        window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.SetConnectionWindow(1, window.get(), GetCurrentThreadId());
        // With an allowance of zero the helper would hold requests back instead of posting them,
        // as the allowance test shows. The three tables of requests each send nine.
        session.GetUtility().SetSendAllowance(1, 10);
        // This link has no database behind it. The confirmation tests, which need stored records,
        // put one of their own in its place.
        link = std::make_unique<TeeLink>(session, nullptr);
        helper.SetLink(link.get());
    }
    // Pending messages are handled first, while the window can still receive them. The session
    // then forgets the window before it is destroyed, so it is not left with a pointer to a dead
    // window.
    void TearDown() override {
        PumpPending();
        session.SetConnectionWindow(1, nullptr, 0);
        window->DestroyWindow();
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
    }
    // Waits until the host has decoded a request of the code with this number.
    Fields Decoded(int code, int32_t sequence) {
        // The simulator answers with the last request it decoded for a code, which may still be an
        // earlier one of the same kind. The local sequence tells the requests apart, so polling
        // goes on until the wanted number shows up.
        Fields f;
        PumpUntil([&] {
            const std::string a = sim.Command("last-request " + std::to_string(code));
            // An answer that does not begin with "ok" carries no fields to read, so the wait goes
            // on.
            if (a.rfind("ok", 0) != 0) return false;
            f = hosttest::AnswerFields(a);
            return f["local_sequence"] == std::to_string(sequence);
        });
        return f;
    }

    // Members are destroyed in reverse order, so the simulator, the settings and the session
    // outlive the window and the link built on them.
    HostSim sim;
    FakeSettings settings;
    FakeServices services;
    CAppSession session;
    RecordingWnd mainFrame;
    std::unique_ptr<CInteractive> window;
    std::unique_ptr<TeeLink> link;
    // The helper keeps using the link it was given, so it is declared after the link and is
    // destroyed before it.
    COTHostHelperFOImpl helper;
};

TEST_F(HostSimOrderTest, EachOrderRequestAsTheHostDecodesIt) {
    // This is the order as it stands at the host, with 2 already traded. The modification and
    // cancellation cases pass it as their second argument, next to the newly entered values.
    ORDER_INFO booked = LimitOrder();
    booked.order_number = 2026000000042.0;
    booked.entry_time = 1000;
    booked.last_modified_time = 1100;
    booked.quantity_traded = 2;
    Set(booked.user_id, "1234");
    Set(booked.branch_id, "7");
    // Eight different bytes are used so that a reference copied in the wrong order cannot look
    // right.
    for (int i = 0; i < 8; ++i) booked.activity_ref[i] = static_cast<uint8_t>(0x10 + i);

    // The requests are built inside the loop below, not here. Each is compared before the next one
    // is posted, so posted.back() belongs to the case being run.
    struct Case { const char* name; std::function<int()> build; };
    std::vector<Case> cases;
    cases.push_back({"limit", [&] { return helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr); }});
    // The price is a word here, not a number, and side and pro_client are set for this case, so
    // those fields are compared with other values as well.
    cases.push_back({"market own", [&] {
        ORDER_INFO o = LimitOrder();
        o.price_kind = 'M';
        Set(o.price, "MARKET");
        o.pro_client = 1;
        o.side = 2;
        return helper.BuildOrderRequest(o, nullptr, nullptr);
    }});
    // This case gives a trigger price together with its own book type and trigger kind, so trigger
    // and price are compared as separate fields.
    cases.push_back({"stop loss", [&] {
        ORDER_INFO o = LimitOrder();
        o.book_type = 3;
        o.trigger_kind = 4;
        Set(o.price, "000");
        Set(o.trigger_price, "71.25");
        return helper.BuildOrderRequest(o, nullptr, nullptr);
    }});
    // An option contract with a strike and a counterparty fills fields that a plain futures order
    // has little use for: strike, option type and counterparty.
    cases.push_back({"negotiated option", [&] {
        ORDER_INFO o = LimitOrder();
        o.book_type = 4;
        Set(o.counterparty_id, "CP001");
        Set(o.instrument_name, "OPTCUR");
        Set(o.strike_price, "74.5");
        Set(o.option_type, "CE");
        return helper.BuildOrderRequest(o, nullptr, nullptr);
    }});
    cases.push_back({"good-till days", [&] {
        ORDER_INFO o = LimitOrder();
        o.validity = 5;
        Set(o.good_till_days, "4");
        o.fill_condition = 1;
        return helper.BuildOrderRequest(o, nullptr, nullptr);
    }});
    // The new quantity of 12 comes from the entered order, while order number, times and traded
    // quantity are at hand in booked.
    cases.push_back({"modification", [&] {
        ORDER_INFO o = LimitOrder();
        o.operation = 3;
        Set(o.quantity, "12");
        return helper.BuildOrderRequest(o, &booked, nullptr);
    }});
    cases.push_back({"cancellation", [&] {
        ORDER_INFO o = LimitOrder();
        o.operation = 4;
        Set(o.second_quantity, "10");
        return helper.BuildOrderRequest(o, &booked, nullptr);
    }});
    // Auction orders have a build function of their own, yet their request is compared through the
    // same Describe as the others.
    cases.push_back({"auction", [&] {
        ORDER_INFO o = LimitOrder();
        o.book_type = 7;
        Set(o.auction_number, "17");
        o.auction_role = 'I';
        Set(o.first_time, "00:30");
        Set(o.second_time, "01:00");
        return helper.BuildAuctionOrderRequest(o, nullptr, nullptr);
    }});
    // The close-out sends through a third function. It fits the table because it too returns 1 and
    // posts its request through the link.
    cases.push_back({"close-out", [&] {
        ORDER_INFO o = LimitOrder();
        o.pro_client = 1;
        Set(o.participant, "PART01");
        return helper.SendOrderRequestFromOrder(o, "DEM01");
    }});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to stop the test: if nothing was posted, posted.back() would be the previous
        // case's request and the comparison would say nothing about this one.
        ASSERT_EQ(c.build(), 1);
        const std::vector<uint8_t> built = link->posted.back();
        const Fields ours = Describe(built);
        // Code and sequence are read from the built bytes, so the host is asked about exactly this
        // request and no numbers need to be kept in step by hand.
        const Fields theirs = Decoded(Native16(built, 10), Be32(built, 220));
        ASSERT_FALSE(theirs.empty()) << "the host decoded no such request";
        // The loop runs over our fields, so extra names in the host's answer are ignored, while a
        // name the host does not give is a failure.
        for (const auto& [name, value] : ours) {
            auto it = theirs.find(name);
            // The iterator is dereferenced on the next line, so a missing name must end the test
            // here.
            ASSERT_NE(it, theirs.end()) << name;
            EXPECT_EQ(it->second, value) << name;
        }
    }
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

TEST_F(HostSimOrderTest, WithoutAnAllowanceOrdersWaitForTheNextInvitation) {
    ASSERT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    // The first order goes out under the allowance from SetUp and takes sequence 1. Waiting until
    // the host has it keeps it apart from the orders that follow.
    ASSERT_FALSE(Decoded(2000, 1).empty());
    ASSERT_EQ(sim.Command("invite 0").substr(0, 2), "ok");
    // The host's invitation reaches the session only as messages are pumped. Building the orders
    // earlier could still find the old allowance and post them.
    ASSERT_TRUE(PumpUntil([&] { return session.GetUtility().GetSendAllowance(1) == 0; }));
    // The result is 1 for a held order as well, so the return value does not tell whether a
    // request went out. The pending count and the posted copies do.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    EXPECT_EQ(helper.GetPendingCount(), 3);
    EXPECT_EQ(link->posted.size(), 1u);
    ASSERT_EQ(sim.Command("invite 10").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return session.GetUtility().GetSendAllowance(1) > 0; }));
    // The order entry window flushes on the invitation.
    EXPECT_EQ(helper.FlushPendingRequests(), 1);
    EXPECT_EQ(helper.GetPendingCount(), 0);
    // The first order had sequence 1 and the three held ones took 2, 3 and 4, so seeing 4 at the
    // host means the last of them arrived.
    EXPECT_FALSE(Decoded(2000, 4).empty());
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

}  // namespace

namespace {

// A field of a request as the host names it: offset and form ('c' a byte,
// 'h' int16, 'i' int32, 'd' double, 't' text of `width`).
struct Spec { const char* name; size_t at; char form; size_t width = 0; };

// Offsets count from the start of the buffer passed in, which may be a whole request or one leg
// cut out of it. Code and length are read in every case, so the buffer must hold at least 40 bytes
// even when the caller drops those two.
Fields DescribeBySpec(const std::vector<uint8_t>& r, const std::vector<Spec>& specs) {
    Fields f;
    f["code"] = std::to_string(Native16(r, 10));
    f["length"] = std::to_string(Native16(r, 38));
    for (const Spec& s : specs) {
        char b[40];
        switch (s.form) {
            case 'c': f[s.name] = Char(r[s.at]); break;
            case 'h': f[s.name] = std::to_string(Be16(r, s.at)); break;
            case 'i': f[s.name] = std::to_string(Be32(r, s.at)); break;
            case 'd': std::snprintf(b, sizeof b, "%.0f", BeDouble(r, s.at)); f[s.name] = b; break;
            // The default case is the text form, the only one that uses the width.
            default: f[s.name] = Trimmed(r, s.at, s.width); break;
        }
    }
    return f;
}

// Cancellation and modification of a trade share this layout. Buy and sell fields stand in pairs
// of equal width, such as the accounts at 106 and 116, so a swap of the two sides would still
// decode cleanly and only the values can reveal it.
const std::vector<Spec> kTradeModSpecs = {
    {"instrument", 44, 't', 6}, {"symbol", 50, 't', 10}, {"expiry", 60, 'i'}, {"strike", 64, 'i'},
    {"option_type", 68, 't', 2}, {"fill_number", 72, 'i'}, {"quantity", 76, 'i'}, {"price", 80, 'i'},
    {"market_type", 84, 'c'}, {"buy_open_close", 85, 'c'}, {"new_quantity", 86, 'i'}, {"buy_broker", 90, 't', 5},
    {"sell_broker", 95, 't', 5}, {"user", 100, 'i'}, {"requesting_side", 104, 'c'}, {"sell_open_close", 105, 'c'},
    {"buy_account", 106, 't', 10}, {"sell_account", 116, 't', 10}, {"buy_participant", 126, 't', 12},
    {"sell_participant", 138, 't', 12}, {"buy_cover", 150, 'c'}, {"sell_cover", 151, 'c'}, {"buy_pan", 154, 't', 10},
    {"sell_pan", 164, 't', 10}};
// The body of an inquiry starts at byte 40, right after the length at 38. The broker fills bytes
// 46 to 50 and the branch starts at 52, so byte 51 belongs to no compared field.
const std::vector<Spec> kTradeInquirySpecs = {
    {"fill_number", 40, 'i'}, {"user_type", 44, 'h'}, {"broker", 46, 't', 5}, {"branch", 52, 'h'}};
// The order number is an eight-byte double at offset 50, which is not a multiple of eight. The
// layout is packed, so the value has to be read by offset.
const std::vector<Spec> kOrderInquirySpecs = {
    {"user_type", 40, 'h'}, {"broker", 42, 't', 5}, {"branch", 48, 'h'}, {"order_number", 50, 'd'}};
const std::vector<Spec> kCancelCountSpecs = {
    {"user_type", 40, 'h'}, {"token", 42, 'i'}, {"instrument", 46, 't', 6}, {"symbol", 52, 't', 10},
    {"expiry", 62, 'i'}, {"strike", 66, 'i'}, {"option_type", 70, 't', 2}, {"ca_level", 72, 'h'},
    {"side_filter", 74, 'c'}, {"open_close_filter", 75, 'c'}, {"book", 76, 'h'}, {"trigger_mark", 78, 'h'},
    {"broker", 80, 't', 5}, {"branch", 86, 'h'}, {"user", 88, 'i'}, {"account", 92, 't', 10},
    {"pro_client", 102, 'h'}};
const std::vector<Spec> kAuctionInquirySpecs = {{"auction_number", 40, 'h'}, {"kind", 42, 'h'}};

// The two sides get different values wherever both are set, such as BUYACC against SELLACC and 'U'
// against 'V', so a request that swaps them fails the comparison. The entered quantity of 3
// likewise differs from the traded 10.
TRADE_INFO SimTrade() {
    TRADE_INFO t{};
    Set(t.instrument_name, "FUTCUR");
    Set(t.symbol, "USDINR");
    Set(t.expiry_date, "26DEC2026");
    Set(t.strike_price, "-1");
    Set(t.option_type, "XX");
    Set(t.quantity, "3");
    Set(t.buy_account, "BUYACC");
    Set(t.sell_account, "SELLACC");
    Set(t.buy_broker_id, "DEM01");
    Set(t.sell_broker_id, "OTH02");
    Set(t.market_type, "1");
    t.side = 1;
    t.sell_open_close = 'O';
    t.buy_open_close = 'C';
    t.buy_cover_uncover = 'U';
    t.sell_cover_uncover = 'V';
    t.trade_quantity = 10;
    t.trade_price = 725000000;
    t.trade_number = 77;
    Set(t.buy_participant, "BPART");
    Set(t.sell_participant, "SPART");
    Set(t.user_id, "1234");
    Set(t.buy_pan, "ABCDE1234F");
    return t;
}

TEST_F(HostSimOrderTest, TradeRequestsAndInquiriesAsTheHostDecodesThem) {
    // The lambdas bring differing results to a common 1: SendRequest1700 reports success with 0
    // and SendRequest58 with 71. A null specs pointer means that the request has the order layout
    // and is read with Describe.
    struct Case { const char* name; std::function<int()> send; const std::vector<Spec>* specs; };
    ORDER_INFO quick = LimitOrder();
    quick.book_type = 10;
    quick.side = 3;
    quick.open_close = '1';
    Set(quick.branch_id, "12");
    Set(quick.user_id, "1234");
    Set(quick.account_filter, "CLI9");
    const std::vector<Case> cases = {
        {"trade cancellation", [&] { return helper.SendTradeCancellation(SimTrade()); }, &kTradeModSpecs},
        {"trade modification", [&] {
             // Only the buy account differs from the trade as it stands, which is passed as the
             // second argument.
             TRADE_INFO m = SimTrade();
             Set(m.buy_account, "NEWACC");
             return helper.SendTradeModificationNoExpiry(m, SimTrade());
         }, &kTradeModSpecs},
        {"trade inquiry", [&] { return helper.SendRequest1700(5) == 0 ? 1 : 0; }, &kTradeInquirySpecs},
        {"order inquiry", [&] { return helper.SendRequest58(2026000000042.0, 1) == 71 ? 1 : 0; }, &kOrderInquirySpecs},
        {"spread inquiry", [&] { return helper.SendRequest58(2026000000043.0, 2) == 71 ? 1 : 0; }, &kOrderInquirySpecs},
        {"cancel count", [&] { return helper.SendRequest1730(quick); }, &kCancelCountSpecs},
        {"auction inquiry", [&] { return helper.SendRequest1740("USDINR", 17, 2); }, &kAuctionInquirySpecs},
        {"user kill switch", [&] { return helper.SendKillSwitch(1); }, nullptr},
        {"member kill switch", [&] { return helper.SendKillSwitch(0); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.send(), 1);
        const std::vector<uint8_t> built = link->posted.back();
        const Fields ours = c.specs != nullptr ? DescribeBySpec(built, *c.specs) : Describe(built);
        // Declared outside the wait so that the last answer is still there for the field-by-field
        // report after a timeout.
        Fields theirs;
        // The inquiry layouts name no local sequence, so there is no number to wait for. A request
        // counts as arrived once every field agrees, because the host may still be answering with
        // an earlier request of the same code.
        auto matches = [&] {
            for (const auto& [name, value] : ours) {
                auto it = theirs.find(name);
                if (it == theirs.end() || it->second != value) return false;
            }
            return true;
        };
        PumpUntil([&] {
            const std::string a = sim.Command("last-request " + ours.at("code"));
            // An answer other than "ok" empties the fields, so those of an earlier poll cannot be
            // taken for the present state.
            theirs = a.rfind("ok", 0) == 0 ? hosttest::AnswerFields(a) : Fields{};
            return matches();
        });
        // The wait only tells that something differs. This second pass names each field that does,
        // with both values.
        for (const auto& [name, value] : ours) {
            auto it = theirs.find(name);
            ASSERT_NE(it, theirs.end()) << name;
            EXPECT_EQ(it->second, value) << name;
        }
    }
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

}  // namespace

namespace {

// The price text is the same in every leg, while price_units is what the caller passes. The two
// agree for 725000000, since 72.5 times 10,000,000 is 725,000,000, but not for the other legs.
SPREAD_LEG SimLeg(const char* symbol, int side, int32_t quantity, int32_t price, int32_t token) {
    SPREAD_LEG l{};
    Set(l.instrument_name, "FUTCUR");
    Set(l.symbol, symbol);
    l.expiry = 1500000000;
    l.strike = -1;
    Set(l.option_type, "XX");
    l.side = side;
    Set(l.price, "72.5");
    l.quantity = quantity;
    l.token = token;
    l.price_units = price;
    return l;
}

TEST_F(HostSimOrderTest, MultiLegRequestsAsTheHostDecodesThem) {
    // These offsets count from the start of one 80-byte leg block, not from the start of the
    // request. The leg's flags are missing from the list because no form here reads a number low
    // byte first; they are added separately below.
    const std::vector<Spec> legSpecs = {
        {"token", 0, 'i'}, {"instrument", 4, 't', 6}, {"symbol", 10, 't', 10}, {"expiry", 20, 'i'},
        {"strike", 24, 'i'}, {"option_type", 28, 't', 2}, {"ca_level", 30, 'h'}, {"price_kind", 38, 'h'},
        {"side", 40, 'h'}, {"remaining", 50, 'i'}, {"quantity", 54, 'i'}, {"traded", 58, 'i'}, {"price", 62, 'i'},
        {"trigger", 66, 'i'}, {"min_fill", 70, 'i'}, {"open_close", 76, 'c'}, {"additional_flags", 77, 'c'},
        {"fixed_mark", 78, 'c'}};
    for (int kind : {0, 2, 3}) {
        // Operation 0 is a new order and goes without an order number, while the other two carry
        // one.
        for (int operation : {0, 2, 1}) {
            SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(operation));
            SPREAD_ORDER_BLOCK b{};
            b.legs[0] = SimLeg("USDINR", 1, 10, kind == 0 ? 2500 : 725000000, 11);
            b.legs[1] = SimLeg("USDINR", 2, 10, 726000000, 12);
            // Only kind 3 has a third leg. For kinds 0 and 2 it stays zero-filled, and its block
            // is still compared with what the host decodes.
            if (kind == 3) b.legs[2] = SimLeg("EURINR", 1, 5, 801000000, 13);
            b.kind = kind;
            b.operation = operation;
            b.all_or_none = kind == 3 ? 1 : 0;
            b.client = 1;
            Set(b.account, "ACC1");
            Set(b.participant, "PART1");
            Set(b.remarks, "REMARKS");
            b.order_number = operation ? 2026000000077.0 : 0;
            ASSERT_EQ(helper.SendOrderRequest480(&b), 1);
            const std::vector<uint8_t> built = link->posted.back();
            // The first leg lies in the same fields as a single order, so Describe covers it. Only
            // the price difference and the two further legs have to be added.
            Fields ours = Describe(built);
            ours["price_difference"] = std::to_string(Be32(built, 316));
            for (int leg = 0; leg < 2; ++leg) {
                // The second leg takes bytes 320 to 399 and the third 400 to 479, so the request
                // must be at least 480 bytes long. The copy makes each block start at offset 0, as
                // the leg offsets expect.
                std::vector<uint8_t> block(built.begin() + 320 + 80 * leg, built.begin() + 400 + 80 * leg);
                const Fields legFields = DescribeBySpec(block, legSpecs);  // its code and length unused
                for (const Spec& spec : legSpecs)
                    ours["leg" + std::to_string(leg + 2) + "_" + spec.name] = legFields.at(spec.name);
                char b2[8];
                // The flags lie at offset 74 of their block, which is byte 394 of the request for
                // the second leg and 474 for the third. The text "0x" with four digits and its NUL
                // needs 7 of the 8 bytes.
                std::snprintf(b2, sizeof b2, "0x%04x", FlagsLe(built, 320 + 80 * leg + 74));
                ours["leg" + std::to_string(leg + 2) + "_flags"] = b2;
            }
            const Fields theirs = Decoded(Native16(built, 10), Be32(built, 220));
            ASSERT_FALSE(theirs.empty());
            for (const auto& [name, value] : ours) {
                auto it = theirs.find(name);
                ASSERT_NE(it, theirs.end()) << name;
                EXPECT_EQ(it->second, value) << name;
            }
        }
    }
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

// The host's own confirmations of a booked order (its 2073, then `emit CODE
// order=N` for 2074, 2042, 2072 and 2075) reach the message server's kind through the
// interactive connection and go through the formatter, as the message
// server hands them on; the helper's steps keep the order's records on a
// user database and write each code's line.
class HostSimConfirmTest : public HostSimOrderTest {
protected:
    // The base fixture comes first because the link, the window registrations and the formatter
    // made here all use its session.
    void SetUp() override {
        HostSimOrderTest::SetUp();
        root = testsupport::MakeTempFolder("otsimconfirm");
        ASSERT_FALSE(root.empty());
        ASSERT_EQ(db.InitializeTFS(root.c_str()), 0);
        std::string error;
        ASSERT_TRUE(localdb::WriteInitialUserDatabase(root, error)) << error;
        namespace fs = std::filesystem;
        // The user's folder is made by hand from the initial files: they are copied over, then the
        // database file is renamed after the user, so that folder and file both match the name
        // given to OpenDatabase.
        const fs::path user = fs::path(root) / "User4711";
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / "User4711.dbd");
        ASSERT_EQ(db.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
        // From here on the helper works through a link that has the database, which is how its
        // records can be read back. Requests and market watch posts are now noted in this link and
        // no longer in the base fixture's.
        storing = std::make_unique<TeeLink>(session, &db);
        helper.SetLink(storing.get());
        // Both windows only record what they get. The order window receives the replies to
        // inquiries and mass cancellations, the server window the confirmations and trades, and
        // each is read with a cursor of its own.
        session.g_WindowList.Register(kKindMsgServerTH, &server, GetCurrentThreadId());
        session.g_WindowList.Register(kKindOrderWindow, &orderWindow, GetCurrentThreadId());
        // The formatter keeps the helper it finds when it is made; the
        // settings it writes stay in the test's folder.
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registry.path);
        SetOTHostHelper(&helper);
        COnLineFilter* filters[2] = {nullptr, nullptr};
        formatter = std::make_unique<CFOMessage>(session, db, filters);
    }
    // The formatter goes first because it keeps the helper. The helper gets the base link back
    // because storing belongs to this class and is destroyed before the helper. The database is
    // closed only after the base has pumped the last messages, and the folder is removed once the
    // files are closed.
    void TearDown() override {
        formatter.reset();
        SetOTHostHelper(nullptr);
        platform::SetRegistryFolder(savedRegistry);
        session.g_WindowList.Unregister(kKindOrderWindow, &orderWindow);
        session.g_WindowList.Unregister(kKindMsgServerTH, &server);
        helper.SetLink(link.get());
        HostSimOrderTest::TearDown();
        db.CloseDatabase(1, nullptr);
        db.TerminateTFS();
        testsupport::RemoveFolder(root);
    }
    // The next host message of the code the message server's kind got.
    std::vector<uint8_t> Next(int16_t code) {
        // The search starts where the last one ended and passes over messages with other codes.
        // These are not looked at again, so a test must ask for codes in the order the host sends
        // them. The result is empty if none arrives in time.
        std::vector<uint8_t> found;
        PumpUntil([&] {
            const auto got = server.Of(WM_HOST_DATA);
            for (size_t i = seen; i < got.size(); ++i) {
                int16_t c;
                std::memcpy(&c, got[i].data.data() + 10, 2);
                // Trades and their outcomes are 296 bytes, order records 316.
                const size_t length = code == 2222 || (code >= 2282 && code <= 2288) ? 296 : 316;
                if (got[i].data.size() >= length && c == code) {
                    found = got[i].data;
                    // Moving past the match lets a test ask for the same code twice and get the
                    // second message, as the two trade modifications do.
                    seen = i + 1;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    // The formatter's record of a host message (a copy: the formatter may
    // turn fields of what it is given).
    MSG_AREA_RECORD Format(std::vector<uint8_t> bytes) {
        MSG_AREA_RECORD r{};
        int handled = 0;
        uint16_t flags = 0;
        ::HostMessage m{bytes.data(), bytes.size()};
        formatter->FormatHostMessage(&handled, m, msgarea::HeaderCode(m), &r, &flags);
        EXPECT_EQ(handled, 1) << msgarea::HeaderCode(m);
        return r;
    }
    // The record's lines, one after the other.
    std::string Apply(std::vector<uint8_t> bytes) {
        // Formatting also updates the order's stored records, so some tests call this for that
        // effect alone and ignore the text.
        const MSG_AREA_RECORD r = Format(std::move(bytes));
        return std::string(r.lines[0]) + r.lines[1] + r.lines[2];
    }
    // Returns every stored version of the order, older ones included, so the number of rows shows
    // whether a message added one. The list is empty if nothing is stored.
    std::vector<ldb_order_info> Rows(double number) {
        std::vector<ldb_order_info> rows;
        db.ReadOrderVersions(number, rows, 1);
        return rows;
    }
    // The pointer leads into the caller's rows, so the vector must live as long as the pointer is
    // used. It is null when no row is current, and the count lets a test insist on exactly one
    // before it follows the pointer.
    static const ldb_order_info* Current(const std::vector<ldb_order_info>& rows, int* count) {
        const ldb_order_info* current = nullptr;
        *count = 0;
        for (const auto& r : rows)
            if (r.row_kind == 1) {
                ++*count;
                current = &r;
            }
        return current;
    }

    std::string root;
    testsupport::TempFolder registry{"otsimreg"};
    // The registry folder is a process-wide setting, so the earlier value is kept here for
    // TearDown to restore.
    std::string savedRegistry;
    std::unique_ptr<CFOMessage> formatter;
    CRDMDB db;
    std::unique_ptr<TeeLink> storing;
    RecordingWnd server;
    size_t seen = 0;
    RecordingWnd orderWindow;  // stands in for the order entry window
    size_t seenAtOrderWindow = 0;
};

TEST_F(HostSimConfirmTest, TheHostsConfirmationsKeepTheOrdersRecords) {
    ORDER_INFO entry = LimitOrder();
    entry.token = 1001;  // a contract the host trades, at a price inside its day's band
    Set(entry.price, "82.5");
    ASSERT_EQ(helper.BuildOrderRequest(entry, nullptr, nullptr), 1);
    const std::vector<uint8_t> confirmed = Next(2073);
    ASSERT_FALSE(confirmed.empty());
    // The host assigns the order number, so it is taken from the confirmation and used in every
    // later command and lookup.
    const double number = BeDouble(confirmed, 98);
    ASSERT_NE(number, 0);
    EXPECT_NE(Apply(confirmed).find("CONFIRMED"), std::string::npos);
    int count = 0;
    auto rows = Rows(number);
    ASSERT_EQ(rows.size(), 1u);
    const ldb_order_info* current = Current(rows, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(current->status, 1);
    // The host's layout against the helper's reading of it.
    EXPECT_EQ(current->quantity, Be32(confirmed, 132));
    // The literal is checked as well as the message, so the quantity must match what was entered
    // and not merely what the host sent back.
    EXPECT_EQ(current->quantity, 10);
    EXPECT_EQ(current->buy_sell, 1);
    // A buy is stored with its price negated.
    EXPECT_EQ(current->signed_price, -Be32(confirmed, 140));
    EXPECT_EQ(current->user_id, 1234);
    EXPECT_EQ(current->branch_number, 7);  // the logged-on user's branch
    EXPECT_EQ(current->book_type, 1);  // as the host sent it: the formatter turns nothing in place

    char numberText[32];
    std::snprintf(numberText, sizeof numberText, "%.0f", number);
    // Each step adds one row and must leave exactly one current. The modification moves the status
    // from 1 to 2, the two rejections add their rows but leave it at 2, and the cancellation moves
    // it to 5.
    struct Step {
        int16_t code;
        const char* fields;  // a rejection echoes the order's stamps: the second one is told apart by its time
        const char* text;
        int16_t status;
        size_t rows;
    } steps[] = {
        {2074, "", "Order Modified by", 2, 2},
        {2042, "", "CFO request rejected", 2, 3},
        {2072, " modified_time=1999999", "request rejected", 2, 4},
        {2075, "", "ORDER", 5, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        ASSERT_EQ(sim.Command("emit " + std::to_string(s.code) + " order=" + numberText + s.fields).substr(0, 2),
                  "ok");
        const std::vector<uint8_t> bytes = Next(s.code);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(BeDouble(bytes, 98), number);
        EXPECT_NE(Apply(bytes).find(s.text), std::string::npos);
        rows = Rows(number);
        EXPECT_EQ(rows.size(), s.rows);
        current = Current(rows, &count);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(current->status, s.status);
        EXPECT_EQ(current->book_type, 1);
    }
    // The download after a reconnect sends the day again: nothing changes.
    const size_t before = Rows(number).size();
    // The same bytes are applied a second time. The row count must stay as it was, so a repeated
    // confirmation has to be recognised as already stored.
    Apply(confirmed);
    EXPECT_EQ(Rows(number).size(), before);
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

// The replies the host routes to the order entry window (the order inquiry's
// 1711, the quick cancellation's count 1731 and the mass cancellation's 2061)
// as that window hands them to the dispatcher: its texts, the filled order
// and the quick-cancellation mark.
TEST_F(HostSimConfirmTest, TheHostsRepliesReachTheDispatcherAtTheOrderWindow) {
    ORDER_INFO entry = LimitOrder();
    entry.token = 1001;
    Set(entry.price, "82.5");
    ASSERT_EQ(helper.BuildOrderRequest(entry, nullptr, nullptr), 1);
    // Waiting for the confirmation makes sure that the host has booked the order before the
    // inquiry asks for it.
    const std::vector<uint8_t> confirmed = Next(2073);
    ASSERT_FALSE(confirmed.empty());
    const double number = BeDouble(confirmed, 98);

    // The next reply the order window got, through ProcessReply.
    struct Outcome {
        // If no reply arrives, these starting values are returned and fail the checks on code and
        // result.
        int result = -1;
        int code = 0;
        std::string text;
    };
    // The order is passed by reference because ProcessReply fills it in from the reply. Each call
    // uses up one recorded reply, so the calls must follow the requests one for one.
    auto dispatch = [&](ORDER_INFO& order) {
        Outcome o;
        std::vector<uint8_t> reply;
        PumpUntil([&] {
            const auto got = orderWindow.Of(WM_HOST_DATA);
            if (got.size() <= seenAtOrderWindow) return false;
            reply = got[seenAtOrderWindow++].data;
            return true;
        });
        if (reply.empty()) return o;
        ::HostMessage m{reply.data(), reply.size()};
        o.result = helper.ProcessReply(m, &order, nullptr, &o.code, o.text);
        return o;
    };

    ASSERT_EQ(helper.SendRequest58(number, 1), 71);
    // Only the operation is set, so the number, symbol and quantity checked afterwards can only
    // have come from the reply.
    ORDER_INFO modify{};
    modify.operation = 3;
    Outcome o = dispatch(modify);
    EXPECT_EQ(o.code, 1721);  // the order inquiry's reply (1711 answers the spread inquiry)
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.text, "ORD MOD");
    EXPECT_EQ(modify.order_number, number);
    EXPECT_STREQ(modify.symbol, "USDINR");
    EXPECT_STREQ(modify.quantity, "10");

    ORDER_INFO quick{};
    quick.operation = 6;
    Set(quick.instrument_name, "FUTCUR");
    Set(quick.symbol, "USDINR");
    Set(quick.expiry_date, entry.expiry_date);
    quick.token = 1001;
    quick.book_type = 1;
    quick.side = 3;
    quick.open_close = '0';
    ASSERT_EQ(helper.SendRequest1730(quick), 1);
    EXPECT_EQ(g_QuickCancelPending.load(), 1);
    o = dispatch(quick);
    EXPECT_EQ(o.code, 1731);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.text, "1 orders available to cancel. Press Confirm to Cancel");
    EXPECT_EQ(g_QuickCancelPending.load(), 1);  // the confirmation sends the mass cancellation

    ASSERT_EQ(helper.SendMassCancel(quick), 1);
    o = dispatch(quick);
    EXPECT_EQ(o.code, 2061);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.text, "Cancel Orders Requested.");
    // The 2061 reply tells only that cancellation was requested. The 2075, which goes to the
    // message server's window, is what shows the order cancelled.
    EXPECT_FALSE(Next(2075).empty());  // the host cancelled the order

    // Nothing left: the next quick cancellation starts again with the inquiry.
    ASSERT_EQ(helper.SendRequest1730(quick), 1);
    o = dispatch(quick);
    EXPECT_EQ(o.code, 1731);
    // With no orders left the result is 0 and the pending mark is cleared, whereas a count of one
    // or more leaves it set for the confirmation.
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.text, "You have NO ORDERS TO CANCEL for this request.");
    EXPECT_EQ(g_QuickCancelPending.load(), 0);
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

// The host's trade of a booked order, then its outcomes and negotiated-trade
// messages as `emit` builds them from the fill and the order: the helper
// reads the host's layout into the records it keeps.
TEST_F(HostSimConfirmTest, TheHostsTradeOutcomesAndNegotiatedMessagesKeepTheRecords) {
    ORDER_INFO entry = LimitOrder();
    entry.token = 1001;
    Set(entry.price, "82.5");
    ASSERT_EQ(helper.BuildOrderRequest(entry, nullptr, nullptr), 1);
    const std::vector<uint8_t> confirmed = Next(2073);
    ASSERT_FALSE(confirmed.empty());
    // Stores the booked order, so that the trade and its outcomes below have a record to belong
    // to.
    Apply(confirmed);
    const double number = BeDouble(confirmed, 98);
    char numberText[32];
    std::snprintf(numberText, sizeof numberText, "%.0f", number);

    ASSERT_EQ(sim.Command(std::string("fill ") + numberText + " 4").substr(0, 2), "ok");
    std::vector<uint8_t> traded = Next(2222);
    ASSERT_FALSE(traded.empty());
    EXPECT_NE(Apply(traded).find("TRD : BOUGHT for Ord"), std::string::npos);
    // A trade message carries its fill number as an int32 at offset 96. The outcomes below are
    // requested by it, and the stored trade rows are found by it.
    const int32_t fill = Be32(traded, 96);
    // Counts only rows of this fill that match both status and row kind, so the order's own rows
    // in the same list do not disturb the result.
    auto withStatus = [&](int16_t status, int16_t flag) {
        int n = 0;
        for (const auto& row : Rows(number))
            n += row.status == status && row.row_kind == flag && row.fill_number == fill;
        return n;
    };
    ASSERT_EQ(withStatus(11, 2), 1);

    // Reads the helper's running total for the contract, which has to follow the stored trades: 4
    // after the fill, then as the steps below state.
    auto bought = [&] {
        TRDQTYDATA q{};
        helper.GetTradedQuantities(1001, &q);
        return q.bought;
    };
    ASSERT_EQ(bought(), 4);
    // The host keeps the trade's first quantity at 100 in every outcome: the
    // totals follow the stored trade, and each change reaches the market watches.
    struct Step {
        // The total goes 4, 4, 3, 2, 2, 0: rejections leave it alone, modifications set it to the
        // new quantity and the cancellation takes it to nothing. Rejections are stored with kind
        // 0, while the outcomes that take effect get kind 2.
        int16_t code;
        const char* fields;
        const char* text;
        int16_t status, flag;  // of the record the outcome adds
        double bought;         // the totals after it
    } steps[] = {
        {2286, "", "Trade CXL request rejected.  by the Exchange.", 16, 0, 4},
        {2287, " new_quantity=3 exchange_mark=C", "Modified  Trade Qty to 3  Trade Modified by Exchange", 12, 2, 3},
        {2287, " new_quantity=2", "Modified  Trade Qty to 2", 12, 2, 2},
        {2288, "", "Request for trade modification rejected  by the Exchange.", 15, 0, 2},
        {2282, " exchange_mark=C", "Trade Cancelled by Exchange", 13, 2, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.code << s.fields);
        const std::string command = "emit " + std::to_string(s.code) + " fill=" + std::to_string(fill) + s.fields;
        ASSERT_EQ(sim.Command(command).substr(0, 2), "ok");
        std::vector<uint8_t> bytes = Next(s.code);
        ASSERT_FALSE(bytes.empty());
        const MSG_AREA_RECORD out = Format(bytes);
        EXPECT_NE(std::string(out.lines[1]).find(s.text), std::string::npos) << out.lines[1];
        // Exactly one row must match, even after the second modification: the row of the first has
        // by then changed from kind 2 to 0, so the two are not counted together.
        EXPECT_EQ(withStatus(s.status, s.flag), 1);
        EXPECT_EQ(bought(), s.bought);
        ASSERT_FALSE(storing->watchPosts.empty());
        EXPECT_EQ(storing->watchPosts.back().token, 1001);
        // After a rejection the total is unchanged, so this holds whether or not the rejection led
        // to a new post.
        EXPECT_EQ(storing->watchPosts.back().bought, s.bought);
    }
    EXPECT_EQ(withStatus(12, 0), 2);  // the modified trades, retired by the next outcome
    EXPECT_EQ(withStatus(13, 2), 1);

    // The negotiated-trade messages of the order: rejected, then sent to the regular lot.
    for (int16_t code : {2076, 2008}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(sim.Command("emit " + std::to_string(code) + " order=" + numberText).substr(0, 2), "ok");
        std::vector<uint8_t> bytes = Next(code);
        ASSERT_FALSE(bytes.empty());
        const MSG_AREA_RECORD out = Format(bytes);
        EXPECT_NE(std::string(out.lines[0]).find(numberText), std::string::npos) << out.lines[0];
    }
    int count = 0;
    const std::vector<ldb_order_info> rows = Rows(number);  // outlives the pointer into it
    const ldb_order_info* current = Current(rows, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(current->status, 6);
    EXPECT_EQ(current->book_type, 1);
    // The value is the largest int32 negated. The sign follows the rule for buys seen in
    // signed_price, where a buy's price is stored as a negative number.
    EXPECT_EQ(current->sort_price, -2147483647);  // a rejected buy
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

}  // namespace
