// A dealer's day as a dealer meets it, on the live program (see
// LiveTerminal.h for the fixture: Xvfb, hostsim, xdotool, screen grabs).
#include <algorithm>
#include <optional>

#include "LiveTerminal.h"

// A dealer's first session on the demo: upload, logon, two futures typed into
// the market watch, a price tick, a buy order confirmed by the host with its
// line in the message pane, its modification and cancellation, a menu opened
// with the mouse, and the sign-off back to the logon view; then SIGTERM ends
// the terminal.
TEST_F(LiveTerminal, ADealersFirstSessionOnTheDemo) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    bool found = false;
    Grab g;

    // The logged-on frame: menu titles, the market watch's selected row, the
    // message pane.
    std::vector<Box> titles;
    std::optional<Box> row0, pane;
    g = WaitToSee(
        [&](const Grab& s) {
            titles = live::FindMenuTitles(s);
            row0 = live::FindSelectedRow(s);
            pane = live::FindMessagePane(s);
            return titles.size() >= 5 && row0 && pane;
        },
        30000, &found);
    Save("logged_on_frame");
    ASSERT_TRUE(found) << titles.size() << " menu titles, selected row " << row0.has_value() << ", message pane "
                       << pane.has_value();
    const int pitch = row0->Height() + 1;  // the row and its grid line
    auto rowBand = [&](int row) { return Box{row0->left, row0->top + row * pitch, row0->right, row0->bottom + row * pitch}; };
    // The price columns: the right half of the grid's row.
    auto priceCells = [&](int row) {
        Box b = rowBand(row);
        return Box{g.Width() / 2, b.top, g.Width() * 85 / 100, b.bottom};
    };
    auto showsPrices = [&](const Grab& s, int row) {
        return s.Count(priceCells(row), [](Rgb c) { return c.r + c.g + c.b > 600; }) > 60;
    };

    // Two futures typed into the first two rows: click the row, F4, Tab past
    // the instrument (FUTCUR is offered), the symbol, Tab, the expiry, Enter.
    const Future first = futures_[0];
    Future second;
    for (const Future& f : futures_)
        if (f.symbol != first.symbol && f.expiry == first.expiry) second = f;
    ASSERT_FALSE(second.token.empty());
    int row = 0;
    for (const Future* f : std::vector<const Future*>{&first, &second}) {
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        const Box band = rowBand(row);
        ASSERT_TRUE(Click(band.left + 60, band.CentreY()));
        ASSERT_TRUE(Key("F4"));
        g = WaitToSee([&](const Grab& s) { return s.Count(rowBand(row), [](Rgb c) { return c == live::kWhite; }) > 400; },
                      10000, &found);
        ASSERT_TRUE(found) << "F4 opened no row editor on row " << row;
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Type(f->symbol));
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Type(f->expiry));
        Save("row" + std::to_string(row) + "_typed");
        ASSERT_TRUE(Key("Return"));
        g = WaitToSee([&](const Grab& s) { return showsPrices(s, row); }, 15000, &found);
        Save("row" + std::to_string(row) + "_added");
        ASSERT_TRUE(found) << f->symbol << " " << f->expiry << ": row " << row << " shows no prices";
        ++row;
    }

    // A tick: the host's feed moves the prices of a row.
    const Grab before = Screen();
    g = WaitToSee(
        [&](const Grab& s) { return s.Differing(before, priceCells(0)) > 20 || s.Differing(before, priceCells(1)) > 20; },
        15000, &found);
    before.SavePng(testsupport::OutputPath("live_ADealersFirstSessionOnTheDemo_tick_before.png"));
    Save("tick_after");
    ASSERT_TRUE(found) << "no price of the two rows moved";

    // F1 on the first row: the buy window; Enter moves to the paise, which
    // take 0000 (a bid below the market, so it rests); keypad Enter validates,
    // the right-hand Ctrl confirms.
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(rowBand(0).left + 60, rowBand(0).CentreY()));
    // The order window's row: navy for an entry or a cancellation, rust for
    // a modification.
    const auto orderWindowShown = [](const Grab& s) {
        return s.Count(s.Whole(), [](Rgb c) { return live::Near(c, Rgb{6, 6, 152}, 8) || live::Near(c, Rgb{178, 45, 4}, 8); }) >
               20000;
    };
    const auto orderWindowGone = [&] { return !orderWindowShown(Screen()); };
    // The order window's extent: the box around its row's colours.
    const auto orderWindowBox = [](const Grab& s) {
        Box b{s.Width(), s.Height(), -1, -1};
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                const Rgb c = s.At(x, y);
                if (!live::Near(c, Rgb{6, 6, 152}, 8) && !live::Near(c, Rgb{178, 45, 4}, 8)) continue;
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
            }
        return b;
    };
    // Keypad Enter after an order's number loads the order from the host:
    // the next key waits until the window shows it.
    const auto loadOrder = [&] {
        const Grab typed = Screen();
        const Box window = orderWindowBox(typed);
        bool loaded = false;
        if (!Key("KP_Enter")) return false;
        WaitToSee([&](const Grab& s) { return s.Differing(typed, window) > 100; }, 15000, &loaded);
        return loaded;
    };
    ASSERT_TRUE(Key("F1"));
    g = WaitToSee(orderWindowShown, 10000, &found);
    Save("buy_window");
    ASSERT_TRUE(found) << "F1 showed no order window";
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Type("0000"));
    ASSERT_TRUE(Key("KP_Enter"));
    Save("buy_validated");
    const Grab paneBefore = Screen();
    ASSERT_TRUE(Key("Control_R"));
    std::vector<std::map<std::string, std::string>> orders;
    ASSERT_TRUE(WaitFor([&] { return !(orders = MyOrders()).empty(); }, 15000)) << "the host holds no order of 1001";
    const std::string number = orders[0]["number"];
    EXPECT_EQ(orders[0]["state"], "open");
    EXPECT_EQ(orders[0]["token"], first.token);
    // The host's confirmation comes as a new line in the frame's message pane.
    g = WaitToSee([&](const Grab& s) { return s.Differing(paneBefore, *pane) > 100; }, 15000, &found);
    Save("order_confirmed");
    EXPECT_TRUE(found) << "the message pane shows no new line after the order's confirmation";

    // Shift+F2: the modification window asks for the order's number; keypad
    // Enter loads the order, the quantity is typed anew, keypad Enter and the
    // confirm key send it.
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor(orderWindowGone, 10000)) << "Escape left the order window";
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(rowBand(0).left + 60, rowBand(0).CentreY()));
    ASSERT_TRUE(Key("shift+F2"));
    g = WaitToSee(orderWindowShown, 10000, &found);
    Save("modify_window");
    ASSERT_TRUE(found) << "Shift+F2 showed no order window";
    ASSERT_TRUE(Type(number));
    ASSERT_TRUE(loadOrder()) << "keypad Enter loaded no order to modify";
    Save("modify_loaded");
    // Tab from the book type to the quantity, its digits cleared.
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(Xdo({"key", "--delay", "150", "End", "BackSpace", "BackSpace", "BackSpace"}));
    ASSERT_TRUE(Type("2"));
    ASSERT_TRUE(Key("KP_Enter"));
    ASSERT_TRUE(Key("Control_R"));
    EXPECT_TRUE(WaitFor([&] { return MyOrders().at(0)["quantity"] == "2"; }, 15000))
        << "the host's order has quantity " << MyOrders().at(0)["quantity"];
    Save("order_modified");

    // Shift+F1: the cancellation, the same way.
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor(orderWindowGone, 10000)) << "Escape left the order window";
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(rowBand(0).left + 60, rowBand(0).CentreY()));
    ASSERT_TRUE(Key("shift+F1"));
    g = WaitToSee(orderWindowShown, 10000, &found);
    Save("cancel_window");
    ASSERT_TRUE(found) << "Shift+F1 showed no order window";
    ASSERT_TRUE(Type(number));
    ASSERT_TRUE(loadOrder()) << "keypad Enter loaded no order to cancel";
    ASSERT_TRUE(Key("KP_Enter"));
    ASSERT_TRUE(Key("Control_R"));
    EXPECT_TRUE(WaitFor([&] { return MyOrders().at(0)["state"] == "cancelled"; }, 15000))
        << "the host's order is " << MyOrders().at(0)["state"];
    Save("order_cancelled");
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor(orderWindowGone, 10000)) << "Escape left the order window";

    // A menu opened with the mouse: a click on the first title drops its
    // pop-up (button face over the grid) below the bar; Escape closes it.
    const Grab noMenu = Screen();
    titles = live::FindMenuTitles(noMenu);
    ASSERT_GE(titles.size(), 5u) << "the menu bar shows no titles";
    const Box title = titles.front();
    const Box below{title.left, title.bottom + 8, title.left + 150, title.bottom + 150};
    ASSERT_TRUE(Click(title.CentreX(), title.CentreY()));
    g = WaitToSee(
        [&](const Grab& s) {
            return s.Differing(noMenu, below) > below.Width() * below.Height() / 3 &&
                   s.Count(below, [](Rgb c) { return live::Near(c, live::kButtonFace, 2); }) >
                       below.Width() * below.Height() / 2;
        },
        10000, &found);
    Save("menu_open");
    ASSERT_TRUE(found) << "a click on the first menu title dropped no menu";
    ASSERT_TRUE(Key("Escape"));
    g = WaitToSee([&](const Grab& s) { return s.Differing(noMenu, below) < below.Width() * below.Height() / 10; }, 10000,
                  &found);
    Save("menu_closed");
    ASSERT_TRUE(found) << "Escape left the menu open";

    // Sign-off: Alt+F4, Enter takes the offered permanent sign-off and Enter
    // confirms it; the host sees the link closed and the logon view is back.
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Key("alt+F4"));
    found = FocusDialog("", 10000);
    Save("sign_off");
    ASSERT_TRUE(found) << "Alt+F4 showed no sign-off";
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitFor([&] { return sim_->LogContains("closed by the terminal"); }, 15000)) << sim_->Log();
    g = WaitToSee([&](const Grab& s) { return LogonViewShown(s); }, 15000, &found);
    Save("signed_off");
    EXPECT_TRUE(found) << "the logon view is not back after the sign-off";

    // SIGTERM at the logon view ends the terminal as its close box does.
    kill(terminal_->Pid(), SIGTERM);
    ASSERT_TRUE(terminal_->WaitForEnd(15000)) << "vran-fxd did not end on SIGTERM";
    EXPECT_TRUE(WIFEXITED(terminal_->WaitStatus()) && WEXITSTATUS(terminal_->WaitStatus()) == 0) << terminal_->WaitStatus();
}

