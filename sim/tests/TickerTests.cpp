// The ticker and asset broadcasts as a terminal reads them: 7202 records of
// the book's fills and of `emit`, and 7213 under an asset's instrument name,
// decoded here at their offsets by a multicast listener of the test's own.
#include <gtest/gtest.h>

#include <sstream>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/FeedListener.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/OrderClient.h"

using namespace hostsim;
using hostsim::test::FeedListener;

namespace {

const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";

struct Ticker : hostsim::test::FutureInquiryHost {
    Ticker() : FutureInquiryHost(kConfig) {}
    FeedListener listener;
    void Configure() override {
        host.config.broadcastGroup = listener.group;
        host.config.broadcastPort = listener.port;
    }
    // The next broadcast message of `code`.
    Bytes NextBroadcast(uint16_t code) {
        std::vector<Bytes> messages;
        size_t bytes = 0;
        for (int i = 0; i < 20 && listener.Next(messages, bytes); ++i)
            for (const Bytes& m : messages)
                if (MsgCode(m) == code) return m;
        ADD_FAILURE() << "no broadcast " << code;
        return {};
    }
    // A number of the `price TOKEN` answer ("oi=1234" -> 1234).
    int64_t QuoteField(int32_t t, const std::string& name) {
        std::istringstream in(Command("price " + std::to_string(t)));
        std::string w;
        while (in >> w)
            if (w.rfind(name + "=", 0) == 0) return std::stoll(w.substr(name.size() + 1));
        ADD_FAILURE() << "no " << name;
        return -1;
    }
    struct Record {
        int32_t token, price, volume, oi;
        int16_t marketType;
    };
    static std::vector<Record> Records(const Bytes& m) {
        std::vector<Record> r;
        const size_t n = GetU16(m, 40);
        EXPECT_EQ(m.size(), 42 + 26 * n);
        for (size_t i = 0; i < n && 42 + 26 * (i + 1) <= m.size(); ++i) {
            const size_t at = 42 + 26 * i;
            r.push_back({GetI32(m, at), GetI32(m, at + 6), GetI32(m, at + 10), GetI32(m, at + 14), GetI16(m, at + 4)});
        }
        return r;
    }
};

TEST_F(Ticker, ACrossingOfTwoOrdersBroadcastsItsFill) {
    ASSERT_EQ(Command("quote " + tok + " sell 40 83.2500").rfind("ok", 0), 0u);
    hostsim::test::Entry e;
    e.token = token;
    e.quantity = 100;
    e.price = 832500000;
    ASSERT_TRUE(client->Send(hostsim::test::OrderEntry(e)));
    const Bytes trade = Next(2222);
    const Bytes m = NextBroadcast(kTcOpenInterest);
    const auto r = Records(m);
    ASSERT_EQ(r.size(), 1u) << "one trade, one record, though both sides were booked orders";
    EXPECT_EQ(r[0].token, token);
    EXPECT_EQ(r[0].marketType, 1);
    EXPECT_EQ(r[0].price, GetI32(trade, 104));
    EXPECT_EQ(r[0].volume, GetI32(trade, 100));
    EXPECT_EQ(r[0].volume, 40);
    EXPECT_EQ(r[0].oi, QuoteField(token, "oi"));
}

TEST_F(Ticker, AFillOfATwoLegOrderCarriesARecordPerLeg) {
    int32_t second = 0;
    for (const Contract& k : host.master.contracts)
        if (k.token >= 1001 && k.token != token && k.optionType == "XX") second = k.token;
    ASSERT_NE(second, 0);
    ASSERT_EQ(Command("band " + std::to_string(second) + " 80.0000 90.0000").rfind("ok", 0), 0u);
    Bytes m = hostsim::test::Blank(480, 2102);
    PutI32(m, 54, token);
    PutI16(m, 116, 1);
    PutI16(m, 118, 1);
    PutI32(m, 128, 10);
    PutI32(m, 132, 10);
    PutI32(m, 140, 832500000);
    PutI32(m, 220, 1);
    PutI32(m, 320, second);  // leg 2: token, side, quantity, price
    PutI16(m, 320 + 40, 2);
    PutI32(m, 320 + 54, 10);
    PutI32(m, 320 + 62, 833000000);
    ASSERT_TRUE(client->Send(m));
    const Bytes reply = Next(2103);
    const double number = hostsim::test::OrderNo(reply);
    ASSERT_EQ(Command("fill " + std::to_string(int64_t(number)) + " 4"), "ok");
    const auto r = Records(NextBroadcast(kTcOpenInterest));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].token, token);
    EXPECT_EQ(r[0].price, 832500000);
    EXPECT_EQ(r[1].token, second);
    EXPECT_EQ(r[1].price, 833000000);
    for (const Record& x : r) EXPECT_EQ(x.volume, 4);
}

