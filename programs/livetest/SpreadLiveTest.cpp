// Spread and multi-leg orders as a dealer meets them on the live program
// (see LiveTerminal.h for the fixture: Xvfb, hostsim, xdotool, screen grabs).
#include <algorithm>
#include <optional>

#include "LiveTerminal.h"

class LiveSpread : public LiveTerminal {
protected:
    // The logged-on frame with the market watch's selected row.
    void FindRows() {
        bool found = false;
        WaitToSee(
            [&](const Grab& s) {
                row0_ = live::FindSelectedRow(s);
                return live::FindMenuTitles(s).size() >= 5 && row0_ && live::FindMessagePane(s);
            },
            30000, &found);
        ASSERT_TRUE(found) << "no logged-on frame with a selected market watch row";
    }
    Box RowBand(int row) const {
        const int pitch = row0_->Height() + 1;  // the row and its grid line
        return Box{row0_->left, row0_->top + row * pitch, row0_->right, row0_->bottom + row * pitch};
    }
    // The row's Match Type cell (empty for a future, "NOR" for a spread),
    // where the demo's column layout puts it.
    Box MatchTypeCell(int row) const {
        const Box b = RowBand(row);
        return Box{475, b.top, 550, b.bottom};
    }
    static bool Bright(Rgb c) { return c.r + c.g + c.b > 600; }
    static bool ShowsText(const Grab& s, const Box& cells) { return s.Count(cells, Bright) > 40; }
    // A future typed into a market watch row (F4, Tab past the instrument,
    // the symbol, Tab, the expiry, Enter) until the row shows prices.
    void AddFuture(int row, const Future& f) {
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        ASSERT_TRUE(Click(RowBand(row).left + 60, RowBand(row).CentreY()));
        ASSERT_TRUE(Key("F4"));
        bool found = false;
        WaitToSee([&](const Grab& s) { return s.Count(RowBand(row), [](Rgb c) { return c == live::kWhite; }) > 400; },
                  10000, &found);
        if (!found) Save("no_row_editor");
        ASSERT_TRUE(found) << "F4 opened no row editor on row " << row;
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Type(f.symbol));
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Type(f.expiry));
        ASSERT_TRUE(Key("Return"));
        WaitToSee(
            [&](const Grab& s) {
                const Box b = RowBand(row);
                return s.Count(Box{s.Width() / 2, b.top, s.Width() * 85 / 100, b.bottom},
                               [](Rgb c) { return c.r + c.g + c.b > 600; }) > 60;
            },
            15000, &found);
        ASSERT_TRUE(found) << f.symbol << " " << f.expiry << ": row " << row << " shows no prices";
    }
    // The item lines of the menu dropped below title, top to bottom: bands of
    // text on rows whose left margin is the menu's face or its highlight.
    static std::vector<Box> MenuItems(const Grab& g, const Box& title) {
        const auto face = [](Rgb c) { return live::Near(c, live::kButtonFace, 2); };
        const auto highlight = [](Rgb c) { return c.b > 80 && c.r < 60 && c.g < 80; };
        const auto ink = [&](Rgb c) { return !face(c) && !highlight(c); };
        std::vector<Box> lines;
        for (int y = title.bottom + 2; y < std::min(g.Height(), title.bottom + 500); ++y) {
            const Box margin{title.left + 2, y, title.left + 6, y}, text{title.left + 10, y, title.left + 80, y};
            const bool menuRow = g.Count(margin, face) == margin.Width() || g.Count(margin, highlight) == margin.Width();
            if (!menuRow || g.Count(text, ink) == 0) continue;
            // Rows of one line of text lie within a few pixels of each other.
            if (lines.empty() || y > lines.back().bottom + 3) lines.push_back(text);
            lines.back().bottom = y;
        }
        return lines;
    }
    // The multi-leg window in the colours of its order type: navy for a buy
    // spread, cyan for a two-leg order.
    static constexpr Rgb kSpreadColour{6, 6, 152}, kTwoLegColour{22, 225, 225};
    static bool SpreadWindowShown(const Grab& s) {
        return s.Count(s.Whole(), [](Rgb c) { return live::Near(c, kSpreadColour, 8); }) > 20000;
    }
    static bool TwoLegWindowShown(const Grab& s) {
        return s.Count(s.Whole(), [](Rgb c) { return live::Near(c, kTwoLegColour, 8); }) > 20000;
    }
    // The multi-leg window shown in its colour and done with its request
    // (after from, when given): its rows stay as they are over a few grabs.
    bool WindowSettled(Rgb colour, const Grab* from = nullptr) {
        Grab last;
        int still = 0;
        bool changed = from == nullptr;
        return WaitFor(
            [&] {
                const Grab g = Screen();
                const Box band = WindowBand(g, colour);
                const bool shown = band.Height() > 40;
                changed = changed || (shown && g.Differing(*from, band) > 300);
                still = shown && changed && !last.Empty() && g.Differing(last, band) == 0 ? still + 1 : 0;
                last = g;
                return still >= 3;
            },
            10000);
    }
    bool SpreadWindowSettled() { return WindowSettled(kSpreadColour); }
    // The order type made "2L": two steps down its list from "BSP".
    void ChooseTwoLeg(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        ASSERT_TRUE(Key("Down"));
        ASSERT_TRUE(Key("Down"));
        const bool found = WindowSettled(kTwoLegColour);
        Save(name + "_window");
        ASSERT_TRUE(found) << "the order type did not become 2L";
    }
    // The field boxes of the window's leg rows, left to right: a leg row is a
    // line of at least eight black box borders; its top and bottom borders
    // take turns.
    static std::vector<std::vector<Box>> LegFields(const Grab& g, Rgb colour) {
        const Box band = WindowBand(g, colour);
        std::vector<std::vector<Box>> rows;
        bool top = true;
        for (int y = band.top; band.top >= 0 && y <= band.bottom; ++y) {
            std::vector<Box> boxes;
            for (int x = 0, run = 0; x <= g.Width(); ++x) {
                const Rgb c = x < g.Width() ? g.At(x, y) : colour;
                if (c.r + c.g + c.b < 40) {
                    ++run;
                    continue;
                }
                if (run >= 15) boxes.push_back(Box{x - run, y, x - 1, y + 12});
                run = 0;
            }
            if (boxes.size() < 8) continue;
            if (top) rows.push_back(boxes);
            top = !top;
        }
        return rows;
    }
    // A field clicked (which selects its text) and text typed over it.
    void TypeInto(const Box& field, const std::string& text) {
        ASSERT_TRUE(Click(field.CentreX(), field.top + 6));
        ASSERT_TRUE(Type(text));
    }
    // Both legs' quantities (the next-to-last box of a leg row) and prices
    // (the last) typed; keypad Enter validates, the right Ctrl confirms.
    void TypeAndSendLegs(const std::string& name, const std::string& price1, const std::string& price2) {
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        const std::vector<std::vector<Box>> legs = LegFields(Screen(), kTwoLegColour);
        ASSERT_GE(legs.size(), 2u) << "no leg rows in the two-leg window";
        ASSERT_GE(legs[1].size(), 8u);
        ASSERT_NO_FATAL_FAILURE(TypeInto(legs[0][legs[0].size() - 2], "1"));
        ASSERT_NO_FATAL_FAILURE(TypeInto(legs[0].back(), price1));
        ASSERT_NO_FATAL_FAILURE(TypeInto(legs[1][legs[1].size() - 2], "1"));
        ASSERT_NO_FATAL_FAILURE(TypeInto(legs[1].back(), price2));
        Save(name + "_typed");
        ASSERT_TRUE(Key("KP_Enter"));
        ASSERT_TRUE(Key("Control_R"));
    }
    // The rows the multi-leg window covers in its colour.
    static Box WindowBand(const Grab& s, Rgb colour) {
        Box band{0, -1, s.Width() - 1, -1};
        for (int y = 0; y < s.Height(); ++y)
            if (s.Count(Box{0, y, s.Width() - 1, y}, [&](Rgb c) { return live::Near(c, colour, 8); }) > s.Width() / 2) {
                if (band.top < 0) band.top = y;
                band.bottom = y;
            }
        return band;
    }
    // The host's orders of the demo dealer confirmed as two-leg (2125) or
    // spread (2124) orders.
    std::vector<std::map<std::string, std::string>> OrdersConfirmedBy(const std::string& code) {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& o : MyOrders())
            if (o.at("last") == code) out.push_back(o);
        return out;
    }
    std::vector<std::map<std::string, std::string>> TwoLegOrders() { return OrdersConfirmedBy("2125"); }
    std::vector<std::map<std::string, std::string>> SpreadOrders() { return OrdersConfirmedBy("2124"); }
    std::optional<Box> row0_;
};

