/*
 * Drives edit controls through window messages and reads back their text, selection, drawing and
 * the EN_ notifications their parent receives. Each test makes its edits as children of the
 * fixture's parent, then sends them typed text, keys or EM_ messages. Clipboard, Shift state and
 * menu answer come from the services in the scope, so a test has to set them before the message
 * that depends on them. The parent's notes pile up through a test, so most steps that compare
 * notifications clear them first.
 */
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "platform/controls/KeyCodes.h"
#include "test-support/WindowText.h"

using namespace ctltest;
namespace vk = platform::controls::vk;

namespace {

using testsupport::WindowText;

// Reads the selection through the two out pointers, since the return value of EM_GETSEL has only
// 16 bits for each end. The end is exclusive: selecting "hello" in "hello world" gives (0, 5), and
// equal numbers mean a bare caret.
std::pair<int, int> Sel(HWND h) {
    DWORD s = 0, e = 0;
    SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return {static_cast<int>(s), static_cast<int>(e)};
}

// The scope is declared before the parent, so it is built first and is still there while the
// parent is destroyed.
struct EditTest : ::testing::Test {
    ServicesScope scope;
    Parent parent;
    // Every edit made here has control id 7, so CommandCodes(7) mixes the notifications of all of
    // them. A test that must tell its edits apart calls parent.Make with ids of its own.
    HWND Make(DWORD style, const char* text = "") {
        return parent.Make(WC_EDIT, text, style | WS_TABSTOP, 10, 10, 200, 22, 7, WS_EX_CLIENTEDGE);
    }
};

struct FilterCase {
    DWORD style;
    // 0 leaves the control's own limit in place, as the test sends EM_LIMITTEXT only for other
    // values.
    int limit;
    const char* typed;
    const char* text;
    int maxTexts;  // EN_MAXTEXT count
};
// A character refused by style is dropped without EN_MAXTEXT: "1a2-3." leaves "123" and a count of
// 0. One refused by the limit reports each time: with limit 3, "abcde" loses 'd' and 'e', which
// makes 2.
const FilterCase kFilters[] = {
    {ES_AUTOHSCROLL, 0, "abc", "abc", 0},
    {ES_AUTOHSCROLL | ES_UPPERCASE, 0, "abC1", "ABC1", 0},
    {ES_AUTOHSCROLL | ES_LOWERCASE, 0, "AbC", "abc", 0},
    {ES_AUTOHSCROLL | ES_NUMBER, 0, "1a2-3.", "123", 0},
    {ES_AUTOHSCROLL, 3, "abcde", "abc", 2},
    {ES_AUTOHSCROLL | ES_READONLY, 0, "abc", "", 0},
    {ES_AUTOHSCROLL, 0, "a\tb\x1b", "ab", 0},
};

TEST_F(EditTest, TypingFollowsStyleAndLimit) {
    for (const auto& c : kFilters) {
        HWND e = Make(c.style);
        if (c.limit) SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        // All rows share id 7, so without this the EN_MAXTEXT count of one row would carry into
        // the next.
        parent.notes.clear();
        Type(e, c.typed);
        EXPECT_EQ(WindowText(e), c.text) << c.typed;
        int maxTexts = 0;
        for (UINT code : parent.CommandCodes(7)) maxTexts += code == EN_MAXTEXT;
        EXPECT_EQ(maxTexts, c.maxTexts) << c.typed;
        DestroyWindow(e);
    }
}

TEST_F(EditTest, EachChangeSendsUpdateThenChange) {
    Make(ES_AUTOHSCROLL, "made with text");
    EXPECT_TRUE(parent.CommandCodes(7).empty());  // creation is not a change
    parent.notes.clear();
    HWND e = Make(ES_AUTOHSCROLL);
    SetFocus(e);
    Type(e, "ab");
    // Moving the caret sends nothing. It now stands between 'a' and 'b', so the backspace below
    // removes 'a' and leaves "b".
    Key(e, vk::kLeft);
    SendMessage(e, WM_CHAR, vk::kBack, 1);
    SetFocus(parent.hwnd());
    // Three pairs between the focus codes: one each for 'a', 'b' and the backspace. The arrow key
    // adds none.
    const std::vector<UINT> want = {EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                    EN_UPDATE,   EN_CHANGE, EN_KILLFOCUS};
    EXPECT_EQ(parent.CommandCodes(7), want) << Describe(parent.notes);
    EXPECT_EQ(WindowText(e), "b");
}

// The parent destroys the edit from inside the notification, while the edit's own message handling
// is still under way. After sending one, the control therefore has to check that it still exists
// before it touches its state or notifies again.
TEST_F(EditTest, ParentMayDestroyTheEditWhenItHearsOfAChange) {
    for (UINT code : {static_cast<UINT>(EN_UPDATE), static_cast<UINT>(EN_MAXTEXT)}) {
        HWND e = Make(ES_AUTOHSCROLL);
        SendMessage(e, EM_LIMITTEXT, 1, 0);
        parent.notes.clear();
        // The lambda holds references to this round's window and code, which is why the handler is
        // cleared at the end of each round.
        parent.onCommand = [&](int id, UINT c) {
            if (id == 7 && c == code && IsWindow(e)) DestroyWindow(e);
        };
        // With a limit of 1, "a" fits and brings EN_UPDATE, while the 'b' of "ab" is refused and
        // brings EN_MAXTEXT. When the edit dies at EN_UPDATE, the EN_CHANGE that normally follows
        // must not arrive.
        Type(e, code == EN_MAXTEXT ? "ab" : "a");
        EXPECT_FALSE(IsWindow(e)) << code;
        const std::vector<UINT> codes = parent.CommandCodes(7);
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), code);  // nothing after it
        parent.onCommand = nullptr;
    }
}

