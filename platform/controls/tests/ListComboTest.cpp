#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "platform/controls/KeyCodes.h"
#include "platform/window/Clock.h"
#include "test-support/WindowText.h"

using namespace ctltest;
namespace vk = platform::controls::vk;

namespace {

using testsupport::WindowText;

void Add(HWND h, UINT msg, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessage(h, msg, 0, reinterpret_cast<LPARAM>(s));
}

struct ListTest : ::testing::Test {
    ServicesScope scope;
    Parent parent{400, 400};
};

TEST_F(ListTest, SortedInsertDataAndFind) {
    HWND lb = parent.Make(WC_LISTBOX, "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL, 0, 0, 100, 80, 50);
    Add(lb, LB_ADDSTRING, {"pear", "Apple", "fig", "apricot"});
    char buf[32];
    const char* order[] = {"Apple", "apricot", "fig", "pear"};
    for (int i = 0; i < 4; ++i) {
        SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        EXPECT_STREQ(buf, order[i]);
    }
    SendMessage(lb, LB_SETITEMDATA, 2, 77);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 2, 0), 77);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("AP")), 0);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("ap")), 1);   // after the start
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 1, reinterpret_cast<LPARAM>("ap")), 0);   // wraps round
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FIG")), 2);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListTest, UserSelectionNotifiesProgramSelectionDoesNot) {
    HWND lb = parent.Make(WC_LISTBOX, "", LBS_NOTIFY, 0, 0, 100, 200, 51);
    Add(lb, LB_ADDSTRING, {"a", "b", "c", "d"});
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    EXPECT_TRUE(parent.CommandCodes(51).empty());
    const int h = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    Key(lb, vk::kDown);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    Click(lb, 5, h / 2);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 0);
    Click(lb, 5, h / 2);  // the same item again: no change
    DoubleClick(lb, 5, 3 * h + 2);
    Key(lb, vk::kHome);
    Type(lb, "c");
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    const std::vector<UINT> want = {LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK,
                                    LBN_SELCHANGE, LBN_SELCHANGE};
    std::vector<UINT> got = parent.CommandCodes(51);
    // The focus arrives with the first click.
    EXPECT_EQ(got.size(), want.size()) << Describe(parent.notes);
    EXPECT_EQ(std::count(got.begin(), got.end(), LBN_DBLCLK), 1);
}

TEST_F(ListTest, MultipleSelection) {
    HWND lb = parent.Make(WC_LISTBOX, "", LBS_NOTIFY | LBS_MULTIPLESEL, 0, 0, 100, 200, 52);
    Add(lb, LB_ADDSTRING, {"a", "b", "c"});
    const int h = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    Click(lb, 5, 2);
    Click(lb, 5, 2 * h + 2);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 2);
    int sel[4] = {};
    EXPECT_EQ(SendMessage(lb, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(sel)), 2);
    EXPECT_EQ(sel[0], 0);
    EXPECT_EQ(sel[1], 2);
    Click(lb, 5, 2);
    EXPECT_EQ(SendMessage(lb, LB_GETSEL, 0, 0), 0);
    SendMessage(lb, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 3);
}

TEST_F(ListTest, ExtendedSelectionRunsAndToggles) {
    HWND lb = parent.Make(WC_LISTBOX, "", LBS_NOTIFY | LBS_EXTENDEDSEL, 0, 0, 100, 200, 55);
    Add(lb, LB_ADDSTRING, {"a", "b", "c", "d", "e"});
    const int h = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    auto at = [&](int i) { return MAKELPARAM(5, static_cast<WORD>(i * h + 2)); };
    auto selected = [&] {
        int sel[8] = {};
        const int n = static_cast<int>(SendMessage(lb, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(sel)));
        return std::vector<int>(sel, sel + n);
    };
    SendMessage(lb, WM_LBUTTONDOWN, 1, at(1));
    SendMessage(lb, WM_LBUTTONDOWN, 1 | 0x0004, at(3));  // Shift: the run from the anchor
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
    SendMessage(lb, WM_LBUTTONDOWN, 1 | 0x0008, at(2));  // Ctrl: one item in or out
    EXPECT_EQ(selected(), (std::vector<int>{1, 3}));
    SendMessage(lb, WM_LBUTTONDOWN, 1, at(4));           // plain: that item alone
    EXPECT_EQ(selected(), std::vector<int>{4});
    scope.services.SetKeyDown(vk::kShift, true);
    Key(lb, vk::kUp);
    scope.services.SetKeyDown(vk::kShift, false);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4}));
    int changes = 0;
    for (UINT code : parent.CommandCodes(55)) changes += code == LBN_SELCHANGE;
    EXPECT_EQ(changes, 5);
}