// The spread order window opens from Transaction > Spread Order on a future
// (a second future's row fills its leg 2) and from a spread row that the
// Spread Combination List set into the market watch (added below the
// dealer's futures, not over the first of them); a two-leg order from the
// menu and a buy spread from the spread row go to the host, which books them.
TEST_F(LiveSpread, ATwoLegOrderFromTheMenuAndFromASpreadRow) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    ASSERT_NO_FATAL_FAILURE(FindRows());
    const Future near = futures_[0];
    Future next;
    for (const Future& f : futures_)
        if (f.symbol == near.symbol && f.expiry != near.expiry && next.token.empty()) next = f;
    ASSERT_FALSE(next.token.empty());
    ASSERT_NO_FATAL_FAILURE(AddFuture(0, near));
    ASSERT_NO_FATAL_FAILURE(AddFuture(1, next));

    // Transaction > Spread Order with the near future's row selected.
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(RowBand(0).left + 60, RowBand(0).CentreY()));
    std::vector<Box> titles;
    ASSERT_TRUE(WaitFor([&] { return (titles = live::FindMenuTitles(Screen())).size() >= 5; }, 10000))
        << "the menu bar shows no titles";
    ASSERT_TRUE(Click(titles[2].CentreX(), titles[2].CentreY()));
    std::vector<Box> items;
    ASSERT_TRUE(WaitFor([&] { return (items = MenuItems(Screen(), titles[2])).size() >= 6; }, 10000))
        << "the Transaction menu did not drop";
    Save("transaction_menu");
    ASSERT_TRUE(Click(items[5].CentreX(), items[5].CentreY()));  // its sixth item, "Spread Order"
    bool found = SpreadWindowSettled();
    Save("spread_window_from_the_menu");
    ASSERT_TRUE(found) << "Transaction > Spread Order showed no spread order window";
    // A two-leg order; the next future's row and Ctrl+F3: its contract
    // becomes leg 2.
    ASSERT_NO_FATAL_FAILURE(ChooseTwoLeg("two_leg_from_the_menu"));
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(RowBand(1).left + 60, RowBand(1).CentreY()));
    const Grab oneLeg = Screen();
    ASSERT_TRUE(Key("ctrl+F3"));
    ASSERT_TRUE(WindowSettled(kTwoLegColour, &oneLeg)) << "Ctrl+F3 filled no leg 2";
    ASSERT_NO_FATAL_FAILURE(TypeAndSendLegs("two_leg_from_the_menu", "83.2000", "83.4000"));
    std::vector<std::map<std::string, std::string>> orders;
    ASSERT_TRUE(WaitFor([&] { return (orders = TwoLegOrders()).size() == 1; }, 15000))
        << "the host booked no two-leg order of 1001";
    EXPECT_EQ(orders[0]["token"], near.token);
    EXPECT_EQ(orders[0]["state"], "open");
    Save("two_leg_from_the_menu_booked");
    ASSERT_TRUE(Key("Escape"));

    // The Spread Combination List (Ctrl+F12) with the near future's row
    // selected: the near and next USDINR futures' combination, Set To MW.
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(RowBand(0).left + 60, RowBand(0).CentreY()));
    ASSERT_TRUE(Key("ctrl+F12"));
    ASSERT_TRUE(FocusDialog("^Security List$", 10000)) << "Ctrl+F12 showed no Spread Combination List";
    const Box sheet = WindowBox(VisibleWindow("^Security List$"));
    // The page's buttons where its template puts them: Search right of the
    // fields, Set To MW first of the row above the list.
    ASSERT_TRUE(Click(sheet.left + 526, sheet.top + 93));
    // The list's rows: the runs of white between its grid lines, in a column
    // left of the second one's text.
    std::vector<Box> listRows;
    const auto rowsListed = [&](const Grab& g) {
        listRows.clear();
        for (int y = sheet.top + 150, run = 0; y <= sheet.bottom; ++y) {
            run = g.At(sheet.left + 130, y) == live::kWhite ? run + 1 : 0;
            if (run == 10) listRows.push_back(Box{sheet.left + 30, y - 9, sheet.left + 130, y});
            if (run > 10) listRows.back().bottom = y;
        }
        return listRows.size() >= 8 && g.Count(listRows[7], live::IsDark) > 20;
    };
    WaitToSee(rowsListed, 10000, &found);
    Save("combination_list");
    ASSERT_TRUE(found) << "Search listed no spread combinations";
    // Sorted by symbol: the near and next USDINR futures are the seventh row.
    // A selected row enables Set To MW: its caption turns from grey to black.
    // A click that came too soon after the last one (a double click) is
    // clicked again.
    const Box setToMW{sheet.left + 30, sheet.top + 146, sheet.left + 90, sheet.top + 160};
    const auto enabled = [&] { return Screen().Count(setToMW, [](Rgb c) { return c.r + c.g + c.b < 200; }) > 20; };
    for (int attempt = 0; attempt < 4 && !enabled(); ++attempt) {
        ASSERT_TRUE(Click(listRows[6].CentreX(), listRows[6].CentreY()));
        WaitFor(enabled, 2000);
    }
    ASSERT_TRUE(enabled()) << "selecting a combination did not enable Set To MW";
    ASSERT_TRUE(Click(sheet.left + 61, sheet.top + 153));
    ASSERT_TRUE(FocusDialog("^Security List$", 10000));
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindowNamed("^Security List$"); }, 10000));
    WaitToSee([&](const Grab& s) { return ShowsText(s, MatchTypeCell(2)) || ShowsText(s, MatchTypeCell(0)); }, 10000,
              &found);
    const Grab added = Save("spread_row_set");
    ASSERT_TRUE(found) << "Set To MW added no spread row";
    EXPECT_FALSE(ShowsText(added, MatchTypeCell(0))) << "Set To MW wrote over the near future's row";
    EXPECT_TRUE(ShowsText(added, MatchTypeCell(2))) << "Set To MW added no row below the two futures";

    // Ctrl+F3 on the spread row: a spread order of both legs of the row (a
    // spread row offers the two spread types only); Escape puts it away.
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(RowBand(2).left + 60, RowBand(2).CentreY()));
    ASSERT_TRUE(Key("ctrl+F3"));
    found = SpreadWindowSettled();
    Save("spread_window_from_the_spread_row");
    ASSERT_TRUE(found) << "Ctrl+F3 on the spread row showed no spread order window";
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !SpreadWindowShown(Screen()); }, 10000)) << "Escape left the spread order window";

    // F1 on the spread row: a buy spread, the focus on its quantity; the
    // price difference after it.
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    ASSERT_TRUE(Click(RowBand(2).left + 60, RowBand(2).CentreY()));
    ASSERT_TRUE(Key("F1"));
    found = SpreadWindowSettled();
    ASSERT_TRUE(found) << "F1 on the spread row showed no spread order window";
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    const std::vector<std::vector<Box>> legs = LegFields(Screen(), kSpreadColour);
    ASSERT_GE(legs.size(), 1u) << "no leg rows in the spread window";
    ASSERT_NO_FATAL_FAILURE(TypeInto(legs[0][legs[0].size() - 2], "1"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(legs[0].back(), "0.0250"));
    Save("buy_spread_typed");
    ASSERT_TRUE(Key("KP_Enter"));
    ASSERT_TRUE(Key("Control_R"));
    ASSERT_TRUE(WaitFor([&] { return !SpreadOrders().empty(); }, 15000)) << "the host booked no spread order of 1001";
    Save("buy_spread_booked");
    const std::string request = sim_->Command("last-request 2100");
    EXPECT_NE(request.find(" token=" + near.token + " "), std::string::npos) << request;
    EXPECT_NE(request.find(" leg2_token=" + next.token + " "), std::string::npos) << request;
}
