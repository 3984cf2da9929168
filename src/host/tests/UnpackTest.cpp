/*
 * Builds broadcast datagrams and 7777 blocks in memory, hands them straight to the protocol's two
 * unpack methods, and checks what comes out at a recording window. The builders compose: a
 * datagram starts as a four-byte head, sub-messages are appended to it one at a time, and a block
 * compresses several messages together behind its own head. The protocol delivers through the
 * window it was constructed with, so the window's list is the evidence for each delivery check.
 * That list grows until it is cleared, which is why the loops over bad input empty it before each
 * case.
 */
#include <gtest/gtest.h>

#include <lzo/lzo1x.h>

#include "HostTestSupport.h"
#include "host/CNetworkProtocol.h"
#include "host/CNetworkWindow.h"
#include "host/HostWire.h"

using namespace hosttest;
using Bytes = std::vector<uint8_t>;

namespace {

// What a delivery looked like. The message pointer is not kept, so checks made after unpacking do
// not depend on the buffer still holding that message.
struct Delivered {
    int16_t code;
    int length;
    int key;
};

class CaptureWindow : public CNetworkWindow {
public:
    CaptureWindow() : CNetworkWindow(1, nullptr) {}
    void ProcessMessage(uint8_t* message, int length, int key) override {
        got.push_back({host::HeaderCode(message), length, key});
    }
    std::vector<Delivered> got;
};

// Supplies empty bodies for the connection side, so that the unpack methods run without a link.
class TestProtocol : public CNetworkProtocol {
public:
    using CNetworkProtocol::CNetworkProtocol;
    void Initialize() override {}
    intptr_t Open() override { return 0; }
    void Close() override {}
    LRESULT OnEvent(WPARAM, LPARAM) override { return 0; }
    void SetCallParameters(const char*, const char*, const char*, const char*) override {}
};

// The output is sized for LZO's worst case, since incompressible input grows: 3000 bytes get 3000
// + 187 + 64 + 3 = 3254. It is then cut to the n bytes written, because the callers take the
// vector's size as the stream length.
Bytes Compress(const Bytes& plain) {
    static std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    Bytes out(plain.size() + plain.size() / 16 + 64 + 3);
    lzo_uint n = 0;
    lzo_init();
    lzo1x_1_compress(plain.data(), plain.size(), out.data(), &n, work.data());
    out.resize(n);
    return out;
}

// Overwrites two bytes, high byte first. Both must already exist in b, as nothing is grown here.
void Put16(Bytes& b, size_t at, int v) { host::PutBe16(b.data() + at, static_cast<uint16_t>(v)); }

// One sub-message: compressed or as it stands, 8-byte prefix first.
void AddSub(Bytes& d, int16_t code, int length, bool compressed) {
    Bytes body(8, 0x11);
    Bytes m = HostMessage(code, length);
    body.insert(body.end(), m.begin(), m.end());
    if (compressed) {
        Bytes c = Compress(body);
        d.push_back(static_cast<uint8_t>(c.size() >> 8));
        d.push_back(static_cast<uint8_t>(c.size()));
        d.insert(d.end(), c.begin(), c.end());
    } else {
        // A zero length marks a body that is not compressed. The reader then has to find its end
        // from the message's own length field, at offset 38 of the header.
        d.push_back(0);
        d.push_back(0);
        d.insert(d.end(), body.begin(), body.end());
    }
}

// The sub-message count sits at offset 2 and is whatever the caller claims; AddSub does not update
// it.
Bytes Datagram(int count) {
    Bytes d = {1, 0, 0, 0};
    Put16(d, 2, count);
    return d;
}

class UnpackTest : public ::testing::Test {
protected:
    // Declared before the protocol, so it is built before its address is passed on and destroyed
    // after the protocol.
    CaptureWindow window;
    TestProtocol protocol{&window};
};

// Alternating the two forms proves that the reader advances correctly past each. The second
// sub-message, for instance, takes 2 + 8 + 60 = 70 bytes, and a wrong step would spoil those after
// it.
TEST_F(UnpackTest, MixedSubMessagesInOrderWithTheirKey) {
    Bytes d = Datagram(4);
    AddSub(d, 7208, 200, true);
    AddSub(d, 6511, 60, false);
    AddSub(d, 7200, 300, true);
    AddSub(d, 6521, 40, false);
    protocol.UnpackBroadcastBlock(d.data(), static_cast<int>(d.size()), 6);
    ASSERT_EQ(window.got.size(), 4u);
    const int16_t codes[] = {7208, 6511, 7200, 6521};
    const int lengths[] = {200, 60, 300, 40};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(window.got[i].code, codes[i]);
        EXPECT_EQ(window.got[i].length, lengths[i]);
        EXPECT_EQ(window.got[i].key, 6);
    }
    EXPECT_EQ(protocol.m_DataReceived, 1);
}

