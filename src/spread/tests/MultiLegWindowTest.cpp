// The multi-leg window driven as a dealer drives it: requests fill its legs,
// Enter validates and sends, and what reaches the host is read back.
#include "MultiLegFixture.h"

namespace mltest {
namespace {

TEST_F(MultiLegTest, SpreadRowOpensBuySpreadAndSends2100) {
    OpenOn(SpreadRow(1));
    EXPECT_EQ(window->ControlText(ML_ORDER_TYPE), "BSP");
    EXPECT_EQ(window->ControlText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->ControlText(ML_LEG2_SYMBOL), "USDINR") << window->ControlText(ML_LEG2_INSTRUMENT) << "/" << window->GetLastRequestLeg();
    EXPECT_EQ(window->ControlText(ML_LEG2_EXPIRY), kFarExpiry);
    EXPECT_EQ(window->ControlText(FLD_BUY_SELL), "SELL");
    EXPECT_EQ(window->ControlText(ML_LEG2_SIDE), "BUY");
    EXPECT_EQ(window->GetLegColours().back, 0x980606u);
    EXPECT_EQ(Status(), "MULTILEG ORDER ENTRY | Press Enter to Validate the Order.");
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "0.0125");
    Save("multileg_bsp.png");
    Validate();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << Message() << " / " << Status() << " state " << window->GetEntryState();
    EXPECT_EQ(Code(sent[0]), 2100);
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    EXPECT_EQ(window->LabelText(0), "MULTILEG Order Complete...");
}

}  // namespace
}  // namespace mltest
