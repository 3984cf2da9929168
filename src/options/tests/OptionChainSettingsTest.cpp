// The option chain's stored texts read back, its view state's bytes and the
// header's key table.
#include <gtest/gtest.h>

#include <cstring>

#include "options/COptionChain.h"
#include "options/OptionChainKeys.h"
#include "options/OptionChainRows.h"
#include "options/OptionChainSettings.h"
#include "platform/display/Keys.h"

namespace optionchain {
namespace {

TEST(OptionChainSettingsText, OnlyFalseTurnsAFeatureOff) {
    // The comparison is exact: lower case, a trailing blank and "0" all count as on, as does a
    // text with nothing in it.
    for (const char* on : {"TRUE", "", "false", "FALSE ", "0", "yes"}) EXPECT_TRUE(IsOnText(on)) << on;
    EXPECT_FALSE(IsOnText("FALSE"));
    EXPECT_STREQ(OnOffText(true), "TRUE");
    EXPECT_STREQ(OnOffText(false), "FALSE");
}

TEST(OptionChainSettingsText, ResolutionThatIsNotANumberReadsZero) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"1024", 1024}, {"0", 0}, {"", 0}, {"wide", 0}, {"1024px", 0}, {" 800", 0},
                 {"99999999999", 0}};
    // The whole text has to be a number, so a leading blank or a trailing unit gives 0 and not the
    // digits found. 99999999999 does not fit a 32-bit int and gives 0 as well.
    for (const Case& c : cases) EXPECT_EQ(ResolutionFromText(c.text), c.value) << c.text;
    // Zero is also what an unreadable text gives, so a bad stored resolution leaves the widths
    // alone. Otherwise they are reset only when the two values differ.
    EXPECT_FALSE(ResolutionResetsWidths(0, 1024));
    EXPECT_FALSE(ResolutionResetsWidths(1024, 1024));
    EXPECT_TRUE(ResolutionResetsWidths(1280, 1024));
}

TEST(OptionChainSettingsText, MalformedColumnLayoutsAreRefusedWhole) {
    const std::string longLayout = [] {
        // Grows by whole pairs until it is longer than kMaxColumnLayout, so the text ends on a
        // complete pair and not on a cut one.
        std::string t = "0:45";
        while (t.size() <= kMaxColumnLayout) t += ",1:45";
        return t;
    }();
    struct Case {
        std::string text;
        bool usable;
    } cases[] = {
        {"0:45,9:55,18:27", true},
        {"18:0", true},
        {"3:1024", true},
        {"", false},
        {"0:45,", false},          // a trailing separator
        {"0-45", false},           // not a pair
        {"19:45", false},          // no column 19
        {"-1:45", false},
        {"0:-5", false},           // a negative width
        {"0:1025", false},         // wider than the screen
        {"0:45;1:45", false},
        {"a:45", false},
        {"0:45:1", false},
        {longLayout, false},
    };
    // With 19 columns the valid numbers are 0 to 18. Widths run from 0 to 1024 inclusive, which is
    // why 3:1024 passes and 0:1025 does not. One bad pair refuses the entire text.
    for (const Case& c : cases) EXPECT_EQ(IsUsableColumnLayout(c.text, 19, 1024), c.usable) << c.text;
}

TEST(OptionChainViewState, RoundTripsItsWordsAndTitle) {
    VIEW_STATE in;
    in.gridShown = 0;
    in.gridLines = 0;
    in.highlight = 1;
    in.title = "OPTIONS CHAIN";
    const std::vector<uint8_t> blob = PackViewState(in);
    // After the words come two terminated texts: the first has no characters and takes one byte,
    // the title takes 13 and its terminator, so the blob is kViewStateWords + 15 bytes long.
    ASSERT_EQ(blob.size(), kViewStateWords + 1 + in.title.size() + 1);
    EXPECT_EQ(blob[kViewStateWords], 0);  // the first text is empty
    VIEW_STATE out;
    ASSERT_TRUE(UnpackViewState(blob.data(), blob.size(), out));
    EXPECT_EQ(out.gridShown, 0);
    EXPECT_EQ(out.gridLines, 0);
    EXPECT_EQ(out.highlight, 1);
    EXPECT_EQ(out.title, "OPTIONS CHAIN");
}

