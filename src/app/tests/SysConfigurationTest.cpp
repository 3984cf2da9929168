// The System Configuration window on its own registry and drives: the pages'
// values against the profile and the user key, OK by situation, "Invalid
// Data" opening a new window after the first, Cancel at a first start.
#include <gtest/gtest.h>

#include <cstdio>

#include <functional>
#include <map>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CGeneralConfig.h"
#include "app/CSysConfiguration.h"
#include "app/CUserConfig.h"
#include "app/tests/ShellTestPicture.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DateDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Sound.h"
#include "platform/framework/FrameWnd.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CRegistry.h"
#include "test-support/ModalScript.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "test-support/WindowText.h"

namespace {

// The registry paths of the profile, user and default keys are all built from this, and Write and
// Value open them under HKEY_CURRENT_USER.
const std::string kRoot = CAppRegistry::kRootPath;
// Tests compare this with the whole list of message texts, so a second announcement fails them
// just as a missing one does.
const std::string kSaved = "Settings Saved.\nPlease Restart the Application";

// Returns void because ASSERT_EQ needs that. A failed assertion leaves only this helper, and the
// calling test runs on.
void Write(const std::string& path, const std::map<std::string, std::string>& values) {
    CRegistry key;
    // The last argument is 1 here and 0 in Value. The tests start on an empty registry folder, so
    // this open has to succeed for keys that do not exist yet.
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, path, "", 1), 1);
    for (const auto& [name, value] : values) key.WriteString(name.c_str(), value.c_str());
}

// A key that cannot be opened gives "<no key>" instead of an empty text, so a test can tell a
// missing key from an empty value.
std::string Value(const std::string& path, const char* name) {
    CRegistry key;
    return key.Open(HKEY_CURRENT_USER, path, "", 0) == 1 ? key.ReadString(name) : "<no key>";
}

// The control is found through the page's window handle, so that window must exist by now. Tests
// of the User page therefore open the window on it or call SetActivePage(1) first.
std::string Text(CWnd* page, UINT id) { return testsupport::WindowText(::GetDlgItem(page->GetSafeHwnd(), id)); }
// Replaces the whole text at once, as a paste does, without a WM_CHAR for each character.
// Filtering of typed keys needs WM_CHAR messages sent to the edit itself.
void SetText(CWnd* page, UINT id, const char* text) { ::SetWindowText(::GetDlgItem(page->GetSafeHwnd(), id), text); }
bool Enabled(CWnd* w, UINT id) { return ::IsWindowEnabled(::GetDlgItem(w->GetSafeHwnd(), id)) != FALSE; }

// A list's choice as the user makes it: the selection and its notification.
void Choose(CWnd* page, UINT id, const char* item) {
    // CB_SELECTSTRING with -1 searches from the top of the list and takes the first item that
    // begins with the text, ignoring case. An item that is a prefix of another could therefore
    // pick the wrong one.
    HWND list = ::GetDlgItem(page->GetSafeHwnd(), id);
    ::SendMessage(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
    // A selection made by message does not raise CBN_SELCHANGE, so the page would not react to the
    // new choice without this.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void Press(CSysConfiguration& sheet, int id) {
    // The click notification goes straight to the sheet and not through the button, so it arrives
    // even when the button is disabled. OkBySituation relies on that for the rows where OK is
    // greyed but still ends the window.
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(sheet.GetSafeHwnd(), id)));
}

