// The program's logon-helper link over a session object.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "host/CAppLogonHelperLink.h"
#include "localdb/CRDMDB.h"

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

}  // namespace
