// The close action, the saving of the user's settings with the windows' save
// request, and what a market's log-off leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/framework/CWnd.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "runtime/tests/FakeSessionLink.h"
#include "runtime/tests/TestWindows.h"

namespace fs = std::filesystem;

namespace {

// A window that records the save requests it gets and answers them.
class SaveWnd : public CWnd {
public:
    // The window is created at once, so a test can send and post to it as soon as the object
    // exists. The log is kept by reference and has to outlive the window.
    explicit SaveWnd(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {
        CreateEx(0, AfxRegisterWndClass(0), name, WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr);
    }
    // Destroying the window here, while this class's members still exist, lets the last messages
    // reach the WindowProc below with a valid log and name.
    ~SaveWnd() override { DestroyWindow(); }
    // The save request ends here with the chosen answer. The view and close messages are only
    // noted and then handled by the base class as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SAVE_USER_SETTINGS) {
            log_.push_back(name_ + " " + std::to_string(wParam) + "/" + std::to_string(lParam));
            return answer;
        }
        // The wParam of this message is the address of a text, which is copied into the log while
        // the message is being handled.
        if (message == WM_VIEW_REQUEST) log_.push_back(name_ + " view: " + reinterpret_cast<const char*>(wParam));
        if (message == WM_CLOSE_CONNECTION) log_.push_back(name_ + " close");
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // A nonzero answer lets the save go on; 0 refuses it and makes SaveUserSettings return 0.
    LRESULT answer = 1;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class FakeOrderEntry : public COrderEntryDefaults {
public:
    // The mask keeps the index at 0 or 1, one entry for each market.
    CLIENT_DETAIL GetClientDetail(int market) override { return details[market & 1]; }
    void SetClientDetail(int market, const CLIENT_DETAIL& d) override { details[market & 1] = d; }
    CLIENT_DETAIL details[2]{};
};

class FakeTheme : public CThemeStore {
public:
    explicit FakeTheme(FakeSessionLink& s) : session(s) {}
    // The theme is noted among the session's user values, so a test can see its place in the order
    // of writing.
    void SaveTheme(int action, int market) override {
        session.userValues.push_back({market, "<theme " + std::to_string(action) + ">"});
    }
    FakeSessionLink& session;
};

class FakeMessages : public CMessageWindows {
public:
    int GetMsgDownloadActive() override { return hold; }
    void SetMsgDownloadActive(int v) override { hold = v; }
    void RefreshList(CWnd*) override { ++refreshed; }
    // A test sets hold to 1 to see that leaving a market puts it back to 0.
    int hold = 0, refreshed = 0;
};

class LogOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("s1clogoff" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "L");
        // Paths on drive L now lead into the temporary folder, which is where the user database
        // folders are looked for.
        platform::SetDriveMap({{'L', root_ / "L"}});
        for (auto& p : session_.profiles) p.logDrive = "L";
        session_.userIds = {11, 22};
        // Only market 1 gets client details. Those of market 0 stay empty, and a later test relies
        // on that.
        std::strcpy(orderEntry_.details[1].account, "ACC123");
        std::strcpy(orderEntry_.details[1].participant, "PART9");
        orderEntry_.details[1].remember_account = 1;
        orderEntry_.details[1].pro_cli = 2;
        orderEntry_.details[1].remember_participant = 1;
        orderEntry_.details[1].slicing = 1;
        SetRuntimeFeatures({&orderEntry_, &messages_, nullptr, &theme_, nullptr});
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        // The registered features point to members of this fixture, so they are withdrawn before
        // those members go away.
        SetRuntimeFeatures({});
        platform::ResetDriveMap();
        platform::MessageBoxService::Instance().Clear();
        fs::remove_all(root_);
    }
    // The fixture owns the window; the returned pointer is good until the test ends.
    SaveWnd* Register(int kind, const char* name) {
        windows_.push_back(std::make_unique<SaveWnd>(log_, name));
        session_.RegisterWindow(kind, windows_.back().get(), GetCurrentThreadId(), 1);
        return windows_.back().get();
    }
    void MakeTempFile(int market) {
        const fs::path folder =
            root_ / "L" / (market == 0 ? "VRANCDDB-QWXCM" : "VRANCDDB-QWX") / ("User" + std::to_string(session_.userIds[static_cast<size_t>(market)]));
        fs::create_directories(folder);
        std::ofstream(folder / "MWTemp.dat") << "x";
    }

    // The order of these members matters. The theme takes a reference to the session, and the
    // windows write to the log, so they are declared after it and destroyed before it.
    fs::path root_;
    FakeSessionLink session_;
    FakeOrderEntry orderEntry_;
    FakeMessages messages_;
    FakeTheme theme_{session_};
    std::vector<std::string> log_;
    std::vector<std::unique_ptr<SaveWnd>> windows_;
};

