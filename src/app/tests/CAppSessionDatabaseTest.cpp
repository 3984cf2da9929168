// The session's database contexts on seven threads (the test thread as the
// main thread and six real UI threads) over a real temporary database.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "localdb/CRDMDB.h"
#include "localdb/InitialFiles.h"
#include "platform/framework/CWinThread.h"
#include "platform/framework/CWnd.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKorvThread.h"
#include "runtime/CRegistry.h"
#include "runtime/ThreadObjectFactory.h"
#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kUser = 1001;

// The real database, with opens and closes that fail on one chosen thread.
class ContextDb : public CRDMDB {
public:
    int OpenDatabase(int16_t dbn, const char* name, const char* mode, int16_t market, LDB_DB_CONTEXT* ctx) override {
        ++opens;
        if (GetCurrentThreadId() == failOpenOn.load()) return kLdbNotFound;
        return CRDMDB::OpenDatabase(dbn, name, mode, market, ctx);
    }
    int CloseDatabase(int16_t market, LDB_DB_CONTEXT* ctx) override {
        const DWORD self = GetCurrentThreadId();
        if (self == failCloseOn[0].load() || self == failCloseOn[1].load()) return 1;
        return CRDMDB::CloseDatabase(market, ctx);
    }
    std::atomic<int> opens{0};
    std::atomic<DWORD> failOpenOn{0};
    std::atomic<DWORD> failCloseOn[2] = {0, 0};
};

// The main frame's part: it closes the main thread's user context.
class FakeMainFrame : public CWnd {
protected:
    LRESULT OnCloseThreadDB(WPARAM market, LPARAM) {
        CAppSession* s = GetAppSession();
        return s ? s->CloseIndividualDB(static_cast<int>(market)) : 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FakeMainFrame, CWnd)
ON_MESSAGE(WM_THREAD_CLOSE_INDIVIDUAL_DB, OnCloseThreadDB)
END_MESSAGE_MAP()

class DatabaseContexts : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testsupport::MakeTempFolder("dbcontexts");
        fs::create_directories(folder + "/L/VRANCDDB-QWX");
        fs::create_directories(folder + "/registry");
        platform::SetRegistryFolder(folder + "/registry");
        platform::SetDriveMap({{'L', folder + "/L"}});
        root = folder + "/L/VRANCDDB-QWX";
        ASSERT_EQ(db.InitializeTFS(root.c_str()), 0);
        std::string error;
        ASSERT_TRUE(localdb::WriteInitialUserDatabase(root, error)) << error;
        ASSERT_TRUE(localdb::WriteEmptyCommonDatabase(root, error)) << error;
        platform::MessageBoxService::Instance().Clear();

        session = std::make_unique<CAppSession>();
        session->m_pDatabase = &db;
        for (int m : {0, 1}) {
            CConfig::SetField(session->GetConfig(m).m_Current.LogDrive, "L");
            session->GetMarketSession(m).m_UserId = kUser;
        }
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Main Frame", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                   nullptr));
        session->SetMainFrame(&frame);
        session->RegisterWindow(0, &frame, GetCurrentThreadId(), 1);
        CKorvThread::StartThreads(&mainThread);
    }
    void TearDown() override {
        session->CloseCommonDatabases();
        session->CloseIndividualDatabases(0);
        session->CloseIndividualDatabases(1);
        std::vector<std::shared_ptr<platform::ThreadExitState>> exits;
        for (int n = 1; n <= 6; ++n)
            if (CWinThread* t = session->GetThread(n)) exits.push_back(t->ExitState());
        CKorvThread::StopThreads();
        for (auto& e : exits) EXPECT_TRUE(e->Wait(10000));
        ThreadObjectFactory::Reset();
        frame.DestroyWindow();
        session.reset();
        db.TerminateTFS();
        platform::MessageBoxService::Instance().Clear();
        platform::ResetDriveMap();
        platform::SetRegistryFolder("");
        testsupport::RemoveFolder(folder);
    }
    DWORD ThreadId(int n) { return session->GetThread(n)->m_nThreadID; }
    std::vector<int> CommonFlags() {
        std::vector<int> f;
        for (int i = 0; i < 7; ++i) f.push_back(session->GetCommonDbFlag(i));
        return f;
    }
    std::vector<int> UserFlags(int market) {
        std::vector<int> f;
        for (int i = 0; i < 7; ++i) f.push_back(session->GetUserDbFlag(i, market));
        return f;
    }
    static std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }

    std::string folder, root;
    ContextDb db;
    std::unique_ptr<CAppSession> session;
    CWinThread mainThread;
    FakeMainFrame frame;
};

const std::vector<int> kAll{1, 1, 1, 1, 1, 1, 1};
const std::vector<int> kNone{0, 0, 0, 0, 0, 0, 0};

// Every thread opens its own contexts; a second open opens nothing; closing
// one market's user contexts leaves the other market's open.
TEST_F(DatabaseContexts, EveryThreadOpensOnceAndClosesItsOwn) {
    ASSERT_EQ(session->OpenCommonDatabases(1), 1) << ::testing::PrintToString(Boxes());
    EXPECT_EQ(CommonFlags(), kAll);
    EXPECT_EQ(db.opens.load(), 7);
    EXPECT_EQ(session->OpenCommonDatabases(1), 1);
    EXPECT_EQ(db.opens.load(), 7);

    ASSERT_EQ(session->OpenIndividualDatabases(1), 1) << ::testing::PrintToString(Boxes());
    ASSERT_EQ(session->OpenIndividualDatabases(0), 1);
    EXPECT_EQ(UserFlags(1), kAll);
    EXPECT_EQ(UserFlags(0), kAll);
    // The user's folder was made from INITIAL with the user's own dictionary.
    EXPECT_TRUE(fs::exists(root + "/User1001/User1001.dbd"));
    EXPECT_EQ(session->m_CreateUserDbResult.load(), 1);  // made by the first open, there since
    CRegistry key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, CAppRegistry::kRootPath, "Application Settings", 0), 1);
    EXPECT_EQ(key.ReadString("DBRetentionDrive_CD"), "A");
    EXPECT_EQ(key.ReadString("DBRetentionDrive"), "A");

    EXPECT_EQ(session->CloseIndividualDatabases(1), 1);
    EXPECT_EQ(UserFlags(1), kNone);
    EXPECT_EQ(UserFlags(0), kAll);
    EXPECT_EQ(session->CloseCommonDatabases(), 1);
    EXPECT_EQ(CommonFlags(), kNone);
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

