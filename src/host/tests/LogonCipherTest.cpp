/*
 * Checks the encryption of the logon body, the key texts it depends on, and a full logon against
 * the simulator. The cipher tests call the functions directly with fixed key texts, and the key
 * file tests go through the settings that the fixture installs. The last test joins the parts: it
 * enciphers a request with the request key, sends it through a CInteractive window and deciphers
 * the answer with a key text made from the reply's own header.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CInteractive.h"
#include "host/HostWire.h"
#include "host/LogonCipher.h"
#include "platform/window/MessageBox.h"
#include "test-support/TempFolder.h"

using namespace hosttest;

namespace {

// The simulator is configured with this same file, so both ends of the logon derive their keys
// from one source.
const std::string kKeys = std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf";

class CipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.profile["LogonKeyFile"] = kKeys;
        // The settings are installed by pointer, so a test can change a value later and have it
        // take effect. TearDown takes them out again before the member is destroyed.
        SetHostSettings(&settings);
        // The message box service outlives a single test, so texts left by an earlier one are
        // dropped.
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override { SetHostSettings(nullptr); }
    FakeSettings settings;
};

TEST_F(CipherTest, PaddingToWholeBlocks) {
    // The padding fills the last block of 16 bytes: 238 bytes grow to 240 with 2 added, 1 byte
    // grows to 16 with 15 added, and whole blocks get none.
    const char* key = "a key text shorter than 32";
    struct Case {
        int length, padded, padding;
    } cases[] = {{240, 240, 0}, {238, 240, 2}, {1, 16, 15}, {16, 16, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> plain(static_cast<size_t>(c.length), 0x5A);
        uint8_t out[256];
        // Going in, n is the room in the destination; coming out, it is the enciphered length.
        int n = sizeof(out), padding = -1;
        ASSERT_EQ(EncryptLogonBody(plain.data(), c.length, out, &n, &padding, key), 0) << c.length;
        EXPECT_EQ(n, c.padded);
        EXPECT_EQ(padding, c.padding);
        int m = n;
        // A padding of 0 is passed so that the added bytes stay in the result and can be compared
        // with zero.
        ASSERT_EQ(DecryptLogonBody(out, &m, 0, key), 0);
        EXPECT_EQ(std::memcmp(out, plain.data(), plain.size()), 0);
        for (int i = c.length; i < c.padded; ++i) EXPECT_EQ(out[i], 0) << "padding bytes are zero";
    }
    uint8_t out[16];
    // One byte less room than the 16 needed gives result 2, and an empty body gives result 3.
    int n = 15, padding = 0;
    uint8_t one[16] = {};
    EXPECT_EQ(EncryptLogonBody(one, 16, out, &n, &padding, key), 2) << "destination too small";
    EXPECT_EQ(EncryptLogonBody(one, 0, out, &n, &padding, key), 3);
}

TEST_F(CipherTest, DecryptBounds) {
    std::vector<uint8_t> buffer(2064, 0);
    // 2048 is the longest accepted length. 2064 is a whole number of blocks and is still refused,
    // so the limit counts by itself, while 24 fails because it is no multiple of 16. Zero and
    // negative lengths have their own result.
    struct Case {
        int length, result;
    } cases[] = {{2048, 0}, {2049, 2}, {2050, 2}, {2064, 2}, {24, 2}, {0, 1}, {-16, 1}};
    for (const Case& c : cases) {
        int n = c.length;
        EXPECT_EQ(DecryptLogonBody(buffer.data(), &n, 0, "k"), c.result) << c.length;
    }
    // The length is changed in place: 32 less a padding of 2 leaves 30.
    int n = 32;
    EXPECT_EQ(DecryptLogonBody(buffer.data(), &n, 2, "k"), 0);
    EXPECT_EQ(n, 30) << "the padding count comes off the length";
}

TEST_F(CipherTest, AShortKeyTextIsPaddedWithZeros) {
    // Equal results for the literal and for this array mean that what follows the end of a short
    // key text counts as zeros.
    char padded[33] = "short";  // the rest zeros
    uint8_t plain[16] = {1, 2, 3}, a[16], b[16];
    int n = 16, p = 0;
    ASSERT_EQ(EncryptLogonBody(plain, 16, a, &n, &p, "short"), 0);
    // The previous call has written its result to n, so the room is set again before each call.
    n = 16;
    ASSERT_EQ(EncryptLogonBody(plain, 16, b, &n, &p, padded), 0);
    EXPECT_EQ(std::memcmp(a, b, 16), 0);
    // Only the first 32 characters are the key.
    std::string longer(40, 'x'), other(40, 'x');
    other[35] = 'y';
    n = 16;
    EncryptLogonBody(plain, 16, a, &n, &p, longer.c_str());
    n = 16;
    EncryptLogonBody(plain, 16, b, &n, &p, other.c_str());
    EXPECT_EQ(std::memcmp(a, b, 16), 0);
}

TEST_F(CipherTest, KeyTextsComeFromTheKeyFile) {
    char request[256] = {};
    ASSERT_EQ(BuildRequestKeyText(request), 1);
    // 255 characters and the terminator fill the area of 256, so a caller must not offer less.
    EXPECT_EQ(std::strlen(request), 255u);
    // These stand for bytes 22 to 29 of a reply header. The second array differs in byte 28 and
    // has to change the key text; the third differs only in byte 29 and must not.
    const uint8_t h1[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'Z'};
    const uint8_t h2[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'H', 'Z'};
    const uint8_t h3[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'Y'};  // byte 29 is not used
    char r1[256] = {}, r2[256] = {}, r3[256] = {};
    ASSERT_EQ(BuildReplyKeyText(r1, h1), 1);
    ASSERT_EQ(BuildReplyKeyText(r2, h2), 1);
    ASSERT_EQ(BuildReplyKeyText(r3, h3), 1);
    EXPECT_NE(std::string(r1), std::string(r2));
    EXPECT_EQ(std::string(r1), std::string(r3));
    EXPECT_TRUE(platform::MessageBoxService::Instance().Texts().empty());
}

TEST_F(CipherTest, MissingOrMalformedKeysStopTheLogon) {
    const testsupport::TempFolder patternFolder("host-keys");
    ASSERT_FALSE(patternFolder.path.empty());
    const char* pattern = patternFolder.path.c_str();
    const std::string dir = pattern;
    std::ifstream in(kKeys);
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
    } cases[] = {
        {"no file", ""},
        {"a name twice", good + "request_order = 1\n"},
        {"a zero piece", [&] {
             std::string t = good;
             // 17 is the length of the name with its equals sign and spaces, so the first two
             // characters of the value are replaced.
             size_t at = t.find("request_pieces = ") + 17;
             t.replace(at, 2, "00");
             return t;
         }()},
        {"an order that repeats a piece", [&] {
             std::string t = good;
             size_t at = t.find("request_order = ") + 16;
             size_t end = t.find(' ', at);
             // Only the first entry is replaced, so the list keeps its length and the repetition
             // is the only fault.
             t.replace(at, end - at, "169");  // 169 comes again as the second entry
             return t;
         }()},
        {"a missing name", good.substr(0, good.find("reply_order"))},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/keys.conf";
        // The cases share one path, so the file of the case before has to go; otherwise a case
        // without a file would find the old one.
        std::remove(path.c_str());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the key is built.
        if (!c.text.empty()) std::ofstream(path) << c.text;
        settings.profile["LogonKeyFile"] = path;
        platform::MessageBoxService::Instance().Clear();
        char area[256] = {};
        EXPECT_EQ(BuildRequestKeyText(area), 0) << c.what;
        // A failure has to leave an empty key text, and exactly one message box naming the file.
        EXPECT_EQ(area[0], 0) << c.what;
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
                  std::vector<std::string>{"Logon key configuration is missing or invalid: " + path})
            << c.what;
    }
    std::remove((dir + "/keys.conf").c_str());
    rmdir(dir.c_str());
}

// The logon request 2300 as the logon helper builds it: 278 plain bytes, the
// body enciphered under the request key, 280 bytes on the wire.
std::vector<uint8_t> LogonRequest(int32_t user, const char* password, const char* member) {
    // 40 header bytes and a body of 240, which is 238 plain bytes and 2 zero bytes to complete the
    // last block.
    std::vector<uint8_t> m(280, 0);
    m[8] = m[9] = ' ';
    // The header is written in machine order, while the numbers in the body are big-endian. The
    // length is that of the enciphered message, padding included.
    int16_t code = 2300, length = 280;
    std::memcpy(m.data() + 10, &code, 2);
    std::memcpy(m.data() + 38, &length, 2);
    host::PutBe32(m.data() + 40, static_cast<uint32_t>(user));
    // Offsets count from the start of the message. Text is filled up with spaces and cut at the
    // width.
    auto text = [&](int at, int width, const char* s) {
        std::memset(m.data() + at, ' ', static_cast<size_t>(width));
        std::memcpy(m.data() + at, s, std::min(std::strlen(s), static_cast<size_t>(width)));
    };
    text(52, 8, password);
    text(68, 8, "");
    text(76, 26, "");
    text(106, 5, member);
    host::PutBe32(m.data() + 114, 35300);
    text(123, 50, "");
    text(173, 1, "");
    text(184, 14, "127.0.0.1");
    text(205, 25, "");
    char key[256] = {};
    EXPECT_EQ(BuildRequestKeyText(key), 1);
    int n = 240, padding = 0;
    // The plain body is copied out, since the enciphered bytes are written over its place in the
    // message. At 240 bytes it is already whole blocks, so no padding is added.
    std::vector<uint8_t> body(m.begin() + 40, m.end());
    EXPECT_EQ(EncryptLogonBody(body.data(), 240, m.data() + 40, &n, &padding, key), 0);
    std::memset(key, 0, sizeof(key));
    return m;
}

TEST_F(CipherTest, TheHostAcceptsALogonEncipheredHere) {
    HostSim sim;
    ASSERT_TRUE(sim.Running());
    settings.values["InteractiveProtocol"] = "TCP";
    settings.values["Interactive IP Address"] = "127.0.0.1";
    settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
    // Has to exist before PooledCopy is called, which takes its buffer from the current session.
    // Being declared first, it also outlives both windows.
    CAppSession session;
    RecordingWnd logon;
    // The recording window takes the place of the logon window, so the reply is delivered to it.
    session.g_WindowList.Register(kKindLogon, &logon, GetCurrentThreadId());
    CInteractive window(1, &session, 0);
    window.CreateEx(0, AfxRegisterWndClass(0), "interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    std::vector<uint8_t> request = LogonRequest(1001, "demo1001", "DEM01");
    // The high word carries the length of 280 bytes. The message is only queued here; PumpUntil
    // below lets it be handled and brings in the reply.
    window.PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(0, 280), PooledCopy(request));
    ASSERT_TRUE(PumpUntil([&] { return logon.Count(WM_HOST_DATA) == 1; }));
    std::vector<uint8_t> reply = logon.Of(WM_HOST_DATA)[0].data;
    ASSERT_EQ(host::HeaderCode(reply.data()), 2301);
    int16_t error = 0;
    std::memcpy(&error, reply.data() + 12, 2);
    EXPECT_EQ(error, 0);
    char key[256] = {};
    // The reply key depends on bytes of the reply's header, so it can be built only once the reply
    // is there.
    ASSERT_EQ(BuildReplyKeyText(key, reply.data() + 22), 1);
    // The plain reply body has 238 bytes, so whatever lies beyond is padding: a reply of 280 bytes
    // gives 240 and a padding of 2.
    int n = static_cast<int>(reply.size()) - 40;
    ASSERT_EQ(DecryptLogonBody(reply.data() + 40, &n, n - 238, key), 0);
    EXPECT_EQ(n, 238);
    // The name comes from the user line in the simulator's configuration, so finding it shows that
    // the reply was deciphered correctly.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply.data() + 76), 15), "Demo Dealer One");
    // Messages still in the queue are handled while the window exists.
    PumpPending();
    window.DestroyWindow();
}

}  // namespace