TEST_F(EditTest, LimitStopsTypingAndPasteButNotSetText) {
    HWND e = Make(ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 4);
    // Six characters meet a limit of four: the paste is cut to what fits, "1234", and not refused
    // as a whole.
    scope.services.SetClipboardText(nullptr, "123456");
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(e), "1234");
    SetWindowText(e, "abcdefgh");  // the program may set more than the user may type
    EXPECT_EQ(WindowText(e), "abcdefgh");
    // Puts the caret after the eighth character with nothing selected, so typing can only add. The
    // text is already over the limit of 4, and the one refused 'x' gives exactly one EN_MAXTEXT.
    SendMessage(e, EM_SETSEL, 8, 8);
    parent.notes.clear();
    Type(e, "x");
    EXPECT_EQ(WindowText(e), "abcdefgh");
    EXPECT_EQ(parent.CommandCodes(7), std::vector<UINT>{EN_MAXTEXT});
}

TEST_F(EditTest, SelectionAndReplace) {
    HWND e = Make(ES_AUTOHSCROLL, "hello world");
    SendMessage(e, EM_SETSEL, 0, 5);
    EXPECT_EQ(Sel(e), std::make_pair(0, 5));
    // TRUE makes the replacement undoable. Afterwards the caret stands behind the new text, at 5,
    // with nothing selected.
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("HELLO"));
    EXPECT_EQ(WindowText(e), "HELLO world");
    EXPECT_EQ(Sel(e), std::make_pair(5, 5));
    // An end of -1 means the end of the text, here 11.
    SendMessage(e, EM_SETSEL, 6, -1);
    EXPECT_EQ(Sel(e), std::make_pair(6, 11));
    SendMessage(e, EM_SETSEL, -1, 0);  // drops the selection, caret stays
    EXPECT_EQ(Sel(e), std::make_pair(11, 11));
    // With everything selected, typing 'z' replaces all eleven characters. A single undo has to
    // bring them all back, so the replacement counts as one step.
    SendMessage(e, EM_SETSEL, 0, -1);
    Type(e, "z");
    EXPECT_EQ(WindowText(e), "z");
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(WindowText(e), "HELLO world");
}

TEST_F(EditTest, ShiftArrowsSelectAndDeleteRemoves) {
    HWND e = Make(ES_AUTOHSCROLL, "abcdef");
    SendMessage(e, EM_SETSEL, 1, 1);
    // The edit learns of Shift from the services and not from the key message, so it has to be
    // down before the arrows. It is released before Delete because Shift+Delete means cut in a
    // standard edit.
    scope.services.SetKeyDown(vk::kShift, true);
    Key(e, vk::kRight);
    Key(e, vk::kRight);
    scope.services.SetKeyDown(vk::kShift, false);
    // From the caret at 1, two steps right select "bc". Delete removes those two, and the later
    // End and backspace take the 'f'.
    EXPECT_EQ(Sel(e), std::make_pair(1, 3));
    Key(e, vk::kDelete);
    EXPECT_EQ(WindowText(e), "adef");
    Key(e, vk::kEnd);
    SendMessage(e, WM_CHAR, vk::kBack, 1);
    EXPECT_EQ(WindowText(e), "ade");
}

TEST_F(EditTest, ClipboardRoundTrip) {
    HWND e = Make(ES_AUTOHSCROLL, "copy me");
    // The target is an uppercase edit, which shows that pasted text goes through the same style
    // filter as typed text: "copy" arrives as "COPY".
    HWND f = Make(ES_AUTOHSCROLL | ES_UPPERCASE);
    SendMessage(e, EM_SETSEL, 0, 4);
    SendMessage(e, WM_CHAR, 0x03, 1);  // Ctrl+C
    std::string clip;
    ASSERT_TRUE(scope.services.GetClipboardText(clip));
    EXPECT_EQ(clip, "copy");
    SendMessage(f, WM_CHAR, 0x16, 1);  // Ctrl+V
    EXPECT_EQ(WindowText(f), "COPY");
    // Characters 4 to 7 are " me" with its leading space, and the cut has to replace "copy" on the
    // clipboard.
    SendMessage(e, EM_SETSEL, 4, 7);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(WindowText(e), "copy");
    scope.services.GetClipboardText(clip);
    EXPECT_EQ(clip, " me");
}

