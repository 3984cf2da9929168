/*
 * Drives CColorScheme directly, without the settings page, over a fake session whose views hold
 * colour records and count how often they are told to repaint. Constructing the scheme takes a
 * census of the open windows and sizes its arrays from it, so each test opens its windows first.
 * CollectFromWindows then copies records from the views into the arrays, and PushToWindows copies
 * them back and notifies the views through the message queue. The tests fill one side with a
 * recognisable byte and look for it on the other, up to and just past the end of a record.
 */
#include <gtest/gtest.h>

#include "SchemeTestSupport.h"
#include "test-support/Pump.h"
#include "themes/CColorScheme.h"

using schemetest::ColourView;
using schemetest::FakeSession;

namespace {

// Reads colour f from bytes 4 * f onward; a view filled with 0xAB gives 0xABABABAB.
uint32_t Field(const ColourView* v, int f) {
    uint32_t x;
    std::memcpy(&x, v->record + 4 * f, 4);
    return x;
}

TEST(ColourSchemeCensus, TitlesNumberTwoUntitledMarketWatchesAndNameALoneOne) {
    FakeSession s;
    s.Open(kKindMarketWatch, -1, 2);
    s.Open(kKindMarketWatch, -1, 4);
    s.Open(kKindLogon);
    CColorScheme scheme(s);
    // This is not the kind opened last: the logon view was opened after both market watches.
    ASSERT_EQ(scheme.m_census.lastKind, kKindMarketWatch);
    // Counts kinds, not windows: three windows of two kinds give 2.
    EXPECT_EQ(scheme.m_census.kindCount, 2);
    const WINDOWS_CREATED& mw = scheme.m_census.perKind[kKindMarketWatch];
    EXPECT_EQ(mw.count, 2);
    // There are five title slots even though only two windows are open.
    ASSERT_EQ(mw.titles.size(), 5u);
    // The number in a title is the window's place in the count; the panes themselves are numbered
    // 2 and 4.
    EXPECT_EQ(mw.titles[0], "Market Watch- 1");
    EXPECT_EQ(mw.titles[1], "Market Watch- 2");
    EXPECT_EQ(scheme.m_census.perKind[kKindLogon].titles[0], "Logon Screen");
    EXPECT_EQ(scheme.m_arrMktWatch.GetSize(), 2);  // one record per counted market watch
    // Turns a pane number into an index in the record array: 4 is the second pane, so 1, and a
    // number no pane has gives -1.
    EXPECT_EQ(scheme.FindMarketWatch(4), 1);
    EXPECT_EQ(scheme.FindMarketWatch(3), -1);

    scheme.SetTitleIds();
    EXPECT_EQ(scheme.m_census.perKind[kKindMarketWatch].titleId, 61341u);
}

TEST(ColourSchemeCensus, AHiddenOrInactiveWindowIsNotCountedAndABlankPaneTitleIsNoTitle) {
    FakeSession s;
    ColourView* one = s.Open(kKindMarketWatch, -1, 1);
    s.Open(kKindMarketWatch, -1, 2)->ShowWindow(SW_HIDE);
    // A title of one blank counts as none, so the window falls back to its kind's name, without a
    // number because it is alone.
    one->m_strTitle = " ";
    CColorScheme scheme(s);
    EXPECT_EQ(scheme.m_census.perKind[kKindMarketWatch].count, 1);
    EXPECT_EQ(scheme.m_census.perKind[kKindMarketWatch].titles[0], "Market Watch");
    std::string title;
    EXPECT_EQ(scheme.GetWindowTitle(kKindMarketWatch, 0, title), 0);
    EXPECT_EQ(scheme.GetWindowTitle(kKindVRANMain, 0, title), 0);

    FakeSession none;
    none.Open(kKindLogon);
    none.registry.SetShown(kKindLogon, 0, 0);
    CColorScheme empty(none);
    EXPECT_EQ(empty.m_census.kindCount, 0);
    EXPECT_EQ(empty.m_arrMktWatch.GetSize(), 0);
    const uint8_t record[44] = {7};
    // The result is the index of the new record. Adding the same bytes twice gives 0 and then 1,
    // so equal records are not merged.
    EXPECT_EQ(empty.AddMarketWatchColors(record), 0);
    EXPECT_EQ(empty.AddMarketWatchColors(record), 1);
}

TEST(ColourSchemeCopy, CollectAndPushStayWithinTheArraysAndLeaveMarketByOrderAlone) {
    FakeSession s;
    ColourView* msg0 = s.Open(kKindMessageWindow);
    ColourView* msg1 = s.Open(kKindMessageWindow);
    ColourView* mbo = s.Open(kKindMBO);
    ColourView* trade = s.Open(kKindTradeWindow);
    msg0->Fill(0x11);
    msg1->Fill(0x22);
    mbo->Fill(0x33);
    trade->Fill(0x44);
    CColorScheme scheme(s);
    scheme.CollectFromWindows();
    EXPECT_EQ(scheme.m_arrMessage.At(0)[0], 0x11);
    // Byte 7 is the last of a message window's 8-byte record, as byte 23 is the last of the trade
    // window's 24.
    EXPECT_EQ(scheme.m_arrMessage.At(1)[7], 0x22);
    EXPECT_EQ(scheme.m_arrMbo.At(0)[0], 0);  // kind 12 moves only between arrays and files
    EXPECT_EQ(scheme.m_arrTrade.At(0)[23], 0x44);

    std::memset(scheme.m_arrMessage.At(1), 0x55, 8);
    // Changed in the array only, so that the push can be seen to leave the window's own 0x33 in
    // place.
    std::memset(scheme.m_arrMbo.At(0), 0x66, 32);
    std::memset(scheme.m_arrTrade.At(0), 0x77, 24);
    scheme.m_bModified = 1;
    scheme.PushToWindows();
    EXPECT_EQ(scheme.m_bModified, 0);
    EXPECT_EQ(msg1->record[7], 0x55);
    EXPECT_EQ(msg1->record[8], 0x22);  // nothing past the 8-byte record
    EXPECT_EQ(mbo->record[0], 0x33);
    EXPECT_EQ(trade->record[23], 0x77);
    EXPECT_EQ(trade->record[24], 0x44);
    // The kMBO window is told as well, although its record was not moved.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return msg0->told && msg1->told && trade->told && mbo->told; }));
}

TEST(ColourSchemeCopy, AListedPushTellsOnlyTheListedWindows) {
    FakeSession s;
    ColourView* msg0 = s.Open(kKindMessageWindow);
    ColourView* msg1 = s.Open(kKindMessageWindow);
    CColorScheme scheme(s);
    std::memset(scheme.m_arrMessage.At(0), 0x5A, 8);
    scheme.m_bNotifyListed = 1;
    scheme.m_bModified = 1;
    scheme.PushToWindows();  // an empty list: the records move, nobody is told
    // Lets any message already posted arrive, so that a count of 0 really means nobody was told.
    testsupport::PumpPending();
    EXPECT_EQ(msg0->record[0], 0x5A);
    EXPECT_EQ(scheme.m_bModified, 0);
    EXPECT_EQ(msg0->told + msg1->told, 0);

    // Slot 0 of the list names instance 1, the second message window.
    scheme.m_notify[kKindMessageWindow].instance[0] = 1;
    scheme.m_notify[kKindMessageWindow].count = 1;
    // m_bModified is already 0 here and the listed window is still told, so the notification does
    // not depend on that flag.
    scheme.PushToWindows();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return msg1->told == 1; }));
    EXPECT_EQ(msg0->told, 0);
    // The push empties the list, so a listing counts for one push.
    EXPECT_EQ(scheme.m_notify[kKindMessageWindow].count, 0);
}