// GoogleTest builds a new fixture object for each test, so the folders, the session and the frame
// pointer start fresh each time. The display, the registry folder and the message box service are
// process-wide and need SetUp and TearDown.
class SysConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The display comes first, since the controls and windows that follow need it. A failed
        // start ends SetUp here, and GoogleTest then skips the test body.
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        // The service is a single instance that keeps its texts between tests. Without this, the
        // exact message lists below would include those of earlier tests.
        platform::MessageBoxService::Instance().Clear();
        // Taken before the folder is switched, so that TearDown can put back the one in use before
        // the test.
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registryFolder.path);
        platform::SetDriveMap({{'C', drives.path + "/c"}, {'D', drives.path + "/d"}});
        // The one server known to this registry. It appears as CARD1 in the Eicon list, next to
        // whatever server the profile names.
        Write("SOFTWARE\\Eicon\\Common\\Comms\\Eclan\\ServersList\\S1", {{"ServerName", "CARD1"}});
    }
    void TearDown() override {
        if (frame) {
            // The session lets go of the frame before it is destroyed, so it never holds a pointer
            // to a dead window. There is no delete, because a CFrameWnd deletes itself once its
            // window is destroyed.
            session.SetMainFrame(nullptr);
            frame->DestroyWindow();
        }
        // Messages still waiting are handled while the test's registry folder is in force, before
        // the earlier folder comes back.
        testsupport::PumpPending();
        platform::SetRegistryFolder(savedRegistry);
    }
    // The demo profile: TCP interactive and UDP broadcast, with X.25 pairs
    // stored beside them.
    void WriteDemoProfile() {
        // CARDX is deliberately different from the CARD1 of SetUp, and the two drives differ, so a
        // mixed-up field shows in the results.
        Write(kRoot + "\\Application Settings\\DEMO",
              {{"Market", "CD"},
               {"KeyBoard", "IBM PS/2"},
               {"LocalIPAddress", "0.0.0.0"},
               {"EiconServerName", "CARDX"},
               {"LogDrive", "C"},
               {"ReportDrive", "D"},
               {"InteractiveProtocol", "TCP"},
               {"InteractiveAddress", "X25INT"},
               {"InteractiveCallData", "AB_INT"},
               {"Interactive IP Address", "127.0.0.1"},
               {"Interactive TCP Port", "10501"},
               {"SecondaryMarketProtocol", "UDP"},
               {"SecondaryMarketAddressUDP", "239.255.42.1"},
               {"SecondaryMarketCallDataUDP", "10502"},
               {"SecondaryMarketAddressX25", "X25BC"},
               {"SecondaryMarketCallDataX25", "BC_CALL"},
               {"PrimaryMarketProtocol", "X25"},
               {"DRXIPAddress", "10.1.1.1"},
               {"DRXPort", "7000"}});
        // These two values name DEMO as the CD market's profile and CD as the default market. The
        // session object gets the profile name separately below.
        Write(kRoot + "\\Application Settings", {{"CDDefault", "DEMO"}});
        Write(kRoot, {{"DefaultMarket", "CD"}});
        session.m_ProfileName = "DEMO";
    }
    // Only tests that expect a quit after saving, or that check that none is posted despite a
    // frame, need this. Without a frame, a successful save posts no quit.
    void MakeFrame() {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr));
        session.SetMainFrame(frame);
    }
    // Runs the window; each step acts on the sheet open at the time. Answers
    // the steps left when the last window had closed.
    int Run(int page, std::vector<std::function<void(CSysConfiguration&)>> steps) {
        testsupport::ModalScript script;
        for (auto& step : steps)
            script.Add([step] {
                // A step does nothing and answers false until a visible sheet is there. This
                // covers the time before the first window and the gap between one window closing
                // and the next opening.
                CSysConfiguration* sheet = GetOpenSysConfiguration();
                if (!sheet || !sheet->GetSafeHwnd() || !::IsWindowVisible(sheet->GetSafeHwnd())) return false;
                step(*sheet);
                return true;
            });
        // The script has to be started before the window, because CSysConfiguration::Run is modal
        // and returns only after the last window has closed.
        script.Start();
        CSysConfiguration::Run(nullptr, page);
        testsupport::PumpPending();
        // Zero means that every step ran. With two steps and a window that closes on the first
        // one's OK, the result is 1.
        return script.Remaining() + script.Abandoned();
    }
    void RunAll(int page, std::vector<std::function<void(CSysConfiguration&)>> steps) {
        // A window that closes too early leaves steps over and fails here, so expectations inside
        // a step cannot be skipped unnoticed.
        EXPECT_EQ(Run(page, std::move(steps)), 0);
    }
    // The quits posted since the last look (the sheet's loop puts one back).
    static int TakeQuits() {
        // The quits are removed as they are counted, so a second call starts again from zero.
        int quits = 0;
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) ++quits;
        return quits;
    }

    // Members are destroyed in reverse order, so the session goes before the folders that hold its
    // registry and drives.
    testsupport::TempFolder registryFolder, drives;
    std::string savedRegistry;
    CAppSession session;
    // Stays null unless MakeFrame is called, which is how TearDown knows whether there is a window
    // to destroy.
    CFrameWnd* frame = nullptr;
};

