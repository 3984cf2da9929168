// The colour record table as the wiring fills it in a running terminal: each
// coloured kind has a row of its record's size whose accessor reaches the
// record of a window of that kind.
#include <gtest/gtest.h>

#include <memory>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/ColourRecords.h"
#include "common/WindowKinds.h"
#include "harness/TerminalHarness.h"
#include "platform/framework/CWnd.h"

namespace {

// Checks each row against a freshly made window object of its kind, and the main frame's row
// against the running frame. The terminal is started first because its wiring fills the table.
TEST(ColourRecords, EveryColouredKindHasARowThatReachesItsWindowsRecord) {
    harness::TerminalHarness t;
    ASSERT_TRUE(t.Configure());
    ASSERT_TRUE(t.Start());
    // What is expected of a kind's row: the record's size in bytes, and whether the row also has
    // an accessor for a record that is shared and needs no window.
    struct Kind {
        int kind;
        size_t bytes;
        bool shared;
    };
    // The sizes are whole numbers of 4 byte colours: the market watch's 44 bytes, for example,
    // hold 11 of them.
    const Kind kinds[] = {{kKindLogon, 8, false},          {kKindCMTicker, 12, false},
                          {kKindFOTicker, 12, false},      {kKindMessageWindow, 8, false},
                          {kKindMBP, 32, false},           {kKind91TBillMBP, 32, false},
                          {kKindAssetWindow, 32, false},   {kKindMarketWatch, 44, false},
                          {kKindSpdMBPDetails, 16, true},  {kKindComInquiryWnd, 16, false},
                          {kKindOutstandingOrdersInq, 16, false}, {kKindPreviousTradesInq, 16, false},
                          {kKindFullMessageWindow, 12, false},    {kKindMktInq, 12, true},
                          {kKindMBO, 32, true},            {kKindOrderWindow, 32, false},
                          {kKindMultiLegOrderWindow, 16, false},  {kKindTradeWindow, 24, false},
                          {kKindSnapQuote, 28, true},      {kKindSpdOutOrdDetails, 8, true},
                          {kKindActivityLogInq, 16, true}, {kKindSpdActivityLog, 12, true},
                          {kKindOrderStatusWin, 16, true}, {kKindSpdOrderStatusWin, 16, true},
                          {kKindAucInquiry, 16, true},     {kKindOTCMBP, 32, false},
                          {kKindMBAWnd, 44, false},        {kKindOptionChain, 48, false}};
    for (const Kind& k : kinds) {
        const COLOUR_RECORD_ROW* row = FindColourRecord(k.kind);
        // Ends the whole test, since the row is used below; the kind's number in the message tells
        // which one is missing.
        ASSERT_NE(row, nullptr) << k.kind;
        EXPECT_EQ(row->size, k.bytes) << k.kind;
        EXPECT_EQ(row->shared != nullptr, k.shared) << k.kind;
        if (row->shared) {
            // A shared record is reached by index. There is exactly one, so index 0 gives it and
            // index 1 must give null.
            EXPECT_NE(row->shared(0), nullptr) << k.kind;
            EXPECT_EQ(row->shared(1), nullptr) << k.kind;
        }
        const CRuntimeClass* cls = shell::GetViewClass(k.kind);
        ASSERT_NE(cls, nullptr) << k.kind;
        // Only the C++ object is made, with no window behind it, so the accessor has to find the
        // record in the object alone. The pointer frees it at the end of the round.
        std::unique_ptr<CObject> object(cls->CreateObject());
        auto* window = dynamic_cast<CWnd*>(object.get());
        ASSERT_NE(window, nullptr) << k.kind;
        EXPECT_NE(row->record(window), nullptr) << k.kind;
        CWnd other;
        // A plain CWnd is of no coloured kind, so the accessor must check the type and answer null
        // instead of reading a record that is not there.
        EXPECT_EQ(row->record(&other), nullptr) << k.kind;
    }
    // The main frame's colour: one value, reached on the running frame.
    const COLOUR_RECORD_ROW* frame = FindColourRecord(kKindVRANMain);
    ASSERT_NE(frame, nullptr);
    // One COLORREF of 4 bytes.
    EXPECT_EQ(frame->size, 4u);
    ASSERT_NE(t.Session().GetMainFrame(), nullptr);
    EXPECT_NE(frame->record(t.Session().GetMainFrame()), nullptr);
    EXPECT_TRUE(t.Close());
}

}  // namespace