// A valid sub-message follows the head, so it is the count of zero, not a lack of data, that
// prevents delivery.
TEST_F(UnpackTest, CountZeroDeliversNothingAndLeavesTheFlag) {
    Bytes d = Datagram(0);
    AddSub(d, 7208, 100, true);
    protocol.UnpackBroadcastBlock(d.data(), static_cast<int>(d.size()), 1);
    EXPECT_TRUE(window.got.empty());
    EXPECT_EQ(protocol.m_DataReceived, 0);
}

struct BadCase {
    const char* what;
    int count;                      // declared
    std::function<void(Bytes&)> build;
    // Messages expected at the window, counting those ahead of the bad part.
    size_t delivered;
};

TEST_F(UnpackTest, LyingCountsAndGarbageStopSafely) {
    // A bad length ends the datagram, since the next sub-message can no longer be located: 0x03E8
    // claims 1000 bytes where one is left, and 0x0401 claims 1025, which are present but exceed
    // the limit. A stream with a believable length that fails to decompress costs only itself, so
    // the 6511 after it still arrives. In the 39-byte case, size - 60 + 38 is the length field of
    // the message just appended.
    const BadCase cases[] = {
        {"count above what it holds", 5, [](Bytes& d) { AddSub(d, 7208, 100, true); AddSub(d, 6511, 60, false); }, 2},
        {"compressed length past the end", 2,
         [](Bytes& d) { AddSub(d, 7208, 100, true); d.push_back(0x03); d.push_back(0xE8); d.push_back(0); }, 1},
        {"compressed length over 1024", 2,
         [](Bytes& d) { d.push_back(0x04); d.push_back(0x01); d.resize(d.size() + 1025, 0); AddSub(d, 1, 60, false); }, 0},
        {"stream that does not decompress is skipped", 2,
         [](Bytes& d) { d.push_back(0); d.push_back(5); for (int i = 0; i < 5; ++i) d.push_back(0xFF); AddSub(d, 6511, 60, false); }, 1},
        {"uncompressed message past the end", 1,
         [](Bytes& d) { AddSub(d, 6511, 60, false); d.resize(d.size() - 1); }, 0},
        {"uncompressed message under 40 bytes", 2,
         [](Bytes& d) { AddSub(d, 6511, 60, false); Put16(d, d.size() - 60 + 38, 39); AddSub(d, 6521, 40, false); }, 0},
        {"a length byte alone", 2, [](Bytes& d) { AddSub(d, 6511, 40, false); d.push_back(0); }, 1},
        {"expansion larger than the message area", 1,
         [](Bytes& d) { Bytes big(1500, 0); Bytes c = Compress(big); d.push_back(uint8_t(c.size() >> 8)); d.push_back(uint8_t(c.size())); d.insert(d.end(), c.begin(), c.end()); }, 0},
    };
    for (const BadCase& c : cases) {
        window.got.clear();
        Bytes d = Datagram(c.count);
        c.build(d);
        // The datagram is copied so that the sanitizers see every read past its end.
        std::vector<uint8_t> exact(d.begin(), d.end());
        protocol.UnpackBroadcastBlock(exact.data(), static_cast<int>(exact.size()), 1);
        EXPECT_EQ(window.got.size(), c.delivered) << c.what;
    }
}