TEST_F(SysConfigurationTest, ProfileOnTheGeneralPageAndBack) {
    WriteDemoProfile();
    MakeFrame();
    // Filled while the window is open and compared after it has closed. One comparison of the
    // whole map reports all the differing fields together.
    std::map<std::string, std::string> shown;
    std::vector<std::string> eicon;
    bool ipBlank = false;
    // The first step only reads, so the window is still open and unchanged when the second step
    // edits it and presses OK.
    RunAll(0, {[&](CSysConfiguration& sheet) {
                CGeneralConfig* g = sheet.GetGeneralPage();
                for (auto [name, id] : std::map<std::string, UINT>{
                         {"name", CGeneralConfig::kConfigName}, {"log", CGeneralConfig::kLogDrive},
                         {"report", CGeneralConfig::kReportDrive}, {"eicon", CGeneralConfig::kEiconServer},
                         {"cd", CGeneralConfig::kCdProtocol}, {"cdAddress", CGeneralConfig::kCdAddress},
                         {"cdCall", CGeneralConfig::kCdCallData}, {"cdLabel", CGeneralConfig::kCdAddressLabel},
                         {"cdCallLabel", CGeneralConfig::kCdCallDataLabel}, {"int", CGeneralConfig::kIntProtocol},
                         {"intAddress", CGeneralConfig::kIntAddress}, {"intCall", CGeneralConfig::kIntCallData},
                         {"intLabel", CGeneralConfig::kIntAddressLabel}, {"drx", CGeneralConfig::kDrxIP},
                         {"market", CGeneralConfig::kMarket}})
                    shown[name] = Text(g, id);
                // An IP address control reports a blank state separately from its text, so this
                // asks the control itself.
                ipBlank = g->SendDlgItemMessage(CGeneralConfig::kLocalIP, IPM_ISBLANK) != 0;
                HWND list = ::GetDlgItem(g->GetSafeHwnd(), CGeneralConfig::kEiconServer);
                for (int i = 0; i < static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0)); ++i) {
                    // CB_GETLBTEXT copies without knowing the buffer's size. There is room for 31
                    // characters and the terminator, and the names here have five.
                    char item[32] = {};
                    ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
                    eicon.push_back(item);
                }
                EXPECT_TRUE(SavePicture(sheet.GetSafeHwnd(), "sysconfig_general.png"));
            },
            [&](CSysConfiguration& sheet) {
                CGeneralConfig* g = sheet.GetGeneralPage();
                // Switching a protocol shows the other pair of the profile.
                Choose(g, CGeneralConfig::kCdProtocol, "X25");
                shown["cdLabelX25"] = Text(g, CGeneralConfig::kCdAddressLabel);
                shown["cdCallLabelX25"] = Text(g, CGeneralConfig::kCdCallDataLabel);
                shown["cdAddressX25"] = Text(g, CGeneralConfig::kCdAddress);
                // Typed after the switch to X25, so it belongs to the X.25 pair. The save must put
                // it in SecondaryMarketCallDataX25 and leave the UDP call data alone.
                SetText(g, CGeneralConfig::kCdCallData, "NEWCALL");
                Choose(g, CGeneralConfig::kIntProtocol, "X25");
                shown["intAddressX25"] = Text(g, CGeneralConfig::kIntAddress);
                // The list shows drives as "[-D-]", while the profile stores the bare letter: this
                // choice is expected back as "D".
                Choose(g, CGeneralConfig::kLogDrive, "[-D-]");
                Press(sheet, IDOK);
            }});
    // The labels follow the protocol: UDP gives "Multicast" and "Port ID", TCP gives "IP Address",
    // and X.25 gives "Address" and "Call Data". The keys ending in X25 were read after the switch.
    const std::map<std::string, std::string> expected{
        {"name", "DEMO"}, {"log", "[-C-]"}, {"report", "[-D-]"}, {"eicon", "CARDX"}, {"cd", "UDP"},
        {"cdAddress", "239.255.42.1"}, {"cdCall", "10502"}, {"cdLabel", "Multicast"}, {"cdCallLabel", "Port ID"},
        {"int", "TCP"}, {"intAddress", "127.0.0.1"}, {"intCall", "10501"}, {"intLabel", "IP Address"},
        {"drx", "10.1.1.1"}, {"market", "CD"}, {"cdLabelX25", "Address"}, {"cdCallLabelX25", "Call Data"},
        {"cdAddressX25", "X25BC"}, {"intAddressX25", "X25INT"}};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(ipBlank);  // a stored 0.0.0.0 shows empty
    EXPECT_EQ(eicon, (std::vector<std::string>{"CARDX", "CARD1"}));  // the profile's server first, selected

    const std::string profile = kRoot + "\\Application Settings\\DEMO";
    EXPECT_EQ(Value(profile, "SecondaryMarketProtocol"), "X25");
    EXPECT_EQ(Value(profile, "SecondaryMarketCallDataX25"), "NEWCALL");
    EXPECT_EQ(Value(profile, "SecondaryMarketAddressUDP"), "239.255.42.1");  // the other pair stays
    EXPECT_EQ(Value(profile, "InteractiveProtocol"), "X25");
    // Interactive was switched from TCP to X.25 as well, and its TCP address must survive that.
    EXPECT_EQ(Value(profile, "Interactive IP Address"), "127.0.0.1");
    EXPECT_EQ(Value(profile, "LogDrive"), "D");
    EXPECT_EQ(Value(profile, "ReportDrive"), "D");
    // CARDX is not among the registered servers, yet it is kept because it was the profile's own
    // choice.
    EXPECT_EQ(Value(profile, "EiconServerName"), "CARDX");
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{kSaved});
    // There is a main frame in this test, so the save asks the application to end, once.
    EXPECT_EQ(TakeQuits(), 1);
}

