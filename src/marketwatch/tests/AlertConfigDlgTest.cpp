// The alert dialog on a test database: its list from the user's file, adding
// and saving through the form with the limits, the input filters, and an
// alert firing on a 7208 with its pop-up, sound and one-time disabling.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CAlertConfigDlg.h"
#include "marketwatch/CPopupMessage.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/display/Sound.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/window/Clock.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "ui/UiServices.h"

namespace mwtest {
namespace {

// Each test drives one CAlertConfigDlg over a fixture that holds the session, a clock moved by
// hand, a temporary folder mapped as drive D and the UI services below. Alerts come in as raw
// ALERT records in the user's file or through the dialog's own controls, and the outcome is read
// back from the list, the status text, the file and the sound log. The clock, drive map, database
// and services must be in place before Open makes the dialog, and TearDown destroys the dialog
// before it takes them away. Broadcast posts a packet and drains the queue, so the checks after it
// see the packet handled; the tests' time moves only in Run.
class Services : public ui::CUiServices {
public:
    CFont* GetAppFont(int) override { return nullptr; }
    CComboBox* GetSymbolList(bool) override { return nullptr; }
    const std::vector<double>& GetExpiryDates() override { return dates; }
    HWND GetMainWindow() override { return nullptr; }
    std::vector<ui::InstrumentEntry> GetInstruments() override { return instruments; }
    int GetOptionChainSelectionFlag() override { return 0; }
    bool GetOptionChainSelection(ui::SelectedContract&) override { return false; }
    bool GetMarketWatchSelection(ui::SelectedContract&) override { return false; }
    char GetBookTypeLetter(int) override { return 'N'; }
    // The codes match the instrument records that SetUp adds (201 and 1001); any other name gives
    // 0.
    int LookupInstrumentCode(const std::string& name) override { return name == "FUTCUR" ? 201 : name == "OPTCUR" ? 1001 : 0; }
    std::vector<ui::InstrumentEntry> instruments;  // as the database holds them
    // No test fills it, so GetExpiryDates hands out an empty list.
    std::vector<double> dates;
};

// The trigger is the stored integer. For a price condition it is the price times 10,000,000, so
// 841000000 is shown as 84.1000; for condition 4 it is a plain quantity, so 500 is shown as 500.
// The fields not set here stay zero, among them one_time, warning_sound, severity and
// auto_close_secs, and a test that needs them sets them itself.
ALERT Alert(int32_t token, int16_t condition, int32_t trigger, int32_t enabled = 1) {
    ALERT a{};
    a.market_type = 1;
    a.token = token;
    a.enabled = enabled;
    a.condition = condition;
    a.trigger_value = trigger;
    return a;
}

class AlertDialogTest : public familytest::FamilyTest {
protected:
    // Runs once for all the tests: the control classes have to be registered before a dialog can
    // create its child controls.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        // The base goes first, because the session takes its db_ and the records below are added
        // to that database.
        FamilyTest::SetUp();
        platform::SetClock(&clock);
        platform::SetDriveMap({{'D', drive.path}});
        // Two bytes are copied, the letter and its terminating null. Both markets get drive D
        // because one test moves from market 1 to market 0 and needs the files of both inside the
        // temporary folder.
        std::memcpy(session.GetConfig(0).m_Current.LogDrive, "D", 2);
        std::memcpy(session.GetConfig(1).m_Current.LogDrive, "D", 2);
        session.SetCurrentMarket(1);
        session.m_pDatabase = &db_;
        ui::SetUiServices(&services);
        // Each instrument goes into the database and into the services' list under the same id, so
        // both sources agree.
        for (auto [id, name] : {std::pair{201, "FUTCUR"}, std::pair{1001, "OPTCUR"}}) {
            ldb_instrument_info r{};
            r.instrument_id = static_cast<int16_t>(id);
            dbtest::Put(r.instrument_name, name);
            ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
            services.instruments.push_back({name, id});
        }
        // 2001 is the contract that can be traded; 2003 has status 3, which the dialog refuses as
        // suspended when an alert is added. Token 2999, used in one test, is left out of the
        // database on purpose of that test.
        AddContract(2001, "FUTCUR", "USDINR", 0);
        AddContract(2003, "FUTCUR", "GBPINR", 3);
        // An output stream creates a file but not its folders, so without this WriteFile would
        // write nothing.
        platform::CreateFolderTree(CUtility::GetPath(1, 3));
        // Tests count the entries of the sound log, so it has to start empty.
        platform::display::ClearSoundLog();
    }
    // The queue is pumped while the services, drive map and clock are still set, so messages left
    // by the dialog's end can use them. The globals are then reset because they point at members
    // of this fixture, which is about to be destroyed.
    void TearDown() override {
        if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
        delete dlg;
        testsupport::PumpPending();
        ui::SetUiServices(nullptr);
        platform::ResetDriveMap();
        platform::SetClock(nullptr);
        FamilyTest::TearDown();
    }
    void AddContract(int32_t token, const char* instrument, const char* symbol, int16_t status) {
        ldb_security_info c{};
        c.token = token;
        dbtest::Put(c.instrument_name, instrument);
        dbtest::Put(c.symbol, symbol);
        dbtest::Put(c.option_type, "XX");
        dbtest::Put(c.series, "XX");
        c.strike_price = -1;
        // Four decimals: this is why a trigger of 841000000 reads 84.1000 in the list and the
        // form.
        c.price_precision = 4;
        c.ca_level = 99;
        // Cuts the time down to midnight UTC before the expiry time of day is added: 1400000000 %
        // 86400 is 60800, which leaves 1399939200.
        c.expiry_date = CUtility::AddExpiryTimeOfDay(1400000000 - 1400000000 % 86400);
        c.market_state[0].status = status;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    // Fixed to market 1 whatever the session's current market is, so after a switch ReadFile still
    // reads the first user's file.
    std::string FilePath() const { return CAlertConfigDlg::GetAlertFilePath(0, 1); }
    // The file is bare ALERT records one after another, with no header. Opening it this way
    // truncates it, so a second call replaces the earlier set, but a dialog already open sees that
    // only after it loads again.
    void WriteFile(const std::vector<ALERT>& alerts) {
        std::string native;
        ASSERT_TRUE(platform::ResolvePath(FilePath(), native));
        std::ofstream out(native, std::ios::binary);
        out.write(reinterpret_cast<const char*>(alerts.data()), static_cast<std::streamsize>(alerts.size() * sizeof(ALERT)));
    }
    // Reads from the disk at each call, so a check sees what was saved and not what the dialog
    // holds in memory. A missing file gives an empty list, and an incomplete record at the end is
    // dropped.
    std::vector<ALERT> ReadFile() {
        std::string native;
        EXPECT_TRUE(platform::ResolvePath(FilePath(), native));
        std::ifstream in(native, std::ios::binary);
        std::vector<ALERT> out;
        ALERT a{};
        while (in.read(reinterpret_cast<char*>(&a), sizeof a)) out.push_back(a);
        return out;
    }
    // Call WriteFile first if the dialog is to start with alerts. The failed assertion leaves only
    // this helper, not the test that called it.
    void Open() {
        dlg = CAlertConfigDlg::CreateHidden(nullptr);
        ASSERT_NE(dlg, nullptr);
    }
    // The form as a dealer fills it: contract 2001, "LTP >= Trigger Price".
    void FillForm(int32_t token, const char* trigger, bool enable = true) {
        ASSERT_TRUE(dlg->ShowContract(1, token));
        dlg->CheckDlgButton(CAlertConfigDlg::kEnable, enable ? BST_CHECKED : BST_UNCHECKED);
        // CheckDlgButton sets the box without telling the dialog, so the click is sent as well to
        // run its handler.
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CAlertConfigDlg::kEnable, BN_CLICKED),
                         reinterpret_cast<LPARAM>(dlg->GetDlgItem(CAlertConfigDlg::kEnable)->GetSafeHwnd()));
        dlg->SetDlgItemText(CAlertConfigDlg::kTrigger, trigger);
    }
    // Sent and not posted, so the handler has finished when this returns; it works on a hidden
    // dialog too.
    void Press(UINT id) {
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg->GetDlgItem(id)->GetSafeHwnd()));
    }
    // Moves the clock in steps of 10 ms and pumps after each, so that timers set by a handler on
    // the way come due in their turn. The time is rounded up to whole steps: 1305 runs 131 of
    // them, 1310 ms.
    void Run(int ms) {
        for (int t = 0; t < ms; t += 10) {
            clock.Advance(10);
            testsupport::PumpPending();
        }
    }
    void Broadcast(const Packet& p) {
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(dlg->GetSafeHwnd(), WM_HOST_DATA, 1, p.bytes.data(), p.bytes.size()));
        testsupport::PumpPending();
    }

    platform::TestClock clock;
    testsupport::TempFolder drive{"alertdlg"};
    CAppSession session;
    Services services;
    // Owned by the fixture and null until Open, so a test that stops earlier still tears down
    // properly.
    CAlertConfigDlg* dlg = nullptr;
};

