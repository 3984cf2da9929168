// The logon view on the headless display: the field checks as a dealer
// meets them, Confirm, a refusal, the dealer step, the time-out and
// pictures of the view.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "HostTestSupport.h"
#include "LogonTestSupport.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/WindowMessages.h"
#include "common/TransactionCodes.h"
#include "host/CLogon.h"
#include "host/HostWire.h"
#include "localdb/PasswordVerifier.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/gfx/TextEngine.h"
#include "platform/window/MessageBox.h"
#include "platform/controls/ControlDefs.h"
#include "platform/sys/Paths.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"
#include "test-support/WindowText.h"
#include "tools/mastergen/MasterGen.h"
#include "ui/UiServices.h"

using namespace hosttest;

namespace {

// The profile, the configuration window's answers and the common database as
// a test sets them.
struct FakeViewServices : CLogonViewServices {
    std::string profile = "CDPROFILE";
    std::vector<int> answers;  // taken in order; the profile is set on OK
    int asked = 0, applied = 0, commonOpen = 1;
    std::string GetProfileName(int) override { return profile; }
    int RunConfiguration(CWnd*, int) override {
        // When the answers run out the window is taken as cancelled (2). Without that, a view that
        // asks again after other answers could go on asking for ever.
        const int a = asked < static_cast<int>(answers.size()) ? answers[asked] : 2;
        ++asked;
        // Only an OK stores a profile, so a view that looks the name up again after any other
        // answer still finds it empty.
        if (a == 1) profile = "CDPROFILE";
        return a;
    }
    void ApplyAddresses(int) override { ++applied; }
    int OpenCommonDB(int) override { return commonOpen; }
    void CloseCommonDatabases() override { ++closed; }
    char LogDrive() override { return 'Q'; }
    MasterUploadTarget* UploadTarget() override { return &target; }
    void OpenReportConnection(int market) override { reportOpened = market; }
    bool PostReportLogon(REPORT_LOGON_RECORD* r) override {
        // The fake takes ownership of the record and deletes the one it held before.
        record.reset(r);
        return true;
    }
    void UpdateTransactionCosts() override { ++costUpdates; }
    void SetUserId(int market, const std::string& text) override { userIds[market] = text; }
    void SetMemberId(int market, const std::string& text) override { memberIds[market] = text; }
    void PurgeShortDescriptors(int market) override { purged.push_back(market); }
    void SetUserStatusFlag(int market, int16_t value) override { statusFlags.emplace_back(market, value); }
    std::vector<std::pair<int, int16_t>> statusFlags;
    int reportOpened = -1;
    std::unique_ptr<REPORT_LOGON_RECORD> record;
    int costUpdates = 0;
    std::map<int, std::string> userIds, memberIds;
    std::vector<int> purged;