TEST_F(SysConfigurationTest, FirstStartWritesTheProfileAndTheDefaults) {
    // No demo profile is written here, so what the page shows below are its own defaults and not
    // stored values.
    session.m_FirstStart = 1;
    std::map<std::string, std::string> shown;
    RunAll(0, {[&](CSysConfiguration& sheet) {
        CGeneralConfig* g = sheet.GetGeneralPage();
        for (auto [name, id] : std::map<std::string, UINT>{
                 {"name", CGeneralConfig::kConfigName}, {"market", CGeneralConfig::kMarket},
                 {"keyboard", CGeneralConfig::kKeyboard}, {"log", CGeneralConfig::kLogDrive},
                 {"cd", CGeneralConfig::kCdProtocol}, {"cdLabel", CGeneralConfig::kCdAddressLabel},
                 {"int", CGeneralConfig::kIntProtocol}, {"intLabel", CGeneralConfig::kIntAddressLabel},
                 {"cm", CGeneralConfig::kCmProtocol}, {"intAddress", CGeneralConfig::kIntAddress}})
            shown[name] = Text(g, id);
        // The count is two because no market is logged on; a logged-on market brings a third page.
        EXPECT_EQ(sheet.GetPageCount(), 2);
        EXPECT_TRUE(SavePicture(sheet.GetSafeHwnd(), "sysconfig_general_first.png"));
        SetText(g, CGeneralConfig::kConfigName, "NEWCFG");
        SetText(g, CGeneralConfig::kIntAddress, "127.0.0.1");
        SetText(g, CGeneralConfig::kIntCallData, "10501");
        // The "x" is dropped and the digits close up, so "70x1" is stored as "701".
        SetText(g, CGeneralConfig::kDrxPort, "70x1");  // pasted: only the digits stay
        Press(sheet, IDOK);
    }});
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"name", ""}, {"market", "CD"}, {"keyboard", "IBM PS/2"},
                                                         {"log", "[-D-]"}, {"cd", "UDP"}, {"cdLabel", "Multicast"},
                                                         {"int", "TCP"}, {"intLabel", "IP Address"}, {"cm", "X25"},
                                                         {"intAddress", ""}}));
    const std::string profile = kRoot + "\\Application Settings\\NEWCFG";
    EXPECT_EQ(Value(profile, "Interactive IP Address"), "127.0.0.1");
    EXPECT_EQ(Value(profile, "Interactive TCP Port"), "10501");
    EXPECT_EQ(Value(profile, "InteractiveProtocol"), "TCP");
    EXPECT_EQ(Value(profile, "LogDrive"), "D");
    EXPECT_EQ(Value(profile, "DRXPort"), "701");
    // The typed name also becomes the CD market's default profile, without which the new profile
    // would not be found by its market.
    EXPECT_EQ(Value(kRoot + "\\Application Settings", "CDDefault"), "NEWCFG");
    EXPECT_EQ(Value(kRoot, "DefaultMarket"), "CD");
    EXPECT_EQ(session.m_FirstStart, 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{kSaved});
    EXPECT_EQ(TakeQuits(), 0);  // no frame window yet: the start-up itself ends
}

