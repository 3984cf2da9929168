// Themes in the running terminal: the dealer's first logon with no theme
// files writes the standard theme and makes it the dealer's default; a
// layout kept in the dealer's modified theme from an earlier run is put back
// onto the market watch frame at the next logon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "LogonEndToEnd.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSignOff.h"
#include "app/CVRANMain.h"
#include "common/WindowKinds.h"
#include "installer/InstallerNames.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/sys/NamedMutex.h"
#include "runtime/CRegistry.h"
#include "test-support/ModalScript.h"
#include "test-support/Pump.h"
#include "themes/ThemeFile.h"
#include "ui/CMDIChild.h"

namespace {

using testsupport::PumpUntil;

constexpr int32_t kMarketWatchFrameKey = 7000;

class ThemesEndToEnd : public logone2e::LogonEndToEnd {
protected:
    std::string ThemeFolder() { return t.DriveFolder('D') + "/VranCDData-QWX/Theme"; }
    std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    CMDIChild* MarketWatchFrame() {
        CAppSession& s = t.Session();
        auto* view = dynamic_cast<CMarketWatch*>(s.GetRegisteredWindow(kKindMarketWatch, 0));
        return view ? view->GetFrame() : nullptr;
    }
    CMarketWatch* Watch(int number) {
        CAppSession& s = t.Session();
        for (int i = 0; i < s.g_WindowList.Count(kKindMarketWatch); ++i)
            if (auto* v = dynamic_cast<CMarketWatch*>(s.GetRegisteredWindow(kKindMarketWatch, i));
                v && v->GetWatchNumber() == number)
                return v;
        return nullptr;
    }
    // The operating system version an earlier run recorded (minor 0, major 6).
    void WriteOsVersionRecord() {
        std::filesystem::create_directories(t.DriveFolder('D') + "/VranCDData-QWX");
        const uint8_t osVersion[] = {0, 0, 0, 0, 6, 0, 0, 0};
        std::ofstream(t.DriveFolder('D') + "/VranCDData-QWX/OsVer", std::ios::binary)
            .write(reinterpret_cast<const char*>(osVersion), sizeof osVersion);
    }
    void WaitForTheDownloads() {
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
            << logone2e::BoxTexts();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        testsupport::PumpPending();
    }
};

TEST_F(ThemesEndToEnd, TheFirstLogonWithoutThemesWritesTheStandardTheme) {
    LogOnAsTheDemoDealer();
    const std::string standard = ThemeFolder() + "/VranCD Standard.thm";
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(standard); }, 30000)) << logone2e::BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return t.Session().m_ThemeName == "VranCD Standard"; }, 10000));
    themes::ThemeFileContents file;
    ASSERT_EQ(themes::ParseThemeFile(ReadBytes(standard), file), themes::ThemeReadResult::kOk);
    EXPECT_EQ(file.header.themeClass, themes::kClassStandard);
    EXPECT_EQ(file.name, "VranCD Standard");
    EXPECT_EQ(t.Session().m_ThemeChecksum, static_cast<uint32_t>(file.header.checksum));  // packed, by value
    EXPECT_EQ(CAppRegistry().GetDefaultTheme(1), "VranCD Standard");
    bool marketWatchFrame = false;
    for (const themes::ThemeEntry& e : themes::WalkEntries(file.body))
        marketWatchFrame |= e.header.windowKind == -1 && e.header.frameKey == kMarketWatchFrameKey;
    EXPECT_TRUE(marketWatchFrame);
    testsupport::PumpPending();
    EXPECT_FALSE(t.SaveFramePng("theme_standard.png").empty());
}

