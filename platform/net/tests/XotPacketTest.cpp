// Packet-layer encoding, decoding and the 4-byte framing over TCP.
#include <gtest/gtest.h>

#include "platform/net/XotPacket.h"

using namespace platform::x25;

namespace {

Packet RoundTrip(const Packet& p) {
    std::vector<uint8_t> bytes = EncodePacket(p);
    EXPECT_FALSE(bytes.empty());
    Packet out;
    EXPECT_TRUE(DecodePacket(bytes.data(), bytes.size(), out));
    return out;
}

}  // namespace

TEST(XotPacket, CallRequestLayout) {
    Packet p;
    p.kind = PacketKind::CallRequest;
    p.lci = 0x123;
    p.called = "12345";
    p.calling = "678";
    p.facilities = FlowFacilities({1024, 7});
    p.data = {'A', 'B'};
    std::vector<uint8_t> b = EncodePacket(p);
    const std::vector<uint8_t> want = {0x11, 0x23, 0x0B, 0x35, 0x12, 0x34, 0x56, 0x78,
                                       0x06, 0x42, 0x0A, 0x0A, 0x43, 0x07, 0x07, 'A',  'B'};
    EXPECT_EQ(b, want);
    Packet back = RoundTrip(p);
    EXPECT_EQ(back.kind, PacketKind::CallRequest);
    EXPECT_EQ(back.lci, 0x123);
    EXPECT_EQ(back.called, "12345");
    EXPECT_EQ(back.calling, "678");
    EXPECT_EQ(back.facilities, p.facilities);
    EXPECT_EQ(back.data, p.data);
}

TEST(XotPacket, DataAndFlowControlSequenceNumbers) {
    struct Case {
        PacketKind kind;
        uint8_t ps, pr;
        bool m;
        uint8_t typeByte;
    };
    const Case cases[] = {
        {PacketKind::Data, 0, 0, false, 0x00}, {PacketKind::Data, 3, 5, true, 0xB6},
        {PacketKind::Data, 7, 7, false, 0xEE}, {PacketKind::RR, 0, 4, false, 0x81},
        {PacketKind::RNR, 0, 2, false, 0x45},  {PacketKind::REJ, 0, 7, false, 0xE9},
    };
    for (const Case& c : cases) {
        Packet p;
        p.kind = c.kind;
        p.ps = c.ps;
        p.pr = c.pr;
        p.m = c.m;
        if (c.kind == PacketKind::Data) p.data = {1, 2, 3};
        std::vector<uint8_t> b = EncodePacket(p);
        ASSERT_GE(b.size(), 3u);
        EXPECT_EQ(b[2], c.typeByte) << static_cast<int>(c.typeByte);
        Packet back = RoundTrip(p);
        EXPECT_EQ(back.kind, c.kind);
        EXPECT_EQ(back.pr, c.pr);
        if (c.kind == PacketKind::Data) {
            EXPECT_EQ(back.ps, c.ps);
            EXPECT_EQ(back.m, c.m);
            EXPECT_EQ(back.data, p.data);
        }
    }
}

TEST(XotPacket, ClearCarriesCauseAndDiagnostic) {
    Packet p;
    p.kind = PacketKind::ClearRequest;
    p.cause = 100;
    p.diagnostic = 100;
    Packet back = RoundTrip(p);
    EXPECT_EQ(back.kind, PacketKind::ClearRequest);
    EXPECT_EQ(back.cause, 100);
    EXPECT_EQ(back.diagnostic, 100);
    // A clear without its diagnostic byte is still a clear.
    const uint8_t shortClear[] = {0x10, 0x01, 0x13, 0x09};
    ASSERT_TRUE(DecodePacket(shortClear, sizeof(shortClear), back));
    EXPECT_EQ(back.cause, 9);
    EXPECT_EQ(back.diagnostic, 0);
}

TEST(XotPacket, RefusesMalformedInput) {
    const std::vector<std::vector<uint8_t>> bad = {
        {0x10, 0x01},                    // too short
        {0x20, 0x01, 0x00},              // modulo 128 format
        {0x10, 0x01, 0x13},              // clear without cause
        {0x10, 0x01, 0x0B, 0x55, 0x12},  // addresses run past the end
        {0x10, 0x01, 0x0B, 0x01, 0xA0, 0x00},  // a digit above 9
        {0x10, 0x01, 0x03},              // unknown type
        {0x10, 0x01, 0x01, 0x00},        // RR with trailing bytes
    };
    for (const auto& b : bad) {
        Packet p;
        EXPECT_FALSE(DecodePacket(b.data(), b.size(), p)) << b.size();
    }
    Packet call;
    call.kind = PacketKind::CallRequest;
    call.called = "12A4";
    EXPECT_TRUE(EncodePacket(call).empty());
    call.called = "1234567890123456";  // 16 digits
    EXPECT_TRUE(EncodePacket(call).empty());
}

TEST(XotFraming, SplitsPacketsAcrossArbitrarySegments) {
    std::vector<uint8_t> stream;
    AppendFrame(stream, {0x10, 0x01, 0x00, 'h', 'i'});
    AppendFrame(stream, {0x10, 0x01, 0x81});
    ASSERT_EQ(stream.size(), 4u + 5 + 4 + 3);
    EXPECT_EQ(stream[0], 0);
    EXPECT_EQ(stream[1], 0);
    EXPECT_EQ(stream[2], 0);
    EXPECT_EQ(stream[3], 5);
    FrameReader r;
    std::vector<uint8_t> packet;
    std::vector<std::vector<uint8_t>> got;
    for (uint8_t byte : stream) {  // one byte at a time
        r.Feed(&byte, 1);
        while (r.Next(packet) == FrameReader::kPacket) got.push_back(packet);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size(), 5u);
    EXPECT_EQ(got[1].size(), 3u);
    EXPECT_EQ(r.Buffered(), 0u);
}

TEST(XotFraming, RefusesBadHeaders) {
    const std::vector<std::vector<uint8_t>> bad = {
        {0x00, 0x01, 0x00, 0x03},  // version 1
        {0x00, 0x00, 0x00, 0x02},  // shorter than any packet
        {0x00, 0x00, 0x20, 0x00},  // 8192 bytes
    };
    for (const auto& b : bad) {
        FrameReader r;
        r.Feed(b.data(), b.size());
        std::vector<uint8_t> packet;
        EXPECT_EQ(r.Next(packet), FrameReader::kBadFrame);
    }
}

TEST(XotFacilities, NegotiationReadsSizesAndSkipsOthers) {
    FlowParams f;
    ASSERT_TRUE(ParseFlowFacilities({0x01, 0x00, 0x42, 0x0A, 0x08, 0xC1, 0x02, 0xAA, 0xBB, 0x43, 0x05, 0x03}, f));
    EXPECT_EQ(f.packetSize, 256);
    EXPECT_EQ(f.window, 3);
    FlowParams d;
    ASSERT_TRUE(ParseFlowFacilities({}, d));
    EXPECT_EQ(d.packetSize, 128);
    EXPECT_EQ(d.window, 2);
    EXPECT_FALSE(ParseFlowFacilities({0x42, 0x0A}, d));        // parameter cut short
    EXPECT_FALSE(ParseFlowFacilities({0x43, 0x00, 0x00}, d));  // window 0
}