// Leaving the configuration name: a listed profile is loaded (and the first
// start ends as with Cancel); a new name typed on a blank page keeps the page
// at its defaults.
TEST_F(SysConfigurationTest, LeavingTheConfigurationName) {
    WriteDemoProfile();
    session.m_FirstStart = 1;
    std::map<std::string, std::string> shown;
    // Starts at -1, a value the session does not give here, so a step that never ran cannot pass
    // for a finished first start.
    int firstStart = -1;
    RunAll(0, {[&](CSysConfiguration& sheet) {
        CGeneralConfig* g = sheet.GetGeneralPage();
        HWND name = ::GetDlgItem(g->GetSafeHwnd(), CGeneralConfig::kConfigName);
        // Setting text does not move the focus, so leaving the field is imitated by the
        // notification the list would send.
        auto leave = [&] {
            g->SendMessage(WM_COMMAND, MAKEWPARAM(CGeneralConfig::kConfigName, CBN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(name));
        };
        // The unknown name must come first. Once DEMO has been loaded, the page is no longer blank
        // and the case of a new name on a blank page is gone.
        SetText(g, CGeneralConfig::kConfigName, "FRESH");
        leave();
        shown["fresh cd"] = Text(g, CGeneralConfig::kCdAddress);
        shown["fresh protocol"] = Text(g, CGeneralConfig::kIntProtocol);
        SetText(g, CGeneralConfig::kConfigName, "DEMO");
        leave();
        shown["demo cd"] = Text(g, CGeneralConfig::kCdAddress);
        shown["demo drx"] = Text(g, CGeneralConfig::kDrxIP);
        // Read before Cancel is pressed, since Cancel also clears the first-start flag and would
        // hide whether loading DEMO did it.
        firstStart = session.m_FirstStart;
        Press(sheet, IDCANCEL);
    }});
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"fresh cd", ""},
                                                         {"fresh protocol", "TCP"},
                                                         {"demo cd", "239.255.42.1"},
                                                         {"demo drx", "10.1.1.1"}}));
    EXPECT_EQ(firstStart, 0);
}

// Cancel at a first start puts the session's profile name back.
TEST_F(SysConfigurationTest, CancelAtFirstStart) {
    session.m_FirstStart = 1;
    session.m_ProfileName = "OLD";
    RunAll(0, {[&](CSysConfiguration& sheet) {
        // Changed only once the window is open. Getting "OLD" back shows that the name was noted
        // at the opening, before this step ran.
        session.m_ProfileName = "CHANGED";
        Press(sheet, IDCANCEL);
    }});
    EXPECT_EQ(session.m_ProfileName, "OLD");
    EXPECT_EQ(session.m_FirstStart, 0);
    EXPECT_FALSE(platform::MessageBoxService::Instance().Texts().size());
}