// SIGTERM while the dealer is logged on (no one answers the sign-off): the
// terminal closes its link, ends, and says nothing is wrong.
TEST_F(LiveTerminal, SigtermEndsALoggedOnTerminal) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    kill(terminal_->Pid(), SIGTERM);
    ASSERT_TRUE(terminal_->WaitForEnd(20000)) << "vran-fxd did not end on SIGTERM while logged on";
    EXPECT_TRUE(WIFEXITED(terminal_->WaitStatus()) && WEXITSTATUS(terminal_->WaitStatus()) == 0)
        << terminal_->WaitStatus();
    EXPECT_TRUE(WaitFor([&] { return sim_->LogContains("closed by the terminal"); }, 5000)) << sim_->Log();
}

// The X server going away ends the terminal, with a line in its log, rather
// than leaving it behind.
TEST_F(LiveTerminal, ALostDisplayEndsTheTerminal) {
    bool found = false;
    WaitToSee([](const Grab& s) { return LogonViewShown(s); }, 30000, &found);
    ASSERT_TRUE(found) << "no logon view";
    XCloseDisplay(display_);
    display_ = nullptr;
    xvfb_->Stop();
    ASSERT_TRUE(terminal_->WaitForEnd(15000)) << "vran-fxd did not end when its display went away";
    EXPECT_TRUE(WIFEXITED(terminal_->WaitStatus()) && WEXITSTATUS(terminal_->WaitStatus()) == 1)
        << terminal_->WaitStatus();
    EXPECT_NE(ReadFile(dir_.path + "/vran-fxd.out").find("connection to the X display is lost"), std::string::npos)
        << ReadFile(dir_.path + "/vran-fxd.out");
}
