// The validating edit's input kinds, keystroke by keystroke.
#include <memory>

#include "UiTestSupport.h"
#include "platform/controls/Services.h"
#include "platform/display/Clipboard.h"
#include "ui/CGEdit.h"

using namespace uitest;

namespace {

// Keys typed into the edit: '@' and a digit put the caret there, '~' is the
// keypad minus, '^' the Delete key; the rest as Type() reads them.
void Keys(CGEdit& e, const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        // The digit is consumed together with the '@', so the caret can be put at 0 to 9 only. An
        // '@' that ends the string has no digit after it and is typed like other characters.
        if (keys[i] == '@' && i + 1 < keys.size()) {
            // Stepping over the digit keeps the loop from typing it. With "12.5@09@08" the caret
            // goes to 0, the 9 makes "912.5", the caret goes back to 0, and the 8 is refused as a
            // fourth integer digit.
            const int at = keys[++i] - '0';
            e.SetSel(at, at);
        } else if (keys[i] == '^') {
            // Delete reaches an edit as a key message alone, with no character message after it,
            // so Key() is enough here.
            Key(e.m_hWnd, VK_DELETE);
        } else if (keys[i] == '~') {
            // A real keypad minus arrives as a key message and then a character message. Sending
            // both in that order exercises a handler that looks at either one.
            Key(e.m_hWnd, VK_SUBTRACT);
            Char(e.m_hWnd, '-');
        } else {
            Type(e.m_hWnd, std::string(1, keys[i]));
        }
    }
}