TEST(ColourSchemeDefaults, BuiltInColoursLeaveTheOptionChainAndTheSnapQuoteTail) {
    FakeSession s;
    ColourView* chain = s.Open(kKindOptionChain);
    ColourView* snap = s.Open(kKindSnapQuote);
    ColourView* mw = s.Open(kKindMarketWatch, -1, 1);
    ColourView* asset = s.Open(kKindAssetWindow);
    for (ColourView* v : {chain, snap, mw, asset}) v->Fill(0xAB);
    CColorScheme scheme(s);
    scheme.SetDefaultColors();
    EXPECT_EQ(chain->record[0], 0xAB);
    // Colours are stored with red in the lowest byte: 0x009664 is RGB(100, 150, 0).
    EXPECT_EQ(Field(snap, 0), 0x009664u);
    EXPECT_EQ(Field(snap, 1), 0u);
    for (int f = 2; f < 7; ++f) EXPECT_EQ(Field(snap, f), 0xABABABABu) << f;
    EXPECT_EQ(Field(mw, 6), 0xF000F0u);
    // RGB(240, 0, 240).
    EXPECT_EQ(Field(mw, 7) >> 24, 0u);  // a system colour, not the marker
    // The system colour's value depends on the machine, so only its top byte is checked; an
    // untouched field would give 0xAB there.
    EXPECT_EQ(Field(asset, 0), 0x3264C8u);
    EXPECT_EQ(asset->told, 1);  // the asset window is sent its repaint at once

    // These defaults go into the shared records. No kMBO window is open here, so the colour is
    // read from SharedRecord.
    scheme.SetSharedDefaultColors();
    uint32_t mbo;
    std::memcpy(&mbo, schemetest::SharedRecord(kKindMBO, 0), 4);
    EXPECT_EQ(mbo, 0x9B0096u);
}

}  // namespace