// A slot without a live thread window is skipped by every fan-out and
// reported by none.
TEST_F(DatabaseContexts, AnEmptySlotIsSkipped) {
    CWinThread* five = session->GetThread(5);
    session->SetThread(5, nullptr);
    EXPECT_EQ(session->OpenCommonDatabases(1), 1);
    EXPECT_EQ(session->OpenIndividualDatabases(1), 1);
    EXPECT_EQ(session->CloseCommonDatabases(), 1);
    EXPECT_EQ(session->CloseIndividualDatabases(1), 1);
    session->SetThread(5, five);
    session->SetThreadId(5, five->m_nThreadID);
    EXPECT_EQ(db.opens.load(), 12);
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

// An open that fails stops the fan-out at that thread; those before stay
// open, those after are not asked.
TEST_F(DatabaseContexts, AFailedOpenStopsAtItsThread) {
    db.failOpenOn = ThreadId(3);
    EXPECT_EQ(session->OpenCommonDatabases(1), 0);
    EXPECT_EQ(CommonFlags(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(db.opens.load(), 4);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error while opening  common database for thread 3"});

    platform::MessageBoxService::Instance().Clear();
    db.failOpenOn = GetCurrentThreadId();
    EXPECT_EQ(session->OpenIndividualDatabases(1), 0);
    EXPECT_EQ(UserFlags(1), kNone);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error while opening  individual database for thread 0"});
}

// A close that fails is reported per thread, keeps that thread marked open,
// does not stop the others, and is tried again by the next close.
TEST_F(DatabaseContexts, FailedClosesAreReportedPerThreadAndTriedAgain) {
    ASSERT_EQ(session->OpenCommonDatabases(1), 1);
    ASSERT_EQ(session->OpenIndividualDatabases(1), 1);
    db.failCloseOn[0] = ThreadId(2);
    db.failCloseOn[1] = ThreadId(5);
    EXPECT_EQ(session->CloseCommonDatabases(), 1);
    EXPECT_EQ(CommonFlags(), (std::vector<int>{0, 0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(session->CloseIndividualDatabases(1), 1);
    EXPECT_EQ(UserFlags(1), (std::vector<int>{0, 0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error while closing common database for thread 2",
                                                 "Error while closing common database for thread 5",
                                                 "Error while closing individual database for thread 2",
                                                 "Error while closing individual database for thread 5"}));
    db.failCloseOn[0] = db.failCloseOn[1] = 0;
    EXPECT_EQ(session->CloseCommonDatabases(), 1);
    EXPECT_EQ(session->CloseIndividualDatabases(1), 1);
    EXPECT_EQ(CommonFlags(), kNone);
    EXPECT_EQ(UserFlags(1), kNone);
}

// The user's folder that cannot be made opens nothing, even where the thread
// already had the database open; a user without a folder is not opened and
// nothing is said.
TEST_F(DatabaseContexts, TheUserFolderDecidesTheOpen) {
    ASSERT_EQ(session->OpenIndividualDB(1), 1);
    session->GetMarketSession(1).m_UserId = 123456;  // names no folder
    EXPECT_EQ(session->OpenIndividualDB(1), 0);
    EXPECT_EQ(session->m_CreateUserDbResult.load(), 0);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "Error while making the Local Database User Specific directory");
    session->GetMarketSession(1).m_UserId = kUser;

    platform::MessageBoxService::Instance().Clear();
    EXPECT_EQ(session->OpenUserDBIfPresent(0, 2002), 0);
    EXPECT_EQ(session->GetUserDbFlag(0, 0), 0);
    EXPECT_EQ(session->OpenUserDBIfPresent(0, kUser), 1);
    EXPECT_EQ(session->GetUserDbFlag(0, 0), 1);
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

// The uploader's own context: its flag follows the outcome, and a close
// without an open is skipped.
TEST_F(DatabaseContexts, TheUploadContextKeepsItsOwnFlag) {
    EXPECT_EQ(session->CloseUploadUserDB(1), 1);
    ASSERT_EQ(session->OpenUploadUserDB(1), 0);  // no user folder yet
    EXPECT_EQ(session->GetUploadDbFlag(), 0);
    ASSERT_EQ(session->OpenIndividualDBForUpload(1), 1);  // makes the folder, skips the housekeeping
    EXPECT_EQ(CAppRegistry().GetAppValue("DBRetentionDrive_CD"), "");
    ASSERT_EQ(session->CloseIndividualDB(1), 1);
    ASSERT_EQ(session->OpenUploadUserDB(1), 1);
    EXPECT_EQ(session->GetUploadDbFlag(), 1);
    db.failCloseOn[0] = GetCurrentThreadId();
    EXPECT_EQ(session->CloseUploadUserDB(1), 0);
    EXPECT_EQ(session->GetUploadDbFlag(), 1);
    db.failCloseOn[0] = 0;
    EXPECT_EQ(session->CloseUploadUserDB(1), 1);
    EXPECT_EQ(session->GetUploadDbFlag(), 0);
}

}  // namespace