TEST_F(ListTest, OwnerDrawFixedItems) {
    parent.onOther = [](UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
        if (msg != WM_MEASUREITEM) return -1;
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
        return TRUE;
    };
    std::vector<DRAWITEMSTRUCT> draws;
    parent.onDrawItem = [&](DRAWITEMSTRUCT* d) { draws.push_back(*d); };
    HWND lb = parent.Make(WC_LISTBOX, "", LBS_OWNERDRAWFIXED, 0, 0, 100, 100, 53);
    SendMessage(lb, LB_ADDSTRING, 0, 111);
    SendMessage(lb, LB_ADDSTRING, 0, 222);
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 20);
    Render(lb);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].CtlType, ODT_LISTBOX);
    EXPECT_EQ(draws[1].itemID, 1u);
    EXPECT_EQ(draws[1].itemData, 222u);
    EXPECT_TRUE(draws[1].itemState & ODS_SELECTED);
    EXPECT_FALSE(draws[0].itemState & ODS_SELECTED);
    EXPECT_EQ(draws[1].rcItem.top, 20);
}

TEST_F(ListTest, ParentMayDestroyTheListWhenTheSelectionChanges) {
    for (UINT how : {static_cast<UINT>(WM_LBUTTONDOWN), static_cast<UINT>(WM_LBUTTONDBLCLK)}) {
        HWND lb = parent.Make(WC_LISTBOX, "", LBS_NOTIFY, 0, 0, 100, 80, 50);
        Add(lb, LB_ADDSTRING, {"one", "two", "three"});
        parent.onCommand = [&](int id, UINT code) {
            if (id == 50 && code == LBN_SELCHANGE && IsWindow(lb)) DestroyWindow(lb);
        };
        SendMessage(lb, how, 1, MAKELPARAM(5, 5));
        EXPECT_FALSE(IsWindow(lb)) << how;
        const std::vector<UINT> codes = parent.CommandCodes(50);
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), static_cast<UINT>(LBN_SELCHANGE)) << how;  // nothing after it
        parent.onCommand = nullptr;
        parent.notes.clear();
    }
}

TEST_F(ListTest, SelectionStopsFollowingTheMouseOnceAnotherWindowTakesIt) {
    HWND lb = parent.Make(WC_LISTBOX, "", LBS_NOTIFY, 0, 0, 100, 80, 51);
    Add(lb, LB_ADDSTRING, {"one", "two", "three"});
    const int h = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    SendMessage(lb, WM_LBUTTONDOWN, 1, MAKELPARAM(5, 2));
    SetCapture(parent.hwnd());
    SendMessage(lb, WM_MOUSEMOVE, 0, MAKELPARAM(5, static_cast<WORD>(2 * h + 2)));
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 0);
    ReleaseCapture();
}

TEST_F(ListTest, RendersSelectionHighlighted) {
    HWND lb = parent.Make(WC_LISTBOX, "", LBS_NOTIFY, 0, 0, 100, 60, 54);
    Add(lb, LB_ADDSTRING, {"first", "second"});
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    auto s = Render(lb);
    SavePng(*s, "listbox");
    const int h = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_GT(CountColour(*s, RECT{0, h, 100, 2 * h}, GetSysColor(COLOR_HIGHLIGHT)), 200);
    EXPECT_EQ(CountColour(*s, RECT{0, 0, 100, h}, GetSysColor(COLOR_HIGHLIGHT)), 0);
    EXPECT_GT(CountDark(*s, RECT{0, 0, 100, h}), 10);  // "first"
}

struct ComboTest : ListTest {
    HWND MakeCombo(DWORD kind, int y = 10) {
        HWND c = parent.Make(WC_COMBOBOX, "", kind | WS_VSCROLL | WS_TABSTOP, 10, y, 150, 200, 60);
        Add(c, CB_ADDSTRING, {"EURINR", "GBPINR", "JPYINR", "USDINR", "USDJPY"});
        return c;
    }
    HWND Popup(HWND) {
        // The dropped list is the combo's only owned popup window.
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM lp) -> BOOL {
            char cls[32] = {};
            GetClassName(h, cls, sizeof cls);
            if (std::string(cls) == WC_COMBOLBOX) *reinterpret_cast<HWND*>(lp) = h;
            return TRUE;
        }, reinterpret_cast<LPARAM>(&found));
        return found;
    }
};