TEST(OptionChainViewState, ShortAndUnterminatedBlobsAreRefused) {
    VIEW_STATE in;
    in.title = "CHAIN";
    std::vector<uint8_t> blob = PackViewState(in);
    VIEW_STATE out;
    // A marker set before the refused calls; finding it unchanged at the end shows that none of
    // them altered the title.
    out.title = "kept";
    EXPECT_FALSE(UnpackViewState(nullptr, 0, out));
    EXPECT_FALSE(UnpackViewState(blob.data(), 11, out));
    // The words are complete here, but both texts are absent, and that is enough for a refusal.
    EXPECT_FALSE(UnpackViewState(blob.data(), kViewStateWords, out));  // no texts
    // The title's terminator cut off: nothing past the length is read.
    EXPECT_FALSE(UnpackViewState(blob.data(), blob.size() - 1, out));
    EXPECT_EQ(out.title, "kept");
}

TEST(OptionChainKeys, HeaderFocusOrderAndActions) {
    using C = COptionChain;
    struct Case {
        int control;
        UINT key;
        bool shift, grid;
        KeyAction action;
        // Its meaning follows the action: a control for kFocus, a side of the grid for kFocusGrid,
        // and -1 when there is nothing to focus.
        int target;
    } cases[] = {
        {C::kInstrument, VK_TAB, false, false, KeyAction::kFocus, C::kSymbol},
        {C::kSymbol, VK_TAB, false, false, KeyAction::kFocus, C::kExpiry},
        {C::kExpiry, VK_TAB, false, false, KeyAction::kFocus, C::kBlackScholes},
        {C::kBlackScholes, VK_TAB, false, false, KeyAction::kFocus, C::kGarmanKohlhagen},
        {C::kGarmanKohlhagen, VK_TAB, false, false, KeyAction::kFocus, C::kBlack76},
        {C::kBlack76, VK_TAB, false, false, KeyAction::kFocus, C::kInstrument},
        {C::kBlack76, VK_TAB, false, true, KeyAction::kFocusGrid, ocgrid::kCallSide},
        {C::kInstrument, VK_TAB, true, false, KeyAction::kFocus, C::kExpiry},  // before any chain
        {C::kInstrument, VK_TAB, true, true, KeyAction::kFocusGrid, ocgrid::kPutSide},
        {C::kSymbol, VK_TAB, true, true, KeyAction::kFocus, C::kInstrument},
        {C::kExpiry, VK_TAB, true, false, KeyAction::kFocus, C::kSymbol},
        {C::kBlackScholes, VK_TAB, true, false, KeyAction::kFocus, C::kExpiry},
        {C::kGarmanKohlhagen, VK_TAB, true, false, KeyAction::kFocus, C::kBlackScholes},
        {C::kBlack76, VK_TAB, true, true, KeyAction::kFocus, C::kGarmanKohlhagen},
        {C::kSymbol, VK_RETURN, false, false, KeyAction::kBuild, -1},
        {C::kBlack76, VK_RETURN, true, true, KeyAction::kBuild, -1},
        {C::kExpiry, VK_ESCAPE, false, true, KeyAction::kEscape, -1},
        {C::kInstrument, VK_DOWN, false, false, KeyAction::kNone, -1},
        {6, VK_TAB, false, false, KeyAction::kNone, -1},
    };
    // Tab runs from instrument through symbol, expiry and the three models. From the last it
    // enters the grid on the call side if there is one, else it wraps to the instrument. Shift+Tab
    // from the instrument enters on the put side, but without a grid it goes to the expiry and not
    // to the last model. Enter and Escape do the same whatever shift and grid are in the cases
    // here.
    for (const Case& c : cases) {
        const KEY_OUTCOME o = HeaderKeyOutcome(c.control, c.key, c.shift, c.grid);
        // The message leaves out grid, so for the two kBlack76 Tab cases, which differ only in
        // that flag, the expected action tells which one failed.
        EXPECT_EQ(o.action, c.action) << c.control << " key " << c.key << " shift " << c.shift;
        EXPECT_EQ(o.target, c.target) << c.control << " key " << c.key << " shift " << c.shift;
    }
}

}  // namespace
}  // namespace optionchain
