// The spread combination page and the cross-currency page: their searches,
// the batches they hand to a real market watch and the rows that become.
#include <gtest/gtest.h>

#include "common/WindowMessages.h"
#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "securities/CCrossCurrencyList.h"
#include "securities/CSpreadCombinationList.h"
#include "securities/tests/SecListFixture.h"
#include "ui/CGEdit.h"

namespace seclisttest {
namespace {

// Seeds a database with two spread contracts and three cross-currency pairs, then drives the two
// pair pages through their controls as a user would. Each test searches, reads the page's rows and
// status text, and checks which fields are enabled. The hand-over tests first open a market watch
// and select a row in it, then compare the batch the page recorded with the rows it lists. Pending
// messages are pumped after that, and the rows counted in the grid show that the watch took the
// batch.
class Pairs : public SecListFixture {
protected:
    void SetUp() override {
        SecListFixture::SetUp();
        AddSpread(1001, 1004, "FUTCUR", "USDINR", "GBPINR");
        AddSpread(1002, 1001, "FUTCUR", "EURINR", "USDINR");
        AddCross(1001, 1002, "FUTCUR", "USDEUR");
        AddCross(1002, 1004, "FUTCUR", "EURGBP");
        AddCross(1004, 1001, "FUTCUR", "GBPUSD");
    }
    // The copies bring no terminator with them, so the zeroed struct supplies the bytes after each
    // text. Every text must fit its field. Both legs get the same instrument, expiry, strike and
    // option type and differ in token and symbol, which lets a search on the first symbol tell the
    // contracts apart.
    void AddSpread(int32_t a, int32_t b, const char* instrument, const char* s1, const char* s2) {
        ldb_spdcontract_info s{};
        s.leg1_token = a;
        s.leg2_token = b;
        std::memcpy(s.leg1_instrument, instrument, std::strlen(instrument));
        std::memcpy(s.leg2_instrument, instrument, std::strlen(instrument));
        std::memcpy(s.leg1_symbol, s1, std::strlen(s1));
        std::memcpy(s.leg2_symbol, s2, std::strlen(s2));
        s.leg1_expiry = s.leg2_expiry = Expiry();
        s.leg1_strike = s.leg2_strike = -1;
        std::memcpy(s.leg1_option_type, "XX", 2);
        std::memcpy(s.leg2_option_type, "XX", 2);
        // A failed store leaves just this helper, so SetUp goes on to the next record. The failure
        // is fatal all the same, and gtest then skips the test body.
        ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, s), 0);
    }
    // One symbol fills both legs, the name and the pair's own symbol, so the two legs of a pair
    // differ in their tokens alone.
    void AddCross(int32_t a, int32_t b, const char* instrument, const char* symbol) {
        ldb_crosscurrency_info c{};
        c.cc_token = a;
        c.cc_token2 = b;
        std::memcpy(c.leg1_instrument, instrument, std::strlen(instrument));
        std::memcpy(c.leg2_instrument, instrument, std::strlen(instrument));
        std::memcpy(c.leg1_symbol, symbol, std::strlen(symbol));
        std::memcpy(c.leg2_symbol, symbol, std::strlen(symbol));
        c.leg1_expiry = c.leg2_expiry = Expiry();
        std::memcpy(c.cc_name, symbol, std::strlen(symbol));
        std::memcpy(c.cc_symbol, symbol, std::strlen(symbol));
        ASSERT_EQ(Add(-1, REC_COM_CROSSCURRENCY, c), 0);
    }
    // BM_SETCHECK changes the box without a click notification, so the page learns of the new
    // state when it reads the box.
    void Check(CWnd& page, UINT id, bool on) {
        ::SendMessage(Ctl(page, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Keeps the grid's display order; the values returned are row ids that GetRowType accepts, not
    // positions.
    std::vector<int> RowsOfType(int type) {
        std::vector<int> out;
        for (int r : Grid().GetRowOrder())
            if (View().GetRowType(r) == type) out.push_back(r);
        return out;
    }
};

TEST_F(Pairs, SpreadSearchListsAllOrByLegAndRefusesANoMatchTypeHandOver) {
    CSpreadCombinationList& page = *OpenSheet(ID_SPREAD_COMBINATION_LIST).GetSpreadPage();
    EXPECT_TRUE(page.Rows().empty());  // nothing until a search
    Click(page, CSpreadCombinationList::kSearch);
    EXPECT_EQ(page.Rows().size(), 2u);
    EXPECT_EQ(page.GetStatus(), "2 records found.");
    Pick(page, CSpreadCombinationList::kInstrumentCombo, "FUTCUR");
    EXPECT_TRUE(::IsWindowEnabled(Ctl(page, CSpreadCombinationList::kSymbol1)));
    // EURINR is the first leg of 1002/1001 alone, so one row remains. USDINR, the first leg of the
    // other contract, does not match.
    SetText(page, CSpreadCombinationList::kSymbol1, "EUR");
    Click(page, CSpreadCombinationList::kSearch);
    ASSERT_EQ(page.Rows().size(), 1u);
    EXPECT_EQ(page.Rows()[0].first, 1002);
    SetText(page, CSpreadCombinationList::kSymbol1, "ZZZ");
    Click(page, CSpreadCombinationList::kSearch);
    EXPECT_EQ(page.GetStatus(), "No records found.");
    EXPECT_FALSE(::IsWindowEnabled(Ctl(page, CSpreadCombinationList::kSelectAll)));
    // Going back to ALL greys the symbol field but starts no search. The list stays empty from the
    // ZZZ search until Search is clicked again, and Select All needs those rows.
    Pick(page, CSpreadCombinationList::kInstrumentCombo, "ALL");
    EXPECT_FALSE(::IsWindowEnabled(Ctl(page, CSpreadCombinationList::kSymbol1)));
    EXPECT_EQ(page.Rows().size(), 0u);
    Click(page, CSpreadCombinationList::kSearch);
    // Normal is ticked from the start, so clearing it leaves no match type chosen, although rows
    // are selected.
    Check(page, CSpreadCombinationList::kNormal, false);
    Click(page, CSpreadCombinationList::kSelectAll);
    Click(page, CSpreadCombinationList::kSetToMW);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "Select atleast one Match Type.");
}

TEST_F(Pairs, SpreadHandOverGivesOneEntryPerCheckedTypeInOrderAndBecomesRows) {
    Open();
    // Takes the fourth row in display order, so the watch must open with at least four rows.
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    CSpreadCombinationList& page = *OpenSheet(ID_SPREAD_COMBINATION_LIST).GetSpreadPage();
    Click(page, CSpreadCombinationList::kSearch);
    // Normal stays ticked as well, so each pair goes out twice.
    Check(page, CSpreadCombinationList::kPriceVariation, true);
    Click(page, CSpreadCombinationList::kSelectAll);
    Click(page, CSpreadCombinationList::kSetToMW);
    const auto& batch = CPairListPage::Handed(WM_MW_ADD_SPREADS);
    ASSERT_EQ(batch.size(), 4u);
    // The tokens come from the page's own rows, so the test does not depend on how the search
    // sorts them.
    const int32_t a = page.Rows()[0].first, b = page.Rows()[1].first;
    // Pairs run in the outer order and match types in the inner one: two pairs with types 1 and 3
    // give a1, a3, b1, b3.
    const int32_t expected[4][2] = {{a, 1}, {a, 3}, {b, 1}, {b, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(batch[i].first, expected[i][0]);
        EXPECT_EQ(batch[i].match, expected[i][1]);
    }
    // The batch is checked before this point; the watch's rows are counted after the pending
    // messages have run.
    testsupport::PumpPending();
    EXPECT_EQ(RowsOfType(kMwSpread).size(), 4u);
    EXPECT_TRUE(platform::display::SaveWindowPng(CSecListSheet::GetOpen()->GetSafeHwnd(),
                                                 testsupport::OutputPath("spread_combinations.png")));
}

TEST_F(Pairs, CrossCurrencyOpensListedAndHandsSelectedPairsWithMatchZero) {
    Open();
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    CPropertySheet sheet("Currency", nullptr, 0);
    CCrossCurrencyList page;
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
    testsupport::PumpPending();
    EXPECT_EQ(CCrossCurrencyList::GetOpen(), &page);
    // Unlike the spread page, this one is filled as soon as it opens, with no search.
    EXPECT_EQ(page.Rows().size(), 3u);
    EXPECT_EQ(page.GetStatus(), "3 records found.");
    Pick(page, CCrossCurrencyList::kInstrumentCombo, "FUTCUR");
    EXPECT_TRUE(::IsWindowEnabled(Ctl(page, CCrossCurrencyList::kExpiry1)));
    // The expiry fields are date edits: a character no date has is refused.
    for (UINT id : {UINT{CCrossCurrencyList::kExpiry1}, UINT{CCrossCurrencyList::kExpiry2}}) {
        // FromHandlePermanent finds a window object just where one is attached to the control, so
        // a plain edit field would give null here.
        auto* edit = dynamic_cast<CGEdit*>(CWnd::FromHandlePermanent(Ctl(page, id)));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetKind(), CGEdit::kDate);
        EXPECT_FALSE(edit->TypeChar('#'));
        EXPECT_TRUE(edit->TypeChar('2'));
    }
    // The loop left a typed 2 in both fields, which would otherwise count as an expiry in the next
    // search.
    SetText(page, CCrossCurrencyList::kExpiry1, "");
    SetText(page, CCrossCurrencyList::kExpiry2, "");
    SetText(page, CCrossCurrencyList::kSymbol1, "EUR");
    Click(page, CCrossCurrencyList::kSearch);  // both expiries empty: any expiry
    // The match starts at the beginning of the symbol: EURGBP (1002) is found, while USDEUR, with
    // EUR at its end, is not.
    ASSERT_EQ(page.Rows().size(), 1u);
    EXPECT_EQ(page.Rows()[0].first, 1002);
    Pick(page, CCrossCurrencyList::kInstrumentCombo, "ALL");
    EXPECT_FALSE(::IsWindowEnabled(Ctl(page, CCrossCurrencyList::kExpiry1)));
    Click(page, CCrossCurrencyList::kSearch);
    Click(page, CCrossCurrencyList::kSelectAll);
    Click(page, CCrossCurrencyList::kSetToMW);
    const auto& batch = CPairListPage::Handed(WM_MW_ADD_CROSS_CURRENCY);
    ASSERT_EQ(batch.size(), 3u);
    // The batch follows the order of the list, one entry per pair, and match stays 0 because these
    // pairs have no match type.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(batch[i].first, page.Rows()[i].first);
        EXPECT_EQ(batch[i].match, 0);
    }
    testsupport::PumpPending();
    EXPECT_EQ(RowsOfType(kMwCross).size(), 3u);
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet.GetSafeHwnd(), testsupport::OutputPath("crosscurrency_list.png")));
    sheet.DestroyWindow();
    // The page is declared after the sheet and so is destroyed first; taking it out keeps the
    // sheet from holding a pointer to a dead page.
    sheet.RemovePage(&page);
}

}  // namespace
}  // namespace seclisttest
