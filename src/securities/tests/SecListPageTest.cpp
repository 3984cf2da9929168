// The security list page: the contract search, sorting, the hand-overs into
// a real market watch and the sheet that holds the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/CAppCommands.h"
#include "app/COTInitiator.h"
#include "common/OtInitInfo.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/framework/OleDragDrop.h"
#include "platform/display/Keys.h"
#include "platform/controls/DragImage.h"
#include "platform/gfx/Images.h"
#include "securities/CSpreadCombinationList.h"
#include "securities/RowsDragImage.h"
#include "securities/tests/SecListFixture.h"

namespace seclisttest {
namespace {

using Search = SecListFixture;

// Searches the contract list, sorts it and hands selections to a real market watch by button, key
// and drag, then checks how the sheet opens, switches pages and closes. The search cases hold
// their expected tokens in ascending order and the results are sorted before comparing, so they
// say nothing about list order. Hand-over tests open the watch first and select its fourth row,
// behind the three filled ones, and pump messages before reading it. The drag test queues its
// mouse input ahead, because the drag keeps control until the button is released.
struct SearchCase {
    const char* eligibility;
    const char* instrument;
    const char* name;
    std::vector<int32_t> tokens;
};

TEST_F(Search, FiltersByEligibilityInstrumentAndNameAndNeverListsLowTokens) {
    // The contracts 1001 to 1003 appear under ALL but under neither eligibility choice. So OPTCUR
    // gives 1003, 1005 and 1006, and narrowing it to NOT ELIGIBLE leaves 1006.
    const SearchCase cases[] = {
        {"ALL", "ALL", "", {1001, 1002, 1003, 1004, 1005, 1006}},
        {"ELIGIBLE", "ALL", "", {1005}},
        {"NOT ELIGIBLE", "ALL", "", {1004, 1006}},
        {"ALL", "ALL", "EURO", {1005, 1006}},
        {"ALL", "OPTCUR", "", {1003, 1005, 1006}},
        {"NOT ELIGIBLE", "OPTCUR", "", {1006}},
        {"ALL", "FUTCUR", "POUND", {1004}},
    };
    CSecurityList& page = Page();
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.eligibility) + " " + c.instrument + " " + c.name);
        // Both choices and the name are set for each case, since the page keeps its filters from
        // one search to the next.
        Pick(page, CSecurityList::kInstrumentCombo, c.instrument);
        Pick(page, CSecurityList::kEligibility, c.eligibility);
        SetText(page, CSecurityList::kSecurityName, c.name);
        Click(page, CSecurityList::kSearch);
        std::vector<int32_t> got = Tokens(page.ContractRows());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.tokens);
        for (const auto& row : page.ContractRows()) EXPECT_EQ(row.texts[0], "N");
        char text[32];
        std::snprintf(text, sizeof text, "%zu records found.", c.tokens.size());
        EXPECT_EQ(page.GetStatus(), text);
    }
    // The eligibility choice is still ALL from the last case, so just the name and the instrument
    // need setting.
    SetText(page, CSecurityList::kSecurityName, "NOSUCH");
    Pick(page, CSecurityList::kInstrumentCombo, "ALL");
    Click(page, CSecurityList::kSearch);
    EXPECT_TRUE(page.ContractRows().empty());
    EXPECT_EQ(page.GetStatus(), "No records found.");
}

TEST_F(Search, RowsShowTheContractsTextsAndEligibility) {
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "EURO CALL");
    Click(page, CSecurityList::kSearch);
    ASSERT_EQ(page.ContractRows().size(), 1u);
    const auto& t = page.ContractRows()[0].texts;
    EXPECT_EQ(t[1], "OPTCUR");
    EXPECT_EQ(t[2], "EURINR");
    EXPECT_EQ(t[3], "");  // "XX" shows blank
    EXPECT_EQ(t[4], "29JAN2037");
    // Only the start is compared, so the number of decimals is left open: 900000000 is a strike of
    // 90.
    EXPECT_EQ(t[5].find("90."), 0u) << t[5];
    EXPECT_EQ(t[6], "CE");
    EXPECT_EQ(t[7], "EURO CALL");
    EXPECT_EQ(t[8], "ELIGIBLE");
}