TEST_F(AlertDialogTest, OpensHiddenWithTheUsersAlertsAndRegistersItself) {
    WriteFile({Alert(2001, 0, 841000000), Alert(2001, 4, 500, 0), Alert(2999, 2, 830000000)});
    Open();
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_EQ(session.GetRegisteredWindow(kKindAlertConfigDlg, 0), dlg);
    EXPECT_EQ(session.GetObjectEntry(21).window, dlg);
    ASSERT_EQ(dlg->List().GetItemCount(), 3);
    EXPECT_EQ(dlg->List().GetItemText(0, 2), "USDINR");
    EXPECT_EQ(dlg->List().GetItemText(0, 8), "LTP >= Trigger Price");
    EXPECT_EQ(dlg->List().GetItemText(1, 7), "N");
    EXPECT_EQ(dlg->List().GetItemText(1, 10), "500");
    EXPECT_EQ(dlg->List().GetItemText(2, 2), "2999");  // its contract is gone: the row still shows alert 2
    char count[32] = {};
    dlg->GetDlgItemText(CAlertConfigDlg::kCount, count, sizeof count);
    EXPECT_STREQ(count, "2 / 3");
    dlg->CenterWindow();
    dlg->ShowWindow(SW_SHOW);
    testsupport::PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(dlg->GetSafeHwnd(), testsupport::OutputPath("alert_dialog.png")));
    // Cancel only hides the dialog; its window must live on to receive packets.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
}