    // Takes every record; counts what was written.
    struct Target : MasterUploadTarget {
        // Counts participant and contract updates. Assets, spreads and cross-currency lines are
        // accepted without being counted.
        int written = 0;
        int ReadParticipant(int32_t, const char*) override { return -2; }
        int ReadContract(int32_t) override { return -2; }
        int UpdateParticipant(int32_t, const char*, PARTICIPANT_FILE_LINE*, int, platform::CrtFile*) override {
            ++written;
            return 0;
        }
        int UpdateContract(int32_t, CONTRACT_FILE_LINE*, int, platform::CrtFile*) override {
            ++written;
            return 0;
        }
        int WriteAsset(const AssetLine&) override { return 0; }
        void ClearSpreads() override {}
        int AddSpread(SPDCONTRACT_FILE_LINE*, int32_t) override { return 0; }
        void ClearCrossCurrency() override {}
        int AddCrossCurrency(CROSSCURR_FILE_LINE*, int32_t) override { return 0; }
    } target;
    int closed = 0;
};

// The shell's fonts, as the program gives them to the view's labels and
// edits: the pictures show the faces a dealer sees.
class SessionFonts : public ui::CUiServices {
public:
    // Keeps a reference, so the session must outlive this object. The fixture declares session
    // before fonts for that reason.
    explicit SessionFonts(CAppSession& session) : session_(session) {}
    // The one service with a real answer here: the font comes from the test's own session, so a
    // test can compare handles with it. The others return empty values.
    CFont* GetAppFont(int index) override { return session_.GetFontObject(index); }
    CComboBox* GetSymbolList(bool) override { return nullptr; }
    const std::vector<double>& GetExpiryDates() override { return dates_; }
    HWND GetMainWindow() override { return nullptr; }
    int GetOptionChainSelectionFlag() override { return 0; }
    bool GetOptionChainSelection(ui::SelectedContract&) override { return false; }
    bool GetMarketWatchSelection(ui::SelectedContract&) override { return false; }
    char GetBookTypeLetter(int) override { return 0; }
    int LookupInstrumentCode(const std::string&) override { return 0; }

private:
    CAppSession& session_;
    std::vector<double> dates_;
};

// A test fills the fields with Type or Logon, delivers host messages with Reply, and then reads
// the status text, the posts in link and the calls recorded in confirm. GoogleTest builds a new
// fixture for each test, so the view, the session and the fakes start fresh; the display, the
// message box service and the registered pointers are shared by the process.
class LogonViewTest : public ::testing::Test {
protected:
    // Runs once per test suite, not per test. LogonUploadTest inherits it, so it runs again for
    // that suite.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        hostSettings.profile["LogonKeyFile"] = std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf";
        // This and the calls below register plain pointers to members of the fixture. They must be
        // cleared again before the fixture is destroyed, or the next user would follow a dangling
        // pointer.
        SetHostSettings(&hostSettings);
        // The service is shared by the whole process; without this, boxes from an earlier test
        // would be counted in this one.
        platform::MessageBoxService::Instance().Clear();
        // A password equal to this setting is turned back with "Password must be changed" unless
        // the dealer changes it.
        link.settings["DefaultInitialPassword"] = "init1234";
        CLogon::SetHelperLink(&link);
        CLogon::SetViewServices(&confirm);
        // Must be set before the window is created, since the view is created visible and may look
        // at it at once.
        session.m_LogonViewOpened = 1;  // the frame shows the view for a logon
        ui::SetUiServices(&fonts);
        view = std::make_unique<CLogon>();
        view->CreateEx(0, AfxRegisterWndClass(0), "Logon", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1024, 700), nullptr,
                       0);
        // The view holds the link by now: later posts still arrive in link although the registered
        // pointer is null again. That is why TearDown has no such call.
        CLogon::SetHelperLink(nullptr);
    }
    void TearDown() override {
        // The window goes first, while the fonts, services and settings it may use during
        // destruction are still registered.
        view->DestroyWindow();
        ui::SetUiServices(nullptr);
        CLogon::SetViewServices(nullptr);
        SetHostSettings(nullptr);
    }
    void Type(int control, const char* text) { view->GetCtrl(control)->SetWindowText(text); }
    // Overwrites all four fields before Confirm, so nothing left from an earlier attempt in the
    // same test can take part. An empty fresh means that no password change is asked for.
    void Logon(const char* user, const char* member, const char* password, const char* fresh = "") {
        Type(CLogon::kUserId, user);
        Type(CLogon::kMemberId, member);
        Type(CLogon::kPassword, password);
        Type(CLogon::kNewPassword, fresh);
        view->OnControlEnter(CLogon::kConfirm, 0);
    }
    // Delivers one host message as the view's window would get it. The high word of WPARAM carries
    // the length, so a message must stay below 65536 bytes. SendMessage returns after the view has
    // handled it, so a test can check the result on the next line.
    void Reply(std::vector<uint8_t> b) {
        view->SendMessage(WM_HOST_DATA, MAKEWPARAM(0x0101, b.size()), PooledCopy(b));
    }
    // Builds a 182-byte reply: a zeroed 40-byte header with the code at 10, the error at 12 and
    // the length at 38 in the machine's byte order, then text from byte 54 padded with spaces. At
    // most 182 - 54 = 128 characters of text fit. With error 0 the same layout serves as a reply
    // that is not a refusal.
    static std::vector<uint8_t> Refusal(int16_t code, int16_t error, const char* text) {
        std::vector<uint8_t> b(182, ' ');
        std::memset(b.data(), 0, 40);
        std::memcpy(b.data() + 10, &code, 2);
        std::memcpy(b.data() + 12, &error, 2);
        const int16_t n = 182;
        std::memcpy(b.data() + 38, &n, 2);
        std::memcpy(b.data() + 54, text, std::strlen(text));
        return b;
    }
    void Save(const std::string& name) {
        // Painting has to be finished before the picture is composed, so the view is invalidated,
        // repainted at once and the waiting messages are handled. Tests also rely on this to let
        // the view catch up with changed session state.
        view->Invalidate();
        view->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(view->GetSafeHwnd());
        // A failed ASSERT in a helper leaves only the helper; the test that called Save goes on.
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    std::string Status() const { return view->GetStatusText(); }
    size_t Sent() const { return link.posts.size(); }

    // The order of these members matters. They are destroyed from last to first, so the view goes
    // before the fakes and the session it works with.
    CAppSession session;  // the pooled buffers of the replies
    SessionFonts fonts{session};
    FakeSettings hostSettings;
    FakeLogonLink link;
    FakeViewServices confirm;
    std::unique_ptr<CLogon> view;
};