// One row of the table: the keys go into an empty edit of the given kind, and the text left at the
// end must equal the last field. The name is only printed on failure.
struct KindCase {
    const char* name;
    int kind;
    // Calls EnableDecimalRules before typing. The same kind can behave differently without it: a
    // signed decimal edit takes "a-." unchanged when it is off.
    bool decimalRules;
    const char* keys;
    const char* text;
};
// Rows state the text after the whole key string, so a refused key simply leaves no trace. For
// "12.50@3\b" the caret stands just after the point, Backspace removes the point, and the merged
// "1250" is cut to three integer digits, "125". For "125@30" the edit first shows "12:5", and the
// 0 typed at position 3 gives "12:05".
const KindCase kKinds[] = {
    {"price: eleven characters at most", CGEdit::kPrice, false, "123.12345678", "123.1234567"},
    {"price: no fourth integer digit", CGEdit::kPrice, false, "1234", "123"},
    {"price: digits before the point until three", CGEdit::kPrice, false, "12.5@09@08", "912.5"},
    {"price: one point", CGEdit::kPrice, false, "1.2.3", "1.23"},
    {"price: letters refused", CGEdit::kPrice, false, "1a2", "12"},
    {"price: point merged away by Backspace", CGEdit::kPrice, true, "12.50@3\b", "125"},
    {"price: Backspace elsewhere deletes", CGEdit::kPrice, true, "12.50\b", "12.5"},
    {"fixed price: three and seven", CGEdit::kFixedPrice, false, "1234.123456789", "123.1234567"},
    {"fixed price: merge cut at three", CGEdit::kFixedPrice, true, "98.76@3\b", "987"},
    {"time: colon put in", CGEdit::kTime, false, "1230", "12:30"},
    {"time: no first digit above 2", CGEdit::kTime, false, "3", ""},
    {"time: no 24", CGEdit::kTime, false, "24", "2"},
    {"time: no minutes above 59", CGEdit::kTime, false, "126", "12"},
    {"time: Backspace at 4 drops the colon", CGEdit::kTime, false, "123\b", "12"},
    {"time: letters refused", CGEdit::kTime, false, "1a2", "12"},
    // Wherever the caret is put, a key that leaves no beginning of a time is refused.
    {"time: no digit in front of two hours", CGEdit::kTime, false, "08@01", "08"},
    {"time: no digit between the hours' digits", CGEdit::kTime, false, "13@12", "13"},
    {"time: a digit in front that keeps a time", CGEdit::kTime, false, "2@01", "12"},
    {"time: no second colon before the minutes", CGEdit::kTime, false, "081@24", "08:1"},
    {"time: no minutes above 59 typed back", CGEdit::kTime, false, "123@37", "12:3"},
    {"time: a minute digit put in front", CGEdit::kTime, false, "125@30", "12:05"},
    {"time: Backspace leaving hour 4 refused", CGEdit::kTime, false, "14@1\b", "14"},
    {"time: Backspace on the colon refused", CGEdit::kTime, false, "1230@3\b", "12:30"},
    {"time: Backspace inside the hours refused", CGEdit::kTime, false, "1230@1\b", "12:30"},
    {"time: Backspace at 4 of a whole time", CGEdit::kTime, false, "1230@4\b", "12:0"},
    {"time: Delete inside the hours refused", CGEdit::kTime, false, "1230@0^", "12:30"},
    {"time: Delete on the colon refused", CGEdit::kTime, false, "123@2^", "12:3"},
    {"time: Delete of the last minute digit", CGEdit::kTime, false, "1230@4^", "12:3"},
    {"date: ddMMMyyyy", CGEdit::kDate, false, "15JAN2024", "15JAN2024"},
    {"date: no tenth character", CGEdit::kDate, false, "15JAN20245", "15JAN2024"},
    {"date: no letter in the day", CGEdit::kDate, false, "A1", "1"},
    {"date: no digit in the month", CGEdit::kDate, false, "151JAN", "15JAN"},
    {"date: no letter in the year", CGEdit::kDate, false, "15JANX2024", "15JAN2024"},
    {"signed integer: sign at the start only", CGEdit::kSignedInteger, false, "-12-3+", "-123"},
    {"signed decimal: seven decimals", CGEdit::kSignedDecimal, true, "-1.123456789", "-1.1234567"},
    {"signed decimal: one point", CGEdit::kSignedDecimal, true, "1.2.3", "1.23"},
    {"signed decimal: off, anything", CGEdit::kSignedDecimal, false, "a-.", "a-."},
    {"digits", CGEdit::kDigits, false, "1a2.3", "123"},
    {"alphanumeric", CGEdit::kAlphaNumeric, false, "a-1 b", "a1b"},
    {"free", CGEdit::kFree, false, "a-1 b", "a-1 b"},
    {"validated number: letter undone", CGEdit::kValidatedNumber, false, "12a", "12"},
    {"validated number: keypad minus in front", CGEdit::kValidatedNumber, false, "12@0~", "-12"},
};

struct EditKinds : UiTest {};

TEST_F(EditKinds, EachKindLetsInOnlyItsCharacters) {
    for (const auto& c : kKinds) {
        // The object starts as kFree and receives the row's kind through the last argument of
        // Create, so the rows also depend on Create taking over that word.
        CGEdit e(CGEdit::kFree, FALSE, -1);
        // A failed Create ends the whole test rather than the row, because the steps below need a
        // window.
        ASSERT_TRUE(e.Create(WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 1000, static_cast<uint32_t>(c.kind)));
        if (c.decimalRules) e.EnableDecimalRules();
        // The first number is the count of integer digits, the second the count of decimals. This
        // kind is the only one in the table that gets a precision.
        if (c.kind == CGEdit::kValidatedNumber) e.SetPrecision(3, 2);
        e.SetFocus();
        Keys(e, c.keys);
        EXPECT_EQ(TextOf(e), c.text) << c.name;
        // The window goes before the next row creates its own with the same parent, id and
        // rectangle.
        e.DestroyWindow();
    }
}

