// The terminal's start-up and end, run in-process through the harness.
#include <gtest/gtest.h>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CGeneralConfig.h"
#include "app/CKORVEXApp.h"
#include "app/CSysConfiguration.h"
#include "app/CVRANMain.h"
#include "harness/TerminalHarness.h"
#include "platform/controls/Menu.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKorvThread.h"
#include "runtime/CRegistry.h"
#include "test-support/ModalScript.h"
#include "test-support/WindowText.h"
#include "ui/CKorvexTip.h"

namespace {

// Relative to HKEY_CURRENT_USER, the hive both helpers below open. Subkeys are appended with a
// backslash.
const std::string kRoot = CAppRegistry::kRootPath;

// A key that cannot be opened gives "<no key>", so an expectation of "" also fails when the key
// itself is absent.
std::string Value(const std::string& path, const char* name) {
    CRegistry key;
    if (key.Open(HKEY_CURRENT_USER, path, "", 0) != 1) return "<no key>";
    return key.ReadString(name);
}

bool Exists(const std::string& path) {
    CRegistry key;
    return key.Open(HKEY_CURRENT_USER, path, "", 0) == 1;
}

std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }

TEST(Startup, HeldGuardShowsAlreadyRunningAndWritesNothing) {
    harness::TerminalHarness t;
    // Has to be held before Start runs. As a local it stays held until the test ends.
    platform::NamedMutex other("XFNARVXWQ");  // the other instance (or the installer)
    EXPECT_FALSE(t.Start());
    // The whole list is compared, so a second box would fail the test too.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"APPLICATION ALREADY RUNNING"});
    // The next test finds this key after an unguarded start, so its absence here shows that the
    // guard is checked before the registry is written.
    EXPECT_FALSE(Exists(kRoot));
    EXPECT_FALSE(Exists("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows"));
    EXPECT_TRUE(t.App().m_EndedEarly);
}

// The System Configuration window that start-up shows; the step answers it.
void AnswerSystemConfiguration(testsupport::ModalScript& script, std::string& caption,
                               const std::function<void(CSysConfiguration&)>& answer) {
    // The step runs after this function has returned. It therefore copies answer, whose caller
    // passes a temporary, but refers to caption, which must still exist when the step runs.
    script.Add([&caption, answer] {
        CSysConfiguration* sheet = GetOpenSysConfiguration();
        // False means the window is not up yet and leaves the step unfinished. The pointer and the
        // handle are checked before the handle is used.
        if (!sheet || !sheet->GetSafeHwnd() || !::IsWindowVisible(sheet->GetSafeHwnd())) return false;
        // Read before the answer, which may close the window.
        caption = testsupport::WindowText(sheet->GetSafeHwnd());
        answer(*sheet);
        return true;
    });
    // Callers reach this before t.Start(), because the window is only up while that call is in
    // progress.
    script.Start();
}

