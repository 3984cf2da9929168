// The simulator's encoders and decoders: cipher, key configuration, framing,
// compressed blocks, datagrams, message numbering and the control language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "sim/Codes.h"
#include "sim/Control.h"
#include "sim/Conversation.h"
#include "sim/Framing.h"
#include "sim/LdbUpdates.h"
#include "sim/LogonCipher.h"
#include "sim/MarketFeed.h"
#include "sim/MasterData.h"
#include "sim/MessageLog.h"
#include "sim/Messages.h"
#include "sim/Packing.h"
#include "test-support/TempFolder.h"

using namespace hostsim;

namespace {

// Puts the text at the front of a 256-byte array that starts out all zero, so the bytes after it
// are NUL. The copy does no bounds check: the text must not be longer than 256 bytes.
std::array<uint8_t, 256> KeyText(const std::string& s) {
    std::array<uint8_t, 256> k{};
    std::copy(s.begin(), s.end(), k.begin());
    return k;
}

// EXPECT is used because the ASSERT macros need a function that returns void. If the file can't be
// loaded, the test is marked failed with the loader's message, but the caller still gets a
// KeyConfig.
KeyConfig TestKeys() {
    KeyConfig k;
    std::string err;
    EXPECT_TRUE(k.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
    return k;
}

}  // namespace

TEST(Wire, ReadsAndWritesPastTheEndAreHarmless) {
    Bytes b(3, 0);
    // Four bytes from offset 1 would need five bytes of room. The write must be dropped whole:
    // bytes 1 and 2 would fit, yet they stay 0.
    PutU32(b, 1, 0xFFFFFFFF);
    EXPECT_EQ(b, Bytes(3, 0));
    EXPECT_EQ(GetU32(b, 1), 0u);
    // Adding 2 to SIZE_MAX wraps round to 1, so a bounds check that adds first would let this
    // offset through.
    EXPECT_EQ(GetU16(b, SIZE_MAX), 0u);
    // Offset 1 plus two bytes ends exactly at the size of 3, the last position where a 16-bit
    // value fits.
    PutU16(b, 1, 0x1234);
    EXPECT_EQ(GetU16(b, 1), 0x1234);
    EXPECT_EQ(b[1], 0x12);  // big-endian
}

// The body is filled up to a multiple of 16 and the number of added bytes comes back in pad. The
// receiver needs that number to cut them off again.
TEST(LogonCipher, PaddingAndLengths) {
    auto key = KeyText("0123456789abcdef0123456789abcdef");
    Bytes out;
    int pad = -1;
    // 240 is already 15 blocks of 16, so nothing is added. Starting pad at -1 proves that the call
    // sets it to 0.
    EXPECT_EQ(EncryptLogonBody(Bytes(240, 7), out, 2048, pad, key.data()), kCipherOk);
    EXPECT_EQ(out.size(), 240u);
    EXPECT_EQ(pad, 0);
    // 238 bytes need 2 more to reach 240, hence a pad of 2.
    Bytes src(238, 9);
    EXPECT_EQ(EncryptLogonBody(src, out, 2048, pad, key.data()), kCipherOk);
    EXPECT_EQ(out.size(), 240u);
    EXPECT_EQ(pad, 2);
    // Deciphering works in place and shortens the buffer by the padding, so it is done on a copy
    // and must end at 238 bytes again.
    Bytes back = out;
    EXPECT_EQ(DecryptLogonBody(back, 2, key.data()), kCipherOk);
    EXPECT_EQ(back, src);
    EXPECT_EQ(EncryptLogonBody(Bytes(), out, 2048, pad, key.data()), kCipherNoSource);
    // 17 bytes grow to 32 once padded, one more than the 31 allowed. The limit applies to the
    // padded length, not to the source length.
    EXPECT_EQ(EncryptLogonBody(Bytes(17, 1), out, 31, pad, key.data()), kCipherShortDest);
}

TEST(LogonCipher, DecipherRefusals) {
    auto key = KeyText("k");
    // 2048 and 16 are whole blocks within the limit and give 0. 2049, 2050 and 24 are no multiple
    // of 16 and give 2, while an empty body has its own code, 1.
    struct Case { size_t length; int rc; } cases[] = {{2048, 0}, {2049, 2}, {2050, 2}, {24, 2}, {0, 1}, {16, 0}};
    for (const Case& c : cases) {
        Bytes b(c.length, 1);
        EXPECT_EQ(DecryptLogonBody(b, 0, key.data()), c.rc) << c.length;
    }
}

TEST(LogonCipher, KeyTextShorterThan32IsZeroPadded) {
    // "abc" then NULs, and "abc" followed by other bytes after a NUL, give one key.
    auto a = KeyText("abc");
    auto b = KeyText("abc");
    // Index 3 is the NUL that ends "abc", so this byte lies behind the end of the text and must
    // not reach the key.
    b[4] = 'z';
    Bytes out1, out2;
    int pad = 0;
    EncryptLogonBody(Bytes(16, 5), out1, 16, pad, a.data());
    EncryptLogonBody(Bytes(16, 5), out2, 16, pad, b.data());
    EXPECT_EQ(out1, out2);
    // A change before the NUL must change the result. Without this step the equality above would
    // also hold for a cipher that ignored its key.
    auto c = KeyText("abd");
    EncryptLogonBody(Bytes(16, 5), out2, 16, pad, c.data());
    EXPECT_NE(out1, out2);
}

TEST(KeyConfig, TestFileGivesDifferentReplyKeysForDifferentHeaderBytes) {
    KeyConfig k = TestKeys();
    auto req = k.RequestKeyText();
    // The key is used as NUL-terminated text, so a zero among the first 255 bytes would cut it
    // short. The last byte, 255, is the terminator.
    for (int i = 0; i < 255; ++i) EXPECT_NE(req[i], 0) << i;
    EXPECT_EQ(req[255], 0);
    // The arrays stand for header bytes 22 to 29. h2 differs from h1 at index 6 (byte 28), which
    // is part of the key, and h3 at index 7 (byte 29), which is not.
    uint8_t h1[8] = {1, 2, 3, 4, 5, 6, 7, 8}, h2[8] = {1, 2, 3, 4, 5, 6, 9, 8}, h3[8] = {1, 2, 3, 4, 5, 6, 7, 0};
    auto r1 = k.ReplyKeyText(h1), r2 = k.ReplyKeyText(h2), r3 = k.ReplyKeyText(h3);
    EXPECT_NE(r1, r2);
    EXPECT_EQ(r1, r3) << "header byte 29 is not part of the key";
}

TEST(KeyConfig, MalformedFilesAreRefused) {
    // Each piece is written as two characters, so 510 characters make 255 request pieces and 496
    // make 248 reply pieces. The 7 missing from the reply key come from header bytes.
    std::string pieces255(510, '4'), pieces248(496, '4');
    std::string order255, reply255;
    // The request order names each position from 0 to 254 once.
    for (int i = 0; i < 255; ++i) order255 += std::to_string(i) + " ";
    // The reply order has 255 entries too: F0 to F247 pick the fixed pieces and H0 to H6 the
    // header bytes, 248 + 7.
    for (int i = 0; i < 248; ++i) reply255 += "F" + std::to_string(i) + " ";
    for (int i = 0; i < 7; ++i) reply255 += "H" + std::to_string(i) + " ";
    auto file = [&](const std::string& rp, const std::string& ro, const std::string& pp, const std::string& po) {
        return "request_pieces = " + rp + "\nrequest_order = " + ro + "\nreply_pieces = " + pp +
               "\nreply_order = " + po + "\n";
    };
    KeyConfig k;
    std::string err;
    // The unchanged file has to parse first. Otherwise the refusals below could come from a
    // mistake in the common text and not from the one change in each case.
    EXPECT_TRUE(k.Parse(file(pieces255, order255, pieces248, reply255), err)) << err;
    // Each case spoils one thing. "1 " in place of the leading "0 " makes 1 appear twice and
    // leaves 0 out. Cutting the last 3 characters removes "H6 ", so adding F0 or H7 keeps the
    // count at 255 and the number of entries can't be what gives the file away.
    struct Case { const char* what; std::string text; } cases[] = {
        {"short pieces", file(pieces255.substr(2), order255, pieces248, reply255)},
        {"zero piece", file("00" + pieces255.substr(2), order255, pieces248, reply255)},
        {"repeated order", file(pieces255, "1 " + order255.substr(2), pieces248, reply255)},
        {"missing header byte", file(pieces255, order255, pieces248, reply255.substr(0, reply255.size() - 3) + "F0")},
        {"header byte 7", file(pieces255, order255, pieces248, reply255.substr(0, reply255.size() - 3) + "H7")},
        {"unknown name", file(pieces255, order255, pieces248, reply255) + "extra = 1\n"},
    };
    for (const Case& c : cases) EXPECT_FALSE(k.Parse(c.text, err)) << c.what;
}

// One writer and one reader are used throughout because both keep a running sequence number; the
// later steps depend on the frames sent before them.
TEST(Framing, NumbersFromOneAndChecksEachFrame) {
    FrameWriter w;
    FrameReader r;
    Bytes m = NewMessage(1600, 218);
    Bytes f1 = w.Frame(m), f2 = w.Frame(m);
    // The frame's length field counts its own 22 bytes in front of the message as well: 218 + 22 =
    // 240. The sequence number follows at offset 2.
    EXPECT_EQ(GetU16(f1, 0), 218 + 22);
    EXPECT_EQ(GetU32(f1, 2), 1u);
    EXPECT_EQ(GetU32(f2, 2), 2u);
    std::vector<ReceivedFrame> out;
    std::string fault;
    // Byte by byte: a frame whose length arrives alone is completed later.
    Bytes both = f1;
    both.insert(both.end(), f2.begin(), f2.end());
    // 480 calls with one byte each. Feed must keep the partial frame between calls and return true
    // while it waits, even when half of the length field has arrived.
    for (uint8_t b : both) ASSERT_TRUE(r.Feed(&b, 1, out, fault));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].sequenceOk && out[0].digestOk && out[1].sequenceOk && out[1].digestOk);
    EXPECT_EQ(out[1].message, m);
    // A gap and a bad digest are reported.
    w.SkipSequence();
    // Frames 1 and 2 were sent and number 3 was skipped, so this one carries 4 while the reader
    // expects 3.
    Bytes f4 = w.Frame(m);
    // Byte 10 lies ahead of the message but behind the length (0-1) and the sequence number (2-5).
    // Changing it leaves both readable, so the digest check has to notice.
    f4[10] ^= 1;
    out.clear();
    // A gap or a bad digest doesn't end the stream: Feed still returns true and marks the frame.
    // The list was cleared first because Feed appends to it.
    ASSERT_TRUE(r.Feed(f4.data(), f4.size(), out, fault));
    EXPECT_FALSE(out[0].sequenceOk);
    EXPECT_FALSE(out[0].digestOk);
    // Lengths outside the frame's limits break the stream.
    uint8_t bad[2] = {0x04, 0x00};
    // 0x0400 is 1024, one above the largest frame of 1001 + 22 = 1023. The two length bytes are
    // enough for Feed to return false.
    EXPECT_FALSE(r.Feed(bad, 2, out, fault));
    // Framed messages run from 40 to 1001 bytes. Outside that range Frame returns an empty buffer,
    // which callers must check before sending.
    EXPECT_TRUE(w.Frame(Bytes(39, 0)).empty());
    EXPECT_TRUE(w.Frame(Bytes(1002, 0)).empty());
    EXPECT_FALSE(w.Frame(Bytes(1001, 0)).empty());
}

