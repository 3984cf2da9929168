// The Appearance Settings page in the running terminal: the dealer, logged
// on, opens it with Ctrl+T, sees the theme in force and the colour scheme in
// force, saves a copy of the scheme under a new name, picks that copy from the
// list with the mouse and applies it: the copy becomes the dealer's "ColorScheme".
// From the market watch's own menu the page opens on that window; a colour
// picked for its background and applied repaints its grid in that colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "LogonEndToEnd.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "runtime/CUtility.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/PropertySheet.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "themes/CColorConfig.h"
#include "themes/ColourSchemeWiring.h"

namespace {

using P = CColorConfig;
using testsupport::PumpUntil;

// Helpers that work the page as the dealer does, with injected mouse and keys. Input is handled
// when messages are next pumped, so a test gives it in one script step and looks for its effect in
// the next.
class ColourConfigEndToEnd : public logone2e::LogonEndToEnd {
protected:
    static HWND Item(CColorConfig& page, UINT id) { return ::GetDlgItem(page.GetSafeHwnd(), static_cast<int>(id)); }
    // Gives the text of the list's chosen entry, or an empty string when nothing is chosen
    // (CB_GETCURSEL is then negative). The entry must fit the 128 byte buffer with its ending
    // zero.
    static std::string Selected(CColorConfig& page, UINT id) {
        const HWND list = Item(page, id);
        const LRESULT at = ::SendMessage(list, CB_GETCURSEL, 0, 0);
        char text[128] = {};
        if (at >= 0) ::SendMessage(list, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Presses and releases the left button at the control's centre, in screen coordinates, so the
    // control must be visible and not covered there.
    static void ClickAt(HWND control) {
        RECT r{};
        ::GetWindowRect(control, &r);
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, x, y);
    }
    // Repaints the window and its children at once before composing, so the picture shows the
    // present state. The result can be null, which the callers check.
    static std::shared_ptr<platform::gfx::MemorySurface> Picture(HWND window) {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return platform::display::Compose(window);
    }
    static bool SavePicture(HWND window, const char* name) {
        auto picture = Picture(window);
        return picture && picture->SavePng(testsupport::OutputPath(name));
    }
    // Clicks the entry of a dropped list; false while the list is not dropped.
    static bool ClickDroppedEntry(HWND list, const char* text) {
        // Serves as the "not yet" answer for a script step, which is then tried again until the
        // list has dropped.
        if (!::SendMessage(list, CB_GETDROPPEDSTATE, 0, 0)) return false;
        // The search starts before the first entry (-1) and takes whole texts only, so "VranCD"
        // does not stop at a longer name that begins the same way. No match gives a negative
        // index, refused below.
        const LRESULT at = ::SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        RECT dropped{};
        ::SendMessage(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        const int h = static_cast<int>(::SendMessage(list, CB_GETITEMHEIGHT, 0, 0));
        if (at < 0 || h <= 0) return false;
        const int x = (dropped.left + dropped.right) / 2;
        // The middle of the entry's row, past a border of one pixel: with the list's top at 100,
        // rows 16 high and entry 2, y = 100 + 1 + 32 + 8 = 141. The scroll position is not counted
        // in, so the entry must be in view without scrolling.
        const int y = dropped.top + 1 + static_cast<int>(at) * h + h / 2;
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, x, y);
        return true;
    }
    // Ctrl+T as the dealer presses it, Ctrl held: the frame's accelerators
    // first. The sheet runs modally inside, where the script's steps run; the
    // first step lets go of Ctrl.
    void PressCtrlT() {
        ::SetFocus(t.Frame()->GetSafeHwnd());
        platform::display::InjectKey(VK_CONTROL, true, 0);
        // The key message below is made by hand, while an accelerator with Ctrl goes by the key
        // state. Ctrl must therefore count as down, which GetKeyState reports as a negative value,
        // before T is offered.
        PumpUntil([] { return ::GetKeyState(VK_CONTROL) < 0; }, 5000);
        MSG m{::GetFocus(), WM_KEYDOWN, 'T', 0, 0, {}};
        // When the accelerator takes the key, this call lasts as long as the sheet is open. A key
        // it does not take goes the usual way through dispatch.
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
    }
    // Gives the colour page only once the sheet exists, is visible and has this page in front.
    // Null tells a script step to wait, and the steps ask afresh each time instead of keeping the
    // pointer.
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
    // Kept before the page is opened, since the session's scheme name changes during the test.
    const std::string inForce = s.m_ColorSchemeName;
    ASSERT_FALSE(inForce.empty());
    const std::string colourFolder = t.DriveFolder('D') + "/VranCDData-QWX/Colour";
    platform::fw::CommonDialogAnswer copy;
    copy.ok = true;
    copy.path = "D:\\VranCDData-QWX\\Colour\\Evening.ncf";
    // The answer for the file dialog that Save opens. It must be waiting before the click, as
    // nobody else would answer the dialog.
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
        pictured = SavePicture(GetOpenSysConfiguration()->GetSafeHwnd(), "colour_page_logon.png");
        // Opens the file dialog, which takes the queued path; the next step waits for the file.
        ClickAt(Item(*page, P::kSaveScheme));
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        // The file on disk is the sign that the save has gone through.
        if (!page || !std::filesystem::exists(colourFolder + "/Evening.ncf")) return false;
        // Saving a copy must leave the choice in the list as it was, so this is later compared
        // with the scheme shown at the start.
        afterCopy = Selected(*page, P::kSchemeList);
        ClickAt(Item(*page, P::kSchemeList));  // drops the list
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        return page && ClickDroppedEntry(Item(*page, P::kSchemeList), "Evening");  // the copy
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        if (!page || Selected(*page, P::kSchemeList) != "Evening") return false;
        // Read before Apply is clicked: the session takes the new name as soon as it is picked in
        // the list.
        chosen = s.m_ColorSchemeName;
        // Apply is a button of the sheet, not of the page, so it is looked up there.
        ClickAt(::GetDlgItem(GetOpenSysConfiguration()->GetSafeHwnd(), ID_APPLY_NOW));
        return true;
    });
    script.Add([&] {
        std::string stored;
        CAppRegistry().GetUserValue("ColorScheme", stored, 1);
        // The stored value shows that Apply has done its work. Escape before that could close the
        // sheet with nothing applied.
        if (stored != "Evening") return false;
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    script.Start();
    // The script must have been started by now, because this call does not return until the steps
    // have closed the sheet.
    PressCtrlT();
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30000))
        << script.Remaining() << " steps left; " << s.m_ColorSchemeName << "; " << logone2e::BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return GetOpenSysConfiguration() == nullptr; }, 10000));
    EXPECT_TRUE(themeShown == "VranCD Standard" || themeShown == "VranCD Standard (Modified)") << themeShown;
    // The dealer's own scheme is listed under the label kMyScheme and not under its key name;
    // other schemes appear under their own names.
    EXPECT_EQ(schemeShown, inForce == CUtility::GetColourKeyName() ? std::string(P::kMyScheme) : inForce);
    EXPECT_EQ(afterCopy, schemeShown);
    EXPECT_EQ(chosen, "Evening");
    EXPECT_EQ(s.m_ColorSchemeName, "Evening");  // Escape after Apply takes nothing back
    EXPECT_TRUE(pictured);
}

