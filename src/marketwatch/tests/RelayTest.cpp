// The contract broadcast relay: which depth, asset and index windows get an
// unchanged copy of each broadcast, and that the decoder gets 7208 and 7214.
#include <gtest/gtest.h>

#include "app/CAppSession.h"
#include "common/DepthWindowKeys.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "test-support/Pump.h"

namespace mwtest {
namespace {

// A window of one of the relay's kinds: its keys and the copies it got.
class KeyedWnd : public CWnd, public CDepthWindowKeys {
public:
    // The window has no size, because the relay is tested on its kind, keys and visibility alone.
    // WS_VISIBLE is set only on request, which lets a test make a window whose keys match but
    // which is hidden.
    KeyedWnd(int32_t token, int16_t key, int32_t mode, bool visible) {
        keys.token = token;
        keys.second_key = key;
        keys.mode = mode;
        CreateEx(0, AfxRegisterWndClass(0), "keyed", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 0, 0, nullptr, nullptr);
    }
    ~KeyedWnd() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    const CONTRACT_KEYS& GetContractKeys() const override { return keys; }
    // Public and changeable, so a test can give a registered window another mode between two
    // broadcasts.
    CONTRACT_KEYS keys;
    std::vector<std::vector<uint8_t>> got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA) {
            uint8_t* data = nullptr;
            // The high word of wParam is the length and lParam the pooled message. The bytes are
            // copied out before this window gives up its hold, since the buffer may be reused
            // after that.
            CUtility::LockMessage(lParam, reinterpret_cast<void**>(&data), 1);
            got.emplace_back(data, data + HIWORD(wParam));
            CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class RelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }
    void TearDown() override {
        // Copies still queued are delivered while their windows exist. The windows then leave the
        // session's list before they are destroyed, so the list never points at a dead one.
        testsupport::PumpPending();
        for (auto& [kind, w] : windows) session.g_WindowList.Unregister(kind, w.get());
        windows.clear();
        relay.DestroyWindow();
    }
    // The window lives on the heap, so the returned reference stays good when the vector grows
    // with later calls.
    KeyedWnd& Add(int kind, int32_t token, int16_t key = 0, int32_t mode = 0, bool visible = true) {
        windows.emplace_back(kind, std::make_unique<KeyedWnd>(token, key, mode, visible));
        session.RegisterWindow(kind, windows.back().second.get(), ::GetCurrentThreadId(), 1);
        return *windows.back().second;
    }
    // Hands the relay a pooled copy with the segment in the low word and the size in the high
    // word, so a packet must stay below 65536 bytes. The handler is called directly; pumping then
    // delivers what it posted to the windows.
    void Send(const Packet& p, int segment) {
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.bytes.data(), p.bytes.size());
        relay.OnBcastData(MAKEWPARAM(segment, p.bytes.size()), reinterpret_cast<LPARAM>(node));
        testsupport::PumpPending();
    }
    // Builds a 42-byte head followed by records of 214 bytes, each with its token at the start and
    // its key 4 bytes on. The second record's token is thus at 256 and its key at 260. A count of
    // -1 writes the true number of records; another value lets the head disagree with the body.
    static Packet Mbp(const std::vector<std::pair<int32_t, int16_t>>& records, int16_t count = -1) {
        Packet p(7208, 42 + records.size() * 214);
        p.Be16(40, count < 0 ? static_cast<int16_t>(records.size()) : count);
        for (size_t i = 0; i < records.size(); ++i) p.Be32(42 + i * 214, records[i].first).Be16(46 + i * 214, records[i].second);
        return p;
    }

    CAppSession session;
    // Holds a reference to the session, so it must be declared after it.
    CUIHelperThdHdlr relay{session};
    std::vector<std::pair<int, std::unique_ptr<KeyedWnd>>> windows;
};

