// The client tests' bench: a temporary local database with two participants
// of the derivatives market, the session's CD market logged on as member
// DEM01 (user 1234), its log drive and the settings in the same temporary
// folder, and the headless display for the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "common/FieldText.h"
#include "limits/ClientFiles.h"
#include "localdb/tests/LdbTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "test-support/TempFolder.h"

namespace limitstest {

using dbtest::Put;

// Five characters, which with the terminating zero make the six bytes that SetUp copies into the
// session.
constexpr const char* kMember = "DEM01";
constexpr int32_t kUser = 1234;

class ClientTest : public ldbtest::LdbTest {
protected:
    // Runs once for the whole suite: the display and the control classes must exist before a test
    // creates its first window, and they hold no data of a single test.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        OpenCommon();
        services_.brokerCD = kMember;
        services_.brokerCM = "CMM01";
        // From here on a path on drive L ends in this test's temporary folder, so the files a
        // dialog writes do not reach another test.
        platform::SetDriveMap({{'L', drive.path}});
        platform::SetRegistryFolder(drive.path + "/settings");
        for (int m : {0, 1}) CConfig::SetField(session.GetConfig(m).m_Current.LogDrive, "L");
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_LoggedOn.store(1);
        cd.m_UserId = kUser;
        std::memcpy(cd.m_MemberId, kMember, 6);
        std::memcpy(session.GetMarketSession(0).m_MemberId, "CMM01", 6);
        // The session borrows the fixture's database; the base class opens it and takes it down.
        session.m_pDatabase = &db_;
        for (const char* id : {"PART01", "PART02"}) {
            ldb_participant_info p{};
            Put(p.participant_id, id);
            p.participant_status = 'A';
            p.participant_market = 1;
            ASSERT_EQ(Add(-1, REC_COM_PARTICIPANT, p), 0);
        }
        // The message box service is one instance for the process. Clearing it here and in
        // TearDown keeps queued answers and counted boxes from passing between tests.
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        platform::MessageBoxService::Instance().Clear();
        platform::ResetDriveMap();
        ldbtest::LdbTest::TearDown();
    }

    // Market 1 gives member DEM01, another value CMM01, matching the member ids SetUp put into the
    // session.
    limits::ClientContext Context(int market = 1) {
        limits::ClientContext c;
        c.market = market;
        c.memberId = market == 1 ? kMember : "CMM01";
        c.userId = kUser;
        c.db = &db_;
        return c;
    }
    // Stores the client in market 1 whatever the member; `member` replaces just the owner, so a
    // test can plant clients that DEM01 must not see.
    void AddClient(const char* account, const char* name, const char* participant = "", const char* pan = "PAN_EXEMPT",
                   const char* member = kMember) {
        limits::ClientContext c = Context();
        c.memberId = member;
        ASSERT_EQ(db_.AddClient(limits::MakeClientRecord(account, name, participant, pan, c)), 0) << account;
    }
    std::vector<ldb_client_info> Clients(int market = 1) {
        std::vector<ldb_client_info> out;
        limits::ReadMemberClients(Context(market), out);
        return out;
    }
    // The accounts in the order ReadMemberClients returns them, which the tests compare literally.
    std::vector<std::string> Accounts(int market = 1) {
        std::vector<std::string> out;
        for (const ldb_client_info& c : Clients(market)) out.push_back(localdb::FieldText(c.account_number));
        return out;
    }
    // The native path of a file on drive L.
    std::string Native(const std::string& windowsPath) {
        std::string out;
        platform::ResolvePath(windowsPath, out);
        return out;
    }

    // Declared before the session, so it is destroyed after it and the folder outlasts the
    // session's own cleanup.
    testsupport::TempFolder drive{"limits"};
    CAppSession session;
};

}  // namespace limitstest