TEST_F(ComboTest, SearchAndSelectByString) {
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("usd")), 3);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, 3, reinterpret_cast<LPARAM>("usd")), 4);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, 4, reinterpret_cast<LPARAM>("usd")), 3);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("jpyinr")), 2);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("JPY")), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("gb")), 1);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowText(c), "GBPINR");
    char buf[16] = {};
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(buf)), 6);
    EXPECT_STREQ(buf, "USDJPY");
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    SendMessage(c, CB_SETITEMDATA, 4, 99);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 4, 0), 99);
    EXPECT_TRUE(parent.CommandCodes(60).empty());  // nothing the user did
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboTest, TypeAheadSelects) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(c);
    parent.notes.clear();
    Type(c, "us");
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 3);
    Type(c, "dj");  // "usdj"
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 4);
    clock.Advance(2000);
    Type(c, "g");
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    clock.Advance(2000);
    Type(c, "uu");  // a repeated letter steps
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(parent.CommandCodes(60), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE,
                                                          CBN_SELCHANGE}));
    platform::SetClock(nullptr);
}

TEST_F(ComboTest, KeyboardDropsChoosesAndCloses) {
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(c);
    parent.notes.clear();
    Key(c, vk::kDown);  // closed: moves the selection
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    Key(c, vk::kF4);
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = Popup(c);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    Key(c, vk::kDown);
    Key(c, vk::kReturn);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    SendMessage(c, WM_SYSKEYDOWN, vk::kDown, 0x20000000);  // Alt+Down
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    Key(c, vk::kEscape);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    const std::vector<UINT> want = {CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK,     CBN_CLOSEUP,
                                    CBN_DROPDOWN,  CBN_SELENDCANCEL, CBN_CLOSEUP};
    EXPECT_EQ(parent.CommandCodes(60), want) << Describe(parent.notes);
}

TEST_F(ComboTest, MouseDropsAndChooses) {
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    parent.notes.clear();
    Click(c, 140, 8);
    HWND list = Popup(c);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT cr{}, lr{};
    GetWindowRect(c, &cr);
    GetWindowRect(list, &lr);
    EXPECT_GE(lr.top, cr.top + 10);  // below the field
    EXPECT_EQ(GetCapture(), list);
    const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    SendMessage(list, WM_MOUSEMOVE, 0, MAKELPARAM(5, static_cast<WORD>(2 * h + 2)));
    Click(list, 5, 2 * h + 2);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(WindowText(c), "JPYINR");
    // A click outside the list dismisses it and keeps the choice.
    Click(c, 140, 8);
    SendMessage(list, WM_LBUTTONDOWN, 1, MAKELPARAM(static_cast<WORD>(-50), static_cast<WORD>(-50)));
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    const std::vector<UINT> want = {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP,
                                    CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP};
    EXPECT_EQ(parent.CommandCodes(60), want) << Describe(parent.notes);
}

TEST_F(ComboTest, DroppingKindsKeepOnlyTheirFieldTheRestIsTheListsHeight) {
    HWND c = MakeCombo(CBS_DROPDOWNLIST);  // asked for 200 high
    const LONG field = static_cast<LONG>(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    RECT rc{};
    GetClientRect(c, &rc);
    EXPECT_EQ(rc.bottom, field);
    SetWindowPos(c, nullptr, 0, 0, 150, 60, SWP_NOMOVE | SWP_NOZORDER);  // a new height is the list's again
    GetClientRect(c, &rc);
    EXPECT_EQ(rc.bottom, field);
    const int ih = static_cast<int>(SendMessage(Popup(c), LB_GETITEMHEIGHT, 0, 0));
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    RECT lr{};
    GetWindowRect(Popup(c), &lr);
    EXPECT_LE(lr.bottom - lr.top, 60 - field);
    EXPECT_GE(lr.bottom - lr.top, ih);
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    HWND simple = parent.Make(WC_COMBOBOX, "", CBS_SIMPLE, 10, 10, 150, 120, 62);
    GetClientRect(simple, &rc);
    EXPECT_EQ(rc.bottom, 120);  // the simple kind's list is part of it
}

TEST_F(ComboTest, ParentMayDestroyTheComboFromItsNotifications) {
    struct Case {
        UINT destroyOn;
        bool mouse;  // the choice made by a click in the dropped list, else by the keys
    };
    const Case cases[] = {{CBN_SELCHANGE, false}, {CBN_SELCHANGE, true}, {CBN_SELENDOK, false},
                          {CBN_CLOSEUP, false},   {CBN_DROPDOWN, true},  {CBN_SETFOCUS, true}};
    for (const Case& k : cases) {
        HWND c = MakeCombo(CBS_DROPDOWNLIST);
        HWND list = Popup(c);
        ASSERT_TRUE(list);
        if (!k.mouse) {
            SetFocus(c);
            Key(c, vk::kF4);
        }
        parent.onCommand = [&](int id, UINT code) {
            if (id == 60 && code == k.destroyOn && IsWindow(c)) DestroyWindow(c);
        };
        if (k.mouse) {
            Click(c, 140, 8);
            const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
            if (IsWindow(list)) Click(list, 5, 2 * h + 2);
        } else {
            Key(c, vk::kDown);
            if (IsWindow(c)) Key(c, vk::kReturn);
        }
        EXPECT_FALSE(IsWindow(c)) << k.destroyOn;
        const std::vector<UINT> codes = parent.CommandCodes(60);
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), k.destroyOn);  // nothing after it
        parent.onCommand = nullptr;
        parent.notes.clear();
        SetFocus(parent.hwnd());
    }
}