// The dealer moves the market watch frame, closes the terminal and signs off
// by keys (Enter on the permanent sign-off, Enter to confirm): the log-off saves
// the changed layout as the dealer's modified theme, which becomes the default.
TEST_F(ThemesEndToEnd, SigningOffAfterTheLayoutChangedWritesTheModifiedTheme) {
    LogOnAsTheDemoDealer();
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; },
                          30000))
        << logone2e::BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    ASSERT_EQ(s.m_ThemeName, "VranCD Standard");
    testsupport::PumpPending();
    CMDIChild* frame = MarketWatchFrame();
    ASSERT_NE(frame, nullptr);
    CRect moved;
    frame->GetWindowRect(&moved);
    ::ScreenToClient(::GetParent(frame->GetSafeHwnd()), reinterpret_cast<POINT*>(&moved.left));
    ::ScreenToClient(::GetParent(frame->GetSafeHwnd()), reinterpret_cast<POINT*>(&moved.right));
    moved.OffsetRect(30, 120);
    moved.right -= 200;
    frame->MoveWindow(&moved);
    testsupport::PumpPending();
    // The sign-off window is modal: its Enters are pressed from inside its loop.
    testsupport::ModalScript keys;
    keys.Add([&] {
        const HWND signOff = t.Frame()->GetSignOff().GetSafeHwnd();
        if (!signOff || !::IsWindowVisible(signOff)) return false;
        platform::display::InjectKeyPress(VK_RETURN);  // the permanent sign-off
        return true;
    });
    keys.Add([&] {
        platform::display::InjectKeyPress(VK_RETURN);  // confirmed
        return true;
    });
    keys.Start();
    // The close box while logged on: the sign-off window.
    t.Frame()->PostMessage(WM_CLOSE);
    const std::string modified = ThemeFolder() + "/User1001CD/Theme_1001_1.thm";
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(modified); }, 20000))
        << logone2e::BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return t.Session().GetLoggedOnMarketCount() == 0; }, 20000));
    themes::ThemeFileContents file;
    ASSERT_EQ(themes::ParseThemeFile(ReadBytes(modified), file), themes::ThemeReadResult::kOk);
    EXPECT_EQ(file.name, "VranCD Standard (Modified)");
    EXPECT_EQ(file.header.themeClass, themes::kClassAutomatic);
    // The dealer's own value (the session's user is gone with the sign-off).
    CRegistry key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\CD\\1001", "", 0), 1);
    EXPECT_EQ(key.ReadString("DefaultTheme"), "VranCD Standard (Modified)");
    int width = 0;
    for (const themes::ThemeEntry& e : themes::WalkEntries(file.body))
        if (e.header.windowKind == -1 && e.header.frameKey == kMarketWatchFrameKey && e.length >= sizeof(FRAME_STATE)) {
            FRAME_STATE kept{};
            std::memcpy(&kept, e.data, sizeof kept);
            width = kept.rect.right - kept.rect.left;
        }
    EXPECT_EQ(width, moved.Width());
}

