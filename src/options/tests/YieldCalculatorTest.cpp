// The yield calculator as the dealer uses it: the input picked in the combo
// by keys, the value typed, "&Calculate" pressed, and the four texts shown
// or the one message; the one dialog of the command and Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "options/CYieldCalculator.h"
#include "options/OptionsWiring.h"
#include "options/tests/OptionsFixture.h"

namespace optionstest {
namespace {

using Y = CYieldCalculator;

class YieldCalculatorTest : public OptionsTest {
protected:
    void TearDown() override {
        if (Y* y = Y::GetOpen()) y->DestroyWindow();
        OptionsTest::TearDown();
    }
    HWND Open() {
        Y* y = Y::Open();
        EXPECT_NE(y, nullptr);
        PumpPending();
        return y ? y->GetSafeHwnd() : nullptr;
    }
    static HWND Item(HWND d, UINT id) { return ::GetDlgItem(d, static_cast<int>(id)); }
    // Picks an input with the arrow keys from the first entry.
    static void Pick(HWND d, int input) {
        ::SetFocus(Item(d, Y::kInputField));
        Key(VK_HOME);
        for (int i = 0; i < input; ++i) Key(VK_DOWN);
    }
    // From a fresh start ("&Reset"), as each case stands alone.
    static void TypeAndCalculate(HWND d, int input, const std::string& keys) {
        ::SetFocus(Item(d, Y::kReset));
        Key(VK_SPACE);
        Pick(d, input);
        ::SetFocus(Item(d, Y::kFields[input]));
        Keys(keys);
        ::SetFocus(Item(d, Y::kCalculate));
        Key(VK_SPACE);
    }
};

struct Case {
    int input;
    std::string keys;
    std::string quote, discount, price, yield, message;
};

TEST_F(YieldCalculatorTest, TypedValuesGiveTheOtherThreeOrOneMessage) {
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    const std::vector<Case> cases = {
        {Y::kInputQuote, "98.125", "98.1250", "1.8750", "99.5313", "1.8890", ""},
        {Y::kInputQuote, "98.126", "98.126", "", "", "", "Value should be a multiple of tick size"},
        {Y::kInputQuote, "100", "100", "", "", "", "Price cannot be greater than Face Value"},
        {Y::kInputDiscount, "1.875", "98.1250", "1.8750", "99.5313", "1.8890", ""},
        {Y::kInputDiscount, "1.876", "", "1.876", "", "", "Value should be a multiple of tick size"},
        {Y::kInputPrice, "99.5313", "98.1250", "1.8750", "99.5313", "1.8888", ""},
        {Y::kInputPrice, "100", "", "", "100", "", "Price cannot be greater than Face Value"},
        {Y::kInputYield, "8", "92.1775", "7.8225", "98.0445", "8.0000", ""},
        // The quote of this price is below 0: emptied; the discount stays on the tick.
        {Y::kInputYield, "999.9999", "", "285.4900", "28.6275", "999.9999", ""},
        {Y::kInputYield, "", "", "", "", "", "Field cannot be left blank"},
        {Y::kInputYield, "0", "", "", "", "0", "Invalid Price"},
        {Y::kInputDiscount, "0.000", "", "0.000", "", "", "Invalid Price"},
        // Letters never reach the field.
        {Y::kInputYield, "ABC", "", "", "", "", "Field cannot be left blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TypeAndCalculate(d, c.input, c.keys);
        EXPECT_EQ(Text(d, Y::kQuotePrice), c.quote);
        EXPECT_EQ(Text(d, Y::kDiscountYield), c.discount);
        EXPECT_EQ(Text(d, Y::kValuationPrice), c.price);
        EXPECT_EQ(Text(d, Y::kYield), c.yield);
        EXPECT_EQ(Text(d, Y::kMessage), c.message);
        // A refused value keeps the focus for its correction; a result hands it to the combo.
        EXPECT_EQ(::GetFocus(), Item(d, c.message.empty() ? Y::kInputField : Y::kFields[c.input]));
    }
}

TEST_F(YieldCalculatorTest, OnlyTheChosenFieldTakesInputAndResetStartsAgain) {
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(WindowText(d), "Yield Calculator");
    EXPECT_EQ(Text(d, Y::kInputField), "Quote Price");
    for (int input = 0; input < Y::kInputCount; ++input) {
        Pick(d, input);
        for (int i = 0; i < Y::kInputCount; ++i)
            EXPECT_EQ(::IsWindowEnabled(Item(d, Y::kFields[i])) != FALSE, i == input) << input << " " << i;
    }
    TypeAndCalculate(d, Y::kInputYield, "8");
    EXPECT_TRUE(SavePicture(d, "yield_calculator.png"));
    // Typing stops at three whole digits and four decimals.
    ::SetFocus(Item(d, Y::kYield));
    ::SendMessage(Item(d, Y::kYield), EM_SETSEL, 0, -1);
    Keys("12345.123456");
    EXPECT_EQ(Text(d, Y::kYield), "123.1234");
    ::SetFocus(Item(d, Y::kReset));
    Key(VK_SPACE);
    EXPECT_EQ(Text(d, Y::kInputField), "Quote Price");
    EXPECT_EQ(Text(d, Y::kYield), "");
    EXPECT_TRUE(::IsWindowEnabled(Item(d, Y::kQuotePrice)));
    EXPECT_FALSE(::IsWindowEnabled(Item(d, Y::kYield)));
    EXPECT_EQ(::GetFocus(), Item(d, Y::kInputField));
}

TEST_F(YieldCalculatorTest, TheCommandOpensOneDialogAndEscClosesIt) {
    auto saved = shell::GetHooks().showToolWindow;
    shell::GetHooks().showToolWindow = nullptr;
    options::Install();
    auto& show = shell::GetHooks().showToolWindow;
    show(nullptr, ID_YIELD_CALCULATOR, toolslot::kYieldCalculator);
    Y* first = Y::GetOpen();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowVisible());
    show(nullptr, ID_YIELD_CALCULATOR, toolslot::kYieldCalculator);
    EXPECT_EQ(Y::GetOpen(), first);
    // Esc in the combo, as the program's message loop hands it to the dialog first.
    MSG esc{::GetDlgItem(first->GetSafeHwnd(), static_cast<int>(Y::kInputField)), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(first->PreTranslateMessage(&esc));
    PumpPending();
    EXPECT_EQ(Y::GetOpen(), nullptr);
    EXPECT_EQ(session.GetObjectEntry(toolslot::kYieldCalculator).window, nullptr);
    shell::GetHooks().showToolWindow = saved;
}

}  // namespace
}  // namespace optionstest
