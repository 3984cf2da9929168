// The live program by the dealer's keys: the menus (Alt+M drops the Market
// menu; an Alt accelerator leaves no menu behind), an error the terminal logs
// in appln.log, and the security list printed to a PDF by keys alone (see
// LiveTerminal.h for the fixture).
#include <dirent.h>

#include "LiveTerminal.h"

namespace {

// The files of a folder ("" when it cannot be read).
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// A host message of its header alone (40 bytes) with the code given: too
// short for any message the terminal takes, as hex for hostsim's `send`.
std::string HeaderOnlyHex(int code) {
    unsigned char m[40] = {};
    m[10] = static_cast<unsigned char>(code >> 8);
    m[11] = static_cast<unsigned char>(code & 0xFF);
    m[39] = sizeof m;
    std::string hex;
    char two[3];
    for (unsigned char b : m) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

}  // namespace

// Alt+M drops the Market menu, underlined letters and all, and Escape closes
// it; Alt+F2 opens the spread activity log and leaves no menu dropped, so the
// next Enter does not run a menu item. A host message too short to take is
// logged in appln.log of the terminal's working folder.
TEST_F(LiveTerminal, MenusByKeysAndTheApplicationLog) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    bool found = false;
    std::vector<Box> titles;
    Grab g = WaitToSee([&](const Grab& s) { return (titles = live::FindMenuTitles(s)).size() >= 5; }, 30000, &found);
    ASSERT_TRUE(found) << "the menu bar shows no titles";
    const Box market = titles.front();
    const Box below{market.left, market.bottom + 8, market.left + 150, market.bottom + 150};
    auto faceIn = [](const Grab& s, const Box& b) {
        return s.Count(b, [](Rgb c) { return live::Near(c, live::kButtonFace, 2); });
    };
    auto menuDropped = [&](const Grab& s) { return faceIn(s, below) > below.Width() * below.Height() / 2; };
    ASSERT_FALSE(menuDropped(g));
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(g.Width() / 2, market.bottom + 260));  // a market watch row takes the keys
    ASSERT_TRUE(Key("alt+m"));
    g = WaitToSee(menuDropped, 10000, &found);
    Save("alt_m_market_menu");
    ASSERT_TRUE(found) << "Alt+M dropped no menu below Market";
    ASSERT_TRUE(Key("Escape"));
    g = WaitToSee([&](const Grab& s) { return !menuDropped(s); }, 10000, &found);
    ASSERT_TRUE(found) << "Escape left the Market menu open";

    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(g.Width() / 2, market.bottom + 260));
    const Grab before = Screen();
    const Box mdi{0, market.bottom + 60, g.Width() - 1, g.Height() * 3 / 4};
    ASSERT_TRUE(Key("alt+F2"));
    g = WaitToSee([&](const Grab& s) { return s.Differing(before, mdi) > mdi.Width() * 20; }, 10000, &found);
    ASSERT_TRUE(found) << "Alt+F2 opened no window";
    // The menu would drop as Alt is let go; a second's grabs show none.
    const bool dropped = WaitFor([&] { return menuDropped(Screen()); }, 1000);
    Save("alt_f2_no_menu");
    EXPECT_FALSE(dropped) << "Alt+F2 left the Market menu dropped";

    // The error log: the file of the working folder, in its text form.
    ASSERT_EQ(sim_->Command("send 1 " + HeaderOnlyHex(6501)).substr(0, 2), "ok");
    std::string log;
    const auto logged = [&] { return (log = ReadFile(work_ + "/appln.log")).find("6501") != std::string::npos; };
    EXPECT_TRUE(WaitFor(logged, 15000)) << "appln.log in " << work_ << ": " << log;
    EXPECT_NE(log.find(" ERROR: Time: "), std::string::npos) << log;
    EXPECT_NE(log.find("Host message 6501 of 40 bytes is too short; dropped\r\n"), std::string::npos) << log;
}

