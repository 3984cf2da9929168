// The online backup dialog on the headless display: its category rules, the
// checks before a run, the status of every result, the saved options read
// back, and the periodic chain on a pinned host clock, with an engine that
// records what it was given and with the real engine on the fixture's store.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BackupFixture.h"
#include "backup/COnlineBackUp.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"

namespace {

using namespace bktest;

// The real engine with its run replaced: it keeps what the dialog handed it
// and answers with a set code.
struct RecordingEngine : CFOOnlineBackup {
    // The result is copied when the engine is made, so changing the fixture's result reaches only
    // an engine made later. StatusOfEveryResult changes it between ticks and expects a new status
    // each time, which holds because the dialog asks makeEngine again for a run.
    RecordingEngine(backup::CBackupLink* link, std::vector<BACKUP_OPTIONS>* runs, int result)
        : CFOOnlineBackup(link), runs(runs), result(result) {}
    // Stores a copy of the options, so a test can still read them after the dialog has changed or
    // released its own. No file is written and the other arguments are dropped; a test that needs
    // output opens the dialog with the real engine.
    int RunBackup(int, int, const BACKUP_CATEGORY[backup::kCategoryCount], BACKUP_OPTIONS* options,
                  char) override {
        runs->push_back(*options);
        return result;
    }
    // Points at the fixture's vector, not one of its own: the dialog owns the engine through a
    // unique_ptr, and the recordings have to outlive it.
    std::vector<BACKUP_OPTIONS>* runs;
    int result;
};

// Drives the dialog through window messages and its own accessors, with the clock, the saved
// options, the written values and the engine all supplied from here. Whatever the dialog reads
// while it opens, such as link.session and saved, has to be set before Open.
class OnlineBackUpDialogTest : public BackupTest {
protected:
    // The display is process-wide, so it is started once for the suite, before any test creates a
    // window.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        BackupTest::SetUp();
        // The box service is a singleton: texts and queued answers left by an earlier test would
        // otherwise show up in Boxes or answer this test's first question.
        platform::MessageBoxService::Instance().Clear();
        // Noon is the "now" the expectations rest on: an end time of 12:00 is accepted and 12:01
        // is refused as lying in the future.
        At("12:00:00");
    }
    void TearDown() override {
        // Reads through the pointer, so a test that destroys its dialog early must null the
        // pointer or replace it by another Open; the object is gone once its window is.
        if (dialog && ::IsWindow(dialog->GetSafeHwnd())) {
            // OnStartStop is a toggle, hence the check: called on a stopped dialog it would be a
            // request to start.
            if (dialog->IsRunning()) dialog->OnStartStop();
            dialog->DestroyWindow();  // deletes the object
        }
        // Messages still queued are delivered while the fixture's link exists, before the base
        // class takes its part down.
        testsupport::PumpPending();
        platform::MessageBoxService::Instance().Clear();
        BackupTest::TearDown();
    }
    // Exchange time and host time count from different epochs; the offset turns the one into the
    // other, as the link hands out host time.
    void At(const char* time) { link.hostTime = ExchTime("17DEC2026", time) + CUtility::kExchEpochOffset; }
    // A dialog on the fixture's link; real: the derivatives engine itself.
    COnlineBackUp& Open(bool real = false) {
        dialog = new COnlineBackUp(&link, nullptr);
        // The dialog gets the address of saved, not a copy, so what it stores there on OK is what
        // the next dialog of the same test opens with.
        dialog->savedOptions = [this] { return &saved; };
        // Saved values land in a map by name, where a test can compare the exact text or feed it
        // back to LoadOptions.
        dialog->writeValue = [this](const char* name, const std::string& value) { values[name] = value; };
        // With real set, makeEngine keeps the dialog's own factory. Both callbacks above are
        // replaced either way, and all of this comes before Create, which fills the controls.
        if (!real)
            dialog->makeEngine = [this]() -> std::unique_ptr<CMktOnlineBackup> {
                return std::make_unique<RecordingEngine>(&link, &runs, result);
            };
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return a reference.
        EXPECT_TRUE(dialog->Create(COnlineBackUp::IDD, nullptr));
        return *dialog;
    }
    // SendMessage returns after the handler has run, so a test can check the effect on the next
    // line. On a check box each click flips the state; it does not set it.
    void Click(UINT id) { ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), int(id)), BM_CLICK, 0, 0); }
    // Picks an entry by its exact text from the category list box or from a combo box. Setting the
    // selection by message raises no notification, so the WM_COMMAND a user's choice would cause
    // is sent by hand afterwards; without it the dialog would not learn of the change.
    void Select(UINT list, const std::string& text) {
        HWND h = ::GetDlgItem(dialog->GetSafeHwnd(), int(list));
        const bool listBox = list == COnlineBackUp::kCategoryList;
        const LRESULT at = ::SendMessage(h, listBox ? LB_FINDSTRINGEXACT : CB_FINDSTRINGEXACT, WPARAM(-1),
                                         reinterpret_cast<LPARAM>(text.c_str()));
        // A text not found gives -1. The ASSERT leaves only this helper: the test is marked failed
        // but its next lines still run.
        ASSERT_GE(at, 0) << text;
        ::SendMessage(h, listBox ? LB_SETCURSEL : CB_SETCURSEL, WPARAM(at), 0);
        ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND,
                      MAKEWPARAM(list, listBox ? LBN_SELCHANGE : CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
    }
    // Reads the entries from the list box itself, in display order, so the tests see what is
    // offered and not what the dialog holds internally.
    std::vector<std::string> Categories() {
        std::vector<std::string> out;
        HWND h = ::GetDlgItem(dialog->GetSafeHwnd(), COnlineBackUp::kCategoryList);
        for (LRESULT i = 0; i < ::SendMessage(h, LB_GETCOUNT, 0, 0); ++i) {
            char text[64] = {};
            ::SendMessage(h, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // Trade (or Order) included with all four sides.
    void Include(const std::string& category) {
        // Selecting comes first because the Include and side boxes act on the selected category,
        // which also stays selected for the SetText calls that follow. The clicks toggle, so
        // calling this for a category already included would take it out again.
        Select(COnlineBackUp::kCategoryList, category);
        Click(COnlineBackUp::kInclude);
        // Spread gets no buy/sell or open/close choice here, so its side boxes are left alone.
        if (category == "Spread") return;
        for (UINT id : {COnlineBackUp::kOpenBuy, COnlineBackUp::kCloseBuy, COnlineBackUp::kOpenSell,
                        COnlineBackUp::kCloseSell})
            Click(id);
    }
    // Delivers the timer message directly and returns when the run is over. No real time passes;
    // the period a run covers comes from the clock set by At.
    void Tick() { ::SendMessage(dialog->GetSafeHwnd(), WM_TIMER, COnlineBackUp::kBackupTimer, 0); }
    // The interval is only the hour and minute, but the picker takes a whole SYSTEMTIME, so a real
    // date is filled in with them.
    void SetInterval(int hour, int minute) {
        SYSTEMTIME st{};
        st.wYear = 2026;
        st.wMonth = 12;
        st.wDay = 17;
        st.wHour = WORD(hour);
        st.wMinute = WORD(minute);
        ::SendDlgItemMessage(dialog->GetSafeHwnd(), COnlineBackUp::kInterval, DTM_SETSYSTEMTIME, GDT_VALID,
                             reinterpret_cast<LPARAM>(&st));
    }
    // Texts of all boxes since SetUp, oldest first; back() is therefore the latest one.
    static std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }
    static std::string Date(int32_t t) {
        char date[16] = {}, time[16] = {};
        CUtility::ExchTimeToDateTimeText(t, date, time);
        return time;
    }

    // Not owned: the object deletes itself with its window, and the pointer then dangles until it
    // is nulled or replaced.
    COnlineBackUp* dialog = nullptr;
    ONLINE_BACKUP_OPTIONS saved = [] {
        ONLINE_BACKUP_OPTIONS o{};
        onlinebackup::ResetOptions(o);
        return o;
    }();
    std::map<std::string, std::string> values;
    // One entry per run that got past the dialog's checks, in order; a refused run adds nothing,
    // which is what the size checks rely on.
    std::vector<BACKUP_OPTIONS> runs;
    int result = backup::kBackupDone;
};

// Nothing is typed or clicked here: member and user come from the session, the end time from the
// pinned clock. Start is disabled because the periodic box is not ticked yet.
TEST_F(OnlineBackUpDialogTest, OpensWithTheDefaultsOfTheLoggedOnUser) {
    COnlineBackUp& d = Open();
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Trade", "Order", "Spread"}));
    EXPECT_EQ(d.Text(COnlineBackUp::kMemberId), "BRK01");
    EXPECT_EQ(d.Text(COnlineBackUp::kUserId), "4711");
    EXPECT_EQ(d.Text(COnlineBackUp::kFormat), "ASCII");
    EXPECT_EQ(d.Text(COnlineBackUp::kFolder), "D:\\");
    EXPECT_EQ(d.Text(COnlineBackUp::kFileName), "TRADECD.TXT");
    EXPECT_EQ(d.Text(COnlineBackUp::kStartDate), "17DEC2026");
    EXPECT_EQ(d.Text(COnlineBackUp::kStartTime), "09:00");
    EXPECT_EQ(d.Text(COnlineBackUp::kEndTime), "12:00");
    EXPECT_EQ(d.Text(COnlineBackUp::kStartStop), "Start");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.GetSafeHwnd(), COnlineBackUp::kStartStop)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d.GetSafeHwnd(), COnlineBackUp::kAllBuy)));
}