// A second market watch pane added before the log-off is in the modified
// theme, and the next logon of the same run shows it again, in the frame
// where the dealer left the first.
TEST_F(ThemesEndToEnd, APaneAddedBeforeTheLogOffIsBackAtTheNextLogon) {
    // A terminal that has run on this system before: its version record is
    // there (without it the second logon would take the themes for another
    // system's and delete them).
    WriteOsVersionRecord();
    LogOnAsTheDemoDealer();
    ASSERT_NO_FATAL_FAILURE(WaitForTheDownloads());
    ASSERT_EQ(t.Session().m_ThemeName, "VranCD Standard");
    CMarketWatch* first = Watch(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Watch(2), nullptr);
    // The context menu's "New Market Watch".
    ::PostMessage(first->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(mwcmd::kNewMarketWatch, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return Watch(2) != nullptr; }, 10000)) << logone2e::BoxTexts();
    testsupport::PumpPending();
    CMDIChild* frame = first->GetFrame();
    ASSERT_NE(frame, nullptr);
    CRect moved;
    frame->GetWindowRect(&moved);
    ::ScreenToClient(::GetParent(frame->GetSafeHwnd()), reinterpret_cast<POINT*>(&moved.left));
    ::ScreenToClient(::GetParent(frame->GetSafeHwnd()), reinterpret_cast<POINT*>(&moved.right));
    moved.OffsetRect(20, 100);
    moved.right -= 150;
    frame->MoveWindow(&moved);
    testsupport::PumpPending();
    ASSERT_NO_FATAL_FAILURE(SignOffByKeys());

    const std::string modified = ThemeFolder() + "/User1001CD/Theme_1001_1.thm";
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(modified); }, 20000)) << logone2e::BoxTexts();
    themes::ThemeFileContents file;
    ASSERT_EQ(themes::ParseThemeFile(ReadBytes(modified), file), themes::ThemeReadResult::kOk);
    EXPECT_EQ(file.name, "VranCD Standard (Modified)");
    std::vector<int> watches;
    for (const themes::ThemeEntry& e : themes::WalkEntries(file.body))
        if (e.header.windowKind == kKindMarketWatch) watches.push_back(e.header.instance);
    EXPECT_NE(std::find(watches.begin(), watches.end(), 1), watches.end());
    EXPECT_NE(std::find(watches.begin(), watches.end(), 2), watches.end());

    // The sign-off closed the windows: what comes back is made anew.
    EXPECT_EQ(Watch(1), nullptr);
    // The sign-off went back to the logon view: the dealer logs on again.
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil(
        [&] {
            logon = logone2e::FindView<CLogon>(s, kKindLogon);
            return logon && ::IsWindowVisible(::GetParent(logon->GetSafeHwnd()));
        },
        20000))
        << logone2e::BoxTexts();
    LogOnAsTheDemoDealer();
    ASSERT_NO_FATAL_FAILURE(WaitForTheDownloads());
    ASSERT_TRUE(PumpUntil([&] { return s.m_ThemeName == "VranCD Standard (Modified)"; }, 30000))
        << s.m_ThemeName << logone2e::BoxTexts() << " theme file kept: " << std::filesystem::exists(modified);
    ASSERT_TRUE(PumpUntil([&] { return Watch(1) != nullptr && Watch(2) != nullptr; }, 15000))
        << logone2e::BoxTexts();
    testsupport::PumpPending();
    CMDIChild* back = Watch(1)->GetFrame();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Watch(2)->GetFrame(), back);  // the two panes as tabs of one frame
    CRect at;
    back->GetWindowRect(&at);
    ::ScreenToClient(::GetParent(back->GetSafeHwnd()), reinterpret_cast<POINT*>(&at.left));
    ::ScreenToClient(::GetParent(back->GetSafeHwnd()), reinterpret_cast<POINT*>(&at.right));
    EXPECT_NEAR(at.left, moved.left, 1);
    EXPECT_NEAR(at.top, moved.top, 1);
    EXPECT_NEAR(at.Width(), moved.Width(), 1);
    EXPECT_NEAR(at.Height(), moved.Height(), 1);
    EXPECT_FALSE(t.SaveFramePng("theme_pane_restored.png").empty());
}

// The dealer's layout saved at the sign-off comes back when the terminal is
// started again on the same folders, after it let go of its single-instance
// name (which an installer then could take).
TEST_F(ThemesEndToEnd, TheLayoutSavedAtTheSignOffComesBackWhenTheTerminalStartsAgain) {
    WriteOsVersionRecord();
    LogOnAsTheDemoDealer();
    ASSERT_NO_FATAL_FAILURE(WaitForTheDownloads());
    CMDIChild* frame = MarketWatchFrame();
    ASSERT_NE(frame, nullptr);
    CRect moved;
    frame->GetWindowRect(&moved);
    ::ScreenToClient(::GetParent(frame->GetSafeHwnd()), reinterpret_cast<POINT*>(&moved.left));
    ::ScreenToClient(::GetParent(frame->GetSafeHwnd()), reinterpret_cast<POINT*>(&moved.right));
    moved.OffsetRect(40, 80);
    moved.right -= 120;
    frame->MoveWindow(&moved);
    testsupport::PumpPending();
    ASSERT_NO_FATAL_FAILURE(SignOffByKeys());
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(ThemeFolder() + "/User1001CD/Theme_1001_1.thm"); },
                          20000));

    ASSERT_TRUE(t.Stop());
    EXPECT_FALSE(platform::NamedMutex(installer::kTerminalMutex).AlreadyExisted());
    ASSERT_TRUE(t.Start()) << logone2e::BoxTexts();
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(s, kKindLogon)) != nullptr; }, 10000))
        << logone2e::BoxTexts();
    LogOnAsTheDemoDealer();
    ASSERT_NO_FATAL_FAILURE(WaitForTheDownloads());
    ASSERT_TRUE(PumpUntil([&] { return s.m_ThemeName == "VranCD Standard (Modified)"; }, 30000))
        << s.m_ThemeName << logone2e::BoxTexts();
    testsupport::PumpPending();
    CMDIChild* back = MarketWatchFrame();
    ASSERT_NE(back, nullptr);
    CRect at;
    back->GetWindowRect(&at);
    ::ScreenToClient(::GetParent(back->GetSafeHwnd()), reinterpret_cast<POINT*>(&at.left));
    ::ScreenToClient(::GetParent(back->GetSafeHwnd()), reinterpret_cast<POINT*>(&at.right));
    EXPECT_NEAR(at.left, moved.left, 1);
    EXPECT_NEAR(at.top, moved.top, 1);
    EXPECT_NEAR(at.Width(), moved.Width(), 1);
    EXPECT_NEAR(at.Height(), moved.Height(), 1);
}