// The three messages hold 40 + 338 + 40 = 418 bytes before compression. The last check offers 3 x
// 1000 = 3000 bytes, over the limit of 2048, and must get an empty result.
TEST(Packing, CompressedBlockRoundTrip) {
    std::vector<Bytes> msgs = {NewMessage(7307, 40), NewMessage(7304, 338), NewMessage(7308, 40)};
    PutText(msgs[1], 100, 30, "contract text that compresses well well well");
    Bytes b = BuildCompressedBlock(msgs);
    ASSERT_FALSE(b.empty());
    // The block's own header gives the number of messages at 6, its code at 10 and the length of
    // the whole block at 12.
    EXPECT_EQ(GetU16(b, 6), 3);
    EXPECT_EQ(GetU16(b, 10), kTcCompressed);
    EXPECT_EQ(GetU16(b, 12), b.size());
    std::vector<Bytes> back;
    std::string err;
    ASSERT_TRUE(UnpackCompressedBlock(b, back, err)) << err;
    EXPECT_EQ(back, msgs);
    // Longer or shorter streams are refused as a whole.
    Bytes longer = b;
    longer.push_back(0);
    // The length field is corrected to match the extra byte. A plain comparison of length and size
    // then passes, and the refusal must come from reading the stream itself.
    PutU16(longer, 12, uint16_t(longer.size()));
    back.clear();
    EXPECT_FALSE(UnpackCompressedBlock(longer, back, err));
    // The same in the other direction: the stream loses its last 3 bytes while the length field
    // agrees with what is left.
    Bytes shorter(b.begin(), b.end() - 3);
    PutU16(shorter, 12, uint16_t(shorter.size()));
    EXPECT_FALSE(UnpackCompressedBlock(shorter, back, err));
    // Expanded above 2048 bytes: no block.
    EXPECT_TRUE(BuildCompressedBlock(std::vector<Bytes>(3, NewMessage(7304, 1000))).empty());
}

