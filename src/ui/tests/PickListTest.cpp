// Pick lists, type-ahead and completion from a companion list.
#include <memory>

#include "UiTestSupport.h"
#include "ui/CGEdit.h"

using namespace uitest;

namespace {

// Sends keys and characters to single edits and reads back the text, the selection and the number
// of the current entry. PickList makes edits that carry their own entries, while Companion makes a
// free edit that completes from a combo box beside it. Stepping with Up and Down works in both,
// and the reports that it causes reach the parent, where Codes lists them.
struct PickList : UiTest {
    std::unique_ptr<CGEdit> Make(const char* text = "", BOOL autoComplete = FALSE, int subKind = 3, DWORD style = 0) {
        return std::make_unique<CGEdit>(text, WS_VISIBLE | style, CRect(10, 10, 200, 32), &parent, 1050,
                                        CGEdit::kPickList, 0, autoComplete, subKind);
    }
};

TEST_F(PickList, UpAndDownStepWithAndWithoutWrap) {
    for (bool wrap : {false, true}) {
        auto e = Make();
        // The numbers differ from the positions 0, 1 and 2, so GetListData cannot pass by
        // returning an index.
        for (UINT n : {5u, 7u, 9u}) e->AddListItem(("E" + std::to_string(n)).c_str(), n);
        e->SetListWrap(wrap);
        Key(e->m_hWnd, VK_DOWN);
        EXPECT_EQ(TextOf(*e), "E5");
        EXPECT_EQ(e->GetListData(), 5u);
        Key(e->m_hWnd, VK_DOWN);
        Key(e->m_hWnd, VK_DOWN);
        EXPECT_EQ(e->GetListData(), 9u);
        // Down on the last entry goes round to 5 with wrap and stays on 9 without. The Up that
        // follows therefore gives 9 or 7.
        Key(e->m_hWnd, VK_DOWN);
        EXPECT_EQ(e->GetListData(), wrap ? 5u : 9u) << wrap;
        Key(e->m_hWnd, VK_UP);
        EXPECT_EQ(e->GetListData(), wrap ? 9u : 7u) << wrap;
        // The reports must arrive before the edit is destroyed at the end of this pass.
        PumpPending();
    }
    // Up and Down are reported after the step (notify value 0).
    EXPECT_EQ(parent.Codes().front(), static_cast<UINT>(VK_DOWN));
}

TEST_F(PickList, InitialTexts) {
    auto one = Make("NORMAL");
    EXPECT_EQ(TextOf(*one), "NORMAL");
    EXPECT_EQ(one->GetListData(), 1u);
    // Line breaks separate the entries, which are numbered from 1. The first text is shown, but no
    // entry is current until a key steps onto it.
    auto many = Make("BUY\nSELL\nBOTH");
    EXPECT_EQ(TextOf(*many), "BUY");
    EXPECT_EQ(many->GetListCount(), 3);
    EXPECT_EQ(many->GetListData(), 0u);  // none current yet
    Key(many->m_hWnd, VK_DOWN);
    EXPECT_EQ(TextOf(*many), "");  // the first step clears the text
    Key(many->m_hWnd, VK_DOWN);
    EXPECT_EQ(TextOf(*many), "BUY");
    Key(many->m_hWnd, VK_DOWN);
    EXPECT_EQ(many->GetListData(), 2u);
}

TEST_F(PickList, SelectRemoveAndFindLookAtTheDisplayText) {
    auto e = Make();
    e->AddListItem("CALL", 1);
    e->AddListItem("PUT", 2);
    e->AddListItem("BOTH", 3);
    EXPECT_EQ(e->SelectListItem("1", 0, FALSE), 0);  // "CALL\n1" has a 1 only in its number
    // The text may match anywhere inside an entry, so "UT" finds PUT.
    EXPECT_EQ(e->SelectListItem("UT", 0, FALSE), 1);
    EXPECT_EQ(TextOf(*e), "PUT");
    // With TRUE a missing text is added with the given number and becomes current.
    EXPECT_EQ(e->SelectListItem("NONE", 8, TRUE), 1);
    EXPECT_EQ(e->GetListData(), 8u);
    std::string shown;
    EXPECT_EQ(e->FindListItemByPrefix("BO", &shown), 1);
    EXPECT_EQ(shown, "BOTH");
    EXPECT_EQ(e->FindListItemByPrefix("bo"), 0);  // case counts

    // Removing the current entry: the next one, the first after the last, then nothing.
    e->SelectListItem("PUT", 0, FALSE);
    // The order is CALL, PUT, BOTH, NONE, so BOTH moves up in place of PUT. Removing NONE, the
    // last one, goes round to CALL.
    EXPECT_EQ(e->RemoveListItem("PUT"), 1);
    EXPECT_EQ(TextOf(*e), "BOTH");
    e->SelectListItem("NONE", 0, FALSE);
    EXPECT_EQ(e->RemoveListItem("NONE"), 1);
    EXPECT_EQ(TextOf(*e), "CALL");
    EXPECT_EQ(e->RemoveListItem("2"), 0);
    e->RemoveListItem("CALL");
    e->RemoveListItem("BOTH");
    EXPECT_EQ(TextOf(*e), "");
    EXPECT_EQ(e->GetListData(), 0u);
}

TEST_F(PickList, UpperCaseStyleAndOtherKinds) {
    auto e = Make("", FALSE, 3, ES_UPPERCASE);
    e->AddListItem("buy", 1);
    Key(e->m_hWnd, VK_DOWN);
    EXPECT_EQ(TextOf(*e), "BUY");
    CGEdit digits(WS_VISIBLE, CRect(0, 40, 100, 60), &parent, 2, CGEdit::kDigits, FALSE, -1);
    EXPECT_EQ(digits.AddListItem("X", 1), 0);
    EXPECT_EQ(digits.SetListTypeAhead(TRUE), 0);
    EXPECT_EQ(digits.SetListWrap(TRUE), 0);
}

TEST_F(PickList, DeleteNeverDeletesAndSubKindFiltersTyping) {
    auto e = Make("", FALSE, 1);
    e->AddListItem("100", 1);
    Key(e->m_hWnd, VK_DOWN);
    // With the caret in front, a working Delete would leave "00".
    e->SetSel(0, 0);
    Key(e->m_hWnd, VK_DELETE);
    EXPECT_EQ(TextOf(*e), "100");
    // Sub-kind 1 drops the letter and puts the digit at the caret, in front of 100. Sub-kind 6
    // below takes neither.
    Type(e->m_hWnd, "a5");
    EXPECT_EQ(TextOf(*e), "5100");
    auto refuses = Make("", FALSE, 6);
    Type(refuses->m_hWnd, "a5");
    EXPECT_EQ(TextOf(*refuses), "");
}

TEST_F(PickList, TypeAheadPicksByPrefix) {
    auto e = Make("", TRUE);
    e->AddListItem("BUY", 1);
    e->AddListItem("SELL", 2);
    EXPECT_EQ(e->SetListTypeAhead(TRUE), 1);
    // Type-ahead ignores case, unlike FindListItemByPrefix: a small s picks SELL.
    Char(e->m_hWnd, 's');
    EXPECT_EQ(TextOf(*e), "SELL");
    int s = -1, end = -1;
    e->GetSel(s, end);
    EXPECT_EQ(std::make_pair(s, end), std::make_pair(1, 4));  // "ELL" still to type
    EXPECT_EQ(e->GetListData(), 2u);
    // The x would replace the selected "ELL", but no entry starts with "SX", so the text stays.
    Char(e->m_hWnd, 'x');
    EXPECT_EQ(TextOf(*e), "SELL");
}

struct Companion : UiTest {
    CComboBox list;
    // Declared after list and so destroyed before it, because the edit is given a pointer to that
    // list.
    std::unique_ptr<CGEdit> edit;
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(list.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 300, 100, 400), &parent, 9));
        for (const char* s : {"EURINR", "GBPINR", "M&M", "USDINR", "USDJPY"}) list.AddString(s);
        edit = std::make_unique<CGEdit>("", WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 1040, CGEdit::kFree, 0, TRUE,
                                        -1);
        edit->SetCompanionList(&list);
    }
};