// Typed into the start time: digits only, the colon put in by itself, no
// hour above 23 and no minute above 59.
TEST_F(OnlineBackUpDialogTest, TimesAreTypedAsHoursAndMinutes) {
    // "2400": 2 stands, 4 is refused since 24 exceeds 23, 0 makes 20, and the last 0 brings the
    // colon: "20:0". "1:2a7" drops the typed colon and the letter, then the 7, which cannot be the
    // tens of a minute, leaving "12"; the colon appears only with the first minute digit. A fifth
    // digit is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"0930", "09:30"}, {"2400", "20:0"}, {"9", ""}, {"1:2a7", "12"}, {"1260", "12:0"}, {"23595", "23:59"},
    };
    COnlineBackUp& d = Open();
    HWND edit = ::GetDlgItem(d.GetSafeHwnd(), COnlineBackUp::kStartTime);
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        d.SetText(COnlineBackUp::kStartTime, "");
        ::SetFocus(edit);
        // One message per character, as the filter works on keystrokes. SetText goes round it,
        // which is how RefusalsOnTheStatusLine gets "25:00" and "1x" into the fields.
        for (const char* c = typed; *c; ++c) ::SendMessage(edit, WM_CHAR, WPARAM(*c), 0);
        EXPECT_EQ(d.Text(COnlineBackUp::kStartTime), shown);
    }
}

