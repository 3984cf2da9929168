// The snapshot logger dialog: its schedule on a test clock, the validation
// of its settings, the settings value and the security file.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "SecuritiesTestDb.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/gfx/Images.h"
#include "platform/registry/Registry.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "platform/controls/DragImage.h"
#include "securities/CDBSnapShot.h"
#include "securities/RowsDragImage.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

using namespace sectest;

int64_t At(int hour, int minute) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

const char* kDefaults = "10:30|17:00|01:00|D:\\Snap\\MBP_List.csv|D:\\Snap\\|D:\\Snap\\|O|0";

class SnapShotDialogTest : public TickerDbTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        TickerDbTest::SetUp();
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registry.path);
        platform::SetDriveMap({{'D', drives.path}});
        ASSERT_TRUE(platform::CreateFolderTree("D:\\Snap"));
        platform::MessageBoxService::Instance().Clear();
        session.m_pDatabase = &db_;
        session.SetCurrentMarket(1);
        ldb_market_info m{};
        m.token = kFuture;
        m.book_type = 1;
        m.update_time = 11;
        m.last_traded_price = 80 * kUnits;
        ASSERT_EQ(Add(-1, REC_COM_MARKET, m), 0);
    }
    void TearDown() override {
        if (dialog && ::IsWindow(dialog->GetSafeHwnd())) {
            dialog->StopLogging();
            dialog->DestroyWindow();  // deletes the object
        }
        testsupport::PumpPending();
        platform::MessageBoxService::Instance().Clear();
        platform::ResetDriveMap();
        platform::SetRegistryFolder(savedRegistry);
        TickerDbTest::TearDown();
    }
    void Store(const std::string& value) { CAppRegistry().SetUserValue("DBSnapShot", value, 1); }
    std::string Stored() {
        std::string value;
        CAppRegistry().GetUserValue("DBSnapShot", value, 1);
        return value;
    }
    CDBSnapShot& Open(const std::string& value = kDefaults) {
        if (!value.empty()) Store(value);
        dialog = new CDBSnapShot(nullptr);
        dialog->clock = [this] { return now; };
        EXPECT_TRUE(dialog->Create(CDBSnapShot::IDD, nullptr));
        return *dialog;
    }
    void Tick(UINT_PTR id) { ::SendMessage(dialog->GetSafeHwnd(), WM_TIMER, id, 0); }
    void Command(UINT id, UINT code = BN_CLICKED) {
        ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, code),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), int(id))));
    }
    void SetField(UINT id, const std::string& text) {
        ::SetDlgItemText(dialog->GetSafeHwnd(), int(id), text.c_str());
        Command(id, EN_KILLFOCUS);
    }
    static bool DayFileExists() { return platform::FileExists("D:\\Snap\\CD_MBPData_05Jan2027.csv"); }
    static std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }

    CAppSession session;
    testsupport::TempFolder registry{"snapreg"};
    testsupport::TempFolder drives{"snapdrv"};
    std::string savedRegistry;
    CDBSnapShot* dialog = nullptr;
    int64_t now = At(10, 15);
};

TEST_F(SnapShotDialogTest, StartBeforeTheStartTimeWaitsThenLogs) {
    CDBSnapShot& d = Open();
    d.OnOK();
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(d.IsWaiting());
    EXPECT_EQ(d.GetStatusText(), "Waiting for start time....");
    EXPECT_FALSE(DayFileExists());
    now = At(10, 30);
    Tick(CDBSnapShot::kStartTimer);
    EXPECT_FALSE(d.IsWaiting());
    EXPECT_TRUE(DayFileExists());
    EXPECT_EQ(d.GetStatusText(), "Last Snapshot Taken at 10:30:00");
    // The end time passed at a tick stops logging.
    now = At(17, 1);
    Tick(CDBSnapShot::kSnapTimer);
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(d.GetStatusText(), "End Time Reached");
    // Start and end were written once Start was accepted.
    EXPECT_EQ(Stored(), kDefaults);
}

TEST_F(SnapShotDialogTest, StopWhileWaitingWritesNothing) {
    CDBSnapShot& d = Open();
    d.OnOK();
    d.OnOK();  // Stop
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(d.GetStatusText(), "");
    EXPECT_FALSE(DayFileExists());
}