// A digits edit with the decimal rules: one point, the limit counting digits
// only; a limit set again after ResetLimit is read at the next character.
TEST_F(EditKinds, DigitsWithTheDecimalRulesTakeOnePointBesideTheirLimit) {
    struct Case {
        const char* name;
        // With the rules on, only digits count towards the limit: "12345.67891" at nine stops
        // before the last 1 and leaves ten characters, "12345.6789". At three, "123.4" still takes
        // the point and then refuses the 4. With the rules off the point itself is refused, so
        // "80.25" becomes "802".
        int limit;
        bool rules;
        const char* keys;
        const char* text;
    } const cases[] = {
        {"whole price of nine digits", 9, true, "1234567.89", "1234567.89"},
        {"no tenth digit", 9, true, "1234567890", "123456789"},
        {"no tenth digit after the point", 9, true, "12345.67891", "12345.6789"},
        {"one point", 9, true, "12.3.4", "12.34"},
        {"letters refused", 9, true, "1a.b2", "1.2"},
        {"three digits and the point", 3, true, "80.255", "80.2"},
        {"point typed into a full integer part", 3, true, "123.4", "123."},
        {"off: no point", 3, false, "80.25", "802"},
    };
    for (const Case& c : cases) {
        CGEdit e(CGEdit::kFree, FALSE, -1);
        ASSERT_TRUE(e.Create(WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 1000, CGEdit::kDigits));
        e.SetLimitText(static_cast<UINT>(c.limit));
        if (c.rules) e.EnableDecimalRules();
        e.SetFocus();
        Keys(e, c.keys);
        EXPECT_EQ(TextOf(e), c.text) << c.name;
        e.DestroyWindow();
    }
    // A new limit after ResetLimit; the rules off again leave digits only.
    CGEdit e(CGEdit::kFree, FALSE, -1);
    ASSERT_TRUE(e.Create(WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 1000, CGEdit::kDigits));
    e.SetLimitText(3);
    e.EnableDecimalRules();
    e.SetFocus();
    // Typing under the limit of three makes the edit work with that limit before it is changed
    // below; "1.5" stays within it.
    Keys(e, "1.5");
    e.SetWindowText("");
    // The old limit has to be dropped for the next keys to fit. Under three digits "123456.789"
    // would stop at "123.", while nine digits let the whole text in.
    e.ResetLimit();
    e.SetLimitText(9);
    Keys(e, "123456.789");
    EXPECT_EQ(TextOf(e), "123456.789");
    e.SetWindowText("");
    // Switching the rules off takes the point away again: of "1.23" the point is refused and the
    // digits 1, 2 and 3 fill the new limit of three.
    e.EnableDecimalRules(FALSE);
    e.ResetLimit();
    e.SetLimitText(3);
    Keys(e, "1.23");
    EXPECT_EQ(TextOf(e), "123");
}

TEST_F(EditKinds, ValidatedNumberPutsTheCaretBack) {
    CGEdit e(CGEdit::kFree, FALSE, -1);
    ASSERT_TRUE(e.Create(WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 1000, CGEdit::kValidatedNumber));
    e.SetPrecision(3, 2);
    // The x lands between the 1 and the point. "1x.5" is no number, so the letter is undone, and
    // the caret has to be back at 1, where the user was typing, not at either end of the text.
    Keys(e, "1.5@1x");
    EXPECT_EQ(TextOf(e), "1.5");
    // Starting at -1, which is no caret position, shows up a GetSel that writes nothing.
    int s = -1, end = -1;
    e.GetSel(s, end);
    EXPECT_EQ(std::make_pair(s, end), std::make_pair(1, 1));
}