// The captions take the shell's large font, resolved to a face the terminal
// ships (the one a dealer sees on screen).
TEST_F(LogonViewTest, CaptionsUseTheShellsLargeFontInAShippedFace) {
    HWND caption = nullptr;
    // The caption is found by its text among the view's direct children.
    for (HWND c = ::GetWindow(view->GetSafeHwnd(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (testsupport::WindowText(c) == "Market ID") caption = c;
    ASSERT_NE(caption, nullptr);
    auto* font = reinterpret_cast<HFONT>(::SendMessage(caption, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // Comparing handles shows that the caption uses the session's own font object and not a copy
    // that looks the same.
    EXPECT_EQ(font, session.GetFontObject(0)->GetSafeHandle());
    LOGFONT lf{};
    ASSERT_GT(::GetObject(font, sizeof lf, &lf), 0);
    // The font's logical face name is mapped the way the text engine does it, so the check is on
    // the face that gets drawn, not on the name asked for.
    EXPECT_EQ(platform::gfx::text::MapFaceName(lf.lfFaceName, lf.lfPitchAndFamily), "Liberation Serif");
    EXPECT_GE(lf.lfWeight, 700);
}

TEST_F(LogonViewTest, TheFieldChecksAsTheDealerMeetsThem) {
    Save("logon_view.png");
    // Each of the four attempts breaks just one check, so the status text tells which check
    // stopped it.
    Logon("", "DEM01", "demo1001");
    EXPECT_EQ(Status(), "The User Id must be entered");
    Logon("1001", "", "demo1001");
    EXPECT_EQ(Status(), "Trading Member must be entered");
    Logon("1001", "DEM01", "");
    EXPECT_EQ(Status(), "The Password must be entered");
    // This is the DefaultInitialPassword from SetUp with the new password left empty, so the field
    // is filled but still not accepted.
    Logon("1001", "DEM01", "init1234");
    EXPECT_EQ(Status(), "Password must be changed");
    // Counts over all four attempts: a failed field check must stop Confirm before anything is
    // posted.
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(LogonViewTest, ConfirmSendsTheLogonAndIgnoresASecondConfirm) {
    Logon("1001", "DEM01", "demo1001");
    EXPECT_EQ(Status(), "Sending Logon message to Host - Please wait");
    EXPECT_EQ(Sent(), 1u);
    EXPECT_TRUE(view->IsTimerRunning());
    EXPECT_FALSE(view->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
    // Both buttons are called directly, past any disabled state on screen, so the view itself has
    // to ignore them while an attempt runs. A second post would raise the count to 2.
    view->OnControlEnter(CLogon::kConfirm, 0);
    view->OnControlEnter(CLogon::kCancel, 0);
    EXPECT_EQ(Sent(), 1u) << "nothing while the logon runs";
    EXPECT_EQ(Status(), "Sending Logon message to Host - Please wait");
}

TEST_F(LogonViewTest, ARefusalShowsTheHostsFirstSentence) {
    Logon("1001", "DEM01", "wrong123");
    Reply(Refusal(2311, 16001, "Invalid User Id or Password. Please try again."));
    // Just the first sentence is shown, and the expected text ends in a space where the full stop
    // stood.
    EXPECT_EQ(Status(), "Invalid User Id or Password ");
    EXPECT_FALSE(view->IsTimerRunning());
    EXPECT_TRUE(view->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
    EXPECT_EQ(link.session.m_LogonInProgress.load(), 0);
    Save("logon_refused.png");
}

TEST_F(LogonViewTest, AnExpiredPasswordKeepsUserAndMember) {
    Logon("5001", "DEM01", "old50011");
    // The error number makes the difference: 16053 must empty the password but keep user and
    // member, so that the dealer need not type them again.
    Reply(Refusal(2311, 16053, "Password has expired. Enter a new one."));
    EXPECT_EQ(Status(), "Password has expired ");
    std::string user, member, password;
    view->GetCtrl(CLogon::kUserId)->GetWindowText(user);
    view->GetCtrl(CLogon::kMemberId)->GetWindowText(member);
    view->GetCtrl(CLogon::kPassword)->GetWindowText(password);
    EXPECT_EQ(user, "5001");
    EXPECT_EQ(member, "DEM01");
    EXPECT_EQ(password, "");
}

TEST_F(LogonViewTest, NoAnswerWithinThirtySeconds) {
    Logon("1001", "DEM01", "demo1001");
    // The timer message is sent by hand, so the test does not wait thirty seconds.
    view->SendMessage(WM_TIMER, CLogon::kLogonTimer, 0);
    EXPECT_EQ(Status(),
              "Connection to the System cannot be established - please try again. If the problem continues, please "
              "call support.");
    EXPECT_TRUE(view->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
    EXPECT_EQ(link.session.m_LogonInProgress.load(), 0);
    // The loss of the link is reported even though no attempt is running any more; the newer text
    // replaces the time-out text.
    view->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0);
    EXPECT_EQ(Status(), "Interactive connection is not available");
}

// The session's logon flag is up from the request until the attempt ends,
// whichever way it ends; the dealer may then confirm again (and the System
// Configuration window save again).
TEST_F(LogonViewTest, EveryEndOfAnAttemptTakesTheSessionsLogonFlagDown) {
    struct End {
        const char* name;
        std::function<void()> act;
        // False just skips the second Confirm below; it does not check that a retry would fail.
        bool retry;  // Confirm with the same fields sends the logon again
    };
    const End ends[] = {
        {"refusal", [&] { Reply(Refusal(2311, 16001, "Invalid User Id or Password. Please try again.")); }, true},
        {"expired password", [&] { Reply(Refusal(2311, 16053, "Password has expired. Enter a new one.")); }, false},
        {"time-out", [&] { view->SendMessage(WM_TIMER, CLogon::kLogonTimer, 0); }, true},
        {"link lost", [&] { view->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0); }, true},
        {"link lost after the host accepted",
         [&] {
             // Error 0 makes this an accepted reply. The flag must survive it, because the attempt
             // ends later, here with the lost link.
             Reply(Refusal(7307, 0, ""));  // accepted: the attempt goes on
             EXPECT_EQ(session.m_LogonInProgress, 1);
             view->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0);
             EXPECT_EQ(Status(), "Interactive connection is not available");
         },
         true},
        {"escape", [&] { view->OnEscape(); }, true},
        {"dealer step",
         [&] {
             // Set inside the step because the loop puts the user type back to -1 before each
             // attempt.
             link.session.m_UserType = 1;  // as the helper stores it from the 2301
             Reply(Refusal(1234, 0, ""));
         },
         false},
        {"end of logon", [&] { view->SendMessage(WM_LOGON_STATE, 1, 0); }, false},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.name);
        // Each round starts from the same state, so one way of ending cannot hide a flag that
        // another left up. Clearing posts lets Sent() count from 0 again.
        link.session.Reset();
        link.session.m_UserType = -1;
        session.m_LogonViewOpened = 1;
        view->ResetView();
        link.posts.clear();
        Logon("1001", "DEM01", "demo1001");
        ASSERT_EQ(Sent(), 1u);
        EXPECT_EQ(session.m_LogonInProgress, 1);
        // The fake link records the post but leaves this flag alone. Without raising it here, the
        // check after the step would pass even if the view cleared nothing.
        link.session.m_LogonInProgress.store(1);  // as the helper marks the post
        e.act();
        // There are two flags, one in the application session and one in the link's market
        // session, and every ending has to take both down.
        EXPECT_EQ(session.m_LogonInProgress, 0);
        EXPECT_EQ(link.session.m_LogonInProgress.load(), 0);
        if (!e.retry) continue;
        EXPECT_TRUE(view->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
        Logon("1001", "DEM01", "demo1001");
        // One post from the first attempt and one from the retry, as posts is not cleared in
        // between.
        EXPECT_EQ(Sent(), 2u);
        EXPECT_EQ(session.m_LogonInProgress, 1);
    }
    view->OnEscape();
    EXPECT_EQ(session.m_LogonInProgress, 0);

    // A request that cannot be posted never raises it.
    link.session.Reset();
    // From here on PostToHost reports failure. The fake still records the post, so the test looks
    // at the status and the flag instead of the count.
    link.postResult = 0;
    Logon("1001", "DEM01", "demo1001");
    EXPECT_EQ(Status(), "Fatal error");
    EXPECT_EQ(session.m_LogonInProgress, 0);
}

// The logon's local-database updates that wait in the view's queue are
// stored in commits of at most a thousand; any other reply ends a commit, so
// the trailer is handled after the updates before it and before those after.
TEST_F(LogonViewTest, WaitingUpdatesAreStoredInCommitsOfAThousand) {
    // Builds an otherwise zeroed message with its code and length in the machine's byte order, as
    // the outer header has them. The length must be at least 40, or the writes at 10 and 38 would
    // run past the end.
    auto message = [](int16_t code, int16_t length) {
        std::vector<uint8_t> m(static_cast<size_t>(length), 0);
        std::memcpy(m.data() + 10, &code, 2);
        std::memcpy(m.data() + 38, &length, 2);
        return m;
    };
    // The outer message is 338 bytes: its own 40-byte header and an inner message of 298 bytes.
    // The inner code therefore sits at 40 + 10 = 50 and the inner length at 40 + 38 = 78.
    std::vector<uint8_t> update = message(TC_LDB_UPDATE_WRAPPER, 40 + 298);
    // The inner message's header as the host sends it, big-endian.
    host::PutBe16(update.data() + 40 + 10, TC_CONTRACT_UPDATE);
    host::PutBe16(update.data() + 40 + 38, 298);
    auto post = [&](const std::vector<uint8_t>& b) {
        // Posted, not sent: the updates must wait in the queue together for the view to gather
        // them into commits. Sent one at a time, no others would be waiting.
        ASSERT_TRUE(view->PostMessage(WM_HOST_DATA, MAKEWPARAM(0x0101, b.size()), PooledCopy(b)));
    };
    // 2500 updates make two full commits and one of 500, which the trailer cuts off. The two
    // posted after the trailer need a commit of their own, giving 2502 in all.
    for (int i = 0; i < 2500; ++i) post(update);
    post(message(TC_LDB_UPDATE_TRAILER, 40));
    post(update);
    post(update);
    PumpPending();
    EXPECT_EQ(link.updates.size(), 2502u);
    std::vector<std::string> steps;
    // Keeps the begin and end of each commit and the stored date, and drops other calls so that
    // they cannot disturb the comparison.
    for (const std::string& c : link.calls)
        if (c.find("updates") != std::string::npos || c.rfind("store date", 0) == 0) steps.push_back(c);
    // The numbers are running totals. The third commit holds 2500 - 2000 = 500 updates, and "store
    // date 0" standing between two commits shows that the trailer was handled in its place.
    const std::vector<std::string> expected = {
        "begin updates", "end updates after 1000", "begin updates", "end updates after 2000",
        "begin updates", "end updates after 2500", "store date 0",  "begin updates",
        "end updates after 2502"};
    EXPECT_EQ(steps, expected);
    ASSERT_FALSE(link.posts.empty());
    EXPECT_EQ(host::HeaderCode(link.posts.back().bytes.data()), TC_SYSTEM_INFO_REQ);  // after the trailer
}

TEST_F(LogonViewTest, AControlUserIsAskedForTheDealer) {
    // The user type must be in the session before the reply arrives, because the view looks at it
    // while handling the reply.
    link.session.m_UserType = 1;  // as the helper stores it from the 2301
    link.session.m_DealerUserType = 1;
    Reply(Refusal(1234, 0, ""));  // a reply that needs nothing: not accepted, no text
    EXPECT_EQ(Status(), "Please enter the Dealer Id");
    EXPECT_TRUE(view->GetCtrl(CLogon::kDealerId)->IsWindowVisible());
    // The user stays locked in the dealer step; what is left to enter is the Dealer Id.
    EXPECT_FALSE(view->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
    Save("logon_dealer_step.png");
    Type(CLogon::kDealerId, "1002");
    view->OnControlEnter(CLogon::kConfirm, 0);
    ASSERT_EQ(Sent(), 1u);
    int16_t code;
    // The code is at byte 10 of the posted message. Confirm in this step sends 2310, not the logon
    // again.
    std::memcpy(&code, link.posts[0].bytes.data() + 10, 2);
    EXPECT_EQ(code, 2310);
}

TEST_F(LogonViewTest, AMarketWithoutAProfileAsksForTheConfiguration) {
    struct Case {
        // The window's answers in order, then the expected number of questions, of applied
        // addresses and of posts. For {0, 2} the answer 0 brings the question back and 2 cancels,
        // so it is asked twice and nothing is sent.
        std::vector<int> answers;
        int asked, applied;
        size_t sent;
    };
    // Cancel ends the Confirm; OK goes on with the profile's addresses; any
    // other answer asks again.
    for (const Case& c : {Case{{2}, 1, 0, 0u}, Case{{1}, 1, 1, 1u}, Case{{0, 2}, 2, 0, 0u}}) {
        SCOPED_TRACE(c.answers.size());
        // The empty profile name is what makes Confirm ask. It is cleared in every round because
        // an OK fills it in.
        confirm.profile.clear();
        confirm.answers = c.answers;
        // The fake also uses asked as its position in answers, so it must be back at 0 for the new
        // list to be read from its start.
        confirm.asked = confirm.applied = 0;
        link.posts.clear();
        platform::MessageBoxService::Instance().Clear();
        Logon("1001", "DEM01", "demo1001");
        EXPECT_EQ(confirm.asked, c.asked);
        EXPECT_EQ(confirm.applied, c.applied);
        EXPECT_EQ(Sent(), c.sent);
        const auto boxes = platform::MessageBoxService::Instance().Texts();
        // A box comes before every question, so there are as many boxes as questions.
        ASSERT_EQ(boxes.size(), static_cast<size_t>(c.asked));
        EXPECT_EQ(boxes[0], "No Configuration Available for this Market. Please Enter Configuration Details ");
        if (c.sent == 0) {
            std::string user;
            view->GetCtrl(CLogon::kUserId)->GetWindowText(user);
            EXPECT_EQ(user, "") << "Cancel resets the view";
        }
        view->SendMessage(WM_TIMER, CLogon::kLogonTimer, 0);  // ends a logon that went out
    }
}

TEST_F(LogonViewTest, ACommonDatabaseThatWillNotOpenStopsConfirm) {
    // Makes OpenCommonDB answer 0. Confirm then shows a box and stops before the logon is posted.
    confirm.commonOpen = 0;
    Logon("1001", "DEM01", "demo1001");
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              std::vector<std::string>{"Error while opening  common database"});
}

TEST_F(LogonViewTest, TheLogonTimeKeysRunTheButtons) {
    Type(CLogon::kUserId, "1001");
    Type(CLogon::kMemberId, "DEM01");
    // The command is sent straight to the view, as the key would send it; the key table itself is
    // not tested here.
    view->SendMessage(WM_COMMAND, 32774, 0);  // Alt+N: Cancel
    std::string user;
    view->GetCtrl(CLogon::kUserId)->GetWindowText(user);
    EXPECT_EQ(user, "");
    Type(CLogon::kUserId, "1001");
    Type(CLogon::kMemberId, "DEM01");
    Type(CLogon::kPassword, "demo1001");
    view->SendMessage(WM_COMMAND, 32773, 0);  // Alt+O: Confirm
    EXPECT_EQ(Sent(), 1u);
    view->SendMessage(WM_COMMAND, 32774, 0);
    EXPECT_EQ(Status(), "Sending Logon message to Host - Please wait") << "Cancel does nothing while it runs";
}

TEST_F(LogonViewTest, TheEndOfLogonKeepsOnlyAVerifierOfThePasswordThatHolds) {
    // A refused attempt leaves nothing in the session.
    Logon("1001", "DEM01", "wrong123");
    Reply(Refusal(2311, 16001, "Invalid User Id or Password. Please try again."));
    // An end of logon can be announced although the view's own attempt was refused. The password
    // typed for that attempt must not be turned into a verifier.
    view->SendMessage(WM_LOGON_STATE, 1, 0);
    EXPECT_EQ(link.session.m_PasswordVerifier[0], '\0');
    // Puts back the state of a view open for a new logon, so that the next Confirm is not affected
    // by the announcement above.
    link.session.m_LoggedOn.store(0);
    link.posts.clear();
    session.m_LogonViewOpened = 1;

    // With a new password, the new one holds after the logon.
    Logon("1001", "DEM01", "demo1001", "fresh123");
    Logon("1001", "DEM01", "demo1001", "fresh123");  // the retype
    ASSERT_EQ(Sent(), 1u);
    view->SendMessage(WM_LOGON_STATE, 1, 0);
    const std::string verifier(link.session.m_PasswordVerifier);
    EXPECT_TRUE(localdb::CheckPasswordVerifier("fresh123", verifier));
    EXPECT_FALSE(localdb::CheckPasswordVerifier("demo1001", verifier));
    // The verifier must not contain the password as plain text.
    EXPECT_EQ(verifier.find("fresh123"), std::string::npos);
    EXPECT_EQ(link.session.m_LoggedOn.load(), 1);
    view->SendMessage(WM_LOGON_STATE, 1, 0);  // announced again: no logon awaited
    // A repeated announcement must not replace the verifier, since the password fields no longer
    // belong to a running logon.
    EXPECT_TRUE(localdb::CheckPasswordVerifier("fresh123", link.session.m_PasswordVerifier));
}

TEST_F(LogonViewTest, AnUnavailableBroadcastCircuitIsReportedOnce) {
    // Market 1 is the view's own market here, so this one is reported with the prefix "CD".
    session.RecordBroadcastUnavailable(1);
    view->SendMessage(WM_LOGON_STATE, 1, 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              std::vector<std::string>{"CD - Unable to connect to Broadcast Circuit"});
    // Reporting clears the record, so the same failure does not bring a second box at the next
    // announcement.
    EXPECT_EQ(session.GetBroadcastUnavailableMask(), 0);
    // The count below stays at 1, which shows that market 0 brings no box here, yet its bit is
    // cleared from the mask as well.
    session.RecordBroadcastUnavailable(0);  // the other market's circuit: no box here
    view->SendMessage(WM_LOGON_STATE, 1, 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 1u);
    EXPECT_EQ(session.GetBroadcastUnavailableMask(), 0);
}

// The end of logon: the colour scheme read into every window, then, for the
// logon the view was waiting for, the user and member stored, the short
// descriptors purged and the flag taken down; the market watch gets the focus.
TEST_F(LogonViewTest, TheEndOfLogonStoresTheDealerAndFocusesTheMarketWatch) {
    std::vector<std::string> schemes;
    // The hook is shared by the process and captures a local list by reference, so it must be
    // taken out before the test returns.
    shell::GetHooks().loadSchemeFile = [&](const std::string& name, int kind, int value) {
        schemes.push_back(name + " " + std::to_string(kind) + " " + std::to_string(value));
    };
    session.m_ColorSchemeName = "VranCD";
    CWnd watchFrame, watch;
    ASSERT_TRUE(watchFrame.CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(watch.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                               &watchFrame, 0));
    // The child window is registered, not its frame, but the focus is expected on the frame: the
    // view has to go from the registered window to its parent.
    session.g_WindowList.Register(7, &watch, ::GetCurrentThreadId());
    link.indexInconsistent = 1;

    Logon("1001", "DEM01", "demo1001");
    // Drops what was recorded during the logon itself, so that the comparison below sees just the
    // flag written at its end.
    confirm.statusFlags.clear();
    view->SendMessage(WM_LOGON_STATE, 1, 0);
    EXPECT_EQ(schemes, std::vector<std::string>{"VranCD -1 -1"});
    // The day's update is over: the next logon keeps the day files.
    EXPECT_EQ(confirm.statusFlags, (std::vector<std::pair<int, int16_t>>{{1, 0}}));
    EXPECT_EQ(link.session.m_LoggedOn.load(), 1);
    EXPECT_EQ(session.m_LogonViewOpened, 0);
    EXPECT_EQ(confirm.userIds, (std::map<int, std::string>{{1, "1001"}}));
    EXPECT_EQ(confirm.memberIds, (std::map<int, std::string>{{1, "DEM01"}}));
    EXPECT_EQ(confirm.purged, std::vector<int>{1});
    EXPECT_EQ(::GetFocus(), watchFrame.GetSafeHwnd());
    EXPECT_EQ(link.indexInconsistent, 0);

    // Announced again: the scheme is read again, nothing else is done twice.
    link.indexInconsistent = 1;
    view->SendMessage(WM_LOGON_STATE, 1, 0);
    EXPECT_EQ(schemes.size(), 2u);
    EXPECT_EQ(confirm.purged.size(), 1u);
    EXPECT_EQ(link.indexInconsistent, 0);

    // The window is a local object, so it leaves the session's list before it is destroyed;
    // otherwise the list would keep a pointer to a dead window.
    session.g_WindowList.Unregister(7, &watch);
    watch.DestroyWindow();
    watchFrame.DestroyWindow();
    shell::GetHooks().loadSchemeFile = nullptr;
}

TEST_F(LogonViewTest, WithCDLoggedOnTheListOffersOnlyTheOtherMarket) {
    Save("logon_buttons.png");
    EXPECT_TRUE(view->GetCtrl(CLogon::kUpload)->IsWindowEnabled());
    session.GetMarketSession(1).m_LoggedOn.store(1);
    // Besides taking a picture, this lets the view notice the changed flag: nothing else runs
    // between setting the flag and the checks.
    Save("logon_cd_logged_on.png");
    std::string market;
    view->GetCtrl(CLogon::kMarket)->GetWindowText(market);
    EXPECT_EQ(market, "CM");
    EXPECT_FALSE(view->GetCtrl(CLogon::kUpload)->IsWindowEnabled());
    EXPECT_FALSE(view->GetCtrl(CLogon::kMarket)->IsWindowEnabled());
    Logon("1001", "DEM01", "demo1001");
    // The field still shows "CM", so Confirm has a market text but no market to log on to, and
    // nothing is posted.
    EXPECT_EQ(Sent(), 0u) << "CM has no market index here";
    session.GetMarketSession(1).m_LoggedOn.store(0);
    Save("logon_after_logoff.png");
    view->GetCtrl(CLogon::kMarket)->GetWindowText(market);
    EXPECT_EQ(market, "CM") << "the remembered text stays";
}

TEST_F(LogonViewTest, TheReportWindowsStatusTexts) {
    Logon("1001", "DEM01", "demo1001");
    const std::vector<uint8_t> text{'R', 'e', 'p', 'o', 'r', 't', 's', ' ', 'r', 'e', 'a', 'd', 'y'};
    // A progress text: shown, the fields stay as the logon left them.
    view->SendMessage(WM_REPORT_STATUS, MAKEWPARAM(0, text.size()), PooledCopy(text));
    EXPECT_EQ(Status(), "Reports ready");
    // A progress text ends the wait for an answer, so the time-out must not strike afterwards.
    EXPECT_FALSE(view->IsTimerRunning());
    EXPECT_FALSE(view->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
    // The download finished: the view is reset and usable, the text stays.
    view->SendMessage(WM_REPORT_STATUS, MAKEWPARAM(1, 7), PooledCopy(text));
    EXPECT_EQ(Status(), "Reports");
    EXPECT_TRUE(view->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
}

TEST_F(LogonViewTest, TheReportConnectionsLogonReply) {
    auto reportReply = [&](std::vector<uint8_t> b) {
        return view->SendMessage(WM_REPORT_LOGON_REPLY, MAKEWPARAM(0x0101, b.size()), PooledCopy(b));
    };
    // A refusal: the host's first sentence and a reset view.
    Logon("1001", "DEM01", "demo1001");
    // The handler's result tells the two cases apart: 1 for a refusal, 0 for the accepted reply
    // below.
    EXPECT_EQ(reportReply(Refusal(1901, 16001, "Invalid User Id. Try again.")), 1);
    EXPECT_EQ(Status(), "Invalid User Id ");
    EXPECT_TRUE(view->GetCtrl(CLogon::kUserId)->IsWindowEnabled());

    // A control user: the dealer step, whose Confirm goes out on the report
    // connection.
    std::vector<uint8_t> accepted(176, 0);
    const int16_t code = 1901, length = 176;
    std::memcpy(accepted.data() + 10, &code, 2);
    std::memcpy(accepted.data() + 38, &length, 2);
    // Byte 175 is the last of the message and the low byte of a big-endian value, so writing 1
    // there gives the value 1.
    accepted[175] = 1;  // user type 1, big-endian
    // The refused logon above left a post behind; without clearing it, posts[0] below would be the
    // wrong message.
    link.posts.clear();
    EXPECT_EQ(reportReply(accepted), 0);
    EXPECT_EQ(Status(), "Please enter the Dealer Id");
    EXPECT_TRUE(view->GetCtrl(CLogon::kDealerId)->IsWindowVisible());
    Type(CLogon::kDealerId, "1002");
    view->OnControlEnter(CLogon::kConfirm, 0);
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(link.posts[0].slot, 5) << "1870 goes to the report connection";
}

// Whoever deletes the report logon record (the report window, or the view
// when there is none) leaves no password behind in its memory.
TEST(ReportLogonRecord, ThePasswordIsOverwrittenAsTheRecordGoes) {
    // The record is built in storage of the test's own, so its bytes can still be looked at after
    // the destructor has run. With new and delete that memory would be gone.
    alignas(REPORT_LOGON_RECORD) unsigned char storage[sizeof(REPORT_LOGON_RECORD)];
    auto* record = new (storage) REPORT_LOGON_RECORD{"2001", "DEM01", "ctrl2001", 1};
    const std::string_view bytes(reinterpret_cast<const char*>(storage), sizeof storage);
    // Guards the last check: if the record kept its password in separate memory, it would not be
    // found here and the test would pass without proving anything.
    ASSERT_NE(bytes.find("ctrl2001"), std::string_view::npos);  // held inside the record
    // Called by hand, because the storage is a plain array and nothing else would destroy the
    // record.
    record->~REPORT_LOGON_RECORD();
    EXPECT_EQ(bytes.find("ctrl2001"), std::string_view::npos);
}

TEST_F(LogonViewTest, TheReportButtonLogsOnThroughTheReportWindow) {
    Type(CLogon::kUserId, "1001");
    Type(CLogon::kMemberId, "DEM01");
    Type(CLogon::kPassword, "demo1001");
    view->OnControlEnter(CLogon::kReport, 0);
    // Two steps go through the services: the connection is opened for market 1, and the filled-in
    // record is handed over, which carries the same market.
    EXPECT_EQ(confirm.reportOpened, 1);
    ASSERT_TRUE(confirm.record);
    EXPECT_EQ(confirm.record->userId, "1001");
    EXPECT_EQ(confirm.record->memberId, "DEM01");
    EXPECT_EQ(confirm.record->password, "demo1001");
    EXPECT_EQ(confirm.record->market, 1);
    EXPECT_EQ(Sent(), 0u) << "the report window sends the logon";
    EXPECT_TRUE(view->IsTimerRunning());
    EXPECT_EQ(link.session.m_LogonInProgress.load(), 0) << "the report logon sets no logon-in-progress flag";
    view->SendMessage(WM_TIMER, CLogon::kLogonTimer, 0);
    // The same timer as for a normal logon, but the text depends on which of the two was waiting.
    EXPECT_EQ(Status(), "Connection to the System cannot be established. Report process may not be up on the host.");
}

// Adds master files on a temporary drive to the logon fixture, so the upload button reads real
// files while the writes end in the counting target.
class LogonUploadTest : public LogonViewTest {
protected:
    void SetUp() override {
        LogonViewTest::SetUp();
        drive = testsupport::MakeTempFolder("s5b-upload");
        ASSERT_FALSE(drive.empty());
        // The letter must match the one LogDrive returns, since that is where the view looks for
        // the files.
        platform::SetDriveMap({{'Q', drive}});
        mastergen::Options o;
        // Three contracts keep the files small and give the upload test its lower bound.
        o.contracts = 3;
        std::string error;
        ASSERT_TRUE(mastergen::WriteMasterFiles(drive, o, error)) << error;
    }
    // The mapping goes before the folder it points to, and the base fixture is taken down last, as
    // it was set up first.
    void TearDown() override {
        platform::ResetDriveMap();
        testsupport::RemoveFolder(drive);
        LogonViewTest::TearDown();
    }
    std::string DialogText(UINT id) const {
        std::string text;
        view->GetUploadDialog()->GetDlgItemText(int(id), text);
        return text;
    }
    std::string drive;
};

// The first accepted reply brings the transaction costs up to date and reads
// "PriceYield.txt" from the database folder; later replies and a second
// logon leave the table alone; an upload empties it.
TEST_F(LogonUploadTest, TheFirstAcceptedReplyReadsThePriceYieldTable) {
    std::filesystem::create_directories(drive + "/VRANCDDB-QWX");
    const std::string file = drive + "/VRANCDDB-QWX/PriceYield.txt";
    auto write = [&](const char* text) {
        // Opened in binary so that the line ends reach the file as written; the content mixes
        // "\r\n" with a last line that has no end.
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    // The first field is the price and the last one the yield: "81.2500,12JAN2027,7.1234" gives
    // 7.1234 for 81.2500, passing over the middle field. A line without a comma is skipped, and
    // the last line counts although it has no line end.
    write("81.2500,12JAN2027,7.1234\r\nno comma here\n82.0000,7.5000");
    Logon("1001", "DEM01", "demo1001");
    Reply(Refusal(7307, 0, ""));  // the update header: accepted
    EXPECT_EQ(Status(), "Updating Local Database...");
    EXPECT_FALSE(view->IsTimerRunning());
    EXPECT_EQ(confirm.costUpdates, 1);
    std::string yield;
    EXPECT_TRUE(session.GetPriceYield("81.2500", yield));
    EXPECT_EQ(yield, "7.1234");
    EXPECT_TRUE(session.GetPriceYield("82.0000", yield));
    EXPECT_EQ(yield, "7.5000");
    EXPECT_FALSE(session.GetPriceYield("no comma here", yield));

    // The file now differs from the table, so a second reading would show up as 9.9999.
    write("81.2500,9.9999\n");
    Reply(Refusal(7307, 0, ""));
    EXPECT_EQ(confirm.costUpdates, 1);
    // Ends the first logon and opens the view for another, so that the next reply is again the
    // first of its logon.
    view->SendMessage(WM_LOGON_STATE, 1, 0);
    link.session.m_LoggedOn.store(0);
    session.m_LogonViewOpened = 1;
    Logon("1001", "DEM01", "demo1001");
    Reply(Refusal(7307, 0, ""));  // the table is full: not read again
    // The costs are updated once for each logon, while the table, once filled, is left alone: the
    // price still gives 7.1234.
    EXPECT_EQ(confirm.costUpdates, 2);
    EXPECT_TRUE(session.GetPriceYield("81.2500", yield));
    EXPECT_EQ(yield, "7.1234");

    view->SendMessage(WM_LOGON_STATE, 1, 0);
    // An upload is refused while a market is logged on, so the flag has to come down before the
    // button is pressed.
    link.session.m_LoggedOn.store(0);
    view->OnControlEnter(CLogon::kUpload, 0);
    EXPECT_TRUE(session.IsPriceYieldTableEmpty());
}

TEST_F(LogonUploadTest, TheMasterFilesGoIntoTheCommonDatabase) {
    view->OnControlEnter(CLogon::kUpload, 0);
    // Three contracts alone would give 3, so a higher count shows that participants were stored
    // too.
    EXPECT_GT(confirm.target.written, 3);
    EXPECT_EQ(DialogText(CUploadUI::IDC_STATUS), "Upload Completed Successfully");
    EXPECT_EQ(Status(), "Upload Completed Successfully");
    // After a success the dialog closes itself, and its final text is repeated in the view's
    // status line.
    EXPECT_FALSE(view->GetUploadDialog()->IsWindowVisible());
    EXPECT_EQ(confirm.closed, 1) << "the common database is closed on every thread";
}

TEST_F(LogonUploadTest, OnlyTheContractFileFailsAndLoadsNothing) {
    // The contract file is still there and could be loaded. That nothing is written shows that a
    // missing file stops the upload before the first record is stored.
    std::filesystem::remove(drive + "/cd_participant.txt");
    view->OnControlEnter(CLogon::kUpload, 0);
    EXPECT_EQ(confirm.target.written, 0);
    EXPECT_EQ(DialogText(CUploadUI::IDC_STATUS), "Upload Failed.");
    EXPECT_EQ(DialogText(CUploadUI::IDC_PARTICIPANT_TEXT), "Participant.........File Not Found");
    // After a failure the dialog stays open with OK enabled, so that the dealer can read which
    // file was missing and close it.
    EXPECT_TRUE(view->GetUploadDialog()->IsWindowVisible());
    EXPECT_TRUE(view->GetUploadDialog()->GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_EQ(confirm.closed, 1);
    // Shown at its place and size, the dialog still holds its whole layout.
    CRect client, progress;
    view->GetUploadDialog()->GetClientRect(&client);
    // GetWindowRect gives screen coordinates, so the client area is brought into the same system
    // before the two are compared.
    view->GetUploadDialog()->ClientToScreen(&client);
    view->GetUploadDialog()->GetDlgItem(CUploadUI::IDC_PROGRESS)->GetWindowRect(&progress);
    // The margin right of the progress bar must be at least as wide as the one on its left. A
    // dialog cut off at the right would leave less.
    EXPECT_GE(client.right - progress.right, progress.left - client.left);
    view->GetUploadDialog()->RedrawWindow();
    PumpPending();
    auto picture = platform::display::Compose(view->GetUploadDialog()->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("upload_failed.png")));
}

TEST_F(LogonUploadTest, NothingIsUploadedWhileALogonRunsOrAMarketIsLoggedOn) {
    Logon("1001", "DEM01", "demo1001");
    // The fake link does not raise the flag itself, so the test does it to make the logon count as
    // running.
    link.session.m_LogonInProgress.store(1);  // as the helper marks it
    view->OnControlEnter(CLogon::kUpload, 0);
    // Ends the running logon, so that in the next attempt the logged-on market is the one thing
    // left to stop the upload.
    view->SendMessage(WM_TIMER, CLogon::kLogonTimer, 0);
    session.GetMarketSession(1).m_LoggedOn.store(1);
    // Sent as the key command, since the button itself is disabled while a market is logged on and
    // the key must not get round that.
    view->SendMessage(WM_COMMAND, 32777, 0);  // Alt+U
    session.GetMarketSession(1).m_LoggedOn.store(0);
    EXPECT_EQ(confirm.target.written, 0);
    EXPECT_FALSE(view->GetUploadDialog()->IsWindowVisible());
}

TEST_F(LogonUploadTest, ACommonDatabaseThatWillNotOpenIsReportedInTheDialogOnly) {
    // The same failure stops Confirm with a message box; here it belongs in the dialog's status
    // line, and the count of 0 below shows that no box appears as well.
    confirm.commonOpen = 0;
    view->OnControlEnter(CLogon::kUpload, 0);
    EXPECT_EQ(DialogText(CUploadUI::IDC_STATUS), "Error! Could't Open Common Database");
    EXPECT_EQ(confirm.target.written, 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
}

}  // namespace