// Sub-messages are compressed one by one, as the flag beside each asks, and come back in the order
// given. The last check offers three plain messages of 410 bytes, 1230 together and so over 1024,
// and must get an empty result.
TEST(Packing, DatagramMixesCompressedAndPlainSubMessages) {
    Bytes a = NewMessage(7208, 42 + 214), b = NewMessage(7213, 76), c = NewMessage(6511, 90);
    Bytes d = BuildDatagram(3, {{a, true}, {b, false}, {c, true}});
    ASSERT_FALSE(d.empty());
    // The 3 here is the first argument of BuildDatagram. The 3 at offset 2 is the number of
    // sub-messages; the two are equal by chance.
    EXPECT_EQ(d[0], 3);
    EXPECT_EQ(GetU16(d, 2), 3);
    EXPECT_EQ(GetU16(d, 4 + 0) != 0, true);
    std::vector<Bytes> out;
    std::string err;
    ASSERT_TRUE(SplitDatagram(d, out, err)) << err;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(out[1], b);
    EXPECT_EQ(out[2], c);
    // A count larger than its bytes is caught.
    PutU16(d, 2, 4);
    out.clear();
    EXPECT_FALSE(SplitDatagram(d, out, err));
    // Above 1024 bytes: no datagram.
    EXPECT_TRUE(BuildDatagram(1, {{NewMessage(7200, 410), false}, {NewMessage(7200, 410), false},
                                  {NewMessage(7200, 410), false}}).empty());
}