TEST_F(EditKinds, CreateTakesTheKindWord) {
    // This constructor creates the window at once, so the kind and the style bits can be read
    // straight away without a Create call.
    CGEdit plain(WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1, CGEdit::kDate, FALSE, -1);
    // 0x00050000 lies wholly above the low 16 bits. Together with kNoAutoScroll it checks that
    // other bits in the word do not leak into the kind.
    CGEdit fixed(WS_VISIBLE, CRect(0, 30, 100, 50), &parent, 2, 0x00050000u | CGEdit::kNoAutoScroll | CGEdit::kTime,
                 FALSE, -1);
    EXPECT_EQ(plain.GetKind(), CGEdit::kDate);
    // Neither ES_AUTOHSCROLL nor WS_CHILD was passed; the edit adds both itself. Only
    // kNoAutoScroll, as in the second edit, keeps the scrolling style out.
    EXPECT_TRUE(plain.GetStyle() & ES_AUTOHSCROLL);
    EXPECT_TRUE(plain.GetStyle() & WS_CHILD);
    EXPECT_EQ(fixed.GetKind(), CGEdit::kTime);  // the low 16 bits
    EXPECT_FALSE(fixed.GetStyle() & ES_AUTOHSCROLL);
    EXPECT_EQ(CGEdit::GetCtrlId(&fixed), 2);
    // A null window is answered with -1 and not dereferenced.
    EXPECT_EQ(CGEdit::GetCtrlId(nullptr), -1);
}

TEST_F(EditKinds, PasteOnlyWhenAllowed) {
    platform::display::SetClipboardText("99", parent.m_hWnd);
    // The free kind takes digits anyway, so only the paste switch can keep "99" out.
    CGEdit e(WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1, CGEdit::kFree, FALSE, -1);
    e.EnablePaste(FALSE);
    // 22 is the character code that Ctrl+V produces.
    Char(e.m_hWnd, 22);
    EXPECT_EQ(TextOf(e), "");
    e.EnablePaste(TRUE);
    Char(e.m_hWnd, 22);
    EXPECT_EQ(TextOf(e), "99");
}

TEST_F(EditKinds, TruncateNumberCutsBothParts) {
    CGEdit e(WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1, CGEdit::kPrice, FALSE, -1);
    // The text is put in as a whole and not key by key, which lets it hold more integer digits
    // than a price edit accepts from the keyboard.
    e.SetWindowText("12345.678");
    e.SetPrecision(2, 1);
    // Two integer digits and one decimal are kept from the left of each part: 12345 becomes 12 and
    // 678 becomes 6. The rest is cut and not rounded, or the result would end in 7.
    EXPECT_EQ(e.ApplyPrecision(), 1);
    EXPECT_EQ(TextOf(e), "12.6");
    e.SetWindowText("1.2.3");
    // A text with two points cannot be split into an integer and a decimal part, so the call
    // answers 0.
    EXPECT_EQ(e.TruncateNumber(2, 1), 0);
    // In a free edit the same call also answers 0 and leaves the text as it was, however long the
    // number is.
    e.SetKind(CGEdit::kFree);
    e.SetWindowText("12345");
    EXPECT_EQ(e.TruncateNumber(2, 1), 0);
    EXPECT_EQ(TextOf(e), "12345");
}

TEST_F(EditKinds, TypeCharRunsTheFilter) {
    CGEdit e(WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1, CGEdit::kDigits, FALSE, -1);
    // The return value tells whether the character got through the kind's filter, so a caller can
    // see a refusal without comparing texts.
    EXPECT_TRUE(e.TypeChar('4'));
    EXPECT_FALSE(e.TypeChar('x'));
    EXPECT_EQ(TextOf(e), "4");
}

TEST_F(EditKinds, ContextMenuOnlyWhenPasteIsAllowed) {
    platform::controls::MemoryServices menus;
    platform::controls::SetControlServices(&menus);
    CGEdit e(WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1, CGEdit::kFree, FALSE, -1);
    // The refused case comes first, while no menu has been recorded yet; an empty LastMenu then
    // shows that none was opened.
    e.EnablePaste(FALSE);
    e.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e.m_hWnd), MAKELPARAM(20, 20));
    EXPECT_TRUE(menus.LastMenu().empty());
    e.EnablePaste(TRUE);
    e.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e.m_hWnd), MAKELPARAM(20, 20));
    EXPECT_FALSE(menus.LastMenu().empty());
    // The services object is a local of this test, so the global pointer to it must be cleared
    // before it goes. The checks above are EXPECTs, which do not return early, so this line is
    // reached even when one fails.
    platform::controls::SetControlServices(nullptr);
}

}  // namespace
