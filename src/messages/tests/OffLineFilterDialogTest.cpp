// Dialog 146: the period fields from the stored messages, the checks of a
// filter being built, Save / Next / View / Cancel, the field rules of the
// message codes, time typing, the key filter, and a picture of the dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "FormatterFixture.h"
#include "app/CAppSession.h"
#include "messages/COffLineFilter.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

// 19 December 2026 at a time of day, in the zone the texts are shown in.
int32_t At(const char*, const char* time) {
    // The first parameter is unnamed and ignored: the date is always 19 December 2026 and only the
    // time text counts. tm_year counts from 1900 (126 is 2026) and tm_mon from 0 (11 is December).
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 19;
    std::sscanf(time, "%d:%d:%d", &tm.tm_hour, &tm.tm_min, &tm.tm_sec);
    // A negative value means, by the C library's convention, that it is not known whether daylight
    // saving applies.
    tm.tm_isdst = -1;
    // Message times are 32-bit seconds counted from the exchange's own epoch, so the offset is
    // taken off before the value is narrowed to int32_t.
    return int32_t(runtime::ExchangeMakeTime(tm) - CUtility::kExchEpochOffset);
}

// The stored messages run from 09:15:00 to 15:30:00 of one day.
class PeriodDb : public fmttest::RecordingDb {
public:
    // The dialog fills its start fields from this time. The market argument is ignored, and 0
    // reports success.
    int GetFirstMsgTime(int32_t& out, int16_t) override {
        out = At("19DEC2026", "09:15:00");
        return 0;
    }
    // The end field shows this time plus one minute, 15:31:00, so the tests' upper limit moves
    // with the value given here.
    int GetLastMsgTime(int32_t& out, int16_t) override {
        out = At("19DEC2026", "15:30:00");
        return 0;
    }
    // One account is enough to show that the list reaches the account combo;
    // CodesEnableTheirFields looks for it there by its exact text.
    int ReadClientByAccount(std::vector<ldb_client_info>& out) override {
        ldb_client_info c{};
        std::strcpy(c.account_number, "A12");
        out.push_back(c);
        return 0;
    }
};

class Symbols : public COffLineFilterLookup {
public:
    // Both the market and the name must agree. EURINR is therefore unknown, which the last row of
    // the checks table relies on.
    bool IsKnownSymbol(int market, const std::string& symbol) override { return market == 1 && symbol == "USDINR"; }
};

class OffLineFilterDialogTest : public ::testing::Test {
protected:
    // Runs once, before any fixture creates a window, since the dialog needs a started display and
    // its registered control classes. The headless display lets the suite run without a screen.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
    }
    // The lookup and the database are handed over before Create, because the tests expect the
    // period fields to be filled from the stored messages as soon as the window exists. Clearing
    // the message box log keeps the boxes of an earlier test out of this one's counts.
    void SetUp() override {
        platform::MessageBoxService::Instance().Clear();
        SetOffLineFilterLookup(&symbols);
        dialog.SetDatabase(&db);
        ASSERT_TRUE(dialog.Create(COffLineFilter::IDD, nullptr));
        dialog.ShowWindow(SW_SHOW);
    }
    // The lookup is set through a free function and points at a member of this fixture, so it is
    // reset before that member goes away, and only after the window that may ask it is destroyed.
    void TearDown() override {
        dialog.DestroyWindow();
        SetOffLineFilterLookup(nullptr);
    }
    std::string Text(UINT id) {
        std::string t;
        dialog.GetDlgItemText(int(id), t);
        return t;
    }
    void Set(UINT id, const char* text) { dialog.SetDlgItemText(int(id), text); }
    // CB_SELECTSTRING changes the selection without sending the parent a CBN_SELCHANGE, so the
    // handler is called by hand; without that call the fields would keep the state of the previous
    // code. The start index -1 searches the whole list.
    void SelectCode(const char* code) {
        dialog.SendDlgItemMessage(COffLineFilter::kMessageCode, CB_SELECTSTRING, WPARAM(-1),
                                  reinterpret_cast<LPARAM>(code));
        dialog.OnMessageCodeChange();
    }
    bool Enabled(UINT id) { return dialog.GetDlgItem(int(id))->IsWindowEnabled() != FALSE; }
    // Sends each character as WM_CHAR to the focused field, so the field's own key handling sees
    // it. Set() replaces the whole text instead and is used where typing is not the subject. The
    // cast to uint8_t keeps a character above 127 from being sign-extended.
    void Type(UINT id, const char* keys) {
        CWnd* field = dialog.GetDlgItem(int(id));
        field->SetFocus();
        for (const char* k = keys; *k; ++k) field->SendMessage(WM_CHAR, WPARAM(uint8_t(*k)), 0);
    }

    // Members are destroyed in reverse order, so the dialog goes first while the session, database
    // and symbols it was given still exist. Keep it declared last.
    CAppSession session;
    PeriodDb db;
    Symbols symbols;
    COffLineFilter dialog;
};