TEST_F(Search, SortsByStrikeNumericallyWithFuturesFirstAndKeepsOrderOnEligibility) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    const auto before = Tokens(page.ContractRows());
    // Column 8 is the eligibility, and asking to sort by it must leave the rows where they were.
    page.SortList(CSecurityList::kContractList, 8);
    EXPECT_EQ(Tokens(page.ContractRows()), before);
    page.SortList(CSecurityList::kContractList, 5);
    const auto sorted = Tokens(page.ContractRows());
    ASSERT_EQ(sorted.size(), 6u);
    // Futures (no strike) first, then 83.5, 85, 90.
    EXPECT_EQ(std::vector<int32_t>(sorted.begin() + 3, sorted.end()), (std::vector<int32_t>{1003, 1006, 1005}));
    page.SortList(CSecurityList::kContractList, 7);  // by name, without regard to case
    EXPECT_EQ(page.ContractRows().front().texts[7], "");  // the unnamed fixture contracts
    EXPECT_EQ(page.ContractRows().back().texts[7], "POUND FUTURE");
}

using HandOver = SecListFixture;

TEST_F(HandOver, SetToMwAndF4AddTheSelectedRowsToTheVisibleMarketWatch) {
    Open();
    // New rows go in at the selected row. Selecting the first empty one keeps 1001, 1002 and 1003
    // in front of them.
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "EURO");
    Click(page, CSecurityList::kSearch);
    Click(page, CSecurityList::kSetToMW);
    // Without a selection the click reports this and hands nothing over, as the token list further
    // down confirms.
    EXPECT_EQ(page.GetStatus(), "No Securities Selected");
    Select(page, CSecurityList::kContractList, {0});
    Click(page, CSecurityList::kSetToMW);
    testsupport::PumpPending();
    const int32_t first = page.ContractRows()[0].item.token;
    EXPECT_EQ(WatchTokens(), (std::vector<int32_t>{1001, 1002, 1003, first}));
    // F4 hands over the selection as the button does.
    Select(page, CSecurityList::kContractList, {1});
    // The key message goes straight to PreTranslateMessage with the contract list as its window,
    // as if the list had the focus. True means the page consumed it.
    MSG key{Ctl(page, CSecurityList::kContractList), WM_KEYDOWN, VK_F4, 0, 0, {}};
    EXPECT_TRUE(page.PreTranslateMessage(&key));
    testsupport::PumpPending();
    // The three first contracts, the one added by the button and the one added by F4 make five.
    EXPECT_EQ(WatchTokens().size(), 5u);
    EXPECT_EQ(WatchTokens().back(), page.ContractRows()[1].item.token);
}

TEST_F(HandOver, ADragDropsTheSelectionOnTheWatchOrMovesItIntoThePortfolio) {
    Open();
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "POUND");
    Click(page, CSecurityList::kSearch);
    Select(page, CSecurityList::kContractList, {0});
    // The drag carries the kind number the watch's target takes.
    const std::string text = CSecurityList::DragKindText();
    EXPECT_EQ(text, "39");
    std::map<CLIPFORMAT, HGLOBAL> items;
    // One byte more than the text, because CF_TEXT data ends with a null character.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(h), text.c_str(), text.size() + 1);
    ::GlobalUnlock(h);
    items[CF_TEXT] = h;
    COleDataObject data;
    data.Attach(&items);
    // The data holds the kind number and no token, so the watch has to get the selected contract
    // from the list page itself. That 1004 arrives shows it does.
    EXPECT_TRUE(View().GetDropTarget()->OnDrop(&Grid(), &data, DROPEFFECT_COPY, CPoint(20, 20)));
    testsupport::PumpPending();
    EXPECT_EQ(WatchTokens().back(), 1004);
    ::GlobalFree(h);
    // Ended over the portfolio list with Move enabled, the drag moves the selection.
    RECT list{};
    ::GetWindowRect(Ctl(page, CSecurityList::kPortfolioList), &list);
    ::EnableWindow(Ctl(page, CSecurityList::kMove), FALSE);
    // Inside the list but with Move disabled, so nothing may move. The next try has Move enabled
    // but ends 50 pixels left of the list, and the last meets both conditions.
    page.OnDragEnded(POINT{list.left + 5, list.top + 5});
    EXPECT_TRUE(page.PortfolioRows().empty());
    ::EnableWindow(Ctl(page, CSecurityList::kMove), TRUE);
    page.OnDragEnded(POINT{list.left - 50, list.top + 5});
    EXPECT_TRUE(page.PortfolioRows().empty());
    page.OnDragEnded(POINT{list.left + 5, list.top + 5});
    EXPECT_EQ(Tokens(page.PortfolioRows()), (std::vector<int32_t>{1004}));
}