// Lays out the 14-byte head: message count at 6, code 7777 at 10, total length including the head
// at 12. The messages are joined before compression, so only their own length fields separate them
// afterwards.
Bytes Block(const std::vector<Bytes>& messages, int countField, int totalAdjust = 0) {
    Bytes plain;
    for (const Bytes& m : messages) plain.insert(plain.end(), m.begin(), m.end());
    Bytes c = Compress(plain);
    Bytes b(14, 0);
    Put16(b, 6, countField);
    Put16(b, 10, 7777);
    Put16(b, 12, static_cast<int>(14 + c.size()) + totalAdjust);
    b.insert(b.end(), c.begin(), c.end());
    return b;
}

TEST_F(UnpackTest, CompressedBlockDeliversItsMessages) {
    Bytes b = Block({HostMessage(7305, 298), HostMessage(7306, 83), HostMessage(7320, 54)}, 3);
    EXPECT_EQ(protocol.UnpackCompressedBlock(b.data(), static_cast<int>(b.size()), -1), 0);
    ASSERT_EQ(window.got.size(), 3u);
    EXPECT_EQ(window.got[0].code, 7305);
    EXPECT_EQ(window.got[1].length, 83);
    EXPECT_EQ(window.got[2].key, -1);
}

TEST_F(UnpackTest, CompressedBlockRefusals) {
    const Bytes good = Block({HostMessage(7305, 298)}, 1);
    struct Case {
        const char* what;
        Bytes block;
        int length;
    };
    Bytes wrongCode = good;
    Put16(wrongCode, 10, 7778);
    // The two stream cases bracket the exact fit: one byte too few loses part of LZO's end marker,
    // one too many leaves input unread. Both must be refused before anything is delivered.
    Bytes shortStream = good;
    Put16(shortStream, 12, static_cast<int>(good.size()) - 1);  // the stream lacks its end
    Bytes longer = good;
    longer.push_back(0);
    Put16(longer, 12, static_cast<int>(longer.size()));  // a byte after the stream's end
    Bytes lyingTotal = good;
    Put16(lyingTotal, 12, static_cast<int>(good.size()) + 20);
    const Case cases[] = {
        {"under 40 bytes", good, 39},
        {"not 7777", wrongCode, static_cast<int>(good.size())},
        {"stream shorter than total - 14", shortStream, static_cast<int>(good.size())},
        {"stream longer than its end", longer, static_cast<int>(longer.size())},
        {"total past the bytes that arrived", lyingTotal, static_cast<int>(good.size())},
    };
    for (const Case& c : cases) {
        window.got.clear();
        EXPECT_EQ(protocol.UnpackCompressedBlock(c.block.data(), c.length, -1), -1) << c.what;
        EXPECT_TRUE(window.got.empty()) << c.what;
    }
}

TEST_F(UnpackTest, CompressedBlockStopsAtTheFirstBrokenMessage) {
    Bytes lying = HostMessage(7306, 83);
    // Only 83 + 54 = 137 bytes remain from this message on, so 900 cannot fit. The valid 7320
    // behind it is lost too, yet the call returns 0 because the block itself was sound. The count
    // of 9 is also too high for four messages.
    Put16(lying, 38, 900);  // claims more than was decompressed
    Bytes b = Block({HostMessage(7305, 298), HostMessage(7324, 79), lying, HostMessage(7320, 54)}, 9);
    EXPECT_EQ(protocol.UnpackCompressedBlock(b.data(), static_cast<int>(b.size()), -1), 0);
    ASSERT_EQ(window.got.size(), 2u);
    EXPECT_EQ(window.got[1].code, 7324);
}

// Two results are kept apart: the return value is -1 when the input is refused outright, while rc
// carries the outcome of a decompression that was attempted.
TEST_F(UnpackTest, LzoBlockBounds) {
    Bytes big(2049, 1);
    uint8_t out[2048];
    int n = sizeof(out);
    int rc = 0;
    EXPECT_EQ(LzoDecompressBlock(big.data(), 2049, out, &n, &rc), -1);
    Bytes expands = Compress(Bytes(3000, 7));  // expands past the 2048-byte area
    // n goes in as the room available in out, so it is set again before the next attempt.
    n = sizeof(out);
    EXPECT_EQ(LzoDecompressBlock(expands.data(), static_cast<int>(expands.size()), out, &n, &rc), 0);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(LzoDecompressBlock(nullptr, 0, out, &n, &rc), -1);
}

}  // namespace