TEST_F(RelayTest, A7208ReachesTheDepthWindowsOfItsFirstTwoRecords) {
    // The decoder's window has token 0 and still gets the broadcast: it is chosen by kind, not by
    // contract.
    KeyedWnd& decoder = Add(kKindMktWatchThrdHndlr, 0);
    KeyedWnd& first = Add(kKindMBP, 5001, 1);
    KeyedWnd& second = Add(kKindMBP, 5002, 2);
    KeyedWnd& third = Add(kKindMBP, 5003, 3);
    KeyedWnd& hidden = Add(kKindMBP, 5001, 1, 0, false);
    KeyedWnd& otherKey = Add(kKindMBP, 5001, 9);
    KeyedWnd& mba = Add(kKindMBAWnd, 5002, 2, 1);
    KeyedWnd& tbill = Add(kKind91TBillMBP, 5001, 1);

    const Packet three = Mbp({{5001, 1}, {5002, 2}, {5003, 3}});
    Send(three, 1);
    EXPECT_EQ(first.got.size(), 1u);
    EXPECT_EQ(second.got.size(), 1u);
    EXPECT_EQ(third.got.size(), 0u);  // only in the third record
    EXPECT_EQ(hidden.got.size(), 0u);
    EXPECT_EQ(otherKey.got.size(), 0u);
    EXPECT_EQ(mba.got.size(), 1u);
    EXPECT_EQ(tbill.got.size(), 1u);
    ASSERT_EQ(decoder.got.size(), 1u);
    EXPECT_EQ(decoder.got[0], three.bytes);  // the message as received, not the converted copy
    EXPECT_EQ(first.got[0], three.bytes);

    // A count of 1 looks at the first record only, and a lying count at no
    // record that did not arrive.
    Send(Mbp({{5001, 1}, {5002, 2}}, 1), 1);
    EXPECT_EQ(second.got.size(), 1u);
    EXPECT_EQ(first.got.size(), 2u);
    Send(Mbp({{5002, 2}}, 30000), 1);
    EXPECT_EQ(second.got.size(), 2u);
    Packet cut = Mbp({{5001, 1}, {5002, 2}});
    // The message ends at 266 bytes, 10 into the second record. That record's token and key did
    // arrive, yet the window for 5002 gets nothing, because a record counts only when it is whole.
    cut.bytes.resize(42 + 214 + 10);
    cut.Host16(38, static_cast<int16_t>(cut.bytes.size()));
    Send(cut, 1);
    EXPECT_EQ(second.got.size(), 2u);
    EXPECT_EQ(first.got.size(), 3u);
}

TEST_F(RelayTest, TheCapitalMarketLayoutReachesTheMarketByPriceWindowsOnly) {
    KeyedWnd& mbp = Add(kKindMBP, 77, 3);
    KeyedWnd& mba = Add(kKindMBAWnd, 77, 3, 1);
    Packet p(7208, 42 + 192);
    // In this layout token and key are 16-bit fields at 42 and 44, and the record is 192 bytes
    // long.
    p.Be16(40, 1).Be16(42, 77).Be16(44, 3);
    Send(p, 0);
    EXPECT_EQ(mbp.got.size(), 1u);
    EXPECT_EQ(mba.got.size(), 0u);
}

TEST_F(RelayTest, AssetAndAggregateBroadcastsGoByTokenAndMode) {
    KeyedWnd& asset = Add(kKindAssetWindow, 99);
    KeyedWnd& otc = Add(kKindOTCMBP, 12);
    KeyedWnd& otcOther = Add(kKindOTCMBP, 13);
    KeyedWnd& mba = Add(kKindMBAWnd, 12, 0, 2);
    Packet p7214(7214, 60);
    p7214.Be32(40, 12);
    Send(p7214, 1);
    EXPECT_EQ(asset.got.size(), 1u);  // whatever its contract
    EXPECT_EQ(otc.got.size(), 1u);
    EXPECT_EQ(otcOther.got.size(), 0u);

    Packet p7215(7215, 60), p7216(7216, 60);
    p7215.Be32(40, 12);
    p7216.Be32(40, 12);
    Send(p7215, 1);
    Send(p7216, 1);
    EXPECT_EQ(mba.got.size(), 1u);  // mode 2 takes 7215 only
    // The relay reads the keys at each broadcast, so the new mode works without registering the
    // window again.
    mba.keys.mode = 3;
    Send(p7216, 1);
    EXPECT_EQ(mba.got.size(), 2u);

    // Segment 0: 7214 to the decoder only, 7215 and 7216 to nobody.
    KeyedWnd& decoder = Add(kKindMktWatchThrdHndlr, 0);
    Send(p7214, 0);
    Send(p7216, 0);
    EXPECT_EQ(decoder.got.size(), 1u);
    EXPECT_EQ(asset.got.size(), 1u);
    EXPECT_EQ(mba.got.size(), 2u);
}

}  // namespace
}  // namespace mwtest