// The security list printed by keys: Shift+F7 opens it in the middle of the
// frame, Alt+S searches, Alt+A selects every contract and Alt+P previews them
// in front of the list; Alt+P there opens the print dialog whole on the
// screen, and Enter prints a PDF named for the report.
TEST_F(LiveTerminal, TheSecurityListPrintsToAPdfByKeys) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    bool found = false;
    std::vector<Box> titles;
    Grab g = WaitToSee([&](const Grab& s) { return (titles = live::FindMenuTitles(s)).size() >= 5; }, 30000, &found);
    ASSERT_TRUE(found) << "the menu bar shows no titles";
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(g.Width() / 2, titles.front().bottom + 260));
    ASSERT_TRUE(Key("shift+F7"));
    ASSERT_TRUE(WaitFor([&] { return VisibleWindowNamed("^Security List$"); }, 15000))
        << "Shift+F7 showed no security list";
    ASSERT_TRUE(FocusWindow(VisibleWindow("^Security List$")));
    const Box sheet = WindowBox(VisibleWindow("^Security List$"));
    EXPECT_NEAR(sheet.CentreX(), g.Width() / 2, 20) << "the list is not in the middle of the frame";
    EXPECT_NEAR(sheet.CentreY(), g.Height() / 2, 30) << "the list is not in the middle of the frame";
    const Grab empty = Screen();
    const Box list{sheet.left + 20, sheet.top + 200, sheet.left + sheet.Width() / 2, sheet.bottom - 120};
    ASSERT_TRUE(Key("alt+s"));
    g = WaitToSee([&](const Grab& s) { return s.Differing(empty, list) > 500; }, 10000, &found);
    ASSERT_TRUE(found) << "Alt+S listed no contracts";
    ASSERT_TRUE(Key("alt+a"));
    const auto selected = [](Rgb c) { return c.b > 90 && c.r < 60; };  // the rows' highlight
    g = WaitToSee([&](const Grab& s) { return s.Count(list, selected) > 2000; }, 10000, &found);
    Save("security_list_selected");
    ASSERT_TRUE(found) << "Alt+A selected no rows";

    ASSERT_TRUE(Key("alt+p"));
    ASSERT_TRUE(WaitFor([&] { return VisibleWindowNamed("^Print Preview$"); }, 10000)) << "Alt+P showed no preview";
    // In front of the list: where the list was, the preview's grey around its page.
    const auto face = [](Rgb c) { return live::Near(c, live::kButtonFace, 2); };
    const auto grey = [](Rgb c) { return live::Near(c, Rgb{128, 128, 128}, 4); };
    const int area = sheet.Width() * sheet.Height();
    g = WaitToSee([&](const Grab& s) { return s.Count(sheet, face) < area / 10 && s.Count(sheet, grey) > area / 5; },
                  10000, &found);
    Save("print_preview_in_front");
    ASSERT_TRUE(found) << "the preview is behind the security list";

    ASSERT_TRUE(FocusWindow(VisibleWindow("^Print Preview$")));
    ASSERT_TRUE(Key("alt+p"));
    ASSERT_TRUE(FocusDialog("^Print$", 10000)) << "Alt+P in the preview showed no print dialog";
    Save("print_dialog");
    const Box dialog = WindowBox(VisibleWindow("^Print$"));
    EXPECT_GE(dialog.left, 0);
    EXPECT_GE(dialog.top, 0);
    EXPECT_LT(dialog.right, g.Width());
    EXPECT_LT(dialog.bottom, g.Height());
    EXPECT_NEAR(dialog.CentreX(), g.Width() / 2, 20) << "the print dialog is not in the middle of the frame";
    ASSERT_TRUE(Key("Return"));
    const std::string printed = dir_.path + "/data/vran-fxd/printed";
    std::vector<std::string> pdfs;
    ASSERT_TRUE(WaitFor([&] { return !(pdfs = FilesIn(printed)).empty(); }, 15000)) << "no PDF in " << printed;
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_TRUE(pdfs[0].ends_with("-Security List Print Info.pdf")) << pdfs[0];
}