TEST(Startup, CleanRegistryWritesTheSkeletonOpensSystemConfigurationAndEnds) {
    harness::TerminalHarness t;
    testsupport::ModalScript script;
    std::string caption;
    int firstStart = 0;
    AnswerSystemConfiguration(script, caption, [&](CSysConfiguration& sheet) {
        // Sampled while the window is open: it is 1 here, and 0 once Cancel has been handled.
        firstStart = t.Session().m_FirstStart;
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // False is the expected result here: a start that ends in configuration does not leave a
    // running terminal.
    EXPECT_FALSE(t.Start());
    // Without this check a window that never appeared would show up only as an empty caption and a
    // firstStart of 0.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(caption, "System Configuration");
    EXPECT_EQ(firstStart, 1);
    EXPECT_TRUE(platform::MessageBoxService::Instance().Log().empty());
    EXPECT_EQ(t.Session().m_FirstStart, 0);  // Cancel ends the first start
    EXPECT_EQ(Value(kRoot, "DefaultMarket"), "");
    const std::string app = kRoot + "\\Application Settings";
    for (const char* name : {"CMDefault", "CDDefault", "CM User ID", "CM Member ID", "CD User ID", "CD Member ID"})
        EXPECT_EQ(Value(app, name), "") << name;
    EXPECT_EQ(Value(app, "Version"), "3.5.3");
    EXPECT_TRUE(Exists(kRoot + "\\User Settings"));
    EXPECT_EQ(Value("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "USERPostMessageLimit"), "50000");
    EXPECT_EQ(t.Session().GetMainFrame(), nullptr);
    // A new CAppRegistry reads the settings: 0 after Cancel, against 1 after OK in the next test.
    EXPECT_EQ(CAppRegistry().ReadAppSettings(), 0);  // still not configured
}

// A first start's OK writes the profile and the defaults and ends the run;
// the next start finds the terminal configured.
TEST(Startup, FirstStartSavesTheConfigurationAndEnds) {
    harness::TerminalHarness t;
    testsupport::ModalScript script;
    std::string caption;
    AnswerSystemConfiguration(script, caption, [](CSysConfiguration& sheet) {
        ::SetDlgItemText(sheet.GetGeneralPage()->GetSafeHwnd(), CGeneralConfig::kConfigName, "FIRST");
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_FALSE(t.Start());
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              std::vector<std::string>{"Settings Saved.\nPlease Restart the Application"});
    EXPECT_EQ(Value(kRoot + "\\Application Settings", "CDDefault"), "FIRST");
    // The step typed only a configuration name, so the market comes from what the window already
    // held.
    EXPECT_EQ(Value(kRoot, "DefaultMarket"), "CD");
    EXPECT_EQ(CAppRegistry().ReadAppSettings(), 1);
}

TEST(Startup, ConfiguredStartShowsTheFrameAndCloseEndsInOrder) {
    harness::TerminalHarness t;
    // Must come before Start, which on a clean registry opens System Configuration and returns
    // false.
    ASSERT_TRUE(t.Configure());
    ASSERT_TRUE(t.Start());
    CVRANMain* frame = t.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(t.App().m_EndedEarly);
    EXPECT_EQ(CKORVEXApp::GetDBDrive(), "D:\\VRANCDDB-QWX\\");
    EXPECT_EQ(t.Session().GetMarketProfile(1).logDrive, "D");
    EXPECT_EQ(t.Session().GetDefaultMarket(), 1);
    EXPECT_EQ(t.Session().m_StreamRoles[0], 'P');
    EXPECT_EQ(t.Session().m_StreamRoles[1], 'S');

    // Threads 1-6 in their own slots, the frame as kind 0.
    for (int slot = 1; slot <= 6; ++slot) {
        // The cast gives null for an empty slot and for an object of another type. The number
        // check below catches a thread registered in the wrong slot.
        auto* thread = dynamic_cast<CKorvThread*>(t.Session().GetThread(slot));
        ASSERT_NE(thread, nullptr) << slot;
        EXPECT_EQ(thread->m_nThreadNumber, slot);
        EXPECT_NE(CKorvThread::GetThreadWindow(slot), nullptr);
    }
    EXPECT_EQ(t.Session().GetRegisteredWindow(0, 0), frame);
    EXPECT_EQ(t.Session().GetWindowCount(0), 1);

    // A 1024 x 768 frame at (0, 0) that the caption cannot drag away.
    RECT r{};
    ::GetWindowRect(frame->GetSafeHwnd(), &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 1024);
    EXPECT_EQ(r.bottom - r.top, 768);
    // The frame's own rectangle shifted by (100, 50): 100 + 1024 = 1124 and 50 + 768 = 818. The
    // handler must write the position back through the pointer, giving 0, 0, 1024, 768.
    RECT proposed{100, 50, 1124, 818};
    frame->SendMessage(WM_MOVING, 0, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed.left, 0);
    EXPECT_EQ(proposed.top, 0);
    EXPECT_EQ(proposed.right, 1024);
    EXPECT_EQ(proposed.bottom, 768);

    // The logged-off keys and the hidden print view.
    ASSERT_NE(frame->m_hAccelTable, nullptr);
    ACCEL keys[32];
    // Copies at most 32 entries, so a command beyond that in a larger table would be reported as
    // missing.
    const int n = CopyAcceleratorTable(frame->m_hAccelTable, keys, 32);
    std::vector<WORD> commands;
    for (int i = 0; i < n; ++i) commands.push_back(keys[i].cmd);
    for (WORD c : {32773, 32774, 32775, 32777, 32776, 32860, 7026, 7017, 32771})
        EXPECT_NE(std::find(commands.begin(), commands.end(), c), commands.end()) << c;
    CWnd* print = t.Session().m_pPrintView;
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(print->GetSafeHwnd()), 0xE901);
    EXPECT_FALSE(::IsWindowVisible(print->GetSafeHwnd()));
    EXPECT_EQ(::GetParent(print->GetSafeHwnd()), frame->GetSafeHwnd());
    // Menu 143 is loaded and kept by the session; the frame starts without a menu bar.
    ASSERT_NE(t.Session().m_hMainMenu, nullptr);
    EXPECT_EQ(::GetMenuItemCount(t.Session().m_hMainMenu), 8);
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    // The shared tooltip, owned by the frame.
    auto* tip = dynamic_cast<CKorvexTip*>(t.Session().m_pToolTip);
    ASSERT_NE(tip, nullptr);
    // GetParent returns the owner for a popup window and the parent for a child window.
    EXPECT_EQ(::GetParent(tip->GetSafeHwnd()), frame->GetSafeHwnd());

    const LONG style = ::GetWindowLong(frame->GetSafeHwnd(), GWL_STYLE);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    // Before a logon the frame paints its caption itself; the window text is
    // the program name.
    char caption[256] = {};
    ::GetWindowText(frame->GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "VRAN-FXD");
    // rfind from position 0 can match only at the start, so this is a prefix test and text after
    // the version is free to vary.
    EXPECT_EQ(CVRANMain::GetCaptionText().rfind("VRAN-FXD - Version 3.5.3", 0), 0u) << CVRANMain::GetCaptionText();
    EXPECT_FALSE(t.SaveFramePng("startup_frame.png").empty());

    // A CD user besides the template: both get online printing back on.
    {
        // The block closes over the key object, so it is destroyed before the terminal shuts down.
        CRegistry user;
        ASSERT_EQ(user.Open(HKEY_CURRENT_USER, kRoot + "\\User Settings\\CD", "1234", 1), 1);
        // Starts as "0|0" so that the "1|1" read after Close must have been written in between.
        user.WriteString("Online Print", "0|0");
    }
    ASSERT_TRUE(t.Close());
    EXPECT_EQ(t.Session().m_pToolTip, nullptr);  // gone with the frame
    EXPECT_EQ(Value(kRoot + "\\User Settings\\CD\\1234", "Online Print"), "1|1");
    EXPECT_EQ(Value(kRoot + "\\User Settings\\CD\\0", "Online Print"), "1|1");
    // The same six slots had windows while the terminal ran, so null here shows that Close ended
    // each of them.
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(CKorvThread::GetThreadWindow(slot), nullptr) << slot;
}

}  // namespace
