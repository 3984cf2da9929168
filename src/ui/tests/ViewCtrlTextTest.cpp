// A view's control texts read and written by slot: an edit keeps what is
// written, and an empty or out-of-range slot reads empty and takes no write.
#include "MdiTestSupport.h"

#include "ui/CGEdit.h"
#include "ui/ViewCtrlText.h"

using namespace mditest;

TEST_F(MdiTest, ControlTextsByTheirSlotAndNothingForAMissingControl) {
    CMDIChild* frame = Open(20);
    ASSERT_NE(frame, nullptr);
    TestView* view = ViewOf(frame);
    view->m_Controls.resize(2);
    ASSERT_EQ(view->CreateEditCtrl("NIFTY", WS_VISIBLE, CRect(0, 0, 80, 20), view, 0, CGEdit::kFree), 1);

    EXPECT_EQ(ui::CtrlText(*view, 0), "NIFTY");
    ui::SetCtrlText(*view, 0, "USDINR");
    EXPECT_EQ(ui::CtrlText(*view, 0), "USDINR");

    for (int missing : {1, 2, -1}) {
        ui::SetCtrlText(*view, missing, "X");
        EXPECT_EQ(ui::CtrlText(*view, missing), "") << missing;
    }
}