// Looks at the drag in progress when its message comes through the drag's loop.
class SecListDragWatcher : public CWnd {
public:
    // Messages from WM_APP upward are left to applications, so this one does not clash with system
    // messages.
    static constexpr UINT kLook = WM_APP + 7;
    // A copy, because the drag has ended and its state is cleared by the time the test reads it.
    platform::controls::DragState seen{};
    bool saved = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kLook) {
            seen = platform::controls::CurrentDrag();
            // The picture has to be taken in here, as the drag image is gone from the screen once
            // the drag ends.
            saved = platform::display::SaveScreenPng(testsupport::OutputPath("seclist_drag.png"));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(HandOver, ADraggedSelectionShowsItsRowsImageAndDropsOnTheWatch) {
    Open();
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    ASSERT_EQ(page.ContractRows().size(), 6u);
    Select(page, CSecurityList::kContractList, {1, 3, 4});
    // The selection skips row 2, so the second line must come from list row 3, which the next
    // check compares.
    const std::vector<std::string> lines = page.DragLines();
    ASSERT_EQ(lines.size(), 3u);
    const auto& t = page.ContractRows()[3].texts;
    // Each of the first seven columns is followed by a space, the last one too. The name and the
    // eligibility are left out.
    EXPECT_EQ(lines[1], t[0] + " " + t[1] + " " + t[2] + " " + t[3] + " " + t[4] + " " + t[5] + " " + t[6] + " ");
    // The tokens are noted before the drag for comparison with the watch afterwards.
    const std::vector<int32_t> dragged = {page.ContractRows()[1].item.token, page.ContractRows()[3].item.token,
                                          page.ContractRows()[4].item.token};
    // A point of the watch's grid that no other window covers.
    HWND grid = Grid().GetSafeHwnd();
    RECT g{};
    ::GetWindowRect(grid, &g);
    POINT over{-1, -1};
    // The grid is scanned upwards from its bottom edge in steps of ten pixels. The first point
    // that belongs to the grid ends both loops, since over.x is then no longer negative.
    for (LONG y = g.bottom - 10; y > g.top && over.x < 0; y -= 10)
        for (LONG x = g.left + 10; x < g.right && over.x < 0; x += 10)
            if (::WindowFromPoint(POINT{x, y}) == grid) over = POINT{x, y};
    // Still -1 when other windows cover each point tried; the test cannot go on without a drop
    // point.
    ASSERT_GE(over.x, 0);
    ::SetCursorPos(over.x, over.y);
    // Mouse messages carry client coordinates while the cursor is set in screen coordinates, so
    // both forms of the point are kept.
    POINT client = over;
    ::ScreenToClient(grid, &client);
    SecListDragWatcher watcher;
    // Older messages are cleared out first, so that the drag's loop meets the move, the look and
    // the release in that order.
    testsupport::PumpPending();
    ASSERT_TRUE(watcher.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    const LPARAM at = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    ::PostMessage(grid, WM_MOUSEMOVE, MK_LBUTTON, at);
    ::PostMessage(watcher.GetSafeHwnd(), SecListDragWatcher::kLook, 0, 0);
    ::PostMessage(grid, WM_LBUTTONUP, 0, at);
    // Does not return until the drag is over, which is why its input was posted beforehand.
    // Without the queued button release the loop would have nothing to end it.
    page.OnBeginDrag();
    // During the drag its image stood at the pointer, held at the middle of its left edge.
    EXPECT_TRUE(watcher.seen.active);
    EXPECT_TRUE(watcher.seen.shown);
    ASSERT_NE(watcher.seen.list, nullptr);
    EXPECT_EQ(watcher.seen.hotspot.x, 0);
    EXPECT_GT(watcher.seen.hotspot.y, 0);
    // The position is in screen coordinates, so it is compared with the unconverted point.
    EXPECT_EQ(watcher.seen.pos.x, over.x);
    EXPECT_FALSE(platform::controls::CurrentDrag().active);  // ended and freed
    ASSERT_TRUE(watcher.saved);
    auto shot = platform::gfx::LoadImageFile(testsupport::OutputPath("seclist_drag.png"));
    ASSERT_TRUE(shot);
    // The image is held at half its height, so its top lies one hotspot height above the pointer
    // and its full height is twice that.
    const LONG top = over.y - watcher.seen.hotspot.y;
    // One pixel in from the corner, where the background must be white and no text reaches.
    EXPECT_EQ(shot->Pixel(over.x + 1, top + 1), RGB(255, 255, 255));
    int green = 0;
    for (LONG y = top; y < top + 2 * watcher.seen.hotspot.y; ++y)
        for (LONG x = over.x; x < over.x + 150; ++x)
            if (const COLORREF c = shot->Pixel(x, y); GetGValue(c) > GetRValue(c) + 40 && GetGValue(c) > GetBValue(c) + 40)
                ++green;  // the text's pixels, smoothed at its edges
    EXPECT_GT(green, 20);
    watcher.DestroyWindow();
    testsupport::PumpPending();
    const std::vector<int32_t> watch = WatchTokens();
    // Guards the step back of three from the end, which would leave the vector if it were shorter.
    ASSERT_GE(watch.size(), 3u);
    // The new rows stand last and keep the order they had in the list.
    EXPECT_EQ(std::vector<int32_t>(watch.end() - 3, watch.end()), dragged);
}

TEST(SecListDragLines, AtMostSixRowsOfTheirFirstSevenColumns) {
    std::vector<std::vector<std::string>> rows;
    // Eight rows of nine columns, more than the image takes in either direction.
    for (int r = 0; r < 8; ++r) rows.push_back({"N", "FUTCUR", "S" + std::to_string(r), "", "29JAN2037", "", "", "NAME", "ELIGIBLE"});
    const auto lines = securities::DragImageLines(rows);
    ASSERT_EQ(lines.size(), 6u);
    // Empty columns still add their space: one for the series after S0, and two for the strike and
    // option type after the date. That makes two spaces before the date and three after it.
    EXPECT_EQ(lines[0], "N FUTCUR S0  29JAN2037   ");
    EXPECT_EQ(lines[5], "N FUTCUR S5  29JAN2037   ");
    EXPECT_TRUE(securities::DragImageLines({}).empty());
    // With no rows no image list is made, so a caller must be ready for a null list.
    EXPECT_EQ(securities::MakeRowsDragImage({}).list, nullptr);
}

TEST_F(HandOver, SetToMwWithoutAVisibleMarketWatchDoesNothing) {
    // The watch is not opened in this test, so there is no visible one to take the row.
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    Select(page, CSecurityList::kContractList, {0});
    Click(page, CSecurityList::kSetToMW);
    testsupport::PumpPending();
    // The search had left a count in the status, so the empty text shows that the attempt cleared
    // it and gave no message.
    EXPECT_EQ(page.GetStatus(), "");
}

TEST_F(HandOver, MarketWatchContractsArriveAtTheTopWithoutEligibility) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    const size_t searched = page.ContractRows().size();
    // The elements start out zeroed, which ends the texts copied below without terminators.
    std::vector<MWPORTFDATA> handed(2);
    for (size_t i = 0; i < 2; ++i) {
        handed[i].token = i == 0 ? 1002 : 1003;
        std::memcpy(handed[i].market_letter, "N", 1);
        std::memcpy(handed[i].instrument, i == 0 ? "FUTCUR" : "OPTCUR", 6);
        std::memcpy(handed[i].symbol, i == 0 ? "EURINR" : "USDINR", 6);
        std::memcpy(handed[i].series, "XX", 2);
        handed[i].expiry = Expiry();
        // 835000000 is a strike of 83.5, and -1 means none.
        handed[i].strike = i == 0 ? -1 : 835000000;
        std::memcpy(handed[i].option_type, i == 0 ? "XX" : "CE", 2);
        std::memcpy(handed[i].security_name, "HANDED", 6);
    }
    // The message carries the address of the local vector, so it must be sent and not posted: the
    // page reads it before SendMessage returns.
    EXPECT_EQ(page.SendMessage(WM_SECLIST_ADD_CONTRACTS, 0, reinterpret_cast<LPARAM>(&handed)), 1);
    // Both contracts are already among the search results, yet the list grows by two, so
    // duplicates are kept.
    ASSERT_EQ(page.ContractRows().size(), searched + 2);
    // The first two rows hold the handed contracts in the order given, ahead of the search
    // results.
    EXPECT_EQ(page.ContractRows()[0].item.token, 1002);
    EXPECT_EQ(page.ContractRows()[1].item.token, 1003);
    EXPECT_EQ(page.ContractRows()[1].texts[0], "N");
    EXPECT_EQ(page.ContractRows()[1].texts[7], "HANDED");
    EXPECT_EQ(page.ContractRows()[1].texts[8], "");
}

TEST_F(HandOver, F1OpensABuyOrderEntryWithoutASelection) {
    struct Initiator : COTInitiator {
        int OpenOTWindow(OT_INIT_INFO* info) override {
            // Stored as a copy, so the request can be examined after the call that made it has
            // returned.
            requests.push_back(*info);
            return 1;
        }
        std::vector<OT_INIT_INFO> requests;
    } initiator;
    COTInitiator* saved = COTInitiator::GetInstance();
    COTInitiator::SetInstance(&initiator);
    CSecurityList& page = Page();
    // No search has been run, so the page has no rows to select from. F1 must ask for side 1 and
    // F2 for side 2.
    for (WPARAM key : {WPARAM{VK_F1}, WPARAM{VK_F2}}) {
        MSG msg{page.GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        page.PreTranslateMessage(&msg);
    }
    // Put back before the assertions: a failing ASSERT returns from the test and would leave the
    // application pointing at the destroyed local object.
    COTInitiator::SetInstance(saved);
    ASSERT_EQ(initiator.requests.size(), 2u);
    EXPECT_EQ(initiator.requests[0].side, 1);
    EXPECT_EQ(initiator.requests[1].side, 2);
    EXPECT_EQ(initiator.requests[0].requestKind, 5);
    EXPECT_EQ(initiator.requests[0].source, 7);
}

using Sheet = SecListFixture;

TEST_F(Sheet, CommandsSwitchThePageOfTheOneSheetAndCloseGivesAFreshOne) {
    CSecListSheet& sheet = OpenSheet(ID_SECURITY_LIST);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The one page is known in three places: its class, the session's window list and the market
    // watch's source. Closing the sheet must clear each of them.
    EXPECT_EQ(CSecurityList::GetOpen(), sheet.GetSecurityListPage());
    EXPECT_EQ(session.g_WindowList.GetWindow(kKindSecurityList, 0), sheet.GetSecurityListPage());
    EXPECT_EQ(CMarketWatch::GetSecurityListSource(), sheet.GetSecurityListPage());
    // A second command finds the open sheet and changes its active page, so the address stays the
    // same.
    CSecListSheet::RunCommand(&mainFrame, ID_ASSET_LIST);
    EXPECT_EQ(CSecListSheet::GetOpen(), &sheet);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    for (int close : {0, 1, 2}) {
        SCOPED_TRACE(close);
        // Fetched anew on each round. The first close ends the life of the sheet that the
        // reference above names, and later rounds work on the one opened at the end of the round
        // before.
        CSecListSheet* open = CSecListSheet::GetOpen();
        ASSERT_NE(open, nullptr);
        if (close == 0) open->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        if (close == 1) open->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (close == 2) open->SendMessage(WM_CLOSE, 0, 0);
        testsupport::PumpPending();
        EXPECT_EQ(CSecListSheet::GetOpen(), nullptr);
        EXPECT_EQ(CSecurityList::GetOpen(), nullptr);
        EXPECT_EQ(CMarketWatch::GetSecurityListSource(), nullptr);
        EXPECT_EQ(session.g_WindowList.GetWindow(kKindSecurityList, 0), nullptr);
        // Opening with another command shows that the new sheet starts on the page asked for and
        // not on the one last used.
        CSecListSheet& fresh = OpenSheet(ID_SPREAD_COMBINATION_LIST);
        EXPECT_EQ(fresh.GetActiveIndex(), 1);
    }
}

TEST_F(Sheet, ShownPagesStandInTheirSlotsWithTheControlFontUntilTheSheetCloses) {
    CSecListSheet& sheet = OpenSheet(ID_SECURITY_LIST);
    // In MFC a property page gets its window when it is first shown, so each page is visited
    // before its slot and fonts are checked.
    CSecListSheet::RunCommand(&mainFrame, ID_SPREAD_COMBINATION_LIST);
    CSecListSheet::RunCommand(&mainFrame, ID_ASSET_LIST);
    testsupport::PumpPending();
    EXPECT_EQ(session.GetObjectEntry(toolslot::kSecurityListPage).object, sheet.GetSecurityListPage());
    EXPECT_EQ(session.GetObjectEntry(toolslot::kSpreadCombinationPage).window, sheet.GetSpreadPage());
    EXPECT_EQ(session.GetObjectEntry(toolslot::kAssetListPage).window, sheet.GetAssetListPage());
    const HFONT font = session.GetFont(6);
    ASSERT_NE(font, nullptr);
    // Asks the control itself for its font, so the check covers what was really applied to it.
    auto fontOf = [&](CWnd& page, UINT id) {
        return reinterpret_cast<HFONT>(::SendMessage(Ctl(page, id), WM_GETFONT, 0, 0));
    };
    EXPECT_EQ(fontOf(*sheet.GetSecurityListPage(), CSecurityList::kContractList), font);
    EXPECT_EQ(fontOf(*sheet.GetSecurityListPage(), CSecurityList::kEligibility), font);
    EXPECT_EQ(fontOf(*sheet.GetSpreadPage(), CSpreadCombinationList::kExpiry2), font);
    EXPECT_EQ(fontOf(*sheet.GetAssetListPage(), CAssetList::kNameEdit), font);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    testsupport::PumpPending();
    ASSERT_EQ(CSecListSheet::GetOpen(), nullptr);
    // The session outlives the sheet, so both pointers in each slot must be null or later users of
    // the slot would reach a destroyed page.
    for (int slot : {toolslot::kSecurityListPage, toolslot::kSpreadCombinationPage, toolslot::kAssetListPage}) {
        EXPECT_EQ(session.GetObjectEntry(slot).object, nullptr) << slot;
        EXPECT_EQ(session.GetObjectEntry(slot).window, nullptr) << slot;
    }
}

TEST_F(Sheet, SearchPicture) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    Select(page, CSecurityList::kContractList, {1, 2});
    CSecListSheet* sheet = CSecListSheet::GetOpen();
    testsupport::PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet->GetSafeHwnd(), testsupport::OutputPath("seclist_search.png")));
}

}  // namespace
}  // namespace seclisttest