TEST_F(EditTest, PasswordHidesAndRefusesCopy) {
    HWND e = Make(ES_AUTOHSCROLL | ES_PASSWORD, "secret");
    EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
    SendMessage(e, EM_SETSEL, 0, -1);
    SendMessage(e, WM_COPY, 0, 0);
    std::string clip;
    // A false result means there is no text to fetch, so this also relies on the clipboard holding
    // none when the test starts.
    EXPECT_FALSE(scope.services.GetClipboardText(clip));
}

TEST_F(EditTest, ContextMenuOffersAndRunsCommands) {
    HWND e = Make(ES_AUTOHSCROLL, "menu");
    SendMessage(e, EM_SETSEL, 0, -1);
    // The answer has to be in place before WM_CONTEXTMENU, because the menu opens and its command
    // runs within that SendMessage.
    scope.services.SetMenuAnswer(kEditMenuCut);
    SendMessage(e, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e), MAKELPARAM(20, 20));
    EXPECT_EQ(WindowText(e), "");
    // Guards the indexing below, which counts on entry 2 being the cut command.
    ASSERT_EQ(scope.services.LastMenu().size(), 8u);
    EXPECT_EQ(scope.services.LastMenu()[2].text, "Cu&t");
    EXPECT_TRUE(scope.services.LastMenu()[2].enabled);
    // Read-only: nothing that edits is offered.
    HWND r = Make(ES_AUTOHSCROLL | ES_READONLY, "fixed");
    // Something is selected, so a disabled cut entry can only come from the read-only style and
    // not from an empty selection.
    SendMessage(r, EM_SETSEL, 0, -1);
    scope.services.SetMenuAnswer(kEditMenuCut);
    SendMessage(r, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(r), MAKELPARAM(20, 20));
    EXPECT_EQ(WindowText(r), "fixed");
    EXPECT_FALSE(scope.services.LastMenu()[2].enabled);
    EXPECT_TRUE(scope.services.LastMenu()[3].enabled);
}

// A subclass that refuses the letter 'x' and the Delete key, and passes on the rest.
WNDPROC g_editProc = nullptr;
// Returning 0 without calling the earlier procedure ends the message here, so the edit never sees
// it.
LRESULT SwallowingProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR && wParam == 'x') return 0;
    if (msg == WM_KEYDOWN && wParam == vk::kDelete) return 0;
    return CallWindowProc(g_editProc, h, msg, wParam, lParam);
}

TEST_F(EditTest, SubclassSwallowsKeysBeforeTheEdit) {
    HWND e = Make(ES_AUTOHSCROLL);
    g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SwallowingProc)));
    Type(e, "axbx");
    EXPECT_EQ(WindowText(e), "ab");
    // Selects 'a', so a Delete that reached the edit would leave "b".
    SendMessage(e, EM_SETSEL, 0, 1);
    Key(e, vk::kDelete);
    EXPECT_EQ(WindowText(e), "ab");
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheRightEdge) {
    // Style 0 lacks ES_AUTOHSCROLL, so the 40 pixel width limits the text. How many letters fit
    // depends on the font, hence the loose bounds of more than 0 and fewer than 50.
    HWND e = parent.Make(WC_EDIT, "", 0, 0, 0, 40, 20, 8);
    Type(e, std::string(50, 'W'));
    const int len = GetWindowTextLength(e);
    EXPECT_GT(len, 0);
    EXPECT_LT(len, 50);
    int maxTexts = 0;
    for (UINT code : parent.CommandCodes(8)) maxTexts += code == EN_MAXTEXT;
    EXPECT_GT(maxTexts, 0);
}

// Text wider than its window, caret at the end: without automatic scrolling
// the start stays in view; with it, the view follows the caret.
TEST_F(EditTest, WithoutAutoScrollTheStartOfTheTextStaysInView) {
    // EM_POSFROMCHAR packs the point with x in the low word. The cast to short keeps the sign,
    // since x turns negative when the first letter is scrolled off to the left.
    auto startX = [&](HWND e) {
        SetWindowText(e, "SELL");
        SendMessage(e, EM_SETSEL, 4, 4);
        return static_cast<short>(LOWORD(SendMessage(e, EM_POSFROMCHAR, 0, 0)));
    };
    const short wide = startX(parent.Make(WC_EDIT, "", ES_READONLY, 0, 0, 200, 20, 9));
    EXPECT_EQ(startX(parent.Make(WC_EDIT, "", ES_READONLY, 0, 30, 8, 20, 10)), wide);
    EXPECT_LT(startX(parent.Make(WC_EDIT, "", ES_READONLY | ES_AUTOHSCROLL, 0, 60, 8, 20, 11)), wide);
}