TEST(MessageLog, NumbersRiseAndHeaderBytesHoldNoNul) {
    // The result is the smallest number not below the input whose upper seven bytes are all
    // nonzero; the lowest byte may be 0. In ...FF0000 the second lowest byte is raised to 01,
    // giving ...FF0100. For 5 the upper bytes become 01, and the low byte falls back to 00 because
    // the number is already larger.
    struct Case { uint64_t in, out; } cases[] = {
        {0x0101010101010100ull, 0x0101010101010100ull},
        {0x01010101010101FFull, 0x01010101010101FFull},
        {0x0101010101010200ull, 0x0101010101010200ull},
        {0x0101010101FF0000ull, 0x0101010101FF0100ull},
        {0x0101010102000000ull, 0x0101010102010100ull},
        {0x0000000000000005ull, 0x0101010101010100ull},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageLog::NoNulAbove(c.in), c.out) << std::hex << c.in;
    MessageLog log(3);
    uint64_t prev = 0;
    // 2000 rising numbers carry out of the lowest byte at least seven times. That is where a zero
    // could slip into the byte above it.
    for (int i = 0; i < 2000; ++i) {
        uint64_t v = log.Next(2, i % 7 == 0);
        EXPECT_GT(v, prev);
        // Counts from the highest byte: b = 0 shifts by 56 and b = 6 by 8. The lowest byte is left
        // out because it may be 0.
        for (int b = 0; b < 7; ++b) EXPECT_NE((v >> (8 * (7 - b))) & 0xFF, 0u);
        prev = v;
    }
    // Stream 1 gave out no number here, so it still stands at the lowest valid value whatever
    // stream 2 has used.
    EXPECT_EQ(log.Last(1), 0x0101010101010100ull) << "streams are numbered apart";
}