// Without a session there is no user to fill in: the two id fields open up, the branch field is
// hidden and OK insists on a user id.
TEST_F(OnlineBackUpDialogTest, LoggedOffTheUserIsTypedAndMustBeGiven) {
    link.session.logged_on = false;
    link.session.logged_off = true;
    COnlineBackUp& d = Open();
    HWND h = d.GetSafeHwnd();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, COnlineBackUp::kUserId)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, COnlineBackUp::kMemberId)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, COnlineBackUp::kBranchId)));
    EXPECT_EQ(d.Text(COnlineBackUp::kUserId), "");
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Trade", "Order", "Spread"}));
    Include("Trade");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    d.OnOK();
    EXPECT_EQ(d.GetStatusText(), "User Id must be entered");
    d.SetText(COnlineBackUp::kUserId, "4711");
    d.OnOK();
    // Two OKs but one run: the first, without a user id, never got to the engine.
    EXPECT_EQ(runs.size(), 1u) << d.GetStatusText();
    EXPECT_TRUE(values.empty());  // nothing is saved logged off
}

// This user type is not offered Order in any market, so the list shows Trade alone or Trade with
// Spread.
TEST_F(OnlineBackUpDialogTest, MarketTypeDecidesWhetherSpreadIsOffered) {
    link.session.user_type = backup::kUserTypeAdmin;
    Open();
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Trade"}));
    Select(ui::ContractFieldIds::kMarketCombo, "AUCTION");
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Trade"}));
    Select(ui::ContractFieldIds::kMarketCombo, "NORMAL");
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Trade", "Spread"}));
    // AUCTION in between takes Spread out again, so that ALL has to put it back; going straight
    // from NORMAL to ALL would leave the list as it was and show nothing.
    Select(ui::ContractFieldIds::kMarketCombo, "AUCTION");
    Select(ui::ContractFieldIds::kMarketCombo, "ALL");
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Trade", "Spread"}));
}