// OK by situation: the pages, the OK button, and whether OK ends the window.
TEST_F(SysConfigurationTest, OkBySituation) {
    WriteDemoProfile();
    // The first numbers set up the session and the page asked for; the fields from pages on are
    // what the sheet must show. endsOnOk tells whether OK closes the window.
    struct Row {
        const char* name;
        int loggedOn, logonInProgress, fromLogon, startPage;
        int pages;
        bool okEnabled;
        const char* okCaption;
        bool endsOnOk;
        int activeIndex;
    };
    // Being logged on adds the third page and greys OK, unless the window comes from the logon
    // view, where OK is enabled and its caption changes from "Ok" to "OK". During a logon the
    // button is enabled, but pressing it leaves the window open.
    const Row rows[] = {
        {"logged off", 0, 0, 0, 0, 2, true, "Ok", true, 0},
        {"logged on", 1, 0, 0, 0, 3, false, "Ok", true, 0},
        {"colour command", 1, 0, 0, 2, 3, false, "Ok", true, 2},
        {"from the logon view", 1, 0, 1, 0, 3, true, "OK", true, 0},
        {"logon in progress", 0, 1, 0, 0, 2, true, "Ok", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so the messages and the session fields are set again for
        // each; otherwise one row's state would leak into the next.
        platform::MessageBoxService::Instance().Clear();
        session.GetMarketSession(1).m_LoggedOn.store(row.loggedOn);
        session.m_LogonInProgress = row.logonInProgress;
        session.m_ConfigFromLogon = row.fromLogon;
        // Kept at 0 so that only the argument to Run can select page 2 in the colour command row.
        session.m_ConfigActivePage = 0;
        int pages = 0, active = -1;
        bool okEnabled = false, open = false;
        std::string caption;
        // The second step runs only if OK left the window open. It then cancels, so that Run can
        // return; otherwise it is left over and counts as 1.
        const int unused = Run(row.startPage, {[&](CSysConfiguration& sheet) {
                                pages = sheet.GetPageCount();
                                active = sheet.GetActiveIndex();
                                okEnabled = Enabled(&sheet, IDOK);
                                caption = Text(&sheet, IDOK);
                                // The colour command row opens on page 2, so this brings all rows
                                // to the same page before OK.
                                sheet.SetActivePage(0);
                                Press(sheet, IDOK);
                            },
                            [&](CSysConfiguration& sheet) {
                                open = true;
                                Press(sheet, IDCANCEL);
                            }});
        testsupport::PumpPending();
        EXPECT_EQ(unused, row.endsOnOk ? 1 : 0);
        EXPECT_EQ(pages, row.pages);
        EXPECT_EQ(active, row.activeIndex);
        EXPECT_EQ(okEnabled, row.okEnabled);
        EXPECT_EQ(caption, row.okCaption);
        EXPECT_EQ(open, !row.endsOnOk);
        // Saving happens only with no market logged on and no logon out.
        const bool saves = row.loggedOn == 0 && row.logonInProgress == 0;
        // Only the "logged off" row meets both conditions and expects one message; the other four
        // expect none, although OK closes the window in three of them.
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts().size(), saves ? 1u : 0u);
        // The session must not keep a pointer to a sheet that has closed, whether it ended by OK
        // or by Cancel.
        EXPECT_EQ(session.m_pSysConfiguration, nullptr);
    }
    session.GetMarketSession(1).m_LoggedOn.store(0);
    session.m_LogonInProgress = 0;
}

// "Invalid Data" twice, then a valid name: each window is gone before the
// next opens in first-start mode, one at a time.
TEST_F(SysConfigurationTest, InvalidDataOpensTheWindowAnew) {
    std::vector<HWND> windows;
    std::vector<int> firstStart;
    bool onlyOne = true;
    auto step = [&](const char* name) {
        // The name is captured by value because it is a parameter of the outer lambda and is gone
        // when the step runs. The vectors and the flag belong to the test, which outlives the
        // steps, so references are enough.
        return [&, name](CSysConfiguration& sheet) {
            // Each handle from an earlier window must already be invalid when the next one is up.
            // A single survivor turns onlyOne false for good.
            for (HWND earlier : windows) onlyOne = onlyOne && !::IsWindow(earlier);
            windows.push_back(sheet.GetSafeHwnd());
            firstStart.push_back(session.m_FirstStart);
            SetText(sheet.GetGeneralPage(), CGeneralConfig::kConfigName, name);
            Press(sheet, IDOK);
        };
    };
    // One call to Run covers all three windows: it returns only after the valid name has been
    // saved.
    RunAll(0, {step(""), step("BAD\\NAME"), step("GOOD")});
    EXPECT_EQ(windows.size(), 3u);
    EXPECT_TRUE(onlyOne);
    // The first window opens normally with 0, and both windows that follow an "Invalid Data" find
    // the flag at 1.
    EXPECT_EQ(firstStart, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{"Invalid Data", "Invalid Data", kSaved}));
    EXPECT_EQ(Value(kRoot + "\\Application Settings", "CDDefault"), "GOOD");
    // A backslash separates registry keys, so saving "BAD\NAME" would create a key BAD with NAME
    // below it. The missing BAD key shows that the name was refused before anything was written.
    EXPECT_EQ(Value(kRoot + "\\Application Settings\\BAD", "Market"), "<no key>");
    EXPECT_EQ(session.m_pSysConfiguration, nullptr);
}