TEST_F(SnapShotDialogTest, StartInsideTheDayLogsAtOnceAndAfterTheEndStaysIdle) {
    now = At(11, 0);
    CDBSnapShot& d = Open("09:00|15:30|01:00|D:\\Snap\\MBP_List.csv|D:\\Snap\\|D:\\Snap\\|O|0");
    d.OnOK();
    EXPECT_TRUE(d.IsRunning());
    EXPECT_FALSE(d.IsWaiting());
    EXPECT_TRUE(DayFileExists());
    d.OnOK();
    // Start at 17:05 with an end at 17:00 (the day's date is taken at Start).
    now = At(17, 5);
    d.SetPickerTimes(9, 0, 17, 0, 1, 0);
    d.OnOK();
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(d.GetStatusText(), "End Time Reached");
}

TEST_F(SnapShotDialogTest, ClosingWhileLoggingOnlyHides) {
    now = At(11, 0);
    CDBSnapShot& d = Open();
    d.OnOK();
    d.OnCancel();
    EXPECT_TRUE(::IsWindow(d.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(d.GetSafeHwnd()));
    EXPECT_TRUE(d.IsRunning());
}

struct Invalid {
    int sh, sm, eh, em, im, is;
    const char* securityFile;
    const char* text;
    const char* caption;
};

TEST_F(SnapShotDialogTest, SettingsAreValidatedInOrder) {
    CDBSnapShot& d = Open();
    const Invalid cases[] = {
        {9, 0, 9, 0, 1, 0, "D:\\Snap\\MBP_List.csv", "End time should be more than Start time", "DB SnapShot"},
        {9, 0, 17, 0, 0, 0, "D:\\Snap\\MBP_List.csv", "Please enter a time interval", "DBSnapShot"},
        {9, 0, 9, 30, 59, 0, "D:\\Snap\\MBP_List.csv", "Time interval invalid for specified start and end time",
         "DBSnapShot"},
        {9, 0, 17, 0, 1, 0, "MBP_List.csv", "Invalid Security File Name", "DB SnapShot"},
        {9, 0, 17, 0, 1, 0, "D:\\Snap\\", "Invalid Security File Name", "DB SnapShot"},
        {9, 0, 17, 0, 1, 0, "D:\\Nowhere\\MBP_List.csv", "The specified security file path does not exist.",
         "DB SnapShot"},
    };
    for (const Invalid& c : cases) {
        platform::MessageBoxService::Instance().Clear();
        d.SetPickerTimes(c.sh, c.sm, c.eh, c.em, c.im, c.is);
        SetField(CDBSnapShot::kSecurityFile, c.securityFile);
        d.OnOK();
        EXPECT_FALSE(d.IsRunning()) << c.text;
        const auto log = platform::MessageBoxService::Instance().Log();
        ASSERT_EQ(log.size(), 1u) << c.text;
        EXPECT_EQ(log[0].text, c.text);
        EXPECT_EQ(log[0].caption, c.caption);
    }
    SetField(CDBSnapShot::kSecurityFile, "D:\\Snap\\MBP_List.csv");
    for (const auto& [field, text] : {std::pair{CDBSnapShot::kCdFolder, "The specified FNO path does not exist."},
                                      std::pair{CDBSnapShot::kCmFolder, "The specified CM path does not exist."}}) {
        platform::MessageBoxService::Instance().Clear();
        ::SetDlgItemText(d.GetSafeHwnd(), int(field), "D:\\Missing\\");
        d.OnOK();
        EXPECT_EQ(Boxes(), std::vector<std::string>{text});
    }
    ::SetDlgItemText(d.GetSafeHwnd(), CDBSnapShot::kCmFolder, "D:\\Snap");
    ::SetDlgItemText(d.GetSafeHwnd(), CDBSnapShot::kCdFolder, "D:\\Snap");
    ::CheckDlgButton(d.GetSafeHwnd(), CDBSnapShot::kSelectedOnly, BST_CHECKED);
    Command(CDBSnapShot::kSelectedOnly);
    platform::MessageBoxService::Instance().Clear();
    d.OnOK();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Please select securities to snapshot"});
}

TEST_F(SnapShotDialogTest, ExitWithoutStartWritesNoSettings) {
    CAppRegistry().SetUserValue("DBSnapShot", "", 1);
    CDBSnapShot& d = Open("");
    d.OnCancel();
    dialog = nullptr;
    EXPECT_EQ(Stored(), "");
}

TEST_F(SnapShotDialogTest, AStoredValueRestoresTheSettingsAndLoadsTheSecurityFile) {
    {
        std::string native;
        ASSERT_TRUE(platform::ResolvePath("D:\\Snap\\MBP_List.csv", native));
        std::ofstream out(native, std::ios::binary);
        out << "Market, Instrument, Symbol, Series, Expiry Date, Strike Price, Option Type, Name\r\n"
               "O,FUTCUR,USDINR,XX,26JAN2027,XX,XX,USDINR NAME\r\n";
    }
    CDBSnapShot& d = Open("09:15|15:30|05:00|D:\\Snap\\MBP_List.csv|D:\\Snap\\|D:\\Snap\\|A|1");
    EXPECT_FALSE(::IsDlgButtonChecked(d.GetSafeHwnd(), CDBSnapShot::kOverwrite));
    EXPECT_TRUE(::IsDlgButtonChecked(d.GetSafeHwnd(), CDBSnapShot::kSelectedOnly));
    ASSERT_EQ(d.SelectedList().GetItemCount(), 1);
    EXPECT_EQ(d.SelectedList().GetItemText(0, 0), "O");
    EXPECT_EQ(d.SelectedList().GetItemText(0, 3), "");
    now = At(10, 0);
    d.OnOK();
    EXPECT_EQ(d.StartTime(), At(9, 15));
    EXPECT_EQ(d.EndTime(), At(15, 30));
    EXPECT_EQ(d.Interval(), 300);
    // The odd-lot letter logs market type 5.
    ASSERT_EQ(d.Pass().keys.size(), 1u);
    EXPECT_EQ(d.Pass().keys[0].book_type, 5);
}

TEST_F(SnapShotDialogTest, AShortStoredValueTakesDefaultsForTheRest) {
    CDBSnapShot& d = Open("09:15|15:30");
    now = At(10, 0);
    EXPECT_TRUE(::IsDlgButtonChecked(d.GetSafeHwnd(), CDBSnapShot::kOverwrite));
    EXPECT_FALSE(::IsDlgButtonChecked(d.GetSafeHwnd(), CDBSnapShot::kSelectedOnly));
    EXPECT_NE(d.SecurityFilePath().find("MBP_List.csv"), std::string::npos);
}

TEST_F(SnapShotDialogTest, TheSecurityFileRoundTrip) {
    // An index with its broadcast-map entry, and an asset.
    ldb_index_info index{};
    Put(index.index_name, "CURIDX");
    index.index_token = 26;
    ASSERT_EQ(Add(-1, REC_COM_INDEX, index), 0);
    ldb_bcmp_info map{};
    Put(map.bcast_name, "CURIDX");
    Put(map.changed_name, "Cur Index");
    ASSERT_EQ(Add(-1, REC_COM_BCMP, map), 0);
    ldb_asset_info asset{};
    asset.asset_token = 77;
    Put(asset.asset_name, "USD");
    ASSERT_EQ(Add(-1, REC_COM_ASSET, asset), 0);
    {
        std::string native;
        ASSERT_TRUE(platform::ResolvePath("D:\\Snap\\MBP_List.csv", native));
        std::ofstream out(native, std::ios::binary);
        out << "Market, Instrument, Symbol, Series, Expiry Date, Strike Price, Option Type, Name\r\n"
               "N,OPTCUR,USDINR,XX,26JAN2027,74.5000,CE,USDINR NAME\r\n"
               "D,FUTCUR,USDINR,XX,26JAN2027,XX,XX,USDINR NAME\r\n"
               "N,FUTCUR,USDINR,XX,26JAN2027,XX,XX,twice\r\n"
               "N,INDEX,cur index,XX,XX,XX,XX,XX\r\n"
               "N,ASSET,USD,XX,XX,XX,XX,XX\r\n"
               "X,FUTCUR,EURINR,XX,26JAN2027,XX,XX,other letter\r\n"
               "N,FUTCUR,NOSUCH,XX,26JAN2027,XX,XX,unknown\r\n";
    }
    CDBSnapShot& d = Open("09:15|15:30|05:00|D:\\Snap\\MBP_List.csv|D:\\Snap\\|D:\\Snap\\|A|1");
    CListCtrl& list = d.SelectedList();
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(d.LoadSecurityFile("D:\\Snap\\MBP_List.csv"), 4);
    EXPECT_EQ(d.GetStatusText(), "Security File Loaded");
    EXPECT_EQ(list.GetItemText(0, 5), "74.5000");
    EXPECT_EQ(list.GetItemText(1, 0), "D");
    EXPECT_EQ(list.GetItemText(2, 1), "INDEX");
    EXPECT_EQ(list.GetItemText(3, 1), "ASSET");
    EXPECT_EQ(d.SaveSecurityFile(), 4);
    std::string native;
    ASSERT_TRUE(platform::ResolvePath("D:\\Snap\\MBP_List.csv", native));
    std::ifstream in(native, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(),
              "Market, Instrument, Symbol, Series, Expiry Date, Strike Price, Option Type, Name\r\n"
              "N,OPTCUR,USDINR,XX,26JAN2027,74.5000,CE,USDINR NAME\r\n"
              "D,FUTCUR,USDINR,XX,26JAN2027,XX,XX,USDINR NAME\r\n"
              "N,INDEX,cur index,XX,XX,XX,XX,XX\r\n"
              "N,ASSET,USD,XX,XX,XX,XX,XX\r\n");
    EXPECT_EQ(d.LoadSecurityFile("D:\\Snap\\None.csv"), 0);
    EXPECT_EQ(d.GetStatusText(), "Security file not found");
}

TEST_F(SnapShotDialogTest, SearchAddAndRemove) {
    CDBSnapShot& d = Open("09:15|15:30|05:00|D:\\Snap\\MBP_List.csv|D:\\Snap\\|D:\\Snap\\|O|1");
    d.SearchAll();
    // Tokens 1 to 1000 are never offered.
    for (int row = 0; row < d.SearchList().GetItemCount(); ++row)
        EXPECT_NE(d.SearchList().GetItemText(row, 2), "GBPINR");
    ASSERT_GE(d.SearchList().GetItemCount(), 3);
    d.SearchList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    d.AddSecurities(false);
    d.AddSecurities(false);
    EXPECT_EQ(d.GetStatusText(), "0 Item(s) Added");
    EXPECT_EQ(d.SelectedList().GetItemCount(), 1);
    d.AddSecurities(true);
    EXPECT_EQ(d.SelectedList().GetItemCount(), d.SearchList().GetItemCount());
    d.UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(d.GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("snapshot_logging.png")));
    d.RemoveSecurities(true);
    EXPECT_EQ(d.SelectedList().GetItemCount(), 0);
}