// For Trade the first choice is give-up, kept in extra_flag1, and the second is confirm, kept in
// extra_flag2. Confirm is ticked and seen as 1 beforehand, so the 0 at the end comes from
// unticking give-up.
TEST_F(OnlineBackUpDialogTest, UncheckingGiveUpClearsConfirmAndTheParticipant) {
    COnlineBackUp& d = Open();
    Include("Trade");
    Click(COnlineBackUp::kFirstChoice);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d.GetSafeHwnd(), COnlineBackUp::kParticipant)));
    Click(COnlineBackUp::kSecondChoice);
    d.SetText(COnlineBackUp::kParticipant, "PART01");
    EXPECT_EQ(d.Category(backup::kCategoryTrade).extra_flag2, 1);
    Click(COnlineBackUp::kFirstChoice);
    EXPECT_EQ(d.Category(backup::kCategoryTrade).extra_flag1, 0);
    EXPECT_EQ(d.Category(backup::kCategoryTrade).extra_flag2, 0);
    EXPECT_FALSE(d.Checked(COnlineBackUp::kSecondChoice));
    EXPECT_EQ(d.Text(COnlineBackUp::kParticipant), "");
}

// What is typed and what the engine receives differ in several fields; the recorded options show
// the converted values, the controls what the user sees afterwards.
TEST_F(OnlineBackUpDialogTest, OkHandsTheEngineTheChecksOutcome) {
    COnlineBackUp& d = Open();
    Include("Order");
    d.SetText(COnlineBackUp::kStartNo, "100");  // Order's numbers
    Include("Trade");
    // A negative start is handed on as the largest 32-bit integer, 2147483647, and an end of 0 as
    // -1, the open bound. With an open end the pair is not refused as reversed.
    d.SetText(COnlineBackUp::kStartNo, "-5");
    d.SetText(COnlineBackUp::kEndNo, "0");
    Select(COnlineBackUp::kClient, "All Clients");
    // An empty start time means the start of the day: the engine gets 00:00:00, while the field is
    // refilled with 09:00.
    d.SetText(COnlineBackUp::kStartTime, "");
    d.SetText(COnlineBackUp::kEndTime, "12:00");  // the current minute
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    d.OnOK();
    ASSERT_EQ(runs.size(), 1u) << d.GetStatusText();
    const BACKUP_OPTIONS& o = runs[0];
    EXPECT_EQ(o.trade_number_from, 2147483647);
    EXPECT_EQ(o.trade_number_to, -1);
    EXPECT_EQ(o.order_number_from, -1.0);  // Order is not the selected category
    EXPECT_STREQ(o.client_account, "All Client");
    EXPECT_EQ(o.start_time, ExchTime("17DEC2026", "00:00:00"));
    // The end minute is included to its last second, so 12:00 becomes 12:00:59, even though the
    // clock stands at 12:00:00.
    EXPECT_EQ(o.end_time, ExchTime("17DEC2026", "12:00:59"));
    EXPECT_STREQ(o.member_id, "BRK01");
    EXPECT_STREQ(o.option_type, "ALL");
    EXPECT_EQ(d.Text(COnlineBackUp::kStartTime), "09:00");
    EXPECT_EQ(d.GetStatusText(), "Last Backup taken at 12:00");
    // The remembered end is 12:00:00, not the 12:00:59 given to the engine; a later periodic run
    // takes its start from it.
    EXPECT_EQ(d.LastEndTime(), "12:00:00");
}

// One refused input. The field is a key matched by the ifs in the test, not a control id, and the
// text may hold two values parted by '|', as "20|10" for a start and end number.
struct Refusal {
    const char* name;
    const char* field;  // the edit to set ("" none)
    const char* text;
    const char* status;
};