// Before a logon fills the contract maps: the trigger takes its contract's
// decimals, and every column shows its title and its texts whole.
TEST_F(AlertDialogTest, ListShowsWholeTitlesAndTextsInTheContractsDecimals) {
    WriteFile({Alert(2001, 0, 841000000), Alert(2003, 4, 500), Alert(2003, 2, 830000000)});
    Open();
    CListCtrl& list = dlg->List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 10), "84.1000");
    EXPECT_EQ(list.GetItemText(2, 10), "83.0000");
    char trigger[32] = {};
    dlg->GetDlgItemText(CAlertConfigDlg::kTrigger, trigger, sizeof trigger);
    EXPECT_STREQ(trigger, "84.1000");  // the first alert, in the form

    // A fresh device context carries the system font, so the list's own font is selected before
    // measuring; otherwise the widths would be compared with the wrong text sizes.
    CClientDC dc(&list);
    ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(list.SendMessage(WM_GETFONT)));
    for (int col = 0; col < 15; ++col) {
        char title[64] = {};
        LVCOLUMN c{};
        c.mask = LVCF_TEXT;
        c.pszText = title;
        c.cchTextMax = sizeof title;
        ASSERT_TRUE(list.GetColumn(col, &c));
        // Strictly greater: a column exactly as wide as its title fails.
        EXPECT_GT(list.GetColumnWidth(col), dc.GetTextExtent(title).cx) << title;
        for (int row = 0; row < list.GetItemCount(); ++row)
            EXPECT_GT(list.GetColumnWidth(col), dc.GetTextExtent(list.GetItemText(row, col)).cx) << title << " " << row;
    }
    dlg->CenterWindow();
    dlg->ShowWindow(SW_SHOW);
    testsupport::PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(dlg->GetSafeHwnd(), testsupport::OutputPath("alert_list.png")));
}