TEST_F(SnapShotDialogTest, ADragOfSearchRowsShowsTheirLinesAndAddsThemOverTheSelectedList) {
    CDBSnapShot& d = Open("09:15|15:30|05:00|D:\\Snap\\MBP_List.csv|D:\\Snap\\|D:\\Snap\\|O|1");
    d.SearchAll();
    ASSERT_GE(d.SearchList().GetItemCount(), 3);
    for (int row : {0, 2}) d.SearchList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    const std::vector<std::string> lines = securities::SelectedRowsDragLines(d.SearchList());
    ASSERT_EQ(lines.size(), 2u);
    std::string second;
    for (int c = 0; c < 7; ++c) second += d.SearchList().GetItemText(2, c) + " ";
    EXPECT_EQ(lines[1], second);
    // Released inside the selected list, the drag adds the rows.
    CRect r;
    d.SelectedList().GetWindowRect(&r);
    ::SetCursorPos(r.left + 10, r.top + 10);
    HWND list = d.SelectedList().GetSafeHwnd();
    ::PostMessage(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 10));
    ::PostMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    d.DragSearchRows();
    EXPECT_FALSE(platform::controls::CurrentDrag().active);
    EXPECT_EQ(d.SelectedList().GetItemCount(), 2);
    EXPECT_EQ(d.SelectedList().GetItemText(1, 2), d.SearchList().GetItemText(2, 2));
}

}  // namespace