TEST_F(OnlineBackUpDialogTest, RefusalsOnTheStatusLine) {
    const Refusal cases[] = {
        {"empty folder", "folder", "", "Directory Field is empty"},
        {"no client", "client", "Client A/C", "Client I/D has to be entered"},
        {"bad start date", "startDate", "32DEC2026", "Start date is invalid. Type date as DDMMMYYYY"},
        {"bad end date", "endDate", "17XYZ2026", "END date is invalid. Type date as DDMMMYYYY"},
        {"bad start time", "startTime", "25:00", "Start time is invalid. Type time as HH:MM"},
        {"bad end time", "endTime", "1x", "End time is invalid. Type time as HH:MM"},
        {"future end", "endTime", "12:01", "End Date and Time must be Less than Current Date and Time"},
        {"future start", "startTime", "12:05", "Start Date and Time must be Less than Current Date and Time"},
        {"end before start", "startTime", "11:00|10:00", "Start Date and Time must be Less than End Date and Time"},
        {"trade range reversed", "numbers", "20|10", "Trade Start No. must be Less than Trade End No."},
        {"semicolon in the name", "file", "A;B.TXT", "File name cannot contain ;"},
        {"unknown participant", "participant", "NOSUCH", "ParticipantID is Invalid"},
    };
    // Every case opens a new dialog with valid choices and spoils one thing, so the status can
    // only come from that. Saved options are reset first; otherwise Trade would come back included
    // and Include's clicks would switch it off.
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        onlinebackup::ResetOptions(saved);  // the last case's OK saved its choices
        COnlineBackUp& d = Open();
        Include("Trade");
        d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
        const std::string field = c.field, text = c.text;
        const std::string first = text.substr(0, text.find('|'));
        // "11:00|10:00" gives 11:00 and 10:00. Without a '|' the first part is the whole text and
        // the second is empty.
        const std::string second = text.find('|') == std::string::npos ? "" : text.substr(text.find('|') + 1);
        if (field == "folder") d.SetText(COnlineBackUp::kFolder, text);
        if (field == "client") d.SetText(COnlineBackUp::kClient, text);
        if (field == "startDate") d.SetText(COnlineBackUp::kStartDate, text);
        if (field == "endDate") d.SetText(COnlineBackUp::kEndDate, text);
        if (field == "startTime") d.SetText(COnlineBackUp::kStartTime, first);
        // With no second part the end time keeps its default of 12:00. A start of 12:05 is then
        // both in the future and after the end, and the expected text shows that the future check
        // comes first.
        if (field == "startTime" && !second.empty()) d.SetText(COnlineBackUp::kEndTime, second);
        if (field == "endTime") d.SetText(COnlineBackUp::kEndTime, text);
        if (field == "numbers") {
            d.SetText(COnlineBackUp::kStartNo, first);
            d.SetText(COnlineBackUp::kEndNo, second);
        }
        if (field == "file") d.SetText(COnlineBackUp::kFileName, text);
        if (field == "participant") {
            Click(COnlineBackUp::kFirstChoice);
            d.SetText(COnlineBackUp::kParticipant, text);
        }
        d.OnOK();
        EXPECT_EQ(d.GetStatusText(), c.status);
        EXPECT_TRUE(runs.empty());
        // A refused run leaves no last end time, so no later period can start from it.
        EXPECT_TRUE(d.LastEndTime().empty());
        // A name with ';' is not saved: it would shift the value's later fields.
        if (field == "file") {
            // Even a refused OK saves the choices. The fields are include and four sides, the two
            // numbers, the file name, the two extra flags and the participant; the name is the
            // empty field between the numbers and the flags.
            EXPECT_EQ(values["OnlBkpTrade"], "1;1;1;1;1;0.000000;0.000000;;0;0;");
        }
        d.DestroyWindow();
        dialog = nullptr;
    }
}

// An end number left empty arrives as -1.0. Compared as a plain number, 100 to -1 would look
// reversed, so an open bound has to be left out of the comparison.
TEST_F(OnlineBackUpDialogTest, AnOpenBoundIsNoReversedRange) {
    COnlineBackUp& d = Open();
    Include("Order");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    d.SetText(COnlineBackUp::kStartNo, "100");
    d.OnOK();
    ASSERT_EQ(runs.size(), 1u) << d.GetStatusText();
    EXPECT_EQ(runs[0].order_number_from, 100.0);
    EXPECT_EQ(runs[0].order_number_to, -1.0);
    // Now both bounds are given, and 100 to 50 is refused: the count stays at the one run before.
    d.SetText(COnlineBackUp::kEndNo, "50");
    d.OnOK();
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(d.GetStatusText(), "Order Start No. must be Less than Order End No.");
}