// With two markets on, leaving the one that logged on last gives 1 without a question, whatever
// the other values are. Otherwise the answer yes gives 2 and no gives 3. With one market on, the
// temporary file brings the question, with 4 for yes and 5 for no, and without the file the action
// is 6. A lost connection suppresses the question and gives 3 or 5.
TEST_F(LogOffTest, CloseActionsByMarketsTempFileLossAndAnswer) {
    struct Case {
        int loggedOn;      // markets logged on: 1 or 2
        int lastLogon;     // the market that last completed logon
        bool tempFile;     // "MWTemp.dat" in the leaving market's user database folder
        int loss;          // the connection-loss flag
        int answer;        // IDYES / IDNO, 0 when no question may be asked
        int action;
    };
    const Case cases[] = {
        {2, 1, false, 0, 0, 1},     {2, 0, false, 0, IDYES, 2}, {2, 0, false, 0, IDNO, 3},
        {2, 0, false, 1, 0, 3},     {1, 1, true, 0, IDYES, 4},  {1, 1, true, 0, IDNO, 5},
        {1, 1, true, 1, 0, 5},      {1, 1, false, 0, 0, 6},     {1, 1, false, 1, 0, 5},
        {2, 1, true, 1, 0, 1},
    };
    for (const auto& c : cases) {
        // A file left by an earlier case would change the result of the next one.
        fs::remove_all(root_ / "L");
        fs::create_directories(root_ / "L");
        if (c.tempFile) MakeTempFile(1);
        session_.loggedOn = {c.loggedOn == 2 ? 1 : 0, 1};
        session_.lastLogonMarket = c.lastLogon;
        session_.connectionLoss = c.loss;
        auto& boxes = platform::MessageBoxService::Instance();
        boxes.Clear();
        if (c.answer != 0) boxes.PushAnswer(c.answer);
        EXPECT_EQ(CUtility::AskSaveSettings(1), c.action) << c.loggedOn << c.lastLogon << c.tempFile << c.loss;
        // The count also proves the cases in which no question may appear.
        EXPECT_EQ(boxes.Count(), c.answer != 0 ? 1u : 0u) << c.action;
        if (c.answer != 0) {
            EXPECT_EQ(boxes.Texts()[0], "Do You Want To Save the Settings");
        }
    }
}

TEST_F(LogOffTest, SavingWritesInOrderAndAsksEveryWindow) {
    // Options are written as 0 or 1, not as they are held: OptionGreeks 5 comes out as 1 and
    // MarketWatchPriceFont 2 as 0. Those missing from this list, such as OrderConfirmation, are
    // written as 0.
    session_.userOptions = {{"DisablePrimary", 1}, {"MarketWatchPriceFont", 2}, {"AssetWindowPriceFont", 1},
                            {"OptionGreeks", 5}, {"DefaultFromMW", 1}};
    Register(kKindMarketWatch, "mw");
    Register(kKindMktWatchDBHandler, "store");
    Register(kKindMessageWindow, "messages");
    SaveWnd table(log_, "handler");
    // This window is known through the object table alone, not by registration. Its request
    // carries 0 in place of the action, so it logs "handler 1/0".
    session_.objects[5] = OBJECT_TABLE_ENTRY{&table, &table, GetCurrentThreadId()};

    EXPECT_EQ(CUtility::SaveUserSettings(1, 4), 1);
    std::vector<std::string> written;
    for (const auto& [market, text] : session_.userValues) written.push_back(std::to_string(market) + " " + text);
    // The order is part of the check: options, screen size, sections, theme and, last, the client
    // details.
    EXPECT_EQ(written, (std::vector<std::string>{
                           "1 DisablePrimary=1", "1 MarketWatchPriceFont=0", "1 AssetWindowPriceFont=1",
                           "1 OrderConfirmation=0", "1 OrderPriceFocus=0", "1 ImpVolatility=0", "1 OptionGreeks=1",
                           "1 DefaultFromMW=1", "1 <screen size>", "1 <sections 4>", "1 <theme 4>",
                           "1 Client Detail=1;ACC123;2;1;PART9"}));
    EXPECT_EQ(session_.settingsSaved, 1);
    // The five saved fields are cleared; the slicing flag stays.
    EXPECT_STREQ(orderEntry_.details[1].account, "");
    EXPECT_EQ(orderEntry_.details[1].pro_cli, 0);
    EXPECT_EQ(orderEntry_.details[1].slicing, 1);
    // Sent to the market watch and its store at once, posted to the others.
    EXPECT_EQ(log_, (std::vector<std::string>{"mw 1/4", "store 1/4"}));
    // Posted requests wait in the queue, so the other two entries appear only after pumping.
    PumpPending();
    EXPECT_EQ(log_, (std::vector<std::string>{"mw 1/4", "store 1/4", "messages 1/4", "handler 1/0"}));
}

// With these two actions the options and the screen size are skipped, which leaves three values:
// sections, theme and client details.
TEST_F(LogOffTest, ActionsThreeAndFiveStillSaveTheClientAndNotify) {
    Register(kKindMarketWatch, "mw");
    for (int action : {3, 5}) {
        session_.userValues.clear();
        log_.clear();
        EXPECT_EQ(CUtility::SaveUserSettings(0, action), 1);
        // A wrong count stops the test here, before the entries are read by index.
        ASSERT_EQ(session_.userValues.size(), 3u) << action;
        EXPECT_EQ(session_.userValues[0].second, "<sections " + std::to_string(action) + ">");
        EXPECT_EQ(session_.userValues[2].second, "Client Detail=0;;0;0;");
        EXPECT_EQ(log_, (std::vector<std::string>{"mw 0/" + std::to_string(action)}));
    }
}