TEST_F(AlertDialogTest, AddSaveAndDeleteWriteTheFile) {
    Open();
    FillForm(2001, "84.1");
    Press(CAlertConfigDlg::kAdd);
    std::vector<ALERT> file = ReadFile();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].token, 2001);
    EXPECT_EQ(file[0].market_type, 1);
    EXPECT_EQ(file[0].trigger_value, 841000000);
    EXPECT_EQ(file[0].enabled, 1);

    // The alert just added is the current one, so OK overwrites it and the file keeps one record,
    // now 85 times 10,000,000.
    FillForm(2001, "85");
    Press(IDOK);  // saves over the current alert
    file = ReadFile();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].trigger_value, 850000000);

    FillForm(2003, "85");
    Press(CAlertConfigDlg::kAdd);
    EXPECT_EQ(dlg->GetStatusText(), "Error: Suspended Contract!");
    EXPECT_EQ(ReadFile().size(), 1u);

    // The refused add left the saved alert current, so this deletes that one and empties the file.
    Press(CAlertConfigDlg::kDelete);
    EXPECT_TRUE(ReadFile().empty());
    EXPECT_EQ(dlg->GetCurrentAlert(), -1);
    EXPECT_EQ(dlg->List().GetItemCount(), 0);
}

TEST_F(AlertDialogTest, LimitsOfFiftyAlertsAndTenEnabled) {
    std::vector<ALERT> full;
    // Fifty alerts, of which the first ten are enabled, so both limits are exactly reached.
    for (int i = 0; i < 50; ++i) full.push_back(Alert(2001, 0, i, i < 10));
    WriteFile(full);
    Open();
    // Added unchecked, so only the limit on the total can refuse it.
    FillForm(2001, "1", false);
    Press(CAlertConfigDlg::kAdd);
    EXPECT_EQ(dlg->GetStatusText(), "Error: Maximum Alerts Limit Exceeded. Aborting.");

    // Drops a disabled alert: 49 remain with ten still enabled, so now there is room in the total
    // and only the limit on enabled alerts can refuse.
    full.pop_back();
    WriteFile(full);
    dlg->LoadAlerts(true);
    FillForm(2001, "1", true);
    Press(CAlertConfigDlg::kAdd);
    EXPECT_EQ(dlg->GetStatusText(), "Error: Can add maximum 10 enabled alerts. Aborting.");
    EXPECT_FALSE(dlg->IsDlgButtonChecked(CAlertConfigDlg::kEnable));
    EXPECT_EQ(ReadFile().size(), 49u);
    Press(CAlertConfigDlg::kAdd);  // Enable now unchecked: accepted
    EXPECT_EQ(ReadFile().size(), 50u);
}