TEST_F(OnlineBackUpDialogTest, BoxesOfAnOkRun) {
    COnlineBackUp& d = Open();
    Include("Trade");
    Include("Spread");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    d.OnOK();
    // The whole list is compared, so this also shows that exactly one box came up.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Backup for Spread is not obtainable with Order and/or Trade or Ex and/or PL."}));
    Click(COnlineBackUp::kInclude);  // Spread out again
    d.SetText(COnlineBackUp::kFolder, "D:\\NoSuchFolder");
    d.OnOK();
    EXPECT_EQ(Boxes().back(), "Directory does not exist");
    d.SetText(COnlineBackUp::kFolder, "Q:\\Elsewhere");  // no configured drive
    d.OnOK();
    EXPECT_EQ(Boxes().back(), "Directory does not exist");
    Write("TRADECD.TXT", "old\n");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    // The answer is queued before OnOK because the box is shown and answered inside that call. No
    // abandons the run; Yes, further down, lets it through.
    platform::MessageBoxService::Instance().PushAnswer(IDNO);
    d.OnOK();
    EXPECT_EQ(Boxes().back(), "D:\\Backup\\TRADECD.TXT  file already exists. Delete the old File?");
    EXPECT_TRUE(runs.empty());
    platform::MessageBoxService::Instance().PushAnswer(IDYES);
    d.OnOK();
    EXPECT_EQ(runs.size(), 1u);
}

// A box would let the next tick in: a periodic run's messages go to the status line.
TEST_F(OnlineBackUpDialogTest, APeriodicRunShowsNoBox) {
    COnlineBackUp& d = Open();
    Include("Trade");
    Include("Spread");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    Click(COnlineBackUp::kPeriodic);
    Click(COnlineBackUp::kStartStop);
    Tick();
    EXPECT_EQ(d.GetStatusText(), "Backup for Spread is not obtainable with Order and/or Trade or Ex and/or PL.");
    Click(COnlineBackUp::kInclude);  // Spread out again
    // The controls are read anew at each tick, so a folder changed while the timer runs counts
    // from the next tick on.
    d.SetText(COnlineBackUp::kFolder, "D:\\NoSuchFolder");
    Tick();
    EXPECT_EQ(d.GetStatusText(), "Directory does not exist");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(runs.empty());
    // The first periodic run replaces an existing file without asking.
    Write("TRADECD.TXT", "old\n");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    Tick();
    EXPECT_EQ(runs.size(), 1u);
    // The recording engine touches no file, so it is the dialog that removed the old one before
    // handing over. The two refused ticks before did not use up the first run's right to replace.
    EXPECT_FALSE(Exists("TRADECD.TXT"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(OnlineBackUpDialogTest, StatusOfEveryResult) {
    // "before" marks the codes that must leave the status line untouched; the loop writes that
    // word ahead of each tick, so an earlier case's message cannot pass for this one's.
    const std::pair<int, const char*> table[] = {
        {0, "Last Backup taken at 12:00"},
        {1, "before"},
        {2, "before"},
        {44, "before"},
        {48, "before"},
        {49, "There  is not enough space on the disc"},
        {50, "Could not Open Order File to Read"},
        {51, "Could not Open Trade File to Read"},
        {52, "Could not Open Spread File to Read"},
        {55, "Could not make the Order File"},
        {56, "Could not make the Trade File"},
        {57, "Could not make the Spread File"},
        {60, "Backup :Order,Trade,Spread,Exercise,PL choice must be given."},
        {61, "Backup : Exercise,PL choice must be given."},
        {62, "Order and/or Trade: BUY/SELL OPEN/CLOSE choice must be given."},
        {63, "before"},
    };
    COnlineBackUp& d = Open();
    Include("Trade");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    Click(COnlineBackUp::kPeriodic);
    Click(COnlineBackUp::kStartStop);
    for (const auto& [code, status] : table) {
        SCOPED_TRACE(code);
        result = code;
        d.SetText(COnlineBackUp::kStatus, "before");
        Tick();
        EXPECT_EQ(d.GetStatusText(), status);
    }
}

// Follows the start and end of successive periods: a start is the end of the last run that
// counted, an end is the clock at the tick with its seconds.
TEST_F(OnlineBackUpDialogTest, PeriodicRunsChainFromTheLastWrittenEnd) {
    COnlineBackUp& d = Open();
    Include("Trade");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    d.SetText(COnlineBackUp::kEndTime, "11:30");
    d.OnOK();  // the last end time becomes 11:30:00
    ASSERT_EQ(runs.size(), 1u);
    Click(COnlineBackUp::kPeriodic);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.GetSafeHwnd(), IDOK)));
    // Zero is refused and nothing starts; one minute, tried next, is the smallest interval
    // accepted.
    SetInterval(0, 0);
    Click(COnlineBackUp::kStartStop);
    EXPECT_EQ(d.GetStatusText(), "Interval must be at least one minute");
    EXPECT_FALSE(d.IsRunning());
    SetInterval(0, 1);
    Click(COnlineBackUp::kStartStop);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_EQ(d.Text(COnlineBackUp::kStartStop), "Stop");
    EXPECT_EQ(runs.size(), 1u);  // Start takes none at once
    EXPECT_EQ(values.count("OnlBkpSaveOptions"), 1u);

    At("12:01:10");
    Tick();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].start_time, ExchTime("17DEC2026", "11:30:00"));
    EXPECT_EQ(runs[1].end_time, ExchTime("17DEC2026", "12:01:10"));
    // A failed run leaves its period for the next one.
    result = backup::kBackupTradeFileUnwritable;
    At("12:02:10");
    Tick();
    // Finding no trades still counts as covering the period. The failed run ended at 12:02:10, so
    // this one starts at 12:01:10 again; it ends at 12:03:10, and that is where the next one
    // starts.
    result = backup::kBackupNoTrades;
    At("12:03:10");
    Tick();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[3].start_time, ExchTime("17DEC2026", "12:01:10"));
    result = backup::kBackupDone;
    At("12:04:10");
    Tick();
    EXPECT_EQ(runs[4].start_time, ExchTime("17DEC2026", "12:03:10"));

    // Unchecking the box does not stop the backup; Exit only hides the dialog.
    Click(COnlineBackUp::kPeriodic);
    EXPECT_TRUE(d.IsRunning());
    // With the box unticked the button is disabled although the backup goes on; the periodic box
    // has to be ticked again before it can be stopped there.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.GetSafeHwnd(), COnlineBackUp::kStartStop)));
    Click(IDCANCEL);
    // The window must survive Exit because the timer messages go to it; the tick below still runs,
    // making six runs: one by OK and five by ticks.
    EXPECT_TRUE(::IsWindow(d.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(d.GetSafeHwnd()));
    At("12:05:10");
    Tick();
    EXPECT_EQ(runs.size(), 6u);
}

