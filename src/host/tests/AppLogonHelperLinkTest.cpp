// The program's logon-helper link over a session object.
#include <gtest/gtest.h>

#include <cstring>

#include "HostTestSupport.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CTempLogOffTimeout.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "host/CAppLogonHelperLink.h"
#include "host/CLogonHelper.h"
#include "host/HostWire.h"
#include "localdb/CRDMDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "test-support/ModalScript.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

using namespace hosttest;

namespace {

TEST(AppLogonHelperLinkTest, VersionsSettingsHolidaysAndTheMainFrame) {
    CAppSession session;
    CAppLogonHelperLink link(session);
    EXPECT_EQ(link.ProgramVersion(), 35300);
    EXPECT_EQ(link.SecondVersion(), 10900);
    EXPECT_EQ(&link.Session(), &session.GetMarketSession(1));

    FakeSettings settings;
    settings.values["LocalAddress"] = "10.1.2.3";
    SetHostSettings(&settings);
    EXPECT_EQ(link.GetSetting("LocalAddress"), "10.1.2.3");
    SetHostSettings(nullptr);

    link.AddHoliday(111);
    EXPECT_EQ(session.GetUtility().HolidayList, std::vector<int32_t>{111});
    EXPECT_EQ(session.GetUtility().HolidayListReceived, 1);

    RecordingWnd main;
    session.SetMainFrame(&main);
    link.SendToMainFrame(WM_LOGON_STATE, 1, 0);
    EXPECT_EQ(main.Count(WM_LOGON_STATE), 1u);
    link.PostToConnectionWindow(3, WM_LOGON_STATE, 0, 0);  // no window there: nothing

    int multi = -1;
    link.onMessageStreams = [&](int m, int) { multi = m; };
    link.SetMessageStreams(1, 3);
    EXPECT_EQ(multi, 1);
    EXPECT_EQ(link.IsRefreshDone(), 0);
    link.RefreshDatabases();
    EXPECT_EQ(link.IsRefreshDone(), 1);
    session.SetMainFrame(nullptr);
}

// The database's answer to the logon's security-status step, and what it was asked.
class StatusDb : public CRDMDB {
public:
    int UpdateAllSecurityStatus(int16_t status, int market, int32_t firstToken, int32_t lastToken) override {
        asked = {status, market, firstToken, lastToken};
        return result;
    }
    std::vector<int32_t> asked;
    int result = 0;
};

TEST(AppLogonHelperLinkTest, SecurityStatusGoesToTheMarketsContracts) {
    CAppSession session;
    CAppLogonHelperLink link(session);
    EXPECT_NE(link.UpdateAllSecurityStatus(2), 0);  // no database: the update request asks for everything

    StatusDb db;
    session.m_pDatabase = &db;
    EXPECT_EQ(link.UpdateAllSecurityStatus(2), 0);
    EXPECT_EQ(db.asked, (std::vector<int32_t>{2, 1, 1001, -1}));
    db.result = 1;
    EXPECT_EQ(link.UpdateAllSecurityStatus(3), 1);
    EXPECT_EQ(db.asked[0], 3);
    session.m_pDatabase = nullptr;
}

// The idle lockout's choice, made in the Automatic Lockout Interval dialog
// or left in the user's settings, is the lock period in force once the next
// logon's system reply has come: the dialog, the settings and the logon
// meet in the user's key of the market.
class LockoutAtLogonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registryFolder.path);
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 1234;
        session.GetMarketSession(1).m_LogonUserId = 1234;
    }
    void TearDown() override { platform::SetRegistryFolder(savedRegistry); }

    // The dialog with its box set as given and `minutes` typed, closed with OK.
    void ChooseInDialog(bool useSystem, const char* minutes) {
        CTempLogOffTimeout dialog;
        testsupport::ModalScript script;
        script.Add([&] {
            if (!dialog.GetSafeHwnd()) return false;
            dialog.CheckDlgButton(CTempLogOffTimeout::kUseSystem, useSystem ? BST_CHECKED : BST_UNCHECKED);
            dialog.SendMessage(WM_COMMAND, CTempLogOffTimeout::kUseSystem, 0);
            if (minutes) ::SetWindowText(::GetDlgItem(dialog.GetSafeHwnd(), CTempLogOffTimeout::kMinutes), minutes);
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
            return true;
        });
        script.Start();
        EXPECT_EQ(dialog.DoModal(), IDOK);
        testsupport::PumpUntil([&] { return script.Done(); });
    }
    // The host's system reply with its time-out period; the period in force after it.
    int16_t LogonWithHostPeriod(int16_t seconds) {
        session.GetMarketSession(1).m_SystemValues70[8] = -1;
        std::vector<uint8_t> reply(106, 0);
        const int16_t code = TC_SYSTEM_STATUS_REPLY, length = 106;
        std::memcpy(reply.data() + 10, &code, 2);
        std::memcpy(reply.data() + 38, &length, 2);
        reply[8] = ' ';
        host::PutBe16(reply.data() + 86, static_cast<uint16_t>(seconds));
        CAppLogonHelperLink link(session);
        CLogonHelperFO helper(link);
        helper.OnLogonReply(reply.data(), static_cast<int>(reply.size()));
        return session.GetMarketSession(1).m_SystemValues70[8];
    }

    testsupport::TempFolder registryFolder;
    std::string savedRegistry;
    CAppSession session;
};

TEST_F(LockoutAtLogonTest, TheChosenPeriodIsInForceAfterTheNextLogon) {
    ChooseInDialog(false, "3");
    EXPECT_EQ(LogonWithHostPeriod(600), 180) << "the user's 3 minutes";
    EXPECT_EQ(CAppRegistry().GetSystemTimeOutPeriod(1), 600) << "the host's period is kept for the dialog";

    ChooseInDialog(true, nullptr);
    EXPECT_EQ(LogonWithHostPeriod(900), 900) << "the host's period";
}

// What the user's key may hold besides the dialog's own values.
TEST_F(LockoutAtLogonTest, StoredPeriodsAreReadCheckedAndHeldToSixteenBits) {
    struct Row {
        const char* stored;
        int16_t inForce;
    } const rows[] = {
        {"40000", 32767},  // wrapped, it locked at every message
        {"-20", 0},        // no lock
        {"4O", 600},       // not a number: the host's period
        {"", 600},
    };
    CAppRegistry registry;
    registry.SetUseSystemTimeOut(0, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        registry.SetUserValue("UserTimeOutPeriod", row.stored, 1);
        EXPECT_EQ(LogonWithHostPeriod(600), row.inForce);
    }
}

}  // namespace