TEST_F(OffLineFilterDialogTest, PeriodFieldsAndTheChecksOfAFilter) {
    EXPECT_EQ(Text(COffLineFilter::kStartDate), "19DEC2026");
    EXPECT_EQ(Text(COffLineFilter::kStartTime), "09:15:00");  // the first message itself
    EXPECT_EQ(Text(COffLineFilter::kEndTime), "15:31:00");    // one minute after the last

    struct Case {
        const char* startDate;
        const char* startTime;
        const char* endTime;
        const char* symbol;
        const char* line;  // the message line; "" when the filter is built
    };
    // Both limits allow for one minute: a start of 09:14:00 passes and 09:13:59 does not, though
    // the message names 09:15:00, the first message itself. The end may be 15:31:00 but not a
    // second later. In the row from 15:00:00 to 14:00:00 each time lies within the period, so only
    // their order is refused.
    const Case cases[] = {
        {"19DEC2026", "09:15:00", "15:31:00", "", ""},
        {"", "", "15:31:00", "USDINR", ""},
        {"19DEC2026", "09:14:00", "15:31:00", "", ""},
        {"19DEC2026", "09:13:59", "15:31:00", "", "Messages start at 19DEC2026 09:15:00"},
        {"19DEC2026", "09:15:00", "15:31:01", "", "Messages end at 19DEC2026 15:31:00"},
        {"19DEC2026", "15:00:00", "14:00:00", "", "  Start Date Greater Than End Date "},
        {"32Dec2026", "09:15:00", "15:31:00", "", "\t\tInvalid date\t\t\t"},
        {"19DEC2026", "9", "15:31:00", "", "\t\tInvalid time\t\t\t"},
        {"19DEC2026", "09:15:00", "15:31:00", "EURINR", "\t\tInvalid Symbol\t\t\t"},
    };
    size_t built = 0;
    for (const Case& c : cases) {
        Set(COffLineFilter::kStartDate, c.startDate);
        Set(COffLineFilter::kStartTime, c.startTime);
        Set(COffLineFilter::kEndDate, "19DEC2026");
        Set(COffLineFilter::kEndTime, c.endTime);
        Set(COffLineFilter::kSymbolEdit, c.symbol);
        // Emptied for each row, so that a message left by the row before cannot pass for this
        // row's answer.
        Set(COffLineFilter::kMessageLine, "");
        const int result = dialog.BuildFilter();
        EXPECT_EQ(Text(COffLineFilter::kMessageLine), c.line) << c.startTime << " " << c.endTime << " " << c.symbol;
        EXPECT_EQ(result, c.line[0] == '\0' ? 1 : 0) << c.line;
        // BuildFilter returns 1 when it appends a filter and 0 when it refuses, so the sum is the
        // expected list size. The first three rows build one each, and the size stays at 3 through
        // the refused rows.
        built += size_t(result);
        ASSERT_EQ(dialog.GetFilters().size(), built);
    }
    // The combos were never touched, so this filter also shows the defaults: market CD and ALL for
    // the code, instrument and option type.
    const Filter& first = *dialog.GetFilters()[0];
    EXPECT_EQ(first.market, "CD");
    EXPECT_STREQ(first.message_code, "ALL");
    EXPECT_STREQ(first.instrument, "ALL");
    EXPECT_STREQ(first.option_type, "ALL");
    EXPECT_EQ(first.start_time, At("19DEC2026", "09:15:00"));
    EXPECT_EQ(first.end_time, At("19DEC2026", "15:31:00"));
    EXPECT_EQ(dialog.GetFilters()[1]->start_time, 0);  // no start date: no lower bound
    EXPECT_STREQ(dialog.GetFilters()[1]->symbol, "USDINR");
    EXPECT_EQ(Text(COffLineFilter::kSymbolEdit), "");  // the unknown symbol was emptied
}