TEST_F(AlertDialogTest, OneTimeAlertFiresItsPopupAndSoundAndDisablesItself) {
    ALERT a = Alert(2001, 0, 841000000);
    a.one_time = 1;
    a.warning_sound = 1;
    a.auto_close_secs = 5;
    // Condition 4 with trigger 10 is met by both quantities in the packet, 20 and 30, just as both
    // prices equal the first alert's trigger. That makes four matches, of which two may sound.
    ALERT repeat = Alert(2001, 4, 10);
    repeat.warning_sound = 1;
    repeat.severity = 2;
    repeat.auto_close_secs = 2;
    WriteFile({a, repeat});
    Open();
    Broadcast(Make7208FO({{2001, 1, 20, 841000000}, {2001, 1, 30, 841000000}}));
    // The pointer is used again after the pop-up closes, which works because closing hides it and
    // does not destroy it.
    CPopupMessage* popup = dlg->PopupOf(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->GetText().find("LTP ("), std::string::npos);
    EXPECT_NE(popup->GetText().find("\n\nSeverity: HIGH"), std::string::npos);
    std::vector<platform::display::SoundEvent> sounds = platform::display::SoundLog();
    ASSERT_EQ(sounds.size(), 2u);  // the one-time alert once; the repeating one on its first record only
    // Severity 0 is HIGH and plays high.wav; the repeating alert's severity 2 plays low.wav.
    EXPECT_NE(sounds[0].file.find("high.wav"), std::string::npos);
    EXPECT_EQ(sounds[0].flags, SND_FILENAME | SND_ASYNC);
    EXPECT_NE(sounds[1].file.find("low.wav"), std::string::npos);
    // The disabling has to reach the file, the set in memory and the list row alike.
    EXPECT_EQ(ReadFile()[0].enabled, 0);
    EXPECT_EQ(dlg->Set().Alerts()[0].enabled, 0);
    EXPECT_EQ(dlg->List().GetItemText(0, 7), "N");
    // rfind from position 0 tests that the text starts with this prefix.
    EXPECT_EQ(dlg->GetStatusText().rfind("Alert: N FUTCUR USDINR ", 0), 0u);

    Run(1300);
    EXPECT_TRUE(popup->IsWindowVisible());
    Run(5100);  // five seconds after it slid in
    EXPECT_FALSE(popup->IsWindowVisible());
    // The repeating alert's pop-up hid too: its next firing sounds again.
    platform::display::ClearSoundLog();
    // The price meets the first alert too, but that one is now disabled, so one sound is expected.
    Broadcast(Make7208FO({{2001, 1, 40, 841000000}}));
    EXPECT_EQ(platform::display::SoundLog().size(), 1u);
    // Well short of the repeating alert's two seconds, so its pop-up is still up for the next
    // packet.
    Run(100);
    Broadcast(Make7208FO({{2001, 1, 40, 841000000}}));  // shown again: refreshed silently
    EXPECT_EQ(platform::display::SoundLog().size(), 1u);
}

// No file is written, so the set is empty and a packet that would fire an alert at 84.1 leaves no
// status text.
TEST_F(AlertDialogTest, AnEmptySetReleasesTheBroadcastUnread) {
    Open();
    Packet p = Make7208FO({{2001, 1, 20, 841000000}});
    Broadcast(p);
    EXPECT_EQ(dlg->GetStatusText(), "");
}

TEST_F(AlertDialogTest, InputFiltersKeepWhatTheFieldsMayHold) {
    Open();
    // Each case ends in the key under test. In "12.345" the 5 would be a third decimal and is
    // dropped; the dot of "100." is refused because condition 4 takes a whole quantity, while a
    // price trigger accepts one dot.
    struct Case {
        UINT id;
        int condition;
        const char* typed;
        const char* kept;
    } cases[] = {
        {CAlertConfigDlg::kPercentage, 1, "12.5.", "12.5"},  {CAlertConfigDlg::kPercentage, 1, "12.345", "12.34"},
        {CAlertConfigDlg::kPercentage, 1, "1a", "1"},        {CAlertConfigDlg::kTrigger, 4, "100.", "100"},
        {CAlertConfigDlg::kTrigger, 0, "84.123", "84.12"},   {CAlertConfigDlg::kTrigger, 0, "84.1.", "84.1"},
    };
    for (const Case& c : cases) {
        // Set before the typing, since the condition decides what the trigger field accepts.
        dlg->SendDlgItemMessage(CAlertConfigDlg::kCondition, CB_SETCURSEL, static_cast<WPARAM>(c.condition));
        // Typed: the text before the last key, the caret at its end, the key.
        const std::string typed = c.typed;
        // Setting the text leaves the caret at the start, so it is moved to the end; otherwise the
        // key would land in front. Only the last character goes through WM_CHAR and so through the
        // filter.
        dlg->SetDlgItemText(c.id, typed.substr(0, typed.size() - 1).c_str());
        dlg->SendDlgItemMessage(c.id, EM_SETSEL, typed.size() - 1, static_cast<LPARAM>(typed.size() - 1));
        dlg->SendDlgItemMessage(c.id, WM_CHAR, static_cast<WPARAM>(typed.back()));
        char text[32] = {};
        dlg->GetDlgItemText(c.id, text, sizeof text);
        EXPECT_STREQ(text, c.kept) << c.typed;
    }
}