// Inherits the registry, drives and window helpers, and adds stored users for the tests of the
// second page.
class UserPageTest : public SysConfigurationTest {
protected:
    void WriteUsers() {
        const std::string users = kRoot + "\\User Settings\\CD\\";
        // User 0 is listed like any other, so the list is expected to hold two entries.
        Write(users + "0", {{"Menu", "1"}, {"Toolbar", "1"}, {"IntRptPrint", "0"}, {"BstRptPrint", "0"}});
        // StandardView and PreviousView differ on purpose. ResetView is stored as 1, but with
        // differing views its box must be shown disabled and unchecked.
        Write(users + "1234", {{"Menu", "0"},
                               {"Toolbar", "1"},
                               {"IntRptPrint", "0"},
                               {"BstRptPrint", "1"},
                               {"Font", "Arial"},
                               {"FontSize", "13"},
                               {"StandardView", "0"},
                               {"PreviousView", "1"},
                               {"ResetView", "1"}});
    }
};

TEST_F(UserPageTest, LoggedOffUserListFilterAndSave) {
    WriteDemoProfile();
    WriteUsers();
    MakeFrame();
    session.m_LogonViewOpened = 1;
    // Opens the window on the User page although Run is given page 0, so the page's controls exist
    // in the first step.
    session.m_ConfigActivePage = 1;
    platform::display::ClearSoundLog();
    std::map<std::string, std::string> shown;
    bool resetEnabled = true;
    int beeps = 0;
    RunAll(0, {[&](CSysConfiguration& sheet) {
                CUserConfig* u = sheet.GetUserPage();
                shown["market"] = Text(u, CUserConfig::kMarket);
                shown["users"] = std::to_string(u->SendDlgItemMessage(CUserConfig::kUserNumber, CB_GETCOUNT));
                // Choosing the user loads the stored settings, which the lines below then read
                // from the controls.
                Choose(u, CUserConfig::kUserNumber, "1234");
                shown["font"] = Text(u, CUserConfig::kFont);
                shown["size"] = Text(u, CUserConfig::kFontSize);
                shown["menu"] = std::to_string(u->IsDlgButtonChecked(CUserConfig::kMenu));
                shown["broadcast"] = std::to_string(u->IsDlgButtonChecked(CUserConfig::kBroadcastPrint));
                shown["classic"] = std::to_string(u->IsDlgButtonChecked(CUserConfig::kClassicView));
                resetEnabled = Enabled(u, CUserConfig::kResetView);
                shown["reset"] = std::to_string(u->IsDlgButtonChecked(CUserConfig::kResetView));
                EXPECT_TRUE(SavePicture(sheet.GetSafeHwnd(), "sysconfig_user.png"));
            },
            [&](CSysConfiguration& sheet) {
                CUserConfig* u = sheet.GetUserPage();
                // A hyphen typed after two digits goes again, with one beep.
                HWND edit = ::GetWindow(::GetDlgItem(u->GetSafeHwnd(), CUserConfig::kUserNumber), GW_CHILD);
                ::SetWindowText(edit, "");
                // Sent character by character to the list's inner edit, where the filter works.
                // "12" is accepted, and the hyphen is refused with a beep.
                for (char c : std::string("12-"))
                    ::SendMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
                shown["typed"] = Text(u, CUserConfig::kUserNumber);
                for (const auto& e : platform::display::SoundLog())
                    beeps += e.kind == platform::display::SoundEvent::kBeep;
                // Puts the number back from "12", so OK saves under the user whose settings were
                // loaded in the first step.
                SetText(u, CUserConfig::kUserNumber, "1234");
                u->CheckDlgButton(CUserConfig::kMenu, BST_CHECKED);
                Choose(u, CUserConfig::kFontSize, "14");
                Press(sheet, IDOK);
            }});
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"market", "CD"}, {"users", "2"}, {"font", "Arial"},
                                                         {"size", "13"}, {"menu", "0"}, {"broadcast", "1"},
                                                         {"classic", "1"}, {"reset", "0"}, {"typed", "12"}}));
    EXPECT_FALSE(resetEnabled);  // the standard and previous views differ
    EXPECT_EQ(beeps, 1);
    const std::string user = kRoot + "\\User Settings\\CD\\1234";
    EXPECT_EQ(Value(user, "Menu"), "1");
    // Not touched in the window: it must come through the save as loaded, while Menu goes from 0
    // to 1 and FontSize from 13 to 14.
    EXPECT_EQ(Value(user, "BstRptPrint"), "1");
    EXPECT_EQ(Value(user, "Font"), "Arial");
    EXPECT_EQ(Value(user, "FontSize"), "14");
    EXPECT_EQ(Value(user, "StandardView"), "0");
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{kSaved});
    EXPECT_EQ(TakeQuits(), 1);
}