// What an earlier run left: the dealer's modified theme, named as the
// default, with the market watch frame lower and narrower than it opens.
TEST_F(ThemesEndToEnd, ALayoutKeptInTheModifiedThemeComesBackAtTheNextLogon) {
    const std::string userFolder = ThemeFolder() + "/User1001CD";
    std::filesystem::create_directories(userFolder);
    FRAME_STATE placed{};
    placed.rect = RECT{40, 260, 760, 620};
    placed.tab_mode = 1;
    placed.current_pane = 0;
    placed.zorder_level = 255;
    std::vector<uint8_t> data(sizeof placed);
    std::memcpy(data.data(), &placed, sizeof placed);
    const std::string caption = "Market Watch";
    data.insert(data.end(), caption.begin(), caption.end());
    data.push_back(0);
    themes::ThemeBody body;
    body.Append(-1, -1, kMarketWatchFrameKey, data.data(), data.size());
    const std::vector<uint8_t> file = themes::BuildThemeFile(
        "VranCD Standard (Modified)", themes::kClassAutomatic,
        themes::ComputeChecksum(body.Bytes().data(), body.Bytes().size(), 0), body.Bytes());
    std::ofstream(userFolder + "/Theme_1001_1.thm", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    WriteOsVersionRecord();
    CRegistry key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\CD\\1001", "", 1), 1);
    ASSERT_EQ(key.WriteString("DefaultTheme", "VranCD Standard (Modified)"), 1);
    // The layout was made on this screen's size.
    ASSERT_EQ(key.WriteString("SM_CXSCREEN", "1024"), 1);
    ASSERT_EQ(key.WriteString("SM_CYSCREEN", "768"), 1);

    LogOnAsTheDemoDealer();
    ASSERT_TRUE(PumpUntil([&] { return t.Session().m_ThemeName == "VranCD Standard (Modified)"; }, 30000))
        << t.Session().m_ThemeName << logone2e::BoxTexts();
    testsupport::PumpPending();
    CMDIChild* frame = MarketWatchFrame();
    ASSERT_NE(frame, nullptr);
    CRect at;
    frame->GetWindowRect(&at);
    EXPECT_NEAR(at.left, 40, 1);
    EXPECT_NEAR(at.top, 260, 1);
    EXPECT_NEAR(at.right, 760, 1);
    EXPECT_NEAR(at.bottom, 620, 1);
    // The registry is left alone: the default that was found stays.
    EXPECT_EQ(CAppRegistry().GetDefaultTheme(1), "VranCD Standard (Modified)");
    EXPECT_FALSE(std::filesystem::exists(ThemeFolder() + "/VranCD Standard.thm"));
    EXPECT_FALSE(t.SaveFramePng("theme_modified_restored.png").empty());
}

}  // namespace