TEST_F(AlertDialogTest, AnotherUsersFileIsLoadedAtTheNextPacket) {
    WriteFile({Alert(2001, 0, 841000000), Alert(2001, 2, 1)});
    Open();
    ASSERT_EQ(dlg->List().GetItemCount(), 2);
    // If both markets shared one path, the rest of the test would prove nothing.
    ASSERT_NE(CAlertConfigDlg::GetAlertFilePath(0, 0), CAlertConfigDlg::GetAlertFilePath(0, 1));
    session.SetCurrentMarket(0);
    platform::CreateFolderTree(CUtility::GetPath(0, 3));
    std::string native;
    ASSERT_TRUE(platform::ResolvePath(CAlertConfigDlg::GetAlertFilePath(0, 0), native));
    ASSERT_NE(native, std::string());
    {
        const ALERT other = Alert(2001, 4, 1);
        // The enclosing block closes the stream, which puts the record on disk before the packet
        // makes the dialog load it.
        std::ofstream out(native, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&other), sizeof other);
    }
    // Quantity 5 meets the new alert's trigger of 1, while price 1 is far below the 841000000 of
    // the first user's alert 0. A pop-up for index 0 can therefore come only from the newly loaded
    // set.
    Broadcast(Make7208FO({{2001, 1, 5, 1}}));
    EXPECT_EQ(dlg->Set().FilePath(), CAlertConfigDlg::GetAlertFilePath(0, 0));
    ASSERT_EQ(dlg->List().GetItemCount(), 1);
    EXPECT_EQ(dlg->List().GetItemText(0, 8), "Traded Quantity >= Trigger Quantity");
    EXPECT_NE(dlg->PopupOf(0), nullptr);  // the new set's alert fired
    EXPECT_EQ(ReadFile().size(), 2u);     // the first user's file untouched
}

// With Ctrl and Shift down the dialog's face (off its controls) answers the
// hit test as its caption does, so a press there drags the dialog; with
// either key alone, or none, it stays the face.
TEST_F(AlertDialogTest, CtrlShiftMakesTheFaceADragHandle) {
    Open();
    dlg->ShowWindow(SW_SHOW);
    // A point of the face between the two group boxes.
    RECT gap{198, 60, 199, 61};
    // The rectangle is in dialog units, which depend on the dialog's font, so it is mapped to
    // pixels first. The hit test then wants screen coordinates.
    ASSERT_TRUE(::MapDialogRect(dlg->GetSafeHwnd(), &gap));
    POINT face{gap.left, gap.top};
    ::ClientToScreen(dlg->GetSafeHwnd(), &face);
    // Proves that no control covers the point; WindowFromPoint finds visible windows only, hence
    // the ShowWindow above.
    ASSERT_EQ(::WindowFromPoint(face), dlg->GetSafeHwnd());
    struct Case {
        std::vector<UINT> keys;
        LRESULT want;
    };
    const Case cases[] = {
        {{VK_CONTROL, VK_SHIFT}, HTCAPTION}, {{VK_CONTROL}, HTCLIENT}, {{VK_SHIFT}, HTCLIENT}, {{}, HTCLIENT}};
    for (const Case& c : cases) {
        for (UINT vk : c.keys) platform::display::SetKeyDown(vk, true);
        EXPECT_EQ(dlg->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(face.x, face.y)), c.want) << c.keys.size();
        // The keys are let go after each case, or they would still count as down in the next one.
        for (UINT vk : c.keys) platform::display::SetKeyDown(vk, false);
    }
}

}  // namespace
}  // namespace mwtest
