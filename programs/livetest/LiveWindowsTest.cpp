// The inquiry and position windows as a dealer reads them on the live
// program: after a logon with one order traded and one outstanding, each
// window is opened by its keys, saved as a PNG, and asked whether any of its
// visible headings or cells had to be cut (see LiveTerminal.h for the fixture).
#include <optional>

#include "LiveTerminal.h"

namespace {

// A window opened by its keys: the caption its frame or dialog carries (the
// start of it), and whether it is a top-level window of its own.
struct WindowByKeys {
    const char* name;     // for the PNG
    const char* keys;     // xdotool's names
    const char* caption;  // the start of the caption the cut texts are told under
    bool topLevel;
};

// The depth windows first: the order book and the trades are kept above them
// (their frames' higher z-order level), so a later depth window would open
// under them.
const WindowByKeys kWindows[] = {
    {"market_by_price", "F6", "Market By Price", false},
    {"market_inquiry", "F11", "Market Inquiry", false},
    {"outstanding_orders", "F3", "Outstanding Orders", false},
    {"previous_trades", "F8", "Previous Trades", false},
    {"net_position", "alt+F6", "Net Position", true},
    {"portfolio_monitor", "ctrl+shift+e", "Portfolio Monitor", true},
    {"active_security_list", "ctrl+s", "Active Security List", true},
    {"activity_log", "F7", "Activity Log", false},
    {"spread_depth", "ctrl+F7", "Spread", false},
    {"security_list", "shift+F7", "Security List", true},
};

// The market watch's selected row: the first band of pure blue that starts at
// the grid's left edge (the asset window's blue price cells stand further
// right), across all its blue cells.
std::optional<Box> MarketWatchSelectedRow(const Grab& g) {
    std::optional<Box> band;
    for (int y = 0; y < g.Height(); ++y) {
        const std::vector<Box> runs = live::RunsOnRow(g, y, live::kSelectedRow, 20);
        if (runs.empty() || runs.front().left >= 40) {
            if (band) break;
            continue;
        }
        if (!band) band = Box{runs.front().left, y, runs.back().right, y};
        band->bottom = y;
    }
    return band;
}

}  // namespace

TEST_F(LiveTerminal, TheInquiryWindowsAsADealerReadsThem) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    bool found = false;
    std::optional<Box> row0;
    std::vector<Box> titles;
    Grab g = WaitToSee(
        [&](const Grab& s) {
            titles = live::FindMenuTitles(s);
            row0 = MarketWatchSelectedRow(s);
            return titles.size() >= 5 && row0;
        },
        30000, &found);
    ASSERT_TRUE(found) << "no logged-on frame with a selected market watch row";
    Save("logged_on_frame");
    const Box row{row0->left, row0->top, row0->right, row0->bottom};

    // A future in the first row: F4, Tab past the instrument, the symbol,
    // Tab, the expiry, Enter.
    const Future future = futures_[0];
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(row.left + 60, row.CentreY()));
    ASSERT_TRUE(Key("F4"));
    g = WaitToSee([&](const Grab& s) { return s.Count(row, [](Rgb c) { return c == live::kWhite; }) > 400; }, 10000,
                  &found);
    if (!found) Save("f4_no_row_editor");
    ASSERT_TRUE(found) << "F4 opened no row editor";
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(Type(future.symbol));
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(Type(future.expiry));
    ASSERT_TRUE(Key("Return"));
    const Box prices{g.Width() / 2, row.top, g.Width() * 85 / 100, row.bottom};
    g = WaitToSee([&](const Grab& s) { return s.Count(prices, [](Rgb c) { return c.r + c.g + c.b > 600; }) > 60; },
                  15000, &found);
    ASSERT_TRUE(found) << future.symbol << " " << future.expiry << " shows no prices";

    // Two buy orders below the market (F1, Enter to the paise, 0000, keypad
    // Enter, the right-hand Ctrl); the host fills the first, the second rests.
    const auto orderWindowShown = [](const Grab& s) {
        return s.Count(s.Whole(), [](Rgb c) { return live::Near(c, Rgb{6, 6, 152}, 8); }) > 20000;
    };
    for (size_t n = 1; n <= 2; ++n) {
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        ASSERT_TRUE(Click(row.left + 60, row.CentreY()));
        ASSERT_TRUE(Key("F1"));
        WaitToSee(orderWindowShown, 10000, &found);
        ASSERT_TRUE(found) << "F1 showed no order window";
        ASSERT_TRUE(Key("Return"));
        ASSERT_TRUE(Type("0000"));
        ASSERT_TRUE(Key("KP_Enter"));
        ASSERT_TRUE(Key("Control_R"));
        ASSERT_TRUE(WaitFor([&] { return MyOrders().size() == n; }, 15000)) << "the host holds no order " << n;
        ASSERT_TRUE(Key("Escape"));
        ASSERT_TRUE(WaitFor([&] { return !orderWindowShown(Screen()); }, 10000)) << "Escape left the order window";
    }
    const auto orders = MyOrders();
    ASSERT_EQ(sim_->Command("fill " + orders[0].at("number") + " " + orders[0].at("quantity")).substr(0, 2), "ok");
    ASSERT_TRUE(WaitFor([&] { return MyOrders().at(0)["state"] != "open"; }, 15000)) << "the first order did not trade";

    for (const WindowByKeys& w : kWindows) {
        SCOPED_TRACE(w.name);
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        ASSERT_TRUE(Click(row.left + 60, row.CentreY()));
        const Grab before = Screen();
        const Box below{0, row.bottom + 40, before.Width() - 1, before.Height() - 1};
        ASSERT_TRUE(Key(w.keys));
        if (w.topLevel) {
            const std::string caption = std::string("^") + w.caption;
            const bool shown = WaitFor([&] { return VisibleWindowNamed(caption); }, 15000) &&
                               FocusWindow(VisibleWindow(caption));
            if (!shown) Save(std::string(w.name) + "_not_shown");
            ASSERT_TRUE(shown) << w.keys << " showed no " << w.caption;
        } else {
            WaitToSee([&](const Grab& s) { return s.Differing(before, below) > below.Width() * 10; }, 15000, &found);
            EXPECT_TRUE(found) << w.keys << " opened no window";
        }
        // The window and its host answer painted: the screen keeps still over
        // three grabs in a row, a third of a second apart (a loaded machine
        // paints a window's parts one after the other).
        Grab last = Screen();
        int stillGrabs = 0;
        WaitFor(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                const Grab now = Screen();
                stillGrabs = now.Differing(last, below) < 200 ? stillGrabs + 1 : 0;
                last = now;
                return stillGrabs >= 2;
            },
            8000);
        WaitFor([] { return false; }, 700);
        Save(w.name);
        const std::vector<std::string> cut = CutTexts(w.caption);
        std::string listed;
        for (const std::string& c : cut) listed += "\n  " + c;
        EXPECT_TRUE(cut.empty()) << w.caption << " cut texts:" << listed;
        if (w.topLevel) {
            ASSERT_TRUE(Key("Escape"));
            const bool closed = WaitFor([&] { return !VisibleWindowNamed(std::string("^") + w.caption); }, 15000);
            if (!closed) Save(std::string(w.name) + "_after_escape");
            ASSERT_TRUE(closed) << "Escape left " << w.caption << " open";
        }
    }
    std::string all;
    for (const std::string& c : CutTexts("")) all += "\n  " + c;
    std::printf("cut texts of every visible window:%s\n", all.c_str());
}