// General and User pages both applied by one OK: one message, one quit.
TEST_F(UserPageTest, OneOkForBothPagesAnnouncesOnce) {
    WriteDemoProfile();
    WriteUsers();
    MakeFrame();
    RunAll(0, {[&](CSysConfiguration& sheet) {
        // The window opened on the General page, so after this both pages have been visited and OK
        // has both to apply.
        sheet.SetActivePage(1);
        SetText(sheet.GetUserPage(), CUserConfig::kUserNumber, "1234");
        Press(sheet, IDOK);
    }});
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{kSaved});
    EXPECT_EQ(TakeQuits(), 1);
    EXPECT_EQ(Value(kRoot + "\\Application Settings", "CDDefault"), "DEMO");
}

// Settings that cannot be written are not announced as saved: either page
// says so, the window stays open for another try and the application goes on.
TEST_F(UserPageTest, ASaveThatFailsSaysSoAndKeepsTheWindowOpen) {
    WriteDemoProfile();
    WriteUsers();
    MakeFrame();
    testsupport::TempFolder blocked;
    // A file where the settings' folder would be: nothing can be written below it.
    const std::string file = blocked.path + "/file";
    // Opening for writing creates the empty file, and it is closed at once because only its
    // existence matters.
    std::fclose(std::fopen(file.c_str(), "w"));
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        platform::MessageBoxService::Instance().Clear();
        session.m_ConfigActivePage = page;
        // Set only by the second step, which can run only if the failed save left a window open.
        bool reopened = false;
        RunAll(page, {[&](CSysConfiguration& sheet) {
                          if (page == 1) SetText(sheet.GetUserPage(), CUserConfig::kUserNumber, "1234");
                          // Switched only now, after the window has read its settings from the
                          // working folder, so that just the save fails.
                          platform::SetRegistryFolder(file + "/registry");
                          Press(sheet, IDOK);
                      },
                      [&](CSysConfiguration& sheet) {
                          reopened = true;
                          // Restored before Cancel, so that the second round of the loop opens on
                          // the stored settings again.
                          platform::SetRegistryFolder(registryFolder.path);
                          Press(sheet, IDCANCEL);
                      }});
        EXPECT_TRUE(reopened) << "the window stays open";
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{"Settings Not Saved."});
        // A frame exists here, so the missing quit is due to the failed save and not to a missing
        // window.
        EXPECT_EQ(TakeQuits(), 0);
    }
    // Repeats the restore in case the second step never ran and the folder still points below the
    // file.
    platform::SetRegistryFolder(registryFolder.path);
}

TEST_F(UserPageTest, LoggedOnMarketAndUser) {
    WriteDemoProfile();
    WriteUsers();
    session.GetMarketSession(1).m_LoggedOn.store(1);
    // Matches the key "1234" from WriteUsers. The page has to take its user from the logged-on
    // market, since nothing is chosen in the list.
    session.GetMarketSession(1).m_UserId = 1234;
    session.SetCurrentMarket(1);
    session.m_ConfigActivePage = 1;
    std::string market, user, font;
    int markets = 0;
    RunAll(0, {[&](CSysConfiguration& sheet) {
        CUserConfig* u = sheet.GetUserPage();
        market = Text(u, CUserConfig::kMarket);
        markets = static_cast<int>(u->SendDlgItemMessage(CUserConfig::kMarket, CB_GETCOUNT));
        user = Text(u, CUserConfig::kUserNumber);
        font = Text(u, CUserConfig::kFont);
        Press(sheet, IDCANCEL);
    }});
    EXPECT_EQ(market, "CD");
    // The list holds just the market that is logged on.
    EXPECT_EQ(markets, 1);
    EXPECT_EQ(user, "1234");
    // Comes from the stored key of user 1234, so the settings were loaded on opening and not only
    // the number filled in.
    EXPECT_EQ(font, "Arial");
    session.GetMarketSession(1).m_LoggedOn.store(0);
}

}  // namespace
