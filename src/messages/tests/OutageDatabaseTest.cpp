// The start of an outage on a real user database: the market watches' records
// (file 6 and its key, file 40) of the market that logged on last are emptied,
// the market watches are told to refresh, and the switch-over is recorded.
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/tests/FamilyTestDb.h"
#include "messages/CFOMessage.h"
#include "platform/framework/CWnd.h"
#include "platform/registry/Registry.h"
#include "platform/window/Window.h"
#include "runtime/CRegistry.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

// A market watch that counts its refresh requests and frees their data.
class WatchWnd : public CWnd {
public:
    // The watch needs a real window, as the refresh request arrives as a window message. It is
    // never shown and has no size.
    WatchWnd() { CreateEx(0, AfxRegisterWndClass(0), "watch", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~WatchWnd() override { DestroyWindow(); }
    int refreshes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MW_RELOAD) {
            ++refreshes;
            // The request's data belongs to the receiver, which frees it once here; passing the
            // message on to CWnd as well is avoided by the return.
            CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class OutageDatabaseTest : public familytest::FamilyTest {
protected:
    // The base fixture is set up first and torn down last, with the registry folder changed only
    // in between.
    void SetUp() override {
        FamilyTest::SetUp();
        savedRegistry_ = platform::RegistryFolder();
        platform::SetRegistryFolder(registry_.path);
    }
    void TearDown() override {
        platform::SetRegistryFolder(savedRegistry_);
        FamilyTest::TearDown();
    }
    testsupport::TempFolder registry_{"msgreg"};
    std::string savedRegistry_;
};

TEST_F(OutageDatabaseTest, TheStartOfAnOutageEmptiesTheWatchRecordsOfTheLastMarket) {
    for (int32_t token : {1001, 1002}) {
        ldb_watch_record w{};
        w.token = token;
        w.entry_type = 1;
        ASSERT_EQ(Add(1, REC_USR_WATCH_RECORD, w), 0);
    }
    // An order record of the same market is the control: it must survive, which shows that only
    // the watch records are emptied.
    ldb_order_info order{};
    order.order_number = 1;
    ASSERT_EQ(Add(1, REC_USR_ORDER, order), 0);
    ASSERT_EQ(All<ldb_watch_record>(1, REC_USR_WATCH_RECORD).size(), 2u);

    CAppSession session;
    // The last market to log on decides whose records are emptied, so it must be the market the
    // records were added to.
    session.SetLastLogonMarket(1);
    session.SetCurrentMarket(1);
    session.GetMarketSession(1).m_UserId = familytest::kUserId;
    WatchWnd watch;
    // The formatter finds the watches through this list. The entry holds a plain pointer, so it is
    // removed at the end, before the watch is destroyed.
    session.g_WindowList.Register(kKindMarketWatch, &watch, GetCurrentThreadId());
    COnLineFilter* filters[2] = {nullptr, nullptr};
    CFOMessage formatter(session, db_, filters);

    // Only the fields this message needs are set: the code at bytes 10 and 11, and the state in
    // byte 43, the last of the 44.
    std::vector<uint8_t> bytes(44, 0);
    const int16_t code = 5294;
    std::memcpy(bytes.data() + 10, &code, 2);
    bytes[43] = 1;  // state 1: start
    MSG_AREA_RECORD record{};
    uint16_t flags = 0;
    int handled = 0;
    formatter.FormatHostMessage(&handled, HostMessage{bytes.data(), bytes.size()}, code, &record, &flags);

    EXPECT_EQ(flags, 7);
    EXPECT_TRUE(All<ldb_watch_record>(1, REC_USR_WATCH_RECORD).empty());
    EXPECT_EQ(All<ldb_order_info>(1, REC_USR_ORDER).size(), 1u) << "the order records stay";
    // The request passes through the message queue, so messages are pumped until the watch has
    // counted it.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return watch.refreshes == 1; }));
    EXPECT_EQ(session.m_SwitchOverFlag.load(), 1);
    CRegistry key;
    // The switch-over is recorded under a key named after the user's number, so it must be the
    // m_UserId set above.
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, CUtility::GetPath(1, 12), std::to_string(familytest::kUserId), 0), 1);
    EXPECT_EQ(key.ReadString("SwitchOver Flag"), "True");
    session.g_WindowList.Unregister(kKindMarketWatch, &watch);
}

}  // namespace
