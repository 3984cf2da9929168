// The criteria bar under the dealer's keys on the headless display, and the
// pictures of the bar in its arrangements.
#include "InquiryFixture.h"

namespace inqtest {
namespace {

class InquiryKeysTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        RegisterTasks({1, 2, 3});
    }
    void FocusOn(int n) {
        window->GetCtrl(n)->SetFocus();
        PumpPending();
    }
};

TEST_F(InquiryKeysTest, CyclingMktSetsTheBookTypeOfTheLetter) {
    ASSERT_EQ(Show(6), 1);
    window->GetCtrl(W::kMkt)->EnableWindow(TRUE);
    FocusOn(W::kMkt);
    const std::vector<std::pair<std::string, std::string>> kSteps = {
        {"O", "Odd Lot"}, {"D", "Retail Debt"}, {"A", "Auction"}, {"A", "Auction"}};
    for (const auto& [letter, book] : kSteps) {
        Key(VK_DOWN);
        EXPECT_EQ(Text(W::kMkt), letter);
        EXPECT_EQ(Text(W::kBookType), book) << letter;
    }
    Key(VK_UP);
    EXPECT_EQ(Text(W::kMkt), "D");
    EXPECT_EQ(Text(W::kBookType), "Retail Debt");
}

TEST_F(InquiryKeysTest, CyclingTheInstrumentSetsTheFieldsOfItsClass) {
    ASSERT_EQ(Show(6), 1);
    FocusOn(W::kInstrument);
    // Mode 6 lists every instrument, in the database's name order, and wraps.
    std::vector<std::string> seen;
    for (size_t i = 0; i < ListOf(W::kInstrument).size(); ++i) {
        Key(VK_DOWN);
        const std::string name = Text(W::kInstrument);
        seen.push_back(name);
        if (name == "OPTCUR") {
            EXPECT_EQ(Text(W::kStrike), "STRIKE");
            EXPECT_TRUE(Enabled(W::kOptionType));
        } else if (name == "FUTCUR" || name == "FUTIRT" || name == "FUIIDX") {
            EXPECT_EQ(Text(W::kExpiry), "DDMMMYYYY") << name;
            EXPECT_TRUE(Enabled(W::kExpiry)) << name;
            EXPECT_FALSE(Enabled(W::kStrike)) << name;
        } else {  // equity-style: the auction fields
            EXPECT_EQ(Text(W::kMkt), "A") << name;
            EXPECT_EQ(Text(W::kSeries), "GS") << name;
            EXPECT_FALSE(Enabled(W::kExpiry)) << name;
        }
    }
    EXPECT_EQ(seen.size(), 6u);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());  // each once before it wraps
}

TEST_F(InquiryKeysTest, CyclingTheBookTypeSetsMkt) {
    ASSERT_EQ(Show(2), 1);
    window->GetCtrl(W::kBookType)->ShowWindow(SW_SHOW);  // hidden in the market inquiry
    FocusOn(W::kBookType);
    Key(VK_DOWN);
    EXPECT_EQ(Text(W::kBookType), "Odd Lot");
    EXPECT_EQ(Text(W::kMkt), "O");
    EXPECT_FALSE(Enabled(W::kAuctionNo));
    Key(VK_DOWN);
    EXPECT_EQ(Text(W::kBookType), "Retail Debt");
    EXPECT_EQ(Text(W::kMkt), "D");
    Key(VK_DOWN);  // wraps
    EXPECT_EQ(Text(W::kBookType), "Regular Lot");
    EXPECT_EQ(Text(W::kMkt), "N");
}

TEST_F(InquiryKeysTest, EnterSubmitsAndAKeyOtherThanEnterClearsTheStatusLine) {
    ASSERT_EQ(Show(1), 1);
    FocusOn(W::kSymbol);
    Set(W::kSymbol, "");
    for (char c : std::string("USDINR")) Key(static_cast<UINT>(c));
    Set(W::kExpiry, "01JAN2027");
    Key(VK_RETURN);
    EXPECT_EQ(Status(), "Not a valid contract");  // Enter itself leaves the text
    FocusOn(W::kSymbol);
    Key(VK_END);
    EXPECT_EQ(Status(), "");
    Set(W::kExpiry, kExpiry);
    FocusOn(W::kExpiry);
    Key(VK_RETURN);
    EXPECT_EQ(tasks.created, 1);
    EXPECT_EQ(int32_t{tasks.started.at(0).token}, kFutToken);
}

TEST_F(InquiryKeysTest, EscResetsTheBarExceptInAPermanentWindow) {
    ASSERT_EQ(Show(1), 1);
    Set(W::kSymbol, "USDINR");
    Set(W::kExpiry, kExpiry);
    frame->GetState().view_mode = 3;
    FocusOn(W::kSymbol);
    Key(VK_ESCAPE);
    EXPECT_EQ(Text(W::kSymbol), "USDINR");
    EXPECT_TRUE(frame->IsWindowVisible());
    frame->GetState().view_mode = 0;
    FocusOn(W::kSymbol);
    Key(VK_ESCAPE);
    EXPECT_EQ(Text(W::kSymbol), "SYMBOL");
    EXPECT_EQ(Text(W::kExpiry), "DDMMMYYYY");
    EXPECT_EQ(Text(W::kInstrument), "FUTCUR");
    EXPECT_EQ(Text(W::kBookType), "Regular Lot");
    EXPECT_EQ(Text(W::kDiv), "0");
    EXPECT_FALSE(frame->IsWindowVisible());
}

// ---- Pictures ----------------------------------------------------------------------------------------

TEST_F(InquiryKeysTest, Pictures) {
    selection.watch = FakeSelection::Contract("N", "OPTCUR", "USDINR", kExpiry, "74.5", "CE");
    ASSERT_EQ(Show(1), 1);
    Save("inquiry_standard.png");
    ASSERT_EQ(Show(2), 1);
    Set(W::kInt, "0.00");
    Save("inquiry_compact.png");
    selection.watch = FakeSelection::Contract("S", "FUTCUR", "USDINR", kExpiry);
    selection.legs[0] = kFutToken;
    selection.legs[1] = kFutLaterToken;
    ASSERT_EQ(Show(3), 1);
    Save("inquiry_spread.png");
    selection.watch = {};
    ASSERT_EQ(Show(1), 1);
    Set(W::kSymbol, "EURINR");
    Set(W::kExpiry, kExpiry);
    window->RunDefaultAction();
    Save("inquiry_refused.png");
}

}  // namespace
}  // namespace inqtest