// Goes from the grid's menu to a repainted grid: open the page, pick the element, hold and release
// the colour button, apply, then measure the colour in a picture of the frame.
TEST_F(ColourConfigEndToEnd, ABackgroundPickedFromTheMarketWatchsMenuRepaintsItsGridAtApply) {
    LogOnAndWaitForDownloads();
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil([&] { return s.m_ThemeName == "VranCD Standard"; }, 20000)) << logone2e::BoxTexts();
    CMarketWatch* watch = logone2e::FindView<CMarketWatch>(s, kKindMarketWatch);
    ASSERT_NE(watch, nullptr);
    testsupport::PumpPending();
    EXPECT_FALSE(t.SaveFramePng("frame_builtin_colours.png").empty());
    // The three bytes differ, so a colour with red and blue exchanged would not pass for this one.
    constexpr COLORREF kPicked = 0x123456;
    platform::fw::CommonDialogAnswer colour;
    colour.ok = true;
    colour.color = kPicked;
    // Taken by the colour dialog that opens when the colour button is released.
    platform::fw::CommonDialogService::Instance().PushAnswer(colour);

    std::string window, item;
    bool pressedPicture = false, pagePicture = false;
    COLORREF shown = 0;
    testsupport::ModalScript script;
    script.Add([&] {
        const HWND menu = ::FindWindow(POPUPMENU_CLASS, nullptr);
        if (!menu || !::IsWindowVisible(menu)) return false;  // the menu is up
        platform::display::InjectKeyPress('U');  // "System Config&uration"
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        if (!page) return false;
        window = Selected(*page, P::kWindowList);
        item = Selected(*page, P::kItemList);
        ClickAt(Item(*page, P::kItemList));  // the dealer opens the element list
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        return page && ClickDroppedEntry(Item(*page, P::kItemList), "BackGround");
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        // Waits until the list has closed, so that it no longer covers the page or takes the
        // mouse.
        if (!page || ::SendMessage(Item(*page, P::kItemList), CB_GETDROPPEDSTATE, 0, 0)) return false;
        RECT b{};
        ::GetWindowRect(Item(*page, P::kColourButton), &b);
        const int x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
        // Pressed without a release, so that the next step can take a picture of the button while
        // it is down.
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        // BST_PUSHED shows that the press has been handled.
        if (!page || !(::SendMessage(Item(*page, P::kColourButton), BM_GETSTATE, 0, 0) & BST_PUSHED)) return false;
        pressedPicture = SavePicture(GetOpenSysConfiguration()->GetSafeHwnd(), "colour_button_pressed.png");
        RECT b{};
        ::GetWindowRect(Item(*page, P::kColourButton), &b);
        // The release over the same button completes the click and so brings up the colour dialog.
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, (b.left + b.right) / 2,
                                             (b.top + b.bottom) / 2);
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        // The page holds the picked colour only after the dialog has been answered, so Apply waits
        // for it.
        if (!page || page->m_clrCurrent != kPicked) return false;
        shown = page->m_clrCurrent;
        pagePicture = SavePicture(GetOpenSysConfiguration()->GetSafeHwnd(), "colour_page_marketwatch.png");
        ClickAt(::GetDlgItem(GetOpenSysConfiguration()->GetSafeHwnd(), ID_APPLY_NOW));
        return true;
    });
    script.Add([&] {
        std::string stored;
        CAppRegistry().GetUserValue("ColorScheme", stored, 1);
        // Any stored name will do here; the name in force is used at the end of the test to look
        // for the scheme's file.
        if (stored.empty()) return false;
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    script.Start();
    // The menu key on the market watch's grid opens its menu.
    ::SetFocus(watch->GetGrid()->GetSafeHwnd());
    testsupport::PumpPending();
    // Only injects the key: the menu, the sheet and the script's steps all run inside the wait
    // that follows.
    platform::display::InjectKeyPress(VK_APPS);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 40000))
        << script.Remaining() << " steps left; " << logone2e::BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return GetOpenSysConfiguration() == nullptr; }, 10000));
    EXPECT_EQ(script.Abandoned(), 0);
    EXPECT_EQ(window, "MW1Market Watch");  // the pane's title, then the kind's
    EXPECT_EQ(item, "BackGround");
    EXPECT_EQ(shown, kPicked);
    EXPECT_TRUE(pressedPicture);
    EXPECT_TRUE(pagePicture);
    // The grid repaints in the picked colour once its window is told: down a
    // line through its first column, the cells' background is that colour.
    // The band of rows below the header and the selected row; the logs'
    // windows cover the grid's lower part.
    RECT grid{};
    ::GetWindowRect(watch->GetGrid()->GetSafeHwnd(), &grid);
    // Keeps at most the top 270 pixels of the grid, or all of it when it is shorter.
    grid.bottom = std::min(grid.bottom, grid.top + 270);
    // Gives the percentage of pixels in the picked colour down one vertical line, 40 pixels in
    // from the grid's left edge and starting 40 below its top. It takes a new picture at each
    // call, so it can be polled.
    const auto pickedShare = [&] {
        auto frame = Picture(t.Frame()->GetSafeHwnd());
        RECT f{};
        ::GetWindowRect(t.Frame()->GetSafeHwnd(), &f);
        int picked = 0, all = 0;
        // With the full band this is 270 - 40 = 230 pixels. Without a picture the loop does not
        // run and the share is 0.
        for (int y = grid.top + 40; frame && y < grid.bottom; ++y, ++all) {
            // The grid's place is in screen coordinates and the picture begins at the frame's
            // corner, so the frame's left and top are taken off.
            picked += frame->Pixel(grid.left + 40 - f.left, y - f.top) == kPicked;
        }

        return all ? picked * 100 / all : 0;
    };
    // The division drops the fraction, so of 230 pixels at least 187 must match: 186 gives 80, 187
    // gives 81. The rest leaves room for pixels that are not background.
    EXPECT_TRUE(PumpUntil([&] { return pickedShare() > 80; }, 10000)) << pickedShare() << "% of the line";
    EXPECT_FALSE(t.SaveFramePng("frame_my_scheme.png").empty());
    // Stored in the scheme file in force, for the next logon.
    EXPECT_TRUE(std::filesystem::exists(t.DriveFolder('D') + "/VranCDData-QWX/Colour/" + s.m_ColorSchemeName + ".ncf"));
}