TEST(AddressChecksum, IsTheReflectedCrcWithoutInversion) {
    // With the usual start value and a final inversion it is the common CRC-32.
    EXPECT_EQ(~Conversation::AddressChecksum("123456789", 0xFFFFFFFFu), 0xCBF43926u);
    // The second argument is the start value of the CRC. For one text, different start values give
    // different results, so a checksum made with another time can't match.
    EXPECT_NE(Conversation::AddressChecksum("10.0.0.5", 1000), Conversation::AddressChecksum("10.0.0.5", 1001));
}

TEST(Control, PricesAndCommands) {
    // A price is held as a whole number of ten-millionths: 83.2525 becomes 832525000. Eight
    // decimals can't be held, and zero and negative prices are refused. 215 would be 2150000000,
    // above the 2147483647 that fits in 32 bits.
    struct PriceCase { const char* text; bool ok; int32_t units; } prices[] = {
        {"83.2525", true, 832525000}, {"1", true, 10000000}, {"0.0000001", true, 1},
        {"0", false, 0}, {"1.00000001", false, 0}, {"-1", false, 0}, {"abc", false, 0}, {"215", false, 0},
    };
    for (const PriceCase& p : prices) {
        int32_t v = 0;
        EXPECT_EQ(ParsePrice(p.text, v), p.ok) << p.text;
        if (p.ok) {
            EXPECT_EQ(v, p.units) << p.text;
        }
    }
    Command c;
    // The verb and the first argument are split off and the remainder is kept as one text. Spaces
    // around it are trimmed, but the double space inside belongs to the message and must survive.
    ASSERT_TRUE(ParseCommand("message 2   Trading  halted today ", c, 1000));
    EXPECT_EQ(c.verb, "message");
    ASSERT_EQ(c.args.size(), 1u);
    EXPECT_EQ(c.rest, "Trading  halted today");
    // Here the remainder is a command of its own, kept as text so that it can be parsed when its
    // time comes.
    ASSERT_TRUE(ParseCommand("after 50 fault drop", c, 1000));
    EXPECT_EQ(c.args[0], "50");
    EXPECT_EQ(c.rest, "fault drop");
    // Comment lines and blank lines give false, just as a line that can't be used does.
    EXPECT_FALSE(ParseCommand("   # note", c, 1000));
    EXPECT_FALSE(ParseCommand("", c, 1000));
}

