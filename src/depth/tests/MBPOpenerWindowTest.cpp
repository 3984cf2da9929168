// The market by price inquiry task with real windows: a book stored from a
// 7208 opens in a free window, the host path sends its 1020, with no free
// window the inquiries alternate between the two; and the broadcast relay
// hands a 7208 to the window of its contract only.
#include "DepthFixture.h"

#include "marketwatch/CInqDBHandler.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "platform/framework/CWnd.h"
#include "runtime/PooledMessage.h"

namespace {

using namespace depthtest;
using G = CMBP::Grid;

// The interactive connection window of market 1: what was posted to the host.
class HostLink : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            const CPooledMessage posted(wParam, lParam);
            // The bytes are copied into sent so that a test can read them after this handler has
            // returned.
            if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::vector<uint8_t>> sent;
};

class MBPOpenerWindowTest : public DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        second = Open(1);
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(link.CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        // The link is registered under the test's own thread id, and its messages are handled when
        // the test pumps.
        session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
    }
    void TearDown() override {
        // Unregistered before it is destroyed, so the session never holds a pointer to a window
        // that is gone.
        session.SetConnectionWindow(1, nullptr, 0);
        link.DestroyWindow();
        DepthTest::TearDown();
    }
    int Start(CMBPFO& task, int32_t& fromLocal) {
        task.m_InquiryKind = 1;
        const int r = task.StartFromContract(Contract(), &fromLocal);
        // What the task posted, a request to the link or a reply to a window, is delivered here,
        // so callers can check the results straight after Start.
        PumpPending();
        return r;
    }
    CMBP* second = nullptr;
    HostLink link;
};

TEST_F(MBPOpenerWindowTest, ABookStoredFromA7208OpensInTheFreeWindow) {
    CInqDBHandler store;
    store.SetDatabase(&db_);
    std::vector<uint8_t> packet = Bcast7208FO({FutBook(835250000, 836000000)});
    // The store runs inside a transaction with both the security and the market records locked for
    // writing; the task reads the book only after the transaction has ended.
    db_.BeginTransaction(-1);
    ASSERT_EQ(db_.LockRecordType(REC_COM_SECURITY, "w", -1), 0);
    ASSERT_EQ(db_.LockRecordType(REC_COM_MARKET, "w", -1), 0);
    ASSERT_EQ(store.Store7208FO(packet.data(), packet.size()), 1);
    db_.EndTransaction(-1);
    // Only the window opened as number 1 is marked free, so the book must land in second while the
    // first window keeps its token of -1.
    session.SetRegistryFreeFlag(kKindMBP, 1, 1);
    CMBPFO task;
    int32_t fromLocal = -1;
    ASSERT_EQ(Start(task, fromLocal), 1);
    EXPECT_EQ(fromLocal, 1);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(second->GetToken(), kFut);
    EXPECT_EQ(second->GetBookType(), 1);
    EXPECT_EQ(second->GetContractKeys().token.load(), kFut);
    EXPECT_EQ(second->GetGrid(G::kBuyDepth)->GetCellText(0, 2), "83.5250");
    EXPECT_EQ(second->GetGrid(G::kSellDepth)->GetCellText(0, 0), "83.6000");
    EXPECT_EQ(second->GetGrid(G::kHeader4)->GetCellText(0, 3), "1200");
    EXPECT_EQ(second->GetByteOrderFlag(), 1);
    EXPECT_EQ(window->GetToken(), -1);
}

TEST_F(MBPOpenerWindowTest, WithoutAStoredBookTheHostIsAskedWhileDerivativesAreOn) {
    CMBPFO task;
    int32_t fromLocal = -1;
    // Here 1 means that a request went out, not that a book was found; fromLocal tells the two
    // apart.
    ASSERT_EQ(Start(task, fromLocal), 1);
    EXPECT_EQ(fromLocal, 0);
    ASSERT_EQ(link.sent.size(), 1u);
    const std::vector<uint8_t>& q = link.sent[0];
    ASSERT_EQ(q.size(), 48u);
    int16_t code = 0;
    std::memcpy(&code, q.data() + 10, 2);
    EXPECT_EQ(code, TC_MBP_INQUIRY_REQ);
    // The request mixes byte orders: the code at 10 is read as the PC stores it, the token at 40
    // as big-endian.
    EXPECT_EQ(wire::GetBe32(q.data() + 40), uint32_t(kFut));
    // The host's reply opens the window (with no free one, the first).
    std::vector<uint8_t> reply = ReplyFO(FutBook());
    task.TakeReply(reply.data(), reply.size());
    EXPECT_EQ(task.OpenResultWindow(), 1);
    PumpPending();
    // Either window may have taken the reply, so the one now holding the contract's token is
    // checked.
    CMBP* shown = window->GetToken() == kFut ? window : second;
    EXPECT_EQ(shown->GetGrid(G::kBuyDepth)->GetCellText(0, 2), "83.5000");
    // With market 1 logged off and still no stored book, neither source is left: Start gives 0 and
    // the count of sent requests stays at 1.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    CMBPFO off;
    EXPECT_EQ(Start(off, fromLocal), 0);
    EXPECT_EQ(link.sent.size(), 1u);
}

TEST_F(MBPOpenerWindowTest, WithNoFreeWindowInquiriesAlternate) {
    std::vector<CMBP*> took;
    for (int i = 0; i < 3; ++i) {
        // A new task is made in each round, so the turn must be remembered outside the task for
        // the windows to alternate.
        CMBPFO task;
        int32_t fromLocal = -1;
        ASSERT_EQ(Start(task, fromLocal), 1);
        std::vector<uint8_t> reply = ReplyFO(FutBook());
        task.TakeReply(reply.data(), reply.size());
        // Both tokens are reset after Start has pumped the previous round's messages and just
        // before opening, so a token of kFut afterwards marks the window chosen in this round. It
        // is read without pumping, so OpenResultWindow has to set it before it returns. The three
        // rounds then give one window, the other, and the first again.
        window->SetToken(-1);
        second->SetToken(-1);
        ASSERT_EQ(task.OpenResultWindow(), 1);
        took.push_back(window->GetToken() == kFut ? window : second);
    }
    EXPECT_NE(took[0], took[1]);
    EXPECT_EQ(took[0], took[2]);
}

TEST_F(MBPOpenerWindowTest, TheRelayHandsA7208ToTheWindowOfItsContractOnly) {
    Bind(window);
    Bind(second, kOther, "FUTCUR", "EURINR");
    CUIHelperThdHdlr relay{session};
    ASSERT_TRUE(relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    std::vector<uint8_t> packet = Bcast7208FO({FutBook(835750000)});
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(packet.data(), packet.size());
    // The low word carries the market, 1, and the high word the packet's length, which therefore
    // has to fit in 16 bits.
    relay.OnBcastData(MAKEWPARAM(1, packet.size()), reinterpret_cast<LPARAM>(node));
    PumpPending();
    EXPECT_EQ(window->GetGrid(G::kBuyDepth)->GetCellText(0, 2), "83.5750");
    EXPECT_EQ(second->GetGrid(G::kBuyDepth)->GetCellText(0, 2), "");
    // relay is a local object, so its window is destroyed before the object goes out of scope.
    relay.DestroyWindow();
}

}  // namespace