// A message box runs its own message loop, so a timer message can arrive while OK waits for an
// answer. The presenter imitates that by ticking from inside the box.
TEST_F(OnlineBackUpDialogTest, ATickDuringAnOkRunsBoxIsDropped) {
    struct TickingPresenter : platform::MessageBoxPresenter {
        std::function<void()> during;
        int Present(const platform::MessageBoxRequest&) override {
            if (during) during();
            // Yes to the question about the existing file, so that the OK run itself goes through
            // and is the one run counted.
            return IDYES;
        }
    } presenter;
    COnlineBackUp& d = Open();
    Include("Trade");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    Write("TRADECD.TXT", "old\n");
    Click(COnlineBackUp::kPeriodic);
    Click(COnlineBackUp::kStartStop);
    Click(COnlineBackUp::kPeriodic);  // OK again, the timer still running
    // Set only now, after the dialog is running, and nested inside OnOK when it fires. A tick that
    // was not dropped would add a second run.
    presenter.during = [&] { Tick(); };
    platform::MessageBoxService::Instance().SetPresenter(&presenter);
    d.OnOK();
    // The presenter is a local object and the service outlives the test, so it is taken out before
    // the function ends.
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(OnlineBackUpDialogTest, SavedOptionsComeBackInTheControls) {
    {
        COnlineBackUp& d = Open();
        Include("Order");
        d.SetText(COnlineBackUp::kStartNo, "7");
        d.SetText(COnlineBackUp::kFileName, "MYORDERS.TXT");
        Include("Trade");
        Click(COnlineBackUp::kFirstChoice);
        d.SetText(COnlineBackUp::kParticipant, "PART01");
        Select(ui::ContractFieldIds::kMarketCombo, "NORMAL");
        Select(COnlineBackUp::kClient, "Pro");
        d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
        Click(COnlineBackUp::kAppendDate);
        // The selected category is saved too, so going back to Order decides both the saved index
        // and which category's values the next dialog shows.
        Select(COnlineBackUp::kCategoryList, "Order");
        d.SaveOptions();
        d.DestroyWindow();
        dialog = nullptr;
    }
    // The index counts from 0 in the order Trade, Order, Spread.
    EXPECT_EQ(values["OnlBkpCategory"], "1");
    EXPECT_EQ(values["OnlBkpOrder"], "1;1;1;1;1;7.000000;0.000000;MYORDERS.TXT");
    EXPECT_EQ(values["OnlBkpSaveOptions"], "Pro;0;0;1;ALL;1;D:\\Backup");
    ONLINE_BACKUP_OPTIONS loaded{};
    onlinebackup::ResetOptions(loaded);
    // The options are rebuilt from the written texts alone, into a freshly reset structure, so a
    // field lost in writing or reading would show up below. A name never written reads as an empty
    // text.
    onlinebackup::LoadOptions(loaded, [this](const char* name) { return values[name]; });
    saved = loaded;
    COnlineBackUp& d = Open();
    EXPECT_EQ(d.CurrentCategory(), backup::kCategoryOrder);
    EXPECT_EQ(d.Text(COnlineBackUp::kStartNo), "7");
    EXPECT_EQ(d.Text(COnlineBackUp::kFileName), "MYORDERS.TXT");
    EXPECT_TRUE(d.Checked(COnlineBackUp::kInclude));
    EXPECT_TRUE(d.Checked(COnlineBackUp::kOpenBuy));
    EXPECT_TRUE(d.Checked(COnlineBackUp::kAppendDate));
    EXPECT_EQ(d.Text(COnlineBackUp::kClient), "Pro");
    EXPECT_EQ(d.Text(COnlineBackUp::kFolder), "D:\\Backup");
    EXPECT_EQ(d.Text(ui::ContractFieldIds::kMarketCombo), "NORMAL");
    // Trade is not the selected category, yet its choices come back as well; they are checked in
    // the stored state because the controls show Order.
    EXPECT_EQ(d.Category(backup::kCategoryTrade).extra_flag1, 1);
    EXPECT_STREQ(d.Options().participant, "PART01");
    // A saved index beyond the list takes the first entry.
    d.DestroyWindow();
    saved.category = 9;
    Open();
    EXPECT_EQ(dialog->CurrentCategory(), backup::kCategoryTrade);
}

// The real engine on the fixture's store: four ticks with records entered
// between them, one failing for a destination it cannot write.
TEST_F(OnlineBackUpDialogTest, PeriodicChainWritesEveryRecordOnce) {
    COnlineBackUp& d = Open(true);
    Include("Order");
    d.SetText(COnlineBackUp::kFolder, "D:\\Backup");
    d.SetText(COnlineBackUp::kStartTime, "");
    // An old file that the first run has to replace; if it were appended to, its line would add to
    // the four rows expected at the end.
    Write("ORDERCD.TXT", "left from yesterday\n");
    Click(COnlineBackUp::kPeriodic);
    Click(COnlineBackUp::kStartStop);
    double number = 1000;
    const char* ticks[] = {"12:01:00", "12:02:00", "12:03:00", "12:04:00"};
    const char* entries[] = {"12:00:30", "12:01:30", "12:02:30", "12:03:30"};
    // The real directory behind D:\Backup, needed to change the permissions of the output file.
    const std::filesystem::path folder = drive.path + "/Backup";
    // Order 1001 is written at 12:01. The second tick fails, so 1002, entered at 12:01:30, waits;
    // the third covers 12:01 to 12:03 and writes 1002 and 1003 together; the fourth adds 1004.
    for (int i = 0; i < 4; ++i) {
        ldb_order_info o = Order(++number);
        o.entry_time = ExchTime("17DEC2026", entries[i]);
        AddOrder(o);
        At(ticks[i]);
        // The file exists since the first tick; making it read-only lets this run fail on opening
        // its destination and nothing else.
        if (i == 1) std::filesystem::permissions(folder / "ORDERCD.TXT", std::filesystem::perms::owner_read);
        Tick();
        if (i == 1) {
            EXPECT_EQ(d.GetStatusText(), "Could not make the Order File");
            // Write access has to be back before the next tick, which is the one that must catch
            // up on the failed period.
            std::filesystem::permissions(folder / "ORDERCD.TXT", std::filesystem::perms::owner_all);
        } else {
            EXPECT_EQ(d.GetStatusText(), std::string("Last Backup taken at ") + std::string(ticks[i]).substr(0, 5));
        }
    }
    const std::vector<std::string> numbers = FirstColumns("ORDERCD.TXT");
    // A record written twice would give five rows, one lost with the failed run three; the loop
    // below then checks that they are 1001 to 1004 in order.
    ASSERT_EQ(numbers.size(), 4u) << Read("ORDERCD.TXT");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::stod(numbers[i]), 1001.0 + i);
}

}  // namespace