TEST_F(OffLineFilterDialogTest, SaveNextViewAndCancel) {
    // No field is edited first: the period filled in when the dialog was created already makes a
    // valid filter.
    dialog.OnSave();
    EXPECT_EQ(dialog.GetFilters().size(), 1u);
    EXPECT_EQ(Text(COffLineFilter::kMessageLine), "Filter Saved");
    EXPECT_FALSE(Enabled(COffLineFilter::kSave));
    EXPECT_TRUE(Enabled(COffLineFilter::kNext));
    dialog.OnView();  // just saved: not added again
    EXPECT_EQ(dialog.GetFilters().size(), 1u);
    dialog.OnNext();
    EXPECT_TRUE(Enabled(COffLineFilter::kSave));
    SelectCode("TRD");
    // After Next the filter counts as unsaved again, so View adds it itself, as the second in the
    // list.
    dialog.OnView();
    ASSERT_EQ(dialog.GetFilters().size(), 2u);
    EXPECT_STREQ(dialog.GetFilters()[1]->message_code, "TRD");
    // A failed save keeps nothing and clears the saved flag.
    Set(COffLineFilter::kEndTime, "23:00:00");
    // 23:00:00 lies beyond the limit of 15:31:00, so the build is refused.
    dialog.OnSave();
    EXPECT_EQ(dialog.GetSavedFlag(), 0);
    EXPECT_EQ(dialog.GetFilters().size(), 2u);
    // Cancel drops the filters already saved as well, not just the one being edited.
    dialog.OnCancelButton();
    EXPECT_TRUE(dialog.GetFilters().empty());
}

TEST_F(OffLineFilterDialogTest, CodesEnableTheirFields) {
    for (const char* code : {"SYS", "OTH", "MWL", "MAR"}) {
        SelectCode(code);
        // The casts give the braced list a single element type, which the range-based for needs to
        // deduce it.
        for (UINT id : {UINT(COffLineFilter::kInstrumentCombo), UINT(COffLineFilter::kSymbolEdit),
                        UINT(COffLineFilter::kSeriesEdit), UINT(COffLineFilter::kExpiryEdit),
                        UINT(COffLineFilter::kStrikeEdit), UINT(COffLineFilter::kOptionTypeCombo)})
            EXPECT_FALSE(Enabled(id)) << code << " " << id;
    }
    // CLI and TRD are opposites for the account and participant fields. Choosing them one after
    // the other shows that a change of code also disables what the previous code had enabled.
    SelectCode("CLI");
    EXPECT_TRUE(Enabled(COffLineFilter::kAccount));
    EXPECT_FALSE(Enabled(COffLineFilter::kParticipant));
    SelectCode("TRD");
    EXPECT_TRUE(Enabled(COffLineFilter::kInstrumentCombo));
    EXPECT_FALSE(Enabled(COffLineFilter::kAccount));
    EXPECT_TRUE(Enabled(COffLineFilter::kParticipant));
    EXPECT_TRUE(Enabled(COffLineFilter::kTradeStatus));
    // The codes of both markets and the account list.
    EXPECT_NE(dialog.SendDlgItemMessage(COffLineFilter::kMessageCode, CB_FINDSTRINGEXACT, WPARAM(-1),
                                        reinterpret_cast<LPARAM>("AUC")),
              CB_ERR);
    EXPECT_NE(dialog.SendDlgItemMessage(COffLineFilter::kAccount, CB_FINDSTRINGEXACT, WPARAM(-1),
                                        reinterpret_cast<LPARAM>("A12")),
              CB_ERR);
}

TEST_F(OffLineFilterDialogTest, TypingTimesAndFilteredKeys) {
    Set(COffLineFilter::kStartTime, "");
    // Only digits are typed; the field puts in the colons after the second and fourth.
    Type(COffLineFilter::kStartTime, "093015");
    EXPECT_EQ(Text(COffLineFilter::kStartTime), "09:30:15");
    Set(COffLineFilter::kEndTime, "");
    Type(COffLineFilter::kEndTime, "096");  // a third digit of 6 or more is refused
    EXPECT_EQ(Text(COffLineFilter::kEndTime), "09");
    Set(COffLineFilter::kEndTime, "");
    Type(COffLineFilter::kEndTime, "3");  // no hour begins with 3
    EXPECT_EQ(Text(COffLineFilter::kEndTime), "");

    SelectCode("ORD");
    // The blank is refused with a message box and the other two characters are kept, so exactly
    // one box is logged.
    Type(COffLineFilter::kParticipant, "P 1");
    EXPECT_EQ(Text(COffLineFilter::kParticipant), "P1");
    auto boxes = platform::MessageBoxService::Instance().Log();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Improper Entry");
    // Tab moves on without a message.
    Type(COffLineFilter::kParticipant, "\t");
    EXPECT_EQ(platform::MessageBoxService::Instance().Log().size(), 1u);
    EXPECT_NE(CWnd::GetFocus(), dialog.GetDlgItem(COffLineFilter::kParticipant));

    // Painting and the queued messages are finished before the window is composed, so the picture
    // shows the final state. It is only saved, not compared with a stored one.
    dialog.UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(dialog.GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("offline_filter_146.png")));
}

}  // namespace