TEST_F(LogOffTest, AWindowThatRefusesEndsTheSave) {
    SaveWnd* first = Register(kKindMarketWatch, "mw1");
    Register(kKindMarketWatch, "mw2");
    Register(kKindMktWatchDBHandler, "store");
    Register(kKindMessageWindow, "messages");
    first->answer = 0;
    EXPECT_EQ(CUtility::SaveUserSettings(1, 6), 0);
    // Pumping shows that nothing was posted either: after the first refusal the second market
    // watch, the store and the message window are not asked.
    PumpPending();
    EXPECT_EQ(log_, (std::vector<std::string>{"mw1 1/6"}));
}

// Posting to a destroyed window fails and the result is 0, but the market watch has already had
// its request by then; it is not taken back.
TEST_F(LogOffTest, AFailedPostEndsTheSave) {
    Register(kKindMarketWatch, "mw");
    SaveWnd gone(log_, "gone");
    gone.DestroyWindow();
    session_.objects[3] = OBJECT_TABLE_ENTRY{&gone, &gone, GetCurrentThreadId()};
    EXPECT_EQ(CUtility::SaveUserSettings(1, 6), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"mw 1/6"}));
}

// With one market on and no temporary file, the close action is 6, the number the windows receive.
// The connection is closed before the save requests go out, and the main window is closed last.
TEST_F(LogOffTest, TheLastMarketReturnsToTheLogonView) {
    SaveWnd main(log_, "main");
    session_.mainFrame = &main;
    SaveWnd* logon = Register(kKindLogon, "logon");
    Register(kKindMessageWindow, "messages");
    SaveWnd connection(log_, "link");
    session_.connections[1] = &connection;
    session_.loggedOn = {0, 1};
    session_.zOrder = {&main};
    ::EnableWindow(logon->GetSafeHwnd(), FALSE);

    CUtility::LogOffMarket(1);
    PumpPending();
    EXPECT_EQ(session_.loggedOn[1], 0);
    EXPECT_TRUE(session_.zOrder.empty());
    EXPECT_EQ(session_.loggedOff, 1);
    // The logon window was created hidden and then disabled, so both states must come from the
    // log-off.
    EXPECT_TRUE(::IsWindowVisible(logon->GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowEnabled(logon->GetSafeHwnd()));
    EXPECT_EQ(session_.accelerators, 143u);
    EXPECT_EQ(log_, (std::vector<std::string>{"link close", "logon 1/6", "messages 1/6",
                                              "messages view: F&O Market Logged OFF ", "main close"}));
}

// Market 1 stays on, so it becomes the current one and the logon window stays hidden. The user
// database is closed and the reset done for the leaving market 0 only.
TEST_F(LogOffTest, OneOfTwoMarketsLeavesTheOtherCurrent) {
    SaveWnd* logon = Register(kKindLogon, "logon");
    SaveWnd connection(log_, "link");
    session_.connections[0] = &connection;
    session_.loggedOn = {1, 1};
    session_.currentMarket = 0;
    session_.lastLogonMarket = 1;
    messages_.hold = 1;

    CUtility::LogOffMarket(0);
    EXPECT_EQ(session_.currentMarket, 1);
    EXPECT_EQ(session_.closedUserDatabases, (std::vector<int>{0}));
    EXPECT_EQ(session_.resets, (std::vector<int>{0}));
    EXPECT_EQ(messages_.hold, 0);
    EXPECT_EQ(session_.loggedOn[0], 0);
    EXPECT_EQ(session_.instrumentRefreshes, 1);
    EXPECT_FALSE(::IsWindowVisible(logon->GetSafeHwnd()));
    EXPECT_EQ(session_.loggedOff, 0);
    // Only the first entry is fixed here: the connection is closed before any window is told.
    EXPECT_EQ(log_.front(), "link close");
}

// The argument is the market being left. Market 1 stays current and becomes the last one logged
// on, while the user id is 11, that of market 0.
TEST_F(LogOffTest, SetCurrentMarketOfTheOtherMarketTakesItsUserId) {
    session_.loggedOn = {1, 1};
    session_.currentMarket = 1;
    session_.lastLogonMarket = 0;
    CUtility::SetCurrentMarket(0);  // not the current one
    EXPECT_EQ(session_.currentMarket, 1);
    EXPECT_EQ(session_.lastLogonMarket, 1);
    EXPECT_EQ(session_.currentUserId, 11);
    session_.loggedOn = {1, 0};
    messages_.hold = 1;
    // With a single market on, the current market is not switched. The one closed database is
    // counted over both calls.
    CUtility::SetCurrentMarket(1);  // the current one, one market on
    EXPECT_EQ(session_.currentMarket, 1);
    EXPECT_TRUE(session_.closedUserDatabases.size() == 1);
    EXPECT_EQ(messages_.hold, 0);
}

}  // namespace