TEST_F(ComboTest, DropsAboveNearTheScreenBottom) {
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    HWND c = MakeCombo(CBS_DROPDOWNLIST, 0);
    SetWindowPos(c, nullptr, 10, screen - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    RECT cr{}, lr{};
    GetWindowRect(c, &cr);
    GetWindowRect(Popup(c), &lr);
    EXPECT_LE(lr.bottom, cr.top);
}

TEST_F(ComboTest, EditableComboForwardsEditChangesAndLimit) {
    HWND c = MakeCombo(CBS_DROPDOWN);
    SendMessage(c, CB_LIMITTEXT, 4, 0);
    HWND edit = GetWindow(c, GW_CHILD);
    ASSERT_TRUE(edit);
    SendMessage(c, CB_SETCURSEL, 2, 0);  // the program's choice: no edit change reported
    EXPECT_EQ(WindowText(c), "JPYINR");
    EXPECT_TRUE(parent.CommandCodes(60).empty()) << Describe(parent.notes);
    SendMessage(c, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetFocus(c);
    EXPECT_EQ(GetFocus(), edit);
    parent.notes.clear();
    Type(edit, "abcdef");
    EXPECT_EQ(WindowText(c), "abcd");
    Key(edit, vk::kDown);  // the arrows pick items
    EXPECT_EQ(WindowText(c), "EURINR");
    SetFocus(parent.hwnd());
    std::vector<UINT> got = parent.CommandCodes(60);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], CBN_EDITUPDATE);
    EXPECT_EQ(got[1], CBN_EDITCHANGE);
    EXPECT_EQ(std::count(got.begin(), got.end(), CBN_SELCHANGE), 1);
    EXPECT_EQ(got.back(), CBN_KILLFOCUS);
}

TEST_F(ComboTest, SimpleComboListsBelowItsEdit) {
    HWND c = MakeCombo(CBS_SIMPLE);
    HWND edit = nullptr, list = nullptr;
    for (HWND k = GetWindow(c, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassName(k, cls, sizeof cls);
        (std::string(cls) == WC_EDIT ? edit : list) = k;
    }
    ASSERT_TRUE(edit && list);
    EXPECT_TRUE(IsWindowVisible(list));
    const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    Click(list, 5, h + 2);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowText(edit), "GBPINR");
    EXPECT_EQ(parent.CommandCodes(60), std::vector<UINT>{CBN_SELCHANGE});
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);  // nothing drops
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboTest, OwnerDrawnItemsAndColoursGoToTheComboParent) {
    std::vector<DRAWITEMSTRUCT> draws;
    parent.onDrawItem = [&](DRAWITEMSTRUCT* d) { draws.push_back(*d); };
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
    int colourAsks = 0;
    parent.onOther = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg != WM_CTLCOLORLISTBOX) return -1;
        ++colourAsks;
        return reinterpret_cast<LRESULT>(brush);
    };
    HWND c = parent.Make(WC_COMBOBOX, "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 10, 150, 200, 61);
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = Popup(c);
    ASSERT_TRUE(list);
    Render(list);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(draws[0].CtlID, 61u);
    EXPECT_EQ(draws[0].hwndItem, c);
    EXPECT_EQ(colourAsks, 1);
    DeleteObject(brush);
}

TEST_F(ComboTest, RendersSelectedText) {
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(c, CB_SETCURSEL, 3, 0);
    SetWindowPos(c, nullptr, 0, 0, 150, 22, SWP_NOMOVE | SWP_NOZORDER);
    auto s = Render(c);
    SavePng(*s, "combo");
    EXPECT_GT(CountDark(*s, RECT{4, 4, 80, 18}), 20);          // "USDINR"
    EXPECT_GT(CountDark(*s, RECT{130, 4, 148, 18}), 4);        // the arrow
}

}  // namespace