TEST_F(EditTest, MultiLineReadOnlyScrolls) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    HWND e = parent.Make(WC_EDIT, text.c_str(), ES_MULTILINE | ES_READONLY | WS_VSCROLL, 0, 0, 200, 100, 9);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 31);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessage(e, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessage(e, WM_VSCROLL, SB_PAGEDOWN, 0);
    const LRESULT top = SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(top, 1);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), top);
    SendMessage(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // EM_GETLINE reads the room in the buffer from its first WORD, here 32 - 1 = 31. It does not
    // terminate the copy, so the string is built from the returned length.
    char line[32] = {};
    *reinterpret_cast<WORD*>(line) = sizeof line - 1;
    const LRESULT n = SendMessage(e, EM_GETLINE, 3, reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(std::string(line, static_cast<size_t>(n)), "line 3");
    Type(e, "no");
    EXPECT_EQ(GetWindowTextLength(e), static_cast<int>(text.size()));
}

TEST_F(EditTest, RendersTextAndSelection) {
    HWND e = Make(ES_AUTOHSCROLL, "Selected");
    // A standard edit hides its selection while it lacks the focus, unless it has ES_NOHIDESEL.
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, 3);
    auto s = Render(e);
    SavePng(*s, "edit");
    const RECT all{0, 0, s->Width(), s->Height()};
    EXPECT_GT(CountColour(*s, all, GetSysColor(COLOR_HIGHLIGHT)), 20);       // the selection
    EXPECT_GT(CountColour(*s, all, GetSysColor(COLOR_WINDOW)), 100);         // the field
    // The unselected letters: ink that is neither field nor selection.
    EXPECT_GT(CountDark(*s, RECT{20, 0, 60, s->Height()}), 10);
}

TEST_F(EditTest, AsksParentForColours) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    std::vector<UINT> asked;
    // Set before the edits exist, so the exact list checked below also proves that each edit asks
    // once, and that the read-only one asks as a static. Returning -1 leaves other messages
    // unanswered.
    parent.onOther = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) {
            asked.push_back(msg);
            return reinterpret_cast<LRESULT>(yellow);
        }
        return -1;
    };
    HWND e = Make(ES_AUTOHSCROLL, "x");
    auto s = Render(e);
    HWND r = Make(ES_AUTOHSCROLL | ES_READONLY, "x");
    Render(r);
    EXPECT_EQ(asked, (std::vector<UINT>{WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}));
    EXPECT_GT(CountColour(*s, RECT{0, 0, s->Width(), s->Height()}, RGB(255, 255, 0)), 100);
    // The brush stays the test's own, so it is deleted only after both edits have been drawn with
    // it.
    DeleteObject(yellow);
}

WNDPROC g_lookProc = nullptr;
// EnableWindow still changes the window's state; only the edit's chance to react to WM_ENABLE is
// taken away.
LRESULT KeepLookProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENABLE) return 0;  // as an edit asked to keep its enabled look
    return CallWindowProc(g_lookProc, h, msg, wParam, lParam);
}

TEST_F(EditTest, DisabledLookFollowsItsOwnEnableHandling) {
    // A disabled edit is drawn as a static field: no window-coloured background.
    auto greyInk = [&](HWND e) {
        auto s = Render(e);
        return CountNot(*s, RECT{0, 0, s->Width(), s->Height()}, GetSysColor(COLOR_WINDOW));
    };
    HWND plain = Make(ES_AUTOHSCROLL, "WWWW");
    // The baseline for all later counts. A grey field adds far more than the margin of 1000, as
    // the window covers 200 x 22 = 4400 pixels.
    const int enabledGrey = greyInk(plain);  // the letters
    HWND kept = Make(ES_AUTOHSCROLL, "WWWW");
    g_lookProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(kept, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepLookProc)));
    EnableWindow(plain, FALSE);
    EnableWindow(kept, FALSE);
    EXPECT_FALSE(IsWindowEnabled(kept));
    EXPECT_GT(greyInk(plain), enabledGrey + 1000);
    EXPECT_EQ(greyInk(kept), enabledGrey);
    EnableWindow(plain, TRUE);
    EXPECT_EQ(greyInk(plain), enabledGrey);
    // Disabled from creation and without an EnableWindow call, so the edit has to take its look
    // from the style.
    HWND madeDisabled = Make(ES_AUTOHSCROLL | WS_DISABLED, "WWWW");
    EXPECT_GT(greyInk(madeDisabled), enabledGrey + 1000);
}

}  // namespace
