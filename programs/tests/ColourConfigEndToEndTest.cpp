// The Appearance Settings page in the running terminal: the dealer, logged
// on, opens it with Ctrl+T, sees the theme in force and the colour scheme in
// force, saves a copy of the scheme under a new name, picks that copy from the
// list with the mouse and applies it: the copy becomes the dealer's "ColorScheme".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogonEndToEnd.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "runtime/CUtility.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/PropertySheet.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "themes/CColorConfig.h"

namespace {

using P = CColorConfig;
using testsupport::PumpUntil;

class ColourConfigEndToEnd : public logone2e::LogonEndToEnd {
protected:
    static HWND Item(CColorConfig& page, UINT id) { return ::GetDlgItem(page.GetSafeHwnd(), static_cast<int>(id)); }
    static std::string Selected(CColorConfig& page, UINT id) {
        const HWND list = Item(page, id);
        const LRESULT at = ::SendMessage(list, CB_GETCURSEL, 0, 0);
        char text[128] = {};
        if (at >= 0) ::SendMessage(list, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void ClickAt(HWND control) {
        RECT r{};
        ::GetWindowRect(control, &r);
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, x, y);
    }
    static CColorConfig* OpenPage() {
        CSysConfiguration* sheet = GetOpenSysConfiguration();
        if (!sheet || !sheet->GetSafeHwnd() || !::IsWindowVisible(sheet->GetSafeHwnd())) return nullptr;
        return dynamic_cast<CColorConfig*>(sheet->GetActivePage());
    }
};

TEST_F(ColourConfigEndToEnd, ASavedCopyOfTheSchemeIsChosenAndApplied) {
    LogOnAndWaitForDownloads();
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil([&] { return s.m_ThemeName == "VranCD Standard"; }, 20000)) << logone2e::BoxTexts();
    const std::string inForce = s.m_ColorSchemeName;
    ASSERT_FALSE(inForce.empty());
    const std::string colourFolder = t.DriveFolder('D') + "/VranCDData-QWX/Colour";
    platform::fw::CommonDialogAnswer copy;
    copy.ok = true;
    copy.path = "D:\\VranCDData-QWX\\Colour\\Evening.ncf";
    platform::fw::CommonDialogService::Instance().PushAnswer(copy);

    std::string themeShown, schemeShown, afterCopy, chosen;
    bool pictured = false;
    testsupport::ModalScript script;
    script.Add([&] {
        CColorConfig* page = OpenPage();
        if (!page) return false;
        platform::display::InjectKey(VK_CONTROL, false, 0);  // the dealer lets go of Ctrl
        themeShown = Selected(*page, P::kThemeList);
        schemeShown = Selected(*page, P::kSchemeList);
        const HWND sheet = GetOpenSysConfiguration()->GetSafeHwnd();
        ::RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(sheet);
        pictured = picture && picture->SavePng(testsupport::OutputPath("colour_config_live.png"));
        ClickAt(Item(*page, P::kSaveScheme));
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        if (!page || !std::filesystem::exists(colourFolder + "/Evening.ncf")) return false;
        afterCopy = Selected(*page, P::kSchemeList);
        ClickAt(Item(*page, P::kSchemeList));  // drops the list
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        if (!page || !::SendMessage(Item(*page, P::kSchemeList), CB_GETDROPPEDSTATE, 0, 0)) return false;
        // The dealer clicks the copy in the dropped list.
        const HWND list = Item(*page, P::kSchemeList);
        const LRESULT at = ::SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>("Evening"));
        RECT dropped{};
        ::SendMessage(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        const int h = static_cast<int>(::SendMessage(list, CB_GETITEMHEIGHT, 0, 0));
        if (at < 0 || h <= 0) return false;
        const int x = (dropped.left + dropped.right) / 2;
        const int y = dropped.top + 1 + static_cast<int>(at) * h + h / 2;
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, x, y);
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        if (!page || Selected(*page, P::kSchemeList) != "Evening") return false;
        chosen = s.m_ColorSchemeName;
        ClickAt(::GetDlgItem(GetOpenSysConfiguration()->GetSafeHwnd(), ID_APPLY_NOW));
        return true;
    });
    script.Add([&] {
        std::string stored;
        CAppRegistry().GetUserValue("ColorScheme", stored, 1);
        if (stored != "Evening") return false;
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    script.Start();
    // Ctrl+T as the dealer presses it: the frame's accelerators first; the
    // sheet runs modally inside, where the steps above run.
    ::SetFocus(t.Frame()->GetSafeHwnd());
    platform::display::InjectKey(VK_CONTROL, true, 0);
    PumpUntil([] { return ::GetKeyState(VK_CONTROL) < 0; }, 5000);
    MSG m{::GetFocus(), WM_KEYDOWN, 'T', 0, 0, {}};
    if (!AfxGetApp()->PreTranslateMessage(&m)) {
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
    }
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30000))
        << script.Remaining() << " steps left; " << s.m_ColorSchemeName << "; " << logone2e::BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return GetOpenSysConfiguration() == nullptr; }, 10000));
    EXPECT_TRUE(themeShown == "VranCD Standard" || themeShown == "VranCD Standard (Modified)") << themeShown;
    EXPECT_EQ(schemeShown, inForce == CUtility::GetColourKeyName() ? std::string(P::kMyScheme) : inForce);
    EXPECT_EQ(afterCopy, schemeShown);
    EXPECT_EQ(chosen, "Evening");
    EXPECT_EQ(s.m_ColorSchemeName, "Evening");  // Escape after Apply takes nothing back
    EXPECT_TRUE(pictured);
}

}  // namespace