TEST_F(Ticker, EmitWritesTheFillGivenOrNone) {
    const std::string pair = tok + "," + std::to_string(token + 1);
    ASSERT_EQ(Command("price " + tok + " oi=4321"), "ok");
    ASSERT_EQ(Command("emit 7202 tokens=" + pair + " volume=7 price=83.1000"), "ok");
    auto r = Records(NextBroadcast(kTcOpenInterest));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].token, token);
    EXPECT_EQ(r[1].token, token + 1);
    for (const Record& x : r) {
        EXPECT_EQ(x.volume, 7);
        EXPECT_EQ(x.price, 831000000);
    }
    EXPECT_EQ(r[0].oi, 4321);
    ASSERT_EQ(Command("emit 7202 tokens=" + tok), "ok");
    r = Records(NextBroadcast(kTcOpenInterest));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].volume, 0);
    EXPECT_EQ(r[0].price, 0) << "no fill: the fill fields stay 0";
    EXPECT_EQ(Command("emit 7202 tokens=" + tok + " volume=-1").rfind("error", 0), 0u);
    EXPECT_EQ(Command("emit 7202 tokens=" + tok + " price=x").rfind("error", 0), 0u);
}

// 7213 carries the asset's instrument name at 66 and its prices in the units
// that name gives: a price read back is the field divided by them.
TEST_F(Ticker, AssetPricesTravelInTheirInstrumentsUnits) {
    ASSERT_FALSE(host.master.assets.empty());
    const Asset& a = host.master.assets.front();
    const std::string t = std::to_string(a.token);
    ASSERT_EQ(Command("price " + t + " 83.2525 bid=83.2500 ask=83.2550 close=83.0000"), "ok");
    EXPECT_EQ(Command("asset " + t), "ok asset=" + t + " instrument=" + a.name.substr(0, 6));
    struct Case { std::string instrument; int64_t units; } cases[] = {
        {"", 10000000}, {"UNDIRD", 10000000}, {"UNDIRT", 10000000}, {"INSTRA", 10},
        {"INSTRB", 100}, {"INSTRF", 1000000}, {"INSTRG", 10000000},
    };
    for (const Case& c : cases) {
        if (!c.instrument.empty()) {
            ASSERT_EQ(Command("asset " + t + " instrument=" + c.instrument), "ok");
        }
        ASSERT_EQ(Command("emit 7213 asset=" + t), "ok");
        const Bytes m = NextBroadcast(kTcAssetPrice);
        ASSERT_EQ(m.size(), 76u);
        const std::string name = c.instrument.empty() ? a.name.substr(0, 6) : c.instrument;
        EXPECT_EQ(std::string(m.begin() + 66, m.begin() + 72), (name + "      ").substr(0, 6));
        EXPECT_EQ(GetI32(m, 40), a.token);
        struct { size_t at; int64_t hostUnits; const char* what; } fields[] = {
            {44, 832500000, "bid"}, {48, 832550000, "ask"}, {52, 832525000, "spot"}, {72, 830000000, "close"}};
        for (const auto& f : fields)
            EXPECT_EQ(GetI32(m, f.at), f.hostUnits * c.units / 10000000) << name << " " << f.what;
    }
    EXPECT_EQ(Command("asset " + t + " instrument=TOOLONGX").rfind("error", 0), 0u);
    EXPECT_EQ(Command("asset 99999 instrument=UNDIRD").rfind("error", 0), 0u);
    EXPECT_EQ(Command("asset " + t), "ok asset=" + t + " instrument=INSTRG");
}

TEST(TickerConfig, AnAssetLineNamesItsInstrument) {
    HostConfig c;
    std::string err;
    ASSERT_TRUE(c.Parse("asset = 3, instrument=UNDIRT\n", ".", err)) << err;
    ASSERT_EQ(c.assetSettings.size(), 1u);
    EXPECT_EQ(c.assetSettings[0].token, 3);
    EXPECT_EQ(c.assetSettings[0].instrument, "UNDIRT");
    for (const char* bad : {"asset = 3\n", "asset = x, instrument=A\n", "asset = 3, instrument=SEVENCH\n",
                            "asset = 3, name=UNDIRT\n"})
        EXPECT_FALSE(HostConfig{}.Parse(bad, ".", err)) << bad;
}

}  // namespace