TEST(MasterData, FilesWrittenAreReadBack) {
    MasterData md;
    md.Generate(1482000000);
    const testsupport::TempFolder tmplFolder("hostsim-master");
    ASSERT_FALSE(tmplFolder.path.empty());
    // Points into the folder object's string, so it is valid for as long as tmplFolder lives.
    const char* tmpl = tmplFolder.path.c_str();
    std::string err;
    ASSERT_TRUE(md.WriteFolder(tmpl, err)) << err;
    MasterData back;
    ASSERT_TRUE(back.LoadFolder(tmpl, 1482000000, err)) << err;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(back.contracts.size(), md.contracts.size());
    for (size_t i = 0; i < md.contracts.size(); ++i) {
        const Contract &a = md.contracts[i], &b = back.contracts[i];
        EXPECT_EQ(a.token, b.token);
        EXPECT_EQ(a.symbol, b.symbol);
        EXPECT_EQ(a.instrument, b.instrument);
        EXPECT_EQ(a.expiry, b.expiry);
        EXPECT_EQ(a.strike, b.strike);
        EXPECT_EQ(a.optionType, b.optionType);
        EXPECT_EQ(a.updateTime, b.updateTime);
    }
    ASSERT_EQ(back.spreads.size(), md.spreads.size());
    EXPECT_EQ(back.spreads[0].token1, md.spreads[0].token1);
    EXPECT_EQ(back.spreads[0].token2, md.spreads[0].token2);
    ASSERT_EQ(back.participants.size(), md.participants.size());
    EXPECT_EQ(back.participants[1].name, md.participants[1].name);
    EXPECT_EQ(back.assets.size(), md.assets.size());
    EXPECT_FALSE(back.instruments.empty());
    EXPECT_FALSE(back.indexMaps.empty());
    // A file made for another edition is refused.
    {
        // The inner block closes the file, so its text is on disk before LoadFolder reads it. The
        // other two files are still good: one bad file is enough to refuse the folder.
        std::ofstream bad(std::string(tmpl) + "/cd_participant.txt", std::ios::trunc);
        bad << "OTHER1\nP|Name|A|N|0\n";
    }
    EXPECT_FALSE(back.LoadFolder(tmpl, 1482000000, err));
    // A master file that could not be written whole is a failure.
    if (access("/dev/full", W_OK) == 0) {
        std::string full = std::string(tmpl) + "/cd_contract.txt";
        // symlink fails if the name exists, so the real file has to go first.
        std::remove(full.c_str());
        ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
        err.clear();
        EXPECT_FALSE(md.WriteFolder(tmpl, err));
        EXPECT_NE(err.find("cd_contract.txt"), std::string::npos) << err;
    }
    // Removing the link deletes its name and leaves the device alone. rmdir works on an empty
    // folder, so the files must go before it.
    for (const char* f : {"cd_contract.txt", "cd_spd_contract.txt", "cd_participant.txt"})
        std::remove((std::string(tmpl) + "/" + f).c_str());
    rmdir(tmpl);
}

TEST(ExchangeTime, IsTheSameOnEveryMachineZone) {
    // 1 January 1980 00:00 at UTC+05:30 is exchange time 0.
    EXPECT_EQ(ExchangeTimeFromUnix(315513000), 0u);
    EXPECT_EQ(ExchangeTimeFromUnix(315513000 + 86400 + 7), 86407u);
    const char* old = getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv. Later the pointer
    // is only tested for null, to know whether TZ was set at all.
    std::string saved = old ? old : "";
    std::vector<Bytes> seen;
    // The zones lie at, behind and ahead of UTC. tzset makes the C library take up the new value
    // before the holiday is parsed.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Kolkata"}) {
        setenv("TZ", zone, 1);
        tzset();
        HostConfig c;
        std::string err;
        ASSERT_TRUE(c.Parse("holiday = 2026-12-25\n", ".", err)) << err;
        UserEntry u;
        u.id = 1001;
        Bytes b = BuildUserReply(2301, u, ExchangeTimeFromUnix(1797000000), "Member", 0);
        // Puts the parsed holiday into the message, so that the comparison at the end covers it
        // together with the reply's own time.
        PutU32(b, 60, c.holidays[0]);
        seen.push_back(b);
        // A holiday is the exchange time of the date's midnight there.
        EXPECT_EQ(c.holidays[0] % 86400, 0u) << zone;
        // From 1980 to 2025 there are 46 years with 12 leap days, and 25 December is 358 days
        // after 1 January.
        EXPECT_EQ(c.holidays[0] / 86400, uint32_t(46 * 365 + 12 + 358)) << zone;
    }
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
}