// The shipped scheme file, put in the colour folder as the installer puts it,
// is chosen on the page and applied: it becomes the dealer's scheme.
TEST_F(ColourConfigEndToEnd, TheShippedSchemeChosenOnThePageBecomesTheDealersScheme) {
    LogOnAndWaitForDownloads();
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil([&] { return s.m_ThemeName == "VranCD Standard"; }, 20000)) << logone2e::BoxTexts();
    const std::string colourFolder = t.DriveFolder('D') + "/VranCDData-QWX/Colour";
    // Written through the terminal's D: path and then looked for in the host folder behind it. It
    // has to be there before the page's list is opened to pick it.
    ASSERT_TRUE(themes::WriteBuiltInSchemeFile("D:\\VranCDData-QWX\\Colour"));
    ASSERT_TRUE(std::filesystem::exists(colourFolder + "/VranCD.ncf"));
    testsupport::ModalScript script;
    script.Add([&] {
        CColorConfig* page = OpenPage();
        if (!page) return false;
        // Ctrl is still down from PressCtrlT and must be let go before the clicks and the Escape
        // that follow.
        platform::display::InjectKey(VK_CONTROL, false, 0);
        ClickAt(Item(*page, P::kSchemeList));
        return true;
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        return page && ClickDroppedEntry(Item(*page, P::kSchemeList), "VranCD");
    });
    script.Add([&] {
        CColorConfig* page = OpenPage();
        if (!page || Selected(*page, P::kSchemeList) != "VranCD") return false;
        ClickAt(::GetDlgItem(GetOpenSysConfiguration()->GetSafeHwnd(), ID_APPLY_NOW));
        return true;
    });
    script.Add([&] {
        std::string stored;
        CAppRegistry().GetUserValue("ColorScheme", stored, 1);
        // Waits for the name to be stored before Escape closes the sheet.
        if (stored != "VranCD") return false;
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    script.Start();
    PressCtrlT();
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30000))
        << script.Remaining() << " steps left; " << logone2e::BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return GetOpenSysConfiguration() == nullptr; }, 10000));
    // No step was given up, so the sheet was opened, used and closed by the script alone.
    EXPECT_EQ(script.Abandoned(), 0);
    EXPECT_EQ(s.m_ColorSchemeName, "VranCD");
    EXPECT_FALSE(t.SaveFramePng("frame_vrancd_scheme.png").empty());
}

}  // namespace