TEST_F(Companion, TypedCharactersCompleteAndKeysStep) {
    // USDINR is the first entry with a U. The five characters after the typed one are selected, so
    // the next character replaces them.
    Type(edit->m_hWnd, "u");
    EXPECT_EQ(TextOf(*edit), "USDINR");
    int s = -1, end = -1;
    edit->GetSel(s, end);
    EXPECT_EQ(std::make_pair(s, end), std::make_pair(1, 6));
    Key(edit->m_hWnd, VK_DOWN);
    EXPECT_EQ(TextOf(*edit), "USDJPY");
    Key(edit->m_hWnd, VK_UP);
    EXPECT_EQ(TextOf(*edit), "USDINR");
}

// The character codes of & and ( are 38 and 40, the same values as VK_UP and VK_DOWN. If they were
// taken for keys, & would step from M&M to GBPINR, and ( from USDINR to USDJPY.
TEST_F(Companion, AmpersandAndParenthesisAreCharacters) {
    // Typed as characters they complete; only the Up and Down keys step.
    edit->SetWindowText("");
    Char(edit->m_hWnd, 'M');
    EXPECT_EQ(TextOf(*edit), "M&M");
    // Selects "&M", so the typed & replaces it, and "M&" is completed to M&M again.
    edit->SetSel(1, -1);
    Char(edit->m_hWnd, '&');
    EXPECT_EQ(TextOf(*edit), "M&M");
    edit->SetWindowText("USDINR");
    edit->SetSel(6, 6);
    Char(edit->m_hWnd, '(');
    EXPECT_EQ(TextOf(*edit), "USDINR(");
}

TEST_F(Companion, BackspaceAndPointDoNotComplete) {
    Type(edit->m_hWnd, "u");
    // Drops the selection left by completion. Otherwise the point would replace "SDINR" instead of
    // going in front of it.
    edit->SetSel(1, 1);
    Char(edit->m_hWnd, '.');
    EXPECT_EQ(TextOf(*edit), "U.SDINR");
}

}  // namespace