TEST(MarketFeed, BroadcastLayoutsAsTheWindowsReadThem) {
    MasterData md;
    md.Generate(1482000000);
    MarketFeed feed(md, 1, 1, 3);
    const Contract* f = nullptr;
    for (const Contract& k : md.contracts)
        if (k.expiry && k.optionType == "XX") {
            f = &k;
            break;
        }
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(feed.SetPrice(f->token, f->basePrice - 100000));  // below the close
    // A reference to the feed's own quote, taken after SetPrice; the messages below are compared
    // with it.
    const Quote& q = *feed.QuoteOf(f->token);
    // GetU64 turns the big-endian bytes into a host integer, whose bits are then copied into a
    // double. No number is converted, so the exact value is compared.
    auto f64 = [](const Bytes& m, size_t at) {
        uint64_t u = GetU64(m, at);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    };

    // 7208: records of 214 bytes from 42.
    Bytes p = feed.BuildMarketPicture({f->token}, 1482000000);
    ASSERT_EQ(p.size(), 42u + 214u);
    // Start of the first record; the offsets added to r below count from here.
    size_t r = 42;
    EXPECT_EQ(GetI32(p, r), f->token);
    EXPECT_EQ(GetI32(p, r + 12), q.last);
    EXPECT_EQ(p[r + 16], '-') << "net change indicator character";
    EXPECT_EQ(GetI32(p, r + 18), q.close) << "reference price";
    EXPECT_GT(GetI32(p, r + 30), 0) << "average price";
    // Without resting orders each side shows the quote as its one level.
    EXPECT_EQ(GetI32(p, r + 56), q.bidQty);
    EXPECT_EQ(GetI32(p, r + 56 + 4), q.bid);
    EXPECT_EQ(GetI16(p, r + 56 + 8), 1);
    // A level takes 12 bytes: quantity, price at 4, number of orders at 8. Five buy levels come
    // first, so the best sell price is at 56 + 60 + 4 = 120 within the record.
    EXPECT_EQ(GetI32(p, r + 56 + 12 * 5 + 4), q.ask);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(GetI32(p, r + 56 + 12 * k + 4), 0) << "level " << k;
    EXPECT_EQ(GetI16(p, r + 176), 1);
    // The total quantities are doubles. With one level on a side, the total equals the quantity of
    // that level.
    EXPECT_EQ(f64(p, r + 180), double(q.bidQty));
    EXPECT_EQ(f64(p, r + 188), double(q.askQty));
    EXPECT_EQ(GetI32(p, r + 198), q.close);
    EXPECT_EQ(GetI32(p, r + 206), q.high);
    EXPECT_EQ(GetI32(p, r + 210), q.low);

    // 7200: order entries of 18 bytes from 96, levels of 10 bytes from 276.
    Bytes b = feed.BuildMarketByOrder(f->token, 1482000000);
    ASSERT_EQ(b.size(), 410u);
    EXPECT_EQ(b[56], '-');
    EXPECT_EQ(GetI32(b, 58), q.close);
    EXPECT_EQ(GetI32(b, 96), 0) << "trader id: the quote is no member's order";
    EXPECT_EQ(GetI32(b, 96 + 4), q.bidQty);
    EXPECT_EQ(GetI32(b, 96 + 8), q.bid) << "price of the best buy order";
    // Five buy entries of 18 bytes take 90 bytes, so the sell entries start at 186. All ten end at
    // 276, where the levels begin; the sell levels follow 50 bytes later, at 326.
    EXPECT_EQ(GetI32(b, 96 + 18 * 5 + 8), q.ask) << "price of the best sell order";
    EXPECT_EQ(GetI32(b, 276 + 4), q.bid);
    EXPECT_EQ(GetI16(b, 276 + 8), 1);
    EXPECT_EQ(GetI32(b, 326 + 4), q.ask);
    EXPECT_GT(f64(b, 376), 0);
    EXPECT_EQ(GetI32(b, 394), q.close);
    EXPECT_EQ(GetI32(b, 402), q.high);
    EXPECT_EQ(GetI32(b, 406), q.low);

    // 7214: 262 bytes; levels of 20 bytes: orders, price, yield, quantity (64-bit).
    Bytes o = feed.BuildOtcMarketByPrice(md.assets[0], 1482000000);
    ASSERT_EQ(o.size(), 262u);
    EXPECT_EQ(GetI32(o, 40), md.assets[0].token);
    EXPECT_EQ(GetI32(o, 54), 1);
    EXPECT_EQ(GetI32(o, 58), feed.QuoteOf(md.assets[0].token)->bid);
    EXPECT_EQ(GetI32(o, 62), 650);
    EXPECT_EQ(GetU64(o, 66), 1000000u);
    // The buy levels start at 54 and five of 20 bytes take 100, so the first sell level is at 154.
    EXPECT_EQ(GetI32(o, 154 + 4), feed.QuoteOf(md.assets[0].token)->ask);
}

TEST(MasterData, InstrumentNumbersFollowTheExchangesRanges) {
    MasterData md;
    md.Generate(1482000000);
    // An unknown name gives 0, which lies below each range checked here, so a contract without an
    // instrument entry fails.
    auto number = [&](const std::string& name) {
        for (const Instrument& i : md.instruments)
            if (i.name == name) return int(i.id);
        return 0;
    };
    std::set<std::string> kinds;
    for (const Contract& c : md.contracts) {
        int n = number(c.instrument);
        SCOPED_TRACE(c.instrument + " " + std::to_string(c.token));
        // The order of the tests matters: an option has an expiry as well, so it must be picked
        // out by its type before the expiry is looked at.
        if (c.optionType == "CE" || c.optionType == "PE") {
            EXPECT_GT(n, 1000) << "options";
            EXPECT_GT(c.strike, 0);
            kinds.insert("option");
        } else if (c.expiry) {
            EXPECT_GE(n, 201);
            EXPECT_LE(n, 1000) << "futures";
            EXPECT_EQ(c.strike, -1);
            kinds.insert("future");
        } else {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 100) << "traded by series, without expiry";
            kinds.insert("series");
        }
        // The contract update carries the expiry again at 130 (record offset
        // 76, which the carrying cost reads) and the multiplier at 230.
        Bytes u = BuildContractUpdate(c, 1482000000);
        EXPECT_EQ(GetU32(u, 130), c.expiry);
        EXPECT_EQ(GetI32(u, 230), kMultiplier);
    }
    // Shows that the loop met each kind. Without it, generated data lacking options, for instance,
    // would pass unchecked.
    EXPECT_EQ(kinds, (std::set<std::string>{"option", "future", "series"}));
    EXPECT_GE(number("FUTIRC"), 201);
    EXPECT_LE(number("FUTIRC"), 1000);
    // The master file carries the same date (column 28), the multiplier
    // (51) and the price decimals (9).
    const testsupport::TempFolder tmplFolder("hostsim-master");
    ASSERT_FALSE(tmplFolder.path.empty());
    const char* tmpl = tmplFolder.path.c_str();
    std::string err;
    ASSERT_TRUE(md.WriteFolder(tmpl, err)) << err;
    std::ifstream in(std::string(tmpl) + "/cd_contract.txt");
    std::string line;
    // The first line is the file's heading and holds no contract.
    std::getline(in, line);
    size_t checked = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> col;
        std::stringstream ss(line);
        // Empty columns in the middle are kept as empty strings, which keeps the later column
        // numbers right. An empty column after the last bar is not delivered.
        for (std::string f; std::getline(ss, f, '|');) col.push_back(f);
        ASSERT_GT(col.size(), 51u);
        if (col[2] == kSeriesInstrument) {
            // Found by series alone: no second series, expiry -1.
            EXPECT_EQ(col[5], "");
            EXPECT_EQ(col[6], "-1");
        } else {
            EXPECT_EQ(col[28], col[6]);
        }
        EXPECT_EQ(col[51], std::to_string(kMultiplier));
        EXPECT_EQ(col[9], "4");
        ++checked;
    }
    // One line per contract. This also catches an empty file, for which the loop would check
    // nothing.
    EXPECT_EQ(checked, md.contracts.size());
    for (const char* f : {"cd_contract.txt", "cd_spd_contract.txt", "cd_participant.txt"})
        std::remove((std::string(tmpl) + "/" + f).c_str());
    rmdir(tmpl);
}
